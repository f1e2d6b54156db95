// A waste code removed from the grids of a RAEE or packaging sheet, then the sheet saved:
// the code's modules go with their operation rows, even on a connection without the
// foreign keys (nothing is left to the cascade), while the sheet's other codes and the
// same code on another declaration's sheet keep all of their rows; a refused delete
// leaves every row where it was, in the save and in the family's delete of one code on
// its own.
#include <QtTest>
#include <QTemporaryDir>
#include "sheetTest.h"
#include "sqldb.h"
#include "codiciModulo.h"
#include "imbCore.h"
#include "modImb.h"
#include "modRaee.h"
#include "raeeCore.h"

using namespace sheettest;

namespace {

// The tables of a family, named here rather than taken from the family's own table.
struct Tabelle {
    QString schede, chiave, righe, moduli, chiaveModuli, operazioni;
};

Tabelle tabelleDi(const QString &famiglia)
{
    if (famiglia == QLatin1String("RAEE")) return {"SezRaee", "srID", "RecRaee", "ModRaee", "msrID", "RecModRaee"};
    return {"SezImb", "siID", "RecImb", "ModImb", "mbID", "RecModImb"};
}

const codicimod::Famiglia &famigliaDi(const QString &famiglia)
{
    return famiglia == QLatin1String("RAEE") ? moduliRaee::famiglia() : moduliImballaggi::famiglia();
}

const QString tolto = QStringLiteral("160211");
const QString tenuto = QStringLiteral("160213");

// A sheet of declaration sa with a waste row for each of the two codes and, for each, a
// DR module with two operation rows and an MG module with one; its key.
qint64 aggiungiScheda(const QString &db, const QString &famiglia, int sa)
{
    const Tabelle t = tabelleDi(famiglia);
    if (famiglia == QLatin1String("RAEE"))
        exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 21)", {Value(sa)});
    else
        exec(db, "INSERT INTO SezImb (saID) VALUES (?)", {Value(sa)});
    const qint64 id = scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(t.chiave, t.schede)).toLong();
    for (const QString &codice : {tolto, tenuto}) {
        exec(db, QStringLiteral("INSERT INTO %1 (%2, rifCod, Posizione, qta) VALUES (?, ?, 1, 10000)").arg(t.righe, t.chiave),
             {Value(id), Value(codice)});
        for (int tipo : {2, 4}) {
            exec(db, QStringLiteral("INSERT INTO %1 (%2, rifCod, tipoMod) VALUES (?, ?, ?)").arg(t.moduli, t.chiave),
                 {Value(id), Value(codice), Value(tipo)});
            const Value modulo = scalar(db, QStringLiteral("SELECT max(%1) FROM %2").arg(t.chiaveModuli, t.moduli));
            for (int i = 1; i <= (tipo == 2 ? 2 : 1); ++i)
                exec(db, QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice) VALUES (?, ?, 'R13')").arg(t.operazioni, t.chiaveModuli),
                     {modulo, Value(i)});
        }
    }
    return id;
}

// The modules and operation rows of a code of sheet id.
QList<qint64> moduliDi(const QString &db, const Tabelle &t, qint64 id, const QString &codice)
{
    const Params p{Value(id), Value(codice)};
    return {scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND rifCod = ?").arg(t.moduli, t.chiave), p).toLong(),
            scalar(db, QStringLiteral("SELECT count(*) FROM %1 o JOIN %2 m ON m.%3 = o.%3 WHERE m.%4 = ? AND m.rifCod = ?")
                           .arg(t.operazioni, t.moduli, t.chiaveModuli, t.chiave),
                   p)
                .toLong()};
}
const QList<qint64> moduliPieni{2, 3};

// Every module and operation row of the family's tables, and the operation rows whose
// module is gone.
QList<qint64> totali(const QString &db, const Tabelle &t)
{
    return {scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(t.moduli)).toLong(),
            scalar(db, QStringLiteral("SELECT count(*) FROM %1").arg(t.operazioni)).toLong(),
            scalar(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 NOT IN (SELECT %2 FROM %3)")
                           .arg(t.operazioni, t.chiaveModuli, t.moduli))
                .toLong()};
}

// The family's save of sheet id with the first code taken off its grids and the second
// one still there.
bool salvaSenzaCodice(const QString &famiglia, Connection &cn, int sa, qint64 id, DbError *e)
{
    if (famiglia == QLatin1String("RAEE")) {
        // The first section of the TRA grid: a code the user added, and the placeholder.
        raee::Griglie gr;
        raee::Riga aggiunta;
        aggiunta.rowID = 190;
        aggiunta.codice = tenuto;
        aggiunta.qta = ::Currency::fromInt(1);
        raee::Riga segnaposto;
        segnaposto.rowID = 199;
        segnaposto.codice = QStringLiteral("[nuovo]");
        gr.g[0] = {aggiunta, segnaposto};
        raee::Salvataggio s;
        s.saID = sa;
        s.srRAEE = 21;
        QStringList eliminati;
        const bool ok = raee::salva(cn, *raee::tipo(1), id, s, gr, &eliminati, e);
        return ok && eliminati == QStringList{tolto};
    }
    imb::Griglie gr;
    imb::Riga riga;
    riga.tipo = imb::TipoRiga::Aggiunta;
    riga.gruppo = 1;
    riga.codice = tenuto;
    riga.qta = ::Currency::fromInt(1);
    gr.righe[0] = {riga};
    return imb::salva(cn, sa, id, {}, gr, {tolto}, e);
}

} // namespace

class tst_codicerimosso : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0, sa2_ = 0;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void init()
    {
        static int n = 0;
        const QString cartella = dir_.filePath(QString::number(++n));
        QVERIFY(QDir().mkpath(cartella));
        db_ = makeBaseDb(cartella);
        sa1_ = addDeclaration(db_);
        sa2_ = addDeclaration(db_);
    }

    void salvata_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::newRow("RAEE") << "RAEE";
        QTest::newRow("IMB") << "IMB";
    }
    void salvata()
    {
        QFETCH(QString, famiglia);
        const Tabelle t = tabelleDi(famiglia);
        const qint64 id = aggiungiScheda(db_, famiglia, sa1_);
        const qint64 altra = aggiungiScheda(db_, famiglia, sa2_);

        Connection cn;
        QVERIFY(cn.open(db_, false));
        // A file opened without the relations: the cascade does nothing.
        QVERIFY(cn.exec(QStringLiteral("PRAGMA foreign_keys=OFF")));
        DbError e;
        QVERIFY2(salvaSenzaCodice(famiglia, cn, sa1_, id, &e), qPrintable(e.message));
        QCOMPARE(moduliDi(db_, t, id, tolto), QList<qint64>({0, 0}));
        QCOMPARE(moduliDi(db_, t, id, tenuto), moduliPieni);
        QCOMPARE(moduliDi(db_, t, altra, tolto), moduliPieni);
        QCOMPARE(moduliDi(db_, t, altra, tenuto), moduliPieni);
        QCOMPARE(totali(db_, t), QList<qint64>({6, 9, 0}));
    }

    // A step refused: the operation rows (the first step) or the modules (the second,
    // after the operation rows went). In the save and on its own.
    void rifiutata_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("nelSalvataggio");
        QTest::addColumn<bool>("moduli");   // the trigger holds the modules; else the operation rows
        for (const char *f : {"RAEE", "IMB"})
            for (bool salvataggio : {true, false})
                for (bool moduli : {true, false})
                    QTest::addRow("%s, %s, %s", f, salvataggio ? "save" : "alone", moduli ? "modules" : "operation rows")
                        << QString::fromLatin1(f) << salvataggio << moduli;
    }
    void rifiutata()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, nelSalvataggio);
        QFETCH(bool, moduli);
        const Tabelle t = tabelleDi(famiglia);
        const qint64 id = aggiungiScheda(db_, famiglia, sa1_);
        aggiungiScheda(db_, famiglia, sa2_);
        const QList<qint64> prima = totali(db_, t);

        Connection cn;
        QVERIFY(cn.open(db_, false));
        QVERIFY(cn.exec(QStringLiteral("PRAGMA foreign_keys=OFF")));
        QVERIFY(cn.exec(QStringLiteral("CREATE TEMP TRIGGER trattieni BEFORE DELETE ON %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'riga trattenuta'); END")
                            .arg(moduli ? t.moduli : t.operazioni)));
        DbError e;
        if (nelSalvataggio) QVERIFY(!salvaSenzaCodice(famiglia, cn, sa1_, id, &e));
        else QVERIFY(!codicimod::eliminaModuliCodice(cn, famigliaDi(famiglia), id, tolto, &e));
        QVERIFY2(e.message.contains(QLatin1String("riga trattenuta")), qPrintable(e.message));
        QCOMPARE(moduliDi(db_, t, id, tolto), moduliPieni);
        QCOMPARE(moduliDi(db_, t, id, tenuto), moduliPieni);
        QCOMPARE(totali(db_, t), prima);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(t.righe, t.chiave), {Value(id)}).toLong(), 2);

        // Nothing was left open: once allowed, the same delete goes through.
        QVERIFY(cn.exec(QStringLiteral("DROP TRIGGER trattieni")));
        QVERIFY2(codicimod::eliminaModuliCodice(cn, famigliaDi(famiglia), id, tolto, &e), qPrintable(e.message));
        QCOMPARE(moduliDi(db_, t, id, tolto), QList<qint64>({0, 0}));
        QCOMPARE(moduliDi(db_, t, id, tenuto), moduliPieni);
        QCOMPARE(totali(db_, t).last(), 0);
    }
};

QTEST_MAIN(tst_codicerimosso)
#include "tst_codicerimosso.moc"
