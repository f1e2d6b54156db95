// The readers of the packaging (IA-IC), RAEE (RA-RC) and vehicle (VC-VE) sheets, rows
// and RT/TE modules. Their DR lines (ID, RD, VF) and MG lines (IE/IF, RE/RF, VG/VH) are
// the shared blocks of letturaRifiuti.cpp over the family's descriptor.
#include "lettura.h"

namespace lettura {

// ---- Packaging ---------------------------------------------------------------------------------

bool StatoImportazione::importaIA()
{
    Scrittura r("SezImb");
    r("saID", Value(saID));
    if (!leggiCampi(r, tracciato::IA, "SezImb", 0) || !inserisci(r, &rifID)) return false;
    sezImb = rifID;
    chiudiDR();
    nuovaScheda();
    return true;
}

bool StatoImportazione::importaIB()
{
    Scrittura r("RecImb");
    r("siID", Value(rifID));
    if (!leggiCampi(r, tracciato::IB, "RecImb", 0)) return false;
    chiudiDR();
    return rigaDellaScheda(r);
}

// The RT or TE module of a packaging, RAEE or vehicle sheet: its kind, its counterpart
// (a carrier's too), then the fields after it.
bool StatoImportazione::moduloRT(const Famiglia &f, int tipo)
{
    const tracciato::Campo *g = tracciato::campoDi(tipo, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    const qint64 tipoMod = tracciato::genereDaTesto(tipo, l.leggiTesto(g->larghezza).toLatin1());
    Scrittura r(f.moduli());
    r(f.padre(), Value(rifID))(f.genere(), Value(tipoMod));
    if (!leggiCampi(r, tipo, f.moduli(), tipoMod, 1, tracciato::campoDellaColonna(tipo, f.moduli(), "codFisc"))) return false;
    if (!leggiControparte(r, tipo, f.moduli(), tipoMod)) return false;
    if (!leggiCampi(r, tipo, f.moduli(), tipoMod, tracciato::campoDellaColonna(tipo, f.moduli(), "regCE") + 1)) return false;
    // An RT module of the packaging sheet by its origin group (its surface).
    moduloDopoRigaZero(valoreDi(r, "rifCod").toString(), tipoMod, tipoMod == 1 ? valoreDi(r, "mbFlag").toLong() : 0);
    qint64 id = 0;
    if (!inserisciModulo(f, r, tipoMod, valoreDi(r, "rifCod").toString(), id) || !salvaDittaImportata(tipoMod)) return false;
    chiudiDR();
    return true;
}

bool StatoImportazione::importaIC() { return moduloRT(FamImballaggi, tracciato::IC); }

// ---- RAEE ------------------------------------------------------------------------------------

bool StatoImportazione::importaRA()
{
    const tracciato::Campo *g = tracciato::campoDi(tracciato::RA, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    const int tipo = int(tracciato::genereDaTesto(tracciato::RA, l.leggiTesto(g->larghezza).toLatin1()));
    tipoScheda = tipo;
    Scrittura r("SezRaee");
    r("saID", Value(saID))(modello::defTavola(modello::SezRaee).genere, Value(tipo));
    if (!leggiCampi(r, tracciato::RA, "SezRaee", tipo) || !inserisci(r, &rifID)) return false;
    sezRaee = rifID;
    chiudiDR();
    nuovaScheda();
    return true;
}

bool StatoImportazione::importaRB()
{
    Scrittura r("RecRaee");
    r("srID", Value(rifID));
    // A CR sheet's rows have no position: the first.
    if (tipoScheda != 1) r("Posizione", Value(1));
    if (!leggiCampi(r, tracciato::RB, "RecRaee", tipoScheda)) return false;
    chiudiDR();
    return rigaDellaScheda(r);
}

bool StatoImportazione::importaRC() { return moduloRT(FamRaee, tracciato::RC); }

// ---- Vehicles ----------------------------------------------------------------------------------

bool StatoImportazione::importaVC()
{
    const tracciato::Campo *g = tracciato::campoDi(tracciato::VC, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    const int tipo = int(tracciato::genereDaTesto(tracciato::VC, l.leggiTesto(g->larghezza).toLatin1()));
    tipoScheda = tipo;
    Scrittura r("SezVfu");
    r("saID", Value(saID))(modello::defTavola(modello::SezVfu).genere, Value(tipo));
    if (!leggiCampi(r, tracciato::VC, "SezVfu", tipo) || !inserisci(r, &rifID)) return false;
    sezVfu = rifID;
    chiudiDR();
    nuovaScheda();
    return true;
}

bool StatoImportazione::importaVD()
{
    Scrittura r("RecVfu");
    r("vfuID", Value(rifID));
    if (!leggiCampi(r, tracciato::VD, "RecVfu", tipoScheda)) return false;
    chiudiDR();
    return rigaDellaScheda(r);
}

bool StatoImportazione::importaVE() { return moduloRT(FamVeicoli, tracciato::VE); }

} // namespace lettura
