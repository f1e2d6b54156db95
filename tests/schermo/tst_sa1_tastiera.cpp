// On a real X server with a window manager, SA1 by the keyboard alone, keys sent through the
// server (schermo.h): SA1 opened from the menu by its access keys, "Nuova dic." by Alt+N; Tab
// and Shift+Tab from the empty fiscal code of the new declaration, and Shift+Tab out of the
// empty municipality of its registered office, ask nothing; the declaration typed and saved
// with the Enter after the Tab to "Salva"; the first declaration reopened from the list of
// declarations (Alt+D, Down, Enter), its REA typed and saved by Alt+V with the focus still in
// the field. No box on the screen all along; the database read.
//
// A module by the keyboard alone: the INT sheet from the menu by its access keys, its "Moduli
// UO" by Alt+O, the register of firms by Alt+A (the key shown beside its picture), a firm
// chosen with the arrows and Enter: a new module with the register's firm, its quantity
// typed and "Salva modulo" by Alt+V; the module read back from the database. A new DR module
// whose foreign firm's name was typed before the register's code: that firm stored whole.
#include <QtTest>
#include "prova.h"
#include "sqldb.h"

using namespace schermo;

class tst_sa1_tastiera : public QObject {
    Q_OBJECT
    Prova p_{sa1()};

    // No box shown so far, nor up now.
    bool nessunBox()
    {
        const QString n = p_.programma().chiedi(QStringLiteral("comparse QMessageBox"));
        if (n != QLatin1String("comparse 0") || !p_.programma().box().isEmpty()) {
            qWarning("boxes: %s", qPrintable(n));
            return false;
        }
        return true;
    }
    bool tasti(const QStringList &t) { return p_.utente().tasti(t); }
    bool scrivi(const QString &t) { return p_.utente().scrivi(t); }

private slots:
    void initTestCase()
    {
        QString perche;
        QVERIFY2(p_.prepara(&perche), qPrintable(perche));
    }
    void cleanup() { p_.dopo(); }

    void soloTastiera()
    {
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        const QString primo = scalare(db, QStringLiteral("SELECT saID FROM SezAnag"));
        QVERIFY(!primo.isEmpty());
        // SA1 from the menu "Schede" by its access keys; it shows the current declaration.
        QVERIFY(tasti({QStringLiteral("alt+s"), QStringLiteral("s")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("SA1 - Sezione anagrafica")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt0")));
        QCOMPARE(p.stato().testo, QStringLiteral("RSSMRA80A01H501U"));
        // "Nuova dic.": an empty declaration; Tab and Shift+Tab from its empty fiscal code.
        QVERIFY(tasti({QStringLiteral("alt+n")}));
        QVERIFY(attendi([&] { return p.stato().testo.isEmpty(); }));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt1")));
        QVERIFY(tasti({QStringLiteral("shift+Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt0")));
        QVERIFY(nessunBox());
        // The declaration typed field after field (the activity code, full, moves on by itself).
        QVERIFY(scrivi(QStringLiteral("12345678903")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt1")));
        for (const QString &v : {QStringLiteral("BETA SRL"), QStringLiteral("123"), QStringLiteral("MILANO"), QStringLiteral("VIA DANTE"),
                                 QStringLiteral("4"), QString(), QStringLiteral("02"), QStringLiteral("555111")}) {
            if (!v.isEmpty()) QVERIFY(scrivi(v));
            QVERIFY(tasti({QStringLiteral("Tab")}));
        }
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt9")));
        QVERIFY(scrivi(QStringLiteral("381100")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt10")));
        QVERIFY(scrivi(QStringLiteral("5")));
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("comboCom:cmbCom1")));
        // Back up the form from the empty municipality of the registered office, and down again.
        QVERIFY(tasti({QStringLiteral("shift+Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt11")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("comboCom:cmbCom1")));
        QVERIFY(nessunBox());
        for (const QString &v : {QStringLiteral("MILANO"), QStringLiteral("VIA DANTE"), QStringLiteral("4"), QString(), QStringLiteral("02"),
                                 QStringLiteral("555111"), QStringLiteral("BIANCHI"), QStringLiteral("LUCA"), QString(), QString()}) {
            if (!v.isEmpty()) QVERIFY(scrivi(v));
            QVERIFY(tasti({QStringLiteral("Tab")}));
        }
        QVERIFY(p_.fuoco(QStringLiteral("slxButton:Salva")));
        QVERIFY(tasti({QStringLiteral("Return")}));
        QVERIFY(attendi([&] { return !scalare(db, QStringLiteral("SELECT saID FROM SezAnag WHERE codFisc = '12345678903'")).isEmpty(); }));
        QCOMPARE(scalare(db, QStringLiteral("SELECT saCognome FROM SezAnag WHERE codFisc = '12345678903'")), QStringLiteral("BIANCHI"));
        QCOMPARE(scalare(db, QStringLiteral("SELECT slVia FROM SezAnag WHERE codFisc = '12345678903'")), QStringLiteral("VIA DANTE"));
        QVERIFY(nessunBox());
        // The first reopened: the list of declarations (BETA SRL, the one shown, first by
        // name), Down to ROSSI SPA, Enter.
        QVERIFY(tasti({QStringLiteral("alt+d")}));
        QVERIFY(attendi([&] { return p.stato().modale == QLatin1String("listDic"); }));
        QVERIFY(p_.fuoco(QStringLiteral("QTreeWidget:lv")));
        QVERIFY(tasti({QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY(attendi([&] { return p.stato().modale.isEmpty(); }));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt0")));
        QVERIFY(attendi([&] { return p.stato().testo == QLatin1String("RSSMRA80A01H501U"); }));
        QVERIFY(nessunBox());
        QCOMPARE(scalare(db, QStringLiteral("SELECT COUNT(*) FROM SezAnag")), QStringLiteral("2"));
        // Its REA typed and Alt+V at once, the focus still in the field: what was typed is
        // taken in ("Salva" comes on with it) and saved by the same key, "Salva" off again.
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt2")));
        QVERIFY(scrivi(QStringLiteral("123456")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt2")));
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        QVERIFY(attendi([&] { return scalare(db, QStringLiteral("SELECT REA FROM SezAnag WHERE saID = ") + primo) == QLatin1String("123456"); }));
        QVERIFY(nessunBox());
    }

    void moduloDaTastiera()
    {
        QString perche;
        QVERIFY2(p_.pronto(&perche), qPrintable(perche));
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        // The register: the two counterparts of the sheet's UO modules and a third firm, by
        // name ALFA, BETA, GAMMA.
        {
            Connection c;
            QVERIFY(c.open(db, false));
            const struct { const char *cf, *nome, *via; } ditte[] = {{"12345678903", "ALFA SRL", "VIA ALFA"},
                                                                    {"00743110157", "BETA SRL", "VIA BETA"},
                                                                    {"01234567897", "GAMMA SRL", "VIA GAMMA"}};
            for (const auto &d : ditte)
                QVERIFY(c.exec(QStringLiteral("INSERT OR REPLACE INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                              "VALUES (?, ?, 58, 91, ?, '7', '00118')"),
                               {Value(QString::fromLatin1(d.cf)), Value(QString::fromLatin1(d.nome)), Value(QString::fromLatin1(d.via))}));
        }
        // INT from the menu "Schede" by its access keys, then its UO modules by Alt+O: the
        // last one shown, of 00743110157.
        QVERIFY(tasti({QStringLiteral("alt+s"), QStringLiteral("r"), QStringLiteral("i")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda INT")));
        QVERIFY(tasti({QStringLiteral("alt+o")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Modulo UO")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltCodFisc")));
        QCOMPARE(p.stato().testo, QStringLiteral("00743110157"));
        // The register by its key, on the module's firm (BETA): Down to GAMMA, Enter.
        QVERIFY(tasti({QStringLiteral("alt+a")}));
        QVERIFY(attendi([&] { return p.stato().modale == QLatin1String("Anagrafiche"); }));
        QVERIFY(p_.fuoco(QStringLiteral("QTreeWidget:lv")));
        QVERIFY(tasti({QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY(attendi([&] { return p.stato().modale.isEmpty(); }));
        // A new module for the firm chosen: its code, then its name and address.
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltCodFisc")));
        QVERIFY(attendi([&] { return p.stato().testo == QLatin1String("01234567897"); }));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltNome")));
        QCOMPARE(p.stato().testo, QStringLiteral("GAMMA SRL"));
        // On to the quantity with Tab, 5, Tab; "Salva modulo" by Alt+V.
        for (int i = 0; i < 12 && p.stato().fuoco != QLatin1String("slxText:slt_qtaMod"); ++i) QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt_qtaMod")));
        QVERIFY(scrivi(QStringLiteral("5")));
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("alt+v")}));
        QVERIFY(attendi([&] { return !scalare(db, QStringLiteral("SELECT miID FROM ModInt WHERE codFisc = '01234567897'")).isEmpty(); }));
        QCOMPARE(scalare(db, QStringLiteral("SELECT ragSoc || '|' || via || '|' || tipoMod FROM ModInt WHERE codFisc = '01234567897'")),
                 QStringLiteral("GAMMA SRL|VIA GAMMA|1"));
        QVERIFY(nessunBox());
    }

    // A new DR module by the keyboard alone: the RIF sheet from the menu by its access keys,
    // "Moduli DR" by Alt+D; Shift+Tab up to the side and the arrow to "Estero", a foreign
    // firm's name typed, back up to the side and "Italia" again, then the code of a firm of
    // the register and Tab: Return at every box that comes (none: the module's first code
    // asks nothing), the quantity, Alt+V, Return at every box that comes: one module stored,
    // the register's firm whole.
    void moduloDRDaTastiera()
    {
        QString perche;
        QVERIFY2(p_.pronto(&perche), qPrintable(perche));
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        {
            Connection c;
            QVERIFY(c.open(db, false));
            const Value sa(scalare(db, QStringLiteral("SELECT MIN(saID) FROM SezAnag")).toInt());
            QVERIFY(c.exec(QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd) VALUES (?, '170504', -1, 50000, 1)"),
                           {sa}));
            QVERIFY(c.exec(QStringLiteral("INSERT OR REPLACE INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                          "VALUES ('00743110157', 'BETA SRL', 58, 91, 'VIA BETA', '7', '00118')")));
        }
        // Return on each box up (each waited for past the key guard's pause).
        int boxes = 0;
        auto invioAiBox = [&] {
            for (int i = 0; i < 5; ++i) {
                if (!attendi([&] { return p.box().isEmpty() || p.stato().pronto; })) return false;
                if (p.box().isEmpty()) return true;
                ++boxes;
                if (!tasti({QStringLiteral("Return")})) return false;
                if (!attendi([&] { return p.box().isEmpty(); })) return false;
            }
            return p.box().isEmpty();
        };
        QVERIFY(tasti({QStringLiteral("alt+s"), QStringLiteral("r"), QStringLiteral("r")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda RIF - Rifiuti")));
        QVERIFY(tasti({QStringLiteral("alt+d")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Modulo DR")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltCodFisc")));
        // Up to the side, "Estero", down to the name past the empty code.
        QVERIFY(tasti({QStringLiteral("shift+Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("QRadioButton:optItalia")));
        QVERIFY(tasti({QStringLiteral("Right")}));
        QVERIFY(p_.fuoco(QStringLiteral("QRadioButton:optEstero")));
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltNome")));
        QVERIFY(scrivi(QStringLiteral("ALPEN RECYCLING GMBH")));
        // Back up to the side, "Italia", down to the code.
        QVERIFY(tasti({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("QRadioButton:optEstero")));
        QVERIFY(tasti({QStringLiteral("Left")}));
        QVERIFY(p_.fuoco(QStringLiteral("QRadioButton:optItalia")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltCodFisc")));
        QVERIFY(scrivi(QStringLiteral("00743110157")));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(invioAiBox());
        QVERIFY(p_.fuoco(QStringLiteral("slxText:sltNome")));
        QCOMPARE(p.stato().testo, QStringLiteral("BETA SRL"));
        for (int i = 0; i < 12 && p.stato().fuoco != QLatin1String("slxText:slt_qtaMod"); ++i) QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt_qtaMod")));
        QVERIFY(scrivi(QStringLiteral("5")));
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        QVERIFY(invioAiBox());
        QVERIFY(attendi([&] { return scalare(db, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE tipoMod = 2")) == QLatin1String("1"); }));
        QCOMPARE(scalare(db, QStringLiteral("SELECT codFisc || '|' || ragSoc || '|' || comIstat || '|' || via || '|' || civico FROM ModRif "
                                            "WHERE tipoMod = 2")),
                 QStringLiteral("00743110157|BETA SRL|91|VIA BETA|7"));
        QCOMPARE(boxes, 0);
        QVERIFY(nessunBox());
    }
};

QTEST_GUILESS_MAIN(tst_sa1_tastiera)
#include "tst_sa1_tastiera.moc"
