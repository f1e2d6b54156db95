// What the sheets SA-AUT and SA-RIC decide without a window: the value lists, the
// operation strings, the landfill classes, the dates as yyyymmdd and the checks.
#include <QtTest>
#include "schedeAutRic.h"
#include "msgservice.h"

// The data tables below have columns of type Value, and QTest::addColumn needs the type registered
// with Qt's meta-type system. The macro must stand at global scope, before the first
// addColumn<Value> that uses it.
Q_DECLARE_METATYPE(Value)

namespace {
// Reads a row of boxes written as text, leftmost box first. Only '1' becomes true and any other
// character false, so "100" gives true, false, false; the length of the text is the number of
// boxes.
std::vector<bool> bits(const QString &s)
{
    std::vector<bool> v;
    for (QChar c : s) v.push_back(c == QLatin1Char('1'));
    return v;
}

// The way back from bits for texts made of 0 and 1. Comparing the text instead of the vector makes
// a failing QCOMPARE print which boxes differ.
QString testo(const std::vector<bool> &v)
{
    QString s;
    for (bool b : v) s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// A complete sheet without warnings for the declaration year 2025.
datiSchedaAut completa()
{
    // The fields not set in this function keep the defaults of datiSchedaAut. The row "nessuno" of
    // avvisi depends on those defaults raising no warning, so a new field with another default can
    // break the tests that start from here.
    datiSchedaAut d;
    d.estremi = Value("AUT 12/2020");
    // Release and expiry enclose the whole of 2025, so neither date warns, and a test can move one
    // of them to a year boundary without putting them in the wrong order.
    d.dataRilascio = Value(QDate(2020, 5, 4));
    d.dataScadenza = Value(QDate(2030, 5, 3));
    d.ente = 2;
    d.tipo = 1;
    d.operazioni = true;
    return d;
}

// The messages of the check end their lines with a bare carriage return. The exact comparison in
// mancanti fails if the code changes to another line break.
const QString cr = QStringLiteral("\r");
} // namespace

// QtTest runs the private slots as tests and calls a slot once per row of the table built by its
// namesake ending in _data. The functions under test take plain structures and values, so no
// window or database is set up; ScriptedMessages supplies the answers and keeps the boxes for
// inspection.
class TestSaAutLogic : public QObject {
    Q_OBJECT
private slots:
    void listeAutorizzazione()
    {
        // The position in the list is the code of the issuing body, with the empty entry at 0 for
        // no choice. The blank at the end of the last entry belongs to the expected text, so
        // trimming it makes the test fail.
        const QStringList enti = {QString(), QStringLiteral("Provincia"), QStringLiteral("Regione"),
                                  QStringLiteral("Ministero Ambiente ")};
        QCOMPARE(enteRilascio(), enti);
        // The expected texts are written out again here instead of being taken from the function,
        // so an accidental edit there shows up. The two \x20 escapes make the double blank in
        // entry 3 visible and keep an editor from collapsing it.
        const QStringList tipi = {
            QString(),
            QStringLiteral("Aut. unica nuovi impianti di recup/smalt - Art. 208 del D. Lgs. n.152/2006 e s.m.i."),
            QStringLiteral("Aut. operazioni recup/smalt con impianti mobili - Art.208 c.15 del D.Lgs. n.152/2006"),
            QStringLiteral("Aut. tratt. rif. liquidi in impianti di tratt. acque reflue urbane - art. 110 c.2 con provv. artt. 208 o 29-ter e 213 del D.Lgs.\x20\x20n.152/2006 e s.m.i."),
            QStringLiteral("Aut. realiz. impianti ricerca e sperimentazione - Art. 211 del D.Lgs. n.152/2006 e s.m.i."),
            QStringLiteral("Aut. Integrata Ambientale \u2013 Artt. 29-ter e 213 del D.Lgs. n.152/2006 e s.m.i."),
            QStringLiteral("Oper. Recup. in Comunicaz. \u201CProcedura Semplificata\u201D - artt. 214/216 del D.lgs. n.152/2006 s.m.i. e AUA \u2013 DPR n.59/2013"),
            QStringLiteral("Provv. che autorizzano operazioni di bonifica, comma 7 dell\u2019 art. 242 del D.lgs.152/2006"),
            QStringLiteral("Aut. \"straordinarie\" art. 191del D.lgs. n.152/2006 (attivit\u00E0 in regime ordinanza contingibile e urgente)"),
            QStringLiteral("Comunicaz. tratt. rifiuti e materiali in impianti di tratt. acque reflue urbane - art. 110 c.3 del D.Lgs. n.152/2006"),
        };
        // The sizes are compared first because QCOMPARE leaves the test on failure, so the loop
        // below cannot index past the end of a shorter list.
        QCOMPARE(tipoAutorizzazione().size(), tipi.size());
        for (int i = 0; i < tipi.size(); ++i) QCOMPARE(tipoAutorizzazione().at(i), tipi.at(i));
        // The typography that a retyping would lose.
        QVERIFY(tipoAutorizzazione().at(3).contains(QStringLiteral("D.Lgs.  n.152")));
        // Entry 8 has no blank between "191" and "del". The comparison is exact, so correcting the
        // text in the list counts as a change.
        QVERIFY(tipoAutorizzazione().at(8).contains(QStringLiteral("191del")));
        // Entry 5 has an en dash before "Artt.", so the same words after a plain hyphen must not
        // be found.
        QVERIFY(!tipoAutorizzazione().at(5).contains(QStringLiteral(" - Artt.")));
    }

    // Valid codes run from 1 to the given maximum, both included; whatever else comes in must fall
    // back to 0, the empty entry. The rows sit on both sides of the upper limit: 3 of 3 stays 3,
    // while 4 of 3 becomes 0.
    void indiceValido_data()
    {
        QTest::addColumn<Value>("valore");
        QTest::addColumn<int>("massimo");
        QTest::addColumn<int>("indice");
        QTest::newRow("null") << Value() << 3 << 0;
        QTest::newRow("0") << Value(0) << 3 << 0;
        QTest::newRow("1") << Value(1) << 3 << 1;
        QTest::newRow("3 di 3") << Value(3) << 3 << 3;
        QTest::newRow("4 di 3") << Value(4) << 3 << 0;
        QTest::newRow("9 di 9") << Value(9) << 9 << 9;
        QTest::newRow("10 di 9") << Value(10) << 9 << 0;
        QTest::newRow("negativo") << Value(-1) << 9 << 0;
        // A fraction inside the range is neither rounded nor cut to 2: it is rejected as a whole
        // and gives 0.
        QTest::newRow("frazione") << Value(2.5) << 9 << 0;
        QTest::newRow("testo") << Value("abc") << 9 << 0;
    }
    void indiceValido()
    {
        QFETCH(Value, valore);
        QFETCH(int, massimo);
        QFETCH(int, indice);
        // The leading :: is needed because inside the class the plain name finds this slot, which
        // takes no arguments and hides the free function.
        QCOMPARE(::indiceValido(valore, massimo), indice);
    }

    // The first character stands for operation 1. Thirteen characters serve the recovery row R1 to
    // R13 and fifteen the disposal row D1 to D15, so "1000000000001" means R1 and R13.
    void codifica_data()
    {
        QTest::addColumn<QString>("caselle");
        QTest::addColumn<QString>("stringa");
        QTest::newRow("R1 e R13") << "1000000000001" << "1000000000001";
        QTest::newRow("D15") << "000000000000001" << "000000000000001";
        QTest::newRow("nessuna") << "0000000000000" << "0000000000000";
        QTest::newRow("tutte") << "111111111111111" << "111111111111111";
    }
    void codifica()
    {
        QFETCH(QString, caselle);
        QFETCH(QString, stringa);
        QCOMPARE(codificaOperazioni(bits(caselle)), stringa);
        // Zeros at the end must be kept: with no box ticked the result is still a full row of
        // zeros and not an empty text.
        QCOMPARE(codificaOperazioni(bits(caselle)).size(), caselle.size());
    }

    // Decoding accepts whatever a stored field may hold and still returns exactly the number of
    // boxes asked for. A short text is filled up with unticked boxes and one that is too long is
    // cut.
    void decodifica_data()
    {
        QTest::addColumn<Value>("stored");
        QTest::addColumn<int>("quante");
        QTest::addColumn<QString>("spuntate");
        QTest::newRow("R1 e R13") << Value("1000000000001") << 13 << "1000000000001";
        QTest::newRow("un solo 1") << Value("1") << 13 << "1000000000000";
        // Only the character '1' ticks a box, so the 2 in second place leaves R2 off and the
        // result equals that of a lone "1".
        QTest::newRow("12") << Value("12") << 13 << "1000000000000";
        QTest::newRow("cifra 2") << Value("2000000000001") << 13 << "0000000000001";
        // Characters keep their places even when they mean nothing: in "x1Y1" the ones stand
        // second and fourth, which ticks boxes 2 and 4.
        QTest::newRow("lettere") << Value("x1Y1") << 13 << "0101000000000";
        QTest::newRow("vuota") << Value("") << 13 << "0000000000000";
        QTest::newRow("null") << Value() << 15 << "000000000000000";
        QTest::newRow("troppo lunga") << Value("11111111111111111") << 13 << "1111111111111";
        QTest::newRow("D15") << Value("000000000000001") << 15 << "000000000000001";
    }
    void decodifica()
    {
        QFETCH(Value, stored);
        QFETCH(int, quante);
        QFETCH(QString, spuntate);
        const std::vector<bool> v = decodificaOperazioni(stored, quante);
        // The size is checked apart from the marks, so a wrong number of boxes is reported as such
        // before the texts are compared.
        QCOMPARE(int(v.size()), quante);
        QCOMPARE(testo(v), spuntate);
    }

    // The three boxes of a landfill row stand for classes 6, 7 and 8 from left to right, and a row
    // without ticks gives 0. If several are ticked the rightmost decides: "110" gives 7, "101"
    // gives 8.
    void classeDiscarica_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<int>("classe");
        QTest::newRow("nessuna") << "000" << 0;
        QTest::newRow("pericolosi") << "100" << 6;
        QTest::newRow("non pericolosi") << "010" << 7;
        QTest::newRow("inerti") << "001" << 8;
        QTest::newRow("l'ultima vince") << "101" << 8;
        QTest::newRow("tutte") << "111" << 8;
        QTest::newRow("prime due") << "110" << 7;
    }
    void classeDiscarica()
    {
        QFETCH(QString, riga);
        QFETCH(int, classe);
        // The qualified call is needed here as well, since the slot has the same name as the
        // function it tests.
        QCOMPARE(::classeDiscarica(bits(riga)), classe);
    }

    // This is the reverse of classeDiscarica: class 6 leads to box 0, 7 to box 1 and 8 to box 2.
    // Other values give -1, which means no box; the rows 5 and 9 lie just outside the range.
    void posizioneDiscarica_data()
    {
        QTest::addColumn<Value>("classe");
        QTest::addColumn<int>("posizione");
        QTest::newRow("6") << Value(6) << 0;
        QTest::newRow("7") << Value(7) << 1;
        QTest::newRow("8") << Value(8) << 2;
        QTest::newRow("0") << Value(0) << -1;
        QTest::newRow("null") << Value() << -1;
        QTest::newRow("3") << Value(3) << -1;
        QTest::newRow("5") << Value(5) << -1;
        QTest::newRow("9") << Value(9) << -1;
        QTest::newRow("-6") << Value(-6) << -1;
    }
    void posizioneDiscarica()
    {
        QFETCH(Value, classe);
        QFETCH(int, posizione);
        QCOMPARE(::posizioneDiscarica(classe), posizione);
    }

    // The text is year, month and day with zeros in front, eight digits in all, so 7 March 2025
    // becomes "20250307". A time of day is dropped and Null gives an empty text.
    void dataAMG_data()
    {
        QTest::addColumn<Value>("data");
        QTest::addColumn<QString>("amg");
        QTest::newRow("data") << Value(QDate(2025, 3, 7)) << "20250307";
        QTest::newRow("fine anno") << Value(QDate(2024, 12, 31)) << "20241231";
        QTest::newRow("con ora") << Value(QDateTime(QDate(2026, 1, 1), QTime(13, 5))) << "20260101";
        QTest::newRow("null") << Value() << "";
    }
    void dataAMG()
    {
        QFETCH(Value, data);
        QFETCH(QString, amg);
        QCOMPARE(::dataAMG(data), amg);
        // The machine's locale plays no part: the text comes from the date itself.
        const QLocale prima;
        // The default locale holds for the whole process. The function is called again under US
        // English, and then the earlier default is put back for the tests that follow.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(::dataAMG(data), amg);
        QLocale::setDefault(prima);
    }

    // ---- first stage: the message that refuses the sheet
    void mancanti_data()
    {
        // Each letter of "togli" takes one item away: e for the reference text, r for the release
        // date, s for the expiry date, t for the type and o for the operations. The expected names
        // follow the order of the sheet, whatever the order of the letters.
        QTest::addColumn<QString>("togli");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("estremi") << "e" << QStringList{"Estremi dell'autorizzazione"};
        QTest::newRow("rilascio") << "r" << QStringList{"Data di rilascio"};
        QTest::newRow("scadenza") << "s" << QStringList{"Data di scadenza"};
        QTest::newRow("tipo") << "t" << QStringList{"Tipo di autorizzazione"};
        QTest::newRow("operazioni") << "o"
                                    << QStringList{"Operazioni di recupero/smaltimento contenute nell'autorizzazione"};
        QTest::newRow("rilascio tipo operazioni")
            << "rto"
            << QStringList{"Data di rilascio", "Tipo di autorizzazione",
                           "Operazioni di recupero/smaltimento contenute nell'autorizzazione"};
        QTest::newRow("tutti") << "erst"
                               << QStringList{"Estremi dell'autorizzazione", "Data di rilascio", "Data di scadenza",
                                              "Tipo di autorizzazione"};
        QTest::newRow("tutti e operazioni")
            << "ersto"
            << QStringList{"Estremi dell'autorizzazione", "Data di rilascio", "Data di scadenza", "Tipo di autorizzazione",
                           "Operazioni di recupero/smaltimento contenute nell'autorizzazione"};
    }
    void mancanti()
    {
        QFETCH(QString, togli);
        QFETCH(QStringList, attese);
        // The sheet starts complete and the conditions are independent of each other, so a row can
        // remove several items and those left in place must not be named.
        datiSchedaAut d = completa();
        if (togli.contains('e')) d.estremi = Value();
        if (togli.contains('r')) d.dataRilascio = Value();
        if (togli.contains('s')) d.dataScadenza = Value();
        if (togli.contains('t')) d.tipo = 0;
        if (togli.contains('o')) d.operazioni = false;
        QCOMPARE(datiMancantiAut(d), attese);
        // The whole text is compared: the heading, one line per missing item and a closing line
        // break. Row "e" therefore gives heading, CR, "Estremi dell'autorizzazione", CR.
        QCOMPARE(erroriSchedaAut(d),
                 QStringLiteral("Attenzione i seguenti dati sono obbligatori:") + cr + attese.join(cr) + cr);

        ScriptedMessages msgs;
        // A refusal at the first stage ends the check: there is one box with just OK, and the
        // question about warnings is not asked after it.
        QVERIFY(!controllaSchedaAut(d, 2025));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().at(0).icon, vbInformation);
        QCOMPARE(msgs.boxes().at(0).buttons, vbOKOnly);
    }

    void dateIncongruenti()
    {
        datiSchedaAut d = completa();
        // The release falls one day after the expiry, the smallest difference that must be
        // refused.
        d.dataRilascio = Value(QDate(2025, 6, 2));
        d.dataScadenza = Value(QDate(2025, 6, 1));
        QCOMPARE(erroriSchedaAut(d), QStringLiteral("Attenzione,\rData di rilascio e data di scadenza incongruenti.\r"));
        // The same day is not incongruent.
        d.dataScadenza = d.dataRilascio;
        QCOMPARE(erroriSchedaAut(d), QString());
        // With a missing item the date line follows the list.
        d.dataScadenza = Value(QDate(2025, 6, 1));
        // Type 0 is the empty entry, so the sheet now has a missing item as well as dates in the
        // wrong order.
        d.tipo = 0;
        // The two parts are separated by a blank line and the word "Attenzione," is not repeated
        // before the date line. The last empty string comes from the line break that ends the
        // message.
        QCOMPARE(righe(erroriSchedaAut(d)),
                 (QStringList{"Attenzione i seguenti dati sono obbligatori:", "Tipo di autorizzazione", "",
                              "Data di rilascio e data di scadenza incongruenti.", ""}));
        ScriptedMessages msgs;
        QVERIFY(!controllaSchedaAut(d, 2025));
        // Both faults are reported together in one box, so the user can correct them in one go.
        QCOMPARE(msgs.boxes().size(), 1);
    }

    // ---- second stage: the warnings and the question
    void avvisi_data()
    {
        // Here "caso" names a change made in avvisi, not a value passed to the code. The expected
        // list holds the warnings in the order the function must return them, and an empty list
        // means that the sheet is saved without a question.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("attesi");
        const QString ente = QStringLiteral("L'ente di rilascio non \u00E8 stato inserito.");
        const QString scad = QStringLiteral("La data di scadenza \u00E8 antecedente all'anno di riferimento.");
        const QString ril = QStringLiteral("La data di rilascio \u00E8 successiva all'anno di riferimento.");
        const QString inc = QStringLiteral("Se l'impianto svolge attivit\u00E0 di incenerimento indicare la capacit\u00E0 autorizzata nei campi ad essa relativi.");
        const QString coinc = QStringLiteral("Se l'impianto svolge attivit\u00E0 di coincenerimento indicare la capacit\u00E0 autorizzata nei campi ad essa relativi.");
        const QString somma = QStringLiteral("La somma delle capacit\u00E0 autorizzate per rifiuti pericolosi e non pericolosi risulta superiore alla capacit\u00E0 complessiva.");
        QTest::newRow("nessuno") << "" << QStringList{};
        QTest::newRow("senza ente") << "ente" << QStringList{ente};
        // The limits are the first and last day of the declaration year. Expiry on 31/12/2024
        // warns for 2025 and 01/01/2025 does not; release on 01/01/2026 warns and 31/12/2025 does
        // not.
        QTest::newRow("scadenza 31/12/2024") << "scad2024" << QStringList{scad};
        QTest::newRow("scadenza 01/01/2025") << "scad2025" << QStringList{};
        QTest::newRow("rilascio 01/01/2026") << "ril2026" << QStringList{ril};
        QTest::newRow("rilascio 31/12/2025") << "ril2025" << QStringList{};
        QTest::newRow("incenerimento a 0") << "inc0" << QStringList{inc};
        QTest::newRow("coincenerimento a 0") << "coinc0" << QStringList{coinc};
        QTest::newRow("capacita 100/60/50") << "somma" << QStringList{somma};
        QTest::newRow("capacita e coincenerimento oltre") << "sommaEntrambe" << QStringList{somma};
        QTest::newRow("solo coincenerimento oltre") << "sommaCoinc" << QStringList{somma};
        // The co-incineration amounts are added up even when the box is not ticked. A total of 0
        // against 1 for hazardous waste is already too much.
        QTest::newRow("coincenerimento non spuntato oltre") << "sommaCoincNonSpuntato" << QStringList{somma};
        // Only a sum above the total warns: 50 + 50 against 100 is allowed.
        QTest::newRow("capacita uguali") << "sommaUguale" << QStringList{};
        QTest::newRow("in ordine, con la scadenza") << "tutti" << QStringList{ente, scad, inc, coinc};
        QTest::newRow("in ordine, con il rilascio") << "tuttiRil" << QStringList{ente, ril, somma};
    }
    void avvisi()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, attesi);
        datiSchedaAut d = completa();
        if (caso == "ente") d.ente = 0;
        if (caso == "scad2024") d.dataScadenza = Value(QDate(2024, 12, 31));
        if (caso == "scad2025") d.dataScadenza = Value(QDate(2025, 1, 1));
        if (caso == "ril2026") { d.dataRilascio = Value(QDate(2026, 1, 1)); }
        if (caso == "ril2025") d.dataRilascio = Value(QDate(2025, 12, 31));
        if (caso == "inc0") d.incenerimento = true;
        if (caso == "coinc0") d.coincenerimento = true;
        if (caso == "somma") { d.incQta = 100; d.incRifP = 60; d.incRifNP = 50; }
        if (caso == "sommaEntrambe") {
            // Both groups go over their totals, 60 + 50 against 100 and 20 + 30 against 10, yet
            // the sum warning must appear once.
            d.incQta = 100; d.incRifP = 60; d.incRifNP = 50;
            d.coincenerimento = true; d.conQta = 10; d.conRifP = 20; d.conRifNP = 30;
        }
        if (caso == "sommaCoinc") { d.coincenerimento = true; d.conQta = 10; d.conRifP = 6; d.conRifNP = 5; }
        if (caso == "sommaCoincNonSpuntato") { d.conQta = 0; d.conRifP = 1; }
        if (caso == "sommaUguale") { d.incQta = 100; d.incRifP = 50; d.incRifNP = 50; }
        // The amounts stay at their defaults in this case, so the two ticked activities warn about
        // missing capacities while the sum warning stays away.
        if (caso == "tutti") {
            d.ente = 0;
            d.dataRilascio = Value(QDate(2020, 1, 1));
            d.dataScadenza = Value(QDate(2024, 12, 31));
            d.incenerimento = true;
            d.coincenerimento = true;
        }
        if (caso == "tuttiRil") {
            d.ente = 0;
            d.dataRilascio = Value(QDate(2026, 3, 1));
            // 5 + 1 is more than 5, which adds the sum warning after those for the issuing body
            // and the release date.
            d.incQta = 5; d.incRifP = 5; d.incRifNP = 1;
        }
        // A case must pass the first stage, otherwise controllaSchedaAut would refuse the sheet
        // before it came to the warnings tested here.
        QCOMPARE(erroriSchedaAut(d), QString());
        QCOMPARE(avvisiSchedaAut(d, 2025), attesi);

        if (attesi.isEmpty()) {
            ScriptedMessages msgs;
            QVERIFY(controllaSchedaAut(d, 2025));
            QVERIFY(msgs.boxes().isEmpty());
            return;
        }
        // The question: "Attenzione,", the warnings, a blank line, the question.
        QStringList linee{"Attenzione,"};
        // The empty string is the blank line that sets the question apart from the warnings.
        linee << attesi << "" << "Procedo con il salvataggio?";
        QCOMPARE(righe(domandaAvvisiAut(attesi)), linee);
        {
            // Each answer gets its own ScriptedMessages in its own block, so the count of boxes
            // starts again from zero. No must make the check return false, Yes must let the save
            // go on.
            ScriptedMessages msgs;
            msgs.answer(vbNo);
            QVERIFY(!controllaSchedaAut(d, 2025));
            QCOMPARE(msgs.boxes().size(), 1);
            QCOMPARE(righe(msgs.boxes().at(0).text), linee);
            QCOMPARE(msgs.boxes().at(0).buttons, vbYesNo);
        }
        {
            ScriptedMessages msgs;
            msgs.answer(vbYes);
            QVERIFY(controllaSchedaAut(d, 2025));
        }
    }

    // ---- SA-RIC
    void frazioniRic()
    {
        // The order is part of the contract: controlloRic passes a fraction by its index, and
        // helpRic numbers its rows by the same positions.
        QCOMPARE(frazioneRic(), (QStringList{"Vetro", "Plastica", "Frazione organica", "Carta e cartone", "Legno", "Metalli",
                                             "Prodotti tessili", "Ingombranti misti", "Rifiuti da spazzamento stradale",
                                             "Oli e grassi commestibili", "Oli e grassi minerali"}));
        QCOMPARE(operazioniRic(), (QStringList{"R3", "R4", "R5", "R9", "R12", "R13"}));
        // Names and columns run in step, so position 2 is R5 in one list and scR5 in the other. An
        // operation added to one list has to be added at the same place in the other.
        QCOMPARE(colonneOperazioniRic(), (QStringList{"scR3", "scR4", "scR5", "scR9", "scR12", "scR13"}));
    }

    // The check stops at the first thing missing, in the order fraction, operations, quantities.
    // With nothing filled in, just the fraction is asked for.
    void controlloRic_data()
    {
        QTest::addColumn<int>("frazione");
        QTest::addColumn<QString>("operazioni");
        QTest::addColumn<int>("quantita");   // index of the one quantity above 0, -1 none
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("niente") << -1 << "000000" << -1 << "Attenzione, indicare la frazione.";
        QTest::newRow("senza frazione, con il resto") << -1 << "000001" << 0 << "Attenzione, indicare la frazione.";
        QTest::newRow("senza operazioni") << 4 << "000000" << 3
                                          << "Attenzione, selezionare almeno una operazione di recupero.";
        // Index 0 is a real fraction here, and -1 is what stands for no choice.
        QTest::newRow("R13 e quantita 0") << 0 << "000001" << -1 << "Attenzione, inserire almeno una quantit\u00E0.";
        QTest::newRow("una quantita di imballaggi") << 10 << "000001" << 9 << "";
        QTest::newRow("una quantita urbana") << 0 << "100000" << 0 << "";
    }
    void controlloRic()
    {
        QFETCH(int, frazione);
        QFETCH(QString, operazioni);
        QFETCH(int, quantita);
        QFETCH(QString, messaggio);
        datiSchedaRic d;
        d.frazione = frazione;
        d.operazioni = bits(operazioni);
        d.quantita.assign(10, 0.0);
        // One quantity is enough, and it may be as small as 0.001, so the test is for more than
        // zero and not for a whole unit.
        if (quantita >= 0) d.quantita[size_t(quantita)] = 0.001;
        // The outcome of the check is turned into text by a second function. An empty text means
        // that the sheet may be saved.
        QCOMPARE(messaggioSchedaRic(controllaDatiRic(d)), messaggio);
    }

    void helpRic()
    {
        const auto &r = righeHelpRic();
        // The number of rows is settled before the loop and the fixed indexes below, which would
        // otherwise read past the end.
        QCOMPARE(int(r.size()), 11);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(r[size_t(i)].chiave, QStringLiteral("K%1").arg(i + 1));
            // Keys and titles count from 1 while the list counts from 0, so row 0 has key "K1" and
            // title "1) Vetro".
            QCOMPARE(r[size_t(i)].frazione, QStringLiteral("%1) %2").arg(i + 1).arg(frazioneRic().at(i)));
        }
        QCOMPARE(r[0].codici, QStringLiteral("20.01.02 - 15.01.07 - 19.12.05 - 15.01.06"));
        QCOMPARE(r[1].codici, QStringLiteral("20.01.39 - 15.01.02 - 19.12.04 - 15.01.05 - 15.01.06"));
        QCOMPARE(r[2].codici, QStringLiteral("20.01.08 \u2013 20.02.01 \u2013 20.03.02"));
        QCOMPARE(r[3].codici, QStringLiteral("20.01.01 \u2013 15.01.01 \u2013 19.12.01 \u2013 15.01.05 \u2013 15.01.06"));
        // This row mixes en dashes with one plain hyphen before the last code, and the first two
        // rows use plain hyphens throughout. The separators are compared as they stand.
        QCOMPARE(r[4].codici, QStringLiteral("15.01.03 \u2013 20.01.38 \u2013 19.12.07 \u2013 20.01.37* - 19.12.06*"));
        QCOMPARE(r[5].codici, QStringLiteral("20.01.40 \u2013 15.01.04 \u2013 19.12.02 \u2013 19.12.03 \u2013 15.01.06"));
        QCOMPARE(r[6].codici, QStringLiteral("20.01.10 \u2013 20.01.11 \u2013 15.01.09 \u2013 19.12.08"));
        QCOMPARE(r[7].codici, QStringLiteral("20.03.07"));
        QCOMPARE(r[8].codici, QStringLiteral("20.03.03"));
        QCOMPARE(r[9].codici, QStringLiteral("20.01.25"));
        QCOMPARE(r[10].codici, QStringLiteral("20.01.26*"));
    }

private:
    // The pair \r\n comes first in the pattern so that it counts as one break and adds no empty
    // line. Empty parts are kept, so a message ending in a line break gives a final empty string.
    static QStringList righe(const QString &t) { return t.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))); }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc file included below has to follow
// the class definition to supply its meta-object code.
QTEST_MAIN(TestSaAutLogic)
#include "tst_saaut_logic.moc"
