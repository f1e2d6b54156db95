/*
 * Exercises qubClass against a qub2026.ini in the folder passed to its constructor: defaults, key
 * lookup, and the write that happens when the object is destroyed. Most cases put raw bytes in a
 * temporary folder, build the object and query it. Where the release itself is under test, the
 * object lives in an inner block, so its destructor has run before the file is read back; the
 * other cases turn that write off.
 */
#include <QtTest>
#include "qubClass.h"
#include "cp1252.h"

class TestSettings : public QObject {
    Q_OBJECT
    static QByteArray readAll(const QString &p) { QFile f(p); f.open(QIODevice::ReadOnly); return f.readAll(); }
    // Without the Text flag the bytes land unchanged, CRLF and code page included. The QFile
    // closes on return, so a qubClass built next finds the whole content.
    static void writeAll(const QString &p, const QByteArray &b) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(b); }

private slots:
    void defaultsWithoutIni()
    {
        QTemporaryDir dir;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QCOMPARE(q.Caption(), QString("Qub 2026"));
        QCOMPARE(q.Sa1ID, 0);
        QCOMPARE(q.AnnoDichiarazione(), 2025);
        QVERIFY(q.Path().endsWith('/'));
        QCOMPARE(q.iniFileName(), q.Path() + "qub2026.ini");
        QCOMPARE(q.getIniFile("PATH", "Qub2025", ""), QString());
        QVERIFY(!QFile::exists(q.iniFileName()));
    }

    // A key that is present but empty wins over the built-in caption "Qub 2026".
    void emptyBoxGivesEmptyCaption()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("qub2026.ini"), "[qub]\nbox=\n");
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QCOMPARE(q.Caption(), QString());
    }

    void releaseWritesIdsAndKeepsOtherLines()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("qub2026.ini");
        writeAll(ini, toCp1252(QString("; note: perché\r\n[PATH]\r\nQub2025=C:\\dati\\Qub2026.db\r\n[Qub]\r\nBox=Qub 2026 – prova\r\nSa1ID=5\r\n")));
        {
            qubClass q(dir.path());
            QCOMPARE(q.Caption(), QString("Qub 2026 – prova"));
            QCOMPARE(q.getIniInt("qub", "sa1id"), 5);
            // Written under "Path" while the file has "[PATH]": the later count of 1 shows the key
            // joined the existing section instead of opening a second one.
            q.writeIniFile("Path", "Qub2024", "");
            q.Sa1ID = 12;
            q.RifID = 3;
            // The starting file has no IntID line, so finding "IntID=0" afterwards proves that a
            // zero is written too.
            q.IntID = 0;
        }
        const QString text = fromCp1252(readAll(ini));
        QVERIFY(text.contains("Sa1ID=12"));
        QVERIFY(text.contains("RifID=3"));
        QVERIFY(text.contains("IntID=0"));
        QVERIFY(text.startsWith("; note: perché"));
        QCOMPARE(text.count("[PATH]", Qt::CaseInsensitive), 1);
        QVERIFY(text.contains("Qub2025=C:\\dati\\Qub2026.db"));
    }

    void readsKeys_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("def");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        const QByteArray a254(254, 'a');
        QTest::newRow("254 kept") << QByteArray("K=" + a254) << "d" << QString(a254) << 0;
        QTest::newRow("255 kept whole") << QByteArray("K=" + a254 + "b") << "d" << QString(a254 + "b") << 0;
        // 256 characters: the text comes back whole, while the number stops at the first non-digit
        // and gives 12.
        QTest::newRow("long number") << QByteArray("K=12" + a254) << "" << QString("12" + a254) << 12;
        QTest::newRow("missing key gives default") << QByteArray("X=1") << "def" << "def" << 0;
        QTest::newRow("long default whole") << QByteArray("X=1") << QString(300, 'z') << QString(300, 'z') << 0;
        QTest::newRow("empty value, not default") << QByteArray("K=") << "def" << "" << 0;
        QTest::newRow("no digits") << QByteArray("K=abc") << "" << "abc" << 0;
        QTest::newRow("number then text") << QByteArray("K=42abc") << "" << "42abc" << 42;
    }
    // Section and key are asked for in a different case from the file's "[Qub]" and "K", so each
    // row also checks that case is ignored.
    void readsKeys()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, def);
        QFETCH(QString, text);
        QFETCH(int, number);
        QTemporaryDir dir;
        writeAll(dir.filePath("qub2026.ini"), "[Qub]\r\n" + line + "\r\n");
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QCOMPARE(q.getIniFile("QUB", "k", def), text);
        QCOMPARE(q.getIniInt("qub", "K"), number);
    }

    // The root already ends in its separator; adding another would give "//qub2026.ini".
    void rootFolderHasOneSeparator()
    {
        qubClass q("/");
        q.setWriteOnRelease(false);
        QCOMPARE(q.Path(), QString("/"));
        QCOMPARE(q.iniFileName(), QString("/qub2026.ini"));
        QCOMPARE(q.helpFile(), QString("/Qub2026.chm"));
    }

    void secondInstanceDoesNotWrite()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("qub2026.ini");
        writeAll(ini, "[Qub]\r\nSa1ID=7\r\n");
        const QByteArray before = readAll(ini);
        {
            qubClass q(dir.path());
            q.setWriteOnRelease(false);
        }
        // Compares bytes, not values: even a rewrite that kept Sa1ID=7 but changed a line ending
        // would fail.
        QCOMPARE(readAll(ini), before);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
