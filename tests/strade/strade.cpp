#include "strade.h"
#include "sheetTest.h"
#include "inVista.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "hNav.h"
#include "mainForm.h"
#include "appMain.h"
#include "msgservice.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "gridColumn.h"
#include "slxText.h"
#include "sqldb.h"
#include "tbButton.h"
#include "slxLabel.h"
#include <QAbstractButton>
#include <QLabel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

namespace strade {

QString nome(Strada s)
{
    switch (s) {
    case Strada::Chiudi: return QStringLiteral("Chiudi");
    case Strada::Esc: return QStringLiteral("Esc");
    case Strada::Navigatore: return QStringLiteral("navigatore");
    case Strada::Menu: return QStringLiteral("menu");
    case Strada::Chiusura: return QStringLiteral("chiusura");
    case Strada::Programma: return QStringLiteral("programma");
    case Strada::Pannello: return QStringLiteral("Chiudi pannello");
    case Strada::Salva: return QStringLiteral("Salva");
    }
    return QString();
}

void pompa()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList testiBox()
{
    QStringList out;
    for (const auto &b : MsgService::boxes()) out << b.text;
    return out;
}

QString Controllo::descrizione() const
{
    static const char *generi[] = {"campo", "unita", "comune", "elenco", "cella", "casella", "opzione"};
    QString d = QStringLiteral("%1 %2").arg(QLatin1String(generi[genere]), chiave);
    if (ordine > 0) d += QStringLiteral(" #%1").arg(ordine + 1);
    if (!didascalia.isEmpty()) d += QStringLiteral(" \"%1\"").arg(didascalia);
    if (scheda >= 0) d += QStringLiteral(" (scheda %1)").arg(scheda + 1);
    return d;
}

namespace {

const char *kFormProp = "qubFormObject";

// A key as the keyboard sends it, to the widget that has the focus.
void tasto(int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString &testo = QString())
{
    QWidget *w = QApplication::focusWidget();
    if (!w) return;
    if (testo.isEmpty()) QTest::keyClick(w, Qt::Key(key), mod);
    else {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key(key), testo, mod);
        if (QWidget *v = QApplication::focusWidget()) QTest::sendKeyEvent(QTest::Release, v, Qt::Key(key), testo, mod);
    }
    QCoreApplication::processEvents();
}

// Characters as the Italian keyboard types them.
void scrivi(const QString &s)
{
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'z') tasto(Qt::Key_A + (u - 'a'), Qt::NoModifier, c);
        else if (u >= 'A' && u <= 'Z') tasto(Qt::Key_A + (u - 'A'), Qt::ShiftModifier, c);
        else if (u >= '0' && u <= '9') tasto(Qt::Key_0 + (u - '0'), Qt::NoModifier, c);
        else if (u == ' ') tasto(Qt::Key_Space, Qt::NoModifier, c);
        else if (u == '.') tasto(Qt::Key_Period, Qt::NoModifier, c);
        else if (u == ',') tasto(Qt::Key_Comma, Qt::NoModifier, c);
        else if (u == '-') tasto(Qt::Key_Minus, Qt::NoModifier, c);
        else if (u == '@') tasto(Qt::Key_At, Qt::GroupSwitchModifier, c);
        else tasto(Qt::Key_unknown, Qt::NoModifier, c);
    }
}

void clic(QWidget *w, QPoint p = QPoint())
{
    if (p.isNull()) p = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    pompa();
}

// The window `finestra`'s own widgets: not those of a form docked or shown inside it.
bool diQuesta(QWidget *finestra, const QWidget *w)
{
    if (!w || !finestra->isAncestorOf(w)) return false;
    for (const QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (p->property(kFormProp).isValid()) return false;
    return true;
}

// A grid's own editors are its cells, not fields of the window.
bool inGriglia(QWidget *finestra, const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<const slxGrid *>(p)) return true;
    return false;
}

// A focus stopper: a box without a frame a few pixels wide that ends a panel's Tab order
// (named so by the windows), no field.
bool tappo(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("tappo"))) return true;
    auto *e = qobject_cast<const QLineEdit *>(w);
    return w->height() <= 4 || (e && !e->hasFrame() && w->width() <= 8);
}

bool bloccato(const QWidget *w)
{
    if (auto *t = qobject_cast<const slxText *>(w)) return t->Locked();
    if (auto *c = qobject_cast<const comboCom *>(w)) return c->Locked();
    if (auto *c = qobject_cast<const slxCombo *>(w)) return c->Locked();
    if (auto *c = qobject_cast<const comboKgt *>(w)) return c->Locked();
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w)) return e->isReadOnly();
    return false;
}

QList<QTabBar *> striscie(QWidget *finestra)
{
    QList<QTabBar *> out;
    for (QTabBar *t : finestra->findChildren<QTabBar *>())
        if (diQuesta(finestra, t) && !inGriglia(finestra, t)) out << t;
    return out;
}

QList<slxGrid *> griglie(QWidget *finestra)
{
    QList<slxGrid *> out;
    for (slxGrid *g : finestra->findChildren<slxGrid *>())
        if (diQuesta(finestra, g)) out << g;
    return out;
}

// The caption the user reads beside a control: the label on its left (or above it).
QString etichetta(QWidget *w)
{
    QWidget *p = w ? w->parentWidget() : nullptr;
    if (!p) return QString();
    const QRect r = w->geometry();
    QString sinistra, sopra;
    int dx = 1 << 20, dy = 1 << 20;
    for (QObject *o : p->children()) {
        auto *l = qobject_cast<QWidget *>(o);
        if (!l || l == w) continue;
        QString testo;
        if (auto *a = qobject_cast<slxLabel *>(l)) testo = a->Caption();
        else if (auto *b = qobject_cast<QLabel *>(l)) testo = b->text();
        else continue;
        testo = testo.simplified();
        if (testo.isEmpty()) continue;
        const QRect g = l->geometry();
        if (g.center().y() >= r.top() - 2 && g.center().y() <= r.bottom() + 2 && g.right() <= r.left() + 4 && r.left() - g.right() < dx) {
            dx = r.left() - g.right();
            sinistra = testo;
        } else if (g.bottom() <= r.top() + 2 && g.left() < r.right() && g.right() > r.left() && r.top() - g.bottom() < dy) {
            dy = r.top() - g.bottom();
            sopra = testo;
        }
    }
    QString t = sinistra.isEmpty() ? sopra : sinistra;
    if (t.size() > 45) t = t.left(42) + QStringLiteral("...");
    return t;
}

// The options of the group of `b`, in their order.
QList<QRadioButton *> gruppo(QWidget *b)
{
    QList<QRadioButton *> out;
    if (!b || !b->parentWidget()) return out;
    for (QObject *o : b->parentWidget()->children())
        if (auto *r = qobject_cast<QRadioButton *>(o)) out << r;
    return out;
}

// Every candidate of the window, shown or not (c.w set), with its caption when
// `didascalie`.
QList<Controllo> candidati(QWidget *finestra, bool didascalie = true)
{
    QList<Controllo> out;
    auto aggiungi = [&out, didascalie](Controllo c) {
        if (didascalie && c.genere != Controllo::Casella && c.genere != Controllo::Opzione) c.didascalia = etichetta(c.w);
        for (const Controllo &a : out)
            if (a.genere == c.genere && a.chiave == c.chiave) ++c.ordine;
        out << c;
    };
    // Every entry field, unit box, municipality box and list of the window, bound to a
    // column or written by the window's own code.
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        auto *b = dynamic_cast<slxBindable *>(w);
        if (!b || !diQuesta(finestra, w) || inGriglia(finestra, w) || slxForm::chiave(w)) continue;
        Controllo c;
        c.w = w;
        c.chiave = c.colonnaDb = b->boundField();
        if (c.chiave.isEmpty()) c.chiave = w->objectName();
        if (qobject_cast<slxText *>(w)) c.genere = Controllo::Campo;
        else if (qobject_cast<comboKgt *>(w)) c.genere = Controllo::Unita;
        else if (qobject_cast<comboCom *>(w)) c.genere = Controllo::Comune;
        else c.genere = Controllo::Elenco;
        aggiungi(c);
    }
    // Lists of the window's own code (a plain list box whose choice is a value).
    for (QComboBox *b : finestra->findChildren<QComboBox *>()) {
        if (!diQuesta(finestra, b) || inGriglia(finestra, b) || slxForm::chiave(b)) continue;
        if (slxForm::bindableOwner(b, finestra)) continue;
        Controllo c;
        c.genere = Controllo::Elenco;
        c.w = b;
        c.chiave = b->objectName();
        aggiungi(c);
    }
    const QList<slxGrid *> gs = griglie(finestra);
    for (int i = 0; i < gs.size(); ++i) {
        for (int col = 1; col <= gs[i]->Cols(); ++col) {
            const gridColumn *h = gs[i]->ColumnHeader(col);
            if (!h || !h->Editable || !h->Visible) continue;
            if (h->FieldType == gridColumn::Stringa || h->FieldType == gridColumn::Data) continue;
            Controllo c;
            c.genere = Controllo::Cella;
            c.w = gs[i];
            c.griglia = i;
            c.colonna = col;
            c.chiave = c.colonnaDb = h->FieldName;
            if (c.chiave.isEmpty()) c.chiave = h->Caption;
            aggiungi(c);
        }
    }
    for (QCheckBox *b : finestra->findChildren<QCheckBox *>()) {
        if (!diQuesta(finestra, b) || inGriglia(finestra, b)) continue;
        Controllo c;
        c.genere = Controllo::Casella;
        c.w = b;
        c.chiave = b->text().simplified();
        if (c.chiave.isEmpty()) c.chiave = b->objectName();
        aggiungi(c);
    }
    QList<QWidget *> gruppi;
    for (QRadioButton *b : finestra->findChildren<QRadioButton *>()) {
        if (!diQuesta(finestra, b) || gruppi.contains(b->parentWidget())) continue;
        gruppi << b->parentWidget();
        Controllo c;
        c.genere = Controllo::Opzione;
        c.w = b;
        QStringList testi;
        for (QRadioButton *r : gruppo(b)) testi << r->text().simplified();
        c.chiave = testi.join(QLatin1Char('/'));
        aggiungi(c);
    }
    return out;
}

// The list box of a list: its own, or an slxCombo's.
QComboBox *listaDi(QWidget *w)
{
    if (auto *c = qobject_cast<slxCombo *>(w)) return c->comboBox();
    return qobject_cast<QComboBox *>(w);
}


bool disponibile(const Controllo &c)
{
    QWidget *w = c.w;
    if (!w || !w->isVisible() || !w->isEnabled() || bloccato(w)) return false;
    if (tappo(w)) return false;
    if (c.genere == Controllo::Opzione) {
        int attive = 0;
        for (QRadioButton *r : gruppo(w))
            if (r->isVisible() && r->isEnabled()) ++attive;
        return attive >= 2;
    }
    if (c.genere == Controllo::Cella) {
        auto *g = static_cast<slxGrid *>(w);
        for (int r = 1; r <= g->Rows(); ++r)
            if (!g->cellText(r, 1).isEmpty()) return true;
        return false;
    }
    return true;
}

QWidget *bersaglio(const Controllo &c)
{
    QWidget *w = c.w;
    switch (c.genere) {
    case Controllo::Campo: return static_cast<slxText *>(w)->Testo();
    case Controllo::Unita: return static_cast<comboKgt *>(w)->comboBox();
    case Controllo::Comune: return static_cast<comboCom *>(w)->comboBox();
    case Controllo::Elenco: return listaDi(w);
    case Controllo::Cella: return static_cast<slxGrid *>(w)->cellArea();
    case Controllo::Casella: return w;
    case Controllo::Opzione:
        for (QRadioButton *r : gruppo(w))
            if (r->isChecked()) return r;
        return w;
    }
    return w;
}

bool dentro(QWidget *obiettivo, QWidget *f)
{
    return f && (f == obiettivo || obiettivo->isAncestorOf(f));
}

// A box that takes typing with a click (an entry field's box, an editable list's field).
QLineEdit *lineaDi(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e;
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->isEditable() ? c->lineEdit() : nullptr;
    return nullptr;
}

// A control a click gives the focus to without changing anything, from which Tab reaches
// its neighbours: a field's box (not locked, not the one naming the record) or a grid's
// cells. Null when `p` is none.
QWidget *ancoraDi(QWidget *finestra, QWidget *p)
{
    if (!diQuesta(finestra, p) || !p->isVisible() || !p->isEnabled()) return nullptr;
    if (auto *v = qobject_cast<QTableView *>(p); v && qobject_cast<slxGrid *>(p->parentWidget()) &&
                                                 v->model() && v->model()->rowCount() > 0 && v->model()->columnCount() > 0)
        return v;
    if (inGriglia(finestra, p)) return nullptr;
    QLineEdit *e = qobject_cast<QLineEdit *>(p);
    if (!e || e->isReadOnly()) return nullptr;
    QWidget *owner = slxForm::bindableOwner(e, finestra);
    if (owner && (bloccato(owner) || slxForm::chiave(owner))) return nullptr;
    return e;
}

void cliccaAncora(QWidget *a)
{
    if (auto *v = qobject_cast<QTableView *>(a)) {
        clic(v->viewport(), v->visualRect(v->model()->index(0, 0)).center());
        return;
    }
    clic(a, QPoint(a->width() - 3, a->height() / 2));
}

// The row of a grid's cell to change: the first row holding a quantity, else the first
// row holding a text.
int rigaDi(slxGrid *g)
{
    for (int r = 1; r <= g->Rows(); ++r)
        for (int c = 1; c <= g->Cols(); ++c) {
            const gridColumn *h = g->ColumnHeader(c);
            if (!h || (h->FieldType != gridColumn::Decimale && h->FieldType != gridColumn::Valuta && h->FieldType != gridColumn::Intero)) continue;
            const Value v = g->TextMatrix(r, c);
            if (!v.isNull() && v.toDouble() != 0) return r;
        }
    for (int r = 1; r <= g->Rows(); ++r)
        if (!g->cellText(r, 1).isEmpty()) return r;
    return 1;
}

QString cifre(qint64 n) { return QString::number(n); }

// Digits of a number other than `attuale`, that the usual rules accept.
QString altroNumero(double attuale)
{
    const qint64 n = qint64(attuale);
    return cifre(n >= 2 ? n - 1 : n + 1);
}

// Fiscal codes of firms (right check digit) that no row of the fixtures holds.
QString altroCodice(const QString &attuale)
{
    for (const char *c : {"02345678904", "03456789019", "04567890126"})
        if (attuale != QLatin1String(c)) return QString::fromLatin1(c);
    return QString();
}

} // namespace

namespace {
// A series: the controls one loop of the window's code builds alike, one per column of a
// numbered family (msQta01 ... msQta09 with their units) or, unbound, one per row under
// one caption (the 24 materials of MAT, the operations of SA-AUT). Its first and last
// member stand for it: the members differ only by their column, and the sweep's time
// goes where the roads differ.
QString serieDi(const Controllo &c)
{
    static const QRegularExpression cifre(QStringLiteral("\\d+"));
    if (!c.w || c.genere == Controllo::Cella || c.genere == Controllo::Opzione) return QString();
    QString nome = c.colonnaDb.isEmpty() ? c.w->objectName() : c.colonnaDb;
    if (!nome.contains(cifre)) return QString();
    nome.replace(cifre, QStringLiteral("#"));
    QString chiave = QStringLiteral("%1|%2|%3").arg(int(c.genere)).arg(quintptr(c.w->parentWidget())).arg(nome);
    if (c.colonnaDb.isEmpty()) chiave += QLatin1Char('|') + etichetta(c.w);
    return chiave;
}
} // namespace

QList<Controllo> serie(const QList<Controllo> &tutti)
{
    QHash<QString, QList<int>> membri;
    for (int i = 0; i < tutti.size(); ++i)
        if (const QString k = serieDi(tutti[i]); !k.isEmpty()) membri[k] << i;
    QList<Controllo> out;
    for (int i = 0; i < tutti.size(); ++i) {
        const QString k = serieDi(tutti[i]);
        const QList<int> m = k.isEmpty() ? QList<int>() : membri.value(k);
        if (m.size() > 2 && i != m.first() && i != m.last()) continue;
        out << tutti[i];
    }
    return out;
}

slxForm *formDi(QWidget *finestra)
{
    if (!finestra) return nullptr;
    return qobject_cast<slxForm *>(finestra->property(kFormProp).value<QObject *>());
}

QList<Controllo> censisci(QWidget *finestra, const std::function<QString(const Controllo &)> &escludi)
{
    pompa();
    const QList<Controllo> tutti = candidati(finestra);
    auto disponibili = [&tutti] {
        QList<bool> v;
        for (const Controllo &c : tutti) v << disponibile(c);
        return v;
    };
    const QList<bool> iniziale = disponibili();
    // For each strip, what each of its tabs shows (the tab shown first clicked again last).
    const QList<QTabBar *> ss = striscie(finestra);
    QList<QList<QList<bool>>> perScheda;
    for (QTabBar *t : ss) {
        QList<QList<bool>> schede;
        if (t->isVisible()) {
            const int prima = t->currentIndex();
            for (int i = 0; i < t->count(); ++i) {
                if (t->currentIndex() != i) clic(t, t->tabRect(i).center());
                schede << disponibili();
            }
            if (t->currentIndex() != prima) clic(t, t->tabRect(prima).center());
        }
        perScheda << schede;
    }
    QList<Controllo> out;
    for (int i = 0; i < tutti.size(); ++i) {
        Controllo c = tutti[i];
        // A control some tabs of a strip show and others hide lies on the panel of the
        // first that shows it; one that every tab shows lies outside the panels.
        bool trovato = false;
        for (int k = 0; k < perScheda.size() && !trovato; ++k) {
            const auto &schede = perScheda[k];
            if (schede.isEmpty()) continue;
            int visti = 0, primo = -1;
            for (int t = 0; t < schede.size(); ++t)
                if (schede[t][i]) {
                    ++visti;
                    if (primo < 0) primo = t;
                }
            if (visti > 0 && visti < schede.size()) {
                c.striscia = k;
                c.scheda = primo;
            }
            trovato = visti > 0;
        }
        if (!trovato && !iniziale[i]) continue;
        if (escludi && !escludi(c).isEmpty()) continue;
        out << c;
    }
    return serie(out);
}

bool ritrova(QWidget *finestra, Controllo &c)
{
    for (const Controllo &a : candidati(finestra, false))
        if (a.genere == c.genere && a.chiave == c.chiave && a.ordine == c.ordine) {
            c.w = a.w;
            return true;
        }
    return false;
}

bool raggiungi(QWidget *finestra, const Controllo &c, QString *perche)
{
    if (!c.w) {
        *perche = QStringLiteral("non c'è");
        return false;
    }
    if (c.striscia >= 0) {
        const QList<QTabBar *> ss = striscie(finestra);
        if (c.striscia >= ss.size()) {
            *perche = QStringLiteral("la striscia delle schede non c'è");
            return false;
        }
        QTabBar *t = ss[c.striscia];
        if (t->currentIndex() != c.scheda) clic(t, t->tabRect(c.scheda).center());
        if (t->currentIndex() != c.scheda) {
            *perche = QStringLiteral("la scheda %1 non si apre con un clic").arg(c.scheda + 1);
            return false;
        }
    }
    if (!disponibile(c)) {
        *perche = QStringLiteral("non visibile o non attivo");
        return false;
    }
    QWidget *obiettivo = bersaglio(c);
    if (c.genere == Controllo::Cella) {
        // A click on the cell.
        auto *g = static_cast<slxGrid *>(c.w.data());
        QTableView *v = g->cellArea();
        const QModelIndex i = v->model()->index(rigaDi(g) - 1, c.colonna - 1);
        v->scrollTo(i);
        clic(v->viewport(), v->visualRect(i).center());
    } else if (c.genere == Controllo::Campo) {
        // A click at the end of the text: the caret there.
        clic(obiettivo, QPoint(obiettivo->width() - 3, obiettivo->height() / 2));
    } else if (QLineEdit *e = lineaDi(obiettivo)) {
        clic(e, QPoint(e->width() - 3, e->height() / 2));
    } else if (!dentro(obiettivo, QApplication::focusWidget())) {
        // From the field before it, clicked, with Tab.
        QWidget *ancora = nullptr;
        for (QWidget *p = obiettivo->previousInFocusChain(); p && p != obiettivo && !ancora; p = p->previousInFocusChain())
            ancora = ancoraDi(finestra, p);
        if (ancora) {
            cliccaAncora(ancora);
            const auto box = MsgService::boxes().size();
            for (int i = 0; i < 80 && !dentro(obiettivo, QApplication::focusWidget()); ++i) {
                tasto(Qt::Key_Tab);
                if (MsgService::boxes().size() != box) {
                    *perche = QStringLiteral("un Tab verso il controllo apre: %1").arg(MsgService::boxes().last().text);
                    return false;
                }
            }
        }
        if (!ancora) {
            // Nothing to type into before it: from the field after it, with Shift+Tab.
            for (QWidget *p = obiettivo->nextInFocusChain(); p && p != obiettivo && !ancora; p = p->nextInFocusChain())
                ancora = ancoraDi(finestra, p);
            if (ancora) {
                cliccaAncora(ancora);
                const auto box = MsgService::boxes().size();
                for (int i = 0; i < 80 && !dentro(obiettivo, QApplication::focusWidget()); ++i) {
                    tasto(Qt::Key_Backtab, Qt::ShiftModifier);
                    if (MsgService::boxes().size() != box) {
                        *perche = QStringLiteral("uno Shift+Tab verso il controllo apre: %1").arg(MsgService::boxes().last().text);
                        return false;
                    }
                }
            }
        }
        if (!dentro(obiettivo, QApplication::focusWidget())) {
            *perche = QStringLiteral("né il Tab né lo Shift+Tab lo raggiungono%1").arg(ancora ? QString() : QStringLiteral(" (nessun campo vicino)"));
            return false;
        }
    }
    if (!dentro(obiettivo, QApplication::focusWidget())) {
        QWidget *f = QApplication::focusWidget();
        *perche = QStringLiteral("il clic non gli dà il fuoco (è su %1)").arg(f ? invista::descrivi(f) : QStringLiteral("nessuno"));
        return false;
    }
    if (c.genere == Controllo::Cella) {
        auto *g = static_cast<slxGrid *>(c.w.data());
        const int r = rigaDi(g);
        for (int i = 0; i < 40 && g->Row() != r; ++i) tasto(g->Row() < r ? Qt::Key_Down : Qt::Key_Up);
        for (int i = 0; i < 40 && g->Col() != c.colonna; ++i) tasto(g->Col() < c.colonna ? Qt::Key_Right : Qt::Key_Left);
        if (g->Row() != r || g->Col() != c.colonna) {
            *perche = QStringLiteral("le frecce non portano alla cella %1,%2 (ferme a %3,%4)").arg(r).arg(c.colonna).arg(g->Row()).arg(g->Col());
            return false;
        }
    }
    return true;
}

QString mostrato(const Controllo &c)
{
    QWidget *w = c.w;
    if (!w) return QString();
    switch (c.genere) {
    case Controllo::Campo: return static_cast<slxText *>(w)->Text();
    case Controllo::Unita: return static_cast<comboKgt *>(w)->comboBox()->currentText();
    case Controllo::Comune: return static_cast<comboCom *>(w)->comboBox()->currentText();
    case Controllo::Elenco: return listaDi(w)->currentText();
    case Controllo::Cella: {
        auto *g = static_cast<slxGrid *>(w);
        if (g->Editing()) {
            if (g->textEditor()->isVisible()) return g->textEditor()->Text();
            if (g->comboEditor() && g->comboEditor()->isVisible()) return g->comboEditor()->comboBox()->currentText();
        }
        return g->cellText(rigaDi(g), c.colonna);
    }
    case Controllo::Casella: return static_cast<QCheckBox *>(w)->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
    case Controllo::Opzione:
        for (QRadioButton *r : gruppo(w))
            if (r->isChecked()) return r->text();
        return QString();
    }
    return QString();
}

bool cambia(QWidget *finestra, const Controllo &c, QString *prima, QString *dopo, QString *perche, const QString &testo)
{
    (void)finestra;
    *prima = mostrato(c);
    QWidget *w = c.w;
    switch (c.genere) {
    case Controllo::Campo: {
        auto *t = static_cast<slxText *>(w);
        QString nuovo;
        bool tutto = true;
        if (!testo.isEmpty()) {
            nuovo = testo;
        } else if (t->ControlType() == 1) {
            const QDate d = t->value().toDate();
            nuovo = (d.isValid() ? d.addDays(d.day() > 1 ? -1 : 1) : QDate(2025, 3, 15)).toString(QStringLiteral("ddMMyyyy"));
        } else if (t->ControlType() >= 2) {
            nuovo = altroNumero(t->value().isNull() ? 0.0 : t->value().toDouble());
        } else if (t->Text().size() == 11 && t->Text().toLongLong() > 0) {
            // A firm's fiscal code: another one with the right check digit.
            nuovo = altroCodice(t->Text());
        } else {
            const QString s = t->Text();
            const int car = t->Characters();
            const bool lettere = car == 0 || (car & 6);
            if (s.isEmpty()) {
                nuovo = lettere ? QStringLiteral("A") : QStringLiteral("1");
            } else {
                tutto = false;
                const QChar u = s.back();
                QChar n;
                if (u.isDigit()) n = QChar('0' + (u.digitValue() + 1) % 10);
                else if (u >= 'A' && u < 'Z') n = QChar(u.unicode() + 1);
                else if (u >= 'a' && u < 'z') n = QChar(u.unicode() + 1);
                else if (u == 'Z') n = QLatin1Char('A');
                else if (u == 'z') n = QLatin1Char('a');
                else n = lettere ? QLatin1Char('X') : QLatin1Char('1');
                nuovo = n;
            }
        }
        if (tutto) {
            tasto(Qt::Key_Home);
            tasto(Qt::Key_End, Qt::ShiftModifier);
            tasto(Qt::Key_Delete);
        } else {
            tasto(Qt::Key_End);
            tasto(Qt::Key_Backspace);
        }
        scrivi(nuovo);
        break;
    }
    case Controllo::Unita:
    case Controllo::Elenco: {
        QComboBox *b = c.genere == Controllo::Unita ? static_cast<comboKgt *>(w)->comboBox() : listaDi(w);
        tasto(b->currentIndex() < b->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
        break;
    }
    case Controllo::Comune: {
        auto *m = static_cast<comboCom *>(w);
        const QString nuovo = m->Text().startsWith(QLatin1String("AFFILE")) ? QStringLiteral("ROMA") : QStringLiteral("AFFILE");
        tasto(Qt::Key_Home);
        tasto(Qt::Key_End, Qt::ShiftModifier);
        scrivi(nuovo);
        break;
    }
    case Controllo::Cella: {
        auto *g = static_cast<slxGrid *>(w);
        const gridColumn *h = g->ColumnHeader(c.colonna);
        if (h->FieldType == gridColumn::Combo) {
            // The unit's first letter opens the list on it; the list searches what is typed
            // within the keyboard's interval, so a letter typed just before may keep it
            // where it was: then the arrow.
            const bool tonnellate = g->cellText(g->Row(), g->Col()) == QLatin1String("t");
            scrivi(tonnellate ? QStringLiteral("K") : QStringLiteral("t"));
            if (g->Editing() && mostrato(c) == *prima) tasto(tonnellate ? Qt::Key_Up : Qt::Key_Down);
        } else {
            const Value v = g->TextMatrix(g->Row(), g->Col());
            scrivi(altroNumero(v.isNull() ? 0.0 : v.toDouble()));
        }
        break;
    }
    case Controllo::Casella: tasto(Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")); break;
    case Controllo::Opzione: {
        // The arrows move to the option beside or below, and choose it.
        for (int k : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
            tasto(k);
            pompa();
            if (mostrato(c) != *prima) break;
        }
        break;
    }
    }
    pompa();
    *dopo = mostrato(c);
    if (*dopo == *prima) {
        *perche = QStringLiteral("i tasti non lo cambiano (mostra \"%1\")").arg(*dopo);
        return false;
    }
    return true;
}

QWidget *pulsante(QWidget *finestra, const QString &testo)
{
    for (tbButton *b : finestra->findChildren<tbButton *>())
        if (diQuesta(finestra, b) && b->isVisible() && b->Caption() == testo) return b;
    for (slxButton *b : finestra->findChildren<slxButton *>())
        if (diQuesta(finestra, b) && b->isVisible() && b->Caption() == testo) return b;
    for (QAbstractButton *b : finestra->findChildren<QAbstractButton *>())
        if (diQuesta(finestra, b) && b->isVisible() && b->text().remove(QLatin1Char('&')) == testo) return b;
    return nullptr;
}

namespace {
QString descriviPulsante(QWidget *b)
{
    if (auto *x = qobject_cast<slxButton *>(b)) return x->Caption();
    if (auto *x = qobject_cast<tbButton *>(b)) return x->Caption();
    if (auto *x = qobject_cast<QAbstractButton *>(b)) return x->text();
    return b->objectName();
}

QMdiSubWindow *cornice(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *s = qobject_cast<QMdiSubWindow *>(p)) return s;
    return nullptr;
}
} // namespace

bool prendi(QWidget *finestra, Strada s, const QString &voce, QString *perche)
{
    switch (s) {
    case Strada::Chiudi: {
        QWidget *b = pulsante(finestra, QStringLiteral("Chiudi"));
        if (!b) {
            *perche = QStringLiteral("nessun \"Chiudi\"");
            return false;
        }
        clic(b);
        break;
    }
    case Strada::Pannello: {
        // The panel's own "Chiudi": the last of the window's buttons so captioned that is
        // not on its toolbar.
        QWidget *b = nullptr;
        for (slxButton *x : finestra->findChildren<slxButton *>())
            if (diQuesta(finestra, x) && x->isVisible() && x->Caption() == QLatin1String("Chiudi")) b = x;
        if (!b) {
            *perche = QStringLiteral("nessun \"Chiudi\" del pannello");
            return false;
        }
        clic(b);
        break;
    }
    case Strada::Esc: {
        // Esc in a grid's open cell takes the cell in and gives the focus back to its cells
        // (the grid's own rule: Esc does not restore the cell); the next Esc is the road out.
        slxGrid *g = nullptr;
        for (QWidget *p = QApplication::focusWidget(); p && p != finestra && !g; p = p->parentWidget())
            g = qobject_cast<slxGrid *>(p);
        const bool cella = g && g->Editing();
        const auto box = MsgService::boxes().size();
        QPointer<QWidget> w(finestra);
        tasto(Qt::Key_Escape);
        pompa();
        if (cella && w && w->isVisible() && MsgService::boxes().size() == box && !g->Editing()) tasto(Qt::Key_Escape);
        break;
    }
    case Strada::Salva: {
        // The field left first: "Salva" comes on when a field is left.
        tasto(Qt::Key_Tab);
        pompa();
        slxForm *form = formDi(finestra);
        QWidget *b = form ? form->saveButton() : nullptr;
        if (!b || !b->isVisible()) {
            *perche = QStringLiteral("nessun pulsante di salvataggio");
            return false;
        }
        if (!b->isEnabled()) {
            *perche = QStringLiteral("\"%1\" resta spento").arg(descriviPulsante(b));
            return false;
        }
        clic(b);
        break;
    }
    case Strada::Navigatore: {
        hNav *nav = nullptr;
        for (hNav *n : finestra->findChildren<hNav *>())
            if (diQuesta(finestra, n) && n->isVisible()) nav = n;
        if (!nav) {
            // On a panel not shown: its tab clicked first (which takes in what is typed
            // on the panel left, as leaving it does).
            for (hNav *n : finestra->findChildren<hNav *>()) {
                if (!diQuesta(finestra, n) || n->isHidden()) continue;
                for (QTabBar *t : striscie(finestra))
                    for (int i = 0; i < t->count() && !n->isVisible(); ++i)
                        if (t->isVisible() && t->currentIndex() != i) clic(t, t->tabRect(i).center());
                if (n->isVisible()) nav = n;
            }
        }
        if (nav) {
            if (nav->Max() < 2) {
                *perche = QStringLiteral("il navigatore ha %1 elementi").arg(nav->Max());
                return false;
            }
            clic(nav->tbn[nav->Value() > 1 ? 1 : 2]);
            break;
        }
        QTreeWidget *lista = nullptr;
        for (QTreeWidget *l : finestra->findChildren<QTreeWidget *>())
            if (diQuesta(finestra, l) && l->isVisible()) lista = l;
        if (!lista) {
            // The list box that chooses the record shown (a RAEE sheet's category): its
            // list opened with a click, another entry clicked.
            QComboBox *scelta = nullptr;
            for (QComboBox *b : finestra->findChildren<QComboBox *>())
                if (diQuesta(finestra, b) && b->isVisible() && b->isEnabled() && slxForm::chiave(b) && b->count() > 1) scelta = b;
            if (scelta) {
                clic(scelta);
                QAbstractItemView *v = scelta->view();
                if (!v->isVisible()) {
                    *perche = QStringLiteral("l'elenco che sceglie la scheda non si apre");
                    return false;
                }
                const QModelIndex altra = v->model()->index(scelta->currentIndex() > 0 ? scelta->currentIndex() - 1 : scelta->currentIndex() + 1, 0);
                QTest::mouseMove(v->viewport(), v->visualRect(altra).center());
                clic(v->viewport(), v->visualRect(altra).center());
                break;
            }
        }
        if (!lista || lista->topLevelItemCount() < 2) {
            *perche = QStringLiteral("né navigatore né elenco con due elementi");
            return false;
        }
        const int i = lista->indexOfTopLevelItem(lista->currentItem());
        QTreeWidgetItem *altro = lista->topLevelItem(i > 0 ? i - 1 : i + 1);
        lista->scrollToItem(altro);
        clic(lista->viewport(), lista->visualItemRect(altro).center());
        break;
    }
    case Strada::Menu: {
        mainForm *m = mainForm::instance();
        QMenuBar *barra = m ? m->menuBar() : nullptr;
        QMenu *schede = nullptr;
        for (QAction *a : barra ? barra->actions() : QList<QAction *>())
            if (a->text() == QLatin1String("&Schede")) schede = a->menu();
        QAction *azione = nullptr;
        for (QAction *a : schede ? schede->actions() : QList<QAction *>())
            if (a->text() == voce) azione = a;
        if (!azione) {
            *perche = QStringLiteral("nessuna voce \"%1\"").arg(voce);
            return false;
        }
        clic(barra, barra->actionGeometry(schede->menuAction()).center());
        if (!schede->isVisible()) {
            *perche = QStringLiteral("il menu non si apre");
            return false;
        }
        QTest::mouseMove(schede, schede->actionGeometry(azione).center());
        clic(schede, schede->actionGeometry(azione).center());
        break;
    }
    case Strada::Chiusura: {
        // The frame's close box: the window's own, or for a module docked below a sheet
        // (its frame draws none: no system menu) the sheet's, which closes both.
        auto conChiusura = [](QMdiSubWindow *f) {
            return f && !(f->windowFlags() & Qt::FramelessWindowHint) && (f->windowFlags() & Qt::WindowSystemMenuHint);
        };
        QMdiSubWindow *sub = cornice(finestra);
        if (sub && !conChiusura(sub) && mainForm::instance())
            for (QWidget *f : mainForm::instance()->formCaricati())
                if (QMdiSubWindow *s2 = cornice(f); conChiusura(s2)) sub = s2;
        if (sub) sheettest::clicChiusura(sub);
        else finestra->window()->close();
        break;
    }
    case Strada::Programma:
        if (mainForm *m = mainForm::instance()) m->close();
        break;
    }
    pompa();
    return true;
}

namespace {
// The connection the checks read with, kept for a sweep: each statement reads what is
// committed. Closed at the start of each sweep (the file may have been replaced).
Connection &lettura()
{
    static Connection c;
    return c;
}
} // namespace

qint64 versione(const QString &db)
{
    Connection &c = lettura();
    if (!c.isOpen() || c.path() != db) {
        c.close();
        if (!c.open(db, true)) return -1;
    }
    return c.scalar(QStringLiteral("PRAGMA data_version")).toLong();
}

QString istantanea(const QString &db, const QString &colonna)
{
    Connection &c = lettura();
    if (!c.isOpen() || c.path() != db) {
        c.close();
        if (!c.open(db, true)) return QStringLiteral("(archivio non aperto)");
    }
    // The tables and their columns, read once per file.
    static QHash<QString, QList<QPair<QString, QStringList>>> schemi;
    QList<QPair<QString, QStringList>> &tavole = schemi[db];
    if (tavole.isEmpty())
        for (const QString &t : c.tableNames())
            tavole << qMakePair(t, c.scalar(QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info(?)"), {Value(t)})
                                       .toString()
                                       .split(QLatin1Char(',')));
    QString out;
    for (const auto &[t, nomi] : tavole) {
        QString sql;
        if (colonna.isEmpty()) {
            QStringList q;
            for (const QString &n : nomi) q << QStringLiteral("quote(\"%1\")").arg(n);
            sql = QStringLiteral("SELECT group_concat(%1, ';') FROM \"%2\"").arg(q.join(QStringLiteral("||'|'||")), t);
        } else {
            bool ha = false;
            for (const QString &n : nomi)
                if (n.compare(colonna, Qt::CaseInsensitive) == 0) ha = true;
            if (!ha) continue;
            sql = QStringLiteral("SELECT group_concat(quote(\"%1\"), ';') FROM \"%2\"").arg(colonna, t);
        }
        out += t + QLatin1Char('=') + c.scalar(sql).toString() + QLatin1Char('\n');
    }
    return out;
}

QStringList fermateBloccate(QWidget *finestra, QStringList *fermate)
{
    QStringList bloccate;
    slxForm *form = formDi(finestra);
    auto descrivi = [finestra](QWidget *f) {
        QWidget *o = slxForm::bindableOwner(f, finestra);
        if (!o) o = invista::controllo(f);
        QString d = QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty()) d += QLatin1Char(' ') + o->objectName();
        if (const QString e = etichetta(o); !e.isEmpty()) d += QStringLiteral(" [%1]").arg(e);
        if (auto *b = dynamic_cast<slxBindable *>(o); b && !b->boundField().isEmpty()) d += QLatin1Char(' ') + b->boundField();
        QString testo;
        if (auto *t = qobject_cast<slxText *>(o)) testo = t->Text();
        else if (auto *c = qobject_cast<comboCom *>(o)) testo = c->Text();
        else if (auto *c = qobject_cast<slxCombo *>(o)) testo = c->Text();
        else if (auto *c = qobject_cast<comboKgt *>(o)) testo = c->Text();
        else if (auto *b = qobject_cast<QAbstractButton *>(o)) testo = b->text();
        else if (auto *b = qobject_cast<slxButton *>(o)) testo = b->Caption();
        else if (auto *b = qobject_cast<tbButton *>(o)) testo = b->Caption();
        else if (auto *e = qobject_cast<QLineEdit *>(o)) testo = e->text();
        if (!testo.isEmpty()) d += QStringLiteral(" \"%1\"").arg(testo);
        return d;
    };
    auto giro = [&](const QString &dove) {
        QWidget *primo = nullptr;
        if (form) {
            primo = form->primoCampo();
            if (QWidget *f = QApplication::focusWidget(); f && diQuesta(finestra, f) && form->campoDiImmissione(f)) primo = f;
        } else {
            // A window without a form: its first box that takes typing.
            for (QWidget *p = finestra->nextInFocusChain(); p && p != finestra && !primo; p = p->nextInFocusChain()) {
                auto *e = qobject_cast<QLineEdit *>(p);
                if (e && diQuesta(finestra, e) && e->isVisible() && e->isEnabled() && !e->isReadOnly()) primo = e;
            }
        }
        if (!primo) {
            bloccate << dove + QStringLiteral("nessun primo campo");
            return;
        }
        if (!dentro(primo, QApplication::focusWidget())) {
            if (QLineEdit *e = lineaDi(primo)) clic(e, QPoint(e->width() - 3, e->height() / 2));
            else {
                clic(primo);
                if (QApplication::activePopupWidget()) tasto(Qt::Key_Escape);
            }
        }
        QList<QWidget *> visti;
        const auto box = MsgService::boxes().size();
        for (int i = 0; i < 150; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (!f || !diQuesta(finestra, f)) break;
            QWidget *o = slxForm::bindableOwner(f, finestra);
            if (!o) o = invista::controllo(f);
            if (visti.contains(o)) break;
            visti << o;
            const QString d = descrivi(f);
            if (fermate) *fermate << dove + d;
            if (!tappo(f) && !tappo(o) && (bloccato(o) || bloccato(f) || !f->isEnabled())) bloccate << dove + d;
            tasto(Qt::Key_Tab);
            pompa();
            if (MsgService::boxes().size() != box) {
                bloccate << dove + QStringLiteral("un Tab da %1 apre: %2").arg(d, MsgService::boxes().last().text);
                break;
            }
        }
    };
    const QList<QTabBar *> ss = striscie(finestra);
    bool conSchede = false;
    for (int k = 0; k < ss.size(); ++k) {
        QTabBar *t = ss[k];
        if (!t->isVisible()) continue;
        conSchede = true;
        for (int i = 0; i < t->count(); ++i) {
            if (t->currentIndex() != i) clic(t, t->tabRect(i).center());
            giro(QStringLiteral("scheda \"%1\": ").arg(t->tabText(i)));
        }
    }
    if (!conSchede) giro(QString());
    return bloccate;
}

// The program running with no window holding a change and no box or list open.
bool pulito()
{
    mainForm *m = mainForm::instance();
    if (!m || !m->isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    for (QWidget *w : QApplication::allWidgets()) {
        slxForm *f = formDi(w);
        if (f && w->isVisible() && (f->modified() || !f->entrateInSospeso(true).isEmpty())) return false;
    }
    return true;
}

namespace {
// One change of `c` and the road, the window opened (again) as the user does; the
// database read before and after. The fault found, "" when none.
QString giro(const Finestra &f, Strada s, const Ambiente &a, Controllo c, bool *sporco)
{
    QString prima, dopo, perche;
    const QString colonna = c.colonnaDb;
    QStringList boxCambio;
    QList<MsgRecord> boxStrada;
    bool trovato = false, raggiunto = false, cambiato = false, presa = false, fatto = false;
    // After a refused "Sì": the window still open showing the change.
    bool tenuto = false;
    QString dopoStrada;   // a window the road should have closed, still open
    bool restaConModifica = false;
    qint64 v1 = -1;
    QString dbPrima, dbCambio;
    {
        ScriptedMessages sm;
        const bool aperta = f.usa([&](QWidget *w) {
            fatto = true;
            trovato = ritrova(w, c);
            if (!trovato) return;
            raggiunto = raggiungi(w, c, &perche);
            if (!raggiunto) return;
            dbPrima = istantanea(a.db, colonna);
            const qint64 v0 = versione(a.db);
            const QString testo = f.valore ? f.valore(c, mostrato(c)) : QString();
            cambiato = cambia(w, c, &prima, &dopo, &perche, testo);
            boxCambio = testiBox();
            if (!cambiato) return;
            // What another connection commits changes the file's version: read again only then.
            v1 = versione(a.db);
            dbCambio = v1 == v0 ? dbPrima : istantanea(a.db, colonna);
            if (dbCambio != dbPrima) return;
            if (s != Strada::Salva) sm.answer(vbYes);
            QPointer<QWidget> finestra(w);
            presa = prendi(w, s, f.voce, &perche);
            boxStrada = MsgService::boxes().mid(boxCambio.size());
            tenuto = finestra && finestra->isVisible() && c.w && mostrato(c) == dopo;
            // A road that should close the window and left it open: holding the change, or not.
            if (finestra && finestra->isVisible() && s != Strada::Navigatore && s != Strada::Salva && s != Strada::Pannello) {
                slxForm *form = formDi(finestra);
                restaConModifica = form && form->modified();
                dopoStrada = QStringLiteral(", la finestra resta aperta e mostra \"%1\"%2")
                                 .arg(c.w ? mostrato(c) : QString(),
                                      form && form->modified() ? QStringLiteral(", modificata") : QStringLiteral(", senza modifiche"));
            }
        });
        MsgService::setAnswerHook({});
        if (!aperta) fatto = false;
    }
    const QString dbDopo = v1 >= 0 && versione(a.db) == v1 ? dbCambio : istantanea(a.db, colonna);
    if (!fatto) return QStringLiteral("la finestra non si apre");
    if (!trovato) return QStringLiteral("non si ritrova nella finestra riaperta");
    if (!raggiunto || !cambiato) return perche;
    if (dbCambio != dbPrima) return QString();   // stored at once: nothing to lose
    if (!presa) return perche;
    const bool domanda = !boxStrada.isEmpty() && (boxStrada.first().buttons == vbYesNoCancel || boxStrada.first().buttons == vbYesNo);
    QStringList testi;
    if (!boxCambio.isEmpty()) testi << QStringLiteral("al cambio: ") + boxCambio.join(QStringLiteral(" / "));
    for (const auto &b : boxStrada) testi << b.text;
    const QString box = testi.isEmpty() ? QString() : QStringLiteral(" (") + testi.join(QStringLiteral(" / ")) + QLatin1Char(')');
    const QString cosa = QStringLiteral("\"%1\" -> \"%2\"").arg(prima, dopo);
    // A save refused with the window's message, the window kept with the change on
    // screen: nothing is lost (the change needs more than this control, a rule of the
    // window refuses it); told, not counted.
    const bool rifiuto = dbDopo == dbPrima && tenuto && (s == Strada::Salva || domanda) &&
                         boxStrada.size() > (s == Strada::Salva ? 0 : 1) &&
                         boxStrada.last().buttons == vbOKOnly;
    if (rifiuto) {
        *sporco = true;
        qInfo("%s: %s tenuto dalla finestra col suo messaggio%s", qPrintable(c.descrizione()), qPrintable(cosa), qPrintable(box));
        return QString();
    }
    if (s == Strada::Salva) {
        if (dbDopo == dbPrima) return QStringLiteral("%1 non salvato%2").arg(cosa, box);
        return QString();
    }
    if (!domanda && dbDopo == dbPrima && restaConModifica)
        return QStringLiteral("%1: la strada non lascia la finestra, che resta aperta con la modifica, senza domanda%2").arg(cosa, box);
    if (!domanda && dbDopo == dbPrima) return QStringLiteral("%1 perso senza domanda%2%3").arg(cosa, box, dopoStrada);
    if (!domanda) return QStringLiteral("%1 salvato senza domanda%2").arg(cosa, box);
    if (dbDopo == dbPrima) return QStringLiteral("%1: \"Sì\" non lo salva%2").arg(cosa, box);
    return QString();
}
} // namespace

QStringList spazza(const Finestra &f, Strada s, const Ambiente &a, QStringList *visti)
{
    QStringList guasti;
    QList<Controllo> censo;
    lettura().close();
    {
        ScriptedMessages sm;
        if (!f.usa([&](QWidget *w) { censo = censisci(w, f.escludi); }))
            return {QStringLiteral("%1: la finestra non si apre").arg(f.nome)};
    }
    if (censo.isEmpty()) return {QStringLiteral("%1: nessun controllo trovato").arg(f.nome)};
    if (s == Strada::Programma) {
        // The main window's close asks each window through the same step as a menu entry
        // (every control swept there), then ends the program, which each control would
        // start again: one control of each kind.
        QList<Controllo> uno;
        QSet<int> generi;
        for (const Controllo &c : censo)
            if (!generi.contains(int(c.genere))) {
                generi.insert(int(c.genere));
                uno << c;
            }
        censo = uno;
    }
    for (const Controllo &c : censo) {
        if (visti) *visti << c.descrizione();
        // "Salva" leaves the window on the record: the control is changed once more (back).
        bool sporco = false;
        QString guasto = giro(f, s, a, c, &sporco);
        if (guasto.isEmpty() && !sporco && s == Strada::Salva) {
            guasto = giro(f, s, a, c, &sporco);
            // A control the save closed (SA1's "Esportata" once the mark is cleared: only an
            // export sets it again) takes no second change: nothing to lose there.
            if (guasto == QLatin1String("non visibile o non attivo")) {
                qInfo("%s: chiuso dopo il salvataggio", qPrintable(c.descrizione()));
                guasto.clear();
            }
            if (!guasto.isEmpty()) guasto.prepend(QStringLiteral("al secondo cambio: "));
        }
        if (!guasto.isEmpty()) guasti << QStringLiteral("%1: %2").arg(c.descrizione(), guasto);
        // A change the window kept, or a fault that left a window changed or the program
        // closed: the next control from a program started again.
        if (sporco || ((!guasto.isEmpty() || s == Strada::Programma) && !pulito())) {
            if (!a.riavvia()) {
                guasti << QStringLiteral("il programma non riparte");
                break;
            }
        }
    }
    return guasti;
}

bool nuovoCaso(const QString &cartella, const QString &base, const QString &db)
{
    QFile::remove(cartella + QStringLiteral("/qub2026.ini"));
    QFile::remove(db);
    if (!QFile::copy(base, db)) return false;
    sheettest::setUpCase();
    return true;
}

void fineCaso()
{
    MsgService::setAnswerHook({});
    ScriptedMessages no;
    for (int i = 0; i < 8; ++i) no.answer(vbNo);
    sheettest::tearDown();
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

} // namespace strade
