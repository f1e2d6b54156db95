/*
 * Hands out the program's icons by number and draws the home banner. Numbered requests end either
 * in an icon taken from the widget style or in one painted here, and a number without an icon
 * gives a null QIcon. The painted ones are kept in static variables inside the functions, filled
 * at first use, because a QPixmap can only be made once the application object exists. Later calls
 * share those icons; the banner is painted anew at each call.
 */
#include "shellIcons.h"
#include "iconeStile.h"
#include <QPainter>
#include <QApplication>
#include <QStyle>
#include <QLinearGradient>
#include <QProxyStyle>
#include <QStyleOption>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <functional>

namespace {
// The half-pixel inset centres the one-pixel border on whole pixels, so the outline is not cut off
// at the edges.
QPixmap tile(int size, const QColor &bg, const QString &text)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(bg);
    p.setPen(bg.darker(150));
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    // Codes of three letters get a quarter of the tile and shorter ones half, to stay inside it:
    // at size 32, "SA1" is set at 8 pixels and "CR" at 16.
    f.setPixelSize(text.size() > 2 ? size / 4 : size / 2);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
    return pm;
}
QIcon stdIcon(QStyle::StandardPixmap sp)
{
    return iconaStile(sp);
}
// A five-pointed yellow star with a darker rim, filling a square of `size`.
QPixmap star(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF points;
    const double c = size / 2.0, outer = size / 2.0 - 0.5, inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up because y grows downwards; even ones
        // lie on the outer radius, odd ones on the inner. At size 16 the radii are 7.5 and 3.375,
        // and the first point is (8, 1).
        const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
        points << QPointF(c + r * std::cos(a), c + 0.5 + r * std::sin(a));
    }
    p.setPen(QColor(0xB0, 0x80, 0x00));
    p.setBrush(QColor(0xFF, 0xD7, 0x00));
    p.drawPolygon(points);
    return pm;
}

// A round mark filling a square of `size`: a disc of `colore` with a white tick, or with
// a white exclamation mark.
QPixmap segno(int size, const QColor &colore, bool spunta)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // One unit is a sixteenth of the side, so the coordinates below describe a 16 x 16 grid and
    // keep their proportions at 32.
    const double u = size / 16.0;
    p.setPen(QPen(colore.darker(140), u));
    p.setBrush(colore);
    p.drawEllipse(QRectF(1 * u, 1 * u, 14 * u, 14 * u));
    p.setPen(QPen(Qt::white, 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (spunta) {
        p.drawPolyline(QPolygonF{QPointF(4.5 * u, 8.5 * u), QPointF(7 * u, 11 * u), QPointF(11.5 * u, 5.5 * u)});
    } else {
        p.drawLine(QPointF(8 * u, 4 * u), QPointF(8 * u, 9 * u));
        // The round cap of the pen turns this point into a dot two units wide.
        p.drawPoint(QPointF(8 * u, 12 * u));
    }
    return pm;
}
// Draws each size separately, so that neither 16 nor 32 pixels is scaled from the other.
QIcon dueMisure(const std::function<QPixmap(int)> &disegno)
{
    QIcon i(disegno(16));
    i.addPixmap(disegno(32));
    return i;
}
}

QIcon segnoElenco(int n)
{
    // Made once, and set on every item of the lists.
    static const QIcon presente = dueMisure([](int s) { return segno(s, QColor(0x2E, 0x8B, 0x3E), true); });
    static const QIcon mancante = dueMisure([](int s) { return segno(s, QColor(0xE0, 0x8A, 0x00), false); });
    // A transparent pixmap still makes a non-null icon, which is what keeps the space reserved; a
    // plain QIcon() would not.
    static const QIcon nessuno = dueMisure([](int s) {
        QPixmap pm(s, s);
        pm.fill(Qt::transparent);
        return pm;
    });
    return n == 20 ? presente : n == 21 ? mancante : nessuno;
}

QIcon imgMenu(int n)
{
    static const char *const codes[] = {"SA1", "AUT", "MAT", "RIF", "INT", "AUT", "ROT", "FRA", "TRA", "CR", "IMB"};
    static const QColor colours[] = {QColor(0, 70, 140), QColor(0, 110, 80), QColor(120, 80, 0), QColor(150, 40, 30),
                                     QColor(110, 30, 120), QColor(60, 60, 60), QColor(80, 80, 80), QColor(100, 100, 100),
                                     QColor(0, 100, 130), QColor(0, 120, 150), QColor(140, 100, 20)};
    // This check guards all three arrays, which are indexed by n - 1 and must keep eleven entries
    // each.
    if (n < 1 || n > 11) return QIcon();
    // Drawn once each, as the menus and the home page ask for them again at every window.
    static QIcon disegnate[11];
    // A null entry means not drawn yet.
    if (disegnate[n - 1].isNull())
        disegnate[n - 1] = QIcon(tile(32, colours[n - 1], QString::fromLatin1(codes[n - 1])));
    return disegnate[n - 1];
}

QIcon img16(int n)
{
    switch (n) {
    case 1: return stdIcon(QStyle::SP_FileDialogNewFolder);
    case 2: return stdIcon(QStyle::SP_DialogCloseButton);
    case 3: return stdIcon(QStyle::SP_DialogSaveButton);
    case 4: return stdIcon(QStyle::SP_FileDialogDetailedView);
    case 5: return stdIcon(QStyle::SP_DialogApplyButton);
    case 6: return stdIcon(QStyle::SP_FileIcon);
    case 7: return stdIcon(QStyle::SP_TrashIcon);
    case 8: return stdIcon(QStyle::SP_ArrowDown);
    case 9: return stdIcon(QStyle::SP_ArrowUp);
    case 10: return stdIcon(QStyle::SP_ArrowLeft);
    case 11: return stdIcon(QStyle::SP_ArrowRight);
    case 12: return stdIcon(QStyle::SP_MediaSkipBackward);
    case 13: return stdIcon(QStyle::SP_MediaSkipForward);
    case 14: return stdIcon(QStyle::SP_FileDialogContentsView);
    case 15: return stdIcon(QStyle::SP_BrowserReload);
    case 16: return stdIcon(QStyle::SP_DialogYesButton);
    case 17: return stdIcon(QStyle::SP_DialogNoButton);
    case 18: return stdIcon(QStyle::SP_DirOpenIcon);
    case 19: return stdIcon(QStyle::SP_DialogHelpButton);
    case 20: case 21: return segnoElenco(n);
    case 22: return stdIcon(QStyle::SP_DriveHDIcon);
    // The braces confine the static variable, as the later case labels may not jump past its
    // initialisation.
    case 23: {
        static const QIcon stella = dueMisure(star);
        return stella;
    }
    case 24: return stdIcon(QStyle::SP_MessageBoxWarning);
    default: return QIcon();
    }
}

QIcon img32(int n)
{
    return n == 1 ? stdIcon(QStyle::SP_DirOpenIcon) : QIcon();
}

QPixmap bannerQub(int width, int height)
{
    QPixmap pm(width, height);
    QPainter p(&pm);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor(0x9E, 0xC5, 0xDC));
    g.setColorAt(1, QColor(0x1F, 0x4E, 0x79));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    // Lines rise at 45 degrees, 14 pixels apart. They start at -height so that the stripes also
    // cover the upper left: with height 60, the first runs from (-60, 60) to (0, 0).
    for (int x = -height; x < width; x += 14) p.drawLine(x, height, x + height, 0);
    return pm;
}

