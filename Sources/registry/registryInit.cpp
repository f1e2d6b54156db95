#include "registryInit.h"
#include "SezAnagInit.h"
#include "pickList.h"

void registraFinestreRegistry()
{
    registraFinestreSA1();
    registraListeRegistry();
}
