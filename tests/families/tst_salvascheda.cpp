// "Salva scheda" clicked with the mouse in each sheet with code grids (vehicles, RAEE,
// packaging), on a new sheet and on a stored one: the sheet is saved, "Salva scheda"
// goes off and the focus goes back where the user was typing, never to a button ("Chiudi",
// which the next Enter would press).
#include <QtTest>
#include <QTabBar>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "schedaBase.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"

using namespace modimbtest;

class tst_salvascheda : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        const int sa = addDeclaration(db_);
        QVERIFY(famiglietest::start(dir_.path(), db_, sa));
    }
    void cleanupTestCase() { sheettest::tearDown(); }

    void fuocoDoveSiScriveva_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("tabella");
        QTest::newRow("AUT") << "smAUT" << "SezVfu";
        QTest::newRow("TRA") << "smTRA" << "SezRaee";
        QTest::newRow("CR") << "smCR" << "SezRaee";
        QTest::newRow("IMB") << "sms10" << "SezImb";
    }
    void fuocoDoveSiScriveva()
    {
        QFETCH(QString, voce);
        QFETCH(QString, tabella);
        schedaBase *s = nullptr;
        for (QWidget *w : sheettest::apriVoce(voce))
            if (auto *b = qobject_cast<schedaBase *>(w)) s = b;
        QVERIFY(s);
        s->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s->window()));

        // The first quantity field, on its tab (chosen with the mouse), typed as the user does.
        slxText *campo = s->slt.front();
        for (int i = 0; i < s->ts->count() && !campo->isVisible(); ++i)
            QTest::mouseClick(s->ts, Qt::LeftButton, {}, s->ts->tabRect(i).center());
        QVERIFY(campo->isVisible());
        // The first save adds the sheet, the second one (with "Elimina scheda" on) rewrites it.
        for (const char *quantita : {"7", "8"}) {
            sheettest::digita(campo, QString::fromLatin1(quantita));
            QVERIFY(s->slb[0]->isEnabled());
            // Where the typing left the focus (the quantity's unit box, after its Tab).
            QWidget *scrivendo = QApplication::focusWidget();
            QVERIFY(s->isAncestorOf(scrivendo));
            ScriptedMessages m;
            QTest::mouseClick(s->slb[0], Qt::LeftButton);
            QCOMPARE(m.boxes().size(), 0);
            QVERIFY(!s->slb[0]->isEnabled());
            QVERIFY(s->slb[1]->isEnabled());
            QCOMPARE(QApplication::focusWidget(), scrivendo);
        }
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toLong(), 1);
        QVERIFY(s->form()->closeFromCode());
        exec(db_, QStringLiteral("DELETE FROM %1").arg(tabella));
    }
};

QTEST_MAIN(tst_salvascheda)
#include "tst_salvascheda.moc"
