/*
 * Loads the registered user from the Setup table into a DatiUtente and writes it back through an
 * updatable Recordset. One list of column names and one accessor drive both directions, so an
 * index means the same field in each. apri must succeed before salva can write. A save runs
 * setField, Update and then Resync; on failure it drops the pending edit and, unless the file is
 * in use, shows a message.
 */
#include "registration.h"
#include "regoleFinestre.h"
#include <sqlite3.h>
#include "sqldb.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "msgservice.h"
#include "modMain.h"
#include "qubClass.h"

namespace {
// The order must match the array in campo: an index pairs a name here with a member there, and the
// loops run over exactly ten.
const char *const colonne[] = {"codFisc", "ragSoc", "prvIstat", "comIstat", "via", "civico", "cap", "prefTel", "telefono", "email"};

Value *campo(DatiUtente &d, int i)
{
    Value *v[] = {&d.codFisc, &d.ragSoc, &d.prvIstat, &d.comIstat, &d.via, &d.civico, &d.cap, &d.prefTel, &d.telefono, &d.email};
    return v[i];
}

DatiUtente daRecordset(const Recordset &rs)
{
    DatiUtente d;
    for (int i = 0; i < 10; ++i) *campo(d, i) = rs.field(QLatin1String(colonne[i]));
    return d;
}

Value vuotoANull(const Value &v)
{
    if (v.isText() && v.toString().trimmed().isEmpty()) return Value();
    return v;
}
}

bool leggiDatiUtente(Connection &cn, DatiUtente &out, DbError *errore)
{
    // Cleared first, so that false with no error means a closed connection or an empty table.
    if (errore) *errore = {};
    Recordset rs;
    if (!cn.isOpen()) return false;
    if (!rs.open(cn, QStringLiteral("SELECT * FROM Setup"))) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    if (rs.EOF_()) return false;
    out = daRecordset(rs);
    return true;
}

int campoMancante(const DatiUtente &d)
{
    if (d.codFisc.toString().trimmed().isEmpty()) return 1;
    if (d.ragSoc.toString().trimmed().isEmpty()) return 2;
    if (regole::luogoMancante(d.prvIstat, d.comIstat)) return 3;
    return 0;
}

bool registroUtente::apri(Connection &cn)
{
    // In SQLite * does not include rowid, so it is selected by name to serve as the key column.
    return rs_.openTable(cn, QStringLiteral("SELECT rowid, * FROM Setup"), {}, QStringLiteral("Setup"), QStringLiteral("rowid"));
}

DatiUtente registroUtente::dati() const
{
    if (!haRiga()) return {};
    return daRecordset(rs_);
}

QString msgErroreScritturaUtente(const DbError &e)
{
    const QString perche = archivioCambiato(e) || e.code == SQLITE_READONLY_DIRECTORY
                               ? e.message
                               : QStringLiteral("Verificare se si dispone dei permessi di scrittura.");
    return QStringLiteral("Attenzione,\rerrore in aggiornamento della base dati.\r\r") + perche;
}

bool registroUtente::salva(const DatiUtente &d)
{
    bool ok = rs_.isOpen();
    if (ok) {
        if (rs_.RecordCount() == 0) rs_.AddNew();
        else rs_.MoveFirst();
        DatiUtente copia = d;
        for (int i = 0; i < 10 && ok; ++i)
            ok = rs_.setField(QLatin1String(colonne[i]), vuotoANull(*campo(copia, i)));
        // The row stays pending while the user is asked about a file in use.
        ok = ok && !ripetiMentreInUso([this] {
                       if (rs_.Update()) return DbError();
                       // A false Update with no recorded error must still count as a failure, so
                       // an error with code 1 stands for it.
                       return rs_.lastError().isError() ? rs_.lastError() : DbError{1, QStringLiteral("Setup")};
                   }).isError();
    }
    if (!ok) {
        // Copied before CancelUpdate, so the message does not depend on what that call leaves in
        // lastError.
        const DbError e = rs_.isOpen() ? rs_.lastError() : DbError();
        const bool inUso = rs_.isOpen() && fileSicuri::fileInUso(e);
        if (rs_.isOpen()) {
            setErrFromDb(e);
            rs_.CancelUpdate();
        }
        if (!inUso) msgBox(msgErroreScritturaUtente(e), vbCritical, qub ? qub->Caption() : QString());
        return false;
    }
    rs_.Resync();
    return true;
}
