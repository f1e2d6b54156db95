// The field encoders, the characters of Windows-1252, the export id and the shared
// record blocks, on their own.
#include <QtTest>
#include <functional>
#include "scrittore.h"
#include "codifica.h"
#include "tracciato.h"
#include "itformat.h"

using namespace scrittura;
using Scrivi = std::function<void(Riga &)>;
// Lets a Scrivi travel through a QTest data column, which stores its cells by metatype. The macro
// must stand at global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(Scrivi)

namespace {
// Wraps the number as a Currency, so a case written with cur() exercises the fixed-point path and
// one with a bare Value(2.0) the double path.
Value cur(double v) { return Value(Currency::fromDouble(v)); }

// A line of record `tipo` with its fields empty up to field `campo` (its ordinal), which
// the block under test writes next.
Riga finoAl(int tipo, int campo)
{
    // The head has fixed widths (a year, sixteen spaces, fifteen zeros, each closed by ';'),
    // because the tests later compare byte positions and the whole line's length with the layout.
    Riga r(tipo, QByteArray(";2025;") + QByteArray(16, ' ') + ';' + QByteArray(15, '0') + ';');
    while (r.prossimo() < campo) r.vuoto();
    // The line stands exactly at `campo` only if the head ends before it; for an earlier ordinal
    // the loop writes nothing and the line stays further on.
    return r;
}
// What the block wrote from field `campo` on.
QByteArray blocco(const Riga &r, int tipo, int campo) { return r.b.mid(tracciato::campi(tipo).at(campo - 1).posizione - 1); }
}

// The tests are mostly tables: a _data slot lists the cases and the slot of the same name runs
// once per row. Expected bytes are spelled out, so a change of width, padding or separator shows
// up here.
class TestFormato : public QObject {
    Q_OBJECT
private slots:
    void encoders_data()
    {
        QTest::addColumn<QByteArray>("atteso");
        QTest::addColumn<QByteArray>("ottenuto");
        // Each case gets a fresh, empty Riga, so its bytes are just the field under test with the
        // closing ';'. The encoding runs while the table is built; encoders() only compares.
        auto riga = [](auto f) { Riga r; f(r); return r.b; };
        // Text is left-aligned and padded with spaces to the width: four letters in five places
        // leave one space before the ';'.
        QTest::newRow("A5") << QByteArray("ABCD ;") << riga([](Riga &r) { r.testo(Value("ABCD"), 5); });
        QTest::newRow("A16 pieno") << QByteArray("ABCDEFGHIJKLMNOP;") << riga([](Riga &r) { r.testo(Value("ABCDEFGHIJKLMNOP"), 16); });
        QTest::newRow("A6 Null") << QByteArray("      ;") << riga([](Riga &r) { r.testo(Value(), 6); });
        QTest::newRow("N5") << QByteArray("00042;") << riga([](Riga &r) { r.numero(Value(42), 5); });
        // A double is accepted when its value is whole; 2.5 in the same field is among the refused
        // cases.
        QTest::newRow("N1 2,0") << QByteArray("2;") << riga([](Riga &r) { r.numero(Value(2.0), 1); });
        QTest::newRow("N9 Null") << QByteArray("000000000;") << riga([](Riga &r) { r.numero(Value(), 9); });
        QTest::newRow("N9 1200") << QByteArray("000001200;") << riga([](Riga &r) { r.numero(cur(1200), 9); });
        // A flag is written as 1 for a true value however it is stored: -1 gives "1", with no
        // sign.
        QTest::newRow("F -1") << QByteArray("1;") << riga([](Riga &r) { r.flag(Value(-1)); });
        QTest::newRow("F true") << QByteArray("1;") << riga([](Riga &r) { r.flag(Value(true)); });
        QTest::newRow("F Null") << QByteArray("0;") << riga([](Riga &r) { r.flag(Value()); });
        QTest::newRow("F 0") << QByteArray("0;") << riga([](Riga &r) { r.flag(Value(0)); });
        QTest::newRow("D") << QByteArray("20250307;") << riga([](Riga &r) { r.data(Value(QDate(2025, 3, 7))); });
        QTest::newRow("D Null") << QByteArray("        ;") << riga([](Riga &r) { r.data(Value()); });
        // A quantity takes seven integer digits, a comma and three decimals, then its unit as a
        // field of its own: 1234.5 with unit 2 gives 0001234,500 and 2.
        QTest::newRow("Q t") << QByteArray("0001234,500;2;") << riga([](Riga &r) { r.quantita(cur(1234.5), Value(2)); });
        // With a zero quantity the unit is written as 0 too, whatever was passed: here the 2 is
        // dropped.
        QTest::newRow("Q 0 t") << QByteArray("0000000,000;0;") << riga([](Riga &r) { r.quantita(cur(0), Value(2)); });
        QTest::newRow("Q unita Null") << QByteArray("0000003,000;0;") << riga([](Riga &r) { r.quantita(cur(3), Value()); });
        // A Null quantity counts as zero, so its unit 1 is dropped in the same way.
        QTest::newRow("Q Null") << QByteArray("0000000,000;0;") << riga([](Riga &r) { r.quantita(Value(), Value(1)); });
        // The smallest quantity the field can show is still not zero, so it keeps its unit.
        QTest::newRow("Q 0,001 kg") << QByteArray("0000000,001;1;") << riga([](Riga &r) { r.quantita(cur(0.001), Value(1)); });
        // Without a unit argument no unit field is written, not even an empty one.
        QTest::newRow("q") << QByteArray("0000012,250;") << riga([](Riga &r) { r.quantita(cur(12.25)); });
        QTest::newRow("P") << QByteArray("001;272;") << riga([](Riga &r) { r.luogo(Value(1), Value(272)); });
        QTest::newRow("P Null") << QByteArray("000;000;") << riga([](Riga &r) { r.luogo(Value(), Value()); });
        ComuniRinnovati c;
        // The six digits are a new pair of three-digit codes: 113001 stands for 113 and 001, which
        // the next entry renews in its turn.
        c.aggiungi(90, 1, QStringLiteral("113001"));
        c.aggiungi(113, 1, QStringLiteral("058091"));
        c.aggiungi(90, 1, QStringLiteral("111023"));   // a second entry of the same pair: not taken
        c.aggiungi(5, 5, QStringLiteral("12345"));     // not six digits: nothing
        // Renewals are followed to the end of the chain: 90/1 becomes 113/1, which becomes
        // 058/091. Had the later entry for 90/1 replaced the first, the result would be 111;023.
        QTest::newRow("P rinnovato due volte") << QByteArray("058;091;") << riga([&](Riga &r) { r.luogo(Value(90), Value(1), &c); });
        // The five-digit entry leaves the pair as it was, so 5/5 is only padded to 005;005.
        QTest::newRow("P non sei cifre") << QByteArray("005;005;") << riga([&](Riga &r) { r.luogo(Value(5), Value(5), &c); });
    }
    void encoders()
    {
        QFETCH(QByteArray, atteso);
        QFETCH(QByteArray, ottenuto);
        QCOMPARE(ottenuto, atteso);
    }

    // Quantities and numbers are written by integer arithmetic: the same text as the
    // general Italian formatter gives with the file's patterns (for the values the file
    // holds exactly: whole thousandths, whole numbers).
    void cifreComeIlFormato_data()
    {
        QTest::addColumn<qint64>("grezzo");   // value x 10000
        // All are multiples of 10, so none has a fourth decimal. 10 is 0.001, 12345670 is
        // 1234.567, 99999999990 is 9999999.999, the largest quantity of seven integer digits; the
        // last value has eleven.
        for (qint64 v : {0LL, 10LL, 50LL, 5000LL, 10000LL, 12345670LL, 99999990LL, 99999999990LL, 123456789012340LL})
            QTest::newRow(qPrintable(QString::number(v))) << v;
    }
    void cifreComeIlFormato()
    {
        QFETCH(qint64, grezzo);
        const Currency c = Currency::fromRaw(grezzo);
        QCOMPARE(codificaQuantita(Value(c)), itfmt::format(c, QStringLiteral("0000000.000")).toLatin1());
        // Integer division drops the decimals: 12345670 gives 1234, a whole number for the number
        // fields.
        const Currency intero = Currency::fromInt(c.raw / Currency::Scale);
        QCOMPARE(codificaNumero(Value(intero), 5), itfmt::format(intero, QStringLiteral("00000")).toLatin1());
        // A number field of a line, in each width: the same digits, and refused exactly when
        // they are more than its width.
        for (int n : {1, 2, 3, 4, 5, 9, 12}) {
            // The same whole number is tried as a Currency and as a plain integer, since both
            // kinds of value must give the same digits.
            for (const Value &v : {Value(intero), Value(c.raw / Currency::Scale)}) {
                Riga r;
                r.numero(v, n);
                // This holds for refused numbers too: the digits still go into the line uncut, and
                // only campoFuori tells that they do not fit.
                QCOMPARE(r.b, codificaNumero(v, n) + ';');
                // 1234, for instance, must be noted at widths 1 to 3 and accepted from 4 on.
                QCOMPARE(r.campoFuori == 0, tracciato::numeroScrivibile(intero, n));
            }
        }
    }

    // A value its field cannot hold exactly is never cut, rounded or replaced: the line
    // notes its field, the value and why, and the writer refuses the declaration.
    void rifiutati_data()
    {
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("motivo");
        using F = Scrivi;
        // Each lambda is wrapped in F because QTest checks a cell's type against its column's, and
        // a bare lambda has a type of its own. It is run later, in rifiutati(), on a line that can
        // be inspected.
        QTest::addColumn<F>("scrivi");
        QTest::newRow("A16 troppo lungo") << QByteArray("A") << "\"ABCDEFGHIJKLMNOPQRST\"" << "il campo vi ha 16 caratteri"
                                         << F([](Riga &r) { r.testo(Value("ABCDEFGHIJKLMNOPQRST"), 16); });
        // The six characters also exceed the width of 5, yet the reason expected is the line
        // break.
        QTest::newRow("A5 CR LF") << QByteArray("A") << "\"AB\\x0D\\x0ACD\"" << "ritorno a capo"
                                 << F([](Riga &r) { r.testo(Value("AB\r\nCD"), 5); });
        // Any other control character: never written, quoted by its code.
        QTest::newRow("A5 TAB") << QByteArray("A") << "\"AB\\x09CD\"" << "carattere di controllo (codice 9)"
                               << F([](Riga &r) { r.testo(Value("AB\tCD"), 5); });
        // The NUL is joined in as a QChar because inside a plain C string literal it would end the
        // text at "AB".
        QTest::newRow("A5 NUL") << QByteArray("A") << "\"AB\\x00CD\"" << "carattere di controllo (codice 0)"
                               << F([](Riga &r) { r.testo(Value(QStringLiteral("AB") + QChar(0) + QStringLiteral("CD")), 5); });
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the C and D would become part of the code.
        QTest::newRow("A5 DEL") << QByteArray("A") << "\"AB\\x7FCD\"" << "carattere di controllo (codice 127)"
                               << F([](Riga &r) { r.testo(Value("AB\x7F" "CD"), 5); });
        QTest::newRow("codice ESC") << QByteArray("C") << "\"\\x1B1234\"" << "carattere di controllo (codice 27)"
                                   << F([](Riga &r) { r.codice(Value("\x1B" "1234"), 16); });
        QTest::newRow("A6 fuori dal codice") << QByteArray("A") << QString::fromUtf8("\"a\u0219b\"") << "non può rappresentare"
                                            << F([](Riga &r) { r.testo(Value(QStringLiteral("a\u0219b")), 6); });
        QTest::newRow("codice troppo lungo") << QByteArray("C") << "\"12345678901234567\"" << "un codice non può essere accorciato"
                                            << F([](Riga &r) { r.codice(Value("12345678901234567"), 16); });
        // The value is quoted in Italian form with four decimals, so the part that makes it unfit
        // can be seen.
        QTest::newRow("N1 2,5") << QByteArray("N") << "2,5000" << "non è un numero intero" << F([](Riga &r) { r.numero(Value(2.5), 1); });
        QTest::newRow("N9 1200,5") << QByteArray("N") << "1.200,5000" << "non è un numero intero"
                                  << F([](Riga &r) { r.numero(cur(1200.5), 9); });
        QTest::newRow("N2 123") << QByteArray("N") << "123" << "2 cifre e nessun segno" << F([](Riga &r) { r.numero(Value(123), 2); });
        // One digit would fit the width; it is the sign that has no place in the field.
        QTest::newRow("N5 -1") << QByteArray("N") << "-1" << "cifre e nessun segno" << F([](Riga &r) { r.numero(Value(-1), 5); });
        // Raw 5 is 0.0005, which three decimals could only show as 0,000 or 0,001; it is refused
        // instead of rounded.
        QTest::newRow("Q 0,0005") << QByteArray("Q") << "0,0005" << "al massimo tre decimali"
                                 << F([](Riga &r) { r.quantita(Value(Currency::fromRaw(5)), Value(1)); });
        QTest::newRow("Q -5") << QByteArray("Q") << "-5,000" << "7 cifre intere e nessun segno"
                             << F([](Riga &r) { r.quantita(cur(-5), Value(1)); });
        // Ten million is the first whole quantity with eight integer digits, one more than the
        // field has.
        QTest::newRow("q 10.000.000") << QByteArray("q") << "10.000.000,000" << "7 cifre intere"
                                     << F([](Riga &r) { r.quantita(cur(10000000)); });
    }
    void rifiutati()
    {
        QFETCH(QString, valore);
        QFETCH(QString, motivo);
        QFETCH(Scrivi, scrivi);
        // The head fills field 1 and bytes 1 to 3, so the value under test is field 2 and starts
        // at byte 4, counted from 1.
        Riga r(QByteArray("XX;"));
        scrivi(r);
        QCOMPARE(r.campoFuori, 2);
        QCOMPARE(r.posizioneFuori, 4);
        QCOMPARE(r.valoreFuori, valore);
        QVERIFY2(r.motivoFuori.contains(motivo), qPrintable(r.motivoFuori));
    }

    void caratteri()
    {
        QCOMPARE(codificaTesto(Value(QStringLiteral("àèéìòù")), 6), QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9"));
        QCOMPARE(codificaTesto(Value(QStringLiteral("dell'Università")), 15), QByteArray("dell'Universit\xE0"));
        // The curly apostrophe is beyond Latin-1 but has the single byte 0x92 in Windows-1252.
        QCOMPARE(codificaTesto(Value(QStringLiteral("\u2019")), 1), QByteArray("\x92"));
        // A letter and its combining accent are composed first and take one byte, so a space fills
        // the second place.
        QCOMPARE(codificaTesto(Value(QStringLiteral("e\u0300")), 2), QByteArray("\xE8 "));
        // A mark just past the field composes with the field's last letter: it fits.
        QCOMPARE(codificaTesto(Value(QStringLiteral("abcde\u0301")), 5), QByteArray("abcd\xE9"));
        // The same text through a line: six characters come in, five bytes go out, and nothing
        // must be noted as refused.
        Riga r(QByteArray("XX;"));
        r.testo(Value(QStringLiteral("abcde\u0301")), 5);
        QCOMPARE(r.campoFuori, 0);
        // The second value refused is not the one named: the first is.
        r.testo(Value(QStringLiteral("\u0219a")), 3);
        r.testo(Value(QStringLiteral("ABCDEF")), 3);
        // Field 2 took bytes 4 to 8 and its ';' byte 9, so the first refused value is field 3 at
        // byte 10. The refusal in field 4 must not overwrite it.
        QCOMPARE(r.campoFuori, 3);
        QCOMPARE(r.posizioneFuori, 10);
    }

    // Columns are found by name whatever the case, the first of two equal names wins, and
    // a name built at run time in the place of another is not taken for the other.
    void colonne()
    {
        Connection cn;
        QVERIFY(cn.open(QStringLiteral(":memory:"), false, true));
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE T (a INTEGER, Bb TEXT, cc INTEGER)")));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO T VALUES (1, 'x', 3)")));
        Comando c;
        // The fourth column, A, repeats the name of the first apart from its case; the lookups of
        // "a" and "A" must both give 0, not 3.
        QVERIFY(c.prepara(cn, QStringLiteral("SELECT a, Bb, cc, 9 AS A, a AS altro FROM T")));
        QCOMPARE(c.colonna("a"), 0);
        QCOMPARE(c.colonna("A"), 0);
        QCOMPARE(c.colonna("bB"), 1);
        QCOMPARE(c.colonna("CC"), 2);
        QCOMPARE(c.colonna("altro"), 4);
        QCOMPARE(c.colonna("manca"), -1);
        QCOMPARE(c.colonna(""), -1);
        // The names are written into one buffer, so the address stays the same while the text
        // changes; a lookup that remembered names by address alone would give a stale index. The
        // second round asks again for names already looked up.
        for (int giro = 0; giro < 2; ++giro) {
            char nome[8];
            for (const char *n : {"bb", "cc", "b", "ccc", "a"}) {
                qstrcpy(nome, n);
                const int atteso = QByteArray(n) == "bb" ? 1 : QByteArray(n) == "cc" ? 2 : QByteArray(n) == "a" ? 0 : -1;
                QCOMPARE(c.colonna(nome), atteso);
            }
        }
    }

    void idEsportazione_data()
    {
        QTest::addColumn<qint64>("saID");
        QTest::addColumn<QByteArray>("atteso");
        // The id is the number padded to three digits, then year, month, day, hour, minute and
        // second in two digits each: 007 and 260307140509, fifteen characters.
        QTest::newRow("7") << qint64(7) << QByteArray("007260307140509");
        // Five digits and the twelve of the time would make seventeen, so the id is cut to fifteen
        // and loses the seconds, 09.
        QTest::newRow("12345") << qint64(12345) << QByteArray("123452603071405");
    }
    void idEsportazione()
    {
        QFETCH(qint64, saID);
        QFETCH(QByteArray, atteso);
        QCOMPARE(scrittura::idEsportazione(saID, QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))), atteso);
    }

    void elenchiOperazioni()
    {
        // The character's position gives the operation's number: the ones at places 3 and 13 give
        // R3 and R13.
        QCOMPARE(elencoOperazioni(Value("0010000000001"), QLatin1Char('R'), 13), QStringLiteral("R3,R13"));
        QCOMPARE(elencoOperazioni(Value(), QLatin1Char('R'), 13), QString());
        // A text shorter than the number of operations is accepted; the missing places count as
        // not set.
        QCOMPARE(elencoOperazioni(Value("001"), QLatin1Char('R'), 13), QStringLiteral("R3"));
        const QString d = elencoOperazioni(Value("111111111111111"), QLatin1Char('D'), 15);
        QCOMPARE(d, QStringLiteral("D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15"));
        // The longest D list: nine codes of two characters, six of three and fourteen commas make
        // 18 + 18 + 14 = 50.
        QCOMPARE(d.size(), 50);
    }

    void valoreDiControllo()
    {
        QByteArray h(457, 'A');
        // The value is the sum of the bytes modulo 10000: 457 times 65 is 29705, which gives 9705.
        QCOMPARE(valoreControllo(h), (457 * 65) % 10000);
        QByteArray h2 = h;
        h2[300] = 'B';
        QVERIFY(valoreControllo(h2) != valoreControllo(h));
        // Bytes beyond 457 do not count.
        QCOMPARE(valoreControllo(h + "ZZZ"), valoreControllo(h));
    }

    void bloccoOperazioni_data()
    {
        QTest::addColumn<QStringList>("codici");
        QTest::addColumn<QList<QByteArray>>("righe");
        const QByteArray vuoto = "0000000,000;0; ;";
        // Builds an expected block of fifteen slots from the few filled ones. Slots 1 to 13 end
        // with a letter field, 14 and 15 have none, so their empty form is shorter.
        auto riga = [&](QMap<int, QByteArray> pieni) {
            QByteArray r;
            for (int s = 1; s <= 15; ++s)
                r += pieni.contains(s) ? pieni[s] : (s <= 13 ? vuoto : QByteArray("0000000,000;0;"));
            return r;
        };
        // R3 and D3 share slot 3, which has room for one quantity and one letter; the second
        // therefore needs a line of its own, R before D.
        QTest::newRow("R3 e D3") << QStringList{"R3", "D3"}
                                 << QList<QByteArray>{riga({{3, "0000010,000;1;R;"}}), riga({{3, "0000010,000;1;D;"}})};
        QTest::newRow("D14 D15 senza lettera") << QStringList{"D14", "D15"}
                                               << QList<QByteArray>{riga({{14, "0000010,000;1;"}, {15, "0000010,000;1;"}})};
        // R14 finds no slot, although slot 14 exists for D14: it must neither fill that slot nor
        // cause a second line.
        QTest::newRow("R14 ignorato") << QStringList{"R14", "R1"} << QList<QByteArray>{riga({{1, "0000010,000;1;R;"}})};
        // One reading of a code, the layout's: a code as stored, never trimmed or folded
        // into another (the judge refuses it before).
        QTest::newRow("r3, R03, \" R4\", \"D5 \" ignorati")
            << QStringList{"r3", "R03", " R4", "D5 ", "R2"} << QList<QByteArray>{riga({{2, "0000010,000;1;R;"}})};
    }
    void bloccoOperazioni()
    {
        QFETCH(QStringList, codici);
        QFETCH(QList<QByteArray>, righe);
        Destinazione d;
        d.azzera();
        for (const QString &c : codici) d.operazione(Value(c), cur(10), Value(1));
        QList<QByteArray> scritte;
        bool ancora = true;
        const int primo = tracciato::slotOperazioni(tracciato::ID).first()->numero;
        // scrivi() returns true while another line is needed. The limit of three, one above the
        // longest case, turns an endless answer into a failed comparison instead of a hang.
        while (ancora && scritte.size() < 3) {
            Riga r = finoAl(tracciato::ID, primo);
            ancora = d.scrivi(r);
            // The empty fields and the block together must end exactly at the record's length, so
            // a missing or extra field is caught here.
            QCOMPARE(r.b.size(), tracciato::lunghezzaRecord(tracciato::ID));
            scritte << blocco(r, tracciato::ID, primo);
        }
        QCOMPARE(scritte, righe);
    }

    void bloccoGestione()
    {
        Gestione g;
        g.azzera(cur(0), Value(1), cur(0), cur(0), Value(1), cur(0));
        QVERIFY(!g.haQuantita());
        QVERIFY(!g.operazione(Value(1), Value("R14"), cur(5), Value(1)));   // no slot, no total
        QVERIFY(!g.operazione(Value(4), Value("R1"), cur(5), Value(1)));    // no such position
        QVERIFY(!g.operazione(Value(2), Value("D1"), cur(5), Value(1)));    // D1 is qtaDep, not a row
        // A position by the one whole-number rule: 1.4 is none, 1.0 is 1.
        QVERIFY(!g.operazione(Value(1.4), Value("R3"), cur(5), Value(1)));
        QVERIFY(!g.operazione(Value(2.5), Value("D2"), cur(5), Value(1)));
        QVERIFY(!g.operazione(Value(1), Value("r3"), cur(5), Value(1)));
        // None of the refused operations may have left a quantity behind.
        QVERIFY(!g.haQuantita());
        QVERIFY(g.operazione(Value(1.0), Value("R4"), cur(0), Value(1)));
        QVERIFY(g.operazione(Value(1), Value("R3"), cur(2), Value(2)));
        QVERIFY(g.haQuantita());
        // The disposal block after the plant type, the recovery block after the module's number.
        const int genere = tracciato::campoDi(tracciato::BD, tracciato::Ruolo::Genere)->numero;
        const int primoR = tracciato::slotOperazioni(tracciato::BE).first()->numero;
        Riga s = finoAl(tracciato::BD, genere), r = finoAl(tracciato::BE, primoR);
        g.smaltimento(s, 1, Value(7));
        QCOMPARE(s.b.size(), tracciato::lunghezzaRecord(tracciato::BD));
        // Only recovery operations were accepted, so the disposal quantity is zero and the 7
        // passed in is written as 0.
        QVERIFY(blocco(s, tracciato::BD, genere).startsWith("0;0;0000000,000;"));
        g.recupero(r);
        QCOMPARE(r.b.size(), tracciato::lunghezzaRecord(tracciato::BE));
        // A slot here is 14 bytes, eleven for the quantity, one for the unit and two separators,
        // so offset 28 is the third slot, that of R3.
        QCOMPARE(blocco(r, tracciato::BE, primoR).mid(28, 14), QByteArray("0000002,000;2;"));
        Gestione d;
        d.azzera(cur(0), Value(1), cur(4.5), cur(0), Value(1), cur(0));
        Riga s2 = finoAl(tracciato::BD, genere);
        d.smaltimento(s2, 1, Value(7));
        // With 4.5 as the third argument of azzera() there is a disposal quantity, and the 7 now
        // appears in the line.
        QVERIFY(blocco(s2, tracciato::BD, genere).startsWith("0;7;0000004,500;"));
    }
};

// Nothing here needs a window, so the test runs with a core application and no display.
QTEST_GUILESS_MAIN(TestFormato)
#include "tst_formato.moc"
