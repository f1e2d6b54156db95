#include "ordine.h"
#include "sheetTest.h"
#include "msgservice.h"
#include "mainForm.h"
#include "registryInit.h"
#include "modMain.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxText.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QtTest>
#include <algorithm>

namespace ordine {

namespace {

using strade::diQuesta;

const QObject *gruppo(const QWidget *w);

bool prendeTab(const QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// The options of `w`'s group (with `w`).
QList<QAbstractButton *> membri(const QWidget *w)
{
    QList<QAbstractButton *> out;
    auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b) return out;
    if (b->group()) return b->group()->buttons();
    const QObject *g = gruppo(w);
    for (QRadioButton *o : w->parentWidget()->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        if (gruppo(o) == g) out << o;
    return out;
}

// A widget Tab may reach: it takes Tab (an option, when an option of its group takes it:
// Qt hands Tab from one to the other), shown, enabled.
bool prende(const QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled() || w->focusProxy() || w->isWindow()) return false;
    if (prendeTab(w)) return true;
    if (!gruppo(w)) return false;
    for (QAbstractButton *o : membri(w))
        if (prendeTab(o)) return true;
    return false;
}

bool composto(const QWidget *w)
{
    return dynamic_cast<const slxBindable *>(w) || qobject_cast<const slxGrid *>(w) || qobject_cast<const QComboBox *>(w);
}

// The control a widget is part of: the outermost field, list or grid holding it.
QWidget *controllo(const QWidget *finestra, QWidget *w)
{
    QWidget *c = w;
    for (QWidget *p = w; p && p != finestra; p = p->parentWidget())
        if (composto(p)) c = p;
    return c;
}

const QObject *gruppo(const QWidget *w)
{
    auto *b = qobject_cast<const QRadioButton *>(w);
    if (!b) return nullptr;
    if (b->group()) return b->group();
    return b->autoExclusive() ? b->parentWidget() : nullptr;
}

QRect rettangolo(const QWidget *w, const QWidget *rif) { return QRect(w->mapTo(rif, QPoint(0, 0)), w->size()); }

// A block read whole at its place: a scroll area's body, a frame.
bool blocco(const QWidget *w)
{
    if (auto *a = qobject_cast<const QScrollArea *>(w)) return a->widget();
    return qobject_cast<const QGroupBox *>(w);
}

QWidget *interno(QWidget *b)
{
    if (auto *a = qobject_cast<QScrollArea *>(b)) return a->widget();
    return b;
}

// The outermost block holding `w` below `radice`.
QWidget *bloccoDi(const QWidget *radice, const QWidget *w)
{
    QWidget *b = nullptr;
    for (QWidget *p = w->parentWidget(); p && p != radice; p = p->parentWidget())
        if (blocco(p) && interno(p)->isAncestorOf(w)) b = p;
    return b;
}

// The windows whose controls or frames a user reads column after column, as the walk
// knows them (not from any mark of the program): by the window's name and the control's
// or frame's object name (regular expressions), its column among those of its parent.
struct ColonnaNota {
    const char *finestre;
    const char *controlli;
    int colonna;
};
const ColonnaNota colonneNote[] = {
    // SA-AUT, the panel of the authorised capacities: incineration on the left (its three
    // capacities and its box below them), co-incineration on the right (its box above the
    // three capacities it enables).
    {"^SA-AUT$", "^(slt[345]|chk0)$", 1},
    {"^SA-AUT$", "^(chk1|slt[678])$", 2},
    // MAT: the first twelve materials, then the other twelve (side by side where the room
    // has two columns, one below the other where it has one).
    {"^MAT$", "^(slt|kgt)([0-9]|1[01])$", 1},
    {"^MAT$", "^(slt|kgt)(1[2-9]|2[0-3])$", 2},
    // The vehicle and packaging sheets, "Riepilogo attività": the frames on the left, then
    // the secondary materials on the right.
    {"^(AUT|ROT|FRA|IMB)$", "^frm(Riepilogo\\d*|Giacenza)$", 1},
    {"^(AUT|ROT|FRA|IMB)$", "^frmMateriali$", 2},
};

// Whether `testo` matches the regular expression `modello` of the tables above (each compiled
// once: the walk asks them for every control at every step).
bool corrisponde(const char *modello, const QString &testo)
{
    static QHash<const char *, QRegularExpression> compilati;
    auto it = compilati.find(modello);
    if (it == compilati.end()) it = compilati.insert(modello, QRegularExpression(QString::fromLatin1(modello)));
    return it->match(testo).hasMatch();
}

// The buttons a user reads among the fields, where they stand, as the walk knows them: by
// the window's name and the button's caption.
struct BottoneTraICampi {
    const char *finestre;
    const char *testo;
};
const BottoneTraICampi bottoniTraICampi[] = {
    // The export, "Selezione": "Lista" picks the declaration of "Singola", on the row below it.
    {"^esportazione$", "^Lista$"},
};

// The button that saves the record shown, on (the window holds changes), as the user
// reads it: by its caption.
bool salvataggio(const QWidget *w)
{
    static const QStringList testi = {QStringLiteral("Salva"), QStringLiteral("Salva scheda"), QStringLiteral("Salva modulo"),
                                      QStringLiteral("Registra")};
    auto *b = qobject_cast<const slxButton *>(w);
    return b && b->isEnabled() && testi.contains(QString(b->Caption()).remove(QLatin1Char('&')));
}

bool traICampi(const QString &finestra, const QWidget *w);

// A button that runs a command (not an option or a check box), where the walk reads the
// buttons of the window `nome`.
bool comando(const QString &nome, QWidget *c)
{
    auto *b = qobject_cast<QAbstractButton *>(c);
    return (qobject_cast<slxButton *>(c) || (b && !b->isCheckable())) && !traICampi(nome, c);
}

bool traICampi(const QString &finestra, const QWidget *w)
{
    auto *b = qobject_cast<const QAbstractButton *>(w);
    if (!b) return false;
    for (const BottoneTraICampi &t : bottoniTraICampi)
        if (corrisponde(t.finestre, finestra) && corrisponde(t.testo, b->text()))
            return true;
    return false;
}

// The column the walk puts `w` of the window `finestra` in (0: none).
int colonnaNota(const QString &finestra, const QWidget *w)
{
    for (const ColonnaNota &c : colonneNote)
        if (corrisponde(c.finestre, finestra) && corrisponde(c.controlli, w->objectName()))
            return c.colonna;
    return 0;
}

// Where column `n` of `genitore` stands in `radice`: all the controls the walk puts in it
// that show, those that take no Tab now included (a field disabled until a box is ticked).
QRect estensione(const QString &finestra, const QWidget *genitore, int n, const QWidget *radice)
{
    QRect r;
    for (QObject *o : genitore->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !w->isHidden() && colonnaNota(finestra, w) == n) r |= rettangolo(w, radice);
    }
    return r;
}

// Reading order: rows top to bottom (a new row where a control's vertical centre lies
// below the bottom of the one before it), left to right along a row; a block is read
// whole at its place, inside by the places of its controls (a body's whatever its
// scrolling), and so are the controls and frames of one parent that stand in one column
// (colonneNote).
QList<QWidget *> leggi(const QString &finestra, QWidget *radice, const QList<QWidget *> &controlli, bool colonne = true)
{
    struct V {
        QWidget *w;
        QRect r;
        QList<QWidget *> colonna;   // a column's controls (w none)
    };
    QList<V> voci;
    QHash<QWidget *, QList<QWidget *>> dentro;
    QList<QWidget *> capi;   // the control or block heading each column entry of `voci`
    for (QWidget *c : controlli) {
        QWidget *b = bloccoDi(radice, c);
        QWidget *chi = b ? b : c;
        const int col = colonnaNota(finestra, chi);
        if (colonne && col > 0) {
            int i = 0;
            while (i < voci.size() && !(!voci[i].w && capi[i]->parentWidget() == chi->parentWidget() &&
                                        colonnaNota(finestra, capi[i]) == col))
                ++i;
            if (i == voci.size()) {
                voci << V{nullptr, estensione(finestra, chi->parentWidget(), col, radice), {c}};
                capi << chi;
            } else {
                voci[i].colonna << c;
            }
        } else if (b) {
            if (!dentro.contains(b)) {
                voci << V{b, rettangolo(b, radice), {}};
                capi << b;
            }
            dentro[b] << c;
        } else {
            voci << V{c, rettangolo(c, radice), {}};
            capi << c;
        }
    }
    std::stable_sort(voci.begin(), voci.end(), [](const V &a, const V &b) {
        return a.r.top() != b.r.top() ? a.r.top() < b.r.top() : a.r.left() < b.r.left();
    });
    QList<QList<V>> righe;
    QRect prima;
    for (const V &v : voci) {
        if (righe.isEmpty() || v.r.center().y() > prima.bottom()) righe.append(QList<V>());
        righe.last() << v;
        prima = v.r;
    }
    QList<QWidget *> out;
    for (QList<V> &riga : righe) {
        std::stable_sort(riga.begin(), riga.end(), [](const V &a, const V &b) {
            return a.r.left() != b.r.left() ? a.r.left() < b.r.left() : a.r.top() < b.r.top();
        });
        for (const V &v : riga) {
            if (!v.w) out << leggi(finestra, radice, v.colonna, false);
            else if (dentro.contains(v.w)) out << leggi(finestra, interno(v.w), dentro.value(v.w));
            else out << v.w;
        }
    }
    return out;
}

// The caption a user reads on the left of a control (or above it).
QString didascalia(QWidget *w)
{
    QWidget *p = w->parentWidget();
    if (!p) return QString();
    const QRect r = w->geometry();
    QString testo;
    int meglio = 1 << 20;
    for (QObject *o : p->children()) {
        auto *l = qobject_cast<QWidget *>(o);
        if (!l || l == w || l->isHidden()) continue;
        QString t;
        if (auto *q = qobject_cast<QLabel *>(l)) t = q->text();
        else if (auto *q = qobject_cast<slxLabel *>(l)) t = q->Caption();
        if (t.isEmpty()) continue;
        const QRect g = l->geometry();
        const bool aSinistra = g.right() <= r.left() + 2 && qAbs(g.center().y() - r.center().y()) < r.height();
        if (!aSinistra) continue;
        const int d = r.left() - g.right();
        if (d < meglio) {
            meglio = d;
            testo = t;
        }
    }
    return testo.simplified();
}

using strade::clic;
using strade::pompa;

// A click on an option's round mark.
void clicOpzione(QAbstractButton *r) { clic(r, QPoint(6, r->height() / 2)); }

void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    if (QWidget *f = QApplication::focusWidget()) QTest::keyClick(f, k, m);
    pompa();
}

// Where the stop is out of sight: cut by its window, a frame or a scrolling body, or
// covered by another control. "" when it is wholly in sight.
QString fuoriVista(QWidget *s)
{
    QWidget *top = s->window();
    QRect r = rettangolo(s, top);
    // An option or a check box is what it draws: its mark and its text.
    if (auto *b = qobject_cast<QAbstractButton *>(s); b && b->isCheckable()) r.setWidth(qMin(r.width(), b->sizeHint().width()));
    QRect vista = r;
    for (QWidget *p = s->parentWidget(); p && p != top; p = p->parentWidget()) vista &= rettangolo(p, top);
    if (vista.width() < r.width() - 1 || vista.height() < r.height() - 1)
        return QStringLiteral("non si vede tutto (%1x%2 di %3x%4 in vista)")
            .arg(qMax(0, vista.width()))
            .arg(qMax(0, vista.height()))
            .arg(r.width())
            .arg(r.height());
    const int dx = qMin(3, r.width() / 3), dy = qMin(3, r.height() / 3);
    for (const QPoint &p : {r.center(), r.topLeft() + QPoint(dx, dy), r.topRight() + QPoint(-dx, dy),
                            r.bottomLeft() + QPoint(dx, -dy), r.bottomRight() + QPoint(-dx, -dy)}) {
        QWidget *c = top->childAt(p);
        if (c && c != s && !s->isAncestorOf(c)) return QStringLiteral("coperto da %1").arg(descrivi(c));
    }
    return QString();
}

// An option of a group whose choice is another one.
bool nonScelta(QWidget *s)
{
    auto *r = qobject_cast<QRadioButton *>(s);
    if (!r || r->isChecked()) return false;
    const QObject *g = gruppo(r);
    if (!g) return false;
    for (QAbstractButton *o : membri(r))
        if (o->isChecked()) return true;
    return false;
}

// What a field that refuses to be left empty is given, typed: a number, a date, a name
// (a province's two letters), a country, a municipality.
bool riempi(QWidget *s)
{
    if (auto *t = qobject_cast<slxText *>(s)) {
        // A name; two letters are a province's.
        QString v = t->MaxLength() == 2 ? QStringLiteral("RM") : QStringLiteral("X");
        if (t->ControlType() == 1) v = QStringLiteral("01/02/2025");
        else if (t->ControlType() >= 2) v = QStringLiteral("1");
        t->SelectAll();
        QTest::keyClicks(t->Testo(), v);
        pompa();
        return true;
    }
    const QString testo = qobject_cast<comboCom *>(s) ? QStringLiteral("ROMA") : QStringLiteral("FRANCIA");
    if (QLineEdit *e = s->findChild<QLineEdit *>()) {
        e->selectAll();
        QTest::keyClicks(e, testo);
        pompa();
        return true;
    }
    return false;
}

// The stop the focus is on, or nullptr when it is not in the window.
QWidget *fermataOra(QWidget *finestra)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || !diQuesta(finestra, f)) return nullptr;
    return controllo(finestra, f);
}

// Tab from the stop `da`: the stop reached (a grid's parts passed through).
QWidget *tab(QWidget *finestra, QWidget *da)
{
    tasto(Qt::Key_Tab);
    QWidget *ora = fermataOra(finestra);
    for (int i = 0; i < 80 && ora && ora == da && qobject_cast<slxGrid *>(da); ++i) {
        tasto(Qt::Key_Tab);
        ora = fermataOra(finestra);
    }
    return ora;
}

// What only scrolls: a scroll area (not a list or a grid, which are controls), its view,
// the body it moves.
bool scorrimento(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w)) return true;
    const QWidget *p = w->parentWidget();
    auto *area = qobject_cast<const QAbstractScrollArea *>(p);
    if (area && area->viewport() == w) return true;
    auto *s = qobject_cast<const QScrollArea *>(p ? p->parentWidget() : nullptr);
    return s && s->widget() == w;
}

using strade::bloccato;

// Whether the stop shows itself on its window: grabbed as the window draws it, the
// colour that surrounds it (the most frequent one of a ring of a few pixels outside it)
// against what it draws inside. A control that draws a frame, a box of its own colour,
// a mark or a text shows; one whose inside is the colour around it but for a caret (a
// line at most two pixels wide) shows nothing.
bool siVede(QWidget *s)
{
    QWidget *top = s->window();
    const QRect r = rettangolo(s, top);
    constexpr int anello = 3;
    // A window the sweep leaves undrawn is drawn for the grab alone.
    const bool disegnava = top->updatesEnabled();
    top->setUpdatesEnabled(true);
    const QImage img = top->grab(r.adjusted(-anello, -anello, anello, anello)).toImage();
    top->setUpdatesEnabled(disegnava);
    if (img.isNull()) return true;
    const qreal dpr = img.devicePixelRatio();
    const int bordo = int(anello * dpr);
    QHash<QRgb, int> intorno;
    QHash<QRgb, int> dentro;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool fuori = x < bordo || y < bordo || x >= img.width() - bordo || y >= img.height() - bordo;
            ++(fuori ? intorno : dentro)[img.pixel(x, y)];
        }
    if (intorno.isEmpty() || dentro.isEmpty()) return true;
    QRgb sfondo = intorno.cbegin().key();
    for (auto it = intorno.cbegin(); it != intorno.cend(); ++it)
        if (it.value() > intorno.value(sfondo)) sfondo = it.key();
    int diversi = 0;
    for (auto it = dentro.cbegin(); it != dentro.cend(); ++it)
        if (it.key() != sfondo) diversi += it.value();
    return diversi > 2 * int(r.height() * dpr);
}

// The stop as its window draws it, with a ring of a few pixels around it (where a focus
// frame may be drawn).
QImage aspetto(QWidget *s)
{
    QWidget *top = s->window();
    const QRect r = rettangolo(s, top).adjusted(-2, -2, 2, 2);
    const bool disegnava = top->updatesEnabled();
    top->setUpdatesEnabled(true);
    QImage img = top->grab(r).toImage();
    top->setUpdatesEnabled(disegnava);
    return img;
}

// A stop shows the focus it takes: its drawing with the focus differs from the one without
// in at least as many pixels as a caret has (a frame, a mark, a selection, a caret).
constexpr int pixelDelFuoco = 8;

// The pixels that differ to the eye between two drawings of one place.
int differenza(const QImage &a, const QImage &b)
{
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))));
            if (d > 48) ++n;
        }
    return n;
}

// Why the stop `s` is no control a user sees and can type into or press ("" when it is
// one): it only scrolls, is a few pixels, is locked or read-only, hidden, or drawn in the
// colour around it without a frame.
QString nonControllo(QWidget *s)
{
    if (scorrimento(s)) return QStringLiteral("che serve solo a scorrere");
    if (!s->isVisible()) return QStringLiteral("che è nascosto");
    if (s->width() < 8 || s->height() < 8) return QStringLiteral("di pochi pixel (%1x%2)").arg(s->width()).arg(s->height());
    if (bloccato(s)) return QStringLiteral("che non prende ciò che si digita (bloccato o di sola lettura)");
    if (!siVede(s)) return QStringLiteral("che non si distingue dallo sfondo");
    return QString();
}

// The faults of the stop `qui` the walk has reached: no control a user sees and can type into
// or press, out of sight, an option of its group not chosen.
QStringList fermataGuasta(const QString &dove, QWidget *qui)
{
    QStringList guasti;
    if (const QString n = nonControllo(qui); !n.isEmpty())
        guasti << dove + QStringLiteral(": il Tab si ferma su %1, %2").arg(descrivi(qui), n);
    else if (const QString v = fuoriVista(qui); !v.isEmpty())
        guasti << dove + QStringLiteral(": %1 ha il fuoco ma %2").arg(descrivi(qui), v);
    if (nonScelta(qui)) guasti << dove + QStringLiteral(": il Tab porta su %1, opzione non scelta").arg(descrivi(qui));
    return guasti;
}

// Tab from the stop `qui` of the stops `att` in reading order: the stop reached. The stop
// after `qui` is drawn before it has the focus: reached, it must draw itself otherwise (a
// fault in `guasti`).
QWidget *tabVisto(const QString &dove, QWidget *finestra, QWidget *qui, const QList<QWidget *> &att, QStringList &guasti)
{
    const int k = int(att.indexOf(qui));
    QWidget *prossima = k >= 0 ? att.value((k + 1) % att.size()) : nullptr;
    const QImage senza = prossima ? aspetto(prossima) : QImage();
    QWidget *ora = tab(finestra, qui);
    if (ora && ora == prossima && !senza.isNull() && differenza(senza, aspetto(ora)) < pixelDelFuoco)
        guasti << dove + QStringLiteral(": %1 ha il fuoco ma non lo mostra (si disegna come senza)").arg(descrivi(ora));
    return ora;
}

// The Tab from the stop `qui` reached `ora`: a fault when the focus left the window, or when
// `ora` is not the stop after `qui` in the order as it stands now, read again into `att` (the
// check of the field left may have turned the save button on, first among the buttons).
// False when the walk stops there.
bool proseguito(const QString &dove, const QString &nome, QWidget *finestra, QWidget *qui, QWidget *ora, QList<QWidget *> &att,
                QStringList &guasti)
{
    if (!ora) {
        guasti << dove + QStringLiteral(": il Tab da %1 esce dalla finestra").arg(descrivi(qui));
        return false;
    }
    att = attese(nome, finestra);
    const int i = int(att.indexOf(qui));
    QWidget *attesa = i >= 0 ? att.value((i + 1) % att.size()) : nullptr;
    if (ora == attesa) return true;
    guasti << dove + QStringLiteral(": dopo %1 il Tab porta a %2 invece che a %3")
                         .arg(descrivi(qui), descrivi(ora), attesa ? descrivi(attesa) : QStringLiteral("(nessuno)"));
    return false;
}

// The walk of one layout of the window `nome` from its first stop.
QStringList cammina(const QString &dove, const QString &nome, QWidget *finestra)
{
    QStringList guasti;
    // What only scrolls takes no Tab, reached or not.
    for (QWidget *w : finestra->findChildren<QWidget *>())
        if (diQuesta(finestra, w) && prende(w) && scorrimento(w))
            guasti << dove + QStringLiteral(": %1 serve solo a scorrere ma il Tab può fermarsi su di esso").arg(descrivi(w));
    QList<QWidget *> att = attese(nome, finestra);
    if (att.isEmpty()) return guasti << dove + QStringLiteral(": nessun campo raggiungibile con Tab");
    QWidget *primo = att.first();
    primo->setFocus(Qt::TabFocusReason);
    pompa();
    QWidget *qui = fermataOra(finestra);
    if (qui != primo)
        return guasti << dove + QStringLiteral(": il primo campo %1 non prende il fuoco (%2)").arg(descrivi(primo), qui ? descrivi(qui) : QStringLiteral("nessuno"));
    QList<QWidget *> visti;
    for (int passo = 0; passo < 200; ++passo) {
        visti << qui;
        guasti << fermataGuasta(dove, qui);
        const auto box = MsgService::boxes().size();
        QWidget *ora = tabVisto(dove, finestra, qui, att, guasti);
        if (MsgService::boxes().size() != box) {
            // A field that may not be left empty says so and keeps the focus: given a
            // value, Tab goes on.
            if (ora == qui && riempi(qui)) {
                const auto dopoRiempito = MsgService::boxes().size();
                ora = tab(finestra, qui);
                if (MsgService::boxes().size() != dopoRiempito)
                    guasti << dove + QStringLiteral(": un Tab da %1 (riempito) apre \"%2\"").arg(descrivi(qui), MsgService::boxes().last().text);
            } else {
                guasti << dove + QStringLiteral(": un Tab da %1 apre \"%2\"").arg(descrivi(qui), MsgService::boxes().last().text);
                break;
            }
        }
        if (!proseguito(dove, nome, finestra, qui, ora, att, guasti)) break;
        if (visti.contains(ora)) break;
        qui = ora;
    }
    QStringList nomi;
    for (QWidget *v : visti) nomi << descrivi(v);
    qInfo("%s: %s", qPrintable(dove), qPrintable(nomi.join(QStringLiteral(" > "))));
    return guasti;
}

bool opzioneDiLato(const QWidget *w)
{
    static const QStringList lati = {QStringLiteral("optItalia"), QStringLiteral("optEstero"), QStringLiteral("optPrivati"),
                                     QStringLiteral("opt0"), QStringLiteral("opt1"), QStringLiteral("opt2")};
    return lati.contains(w->objectName());
}

QList<QTabBar *> striscie(QWidget *finestra)
{
    QList<QTabBar *> out;
    for (QTabBar *t : finestra->findChildren<QTabBar *>()) {
        if (!diQuesta(finestra, t)) continue;
        bool inGriglia = false;
        for (QWidget *p = t->parentWidget(); p && p != finestra; p = p->parentWidget())
            if (qobject_cast<slxGrid *>(p)) inGriglia = true;
        if (!inGriglia) out << t;
    }
    return out;
}

// Every answer not chosen of each group of options shown that is no side of a
// counterpart: chosen with the mouse, then the layout walked.
QStringList risposte(const QString &dove, const QString &nome, QWidget *finestra)
{
    QStringList guasti;
    QList<QRadioButton *> fatte;
    for (QRadioButton *r : finestra->findChildren<QRadioButton *>()) {
        if (!diQuesta(finestra, r) || !r->isVisible() || !r->isEnabled() || r->isChecked() || opzioneDiLato(r) ||
            fatte.contains(r))
            continue;
        fatte << r;
        clicOpzione(r);
        guasti << cammina(dove + QStringLiteral(", \"%1\" scelto").arg(r->text()), nome, finestra);
    }
    return guasti;
}

} // namespace

QString descrivi(QWidget *w)
{
    if (!w) return QStringLiteral("(nessuno)");
    QString d = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty()) d += QLatin1Char(' ') + w->objectName();
    if (auto *b = dynamic_cast<slxBindable *>(w); b && !b->boundField().isEmpty()) d += QLatin1Char(' ') + b->boundField();
    QString testo;
    if (auto *b = qobject_cast<QAbstractButton *>(w)) testo = b->text();
    else if (auto *b = qobject_cast<slxButton *>(w)) testo = b->Caption();
    if (!testo.isEmpty()) d += QStringLiteral(" \"%1\"").arg(testo);
    if (const QString c = didascalia(w); !c.isEmpty()) d += QStringLiteral(" [%1]").arg(c);
    return d;
}

QList<QWidget *> attese(const QString &nome, QWidget *finestra)
{
    QList<QWidget *> campi;
    QHash<const QObject *, QList<QWidget *>> gruppi;
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        // What only scrolls is no stop (cammina tells one that takes the Tab).
        if (!diQuesta(finestra, w) || !prende(w) || scorrimento(w)) continue;
        QWidget *c = controllo(finestra, w);
        if (campi.contains(c)) continue;
        if (const QObject *g = gruppo(c)) {
            if (!gruppi[g].contains(c)) gruppi[g] << c;
            continue;
        }
        campi << c;
    }
    for (const QList<QWidget *> &membri : std::as_const(gruppi)) {
        QWidget *scelta = nullptr;
        for (QWidget *o : membri)
            if (static_cast<QAbstractButton *>(o)->isChecked()) scelta = o;
        campi << (scelta ? scelta : leggi(nome, finestra, membri).first());
    }
    // The fields as read, then the buttons (that run a command) as read, but those read
    // among the fields (bottoniTraICampi); the save button, while on, first of them.
    QList<QWidget *> soloCampi, bottoni;
    for (QWidget *c : campi) (comando(nome, c) ? bottoni : soloCampi) << c;
    QList<QWidget *> letti = leggi(nome, finestra, bottoni);
    std::stable_partition(letti.begin(), letti.end(), salvataggio);
    return leggi(nome, finestra, soloCampi) + letti;
}

QStringList finoAlBottone(const QString &dove, const QString &nome, QWidget *finestra, QWidget **bottone, QStringList *fermate)
{
    QStringList guasti;
    *bottone = nullptr;
    QWidget *qui = fermataOra(finestra);
    if (!qui) return guasti << dove + QStringLiteral(": il campo cambiato non ha il fuoco");
    QList<QWidget *> visti;
    QList<QWidget *> att = attese(nome, finestra);
    for (int passo = 0; passo < 200; ++passo) {
        visti << qui;
        if (fermate) *fermate << descrivi(qui);
        if (comando(nome, qui)) {
            *bottone = qui;
            break;
        }
        guasti << fermataGuasta(dove, qui);
        const auto box = MsgService::boxes().size();
        QWidget *ora = tabVisto(dove, finestra, qui, att, guasti);
        if (MsgService::boxes().size() != box) {
            guasti << dove + QStringLiteral(": un Tab da %1 apre \"%2\"").arg(descrivi(qui), MsgService::boxes().last().text);
            break;
        }
        if (!proseguito(dove, nome, finestra, qui, ora, att, guasti)) break;
        if (visti.contains(ora)) {
            guasti << dove + QStringLiteral(": il Tab torna a %1 senza toccare un bottone").arg(descrivi(ora));
            break;
        }
        qui = ora;
    }
    return guasti;
}

QStringList percorri(const QString &finestraNome, const QString &nome, QWidget *finestra)
{
    QStringList guasti;
    // Each tab of its strips (or the window as it opens), with the answers of its options.
    auto schede = [&](const QString &prefisso) {
        const QList<QTabBar *> ss = striscie(finestra);
        bool conSchede = false;
        for (QTabBar *t : ss) {
            if (!t->isVisible()) continue;
            conSchede = true;
            const int prima = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (t->currentIndex() != i) clic(t, t->tabRect(i).center());
                const QString dove = prefisso + QStringLiteral("scheda \"%1\"").arg(t->tabText(i));
                guasti << cammina(dove, finestraNome, finestra);
                guasti << risposte(dove, finestraNome, finestra);
            }
            if (t->currentIndex() != prima) clic(t, t->tabRect(prima).center());
        }
        if (!conSchede) {
            const QString dove = prefisso + QStringLiteral("come si apre");
            guasti << cammina(dove, finestraNome, finestra);
            guasti << risposte(dove, finestraNome, finestra);
        }
    };
    schede(nome + QStringLiteral(", "));

    // A counterpart module: a new module on each side and subject the user may choose.
    auto *m = qobject_cast<moduleFrame *>(finestra);
    auto *cp = m ? m->findChild<counterpart *>() : nullptr;
    if (!m || !cp || !cp->optItalia) return guasti;
    if (QTabBar *t = striscie(finestra).value(0); t && t->currentIndex() != 0) clic(t, t->tabRect(0).center());
    if (m->btnNuovo->isVisible() && m->btnNuovo->isEnabled()) clic(m->btnNuovo);
    if (m->idModulo() != 0) return guasti << nome + QStringLiteral(": \"Nuovo modulo\" non dà un modulo nuovo");
    auto lato = [&](const QString &oggetto) -> QRadioButton * {
        auto *r = finestra->findChild<QRadioButton *>(oggetto);
        return r && r->isVisible() && r->isEnabled() ? r : nullptr;
    };
    auto scegli = [&](const QStringList &opzioni) {
        QStringList testi;
        for (const QString &o : opzioni) {
            QRadioButton *r = lato(o);
            if (!r) return;
            clicOpzione(r);
            testi << r->text();
        }
        const QString dove = nome + QStringLiteral(", modulo nuovo, ") + testi.join(QStringLiteral(" e "));
        guasti << cammina(dove, finestraNome, finestra);
    };
    if (lato(QStringLiteral("opt0"))) {
        // A subject strip (RT-RAEE): a firm abroad, a distributor abroad, private persons.
        scegli({QStringLiteral("opt0"), QStringLiteral("optEstero")});
        scegli({QStringLiteral("opt2"), QStringLiteral("optEstero")});
        scegli({QStringLiteral("opt1")});
    } else {
        scegli({QStringLiteral("optEstero")});
        scegli({QStringLiteral("optPrivati")});
    }
    return guasti;
}

Prova::Prova(strade::Famiglia (*famiglia)(const QString &cartella)) : f_(famiglia(dir_.path())) {}

void Prova::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The caret of a field that takes the focus shows steadily, whenever its field is drawn.
    QApplication::setCursorFlashTime(0);
    QVERIFY(strade::prepara(f_));
}

void Prova::cleanup()
{
    MsgService::setAnswerHook({});
    strade::fineCaso();
}

void Prova::ordine_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QSize>("schermo");
    for (const QSize &s : {QSize(1366, 768), QSize(1024, 600)})
        for (const strade::Famiglia::Voce &v : f_.voci)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(v.finestra).arg(s.width()).arg(s.height())))
                << v.finestra << s;
}

void Prova::ordine()
{
    QFETCH(QString, finestra);
    QFETCH(QSize, schermo);
    QVERIFY(strade::nuovoCaso(f_.programma));
    sheettest::schermo(schermo);
    pompa();
    ScriptedMessages sm;
    // A change of side asks about what the walk typed: No.
    MsgService::setAnswerHook([](const MsgRecord &r) {
        return r.buttons == vbYesNoCancel || r.buttons == vbYesNo ? vbNo : 0;
    });
    const strade::Finestra f = f_.finestra(finestra);
    QStringList guasti;
    const QString nome = QStringLiteral("%1 (%2x%3)").arg(finestra).arg(schermo.width()).arg(schermo.height());
    QVERIFY2(f.usa([&](QWidget *w) { guasti = percorri(finestra, nome, w); }), "the window does not open");
    for (const QString &g : guasti) qInfo("%s", qPrintable(g));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
}

void Prova::righeFinestre()
{
    QTest::addColumn<QString>("finestra");
    for (const strade::Famiglia::Voce &v : f_.voci) QTest::newRow(qPrintable(v.finestra)) << v.finestra;
}

bool Prova::inFinestra(const QString &finestra, const std::function<void(QWidget *)> &fai, QStringList *box)
{
    if (!strade::nuovoCaso(f_.programma)) return false;
    sheettest::schermo(QSize(1366, 768));
    pompa();
    ScriptedMessages sm;
    const bool aperta = f_.finestra(finestra).usa(fai);
    if (box)
        for (const MsgRecord &r : sm.boxes()) *box << r.text;
    return aperta;
}

void Prova::tasti_data() { righeFinestre(); }

void Prova::tasti()
{
    QFETCH(QString, finestra);
    Tasti t;
    QStringList box;
    QVERIFY2(inFinestra(finestra, [&](QWidget *w) { t = ordine::tasti(finestra, w); }, &box), "the window does not open");
    QVERIFY2(t.contesi.isEmpty(), qPrintable(t.contesi.join(QStringLiteral("\n"))));
    for (const QString &s : std::as_const(t.senzaTasto)) qInfo("%s", qPrintable(s));
    QVERIFY2(t.senzaTasto.isEmpty(), qPrintable(t.senzaTasto.join(QStringLiteral("\n"))));
    QVERIFY2(box.isEmpty(), qPrintable(box.join(QStringLiteral(" | "))));
}

void Prova::liste_data() { righeFinestre(); }

void Prova::liste()
{
    QFETCH(QString, finestra);
    const strade::Finestra f = f_.finestra(finestra);
    QStringList pulsanti;
    QStringList guasti;
    // The lists the program opens over every window: the register of firms, the modules,
    // the Reg. (CE) codes (a family may not register them for its own windows).
    registraFinestreRegistry();
    // Each list from the window as it opens, in a case of its own.
    for (int i = 0; i == 0 || i < pulsanti.size(); ++i) {
        QVERIFY(strade::nuovoCaso(f_.programma));
        sheettest::schermo(QSize(1366, 768));
        pompa();
        ScriptedMessages sm;
        QVERIFY2(f.usa([&](QWidget *w) {
                     if (i == 0) pulsanti = pulsantiDelleListe(w);
                     if (i < pulsanti.size())
                         for (const QString &g : lista(w, pulsanti.at(i), f_.programma.db))
                             guasti << QStringLiteral("\"%1\": %2").arg(pulsanti.at(i), g);
                 }),
                 "the window does not open");
        strade::fineCaso();
    }
    for (const QString &g : guasti) qInfo("%s", qPrintable(g));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
}

void Prova::spenti_data() { righeFinestre(); }

void Prova::spenti()
{
    QFETCH(QString, finestra);
    QStringList guasti, provati;
    QVERIFY2(inFinestra(finestra, [&](QWidget *w) { guasti = ordine::spenti(finestra, w, &provati); }), "the window does not open");
    for (const QString &p : std::as_const(provati)) qInfo("%s", qPrintable(p));
    QVERIFY2(guasti.isEmpty(), qPrintable(guasti.join(QStringLiteral("\n"))));
    if (provati.isEmpty()) QSKIP("no command off on a new record");
}

} // namespace ordine
