// The municipality box keeps the place it read, whatever another tool stored in its two
// columns: a place of the list is shown by its name, no place (Null or 0 both) empty, and any
// other pair (a code the list lacks, a text, Null beside a code) is held as read: shown by its
// codes as stored, marked dark red with a tool tip that says why, handed back as read
// (valoreProvincia, valoreComune) and no empty box for a required check. A place the user
// takes in, or the box emptied, replaces it; the box left as it shows, or its codes typed
// again, leaves it. The window's own place (setValue, a combined code) is never held.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include "dbClass.h"
#include "comboCom.h"
#include "msgservice.h"
#include "slxText.h"
#include "ospite.h"

Q_DECLARE_METATYPE(Value)

namespace {
// The box, then a field; leaving the box commits it as a window's validation does, and a
// refused commit keeps the focus in it.
struct Host : QWidget {
    comboCom *box = new comboCom(this);
    QLineEdit *next = new QLineEdit(this);
    bool ultimo = true, modificato = false;
    Host()
    {
        box->setGeometry(0, 0, 220, 24);
        next->setGeometry(0, 40, 100, 24);
        commitInUscita(this, box, [this] {
            ultimo = box->matchEntry(modificato);
            return ultimo;
        });
        resize(240, 80);
        show();
        activateWindow();
    }
    bool nelBox()
    {
        if (!QTest::qWaitForWindowActive(this)) return false;
        QTest::mouseClick(box->comboBox()->lineEdit(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return box->comboBox()->hasFocus(); });
    }
};

// A value as SQL's quote() would tell it, with its kind: what a save hands back.
QString comeMemorizzato(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return QStringLiteral("NULL");
    case Value::Type::Text: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case Value::Type::Double: return QStringLiteral("real:") + QString::number(v.toDouble());
    default: return QString::number(v.toLong());
    }
}

bool segnato(const comboCom *c) { return c->toolTip().startsWith(QStringLiteral("Valore memorizzato")); }
} // namespace

class TstComuneTenuto : public QObject {
    Q_OBJECT
    DbDeiControlli base_;

private slots:
    void initTestCase()
    {
        QVERIFY(base_.apri());
        // A municipality renumbered: its old codes are no row of Comuni any more.
        QVERIFY(base_.db().qubCnn.exec("INSERT INTO ComConv (prvOld, comOld, prvNew, comNew, capNew) VALUES (58, 900, 58, 91, '00118')"));
    }
    void cleanupTestCase() { base_.chiudi(); }

    void luogoLetto_data()
    {
        QTest::addColumn<Value>("prv");
        QTest::addColumn<Value>("com");
        QTest::addColumn<bool>("tenuto");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("valore");
        QTest::addColumn<bool>("senza");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("un comune") << Value(58) << Value(91) << false << "ROMA" << 58091 << false << "";
        QTest::newRow("un comune in reali") << Value(58.0) << Value(91.0) << false << "ROMA" << 58091 << false << "";
        QTest::newRow("nessuno") << Value(0) << Value(0) << false << "" << 0 << true << "";
        QTest::newRow("nulla") << Value() << Value() << false << "" << 0 << true << "";
        QTest::newRow("nulla e zero") << Value() << Value(0) << false << "" << 0 << true << "";
        QTest::newRow("provincia assente") << Value(999) << Value(7) << true << "999 007" << 0 << false
                                           << "non è un comune dell'elenco dei comuni";
        QTest::newRow("comune assente") << Value(58) << Value(999) << true << "058 999" << 0 << false
                                        << "non è un comune dell'elenco dei comuni";
        QTest::newRow("provincia nulla") << Value() << Value(91) << true << "- 091" << 0 << false
                                         << "non sono i codici di un comune";
        QTest::newRow("comune nullo") << Value(58) << Value() << true << "058 -" << 0 << false << "non sono i codici di un comune";
        QTest::newRow("comune zero") << Value(58) << Value(0) << true << "058 000" << 0 << false << "non sono i codici di un comune";
        QTest::newRow("un testo") << Value("abc") << Value(7) << true << "abc 007" << 0 << false << "non sono i codici di un comune";
        QTest::newRow("cifre in un testo") << Value("58") << Value("91") << true << "58 91" << 0 << false
                                           << "non sono i codici di un comune";
        QTest::newRow("fuori dai codici") << Value(1058) << Value(91) << true << "1058 091" << 0 << false
                                          << "non sono i codici di un comune";
        QTest::newRow("un reale") << Value(58.5) << Value(91) << true << "58.5 091" << 0 << false << "non sono i codici di un comune";
        QTest::newRow("spazi") << Value(" ") << Value() << true << "  -" << 0 << true << "non sono i codici di un comune";
        QTest::newRow("rinumerato") << Value(58) << Value(900) << true << "058 900" << 0 << false
                                    << "il comune ha cambiato codice ed è ora ROMA (058 091)";
    }
    void luogoLetto()
    {
        QFETCH(Value, prv);
        QFETCH(Value, com);
        QFETCH(bool, tenuto);
        QFETCH(QString, testo);
        QFETCH(int, valore);
        QFETCH(bool, senza);
        QFETCH(QString, motivo);
        ScriptedMessages msgs;
        comboCom c;
        // Another place shown before: nothing of it stays.
        c.letValue(Value(999), Value(1));
        QCOMPARE(c.letValue(prv, com), valore);
        QCOMPARE(c.Value(), valore);
        QCOMPARE(c.Text(), testo);
        QCOMPARE(c.luogoTenuto(), tenuto);
        QCOMPARE(c.senzaComune(), senza);
        // Handed back as read, whatever it is.
        QVERIFY(c.comeLetto());
        QCOMPARE(comeMemorizzato(c.valoreProvincia()), comeMemorizzato(prv));
        QCOMPARE(comeMemorizzato(c.valoreComune()), comeMemorizzato(com));
        // Marked, with why; nothing of a place filled (province, C.A.P.).
        QCOMPARE(segnato(&c), tenuto);
        QCOMPARE(c.comboBox()->palette().color(QPalette::Active, QPalette::Text) == slxText::coloreTenuto(), tenuto);
        if (tenuto) {
            QVERIFY2(c.toolTip().contains(motivo), qPrintable(c.toolTip()));
            QVERIFY2(c.toolTip().contains(QStringLiteral("(codici ISTAT)")), qPrintable(c.toolTip()));
            QCOMPARE(c.Sigla(), QString());
            QCOMPARE(c.cap(), QString());
        }
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The user over a place held: another place taken in, the box emptied (a box not
    // required), replace it; the box left as it shows, or its codes typed again, do not.
    void sostituito_data()
    {
        QTest::addColumn<QString>("digitato");   // "" nothing typed; "<vuoto>" the line emptied
        QTest::addColumn<bool>("cambiato");
        QTest::addColumn<QString>("prv");
        QTest::addColumn<QString>("com");
        QTest::addColumn<QString>("testo");
        QTest::newRow("un comune scelto") << "roma" << true << "58" << "91" << "ROMA";
        QTest::newRow("il box svuotato") << "<vuoto>" << true << "0" << "0" << "";
        QTest::newRow("lasciato com'è") << "" << false << "999" << "7" << "999 007";
        QTest::newRow("i codici riscritti") << "999 007" << false << "999" << "7" << "999 007";
    }
    void sostituito()
    {
        QFETCH(QString, digitato);
        QFETCH(bool, cambiato);
        QFETCH(QString, prv);
        QFETCH(QString, com);
        QFETCH(QString, testo);
        ScriptedMessages msgs;
        Host h;
        h.box->letValue(Value(999), Value(7));
        QVERIFY(h.nelBox());
        if (!digitato.isEmpty()) {
            QTest::keyClick(h.box->comboBox(), Qt::Key_Home);
            QTest::keyClick(h.box->comboBox(), Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClick(h.box->comboBox(), Qt::Key_Delete);
            if (digitato != QLatin1String("<vuoto>")) QTest::keyClicks(h.box->comboBox(), digitato);
        }
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QTRY_VERIFY(h.next->hasFocus());
        QVERIFY(h.ultimo);
        QCOMPARE(h.modificato, cambiato);
        QCOMPARE(h.box->Text(), testo);
        QCOMPARE(h.box->valoreProvincia().toString(), prv);
        QCOMPARE(h.box->valoreComune().toString(), com);
        QCOMPARE(h.box->luogoTenuto(), !cambiato);
        QCOMPARE(segnato(h.box), !cambiato);
        QCOMPARE(h.box->comeLetto(), !cambiato);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
    }

    // A required box holding a place held: left as it shows, nothing is asked.
    void richiestoNonVuoto()
    {
        ScriptedMessages msgs;
        Host h;
        h.box->Required = 2;
        h.box->letValue(Value(999), Value(7));
        QVERIFY(h.nelBox());
        QTest::keyClick(h.box->comboBox(), Qt::Key_Tab);
        QTRY_VERIFY(h.next->hasFocus());
        QVERIFY(h.ultimo);
        QVERIFY(!h.box->senzaComune());
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The window's own place, by its combined code: one the list lacks loads nothing, and a
    // place held before goes.
    void postoDallaFinestra()
    {
        comboCom c;
        c.letValue(Value(999), Value(7));
        QVERIFY(c.luogoTenuto());
        c.setValue(Value(999007));
        QVERIFY(!c.luogoTenuto());
        QVERIFY(!c.comeLetto());
        QCOMPARE(c.Text(), QString());
        QVERIFY(!segnato(&c));
        QCOMPARE(c.valoreProvincia(), Value(0));
        QCOMPARE(c.valoreComune(), Value(0));
        QVERIFY(c.senzaComune());
        c.setValue(Value(58091));
        QCOMPARE(c.Text(), QStringLiteral("ROMA"));
        QCOMPARE(c.valoreProvincia(), Value(58));
    }

    // The tool tip says that the verification tells the place only where the row is one it
    // reads: not a firm of the register.
    void verificato()
    {
        comboCom c;
        c.letValue(Value(999), Value(7));
        QVERIFY2(c.toolTip().contains(QStringLiteral("la verifica lo segnala")), qPrintable(c.toolTip()));
        c.setVerificato(false);
        QVERIFY(segnato(&c));
        QVERIFY2(!c.toolTip().contains(QStringLiteral("verifica")), qPrintable(c.toolTip()));
    }
};

QTEST_MAIN(TstComuneTenuto)
#include "tst_comuneTenuto.moc"
