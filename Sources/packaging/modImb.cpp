#include "modImb.h"

void registraModuliImballaggi() {}
