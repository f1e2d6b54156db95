/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions: first all 256
 * byte values at once, then chosen bytes against their Unicode values, then text with characters
 * that have no byte. Bytes the code page leaves undefined must survive the round trip, while an
 * unmappable character becomes a single question mark.
 */
#include <QtTest>
#include "cp1252.h"

class TestCp1252 : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips()
    {
        // Includes byte 0, so neither direction may stop at a null; each byte must give exactly
        // one UTF-16 unit.
        QByteArray all;
        for (int b = 0; b < 256; ++b) all.append(char(b));
        const QString text = fromCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1252(text), all);
    }

    void specialRow_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        // An undefined byte maps to the control character of the same number, so 0x81 gives U+0081
        // and comes back as 0x81.
        QTest::newRow("undefined 81") << 0x81 << 0x0081;
        QTest::newRow("low quote") << 0x82 << 0x201A;
        QTest::newRow("ellipsis") << 0x85 << 0x2026;
        QTest::newRow("undefined 8D") << 0x8D << 0x008D;
        QTest::newRow("undefined 8F") << 0x8F << 0x008F;
        QTest::newRow("undefined 90") << 0x90 << 0x0090;
        QTest::newRow("left single") << 0x91 << 0x2018;
        QTest::newRow("apostrophe") << 0x92 << 0x2019;
        QTest::newRow("left double") << 0x93 << 0x201C;
        QTest::newRow("right double") << 0x94 << 0x201D;
        QTest::newRow("en dash") << 0x96 << 0x2013;
        QTest::newRow("em dash") << 0x97 << 0x2014;
        QTest::newRow("trade mark") << 0x99 << 0x2122;
        QTest::newRow("undefined 9D") << 0x9D << 0x009D;
        QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
        QTest::newRow("nbsp") << 0xA0 << 0x00A0;
        QTest::newRow("a grave") << 0xE0 << 0x00E0;
        QTest::newRow("e acute") << 0xE9 << 0x00E9;
        QTest::newRow("y diaeresis") << 0xFF << 0x00FF;
    }
    void specialRow()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        const QString s = fromCp1252(QByteArray(1, char(byte)));
        QCOMPARE(int(s.at(0).unicode()), unicode);
        QCOMPARE(toCp1252(QString(QChar(char16_t(unicode)))), QByteArray(1, char(byte)));
    }

    void unmappable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // The byte literal is split after \x93 because the b of "bella" is a hex digit and would
        // be read as part of the escape.
        QTest::newRow("italian text") << QStringLiteral("Città è “bella” – 10 €")
                                      << QByteArray("Citt\xE0 \xE8 \x93" "bella\x94 \x96 10 \x80");
        // Byte 0x80 belongs to the euro sign, so U+0080 cannot use it, unlike U+0081.
        QTest::newRow("U+0080 has no byte") << QString(QChar(0x80)) << QByteArray("?");
        QTest::newRow("cyrillic") << QStringLiteral("aЖb") << QByteArray("a?b");
        // The emoji takes two UTF-16 units, yet the pair must give one question mark, not two.
        QTest::newRow("emoji is one character") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        QTest::newRow("lone surrogate") << (QStringLiteral("x") + QChar(0xD800)) << QByteArray("x?");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void unmappable()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp1252(text), bytes);
    }
};
QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
