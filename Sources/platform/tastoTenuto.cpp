// A key held down acts once (tastoTenuto.h).
#include "tastoTenuto.h"

#include <QKeyEvent>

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

    bool stesso(const QKeyEvent *k) const
    {
        return valido && tasto == k->key() && scansione == k->nativeScanCode() && tempo == quint32(k->timestamp());
    }
};

struct Stato {
    Evento ultimo;                   // the last key event that came
    std::array<Evento, 8> premuti;   // the last presses judged, as they were judged
    size_t prossimo = 0;
};

Stato &stato()
{
    static Stato s;
    return s;
}

bool pressione(QEvent::Type t) { return t == QEvent::KeyPress || t == QEvent::ShortcutOverride; }

} // namespace

void segna(const QEvent *e)
{
    const QEvent::Type t = e->type();
    if (!pressione(t) && t != QEvent::KeyRelease) return;
    const auto *k = static_cast<const QKeyEvent *>(e);
    if (k->timestamp() == 0) return;
    Stato &s = stato();
    const bool premuto = pressione(t);
    // The same event again (handed on to a parent, or its press after its ShortcutOverride):
    // noted already, and judged.
    if (s.ultimo.stesso(k) && s.ultimo.pressione == premuto) return;
    if (premuto)
        for (const Evento &p : s.premuti)
            if (p.stesso(k)) return;
    // A press right after the release of the same key at the same time: the key was never
    // released, the window system repeats it.
    const bool ripete = premuto && (k->isAutoRepeat() || (s.ultimo.stesso(k) && !s.ultimo.pressione));
    s.ultimo = Evento{true, premuto, k->key(), k->nativeScanCode(), quint32(k->timestamp()), ripete};
    if (premuto) {
        s.premuti[s.prossimo] = s.ultimo;
        s.prossimo = (s.prossimo + 1) % s.premuti.size();
    }
}

bool ripetuto(const QKeyEvent *e)
{
    if (!pressione(e->type())) return false;
    if (e->timestamp() == 0) return e->isAutoRepeat();
    // Noted here too when it came by a road that skipped the application's filters (sent
    // straight to a control); noted once all the same.
    segna(e);
    // Judged as it came, also when it is asked about later, after other keys (a box its
    // press opened has run its own loop meanwhile).
    for (const Evento &p : stato().premuti)
        if (p.stesso(e)) return p.ripetuto;
    return e->isAutoRepeat();
}

} // namespace tastoTenuto
