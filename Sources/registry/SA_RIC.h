#pragma once
// "Scheda SA-RIC" (form id 13): what the local unit recycled, one SezRic row per
// fraction sheet, shown one at a time in fraction order (scFraz, scID) with the
// navigator ("Scheda n di m"). A sheet holds the fraction (cmbFraz, scFraz = list index
// + 1), the recovery operations R3, R4, R5, R9, R12 and R13 performed (chk(0..5),
// written -1/0 to scR3 .. scR13), and five quantities with their units for waste of
// urban origin (slt(0..4), kgt(0..4)) and five for packaging waste (slt(5..9),
// kgt(5..9)). The small button beside the fraction list shows the help table of the
// fractions and their waste codes (SA_RIC_HELP).
//
// Built on schedaDichiarazione (recordWindow.h: recordset, navigator without exit check,
// save questions, "Salva" as the changed flag); the check is controllaDatiRic of
// schedeAutRic.h.
#include <QDialog>
#include <vector>
#include "recordWindow.h"
#include "schedeAutRic.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;
class slxText;
class tbButton;
class comboKgt;

class SA_RIC : public schedaDichiarazione {
    Q_OBJECT
public:
    explicit SA_RIC(QWidget *parent = nullptr);

    // Opens the window in the work area of the main window (the opener of form id 13)
    // on the sheets of the current declaration.
    static SA_RIC *apri();

    // The sheet shown last in this run (0: none, or a new sheet).
    static int idRicordato();
    static void azzeraIdRicordato();   // tests

    QComboBox *cmbFraz = nullptr;
    tbButton *tbb = nullptr;
    std::vector<QCheckBox *> chk;      // R3, R4, R5, R9, R12, R13
    std::vector<slxLabel *> slPan;     // 0 urban origin, 1 packaging
    std::vector<slxText *> slt;        // 0 .. 9
    std::vector<comboKgt *> kgt;       // 0 .. 9

    datiSchedaRic datiScheda() const;

    static const QString titolo;       // "Scheda SA-RIC"
    static const QString msgNuova;     // "Nuova scheda RIC"

protected:
    void mostraScheda() override;
    void nuovaScheda() override;
    void fuocoScheda() override;   // the fraction list
    bool salvaScheda() override;

private:
    void costruisci();
    bool controllaScheda();
    void mostraHelp();
    // The code stored for each fraction of the list, in order (1 the first).
    static QList<Value> codiciFrazione();

    static int idRicordato_;
};

// "Help scheda riciclaggio": the eleven fractions with the waste codes that belong to
// each, and "Chiudi". Shown modally over the main window.
class SA_RIC_HELP : public QDialog {
    Q_OBJECT
public:
    explicit SA_RIC_HELP(QWidget *parent = nullptr);

    QTreeWidget *lv = nullptr;
    slxButton *slbClose = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
};
