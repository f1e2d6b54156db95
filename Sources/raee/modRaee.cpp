#include "modRaee.h"

void registraModuliRaee() {}
