#pragma once
// Docking of a child window below a sheet: what the waste sheet RIF, the intermediation
// sheet INT and the vehicle, RAEE and packaging sheets share when they open a module, the
// list of their sheets or the waste catalogue tree.
//
// The sheet owns one sheetDock and tells it which of its widgets take part:
//
//   dock = new sheetDock(this);
//   dock->primaBanda = sll[6];            // the first band below the header
//   dock->bandaInferiore = sll[5];        // hidden while a child is open
//   dock->daDisabilitare = {slb[0], slb[1], nav};
//   dock->pubblica = [this] { ...ids into qubClass... };
//   dock->dopoSelettore = [this](int code) { ...take the picker's choice... };
//
// apri(code, crea), in this order: nothing when formAttivo already holds the code; the
// bottom band is hidden; the sheet shrinks to its header (the top of the first band
// plus the frame of its window); pending events are let through once; `pubblica` runs;
// formAttivo becomes the code; `crea` builds and shows the child (which places itself
// with colloca()); the listed controls and then the sheet itself are disabled. Its frame
// in the work area stays enabled for its close box, which closes both windows as the
// main window's close does: the docked window's question first, then the sheet's (a
// Cancel, or a save refused, keeps both open), then both close without asking again.
// Activating the sheet's frame while a child is open hands the keyboard to the child.
//
// The child gets the dock as an explicit pointer. When it unloads it calls
// figlioChiuso(): a module first sets formAttivo to 0 (figlioChiuso(true) does it), a
// picker (codes `codiciSelettori`, 80 and 90 by default) leaves it. The sheet is then
// enabled at once, and restored right after the child has gone (ripristina(), the
// sheet's Activate): full height (the work area's, at least 8355 twips), the bottom
// band and the listed controls back, the sheet the active window again; after a
// picker `dopoSelettore(code)` runs and formAttivo becomes 0. A module's close does
// not move the focus (it goes back where it was before the child opened).
//
// Module windows are not known here: each sheet kind ("RIF", "INT", ...) has a table of
// openers by code, which the module windows' library fills (registraModulo). A code
// without an opener opens nothing and shrinks nothing.
#include <QObject>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

class sheetDock : public QObject {
    Q_OBJECT
public:
    explicit sheetDock(QWidget *sheet);
    ~sheetDock() override;

    // The full height of a sheet, in twips: the work area's height, at least 8355.
    static constexpr int altezzaMinimaTwips = 8355;
    static int altezzaPienaTwips(int areaTwips);
    // The same in pixels (8355 twips are 557 pixels).
    static int altezzaPienaPixel(int areaPixel);
    // The smallest full height of this dock's sheet, in twips (RIF 8355; 0: none, the
    // work area's height whatever it is, as the intermediation sheet INT wants).
    int minimoTwips = altezzaMinimaTwips;
    // The full height of this dock's sheet in pixels for a work area of `areaPixel`.
    int altezzaPiena(int areaPixel) const;

    QWidget *scheda() const { return sheet_; }
    // The frame that stands in the work area: the sheet's sub-window, or the sheet.
    QWidget *cornice() const;

    // ---- what the sheet sets ------------------------------------------------------
    QPointer<QWidget> primaBanda;        // its top is the header's height
    QPointer<QWidget> bandaInferiore;    // hidden while docked
    QList<QPointer<QWidget>> daDisabilitare;
    QList<int> codiciSelettori{80, 90};
    std::function<void()> pubblica;
    std::function<void(int code)> dopoSelettore;

    // ---- sizes ----------------------------------------------------------------------
    // The work area (the main window's client area, in pixels); without a main window
    // a screen-free default of 1024 x 700.
    static QSize areaLavoro();
    // Header height of the sheet's frame in pixels (first band's top plus the frame).
    int altezzaTestata() const;
    // Places the sheet at the top left of the work area at full size (the width less a
    // scroll bar when the work area is lower than the minimum).
    void dimensionaScheda();
    // Where a docked child stands: below the sheet, the work area's width and the rest
    // of its height.
    QRect areaFiglio() const;
    // Places the child (its sub-window when it has one) in areaFiglio(); returns the
    // inner size the child has for its controls.
    QSize colloca(QWidget *child) const;
    // A sheet higher than the work area (its minimum height) stands in a work area that
    // scrolls: a control of the sheet that takes the focus (Tab, a click, a check giving
    // it back) is brought wholly into sight, the work area scrolled as far as needed
    // (corpoScorrevole::mostraIntero, as a scrolling body does).

    // ---- opening and closing ------------------------------------------------------
    using Crea = std::function<QWidget *(sheetDock &)>;
    // Opens the child with this code; false when nothing opened (code already open, or
    // `crea` gave no window).
    bool apri(int code, const Crea &crea);
    bool apertoFiglio() const { return !figlio_.isNull(); }
    QWidget *figlio() const { return figlio_; }
    // Whether the sheet stands shrunk to its header (a child open, or just closed and
    // the sheet not yet restored).
    bool ridotta() const;

    // Called by the child when it unloads (modulo: also sets formAttivo to 0).
    void figlioChiuso(bool modulo);
    // The sheet's Activate: restores a shrunk sheet; after a picker takes its choice.
    void ripristina();

    // ---- module openers -------------------------------------------------------------
    using Apertura = std::function<QWidget *(sheetDock &dock, int code)>;
    // Registers (or removes, with an empty function) the opener of module `code` of
    // the sheets of kind `tipo` ("RIF", "INT", ...).
    static void registraModulo(const QString &tipo, int code, Apertura apertura);
    static Apertura modulo(const QString &tipo, int code);
    static void cancellaModuli();   // tests

signals:
    // The sheet has been restored after its child closed (code of the child).
    void ripristinata(int code);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The close box of the sheet with a child open: both asked, then both closed.
    bool chiudiConFiglio();
    void chiudiEntrambi();
    void collegaAttivazione();
    bool attivazioneCollegata_ = false;
    QPointer<QWidget> fuocoPrima_;   // the sheet's control that had the focus
    QPointer<QWidget> sheet_;
    QPointer<QWidget> figlio_;
    int codice_ = 0;
    int altezzaTestata_ = 0;
    bool ridotta_ = false;
};
