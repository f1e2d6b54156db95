// SA-AUT typed by a user who presses Tab after every field, keys queued with the times they
// were pressed: the EMAS registration number moves on by itself at its ninth character,
// and the user's own Tab right after it is that move: the date typed next is the ISO 14000
// date; saved, both are read back from the database.
#include <QtTest>
#include <QTabBar>
#include "autTest.h"
#include "SA_AUT18.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace auttest;

class TestTastiSaAut : public QObject {
    Q_OBJECT

private slots:
    void init() { setUpCase(); }
    void cleanup() { tearDown(); }

    void numeroEmasPoiTab()
    {
        QTemporaryDir dir;
        const QString cur = makeDb(dir.path());
        const int sa = addDeclaration(cur);
        const qint64 id = addAut(cur, sa, autCompleta(QStringLiteral("AUT 1")));
        writeIni(dir.path(), cur, sa);
        QVERIFY(start(dir.path()));
        ScriptedMessages msgs;
        SA_AUT18 *w = apriAut();
        QVERIFY(w);
        QVERIFY(attiva());
        w->ts->setCurrentIndex(2);
        QTRY_VERIFY(w->slt[13]->isVisible());
        slxText *numero = w->slt[13];
        QTest::mouseClick(numero->Testo(), Qt::LeftButton, {}, QPoint(4, numero->Testo()->height() / 2));
        QVERIFY(numero->Testo()->hasFocus());
        battitura::accoda({{QStringLiteral("IT-001234"), 0, 40}, {QStringLiteral("\t15012025"), 40, 40}});
        QCOMPARE(w->slt[14]->Text(), QStringLiteral("15/01/2025"));
        premi(w->slb[0]);
        QVERIFY(msgs.boxes().isEmpty());
        QCOMPARE(scalar(cur, QStringLiteral("SELECT emasNumb FROM SaAut WHERE suID = ?"), {Value(id)}).toString(),
                 QStringLiteral("IT-001234"));
        QCOMPARE(scalar(cur, QStringLiteral("SELECT iso14000 FROM SaAut WHERE suID = ?"), {Value(id)}).toDate(),
                 QDate(2025, 1, 15));
    }
};

QTEST_MAIN(TestTastiSaAut)
#include "tst_tastiSaAut.moc"
