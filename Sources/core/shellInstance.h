#pragma once
// One running instance per program folder: the first instance listens on a local
// socket named after the main window's title, the user and the program folder; a
// later start connects to it, asks it to bring its main window to the front, and
// ends without touching anything.
#include <QObject>
#include <QString>

class QLocalServer;

class shellInstance : public QObject {
    Q_OBJECT
public:
    explicit shellInstance(QObject *parent = nullptr);
    ~shellInstance() override;

    // Name of the local socket for a window title and a program folder.
    static QString nomeServizio(const QString &titolo, const QString &cartella);

    // True when another instance answers on `nome`: it has been asked to activate its
    // window. False otherwise; this instance then listens on `nome` itself.
    bool istanzaPrecedente(const QString &nome, int timeoutMs = 1000);
    bool inAscolto() const;

signals:
    // Another start asked this instance to show its main window.
    void attivazioneRichiesta();

private:
    QLocalServer *server_ = nullptr;
};
