/*
 * Compares the regional formats it is given with the Italian ones and turns the differences into
 * one text for the user. The two steps are joined by a list of lines: the first adds a line for
 * each mismatch, the second wraps those lines in a heading and advice. Matching formats therefore
 * give an empty list, and that an empty report.
 */
#include "localeCheck.h"

QStringList differenzeFormati(const RegionalFormats &f)
{
    QStringList out;
    // Lower-casing lets "dd/MM/yyyy" match the pattern below. The message names the wanted pattern
    // in Italian letters, so "d/M/yyyy" is reported as trovato [d/m/yyyy] richiesto [gg/mm/aaaa].
    const QString shortDate = f.shortDate.toLower();
    if (f.dateSeparator != QLatin1String("/"))
        out << QStringLiteral("- Data: trovato [%1] richiesto [/]").arg(f.dateSeparator);
    if (shortDate != QLatin1String("dd/mm/yyyy"))
        out << QStringLiteral("- Data breve: trovato [%1] richiesto [gg/mm/aaaa]").arg(shortDate);
    if (f.decimal != QLatin1String(","))
        out << QStringLiteral("- Decimale numeri: trovato [%1] richiesto [,]").arg(f.decimal);
    if (f.thousands != QLatin1String("."))
        out << QStringLiteral("- Migliaia numeri: trovato [%1] richiesto [.]").arg(f.thousands);
    if (f.currencyDecimal != QLatin1String(","))
        out << QStringLiteral("- Decimale valuta: trovato [%1] richiesto [,]").arg(f.currencyDecimal);
    if (f.currencyThousands != QLatin1String("."))
        out << QStringLiteral("- Migliaia valuta: trovato [%1] richiesto [.]").arg(f.currencyThousands);
    return out;
}

QString rapportoFormati(const QStringList &differences)
{
    // Without this return the heading and the advice would be built around no lines, and the text
    // would never be empty.
    if (differences.isEmpty()) return QString();
    const QString crlf = QStringLiteral("\r\n");
    QString lines;
    for (const QString &l : differences) lines += l + QLatin1Char('\r');
    return QStringLiteral("ATTENZIONE: Rilevati separatori non corretti per date e numeri!") + crlf + crlf
         + QStringLiteral("Sono state rilevate impostazioni diverse dallo standard italiano. ")
         + QStringLiteral("I parametri impostati in Windows non corrispondono a quelli richiesti:") + crlf
         + lines
         + crlf + QStringLiteral("Per il corretto funzionamento del software è necessario impostare i formati italiani in:") + crlf
         + QStringLiteral("Pannello di controllo -> Area geografica -> Impostazioni aggiuntive.") + crlf + crlf
         + QStringLiteral("NOTA: Se i simboli appaiono già corretti, cancellarli e riscriverli manualmente, ")
         + QStringLiteral("quindi cliccare su 'Applica'.") + crlf + crlf
         + QStringLiteral("Se si prosegue senza correggere, la dichiarazione risulterà ERRATA.");
}
