/*
 * Plays the desktop's session manager for the program under test, so that a test can start a
 * logout and see how the program answers. GestoreSessione is the side the test calls; Impl lives
 * in a thread of its own, where socket notifiers feed the ICE library and the library calls back
 * into Impl's static functions. A connection is accepted, registers, is asked for a first save,
 * and later takes part in the logout that fineSessione() starts. The results gather in one Stato
 * guarded by a mutex, and the test reads copies of it.
 */
#include "sessione.h"
#include <QMutexLocker>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cstdlib>
#include <vector>

namespace schermo {

namespace {

// Any client of this machine (the program the test starts): no cookie of the user's.
Bool ospite(char *) { return True; }

// The library ends the process on a broken connection by default: here the connection
// is only closed (the program ended).
void nessunErroreIO(IceConn) {}
void erroreIce(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}
// Protocol errors are ignored as well: the library's default handlers can end the process on a
// serious one.
void erroreSm(SmsConn, Bool, int, unsigned long, int, int, SmPointer) {}

} // namespace

// A QObject so that calls can be posted to its thread. The client list and the connections are
// used in that thread without a lock; only s is shared while it runs. The address and the error
// are written during a blocking call, before the caller reads them.
class GestoreSessione::Impl : public QObject {
public:
    // The library's callbacks hold this record's address, so it is allocated by itself and kept
    // until Impl goes, even after its connection has closed; a null ice then marks it.
    struct Cliente {
        Impl *gestore = nullptr;
        IceConn ice = nullptr;
        SmsConn sms = nullptr;
        QSocketNotifier *avviso = nullptr;
        bool primo = false;        // the save asked of a new client, not yet answered
        bool daChiudere = false;   // it closed its connection
    };

    QThread filo;
    mutable QMutex m;
    Stato s;
    QString indirizzo;
    QString errore;
    IceListenObj *ascolti = nullptr;
    int nAscolti = 0;
    std::vector<Cliente *> clienti;

    ~Impl() override
    {
        for (Cliente *c : clienti) delete c;
    }

    // ---- in the manager's thread

    bool ascolta()
    {
        IceSetIOErrorHandler(nessunErroreIO);
        IceSetErrorHandler(erroreIce);
        SmsSetErrorHandler(erroreSm);
        char testo[256] = {};
        // Has to come before the listening: it registers the session protocol with ICE and names
        // nuovoCliente as the function for each new client.
        if (!SmsInitialize(const_cast<char *>("qub2026-prove"), const_cast<char *>("1.0"), nuovoCliente, this, ospite,
                           sizeof testo, testo)) {
            errore = QStringLiteral("SmsInitialize: ") + QString::fromLocal8Bit(testo);
            return false;
        }
        if (!IceListenForConnections(&nAscolti, &ascolti, sizeof testo, testo) || nAscolti == 0) {
            errore = QStringLiteral("IceListenForConnections: ") + QString::fromLocal8Bit(testo);
            return false;
        }
        // There can be several listening sockets, one for each transport. The notifiers are made
        // in this thread, so its event loop is the one that calls accetta().
        for (int i = 0; i < nAscolti; ++i) {
            IceSetHostBasedAuthProc(ascolti[i], ospite);
            auto *n = new QSocketNotifier(IceGetListenConnectionNumber(ascolti[i]), QSocketNotifier::Read, this);
            IceListenObj o = ascolti[i];
            connect(n, &QSocketNotifier::activated, this, [this, o] { accetta(o); });
        }
        // The addresses are joined in one string, the form SESSION_MANAGER takes. The library
        // allocated it, so it is freed here.
        char *ids = IceComposeNetworkIdList(nAscolti, ascolti);
        indirizzo = QString::fromLocal8Bit(ids);
        std::free(ids);
        return true;
    }

    // The connection is not yet a session client here: the handshake runs through servi(), and sms
    // stays null until nuovoCliente is called from there.
    void accetta(IceListenObj o)
    {
        IceAcceptStatus st;
        IceConn c = IceAcceptConnection(o, &st);
        if (!c || st != IceAcceptSuccess) return;
        auto *cl = new Cliente;
        cl->gestore = this;
        cl->ice = c;
        cl->avviso = new QSocketNotifier(IceConnectionNumber(c), QSocketNotifier::Read, this);
        connect(cl->avviso, &QSocketNotifier::activated, this, [this, cl] { servi(cl); });
        clienti.push_back(cl);
    }

    void servi(Cliente *cl)
    {
        if (!cl->ice) return;
        const IceProcessMessagesStatus r = IceProcessMessages(cl->ice, nullptr, nullptr);
        const IceConnectStatus st = IceConnectionStatus(cl->ice);
        // A healthy connection leaves here after each batch of messages; below is only the
        // closing, done once because ice becomes null.
        if (r == IceProcessMessagesSuccess && !cl->daChiudere && st != IceConnectRejected && st != IceConnectIOError) return;
        // Silenced before the socket closes, so that it does not fire on a dead descriptor. It is
        // not deleted, because this call comes from its own signal.
        cl->avviso->setEnabled(false);
        if (cl->sms) SmsCleanUp(cl->sms);
        cl->sms = nullptr;
        if (r != IceProcessMessagesConnectionClosed) {
            // Without negotiation the connection closes at once instead of waiting for the other
            // side to agree. One the library has already closed is not closed again.
            IceSetShutdownNegotiation(cl->ice, False);
            IceCloseConnection(cl->ice);
        }
        cl->ice = nullptr;
        QMutexLocker l(&m);
        s.chiusa = true;
    }

    void fine(bool interazione)
    {
        {
            QMutexLocker l(&m);
            // Reset before the requests go out, so the counts belong to this logout alone. The
            // client count, the first save and chiusa are kept.
            s.richiesteInterazione = s.interazioni = s.salvataggi = 0;
            s.annullaChiusura = s.riuscito = s.morte = s.annullata = false;
        }
        for (Cliente *cl : clienti)
            if (cl->sms)
                SmsSaveYourself(cl->sms, SmSaveGlobal, True, interazione ? SmInteractStyleAny : SmInteractStyleNone, False);
    }

    // ---- the protocol's callbacks (from IceProcessMessages, in the manager's thread)

    static Cliente *cliente(SmPointer p) { return static_cast<Cliente *>(p); }

    static Status nuovoCliente(SmsConn sms, SmPointer dati, unsigned long *maschera, SmsCallbacks *cb, char **)
    {
        auto *g = static_cast<Impl *>(dati);
        Cliente *cl = nullptr;
        // The session connection is matched to its record by the ICE connection under it. Without
        // a match, 0 refuses the client.
        for (Cliente *c : g->clienti)
            if (c->ice == SmsGetIceConnection(sms)) cl = c;
        if (!cl) return 0;
        cl->sms = sms;
        *maschera = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                    SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
                    SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
                    SmsGetPropertiesProcMask;
        cb->register_client = {registra, cl};
        cb->interact_request = {chiedeInterazione, cl};
        cb->interact_done = {interazioneFinita, cl};
        cb->save_yourself_request = {richiestaSalvataggio, cl};
        cb->save_yourself_phase2_request = {fase2, cl};
        cb->save_yourself_done = {salvato, cl};
        cb->close_connection = {chiude, cl};
        cb->set_properties = {proprieta, cl};
        cb->delete_properties = {togliProprieta, cl};
        cb->get_properties = {leggiProprieta, cl};
        return 1;
    }

    // Gives a fresh id even to a client that brings an earlier one. The count only goes up: a
    // client that leaves is not subtracted.
    static Status registra(SmsConn sms, SmPointer p, char *precedente)
    {
        Cliente *cl = cliente(p);
        char *id = SmsGenerateClientID(sms);
        if (!id) return 0;
        SmsRegisterClientReply(sms, id);
        std::free(id);
        if (precedente) std::free(precedente);
        {
            QMutexLocker l(&cl->gestore->m);
            ++cl->gestore->s.clienti;
            cl->gestore->s.primoSalvataggio = false;
            cl->gestore->s.chiusa = false;
        }
        // As a desktop's manager does with a new client: its state saved once.
        cl->primo = true;
        SmsSaveYourself(sms, SmSaveLocal, False, SmInteractStyleNone, False);
        return 1;
    }

    static void chiedeInterazione(SmsConn sms, SmPointer p, int)
    {
        {
            QMutexLocker l(&cliente(p)->gestore->m);
            ++cliente(p)->gestore->s.richiesteInterazione;
        }
        // Granted at once, without making clients take turns.
        SmsInteract(sms);
    }

    static void interazioneFinita(SmsConn sms, SmPointer p, Bool annulla)
    {
        Impl *g = cliente(p)->gestore;
        {
            QMutexLocker l(&g->m);
            ++g->s.interazioni;
            // annullata is what salvato() reads afterwards: the client still reports its save
            // after a cancel, and must not then be told to end.
            if (annulla) g->s.annullaChiusura = g->s.annullata = true;
        }
        // The user asked to stay: the logout ends here, for this client as for the others.
        if (annulla) SmsShutdownCancelled(sms);
    }

    static void richiestaSalvataggio(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

    static void fase2(SmsConn sms, SmPointer) { SmsSaveYourselfPhase2(sms); }

    // The first save is only acknowledged. A later one counts for the logout: without a cancel
    // morte becomes true and the client is told to end, even when it reports that its save failed.
    static void salvato(SmsConn sms, SmPointer p, Bool riuscito)
    {
        Cliente *cl = cliente(p);
        Impl *g = cl->gestore;
        if (cl->primo) {
            cl->primo = false;
            SmsSaveComplete(sms);
            QMutexLocker l(&g->m);
            g->s.primoSalvataggio = true;
            return;
        }
        bool muori = false;
        {
            QMutexLocker l(&g->m);
            ++g->s.salvataggi;
            g->s.riuscito = riuscito;
            muori = !g->s.annullata;
            if (muori) g->s.morte = true;
        }
        // Saved without a cancel: the logout goes on.
        if (muori) SmsDie(sms);
    }

    static void chiude(SmsConn, SmPointer p, int n, char **motivi)
    {
        SmFreeReasons(n, motivi);
        // Only marked here, because this runs inside IceProcessMessages; servi() closes the
        // connection once that call has returned.
        cliente(p)->daChiudere = true;
    }

    // The array and each property in it belong to the receiver, so both are freed though nothing
    // is kept.
    static void proprieta(SmsConn, SmPointer, int n, SmProp **props)
    {
        for (int i = 0; i < n; ++i) SmFreeProperty(props[i]);
        std::free(props);
    }

    static void togliProprieta(SmsConn, SmPointer, int n, char **nomi)
    {
        for (int i = 0; i < n; ++i) std::free(nomi[i]);
        std::free(nomi);
    }

    static void leggiProprieta(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }
};

GestoreSessione::GestoreSessione() : d_(std::make_unique<Impl>()) {}

GestoreSessione::~GestoreSessione()
{
    // Without a start Impl still lives in the caller's thread, where a blocking call to it would
    // never return.
    if (d_->filo.isRunning()) {
        // What lives in the manager's thread goes there.
        QMetaObject::invokeMethod(d_.get(), [this] {
            // The notifiers go before the listening sockets they watch are closed.
            qDeleteAll(d_->findChildren<QSocketNotifier *>());
            if (d_->ascolti) IceFreeListenObjs(d_->nAscolti, d_->ascolti);
            d_->ascolti = nullptr;
        }, Qt::BlockingQueuedConnection);
        d_->filo.quit();
        d_->filo.wait();
    }
}

bool GestoreSessione::avvia(QString *perche)
{
    // Moved before ascolta() runs, so the notifiers made there belong to the new thread. If
    // listening fails the thread keeps running until the destructor ends it.
    d_->moveToThread(&d_->filo);
    d_->filo.start();
    bool ok = false;
    QMetaObject::invokeMethod(d_.get(), [this, &ok] { ok = d_->ascolta(); }, Qt::BlockingQueuedConnection);
    if (!ok) *perche = d_->errore;
    return ok;
}

QString GestoreSessione::indirizzo() const { return d_->indirizzo; }

GestoreSessione::Stato GestoreSessione::stato() const
{
    QMutexLocker l(&d_->m);
    return d_->s;
}

void GestoreSessione::fineSessione(bool interazione)
{
    // Returns before the logout has begun, so stato() may still show the results of an earlier one
    // for a moment.
    QMetaObject::invokeMethod(d_.get(), [this, interazione] { d_->fine(interazione); }, Qt::QueuedConnection);
}

} // namespace schermo
