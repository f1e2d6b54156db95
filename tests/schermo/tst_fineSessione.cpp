// The end of the desktop's session on a real X server, with a session manager on the X
// session management protocol (sessione.h) whose client is the program, started as the
// user has it: SA1 open with the declarant's name typed over, not saved, then the logout.
// When the manager lets the program ask, the program asks its question on the screen:
// "Sì" stores the name and the program ends as the logout goes on; "No" ends it with
// nothing stored; "Annulla" asks the manager to cancel the logout, and the program stays
// with the window and the name as typed (its close then asks again, and "Sì" stores it).
// When the manager gives no leave to ask, the program ends without a question and what
// was typed is not stored. One question per window with a change; the outcome read from
// the database.
#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include "inifile.h"
#include "msgservice.h"
#include "prova.h"
#include "schermo.h"
#include "sessione.h"

using namespace schermo;

class tst_fineSessione : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<GestoreSessione> gestore_;
    std::unique_ptr<Programma> p_;
    std::unique_ptr<Utente> u_;
    QString cartella_, db_;
    int conta_ = 0;

    bool clicSu(const QString &cosa)
    {
        QPoint p;
        if (!attendi([&] { return p_->punto(cosa, &p); })) return false;
        return u_->clic(p);
    }
    QString nome() const { return scalare(db_, QStringLiteral("SELECT ragSoc FROM SezAnag")); }

    // The user's key on the box shown, once it takes keys (past the key guard's pause);
    // false when no box came, or more than one.
    bool rispondi(const QString &tasto, QString *perche)
    {
        QStringList box;
        if (!attendi([&] {
                box = p_->box();
                return !box.isEmpty();
            })) {
            *perche = QStringLiteral("no question on the screen");
            return false;
        }
        if (box.size() != 1 || p_->stato().modale != QLatin1String("QMessageBox")) {
            *perche = QStringLiteral("%1 boxes").arg(box.size());
            return false;
        }
        // Once the box takes keys (the key guard's pause over).
        if (!attendi([&] { return p_->stato().pronto; })) {
            *perche = QStringLiteral("the box never takes keys");
            return false;
        }
        u_->tasti({tasto});
        if (!attendi([&] { return !p_->inVita() || !p_->box().contains(box.first()); })) {
            *perche = QStringLiteral("the box stays");
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QString perche;
        server_ = std::make_unique<Server>();
        QVERIFY2(server_->avvia(&perche), qPrintable(perche));
        gestore_ = std::make_unique<GestoreSessione>();
        QVERIFY2(gestore_->avvia(&perche), qPrintable(perche));
        p_ = std::make_unique<Programma>(*server_);
        u_ = std::make_unique<Utente>(*server_);
        // The program a client of this manager, with no authority file of the user's.
        p_->ambiente(QStringLiteral("SESSION_MANAGER"), gestore_->indirizzo());
        p_->ambiente(QStringLiteral("ICEAUTHORITY"), dir_.filePath(QStringLiteral("ICEauthority")));
        cartella_ = dir_.filePath(QStringLiteral("programma"));
        QDir().mkpath(cartella_);
        db_ = cartella_ + QStringLiteral("/Qub2026.db");
    }

    // Each row from the same database, the program started anew as the manager's client.
    void init()
    {
        int sa1 = 0;
        p_->ferma();
        QVERIFY(archivio(db_, &sa1));
        const QString ini = cartella_ + QStringLiteral("/qub2026.ini");
        QFile::remove(ini);
        iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), db_);
        iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
        const int prima = gestore_->stato().clienti;
        QString perche;
        QVERIFY2(p_->avvia(cartella_, &perche), qPrintable(perche));
        QVERIFY2(attendi([&] {
                     const GestoreSessione::Stato s = gestore_->stato();
                     return s.clienti > prima && s.primoSalvataggio;
                 }),
                 "the program did not register with the session manager");
    }

    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            dir_.setAutoRemove(false);
            const QString foto = dir_.filePath(QStringLiteral("schermo-%1.png").arg(++conta_));
            if (server_->foto(foto)) qWarning("the screen: %s", qPrintable(foto));
        }
        p_->ferma();
        if (QTest::currentTestFailed() && !p_->standardError().isEmpty())
            qWarning("the program said: %s", qPrintable(p_->standardError()));
    }

    void logout_data()
    {
        QTest::addColumn<bool>("interazione");
        QTest::addColumn<QString>("tasto");   // the answer: "s" Sì, "n" No, Escape Annulla; "" no question
        QTest::addColumn<bool>("salvato");
        QTest::addColumn<bool>("fine");       // the logout went on and the program ended
        QTest::newRow("Sì") << true << QStringLiteral("s") << true << true;
        QTest::newRow("No") << true << QStringLiteral("n") << false << true;
        QTest::newRow("Annulla") << true << QStringLiteral("Escape") << false << false;
        QTest::newRow("senza interazione") << false << QString() << false << true;
    }
    void logout()
    {
        QFETCH(bool, interazione);
        QFETCH(QString, tasto);
        QFETCH(bool, salvato);
        QFETCH(bool, fine);
        const QString prima = nome();
        const QString valore = QStringLiteral("GAMMA SPA %1").arg(++conta_);

        // SA1 from the menu, the name typed over, the field left as it is.
        QVERIFY(clicSu(QStringLiteral("menu Schede")));
        QVERIFY(clicSu(QStringLiteral("voce SA1 - Sezione anagrafica")));
        QVERIFY(attendi([&] { return p_->stato().aperta(QStringLiteral("SA1 - Sezione anagrafica")); }));
        QVERIFY(clicSu(QStringLiteral("campo Nome o ragione sociale")));
        QVERIFY(attendi([&] { return p_->stato().fuoco.startsWith(QLatin1String("slxText:slt1")); }));
        QVERIFY(u_->tasti({QStringLiteral("Home"), QStringLiteral("shift+End")}));
        QVERIFY(u_->scrivi(valore));
        Stato lasciato;
        QVERIFY(attendi([&] {
            lasciato = p_->stato();
            return lasciato.testo == valore;
        }));

        // The logout.
        gestore_->fineSessione(interazione);
        QString perche;
        if (!tasto.isEmpty()) QVERIFY2(rispondi(tasto, &perche), qPrintable(perche));

        if (fine) {
            // The logout goes on: the manager ends the program, which ends without more.
            QCOMPARE(p_->attendiFine(), 0);
            const GestoreSessione::Stato s = gestore_->stato();
            QCOMPARE(s.richiesteInterazione, interazione ? 1 : 0);
            QVERIFY(!s.annullaChiusura);
            QVERIFY(s.morte);
            QCOMPARE(nome(), salvato ? valore : prima);
            return;
        }
        // "Annulla": the manager is asked to cancel the logout, and the program stays as the
        // user left it, nothing stored.
        QVERIFY2(attendi([&] { return gestore_->stato().annullata || gestore_->stato().morte; }),
                 "the program told the session manager nothing");
        const GestoreSessione::Stato s = gestore_->stato();
        QVERIFY2(s.annullaChiusura, "the logout was not cancelled: the session manager goes on and ends the program");
        QVERIFY(!s.morte);
        QVERIFY(p_->inVita());
        Stato ora;
        QVERIFY2(attendi([&] {
                     ora = p_->stato();
                     return ora.aperta(QStringLiteral("SA1 - Sezione anagrafica")) && ora.fuoco == lasciato.fuoco &&
                            ora.testo == valore && ora.cursore == lasciato.cursore;
                 }),
                 qPrintable(QStringLiteral("the window: %1, focus %2 \"%3\" caret %4").arg(ora.finestre.join(u'|'), ora.fuoco, ora.testo).arg(ora.cursore)));
        QCOMPARE(nome(), prima);
        QVERIFY(p_->box().isEmpty());
        // The session goes on: the window's own close asks its question again, "Sì" stores.
        QVERIFY(u_->tasti({QStringLiteral("Escape")}));
        QVERIFY2(rispondi(QStringLiteral("s"), &perche), qPrintable(perche));
        QVERIFY(attendi([&] { return nome() == valore; }));
        QVERIFY(attendi([&] { return !p_->stato().aperta(QStringLiteral("SA1 - Sezione anagrafica")); }));
    }
};

QTEST_GUILESS_MAIN(tst_fineSessione)
#include "tst_fineSessione.moc"
