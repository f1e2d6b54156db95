/*
 * Lets a later start of the program hand over to the running one. istanzaPrecedente first tries
 * the name as a client, and only when nobody answers does it become the server. From then on the
 * event loop must run, because requests arrive through Qt signals and go out as
 * attivazioneRichiesta.
 */
#include "shellInstance.h"
#include <QLocalServer>
#include <QLocalSocket>
#include <QCryptographicHash>
#include <QDir>

shellInstance::shellInstance(QObject *parent) : QObject(parent) {}

shellInstance::~shellInstance()
{
    if (server_) server_->close();
}

QString shellInstance::nomeServizio(const QString &titolo, const QString &cartella)
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    // cleanPath makes "/opt/x/../qub" and "/opt/qub/" give the same key, so both spellings meet on
    // one socket.
    const QByteArray key = (user + QLatin1Char('|') + QDir::cleanPath(cartella)).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    QString t = titolo;
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    return t + QLatin1Char('-') + hash;
}

bool shellInstance::istanzaPrecedente(const QString &nome, int timeoutMs)
{
    {
        QLocalSocket s;
        s.connectToServer(nome);
        if (s.waitForConnected(timeoutMs)) {
            s.write("attiva\n");
            s.waitForBytesWritten(timeoutMs);
            s.disconnectFromServer();
            return true;
        }
    }
    server_ = new QLocalServer(this);
    // Must precede listen(), which applies the access option when it creates the socket.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(nome)) {
        // A name left behind by a process that ended abnormally: nobody answered, so
        // it is free to take.
        QLocalServer::removeServer(nome);
        server_->listen(nome);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = server_->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().contains("attiva")) emit attivazioneRichiesta();
            });
            // Pending sockets are children of the server: without this each would stay until the
            // server is destroyed.
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return false;
}

bool shellInstance::inAscolto() const { return server_ && server_->isListening(); }
