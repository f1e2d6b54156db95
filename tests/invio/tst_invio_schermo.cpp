// Enter on the export wizard's buttons on a real X server with a window manager
// (tests/schermo: Xvfb and openbox, the program's test build started as its own process,
// keys sent through the server with xdotool). The wizard opened from its menu, the focus
// moved with Tab as the keyboard sends it: Enter on "Lista" opens the list of declarations
// (Enter there picks), on "Procedi" runs the verification, whose "Chiudi" Enter presses,
// and on either step's "Chiudi" closes the wizard; with Return and with the keypad's Enter.
// Each state is waited for, never a time: a key is sent once the control it is for has the
// focus and the server gives the keys to its window (schermo.h). After the verification
// window the window manager may be slow to give the wizard the keyboard back while the
// program already counts it active: a row holds the window manager there.
#include <QScopeGuard>
#include <QtTest>
#include "prova.h"
#include "schermo.h"

using namespace schermo;

class tst_invio_schermo : public QObject {
    Q_OBJECT

    // The program on the real screen as the table of roads runs it (prova.h): its server,
    // its folder with the tests' database, the program started, a failure's screen kept.
    // No window of the table: the wizard is opened and worked here.
    Prova prova_{Banco()};
    Programma *p_ = nullptr;

    bool modale(const QString &classe)
    {
        return attendi([&] { return p_->stato().modale == classe; });
    }
    // The wizard opened from "Utilità" > "Esportazioni" > "Estrazione delle dichiarazioni".
    bool apriProcedura()
    {
        return prova_.menu({QStringLiteral("Utilità"), QStringLiteral("Esportazioni"), QStringLiteral("Estrazione delle dichiarazioni")})
               && modale(QStringLiteral("expForm"));
    }
    // Keys through the server: the program takes them in the order they were sent, so the
    // focus a Tab moves is where the next key lands, whether the observer has seen it yet
    // or not (two push buttons one after the other look alike to it: what Enter does there
    // tells which one had the focus).
    bool tasti(const QStringList &t) { return prova_.utente().tasti(t); }
    // The control of that class has the focus, and the keys typed now go to it.
    bool fuocoSu(const QString &classe)
    {
        return attendi([&] { return p_->stato().fuoco.startsWith(classe + QLatin1Char(':')); });
    }
    // The rows: Return and the keypad's Enter; `conLento`, the keypad's Enter again with the
    // window manager slow.
    static void righe(bool conLento)
    {
        QTest::addColumn<QString>("invio");
        QTest::addColumn<bool>("lento");
        QTest::newRow("Return") << QStringLiteral("Return") << false;
        QTest::newRow("keypad Enter") << QStringLiteral("KP_Enter") << false;
        if (conLento) QTest::newRow("keypad Enter, window manager slow") << QStringLiteral("KP_Enter") << true;
    }
    void foto(const QString &nome)
    {
        if (const QString f = prova_.foto(nome); !f.isEmpty()) qInfo("%s", qPrintable(f));
    }

private slots:
    void initTestCase()
    {
        QString perche;
        QVERIFY2(prova_.prepara(&perche), qPrintable(perche));
        p_ = &prova_.programma();
    }
    // The program ready for a row: the one running, back on its home page with no window
    // or box up (each row closes the wizard), else started again.
    void init()
    {
        QString perche;
        QVERIFY2(prova_.pronto(&perche), qPrintable(perche));
    }
    // After a failure: the screen kept with the test's folder, and the program stopped (the
    // next row starts it again).
    void cleanup() { prova_.dopo(); }
    void cleanupTestCase() { p_->ferma(); }

    // Enter on "Lista", in the list, on "Procedi", on the verification's "Chiudi" and on the
    // second step's "Chiudi": Return, or the keypad's Enter. The wizard's Tab order: "Singola",
    // "Lista" below it, the option of what to include, then "Procedi", "Chiudi". `lento`: the
    // window manager held from the Enter that closes the verification window until the
    // program counts the wizard active with its button focused, the keyboard still nowhere.
    void procediEChiudi_data() { righe(true); }
    void procediEChiudi()
    {
        QFETCH(QString, invio);
        QFETCH(bool, lento);
        QVERIFY(apriProcedura());
        // It opens on its first option; Tab: "Lista".
        QVERIFY2(fuocoSu(QStringLiteral("QRadioButton")), qPrintable(p_->stato().fuoco));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY2(fuocoSu(QStringLiteral("QPushButton")), qPrintable(p_->stato().fuoco));
        // "Lista": the list of declarations, its entry picked with Enter once the list has the
        // keyboard (shown, the window manager makes it active a moment later, on a busy
        // machine a while later: a key before that goes to the wizard below it, which takes
        // none while the list is up); the focus back on "Lista".
        QVERIFY(tasti({invio}));
        QVERIFY2(modale(QStringLiteral("listDic")), qPrintable(p_->stato().modale));
        QVERIFY2(fuocoSu(QStringLiteral("QTreeWidget")), qPrintable(p_->stato().fuoco));
        QVERIFY(tasti({invio}));
        QVERIFY2(modale(QStringLiteral("expForm")), qPrintable(p_->stato().modale));
        QVERIFY2(fuocoSu(QStringLiteral("QPushButton")), qPrintable(p_->stato().fuoco));
        // Tab, Tab: past the option of what to include, "Procedi"; Enter runs the verification.
        QVERIFY(tasti({QStringLiteral("Tab")}));
        QVERIFY2(fuocoSu(QStringLiteral("QRadioButton")), qPrintable(p_->stato().fuoco));
        QVERIFY(tasti({QStringLiteral("Tab")}));
        foto(QStringLiteral("procedi-") + invio);
        QVERIFY(tasti({invio}));
        QVERIFY2(modale(QStringLiteral("Verifica")), qPrintable(p_->stato().modale));
        // The run ends (the declaration has errors: "Visualizza errori" shows) with the focus
        // on its second button, "Annulla" while it ran, "Chiudi" now: Enter closes it, the
        // second step shows.
        QPoint errori;
        QVERIFY(attendi([&] { return p_->punto(QStringLiteral("pulsante Visualizza errori"), &errori); }));
        QVERIFY2(attendi([&] { return p_->stato().fuoco == QLatin1String("slxButton:slb1"); }), qPrintable(p_->stato().fuoco));
        Server &server = prova_.server();
        auto lascia = qScopeGuard([&] {
            if (lento) server.gestoreFermo(false);
        });
        if (lento) QVERIFY(server.gestoreFermo(true));
        QVERIFY(tasti({invio}));
        QVERIFY2(modale(QStringLiteral("expForm")), qPrintable(p_->stato().modale));
        if (lento) {
            // The window gone, the program has asked for the wizard and counts it active, its
            // button focused, as soon as its own request comes back to it; the window manager
            // held, the server sends the keys to the main window under the pointer, which
            // takes none while the wizard is up: no focus to type into.
            QVERIFY(attendi([&] { return p_->chiedi(QStringLiteral("stato")).contains(QLatin1String("\tfuoco=QPushButton:")); }));
            const Stato ora = p_->stato();
            QVERIFY2(!ora.tastiera && ora.fuoco.isEmpty(), qPrintable(QStringLiteral("the keys go to window \"%1\" (\"\" none), the focus told is \"%2\"").arg(server.fuoco(), ora.fuoco)));
            QVERIFY(server.gestoreFermo(false));
        }
        QVERIFY2(fuocoSu(QStringLiteral("QPushButton")), qPrintable(p_->stato().fuoco));
        QPoint estrai;
        QVERIFY2(!p_->punto(QStringLiteral("pulsante Estrai"), &estrai), "\"Estrai\" is on: the declaration verified without errors");
        foto(QStringLiteral("passo2-") + invio);
        // Nothing to export: the focus on "Chiudi"; Enter closes the wizard.
        QVERIFY(tasti({invio}));
        QVERIFY2(modale(QString()), qPrintable(p_->stato().modale));
        QVERIFY(p_->box().isEmpty());
    }

    // The first step's "Chiudi" (the fourth Tab), with Return or the keypad's Enter: the
    // wizard closes, nothing else opens.
    void chiudiAlPrimoPasso_data() { righe(false); }
    void chiudiAlPrimoPasso()
    {
        QFETCH(QString, invio);
        QVERIFY(apriProcedura());
        QVERIFY2(fuocoSu(QStringLiteral("QRadioButton")), qPrintable(p_->stato().fuoco));
        QVERIFY(tasti({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab")}));
        QVERIFY2(fuocoSu(QStringLiteral("QPushButton")), qPrintable(p_->stato().fuoco));
        QVERIFY(tasti({invio}));
        QVERIFY2(modale(QString()), qPrintable(p_->stato().modale));
        QVERIFY(p_->box().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_invio_schermo)
#include "tst_invio_schermo.moc"
