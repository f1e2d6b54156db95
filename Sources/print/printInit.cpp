#include "printInit.h"
#include "prnDich.h"
#include "prnList.h"
#include "stampaRiepilogo.h"

#include "appMain.h"
#include "mainForm.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include "riepilogo.h"

namespace {

// The summary window's rows and the SA1 fields it carries, as the printout takes them.
RiepilogoStampa daFinestra(const datiStampaRiepilogo &d)
{
    RiepilogoStampa r;
    r.saID = qub ? qub->Sa1ID : 0;
    r.codiceFiscale = qub ? qub->CodiceFiscale : QString();
    r.ragioneSociale = d.ragioneSociale;
    r.comune = d.comune;
    r.sigla = d.sigla;
    r.via = d.via;
    r.civico = d.civico;
    r.cap = d.cap;
    for (const rigaRiepilogo &riga : d.righe) r.righe.push_back({testoRiga(riga), testoConteggio(riga)});
    return r;
}

} // namespace

void registraFinestreStampa()
{
    mainForm::registraForm(107, [] {
        // A window whose reading failed (told) is not shown.
        prnDich f(mainForm::instance());
        if (f.letta()) eseguiModale(&f);
    });
    mainForm::registraForm(108, [] {
        prnList f(mainForm::instance());
        if (f.letta()) eseguiModale(&f);
    });
    setStampaRiepilogo([](const datiStampaRiepilogo &d) {
        setClessidra(true);
        stampaRiepilogo(daFinestra(d));
        setClessidra(false);
    });
}
