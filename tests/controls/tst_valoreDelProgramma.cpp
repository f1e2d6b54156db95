// A value the window puts into a box while the user stands in it (a place copied, a
// firm's data, a record shown, a unit reset) is no change of the user's: leaving the box
// afterwards commits nothing and reports no change, so the window does not redo what it
// derived from it (the province and C.A.P. of a municipality it wrote itself). A value the
// window fills in by itself (slxBindable::riempi) takes the place only of what the user has
// not typed or chosen.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include "comboCom.h"
#include "comboKgt.h"
#include "modFunz.h"
#include "slxText.h"
#include "msgservice.h"
#include "battitura.h"
#include "ospite.h"

namespace {
// The box, then a field; leaving the box commits it as a window's validation does.
template <class C>
struct Host : QWidget {
    C *box = new C(this);
    QLineEdit *dopo = new QLineEdit(this);
    int commits = 0;
    bool modificato = false;
    Host()
    {
        box->setGeometry(0, 0, 200, 24);
        dopo->setGeometry(0, 40, 100, 24);
        commitInUscita(this, box, [this] {
            ++commits;
            return box->matchEntry(modificato);
        });
        resize(220, 80);
        show();
        activateWindow();
    }
    bool pronto()
    {
        if (!QTest::qWaitForWindowActive(this)) return false;
        box->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([this] { return box->comboBox()->hasFocus(); });
    }
};
} // namespace

class TstValoreDelProgramma : public QObject {
    Q_OBJECT
    DbDeiControlli base_;

private slots:
    void initTestCase() { QVERIFY(base_.apri()); }
    void cleanupTestCase() { base_.chiudi(); }

    // Typed, or nothing typed: the window then writes a municipality; Tab commits nothing.
    void comuneScrittoDallaFinestra_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<bool>("elenco");   // the keys leave the list of several names about to open
        QTest::newRow("nothing typed") << "" << false;
        QTest::newRow("a name typed") << "Rom" << false;
        QTest::newRow("several names, the list about to open") << "a\t" << true;
    }
    void comuneScrittoDallaFinestra()
    {
        QFETCH(QString, digitato);
        QFETCH(bool, elenco);
        ScriptedMessages msgs;
        Host<comboCom> h;
        // The list would open long after the window has written its value.
        h.box->dropDownDelay = 60000;
        QVERIFY(h.pronto());
        if (!digitato.isEmpty()) battitura::accoda({{digitato, 0, 40}});
        QCOMPARE(h.box->dropDownPending(), elenco);
        h.box->letValue(15, 146);
        QVERIFY(!h.box->dropDownPending());
        QVERIFY(!h.box->entryPending());
        QVERIFY(h.box->comboBox()->hasFocus());
        battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QVERIFY(h.dopo->hasFocus());
        QVERIFY(!h.modificato);
        QCOMPARE(h.box->Value(), 15146);
        QCOMPARE(h.box->Text(), QStringLiteral("MILANO"));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // An entry field filled in by the window (slxBindable::riempi): what the user typed
    // there (taken in, or still being typed) stays; what the window wrote, or a field the
    // user emptied, takes the value, a postcode judged by the field's rule as typed (one it
    // refuses held as typed, not taken in, and still none of the user's).
    void testoRiempito_data()
    {
        QTest::addColumn<QString>("digitato");   // keys typed into the field, "" none
        QTest::addColumn<bool>("esce");          // Tab after them
        QTest::addColumn<QString>("riempito");   // the value the window fills in
        QTest::addColumn<QString>("atteso");     // the field's text then
        QTest::addColumn<bool>("scritto");       // riempi wrote it
        QTest::newRow("typed") << "VIA SCRITTA" << true << "VIA DEL PORTO" << "VIA SCRITTA" << false;
        QTest::newRow("being typed") << "VIA SCRITTA" << false << "VIA DEL PORTO" << "VIA SCRITTA" << false;
        QTest::newRow("the window's") << "" << true << "VIA DEL PORTO" << "VIA DEL PORTO" << true;
        QTest::newRow("emptied by the user") << "\b" << true << "VIA DEL PORTO" << "VIA DEL PORTO" << true;
        QTest::newRow("a postcode refused") << "" << true << "201" << "201" << true;
    }
    void testoRiempito()
    {
        QFETCH(QString, digitato);
        QFETCH(bool, esce);
        QFETCH(QString, riempito);
        QFETCH(QString, atteso);
        QFETCH(bool, scritto);
        ScriptedMessages msgs;
        QWidget finestra;
        auto *campo = new slxText(&finestra);
        campo->setGeometry(0, 0, 200, 24);
        campo->setRegola(capFormaValida);
        auto *dopo = new QLineEdit(&finestra);
        dopo->setGeometry(0, 40, 100, 24);
        commitInUscita(&finestra, campo, [campo] {
            bool modificato = false;
            return campo->Match(modificato);
        });
        finestra.resize(220, 80);
        finestra.show();
        finestra.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
        // What the window showed first (a record, a firm).
        campo->setValue(Value(QStringLiteral("VIA ROMA")));
        campo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(campo->Testo()->hasFocus());
        if (!digitato.isEmpty()) battitura::accoda({{digitato + (esce ? QStringLiteral("\t") : QString()), 0, 40}});
        else if (esce) battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QCOMPARE(campo->riempi(Value(riempito)), scritto);
        QCOMPARE(campo->Text(), atteso);
        if (scritto) {
            // The window's value is none of the user's.
            QVERIFY(!campo->digitato());
            QCOMPARE(campo->entryPending(), !capFormaValida(riempito));
            QCOMPARE(nullToStr(campo->value()), capFormaValida(riempito) ? riempito : QString());
        }
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The municipality box: a place the user chose stays; one the window wrote is replaced.
    void comuneRiempito_data()
    {
        QTest::addColumn<bool>("scelto");
        QTest::newRow("chosen by the user") << true;
        QTest::newRow("the window's") << false;
    }
    void comuneRiempito()
    {
        QFETCH(bool, scelto);
        ScriptedMessages msgs;
        Host<comboCom> h;
        h.box->letValue(58, 91);
        QVERIFY(h.pronto());
        h.box->comboBox()->lineEdit()->selectAll();
        if (scelto) battitura::accoda({{QStringLiteral("BARI\t"), 0, 40}});
        QCOMPARE(h.box->riempi(Value(15146)), !scelto);
        QCOMPARE(h.box->Text(), scelto ? QStringLiteral("BARI") : QStringLiteral("MILANO"));
        QCOMPARE(h.box->digitato(), scelto);
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The unit box: "t" written by the window while the box has the focus is no change.
    void unitaScrittaDallaFinestra()
    {
        ScriptedMessages msgs;
        Host<comboKgt> h;
        QVERIFY(h.pronto());
        h.box->setValue(Value(2));
        QVERIFY(!h.box->Changed());
        QVERIFY(!h.box->entryPending());
        battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QVERIFY(h.dopo->hasFocus());
        QCOMPARE(h.commits, 1);
        QVERIFY(!h.modificato);
        QCOMPARE(h.box->Value(), 2);
        // A unit the user picks afterwards is his change.
        h.box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(h.box->comboBox()->hasFocus());
        battitura::accoda({{QStringLiteral("k\t"), 0, 40}});
        QVERIFY(h.modificato);
        QCOMPARE(h.box->Value(), 1);
    }
};

QTEST_MAIN(TstValoreDelProgramma)
#include "tst_valoreDelProgramma.moc"
