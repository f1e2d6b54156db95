// Build step: makes the empty database of the year from data/schema.sql and data/ref/.
#include <QCoreApplication>
#include <QTextStream>
#include "dbbuild.h"
#include "fileSicuri.h"
#include "sqldb.h"
#include <QFile>
#include <QFileInfo>
#include <QDateTime>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        QTextStream(stderr) << "uso: qubmkdb schema.sql cartella-ref uscita.db\n";
        return 2;
    }
    // A database in which somebody already keeps data is never replaced by a rebuild, nor
    // one that cannot be read now (in use by another program): it may hold data.
    if (QFile::exists(a[3])) {
        Connection cn;
        DbError lettura;
        qint64 rows = 0;
        if (cn.open(a[3], true)) {
            for (const char *t : {"Setup", "Ditte", "SezAnag"}) {
                const bool c = cn.hasTable(QString::fromLatin1(t), &lettura);
                if (lettura.isError()) break;
                if (!c) continue;
                const Value n = cn.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString::fromLatin1(t)));
                if (n.isNull()) {
                    lettura = cn.lastError();
                    break;
                }
                rows += n.toLong();
            }
            cn.close();
        } else if (fileSicuri::fileInUso(cn.lastError())) {
            lettura = cn.lastError();
        }
        if (lettura.isError()) {
            QTextStream(stderr) << "qubmkdb: " << a[3] << " non può essere letto ora e non viene sostituito: "
                                << lettura.message << "\n";
            return 1;
        }
        if (rows > 0) {
            QTextStream(stderr) << "qubmkdb: " << a[3] << " contiene dati inseriti: non viene sostituito\n";
            QFile f(a[3]);
            f.open(QIODevice::ReadWrite);
            f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
            return 0;
        }
    }
    QString err;
    if (!buildDatabase(a[1], a[2], a[3], &err)) {
        QTextStream(stderr) << "qubmkdb: " << err << "\n";
        return 1;
    }
    return 0;
}
