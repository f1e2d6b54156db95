#pragma once
// The program's frame: a multiple-document main window titled "Qub 2026" whose work
// area holds the home page, one sheet with the windows docked below it, or the list
// of exports; the menus that open every sheet and tool; the status bar with its three
// panels.
//
// Form switching: cambiaForm(id) prepares the work area before a form is opened and
// showLogo() brings the home page back when a sheet closes (see below). Sheets are
// opened by form id through openers registered with registraForm(); an id without an
// opener opens nothing and says so in the status bar.
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QMenu;
class QAction;
class Logo;

class mainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit mainForm(QWidget *parent = nullptr);
    ~mainForm() override;

    // The one main window (nullptr when none).
    static mainForm *instance();

    // ---- Menus ------------------------------------------------------------------
    // Sets the menus from the state of the data (user, current declaration, previous
    // year's database). Call after anything that changes them.
    void abilitaMenu();
    // Whether a current file is open, as the status bar and the home page tell it: with none,
    // status-bar panel 2 and the home page say that no archive is linked (and where to link
    // one); called by abilitaMenu.
    void mostraArchivio();
    // The entries by their names: "mmSchede", "mmUtil", "mmPrint", "mmInfo",
    // "mmSviluppo" (the menus' own actions), "sms", "smu", "sme", "smI", "smp", "smh",
    // "smSviluppo" with an index, "smRIF", "smMat", "smINT", "smAUT", "smROT",
    // "smFRA", "smTRA", "smCR". nullptr when unknown.
    QAction *voce(const QString &nome, int indice = -1) const;

    // ---- Status bar -------------------------------------------------------------
    // Panels 1 to 3; panel 2 is the current declarant, panel 3 the warning icon of the
    // regional-settings check.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);
    QLabel *panel(int panel) const;
    // Shows or hides the warning icon of panel 3 (with its tool tip).
    void mostraAvvisoFormati(bool visibile);
    bool avvisoFormatiVisibile() const;
    // What a click on panel 3 does (also reachable from tests).
    void clickPannello(int panel);
    // The last regional-settings report; empty when the settings are right.
    QString m_strLastErrFormato;

    // ---- Work area ---------------------------------------------------------------
    QMdiArea *area() const { return area_; }
    // Shows a window as a child of the work area; it is closed and deleted when it
    // closes. The child windows count as loaded forms until then, in the order shown.
    QMdiSubWindow *mostraFiglio(QWidget *form, bool senzaBordi = false);
    // The loaded child windows, first shown first.
    QList<QWidget *> formCaricati() const;
    // Before the loaded windows close without their close question (the form switcher,
    // the program's end): each window holding unsaved changes asks its own question,
    // the windows docked below a sheet first, each box titled with its window's name. True
    // to go on (saved, or changes to be dropped); false when a question was cancelled or a
    // save refused: then nothing is to close, and the windows stay as they are (a window
    // saved meanwhile stays saved, one answered No shows again what is stored).
    bool chiediSalvaFigli();
    // The operating system ends the session (SIGTERM at a logout, a desktop that does not
    // let the program ask): the close that follows asks nothing.
    void fineSessione();
    // The desktop asks before it ends the session whether the program may end
    // (commitDataRequest). With interaction allowed, every window holding unsaved changes
    // asks its question as the program's own close asks it: false when one is answered
    // "Annulla" (the desktop is then asked to cancel the logout) or a save is refused.
    // Once answered (or without interaction, today's rule) the close that follows asks
    // nothing, until the user presses a key or a mouse button: a session that did not end
    // (another program cancelled the logout) gives the close its questions back.
    bool chiusuraDiSessione(bool interazione);

    // The home page while it is loaded.
    Logo *logo() const;
    void setLogo(Logo *l);

    // ---- Openers of forms by id ------------------------------------------------
    // Sheets (ids 1 to 13), the export list (12) and the tools shown from the menus
    // (105 to 108) register how they are opened; main.cpp registers every window the
    // program is built with. A registered opener replaces the previous one.
    using FormOpener = std::function<void()>;
    static void registraForm(int id, FormOpener opener);
    static bool formRegistrata(int id);
    static void cancellaRegistro();   // tests
    // Opens the form with this id (after cambiaForm): true when an opener exists;
    // otherwise the status bar says that the window is not available.
    bool apriForm(int id);
    // The caption of the form with this id ("" when unknown).
    static QString titoloForm(int id);

    // Text of the status-bar message when an id has no opener.
    static QString msgNonDisponibile(int id);

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void creaMenu();
    void menuScheda(int id);     // cambiaForm(id), and when true open the sheet
    void menuTool(int id);       // cambiaForm(id), then open the tool in any case
    void chiudiFigli();

    QMdiArea *area_ = nullptr;
    QLabel *panels_[3] = {nullptr, nullptr, nullptr};
    QMap<QString, QAction *> voci_;
    QList<QPointer<QMdiSubWindow>> caricati_;
    QPointer<Logo> logo_;
    bool chiuso_ = false;
    bool fineSessione_ = false;
    bool attesaFineSessione_ = false;   // the session's end announced, not yet come
};

// ---- Form switching -----------------------------------------------------------
// Prepares the work area for the form `id`: false when it is already the current
// form (`formCorrente`); true otherwise, after closing every loaded form (without
// questions: `chiusuraForms` is 2 meanwhile) unless `id` is a tool (> 100) asked for
// over the home page; when a tool follows, the home page is shown again.
// Before anything closes, the windows with unsaved changes ask their question
// (mainForm::chiediSalvaFigli); when the user cancels there (or a save is refused)
// nothing closes and the answer is false: the caller opens nothing.
bool cambiaForm(int id);
// cambiaForm before a tool, which opens also when it is the current form already:
// true when the tool is to be opened, false when the user cancelled the switch.
bool preparaStrumento(int id);
// Called by every sheet at the end of its unload: shows the home page again unless
// cambiaForm is closing the forms.
void showLogo();
