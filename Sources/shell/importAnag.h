#pragma once
// "Importazione anagrafiche anno precedente": copies the previous year's firms
// register into the current one (importDitte.h), showing the counters and a progress
// bar; the second button stops the run ("Interrompi") after a question.
//
// Built from the form controls: the counters are locked whole-number fields; Esc
// does what the second button does (stop during a run, close otherwise).
#include <QDialog>
#include <vector>
#include "importDitte.h"

class QProgressBar;
class slxText;
class slxLabel;
class slxButton;
class slxForm;

class importAnag : public QDialog {
    Q_OBJECT
public:
    explicit importAnag(QWidget *parent = nullptr);
    ~importAnag() override;

    slxLabel *sll = nullptr;
    std::vector<slxText *> slt;      // (0) processed, (1) imported, (2) discarded
    std::vector<slxLabel *> lbl;     // their captions
    QProgressBar *pb = nullptr;
    std::vector<slxButton *> slb;    // (0) "Importa", (1) "Annulla" / "Interrompi" / "Chiudi"
    slxForm *form() const { return form_; }

    void importaAnagrafiche();
    // The stop request (what "Interrompi" and Esc set during a run).
    void richiediStop() { stop_ = true; }
    bool inCorso() const { return inCorso_; }
    // Translation of the places; by default the municipality changes of the current
    // database.
    static TraduciComune traduttorePredefinito();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void secondoBottone();
    slxForm *form_ = nullptr;
    bool stop_ = false;
    bool inCorso_ = false;
};
