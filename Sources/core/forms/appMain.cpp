/*
 * Starts the program and opens its core windows. Main creates the shared qub and db objects, gives
 * way to an instance already running, links a database and reads the registered user, asking
 * through dialogs for whichever is missing. The shellShow functions chain those dialogs,
 * connection to registration to import, and each runs through eseguiModale so that a runner can
 * stand in for exec. rilasciaOggetti takes the globals down.
 */
#include "appMain.h"
#include "mainForm.h"
#include "Logo.h"
#include "Connetti.h"
#include "Registra.h"
#include "importAnag.h"
#include "mainStartup.h"
#include "shellInstance.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#if __has_include("modalClass.h")
#include "modalClass.h"
#define QUB_HAVE_MODALCLASS 1
#endif

namespace {
ModalRunner g_runner;
shellInstance *g_istanza = nullptr;

// The hourglass pointer on or off; returns whether it was on.
bool clessidra(bool on)
{
    // Override cursors form a stack: one is pushed only when none is set, and switching off pops
    // until the stack is empty, including those pushed elsewhere.
    const bool era = QApplication::overrideCursor() != nullptr;
    if (on && !era) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!on) while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return era;
}

// On a first start (no settings file yet), the database shipped with the program is
// the one to use: in the program folder, or copied there from the executable's folder.
void proponiArchivioFornito()
{
    // A database already linked or an existing settings file ends the proposal here, so a choice
    // made earlier is not replaced.
    if (!qub || !db || !db->qubDbFilename.isEmpty() || QFileInfo::exists(qub->iniFileName())) return;
    const QString nome = QStringLiteral("Qub%1.db").arg(qub->AnnoElaborazione());
    const QString nellaCartella = qub->Path() + nome;
    if (!QFileInfo::exists(nellaCartella)) {
        const QString accanto = QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome;
        // When both folders are the same the two paths coincide, and there is nothing to copy.
        if (!QFileInfo::exists(accanto) || QFileInfo(accanto).absoluteFilePath() == QFileInfo(nellaCartella).absoluteFilePath()
            || !QFile::copy(accanto, nellaCartella))
            return;
        // QFile::copy carries the permissions over, so a read-only original would give a database
        // that cannot be written; the owner's write permission is added.
        QFile(nellaCartella).setPermissions(QFile(nellaCartella).permissions() | QFileDevice::WriteOwner);
    }
    db->qubDbFilename = nellaCartella;
    // The key carries AnnoDichiarazione while the file name carries AnnoElaborazione; linking.cpp
    // writes the current file under the same key.
    qub->writeIniFile(QStringLiteral("PATH"), QStringLiteral("Qub%1").arg(qub->AnnoDichiarazione()), nellaCartella);
}

void scriviUtenteSuLogo()
{
    if (mainForm *m = mainForm::instance())
        if (Logo *l = m->logo()) l->setUtente(qub ? qub->Utente : QString());
}
}

void setModalRunner(ModalRunner runner) { g_runner = std::move(runner); }

int eseguiModale(QDialog *dlg)
{
    if (g_runner) return g_runner(dlg);
    return dlg->exec();
}

int Main(const QStringList &argomenti, const QString &cartella)
{
    clessidra(true);
    sviluppo = argomentiSviluppo(argomenti);
    qub = new qubClass(cartella);

    // One instance per program folder: a second start shows the first one's window and
    // ends without writing anything.
    delete g_istanza;
    g_istanza = new shellInstance(qApp);
    // The service name joins year and program folder, so copies in different folders run side by
    // side. Here 0 is returned before any window exists; a full start returns -1.
    if (g_istanza->istanzaPrecedente(shellInstance::nomeServizio(QStringLiteral("Qub %1").arg(qub->AnnoElaborazione()), qub->Path()))) {
        qub->setWriteOnRelease(false);
        delete qub;
        qub = nullptr;
        delete g_istanza;
        g_istanza = nullptr;
        clessidra(false);
        return 0;
    }

#ifdef QUB_HAVE_MODALCLASS
    modal = new modalClass;
#endif
    db = new dbClass(*qub);
    proponiArchivioFornito();

    auto *m = new mainForm;
    m->setAttribute(Qt::WA_DeleteOnClose);
    // With m as context the connection ends when the window is deleted on close, so a later
    // request cannot reach a dead pointer.
    QObject::connect(g_istanza, &shellInstance::attivazioneRichiesta, m, [m] {
        if (m->isMinimized()) m->setWindowState((m->windowState() & ~Qt::WindowMinimized) | (sviluppo ? Qt::WindowNoState : Qt::WindowMaximized));
        m->show();
        m->raise();
        m->activateWindow();
    });
    if (sviluppo) m->show();
    else m->showMaximized();
    QCoreApplication::processEvents();
    showLogo();
    QCoreApplication::processEvents();

    if (!db->openQubDb()) {
        Connetti c(m);
        eseguiModale(&c);
    }

    // Asked again, because the connection dialog may have been closed without opening a database.
    if (db->qubDbOpened()) {
        qub->Utente = leggiUtente(*db);
        if (qub->Utente.isEmpty()) shellShowRegistra();
        // Not an else: the registration window may have supplied the user in the meantime.
        if (!qub->Utente.isEmpty()) {
            scriviUtenteSuLogo();
            if (sviluppo) m->setPanelText(2, m->panelText(2) + QStringLiteral("  << ") + db->qubDbFilename);
            QString pannello;
            if (ripristinaDichiarazione(*qub, *db, &pannello)) {
                m->setPanelText(2, pannello);
                if (sviluppo) m->setPanelText(2, m->panelText(2) + QStringLiteral("  << ") + db->qubDbFilename);
            }
        }
    }
    filtroRifiuto = calcolaFiltroRifiuto(qub->getIniFile(QStringLiteral("Qub"), QStringLiteral("FiltroRifiuto"), QString()));
    m->abilitaMenu();
    clessidra(false);
    return -1;
}

void rilasciaOggetti()
{
    // db was built on *qub, so it goes first.
    delete db;
    db = nullptr;
    delete qub;
    qub = nullptr;
#ifdef QUB_HAVE_MODALCLASS
    delete modal;
    modal = nullptr;
#endif
    delete g_istanza;
    g_istanza = nullptr;
}

bool shellShowConnect()
{
    cambiaForm(102);
    bool status = false;
    {
        Connetti c(mainForm::instance());
        eseguiModale(&c);
        status = c.Status;
    }
    // Linking another current file clears Utente, so an empty one here means the user must be read
    // from the new database, or registered.
    if (status && qub && db && qub->Utente.isEmpty()) {
        qub->Utente = leggiUtente(*db);
        if (!qub->Utente.isEmpty()) scriviUtenteSuLogo();
        else shellShowRegistra();
    }
    if (mainForm *m = mainForm::instance()) m->abilitaMenu();
    return status;
}

void shellShowRegistra()
{
    cambiaForm(103);
    bool status = false;
    {
        // The inner block destroys the window before the import one opens; its result is copied
        // out first.
        Registra r(mainForm::instance());
        eseguiModale(&r);
        status = r.Status;
    }
    if (status) shellShowImportAnag();
}

void shellShowImportAnag()
{
    importAnag f(mainForm::instance());
    eseguiModale(&f);
}

void registraFinestreCore()
{
    // 106 is also the number importAnag puts in formCorrente.
    mainForm::registraForm(106, [] { shellShowImportAnag(); });
}
