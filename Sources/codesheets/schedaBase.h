#pragma once
// What the sheets with code grids and quantity fields (vehicles AUT/ROT/FRA, RAEE
// TRA/CR, packaging IMB) build alike: the window's set-up and its slxForm, the bands and
// buttons, a quantity field with its unit box, the button bar "Salva scheda" /
// "Elimina scheda" / "Chiudi" with its layout, the grid settings they share and the
// openers of the docked modules and of the waste tree.
// What differs (tabs, grids' rules, the data) stays in each sheet.
//
// schedaBase is the window those sheets derive from: the controls every one has, its
// form and dock, the loading flag and the click of the buttons.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <vector>
#include "sheetDock.h"
#include "value.h"

struct DbError;
class QGroupBox;
class QTabBar;
class comboKgt;
class slxButton;
class slxForm;
class slxGrid;
class slxLabel;
class slxText;

namespace scheda {

constexpr int margine = 8;
constexpr int altezzaCampo = 21;
constexpr int passoCampo = 25;
constexpr int larghezzaQta = 110;
constexpr int larghezzaUmi = 52;

// Object name, deleted on close, caption and icon of form id formId; the form becomes
// the current one (formCorrente), no module active.
void prepara(QWidget *finestra, const QString &nome, const QString &caption, int formId);
// Shows the new sheet in the work area (alone without the main window), sized by its dock:
// the work area's full size, without the minimum height of the waste sheet.
void mostra(QWidget *finestra, sheetDock *dock);
// Asks the delete question on `cosa`, then runs cancella (one transaction): the file in use
// asked about, any other refusal told as a delete that failed. True once deleted.
bool elimina(const QString &cosa, const std::function<bool(DbError *)> &cancella);

slxLabel *banda(QWidget *parent, const QString &nome, const QString &testo = QString());
// The title band sll(0), bold.
slxLabel *titolo(QWidget *finestra, const QString &testo);
// The four tabs of a sheet with received and produced waste: "Rifiuto ricevuto",
// "Rifiuto prodotto", "Destinazione del rifiuto", "Riepilogo attività".
QStringList testiSchede();
// The tab bar "ts" with these tabs; a click runs cambia(index).
QTabBar *schede(QWidget *finestra, const QStringList &testi, const std::function<void(int)> &cambia);
// The panels under the tabs, bands sllPan(0) .. sllPan(n - 1), the first one shown.
std::vector<QWidget *> pannelli(QWidget *finestra, int n);
// Button slb(indice).
slxButton *bottone(QWidget *parent, int indice, const QString &testo);
QGroupBox *cornice(QWidget *parent, const QString &titolo, int y, int h, int x = margine, int w = 560);

// "Destinazione del rifiuto" on pannello: the frames "Rifiuto consegnato a terzi" (where
// campoTerzi puts the quantity field), "Vettori che hanno trasportato il rifiuto" and
// "Attività di recupero o smaltimento svolte nell'unità locale" with the buttons
// slb(4) "Moduli DR-<sigla>", slb(5) "Moduli TE-<sigla>" and slb(6) "Moduli MG-<sigla>".
void destinazione(QWidget *pannello, const QString &sigla, std::vector<slxButton *> &slb,
                  const std::function<void(QGroupBox *)> &campoTerzi);

// Quantity field i: label lblQta(i), slxText slt(i) on colQta (7 + 3 digits), unit box
// kgt(i) on colUmi, in a row from (x, y).
struct CampoQta {
    slxLabel *etichetta = nullptr;
    slxText *qta = nullptr;
    comboKgt *umi = nullptr;
};
CampoQta campoQta(QWidget *parent, int i, const QString &etichetta, const QString &colQta, const QString &colUmi,
                  int x, int y, int larghezzaEtichetta);
// A quantity field as a sheet not yet saved shows it: its value 0, no text until it
// gets the focus or a value.
void campoVuoto(slxText *campo);

// The button band nomeBanda with slb(0) "Salva scheda", slb(1) "Elimina scheda" and
// slb(2) "Chiudi" and their pictures. Every button of slb (the modules' too, built
// before) runs comando(index); all but "Chiudi" start disabled; delete and close do
// not check the field being left.
slxLabel *barraBottoni(QWidget *finestra, const QString &nomeBanda, std::vector<slxButton *> &slb,
                       const std::function<void(int)> &comando);
// The band along the bottom (top y, width w, height altezza), the three buttons left,
// centre and right.
void disponiBarra(slxLabel *banda, const std::vector<slxButton *> &slb, int y, int w, int altezza);
// "Riepilogo attività": the frames in the left half, "frmMateriali" in the right one; Tab
// reads the two halves one after the other.
void disponiRiepilogo(QWidget *pannello, int w);

// The settings of a code grid: "Cod. CER", "Descrizione", "Quantità" (#,##0.000) and
// "Umi", with these column widths (twips); each sheet adds its own.
QVariantMap impostazioniGriglia(int larghezzaCodice, int larghezzaQuantita, int larghezzaUmi);
// Commits the cell being typed in any of the grids; false when one refused its value.
bool confermaGriglie(const std::vector<slxGrid *> &slg);

// The opener of the module code of family famiglia (sheetDock kind); empty when none.
sheetDock::Crea modulo(const QString &famiglia, int codice);
// The opener of the waste tree.
sheetDock::Crea albero();

} // namespace scheda

class schedaBase : public QWidget {
    Q_OBJECT
public:
    ~schedaBase() override;

    slxForm *form() const { return form_; }
    sheetDock *dock() const { return dock_; }
    bool modificata() const;
    int tabCorrente() const { return tabCorrente_; }

    // ---- controls, named as in the window's design ----------------------------------
    std::vector<slxLabel *> sll;       // 0 the title band, the last the button band
    QTabBar *ts = nullptr;
    std::vector<slxGrid *> slg;
    std::vector<slxText *> slt;        // the quantity fields
    std::vector<comboKgt *> kgt;       // their unit boxes
    std::vector<slxButton *> slb;      // 0 save, 1 delete, 2 close, 3-6 modules

    // ---- what the window does -------------------------------------------------------
    // True when refused (nothing written), false after a save.
    virtual bool salvaScheda() = 0;
    virtual void eliminaScheda() = 0;
    // Opens module button b (3 .. 6) or what the sheet opens for other indices; false
    // when nothing opened.
    virtual bool apriModulo(int b) = 0;
    // The click of slb(b): 0 save, 1 delete, 2 close (through the form), else module b;
    // then, the sheet still open, the focus a box left on a button back in the grid
    // (dopoIlComando).
    void comando(int b);
    // Marks the form changed unless the sheet is loading.
    void segnaModifica();
    // The grid of the tab shown (the first grid on a tab without one).
    slxGrid *grigliaAttiva() const;
    // The grid of the tab shown takes the focus, so that what the user types goes into
    // its highlighted cell (a sheet just opened).
    void fuocoAllaGriglia();
    // Shows tab n's panel `nuovo` in place of `vecchio` with the focus on its first field
    // (slxForm::primoCampo: its grid's cells, at the grid's first cell that takes an entry,
    // or its first entry field): the panel hidden never hands the focus on to a button of
    // the bar below ("Elimina scheda").
    void mostraPannello(QWidget *vecchio, QWidget *nuovo);

protected:
    explicit schedaBase(QWidget *parent);
    // KeyPress of a code grid g: Esc while the code of a "[nuovo]" row is being typed
    // drops what was typed, so the editor closes on the empty entry ("[nuovo]" back,
    // nothing changed) instead of checking the code, and `suggerimento` shows the INS
    // hint again.
    void escNelCodice(slxGrid *g, int keyAscii, slxLabel *suggerimento);
    // After the controls are built: the form on their fields, "Salva scheda" its changed
    // flag, every field change marks the sheet; closing closes the sub-window and
    // brings the home page back.
    void creaForm();
    // "Elimina scheda" and the module buttons follow whether the sheet is stored.
    virtual void abilitaModuli(bool on);
    // The end of every save that was written: the sheet counts as unchanged ("Salva scheda"
    // off), the focus back where the user was typing (the form's rule; after a box, see
    // dopoIlComando).
    void salvata();
    virtual void disponi() = 0;
    void resizeEvent(QResizeEvent *e) override;
    // Tab and Shift+Tab go through the fields of the panel shown in the order a user reads
    // them (ordineTab), then the buttons of the bar.
    bool focusNextPrevChild(bool avanti) override;

    slxForm *form_ = nullptr;
    sheetDock *dock_ = nullptr;
    int tabCorrente_ = 0;
    Value valoreCella_;                // the cell's value when its editing began
    bool caricamento_ = false;

private:
    // After a command of the sheet's buttons that left the sheet open (a save written or
    // refused, a delete or a close not done, a module not opened): the focus a box left on
    // one of its buttons back in the grid where the user was typing, else in the grid of the
    // tab shown (slxForm::dopoIlComando).
    void dopoIlComando(bool salvata);
};
