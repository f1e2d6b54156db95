// QUB_PROGRAM_FOLDER (environment): when set, the folder used as the program folder
// (settings file, databases, report, exports, printouts) instead of the executable's
// folder; meant for tests and trial runs. Besides it the program reads of the environment
// only the user's name (USER, for one running instance per user: shellInstance.cpp);
// the system's libraries read their own variables. No switch of a test or a benchmark is
// read here: the benchmark times the start-up on a build of its own (eseguiAvvio).
//
// Each folder of windows has one header `<folder>Init.h` declaring the function that
// registers its windows; it is called when the folder's library is linked.
#include "programma.h"
#include <QApplication>
#include "appMain.h"
#include "appfolder.h"
#include "arresto.h"
#ifdef QUB_HAS_QUBREGISTRY
#include "registryInit.h"
#endif
#ifdef QUB_HAS_QUBWASTE
#include "wasteInit.h"
#endif
#ifdef QUB_HAS_QUBVEHICLES
#include "vehiclesInit.h"
#endif
#ifdef QUB_HAS_QUBRAEE
#include "raeeInit.h"
#endif
#ifdef QUB_HAS_QUBPACKAGING
#include "packagingInit.h"
#endif
#ifdef QUB_HAS_QUBVERIFICATION
#include "verificationInit.h"
#endif
#ifdef QUB_HAS_QUBEXPORT
#include "exportInit.h"
#endif
#ifdef QUB_HAS_QUBIMPORT
#include "importInit.h"
#endif
#ifdef QUB_HAS_QUBPRINT
#include "printInit.h"
#endif

void registraFinestre()
{
    registraFinestreCore();
#ifdef QUB_HAS_QUBREGISTRY
    registraFinestreRegistry();
#endif
#ifdef QUB_HAS_QUBWASTE
    registraFinestreRifiuti();
#endif
#ifdef QUB_HAS_QUBVEHICLES
    registraFinestreVeicoli();
#endif
#ifdef QUB_HAS_QUBRAEE
    registraFinestreRaee();
#endif
#ifdef QUB_HAS_QUBPACKAGING
    registraFinestreImballaggi();
#endif
#ifdef QUB_HAS_QUBVERIFICATION
    registraFinestreVerifica();
#endif
#ifdef QUB_HAS_QUBEXPORT
    registraFinestreEsportazione();
#endif
#ifdef QUB_HAS_QUBIMPORT
    registraFinestreImportazione();
#endif
#ifdef QUB_HAS_QUBPRINT
    registraFinestreStampa();
#endif
}

namespace {

// The program's run; `dopoAvvio` runs once the start-up is over and says whether the
// program goes on to wait for the user.
int esegui(int argc, char **argv, const std::function<bool()> &dopoAvvio)
{
    // Before the toolkit starts a thread of its own: every request to end the process
    // comes to one handler, whichever thread the system hands it to.
    arresto::installa(arresto::Modo::Chiusura);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qub2026"));
    QApplication::setOrganizationName(QStringLiteral("Qub"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    registraFinestre();

    // Every file of the program folder goes there: settings and databases, and also the
    // verification report, exports and printouts.
    traduciDialoghiStandard();
    const QString cartella = qEnvironmentVariable("QUB_PROGRAM_FOLDER");
    if (!cartella.isEmpty()) setProgramFolderOverride(cartella);
    return eseguiFinoAllaChiusura(app.arguments().mid(1), cartella, dopoAvvio);
}

} // namespace

int eseguiProgramma(int argc, char **argv, const std::function<void()> &avviato)
{
    return esegui(argc, argv, [&avviato] {
        if (avviato) avviato();
        return true;
    });
}

int eseguiAvvio(int argc, char **argv)
{
    return esegui(argc, argv, [] {
        // What the start-up left to paint, then the end.
        QCoreApplication::processEvents();
        return false;
    });
}
