/*
 * Gives the print dialogs a common look through shared colours, a font helper and a conversion
 * from twips to pixels. Besides dressing the window, prepara() records its form id in the global
 * formCorrente.
 */
#include "prnFinestra.h"

#include "modMain.h"
#include "twips.h"

#include <QDialog>
#include <QPalette>

namespace prnfinestra {

using twips::twipsToPixels;

const QColor sfondo(0xE0, 0xE0, 0xE0);
const QColor testo(0x00, 0x00, 0x40);

QFont verdana(double punti, bool grassetto)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

QRect tw(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

void prepara(QDialog *d, const QString &titolo, const QString &nome, int formId, int larghezza, int altezza)
{
    d->setWindowTitle(titolo);
    d->setObjectName(nome);
    // The id stays set until something else changes it; the destructors of both dialogs put it
    // back to 100.
    formCorrente = formId;
    d->setFont(verdana(9.75));
    QPalette pal = d->palette();
    pal.setColor(QPalette::Window, sfondo);
    pal.setColor(QPalette::WindowText, testo);
    d->setPalette(pal);
    d->setAutoFillBackground(true);
    d->setFixedSize(twipsToPixels(larghezza), twipsToPixels(altezza));
}

} // namespace prnfinestra
