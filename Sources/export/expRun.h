#pragma once
// The export run without windows: the declarations given are written to the file,
// all or nothing.
//
// The file is written under a temporary name in the target's folder. When it is
// complete: with `registra`, the expTab row and ExpID on exactly the ids written are
// written in the run's transaction; the lock the COMMIT needs is taken (waiting for
// another program's reads, as every save waits); then, as one step that a Ctrl-C or
// SIGTERM does not cut, the file is renamed over the target, the earlier file kept
// aside, and COMMIT. A failed rename rolls back; a failed COMMIT rolls back and puts
// the earlier file back. A run stopped at any moment leaves the earlier file under its
// name and nothing marked, or the whole run; killed outright (SIGKILL, a power cut)
// between the rename and the COMMIT, the earlier file stays beside the target
// ("<name>.precedente-...", fileSicuri.h) while the database rolls the marks back. A refused, failed or stopped run leaves no partial
// file, no log row, no ExpID changed and an existing target as it was, byte for byte.
// A target that may not be an output (the database or its journal, a folder, a device:
// fileSicuri.h) is refused before anything is written.
//
// A transaction open on the connection when the run starts (the caller's writes that
// go with the file: `qubtool export`'s exportable marks) becomes the run's: committed
// with the file as above, or rolled back when the run does not complete.
//
// The wizard passes the ids marked exportable (saExp <> 0) in CodFisc, saID order;
// `qubtool export` the ids asked for, in the same order, to a CorsaEsportazione (below),
// and hands over or leaves out each one as its verification passes it or not.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include "codifica.h"
#include "modello.h"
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
    DbError errore;               // a failure of the database that ended the run (what
                                  // qubtool reports as it reports any); none otherwise
    std::array<int, scrittura::NumeroTipi> conteggi{};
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
// declaration: true stops the run ("Esportazione annullata dall'utente"), and so does a
// request to end the program (arresto.h).
EsitoEsportazione esegui(Connection &cn, const RichiestaEsportazione &richiesta,
                         const std::function<void(int)> &progresso = {},
                         const std::function<bool()> &fermare = {});

// The same run, declaration by declaration, for a caller that reads the declarations
// itself: `qubtool export` hands it each declaration its verification has just read
// into memory, so that a declaration is read once. The declarations may come in another
// order than the file's (richiesta.ids): each one is written in its place, those before
// it still to come kept in memory meanwhile.
//
//   CorsaEsportazione corsa(cn, rq);
//   corsa.scrivi(id, dichiarazione, true);   // or corsa.tralascia(id)
//   ...
//   EsitoEsportazione e = corsa.chiudi();
//
// The target is refused, the writer prepared and the file opened by the first scrivi
// (or by apri): a run that writes nothing touches no file. A failure is kept: the later
// calls do nothing, and chiudi answers with it.
class CorsaEsportazione {
public:
    CorsaEsportazione(Connection &cn, const RichiestaEsportazione &richiesta);
    ~CorsaEsportazione();
    CorsaEsportazione(const CorsaEsportazione &) = delete;
    CorsaEsportazione &operator=(const CorsaEsportazione &) = delete;

    // Refuses a target that may not be an output, prepares the writer, opens the file
    // and the run's transaction; false (the reason in esito()) when one fails.
    bool apri();
    // Writes declaration `id`: read from the database, or from its rows in memory
    // (`giudicata`: every stored value judged already, see expClass::scrivi). False once
    // the run has failed. A declaration holding a value its field cannot hold is
    // remembered, and the others are still read so that the refusal names them all.
    bool scrivi(qint64 id);
    bool scrivi(qint64 id, const modello::Dichiarazione &d, bool giudicata);
    // Declaration `id` of the file's order is not written.
    void tralascia(qint64 id);
    // The run's request: the log row's names (expSaID, expProv) may be set before chiudi.
    RichiestaEsportazione &richiesta();
    // Whether a declaration has been handed over (written or refused).
    bool iniziata() const;
    // The header, then with `registra` the log row and ExpID, the file in place and the
    // commit; or the refusal of the values that cannot be written.
    EsitoEsportazione chiudi();
    // Stops the run: no file, nothing committed; the outcome `stato` with `messaggio`.
    EsitoEsportazione annulla(Stato stato, const QString &messaggio);
    const EsitoEsportazione &esito() const;

private:
    struct Dati;
    std::unique_ptr<Dati> d_;
};

QString msgAnnullata();                   // "Esportazione annullata dall'utente"
QString msgTerminata(const QString &file);

} // namespace esporta
