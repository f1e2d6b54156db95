#pragma once
// Keys typed in three tempos, each reaching the control that has the focus when its turn
// comes, as a keyboard delivers them: one after another with nothing run between them,
// with the event loop running between two keys, or queued while the program is busy
// (the keys wait behind what the program has asked to run, and reach the focus only
// once their turn comes). Nothing here waits for a time.
//
// The keys carry the times they were pressed, in the window system's clock, which the
// tests keep (orologio). A user who stops after a key reads what that key made appear (a
// box, a list) once it is there: a pause is counted from the later of the key before it
// and the last window shown since, as the program measures it (the key's time plus the
// real time that passed until the window appeared), so that a busy machine, slow to show
// the box, never turns the user's answer into a key typed before the box.
#include "tastiera.h"
#include "msgservice.h"
#include "filtriProgramma.h"
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <memory>

namespace battitura {

// Alt and the key of `c` held with it (an access key: alt('n') is Alt+N), as one character of
// what digita and accoda type.
constexpr char16_t altBase = 0xE000;
inline QString alt(char c) { return QString(QChar(char16_t(altBase + c))); }

// The key and the text a character of `digita` stands for.
inline void tastoDi(QChar c, tastiera::Stroke &k, QString &testo)
{
    testo.clear();
    switch (c.unicode()) {
    case '\t': k = {Qt::Key_Tab, {}}; break;
    case '\b': k = {Qt::Key_Backspace, {}}; break;
    case '\r': k = {Qt::Key_Return, {}}; testo = QStringLiteral("\r"); break;
    case 27: k = {Qt::Key_Escape, {}}; testo = QString(QChar(27)); break;
    case 1: k = {Qt::Key_End, {}}; break;
    case 2: k = {Qt::Key_Down, {}}; break;
    case 3: k = {Qt::Key_Up, {}}; break;
    case 4: k = {Qt::Key_Backtab, Qt::ShiftModifier}; break;
    default:
        if (c.unicode() >= altBase && c.unicode() < altBase + 128) {
            // Alt and a key: an access key (alt()).
            const QChar tasto(char16_t(c.unicode() - altBase));
            k = tastiera::italianKey(tasto.unicode(), tastiera::Keys);
            k.mods |= Qt::AltModifier;
            testo = tasto;
            break;
        }
        k = tastiera::italianKey(c.unicode(), tastiera::Keys);
        testo = c;
        break;
    }
}

enum Modo {
    DiSeguito,   // one after another, nothing run between them
    ConCiclo,    // the event loop runs between two keys
    InCoda,      // queued behind what the program has asked to run
};

// Types `s` into whatever has the focus: '\t' is Tab, '\b' Backspace, '\r' Enter,
// '\x1' End, '\x2' Down, '\x3' Up, '\x4' Shift+Tab, alt(c) Alt and c; the other characters
// as the Italian keyboard types them; '\x1b' is Esc. Returns once every key has been delivered (with DiSeguito nothing else has run).
inline void digita(const QString &s, Modo modo)
{
    int inAttesa = 0;
    for (const QChar c : s) {
        tastiera::Stroke k{0, {}};
        QString testo;
        tastoDi(c, k, testo);
        if (modo == InCoda) {
            ++inAttesa;
            QMetaObject::invokeMethod(qApp, [k, testo, &inAttesa] {
                tastiera::press(k, testo);
                --inAttesa;
            }, Qt::QueuedConnection);
            continue;
        }
        tastiera::press(k, testo);
        if (modo == ConCiclo) QCoreApplication::processEvents();
    }
    while (inAttesa > 0) QCoreApplication::processEvents();
}

// ---- Keys with the time they were pressed, as the window system queues them

// One stretch of typing: its keys one `passo` ms after the other, the first `pausa` ms after
// the key before it (a user who stops, reads, and goes on).
struct Tratto {
    QString testo;
    int pausa = 0;
    int passo = 30;
};

// What the keys found when they were over.
struct Esito {
    QStringList boxRimasti;   // the texts of the boxes still up after the last key (closed then)
};

// When the last key was given and the last window appeared since, in real time.
struct Tempi {
    QElapsedTimer reale;
    qint64 tasto = -1;       // the last key given (consegna), real time
    quint32 tempoTasto = 0;  // its time in the window system's clock
    qint64 comparsa = -1;    // the last window shown, real time
    QPointer<QWidget> comparsaFinestra;   // and that window
};

// Notes the real time each window of the program is shown (a box, a list, a dialog).
class Comparse : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override;
};

inline Tempi &tempi()
{
    static Tempi t;
    if (!t.reale.isValid()) {
        t.reale.start();
        // Among the program's filters: it only looks (never keeps an event), and sees the
        // events after the one under way.
        static Comparse comparse;
        filtriProgramma::aggiungi(&comparse);
    }
    return t;
}

inline bool Comparse::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Show && o->isWidgetType()) {
        auto *w = static_cast<QWidget *>(o);
        if (w->isWindow() && w->windowType() != Qt::ToolTip) {
            tempi().comparsa = tempi().reale.elapsed();
            tempi().comparsaFinestra = w;
        }
    }
    return false;
}

// The time, in the window system's clock, at which a window shown after the last key
// given appeared (that key's time and the real time since it); 0 when none appeared.
inline quint32 comparsaDopoLUltimoTasto()
{
    const Tempi &x = tempi();
    if (x.tasto < 0 || x.comparsa <= x.tasto) return 0;
    return x.tempoTasto + quint32(x.comparsa - x.tasto);
}

// Whether a window shown after the last key given is still up without the keyboard: the
// window system makes a window it shows active a moment later (on a busy machine, a while
// later), and a key pressed before that goes to the window that had the keyboard.
inline bool comparsaSenzaTastiera()
{
    const Tempi &x = tempi();
    QWidget *w = x.comparsaFinestra;
    if (x.tasto < 0 || x.comparsa <= x.tasto || !w || !w->isVisible()) return false;
    return QGuiApplication::focusWindow() != w->windowHandle();
}

// The tests' clock: the keys' times follow QTest's clicks, so that a click and a key keep
// the order they were made in; and the window shown after the last key, so that a key
// given after a pause comes after what appeared.
inline quint32 &orologio()
{
    static quint32 t = 0;
    t = std::max(t, comparsaDopoLUltimoTasto());
    return t;
}

// One key pressed and released at `tempo`, handed to the window that has the keyboard now,
// as the window system does: the focus window (which gives it to an open list, or to its
// focus widget; a window under a modal box drops it), its shortcuts first.
inline void consegna(const tastiera::Stroke &k, const QString &testo, quint32 tempo)
{
    Tempi &tt = tempi();
    tt.tasto = tt.reale.elapsed();
    tt.tempoTasto = tempo;
    QWindow *w = QGuiApplication::focusWindow();
    if (!w) {
        if (QWidget *p = QApplication::activePopupWidget()) w = p->windowHandle();
    }
    if (!w) return;   // no window of the program has the keyboard: the key goes elsewhere
    QPointer<QWindow> guardia(w);
    auto manda = [&](QEvent::Type tipo, int tasto, Qt::KeyboardModifiers m, const QString &t, quint32 quando) {
        if (!guardia) return;
        if (tipo == QEvent::KeyPress && qt_sendShortcutOverrideEvent(guardia, quando, tasto, m, t)) return;
        QKeyEvent e(tipo, tasto, m, t);
        e.setTimestamp(quando);
        QApplication::sendEvent(guardia, &e);
    };
    if (k.mods & Qt::ShiftModifier) manda(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, {}, tempo);
    manda(QEvent::KeyPress, k.key, k.mods, testo, tempo);
    manda(QEvent::KeyRelease, k.key, k.mods, testo, tempo + 10);
    if (k.mods & Qt::ShiftModifier) manda(QEvent::KeyRelease, Qt::Key_Shift, {}, {}, tempo + 12);
}

// One key pressed and released now, a second after the key before, handed as consegna does
// (the user who answers what he sees: a key typed ahead goes with accoda).
inline void tasto(const tastiera::Stroke &k, const QString &testo)
{
    orologio() += 1000;
    consegna(k, testo, orologio());
}

// ---- A key held down, as an X server repeats it: from 0.66 s after its press, every 40 ms,
// a release and a press at one same time, which Qt seldom marks as a repeat (only when it
// has read both at once); then its own release.
namespace tenuto {
constexpr quint32 ritardo = 660;
constexpr quint32 intervallo = 40;
}

// One event of a key at `quando`, handed to the window that has the keyboard as it comes (a
// box the press opened takes the repeats), its shortcuts first for a press; or, given a
// `controllo`, to that control (a list of a window the test keeps inactive).
inline void evento(QEvent::Type tipo, const tastiera::Stroke &k, const QString &testo, quint32 quando,
                   QWidget *controllo = nullptr)
{
    QObject *a = controllo;
    if (!a) {
        QWindow *w = QGuiApplication::focusWindow();
        if (!w)
            if (QWidget *p = QApplication::activePopupWidget()) w = p->windowHandle();
        a = w;
    }
    if (!a) return;
    if (tipo == QEvent::KeyPress && qt_sendShortcutOverrideEvent(a, quando, k.key, k.mods, testo)) return;
    QKeyEvent e(tipo, k.key, k.mods, testo);
    e.setTimestamp(quando);
    QApplication::sendEvent(a, &e);
}

// The repeats of the key pressed at `premuto`, `volte` pairs, nothing run between them;
// the time of the last (of the press when there is none).
inline quint32 ripeti(const tastiera::Stroke &k, const QString &testo, quint32 premuto, int volte, QWidget *controllo = nullptr)
{
    quint32 t = premuto;
    for (int i = 0; i < volte; ++i) {
        t = premuto + tenuto::ritardo + tenuto::intervallo * quint32(i);
        evento(QEvent::KeyRelease, k, testo, t, controllo);
        evento(QEvent::KeyPress, k, testo, t, controllo);
    }
    return t;
}

// The key pressed at `premuto`, held for `volte` repeats and released.
inline void tieni(const tastiera::Stroke &k, const QString &testo, quint32 premuto, int volte, QWidget *controllo = nullptr)
{
    evento(QEvent::KeyPress, k, testo, premuto, controllo);
    evento(QEvent::KeyRelease, k, testo, ripeti(k, testo, premuto, volte, controllo) + 15, controllo);
}

// The repeats of a key held from before (its press went elsewhere: it opened what now has the
// keyboard), then its release.
inline void tenutoDaPrima(const tastiera::Stroke &k, const QString &testo, quint32 premuto, int volte, QWidget *controllo = nullptr)
{
    evento(QEvent::KeyRelease, k, testo, ripeti(k, testo, premuto, volte, controllo) + 15, controllo);
}

// Types the stretches as a keyboard queues them while the program is busy: every key is
// waiting when the first is read, and each reaches, when its turn comes, whatever has the
// keyboard then (one key per turn of the event loop, so that a box one key opens is up for
// the next ones). The keys carry the times they were pressed (the first a second after the
// last click or key); the pause before a stretch is counted from the window the key before
// it made appear, when one did (the keys after it follow at their pace). A box still up
// after the last key is closed, its text in the result: the keys had nothing to answer it
// with.
inline Esito accoda(const QList<Tratto> &tratti)
{
    struct Voce {
        tastiera::Stroke k;
        QString testo;
        quint32 tempo;
        int pausa;      // > 0: the first key of a stretch after a pause
    };
    QList<Voce> voci;
    quint32 t = std::max<quint32>(orologio(), quint32(QTest::lastMouseTimestamp)) + 1000;
    bool primo = true;
    for (const Tratto &tr : tratti) {
        bool inizio = true;
        for (const QChar c : tr.testo) {
            Voce v{{0, {}}, {}, 0, inizio && tr.pausa > 0 ? tr.pausa : 0};
            tastoDi(c, v.k, v.testo);
            if (!primo) t += inizio && tr.pausa > 0 ? quint32(tr.pausa) : quint32(tr.passo);
            primo = inizio = false;
            v.tempo = t;
            voci << v;
        }
    }
    orologio() = t + 100;
    QTest::lastMouseTimestamp = int(t + 100);
    auto esito = std::make_shared<Esito>();
    auto fatto = std::make_shared<bool>(false);
    auto passo = std::make_shared<std::function<void(int)>>();
    auto attese = std::make_shared<int>(0);
    // How long a pause has waited, in real time, for the window that appeared to take the
    // keyboard (bounded: a window that never takes it does not hold the keys for ever).
    auto attesaTastiera = std::make_shared<QElapsedTimer>();
    // How much later than planned the keys go: the pauses counted from what appeared.
    auto ritardo = std::make_shared<quint32>(0);
    *passo = [voci, esito, fatto, passo, attese, attesaTastiera, ritardo](int i) {
        if (i < voci.size()) {
            QMetaObject::invokeMethod(qApp, [voci, i, passo, attese, attesaTastiera, ritardo] {
                // During a pause the program catches up with what it had to do: a few turns of
                // the loop, and as many more as the window the keys before made appear needs
                // to take the keyboard (the user answers a box he sees; the window system
                // gives it the keys), within a bound.
                if (voci[i].pausa > 0) {
                    if (*attese == 0) attesaTastiera->start();
                    if (++*attese < 8 || (comparsaSenzaTastiera() && !attesaTastiera->hasExpired(30000))) {
                        (*passo)(i);
                        return;
                    }
                }
                *attese = 0;
                if (voci[i].pausa > 0)
                    if (const quint32 comparsa = comparsaDopoLUltimoTasto(); comparsa != 0) {
                        // The pause starts when the window the key before made appear is
                        // there.
                        const quint32 dopo = comparsa + quint32(voci[i].pausa);
                        if (qint32(dopo - (voci[i].tempo + *ritardo)) > 0) *ritardo = dopo - voci[i].tempo;
                    }
                // The next key waits already, also while this one is being handled (a box
                // it opens runs the loop that reads it).
                (*passo)(i + 1);
                consegna(voci[i].k, voci[i].testo, voci[i].tempo + *ritardo);
            }, Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(qApp, [esito, fatto, passo, i, ritardo, voci] {
            if (!voci.isEmpty() && *ritardo > 0) {
                // The clock past the last key, as it was given.
                const quint32 fine = voci.last().tempo + *ritardo + 100;
                orologio() = std::max(orologio(), fine);
                QTest::lastMouseTimestamp = std::max(QTest::lastMouseTimestamp, int(fine));
            }
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // A button pressed by the last key is still going down: its click ends the box.
                for (QAbstractButton *b : box->buttons())
                    if (b->isDown()) {
                        (*passo)(i);
                        return;
                    }
                esito->boxRimasti << box->text();
                box->reject();
            }
            *fatto = true;
            *passo = nullptr;   // the chain lets go of itself
        }, Qt::QueuedConnection);
    };
    (*passo)(0);
    while (!*fatto) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return *esito;
}

// The same, the message service's boxes shown as real boxes also on the offscreen
// platform, as the user sees them: the keys answer them.
inline Esito accodaConBox(const QList<Tratto> &tratti)
{
    MsgService::setShowOffscreen(true);
    const Esito e = accoda(tratti);
    MsgService::setShowOffscreen(false);
    return e;
}

} // namespace battitura
