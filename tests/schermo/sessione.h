#pragma once
// A session manager of the test's own, on the X session management protocol (the protocol
// of the desktop's session manager, from the same library the desktops' managers use):
// it listens, the program started with SESSION_MANAGER naming it registers as its client,
// and the test asks it for the end of the session, as a logout asks: "save yourself" with
// the shutdown, with or without leave to ask the user. It answers as a desktop's manager
// does: an interaction asked is granted at once; an interaction ended with the request to
// cancel the shutdown cancels it ("shutdown cancelled" to the client); a save done without
// it lets the logout go on ("die"). Its own thread serves the connection, so the program
// is answered while the test waits for the screen or the program.
#include <QMutex>
#include <QString>
#include <memory>

namespace schermo {

class GestoreSessione {
public:
    GestoreSessione();
    ~GestoreSessione();
    GestoreSessione(const GestoreSessione &) = delete;
    GestoreSessione &operator=(const GestoreSessione &) = delete;

    // Listening; false with the reason.
    bool avvia(QString *perche);
    // What SESSION_MANAGER holds for a client of this manager.
    QString indirizzo() const;

    // What happened, as the manager saw it.
    struct Stato {
        int clienti = 0;              // registered clients
        bool primoSalvataggio = false; // the save asked of a new client answered
        int richiesteInterazione = 0; // "interact request"
        int interazioni = 0;          // "interact done"
        bool annullaChiusura = false; // one of them asked to cancel the shutdown
        int salvataggi = 0;           // "save yourself done" of the shutdown's request
        bool riuscito = false;        // the last one's success
        bool morte = false;           // "die" sent: the logout went on
        bool annullata = false;       // "shutdown cancelled" sent
        bool chiusa = false;          // the client's connection gone
    };
    Stato stato() const;
    // The end of the session asked of every client: a global save with the shutdown, the
    // user's interaction allowed or not.
    void fineSessione(bool interazione);

    class Impl;

private:
    std::unique_ptr<Impl> d_;
};

} // namespace schermo
