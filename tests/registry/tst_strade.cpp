// The roads out of SA1 and SA-AUT driven with the keyboard and the mouse, with the
// questions' boxes taking the focus as real boxes do, each checked in the database:
// a value a field refuses is never replaced nor forgotten (every road asks again, Yes
// checks again, No drops it), Cancel gives the focus back, SA1's fiscal code does not
// move on by itself, the list of declarations asks about a value typed without Tab,
// "Nuova U.L." with No drops what was typed, and the navigator leaves a new local unit.
// On a small screen (1024 x 600) both windows fit the work area, their bodies scroll and
// the field that takes the focus is wholly in sight.
#include <QtTest>
#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include "inVista.h"
#include "domande.h"
#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QPointer>
#include "sa1Test.h"
#include "autTest.h"
#include "SezAnag.h"
#include "SA_AUT18.h"
#include "recordWindow.h"
#include "mainForm.h"
#include "modMain.h"
#include "msgservice.h"
#include "modFunz.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxForm.h"
#include "tbButton.h"
#include "hNav.h"
#include "comboCom.h"
#include <QMenu>
#include <QMenuBar>
#include "../controls/battitura.h"

namespace {

const QString domandaScheda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
const QString domandaAnagrafica = QStringLiteral("Attenzione, anagrafica modificata, vuoi salvarla?");
const QString capErrato = QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.");
const QString viaRichiesta = QStringLiteral("Attenzione, campo indirizzo dell'unità locale richiesto.");

void settle()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using domande::finestraModale;
void domandeComeVere() { domande::comeVere(); }

void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

// Keys into the field as the keyboard sends them (its text selected first by the
// click); an empty text deletes it. The focus stays in the field unless it moves on
// by itself.
void tasti(slxText *t, const QString &testo)
{
    clic(t->Testo());
    if (testo.isEmpty()) QTest::keyClick(t->Testo(), Qt::Key_Delete);
    else QTest::keyClicks(t->Testo(), testo);
    settle();
}

// A widget by its names up to its window ("Testo < slt3 < SA_AUT18"), for a focus found
// where it should not be.
QString nomi(const QWidget *w)
{
    QStringList out;
    for (; w; w = w->parentWidget()) {
        out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w->isWindow()) break;
    }
    return out.isEmpty() ? QStringLiteral("(nessuno)") : out.join(QStringLiteral(" < "));
}

QStringList testi(const ScriptedMessages &sm)
{
    QStringList out;
    for (const auto &b : sm.boxes()) out << b.text;
    return out;
}

template <typename T> T *aperta()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

// Takes the road: "navigatore" (◀), "Esc", "chiusura" (the close box of the window's
// frame), "Chiudi".
void prendi(QWidget *finestra, hNav *nav, QWidget *chiudi, const QString &strada)
{
    if (strada == QLatin1String("navigatore")) clic(nav->tbn[1]);
    else if (strada == QLatin1String("Esc")) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else if (strada == QLatin1String("chiusura")) qobject_cast<QMdiSubWindow *>(finestra->parentWidget())->close();
    else clic(chiudi);
    settle();
}

} // namespace

class TestStrade : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;
    QString db_;

    Value sa1(const QString &col, int id)
    {
        return sa1test::scalar(db_, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(col), {Value(id)});
    }

    // SA1 over two local units of ROSSI SPA, the second shown.
    SezAnag *apriSA1(int &primo, int &secondo)
    {
        dir.reset(new QTemporaryDir);
        db_ = sa1test::makeDb(dir->path());
        primo = sa1test::addDeclaration(db_);
        sa1test::Dichiarazione d;
        d.via = QStringLiteral("VIA NAPOLI");
        secondo = sa1test::addDeclaration(db_, d);
        sa1test::writeIni(dir->path(), db_, QString(), secondo);
        if (!sa1test::start(dir->path())) return nullptr;
        SezAnag *s = sa1test::apriSA1();
        if (!s || !sa1test::attiva()) return nullptr;
        settle();
        return s;
    }

private slots:
    void initTestCase() { sa1test::setUpCase(); }
    void init() { MsgService::setAnswerHook({}); }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        sa1test::tearDown();
        dir.reset();
    }

    // SA-AUT, the release date typed as a date that is none: every road asks; Yes keeps
    // the text on screen, selected, in the field, and the window; the next road asks
    // again; No lets the road go on; the stored date never changes.
    void autDataRifiutata_data()
    {
        QTest::addColumn<QString>("strada");
        QTest::addColumn<bool>("primaSi");
        for (const char *s : {"navigatore", "Esc", "chiusura", "Chiudi"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 Si, then No").arg(QLatin1String(s)))) << s << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 No").arg(QLatin1String(s)))) << s << false;
        }
    }
    void autDataRifiutata()
    {
        QFETCH(QString, strada);
        QFETCH(bool, primaSi);
        dir.reset(new QTemporaryDir);
        db_ = auttest::makeDb(dir->path());
        const int sa = auttest::addDeclaration(db_);
        const qint64 primo = auttest::addAut(db_, sa, auttest::autCompleta(QStringLiteral("AUT 1")));
        QMap<QString, Value> c = auttest::autCompleta(QStringLiteral("AUT 2"));
        c[QStringLiteral("suDataRil")] = Value(QDate(2021, 3, 15));
        const qint64 secondo = auttest::addAut(db_, sa, c);
        auttest::writeIni(dir->path(), db_, sa);
        SA_AUT18::azzeraIdRicordato();
        QVERIFY(auttest::start(dir->path()));
        auttest::dichiarazioneCorrente(sa);
        SA_AUT18 *w = auttest::apriAut();
        QVERIFY(w);
        QVERIFY(auttest::attiva());
        settle();
        QCOMPARE(w->scheda()->chiave().toLong(), secondo);
        ScriptedMessages sm;
        domandeComeVere();
        slxText *data = w->slt[1];
        tasti(data, QStringLiteral("31022021"));   // moves on by itself: refused, stays
        QVERIFY(data->Testo()->hasFocus());
        QCOMPARE(data->Text(), QStringLiteral("31/02/2021"));

        if (primaSi) {
            sm.answer(vbYes);
            sm.answer(vbOK);
            prendi(w, w->nav, w->slb[3], strada);
            // The Yes checks the date: refused, and the user who asked to save is told why.
            QCOMPARE(testi(sm), (QStringList{domandaScheda, slxText::msgDataNonValida}));
            QCOMPARE(auttest::aut(), w);
            QCOMPARE(w->scheda()->chiave().toLong(), secondo);
            QCOMPARE(data->Text(), QStringLiteral("31/02/2021"));
            QCOMPARE(data->SelLength(), 10);
            QVERIFY(data->Testo()->hasFocus());
        }
        sm.answer(vbNo);
        prendi(w, w->nav, w->slb[3], strada);
        QCOMPARE(testi(sm).size(), primaSi ? 3 : 1);
        QCOMPARE(testi(sm).last(), domandaScheda);
        if (strada == QLatin1String("navigatore")) {
            QCOMPARE(w->scheda()->chiave().toLong(), primo);
        } else {
            QVERIFY(!auttest::aut());
        }
        QCOMPARE(auttest::scalar(db_, QStringLiteral("SELECT suDataRil FROM SaAut WHERE suID = ?"), {Value(secondo)})
                     .toDate(),
                 QDate(2021, 3, 15));
    }

    // SA1, a C.A.P. of the wrong form, a date that is none, an empty address: every road
    // out asks; Yes checks (the field's message; for the date its beep, then why) and keeps the
    // window with the text typed; the next road asks again; No closes; nothing written.
    void sa1ValoreRifiutato_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("mostrato");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("strada");
        QTest::addColumn<bool>("primaSi");
        const struct {
            const char *nome;
            int campo;
            const char *testo, *mostrato, *colonna;
            QString messaggio;
        } campi[] = {
            {"cap", 6, "99", "99", "cap", capErrato},
            {"date", 20, "31022021", "31/02/2021", "saDataComp", slxText::msgDataNonValida},
            {"address", 4, "", "", "via", viaRichiesta},
        };
        for (const auto &c : campi)
            for (const char *s : {"Esc", "chiusura", "Chiudi"})
                for (bool si : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(c.nome), QLatin1String(s),
                                                                            si ? QStringLiteral("Si, then No")
                                                                               : QStringLiteral("No"))))
                        << c.campo << c.testo << c.mostrato << c.messaggio << c.colonna << s << si;
    }
    void sa1ValoreRifiutato()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, mostrato);
        QFETCH(QString, messaggio);
        QFETCH(QString, colonna);
        QFETCH(QString, strada);
        QFETCH(bool, primaSi);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        const Value prima = sa1(colonna, secondo);
        ScriptedMessages sm;
        domandeComeVere();
        slxText *t = s->slt[size_t(campo)];
        tasti(t, testo);
        QVERIFY(t->Testo()->hasFocus());
        QCOMPARE(t->Text(), mostrato);
        QStringList attesi;
        if (primaSi) {
            sm.answer(vbYes);
            if (!messaggio.isEmpty()) sm.answer(vbOK);
            prendi(s, s->nav, s->tbb[5], strada);
            attesi << domandaScheda;
            if (!messaggio.isEmpty()) attesi << messaggio;
            QCOMPARE(testi(sm), attesi);
            QCOMPARE(aperta<SezAnag>(), s);
            QCOMPARE(t->Text(), mostrato);
            QVERIFY(t->Testo()->hasFocus());
        }
        sm.answer(vbNo);
        prendi(s, s->nav, s->tbb[5], strada);
        attesi << domandaScheda;
        QCOMPARE(testi(sm), attesi);
        QVERIFY(!aperta<SezAnag>());
        QCOMPARE(sa1(colonna, secondo), prima);
    }

    // SA1's navigator checks the field left before its question: a refused value is
    // refused every time (never held after the first), and the unit stays.
    void sa1NavigatoreControlla_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("cap") << 6 << "99" << capErrato;
        QTest::newRow("date") << 20 << "31022021" << QString();
    }
    void sa1NavigatoreControlla()
    {
        QFETCH(int, campo);
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        ScriptedMessages sm;
        domandeComeVere();
        slxText *t = s->slt[size_t(campo)];
        tasti(t, testo);
        const int dopoDigitato = int(sm.boxes().size());
        for (int giro = 1; giro <= 2; ++giro) {
            if (!messaggio.isEmpty()) sm.answer(vbOK);
            clic(s->nav->tbn[1]);
            QCOMPARE(s->idMostrato(), secondo);
            QCOMPARE(int(sm.boxes().size()), dopoDigitato + (messaggio.isEmpty() ? 0 : giro));
            for (const auto &b : sm.boxes()) QVERIFY(b.text != domandaAnagrafica);
            QVERIFY(t->Testo()->hasFocus());
        }
        QCOMPARE(sa1(QStringLiteral("cap"), secondo).toString(), QStringLiteral("00118"));
    }

    // Cancel gives the focus back to the field that had it: a key typed lands in it with
    // the text typed before, and Esc asks again. SA-AUT's "Chiudi" and "Nuova" take the
    // focus when clicked.
    void annullaRestituisceIlFuoco_data()
    {
        QTest::addColumn<int>("pulsante");
        QTest::newRow("Nuova") << 1;
        QTest::newRow("Chiudi") << 3;
    }
    void annullaRestituisceIlFuoco()
    {
        QFETCH(int, pulsante);
        dir.reset(new QTemporaryDir);
        db_ = auttest::makeDb(dir->path());
        const int sa = auttest::addDeclaration(db_);
        const qint64 id = auttest::addAut(db_, sa, auttest::autCompleta(QStringLiteral("AUT 1")));
        auttest::writeIni(dir->path(), db_, sa);
        SA_AUT18::azzeraIdRicordato();
        QVERIFY(auttest::start(dir->path()));
        auttest::dichiarazioneCorrente(sa);
        SA_AUT18 *w = auttest::apriAut();
        QVERIFY(w);
        QVERIFY(auttest::attiva());
        settle();
        ScriptedMessages sm;
        domandeComeVere();
        // Where the focus went, step by step, told when it ends elsewhere.
        QStringList passi;
        const auto segui = connect(qApp, &QApplication::focusChanged, this,
                                   [&passi](QWidget *, QWidget *ora) { passi << nomi(ora); });
        tasti(w->slt[0], QStringLiteral("AUT 9"));
        sm.answer(vbCancel);
        clic(w->slb[size_t(pulsante)]);
        disconnect(segui);
        QCOMPARE(testi(sm), QStringList{domandaScheda});
        QVERIFY2(QApplication::focusWidget() == w->slt[0]->Testo(),
                 qPrintable(nomi(QApplication::focusWidget()) + QStringLiteral("; il fuoco: ") + passi.join(QStringLiteral(" | "))));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        settle();
        QCOMPARE(w->slt[0]->Text(), QStringLiteral("AUT 9X"));
        sm.answer(vbYes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        QCOMPARE(testi(sm), (QStringList{domandaScheda, domandaScheda}));
        QVERIFY(!auttest::aut());
        QCOMPARE(auttest::scalar(db_, QStringLiteral("SELECT suEstremi FROM SaAut WHERE suID = ?"), {Value(id)}).toString(),
                 QStringLiteral("AUT 9X"));
    }

    // SA1 and SA-AUT on a 1024 x 600 screen: the window's frame fits the work area, its
    // bands outside the body (SA1's toolbar, SA-AUT's header and buttons) are wholly in
    // sight, and Tab from the first field through the whole chain brings each control
    // wholly into sight, "Salva" of SA1 included; every field of the body is reached. A
    // date refused keeps the focus in sight; on SA-AUT, the body scrolled to its end,
    // "Nuova" and Annulla bring "Estremi" back into sight with the focus.
    void schedeInVista_data()
    {
        QTest::addColumn<bool>("sa1");
        QTest::newRow("SA1") << true;
        QTest::newRow("SA-AUT") << false;
    }
    void schedeInVista()
    {
        QFETCH(bool, sa1);
        using invista::descrivi;
        using invista::nascosto;
        dir.reset(new QTemporaryDir);
        QWidget *w = nullptr;
        std::vector<QWidget *> bande;
        slxText *primo = nullptr, *data = nullptr;
        auto piccolo = [] {
            // Maximised on a 1024 x 600 screen: less the desktop's task bar (40 pixels) and
            // its own title bar (30).
            mainForm *m = mainForm::instance();
            m->show();
            m->setGeometry(QRect(0, 0, 1024, 600 - 40 - 30));
            settle();
        };
        if (sa1) {
            db_ = sa1test::makeDb(dir->path());
            const int id = sa1test::addDeclaration(db_);
            sa1test::writeIni(dir->path(), db_, QString(), id);
            QVERIFY(sa1test::start(dir->path()));
            piccolo();
            SezAnag *s = sa1test::apriSA1();
            QVERIFY(s);
            w = s;
            bande = {s->tbb[5], s->nav->tbn[0], s->nav->tbn[3]};
            primo = s->slt[0];
            data = s->slt[20];
        } else {
            db_ = auttest::makeDb(dir->path());
            const int sa = auttest::addDeclaration(db_);
            auttest::addAut(db_, sa, auttest::autCompleta(QStringLiteral("AUT 1")));
            auttest::writeIni(dir->path(), db_, sa);
            SA_AUT18::azzeraIdRicordato();
            QVERIFY(auttest::start(dir->path()));
            auttest::dichiarazioneCorrente(sa);
            piccolo();
            SA_AUT18 *a = auttest::apriAut();
            QVERIFY(a);
            w = a;
            bande = {a->nav->tbn[0], a->nav->tbn[3], a->slb[0], a->slb[1], a->slb[2], a->slb[3]};
            primo = a->slt[0];
            data = a->slt[1];
        }
        QVERIFY(sa1 ? sa1test::attiva() : auttest::attiva());
        settle();
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(sub);
        QVERIFY2(sub->mdiArea()->viewport()->rect().contains(sub->geometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4").arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())));
        for (QWidget *b : bande) QVERIFY2(nascosto(b).isEmpty(), qPrintable(QStringLiteral("out of sight: ") + descrivi(b)));
        auto *corpo = w->findChild<QScrollArea *>(QStringLiteral("scorrimentoCorpo"));
        QVERIFY(corpo);
        // Lower than its fields: the body scrolls, up and down only (the window is wider
        // by its scroll bar).
        QVERIFY(corpo->verticalScrollBar()->maximum() > 0);
        QCOMPARE(corpo->horizontalScrollBar()->maximum(), 0);

        ScriptedMessages sm;
        domandeComeVere();
        QSet<QWidget *> campi;
        for (QWidget *c : corpo->widget()->findChildren<QWidget *>()) {
            if (!c->isVisibleTo(w) || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy()) continue;
            campi.insert(c);
        }
        QVERIFY(!campi.isEmpty());
        clic(primo->Testo());
        QWidget *f = QApplication::focusWidget();
        QCOMPARE(f, primo->Testo());
        QSet<QWidget *> raggiunti;
        for (int passo = 0; passo < 200; ++passo) {
            QVERIFY2(f && w->isAncestorOf(f), qPrintable(QStringLiteral("step %1: focus left the window").arg(passo)));
            QVERIFY2(nascosto(invista::controllo(f)).isEmpty(), qPrintable(QStringLiteral("out of sight: ") + descrivi(f)));
            raggiunti.insert(f);
            QTest::keyClick(f, Qt::Key_Tab);
            settle();
            QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
            f = QApplication::focusWidget();
            if (f == primo->Testo()) break;
        }
        QCOMPARE(f, primo->Testo());
        for (QWidget *c : std::as_const(campi))
            QVERIFY2(raggiunti.contains(c), qPrintable(QStringLiteral("never reached: ") + descrivi(c)));

        // A date that is none: refused, the focus stays on it, in sight.
        tasti(data, QStringLiteral("31022021"));
        if (data->Testo()->hasFocus()) QTest::keyClick(data->Testo(), Qt::Key_Tab);
        settle();
        QCOMPARE(QApplication::focusWidget(), data->Testo());
        QCOMPARE(data->Text(), QStringLiteral("31/02/2021"));
        QVERIFY2(nascosto(data).isEmpty(), qPrintable(QStringLiteral("out of sight: ") + descrivi(data)));
        // Its text selected, the next keys replace it.
        QTest::keyClicks(data->Testo(), QStringLiteral("16012026"));
        settle();
        if (sa1) {
            // Changed: Tab reaches "Salva", wholly in sight.
            auto *salva = static_cast<SezAnag *>(w)->Salva;
            QVERIFY(salva->isEnabled());
            for (int passo = 0; passo < 10 && QApplication::focusWidget() != salva; ++passo) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                settle();
            }
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(salva));
            QVERIFY2(nascosto(salva).isEmpty(), qPrintable(QStringLiteral("out of sight: ") + descrivi(salva)));
            return;
        }

        auto *a = static_cast<SA_AUT18 *>(w);
        tasti(a->slt[0], QStringLiteral("AUT 9"));
        corpo->verticalScrollBar()->setValue(corpo->verticalScrollBar()->maximum());
        settle();
        QVERIFY(!nascosto(a->slt[0]).isEmpty());
        sm.answer(vbCancel);
        clic(a->slb[1]);
        QCOMPARE(testi(sm), QStringList{domandaScheda});
        QCOMPARE(QApplication::focusWidget(), a->slt[0]->Testo());
        QVERIFY2(nascosto(a->slt[0]).isEmpty(), qPrintable(QStringLiteral("out of sight: ") + descrivi(a->slt[0])));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        settle();
        QCOMPARE(a->slt[0]->Text(), QStringLiteral("AUT 9X"));
    }

    // SA1's fiscal code with a wrong check character, Tab, and the name typed on at once
    // (the keys queued while the question opened; a real box, shown): no key typed before
    // it appeared answers it ("N" would say No, a blank the default "Sì") nor reaches a
    // field; the key pressed after a pause answers.
    void codiceErratoTastiPrimaDelBox_data()
    {
        QTest::addColumn<QString>("digitati");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<bool>("accolto");
        QTest::newRow("N typed on, No") << "\tNERI LUIGI" << "n" << false;
        QTest::newRow("blank typed on, No") << "\tVERDI LUIGI SNC" << "n" << false;
        QTest::newRow("blank typed on, Si") << "\tVERDI LUIGI SNC" << "s" << true;
    }
    void codiceErratoTastiPrimaDelBox()
    {
        QFETCH(QString, digitati);
        QFETCH(QString, risposta);
        QFETCH(bool, accolto);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        clic(s->slt[0]->Testo());
        QCOMPARE(QApplication::focusWidget(), s->slt[0]->Testo());
        const QString errato = QStringLiteral("RSSMRA80A01H501X");
        const battitura::Esito e = battitura::accodaConBox({{errato + digitati}, {risposta, 2000}});
        settle();
        QCOMPARE(e.boxRimasti, QStringList());
        QCOMPARE(s->slt[0]->Text(), errato);
        QVERIFY2(!s->slt[1]->Text().contains(QLatin1String("LUIGI")), qPrintable(s->slt[1]->Text()));
        if (accolto) {
            QCOMPARE(s->codFiscMostrato(), errato);
        } else {
            QCOMPARE(s->codFiscMostrato(), QString::fromLatin1(sa1test::cfRossi));
            QCOMPARE(s->slt[1]->Text(), QStringLiteral("ROSSI SPA"));
            QTRY_COMPARE(QApplication::focusWidget(), s->slt[0]->Testo());
        }
        QCOMPARE(sa1(QStringLiteral("codFisc"), secondo).toString(), QString::fromLatin1(sa1test::cfRossi));
    }

    // SA1, "Indirizzo" of the local unit typed, "DI" selected in it, the menu bar taken
    // with the keyboard (Alt+S), "SA-RIC" clicked, Annulla at the question: the field has
    // the focus with its text and selection, and "X" replaces "DI" (as when the menu is
    // opened with the mouse). Esc, Esc instead of the click: the same.
    void barraDeiMenuDaTastiera_data()
    {
        QTest::addColumn<bool>("strada");
        QTest::newRow("SA-RIC, Annulla") << true;
        QTest::newRow("Esc, Esc") << false;
    }
    void barraDeiMenuDaTastiera()
    {
        QFETCH(bool, strada);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        ScriptedMessages sm;
        slxText *via = s->slt[13];
        tasti(via, QStringLiteral("VIA VERDI 2"));
        QTest::keyClick(via->Testo(), Qt::Key_Home);
        for (int i = 0; i < 7; ++i) QTest::keyClick(via->Testo(), Qt::Key_Right);
        for (int i = 0; i < 2; ++i) QTest::keyClick(via->Testo(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(via->SelText(), QStringLiteral("DI"));
        QTest::keyClick(via->Testo(), Qt::Key_S, Qt::AltModifier);
        settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        if (strada) {
            QAction *ric = mainForm::instance()->voce(QStringLiteral("sms2"));
            QVERIFY(ric);
            sm.answer(vbCancel);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ric).center());
            settle();
            QCOMPARE(testi(sm), QStringList{domandaScheda});
            QCOMPARE(aperta<SezAnag>(), s);
        } else {
            QTest::keyClick(menu, Qt::Key_Escape);
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            settle();
            QVERIFY(sm.boxes().isEmpty());
        }
        QTRY_COMPARE(QApplication::focusWidget(), via->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ShiftModifier);
        settle();
        QCOMPARE(via->Text(), QStringLiteral("VIA VERX 2"));
    }

    // SA1's fiscal code typed to its last character stays in the field: only Enter
    // confirms it, and the question comes after it.
    void codiceFiscaleAttendeInvio()
    {
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        ScriptedMessages sm;
        domandeComeVere();
        tasti(s->slt[8], QStringLiteral("999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        QVERIFY(s->modificata());
        tasti(s->slt[0], QStringLiteral("BNCLRA85T50F205A"));
        QCOMPARE(testi(sm), QStringList());
        QVERIFY(s->slt[0]->Testo()->hasFocus());
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("BNCLRA85T50F205A"));
        sm.answer(vbNo);
        QTest::keyClick(s->slt[0]->Testo(), Qt::Key_Return);
        settle();
        QCOMPARE(testi(sm), QStringList{SezAnag::msgDatiCambiati});
        QCOMPARE(s->codFiscMostrato(), QStringLiteral("BNCLRA85T50F205A"));
        QCOMPARE(sa1(QStringLiteral("telefono"), secondo).toString(), QStringLiteral("1234567"));
    }

    // The list of declarations (the star) with a digit typed in "Telefono" without Tab:
    // the list takes the focus while it is up; a declaration picked asks the question
    // of the move; Yes saves what was typed, No drops it, Cancel keeps it, and gives the
    // focus back to "Telefono" as the user left it: one more key lands after the digit
    // (it replaced the fiscal code on screen), and Esc with No then writes nothing.
    void listaDichiarazioniChiede_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("telefono");   // stored afterwards
        QTest::addColumn<bool>("spostata");
        QTest::newRow("Si") << int(vbYes) << "12345679" << true;
        QTest::newRow("No") << int(vbNo) << "1234567" << true;
        QTest::newRow("Annulla") << int(vbCancel) << "1234567" << false;
    }
    void listaDichiarazioniChiede()
    {
        QFETCH(int, risposta);
        QFETCH(QString, telefono);
        QFETCH(bool, spostata);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        sa1test::rispondiDichiarazioni([primo](QVariant &key, QString &codice, bool &status) {
            finestraModale(false);
            key = primo;
            codice = QString::fromLatin1(sa1test::cfRossi);
            status = true;
        });
        ScriptedMessages sm;
        domandeComeVere();
        clic(s->slt[8]->Testo());
        QTest::keyClick(s->slt[8]->Testo(), Qt::Key_End);
        QTest::keyClick(s->slt[8]->Testo(), Qt::Key_9);
        settle();
        sm.answer(risposta);
        clic(s->tbb[6]);
        QCOMPARE(testi(sm), QStringList{domandaAnagrafica});
        QCOMPARE(s->idMostrato(), spostata ? primo : secondo);
        QCOMPARE(sa1(QStringLiteral("telefono"), secondo).toString(), telefono);
        if (spostata) return;
        QCOMPARE(s->slt[8]->Text(), QStringLiteral("12345679"));
        // The window active again (the list answered before it was): the focus is back.
        QVERIFY(sa1test::attiva());
        settle();
        QCOMPARE(QApplication::focusWidget(), s->slt[8]->Testo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6);
        settle();
        QCOMPARE(s->slt[8]->Text(), QStringLiteral("123456796"));
        QCOMPARE(s->slt[0]->Text(), QString::fromLatin1(sa1test::cfRossi));
        sm.answer(vbNo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        QCOMPARE(testi(sm), (QStringList{domandaAnagrafica, domandaScheda}));
        QVERIFY(!aperta<SezAnag>());
        QCOMPARE(sa1(QStringLiteral("telefono"), secondo).toString(), QStringLiteral("1234567"));
    }

    // "Nuova U.L." with the surname of the legal representative typed (with or without
    // Tab), answered No: the new unit shows the stored surname, and saving it writes that.
    void nuovaUnitaDopoNo_data()
    {
        QTest::addColumn<bool>("tab");
        QTest::newRow("typed") << false;
        QTest::newRow("typed and Tab") << true;
    }
    void nuovaUnitaDopoNo()
    {
        QFETCH(bool, tab);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        ScriptedMessages sm;
        domandeComeVere();
        tasti(s->slt[18], QStringLiteral("BIANCHI"));
        if (tab) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            settle();
        }
        sm.answer(vbNo);
        clic(s->tbb[1]);
        QCOMPARE(testi(sm), QStringList{domandaAnagrafica});
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova unità locale"));
        QCOMPARE(s->slt[18]->Text(), QStringLiteral("ROSSI"));
        QCOMPARE(s->slt[18]->value().toString(), QStringLiteral("ROSSI"));
        QVERIFY(!s->modificata());
        // The new unit saved: the surname stored is the old one.
        s->cmbCom[0]->letValue(58, 91);
        s->slt[4]->setValue(Value("VIA NUOVA"));
        s->slt[9]->setValue(Value("381100"));
        s->slt[10]->setValue(Value(3));
        s->form()->setModified(true);
        clic(s->Salva);
        const int nuovo = s->idMostrato();
        QVERIFY(nuovo != 0 && nuovo != primo && nuovo != secondo);
        QCOMPARE(sa1(QStringLiteral("saCognome"), nuovo).toString(), QStringLiteral("ROSSI"));
        QCOMPARE(sa1(QStringLiteral("saCognome"), secondo).toString(), QStringLiteral("ROSSI"));
    }

    // On a new local unit the navigator leads back to the stored units: ◀◀ the first,
    // ◀ the last; with a change typed the move asks first.
    void navigatoreLasciaLaNuovaUnita_data()
    {
        QTest::addColumn<int>("bottone");
        QTest::addColumn<bool>("digitato");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("etichetta");
        QTest::newRow("first, unchanged") << 0 << false << 0 << "Unità locale 1 di 2";
        QTest::newRow("previous, unchanged") << 1 << false << 0 << "Unità locale 2 di 2";
        QTest::newRow("first, typed, No") << 0 << true << int(vbNo) << "Unità locale 1 di 2";
        QTest::newRow("previous, typed, Annulla") << 1 << true << int(vbCancel) << "Nuova unità locale";
    }
    void navigatoreLasciaLaNuovaUnita()
    {
        QFETCH(int, bottone);
        QFETCH(bool, digitato);
        QFETCH(int, risposta);
        QFETCH(QString, etichetta);
        int primo = 0, secondo = 0;
        SezAnag *s = apriSA1(primo, secondo);
        QVERIFY(s);
        ScriptedMessages sm;
        domandeComeVere();
        clic(s->tbb[1]);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova unità locale"));
        QVERIFY(s->nav->tbn[size_t(bottone)]->isEnabled());
        QVERIFY(!s->nav->tbn[2]->isEnabled());
        QVERIFY(!s->nav->tbn[3]->isEnabled());
        if (digitato) {
            tasti(s->slt[4], QStringLiteral("VIA NUOVA"));
            sm.answer(risposta);
        }
        clic(s->nav->tbn[size_t(bottone)]);
        QCOMPARE(testi(sm), digitato ? QStringList{domandaAnagrafica} : QStringList());
        QCOMPARE(s->nav->labelText(), etichetta);
        if (etichetta == QStringLiteral("Nuova unità locale")) {
            QCOMPARE(s->idMostrato(), 0);
            QCOMPARE(s->slt[4]->Text(), QStringLiteral("VIA NUOVA"));
        } else {
            QCOMPARE(s->idMostrato(), etichetta.contains(QLatin1String("1 di")) ? primo : secondo);
        }
        QCOMPARE(sa1test::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezAnag")).toLong(), 2);
    }
};

QTEST_MAIN(TestStrade)
#include "tst_strade.moc"
