// Unsaved changes are never dropped without a word: a sheet (or a module docked below
// it) holding changes asks its own question before a menu entry closes it (another
// sheet, a tool) and before the main window closes. Yes saves (a save refused keeps
// everything as it was), No drops the changes, Cancel opens and closes nothing.
#include <QtTest>
#include <QDialog>
#include <QMdiSubWindow>
#include "sheetTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "qubClass.h"
#include "msgservice.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "exportInit.h"
#include "SA_AUT18.h"
#include "SezAnag.h"
#include "SezRif.h"
#include "modRT.h"
#include "moduleFrame.h"
#include "counterpart.h"
#include "slxText.h"
#include "slxButton.h"

using namespace sheettest;

namespace {
// The question of the window that holds the change: its own close question, SA1's too
// (SA1 asks "anagrafica modificata" only when it moves to another record).
QString domandaDi(const QString &)
{
    return QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
}

template <typename T> T *aperto()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

// Keys into an entry field as the keyboard sends them; the focus stays in the field,
// as when the user goes to the menu right after typing. Empty: the text deleted.
void tasti(slxText *t, const QString &testo)
{
    vai(t);
    QWidget *box = t->Testo();
    t->SelectAll();
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else
        for (QChar c : testo) QTest::keyClick(box, c.toLatin1(), Qt::NoModifier);
    QCoreApplication::processEvents();
}
} // namespace

class TestModificheNonSalvate : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0;
    QStringList dialoghi_;   // the tools opened, by their titles

    bool avvia()
    {
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(++giro_);
        QDir().mkpath(cartella);
        db_ = makeBaseDb(cartella);
        sa1_ = addDeclaration(db_);
        // The legal seat too, so that SA1 can be saved as it is.
        exec(db_, QStringLiteral("UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', "
                                 "slCap = '00118' WHERE saID = ?"),
             {Value(sa1_)});
        exec(db_, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES ('170504', 'terra e rocce')"));
        exec(db_, QStringLiteral("INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, "
                                 "suSmaltimento) VALUES (?, 'AUT 1', ?, ?, 1, 2, '1000000000000', '000000000000000')"),
             {Value(sa1_), Value(QDate(2025, 2, 1)), Value(QDate(2030, 1, 31))});
        exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) "
                                 "VALUES (?, '170504', -1, 10000, 1, 0, 1)"),
             {Value(sa1_)});
        const int rif = scalar(db_, QStringLiteral("SELECT MAX(rifID) FROM SezRif")).toLong();
        exec(db_, QStringLiteral("INSERT INTO ModRif (rifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, qtaMod) "
                                 "VALUES (?, 1, 0, '12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', ?)"),
             {Value(rif), Value(::Currency::fromInt(100))});
        return startMostrato(cartella, db_, sa1_, [] {
                registraFinestreRegistry();
                registraFinestreRifiuti();
                registraModuliRifiuti();
                registraFinestreEsportazione();
            }, &dialoghi_);
    }
    int giro_ = 0;

    // The window that takes the change: SA1 (the street), SA-AUT (the reference), or
    // the RT module docked below RIF (the name).
    slxText *apri(const QString &finestra)
    {
        if (finestra == QLatin1String("SA1")) {
            apriVoce(QStringLiteral("sms0"));
            SezAnag *w = aperto<SezAnag>();
            return w ? w->slt[4] : nullptr;
        }
        if (finestra == QLatin1String("SA-AUT")) {
            apriVoce(QStringLiteral("sms1"));
            SA_AUT18 *w = aperto<SA_AUT18>();
            return w ? w->slt[0] : nullptr;
        }
        apriVoce(QStringLiteral("smRIF"));
        SezRif *s = aperto<SezRif>();
        if (!s) return nullptr;
        QTest::mouseClick(s->slb[3], Qt::LeftButton);
        QCoreApplication::processEvents();
        RT_SP *rt = aperto<RT_SP>();
        return rt ? rt->cp->sltNome : nullptr;
    }
    QString salvato(const QString &finestra)
    {
        if (finestra == QLatin1String("SA1")) return scalar(db_, QStringLiteral("SELECT via FROM SezAnag")).toString();
        return finestra == QLatin1String("SA-AUT")
                   ? scalar(db_, QStringLiteral("SELECT suEstremi FROM SaAut")).toString()
                   : scalar(db_, QStringLiteral("SELECT ragSoc FROM ModRif")).toString();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
        dialoghi_.clear();
        moduleFrame::dimenticaIdRicordati();
        SA_AUT18::azzeraIdRicordato();
    }
    void cleanup()
    {
        // Whatever a case left changed is dropped.
        ScriptedMessages no;
        no.answer(vbNo).answer(vbNo).answer(vbNo);
        tearDown();
        SA_AUT18::azzeraIdRicordato();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    }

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
