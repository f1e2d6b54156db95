#include <QtTest>
#include <QDialog>
#include <QFileDialog>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include "msgservice.h"
#include "../controls/battitura.h"

namespace {
// A field whose check, when Tab leaves it, asks its question; then the focus goes on to the
// next field, as a window's does.
struct Domanda : QObject {
    QString testo;
    int stile = 0;
    int risposta = -1;
    QLineEdit *dopo = nullptr;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_Tab) return false;
        risposta = msgBox(testo, stile, QStringLiteral("T"));
        dopo->setFocus(Qt::TabFocusReason);
        return true;
    }
};
} // namespace

class TestMsgService : public QObject {
    Q_OBJECT
private slots:
    void defaultAnswerWhenNothingScripted_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << vbOKOnly << vbOK;
        QTest::newRow("information OK") << (vbOKOnly + vbInformation) << vbOK;
        QTest::newRow("OK cancel") << vbOKCancel << vbOK;
        QTest::newRow("OK cancel, second") << (vbOKCancel + vbDefaultButton2) << vbCancel;
        QTest::newRow("abort retry ignore, third") << (vbAbortRetryIgnore + vbDefaultButton3) << vbIgnore;
        QTest::newRow("yes no cancel 35") << 35 << vbYes;
        QTest::newRow("yes no, No default 292") << 292 << vbNo;
        QTest::newRow("yes no 36") << 36 << vbYes;
        QTest::newRow("retry cancel") << vbRetryCancel << vbRetry;
        QTest::newRow("third default on two buttons") << (vbYesNo + vbDefaultButton3) << vbYes;
        QTest::newRow("unknown button set") << 6 << vbOK;
    }
    void defaultAnswerWhenNothingScripted()
    {
        QFETCH(int, style);
        QFETCH(int, answer);
        ScriptedMessages s;
        QCOMPARE(msgBox("testo", style, "Qub 2026"), answer);
        QCOMPARE(s.boxes().size(), 1);
        QCOMPARE(s.boxes().first().answer, answer);
    }

    void recordsEveryBoxAndAnswersInOrder()
    {
        ScriptedMessages s;
        s.answer(vbNo).answer(vbCancel);
        QCOMPARE(msgBox("Elimino modulo corrente,\rsei sicuro?", 292, "Qub 2026"), vbNo);
        QCOMPARE(msgBox("Salvo?", vbYesNoCancel + vbQuestion, "T"), vbCancel);
        QCOMPARE(msgBox("Fatto", vbInformation, "T"), vbOK); // queue empty: default
        const QList<MsgRecord> b = s.boxes();
        QCOMPARE(b.size(), 3);
        QCOMPARE(b[0].text, QStringLiteral("Elimino modulo corrente,\rsei sicuro?"));
        QCOMPARE(b[0].title, QStringLiteral("Qub 2026"));
        QCOMPARE(b[0].style, 292);
        QCOMPARE(b[0].buttons, vbYesNo);
        QCOMPARE(b[0].icon, vbQuestion);
        QCOMPARE(b[0].defaultButton, vbDefaultButton2);
        QCOMPARE(b[1].buttons, vbYesNoCancel);
        QCOMPARE(b[1].defaultButton, vbDefaultButton1);
        QCOMPARE(b[2].icon, vbInformation);
        QCOMPARE(s.lastText(), QStringLiteral("Fatto"));
        QCOMPARE(MsgService::pendingAnswers(), 0);
    }

    void answerOutsideTheButtonsWarns()
    {
        ScriptedMessages s;
        s.answer(vbYes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a button"));
        QCOMPARE(msgBox("Solo OK", vbOKOnly, "T"), vbYes);
    }

    void hookSeesTheBoxFirst()
    {
        ScriptedMessages s;
        s.answer(vbNo);
        QString seen;
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            seen = r.text;
            return r.text == "chiedi" ? vbYes : 0;
        });
        QCOMPARE(msgBox("chiedi", vbYesNo, "T"), vbYes);
        QCOMPARE(seen, QStringLiteral("chiedi"));
        QCOMPARE(msgBox("altro", vbYesNo, "T"), vbNo); // hook passes: queue used
    }

    void beepsAndFileDialogs()
    {
        ScriptedMessages s;
        beep();
        beep();
        s.fileName("/tmp/Qub2025.000");
        const QString filter = "Esportazione QUB (Qub2025.000)|Qub2025.000|Tutti i files (*.*)|*.*";
        QCOMPARE(getSaveFileName(nullptr, "Salva", "/tmp/Esportazioni", filter),
                 QStringLiteral("/tmp/Qub2025.000"));
        QCOMPARE(getOpenFileName(nullptr, "Apri", "/tmp", "*.db"), QString()); // cancelled
        QCOMPARE(getExistingDirectory(nullptr, "Cartella", "/tmp"), QString());
        QCOMPARE(s.beeps(), 2);
        const QList<MsgRecord> &log = s.log();
        QCOMPARE(log.size(), 5);
        QCOMPARE(log[0].kind, MsgRecord::Beep);
        QCOMPARE(log[2].kind, MsgRecord::SaveFile);
        QCOMPARE(log[2].title, QStringLiteral("Salva"));
        QCOMPARE(log[2].dir, QStringLiteral("/tmp/Esportazioni"));
        QCOMPARE(log[2].filter, filter);
        QCOMPARE(log[2].fileName, QStringLiteral("/tmp/Qub2025.000"));
        QCOMPARE(log[2].filterIndex, 1);
        QCOMPARE(log[3].kind, MsgRecord::OpenFile);
        QCOMPARE(log[4].kind, MsgRecord::Folder);
    }

    // The real dialog shows first the entry asked for; an index outside the list, the first.
    void realFileDialogFilterIndex_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("2") << 2 << "Tutti i files .000 (*.000)";
        QTest::newRow("1") << 1 << "Esportazione QUB (Qub2025.000)";
        QTest::newRow("9") << 9 << "Esportazione QUB (Qub2025.000)";
    }
    void realFileDialogFilterIndex()
    {
        QFETCH(int, indice);
        QFETCH(QString, mostrato);
        MsgService::setShowOffscreen(true);
        QString visto;
        QTimer::singleShot(0, [&visto] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                visto = d->selectedNameFilter();
                d->reject();
            }
        });
        const QString filtro = "Esportazione QUB (Qub2025.000)|Qub2025.000|Tutti i files .000 (*.000)|*.000|Tutti i files (*.*)|*.*";
        const QString scelto = getSaveFileName(nullptr, "Salva", QDir::tempPath() + "/Qub2025.000", filtro, indice);
        MsgService::setShowOffscreen(false);
        QCOMPARE(scelto, QString());
        QCOMPARE(visto, mostrato);
    }

    // After a real file dialog, chosen or cancelled, the window that opened it is active
    // again with its field focused: the next key reaches it.
    void realFileDialogGivesBackTheWindow_data()
    {
        QTest::addColumn<int>("tipo");   // 0 open, 1 save, 2 folder
        QTest::addColumn<bool>("scelto");
        QTest::newRow("apri, annullata") << 0 << false;
        QTest::newRow("apri, scelto") << 0 << true;
        QTest::newRow("salva, scelto") << 1 << true;
        QTest::newRow("cartella, annullata") << 2 << false;
    }
    void realFileDialogGivesBackTheWindow()
    {
        QFETCH(int, tipo);
        QFETCH(bool, scelto);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("dati.000");
        if (tipo == 0) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QWidget window;
        auto *edit = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        MsgService::setShowOffscreen(true);
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d) return;
            visto = true;
            if (!scelto) {
                d->reject();
                return;
            }
            d->selectFile(file);
            QMetaObject::invokeMethod(d, "accept");
        });
        QString esito;
        if (tipo == 0) esito = getOpenFileName(&window, "Apri", dir.path(), "Tutti (*.*)");
        else if (tipo == 1) esito = getSaveFileName(&window, "Salva", dir.path(), "Tutti (*.*)");
        else esito = getExistingDirectory(&window, "Cartella", dir.path());
        MsgService::setShowOffscreen(false);
        QVERIFY(visto);
        QCOMPARE(esito.isEmpty(), !scelto);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(QApplication::focusWidget(), "a");
        QCOMPARE(edit->text(), QStringLiteral("a"));
    }

    void scriptedMessagesRestoresAndClears()
    {
        QVERIFY(!MsgService::testMode());
        {
            ScriptedMessages outer;
            msgBox("a", 0, "T");
            {
                ScriptedMessages inner;
                QCOMPARE(inner.log().size(), 0);
                inner.answer(vbYes);
            }
            QVERIFY(MsgService::testMode());
            QCOMPARE(MsgService::pendingAnswers(), 0);
        }
        QVERIFY(!MsgService::testMode());
        QCOMPARE(MsgService::log().size(), 0);
    }

    void unscriptedBoxOffscreenDoesNotBlock()
    {
        QVERIFY(!MsgService::testMode());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not shown"));
        QCOMPARE(msgBox("dimenticato", 292, "T"), vbNo);
    }

    void filterConversion_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("qt filter untouched") << "Database (*.db);;Tutti (*)" << "Database (*.db);;Tutti (*)";
        QTest::newRow("windows filter")
            << "Esportazione QUB (Qub2025.000)|Qub2025.000|Tutti i files .000 (*.000)|*.000|Tutti i files (*.*)|*.*"
            << "Esportazione QUB (Qub2025.000);;Tutti i files .000 (*.000);;Tutti i files (*.*)";
        QTest::newRow("description without pattern") << "Database|*.mdb;*.db" << "Database (*.mdb *.db)";
    }
    void filterConversion()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(msgstyle::qtFilter(in), out);
    }

    void realBoxShowsItalianButtonsAndLineBreaks()
    {
        MsgService::setShowOffscreen(true);
        QWidget window;
        auto *edit = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QCOMPARE(QApplication::focusWidget(), edit);
        QString text, title;
        QStringList buttons;
        QString defaultText;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            other->setFocus(); // something moved the focus while the box was up
            text = box->text();
            title = box->windowTitle();
            for (QAbstractButton *b : box->buttons()) buttons << b->text();
            if (box->defaultButton()) defaultText = box->defaultButton()->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == "&No") b->click();
        });
        const int a = msgBox("riga 1\rriga 2\r\nriga 3\nriga 4", vbYesNoCancel + vbQuestion + vbDefaultButton3, "Titolo");
        MsgService::setShowOffscreen(false);
        QCOMPARE(a, vbNo);
        QCOMPARE(text, QStringLiteral("riga 1\nriga 2\nriga 3\nriga 4"));
        QCOMPARE(title, QStringLiteral("Titolo"));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&No", "&Sì", "Annulla"}));
        QCOMPARE(defaultText, QStringLiteral("Annulla"));
        QCOMPARE(window.focusWidget(), edit); // focus given back
        // The window asking is active again: what is typed next reaches its field.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // A box asked while no window is active (a list has just closed, the activation it
    // gives back has not come yet) belongs to the window active last: over it, and when
    // it closes that window is active again with its field focused.
    void realBoxWithNoWindowActiveGivesBackTheLastOne()
    {
        MsgService::setShowOffscreen(true);
        QWidget window;
        auto *edit = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QWidget altra;   // another window of the program, shown behind, never active
        altra.show();
        {
            QDialog lista(&window);
            lista.show();
            lista.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&lista));
            lista.hide();
            QApplication::setActiveWindow(nullptr);
        }
        QTRY_VERIFY(!QApplication::activeWindow());
        QWidget *sopra = nullptr;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) return;
            sopra = box->parentWidget();
            box->buttons().first()->click();
        });
        QCOMPARE(msgBox("?", vbOKOnly, "T"), vbOK);
        MsgService::setShowOffscreen(false);
        QCOMPARE(sopra, &window);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(QApplication::focusWidget(), "a");
        QCOMPARE(edit->text(), QStringLiteral("a"));
    }

    // The keyboard given back to a window while a box is up over it (the next box, asked
    // right after the answer to one, the activation given back for the first still coming)
    // goes to the box: the window below, made active under it, would take every key the
    // user types for the box.
    void keyboardGivenBackUnderABoxGoesToTheBox()
    {
        MsgService::setShowOffscreen(true);
        QWidget window;
        auto *edit = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        bool box = false;
        QString attiva;   // the window made active: "box", or the class of another
        QTimer::singleShot(0, [&] {
            auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!b || !QTest::qWaitForWindowActive(b)) return;
            box = true;
            // Between two windows the window system leaves none active a moment; then the
            // keyboard is given back to the window of the box before.
            QApplication::setActiveWindow(nullptr);
            riattiva(&window);
            (void)QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; });
            QWidget *a = QApplication::activeWindow();
            attiva = a == b ? QStringLiteral("box") : a ? QString::fromLatin1(a->metaObject()->className()) : QString();
            b->buttons().first()->click();
        });
        QCOMPARE(msgBox("?", vbOKOnly, "T"), vbOK);
        MsgService::setShowOffscreen(false);
        QVERIFY(box);
        QCOMPARE(attiva, QStringLiteral("box"));
        // Once it has gone, the window has the keyboard again, with its field.
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // A scripted answer that moved the activation (another window clicked while the box
    // was up) gives it back as the real box does, and the focus to the control that had it.
    void scriptedAnswerGivesBackTheWindow()
    {
        ScriptedMessages s;
        QWidget window;
        auto *edit = new QLineEdit(&window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QWidget altra;
        auto *suAltra = new QLineEdit(&altra);
        MsgService::setAnswerHook([&](const MsgRecord &) {
            altra.show();
            altra.activateWindow();
            if (!QTest::qWaitForWindowActive(&altra)) qWarning("other window not active");
            suAltra->setFocus();
            return vbNo;
        });
        QCOMPARE(msgBox("?", vbYesNo, "T"), vbNo);
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // The initial of a word answers, as in the system's boxes.
    void realBoxLetterAnswers_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("N") << int(vbYesNoCancel) << int(Qt::Key_N) << int(vbNo);
        QTest::newRow("S") << int(vbYesNo + vbDefaultButton2) << int(Qt::Key_S) << int(vbYes);
        QTest::newRow("R") << int(vbRetryCancel) << int(Qt::Key_R) << int(vbRetry);
    }
    void realBoxLetterAnswers()
    {
        QFETCH(int, style);
        QFETCH(int, key);
        QFETCH(int, answer);
        MsgService::setShowOffscreen(true);
        QTimer::singleShot(0, [key] {
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key(key));
        });
        const int a = msgBox("?", style, "T");
        MsgService::setShowOffscreen(false);
        QCOMPARE(a, answer);
    }

    // A box opened by a key (a field's check on Tab), with keys typed on before it appeared,
    // queued as the keyboard queues them while the program works: none of them answers it,
    // nor reaches a field; the first key pressed after a pause does answer.
    void realBoxTakesNoKeyTypedBefore_data()
    {
        QTest::addColumn<QString>("digitati");   // the Tab, and what was typed on
        QTest::addColumn<int>("pausa");           // before the next key
        QTest::addColumn<QString>("poi");
        QTest::addColumn<int>("stile");
        QTest::addColumn<bool>("rimasta");        // the box still up after the keys
        QTest::addColumn<int>("risposta");
        const int domanda = vbYesNo | vbQuestion;
        QTest::newRow("N typed on, S after a pause") << "\tNERI LUIGI" << 2000 << "s" << domanda << false << vbYes;
        QTest::newRow("blank typed on, N after a pause") << "\tVERDI LUIGI SNC" << 2000 << "n" << domanda << false << vbNo;
        QTest::newRow("Enter typed on, N after a pause") << "\tROSSI\r" << 1500 << "n" << domanda << false << vbNo;
        QTest::newRow("S typed on, nothing after") << "\tSSS" << 0 << "" << domanda << true << 0;
        QTest::newRow("OK box, blank typed on") << "\tLUIGI " << 0 << "" << int(vbOKOnly | vbCritical) << true << 0;
        QTest::newRow("OK box, blank after a pause") << "\tLUIGI" << 1000 << " " << int(vbOKOnly | vbCritical) << false << vbOK;
        // The answer pressed too soon after the last key typed on: still the typing.
        QTest::newRow("N too soon") << "\tNERI" << 200 << "n" << domanda << true << 0;
    }
    void realBoxTakesNoKeyTypedBefore()
    {
        QFETCH(QString, digitati);
        QFETCH(int, pausa);
        QFETCH(QString, poi);
        QFETCH(int, stile);
        QFETCH(bool, rimasta);
        QFETCH(int, risposta);
        QWidget window;
        auto *campo = new QLineEdit(QStringLiteral("RSSMRA80A01H501X"), &window);
        auto *dopo = new QLineEdit(&window);
        dopo->move(0, 40);
        Domanda d;
        d.testo = QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digiato?");
        d.stile = stile;
        d.dopo = dopo;
        campo->installEventFilter(&d);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        campo->setFocus();
        campo->end(false);
        MsgService::setShowOffscreen(true);
        QList<battitura::Tratto> tratti{{digitati}};
        if (!poi.isEmpty()) tratti << battitura::Tratto{poi, pausa};
        const battitura::Esito e = battitura::accoda(tratti);
        MsgService::setShowOffscreen(false);
        QCOMPARE(e.boxRimasti.size(), rimasta ? 1 : 0);
        if (!rimasta) QCOMPARE(d.risposta, risposta);
        // What was typed on reached no field.
        QCOMPARE(campo->text(), QStringLiteral("RSSMRA80A01H501X"));
        QCOMPARE(dopo->text(), QString());
        // The next box takes the keys again.
        d.risposta = -1;
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        campo->setFocus();
        MsgService::setShowOffscreen(true);
        const bool soloOK = stile == vbOKOnly + vbCritical;
        const battitura::Esito ancora =
            battitura::accoda({{QStringLiteral("\t")}, {soloOK ? QStringLiteral(" ") : QStringLiteral("n"), 1000}});
        MsgService::setShowOffscreen(false);
        QVERIFY(ancora.boxRimasti.isEmpty());
        QCOMPARE(d.risposta, soloOK ? vbOK : vbNo);
    }

    void realBoxEscapeAnswersCancel()
    {
        MsgService::setShowOffscreen(true);
        QTimer::singleShot(0, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const int a = msgBox("?", vbOKCancel, "T");
        MsgService::setShowOffscreen(false);
        QCOMPARE(a, vbCancel);
    }
};
QTEST_MAIN(TestMsgService)
#include "tst_msgservice.moc"
