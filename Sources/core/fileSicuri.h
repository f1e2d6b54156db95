#pragma once
// The files the program writes for the user (the declaration file, the printouts)
// and the files it reads (the import): which paths may be used, and an output
// written whole or not at all.
//
// An output never destroys the user's data: the open database, the linked previous
// year's database, their journals and the program's settings file are never an
// output, whatever the spelling of the path (a symlink, "..", another case of the same
// name where the file system takes it for the same file); nor is a folder, a device, a
// pipe or a file whose permissions mark it read-only (an output replaces its target).
// The comparison is by file identity (device and inode), and by folder identity and
// name for files that do not exist yet (a journal): the name in another case only
// where the folder's file system does not tell cases apart. Messages show the path
// without "." and ".." steps.
//
// An output is written under a temporary name beside its target and renamed over the
// target only when complete: a failed or interrupted job leaves an earlier file of
// the same name untouched. A job with a second half that may still fail after the
// rename (the export's log, committed to the database) keeps the earlier file aside
// until that half is done, and puts it back, byte for byte, when it fails. The
// temporary file (and a file kept aside) is locked while its job runs; a temporary file
// left by a job that was killed is removed by the next job in the same folder. A file
// kept aside is never removed but by its own job: left by a job killed between the
// rename and its second half, it may be the only copy of the earlier file, and it stays
// beside the target as "<name>.precedente-<letters>".
#include <QString>
#include <QStringList>
#include <signal.h>

class QFile;
struct DbError;

namespace fileSicuri {

// May `percorso` be an output? Empty: yes. Otherwise the reason, in Italian, naming
// the file. The files of the process-wide data-access object (current and previous
// year) and the settings file of the process-wide settings object are protected, and
// `archivi` besides (further database files in use).
QString motivoUscitaVietata(const QString &percorso, const QStringList &archivi = {});

// Do the permission bits of the existing file `percorso` let this process write it?
// Read from the bits alone, so that a file marked read-only stays so for every user
// (the administrator counts as one who may write only where some write bit is set).
bool scrivibile(const QString &percorso);

// May `percorso` be read as an input? Empty: yes; otherwise why not (missing, a
// folder, not a regular file).
QString motivoIngressoVietato(const QString &percorso);

// Opens `percorso` for reading only when it is a regular file, without ever waiting
// on a pipe or a device. False with the reason in `motivo`.
bool apriIngresso(QFile &file, const QString &percorso, QString *motivo = nullptr);

// The system's reason for an error number, in Italian for the usual ones
// ("spazio su disco esaurito" for a full disk).
QString motivoDiSistema(int numero);

// A database file locked by another program past the wait (SQLite's busy or locked
// result), and what the user is told then: "Il file ... è in uso da un altro programma".
bool fileInUso(const DbError &errore);
QString messaggioFileInUso(const QString &percorso);

// While it lives, a request to end the process (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT) waits:
// it takes effect when the step is over, so that a step that must be whole (the rename
// of an output and the commit that goes with it) is never cut in two by one. The request
// is held back in the calling thread and, once the program has installed the
// process-wide handler (arresto.h), in every thread.
class InterruzioniRinviate {
public:
    InterruzioniRinviate();
    ~InterruzioniRinviate();
    InterruzioniRinviate(const InterruzioniRinviate &) = delete;
    InterruzioniRinviate &operator=(const InterruzioniRinviate &) = delete;

private:
    sigset_t prima_;   // the thread's signal mask before
    bool attiva_ = false;
};

// One output written under a temporary name in the folder of its target.
class FileTemporaneo {
public:
    explicit FileTemporaneo(const QString &destinazione);
    ~FileTemporaneo();   // removes the temporary file of a write not confirmed
    FileTemporaneo(const FileTemporaneo &) = delete;
    FileTemporaneo &operator=(const FileTemporaneo &) = delete;

    // Creates the temporary file, empty. False with the reason.
    bool crea(QString *motivo = nullptr);
    QString percorso() const { return temporaneo_; }
    QString destinazione() const { return destinazione_; }
    // Renames the complete temporary file over the target (checked again first).
    // False with the reason; the temporary file is then removed.
    bool conferma(QString *motivo = nullptr);
    // Drops the temporary file; the target stays as it was.
    void scarta();

    // As `conferma`, keeping the file the target held (if any) aside, beside it, until
    // `definitivo` drops it or `ripristina` puts it back as it was; the target holds the
    // new file meanwhile. Destroyed before either, the earlier file is put back.
    bool confermaConRitorno(QString *motivo = nullptr);
    void definitivo();
    // The earlier file back in the target's place (none before: the new file removed).
    // False with the reason when the system refuses.
    bool ripristina(QString *motivo = nullptr);

private:
    bool rinomina(QString *motivo, bool conRitorno);
    bool tieniDaParte(QString *motivo);
    void lasciaDaParte();
    QString destinazione_;
    QString temporaneo_;
    int blocco_ = -1;   // the descriptor that holds the lock while the job runs
    int biglietto_ = -1;   // the temporary file remembered for an immediate end (arresto.h)
    // Between confermaConRitorno and the decision: the new file is in place, the earlier
    // one (when there was one) kept under `precedente_`, locked through `bloccoPrecedente_`.
    bool inAttesa_ = false;
    QString precedente_;
    int bloccoPrecedente_ = -1;
};

} // namespace fileSicuri
