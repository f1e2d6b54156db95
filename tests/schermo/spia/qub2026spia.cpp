// A test build of the program that tells where its controls are: the program's own body
// (programma.h), the same start-up, windows, message service (real boxes), event loops and
// end, with an observer that only reads. The tests of tests/schermo start it on a real X
// server and work it with keys and clicks sent through the server; what the observer
// says is where to point (the controls draw their captions themselves, which nothing
// outside the process can read) and which windows of the work area are open.
//
// Standard output: "avviato" once the start-up is over, then one line for each line read
// on standard input, beginning with the request's word:
//   punto campo <didascalia>    the entry field beside the caption (its right end, where
//                               a click leaves the caret after the text)
//   punto pulsante <testo>      a button shown and enabled with that caption (the one of
//                               the window of the work area that is active, else any)
//   punto suggerimento <testo>  a control shown and enabled whose tool tip is that text (a
//                               button with a picture and no caption)
//   punto menu <testo>          an entry of the menu bar
//   punto voce <testo>          an entry of the menu open
//   punto chiusura <titolo>     the close box of the frame of the window of the work area
//                               whose title starts with <titolo>
//   punto risposta <testo>      a button of the box shown
//   punto cella <codice> <n>    the cell of column n of the row of a grid shown whose
//                               first column reads <codice>
//   punto scheda <testo>        the tab of a tab strip shown that reads <testo>
//   punto elemento <testo>      the row of a list shown with a column that reads <testo>
//     each answered "punto X Y" (the screen's coordinates) or "punto -" (not shown);
//   tasti <tasto>               "tasti P R": the presses and releases of that key ("Return",
//                               "Shift": Qt's portable name) the window system has handed
//                               the program so far, each once, whatever the controls did
//                               with it: a key sent through the server has reached the
//                               program once they count it, and every key sent before it
//   comparse <classe>           "comparse N": how many times a window of that class (a box
//                               "QMessageBox", a list "listDic") has been shown so far
//   stato                       "stato" and, separated by tabs: "finestre=" the titles of
//                               the windows of the work area (and of the modules docked
//                               below their sheet) shown, by "|"; "modale=" the class of the
//                               modal window up ("" none); "fuoco=" the control with the
//                               focus (its class and name); "testo=" the text of the box
//                               with the focus and "cursore=" its caret; "pronto=" 1 when
//                               the box up takes keys (its default button marked: the key
//                               guard marks it once a key pressed would answer the box);
//                               "attiva=" the window the program has active (its id on the
//                               server, "" none): whether the server gives it the keys is
//                               for the test to ask the server.
//   principale                  "principale X Y L A F": the main window's area as the
//                               program has it (where it draws, on the screen's
//                               coordinates, and its size) and F 1 when a window of the
//                               program is active; "principale -" when it is not shown
// A request is answered from the event loop that runs at that moment (a box's too), so
// the answer tells the state between two events.
#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <cstdio>
#include <tuple>
#include <unistd.h>
#include "comboCom.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "programma.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"

namespace {

void rispondi(const QString &riga)
{
    const QByteArray b = riga.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    std::fflush(stdout);
}

QString senzaTasto(QString s) { return s.remove(QLatin1Char('&')).simplified(); }

QString punto(const QWidget *w, QPoint p)
{
    if (!w || !w->isVisible()) return QStringLiteral("punto -");
    const QPoint g = w->mapToGlobal(p);
    return QStringLiteral("punto %1 %2").arg(g.x()).arg(g.y());
}

QString centro(const QWidget *w) { return w ? punto(w, w->rect().center()) : QStringLiteral("punto -"); }

// The windows whose controls are searched: the active one of the work area first (with
// what is docked inside it), then every other window shown.
QList<QWidget *> finestre()
{
    QList<QWidget *> out;
    if (QWidget *m = QApplication::activeModalWidget()) out << m;
    if (mainForm *m = mainForm::instance()) {
        if (QMdiArea *a = m->findChild<QMdiArea *>())
            if (QMdiSubWindow *s = a->activeSubWindow()) out << s;
        out << m;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !out.contains(w)) out << w;
    return out;
}

QString didascalia(const QWidget *w)
{
    if (auto *b = qobject_cast<const slxButton *>(w)) return senzaTasto(b->Caption());
    if (auto *b = qobject_cast<const tbButton *>(w)) return senzaTasto(b->Caption());
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) return senzaTasto(b->text());
    if (auto *l = qobject_cast<const slxLabel *>(w)) return senzaTasto(l->Caption());
    return QString();
}

bool attivo(const QWidget *w) { return w->isVisible() && w->isEnabled(); }

QString pulsante(const QString &testo)
{
    for (QWidget *f : finestre())
        for (QWidget *w : f->findChildren<QWidget *>())
            if (attivo(w) && (qobject_cast<slxButton *>(w) || qobject_cast<tbButton *>(w) || qobject_cast<QAbstractButton *>(w)) &&
                didascalia(w) == testo)
                return centro(w);
    return QStringLiteral("punto -");
}

QString suggerimento(const QString &testo)
{
    for (QWidget *f : finestre())
        for (QWidget *w : f->findChildren<QWidget *>())
            if (attivo(w) && w->toolTip() == testo) return centro(w);
    return QStringLiteral("punto -");
}

// The field on the right of the caption, on its row: an entry field, a unit box, a
// municipality box or a list.
QString campo(const QString &testo)
{
    const QString cercato = senzaTasto(testo);
    for (QWidget *f : finestre())
        for (slxLabel *l : f->findChildren<slxLabel *>()) {
            if (!l->isVisible()) continue;
            QString c = senzaTasto(l->Caption());
            if (c.endsWith(QLatin1Char(':'))) c.chop(1);
            if (c != cercato) continue;
            const QRect r(l->mapToGlobal(QPoint(0, 0)), l->size());
            QWidget *scelto = nullptr;
            int distanza = 1 << 20;
            for (QWidget *w : f->findChildren<QWidget *>()) {
                if (!attivo(w) || !(qobject_cast<slxText *>(w) || qobject_cast<comboCom *>(w) || qobject_cast<comboKgt *>(w) ||
                                    qobject_cast<slxCombo *>(w)))
                    continue;
                const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
                if (g.center().y() < r.top() - 2 || g.center().y() > r.bottom() + 2 || g.left() < r.right() - 4) continue;
                if (g.left() - r.right() < distanza) {
                    distanza = g.left() - r.right();
                    scelto = w;
                }
            }
            if (auto *t = qobject_cast<slxText *>(scelto)) return punto(t->Testo(), QPoint(t->Testo()->width() - 3, t->Testo()->height() / 2));
            if (scelto) return centro(scelto);
        }
    return QStringLiteral("punto -");
}

// The main window where the program has it: its area on the screen (without the frame
// the window manager puts around it), and whether one of the program's windows is active.
QString principale()
{
    mainForm *m = mainForm::instance();
    if (!m || !m->isVisible()) return QStringLiteral("principale -");
    const QPoint g = m->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("principale %1 %2 %3 %4 %5")
        .arg(g.x())
        .arg(g.y())
        .arg(m->width())
        .arg(m->height())
        .arg(QApplication::activeWindow() ? 1 : 0);
}

QMenuBar *barra() { return mainForm::instance() ? mainForm::instance()->menuBar() : nullptr; }

QString menu(const QString &testo)
{
    QMenuBar *b = barra();
    if (!b) return QStringLiteral("punto -");
    for (QAction *a : b->actions())
        if (a->isVisible() && senzaTasto(a->text()) == testo) return punto(b, b->actionGeometry(a).center());
    return QStringLiteral("punto -");
}

QString voce(const QString &testo)
{
    auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!m) return QStringLiteral("punto -");
    for (QAction *a : m->actions())
        if (a->isVisible() && senzaTasto(a->text()) == testo) return punto(m, m->actionGeometry(a).center());
    return QStringLiteral("punto -");
}

QString chiusura(const QString &titolo)
{
    mainForm *m = mainForm::instance();
    QMdiArea *area = m ? m->findChild<QMdiArea *>() : nullptr;
    if (!area) return QStringLiteral("punto -");
    for (QMdiSubWindow *s : area->subWindowList()) {
        if (!s->isVisible() || !s->widget() || !s->widget()->windowTitle().startsWith(titolo)) continue;
        QStyleOptionTitleBar opt;
        opt.initFrom(s);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = s->windowFlags();
        opt.titleBarState = int(s->windowState());
        if (area->activeSubWindow() == s) opt.titleBarState |= QStyle::State_Active;
        opt.rect = QRect(0, 0, s->width(), s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, s));
        const QRect r = s->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, s);
        if (r.isValid()) return punto(s, r.center());
    }
    return QStringLiteral("punto -");
}

QString risposta(const QString &testo)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) return QStringLiteral("punto -");
    for (QAbstractButton *b : box->buttons())
        if (attivo(b) && senzaTasto(b->text()) == testo) return centro(b);
    return QStringLiteral("punto -");
}

QString scheda(const QString &testo)
{
    for (QWidget *f : finestre())
        for (QTabBar *t : f->findChildren<QTabBar *>())
            for (int i = 0; attivo(t) && i < t->count(); ++i)
                if (senzaTasto(t->tabText(i)) == testo) return punto(t, t->tabRect(i).center());
    return QStringLiteral("punto -");
}

QString elemento(const QString &testo)
{
    for (QWidget *f : finestre())
        for (QTreeWidget *l : f->findChildren<QTreeWidget *>()) {
            if (!attivo(l)) continue;
            for (int i = 0; i < l->topLevelItemCount(); ++i) {
                QTreeWidgetItem *it = l->topLevelItem(i);
                for (int c = 0; c < l->columnCount(); ++c)
                    if (it->text(c).trimmed() == testo) {
                        l->scrollToItem(it);
                        return punto(l->viewport(), l->visualItemRect(it).center());
                    }
            }
        }
    return QStringLiteral("punto -");
}

QString cella(const QString &codice, int colonna)
{
    for (QWidget *f : finestre())
        for (slxGrid *g : f->findChildren<slxGrid *>()) {
            if (!g->isVisible()) continue;
            for (int r = 1; r <= g->Rows(); ++r)
                if (g->cellText(r, 1) == codice) {
                    QTableView *v = g->cellArea();
                    const QModelIndex i = v->model()->index(r - 1, colonna - 1);
                    v->scrollTo(i);
                    return punto(v->viewport(), v->visualRect(i).center());
                }
        }
    return QStringLiteral("punto -");
}

QString stato()
{
    QStringList titoli;
    if (mainForm *m = mainForm::instance())
        for (QWidget *w : m->formCaricati())
            if (w->isVisible()) titoli << w->windowTitle();
    QWidget *f = QApplication::focusWidget();
    QString fuoco, testo, cursore;
    if (f) {
        QWidget *o = f;
        for (QWidget *p = f; p; p = p->parentWidget())
            if (qobject_cast<slxText *>(p) || qobject_cast<slxGrid *>(p) || qobject_cast<comboCom *>(p) || qobject_cast<comboKgt *>(p)) {
                o = p;
                break;
            }
        fuoco = QStringLiteral("%1:%2").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
        if (auto *e = qobject_cast<QLineEdit *>(f)) {
            testo = e->text();
            cursore = QString::number(e->cursorPosition());
        }
    }
    QWidget *modale = QApplication::activeModalWidget();
    const QWidget *attiva = QApplication::activeWindow();
    bool pronto = false;
    if (auto *box = qobject_cast<QMessageBox *>(modale); box && box->isVisible())
        for (QAbstractButton *b : box->buttons())
            if (auto *p = qobject_cast<QPushButton *>(b); p && p->isDefault()) pronto = true;
    return QStringList{QStringLiteral("stato"), QStringLiteral("finestre=") + titoli.join(QLatin1Char('|')),
                       QStringLiteral("modale=") + (modale ? QString::fromLatin1(modale->metaObject()->className()) : QString()),
                       QStringLiteral("fuoco=") + fuoco, QStringLiteral("testo=") + testo, QStringLiteral("cursore=") + cursore,
                       QStringLiteral("pronto=") + (pronto ? QStringLiteral("1") : QStringLiteral("0")),
                       QStringLiteral("attiva=") + (attiva && attiva->internalWinId() ? QString::number(attiva->internalWinId()) : QString())}
        .join(QLatin1Char('\t'));
}

// What came into the program, counted as it comes (before any control or filter of the
// program sees it): the keys, and the windows shown.
class Contatore : public QObject {
public:
    using QObject::QObject;
    QHash<QString, QPair<int, int>> tasti;   // by the key's name: presses, releases
    QHash<QString, int> comparse;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key is handed on to each parent of its receiver: counted once. The keys the
            // program sends itself (no time: the Tab of an Enter in a field) are not counted.
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->timestamp() == 0) break;
            const bool premuto = e->type() == QEvent::KeyPress;
            const auto chiave = std::make_tuple(premuto, k->key(), k->timestamp());
            if (chiave != ultimo_) {
                QPair<int, int> &n = tasti[QKeySequence(k->key()).toString(QKeySequence::PortableText)];
                (premuto ? n.first : n.second)++;
            }
            ultimo_ = chiave;
            break;
        }
        case QEvent::Show:
            if (o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) ++comparse[QString::fromLatin1(o->metaObject()->className())];
            break;
        default:
            break;
        }
        return false;
    }
private:
    std::tuple<bool, int, quint64> ultimo_{false, 0, 0};
};

Contatore *contatore = nullptr;

QString esegui(const QString &riga)
{
    const QString parola = riga.section(QLatin1Char(' '), 0, 0);
    if (parola == QLatin1String("stato")) return stato();
    if (parola == QLatin1String("tasti")) {
        const QPair<int, int> n = contatore->tasti.value(riga.section(QLatin1Char(' '), 1, 1));
        return QStringLiteral("tasti %1 %2").arg(n.first).arg(n.second);
    }
    if (parola == QLatin1String("comparse"))
        return QStringLiteral("comparse %1").arg(contatore->comparse.value(riga.section(QLatin1Char(' '), 1, 1)));
    if (parola == QLatin1String("principale")) return principale();
    if (parola != QLatin1String("punto")) return QStringLiteral("? ") + riga;
    const QString cosa = riga.section(QLatin1Char(' '), 1, 1);
    const QString resto = riga.section(QLatin1Char(' '), 2);
    if (cosa == QLatin1String("campo")) return campo(resto);
    if (cosa == QLatin1String("pulsante")) return pulsante(resto);
    if (cosa == QLatin1String("suggerimento")) return suggerimento(resto);
    if (cosa == QLatin1String("menu")) return menu(resto);
    if (cosa == QLatin1String("voce")) return voce(resto);
    if (cosa == QLatin1String("chiusura")) return chiusura(resto);
    if (cosa == QLatin1String("risposta")) return risposta(resto);
    if (cosa == QLatin1String("scheda")) return scheda(resto);
    if (cosa == QLatin1String("elemento")) return elemento(resto);
    if (cosa == QLatin1String("cella")) return cella(resto.section(QLatin1Char(' '), 0, 0), resto.section(QLatin1Char(' '), 1, 1).toInt());
    return QStringLiteral("? ") + riga;
}

// The requests, read from standard input as they come.
void ascolta()
{
    auto *n = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    auto *buffer = new QByteArray;
    QObject::connect(n, &QSocketNotifier::activated, qApp, [n, buffer] {
        char b[4096];
        const ssize_t letti = ::read(STDIN_FILENO, b, sizeof b);
        if (letti <= 0) {
            n->setEnabled(false);
            return;
        }
        buffer->append(b, int(letti));
        for (qsizetype i; (i = buffer->indexOf('\n')) >= 0;) {
            const QString riga = QString::fromUtf8(buffer->left(i)).trimmed();
            buffer->remove(0, i + 1);
            if (!riga.isEmpty()) rispondi(esegui(riga));
        }
    });
}

} // namespace

int main(int argc, char **argv)
{
    return eseguiProgramma(argc, argv, [] {
        // Installed last, it is asked first: it sees every key before the program's filters.
        contatore = new Contatore(qApp);
        qApp->installEventFilter(contatore);
        ascolta();
        rispondi(QStringLiteral("avviato"));
    });
}
