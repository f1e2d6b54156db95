// A date field given what it cannot show as a day (a date another tool stored otherwise than
// the program): it keeps it as it was given, shows it as stored in its own colour with a tool
// tip, hands it back as it is and is no empty field; entered and left untouched it changes
// nothing; what the user types over it (a day, Delete, Backspace) replaces it as any value,
// and Ctrl+Z brings it back while the field is being typed. Bound to a column through the
// form, a save of another field writes nothing for it.
#include <QtTest>
#include <QPushButton>
#include <QTemporaryDir>
#include "slxText.h"
#include "slxForm.h"
#include "msgservice.h"
#include "recordset.h"

Q_DECLARE_METATYPE(Value)

namespace {
struct Finestra {
    QWidget w;
    slxForm form{&w};
    slxText *data = new slxText(&w);
    slxText *altro = new slxText(&w);
    QPushButton *salva = new QPushButton(QStringLiteral("Salva"), &w);
    QList<QWidget *> cambiati;
    Finestra()
    {
        data->setGeometry(10, 10, 200, 24);
        altro->setGeometry(10, 40, 200, 24);
        salva->setGeometry(10, 70, 80, 24);
        data->setControlType(1);
        data->setField(QStringLiteral("d"));
        altro->setField(QStringLiteral("t"));
        form.setSaveButton(salva);
        form.setModified(false);
        form.fieldChanged = [this](QWidget *c, bool &) { cambiati << c; };
        w.resize(240, 110);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY_THROWS_NO_EXCEPTION((void)QTest::qWaitForWindowActive(&w));
    }
    // A click in the date field's box: the focus there, its whole text selected.
    bool entra()
    {
        QTest::mouseClick(data->Testo(), Qt::LeftButton, {}, QPoint(4, data->Testo()->height() / 2));
        return data->Testo()->hasFocus() && data->SelLength() == data->Text().size();
    }
    // Tab out of the date field: true when the focus went on.
    bool esci()
    {
        QTest::keyClick(data->Testo(), Qt::Key_Tab);
        return QTest::qWaitFor([this] { return altro->Testo()->hasFocus(); }, 2000);
    }
    bool segnato() const
    {
        return data->Testo()->palette().color(QPalette::Active, QPalette::Text) == slxText::coloreTenuto()
               && !data->toolTip().isEmpty();
    }
};

// The values another tool leaves in a date column, and the text each is shown as.
void valoriAltrui()
{
    QTest::addColumn<Value>("valore");
    QTest::addColumn<QString>("testo");
    QTest::newRow("time of day") << Value(QStringLiteral("2025-03-15T08:00:00")) << QStringLiteral("2025-03-15T08:00:00");
    QTest::newRow("midnight written out") << Value(QStringLiteral("2025-03-15 00:00:00")) << QStringLiteral("2025-03-15 00:00:00");
    QTest::newRow("no such day") << Value(QStringLiteral("2026-02-30")) << QStringLiteral("2026-02-30");
    QTest::newRow("blanks around") << Value(QStringLiteral(" 2025-03-01 ")) << QStringLiteral(" 2025-03-01 ");
    QTest::newRow("a day's number") << Value(2461100.5) << QStringLiteral("2461100.5");
    QTest::newRow("a whole number") << Value(qint64(46082)) << QStringLiteral("46082");
    QTest::newRow("before the program's days") << Value(QStringLiteral("0001-01-01")) << QStringLiteral("0001-01-01");
    QTest::newRow("a moment of the program's") << Value(QDateTime(QDate(2025, 3, 15), QTime(10, 30)))
                                               << QStringLiteral("2025-03-15 10:30:00");
    QTest::newRow("a day typed as text") << Value(QStringLiteral("15/03/2025")) << QStringLiteral("15/03/2025");
}
} // namespace

class TestValoreTenuto : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MsgService::setTestMode(true); }

    void mostratoETenuto_data() { valoriAltrui(); }
    void mostratoETenuto()
    {
        QFETCH(Value, valore);
        QFETCH(QString, testo);
        ScriptedMessages sm;
        Finestra f;
        f.data->setRequired(2);
        f.data->setValue(valore);
        QCOMPARE(f.data->Text(), testo);
        QVERIFY(f.segnato());
        QCOMPARE(f.data->value(), valore);
        QVERIFY(!f.data->isEmpty());
        // Entered and left untouched: the same text with the focus, nothing taken in, no
        // change, no box, no beep.
        QVERIFY(f.entra());
        QCOMPARE(f.data->Text(), testo);
        QVERIFY(!f.data->entryPending());
        QVERIFY(f.esci());
        QVERIFY(f.cambiati.isEmpty());
        QVERIFY(!f.form.modified());
        QCOMPARE(f.data->value(), valore);
        QCOMPARE(f.data->Text(), testo);
        QVERIFY(f.segnato());
        QVERIFY(sm.boxes().isEmpty());
        QCOMPARE(sm.beeps(), 0);
    }

    // A day of the program is shown as a day, in the field's own colour.
    void unGiornoNonETenuto()
    {
        Finestra f;
        f.data->setValue(Value(QDate(2025, 3, 15)));
        QCOMPARE(f.data->Text(), QStringLiteral("15/03/2025"));
        QVERIFY(!f.segnato());
        QCOMPARE(f.data->value(), Value(QDate(2025, 3, 15)));
    }

    // What the user types over it replaces it: a day, or nothing (Delete, Backspace over the
    // whole text); a change, the field in its own colour.
    void sostituito_data()
    {
        QTest::addColumn<Value>("valore");
        QTest::addColumn<QString>("tasti");
        QTest::addColumn<Value>("dopo");
        for (const Value &v : {Value(QStringLiteral("2025-03-15T08:00:00")), Value(QStringLiteral("2026-02-30")), Value(2461100.5)}) {
            const QByteArray n = v.toString().toUtf8();
            QTest::addRow("%s, a day", n.constData()) << v << QStringLiteral("16032025") << Value(QDate(2025, 3, 16));
            QTest::addRow("%s, Delete", n.constData()) << v << QStringLiteral("<Delete>") << Value();
            QTest::addRow("%s, Backspace", n.constData()) << v << QStringLiteral("<Backspace>") << Value();
        }
    }
    void sostituito()
    {
        QFETCH(Value, valore);
        QFETCH(QString, tasti);
        QFETCH(Value, dopo);
        ScriptedMessages sm;
        Finestra f;
        f.data->setValue(valore);
        QVERIFY(f.entra());
        if (tasti == QLatin1String("<Delete>")) QTest::keyClick(f.data->Testo(), Qt::Key_Delete);
        else if (tasti == QLatin1String("<Backspace>")) QTest::keyClick(f.data->Testo(), Qt::Key_Backspace);
        else QTest::keyClicks(f.data->Testo(), tasti);
        if (dopo.isNull()) {
            QCOMPARE(f.data->Text(), QStringLiteral("  /  /    "));
            // Something typed over it, not yet taken in.
            QVERIFY(f.data->entryPending());
            QVERIFY(f.esci());
        } else {
            // The day complete, the field moves on by itself.
            QTRY_VERIFY(f.altro->Testo()->hasFocus());
        }
        QCOMPARE(f.cambiati, QList<QWidget *>{f.data});
        QCOMPARE(f.data->value(), dopo);
        QVERIFY(!f.segnato());
        QCOMPARE(f.data->Text(), dopo.isNull() ? QString() : QStringLiteral("16/03/2025"));
        QVERIFY(sm.boxes().isEmpty());
        QCOMPARE(sm.beeps(), 0);
    }

    // Ctrl+Z while typing over it brings the value back as it was given.
    void ctrlZLoRiporta()
    {
        Finestra f;
        const Value v(QStringLiteral("2025-03-15T08:00:00"));
        f.data->setValue(v);
        QVERIFY(f.entra());
        QTest::keyClicks(f.data->Testo(), QStringLiteral("16"));
        QVERIFY(!f.segnato());
        QTest::keyClick(f.data->Testo(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.data->Text(), v.toString());
        QVERIFY(f.segnato());
        QVERIFY(f.esci());
        QVERIFY(f.cambiati.isEmpty());
        QCOMPARE(f.data->value(), v);
    }

    // Blanks alone are no date: the field keeps them as stored, and as a field without a
    // date it is empty (its required message, as the verification asks for a date there).
    void soliSpazi()
    {
        ScriptedMessages sm;
        Finestra f;
        f.data->setRequired(2);
        f.data->setMsgRequired(QStringLiteral("Attenzione, data richiesta."));
        f.data->setValue(Value(QStringLiteral("   ")));
        QCOMPARE(f.data->value(), Value(QStringLiteral("   ")));
        QVERIFY(f.data->isEmpty());
        QVERIFY(f.entra());
        QTest::keyClick(f.data->Testo(), Qt::Key_Tab);
        QTRY_COMPARE(sm.boxes().size(), 1);
        QCOMPARE(sm.boxes().first().text, QStringLiteral("Attenzione, data richiesta."));
        QVERIFY(f.data->Testo()->hasFocus());
    }

    // Bound to a column: loaded from a row, a save of the other field writes that field
    // alone, the date stored as it was; a day typed over it is stored as the program
    // stores a day.
    void salvatoConLaRiga_data() { valoriAltrui(); }
    void salvatoConLaRiga()
    {
        QFETCH(Value, valore);
        QFETCH(QString, testo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.db"));
        Connection cn;
        QVERIFY(cn.open(path, false, true));
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE R (k INTEGER PRIMARY KEY, d DATETIME, t VARCHAR(20))")));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO R (k, d, t) VALUES (1, ?, 'A')"), {valore}));
        const QString comeEra = cn.scalar(QStringLiteral("SELECT typeof(d) || ':' || quote(d) FROM R")).toString();
        Recordset rs;
        QVERIFY(rs.openTable(cn, QStringLiteral("SELECT * FROM R"), {}, QStringLiteral("R"), QStringLiteral("k")));
        Finestra f;
        f.form.loadRecord(rs);
        QCOMPARE(f.data->Text(), testo);
        QTest::mouseClick(f.altro->Testo(), Qt::LeftButton, {}, QPoint(4, f.altro->Testo()->height() / 2));
        QTest::keyClicks(f.altro->Testo(), QStringLiteral("B"));
        // Left for the date field, clicked: "B" taken in; the date untouched is saved with it.
        QVERIFY(f.entra());
        QCOMPARE(f.cambiati, QList<QWidget *>{f.altro});
        QVERIFY(f.form.saveRecord(rs));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT typeof(d) || ':' || quote(d) FROM R")).toString(), comeEra);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT t FROM R")).toString(), QStringLiteral("B"));
        QTest::keyClicks(f.data->Testo(), QStringLiteral("16032025"));
        QTRY_VERIFY(f.altro->Testo()->hasFocus());
        QVERIFY(f.form.saveRecord(rs));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT typeof(d) || ':' || quote(d) FROM R")).toString(), QStringLiteral("text:'2025-03-16'"));
    }
};

QTEST_MAIN(TestValoreTenuto)
#include "tst_valoreTenuto.moc"
