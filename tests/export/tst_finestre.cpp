// The wizard's checks, count labels and save dialog, headless.
#include <QtTest>
#include "slxText.h"
#include <QRadioButton>
#include <QPushButton>
#include "expForm.h"
#include "modalClass.h"
#include "msgservice.h"

class TestFinestre : public QObject {
    Q_OBJECT
    // Without a settings object the wizard offers the current folder's "Esportazioni":
    // the tests run in a folder of their own, which they leave behind them.
    QTemporaryDir cartella_;
    QString primaCartella_;
private slots:
    void initTestCase()
    {
        QVERIFY(cartella_.isValid());
        primaCartella_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cartella_.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(primaCartella_); }
    void etichette_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("ko");
        QTest::newRow("0") << 0 << "Nessuna dichiarazione esportabile" << "Nessuna dichiarazione non esportabile";
        QTest::newRow("1") << 1 << "Una dichiarazione esportabile" << "Una dichiarazione non esportabile perché errata";
        QTest::newRow("2") << 2 << "2 dichiarazioni esportabili" << "2 dichiarazioni non esportabili perché errate";
    }
    void etichette()
    {
        QFETCH(int, n);
        QFETCH(QString, ok);
        QFETCH(QString, ko);
        QCOMPARE(expForm::testoEsportabili(n), ok);
        QCOMPARE(expForm::testoNonEsportabili(n), ko);
    }

    void procediSenzaAmbito()
    {
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        f.verificaDichiarazioni();
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, selezionare una dichiarazione tramite il bottone 'Lista'"));
        f.optExp[1]->setChecked(true);
        QVERIFY(f.slt[1]->isEnabled());
        QVERIFY(!f.slb[2]->isEnabled());
        f.verificaDichiarazioni();
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, inserire sigla della provincia"));
        QVERIFY(!f.validaSigla());
        QCOMPARE(msgs.lastText(), QStringLiteral("Attenzione, sigla provincia richiesta"));
    }

    // The province abbreviation as a keyboard types it: two characters at most, a
    // lower-case letter in upper case, digits and accented letters refused.
    void siglaDaTastiera_data()
    {
        QTest::addColumn<QList<int>>("tasti");
        QTest::addColumn<QString>("testi");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("lower case") << QList<int>{Qt::Key_R, Qt::Key_M} << "rm" << "RM";
        QTest::newRow("digits refused") << QList<int>{Qt::Key_1, Qt::Key_M, Qt::Key_2, Qt::Key_I} << "1m2i" << "MI";
        QTest::newRow("accent refused") << QList<int>{Qt::Key_Agrave, Qt::Key_B, Qt::Key_A} << QStringLiteral("àba") << "BA";
        QTest::newRow("three letters") << QList<int>{Qt::Key_R, Qt::Key_O, Qt::Key_M} << "rom" << "RO";
    }
    void siglaDaTastiera()
    {
        QFETCH(QList<int>, tasti);
        QFETCH(QString, testi);
        QFETCH(QString, atteso);
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.slt[1]->isEnabled());
        QTest::mouseClick(f.optExp[1], Qt::LeftButton);
        QVERIFY(f.optExp[1]->isChecked());
        QVERIFY(f.slt[1]->isEnabled());
        QTest::mouseClick(f.slt[1]->Testo(), Qt::LeftButton);
        QVERIFY(f.slt[1]->hasFocus());
        for (int i = 0; i < tasti.size(); ++i) QTest::sendKeyEvent(QTest::Click, f.slt[1]->Testo(), Qt::Key(tasti[i]), QString(testi[i]), Qt::NoModifier);
        QCOMPARE(f.slt[1]->Text(), atteso);
        // Typing never moves on by itself.
        QVERIFY(f.slt[1]->hasFocus());
    }

    // The save dialog's default extension: a name without one gets ".000", the scripted
    // dialog as the real one.
    void estensionePredefinita_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("no extension") << "/tmp/invio" << "/tmp/invio.000";
        QTest::newRow("own extension") << "/tmp/invio.txt" << "/tmp/invio.txt";
        QTest::newRow("000") << "/tmp/Qub2025.000" << "/tmp/Qub2025.000";
        QTest::newRow("dot in folder only") << "/tmp/a.b/invio" << "/tmp/a.b/invio.000";
    }
    void estensionePredefinita()
    {
        QFETCH(QString, scelto);
        QFETCH(QString, atteso);
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        msgs.fileName(scelto);
        QVERIFY(f.scegliFileEsportazione());
        QCOMPARE(f.nomeFile, atteso);
        QCOMPARE(msgs.log().last().defaultSuffix, QStringLiteral("000"));
    }

    void verificaAnnullata()
    {
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        f.dichiarazioneScelta = 3;
        f.verificaDichiarazioni();   // no verification window registered: Status stays false
        QCOMPARE(msgs.lastText(), QStringLiteral("Operazione annullata dall'utente."));
        QVERIFY(f.passo[1]->isHidden());
    }

    void dialogoSalva()
    {
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        msgs.fileName(QString());
        QVERIFY(!f.scegliFileEsportazione());
        const MsgRecord r = msgs.log().last();
        QCOMPARE(r.kind, MsgRecord::SaveFile);
        QCOMPARE(r.title, QStringLiteral("Salva file esportazione dichiarazioni Qub"));
        QVERIFY(r.dir.endsWith(QStringLiteral("Esportazioni/Qub2025.000")));
        QCOMPARE(r.filter, QStringLiteral("Esportazione QUB (Qub2025.000)|Qub2025.000|Tutti i files .000 (*.000)|*.000|"
                                          "Tutti i files (*.*)|*.*"));
        QCOMPARE(r.filterIndex, 2);   // "Tutti i files .000 (*.000)" shown first
        msgs.fileName(QStringLiteral("/tmp/x.000"));
        QVERIFY(f.scegliFileEsportazione());
        QCOMPARE(f.nomeFile, QStringLiteral("/tmp/x.000"));
        f.grab().save(QStringLiteral("/tmp/export-wizard1.png"));
    }
};

QTEST_MAIN(TestFinestre)
#include "tst_finestre.moc"
