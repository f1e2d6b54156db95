#include "modUOUD.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "modMain.h"
#include "modFunz.h"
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
    const bool ud = tipo == 2;
    ModuleDescriptor d;
    d.tipoScheda = QStringLiteral("INT");
    d.nome = ud ? QStringLiteral("UD") : QStringLiteral("UO");
    d.codiceFiglio = ud ? 12 : 11;
    d.tipoMod = ud ? 2 : 1;
    d.tabella = QStringLiteral("ModInt");
    d.chiave = QStringLiteral("miID");
    d.colonnePadre = {QStringLiteral("IntID")};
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
    d.altezzaCortaTwips = 6060;
    return d;
}

UO_UD *UO_UD::apri(sheetDock *dock)
{
    return static_cast<UO_UD *>(apriAgganciato(new UO_UD(dock)));
}

void UO_UD::registra()
{
    for (int code : {11, 12})
        sheetDock::registraModulo(QStringLiteral("INT"), code, [](sheetDock &d, int) -> QWidget * { return UO_UD::apri(&d); });
}

UO_UD::UO_UD(sheetDock *dock, QWidget *parent) : moduleFrame(descrittoreTipo(tipoDaCodice(formAttivo)), dock, parent)
{
    HelpContextID = descrittore().helpId;
    setProperty("HelpContextID", HelpContextID);
    costruisci();
    form()->validate = [this](QWidget *c, bool &cancel) { valida(c, cancel); };
}

UO_UD::~UO_UD() = default;

void UO_UD::costruisci()
{
    cp = new counterpart(this, corpo);
    // The navigator and the module list stand on the counterpart's panel.
    btnLista->setParent(cp->pannelloSoggetto);
    nav->setParent(cp->pannelloSoggetto);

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

    cp->azzeraFamiglia = [this](bool) { qta.azzera(); };
    cp->latoApplicato = [this](counterpart::Lato, bool) { disponiCorpo(corpo->size()); };
}

void UO_UD::disponiCorpo(const QSize &size)
{
    if (!cp) return;
    const int w = size.width();
    int y = 0;
    cp->pannelloSoggetto->setGeometry(0, y, w, cp->altezzaSoggetto());
    y += cp->altezzaSoggetto() + gapPannelli;
    const int hIt = cp->altezzaItalia();
    const int hEst = cp->altezzaEstero();
    const bool estero = cp->lato() == counterpart::Lato::Estero;
    if (!corta()) {
        cp->pannelloItalia->setGeometry(0, y, w, hIt);
        cp->pannelloItalia->show();
        y += hIt + gapPannelli;
        cp->pannelloEstero->setGeometry(0, y, w, hEst);
        cp->pannelloEstero->show();
        y += hEst + gapPannelli;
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
    // Beside the code: the module list and the navigator up to the right edge.
    const int xl = cp->xDopoCodice() + 40;
    btnLista->setGeometry(xl, 23, 28, altezzaCampo + 2);
    nav->setGeometry(xl + 32, 22, qMax(120, w - xl - 32 - margine), altezzaCampo + 4);
    campiQuantita::Campo &c = qta.campi.front();
    c.etichetta->setGeometry(margine, 9, colQuantita - 8, altezzaCampo);
    c.slt->setGeometry(margine + colQuantita, 9, 120, altezzaCampo);
    c.kgt->setGeometry(margine + colQuantita + 124, 8, 56, altezzaCampo + 2);
}

// ------------------------------------------------------------------ hooks

void UO_UD::mostraModulo(bool conFocus)
{
    cp->mostra(rs());
    campiQuantita::Campo &c = qta.campi.front();
    c.slt->setValue(rs().field(QStringLiteral("qtaMod")));
    const qint32 u = nullToLng(rs().field(QStringLiteral("umiMod")));
    c.kgt->setValue(Value(u == 2 ? 2 : 1));
    if (conFocus) {
        cp->sltCodFisc->SelectAll();
        recordWindow::fuocoSenzaControllo(cp->sltCodFisc);
    }
}

void UO_UD::nuovoModulo(bool conFocus)
{
    cp->nuovo();
    qta.azzera();
    if (conFocus) recordWindow::fuocoSenzaControllo(cp->sltCodFisc);
}

bool UO_UD::controllaModulo()
{
    if (!cp->controlla()) return false;
    if (!qta.primaIndicata()) return false;
    return true;
}

bool UO_UD::scriviModulo(Recordset &r, bool)
{
    const campiQuantita::Campo &c = qta.campi.front();
    bool ok = cp->scrivi(r);
    ok = ok && r.setField(QStringLiteral("qtaMod"), Value(nullToCur(c.slt->value())));
    ok = ok && r.setField(QStringLiteral("umiMod"), Value(c.kgt->Value()));
    return ok;
}

bool UO_UD::scriviCollegati(int, bool nuovo)
{
    return cp->registro(nuovo);
}

void UO_UD::dopoSalvataggio(bool nuovo)
{
    cp->salvato(nuovo);
    recordWindow::fuocoSenzaControllo(cp->sltCodFisc);
}

void UO_UD::salvataggioAnnullato(bool)
{
    cp->annullato();
}

void UO_UD::valida(QWidget *c, bool &cancel)
{
    if (validaControparteEQuantita(*cp, qta, c, cancel)) segnaModifica();
}
