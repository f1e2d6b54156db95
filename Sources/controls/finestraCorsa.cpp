#include "finestraCorsa.h"
#include "arresto.h"
#include "slxForm.h"

#include <QCloseEvent>

bool finestraCorsa::fermata() const { return stop_ || arresto::richiesta(); }

void finestraCorsa::secondoBottone()
{
    if (inCorso_) stop_ = true;
    else if (form_) form_->closeFromCode();
}

void finestraCorsa::reject()
{
    // Esc: the same as the second button.
    secondoBottone();
}

void finestraCorsa::closeEvent(QCloseEvent *e)
{
    // While the loop runs the window stays: a request to close stops the loop.
    if (inCorso_) {
        stop_ = true;
        e->ignore();
        return;
    }
    e->accept();
    if (isVisible()) QDialog::done(QDialog::Rejected);
}
