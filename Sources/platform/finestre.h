#pragma once
// The windowing half of what code that also runs without windows asks for: the message
// service's boxes, file dialogs and beep, with the keyboard given back after them; the
// hourglass pointer; a file opened with the program the system associates with it.
//
// It is one object of its own (finestre.cpp), which registers itself as the program
// loads. A program that shows no window (qubtool, qubmkdb) does not link it and so loads
// none of the windowing libraries: it starts in about a fifth of the time (loading
// them is most of a short run's start), which a run of many small exports or imports
// pays at each file. Every program with windows links it, by the link
// option `QUB_CON_FINESTRE` of the build (the program and every test program); without
// it, the functions that need a window do what they do in a program without windows: a
// box answers its default button, a dialog is cancelled, the pointer stays as it is.
#include <QString>
#include <functional>

class QWidget;

namespace finestre {

enum class Dialogo { Apri, Salva, Cartella };

struct Parte {
    // A real window may be shown: the application has windows and a screen; the
    // "offscreen" platform only when `ancheOffscreen` (the service's own tests).
    bool (*mostrabile)(bool ancheOffscreen);
    // The box shown, and the keyboard given back to where it was when it closes.
    int (*box)(const QString &text, int style, const QString &title);
    // Before a scripted answer: the window active and the control with the focus noted, as
    // a box notes them; the function returned gives them back after the answer.
    std::function<void()> (*trattieni)();
    // The file or folder dialog shown; a chosen name is judged by `accettato` (false: the
    // dialog is shown again). "" when cancelled.
    QString (*dialogo)(Dialogo tipo, QWidget *parent, const QString &title, const QString &dir,
                       const QString &filter, int filterIndex, const QString &suffix,
                       const std::function<bool(const QString &)> &accettato);
    void (*beep)();
    // The hourglass on, or the default pointer again; whether it was on.
    bool (*clessidra)(bool on);
    // `path` opened with the program the system associates with it.
    bool (*apri)(const QString &path);
};

// The windowing half of this program; null when it is not linked.
const Parte *parte();
// Called once, as the program loads, by the object that holds it.
void registra(const Parte *p);

} // namespace finestre
