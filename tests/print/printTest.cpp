/*
 * Sets up a temporary program environment for print tests, writes declaration data into its
 * database and inspects the printed PDFs. Sessione publishes its own objects through the globals
 * qub, db and modal, and the row builders write through db, so they work only while a session is
 * alive. The inspection helpers start command-line programs through esegui and turn their output
 * into text, words with positions, or pixels. Positions are in centimetres from the bottom left
 * corner of the page, both for words and for ink checks.
 */
#include "printTest.h"
#include "fixture.h"
#include "fineProcesso.h"

#include "appfolder.h"
#include "dbClass.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "prnDich.h"
#include "prnList.h"
#include "slxButton.h"
#include "shellOpen.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace printtest {

Sessione::Sessione()
{
    cartella = withTrailingSlash(dir.path());
    dbPath = fixture::makeDb(dir.path());
    // The order matters: dbClass is built on the settings object, and the globals are set only
    // after the database has opened.
    settings = std::make_unique<qubClass>(cartella);
    settings->setWriteOnRelease(false);
    data = std::make_unique<dbClass>(*settings);
    data->oldDbFilename.clear();
    data->qubDbFilename = dbPath;
    // qFatal ends the whole process, because every builder after this point needs the open
    // database.
    if (!data->qubCnn.open(dbPath, false)) qFatal("print test: cannot open %s", qPrintable(dbPath));
    coordinator = std::make_unique<modalClass>();
    qub = settings.get();
    db = data.get();
    modal = coordinator.get();
    setProgramFolderOverride(cartella);
    // Printed files are noted in aperti instead of being opened, and true reports success to the
    // caller. The lambda holds this, so the hook must not outlive the session.
    setApriFileHook([this](const QString &p) {
        aperti << p;
        return true;
    });
}

Sessione::~Sessione()
{
    setApriFileHook({});
    setProgramFolderOverride(QString());
    // Each global is cleared only if it still points to this session's object, so one that has
    // since been redirected keeps its value.
    if (modal == coordinator.get()) modal = nullptr;
    if (db == data.get()) db = nullptr;
    if (qub == settings.get()) qub = nullptr;
    // Reverse order of creation: data was built on settings and must go first. Doing it in the
    // body also releases the database before the member dir is destroyed.
    coordinator.reset();
    data.reset();
    settings.reset();
}

void Sessione::exec(const QString &sql, const QList<Value> &params)
{
    // qFail marks the test as failed but does not leave it; the caller carries on after this
    // returns.
    if (!data->qubCnn.exec(sql, params))
        QTest::qFail(qPrintable(QStringLiteral("SQL: %1 (%2)").arg(data->qubCnn.lastError().message, sql)), __FILE__,
                     __LINE__);
}

QStringList Sessione::pdf(const QString &filtro) const
{
    // Returns bare file names without the folder, sorted as text, so c10.pdf comes before c2.pdf.
    QStringList l = QDir(cartella).entryList({filtro}, QDir::Files, QDir::Name);
    return l;
}

// Builds one INSERT with a placeholder per column: saID and rifCod give "(saID, rifCod) VALUES (?,
// ?)". Values are bound, but table and column names go into the SQL as they are and must be valid
// identifiers.
qint64 riga(const QString &tabella, const Colonne &colonne)
{
    QStringList nomi, posti;
    QList<Value> valori;
    for (const auto &c : colonne) {
        nomi << c.first;
        posti << QStringLiteral("?");
        valori << c.second;
    }
    // An empty column list needs DEFAULT VALUES, since SQLite does not accept empty parentheses.
    const QString sql = nomi.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabella)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(tabella, nomi.join(QStringLiteral(", ")), posti.join(QStringLiteral(", ")));
    if (!db->qubCnn.exec(sql, valori)) {
        QTest::qFail(qPrintable(QStringLiteral("insert %1: %2").arg(tabella, db->qubCnn.lastError().message)), __FILE__,
                     __LINE__);
        return 0;
    }
    // The id belongs to the latest insert on the connection, so it has to be read before anything
    // else is inserted.
    return db->qubCnn.lastInsertRowId();
}

int dichiarazione(const Dichiarazione &d)
{
    Colonne c = {
        {QStringLiteral("saAnno"), 2025},
        {QStringLiteral("codFisc"), d.codFisc},
        {QStringLiteral("ragSoc"), d.ragSoc},
        {QStringLiteral("REA"), 123456},
        {QStringLiteral("attIstat"), QStringLiteral("241000")},
        {QStringLiteral("Addetti"), 0},
        {QStringLiteral("Mesi"), 12},
        {QStringLiteral("prvIstat"), 58},
        {QStringLiteral("comIstat"), 91},
        {QStringLiteral("via"), QStringLiteral("VIA ROMA")},
        {QStringLiteral("civico"), QStringLiteral("12")},
        {QStringLiteral("cap"), QStringLiteral("00118")},
        {QStringLiteral("prefTel"), QStringLiteral("06")},
        {QStringLiteral("telefono"), QStringLiteral("1234567")},
        {QStringLiteral("slPrvIstat"), 15},
        {QStringLiteral("slComIstat"), 146},
        {QStringLiteral("slVia"), QStringLiteral("CORSO VENEZIA")},
        {QStringLiteral("slCivico"), QStringLiteral("5")},
        {QStringLiteral("slCap"), QStringLiteral("20121")},
        {QStringLiteral("slPrefTel"), QStringLiteral("02")},
        {QStringLiteral("slTelefono"), QStringLiteral("7654321")},
        {QStringLiteral("saCognome"), QStringLiteral("ROSSI")},
        {QStringLiteral("saNome"), QStringLiteral("MARIO")},
        {QStringLiteral("saDataComp"), QDate(2025, 3, 5)},
    };
    // Overrides are applied last and so beat even codFisc and ragSoc from d. If altre names a
    // column twice, the later entry wins, because the first is already in c when the second is
    // matched.
    for (const auto &o : d.altre) {
        bool sostituita = false;
        for (auto &x : c)
            if (x.first.compare(o.first, Qt::CaseInsensitive) == 0) {
                x.second = o.second;
                sostituita = true;
            }
        if (!sostituita) c << o;
    }
    return int(riga(QStringLiteral("SezAnag"), c));
}

int dichiarazione(const QString &ragSoc, const Colonne &altre)
{
    // Everything except the name and the overrides keeps the defaults of Dichiarazione, codFisc
    // included.
    Dichiarazione d;
    d.ragSoc = ragSoc;
    d.altre = altre;
    return dichiarazione(d);
}

namespace {
// Same rule as for a declaration: a name that matches regardless of case replaces the default,
// otherwise the column is added. Without the match, rifCod and RIFCOD would both reach the INSERT.
Colonne unisci(Colonne c, const Colonne &altre)
{
    for (const auto &o : altre) {
        bool sostituita = false;
        for (auto &x : c)
            if (x.first.compare(o.first, Qt::CaseInsensitive) == 0) {
                x.second = o.second;
                sostituita = true;
            }
        if (!sostituita) c << o;
    }
    return c;
}
} // namespace

int schedaRif(int saID, const QString &rifCod, const Colonne &altre)
{
    return int(riga(QStringLiteral("SezRif"),
                    unisci({{QStringLiteral("saID"), saID}, {QStringLiteral("rifCod"), rifCod}}, altre)));
}

int moduloRif(int rifID, int tipoMod, const Colonne &altre)
{
    return int(riga(QStringLiteral("ModRif"),
                    unisci({{QStringLiteral("RifID"), rifID}, {QStringLiteral("tipoMod"), tipoMod}}, altre)));
}

// Last link of the chain: schedaRif returns the id passed to moduloRif as rifID, and moduloRif
// returns the mrID needed here.
void operazioneRif(int mrID, const Value &posizione, const Value &codice, const Value &qta, const Value &umi)
{
    riga(QStringLiteral("RecRif"), {{QStringLiteral("mrID"), mrID},
                                    {QStringLiteral("Posizione"), posizione},
                                    {QStringLiteral("Codice"), codice},
                                    {QStringLiteral("qta"), qta},
                                    {QStringLiteral("umi"), umi}});
}

int schedaInt(int saID, const QString &rifCod, const Colonne &altre)
{
    return int(riga(QStringLiteral("SezInt"),
                    unisci({{QStringLiteral("saID"), saID}, {QStringLiteral("rifCod"), rifCod}}, altre)));
}

int moduloInt(int intID, int tipoMod, const Colonne &altre)
{
    return int(riga(QStringLiteral("ModInt"),
                    unisci({{QStringLiteral("IntID"), intID}, {QStringLiteral("tipoMod"), tipoMod}}, altre)));
}

void listeOperazioniSpedite()
{
    QFile f(fixture::sourceDir() + QStringLiteral("/data/ref/Codici.csv"));
    // The file is opened before the old rows are deleted, so a missing file leaves the existing
    // lists in place.
    if (!f.open(QIODevice::ReadOnly)) {
        QTest::qFail("Codici.csv mancante", __FILE__, __LINE__);
        return;
    }
    db->qubCnn.exec(QStringLiteral("DELETE FROM Codici WHERE codType IN (1, 2)"));
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &r : righe) {
        // trimmed also drops the carriage return left by Windows line ends, which would otherwise
        // stick to the description.
        const QStringList c = r.trimmed().split(QLatin1Char(';'));
        // Skips blank or short lines, a heading and the rows of other lists.
        if (c.size() < 4 || (c[0] != QLatin1String("1") && c[0] != QLatin1String("2"))) continue;
        // A description may itself contain semicolons, so the fields from the fourth on are joined
        // again: "1;4;R4;a;b" gives "a;b".
        riga(QStringLiteral("Codici"), {{QStringLiteral("codType"), c[0].toInt()},
                                        {QStringLiteral("codNumb"), c[1].toInt()},
                                        {QStringLiteral("codAlfa"), c[2]},
                                        {QStringLiteral("codDesc"), c.mid(3).join(QLatin1Char(';'))}});
    }
}

// ---- tools ---------------------------------------------------------------------------

Uscita esegui(const QString &programma, const QStringList &argomenti)
{
    Uscita u;
    // A program found on the search path is preferred; if that lookup fails, the argument is taken
    // as a file path, provided the file exists.
    const QString exe = QStandardPaths::findExecutable(programma).isEmpty() && QFileInfo::exists(programma)
                            ? programma
                            : QStandardPaths::findExecutable(programma);
    if (exe.isEmpty()) {
        u.err = QStringLiteral("programma mancante: ") + programma;
        return u;
    }
    QProcess p;
    p.start(exe, argomenti);
    if (!fixture::attendiFine(p)) {
        u.err = QStringLiteral("non finito: ") + programma;
        return u;
    }
    // After a crash the exit code means nothing, so -1 keeps it from being taken for success.
    u.codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    u.out = QString::fromUtf8(p.readAllStandardOutput());
    u.err = QString::fromUtf8(p.readAllStandardError());
    return u;
}

bool qpdfCheck(const QString &pdf, QString *dettaglio)
{
    const Uscita u = esegui(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    if (dettaglio) *dettaglio = u.out + u.err;
    // qpdf exits with a non-zero code for mere warnings too, so those also make the check fail.
    // dettaglio is filled in either case.
    return u.codice == 0;
}

QString info(const QString &pdf, const QString &chiave)
{
    const Uscita u = esegui(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &l : u.out.split(QLatin1Char('\n')))
        if (l.startsWith(chiave + QLatin1Char(':'))) return l.mid(chiave.size() + 1).trimmed();
    return QString();
}

int pagine(const QString &pdf) { return info(pdf, QStringLiteral("Pages")).toInt(); }

QString testo(const QString &pdf, int pagina)
{
    QStringList a;
    // Pages count from 1; 0 or less leaves out the range and reads the whole document.
    if (pagina > 0) a << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    a << pdf << QStringLiteral("-");
    // Line breaks and runs of blanks become single blanks, so a phrase can be searched even where
    // the print wraps it.
    return esegui(QStringLiteral("pdftotext"), a).out.simplified();
}

QList<Parola> parole(const QString &pdf, int pagina)
{
    const Uscita u = esegui(QStringLiteral("pdftotext"),
                            {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                             QString::number(pagina), pdf, QStringLiteral("-")});
    static const QRegularExpression pagRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.\\-]+)\" yMin=\"([0-9.\\-]+)\" xMax=\"([0-9.\\-]+)\" yMax=\"([0-9.\\-]+)\">([^<]*)</word>"));
    // A4 height in points, used when the page tag is not found.
    double altezza = 842;
    const auto pm = pagRe.match(u.out);
    if (pm.hasMatch()) altezza = pm.captured(2).toDouble();
    // PDF units are points, 72 to the inch.
    const double cm = 2.54 / 72.0;
    QList<Parola> out;
    auto it = re.globalMatch(u.out);
    while (it.hasNext()) {
        const auto m = it.next();
        QString t = m.captured(5);
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        // pdftotext measures down from the top, so the vertical edges are flipped and change
        // places: yMax gives the lower edge y0. On a page 842 high, yMin 800 and yMax 810 give y0
        // = 32 points = 1.13 cm and y1 = 42 points = 1.48 cm.
        out << Parola{t, m.captured(1).toDouble() * cm, m.captured(3).toDouble() * cm,
                      (altezza - m.captured(4).toDouble()) * cm, (altezza - m.captured(2).toDouble()) * cm};
    }
    return out;
}

QList<Parola> trova(const QString &pdf, int pagina, const QString &t)
{
    QList<Parola> r;
    for (const Parola &p : parole(pdf, pagina))
        if (p.testo == t) r << p;
    return r;
}

QImage immagine(const QString &pdf, int pagina, int dpi)
{
    QTemporaryDir tmp;
    const QString base = tmp.filePath(QStringLiteral("p"));
    // With -singlefile the output is named exactly p.png, without a page number that varies in
    // width.
    esegui(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                         QString::number(pagina), QStringLiteral("-singlefile"), pdf, base});
    // The image is loaded into memory before tmp deletes its folder. A failed conversion gives a
    // null image, which inchiostro treats as no ink.
    return QImage(base + QStringLiteral(".png"));
}

// Looks for a dark pixel in a square of side lato centred on x, y. dpi must be the value the image
// was rendered with, or the point lands elsewhere.
bool inchiostro(const QImage &img, double x, double y, double lato, int dpi)
{
    if (img.isNull()) return false;
    const double px = dpi / 2.54;
    // Image rows run downwards, hence the subtraction. At 254 dpi a centimetre is about 100
    // pixels, so y = 3 lies about 300 rows above the bottom edge.
    const int cx = int(x * px), cy = int(img.height() - y * px);
    // At least one pixel each way, so even a tiny lato examines a 3 by 3 square.
    const int r = std::max(1, int(lato * px / 2));
    for (int yy = cy - r; yy <= cy + r; ++yy)
        for (int xx = cx - r; xx <= cx + r; ++xx) {
            // Near the page edge only the part of the square inside the image is examined.
            if (xx < 0 || yy < 0 || xx >= img.width() || yy >= img.height()) continue;
            if (qGray(img.pixel(xx, yy)) < 128) return true;
        }
    return false;
}

DialogoStampa dialogoStampa(bool elenco)
{
    DialogoStampa d;
    if (elenco) {
        auto *l = new prnList;
        d.finestra.reset(l);
        // The print button sits at a different index in each dialog: 0 here, 1 in prnDich.
        // finestra owns the dialog, so stampa is valid only as long as finestra is.
        d.stampa = l->slb[0];
    } else {
        auto *p = new prnDich;
        d.finestra.reset(p);
        d.stampa = p->slb[1];
    }
    QDialog *f = d.finestra.get();
    f->show();
    f->activateWindow();
    // Activation arrives through the event loop, so the wait keeps processing events until it
    // happens or times out. A timeout is not reported as a failure here; callers must look at
    // attiva.
    d.attiva = QTest::qWaitFor([f] { return QApplication::activeWindow() == f; });
    return d;
}

} // namespace printtest
