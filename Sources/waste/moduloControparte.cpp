#include "moduloControparte.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxButton.h"
#include "modFunz.h"
#include "tastiComandi.h"
#include <QApplication>

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 22;
constexpr int gapPannelli = 2;
} // namespace

void parteControparte::creaControparte(moduleFrame *finestra, QWidget *dove)
{
    finestra_ = finestra;
    cp = new counterpart(finestra, dove);
    if (finestra->btnLista) finestra->btnLista->setParent(cp->pannelloSoggetto);
    if (finestra->nav) finestra->nav->setParent(cp->pannelloSoggetto);
    // Leaving the foreign side clears its quantities, never the module's own.
    cp->azzeraEstero = [this] { qta.azzera(true); };
    cp->valoriDellaFamiglia = [this] { return !qta.azzerati(); };
    finestra->form()->validate = [this](QWidget *c, bool &cancel) {
        // An option of a side or a subject left (or the carriers' list, which Shift+Tab from the
        // code reaches as it reaches the options): what was typed before it took the focus is
        // checked now, by the side chosen.
        if (counterpart::eOpzione(c) || (finestra_->lv && c == finestra_->lv)) {
            cancel = !cp->lasciaOpzioni();
            return;
        }
        if (validaControparteEQuantita(*cp, qta, c, cancel)) finestra_->segnaModifica();
    };
}

void parteControparte::chiudiCodice()
{
    // Nothing takes the focus; but a code field closing with the focus in it would leave the
    // window with none: it goes on to the name, the carrier's first field still open.
    if (cp->sltCodFisc->isAncestorOf(QApplication::focusWidget()) && cp->sltNome->isEnabled())
        recordWindow::fuocoSenzaControllo(cp->sltNome);
    cp->abilitaCodice(false);
}

bool parteControparte::trasportatori() const
{
    return finestra_->descrittore().controparte.soloCodiceENome;
}

QWidget *parteControparte::campoIniziale() const
{
    if (cp->lato() == counterpart::Lato::Privati && !qta.campi.empty()) return qta.campi.front().slt;
    return cp->sltCodFisc;
}

void parteControparte::mostraControparte(bool conFocus)
{
    cp->mostra(finestra_->rs());
    qta.mostra(finestra_->rs());
    if (trasportatori()) {
        chiudiCodice();
        return;
    }
    if (!conFocus) return;
    QWidget *campo = campoIniziale();
    if (auto *t = qobject_cast<slxText *>(campo)) t->SelectAll();
    recordWindow::fuocoSenzaControllo(campo);
}

void parteControparte::nuovaControparte(bool conFocus)
{
    cp->nuovo();
    qta.azzera();
    if (trasportatori()) {
        // Every carrier counts as known to the register until a look-up fails.
        cp->dittaTrovata = true;
        cp->abilitaCodice(true);
    }
    if (conFocus) recordWindow::fuocoSenzaControllo(cp->sltCodFisc);
}

bool parteControparte::controllaControparte()
{
    if (!cp->controlla()) return false;
    if (!qta.campi.empty() && finestra_->descrittore().controllaQuantita && !qta.primaIndicata()) return false;
    return controllaEstero();
}

bool parteControparte::controllaEstero()
{
    const ModuleDescriptor &d = finestra_->descrittore();
    if (d.regolaEstero != RegolaEstero::CinquePerCento || cp->lato() != counterpart::Lato::Estero) return true;
    if (!controparte::esteroDiverso(qta.valore(QStringLiteral("qtaMod")), qta.estero())) return true;
    msgInfo(d.messaggioEstero);
    recordWindow::fuocoSenzaControllo(qta.campi[1].slt);
    return false;
}

bool parteControparte::scriviControparte(Recordset &r, bool nuovo)
{
    // The code of a saved carrier is never rewritten.
    const bool ok = nuovo || !trasportatori() ? cp->scrivi(r)
                                              : r.setField(QStringLiteral("ragSoc"), strToNull(cp->sltNome->value()));
    return ok && qta.scrivi(r);
}

void parteControparte::controparteSalvata(bool nuovo)
{
    cp->salvato(nuovo);
    if (!trasportatori()) {
        recordWindow::fuocoSenzaControllo(campoIniziale());
        return;
    }
    // A saved carrier's code is closed, as a carrier shown from the list has it: a correction
    // is "Elimina modulo" and a new carrier, never a second carrier with the first one's values.
    chiudiCodice();
    if (nuovo) cp->sltCodFisc->setValue(Value(cp->codFiscMostrato));
}

int parteControparte::disponiSoggetto(int y, int larghezza)
{
    cp->pannelloSoggetto->setGeometry(0, y, larghezza, cp->altezzaSoggetto());
    return y + cp->altezzaSoggetto() + gapPannelli;
}

int parteControparte::impilaSedi(int y, int larghezza, int altezzaItalia, int altezzaEstero)
{
    cp->pannelloItalia->setGeometry(0, y, larghezza, altezzaItalia);
    cp->pannelloItalia->show();
    y += altezzaItalia + gapPannelli;
    cp->pannelloEstero->setGeometry(0, y, larghezza, altezzaEstero);
    cp->pannelloEstero->show();
    return y + altezzaEstero + gapPannelli;
}

void parteControparte::disponiNavigatore(int larghezza)
{
    const int xl = cp->xDopoCodice() + 40;
    const int y = cp->yCodice();
    const int wl = tastiComandi::larghezzaImmagine;
    finestra_->btnLista->setGeometry(xl, y - 1, wl, altezzaCampo + 2);
    finestra_->nav->setGeometry(xl + wl + 4, y - 2, qMax(120, larghezza - xl - wl - 4 - margine), altezzaCampo + 4);
}
