// "Annulla" gives back what the user was typing as he left it, and a code a grid refuses
// never holds him. Keys as the keyboard sends them, clicks that move the focus, and the
// questions' boxes taking the focus as real boxes do (domande::comeVere):
//
// - every module family with a counterpart: " BIS" typed at the end of the name (or
//   "BIS" then selected), "Nuovo modulo", Annulla: the name has the focus with its text,
//   caret and selection as they were, so one more key lands after the text (or replaces
//   the selection); then Esc and No write nothing;
// - TRA-RAEE: 4 typed in a quantity cell, another category picked in the list, Annulla:
//   the category goes back and the cell is open with "4", the next key after it;
// - the code grids of IMB and TRA-RAEE: a code the grid refuses ("Attenzione, codice
//   rifiuto errato."), then the sheet's close box, "Chiudi" or the main window's close:
//   the question comes first; Yes checks the code again (its message, the cell open with
//   the focus), No closes writing nothing, Annulla keeps everything.
#include <QtTest>
#include <QComboBox>
#include <QAbstractItemView>
#include <QMdiSubWindow>
#include <QTableView>
#include <QPointer>
#include <QTemporaryDir>
#include "domande.h"
#include "puntatore.h"
#include "famiglieTest.h"
#include "modImbTest.h"
#include "bandaCodici.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "schedaBase.h"
#include "raeeScheda.h"
#include "sezImb.h"
#include "grigliaCodici.h"
#include "mainForm.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"

using namespace modimbtest;

namespace {
const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

void pompa()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList testi(const ScriptedMessages &sm)
{
    QStringList out;
    for (const auto &b : sm.boxes()) out << b.text;
    return out;
}

// A key as the keyboard sends it, to the widget that has the focus.
void tasto(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key(key), mod);
    pompa();
}
void tasti(const QString &testo)
{
    for (QChar c : testo) {
        QWidget *w = QApplication::focusWidget();
        QVERIFY(w);
        QTest::keyClick(w, c.toLatin1());
        pompa();
    }
}

template <typename T> T *aperta()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

QLineEdit *editorDi(slxGrid *g) { return qobject_cast<QLineEdit *>(g->textEditor()->Testo()); }
} // namespace

class tst_annulla : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int giro_ = 0;
    famiglietest::Schede schede_;

    // A fresh program for each test (a row may close the main window).
    bool avvia()
    {
        const QString cartella = dir_.path() + QStringLiteral("/") + QString::number(++giro_);
        QDir().mkpath(cartella);
        db_ = makeDb(cartella);
        const int sa = addDeclaration(db_);
        schede_.scrivi(db_, sa);
        // The TRA list's section with its title and its "[nuovo]" row.
        exec(db_, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (21, 100, NULL, 'RAEE domestici')");
        exec(db_, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (21, 199, NULL, NULL)");
        if (!famiglietest::start(cartella, db_, sa)) return false;
        mainForm *m = mainForm::instance();
        m->resize(1280, 900);
        m->show();
        m->activateWindow();
        return QTest::qWaitForWindowActive(m);
    }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
    }
    void init()
    {
        bandaCodici::dimenticaChiavi();
        moduleFrame::dimenticaIdRicordati();
        MsgService::setAnswerHook({});
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<moduleFrame *>(w)) {
                m->azzeraModifica();
                m->close();
            }
        ScriptedMessages no;
        for (int i = 0; i < 6; ++i) no.answer(vbNo);
        tearDown();
        pompa();
    }

    // ---- a module's name, "Nuovo modulo", Annulla -------------------------------------------
    void nomeDopoNuovoModulo_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("selezione");   // "BIS" selected before the road
        QTest::addColumn<QString>("atteso");   // the name after one more key, W
        for (const char *f : {"RT", "DR", "TE", "UO", "UD", "RT-VEIC", "DR-VEIC", "TE-VEIC", "RT-RAEE", "DR-RAEE", "TE-RAEE",
                              "RT-IMB", "DR-IMB", "TE-IMB"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 caret").arg(QLatin1String(f))))
                << QString::fromLatin1(f) << false << "YZW BISW";
            QTest::newRow(qPrintable(QStringLiteral("%1 selection").arg(QLatin1String(f))))
                << QString::fromLatin1(f) << true << "YZW W";
        }
    }
    void nomeDopoNuovoModulo()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, selezione);
        QFETCH(QString, atteso);
        QVERIFY(avvia());
        QPointer<moduleFrame> w = famiglietest::apriModulo(famiglia, schede_);
        QVERIFY(w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        const int id = famiglietest::aggiungiModulo(db_, w, QStringLiteral("12345678903"), QStringLiteral("YZW"));
        QCOMPARE(w->idModulo(), id);
        const QString ragSoc = QStringLiteral("SELECT ragSoc FROM %1 WHERE %2 = ?").arg(w->descrittore().tabella, w->descrittore().chiave);
        slxText *nome = cp->sltNome;
        QCOMPARE(nome->Text(), QStringLiteral("YZW"));
        QVERIFY(nome->isVisible() && nome->isEnabled());

        ScriptedMessages sm;
        domande::comeVere();
        QTest::mouseClick(nome->Testo(), Qt::LeftButton, {}, QPoint(nome->Testo()->width() - 4, nome->Testo()->height() / 2));
        pompa();
        QCOMPARE(QApplication::focusWidget(), nome->Testo());
        tasto(Qt::Key_End);
        tasti(QStringLiteral(" BIS"));
        if (selezione)
            for (int i = 0; i < 3; ++i) tasto(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(nome->Text(), QStringLiteral("YZW BIS"));
        QCOMPARE(nome->SelLength(), selezione ? 3 : 0);

        sm.answer(vbCancel);
        QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
        pompa();
        QCOMPARE(testi(sm), QStringList{domanda});
        QVERIFY(w);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(QApplication::focusWidget(), nome->Testo());
        QCOMPARE(nome->Text(), QStringLiteral("YZW BIS"));
        QCOMPARE(nome->SelStart(), selezione ? 4 : 7);
        QCOMPARE(nome->SelLength(), selezione ? 3 : 0);
        tasti(QStringLiteral("W"));
        QCOMPARE(nome->Text(), atteso);

        // Then No: the window closes, the module as it was stored.
        sm.answer(vbNo);
        tasto(Qt::Key_Escape);
        QCOMPARE(testi(sm), (QStringList{domanda, domanda}));
        QVERIFY(!w);
        QCOMPARE(scalar(db_, ragSoc, {Value(id)}).toString(), QStringLiteral("YZW"));
    }

    // ---- TRA-RAEE: another category picked over a cell being typed ---------------------------
    void categoriaSuCellaDigitata()
    {
        QVERIFY(avvia());
        apriVoce(QStringLiteral("smTRA"));
        raeeScheda *s = aperta<raeeScheda>();
        QVERIFY(s);
        pompa();
        slxGrid *g = s->slg[0];
        int r = 0;
        for (int i = 1; i <= g->Rows() && !r; ++i)
            if (g->TextMatrix(i, 1).toString() == QLatin1String("160211")) r = i;
        QVERIFY(r > 0);
        const Value prima = scalar(db_, "SELECT qta FROM RecRaee WHERE srID = ?", {Value(schede_.raee)});
        g->setRow(r);
        g->setCol(3);
        g->cellArea()->setFocus();
        QVERIFY(QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 1000));
        tasti(QStringLiteral("4"));
        QVERIFY(g->Editing());
        QCOMPARE(editorDi(g)->text(), QStringLiteral("4"));

        ScriptedMessages sm;
        domande::comeVere();
        sm.answer(vbCancel);
        // The list opened with the mouse, "03" clicked in it.
        QTest::mouseClick(s->cmbCat, Qt::LeftButton);
        pompa();
        QAbstractItemView *lista = s->cmbCat->view();
        QVERIFY(lista->isVisible());
        // The pointer moved onto "03", then a click there.
        puntatore::scegli(lista, 2);
        pompa();
        QCOMPARE(testi(sm), QStringList{domanda});
        QCOMPARE(s->cmbCat->currentText(), QStringLiteral("01"));
        QVERIFY(g->Editing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editorDi(g)));
        QCOMPARE(editorDi(g)->text(), QStringLiteral("4"));
        tasti(QStringLiteral("2"));
        QCOMPARE(editorDi(g)->text(), QStringLiteral("42"));

        // "Chiudi" with the cell still open: the question first; No writes nothing.
        sm.answer(vbNo);
        QTest::mouseClick(s->slb[2], Qt::LeftButton);
        pompa();
        QCOMPARE(testi(sm), (QStringList{domanda, domanda}));
        QVERIFY(!aperta<raeeScheda>());
        QCOMPARE(scalar(db_, "SELECT qta FROM RecRaee WHERE srID = ?", {Value(schede_.raee)}), prima);
        QCOMPARE(scalar(db_, "SELECT COUNT(*) FROM SezRaee").toLong(), 1);
    }

    // ---- a code the grid refuses, then a road out of the sheet ----------------------------------
    void codiceRifiutato_data()
    {
        QTest::addColumn<QString>("voce");      // the sheet's menu entry
        QTest::addColumn<QString>("listato");   // a listed code of grid 0
        QTest::addColumn<QString>("strada");
        QTest::addColumn<int>("risposta");
        const struct { const char *nome, *voce, *codice; } schede[] = {{"IMB", "sms10", "150101"}, {"TRA-RAEE", "smTRA", "160211"}};
        const struct { int r; const char *nome; } risposte[] = {{vbYes, "Si"}, {vbNo, "No"}, {vbCancel, "Annulla"}};
        for (const auto &sc : schede)
            for (const char *strada : {"close box", "Chiudi", "main window"})
                for (const auto &r : risposte)
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(sc.nome), QLatin1String(strada),
                                                                         QLatin1String(r.nome))))
                        << QString::fromLatin1(sc.voce) << QString::fromLatin1(sc.codice) << QString::fromLatin1(strada) << r.r;
    }
    void codiceRifiutato()
    {
        QFETCH(QString, voce);
        QFETCH(QString, listato);
        QFETCH(QString, strada);
        QFETCH(int, risposta);
        QVERIFY(avvia());
        apriVoce(voce);
        schedaBase *s = aperta<schedaBase>();
        QVERIFY(s);
        pompa();
        const QString quantita = voce == QLatin1String("sms10")
                                     ? QStringLiteral("SELECT qta FROM RecImb WHERE siID = %1").arg(schede_.imb)
                                     : QStringLiteral("SELECT qta FROM RecRaee WHERE srID = %1").arg(schede_.raee);
        const Value prima = scalar(db_, quantita);
        slxGrid *g = s->slg[0];
        auto rigaDi = [g](const QString &testo) {
            for (int i = 1; i <= g->Rows(); ++i)
                if (g->cellText(i, 1) == testo) return i;
            return 0;
        };
        // A valid quantity first, taken in with Enter: a change of the sheet.
        const int r = rigaDi(listato);
        QVERIFY(r > 0);
        g->setRow(r);
        g->setCol(3);
        g->cellArea()->setFocus();
        QVERIFY(QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 1000));
        tasti(QStringLiteral("7"));
        tasto(Qt::Key_Return);
        QVERIFY(!g->Editing());
        QVERIFY(s->modificata());
        // Then a code the grid refuses, in the "[nuovo]" row.
        const int n = rigaDi(griglia::testoNuovo);
        QVERIFY(n > 0);
        g->setRow(n);
        g->setCol(1);
        g->cellArea()->setFocus();
        ScriptedMessages sm;
        domande::comeVere();
        sm.answer(vbOK);
        tasti(QStringLiteral("150199"));
        tasto(Qt::Key_Return);
        QCOMPARE(testi(sm), QStringList{griglia::msgCodiceErrato});
        QVERIFY(g->Editing());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editorDi(g)));

        QPointer<schedaBase> aperto(s);
        QPointer<mainForm> principale(mainForm::instance());
        sm.answer(risposta);
        if (risposta == vbYes) sm.answer(vbOK);
        if (strada == QLatin1String("close box")) clicChiusura(qobject_cast<QMdiSubWindow *>(s->parentWidget()));
        else if (strada == QLatin1String("Chiudi")) QTest::mouseClick(s->slb[2], Qt::LeftButton);
        else principale->close();
        pompa();
        QStringList attesi{griglia::msgCodiceErrato, domanda};
        if (risposta == vbYes) attesi << griglia::msgCodiceErrato;
        QCOMPARE(testi(sm), attesi);
        if (risposta == vbNo) {
            QVERIFY(!aperto);
            if (strada == QLatin1String("main window")) QVERIFY(!principale || !principale->isVisible());
        } else {
            // Yes checked the code again; Annulla kept everything: the cell open with the
            // code typed, the focus in it, the next key its own.
            QVERIFY(aperto);
            QVERIFY(principale && principale->isVisible());
            QVERIFY(g->Editing());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editorDi(g)));
            QCOMPARE(editorDi(g)->text(), QStringLiteral("150199"));
            QVERIFY(s->modificata());
            QCOMPARE(g->TextMatrix(r, 3).toCurrency(), ::Currency::fromInt(7));
        }
        // Nothing written either way.
        QCOMPARE(scalar(db_, quantita), prima);
    }
};

QTEST_MAIN(tst_annulla)
#include "tst_annulla.moc"
