#pragma once
// "Importazione anagrafiche anno precedente": copies the previous year's firms
// register into the current one (importDitte.h), showing the counters and a progress
// bar; the second button stops the run ("Interrompi") after a question. One run per
// opening, but for a run that wrote nothing (a register that could not be read, firms
// that could not be written): told as such, and the window is as before, "Importa"
// pressable. A file held by another program is asked about with "Riprova" and "Annulla".
//
// Built from the form controls: the counters are locked whole-number fields; Esc
// does what the second button does (stop during a run, close otherwise).
#include "finestraCorsa.h"
#include <vector>
#include "importDitte.h"

class QProgressBar;
class slxText;
class slxLabel;
class slxButton;

class importAnag : public finestraCorsa {
    Q_OBJECT
public:
    explicit importAnag(QWidget *parent = nullptr);
    ~importAnag() override;

    slxLabel *sll = nullptr;
    std::vector<slxText *> slt;      // (0) processed, (1) imported, (2) discarded
    std::vector<slxLabel *> lbl;     // their captions
    QProgressBar *pb = nullptr;
    std::vector<slxButton *> slb;    // (0) "Importa", (1) "Annulla" / "Interrompi" / "Chiudi"

    void importaAnagrafiche();
    // Translation of the places; by default the municipality changes of the current
    // database.
    static TraduciComune traduttorePredefinito();

private:
    void mostraContatori(const ImportDitteContatori &c);
};
