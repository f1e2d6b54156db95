#pragma once
// The program started in this process with the windows of every family registered
// (waste sheets and modules, vehicles, RAEE, packaging), on the packaging modules'
// fixture database (modImbTest.h); the sheets of one declaration that the module windows
// of every family read from, and those windows opened over them.
#include <QString>
#include <functional>

class moduleFrame;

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
// An Italian module of the window's sheet (and code), stored, then shown by the window;
// its key.
int aggiungiModulo(const QString &db, moduleFrame *w, const QString &codFisc, const QString &ragSoc);
} // namespace famiglietest
