#include "modTE.h"
#include "wasteModules.h"
#include "recordWindow.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "modFunz.h"

#include <QTreeWidget>

namespace {
constexpr int altezzaCampo = 22;
}

void TE_SP::trasportatori(ModuleDescriptor &d)
{
    d.stile = StileLista::ListaSopra;
    d.colonneLista = {QStringLiteral("Codice fiscale"), QStringLiteral("Ragione sociale"), QStringLiteral("N°")};
    d.colonnaNumero = 2;
    d.colonnaAdattata = 2;
    d.controparte.soloCodiceENome = true;
    d.controparte.lati = LatoNessuno;
    d.controparte.regCE = false;
    d.controparte.capVisibile = false;
    d.controparte.testItalia = TestCodice::Tollerante;
    d.controparte.domandaDuplicato = false;
    d.controparte.livelloRegistro = 0;
    d.controparte.titoloSoggetto = QStringLiteral("Trasportatore");
    d.testoElimina = QStringLiteral("modulo selezionato");
}

ModuleDescriptor TE_SP::descrittore()
{
    ModuleDescriptor d = moduliRifiuti::base();
    d.nome = QStringLiteral("TE");
    d.codiceFiglio = 3;
    d.tipoMod = 3;
    d.caption = QStringLiteral("Modulo TE");
    d.titolo = QStringLiteral("Modulo TE - Rifiuti trasportati da terzi");
    d.helpId = 8;
    trasportatori(d);
    return d;
}

TE_SP *TE_SP::apri(sheetDock *dock)
{
    return static_cast<TE_SP *>(apriAgganciato(new TE_SP(dock)));
}

TE_SP::TE_SP(sheetDock *dock, QWidget *parent) : moduleFrame(descrittore(), dock, parent)
{
    cp = new counterpart(this, corpo);
    // A tiny field in the panel's colour: the Tab after the name stops there.
    tappo = new slxText(cp->pannelloSoggetto);
    tappo->setObjectName(QStringLiteral("tappo"));
    tappo->setBackStyle(0);
    altezzaCorpo = cp->altezzaSoggetto() + 4;
    lv->setColumnWidth(0, 170);
    lv->setColumnWidth(2, 50);
    form()->validate = [this](QWidget *c, bool &cancel) { valida(c, cancel); };
}

TE_SP::~TE_SP() = default;

void TE_SP::disponiCorpo(const QSize &size)
{
    if (!cp) return;
    cp->pannelloSoggetto->setGeometry(0, 2, size.width(), cp->altezzaSoggetto());
    cp->disponi();
    tappo->setGeometry(size.width() - 12, 4, 2, 2);
}

QStringList TE_SP::testiElemento(const Recordset &r)
{
    return counterpart::testiTrasportatore(r);
}

void TE_SP::mostraModulo(bool)
{
    cp->mostra(rs());
    cp->abilitaCodice(false);
}

void TE_SP::nuovoModulo(bool conFocus)
{
    cp->nuovo();
    // Every item shown counts as known to the register until a look-up fails.
    cp->dittaTrovata = true;
    cp->abilitaCodice(true);
    if (conFocus) recordWindow::fuocoSenzaControllo(cp->sltCodFisc);
}

bool TE_SP::controllaModulo()
{
    return cp->controlla();
}

bool TE_SP::scriviModulo(Recordset &r, bool nuovo)
{
    if (!nuovo) {
        // The code of a saved carrier is never rewritten.
        return r.setField(QStringLiteral("ragSoc"), strToNull(cp->sltNome->value()));
    }
    return cp->scrivi(r);
}

bool TE_SP::scriviCollegati(int, bool nuovo)
{
    return cp->registro(nuovo);
}

void TE_SP::dopoSalvataggio(bool nuovo)
{
    cp->salvato(nuovo);
    cp->abilitaCodice(false);
    if (nuovo) cp->sltCodFisc->setValue(Value(cp->codFiscMostrato));
}

void TE_SP::salvataggioAnnullato(bool)
{
    cp->annullato();
}

void TE_SP::valida(QWidget *c, bool &cancel)
{
    cp->valida(c, cancel);
}
