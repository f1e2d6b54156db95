#pragma once
// The pauses of the waits for a file another program holds, as a test sees them. The
// program's connections wait with their own busy handler, which pauses through SQLite
// (sqlite3_sleep, which asks SQLite's default file layer to sleep). While an object of this
// class lives, that default layer is one of the test's: it passes everything to the layer
// that was the default before (the program's), but counts each pause, and sleeps it or
// skips it as the test asked. At the object's end the layer before is the default again.
//
// So a test meets the file in use at once (Pause::Saltate), the program's own wait running
// as it always does (its pauses one by one, its start of the wait told, the box after the
// last), only without the clock's time; or sees what a real wait asked for (Pause::Dormite).
// The busy handler of the program's connections is never replaced.
//
// Made once the program has its connections open, it counts the pauses of the program's own
// wait alone: a wait of SQLite's own (a busy timeout) pauses through the layer its connection
// was opened with, which for a connection opened while the object lives is this one.
//
//   PauseSqlite pause(PauseSqlite::Saltate);
//   ... the program meets the file held by an Occupante: the box at once ...
//   QCOMPARE(pause.millisecondi(), 3000);
//
// One at a time, on the test's thread.
#include <QtGlobal>

class PauseSqlite {
public:
    enum Pause { Dormite, Saltate };
    explicit PauseSqlite(Pause pause);
    ~PauseSqlite();
    PauseSqlite(const PauseSqlite &) = delete;
    PauseSqlite &operator=(const PauseSqlite &) = delete;

    // The pauses asked since the object was made: their number and their sum.
    int volte() const;
    qint64 millisecondi() const;
};
