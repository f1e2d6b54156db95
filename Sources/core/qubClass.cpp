/*
 * Ties one program folder to the year's settings and help files: the constructor fixes the folder,
 * and each read or write rebuilds the ini path from it. The id fields stay in memory until
 * release() stores them, at the latest on destruction.
 */
#include "qubClass.h"
#include "modMain.h"
#include "inifile.h"
#include "appfolder.h"

qubClass::qubClass(const QString &folder)
{
    path_ = folder.isEmpty() ? programFolder(sviluppo) : folder;
    // The file names are appended directly, so "/opt/qub" must become "/opt/qub/" to give
    // "/opt/qub/qub2026.ini".
    if (!path_.endsWith(QLatin1Char('/'))) path_ += QLatin1Char('/');
    // Needs path_ complete, since getIniFile() builds the file name from it; without a Box entry
    // the title is "Qub 2026".
    caption_ = getIniFile(QStringLiteral("Qub"), QStringLiteral("Box"),
                          QStringLiteral("Qub %1").arg(AnnoElaborazione()));
}

qubClass::~qubClass() { release(); }

QString qubClass::helpFile() const { return path_ + QStringLiteral("Qub%1.chm").arg(AnnoElaborazione()); }
QString qubClass::iniFileName() const { return path_ + QStringLiteral("qub%1.ini").arg(AnnoElaborazione()); }

QString qubClass::getIniFile(const QString &sezione, const QString &chiave, const QString &defValue) const
{
    // Values come back whole: a cut at 254 characters, as a fixed read buffer gave,
    // would break a database path longer than that.
    return iniRead(iniFileName(), sezione, chiave, defValue);
}

int qubClass::getIniInt(const QString &sezione, const QString &chiave) const
{
    return iniReadInt(iniFileName(), sezione, chiave);
}

void qubClass::writeIniFile(const QString &sezione, const QString &chiave, const QString &valore) const
{
    iniWrite(iniFileName(), sezione, chiave, valore);
}

void qubClass::release()
{
    if (released_) return;
    // Set even when writing is off, so only the first call counts: ids changed or writing enabled
    // afterwards have no effect, and the destructor's call does nothing.
    released_ = true;
    if (!writeOnRelease_) return;
    writeIniFile(QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(Sa1ID));
    writeIniFile(QStringLiteral("Qub"), QStringLiteral("RifID"), QString::number(RifID));
    writeIniFile(QStringLiteral("Qub"), QStringLiteral("IntID"), QString::number(IntID));
}
