#pragma once
// A dialog that runs a long loop (a verification, the import of the firms register):
// while the loop runs, its second button, Esc and a request to close ask the loop to
// stop and the window stays; otherwise they close the window through its form, with the
// form's questions. A request to end the program (arresto.h) stops the loop too: the
// loop's stop check asks `fermata()`.
#include <QDialog>

class slxForm;

class finestraCorsa : public QDialog {
    Q_OBJECT
public:
    slxForm *form() const { return form_; }
    bool inCorso() const { return inCorso_; }
    // The stop request (what the second button and Esc set during a run).
    void richiediStop() { stop_ = true; }
    // Is the loop to stop: asked by the window, or the program is asked to end.
    bool fermata() const;

protected:
    using QDialog::QDialog;
    // The second button: stops the loop, or closes the window.
    void secondoBottone();
    void reject() override;
    void closeEvent(QCloseEvent *e) override;

    slxForm *form_ = nullptr;
    bool inCorso_ = false;   // the loop runs
    bool stop_ = false;      // the loop is asked to stop
};
