// One instance per program folder: the built program started twice.
#include <QtTest>
#include <QProcess>
#include <QLocalSocket>
#include "shellTest.h"
#include "shellInstance.h"
#include "testPaths.h"
#include "fineProcesso.h"

// Runs the built program twice on one temporary program folder and checks that the second process
// exits with code 0, leaving the settings file unchanged and the first process running. Both
// processes get the folder through the environment from env(), and the first counts as ready once
// a local socket accepts a connection under the name nomeServizio gives for that folder. The other
// test starts no process: it compares names and lets two shellInstance objects meet on one name.
class TestInstance : public QObject {
    Q_OBJECT

    static QString binary() { return fixture::programPath(QStringLiteral("qub2026")); }
    static QProcessEnvironment env(const QString &folder)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("QUB_PROGRAM_FOLDER", folder);
        return e;
    }
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void secondStartEndsWithoutWriting()
    {
        if (!QFileInfo::exists(binary())) QSKIP("the program is not built");
        QTemporaryDir dir;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur, QString(), 77, 5, 6);   // ids the first run must not lose

        QProcess first;
        first.setProcessEnvironment(env(dir.path()));
        first.start(binary(), {});
        QVERIFY(first.waitForStarted());
        const QString name = shellInstance::nomeServizio("Qub 2026", dir.path());
        // Until the first instance answers, however long its start-up takes on a busy machine,
        // or it has ended.
        const auto ascolta = [&name] {
            QLocalSocket probe;
            probe.connectToServer(name);
            return probe.waitForConnected(200);
        };
        QVERIFY(QTest::qWaitFor([&] { return first.state() != QProcess::Running || ascolta(); }, 120000));
        // The wait also ends when the process has died, so both conditions are checked again.
        QVERIFY2(first.state() == QProcess::Running && ascolta(), "the first instance does not answer");
        // Read only now, so that what the first instance wrote before answering is not blamed on
        // the second.
        const QByteArray iniBefore = readAll(shelltest::iniPath(dir.path()));

        QProcess second;
        second.setProcessEnvironment(env(dir.path()));
        second.start(binary(), {"Sviluppo"});
        QVERIFY(fixture::attendiFine(second));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(readAll(shelltest::iniPath(dir.path())), iniBefore);
        QCOMPARE(first.state(), QProcess::Running);

        first.kill();
        first.waitForFinished(5000);
    }

    void otherFolderIsAnotherInstance()
    {
        QCOMPARE_NE(shellInstance::nomeServizio("Qub 2026", "/a/b"), shellInstance::nomeServizio("Qub 2026", "/a/c"));
        QCOMPARE(shellInstance::nomeServizio("Qub 2026", "/a/b/"), shellInstance::nomeServizio("Qub 2026", "/a/b"));
        shellInstance one, two;
        const QString name = shellInstance::nomeServizio("Qub test", QDir::tempPath() + "/qub-instance-test");
        // False means no earlier instance was found; from here `one` itself listens on the name.
        QVERIFY(!one.istanzaPrecedente(name));
        QVERIFY(one.inAscolto());
        QSignalSpy spy(&one, &shellInstance::attivazioneRichiesta);
        QVERIFY(two.istanzaPrecedente(name));
        // wait() counts only signals emitted after it is called, so the request must reach `one`
        // through the event loop run here.
        QVERIFY(spy.wait(2000));
    }
};

QTEST_MAIN(TestInstance)
#include "tst_instance.moc"
