#pragma once
// Shared pieces of the owner-drawn controls: the screen metrics (twips per
// pixel), the access key of a caption, the edge-style codes of Appearance
// with their insets, a QPainter approximation of the 3-D edges, and the pure
// layout arithmetic of labels and buttons (tested without pixels).
#include <QColor>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QPainter;
class QPixmap;
class QWidget;

// Screen metrics, 0 until initMetriche first runs.
extern int twipsPixelX;
extern int twipsPixelY;
extern int larghezzaScroll;
// Only the first call does anything. logicalDpi 0 = ask the primary screen
// (96 without one).
void initMetriche(int logicalDpiX = 0, int logicalDpiY = 0);

// The access key of a caption: the character after the first "&" that is
// not the last character and is not followed by "&"; "" when none.
QString tastoAccesso(const QString &caption);
// Sets `accessKey` to the access key of `caption` and makes Alt+ that key the
// shortcut of `w` in place of the one `shortcutId` held (0: none); no
// shortcut for no key or a space. `shortcutId` gets the new id, 0 for none.
void grabAccessKey(QWidget *w, const QString &caption, QString &accessKey, int &shortcutId);

// Edge kinds (the values the controls' BorderStyle properties store).
enum EdgeKind {
    EdgeNone = 0, BdrRaisedOuter = 1, BdrSunkenOuter = 2, BdrRaisedInner = 4, BdrSunkenInner = 8,
    EdgeRaised = 5, EdgeSunken = 10, EdgeEtched = 6, EdgeBump = 9
};
enum EdgeSides { BfBottom = 8, BfRect = 15 };

struct Insets { int left = 0, top = 0, right = 0, bottom = 0; };
// Edge kind and insets of an Appearance code 0..11; other codes: 0, insets untouched.
int metricheBordo(int appearance, Insets &insets);
// Sides of an Appearance code: 15 below 10, else 8 (bottom only).
inline int latiBordo(int appearance) { return appearance < 10 ? BfRect : BfBottom; }
// Edge kind of the label's own mapping (9, 11 and others: etched).
int labelEdgeKind(int appearance);
// Edge of the navigator and the find bar: codes 1..9, else 0 (code forced to 0).
// border: the edge width in pixels (1 or 2; 0 for none).
int barEdgeKind(int &appearance, int &borderPixels);
// Width in pixels of an edge kind: 2 for the two-line kinds, 1 for one line, 0 none.
int edgeWidth(int edgeKind);

// Draws an edge kind along the sides of r (QPainter approximation).
void drawEdge(QPainter &p, const QRect &r, int edgeKind, int sides, const QPalette &pal);
// The black one-pixel outline of Appearance 1.
void drawOutline(QPainter &p, const QRect &r);

// ---- layout arithmetic -------------------------------------------------

// Inner box of the entry field (Testo) for its size, margins, alignment
// and the text width; when focused and aligned, it spans the inside.
QRect textBoxRect(const QSize &size, const Insets &m, int alignment, int textWidth, bool focused);
// Minimum height of the entry field: one line plus the top and bottom margins.
inline int minTextHeight(int lineHeight, const Insets &m) { return lineHeight + m.top + m.bottom; }

// Label, one line: the text rectangle (left, top, width, height).
QRect labelTextRect(const QSize &size, int marginX, int marginY, int alignment, int position,
                    const QSize &textSize);
// Label, word-wrapped: the rectangle (left, top, right, bottom) given the
// wrapped text height.
QRect labelWrapRect(const QSize &size, int marginX, int marginY, int position, int wrappedHeight);

// Button picture and caption boxes. border: 1/2 for slxButton, 0 for
// tbButton. Returns false when PicPosition is unknown (boxes unchanged).
struct ButtonBoxes { QRect picture; QRect caption; };
bool buttonLayout(const QSize &size, int border, int spacing, int picPosition,
                  const QSize &picture, const QSize &caption, ButtonBoxes &boxes);
// The same for a picture (no box when null) and a caption measured in `font`
// without its "&" marks (no box when empty).
bool buttonLayout(const QSize &size, int border, int spacing, int picPosition,
                  const QPixmap &picture, const QFont &font, const QString &caption, ButtonBoxes &boxes);

// ---- the colours of a field ----------------------------------------------

// Sets `ruolo` of `p` to `c` while the widget `w` is enabled (its window active or
// not); disabled, the role keeps the application palette's disabled colour for `w`.
void coloreAbilitato(QPalette &p, QPalette::ColorRole ruolo, const QColor &c, const QWidget *w);

// The colour a field that shows a value and takes no typing (Locked) is drawn on: the
// palette's window colour, as the desktop draws a read-only box.
QColor coloreSolaLettura(const QWidget *w);
// Gives `w` (an entry field, its inner box, the edit box of a combo) its background:
// `sfondo` while it takes typing, the read-only colour while `bloccato`, and, disabled,
// the application palette's disabled colours (background and text) as Qt draws a
// disabled line edit, whatever colours the window gave it. The roles set are Base
// (what a box fills its inside with) and, for a widget that fills itself
// (autoFillBackground), its background role.
void coloriCampo(QWidget *w, const QColor &sfondo, bool bloccato);

// A list that takes the focus shows whether it has it: its selection (the item it shows
// chosen) drawn in the highlight colours while the list has the focus, and in the muted
// colours of a selection not held (a grey band, the text dark) while the focus is
// elsewhere, as a desktop list draws it; the current item carries the focus rectangle.
void selezioneSecondoFuoco(QWidget *lista);

// Mouse pointer codes of the controls (0 default, 1 arrow, 2 cross, 3 I-beam,
// 5/15 size all, 6 NE-SW, 7 N-S, 8 NW-SE, 9 W-E, 10 up arrow, 11 hourglass,
// 12 no drop, 13 arrow and hourglass, 14 arrow and question mark, 99 the
// custom picture `icon`): the Qt cursor of `w` follows the code.
void applyMousePointer(QWidget *w, int pointer, const QPixmap &icon);
