#pragma once
// The program with windows on a real X server, as a user has it: an Xvfb server on a free
// display with the openbox window manager, the program started on it as its own process
// (its test build qub2026spia: the program's own body with an observer that tells where
// its controls are, tests/schermo/spia), keys and clicks sent through the server with
// xdotool. A box is a top-level window of its own: the boxes shown are counted on the
// server. The tests wait for states (a window shown or gone, the program's answer),
// never for a fixed time, but for the one pause the key guard of the boxes asks
// (GuardiaTasti::pausa): a key answering a box is sent once the box has been on the
// screen longer than that.
#include <QPoint>
#include <QRect>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace schermo {

// Xvfb on a free display (the server names it: -displayfd) and openbox on it. A tool
// missing, or a server that does not start, is a failure with its reason.
class Server {
public:
    Server() = default;
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    bool avvia(QString *perche);
    QString display() const { return display_; }
    // The environment of a program on this display (xcb), without the test's own.
    QProcessEnvironment ambiente() const;
    // A tool of the X server (xdotool, xwininfo, import) run on this display: its exit
    // code and its standard output.
    int esegui(const QString &programma, const QStringList &args, QString *uscita = nullptr) const;
    // The windows shown on the screen whose title is `titolo` exactly (`inizio`: begins with
    // it), without regard to case, as xdotool's search names them (their ids in decimal).
    // Read through a connection of the test's own: the waits ask it again and again, and a
    // tool started at each question was most of the processor time of these tests.
    QStringList finestre(const QString &titolo, bool inizio = false) const;
    // The area of the window `id` (as finestre() names it) on the screen, without the frame
    // the window manager puts around it; false when it is not shown.
    bool area(const QString &id, QRect *r) const;
    // The whole screen into `file` (PNG); false when it could not be taken.
    bool foto(const QString &file) const;
    // The window the server gives the keys typed now to (its id as finestre() names it);
    // "" when none is (the focus on no window, or on whatever window is under the pointer:
    // how the server leaves it when the window that had it goes, until the window manager
    // gives it to another one).
    QString fuoco() const;
    // The window manager stopped (true) or let go on (false): a window manager slow to
    // answer, as on a busy machine, for as long as a test holds it. False when it is not
    // running.
    bool gestoreFermo(bool fermo);

private:
    bool avviaUnaVolta(const QString &xvfb, const QString &openbox, QString *perche);
    // The test's own connection to the server, opened at the first question.
    bool connesso() const;
    // The test's own connection to the server, to read its windows (opened at the first
    // question, closed before the server ends).
    mutable struct _XDisplay *x_ = nullptr;
    QProcess xvfb_, wm_;
    QString display_;
    QTemporaryDir runtime_;   // the programs' own runtime folder (XDG_RUNTIME_DIR)
};

// The state the program's observer tells (see spia/qub2026spia.cpp), and where the server
// sends the keys. The program asks the window manager to make a window active (the one
// below a window that closes), and the toolkit counts it active as soon as that request
// comes back to the program itself: a window manager slow to answer leaves the keys
// elsewhere meanwhile (the server hands them to the window under the pointer, the main
// window below the one shown, which takes none while it is up), however focused the
// observer says its control is. So the focus, its text and a box that takes keys are told
// only while the server gives the keys to the window the program has active: a test that
// waits for a control's focus before it types types into it.
struct Stato {
    QStringList finestre;   // the windows of the work area shown, by title
    QString modale;         // the class of the modal window up, "" none
    QString fuoco;          // the control the keys typed now go to: class:name; "" none
    QString testo;          // the text of that control when it is a box
    int cursore = -1;       // its caret
    bool pronto = false;    // the box up takes keys (the key guard's pause is over, and
                            // the server gives them to it)
    bool tastiera = false;  // the server gives the keys to the window the program has active
    bool aperta(const QString &titolo) const;
};

// The program started on the server in a program folder of the test's own.
class Programma {
public:
    explicit Programma(const Server &s) : server_(s) {}
    ~Programma();
    Programma(const Programma &) = delete;
    Programma &operator=(const Programma &) = delete;

    // Started on the folder `cartella` (its settings file and database), its main window
    // shown and the start-up over. False with the reason.
    bool avvia(const QString &cartella, QString *perche);
    bool inVita() const { return p_.state() == QProcess::Running; }
    // A variable of the program's environment from its next start on (SESSION_MANAGER).
    void ambiente(const QString &nome, const QString &valore) { extra_.insert(nome, valore); }
    // The program ended by itself: its exit code; -1 when it did not end within the wait
    // for a program that answers, or crashed.
    int attendiFine();
    // Ended (killed: what a test leaves is not to be saved).
    void ferma();
    // The main window on the server.
    QString finestraPrincipale() const { return principale_; }
    // What the observer answers to `richiesta` (one line); "" when the program does not answer.
    QString chiedi(const QString &richiesta);
    // The point of the screen the observer gives for "punto <cosa>"; false when not shown.
    bool punto(const QString &cosa, QPoint *p);
    Stato stato();
    // The boxes shown now: the program's top-level windows other than the main window.
    QStringList box() const;
    QString standardError() const { return err_; }

private:
    const Server &server_;
    QProcess p_;
    QString principale_;
    QByteArray letto_;
    QString err_;
    QProcessEnvironment extra_;
};

// Keys and clicks through the server.
class Utente {
public:
    explicit Utente(const Server &s) : server_(s) {}
    // A click of the left button at `p` (the pointer moved there first).
    bool clic(QPoint p) const;
    // Keys by their X names ("Escape", "alt+s", "n").
    bool tasti(const QStringList &nomi) const;
    // Text typed key by key.
    bool scrivi(const QString &testo) const;

private:
    const Server &server_;
};

// Waits until `condizione` holds, asking it again and again (each call answered by the
// program or the server); false when it never did within `limiteMs` (a program that does
// not answer: the failure, not a speed of the machine).
bool attendi(const std::function<bool()> &condizione, int limiteMs = 20000);

// Waits until the program shows the field `lasciato` names as the user left it (the focus, its
// text, its caret); "" when it does, otherwise what it shows instead.
QString tornatoComeLasciato(Programma &p, const Stato &lasciato);

} // namespace schermo
