#include "pauseSqlite.h"
#include "sqldb.h"
#include <sqlite3.h>

namespace {
struct Stato {
    sqlite3_vfs *prima = nullptr;   // the default layer before the object
    sqlite3_vfs nostro {};          // lives as long as the process: connections opened meanwhile keep it
    bool registrato = false;
    bool attivo = false;
    bool salta = false;
    int volte = 0;
    qint64 micro = 0;
};
Stato &stato()
{
    static Stato s;
    return s;
}

int pausa(sqlite3_vfs *, int micro)
{
    Stato &s = stato();
    if (s.attivo) {
        ++s.volte;
        s.micro += micro;
        if (s.salta) return micro;
    }
    return s.prima->xSleep(s.prima, micro);
}
} // namespace

PauseSqlite::PauseSqlite(Pause pause)
{
    Stato &s = stato();
    if (s.attivo) qFatal("PauseSqlite: one at a time");
    // The program's own layer made the default first, as its first opening makes it.
    { Connection c; c.open(QStringLiteral(":memory:"), false, true); }
    sqlite3_vfs *predefinito = sqlite3_vfs_find(nullptr);
    if (!s.registrato) {
        s.prima = predefinito;
        s.nostro = *predefinito;
        s.nostro.zName = "qub-test-pause";
        s.nostro.pNext = nullptr;
        s.nostro.xSleep = pausa;
        s.registrato = true;
    }
    if (predefinito != s.prima) qFatal("PauseSqlite: SQLite's default layer changed since the first");
    s.attivo = true;
    s.salta = pause == Saltate;
    s.volte = 0;
    s.micro = 0;
    sqlite3_vfs_register(&s.nostro, 1);
}

PauseSqlite::~PauseSqlite()
{
    Stato &s = stato();
    s.attivo = false;
    sqlite3_vfs_register(s.prima, 1);
}

int PauseSqlite::volte() const { return stato().volte; }
qint64 PauseSqlite::millisecondi() const { return stato().micro / 1000; }
