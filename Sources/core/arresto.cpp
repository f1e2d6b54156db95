#include "arresto.h"

#include <QByteArray>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace arresto {

namespace {

constexpr int segnali[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read by the handler, which may run in any thread at any moment: lock-free atomics and
// values written once before the handler is installed.
std::atomic<int> modo{-1};          // -1: no handler installed
std::atomic<int> passi{0};          // steps that must be whole, in progress
std::atomic<int> primaRichiesta{0}; // the signal of the first request
int tubo[2] = {-1, -1};             // Modo::Chiusura: read end, write end
pid_t processo = 0;                 // the process that installed the handler

// The files to remove at an immediate end: each slot a copy of a path the handler may
// take (and then never frees: the process is ending) or the owner forget.
constexpr int massimoFile = 16;
std::atomic<char *> daRimuovere[massimoFile] = {};

static_assert(std::atomic<int>::is_always_lock_free, "the handler needs lock-free atomics");
static_assert(std::atomic<char *>::is_always_lock_free, "the handler needs lock-free atomics");

// Ends the process as signal `s` would: its default action, taken at once. Only calls a
// handler may make.
void comeIlSegnale(int s)
{
    struct sigaction predefinita {};
    predefinita.sa_handler = SIG_DFL;
    sigemptyset(&predefinita.sa_mask);
    ::sigaction(s, &predefinita, nullptr);
    sigset_t solo;
    sigemptyset(&solo);
    sigaddset(&solo, s);
    ::pthread_sigmask(SIG_UNBLOCK, &solo, nullptr);
    ::raise(s);
}

void avvisa()
{
    const char c = 1;
    // A full pipe already holds a request: nothing is lost.
    while (::write(tubo[1], &c, 1) < 0 && errno == EINTR) {
    }
}

// The files remembered, removed before an immediate end.
void rimuoviFile()
{
    for (auto &f : daRimuovere)
        if (char *p = f.exchange(nullptr)) ::unlink(p);
}

// The request acts: outside a step, or at the end of the last one.
void agisci()
{
    const int s = primaRichiesta.load();
    if (s == 0) return;
    if (modo.load() == int(Modo::Immediato)) {
        rimuoviFile();
        comeIlSegnale(s);
    } else if (tubo[1] >= 0) {
        avvisa();
    }
}

extern "C" void gestore(int s)
{
    const int errnoPrima = errno;
    if (::getpid() != processo) {
        // A child between its fork and its exec: the signal as it would be without us.
        comeIlSegnale(s);
        errno = errnoPrima;
        return;
    }
    int nessuna = 0;
    primaRichiesta.compare_exchange_strong(nessuna, s);
    // The request is recorded before the steps are looked at, and a step's end lowers the
    // count before it looks at the request: one of the two always sees the other.
    if (passi.load() == 0) agisci();
    errno = errnoPrima;
}

} // namespace

void installa(Modo m)
{
    int nessuno = -1;
    if (modo.load() >= 0) return;
    processo = ::getpid();
    if (m == Modo::Chiusura && ::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) tubo[0] = tubo[1] = -1;
    if (!modo.compare_exchange_strong(nessuno, int(m))) return;
    for (int s : segnali) {
        struct sigaction prima {};
        if (::sigaction(s, nullptr, &prima) != 0) continue;
        if (!(prima.sa_flags & SA_SIGINFO) && prima.sa_handler == SIG_IGN) continue;   // nohup, a background job
        struct sigaction nuova {};
        nuova.sa_handler = gestore;
        sigemptyset(&nuova.sa_mask);
        for (int t : segnali) sigaddset(&nuova.sa_mask, t);   // one request handled at a time
        nuova.sa_flags = SA_RESTART;
        ::sigaction(s, &nuova, nullptr);
    }
}

bool richiesta() { return primaRichiesta.load() != 0; }
int descrittore() { return tubo[0]; }

void svuota()
{
    if (tubo[0] < 0) return;
    char buf[64];
    while (::read(tubo[0], buf, sizeof buf) > 0) {
    }
}

void inizioPasso() { passi.fetch_add(1); }

void finePasso()
{
    if (passi.fetch_sub(1) == 1) agisci();
}

bool giornaleAperto()
{
    if (modo.load() != int(Modo::Immediato)) return false;
    inizioPasso();
    return true;
}

void giornaleChiuso() { finePasso(); }

int ricordaFile(const QByteArray &percorso)
{
    char *copia = ::strdup(percorso.constData());
    if (!copia) return -1;
    for (int i = 0; i < massimoFile; ++i) {
        char *libero = nullptr;
        if (daRimuovere[i].compare_exchange_strong(libero, copia)) return i;
    }
    std::free(copia);
    return -1;
}

void dimenticaFile(int biglietto)
{
    if (biglietto < 0 || biglietto >= massimoFile) return;
    // Taken by the handler meanwhile: nothing to free (it is never freed there).
    std::free(daRimuovere[biglietto].exchange(nullptr));
}

} // namespace arresto
