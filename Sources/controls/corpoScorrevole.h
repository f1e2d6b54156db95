#pragma once
// The body of a window that may be lower than its fields need (a small screen): a
// scroll area around `corpo()`. The body keeps the height its fields need, beside a
// vertical scroll bar when the room is lower, so that every field stays reachable; and a
// field of the body that takes the focus (Tab, a click, a refused check giving it back,
// a question cancelled) is scrolled wholly into sight.
//
// Two ways of laying the body out:
// - `disponi` set (the modules): the window places the fields for the size it is given;
//   ridisponi() gives it the room it has and, when the fields reach lower than that,
//   gives it again a body as high as they need, beside the scroll bar.
// - `disponi` not set (SA1, SA-AUT, SA-RIC): the fields keep the places they were built
//   at, and the body is as large as they reach.
//
//   auto *s = new corpoScorrevole(this);
//   ...controls built with s->corpo() as their parent...
//   s->setGeometry(...); s->ridisponi();
//
// A window whose body scrolls is placed in the work area no taller than the area
// (adattaAllArea), its own bands (title, buttons) staying in sight.
#include <QScrollArea>
#include <QSize>
#include <functional>

class corpoScorrevole : public QScrollArea {
    Q_OBJECT
public:
    explicit corpoScorrevole(QWidget *parent = nullptr);
    ~corpoScorrevole() override;

    QWidget *corpo() const { return corpo_; }

    // Places the fields in a body of the size given (the modules' own layout).
    std::function<void(const QSize &)> disponi;
    // Lays the body out again for the room the area has (after the area was resized,
    // after the window showed or hid some of its fields).
    void ridisponi();
    // The room the fields need: the body's size when it scrolls no more.
    QSize ingombro() const;
    // The height the body needs to show its fields without scrolling when it is
    // `larghezza` wide (the margin below them included): what a window gives a body of
    // fixed fields. The body is laid out again by the next ridisponi().
    int altezzaPer(int larghezza);
    // Brings `campo` into sight when it is in the body (mostraIntero).
    void mostraCampo(QWidget *campo);

    // Scrolls `area`, whose view holds `controllo`, as little as brings the whole control
    // into sight with a few pixels around it: the outermost widget below `dentro` that
    // hands its focus to `controllo` or to a widget holding it (a field with its box, a
    // list with its editor, a grid with its cells), not only the part that has the focus;
    // one higher or wider than the view shows its top or its left. The one rule of a
    // scrolling body and of a work area that scrolls around a sheet higher than it.
    static void mostraIntero(QAbstractScrollArea *area, QWidget *controllo, const QWidget *dentro);

    // A window shown in the main window's work area (inside its frame): its frame takes
    // the size the window needs (its size hint) as far as the area lets, so that the bands
    // outside the body stay in sight and the body scrolls; made lower, it is widened by the
    // scroll bar of `corpo` when the area has the room.
    static void adattaAllArea(QWidget *finestra, corpoScorrevole *corpo = nullptr);

protected:
    void resizeEvent(QResizeEvent *e) override;
    // A wheel turn over a tab strip of the body, or over a list box that has not the
    // focus, scrolls the body: the turn that passes over them changes no tab and no value.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *corpo_;
    QMetaObject::Connection fuocoSeguito_;
    bool disponendo_ = false;
};
