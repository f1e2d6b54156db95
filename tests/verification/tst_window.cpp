// The window "Verifica", opened as the user opens it (menu "&Utilità") and as the export
// wizard opens it (the automatic run): scope, messages, states, the report handed to
// the viewer, the outcome left in the dialog coordinator.
#include <QtTest>
#include <QCheckBox>
#include <QProcess>
#include <QProgressBar>
#include <QRadioButton>
#include "domande.h"
#include "appMain.h"
#include "appfolder.h"
#include "cp1252.h"
#include "dbClass.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "qubClass.h"
#include "shellOpen.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxText.h"
#include "Verifica.h"
#include "verificaRun.h"
#include "verificaTest.h"
#include "verificationInit.h"
#include "testPaths.h"
#include "fixture.h"
#include <memory>
#include "../sonde/occupante.h"
#include "fineProcesso.h"
#include "../controls/battitura.h"
#include "../controls/fuocoVisto.h"

namespace {
// Shared by the tests as the title of a run that reached its end. The tests of a failed run check
// that the title differs from it.
const QString terminata = QStringLiteral("Verifica della/e dichiarazioni terminata");
const QString inCorso = QStringLiteral("Verifica della/e dichiarazioni in corso, attendere...");

// Emits the signal Click directly, so the window need not be on screen or active. The guard keeps
// it to what a user could press. On a null, disabled or hidden button it does nothing and tells
// nobody, so a test has to check the effect of the press.
void premi(slxButton *b)
{
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for every
    // child of a window not shown, and several tests do not show theirs.
    if (b && b->isEnabled() && !b->isHidden()) emit b->Click();
}

// Sends a real press and release at the middle of the widget, where premi() goes straight to the
// signal. It is for the tests that have shown the window and waited for it to be active.
void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
}

// What the window shows: its title line, the panel shown, the two buttons, the counters
// (while the progress panel is shown), whether "Tutte le dichiarazioni" is the choice.
QString stato(Verifica *f)
{
    // The fields are joined with "|", so that one comparison covers the whole state and a failure
    // prints all of it. Before a run with every declaration chosen it gives "Verifica delle
    // dichiarazioni inserite|scelte|Verifica|Annulla|tutte".
    QStringList s{f->sll[0]->Caption()};
    // "scelte" needs the choices shown and the progress hidden. With both panels shown the answer
    // is "avanzamento", with neither it is "nessun pannello", so a half-done switch of panels does
    // not pass for the state with the choices.
    s << (!f->sll[1]->isHidden() && f->sll[2]->isHidden() ? "scelte" : !f->sll[2]->isHidden() ? "avanzamento" : "nessun pannello");
    // A hidden first button leaves "-" in its place, so the fields after it do not move and its
    // old caption does not get into the comparison.
    s << (f->slb[0]->isHidden() ? QStringLiteral("-") : f->slb[0]->Caption()) << f->slb[1]->Caption();
    if (!f->sll[2]->isHidden())
        for (int i = 1; i <= 4; ++i) s << f->slt[size_t(i)]->Text();
    // Checked alone is not enough: an option left checked but disabled would not be a choice the
    // user can still use.
    if (f->optVer[0]->isChecked() && f->optVer[0]->isEnabled()) s << "tutte";
    return s.join(QLatin1Char('|'));
}

// The four counters alone, for the tests that need no more of the state. The first is the number
// of declarations processed; after a finished run the second agrees with modal->checkOk and the
// fourth with modal->checkKo. Index 0 is left out: it is the box of the province abbreviation.
QStringList contatori(Verifica *f)
{
    QStringList l;
    for (int i = 1; i <= 4; ++i) l << f->slt[size_t(i)]->Text();
    return l;
}
} // namespace

// Each test prepares a database, starts the program with avvia() and sets a modal runner, which
// gets the dialog in place of a user. The runner works the window and copies what it sees into
// local variables; the checks come after menu() or showVerifica() has returned. They stay out of
// the runner because the QtTest macros leave the enclosing function without a value, and the
// runner has to return an int.
class TestWindow : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Set anew by init() for each test: the folder that holds settings, database and report, and
    // the database inside it.
    QString dir, path;

    // Starts the program on the test's database. sa1 is the id of the current declaration, 0 for
    // none. A check that fails in here leaves this method alone, not the test that called it,
    // which goes on.
    void avvia(int sa1, const QStringList &args = {})
    {
        // The settings are written before Main() runs, so that the program finds them at its
        // start. A test with a setting of its own writes it to the same file before calling
        // avvia().
        const QString ini = dir + "/qub2026.ini";
        iniWrite(ini, "PATH", "Qub2025", path);
        iniWrite(ini, "Qub", "Sa1ID", QString::number(sa1));
        QCOMPARE(Main(args, dir), -1);
        QVERIFY(mainForm::instance());
    }
    // Opens the window through the menu entry. The call comes back once the runner has returned,
    // so the lines after it can check what the runner stored.
    void menu() { mainForm::instance()->voce("smu", 0)->trigger(); }

private slots:
    // Done once for all the tests: the Italian formats make the results independent of the
    // settings of the machine, and the windows are registered before a test asks for them.
    void initTestCase()
    {
        setRegionalFormatsOverride(italianRegionalFormats());
        registraFinestreVerifica();
    }
    void init()
    {
        // A folder for each test, so that a report or settings file left by one test is not found
        // by the next.
        dir = tmp.path() + "/" + QString::number(QDateTime::currentMSecsSinceEpoch());
        QDir().mkpath(dir);
        path = vt::makeDb(dir);
        setProgramFolderOverride(dir);
        // The runner in force until a test sets its own: a dialog that opens unexpectedly is
        // refused at once and does not hold up the tests.
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    }
    // Closes the program first, while folder and runner are still those of the test, and then puts
    // the global state back. QtTest runs it after a failed test too, so what a test changes
    // globally is to be undone here.
    void cleanup()
    {
        domande::chiudiProgramma(mainForm::instance());
        // processEvents() alone does not carry out deleteLater() outside an event loop. The
        // deferred deletions are sent by hand, so that the windows of this test are gone before
        // the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        formCorrente = 0;
        sviluppo = false;
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        setProgramFolderOverride(QString());
        setApriFileHook({});
        // Puts back the delay that the tests of the automatic run shorten to 1.
        Verifica::setRitardoAvvio(250);
    }

    // Without a current declaration its option is disabled; the form id while open.
    void currentDeclarationOption()
    {
        // Collects the message boxes in place of showing them. It is set up before the start, so a
        // box raised while the program starts is counted too.
        ScriptedMessages msgs;
        avvia(0);
        // Each variable starts with the opposite of what is expected. If the window does not open,
        // or the runner leaves early, the checks fail instead of passing on untouched values.
        bool abilitata = true, scelta = false;
        int id = 0;
        QString caption;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            // The runner gets whatever dialog the program opens. One that is not the verification
            // window is closed with 0, the value of QDialog::Rejected.
            if (!f) return 0;
            abilitata = f->optVer[1]->isEnabled();
            scelta = f->optVer[0]->isChecked();
            id = formCorrente;
            caption = f->sll[0]->Caption();
            return 0;
        });
        menu();
        QVERIFY(!abilitata);
        QVERIFY(scelta);
        // The id is 101 while the window is open and 100 again once it has closed.
        QCOMPARE(id, 101);
        QCOMPARE(caption, QStringLiteral("Verifica delle dichiarazioni inserite"));
        QCOMPARE(formCorrente, 100);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // Opened from its menu the window has the focus on "Verifica", and shows it (drawn
    // otherwise than without it); Enter there (Return, or the keypad's) verifies the scope
    // shown, every declaration. After the run one Esc closes the window.
    void invioAllApertura_data()
    {
        QTest::addColumn<int>("chiave");
        QTest::addColumn<int>("modificatori");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }
    void invioAllApertura()
    {
        QFETCH(int, chiave);
        QFETCH(int, modificatori);
        ScriptedMessages msgs;
        {
            vt::Db db(path);
            db.dichiarazione("BIANCHI SRL", "01234567890", {{"attIstat", "XXXXXX"}});
        }
        avvia(0);
        QString fuoco, caption;
        int pixel = 0;
        QStringList visti;
        bool chiusa = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            f->show();
            f->activateWindow();
            // The wait is needed because QApplication::focusWidget() is null until a window of the
            // program is active, and the keys below go to the widget with the focus.
            if (!QTest::qWaitFor([f] { return QApplication::activeWindow() == f; })) return 0;
            QWidget *w = QApplication::focusWidget();
            if (!w) return 0;
            fuoco = w->objectName();
            pixel = fuocoVisto::pixel(w, f->slb[1]);
            battitura::tasto({chiave, Qt::KeyboardModifiers(modificatori)}, QStringLiteral("\r"));
            // Both conditions are needed. Before the run starts inCorso() is false as well, so
            // alone it would end the wait at once; the changed title shows that the run has taken
            // place.
            if (!QTest::qWaitFor([f] { return !f->inCorso() && f->sll[0]->Caption() != QLatin1String("Verifica delle dichiarazioni inserite"); }))
                return 0;
            caption = f->sll[0]->Caption();
            visti = contatori(f);
            battitura::tasto({Qt::Key_Escape, {}}, QStringLiteral("\x1b"));
            chiusa = QTest::qWaitFor([f] { return !f->isVisible(); });
            return 0;
        });
        menu();
        QCOMPARE(fuoco, QStringLiteral("slb0"));
        QVERIFY2(pixel >= fuocoVisto::pixelDelFuoco, qPrintable(QString::number(pixel)));
        QCOMPARE(caption, terminata);
        // The one declaration, with "XXXXXX" as its attIstat, is processed and ends among those
        // with errors: 1 processed, 0 in order, 1 with errors.
        QCOMPARE(visti, (QStringList{"1", "0", "0", "1"}));
        QVERIFY(chiusa);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The province option: a missing or unknown abbreviation stops before the run.
    void provinceAbbreviation_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("empty") << "" << "Attenzione, sigla provincia richiesta.";
        QTest::newRow("ZZ") << "ZZ" << "Attenzione, sigla provincia digitata errata!";
    }
    void provinceAbbreviation()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, messaggio);
        ScriptedMessages msgs;
        vt::Db(path).dichiarazione();
        avvia(1);
        bool abilitata = false, opzioniVisibili = false;
        QString caption;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            // click() acts as the user's choice does and enables the abbreviation box, which the
            // next line checks. The row "empty" then leaves the box untouched.
            f->optVer[2]->click();
            abilitata = f->slt[0]->isEnabled();
            if (!sigla.isEmpty()) f->slt[0]->setValue(Value(sigla));
            premi(f->slb[0]);
            caption = f->sll[0]->Caption();
            opzioniVisibili = !f->sll[1]->isHidden() && f->sll[2]->isHidden();
            return 0;
        });
        menu();
        QVERIFY(abilitata);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, messaggio);
        QCOMPARE(msgs.boxes()[0].icon, vbInformation);
        QCOMPARE(caption, QStringLiteral("Verifica delle dichiarazioni inserite"));
        QVERIFY(opzioniVisibili);
        // The abbreviation is checked before the report is created: a refused one leaves no file
        // behind, and Status stays false.
        QVERIFY(!QFileInfo::exists(dir + "/Qub2026Err.txt"));
        QVERIFY(!modal->Status);
    }

    // A run by province: the chamber competent for the province decides.
    void provinceRun()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        // ANDRIA SRL is stored under prvIstat 110 and is still found by asking for "ba". ROMA SRL
        // keeps the province that the fixture gives and stays out, hence a count of 1 and not 2.
        db.dichiarazione("ANDRIA SRL", "AAAAAA80A01H501U", {{"prvIstat", 110}, {"comIstat", 1}, {"attIstat", "XXXXXX"}});
        db.dichiarazione("ROMA SRL", "BBBBBB80A01H501U", {{"attIstat", "XXXXXX"}});
        avvia(1);
        QStringList visti;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            f->optVer[2]->click();
            // Set in lower case and without the focus leaving the box: the run accepts the
            // abbreviation in this form too.
            f->slt[0]->setValue(Value("ba"));
            premi(f->slb[0]);
            visti = contatori(f);
            return 0;
        });
        menu();
        QCOMPARE(visti, (QStringList{"1", "0", "0", "1"}));
        QFile rep(dir + "/Qub2026Err.txt");
        QVERIFY(rep.open(QIODevice::ReadOnly));
        QVERIFY(rep.readAll().contains("Nome o Ragione sociale: ANDRIA SRL"));
    }

    // A run with findings: the final state, the report handed to the viewer, the
    // outcome in the coordinator; qubtool writes the same bytes for the same scope.
    void runWithFindings()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        // Three declarations for three outcomes. The first balances, with 10 produced, 10
        // consigned and 10 on its form, and is in order. BIANCHI SRL has the bad attIstat and
        // fails. VERDI SRL has it as well, but its ExpID of 4 keeps it out of the scope.
        const qint64 sa = db.dichiarazione();
        db.modRif(db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        db.dichiarazione("BIANCHI SRL", "01234567890", {{"attIstat", "XXXXXX"}});
        db.dichiarazione("VERDI SRL", "VRDGNN80A01H501U", {{"attIstat", "XXXXXX"}, {"ExpID", 4}});
        avvia(int(sa));
        QStringList aperti;
        bool visualizzatoreAssente = false;
        // Takes the place of the system's viewer. It notes the path and tells whether the opening
        // succeeded; the flag is captured by reference, so the runner can make the viewer
        // disappear between one press and the next.
        setApriFileHook([&](const QString &p) {
            aperti << p;
            return !visualizzatoreAssente;
        });
        QString caption, bottone0, bottone1;
        QStringList visti;
        bool bottone0Visibile = false;
        int massimo = 0, valore = 0;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            // The first button has two tasks. This press runs the verification, after which the
            // same button is "Visualizza errori", and the later presses open the report.
            premi(f->slb[0]);
            caption = f->sll[0]->Caption();
            bottone0 = f->slb[0]->Caption();
            bottone1 = f->slb[1]->Caption();
            bottone0Visibile = !f->slb[0]->isHidden();
            visti = contatori(f);
            massimo = f->pb->maximum();
            valore = f->pb->value();
            premi(f->slb[0]);
            visualizzatoreAssente = true;
            premi(f->slb[0]);
            // A report removed since is no longer there to open.
            QFile::rename(dir + "/Qub2026Err.txt", dir + "/altrove.txt");
            premi(f->slb[0]);
            // The report goes back to its name because the checks after the run read it.
            QFile::rename(dir + "/altrove.txt", dir + "/Qub2026Err.txt");
            premi(f->slb[1]);
            return 0;
        });
        menu();
        // Without a viewer the user is told that the report was written, and where; as
        // the printouts tell it.
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes()[0].text, "Il file notifica errori è stato creato ma non è stato possibile aprirlo:\r"
                                           + QDir::toNativeSeparators(dir + "/Qub2026Err.txt"));
        QCOMPARE(msgs.boxes()[0].icon, vbExclamation);
        QCOMPARE(msgs.boxes()[1].text, "Attenzione, impossibile aprire il file notifica errori:\r" + dir + "/Qub2026Err.txt");
        MsgService::clear();
        QCOMPARE(caption, terminata);
        QCOMPARE(bottone0, QStringLiteral("Visualizza errori"));
        QVERIFY(bottone0Visibile);
        QCOMPARE(bottone1, QStringLiteral("Chiudi"));
        // Of the three declarations 2 are processed, 1 is in order and 1 has errors; the exported
        // one is in none of the counters. The bar below ends at the same 2.
        QCOMPARE(visti, (QStringList{"2", "1", "0", "1"}));
        QCOMPARE(massimo, 2);
        QCOMPARE(valore, 2);
        // Three presses and three attempts: the opening is tried even when the file is gone.
        // Whether the file exists decides which of the two messages follows a failed attempt.
        QCOMPARE(aperti, (QStringList{dir + "/Qub2026Err.txt", dir + "/Qub2026Err.txt", dir + "/Qub2026Err.txt"}));
        QVERIFY(modal->Status);
        QCOMPARE(modal->checkOk, 1);
        QCOMPARE(modal->checkKo, 1);
        QCOMPARE(msgs.boxes().size(), 0);
        // The interactive run marked nothing.
        QCOMPARE(db.cn.scalar("SELECT count(*) FROM SezAnag WHERE saExp <> 0").toLong(), 0);

        QFile rep(dir + "/Qub2026Err.txt");
        QVERIFY(rep.open(QIODevice::ReadOnly));
        const QByteArray bytes = rep.readAll();
        QVERIFY(bytes.contains("Nome o Ragione sociale: BIANCHI SRL\r\n"));
        QVERIFY(!bytes.contains("VERDI SRL"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY the tool has to do its work with no graphical session to connect to.
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        // No scope is given, which for the tool means the same declarations as the window's "Tutte
        // le dichiarazioni". The exit code 1 goes with a report that has findings.
        p.start(fixture::programPath("qubtool"), {"verify", "--db", path});
        QVERIFY(fixture::attendiFine(p));
        QCOMPARE(p.exitCode(), 1);
        // qubtool prints the same lines as every message of its own: UTF-8, LF.
        QCOMPARE(p.readAllStandardOutput(), fromCp1252(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8());
    }

    // Nothing to report: the banner alone, "Visualizza errori" stays hidden.
    void runWithoutFindings()
    {
        ScriptedMessages msgs;
        avvia(0);
        bool nascosto = false;
        QString caption;
        int massimo = 0, valore = 0;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            premi(f->slb[0]);
            nascosto = f->slb[0]->isHidden();
            caption = f->sll[0]->Caption();
            massimo = f->pb->maximum();
            valore = f->pb->value();
            return 0;
        });
        menu();
        QVERIFY(nascosto);
        QCOMPARE(caption, terminata);
        // There are no declarations here, yet the maximum is 1 and the bar is full. A QProgressBar
        // with minimum and maximum both 0 would show a busy indicator without end.
        QCOMPARE(massimo, 1);
        QCOMPARE(valore, 1);
        QVERIFY(modal->Status);
        QCOMPARE(modal->checkOk, 0);
        QCOMPARE(modal->checkKo, 0);
        QFile rep(dir + "/Qub2026Err.txt");
        QVERIFY(rep.open(QIODevice::ReadOnly));
        QCOMPARE(rep.readAll(), QByteArray("******************* ATTENZIONE *******************\r\nSi ricorda che il programma non segnala errori se\r\n"
                                           "il controllo evidenzia differenze inferiori al 5%.\r\n"
                                           "**************************************************\r\n\r\n"));
    }

    // Esc during the run stops it between declarations.
    void escWhileRunning()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        for (int i = 0; i < 5; ++i)
            db.dichiarazione(QStringLiteral("DITTA %1").arg(i), QStringLiteral("AAAAAA80A01H50%1U").arg(i), {{"attIstat", "XXXXXX"}});
        avvia(0);
        QString caption, bottone1;
        int elaborate = 0;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            // The key is posted before the run because premi() returns only when the run is over.
            // It waits in the queue until the run itself processes events. The event is made with
            // new because the queue takes ownership of it.
            QCoreApplication::postEvent(f->slb[1], new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            premi(f->slb[0]);
            caption = f->sll[0]->Caption();
            bottone1 = f->slb[1]->Caption();
            elaborate = f->slt[1]->Text().toInt();
            return 0;
        });
        menu();
        QCOMPARE(caption, QStringLiteral("Verifica annullata dall'utente"));
        QCOMPARE(bottone1, QStringLiteral("Chiudi"));
        // At least one declaration is done before the key is seen and at least one is left. The
        // exact number is not fixed, since it depends on when the run looks at its events.
        QVERIFY(elaborate >= 1 && elaborate < 5);
        QVERIFY(!modal->Status);
        QCOMPARE(modal->checkOk, 0);
    }

    // The report cannot be created: the message, no run, the window stays as it was left.
    void unwritableReport()
    {
        ScriptedMessages msgs;
        vt::Db(path).dichiarazione();
        // A folder with the name of the report makes the creation fail whoever runs the tests.
        // Removing the write permission would not stop an administrator.
        QVERIFY(QDir().mkpath(dir + "/Qub2026Err.txt"));
        avvia(1);
        QString caption, bottone1;
        bool nascosto = false, progresso = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            premi(f->slb[0]);
            caption = f->sll[0]->Caption();
            bottone1 = f->slb[1]->Caption();
            nascosto = f->slb[0]->isHidden();
            progresso = !f->sll[2]->isHidden();
            premi(f->slb[1]);
            return 0;
        });
        menu();
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione, errore apertura file notifica errori.\rVerificare se si dispone dei "
                                                      "permessi di scrittura.\r\rOperazione annullata."));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QCOMPARE(msgs.boxes()[0].title, qub->Caption());
        // The window had already passed to its progress panel when the file was refused, and it
        // stays there: the title still speaks of a run in progress, and "Annulla" is the button
        // left to close it.
        QCOMPARE(caption, inCorso);
        QCOMPARE(bottone1, QStringLiteral("Annulla"));
        QVERIFY(nascosto);
        QVERIFY(progresso);
        QVERIFY(!modal->Status);
    }

    // The report stops taking bytes during an automatic run (a full disk): the message,
    // nothing marked, Status false.
    void reportWriteFails()
    {
        // On Linux this device can be opened, but each write to it fails for lack of space.
        // Opening the report therefore succeeds and the failure comes later, unlike in
        // unwritableReport().
        if (!QFileInfo::exists("/dev/full")) QSKIP("no /dev/full here");
        ScriptedMessages msgs;
        vt::Db db(path);
        // The number is padded to two digits, so that each tax code is different and 16 characters
        // long: 7 gives AAAAAA80A01H507U.
        for (int i = 0; i < 40; ++i)
            db.dichiarazione(QStringLiteral("DITTA %1 CON UN NOME LUNGO").arg(i), QStringLiteral("AAAAAA80A01H5%1U").arg(i, 2, 10, QLatin1Char('0')),
                             {{"attIstat", "XXXXXX"}});
        // Already marked before the run. It shows whether a failed run puts back the marks it
        // found, besides adding none.
        const qint64 vecchia = db.dichiarazione("BIANCHI SRL", "01234567890", {{"saExp", -1}, {"attIstat", "XXXXXX"}});
        QVERIFY(QFile::link("/dev/full", dir + "/Qub2026Err.txt"));
        avvia(0);
        // The automatic run starts by itself after this delay. It is shortened before the window
        // opens, and cleanup() sets it back.
        Verifica::setRitardoAvvio(1);
        QString caption;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            (void)QTest::qWaitFor([f] { return f->slb[1]->Caption() == QLatin1String("Chiudi"); }, 5000);
            // The wait before this line turns the event loop, without which the delayed start
            // would not happen. The second button reads "Chiudi" once the run has ended, with or
            // without success.
            caption = f->sll[0]->Caption();
            return 0;
        });
        // A value that no run here could give. It is still 7 at the end, so a failed run leaves
        // checkKo as it was, while checkOk is 0.
        modal->checkKo = 7;
        // With 1 as the first argument the second is a province number, 58 for Rome; with 2 it is
        // the id of one declaration. Called directly, since this run does not come from the menu.
        modal->showVerifica(1, 58, true);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione, errore scrittura file notifica errori.\rVerificare lo spazio "
                                                      "disponibile su disco.\r\rOperazione annullata."));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(caption != terminata);
        QVERIFY(!modal->Status);
        QCOMPARE(modal->checkOk, 0);
        QCOMPARE(modal->checkKo, 7);
        // Rolled back: the old mark stays, nothing new.
        QCOMPARE(db.cn.scalar("SELECT count(*) FROM SezAnag WHERE saExp <> 0").toLong(), 1);
        QVERIFY(db.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {vecchia}).toBool());
    }

    // The database refuses the marks: the error box, nothing marked, Status false.
    void refusedMarks()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        db.modRif(db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        // The trigger aborts each UPDATE of the table with a text of its own. Reading still works,
        // so the check of the declaration goes through and the failure comes when the mark is
        // written.
        QVERIFY(db.cn.exec("CREATE TRIGGER rifiuta BEFORE UPDATE ON SezAnag BEGIN SELECT RAISE(ABORT, 'marche rifiutate'); END"));
        avvia(0);
        Verifica::setRitardoAvvio(1);
        QString caption;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            (void)QTest::qWaitFor([f] { return f->slb[1]->Caption() == QLatin1String("Chiudi"); }, 5000);
            caption = f->sll[0]->Caption();
            return 0;
        });
        modal->showVerifica(2, int(sa), true);
        QCOMPARE(msgs.boxes().size(), 1);
        // The text given by the trigger has to reach the user inside the box: the cause reported
        // by the database is not swallowed.
        QVERIFY(msgs.boxes()[0].text.contains("marche rifiutate"));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(caption != terminata);
        QVERIFY(!modal->Status);
        // The declaration balances, 10 against 10, and would have counted as 1. Without its mark
        // it does not count as in order.
        QCOMPARE(modal->checkOk, 0);
        QCOMPARE(db.cn.scalar("SELECT count(*) FROM SezAnag WHERE saExp <> 0").toLong(), 0);
    }

    // The address of the municipal reminder comes from the settings file.
    void municipalAddressFromSettings()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        const qint64 sa = db.dichiarazione("COMUNE DI PROVA", "80012345678");
        // The quantities agree, with 60 produced, consigned and on the form. The declaration still
        // ends among those with errors, and the report carries the reminder with the address.
        db.modRif(db.rif(sa, "200301", {{"qtaProd", vt::q(60)}, {"umiProd", 2}, {"qtaCons", vt::q(60)}, {"umiCons", 2}}), 2,
                  {{"qtaMod", vt::q(60)}, {"umiMod", 2}});
        iniWrite(dir + "/qub2026.ini", "Qub", "SitoComuni", "https://comuni.example.it/mud");
        avvia(0);
        setModalRunner([&](QDialog *d) {
            if (auto *f = qobject_cast<Verifica *>(d)) premi(f->slb[0]);
            return 0;
        });
        menu();
        QFile rep(dir + "/Qub2026Err.txt");
        QVERIFY(rep.open(QIODevice::ReadOnly));
        QVERIFY(rep.readAll().contains("           va effettuata obbligatoriamente per via telematica tramite il sito "
                                       "https://comuni.example.it/mud\r\n"));
        QCOMPARE(modal->checkKo, 1);
    }

    // The export wizard's automatic run: starts by itself, marks, reports the counts.
    void automaticRun_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("one declaration") << 2;
        QTest::newRow("chamber of Rome") << 1;
    }
    void automaticRun()
    {
        QFETCH(int, modo);
        ScriptedMessages msgs;
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        db.modRif(db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        // Marked by an earlier export and outside both scopes tried here: checkOk 1 and checkKo 0
        // leave no room for it. Its mark has to be cleared all the same, so that after the run the
        // marks are those of this run alone.
        const qint64 vecchia = db.dichiarazione("BIANCHI SRL", "01234567890", {{"saExp", -1}, {"prvIstat", 72}, {"comIstat", 6}});
        avvia(0);
        Verifica::setRitardoAvvio(1);
        QString caption;
        bool opzioniNascoste = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            // Read before the wait: the choices are hidden from the opening, not just once the run
            // has started.
            opzioniNascoste = f->sll[1]->isHidden();
            (void)QTest::qWaitFor([f] { return f->slb[1]->Caption() == QLatin1String("Chiudi"); }, 5000);
            caption = f->sll[0]->Caption();
            return 0;
        });
        formCorrente = 104;
        modal->showVerifica(modo, modo == 2 ? int(sa) : 58, false);
        QVERIFY(opzioniNascoste);
        QCOMPARE(caption, terminata);
        QVERIFY(modal->Status);
        QCOMPARE(modal->checkOk, 1);
        QCOMPARE(modal->checkKo, 0);
        QVERIFY(db.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {sa}).toBool());
        QVERIFY(!db.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {vecchia}).toBool());
    }

    // Development mode chooses "Dichiarazione corrente", which checks it even when exported.
    void developmentMode()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        // Its ExpID says it was exported. Under "Tutte le dichiarazioni" it would be left out, as
        // VERDI SRL is in runWithFindings(), so the count of 1 comes from the choice of the
        // current declaration.
        const qint64 sa = db.dichiarazione("ROSSI SPA", "RSSMRA80A01H501U", {{"ExpID", 3}, {"attIstat", "XXXXXX"}});
        // The argument sets the global sviluppo, which outlives the program's window; cleanup()
        // turns it off for the tests that follow.
        avvia(int(sa), {"Sviluppo"});
        QVERIFY(sviluppo);
        bool scelta = false;
        QStringList visti;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            scelta = f->optVer[1]->isChecked();
            premi(f->slb[0]);
            visti = contatori(f);
            return 0;
        });
        menu();
        QVERIFY(scelta);
        QCOMPARE(visti, (QStringList{"1", "0", "0", "1"}));
    }

    // A province typed and the window closed: the abbreviation in upper case, no
    // question about saving (the window holds nothing to save).
    void typedProvinceAndClose()
    {
        ScriptedMessages msgs;
        avvia(0);
        QString testo;
        bool chiusa = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            f->show();
            f->activateWindow();
            if (!QTest::qWaitForWindowExposed(f)) return 0;
            f->optVer[2]->click();
            f->slt[0]->setFocus();
            // The keys go to the editor inside the box. The text is read after the focus has moved
            // to another control, when "rm" has become "RM".
            QTest::keyClicks(f->slt[0]->Testo(), "rm");
            f->chkExp->setFocus();
            QCoreApplication::processEvents();
            testo = f->slt[0]->Text();
            premi(f->slb[1]);
            QCoreApplication::processEvents();
            // isVisible() can be used here because the window was shown earlier; in a window not
            // shown it would be false before the closing too.
            chiusa = !f->isVisible();
            return 0;
        });
        menu();
        QCOMPARE(testo, QStringLiteral("RM"));
        QVERIFY(chiusa);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The window as the user sees it: choosing, then after a run with findings.
    // "Verifica" with the database held by another program (BEGIN EXCLUSIVE): the box tells
    // the file in use, titled "File in uso", in Italian alone, with "Riprova" and "Annulla",
    // over the window where the run stood. "Riprova", once the file is free, runs the
    // verification from the start: its counters, "Visualizza errori", the whole report.
    // "Annulla" brings the window back as it was before "Verifica": its choices, "Verifica"
    // and "Annulla"; "Verifica" runs once the file is free. Clicked with the mouse.
    void verificaConArchivioInUso_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("Riprova") << int(vbRetry);
        QTest::newRow("Annulla") << int(vbCancel);
    }
    void verificaConArchivioInUso()
    {
        QFETCH(int, risposta);
        ScriptedMessages msgs;
        {
            vt::Db db(path);
            db.dichiarazione("BIANCHI SRL", "01234567890", {{"attIstat", "XXXXXX"}});
        }
        avvia(0);
        // Holds the lock for as long as the object lives. It is declared outside the runner
        // because the answer to the box has to be able to release it as well.
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        // The box is answered from code while the click on "Verifica" is still under way. The
        // lambda is the means to free the file, inUso counts the boxes about it and estranei
        // gathers the boxes that should not have come.
        fixture::rispondiInUso(path, risposta, [&] { altro.reset(); }, inUso, estranei);
        QString prima, dopo, ancora;
        // The program's own wait, its pauses not slept: the lock of the other program met at once.
        PauseSqlite pause(PauseSqlite::Saltate);
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            f->show();
            if (!QTest::qWaitFor([f] { return QApplication::activeWindow() == f; })) return 0;
            prima = stato(f);
            // The lock is taken only now, with the program started and the window open, so that it
            // is the run that meets it and not the start. If it is not obtained the runner leaves,
            // and the count of boxes below fails.
            altro = std::make_unique<Occupante>(path);
            if (!altro->preso()) return 0;
            clic(f->slb[0]);   // "Verifica"
            dopo = stato(f);
            if (risposta == vbCancel) {
                altro.reset();   // the other program closed later
                // The same button again, with no other step in between: the refused run has left
                // the window ready for a new one.
                clic(f->slb[0]);
                ancora = stato(f);
            }
            clic(f->slb[1]);   // "Chiudi"
            return 0;
        });
        menu();
        // The answers refer to local variables of this test. They are removed before the first
        // check, because a check that fails leaves the test at once.
        MsgService::setAnswerHook({});
        QCOMPARE(inUso, 1);
        // The program waits 3 seconds in all before it tells the user. The pauses are counted and
        // not slept, and the second attempt adds none because the file is free by then.
        QCOMPARE(pause.millisecondi(), qint64(3000));
        QCOMPARE(estranei, QStringList());
        QCOMPARE(prima, QStringLiteral("Verifica delle dichiarazioni inserite|scelte|Verifica|Annulla|tutte"));
        // "tutte" is still there at the end: the option stays checked and enabled although its
        // panel is hidden.
        const QString fatta = QStringLiteral("%1|avanzamento|Visualizza errori|Chiudi|1|0|0|1|tutte").arg(terminata);
        if (risposta == vbRetry) {
            QCOMPARE(dopo, fatta);
        } else {
            // The whole state is compared, so a caption, a panel or a choice that did not come
            // back would show.
            QCOMPARE(dopo, prima);
            QCOMPARE(ancora, fatta);
        }
        QVERIFY(modal->Status);
        QCOMPARE(modal->checkKo, 1);
        QFile rep(dir + "/Qub2026Err.txt");
        QVERIFY(rep.open(QIODevice::ReadOnly));
        const QString report = fromCp1252(rep.readAll());
        // The report is in Windows-1252 and is converted before the search. Here it has to hold
        // the finding without "INCOMPLETA": the attempt that met the lock leaves no trace in the
        // final report.
        QVERIFY2(report.contains(QStringLiteral("Nome o Ragione sociale: BIANCHI SRL\r\n")), qPrintable(report));
        QVERIFY2(!report.contains(QStringLiteral("INCOMPLETA")), qPrintable(report));
        QCOMPARE(formCorrente, 100);
    }

    void screenshots()
    {
        ScriptedMessages msgs;
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        db.dichiarazione("BIANCHI SRL", "01234567890", {{"attIstat", "XXXXXX"}});
        avvia(int(sa));
        bool esposta = false, focusSpostato = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f) return 0;
            f->show();
            f->activateWindow();
            esposta = QTest::qWaitForWindowExposed(f);
            f->grab().save("/tmp/verifica_scelta.png");
            // Enter on an option moves the focus on.
            f->optVer[0]->setFocus();
            QTest::keyClick(f->optVer[0], Qt::Key_Return);
            // The focus may move after the key has been handled, so it is waited for, up to 2
            // seconds.
            focusSpostato = QTest::qWaitFor([f] { return !f->optVer[0]->hasFocus(); }, 2000);
            premi(f->slb[0]);
            f->grab().save("/tmp/verifica_fine.png");
            f->hide();
            return 0;
        });
        menu();
        QVERIFY(esposta);
        QVERIFY(focusSpostato);
        QVERIFY(QFileInfo::exists("/tmp/verifica_fine.png"));
    }
};

// Makes the QApplication and runs each private slot between init() and cleanup(), with the rows of
// its _data slot if it has one. The moc file is included after it because the class is declared in
// this source and not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
