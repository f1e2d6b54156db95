/*
 * Prepares a database file and a settings file on disk, starts the program inside the test process
 * over them, then sends input to its widgets and reads its lists back. The expected order is
 * makeDb, extra rows through exec or insert, writeIni, then start. The fixture statements run on
 * connections of their own, apart from the program's. tearDown has to follow each test, because
 * the globals and the modal runner live as long as the process and not as long as one test.
 */
#include "domande.h"
#include "pickTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "pickList.h"
#include "slxButton.h"
#include "slxText.h"
#include "tbButton.h"
#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

namespace picktest {

QString makeDb(const QString &dir, const QString &fileName)
{
    const QString path = fixture::makeDb(dir, fileName);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, ?, ?, ?)"),
         {Value("01234567890"), Value("ACME SRL"), Value(58), Value(91)});
    return path;
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    // qFatal aborts the whole process, so a broken fixture cannot show up later as a puzzling
    // failed check.
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

qint64 insert(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
    return c.lastInsertRowId();
}

void writeIni(const QString &folder, const QString &cur, const QString &old)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), cur);
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2024"), old);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QStringLiteral("0"));
}

bool start(const QString &folder)
{
    registraListeRegistry();
    // A return of -1 counts as a running program; modal is checked too because tests call through
    // it at once.
    return Main({}, folder) == -1 && modal;
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    domande::chiudiProgramma(mainForm::instance());
    // processEvents does not handle deferred deletes, so widgets waiting in deleteLater are
    // destroyed explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    sviluppo = false;
    // The runner set by quandoAperta may hold references to locals of the finished test, so it is
    // replaced.
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    pickList::azzeraRicerche();
}

void premi(tbButton *b)
{
    // Emitting the signal sends no mouse event and does not itself move the focus.
    if (b && b->isEnabled()) emit b->Click();
}

void premi(slxButton *b)
{
    if (b && b->isEnabled()) emit b->Click();
}

QStringList intestazioni(const QTreeWidget *lv)
{
    QStringList out;
    // The loop runs over visual positions and maps each to its logical column, so moved columns
    // come out as shown.
    for (int v = 0; v < lv->header()->count(); ++v) out << lv->headerItem()->text(lv->header()->logicalIndex(v));
    return out;
}

QStringList riga(const QTreeWidget *lv, int row)
{
    QStringList out;
    const QTreeWidgetItem *it = lv->topLevelItem(row - 1);
    if (!it) return out;
    for (int v = 0; v < lv->header()->count(); ++v) out << it->text(lv->header()->logicalIndex(v));
    return out;
}

bool mostra(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowExposed(w) && QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

void doppioClic(QTreeWidget *lv, int row)
{
    QTreeWidgetItem *it = lv->topLevelItem(row - 1);
    if (!it) return;
    // An item outside the viewport has no clickable point, hence the scroll before the rectangle
    // is taken.
    lv->scrollToItem(it);
    const QPoint p = lv->visualItemRect(it).center();
    // As the system delivers a double click to a widget: the second press comes as
    // the double-click event.
    QTest::mousePress(lv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(lv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(lv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(lv->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

void digita(slxText *t, const QString &testo)
{
    t->setFocus(Qt::OtherFocusReason);
    QWidget *box = t->Testo();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    if (!testo.isEmpty()) QTest::keyClicks(box, testo);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace picktest
