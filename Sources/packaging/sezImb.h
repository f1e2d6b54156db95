#pragma once
// "Scheda IMB - Gestione rifiuti da imballaggio" (form id 11): the packaging sheet of
// the current declaration, at most one SezImb row with its RecImb rows. Four tabs:
// "Rifiuto ricevuto" (grid 0, groups 1 and 2), "Rifiuto prodotto" (grid 1, groups 3
// and 4), "Destinazione del rifiuto" (the quantity delivered to third parties and the
// buttons of DR-, TE- and MG-IMB) and "Riepilogo attività" (the stock and the seven
// secondary materials). The hint band under the grids holds "Moduli RT-IMB" (first
// tab only).
//
// The grids follow the rules of the code grids (grigliaCodici.h): a "[nuovo]" row per
// group where a code is typed or picked with Ins from the catalogue tree, the added
// rows removed with Del; the sheet's own rules (groups, 150104 and its faces, the
// chapter question, the save) are imbCore's.
//
// The quantity fields and unit boxes name their column in Field; one slxForm loads and
// saves them, "Salva scheda" is its changed flag, Esc and the close question go
// through it. Closing first commits the field or cell being typed, so that the save
// question comes. The module buttons open RT-IMB (41), DR-IMB (42), TE-IMB (43) and
// MG-IMB (44) docked below the sheet (sheetDock kind "IMB"), the Ins key the tree (90).
#include <QStringList>
#include <vector>
#include "schedaBase.h"
#include "imbCore.h"

class sezImb : public schedaBase {
    Q_OBJECT
public:
    explicit sezImb(QWidget *parent = nullptr);
    ~sezImb() override;

    // Opens the sheet of the current declaration in the work area (the opener of form 11).
    static sezImb *apri();

    qint64 siID() const { return siID_; }
    // The stored codes removed since loading or the last save.
    QStringList codiciRimossi() const { return rimossi_; }

    // ---- controls, named as in the window's design ----------------------------------
    // sll: 0 title band, 1 button band; slg: 0 received, 1 produced; slt: 0 qtaTerzi,
    // 1 qtaGiac, 2 .. 8 msQta01 .. 07 (kgt their units); slb: 3 RT, 4 DR, 5 TE, 6 MG.
    std::vector<QWidget *> sllPan;     // 0 .. 3
    slxLabel *sllRT = nullptr;         // the hint band, with "Moduli RT-IMB"

    // ---- what the window does -------------------------------------------------------
    // Opening: the sheet of the current declaration read and shown; false when it could
    // not be read (the file in use asked about in place, any other failure told): nothing
    // shown then.
    bool carica();
    // True when refused (nothing written, the sheet as it was), false after a save.
    bool salvaScheda() override;
    void eliminaScheda() override;
    // Opens the module of button 3 .. 6, or the catalogue tree for any other index;
    // false when nothing opened.
    bool apriModulo(int indice) override;
    void cambiaTab(int n);             // the click of tab n + 1
    void aggiornaSuggerimento(int g);
    QString suggerimento() const;
    // A code chosen in the catalogue for the "[nuovo]" row r of grid g: through the
    // checks of a typed code at once; a refused code leaves the row being edited.
    bool scegliCodice(int g, int r, const QString &codice);
    // Commits the field or grid cell being typed (as when the focus leaves it); false
    // when it was refused.
    bool confermaCampo();
    // The grids as shown.
    imb::Griglie griglie() const;

private:
    friend class righeGrigliaImb;
    void costruisci();
    void disponi() override;
    void mostraGriglie(const imb::Griglie &gr);
    int aggiungiNuovo(int g, int indice, int gruppo);
    void diventaAggiunta(int g, int r, const QString &codice, const QString &descrizione);
    void dopoAlbero(int code);
    void configuraGriglia(int g);

    qint64 siID_ = 0;
    QStringList rimossi_;
};
