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
#include "modFunz.h"
#include "sqldb.h"
#include "tbButton.h"
#include "slxLabel.h"
#include "recordWindow.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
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
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>
#include <sqlite3.h>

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
    case Strada::TastoSalva: return QStringLiteral("tasto di Salva");
    case Strada::Nuovo: return QStringLiteral("nuovo");
    case Strada::MenuTastiera: return QStringLiteral("menu da tastiera");
    }
    return QString();
}

QString nome(Risposta r)
{
    switch (r) {
    case Risposta::Si: return QStringLiteral("Sì");
    case Risposta::No: return QStringLiteral("No");
    case Risposta::Annulla: return QStringLiteral("Annulla");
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

void clic(QWidget *w, QPoint p)
{
    if (p.isNull()) p = w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, p);
    pompa();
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
    if (!scrittura.nome.isEmpty()) {
        d += QStringLiteral(" -> %1").arg(scrittura.nome);
        if (scrittura.segno >= 0) d += QStringLiteral("[%1]").arg(scrittura.segno + 1);
    } else {
        d += QStringLiteral(" -> (nessuna colonna)");
    }
    return d;
}

QString Record::descrizione() const
{
    if (chiave.isEmpty()) return QStringLiteral("%1 (la sua riga)").arg(tavola);
    return QStringLiteral("%1 (%2 = %3)").arg(tavola, chiave, valore);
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

// A grid's own editors are its cells, not fields of the window.
bool inGriglia(QWidget *finestra, const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (qobject_cast<const slxGrid *>(p)) return true;
    return false;
}

// A focus stopper: a box a few pixels high, or without a frame and a few pixels wide, or
// named so by its window: it holds no data and no user sees a field there.
bool tappo(const QWidget *w)
{
    if (w->objectName().startsWith(QLatin1String("tappo"))) return true;
    auto *e = qobject_cast<const QLineEdit *>(w);
    return w->height() <= 4 || (e && !e->hasFrame() && w->width() <= 8);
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
        // A box bound by the window to its column (its property DataField).
        c.colonnaDb = b->property("DataField").toString();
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

bool diQuesta(const QWidget *finestra, const QWidget *w)
{
    if (!w || !finestra->isAncestorOf(w)) return false;
    for (const QWidget *p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (p->property(kFormProp).isValid()) return false;
    return true;
}

bool bloccato(const QWidget *w)
{
    if (auto *t = qobject_cast<const slxText *>(w)) return t->Locked() || (t->lineBox() && t->lineBox()->isReadOnly());
    if (auto *c = qobject_cast<const comboCom *>(w)) return c->Locked();
    if (auto *c = qobject_cast<const slxCombo *>(w)) return c->Locked();
    if (auto *c = qobject_cast<const comboKgt *>(w)) return c->Locked();
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->isReadOnly();
    if (auto *e = qobject_cast<const QAbstractSpinBox *>(w)) return e->isReadOnly();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w)) return e->isReadOnly();
    if (auto *e = qobject_cast<const QTextEdit *>(w)) return e->isReadOnly();
    return false;
}

Colonna colonnaComune(const Controllo &c)
{
    Colonna k;
    if (c.genere == Controllo::Cella) {
        // The rows of the operation and code grids: their quantity and unit.
        if (c.chiave == QStringLiteral("Quantità")) k.nome = QStringLiteral("qta");
        else if (c.chiave == QLatin1String("Umi")) k.nome = QStringLiteral("umi");
    } else if (c.genere == Controllo::Unita && c.chiave.startsWith(QLatin1String("kgt_"))) {
        k.nome = c.chiave.mid(4);
    } else if (c.genere == Controllo::Comune && (c.chiave == QLatin1String("cmbCom") || c.chiave == QLatin1String("cmbComune"))) {
        // A counterpart's, a firm's or the activity's municipality.
        k.nome = QStringLiteral("comIstat");
    } else if (c.genere == Controllo::Elenco && c.chiave == QLatin1String("cmbNaz")) {
        // A foreign counterpart's country.
        k.nome = QStringLiteral("nazID");
    } else if (c.genere == Controllo::Elenco && c.chiave == QLatin1String("cmbTra")) {
        // A foreign counterpart's treatment type (the modules of the sheets with code grids).
        k.nome = QStringLiteral("discDep");
    }
    return k;
}

Colonna colonnaDi(const QString &nome, const QHash<QString, QString> &codici)
{
    Colonna k;
    k.nome = nome;
    k.codici = codici;
    return k;
}

Colonna casellaIn(const QString &nome, const QString &spuntata)
{
    Colonna k;
    k.nome = nome;
    k.spuntata = spuntata;
    return k;
}

Colonna segnoIn(const QString &nome, int segno)
{
    Colonna k;
    k.nome = nome;
    k.segno = segno;
    return k;
}

slxForm *formDi(QWidget *finestra)
{
    if (!finestra) return nullptr;
    return qobject_cast<slxForm *>(finestra->property(kFormProp).value<QObject *>());
}

QList<Controllo> censisci(QWidget *finestra, const std::function<QString(const Controllo &)> &escludi,
                          const std::function<Colonna(const Controllo &)> &colonna)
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
        // Its column: the one it is bound to, or the one the family names (which also
        // gives the codes of a list or an option, the value or mark of a check box).
        c.scrittura.nome = c.colonnaDb;
        if (colonna) {
            const Colonna k = colonna(c);
            if (!k.nome.isEmpty() || !k.codici.isEmpty()) {
                const QString legata = c.scrittura.nome;
                c.scrittura = k;
                if (c.scrittura.nome.isEmpty()) c.scrittura.nome = legata;
            }
        }
        out << c;
    }
    return out;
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

QStringList tappi(QWidget *finestra)
{
    pompa();
    QStringList out;
    auto guarda = [&](const QString &dove) {
        for (QWidget *w : finestra->findChildren<QWidget *>()) {
            if (!diQuesta(finestra, w) || inGriglia(finestra, w) || !w->isVisible() || !w->isEnabled()) continue;
            if (!(w->focusPolicy() & Qt::TabFocus) || !tappo(w)) continue;
            const QString d = QStringLiteral("%1%2 \"%3\" (%4 x %5)")
                                  .arg(dove, QString::fromLatin1(w->metaObject()->className()), w->objectName())
                                  .arg(w->width())
                                  .arg(w->height());
            if (!out.contains(d)) out << d;
        }
    };
    guarda(QString());
    for (QTabBar *t : striscie(finestra)) {
        if (!t->isVisible()) continue;
        const int prima = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (t->currentIndex() != i) clic(t, t->tabRect(i).center());
            guarda(QStringLiteral("scheda \"%1\": ").arg(t->tabText(i)));
        }
        if (t->currentIndex() != prima) clic(t, t->tabRect(prima).center());
    }
    return out;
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
    // By the caption as shown, without its access key's "&".
    for (tbButton *b : finestra->findChildren<tbButton *>())
        if (diQuesta(finestra, b) && b->isVisible() && b->Caption().remove(QLatin1Char('&')) == testo) return b;
    for (slxButton *b : finestra->findChildren<slxButton *>())
        if (diQuesta(finestra, b) && b->isVisible() && b->Caption().remove(QLatin1Char('&')) == testo) return b;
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

// The access key of the window's save button (on or off: it comes on with the first change
// taken in) pressed where the focus is, as the keyboard sends it. False (with the reason)
// when the window has no save button shown, or the button no key.
bool premiTastoDiSalva(QWidget *finestra, QString *perche)
{
    slxForm *form = formDi(finestra);
    QWidget *b = form ? form->saveButton() : nullptr;
    if (!b || !b->isVisible()) {
        *perche = QStringLiteral("nessun pulsante di salvataggio");
        return false;
    }
    QString k;
    if (auto *x = qobject_cast<slxButton *>(b)) k = x->accessKey().toUpper();
    else if (auto *x = qobject_cast<tbButton *>(b)) k = x->accessKey().toUpper();
    if (k.size() != 1 || !k.at(0).isLetterOrNumber()) {
        *perche = QStringLiteral("\"%1\" non ha un tasto").arg(descriviPulsante(b));
        return false;
    }
    const QChar c = k.at(0);
    tasto(c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_A + (c.unicode() - 'A'), Qt::AltModifier);
    pompa();
    return true;
}

QMdiSubWindow *cornice(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *s = qobject_cast<QMdiSubWindow *>(p)) return s;
    return nullptr;
}
} // namespace

void batti(const QString &testo) { scrivi(testo); }

bool tastoDiSalva(QWidget *finestra, QString *perche) { return premiTastoDiSalva(finestra, perche); }

// Whether the road last taken began with a click on another tab of the window (the
// navigator stands on a panel other than the control's): the user has left the control's
// panel before the question.
bool altraScheda = false;

bool prendi(QWidget *finestra, Strada s, const QString &voce, QString *perche)
{
    altraScheda = false;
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
    case Strada::TastoSalva:
        if (!premiTastoDiSalva(finestra, perche)) return false;
        break;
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
                        if (t->isVisible() && t->currentIndex() != i) {
                            clic(t, t->tabRect(i).center());
                            altraScheda = true;
                        }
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
                // The pointer goes over the list as a hand moves it: a list opened by a click
                // takes no release for a moment unless the pointer has moved away from the
                // press (a click held on the box is no choice).
                const QRect dentro = v->viewport()->rect();
                QTest::mouseMove(v->viewport(), dentro.topLeft() + QPoint(2, 2));
                QTest::mouseMove(v->viewport(), dentro.bottomRight() - QPoint(2, 2));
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
    case Strada::Menu:
    case Strada::MenuTastiera: {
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
        if (s == Strada::Menu) {
            clic(barra, barra->actionGeometry(schede->menuAction()).center());
            if (!schede->isVisible()) {
                *perche = QStringLiteral("il menu non si apre");
                return false;
            }
            QTest::mouseMove(schede, schede->actionGeometry(azione).center());
            clic(schede, schede->actionGeometry(azione).center());
            break;
        }
        // Alt+S where the focus is opens the menu; the arrows go down to the entry, Enter
        // chooses it.
        tasto(Qt::Key_S, Qt::AltModifier);
        pompa();
        if (!schede->isVisible() || QApplication::activePopupWidget() != schede) {
            *perche = QStringLiteral("Alt+S non apre il menu");
            return false;
        }
        for (int i = 0; i < 40 && schede->activeAction() != azione; ++i) {
            QTest::keyClick(schede, Qt::Key_Down);
            QCoreApplication::processEvents();
        }
        if (schede->activeAction() != azione) {
            *perche = QStringLiteral("le frecce non arrivano alla voce \"%1\"").arg(voce);
            tasto(Qt::Key_Escape);
            tasto(Qt::Key_Escape);
            return false;
        }
        QTest::keyClick(schede, Qt::Key_Return);
        break;
    }
    case Strada::Nuovo: {
        // The window's button for a new record: the first one shown whose caption starts
        // with "Nuov" ("Nuova scheda", "Nuovo modulo", SA1's "Nuova dic.").
        QWidget *b = nullptr;
        for (QWidget *x : finestra->findChildren<QWidget *>()) {
            if (b || !diQuesta(finestra, x) || !x->isVisible()) continue;
            if (!qobject_cast<slxButton *>(x) && !qobject_cast<tbButton *>(x) && !qobject_cast<QAbstractButton *>(x)) continue;
            if (descriviPulsante(x).remove(QLatin1Char('&')).startsWith(QLatin1String("Nuov"))) b = x;
        }
        if (!b) {
            *perche = QStringLiteral("nessun pulsante per un nuovo record");
            return false;
        }
        if (!b->isEnabled()) {
            *perche = QStringLiteral("\"%1\" è spento").arg(descriviPulsante(b));
            return false;
        }
        clic(b);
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
            // A stop is a control the user sees and can type into: never a box that takes no
            // entry, nor a focus stopper (a few pixels holding no data).
            if (tappo(f) || tappo(o)) bloccate << dove + QStringLiteral("un tappo (pochi pixel, nessun dato): ") + d;
            else if (bloccato(o) || bloccato(f) || !f->isEnabled()) bloccate << dove + d;
            tasto(Qt::Key_Tab);
            pompa();
            if (MsgService::boxes().size() != box) {
                bloccate << dove + QStringLiteral("un Tab da %1 apre: %2").arg(d, MsgService::boxes().last().text);
                break;
            }
        }
        // A click on a field that takes no entry leaves the focus where it was, so that
        // the keys typed next go on into it.
        for (slxText *t : finestra->findChildren<slxText *>()) {
            if (!diQuesta(finestra, t) || !t->isVisible() || !t->Locked()) continue;
            QWidget *prima = QApplication::focusWidget();
            if (!prima || !diQuesta(finestra, prima)) break;
            QWidget *dove1 = lineaDi(t);
            if (!dove1) dove1 = t;
            clic(dove1, QPoint(qMax(1, dove1->width() / 2), dove1->height() / 2));
            if (MsgService::boxes().size() != box) {
                bloccate << dove + QStringLiteral("un clic su %1 apre: %2").arg(descrivi(t), MsgService::boxes().last().text);
                break;
            }
            if (QWidget *ora = QApplication::focusWidget(); ora != prima) {
                if (dentro(t, ora)) bloccate << dove + QStringLiteral("un clic su %1 gli dà il fuoco").arg(descrivi(t));
                if (prima->isVisible()) prima->setFocus(Qt::OtherFocusReason);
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

namespace {
// pulito(), the modal window `propria` (a window swept in its run) allowed.
bool pulitoCon(QWidget *propria)
{
    mainForm *m = mainForm::instance();
    QWidget *modale = QApplication::activeModalWidget();
    if (!m || !m->isVisible() || (modale && (!propria || modale != propria->window())) || QApplication::activePopupWidget()) return false;
    for (QWidget *w : QApplication::allWidgets()) {
        slxForm *f = formDi(w);
        if (f && w->isVisible() && (f->modified() || !f->entrateInSospeso(true).isEmpty())) return false;
    }
    return true;
}
} // namespace

// The program running with no window holding a change and no box or list open.
bool pulito() { return pulitoCon(nullptr); }

// ---- the database as the checks read it ----------------------------------------------------

QString Differenza::descrizione() const
{
    return QStringLiteral("%1.%2 (riga %3): %4 -> %5").arg(tavola, colonna).arg(riga).arg(prima, dopo);
}

namespace {
// The connection the checks read with, kept for a sweep: each statement reads what is
// committed. Closed at the start of each case and of each sweep (the file is copied anew).
Connection &lettura()
{
    static Connection c;
    return c;
}

Fotografia &ultimaFotografia()
{
    static Fotografia f;
    return f;
}

// What a snapshot reads of the file's tables themselves, read again when the schema changes:
// their names, columns, types and foreign keys, and the statement that reads each table's
// rows, prepared once.
struct Struttura {
    qint64 schema = -1;
    QStringList tavole;
    QHash<QString, QStringList> colonne, tipi;
    QHash<QString, QList<Fotografia::Legame>> legami;
    QHash<QString, sqlite3_stmt *> righe;
    void svuota()
    {
        for (sqlite3_stmt *st : std::as_const(righe)) sqlite3_finalize(st);
        *this = Struttura();
    }
};
Struttura &struttura()
{
    static Struttura s;
    return s;
}

void chiudiLettura()
{
    struttura().svuota();
    lettura().close();
    ultimaFotografia() = Fotografia();
}

QString senzaVirgolette(const QString &q)
{
    if (q == QLatin1String("NULL")) return QString();
    if (q.size() >= 2 && q.startsWith(QLatin1Char('\'')) && q.endsWith(QLatin1Char('\'')))
        return q.mid(1, q.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return q;
}

QString quotato(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return QStringLiteral("NULL");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return QString::number(sqlite3_column_double(st, i), 'g', 17);
    case SQLITE_BLOB:
        return QStringLiteral("x'%1'").arg(QString::fromLatin1(
            QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)).toHex()));
    default: {
        QString t = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
        return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    }
}
} // namespace

namespace {
qint64 intero(sqlite3 *h, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// The tables' names, columns and foreign keys as the schema `versione` has them.
void leggiStruttura(Connection &c, qint64 versione)
{
    Struttura &s = struttura();
    s.svuota();
    s.schema = versione;
    s.tavole = c.tableNames();
    for (const QString &t : std::as_const(s.tavole)) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(t).toUtf8();
        if (sqlite3_prepare_v3(c.handle(), sql.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            continue;
        }
        s.righe.insert(t, st);
        QStringList nomi, tipi;
        for (int i = 1; i < sqlite3_column_count(st); ++i) {
            nomi << QString::fromUtf8(sqlite3_column_name(st, i));
            tipi << QString::fromUtf8(sqlite3_column_decltype(st, i));
        }
        s.colonne.insert(t, nomi);
        s.tipi.insert(t, tipi);
        sqlite3_stmt *fk = nullptr;
        const QByteArray chiavi = QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(t).toUtf8();
        if (sqlite3_prepare_v2(c.handle(), chiavi.constData(), -1, &fk, nullptr) == SQLITE_OK)
            while (sqlite3_step(fk) == SQLITE_ROW)
                s.legami[t] << Fotografia::Legame{senzaVirgolette(quotato(fk, 3)), senzaVirgolette(quotato(fk, 2)),
                                                  senzaVirgolette(quotato(fk, 4))};
        sqlite3_finalize(fk);
    }
}
} // namespace

Fotografia fotografa(const QString &db)
{
    Connection &c = lettura();
    Fotografia &ultima = ultimaFotografia();
    if (!c.isOpen() || c.path() != db) {
        chiudiLettura();
        if (!c.open(db, true)) return Fotografia();
    }
    sqlite3 *h = c.handle();
    // One state of the file: every table read in one read transaction, taken by the first
    // read (the schema's version).
    if (sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return Fotografia();
    struct Fine {
        sqlite3 *h;
        ~Fine() { sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr); }
    } fine{h};
    const qint64 schema = intero(h, "PRAGMA schema_version");
    // What another connection commits changes the file's version: read again only then.
    const qint64 v = intero(h, "PRAGMA data_version");
    if (schema < 0 || v < 0) return Fotografia();
    if (ultima.versione == v && struttura().schema == schema && !ultima.colonne.isEmpty()) return ultima;
    if (struttura().schema != schema) leggiStruttura(c, schema);
    const Struttura &s = struttura();
    Fotografia f;
    f.versione = v;
    f.colonne = s.colonne;
    f.tipi = s.tipi;
    f.legami = s.legami;
    for (const QString &t : s.tavole) {
        sqlite3_stmt *st = s.righe.value(t);
        if (!st) continue;
        QHash<qint64, QStringList> &righe = f.righe[t];
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList valori;
            valori.reserve(n - 1);
            for (int i = 1; i < n; ++i) valori << quotato(st, i);
            righe.insert(sqlite3_column_int64(st, 0), valori);
        }
        sqlite3_reset(st);
    }
    ultima = f;
    return f;
}

QList<Differenza> differenze(const Fotografia &prima, const Fotografia &dopo)
{
    QList<Differenza> out;
    if (prima.versione == dopo.versione && prima.versione >= 0) return out;
    QStringList tavole = prima.colonne.keys();
    for (const QString &t : dopo.colonne.keys())
        if (!tavole.contains(t)) tavole << t;
    tavole.sort();
    for (const QString &t : tavole) {
        const QHash<qint64, QStringList> a = prima.righe.value(t), b = dopo.righe.value(t);
        const QStringList nomi = dopo.colonne.contains(t) ? dopo.colonne.value(t) : prima.colonne.value(t);
        const QStringList tipi = dopo.tipi.contains(t) ? dopo.tipi.value(t) : prima.tipi.value(t);
        QList<qint64> chiavi = a.keys();
        for (qint64 k : b.keys())
            if (!a.contains(k)) chiavi << k;
        std::sort(chiavi.begin(), chiavi.end());
        for (qint64 k : chiavi) {
            if (!a.contains(k) || !b.contains(k)) {
                // A row added or removed: each of its values, against none.
                const QStringList &v = a.contains(k) ? a[k] : b[k];
                const QString nessuno = QStringLiteral("(nessuna riga)");
                for (int i = 0; i < nomi.size() && i < v.size(); ++i)
                    out << Differenza{t, nomi[i], tipi.value(i), k, a.contains(k) ? v[i] : nessuno, a.contains(k) ? nessuno : v[i]};
                continue;
            }
            const QStringList &x = a[k], &y = b[k];
            for (int i = 0; i < nomi.size() && i < x.size() && i < y.size(); ++i)
                if (x[i] != y[i]) out << Differenza{t, nomi[i], tipi.value(i), k, x[i], y[i]};
        }
    }
    return out;
}

namespace {

QString elenco(const QList<Differenza> &ds, int quante = 6)
{
    QStringList out;
    for (int i = 0; i < ds.size() && i < quante; ++i) out << ds[i].descrizione();
    if (ds.size() > quante) out << QStringLiteral("altre %1").arg(ds.size() - quante);
    return out.join(QStringLiteral("; "));
}

// ---- what a stored value says of what a control showed

// How a control shows its value: a text, a date, a number; a choice (a unit, a
// municipality, a list, an option) whose stored code the window alone knows; a mark.
enum class Tipo { Testo, Data, Numero, Scelta, Spunta };

Tipo tipoDi(const Controllo &c)
{
    switch (c.genere) {
    case Controllo::Campo: {
        auto *t = qobject_cast<slxText *>(c.w.data());
        if (!t) return Tipo::Testo;
        if (t->ControlType() == 1) return Tipo::Data;
        return t->ControlType() >= 2 ? Tipo::Numero : Tipo::Testo;
    }
    case Controllo::Cella: {
        auto *g = qobject_cast<slxGrid *>(c.w.data());
        const gridColumn *h = g ? g->ColumnHeader(c.colonna) : nullptr;
        return h && h->FieldType == gridColumn::Combo ? Tipo::Scelta : Tipo::Numero;
    }
    case Controllo::Casella: return Tipo::Spunta;
    default: return Tipo::Scelta;
    }
}

// A number as the screen shows it ("1.234,5").
bool numeroMostrato(const QString &s, double *n)
{
    QString t;
    for (QChar ch : s)
        if (ch.isDigit() || ch == QLatin1Char('-')) t += ch;
        else if (ch == QLatin1Char(',')) t += QLatin1Char('.');
    bool ok = false;
    *n = t.toDouble(&ok);
    return ok;
}

// The code a choice stores for what it shows (its text), independent of the control's
// own reading: the unit's code; a list's from its query run anew (its first column the
// code, its second the text) or from the family's table; an option's from the family's
// table. "" with the reason in `perche` when none is known.
QString codiceDi(const Controllo &c, const QString &mostrato, QString *perche)
{
    if (c.scrittura.codici.contains(mostrato)) return c.scrittura.codici.value(mostrato);
    const bool unita = c.genere == Controllo::Unita || (c.genere == Controllo::Cella);
    if (unita) {
        // The units of every quantity: "Kg" 1, "t" 2.
        if (mostrato == QLatin1String("Kg")) return QStringLiteral("1");
        if (mostrato == QLatin1String("t")) return QStringLiteral("2");
        *perche = QStringLiteral("l'unità \"%1\" non è \"Kg\" né \"t\"").arg(mostrato);
        return QString();
    }
    if (c.genere == Controllo::Elenco) {
        auto *l = qobject_cast<slxCombo *>(c.w.data());
        if (l && !l->SqlString.isEmpty()) {
            sqlite3_stmt *st = nullptr;
            const QByteArray sql = l->SqlString.toUtf8();
            QString codice;
            int trovati = 0;
            if (sqlite3_prepare_v2(lettura().handle(), sql.constData(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    if (senzaVirgolette(quotato(st, 1)).compare(mostrato, Qt::CaseInsensitive) == 0) {
                        codice = senzaVirgolette(quotato(st, 0));
                        ++trovati;
                    }
            sqlite3_finalize(st);
            if (trovati == 1) return codice;
            *perche = QStringLiteral("l'elenco (%1) ha %2 voci \"%3\"").arg(l->SqlString).arg(trovati).arg(mostrato);
            return QString();
        }
    }
    *perche = QStringLiteral("nessun codice noto per \"%1\" (la tabella della famiglia non lo dà)").arg(mostrato);
    return QString();
}

// Two stored values alike: the same number, or the same text (case aside).
bool stessoDato(const QString &a, const QString &b)
{
    bool x = false, y = false;
    const double n = a.toDouble(&x), m = b.toDouble(&y);
    if (x && y) return n == m;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The value of `colonna` in the row `riga` of `tavola` as `f` read it ("" a NULL), or a
// null string when there is no such row or column.
QString valoreIn(const Fotografia &f, const QString &tavola, qint64 riga, const QString &colonna)
{
    const int i = f.colonne.value(tavola).indexOf(colonna);
    const QStringList v = f.righe.value(tavola).value(riga);
    if (i < 0 || i >= v.size()) return QString();
    return senzaVirgolette(v[i]).isNull() ? QStringLiteral("") : senzaVirgolette(v[i]);
}

// Whether the change `d` of the control's own column holds what the control shows; why
// not in `perche`. `dopo`: the database read after it.
bool corrisponde(const Controllo &c, Tipo tipo, const QString &mostrato, const Differenza &d, const Fotografia &dopo,
                 QString *perche)
{
    const QString v = senzaVirgolette(d.dopo);
    *perche = QStringLiteral("riceve %1 per \"%2\"").arg(d.dopo, mostrato);
    switch (tipo) {
    case Tipo::Testo: {
        // As the mask shows it ("38.21.00" for 382100): the letters and digits.
        static const QRegularExpression segni(QStringLiteral("[^\\p{L}\\p{N}]"));
        return QString(v).remove(segni).compare(QString(mostrato).remove(segni), Qt::CaseInsensitive) == 0;
    }
    case Tipo::Data: {
        const QDate g = QDate::fromString(mostrato, QStringLiteral("dd/MM/yyyy"));
        return g.isValid() && v.startsWith(g.toString(Qt::ISODate));
    }
    case Tipo::Numero: {
        double n = 0, x = 0;
        bool ok = false;
        x = v.toDouble(&ok);
        if (v.isEmpty()) {
            x = 0;
            ok = true;
        }
        // A quantity (CURRENCY) is kept x 10000.
        const double scala = d.tipo.compare(QLatin1String("CURRENCY"), Qt::CaseInsensitive) == 0 ? 10000 : 1;
        return ok && numeroMostrato(mostrato, &n) && qAbs(x - n * scala) < 1e-6 * scala;
    }
    case Tipo::Spunta: {
        const bool spuntata = mostrato == QLatin1String("[x]");
        if (c.scrittura.segno >= 0) {
            // One mark of a text of marks: its place turned, the others as they were.
            const QString x = senzaVirgolette(d.prima), y = v;
            const int i = c.scrittura.segno;
            if (y.size() <= i) return false;
            for (int k = 0; k < y.size(); ++k)
                if (k != i && k < x.size() && x[k] != y[k]) {
                    *perche = QStringLiteral("cambia il segno %1 e non solo il %2 (%3 -> %4)").arg(k + 1).arg(i + 1).arg(d.prima, d.dopo);
                    return false;
                }
            return y[i] == (spuntata ? QLatin1Char('1') : QLatin1Char('0'));
        }
        // Ticked, its value (a Yes/No column's -1, or the code it stands for); unticked,
        // 0 or nothing.
        if (spuntata) return stessoDato(v, c.scrittura.spuntata);
        return v.isEmpty() || stessoDato(v, QStringLiteral("0"));
    }
    case Tipo::Scelta: {
        if (c.genere != Controllo::Comune) {
            QString motivo;
            const QString codice = codiceDi(c, mostrato, &motivo);
            if (codice.isEmpty()) {
                *perche = motivo;
                return false;
            }
            *perche = QStringLiteral("riceve %1 per \"%2\" (codice %3)").arg(d.dopo, mostrato, codice);
            return stessoDato(v, codice);
        }
        // A municipality: its code in this column, its province's in the one beside it
        // (comIstat and prvIstat, slComIstat and slPrvIstat), the pair the reference
        // table gives the name shown.
        QString prv = d.colonna;
        prv.replace(QStringLiteral("Com"), QStringLiteral("Prv")).replace(QStringLiteral("com"), QStringLiteral("prv"));
        const QString provincia = valoreIn(dopo, d.tavola, d.riga, prv);
        QStringList coppie;
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = QByteArrayLiteral("SELECT prvIstat, comIstat FROM Comuni WHERE comDesc = ? COLLATE NOCASE");
        if (sqlite3_prepare_v2(lettura().handle(), sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray nome = mostrato.trimmed().toUtf8();
            sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString p = QString::number(sqlite3_column_int64(st, 0)), m = QString::number(sqlite3_column_int64(st, 1));
                coppie << p + QLatin1Char('/') + m;
                if (stessoDato(v, m) && stessoDato(provincia, p)) {
                    sqlite3_finalize(st);
                    return true;
                }
            }
        }
        sqlite3_finalize(st);
        *perche = QStringLiteral("riceve %1/%2 (%3/%4) per \"%5\", che è %6").arg(provincia, v, prv, d.colonna, mostrato,
                                                                               coppie.isEmpty() ? QStringLiteral("nessun comune") : coppie.join(QStringLiteral(" o ")));
        return false;
    }
    }
    return false;
}

// Whether the control shows what it showed: the same text, or for a number the same
// number however written ("2" typed, "2,000" once the cell took it in).
bool stessoValore(Tipo tipo, const QString &a, const QString &b)
{
    if (a == b) return true;
    double x = 0, y = 0;
    return tipo == Tipo::Numero && numeroMostrato(a, &x) && numeroMostrato(b, &y) && qAbs(x - y) < 1e-9;
}

// ---- the row the window shows

// Whether the text `t` a grid's row shows names the stored value `v` (as SQL quotes it):
// the same text, or a text that begins with it ("150104-A" for the code 150104).
bool nomina(const QString &t, const QString &v)
{
    const QString x = senzaVirgolette(v).trimmed();
    if (x.size() < 2) return false;
    if (t.compare(x, Qt::CaseInsensitive) == 0) return true;
    return t.size() > x.size() && t.startsWith(x, Qt::CaseInsensitive) && !t.at(x.size()).isLetterOrNumber();
}

// A row of the database as the checks read it: its table and its rowid; or the row a save
// adds for a grid's row that nothing stored yet: a row of a table keeping rows of the
// record (its foreign key, `legami`: table -> the column and the record's value there)
// that holds one of the texts of the grid's row (its code).
struct Riga {
    QString tavola;
    qint64 id = -1;
    bool nuova = false;
    QHash<QString, QPair<QString, QString>> legami;
    QStringList testi;
    QString descrizione() const
    {
        if (!nuova) return QStringLiteral("%1 (riga %2)").arg(tavola).arg(id);
        return QStringLiteral("una riga nuova delle righe di %1 con \"%2\"").arg(tavola, testi.join(QStringLiteral("\" o \"")));
    }
};

// Whether the change `d` (read in `f1`) is of the row `r`.
bool della(const Riga &r, const Differenza &d, const Fotografia &f1)
{
    if (!r.nuova) return d.tavola.compare(r.tavola, Qt::CaseInsensitive) == 0 && d.riga == r.id;
    if (d.prima != QLatin1String("(nessuna riga)") || !r.legami.contains(d.tavola)) return false;
    const QPair<QString, QString> l = r.legami.value(d.tavola);
    const QString chiave = valoreIn(f1, d.tavola, d.riga, l.first);
    if (chiave.isNull() || !stessoDato(chiave, l.second)) return false;
    for (const QString &v : f1.righe.value(d.tavola).value(d.riga))
        for (const QString &t : r.testi)
            if (nomina(t, v)) return true;
    return false;
}

// The name of table `t` as `f` read it (the case aside), "" when it has none.
QString tavolaIn(const Fotografia &f, const QString &t)
{
    for (auto it = f.colonne.cbegin(); it != f.colonne.cend(); ++it)
        if (it.key().compare(t, Qt::CaseInsensitive) == 0) return it.key();
    return QString();
}

int colonnaIn(const QStringList &nomi, const QString &colonna)
{
    for (int i = 0; i < nomi.size(); ++i)
        if (nomi[i].compare(colonna, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The record the window shows: as its family knows it, else its record window's.
Record recordDi(const Finestra &f, QWidget *finestra)
{
    if (f.record) return f.record(finestra);
    for (recordWindow *rw : finestra->findChildren<recordWindow *>())
        if (rw->window() == finestra) {
            const Value k = rw->chiave();
            return Record{rw->tabella(), rw->colonnaChiave(), k.isNull() ? QString() : k.toString()};
        }
    return Record();
}

// The row of the record `r` as `f` read it: one row. "" when found, else why not.
QString rigaDelRecord(const Fotografia &f, const Record &r, Riga *riga)
{
    if (r.tavola.isEmpty()) return QStringLiteral("non si sa quale record mostra la finestra");
    const QString tavola = tavolaIn(f, r.tavola);
    if (tavola.isEmpty()) return QStringLiteral("la tabella del suo record, %1, non c'è").arg(r.descrizione());
    const QHash<qint64, QStringList> righe = f.righe.value(tavola);
    QList<qint64> trovate;
    if (r.chiave.isEmpty()) {
        trovate = righe.keys();
    } else if (r.chiave.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const qint64 n = r.valore.toLongLong(&ok);
        if (ok && righe.contains(n)) trovate << n;
    } else {
        const int k = colonnaIn(f.colonne.value(tavola), r.chiave);
        if (k < 0) return QStringLiteral("la tabella del suo record, %1, non ha la colonna").arg(r.descrizione());
        for (auto it = righe.cbegin(); it != righe.cend(); ++it)
            if (!r.valore.isEmpty() && k < it->size() && stessoDato(senzaVirgolette(it->at(k)), r.valore)) trovate << it.key();
    }
    if (trovate.size() != 1) return QStringLiteral("il record che mostra, %1, è in %2 righe").arg(r.descrizione()).arg(trovate.size());
    *riga = Riga{tavola, trovate.first()};
    return QString();
}

// The row the grid's row of the cell `c` shows (its row holding a quantity): a row of a
// table keeping rows of the window's record `record` (a foreign key to it), holding the
// grid's row's code (a text of its other cells) and what each of its cells in the census
// (`censo`: the cells of the same grid) shows, in their columns: one row; or, when the
// grid's row holds no quantity and no row has it, the row the save adds. "" when found,
// else why not.
QString rigaDellaCella(const Fotografia &f, const Riga &record, const Controllo &c, const QList<Controllo> &censo, Riga *riga)
{
    auto *g = qobject_cast<slxGrid *>(c.w.data());
    if (!g) return QStringLiteral("la griglia non c'è");
    const int r = rigaDi(g);
    QList<Controllo> celle;
    QStringList mostra;
    QList<int> colonneCelle;
    for (Controllo x : censo) {
        if (x.genere != Controllo::Cella || x.griglia != c.griglia) continue;
        x.w = c.w;
        celle << x;
        colonneCelle << x.colonna;
        mostra << QStringLiteral("%1 \"%2\"").arg(x.scrittura.nome, g->cellText(r, x.colonna));
    }
    // Its code: a text of the row's other cells (the fixed column's, or a code column's),
    // one of them a value of the row.
    QStringList testi;
    for (int k = 0; k <= g->Cols(); ++k)
        if (!colonneCelle.contains(k))
            if (const QString t = g->cellText(r, k).trimmed(); !t.isEmpty()) testi << t;
    const QString codice = testi.join(QStringLiteral(" | "));
    QStringList trovate;
    Riga nuova;
    nuova.nuova = true;
    nuova.tavola = record.descrizione();
    nuova.testi = testi;
    for (auto it = f.legami.cbegin(); it != f.legami.cend(); ++it) {
        const QString &tavola = it.key();
        const QStringList nomi = f.colonne.value(tavola), tipi = f.tipi.value(tavola);
        for (const Fotografia::Legame &l : it.value()) {
            if (l.padre.compare(record.tavola, Qt::CaseInsensitive) != 0) continue;
            const QString padre = valoreIn(f, record.tavola, record.id, l.colonnaPadre);
            const int k = colonnaIn(nomi, l.colonna);
            if (k < 0 || padre.isEmpty()) continue;
            nuova.legami.insert(tavola, qMakePair(nomi[k], padre));
            const QHash<qint64, QStringList> righe = f.righe.value(tavola);
            for (auto rr = righe.cbegin(); rr != righe.cend(); ++rr) {
                const QStringList &v = rr.value();
                if (k >= v.size() || !stessoDato(senzaVirgolette(v[k]), padre)) continue;
                bool conCodice = testi.isEmpty();
                for (const QString &x : v)
                    for (const QString &t : testi) conCodice = conCodice || nomina(t, x);
                bool tutte = conCodice;
                for (const Controllo &x : celle) {
                    const int i = colonnaIn(nomi, x.scrittura.nome);
                    QString perche;
                    tutte = tutte && i >= 0 && i < v.size() &&
                            corrisponde(x, tipoDi(x), g->cellText(r, x.colonna), Differenza{tavola, nomi[i], tipi.value(i), rr.key(), QString(), v[i]}, f, &perche);
                }
                if (!tutte) continue;
                *riga = Riga{tavola, rr.key()};
                trovate << riga->descrizione();
            }
        }
    }
    if (trovate.size() == 1) return QString();
    // A grid's row that nothing stored yet (no quantity): the save adds its row.
    bool vuota = true;
    for (const Controllo &x : celle)
        if (tipoDi(x) == Tipo::Numero) {
            double n = 0;
            vuota = vuota && (!numeroMostrato(g->cellText(r, x.colonna), &n) || n == 0);
        }
    if (trovate.isEmpty() && vuota && !testi.isEmpty() && !nuova.legami.isEmpty()) {
        *riga = nuova;
        return QString();
    }
    return QStringLiteral("la riga %1 della griglia (\"%2\", %3) è in %4 righe di %5%6")
        .arg(r)
        .arg(codice, mostra.join(QStringLiteral(", ")))
        .arg(trovate.size())
        .arg(record.descrizione(), trovate.isEmpty() ? QString() : QStringLiteral(": ") + trovate.join(QStringLiteral(", ")));
}

// The row of the window's record the change of `c` is read back from: the record's, or for
// a grid's cell the row the grid's row shows. "" when found, else why not.
QString rigaPropria(const Finestra &f, QWidget *finestra, const Fotografia &f0, const Controllo &c, const QList<Controllo> &censo,
                    Riga *riga)
{
    const Record r = recordDi(f, finestra);
    if (const QString p = rigaDelRecord(f0, r, riga); !p.isEmpty()) return p;
    if (c.genere != Controllo::Cella) return QString();
    const Riga record = *riga;
    return rigaDellaCella(f0, record, c, censo, riga);
}

// The change of `c` read back from its own column (the one it is bound to, or the one
// the family names for it) in the row the window shows, `propria`, holding what the
// control shows. "" when found.
QString nellaSuaColonna(const Controllo &c, Tipo tipo, const QString &dopo, const QList<Differenza> &ds, const Fotografia &f1,
                        const Riga &propria)
{
    if (c.scrittura.nome.isEmpty())
        return QStringLiteral("il censimento non gli dà una colonna (cambiano: %1)").arg(ds.isEmpty() ? QStringLiteral("nessuna") : elenco(ds));
    if (ds.isEmpty()) return QStringLiteral("nulla è salvato");
    QList<Differenza> sue, altrove;
    for (const Differenza &d : ds)
        if (d.colonna.compare(c.scrittura.nome, Qt::CaseInsensitive) == 0) (della(propria, d, f1) ? sue : altrove) << d;
    if (sue.isEmpty() && !altrove.isEmpty())
        return QStringLiteral("la sua colonna %1 non cambia nella riga che la finestra mostra, %2, ma altrove: %3")
            .arg(c.scrittura.nome, propria.descrizione(), elenco(altrove));
    if (sue.isEmpty())
        return QStringLiteral("la sua colonna %1 non cambia in %2 (cambiano: %3)").arg(c.scrittura.nome, propria.descrizione(), elenco(ds));
    QStringList perche;
    for (const Differenza &d : sue) {
        QString p;
        if (corrisponde(c, tipo, dopo, d, f1, &p)) return QString();
        perche << QStringLiteral("%1.%2 (riga %3) %4").arg(d.tavola, d.colonna).arg(d.riga).arg(p);
    }
    return QStringLiteral("la sua colonna non ha \"%1\": %2").arg(dopo, perche.join(QStringLiteral("; ")));
}

// ---- the boxes of one road

bool eDomanda(const MsgRecord &b) { return b.buttons == vbYesNoCancel || b.buttons == vbYesNo; }

// What the sweep expects of the boxes: while the change is typed, none; on the road, the
// one question, answered as asked, and after "Sì" a refusal of the window's own that its
// row names for the control (Finestra::rifiuti: a box with OK alone and that text); at the
// window's "Salva", no question, and such a refusal. Every other box is noted with its
// text and answered No (or its default button when it has no No).
class Copione {
public:
    enum class Fase { Cambio, Strada, Salva, Libera };
    explicit Copione(const QStringList &conferme = {}, const QList<Finestra::Rifiuto> &ammessi = {})
        : conferme_(conferme), ammessi_(ammessi)
    {
        MsgService::setAnswerHook([this](const MsgRecord &b) { return rispondi(b); });
    }
    explicit Copione(const Finestra &f) : Copione(f.conferme, f.rifiuti) {}
    ~Copione() { MsgService::setAnswerHook({}); }
    Copione(const Copione &) = delete;
    Copione &operator=(const Copione &) = delete;

    // The control whose change the boxes answer to (its description).
    void controllo(const QString &descrizione) { controllo_ = descrizione; }
    // A refusal the row itself provokes (a date that does not exist), accepted too.
    void ammetti(const Finestra::Rifiuto &r) { ammessi_ << r; }

    void fase(Fase f, Risposta r = Risposta::Si)
    {
        fase_ = f;
        r_ = r;
        domande = 0;
        rifiuti.clear();
    }
    int domande = 0;          // questions of the phase
    QString domanda;          // the first one's text
    QStringList rifiuti;      // the window's own messages of the phase
    QStringList inattese;     // every other box so far, with the phase it came in

private:
    // A question the window's save asks to confirm what it stores, expected after "Sì".
    bool conferma(const MsgRecord &b)
    {
        if (!eDomanda(b)) return false;
        for (const QString &c : conferme_)
            if (b.text.contains(c)) {
                qInfo("conferma del salvataggio: \"%s\"", qPrintable(b.text));
                return true;
            }
        return false;
    }
    // A refusal that the window's row names for the control: its message, OK alone.
    bool ammesso(const MsgRecord &b) const
    {
        if (b.buttons != vbOKOnly) return false;
        for (const Finestra::Rifiuto &r : ammessi_)
            if (QRegularExpression(r.controlli).match(controllo_).hasMatch() && b.text.contains(r.testo)) {
                qInfo("rifiuto della finestra (%s): \"%s\"", qPrintable(r.regola), qPrintable(b.text));
                return true;
            }
        return false;
    }
    int rispondi(const MsgRecord &b)
    {
        const bool q = eDomanda(b);
        switch (fase_) {
        case Fase::Libera: return q ? vbNo : 0;
        case Fase::Cambio:
            inattese << QStringLiteral("al cambio \"%1\"").arg(b.text);
            return q ? vbNo : 0;
        case Fase::Strada:
            if (domande == 1 && r_ == Risposta::Si && conferma(b)) return vbYes;
            if (q) {
                if (++domande == 1) {
                    domanda = b.text;
                    switch (r_) {
                    case Risposta::Si: return vbYes;
                    case Risposta::No: return vbNo;
                    case Risposta::Annulla:
                        if (b.buttons == vbYesNoCancel) return vbCancel;
                        inattese << QStringLiteral("la domanda non ha \"Annulla\": \"%1\"").arg(b.text);
                        return vbNo;
                    }
                }
                inattese << QStringLiteral("la domanda torna (%1 volte): \"%2\"").arg(domande).arg(b.text);
                return vbNo;
            }
            if (r_ == Risposta::Si && domande == 1 && ammesso(b)) {
                rifiuti << b.text;
                return vbOK;
            }
            inattese << QStringLiteral("%1 \"%2\"").arg(domande ? QStringLiteral("dopo la risposta") : QStringLiteral("sulla strada"), b.text);
            return q ? vbNo : 0;
        case Fase::Salva:
            if (conferma(b)) return vbYes;
            if (ammesso(b)) {
                rifiuti << b.text;
                return vbOK;
            }
            inattese << QStringLiteral("al salvataggio \"%1\"").arg(b.text);
            return q ? vbNo : 0;
        }
        return 0;
    }
    QStringList conferme_;
    QList<Finestra::Rifiuto> ammessi_;
    QString controllo_;
    Fase fase_ = Fase::Cambio;
    Risposta r_ = Risposta::Si;
};

// Where the keys go: the widget with the focus and, in a box that takes typing, the
// caret and the selection.
struct Cursore {
    QPointer<QWidget> fuoco;
    bool linea = false;
    int posizione = -1;
    QString selezione;
    QString descrizione() const
    {
        if (!fuoco) return QStringLiteral("nessun fuoco");
        QString d = invista::descrivi(fuoco);
        if (linea) d += QStringLiteral(", cursore a %1, selezione \"%2\"").arg(posizione).arg(selezione);
        return d;
    }
};

Cursore cursore()
{
    Cursore c;
    c.fuoco = QApplication::focusWidget();
    if (auto *e = qobject_cast<QLineEdit *>(c.fuoco.data())) {
        c.linea = true;
        c.posizione = e->cursorPosition();
        c.selezione = e->selectedText();
    }
    return c;
}

// Which record the window shows, as the user reads it: its navigator's label, the item
// chosen in its list, what its boxes naming the record show.
QString posizione(QWidget *finestra)
{
    QStringList out;
    if (!finestra) return QString();
    // A navigator counts also on a panel not shown (a module's operation tabs hide it).
    for (hNav *n : finestra->findChildren<hNav *>())
        if (diQuesta(finestra, n) && !n->isHidden()) out << n->labelText();
    for (QTreeWidget *l : finestra->findChildren<QTreeWidget *>())
        if (diQuesta(finestra, l) && l->isVisible() && l->currentItem()) out << l->currentItem()->text(0);
    for (QComboBox *b : finestra->findChildren<QComboBox *>())
        if (diQuesta(finestra, b) && b->isVisible() && slxForm::chiave(b)) out << b->currentText();
    return out.join(QStringLiteral(" / "));
}

// A button of any kind: a push button, a check box, an option, the controls' own.
bool pulsanteDi(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const slxButton *>(w) || qobject_cast<const tbButton *>(w);
}

bool modificata(QWidget *finestra)
{
    slxForm *form = formDi(finestra);
    return form && (form->modified() || !form->entrateInSospeso(true).isEmpty());
}

bool aperta(const QPointer<QWidget> &finestra) { return finestra && finestra->isVisible(); }

// Whether the road went on: the window (or the register's panel, or the program) closed,
// or, for a move, the window on a record without changes. "" when it did.
QString proseguita(Strada s, const QPointer<QWidget> &finestra, const Controllo &c)
{
    switch (s) {
    case Strada::Navigatore:
    case Strada::Nuovo:
    case Strada::Salva:
    case Strada::TastoSalva:
        if (!aperta(finestra)) return QStringLiteral("la finestra si chiude");
        if (modificata(finestra)) return QStringLiteral("la finestra resta con la modifica");
        return QString();
    case Strada::Pannello:
        return c.w && c.w->isVisible() ? QStringLiteral("il pannello resta aperto") : QString();
    case Strada::Programma:
        return mainForm::instance() && mainForm::instance()->isVisible() ? QStringLiteral("il programma resta aperto") : QString();
    default:
        if (!aperta(finestra)) return QString();
        return QStringLiteral("la finestra resta aperta e mostra \"%1\"%2")
            .arg(c.w ? mostrato(c) : QString(), modificata(finestra) ? QStringLiteral(", con la modifica") : QStringLiteral(", senza modifiche"));
    }
}

// The outcome of one control on one road.
struct Esito {
    QString guasto;          // "" when none
    bool riusabile = false;  // the window still open, without changes: the next control may use it
    bool riavvia = false;    // the program must start again (closed, or a window left changed)
};

// The window closed without judging it (every question answered No), after a road that
// left it on a new record.
void chiudiSenzaGiudizio(QWidget *finestra)
{
    Copione cp;
    cp.fase(Copione::Fase::Libera);
    QPointer<QWidget> w(finestra);
    QString perche;
    if (!prendi(finestra, Strada::Chiudi, QString(), &perche) && w) prendi(finestra, Strada::Esc, QString(), &perche);
}

// The control of `finestra` that holds the widget `f`: its grid, its bound control, or
// itself.
QWidget *campoDi(QWidget *finestra, QWidget *f)
{
    for (QWidget *p = f; p && p != finestra; p = p->parentWidget())
        if (auto *g = qobject_cast<slxGrid *>(p)) return g;
    if (QWidget *b = slxForm::bindableOwner(f, finestra)) return b;
    return f;
}

QString descritto(QWidget *w) { return w ? invista::descrivi(w) : QStringLiteral("nessun controllo"); }

// Where the focus is after a save: in `dove` (the control the user was typing in), or in
// the window's first field (where a window takes the next record's typing). "" when so;
// else what has it.
QString fuocoDopoSalva(QWidget *finestra, QWidget *dove)
{
    slxForm *form = formDi(finestra);
    QWidget *f = QApplication::focusWidget();
    if (!form || !aperta(finestra)) return QString();
    if (dove && dentro(dove, f)) return QString();
    // A group of options is one control, the option chosen.
    if (auto *r = qobject_cast<QRadioButton *>(dove); r && gruppo(r).contains(qobject_cast<QRadioButton *>(f))) return QString();
    QWidget *primo = form->primoCampo();
    if (primo && dentro(campoDi(finestra, primo), f)) return QString();
    return QStringLiteral("il fuoco è su %1, né dove si scriveva (%2) né sul primo campo (%3)")
        .arg(descritto(f), descritto(dove), descritto(primo));
}

// "Salva" clicked with the mouse, after a road answered "Annulla" or as the road itself:
// no question; the change stored in its column, or refused with the window's own message.
// The fault, "" when none; `tenuto` when the window refused it and keeps it.
QString salva(QWidget *finestra, Copione &cp, const Controllo &c, Tipo tipo, const QString &dopo, const QString &db,
              const Fotografia &f0, const Riga &propria, bool *tenuto, bool tabPrima, bool conTasto = false)
{
    QPointer<QWidget> w(finestra);
    *tenuto = false;
    cp.fase(Copione::Fase::Salva);
    // Where the user is typing as he saves: the field that has the focus (the control
    // changed, the field a complete entry or the Tab before the click went on to), or the
    // control changed when the focus is on a button (a Tab that reached the save button).
    QPointer<QWidget> doveScrive;
    const auto dove = [&] {
        slxForm *form = formDi(finestra);
        QWidget *f = QApplication::focusWidget();
        doveScrive = form && dentro(finestra, f) && form->riprendeFuoco(f) ? campoDi(finestra, f) : c.w.data();
    };
    if (conTasto) {
        dove();
        // The key where the focus is: it takes in what is typed, as leaving the field.
        QString perche;
        if (!premiTastoDiSalva(finestra, &perche)) return perche;
    } else {
        if (tabPrima) {
            // The field left first: "Salva" comes on when a field is left.
            tasto(Qt::Key_Tab);
            pompa();
        }
        slxForm *form = formDi(finestra);
        QWidget *b = form ? form->saveButton() : nullptr;
        if (!b || !b->isVisible()) return QStringLiteral("nessun pulsante di salvataggio");
        if (!b->isEnabled()) return QStringLiteral("\"%1\" resta spento").arg(descriviPulsante(b));
        dove();
        clic(b);
    }
    if (!cp.rifiuti.isEmpty()) {
        // Refused with the window's own message: nothing stored, and the window keeps
        // showing what was typed, for the user to mend.
        *tenuto = true;
        const QString perche = cp.rifiuti.join(QStringLiteral(" / "));
        if (const QList<Differenza> ds = differenze(f0, fotografa(db)); !ds.isEmpty())
            return QStringLiteral("\"Salva\" rifiutato (%1) ma salvato: %2").arg(perche, elenco(ds));
        if (!aperta(w) || !c.w || !stessoValore(tipo, mostrato(c), dopo))
            return QStringLiteral("\"Salva\" rifiutato (%1), ma la finestra non mostra più \"%2\"%3")
                .arg(perche, dopo, aperta(w) && c.w ? QStringLiteral(" (mostra \"%1\")").arg(mostrato(c)) : QString());
        qInfo("%s: \"%s\" tenuto dalla finestra col suo messaggio (%s)", qPrintable(c.descrizione()), qPrintable(dopo),
              qPrintable(perche));
        return QString();
    }
    const Fotografia f1 = fotografa(db);
    const QList<Differenza> ds = differenze(f0, f1);
    if (const QString g = nellaSuaColonna(c, tipo, dopo, ds, f1, propria); !g.isEmpty()) return QStringLiteral("\"Salva\": ") + g;
    if (modificata(finestra)) return QStringLiteral("dopo \"Salva\" la finestra resta con modifiche");
    // The keyboard stays where the user was typing (the window's first field when that
    // one is gone), never on a button the next Enter would press.
    if (const QString g = fuocoDopoSalva(finestra, doveScrive); !g.isEmpty()) return QStringLiteral("dopo \"Salva\" ") + g;
    return QString();
}

// One change of `c` and the road, the question answered `r`, in the window `w` open now.
Esito giro(QWidget *w, const Finestra &f, Strada s, Risposta r, const QString &db, const QList<Controllo> &censo, Controllo c)
{
    Esito e;
    QPointer<QWidget> finestra(w);
    Copione cp(f);
    cp.controllo(c.descrizione());
    cp.fase(Copione::Fase::Cambio);
    auto conInattese = [&cp](QString g) {
        if (!cp.inattese.isEmpty()) {
            if (!g.isEmpty()) g += QStringLiteral("; ");
            g += QStringLiteral("box inatteso: ") + cp.inattese.join(QStringLiteral(" / "));
        }
        return g;
    };
    // After a fault: a window holding a change, or the program closed, means a new start.
    auto fine = [&](const QString &g) {
        e.guasto = conInattese(g);
        e.riusabile = aperta(finestra) && c.w && c.w->isVisible() && !modificata(finestra) && pulitoCon(finestra);
        e.riavvia = !e.riusabile && !pulitoCon(finestra);
        return e;
    };
    QString prima, dopo, perche;
    if (!ritrova(w, c)) return fine(QStringLiteral("non si ritrova nella finestra riaperta"));
    if (!raggiungi(w, c, &perche)) return fine(perche);
    const Fotografia f0 = fotografa(db);
    // The row the window shows, where the change is read back.
    Riga propria;
    if (const QString p = rigaPropria(f, w, f0, c, censo, &propria); !p.isEmpty()) return fine(p);
    const Tipo tipo = tipoDi(c);
    const QString testo = f.valore ? f.valore(c, mostrato(c)) : QString();
    if (!cambia(w, c, &prima, &dopo, &perche, testo)) return fine(perche);
    const QString cosa = QStringLiteral("\"%1\" -> \"%2\"").arg(prima, dopo);
    if (!cp.inattese.isEmpty()) return fine(cosa);
    // Stored at once (nothing to lose): in its column.
    if (const Fotografia subito = fotografa(db); !differenze(f0, subito).isEmpty()) {
        const QString g = nellaSuaColonna(c, tipo, dopo, differenze(f0, subito), subito, propria);
        return fine(g.isEmpty() ? g : QStringLiteral("%1 salvato subito: %2").arg(cosa, g));
    }

    if (s == Strada::Salva || s == Strada::TastoSalva) {
        bool tenuto = false;
        QString g = salva(w, cp, c, tipo, dopo, db, f0, propria, &tenuto, true, s == Strada::TastoSalva);
        if (!g.isEmpty()) g = cosa + QStringLiteral(": ") + g;
        if (tenuto) {
            // Refused, kept on screen: nothing lost, the window closed unjudged.
            chiudiSenzaGiudizio(w);
        }
        return fine(g);
    }

    const Cursore lasciato = cursore();
    const QString dove = posizione(w);
    cp.fase(Copione::Fase::Strada, r);
    if (!prendi(w, s, f.voce, &perche)) return fine(cosa + QStringLiteral(": ") + perche);
    const Fotografia f1 = fotografa(db);
    const QList<Differenza> ds = differenze(f0, f1);
    if (cp.domande == 0) {
        if (!ds.isEmpty()) return fine(QStringLiteral("%1 salvato senza domanda (%2)").arg(cosa, elenco(ds)));
        if (aperta(finestra) && modificata(finestra) && s != Strada::Pannello && s != Strada::Programma)
            return fine(QStringLiteral("%1: la strada non lascia la finestra, che resta aperta con la modifica, senza domanda").arg(cosa));
        return fine(QStringLiteral("%1 perso senza domanda, %2").arg(cosa, proseguita(s, finestra, c).isEmpty() ? QStringLiteral("la strada prosegue") : proseguita(s, finestra, c)));
    }
    if (!cp.inattese.isEmpty()) return fine(cosa);

    switch (r) {
    case Risposta::Si: {
        if (!cp.rifiuti.isEmpty()) {
            // Refused with the window's own message: the window keeps the change on screen,
            // nothing is lost (it needs more than this control). Told; then the road again,
            // answered No, goes on with nothing stored.
            if (!ds.isEmpty()) return fine(QStringLiteral("%1: rifiutato (%2) ma salvato in parte: %3").arg(cosa, cp.rifiuti.join(QStringLiteral(" / ")), elenco(ds)));
            if (!aperta(finestra) || !c.w || !stessoValore(tipo, mostrato(c), dopo))
                return fine(QStringLiteral("%1: rifiutato (%2), ma la finestra non resta con la modifica").arg(cosa, cp.rifiuti.join(QStringLiteral(" / "))));
            qInfo("%s: %s tenuto dalla finestra col suo messaggio (%s)", qPrintable(c.descrizione()), qPrintable(cosa),
                  qPrintable(cp.rifiuti.join(QStringLiteral(" / "))));
            cp.fase(Copione::Fase::Strada, Risposta::No);
            if (!prendi(w, s, f.voce, &perche)) return fine(cosa + QStringLiteral(", dopo il rifiuto: ") + perche);
            const QList<Differenza> ds2 = differenze(f0, fotografa(db));
            if (cp.domande != 1) return fine(QStringLiteral("%1, dopo il rifiuto la strada con \"No\": %2 domande").arg(cosa).arg(cp.domande));
            if (!cp.inattese.isEmpty()) return fine(cosa + QStringLiteral(", dopo il rifiuto"));
            if (!ds2.isEmpty()) return fine(QStringLiteral("%1, dopo il rifiuto \"No\" salva: %2").arg(cosa, elenco(ds2)));
            if (const QString p = proseguita(s, finestra, c); !p.isEmpty()) return fine(QStringLiteral("%1, dopo il rifiuto \"No\": %2").arg(cosa, p));
            return fine(QString());
        }
        if (const QString p = proseguita(s, finestra, c); !p.isEmpty()) return fine(QStringLiteral("%1: dopo \"Sì\" %2").arg(cosa, p));
        if (const QString g = nellaSuaColonna(c, tipo, dopo, ds, f1, propria); !g.isEmpty()) return fine(QStringLiteral("%1: \"Sì\": %2").arg(cosa, g));
        break;
    }
    case Risposta::No:
        if (!ds.isEmpty()) return fine(QStringLiteral("%1: dopo \"No\" l'archivio cambia: %2").arg(cosa, elenco(ds)));
        if (const QString p = proseguita(s, finestra, c); !p.isEmpty()) return fine(QStringLiteral("%1: dopo \"No\" %2").arg(cosa, p));
        break;
    case Risposta::Annulla: {
        if (!ds.isEmpty()) return fine(QStringLiteral("%1: dopo \"Annulla\" l'archivio cambia: %2").arg(cosa, elenco(ds)));
        if (s == Strada::Programma && !(mainForm::instance() && mainForm::instance()->isVisible()))
            return fine(QStringLiteral("%1: dopo \"Annulla\" il programma si chiude").arg(cosa));
        if (!aperta(finestra)) return fine(QStringLiteral("%1: dopo \"Annulla\" la finestra si chiude").arg(cosa));
        // A road begun by the user's click on the navigator's panel leaves the window on
        // that panel, the focus where the click put it: the change is kept there, unseen,
        // and "Salva" stores it.
        const bool suAltraScheda = s == Strada::Navigatore && altraScheda && c.w && !c.w->isVisible();
        if (!suAltraScheda && (!c.w || !c.w->isVisible())) {
            QStringList t;
            for (QTabBar *x : striscie(finestra)) t << QStringLiteral("%1:%2").arg(x->isVisible()).arg(x->currentIndex());
            return fine(QStringLiteral("%1: dopo \"Annulla\" il controllo non si vede più (schede %2, fuoco %3)").arg(cosa, t.join(QLatin1Char(',')), cursore().descrizione()));
        }
        if (!suAltraScheda && !stessoValore(tipo, mostrato(c), dopo)) return fine(QStringLiteral("%1: dopo \"Annulla\" mostra \"%2\"").arg(cosa, mostrato(c)));
        if (const QString ora = posizione(finestra); ora != dove)
            return fine(QStringLiteral("%1: dopo \"Annulla\" la finestra mostra un altro record (%2, era %3)").arg(cosa, ora, dove));
        // The focus where the user left it (in the control, or in the field after it when
        // a complete entry moved on by itself), with its caret and selection; a grid's
        // cell that Esc took in before the road gives the focus back to the cells.
        // A check box or an option of the record gets it back; another button that had it
        // gives it to the last field used.
        const Cursore ora = cursore();
        const bool cellaPresa = c.genere == Controllo::Cella && s == Strada::Esc && !ora.linea && dentro(c.w, ora.fuoco);
        slxForm *form = formDi(finestra);
        const bool daBottone = pulsanteDi(lasciato.fuoco) && form && !form->riprendeFuoco(lasciato.fuoco)
                            && form->campoDiImmissione(ora.fuoco);
        if (!cellaPresa && !daBottone && !suAltraScheda &&
            (ora.fuoco != lasciato.fuoco || ora.linea != lasciato.linea ||
             (ora.linea && (ora.posizione != lasciato.posizione || ora.selezione != lasciato.selezione))))
            return fine(QStringLiteral("%1: dopo \"Annulla\" il fuoco è su %2, era su %3").arg(cosa, ora.descrizione(), lasciato.descrizione()));
        if (!modificata(finestra)) return fine(QStringLiteral("%1: dopo \"Annulla\" la finestra non conta la modifica").arg(cosa));
        // Then the window's "Salva", clicked, stores it.
        bool tenuto = false;
        if (const QString g = salva(w, cp, c, tipo, dopo, db, f0, propria, &tenuto, false); !g.isEmpty()) return fine(cosa + QStringLiteral(" dopo \"Annulla\": ") + g);
        if (tenuto) chiudiSenzaGiudizio(w);
        break;
    }
    }
    if (!cp.inattese.isEmpty()) return fine(cosa);
    if (s == Strada::Nuovo && r != Risposta::Annulla && aperta(finestra)) {
        // A new record shown: closed, and the next control opens the window again (or,
        // when the new record will not let it close, the program starts again).
        chiudiSenzaGiudizio(w);
        Esito x = fine(QString());
        x.riusabile = false;
        x.riavvia = x.riavvia || aperta(finestra);
        return x;
    }
    return fine(QString());
}

} // namespace

Record recordDellaFinestra(const Finestra &f, QWidget *finestra) { return recordDi(f, finestra); }

bool rigaDelRecordIn(const Fotografia &f, const Record &r, QString *tavola, qint64 *id)
{
    Riga riga;
    if (!rigaDelRecord(f, r, &riga).isEmpty()) return false;
    *tavola = riga.tavola;
    *id = riga.id;
    return true;
}

QStringList spazza(const Finestra &f, Strada s, Risposta r, const Programma &p, QStringList *visti)
{
    QStringList guasti;
    QList<Controllo> censo;
    chiudiLettura();
    {
        ScriptedMessages sm;
        if (!f.usa([&](QWidget *w) { censo = censisci(w, f.escludi, f.colonna); }))
            return {QStringLiteral("%1: la finestra non si apre").arg(f.nome)};
    }
    if (censo.isEmpty()) return {QStringLiteral("%1: nessun controllo trovato").arg(f.nome)};
    const bool dueVolte = s == Strada::Salva || s == Strada::TastoSalva;
    qsizetype i = 0;
    while (i < censo.size()) {
        bool riavviare = false, entrata = false;
        {
            ScriptedMessages sm;
            const bool ok = f.usa([&](QWidget *w) {
                entrata = true;
                QPointer<QWidget> finestra(w);
                while (i < censo.size() && finestra && finestra->isVisible()) {
                    const Controllo &c = censo[i];
                    if (visti) *visti << c.descrizione();
                    Esito e = giro(w, f, s, r, p.db, censo, c);
                    // "Salva" leaves the window on the record: the control is changed once
                    // more (back) and stored again.
                    if (dueVolte && e.guasto.isEmpty() && e.riusabile && finestra && finestra->isVisible()) {
                        e = giro(w, f, s, r, p.db, censo, c);
                        // A control the save closed (SA1's "Esportata" once the mark is
                        // cleared: only an export sets it again) takes no second change.
                        if (e.guasto == QLatin1String("non visibile o non attivo")) {
                            qInfo("%s: chiuso dopo il salvataggio", qPrintable(c.descrizione()));
                            e.guasto.clear();
                        }
                        if (!e.guasto.isEmpty()) e.guasto.prepend(QStringLiteral("al secondo cambio: "));
                    }
                    ++i;
                    if (!e.guasto.isEmpty()) guasti << QStringLiteral("%1: %2").arg(c.descrizione(), e.guasto);
                    if (e.riavvia) riavviare = true;
                    if (!e.riusabile) break;
                }
            });
            if (!ok && !entrata) {
                guasti << QStringLiteral("%1: la finestra non si apre").arg(censo[i].descrizione());
                ++i;
                riavviare = true;
            }
        }
        if (riavviare || !pulito()) {
            if (!riavvia(p)) {
                guasti << QStringLiteral("il programma non riparte");
                break;
            }
        }
    }
    return guasti;
}

namespace {
// The field `c` of the window `w` reached as the user reaches it and typed over with `testo`,
// the focus left in it, the script `cp` answering for it (its own refusal `messaggio`, by the
// rule `regola`, admitted); what it shows then in `scritto`. "" or the fault.
QString scriviRifiutato(QWidget *w, Controllo &c, Copione &cp, const QString &regola, const QString &messaggio,
                        const QString &testo, QString *scritto)
{
    QString perche;
    if (!ritrova(w, c) || !raggiungi(w, c, &perche)) return perche;
    cp.controllo(c.descrizione());
    cp.ammetti({QStringLiteral("."), regola, messaggio});
    cp.fase(Copione::Fase::Cambio);
    tasto(Qt::Key_Home);
    tasto(Qt::Key_End, Qt::ShiftModifier);
    tasto(Qt::Key_Delete);
    scrivi(testo);
    pompa();
    *scritto = mostrato(c);
    if (!cp.inattese.isEmpty()) return QStringLiteral("box inatteso: ") + cp.inattese.join(QStringLiteral(" / "));
    return QString();
}
} // namespace

QStringList dopoRifiuto(const Finestra &f, Strada s, const Programma &p, QString *campo)
{
    QStringList guasti;
    chiudiLettura();
    if (campo) campo->clear();
    ScriptedMessages sm;
    const bool ok = f.usa([&](QWidget *w) {
        QPointer<QWidget> finestra(w);
        Controllo c;
        for (const Controllo &x : censisci(w, f.escludi, f.colonna))
            if (x.genere == Controllo::Campo && tipoDi(x) == Tipo::Data) {
                c = x;
                break;
            }
        if (!c.w) return;
        if (campo) *campo = c.descrizione();
        auto guasto = [&](const QString &g) { guasti << QStringLiteral("%1: %2").arg(c.descrizione(), g); };
        QString perche, scritto;
        const Fotografia f0 = fotografa(p.db);
        // A day February has not: the field's own refusal.
        Copione cp(f);
        if (const QString g = scriviRifiutato(w, c, cp, QStringLiteral("data inesistente"), slxText::msgDataNonValida,
                                              QStringLiteral("31022025"), &scritto);
            !g.isEmpty())
            return guasto(g);
        // The road, "Sì": the question, then the field's refusal.
        cp.fase(Copione::Fase::Strada, Risposta::Si);
        if (!prendi(w, s, f.voce, &perche)) return guasto(perche);
        if (cp.domande != 1) {
            QStringList altro = cp.rifiuti + cp.inattese;
            const QString p = proseguita(s, finestra, c);
            return guasto(QStringLiteral("la strada con \"%1\": %2 domande (%3), %4")
                              .arg(scritto)
                              .arg(cp.domande)
                              .arg(altro.isEmpty() ? QStringLiteral("nessun box") : altro.join(QStringLiteral(" / ")),
                                   p.isEmpty() ? QStringLiteral("la strada prosegue") : p));
        }
        if (cp.rifiuti.size() != 1) return guasto(QStringLiteral("\"Sì\" con \"%1\": %2 messaggi (%3)").arg(scritto).arg(cp.rifiuti.size()).arg(cp.rifiuti.join(QStringLiteral(" / "))));
        if (!cp.inattese.isEmpty()) return guasto(QStringLiteral("box inatteso: ") + cp.inattese.join(QStringLiteral(" / ")));
        if (!aperta(finestra) || !c.w || mostrato(c) != scritto)
            return guasto(QStringLiteral("dopo il rifiuto la finestra non resta con \"%1\"").arg(scritto));
        if (!dentro(bersaglio(c), QApplication::focusWidget()))
            return guasto(QStringLiteral("dopo il rifiuto il fuoco è su %1").arg(cursore().descrizione()));
        // The road again, "No": one question, the road goes on, nothing stored.
        cp.fase(Copione::Fase::Strada, Risposta::No);
        if (!prendi(w, s, f.voce, &perche)) return guasto(QStringLiteral("dopo il rifiuto: ") + perche);
        if (cp.domande != 1) return guasto(QStringLiteral("dopo il rifiuto la strada con \"No\": %1 domande").arg(cp.domande));
        if (!cp.inattese.isEmpty()) return guasto(QStringLiteral("box inatteso dopo il rifiuto: ") + cp.inattese.join(QStringLiteral(" / ")));
        if (const QList<Differenza> ds = differenze(f0, fotografa(p.db)); !ds.isEmpty())
            return guasto(QStringLiteral("dopo il rifiuto \"No\" l'archivio cambia: ") + elenco(ds));
        if (const QString g = proseguita(s, finestra, c); !g.isEmpty()) return guasto(QStringLiteral("dopo il rifiuto \"No\": ") + g);
    });
    if (!ok) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!pulito() && !riavvia(p)) guasti << QStringLiteral("il programma non riparte");
    return guasti;
}

QStringList rifiutoDalTasto(const Finestra &f, const Programma &p, QString *campo)
{
    QStringList guasti;
    chiudiLettura();
    if (campo) campo->clear();
    ScriptedMessages sm;
    const bool ok = f.usa([&](QWidget *w) {
        QPointer<QWidget> finestra(w);
        // The field and what it refuses: a date that does not exist, a postcode of three digits.
        Controllo c;
        QString testo, messaggio;
        const QList<Controllo> censo = censisci(w, f.escludi, f.colonna);
        for (const Controllo &x : censo)
            if (x.genere == Controllo::Campo && tipoDi(x) == Tipo::Data) {
                c = x;
                testo = QStringLiteral("31022025");
                messaggio = slxText::msgDataNonValida;
                break;
            }
        for (const Controllo &x : censo)
            if (!c.w && x.genere == Controllo::Campo && x.scrittura.nome.endsWith(QLatin1String("cap"), Qt::CaseInsensitive)) {
                c = x;
                testo = QStringLiteral("123");
                messaggio = msgCapErrato;
            }
        if (!c.w) return;
        if (campo) *campo = c.descrizione();
        auto guasto = [&](const QString &g) { guasti << QStringLiteral("%1: %2").arg(c.descrizione(), g); };
        QString perche, scritto;
        const Fotografia f0 = fotografa(p.db);
        // The field's own refusal, the one box the key may show.
        Copione cp(f);
        if (const QString g = scriviRifiutato(w, c, cp, QStringLiteral("il rifiuto del campo"), messaggio, testo, &scritto); !g.isEmpty())
            return guasto(g);
        if (!dentro(bersaglio(c), QApplication::focusWidget()))
            return guasto(QStringLiteral("\"%1\" scritto, il fuoco è su %2").arg(scritto, cursore().descrizione()));
        cp.fase(Copione::Fase::Salva);
        if (!premiTastoDiSalva(w, &perche)) return guasto(perche);
        if (cp.rifiuti != QStringList{messaggio})
            return guasto(QStringLiteral("il tasto con \"%1\": %2 messaggi (%3), non \"%4\"")
                              .arg(scritto)
                              .arg(cp.rifiuti.size())
                              .arg(cp.rifiuti.join(QStringLiteral(" / ")), messaggio));
        if (!cp.inattese.isEmpty()) return guasto(QStringLiteral("box inatteso: ") + cp.inattese.join(QStringLiteral(" / ")));
        if (const QList<Differenza> ds = differenze(f0, fotografa(p.db)); !ds.isEmpty())
            return guasto(QStringLiteral("rifiutato ma salvato: ") + elenco(ds));
        if (!aperta(finestra) || !c.w || mostrato(c) != scritto)
            return guasto(QStringLiteral("dopo il rifiuto la finestra non resta con \"%1\"").arg(scritto));
        if (!dentro(bersaglio(c), QApplication::focusWidget()))
            return guasto(QStringLiteral("dopo il rifiuto il fuoco è su %1").arg(cursore().descrizione()));
        // Refused, kept on screen: the window closed unjudged.
        chiudiSenzaGiudizio(w);
    });
    if (!ok) guasti << QStringLiteral("%1: la finestra non si apre").arg(f.nome);
    if (!pulito() && !riavvia(p)) guasti << QStringLiteral("il programma non riparte");
    return guasti;
}

// ---- the program of a sweep ------------------------------------------------------------------

bool avvia(const Programma &p)
{
    if (p.dimentica) p.dimentica();
    if (!sheettest::startMostrato(p.cartella, p.db, p.sa1, p.registra)) return false;
    // Nothing of the sweep is drawn (the windows' drawing has tests of its own): the main
    // window paints nothing, a third of the run's time.
    mainForm::instance()->setUpdatesEnabled(false);
    pompa();
    return true;
}

bool riavvia(const Programma &p)
{
    fineCaso();
    return avvia(p);
}

bool nuovoCaso(const Programma &p)
{
    chiudiLettura();
    QFile::remove(p.cartella + QStringLiteral("/qub2026.ini"));
    QFile::remove(p.db);
    if (!QFile::copy(p.base, p.db)) return false;
    sheettest::setUpCase();
    return avvia(p);
}

void fineCaso()
{
    MsgService::setAnswerHook({});
    {
        ScriptedMessages no;
        for (int i = 0; i < 8; ++i) no.answer(vbNo);
        sheettest::tearDown();
    }
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

} // namespace strade
