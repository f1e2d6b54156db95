// Unsaved changes are never dropped without a word: a sheet (or a module docked below
// it) holding changes asks its own question before a menu entry closes it (another
// sheet, a tool) and before the main window closes. Yes saves (a save refused keeps
// everything as it was), No drops the changes, Cancel opens and closes nothing.
#include "treFinestre.h"
#include "modMain.h"
#include "dbClass.h"
#include "qubClass.h"

namespace {
// The question of the window that holds the change: its own close question, SA1's too
// (SA1 asks "anagrafica modificata" only when it moves to another record).
QString domandaDi(const QString &)
{
    return QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
}
} // namespace

class TestModificheNonSalvate : public TreFinestre {
    Q_OBJECT

private slots:
    void init() { prepara(); }
    void cleanup() { riordina(); }

    void menuEChiusura_data()
    {
        QTest::addColumn<QString>("finestra");   // "SA-AUT" or "RIF+RT"
        QTest::addColumn<QString>("voce");       // the menu entry chosen
        QTest::addColumn<QString>("testo");      // typed into the field; "" empties it
        QTest::addColumn<int>("risposta");       // 0: nothing changed, no question
        QTest::addColumn<bool>("procede");       // the entry opens / the program closes
        QTest::addColumn<bool>("scritto");       // the typed text is in the table

        const struct { const char *finestra, *voce, *altra; } vie[] = {
            {"SA-AUT", "smRIF", "scheda"}, {"SA-AUT", "sme2", "estrazione"}, {"SA-AUT", "sms99", "chiusura"},
            {"RIF+RT", "sms1", "scheda"},  {"RIF+RT", "sme2", "estrazione"}, {"RIF+RT", "sms99", "chiusura"},
            {"SA1", "sms1", "scheda"},     {"SA1", "sme2", "estrazione"},    {"SA1", "sms99", "chiusura"},
        };
        for (const auto &v : vie) {
            const QString nome = QStringLiteral("%1 %2 ").arg(QLatin1String(v.finestra), QLatin1String(v.altra));
            QTest::newRow(qPrintable(nome + "Si")) << v.finestra << v.voce << "NUOVO" << int(vbYes) << true << true;
            QTest::newRow(qPrintable(nome + "No")) << v.finestra << v.voce << "NUOVO" << int(vbNo) << true << false;
            QTest::newRow(qPrintable(nome + "Annulla")) << v.finestra << v.voce << "NUOVO" << int(vbCancel) << false << false;
            QTest::newRow(qPrintable(nome + "Si rifiutato")) << v.finestra << v.voce << "" << int(vbYes) << false << false;
            QTest::newRow(qPrintable(nome + "senza modifiche")) << v.finestra << v.voce << "-" << 0 << true << false;
        }
    }
    void menuEChiusura()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, voce);
        QFETCH(QString, testo);
        QFETCH(int, risposta);
        QFETCH(bool, procede);
        QFETCH(bool, scritto);
        QVERIFY(avvia());
        slxText *campo = apri(finestra);
        QVERIFY(campo);
        QWidget *modifica = nullptr;
        for (QWidget *f : mainForm::instance()->formCaricati())
            if (f->isAncestorOf(campo)) modifica = f;
        QVERIFY(modifica);
        QPointer<QWidget> guardia(modifica);
        const QString prima = salvato(finestra);
        const int formPrima = formCorrente;
        const int caricatiPrima = mainForm::instance()->formCaricati().size();
        if (testo != QLatin1String("-")) tasti(campo, testo);

        ScriptedMessages sm;
        if (risposta) sm.answer(risposta);
        QPointer<mainForm> m = mainForm::instance();
        m->voce(voce)->trigger();
        QCoreApplication::processEvents();

        // The question of the window that holds the change, once (a refused save adds
        // its own message after it).
        const QString domanda = domandaDi(finestra);
        QStringList testi;
        for (const auto &b : sm.boxes()) testi << b.text;
        if (testo.isEmpty()) {
            // Refused after Yes: the question first, then the check of the field being
            // typed (the RT name is required) or the save's own (SA-AUT: the missing
            // items) with its message; the window stays.
            QVERIFY(testi.size() >= 2);
            QCOMPARE(testi.first(), domanda);
            QCOMPARE(testi.count(domanda), 1);
        } else if (risposta) {
            QCOMPARE(testi.value(0), domanda);
            QCOMPARE(testi, QStringList{domanda});
            QCOMPARE(sm.boxes().first().buttons, int(vbYesNoCancel));
        } else {
            QCOMPARE(testi, QStringList());
        }

        QCOMPARE(salvato(finestra), scritto ? testo : prima);
        if (procede) {
            QVERIFY(!guardia);
            if (voce == QLatin1String("sme2")) QCOMPARE(dialoghi_, QStringList{QStringLiteral("Estrazione delle dichiarazioni")});
            else if (voce == QLatin1String("sms99")) QVERIFY(!db && (!m || !m->isVisible()));
            else QCOMPARE(formCorrente, voce == QLatin1String("smRIF") ? 4 : 2);
        } else {
            // Everything as it was: the window with the typed text, nothing opened.
            QVERIFY(guardia);
            QCOMPARE(campo->Text(), testo);
            QCOMPARE(formCorrente, formPrima);
            QCOMPARE(m->formCaricati().size(), caricatiPrima);
            QVERIFY(dialoghi_.isEmpty());
            QVERIFY(db && m && m->isVisible());
        }
    }
};

QTEST_MAIN(TestModificheNonSalvate)
#include "tst_modifichenonsalvate.moc"
