/*
 * Answers requests for boxes, beeps and file dialogs by the first route that applies: the sink,
 * the test script, or the windowing half registered through finestre::registra. Boxes and file
 * dialogs have one more step before the windowing half, a default or cancelled answer when nothing
 * can be shown. A single State, built at first use, holds the modes, scripts, log and hooks shared
 * by these routes. Save dialogs call back into msgBox for the overwrite question, so one request
 * can use up both a file name and an answer.
 */
#include "msgservice.h"
#include "finestre.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QQueue>
#include <QtDebug>

namespace {

// Empty functions mean "not set". MsgService::clear() resets only the log, both queues, the answer
// hook and the beep count; the modes, the sink, attesa and ritorno outlive it.
struct State {
    bool testMode = false;
    QList<MsgRecord> log;
    QQueue<int> answers;
    QQueue<QString> fileNames;
    std::function<int(const MsgRecord &)> hook;
    int beeps = 0;
    bool showOffscreen = false;
    std::function<void(const QString &)> sink;
    std::function<void(bool)> attesa;
    std::function<QWidget *(QWidget *)> ritorno;
};

State &state()
{
    static State s;
    return s;
}

// The windowing half (finestre.h), when the program has it.
const finestre::Parte *&registrata()
{
    // Not owned: the registered object must stay alive as long as it is registered. Null means
    // that there is no windowing half.
    static const finestre::Parte *p = nullptr;
    return p;
}

// True when a real modal window must not be opened.
bool cannotShow()
{
    // A missing windowing half counts as not showable, so after a false result the callers use
    // parte() without testing it again.
    const finestre::Parte *f = finestre::parte();
    return !f || !f->mostrabile(state().showOffscreen);
}

QString nextFileName()
{
    // An empty queue reads as a cancelled dialog, which is also what ends the retry loop of a
    // scripted save.
    State &s = state();
    return s.fileNames.isEmpty() ? QString() : s.fileNames.dequeue();
}

// The question about an existing file chosen for saving; true for Yes.
bool sostituire(const QString &percorso, const QString &title)
{
    // Passes through msgBox, so in test mode it takes a scripted answer and leaves a Box record.
    // Without a script the second button, No, is the answer.
    return msgBox(QStringLiteral("%1 esiste già.\rVuoi sostituirlo?").arg(QFileInfo(percorso).fileName()),
                  vbYesNo | vbExclamation | vbDefaultButton2, title) == vbYes;
}

// A name chosen in a save dialog: judged by `accetta`, then confirmed when it names an
// existing file. False: the dialog is shown again.
bool nomeAccettato(const QString &percorso, const QString &title, const std::function<bool(const QString &)> &accetta)
{
    // The order matters: a name refused by accetta never reaches the overwrite question.
    if (accetta && !accetta(percorso)) return false;
    return !QFileInfo::exists(percorso) || sostituire(percorso, title);
}

QString fileDialog(MsgRecord::Kind kind, QWidget *parent, const QString &title,
                   const QString &dir, const QString &filter, int filterIndex = 1,
                   const QString &suffix = QString(), const std::function<bool(const QString &)> &accetta = {})
{
    State &s = state();
    // Lives until the function returns, so the wait spans all the showings of a save dialog. The
    // overwrite question opens a nested wait inside it.
    const AttesaUtente attesa;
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
        // Only a refused save name goes round again. With one existing file queued and no answer,
        // the question gets No, the next name is "" and the dialog ends cancelled; the log then
        // holds SaveFile, Box, SaveFile.
        for (;;) {
            r.fileName = nextFileName();
            // The suffix comes before the judgement, so accetta and the existence test see
            // "name.000", not "name".
            if (!r.fileName.isEmpty() && kind != MsgRecord::Folder)
                r.fileName = msgstyle::withDefaultSuffix(r.fileName, suffix, kind == MsgRecord::OpenFile);
            // Recorded before the name is judged, so refused names appear in the log too, ahead of
            // the question they cause.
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
    const finestre::Dialogo tipo = kind == MsgRecord::Folder     ? finestre::Dialogo::Cartella
                                   : kind == MsgRecord::SaveFile ? finestre::Dialogo::Salva
                                                                 : finestre::Dialogo::Apri;
    // The callback captures this call's arguments by reference, so it is valid only until dialogo
    // returns.
    return finestre::parte()->dialogo(tipo, parent, title, dir, filter, filterIndex, suffix,
                                      [&](const QString &scelto) { return nomeAccettato(scelto, title, accetta); });
}

} // namespace

namespace finestre {
const Parte *parte() { return registrata(); }
void registra(const Parte *p) { registrata() = p; }
} // namespace finestre

namespace msgstyle {

int buttons(int style)
{
    // Three bits can also hold 6 and 7, which name no button set and fall back to vbOKOnly.
    const int b = style & 7;
    return b <= vbRetryCancel ? b : vbOKOnly;
}

int icon(int style)
{
    // vbExclamation (48) is the bits of vbCritical and vbQuestion together, so compare the whole
    // masked value, not single bits.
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
    // Keeps the index valid for answers(style).at(): vbYesNo with vbDefaultButton3 gives 2, but
    // there are two buttons, so 0 is returned.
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
    // The pair must go first; otherwise its "\r" would be replaced alone and one break would
    // become two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QString withDefaultSuffix(const QString &path, const QString &suffix, bool opening)
{
    if (suffix.isEmpty() || path.isEmpty()) return path;
    const QFileInfo fi(path);
    // Only the last path component is searched, so "a.b/name" still gets its suffix. An existing
    // file without a dot keeps its name when opening, but not when saving.
    if (fi.fileName().contains(QLatin1Char('.')) || (opening && fi.exists())) return path;
    return path + QLatin1Char('.') + suffix;
}

QString qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and pattern in pairs: "Dati|*.a;*.b" becomes "Dati (*.a *.b)". A
    // description whose parentheses lack the pattern has them replaced.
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
    // A last part without a pattern is kept as it stands; the empty one left by a closing "|" is
    // dropped.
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
    // Turns the checked index back into a style constant: 1 gives 256, vbDefaultButton2.
    r.defaultButton = msgstyle::defaultButtonIndex(style) << 8;
    if (s.sink) {
        s.sink(msgstyle::normalizeLineBreaks(text));
        return msgstyle::defaultAnswer(style);
    }
    // Placed after the sink, so a box answered there reports no wait; the scripted, unshown and
    // real boxes below all do.
    const AttesaUtente attesa;
    if (s.testMode) {
        // The answer a test gives may move the activation and the focus (another window
        // clicked while the box was up): given back as the real box gives them back.
        const finestre::Parte *f = finestre::parte();
        // Taken before the hook runs, since the hook may move the focus; the function it returns
        // is called once the answer is recorded.
        const std::function<void()> restituisci = f ? f->trattieni() : std::function<void()>();
        int a = 0;
        // Zero means "no answer yet" at each step: hook, then queue, then default button. When the
        // hook answers, the queue keeps its entry for a later box.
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
        // Appended after the hook has returned, so a box opened from inside the hook comes earlier
        // in the log.
        s.log.append(r);
        if (restituisci) restituisci();
        return a;
    }
    if (cannotShow()) {
        const int a = msgstyle::defaultAnswer(style);
        qWarning("msgservice: message box not shown (no display), answered %d: %s", a,
                 qPrintable(text));
        return a;
    }
    return finestre::parte()->box(text, style, title);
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
    if (const finestre::Parte *f = finestre::parte()) f->beep();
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

void setAttesaUtente(std::function<void(bool)> hook) { state().attesa = std::move(hook); }

void setRitornoFuoco(std::function<QWidget *(QWidget *fuoco)> hook) { state().ritorno = std::move(hook); }

QWidget *ritornoFuoco(QWidget *fuoco)
{
    // Without a hook the focus goes back to the control that had it.
    const auto &h = state().ritorno;
    return h ? h(fuoco) : fuoco;
}

AttesaUtente::AttesaUtente()
{
    // The hook is looked up again when the wait ends, so replacing it during a wait gives the new
    // one an end without its beginning.
    if (const auto &h = state().attesa) h(true);
}

AttesaUtente::~AttesaUtente()
{
    if (const auto &h = state().attesa) h(false);
}

void MsgService::setShowOffscreen(bool on) { state().showOffscreen = on; }
void MsgService::setTestMode(bool on) { state().testMode = on; }
bool MsgService::testMode() { return state().testMode; }
void MsgService::setSink(std::function<void(const QString &)> sink) { state().sink = std::move(sink); }
void MsgService::pushAnswer(int answer) { state().answers.enqueue(answer); }
void MsgService::pushFileName(const QString &path) { state().fileNames.enqueue(path); }
void MsgService::setAnswerHook(std::function<int(const MsgRecord &)> hook) { state().hook = std::move(hook); }
// A reference to the live log: later calls extend it and clear() empties it, whereas boxes()
// returns a copy.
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

// The previous mode is saved in the initialiser, before the body switches test mode on.
ScriptedMessages::ScriptedMessages() : m_previous(MsgService::testMode())
{
    MsgService::setTestMode(true);
    MsgService::clear();
}

ScriptedMessages::~ScriptedMessages()
{
    // Clears the shared state, not just its own entries, so a nested helper also empties the outer
    // one's script and log.
    MsgService::clear();
    MsgService::setTestMode(m_previous);
}

QString ScriptedMessages::lastText() const
{
    const QList<MsgRecord> b = MsgService::boxes();
    return b.isEmpty() ? QString() : b.last().text;
}
