/*
 * Runs the DR module window, a form for waste delivered to a recipient in Italy or abroad.
 * descrittore() supplies the texts and the table of quantities, and costruisci() makes the
 * quantity fields from that same table. The side of the recipient steers the rest: through the
 * latoApplicato callback it enables the foreign quantities and lays the body out again, and
 * scriviModulo() looks at it once more before the row is written. The delivered quantity is known
 * by its position as the first field, not by its name, so the order of the table matters.
 */
#include "modDR.h"
#include "wasteModules.h"
#include "slxText.h"
#include "slxLabel.h"
#include "comboKgt.h"

const QString DR_SP::messaggioEstero = QStringLiteral(
    "La quantità conferita all'estero nell'anno dev'essere uguale alla somma delle quantità relative alle attività svolte a destinazione.");

namespace {
constexpr int margine = 8;
constexpr int riga = 26;
constexpr int altezzaCampo = 22;
constexpr int gapPannelli = 2;
constexpr int colQuantita = 340;
}

ModuleDescriptor DR_SP::descrittore()
{
    ModuleDescriptor d = moduliRifiuti::base();
    d.nome = QStringLiteral("DR");
    d.codiceFiglio = 2;
    d.tipoMod = 2;
    d.caption = QStringLiteral("Modulo DR");
    d.titolo = QStringLiteral("Modulo DR - Rifiuti conferiti a terzi");
    d.titoloLista = QStringLiteral("Lista dei moduli DR");
    d.helpId = 7;
    d.controparte.lati = LatoItalia | LatoEstero;
    d.controparte.etichettaLati = QStringLiteral("Destinazione del rifiuto:");
    d.controparte.titoloSoggetto = QStringLiteral("Soggetto destinatario del rifiuto");
    d.controparte.titoloItalia = QStringLiteral("Sede impianto di destinazione (se di destinazione nazionale)");
    d.controparte.titoloEstero = QStringLiteral("Nel caso in cui il rifiuto abbia destinazione non nazionale indicare");
    d.controparte.livelloRegistro = 1;
    // The delivered quantity must stay first: costruisci() makes campi.front() the required field
    // and disponiCorpo() places campi[0] on its own panel. The other five fill the rows of the
    // foreign panel in this order.
    d.quantita = {
        {QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità conferita nell'anno:"), true, false},
        {QStringLiteral("qtaSmalt"), QStringLiteral("umiSmalt"), QStringLiteral("Quantità ad altre operazioni di smaltimento:"), false, true},
        {QStringLiteral("qtaDep"), QStringLiteral("umiDep"), QStringLiteral("Quantità a recupero di materia:"), false, true},
        {QStringLiteral("qta191"), QStringLiteral("umi191"), QStringLiteral("Quantità a recupero di energia:"), false, true},
        {QStringLiteral("qtaInc"), QStringLiteral("umiInc"), QStringLiteral("Quantità a incenerimento:"), false, true},
        {QStringLiteral("qtaDisc"), QStringLiteral("umiDisc"), QStringLiteral("Quantità avviata in discarica:"), false, true},
    };
    d.regolaEstero = RegolaEstero::CinquePerCento;
    d.messaggioEstero = messaggioEstero;
    // At 15 twips to the pixel, 8025 / 15 gives 535 pixels.
    d.altezzaCortaTwips = 8025;
    return d;
}

DR_SP *DR_SP::apri(sheetDock *dock)
{
    // static_cast checks nothing at run time, so this relies on apriAgganciato() handing back a
    // DR_SP.
    return static_cast<DR_SP *>(apriAgganciato(new DR_SP(dock)));
}

DR_SP::DR_SP(sheetDock *dock, QWidget *parent) : moduloControparte(descrittore(), dock, parent)
{
    costruisci();
}

DR_SP::~DR_SP() = default;

void DR_SP::costruisci()
{
    // The navigator and the module list stand on the recipient's panel.
    creaControparte(this, corpo);

    sllQuantita = new slxLabel(QString(), corpo);
    sllQuantita->setObjectName(QStringLiteral("sll5"));
    sllQuantita->setAppearance(3);
    // Binding the returned descriptor to a reference keeps it alive to the end of the function, so
    // the loop can walk its list.
    const ModuleDescriptor &d = descrittore();
    for (const CampoQuantita &q : d.quantita) qta.aggiungi(q, q.estero ? static_cast<QWidget *>(cp->pannelloEstero) : sllQuantita);
    // The delivered quantity is asked every time it is left at 0.
    qta.campi.front().slt->setRequired(2);
    lblAttivita = new slxLabel(QStringLiteral("Indicare l'attività svolta a destinazione"), cp->pannelloEstero);
    lblAttivita->setMarginX(0);
    lblAttivita->setPosition(1);
    qta.abilita(false, true);

    cp->azzeraFamiglia = [this](bool) { qta.azzera(); };
    // The layout has to run again here because disponiCorpo() picks the panels of a short window
    // by the side.
    cp->latoApplicato = [this](counterpart::Lato l, bool) {
        qta.abilita(l == counterpart::Lato::Estero, true);
        lblAttivita->setEnabled(l == counterpart::Lato::Estero);
        ridisponi();
    };
}

void DR_SP::disponiCorpo(const QSize &size)
{
    if (!cp) return;
    const int w = size.width();
    int y = disponiSoggetto(0, w);
    const int hIt = cp->altezzaItalia();
    const int hQta = riga + 14;
    // The address block, one row for lblAttivita and five rows of quantities. The last field ends
    // 2 + 5 * 26 + 22 = 154 pixels below the address block, within the 164 added here.
    const int hEst = cp->altezzaEstero() + 6 * riga + 8;
    const bool estero = cp->lato() == counterpart::Lato::Estero;
    // With enough height both address panels stay visible whatever the side; only the short layout
    // hides one.
    if (!corta()) {
        cp->pannelloItalia->setGeometry(0, y, w, hIt);
        cp->pannelloItalia->show();
        y += hIt + gapPannelli;
        sllQuantita->setGeometry(0, y, w, hQta);
        y += hQta + gapPannelli;
        cp->pannelloEstero->setGeometry(0, y, w, hEst);
        cp->pannelloEstero->show();
    } else if (estero) {
        // The delivered quantity moves up to the place of the Italian site, the foreign
        // panel right below it.
        cp->pannelloItalia->hide();
        sllQuantita->setGeometry(0, y, w, hQta);
        y += hQta + gapPannelli;
        cp->pannelloEstero->setGeometry(0, y, w, hEst);
        cp->pannelloEstero->show();
    } else {
        cp->pannelloEstero->hide();
        cp->pannelloItalia->setGeometry(0, y, w, hIt);
        cp->pannelloItalia->show();
        y += hIt + gapPannelli;
        sllQuantita->setGeometry(0, y, w, hQta);
    }
    cp->disponi();
    disponiNavigatore(w);
    // The quantities.
    auto posiziona = [&](campiQuantita::Campo &c, int yy) {
        c.etichetta->setGeometry(margine, yy, colQuantita - 8, altezzaCampo);
        c.slt->setGeometry(margine + colQuantita, yy, 120, altezzaCampo);
        if (c.kgt) c.kgt->setGeometry(margine + colQuantita + 124, yy, 56, altezzaCampo);
    };
    // Positions are relative to the parent panel: campi[0] lies on sllQuantita, the others on the
    // foreign panel under the address block. Starting at i = 1 leaves the first row to
    // lblAttivita.
    posiziona(qta.campi[0], 8);
    const int y0 = cp->altezzaEstero() + 2;
    lblAttivita->setGeometry(margine, y0, 400, altezzaCampo);
    for (size_t i = 1; i < qta.campi.size(); ++i) posiziona(qta.campi[i], y0 + int(i) * riga);
}

// ------------------------------------------------------------------ hooks

bool DR_SP::scriviModulo(Recordset &r, bool nuovo)
{
    // A recipient in Italy stores no foreign quantities.
    if (cp->lato() != counterpart::Lato::Estero) qta.azzera(true);
    // Comes after the zeroing, so that the base writes the zeros and not amounts typed before the
    // side was changed.
    return moduloControparte::scriviModulo(r, nuovo);
}
