/*
 * Sets up the four module windows of a RAEE sheet by configuration alone: a shared record of
 * tables, keys, rules and colours, and for each window a descriptor that starts from the generic
 * waste-code one and overrides a few fields. The record is passed to each generic builder, so the
 * windows work on the same tables and look alike. `finestre` is given the functions rather than
 * finished records, and registraModuliRaee hands it to the generic registration.
 */
#include "modRaee.h"
#include "bandaCodici.h"
#include "sheetDock.h"

namespace moduliRaee {

const codicimod::Famiglia &famiglia()
{
    // Built by the first call and kept until the program ends, so the reference stays valid and
    // initialisers in other files can call this in any order.
    static const codicimod::Famiglia f = [] {
        codicimod::Famiglia x;
        x.tipoScheda = QStringLiteral("RAEE");
        x.tabellaSchede = QStringLiteral("SezRaee");
        x.tabellaModuli = QStringLiteral("ModRaee");
        x.chiaveModuli = QStringLiteral("msrID");
        x.colonnaScheda = QStringLiteral("srID");
        x.tabellaRighe = QStringLiteral("RecRaee");
        x.tabellaOperazioni = QStringLiteral("RecModRaee");
        x.chiaveOperazioni = QStringLiteral("rmrID");
        x.catalogoConRifiuti = true;
        x.regola = codicimod::Regola::Quantita;
        x.regolaPrimo = codicimod::RegolaPrimo::PrimaQuantita;
        // On a TRA sheet Posizione 3 holds the produced rows, so this leaves sections 1 and 2.
        x.condizioneRicevuti = QStringLiteral("Posizione < 3");
        x.coloreSfondo = QStringLiteral("#D8E1E8");
        x.coloreBande = QStringLiteral("#D8E1E8");
        x.coloreTesto = QStringLiteral("#014C63");
        x.grigliaSfondo = QStringLiteral("#D8E1E8");
        x.grigliaTesto = QStringLiteral("#000040");
        x.grigliaFisso = QStringLiteral("#014C63");
        x.grigliaTestoFisso = QStringLiteral("#FFFFFF");
        x.grigliaTestoDescrizione = QStringLiteral("#000040");
        return x;
    }();
    return f;
}

namespace {

ModuleDescriptor rt()
{
    ModuleDescriptor d = RT_CODICE::descrittore(famiglia(), QStringLiteral("RT-RAEE"));
    // Must stay equal to raee::moduloRT, the number the sheets' buttons carry; the same goes for
    // 32, 33 and 34 below.
    d.codiceFiglio = 31;
    d.titolo = QStringLiteral("Modulo RT-RAEE - Rifiuti di apparecchiature elettriche ed elettroniche ricevuti da terzi");
    d.helpId = 0;
    // 2 marks a distributor, a firm: only -1 is private.
    d.testPrivati = TestPrivati::MenoUno;
    d.soggetti = true;
    d.valoreDistributori = 2;
    d.controparte.etichettaLati = QStringLiteral("Origine del rifiuto:");
    return d;
}

ModuleDescriptor dr()
{
    ModuleDescriptor d = DR_CODICE::descrittore(famiglia(), QStringLiteral("DR-RAEE"));
    d.codiceFiglio = 32;
    d.titolo = QStringLiteral("Modulo DR-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche conferiti a terzi");
    d.helpId = 0;
    return d;
}

ModuleDescriptor te()
{
    ModuleDescriptor d = TE_CODICE::descrittore(famiglia(), QStringLiteral("TE-RAEE"));
    d.codiceFiglio = 33;
    d.titolo = QStringLiteral("Modulo TE-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche trasportati da terzi");
    d.helpId = 95;
    // A carrier is stored with quantity 0; a first code typed on "[Nuovo]" keeps what was
    // typed below it; a register pick goes on to the name.
    d.controllaQuantita = false;
    d.controparte.carrierFuocoQuantita = false;
    return d;
}

ModuleDescriptor mg()
{
    ModuleDescriptor d = MG_CODICE::descrittore(famiglia(), QStringLiteral("MG-RAEE"));
    d.codiceFiglio = 34;
    d.titolo = QStringLiteral("Modulo MG-RAEE - Gestione rifiuti di apparecchiature elettriche ed elettroniche");
    d.helpId = 96;
    return d;
}

} // namespace

// A namespace-level const is private to its file unless declared extern first, so the declaration
// in modRaee.h has to be included here.
const finestreCodice<> finestre{famiglia, rt, dr, te, mg};

} // namespace moduliRaee

void registraModuliRaee()
{
    using namespace moduliRaee;
    registraModuliCodice(finestre, 31);
}
