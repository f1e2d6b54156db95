/*
 * Sets up the carriers' module as data: the descriptor picks the list above the edit area and a
 * counterpart block cut down to code and name, and moduleFrame does the reading, paging and saving
 * from it.
 */
#include "modTE.h"
#include "wasteModules.h"
#include "slxText.h"
#include "slxLabel.h"

#include <QTreeWidget>

void TE_SP::trasportatori(ModuleDescriptor &d)
{
    d.stile = StileLista::ListaSopra;
    d.colonneLista = {QStringLiteral("Codice fiscale"), QStringLiteral("Ragione sociale"), QStringLiteral("N°")};
    // Counted from 0, so 2 is "N°", while colonnaAdattata below counts from 1, so its 2 is
    // "Ragione sociale".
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
    // Null when a read fails during opening; the window is then already deleted or closing.
    return static_cast<TE_SP *>(apriAgganciato(new TE_SP(dock)));
}

TE_SP::TE_SP(sheetDock *dock, QWidget *parent) : moduloControparte(descrittore(), dock, parent)
{
    creaControparte(this, corpo);
    // The body takes just the height its fields need and the list gets the rest; otherwise the two
    // would share the space in halves.
    corpoAMisura = true;
    lv->setColumnWidth(0, 170);
    lv->setColumnWidth(2, 50);
}

TE_SP::~TE_SP() = default;

void TE_SP::disponiCorpo(const QSize &size)
{
    // A layout pass may come before creaControparte has built the block.
    if (!cp) return;
    cp->pannelloSoggetto->setGeometry(0, 2, size.width(), cp->altezzaSoggetto());
    cp->disponi();
}
