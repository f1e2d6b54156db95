/*
 * Runs a private X server with a window manager, starts the program under test on it, and drives
 * and observes that program from outside. Server::avvia has to succeed first, because its display
 * number goes into the environment of each process started afterwards. Programma then talks to the
 * program over standard input and output, one line for each question, and checks those answers
 * against what the server itself reports. Utente sends keys and clicks through xdotool and does
 * not wait for their effect, so a test follows them with attendi() on a state. Server and
 * Programma are used by reference and must outlive the objects built on them.
 */
#include "schermo.h"
#include "testPaths.h"
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <vector>
#include <signal.h>
// Xlib last: its macros (None, Bool, Status) would change what the Qt headers declare.
#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace schermo {

namespace {

// Each wait for the server or the program: a program that does not answer in this time
// has stopped, whatever the machine's speed (on two busy cores each answers in a few
// seconds).
constexpr int limite = 60000;

// An empty result is the sign of failure; the reason is written only then, and only when the
// caller passed somewhere to put it.
QString trova(const QString &programma, QString *perche)
{
    const QString p = QStandardPaths::findExecutable(programma);
    if (p.isEmpty() && perche) *perche = QStringLiteral("%1 is not installed (tools/setup.sh installs it)").arg(programma);
    return p;
}

// Asks first and kills after 5 seconds without an end. A process that is not running is left
// alone, so a second call, as from the destructor after a failed start, does nothing.
void termina(QProcess &p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

// The condition is asked before the clock is read, so even a limit of 0 asks it once. The limit is
// looked at only between two calls: a condition that itself blocks, as one using chiedi() can,
// makes the wait longer than limiteMs.
bool attendi(const std::function<bool()> &condizione, int limiteMs)
{
    QDeadlineTimer fine(limiteMs);
    for (;;) {
        if (condizione()) return true;
        if (fine.hasExpired()) return false;
        QThread::msleep(15);
    }
}

// ---- the server ------------------------------------------------------------------------------

Server::~Server()
{
    // Closed while the server still runs: Xlib by default ends the whole process when it finds its
    // connection broken.
    if (x_) XCloseDisplay(x_);
    // A stopped process does not act on SIGTERM until it is continued, so a window manager still
    // held by a test is let go before it is asked to end.
    gestoreFermo(false);
    termina(wm_);
    termina(xvfb_);
}

// The tools are looked up before anything is started, so a missing one fails at once and by name.
// On failure the reason is written through perche, which must not be null here.
bool Server::avvia(QString *perche)
{
    const QString xvfb = trova(QStringLiteral("Xvfb"), perche);
    if (xvfb.isEmpty()) return false;
    const QString openbox = trova(QStringLiteral("openbox"), perche);
    if (openbox.isEmpty()) return false;
    for (const char *t : {"xdotool", "xprop", "import"})
        if (trova(QString::fromLatin1(t), perche).isEmpty()) return false;
    // A server or window manager that does not come up (seen on two busy cores, with the test
    // programs beside this one starting theirs at the same moment: the window manager never
    // named itself) is ended and a new pair started; each reason is said when none comes up.
    QStringList motivi;
    for (int tentativo = 0; tentativo < 3; ++tentativo) {
        QString motivo;
        if (avviaUnaVolta(xvfb, openbox, &motivo)) return true;
        qWarning("X server not ready, started again: %s", qPrintable(motivo));
        motivi << motivo;
        // Both must have ended before the next attempt, since a QProcess still running cannot be
        // started again. The window manager goes first, being a client of the server.
        termina(wm_);
        termina(xvfb_);
        display_.clear();
    }
    *perche = motivi.join(QStringLiteral("; "));
    return false;
}

// One attempt. On failure it returns with whatever it started still running; avvia() ends both
// processes before it tries again.
bool Server::avviaUnaVolta(const QString &xvfb, const QString &openbox, QString *perche)
{
    // The server writes the number of the display it took on its standard output.
    xvfb_.setProcessChannelMode(QProcess::SeparateChannels);
    xvfb_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb_.waitForStarted(limite)) {
        *perche = QStringLiteral("Xvfb does not start: %1").arg(xvfb_.errorString());
        return false;
    }
    // The number may arrive in pieces, "1" and then "2\n" for display 12, so reading goes on until
    // the line end. Waiting in slices of 200 ms lets the loop notice a server that has died
    // instead of sitting out the whole limit. The trimmed "12" becomes ":12".
    QByteArray letto;
    QDeadlineTimer fine(limite);
    while (!letto.contains('\n') && !fine.hasExpired() && xvfb_.state() != QProcess::NotRunning) {
        xvfb_.waitForReadyRead(200);
        letto += xvfb_.readAllStandardOutput();
    }
    const QByteArray numero = letto.trimmed();
    if (numero.isEmpty()) {
        *perche = QStringLiteral("Xvfb named no display: %1").arg(QString::fromLocal8Bit(xvfb_.readAllStandardError()));
        return false;
    }
    display_ = QStringLiteral(":") + QString::fromLatin1(numero);
    // The window manager, on that display; ready once it has named itself on the root window.
    wm_.setProcessEnvironment(ambiente());
    wm_.setProcessChannelMode(QProcess::MergedChannels);
    wm_.start(openbox, {QStringLiteral("--sm-disable")});
    if (!wm_.waitForStarted(limite)) {
        *perche = QStringLiteral("openbox does not start: %1").arg(wm_.errorString());
        return false;
    }
    // The text is checked as well as the exit code: xprop prints "window id" only when the
    // property is there and holds a window. The process state is asked first, so no tool is
    // started for a window manager that has ended.
    const bool pronto = attendi([this] {
        QString out;
        return wm_.state() == QProcess::Running &&
               esegui(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &out) == 0 &&
               out.contains(QLatin1String("window id"));
    }, limite);
    if (!pronto) {
        *perche = QStringLiteral("openbox did not start on %1 (%2): %3")
                      .arg(display_,
                           wm_.state() == QProcess::Running ? QStringLiteral("running")
                                                            : QStringLiteral("ended with %1").arg(wm_.exitCode()),
                           QString::fromLocal8Bit(wm_.readAll()));
        return false;
    }
    return true;
}

QProcessEnvironment Server::ambiente() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing variables from env inside the loop does not
    // disturb the iteration. The QUB_ and QT_ settings of the test process are dropped here; the
    // ones the program needs are inserted afterwards.
    for (const QString &v : env.keys())
        if (v.startsWith(QLatin1String("QUB_")) || v.startsWith(QLatin1String("QT_")) || v == QLatin1String("LD_PRELOAD") ||
            v.startsWith(QLatin1String("XDG_SESSION")) || v == QLatin1String("WAYLAND_DISPLAY") || v == QLatin1String("XAUTHORITY") ||
            v == QLatin1String("DBUS_SESSION_BUS_ADDRESS"))
            env.remove(v);
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

// The result is -1 when the tool could not start, overran the limit or crashed; otherwise it is
// the tool's own exit code. The output is filled for a nonzero code too, and left untouched when
// the tool did not finish.
int Server::esegui(const QString &programma, const QStringList &args, QString *uscita) const
{
    QProcess p;
    p.setProcessEnvironment(ambiente());
    p.start(programma, args);
    if (!p.waitForFinished(limite)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    if (uscita) *uscita = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Opens the connection at the first call and keeps it. A failed opening leaves x_ null, so the
// next call tries again. The error handler belongs to the whole process, which is why it is set
// just once, through the static.
bool Server::connesso() const
{
    if (!x_) {
        // A window that goes while it is read is no error of the test: it is not listed.
        static const bool gestore = [] {
            XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
            return true;
        }();
        Q_UNUSED(gestore);
        x_ = XOpenDisplay(display_.toLocal8Bit().constData());
    }
    return x_ != nullptr;
}

// The id is read as decimal text, as finestre() writes it. On false, r keeps its old value.
bool Server::area(const QString &id, QRect *r) const
{
    bool ok = false;
    const Window w = id.toULong(&ok);
    if (!ok || !connesso()) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(x_, w, &a) || a.map_state != IsViewable) return false;
    // The position in the attributes is relative to the parent, which is the frame once the window
    // manager has put the window in one. The window's own corner 0,0 is therefore translated to
    // the root: a window at 1,20 inside a frame at 100,50 gives 101,70, if neither has a border.
    int x = 0, y = 0;
    Window figlio = 0;
    if (!XTranslateCoordinates(x_, w, a.root, 0, 0, &x, &y, &figlio)) return false;
    *r = QRect(x, y, a.width, a.height);
    return true;
}

QStringList Server::finestre(const QString &titolo, bool inizio) const
{
    if (!connesso()) return {};
    const Atom nome = XInternAtom(x_, "_NET_WM_NAME", False), utf8 = XInternAtom(x_, "UTF8_STRING", False);
    // The title as the window names it: _NET_WM_NAME, else WM_NAME.
    auto titoloDi = [&](Window w, QString *t) {
        // The newer property is tried first and the older one only when it gives no 8-bit text.
        // The length is counted in units of 4 bytes, so at most 16384 bytes of a title are read.
        // The data belongs to the caller and is freed on both paths.
        for (const Atom a : {nome, Atom(XA_WM_NAME)}) {
            Atom tipo = 0;
            int formato = 0;
            unsigned long n = 0, resto = 0;
            unsigned char *dati = nullptr;
            if (XGetWindowProperty(x_, w, a, 0, 4096, False, AnyPropertyType, &tipo, &formato, &n, &resto, &dati) == Success &&
                dati && formato == 8) {
                const QByteArray b(reinterpret_cast<const char *>(dati), int(n));
                *t = tipo == utf8 ? QString::fromUtf8(b) : QString::fromLatin1(b);
                XFree(dati);
                return true;
            }
            if (dati) XFree(dati);
        }
        return false;
    };
    QStringList ids;
    // Walks the whole tree below a root. Children are visited even when their parent does not
    // match or is not shown, because a managed window sits inside the window manager's frame and
    // not directly under the root.
    std::function<void(Window)> visita = [&](Window w) {
        XWindowAttributes a;
        QString t;
        if (XGetWindowAttributes(x_, w, &a) && a.map_state == IsViewable && titoloDi(w, &t) &&
            (inizio ? t.startsWith(titolo, Qt::CaseInsensitive) : t.compare(titolo, Qt::CaseInsensitive) == 0))
            ids << QString::number(w);
        Window radice = 0, padre = 0, *figli = nullptr;
        unsigned int n = 0;
        if (!XQueryTree(x_, w, &radice, &padre, &figli, &n)) return;
        // The children are copied and Xlib's array freed before going deeper. With no children
        // figli is null and n is 0, which makes an empty list.
        const std::vector<Window> elenco(figli, figli + n);
        if (figli) XFree(figli);
        for (Window f : elenco) visita(f);
    };
    for (int s = 0; s < ScreenCount(x_); ++s) visita(RootWindow(x_, s));
    // XQueryTree lists windows in stacking order, which changes as they are raised; sorting makes
    // two readings comparable. The order is that of text, not of numbers: "10" comes before "9".
    ids.sort();
    return ids;
}

bool Server::foto(const QString &file) const
{
    return esegui(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}) == 0;
}

QString Server::fuoco() const
{
    if (!connesso()) return QString();
    Window w = 0;
    int ritorno = 0;
    XGetInputFocus(x_, &w, &ritorno);
    // None and PointerRoot are special values and not windows, so they must not be turned into
    // ids.
    return w == None || w == PointerRoot ? QString() : QString::number(w);
}

bool Server::gestoreFermo(bool fermo)
{
    // The state is tested before the signal because the process id is 0 when nothing runs, and
    // kill() with 0 would signal the test's whole process group. A stopped process still counts as
    // running for QProcess, so it can be continued through this same test.
    return wm_.state() == QProcess::Running && ::kill(pid_t(wm_.processId()), fermo ? SIGSTOP : SIGCONT) == 0;
}

// ---- the program ---------------------------------------------------------------------------------

bool Stato::aperta(const QString &titolo) const
{
    // Compares only the beginning, with regard to case: "Modulo" finds "Modulo UO". An empty title
    // matches as soon as one window is open.
    for (const QString &f : finestre)
        if (f.startsWith(titolo)) return true;
    return false;
}

Programma::~Programma() { ferma(); }

// Kills without asking and then keeps what was left on standard error. When the program has
// already ended it returns at once, and attendiFine() is what collects that text.
void Programma::ferma()
{
    if (p_.state() == QProcess::NotRunning) return;
    p_.kill();
    p_.waitForFinished(5000);
    err_ += QString::fromLocal8Bit(p_.readAllStandardError());
}

// Starts the program afresh, ending a run still going. It passes through three stages, each with
// its own reason on failure: the start-up line, one main window on the server, and agreement
// between program and server on its place.
bool Programma::avvia(const QString &cartella, QString *perche)
{
    ferma();
    letto_.clear();
    err_.clear();
    QProcessEnvironment env = server_.ambiente();
    env.insert(QStringLiteral("QUB_PROGRAM_FOLDER"), cartella);
    // Inserted last, so a variable set through ambiente(nome, valore) wins over one of the same
    // name put in above.
    env.insert(extra_);
    p_.setProcessEnvironment(env);
    p_.setProcessChannelMode(QProcess::SeparateChannels);
    p_.start(fixture::programPath(QStringLiteral("qub2026spia")), {});
    if (!p_.waitForStarted(limite)) {
        *perche = QStringLiteral("qub2026spia does not start: %1").arg(p_.errorString());
        return false;
    }
    QDeadlineTimer fine(limite);
    while (!letto_.contains("avviato\n") && !fine.hasExpired() && p_.state() == QProcess::Running) {
        p_.waitForReadyRead(200);
        letto_ += p_.readAllStandardOutput();
    }
    if (!letto_.contains("avviato\n")) {
        *perche = QStringLiteral("the program did not start: %1").arg(QString::fromLocal8Bit(p_.readAllStandardError()));
        return false;
    }
    // What came along with the start-up line is dropped; left here, it would be taken for the
    // answer to the first question.
    letto_.clear();
    // Its main window: the one window of the program on the screen now.
    QStringList w;
    // Exactly one is required because the id is kept as principale_, and box() later counts the
    // other windows by leaving that one out.
    attendi([&] {
        w = server_.finestre(QStringLiteral("Qub 2026"));
        return w.size() == 1;
    });
    if (w.size() != 1) {
        *perche = QStringLiteral("the main window is not on the screen (%1 windows named \"Qub 2026\")").arg(w.size());
        return false;
    }
    principale_ = w.first();
    // Where the program draws it is where the server has it, and one of its windows is
    // active: a click is sent once the window manager has placed the window (maximized)
    // and the program has heard of it, and it lands where the program says.
    QString visto;
    const bool fermo = attendi([&] {
        // Six fields are expected: a word, x, y, width, height and 1 when active. An answer such
        // as "principale 0 20 1280 1004 1" matches only a server area of 1280x1004 at 0,20. No
        // answer splits into a single empty field and is asked again.
        const QStringList r = chiedi(QStringLiteral("principale")).split(QLatin1Char(' '));
        QRect x;
        if (r.size() != 6 || !server_.area(principale_, &x)) {
            visto = QStringLiteral("the main window is not shown");
            return false;
        }
        const QRect programma(r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toInt());
        visto = QStringLiteral("the program has it at %1,%2 %3x%4, the server at %5,%6 %7x%8, active %9")
                    .arg(programma.x()).arg(programma.y()).arg(programma.width()).arg(programma.height())
                    .arg(x.x()).arg(x.y()).arg(x.width()).arg(x.height()).arg(r[5]);
        return programma == x && r[5] == QLatin1String("1");
    });
    if (!fermo) {
        *perche = QStringLiteral("the main window never stood where the program draws it: %1").arg(visto);
        return false;
    }
    return true;
}

int Programma::attendiFine()
{
    // The state is tested first because waitForFinished() also returns false for a process that
    // has already ended, which would be reported as -1 instead of its exit code.
    if (p_.state() != QProcess::NotRunning && !p_.waitForFinished(limite)) return -1;
    err_ += QString::fromLocal8Bit(p_.readAllStandardError());
    return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
}

// Questions and answers are paired by order alone, so each question must get one line, and the
// next is sent only after that line has been read. An empty result can mean an ended program, a
// passed limit or an empty line.
QString Programma::chiedi(const QString &richiesta)
{
    if (p_.state() != QProcess::Running) return QString();
    p_.write(richiesta.toUtf8() + '\n');
    p_.waitForBytesWritten(limite);
    QDeadlineTimer fine(limite);
    while (!letto_.contains('\n') && !fine.hasExpired() && p_.state() == QProcess::Running) {
        p_.waitForReadyRead(200);
        letto_ += p_.readAllStandardOutput();
    }
    const qsizetype i = letto_.indexOf('\n');
    if (i < 0) return QString();
    const QString riga = QString::fromUtf8(letto_.left(i));
    // Only the line and its end are taken out: from "a\nb" the answer is "a", and "b" stays as the
    // start of the next one.
    letto_.remove(0, i + 1);
    return riga;
}

// An answer "punto 640 512" gives the point 640,512. With another word or number of fields the
// result is false and p is not touched.
bool Programma::punto(const QString &cosa, QPoint *p)
{
    const QStringList r = chiedi(QStringLiteral("punto ") + cosa).split(QLatin1Char(' '));
    if (r.size() != 3 || r[0] != QLatin1String("punto")) return false;
    *p = QPoint(r[1].toInt(), r[2].toInt());
    return true;
}

// The answer is one line of key=value fields separated by tabs. Unknown keys are skipped and
// missing ones keep the defaults of Stato, so a program that does not answer gives an empty state
// with tastiera false.
Stato Programma::stato()
{
    Stato s;
    QString attiva;
    const QStringList parti = chiedi(QStringLiteral("stato")).split(QLatin1Char('\t'));
    for (const QString &x : parti) {
        // Everything after the first "=" is the value, so a text holding that sign stays whole:
        // "testo=a=b" gives "a=b".
        const QString k = x.section(QLatin1Char('='), 0, 0), v = x.section(QLatin1Char('='), 1);
        if (k == QLatin1String("finestre")) s.finestre = v.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        else if (k == QLatin1String("modale")) s.modale = v;
        else if (k == QLatin1String("fuoco")) s.fuoco = v;
        else if (k == QLatin1String("testo")) s.testo = v;
        else if (k == QLatin1String("cursore")) s.cursore = v.isEmpty() ? -1 : v.toInt();
        else if (k == QLatin1String("pronto")) s.pronto = v == QLatin1String("1");
        else if (k == QLatin1String("attiva")) attiva = v;
    }
    // Where the server sends the keys, asked after the program has answered: a window
    // manager that moves them meanwhile is seen.
    s.tastiera = !attiva.isEmpty() && server_.fuoco() == attiva;
    // The windows and the modal class are kept, since they hold wherever the keys go. The cleared
    // fields get their defaults again, so a wait on them goes on until the keys reach the active
    // window.
    if (!s.tastiera) {
        s.fuoco.clear();
        s.testo.clear();
        s.cursore = -1;
        s.pronto = false;
    }
    return s;
}

QStringList Programma::box() const
{
    // Titled with the program's name; one of several windows asking in a row names its
    // window after it ("Qub 2026 - Modulo UO").
    QStringList b = server_.finestre(QStringLiteral("Qub 2026")) + server_.finestre(QStringLiteral("Qub 2026 - "), true);
    b.removeAll(principale_);
    b.sort();
    return b;
}

// ---- the user ----------------------------------------------------------------------------------

bool Utente::clic(QPoint p) const
{
    // From just below the point onto it, then the click: the control under the pointer
    // sees it arrive, as under a hand.
    return server_.esegui(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y() + 3),
                           QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y()),
                           QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

// All the names go to one xdotool call, pressed in order with 40 ms between them. True means that
// the tool ended well, not that the program has already handled the keys.
bool Utente::tasti(const QStringList &nomi) const
{
    return server_.esegui(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + nomi) == 0;
}

bool Utente::scrivi(const QString &testo) const
{
    // The text is a single argument and passes through no shell, so spaces and quotes need no
    // escaping.
    return server_.esegui(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), testo}) == 0;
}

QString tornatoComeLasciato(Programma &p, const Stato &lasciato)
{
    Stato ora;
    if (attendi([&] {
            // Each reading is kept outside the lambda so that the message can show the last one.
            // stato() blanks the focus while the keys go elsewhere, so for a named field this also
            // waits for the keys to come back.
            ora = p.stato();
            return ora.fuoco == lasciato.fuoco && ora.testo == lasciato.testo && ora.cursore == lasciato.cursore;
        }))
        return QString();
    return QStringLiteral("after \"Annulla\": focus %1 \"%2\" caret %3, left %4 \"%5\" caret %6")
        .arg(ora.fuoco, ora.testo)
        .arg(ora.cursore)
        .arg(lasciato.fuoco, lasciato.testo)
        .arg(lasciato.cursore);
}

} // namespace schermo
