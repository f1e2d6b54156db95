#pragma once
// The rows of one declaration read from its lines, in memory, without the database
// (which is only read, for the look-ups of municipalities, countries and RAEE codes):
//
//   Decodifica dec(cn, anno, cache, schemi);
//   dec.inizia(rigaAA, 2, &dichiarante);     // the AA line and its number in the file
//   dec.riga(riga, 3); ...                   // every other line of the declaration
//   dec.dichiarazione()                      // the rows, as the import will insert them
//
// The run inserts them (impRun.cpp); the whole-file check hands them to the export's
// writer and compares its lines with the file's (controlloFile.cpp).
#include <QByteArray>
#include <QString>
#include "lettore.h"
#include "lettura.h"
#include "modello.h"

namespace lettura {

class CacheImportazione;

class Decodifica {
public:
    Decodifica(Connection &cn, int anno, CacheImportazione &cache, const modello::Schemi &schemi);
    // Why the look-ups cannot be read ("" when they can).
    QString nonPronta() const { return stato_.nonPronto(); }
    // A new declaration from its AA line (number `numero` in the file); the name and
    // address of the declarant in *dichiarante.
    void inizia(const QByteArray &aa, int numero, QString *dichiarante = nullptr);
    // One more line of it; false when a look-up failed (errore()).
    bool riga(const QByteArray &riga, int numero);

    const modello::Dichiarazione &dichiarazione() const { return dich_; }
    const Origini &origini() const { return stato_.origini; }
    const QList<Offerta> &offerte() const { return stato_.offerte; }
    const DbError &errore() const { return stato_.errore; }
    // The first value of the declaration its rows cannot keep (riga 0: none).
    const Scarto &scarto() const { return stato_.scarto; }
    // The table of renumbered municipalities the places are read through.
    const comChanged &comuni() const { return stato_.comuni; }

private:
    modello::Dichiarazione dich_;
    Lettore lettore_;
    StatoImportazione stato_;
};

} // namespace lettura
