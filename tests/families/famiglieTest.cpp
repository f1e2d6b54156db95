/*
 * Helpers and two test fixtures that drive the module windows against a seeded database, through
 * real mouse and key events. A case first creates a database and its parent records, then starts
 * the application, then opens a module either directly from a family name such as "DR-IMB" or by
 * walking menu, card and button. The ids gathered in Schede are copied into global variables
 * before a window is built, so only one parent context is current at a time. Keyboard helpers act
 * on whatever control has the focus, so the window under test must be active. Rows written by SQL
 * behind an open window become visible to it only after ricarica().
 */
#include "famiglieTest.h"
#include "slxText.h"
#include "sheetTest.h"
#include "fixture.h"
#include <QFile>
#include "modImbTest.h"
#include "packagingInit.h"
#include "raeeInit.h"
#include "vehiclesInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "modImb.h"
#include "modRaee.h"
#include "modVfu.h"
#include "modCodice.h"
#include "modRT.h"
#include "modDR.h"
#include "modTE.h"
#include "mgWindow.h"
#include "mgBody.h"
#include "modUOUD.h"
#include "moduleFrame.h"
#include "counterpart.h"
#include "comboCom.h"
#include "slxCombo.h"
#include <QComboBox>
#include "schedaBase.h"
#include "SezRif.h"
#include "SezInt.h"
#include "bandaCodici.h"
#include "mainForm.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "slxButton.h"
#include "msgservice.h"
#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include "slxGrid.h"
#include <QtTest>

namespace famiglietest {

bool start(const QString &folder, const QString &dbPath, int sa1)
{
    return sheettest::startWith(folder, dbPath, sa1, [] {
        registraFinestreRifiuti();
        registraModuliRifiuti();
        registraFinestreVeicoli();
        registraFinestreRaee();
        registraFinestreImballaggi();
    });
}

// The optional prima callback runs on the new database before the declaration is added and the
// application started. The card records are written after the start. On a failed start the result
// is an empty string and schede keeps its previous ids.
QString avviaConSchede(const QString &cartella, Schede &schede, const std::function<void(const QString &)> &prima)
{
    moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
    const QString db = modimbtest::makeDb(cartella);
    if (prima) prima(db);
    const int sa = modimbtest::addDeclaration(db);
    if (!start(cartella, db, sa)) return QString();
    schede.scrivi(db, sa);
    return db;
}

// Each parent row is inserted first and its key read back with MAX() straight away, because the
// child rows that follow need it. This holds as long as keys grow and nobody else writes in
// between. The waste codes use OR IGNORE, so a code already in Rifiuti keeps its own description.
void Schede::scrivi(const QString &db, int sa)
{
    using sheettest::exec;
    const QList<QList<Value>> rifiuti = {{"170504", "terra e rocce"}, {"160104", "veicoli fuori uso"},
                                         {"160211", "apparecchiature fuori uso contenenti clorofluorocarburi"}};
    for (const auto &r : rifiuti) exec(db, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)", r);
    exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (4, 101, '160104', 'veicoli fuori uso')");
    exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (21, 101, '160211', 'apparecchiature')");
    auto chiave = [&db](const char *sql) { return int(sheettest::scalar(db, QString::fromLatin1(sql)).toLong()); };
    exec(db, "INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) VALUES (?, '170504', -1, 10000, 1, 0, 1)",
         {Value(sa)});
    rif = chiave("SELECT MAX(RifID) FROM SezRif");
    exec(db, "INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, '170504', -1, 50000, 1)", {Value(sa)});
    intId = chiave("SELECT MAX(IntID) FROM SezInt");
    exec(db, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {Value(sa)});
    vfu = chiave("SELECT MAX(vfuID) FROM SezVfu");
    exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)", {Value(vfu)});
    exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 21)", {Value(sa)});
    raee = chiave("SELECT MAX(srID) FROM SezRaee");
    exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES (?, '160211', 1, 100000, 1)", {Value(raee)});
    imb = modimbtest::addSheet(db, sa);
    exec(db, "INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, '150101', 1, 0, 10000, 1)", {Value(imb)});
}

// Chooses the globals to set from the shape of the family name: "UO" and "UD" use the SezInt
// record, a name without a dash uses the SezRif record, and a dashed name goes by its ending. For
// example "RT-RAEE" sets idScheda to raee and tipoScheda to 21, while a dashed name with another
// ending gets the packaging record. Globals belonging to the other branches keep their old values.
void Schede::pubblica(const QString &famiglia) const
{
    if (famiglia == QLatin1String("UO") || famiglia == QLatin1String("UD")) {
        qub->IntID = intId;
        formAttivo = famiglia == QLatin1String("UO") ? 11 : 12;
    } else if (!famiglia.contains(QLatin1Char('-'))) {
        qub->RifID = rif;
        qub->RifCodice = QStringLiteral("170504");
        qub->RifRecup = ::Currency();
    } else if (famiglia.endsWith(QLatin1String("VEIC"))) {
        idScheda = vfu;
        tipoScheda = 4;
    } else if (famiglia.endsWith(QLatin1String("RAEE"))) {
        idScheda = raee;
        tipoScheda = 21;
    } else {
        idScheda = imb;
        tipoScheda = 0;
    }
}

namespace {
// The three code families offer the same factories, so one template serves them. A type other than
// RT, DR or MG gets the TE window.
template <class DR> modCodice *finestraCodice(const finestreCodice<DR> &f, const QString &tipo)
{
    if (tipo == QLatin1String("RT")) return f.nuovoRT(nullptr);
    if (tipo == QLatin1String("DR")) return f.nuovoDR(nullptr);
    if (tipo == QLatin1String("MG")) return f.nuovoMG(nullptr);
    return f.nuovoTE(nullptr);
}
} // namespace

moduleFrame *apriModulo(const QString &famiglia, const Schede &schede)
{
    // The globals must be in place before the window is constructed and started. "DR-IMB" then
    // splits into type "DR" and codes "IMB"; "UO" has an empty second part and reaches the last
    // branch.
    schede.pubblica(famiglia);
    const QString tipo = famiglia.section(QLatin1Char('-'), 0, 0);
    const QString codici = famiglia.section(QLatin1Char('-'), 1);
    moduleFrame *w = nullptr;
    modCodice *c = nullptr;
    if (codici == QLatin1String("VEIC")) w = c = finestraCodice(moduliVeicoli::finestre, tipo);
    else if (codici == QLatin1String("RAEE")) w = c = finestraCodice(moduliRaee::finestre, tipo);
    else if (codici == QLatin1String("IMB")) w = c = finestraCodice(moduliImballaggi::finestre, tipo);
    else if (tipo == QLatin1String("RT")) w = new RT_SP(nullptr);
    else if (tipo == QLatin1String("DR")) w = new DR_SP(nullptr);
    else if (tipo == QLatin1String("TE")) w = new TE_SP(nullptr);
    else if (tipo == QLatin1String("MG")) w = new MG_SP(nullptr);
    else w = new UO_UD(nullptr);
    w->resize(1000, 640);
    w->show();
    // Windows with codes have their own start call, declared on modCodice, hence the second
    // pointer c kept beside w.
    if (c) c->avviaConCodici();
    else w->avvia();
    w->activateWindow();
    // An inactive window gives only a warning, and the window is still returned. Later typing may
    // then fail, since focusWidget() is null without an active window.
    if (!QTest::qWaitForWindowActive(w)) qWarning("window not active");
    return w;
}

int aggiungiModulo(const QString &db, moduleFrame *w, const QString &codFisc, const QString &ragSoc)
{
    return aggiungiModulo(db, w, {{"codFisc", codFisc}, {"ragSoc", ragSoc}, {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA ROMA"}});
}

// Builds an INSERT from the window's own descriptor: parent columns, type column, then the
// caller's fields. Names and values are appended in step, because they are matched by position.
// Two parent columns and three fields, for instance, give six columns and six placeholders.
int aggiungiModulo(const QString &db, moduleFrame *w, const QList<QPair<QString, Value>> &campi)
{
    const ModuleDescriptor &d = w->descrittore();
    QStringList colonne = d.colonnePadre;
    QList<Value> valori = d.valoriPadre();
    colonne << d.colonnaTipo;
    valori << Value(d.tipoMod);
    for (const auto &c : campi) {
        colonne << c.first;
        valori << c.second;
    }
    QStringList segni;
    for (int i = 0; i < colonne.size(); ++i) segni << "?";
    sheettest::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.tabella, colonne.join(','), segni.join(',')),
                    valori);
    const int id = int(sheettest::scalar(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.chiave, d.tabella)).toLong());
    w->ricarica();
    // A list above the body shows the module remembered or the last: this one, chosen.
    if (w->lv && w->idModulo() != id)
        if (QTreeWidgetItem *it = w->elementoDi(id)) w->mostraElemento(it);
    return id;
}

// The window is opened before the rows are deleted, because the table, the parent values and the
// type are read from its descriptor.
moduleFrame *moduloNuovo(const QString &famiglia, const Schede &schede, const QString &db)
{
    moduleFrame *w = apriModulo(famiglia, schede);
    if (w) svuotaScheda(db, w);
    return w;
}

// The modified state is reset before closing so that no question about unsaved edits holds up the
// test. The window is destroyed here, so the caller's pointers to it and to its children are dead
// afterwards.
void chiudiSenzaDomande(moduleFrame *w)
{
    w->azzeraModifica();
    w->close();
    delete w;
}

// The expression is pasted into the SQL text, so it can be a column or a computed expression; only
// the id of the module currently shown is bound.
Value colonnaModulo(const QString &db, moduleFrame *w, const QString &espressione)
{
    const ModuleDescriptor &d = w->descrittore();
    return sheettest::scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(espressione, d.tabella, d.chiave),
                             {Value(w->idModulo())});
}

// Counts the whole table, without filtering by parent or type, so it is best compared with a count
// taken earlier.
int righeModuli(const QString &db, moduleFrame *w)
{
    return int(sheettest::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(w->descrittore().tabella)).toLong());
}

// Deletes only the modules of the window's parent and type. Parent columns a and b with type
// column c give "a = ? AND b = ? AND c = ?", with the values listed in that same order.
void svuotaScheda(const QString &db, moduleFrame *w)
{
    const ModuleDescriptor &d = w->descrittore();
    QStringList filtro;
    for (const QString &c : d.colonnePadre) filtro << c + QStringLiteral(" = ?");
    filtro << d.colonnaTipo + QStringLiteral(" = ?");
    QList<Value> valori = d.valoriPadre();
    valori << Value(d.tipoMod);
    sheettest::exec(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(d.tabella, filtro.join(QStringLiteral(" AND "))), valori);
    w->ricarica();
}

// Plain event processing may leave deleteLater() requests pending, so they are delivered
// explicitly. The second pass handles whatever those deletions posted.
void pompa()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
    pompa();
}

// The click goes to the inner edit rather than the surrounding slxText, 8 pixels from its left
// edge and halfway down.
void clic(slxText *t)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(8, t->Testo()->height() / 2));
    pompa();
}

// The focus is looked up again for each character because a tab moves it: "5\t7" types 5 in one
// field and 7 in the next. A failed QVERIFY2 leaves only this function, so the calling test
// records the failure but carries on.
void batti(const QString &testo)
{
    for (QChar c : testo) {
        QWidget *f = QApplication::focusWidget();
        QVERIFY2(f, "no control has the focus");
        if (c == QLatin1Char('\t')) QTest::keyClick(f, Qt::Key_Tab);
        else QTest::keyClick(f, c.toLatin1());
        pompa();
    }
}

void tasto(Qt::Key k, Qt::KeyboardModifiers modificatori)
{
    QWidget *f = QApplication::focusWidget();
    QVERIFY2(f, "no control has the focus");
    QTest::keyClick(f, k, modificatori);
    pompa();
}

QStringList testiBox()
{
    QStringList t;
    for (const MsgRecord &b : MsgService::boxes()) t << b.text;
    return t;
}

// Typing replaces the selected text, but an empty string types nothing, so Delete has to clear the
// field. The final tab leaves the field, which lets its leave handling run.
void sovrascrivi(slxText *t, const QString &testo)
{
    clic(t);
    tasto(Qt::Key_A, Qt::ControlModifier);
    if (testo.isEmpty()) tasto(Qt::Key_Delete);
    batti(testo + QLatin1Char('\t'));
}

// Returns only the boxes raised by this click: with two already recorded and one new, mid(2)
// yields the third. An empty list means that saving raised no box.
QStringList salvaRifiutato(moduleFrame *w)
{
    const qsizetype prima = MsgService::boxes().size();
    QTest::mouseClick(w->btnSalva, Qt::LeftButton);
    pompa();
    return testiBox().mid(prima);
}

// Walks the form by Tab from the current focus, filling the counterpart and quantity fields it
// meets. It returns true on reaching the save button or, with finoAllaQuantita, right after typing
// in slt_qtaMod. Reaching save first in that mode, losing the focus or using up 40 steps returns
// false.
bool compilaConTab(moduleFrame *w, counterpart *cp, bool finoAllaQuantita)
{
    // The focus may sit on a child inside a combo, so descendants count too. A null control
    // matches nothing.
    auto dentro = [](QWidget *controllo, QWidget *x) { return controllo && (controllo == x || controllo->isAncestorOf(x)); };
    bool parte = false;
    for (int passo = 0; passo < 40; ++passo) {
        QWidget *f = QApplication::focusWidget();
        if (!f) return false;
        if (f == w->btnSalva) return !finoAllaQuantita;
        auto *t = qobject_cast<slxText *>(f->parentWidget());
        const QString nome = t ? t->objectName() : QString();
        if (dentro(cp->cmbCom, f)) {
            batti(QStringLiteral("ROMA"));
        } else if (t && t == cp->sltVia) {
            batti(QStringLiteral("VIA ROMA"));
        } else if (dentro(cp->cmbNaz, f)) {
            batti(QStringLiteral("FRANCIA"));
        } else if (dentro(cp->cmbTra, f)) {
            // Index 0 counts as not chosen, like -1; an existing choice is left alone.
            if (cp->cmbTra->currentIndex() <= 0) tasto(Qt::Key_Down);
        } else if (nome == QLatin1String("slt_qtaMod")) {
            // This exact name is tested before the "slt_qta" prefix, which would match it too. On
            // early return the focus stays in the field, with no tab sent.
            batti(QStringLiteral("5"));
            if (finoAllaQuantita) return true;
        } else if (nome.startsWith(QLatin1String("slt_qta")) && !parte) {
            // Only the first partial quantity is filled, so the parts add up to the same 5 typed
            // as the total.
            batti(QStringLiteral("5"));
            parte = true;
        }
        tasto(Qt::Key_Tab);
    }
    return false;
}

void tab(QTabBar *ts, int i)
{
    QTest::mouseClick(ts, Qt::LeftButton, {}, ts->tabRect(i).center());
    pompa();
}

// Fills the fields row by row, left to right. The list is taken by value, so sorting leaves the
// caller's order alone. With fields 20 pixels high, centres at 100 and 108 are one row and are
// ordered by x, while 100 and 115 are two rows.
void nellOrdineDelloSchermo(QList<DaRiempire> campi)
{
    // Positions are converted to window coordinates because the fields may have different parents.
    auto dove = [](const QWidget *w) { return w->mapTo(w->window(), QPoint(0, w->height() / 2)); };
    std::stable_sort(campi.begin(), campi.end(), [&dove](const DaRiempire &a, const DaRiempire &b) {
        const QPoint pa = dove(a.campo), pb = dove(b.campo);
        // One row: centres within half a field's height.
        if (qAbs(pa.y() - pb.y()) > a.campo->height() / 2) return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    for (const DaRiempire &c : campi) c.riempi();
}

QString fuoco()
{
    QWidget *f = QApplication::focusWidget();
    if (!f) return QStringLiteral("<nessuno>");
    QString s = QLatin1String(f->metaObject()->className()) + QLatin1Char(' ') + f->objectName();
    if (f->parentWidget()) s += QStringLiteral(" in ") + f->parentWidget()->objectName();
    return s;
}

// Hidden buttons are found as well, so callers must check visibility before clicking.
slxButton *bottone(QWidget *w, const QString &testo)
{
    for (slxButton *b : w->findChildren<slxButton *>())
        if (b->Caption() == testo) return b;
    return nullptr;
}

QWidget *apriScheda(const QString &voce)
{
    for (QWidget *w : sheettest::apriVoce(voce))
        if (qobject_cast<schedaBase *>(w) || qobject_cast<SezRif *>(w) || qobject_cast<SezInt *>(w)) return w;
    return nullptr;
}

moduleFrame *modulo()
{
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *m = qobject_cast<moduleFrame *>(w)) return m;
    return nullptr;
}

// Rows and columns count from 1 here and from 0 in the model, so cell (1, 1) is index (0, 0).
// Scrolling comes first, since a cell outside the viewport cannot be clicked. True means that the
// grid took the cell as current and has the focus.
bool clicCella(slxGrid *g, int riga, int colonna)
{
    QTableView *v = g->cellArea();
    v->scrollTo(v->model()->index(riga - 1, colonna - 1));
    const QRect r = v->visualRect(v->model()->index(riga - 1, colonna - 1));
    if (!r.isValid() || !v->viewport()->rect().contains(r.center())) return false;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
    return g->Row() == riga && g->Col() == colonna && v->hasFocus();
}

// Rows start at 1, which leaves 0 free to mean not found.
int rigaDi(slxGrid *g, int colonna, const QString &testo)
{
    for (int r = 1; r <= g->Rows(); ++r)
        if (g->TextMatrix(r, colonna).toString() == testo) return r;
    return 0;
}

// Looks for the code in column 1 of the card's grids; if several hold it, the last one wins. When
// none does, the result is null and riga is unchanged, though s still points to the opened card.
slxGrid *grigliaDelCodice(const QString &voce, const QString &codice, schedaBase *&s, int &riga)
{
    s = qobject_cast<schedaBase *>(apriScheda(voce));
    if (!s) return nullptr;
    pompa();
    slxGrid *g = nullptr;
    for (slxGrid *x : s->slg)
        if (const int r = rigaDi(x, 1, codice); r > 0) {
            g = x;
            riga = r;
        }
    if (!g) return nullptr;
    // Clicks the tabs in turn until the grid shows, since it may sit on a page that is not in
    // front.
    for (int t = 0; !g->isVisible() && t < s->ts->count(); ++t) tab(s->ts, t);
    return g;
}

// The card is handed back through scheda even when a later step fails. A button missing, disabled
// or still hidden after trying the tabs gives null instead of a click with no effect.
moduleFrame *apriDallaScheda(const QString &voce, const QString &testo, QWidget **scheda)
{
    QWidget *s = apriScheda(voce);
    if (scheda) *scheda = s;
    if (!s) return nullptr;
    pompa();
    slxButton *b = bottone(s, testo);
    if (!b) return nullptr;
    if (auto *sb = qobject_cast<schedaBase *>(s))
        for (int t = 0; !b->isVisible() && t < sb->ts->count(); ++t) tab(sb->ts, t);
    if (!b->isVisible() || !b->isEnabled()) return nullptr;
    clic(b);
    return modulo();
}

void operazioniMG(const QString &db)
{
    for (const char *r : {"1, 1, 'R1', 'Recupero R1'", "1, 2, 'R2', 'Recupero R2'", "2, 1, 'D1', 'Deposito D1'",
                          "2, 10, 'D10', 'Incenerimento D10'"})
        sheettest::exec(db, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (%1)").arg(QLatin1String(r)));
}

// The column names must match those fetched in apriMGDellaRiga(), which works only while one of
// these data rows is running.
void righeMG()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("bottone");
    for (const ModuloMG &m : moduliMG) QTest::newRow(m.nome) << QString::fromLatin1(m.voce) << QString::fromLatin1(m.bottone);
}

// Null means that no module opened or that it has no mgBody; in the second case the frame remains
// open.
moduleFrame *apriMG(const QString &voce, const QString &testo, mgBody *&corpo)
{
    moduleFrame *w = apriDallaScheda(voce, testo);
    corpo = w ? w->findChild<mgBody *>() : nullptr;
    return corpo ? w : nullptr;
}

moduleFrame *apriMGDellaRiga(mgBody *&corpo)
{
    corpo = nullptr;
    QFETCH(QString, voce);
    QFETCH(QString, bottone);
    return apriMG(voce, bottone, corpo);
}

// The database and the records are created once and shared by the tests of the class, so changes
// made by one test are seen by the next.
void ProvaModuli::initTestCase()
{
    sheettest::setUpCase();
    QVERIFY(dir_.isValid());
    db_ = avviaConSchede(dir_.path(), schede_, prima_);
    QVERIFY(!db_.isEmpty());
}

void ProvaModuli::cleanupTestCase() { sheettest::tearDown(); }

void ProvaModuli::init() { bandaCodici::dimenticaChiavi(); }

void ProvaDalMenu::initTestCase()
{
    sheettest::setUpCase();
    QVERIFY(dir_.isValid());
    // The Spedito base is a copy of the shipped database with one Setup row and one SezRif record,
    // so only schede_.rif is filled. The other base gets the full set of records.
    if (base_ == Spedito) {
        db_ = dir_.filePath(QStringLiteral("Qub2026.db"));
        QVERIFY(fixture::copia(fixture::shippedDb(), db_));
        QFile::setPermissions(db_, QFile::ReadOwner | QFile::WriteOwner);
        sheettest::exec(db_, QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat) "
                                            "VALUES ('01234567897', 'ACME SRL', 58, 91)"));
        sa_ = sheettest::addDeclaration(db_);
        sheettest::exec(db_, QStringLiteral("INSERT INTO SezRif (saID, rifCod, sfSolidoP, qtaProd, umiProd, qtaRec, umiRec) "
                                            "VALUES (?, '170504', -1, 10000, 1, 0, 1)"),
                        {Value(sa_)});
        schede_.rif = int(sheettest::scalar(db_, QStringLiteral("SELECT MAX(RifID) FROM SezRif")).toLong());
    } else {
        db_ = modimbtest::makeDb(dir_.path());
        sa_ = modimbtest::addDeclaration(db_);
        schede_.scrivi(db_, sa_);
    }
    // Extra rows go in before the start, so the application finds them already present when it
    // opens the database.
    if (righe_) righe_(db_);
    QVERIFY(start(dir_.path(), db_, sa_));
    mainForm *m = mainForm::instance();
    m->resize(1280, 900);
    m->show();
    m->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m));
}

void ProvaDalMenu::cleanupTestCase() { sheettest::tearDown(); }

// Returns to form 100 between tests. The pending edit is reset first, and six No answers are
// queued so that boxes raised while leaving do not wait for a user.
void ProvaDalMenu::cleanup()
{
    if (moduleFrame *w = modulo()) w->azzeraModifica();
    ScriptedMessages no;
    for (int i = 0; i < 6; ++i) no.answer(vbNo);
    cambiaForm(100);
    formCorrente = 100;
    pompa();
}

} // namespace famiglietest
