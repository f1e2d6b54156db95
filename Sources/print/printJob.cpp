// The print job: the writer and its file, the fonts and page-header objects, the
// drawing primitives, the data access of the printers and the runner that turns a
// failure into a message and removes the unfinished file (a printout is written
// beside its target and renamed over it only when complete).
#include "PrintMod.h"
#include "clsPdfWriter.h"

#include "appfolder.h"
#include "fileSicuri.h"
#include "dbClass.h"
#include "errinfo.h"
#include "dbbuild.h"
#include "modFunz.h"
#include "modMain.h"
#include "msgservice.h"
#include "qubClass.h"
#include "shellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

constexpr const char *titoloDichiarazione = "Modello Raccolta Dati Dichiarazione Telematica";
constexpr const char *titoloElenco = "Elenco delle dichiarazioni";

int annoElaborazione() { return qub ? qub->AnnoElaborazione() : 2026; }
int annoDichiarazione() { return qub ? qub->AnnoDichiarazione() : 2025; }

std::string utf8(const QString &s) { return s.toStdString(); }

QString descrizione(const std::exception &e, const QString &file)
{
    if (const auto *pe = dynamic_cast<const PrintError *>(&e)) return pe->testo();
    if (const auto *se = dynamic_cast<const std::system_error *>(&e)) {
        QString t = fileSicuri::motivoDiSistema(se->code().value());
        if (!file.isEmpty()) t += QStringLiteral(" (") + QDir::toNativeSeparators(file) + QLatin1Char(')');
        return t;
    }
    return QString::fromStdString(e.what());
}

// The default pointer again, where there is a screen pointer at all (setClessidra does
// nothing in a program without windows).
void ripristinaPuntatore() { setClessidra(false); }

// Older files of this kind and processing year in the folder; a file that cannot be
// deleted (a viewer holds it) is left.
void cancellaVecchi(const QString &cartella, int anno, PrintKind tipo)
{
    const QString filtro = QStringLiteral("qub_%1_%2_*.pdf").arg(anno).arg(tipo == PrintKind::Elenco ? "lst" : "prn");
    QDir dir(cartella);
    const QStringList vecchi = dir.entryList({filtro}, QDir::Files | QDir::Hidden);
    for (const QString &f : vecchi) QFile::remove(dir.filePath(f));
}

void registraFont(clsPdfWriter &pdf, PrintKind tipo)
{
    pdf.LoadFont("Fnt0", "Courier New", 1);
    pdf.LoadFont("Fnt1", "Times New Roman", 0);
    pdf.LoadFont("Fnt2", "Times New Roman", 1);
    pdf.LoadFont("Fnt3", "Courier New", 0);
    pdf.LoadFontStandard("Fnt4", "Courier New", 1);
    if (tipo == PrintKind::Dichiarazione) pdf.LoadFont("Fnt5", "Times New Roman", 2);
}

// The four page-header objects; each: label(s) in Fnt3, value(s) in Fnt4, 12 pt.
void definisciOggetti(clsPdfWriter &pdf, const QString &codFisc, int anno)
{
    const std::string cf = utf8(codFisc);
    const std::string a = std::to_string(anno);
    struct Oggetto {
        const char *nome;
        bool anno;
        float y;   // the labels; the values half a centimetre lower
    };
    const Oggetto oggetti[] = {{"CodFiscAnno", true, 28.0f}, {"CodFisc", false, 28.0f},
                               {"CodFiscAnno2", true, 26.5f}, {"CodFisc2", false, 26.5f}};
    for (const Oggetto &o : oggetti) {
        pdf.StartObject(o.nome, 0);
        pdf.DrawText(1.5f, o.y, "CODICE FISCALE", "Fnt3", 12);
        if (o.anno) pdf.DrawText(18.0f, o.y, "ANNO", "Fnt3", 12);
        pdf.DrawText(1.5f, o.y - 0.5f, cf, "Fnt4", 12);
        if (o.anno) pdf.DrawText(18.0f, o.y - 0.5f, a, "Fnt4", 12);
        pdf.EndObject();
    }
}

} // namespace

QString titoloStampa(PrintKind tipo)
{
    return tipo == PrintKind::Elenco ? QStringLiteral("Stampa elenco delle dichiarazioni")
                                     : QStringLiteral("Stampa dichiarazioni");
}

bool apriLettura(Recordset &rs, const QString &sql, const Params &params)
{
    if (!db || !db->qubCnn.isOpen()) return false;
    return rs.open(db->qubCnn, sql, params);
}

// ============================================================================ PrintJob

PrintJob::PrintJob(PrintKind kind, const PrintOutput &output, const PrintOptions &options)
    : opzioni(options), kind_(kind), output_(output), pdf_(std::make_unique<clsPdfWriter>())
{
}

PrintJob::~PrintJob() = default;

clsPdfWriter &PrintJob::pdf()
{
    if (!pdf_) throw PrintError(QStringLiteral("nessun file PDF aperto"));
    return *pdf_;
}

int PrintJob::beginPage()
{
    if (misura_) {
        ++pagineMisurate_;
        return pagine();
    }
    scala_ = 100;   // the writer begins every page at 100 %
    return pdf().BeginPage();
}

void PrintJob::endPage()
{
    if (misura_) return;
    pdf().EndPage();
}

int PrintJob::pagine() const
{
    const int scritte = pdf_ ? pdf_->Pages() : 0;
    return misura_ ? scritte + pagineMisurate_ : scritte;
}

int PrintJob::misura(const std::function<void()> &corpo)
{
    struct Ripristino {
        PrintJob &j;
        float top;
        int prima;
        ~Ripristino()
        {
            --j.misura_;
            j.pagineMisurate_ = prima;
            j.topY = top;
        }
    } r{*this, topY, pagineMisurate_};
    ++misura_;
    pagineMisurate_ = 0;
    corpo();
    return pagineMisurate_;
}

double PrintJob::testo(double x, float y, const QString &t, const char *font, float size, int align)
{
    if (t.isEmpty()) return x;
    if (misura_) {
        if (align == 1 || align == 2) {
            const double w = pdf_ ? pdf_->Length(utf8(t), font, size) : 0.0;
            x -= align == 1 ? w : w / 2;
        }
        return x;
    }
    double xx = x;
    pdf().DrawText(xx, y, utf8(t), font, size, align);
    return xx;
}

double PrintJob::testoEntro(double x, float y, const QString &t, const char *font, float size, int align,
                            double sinistra, double destra)
{
    const double w = lunghezza(t, font, size);
    const double inizio = align == 1 ? x - w : align == 2 ? x - w / 2 : x;
    // A text that cannot be measured (Fnt4) or that fits: as it is.
    constexpr double tolleranza = 0.001;
    if (w <= 0 || misura_ || (inizio >= sinistra - tolleranza && inizio + w <= destra + tolleranza))
        return testo(x, y, t, font, size, align);
    const double stanza = align == 1 ? x - sinistra : align == 2 ? 2 * std::min(x - sinistra, destra - x) : destra - x;
    if (stanza <= 0) return testo(x, y, t, font, size, align);
    const float scala = scala_;
    pdf().SetTextHorizontalScaling(float(scala * stanza / w));
    const double sinistraDisegnata = testo(x, y, t, font, size, align);
    pdf().SetTextHorizontalScaling(scala);
    return sinistraDisegnata;
}

float PrintJob::lunghezza(const QString &t, const char *font, float size)
{
    return pdf_ ? pdf_->Length(utf8(t), font, size) : 0.0f;
}

void PrintJob::scriviCampo(const Value &v, float &y, double x, const char *font, float size, int row, float step,
                           int align)
{
    if (row != 0) y = topY - step * float(row);
    testo(x, y, nullToStr(v), font, size, align);
}

void PrintJob::scriviTesto(const Value &v, float &y, double &x, const char *font, float size, int row, float step,
                           int align)
{
    if (row != 0) y = topY - step * float(row);
    const double sinistra = testo(x, y, nullToStr(v), font, size, align);
    if (align == 1 || align == 2) x = sinistra;
}

const CellaQuantita &CellaQuantita::quantita()
{
    static const CellaQuantita c{"#,##0.000", prn::RegolaUnita::Quantita, true, false};
    return c;
}

const CellaQuantita &CellaQuantita::rif()
{
    static const CellaQuantita c{"#,##0.000", prn::RegolaUnita::KgAltrimentiT, true, true};
    return c;
}

const CellaQuantita &CellaQuantita::sezRic()
{
    static const CellaQuantita c{"#,##0.000", prn::RegolaUnita::TAltrimentiKg, false, true};
    return c;
}

const CellaQuantita &CellaQuantita::mat()
{
    static const CellaQuantita c{"0.000", prn::RegolaUnita::KgMinAltrimentiT, false, true};
    return c;
}

void PrintJob::scriviCella(const CellaQuantita &c, const Value &v, const Value &unita, float y, double xQta,
                           double xUnita, const char *font, float size)
{
    const bool numero = c.zeroVuoto ? prn::nonZero(v) : prn::numerico(v);
    if (numero) testo(xQta, y, prn::formatta(v, QString::fromLatin1(c.pattern)), font, size, c.allineamento);
    if (numero || c.unitaSempre) testo(xUnita, y, prn::testoUnita(c.regola, unita), font, size, 0);
}

void PrintJob::scriviQuantita(const Value &v, const Value &unita, float &y, double x, const char *font, float size,
                              int row, float step)
{
    if (!prn::nonZero(v)) return;
    if (row != 0) y = topY - step * float(row);
    scriviCella(CellaQuantita::quantita(), v, unita, y, x, x + 0.2, font, size);
}

float PrintJob::scriviRiga(const QString &t, float y, double &x, float size, const char *font, int align)
{
    x = testo(x, y, t, font, size, align);
    return y - (std::max(size, 8.0f) / 20.0f - 0.1f);
}

float PrintJob::scriviRigaCampo(const Value &v, float y, double &x, float size, const char *font, int align)
{
    x = testo(x, y, nullToStr(v), font, size, align);
    return y - (size / 20.0f - 0.1f);
}

void PrintJob::lineaOrizzontale(float y, float x1, float x2)
{
    if (misura_) return;
    pdf().MoveTo(x1, y);
    pdf().LineTo(x2, y, 1);
}

void PrintJob::lineaVerticale(float x, float y1, float y2)
{
    if (misura_) return;
    pdf().MoveTo(x, y1);
    pdf().LineTo(x, y2, 1);
}

void PrintJob::disegnaLinea(float x1, float y1, float x2, float y2, float width)
{
    if (misura_) return;
    pdf().SetLineWidth(width);
    pdf().SetColorStroke(0);
    pdf().SetLineCap(0);
    pdf().MoveTo(x1, y1);
    pdf().LineTo(x2, y2, 1);
}

void PrintJob::disegnaRiquadro(float y, float height, float width, float x)
{
    if (misura_) return;
    pdf().Rectangle(x, y, width, height, 1);
}

void PrintJob::titoloSezione(const QString &titolo, float y, float height, float size)
{
    disegnaRiquadro(y, height, 18.0f, 1.5f);
    testo(10.5, y + 0.1f, titolo, "Fnt2", size, 2);
}

void PrintJob::noteTestata()
{
    testo(10.5, 28.0f, QStringLiteral("La scheda può essere utilizzata esclusivamente ad uso interno dal dichiarante"),
          "Fnt1", 10, 2);
    testo(10.5, 27.5f, QStringLiteral("Questa sezione deve essere presentata esclusivamente via telematica"), "Fnt1",
          10, 2);
}

void PrintJob::piedePagina(const QString &etichetta) { testo(10.5, 1.5f, etichetta, "Fnt3", 12, 2); }

void PrintJob::scalaOrizzontale(float scala)
{
    if (misura_) return;
    pdf().SetTextHorizontalScaling(scala);
    scala_ = scala;
}

void PrintJob::disegnaOggetto(const char *nome)
{
    if (misura_) return;
    pdf().DrawObject(nome);
}

int PrintJob::codiciRestanti(const prn::GrigliaCodici &griglia, int posizione, int flagColumn)
{
    if (flagColumn <= 0 || flagColumn > 4) return 0;
    const QString pos = QString::number(posizione);
    int n = 0;
    for (const auto &r : griglia.righe) {
        if (r[1].compare(pos) > 0) break;
        if (r[1] == pos && r[size_t(flagColumn)] == QLatin1String("0")) ++n;
    }
    return n;
}

int PrintJob::stampaCodiciRestanti(prn::GrigliaCodici &griglia, int posizione, int &row, int flagColumn,
                                   float lineStep, float x1, float x2, float x3, float size, int massimo)
{
    const QString pos = QString::number(posizione);
    int stampate = 0;
    for (auto &r : griglia.righe) {
        if (massimo >= 0 && stampate >= massimo) break;
        // The grid is ordered by position: the first row of a later position ends the walk.
        if (r[1].compare(pos) > 0) break;
        if (flagColumn <= 0 || flagColumn > 4) continue;
        if (r[1] != pos || r[size_t(flagColumn)] != QLatin1String("0")) continue;
        r[size_t(flagColumn)] = QStringLiteral("-1");
        float y = 0;
        scriviCampo(r[0], y, x1, "Fnt0", size, row, lineStep, 2);
        scriviCampo(r[2], y, x2, "Fnt0", size, row, lineStep, 1);
        scriviCampo(r[3], y, x3, "Fnt0", size, row, lineStep, 0);
        ++row;
        ++stampate;
    }
    return stampate;
}

Recordset PrintJob::apriRs(const QString &sql, const Params &params)
{
    if (!db || !db->qubCnn.isOpen()) throw PrintError(QStringLiteral("nessun archivio aperto"));
    Recordset rs;
    if (!rs.open(db->qubCnn, sql, params))
        throw PrintError(QStringLiteral("errore nella lettura dell'archivio: ") + rs.lastError().message, rs.lastError());
    return rs;
}

int PrintJob::contaRecord(const QString &sql, const Params &params) { return apriRs(sql, params).RecordCount(); }

const std::array<int, 6> &PrintJob::moduliPerTipo(const QString &tabella, const QString &chiave, int idScheda)
{
    const auto k = std::make_pair(tabella + QLatin1Char('.') + chiave, idScheda);
    auto it = moduli_.find(k);
    if (it != moduli_.end()) return it->second;
    std::array<int, 6> n{};
    // Table and column names come from the printers' own constants, never from data.
    Recordset rs = apriRs(QStringLiteral("SELECT tipoMod, COUNT(*) AS n FROM %1 WHERE %2 = ? GROUP BY tipoMod")
                              .arg(tabella, chiave),
                          {Value(idScheda)});
    // A group whose kind is no whole number (1.4) counts under no kind: the module's
    // pages are chosen by the same kind.
    for (; !rs.EOF_(); rs.MoveNext()) {
        bool intero = false;
        const int t = prn::intero(rs.field(0), &intero);
        if (intero && t >= 1 && t <= 5) n[size_t(t)] += int(rs.field(1).toLong());
    }
    return moduli_.emplace(k, n).first->second;
}

int PrintJob::contaModuli(int tipoMod, int rifID)
{
    if (tipoMod < 1 || tipoMod > 5) return 0;
    return moduliPerTipo(QStringLiteral("ModRif"), QStringLiteral("RifID"), rifID)[size_t(tipoMod)];
}

const std::vector<PrintJob::Codice> &PrintJob::codici(int codType)
{
    auto it = codici_.find(codType);
    if (it != codici_.end()) return it->second;
    std::vector<Codice> lista;
    Recordset rs = apriRs(
        QStringLiteral("SELECT codNumb, codAlfa, codDesc FROM Codici WHERE codType = ? ORDER BY codNumb"),
        {Value(codType)});
    lista.reserve(size_t(rs.RecordCount()));
    for (; !rs.EOF_(); rs.MoveNext())
        lista.push_back({int(rs.field(0).toLong()), rs.field(1), nullToStr(rs.field(2))});
    return codici_.emplace(codType, std::move(lista)).first->second;
}

// ============================================================================ runner

// One run of the job. `inUso`, when given, receives the database in use by another
// program that ended it (Fallita), told by nobody yet.
EsitoStampa unaStampa(const ImpostazioniStampa &imp, const std::function<void(PrintJob &)> &disegna, int *pagine,
                      DbError *inUso)
{
    if (pagine) *pagine = 0;
    const QString titolo = titoloStampa(imp.tipo);
    PrintJob job(imp.tipo, imp.uscita, imp.opzioni);
    job.prnSaID = imp.saID;
    job.prnCodFisc = imp.codFisc;
    job.prnAnno = annoDichiarazione();
    job.prnCCIAA = imp.cciaa;
    clsPdfWriter &pdf = *job.pdf_;

    const int anno = annoElaborazione();
    QString nome;
    if (imp.uscita.mode == PrintOutput::ProgramFolder) {
        const QString cartella = programFolder(false);
        cancellaVecchi(cartella, anno, imp.tipo);
        pdf.ProgramFolder(utf8(cartella));
        pdf.ProcessingYear(anno);
        nome = QDir(cartella).filePath(QStringLiteral("qub_%1_%2_%3.pdf")
                                           .arg(anno)
                                           .arg(imp.tipo == PrintKind::Elenco ? "lst" : "prn")
                                           .arg(QString::fromStdString(clsPdfWriter::FileStamp())));
    } else {
        nome = imp.uscita.path;
    }
    // Never over the database or its journal, a folder or a device.
    if (const QString m = fileSicuri::motivoUscitaVietata(nome); !m.isEmpty()) {
        ripristinaPuntatore();
        msgBox(m, vbExclamation, titolo);
        return EsitoStampa::Rifiutata;
    }

    pdf.Title(imp.tipo == PrintKind::Elenco ? titoloElenco : titoloDichiarazione);
    pdf.ScaleMode(3);
    pdf.PaperSize(0);
    pdf.Margin(0);
    pdf.Orientation(0);
    pdf.EncodeASCII85(false);
    // The printout is written beside its target and takes the target's name only when
    // complete: a failed or interrupted job leaves an earlier file of that name as it was.
    fileSicuri::FileTemporaneo temporaneo(nome);
    try {
        QString motivo;
        if (!temporaneo.crea(&motivo)) throw PrintError(motivo);
        pdf.InitPDFFile(utf8(temporaneo.percorso()));
    } catch (const std::exception &e) {
        temporaneo.scarta();
        ripristinaPuntatore();
        msgBox(QStringLiteral("Errore inizializzazione file PDF:\r") + descrizione(e, nome), vbCritical, titolo);
        return EsitoStampa::NonAperta;
    }
    job.pdfFile_ = temporaneo.destinazione();

    // From here on a failure leaves no file behind.
    auto scarta = [&job, &temporaneo] {
        job.pdf_.reset();   // closes the unfinished file
        temporaneo.scarta();
    };
    try {
        // Every table and column the printouts read, each of the type the program writes,
        // judged as the job begins: a column another program dropped or retyped is told as the
        // file short of it, each column with its table, and no file is left.
        if (db && db->qubCnn.isOpen())
            if (const DbError e = erroreDelloSchema(db->qubCnn); e.isError())
                throw PrintError(QStringLiteral("errore nella lettura dell'archivio: ") + e.message, e);
        registraFont(pdf, imp.tipo);
        if (imp.tipo == PrintKind::Dichiarazione) definisciOggetti(pdf, job.prnCodFisc, job.prnAnno);
        disegna(job);
        const int n = pdf.Pages();
        if (n == 0) {
            scarta();
            ripristinaPuntatore();
            msgBox(QStringLiteral("Nessuna pagina da stampare!"), vbExclamation, titolo);
            return EsitoStampa::Vuota;
        }
        pdf.ClosePDFFile();
        job.pdf_.reset();
        QString motivo;
        if (!temporaneo.conferma(&motivo)) throw PrintError(motivo);
        if (pagine) *pagine = n;
    } catch (const std::exception &e) {
        const QString motivo = descrizione(e, job.pdfFile_);
        scarta();
        ripristinaPuntatore();
        const auto *pe = dynamic_cast<const PrintError *>(&e);
        // A table or a column met missing while drawing (dropped meanwhile): what the file
        // lacks as the judge names it, each column with its table.
        DbError errore = pe ? pe->errore() : DbError();
        if (strutturaMancante(errore) && db && db->qubCnn.isOpen())
            if (const DbError g = erroreDelloSchema(db->qubCnn); strutturaMancante(g)) errore = g;
        if (errore.isError() && imp.uscita.guasto) {
            *imp.uscita.guasto = errore;
            return EsitoStampa::Fallita;
        }
        if (pe && inUso && fileSicuri::fileInUso(errore)) {
            *inUso = errore;
            return EsitoStampa::Fallita;
        }
        if (strutturaMancante(errore)) {
            // Told in the box of a file short of a part of the schema.
            setErrFromDb(errore);
            showErr(titolo);
            return EsitoStampa::Fallita;
        }
        msgBox(QStringLiteral("Errore durante la stampa:\r") + motivo, vbCritical, titolo);
        return EsitoStampa::Fallita;
    }
    const QString file = job.pdfFile_;
    // The printout is done; a desktop without a PDF viewer is told where the file is.
    if (imp.uscita.mode == PrintOutput::ProgramFolder && !apriFile(file)) {
        ripristinaPuntatore();
        msgBox(creatoNonAperto(QStringLiteral("PDF"), file), vbExclamation, titolo);
    }
    return EsitoStampa::Stampata;
}

EsitoStampa eseguiStampa(const ImpostazioniStampa &imp, const std::function<void(PrintJob &)> &disegna, int *pagine)
{
    // The database in use by another program is asked about where the printout stands:
    // "Riprova" runs the job again from the start, "Annulla" leaves no file (Fallita). A
    // caller that tells the database's failures itself (uscita.guasto) gets it as any.
    for (;;) {
        DbError inUso;
        const EsitoStampa e = unaStampa(imp, disegna, pagine, imp.uscita.guasto ? nullptr : &inUso);
        if (e != EsitoStampa::Fallita || !inUso.isError()) return e;
        if (!riprovaSeInUso(inUso, titoloStampa(imp.tipo))) return e;
        setClessidra(true);
    }
}
