/*
 * Drives windows through their tables of rows and checks what pressing Enter on a button leaves
 * behind. A Prova makes its bench once, then for each row opens the window through its `usa`, runs
 * `prima`, finds the button, brings the focus to it, photographs the database, presses the key and
 * runs `dopo`. An Ambiente carries what one step learns to the next, while faults gather in a list
 * that is judged once the window's run is over. Modal windows pass through one runner, smista,
 * whose state is the single Regia shared by modale and inoltraA. The census compares the same
 * tables with the buttons found on the screen.
 */
#include "invio.h"
#include "appMain.h"
#include "inVista.h"
#include "mainForm.h"
#include "msgservice.h"
#include "shellOpen.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxText.h"
#include "tbButton.h"
#include "value.h"
#include "sheetTest.h"
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

namespace invio {

namespace {

using strade::clic;
using strade::diQuesta;

bool eUnPulsante(const QWidget *w)
{
    return qobject_cast<const slxButton *>(w) || qobject_cast<const tbButton *>(w) || qobject_cast<const QPushButton *>(w) ||
           qobject_cast<const QToolButton *>(w);
}

// Strips hidden at the moment of the call are left out. A click on a tab can hide a strip already
// in the list, so callers test isVisible again before clicking it.
QList<QTabBar *> striscie(QWidget *finestra)
{
    QList<QTabBar *> out;
    for (QTabBar *t : finestra->findChildren<QTabBar *>())
        if (diQuesta(finestra, t) && t->isVisible()) out << t;
    return out;
}

// A key as the keyboard sends it: the press to the widget that has the focus, the release
// to the one that has it then.
void tasto(int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString &testo = QString())
{
    QPointer<QWidget> w = QApplication::focusWidget();
    // With no focus nothing is sent; the walk in raggiungi then stops at its own test for a
    // missing focus widget.
    if (!w) return;
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key(key), testo, mod);
    if (QWidget *v = QApplication::focusWidget()) QTest::sendKeyEvent(QTest::Release, v, Qt::Key(key), testo, mod);
    // What the key has queued is handled here, because raggiungi reads the focus and the number of
    // boxes right after the call.
    QCoreApplication::processEvents();
}

// Who drives the modal windows of a case: the window of the row (by its class) inside
// its run, every other one through the row's handler.
struct Regia {
    QByteArray classe;                      // the row's modal window, not yet met
    std::function<void(QWidget *)> dentro;
    // True from the moment the row's window is met. It sends later windows, even of the same
    // class, to `inoltro`, and it is what modale returns as its success.
    bool guidata = false;
    std::function<int(QDialog *)> inoltro;
};
// One state for the whole process. It is handed out by reference, so modale can save it by copy
// and put it back by assignment.
Regia &regia()
{
    static Regia r;
    return r;
}

// After a modal window, the window that was active is active again, as the program's own
// run of a modal window leaves it (eseguiModale).
struct Riattiva {
    // Read when the object is built, so a Riattiva must exist before the new window is shown.
    QPointer<QWidget> prima = QApplication::activeWindow();
    ~Riattiva()
    {
        // Nothing is done when the earlier window is destroyed, hidden or already active: waiting
        // for a window that cannot become active would just run out the timeout.
        if (!prima || !prima->isVisible() || QApplication::activeWindow() == prima) return;
        prima->activateWindow();
        if (!QTest::qWaitForWindowActive(prima)) qWarning("the window is not active again");
    }
};

// Takes the place of a modal run. The first dialog that inherits `classe` is shown and handed to
// `dentro`; others go to `inoltro`, and without one the answer is Rejected. The return value is
// the dialog's result, as the code that opened it expects.
int smista(QDialog *d)
{
    // Declared first so that its destructor runs on each way out, after the dialog has been
    // hidden.
    Riattiva riattiva;
    Regia &r = regia();
    if (!r.guidata && !r.classe.isEmpty() && d->inherits(r.classe.constData())) {
        // Set before the event loop runs below, so that a dialog opened meanwhile is not taken for
        // the row's window.
        r.guidata = true;
        d->show();
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d)) qWarning("%s: not active", r.classe.constData());
        pompa();
        QPointer<QDialog> io(d);
        // A copy: a modal window opened from inside this one replaces the state meanwhile.
        const std::function<void(QWidget *)> dentro = r.dentro;
        if (dentro) dentro(d);
        pompa();
        // `dentro` or the event loop may have destroyed the dialog; its result can no longer be
        // read, so it counts as closed without a choice.
        if (!io) return int(QDialog::Rejected);
        const int esito = io->result();
        // Hidden, not deleted: the dialog still belongs to the code that opened it, which may read
        // its fields after the run.
        io->hide();
        return esito;
    }
    if (r.inoltro) return r.inoltro(d);
    return int(QDialog::Rejected);
}

} // namespace

void pompa() { strade::pompa(); }

// Buttons that are switched off are kept, so a row for one fails as "è spento" in invio instead of
// as a missing button.
QList<QWidget *> pulsanti(QWidget *finestra)
{
    QList<QWidget *> out;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!diQuesta(finestra, w) || !w->isVisible() || !eUnPulsante(w)) continue;
        // The arrows of a tab strip are the strip's.
        if (qobject_cast<QTabBar *>(w->parentWidget())) continue;
        // A button that refuses the focus cannot receive Enter, so it needs no row.
        if (w->focusPolicy() == Qt::NoFocus) continue;
        out << w;
    }
    return out;
}

// The first type that matches gives the caption. Each "&" goes, so "&Salva" becomes "Salva"; a
// tooltip used in its place is returned as it is.
QString nomeDi(QWidget *b)
{
    QString c;
    if (auto *s = qobject_cast<slxButton *>(b)) c = s->Caption();
    else if (auto *t = qobject_cast<tbButton *>(b)) c = t->Caption();
    else if (auto *a = qobject_cast<QAbstractButton *>(b)) c = a->text();
    c.remove(QLatin1Char('&'));
    return c.isEmpty() ? b->toolTip() : c;
}

// The name depends on what is shown now: a button alone in its name on one tab gets the brackets
// on another tab where a namesake is visible. Rows must use the name as it stands when the button
// is looked up.
QString nomeIn(QWidget *finestra, QWidget *b)
{
    const QString n = nomeDi(b);
    for (QWidget *altro : pulsanti(finestra))
        if (altro != b && nomeDi(altro) == n) return QStringLiteral("%1 [%2]").arg(n, b->objectName());
    return n;
}

// Looks at the state already shown first, so tabs are not changed without need. The tab where the
// button is found stays in front, since the focus must reach it there. The strips are listed once:
// one that appears after a click is not searched.
QWidget *pulsante(QWidget *finestra, const QString &nome)
{
    auto trova = [&]() -> QWidget * {
        for (QWidget *b : pulsanti(finestra))
            if (nomeIn(finestra, b) == nome) return b;
        return nullptr;
    };
    QWidget *b = trova();
    for (QTabBar *t : striscie(finestra))
        for (int i = 0; i < t->count() && !b; ++i)
            if (t->isVisible() && t->currentIndex() != i) {
                clic(t, t->tabRect(i).center());
                b = trova();
            }
    return b;
}

// Needs `perche` empty on entry, because a text in it after a failed walk means that a box came up
// and that no other way may be tried.
QString raggiungi(QWidget *finestra, QWidget *b, QString *perche)
{
    if (QApplication::focusWidget() == b) return QStringLiteral("già");
    // A field left on the way may open a box. Comparing with this count tells such a box from
    // those of earlier steps.
    const auto box = MsgService::boxes().size();
    auto cammina = [&](int key, Qt::KeyboardModifiers mod) {
        // The limit ends a walk that goes round the window without meeting the button, since Tab
        // returns to the first field after the last.
        for (int i = 0; i < 400; ++i) {
            tasto(key, mod);
            if (MsgService::boxes().size() != box) {
                *perche = QStringLiteral("un tasto verso il pulsante apre: %1").arg(MsgService::boxes().last().text);
                return false;
            }
            QWidget *f = QApplication::focusWidget();
            if (f == b) return true;
            // The walk also ends when the focus is lost or leaves the window. The Shift+Tab walk
            // then starts from wherever this one stopped.
            if (!f || (f != finestra && !finestra->isAncestorOf(f))) return false;
        }
        return false;
    };
    if (b->focusPolicy() & Qt::TabFocus) {
        if (cammina(Qt::Key_Tab, Qt::NoModifier)) return QStringLiteral("Tab");
        if (!perche->isEmpty()) return QString();
        if (cammina(Qt::Key_Backtab, Qt::ShiftModifier)) return QStringLiteral("Maiusc+Tab");
        if (!perche->isEmpty()) return QString();
        *perche = QStringLiteral("né il Tab né il Maiusc+Tab lo raggiungono (il fuoco è su %1)")
                      .arg(QApplication::focusWidget() ? invista::descrivi(QApplication::focusWidget()) : QStringLiteral("nessuno"));
        return QString();
    }
    // A button that takes the focus only from a click: the focus as the click gives it,
    // without pressing it.
    b->setFocus(Qt::MouseFocusReason);
    pompa();
    if (QApplication::focusWidget() != b) {
        *perche = QStringLiteral("non prende il fuoco");
        return QString();
    }
    return QStringLiteral("clic");
}

// The search runs when the window is needed, not when the row is built, and gives nullptr while no
// loaded form inherits `classe`. The pointer `classe` is kept, not its text, so it must outlive
// the returned function, as a string literal does.
strade::Uso dalMenu(const QString &voce, const char *classe)
{
    return strade::dalMenu(voce, [classe]() -> QWidget * {
        if (!mainForm::instance()) return nullptr;
        const QList<QWidget *> forms = mainForm::instance()->formCaricati();
        for (QWidget *w : forms)
            if (w->inherits(classe)) return w;
        return nullptr;
    });
}

// The returned function is true when a window of class `classe` was met. `dentro` runs inside
// `apri`, at the point where the program would wait for the dialog. `inoltro` is left as it was,
// so a handler already set still receives the other windows.
strade::Uso modale(const std::function<void()> &apri, const char *classe)
{
    return [apri, classe](const std::function<void(QWidget *)> &dentro) {
        // Opened from inside another modal window of the row: that one's state comes back.
        const Regia fuori = regia();
        Regia &r = regia();
        r.classe = classe;
        r.dentro = dentro;
        r.guidata = false;
        setModalRunner(smista);
        apri();
        // A window that `apri` opens through a queued event is still met here, before `guidata` is
        // read and the earlier state comes back.
        pompa();
        const bool fatto = r.guidata;
        regia() = fuori;
        return fatto;
    };
}

// Two runs are nested: `usa` opens the outer window, and the click made inside it is the `apri` of
// modale. The result stays false if the outer window does not open, the button is not found or the
// dialog is not met.
strade::Uso modaleDal(const strade::Uso &usa, const std::function<QWidget *(QWidget *)> &pulsante, const char *classe)
{
    return [usa, pulsante, classe](const std::function<void(QWidget *)> &dentro) {
        bool fatto = false;
        usa([&](QWidget *w) {
            if (QWidget *b = pulsante(w)) fatto = modale([b] { QTest::mouseClick(b, Qt::LeftButton); }, classe)(dentro);
        });
        return fatto;
    };
}

// The list of windows is left empty for the caller to fill.
Banco daFamiglia(const strade::Famiglia &f)
{
    Banco b;
    b.programma = f.programma;
    b.prepara = f.prepara;
    return b;
}

// Replaces just the handler, so it can be called inside the run of a row's modal window without
// losing that window's state. An empty function removes it, and smista then answers Rejected.
void inoltraA(const std::function<int(QDialog *)> &f)
{
    regia().inoltro = f;
    // The windows of the work area open their modal windows through the same runner.
    setModalRunner(smista);
}

// ---- checks -------------------------------------------------------------------------------

QString chiusa(Ambiente &a)
{
    // A destroyed window and a hidden one both count as closed, since the pointer becomes null
    // when the widget is deleted.
    return a.finestra && a.finestra->isVisible() ? QStringLiteral("la finestra resta aperta") : QString();
}

QString restaAperta(Ambiente &a)
{
    return a.finestra && a.finestra->isVisible() ? QString() : QStringLiteral("la finestra si è chiusa");
}

// Tries the fields in census order until one takes a change. It leaves the column in `nota`, where
// salvata looks for it, and the new text in `nome` for the fault message.
QString cambiaUnCampo(Ambiente &a, const strade::Finestra &f)
{
    QWidget *w = a.finestra;
    const QList<strade::Controllo> cs = strade::censisci(w, f.escludi, f.colonna);
    for (strade::Controllo c : cs) {
        // A field without a column name is passed over: salvata would have nothing to compare.
        if (c.genere != strade::Controllo::Campo || c.scrittura.nome.isEmpty() || !strade::ritrova(w, c)) continue;
        QString perche, prima, dopo;
        if (!strade::raggiungi(w, c, &perche)) continue;
        const QString testo = f.valore ? f.valore(c, strade::mostrato(c)) : QString();
        if (!strade::cambia(w, c, &prima, &dopo, &perche, testo)) continue;
        a.nota = c.scrittura.nome;
        a.nome = dopo;
        return QString();
    }
    return QStringLiteral("nessun campo cambiato");
}

// Expects cambiaUnCampo to have filled `nota` and invio to have taken `foto` before the press. A
// difference in the column of that name, whatever its case, is needed; if there is none, the fault
// lists what was written instead.
QString salvata(Ambiente &a)
{
    const QList<strade::Differenza> ds = strade::differenze(a.foto, strade::fotografa(a.db));
    QStringList viste;
    bool trovata = false;
    for (const strade::Differenza &d : ds) {
        viste << d.descrizione();
        if (d.colonna.compare(a.nota, Qt::CaseInsensitive) == 0) trovata = true;
    }
    if (!trovata)
        return QStringLiteral("\"%1\" (%2) non salvato; scritto: %3").arg(a.nome, a.nota, viste.isEmpty() ? QStringLiteral("nulla") : viste.join(QStringLiteral(", ")));
    if (slxForm *f = strade::formDi(a.finestra); f && f->modified()) return QStringLiteral("salvato, ma la finestra resta modificata");
    return QString();
}

// `nota` keeps the whole query and `numero` its result, so righeCambiate can ask the same question
// later. For "SezVfu" without a condition the query is "SELECT count(*) FROM SezVfu". Both
// arguments go into the SQL as they are and must be valid there.
std::function<QString(Ambiente &)> contaRighe(const QString &tavola, const QString &dove, bool almenoUna)
{
    return [tavola, dove, almenoUna](Ambiente &a) {
        a.nota = QStringLiteral("SELECT count(*) FROM %1%2").arg(tavola, dove.isEmpty() ? QString() : QStringLiteral(" WHERE ") + dove);
        a.numero = sheettest::scalar(a.db, a.nota).toLong();
        return a.numero > 0 || !almenoUna ? QString() : QStringLiteral("nessuna riga in %1").arg(tavola);
    };
}

// Needs contaRighe as the `prima` of the same row. With a difference of -1, a count of 5 noted
// before must be 4 now; both 5 and 3 are faults.
std::function<QString(Ambiente &)> righeCambiate(int differenza)
{
    return [differenza](Ambiente &a) {
        const qint64 ora = sheettest::scalar(a.db, a.nota).toLong();
        return ora == a.numero + differenza ? QString()
                                            : QStringLiteral("righe %1, poi %2 (attese %3)").arg(a.numero).arg(ora).arg(a.numero + differenza);
    };
}

// Compares exact class names, as invio records them. A derived class does not match here, although
// it does in smista, which uses inherits.
std::function<QString(Ambiente &)> apertoDialogo(const QString &classe)
{
    return [classe](Ambiente &a) {
        return a.dialoghi.contains(classe) ? QString()
                                           : QStringLiteral("nessuna finestra %1 (aperte: %2)").arg(classe, a.dialoghi.join(QStringLiteral(", ")));
    };
}

std::function<QString(Ambiente &)> dialogoFile(int tipo)
{
    return [tipo](Ambiente &) {
        for (const MsgRecord &r : MsgService::log())
            if (r.kind == tipo) return QString();
        return QStringLiteral("nessuna finestra di scelta del file");
    };
}

// The file must still exist when the check runs, so a path handed over without a file behind it is
// not enough. The case of the extension does not matter.
std::function<QString(Ambiente &)> fileAperto(const QString &estensione)
{
    return [estensione](Ambiente &a) {
        for (const QString &p : a.aperti)
            if (p.endsWith(estensione, Qt::CaseInsensitive) && QFileInfo::exists(p)) return QString();
        return QStringLiteral("nessun file %1 aperto (%2)").arg(estensione, a.aperti.join(QStringLiteral(", ")));
    };
}

QString nienteScritto(Ambiente &a)
{
    const QList<strade::Differenza> ds = strade::differenze(a.foto, strade::fotografa(a.db));
    QStringList viste;
    for (const strade::Differenza &d : ds) viste << d.descrizione();
    return viste.isEmpty() ? QString() : QStringLiteral("scritto: %1").arg(viste.join(QStringLiteral(", ")));
}

// ---- the test class -----------------------------------------------------------------------

Prova::Prova(Banco (*banco)(const QString &cartella)) : b_(banco(dir_.path())) {}

// The bench already holds paths inside `dir_`: the constructor could build it because `dir_` is
// declared, and so made, before `b_`. The "base" folder must exist before `prepara` writes the
// database there.
void Prova::initTestCase()
{
    QVERIFY(dir_.isValid());
    QDir().mkpath(b_.programma.cartella + QStringLiteral("/base"));
    QVERIFY2(b_.prepara && b_.prepara(b_.programma), "the base database was not made");
}

namespace {
// Points into the `b_` of the running Prova and is null until the first init, so programmaInCorso
// may be called only from then on.
const strade::Programma *inCorso = nullptr;
}

const strade::Programma &programmaInCorso() { return *inCorso; }

void Prova::init()
{
    inCorso = &b_.programma;
    QVERIFY(strade::nuovoCaso(b_.programma));
}

// Runs after a failed row too. The handlers set by invio refer to its local variables, so none may
// be left for the next row.
void Prova::cleanup()
{
    inoltraA({});
    setApriFileHook({});
    strade::fineCaso();
}

// A row carries just the index of its window, which avoids registering Finestra as a type for
// QFETCH.
void Prova::censimento_data()
{
    QTest::addColumn<int>("finestra");
    for (int i = 0; i < b_.finestre.size(); ++i) QTest::newRow(qPrintable(b_.finestre[i].nome)) << i;
}

// Compares two lists both ways: names found on the screen and names in the table. Several rows may
// share a button, so names are gathered once each. `altrove` excuses a button without a row, but
// not a row without its button.
void Prova::censimento()
{
    QFETCH(int, finestra);
    const Finestra &f = b_.finestre[finestra];
    ScriptedMessages sm;
    QStringList trovati;
    const bool aperta = f.usa([&](QWidget *w) {
        auto raccogli = [&] {
            for (QWidget *b : pulsanti(w))
                if (!trovati.contains(nomeIn(w, b))) trovati << nomeIn(w, b);
        };
        // The tab shown at the start is read first. If the loop comes back to it later, the names
        // are already there and nothing is added twice.
        raccogli();
        // Each tab of the window's strips shown in turn.
        for (QTabBar *t : striscie(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isVisible() && t->currentIndex() != i) {
                    clic(t, t->tabRect(i).center());
                    raccogli();
                }
    });
    // The checks stay outside the lambda because a failed QVERIFY2 returns from the function it
    // stands in: inside, it would leave the lambda alone and the test would go on.
    QVERIFY2(aperta, "la finestra non si apre");
    QStringList attesi;
    for (const Caso &c : f.casi)
        if (!attesi.contains(c.pulsante)) attesi << c.pulsante;
    QStringList senzaRiga, senzaPulsante;
    for (const QString &t : trovati)
        if (!attesi.contains(t) && !f.altrove.contains(t)) senzaRiga << t;
    for (const QString &t : attesi)
        if (!trovati.contains(t)) senzaPulsante << t;
    // Printed before the checks, so the list of buttons is in the log even when one of them fails.
    qInfo("%s: %s", qPrintable(f.nome), qPrintable(trovati.join(QStringLiteral(" | "))));
    QVERIFY2(senzaRiga.isEmpty(), qPrintable(QStringLiteral("pulsanti senza riga: ") + senzaRiga.join(QStringLiteral(", "))));
    QVERIFY2(senzaPulsante.isEmpty(), qPrintable(QStringLiteral("righe senza pulsante: ") + senzaPulsante.join(QStringLiteral(", "))));
}

// Two rows for each Caso, one per Enter key: a window with 4 cases gives 8. The effect is part of
// the name, which tells apart rows for the same button.
void Prova::invio_data()
{
    QTest::addColumn<int>("finestra");
    QTest::addColumn<int>("caso");
    QTest::addColumn<bool>("tastierino");
    for (int i = 0; i < b_.finestre.size(); ++i)
        for (int k = 0; k < b_.finestre[i].casi.size(); ++k)
            for (bool tastierino : {false, true}) {
                const Caso &c = b_.finestre[i].casi[k];
                QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\" %3: %4")
                                             .arg(b_.finestre[i].nome, c.pulsante,
                                                  tastierino ? QStringLiteral("Invio del tastierino") : QStringLiteral("Invio"),
                                                  c.effetto)))
                    << i << k << tastierino;
            }
}

void Prova::invio()
{
    QFETCH(int, finestra);
    QFETCH(int, caso);
    QFETCH(bool, tastierino);
    const Finestra &f = b_.finestre[finestra];
    const Caso &c = f.casi[caso];
    ScriptedMessages sm;
    Ambiente a;
    a.db = b_.programma.db;
    QStringList guasti;
    QString come;
    // Tells a window that was really driven from a `usa` that returns true without calling the
    // lambda; in that case `guasti` would be empty and the row would pass.
    bool dentro = false;
    const bool aperta = f.usa([&](QWidget *w) {
        dentro = true;
        a.finestra = w;
        if (c.prima) {
            const QString g = c.prima(a);
            if (!g.isEmpty()) {
                guasti << QStringLiteral("prima: ") + g;
                return;
            }
        }
        QWidget *b = pulsante(w, c.pulsante);
        if (!b) {
            guasti << QStringLiteral("nessun pulsante \"%1\"").arg(c.pulsante);
            return;
        }
        // A save button comes on when the field changed is left: on the way to it.
        const auto box = MsgService::boxes().size();
        QString perche;
        come = raggiungi(w, b, &perche);
        if (come.isEmpty()) {
            // Asked after the walk, since leaving a changed field may have switched the button on.
            // A button still off cannot take the focus, and this says so more plainly than the
            // walk's own fault.
            guasti << (b->isEnabled() ? perche : QStringLiteral("\"%1\" è spento").arg(c.pulsante));
            return;
        }
        // The walk with the keys stops at a box by itself; this also catches one that opens when
        // the focus is given with setFocus.
        if (MsgService::boxes().size() != box) {
            guasti << QStringLiteral("box prima dell'Invio: %1").arg(MsgService::boxes().last().text);
            return;
        }
        a.pulsante = b;
        // Taken after `prima` and the walk, so that the differences found later are those of the
        // press.
        a.foto = strade::fotografa(a.db);
        // A copy, because the hook below takes away each question as it is answered.
        QList<Domanda> attese = c.domande;
        QStringList inattese;
        // Questions must come in the row's order, since only the first one left is compared. With
        // "sei sicuro?" as the sole question, the first box gets vbYes; a second one finds the
        // list empty, is noted as unexpected and gets 0.
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            if (!attese.isEmpty() && r.text.contains(attese.first().testo)) return attese.takeFirst().risposta;
            inattese << r.text;
            return 0;
        });
        for (const QString &n : c.nomiFile) sm.fileName(n);
        // Records the path and reports success, so that no outside program is started during the
        // test.
        setApriFileHook([&a](const QString &p) {
            a.aperti << p;
            return true;
        });
        inoltraA([&](QDialog *d) {
            a.dialoghi << QString::fromLatin1(d->metaObject()->className());
            return c.dialogo ? c.dialogo(d, a) : int(QDialog::Rejected);
        });
        // Enter where the focus is, as the keyboard sends it.
        QPointer<QWidget> fuoco = QApplication::focusWidget();
        const Qt::Key k = tastierino ? Qt::Key_Enter : Qt::Key_Return;
        const Qt::KeyboardModifiers m = tastierino ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, fuoco, k, QStringLiteral("\r"), m);
        // The press may have closed the window or moved the focus, so the release goes to the
        // widget that has it now, or nowhere.
        if (QWidget *v = QApplication::focusWidget()) QTest::sendKeyEvent(QTest::Release, v, k, QStringLiteral("\r"), m);
        pompa();
        // The handlers are removed before `dopo`, so that what the check itself causes is not
        // counted as an effect of the press.
        inoltraA({});
        MsgService::setAnswerHook({});
        setApriFileHook({});
        // What is left here was not asked, or came out of order.
        for (const Domanda &d : attese) guasti << QStringLiteral("nessuna domanda \"%1\"").arg(d.testo);
        for (const QString &t : inattese) guasti << QStringLiteral("box inatteso: %1").arg(t);
        // Run while still inside `usa`, before it can close the window itself: chiusa and
        // restaAperta must see what the press did.
        if (c.dopo) {
            const QString g = c.dopo(a);
            if (!g.isEmpty()) guasti << g;
        }
    });
    QVERIFY2(aperta && dentro, "la finestra non si apre");
    QVERIFY2(guasti.isEmpty(), qPrintable(QStringLiteral("(fuoco dato con %1) ").arg(come) + guasti.join(QStringLiteral("; "))));
}

} // namespace invio

namespace invio {

// The two checks belong together: salvata reads the column that cambiaUnCampo noted.
Caso salva(const QString &pulsante, const strade::Finestra &f)
{
    return {pulsante, QStringLiteral("salva il campo cambiato"), [f](Ambiente &a) { return cambiaUnCampo(a, f); }, salvata};
}

Caso nuovoRecord(const QString &pulsante, const strade::Finestra &f)
{
    // A field with a value: blank on a new record (a number field shows 0 there); a text
    // or a date first.
    auto vuoto = [](const strade::Controllo &c) {
        // A control that is not a slxText counts as blank. Types 0 and 1 are blank when they show
        // no text, the others when their value is 0.
        auto *t = qobject_cast<slxText *>(c.w.data());
        return !t || (t->ControlType() <= 1 ? strade::mostrato(c).isEmpty() : t->value().toDouble() == 0);
    };
    auto prima = [f, vuoto](Ambiente &a) {
        const QList<strade::Controllo> cs = strade::censisci(a.finestra, f.escludi, f.colonna);
        // Two passes over the same list: first the fields of type 0 or 1, then the others, so a
        // number is chosen when no text or date has a value.
        for (bool testo : {true, false})
            for (strade::Controllo c : cs) {
                auto *t = qobject_cast<slxText *>(c.w.data());
                if (c.genere != strade::Controllo::Campo || !t || (t->ControlType() <= 1) != testo) continue;
                if (strade::ritrova(a.finestra, c) && !vuoto(c)) {
                    // The control is kept for `dopo`, which must look at this same field after the
                    // press, and its text is kept beside it.
                    a.campo = c;
                    a.nome = strade::mostrato(c);
                    return QString();
                }
            }
        return QStringLiteral("nessun campo con un valore");
    };
    auto dopo = [vuoto](Ambiente &a) {
        strade::Controllo c = a.campo;
        if (!a.finestra || !strade::ritrova(a.finestra, c)) return QStringLiteral("il campo %1 non c'è più").arg(c.chiave);
        if (!vuoto(c)) return QStringLiteral("%1 mostra ancora \"%2\"").arg(c.chiave, strade::mostrato(c));
        // A blank field is not enough: showing the new record must leave the database unchanged.
        return nienteScritto(a);
    };
    return {pulsante, QStringLiteral("mostra un record nuovo"), prima, dopo};
}

// contaRighe is used with its default, so an empty table fails before the press. With 3 rows
// noted, exactly 2 must remain after the question is answered with vbYes.
Caso elimina(const QString &pulsante, const QString &tavola, const QString &dove)
{
    return {pulsante, QStringLiteral("elimina dopo la conferma"), contaRighe(tavola, dove), righeCambiate(-1),
            {{QStringLiteral("sei sicuro?"), vbYes}}};
}

// No `prima` is needed, and no question is listed: a box asking whether to save would fail the
// row.
Caso chiudi(const QString &pulsante) { return {pulsante, QStringLiteral("chiude la finestra"), {}, chiusa}; }

} // namespace invio
