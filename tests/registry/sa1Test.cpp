/*
 * Writes declarations and firms straight into a database file, starts the program over it in the
 * test process, and drives the SezAnag window opened from the menu. Pick lists do not open as
 * windows: the rispondi functions install openers that change the coordinator's Key, Codice and
 * Status and count each call. avviaSA1 chains the usual start, from writeIni through start and
 * apriSA1 to attiva, and stops at the first step that fails. Openers, counters and the modal
 * runner are process-wide, so tearDown resets them after each test.
 */
#include "domande.h"
#include "sa1Test.h"
#include "fixture.h"
#include "errinfo.h"
#include "sqldb.h"
#include "inifile.h"
#include "localeinfo.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "dbClass.h"
#include "SezAnag.h"
#include "SezAnagInit.h"
#include "slxButton.h"
#include "slxText.h"
#include "slxForm.h"
#include "tbButton.h"
#include "comboCom.h"
#include "msgservice.h"
#include "fileSicuri.h"
#include <QDir>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QtTest>

namespace sa1test {

namespace {
// Counts the calls of the fake pick lists by list name. The function-local static is shared by the
// openers, which add to it, by aperture, which reads it, and by tearDown, which empties it.
QHash<QString, int> &contatori()
{
    static QHash<QString, int> c;
    return c;
}
}

QString makeDb(const QString &dir, const QString &fileName)
{
    const QString path = fixture::makeDb(dir, fileName);
    exec(path, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, ?, ?, ?)"),
         {Value(cfAcme), Value("ACME SRL"), Value(58), Value(91)});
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
    // The row id belongs to the connection that did the insert, so it is read before c goes out of
    // scope.
    return c.lastInsertRowId();
}

Value scalar(const QString &path, const QString &sql, const QList<Value> &params)
{
    Connection c;
    if (!c.open(path, true)) qFatal("cannot open %s", qPrintable(path));
    return c.scalar(sql, params);
}

int addDeclaration(const QString &path, const Dichiarazione &d)
{
    // The placeholders are not contiguous, so the 13 bound values must keep the order of the
    // question marks: three up to ragSoc, eight from Mesi to telefono, and two for saAnnulla and
    // ExpID. The columns between them are literals. A true annulla is stored as -1, a false one as
    // 0.
    return int(insert(path,
                      QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                                     "via, civico, cap, prefTel, telefono, slPrvIstat, slComIstat, slVia, slCivico, slCap, "
                                     "slPrefTel, slTelefono, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                                     "VALUES (?, ?, ?, 123, '381100', 5, ?, ?, ?, ?, ?, ?, ?, ?, 15, 146, 'CORSO ITALIA', '3', "
                                     "'20121', '02', '7654321', 'ROSSI', 'MARIO', '2026-01-15', ?, ?)"),
                      {Value(d.anno), Value(d.codFisc), Value(d.ragSoc), Value(d.mesi), Value(d.prvIstat), Value(d.comIstat),
                       Value(d.via), Value(d.civico), Value(d.cap), Value(d.prefTel), Value(d.telefono),
                       Value(d.annulla ? -1 : 0), Value(d.expID)}));
}

void addDitta(const QString &path, const QString &codFisc, const QString &ragSoc, int prv, int com, const QString &via,
              const QString &civico, const QString &cap, const QString &pref, const QString &tel)
{
    exec(path,
         QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {Value(codFisc), Value(ragSoc), Value(prv), Value(com), Value(via), Value(civico), Value(cap), Value(pref), Value(tel)});
}

void writeIni(const QString &folder, const QString &cur, const QString &old, int sa1)
{
    const QString ini = folder + QStringLiteral("/qub2026.ini");
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2025"), cur);
    iniWrite(ini, QStringLiteral("PATH"), QStringLiteral("Qub2024"), old);
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("Sa1ID"), QString::number(sa1));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("RifID"), QStringLiteral("0"));
    iniWrite(ini, QStringLiteral("Qub"), QStringLiteral("IntID"), QStringLiteral("0"));
}

bool start(const QString &folder)
{
    registraFinestreSA1();
    // Besides the -1 of a running program, the database must be open, since Main returning alone
    // does not show that the file named in the settings was reached.
    return Main({}, folder) == -1 && modal && db && db->qubDbOpened();
}

SezAnag *apriSA1()
{
    mainForm *m = mainForm::instance();
    if (!m) return nullptr;
    m->voce(QStringLiteral("sms"), 0)->trigger();
    // trigger runs the menu action's slots at once, so the new window is looked for straight away
    // among the loaded forms; the first SezAnag found is returned.
    for (QWidget *w : m->formCaricati())
        if (auto *s = qobject_cast<SezAnag *>(w)) return s;
    return nullptr;
}

bool attiva()
{
    mainForm *m = mainForm::instance();
    if (!m) return false;
    m->activateWindow();
    return QTest::qWaitForWindowActive(m);
}

SezAnag *avviaSA1(const QString &folder, const QString &path, int sa1)
{
    // The settings must be on disk before start, and the menu exists only once the program runs.
    // Each step has its own warning, because the caller sees the same nullptr for all of them.
    writeIni(folder, path, QString(), sa1);
    if (!start(folder)) {
        qWarning("the program did not start");
        return nullptr;
    }
    SezAnag *s = apriSA1();
    if (!s) {
        qWarning("SA1 did not open");
        return nullptr;
    }
    if (!attiva()) {
        qWarning("the main window is not active");
        return nullptr;
    }
    return s;
}

void dueAnni(const QString &folder, QString &cur, QString &old)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    cur = makeDb(folder);
    old = makeDb(folder, QStringLiteral("Qub2025.db"));
    // makeDb gives both files the same registered user; renaming it in the old one lets a test
    // tell which file a value was read from.
    exec(old, QStringLiteral("UPDATE Setup SET ragSoc = 'UTENTE VECCHIO SRL'"));
}

bool boxAnnoPrecedenteInUso(const MsgRecord &b, const QString &old)
{
    return b.title == titoloFileInUso() && b.text == fileSicuri::messaggioFileInUso(old) && b.icon == vbCritical;
}

void setUpCase()
{
    setRegionalFormatsOverride(italianRegionalFormats());
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

void tearDown()
{
    domande::chiudiProgramma(mainForm::instance());
    // Deferred deletes are not handled by processEvents, so closed windows are destroyed here
    // before the globals are reset.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    chiusuraForms = 0;
    sviluppo = false;
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    // The openers hold the closures of the finished test, which may refer to its local variables.
    for (auto d : {modalClass::Dialog::Dichiarazioni, modalClass::Dialog::Ditte, modalClass::Dialog::AttEco})
        modalClass::setOpener(d, {});
    contatori().clear();
}

void rispondiDichiarazioni(std::function<void(QVariant &, QString &, bool &)> fn)
{
    modalClass::setOpener(modalClass::Dialog::Dichiarazioni, [fn](modalClass &mc) {
        ++contatori()[QStringLiteral("Dichiarazioni")];
        // A null key reaches fn as an invalid QVariant, so fn can tell "no current declaration"
        // from the number 0.
        QVariant key = mc.Key.isNull() ? QVariant() : QVariant(mc.Key.toLong());
        QString codice = mc.Codice.toString();
        bool status = false;
        fn(key, codice, status);
        // Status starts false, so an fn that leaves it alone acts like a cancelled list: Key and
        // Codice in the coordinator stay as they were. On a pick the key goes back as text, so 7
        // becomes "7".
        if (status) {
            mc.Status = true;
            mc.Key = Value(key.toString());
            mc.Codice = Value(codice);
        }
    });
}

void rispondiDitte(const QString &codFisc)
{
    modalClass::setOpener(modalClass::Dialog::Ditte, [codFisc](modalClass &mc) {
        ++contatori()[QStringLiteral("Ditte")];
        mc.Status = true;
        mc.Key = Value(codFisc);
    });
}

void rispondiAttivita(const QString &code)
{
    modalClass::setOpener(modalClass::Dialog::AttEco, [code](modalClass &mc) {
        ++contatori()[QStringLiteral("AttEco")];
        mc.Status = true;
        mc.Key = Value(code);
    });
}

// value returns 0 for a list that was never opened and adds no entry.
int aperture(const QString &lista) { return contatori().value(lista); }

void premi(tbButton *b)
{
    if (b && b->isEnabled()) emit b->Click();
}

void premi(slxButton *b)
{
    if (b && b->isEnabled()) emit b->Click();
}

void scrivi(slxText *t, const Value &v)
{
    t->setValue(v);
}

void vai(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

void digita(slxText *t, const QString &testo)
{
    if (!t->Testo()->hasFocus()) vai(t);
    QWidget *box = t->Testo();
    // The number of boxes before typing tells whether the field's exit check has already spoken.
    // If the last key fills the field and the check refuses it, the focus stays but there is one
    // box more, and a Tab would run the check a second time. If the focus has moved on, no Tab is
    // needed either.
    const auto prima = MsgService::boxes().size();
    t->SelectAll();
    if (testo.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
    else QTest::keyClicks(box, testo);
    QCoreApplication::processEvents();
    // A full field moves on by itself: that is its exit (also when a check keeps the
    // focus in it).
    if (box->hasFocus() && MsgService::boxes().size() == prima) QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void compila(SezAnag *s)
{
    scrivi(s->slt[1], Value("NUOVA SRL"));
    s->cmbCom[0]->letValue(58, 91);
    scrivi(s->slt[3], Value("RM"));
    scrivi(s->slt[4], Value("VIA NUOVA"));
    scrivi(s->slt[5], Value("1"));
    scrivi(s->slt[6], Value("00118"));
    scrivi(s->slt[9], Value("381100"));
    scrivi(s->slt[10], Value(3));
    scrivi(s->slt[11], Value(12));
    s->cmbCom[1]->letValue(15, 146);
    scrivi(s->slt[12], Value("MI"));
    scrivi(s->slt[13], Value("CORSO ITALIA"));
    scrivi(s->slt[18], Value("VERDI"));
    scrivi(s->slt[19], Value("ANNA"));
    scrivi(s->slt[20], Value(QDate(2026, 2, 10)));
    // The values above are set by code and not typed, so the changed state is set explicitly.
    s->form()->setModified(true);
}

void ProvaSA1::initTestCase() { setUpCase(); }

void ProvaSA1::cleanup() { tearDown(); }

void ProvaDichiarazione::init()
{
    ScriptedMessages msgs;
    path = makeDb(dir.path());
    // The declaration comes before writeIni, which needs its saID. dir lives as long as the test
    // object, so each test makes its database again in the same folder.
    saID = addDeclaration(path);
    writeIni(dir.path(), path, QString(), saID);
    QVERIFY(start(dir.path()));
}

} // namespace sa1test
