// The wizard's checks, count labels and save dialog, headless; its Tab order. (Its progress
// bar beside a run that did not take place: tst_esportaInUso.)
#include <QtTest>
#include "slxText.h"
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include "Verifica.h"
#include "appMain.h"
#include "appfolder.h"
#include "expForm.h"
#include "expTest.h"
#include "exportInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modalClass.h"
#include "msgservice.h"
#include "modMain.h"
#include "qubClass.h"
#include "slxButton.h"
#include "verificationInit.h"
#include "../controls/battitura.h"
#include "../controls/fuocoVisto.h"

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

    // A chosen name is judged before the question about replacing an existing file: the
    // program's settings file and a read-only file are refused and the dialog comes
    // again, no question asked; an ordinary existing file is asked about (No: the dialog
    // again; Yes: taken).
    void sceltaGiudicata_data()
    {
        QTest::addColumn<QString>("nome");      // in the program folder
        QTest::addColumn<int>("risposta");      // to the question; 0: none asked
        QTest::addColumn<QString>("rifiuto");   // a part of the refusal; "" none
        QTest::newRow("settings file") << "qub2026.ini" << 0 << "è il file delle impostazioni del programma";
        QTest::newRow("settings file, other spelling") << "Esportazioni/../qub2026.ini" << 0
                                                       << "è il file delle impostazioni del programma";
        QTest::newRow("read-only file") << "solaLettura.000" << 0 << "è di sola lettura";
        QTest::newRow("existing, Yes") << "vecchio.000" << int(vbYes) << "";
        QTest::newRow("existing, No") << "vecchio.000" << int(vbNo) << "";
        QTest::newRow("new file") << "nuovo.000" << 0 << "";
    }
    void sceltaGiudicata()
    {
        QFETCH(QString, nome);
        QFETCH(int, risposta);
        QFETCH(QString, rifiuto);
        const QString d = cartella_.path();
        for (const char *f : {"qub2026.ini", "vecchio.000", "solaLettura.000"}) {
            QFile file(d + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("VECCHIO");
        }
        QVERIFY(QFile::setPermissions(d + "/solaLettura.000", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        qubClass impostazioni(d);
        impostazioni.setWriteOnRelease(false);
        qub = &impostazioni;
        struct Via {
            ~Via() { qub = nullptr; }
        } via;
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        msgs.fileName(d + "/" + nome);
        if (risposta) msgs.answer(risposta);
        const bool preso = f.scegliFileEsportazione();
        QCOMPARE(preso, rifiuto.isEmpty() && risposta != vbNo);
        int domande = 0;
        for (const MsgRecord &b : msgs.boxes())
            if (b.text.contains(QStringLiteral("esiste già"))) {
                ++domande;
                QCOMPARE(b.text, QFileInfo(nome).fileName() + QStringLiteral(" esiste già.\rVuoi sostituirlo?"));
                QCOMPARE(b.style, vbYesNo | vbExclamation | vbDefaultButton2);
            }
        QCOMPARE(domande, risposta ? 1 : 0);
        if (!rifiuto.isEmpty()) {
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY2(msgs.lastText().contains(rifiuto), qPrintable(msgs.lastText()));
            QVERIFY(msgs.lastText().contains(QDir::toNativeSeparators(QDir::cleanPath(d + "/" + nome))));
        }
        // Refused or not wanted: the dialog comes again (and is cancelled here).
        int dialoghi = 0;
        for (const MsgRecord &r : msgs.log()) dialoghi += r.kind == MsgRecord::SaveFile ? 1 : 0;
        QCOMPARE(dialoghi, preso ? 1 : 2);
        if (preso) QCOMPARE(f.nomeFile, d + "/" + nome);
        QFile file(d + "/qub2026.ini");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("VECCHIO"));
    }

    // Tab from the first option round the whole first step: the boxes that show the
    // declarant picked and the chamber's province name (beside "Sigla provincia:") take
    // no key and are no stop; every control that takes one is reached.
    void tabSenzaCaselleBloccate()
    {
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.optExp[0], Qt::LeftButton, {}, QPoint(6, f.optExp[0]->height() / 2));
        QWidget *primo = QApplication::focusWidget();
        QCOMPARE(primo, f.optExp[0]);
        QList<QWidget *> fermate;
        QWidget *w = primo;
        for (int passo = 0; passo < 30; ++passo) {
            QVERIFY(w && f.isAncestorOf(w));
            fermate << w;
            QTest::keyClick(w, Qt::Key_Tab);
            QCoreApplication::processEvents();
            w = QApplication::focusWidget();
            if (w == primo) break;
        }
        QCOMPARE(w, primo);
        QVERIFY(msgs.boxes().isEmpty());
        QVERIFY(!fermate.contains(f.slt[0]->Testo()));
        QVERIFY(!fermate.contains(f.slt[2]->Testo()));
        for (QWidget *c : std::initializer_list<QWidget *>{f.slb[2], f.optInc[0], f.slb[0], f.slb[1]})
            QVERIFY2(fermate.contains(c), qPrintable(c->objectName() + static_cast<QAbstractButton *>(c)->text()));
    }

    // The wizard opens with the focus on its first option, "Singola", and shows it as after
    // a Tab; Enter there (Return, or the keypad's) moves on to "Lista", which shows it too,
    // and Enter on "Lista" opens the list of declarations. One Esc then closes the wizard.
    void fuocoAllApertura_data()
    {
        QTest::addColumn<int>("chiave");
        QTest::addColumn<int>("modificatori");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void fuocoAllApertura()
    {
        QFETCH(int, chiave);
        QFETCH(int, modificatori);
        const auto invio = Qt::KeyboardModifiers(modificatori);
        int liste = 0;
        modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [&liste](modalClass &) { ++liste; });
        const auto via = qScopeGuard([] { modalClass::setOpener(modalClass::Dialog::Dichiarazioni, {}); });
        modalClass mc;
        expForm f(mc);
        ScriptedMessages msgs;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitFor([&f] { return QApplication::activeWindow() == &f; }));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.optExp[0]));
        QVERIFY(fuocoVisto::pixel(f.optExp[0], f.slb[1]) >= fuocoVisto::pixelDelFuoco);
        battitura::tasto({chiave, invio}, QStringLiteral("\r"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.slb[2]));
        QVERIFY(f.optExp[0]->isChecked());
        QVERIFY(fuocoVisto::pixel(f.slb[2], f.slb[1]) >= fuocoVisto::pixelDelFuoco);
        QCOMPARE(liste, 0);
        battitura::tasto({chiave, invio}, QStringLiteral("\r"));
        QCOMPARE(liste, 1);
        battitura::tasto({Qt::Key_Escape, {}}, QStringLiteral("\x1b"));
        QTRY_VERIFY(!f.isVisible());
        QVERIFY(msgs.boxes().isEmpty());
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
