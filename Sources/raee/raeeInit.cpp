#include "raeeInit.h"
#include "modRaee.h"

void registraFinestreRaee()
{
    registraModuliRaee();
}
