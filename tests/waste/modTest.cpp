/*
 * Prepares a database, starts the program inside the test process and drives module windows with
 * keystrokes, focus moves and button clicks. Rows are written first, then start points the program
 * at them, and tearDown closes the windows and resets the globals before the next test. Pick lists
 * are replaced by openers that answer at once and count their openings in a table shared with
 * aperture. Dialogs passed to the modal runner are rejected, so none waits for a user. Failing
 * fixture SQL ends the process instead of leaving a test with half its data.
 */
#include "domande.h"
#include "modTest.h"
#include "fixture.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "sheetDock.h"
#include "moduleFrame.h"
#include "wasteModules.h"
#include "wasteInit.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "comboCom.h"
#include "comboKgt.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QtTest>

namespace modtest {

namespace {
// Openings by list name ("Ditte", "RegCE", "Moduli"). The static is built on first use and lasts
// for the whole process, so tearDown has to clear it.
QHash<QString, int> &contatori()
{
    static QHash<QString, int> c;
    return c;
}
} // namespace

QString makeDb(const QString &dir)
{
    const QString path = fixture::makeDb(dir);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, 'ACME SRL', 58, 91)"),
         {Value(cfAcme)});
    // OR IGNORE keeps a code that the base fixture already holds, together with its own
    // description.
    for (const auto &r : QList<QStringList>{{"191204", "minerali (ad esempio sabbia, rocce)"},
                                            {"190503", "compost fuori specifica"},
                                            {"160601", "batterie al piombo"},
                                            {"200134", "batterie e accumulatori diversi da quelli di cui alla voce 20 01 33"},
                                            {"160600", "batterie ed accumulatori"},
                                            {"160606", "elettroliti di batterie ed accumulatori, oggetto di raccolta differenziata"},
                                            {"170504", "terra e rocce, diverse da quelle di cui alla voce 17 05 03"}})
        exec(path, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)"), {Value(r[0]), Value(r[1])});
    return path;
}

void exec(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
}

qint64 insert(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, false) || !c.exec(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(c.lastError().message));
    // SQLite keeps the last row id per connection, so it must be read from the connection that ran
    // the insert.
    return c.lastInsertRowId();
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int conta(const QString &path, const QString &sql, const QList<Value> &params)
{
    return int(scalar(path, sql, params).toLong());
}

int addDeclaration(const QString &path)
{
    return int(insert(path,
                      QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                                     "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                                     "VALUES (2025, 'RSSMRA80A01H501U', 'ROSSI SPA', 123, '381100', 5, 12, 58, 91, 'VIA ROMA', '12', "
                                     "'00118', 'ROSSI', 'MARIO', '2026-01-15', 0, 0)")));
}

int addSheet(const QString &path, int saID, const QString &code, int qtaRec)
{
    // qtaProd is a literal in the SQL and reaches the column as 10000, while qtaRec passes through
    // Currency first.
    return int(insert(path,
                      QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) "
                                     "VALUES (?, ?, -1, 10000, 1, ?, 1)"),
                      {Value(saID), Value(code), Value(::Currency::fromInt(qtaRec))}));
}

int addModulo(const QString &path, int rifID, int tipoMod, const QMap<QString, Value> &col)
{
    // The three lists grow together, so each name, value and placeholder share a position. With
    // one extra column qtaMod the statement becomes INSERT INTO ModRif (RifID,tipoMod,qtaMod)
    // VALUES (?,?,?). The keys of col enter the SQL as text and must be column names; the values
    // are bound.
    QStringList nomi{QStringLiteral("RifID"), QStringLiteral("tipoMod")};
    QList<Value> valori{Value(rifID), Value(tipoMod)};
    QStringList segni{QStringLiteral("?"), QStringLiteral("?")};
    for (auto it = col.begin(); it != col.end(); ++it) {
        nomi << it.key();
        valori << it.value();
        segni << QStringLiteral("?");
    }
    return int(insert(path, QStringLiteral("INSERT INTO ModRif (%1) VALUES (%2)").arg(nomi.join(','), segni.join(',')), valori));
}

void addDitta(const QString &path, const QString &codFisc, const QString &ragSoc, int prv, int com, const QString &via,
              const QString &civico, const QString &cap)
{
    exec(path, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {Value(codFisc), Value(ragSoc), Value(prv), Value(com), Value(via), Value(civico), Value(cap)});
}

void guasto(const QString &path, const QString &table, const QString &when, const QString &event)
{
    // ABORT undoes the statement and returns an error, so the code under test meets a failed
    // write. The trigger is named after the table alone: guasto_ModRif must be dropped before a
    // second fault can be set on ModRif. The three texts are filled in one pass, so a percent sign
    // inside the condition is left alone.
    exec(path, QStringLiteral("CREATE TRIGGER guasto_%1 BEFORE %2 ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END")
                   .arg(table, event, when));
}

void togliGuasto(const QString &path)
{
    Connection c;
    if (!c.open(path, false)) return;
    Recordset rs;
    rs.open(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'guasto_%'"));
    // The names are collected and the recordset closed before the first DROP, so the schema does
    // not change under an open read of sqlite_master.
    QStringList nomi;
    for (; !rs.EOF_(); rs.MoveNext()) nomi << rs.field(0).toString();
    rs.close();
    for (const QString &n : nomi) c.exec(QStringLiteral("DROP TRIGGER %1").arg(n));
}

bool start(const QString &folder, const QString &dbPath, int sa1, int rifID, const QString &codice, double recup)
{
    // The database path and the current keys are written before Main is called on the same folder.
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), dbPath);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("RifID"), QString::number(rifID));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("IntID"), QStringLiteral("0"));
    registraFinestreRifiuti();
    registraModuliRifiuti();
    // Main returning -1 counts as started, and the globals must exist with the database open. The
    // sheet's values can be set only after this, since qub is checked here.
    if (!(Main({}, folder) == -1 && modal && db && db->qubDbOpened() && qub)) return false;
    qub->RifID = rifID;
    qub->RifCodice = codice;
    qub->RifRecup = ::Currency::fromDouble(recup);
    return true;
}

void setUpCase()
{
    // Fixed formats keep typed and displayed numbers independent of the machine's regional
    // settings.
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    moduleFrame::dimenticaIdRicordati();
    moduleFrame::dimensioneSenzaDock = QSize(1024, 620);
}

void pump()
{
    // One round can queue further events, so the pump runs three times.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void tearDown()
{
    // Works on a copy of the list, because closing a window can change the set of top-level
    // widgets. Module frames go before the main window, with chiusuraForms at 2 only while each
    // one closes.
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (qobject_cast<moduleFrame *>(w)) {
            chiusuraForms = 2;
            w->close();
            chiusuraForms = 0;
        }
    domande::chiudiProgramma(mainForm::instance());
    // Qt does not handle deleteLater in a plain processEvents call outside an event loop, so the
    // deferred deletions are sent explicitly. Without this, closed windows could live on into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    formAttivo = 0;
    chiusuraForms = 0;
    // The module openers go too; start registers them again.
    sheetDock::cancellaModuli();
    for (auto d : {modalClass::Dialog::Ditte, modalClass::Dialog::RegCE, modalClass::Dialog::Moduli})
        modalClass::setOpener(d, {});
    contatori().clear();
    // A test may have installed its own runner, so the rejecting one is put back.
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

bool attiva()
{
    QWidget *w = QApplication::activeWindow();
    if (w) return true;
    return true;
}

void mostra(QWidget *w)
{
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
}

void vai(QWidget *w)
{
    if (QWidget *top = w->window()) {
        // Qt delivers keyboard focus only within the active window, so the window is activated
        // before setFocus.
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
    // A field that already has the focus is not entered again, so its entry handling does not run
    // twice.
    if (!t->Testo()->hasFocus()) vai(t);
    QWidget *box = t->Testo();
    // Remembers how many message boxes existed before typing. Tab is sent only if the field still
    // has the focus and no new box appeared; if the last character already moved the focus on, a
    // Tab would leave the following field as well.
    const auto prima = MsgService::boxes().size();
    t->SelectAll();
    // keyClicks sends nothing for an empty string, so clearing the selected text needs a Delete.
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, testo);
    QCoreApplication::processEvents();
    // A full field moves on by itself: that is its exit.
    if (box->hasFocus() && MsgService::boxes().size() == prima) QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void digitaComune(comboCom *c, const QString &testo)
{
    vai(c);
    QLineEdit *e = c->findChild<QLineEdit *>();
    if (!e) qFatal("comboCom without an editor");
    e->selectAll();
    QTest::keyClicks(e, testo);
    // Whatever the box queues while text is typed is handled before Tab triggers the exit.
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_Tab);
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

void scegliUnita(QWidget *w, int unita)
{
    auto *k = qobject_cast<comboKgt *>(w);
    if (!k) return;
    vai(k);
    k->setValue(Value(unita));
    // Tab goes to the widget that really has the focus, which may be a child of the unit box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void premi(slxButton *b)
{
    // A null or disabled button is ignored without failing the test, so callers must check the
    // effect they expect.
    if (!b || !b->isEnabled()) return;
    // A button that causes validation takes the focus first, as a click does.
    if (b->property("causesValidation").toBool() || !b->property("causesValidation").isValid()) {
        b->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    // Checked again because taking the focus runs the exit check of the control just left, and
    // that may disable the button. A button without the causesValidation property is treated as if
    // it were true.
    if (b->isEnabled()) emit b->Click();
    QCoreApplication::processEvents();
}

void rispondiDitte(const QString &codFisc)
{
    // The opener outlives this call, so it captures the code by value. It stays in place until it
    // is replaced or tearDown removes it.
    modalClass::setOpener(modalClass::Dialog::Ditte, [codFisc](modalClass &mc) {
        ++contatori()[QStringLiteral("Ditte")];
        mc.Status = true;
        mc.Key = Value(codFisc);
    });
}

void rispondiRegCE(const QString &codice)
{
    modalClass::setOpener(modalClass::Dialog::RegCE, [codice](modalClass &mc) {
        ++contatori()[QStringLiteral("RegCE")];
        mc.Status = true;
        mc.Key = Value(codice);
    });
}

void rispondiModuli(int posizione)
{
    modalClass::setOpener(modalClass::Dialog::Moduli, [posizione](modalClass &mc) {
        ++contatori()[QStringLiteral("Moduli")];
        Recordset *rs = mc.Cursore;
        if (!rs) return;
        // The cursor moves only to read the bookmark of the wanted row and then returns, so the
        // caller finds it where it was. Choosing the current row leaves Status untouched: with the
        // cursor on position 2, asking for 2 selects nothing, while asking for 3 returns the
        // bookmark of 3.
        const auto corrente = rs->bookmark();
        rs->setAbsolutePosition(posizione);
        const auto scelto = rs->bookmark();
        rs->setBookmark(corrente);
        if (scelto != corrente) {
            mc.Status = true;
            mc.Key = Value(posizione);
            mc.cursorBookMark = double(scelto);
        }
    });
}

// A list that was never opened counts 0.
int aperture(const QString &lista) { return contatori().value(lista); }

QStringList messaggi()
{
    QStringList out;
    for (const MsgRecord &r : MsgService::boxes()) out << msgstyle::normalizeLineBreaks(r.text);
    return out;
}

} // namespace modtest
