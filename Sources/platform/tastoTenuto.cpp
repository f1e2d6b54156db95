// A key held down acts once (tastoTenuto.h).
#include "tastoTenuto.h"

#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <array>

namespace tastoTenuto {

namespace {

// A key event with its time (events without one are not noted).
struct Evento {
    bool valido = false;
    bool pressione = false;    // a press (or its ShortcutOverride), else a release
    int tasto = 0;
    quint32 scansione = 0;     // the key's own code on the keyboard (0 when not known)
    quint32 tempo = 0;
    bool ripetuto = false;     // for a press: whether it repeats the key held
    bool nessuno = false;      // for a press: whether it is nobody's key

    bool stesso(const QKeyEvent *k) const
    {
        return valido && tasto == k->key() && scansione == k->nativeScanCode() && tempo == quint32(k->timestamp());
    }
};

// A key held down: where its first press went, and whether the keyboard has gone elsewhere
// since.
struct Tenuta {
    bool valido = false;
    int tasto = 0;
    quint32 scansione = 0;
    QPointer<const QObject> dove;
    bool altrove = false;

    bool di(const QKeyEvent *k) const { return valido && tasto == k->key() && scansione == k->nativeScanCode(); }
};

struct Stato {
    Evento ultimo;                   // the last key event that came
    std::array<Evento, 8> premuti;   // the last presses judged, as they were judged
    size_t prossimo = 0;
    std::array<Tenuta, 8> tenute;    // the last keys pressed, each where its first press went
    size_t prossima = 0;
};

Stato &stato()
{
    static Stato s;
    return s;
}

bool pressione(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::ShortcutOverride; }

// The control a key event at `ricevente` is for: the receiver itself when it is a control; a
// window hands the key to its focus object. Unknown (null) when noted outside the filter.
const QObject *destinatario(const QObject *ricevente)
{
    if (!ricevente) return nullptr;
    if (ricevente->isWindowType()) {
        const auto *w = static_cast<const QWindow *>(ricevente);
        if (QObject *f = w->focusObject()) return f;
    }
    return ricevente;
}

// Keys that do again, in the control that took the first press, what that press did: type a
// character, erase, move the caret, the selection or a list's mark.
bool ripeteSulPosto(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    switch (k->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return !(m & (Qt::AltModifier | Qt::MetaModifier));
    default:
        break;
    }
    if (m & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString testo = k->text();
    if (testo.isEmpty()) return false;
    for (const QChar c : testo)
        if (!c.isPrint()) return false;
    return true;
}

Tenuta *tenutaDi(const QKeyEvent *k)
{
    for (Tenuta &t : stato().tenute)
        if (t.di(k)) return &t;
    return nullptr;
}

// A first press: the key is held from now on where it went.
void premuto(const QKeyEvent *k, const QObject *dove)
{
    Stato &s = stato();
    Tenuta *t = tenutaDi(k);
    if (!t) {
        t = &s.tenute[s.prossima];
        s.prossima = (s.prossima + 1) % s.tenute.size();
    }
    *t = Tenuta{true, k->key(), k->nativeScanCode(), dove, false};
}

// Whether the repeat `k`, come to `dove`, is nobody's. Once nobody's, every repeat after it
// is too, until a new first press.
bool ripetizioneDiNessuno(const QKeyEvent *k, const QObject *dove)
{
    Tenuta *t = tenutaDi(k);
    if (!t) return true;   // its first press was never seen here
    if (!ripeteSulPosto(k) || t->altrove || !dove || t->dove != dove) {
        t->altrove = true;
        return true;
    }
    return false;
}

} // namespace

void segna(const QObject *ricevente, const QEvent *e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::FocusIn) {
        // The focus moved to another control (a window's own activation tells nothing: its
        // control with the focus is told next): every key held stops repeating.
        if (ricevente && ricevente->isWidgetType())
            for (Tenuta &h : stato().tenute)
                if (h.valido && h.dove != ricevente) h.altrove = true;
        return;
    }
    if (!pressione(t) && t != QEvent::KeyRelease) return;
    const auto *k = static_cast<const QKeyEvent *>(e);
    if (k->timestamp() == 0) return;
    Stato &s = stato();
    const bool premuto_ = pressione(t);
    // The same event again (handed on to a parent, or its press after its ShortcutOverride):
    // noted already, and judged.
    if (s.ultimo.stesso(k) && s.ultimo.pressione == premuto_) return;
    if (premuto_)
        for (const Evento &p : s.premuti)
            if (p.stesso(k)) return;
    // A press right after the release of the same key at the same time: the key was never
    // released, the window system repeats it.
    const bool ripete = premuto_ && (k->isAutoRepeat() || (s.ultimo.stesso(k) && !s.ultimo.pressione));
    s.ultimo = Evento{true, premuto_, k->key(), k->nativeScanCode(), quint32(k->timestamp()), ripete, false};
    if (!premuto_) return;
    const QObject *dove = destinatario(ricevente);
    if (ripete) s.ultimo.nessuno = ripetizioneDiNessuno(k, dove);
    else premuto(k, dove);
    s.premuti[s.prossimo] = s.ultimo;
    s.prossimo = (s.prossimo + 1) % s.premuti.size();
}

void prosegueIn(const QKeyEvent *e, const QObject *controllo)
{
    if (!e || !controllo || !pressione(e->type()) || e->timestamp() == 0) return;
    const Stato &s = stato();
    // The key being handled: the last key event that came, a press.
    if (!s.ultimo.stesso(e) || !s.ultimo.pressione || s.ultimo.nessuno) return;
    Tenuta *t = tenutaDi(e);
    if (!t || t->altrove || !ripeteSulPosto(e)) return;
    t->dove = controllo;
}

namespace {

// The press as it was judged when it came; null when it was not noted (no time).
const Evento *giudicato(const QKeyEvent *e)
{
    // Noted here too when it came by a road that skipped the application's filters (sent
    // straight to a control); noted once all the same.
    segna(nullptr, e);
    for (const Evento &p : stato().premuti)
        if (p.stesso(e)) return &p;
    return nullptr;
}

} // namespace

bool ripetuto(const QKeyEvent *e)
{
    if (!pressione(e->type())) return false;
    if (e->timestamp() == 0) return e->isAutoRepeat();
    // Judged as it came, also when it is asked about later, after other keys (a box its
    // press opened has run its own loop meanwhile).
    const Evento *p = giudicato(e);
    return p ? p->ripetuto : e->isAutoRepeat();
}

bool diNessuno(const QKeyEvent *e)
{
    if (!pressione(e->type())) return false;
    if (e->timestamp() == 0) return e->isAutoRepeat() && !ripeteSulPosto(e);
    const Evento *p = giudicato(e);
    return p ? p->nessuno : e->isAutoRepeat() && !ripeteSulPosto(e);
}

} // namespace tastoTenuto
