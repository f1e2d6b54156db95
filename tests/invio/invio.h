#pragma once
// Enter on every button of every window and dialog of the program: each button that takes
// the focus is given it as a user does (Tab from where the focus is, Shift+Tab, and for a
// button that Tab never reaches, as a click would give it, setFocus), then Return, or the
// keypad's Enter, is pressed where the focus is, as the keyboard sends it; what the button
// does must then have happened: a save stored (read from its column), a window closed or
// opened, a question asked, a file dialog asked, a list shown, a step changed...
//
// A window is a table of rows, one per button (its caption, or its tooltip when it shows a
// picture alone), each with what the user sees after it. The census of each window keeps
// its own account: every button of the window shown and taking the focus (on each of its
// tabs) must have its row, and every row's button must be there. The questions a press asks
// are the row's, each answered as the row says; any other box fails the row, and so does a
// question asked twice (a button pressed twice).
#include "prove.h"
#include "aperture.h"
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class QDialog;

namespace invio {

// What the press left behind, for the row's checks.
struct Ambiente {
    QPointer<QWidget> finestra;   // the window of the row
    QPointer<QWidget> pulsante;   // the button pressed
    QString db;                   // the database file
    strade::Fotografia foto;      // the database before Enter
    QStringList dialoghi;         // the modal windows the press opened (their class)
    QStringList aperti;           // the files handed to the system
    QString nota;                 // what `prima` noted for `dopo` (a column, a count, an id)
    qint64 numero = 0;
    QString nome;
    strade::Controllo campo;      // the field `prima` changed or looked at
};

// A box the press must ask: a part of its text, and the answer given.
struct Domanda {
    QString testo;
    int risposta;
};

struct Caso {
    using Controllo = std::function<QString(Ambiente &)>;
    Caso(const QString &pulsante, const QString &effetto, Controllo prima, Controllo dopo, const QList<Domanda> &domande = {})
        : pulsante(pulsante), effetto(effetto), prima(std::move(prima)), dopo(std::move(dopo)), domande(domande)
    {
    }
    QString pulsante;   // its caption, or its tooltip
    QString effetto;    // what the user sees, said as the row's name
    // Before the focus goes to the button: the state it acts from (a change typed, a tab
    // shown). "" or the fault.
    Controllo prima;
    // After Enter: "" when what the button does has happened, else what is missing.
    Controllo dopo;
    QList<Domanda> domande;
    // A modal window the press opens, run inside the press: its result (default: closed
    // without a choice).
    std::function<int(QDialog *, Ambiente &)> dialogo;
    // The file names the file dialogs of the press are answered with ("" cancels).
    QStringList nomiFile;

    Caso &conDialogo(std::function<int(QDialog *, Ambiente &)> d)
    {
        dialogo = std::move(d);
        return *this;
    }
    Caso &conFile(const QString &nome)
    {
        nomiFile << nome;
        return *this;
    }
};

struct Finestra {
    Finestra(const QString &nome, strade::Uso usa, const QList<Caso> &casi, const QStringList &altrove = {})
        : nome(nome), usa(std::move(usa)), casi(casi), altrove(altrove)
    {
    }
    QString nome;
    // Opens the window as the user does and runs `dentro` while it is open.
    strade::Uso usa;
    QList<Caso> casi;
    // The buttons shown in this state of the window whose rows are another state's.
    QStringList altrove;
};

// A program of the sweep: a family of windows on the database its `prepara` makes.
struct Banco {
    strade::Programma programma;
    std::function<bool(strade::Programma &)> prepara;
    QList<Finestra> finestre;
};

// The program of the bench running (for a window that starts it again).
const strade::Programma &programmaInCorso();
// A bench on the program and the base database of a family of the sweep.
Banco daFamiglia(const strade::Famiglia &f);

// The benches.
Banco registro(const QString &cartella);
Banco rifiuti(const QString &cartella);
// The sheets with code grids of vehicles, RAEE and packaging; their modules.
Banco schedeFamiglie(const QString &cartella);
Banco moduliFamiglie(const QString &cartella);
Banco strumenti(const QString &cartella);

// ---- what the rows are built of ----------------------------------------------------------

// The buttons of `finestra` that take the focus (its own, not those of a window docked in
// it, nor a tab strip's arrows), shown now.
QList<QWidget *> pulsanti(QWidget *finestra);
// A button's name: its caption without the access key's "&", else its tooltip.
QString nomeDi(QWidget *b);
// Its name in `finestra`: with its object's name in brackets when another button shown
// there has the same ("Chiudi [slb6]").
QString nomeIn(QWidget *finestra, QWidget *b);
// The button of `finestra` so named, shown now (a tab of its strips clicked until it shows
// when it is on a panel not shown); nullptr when none.
QWidget *pulsante(QWidget *finestra, const QString &nome);
// The focus onto `b` as the user gives it: Tab from where the focus is, else Shift+Tab,
// else (a button Tab does not stop on) setFocus as a click gives it. How it came ("Tab",
// "Maiusc+Tab", "clic"); "" with the fault in `perche`.
QString raggiungi(QWidget *finestra, QWidget *b, QString *perche);

// A window of the work area opened from its menu entry (found open).
strade::Uso dalMenu(const QString &voce, const char *classe);
// A modal window opened by `apri` (a menu entry triggered, a button clicked), of class
// `classe`, shown and driven inside its run; the windows it opens go to the row's
// `dialogo` (by `inoltra`).
strade::Uso modale(const std::function<void()> &apri, const char *classe);
// A modal window of class `classe` opened by a click on the button `pulsante` finds in the
// window `usa` opens (a button of a toolbar, a picture beside a field: the mouse's).
strade::Uso modaleDal(const strade::Uso &usa, const std::function<QWidget *(QWidget *)> &pulsante, const char *classe);
// The window a modal window of the row opened (through the runner), recorded and run by
// the row's `dialogo`. Set by the sweep while it presses.
void inoltraA(const std::function<int(QDialog *)> &f);

// The checks.
QString chiusa(Ambiente &a);                  // the window is gone
QString restaAperta(Ambiente &a);             // the window is still there
// A change of the window's first entry field typed (its `prima`), then the press: the
// change is in the column the field is bound to, and the window holds no change.
QString cambiaUnCampo(Ambiente &a, const strade::Finestra &f);
QString salvata(Ambiente &a);
// The number of rows of `tavola` (with the condition `dove`), noted (a fault when there is
// none and `almenoUna`); after the press it is `differenza` more.
std::function<QString(Ambiente &)> contaRighe(const QString &tavola, const QString &dove = QString(), bool almenoUna = true);
std::function<QString(Ambiente &)> righeCambiate(int differenza);
// A modal window of class `classe` was opened by the press.
std::function<QString(Ambiente &)> apertoDialogo(const QString &classe);
// A file dialog of the kind asked through the message service.
std::function<QString(Ambiente &)> dialogoFile(int tipo);
// A file of extension `estensione` handed to the system.
std::function<QString(Ambiente &)> fileAperto(const QString &estensione);
// Nothing more than the questions of the row: the database as it was.
QString nienteScritto(Ambiente &a);

// Lets the event loop run and deleted widgets go.
void pompa();

// The rows every window of records has.
// Its save button: a field changed by keyboard, then the press stores it.
Caso salva(const QString &pulsante, const strade::Finestra &f);
// Its button for a new record: the field shown first with a value is blank after the press.
Caso nuovoRecord(const QString &pulsante, const strade::Finestra &f);
// Its delete button: the question answered "Sì", one row of `tavola` fewer.
Caso elimina(const QString &pulsante, const QString &tavola, const QString &dove = QString());
// A button that closes the window.
Caso chiudi(const QString &pulsante);

// The rows of a module window of any family: "Salva modulo", "Nuovo modulo" (when the
// window has it), "Elimina modulo", "Chiudi".
QList<Caso> righeModulo(const strade::Finestra &sf, bool nuovo);

// ---- the test class ----------------------------------------------------------------------

// A bench made in a folder of its own, its base database prepared once, each row started
// from it: the census of each window, then each button with Return and with the keypad's
// Enter.
class Prova : public QObject {
    Q_OBJECT
public:
    explicit Prova(Banco (*banco)(const QString &cartella));

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void censimento_data();
    void censimento();
    void invio_data();
    void invio();

private:
    QTemporaryDir dir_;
    Banco b_;
};

} // namespace invio
