// A DR module typed by a user who presses Tab after every field, keys queued with the times
// they were pressed: the municipality typed whole (TORINO, with TORINO DI SANGRO in the
// tables too) is that place at once, and the street and the number typed on reach their
// fields and are stored.
#include <QtTest>
#include "modTest.h"
#include "modDR.h"
#include "counterpart.h"
#include "comboCom.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace modtest;

// Types a municipality, a street and a number as one run of queued keys and checks that they end
// up in three separate controls and in one stored module row. Each data row gives the text to type
// and the province and municipality numbers it must lead to. The test fills the two place tables,
// starts the program over that database, types the fields, saves with the button and reads the row
// back through SQL, so the form and the table are checked separately.
class TestComuneDigitato : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void comuneViaECivico_data()
    {
        QTest::addColumn<QString>("comune");
        QTest::addColumn<int>("prv");
        QTest::addColumn<int>("com");
        QTest::newRow("Torino") << "Torino" << 1 << 272;
        QTest::newRow("Torino di Sangro") << "Torino di Sangro" << 69 << 91;
    }
    void comuneViaECivico()
    {
        QFETCH(QString, comune);
        QFETCH(int, prv);
        QFETCH(int, com);
        const QString db = makeDb(dir_.path());
        // Both places are inserted whichever data row runs, so each name is typed with the other
        // one present as a candidate.
        exec(db, QStringLiteral("INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (1, 'TORINO', 'TO', 1), "
                                "(69, 'CHIETI', 'CH', 69)"));
        exec(db, QStringLiteral("INSERT INTO Comuni (prvIstat, comIstat, comDesc, comCap, comCCIAA) VALUES "
                                "(1, 272, 'TORINO', '10121', 1), (69, 91, 'TORINO DI SANGRO', '66020', 69)"));
        const int sa1 = addDeclaration(db);
        const int rif = addSheet(db, sa1, QStringLiteral("170504"));
        QVERIFY(start(dir_.path(), db, sa1, rif, QStringLiteral("170504")));
        ScriptedMessages sm;
        auto *w = apri<DR_SP>();
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        digita(w->cp->sltNome, QStringLiteral("BETA SRL"));
        vai(w->cp->cmbCom);
        // The string holds two tabs: the first leaves the municipality for the street, the second
        // leaves the street for the number.
        battitura::accoda({{comune + QStringLiteral("\tCorso Regina Margherita\t150"), 0, 40}});
        // The combo's value joins both numbers: 1 * 1000 + 272 gives 1272 for Torino, 69 * 1000 +
        // 91 gives 69091 for Torino di Sangro.
        QCOMPARE(w->cp->cmbCom->Value(), prv * 1000 + com);
        QCOMPARE(w->cp->sltVia->Text(), QStringLiteral("CORSO REGINA MARGHERITA"));
        QCOMPARE(w->cp->sltCivico->Text(), QStringLiteral("150"));
        digita(w->qta.campi[0].slt, QStringLiteral("1500"));
        premi(w->btnSalva);
        QVERIFY(sm.boxes().isEmpty());
        const QString riga = QStringLiteral("SELECT %1 FROM ModRif WHERE rifID = ? AND tipoMod = 2");
        // Counted first, so that the single values read below can come from no other row of this
        // sheet and kind.
        QCOMPARE(conta(db, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE rifID = ? AND tipoMod = 2"), {Value(rif)}), 1);
        QCOMPARE(scalar(db, riga.arg(QStringLiteral("prvIstat")), {Value(rif)}).toLong(), qint64(prv));
        QCOMPARE(scalar(db, riga.arg(QStringLiteral("comIstat")), {Value(rif)}).toLong(), qint64(com));
        QCOMPARE(scalar(db, riga.arg(QStringLiteral("via")), {Value(rif)}).toString(), QStringLiteral("CORSO REGINA MARGHERITA"));
        QCOMPARE(scalar(db, riga.arg(QStringLiteral("civico")), {Value(rif)}).toString(), QStringLiteral("150"));
    }
};

QTEST_MAIN(TestComuneDigitato)
#include "tst_comuneDigitato.moc"
