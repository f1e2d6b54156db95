#pragma once
class QWidget;
// Questions answered as the real message box answers them under a window system: the
// tests' scripted answers otherwise leave the focus and the activation where they were.
namespace domande {
// A window of its own takes the focus while a box is up, as the real message box does;
// then (`restituisci`) the window that was active is active again and the control that
// had the focus gets it back, as the message box does before it answers. A list window
// answers before the main window is active again.
void finestraModale(bool restituisci = true);
// From now on every box answers as the real one does: it asks the window system to make
// the window active again and gives the focus back to the control that had it, and the
// activation comes a moment later (as under X). The answer itself is the script's.
void comeVere();
// The end of a test: the program's main window closed as the test's answers close it; when
// that close does not happen (a save its check refused), closed again answering No to
// every question that has it (the default button to any other box), so that no window of
// one test stays up into the next: made active again a moment later, it took the focus in
// the next test. Fails the test when the window is still shown.
void chiudiProgramma(QWidget *finestraPrincipale);
} // namespace domande
