// The windowing half of the message service, of the hourglass pointer and of the opening
// of a file (finestre.h): the only object of the platform that needs the windowing
// libraries. It registers itself as the program loads.
#include "finestre.h"
#include "filtriProgramma.h"
#include "itformat.h"
#include "msgservice.h"
#include "tastoInvio.h"
#include "tastoTenuto.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

// What the build's link option QUB_CON_FINESTRE asks for: it brings this object into every
// program with windows.
extern "C" void qubFinestre() {}

namespace {

// The answers that are words carry their initial as access key, as the system's boxes
// do: S answers "Sì", N "No" (a letter alone, in a box).
QString buttonText(int answer)
{
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Annulla");
    case vbAbort: return QStringLiteral("&Interrompi");
    case vbRetry: return QStringLiteral("&Riprova");
    case vbIgnore: return QStringLiteral("&Ignora");
    case vbYes: return QStringLiteral("&Sì");
    case vbNo: return QStringLiteral("&No");
    }
    return QString();
}

QMessageBox::ButtonRole roleOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::AcceptRole;
    case vbCancel: return QMessageBox::RejectRole;
    case vbAbort: return QMessageBox::RejectRole;
    case vbRetry: return QMessageBox::AcceptRole;
    case vbIgnore: return QMessageBox::AcceptRole;
    case vbYes: return QMessageBox::YesRole;
    case vbNo: return QMessageBox::NoRole;
    }
    return QMessageBox::AcceptRole;
}

QString titleOrDefault(const QString &title)
{
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// ---- the window a box gives the keyboard back to

// The windows of the program that were active, the last one first (a few).
QList<QPointer<QWidget>> &attivate()
{
    static QList<QPointer<QWidget>> l;
    return l;
}

// ---- the input being handled: its time in the window system's clock, and when it came
// in the program's own (the moment a box appears is measured from it)

qint64 orologio()
{
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.elapsed();
}

struct UltimoInput {
    quint32 tempo = 0;     // the event's own time; 0: none yet
    qint64 arrivo = 0;     // orologio() when it came
};

UltimoInput &ultimoInput()
{
    static UltimoInput u;
    return u;
}

// A key or a click with its time, seen as it comes (before any control handles it).
void segnaInput(QEvent *e)
{
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return;
    }
    const auto t = quint32(static_cast<QInputEvent *>(e)->timestamp());
    UltimoInput &u = ultimoInput();
    if (t == 0 || t == u.tempo) return;
    u.tempo = t;
    u.arrivo = orologio();
}

// Follows the activation of the program's windows (installed when the application starts).
class SeguiAttivazioni : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        segnaInput(e);
        if (e->type() == QEvent::WindowActivate && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow()) {
            auto &l = attivate();
            l.removeAll(QPointer<QWidget>());
            l.removeAll(static_cast<QWidget *>(o));
            l.prepend(static_cast<QWidget *>(o));
            while (l.size() > 8) l.removeLast();
        }
        return false;
    }
};

void seguiAttivazioni()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new SeguiAttivazioni(app));
}

// What a box or a dialog takes the keyboard from: the window active when it opens and
// the control of that window that has the focus. When no window is active (a box asked
// right after a list or another box closed, before the activation given back has come)
// it is the window active last that is still shown, with the control it left focused;
// not so for a scripted answer (`ancheUltima` false), as the tests' windows are seldom
// active: it gives back only what it took.
struct Ritorno {
    QPointer<QWidget> finestra;
    QPointer<QWidget> fuoco;
};

Ritorno primaDelBox(bool ancheUltima = true)
{
    Ritorno r;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return r;
    r.finestra = ancheUltima ? finestraDellaTastiera() : QApplication::activeWindow();
    r.fuoco = QApplication::focusWidget();
    if (!r.fuoco && r.finestra) r.fuoco = r.finestra->focusWidget();
    return r;
}

// After the box has closed: that window is active again and the control has the focus
// again (given when the activation comes, if it has not come yet).
void restituisci(const Ritorno &r)
{
    if (r.finestra && QApplication::activeWindow() != r.finestra) riattiva(r.finestra);
    // Never onto a command the next Enter would press: where the user was typing
    // (ritornoFuoco).
    QWidget *fuoco = r.fuoco ? ritornoFuoco(r.fuoco) : nullptr;
    if (fuoco && fuoco->isVisible() && fuoco->isEnabled() && QApplication::focusWidget() != fuoco)
        fuoco->setFocus(Qt::OtherFocusReason);
}

// Runs `fatto` when the widget it watches is shown.
class AllaComparsa : public QObject {
public:
    explicit AllaComparsa(std::function<void()> fatto) : fatto_(std::move(fatto)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show) fatto_();
        return false;
    }
private:
    std::function<void()> fatto_;
};

int showRealBox(const QString &text, int style, const QString &title, const Ritorno &prima)
{
    const QList<int> answers = msgstyle::answers(style);

    QMessageBox box(prima.finestra);
    box.setWindowTitle(titleOrDefault(title));
    box.setText(msgstyle::normalizeLineBreaks(text));
    box.setTextFormat(Qt::PlainText);
    switch (msgstyle::icon(style)) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QHash<QAbstractButton *, int> codes;
    QAbstractButton *escape = nullptr;
    QList<QPushButton *> pulsanti;
    QPushButton *predefinito = nullptr;
    for (int i = 0; i < answers.size(); ++i) {
        QPushButton *b = box.addButton(buttonText(answers[i]), roleOf(answers[i]));
        codes.insert(b, answers[i]);
        pulsanti << b;
        if (i == msgstyle::defaultButtonIndex(style)) {
            box.setDefaultButton(b);
            predefinito = b;
        }
        // Esc answers Cancel where there is one, OK on a box with OK alone.
        if (answers[i] == vbCancel || (answers.size() == 1 && answers[i] == vbOK))
            escape = b;
    }
    if (escape)
        box.setEscapeButton(escape);
    // No key typed before the box appeared answers it (GuardiaTasti): every key of the
    // program while it is up, as no other window takes keys meanwhile. Until a key would
    // be taken no button looks the default one nor shows the focus mark; then the default
    // button does, with the focus (a click works all along).
    const auto aspetto = [&box, pulsanti, predefinito](bool prende) {
        if (!box.isVisible() && prende) return;   // answered already
        for (QPushButton *b : pulsanti) {
            b->setAutoDefault(prende);
            b->setDefault(prende && b == predefinito);
        }
        box.setAttribute(Qt::WA_KeyboardFocusChange, prende);
        if (prende && predefinito && box.focusWidget() != predefinito) predefinito->setFocus(Qt::OtherFocusReason);
        box.update();
        for (QPushButton *b : pulsanti) b->update();
    };
    GuardiaTasti guardia({}, aspetto);
    // It appears when it is shown: the reaction time counts from then, and the look is
    // set over what showing the box sets itself (its button box makes a button default).
    AllaComparsa comparsa([&guardia] { guardia.apparsa(); });
    box.installEventFilter(&comparsa);
    box.exec();
    int answer = 0;
    if (box.clickedButton())
        answer = codes.value(box.clickedButton(), 0);
    else if (escape)
        answer = codes.value(escape, 0);
    return answer;
}

// The files a file dialog lists, their size, kind and date in Italian. The toolkit's list
// writes the size and the date by the machine's locale ("1.27 MiB", "16 Dec"), and a
// folder's kind untranslated; the kind of a file is its type's name in the language the
// program gives the toolkit (Italian, appMain.h). The size and the date follow the
// program's own rules (itformat.h), whatever the machine's locale.
class ElencoFileItaliano : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    enum Colonna { Nome, Dimensione, Tipo, Data };

    QVariant data(const QModelIndex &indice, int ruolo) const override
    {
        auto *m = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!m || ruolo != Qt::DisplayRole || indice.column() == Nome)
            return QIdentityProxyModel::data(indice, ruolo);
        const QModelIndex s = mapToSource(indice);
        const QFileInfo f = m->fileInfo(s);
        switch (indice.column()) {
        case Dimensione: return f.isDir() ? QString() : dimensione(m->size(s));
        case Tipo:
            if (f.isRoot()) return QStringLiteral("Unità");
            if (f.isDir()) return QStringLiteral("Cartella");
            return QIdentityProxyModel::data(indice, ruolo);
        case Data: return itfmt::formatDateTime(m->lastModified(s), QStringLiteral("dd/mm/yyyy hh:nn"));
        default: return QIdentityProxyModel::data(indice, ruolo);
        }
    }

    // "512 byte", "1,50 KB", "1,27 MB": multiples of 1024, two decimals.
    static QString dimensione(qint64 byte)
    {
        if (byte < 1024) return QStringLiteral("%1 byte").arg(byte);
        static const char *const unita[] = {"KB", "MB", "GB", "TB"};
        double v = double(byte) / 1024;
        int u = 0;
        while (v >= 1024 && u < 3) {
            v /= 1024;
            ++u;
        }
        return itfmt::fixed(v, 2) + QLatin1Char(' ') + QLatin1String(unita[u]);
    }
};

// The program's own file dialog (never the desktop's, which speaks the desktop's language),
// its list in Italian.
void inItaliano(QFileDialog &dialogo)
{
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setProxyModel(new ElencoFileItaliano(&dialogo));
    // Every text of the list whole: the size, the kind and the date ("16/12/2025 10:30") as
    // wide as they are, the name taking the rest; the places on the left with their names.
    dialogo.resize(qMax(dialogo.width(), 860), qMax(dialogo.height(), 480));
    if (auto *vista = dialogo.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *h = vista->header();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int k = 1; k < 4; ++k) h->setSectionResizeMode(k, QHeaderView::ResizeToContents);
    }
    if (auto *luoghi = dialogo.findChild<QListView *>(QStringLiteral("sidebar"))) luoghi->setMinimumWidth(150);
}

QString dialogoVero(finestre::Dialogo tipo, QWidget *parent, const QString &title, const QString &dir,
                    const QString &filter, int filterIndex, const QString &suffix,
                    const std::function<bool(const QString &)> &accettato)
{
    const QString f = msgstyle::qtFilter(filter);
    // The entry shown first; an index outside the list shows the first.
    const QStringList voci = f.split(QStringLiteral(";;"));
    QString scelta = filterIndex >= 1 && filterIndex <= voci.size() ? voci.at(filterIndex - 1) : QString();
    const Ritorno prima = primaDelBox();
    if (tipo == finestre::Dialogo::Cartella) {
        QFileDialog dialogo(parent, title, dir);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        inItaliano(dialogo);
        const bool scelta = dialogo.exec() == QDialog::Accepted;
        const QStringList scelti = dialogo.selectedFiles();
        restituisci(prima);
        return scelta && !scelti.isEmpty() ? scelti.first() : QString();
    }
    // The dialog itself adds the default extension to a typed name without one. The
    // question about an existing file is the service's (`accettato`), asked after the
    // name has been judged.
    QFileDialog dialogo(parent, title, dir, f);
    inItaliano(dialogo);
    dialogo.setAcceptMode(tipo == finestre::Dialogo::Salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(tipo == finestre::Dialogo::Salva ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (tipo == finestre::Dialogo::Salva) dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    if (!suffix.isEmpty()) dialogo.setDefaultSuffix(suffix);
    if (!scelta.isEmpty()) dialogo.selectNameFilter(scelta);
    for (;;) {
        const int esito = dialogo.exec();
        if (esito != QDialog::Accepted) {
            restituisci(prima);
            return QString();
        }
        const QStringList scelti = dialogo.selectedFiles();
        const QString scelto = scelti.isEmpty() ? QString() : scelti.first();
        if (scelto.isEmpty() || tipo != finestre::Dialogo::Salva || accettato(scelto)) {
            restituisci(prima);
            return scelto;
        }
    }
}

bool mostrabile(bool ancheOffscreen)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::platformName() != QLatin1String("offscreen") || ancheOffscreen;
}

int boxVero(const QString &text, int style, const QString &title)
{
    const Ritorno prima = primaDelBox();
    const int a = showRealBox(text, style, title, prima);
    restituisci(prima);
    return a;
}

// What a scripted answer takes the keyboard from (only what it took: the tests' windows
// are seldom active), and the function that gives it back.
std::function<void()> trattieni()
{
    const Ritorno prima = primaDelBox(false);
    return [prima] { restituisci(prima); };
}

void beepVero()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

bool clessidra(bool on)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
    const QCursor *c = QGuiApplication::overrideCursor();
    const bool era = c && c->shape() == Qt::WaitCursor;
    if (on) {
        if (!era) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    QCoreApplication::processEvents();
    return era;
}

bool apri(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// The window the keyboard goes back to: `prima`, or the modal window that has opened over
// it meanwhile (the next box, asked right after the answer to one), whose keys they are:
// the window below, made active under it, would take them for good, each dropped there as
// the box's window never becomes active.
QWidget *tastieraA(QWidget *prima)
{
    QWidget *modale = QApplication::activeModalWidget();
    return modale && modale->isVisible() && modale != prima->window() ? modale : prima;
}

// Under X the activation comes a moment after it is asked for, and a window manager may
// leave the request unanswered when the box's window has just gone: asked again for a
// while, as long as no window of the program has become active meanwhile.
void chiediAncora(const QPointer<QWidget> &w, int volte)
{
    if (volte <= 0 || !w) return;
    QTimer::singleShot(100, w.data(), [w, volte] {
        if (!w || !w->isVisible() || QApplication::activeWindow()) return;
        tastieraA(w)->activateWindow();
        chiediAncora(w, volte - 1);
    });
}

const finestre::Parte parteFinestre{mostrabile, boxVero, trattieni, dialogoVero, beepVero, clessidra, apri};
[[maybe_unused]] const bool registrata = (finestre::registra(&parteFinestre), true);

} // namespace

Q_COREAPP_STARTUP_FUNCTION(seguiAttivazioni)

namespace {
// Enter presses the button that has the focus, in every window of a program with windows.
void premiConInvio() { tastoInvio::installa(); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(premiConInvio)

namespace {
// One Esc, one action. A list that drops down (a combo box's) closes on the Esc as the key
// is offered as a shortcut (its ShortcutOverride), before the press itself is delivered;
// the press then goes to the window the window system gave the key to. When that is the
// window below the list (the keyboard still there: the list's activation not yet come, or
// a platform whose lists take no keyboard), the same press would act a second time there:
// in an entry field Esc leaves the window, and the user who closed a list is asked
// whether to save. The press of the Esc that closed a list stops at the window.
class EscDellaLista : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QEvent::Type tipo = e->type();
        if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Escape) return false;
        if (tipo == QEvent::ShortcutOverride) {
            // Offered first to the window the key was given to, a list open then.
            if (!o->isWidgetType()) {
                lista_ = QApplication::activePopupWidget();
                tempo_ = k->timestamp();
            }
            return false;
        }
        // The press, as it reaches the window (before its focus widget).
        if (o->isWidgetType()) return false;
        const bool chiusaDaLui = lista_ && !lista_->isVisible() && k->timestamp() == tempo_ && !QApplication::activePopupWidget();
        lista_ = nullptr;
        return chiusaDaLui;
    }

private:
    QPointer<QWidget> lista_;   // the list open when the Esc was offered as a shortcut
    quint64 tempo_ = 0;
};

void unEscUnAtto()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return;
    static QPointer<QObject> filtro;
    if (filtro) return;
    filtro = new EscDellaLista;
    filtro->setParent(QCoreApplication::instance());
    filtriProgramma::aggiungi(filtro);
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(unEscUnAtto)

QWidget *finestraDellaTastiera()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return nullptr;
    if (QWidget *w = QApplication::activeWindow()) return w;
    for (const QPointer<QWidget> &w : attivate())
        if (w && w->isVisible()) return w;
    return nullptr;
}

void riattiva(QWidget *prima)
{
    if (!prima || !prima->isVisible()) return;
    tastieraA(prima)->activateWindow();
    chiediAncora(prima, 10);
}

// ---- keys typed before a box or a list appeared

class GuardiaTasti::Filtro : public QObject {
public:
    std::function<bool(const QObject *)> ambito;
    std::function<void(bool)> mostra;
    bool conTempo = false;      // an input with its time came before: keys can be judged
    quint32 base = 0;           // the time of that input
    qint64 arrivo = 0;          // and when it came, in the program's clock
    quint32 prima = 0;          // the last key judged (at first the input itself)
    quint32 apparsa = 0;        // when the box appeared, in the window system's clock
    bool armata = false;
    bool beepato = false;
    int mostrato = -1;          // what `mostra` was told last (-1: nothing yet)
    // The press judged last (a press is seen as a shortcut first, then as a key, and again
    // at each parent it is handed on to) and what was decided of it.
    bool visto = false;
    quint32 tempoVisto = 0;
    int tastoVisto = 0;
    // Presses since the box appeared, and the last run of presses of one key among them.
    int dopo = 0;
    int fila = 0;
    int tastoFila = 0;
    quint32 ultimoFila = 0;
    QTimer attesa;              // until a key pressed would be taken

    // The time passed from `da` to `a` (the window system's clock turns at 2^32 ms).
    static qint32 da(quint32 da, quint32 a) { return qint32(a - da); }
    static bool modificatore(int tasto)
    {
        return tasto == Qt::Key_Shift || tasto == Qt::Key_Control || tasto == Qt::Key_Alt || tasto == Qt::Key_AltGr
            || tasto == Qt::Key_Meta || tasto == Qt::Key_CapsLock || tasto == Qt::Key_NumLock;
    }

    Filtro()
    {
        attesa.setSingleShot(true);
        QObject::connect(&attesa, &QTimer::timeout, this, [this] { sePronta(); });
    }

    void segna(bool prende)
    {
        if (mostrato == int(prende)) return;
        mostrato = int(prende);
        if (mostra) mostra(prende);
    }
    // Now, in the window system's clock.
    quint32 ora() const { return base + quint32(qMax<qint64>(0, orologio() - arrivo)); }
    // A key pressed now would be taken: shown; otherwise looked at again when it would be.
    void sePronta()
    {
        if (armata || !conTempo) {
            segna(true);
            return;
        }
        const quint32 adesso = ora();
        const qint32 manca = qMax(pausa - da(prima, adesso), pausa - da(apparsa, adesso));
        if (manca <= 0) {
            segna(true);
            return;
        }
        segna(false);
        attesa.start(manca);
    }

    // Whether the press of `tasto` at `t` answers the box (and keeps count of the presses).
    bool risposta(int tasto, quint32 t, bool ripetuto)
    {
        const qint32 dallaPrima = da(prima, t);
        const qint32 dallaComparsa = da(apparsa, t);
        if (dallaPrima > 0) prima = t;
        if (ripetuto) {
            // Repeated by a key held down (from before the box, or since): never an answer,
            // however long after the box appeared it comes (the first repeat comes 0.66 s
            // after the key went down, past the pause).
            fila = 0;
            return false;
        }
        if (dallaPrima >= pausa && dallaComparsa >= pausa) return true;
        if (modificatore(tasto)) return false;
        if (dallaComparsa < 0) {
            // Pressed before the box appeared: typing.
            fila = 0;
            return false;
        }
        ++dopo;
        if (fila > 0 && tasto == tastoFila && da(ultimoFila, t) >= ripresa) {
            ++fila;
        } else {
            fila = 1;
            tastoFila = tasto;
        }
        ultimoFila = t;
        return (fila >= 2 && fila == dopo) || fila >= 3;
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (armata) return false;
        const QEvent::Type tipo = e->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyRelease) return false;
        // Judged where the key reaches a control: the window hands it on.
        if (!o->isWidgetType() || (ambito && !ambito(o))) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const auto t = quint32(k->timestamp());
        if (t == 0 || !conTempo) {
            // Not judged: the box takes it as it is.
            if (tipo != QEvent::KeyRelease) segna(true);
            return false;
        }
        // The release of a key pressed before: nothing to answer.
        if (tipo == QEvent::KeyRelease) return true;
        if (!visto || t != tempoVisto || k->key() != tastoVisto) {
            visto = true;
            tempoVisto = t;
            tastoVisto = k->key();
            if (risposta(k->key(), t, tastoTenuto::ripetuto(k))) {
                armata = true;
                attesa.stop();
                // Shown before the key reaches the box: Return finds its default button.
                segna(true);
                return false;
            }
            if (!beepato) {
                beepato = true;
                beep();
            }
            sePronta();
        }
        // Accepted, the key reaches no shortcut either (Alt+N on "No").
        if (tipo == QEvent::ShortcutOverride) e->accept();
        return true;
    }
};

GuardiaTasti::GuardiaTasti(std::function<bool(const QObject *)> ambito, std::function<void(bool)> mostra)
    : filtro_(new Filtro)
{
    filtro_->ambito = std::move(ambito);
    filtro_->mostra = std::move(mostra);
    const UltimoInput &u = ultimoInput();
    filtro_->conTempo = u.tempo != 0;
    filtro_->base = u.tempo;
    filtro_->arrivo = u.arrivo;
    filtro_->prima = u.tempo;
    apparsa();
    // It sees also the repeats nobody takes, to tell them with its beep like any key refused.
    filtriProgramma::aggiungi(filtro_, filtriProgramma::Tasti::AncheDiNessuno);
}

GuardiaTasti::~GuardiaTasti()
{
    filtriProgramma::togli(filtro_);
    // Nothing is judged any more: what stays up takes keys, and looks so.
    filtro_->segna(true);
    delete filtro_;
}

void GuardiaTasti::apparsa()
{
    filtro_->apparsa = filtro_->ora();
    // Presses before now were typed before the box was there.
    filtro_->dopo = 0;
    filtro_->fila = 0;
    // What it shows is set again over what it has just been shown with.
    filtro_->mostrato = -1;
    filtro_->sePronta();
}
