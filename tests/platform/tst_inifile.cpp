/*
 * Exercises iniRead, iniReadInt and iniWrite on a real file inside a temporary folder. The reading
 * tests put exact bytes on disk and check the decoded text or number. The writing tests mostly
 * compare the whole file byte for byte, so a write that disturbs a neighbouring line fails even if
 * the value reads back correctly. All tests share one folder and one file name, so each starts by
 * removing the file the previous one left.
 */
#include <QtTest>
#include <QTemporaryDir>
#include "inifile.h"
#include "cp1252.h"

namespace {
// Returns a marker instead of empty bytes when the file cannot be opened, so a comparison can tell
// a missing file from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}
void writeAll(const QString &path, const QByteArray &data)
{
    // Opened without QIODevice::Text, so the line ends reach the disk exactly as the test spelled
    // them.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
}

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("qub2026.ini")); }
private slots:
    // Qt Test calls this before every test function and again before every data row, so no row can
    // read content left by another.
    void init() { QFile::remove(path()); }

    void missingFileGivesDefaults()
    {
        QCOMPARE(iniRead(path(), "Qub", "Box", "Qub 2026"), QStringLiteral("Qub 2026"));
        QCOMPARE(iniReadInt(path(), "Qub", "Sa1ID"), 0);
        // Reading must not create the file as a side effect.
        QVERIFY(!QFile::exists(path()));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // default is "DEF"
        // A key that is present with nothing after the equals sign gives empty text; the default
        // is only for a key that is not found.
        QTest::newRow("empty value is not the default") << QByteArray("[qub]\nbox=\n") << "Qub" << "Box" << "";
        QTest::newRow("case of section and key") << QByteArray("[QUB]\r\nBOX=Titolo\r\n") << "qub" << "box" << "Titolo";
        QTest::newRow("blanks trimmed") << QByteArray("  [ Qub ]  \nBox  =   a b  \n") << "Qub" << "Box" << "a b";
        QTest::newRow("quotes removed") << QByteArray("[Qub]\nBox=\" x \"\n") << "Qub" << "Box" << " x ";
        // Only a pair of quotes around the value is removed. In the row above, the pair also
        // protects the inner blanks from trimming.
        QTest::newRow("lone quote kept") << QByteArray("[Qub]\nBox=\"x\n") << "Qub" << "Box" << "\"x";
        QTest::newRow("missing key") << QByteArray("[Qub]\nOther=1\n") << "Qub" << "Box" << "DEF";
        QTest::newRow("key of another section") << QByteArray("[A]\nBox=1\n[Qub]\n") << "Qub" << "Box" << "DEF";
        QTest::newRow("key before any section") << QByteArray("Box=1\n[Qub]\n") << "Qub" << "Box" << "DEF";
        QTest::newRow("comment is no key") << QByteArray("[Qub]\n;Box=1\n") << "Qub" << "Box" << "DEF";
        QTest::newRow("first of two") << QByteArray("[Qub]\nBox=1\nbox=2\n") << "Qub" << "Box" << "1";
        // The search stops at the first section whose name matches. [qub] matches too, but its
        // Box=2 is never reached, so the default comes back.
        QTest::newRow("first section wins") << QByteArray("[Qub]\nA=1\n[qub]\nBox=2\n") << "Qub" << "Box" << "DEF";
        QTest::newRow("CR line ends") << QByteArray("[Qub]\rBox=cr\r") << "Qub" << "Box" << "cr";
        QTest::newRow("no final line end") << QByteArray("[Qub]\nBox=last") << "Qub" << "Box" << "last";
        QTest::newRow("equals in value") << QByteArray("[Qub]\nBox=a=b\n") << "Qub" << "Box" << "a=b";
        // The bytes E0 and 80 stand for à and € in Windows-1252. Read as UTF-8 they would be
        // invalid.
        QTest::newRow("windows-1252 value") << QByteArray("[PATH]\nQub2025=C:\\Citt\xE0\\\x80.mdb\n") << "Path" << "Qub2025" << QStringLiteral("C:\\Città\\€.mdb");
        QTest::newRow("long value not cut") << (QByteArray("[Qub]\nBox=") + QByteArray(300, 'x')) << "Qub" << "Box" << QString(300, 'x');
    }
    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeAll(path(), content);
        QCOMPARE(iniRead(path(), section, key, "DEF"), expected);
    }

    void readInt_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain") << QByteArray("42") << 42;
        // Digits are read up to the first character that is not one, so 12abc gives 12 and,
        // further down, 3,5 gives 3.
        QTest::newRow("leading number") << QByteArray("12abc") << 12;
        QTest::newRow("no digits") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        QTest::newRow("negative") << QByteArray("-7") << -7;
        QTest::newRow("blank before digits trimmed") << QByteArray("   9") << 9;
        QTest::newRow("decimal stops") << QByteArray("3,5") << 3;
        // Twenty digits overflow even a 64-bit integer, so the result must stop at INT_MAX instead
        // of wrapping round.
        QTest::newRow("too large clamps") << QByteArray("99999999999999999999") << INT_MAX;
    }
    void readInt()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expected);
        // The file spells the names Qub and Sa1ID while the lookup uses lower case, so every row
        // also depends on matching without regard to case.
        writeAll(path(), "[Qub]\r\nSa1ID=" + value + "\r\n");
        QCOMPARE(iniReadInt(path(), "qub", "sa1id"), expected);
    }

    void writeCreatesFile()
    {
        QVERIFY(iniWrite(path(), "Qub", "Sa1ID", "12"));
        QCOMPARE(readAll(path()), QByteArray("[Qub]\r\nSa1ID=12\r\n"));
        QCOMPARE(iniReadInt(path(), "Qub", "Sa1ID"), 12);
    }

    void writeIntoUpperCaseSectionKeepsOneSection()
    {
        writeAll(path(), "[PATH]\r\nQub2024=\r\n");
        // Path has to match the existing [PATH]. A case-sensitive search would append a second
        // header, which the count of opening brackets would reveal.
        QVERIFY(iniWrite(path(), "Path", "Qub2025", "/dati/qub2025.db"));
        const QByteArray data = readAll(path());
        QCOMPARE(data, QByteArray("[PATH]\r\nQub2024=\r\nQub2025=/dati/qub2025.db\r\n"));
        QCOMPARE(data.count("["), 1);
        QCOMPARE(iniRead(path(), "PATH", "QUB2025"), QStringLiteral("/dati/qub2025.db"));
    }

    void writeKeepsOtherLinesByteForByte()
    {
        // Mixed line ends, comments, blank lines, odd spacing, bytes of the 0x80 row.
        const QByteArray before =
            "; settings\n"
            "[Qub]\r\n"
            "Box = Titolo \x93prova\x94\r\n"
            "  Sa1ID=1\n"
            "\r\n"
            "[PATH]\r"
            "Qub2025=C:\\a\x81.mdb\r\n"
            "\r\n"
            "[Altro]\n"
            "x=y";
        writeAll(path(), before);
        QVERIFY(iniWrite(path(), "qub", "SA1ID", "25"));
        QByteArray expected = before;
        // The rewritten line loses its leading blanks but keeps the file's spelling of the key,
        // not the caller's SA1ID, and keeps its own bare line feed.
        expected.replace("  Sa1ID=1\n", "Sa1ID=25\n");
        QCOMPARE(readAll(path()), expected);

        // A new key goes after the last non-blank line of its section.
        QVERIFY(iniWrite(path(), "Path", "Qub2024", ""));
        expected.replace("Qub2025=C:\\a\x81.mdb\r\n", "Qub2025=C:\\a\x81.mdb\r\nQub2024=\r\n");
        QCOMPARE(readAll(path()), expected);
        // An empty value that was written is still a present key, so DEF must not come back.
        QCOMPARE(iniRead(path(), "PATH", "Qub2024", "DEF"), QString(""));

        // A new section goes at the end; the last line gets its line end first.
        QVERIFY(iniWrite(path(), "Nuova", "k", "v"));
        // The old last line, x=y, had no line end. Without the leading CR LF the new header would
        // be glued to it as x=y[Nuova].
        expected += "\r\n[Nuova]\r\nk=v\r\n";
        QCOMPARE(readAll(path()), expected);
    }

    void writeEncodesWindows1252()
    {
        QVERIFY(iniWrite(path(), "Qub", "Box", QStringLiteral("Città € “x”")));
        // Checking the raw bytes matters here: if writing and reading shared the same wrong
        // encoding, the read-back below would still succeed.
        QCOMPARE(readAll(path()), QByteArray("[Qub]\r\nBox=Citt\xE0 \x80 \x93x\x94\r\n"));
        QCOMPARE(iniRead(path(), "Qub", "Box"), QStringLiteral("Città € “x”"));
    }

    void writeReplacesValueAndKeepsKeySpelling()
    {
        writeAll(path(), "[Qub]\r\nsa1id=1\r\nRifID=2\r\n");
        // The caller's Sa1ID finds sa1id, and only the text after the equals sign changes.
        QVERIFY(iniWrite(path(), "Qub", "Sa1ID", "0"));
        QCOMPARE(readAll(path()), QByteArray("[Qub]\r\nsa1id=0\r\nRifID=2\r\n"));
    }

    void lineBreaksInValueCannotSplitTheLine()
    {
        QVERIFY(iniWrite(path(), "Qub", "Box", "a\r\nb\nc\rd"));
        // The CR LF pair turns into one blank, and so does each lone LF or CR, which gives four
        // letters with single blanks between them.
        QCOMPARE(iniRead(path(), "Qub", "Box"), QStringLiteral("a b c d"));
        // One line feed ends the header and one ends the key line; a third would mean that the
        // value had spilled onto a line of its own.
        QCOMPARE(readAll(path()).count('\n'), 2);
    }

    void badNamesRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty section") << "" << "k";
        // A key made of blanks counts as empty.
        QTest::newRow("empty key") << "Qub" << " ";
        QTest::newRow("bracket in section") << "a]b" << "k";
        QTest::newRow("equals in key") << "Qub" << "a=b";
        QTest::newRow("line break in key") << "Qub" << "a\nb";
        QTest::newRow("comment key") << "Qub" << ";k";
    }
    void badNamesRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QVERIFY(!iniWrite(path(), section, key, "v"));
        // The names must be refused before anything touches the disk, so not even an empty file
        // may appear.
        QVERIFY(!QFile::exists(path()));
    }

    void writeIntoMissingFolderFails()
    {
        // Writing creates a missing file but not a missing folder, and reports the failure through
        // its return value.
        QVERIFY(!iniWrite(m_dir.filePath("nope/qub.ini"), "Qub", "Box", "x"));
    }

    void noTemporaryFileLeftBehind()
    {
        QVERIFY(iniWrite(path(), "Qub", "A", "1"));
        QVERIFY(iniWrite(path(), "Qub", "B", "2"));
        // The first write creates the file and the second replaces its content. Hidden files are
        // listed too, so a dot-named temporary would show up. Because the folder is shared,
        // leftovers of earlier tests would be caught as well.
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList{"qub2026.ini"});
    }
};
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
