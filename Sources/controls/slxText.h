#pragma once
// The typed entry field: a drawn frame (Appearance) around an inner text box
// `Testo`, with the logic of slxTextEngine. Value is typed by ControlType
// (0 Testo, 1 Data, 2 Intero, 3 Decimale, 4 Valuta); the window commits the
// typed text with Match in its validation (see slxForm).
//
// Events with by-reference arguments are signals with a mutable reference;
// connect them with a direct connection (the default for widgets of the
// same thread). Setting keyCode/keyAscii to 0 stops the field's handling.
#include "slxBindable.h"
#include "slxModule.h"
#include "slxTextEngine.h"
#include <QColor>
#include <QStringList>
#include <QWidget>

#include <QLineEdit>
#include <QPlainTextEdit>

class QMimeData;
class QMouseEvent;

class slxText : public QWidget, public slxBindable {
    Q_OBJECT
    // The settings edited at design time (property pages "Caratteri" and "Dati"): as Qt
    // properties they are saved in a form file and their edits can be undone.
    Q_PROPERTY(int ControlType READ ControlType WRITE setControlType)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int MultiLine READ MultiLine WRITE setMultiLine)
    Q_PROPERTY(int ScrollBars READ ScrollBars WRITE setScrollBars)
    Q_PROPERTY(int DateFormat READ DateFormat WRITE setDateFormat)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(QString DisplayMask READ DisplayMask WRITE setDisplayMask)
    Q_PROPERTY(int IntDigits READ IntDigits WRITE setIntDigits)
    Q_PROPERTY(int DecDigits READ DecDigits WRITE setDecDigits)
    Q_PROPERTY(QString Field READ Field WRITE setField)
    Q_PROPERTY(bool NegativeNumbers READ NegativeNumbers WRITE setNegativeNumbers)
    Q_PROPERTY(bool ShowThouSep READ ShowThouSep WRITE setShowThouSep)
    Q_PROPERTY(bool ShowZero READ ShowZero WRITE setShowZero)
    Q_PROPERTY(bool AutoTab READ AutoTab WRITE setAutoTab)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int Characters READ Characters WRITE setCharacters)
    Q_PROPERTY(QString CharTable READ CharTable WRITE setCharTable)
public:
    explicit slxText(QWidget *parent = nullptr);
    ~slxText() override;

    slxTextEngine &engine() { return e_; }
    const slxTextEngine &engine() const { return e_; }
    // The inner text box: a one-line box while MultiLine is 0, a multi-line
    // box otherwise (the box is replaced when MultiLine changes between the
    // two; hooks on the old box are lost then).
    QWidget *Testo() const { return testo_; }
    QLineEdit *lineBox() const { return line_; }
    QPlainTextEdit *multiLineBox() const { return plain_; }

    // ---- value ------------------------------------------------------------
    // What the field holds: its value, or the value it keeps as it was given because it
    // cannot show it as it is (slxTextEngine::setValue: a date another tool stored as
    // "2026-02-30"), which it shows as stored, in its own colour and with a tool tip that
    // says why, until the user types over it.
    Value value() const { return e_.valore(); }
    // The colour of the text of a value kept as it was given.
    static QColor coloreTenuto() { return QColor(0xC0, 0, 0); }
    void setValue(const Value &v);
    Value &oldValue() { return e_.oldValue; }
    bool Match(bool &modificato);
    bool isEmpty() const { return e_.isEmpty(); }
    // A value the window puts in for the user (taken from the firms register) is judged
    // as a typed one. `regola` is the field's own rule, asked without a word: a value it
    // accepts is written (the field's value, no change); one it refuses is not taken in:
    // the field holds its blank value and shows the text as typed and not yet taken in
    // (mostraComeDigitato), so that the window's check refuses it, with its message, on
    // every road (leaving the field, the save, the Yes of a question) until the user
    // changes it, and it is never stored.
    void riempiComeDigitato(const Value &v, bool (*regola)(const QString &));
    // The field's own rule for a value a window fills in for the user (riempi): judged by
    // it as typed (riempiComeDigitato). None by default: the value is written as it is.
    void setRegola(bool (*regola)(const QString &)) { regola_ = regola; }
    // A text shown as typed and not yet taken in, the value held as it is (the copy of
    // another field's pending entry; see slxTextEngine::mostraComeDigitato).
    void mostraComeDigitato(const QString &testo);
    // The same, with the caret and the selection the user left there.
    void mostraComeDigitato(const QString &testo, int selStart, int selLength);
    QString Text() const;
    void SelectAll();
    void Refresh() { update(); }

    // ---- properties (see slxTextEngine for the data ones) ------------------
    int ControlType() const { return e_.ControlType(); }
    void setControlType(int k) { e_.setControlType(k); }
    int Characters() const { return e_.Characters(); }
    void setCharacters(int c) { e_.setCharacters(c); }
    QString CharTable() const { return e_.CharTable(); }
    void setCharTable(const QString &s) { e_.setCharTable(s); }
    int IntDigits() const { return e_.IntDigits(); }
    void setIntDigits(int n) { e_.setIntDigits(n); syncOut(); }
    int DecDigits() const { return e_.DecDigits(); }
    void setDecDigits(int n) { e_.setDecDigits(n); syncOut(); }
    bool NegativeNumbers() const { return e_.NegativeNumbers(); }
    void setNegativeNumbers(bool b) { e_.setNegativeNumbers(b); }
    bool ShowThouSep() const { return e_.ShowThouSep(); }
    void setShowThouSep(bool b) { e_.setShowThouSep(b); syncOut(); }
    bool ShowZero() const { return e_.ShowZero(); }
    void setShowZero(bool b) { e_.setShowZero(b); syncOut(); relayout(); }
    QString CurrencyChar() const { return e_.CurrencyChar(); }
    void setCurrencyChar(const QString &s) { e_.setCurrencyChar(s); }
    int CurrencyPos() const { return e_.CurrencyPos(); }
    void setCurrencyPos(int p) { e_.setCurrencyPos(p); }
    int DateFormat() const { return e_.DateFormat(); }
    void setDateFormat(int f) { e_.setDateFormat(f); syncOut(); }
    QString DisplayMask() const { return e_.DisplayMask(); }
    void setDisplayMask(const QString &m) { e_.setDisplayMask(m); }
    int MaxLength() const { return e_.MaxLength(); }
    void setMaxLength(int n) { e_.setMaxLength(n); }
    int MultiLine() const { return e_.MultiLine(); }
    void setMultiLine(int m);
    int Required() const { return e_.Required(); }
    void setRequired(int r) { e_.setRequired(r); }
    QString MsgRequired() const { return e_.MsgRequired(); }
    void setMsgRequired(const QString &s) { e_.setMsgRequired(s); }
    bool AutoTab() const { return e_.AutoTab(); }
    void setAutoTab(bool b) { e_.setAutoTab(b); }
    bool Locked() const { return e_.Locked(); }
    // Locked: the field shows a value and takes no entry, and is no Tab stop.
    void setLocked(bool b);
    QString Field() const { return e_.Field(); }
    void setField(const QString &f) { e_.setField(f); }

    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    int Appearance() const { return appearance_; }
    void setAppearance(int a);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool b);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor &c);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    int ScrollBars() const { return scrollBars_; }
    // Any value but 0 shows both scroll bars of a multi-line box (which then
    // does not wrap its lines); a one-line box has none.
    void setScrollBars(int s);
    int SelStart() const;
    int SelLength() const;
    QString SelText() const;
    void setSelStart(int s);
    void setSelLength(int n);

    // Drop mode of Testo: 0 none, 1 the field raises OLEDragOver and
    // OLEDragDrop for data dragged onto it (and takes nothing itself).
    int OleDropMode() const { return oleDropMode_; }
    void setOleDropMode(int m);
    // The files of dropped data (full local paths, in the order given).
    static QStringList droppedFiles(const QMimeData *data);

    // Layout values (for tests).
    Insets margins() const { return margins_; }
    int edgeStyle() const { return edgeStyle_; }

    // ---- slxBindable --------------------------------------------------------
    QString boundField() const override { return Field(); }
    Value boundValue() const override { return value(); }
    void setBoundValue(const Value &v) override { setValue(v); }
    void clearBoundValue() override;
    bool matchEntry(bool &modificato) override { return Match(modificato); }
    // A date typed that reads as none is refused with a beep alone where the user types
    // it; on a road where the field may not be in sight (a tab, a question's Yes) the
    // user is told why.
    QString motivoRifiuto() const override;
    static const QString msgDataNonValida;   // "Attenzione, data non valida: scriverla come gg/mm/aaaa."
    void cancelFocusLoss() override { e_.restoreEditOnFocus(); }
    void riprendiComeLasciato() override { e_.riprendiComeLasciato(); }
    bool entryPending() override;
    // A text typed (a key, a paste, a cut, an input method) since the window last wrote the
    // field, unless the field is empty.
    bool digitato() override;
    void segnaDellUtente() override { digitato_ = true; }
    Tenuto tenuto() const override;
    void rifiutato(const Tenuto &prima) override;

signals:
    void Change();
    void Click();
    void KeyDown(int &keyCode, int &shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int keyCode, int shift);
    // Mouse on Testo (x, y in the field's own coordinates) or on the field's
    // surface; button 1 left, 2 right, 4 middle; shift as for the keys.
    void MouseDown(int &button, int &shift, float &x, float &y);
    void MouseMove(int &button, int &shift, float &x, float &y);
    void MouseUp(int &button, int &shift, float &x, float &y);
    // Data dragged over / dropped on Testo while OleDropMode is 1. effect:
    // 0 none, 1 copy, 2 move, 4 link (a handler may change it); state of a
    // drag over: 0 entering, 1 leaving (data null), 2 over.
    void OLEDragDrop(const QMimeData *data, int &effect, int &button, int &shift, float &x, float &y);
    void OLEDragOver(const QMimeData *data, int &effect, int &button, int &shift, float &x, float &y, int &state);

protected:
    void scriviPerUtente(const Value &v) override { riempiComeDigitato(v, regola_); }
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void changeEvent(QEvent *) override;

private:
    bool handleKey(QKeyEvent *ev);
    void raiseMouse(int kind, const QMouseEvent *ev, const QPoint &offset);
    bool handleDrag(QEvent *ev, const QPoint &offset);
    // The mouse on the box of a locked field without the focus: raised as the field's
    // events, never handed to the box (it selects nothing). True when taken.
    bool mouseSuBloccato(QEvent *ev, const QPoint &offset);
    void syncIn();       // Testo -> engine
    void syncOut();      // engine -> Testo
    void afterEngine(int changesBefore);
    // After a key the field handled: the user's text when the key changed it, then as
    // afterEngine.
    void dopoTasto(int changesBefore, const QString &testoPrima);
    // Moves the focus on from this field (Shift+Tab when not `avanti`) at once.
    void tabulazione(bool avanti);
    void relayout();
    void applyBackground();
    void applyFocusPolicy();
    void makeBox(bool multiLine);
    void applyScrollBars();
    void applyAlignment();
    // The inner box, whichever it is.
    QString boxText() const;
    int boxSelStart() const;
    int boxSelLength() const;
    void boxSetText(const QString &t);
    void boxSetSelection(int start, int length);

    slxTextEngine e_;
    QWidget *testo_ = nullptr;
    Qt::FocusPolicy boxFocusPolicy_ = Qt::StrongFocus;   // the inner box's own, when not locked
    QLineEdit *line_ = nullptr;
    QPlainTextEdit *plain_ = nullptr;
    bool forwarding_ = false;
    bool syncing_ = false;
    int alignment_ = 0;
    int appearance_ = 0;
    int edgeStyle_ = 0;
    Insets margins_;
    bool autoSize_ = false;
    QColor backColor_;
    int backStyle_ = 1;
    int scrollBars_ = 0;
    int oleDropMode_ = 0;
    quint32 tempoTasto_ = 0;   // the time of the key being handled (0: none, or no key)
    bool doppioClic_ = false;  // a number selected whole by a double click, its button still down
    bool digitato_ = false;    // the user changed the text since the window last wrote the field
    // The value kept as it was given shown (slxTextEngine::mostraTenuto): its colour and
    // tool tip on the field.
    void segnaTenuto();
    bool (*regola_)(const QString &) = nullptr;   // setRegola
};
