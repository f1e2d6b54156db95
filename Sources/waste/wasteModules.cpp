/*
 * Ties child codes of the RIF sheet to the functions that open their module windows, and builds
 * the descriptor those modules start from.
 */
#include "wasteModules.h"
#include "moduleFrame.h"
#include "modRT.h"
#include "modDR.h"
#include "modTE.h"
#include "modRE.h"
#include "mgWindow.h"
#include "sheetDock.h"
#include "modMain.h"
#include "qubClass.h"

namespace moduliRifiuti {

Params padre()
{
    // One value, matching the single RifID column in base(); without a qub object it is 0.
    return {Value(qub ? qub->RifID : 0)};
}

ModuleDescriptor base()
{
    ModuleDescriptor d;
    d.tipoScheda = QStringLiteral("RIF");
    d.tabella = QStringLiteral("ModRif");
    d.chiave = QStringLiteral("mrID");
    d.colonnePadre = {QStringLiteral("RifID")};
    // Stores the function, not its result, so RifID is read at each call rather than fixed here.
    d.valoriPadre = padre;
    return d;
}

} // namespace moduliRifiuti

void registraModuliRifiuti()
{
    sheetDock::registraModulo(QStringLiteral("RIF"), 1, [](sheetDock &d, int) -> QWidget * { return RT_SP::apri(&d); });
    sheetDock::registraModulo(QStringLiteral("RIF"), 2, [](sheetDock &d, int) -> QWidget * { return DR_SP::apri(&d); });
    sheetDock::registraModulo(QStringLiteral("RIF"), 3, [](sheetDock &d, int) -> QWidget * { return TE_SP::apri(&d); });
    sheetDock::registraModulo(QStringLiteral("RIF"), 5, [](sheetDock &d, int) -> QWidget * { return RE_SP::apri(&d); });
    // Code 4, skipped above, belongs to MG, which has its own registration function.
    registraModuloMG();
}
