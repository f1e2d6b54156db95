#include "packagingInit.h"
#include "modImb.h"

void registraFinestreImballaggi()
{
    registraModuliImballaggi();
}
