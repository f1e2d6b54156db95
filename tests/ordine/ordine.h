#pragma once
// The Tab order of every window of the sweep's census (tests/strade: the registry's
// windows, the waste sheets and their modules, the sheets with code grids and their
// modules) and of the tools (the verification window, both steps of the export wizard)
// in every layout it takes: as it opens, each tab of its strips, each side or subject of
// a counterpart (a new module), each answer of a group of options that is no side. Tab is
// pressed from the first stop as a keyboard sends it, and each stop it reaches must be
// the next control on screen in the order a user reads it: top to bottom, left to right
// along a row (a control whose vertical centre lies below the bottom of the one before it
// starts a new row; a block is read whole at its place: a scrolling body, by the places
// of its fields, a frame, and the controls and frames that stand in one column, which the
// walk knows of each window itself, never from the program's marks), then the window's
// buttons (those that run a command) in the same order, its save button first while it is
// on (the window holds changes).
//
// Every stop Tab reaches must show the focus it takes (its drawing with the focus differs
// from the one before it had it: a caret, a frame, a selection in the highlight colours),
// and be a control the user sees and can type into or press: not
// what only scrolls (a scroll area, its view or its body), not a widget of a few pixels,
// not one drawn in the colour around it without a frame (a focus stopper), not a locked or
// read-only field, not a hidden one; in sight (inside its window, its frames and its
// scrolling body, covered by nothing); in a group of options, the option chosen. A window
// is walked at the sizes of two screens.
//
// What is a stop is told from the widgets alone: a control that Tab may reach (its focus
// policy takes Tab, shown, enabled), taken whole (a field with its box, a grid with its
// cells and editors, a list), a group of options as its choice (the first one read when
// none is chosen).
#include <QObject>
#include <functional>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include "prove.h"

namespace ordine {

// The faults of the walks of every layout of the window `w`, the family's window
// `finestra` (named `nome` in the faults): one line each, naming the window, the layout
// and the stop.
QStringList percorri(const QString &finestra, const QString &nome, QWidget *w);

// The stops of `w`, the family's window `finestra`, as it stands, in the order a user
// reads them.
QList<QWidget *> attese(const QString &finestra, QWidget *w);

// The registry's program with the tools: the verification window as the menu opens it
// ("verifica"), the same after a run ("verifica eseguita"), and the export wizard at its
// second step, after the verification of a chamber's declarations ("esportazione, passo 2";
// its first step is the registry family's "esportazione").
strade::Famiglia strumenti(const QString &cartella);
// A control described for a message: its kind, name, column and caption.
QString descrivi(QWidget *w);

// From the control of the window `finestra` (the family's window `nome`) that has the focus,
// Tab pressed as the walk presses it until the focus reaches a button that runs a command:
// each stop on the way checked as the walk checks it (a control the user sees and can type
// into or press, in sight, showing the focus it takes, the next in reading order), no box
// opened. The button reached in `bottone` (none when the focus left the window or came back
// to a stop met), each stop described in `fermate`; the faults, one line each, beginning with
// `dove`.
QStringList finoAlBottone(const QString &dove, const QString &nome, QWidget *finestra, QWidget **bottone,
                          QStringList *fermate = nullptr);

// The access keys of the window `finestra` (named `nome` in the faults) as it stands and
// with each tab of its strips shown (tasti.cpp): in `contesi`, a key that two controls
// shown take (buttons, options, check boxes, labels, tabs; one off now too, unless what holds
// it is off), or, in a window of
// the main window's work area or the register of firms, a key of the main window's menus
// ("Schede", "Utilità", "Stampe": its menu would open instead); in `senzaTasto`, for a window
// of the work area or the register, a command (a button, not the navigator's nor the find
// bar's arrows) without a key, or one whose key is not seen where it stands (its drawing the
// same with the key and without, a picture's tool tip not naming it); in a module, a sheet or
// the register, one whose key is not the one the table of the commands' keys gives it
// (tastiComandi.h).
struct Tasti {
    QStringList contesi;
    QStringList senzaTasto;
};
Tasti tasti(const QString &nome, QWidget *finestra);
// The commands of the window `finestra` (named `nome` in the faults) that are off on a new
// record (its command for one clicked first, where it has one), each pressed by its key from
// the field the window put the focus in: as a button that is off takes no click, nothing
// happens, no box, no window, the field not left nor taken in, the command still off. The
// commands pressed, described, in `provati`; the faults, one line each.
QStringList spenti(const QString &nome, QWidget *finestra, QStringList *provati);
// The list buttons of a module or a waste sheet (a button showing a picture alone whose tool
// tip says "Apre ..."), by their tool tips, and the module buttons of a sheet ("Moduli ...",
// on any of its tabs), by their captions.
QStringList pulsantiDelleListe(QWidget *finestra);
// The list button `suggerimento` of `finestra` pressed by its key (Alt and the letter shown
// beside it) from the field that has the focus, its list worked with the keys as the keyboard
// sends them, and what was chosen read back (`db`, the program's database): the register of
// firms (the firm of the module's other counterpart: the module holding its code shown after
// its question, the code in its field), the list of the modules (the other module shown), the
// Reg. (CE) codes (on the foreign side: the code in its field), the list of the sheets (the
// other sheet shown), the waste table (another code: its sheet shown, or a new sheet with
// it); a sheet's module button (the module of its kind docked below the sheet, the keyboard
// in it). The faults, one line each; none when all went so.
QStringList lista(QWidget *finestra, const QString &suggerimento, const QString &db);

// The test class: the family of the sweep made once, each of its windows walked at
// 1366 x 768 and at 1024 x 600 (the main window maximised on such a screen); the access
// keys of each window and, in the modules and the waste sheets, each list by its key; the
// keys of the commands off on a new record.
class Prova : public QObject {
    Q_OBJECT
public:
    explicit Prova(strade::Famiglia (*famiglia)(const QString &cartella));

private slots:
    void initTestCase();
    void cleanup();
    void ordine_data();
    void ordine();
    void tasti_data();
    void tasti();
    void liste_data();
    void liste();
    void spenti_data();
    void spenti();

private:
    // A row for each window of the family.
    void righeFinestre();
    // A case of its own: the program started again, the screen of 1366 x 768, the family's
    // window `finestra` opened for `fai`, its boxes answered by default (their texts in
    // `box`). False when a step failed.
    bool inFinestra(const QString &finestra, const std::function<void(QWidget *)> &fai, QStringList *box = nullptr);

    QTemporaryDir dir_;
    strade::Famiglia f_;
};

} // namespace ordine
