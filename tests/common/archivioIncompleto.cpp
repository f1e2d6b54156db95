/*
 * Spells out the message expected for an incomplete database and lists the boxes shown in the same
 * "title: text" form, so that a test can compare the two.
 */
#include "archivioIncompleto.h"
#include <QDir>
#include "msgservice.h"

namespace archivioIncompleto {

QString frase(const QString &db, const QStringList &mancano)
{
    QString elenco = mancano.isEmpty() ? QString() : mancano.last();
    // The last name is set apart for the " e ": A, B and C give "A, B e C", while a single name
    // stays as it is.
    if (mancano.size() > 1) elenco = QStringList(mancano.mid(0, mancano.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" e ") + elenco;
    return QStringLiteral("Il file %1 non è un archivio completo del programma: %2 %3. Collegare un archivio completo (menu "
                          "\"Utilità\", \"Collega archivi\").")
        .arg(QDir::toNativeSeparators(db), mancano.size() == 1 ? QStringLiteral("manca") : QStringLiteral("mancano"), elenco);
}

QString box(const QString &db, const QStringList &mancano) { return QStringLiteral("Archivio incompleto: ") + frase(db, mancano); }

QStringList boxVisti()
{
    QStringList visti;
    for (const MsgRecord &b : MsgService::boxes()) visti << b.title + QStringLiteral(": ") + b.text;
    return visti;
}

} // namespace archivioIncompleto
