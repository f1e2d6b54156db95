/*
 * Describes the vehicle family to the generic waste-code module windows and registers its four
 * windows. famiglia() names the tables, keys and list rules, and each descriptor function takes
 * the generic descriptor for that family and sets its own child code, title and help id. finestre
 * ties these functions together, and registraModuliVeicoli hands it to the sheet dock.
 */
#include "modVfu.h"
#include "bandaCodici.h"
#include "sheetDock.h"

namespace moduliVeicoli {

const codicimod::Famiglia &famiglia()
{
    // Built on the first call and shared afterwards, so it can be used even while other global
    // objects are still being initialised.
    static const codicimod::Famiglia f = [] {
        codicimod::Famiglia x;
        x.tipoScheda = QStringLiteral("VFU");
        x.tabellaSchede = QStringLiteral("SezVfu");
        x.tabellaModuli = QStringLiteral("ModVfu");
        x.chiaveModuli = QStringLiteral("mvID");
        x.colonnaScheda = QStringLiteral("vfuID");
        x.tabellaRighe = QStringLiteral("RecVfu");
        x.tabellaOperazioni = QStringLiteral("RecModVfu");
        x.chiaveOperazioni = QStringLiteral("rmvID");
        x.regola = codicimod::Regola::Presenza;
        x.regolaPrimo = codicimod::RegolaPrimo::Presenza;
        // RT: the vehicles received, section 1 of the sheet.
        x.condizioneRicevuti = QStringLiteral("Posizione = 1");
        // The operation grids keep their own colours; the descriptions are dark blue.
        x.grigliaTestoDescrizione = QStringLiteral("#000040");
        return x;
    }();
    return f;
}

namespace {

// The generic descriptor comes first and the window's own values are set on top of it, as in the
// three functions below.
ModuleDescriptor rt()
{
    ModuleDescriptor d = RT_CODICE::descrittore(famiglia(), QStringLiteral("RT-VEIC"));
    d.codiceFiglio = 21;
    d.titolo = QStringLiteral("Modulo RT-VEIC - Rifiuto da veicoli ricevuto da terzi");
    d.helpId = 73;
    return d;
}

ModuleDescriptor dr()
{
    ModuleDescriptor d = DR_CODICE::descrittore(famiglia(), QStringLiteral("DR-VEIC"));
    d.codiceFiglio = 22;
    d.titolo = QStringLiteral("Modulo DR-VEIC - Rifiuto destinato a terzi");
    d.helpId = 72;
    return d;
}

ModuleDescriptor te()
{
    ModuleDescriptor d = TE_CODICE::descrittore(famiglia(), QStringLiteral("TE-VEIC"));
    d.codiceFiglio = 23;
    d.titolo = QStringLiteral("Modulo TE-VEIC - Elenco dei trasportatori cui è stato affidato il rifiuto");
    d.helpId = 74;
    return d;
}

ModuleDescriptor mg()
{
    ModuleDescriptor d = MG_CODICE::descrittore(famiglia(), QStringLiteral("MG-VEIC"));
    d.codiceFiglio = 24;
    d.titolo = QStringLiteral("Modulo MG-VEIC - Attività di gestione dei rifiuti");
    d.helpId = 71;
    return d;
}

} // namespace

const finestreCodice<> finestre{famiglia, rt, dr, te, mg};

} // namespace moduliVeicoli

void registraModuliVeicoli()
{
    using namespace moduliVeicoli;
    // 21 is the first child code; it must agree with the descriptors, which run from 21 (RT) to 24
    // (MG).
    registraModuliCodice(finestre, 21);
}
