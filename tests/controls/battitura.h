#pragma once
// Keys typed in three tempos, each reaching the control that has the focus when its turn
// comes, as a keyboard delivers them: one after another with nothing run between them,
// with the event loop running between two keys, or queued while the program is busy
// (the keys wait behind what the program has asked to run, and reach the focus only
// once their turn comes). Nothing here waits for a time.
#include "tastiera.h"

namespace battitura {

enum Modo {
    DiSeguito,   // one after another, nothing run between them
    ConCiclo,    // the event loop runs between two keys
    InCoda,      // queued behind what the program has asked to run
};

// Types `s` into whatever has the focus: '\t' is Tab, '\b' Backspace, '\r' Enter,
// '\x1' End, '\x2' Down, '\x3' Up; the other characters as the Italian keyboard types
// them. Returns once every key has been delivered (with DiSeguito nothing else has run).
inline void digita(const QString &s, Modo modo)
{
    int inAttesa = 0;
    for (const QChar c : s) {
        tastiera::Stroke k{0, {}};
        QString testo;
        switch (c.unicode()) {
        case '\t': k = {Qt::Key_Tab, {}}; break;
        case '\b': k = {Qt::Key_Backspace, {}}; break;
        case '\r': k = {Qt::Key_Return, {}}; testo = QStringLiteral("\r"); break;
        case 1: k = {Qt::Key_End, {}}; break;
        case 2: k = {Qt::Key_Down, {}}; break;
        case 3: k = {Qt::Key_Up, {}}; break;
        default:
            k = tastiera::italianKey(c.unicode(), tastiera::Keys);
            testo = c;
            break;
        }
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

} // namespace battitura
