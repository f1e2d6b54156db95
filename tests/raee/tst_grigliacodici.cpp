// The shared editing rules of the waste-code grids, on plain rows.
#include <QtTest>
#include <memory>
#include "grigliaCodici.h"
#include "msgservice.h"

namespace {

// Rows as the RAEE sheets number them: title 0, code section*100+n, user
// section*100+90, placeholder section*100+99; CANC above `soglia`.
struct Riga {
    // 0 for titles and sub-titles. For the other rows the section and the kind of row are worked
    // out from this number, so a wrong rowID changes how the row behaves.
    int rowID;
    QString codice;
    QString descrizione;
};

// A grid held in a plain list, so that the rules can be tested without a window. The interface
// counts rows from 1 and the list from 0, hence the i - 1 throughout. No method checks its index:
// i must lie between 1 and numeroRighe(), and the rules have to test the range before they ask.
class righeProva : public griglia::righeCodici {
public:
    QList<Riga> r;
    // The comparison is strict: with 50, a row numbered 150 is still fixed and 151 can be removed.
    int soglia = 50;
    int numeroRighe() const override { return int(r.size()); }
    QString codice(int i) const override { return r[i - 1].codice; }
    QString descrizione(int i) const override { return r[i - 1].descrizione; }
    // Both conditions count: the text alone would also match a title that happened to carry it,
    // since titles have rowID 0.
    bool segnaposto(int i) const override { return r[i - 1].rowID > 0 && r[i - 1].codice == griglia::testoNuovo; }
    // Integer division: 199 gives 1 and 201 gives 2. Titles and sub-titles give 0, so a sub-title
    // interrupts the run of rows of a section without ending the section.
    int sezione(int i) const override { return r[i - 1].rowID / 100; }
    bool eliminabile(int i) const override
    {
        // The placeholder has to be excluded by name, because its 99 is above the threshold too.
        // For example 190 passes (90 > 50), 102 does not, and 199 is stopped by segnaposto.
        return r[i - 1].rowID > 0 && !segnaposto(i) && !r[i - 1].codice.isEmpty() && r[i - 1].rowID % 100 > soglia;
    }
    void diventaUtente(int i, const QString &c, const QString &d) override
    {
        // The number is saved before the row is overwritten, since the new placeholder takes it
        // over. For row 6 with 199, the row becomes 190 and the placeholder 199 is inserted at
        // list index 6, which is row 7, directly below.
        const int id = r[i - 1].rowID;
        r[i - 1] = {id - 9, c, d};
        r.insert(i, {id, griglia::testoNuovo, QString()});
    }
};

// Two sections with the kinds of row the rules tell apart. The numbers at the right are the row
// numbers the tests pass, so inserting a row here shifts the expectations of the data tables.
righeProva esempio()
{
    righeProva p;
    p.r = {
        {0, "", "RAEE domestici"},           // 1
        {101, "200121", "tubi"},              // 2
        {0, "", "sotto-titolo"},              // 3
        {102, "200123", "frigo"},             // 4
        {190, "160214", "utente"},            // 5
        {199, griglia::testoNuovo, ""},       // 6
        {0, "", "RAEE professionali"},        // 7
        {201, "160213", "pericolosi"},        // 8
        {299, griglia::testoNuovo, ""},       // 9
    };
    return p;
}

// A catalogue made of lambdas in place of the database. If chiesti is given, it receives the codes
// looked up, in order, and must outlive the returned object because the lambda keeps only the
// pointer.
griglia::Catalogo catalogo(QStringList *chiesti = nullptr)
{
    griglia::Catalogo c;
    // 999998: a catalogue that could not be read (told by the look-up itself).
    auto nonLetto = std::make_shared<bool>(false);
    // Both lambdas hold the same shared flag: esiste sets it anew at each look-up and this one
    // reports it. A captured local reference would dangle once the function returns.
    c.nonLetto = [nonLetto] { return *nonLetto; };
    c.esiste = [chiesti, nonLetto](const QString &cod, QString &d) {
        if (chiesti) chiesti->append(cod);
        *nonLetto = cod == QLatin1String("999998");
        // 160200 is known on purpose: it has to pass this test to reach selezionabile, which
        // refuses it. 200135 is known but absent from the sample rows, so it can be accepted.
        static const QStringList noti{"200121", "200123", "160214", "160213", "200135", "160200"};
        if (!noti.contains(cod)) return false;
        d = QStringLiteral("desc ") + cod;
        return true;
    };
    // Refuses codes ending in 00 and shows the message itself, so the caller must not add a second
    // one.
    c.selezionabile = [](const QString &cod) {
        if (cod.endsWith(QLatin1String("00"))) {
            msgBox(QStringLiteral("Attenzione, codice rifiuto non selezionabile: ") + cod, 0, QString());
            return false;
        }
        return true;
    };
    return c;
}

} // namespace

// Tests of the free functions in griglia. Qt Test runs a slot once for each row of its _data
// partner, and each run builds its own sample rows, so changes to the grid do not carry over.
// Where a message box can appear, a ScriptedMessages object is created before the call to answer
// and record it.
class tst_grigliacodici : public QObject {
    Q_OBJECT
private slots:
    // Columns are 1 code, 2 description, 3 quantity and 4 unit. A hint is due only on the code
    // column, and row 40 lies beyond the nine sample rows: it must give an empty hint, not an
    // access outside the list.
    void suggerimenti_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("titolo") << 1 << 1 << QString();
        QTest::newRow("codice") << 2 << 1 << QString();
        QTest::newRow("utente") << 5 << 1 << griglia::suggerimentoCanc;
        QTest::newRow("nuovo") << 6 << 1 << griglia::suggerimentoIns;
        QTest::newRow("nuovo quantita") << 6 << 3 << QString();
        QTest::newRow("utente quantita") << 5 << 3 << QString();
        QTest::newRow("fuori") << 40 << 1 << QString();
    }
    void suggerimenti()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(QString, atteso);
        righeProva p = esempio();
        QCOMPARE(griglia::suggerimento(p, riga, colonna), atteso);
    }

    // The other tests compare with the constants themselves, so a changed wording or colour would
    // show only here.
    void testi()
    {
        QCOMPARE(griglia::suggerimentoIns, QStringLiteral("Inserire codice rifiuto o tasto <INS> per lista rifiuti"));
        QCOMPARE(griglia::suggerimentoCanc, QStringLiteral("Premere il tasto <CANC> per eliminare il rifiuto"));
        QCOMPARE(griglia::coloreNuovo, 8454143u);
    }

    void modifica_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<int>("colonna");
        // The enum travels as int, so QTest needs no metatype for it.
        QTest::addColumn<int>("atteso");
        using M = griglia::Modifica;
        QTest::newRow("codice del segnaposto") << 6 << 1 << int(M::Codice);
        QTest::newRow("codice di una riga codice") << 2 << 1 << int(M::Rifiutata);
        QTest::newRow("codice di una riga utente") << 5 << 1 << int(M::Rifiutata);
        QTest::newRow("quantita riga codice") << 2 << 3 << int(M::Valore);
        QTest::newRow("unita riga utente") << 5 << 4 << int(M::Valore);
        // The placeholder takes a code and nothing else: until it has one there is no waste to
        // give a quantity to.
        QTest::newRow("quantita segnaposto") << 6 << 3 << int(M::Rifiutata);
        QTest::newRow("quantita titolo") << 1 << 3 << int(M::Rifiutata);
        QTest::newRow("descrizione") << 2 << 2 << int(M::Rifiutata);
    }
    void modifica()
    {
        QFETCH(int, riga);
        QFETCH(int, colonna);
        QFETCH(int, atteso);
        righeProva p = esempio();
        QCOMPARE(int(griglia::richiestaModifica(p, riga, colonna)), atteso);
    }

    // The first call meets the three conditions; each of the others changes one argument and must
    // be refused.
    void tastoIns()
    {
        QVERIFY(griglia::apreAlbero(45, griglia::suggerimentoIns, false));
        QVERIFY(!griglia::apreAlbero(45, griglia::suggerimentoIns, true));
        QVERIFY(!griglia::apreAlbero(45, griglia::suggerimentoCanc, false));
        QVERIFY(!griglia::apreAlbero(46, griglia::suggerimentoIns, false));
    }

    void canc()
    {
        ScriptedMessages sm;
        // Without the CANC hint nothing is asked.
        QVERIFY(!griglia::confermaCanc(griglia::suggerimentoIns));
        QVERIFY(!griglia::confermaCanc(QString()));
        // A refusal without a question and a "No" both return false; only the number of boxes
        // tells them apart.
        QCOMPARE(sm.boxes().size(), 0);
        sm.answer(7);   // No
        QVERIFY(!griglia::confermaCanc(griglia::suggerimentoCanc));
        sm.answer(6);   // Sì
        QVERIFY(griglia::confermaCanc(griglia::suggerimentoCanc));
        QCOMPARE(sm.boxes().size(), 2);
        QCOMPARE(sm.boxes().at(0).text, QStringLiteral("Elimino rifiuto selezionato ed i relativi moduli,\r\nsei sicuro?"));
    }

    void codiceDigitato_data()
    {
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("messaggio");
        using E = griglia::EsitoCodice;
        QTest::newRow("vuoto") << 6 << "" << int(E::Vuoto) << QString();
        QTest::newRow("spazi") << 6 << "  " << int(E::Vuoto) << QString();
        QTest::newRow("inesistente") << 6 << "999999" << int(E::Errato) << "Attenzione, codice rifiuto errato.";
        QTest::newRow("apice") << 6 << "20'12" << int(E::Errato) << "Attenzione, codice rifiuto errato.";
        // Not read (the look-up told it): refused, never called wrong.
        QTest::newRow("catalogo non letto") << 6 << "999998" << int(E::Errato) << QString();
        QTest::newRow("non selezionabile") << 6 << "160200" << int(E::NonSelezionabile)
                                           << "Attenzione, codice rifiuto non selezionabile: 160200";
        QTest::newRow("stessa sezione sopra") << 6 << "200121" << int(E::Presente)
                                              << QString::fromUtf8("Attenzione, codice rifiuto già presente nella sezione.");
        QTest::newRow("utente stessa sezione") << 6 << "160214" << int(E::Presente)
                                               << QString::fromUtf8("Attenzione, codice rifiuto già presente nella sezione.");
        // 200121 is present in section 1 only, and row 9 is the placeholder of section 2, so the
        // same code is accepted there.
        QTest::newRow("altra sezione") << 9 << "200121" << int(E::Accettato) << QString();
        QTest::newRow("nuovo") << 6 << "200135" << int(E::Accettato) << QString();
    }
    void codiceDigitato()
    {
        QFETCH(int, riga);
        QFETCH(QString, valore);
        QFETCH(int, esito);
        QFETCH(QString, messaggio);
        ScriptedMessages sm;
        righeProva p = esempio();
        const int prima = p.numeroRighe();
        QString accettato;
        QCOMPARE(int(griglia::confermaCodice(p, riga, valore, catalogo(), &accettato)), esito);
        // An empty expected text means that no box at all may appear, which also holds for blank
        // input and an accepted code.
        if (messaggio.isEmpty()) QCOMPARE(sm.boxes().size(), 0);
        else {
            QCOMPARE(sm.boxes().size(), 1);
            QCOMPARE(sm.boxes().at(0).text, messaggio);
        }
        if (esito == int(griglia::EsitoCodice::Accettato)) {
            QCOMPARE(accettato, valore);
            QCOMPARE(p.numeroRighe(), prima + 1);
            // For row 6 the rowID goes from 199 to 190. The next check reads index riga, which
            // counted from 0 is the row below, where the new placeholder must be.
            QCOMPARE(p.r[riga - 1].rowID % 100, 90);
            QCOMPARE(p.r[riga].codice, griglia::testoNuovo);
        } else {
            // A refused code must leave the grid as it was, with no row added.
            QCOMPARE(p.numeroRighe(), prima);
        }
    }

    // The quote never reaches the catalogue; a code that cannot be one is refused first.
    void formaPrimaDellaRicerca()
    {
        ScriptedMessages sm;
        righeProva p = esempio();
        QStringList chiesti;
        griglia::confermaCodice(p, 6, QStringLiteral("1'; --"), catalogo(&chiesti));
        QVERIFY(chiesti.isEmpty());
        // Seven digits, one more than a waste code has. The same list is passed again, so it must
        // still be empty after both calls.
        griglia::confermaCodice(p, 6, QStringLiteral("1234567"), catalogo(&chiesti));
        QVERIFY(chiesti.isEmpty());
    }

    // The duplicate test covers the whole section, also above a sub-title.
    void duplicatoSopraSottotitolo()
    {
        righeProva p = esempio();
        QVERIFY(griglia::presenteNellaSezione(p, 6, QStringLiteral("200121")));
        QVERIFY(!griglia::presenteNellaSezione(p, 9, QStringLiteral("200121")));
        // and below the row (a placeholder is not the last row of its section)
        p.r.insert(6, {101, "200135", "x"});
        // Index 6 makes the inserted row number 7, directly below the placeholder, and its rowID
        // 101 puts it in section 1. A search that looked only upwards would miss it.
        QVERIFY(griglia::presenteNellaSezione(p, 6, QStringLiteral("200135")));
    }

    // Checks stop at the first refusal: a missing code is never filtered.
    void ordine()
    {
        ScriptedMessages sm;
        righeProva p = esempio();
        bool filtrato = false;
        griglia::Catalogo c = catalogo();
        // The replacement accepts everything and only notes that it was called, so the flag stays
        // false only if the unknown 999999 was stopped at esiste.
        c.selezionabile = [&](const QString &) { filtrato = true; return true; };
        griglia::confermaCodice(p, 6, QStringLiteral("999999"), c);
        QVERIFY(!filtrato);
    }
};

// The test class is declared in this source file, so the moc output has to be included after it
// for its slots to be found.
QTEST_MAIN(tst_grigliacodici)
#include "tst_grigliacodici.moc"
