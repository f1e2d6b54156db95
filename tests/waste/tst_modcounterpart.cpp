// The counterpart block without windows (checks in their order, storage by side, the
// postcode, the treatment type, the 5 % rule, the private test, the modules' query),
// and a family built only from a descriptor: foreign modules with a treatment type
// from the Codici list 91, over the fixture's list of three rows and the shipped list.
#include <QtTest>
#include <QComboBox>
#include <QFile>
#include "modTest.h"
#include "fixture.h"
#include "moduleFrame.h"
#include "counterpart.h"
#include "wasteModules.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "lookups.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"
#include <QRadioButton>

using namespace modtest;
using controparte::Campo;
using controparte::Dati;
using controparte::Lato;

// A family that is nothing but its descriptor and the shared block: one quantity and a
// counterpart in Italy or abroad with a treatment type.
class TR_SP : public moduleFrame {
public:
    // Both callers in the constructor build a fresh descriptor here. It starts from
    // moduliRifiuti::base() and sets only what makes this family differ, so whatever is not named
    // below keeps the base's value.
    static ModuleDescriptor descrittore()
    {
        ModuleDescriptor d = moduliRifiuti::base();
        d.nome = QStringLiteral("TR");
        d.codiceFiglio = 9;
        // Saved rows carry this number; the queries in tipoTrattamento find the module by tipoMod
        // = 9.
        d.tipoMod = 9;
        d.caption = QStringLiteral("Modulo di prova");
        d.titolo = QStringLiteral("Modulo di prova");
        // No LatoPrivati here: this family offers two sides only.
        d.controparte.lati = LatoItalia | LatoEstero;
        d.controparte.titoloSoggetto = QStringLiteral("Soggetto");
        d.quantita = {{QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità:"), true, false}};
        // This rule makes a foreign module without a treatment type fail to save; with it the
        // block has no sltRegCE field, which tipoTrattamento checks as well.
        d.regolaEstero = RegolaEstero::TipoTrattamento;
        return d;
    }
    // The base class takes the descriptor first. The block and the quantity fields are then built
    // on corpo, which must already exist at that point.
    explicit TR_SP(sheetDock *dock) : moduleFrame(descrittore(), dock)
    {
        cp = new counterpart(this, corpo);
        qta.aggiungi(descrittore().quantita.front(), corpo);
        // The counterpart block gets the first look at a control. Only when valida returns false,
        // meaning the control was not handled there, does the form's default validation run, so
        // one control never goes through both.
        form()->validate = [this](QWidget *c, bool &cancel) {
            if (!cp->valida(c, cancel)) form()->defaultValidate(c, cancel);
        };
    }
    // Null until the constructor body assigns it, which is why disponiCorpo tests it before use.
    counterpart *cp = nullptr;
    campiQuantita qta;

protected:
    void mostraModulo(bool) override { cp->mostra(rs()); qta.mostra(rs()); }
    void nuovoModulo(bool) override { cp->nuovo(); qta.azzera(); }
    bool controllaModulo() override { return cp->controlla(); }
    // The block writes first; if it returns false the quantities are not written and the failure
    // is passed on.
    bool scriviModulo(Recordset &r, bool) override { return cp->scrivi(r) && qta.scrivi(r); }
    bool scriviCollegati(int, bool nuovo) override { return cp->registro(nuovo); }
    void dopoSalvataggio(bool nuovo) override { cp->salvato(nuovo); }
    void salvataggioAnnullato(bool) override { cp->annullato(); }
    void disponiCorpo(const QSize &) override
    {
        // A layout request can arrive while the block is still being built, before cp is assigned.
        if (!cp) return;
        // Tops are fixed and heights come from the block. The three panels get their geometry
        // before disponi() is called on the block.
        cp->pannelloSoggetto->setGeometry(0, 0, 900, cp->altezzaSoggetto());
        cp->pannelloItalia->setGeometry(0, 110, 900, cp->altezzaItalia());
        cp->pannelloEstero->setGeometry(0, 200, 900, cp->altezzaEstero());
        cp->disponi();
    }
};

class TestModCounterpart : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // A complete Italian counterpart that passes every check. Tests start from it and blank or
    // change single fields, so an expected error can only come from what they touched. The country
    // is not set here; tests that need one set nazID themselves.
    static Dati italia()
    {
        Dati x;
        x.lato = Lato::Italia;
        x.codFisc = QString::fromLatin1(cfBeta);
        x.ragSoc = Value("BETA");
        x.prvIstat = 58;
        x.comIstat = 91;
        x.via = Value("VIA ROMA");
        return x;
    }

private slots:
    // Qt Test calls this before every test function and every data row, and skips the test body if
    // it fails. The temporary directory is shared by all of them, so databases are created again
    // under the same path.
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    // Each row blanks several fields at once and expects only the first one in checking order. "it
    // tutto" leaves four gaps and must report the tax code; "it nome" fills the code and must
    // report the name, and so on down to the address.
    void ordineDeiControlli_data()
    {
        QTest::addColumn<int>("lato");
        QTest::addColumn<QStringList>("vuoti");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("messaggio");
        const int it = int(Lato::Italia), es = int(Lato::Estero), pr = int(Lato::Privati);
        QTest::newRow("it tutto") << it << QStringList{"codFisc", "ragSoc", "comune", "via"} << int(Campo::CodiceFiscale)
                                  << controparte::msgCodiceRichiesto;
        QTest::newRow("it nome") << it << QStringList{"ragSoc", "comune", "via"} << int(Campo::Nome) << controparte::msgNomeRichiesto;
        QTest::newRow("it comune") << it << QStringList{"comune", "via"} << int(Campo::Comune) << controparte::msgComuneRichiesto;
        QTest::newRow("it via") << it << QStringList{"via"} << int(Campo::Indirizzo) << controparte::msgIndirizzoRichiesto;
        QTest::newRow("it ok") << it << QStringList{} << int(Campo::Nessuno) << QString();
        // Abroad the name comes before the country. The missing tax code is never reported, and
        // "es ok senza codice" shows that address and municipality are optional too.
        QTest::newRow("es nome") << es << QStringList{"ragSoc", "naz", "codFisc"} << int(Campo::Nome) << controparte::msgNomeRichiesto;
        QTest::newRow("es paese") << es << QStringList{"naz", "codFisc", "via"} << int(Campo::Paese) << controparte::msgPaeseRichiesto;
        QTest::newRow("es ok senza codice") << es << QStringList{"codFisc", "via", "comune"} << int(Campo::Nessuno) << QString();
        // For private persons only the municipality is required: the name and code are blank in
        // this row as well, yet they are not the error.
        QTest::newRow("pr comune") << pr << QStringList{"comune", "codFisc", "ragSoc"} << int(Campo::Comune) << controparte::msgComuneRichiesto;
        QTest::newRow("pr ok") << pr << QStringList{"codFisc", "ragSoc", "via"} << int(Campo::Nessuno) << QString();
    }
    void ordineDeiControlli()
    {
        QFETCH(int, lato);
        QFETCH(QStringList, vuoti);
        QFETCH(int, campo);
        QFETCH(QString, messaggio);
        Dati x = italia();
        x.lato = Lato(lato);
        // With a country added, the base data is complete for all three sides, so the same record
        // serves every row.
        x.nazID = 250;
        if (vuoti.contains("codFisc")) x.codFisc.clear();
        if (vuoti.contains("ragSoc")) x.ragSoc = Value();
        if (vuoti.contains("comune")) x.prvIstat = x.comIstat = 0;
        // Two blanks instead of an empty value: an address made of spaces must count as missing.
        if (vuoti.contains("via")) x.via = Value("  ");
        if (vuoti.contains("naz")) x.nazID = 0;
        ModuleDescriptor d;
        // All three sides are allowed, so no row depends on a side being disabled.
        d.controparte.lati = LatoItalia | LatoEstero | LatoPrivati;
        const auto e = controparte::controlla(d, x);
        QCOMPARE(int(e.campo), campo);
        QCOMPARE(e.messaggio, messaggio);
    }

    // Position 0 is the "none" row and -1 means nothing is selected: both count as missing.
    // Position 7 lies past the list but is still a stored choice, so it is accepted.
    void trattamento_data()
    {
        QTest::addColumn<int>("posizione");
        QTest::addColumn<bool>("manca");
        QTest::newRow("prima riga") << 0 << true;
        QTest::newRow("nessuna") << -1 << true;
        QTest::newRow("seconda") << 1 << false;
        QTest::newRow("sesta") << 5 << false;
        QTest::newRow("fuori dalla lista") << 7 << false;
    }
    void trattamento()
    {
        QFETCH(int, posizione);
        QFETCH(bool, manca);
        QCOMPARE(controparte::trattamentoMancante(posizione), manca);
    }

    // An empty postcode is accepted because it is optional; four or six digits are refused.
    void capENomePrivati()
    {
        QVERIFY(capFormaValida(QString()));
        QVERIFY(capFormaValida(QStringLiteral("00118")));
        QVERIFY(!capFormaValida(QStringLiteral("1234")));
        QVERIFY(!capFormaValida(QStringLiteral("123456")));
        QCOMPARE(controparte::nomePrivati(QStringLiteral("L'AQUILA"), QStringLiteral("AQ")), QStringLiteral("L'AQUILA (AQ)"));
    }

    // Units are 2 for tonnes and 1 for kilograms. One tonne is 1000 kg, so 600 + 380 = 980 is 2 %
    // off and passes, while 940 is 6 % off and differs. 950 is exactly 5 % off and still passes:
    // the limit itself is allowed. With a zero module quantity there is no percentage to take, so
    // 0 against 0 agrees and 0 against 1 differs.
    void cinquePerCento_data()
    {
        QTest::addColumn<double>("modulo");
        QTest::addColumn<int>("unita");
        QTest::addColumn<QList<double>>("parti");
        QTest::addColumn<bool>("diverso");
        QTest::newRow("1 t, 980 kg") << 1.0 << 2 << QList<double>{600, 380} << false;
        QTest::newRow("1 t, 940 kg") << 1.0 << 2 << QList<double>{600, 340} << true;
        QTest::newRow("1 t, 950 kg") << 1.0 << 2 << QList<double>{600, 350} << false;
        QTest::newRow("0, 0") << 0.0 << 1 << QList<double>{0, 0} << false;
        QTest::newRow("0, 1") << 0.0 << 1 << QList<double>{1, 0} << true;
        QTest::newRow("10 kg, 0") << 10.0 << 1 << QList<double>{0} << true;
    }
    void cinquePerCento()
    {
        QFETCH(double, modulo);
        QFETCH(int, unita);
        QFETCH(QList<double>, parti);
        QFETCH(bool, diverso);
        QList<controparte::Quantita> q;
        // The parts are always in kilograms, so the tonne rows also test the conversion before
        // comparing.
        for (double p : parti) q << controparte::Quantita{Value(::Currency::fromDouble(p)), Value(1)};
        QCOMPARE(controparte::esteroDiverso({Value(::Currency::fromDouble(modulo)), Value(unita)}, q), diverso);
    }

    // By default -1, 1 and 2 all mark a private person, while 0 and null do not. Under MenoUno
    // only -1 does, and 1 and 2 are refused.
    void testPrivati()
    {
        ModuleDescriptor d;
        QVERIFY(d.privato(Value(-1)));
        QVERIFY(d.privato(Value(1)));
        QVERIFY(d.privato(Value(2)));
        QVERIFY(!d.privato(Value(0)));
        QVERIFY(!d.privato(Value()));
        d.testPrivati = TestPrivati::MenoUno;
        QVERIFY(d.privato(Value(-1)));
        QVERIFY(!d.privato(Value(2)));
        QVERIFY(!d.privato(Value(1)));
    }

    void queryDeiModuli()
    {
        ModuleDescriptor d = moduliRifiuti::base();
        d.tipoMod = 1;
        d.ordine = QStringLiteral("(Privati <> 0) DESC, mrID");
        // The descriptor's order text goes into the query unchanged. Parameters must follow the
        // placeholders, so tipoMod comes last.
        QCOMPARE(d.sqlModuli(), QStringLiteral("SELECT * FROM ModRif WHERE (RifID = ? AND tipoMod = ?) ORDER BY (Privati <> 0) DESC, mrID"));
        QCOMPARE(d.parametriModuli().size(), 2);
        QCOMPARE(d.parametriModuli().last().toLong(), 1);
    }

    void scritturaPerLato()
    {
        const QString db = makeDb(dir_.path());
        const int sa1 = addDeclaration(db);
        const int rif = addSheet(db, sa1, QStringLiteral("170504"));
        Connection cn;
        QVERIFY(cn.open(db, false));
        Recordset rs;
        // The recordset is opened only to add rows through it.
        QVERIFY(rs.openTable(cn, QStringLiteral("SELECT * FROM ModRif WHERE mrID = 0"), {}, QStringLiteral("ModRif"), QStringLiteral("mrID")));
        ModuleDescriptor d = moduliRifiuti::base();
        d.privati = TipoPrivati::PerComune;
        // Returns the key of the new row, or a null Value if writing or updating fails. A null key
        // matches no row in the queries below, so a failure shows up as a wrong comparison.
        auto scrivi = [&](const Dati &x) -> Value {
            rs.AddNew();
            rs.setField("RifID", Value(rif));
            rs.setField("tipoMod", Value(1));
            if (!controparte::scrivi(rs, d, x) || !rs.Update()) return Value();
            return rs.field("mrID");
        };
        Dati it = italia();
        it.civico = Value("3");
        it.cap = Value("00118");
        it.nazID = 250;              // left from the other side: not stored
        it.regCE = Value("B1010");
        Value id = scrivi(it);
        // In SQL, joining a NULL with || makes the whole result NULL, hence IFNULL around the
        // column expected to be empty. The country must come back as 0 and regCE as NULL although
        // both were filled in.
        QCOMPARE(scalar(db, "SELECT codFisc || '|' || ragSoc || '|' || prvIstat || '|' || comIstat || '|' || via || '|' || civico || '|' || "
                            "cap || '|' || nazID || '|' || IFNULL(regCE, 'NULL') || '|' || Privati FROM ModRif WHERE mrID = ?", {id}).toString(),
                 QString::fromLatin1(cfBeta) + "|BETA|58|91|VIA ROMA|3|00118|0|NULL|0");
        // The municipality codes and address are left over from italia(); on the foreign side they
        // must be stored as 0, 0 and NULL, while country and regCE are kept.
        Dati es = italia();
        es.lato = Lato::Estero;
        es.codFisc.clear();
        es.nazID = 250;
        es.regCE = Value("B1010");
        id = scrivi(es);
        QCOMPARE(scalar(db, "SELECT IFNULL(codFisc, 'NULL') || '|' || prvIstat || '|' || comIstat || '|' || IFNULL(via, 'NULL') || '|' || "
                            "nazID || '|' || regCE FROM ModRif WHERE mrID = ?", {id}).toString(),
                 QStringLiteral("NULL|0|0|NULL|250|B1010"));
        // Code, name and address are filled in but must not survive: the name is replaced by "ROMA
        // (RM)", built from comune and sigla under PerComune, and Privati becomes -1.
        Dati pr = italia();
        pr.lato = Lato::Privati;
        pr.comune = QStringLiteral("ROMA");
        pr.sigla = QStringLiteral("RM");
        id = scrivi(pr);
        QCOMPARE(scalar(db, "SELECT IFNULL(codFisc, 'NULL') || '|' || ragSoc || '|' || Privati || '|' || IFNULL(via, 'NULL') FROM ModRif WHERE mrID = ?",
                        {id}).toString(),
                 QStringLiteral("NULL|ROMA (RM)|-1|NULL"));
    }

    void regCEConVirgoletta()
    {
        const QString db = makeDb(dir_.path());
        const int sa1 = addDeclaration(db);
        const int rif = addSheet(db, sa1, QStringLiteral("170504"));
        QVERIFY(start(dir_.path(), db, sa1, rif, QStringLiteral("170504")));
        // A quote reaches the database as a value: no error, just not found.
        QVERIFY(!esisteRegCE(QStringLiteral("B1'0")));
        // Pasted between quotes into the SQL text, this would make the condition true for every
        // row; as a bound value it is just an unknown code.
        QVERIFY(!esisteRegCE(QStringLiteral("' OR '1'='1")));
        // The known code is found, so the two misses above are not due to an empty list.
        QVERIFY(esisteRegCE(QStringLiteral("B1010")));
    }

    // The treatment type over a list of three rows (the fixture) and over the shipped
    // list ("none" and the five types): a foreign module without one is refused whatever
    // the list holds; the type chosen is stored by its position; one beyond the list is
    // shown after the list's rows and kept.
    void tipoTrattamento_data()
    {
        QTest::addColumn<bool>("spedito");
        QTest::newRow("lista di tre righe") << false;
        QTest::newRow("lista spedita") << true;
    }
    void tipoTrattamento()
    {
        QFETCH(bool, spedito);
        QString db;
        if (spedito) {
            db = dir_.path() + QStringLiteral("/spedito.db");
            // QFile::copy refuses to overwrite, so a copy left in the shared directory has to go
            // first.
            QFile::remove(db);
            QVERIFY(QFile::copy(fixture::shippedDb(), db));
            // The copy takes over the source's permissions; a read-only source would otherwise
            // leave a database that cannot be written.
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
            exec(db, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, 'ACME SRL', 58, 91)"), {Value(cfAcme)});
        } else {
            db = makeDb(dir_.path());
        }
        // Expected number of combo rows: "none" plus the named types in the shipped list, three in
        // the fixture.
        const int righe = spedito ? 1 + TipiTrattamentoNominati : 3;
        const int sa1 = addDeclaration(db);
        const int rif = addSheet(db, sa1, QStringLiteral("170504"));
        QVERIFY(start(dir_.path(), db, sa1, rif, QStringLiteral("170504")));
        ScriptedMessages sm;
        auto *w = new TR_SP(nullptr);
        w->show();
        w->avvia();
        mostra(w);
        QCOMPARE(w->cp->cmbTra->count(), righe);
        // click() rather than setChecked(), so that the clicked signal is emitted as it is for a
        // user.
        w->cp->optEstero->click();
        QVERIFY(w->cp->cmbTra->isEnabled());
        QVERIFY(!w->cp->sltRegCE);
        digita(w->cp->sltNome, QStringLiteral("SOCIETE"));
        digitaPaese(w->cp->cmbNaz, QStringLiteral("FRANCIA"));
        w->qta.campi[0].slt->setValue(Value(5));
        w->segnaModifica();
        // Name, country and quantity are filled in, so the missing treatment type is the only gap.
        // The refusal must also leave no row behind.
        QVERIFY(!w->salvaModulo());
        QCOMPARE(messaggi().last(), controparte::msgTrattamento);
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 9"), 0);
        // Index 2 exists in both lists, being the last row of the fixture's three. The position
        // itself is what gets stored.
        w->cp->cmbTra->setCurrentIndex(2);
        if (spedito) QCOMPARE(w->cp->cmbTra->currentText(), QStringLiteral("recupero di energia"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(conta(db, "SELECT discDep FROM ModRif WHERE tipoMod = 9"), 2);
        // Shown again, the stored type is selected; one beyond the list shows its number
        // after the list's rows and keeps its value at the next save (never -1, never lost).
        exec(db, "UPDATE ModRif SET discDep = 7 WHERE tipoMod = 9");
        // The UPDATE bypassed the window's recordset, so it is reread before the record is shown
        // again.
        w->rs().Resync();
        w->record()->mostra();
        // Rows count from 0, so index righe is one extra entry after the list: 3 for the fixture,
        // 6 for the shipped list. righeTrattamenti() must not count it.
        QCOMPARE(w->cp->cmbTra->currentIndex(), righe);
        QCOMPARE(w->cp->cmbTra->currentText(), QStringLiteral("tipologia n. 7"));
        QCOMPARE(w->cp->righeTrattamenti(), righe);
        w->qta.campi[0].slt->setValue(Value(6));
        w->segnaModifica();
        QVERIFY(w->salvaModulo());
        // The selected index is 3 or 6 here, yet 7 must be stored: the save has to keep the
        // original number for the extra entry instead of writing its index.
        QCOMPARE(conta(db, "SELECT discDep FROM ModRif WHERE tipoMod = 9"), 7);
        // Both saves passed through scriviCollegati and the block's registro, but a foreign
        // counterpart adds nothing to Ditte.
        QCOMPARE(conta(db, "SELECT COUNT(*) FROM Ditte"), 0);
    }
};

QTEST_MAIN(TestModCounterpart)
#include "tst_modcounterpart.moc"
