// The zero row line: for a waste code that has modules but no row of its own on a
// packaging, RAEE or vehicle sheet the export writes a row line of quantity zero (IB, RB,
// VD) just before the code's modules, and the import drops it. A file written elsewhere
// may leave it out: without it the file is the same file, accepted by the check, imported
// into the same rows and exported back with the line. A row line of zero quantity after
// its code's modules is a row of the sheet, which the export writes before them: refused
// with code 13 at that line.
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
};

QTEST_MAIN(TestRigheZero)
#include "tst_righeZero.moc"
