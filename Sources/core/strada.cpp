#include "strada.h"
#include "dbClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "modMain.h"
#include "sqldb.h"

Strada::Strada() { inizia(db && db->qubDbOpened() ? &db->qubCnn : nullptr); }

Strada::Strada(Connection &cn) { inizia(&cn); }

void Strada::inizia(Connection *cn)
{
    if (!cn || !cn->isOpen()) return;
    const DbError e = ripetiMentreInUso([cn] { return cn->iniziaLettura() ? DbError() : cn->lastError(); });
    if (!e.isError()) {
        cn_ = cn;
        return;
    }
    // "Annulla" at the file in use; another failure is the road's reads' to tell.
    aperta_ = !fileSicuri::fileInUso(e);
}

Strada::~Strada()
{
    if (cn_) cn_->fineLettura();
}
