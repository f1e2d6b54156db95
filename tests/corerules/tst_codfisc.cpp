// The fiscal-code check: messages, buttons and results, and the check characters
// against a corpus labelled by an independent checker (data/codfisc_corpus.py).
#include <QtTest>
#include <QFile>
#include "modFunz.h"
#include "msgservice.h"
#include "regoleFinestre.h"
#include "env.h"
#include "testPaths.h"

Q_DECLARE_METATYPE(Value)

namespace {
const QString richiesto = QStringLiteral("Attenzione, campo codice fiscale richiesto!");
const QString formaStrict = QStringLiteral("Attenzione, campo codice fiscale formalmente errato!");
const QString formaLenient = QStringLiteral("Attenzione, codice fiscale formalmente errato,\nconfermi codice digiato?");
const QString errato = QStringLiteral("Attenzione, codice fiscale errato,\nconfermi codice digiato?");
}

class TestCodFisc : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnv> env;
private slots:
    void init() { env = std::make_unique<TestEnv>(false); }
    void cleanup() { env.reset(); }

    void cases_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<bool>("allowEmpty");
        QTest::addColumn<bool>("lenient");
        QTest::addColumn<int>("answer");      // scripted answer, 0 = none
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");    // "" = no box
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("beeps");

        QTest::newRow("person ok") << Value("RSSMRA85T10A562S") << false << false << 0 << true << "" << 0 << 0;
        QTest::newRow("substitution ok") << Value("RSSMRA85T10A56NH") << false << false << 0 << true << "" << 0 << 0;
        QTest::newRow("lower case and blanks") << Value("  rssmra85t10a562s ") << false << false << 0 << true << "" << 0 << 0;
        QTest::newRow("business ok") << Value("12345678903") << false << false << 0 << true << "" << 0 << 0;
        QTest::newRow("business wrong, no") << Value("12345678901") << false << false << vbNo << false << errato << 36 << 1;
        QTest::newRow("business wrong, yes") << Value("12345678901") << false << false << vbYes << true << errato << 36 << 1;
        QTest::newRow("person wrong letter, no") << Value("RSSMRA85T10A562T") << false << false << vbNo << false << errato << 36 << 1;
        QTest::newRow("lenient skips check") << Value("RSSMRA85T10A562T") << false << true << 0 << true << "" << 0 << 0;
        QTest::newRow("12 chars strict") << Value("123456789012") << false << false << 0 << false << formaStrict << 16 << 0;
        QTest::newRow("12 chars lenient yes") << Value("123456789012") << false << true << vbYes << true << formaLenient << 36 << 0;
        QTest::newRow("12 chars lenient no") << Value("123456789012") << false << true << vbNo << false << formaLenient << 36 << 0;
        QTest::newRow("O in a digit place") << Value("RSSMRA85T1OA562S") << false << false << 0 << false << formaStrict << 16 << 0;
        QTest::newRow("empty") << Value("") << false << false << 0 << false << richiesto << 16 << 0;
        QTest::newRow("null") << Value() << false << false << 0 << false << richiesto << 16 << 0;
        QTest::newRow("blanks") << Value("   ") << false << true << 0 << false << richiesto << 16 << 0;
        QTest::newRow("empty allowed") << Value("  ") << true << false << 0 << true << "" << 0 << 0;
    }
    void cases()
    {
        QFETCH(Value, value);
        QFETCH(bool, allowEmpty);
        QFETCH(bool, lenient);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, text);
        QFETCH(int, style);
        QFETCH(int, beeps);
        ScriptedMessages sm;
        if (answer) sm.answer(answer);
        QCOMPARE(controllaCodFisc(value, allowEmpty, lenient), result);
        const auto boxes = sm.boxes();
        if (text.isEmpty()) {
            QCOMPARE(boxes.size(), 0);
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(msgstyle::normalizeLineBreaks(boxes[0].text), text);
            QCOMPARE(boxes[0].style, style);
            QCOMPARE(boxes[0].title, qub->Caption());
        }
        QCOMPARE(sm.beeps(), beeps);
    }

    // A stored code or postcode is judged as the declaration file carries it (the rule the
    // verification applies to what another tool stored): the blanks the file fills a field
    // with on the right are none of its own; a blank before or inside it, or another
    // character, is the wrong form, since the file would carry it and its reading give back
    // another text. Typed into a window, the same text is trimmed first (and stored so):
    // the window's check still takes it, without a box.
    void comeNelFile_data()
    {
        QTest::addColumn<Value>("memorizzato");
        QTest::addColumn<bool>("codice");       // codiceFiscaleInForma
        QTest::addColumn<bool>("cap");          // capInForma
        QTest::addColumn<QString>("nelFile");   // testoNelFile
        QTest::addColumn<bool>("digitato");     // controllaCodFisc, strict, without a box
        QTest::newRow("business code") << Value("12345678903") << true << false << "12345678903" << true;
        QTest::newRow("blanks after it") << Value("12345678903   ") << true << false << "12345678903" << true;
        QTest::newRow("a blank before it") << Value(" 12345678903") << false << false << " 12345678903" << true;
        QTest::newRow("blanks around a person's code") << Value("  RSSMRA85T10A562S ") << false << false << "  RSSMRA85T10A562S" << true;
        QTest::newRow("a blank inside it") << Value("1234567 8903") << false << false << "1234567 8903" << false;
        QTest::newRow("a tab before it") << Value("\t12345678903") << false << false << "\t12345678903" << false;
        QTest::newRow("a tab after it") << Value("12345678903\t") << false << false << "12345678903\t" << false;
        QTest::newRow("lower case") << Value("rssmra85t10a562s") << true << false << "rssmra85t10a562s" << true;
        QTest::newRow("postcode") << Value("00118") << false << true << "00118" << false;
        QTest::newRow("postcode, a blank after it") << Value("00118 ") << false << true << "00118" << false;
        QTest::newRow("postcode, a blank before it") << Value(" 0118") << false << false << " 0118" << false;
        // A code of blanks is an empty one, which the rule that requires a code refuses.
        QTest::newRow("tabs") << Value("\t\t") << true << false << "\t\t" << false;
        QTest::newRow("blanks") << Value("     ") << true << true << "" << false;
        QTest::newRow("Null") << Value() << true << true << "" << false;
        QTest::newRow("a number") << Value(qint64(12345678903)) << true << false << "12345678903" << true;
    }
    void comeNelFile()
    {
        QFETCH(Value, memorizzato);
        QFETCH(bool, codice);
        QFETCH(bool, cap);
        QFETCH(QString, nelFile);
        QFETCH(bool, digitato);
        QCOMPARE(regole::codiceFiscaleInForma(memorizzato), codice);
        QCOMPARE(regole::capInForma(memorizzato), cap);
        QCOMPARE(regole::testoNelFile(memorizzato), nelFile);
        if (digitato) {
            ScriptedMessages sm;
            QVERIFY(controllaCodFisc(memorizzato, false, false));
            QCOMPARE(sm.boxes().size(), 0);
        }
    }

    // One rule of a postcode: the windows' (capFormaValida) and the verification's of a
    // stored one (capInForma) say the same of every text, judged as the declaration file
    // carries it: the blanks on its right are the field's filling, a blank before it or
    // inside it is kept and refused. (An entry field drops the blanks typed around its
    // text before it asks.)
    void unaRegolaDelCap_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::newRow("five digits") << "00118" << true;
        QTest::newRow("a blank after them") << "00118 " << true;
        QTest::newRow("a blank before them") << " 00118" << false;
        QTest::newRow("two blanks before them") << "  00118" << false;
        QTest::newRow("four digits and a blank before them") << " 0118" << false;
        QTest::newRow("a blank inside them") << "001 18" << false;
        QTest::newRow("a tab after them") << "00118\t" << false;
        QTest::newRow("four digits") << "0118" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << "     " << true;
        QTest::newRow("letters") << "ABCDE" << false;
    }
    void unaRegolaDelCap()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QCOMPARE(capFormaValida(testo), valido);
        QCOMPARE(regole::capInForma(Value(testo)), valido);
    }

    // Every code of the corpus in strict mode, the question answered No: "ok" codes
    // pass silently, "check" codes beep and ask, "form" codes get the error box.
    void corpus()
    {
        QFile f(fixture::testData(QStringLiteral("codfisc_corpus.csv")));
        QVERIFY2(f.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(f.fileName()));
        int n = 0;
        QHash<QString, int> perLabel;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n'));
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            const int sep = line.lastIndexOf(QLatin1Char(';'));
            const QString code = line.left(sep);
            const QString label = line.mid(sep + 1);
            ScriptedMessages sm;
            sm.answer(vbNo);
            const bool r = controllaCodFisc(Value(code), false, false);
            const auto boxes = sm.boxes();
            const QString what = QStringLiteral("'%1' labelled %2").arg(code, label);
            if (label == QLatin1String("ok")) {
                QVERIFY2(r && boxes.isEmpty() && sm.beeps() == 0, qPrintable(what));
                QVERIFY2(codFiscFormaValida(code.trimmed().toUpper()), qPrintable(what));
            } else if (label == QLatin1String("check")) {
                QVERIFY2(!r && boxes.size() == 1 && sm.beeps() == 1, qPrintable(what));
                QVERIFY2(msgstyle::normalizeLineBreaks(boxes[0].text) == errato, qPrintable(what));
            } else if (label == QLatin1String("form")) {
                QVERIFY2(!r && boxes.size() == 1 && sm.beeps() == 0, qPrintable(what));
                QVERIFY2(boxes[0].text == formaStrict, qPrintable(what));
                // Lenient: the wrong form may be confirmed.
                ScriptedMessages sm2;
                sm2.answer(vbYes);
                QVERIFY2(controllaCodFisc(Value(code), false, true), qPrintable(what));
                QVERIFY2(sm2.boxes().size() == 1, qPrintable(what));
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown label ") + label));
            }
            ++perLabel[label];
            ++n;
        }
        QVERIFY(n > 3000);
        QVERIFY(perLabel.value("ok") > 1000);
        QVERIFY(perLabel.value("check") > 1000);
        QVERIFY(perLabel.value("form") > 500);
    }
};

QTEST_MAIN(TestCodFisc)
#include "tst_codfisc.moc"
