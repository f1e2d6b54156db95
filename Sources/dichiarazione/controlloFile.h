#pragma once
// The whole-file check of a declaration file, free of windows, writing nothing: the
// header, then every line against the table of the 30 record types (type, length,
// count announced by the header, declaration year, key shared with the line before),
// every field against the layout's list (its text, the ";" after it), what the lines of
// a declaration say of one another (record order, counts, running numbers, the lines of
// one module), then the header's counts. The first fault ends it with its line and code.
// A record of a sheet (a module, a waste row, a materials record) must follow that
// sheet's own record within its declaration: the run writes it there, and nowhere else.
//
// A FILE ACCEPTED COMES BACK AS IT IS
//   Each declaration is read into rows as the import will write them (Decodifica) and
//   written back by the export's own writer (expClass::scrivi); the lines it writes must
//   be the file's, through the normal forms of tracciato::formaNormale. A declaration
//   that would come back otherwise (a value the import cannot keep, a line the export
//   would not write, a count or an order the export would write otherwise) is refused
//   with code 13, naming its line, record and field and what the export would write.
//   The look-ups (the waste catalogue, countries, municipalities, code lists) are read
//   from the database the file goes into; nothing is written to it.
//
// The check value stored in the header (its Controllo field) is compared with the export's
// own scrittura::valoreControllo; a difference only warns, it never blocks.
//
// The size and time of the file are recorded, so a run can refuse a file that was
// changed after its check.
#include <QDateTime>
#include <QString>
#include <functional>
#include "sqldb.h"
#include "tracciato.h"
#include "giudice.h"
#include "controlloLinea.h"
#include "formaNormale.h"

namespace lettura {
class Lettore;
class CacheImportazione;
} // namespace lettura
namespace scrittura {
struct Rifiuto;
} // namespace scrittura

namespace controllo {

using lettura::CacheImportazione;
using lettura::Lettore;

// Fault codes (code 3 is never given).
enum CodiceVerifica {
    NessunErrore = -1,
    ConteggioRighe = 0,
    LunghezzaTestata = 1,
    VersioneTestata = 2,
    TipoRecord = 4,
    LunghezzaRecord = 5,
    ConteggioTipo = 6,
    AnnoDichiarazione = 7,
    ChiaveFiglio = 8,
    ConteggioTipi = 9,
    SchedaMancante = 10,   // a record of a sheet the file has not opened before it
    CampoNonAmmesso = 11,  // a field holds a text its layout does not allow
    RigheDiscordanti = 12, // lines of a declaration that disagree (order, counts, numbers, a module's lines)
    NonRiscrivibile = 13,  // a declaration the import would not keep as the file says
};

struct EsitoVerifica {
    bool aperto = false;           // false: "Errore apertura file."
    QString motivo;                // why it could not be opened
    bool fermata = false;          // a stop request ended it (nothing to report)
    bool superato = false;
    int codice = NessunErrore;     // on failure
    int riga = 0;                  // the line named on failure: line count + 1
    int righe = 0;                 // record lines counted
    int totale = 0;                // the header's total (0 or more)
    int dichiarazioni = 0;         // AA lines that passed the year test
    bool testataLetta = false;     // the header passed codes 1 and 2
    bool controlloDiverso = false; // stored and computed check values differ
    qint64 dimensione = -1;        // the file as checked
    QDateTime modificato;
    // Codes 11-13: the field refused, its record type and the sentence that names them
    // ("Record BB, campo n. 16 (posizione 193, ...): trovato "...": ...").
    int tipoRecord = -1;
    tracciato::DifettoCampo difetto;
    QString dettaglio;
    // The look-ups of the database could not be read: the file was not checked.
    QString erroreRiferimenti;
};

struct OsservatoreVerifica {
    std::function<void(int totale)> testata;               // the header's total (0 or more)
    std::function<void(int righe)> riga;                  // after each line counted
    std::function<void(int dichiarazioni)> dichiarazione; // after each AA line passed
    std::function<bool()> fermare;                        // asked once a line
};

// `cn`: the database the file goes into, read for its look-ups (kept in `cache`), never
// written.
EsitoVerifica verificaFile(Connection &cn, const QString &percorso, int annoDichiarazione, CacheImportazione &cache,
                           const OsservatoreVerifica &osservatore = {});
// The same on a reader already open (the fuzzer feeds it any bytes).
EsitoVerifica verificaLettore(Connection &cn, Lettore &lettore, int annoDichiarazione, CacheImportazione &cache,
                              const OsservatoreVerifica &osservatore = {});

// The detail of a declaration (its AA line at `rigaAA`) that, read from the file, the
// export's writer refuses as a whole (code 13): the record, field and value, or the module
// or sheet, and the reason, taken from the refusal's own fields (never from the writer's
// message, whose words are the export's).
QString dettaglioNonEsportabile(const scrittura::Rifiuto &r, int rigaAA);

// Texts of the outcome.
QString testoCodice(int codice);                  // the text of a code
QString testoDettaglio(const EsitoVerifica &esito); // labVer2: the refused field (code 11), else the code's text
QString testoEsito(const EsitoVerifica &esito);   // labVer
QString msgVerificaInCorso();                     // "Verifica del file in corso...."
QString msgErroreApertura();                      // "Errore apertura file."
QString msgFileSuperato();                        // "Il file selezionato è un'esportazione QUB."
QString msgNonGenerato();                         // "Attenzione, il file NON è stato generato da questa procedura."
QString msgModificato();                          // the file changed after the check

// The reference lists of the check could not be read from the database.
QString msgErroreRiferimenti(const QString &errore);

// True when the file still has the size and time recorded by the check.
bool fileInvariato(const QString &percorso, const EsitoVerifica &esito);

} // namespace controllo
