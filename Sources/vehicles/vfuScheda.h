#pragma once
// The vehicle sheets "Scheda AUT - Autodemolitore", "Scheda ROT - Rottamatore" and
// "Scheda FRA - Frantumatore" (form ids 6, 7, 8): one window driven by its kind
// (vfu::Tipo). It shows the declaration's SezVfu row of the kind, or a new sheet, on
// four panels: the received and produced waste grids (the rows of the kind's code
// list, fixed), "Destinazione del rifiuto" and "Riepilogo attività" with the
// quantity fields. The module buttons open RT-VEIC (21), DR-VEIC (22), TE-VEIC (23)
// and MG-VEIC (24) docked below the sheet (sheetDock kind "VFU").
//
// The quantity fields and unit boxes name their column in Field; one slxForm loads and
// saves them, "Salva scheda" is its changed flag, Esc and the close question go
// through it. The grids' rows and their sync with RecVfu are vfuCore's.
#include <vector>
#include "schedaBase.h"
#include "vfuCore.h"

class vfuScheda : public schedaBase {
    Q_OBJECT
public:
    explicit vfuScheda(const vfu::Tipo &tipo, QWidget *parent = nullptr);
    ~vfuScheda() override;

    // Opens the sheet of this kind on the current declaration in the work area.
    static vfuScheda *apri(int vfuTipo);

    const vfu::Tipo &tipo() const { return t_; }
    qint64 schedaID() const { return schedaID_; }

    // ---- controls, named as in the window's design ----------------------------------
    // sll: 0 title band, 1 bottom band; slg: 0 received, 1 produced.
    std::vector<QWidget *> sllPan;     // 0 .. 3
    slxLabel *sllRT = nullptr;
    slxLabel *sllRot = nullptr;        // FRA only
    slxLabel *sllRottame = nullptr;    // FRA only

    // ---- what the window does -------------------------------------------------------
    // Opening: the sheet of the current declaration read and shown; false when it could
    // not be read (the file in use asked about in place, any other failure told): nothing
    // shown then.
    bool carica();
    // True when refused (nothing written), false after a save.
    bool salvaScheda() override;
    void eliminaScheda() override;
    // Opens the module of button 3, 4, 5 or 6; false when nothing opened.
    bool apriModulo(int bottone) override;
    // The grid rows as shown.
    vfu::Griglie griglie() const;

private:
    void costruisci();
    void disponi() override;
    void mostraGriglie(const vfu::Griglie &gr);
    void cambiaTab(int n);

    const vfu::Tipo &t_;
    vfu::Griglie righe_;               // the rows of the code list
    qint64 schedaID_ = 0;
};
