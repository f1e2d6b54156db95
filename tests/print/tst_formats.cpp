// How the printouts turn values into texts: numbers from exact fixed-point values,
// the unit rules, marks, dates, the activity code, the operation grids and the code
// grid look-up.
#include <QtTest>
#include "printFormat.h"
#include "currency.h"

using namespace prn;

// Checks the functions that turn values into printed text, covering numbers, units, check boxes,
// dates and codes, and ends with the code grid, which is filled and then searched. Most cases are
// table-driven: Qt Test runs the slot ending in _data first, then the slot of the same name once
// per row, and each QFETCH must repeat a column's name and type exactly. The registration below
// lets Value travel in those columns, so it has to come before the first addColumn that uses it.
// The grid test is the one place where order matters, because a look-up can change the grid it
// searches.
Q_DECLARE_METATYPE(Value)

class TestFormati : public QObject {
    Q_OBJECT
private slots:
    void numeri_data()
    {
        QTest::addColumn<Value>("valore");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("atteso");
        // The pattern uses the comma for grouping and the point for decimals, while the result
        // swaps them: 1234.5678 rounds to 1234.568 and prints as 1.234,568.
        QTest::newRow("grouped 3 decimals") << Value(1234.5678) << "#,##0.000" << "1.234,568";
        // Raw units are ten-thousandths, so 12345 is exactly 1.2345. The tie at the fourth decimal
        // goes up to 1,235, where rounding half to even would give 1,234.
        QTest::newRow("exact stored 1,2345") << Value(::Currency::fromRaw(12345)) << "#,##0.000" << "1,235";
        QTest::newRow("currency grouped") << Value(::Currency::fromRaw(12345000)) << "#,##0.000" << "1.234,500";
        QTest::newRow("zero keeps decimals") << Value(::Currency()) << "#,##0.000" << "0,000";
        // Null differs from zero: the same pattern prints 0,000 for a stored zero and nothing for
        // a missing value.
        QTest::newRow("null prints nothing") << Value() << "#,##0.000" << "";
        QTest::newRow("thousands 1500") << Value(1500) << "#,###" << "1.500";
        // This pattern has no mandatory digit, so zero leaves an empty text, unlike the patterns
        // ending in 0.000.
        QTest::newRow("thousands 0") << Value(0) << "#,###" << "";
        QTest::newRow("plain 1234,5") << Value(::Currency::fromRaw(12345000)) << "0.000" << "1234,500";
        QTest::newRow("plain zero") << Value(0) << "0.000" << "0,000";
        QTest::newRow("text not a number") << Value("abc") << "0.000" << "";
        // A text is no quantity however it reads, for the printouts as for the windows and
        // the verification.
        QTest::newRow("text that reads as one") << Value("12600,25") << "#,##0.000" << "";
    }
    void numeri()
    {
        QFETCH(Value, valore);
        QFETCH(QString, pattern);
        QFETCH(QString, atteso);
        QCOMPARE(formatta(valore, pattern), atteso);
    }

    void formattaNumero_data()
    {
        QTest::addColumn<Value>("valore");
        QTest::addColumn<QString>("suffisso");
        QTest::addColumn<QString>("atteso");
        // Here zero is blank even with a decimal suffix, whereas formatta prints 0,000 for it with
        // a pattern that has a mandatory digit.
        QTest::newRow("zero is empty") << Value(0) << ".000" << "";
        QTest::newRow("currency zero") << Value(::Currency()) << ".000" << "";
        QTest::newRow("null") << Value() << ".000" << "";
        QTest::newRow("twelve plain") << Value(12) << "" << "12";
        QTest::newRow("rounded") << Value(1234.5678) << ".000" << "1.234,568";
        QTest::newRow("exact") << Value(::Currency::fromRaw(12345)) << ".000" << "1,235";
        QTest::newRow("text that reads as one") << Value("12600,25") << ".000" << "";
    }
    void formattaNumero()
    {
        QFETCH(Value, valore);
        QFETCH(QString, suffisso);
        QFETCH(QString, atteso);
        // The leading :: is required: inside the class the plain name finds the test slot, which
        // takes no arguments and hides the function under test.
        QCOMPARE(::formattaNumero(valore, suffisso), atteso);
    }

    // One value, every unit rule.
    void unita_data()
    {
        QTest::addColumn<Value>("unita");
        QTest::addColumn<QString>("misura");     // unitaMisura
        QTest::addColumn<QString>("quantita");   // scriviQuantita
        QTest::addColumn<QString>("rif");        // RIF sheet
        QTest::addColumn<QString>("ric");        // SA-RIC
        QTest::addColumn<QString>("mat");        // MAT
        QTest::newRow("1") << Value(1) << " Kg" << "Kg" << "Kg" << "kg" << "kg";
        QTest::newRow("2") << Value(2) << " t" << "t" << "t" << "t" << "t";
        // Only 1 and 2 are known units. Any other value tried here, null and text included, takes
        // the fallback of each rule: blank for the first two, t for RIF and MAT, kg for SA-RIC.
        QTest::newRow("3") << Value(3) << "" << "" << "t" << "kg" << "t";
        QTest::newRow("0") << Value(0) << "" << "" << "t" << "kg" << "t";
        QTest::newRow("null") << Value() << "" << "" << "t" << "kg" << "t";
        QTest::newRow("text") << Value("x") << "" << "" << "t" << "kg" << "t";
    }
    void unita()
    {
        QFETCH(Value, unita);
        QFETCH(QString, misura);
        QFETCH(QString, quantita);
        QFETCH(QString, rif);
        QFETCH(QString, ric);
        QFETCH(QString, mat);
        QCOMPARE(unitaMisura(unita), misura);
        // The direct function and its rule share one expected column, so a change to either alone,
        // even to the leading space, fails here.
        QCOMPARE(testoUnita(RegolaUnita::UnitaMisura, unita), misura);
        QCOMPARE(testoUnita(RegolaUnita::Quantita, unita), quantita);
        QCOMPARE(testoUnita(RegolaUnita::KgAltrimentiT, unita), rif);
        QCOMPARE(testoUnita(RegolaUnita::TAltrimentiKg, unita), ric);
        QCOMPARE(testoUnita(RegolaUnita::KgMinAltrimentiT, unita), mat);
    }

    void segni_data()
    {
        QTest::addColumn<Value>("valore");
        QTest::addColumn<QString>("atteso");
        // Both -1 and 1 must mark the box, so a test for one particular true value would break one
        // of these rows.
        QTest::newRow("yes/no true -1") << Value(-1) << "[X]";
        QTest::newRow("flag 1") << Value(1) << "[X]";
        QTest::newRow("bool true") << Value(true) << "[X]";
        QTest::newRow("zero") << Value(0) << "[ ]";
        QTest::newRow("null") << Value() << "[ ]";
    }
    void segni()
    {
        QFETCH(Value, valore);
        QFETCH(QString, atteso);
        QCOMPARE(casella(valore), atteso);
    }

    void dateECodici()
    {
        QCOMPARE(codiceAttivita(Value("241000")), QStringLiteral("24.10.00"));
        // QCOMPARE treats a null and an empty QString as equal, so this accepts either.
        QCOMPARE(codiceAttivita(Value()), QString());
        QCOMPARE(dataSpaziata(Value(QDate(2025, 3, 5))), QStringLiteral("05 / 03 / 2025"));
        QCOMPARE(dataSpaziata(Value()), QString());
        QCOMPARE(dataBreve(Value(QDate(2024, 12, 1))), QStringLiteral("01/12/2024"));
        QCOMPARE(dataBreve(Value()), QString());
        QCOMPARE(progressivo(3), QStringLiteral("0003"));
        // Zero is a real value and is printed between the brackets; only null leaves the blank.
        QCOMPARE(valoreTraParentesi(Value(0)), QStringLiteral("[0]"));
        QCOMPARE(valoreTraParentesi(Value(5)), QStringLiteral("[5]"));
        QCOMPARE(valoreTraParentesi(Value()), QStringLiteral("[ ]"));
        // Counted from zero, 2 is the last of the two equal entries, not the first.
        QCOMPARE(indiceValore({"a", "b", "b"}, QStringLiteral("b")), 2);
        QCOMPARE(indiceValore({"a"}, QStringLiteral("z")), -1);
    }

    void griglie_data()
    {
        QTest::addColumn<Value>("testo");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("first and last") << Value("1000000000001") << 13 << "[X][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][X]";
        QTest::newRow("all zero") << Value("0000000000000") << 13 << "[ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ]";
        // The count n fixes the number of boxes, not the text: two characters with n = 15 give two
        // marks and thirteen blanks.
        QTest::newRow("short text: blanks") << Value("11") << 15 << "[X][X][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ]";
        QTest::newRow("null: blanks") << Value() << 13 << "[ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ][ ]";
        // Only the character 0 leaves a box blank, so 2 and a both mark theirs.
        QTest::newRow("any other character marks") << Value("2a0") << 3 << "[X][X][ ]";
    }
    void griglie()
    {
        QFETCH(Value, testo);
        QFETCH(int, n);
        QFETCH(QString, atteso);
        QCOMPARE(grigliaOperazioni(testo, n), atteso);
    }

    void grigliaCodici()
    {
        GrigliaCodici g;
        // The arguments are code, position, quantity and unit. The row stores the last two already
        // formatted, in columns 2 and 3, and column 4 starts as the flag "0".
        g.aggiungi(Value("160104"), Value(1), Value(::Currency::fromInt(1500)), Value(2));
        g.aggiungi(Value("160106"), Value(2), Value(0), Value(1));
        QCOMPARE(g.righe[0][2], QStringLiteral("1.500,000"));
        QCOMPARE(g.righe[0][3], QStringLiteral(" t"));
        // A zero quantity is stored as an empty text, as formattaNumero gives it, not as 0,000.
        QCOMPARE(g.righe[1][2], QString());
        // Flag column 0 marks nothing; a code under another position is not found.
        QCOMPARE(cercaCodice(g, QStringLiteral("160104"), 1, 0), 0);
        // The look-up above found row 0, yet its flag is still "0".
        QCOMPARE(g.righe[0][4], QStringLiteral("0"));
        QCOMPARE(cercaCodice(g, QStringLiteral("160104"), 2, 4), -1);
        // A match returns the zero-based row and, given flag column 4, also writes "-1" there,
        // which the next check reads. The look-up therefore modifies the grid.
        QCOMPARE(cercaCodice(g, QStringLiteral("160106"), 2, 4), 1);
        QCOMPARE(g.righe[1][4], QStringLiteral("-1"));
    }
};

// No application object is created, which is enough for these pure conversions; a test needing an
// event loop or fonts would need another main macro.
QTEST_APPLESS_MAIN(TestFormati)
#include "tst_formats.moc"
