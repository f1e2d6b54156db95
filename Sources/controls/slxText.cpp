#include "slxText.h"
#include "valoreLetto.h"
#include "filtriProgramma.h"
#include "slxComboUtil.h"
#include "slxForm.h"
#include "msgservice.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {

using slxcombo::vbKeyCode;
using slxcombo::vbShift;

// The typed character of a key event as the KeyPress handlers see it: control
// keys 3, 8, 13, 22, 24, 26; printable characters as their code; 0 none.
int vbKeyAscii(const QKeyEvent *ev)
{
    const auto m = ev->modifiers();
    const bool ctrl = m & Qt::ControlModifier;
    const bool alt = m & Qt::AltModifier;
    switch (ev->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return slxcombo::asciiInvio;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Insert:
        if (m & Qt::ShiftModifier) return 22;
        if (ctrl) return 3;
        return 0;
    case Qt::Key_Delete:
        return (m & Qt::ShiftModifier) ? 24 : 0;
    default: break;
    }
    if (ctrl && !alt) {
        switch (ev->key()) {
        case Qt::Key_C: return 3;
        case Qt::Key_V: return 22;
        case Qt::Key_X: return 24;
        case Qt::Key_Z: return 26;
        default: return 0;
        }
    }
    const int c = slxcombo::typedChar(ev);
    if (c < 32 || c == 127) return 0;
    return c;
}

// After a field has moved on by itself (its entry complete, AutoTab), the user who did not
// expect it presses Tab (or Enter, or Down) to leave the field, as in any other program,
// right after the last character: measured, 100 to 300 ms after it, at a typist's pace.
// That key is the move the field has made already, not one more: with the focus where the
// field moved it, the first key pressed, when it is one of those and comes less than
// GuardiaTasti::pausa ms after the key that completed the entry (keys closer than that
// are one stretch of typing), is dropped. Any other key, a click, or a longer pause ends
// the wait: a user who paused, looked and pressed Tab meant it. Keys without a time (sent
// by the program or a test) are not judged. A key held while the field moves on never
// comes here: its repeats in the next field are nobody's (tastoTenuto.h).
class DopoAutoTab : public QObject {
public:
    static DopoAutoTab &istanza()
    {
        static auto *d = new DopoAutoTab(QCoreApplication::instance());
        return *d;
    }
    void arma(quint32 tempo, QWidget *arrivo)
    {
        disarma();
        if (tempo == 0 || !arrivo) return;
        tempo_ = tempo;
        arrivo_ = arrivo;
        attivo_ = true;
        filtriProgramma::aggiungi(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!attivo_) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::FocusIn:
            // A click, or the focus moved by anything else: the move is behind the user.
            if (e->type() != QEvent::FocusIn || o != arrivo_) disarma();
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        // Judged where the key reaches a control (the window hands it on).
        if (!o->isWidgetType()) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const bool gemello = giaFatto(k) && QApplication::focusWidget() == arrivo_;
        disarma();
        return gemello;
    }

private:
    using QObject::QObject;
    bool giaFatto(const QKeyEvent *k) const
    {
        const auto t = quint32(k->timestamp());
        if (t == 0) return false;
        const qint32 dopo = qint32(t - tempo_);
        if (dopo < 0 || dopo >= GuardiaTasti::pausa) return false;
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (m != Qt::NoModifier) return false;
        const int tasto = k->key();
        return tasto == Qt::Key_Tab || tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Down;
    }
    void disarma()
    {
        if (!attivo_) return;
        attivo_ = false;
        arrivo_ = nullptr;
        filtriProgramma::togli(this);
    }
    quint32 tempo_ = 0;
    QPointer<QWidget> arrivo_;
    bool attivo_ = false;
};

int vbButtons(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton) r |= 1;
    if (b & Qt::RightButton) r |= 2;
    if (b & Qt::MiddleButton) r |= 4;
    return r;
}

} // namespace

slxText::slxText(QWidget *parent) : QWidget(parent)
{
    initMetriche();
    setFocusPolicy(Qt::StrongFocus);
    backColor_ = palette().color(QPalette::Base);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(true);
    makeBox(false);
    edgeStyle_ = metricheBordo(appearance_, margins_);

    e_.onKeyDown = [this](int &code, int &shift) { emit KeyDown(code, shift); };
    e_.onKeyPress = [this](int &k) { emit KeyPress(k); };
    e_.clipboardText = [] { return QGuiApplication::clipboard() ? QGuiApplication::clipboard()->text() : QString(); };
    e_.setClipboardText = [](const QString &s) { if (QGuiApplication::clipboard()) QGuiApplication::clipboard()->setText(s); };

    resize(120, minTextHeight(fontMetrics().height(), margins_));
}

// Builds the inner box (one-line or multi-line) and puts it in place of the
// one there was, with its text, selection, colours, font and lock.
void slxText::makeBox(bool multiLine)
{
    QWidget *old = testo_;
    const bool hadFocus = old && old->hasFocus();
    QWidget *box = nullptr;
    // A change of the box's text the field did not make itself (typing, input
    // method, undo of the box).
    const auto boxEdited = [this] {
        if (syncing_) return;
        syncIn();
        digitato_ = true;
        emit Change();
    };
    if (multiLine) {
        plain_ = new QPlainTextEdit(this);
        plain_->setFrameShape(QFrame::NoFrame);
        plain_->setTabChangesFocus(true);
        plain_->setUndoRedoEnabled(false);
        plain_->document()->setDocumentMargin(1);
        plain_->viewport()->installEventFilter(this);
        plain_->setReadOnly(e_.Locked());
        connect(plain_, &QPlainTextEdit::textChanged, this, boxEdited);
        line_ = nullptr;
        box = plain_;
    } else {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        line_->setDragEnabled(false);
        line_->setReadOnly(e_.Locked());
        connect(line_, &QLineEdit::textChanged, this, boxEdited);
        plain_ = nullptr;
        box = line_;
    }
    box->setObjectName(QStringLiteral("Testo"));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(oleDropMode_ == 1);
    if (plain_) plain_->viewport()->setAcceptDrops(oleDropMode_ == 1);
    box->setFont(font());
    box->setEnabled(isEnabled());
    box->installEventFilter(this);
    boxFocusPolicy_ = box->focusPolicy();
    testo_ = box;
    setFocusProxy(box);
    applyFocusPolicy();
    if (old) {
        // The new box takes the old one's place in the tab order.
        QWidget::setTabOrder(old, box);
        syncing_ = true;
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
        syncing_ = false;
    }
    applyAlignment();
    applyScrollBars();
    applyBackground();
    syncOut();
    box->show();
    relayout();
    if (hadFocus) box->setFocus(Qt::OtherFocusReason);
}

void slxText::setMultiLine(int m)
{
    e_.setMultiLine(m);
    if ((m != 0) != (plain_ != nullptr)) makeBox(m != 0);
}

void slxText::setScrollBars(int s)
{
    scrollBars_ = s;
    applyScrollBars();
}

void slxText::applyScrollBars()
{
    if (!plain_) return;
    const auto policy = scrollBars_ != 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    plain_->setHorizontalScrollBarPolicy(policy);
    plain_->setVerticalScrollBarPolicy(policy);
    plain_->setLineWrapMode(scrollBars_ != 0 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void slxText::applyAlignment()
{
    const Qt::Alignment a = alignment_ == 1 ? Qt::AlignRight : alignment_ == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    if (line_) line_->setAlignment(a);
    if (plain_) {
        QTextOption o = plain_->document()->defaultTextOption();
        o.setAlignment(a);
        plain_->document()->setDefaultTextOption(o);
    }
}

QString slxText::boxText() const { return line_ ? line_->text() : plain_->toPlainText(); }

int slxText::boxSelStart() const
{
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return plain_->textCursor().selectionStart();
}

int slxText::boxSelLength() const
{
    if (line_) return int(line_->selectedText().size());
    const QTextCursor c = plain_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void slxText::boxSetText(const QString &t)
{
    if (boxText() == t) return;
    if (line_) line_->setText(t);
    else plain_->setPlainText(t);
}

void slxText::boxSetSelection(int s, int n)
{
    // A field that takes no input shows no selection (the disabled palette would paint one
    // as a dark mark over the value).
    if (!isEnabled()) n = 0;
    // A selection the box holds already stays as it is, with the end the caret stands at
    // (Shift and an arrow go on from there: set again, it would always end on the right).
    if (boxSelStart() == s && boxSelLength() == n && n > 0) return;
    if (line_) {
        if (n > 0) line_->setSelection(s, n);
        else { line_->deselect(); line_->setCursorPosition(s); }
        return;
    }
    QTextCursor c = plain_->textCursor();
    const int len = int(plain_->toPlainText().size());
    c.setPosition(qBound(0, s, len));
    if (n > 0) c.setPosition(qBound(0, s + n, len), QTextCursor::KeepAnchor);
    plain_->setTextCursor(c);
    plain_->ensureCursorVisible();
}

slxText::~slxText() = default;

void slxText::setValue(const Value &v)
{
    digitato_ = false;
    e_.setValue(v);
    syncOut();
    if (alignment_ != 0 && !e_.hasFocus()) relayout();
}

bool slxText::Match(bool &modificato)
{
    syncIn();
    // Back up the window an empty entry is not asked for (slxBindable::richiestoSospeso).
    const int richiesto = e_.Required();
    if (richiestoSospeso()) e_.setRequired(0);
    const bool ok = e_.Match(modificato);
    e_.setRequired(richiesto);
    // A text refused (a date that is none) stays on screen, selected, to be corrected;
    // one taken in shows the value's display form once the focus has left.
    if (ok) e_.showDisplay();
    const int r = e_.takeRequests();
    if (r & slxTextEngine::ReqBeep) beep();
    syncOut();
    return ok;
}

void slxText::riempiComeDigitato(const Value &v, bool (*regola)(const QString &))
{
    const QString testo = v.isNull() ? QString() : v.toString();
    if (!regola || regola(testo)) {
        setValue(v);
        return;
    }
    clearBoundValue();
    mostraComeDigitato(testo);
}

void slxText::mostraComeDigitato(const QString &testo)
{
    mostraComeDigitato(testo, 0, int(testo.size()));
}

void slxText::mostraComeDigitato(const QString &testo, int selStart, int selLength)
{
    // The window's text, not the user's.
    digitato_ = false;
    syncIn();
    e_.mostraComeDigitato(testo, selStart, selLength);
    syncOut();
}

slxBindable::Tenuto slxText::tenuto() const
{
    return {e_.value(), e_.oldValue, e_.scritture(), e_.letto(), e_.comeLetto()};
}

void slxText::rifiutato(const Tenuto &prima)
{
    // A value the window wrote itself meanwhile stays.
    if (prima.scritture != e_.scritture()) return;
    e_.riprendiValore(prima.valore, prima.vecchio, prima.letto, prima.comeLetto);
    segnaTenuto();
}

bool slxText::entryPending()
{
    if (e_.hasFocus()) syncIn();
    return e_.entryPending();
}

bool slxText::digitato()
{
    return digitato_ && !Text().trimmed().isEmpty();
}

QString slxText::Text() const { return boxText(); }

void slxText::SelectAll()
{
    syncIn();
    e_.selectAll();
    syncOut();
}

int slxText::SelStart() const { return boxSelStart(); }
int slxText::SelLength() const { return boxSelLength(); }
QString slxText::SelText() const { return boxText().mid(boxSelStart(), boxSelLength()); }
void slxText::setSelStart(int s) { syncIn(); e_.setSelection(s, 0); syncOut(); }
void slxText::setSelLength(int n) { syncIn(); e_.setSelection(e_.selStart(), n); syncOut(); }

void slxText::clearBoundValue()
{
    // The kind's own blank value: Null for a text and a date, 0 for a number.
    switch (ControlType()) {
    case slxTextEngine::Testo:
    case slxTextEngine::Data: setValue(Value()); break;
    case slxTextEngine::Intero: setValue(Value(0)); break;
    case slxTextEngine::Valuta: setValue(Value(::Currency())); break;
    default: setValue(Value(0.0)); break;
    }
}

void slxText::setLocked(bool b)
{
    e_.setLocked(b);
    if (line_) line_->setReadOnly(b);
    if (plain_) plain_->setReadOnly(b);
    applyFocusPolicy();
    applyBackground();
}

// A locked field takes no entry: it shows what another control or the window gives it
// (the province of a municipality, a declarant picked, a counter). It is no stop of the
// Tab order, nor is its box, so that keys typed after leaving the control before it land
// in the next field that takes one; a click on it leaves the focus where it was, as on a
// label, and selects nothing (a text selected there while the keyboard is in another field
// would be a selection Ctrl+C does not copy: it copies the other field's). The window may
// still give it the focus itself: then it selects, and copies, its own text. No window
// sets a focus policy of its own for it.
void slxText::applyFocusPolicy()
{
    const bool bloccato = e_.Locked();
    setFocusPolicy(bloccato ? Qt::NoFocus : Qt::StrongFocus);
    if (!testo_) return;
    testo_->setFocusPolicy(bloccato ? Qt::NoFocus : boxFocusPolicy_);
    QWidget *superficie = plain_ ? plain_->viewport() : testo_;
    if (bloccato) superficie->setCursor(Qt::ArrowCursor);
    else superficie->unsetCursor();
    if (bloccato && !testo_->hasFocus()) {
        if (line_) line_->deselect();
        if (plain_) {
            QTextCursor c = plain_->textCursor();
            c.clearSelection();
            plain_->setTextCursor(c);
        }
    }
}

void slxText::setAlignment(int a)
{
    alignment_ = a;
    applyAlignment();
    relayout();
}

void slxText::setAppearance(int a)
{
    appearance_ = a;
    edgeStyle_ = metricheBordo(a, margins_);
    relayout();
    update();
}

void slxText::setAutoSize(bool b)
{
    autoSize_ = b;
    if (b) relayout();
}

void slxText::setBackColor(const QColor &c)
{
    backColor_ = c;
    applyBackground();
}

void slxText::setBackStyle(int s)
{
    backStyle_ = s;
    applyBackground();
}

void slxText::applyBackground()
{
    QColor c = backColor_;
    if (backStyle_ == 0 && !e_.hasFocus() && parentWidget())
        c = parentWidget()->palette().color(parentWidget()->backgroundRole());
    // Disabled, the field is drawn as a disabled line edit; locked, as a read-only box.
    coloriCampo(this, c, e_.Locked());
    coloriCampo(testo_, c, e_.Locked());
    update();
}

void slxText::syncIn()
{
    // Keep the engine's change counter: this only copies the box state.
    e_.setTextState(boxText(), boxSelStart(), boxSelLength());
}

void slxText::syncOut()
{
    syncing_ = true;
    boxSetText(e_.text());
    boxSetSelection(e_.selStart(), e_.selLength());
    syncing_ = false;
    segnaTenuto();
}

void slxText::segnaTenuto()
{
    // A value kept as it was given is shown as stored, in dark red, the tool tip saying why
    // and what to do; a text typed over it is the user's, in the field's own colour.
    segnaComeTenuto(this, e_.mostraTenuto() ? e_.spiegazioneTenuto() : QString(), testo_);
}

void slxText::dopoTasto(int changesBefore, const QString &testoPrima)
{
    if (e_.changeCount() != changesBefore || e_.text() != testoPrima) digitato_ = true;
    afterEngine(changesBefore);
}

void slxText::afterEngine(int changesBefore)
{
    syncOut();
    const int changes = e_.changeCount() - changesBefore;
    for (int i = 0; i < changes; ++i) emit Change();
    const int r = e_.takeRequests();
    if (r & slxTextEngine::ReqBeep) beep();
    // A field that names the record to show does not move on by itself when its entry
    // is complete: the code is confirmed with Enter or Tab, and only then is it checked
    // (and its question asked), never while the user may still be typing.
    if ((r & slxTextEngine::ReqAutoTab) && slxForm::chiave(this)) return;
    if (r & slxTextEngine::ReqTab) {
        const quint32 tempo = tempoTasto_;
        tabulazione(true);
        if ((r & slxTextEngine::ReqAutoTab) && QApplication::focusWidget() != testo_)
            DopoAutoTab::istanza().arma(tempo, QApplication::focusWidget());
    } else if (r & slxTextEngine::ReqBackTab) {
        tabulazione(false);
    }
}

const QString slxText::msgDataNonValida = QStringLiteral("Attenzione, data non valida: scriverla come gg/mm/aaaa.");

QString slxText::motivoRifiuto() const { return e_.dataNonValida() ? msgDataNonValida : QString(); }

void slxText::tabulazione(bool avanti)
{
    // The field's own Tab (its entry complete, Enter, an arrow) is part of the key that
    // asks for it: the focus moves, with the check of the field left, before the next
    // key is read. The keys typed on, however soon, reach the control the keyboard's
    // order puts them in, and nothing moves the focus later out of a field the user has
    // reached meanwhile. Only from the field that has the focus: a key a window's code
    // sent to a field without it moves nothing.
    if (QApplication::focusWidget() != testo_) return;
    QKeyEvent tab(QEvent::KeyPress, avanti ? Qt::Key_Tab : Qt::Key_Backtab, avanti ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(testo_, &tab);
}

bool slxText::handleKey(QKeyEvent *ev)
{
    const int key = ev->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape) return false;
    // The time of the key, for a move on it may make (afterEngine).
    struct Tempo {
        quint32 &t;
        ~Tempo() { t = 0; }
    } tempo{tempoTasto_};
    tempoTasto_ = quint32(ev->timestamp());
    syncIn();
    const int before = e_.changeCount();
    const QString testoPrima = e_.text();
    const int code = vbKeyCode(key);
    const int shift = vbShift(ev->modifiers());
    const bool letThroughDown = e_.keyDown(code, shift);
    if (!letThroughDown) { dopoTasto(before, testoPrima); return true; }
    const int ascii = vbKeyAscii(ev);
    if (ascii != 0) {
        e_.keyPress(ascii);
        dopoTasto(before, testoPrima);
        return true;
    }
    // A key the field leaves to the box (caret moves, Home, End, Ctrl+A...);
    // never a text that would pass the field's rules (Alt and a letter).
    if (key == Qt::Key_Return || key == Qt::Key_Enter || slxcombo::shortcutText(ev)) {
        dopoTasto(before, testoPrima);
        return true;
    }
    syncing_ = true;
    static_cast<QObject *>(testo_)->event(ev);
    syncing_ = false;
    syncIn();
    dopoTasto(before, testoPrima);
    return true;
}

bool slxText::eventFilter(QObject *obj, QEvent *ev)
{
    if (plain_ && obj == plain_->viewport()) {
        const QPoint offset = plain_->viewport()->mapTo(this, QPoint(0, 0));
        if (handleDrag(ev, offset)) return true;
        if (mouseSuBloccato(ev, offset)) return true;
        if (ev->type() == QEvent::MouseButtonPress) raiseMouse(0, static_cast<QMouseEvent *>(ev), offset);
        if (ev->type() == QEvent::MouseMove) raiseMouse(1, static_cast<QMouseEvent *>(ev), offset);
        // The mouse of a multi-line box arrives on its viewport: let the box
        // handle the release first, then select all as for the one-line box.
        if (ev->type() != QEvent::MouseButtonRelease || forwarding_) return false;
        forwarding_ = true;
        QCoreApplication::sendEvent(obj, ev);
        forwarding_ = false;
        raiseMouse(2, static_cast<QMouseEvent *>(ev), offset);
        syncIn();
        if (e_.selectOnMouseUp) {
            e_.selectOnMouseUp = false;
            e_.selectAll();
            syncOut();
        }
        emit Click();
        return true;
    }
    if (obj != testo_) return QWidget::eventFilter(obj, ev);
    if (line_ && handleDrag(ev, testo_->pos())) return true;
    if (line_ && mouseSuBloccato(ev, testo_->pos())) return true;
    switch (ev->type()) {
    case QEvent::KeyPress:
        return handleKey(static_cast<QKeyEvent *>(ev));
    case QEvent::KeyRelease: {
        auto *k = static_cast<QKeyEvent *>(ev);
        if (const int code = vbKeyCode(k->key())) emit KeyUp(code, vbShift(k->modifiers()));
        return false;
    }
    case QEvent::InputMethod:
        // A dead key and its letter: the composed character is typed as a key.
        return slxcombo::commitAsKeys(testo_, static_cast<QInputMethodEvent *>(ev));
    case QEvent::ShortcutOverride: {
        // The field's own editing keys win over window shortcuts.
        auto *k = static_cast<QKeyEvent *>(ev);
        if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut)
            || k->matches(QKeySequence::Undo)) {
            ev->accept();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn: {
        const bool r = QWidget::eventFilter(obj, ev);
        // Back from where the field was kept as it stood (another window for a moment, a
        // menu, the menu bar taken by the keyboard): its text, caret and selection as the
        // field left them, which the box may have dropped meanwhile.
        if (!e_.keepEditText) syncIn();
        const int before = e_.changeCount();
        e_.gotFocus();
        if (alignment_ != 0) relayout();
        if (backStyle_ == 0) applyBackground();
        afterEngine(before);
        return r;
    }
    case QEvent::FocusOut: {
        auto *f = static_cast<QFocusEvent *>(ev);
        syncIn();
        const int before = e_.changeCount();
        // A click on the window's background (a label, a frame) hands the focus to the
        // window that holds the field, which gives it straight back: the text typed
        // stays as it is, as when the whole window loses the focus for a moment.
        const QWidget *nuovo = QApplication::focusWidget();
        const bool aContenitore = nuovo && nuovo != testo_ && nuovo->isAncestorOf(testo_);
        // The menu bar taken by the keyboard, as a menu opened with the mouse, leaves the
        // field its window's control: it comes back when the menus close.
        const bool keep = f->reason() == Qt::ActiveWindowFocusReason || f->reason() == Qt::PopupFocusReason
            || f->reason() == Qt::MenuBarFocusReason || aContenitore;
        e_.lostFocus(keep);
        if (backStyle_ == 0) applyBackground();
        if (alignment_ != 0) relayout();
        afterEngine(before);
        return false;
    }
    case QEvent::MouseButtonDblClick: {
        // A double click in a number selects the whole number, as the click that enters
        // the field does: what is typed next replaces it, never the digits under the
        // pointer alone or the comma, whose replacement would make another number.
        if (!line_ || ControlType() < slxTextEngine::Intero) return false;
        static_cast<QObject *>(testo_)->event(ev);
        raiseMouse(0, static_cast<QMouseEvent *>(ev), testo_->pos());
        syncIn();
        e_.selectAll();
        syncOut();
        doppioClic_ = static_cast<QMouseEvent *>(ev)->button() == Qt::LeftButton;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The button of the double click let go: the selection stays whole.
        doppioClic_ = false;
        static_cast<QObject *>(testo_)->event(ev);
        raiseMouse(2, static_cast<QMouseEvent *>(ev), testo_->pos());
        syncIn();
        if (e_.selectOnMouseUp) {
            e_.selectOnMouseUp = false;
            e_.selectAll();
            syncOut();
        }
        emit Click();
        return true;
    }
    case QEvent::MouseButtonPress:
        raiseMouse(0, static_cast<QMouseEvent *>(ev), testo_->pos());
        return false;
    case QEvent::MouseMove:
        raiseMouse(1, static_cast<QMouseEvent *>(ev), testo_->pos());
        // The hand moving a little while the double click's button is still down selects
        // no part of the number.
        if (doppioClic_ && (static_cast<QMouseEvent *>(ev)->buttons() & Qt::LeftButton)) return true;
        doppioClic_ = false;
        return false;
    default:
        return false;
    }
}

void slxText::mousePressEvent(QMouseEvent *ev)
{
    QWidget::mousePressEvent(ev);
    raiseMouse(0, ev, QPoint());
}

void slxText::mouseMoveEvent(QMouseEvent *ev)
{
    QWidget::mouseMoveEvent(ev);
    raiseMouse(1, ev, QPoint());
}

void slxText::mouseReleaseEvent(QMouseEvent *ev)
{
    QWidget::mouseReleaseEvent(ev);
    raiseMouse(2, ev, QPoint());
    emit Click();
}

bool slxText::mouseSuBloccato(QEvent *ev, const QPoint &offset)
{
    if (!e_.Locked() || testo_->hasFocus()) return false;
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        raiseMouse(0, static_cast<QMouseEvent *>(ev), offset);
        return true;
    case QEvent::MouseMove:
        raiseMouse(1, static_cast<QMouseEvent *>(ev), offset);
        return true;
    case QEvent::MouseButtonRelease:
        raiseMouse(2, static_cast<QMouseEvent *>(ev), offset);
        emit Click();
        return true;
    default:
        return false;
    }
}

// kind 0 down, 1 move, 2 up; offset turns the position into the field's own
// coordinates (the place of Testo, or nothing for the field's surface).
void slxText::raiseMouse(int kind, const QMouseEvent *ev, const QPoint &offset)
{
    int button = vbButtons(kind == 1 ? ev->buttons() : Qt::MouseButtons(ev->button()));
    int shift = vbShift(ev->modifiers());
    const QPointF p = ev->position() + QPointF(offset);
    float x = float(p.x()), y = float(p.y());
    if (kind == 0) emit MouseDown(button, shift, x, y);
    else if (kind == 1) emit MouseMove(button, shift, x, y);
    else emit MouseUp(button, shift, x, y);
}

void slxText::setOleDropMode(int m)
{
    oleDropMode_ = m;
    testo_->setAcceptDrops(m == 1);
    if (plain_) plain_->viewport()->setAcceptDrops(m == 1);
}

QStringList slxText::droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data) return files;
    for (const QUrl &u : data->urls())
        if (u.isLocalFile()) files << u.toLocalFile();
    return files;
}

// Drags over Testo while the drop mode is 1: the window decides through
// OLEDragOver and receives the data through OLEDragDrop; Testo itself never
// takes the dropped text.
bool slxText::handleDrag(QEvent *ev, const QPoint &offset)
{
    const auto t = ev->type();
    if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::DragLeave && t != QEvent::Drop)
        return false;
    if (oleDropMode_ != 1) return t == QEvent::Drop; // never insert dropped text
    if (t == QEvent::DragLeave) {
        int effect = 0, button = 0, shift = 0, state = 1;
        float x = 0, y = 0;
        emit OLEDragOver(nullptr, effect, button, shift, x, y, state);
        return true;
    }
    auto *de = static_cast<QDropEvent *>(ev);
    int effect = int(de->proposedAction());
    int button = vbButtons(de->buttons());
    int shift = vbShift(de->modifiers());
    const QPointF p = de->position() + QPointF(offset);
    float x = float(p.x()), y = float(p.y());
    if (t == QEvent::Drop) emit OLEDragDrop(de->mimeData(), effect, button, shift, x, y);
    else {
        int state = t == QEvent::DragEnter ? 0 : 2;
        emit OLEDragOver(de->mimeData(), effect, button, shift, x, y, state);
    }
    const Qt::DropActions allowed = de->possibleActions() & Qt::DropActions(effect);
    Qt::DropAction action = Qt::IgnoreAction;
    for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
        if (allowed & a) { action = a; break; }
    if (action == Qt::IgnoreAction) {
        de->ignore();
    } else {
        de->setDropAction(action);
        de->accept();
    }
    return true;
}

void slxText::changeEvent(QEvent *ev)
{
    if (ev->type() == QEvent::EnabledChange) testo_->setEnabled(isEnabled());
    if (ev->type() == QEvent::FontChange) { testo_->setFont(font()); relayout(); }
    QWidget::changeEvent(ev);
}

void slxText::relayout()
{
    const int minH = minTextHeight(testo_->fontMetrics().height(), margins_);
    // The field grows to one line (or takes it exactly, AutoSize) and its box is laid out
    // for that size at once: the resize's own event may never come (one asked while the
    // field is being shown is not sent again).
    if (height() < minH || (autoSize_ && height() != minH)) resize(width(), minH);
    if (plain_) {
        // A multi-line box always spans the inside; its lines carry the alignment.
        testo_->setGeometry(textBoxRect(size(), margins_, 0, 0, true));
        return;
    }
    // The one-line box spans the inside and aligns its own text: sized to the text
    // alone it would leave no room for the box's inner margins and clip the text.
    testo_->setGeometry(textBoxRect(size(), margins_, 0, 0, true));
}

void slxText::resizeEvent(QResizeEvent *ev)
{
    QWidget::resizeEvent(ev);
    relayout();
}

void slxText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (edgeStyle_ != EdgeNone) drawEdge(p, rect(), edgeStyle_, latiBordo(appearance_), palette());
    else if (appearance_ == 1) drawOutline(p, rect());
}
