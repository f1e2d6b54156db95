// The line and field readers: line ends, short lines, every reader on its cases.
#include <QDate>
#include <QTemporaryDir>
#include <QtTest>
#include "lettore.h"
#include "impTest.h"
#include "itformat.h"

using lettura::Lettore;

// Checks a reader of semicolon-separated, fixed-width records: how it cuts a file into lines, what
// its field readers return and how far they move the position. The line tests write bytes to a
// temporary file through file() and read them back in order; the field tests hand the reader a
// single line in memory. A slot ending in _data fills a table, and Qt Test runs the slot of the
// same name once per row. The last table reads numbers twice, with the functions under test and
// with a general parser that serves as the reference.
class TestLettore : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    QString file(const QByteArray &dati)
    {
        // The counter gives each call a new name, so a later file never overwrites one that a
        // reader may still have open.
        const QString p = tmp.filePath(QString::number(++n_) + ".000");
        it::scrivi(p, dati);
        return p;
    }
    int n_ = 0;

    static Lettore *su(Lettore &l, const QByteArray &campo)
    {
        // The field starts at position 4, counted from 1, after the two type letters and their
        // semicolon; campi() measures each advance from there.
        l.impostaRiga("AA;" + campo + ";");
        return &l;
    }

private slots:
    void fineRiga()
    {
        Lettore l;
        // CR LF and a lone CR both end a line, so the bytes after abc (CR, CR LF) close that line
        // and then an empty one.
        QVERIFY(l.apriFile(file("AB;1\r\nAC;22\rAD;3\nx\r\nabc\r\r\nAE;9")));
        QCOMPARE(l.leggiRiga(), QByteArray("AB"));
        QCOMPARE(l.riga(), QByteArray("AB;1"));
        QCOMPARE(l.leggiRiga(), QByteArray("AC"));
        QCOMPARE(l.leggiRiga(), QByteArray("AD"));   // a lone LF is data
        QCOMPARE(l.riga(), QByteArray("AD;3\nx"));
        // A field normally starts at 4, so 9 lets the check below tell a kept position from a
        // reset one.
        l.setPosizione(9);
        QCOMPARE(l.leggiRiga(), QByteArray());       // 3 characters: no type, position kept
        QCOMPARE(l.riga(), QByteArray("abc"));
        QCOMPARE(l.posizione(), 9);
        QCOMPARE(l.leggiRiga(), QByteArray());       // an empty line
        QCOMPARE(l.lunghezza(), 0);
        QCOMPARE(l.leggiRiga(), QByteArray("AE"));   // a last line without terminator
        // Past the last line the current line is empty, and the field readers fall back to their
        // blank values: no text, 0, a null date, unit 1.
        QCOMPARE(l.leggiRiga(), QByteArray());
        QCOMPARE(l.riga(), QByteArray());
        QCOMPARE(l.leggiTesto(6), QString());
        QCOMPARE(l.leggiQta().raw, 0);
        QVERIFY(l.leggiData().isNull());
        QCOMPARE(l.leggiUmi(), 1);
        QVERIFY(!l.apriFile(tmp.filePath("manca.000")));
        QVERIFY(!l.apriFile(QString()));
    }

    // A long line keeps its true length; a CR LF split across the read buffer still
    // ends one line.
    void righeLunghe()
    {
        QByteArray a(70000, 'x');
        a[65535] = '\r';
        a[65536] = '\n';
        // The first line takes 603 bytes plus 2 for its CR LF, so 65535 - 605 = 64930 letters put
        // the next CR at offset 65535 and its LF at 65536, either side of a 65536-byte boundary.
        QByteArray dati = "AB;" + QByteArray(600, 'y') + "\r\n" + a.mid(0, 65535 - 605) + "\r\nAC;z";
        Lettore l;
        QVERIFY(l.apriFile(file(dati)));
        QCOMPARE(l.leggiRiga(), QByteArray("AB"));
        QCOMPARE(l.lunghezza(), 603);
        // The text kept is cut at the limit, so the true length of 603 can only come from
        // lunghezza().
        QCOMPARE(l.riga().size(), Lettore::LunghezzaMassima);
        QCOMPARE(l.leggiRiga(), QByteArray("xx"));
        // If the LF of the split pair counted as a line end of its own, this call would return an
        // empty type instead of AC.
        QCOMPARE(l.leggiRiga(), QByteArray("AC"));
        QCOMPARE(l.riga(), QByteArray("AC;z"));
    }

    void campi_data()
    {
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<QString>("lettore");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("qta") << QByteArray("0000001,500") << "qta" << "1.5000";
        QTest::newRow("qta-neg") << QByteArray("-000001,500") << "qta" << "-1.5000";
        QTest::newRow("qta-punto") << QByteArray("0000002.250") << "qta" << "2.2500";
        QTest::newRow("qta-spazi") << QByteArray(11, ' ') << "qta" << "0.0000";
        QTest::newRow("qta-lettera") << QByteArray("00000a1,500") << "qta" << "0.0000";
        // Only one separator is accepted, as the decimal mark; grouped thousands make the whole
        // field 0 instead of a partly read number.
        QTest::newRow("qta-gruppi") << QByteArray("1.000.000,5") << "qta" << "0.0000";
        QTest::newRow("qta-due-sep") << QByteArray("0001,000,50") << "qta" << "0.0000";
        QTest::newRow("data-zero") << QByteArray("00000000") << "data" << "null";
        QTest::newRow("data-spazi") << QByteArray(8, ' ') << "data" << "null";
        QTest::newRow("data") << QByteArray("20250315") << "data" << "2025-03-15";
        // Days and months out of range carry over: February 2025 has 28 days, so day 30 becomes 2
        // March. In the same way month 13 is the next January, month 0 the previous December and
        // day 0 the last day of the month before.
        QTest::newRow("data-riporto") << QByteArray("20250230") << "data" << "2025-03-02";
        QTest::newRow("data-mese13") << QByteArray("20251305") << "data" << "2026-01-05";
        QTest::newRow("data-mese0") << QByteArray("20250010") << "data" << "2024-12-10";
        QTest::newRow("data-giorno0") << QByteArray("20250300") << "data" << "2025-02-28";
        QTest::newRow("data-corta") << QByteArray("2025031 ") << "data" << "null";
        QTest::newRow("data-lettera") << QByteArray("2025a315") << "data" << "null";
        // Carrying month 99 of the year 9999 would pass into a five-digit year; the result is null
        // instead.
        QTest::newRow("data-fuori") << QByteArray("99999999") << "data" << "null";
        QTest::newRow("umi-2") << QByteArray("2") << "umi" << "2";
        QTest::newRow("umi-1") << QByteArray("1") << "umi" << "1";
        // Anything but 2 in these rows gives unit 1, so a blank or zero unit never reaches the
        // caller as 0.
        QTest::newRow("umi-0") << QByteArray("0") << "umi" << "1";
        QTest::newRow("umi-spazio") << QByteArray(" ") << "umi" << "1";
        QTest::newRow("bool-1") << QByteArray("1") << "bool" << "1";
        QTest::newRow("bool-7") << QByteArray("7") << "bool" << "1";
        QTest::newRow("bool-0") << QByteArray("0") << "bool" << "0";
        QTest::newRow("bool-spazio") << QByteArray(" ") << "bool" << "0";
        QTest::newRow("bool-lettera") << QByteArray("S") << "bool" << "0";
        QTest::newRow("long") << QByteArray("  123") << "long5" << "123";
        // Halves round to the even neighbour: 2,5 gives 2 while 3,5 gives 4.
        QTest::newRow("long-meta-pari") << QByteArray("002,5") << "long5" << "2";
        QTest::newRow("long-meta-dispari") << QByteArray("003,5") << "long5" << "4";
        // One more than the largest 32-bit signed integer gives 0, not a wrapped negative number.
        QTest::newRow("long-32bit") << QByteArray("2147483648") << "long10" << "0";
        QTest::newRow("long-max") << QByteArray("2147483647") << "long10" << "2147483647";
        QTest::newRow("long-testo") << QByteArray("12 34") << "long5" << "0";
        QTest::newRow("valuta") << QByteArray("000001234") << "valuta9" << "1234.0000";
        QTest::newRow("testo") << QByteArray("ABCD  ") << "testo6" << "ABCD";
        // Byte 0x92 is a curly apostrophe in Windows-1252 but a control character in Latin-1, so
        // this row fails if the text is decoded as Latin-1.
        QTest::newRow("testo-cp1252") << QByteArray("\xe0\x92 ") << "testo3" << QString::fromUtf8("à’");
        QTest::newRow("testoNull") << QByteArray("      ") << "testoNull6" << "null";
    }
    void campi()
    {
        QFETCH(QByteArray, campo);
        QFETCH(QString, lettore);
        QFETCH(QString, atteso);
        Lettore l;
        su(l, campo);
        QString v;
        int avanzamento = 0;
        if (lettore == "qta") {
            const Currency c = l.leggiQta();
            // The raw value counts ten-thousandths. Division and remainder both truncate towards
            // zero, so -15000 gives -1 and -5000, and qAbs keeps a second minus out of the
            // decimals.
            v = QString::number(c.raw / 10000) + "." + QString::number(qAbs(c.raw % 10000)).rightJustified(4, '0');
            // Between -1 and 0 the whole part is 0 and loses the sign, so it is put back: -5000
            // becomes -0.5000.
            if (c.raw < 0 && c.raw > -10000) v.prepend('-');
            avanzamento = 12;
        } else if (lettore == "data") {
            const Value d = l.leggiData();
            v = d.isNull() ? "null" : d.toDate().toString(Qt::ISODate);
            avanzamento = 9;
        } else if (lettore == "umi") {
            v = QString::number(l.leggiUmi());
            avanzamento = 2;
        } else if (lettore == "bool") {
            v = l.leggiBool() ? "1" : "0";
            avanzamento = 2;
        } else if (lettore.startsWith("long")) {
            // The width is the number at the end of the reader's name: long10 reads 10 characters
            // and advances 11, the separator included.
            const int w = lettore.mid(4).toInt();
            v = QString::number(l.leggiLong(w));
            avanzamento = w + 1;
        } else if (lettore.startsWith("valuta")) {
            const int w = lettore.mid(6).toInt();
            const Currency c = l.leggiValuta(w);
            v = QString::number(c.raw / 10000) + "." + QString::number(c.raw % 10000).rightJustified(4, '0');
            avanzamento = w + 1;
        } else if (lettore.startsWith("testoNull")) {
            // This branch must come before the plain text one, which cuts five letters and would
            // turn testoNull6 into Null6, a width of 0.
            const Value t = l.leggiTestoNull(lettore.mid(9).toInt());
            v = t.isNull() ? "null" : t.toString();
            avanzamento = lettore.mid(9).toInt() + 1;
        } else {
            const int w = lettore.mid(5).toInt();
            v = l.leggiTesto(w);
            avanzamento = w + 1;
        }
        QCOMPARE(v, atteso);
        // The advance depends on the field's width alone, so a rejected value still leaves the
        // next field aligned.
        QCOMPARE(l.posizione(), 4 + avanzamento);
    }

    // Fields beyond the end of the line give their empty values and still advance.
    void oltreLaRiga()
    {
        Lettore l;
        l.impostaRiga("AA;12");
        QCOMPARE(l.leggiTesto(6), QString("12"));
        // The advance is the full 6 + 1 from position 4, though the line held just two characters
        // of the field.
        QCOMPARE(l.posizione(), 11);
        QCOMPARE(l.leggiTesto(6), QString());
        QCOMPARE(l.posizione(), 18);
        QCOMPARE(l.leggiLong(4), 0);
        QVERIFY(l.leggiTestoNull(3).isNull());
        QVERIFY(l.leggiData().isNull());
        QCOMPARE(l.leggiQta().raw, 0);
        QVERIFY(!l.leggiBool());
        QCOMPARE(l.leggiUmi(), 1);
        l.setPosizione(-5);
        QCOMPARE(l.leggiTesto(3), QString());
        // Start, width and separator add up to exactly INT_MAX (1073741823 twice, plus 1), the
        // largest position an int can hold.
        l.setPosizione(INT_MAX / 2);
        QCOMPARE(l.leggiTesto(INT_MAX / 2), QString());
        QVERIFY(l.posizione() > 0);
    }

    // Numbers are read as the general Italian reader reads them, whether the file's own
    // short forms or anything else a field may hold.
    void numeri_data()
    {
        QTest::addColumn<QByteArray>("testo");
        for (const char *t : {"0001234,500", "-0001234,500", "0000000,000", "-0", "00042", "42", " 7 ", "2,5", "3,5", "2.5",
                              "-2,5", "0,0001", "0,00005", "1,23456", "99999999999999,9999", "999999999999999",
                              "2147483647", "2147483648", "-2147483648", "999999999", "1000000000", ",5", "5,", "+5",
                              "+0001,000", "1,2,3", "1.2,3", "", " ", "-", "abc", "12a", "0012 3", "0000007,000"})
            QTest::newRow(t) << QByteArray(t);
    }
    void numeri()
    {
        QFETCH(QByteArray, testo);
        const QByteArray t = testo.trimmed();
        static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]*[.,]?[0-9]*$"));
        // The pattern alone would also match an empty text or a bare sign, hence the demand for at
        // least one digit.
        const bool valida = forma.match(QString::fromLatin1(t)).hasMatch() && t.count(QByteArrayView(".")) + t.count(QByteArrayView(",")) <= 1
                            && std::any_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
        QString generale = QString::fromLatin1(t);
        // In these fields a point is a decimal mark, so 2.5 goes to the general parser as 2,5.
        generale.replace(QLatin1Char('.'), QLatin1Char(','));
        const std::optional<Currency> q = valida ? itfmt::parseCurrency(generale, false) : std::nullopt;
        const std::optional<qint32> n = valida ? itfmt::parseInt(generale, false) : std::nullopt;
        // The untrimmed bytes are passed on purpose: the functions under test must cope with the
        // blanks of " 7 " themselves.
        const auto lq = lettura::leggiNumero(testo);
        const auto ln = lettura::leggiIntero(testo);
        // QCOMPARE leaves the test on a mismatch, so the dereference of lq below is reached only
        // when both results hold a value.
        QCOMPARE(lq.has_value(), q.has_value());
        if (q) QCOMPARE(lq->raw, q->raw);
        QCOMPARE(ln.has_value(), n.has_value());
        if (n) QCOMPARE(*ln, *n);
    }
};

QTEST_MAIN(TestLettore)
#include "tst_lettore.moc"
