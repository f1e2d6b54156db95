#pragma once
#include "value.h"

// The judge of a stored value the verification uses, for a control that holds a value as read
// and tells in its tool tip whether the verification reports it. The layer that has the judge
// gives it (the file's model registers it as it starts); the controls ask it here.
enum class FormaTenuta { Data, Numero, Quantita, Unita, Flag };
// True when the judge accepts `letto` in the form `forma` (a unit beside the quantity `accanto`).
using GiudiceTenuto = bool (*)(FormaTenuta forma, const Value &letto, const Value &accanto);
void setGiudiceTenuto(GiudiceTenuto giudice);
GiudiceTenuto giudiceTenuto();
