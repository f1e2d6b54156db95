// The access keys of every window of the sweep's census (ordine.h): the keys Alt takes in
// the window as it stands (each tab of its strips shown in turn), each one only once and,
// in a window of the main window's work area, none of its menus; every command of a module
// or a sheet with its key, and the key seen where the command stands. Then each list
// button of a module or a sheet pressed by its key, the list worked with the keyboard, and
// what was chosen read back.
#include "ordine.h"
#include "sheetTest.h"
#include "msgservice.h"
#include "appMain.h"
#include "mainForm.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "schedaCodice.h"
#include "schedaBase.h"
#include "tastiComandi.h"
#include "pickList.h"
#include "recordWindow.h"
#include "rifTree.h"
#include "hNav.h"
#include "fndBar.h"
#include "Anagrafiche.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include "recordset.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

namespace ordine {

namespace {

using strade::diQuesta;
using strade::pompa;

// The letter of an access key as the user presses it with Alt ("" none).
QString lettera(const QString &testo)
{
    const QKeySequence s = QKeySequence::mnemonic(testo);
    if (s.isEmpty()) return QString();
    return QKeySequence(s[0].key()).toString().toUpper();
}

// The access key of a control (its caption's, or the one its window gave it), "" none.
QString tastoDi(QWidget *w)
{
    if (auto *b = qobject_cast<slxButton *>(w)) return b->accessKey().toUpper();
    if (auto *b = qobject_cast<tbButton *>(w)) return b->accessKey().toUpper();
    if (auto *l = qobject_cast<slxLabel *>(w)) return l->accessKey().toUpper();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return lettera(b->text());
    if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy()) return lettera(l->text());
    if (auto *g = qobject_cast<QGroupBox *>(w)) return lettera(g->title());
    return QString();
}

// The keys Alt takes in `finestra` as it stands: the controls shown, each tab of a strip
// shown (a key -> the controls that take it). A control off now counts (a "Salva" comes on
// with the first change), unless what holds it is off (a bar under a panel that shows).
QMap<QString, QStringList> tastiAttivi(QWidget *finestra)
{
    QMap<QString, QStringList> out;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!diQuesta(finestra, w) || !w->isVisible() || !w->parentWidget()->isEnabled()) continue;
        if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && !lettera(t->tabText(i)).isEmpty())
                    out[lettera(t->tabText(i))] << QStringLiteral("scheda \"%1\"").arg(t->tabText(i));
            continue;
        }
        if (const QString k = tastoDi(w); !k.isEmpty()) out[k] << descrivi(w);
    }
    return out;
}

// The letters of the main window's menus.
QStringList tastiDeiMenu()
{
    QStringList out;
    if (mainForm *m = mainForm::instance())
        for (QAction *a : m->menuBar()->actions())
            if (a->isVisible() && !lettera(a->text()).isEmpty()) out << lettera(a->text());
    return out;
}

bool nellaZonaDiLavoro(QWidget *finestra)
{
    mainForm *m = mainForm::instance();
    return m && m->formCaricati().contains(finestra);
}

// A command button of the window, not the navigator's (its moves are the lists': every
// record is reached by its list's key) nor the find bar's arrows (Enter in its field looks
// for the text), nor a part of a list or a grid.
bool comando(QWidget *finestra, QWidget *w)
{
    if (!diQuesta(finestra, w) || !w->isVisible()) return false;
    for (QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<hNav *>(p) || qobject_cast<fndBar *>(p) || qobject_cast<QAbstractItemView *>(p) || qobject_cast<slxGrid *>(p))
            return false;
    if (qobject_cast<slxButton *>(w) || qobject_cast<tbButton *>(w)) return true;
    auto *b = qobject_cast<QAbstractButton *>(w);
    return b && !b->isCheckable() && !qobject_cast<QTabBar *>(w->parentWidget());
}

// Whether the key of `w` is seen: the control drawn with it differs from the control drawn
// without it (its letter not underlined, or not beside the picture). A link underlined
// whole, or a key given and never drawn, looks the same both ways.
// The drawing of a button without its key, then its key given back as it was.
template <class B> QImage senzaTasto(B *b)
{
    const QString caption = b->Caption(), k = b->accessKey();
    const int dove = b->testoMostrato().indexOf(QLatin1Char('&'));
    QImage senza;
    if (caption.contains(QLatin1Char('&'))) {
        b->setCaption(QString(caption).remove(QLatin1Char('&')));
        senza = b->grab().toImage();
        b->setCaption(caption);
    } else {
        b->setTastoAccesso(QString());
        senza = b->grab().toImage();
        b->setTastoAccesso(k, dove);
    }
    return senza;
}

bool tastoVisto(QWidget *w)
{
    const QImage con = w->grab().toImage();
    QImage senza;
    if (auto *b = qobject_cast<slxButton *>(w)) {
        senza = senzaTasto(b);
    } else if (auto *b = qobject_cast<tbButton *>(w)) {
        senza = senzaTasto(b);
    } else if (auto *l = qobject_cast<slxLabel *>(w)) {
        const QString caption = l->Caption();
        l->setCaption(QString(caption).remove(QLatin1Char('&')));
        senza = w->grab().toImage();
        l->setCaption(caption);
    } else {
        return true;   // the toolkit's own controls underline their key themselves
    }
    return con != senza;
}

// The tool tip a button showing a picture alone shows when pointed at ("" for another
// control): it names the button's key.
QString suggerimentoMostrato(QWidget *w)
{
    QString caption;
    if (auto *b = qobject_cast<slxButton *>(w)) caption = b->Caption();
    else if (auto *b = qobject_cast<tbButton *>(w)) caption = b->Caption();
    else return QString();
    if (!caption.isEmpty() || w->toolTip().isEmpty()) return QString();
    const QPoint centro = w->rect().center();
    QHelpEvent e(QEvent::ToolTip, centro, w->mapToGlobal(centro));
    QApplication::sendEvent(w, &e);
    const QString t = QToolTip::text();
    QToolTip::hideText();
    return t.isEmpty() ? QStringLiteral("(none)") : t;
}

// Alt and `k` as the keyboard sends it, to the control with the focus.
void alt(const QString &k)
{
    QWidget *w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w || k.isEmpty()) return;
    const QChar c = k.at(0).toUpper();
    const Qt::Key tasto = c.isDigit() ? Qt::Key(Qt::Key_0 + (c.unicode() - '0')) : Qt::Key(Qt::Key_A + (c.unicode() - 'A'));
    QTest::keyClick(w, tasto, Qt::AltModifier);
    pompa();
}

// A key to the control with the focus.
void premi(Qt::Key k)
{
    if (QWidget *w = QApplication::focusWidget()) QTest::keyClick(w, k);
    pompa();
}

// From the current row of `lv` to row `riga` with the arrows, then Enter, as the keyboard
// sends them to the list (which has the focus).
bool scegliRiga(QTreeWidget *lv, int riga)
{
    if (!lv || riga < 0 || riga >= lv->topLevelItemCount()) return false;
    if (QApplication::focusWidget() != lv) return false;
    for (int guardia = 0; guardia < 500 && lv->indexOfTopLevelItem(lv->currentItem()) != riga; ++guardia)
        premi(lv->indexOfTopLevelItem(lv->currentItem()) < riga ? Qt::Key_Down : Qt::Key_Up);
    if (lv->indexOfTopLevelItem(lv->currentItem()) != riga) return false;
    premi(Qt::Key_Return);
    return true;
}

int rigaDi(QTreeWidget *lv, int colonna, const QString &testo)
{
    for (int i = 0; lv && i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->text(colonna).trimmed() == testo) return i;
    return -1;
}

// A modal list opened meanwhile: shown and active, worked by `lavora` with the keyboard;
// its answer. Any other window is told in `altre` and closed without a choice.
struct Regia {
    QString classe;
    std::function<void(QDialog *)> lavora;
    bool aperta = false;
    QStringList altre;
    Regia(const QString &c, std::function<void(QDialog *)> f) : classe(c), lavora(std::move(f))
    {
        setModalRunner([this](QDialog *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != classe) {
                altre << QString::fromLatin1(d->metaObject()->className());
                return int(QDialog::Rejected);
            }
            aperta = true;
            const QPointer<QWidget> prima = QApplication::activeWindow();
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) qWarning("%s not active", d->metaObject()->className());
            pompa();
            lavora(d);
            pompa();
            const int esito = d->result();
            d->hide();
            pompa();
            if (prima && prima->isVisible()) {
                prima->activateWindow();
                (void)QTest::qWaitForWindowActive(prima);
            }
            return esito;
        });
    }
    ~Regia() { setModalRunner([](QDialog *) { return int(QDialog::Rejected); }); }
};

// The boxes answered by their text: `attese` (a part of the text -> the answer); any
// other is told in `altre`, answered as by default.
struct Risposte {
    QHash<QString, int> attese;
    QStringList altre, viste;
    Risposte()
    {
        MsgService::setAnswerHook([this](const MsgRecord &r) {
            for (auto it = attese.cbegin(); it != attese.cend(); ++it)
                if (r.text.contains(it.key())) {
                    viste << it.key();
                    return it.value();
                }
            altre << r.text;
            return 0;
        });
    }
    ~Risposte() { MsgService::setAnswerHook({}); }
};

QString contenuto(const QString &db, const QString &sql, const QList<Value> &p = {}) { return sheettest::scalar(db, sql, p).toString(); }

// ---- the lists ----------------------------------------------------------------------------

// The register of firms by its key: the firm of the other module of the window's kind
// (a new carrier first, where the register opens on a new carrier only), chosen with the
// arrows and Enter. The module holding its code is shown after its question ("Esiste già un
// modulo ..." answered No), the code in its field; or a new module takes it with the firm.
QStringList registro(moduleFrame *w, const QString &db)
{
    QStringList g;
    auto *cp = w->findChild<counterpart *>();
    if (!cp) return {QStringLiteral("no counterpart block")};
    if (!cp->btnDitte->isEnabled()) alt(QStringLiteral("N"));   // "Nuovo modulo"
    if (!cp->btnDitte->isEnabled()) return {QStringLiteral("the register's button stays off")};
    const QString prima = cp->sltCodFisc->Text().trimmed();
    const QString codice = prima == QLatin1String("12345678903") ? QStringLiteral("00743110157") : QStringLiteral("12345678903");
    QWidget *campo = w->focusWidget();
    Risposte r;
    r.attese.insert(QStringLiteral("Esiste già un modulo"), vbNo);
    Regia regia(QStringLiteral("Anagrafiche"), [&](QDialog *d) {
        auto *l = qobject_cast<pickList *>(d);
        // Opened by the key as by a click: the field being typed kept the focus (the button
        // takes none), with what it holds.
        if (w->focusWidget() != campo)
            g << QStringLiteral("the key took the focus from %1 to %2").arg(descrivi(campo), descrivi(w->focusWidget()));
        if (!scegliRiga(l ? l->lv : nullptr, rigaDi(l ? l->lv : nullptr, 0, codice)))
            g << QStringLiteral("the firm %1 not reached with the arrows in the register").arg(codice);
    });
    alt(QStringLiteral("A"));
    if (!regia.aperta) return g << QStringLiteral("Alt+A: no register");
    if (!regia.altre.isEmpty()) g << QStringLiteral("other windows: ") + regia.altre.join(QStringLiteral(", "));
    if (!r.altre.isEmpty()) g << QStringLiteral("other boxes: ") + r.altre.join(QStringLiteral(" | "));
    if (cp->sltCodFisc->Text().trimmed() != codice)
        g << QStringLiteral("the code field shows \"%1\", not the firm chosen %2").arg(cp->sltCodFisc->Text(), codice);
    const ModuleDescriptor &d = w->descrittore();
    if (w->idModulo() != 0) {
        const QString memorizzato = contenuto(db, QStringLiteral("SELECT codFisc FROM %1 WHERE %2 = ?").arg(d.tabella, d.chiave),
                                              {Value(w->idModulo())});
        if (memorizzato != codice) g << QStringLiteral("the module shown is stored with %1, not %2").arg(memorizzato, codice);
        // The carriers of a list above the module show the one holding the code at once.
        if (d.stile != StileLista::ListaSopra && !r.viste.contains(QStringLiteral("Esiste già un modulo")))
            g << QStringLiteral("another stored module shown without its question");
    } else {
        const QString nome = contenuto(db, QStringLiteral("SELECT ragSoc FROM Ditte WHERE codFisc = ?"), {Value(codice)});
        if (cp->sltNome->Text() != nome) g << QStringLiteral("a new module with \"%1\", not the register's %2").arg(cp->sltNome->Text(), nome);
    }
    // The keyboard back in the module.
    if (!w->isAncestorOf(QApplication::focusWidget())) g << QStringLiteral("the focus on %1, out of the module").arg(descrivi(QApplication::focusWidget()));
    return g;
}

// The list of the modules by its key: the other module chosen with the arrows and Enter
// (the modal list, or the panel of the MG modules), then shown.
QStringList moduli(moduleFrame *w, const QString &db)
{
    QStringList g;
    const ModuleDescriptor &d = w->descrittore();
    const int n = int(sheettest::scalar(db, QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(d.sqlModuli()), d.parametriModuli()).toLong());
    if (n < 2) return {QStringLiteral("the fixture has %1 modules of the window, two are needed").arg(n)};
    const int prima = w->nav ? w->nav->Value() : 0;
    const int voluta = prima == 1 ? 2 : 1;
    const int atteso = int(sheettest::scalar(db, QStringLiteral("SELECT %1 FROM (%2) LIMIT 1 OFFSET %3").arg(d.chiave, d.sqlModuli()).arg(voluta - 1),
                                             d.parametriModuli())
                               .toLong());
    Risposte r;
    Regia regia(QStringLiteral("listMod"), [&](QDialog *dlg) {
        auto *l = qobject_cast<pickList *>(dlg);
        if (!scegliRiga(l ? l->lv : nullptr, voluta - 1)) g << QStringLiteral("module %1 not reached with the arrows in the list").arg(voluta);
    });
    alt(QStringLiteral("L"));
    if (!regia.aperta) {
        // The MG modules of a waste sheet: the list is a panel of the window.
        auto *pannello = w->findChild<QWidget *>(QStringLiteral("panList"));
        auto *lv = pannello ? pannello->findChild<QTreeWidget *>(QStringLiteral("lv")) : nullptr;
        if (!lv || !lv->isVisible()) return g << QStringLiteral("Alt+L: no list of the modules");
        // The panel's keys with the window's ("Chiudi": the bar's is off meanwhile).
        const QMap<QString, QStringList> k = tastiAttivi(w);
        for (auto it = k.cbegin(); it != k.cend(); ++it)
            if (it.value().size() > 1) g << QStringLiteral("the panel shown: Alt+%1 of %2").arg(it.key(), it.value().join(QStringLiteral(" and ")));
        if (!scegliRiga(lv, voluta - 1)) g << QStringLiteral("module %1 not reached with the arrows in the panel").arg(voluta);
    }
    if (!regia.altre.isEmpty()) g << QStringLiteral("other windows: ") + regia.altre.join(QStringLiteral(", "));
    if (!r.altre.isEmpty()) g << QStringLiteral("boxes: ") + r.altre.join(QStringLiteral(" | "));
    if (w->idModulo() != atteso) g << QStringLiteral("module %1 shown, not %2 (the one chosen)").arg(w->idModulo()).arg(atteso);
    if (w->nav && w->nav->Value() != voluta) g << QStringLiteral("the navigator on %1, not on %2").arg(w->nav->Value()).arg(voluta);
    return g;
}

// The Reg. (CE) list by its key, on the foreign side (its option clicked): a code chosen
// with the arrows and Enter comes into its field.
QStringList regolamento(moduleFrame *w)
{
    QStringList g;
    auto *cp = w->findChild<counterpart *>();
    if (!cp || !cp->optEstero || !cp->btnRegCE) return {QStringLiteral("no foreign side with its list")};
    Risposte r;
    strade::clic(cp->optEstero, QPoint(6, cp->optEstero->height() / 2));
    if (!cp->btnRegCE->isEnabled()) return {QStringLiteral("the list's button off abroad")};
    QString scelto;
    Regia regia(QStringLiteral("listRegCE"), [&](QDialog *dlg) {
        auto *l = qobject_cast<pickList *>(dlg);
        const int riga = l && l->lv->topLevelItemCount() > 1 ? 1 : 0;
        // The code in the list's last column.
        if (l && riga < l->lv->topLevelItemCount()) scelto = l->lv->topLevelItem(riga)->text(l->lv->columnCount() - 1).trimmed();
        if (!scegliRiga(l ? l->lv : nullptr, riga)) g << QStringLiteral("no code reached with the arrows in the list");
    });
    alt(QStringLiteral("B"));
    if (!regia.aperta) return g << QStringLiteral("Alt+B: no list of the codes");
    if (!r.altre.isEmpty()) g << QStringLiteral("boxes: ") + r.altre.join(QStringLiteral(" | "));
    if (scelto.isEmpty() || cp->sltRegCE->Text().trimmed() != scelto)
        g << QStringLiteral("the field shows \"%1\", not the code chosen \"%2\"").arg(cp->sltRegCE->Text(), scelto);
    return g;
}

// The list of the sheets by its key, docked below the sheet: the other sheet chosen with
// the arrows and Enter, then shown.
QStringList schede(schedaCodice *s, const QString &db)
{
    QStringList g;
    const int prima = s->idCorrente();
    alt(QStringLiteral("L"));
    QTreeWidget *lv = nullptr;
    if (mainForm *m = mainForm::instance())
        for (QWidget *f : m->formCaricati())
            if (auto *l = qobject_cast<pickList *>(f)) lv = l->lv;
    if (!lv) return {QStringLiteral("Alt+L: no list of the sheets")};
    int riga = -1;
    for (int i = 0; i < lv->topLevelItemCount() && riga < 0; ++i)
        if (lv->topLevelItem(i) != lv->currentItem()) riga = i;
    Risposte r;
    if (!scegliRiga(lv, riga)) return {QStringLiteral("no other sheet reached with the arrows in the list")};
    if (!r.altre.isEmpty()) g << QStringLiteral("boxes: ") + r.altre.join(QStringLiteral(" | "));
    const QString t = s->tipo().tabella, k = s->tipo().chiave;
    const int atteso = int(sheettest::scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE rifCod = ?").arg(k, t), {Value(s->slt[0]->Text())}).toLong());
    if (s->idCorrente() == prima || s->idCorrente() != atteso)
        g << QStringLiteral("sheet %1 (code %2) shown, before it %3").arg(s->idCorrente()).arg(s->slt[0]->Text()).arg(prima);
    return g;
}

// The waste table by its key, docked below the sheet: from its find bar to the tree with
// Tab, down to another code that can be chosen, Enter. The sheet of that code shown (its
// question "scheda ... già presente" answered No), or a new sheet with it.
QStringList albero(schedaCodice *s)
{
    QStringList g;
    const QString prima = s->slt[0]->Text();
    alt(QStringLiteral("B"));
    rifTree *t = nullptr;
    if (mainForm *m = mainForm::instance())
        for (QWidget *f : m->formCaricati())
            if (auto *x = qobject_cast<rifTree *>(f)) t = x;
    if (!t) return {QStringLiteral("Alt+B: no waste table")};
    for (int i = 0; i < 6 && QApplication::focusWidget() != t->tv; ++i) premi(Qt::Key_Tab);
    if (QApplication::focusWidget() != t->tv) return {QStringLiteral("the tree not reached with Tab from %1").arg(descrivi(QApplication::focusWidget()))};
    // Down through the tree, a group opened with Right where the arrow stands on one.
    for (int i = 0; i < 300 && (!t->tbb[0]->isEnabled() || t->slt[0]->Text() == prima); ++i) {
        QTreeWidgetItem *it = t->tv->currentItem();
        premi(it && it->childCount() > 0 && !it->isExpanded() ? Qt::Key_Right : Qt::Key_Down);
    }
    const QString codice = t->slt[0]->Text();
    if (!t->tbb[0]->isEnabled() || codice == prima) return {QStringLiteral("no other code to choose reached with the arrows")};
    Risposte r;
    r.attese.insert(QStringLiteral("già presente"), vbNo);
    premi(Qt::Key_Return);
    if (!r.altre.isEmpty()) g << QStringLiteral("boxes: ") + r.altre.join(QStringLiteral(" | "));
    if (s->slt[0]->Text() != codice) g << QStringLiteral("the sheet shows %1, not the code chosen %2").arg(s->slt[0]->Text(), codice);
    return g;
}

// The tab of the window's strips that shows `b`, clicked (none when it shows already).
bool mostra(QWidget *finestra, QWidget *b)
{
    if (b->isVisible()) return true;
    for (QTabBar *t : finestra->findChildren<QTabBar *>())
        for (int i = 0; diQuesta(finestra, t) && t->isVisible() && i < t->count() && !b->isVisible(); ++i)
            strade::clic(t, t->tabRect(i).center());
    return b->isVisible();
}

// A module button of a sheet by its key, on the tab that shows it (clicked): the module of
// its kind docked below the sheet.
QStringList moduloDallaScheda(QWidget *finestra, const QString &caption)
{
    slxButton *b = nullptr;
    for (slxButton *x : finestra->findChildren<slxButton *>())
        if (diQuesta(finestra, x) && x->Caption() == caption) b = x;
    if (!b || !mostra(finestra, b)) return {QStringLiteral("the button is not shown")};
    if (!b->isEnabled()) return {QStringLiteral("the button is off on the sheet shown")};
    if (b->accessKey().isEmpty()) return {QStringLiteral("the button has no key")};
    if (!finestra->isAncestorOf(QApplication::focusWidget())) recordWindow::fuocoSenzaControllo(finestra);
    Risposte r;
    alt(b->accessKey());
    moduleFrame *m = nullptr;
    if (mainForm *mf = mainForm::instance())
        for (QWidget *f : mf->formCaricati())
            if (auto *x = qobject_cast<moduleFrame *>(f)) m = x;
    QStringList g;
    if (!r.altre.isEmpty()) g << QStringLiteral("boxes: ") + r.altre.join(QStringLiteral(" | "));
    // "Moduli DR-VEIC" docks "Modulo DR-VEIC", "Modulo MG" "Modulo MG".
    const QString sigla = caption.section(QLatin1Char(' '), 1);
    if (!m) return g << QStringLiteral("Alt+%1: no module docked").arg(b->accessKey());
    if (!m->descrittore().caption.endsWith(sigla)) g << QStringLiteral("Alt+%1 docked \"%2\"").arg(b->accessKey(), m->descrittore().caption);
    if (!m->isAncestorOf(QApplication::focusWidget())) g << QStringLiteral("the focus on %1, out of the module").arg(descrivi(QApplication::focusWidget()));
    return g;
}

} // namespace

Tasti tasti(const QString &nome, QWidget *finestra)
{
    Tasti out;
    // The register of firms, a modal window of its own, follows the rules of the work
    // area's windows: every command with its key, the table's, none of the menus' letters.
    const bool registro = qobject_cast<Anagrafiche *>(finestra);
    const bool zona = nellaZonaDiLavoro(finestra) || registro;
    const bool tabellare = qobject_cast<moduleFrame *>(finestra) || qobject_cast<schedaCodice *>(finestra) ||
                           qobject_cast<schedaBase *>(finestra) || registro;
    const QStringList menu = tastiDeiMenu();
    auto esamina = [&](const QString &dove) {
        const QMap<QString, QStringList> k = tastiAttivi(finestra);
        for (auto it = k.cbegin(); it != k.cend(); ++it) {
            if (it.value().size() > 1)
                out.contesi << QStringLiteral("%1%2: Alt+%3 of %4").arg(nome, dove, it.key(), it.value().join(QStringLiteral(" and ")));
            if (zona && menu.contains(it.key()))
                out.contesi << QStringLiteral("%1%2: Alt+%3 of %4 opens a menu of the main window").arg(nome, dove, it.key(), it.value().join(QStringLiteral(", ")));
        }
        if (!zona) return;
        for (QWidget *w : finestra->findChildren<QWidget *>()) {
            if (comando(finestra, w) && tastoDi(w).isEmpty()) out.senzaTasto << QStringLiteral("%1%2: %3 has no key").arg(nome, dove, descrivi(w));
            else if (const QString t = comando(finestra, w) ? suggerimentoMostrato(w) : QString();
                     !t.isEmpty() && !t.endsWith(QStringLiteral("(Alt+%1)").arg(tastoDi(w))))
                out.senzaTasto << QStringLiteral("%1%2: %3 shows the tool tip \"%4\", without its key").arg(nome, dove, descrivi(w), t);
            // A module's, a sheet's or the register's command has the key of the one table of
            // the commands' keys.
            if ((qobject_cast<slxButton *>(w) || qobject_cast<tbButton *>(w)) && comando(finestra, w) && tabellare) {
                const QChar k = tastiComandi::tastoDi(w);
                if (k.isNull()) out.senzaTasto << QStringLiteral("%1%2: %3 is not in the table of the keys").arg(nome, dove, descrivi(w));
                else if (QString(k) != tastoDi(w)) out.senzaTasto << QStringLiteral("%1%2: %3 has Alt+%4, the table Alt+%5").arg(nome, dove, descrivi(w), tastoDi(w), QString(k));
            }
            if ((comando(finestra, w) || (qobject_cast<slxLabel *>(w) && diQuesta(finestra, w) && w->isVisible())) && !tastoDi(w).isEmpty() && !tastoVisto(w))
                out.senzaTasto << QStringLiteral("%1%2: the key Alt+%3 of %4 is not seen").arg(nome, dove, tastoDi(w), descrivi(w));
        }
    };
    esamina(QString());
    for (QTabBar *t : finestra->findChildren<QTabBar *>()) {
        if (!diQuesta(finestra, t) || !t->isVisible()) continue;
        const int primo = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == primo || !t->isTabEnabled(i)) continue;
            strade::clic(t, t->tabRect(i).center());
            esamina(QStringLiteral(", \"%1\"").arg(t->tabText(i)));
        }
        strade::clic(t, t->tabRect(primo).center());
    }
    return out;
}

QStringList pulsantiDelleListe(QWidget *finestra)
{
    QStringList out;
    const bool scheda = qobject_cast<schedaCodice *>(finestra) || qobject_cast<schedaBase *>(finestra);
    if (!qobject_cast<moduleFrame *>(finestra) && !scheda) return out;
    for (slxButton *b : finestra->findChildren<slxButton *>()) {
        if (!diQuesta(finestra, b)) continue;
        if (b->isVisible() && b->Caption().isEmpty() && b->toolTip().startsWith(QLatin1String("Apre "))) out << b->toolTip();
        // The module buttons of a sheet, on any of its tabs.
        if (scheda && b->Caption().startsWith(QLatin1String("Modul"))) out << b->Caption();
    }
    return out;
}

QStringList spenti(const QString &nome, QWidget *finestra, QStringList *provati)
{
    QStringList g;
    // A window without the form (a tool's wizard) leaves its keys to the toolkit, which
    // takes none of a control that is off.
    slxForm *form = strade::formDi(finestra);
    if (!form) return g;
    QPointer<QWidget> w(finestra);
    // A new record, where the commands that act on a stored one are off: the window's first
    // command for a new one ("Nuovo modulo", "Nuova scheda", "Nuova"), clicked.
    for (QWidget *c : finestra->findChildren<QWidget *>()) {
        if (!comando(finestra, c) || !c->isEnabled()) continue;
        QString testo;
        if (auto *b = qobject_cast<slxButton *>(c)) testo = b->Caption();
        else if (auto *b = qobject_cast<tbButton *>(c)) testo = b->Caption();
        if (!testo.remove(QLatin1Char('&')).startsWith(QLatin1String("Nuov"))) continue;
        strade::clic(c);
        pompa();
        break;
    }
    if (!w) return {QStringLiteral("%1: the window closed on a new record").arg(nome)};
    // The keyboard in a field of the window, where the window put it.
    if (QWidget *f = QApplication::focusWidget(); !finestra->isAncestorOf(f) || (!form->riprendeFuoco(f) && !slxForm::chiave(f))) {
        form->fuocoAlPrimoCampo();
        pompa();
    }
    QWidget *campo = QApplication::focusWidget();
    if (!finestra->isAncestorOf(campo)) return {QStringLiteral("%1: no field takes the focus").arg(nome)};
    for (QWidget *c : finestra->findChildren<QWidget *>()) {
        if (!comando(finestra, c) || c->isEnabled() || c == form->saveButton() || !c->parentWidget()->isEnabled()) continue;
        const QString k = tastoDi(c);
        if (k.isEmpty()) continue;
        *provati << QStringLiteral("Alt+%1 of %2").arg(k, descrivi(c));
        const auto box = MsgService::boxes().size();
        const bool modificata = form->modified();
        const QList<QWidget *> sospese = form->entrateInSospeso(true);
        QStringList finestre;
        Regia regia(QStringLiteral("(nessuna)"), [](QDialog *) {});
        alt(k);
        const QString dove = QStringLiteral("%1: Alt+%2 of %3 (off)").arg(nome, k, descrivi(c));
        if (!w) return g << dove + QStringLiteral(" closes the window");
        if (MsgService::boxes().size() != box) g << dove + QStringLiteral(" shows \"%1\"").arg(MsgService::boxes().last().text);
        if (!regia.altre.isEmpty()) g << dove + QStringLiteral(" opens ") + regia.altre.join(QStringLiteral(", "));
        if (QApplication::focusWidget() != campo)
            g << dove + QStringLiteral(" moves the focus from %1 to %2").arg(descrivi(campo), descrivi(QApplication::focusWidget()));
        if (form->modified() != modificata || form->entrateInSospeso(true) != sospese)
            g << dove + QStringLiteral(" takes in what the field holds");
        if (c->isEnabled()) g << dove + QStringLiteral(" turns it on");
    }
    return g;
}

QStringList lista(QWidget *finestra, const QString &suggerimento, const QString &db)
{
    // The firms the register offers: the counterparts of the fixture's modules.
    for (const char *cf : {"12345678903", "00743110157"})
        sheettest::exec(db, "INSERT OR IGNORE INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                            "VALUES (?, 'DITTA DEL REGISTRO', 58, 91, 'VIA DEL REGISTRO', '3', '00118')",
                        {Value(QString::fromLatin1(cf))});
    if (!finestra->isAncestorOf(QApplication::focusWidget()))
        return {QStringLiteral("the focus is not in the window but on %1").arg(descrivi(QApplication::focusWidget()))};
    auto *m = qobject_cast<moduleFrame *>(finestra);
    auto *s = qobject_cast<schedaCodice *>(finestra);
    if (m && suggerimento == QLatin1String("Apre lista delle anagrafiche")) return registro(m, db);
    if (m && suggerimento.startsWith(QLatin1String("Apre lista dei moduli"))) return moduli(m, db);
    if (m && suggerimento == QLatin1String("Apre tabella codici regolamento")) return regolamento(m);
    if (s && suggerimento.startsWith(QLatin1String("Apre lista delle schede"))) return schede(s, db);
    if (s && suggerimento == QLatin1String("Apre tabella rifiuti")) return albero(s);
    if (suggerimento.startsWith(QLatin1String("Modul"))) return moduloDallaScheda(finestra, suggerimento);
    return {QStringLiteral("no road of this test for it")};
}

} // namespace ordine
