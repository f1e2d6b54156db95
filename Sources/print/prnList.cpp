/*
 * Lets the user pick a province, or none, and starts the printout of the list of declarations. The
 * provinces are read at the end of the constructor, and letta_ keeps whether that worked. The text
 * of the combo is checked against the list in two places, when the focus leaves it and again when
 * printing starts. Only a text that passes goes on to cciaaDaStampare, whose answer decides what
 * stampaElenco prints.
 */
#include "prnList.h"
#include "stampaElenco.h"
#include "prnFinestra.h"

#include "modFunz.h"
#include "modMain.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "twips.h"

#include <QLabel>

namespace {
using twips::twipsToPixels;
using prnfinestra::sfondo, prnfinestra::tw, prnfinestra::verdana;
} // namespace

prnList::prnList(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    prnfinestra::prepara(this, QStringLiteral("Stampa elenco delle dichiarazioni"), QStringLiteral("prnList"), 108, 7650, 2010);
    form_ = new slxForm(this);

    auto *titolo = new QLabel(QStringLiteral("Provincia CCIAA di competenza"), this);
    titolo->setFont(verdana(9.75, true));
    titolo->adjustSize();
    titolo->move(twipsToPixels(240), twipsToPixels(240));
    Label1.push_back(titolo);

    slc = new slxCombo(this);
    slc->setObjectName(QStringLiteral("slc"));
    slc->setGeometry(tw(180, 600, 7335, 360));
    // The query has to be in place before Refresh() is called at the end of the constructor.
    slc->SqlString = QStringLiteral("SELECT prvIstat, prvDesc FROM Province ORDER BY prvDesc");
    slc->setMatchEntry(1);

    auto *nota = new QLabel(QStringLiteral("se vuota stampa tutte le dichiarazioni in archivio"), this);
    nota->adjustSize();
    nota->move(twipsToPixels(2700), twipsToPixels(1020));
    Label1.push_back(nota);

    sll = new slxLabel(this);
    sll->setGeometry(tw(0, 1500, 8475, 495));
    sll->setAppearance(3);
    sll->setBackColor(sfondo);
    slb = {new slxButton(QStringLiteral("Stampa"), sll), new slxButton(QStringLiteral("Chiudi"), sll)};
    slb[0]->setGeometry(tw(60, 60, 1815, 375));
    slb[1]->setGeometry(tw(5760, 60, 1815, 375));
    // Closing never waits for the combo's text to be right.
    slb[1]->setCausesValidation(false);
    for (int i = 0; i < 2; ++i) {
        slb[size_t(i)]->setObjectName(QStringLiteral("slb%1").arg(i));
        connect(slb[size_t(i)], &slxButton::Click, this, [this, i] { slbClick(i); });
    }

    // Leaving the combo commits its text: a text that matches no province keeps the
    // focus there. Nothing here is ever saved, so the window is never "modified".
    form_->validate = [this](QWidget *control, bool &cancel) {
        // The combo is the only control with a rule; the others can be left freely.
        if (control != slc) return;
        bool modificato = false;
        if (!slc->Match(modificato)) cancel = true;
    };

    letta_ = slc->Refresh();
}

// Undoes the form id 108 set by prepara().
prnList::~prnList() { formCorrente = 100; }

void prnList::slbClick(int index)
{
    if (index == 0) avviaStampa();
    else close();
}

void prnList::avviaStampa()
{
    // The combo's text is committed first: a text that matches no province stops here.
    bool modificato = false;
    // Checked here as well because avviaStampa can be called directly, without the focus ever
    // leaving the combo.
    if (!slc->Match(modificato)) {
        slc->setFocus();
        return;
    }
    const int v = int(slc->Value().toLong());
    const int cciaa = cciaaDaStampare(v, slc->Text());
    // A negative answer means there is nothing to print; returning here, before the hourglass is
    // set, leaves the pointer as it was.
    if (cciaa < 0) return;
    setClessidra(true);
    stampaElenco(cciaa);
    setClessidra(false);
}
