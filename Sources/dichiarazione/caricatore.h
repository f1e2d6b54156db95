#pragma once
// The loader of a declaration in memory (modello.h) from the database.
#include <array>
#include <memory>
#include "modello.h"

class Comando;

namespace modello {

// Reads declarations from the database: one statement per table, prepared once and run
// once per declaration, its rows in the order of their keys.
class Caricatore {
public:
    Caricatore();
    ~Caricatore();
    // Prepares the statements; false with the database's error (its code kept).
    bool prepara(Connection &cn, const Schemi &s, DbError *errore);
    bool prepara(Connection &cn, const Schemi &s, QString *errore);   // the same, its message alone
    // The rows of declaration `saID` (none when there is no such declaration); false with
    // the database's error.
    bool carica(qint64 saID, Dichiarazione &d, DbError *errore);
    int esecuzioni() const;

private:
    std::array<std::unique_ptr<Comando>, NumeroTavole> c_;
};

} // namespace modello
