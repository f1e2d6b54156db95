/* The probe: a small library a test loads into a program it starts (LD_PRELOAD), so that
 * the program, built and shipped as it is, is stopped at one precise call without any
 * hook of its own. It wraps two calls the program makes through the system's libraries:
 * rename(), with which an output takes its name, and sqlite3_step(), with which every
 * statement runs (SQLite is the system's shared library).
 *
 * What it does is read from the environment of the process:
 *   SONDA_FILO=1               starts, as the library loads, a thread that holds no signal
 *                              back and does nothing, as the toolkit's and the desktop
 *                              bus's threads of a program with windows: a signal sent to
 *                              the process may be handed to it.
 *   SONDA_RINOMINA=<path>      after the rename that gives <path> its new content (the call
 *   SONDA_RINOMINA_SEGNALE=<n> succeeded), the process is sent signal n (kill() to the
 *                              process: the system hands it to any thread not holding it
 *                              back).
 *   SONDA_SQL=<text>           at the n-th execution of a statement whose text starts with
 *   SONDA_SQL_VOLTA=<n>        <text>, before it runs (SONDA_SQL_QUANDO=prima) or after
 *   SONDA_SQL_QUANDO=...       (dopo), the process is sent signal SONDA_SQL_SEGNALE (kill()
 *   SONDA_SQL_SEGNALE=<n>      to the process).
 *   SONDA_SCRITTURA=<text>     after the write() or writev() that brings a regular file
 *   SONDA_SCRITTURA_BYTE=<n>   whose name (the last part of its path) starts with <text>
 *   SONDA_SCRITTURA_SEGNALE=<s> to n bytes or more, the process is sent signal s, once
 *                              (an output stopped when that much of it is written).
 *
 * Loaded into any other program, or with none of these set, it changes nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

typedef struct sqlite3_stmt sqlite3_stmt;

static int intero(const char *nome)
{
    const char *v = getenv(nome);
    return v ? atoi(v) : 0;
}

static void *inattivo(void *arg)
{
    (void)arg;
    for (;;) pause();
    return NULL;
}

__attribute__((constructor)) static void avvio(void)
{
    if (intero("SONDA_FILO") > 0) {
        pthread_t t;
        sigset_t nessuno;
        sigemptyset(&nessuno);
        /* The thread holds nothing back, whatever the thread that loads the library does. */
        sigset_t prima;
        pthread_sigmask(SIG_SETMASK, &nessuno, &prima);
        if (pthread_create(&t, NULL, inattivo, NULL) == 0) pthread_detach(t);
        pthread_sigmask(SIG_SETMASK, &prima, NULL);
    }
}

int rename(const char *da, const char *a)
{
    static int (*vera)(const char *, const char *);
    if (!vera) vera = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    const int esito = vera(da, a);
    const char *bersaglio = getenv("SONDA_RINOMINA");
    const int segnale = intero("SONDA_RINOMINA_SEGNALE");
    if (esito == 0 && bersaglio && segnale > 0 && a && strcmp(a, bersaglio) == 0) kill(getpid(), segnale);
    return esito;
}

int sqlite3_step(sqlite3_stmt *st)
{
    static int (*vera)(sqlite3_stmt *);
    static const char *(*testo)(sqlite3_stmt *);
    static atomic_int volte;
    if (!vera) {
        vera = (int (*)(sqlite3_stmt *))dlsym(RTLD_NEXT, "sqlite3_step");
        testo = (const char *(*)(sqlite3_stmt *))dlsym(RTLD_NEXT, "sqlite3_sql");
    }
    const char *inizio = getenv("SONDA_SQL");
    const int segnale = intero("SONDA_SQL_SEGNALE");
    int colpo = 0;
    if (inizio && segnale > 0 && testo) {
        const char *sql = testo(st);
        if (sql && strncmp(sql, inizio, strlen(inizio)) == 0 && atomic_fetch_add(&volte, 1) + 1 == intero("SONDA_SQL_VOLTA"))
            colpo = 1;
    }
    const char *quando = getenv("SONDA_SQL_QUANDO");
    const int prima = !quando || strcmp(quando, "dopo") != 0;
    if (colpo && prima) kill(getpid(), segnale);
    const int esito = vera(st);
    if (colpo && !prima) kill(getpid(), segnale);
    return esito;
}

/* After a write to `fd`: the signal of SONDA_SCRITTURA, when the file is the one named and
 * holds that many bytes now. */
static void dopoScrittura(int fd)
{
    static atomic_int fatto;
    const char *inizio = getenv("SONDA_SCRITTURA");
    const int segnale = intero("SONDA_SCRITTURA_SEGNALE");
    if (!inizio || segnale <= 0 || atomic_load(&fatto)) return;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < (off_t)intero("SONDA_SCRITTURA_BYTE")) return;
    char link[64], percorso[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, percorso, sizeof percorso - 1);
    if (n <= 0) return;
    percorso[n] = 0;
    const char *nome = strrchr(percorso, '/');
    nome = nome ? nome + 1 : percorso;
    if (strncmp(nome, inizio, strlen(inizio)) == 0 && atomic_exchange(&fatto, 1) == 0) kill(getpid(), segnale);
}

ssize_t write(int fd, const void *dati, size_t n)
{
    static ssize_t (*vera)(int, const void *, size_t);
    if (!vera) vera = (ssize_t (*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t esito = vera(fd, dati, n);
    const int e = errno;
    if (esito > 0) dopoScrittura(fd);
    errno = e;
    return esito;
}

ssize_t writev(int fd, const struct iovec *v, int n)
{
    static ssize_t (*vera)(int, const struct iovec *, int);
    if (!vera) vera = (ssize_t (*)(int, const struct iovec *, int))dlsym(RTLD_NEXT, "writev");
    const ssize_t esito = vera(fd, v, n);
    const int e = errno;
    if (esito > 0) dopoScrittura(fd);
    errno = e;
    return esito;
}
