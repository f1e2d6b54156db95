#pragma once
// What the two print dialogs share: their colours, the Verdana font, rectangles given in
// twips, and the set-up of the dialog window itself.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QDialog;

namespace prnfinestra {

extern const QColor sfondo;   // the dialogs' grey
extern const QColor testo;    // their dark blue text

QFont verdana(double punti, bool grassetto = false);
// A rectangle given in twips, in pixels.
QRect tw(int left, int top, int width, int height);
// Title, object name, form id, font, colours and fixed size (in twips) of a print dialog.
void prepara(QDialog *d, const QString &titolo, const QString &nome, int formId, int larghezza, int altezza);

} // namespace prnfinestra
