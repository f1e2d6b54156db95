/*
 * Calls the three registration functions for the registry windows in turn.
 */
#include "registryInit.h"
#include "SezAnagInit.h"
#include "SaAutInit.h"
#include "pickList.h"

void registraFinestreRegistry()
{
    registraFinestreSA1();
    registraFinestreAutRic();
    registraListeRegistry();
}
