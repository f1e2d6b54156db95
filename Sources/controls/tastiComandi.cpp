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
        // is off while it shows. The register of firms: its bar, and the edit panel's
        // "Chiudi" (it leaves the panel) beside the window's own.
        {QStringLiteral("Selez&iona"), {}},
        {QStringLiteral("&Modifica"), {}},
        {QStringLiteral("C&hiudi"), {}, QStringLiteral("sllEdit")},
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

namespace {
bool nelPannello(const QWidget *w, const QString &pannello)
{
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (p->objectName() == pannello) return true;
        if (p->isWindow()) break;
    }
    return false;
}
} // namespace

QChar tastoDi(const QString &caption, const QString &suggerimento, int *posizione, const QWidget *pulsante)
{
    if (posizione) *posizione = -1;
    // The entries of a panel first, then those of every window.
    QList<Voce> voci;
    for (const Voce &v : tabella())
        if (!v.pannello.isEmpty() && nelPannello(pulsante, v.pannello)) voci << v;
    for (const Voce &v : tabella())
        if (v.pannello.isEmpty()) voci << v;
    for (const Voce &v : std::as_const(voci)) {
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

QChar tastoDi(const QWidget *pulsante, int *posizione)
{
    if (auto *b = qobject_cast<const slxButton *>(pulsante)) return tastoDi(b->Caption(), b->toolTip(), posizione, b);
    if (auto *b = qobject_cast<const tbButton *>(pulsante)) return tastoDi(b->Caption(), b->toolTip(), posizione, b);
    if (posizione) *posizione = -1;
    return QChar();
}

void assegna(QWidget *finestra)
{
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        auto *b = qobject_cast<slxButton *>(w);
        auto *t = qobject_cast<tbButton *>(w);
        if (!b && !t) continue;
        int posizione = -1;
        const QChar tasto = tastoDi(w, &posizione);
        if (tasto.isNull()) continue;
        if (b) b->setTastoAccesso(QString(tasto), posizione);
        else t->setTastoAccesso(QString(tasto), posizione);
        // A picture button is clicked where the focus is, by the mouse and by its key.
        if (posizione < 0) w->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace tastiComandi
