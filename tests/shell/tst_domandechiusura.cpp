// The questions about unsaved changes that come before the form switcher or the main
// window closes every window: the module docked below a sheet is asked first, then the
// sheet; all are asked before anything closes; a Cancel (or a save refused) closes
// nothing; the end of the session asks nothing. The home page stays centred in the
// work area, also when the work area takes its size after the registration opened.
#include <QtTest>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include "shellTest.h"
#include "mainForm.h"
#include "Logo.h"
#include "Registra.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "slxForm.h"
#include "msgservice.h"

using shelltest::domandaModulo;
using shelltest::domandaScheda;
using shelltest::Finestra;

class TestDomandeChiusura : public shelltest::ProvaSchedaConModulo {
    Q_OBJECT

private slots:
    void init()
    {
        Finestra::scaricamenti = 0;
        mainForm::cancellaRegistro();
        registraFinestreCore();
        mainForm::registraForm(1, [] { mainForm::instance()->mostraFiglio(new Finestra(1, domandaScheda)); });
        shelltest::writeIni(dir.path(), dbPath, QString(), 0);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        qub->Sa1ID = 1;
        mainForm::instance()->abilitaMenu();
    }

    // {another sheet from the menu, the main window's "&Chiudi"} x the answers of the
    // module and of the sheet.
    void moduloPoiScheda_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<bool>("schedaCambiata");
        QTest::addColumn<bool>("moduloCambiato");
        QTest::addColumn<bool>("moduloSalvabile");
        QTest::addColumn<QList<int>>("risposte");
        QTest::addColumn<QStringList>("domande");     // asked, in order
        QTest::addColumn<bool>("chiuse");             // the windows closed
        QTest::addColumn<int>("salvataggiModulo");
        QTest::addColumn<int>("salvataggiScheda");
        for (const char *voce : {"sms0", "sms99"}) {
            const QString v = QString::fromLatin1(voce) + QLatin1Char(' ');
            QTest::newRow(qPrintable(v + "Si, Si")) << voce << true << true << true << QList<int>{vbYes, vbYes}
                                                    << QStringList{domandaModulo, domandaScheda} << true << 1 << 1;
            QTest::newRow(qPrintable(v + "No, No")) << voce << true << true << true << QList<int>{vbNo, vbNo}
                                                    << QStringList{domandaModulo, domandaScheda} << true << 0 << 0;
            QTest::newRow(qPrintable(v + "No, Annulla")) << voce << true << true << true << QList<int>{vbNo, vbCancel}
                                                         << QStringList{domandaModulo, domandaScheda} << false << 0 << 0;
            QTest::newRow(qPrintable(v + "Si, Annulla")) << voce << true << true << true << QList<int>{vbYes, vbCancel}
                                                         << QStringList{domandaModulo, domandaScheda} << false << 1 << 0;
            QTest::newRow(qPrintable(v + "Annulla al modulo")) << voce << true << true << true << QList<int>{vbCancel}
                                                               << QStringList{domandaModulo} << false << 0 << 0;
            QTest::newRow(qPrintable(v + "modulo rifiutato")) << voce << true << true << false << QList<int>{vbYes}
                                                              << QStringList{domandaModulo} << false << 1 << 0;
            QTest::newRow(qPrintable(v + "solo la scheda")) << voce << true << false << true << QList<int>{vbCancel}
                                                            << QStringList{domandaScheda} << false << 0 << 0;
            QTest::newRow(qPrintable(v + "nulla di cambiato")) << voce << false << false << true << QList<int>{}
                                                               << QStringList{} << true << 0 << 0;
        }
    }
    void moduloPoiScheda()
    {
        QFETCH(QString, voce);
        QFETCH(bool, schedaCambiata);
        QFETCH(bool, moduloCambiato);
        QFETCH(bool, moduloSalvabile);
        QFETCH(QList<int>, risposte);
        QFETCH(QStringList, domande);
        QFETCH(bool, chiuse);
        QFETCH(int, salvataggiModulo);
        QFETCH(int, salvataggiScheda);
        apriSchedaConModulo(schedaCambiata, moduloCambiato);
        modulo->salvabile = moduloSalvabile;
        QPointer<mainForm> m = mainForm::instance();

        ScriptedMessages sm;
        for (int r : risposte) sm.answer(r);
        m->voce(voce)->trigger();
        QCoreApplication::processEvents();

        QStringList chieste;
        for (const auto &b : sm.boxes()) {
            chieste << b.text;
            QCOMPARE(b.buttons, int(vbYesNoCancel));
        }
        QCOMPARE(chieste, domande);
        QCOMPARE(MsgService::pendingAnswers(), 0);
        if (chiuse) {
            QVERIFY(!scheda && !modulo);
            if (voce == QLatin1String("sms0")) QCOMPARE(formCorrente, 1);
            else QVERIFY(!m || !m->isVisible());
            return;
        }
        // Nothing closed: both windows there with their changes (a save done stays done).
        QVERIFY(scheda && modulo);
        QCOMPARE(Finestra::scaricamenti, 0);
        QCOMPARE(formCorrente, 4);
        QVERIFY(m && m->isVisible());
        QCOMPARE(modulo->salvataggi, salvataggiModulo);
        QCOMPARE(scheda->salvataggi, salvataggiScheda);
        QCOMPARE(modulo->form->modified(), moduloCambiato && !(salvataggiModulo && moduloSalvabile));
        QCOMPARE(scheda->form->modified(), schedaCambiata);
    }

    // The system ends the session: the program closes without a question.
    void fineSessioneSenzaDomande()
    {
        apriSchedaConModulo(true, true);
        QPointer<mainForm> m = mainForm::instance();
        ScriptedMessages sm;
        m->fineSessione();
        QVERIFY(m->close());
        QCOMPARE(sm.boxes().size(), 0);
        QVERIFY(!scheda && !modulo);
    }

    // The same questions come before a tool opened by the dialog coordinator.
    void strumentoAnnullato()
    {
        apriSchedaConModulo(false, true);
        ScriptedMessages sm;
        sm.answer(vbCancel);
        QVERIFY(!preparaStrumento(104));
        QCOMPARE(formCorrente, 4);
        QVERIFY(scheda && modulo);
        sm.answer(vbNo);
        QVERIFY(preparaStrumento(104));
        QVERIFY(!scheda && !modulo);
        QCOMPARE(formCorrente, 100);
        // A tool that is the current form already opens again.
        formCorrente = 101;
        QVERIFY(preparaStrumento(101));
    }
};

// The home page is centred in the work area at the first start, when the registration
// opens over it and the main window takes its size afterwards.
class TestLogoCentrato : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    static QPoint scarto(const QMdiSubWindow *sub)
    {
        const QSize vp = sub->mdiArea()->viewport()->size();
        return sub->geometry().center() - QRect(QPoint(0, 0), vp).center();
    }

private slots:
    void primoAvvio()
    {
        shelltest::setUpCase();
        const QString db = shelltest::makeCurrent(dir.path());   // Setup empty
        shelltest::writeIni(dir.path(), db);
        int registrazioni = 0;
        QPoint durante(999, 999);
        setModalRunner([&](QDialog *d) {
            if (qobject_cast<Registra *>(d)) {
                ++registrazioni;
                // The work area gets its size while the registration is up.
                mainForm *m = mainForm::instance();
                m->resize(m->width() + 300, m->height() + 200);
                QCoreApplication::processEvents();
                auto *sub = qobject_cast<QMdiSubWindow *>(m->logo()->parentWidget());
                durante = scarto(sub);
            }
            return int(QDialog::Rejected);
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(registrazioni, 1);
        QVERIFY(qAbs(durante.x()) <= 1 && qAbs(durante.y()) <= 1);
        mainForm *m = mainForm::instance();
        m->resize(1400, 1000);
        QCoreApplication::processEvents();
        const QPoint dopo = scarto(qobject_cast<QMdiSubWindow *>(m->logo()->parentWidget()));
        QVERIFY2(qAbs(dopo.x()) <= 1 && qAbs(dopo.y()) <= 1, qPrintable(QStringLiteral("%1,%2").arg(dopo.x()).arg(dopo.y())));
        shelltest::tearDown();
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int r = 0;
    {
        TestDomandeChiusura t;
        r |= QTest::qExec(&t, argc, argv);
    }
    {
        TestLogoCentrato t;
        r |= QTest::qExec(&t, argc, argv);
    }
    return r;
}
#include "tst_domandechiusura.moc"
