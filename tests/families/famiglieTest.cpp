#include "famiglieTest.h"
#include "sheetTest.h"
#include "packagingInit.h"
#include "raeeInit.h"
#include "vehiclesInit.h"
#include "wasteInit.h"
#include "wasteModules.h"

namespace famiglietest {

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, [] {
        registraFinestreRifiuti();
        registraModuliRifiuti();
        registraFinestreVeicoli();
        registraFinestreRaee();
        registraFinestreImballaggi();
    });
}

} // namespace famiglietest
