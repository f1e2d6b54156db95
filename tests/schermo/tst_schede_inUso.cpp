// On a real X server with a window manager, keys sent through the server (schermo.h): a
// sheet with code grids (IMB, AUT), or the MG-IMB module docked below a stored IMB sheet, a
// quantity typed into a cell of its grid (the sheet's first code, the module's R1) and left
// open, Alt+V while another program holds the file: "File in uso".
// - "Riprova" once the file is free: the sheet stored; the keys go back to the grid, at the
//   cell typed (the window active again a moment after the box has gone, the save button
//   going off meanwhile): the digit typed next starts a new quantity there, never lost on
//   "Elimina scheda" or "Chiudi" (the next Return would close the sheet);
// - "Annulla" (Esc): nothing stored; the cell open again as the user left it, the digit typed
//   next goes on after the quantity.
// And a way out with the file held (uscita): a value typed and not left (SA1's "Nome o
// ragione sociale", or a quantity typed into the open cell of the TRA sheet's grid), Esc or
// the close box of the window's frame, the question answered with Return ("Sì"), "File in
// uso" answered with Return ("Annulla"): the window stays, the keys back in the field or the
// cell as the user left them (the text, the caret after it: the cell open again), the next
// key lands after what was typed; once the file is free, Alt+V stores it. Two boxes, the
// question and "File in uso", and no other.
#include <QtTest>
#include "prova.h"
#include "sqldb.h"
#include <memory>

using namespace schermo;

class tst_schede_inUso : public QObject {
    Q_OBJECT
    Prova p_{sa1()};
    // Another program saving: the file held until it is let go.
    std::unique_ptr<Connection> altro_;

    bool tieni()
    {
        altro_ = std::make_unique<Connection>();
        return altro_->open(p_.archivioDb(), false) && altro_->exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    void lascia()
    {
        if (altro_) altro_->exec(QStringLiteral("ROLLBACK"));
        altro_.reset();
    }
    bool tasti(const QStringList &t) { return p_.utente().tasti(t); }
    int comparse() { return p_.programma().chiedi(QStringLiteral("comparse QMessageBox")).section(QLatin1Char(' '), 1).toInt(); }
    // The next box up (the `comparsi`-th shown), once it takes keys, answered with Return;
    // `titolo` its title.
    bool invio(const QString &titolo, int comparsi)
    {
        Programma &p = p_.programma();
        if (!attendi([&] {
                const Stato s = p.stato();
                return !s.modale.isEmpty() && s.pronto && comparse() == comparsi;
            }))
            return false;
        if (p_.server().finestre(titolo).isEmpty()) {
            qWarning("the box up is not \"%s\"", qPrintable(titolo));
            return false;
        }
        return tasti({QStringLiteral("Return")});
    }
    bool scrivi(const QString &t) { return p_.utente().scrivi(t); }
    bool memorizzata(const QString &sql, const QString &atteso)
    {
        QString letto;
        const bool ok = attendi([&] { return (letto = scalare(p_.archivioDb(), sql)) == atteso; });
        if (!ok) qWarning("stored %s, not %s", qPrintable(letto), qPrintable(atteso));
        return ok;
    }

    // The server and the program started (`prima`), or the program ready for a row (started
    // again after a failure).
    void avvia(bool prima)
    {
        QString perche;
        QVERIFY2(prima ? p_.prepara(&perche) : p_.pronto(&perche), qPrintable(perche));
    }

    // The grid's cells with the keys: 5 typed into the cell and left open, Alt+V while the file
    // is held, "File in uso" answered "Riprova" once the file is free (stored; the cells, the
    // cell closed: the next digit starts a new quantity) or "Annulla" (nothing stored; the
    // cell open again as the user left it, never on "Salva": the next digit goes on after the
    // quantity); 7 typed, Tab, Alt+V: what the cell shows stored (`qta`, the stored quantity),
    // the keys on the cells, the one box "File in uso".
    void inUso(const QString &qta, bool riprova)
    {
        Programma &p = p_.programma();
        QVERIFY(p_.fuoco(QStringLiteral("slxGrid:slg0")));
        QVERIFY(scrivi(QStringLiteral("5")));
        QVERIFY(p_.fuoco(QStringLiteral("slxText:slt"), QStringLiteral("5")));
        QVERIFY(tieni());
        const int prima = p.chiedi(QStringLiteral("comparse QMessageBox")).section(QLatin1Char(' '), 1).toInt();
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        // "File in uso", once the program's wait for the file is over.
        QVERIFY(attendi([&] {
            const Stato s = p.stato();
            return !s.modale.isEmpty() && s.pronto;
        }));
        if (riprova) {
            lascia();
            QVERIFY(tasti({QStringLiteral("alt+r")}));
            QVERIFY(memorizzata(qta, QStringLiteral("50000")));
            QVERIFY(p_.fuoco(QStringLiteral("slxGrid:slg0")));
            QVERIFY(scrivi(QStringLiteral("7")));
            QVERIFY(p_.fuoco(QStringLiteral("slxText:slt"), QStringLiteral("7")));
        } else {
            QVERIFY(tasti({QStringLiteral("Escape")}));
            QVERIFY(p_.fuoco(QStringLiteral("slxText:slt"), QStringLiteral("5")));
            lascia();
            QCOMPARE(scalare(p_.archivioDb(), qta), QString());
            QVERIFY(scrivi(QStringLiteral("7")));
            QVERIFY(p_.fuoco(QStringLiteral("slxText:slt"), QStringLiteral("57")));
        }
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("alt+v")}));
        QVERIFY(memorizzata(qta, riprova ? QStringLiteral("70000") : QStringLiteral("570000")));
        QVERIFY(p_.fuoco(QStringLiteral("slxGrid:slg0")));
        // The one box, "File in uso".
        QCOMPARE(p.chiedi(QStringLiteral("comparse QMessageBox")).section(QLatin1Char(' '), 1).toInt(), prima + 1);
        QVERIFY(p.box().isEmpty());
    }

private slots:
    void initTestCase() { avvia(true); }
    void init() { avvia(false); }
    void cleanup()
    {
        lascia();
        p_.dopo();
    }

    void salvaInUso_data()
    {
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("tabelle");   // the sheet's table and its rows' table
        QTest::addColumn<QString>("codice");    // the code of the grid's first row
        QTest::addColumn<bool>("riprova");
        const QStringList imb{QStringLiteral("Schede"), QStringLiteral("Comunicazione Imballaggi")};
        const QStringList aut{QStringLiteral("Schede"), QStringLiteral("Comunicazione veicoli fuori uso"),
                              QStringLiteral("Scheda AUT - Autodemolitore")};
        QTest::newRow("IMB, Riprova") << imb << "Scheda IMB" << "SezImb RecImb" << "150101" << true;
        QTest::newRow("IMB, Annulla") << imb << "Scheda IMB" << "SezImb RecImb" << "150101" << false;
        QTest::newRow("AUT, Riprova") << aut << "Scheda AUT" << "SezVfu RecVfu" << "160104" << true;
    }
    void salvaInUso()
    {
        QFETCH(QStringList, menu);
        QFETCH(QString, titolo);
        QFETCH(QString, tabelle);
        QFETCH(QString, codice);
        QFETCH(bool, riprova);
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        // A new sheet: its first save stores it.
        {
            Connection c;
            QVERIFY(c.open(db, false));
            QVERIFY(c.exec(QStringLiteral("DELETE FROM %1").arg(tabelle.section(' ', 1))));
            QVERIFY(c.exec(QStringLiteral("DELETE FROM %1").arg(tabelle.section(' ', 0, 0))));
        }
        const QString qta = QStringLiteral("SELECT group_concat(CAST(qta AS INTEGER)) FROM %1 WHERE rifCod = '%2'")
                                .arg(tabelle.section(' ', 1), codice);
        QVERIFY(p_.menu(menu));
        QVERIFY(p_.attendiFinestra(titolo));
        // The sheet opens on its grid, at the quantity of its first code.
        inUso(qta, riprova);
        if (QTest::currentTestFailed()) return;
        // Esc on the cells leaves the sheet, stored: no question.
        QVERIFY(tasti({QStringLiteral("Escape")}));
        QVERIFY(p_.attendiFinestra(titolo, false));
        QVERIFY(p.stato().modale.isEmpty());
    }

    void moduloInUso_data()
    {
        QTest::addColumn<bool>("riprova");
        QTest::newRow("MG-IMB, Riprova") << true;
        QTest::newRow("MG-IMB, Annulla") << false;
    }
    void moduloInUso()
    {
        QFETCH(bool, riprova);
        Programma &p = p_.programma();
        const QString db = p_.archivioDb();
        {
            Connection c;
            QVERIFY(c.open(db, false));
            QVERIFY(c.exec(QStringLiteral("DELETE FROM ModImb")));
            QVERIFY(c.exec(QStringLiteral("DELETE FROM RecImb")));
            QVERIFY(c.exec(QStringLiteral("DELETE FROM SezImb")));
        }
        const QString qta = QStringLiteral("SELECT group_concat(CAST(qta AS INTEGER)) FROM RecModImb WHERE Codice = 'R1'");
        // A stored sheet of 150101, its MG-IMB module docked below it.
        QVERIFY(p_.menu({QStringLiteral("Schede"), QStringLiteral("Comunicazione Imballaggi")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda IMB")));
        QVERIFY(p_.fuoco(QStringLiteral("slxGrid:slg0")));
        QVERIFY(scrivi(QStringLiteral("5")));
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("alt+v")}));
        QVERIFY(memorizzata(QStringLiteral("SELECT COUNT(*) FROM SezImb"), QStringLiteral("1")));
        QVERIFY(p_.clicSu(QStringLiteral("scheda Destinazione del rifiuto")));
        QVERIFY(p_.clicSu(QStringLiteral("pulsante Moduli MG-IMB")));
        // It opens on its cells, at R1's quantity.
        inUso(qta, riprova);
        if (QTest::currentTestFailed()) return;
        // Esc leaves the module, stored (the sheet's button that opened it has the keys
        // again), then the sheet: no question.
        QVERIFY(tasti({QStringLiteral("Escape")}));
        QVERIFY(p_.fuoco(QStringLiteral("slxButton:slb6")));
        QVERIFY(tasti({QStringLiteral("Escape")}));
        QVERIFY(p_.attendiFinestra(QStringLiteral("Scheda IMB"), false));
        QVERIFY(p.stato().modale.isEmpty());
    }

    void uscita_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("strada");
        QTest::addColumn<QString>("tasto");
        QTest::newRow("SA1, Esc") << "SA1" << int(Strada::Esc) << "Y";
        QTest::newRow("SA1, close box") << "SA1" << int(Strada::Chiusura) << "Y";
        QTest::newRow("TRA cell, close box") << "TRA" << int(Strada::Chiusura) << "8";
    }
    void uscita()
    {
        QFETCH(QString, finestra);
        QFETCH(int, strada);
        QFETCH(QString, tasto);
        const Banco b = finestra == QLatin1String("SA1") ? sa1() : tra();
        Programma &p = p_.programma();
        QVERIFY2(b.apri(p_), qPrintable(b.titolo));
        const QString prima = b.letto(p_.archivioDb());
        const QString valore = b.cella ? QStringLiteral("67") : QStringLiteral("VERDI");
        QVERIFY(valore != prima);

        // Typed over what the control shows, not left.
        QVERIFY(p_.clicSu(b.controllo));
        QVERIFY(attendi([&] { return p.stato().fuoco.startsWith(b.atteso); }));
        if (!b.cella) QVERIFY(tasti({QStringLiteral("Home"), QStringLiteral("shift+End")}));
        QVERIFY(scrivi(valore));
        Stato lasciato;
        QVERIFY(attendi([&] {
            lasciato = p.stato();
            return lasciato.testo == valore;
        }));
        QCOMPARE(lasciato.cursore, int(valore.size()));

        // The road with the file held: the question, "Sì"; "File in uso", "Annulla".
        QVERIFY(tieni());
        const int boxPrima = comparse();
        if (Strada(strada) == Strada::Esc) QVERIFY(tasti({QStringLiteral("Escape")}));
        else QVERIFY(p_.clicSu(QStringLiteral("chiusura ") + b.cornice));
        QVERIFY2(invio(QStringLiteral("Qub 2026"), boxPrima + 1), "no question");
        QVERIFY2(invio(QStringLiteral("File in uso"), boxPrima + 2), "no \"File in uso\"");
        QVERIFY(attendi([&] { return p.stato().modale.isEmpty(); }));
        QVERIFY(p.stato().aperta(b.titolo));
        QCOMPARE(b.letto(p_.archivioDb()), prima);

        // The keys as the user left them: the next key after what was typed.
        const QString come = tornatoComeLasciato(p, lasciato);
        QVERIFY2(come.isEmpty(), qPrintable(come));
        QVERIFY(scrivi(tasto));
        QVERIFY(p_.fuoco(lasciato.fuoco, valore + tasto));

        // The file free, Alt+V stores it; no other box.
        lascia();
        if (b.cella) QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY(tasti({QStringLiteral("alt+v")}));
        const QString atteso = b.cella ? QString::number((valore + tasto).toInt()) : valore + tasto;
        QVERIFY2(attendi([&] { return b.letto(p_.archivioDb()) == atteso; }), qPrintable(b.letto(p_.archivioDb())));
        QCOMPARE(comparse(), boxPrima + 2);
        QVERIFY(p.stato().modale.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_schede_inUso)
#include "tst_schede_inUso.moc"
