/*
 * Runs the program inside the test process and drives its import window. avviaProgramma() points
 * it at a folder and database and calls Main; apri() triggers the menu entry and runs the caller's
 * steps from the modal runner, where the dialog would otherwise wait for a user. chiudiProgramma()
 * puts back the process-wide overrides. Prova ties these together, one start and one close around
 * each test.
 */
#include "finestraImporta.h"
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QtTest>
#include "domande.h"
#include "Importa.h"
#include "appMain.h"
#include "appfolder.h"
#include "impTest.h"
#include "importInit.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "msgservice.h"
#include "slxButton.h"
#include "sqldb.h"

namespace finestraimporta {

bool avviaProgramma(const QString &cartella, const QString &db)
{
    setProgramFolderOverride(cartella);
    // The settings must be on disk before Main starts over this folder. Main returning -1 means
    // the program stayed up.
    iniWrite(cartella + "/qub2026.ini", "PATH", "Qub2025", db);
    const int rc = Main({}, cartella);
    if (rc != -1) qWarning("the program ended at once (%d)", rc);
    return rc == -1 && mainForm::instance();
}

void chiudiProgramma()
{
    domande::chiudiProgramma(mainForm::instance());
    // Widgets marked with deleteLater go now, before the next test starts the program again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    setProgramFolderOverride(QString());
}

bool apri(const std::function<void(Importa *)> &passi, bool attiva)
{
    bool aperta = false;
    setModalRunner([&](QDialog *d) {
        // Another dialog gets 0 at once and leaves `aperta` false.
        if (auto *f = qobject_cast<Importa *>(d)) {
            aperta = true;
            f->show();
            if (attiva) {
                if (!QTest::qWaitForWindowExposed(f)) qWarning("the import window is not shown");
                f->activateWindow();
                if (!QTest::qWaitForWindowActive(f)) qWarning("the import window is not active");
            }
            passi(f);
            f->hide();
        }
        return 0;
    });
    mainForm::instance()->voce("smI0")->trigger();
    return aperta;
}

void scegli(Importa *f, ScriptedMessages &msgs, const QString &file)
{
    msgs.fileName(file);
    QTest::mouseClick(f->slb[0], Qt::LeftButton);
    QCoreApplication::processEvents();
}

void Prova::apri(const std::function<void(Importa *)> &passi) { QVERIFY(finestraimporta::apri(passi, attiva_)); }

qint64 Prova::conta(const QString &sql)
{
    Connection cn;
    // -1 tells a database that did not open from a count of zero.
    return cn.open(path, true) ? cn.scalar(sql).toLong() : -1;
}

void Prova::initTestCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    registraFinestreImportazione();
    const QString src = tmp.filePath("src");
    QDir().mkpath(src);
    sorgenteFile = src + "/Qub2025.000";
    QVERIFY(!it::esporta(it::dbConDueDichiarazioni(src), sorgenteFile).isEmpty());
}

void Prova::init()
{
    // The counter gives folders "1", "2" and so on, so no test meets another's database.
    dir = tmp.filePath(QString::number(++n_));
    QDir().mkpath(dir);
    path = et::makeDb(dir, "Qub2025.db");
    QVERIFY(avviaProgramma(dir, path));
}

void Prova::cleanup() { chiudiProgramma(); }

} // namespace finestraimporta
