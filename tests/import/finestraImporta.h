#pragma once
// The import window as the user runs it: the program started over a folder of its own with
// a fresh fixture database, "Importazione dati" opened from its menu, a file chosen with
// the browse button; the program closed after each test. The test class of the window's
// tests starts each test so, with a declaration file of two declarations ready.
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <functional>

class Importa;
class ScriptedMessages;

namespace finestraimporta {

// The settings of `cartella` naming the database `db`, and the program started there,
// its main window up.
bool avviaProgramma(const QString &cartella, const QString &db);
// The program closed (every window gone), the modal windows answered Cancel again, the
// program's folder the default one.
void chiudiProgramma();
// "Importazione dati" opened from the menu; `passi` drives it while it is open, then it
// hides. `attiva`: first shown and active, as the user has it (else only shown). Whether
// the window opened.
bool apri(const std::function<void(Importa *)> &passi, bool attiva);
// The file `file` chosen with the browse button, clicked with the pointer: the check of
// the file runs.
void scegli(Importa *f, ScriptedMessages &msgs, const QString &file);

// The test class: before the first test a file of two declarations (sorgenteFile); before
// each, a folder of its own (dir) with a fresh fixture database (path), the program
// started over it; after each, the program closed.
class Prova : public QObject {
    Q_OBJECT
public:
    // `attiva`: the window opened by apri() shown and active (else only shown).
    explicit Prova(bool attiva = false) : attiva_(attiva) {}

protected:
    QTemporaryDir tmp;
    QString dir, path, sorgenteFile;

    // The window opened from the menu, `passi` run there; fails the test when it did not open.
    void apri(const std::function<void(Importa *)> &passi);
    // A count read from the database.
    qint64 conta(const QString &sql);

private slots:
    void initTestCase();
    void init();
    void cleanup();

private:
    bool attiva_;
    int n_ = 0;
};

} // namespace finestraimporta
