// On a real X server with a window manager, keys sent through the server (schermo.h), roads
// of a module's counterpart and of a save that asks first, worked by the keyboard, Return at
// every box:
// - a new DR module started by a firm's code, its street typed over, another firm's code
//   typed over its own: the module's question, "Sì", the save refused for its quantity;
//   the focus is then in the quantity, and the digit typed next lands there, the module's
//   code as it was;
// - a new carrier of a TRA sheet's waste code (TE-RAEE) saved by Alt+V: its code field is
//   closed, a click on it leaves the focus where it was, and what is typed then lands
//   there: one carrier stored, its code unchanged;
// - a RIF sheet saved by Alt+V with no quantity: its question answered "No" or "Sì", the
//   focus back in the quantity, never on a button the next key would be lost on.
#include <QtTest>
#include "prova.h"
#include "sqldb.h"

using namespace schermo;

class tst_controparte_tastiera : public QObject {
    Q_OBJECT
    Prova p_{sa1()};

    bool tasti(const QStringList &t) { return p_.utente().tasti(t); }
    bool scrivi(const QString &t) { return p_.utente().scrivi(t); }
    // The boxes shown so far.
    int comparse()
    {
        const QString n = p_.programma().chiedi(QStringLiteral("comparse QMessageBox"));
        return n.section(QLatin1Char(' '), 1).toInt();
    }
    // Return on each box up, each waited for past the key guard's pause: how many (-1: a
    // box that stayed up, or the program did not answer).
    int invioAiBox()
    {
        Programma &p = p_.programma();
        int n = 0;
        for (int i = 0; i < 5; ++i) {
            if (!attendi([&] { return p.box().isEmpty() || p.stato().pronto; })) return -1;
            const QStringList su = p.box();
            if (su.isEmpty()) return n;
            ++n;
            if (!tasti({QStringLiteral("Return")})) return -1;
            // Gone, or another box in its place.
            if (!attendi([&] { return p.box() != su; })) return -1;
        }
        return p.box().isEmpty() ? n : -1;
    }
    // In the code field, the code of the register's second firm typed, Tab: no box, its name
    // shown, the focus on it.
    bool codiceBonifiche()
    {
        return p_.fuoco(QStringLiteral("slxText:sltCodFisc")) && scrivi(QStringLiteral("04111222339")) && tasti({QStringLiteral("Tab")})
               && invioAiBox() == 0 && p_.fuoco(QStringLiteral("slxText:sltNome"))
               && p_.programma().stato().testo == QLatin1String("BONIFICHE EMILIA S.P.A.");
    }
    // A RIF sheet of 170504, its one quantity 50 t, and no other.
    static bool schedaRif(const QString &db)
    {
        Connection c;
        if (!c.open(db, false)) return false;
        const Value sa(scalare(db, QStringLiteral("SELECT MIN(saID) FROM SezAnag")).toInt());
        return c.exec(QStringLiteral("DELETE FROM SezRif"))
               && c.exec(QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd) VALUES (?, '170504', -1, 50000, 1)"),
                         {sa});
    }
    // The register's two firms.
    static bool ditte(const QString &db)
    {
        Connection c;
        if (!c.open(db, false)) return false;
        return c.exec(QStringLiteral("INSERT OR REPLACE INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) VALUES "
                                     "('00743110157', 'TRASPORTI SRL', 58, 91, 'VIA DEL PORTO', '1', '00118'), "
                                     "('04111222339', 'BONIFICHE EMILIA S.P.A.', 58, 91, 'VIA STALINGRADO', '12', '00118')"));
    }

private slots:
    void initTestCase()
    {
        QString perche;
        QVERIFY2(p_.prepara(&perche), qPrintable(perche));
    }
    // The program ready (started again after a failure), the register's two firms in it.
    void init()
    {
        QString perche;
        QVERIFY2(p_.pronto(&perche), qPrintable(perche));
        QVERIFY(ditte(p_.archivioDb()));
    }
    void cleanup() { p_.dopo(); }

    void siRifiutato()
    {
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        QVERIFY(schedaRif(db));
        QVERIFY(tasti({QStringLiteral("alt+s"), QStringLiteral("r"), QStringLiteral("r")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda RIF - Rifiuti")));
        QVERIFY(tasti({QStringLiteral("alt+d")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Modulo DR")));
        QVERIFY(codiceBonifiche());
        // The street typed over.
        QVERIFY(p_.clicSu(QStringLiteral("campo Indirizzo")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltVia")));
        QVERIFY(tasti({QStringLiteral("ctrl+a")}));
        QVERIFY(scrivi(QStringLiteral("VIA NUOVA")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        // Another firm's code over the module's own.
        QVERIFY(p_.clicSu(QStringLiteral("campo Codice fiscale")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltCodFisc")));
        QVERIFY(tasti({QStringLiteral("ctrl+a")}));
        QVERIFY(scrivi(QStringLiteral("00743110157")));
        const int prima = comparse();
        QVERIFY(tasti({QStringLiteral("Tab")}));
        // The question ("Sì"), then the save's refusal.
        QCOMPARE(invioAiBox(), 2);
        QCOMPARE(comparse(), prima + 2);
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt_qtaMod")));
        QVERIFY(scrivi(QStringLiteral("3")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QCOMPARE(invioAiBox(), 0);
        QVERIFY(p_.clicSu(QStringLiteral("campo Codice fiscale")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltCodFisc")));
        QCOMPARE(p.stato().testo, QStringLiteral("04111222339"));
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        QCOMPARE(invioAiBox(), 0);
        QVERIFY(attendi([&] { return scalare(db, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE tipoMod = 2")) == QLatin1String("1"); }));
        QCOMPARE(scalare(db, QStringLiteral("SELECT codFisc || '|' || ragSoc || '|' || via || '|' || CAST(qtaMod AS INTEGER) FROM ModRif "
                                            "WHERE tipoMod = 2")),
                 QStringLiteral("04111222339|BONIFICHE EMILIA S.P.A.|VIA NUOVA|30000"));
    }

    void trasportatoreSalvato()
    {
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        QVERIFY(p_.menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione RAEE"), QStringLiteral("Scheda TRA - Trattamento")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda TRA-RAEE")));
        if (p.chiedi(QStringLiteral("punto scheda Destinazione del rifiuto")) != QLatin1String("punto -"))
            QVERIFY(p_.clicSu(QStringLiteral("scheda Destinazione del rifiuto")));
        QVERIFY(p_.clicSu(QStringLiteral("pulsante Moduli TE-RAEE")));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Modulo TE-RAEE")));
        // The new carrier: its code, its name from the register, its quantity, Alt+V.
        QPoint codice;
        QVERIFY(p.punto(QStringLiteral("campo Codice fiscale"), &codice));
        QVERIFY(p_.utente().clic(codice));
        QVERIFY(codiceBonifiche());
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt_qtaMod")));
        QVERIFY(scrivi(QStringLiteral("3")));
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        QCOMPARE(invioAiBox(), 0);
        const QString carrier = QStringLiteral("SELECT group_concat(codFisc || '|' || ragSoc || '|' || CAST(qtaMod AS INTEGER), ',') FROM ModRaee "
                                               "WHERE tipoMod = 3");
        QVERIFY(attendi([&] { return scalare(db, carrier) == QLatin1String("04111222339|BONIFICHE EMILIA S.P.A.|30000"); }));
        // The focus stays where it was; the code is closed: a click on it changes nothing, and
        // what is typed then lands where the focus is, never in the code.
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt_qtaMod")));
        QCOMPARE(p.chiedi(QStringLiteral("punto campo Codice fiscale")), QStringLiteral("punto -"));
        QVERIFY(p_.utente().clic(codice));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt_qtaMod")));
        QVERIFY(tasti({QStringLiteral("ctrl+a")}));
        QVERIFY(scrivi(QStringLiteral("4")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QCOMPARE(invioAiBox(), 0);
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        QCOMPARE(invioAiBox(), 0);
        QVERIFY(attendi([&] { return scalare(db, carrier) == QLatin1String("04111222339|BONIFICHE EMILIA S.P.A.|40000"); }));
    }

    // A stored RIF sheet, its one quantity typed over with 0, Alt+V: "nessuna quantità
    // inserita, salvo lo stesso la scheda?", answered by its keys: "No" (Return, its default)
    // keeps the sheet unsaved, "Sì" saves it; either way the focus is back in the quantity,
    // never on "Salva scheda" or on "Nuova scheda" (the next Return would press it): the
    // digit typed next lands there.
    void salvaConDomanda_data()
    {
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("salvato");
        QTest::newRow("No") << QStringLiteral("Return") << QStringLiteral("5");
        QTest::newRow("Sì") << QStringLiteral("alt+s") << QStringLiteral("0");
    }
    void salvaConDomanda()
    {
        QFETCH(QString, risposta);
        QFETCH(QString, salvato);
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        QVERIFY(schedaRif(db));
        QVERIFY(tasti({QStringLiteral("alt+s"), QStringLiteral("r"), QStringLiteral("r")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda RIF - Rifiuti")));
        QVERIFY(p_.clicSu(QStringLiteral("campo Rifiuto prodotto nell'Unità Locale")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt2")));
        QVERIFY(tasti({QStringLiteral("ctrl+a")}));
        QVERIFY(scrivi(QStringLiteral("0")));
        const int prima = comparse();
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        QVERIFY(attendi([&] { return !p.box().isEmpty() && p.stato().pronto; }));
        QVERIFY(tasti({risposta}));
        QVERIFY(attendi([&] { return p.box().isEmpty(); }));
        QCOMPARE(comparse(), prima + 1);
        QVERIFY(attendi([&] { return scalare(db, QStringLiteral("SELECT qtaProd FROM SezRif")) == salvato; }));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt2")));
        QVERIFY(scrivi(QStringLiteral("7")));
        QVERIFY(attendi([&] { return p.stato().testo.contains(QLatin1Char('7')); }));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt2")));
        QCOMPARE(comparse(), prima + 1);
        // Closed, what was typed dropped.
        QVERIFY(tasti({QStringLiteral("Escape")}));
        QVERIFY(attendi([&] { return !p.box().isEmpty() && p.stato().pronto; }));
        QVERIFY(tasti({QStringLiteral("alt+n")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda RIF - Rifiuti"), false));
    }
};

QTEST_GUILESS_MAIN(tst_controparte_tastiera)
#include "tst_controparte_tastiera.moc"
