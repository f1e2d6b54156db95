#pragma once
// "Scheda MAT" (SA_MAT, form id 3): the quantities of the 24 secondary materials that
// the local unit obtained from the recovery of waste, with their units. No table of
// its own: the columns msQta01..msQta24 and msUmi01..msUmi24 of the current
// declaration's SezAnag row, which the window keeps open (one updatable recordset) from
// load to unload. No navigator.
//
// "Salva" (slb[0], the changed flag) writes all 24 pairs as typed (tonnes stay unit 2)
// and keeps the window open; "Elimina" (slb[1]) asks "Elimino scheda Materiali
// Secondari" / "sei sicuro?" and writes 0 with unit 1 for all 24, then closes (the
// SezAnag row stays); "Chiudi" (slb[2]) and Esc close, asking to save a changed sheet.
// A write that fails is a refused save: the error box, the values and the changed flag
// kept ("Salva" stays enabled; a failed "Elimina" keeps the window open).
//
// The rows stand in two columns of twelve below the button bar, in a scrolling body
// (corpoScorrevole): a work area narrower than the two columns (a 1024 x 600 screen) has
// them in one column of twenty-four, the window no larger than the area, the body
// scrolling up and down.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>
#include "recordset.h"

class slxText;
class slxLabel;
class slxButton;
class comboKgt;
class slxForm;
class corpoScorrevole;

namespace materiali {
constexpr int numero = 24;
// The 24 materials, in the order of the rows.
const QStringList &nomi();
// "msQta01" .. "msQta24", "msUmi01" .. "msUmi24" (i from 1).
QString colonnaQta(int i);
QString colonnaUmi(int i);
}

class SA_MAT : public QWidget {
    Q_OBJECT
public:
    explicit SA_MAT(QWidget *parent = nullptr);
    ~SA_MAT() override;

    // Opens the sheet in the work area (the opener of form id 3).
    // nullptr, the window closed again, when the declaration could not be read.
    static SA_MAT *apri();

    static const QString titolo;       // "Scheda MAT"
    static const QString intestazione; // "Scheda Materiali Secondari"

    slxLabel *sllTitolo = nullptr;     // sll(0)
    slxLabel *sllPannello = nullptr;   // sll(1)
    std::vector<slxLabel *> etichette; // the material names
    std::vector<slxText *> slt;        // 0 .. 23
    std::vector<comboKgt *> kgt;       // 0 .. 23
    std::vector<slxButton *> slb;      // 0 "Salva", 1 "Elimina", 2 "Chiudi"
    QSize sizeHint() const override;

    slxForm *form() const { return form_; }
    bool modificata() const;
    bool rigaTrovata() const { return trovata_; }

    // What the buttons do (index of slb).
    void comando(int index);
    // True when written.
    bool salvaScheda();
    // True when the sheet was cleared (the window then closes).
    bool eliminaScheda();

protected:
    void resizeEvent(QResizeEvent *e) override;
    // Tab and Shift+Tab go through the rows in the order a user reads them (two columns
    // one after the other; ordineTab), then the buttons.
    bool focusNextPrevChild(bool avanti) override;

private:
    void costruisci();
    void disponi();
    // The 24 rows in a body `larghezza` wide: two columns when they fit, else one.
    void disponiRighe(int larghezza);
    // Shown in the work area: the frame no larger than the area (one column when the
    // area is narrower than two).
    void adattaAllArea();
    // The declaration's quantities shown; false when they could not be read (the file in
    // use asked about in place, any other failure told): nothing shown.
    bool carica();
    void valida(QWidget *c, bool &cancel);
    bool scrivi(bool svuota);
    void onUnload();

    slxForm *form_ = nullptr;
    corpoScorrevole *corpo_ = nullptr;
    std::vector<slxLabel *> qtaParola;   // the word "quantità" of each row
    QSize naturale_;
    Recordset rs_;
    bool trovata_ = false;
    bool scaricata_ = false;
};
