/*
 * Builds small databases for the verification tests, runs the verification on them and cuts the
 * report into lines a test can compare. A test takes a file from makeDb and fills it through Db,
 * whose inserts return row ids. The id of the SezAnag row is the key for its sheets, and a sheet's
 * id the key for its records and modules, so parents go in first. Then run produces a whole report
 * in an Esito, or leggi loads one declaration and Chiamata opens an in-memory report on it. Setup
 * failures end the process through qFatal, so callers check no results.
 */
#include "verificaTest.h"
#include "verificaCaricatore.h"
#include "fixture.h"
#include "cp1252.h"
#include <QBuffer>
#include <QtTest>

namespace vt {

QString makeDb(const QString &dir, const QString &fileName)
{
    const QString path = fixture::makeDb(dir, fileName);
    Connection c;
    if (!c.open(path, false)) qFatal("fixture: open");
    const char *sql = "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, ?, ?, ?)";
    // codNumb restarts at 1 within each codType, and the same codAlfa may occur under two types:
    // 160104 is 4/1 and also 5/1. A test that stores the number must therefore pair it with the
    // right type. The last row has an empty Value() for codAlfa, a title with no code of its own.
    const QList<Params> righe = {
        {4, 1, "160104", "veicoli fuori uso"},
        {4, 2, "160106", "veicoli fuori uso, non contenenti liquidi"},
        {5, 1, "160104", "veicoli fuori uso"},
        {5, 2, "160117", "metalli ferrosi"},
        {6, 1, "191004", "fluff"},
        {6, 2, "160118", "metalli non ferrosi"},
        {4, 3, Value(), "titolo"},
    };
    for (const Params &p : righe)
        if (!c.exec(QString::fromLatin1(sql), p)) qFatal("fixture: vehicle codes");
    // The registered user, the sender of every file, as the program has one before any
    // declaration.
    if (!c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'STUDIO ROSSI', 58, 91)")))
        qFatal("fixture: registered user");
    return path;
}

// Quantities are bound as Currency rather than as a bare double, so every helper that takes a
// double qta passes it through here before the insert.
Value q(double v) { return Value(::Currency::fromDouble(v)); }

const QString attenzione = QStringLiteral("ATTENZIONE Il dato va verificato al fine di essere sicuri della sua correttezza!");
const QString errore = QStringLiteral("**ERRORE** Se non corretto, impedisce l'esportazione della dichiarazione!");
// Made of spaces, so it does not equal the empty string that a bare line break leaves in the split
// report. The comparison in contiene is exact and tells the two apart.
const QString vuota = QStringLiteral("           ");

// True when the lines of blocco occur in righe one after the other, in order and with nothing in
// between. An empty blocco is found in any list, so a test that builds its block must make sure it
// has lines. A blocco longer than righe is not found, as the loop never starts.
bool contiene(const QStringList &righe, const QStringList &blocco)
{
    for (int i = 0; i + blocco.size() <= righe.size(); ++i)
        if (righe.mid(i, blocco.size()) == blocco) return true;
    return false;
}

QStringList titoli(const QStringList &righe)
{
    QStringList t;
    // The marker is 11 characters long (nine dashes, the > and a space), which is what mid(11)
    // cuts off. Change the two together.
    for (const QString &l : righe)
        if (l.startsWith(QStringLiteral("---------> "))) t << l.mid(11);
    return t;
}

// Sets just ambito and sitoComuni; the other fields keep what ParametriVerifica gives them, and a
// test can change the result before handing it to run.
verifica::ParametriVerifica tutte(const QString &sito)
{
    verifica::ParametriVerifica p;
    p.ambito = {0, 0, true};
    p.sitoComuni = sito;
    return p;
}

Db::Db(const QString &path)
{
    if (!cn.open(path, false)) qFatal("test database: open");
}

// Returns the new row's id, which callers use as the parent key of later inserts. Values are
// bound, but the table and column names go into the SQL text as they are, so they must be literals
// of the tests and not outside data.
qint64 Db::insert(const QString &table, const QList<QPair<QString, Value>> &values)
{
    QStringList cols, marks;
    Params p;
    // Names, marks and parameters grow in the same pass, which keeps the nth mark on the nth
    // value.
    for (const auto &[c, v] : values) {
        cols << c;
        marks << QStringLiteral("?");
        p << v;
    }
    // The three texts go to a single arg call, which fills all places at once; chained calls would
    // look for markers again in text already filled in.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!cn.exec(sql, p)) qFatal("insert into %s: %s", qPrintable(table), qPrintable(cn.lastError().message));
    return cn.lastInsertRowId();
}

namespace {
using Colonne = QList<QPair<QString, Value>>;

// `base` with the values of `extra` in place of its own, the others added after.
Colonne unisci(Colonne base, const Colonne &extra)
{
    for (const auto &e : extra) {
        bool sostituita = false;
        for (auto &x : base)
            if (x.first.compare(e.first, Qt::CaseInsensitive) == 0) {
                x.second = e.second;
                sostituita = true;
            }
        if (!sostituita) base << e;
    }
    return base;
}

bool ha(const Colonne &c, const char *colonna)
{
    for (const auto &x : c)
        if (x.first.compare(QLatin1String(colonna), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// What the windows require of a module of kind `tipoMod` (1 RT, 2 DR, 3 TE, 5 RE)
// unless `extra` says otherwise: a counterpart in Rome (code, name, address), abroad
// (name and country) when `extra` gives the place 0, a carrier's code and name, the
// municipality of an RE module.
Colonne controparte(int tipoMod, const Colonne &extra)
{
    if (tipoMod == 3) return {{"codFisc", "01234567897"}, {"ragSoc", "TRASPORTI SRL"}};
    // RE: the municipality the waste comes from.
    if (tipoMod == 5) return {{"prvIstat", 58}, {"comIstat", 91}};
    // Other kinds get no default counterpart, so whatever they need must come from extra.
    if (tipoMod != 1 && tipoMod != 2) return {};
    // RT of private persons, as the window stores it: no code, named after its municipality
    // (Rome, unless the extras name the place; none for a place the list lacks).
    for (const auto &e : extra)
        if (tipoMod == 1 && e.first == QLatin1String("Privati") && !e.second.isNull() && e.second.toLong() != 0) {
            // The place comes from extra, so ROMA (RM) would contradict it; the name is then left
            // out as well, unless extra gives one.
            if (ha(extra, "prvIstat")) return {};
            return {{"ragSoc", "ROMA (RM)"}, {"prvIstat", 58}, {"comIstat", 91}};
        }
    // Only a prvIstat that is present and 0 means abroad. A null one is tested apart and keeps the
    // Italian counterpart, giving a module with VERDI SRL and no province, which is how a test
    // leaves the place out.
    bool estero = false;
    for (const auto &e : extra)
        if (e.first == QLatin1String("prvIstat") && !e.second.isNull() && e.second.toLong() == 0) estero = true;
    // prvIstat is missing here because the 0 is already in extra, and unisci adds it afterwards.
    if (estero) return {{"ragSoc", "DUPONT SA"}, {"nazID", 250}};
    Colonne c = {{"codFisc", "01234567897"}, {"ragSoc", "VERDI SRL"}, {"via", "VIA APPIA"}};
    // Province and municipality are defaulted together or not at all. An extra with prvIstat 15
    // alone leaves comIstat unset, so a test that moves the counterpart must give both; one with
    // comIstat alone keeps province 58.
    if (!ha(extra, "prvIstat")) c << qMakePair(QStringLiteral("prvIstat"), Value(58)) << qMakePair(QStringLiteral("comIstat"), Value(91));
    return c;
}
} // namespace

// Starts from a filled-in declaration, so a test names only what it wants different. To blank a
// field, pass it in extra with an empty Value(): leaving it out keeps the default.
qint64 Db::dichiarazione(const QString &ragSoc, const QString &codFisc, const QList<QPair<QString, Value>> &extra)
{
    const Colonne v = {{"saAnno", 2025},         {"codFisc", codFisc},     {"ragSoc", ragSoc},
                       {"prvIstat", 58},         {"comIstat", 91},         {"via", "VIA ROMA"},
                       {"civico", "12"},         {"REA", 123456},          {"attIstat", "381100"},
                       {"Addetti", 5},           {"Mesi", 12},             {"slPrvIstat", 58},
                       {"slComIstat", 91},       {"slVia", "VIA MILANO"},  {"saCognome", "ROSSI"},
                       {"saNome", "MARIO"},      {"saDataComp", QDate(2026, 2, 1)}};
    return insert(QStringLiteral("SezAnag"), unisci(v, extra));
}

qint64 Db::rif(qint64 saID, const QString &rifCod, const QList<QPair<QString, Value>> &extra)
{
    return insert(QStringLiteral("SezRif"), unisci({{"saID", saID}, {"rifCod", rifCod}, {"sfSolidoNP", -1}}, extra));
}

qint64 Db::modRif(qint64 rifID, int tipoMod, const QList<QPair<QString, Value>> &extra)
{
    // extra is used twice: controparte reads it to choose suitable defaults, then unisci lays it
    // over them. With prvIstat 0 the first step picks DUPONT SA and the second adds the 0.
    return insert(QStringLiteral("ModRif"), unisci(Colonne{{"RifID", rifID}, {"tipoMod", tipoMod}} + controparte(tipoMod, extra), extra));
}

qint64 Db::recRif(qint64 mrID, int posizione, const QString &codice, double qta, int umi)
{
    return insert(QStringLiteral("RecRif"), {{"mrID", mrID}, {"Posizione", posizione}, {"Codice", codice}, {"qta", q(qta)}, {"umi", umi}});
}

qint64 Db::intSheet(qint64 saID, const QString &rifCod, double qta, int umi)
{
    return insert(QStringLiteral("SezInt"), {{"saID", saID}, {"rifCod", rifCod}, {"intQta", q(qta)}, {"intUmi", umi}, {"sfSolidoNP", -1}});
}

qint64 Db::modInt(qint64 intID, int tipoMod, double qta, int umi)
{
    // The counterpart is the one for kind 1 whatever tipoMod says, so even a module of kind 3 or 5
    // gets VERDI SRL in Rome. There is no extra to change it.
    return insert(QStringLiteral("ModInt"), Colonne{{"IntID", intID}, {"tipoMod", tipoMod}, {"qtaMod", q(qta)}, {"umiMod", umi}}
                                                + controparte(1, {}));
}

// Stores just saID and what extra lists, with no defaults, for authorizations that are meant to be
// incomplete; saAutCompleta starts from a filled one.
qint64 Db::saAut(qint64 saID, const QList<QPair<QString, Value>> &extra)
{
    QList<QPair<QString, Value>> v = {{"saID", saID}};
    v << extra;
    return insert(QStringLiteral("SaAut"), v);
}

qint64 Db::saAutCompleta(qint64 saID, const QList<QPair<QString, Value>> &extra)
{
    QList<QPair<QString, Value>> v = {{"saID", saID},           {"suEstremi", "AUT-1"},      {"suDataRil", QDate(2020, 1, 10)},
                                      {"suDataScad", QDate(2030, 1, 10)}, {"suEnte", 1},     {"suTipo", 3},
                                      {"suRecupero", "0001"},   {"suSmaltimento", Value()},  {"crQta1", 0},
                                      {"incQta", Value()},      {"conQta", 1000}};
    // Replaces or adds as unisci does, except that the name must match exactly, case included.
    for (const auto &e : extra) {
        bool replaced = false;
        for (auto &x : v)
            if (x.first == e.first) {
                x.second = e.second;
                replaced = true;
            }
        if (!replaced) v << e;
    }
    return insert(QStringLiteral("SaAut"), v);
}

// extra is appended and does not replace, here and in imb, raee and vfu, so it should not name a
// column the helper already sets, such as scFraz.
qint64 Db::sezRic(qint64 saID, const QList<QPair<QString, Value>> &extra)
{
    QList<QPair<QString, Value>> v = {{"saID", saID}, {"scFraz", 1}};
    v << extra;
    return insert(QStringLiteral("SezRic"), v);
}

qint64 Db::imb(qint64 saID, const QList<QPair<QString, Value>> &extra)
{
    QList<QPair<QString, Value>> v = {{"saID", saID}};
    v << extra;
    return insert(QStringLiteral("SezImb"), v);
}

// Common path of modImb, modRaee and modVfu, which differ only in table and parent column. The
// counterpart follows the same rules as in modRif.
qint64 Db::modulo(const QString &table, const QString &parentKey, qint64 parent, const QString &rifCod, int tipoMod,
                  const QList<QPair<QString, Value>> &extra)
{
    return insert(table, unisci(Colonne{{parentKey, parent}, {"rifCod", rifCod}, {"tipoMod", tipoMod}} + controparte(tipoMod, extra), extra));
}

qint64 Db::recImb(qint64 siID, const QString &rifCod, int posizione, double qta, int umi)
{
    return insert(QStringLiteral("RecImb"), {{"siID", siID}, {"rifCod", rifCod}, {"Posizione", posizione}, {"qta", q(qta)}, {"umi", umi}});
}

qint64 Db::modImb(qint64 siID, const QString &rifCod, int tipoMod, const QList<QPair<QString, Value>> &extra)
{
    return modulo(QStringLiteral("ModImb"), QStringLiteral("siID"), siID, rifCod, tipoMod, extra);
}

qint64 Db::recModImb(qint64 mbID, int posizione, const QString &codice, double qta, int umi)
{
    return insert(QStringLiteral("RecModImb"), {{"mbID", mbID}, {"Posizione", posizione}, {"Codice", codice}, {"qta", q(qta)}, {"umi", umi}});
}

qint64 Db::raee(qint64 saID, int srTipo, int categoria, const QList<QPair<QString, Value>> &extra)
{
    QList<QPair<QString, Value>> v = {{"saID", saID}, {"srTipo", srTipo}, {"srRAEE", categoria}};
    v << extra;
    return insert(QStringLiteral("SezRaee"), v);
}

qint64 Db::recRaee(qint64 srID, const QString &rifCod, int posizione, double qta, int umi)
{
    return insert(QStringLiteral("RecRaee"), {{"srID", srID}, {"rifCod", rifCod}, {"Posizione", posizione}, {"qta", q(qta)}, {"umi", umi}});
}

qint64 Db::modRaee(qint64 srID, const QString &rifCod, int tipoMod, const QList<QPair<QString, Value>> &extra)
{
    return modulo(QStringLiteral("ModRaee"), QStringLiteral("srID"), srID, rifCod, tipoMod, extra);
}

qint64 Db::recModRaee(qint64 msrID, int posizione, const QString &codice, double qta, int umi)
{
    return insert(QStringLiteral("RecModRaee"), {{"msrID", msrID}, {"Posizione", posizione}, {"Codice", codice}, {"qta", q(qta)}, {"umi", umi}});
}

qint64 Db::vfu(qint64 saID, int vfuTipo, const QList<QPair<QString, Value>> &extra)
{
    QList<QPair<QString, Value>> v = {{"saID", saID}, {"vfuTipo", vfuTipo}};
    v << extra;
    return insert(QStringLiteral("SezVfu"), v);
}

qint64 Db::recVfu(qint64 vfuID, const QString &rifCod, int posizione, double qta, int umi)
{
    return insert(QStringLiteral("RecVfu"), {{"vfuID", vfuID}, {"rifCod", rifCod}, {"Posizione", posizione}, {"qta", q(qta)}, {"umi", umi}});
}

qint64 Db::modVfu(qint64 vfuID, const QString &rifCod, int tipoMod, const QList<QPair<QString, Value>> &extra)
{
    return modulo(QStringLiteral("ModVfu"), QStringLiteral("vfuID"), vfuID, rifCod, tipoMod, extra);
}

qint64 Db::recModVfu(qint64 mvID, int posizione, const QString &codice, double qta, int umi)
{
    return insert(QStringLiteral("RecModVfu"), {{"mvID", mvID}, {"Posizione", posizione}, {"Codice", codice}, {"qta", q(qta)}, {"umi", umi}});
}

// testata must run first, as it fills the d that carica then completes. It reports a failed read
// and a missing row separately, and both stop the test. The year 2025 is the saAnno that
// Db::dichiarazione stores by default.
verifica::Dichiarazione leggi(Connection &cn, qint64 saID)
{
    verifica::CaricatoreVerifica c(cn, 2025);
    verifica::Dichiarazione d;
    bool trovata = false;
    if (!c.testata(saID, d, &trovata) || !trovata) qFatal("leggi: declaration %lld", saID);
    if (!c.carica(d)) qFatal("leggi: %s", qPrintable(c.errore().message));
    return d;
}

// The report writes into buf_, which stores into bytes_, and contesto_ refers to the report.
// Members are initialized in the order the class declares them, not the order of this list, so the
// declarations must keep that chain.
Chiamata::Chiamata(const verifica::Dichiarazione &d) : buf_(&bytes_), rap_(&buf_), contesto_(rap_)
{
    // The buffer has to be open before the report is given the declaration, since a closed device
    // accepts no writes.
    buf_.open(QIODevice::WriteOnly);
    rap_.iniziaDichiarazione(d);
}

QStringList Chiamata::lines() const
{
    // Text that ends in CRLF splits into one empty string too many, and only that one is dropped.
    // "a", CRLF, CRLF gives "a" and an empty line, so real blank lines at the end survive. An
    // empty report gives an empty list.
    QStringList l = fromCp1252(bytes()).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

QStringList Esito::lines() const
{
    QStringList l = fromCp1252(report).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Collects the report in e.report and the outcome in e.r. An unsuccessful verification is returned
// there for the test to examine, rather than ending the process. The banner is written first, so
// the lines of a report begin with those of banner().
Esito run(Connection &cn, verifica::ParametriVerifica p, const std::function<bool()> &shouldStop)
{
    Esito e;
    QBuffer b(&e.report);
    b.open(QIODevice::WriteOnly);
    verifica::RapportoVerifica rapporto(&b);
    rapporto.scriviBanner();
    e.r = verifica::eseguiVerifica(cn, rapporto, p, {}, shouldStop);
    b.close();
    return e;
}

// Opens its own connection for the length of the call, for tests that hold only the file's path.
Esito run(const QString &path, verifica::ParametriVerifica p, const std::function<bool()> &shouldStop)
{
    Connection cn;
    if (!cn.open(path, false)) qFatal("run: open");
    return run(cn, p, shouldStop);
}

// The expected text is spelled out here instead of being taken from scriviBanner, so a change in
// the writer shows up as a difference. The closing empty string is the blank line after the
// asterisks.
QStringList banner()
{
    return {QStringLiteral("******************* ATTENZIONE *******************"),
            QStringLiteral("Si ricorda che il programma non segnala errori se"),
            QStringLiteral("il controllo evidenzia differenze inferiori al 5%."), QString(50, QLatin1Char('*')), QString()};
}

QStringList findingsOf(const QStringList &report, const QString &ragSoc)
{
    // The whole line must match, and the first match counts: of two declarations with the same
    // name, only the first can be reached. An unknown name gives an empty list, just like a
    // declaration without findings.
    const int i = int(report.indexOf(QStringLiteral("Nome o Ragione sociale: ") + ragSoc));
    if (i < 0) return {};
    QStringList out;
    // The 9 counts the name line itself: with the name at index 5, findings start at 14. If the
    // header gains or loses a line, this number must follow.
    int j = i + 9; // past the header block
    for (; j < report.size(); ++j) {
        if (report.at(j) == QLatin1String("------------ CONTROLLO DI CONGRUENZA ------------")) {
            out.removeLast(); // the empty line before the next block
            break;
        }
        out << report.at(j);
    }
    // Without a congruence block after the name, the loop runs to the end of the report and all
    // the remaining lines are returned.
    return out;
}

} // namespace vt
