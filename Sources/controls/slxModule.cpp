/*
 * Supplies the screen metrics, field colours, edge drawing, layout arithmetic, access keys and
 * cursors that the owner-drawn controls share. initMetriche fills the three global metrics once,
 * and they stay 0 until it has run. An Appearance code is first turned into an edge kind, whose
 * bits then tell drawEdge which lines to draw and in which colours. The layout functions work on
 * sizes alone and return rectangles, so they need neither a widget nor a painter; only the second
 * buttonLayout measures a font and a picture first.
 */
#include "slxModule.h"
#include <QCursor>
#include <QFontMetrics>
#include <QKeySequence>
#include <QPixmap>
#include <QWidget>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QApplication>
#include <cmath>

int twipsPixelX = 0;
int twipsPixelY = 0;
int larghezzaScroll = 0;

void initMetriche(int dpiX, int dpiY)
{
    // The label and text field constructors call this without arguments, so a caller with its own
    // resolution must come before the first control is created.
    if (twipsPixelX != 0) return;
    // One unusable value discards both, and the screen is asked for the pair.
    if (dpiX <= 0 || dpiY <= 0) {
        dpiX = dpiY = 96;
        if (auto *s = QGuiApplication::primaryScreen()) {
            dpiX = qRound(s->logicalDotsPerInchX());
            dpiY = qRound(s->logicalDotsPerInchY());
        }
    }
    // There are 1440 twips to the inch: 96 dpi gives 15 per pixel, 120 dpi gives 12. The minimum
    // of 1 keeps a very high resolution from rounding to 0, which would also read as "not yet
    // initialised" in the guard above.
    twipsPixelX = qMax(1, int(std::lround(1440.0 / dpiX)));
    twipsPixelY = qMax(1, int(std::lround(1440.0 / dpiY)));
    // The style exists only under a QApplication; otherwise 17 pixels stand, which is 255 twips at
    // 96 dpi.
    int scroll = 17;
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        scroll = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    larghezzaScroll = scroll * twipsPixelX;
}

QColor coloreSolaLettura(const QWidget *w)
{
    // Read from the application's palette, not the widget's own: coloriCampo may have overwritten
    // the Window role there, and the field would get back its own last background.
    return QApplication::palette(w).color(QPalette::Active, QPalette::Window);
}

void coloreAbilitato(QPalette &p, QPalette::ColorRole ruolo, const QColor &c, const QWidget *w)
{
    p.setColor(QPalette::Active, ruolo, c);
    p.setColor(QPalette::Inactive, ruolo, c);
    p.setColor(QPalette::Disabled, ruolo, QApplication::palette(w).color(QPalette::Disabled, ruolo));
}

void coloriCampo(QWidget *w, const QColor &sfondo, bool bloccato)
{
    const QColor c = bloccato ? coloreSolaLettura(w) : sfondo;
    QPalette p = w->palette();
    coloreAbilitato(p, QPalette::Base, c, w);
    // A widget that fills itself with another role (the entry field's own surface, around
    // its box) takes the same colours as its box.
    const QPalette::ColorRole fondo = w->backgroundRole();
    if (w->autoFillBackground() && fondo != QPalette::Base) {
        p.setColor(QPalette::Active, fondo, c);
        p.setColor(QPalette::Inactive, fondo, c);
        // The disabled surface takes the disabled Base colour, not that of its own role, so that
        // it matches the box inside it.
        p.setColor(QPalette::Disabled, fondo, QApplication::palette(w).color(QPalette::Disabled, QPalette::Base));
    }
    p.setColor(QPalette::Disabled, QPalette::Text, QApplication::palette(w).color(QPalette::Disabled, QPalette::Text));
    w->setPalette(p);
}

void selezioneSecondoFuoco(QWidget *lista)
{
    // An item view draws its items with the palette's Inactive colours while it has not
    // the focus: there the selection takes the colours of a button face.
    QPalette p = lista->palette();
    // The colours are copied at the time of the call, so a later palette change needs another
    // call.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Midlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::Text));
    lista->setPalette(p);
}

QString tastoAccesso(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && caption[i + 1] != QLatin1Char('&'))
            return QString(caption[i + 1]);
    }
    return QString();
}

int metricheBordo(int appearance, Insets &m)
{
    // Each row holds the edge kind, the inset for left, top and right, and the bottom inset. Code
    // 5 is a sunken edge with insets 3, 3, 3 and 5; codes 10 and 11 draw only a bottom line and so
    // need just 1 on the other sides.
    static const int table[12][3] = {
        {EdgeNone, 1, 3}, {EdgeNone, 2, 4}, {EdgeRaised, 3, 5}, {BdrRaisedInner, 2, 4},
        {BdrRaisedOuter, 2, 4}, {EdgeSunken, 3, 5}, {BdrSunkenOuter, 2, 4}, {BdrSunkenInner, 2, 4},
        {EdgeBump, 3, 5}, {EdgeEtched, 3, 5}, {EdgeBump, 1, 5}, {EdgeEtched, 1, 5}};
    // The caller's insets are kept for an unknown code, so a text field goes on with the margins
    // it had.
    if (appearance < 0 || appearance > 11) return EdgeNone;
    m.left = m.top = m.right = table[appearance][1];
    m.bottom = table[appearance][2];
    return table[appearance][0];
}

int labelEdgeKind(int a)
{
    switch (a) {
    case 0: case 1: return EdgeNone;
    case 2: return EdgeRaised;
    case 3: return BdrRaisedInner;
    case 4: return BdrRaisedOuter;
    case 5: return EdgeSunken;
    case 6: return BdrSunkenOuter;
    case 7: return BdrSunkenInner;
    case 8: case 10: return EdgeBump;
    // Codes outside the range, such as -1 or 12, also end here, whereas metricheBordo gives them
    // no edge.
    default: return EdgeEtched;
    }
}

int barEdgeKind(int &appearance, int &border)
{
    static const int kinds[10] = {EdgeNone, EdgeNone, EdgeRaised, BdrRaisedInner, BdrRaisedOuter,
                                  EdgeSunken, BdrSunkenOuter, BdrSunkenInner, EdgeBump, EdgeEtched};
    static const int widths[10] = {0, 1, 2, 1, 1, 2, 1, 1, 2, 2};
    // The correction is written back to the caller: code 10 becomes 0, with no edge and a border
    // of 0.
    if (appearance < 1 || appearance > 9) appearance = 0;
    border = widths[appearance];
    return kinds[appearance];
}

int edgeWidth(int k)
{
    if (k == EdgeNone) return 0;
    // Bits 1 and 2 stand for an outer line, 4 and 8 for an inner one. EdgeRaised is 1 + 4 and so 2
    // pixels wide; BdrRaisedInner, 4 alone, is 1.
    const bool outer = k & 3, inner = k & 12;
    return (outer && inner) ? 2 : 1;
}

namespace {
// One ring of lines: topLeft colour on top/left, bottomRight on bottom/right.
void ring(QPainter &p, const QRect &r, const QColor &tl, const QColor &br, int sides)
{
    const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
    // The side bits are 1 left, 2 top, 4 right and 8 bottom. Right and bottom are drawn last, so
    // with all sides on their colour takes the top-right and bottom-left corners.
    if (sides & 1) { p.setPen(tl); p.drawLine(l, t, l, b); }
    if (sides & 2) { p.setPen(tl); p.drawLine(l, t, rt, t); }
    if (sides & 4) { p.setPen(br); p.drawLine(rt, t, rt, b); }
    if (sides & 8) { p.setPen(br); p.drawLine(l, b, rt, b); }
}
}

void drawEdge(QPainter &p, const QRect &rect, int k, int sides, const QPalette &pal)
{
    if (k == EdgeNone || rect.width() <= 0 || rect.height() <= 0) return;
    p.save();
    const QColor light = pal.color(QPalette::Light), mid = pal.color(QPalette::Mid);
    const QColor dark = pal.color(QPalette::Dark), shadow = pal.color(QPalette::Shadow);
    const QColor face = pal.color(QPalette::Button);
    QRect r = rect.adjusted(0, 0, -1, -1);
    // Outer line.
    if (k & BdrRaisedOuter) ring(p, r, light, shadow, sides);
    else if (k & BdrSunkenOuter) ring(p, r, mid, light, sides);
    // The inner line moves in only when there is an outer one; alone, it is drawn in the outer
    // line's place.
    if (k & 3) r.adjust(1, 1, -1, -1);
    // Inner line.
    if (k & BdrRaisedInner) ring(p, r, light, dark, sides);
    else if (k & BdrSunkenInner) ring(p, r, shadow, face, sides);
    p.restore();
}

void drawOutline(QPainter &p, const QRect &r)
{
    p.save();
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle each way, so without
    // the shrink the right and bottom lines would fall outside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

QRect textBoxRect(const QSize &size, const Insets &m, int alignment, int textWidth, bool focused)
{
    const int innerH = size.height() - m.top - m.bottom;
    if (alignment != 0 && focused)
        return QRect(m.left, m.top, size.width() - 2 * m.left, innerH);
    if (alignment != 0) {
        const int w = textWidth == 0 ? 90 : textWidth;
        // The offset is the free space beside the text. At width 200 with side margins of 3 and a
        // text of 90 it is 104, so a right-aligned box starts at 107 and a centred one at 55. An
        // offset smaller than the left margin falls through to the full inner width.
        int offset = size.width() - m.left - m.right - w;
        if (alignment == 2) offset /= 2;
        if (offset >= m.left) return QRect(offset + m.left, m.top, w, innerH);
    }
    return QRect(m.left, m.top, size.width() - m.left - m.right, innerH);
}

QRect labelTextRect(const QSize &size, int mx, int my, int alignment, int position, const QSize &text)
{
    const int W = size.width(), H = size.height();
    int left = mx, right = W - mx - 1, bottom = H - my - 1;
    // Width 100, margin 5 and a text of 40 leave 49 pixels free: centred, the rectangle starts at
    // 29 and is 65 wide; right-aligned, it starts at 54 and is 40 wide. A text wider than the room
    // starts at the left margin whatever the alignment.
    if (alignment != 0 && text.width() < right - left) {
        const int s = right - left - text.width();
        left += alignment == 2 ? s / 2 : s;
    }
    const int width = right - left;
    const int th = text.height();
    int top;
    if (position == 0) top = my;
    else if (position == 1) top = my + (bottom - my - th) / 2;
    else top = H - th - my;
    return QRect(left, top, width, th);
}

QRect labelWrapRect(const QSize &size, int mx, int my, int position, int h)
{
    int left = mx, top = my, right = size.width() - mx - 1, bottom = size.height() - my - 1;
    if (position != 0) {
        const int r = bottom - top;
        // Text as tall as the room or taller stays at the top margin, so its first lines remain in
        // view. Only the top edge moves; the bottom stays put.
        if (h < r) top += position == 1 ? (r - h) / 2 : r - h;
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); // right/bottom exclusive
}

bool buttonLayout(const QSize &size, int b, int S, int pos, const QSize &pic, const QSize &cap,
                  ButtonBoxes &box)
{
    const int W = size.width(), H = size.height();
    const int pw = pic.width(), ph = pic.height(), cw = cap.width(), ch = cap.height();
    auto centre = [&](int l, int t, int r, int bt) {
        box.caption = QRect(l + (r - l - cw) / 2, t + (bt - t - ch) / 2, cw, ch);
    };
    // A zero picture width centres the caption in the whole button without looking at pos, so even
    // an unknown code returns true here. The box of an absent part is left as the caller passed
    // it.
    if (pw == 0) {
        if (cw == 0) return true;
        centre(0, 0, W, H);
        return true;
    }
    if (cw == 0) {
        box.picture = QRect((W - pw) / 2, (H - ph) / 2, pw, ph);
        return true;
    }
    int px, py;
    // Codes 0 to 3 put the picture at the left, top, right or bottom and centre the caption in the
    // space left over; 4 centres both as a group; 5 and 6 keep the caption right beside a left or
    // right picture. For a width of 100, border 2, spacing 4, picture 16 and caption 40, code 0
    // puts the picture at 6 and the caption at 41, code 4 puts them at 20 and 40.
    switch (pos) {
    case 0: px = b + S; py = (H - ph) / 2; box.picture = QRect(px, py, pw, ph); centre(b + S + pw, 0, W, H); break;
    case 1: px = (W - pw) / 2; py = S + b; box.picture = QRect(px, py, pw, ph); centre(0, S + b + ph, W, H); break;
    case 2: px = W - pw - S - b; py = (H - ph) / 2; box.picture = QRect(px, py, pw, ph); centre(0, 0, px, H); break;
    case 3: px = (W - pw) / 2; py = H - S - ph - b; box.picture = QRect(px, py, pw, ph); centre(0, 0, W, py); break;
    case 4: px = (W - pw - cw - S) / 2; py = (H - ph) / 2; box.picture = QRect(px, py, pw, ph);
            box.caption = QRect(px + pw + S, (H - ch) / 2, cw, ch); break;
    case 5: px = b + S; py = (H - ph) / 2; box.picture = QRect(px, py, pw, ph);
            box.caption = QRect(px + pw + S, (H - ch) / 2, cw, ch); break;
    case 6: px = W - pw - S - b; py = (H - ph) / 2; box.picture = QRect(px, py, pw, ph);
            box.caption = QRect(px - cw - S, (H - ch) / 2, cw, ch); break;
    default: return false;
    }
    return true;
}

bool buttonLayout(const QSize &size, int border, int spacing, int picPosition,
                  const QPixmap &picture, const QFont &font, const QString &caption, ButtonBoxes &boxes)
{
    const QFontMetrics fm(font);
    const QString plain = QString(caption).remove(QLatin1Char('&'));
    const QSize cap = caption.isEmpty() ? QSize() : QSize(fm.horizontalAdvance(plain), fm.height());
    return buttonLayout(size, border, spacing, picPosition,
                        picture.isNull() ? QSize() : picture.deviceIndependentSize().toSize(), cap, boxes);
}

void grabAccessKey(QWidget *w, const QString &caption, QString &accessKey, int &shortcutId)
{
    accessKey = tastoAccesso(caption);
    // The old shortcut is released first, or the key of the previous caption would go on working.
    // `w` must be the widget that grabbed it.
    if (shortcutId) w->releaseShortcut(shortcutId);
    shortcutId = 0;
    if (!accessKey.isEmpty() && accessKey != QLatin1String(" "))
        shortcutId = w->grabShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey));
}

void applyMousePointer(QWidget *w, int pointer, const QPixmap &icon)
{
    if (!w) return;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (pointer) {
    // Code 0 removes the widget's own cursor so that the parent's shows through, while code 1
    // falls to the default case and forces the arrow.
    case 0: w->unsetCursor(); return;
    case 2: shape = Qt::CrossCursor; break;
    case 3: shape = Qt::IBeamCursor; break;
    case 5: case 15: shape = Qt::SizeAllCursor; break;
    case 6: shape = Qt::SizeBDiagCursor; break;
    case 7: shape = Qt::SizeVerCursor; break;
    case 8: shape = Qt::SizeFDiagCursor; break;
    case 9: shape = Qt::SizeHorCursor; break;
    case 10: shape = Qt::UpArrowCursor; break;
    case 11: shape = Qt::WaitCursor; break;
    case 12: shape = Qt::ForbiddenCursor; break;
    case 13: shape = Qt::BusyCursor; break;
    case 14: shape = Qt::WhatsThisCursor; break;
    case 99:
        if (!icon.isNull()) { w->setCursor(QCursor(icon)); return; }
        // Code 99 without a picture ends as the arrow.
        break;
    default: break;
    }
    w->setCursor(QCursor(shape));
}
