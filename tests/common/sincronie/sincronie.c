/* The tests and the disk: linked into every test program (qub_tests), this object keeps a
 * test from waiting on the disk unless what it tests is the durability of the data.
 *
 * - Every connection to SQLite the test program opens (its fixtures' and the program's
 *   own, through the program's code under test) runs with PRAGMA synchronous=OFF: SQLite
 *   then writes and reads as before, and only skips asking the disk to have the data on
 *   the platters at each commit. Registered as an automatic extension of SQLite, run
 *   when a connection opens (SQLite's own sqlite3_auto_extension). When the file cannot
 *   be read at that moment (another process holding it, a file that is no database, a
 *   hot journal on a read-only file) the connection keeps the normal rule, and its
 *   opening goes on as without this object: the program meets the same error at its own
 *   first read.
 * - Every fsync() and fdatasync() SQLite makes in the process is counted (these
 *   definitions take the place of the C library's, which they call; the caller is told by
 *   the library its return address lies in). At the end of the process, a program whose
 *   connections synced more than QUB_SINCRONIE_AMMESSE times ends with exit code 1,
 *   naming the count: a fixture or a test that writes row by row with the normal rule (a
 *   sync at each statement) is found at once, on any machine, and not as a slow test on a
 *   busy disk. The program's own syncs of the files it writes for the user (the settings
 *   file, a printout, a declaration file: one each, before it takes its name) are what the
 *   tests try, and go to the tests' temporary folder, which the test run keeps in memory
 *   when the machine can (cmake/QubHelpers.cmake): they are counted apart and not limited.
 *
 * A test program that tests durability (a process killed or stopped during a write, a
 * hot journal left by a killed writer) links qubtestdurevole (qub_test_durevole in
 * cmake/QubHelpers.cmake): its connections keep the normal rule and its syncs are not
 * limited. The programs a test starts as processes of their own (qubtool, qub2026prova)
 * are the program as shipped: none of this is in them. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT1

/* How many syncs of SQLite a test program that tests no durability may make: those of a
 * connection opened while another process held the file (PRAGMA synchronous could not be
 * read then), in the tests of a database in use. */
#ifndef QUB_SINCRONIE_AMMESSE
#define QUB_SINCRONIE_AMMESSE 10
#endif

/* 1 in a test program of durability (qubtestdurevole defines it again). */
__attribute__((weak)) int qubTestDurevole = 0;

static atomic_long sincronieArchivio, sincronieAltre;

/* A durability test, or a run with QUB_SINCRONIE_NORMALI set (every connection with the
 * normal rule and no limit: what the tests would sync without this object, to measure it). */
static int durevole(void) { return *(volatile int *)&qubTestDurevole != 0 || getenv("QUB_SINCRONIE_NORMALI"); }

/* A sync asked from `chi` (a return address): counted as SQLite's or as another's. */
static void conta(void *chi)
{
    Dl_info i;
    if (dladdr(chi, &i) && i.dli_fname && strstr(i.dli_fname, "libsqlite3"))
        atomic_fetch_add(&sincronieArchivio, 1);
    else
        atomic_fetch_add(&sincronieAltre, 1);
}

int fsync(int fd)
{
    static int (*vera)(int);
    if (!vera) vera = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    conta(__builtin_return_address(0));
    return vera(fd);
}

int fdatasync(int fd)
{
    static int (*vera)(int);
    if (!vera) vera = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    conta(__builtin_return_address(0));
    return vera(fd);
}

static int senzaSincronie(sqlite3 *db, char **errore, const sqlite3_api_routines *api)
{
    (void)errore;
    SQLITE_EXTENSION_INIT2(api);
    if (sqlite3_exec(db, "PRAGMA synchronous=OFF", NULL, NULL, NULL) != SQLITE_OK) {
        /* Not applied: the connection keeps the normal rule. The error is cleared, so that
         * the opening ends as it would have (SQLite reads the connection's last error after
         * its automatic extensions). */
        sqlite3_exec(db, "SELECT 1", NULL, NULL, NULL);
    }
    return SQLITE_OK;
}

__attribute__((constructor)) static void avvio(void)
{
    /* The temporary folder the test run names (a memory file system, when the machine has
     * one: cmake/QubHelpers.cmake) is made when it is missing (after a restart). */
    const char *tmp = getenv("TMPDIR");
    if (tmp && *tmp) mkdir(tmp, 0700);
    if (durevole()) return;
    /* SQLite is there only in the programs that link it (not the PDF writer's tests). */
    int (*registra)(void (*)(void)) = (int (*)(void (*)(void)))dlsym(RTLD_DEFAULT, "sqlite3_auto_extension");
    if (registra) registra((void (*)(void))senzaSincronie);
}

__attribute__((destructor)) static void fine(void)
{
    const long n = atomic_load(&sincronieArchivio);
    if (getenv("QUB_SINCRONIE")) fprintf(stderr, "syncs: %ld of SQLite, %ld others\n", n, atomic_load(&sincronieAltre));
    if (durevole() || n <= QUB_SINCRONIE_AMMESSE) return;
    char nome[512] = "";
    const ssize_t l = readlink("/proc/self/exe", nome, sizeof nome - 1);
    if (l > 0) nome[l] = 0;
    fprintf(stderr,
            "%s: SQLite synced with the disk %ld times (fsync, fdatasync), more than the %d a test program that "
            "tests no durability may: a fixture or a connection that writes without PRAGMA synchronous=OFF, or a "
            "durability test not marked with qub_test_durevole\n",
            nome, n, QUB_SINCRONIE_AMMESSE);
    fflush(stderr);
    _exit(1);
}
