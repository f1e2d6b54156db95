#include "strada.h"
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "modMain.h"
#include "msgservice.h"
#include "sqldb.h"

Strada::Strada()
{
    // No file linked (a first start without one, a file that did not open): nothing to read,
    // and the road goes nowhere.
    if (db && !db->qubDbOpened()) {
        msgBox(testoNessunArchivio(), vbExclamation, titoloNessunArchivio());
        aperta_ = false;
        return;
    }
    inizia(db ? &db->qubCnn : nullptr);
}

Strada::Strada(Connection &cn) { inizia(&cn); }

void Strada::inizia(Connection *cn)
{
    if (!cn || !cn->isOpen()) return;
    const DbError e = ripetiMentreInUso([cn] { return cn->iniziaLettura() ? DbError() : cn->lastError(); });
    if (!e.isError()) {
        cn_ = cn;
        return;
    }
    // The file moved or replaced: told here, before anything on screen changes, and the
    // road goes nowhere.
    if (archivioCambiato(e)) {
        setErrFromDb(e);
        showErr(ContestoErrore());
        aperta_ = false;
        return;
    }
    // "Annulla" at the file in use; another failure is the road's reads' to tell.
    aperta_ = !fileSicuri::fileInUso(e);
}

Strada::~Strada()
{
    if (cn_) cn_->fineLettura();
}

QString titoloNessunArchivio() { return QStringLiteral("Nessun archivio collegato"); }

QString testoNessunArchivio()
{
    return QStringLiteral("Nessun archivio collegato: collegarne uno dal menu \"Utilità\", \"Collega archivi\".");
}
