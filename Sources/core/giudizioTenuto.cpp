/*
 * Keeps the one registered judge; it is null until set.
 */
#include "giudizioTenuto.h"

namespace {
GiudiceTenuto giudice = nullptr;
}

void setGiudiceTenuto(GiudiceTenuto g) { giudice = g; }

GiudiceTenuto giudiceTenuto() { return giudice; }
