#pragma once
// The export run without windows: the declarations given are written to the file,
// all or nothing.
//
// The file is written under a temporary name in the target's folder. When it is
// complete: with `registra`, the expTab row and ExpID on exactly the ids written are
// written in the run's transaction; the file is renamed over the target, the earlier
// file kept aside; then COMMIT. A failed rename rolls back; a failed COMMIT rolls back
// and puts the earlier file back. A refused, failed or stopped run leaves no partial
// file, no log row, no ExpID changed and an existing target as it was, byte for byte.
// A target that may not be an output (the database or its journal, a folder, a device:
// fileSicuri.h) is refused before anything is written.
//
// A transaction open on the connection when the run starts (the caller's writes that
// go with the file: `qubtool export`'s exportable marks) becomes the run's: committed
// with the file as above, or rolled back when the run does not complete.
//
// The wizard passes the ids marked exportable (saExp <> 0) in CodFisc, saID order;
// `qubtool export` the ids asked for (those its verification passed), in the same order.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include "codifica.h"
#include "sqldb.h"

namespace esporta {

struct RichiestaEsportazione {
    QString file;                 // the chosen file, full path
    QList<qint64> ids;            // in file order
    QDateTime ora;                // a fixed clock; invalid: the current time
    int annoDichiarazione = 2025;
    // The log row and the marks: expSaID for a one-declaration export, expProv for the
    // chamber of commerce of a chamber export; 0 leaves the column empty.
    bool registra = false;
    qint64 expSaID = 0;
    qint64 expProv = 0;
};

enum class Stato { Completata, Annullata, Errore };

struct EsitoEsportazione {
    Stato stato = Stato::Errore;
    QString messaggio;            // the outcome for labStatus / standard error
    std::array<int, NumeroTipi> conteggi{};
    int totale = 0;
    QList<qint64> scritte;        // ids written
    qint64 expID = 0;             // the new log row (registra)
    int esecuzioni = 0;           // statement executions of the writer
};

// Ids of the declarations in CodFisc, saID order: those marked exportable, or (with
// `tutte`) all; `solo`, when not empty, keeps only those ids.
QList<qint64> dichiarazioniDaEsportare(Connection &cn, bool soloMarcate, const QList<qint64> &solo = {},
                                        DbError *errore = nullptr);

// `progresso` after each declaration (n written so far); `fermare` is asked after each
// declaration: true stops the run ("Esportazione annullata dall'utente").
EsitoEsportazione esegui(Connection &cn, const RichiestaEsportazione &richiesta,
                         const std::function<void(int)> &progresso = {},
                         const std::function<bool()> &fermare = {});

QString msgAnnullata();                   // "Esportazione annullata dall'utente"
QString msgTerminata(const QString &file);

} // namespace esporta
