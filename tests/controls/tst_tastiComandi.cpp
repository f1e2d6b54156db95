// The access keys of the commands, where the form handles them for every window: a key
// takes in what is being typed first, as a click on the command does (the field's check,
// the focus still there), then presses the command; "Salva", off until the first change, is
// on for what is typed and not yet taken in (Alt+V saves what was just typed). The key of
// any other command that is off does nothing, as a button that is off takes no click. A value the check refuses keeps the focus in its field with what was typed, the
// field's message shown, nothing pressed. A picture button of the table of the commands'
// keys takes no focus: its key leaves the field being typed as it was, and the keys typed
// after it land there. Real key events, to the control that has the focus.
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "tastiComandi.h"
#include "modFunz.h"
#include "msgservice.h"

namespace {

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY2(w, "no control has the focus");
    QTest::keyClick(w, k, m);
    settle();
}

// A record of a name, a code (its window refuses "XX"), a date and a quantity, with the bar
// of a window: "Salva" (on with the first change, saving what the fields hold), "Elimina"
// (off: a new record), "Chiudi" (does not check the field left), and the list of what is
// stored, a button showing a picture alone ("Apre lista dei moduli inseriti"). The keys are
// the table's, given as the windows give them.
struct Finestra {
    QWidget w;
    slxForm form{&w};
    slxText *nome = new slxText(&w);
    slxText *codice = new slxText(&w);
    slxText *data = new slxText(&w);
    slxText *quantita = new slxText(&w);
    slxButton *salva = new slxButton(QStringLiteral("Salva modulo"), &w);
    slxButton *elimina = new slxButton(QStringLiteral("Elimina modulo"), &w);
    slxButton *chiudi = new slxButton(QStringLiteral("Chiudi"), &w);
    slxButton *lista = new slxButton(QString(), &w);
    QHash<QString, QString> salvato;   // the last save: each column and the text of its value
    int salvataggi = 0, eliminati = 0, chiusi = 0, liste = 0;
    int controlli = 0;   // the window's checks of the fields left
    Finestra()
    {
        int y = 10;
        for (slxText *t : {nome, codice, data, quantita}) {
            t->setGeometry(10, y, 200, 24);
            y += 30;
        }
        nome->setField(QStringLiteral("nome"));
        codice->setField(QStringLiteral("codice"));
        data->setField(QStringLiteral("data"));
        data->setControlType(1);
        quantita->setField(QStringLiteral("qta"));
        quantita->setControlType(3);
        quantita->setIntDigits(7);
        quantita->setDecDigits(3);
        salva->setGeometry(10, y, 110, 28);
        elimina->setGeometry(130, y, 110, 28);
        chiudi->setGeometry(250, y, 80, 28);
        lista->setGeometry(220, 10, tastiComandi::larghezzaImmagine, 24);
        lista->setToolTip(QStringLiteral("Apre lista dei moduli inseriti"));
        slxForm::setCausesValidation(chiudi, false);
        slxForm::setCausesValidation(lista, false);
        tastiComandi::assegna(&w);
        form.setSaveButton(salva);
        salva->setEnabled(false);
        elimina->setEnabled(false);
        form.validate = [this](QWidget *c, bool &cancel) {
            ++controlli;
            form.defaultValidate(c, cancel);
        };
        form.fieldChanged = [this](QWidget *c, bool &cancel) {
            if (c == codice && codice->Text() == QLatin1String("XX")) {
                msgInfo(QStringLiteral("Attenzione, codice non ammesso."));
                cancel = true;
            }
        };
        form.save = [this] {
            salvato.clear();
            form.saveRecord([this](const QString &campo, const Value &v) { salvato.insert(campo, v.toString()); });
            ++salvataggi;
            form.setModified(false);
            return true;
        };
        QObject::connect(salva, &slxButton::Click, &w, [this] {
            if (form.validateActive()) form.save();
        });
        QObject::connect(elimina, &slxButton::Click, &w, [this] { ++eliminati; });
        QObject::connect(chiudi, &slxButton::Click, &w, [this] { ++chiusi; });
        QObject::connect(lista, &slxButton::Click, &w, [this] { ++liste; });
        w.resize(360, y + 40);
        w.show();
        QApplication::setActiveWindow(&w);
        if (!QTest::qWaitForWindowActive(&w)) qWarning("window not active");
        settle();
    }
    // The field clicked and typed into; the focus stays there.
    void scrivi(slxText *t, const QString &testo)
    {
        QTest::mouseClick(t->Testo(), Qt::LeftButton);
        settle();
        QTest::keyClicks(t->Testo(), testo);
        settle();
    }
};

} // namespace

class TestTastiComandi : public QObject {
    Q_OBJECT

private slots:
    // A value typed with the focus still in its field, then the key of "Salva": taken in,
    // "Salva" on, and saved by the same key; "Salva" off again. So when "Salva" is on
    // already (a change taken in before), and from a field that holds nothing new.
    void salvaIlDigitato_data()
    {
        QTest::addColumn<int>("campo");          // 0 name, 1 code, 3 quantity
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("atteso");     // the value saved, as text
        QTest::addColumn<bool>("giaAcceso");     // a change taken in before
        QTest::newRow("name, Salva off") << 0 << "ROSSI" << "nome" << "ROSSI" << false;
        QTest::newRow("code, Salva off") << 1 << "AB" << "codice" << "AB" << false;
        QTest::newRow("quantity, Salva off") << 3 << "12,5" << "qta" << "12,5" << false;
        QTest::newRow("name, Salva on") << 0 << "ROSSI" << "nome" << "ROSSI" << true;
    }
    void salvaIlDigitato()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, colonna);
        QFETCH(QString, atteso);
        QFETCH(bool, giaAcceso);
        ScriptedMessages msgs;
        Finestra f;
        QCOMPARE(f.salva->accessKey().toUpper(), QStringLiteral("V"));
        slxText *t = QList<slxText *>{f.nome, f.codice, f.data, f.quantita}.at(campo);
        // Before it, a date typed (it moves on by itself when complete, taken in).
        if (giaAcceso) f.scrivi(f.data, QStringLiteral("01022025"));
        f.scrivi(t, testo);
        QVERIFY(t->Testo()->hasFocus());
        QCOMPARE(f.salva->isEnabled(), giaAcceso);
        tasto(Qt::Key_V, Qt::AltModifier);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(f.salvataggi, 1);
        QCOMPARE(f.salvato.value(colonna), atteso);
        if (giaAcceso) QCOMPARE(f.salvato.value(QStringLiteral("data")), QStringLiteral("01/02/2025"));
        QVERIFY(!f.salva->isEnabled());
        QVERIFY(!f.form.modified());
    }

    // Nothing typed: the key of "Salva" off takes nothing in, and "Salva" stays off, nothing
    // saved; the field keeps the focus.
    void niente()
    {
        ScriptedMessages msgs;
        Finestra f;
        QTest::mouseClick(f.nome->Testo(), Qt::LeftButton);
        settle();
        tasto(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(f.salvataggi, 0);
        QVERIFY(!f.salva->isEnabled());
        QVERIFY(f.nome->Testo()->hasFocus());
        QVERIFY(msgs.boxes().isEmpty());
    }

    // A value the check refuses, then the key of "Salva" (off, or on after a change taken in
    // before): the field's message (a date that does not exist: the date's own; the window's
    // word on its code), the focus still in the field with what was typed, selected for the
    // next keys to replace, nothing saved.
    void rifiutato_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("giaAcceso");
        QTest::newRow("a date that does not exist, Salva off") << 2 << "31022025" << slxText::msgDataNonValida << false;
        QTest::newRow("a date that does not exist, Salva on") << 2 << "31022025" << slxText::msgDataNonValida << true;
        QTest::newRow("a code the window refuses, Salva off") << 1 << "XX" << "Attenzione, codice non ammesso." << false;
        QTest::newRow("a code the window refuses, Salva on") << 1 << "XX" << "Attenzione, codice non ammesso." << true;
    }
    void rifiutato()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        QFETCH(bool, giaAcceso);
        ScriptedMessages msgs;
        Finestra f;
        slxText *t = QList<slxText *>{f.nome, f.codice, f.data, f.quantita}.at(campo);
        // Before it, a name typed, taken in as the field is left.
        if (giaAcceso) f.scrivi(f.nome, QStringLiteral("ROSSI"));
        f.scrivi(t, testo);
        QCOMPARE(f.salva->isEnabled(), giaAcceso);
        const QString scritto = t->Text();
        tasto(Qt::Key_V, Qt::AltModifier);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.lastText(), messaggio);
        QVERIFY(t->Testo()->hasFocus());
        QCOMPARE(t->Text(), scritto);
        QCOMPARE(t->lineBox()->selectedText(), scritto);
        QCOMPARE(f.salvataggi, 0);
        QCOMPARE(f.salva->isEnabled(), giaAcceso);
        // Mended, the same key saves it.
        if (campo == 1) {
            QTest::keyClicks(t->Testo(), QStringLiteral("AB"));
            settle();
            tasto(Qt::Key_V, Qt::AltModifier);
            QCOMPARE(f.salvataggi, 1);
            QCOMPARE(f.salvato.value(QStringLiteral("codice")), QStringLiteral("AB"));
        }
    }

    // The key of a command that is off does nothing, as the command takes no click: no
    // check of the field being typed, no box (its message, a required field's), nothing
    // taken in, nothing pressed, the field keeping the focus and what was typed. So for
    // "Elimina" of a new record, and for "Salva" off with nothing typed (it is on only for
    // what is typed and not yet taken in, which it saves).
    void comandoSpento_data()
    {
        QTest::addColumn<QString>("tasto");      // "E" Elimina, "V" Salva
        QTest::addColumn<int>("campo");          // 0 name, 1 code
        QTest::addColumn<QString>("testo");      // typed there, the focus left in it
        QTest::addColumn<bool>("richiesto");     // the field required, asked every time
        QTest::newRow("Elimina, a value typed") << "E" << 0 << "ROSSI" << false;
        QTest::newRow("Elimina, a code the window refuses") << "E" << 1 << "XX" << false;
        QTest::newRow("Elimina, a required field left empty") << "E" << 0 << "" << true;
        QTest::newRow("Salva, nothing typed in a required field") << "V" << 0 << "" << true;
    }
    void comandoSpento()
    {
        QFETCH(QString, tasto);
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(bool, richiesto);
        ScriptedMessages msgs;
        Finestra f;
        slxText *t = campo == 0 ? f.nome : f.codice;
        if (richiesto) t->setRequired(2);
        f.scrivi(t, testo);
        const int prima = f.controlli;
        const bool sospeso = f.form.entrateInSospeso().contains(t);
        QCOMPARE(sospeso, !testo.isEmpty());
        ::tasto(tasto == QLatin1String("E") ? Qt::Key_E : Qt::Key_V, Qt::AltModifier);
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(f.eliminati, 0);
        QCOMPARE(f.salvataggi, 0);
        QCOMPARE(f.controlli, prima);
        QVERIFY(t->Testo()->hasFocus());
        QCOMPARE(t->Text(), testo);
        QCOMPARE(f.form.entrateInSospeso().contains(t), sospeso);
        QVERIFY(!f.salva->isEnabled());
        QVERIFY(!f.elimina->isEnabled());
    }

    // The key of a command that does not check the field left ("Chiudi"): pressed with what
    // was typed left pending, unchecked (its road asks about it), as its click.
    void comandoCheNonControlla()
    {
        ScriptedMessages msgs;
        Finestra f;
        f.scrivi(f.codice, QStringLiteral("XX"));
        const int prima = f.controlli;
        tasto(Qt::Key_C, Qt::AltModifier);
        QCOMPARE(f.chiusi, 1);
        QCOMPARE(f.controlli, prima);
        QCOMPARE(f.codice->Text(), QStringLiteral("XX"));
        QVERIFY(f.form.entrateInSospeso().contains(f.codice));
        QVERIFY(msgs.boxes().isEmpty());
    }

    // The key of a button showing a picture alone (the list of what is stored): pressed
    // where the focus is, the field being typed keeping it, its text, caret and selection,
    // unchecked; the keys typed next land there, and the field is checked when it is left.
    void pulsanteImmagine()
    {
        ScriptedMessages msgs;
        Finestra f;
        QCOMPARE(f.lista->accessKey().toUpper(), QStringLiteral("L"));
        QCOMPARE(f.lista->focusPolicy(), Qt::NoFocus);
        f.scrivi(f.codice, QStringLiteral("17"));
        const int prima = f.controlli;
        tasto(Qt::Key_L, Qt::AltModifier);
        QCOMPARE(f.liste, 1);
        QVERIFY(f.codice->Testo()->hasFocus());
        QCOMPARE(f.controlli, prima);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0504"));
        settle();
        QCOMPARE(f.codice->Text(), QStringLiteral("170504"));
        tasto(Qt::Key_Tab);
        QCOMPARE(f.controlli, prima + 1);
        QVERIFY(f.salva->isEnabled());
        QVERIFY(msgs.boxes().isEmpty());
    }
};

QTEST_MAIN(TestTastiComandi)
#include "tst_tastiComandi.moc"
