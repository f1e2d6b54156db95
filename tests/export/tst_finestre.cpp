// The wizard's checks, count labels and save dialog, headless.
#include <QtTest>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include "expForm.h"
#include "modalClass.h"
#include "msgservice.h"

class TestFinestre : public QObject {
    Q_OBJECT
private slots:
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
