// The zero row line: for a waste code that has modules but no row of its own on a
// packaging, RAEE or vehicle sheet the export writes a row line of quantity zero (IB, RB,
// VD) just before the code's modules, and the import drops it. A file written elsewhere
// may leave it out: without it the file is the same file, accepted by the check, imported
// into the same rows and exported back with the line. A row line of zero quantity after
// its code's modules is a row of the sheet, which the export writes before them: refused
// with code 13 at that line.
//
// A zero row line among its code's modules is no line of the export's: refused at that
// line (never at a module around it), saying where the export writes it. On a RAEE sheet a
// zero row line of a code outside its kind's list is a row wherever it stands, which the
// export writes back as the same line; a file without it comes back with it all the same.
// Over a declaration with every sheet kind, each zero row line the export writes (before
// every kind of module line) is left out in turn: accepted, and exported back with it.
//
// Any other zero row line is a row of its sheet: one of a code that has other rows, before
// or after the code's modules, is kept by the import and written back by the export in its
// place (a file that holds it elsewhere is refused at that line, saying where the export
// writes it), and a stored zero row comes back from the file it is exported to, but the one
// whose line is the export's own (the same characters in the same place: no row).
#include <QTemporaryDir>
#include <QtTest>
#include "controlloFile.h"
#include "formaNormale.h"
#include "impRighe.h"
#include "impRun.h"
#include "impTest.h"
#include "tracciato.h"

using namespace importa;
using namespace controllo;

namespace {

// One declaration whose sheets hold codes with modules and no row: packaging 150102 (an
// RT module of public surface: the zero line "RC") and 150103 (a DR module: "PP") beside
// a row of 150101; a TRA sheet's 200123 (of the TRA list) and an AUT sheet's 160104, each
// with an RT module.
void righe(et::Db &d, qint64 sa)
{
    using et::q;
    const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}});
    d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", q(2)}, {"umi", 2}});
    d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 2}}));
    const qint64 dr = d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150103"}, {"tipoMod", 2}, {"mbFlag", 0}}));
    d.insert("RecModImb", {{"mbID", dr}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 2}});
    const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(1)}, {"srUmi", 2}});
    d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200123"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
    const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}});
    d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", 0}}));
}

// The index of the zero row line of record `tipo` and code `codice`; -1 when none.
int rigaZero(const QList<QByteArray> &file, const char *tipo, const QByteArray &codice)
{
    const int t = tracciato::numeroRecord(tipo);
    for (int i = 1; i < file.size(); ++i)
        if (file[i].startsWith(tipo) && tracciato::rigaDiQuantitaZero(file[i]) &&
            tracciato::testoCampo(file[i], *tracciato::campoCodice(t)) == codice)
            return i;
    return -1;
}

// The lines of the modules of `codice` that follow line `i`.
int moduliDopo(const QList<QByteArray> &file, int i, const QByteArray &codice)
{
    int n = 0;
    for (int k = i + 1; k < file.size(); ++k) {
        const int t = tracciato::tipoDiRiga(file[k]);
        const tracciato::Campo *c = t >= 0 ? tracciato::campoCodice(t) : nullptr;
        if (!c || !tracciato::campoDi(t, tracciato::Ruolo::Numero) || tracciato::testoCampo(file[k], *c) != codice) break;
        ++n;
    }
    return n;
}

// One module of kind `tipo` (1 RT, 2 DR, 3 TE, 4 MG) of waste code `codice`, in the module
// table of a family (`famiglia`: "Imb", "Raee", "Vfu") under sheet `foglio`, with the
// operation rows its lines need (a DR module's R3; an MG module's landfill D3 and R3) and
// `altri` columns (an RT module's origin).
void modulo(et::Db &d, const char *famiglia, qint64 foglio, const char *codice, int tipo, const et::Campi &altri = {})
{
    using et::q;
    const QString f = QString::fromLatin1(famiglia);
    const QString padre = f == u"Imb" ? QStringLiteral("siID") : f == u"Raee" ? QStringLiteral("srID") : QStringLiteral("vfuID");
    const QString chiave = f == u"Imb" ? QStringLiteral("mbID") : f == u"Raee" ? QStringLiteral("msrID") : QStringLiteral("mvID");
    et::Campi c = {{padre, foglio}, {"rifCod", codice}, {"tipoMod", tipo}};
    if (tipo == 1 || tipo == 2) c = ir::alfa(c + altri);
    else if (tipo == 3) c += et::Campi{{"codFisc", "11111111111"}, {"ragSoc", "VETTORE SRL"}};
    else c += et::Campi{{"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 7}};
    const qint64 m = d.insert(QStringLiteral("Mod") + f, c);
    const QString operazioni = QStringLiteral("RecMod") + f;
    if (tipo == 2) d.insert(operazioni, {{chiave, m}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 2}});
    if (tipo == 4) {
        d.insert(operazioni, {{chiave, m}, {"Posizione", 2}, {"Codice", "D3"}, {"qta", q(1)}, {"umi", 2}});
        d.insert(operazioni, {{chiave, m}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 2}});
    }
}

// A declaration with a sheet of every kind, each holding codes with modules and no row of
// their own, so that the export writes its own zero row line before the modules of each:
//  - packaging: before the RT modules of public surface ("RC"), of private surface ("RX"),
//    both of one code ("RC" and "RX"), a DR, a TE and an MG module ("PP"), and the RT module
//    of public surface of a code that has a DR module too ("RC" alone);
//  - a TRA and a CR sheet: before an RT, a DR, a TE and an MG module, of codes of the sheet
//    kind's list (TRA 200121, 200123; CR 200135, 200123) and outside it (200301 and others);
//  - an AUT, a ROT and a FRA sheet: before an RT, a DR, a TE and an MG module.
void senzaRigheProprie(et::Db &d, qint64 sa)
{
    using et::q;
    const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}});
    modulo(d, "Imb", si, "150101", 1, {{"mbFlag", 1}, {"discDep", 2}});
    modulo(d, "Imb", si, "150102", 1, {{"mbFlag", 2}, {"discDep", 2}});
    modulo(d, "Imb", si, "150103", 1, {{"mbFlag", 1}, {"discDep", 2}});
    modulo(d, "Imb", si, "150103", 1, {{"mbFlag", 2}, {"discDep", 2}});
    modulo(d, "Imb", si, "150104", 2, {{"mbFlag", 0}});
    modulo(d, "Imb", si, "150105", 3);
    modulo(d, "Imb", si, "150106", 4);
    modulo(d, "Imb", si, "150107", 1, {{"mbFlag", 1}, {"discDep", 2}});
    modulo(d, "Imb", si, "150107", 2, {{"mbFlag", 0}});
    for (const int tipo : {1, 2}) {
        const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", tipo}, {"srRAEE", tipo == 1 ? 23 : 21}, {"srQta", q(1)}, {"srUmi", 2}});
        const char *rt = tipo == 1 ? "200121" : "200135";
        modulo(d, "Raee", sr, rt, 1, {{"Privati", 2}, {"discDep", 1}});
        modulo(d, "Raee", sr, "200123", 2);
        modulo(d, "Raee", sr, "200301", 2);
        modulo(d, "Raee", sr, tipo == 1 ? "200135" : "200121", 3);
        modulo(d, "Raee", sr, "200136", 4);
        modulo(d, "Raee", sr, "160214", 1, {{"Privati", 0}, {"discDep", 1}});
    }
    for (const int tipo : {1, 2, 3}) {
        const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", tipo}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}});
        modulo(d, "Vfu", vfu, "160104", 1, {{"Privati", 0}});
        modulo(d, "Vfu", vfu, "160106", 2);
        modulo(d, "Vfu", vfu, "160107", 3);
        modulo(d, "Vfu", vfu, "160117", 4);
    }
}

// Codes with a row and modules on each sheet: packaging 150101 (a row of public surface,
// "RC", and a DR module), a TRA sheet's 200123 (a row "DR" and an RT module) and 200121 (a
// row "PP" and an RT module), an AUT sheet's 160104 (a row "RT" and an RT module).
void conRighe(et::Db &d, qint64 sa)
{
    using et::q;
    const qint64 si = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(3)}, {"umiTerzi", 2}});
    d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", q(2)}, {"umi", 2}});
    const qint64 dr = d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 2}, {"mbFlag", 0}}));
    d.insert("RecModImb", {{"mbID", dr}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 2}});
    const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(1)}, {"srUmi", 2}});
    d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200123"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 2}});
    d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200123"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
    d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200121"}, {"Posizione", 3}, {"qta", q(4)}, {"umi", 2}});
    d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200121"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
    const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}});
    d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 2}});
    d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", 0}}));
}

// The row line of record `tipo` and code `codice` in `file` (the first); -1 when none.
int rigaDi(const QList<QByteArray> &file, const char *tipo, const QByteArray &codice)
{
    const int t = tracciato::numeroRecord(tipo);
    for (int i = 1; i < file.size(); ++i)
        if (file[i].startsWith(tipo) && tracciato::testoCampo(file[i], *tracciato::campoCodice(t)) == codice) return i;
    return -1;
}

// Row line `riga` (of record `tipo`) with position `posizione` and a quantity of zero.
QByteArray diZero(QByteArray riga, const char *tipo, const QByteArray &posizione)
{
    const int t = tracciato::numeroRecord(tipo);
    const int p = tracciato::campoDellaColonna(t, t == tracciato::IB ? "RecImb" : t == tracciato::RB ? "RecRaee" : "RecVfu", "Posizione");
    riga = ir::conCampo(riga, tipo, p, posizione);
    riga = ir::conCampo(riga, tipo, ir::campo(tipo, "quantità", 0), "0000000,000");
    return ir::conCampo(riga, tipo, ir::campo(tipo, "quantità", 1), "0");
}

struct Zero {
    const char *tipo;
    const char *codice;
};
const Zero Zeri[] = {{"IB", "150102"}, {"IB", "150103"}, {"RB", "200123"}, {"VD", "160104"}};

QString elenco(const QList<QByteArray> &righe)
{
    QString s;
    for (int i = 0; i < righe.size(); ++i) s += QStringLiteral("\n%1 %2").arg(i + 1).arg(QString::fromLatin1(righe[i]));
    return s;
}

} // namespace

class TestRigheZero : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QList<QByteArray> originale;   // the exported file, its header first
    int n = 0;

    QString cartella() { return tmp.filePath(QString::number(++n)); }

    // The file of these lines (its header made right) checked against a fresh destination.
    EsitoVerifica verifica(const QList<QByteArray> &file, QString *db, QString *percorso)
    {
        const QString dir = cartella();
        *db = ir::destinazione(dir);
        *percorso = dir + QStringLiteral("/prova.000");
        if (!it::scrivi(*percorso, ir::conTestata(file))) qWarning("cannot write %s", qPrintable(*percorso));
        return it::verifica(*percorso, *db);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        originale = ir::esportata(righe);
        for (const Zero &z : Zeri) {
            const int i = rigaZero(originale, z.tipo, z.codice);
            QVERIFY2(i > 0, qPrintable(QStringLiteral("no zero line %1 %2:").arg(z.tipo, z.codice) + elenco(originale)));
            QVERIFY2(moduliDopo(originale, i, z.codice) > 0, z.codice);
        }
        // The packaging zero lines carry the position of their modules' group.
        const tracciato::Campo &posizione = tracciato::campi(tracciato::IB).at(tracciato::campoDellaColonna(tracciato::IB, "RecImb", "Posizione") - 1);
        QCOMPARE(tracciato::testoCampo(originale[rigaZero(originale, "IB", "150102")], posizione), QByteArrayView("RC"));
        QCOMPARE(tracciato::testoCampo(originale[rigaZero(originale, "IB", "150103")], posizione), QByteArrayView("PP"));
    }

    // The file without a zero row line (or without all of them) passes the check, is read
    // into the rows of the file with it, and is exported back with the line, byte for byte.
    void senzaRigaZero_data()
    {
        QTest::addColumn<QStringList>("togliere");
        for (const Zero &z : Zeri)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(z.tipo, z.codice))) << QStringList{QString::fromLatin1(z.tipo) + u' ' + z.codice};
        QStringList tutte;
        for (const Zero &z : Zeri) tutte << QString::fromLatin1(z.tipo) + u' ' + z.codice;
        QTest::newRow("tutte") << tutte;
    }
    void senzaRigaZero()
    {
        QFETCH(QStringList, togliere);
        QList<QByteArray> file = originale;
        for (const QString &t : togliere) {
            const int i = rigaZero(file, qPrintable(t.left(2)), t.mid(3).toLatin1());
            QVERIFY(i > 0);
            file.removeAt(i);
        }
        QString db, percorso, dbCon, percorsoCon;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v) + elenco(file)));
        const EsitoVerifica vCon = verifica(originale, &dbCon, &percorsoCon);
        QVERIFY2(vCon.superato, qPrintable(testoEsito(vCon) + u' ' + testoDettaglio(vCon)));
        QStringList tabelle;
        for (const char *t : {"SezImb", "RecImb", "ModImb", "RecModImb", "SezRaee", "RecRaee", "ModRaee", "SezVfu", "RecVfu", "ModVfu"})
            tabelle << QString::fromLatin1(t);
        for (const auto &[d, p, verificato] : {std::tuple{db, percorso, &v}, std::tuple{dbCon, percorsoCon, &vCon}}) {
            Connection cn;
            QVERIFY(cn.open(d, false));
            const EsitoImportazione e = importaFile(cn, p, 2025, verificato);
            QCOMPARE(e.stato, StatoRun::Terminata);
            QCOMPARE(e.importate, 1);
        }
        // The same rows: no row of zero quantity for the dropped line.
        Connection a, b;
        QVERIFY(a.open(db, false));
        QVERIFY(b.open(dbCon, false));
        for (const QString &t : tabelle) {
            const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(t);
            QCOMPARE(ir::righe(a, sql), ir::righe(b, sql));
        }
        QCOMPARE(ir::conta(a, QStringLiteral("SELECT COUNT(*) FROM RecImb")), 1);
        QCOMPARE(ir::conta(a, QStringLiteral("SELECT COUNT(*) FROM RecRaee")), 0);
        QCOMPARE(ir::conta(a, QStringLiteral("SELECT COUNT(*) FROM RecVfu")), 0);
        // Exported back with the line.
        const QList<QByteArray> esportato = it::righe(it::esporta(db, tmp.filePath(QStringLiteral("ritorno%1.000").arg(n))));
        if (esportato != originale) {
            for (int i = 0; i < qMin(esportato.size(), originale.size()); ++i)
                if (esportato[i] != originale[i])
                    qWarning("line %d:\n%s\n%s", i + 1, originale[i].constData(), esportato[i].constData());
        }
        QCOMPARE(esportato, originale);
    }

    // Over the export of a declaration with every sheet kind, each zero row line the export
    // writes (before each kind of module line) left out in turn: the file is accepted, read
    // into the rows of the file with it (but for the zero row a RAEE sheet's reader keeps of
    // a code outside its kind's list, which the file without the line does not have), and
    // exported back with the line, byte for byte.
    void ogniRigaZeroTolta_data()
    {
        QTest::addColumn<int>("riga");   // the index of the zero row line left out
        const QList<QByteArray> file = ir::esportata(senzaRigheProprie);
        QVERIFY2(file.size() > 3, "no file exported");
        QStringList davanti;   // the record types the zero lines stand before
        int n = 0;
        for (int i = 1; i + 1 < file.size(); ++i) {
            if (!tracciato::rigaDiQuantitaZero(file[i])) continue;
            const int t = tracciato::tipoDiRiga(file[i]);
            const QByteArray codice = tracciato::testoCampo(file[i], *tracciato::campoCodice(t)).toByteArray();
            QVERIFY2(moduliDopo(file, i, codice) > 0, qPrintable(elenco(file)));
            const QByteArray &m = file[i + 1];
            const tracciato::Campo *scheda = tracciato::campoDi(t, tracciato::Ruolo::Scheda);
            const QByteArray sezione = t == tracciato::IB ? QByteArray("IMB") : tracciato::testoCampo(file[i], *scheda).toByteArray();
            davanti << QString::fromLatin1(sezione + ' ' + m.left(2));
            QTest::addRow("%d: %s %s %s prima di %s", ++n, file[i].left(2).constData(), sezione.constData(), codice.constData(),
                          m.left(2).constData())
                << i;
        }
        // Every sheet kind, before every kind of module line of its family.
        for (const char *atteso : {"IMB IC", "IMB ID", "IMB IE", "TRA RC", "TRA RD", "TRA RE", "CRR RC", "CRR RD", "CRR RE", "AUT VE",
                                   "AUT VF", "AUT VG", "ROT VE", "ROT VF", "ROT VG", "FRA VE", "FRA VF", "FRA VG"})
            QVERIFY2(davanti.contains(QString::fromLatin1(atteso)), qPrintable(atteso + elenco(file)));
        QCOMPARE(davanti.count(QStringLiteral("IMB IC")), 6);   // RC, RX, RC and RX, the RT of a code with a DR, the TE
    }
    void ogniRigaZeroTolta()
    {
        QFETCH(int, riga);
        static const QList<QByteArray> originale = ir::esportata(senzaRigheProprie);
        QList<QByteArray> file = originale;
        const QByteArray tolta = file.takeAt(riga);
        QString db, percorso;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v) + elenco(file)));
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            const EsitoImportazione e = importaFile(cn, percorso, 2025, &v);
            QCOMPARE(e.stato, StatoRun::Terminata);
            QCOMPARE(e.importate, 1);
            // No row of its code in its sheet for the line left out (the RAEE sheets and the
            // vehicle sheets hold codes of the same name).
            const int t = tracciato::tipoDiRiga(tolta);
            const QString codice = QString::fromLatin1(tracciato::testoCampo(tolta, *tracciato::campoCodice(t)).toByteArray());
            const QString sezione = t == tracciato::IB ? QString()
                                                       : QString::fromLatin1(tracciato::testoCampo(tolta, *tracciato::campoDi(t, tracciato::Ruolo::Scheda)).toByteArray());
            const QString sql = t == tracciato::IB ? QStringLiteral("SELECT COUNT(*) FROM RecImb WHERE rifCod = '%1'").arg(codice)
                                : t == tracciato::RB
                                    ? QStringLiteral("SELECT COUNT(*) FROM RecRaee r JOIN SezRaee s ON r.srID = s.srID WHERE r.rifCod = '%1' "
                                                     "AND s.srTipo = %2")
                                          .arg(codice)
                                          .arg(sezione == u"TRA" ? 1 : 2)
                                    : QStringLiteral("SELECT COUNT(*) FROM RecVfu r JOIN SezVfu s ON r.vfuID = s.vfuID WHERE r.rifCod = '%1' "
                                                     "AND s.vfuTipo = %2")
                                          .arg(codice)
                                          .arg(sezione == u"AUT" ? 1 : sezione == u"ROT" ? 2 : 3);
            QCOMPARE(ir::conta(cn, sql), 0);
        }
        const QList<QByteArray> esportato = it::righe(it::esporta(db, tmp.filePath(QStringLiteral("tolta%1.000").arg(n))));
        if (esportato != originale)
            for (int i = 0; i < qMin(esportato.size(), originale.size()); ++i)
                if (esportato[i] != originale[i]) qWarning("line %d:\n%s\n%s", i + 1, originale[i].constData(), esportato[i].constData());
        QCOMPARE(esportato, originale);
    }

    // A row line of zero quantity after its code's modules is a row of its sheet (the
    // import keeps it), which the export writes before the code's modules: the file is not
    // one the export writes back, and is refused at that line, naming its code.
    void rigaZeroDopoIModuli_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("codice");
        for (const Zero &z : Zeri)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(z.tipo, z.codice))) << QString::fromLatin1(z.tipo) << QString::fromLatin1(z.codice);
    }
    void rigaZeroDopoIModuli()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, codice);
        QList<QByteArray> file = originale;
        const int i = rigaZero(file, qPrintable(tipo), codice.toLatin1());
        const int moduli = moduliDopo(file, i, codice.toLatin1());
        file.move(i, i + moduli);
        QString db, percorso;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        QVERIFY2(!v.superato, qPrintable(elenco(file)));
        QCOMPARE(v.codice, int(NonRiscrivibile));
        QCOMPARE(v.riga, i + moduli + 1);
        QCOMPARE(v.tipoRecord, tracciato::numeroRecord(tipo.toLatin1()));
        const tracciato::Campo &c = *tracciato::campoCodice(v.tipoRecord);
        QCOMPARE(testoDettaglio(v), QStringLiteral("Record %1, campo n. %2 (posizione %3, codice rifiuto): trovato \"%4\": una riga di "
                                                   "quantità zero dopo i moduli del suo codice è una riga della scheda, che la "
                                                   "dichiarazione, importata, riesporterebbe prima di essi.")
                                        .arg(tipo)
                                        .arg(c.numero)
                                        .arg(c.posizione)
                                        .arg(codice));
        // Nothing imported.
        Connection cn;
        QVERIFY(cn.open(db, false));
        QCOMPARE(importaFile(cn, percorso, 2025, &v).stato, StatoRun::FileRifiutato);
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM SezAnag")), 0);
    }

    // A zero row line of a code that has other rows, before and after the code's modules:
    // a row of its sheet. Where the export writes it (its place among the code's rows and
    // modules), the file is accepted, imported with the zero row and exported back byte for
    // byte; elsewhere it is refused at that line, saying where the export would write it;
    // a second row of the same position is refused as a code repeated in its section.
    void zeroDiUnCodiceConRighe_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("codice");
        QTest::addColumn<QByteArray>("posizione");
        QTest::addColumn<int>("spostamento");   // from the code's row line: 1 just after it, 2 after its module
        QTest::addColumn<QString>("rifiuto");   // empty: accepted
        const QString dopo = QStringLiteral("una riga di quantità zero dopo i moduli del suo codice è una riga della scheda, che la "
                                            "dichiarazione, importata, riesporterebbe prima di essi.");
        const QString riesportata = QStringLiteral("questa riga di quantità zero è una riga della scheda, che la dichiarazione, "
                                                   "importata, riesporterebbe dopo i moduli del suo codice.");
        const QString ripetuta = QStringLiteral("ha già questo codice nella stessa sezione della scheda");
        // Packaging: the rows of a code in order of position, the DR modules after the last.
        QTest::newRow("IB PP prima del modulo") << QByteArray("IB") << QByteArray("150101") << QByteArray("PP") << 1 << QString();
        QTest::newRow("IB P1 prima del modulo") << QByteArray("IB") << QByteArray("150101") << QByteArray("P1") << 1 << QString();
        QTest::newRow("IB PP dopo il modulo") << QByteArray("IB") << QByteArray("150101") << QByteArray("PP") << 2 << dopo;
        QTest::newRow("IB RC ripetuta") << QByteArray("IB") << QByteArray("150101") << QByteArray("RC") << 1 << ripetuta;
        // RAEE and vehicles: a code's first row before its modules, the others after them.
        QTest::newRow("RB PP prima del modulo") << QByteArray("RB") << QByteArray("200123") << QByteArray("PP") << 1 << riesportata;
        QTest::newRow("RB PP dopo il modulo") << QByteArray("RB") << QByteArray("200123") << QByteArray("PP") << 2 << QString();
        QTest::newRow("RB DR ripetuta") << QByteArray("RB") << QByteArray("200123") << QByteArray("DR") << 1 << ripetuta;
        QTest::newRow("VD PP prima del modulo") << QByteArray("VD") << QByteArray("160104") << QByteArray("PP") << 1 << riesportata;
        QTest::newRow("VD PP dopo il modulo") << QByteArray("VD") << QByteArray("160104") << QByteArray("PP") << 2 << QString();
        QTest::newRow("VD RT ripetuta") << QByteArray("VD") << QByteArray("160104") << QByteArray("RT") << 1 << ripetuta;
    }
    void zeroDiUnCodiceConRighe()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, codice);
        QFETCH(QByteArray, posizione);
        QFETCH(int, spostamento);
        QFETCH(QString, rifiuto);
        const QList<QByteArray> base = ir::esportata(conRighe);
        const int r = rigaDi(base, tipo.constData(), codice);
        QVERIFY2(r > 0 && moduliDopo(base, r, codice) == 1, qPrintable(elenco(base)));
        QList<QByteArray> file = base;
        const int dove = r + spostamento;
        file.insert(dove, diZero(base[r], tipo.constData(), posizione));
        QString db, percorso;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        if (!rifiuto.isEmpty()) {
            QVERIFY2(!v.superato, qPrintable(elenco(file)));
            QCOMPARE(v.riga, dove + 1);
            QCOMPARE(v.tipoRecord, tracciato::numeroRecord(tipo));
            const tracciato::Campo &c = *tracciato::campoCodice(v.tipoRecord);
            QVERIFY2(testoDettaglio(v).startsWith(QStringLiteral("Record %1, campo n. %2 (posizione %3, codice rifiuto): trovato \"%4\"")
                                                     .arg(QString::fromLatin1(tipo))
                                                     .arg(c.numero)
                                                     .arg(c.posizione)
                                                     .arg(QString::fromLatin1(codice))),
                     qPrintable(testoDettaglio(v)));
            QVERIFY2(testoDettaglio(v).contains(rifiuto), qPrintable(testoDettaglio(v) + elenco(file)));
            return;
        }
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v) + elenco(file)));
        Connection cn;
        QVERIFY(cn.open(db, false));
        const EsitoImportazione e = importaFile(cn, percorso, 2025, &v);
        QCOMPARE(e.stato, StatoRun::Terminata);
        // The zero row is a row of its sheet, and the file comes back as it is.
        const char *tabella = tipo == "IB" ? "RecImb" : tipo == "RB" ? "RecRaee" : "RecVfu";
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rifCod = '%2' AND qta = 0").arg(QLatin1String(tabella), QString::fromLatin1(codice))), 1);
        const QList<QByteArray> esportato = it::righe(it::esporta(db, tmp.filePath(QStringLiteral("righe%1.000").arg(n))));
        QCOMPARE(esportato.mid(1), it::righe(ir::conTestata(file)).mid(1));
    }

    // A file whose zero row line of a code stands where the export writes its own (before
    // the code's modules) while another row of the code follows the modules: the zero line
    // is a row of the sheet, the code's first, imported and exported back as it is.
    void zeroPropriaConAltraRigaDopo()
    {
        const QList<QByteArray> base = ir::esportata(conRighe);
        const int r = rigaDi(base, "RB", "200121");
        QVERIFY(r > 0 && moduliDopo(base, r, "200121") == 1);
        QList<QByteArray> file = base;
        // The code's row "PP" after its module; a zero row "DR" (the export's own class)
        // before it.
        file.move(r, r + 1);
        file.insert(r, diZero(base[r], "RB", "DR"));
        QString db, percorso;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v) + elenco(file)));
        Connection cn;
        QVERIFY(cn.open(db, false));
        QCOMPARE(importaFile(cn, percorso, 2025, &v).stato, StatoRun::Terminata);
        QCOMPARE(ir::righe(cn, QStringLiteral("SELECT rifCod, Posizione, qta FROM RecRaee WHERE rifCod = '200121' ORDER BY Posizione")),
                 QStringLiteral("200121|1|0\n200121|3|40000"));
        QCOMPARE(it::righe(it::esporta(db, tmp.filePath(QStringLiteral("propria%1.000").arg(n)))).mid(1), it::righe(ir::conTestata(file)).mid(1));
    }

    // A zero row line among the module lines of its code is not where the export writes
    // its own: a row of the sheet, which the export writes elsewhere (before the modules,
    // as its own line, when the code has no other row; after them when the code's first
    // row is another). The file is refused at that line, never at a module around it, and
    // the words say where the export writes it.
    void zeroTraIModuli_data()
    {
        QTest::addColumn<ir::Riempi>("riempi");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("codice");
        QTest::addColumn<bool>("conRiga");   // the code has a row of its own before its modules
        QTest::addColumn<QString>("parole");
        using et::q;
        const QString prima = QStringLiteral("una riga di quantità zero tra i moduli del suo codice è una riga della scheda, che la "
                                             "dichiarazione, importata, riesporterebbe prima di essi.");
        const QString dopo = QStringLiteral("questa riga di quantità zero è una riga della scheda, che la dichiarazione, importata, "
                                            "riesporterebbe dopo i moduli del suo codice.");
        // An RT module of private persons, then one of a firm (RT-VEIC).
        auto veicoli = [](bool riga) {
            return ir::Riempi([riga](et::Db &d, qint64 sa) {
                const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}, {"qtaTerzi", q(1)}, {"umiTerzi", 2}});
                if (riga) d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 2}});
                d.insert("ModVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", -1}, {"ragSoc", "ROMA (RM)"},
                                    {"prvIstat", 58}, {"comIstat", 91}, {"qtaMod", q(1)}, {"umiMod", 1}});
                d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", 0}}));
            });
        };
        // Two RT modules of a code of the TRA list.
        auto raee = [](bool riga) {
            return ir::Riempi([riga](et::Db &d, qint64 sa) {
                const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(1)}, {"srUmi", 2}});
                if (riga) d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200123"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 2}});
                d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200123"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
                d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200123"}, {"tipoMod", 1}, {"Privati", 0}, {"discDep", 1},
                                              {"ragSoc", "BETA SRL"}}));
            });
        };
        QTest::newRow("VD tra due moduli RT") << veicoli(false) << QByteArray("VD") << QByteArray("160104") << false << prima;
        QTest::newRow("VD tra due moduli RT, con una riga") << veicoli(true) << QByteArray("VD") << QByteArray("160104") << true << dopo;
        QTest::newRow("RB tra due moduli RT") << raee(false) << QByteArray("RB") << QByteArray("200123") << false << prima;
        QTest::newRow("RB tra due moduli RT, con una riga") << raee(true) << QByteArray("RB") << QByteArray("200123") << true << dopo;
    }
    void zeroTraIModuli()
    {
        QFETCH(ir::Riempi, riempi);
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, codice);
        QFETCH(bool, conRiga);
        QFETCH(QString, parole);
        QList<QByteArray> file = ir::esportata(riempi);
        int dove = 0;
        if (conRiga) {
            // A zero row of another position between the two modules.
            const int r = rigaDi(file, tipo.constData(), codice);
            QVERIFY2(r > 0 && moduliDopo(file, r, codice) == 2, qPrintable(elenco(file)));
            dove = r + 2;
            file.insert(dove, diZero(file[r], tipo.constData(), QByteArray("PP")));
        } else {
            // The export's own line moved after the first module.
            const int z = rigaZero(file, tipo.constData(), codice);
            QVERIFY2(z > 0 && moduliDopo(file, z, codice) == 2, qPrintable(elenco(file)));
            file.move(z, z + 1);
            dove = z + 1;
        }
        QString db, percorso;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        QVERIFY2(!v.superato, qPrintable(elenco(file)));
        QCOMPARE(v.codice, int(NonRiscrivibile));
        QCOMPARE(v.riga, dove + 1);
        QCOMPARE(v.tipoRecord, tracciato::numeroRecord(tipo));
        const tracciato::Campo &c = *tracciato::campoCodice(v.tipoRecord);
        QCOMPARE(testoDettaglio(v), QStringLiteral("Record %1, campo n. %2 (posizione %3, codice rifiuto): trovato \"%4\": ")
                                            .arg(QString::fromLatin1(tipo))
                                            .arg(c.numero)
                                            .arg(c.posizione)
                                            .arg(QString::fromLatin1(codice)) +
                                        parole);
        // Nothing imported.
        Connection cn;
        QVERIFY(cn.open(db, false));
        QCOMPARE(importaFile(cn, percorso, 2025, &v).stato, StatoRun::FileRifiutato);
    }

    // A zero row line of a RAEE code outside its sheet kind's list is a row of the sheet
    // wherever it stands (the RAEE reader keeps it): the export writes one for such a code
    // with modules and no row, the import keeps it, and the export writes it back as the same
    // line. A file without it (as every other file without the export's own line) is
    // accepted, read without the row, and exported back with the line.
    void fuoriElencoSenzaRigaZero()
    {
        using et::q;
        const QList<QByteArray> base = ir::esportata([](et::Db &d, qint64 sa) {
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(1)}, {"srUmi", 2}});
            d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200135"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
        });
        const int z = rigaZero(base, "RB", "200135");
        QVERIFY2(z > 0, qPrintable(elenco(base)));
        // With it: accepted, imported as a row of zero quantity, exported back the same.
        QString db, percorso;
        const EsitoVerifica con = verifica(base, &db, &percorso);
        QVERIFY2(con.superato, qPrintable(testoEsito(con) + u' ' + testoDettaglio(con)));
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            QCOMPARE(importaFile(cn, percorso, 2025, &con).stato, StatoRun::Terminata);
            QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM RecRaee WHERE rifCod = '200135' AND qta = 0")), 1);
        }
        QCOMPARE(it::righe(it::esporta(db, tmp.filePath(QStringLiteral("fuori%1.000").arg(n)))), base);
        // Without it: accepted, imported without the row, exported back with the line.
        QList<QByteArray> senza = base;
        senza.removeAt(z);
        const EsitoVerifica v = verifica(senza, &db, &percorso);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v) + elenco(senza)));
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            QCOMPARE(importaFile(cn, percorso, 2025, &v).stato, StatoRun::Terminata);
            QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM RecRaee")), 0);
        }
        QCOMPARE(it::righe(it::esporta(db, tmp.filePath(QStringLiteral("fuori%1.000").arg(n)))), base);
    }

    // A stored row of zero quantity goes into the file and comes back from it: export,
    // import, export gives the same bytes and the same rows. The one whose line is the
    // export's own for its code's modules (the same characters in the same place) is no
    // row to the file: it comes back as none, and the file is the same.
    void righeMemorizzate_data()
    {
        QTest::addColumn<ir::Riempi>("riempi");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("zeri");   // the zero rows after the import
        using et::q;
        QTest::newRow("IB PP tra i moduli") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 si = d.insert("SezImb", {{"saID", sa}});
            d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", q(2)}, {"umi", 2}});
            d.insert("RecImb", {{"siID", si}, {"rifCod", "150101"}, {"Posizione", 4}, {"allAcc", 0}, {"qta", 0}, {"umi", 1}});
            d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 2}}));
            const qint64 dr = d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150101"}, {"tipoMod", 2}, {"mbFlag", 0}}));
            d.insert("RecModImb", {{"mbID", dr}, {"Posizione", 2}, {"Codice", "D1"}, {"qta", q(1)}, {"umi", 2}});
        }) << QStringLiteral("RecImb") << 1;
        QTest::newRow("RB prima di un'altra riga") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}});
            d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200123"}, {"Posizione", 3}, {"qta", q(5)}, {"umi", 2}});
            d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200123"}, {"Posizione", 1}, {"qta", 0}, {"umi", 1}});
            d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200123"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
        }) << QStringLiteral("RecRaee") << 1;
        QTest::newRow("VD prima di un'altra riga") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}});
            d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", 0}, {"umi", 1}});
            d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 2}, {"qta", q(3)}, {"umi", 2}});
            d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 3}}));
        }) << QStringLiteral("RecVfu") << 1;
        QTest::newRow("RB sola, come quella dell'esportazione") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}});
            d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200123"}, {"Posizione", 1}, {"qta", 0}, {"umi", 1}});
            d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200123"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
        }) << QStringLiteral("RecRaee") << 0;
        QTest::newRow("IB RC sola, come quella dell'esportazione") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 si = d.insert("SezImb", {{"saID", sa}});
            d.insert("RecImb", {{"siID", si}, {"rifCod", "150102"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", 0}, {"umi", 1}});
            d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150102"}, {"tipoMod", 1}, {"mbFlag", 1}, {"discDep", 2}}));
        }) << QStringLiteral("RecImb") << 0;
        // The only row of its code, zero, where the export writes its own line: the file
        // carries the export's line (its position, not the row's), and no row comes back.
        QTest::newRow("IB P1 sola, davanti a un DR") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 si = d.insert("SezImb", {{"saID", sa}});
            d.insert("RecImb", {{"siID", si}, {"rifCod", "150103"}, {"Posizione", 3}, {"allAcc", 0}, {"qta", 0}, {"umi", 1}});
            const qint64 dr = d.insert("ModImb", ir::alfa({{"siID", si}, {"rifCod", "150103"}, {"tipoMod", 2}, {"mbFlag", 0}}));
            d.insert("RecModImb", {{"mbID", dr}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 2}});
        }) << QStringLiteral("RecImb") << 0;
        QTest::newRow("VD RT sola, davanti a un RT") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 vfu = d.insert("SezVfu", {{"saID", sa}, {"vfuTipo", 1}});
            d.insert("RecVfu", {{"vfuID", vfu}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", 0}, {"umi", 1}});
            d.insert("ModVfu", ir::alfa({{"vfuID", vfu}, {"rifCod", "160104"}, {"tipoMod", 1}, {"Privati", 0}}));
        }) << QStringLiteral("RecVfu") << 0;
        // A RAEE sheet keeps a zero row of a code outside its kind's list, in that place too.
        QTest::newRow("RB fuori dall'elenco, sola") << ir::Riempi([](et::Db &d, qint64 sa) {
            const qint64 sr = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}});
            d.insert("RecRaee", {{"srID", sr}, {"rifCod", "200135"}, {"Posizione", 3}, {"qta", 0}, {"umi", 1}});
            d.insert("ModRaee", ir::alfa({{"srID", sr}, {"rifCod", "200135"}, {"tipoMod", 1}, {"Privati", 2}, {"discDep", 1}}));
        }) << QStringLiteral("RecRaee") << 1;
    }
    void righeMemorizzate()
    {
        QFETCH(ir::Riempi, riempi);
        QFETCH(QString, tabella);
        QFETCH(int, zeri);
        const QList<QByteArray> file = ir::esportata(riempi);
        QString db, percorso;
        const EsitoVerifica v = verifica(file, &db, &percorso);
        QVERIFY2(v.superato, qPrintable(testoEsito(v) + u' ' + testoDettaglio(v) + elenco(file)));
        Connection cn;
        QVERIFY(cn.open(db, false));
        QCOMPARE(importaFile(cn, percorso, 2025, &v).stato, StatoRun::Terminata);
        QCOMPARE(ir::conta(cn, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE qta = 0").arg(tabella)), zeri);
        const QList<QByteArray> esportato = it::righe(it::esporta(db, tmp.filePath(QStringLiteral("memorizzate%1.000").arg(n))));
        if (esportato != file) qWarning("%s\n----%s", qPrintable(elenco(file)), qPrintable(elenco(esportato)));
        QCOMPARE(esportato, file);
    }
};

QTEST_MAIN(TestRigheZero)
#include "tst_righeZero.moc"
