#include "appMain.h"
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QSocketNotifier>
#include <memory>
#include <QTranslator>
#include "arresto.h"
#include "mainForm.h"
#include "Logo.h"
#include "Connetti.h"
#include "Registra.h"
#include "importAnag.h"
#include "mainStartup.h"
#include "linking.h"
#include "msgservice.h"
#include "shellInstance.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include "modalClass.h"
#include "modFunz.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include "dbbuild.h"

namespace {
ModalRunner g_runner;
shellInstance *g_istanza = nullptr;

// On a first start (no settings file yet), the database shipped with the program is
// the one to use: in the program folder, or copied there from the executable's folder.
void proponiArchivioFornito()
{
    if (!qub || !db || !db->qubDbFilename.isEmpty() || QFileInfo::exists(qub->iniFileName())) return;
    const QString nome = QStringLiteral("Qub%1.db").arg(qub->AnnoElaborazione());
    const QString nellaCartella = qub->Path() + nome;
    if (!QFileInfo::exists(nellaCartella)) {
        const QString accanto = QCoreApplication::applicationDirPath() + QLatin1Char('/') + nome;
        if (!QFileInfo::exists(accanto) || QFileInfo(accanto).absoluteFilePath() == QFileInfo(nellaCartella).absoluteFilePath()
            || !QFile::copy(accanto, nellaCartella))
            return;
        QFile(nellaCartella).setPermissions(QFile(nellaCartella).permissions() | QFileDevice::WriteOwner);
    }
    db->qubDbFilename = nellaCartella;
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
    // The user works in the window for as long as he likes: nothing read before it holds
    // the file meanwhile.
    const AttesaUtente attesa;
    if (g_runner) return g_runner(dlg);
    QPointer<QWidget> attiva = finestraDellaTastiera();
    const int esito = dlg->exec();
    riattiva(attiva);
    return esito;
}

bool traduciDialoghiStandard()
{
    static QTranslator *traduzione = nullptr;
    if (traduzione) return true;
    // What the toolkit writes by the locale it is given (the kind of a file in a file
    // dialog) in Italian: a locale of the program's, never the machine's. The program's own
    // numbers and dates follow itformat.h and ask no locale; the file dialogs write sizes
    // and dates by those rules too (finestre.cpp).
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto *t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traduzione = t;
    return true;
}

int Main(const QStringList &argomenti, const QString &cartella)
{
    if (!modalClass::hasOpener(modalClass::Dialog::Connect)) registraFinestreCore();
    setClessidra(true);
    sviluppo = argomentiSviluppo(argomenti);
    qub = new qubClass(cartella);

    // One instance per program folder: a second start shows the first one's window and
    // ends without writing anything.
    delete g_istanza;
    g_istanza = new shellInstance(qApp);
    if (g_istanza->istanzaPrecedente(shellInstance::nomeServizio(QStringLiteral("Qub %1").arg(qub->AnnoElaborazione()), qub->Path()))) {
        qub->setWriteOnRelease(false);
        delete qub;
        qub = nullptr;
        delete g_istanza;
        g_istanza = nullptr;
        setClessidra(false);
        return 0;
    }

    modal = new modalClass;
    db = new dbClass(*qub);
    proponiArchivioFornito();

    auto *m = new mainForm;
    m->setAttribute(Qt::WA_DeleteOnClose);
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

    bool aperto = db->openQubDb();
    DbError guasto = db->erroreApertura;
    // A list of tables that could not be read is no missing table: the file in use by
    // another program (read again at "Riprova") or damaged, told as a file that does not open.
    bool utilizzabile = false;
    GiudizioSchema schema;
    if (aperto)
        ripetiSeInUso([&] {
            utilizzabile = databaseUtilizzabile(*db, &schema);
            guasto = schema.errore;
            return guasto;
        }, titoloConnessione());
    if (aperto && !utilizzabile) {
        // A file that opens but lacks a table or a column of the program, or holds one of
        // another type, is not used (no window of it would open): say what it lacks and let
        // the user link another one.
        if (!guasto.isError()) avvisaNonDatabaseQub(*qub, db->qubDbFilename, schema);
        db->closeAll();
        aperto = false;
    }
    if (!aperto && fileSicuri::fileInUso(guasto)) {
        // The database in use by another program (an import, qubtool) is the right file
        // at the wrong moment: it stays linked, and no other file is offered in its place.
        // The program goes on without it; the current declaration stays in the settings
        // for the next start.
        qub->Sa1ID = qub->getIniInt(QStringLiteral("Qub"), QStringLiteral("Sa1ID"));
        qub->RifID = qub->getIniInt(QStringLiteral("Qub"), QStringLiteral("RifID"));
        qub->IntID = qub->getIniInt(QStringLiteral("Qub"), QStringLiteral("IntID"));
    } else if (!aperto) {
        Connetti c(m);
        eseguiModale(&c);
    }

    if (db->qubDbOpened()) {
        // A user the file did not give (another program holding it, and "Annulla") is no
        // database without a user: no registration is offered over it.
        if (leggiUtenteRiprovando(*db, qub->Utente) && qub->Utente.isEmpty()) shellShowRegistra();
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
    setClessidra(false);
    return -1;
}

int eseguiFinoAllaChiusura(const QStringList &argomenti, const QString &cartella, const std::function<bool()> &avviato)
{
    // A request to end makes every event loop return, the main one and those of the modal
    // windows and questions open above it (a question left so answers as its Esc would, or
    // not at all: nobody is there to answer at a logout); every later one returns at once.
    // Nothing is closed under them: the long runs see the request in their stop check.
    std::unique_ptr<QSocketNotifier> avviso;
    if (arresto::descrittore() >= 0) {
        avviso = std::make_unique<QSocketNotifier>(arresto::descrittore(), QSocketNotifier::Read);
        QObject::connect(avviso.get(), &QSocketNotifier::activated, [] {
            arresto::svuota();
            QCoreApplication::exit(0);
        });
    }
    const int rc = Main(argomenti, cartella);
    if (rc >= 0) return rc;
    if (avviato && !avviato()) return 0;
    if (!arresto::richiesta()) QApplication::exec();
    if (arresto::richiesta()) {
        // The main window closes as when the session ends: no question, the windows
        // closed, the objects released (the settings written, the connections closed).
        // A box that would still be asked meanwhile returns at once.
        QCoreApplication::exit(0);
        if (mainForm *m = mainForm::instance()) {
            m->fineSessione();
            m->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}

void rilasciaOggetti()
{
    delete db;
    db = nullptr;
    delete qub;
    qub = nullptr;
    delete modal;
    modal = nullptr;
    delete g_istanza;
    g_istanza = nullptr;
}

bool shellShowConnect()
{
    if (!modal) return false;
    modal->showConnect();
    return modal->Status;
}

void shellShowRegistra()
{
    if (modal) modal->showRegistra();
}

void shellShowImportAnag()
{
    importAnag f(mainForm::instance());
    eseguiModale(&f);
}

namespace {
bool attesaMostrata = false;

// A wait for a file another program holds: the waiting pointer from its first pause until the
// program takes events again (the box that tells the file in use, or the window answering).
// Nothing else happens here: the wait runs inside SQLite, where no event may be processed.
void mostraAttesa()
{
    if (attesaMostrata || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    attesaMostrata = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            attesaMostrata = false;
            QGuiApplication::restoreOverrideCursor();
        },
        Qt::QueuedConnection);
}
} // namespace

void registraFinestreCore()
{
    Connection::setInizioAttesa(mostraAttesa);
    // A file moved or replaced under the program: the linking window offered by the box that
    // tells it, opened once the box and the work it stopped are over, unless a modal window
    // stands in the way (then the box says where to find it).
    setViaArchivioCambiato([] { return QApplication::activeModalWidget() == nullptr; },
                           [] {
                               if (!QApplication::activeModalWidget()) shellShowConnect();
                           });
    mainForm::registraForm(106, [] { shellShowImportAnag(); });
    modalClass::setCambiaForm([](int id) { return preparaStrumento(id); });
    modalClass::setAbilitaMenu([] {
        if (mainForm *m = mainForm::instance()) m->abilitaMenu();
    });
    modalClass::setMostraUtente([](const QString &doppio) {
        QString nome = doppio;
        nome.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (mainForm *m = mainForm::instance())
            if (Logo *l = m->logo()) l->setUtente(nome);
    });
    modalClass::setOpener(modalClass::Dialog::Connect, [](modalClass &mc) {
        Connetti c(mainForm::instance());
        eseguiModale(&c);
        mc.Status = c.Status;
    });
    modalClass::setOpener(modalClass::Dialog::Registra, [](modalClass &mc) {
        Registra r(mainForm::instance());
        // A window that could not read what it shows (told as it was made) is not shown.
        if (r.apribile()) eseguiModale(&r);
        mc.Status = r.Status;
    });
    modalClass::setOpener(modalClass::Dialog::ImportAnag, [](modalClass &) { shellShowImportAnag(); });
}
