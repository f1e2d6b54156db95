// "Elimina scheda" of each sheet with code grids (vehicles, RAEE, packaging), below the
// window: the sheet goes with its waste rows, its modules and their operation rows, even
// on a connection without the foreign keys (nothing is left to the cascade), while the
// sheet of another declaration keeps all of its rows; a refused delete leaves every row
// where it was. A save onto a sheet that is no longer in the archive (gone behind the
// program's back) is refused, with its message, and writes nothing.
#include <QtTest>
#include <QTemporaryDir>
#include "sheetTest.h"
#include "sqldb.h"
#include "imbCore.h"
#include "raeeCore.h"
#include "vfuCore.h"

using namespace sheettest;

namespace {

// The tables of a family, named here rather than taken from the family's own table.
struct Tabelle {
    QString schede, chiave, righe, moduli, chiaveModuli, operazioni;
};

Tabelle tabelleDi(const QString &famiglia)
{
    if (famiglia == QLatin1String("VFU"))
        return {"SezVfu", "vfuID", "RecVfu", "ModVfu", "mvID", "RecModVfu"};
    if (famiglia == QLatin1String("RAEE"))
        return {"SezRaee", "srID", "RecRaee", "ModRaee", "msrID", "RecModRaee"};
    return {"SezImb", "siID", "RecImb", "ModImb", "mbID", "RecModImb"};
}

// The delete the family's sheet calls.
bool elimina(const QString &famiglia, Connection &cn, qint64 id, DbError *e)
{
    if (famiglia == QLatin1String("VFU")) return vfu::elimina(cn, id, e);
    if (famiglia == QLatin1String("RAEE")) return raee::elimina(cn, id, e);
    return imb::elimina(cn, id, e);
}

// A sheet of declaration sa with one waste row and two modules, the first with two
// operation rows, the second with one; its key.
qint64 aggiungiScheda(const QString &db, const Tabelle &t, int sa)
{
    exec(db, QStringLiteral("INSERT INTO %1 (saID) VALUES (?)").arg(t.schede), {Value(sa)});
    const qint64 id = scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(t.chiave, t.schede)).toLong();
    exec(db, QStringLiteral("INSERT INTO %1 (%2, rifCod, Posizione, qta) VALUES (?, '150101', 1, 1)").arg(t.righe, t.chiave),
         {Value(id)});
    for (int operazioni : {2, 1}) {
        exec(db, QStringLiteral("INSERT INTO %1 (%2, rifCod, tipoMod) VALUES (?, '150101', 2)").arg(t.moduli, t.chiave),
             {Value(id)});
        const Value modulo = scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(t.chiaveModuli, t.moduli));
        for (int i = 1; i <= operazioni; ++i)
            exec(db, QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice) VALUES (?, ?, 'R13')").arg(t.operazioni, t.chiaveModuli),
                 {modulo, Value(i)});
    }
    return id;
}

// The rows of sheet id in each of the family's tables: sheet, waste rows, modules,
// operation rows.
QList<qint64> righeDi(const QString &db, const Tabelle &t, qint64 id)
{
    const auto conta = [&](const QString &sql) { return scalar(db, sql, {Value(id)}).toLong(); };
    return {conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(t.schede, t.chiave)),
            conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(t.righe, t.chiave)),
            conta(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(t.moduli, t.chiave)),
            conta(QStringLiteral("SELECT count(*) FROM %1 o JOIN %2 m ON m.%3 = o.%3 WHERE m.%4 = ?")
                      .arg(t.operazioni, t.moduli, t.chiaveModuli, t.chiave))};
}

// Every row of the family's tables, whichever sheet it belongs to (an orphan included).
QList<qint64> righeTotali(const QString &db, const Tabelle &t)
{
    QList<qint64> n;
    for (const QString &tabella : {t.schede, t.righe, t.moduli, t.operazioni})
        n << scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(tabella)).toLong();
    return n;
}

const QList<qint64> schedaPiena{1, 1, 2, 3};

// The save of the family's sheet onto sheet `id` of declaration sa, with one quantity of
// the sheet's own (`conColonna`) or none, and no waste rows.
bool salva(const QString &famiglia, Connection &cn, int sa, qint64 &id, bool conColonna, DbError *e)
{
    if (famiglia == QLatin1String("VFU")) {
        QList<vfu::Colonna> colonne;
        if (conColonna) colonne << vfu::Colonna{QStringLiteral("qtaTerzi"), Value(Currency::fromDouble(7))};
        return vfu::salva(cn, *vfu::tipo(1), sa, id, colonne, {}, e);
    }
    if (famiglia == QLatin1String("RAEE")) {
        raee::Salvataggio s;
        s.saID = sa;
        s.srRAEE = 21;
        raee::Griglie gr;
        return raee::salva(cn, *raee::tipo(1), id, s, gr, nullptr, e);
    }
    QList<imb::Colonna> colonne;
    if (conColonna) colonne << imb::Colonna{QStringLiteral("qtaTerzi"), Value(Currency::fromDouble(7))};
    return imb::salva(cn, sa, id, colonne, {}, {}, e);
}

} // namespace

class tst_eliminascheda : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0, sa2_ = 0;

    static void famiglie()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : {"VFU", "RAEE", "IMB"}) QTest::newRow(f) << QString::fromLatin1(f);
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // A fresh database for each case, with two declarations.
    void init()
    {
        static int n = 0;
        const QString cartella = dir_.filePath(QString::number(++n));
        QVERIFY(QDir().mkpath(cartella));
        db_ = makeBaseDb(cartella);
        sa1_ = addDeclaration(db_);
        sa2_ = addDeclaration(db_);
    }

    void eliminata_data() { famiglie(); }
    void eliminata()
    {
        QFETCH(QString, famiglia);
        const Tabelle t = tabelleDi(famiglia);
        const qint64 id = aggiungiScheda(db_, t, sa1_);
        const qint64 altra = aggiungiScheda(db_, t, sa2_);
        QCOMPARE(righeDi(db_, t, id), schedaPiena);

        Connection cn;
        QVERIFY(cn.open(db_, false));
        // A file opened without the relations: the cascade does nothing.
        QVERIFY(cn.exec(QStringLiteral("PRAGMA foreign_keys=OFF")));
        DbError e;
        QVERIFY(elimina(famiglia, cn, id, &e));
        QVERIFY(!e.isError());
        QCOMPARE(righeDi(db_, t, id), QList<qint64>({0, 0, 0, 0}));
        QCOMPARE(righeDi(db_, t, altra), schedaPiena);
        QCOMPARE(righeTotali(db_, t), schedaPiena);
    }

    void rifiutata_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("solaLettura");
        for (const char *f : {"VFU", "RAEE", "IMB"}) {
            QTest::addRow("%s sola lettura", f) << QString::fromLatin1(f) << true;
            // The sheet row, deleted last, is refused: its rows and modules, already
            // deleted by then, come back with the transaction rolled back.
            QTest::addRow("%s scheda trattenuta", f) << QString::fromLatin1(f) << false;
        }
    }
    void rifiutata()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, solaLettura);
        const Tabelle t = tabelleDi(famiglia);
        const qint64 id = aggiungiScheda(db_, t, sa1_);
        aggiungiScheda(db_, t, sa2_);
        const QList<qint64> prima = righeTotali(db_, t);

        Connection cn;
        QVERIFY(cn.open(db_, solaLettura));
        QVERIFY(cn.exec(QStringLiteral("PRAGMA foreign_keys=OFF")));
        if (!solaLettura)
            QVERIFY(cn.exec(QStringLiteral("CREATE TEMP TRIGGER trattieni BEFORE DELETE ON %1 "
                                           "BEGIN SELECT RAISE(ABORT, 'scheda trattenuta'); END")
                                .arg(t.schede)));
        DbError e;
        QVERIFY(!elimina(famiglia, cn, id, &e));
        QVERIFY(e.isError());
        if (!solaLettura) QVERIFY2(e.message.contains(QLatin1String("scheda trattenuta")), qPrintable(e.message));
        QCOMPARE(righeDi(db_, t, id), schedaPiena);
        QCOMPARE(righeTotali(db_, t), prima);
        if (solaLettura) return;

        // Nothing was left open: once allowed, the same delete goes through.
        QVERIFY(cn.exec(QStringLiteral("DROP TRIGGER trattieni")));
        QVERIFY(elimina(famiglia, cn, id, &e));
        QCOMPARE(righeDi(db_, t, id), QList<qint64>({0, 0, 0, 0}));
    }

    void salvataSparita_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<bool>("conColonna");
        QTest::newRow("AUT, una quantità") << "VFU" << "AUT" << true;
        QTest::newRow("AUT, nessuna colonna") << "VFU" << "AUT" << false;
        QTest::newRow("TRA") << "RAEE" << "TRA" << true;
        QTest::newRow("IMB, una quantità") << "IMB" << "IMB" << true;
        QTest::newRow("IMB, nessuna colonna") << "IMB" << "IMB" << false;
    }
    void salvataSparita()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, sigla);
        QFETCH(bool, conColonna);
        const Tabelle t = tabelleDi(famiglia);
        Connection cn;
        QVERIFY(cn.open(db_, false));
        qint64 id = 0;
        DbError e;
        QVERIFY2(salva(famiglia, cn, sa1_, id, conColonna, &e), qPrintable(e.message));
        QVERIFY(id > 0);
        // Another program deletes it; the window still shows it and saves again.
        exec(db_, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.schede, t.chiave), {Value(id)});
        const qint64 mostrata = id;
        QVERIFY(!salva(famiglia, cn, sa1_, id, conColonna, &e));
        QCOMPARE(e.message, QStringLiteral("La scheda %1 non esiste più nell'archivio.").arg(sigla));
        QCOMPARE(id, mostrata);
        QCOMPARE(righeTotali(db_, t), QList<qint64>({0, 0, 0, 0}));
    }
};

QTEST_MAIN(tst_eliminascheda)
#include "tst_eliminascheda.moc"
