#include "msgservice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QTimer>
#include <QtDebug>

namespace {

struct State {
    bool testMode = false;
    QList<MsgRecord> log;
    QQueue<int> answers;
    QQueue<QString> fileNames;
    std::function<int(const MsgRecord &)> hook;
    int beeps = 0;
    bool showOffscreen = false;
    std::function<void(const QString &)> sink;
};

State &state()
{
    static State s;
    return s;
}

// True when a real modal window must not be opened.
bool cannotShow()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen") && !state().showOffscreen;
}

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
    if (r.fuoco && r.fuoco->isVisible() && r.fuoco->isEnabled() && QApplication::focusWidget() != r.fuoco)
        r.fuoco->setFocus(Qt::OtherFocusReason);
}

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
    for (int i = 0; i < answers.size(); ++i) {
        QPushButton *b = box.addButton(buttonText(answers[i]), roleOf(answers[i]));
        codes.insert(b, answers[i]);
        if (i == msgstyle::defaultButtonIndex(style))
            box.setDefaultButton(b);
        // Esc answers Cancel where there is one, OK on a box with OK alone.
        if (answers[i] == vbCancel || (answers.size() == 1 && answers[i] == vbOK))
            escape = b;
    }
    if (escape)
        box.setEscapeButton(escape);
    // No key typed before the box appeared answers it (GuardiaTasti): every key of the
    // program while it is up, as no other window takes keys meanwhile.
    GuardiaTasti guardia;
    guardia.apparsa();
    box.exec();
    int answer = 0;
    if (box.clickedButton())
        answer = codes.value(box.clickedButton(), 0);
    else if (escape)
        answer = codes.value(escape, 0);
    return answer;
}

QString nextFileName()
{
    State &s = state();
    return s.fileNames.isEmpty() ? QString() : s.fileNames.dequeue();
}

// The question about an existing file chosen for saving; true for Yes.
bool sostituire(const QString &percorso, const QString &title)
{
    return msgBox(QStringLiteral("%1 esiste già.\rVuoi sostituirlo?").arg(QFileInfo(percorso).fileName()),
                  vbYesNo | vbExclamation | vbDefaultButton2, title) == vbYes;
}

// A name chosen in a save dialog: judged by `accetta`, then confirmed when it names an
// existing file. False: the dialog is shown again.
bool nomeAccettato(const QString &percorso, const QString &title, const std::function<bool(const QString &)> &accetta)
{
    if (accetta && !accetta(percorso)) return false;
    return !QFileInfo::exists(percorso) || sostituire(percorso, title);
}

QString fileDialog(MsgRecord::Kind kind, QWidget *parent, const QString &title,
                   const QString &dir, const QString &filter, int filterIndex = 1,
                   const QString &suffix = QString(), const std::function<bool(const QString &)> &accetta = {})
{
    State &s = state();
    MsgRecord r;
    r.kind = kind;
    r.title = title;
    r.dir = dir;
    r.filter = filter;
    r.filterIndex = kind == MsgRecord::Folder ? 0 : filterIndex;
    r.defaultSuffix = suffix;
    if (s.sink) {
        s.sink(QStringLiteral("%1: finestra di scelta file non disponibile, annullata").arg(title));
        return QString();
    }
    if (s.testMode) {
        for (;;) {
            r.fileName = nextFileName();
            if (!r.fileName.isEmpty() && kind != MsgRecord::Folder)
                r.fileName = msgstyle::withDefaultSuffix(r.fileName, suffix, kind == MsgRecord::OpenFile);
            s.log.append(r);
            if (r.fileName.isEmpty() || kind != MsgRecord::SaveFile || nomeAccettato(r.fileName, title, accetta))
                return r.fileName;
        }
    }
    if (cannotShow()) {
        qWarning("msgservice: file dialog \"%s\" not shown (no display); answered cancel",
                 qPrintable(title));
        return QString();
    }
    const QString f = msgstyle::qtFilter(filter);
    // The entry shown first; an index outside the list shows the first.
    const QStringList voci = f.split(QStringLiteral(";;"));
    QString scelta = filterIndex >= 1 && filterIndex <= voci.size() ? voci.at(filterIndex - 1) : QString();
    const Ritorno prima = primaDelBox();
    if (kind == MsgRecord::Folder) {
        const QString cartella = QFileDialog::getExistingDirectory(parent, title, dir);
        restituisci(prima);
        return cartella;
    }
    // The dialog itself adds the default extension to a typed name without one. The
    // question about an existing file is this service's (nomeAccettato), asked after the
    // name has been judged.
    QFileDialog dialogo(parent, title, dir, f);
    dialogo.setAcceptMode(kind == MsgRecord::SaveFile ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(kind == MsgRecord::SaveFile ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (kind == MsgRecord::SaveFile) dialogo.setOption(QFileDialog::DontConfirmOverwrite);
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
        if (scelto.isEmpty() || kind != MsgRecord::SaveFile || nomeAccettato(scelto, title, accetta)) {
            restituisci(prima);
            return scelto;
        }
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(seguiAttivazioni)

namespace msgstyle {

int buttons(int style)
{
    const int b = style & 7;
    return b <= vbRetryCancel ? b : vbOKOnly;
}

int icon(int style)
{
    return style & 0x70;
}

QList<int> answers(int style)
{
    switch (buttons(style)) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int defaultButtonIndex(int style)
{
    const int idx = (style & 0x300) >> 8;
    return idx < answers(style).size() ? idx : 0;
}

int defaultAnswer(int style)
{
    return answers(style).at(defaultButtonIndex(style));
}

QString normalizeLineBreaks(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString withDefaultSuffix(const QString &path, const QString &suffix, bool opening)
{
    if (suffix.isEmpty() || path.isEmpty()) return path;
    const QFileInfo fi(path);
    if (fi.fileName().contains(QLatin1Char('.')) || (opening && fi.exists())) return path;
    return path + QLatin1Char('.') + suffix;
}

QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const QString pattern = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses of the description.
        if (!desc.contains(QLatin1Char('(')))
            desc += QStringLiteral(" (") + pattern + QLatin1Char(')');
        else if (!desc.contains(pattern))
            desc = desc.left(desc.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (")
                   + pattern + QLatin1Char(')');
        out << desc;
    }
    if (parts.size() % 2 == 1 && !parts.last().isEmpty())
        out << parts.last();
    return out.join(QStringLiteral(";;"));
}

} // namespace msgstyle

int msgBox(const QString &text, int style, const QString &title)
{
    State &s = state();
    MsgRecord r;
    r.kind = MsgRecord::Box;
    r.title = title;
    r.text = text;
    r.style = style;
    r.buttons = msgstyle::buttons(style);
    r.icon = msgstyle::icon(style);
    r.defaultButton = msgstyle::defaultButtonIndex(style) << 8;
    if (s.sink) {
        s.sink(msgstyle::normalizeLineBreaks(text));
        return msgstyle::defaultAnswer(style);
    }
    if (s.testMode) {
        // The answer a test gives may move the activation and the focus (another window
        // clicked while the box was up): given back as the real box gives them back.
        const Ritorno prima = primaDelBox(false);
        int a = 0;
        if (s.hook)
            a = s.hook(r);
        if (a == 0 && !s.answers.isEmpty())
            a = s.answers.dequeue();
        if (a == 0)
            a = msgstyle::defaultAnswer(style);
        if (!msgstyle::answers(style).contains(a))
            qWarning("msgservice: scripted answer %d is not a button of the box \"%s\"", a,
                     qPrintable(text));
        r.answer = a;
        s.log.append(r);
        restituisci(prima);
        return a;
    }
    if (cannotShow()) {
        const int a = msgstyle::defaultAnswer(style);
        qWarning("msgservice: message box not shown (no display), answered %d: %s", a,
                 qPrintable(text));
        return a;
    }
    const Ritorno prima = primaDelBox();
    const int a = showRealBox(text, style, title, prima);
    restituisci(prima);
    return a;
}

namespace {
// Under X the activation comes a moment after it is asked for, and a window manager may
// leave the request unanswered when the box's window has just gone: asked again for a
// while, as long as no window of the program has become active meanwhile.
void chiediAncora(const QPointer<QWidget> &w, int volte)
{
    if (volte <= 0 || !w) return;
    QTimer::singleShot(100, w.data(), [w, volte] {
        if (!w || !w->isVisible() || QApplication::activeWindow()) return;
        w->activateWindow();
        chiediAncora(w, volte - 1);
    });
}
} // namespace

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
    prima->activateWindow();
    chiediAncora(prima, 10);
}

void beep()
{
    State &s = state();
    if (s.sink) return;
    if (s.testMode) {
        ++s.beeps;
        MsgRecord r;
        r.kind = MsgRecord::Beep;
        s.log.append(r);
        return;
    }
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

QString getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                        const QString &filter, int filterIndex, const QString &defaultSuffix)
{
    return fileDialog(MsgRecord::OpenFile, parent, title, dir, filter, filterIndex, defaultSuffix);
}

QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir,
                        const QString &filter, int filterIndex, const QString &defaultSuffix,
                        const std::function<bool(const QString &)> &accetta)
{
    return fileDialog(MsgRecord::SaveFile, parent, title, dir, filter, filterIndex, defaultSuffix, accetta);
}

QString getExistingDirectory(QWidget *parent, const QString &title, const QString &dir)
{
    return fileDialog(MsgRecord::Folder, parent, title, dir, QString());
}

// ---- keys typed before a box or a list appeared

class GuardiaTasti::Filtro : public QObject {
public:
    std::function<bool(const QObject *)> ambito;
    bool conTempo = false;      // an input with its time came before: keys can be judged
    quint32 base = 0;           // the time of that input
    qint64 arrivo = 0;          // and when it came, in the program's clock
    quint32 prima = 0;          // the last key judged (at first the input itself)
    quint32 apparsa = 0;        // when the box appeared, in the window system's clock
    bool armata = false;
    int scartati = 0;

    // The time passed from `da` to `a` (the window system's clock turns at 2^32 ms).
    static qint32 da(quint32 da, quint32 a) { return qint32(a - da); }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (armata) return false;
        const QEvent::Type tipo = e->type();
        if (tipo != QEvent::KeyPress && tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyRelease) return false;
        // Judged where the key reaches a control: the window hands it on.
        if (!o->isWidgetType() || (ambito && !ambito(o))) return false;
        const auto t = quint32(static_cast<QKeyEvent *>(e)->timestamp());
        if (t == 0 || !conTempo) return false;
        // The release of a key pressed before: nothing to answer.
        if (tipo == QEvent::KeyRelease) return true;
        if (da(prima, t) >= pausa && da(apparsa, t) >= pausa) {
            armata = true;
            return false;
        }
        if (da(prima, t) > 0) prima = t;
        if (scartati++ == 0) beep();
        // Accepted, the key reaches no shortcut either (Alt+N on "No").
        if (tipo == QEvent::ShortcutOverride) e->accept();
        return true;
    }
};

GuardiaTasti::GuardiaTasti(std::function<bool(const QObject *)> ambito) : filtro_(new Filtro)
{
    filtro_->ambito = std::move(ambito);
    const UltimoInput &u = ultimoInput();
    filtro_->conTempo = u.tempo != 0;
    filtro_->base = u.tempo;
    filtro_->arrivo = u.arrivo;
    filtro_->prima = u.tempo;
    apparsa();
    if (QCoreApplication *app = QCoreApplication::instance()) app->installEventFilter(filtro_);
}

GuardiaTasti::~GuardiaTasti()
{
    if (QCoreApplication *app = QCoreApplication::instance()) app->removeEventFilter(filtro_);
    delete filtro_;
}

void GuardiaTasti::apparsa()
{
    filtro_->apparsa = filtro_->base + quint32(qMax<qint64>(0, orologio() - filtro_->arrivo));
}

bool GuardiaTasti::armata() const { return filtro_->armata; }
int GuardiaTasti::scartati() const { return filtro_->scartati; }

void MsgService::setShowOffscreen(bool on) { state().showOffscreen = on; }
void MsgService::setTestMode(bool on) { state().testMode = on; }
bool MsgService::testMode() { return state().testMode; }
void MsgService::setSink(std::function<void(const QString &)> sink) { state().sink = std::move(sink); }
void MsgService::pushAnswer(int answer) { state().answers.enqueue(answer); }
void MsgService::pushFileName(const QString &path) { state().fileNames.enqueue(path); }
void MsgService::setAnswerHook(std::function<int(const MsgRecord &)> hook) { state().hook = std::move(hook); }
const QList<MsgRecord> &MsgService::log() { return state().log; }
int MsgService::beepCount() { return state().beeps; }
int MsgService::pendingAnswers() { return int(state().answers.size()); }
int MsgService::pendingFileNames() { return int(state().fileNames.size()); }

QList<MsgRecord> MsgService::boxes()
{
    QList<MsgRecord> out;
    for (const MsgRecord &r : state().log)
        if (r.kind == MsgRecord::Box)
            out.append(r);
    return out;
}

void MsgService::clear()
{
    State &s = state();
    s.log.clear();
    s.answers.clear();
    s.fileNames.clear();
    s.hook = nullptr;
    s.beeps = 0;
}

ScriptedMessages::ScriptedMessages() : m_previous(MsgService::testMode())
{
    MsgService::setTestMode(true);
    MsgService::clear();
}

ScriptedMessages::~ScriptedMessages()
{
    MsgService::clear();
    MsgService::setTestMode(m_previous);
}

QString ScriptedMessages::lastText() const
{
    const QList<MsgRecord> b = MsgService::boxes();
    return b.isEmpty() ? QString() : b.last().text;
}
