#pragma once
// The one message service of the program. Every message box, question, beep
// and file or folder dialog goes through these functions, so that tests can
// script the answers and check what was shown.
//
// Real mode: a QMessageBox with Italian button texts ("OK", "Annulla", "Sì",
// "No", "Interrompi", "Riprova", "Ignora") or a QFileDialog.
//
// Every box and dialog, in both modes, gives the keyboard back when it closes: the window
// that was active when it opened is made active again (riattiva) and the control that had
// the focus gets it back. When no window was active as it opened (asked right after a
// list or another box closed, before the activation given back had come), that is the
// window of the program active last and still shown.
//
// Test mode (see MsgService and ScriptedMessages below): nothing is shown.
// Every call is recorded and answered from the queues the test filled; with
// an empty queue a box answers its default button and a file dialog answers
// "" (cancelled). Test mode never blocks.
//
// Safety net: when no QApplication exists, or the platform is "offscreen"
// and test mode is off, a box is not shown either: a warning naming the text
// is printed and the default button is answered, so that a forgotten script
// cannot hang a test run.
#include <QString>
#include <QStringList>
#include <QList>
#include <functional>

class QObject;
class QWidget;

// Style = buttons + icon + default button, as in Visual Basic's MsgBox.
constexpr int vbOKOnly = 0;
constexpr int vbOKCancel = 1;
constexpr int vbAbortRetryIgnore = 2;
constexpr int vbYesNoCancel = 3;
constexpr int vbYesNo = 4;
constexpr int vbRetryCancel = 5;
constexpr int vbCritical = 16;
constexpr int vbQuestion = 32;
constexpr int vbExclamation = 48;
constexpr int vbInformation = 64;
constexpr int vbDefaultButton1 = 0;
constexpr int vbDefaultButton2 = 256;
constexpr int vbDefaultButton3 = 512;
// Answers.
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbAbort = 3;
constexpr int vbRetry = 4;
constexpr int vbIgnore = 5;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

// Shows `text` with the buttons, icon and default button of `style` and
// returns the answer code. Line breaks in `text` may be "\r\n", "\r" or "\n".
// An empty title shows the application name. Bits of `style` other than
// buttons (0-7), icon (16-64) and default button (256, 512) are ignored; an
// unknown button set counts as vbOKOnly, a default button beyond the last
// button as the first.
int msgBox(const QString &text, int style = vbOKOnly, const QString &title = QString());

// The system beep.
void beep();

// After a modal window (a box, a dialog) has closed: `prima`, the window that was
// active when it opened, is made active again, so that the next key and the focus given
// to a field reach it at once. Desktops usually do this themselves; a display without a
// window manager leaves no window active once the modal one is gone, and a window
// manager may leave the request unanswered: while no window of the program is active,
// it is asked again a few times in the next second. A modal window opened over `prima`
// meanwhile (the next box, asked right after the answer to one) is made active instead:
// the keys are its own.
void riattiva(QWidget *prima);
// The window of the program the keyboard belongs to: the active one or, while none is
// (the activation given back after a box or a list has not come yet), the one active
// last that is still shown. What a modal window opened now gives the keyboard back to.
QWidget *finestraDellaTastiera();

// ---- Keys typed before a box or a list appeared
//
// A box, or a list that opens by itself (the municipalities matching what was typed, shown
// a moment after the Tab that committed it), answers only to keys the user pressed after
// seeing it. Keys typed on while the program worked (a name typed after the Tab that opened
// "codice fiscale errato, confermi...?") reach it first, and an "N" would answer No, a blank
// the default button, a letter choose a place in the list. So, as browsers arm the buttons
// of their dialogs only after a moment, while a guard lives the keys it watches are judged
// by the time each was pressed (the key event's own time, in the window system's clock).
//
// Measured typing: keys typed on come one after another, a typist's at 40 to 250 ms, a slow
// one's at up to 400 ms, each a different key (no Italian word starts with a double letter,
// none has a letter three times over). A user who has seen the box and answers either
// stops typing first, or presses the answer and, when nothing happens, presses it again,
// and again (Return every 300-350 ms). So a key is an answer when
// - it comes `pausa` ms or more after the key before it (or the input that made the box
//   appear) and after the box appeared: the typing had stopped, the user saw the box; or
// - it presses again the key pressed before it, at least `ripresa` ms later (a typist's
//   double letters are quicker, a key held down repeats quicker still), both after the
//   box appeared, and it is the only key pressed since then (Return, Return), or the third
//   press of it in a row (keys typed on, then Return, Return, Return).
// A press the keyboard repeats for a key held down (tastoTenuto.h) is never an answer,
// however long it is held: the Return that opened the box, held on, repeats 0.66 s later,
// past the pause, and would answer a box nobody has read (the program's filter drops it
// before any control, the guard sees it to tell it). Any other key is the typing going on.
// Either is dropped (the program beeps once, at the first). The first key taken
// arms the guard, and from then on every key goes through. A key without a time (one the
// program or a test sends itself) is never judged, nor a click (the pointer is aimed at
// what the user sees).
//
// The moment the box appeared is measured from the input being handled when it was asked:
// its time, plus how long the program took to show the box since that input came.
//
// What the user sees: `mostra` is told true as soon as a key pressed now would be taken (a
// pause of `pausa` ms with no key, and at the key that arms the guard, before that key
// reaches the box), false while the typing goes on. The message box shows its default
// button and its focus mark only then; the list of places its current row in the colour of
// a selection.
class GuardiaTasti {
public:
    static constexpr int pausa = 500;     // ms: keys closer than this are one stretch of typing
    static constexpr int ripresa = 250;   // ms: the least time between two presses of a key pressed again
    // `ambito`: the receivers whose keys are judged (a list and its field); empty: every
    // key of the program (a modal box: no other window takes keys while it is up).
    explicit GuardiaTasti(std::function<bool(const QObject *)> ambito = {},
                          std::function<void(bool prende)> mostra = {});
    ~GuardiaTasti();
    GuardiaTasti(const GuardiaTasti &) = delete;
    GuardiaTasti &operator=(const GuardiaTasti &) = delete;
    // The box or list has just appeared (the reaction time counts from now).
    void apparsa();
private:
    class Filtro;
    Filtro *filtro_;
};

// ---- While the program waits for the user
//
// A box, a file dialog and a modal window wait for the user, for as long as he thinks.
// Nothing the program holds meanwhile may keep another program waiting: the core lets go
// of its reading of the database file (strada.h) at the start of every wait, through the
// one hook it registers here (the platform knows no database). `inizio` is true as a wait
// begins and false as it ends; waits nest (a box over a modal window), each told. The
// service's boxes and dialogs wait in both modes (a scripted answer too, so that a test
// sees what the user sees); the modal windows of the program wait through AttesaUtente.
void setAttesaUtente(std::function<void(bool inizio)> hook);
// ---- Where the keyboard goes back after a box
//
// A box or a dialog gives the focus back to the control that had it as it opened, unless
// that control is one the next Enter would press (a command clicked, or taken by its key,
// before the box came: "Salva", "Chiudi"): then to where the user was typing in that
// window. The form framework, which knows that place, names it through this one hook
// (`fuoco` the control that had the focus; the control to give it to, `fuoco` itself when
// it names none).
void setRitornoFuoco(std::function<QWidget *(QWidget *fuoco)> hook);
QWidget *ritornoFuoco(QWidget *fuoco);

// The wait of a modal window, for as long as the object lives.
class AttesaUtente {
public:
    AttesaUtente();
    ~AttesaUtente();
    AttesaUtente(const AttesaUtente &) = delete;
    AttesaUtente &operator=(const AttesaUtente &) = delete;
};

// File dialogs. `filter` may be written the Qt way
// ("Esportazione (*.000);;Tutti i files (*.*)") or the Windows way
// ("Esportazione (*.000)|*.000|Tutti i files (*.*)|*.*"); the latter is
// converted. `dir` may be a folder or a proposed file path. `filterIndex` is the
// entry of the filter shown first, from 1 as in the system's dialogs. The result is
// the chosen path, "" when cancelled. `defaultSuffix` (without the dot, "000") is
// added to a name given without extension (msgstyle::withDefaultSuffix), by the
// real dialog and by the scripted one alike.
QString getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                        const QString &filter, int filterIndex = 1,
                        const QString &defaultSuffix = QString());
//
// A save dialog judges the chosen name before anything else with `accetta`, when given:
// false (the function has told the user why, through this service) shows the dialog
// again, and nothing more is asked of that name. An accepted name of an existing file
// is then confirmed with the question "<nome> esiste già.\rVuoi sostituirlo?" (Yes/No,
// No the default), asked through this service; No shows the dialog again. The scripted
// dialog does the same, each showing taking the next scripted name.
QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir,
                        const QString &filter, int filterIndex = 1,
                        const QString &defaultSuffix = QString(),
                        const std::function<bool(const QString &)> &accetta = {});
// Folder picker; "" when cancelled.
QString getExistingDirectory(QWidget *parent, const QString &title, const QString &dir);

// Parts of a style and helpers shared by the real and the test mode.
namespace msgstyle {
int buttons(int style);                 // 0..5
int icon(int style);                    // 0, 16, 32, 48 or 64
int defaultButtonIndex(int style);      // 0-based index into answers(style)
QList<int> answers(int style);          // answer codes of the buttons, in order
int defaultAnswer(int style);           // answer code of the default button
QString normalizeLineBreaks(const QString &text); // "\r\n" and "\r" -> "\n"
QString qtFilter(const QString &filter);          // Windows "a|b|c|d" -> Qt "a;;c"
// The name a file dialog returns for `path` with a default extension: unchanged when
// the suffix is empty, the file name has an extension (a dot) or, opening, the file
// exists as named; otherwise `path` + "." + suffix ("name" -> "name.000").
QString withDefaultSuffix(const QString &path, const QString &suffix, bool opening);
}

// One recorded call of the service (test mode).
struct MsgRecord {
    enum Kind { Box, Beep, OpenFile, SaveFile, Folder };
    Kind kind = Box;
    QString title;
    QString text;      // Box: the text exactly as passed
    int style = 0;     // Box: the full style
    int buttons = 0;   // Box: style & 7
    int icon = 0;      // Box: 0, vbCritical, vbQuestion, vbExclamation, vbInformation
    int defaultButton = 0; // Box: vbDefaultButton1/2/3
    int answer = 0;    // Box: the answer returned
    QString dir;       // file dialogs: `dir` as passed
    QString filter;    // file dialogs: `filter` as passed
    int filterIndex = 0; // file dialogs: the entry shown first (from 1)
    QString defaultSuffix; // file dialogs: the default extension, without the dot
    QString fileName;  // file dialogs: the path returned
};

// Control of the test mode.
class MsgService {
public:
    static void setTestMode(bool on);
    static bool testMode();
    // Programs without windows: every box hands its text (line breaks as "\n")
    // to `sink` and answers its default button; beeps are silent; file dialogs
    // answer "" (cancelled). Nothing is recorded. Wins over test mode; an empty
    // function switches it off.
    static void setSink(std::function<void(const QString &)> sink);
    // Next answer of a box. An answer that is not one of the box's buttons is
    // still returned, with a warning.
    static void pushAnswer(int answer);
    // Next result of a file or folder dialog ("" = cancelled).
    static void pushFileName(const QString &path);
    // Optional hook asked for each box before the queue; return 0 to fall back
    // to the queue. Lets a test look at the program's state while the box is up.
    static void setAnswerHook(std::function<int(const MsgRecord &)> hook);
    static const QList<MsgRecord> &log();
    static QList<MsgRecord> boxes();          // only the Box records
    static int beepCount();
    static int pendingAnswers();              // answers not yet used
    static int pendingFileNames();
    static void clear();                      // log, queues, hook, beep count
    // For the service's own tests only: show real boxes even on the
    // "offscreen" platform (the test closes them with a timer).
    static void setShowOffscreen(bool on);
};

// RAII helper for tests: switches test mode on and clears everything; the
// destructor clears again and restores the previous mode.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    ScriptedMessages &answer(int a) { MsgService::pushAnswer(a); return *this; }
    ScriptedMessages &fileName(const QString &p) { MsgService::pushFileName(p); return *this; }
    const QList<MsgRecord> &log() const { return MsgService::log(); }
    QList<MsgRecord> boxes() const { return MsgService::boxes(); }
    int beeps() const { return MsgService::beepCount(); }
    // Text of the last box, "" when none.
    QString lastText() const;
private:
    bool m_previous;
};
