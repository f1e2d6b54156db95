#pragma once
// The settings object: processing and declaration years, program folder, message
// title, access to the settings file and the ids of the current declaration and sheets.
#include <QString>
#include "currency.h"

class qubClass {
public:
    // folder: the program folder to use (tests pass their own); empty = the real one
    // (the executable's folder, or ~/Qub2026/ in development mode).
    explicit qubClass(const QString &folder = QString());
    ~qubClass();  // writes the current ids back (see release())

    // Public fields, shared by the windows.
    int qubType = 0;
    QString Utente;
    QString CodiceFiscale;
    int Sa1ID = 0;
    int RifID = 0;
    int IntID = 0;
    QString RifCodice;
    ::Currency RifRecup;

    QString DataRilascio() const { return QStringLiteral("27/02/2026"); }
    int AnnoElaborazione() const { return 2026; }
    int AnnoDichiarazione() const { return AnnoElaborazione() - 1; }
    QString Path() const { return path_; }           // always ends with the separator
    QString Caption() const { return caption_; }
    QString helpFile() const;                        // Path & "Qub2026.chm"
    QString iniFileName() const;                     // Path & "qub2026.ini"

    QString getIniFile(const QString &sezione, const QString &chiave, const QString &defValue) const;
    int getIniInt(const QString &sezione, const QString &chiave) const;
    void writeIniFile(const QString &sezione, const QString &chiave, const QString &valore) const;

    // Writes Sa1ID, RifID and IntID into section [Qub]. Called by the destructor unless
    // setWriteOnRelease(false) was called: a second instance, which does not own the
    // session, must not touch the settings file.
    void release();
    void setWriteOnRelease(bool on) { writeOnRelease_ = on; }

private:
    QString path_;
    QString caption_;
    bool writeOnRelease_ = true;
    bool released_ = false;
};
