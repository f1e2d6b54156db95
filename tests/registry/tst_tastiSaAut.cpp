// SA-AUT typed by a user who presses Tab after every field, keys queued with the times they
// were pressed: the EMAS registration number moves on by itself at its ninth character,
// and the user's own Tab right after it is that move: the date typed next is the ISO 14000
// date; saved, both are read back from the database. From the reference, Tab through
// every stop to the tab strip and on: the capacities of the first panel are reached in
// the order they are read (incineration, then co-incineration), and what is typed there
// is stored.
#include <QtTest>
#include <QApplication>
#include <QCheckBox>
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

    // From the reference, Tab through the dates, the two lists, the renewal box, the
    // thirteen R and fifteen D boxes, the three boxes of the plant's activities (the last
    // one the 184-ter box), onto the strip "Quantità autorizzata complessiva", then into its
    // panel: the authorised capacity, the hazardous and the non-hazardous waste typed, each
    // followed by Tab, land in their fields (not in the co-incineration box at the right,
    // which the panel shows beside them); "Salva" stores them.
    void capacitaDopoLaStriscia()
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
        QCOMPARE(w->ts->currentIndex(), 0);
        QTest::mouseClick(w->slt[0]->Testo(), Qt::LeftButton, {}, QPoint(4, w->slt[0]->Testo()->height() / 2));
        QVERIFY(w->slt[0]->Testo()->hasFocus());
        const int stopFinoAlla184ter = 2 + 2 + 1 + 13 + 15 + 3;
        battitura::accoda({{QString(stopFinoAlla184ter, QLatin1Char('\t')), 0, 40}});
        QVERIFY2(w->chk[5]->hasFocus(), qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));
        // The strip, then the panel.
        battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QVERIFY(w->ts->hasFocus());
        battitura::accoda({{QStringLiteral("\t5000\t3000\t2000\t"), 0, 40}});
        QVERIFY(!w->chk[1]->isChecked());
        QCOMPARE(w->slt[3]->value().toLong(), qint64(5000));
        QCOMPARE(w->slt[4]->value().toLong(), qint64(3000));
        QCOMPARE(w->slt[5]->value().toLong(), qint64(2000));
        // Then the incineration box below them.
        QVERIFY(w->chk[0]->hasFocus());
        QVERIFY(w->slb[0]->isEnabled());
        QTest::mouseClick(w->slb[0], Qt::LeftButton);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        for (const auto &[colonna, valore] : {qMakePair("incQta", 5000), qMakePair("incRifP", 3000), qMakePair("incRifNP", 2000)})
            QCOMPARE(scalar(cur, QStringLiteral("SELECT %1 FROM SaAut WHERE suID = ?").arg(QLatin1String(colonna)), {Value(id)}).toLong(),
                     qint64(valore));
        QCOMPARE(scalar(cur, QStringLiteral("SELECT Coincenerimento FROM SaAut WHERE suID = ?"), {Value(id)}).toLong(), qint64(0));
    }
};

QTEST_MAIN(TestTastiSaAut)
#include "tst_tastiSaAut.moc"
