/*
 * Builds one window that serves two kinds of module, told apart only by the descriptor chosen at
 * construction. The child code in formAttivo gives the kind, the kind gives the descriptor, and
 * moduleFrame derives its SQL, texts and saves from that. The constructor then adds the
 * counterpart block and a single quantity, and hooks the block's callbacks so that the quantity is
 * cleared and the body laid out again as the side changes. formAttivo must therefore hold the
 * right code before a window is created.
 */
#include "modUOUD.h"
#include "slxText.h"
#include "slxLabel.h"
#include "comboKgt.h"
#include "modMain.h"
#include "qubClass.h"

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 22;
constexpr int gapPannelli = 2;
constexpr int colQuantita = 300;
constexpr int altezzaQuantita = 40;
}

int UO_UD::tipoDaCodice(int codice)
{
    return codice == 12 ? 2 : 1;
}

ModuleDescriptor UO_UD::descrittoreTipo(int tipo)
{
    // Any kind other than 2 gets the UO texts and codes.
    const bool ud = tipo == 2;
    ModuleDescriptor d;
    // The defaults of ModuleDescriptor belong to the waste sheet, so table, key, parent column and
    // order must all be replaced here; one left out would make the query name ModRif, mrID or
    // RifID. Only colonnaTipo keeps its default.
    d.tipoScheda = QStringLiteral("INT");
    d.nome = ud ? QStringLiteral("UD") : QStringLiteral("UO");
    d.codiceFiglio = ud ? 12 : 11;
    d.tipoMod = ud ? 2 : 1;
    d.tabella = QStringLiteral("ModInt");
    d.chiave = QStringLiteral("miID");
    d.colonnePadre = {QStringLiteral("IntID")};
    // Run at each query and save, not when the descriptor is built, so it gives the sheet id
    // current at that moment, or 0 without qub.
    d.valoriPadre = [] { return Params{Value(qub ? qub->IntID : 0)}; };
    d.ordine = QStringLiteral("miID");
    d.caption = ud ? QStringLiteral("Modulo UD") : QStringLiteral("Modulo UO");
    d.titolo = ud ? QStringLiteral("Modulo UD - Elenco unità locali di destinazione del rifiuto")
                  : QStringLiteral("Modulo UO - Elenco Unità Locali di origine del rifiuto");
    d.titoloLista = ud ? QStringLiteral("Lista dei moduli UD") : QStringLiteral("Lista dei moduli UO");
    d.helpId = ud ? 18 : 17;
    OpzioniControparte &o = d.controparte;
    o.lati = LatoItalia | LatoEstero;
    o.regCE = false;
    o.colonnaRegCE = false;
    o.capVisibile = false;
    o.capNascosto = true;
    o.livelloRegistro = 1;
    o.etichettaLati = ud ? QStringLiteral("Destinazione del rifiuto:") : QStringLiteral("Origine del rifiuto:");
    o.titoloSoggetto = ud ? QStringLiteral("Unità locale di destinazione") : QStringLiteral("Unità locale di origine");
    o.titoloItalia = ud ? QStringLiteral("Indirizzo (se di destinazione nazionale)")
                        : QStringLiteral("Indirizzo (se di origine nazionale)");
    o.titoloEstero = ud ? QStringLiteral("Paese estero (se di destinazione non nazionale)")
                        : QStringLiteral("Paese estero (se di origine non nazionale)");
    d.quantita = {{QStringLiteral("qtaMod"), QStringLiteral("umiMod"),
                   ud ? QStringLiteral("Quantità ceduta nell'anno:") : QStringLiteral("Quantità acquisita nell'anno:"), true,
                   false}};
    d.regolaEstero = RegolaEstero::Nessuna;
    // The short layout starts strictly below this: at 15 twips a pixel, 404 pixels give 6060 and
    // keep the tall layout, 403 give 6045 and take the short one.
    d.altezzaCortaTwips = 6060;
    return d;
}

UO_UD *UO_UD::apri(sheetDock *dock)
{
    return static_cast<UO_UD *>(apriAgganciato(new UO_UD(dock)));
}

void UO_UD::registra()
{
    // Both codes share one opener, which ignores the code passed to it; the constructor reads the
    // kind from formAttivo instead.
    for (int code : {11, 12})
        sheetDock::registraModulo(QStringLiteral("INT"), code, [](sheetDock &d, int) -> QWidget * { return UO_UD::apri(&d); });
}

// formAttivo is read once, here, so a later change of it does not turn an open window into the
// other kind.
UO_UD::UO_UD(sheetDock *dock, QWidget *parent) : moduloControparte(descrittoreTipo(tipoDaCodice(formAttivo)), dock, parent)
{
    HelpContextID = descrittore().helpId;
    setProperty("HelpContextID", HelpContextID);
    costruisci();
}

UO_UD::~UO_UD() = default;

void UO_UD::costruisci()
{
    // The navigator and the module list stand on the counterpart's panel.
    creaControparte(this, corpo);

    const ModuleDescriptor &d = descrittore();
    sllQuantita = new slxLabel(QString(), corpo);
    sllQuantita->setObjectName(QStringLiteral("sll4"));
    sllQuantita->setAppearance(3);
    qta.aggiungi(d.quantita.front(), sllQuantita);
    {
        campiQuantita::Campo &c = qta.campi.front();
        // Asked at the save only, never when the field is left.
        c.slt->setRequired(0);
        c.slt->setMsgRequired(controparte::msgQuantitaRichiesta);
        QFont f = c.etichetta->font();
        f.setBold(true);
        c.etichetta->setFont(f);
        // The unit is written by name (the box names no column).
        c.kgt->setField(QString());
    }

    // The flag is ignored: the quantity belongs to neither side, so it is cleared in both cases.
    cp->azzeraFamiglia = [this](bool) { qta.azzera(); };
    // In the short layout the visible panel is chosen by disponiCorpo, so a change of side needs a
    // new layout pass to show.
    cp->latoApplicato = [this](counterpart::Lato, bool) { ridisponi(); };
}

void UO_UD::disponiCorpo(const QSize &size)
{
    if (!cp) return;
    const int w = size.width();
    int y = disponiSoggetto(0, w);
    const int hIt = cp->altezzaItalia();
    const int hEst = cp->altezzaEstero();
    const bool estero = cp->lato() == counterpart::Lato::Estero;
    if (!corta()) {
        y = impilaSedi(y, w, hIt, hEst);
    } else {
        // One place for the address and the foreign country: the side chosen shows.
        const int h = qMax(hIt, hEst);
        cp->pannelloItalia->setGeometry(0, y, w, h);
        cp->pannelloEstero->setGeometry(0, y, w, h);
        cp->pannelloItalia->setVisible(!estero);
        cp->pannelloEstero->setVisible(estero);
        y += h + gapPannelli;
    }
    sllQuantita->setGeometry(0, y, w, altezzaQuantita);
    cp->disponi();
    disponiNavigatore(w);
    campiQuantita::Campo &c = qta.campi.front();
    // Label, field and unit run from x 8 to 300, 308 to 428 and 432 to 488. The unit box starts
    // one pixel higher and is two taller, so all three are centred on y 20, the middle of the 40
    // pixel panel.
    c.etichetta->setGeometry(margine, 9, colQuantita - 8, altezzaCampo);
    c.slt->setGeometry(margine + colQuantita, 9, 120, altezzaCampo);
    c.kgt->setGeometry(margine + colQuantita + 124, 8, 56, altezzaCampo + 2);
}
