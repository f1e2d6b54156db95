#pragma once
// "Importazione anagrafiche anno precedente": copies the previous year's firms
// register into the current one (importDitte.h), showing the counters and a progress
// bar; the second button stops the run ("Interrompi") after a question.
#include <QDialog>
#include <vector>
#include "importDitte.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;

class importAnag : public QDialog {
    Q_OBJECT
public:
    explicit importAnag(QWidget *parent = nullptr);
    ~importAnag() override;

    QLabel *sll = nullptr;
    std::vector<QLineEdit *> slt;    // (0) processed, (1) imported, (2) discarded
    QProgressBar *pb = nullptr;
    std::vector<QPushButton *> slb;  // (0) "Importa", (1) "Annulla" / "Interrompi" / "Chiudi"

    void importaAnagrafiche();
    // The stop request (what "Interrompi" and Esc set during a run).
    void richiediStop() { stop_ = true; }
    // Translation of the places; by default the municipality changes of the current
    // database.
    static TraduciComune traduttorePredefinito();

protected:
    void reject() override;

private:
    void secondoBottone();
    bool stop_ = false;
    bool inCorso_ = false;
};
