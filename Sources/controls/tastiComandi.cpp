#include "tastiComandi.h"
#include "slxButton.h"
#include "tbButton.h"

#include <QWidget>

namespace tastiComandi {

const QList<Voce> &tabella()
{
    static const QList<Voce> voci = {
        // The bars of the modules and of the sheets.
        {QStringLiteral("Sal&va modulo"), {}},
        {QStringLiteral("&Nuovo modulo"), {}},
        {QStringLiteral("&Elimina modulo"), {}},
        {QStringLiteral("Sal&va scheda"), {}},
        {QStringLiteral("&Nuova scheda"), {}},
        {QStringLiteral("&Elimina scheda"), {}},
        {QStringLiteral("&Chiudi"), {}},
        // The bars of the declaration's sheets SA-AUT, SA-RIC and MAT.
        {QStringLiteral("Sal&va"), {}},
        {QStringLiteral("&Nuova"), {}},
        {QStringLiteral("&Elimina"), {}},
        // The module buttons of the sheets.
        {QStringLiteral("Moduli &RT"), {}},
        {QStringLiteral("Modul&i RE"), {}},
        {QStringLiteral("Moduli &TE"), {}},
        {QStringLiteral("Moduli &DR"), {}},
        {QStringLiteral("Modulo &MG"), {}},
        {QStringLiteral("Moduli &MG"), {}},
        {QStringLiteral("Moduli U&O"), {}},
        {QStringLiteral("Moduli U&D"), {}},
        // The panel of the MG modules of a waste sheet ("Chiudi" above): the bar below it
        // is off while it shows.
        {QStringLiteral("Selez&iona"), {}},
        // The buttons showing a picture alone.
        {QStringLiteral("Apre lista delle anagrafiche"), QLatin1Char('A')},
        {QStringLiteral("Apre lista dei moduli inseriti"), QLatin1Char('L')},
        {QStringLiteral("Apre lista dei moduli MG inseriti"), QLatin1Char('L')},
        {QStringLiteral("Apre lista delle schede RIF inserite"), QLatin1Char('L')},
        {QStringLiteral("Apre lista delle schede INT inserite"), QLatin1Char('L')},
        {QStringLiteral("Apre tabella rifiuti"), QLatin1Char('B')},
        {QStringLiteral("Apre tabella codici regolamento"), QLatin1Char('B')},
        {QStringLiteral("Visualizza i codici rifiuto associati alle frazioni merceologiche"), QLatin1Char('B')},
    };
    return voci;
}

QChar tastoDi(const QString &caption, const QString &suggerimento, int *posizione)
{
    if (posizione) *posizione = -1;
    for (const Voce &v : tabella()) {
        if (!v.immagine.isNull()) {
            if (caption.isEmpty() && suggerimento == v.comando) return v.immagine;
            continue;
        }
        const int dove = v.comando.indexOf(QLatin1Char('&'));
        const QString testo = QString(v.comando).remove(dove, 1);
        if (caption != testo && !caption.startsWith(testo + QLatin1Char('-'))) continue;
        if (posizione) *posizione = dove;
        return v.comando.at(dove + 1).toUpper();
    }
    return QChar();
}

void assegna(QWidget *finestra)
{
    for (slxButton *b : finestra->findChildren<slxButton *>()) {
        int posizione = -1;
        const QChar tasto = tastoDi(b->Caption(), b->toolTip(), &posizione);
        if (!tasto.isNull()) b->setTastoAccesso(QString(tasto), posizione);
    }
    for (tbButton *b : finestra->findChildren<tbButton *>()) {
        int posizione = -1;
        const QChar tasto = tastoDi(b->Caption(), b->ToolTipText(), &posizione);
        if (!tasto.isNull()) b->setTastoAccesso(QString(tasto), posizione);
    }
}

} // namespace tastiComandi
