/*
 * Drives the real windows from the test process with synthetic keys and clicks, then compares what
 * they show with what the SQLite fixture stores. Prova owns the database and restores the shared
 * program state between tests, while the free functions work one window at a time. Modal windows
 * block the call that opens them, so a Regia must be in place, with its steps registered, before
 * the click or menu trigger that opens one. Its steps run inside that call and leave their
 * findings in the caller's local variables. Shown and stored values travel as strings joined with
 * "|", so a single comparison covers a whole firm.
 */
#include "ditteTest.h"
#include "Anagrafiche.h"
#include "SezAnag.h"
#include "appMain.h"
#include "comboCom.h"
#include "counterpart.h"
#include "expForm.h"
#include "exportInit.h"
#include "importInit.h"
#include "mainForm.h"
#include "modFunz.h"
#include "modImbTest.h"
#include "modMain.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "hNav.h"
#include "msgservice.h"
#include "packagingInit.h"
#include "pickList.h"
#include "prnDich.h"
#include "printInit.h"
#include "qubClass.h"
#include "raeeInit.h"
#include "registryInit.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxText.h"
#include "tbButton.h"
#include "vehiclesInit.h"
#include "verificationInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QtTest>

namespace dittetest {

using famiglietest::batti;
using famiglietest::pompa;
using famiglietest::tasto;

// Pads n to ten digits, then tries the final digits 0 to 9 until codFiscControlloValido accepts
// one. For 4242 the base is "0000004242" and the result has eleven characters. If no digit were
// accepted, the bare ten-digit base would come back.
QString partitaIva(int n)
{
    // The check digit the program's own test of a code accepts.
    const QString base = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    for (int c = 0; c < 10; ++c)
        if (codFiscControlloValido(base + QString::number(c))) return base + QString::number(c);
    return base;
}

QString nomeRisposta(int r) { return r == vbYes ? QStringLiteral("Si") : r == vbNo ? QStringLiteral("No") : QStringLiteral("Annulla"); }

// The hook keeps both this object and cp, so cp must outlive the object. The fields are read at
// the moment a message is raised, which catches what the module shows behind the box rather than
// after it.
CoppieAiBox::CoppieAiBox(counterpart *cp)
{
    MsgService::setAnswerHook([this, cp](const MsgRecord &) {
        viste << cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text();
        return 0;
    });
}

// Clears the hook instead of putting back an earlier one, so two of these objects should not
// overlap.
CoppieAiBox::~CoppieAiBox() { MsgService::setAnswerHook({}); }

// Needs the whole name or the "TE-" prefix: "TE" and "TE-RAEE" are carriers, "RT-RAEE" is not.
bool carrier(const QString &famiglia) { return famiglia == QLatin1String("TE") || famiglia.startsWith(QLatin1String("TE-")); }

void righeFamiglie(const QString &prefisso)
{
    QTest::addColumn<QString>("famiglia");
    for (const char *f : famiglie)
        QTest::newRow(qPrintable(prefisso.isEmpty() ? QString::fromLatin1(f) : prefisso + QLatin1Char(' ') + QLatin1String(f)))
            << QString::fromLatin1(f);
}

void righeFamiglie(std::initializer_list<const char *> nomi)
{
    QTest::addColumn<QString>("famiglia");
    for (const char *f : nomi) QTest::newRow(f) << QString::fromLatin1(f);
}

// Rows come out family by family, false before true, so two families give four rows when none is
// left out. An empty salta is tested before it is called, because calling an empty std::function
// throws.
void righeFamiglieESi(const QList<const char *> &nomi, const char *colonna, const QString &falso, const QString &vero,
                      const std::function<bool(const QString &, bool)> &salta)
{
    QTest::addColumn<QString>("famiglia");
    QTest::addColumn<bool>(colonna);
    for (const char *f : nomi)
        for (const bool v : {false, true}) {
            const QString famiglia = QString::fromLatin1(f);
            if (salta && salta(famiglia, v)) continue;
            QTest::newRow(qPrintable(famiglia + QLatin1Char(' ') + (v ? vero : falso))) << famiglia << v;
        }
}

// ---- the program ----------------------------------------------------------------------

void registraTutto()
{
    registraFinestreRegistry();
    registraFinestreRifiuti();
    registraModuliRifiuti();
    registraFinestreVeicoli();
    registraFinestreRaee();
    registraFinestreImballaggi();
    registraFinestreVerifica();
    registraFinestreEsportazione();
    registraFinestreImportazione();
    registraFinestreStampa();
}

namespace {
// The runner in force when no Regia lives: it refuses a modal window without showing it, so an
// unexpected one cannot block the test run.
int rifiuta(QDialog *) { return int(QDialog::Rejected); }
} // namespace

// Each column goes through IFNULL because in SQL joining NULL with || makes the whole result NULL.
// The empty parts remain between their bars, so comeMostrata and comeSalvata can pick the fields
// by position.
QString Prova::registro(const QString &codice) const
{
    return sheettest::scalar(db_,
                             QStringLiteral("SELECT IFNULL(ragSoc,'') || '|' || IFNULL(prvIstat,'') || '|' || IFNULL(comIstat,'') || '|' || "
                                            "IFNULL(via,'') || '|' || IFNULL(civico,'') || '|' || IFNULL(cap,'') || '|' || "
                                            "IFNULL(prefTel,'') || '|' || IFNULL(telefono,'') FROM Ditte WHERE codFisc = ?"),
                             {Value(codice)})
        .toString();
}

// The marker for a missing module differs from an empty string, so a comparison tells a window
// that did not open from a look-up that found nothing.
QString Prova::mostratoInNuovo(const QString &famiglia, const QString &codice, const QString &db)
{
    counterpart *cp = nullptr;
    moduleFrame *w = nuovoModulo(famiglia, schede_, db.isEmpty() ? db_ : db, cp);
    if (!w) return QStringLiteral("<nessun modulo>");
    digitaCodice(cp, codice);
    const QString m = mostrato(cp);
    famiglietest::chiudiSenzaDomande(w);
    return m;
}

// The shown text is taken before the save, so it reflects the look-up alone. When the save does
// not go through, salvato stays empty and the warning names the widget where the focus stopped.
Prova::Esito Prova::cercaESalva(const QString &famiglia, const QString &codice, const QString &db)
{
    const QString archivio = db.isEmpty() ? db_ : db;
    Esito e;
    counterpart *cp = nullptr;
    moduleFrame *w = nuovoModulo(famiglia, schede_, archivio, cp);
    if (!w) return {QStringLiteral("<nessun modulo>"), QString()};
    digitaCodice(cp, codice);
    e.mostrato = mostrato(cp);
    if (salvaConTab(w, cp)) e.salvato = salvato(archivio, w);
    else qWarning("not saved, the focus on %s", qPrintable(famiglietest::fuoco()));
    famiglietest::chiudiSenzaDomande(w);
    return e;
}

// Deleting before inserting gives the same single row whether the test changed the firm, deleted
// it or left it alone. The values must stay equal to those inserted in initTestCase.
void Prova::ripristina()
{
    const QString codice = QString::fromLatin1(codiceRegistro);
    sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = ?"), {Value(codice)});
    sheettest::exec(db_,
                    QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
                                   "VALUES (?, 'TRASPORTI SRL', 15, 146, 'VIA DEL PORTO', '1', '20121', '02', '7770002')"),
                    {Value(codice)});
}

// Replaces any row already stored under this code, so it can be called repeatedly. The insert
// names no telephone columns, unlike the one for TRASPORTI SRL.
void Prova::bonifiche()
{
    const QString codice = QString::fromLatin1(codiceBonifiche);
    sheettest::exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = ?"), {Value(codice)});
    sheettest::exec(db_,
                    QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                   "VALUES (?, ?, 72, 6, 'VIA STALINGRADO', '12', '40128')"),
                    {Value(codice), Value(QString::fromLatin1(nomeBonifiche))});
}

bool Prova::cambiaNelRegistro(QWidget *bottone, bool elimina)
{
    return cambiaNelRegistro(bottone, elimina ? NelRegistro::Elimina : NelRegistro::Modifica);
}

bool Prova::cambiaNelRegistro(QWidget *bottone, NelRegistro cosa, const QString &codice)
{
    return cambiaNelRegistro([bottone] { QTest::mouseClick(bottone, Qt::LeftButton); }, cosa, codice);
}

// The step captures local variables by reference, so apri must open the register and return only
// after it has closed. The result says only that the register opened: it is true even when the
// wanted row is not in the list, so tests must check the effect separately.
bool Prova::cambiaNelRegistro(const std::function<void()> &apri, NelRegistro cosa, const QString &codice)
{
    const QString cercato = codice.isEmpty() ? QString::fromLatin1(codiceRegistro) : codice;
    const bool elimina = cosa == NelRegistro::Elimina;
    bool aperta = false;
    Regia r;
    r.quando(QStringLiteral("Anagrafiche"), [&](QDialog *d) {
        aperta = true;
        // The cast rests on the class name under which the step was registered.
        auto *a = static_cast<Anagrafiche *>(d);
        mostra(a);
        QTreeWidgetItem *riga = nullptr;
        for (int i = 0; i < a->lv->topLevelItemCount() && !riga; ++i)
            if (a->lv->topLevelItem(i)->text(0) == cercato) riga = a->lv->topLevelItem(i);
        if (!riga) return int(QDialog::Rejected);
        // The row is scrolled into view first, because a click at the rectangle of a row outside
        // the visible area would miss it. visualItemRect gives viewport coordinates, hence the
        // click on the viewport and not on the tree.
        a->lv->scrollToItem(riga);
        QTest::mouseClick(a->lv->viewport(), Qt::LeftButton, {}, a->lv->visualItemRect(riga).center());
        pompa();
        if (elimina) {
            // The answer is queued before the click, since the question comes up while the click
            // is still being handled.
            MsgService::pushAnswer(vbYes);
            QTest::mouseClick(a->tbb[2], Qt::LeftButton);
        } else if (cosa != NelRegistro::Scegli) {
            QTest::mouseClick(a->tbb[1], Qt::LeftButton);
            pompa();
            // The two edits touch different fields, so a test can tell them apart: Modifica
            // changes the name and telephone, CorreggiEScegli the name and street.
            if (cosa == NelRegistro::Modifica) {
                sheettest::digita(a->slt[1], QString::fromLatin1(nomeNuovoRegistro));
                sheettest::digita(a->slt[6], QStringLiteral("8880003"));
            } else {
                sheettest::digita(a->slt[1], QString::fromLatin1(nomeCorrettoRegistro));
                sheettest::digita(a->slt[2], QString::fromLatin1(viaCorrettaRegistro));
            }
            QTest::mouseClick(a->slb[0], Qt::LeftButton);
            pompa();
            QTest::mouseClick(a->slb[1], Qt::LeftButton);
        }
        pompa();
        // The first toolbar button selects the firm and the last one only closes the register.
        // Modifica and Elimina therefore hand no choice back to the window that opened it.
        const bool scelta = cosa == NelRegistro::CorreggiEScegli || cosa == NelRegistro::Scegli;
        QTest::mouseClick(scelta ? a->tbb.front() : a->tbb.back(), Qt::LeftButton);
        return a->result();
    });
    apri();
    pompa();
    return aperta;
}

// Table and key names come from the descriptor and are placed in the text because SQL cannot bind
// identifiers; the id is bound. comIstat and nazID are joined without IFNULL, so both must be set
// for the row to read as text.
QString Prova::riga(moduleFrame *w, int id) const
{
    const ModuleDescriptor &d = w->descrittore();
    return sheettest::scalar(db_,
                             QStringLiteral("SELECT IFNULL(codFisc,'') || '|' || IFNULL(ragSoc,'') || '|' || comIstat || '|' || nazID "
                                            "FROM %1 WHERE %2 = ?")
                                 .arg(d.tabella, d.chiave),
                             {Value(id)})
        .toString();
}

// The inner query sorts and the outer one joins the rows with commas, so two modules give
// "code1|name1,code2|name2" and then a list of two. Names must contain no comma, or one row would
// be split in two. With no rows the empty string becomes an empty list.
QStringList Prova::righe(moduleFrame *w) const
{
    const ModuleDescriptor &d = w->descrittore();
    return sheettest::scalar(db_, QStringLiteral("SELECT IFNULL(group_concat(r, ','), '') FROM (SELECT IFNULL(codFisc,'') || '|' || "
                                                 "IFNULL(ragSoc,'') AS r FROM %1 WHERE %2 = ? ORDER BY %3)")
                                      .arg(d.tabella, d.colonnaTipo, d.chiave),
                             {Value(d.tipoMod)})
        .toString()
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The count is limited by tipoMod as well as by code, because a table can hold modules of more
// than one kind.
qint64 Prova::moduliDel(moduleFrame *w, const QString &codice) const
{
    const ModuleDescriptor &d = w->descrittore();
    return sheettest::scalar(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND codFisc = ?").arg(d.tabella, d.colonnaTipo),
                             {Value(d.tipoMod), Value(codice)})
        .toLong();
}

// A window without a navigator is judged by its list, where the item for a new module must be the
// current one.
bool Prova::mostraNuovo(moduleFrame *w)
{
    if (w->idModulo() != 0) return false;
    return w->nav ? w->nav->Caption() == w->descrittore().captionNuovo : w->lv->currentItem() == w->elementoNuovo();
}

// Aims near the left edge at half height, for example (6, 10) on a button 20 pixels high. The
// default click at the centre of a wide button can fall beyond its label, where Qt does not toggle
// it.
void Prova::clicOpzione(QRadioButton *r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}

// All fixture rows are written before startWith, so the program finds them when it starts. The
// size for module windows is likewise set before one is opened.
void Prova::initTestCase()
{
    sheettest::setUpCase();
    QVERIFY(dir_.isValid());
    moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
    db_ = modimbtest::makeDb(dir_.path());
    sa_ = modimbtest::addDeclaration(db_);
    sheettest::exec(db_,
                    QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, "
                                   "via, civico, cap, saCognome, saNome, saDataComp, saAnnulla, ExpID) "
                                   "VALUES (2025, ?, ?, 7, '381100', 3, 12, 15, 146, 'VIA BETA', '9', '20121', 'BIANCHI', 'LUCA', "
                                   "'2026-01-20', 0, 0)"),
                    {Value(partitaIva(4242)), Value(QString::fromLatin1(nomeBeta))});
    // The highest saID is the row just inserted, so this must run before anything else adds a
    // declaration.
    beta_ = int(sheettest::scalar(db_, QStringLiteral("SELECT MAX(saID) FROM SezAnag")).toLong());
    schede_.scrivi(db_, sa_);
    sheettest::exec(db_,
                    QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
                                   "VALUES (?, 'TRASPORTI SRL', 15, 146, 'VIA DEL PORTO', '1', '20121', '02', '7770002')"),
                    {Value(QString::fromLatin1(codiceRegistro))});
    QVERIFY(sheettest::startWith(dir_.path(), db_, sa_, registraTutto));
    mainForm *m = mainForm::instance();
    m->resize(1280, 900);
    m->show();
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));
}

void Prova::cleanupTestCase() { sheettest::tearDown(); }

// The order matters: modal windows are refused first, then the edited mark is dropped, then the
// leftover windows are closed. Only after that does the program change form and get its current
// declaration back.
void Prova::cleanup()
{
    setModalRunner(rifiuta);
    if (moduleFrame *w = famiglietest::modulo()) w->azzeraModifica();
    // A module window a failed test left open (deleting one may delete others).
    QList<QPointer<moduleFrame>> aperti;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<moduleFrame *>(w)) aperti << f;
    for (const QPointer<moduleFrame> &f : aperti)
        if (f) famiglietest::chiudiSenzaDomande(f);
    // Queued Nos answer the questions that changing form may raise, so that none waits for a user.
    ScriptedMessages no;
    for (int i = 0; i < 6; ++i) no.answer(vbNo);
    cambiaForm(100);
    formCorrente = 100;
    // The declaration ROSSI SPA current again (a test may have chosen or saved another),
    // the main window as at the start.
    qub->Sa1ID = sa_;
    qub->CodiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    mainForm *m = mainForm::instance();
    m->abilitaMenu();
    m->setGeometry(QRect(m->geometry().topLeft(), QSize(1280, 900)));
    pompa();
}

// ---- modal windows ---------------------------------------------------------------------

Regia::Regia()
{
    // The runner is global and captures this, so one Regia should live at a time and must not be
    // moved. It can be entered again while a step is running, as when a window opens the list of
    // declarations.
    setModalRunner([this](QDialog *d) {
        const QString classe = QString::fromLatin1(d->metaObject()->className());
        // value returns an empty function for an unregistered class, which the next test turns
        // into a recorded refusal.
        const Passo passo = passi_.value(classe);
        if (!passo) {
            altri << classe;
            return int(QDialog::Rejected);
        }
        // The window the user worked in gets the keyboard back when this one closes, as
        // the program's own run of a modal window gives it back.
        const QPointer<QWidget> prima = QApplication::activeWindow();
        const int esito = passo(d);
        // The steps show the window with show rather than exec, so it is hidden here in case the
        // step left it open.
        d->hide();
        pompa();
        if (prima && prima->isVisible()) {
            prima->activateWindow();
            if (!QTest::qWaitForWindowActive(prima)) qWarning("%s not active again", prima->metaObject()->className());
        }
        return esito;
    });
}

// Puts back the refusing runner, not the one that was there before: ending an inner Regia also
// ends the effect of an outer one.
Regia::~Regia() { setModalRunner(rifiuta); }

// A second step for the same class replaces the first. Returning the object lets calls be chained.
Regia &Regia::quando(const QString &classe, Passo passo)
{
    passi_.insert(classe, std::move(passo));
    return *this;
}

void mostra(QDialog *d)
{
    d->show();
    d->activateWindow();
    if (!QTest::qWaitForWindowActive(d)) qWarning("%s not active", d->metaObject()->className());
    pompa();
}

// Takes the first row whose first column equals nome, so names should be unique in the fixture.
// Another kind of window or a missing name gives Rejected, and the caller's text then stays as the
// window had it.
int scegliDichiarazione(QDialog *lista, const QString &nome)
{
    auto *l = qobject_cast<pickList *>(lista);
    if (!l) return int(QDialog::Rejected);
    mostra(l);
    QTreeWidgetItem *riga = nullptr;
    for (int i = 0; i < l->lv->topLevelItemCount() && !riga; ++i)
        if (l->lv->topLevelItem(i)->text(0) == nome) riga = l->lv->topLevelItem(i);
    if (!riga) {
        qWarning("no declaration %s in the list", qPrintable(nome));
        return int(QDialog::Rejected);
    }
    l->lv->scrollToItem(riga);
    QTest::mouseClick(l->lv->viewport(), Qt::LeftButton, {}, l->lv->visualItemRect(riga).center());
    pompa();
    QTest::mouseClick(l->tbb[0], Qt::LeftButton);
    pompa();
    return l->result();
}

// ---- the windows that choose a declaration -----------------------------------------------

QString listaDallaFinestra(const QString &voce, const char *classe, const std::function<QWidget *(QDialog *)> &lista,
                           const std::function<QString(QDialog *)> &scelta, const std::function<QWidget *(QDialog *)> &chiudi,
                           const QString &nome)
{
    // Two steps work nested: the click on lista, made inside the outer window's step, opens
    // listDic and runs the other step before returning. The shown text is therefore read after the
    // choice and before the window closes.
    QString mostrato;
    bool aperta = false;
    Regia r;
    r.quando(QStringLiteral("listDic"), [&](QDialog *d) {
         aperta = true;
         return scegliDichiarazione(d, nome);
     })
        .quando(QString::fromLatin1(classe), [&](QDialog *d) {
            mostra(d);
            QTest::mouseClick(lista(d), Qt::LeftButton);
            pompa();
            mostrato = scelta(d);
            QTest::mouseClick(chiudi(d), Qt::LeftButton);
            return d->result();
        });
    // trigger returns only when the modal window has closed, so the results are ready on the next
    // lines.
    mainForm::instance()->voce(voce)->trigger();
    pompa();
    if (!r.altri.isEmpty()) qWarning("other windows: %s", qPrintable(r.altri.join(QLatin1Char(','))));
    return aperta ? mostrato : QString();
}

QString listaDallEsportazione(const QString &nome)
{
    auto f = [](QDialog *d) { return static_cast<expForm *>(d); };
    return listaDallaFinestra(
        QStringLiteral("sme2"), "expForm", [f](QDialog *d) { return f(d)->slb[2]; },
        [f](QDialog *d) { return f(d)->slt[0]->Text(); }, [f](QDialog *d) { return f(d)->slb[1]; }, nome);
}

QString listaDallaStampa(const QString &nome)
{
    auto f = [](QDialog *d) { return static_cast<prnDich *>(d); };
    return listaDallaFinestra(
        QStringLiteral("smp0"), "prnDich", [f](QDialog *d) { return f(d)->slb[0]; },
        [f](QDialog *d) { return f(d)->slt[0]->Text(); }, [f](QDialog *d) { return f(d)->slb[2]; }, nome);
}

// SA1 is not modal, so only its list passes through the Regia. The inner block ends that Regia
// before SA1 is closed, and the name is read while SA1 still exists.
QString listaDaSA1(const QString &nome)
{
    SezAnag *s = apriSA1();
    if (!s) return QString();
    bool lista = false;
    QString mostrato;
    {
        Regia r;
        r.quando(QStringLiteral("listDic"), [&](QDialog *d) {
            lista = true;
            return scegliDichiarazione(d, nome);
        });
        QTest::mouseClick(s->tbb[6], Qt::LeftButton);
        pompa();
        mostrato = s->slt[1]->Text();
    }
    chiudiSA1(s);
    return lista ? mostrato : QString();
}

// ---- modules -----------------------------------------------------------------------------

moduleFrame *nuovoModulo(const QString &famiglia, const famiglietest::Schede &schede, const QString &db, counterpart *&cp)
{
    // On failure cp is null and so is the result, even if a window opened without a counterpart
    // block. Such a window is left for cleanup to close.
    moduleFrame *w = famiglietest::moduloNuovo(famiglia, schede, db);
    cp = w ? w->findChild<counterpart *>() : nullptr;
    return cp ? w : nullptr;
}

void digitaCodice(counterpart *cp, const QString &codice)
{
    famiglietest::clic(cp->sltCodFisc);
    batti(codice + QLatin1Char('\t'));
}

// Selects the old text first, because a click alone only places the cursor and the new code would
// be mixed with the old one. Without the Tab the focus stays in the field.
void sopra(counterpart *cp, const QString &codice, bool tab)
{
    famiglietest::clic(cp->sltCodFisc);
    tasto(Qt::Key_A, Qt::ControlModifier);
    batti(codice + (tab ? QStringLiteral("\t") : QString()));
}

// A null cmbCom marks a carrier, whose block is read for its name only, so the address fields are
// not touched.
QString mostrato(counterpart *cp)
{
    if (!cp->cmbCom) return cp->sltNome->Text();
    return QStringList{cp->sltNome->Text(), cp->cmbCom->Text(), cp->sltVia->Text(), cp->sltCivico->Text()}.join(QLatin1Char('|'));
}

// Must start from an unsaved module, since success is judged by the key becoming nonzero. The
// limit of 40 steps ends the walk when Tab circles without reaching the save button.
bool salvaConTab(moduleFrame *w, counterpart *cp)
{
    bool parte = false;
    for (int passo = 0; passo < 40; ++passo) {
        QWidget *f = QApplication::focusWidget();
        if (!f) return false;
        if (f == w->btnSalva) {
            tasto(Qt::Key_Space);
            return w->idModulo() != 0;
        }
        // The focus sits on the inner editor, so the name is taken from the slxText around it.
        auto *t = qobject_cast<slxText *>(f->parentWidget());
        const QString nome = t ? t->objectName() : QString();
        // The module quantity is tested first because its name also begins with "slt_qta". Among
        // the other quantity fields only the first one reached gets a 5; parte keeps the later
        // ones as they are.
        if (nome == QLatin1String("slt_qtaMod")) {
            batti(QStringLiteral("5"));
        } else if (nome.startsWith(QLatin1String("slt_qta")) && !parte) {
            batti(QStringLiteral("5"));
            parte = true;
        }
        Q_UNUSED(cp);
        tasto(Qt::Key_Tab);
    }
    return false;
}

// Chooses the columns by the same cmbCom test as mostrato, so the window must still be open and
// have a counterpart block.
QString salvato(const QString &db, moduleFrame *w)
{
    return famiglietest::colonnaModulo(db, w,
                                       w->findChild<counterpart *>()->cmbCom
                                           ? QStringLiteral("IFNULL(ragSoc,'') || '|' || IFNULL(prvIstat,'') || '|' || IFNULL(comIstat,'') "
                                                            "|| '|' || IFNULL(via,'') || '|' || IFNULL(civico,'')")
                                           : QStringLiteral("IFNULL(ragSoc,'')"))
        .toString();
}

// Takes parts 0, 3 and 4 and puts comune in place of the two codes. "TRASPORTI SRL|15|146|VIA DEL
// PORTO|1|20121|02|7770002" with "MILANO" gives "TRASPORTI SRL|MILANO|VIA DEL PORTO|1". Missing
// parts read as empty.
QString comeMostrata(const QString &riga, bool trasportatore, const QString &comune)
{
    const QStringList c = riga.split(QLatin1Char('|'));
    if (trasportatore) return c.value(0);
    return QStringList{c.value(0), comune, c.value(3), c.value(4)}.join(QLatin1Char('|'));
}

// Keeps the first five parts, dropping postcode and telephone: the same row gives "TRASPORTI
// SRL|15|146|VIA DEL PORTO|1", in the column order of salvato.
QString comeSalvata(const QString &riga, bool trasportatore)
{
    const QStringList c = riga.split(QLatin1Char('|'));
    if (trasportatore) return c.value(0);
    return c.mid(0, 5).join(QLatin1Char('|'));
}

// ---- SA1 ---------------------------------------------------------------------------------

SezAnag *apriSA1()
{
    // The main window active, as the user has it after the module windows closed.
    mainForm *m = mainForm::instance();
    m->activateWindow();
    if (!QTest::qWaitForWindowActive(m)) qWarning("the main window is not active");
    for (QWidget *w : sheettest::apriVoce(QStringLiteral("sms0")))
        if (auto *s = qobject_cast<SezAnag *>(w)) {
            pompa();
            return s;
        }
    return nullptr;
}

// The Tab leaves the code field and so starts the look-up; the fields are read right after it.
// Items 1, 4, 7 and 8 belong to the local unit, items 13, 16 and 17 to the registered office.
QString nuovaDichiarazione(SezAnag *s, const QString &codice)
{
    QTest::mouseClick(s->tbb[0], Qt::LeftButton);
    pompa();
    famiglietest::clic(s->slt[0]);
    batti(codice + QLatin1Char('\t'));
    auto t = [s](int i) { return s->slt[size_t(i)]->Text(); };
    return QStringList{t(1), t(4), t(7), t(8), t(13), t(16), t(17)}.join(QLatin1Char('|'));
}

bool completaESalva(SezAnag *s)
{
    // What a save requires, typed where it is still empty, the fields walked with Tab from
    // the name on, in the order the window gives them (a required field is never left
    // empty on the way: it would tell so).
    const QHash<int, QString> valori = {{1, QStringLiteral("NUOVA DICHIARANTE")},
                                        {4, QStringLiteral("VIA NUOVA")},
                                        {9, QStringLiteral("381100")},
                                        {10, QStringLiteral("3")},
                                        {11, QStringLiteral("12")},
                                        {13, QStringLiteral("VIA SEDE")},
                                        {18, QStringLiteral("VERDI")},
                                        {19, QStringLiteral("ANNA")}};
    auto vuoto = [s](int i) {
        slxText *t = s->slt[size_t(i)];
        // Field 10 also counts as empty when its number is 0, so a zero already standing there
        // does not pass for a filled value.
        return t->isEmpty() || (i == 10 && nullToLng(t->value()) == 0);
    };
    auto manca = [&] {
        for (auto it = valori.cbegin(); it != valori.cend(); ++it)
            if (vuoto(it.key())) return true;
        return s->cmbCom[0]->Value() == 0 || s->cmbCom[1]->Value() == 0;
    };
    famiglietest::clic(s->slt[1]);
    // The walk stops as soon as nothing is missing, or after 80 steps if some field cannot be
    // reached. Values brought in by the look-up are kept, because only empty fields are typed in.
    for (int passo = 0; passo < 80 && manca(); ++passo) {
        QWidget *f = QApplication::focusWidget();
        if (!f) return false;
        for (int i = 0; i < int(s->slt.size()); ++i)
            if (s->slt[size_t(i)]->isAncestorOf(f) && valori.contains(i) && vuoto(i)) batti(valori.value(i));
        for (comboCom *c : s->cmbCom)
            if (c->isAncestorOf(f) && c->Value() == 0) batti(QStringLiteral("ROMA"));
        // A full field with AutoTab has moved on by itself.
        if (QApplication::focusWidget() == f) tasto(Qt::Key_Tab);
    }
    if (manca() || !s->Salva->isEnabled()) return false;
    QTest::mouseClick(s->Salva, Qt::LeftButton);
    pompa();
    // A disabled button alone could also mean nothing to save, so the declaration must have its id
    // too.
    return !s->Salva->isEnabled() && s->idMostrato() != 0;
}

void chiudiSA1(SezAnag *s)
{
    // The No is queued only when the question will come; otherwise it would stay in the queue and
    // answer a later, unrelated one.
    if (s->modificata()) MsgService::pushAnswer(vbNo);
    QTest::mouseClick(s->tbb[5], Qt::LeftButton);
    pompa();
}

QString telefoniSalvati(const QString &db, const QString &codice)
{
    // A code can have several declarations, so the descending order puts the newest one first.
    return sheettest::scalar(db,
                             QStringLiteral("SELECT IFNULL(prefTel,'') || '|' || IFNULL(telefono,'') || '|' || IFNULL(slPrefTel,'') || "
                                            "'|' || IFNULL(slTelefono,'') FROM SezAnag WHERE codFisc = ? ORDER BY saID DESC"),
                             {Value(codice)})
        .toString();
}

} // namespace dittetest
