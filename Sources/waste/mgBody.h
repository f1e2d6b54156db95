#pragma once
// The body of an MG module window: what the local unit did itself with a waste, on
// four tabs over the same module:
//
//   "Recupero"              grid slg[0], the recovery operations (Codici list 1)
//   "Smaltimento"           grid slg[1], the disposal operations (list 2), and below it
//                           the landfill frame frmDep[0]: slt[0] (tonnes) and the class
//                           boxes chkDisc[0..2]
//   "Smaltimento art. 191"  grid slg[2], the disposal operations again, and the frame
//                           frmDep[1]: slt[1] (tonnes) and the boxes chk191[0..2]
//   "Giacenza al 31/12"     the frame Frame1: the stock to recovery slt[2] kgt[2] and to
//                           disposal slt[3] kgt[3]
//
// One body over a table set (mgTabelle): the waste sheet's MG module window puts its
// plant type, navigator and list around it; the vehicle, RAEE and packaging MG windows
// put their code band around it, each with its own tables.
//
// The body shows values (mostraModulo / nuovoModulo), reads them back (valori), checks
// them (controlla: message, tab and focus) and writes them inside the transaction of the
// module's save (scriviColonne, scriviRighe). It reports every change the user makes
// with `modificato`; the window marks its changed flag. The fields have no column
// binding: the window's validation hands them to valida(). The window registers the tab
// strip with its form (slxForm::seguiSchede), which checks the field being typed on a
// panel before its tab leaves it and gives the focus to the panel shown.
#include <QWidget>
#include <QList>
#include <QPair>
#include <vector>
#include <optional>
#include "mgRecords.h"
#include "opGrids.h"

class QTabBar;
class QGroupBox;
class QAbstractButton;
class QCheckBox;
class slxGrid;
class slxText;
class slxLabel;
class comboKgt;
class Recordset;

class mgBody : public QWidget {
    Q_OBJECT
public:
    explicit mgBody(const mgTabelle &tabelle, QWidget *parent = nullptr);
    ~mgBody() override;

    const mgTabelle &tabelle() const { return t_; }

    // ---- controls, indexed as their names say ---------------------------------------
    QTabBar *ts = nullptr;
    std::vector<slxLabel *> sllPan;       // 0 .. 3
    std::vector<slxGrid *> slg;           // 0 .. 2, made by `ops`
    griglieOperazioni *ops = nullptr;
    std::vector<QGroupBox *> frmDep;      // 0 .. 1
    QGroupBox *Frame1 = nullptr;
    std::vector<slxText *> slt;           // 0 .. 3
    std::vector<comboKgt *> kgt;          // 0 .. 3; only 2 and 3 exist
    std::vector<QCheckBox *> chkDisc;     // 0 .. 2
    std::vector<QCheckBox *> chk191;      // 0 .. 2

    static const QString testoTab[4];     // "Recupero", "Smaltimento", ...

    // ---- building ---------------------------------------------------------------------
    // Fills the grids from the Codici lists 1 and 2 (list 2 twice): every row with
    // quantity 0 and unit "Kg". False (and the error box) when the lists cannot be read.
    bool caricaCodici(Connection &cn);
    // The grids' layout: per grid its position and codes (quantities as shown now).
    const QList<oprows::Griglia> &schema() const;
    void setHelpContext(int id);

    // ---- showing ----------------------------------------------------------------------
    // Shows the module of the recordset's current row (its columns by the table set) and
    // its operation rows; the first tab comes forward.
    // False when the module's rows could not be read (told): nothing of it shown then, and
    // nothing typed over the module shown before left on screen (the question before the
    // move dropped it).
    bool mostraModulo(const Recordset &rs, Connection &cn);
    // A new module: every quantity 0, every unit "Kg", no class; the first tab.
    void nuovoModulo();
    // Every grid row back to 0 "Kg"; the current cell on the first quantity that takes an
    // entry (past the landfill's rows of the disposal grids).
    void azzeraGriglie();
    // Puts values on screen (the grids by their codes), counting no change.
    void imposta(const mgValori &v);
    // What the screen shows.
    mgValori valori() const;
    // The values of an empty module over this body's grids.
    mgValori vuoti() const;

    // ---- tabs -------------------------------------------------------------------------
    int pannello() const { return pannello_; }
    void selezionaTab(int indice);
    void mostraPrimoTab();

    // ---- changes ----------------------------------------------------------------------
    bool caricamento() const { return caricamento_; }
    // The validation of a control being left, when it is one of the body's (true then):
    // quantities through Match (a refused text keeps the focus), unit boxes by Changed,
    // the grids' own editors are left to the grids.
    bool valida(QWidget *control, bool &cancel);

    // ---- check and save ---------------------------------------------------------------
    // The check with its message: the tab concerned comes forward, the message is shown
    // and the focus goes to the quantity concerned. True when the module may be saved.
    bool controlla(bool memorizzato);
    // The save in the module frame's transaction: the body's columns on the module row
    // being written, then (the row's key known) the operation rows. False: a value was
    // refused, or a statement failed (`errore`); the caller rolls back.
    bool scriviColonne(Recordset &rs) const;
    bool scriviRighe(Connection &cn, qint64 idModulo, DbError *errore = nullptr) const;
    // (A window without the module frame saves valori() with salvaMG, which opens its
    // own transaction.)

    // The controls that the window disables while a list is shown over it: the tab strip
    // and the panel shown.
    QList<QWidget *> daDisabilitare() const;

signals:
    // The user changed something of the module.
    void modificato();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void costruisci();
    void disponi();
    QGroupBox *cornice(QWidget *parent, int indice);
    void classeCliccata(std::vector<QCheckBox *> &gruppo, int k, bool spuntata);
    void mostraPannello(int indice);
    void segna();

    mgTabelle t_;
    int pannello_ = 0;
    bool caricamento_ = false;
    // The landfill units as read (kept while their quantities are), and the boxes of a class.
    std::optional<Value> umiDepLetta_, umi191Letta_;
    static QList<QAbstractButton *> caselle(const std::vector<QCheckBox *> &gruppo);
};
