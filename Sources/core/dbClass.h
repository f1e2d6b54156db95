#pragma once
// The data-access object: the current year's database (read and write) and the
// previous year's (read only), the shared list recordset, new recordsets, commands
// and the municipality lookup. Every value goes into SQL as a bound parameter.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include "sqldb.h"
#include "recordset.h"
#include "errinfo.h"

class qubClass;

class dbClass {
public:
    // Reads the database paths from the settings file of `settings`.
    explicit dbClass(qubClass &settings);
    ~dbClass();

    Connection qubCnn;
    Recordset listRs;
    QString qubDbFilename;
    QString qubDbVersion;
    Connection oldCnn;
    QString oldDbFilename;

    bool qubDbOpened() const { return qubCnn.isOpen(); }
    bool oldDbOpened() const { return oldCnn.isOpen(); }

    // Opens both files named (qubDbFilename, oldDbFilename); true when the current one is
    // open. Shows its own messages. See apri.
    bool openQubDb();
    // Opens `corrente` and `precedente` ("" none) in place of the files open now, trying
    // each on a connection of its own before anything changes: only once the current file
    // has opened (and last year's, when `precedenteRichiesto`) do they take the place of the
    // connections in use, their names become qubDbFilename and oldDbFilename, and the list
    // recordset is closed. Otherwise the files open before stay open as they were, names and
    // version included, and the result is false. The current file counts as open only when
    // the tables read at every opening (Config, Setup) can be read: a damaged page there is
    // told as a damaged file ("Connessione database QUB"); a missing table is not. A file
    // held by another program past the wait is asked about with "Riprova" and "Annulla"
    // (ripetiSeInUso): "Riprova" opens it once it is free; "Annulla" refuses the current
    // file (erroreApertura says why), or last year's: required, it refuses both; not
    // required (the start-up), the current file opens without it for this run.
    bool apri(const QString &corrente, const QString &precedente, bool precedenteRichiesto);
    // Opens last year's file `precedente` ("" none) in place of the one open now, the
    // current file left open as it is: tried on a connection of its own first (held by
    // another program: "Riprova" and "Annulla"), so that a file that does not open leaves
    // the one open before as it was, and false.
    bool apriPrecedente(const QString &precedente);
    // Why the last opening did not open the current file (no error: no file named).
    DbError erroreApertura;

    // Runs one command on the current database; on error shows the error box (titled by
    // `context`: an operation with the error's number, else the number alone, or the
    // user's work that failed) and returns false. The file held by another program is
    // asked about with "Riprova" and "Annulla": "Riprova" runs the command again.
    bool Execute(const QString &sql, const Params &params = {}, const ContestoErrore &context = ContestoErrore());
    // A new snapshot on the current database. openMode 3 (optimistic) with a table and
    // key makes it updatable; errors are left in the recordset's lastError().
    Recordset qubRs(const QString &sql, const Params &params = {}, int openMode = Recordset::ReadOnly,
                    const QString &table = QString(), const QString &keyColumn = QString());
    bool listRsOpen(const QString &sql, const Params &params = {});
    bool oldRsOpen(const QString &sql, const Params &params = {});

    // Name, postcode, province name and province abbreviation of a municipality;
    // nothing when the codes are not found.
    std::optional<std::array<QString, 4>> comuneDaIstat(const Value &istatProv, const Value &istatCom);

    // Version text comparison, character by character by code.
    static bool versionLower(const QString &a, const QString &b) { return a < b; }
    static constexpr const char *currentVersion = "2.01.00";

    void closeAll();

private:
    void aggiornaVersione();
    // Last year's file opened on `vecchia` (nothing to open: true), and put in place of the
    // connection in use.
    bool apriVecchia(Connection &vecchia, const QString &precedente);
    void subentraVecchia(Connection &vecchia, const QString &precedente);
    qubClass &qub_;
};

// Opens the database file `percorso` on `cn` (read only, or for reading and writing); the
// failure, told in Italian, when it does not open: a path that names a folder or a device
// is told as what it is, never as a file or a disk that cannot be read.
DbError apriDatabase(Connection &cn, const QString &percorso, bool soloLettura);

// The context of the boxes about the current file, "Connessione database QUB", and about
// last year's file, "Connessione database QUB anno precedente" (a read of either that
// failed is told in the error box so titled: riprovaSeInUso, ripetiSeInUso).
QString titoloConnessione();
QString titoloAnnoPrecedente();

