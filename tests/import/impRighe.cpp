/*
 * Builds export files from fixture databases, alters their lines and runs the import on them,
 * giving back outcomes as values or short strings a test can compare. Rows go in through et::Db,
 * the export turns them into lines, and conCampo() changes a line by the record layout. esito()
 * rebuilds the header with conTestata() before the import reads the lines, so counts agree with
 * whatever a test changed. rifiutata() and importata() wrap that run over a fresh destination, and
 * riga() and righe() read back what was stored. The source databases share one static temporary
 * folder, with a counter keeping their names apart.
 */
#include "impRighe.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include "codifica.h"
#include "lettore.h"
#include "expRun.h"
#include "impRun.h"
#include "impTest.h"
#include "tracciato.h"

namespace ir {

using et::q;

namespace {

const et::Campi Vettore = {{"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"}};
// Joined to a module's own columns with +, which only appends: unlike alfa(), nothing is replaced,
// so the added list should not name these columns again.
const et::Campi Estero = {{"codFisc", "FR0001"}, {"ragSoc", "SOCIETE SA"}, {"via", "RUE DE LA PAIX"}, {"civico", "2"},
                          {"nazID", 250},        {"qtaMod", q(1)},         {"umiMod", 1}};

// The materials of a section: column n holds the number of the file's slot that maps to
// it, in tonnes (so a slot's value names it).
et::Campi materiali(const std::array<int, 25> &mappa)
{
    et::Campi c;
    // A map is indexed by slot minus one and a 0 means the section has no column for that slot.
    // With MappaRif, k = 8 holds 7, so material column 7 gets quantity 9, the number of slot 9; k
    // = 19 holds 0, so slot 20 writes nothing. A column that comes back with another number was
    // therefore mapped from the wrong slot.
    for (int k = 0; k < 25; ++k)
        if (mappa[size_t(k)] > 0)
            c << qMakePair(QString::fromLatin1(tracciato::colonnaMateriale(true, mappa[size_t(k)])), q(k + 1))
              << qMakePair(QString::fromLatin1(tracciato::colonnaMateriale(false, mappa[size_t(k)])), Value(2));
    return c;
}
constexpr std::array<int, 25> MappaRif = {1, 2, 3, 4, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 0, 16, 21, 22, 23, 24};
constexpr std::array<int, 25> MappaImb = {0, 0, 0, 0, 0, 0, 2, 1, 3, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 7};
constexpr std::array<int, 25> MappaTra = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 7};
constexpr std::array<int, 25> MappaAut = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 0, 8};
// Differs from MappaAut in slot 24 alone, which goes to column 9 here and has no column there.
constexpr std::array<int, 25> MappaRotFra = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 9, 8};

// The operation rows of a module: (Posizione, Codice, quantity, unit).
struct Operazione {
    int posizione;
    const char *codice;
    double qta;
    int umi;
};
// `chiave` is the column that ties an operation to its module and changes with the table: mrID in
// RecRif, mbID in RecModImb, msrID in RecModRaee, mvID in RecModVfu.
void operazioni(et::Db &d, const char *tabella, const char *chiave, qint64 modulo, std::initializer_list<Operazione> ops)
{
    for (const Operazione &o : ops) {
        et::Campi c = {{chiave, modulo}, {"Codice", o.codice}, {"qta", q(o.qta)}, {"umi", o.umi}};
        // A position of 0 leaves the column out of the insert altogether, rather than storing a
        // zero.
        if (o.posizione > 0) c << qMakePair(QStringLiteral("Posizione"), Value(o.posizione));
        d.insert(QString::fromLatin1(tabella), c);
    }
}
// A DR module's operations: R1 and R13, D13 (slot 13 then holds R and D: a continuation
// line) and D15.
void operazioniDR(et::Db &d, const char *tabella, const char *chiave, qint64 modulo)
{
    operazioni(d, tabella, chiave, modulo, {{0, "R1", 1, 2}, {0, "R13", 2, 1}, {0, "D13", 3, 1}, {0, "D15", 1, 2}});
}

} // namespace

et::Campi alfa(const et::Campi &altri)
{
    et::Campi c = {{"codFisc", "01234567897"}, {"ragSoc", "ALFA SRL"}, {"prvIstat", 58}, {"comIstat", 91},
                   {"via", "VIA ROMA"},        {"civico", "1"},         {"cap", "00118"},  {"qtaMod", q(1)},
                   {"umiMod", 1}};
    for (const auto &a : altri) {
        // The earlier value is taken out before the new one is appended, so each column name stays
        // in the list once. alfa({{"qtaMod", q(5)}}) loses its q(1) and ends with q(5); a name
        // given twice in `altri` keeps the later value.
        c.removeIf([&](const auto &x) { return x.first == a.first; });
        c << a;
    }
    return c;
}

void ogniTipo(et::Db &d, qint64 sa)
{
    // RIF sheet and materials.
    {
        // The RIF materials sit in the declaration's own SezAnag row, which already exists, so
        // they are an UPDATE and not an insert. Names and values grow in step, one placeholder to
        // a value, and the declaration's id must come last to meet the WHERE.
        QStringList colonne;
        Params valori;
        for (const auto &c : materiali(MappaRif)) {
            colonne << c.first + QStringLiteral(" = ?");
            valori << c.second;
        }
        valori << Value(sa);
        if (!d.cn.exec(QStringLiteral("UPDATE SezAnag SET %1 WHERE saID = ?").arg(colonne.join(QStringLiteral(", "))), valori))
            qWarning("materials: %s", qPrintable(d.cn.lastError().message));
    }
    const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoP", -1}, {"qtaProd", q(10)}, {"umiProd", 2},
                                           {"qtaTerzi", q(1)}, {"umiTerzi", 1}, {"qtaCons", q(5)}, {"umiCons", 2},
                                           {"qtaGiacRec", q(1)}, {"umiGiacRec", 2}});
    d.insert("ModRif", alfa({{"RifID", rif}, {"tipoMod", 1}, {"Privati", 0}, {"qtaSmalt", q(1)}, {"umiSmalt", 2}, {"discDep", 1}}));
    d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "ROMA (RM)"}, {"prvIstat", 58}, {"comIstat", 91},
                        {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", "00118"}, {"qtaSmalt", q(1)}, {"umiSmalt", 2}});
    d.insert("ModRif", Estero + et::Campi{{"RifID", rif}, {"tipoMod", 2}, {"qtaSmalt", q(1)}, {"umiSmalt", 2}});
    d.insert("ModRif", Vettore + et::Campi{{"RifID", rif}, {"tipoMod", 3}});
    d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 5}, {"prvIstat", 58}, {"comIstat", 91}, {"Privati", 4}, {"qtaMod", q(2)}, {"umiMod", 2}});
    const qint64 mg = d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}, {"Privati", 21}, {"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 6},
                                          {"qta191", q(2)}, {"umi191", 2}, {"disc191", 7}, {"qtaMod", q(1)}, {"umiMod", 2},
                                          {"qtaSmalt", q(1)}, {"umiSmalt", 2}});
    // Rows go in out of order on purpose of their positions: R13 is inserted last but holds
    // Posizione 1, so insertion order and position order differ. The other MG modules below do the
    // same.
    operazioni(d, "RecRif", "mrID", mg, {{2, "D10", 1, 2}, {3, "D15", 1, 2}, {1, "R13", 1, 2}});

    // Intermediation.
    const qint64 in = d.insert("SezInt", {{"saID", sa}, {"rifCod", "170504"}, {"sfFangoso", -1}, {"intQta", q(3)}, {"intUmi", 2}});
    for (int tipo : {1, 2})
        d.insert("ModInt", {{"IntID", in}, {"tipoMod", tipo}, {"codFisc", "01234567897"}, {"ragSoc", "ALFA SRL"}, {"prvIstat", 58},
                            {"comIstat", 91}, {"via", "VIA ROMA"}, {"civico", "1"}, {"qtaMod", q(1)}, {"umiMod", 2}});

    // Packaging.
    const qint64 si = d.insert("SezImb", et::Campi{{"saID", sa}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}, {"qtaGiac", q(1)}, {"umiGiac", 1}} +
                                             materiali(MappaImb));
    d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", q(2)}, {"umi", 2}});
    d.insert("ModImb", alfa({{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 2}}));
    d.insert("ModImb", Vettore + et::Campi{{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 3}});
    // The inner insert runs first and its result, the new module's id, is what the operations are
    // tied to.
    operazioniDR(d, "RecModImb", "mbID", d.insert("ModImb", alfa({{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 2}, {"mbFlag", 1}})));
    operazioni(d, "RecModImb", "mbID",
               d.insert("ModImb", {{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 4}, {"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 6},
                                   {"qta191", q(1)}, {"umi191", 2}, {"disc191", 8}}),
               {{2, "D3", 1, 1}, {3, "D9", 1, 1}, {1, "R3", 1, 1}});

    // RAEE: a TRA and a CR sheet.
    for (int tipo : {1, 2}) {
        // The two sheets share these columns and differ in srUL, which is -1 on the second only,
        // and in the materials, which the first alone receives.
        et::Campi foglio = {{"saID", sa}, {"srTipo", tipo}, {"srRAEE", 21}, {"srStima", -1}, {"srQta", q(4)}, {"srUmi", 2},
                            {"srUL", tipo == 2 ? -1 : 0}, {"qtaSmalt", q(1)}, {"umiSmalt", 2}, {"qtaRecMat", q(2)}, {"umiRecMat", 2},
                            {"qtaAppInt", q(3)}, {"umiAppInt", 2}, {"qtaRecEner", q(4)}, {"umiRecEner", 2}};
        if (tipo == 1) foglio += materiali(MappaTra);
        const qint64 sr = d.insert("SezRaee", foglio);
        // The zero row has position 2 on the first sheet, behind 200121, but position 1 on the
        // second, where both rows have the same position.
        d.insert("RecRaee", {{"srID", sr}, {"rifCod", "160213"}, {"Posizione", tipo == 1 ? 2 : 1}, {"qta", q(0)}, {"umi", 1}});
        d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200121"}, {"Posizione", 1}, {"qta", q(5)}, {"umi", 2}});
        d.insert("ModRaee", alfa({{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
        d.insert("ModRaee", Vettore + et::Campi{{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", 3}});
        operazioniDR(d, "RecModRaee", "msrID", d.insert("ModRaee", Estero + et::Campi{{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", 2}}));
        operazioni(d, "RecModRaee", "msrID",
                   d.insert("ModRaee", {{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", 4}, {"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 7},
                                        {"qta191", q(1)}, {"umi191", 2}, {"disc191", 7}, {"qtaSmalt", q(2)}, {"umiSmalt", 2}}),
                   {{2, "D2", 1, 2}, {3, "D4", 1, 2}, {1, "R4", 1, 2}});
    }

    // Vehicles: AUT, ROT, FRA.
    for (int tipo : {1, 2, 3}) {
        // The quantities differ from one another within a sheet, so a value found in the wrong
        // column shows where it came from: 1 and 3 to 7 here, 8 to 10 added for type 1, and 2 for
        // qtaPost80 on type 3.
        et::Campi foglio = {{"saID", sa}, {"vfuTipo", tipo}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}, {"qtaProprio", q(3)}, {"umiProprio", 2},
                            {"qtaSmalt", q(4)}, {"umiSmalt", 2}, {"qtaRecMat", q(5)}, {"umiRecMat", 2}, {"qtaRecEner", q(6)},
                            {"umiRecEner", 2}, {"qtaGiac", q(7)}, {"umiGiac", 2}};
        if (tipo == 1)
            foglio += et::Campi{{"qtaPre80", q(8)}, {"umiPre80", 2}, {"qtaPost80", q(9)}, {"umiPost80", 2}, {"qta104", q(10)}, {"umi104", 2}};
        if (tipo == 3) foglio += et::Campi{{"qtaPost80", q(2)}, {"umiPost80", 2}};
        foglio += materiali(tipo == 1 ? MappaAut : MappaRotFra);
        const qint64 vfu = d.insert("SezVfu", foglio);
        d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", q(3)}, {"umi", 2}});
        d.insert("ModVfu", alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", -1}, {"discDep", 1}}));
        d.insert("ModVfu", Vettore + et::Campi{{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 3}});
        operazioniDR(d, "RecModVfu", "mvID", d.insert("ModVfu", alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 2}})));
        operazioni(d, "RecModVfu", "mvID",
                   d.insert("ModVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 4}, {"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 6},
                                       {"qta191", q(1)}, {"umi191", 2}, {"disc191", 6}, {"qtaMod", q(1)}, {"umiMod", 2},
                                       {"qtaSmalt", q(1)}, {"umiSmalt", 2}}),
                   {{2, "D11", 1, 2}, {3, "D14", 1, 2}, {1, "R12", 1, 2}});
    }
}

// These counts follow ogniTipo() and must change with it. Operations come from the DR and MG
// modules, 4 + 3 = 7 for each pair: 7 for packaging, 14 for two RAEE sheets, 21 for three vehicle
// sheets. Modules are 4 a sheet, hence 8 and 12.
QString righePerDichiarazione()
{
    // ModRif: RT, RT of private persons, DR, TE, RE, MG; RecRif D10 D15 R13. ModImb RT
    // TE DR MG, RecModImb R1 R13 D13 D15 D3 D9 R3; per RAEE sheet two rows (a zero row
    // outside the lists), RT TE DR MG, R1 R13 D13 D15 D2 D4 R4; per vehicle sheet a row,
    // RT TE DR MG, R1 R13 D13 D15 D11 D14 R12.
    return QStringLiteral("SezRif:1\nModRif:6\nRecRif:3\nSezInt:1\nModInt:2\nSezImb:1\nRecImb:1\nModImb:4\nRecModImb:7\n"
                          "SezRaee:2\nRecRaee:4\nModRaee:8\nRecModRaee:14\nSezVfu:3\nRecVfu:3\nModVfu:12\nRecModVfu:21");
}

QByteArray conOgniTipo(const QString &db, const QString &file)
{
    {
        // The inner block ends the life of this database object before the export is given the
        // same path.
        et::Db d(db);
        codiciRaee(d.cn);
        QList<qint64> ids;
        // The ids are gathered in one string before any row is added. With no declarations the
        // string is empty, and SkipEmptyParts then keeps the loop from running on an id of 0.
        const QString tutte = d.cn.scalar(QStringLiteral("SELECT GROUP_CONCAT(saID) FROM SezAnag")).toString();
        for (const QString &id : tutte.split(u',', Qt::SkipEmptyParts)) ogniTipo(d, id.toLongLong());
    }
    return it::esporta(db, file);
}

void codiciRaee(Connection &cn)
{
    // Makes repeated calls harmless, but one row of either type is enough to stop here: a list
    // that is only partly filled is left as it is.
    if (cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType IN (21, 22)")).toLong() > 0) return;
    // 200123 is in both lists, and the last row is an entry of type 21 with no code at all.
    cn.exec(QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES "
                           "(21, 1, '200121', 'a'), (21, 2, '200123', 'b'), (22, 1, '200135', 'c'), (22, 2, '200123', 'd'), "
                           "(21, 3, NULL, 'gruppo')"));
}

namespace {
// A fresh fixture database with BASE SRL and the rows `riempi` adds: its path, and the
// name its export file takes beside it in *file.
QString databaseDi(const Riempi &riempi, QString *file)
{
    // Both statics last for the whole process, so the paths handed out stay usable after the call.
    // The first call gives e1.db and e1.000, the second e2.db and e2.000.
    static QTemporaryDir dir;
    static int n = 0;
    const QString nome = QStringLiteral("e%1").arg(++n);
    const QString db = et::makeDb(dir.path(), nome + QStringLiteral(".db"));
    {
        et::Db d(db);
        codiciRaee(d.cn);
        const qint64 sa = d.dichiarazione("01234567897", "BASE SRL");
        // An empty function is allowed and leaves the bare declaration, which is how base() gets
        // its file.
        if (riempi) riempi(d, sa);
    }
    *file = dir.filePath(nome + QStringLiteral(".000"));
    return db;
}
} // namespace

QList<QByteArray> esportata(const Riempi &riempi)
{
    QString file;
    const QString db = databaseDi(riempi, &file);
    const QList<QByteArray> r = it::righe(it::esporta(db, file));
    // The smallest good export is three lines: header, AA and AB. Fewer only brings a warning; the
    // lines are still returned, so a caller that indexes them must mind the size.
    if (r.size() < 3) qWarning("exported file: %d lines", int(r.size()));
    return r;
}

// Calls the export directly, since the wanted result is its message. The returned string is empty
// only when the run completed.
QString rifiutoEsportazione(const Riempi &riempi)
{
    QString file;
    const QString db = databaseDi(riempi, &file);
    Connection cn;
    if (!cn.open(db, false)) return QStringLiteral("(database non aperto)");
    esporta::RichiestaEsportazione r;
    r.file = file;
    r.ids = esporta::dichiarazioniDaEsportare(cn, false);
    const esporta::EsitoEsportazione e = esporta::esegui(cn, r);
    if (e.stato == esporta::Stato::Completata) return QString();
    // A refusal that still left a file behind gets a prefix, so a test comparing the exact message
    // fails.
    return QFile::exists(file) ? QStringLiteral("(rifiutata, ma scritta) ") + e.messaggio : e.messaggio;
}

QList<QByteArray> base()
{
    // Exported at the first call and kept; callers receive a copy, so changing their lines does
    // not touch the stored ones.
    static const QList<QByteArray> r = esportata();
    return r;
}

int indice(const QList<QByteArray> &file, const char *tipo, int quale)
{
    for (int i = 1; i < file.size(); ++i)
        if (file[i].startsWith(tipo) && quale-- == 0) return i;
    return -1;
}

int campo(const char *tipo, const char *nome, int quale)
{
    // The same countdown as in indice(), for layouts where a field name occurs more than once. The
    // number returned is the one conCampo() takes.
    for (const tracciato::Campo &c : tracciato::campi(tracciato::numeroRecord(tipo)))
        if (qstrcmp(c.nome, nome) == 0 && quale-- == 0) return c.numero;
    return -1;
}

QByteArray conCampo(QByteArray riga, const char *tipo, int campo, const QByteArray &testo)
{
    const QList<tracciato::Campo> &c = tracciato::campi(tracciato::numeroRecord(tipo));
    // Also catches the -1 that campo() gives for an unknown name: the line then comes back
    // unchanged, with a warning.
    if (campo < 1 || campo > c.size()) {
        qWarning("record %s has no field %d", tipo, campo);
        return riga;
    }
    const tracciato::Campo &f = c.at(campo - 1);
    // Layout positions count from 1 and byte offsets from 0. The text is padded or cut to exactly
    // the field's width, so the fields after it keep their places: in a field of width 5, "AB"
    // becomes AB and three blanks, and "ABCDEFG" becomes "ABCDE".
    riga.replace(f.posizione - 1, f.larghezza, testo.leftJustified(f.larghezza, ' ', true));
    return riga;
}

QByteArray conTestata(QList<QByteArray> file)
{
    if (file.isEmpty()) return {};
    QByteArray testata = file[0];
    // Goes through the known types and not those in the file, so a type whose lines were all
    // removed has its count set to 0.
    for (int t = 0; t < scrittura::NumeroTipi; ++t) {
        int n = 0;
        for (int i = 1; i < file.size(); ++i) n += file[i].left(2) == scrittura::nomeTipo(t) ? 1 : 0;
        testata = it::conConteggio(testata, t, n, false);
    }
    // The total leaves out the header itself: header, AA and AB give 2. It is written after the
    // counts, on the header that already holds them.
    file[0] = it::conTotale(testata, int(file.size()) - 1, true);
    return it::unisci(file);
}

QString destinazione(const QString &dir)
{
    QDir().mkpath(dir);
    const QString db = et::makeDb(dir, QStringLiteral("dest.db"));
    Connection cn;
    cn.open(db, false);
    codiciRaee(cn);
    return db;
}

importa::EsitoImportazione esito(const QString &db, const QList<QByteArray> &file)
{
    importa::EsitoImportazione e;
    Connection cn;
    // A database that does not open gives a default outcome, with no message from the run.
    if (!cn.open(db, false)) return e;
    lettura::Lettore l;
    // The header is always rebuilt here, so a test of wrong header counts cannot go through this
    // function: its changes to them would be overwritten.
    l.apriDati(conTestata(file));
    return importa::importaLettore(cn, l, 2025);
}

importa::EsitoImportazione esitoEsportata(const QString &dir, const Riempi &riempi)
{
    const QList<QByteArray> f = esportata(riempi);
    // Three lines are what a declaration has without added rows, so `riempi` produced no record of
    // its own.
    if (f.size() <= 3) qWarning("the declaration exported has no rows");
    return esito(destinazione(dir), f);
}

QString rifiutata(const QString &dir, const QList<QByteArray> &file, int riga, int codice, int campo)
{
    const QString db = destinazione(dir);
    QFile f(db);
    // The whole file is kept as bytes, so the comparison at the end covers every table without
    // naming one.
    const QByteArray prima = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    const importa::EsitoImportazione e = esito(db, file);
    // Mismatches are collected and not returned at the first, so one failed test shows state,
    // code, line and field together.
    QStringList guasti;
    if (e.stato != importa::StatoRun::FileRifiutato) guasti << QStringLiteral("stato %1").arg(int(e.stato));
    if (e.verifica.codice != codice) guasti << QStringLiteral("codice %1 invece di %2").arg(e.verifica.codice).arg(codice);
    if (e.verifica.riga != riga) guasti << QStringLiteral("riga %1 invece di %2").arg(e.verifica.riga).arg(riga);
    // Record and field are compared only for codes from CampoNonAmmesso up; for lower codes
    // `campo` has no effect.
    if (codice >= controllo::CampoNonAmmesso) {
        const QByteArray tipo = riga >= 1 && riga <= file.size() ? file[riga - 1].left(2) : QByteArray();
        if (e.verifica.tipoRecord != tracciato::numeroRecord(tipo))
            guasti << QStringLiteral("record %1 invece di %2")
                          .arg(QString::fromLatin1(tracciato::nomeRecord(e.verifica.tipoRecord)), QString::fromLatin1(tipo));
        const QString dettaglio = controllo::testoDettaglio(e.verifica);
        if (campo > 0) {
            // The detail names the field: "Record BB, campo n. 16 (...".
            const QString nome = QStringLiteral("Record %1, campo n. %2 ").arg(QString::fromLatin1(tipo)).arg(campo);
            // The blank that ends the expected text matters: without it, field 1 would also match
            // a detail that names field 16.
            if (!dettaglio.startsWith(nome)) guasti << QStringLiteral("il dettaglio non nomina \"%1\"").arg(nome);
        } else if (dettaglio.isEmpty()) {
            guasti << QStringLiteral("nessun dettaglio");
        }
    }
    // A file that cannot be opened again counts as changed too.
    if (!f.open(QIODevice::ReadOnly) || f.readAll() != prima) guasti << QStringLiteral("banca dati cambiata");
    return guasti.isEmpty() ? QString() : guasti.join(QStringLiteral(", ")) + QStringLiteral(": ") + e.messaggio;
}

bool importa(const QString &db, const QList<QByteArray> &file, QString *messaggio)
{
    const importa::EsitoImportazione e = esito(db, file);
    // Filled on success as well as on failure, so a test can check the closing message of a good
    // import.
    if (messaggio) *messaggio = e.messaggio;
    if (e.stato != importa::StatoRun::Terminata) qWarning("import: %s", qPrintable(e.messaggio));
    // Reaching the end is not enough: a run that finished without importing a declaration is also
    // false.
    return e.stato == importa::StatoRun::Terminata && e.importate >= 1;
}

QString importata(const QString &dir, const QList<QByteArray> &file, const std::function<void(Connection &)> &prima)
{
    const QString db = destinazione(dir);
    if (prima) {
        // The connection lives in this block alone and is gone before the import opens the
        // database by itself.
        Connection cn;
        cn.open(db, false);
        prima(cn);
    }
    if (!importa(db, file)) qWarning("import failed");
    // The path comes back even after a failed import, so the test goes on and fails on the rows it
    // reads.
    return db;
}

namespace {
QString valori(sqlite3_stmt *st)
{
    QStringList v;
    // The type is asked before the text, since reading a value as text may convert it. Null
    // becomes "N" while an empty string stays empty: the values 5, Null and '' give "5|N|".
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        v << (sqlite3_column_type(st, i) == SQLITE_NULL ? QStringLiteral("N")
                                                        : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    return v.join(u'|');
}
} // namespace

QString riga(Connection &cn, const QString &sql)
{
    sqlite3_stmt *st = cn.prepare(sql, {});
    if (!st) return QStringLiteral("errore: ") + cn.lastError().message;
    // The values are copied into the string before the statement is finalized, which ends the life
    // of SQLite's text pointers.
    QString out = sqlite3_step(st) == SQLITE_ROW ? valori(st) : QStringLiteral("nessuna");
    sqlite3_finalize(st);
    return out;
}

QString righe(Connection &cn, const QString &sql)
{
    sqlite3_stmt *st = cn.prepare(sql, {});
    if (!st) return QStringLiteral("errore: ") + cn.lastError().message;
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW) out << valori(st);
    sqlite3_finalize(st);
    // No rows give an empty string here, where riga() answers "nessuna".
    return out.join(u'\n');
}

qint64 conta(Connection &cn, const QString &sql) { return cn.scalar(sql).toLong(); }

} // namespace ir
