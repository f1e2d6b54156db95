#pragma once
// The program started in this process with the windows of every family registered
// (waste sheets and modules, vehicles, RAEE, packaging), on the packaging modules'
// fixture database (modImbTest.h); the sheets of one declaration that the module windows
// of every family read from, and those windows opened over them.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <Qt>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include "value.h"

class counterpart;
class moduleFrame;
class mgBody;
class schedaBase;
class slxButton;
class slxGrid;
class slxText;
class QTabBar;
class QWidget;

namespace famiglietest {
bool start(const QString &folder, const QString &db, int sa1);

// A RIF and an INT sheet of 170504, an AUT sheet receiving 160104 (list 4), a TRA sheet of
// category 01 receiving 160211 (list 21), an IMB sheet receiving 150101.
struct Schede {
    int rif = 0, intId = 0, vfu = 0, raee = 0, imb = 0;
    // Writes them, with their waste codes and list rows, into `db` for declaration `sa`.
    void scrivi(const QString &db, int sa);
    // Sets what the window of `famiglia` reads its sheet from (qubClass, idScheda, ...).
    void pubblica(const QString &famiglia) const;
};

// What the tests of the module windows start from: a new fixture database in `cartella`
// (`prima`, when given, runs on it first), one declaration with the sheets of `schede`,
// the program started over it and the module windows shown 1000 x 640. The database's
// path, "" when the program did not start.
QString avviaConSchede(const QString &cartella, Schede &schede, const std::function<void(const QString &db)> &prima = {});

// The module window of `famiglia` ("RT", "DR", "TE", "MG", "UO", "UD", and "RT-", "DR-",
// "TE-", "MG-" of "VEIC", "RAEE", "IMB") over its sheet: built, shown 1000 x 640, started (with its
// code list filled) and active.
moduleFrame *apriModulo(const QString &famiglia, const Schede &schede);
// The families whose module windows have a counterpart with sides ("Italia", "Estero"),
// and those of the carriers (a code and a name, no side), as apriModulo names them.
inline const char *const famiglieConLati[] = {"RT", "DR", "UO", "UD", "RT-VEIC", "DR-VEIC", "RT-RAEE", "DR-RAEE", "RT-IMB", "DR-IMB"};
inline const char *const famiglieTrasportatori[] = {"TE", "TE-VEIC", "TE-RAEE", "TE-IMB"};
// The module window of `famiglia` on a new module: opened (apriModulo), the modules of
// its sheet (and code) deleted from `db` and the window reloaded.
moduleFrame *moduloNuovo(const QString &famiglia, const Schede &schede, const QString &db);
// The window closed and deleted, what it shows dropped without a question.
void chiudiSenzaDomande(moduleFrame *w);
// A column (or an expression over the columns) of the module the window shows, read from
// `db`; and the rows of the window's table.
Value colonnaModulo(const QString &db, moduleFrame *w, const QString &espressione);
int righeModuli(const QString &db, moduleFrame *w);
// An Italian module of the window's sheet (and code), stored, then shown by the window;
// its key.
int aggiungiModulo(const QString &db, moduleFrame *w, const QString &codFisc, const QString &ragSoc);
// A module of the window's sheet (and code) with the columns `campi` (name, value), stored,
// then shown; its key.
int aggiungiModulo(const QString &db, moduleFrame *w, const QList<QPair<QString, Value>> &campi);
// The modules of the window's sheet (and code) deleted from `db`, the window reloaded: it
// stands on a new module.
void svuotaScheda(const QString &db, moduleFrame *w);

// ---- the windows worked as a user works them ----------------------------------------------

// Lets the event loop run and deleted widgets go.
void pompa();
// A click with the pointer on the widget (at its centre), on a tab of the strip.
void clic(QWidget *w);
// A click into an entry field, on its text.
void clic(slxText *t);
// Keys to the control holding the focus, as the keyboard sends them ("\t" Tab).
void batti(const QString &testo);
// One key (with its modifiers: Shift+Tab is Qt::Key_Backtab with Shift) to the control
// holding the focus.
void tasto(Qt::Key k, Qt::KeyboardModifiers modificatori = Qt::NoModifier);
// The texts of the boxes the message service has shown, in their order.
QStringList testiBox();
// A click into an entry field, its whole text typed over with `testo` (deleted when it is
// empty), then Tab.
void sovrascrivi(slxText *t, const QString &testo);
// "Salva modulo" clicked on a module with a change that its checks refuse: the texts of the
// boxes the click showed (its message), the module left changed and unsaved.
QStringList salvaRifiutato(moduleFrame *w);
// A counterpart module typed on from the field after the name, with Tab after every
// field, as the side chosen asks: the municipality ROMA and the street VIA ROMA, or the
// country FRANCIA and the first treatment type where the module names one; the quantity 5 and,
// where the foreign side splits it, all of it to its first part. Up to "Salva modulo"
// (true when Tab reaches it), or with `finoAllaQuantita` up to the quantity, where 5 is
// typed and left, not yet taken in.
bool compilaConTab(moduleFrame *w, counterpart *cp, bool finoAllaQuantita = false);
void tab(QTabBar *ts, int i);
// Fields filled in the order a user reads them on screen (top to bottom, left to right
// along a row), whatever order a test names them in: each entry a field and what is typed
// into it (a Tab after it lands on the next one read, never on one the test fills later).
struct DaRiempire {
    QWidget *campo;
    std::function<void()> riempi;
};
void nellOrdineDelloSchermo(QList<DaRiempire> campi);
// The widget with the focus, described (its class, its name, its parent's name).
QString fuoco();
// The button of `w` captioned `testo`, or nullptr.
slxButton *bottone(QWidget *w, const QString &testo);
// The sheet of the menu entry `voce` (a sheet with code grids, the waste or the
// intermediation sheet), opened.
QWidget *apriScheda(const QString &voce);
// The module window open, or nullptr.
moduleFrame *modulo();
// A click with the pointer on cell (riga, colonna) of the grid, scrolled into sight: true
// when it is then the current cell and the grid's cells have the focus.
bool clicCella(slxGrid *g, int riga, int colonna);
// The row of the grid whose column `colonna` holds `testo` (0 when none).
int rigaDi(slxGrid *g, int colonna, const QString &testo);
// The sheet of menu entry `voce` opened, the grid holding the code `codice` in its first
// column shown (its tab clicked): the grid, its row in `riga`; nullptr when none holds it.
slxGrid *grigliaDelCodice(const QString &voce, const QString &codice, schedaBase *&s, int &riga);
// The sheet of `voce` opened, then its button `testo` clicked (on the tab that shows it):
// the module docked below it; the sheet in `scheda`, when given.
moduleFrame *apriDallaScheda(const QString &voce, const QString &testo, QWidget **scheda = nullptr);
// The module windows with a counterpart, as the user opens them from their sheet: the row's
// name, the menu entry of its sheet, the caption of the sheet's button; whether the module is
// one of carriers (a code and a name, no side).
struct ModuloControparte {
    const char *nome, *voce, *bottone;
    bool trasportatori() const { return QByteArray(nome).startsWith("TE"); }
};
inline const ModuloControparte moduliControparte[] = {
    {"RT", "smRIF", "Moduli RT"},           {"DR", "smRIF", "Moduli DR"},           {"TE", "smRIF", "Moduli TE"},
    {"UO", "smINT", "Moduli UO"},           {"UD", "smINT", "Moduli UD"},           {"RT-VEIC", "smAUT", "Moduli RT-VEIC"},
    {"DR-VEIC", "smAUT", "Moduli DR-VEIC"}, {"TE-VEIC", "smAUT", "Moduli TE-VEIC"}, {"RT-RAEE", "smTRA", "Moduli RT-RAEE"},
    {"DR-RAEE", "smTRA", "Moduli DR-RAEE"}, {"TE-RAEE", "smTRA", "Moduli TE-RAEE"}, {"RT-IMB", "sms10", "Moduli RT-IMB"},
    {"DR-IMB", "sms10", "Moduli DR-IMB"},   {"TE-IMB", "sms10", "Moduli TE-IMB"},
};
// The operations of the MG modules: recovery (list 1) and disposal (list 2) with the
// landfill's D1 first, as the real list has it.
void operazioniMG(const QString &db);
// The MG module of each family as apriDallaScheda opens it: the row's name, the menu entry
// of its sheet, the caption of the sheet's button.
struct ModuloMG {
    const char *nome, *voce, *bottone;
};
inline const ModuloMG moduliMG[] = {{"MG", "smRIF", "Modulo MG"},
                                    {"MG-VEIC", "smAUT", "Moduli MG-VEIC"},
                                    {"MG-RAEE", "smTRA", "Moduli MG-RAEE"},
                                    {"MG-IMB", "sms10", "Moduli MG-IMB"}};
// The columns "voce" and "bottone", a row of each MG module named after it.
void righeMG();
// The MG module of `voce` opened with the button `testo` (apriDallaScheda), its body in
// `corpo`: the module, nullptr when it did not open or has no body.
moduleFrame *apriMG(const QString &voce, const QString &testo, mgBody *&corpo);
// The same for the running test row's columns `voce` and `bottone`.
moduleFrame *apriMGDellaRiga(mgBody *&corpo);

// The test class of the tests of the module windows built alone over their sheets: the
// program started over a new fixture database with the sheets of one declaration
// (avviaConSchede, `prima` given to it) before the first test, closed after the last; the
// code band's remembered keys forgotten before each test.
class ProvaModuli : public QObject {
    Q_OBJECT
public:
    explicit ProvaModuli(std::function<void(const QString &db)> prima = {}) : prima_(std::move(prima)) {}

protected:
    QTemporaryDir dir_;
    QString db_;
    Schede schede_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

private:
    std::function<void(const QString &db)> prima_;
};

// The test class of the tests that open the sheets from the main window's menu, their
// modules docked below them: a new fixture database with one declaration and the sheets
// of `schede_` (`righe`, when given, run on it then), the program started over it, its main
// window shown 1280 x 900 and active, before the first test; closed after the last. After
// each test the module's changes are dropped and the home page comes back, any question
// answered No. With `Spedito`, the database is a copy of the one the build makes, with its
// lists, the registered firm and one declaration with the RIF sheet of 170504 alone
// (schede_.rif).
class ProvaDalMenu : public QObject {
    Q_OBJECT
public:
    enum Base { Fixture, Spedito };
    explicit ProvaDalMenu(std::function<void(const QString &db)> righe = {}, Base base = Fixture)
        : righe_(std::move(righe)), base_(base)
    {
    }

protected:
    QTemporaryDir dir_;
    QString db_;
    int sa_ = 0;
    Schede schede_;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

private:
    std::function<void(const QString &db)> righe_;
    Base base_;
};

} // namespace famiglietest
