// Qub 2026: the program. Creates the application, runs the start-up and then the event
// loop until the main window closes.
//
// QUB_PROGRAM_FOLDER (environment): when set, the folder used as the program folder
// (settings file, databases, exports) instead of the executable's folder; meant for
// tests and trial runs. Nothing else reads the environment.
#include <QApplication>
#include "appMain.h"
#ifdef QUB_HAS_QUBREGISTRY
#include "registryInit.h"
#endif

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qub2026"));
    QApplication::setOrganizationName(QStringLiteral("Qub"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    // Every window the program is built with registers how it is opened.
    registraFinestreCore();
#ifdef QUB_HAS_QUBREGISTRY
    registraFinestreRegistry();
#endif

    const int rc = Main(app.arguments().mid(1), qEnvironmentVariable("QUB_PROGRAM_FOLDER"));
    if (rc >= 0) return rc;
    return app.exec();
}
