// Build step: makes the empty database of the year from data/schema.sql and data/ref/.
#include <QCoreApplication>
#include <QTextStream>
#include "dbbuild.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        QTextStream(stderr) << "uso: qubmkdb schema.sql cartella-ref uscita.db\n";
        return 2;
    }
    QString err;
    if (!buildDatabase(a[1], a[2], a[3], &err)) {
        QTextStream(stderr) << "qubmkdb: " << err << "\n";
        return 1;
    }
    return 0;
}
