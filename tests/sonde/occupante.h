#pragma once
// Another program that takes a database file at a precise moment of the program under test,
// in the test's own process: as the first statement of another connection that starts with
// a given text on the same file begins to run (before it takes any lock), this one takes the
// file with BEGIN
// EXCLUSIVE and keeps it until it is destroyed, so that the statement, and every one after
// it, meets the file in use. With no text, the file is taken at once.
//
//   Occupante o(percorso, "SELECT name FROM sqlite_master WHERE type='table'");
//   ... the program's opening ...
//   QVERIFY(o.preso());
//
// The file may be taken as another program saving (Presa::Scrittura, BEGIN IMMEDIATE: the
// program reads, and its writes meet the file in use), or reading (Presa::Lettura, a read
// transaction left open: the program writes, and its COMMIT meets the file in use).
//
// It follows every connection opened afterwards in the process (SQLite's automatic
// extensions: a trace of each statement's start). Header-only; one at a time.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <sqlite3.h>

class Occupante {
public:
    enum class Presa { Esclusiva, Scrittura, Lettura };
    Occupante(const QString &percorso, const QByteArray &inizio = QByteArray(), Presa presa = Presa::Esclusiva)
        : inizio_(inizio), presa_(presa)
    {
        attivo() = this;
        static const bool registrata = [] {
            sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&Occupante::segui));
            return true;
        }();
        (void)registrata;
        if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
        if (inizio_.isEmpty()) prendi();
    }
    ~Occupante()
    {
        attivo() = nullptr;
        if (db_) {
            if (preso_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
    }
    Occupante(const Occupante &) = delete;
    Occupante &operator=(const Occupante &) = delete;

    // The file is held.
    bool preso() const { return preso_; }

private:
    static Occupante *&attivo()
    {
        static Occupante *o = nullptr;
        return o;
    }
    void prendi()
    {
        const char *sql = presa_ == Presa::Esclusiva ? "BEGIN EXCLUSIVE"
                          : presa_ == Presa::Scrittura ? "BEGIN IMMEDIATE"
                                                       : "BEGIN; SELECT count(*) FROM sqlite_master";
        preso_ = db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    static int segui(sqlite3 *db, char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Occupante::traccia, nullptr);
        return SQLITE_OK;
    }
    static int traccia(unsigned tipo, void *, void *p, void *x)
    {
        Occupante *o = attivo();
        if (tipo != SQLITE_TRACE_STMT || !o || o->preso_ || !o->db_ || o->inizio_.isEmpty()) return 0;
        const char *sql = static_cast<const char *>(x);
        sqlite3 *suo = sqlite3_db_handle(static_cast<sqlite3_stmt *>(p));
        const char *file = sqlite3_db_filename(suo, "main"), *mio = sqlite3_db_filename(o->db_, "main");
        // A statement of another connection to the same file.
        if (suo == o->db_ || !sql || !file || !mio || std::strcmp(file, mio) != 0
            || std::strncmp(sql, o->inizio_.constData(), size_t(o->inizio_.size())) != 0)
            return 0;
        o->prendi();
        return 0;
    }

    QByteArray inizio_;
    Presa presa_ = Presa::Esclusiva;
    sqlite3 *db_ = nullptr;
    bool preso_ = false;
};
