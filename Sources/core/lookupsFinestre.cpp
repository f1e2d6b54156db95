// The lists of lookups.h put into a window's combo box: an object of their own, which only
// the windows link (finestre.h).
#include "lookups.h"

#include <QComboBox>

void riempiTrattamenti(QComboBox *combo)
{
    if (combo) combo->addItems(elencoTrattamenti());
}

void riempiCatRaee(QComboBox *combo)
{
    if (!combo) return;
    for (const auto &c : elencoCatRaee()) combo->addItem(c.text, c.key);
}
