// On a real X server with a window manager, keys sent through the server (schermo.h): a value
// typed into a window and not left (SA1's "Nome o ragione sociale", or a quantity typed into
// the open cell of the TRA sheet's grid), another program holding the file, a way out (Esc, the
// close box of the window's frame), the question answered with Return ("Sì"), "File in uso"
// answered with Return ("Annulla"): the window stays, the keys back in the field or the cell as
// the user left them (the text, the caret after it, nothing selected: the cell open again), the
// next key lands after what was typed; once the file is free, Alt+V stores it. Two boxes, the
// question and "File in uso", and no other.
#include <QtTest>
#include "prova.h"
#include "sqldb.h"
#include <memory>

using namespace schermo;

class tst_tastiInUso : public QObject {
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
    int comparse() { return p_.programma().chiedi(QStringLiteral("comparse QMessageBox")).section(QLatin1Char(' '), 1).toInt(); }
    // The next box up, once it takes keys, answered with Return; `titolo` its title.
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
        return p_.utente().tasti({QStringLiteral("Return")});
    }

private slots:
    void initTestCase()
    {
        QString perche;
        QVERIFY2(p_.prepara(&perche), qPrintable(perche));
    }
    void init()
    {
        QString perche;
        QVERIFY2(p_.pronto(&perche), qPrintable(perche));
    }
    void cleanup()
    {
        lascia();
        p_.dopo();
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
        const Utente &u = p_.utente();
        QVERIFY2(b.apri(p_), qPrintable(b.titolo));
        const QString prima = b.letto(p_.archivioDb());
        const QString valore = b.cella ? QStringLiteral("67") : QStringLiteral("VERDI");
        QVERIFY(valore != prima);

        // Typed over what the control shows, not left.
        QVERIFY(p_.clicSu(b.controllo));
        QVERIFY(attendi([&] { return p.stato().fuoco.startsWith(b.atteso); }));
        if (!b.cella) QVERIFY(u.tasti({QStringLiteral("Home"), QStringLiteral("shift+End")}));
        QVERIFY(u.scrivi(valore));
        Stato lasciato;
        QVERIFY(attendi([&] {
            lasciato = p.stato();
            return lasciato.testo == valore;
        }));
        QCOMPARE(lasciato.cursore, int(valore.size()));

        // The road with the file held: the question, "Sì"; "File in uso", "Annulla".
        QVERIFY(tieni());
        const int boxPrima = comparse();
        if (Strada(strada) == Strada::Esc) QVERIFY(u.tasti({QStringLiteral("Escape")}));
        else QVERIFY(p_.clicSu(QStringLiteral("chiusura ") + b.cornice));
        QVERIFY2(invio(QStringLiteral("Qub 2026"), boxPrima + 1), "no question");
        QVERIFY2(invio(QStringLiteral("File in uso"), boxPrima + 2), "no \"File in uso\"");
        QVERIFY(attendi([&] { return p.stato().modale.isEmpty(); }));
        QVERIFY(p.stato().aperta(b.titolo));
        QCOMPARE(b.letto(p_.archivioDb()), prima);

        // The keys as the user left them: the next key after what was typed.
        const QString come = tornatoComeLasciato(p, lasciato);
        QVERIFY2(come.isEmpty(), qPrintable(come));
        QVERIFY(u.scrivi(tasto));
        QVERIFY(p_.fuoco(lasciato.fuoco, valore + tasto));

        // The file free, Alt+V stores it; no other box.
        lascia();
        if (b.cella) QVERIFY(u.tasti({QStringLiteral("Tab")}));
        QVERIFY(u.tasti({QStringLiteral("alt+v")}));
        const QString atteso = b.cella ? QString::number((valore + tasto).toInt()) : valore + tasto;
        QVERIFY2(attendi([&] { return b.letto(p_.archivioDb()) == atteso; }), qPrintable(b.letto(p_.archivioDb())));
        QCOMPARE(comparse(), boxPrima + 2);
        QVERIFY(p.stato().modale.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_tastiInUso)
#include "tst_tastiInUso.moc"
