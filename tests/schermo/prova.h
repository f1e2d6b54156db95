#pragma once
// The table of roads x answers on the real screen (schermo.h), one window at a time: the
// window opened as the user opens it, a value typed into one of its controls, a road out
// (Esc, "Chiudi", the close box, a menu entry by mouse, the same by Alt and its access
// keys), the question answered "Sì", "No" or "Annulla" by key or by mouse. After the
// answer: the boxes shown counted (none: one question per road), the window closed or
// kept, the database read. "Annulla" keeps the window with the change, its field and its
// caret; its "Salva" then stores it.
#include "schermo.h"
#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace schermo {

// One value of the database, read by a connection of the test's own ("" a NULL).
QString scalare(const QString &db, const QString &sql);
// The database of the tests: the one the build makes, with the registered user, a
// declaration of ROSSI SPA (its id in `sa1`), a TRA sheet with a row of 200121, an INT
// sheet with two UO modules. False when it could not be made.
bool archivio(const QString &db, int *sa1);

enum class Strada { Esc, Chiudi, Chiusura, Menu, MenuAlt };
enum class Risposta { Si, No, Annulla };
enum class Mezzo { Tasto, Mouse };

class Prova;

// A window of the table.
struct Banco {
    QString nome;
    QString titolo;               // its title in the work area
    QString cornice;              // the title of the frame whose close box closes it
    // Opens it from the home page or from any other window of the work area.
    std::function<bool(Prova &)> apri;
    QString controllo;            // the control changed, for the observer's "punto"
    bool cella = false;           // a grid's cell: the first Esc takes it in, the next leaves
    QString atteso;               // the observer's name of the control with the focus while typing
    std::function<QString(int n)> valore;            // the n-th value typed
    std::function<QString(const QString &db)> letto; // what the database holds, as typed
    QStringList altra;            // the menu path to the other window (the Menu roads)
    QStringList tastiAltra;       // the same by keyboard
    QString altraTitolo;
    QString salva = QStringLiteral("Salva");   // the caption of its save button
};

Banco sa1();
Banco tra();
Banco modulo();

class Prova {
public:
    explicit Prova(Banco b) : banco_(std::move(b)) {}
    // The server, the program folder with its database, the program started.
    bool prepara(QString *perche);
    // The program ready for a row: running with no box up (started again otherwise).
    bool pronto(QString *perche);
    // The rows: each road with each answer, given by `mezzo`.
    void righe(Mezzo mezzo);
    // One row (its data fetched).
    void riga();
    // After a row: on a failure the screen kept (its path printed), and the program
    // started again for the next row.
    void dopo();

    // What the windows' openers use.
    Programma &programma() { return *programma_; }
    // The database file of the program folder.
    QString archivioDb() const { return db(); }
    const Utente &utente() const { return *utente_; }
    // The X server with its window manager.
    Server &server() { return *server_; }
    // Clicks the point the observer gives for `cosa`, once it is shown.
    bool clicSu(const QString &cosa);
    // Clicks the menu bar's entry, then each entry of the menus it opens.
    bool menu(const QStringList &percorso);
    // Waits until the work area shows a window titled `titolo` (or no longer shows it).
    bool attendiFinestra(const QString &titolo, bool aperta = true);
    // Waits until the control with the keys, as the observer names it, is `atteso` (and its
    // text `testo`, when given); says where they are otherwise.
    bool fuoco(const QString &atteso, const QString &testo = QString());
    // The screen now, saved as `nome`.png in the test's folder (kept only after a
    // failure): its path, "" when it could not be taken.
    QString foto(const QString &nome) const;

private:
    QString db() const;
    Banco banco_;
    QTemporaryDir dir_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<Programma> programma_;
    std::unique_ptr<Utente> utente_;
    QString cartella_;
    int conta_ = 0;
};

// The test class of a program of the table: the roads of one window, each answer given
// by `mezzo`. A program derives its own class from it, named after the program (QTest
// names the rows after the class), and gives it the window and the means.
class ProvaStrade : public QObject {
    Q_OBJECT
public:
    ProvaStrade(Banco banco, Mezzo mezzo) : p_(std::move(banco)), mezzo_(mezzo) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void strade_data();
    void strade();

private:
    Prova p_;
    Mezzo mezzo_;
};

} // namespace schermo
