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
#include <QTemporaryDir>
#include <memory>
#include "autTest.h"
#include "SA_AUT18.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace auttest;

class TestTastiSaAut : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    QString cur_;
    qint64 id_ = 0;

    // A declaration with one complete sheet, the program started on it, the sheet opened
    // and active as the user has it; nullptr when it does not open.
    SA_AUT18 *apri()
    {
        cur_ = makeDb(dir_->path());
        const int sa = addDeclaration(cur_);
        id_ = addAut(cur_, sa, autCompleta(QStringLiteral("AUT 1")));
        writeIni(dir_->path(), cur_, sa);
        if (!start(dir_->path())) return nullptr;
        SA_AUT18 *w = apriAut();
        return w && attiva() ? w : nullptr;
    }
    // The column of the sheet as stored.
    Value colonna(const char *nome) const
    {
        return scalar(cur_, QStringLiteral("SELECT %1 FROM SaAut WHERE suID = ?").arg(QLatin1String(nome)), {Value(id_)});
    }
    // A click in the field's box, at its left: the focus there.
    static bool clic(slxText *t)
    {
        QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
        return t->Testo()->hasFocus();
    }

private slots:
    void init()
    {
        setUpCase();
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void cleanup() { tearDown(); }

    void numeroEmasPoiTab()
    {
        ScriptedMessages msgs;
        SA_AUT18 *w = apri();
        QVERIFY(w);
        w->ts->setCurrentIndex(2);
        QTRY_VERIFY(w->slt[13]->isVisible());
        QVERIFY(clic(w->slt[13]));
        battitura::accoda({{QStringLiteral("IT-001234"), 0, 40}, {QStringLiteral("\t15012025"), 40, 40}});
        QCOMPARE(w->slt[14]->Text(), QStringLiteral("15/01/2025"));
        premi(w->slb[0]);
        QVERIFY(msgs.boxes().isEmpty());
        QCOMPARE(colonna("emasNumb").toString(), QStringLiteral("IT-001234"));
        QCOMPARE(colonna("iso14000").toDate(), QDate(2025, 1, 15));
    }

    // From the reference, Tab through the dates, the two lists, the renewal box, the
    // thirteen R and fifteen D boxes, the three boxes of the plant's activities (the last
    // one the 184-ter box), onto the strip "Quantità autorizzata complessiva", then into its
    // panel: the authorised capacity, the hazardous and the non-hazardous waste typed, each
    // followed by Tab, land in their fields (not in the co-incineration box at the right,
    // which the panel shows beside them); "Salva" stores them.
    void capacitaDopoLaStriscia()
    {
        ScriptedMessages msgs;
        SA_AUT18 *w = apri();
        QVERIFY(w);
        QCOMPARE(w->ts->currentIndex(), 0);
        QVERIFY(clic(w->slt[0]));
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
        QCOMPARE(colonna("incQta").toLong(), qint64(5000));
        QCOMPARE(colonna("incRifP").toLong(), qint64(3000));
        QCOMPARE(colonna("incRifNP").toLong(), qint64(2000));
        QCOMPARE(colonna("Coincenerimento").toLong(), qint64(0));
    }
};

QTEST_MAIN(TestTastiSaAut)
#include "tst_tastiSaAut.moc"
