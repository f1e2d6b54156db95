#pragma once
// "Verifica": the window of the verification run. Opened from "&Utilità" →
// "&Verifica dati inseriti" the user chooses the scope (every declaration, the current
// one, those of the chamber of commerce competent for a province) and presses
// "Verifica", which has the focus as the window opens (Enter verifies the scope shown);
// opened by the export wizard (mode 1 or 2) the automatic run starts by
// itself after a short delay and marks the declarations without errors exportable.
// While the run lasts the counters and the bar move; "Annulla" and Esc stop it after
// the declaration in hand. After a run with findings "Visualizza errori" opens the
// report.
//
// The run itself lives in verificaRun.h; the window opens the report file, drives the
// run and leaves its outcome in the dialog coordinator (Status, checkOk, checkKo).
#include "finestraCorsa.h"
#include <QFile>
#include <memory>
#include <vector>

class QCheckBox;
class QProgressBar;
class QRadioButton;
class QTimer;
class modalClass;
class slxButton;
class slxForm;
class slxLabel;
class slxText;

namespace verifica {
class RapportoVerifica;
struct RisultatoVerifica;
struct ParametriVerifica;
}

class Verifica : public finestraCorsa {
    Q_OBJECT
public:
    explicit Verifica(modalClass &mc, QWidget *parent = nullptr);
    ~Verifica() override;

    std::vector<slxLabel *> sll;         // (0) title and state, (1) options panel, (2) progress panel
    std::vector<QRadioButton *> optVer;  // (0) all, (1) the current declaration, (2) by province
    std::vector<slxText *> slt;          // (0) province abbreviation, (1)..(4) counters
    QCheckBox *chkExp = nullptr;
    std::vector<slxLabel *> Label1;      // captions of the counters
    QProgressBar *pb = nullptr;
    std::vector<slxButton *> slb;        // (0) "Verifica" / "Visualizza errori", (1) "Annulla" / "Chiudi"
    QTimer *Timer1 = nullptr;

    // The interactive start: the scope from the options, then the run.
    void avviaVerifica();
    bool verificaInCorso() const { return inCorso_; }

    // Delay before the automatic run starts (250 ms); tests shorten it.
    static void setRitardoAvvio(int ms);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool apriFileErrori();
    // Runs the verification, the report open: the file in use by another program is asked
    // about ("Riprova" runs it again; "Annulla" brings an interactive run back to its
    // choices, and closes the window of an automatic one: the export, back, says that the
    // operation was cancelled).
    void eseguiVerifica(int modo, qint64 codice, bool includiEsportate, bool aggiorna);
    // One run into the open report, which it closes.
    verifica::RisultatoVerifica corsa(const verifica::ParametriVerifica &p);
    // The window as it opened: the choices, "Verifica" and "Annulla".
    void tornaAlleOpzioni();
    void primoBottone();
    void mostraContatori(int elaborate, int corrette, int daControllare, int errate);

    modalClass &mc_;
    QFile file_;
    std::unique_ptr<verifica::RapportoVerifica> rapporto_;
    bool formImpostato_ = false;
};
