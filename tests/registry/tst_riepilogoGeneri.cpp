// The summary sheet counts a module by its kind as a whole number only: a module of
// kind 1.4, 0.6, 1.0000001, 2.5 or 1.6 in any module table belongs to no row, in the
// counts of the registry, in the window "Scheda riepilogativa" and in the printout of
// `qubtool print --what riepilogo`.
#include <QtTest>
#include <QDialog>
#include <QProcess>
#include <QTreeWidget>
#include "sa1Test.h"
#include "riepilogo.h"
#include "SA2.h"
#include "mainForm.h"
#include "msgservice.h"
#include "processo.h"
#include "testPaths.h"
#include "fineProcesso.h"

using namespace sa1test;

namespace {

// One family of modules: the sheet it hangs from and its key column.
struct Famiglia {
    const char *tabella;
    const char *foglio;   // INSERT of the sheet, saID bound
    const char *chiave;
};
const Famiglia famiglie[] = {
    {"ModRif", "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", "RifID"},
    {"ModInt", "INSERT INTO SezInt (saID, rifCod) VALUES (?, '150101')", "IntID"},
    {"ModImb", "INSERT INTO SezImb (saID) VALUES (?)", "siID"},
    {"ModRaee", "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 1)", "srID"},
    {"ModVfu", "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", "vfuID"},
};

QStringList conteggi(int saID)
{
    QStringList l;
    for (const rigaRiepilogo &r : riepilogoDichiarazione(saID)) l << testoRiga(r) + QLatin1Char('\t') + testoConteggio(r);
    return l;
}

QStringList finestra()
{
    datiStampaRiepilogo d;
    SA2 w(d, mainForm::instance());
    QStringList l;
    for (int i = 0; i < w.lv->topLevelItemCount(); ++i)
        l << w.lv->topLevelItem(i)->text(0) + QLatin1Char('\t') + w.lv->topLevelItem(i)->text(1);
    return l;
}

// The text of the summary sheet `qubtool print --what riepilogo` writes, line by line
// as pdftotext lays it out.
QString stampa(const QString &db, int saID, const QString &pdf)
{
    const fixture::Uscita u = fixture::esegui(fixture::programPath(QStringLiteral("qubtool")),
                                              {QStringLiteral("print"), QStringLiteral("--db"), db, QStringLiteral("--id"),
                                               QString::number(saID), QStringLiteral("--what"), QStringLiteral("riepilogo"),
                                               QStringLiteral("--out"), pdf});
    if (u.rc != 0) {
        qWarning() << u.rc << u.err;
        return QString();
    }
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!fixture::attendiFine(p) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestRiepilogoGeneri : public ProvaDichiarazione {
    Q_OBJECT

private slots:
    void kindNotWholeCountsUnderNoRow_data()
    {
        QTest::addColumn<int>("famiglia");
        QTest::addColumn<double>("tipo");
        const double tipi[] = {1.4, 0.6, 1.0000001, 2.5, 1.6};
        for (int f = 0; f < int(std::size(famiglie)); ++f)
            for (double t : tipi)
                QTest::addRow("%s %s", famiglie[f].tabella, qPrintable(QString::number(t, 'g', 8))) << f << t;
    }
    void kindNotWholeCountsUnderNoRow()
    {
        QFETCH(int, famiglia);
        QFETCH(double, tipo);
        const Famiglia &f = famiglie[famiglia];
        ScriptedMessages msgs;
        // The sheet with one module of each whole kind 1 and 2, so that the rows a
        // rounded or truncated kind would reach hold a count of their own.
        const qint64 foglio = insert(path, QString::fromLatin1(f.foglio), {Value(saID)});
        for (int k : {1, 2})
            exec(path, QStringLiteral("INSERT INTO %1 (%2, tipoMod) VALUES (?, ?)").arg(f.tabella, f.chiave),
                 {Value(foglio), Value(k)});
        const QStringList prima = conteggi(saID);
        QCOMPARE(prima.size(), 48);
        QVERIFY(prima.filter(QStringLiteral("\t1")).size() >= 3);   // the sheet and its two modules
        const QString pdfPrima = stampa(path, saID, dir.filePath(QStringLiteral("prima.pdf")));
        QVERIFY(!pdfPrima.isEmpty());

        exec(path, QStringLiteral("INSERT INTO %1 (%2, tipoMod) VALUES (?, ?)").arg(f.tabella, f.chiave),
             {Value(foglio), Value(tipo)});
        QCOMPARE(scalar(path, QStringLiteral("SELECT typeof(tipoMod) FROM %1 WHERE tipoMod NOT IN (1, 2)").arg(f.tabella)).toString(),
                 QStringLiteral("real"));

        QCOMPARE(conteggi(saID), prima);
        QCOMPARE(finestra(), prima);
        QCOMPARE(stampa(path, saID, dir.filePath(QStringLiteral("dopo.pdf"))), pdfPrima);
        QCOMPARE(msgs.boxes().size(), 0);
    }
};

QTEST_MAIN(TestRiepilogoGeneri)
#include "tst_riepilogoGeneri.moc"
