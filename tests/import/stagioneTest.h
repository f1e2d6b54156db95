#pragma once
// The import tests that need a season of many declarations (the benchmark's generator):
// the database the build makes, with the registered user, and a season written into it.
// For the test programs that link qubbench.
#include <QFile>
#include <QString>
#include "sqldb.h"
#include "stagione.h"
#include "testPaths.h"

namespace stagionetest {

// A copy of the database the build makes at `percorso`, writable, with the sender of the
// declaration files registered. Empty, or why it failed.
inline QString dbDelProgramma(const QString &percorso)
{
    if (!QFile::copy(fixture::shippedDb(), percorso)) return QStringLiteral("copia di ") + fixture::shippedDb();
    QFile(percorso).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Connection s;
    if (!s.open(percorso, false)) return s.lastError().message;
    QString errore;
    if (!bench::scriviMittente(s.handle(), &errore)) return errore;
    return QString();
}

// A season of `n` declarations (seed `seme`) written into the database at `percorso`.
inline bench::EsitoStagione genera(const QString &percorso, int n, quint32 seme)
{
    Connection s;
    if (!s.open(percorso, false)) {
        bench::EsitoStagione e;
        e.errore = s.lastError().message;
        return e;
    }
    return bench::generaStagione(s.handle(), n, seme);
}

} // namespace stagionetest
