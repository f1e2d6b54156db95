/*
 * Fills the fixture database with sheets, waste rows, modules and operations, prints a declaration
 * from them and reads the resulting PDF back as positioned words. The builders go through riga and
 * the global db, so a Sessione must be alive before they are called. The ids they return link the
 * rows: a sheet id goes into its waste rows and modules, a module id into its operations.
 * stampaSelezione then yields the PDF path that the page-reading helpers take.
 */
#include "comunicazioniTest.h"
#include "printSections.h"

#include "dbClass.h"
#include "modMain.h"
#include "msgservice.h"

#include <QtTest>

namespace printtest {
namespace com {

// The raw currency value counts ten-thousandths, so 1.5 becomes 15000. Rounding keeps a product
// that lands just below a whole number from losing a unit.
Value qta(double v) { return Value(::Currency::fromRaw(qRound64(v * 10000))); }

void lista(int codType, const QList<QPair<int, Value>> &righe)
{
    // Clearing the list first lets a test call this repeatedly without piling up rows; lists with
    // another codType are untouched.
    db->qubCnn.exec(QStringLiteral("DELETE FROM Codici WHERE codType = ?"), {Value(codType)});
    for (const auto &r : righe)
        riga(QStringLiteral("Codici"), {{QStringLiteral("codType"), codType},
                                        {QStringLiteral("codNumb"), r.first},
                                        {QStringLiteral("codAlfa"), r.second},
                                        {QStringLiteral("codDesc"), QStringLiteral("descrizione")}});
}

void listeDestinazione()
{
    QList<QPair<int, Value>> r, d;
    for (int i = 1; i <= 13; ++i) r << qMakePair(i, Value(QStringLiteral("R%1").arg(i)));
    for (int i = 1; i <= 15; ++i) d << qMakePair(i, Value(QStringLiteral("D%1").arg(i)));
    lista(11, r);
    lista(12, d);
}

namespace {
// Entries of altre win over the defaults in c. Names match regardless of case, so SAID replaces
// saID in place; appending it would name the column twice in the INSERT. Unknown names go to the
// end.
Colonne con(Colonne c, const Colonne &altre)
{
    for (const auto &o : altre) {
        bool fatto = false;
        for (auto &x : c)
            if (x.first.compare(o.first, Qt::CaseInsensitive) == 0) {
                x.second = o.second;
                fatto = true;
            }
        if (!fatto) c << o;
    }
    return c;
}
} // namespace

// Returns the new row id, or 0 when the insert failed, in which case riga has already failed the
// test.
int schedaVfu(int saID, int vfuTipo, const Colonne &altre)
{
    return int(riga(QStringLiteral("SezVfu"), con({{QStringLiteral("saID"), saID}, {QStringLiteral("vfuTipo"), vfuTipo}}, altre)));
}

int schedaImb(int saID, const Colonne &altre)
{
    return int(riga(QStringLiteral("SezImb"), con({{QStringLiteral("saID"), saID}}, altre)));
}

int schedaRaee(int saID, int srTipo, int srRAEE, const Colonne &altre)
{
    return int(riga(QStringLiteral("SezRaee"), con({{QStringLiteral("saID"), saID},
                                                    {QStringLiteral("srTipo"), srTipo},
                                                    {QStringLiteral("srRAEE"), srRAEE}},
                                                   altre)));
}

// chiave is the name of the column that receives id, so one builder serves tables whose link
// columns differ in name.
void rigaRifiuto(const QString &tabella, const QString &chiave, int id, const QString &rifCod, const Value &posizione,
                 const Value &q, const Value &umi, const Colonne &altre)
{
    riga(tabella, con({{chiave, id},
                       {QStringLiteral("rifCod"), rifCod},
                       {QStringLiteral("Posizione"), posizione},
                       {QStringLiteral("qta"), q},
                       {QStringLiteral("umi"), umi}},
                      altre));
}

int modulo(const QString &tabella, const QString &chiave, int id, int tipoMod, const QString &rifCod,
           const Colonne &altre)
{
    return int(riga(tabella, con({{chiave, id}, {QStringLiteral("tipoMod"), tipoMod}, {QStringLiteral("rifCod"), rifCod}},
                                 altre)));
}

void operazione(const QString &tabella, const QString &chiave, int modID, const Value &posizione, const Value &codice,
                const Value &q, const Value &umi)
{
    riga(tabella, {{chiave, modID},
                   {QStringLiteral("Posizione"), posizione},
                   {QStringLiteral("Codice"), codice},
                   {QStringLiteral("qta"), q},
                   {QStringLiteral("umi"), umi}});
}

QString stampaSelezione(Sessione &s, int saID, const QString &selezione, const PrintOptions &o)
{
    // The counter runs for the whole process, not per session, so each printout gets its own name
    // and an earlier PDF is not overwritten by a later call.
    static int n = 0;
    const QString pdf = s.percorso(QStringLiteral("c%1.pdf").arg(++n));
    ScriptedMessages msgs;
    const EsitoStampa e =
        stampaDichiarazione(saID, QStringLiteral("RSSMRA80A01H501U"), selezione, o, PrintOutput::file(pdf));
    if (e != EsitoStampa::Stampata) {
        qWarning() << "esito" << int(e) << msgs.lastText();
        return QString();
    }
    QString d;
    if (!qpdfCheck(pdf, &d)) {
        qWarning() << d;
        return QString();
    }
    // QUB_PRINT_KEEP=<folder>: a copy of every printout, to look at.
    const QString tieni = qEnvironmentVariable("QUB_PRINT_KEEP");
    // QFile::copy does not overwrite. As names restart at c1.pdf in each process, the folder must
    // exist and be emptied between runs to receive fresh copies.
    if (!tieni.isEmpty()) QFile::copy(pdf, tieni + QStringLiteral("/") + QFileInfo(pdf).fileName());
    return pdf;
}

QString piede(const QString &pdf, int pagina)
{
    QStringList w;
    for (const Parola &p : parole(pdf, pagina))
        if (p.y1 < 2.0) w << p.testo;
    return w.join(QLatin1Char(' '));
}

QStringList piedi(const QString &pdf)
{
    QStringList l;
    // An unreadable PDF reports 0 pages and gives an empty list. Each page costs one more
    // pdftotext run.
    const int n = pagine(pdf);
    for (int i = 1; i <= n; ++i) l << piede(pdf, i);
    return l;
}

QList<Parola> stessaRiga(const QString &pdf, int pagina, const Parola &w)
{
    QList<Parola> out;
    for (const Parola &p : parole(pdf, pagina))
        if (qAbs(p.y0 - w.y0) < 0.05) out << p;
    return out;
}

bool suRigaDi(const QString &pdf, int pagina, const QString &ancora, const QString &t, Parola *trovata)
{
    const auto a = trova(pdf, pagina, ancora);
    if (a.isEmpty()) return false;
    // Only the line of the first ancora is searched, so pick a word that is not repeated higher
    // up. trovata is left unchanged when the result is false.
    for (const Parola &p : stessaRiga(pdf, pagina, a.first()))
        if (p.testo == t) {
            if (trovata) *trovata = p;
            return true;
        }
    return false;
}

} // namespace com
} // namespace printtest
