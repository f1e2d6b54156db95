#pragma once
// "Stampa delle dichiarazioni": the choice of one declaration and of the sections of
// it to print (menu "Stampe", "Dichiarazione", id 107).
//
// The declarant and the address of the local unit are shown read-only; one check box
// per section of the print job (printSections.h), enabled only where the declaration
// holds data ("Sezione anagrafica" always). The ticked sections are remembered for the
// rest of the run (also after Esc); the first opening ticks them all. "Stampa"
// (disabled while no declaration is shown) prints with the hourglass pointer; the
// dialog stays open. It has the focus as the dialog opens on a declaration and once one
// is chosen from the list ("Seleziona dichiarazione" has it while none is shown), so that
// Enter prints. In development mode "no mod" and "CER:" filter the printout.
#include <QDialog>
#include <QString>
#include <vector>
#include "PrintMod.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class slxLabel;
class slxButton;
class slxText;

class prnDich : public QDialog {
    Q_OBJECT
public:
    explicit prnDich(QWidget *parent = nullptr);
    ~prnDich() override;

    std::vector<slxLabel *> sll;     // 0 title, 1 declarant, 2 buttons bar, 3 sections
    std::vector<slxButton *> slb;    // 0 "Seleziona dichiarazione", 1 "Stampa", 2 "Chiudi",
                                     // 3 "Seleziona tutte", 4 "Deseleziona tutte"
    std::vector<slxText *> slt;      // 0 name, 1 municipality, 2 province, 3 street, 4 number, 5 postcode
    std::vector<QLabel *> Label1;    // "Comune", "Provincia", "Via", "Civico", "C.A.P."
    std::vector<QCheckBox *> chk;    // the twelve sections, in position order
    QCheckBox *Check1 = nullptr;     // "no mod" (development mode)
    QLabel *Label2 = nullptr;        // "CER:" (development mode)
    QLineEdit *txtCER = nullptr;     // a waste code (development mode)

    // Shows the declaration (empty fields and "Stampa" disabled when it does not
    // exist) and sets the boxes of the sections by the data it holds. When it could not
    // be read (the file in use asked about in place, any other failure told) the one shown
    // before stays, never blanked as a declaration missing: false.
    bool caricaDichiarazione(int saID);
    // False when the current declaration could not be read as the window was built: the
    // window is then not shown.
    bool letta() const { return letta_; }
    // The button handler of the array slb.
    void slbClick(int index);
    // The ticked boxes as "0"/"1", box 0 first.
    QString selezioneCorrente() const;
    // The development filters as the printers receive them.
    PrintOptions opzioni() const;
    int saID() const { return saID_; }
    QString codFisc() const { return codFisc_; }

    // What the dialog remembers between openings (tests read and clear it).
    static QString selezioneRicordata();
    static void dimentica();

protected:
    void done(int r) override;

private:
    bool letta_ = true;
    void salvaSelezione();
    int saID_ = 0;
    QString codFisc_;
};
