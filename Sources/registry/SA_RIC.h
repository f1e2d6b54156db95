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
// Built on recordWindow (recordset, navigator without exit check, save questions,
// "Salva" as the changed flag); the check is controllaDatiRic of schedeAutRic.h.
#include <QDialog>
#include <QWidget>
#include <vector>
#include "schedeAutRic.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;
class slxText;
class slxLabel;
class slxButton;
class tbButton;
class comboKgt;
class hNav;
class slxForm;
class recordWindow;

class SA_RIC : public QWidget {
    Q_OBJECT
public:
    explicit SA_RIC(QWidget *parent = nullptr);
    ~SA_RIC() override;

    // Opens the window in the work area of the main window (the opener of form id 13)
    // on the sheets of the current declaration.
    static SA_RIC *apri();

    // The sheet shown last in this run (0: none, or a new sheet).
    static int idRicordato();
    static void azzeraIdRicordato();   // tests

    slxLabel *intestazione = nullptr;
    hNav *nav = nullptr;
    QComboBox *cmbFraz = nullptr;
    tbButton *tbb = nullptr;
    std::vector<QCheckBox *> chk;      // R3, R4, R5, R9, R12, R13
    std::vector<slxLabel *> slPan;     // 0 urban origin, 1 packaging
    std::vector<slxText *> slt;        // 0 .. 9
    std::vector<comboKgt *> kgt;       // 0 .. 9
    std::vector<slxButton *> slb;      // "Salva", "Nuova", "Elimina", "Chiudi"

    recordWindow *scheda() const { return rw_; }
    slxForm *form() const;
    bool modificata() const;
    datiSchedaRic datiScheda() const;

    static const QString titolo;       // "Scheda SA-RIC"
    static const QString msgNuova;     // "Nuova scheda RIC"

private:
    void costruisci();
    void carica();
    void nuovaScheda();
    void mostraScheda();
    bool controllaScheda();
    bool salvaScheda();          // true: written
    bool askSave();
    void eliminaScheda();
    void segnaModifica();
    void comando(int index);
    void mostraHelp();

    recordWindow *rw_ = nullptr;
    bool caricamento_ = false;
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
