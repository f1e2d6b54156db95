#pragma once
// The formats check of the home page: the date and number formats the program
// works with (read back from its own fixed Italian formatting, localeinfo.h)
// compared with the Italian ones the declaration needs. They always match today;
// the check is there so that a change which let the formats drift would be
// reported to the user. A mismatch is reported, never blocking.
#include <QString>
#include <QStringList>
#include "localeinfo.h"

// One line per difference, in the order date separator, short date, decimal
// separator, thousands separator, currency decimal, currency thousands; each
// line without its line end, e.g. "- Decimale numeri: trovato [.] richiesto [,]".
// The short date is compared (and shown) lower-cased.
QStringList differenzeFormati(const RegionalFormats &found);

// The whole report for a list of differences (empty when there are none): a
// header, the lines each ended by a carriage return alone, and the advice.
QString rapportoFormati(const QStringList &differences);

// Tool tip of the status-bar warning icon and title of the detail box.
inline QString tooltipErroreFormati() { return QStringLiteral("Errore Formati: Clicca per dettagli"); }
inline QString titoloDettaglioFormati() { return QStringLiteral("Dettaglio Anomalie Formato"); }
