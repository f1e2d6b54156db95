#pragma once
// What the tests of the sheets with code grids and of their modules (vehicles, RAEE,
// packaging) start from alike: a fixture database with the registered firm, the DR
// operation lists and a declaration; the program started in this process; a sheet
// opened from its menu entry; the state cleared between tests; typing as a user does.
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <vector>
#include "value.h"

class QWidget;
class slxText;
class slxCombo;
class slxGrid;
class QMdiSubWindow;
class QTabBar;
class QComboBox;
class QSize;

namespace sheettest {
// The fixture database in `dir` with Setup holding the firm 01234567897 "ACME SRL".
QString makeBaseDb(const QString &dir);
// The operations of the DR modules: recovery R1-R13 (list 11), disposal D1-D15 (12).
void addOperazioni(const QString &path);
void exec(const QString &path, const QString &sql, const QList<Value> &params = {});
Value scalar(const QString &path, const QString &sql, const QList<Value> &params = {});
// A declaration (SezAnag row of 2025); its saID.
int addDeclaration(const QString &path);
// Starts the program in this process on `db` with declaration sa1 current, after
// registra (the family's windows).
bool startWith(const QString &folder, const QString &db, int sa1, const std::function<void()> &registra);
// startWith, then the main window shown (1280 x 900) and active, as the user has it; each
// modal window opened afterwards is answered Cancel and, with `dialoghi`, its title recorded.
bool startMostrato(const QString &folder, const QString &db, int sa1, const std::function<void()> &registra,
                   QStringList *dialoghi = nullptr);
// Triggers the main window's menu entry `voce`; the forms then loaded.
QList<QWidget *> apriVoce(const QString &voce);
// Italian formats, every dialog answered "Cancel".
void setUpCase();
// Closes the program and clears the forms' state and the docked modules.
void tearDown();
// Typing as the user does: the focus into the control, the keys, Tab out.
void vai(QWidget *w);
void digita(slxText *t, const QString &testo);
void digitaPaese(slxCombo *c, const QString &testo);
// Keys as the keyboard sends them: each to the widget holding the focus of the active
// main window, then Enter.
void tastiera(const QString &testo);
// The keys typed so into the current cell of grid g, then the text that cell shows.
QString tastieraNellaCella(slxGrid *g, const QString &testo);
// Esc pressed where the focus is, `risposta` ready for the question it raises; the
// texts of the boxes shown.
QStringList esc(int risposta);
// A click on the close box in the title bar of a frame of the work area, through the
// main window as the pointer of a user: it hovers the button, then presses and releases.
void clicChiusura(QMdiSubWindow *sub);
// A sheet just opened, then each of its tabs clicked with the pointer (the first one
// last): each time the focus is on a field of the panel shown (pannelli[tab]: a grid's
// cells, an entry field), never on a button of the bar, and a Space typed there shows
// no message and leaves the sheet open.
void fuocoNeiPannelli(QWidget *scheda, QTabBar *schede, const std::vector<QWidget *> &pannelli);

// The main window as on a screen of `schermo`, maximised: the screen less the desktop's
// task bar (40 pixels) and the window's title bar (30).
void schermo(const QSize &schermo);
// A window as the user sees it: whether its scrolling body scrolls, and the controls of
// the body that are not wholly in sight, cut by the body's view, the frame or the work
// area (described; the list empty when all show).
bool corpoScorre(QWidget *finestra);
QStringList nascostiNelCorpo(QWidget *finestra);
// A closed list box as it is drawn: the first column (pixels from the box's left) of
// the text of the item shown, and the share of the place of its mark drawn as the tick
// (green) and as the exclamation mark (amber) of the code and category lists.
struct BoxDisegnata {
    int testo = -1;
    double verde = 0;
    double ambra = 0;
};
BoxDisegnata disegno(QComboBox *box);
// A module window docked below its sheet, as the user sees it: its body shows every
// field without scrolling; its code box (when given) shows the code chosen in one
// column whether it carries the tick, the exclamation mark or no mark, each mark drawn
// as itself. Fails the current test otherwise.
void aspettoModulo(QWidget *finestra, QComboBox *codici);
} // namespace sheettest
