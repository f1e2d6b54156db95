// The municipality box typed by a user who presses Tab after every field: a name typed
// whole is that place at once, though longer names begin with it (TORINO, TORINO DI
// SANGRO), so the keys typed on reach the next fields; the list opens only when no name,
// or more than one, equals the text. In the list that opens, a user who presses Down again
// and again moves in it; the typing going on does not. Keys queued with their times.
#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include "fixture.h"
#include "dbClass.h"
#include "qubClass.h"
#include "modMain.h"
#include "msgservice.h"
#include "comboCom.h"
#include "battitura.h"
#include "ospite.h"

namespace {
// The box, then two fields; leaving the box commits it as a window's validation does, and
// a refused commit keeps the focus in it.
struct Host : QWidget {
    comboCom *box = new comboCom(this);
    QLineEdit *via = new QLineEdit(this);
    QLineEdit *civico = new QLineEdit(this);
    bool ultimo = true;
    Host()
    {
        box->setGeometry(0, 0, 200, 24);
        via->setGeometry(0, 40, 200, 24);
        civico->setGeometry(0, 80, 100, 24);
        commitInUscita(this, box, [this] {
            bool modificato = false;
            ultimo = box->matchEntry(modificato);
            return ultimo;
        });
        resize(220, 120);
        show();
        activateWindow();
    }
    // Active, and the focus in the box as the user puts it there.
    bool pronto()
    {
        if (!QTest::qWaitForWindowActive(this)) {
            qWarning("the window is not active");
            return false;
        }
        box->setFocus();
        if (!QTest::qWaitFor([this] { return box->comboBox()->hasFocus(); })) {
            qWarning("the box takes no focus");
            return false;
        }
        return true;
    }
};
} // namespace

class TstComuneIntero : public QObject {
    Q_OBJECT
    DbDeiControlli base_;

private slots:
    void initTestCase()
    {
        QVERIFY(base_.apri());
        // Names that begin longer names of other places.
        const QList<QList<Value>> province{{1, "TORINO", "TO", 1}, {69, "CHIETI", "CH", 69}, {37, "BOLOGNA", "BO", 37},
                                           {68, "PESCARA", "PE", 69}, {98, "LODI", "LO", 15},
                                           {108, "MONZA E DELLA BRIANZA", "MB", 15}, {20, "MANTOVA", "MN", 20}};
        for (const auto &p : province)
            QVERIFY(base_.db().qubCnn.exec("INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (?, ?, ?, ?)", p));
        const QList<QList<Value>> comuni{{1, 272, "TORINO", "10121", 1},      {69, 91, "TORINO DI SANGRO", "66020", 69},
                                         {37, 6, "BOLOGNA", "40121", 37},     {68, 3, "BOLOGNANO", "65020", 69},
                                         {98, 31, "LODI", "26900", 15},       {98, 32, "LODI VECCHIO", "26855", 15},
                                         {108, 33, "MONZA", "20900", 15},     {20, 36, "MONZAMBANO", "46040", 20}};
        for (const auto &c : comuni)
            QVERIFY(base_.db().qubCnn.exec("INSERT INTO Comuni (prvIstat, comIstat, comDesc, comCap, comCCIAA) VALUES (?, ?, ?, ?, ?)", c));
    }
    void cleanupTestCase() { base_.chiudi(); }

    // Typed whole, then Tab, the street, Tab, the number: the place at once, the street
    // and the number where they belong, no list, no message.
    void nomeDigitatoPerIntero_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("codice");
        QTest::newRow("Torino") << "Torino" << 1272;
        QTest::newRow("BOLOGNA") << "BOLOGNA" << 37006;
        QTest::newRow("lodi") << "lodi" << 98031;
        QTest::newRow("Monza") << "Monza" << 108033;
        // The name of one place alone: taken as before.
        QTest::newRow("Torino di Sangro") << "Torino di Sangro" << 69091;
    }
    void nomeDigitatoPerIntero()
    {
        QFETCH(QString, digitato);
        QFETCH(int, codice);
        ScriptedMessages msgs;
        Host h;
        QVERIFY(h.pronto());
        battitura::accoda({{digitato + QStringLiteral("\tCORSO REGINA MARGHERITA\t150"), 0, 40}});
        QVERIFY(h.ultimo);
        QCOMPARE(h.box->Value(), codice);
        QCOMPARE(h.box->Text(), digitato.toUpper());
        QVERIFY(!h.box->dropDownPending());
        QVERIFY(!h.box->comboBox()->view()->isVisible());
        QCOMPARE(h.via->text(), QStringLiteral("CORSO REGINA MARGHERITA"));
        QCOMPARE(h.civico->text(), QStringLiteral("150"));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // No name equal to the text, or two places of one name: the list opens, and keeps
    // the keys typed on from the fields after it.
    void elencoQuandoIlNomeNonBasta_data()
    {
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<int>("voci");
        QTest::newRow("the beginning of names") << "lod" << 2;
        QTest::newRow("two places of one name") << "aggius" << 2;
    }
    void elencoQuandoIlNomeNonBasta()
    {
        QFETCH(QString, digitato);
        QFETCH(int, voci);
        ScriptedMessages msgs;
        Host h;
        h.box->dropDownDelay = 0;
        QVERIFY(h.pronto());
        battitura::accoda({{digitato + QStringLiteral("\tCORSO FRANCIA\t10"), 0, 40}});
        QCOMPARE(h.box->ListCount(), voci);
        QTRY_VERIFY(h.box->comboBox()->view()->isVisible());
        QCOMPARE(h.via->text(), QString());
        QCOMPARE(h.civico->text(), QString());
        h.box->comboBox()->hidePopup();
    }

    // Down every 0.3 s in the list that has just opened: the first is still the typing
    // (0.2 s after the list appeared), the next ones the user's, and they move. A Down
    // typed on at a typist's pace moves nothing.
    void giuNellElenco_data()
    {
        QTest::addColumn<int>("pausa");
        QTest::addColumn<int>("passo");
        QTest::addColumn<int>("riga");
        QTest::newRow("every 0.3 s") << 300 << 300 << 2;
        QTest::newRow("every 0.5 s") << 300 << 500 << 2;
        QTest::newRow("typed on at 40 ms") << 40 << 40 << 0;
    }
    void giuNellElenco()
    {
        QFETCH(int, pausa);
        QFETCH(int, passo);
        QFETCH(int, riga);
        ScriptedMessages msgs;
        Host h;
        h.box->dropDownDelay = 0;
        QVERIFY(h.pronto());
        battitura::accoda({{QStringLiteral("a\t"), 0, 40}, {QStringLiteral("\x2\x2\x2"), pausa, passo}});
        QTRY_VERIFY(h.box->comboBox()->view()->isVisible());
        QCOMPARE(h.box->ListCount(), 4);
        QCOMPARE(h.box->comboBox()->view()->currentIndex().row(), riga);
        h.box->comboBox()->hidePopup();
    }

    // A list that appears late, as on a busy machine (here its drop-down comes 0.7 s after
    // the Tab): the Down the user gives once it is there, after reading it, moves in it; it
    // is no key typed before the list appeared. Its Esc then closes it on the first place.
    void tastoDopoUnElencoLento()
    {
        ScriptedMessages msgs;
        Host h;
        h.box->dropDownDelay = 700;
        QVERIFY(h.pronto());
        battitura::accoda({{QStringLiteral("aggius\t"), 0, 40}});
        QAbstractItemView *vista = h.box->comboBox()->view();
        QTRY_VERIFY_WITH_TIMEOUT(vista->isVisible(), 10000);
        const int prima = vista->currentIndex().row();
        battitura::accoda({{QStringLiteral("\x2"), 0, 40}});
        QCOMPARE(vista->currentIndex().row(), prima + 1);
        battitura::accoda({{QStringLiteral("\x1b"), 0, 40}});
        QTRY_VERIFY_WITH_TIMEOUT(!vista->isVisible(), 10000);
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The list marks its current row in the colour of a selection without the keyboard
    // while the typing goes on, and in the colour of the list's own selection once it
    // takes keys.
    void elencoMostraQuandoPrendeITasti()
    {
        ScriptedMessages msgs;
        Host h;
        h.box->dropDownDelay = 0;
        QVERIFY(h.pronto());
        QAbstractItemView *vista = h.box->comboBox()->view();
        const auto selezione = [vista] { return vista->palette().color(QPalette::Active, QPalette::Highlight); };
        const QColor propria = vista->parentWidget()->palette().color(QPalette::Active, QPalette::Highlight);
        // The C typed on for the next field is dropped: the list waits, its row not marked
        // as a selection with the keyboard; then it takes keys and marks it so.
        battitura::accoda({{QStringLiteral("ag\tC"), 0, 40}});
        QVERIFY(vista->isVisible());
        QVERIFY(selezione() != propria);
        QTRY_COMPARE(selezione(), propria);
        battitura::accoda({{QStringLiteral("\x2")}});
        QCOMPARE(vista->currentIndex().row(), 1);
        h.box->comboBox()->hidePopup();
    }
};

QTEST_MAIN(TstComuneIntero)
#include "tst_comuneIntero.moc"
