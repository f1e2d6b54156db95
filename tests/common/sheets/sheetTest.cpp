#include "sheetTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "sheetDock.h"
#include "slxText.h"
#include "slxCombo.h"
#include "slxGrid.h"
#include "msgservice.h"
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

namespace sheettest {

QString makeBaseDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES ('01234567897', 'ACME SRL', 58, 91)"));
    return path;
}

void addOperazioni(const QString &path)
{
    for (int i = 1; i <= 15; ++i) {
        if (i <= 13)
            exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (11, ?, ?, ?)"),
                 {Value(i), Value(QStringLiteral("R%1").arg(i)), Value(QStringLiteral("Recupero R%1").arg(i))});
        exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (12, ?, ?, ?)"),
             {Value(i), Value(QStringLiteral("D%1").arg(i)), Value(QStringLiteral("Smaltimento D%1").arg(i))});
    }
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int addDeclaration(const QString &path)
{
    Connection c;
    if (!c.open(path, false) ||
        !c.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                               "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                               "VALUES (2025, 'RSSMRA80A01H501U', 'ROSSI SPA', 123, '381100', 5, 12, 58, 91, 'VIA ROMA', '12', "
                               "'00118', 'ROSSI', 'MARIO', '2026-01-15', 0, 0)")))
        qFatal("declaration: %s", qPrintable(c.lastError().message));
    return int(c.lastInsertRowId());
}

bool startWith(const QString &folder, const QString &dbPath, int sa1, const std::function<void()> &registra)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    registra();
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

bool startMostrato(const QString &folder, const QString &dbPath, int sa1, const std::function<void()> &registra,
                   QStringList *dialoghi)
{
    if (!startWith(folder, dbPath, sa1, registra)) return false;
    setModalRunner([dialoghi](QDialog *d) {
        if (dialoghi) *dialoghi << d->windowTitle();
        return int(QDialog::Rejected);
    });
    mainForm *m = mainForm::instance();
    m->resize(1280, 900);
    m->show();
    m->activateWindow();
    return QTest::qWaitForWindowActive(m);
}

QList<QWidget *> apriVoce(const QString &voce)
{
    mainForm *m = mainForm::instance();
    if (!m) return {};
    m->voce(voce)->trigger();
    return m->formCaricati();
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    if (mainForm *m = mainForm::instance()) m->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    formAttivo = 0;
    chiusuraForms = 0;
    sheetDock::cancellaModuli();
}

void vai(QWidget *w)
{
    if (QWidget *top = w->window()) {
        if (!top->isActiveWindow()) {
            top->activateWindow();
            (void)QTest::qWaitForWindowActive(top);
        }
    }
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void digita(slxText *t, const QString &testo)
{
    if (!t->Testo()->hasFocus()) vai(t);
    QWidget *box = t->Testo();
    const auto prima = MsgService::boxes().size();
    t->SelectAll();
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, testo);
    QCoreApplication::processEvents();
    if (box->hasFocus() && MsgService::boxes().size() == prima) QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void digitaPaese(slxCombo *c, const QString &testo)
{
    vai(c);
    QLineEdit *e = c->findChild<QLineEdit *>();
    if (!e) qFatal("slxCombo without an editor");
    e->selectAll();
    QTest::keyClicks(e, testo);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void tastiera(const QString &testo)
{
    if (mainForm *m = mainForm::instance()) {
        if (!m->isActiveWindow()) {
            m->activateWindow();
            (void)QTest::qWaitForWindowActive(m);
        }
    }
    auto premi = [](auto tasto) {
        QWidget *w = QApplication::focusWidget();
        if (!w) return;
        QTest::keyClick(w, tasto);
        QCoreApplication::processEvents();
    };
    for (QChar c : testo) premi(c.toLatin1());
    premi(Qt::Key_Return);
}

QString tastieraNellaCella(slxGrid *g, const QString &testo)
{
    const int r = g->Row(), c = g->Col();
    tastiera(testo);
    return g->cellText(r, c);
}

QStringList esc(int risposta)
{
    ScriptedMessages m;
    m.answer(risposta);
    if (QWidget *w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList testi;
    for (const auto &b : m.boxes()) testi << b.text;
    return testi;
}

} // namespace sheettest
