// The fields of the module windows docked below their sheet, on a small screen
// (1024 x 600): the sheet opened from its menu, the module from its button with the
// mouse, on its stored module, then Tab pressed from the module's first field through
// the whole chain. Each control that takes the focus is wholly in sight (nothing of it
// clipped by the body, the window or the work area), and every field of the body is
// reached. (RIF's "Modulo RT" in "Italia" has more fields than that room shows: its body
// scrolls.) And every module with a counterpart, opened from its sheet with the mouse,
// takes the keyboard on its first field, the fiscal code: a code typed at once lands
// there (the code box of the vehicle, RAEE and packaging modules only chooses, it is no
// field of theirs).
#include <QtTest>
#include <QAbstractButton>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "inVista.h"
#include "modImbTest.h"
#include "counterpart.h"
#include "mainForm.h"
#include "moduleFrame.h"
#include "schedaBase.h"
#include "schedaCodice.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"

using namespace modimbtest;

using invista::controllo;
using invista::descrivi;
using invista::nascosto;

class tst_campiinvista : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;

    QWidget *scheda(const QString &voce)
    {
        for (QWidget *w : apriVoce(voce))
            if (qobject_cast<schedaBase *>(w) || qobject_cast<schedaCodice *>(w)) return w;
        return nullptr;
    }
    // The sheet of menu entry `voce` opened, then its module button `bottone` clicked with
    // the mouse (on the tab that shows it); the module docked below it, or nullptr.
    moduleFrame *apriDallaScheda(const QString &voce, int bottone, QPointer<QWidget> *scheda = nullptr)
    {
        QWidget *s = this->scheda(voce);
        if (scheda) *scheda = s;
        if (!s) return nullptr;
        QCoreApplication::processEvents();
        slxButton *b = nullptr;
        QTabBar *schede = nullptr;
        if (auto *sb = qobject_cast<schedaBase *>(s)) {
            b = sb->slb.at(size_t(bottone));
            schede = sb->ts;
        } else {
            b = static_cast<schedaCodice *>(s)->slb.at(size_t(bottone));
        }
        for (int t = 0; schede && !b->isVisible() && t < schede->count(); ++t) {
            QTest::mouseClick(schede, Qt::LeftButton, {}, schede->tabRect(t).center());
            QCoreApplication::processEvents();
        }
        if (!b->isVisible() || !b->isEnabled()) return nullptr;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
        return modulo();
    }
    static moduleFrame *modulo()
    {
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *m = qobject_cast<moduleFrame *>(w)) return m;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        const int sa = addDeclaration(db_);
        addOperazioni(db_);
        const QList<QList<Value>> rifiuti = {{"170504", "terra e rocce"}, {"160104", "veicoli fuori uso"},
                                             {"160211", "apparecchiature fuori uso contenenti clorofluorocarburi"}};
        for (const auto &r : rifiuti) exec(db_, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)", r);
        exec(db_, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (4, 101, '160104', 'veicoli fuori uso')");
        exec(db_, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (21, 101, '160211', 'apparecchiature')");
        auto chiave = [this](const char *sql) { return int(scalar(db_, QString::fromLatin1(sql)).toLong()); };
        // Recovery and disposal on the waste sheet: RT shows its foreign treatment too.
        exec(db_, "INSERT INTO SezRif (saID, rifCod, sfSolidoNP, qtaProd, umiProd, qtaRec, umiRec, qtaSmalt, umiSmalt) "
                  "VALUES (?, '170504', -1, 10000, 1, 5000, 1, 5000, 1)", {Value(sa)});
        const int rif = chiave("SELECT MAX(RifID) FROM SezRif");
        exec(db_, "INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, '170504', -1, 50000, 1)", {Value(sa)});
        const int intId = chiave("SELECT MAX(IntID) FROM SezInt");
        exec(db_, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {Value(sa)});
        const int vfu = chiave("SELECT MAX(vfuID) FROM SezVfu");
        exec(db_, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)", {Value(vfu)});
        exec(db_, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 21)", {Value(sa)});
        const int raee = chiave("SELECT MAX(srID) FROM SezRaee");
        exec(db_, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, '160211', 1, 100000, 1)", {Value(raee)});
        const int imb = addSheet(db_, sa);
        exec(db_, "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '150101', 1, 0, 10000, 1)", {Value(imb)});
        // One Italian module of each counterpart kind, stored: it is shown when its window
        // opens, every field filled and valid.
        const QString italia = QStringLiteral("'01234567897', 'ACME SRL', 58, 91, 'VIA ROMA', 1000, 1");
        const QString colonne = QStringLiteral("codFisc, ragSoc, prvIstat, comIstat, via, qtaMod, umiMod");
        for (int tipo : {1, 2})
            exec(db_, QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, %1) VALUES (?, ?, %2)").arg(colonne, italia),
                 {Value(rif), Value(tipo)});
        for (int tipo : {1, 2})
            exec(db_, QStringLiteral("INSERT INTO ModInt (IntID, tipoMod, %1) VALUES (?, ?, %2)").arg(colonne, italia),
                 {Value(intId), Value(tipo)});
        QVERIFY(famiglietest::start(dir_.path(), db_, sa));
        mainForm *m = mainForm::instance();
        m->show();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        // The main window maximised on a 1024 x 600 screen: less the desktop's task bar
        // (40 pixels) and its own title bar (30).
        m->setGeometry(QRect(0, 0, 1024, 600 - 40 - 30));
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { tearDown(); }
    // A row that failed half way leaves nothing open for the next.
    void cleanup()
    {
        if (moduleFrame *w = modulo()) w->azzeraModifica();
        cambiaForm(100);
        formCorrente = 100;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void campiInVista_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<int>("bottone");
        // Empty: the module as it opens; else "Nuovo modulo" and that option clicked.
        QTest::addColumn<QString>("lato");
        const struct {
            const char *nome, *voce;
            int bottone;
            const char *lato;
        } righe[] = {
            // Opened on the stored module, every field filled: Tab runs the whole chain.
            {"RIF RT Italia", "smRIF", 3, ""}, {"RIF DR Italia", "smRIF", 5, ""},
            {"INT UO Italia", "smINT", 6, ""}, {"INT UD Italia", "smINT", 7, ""},
        };
        for (const auto &r : righe)
            QTest::newRow(r.nome) << QString::fromLatin1(r.voce) << r.bottone << QString::fromLatin1(r.lato);
    }
    void campiInVista()
    {
        QFETCH(QString, voce);
        QFETCH(int, bottone);
        QFETCH(QString, lato);
        ScriptedMessages sm;
        QPointer<QWidget> s;
        moduleFrame *w = apriDallaScheda(voce, bottone, &s);
        QVERIFY(s);
        QVERIFY(w);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        if (!lato.isEmpty()) {
            if (w->btnNuovo->isEnabled()) QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
            auto *r = w->findChild<QRadioButton *>(lato);
            QVERIFY(r && r->isVisible());
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
            QVERIFY(r->isChecked());
        }
        QCoreApplication::processEvents();
        QCOMPARE(sm.boxes().size(), 0);

        // The fields of the body that Tab must reach: shown, enabled, taking Tab (of a
        // group of options, the one checked).
        QWidget *corpo = w->corpo;
        QSet<QWidget *> campi;
        for (QWidget *c : corpo->findChildren<QWidget *>()) {
            if (!c->isVisibleTo(w) || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy()) continue;
            if (auto *r = qobject_cast<QRadioButton *>(c); r && !r->isChecked()) continue;
            campi.insert(c);
        }
        QVERIFY(!campi.isEmpty());

        // From the first field of the chain, as the user clicks it.
        QWidget *primo = nullptr;
        for (QWidget *x = w->nextInFocusChain(); x && x != w && !primo; x = x->nextInFocusChain())
            if (campi.contains(x)) primo = x;
        QVERIFY(primo);
        // The window just opened has the keyboard, on its first field.
        if (lato.isEmpty()) QCOMPARE(QApplication::focusWidget(), primo);
        QTest::mouseClick(primo, Qt::LeftButton, {}, QPoint(4, primo->height() / 2));
        QCoreApplication::processEvents();
        QSet<QWidget *> raggiunti;
        QWidget *f = QApplication::focusWidget();
        for (int passo = 0; passo < 120; ++passo) {
            QVERIFY2(f && w->isAncestorOf(f), qPrintable(QStringLiteral("step %1: focus left the window").arg(passo)));
            QWidget *c = controllo(f);
            QVERIFY2(nascosto(c).isEmpty(), qPrintable(QStringLiteral("out of sight: ") + descrivi(f)));
            raggiunti.insert(f);
            QTest::keyClick(f, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            f = QApplication::focusWidget();
            if (f == primo) break;
        }
        QCOMPARE(f, primo);
        for (QWidget *c : std::as_const(campi))
            QVERIFY2(raggiunti.contains(c), qPrintable(QStringLiteral("never reached: ") + descrivi(c)));

        // The sheet's close box closes both windows.
        w->azzeraModifica();
        QPointer<QWidget> cornice = s->parentWidget();
        QVERIFY(qobject_cast<QMdiSubWindow *>(cornice));
        cornice->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!cornice);
        QVERIFY(!modulo());
        // The home page again: the menu opens the sheet once more.
        QCOMPARE(formCorrente, 100);
    }

    void primoCampoDallaScheda_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<int>("bottone");
        const struct { const char *nome, *voce; int bottone; } righe[] = {
            {"RIF RT", "smRIF", 3},       {"RIF TE", "smRIF", 4},       {"RIF DR", "smRIF", 5},
            {"INT UO", "smINT", 6},       {"INT UD", "smINT", 7},       {"RT-VEIC", "smAUT", 3},
            {"DR-VEIC", "smAUT", 4},      {"TE-VEIC", "smAUT", 5},      {"RT-RAEE", "smTRA", 3},
            {"DR-RAEE", "smTRA", 4},      {"TE-RAEE", "smTRA", 5},      {"RT-IMB", "sms10", 3},
            {"DR-IMB", "sms10", 4},       {"TE-IMB", "sms10", 5},
        };
        for (const auto &r : righe) QTest::newRow(r.nome) << QString::fromLatin1(r.voce) << r.bottone;
    }
    void primoCampoDallaScheda()
    {
        QFETCH(QString, voce);
        QFETCH(int, bottone);
        ScriptedMessages sm;
        moduleFrame *w = apriDallaScheda(voce, bottone);
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        QVERIFY(cp->sltCodFisc->isVisible());
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        // Typed at once, as the keyboard sends it.
        const QString codice = QStringLiteral("12345678903");
        for (QChar c : codice) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCoreApplication::processEvents();
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        // Nothing left to ask about when the row ends.
        cp->sltCodFisc->setValue(Value());
    }
};

QTEST_MAIN(tst_campiinvista)
#include "tst_campiinvista.moc"
