#pragma once
// The RAEE sheets "Scheda TRA-RAEE - Trattamento" and "Scheda CR-RAEE - Centri di
// raccolta" (form ids 9 and 10): one window driven by its kind (raee::Tipo), one
// SezRaee row per category chosen in the combo "Categoria RAEE". The code grids take
// the rows of the kind's Codici list and the codes the user adds on a section's
// "[nuovo]" row (typed, or picked from the waste tree with INS); CANC removes an added
// code. The module buttons dock RT-, DR-, TE- and MG-RAEE below the sheet (sheetDock
// kind "RAEE", codes 31 .. 34), the tree with code 90.
//
// The quantity fields and unit boxes name their column in Field; one slxForm loads and
// saves them, "Salva scheda" is its changed flag. The rows, their sync with RecRaee and
// the save in one transaction are raeeCore's; the editing rules of the grids are
// grigliaCodici's.
#include <vector>
#include "schedaBase.h"
#include "raeeCore.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class raeeScheda : public schedaBase {
    Q_OBJECT
public:
    explicit raeeScheda(const raee::Tipo &tipo, QWidget *parent = nullptr);
    ~raeeScheda() override;

    // Opens the sheet of this kind (srTipo 1 TRA, 2 CR) on the current declaration.
    static raeeScheda *apri(int srTipo);

    const raee::Tipo &tipo() const { return t_; }
    qint64 schedaID() const { return schedaID_; }
    int categoriaCorrente() const { return categoriaCorrente_; }
    QString titoloScheda() const { return t_.titolo; }

    // ---- controls, named as in the window's design ----------------------------------
    // sll: 0 title band, 1 category band, 2 button band; slg: TRA 0 received,
    // 1 produced, CR 0 only.
    QComboBox *cmbCat = nullptr;
    QCheckBox *chkStima = nullptr;
    std::vector<QWidget *> pannello;
    std::vector<slxLabel *> sllMess;   // the hint band under each grid
    std::vector<QRadioButton *> optAtt; // CR: 0 "No", 1 "Si"

    // ---- what the window does -------------------------------------------------------
    // True when refused (nothing written), false after a save.
    bool salvaScheda() override;
    void eliminaScheda() override;
    // Opens module button b (3 .. 6), or the waste tree (0); false when nothing opened.
    bool apriModulo(int b) override;
    // The user chose the category of this srRAEE in the combo (with the save question).
    bool scegliCategoria(int srRAEE);
    // The grid rows as shown.
    raee::Griglie griglie() const;
    // After the tree: the picked code waits in the "[nuovo]" editor.
    void dopoAlbero();
    // Commits the field or grid cell being edited; false when it refused its value.
    bool confermaCampoAttivo();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    class righeGriglia;
    void costruisci();
    void costruisciGriglia(int i, QWidget *p);
    void costruisciDestinazione(QWidget *p);
    void costruisciRiepilogo(QWidget *p);
    void campo(int i, QWidget *p, int x, int y, int larghezzaEtichetta);
    void disponi() override;
    // The categories' sheets of the declaration read (their marks in the list), the first
    // one shown; false when they could not be read (told in place): nothing shown.
    bool caricaCategorie();
    // The sheet of the category chosen in the list read and shown; false when it could
    // not be read (the file in use asked about in place, any other failure told): the
    // sheet shown before stays as it was.
    bool mostraScheda();
    void mostraGriglie(const raee::Griglie &gr);
    void abilitaModuli(bool salvata) override;
    void cambiaTab(int n);
    void aggiornaSuggerimento(int g);
    int aggiungiNuovo(int g, int posizione, int rowId);
    void aggiornaUL();
    int indiceCategoria(int srRAEE) const;

    const raee::Tipo &t_;
    qint64 schedaID_ = 0;
    int categoriaCorrente_ = 21;
    int rigaAlbero_ = 0;               // the "[nuovo]" row INS was pressed on
    int grigliaAlbero_ = 0;
    // The srUL column as read.
    Value srUL_;
};
