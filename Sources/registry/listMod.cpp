/*
 * Fills a pick list from the caller's open recordset, one row per record, and gives each row the
 * record's bookmark as its hidden value. The walk moves the cursor the caller is using, so it ends
 * by putting the cursor back. The bookmark noted at loading is what the pick later compares with,
 * so choosing the record already shown closes the list without an answer.
 */
#include "listMod.h"
#include "itformat.h"
#include "modFunz.h"
#include "modalClass.h"
#include "recordset.h"

#include <QTreeWidget>

const QString listMod::privati = QStringLiteral("*** Privati ***");

listMod::listMod(modalClass &mc, QWidget *parent) : pickList(mc, QStringLiteral("listMod"), parent, {}, true)
{
    setWindowTitle(nullToStr(mc_.Codice));
    impostaColonne({{QStringLiteral("Codice fiscale"), 140},
                    {QStringLiteral("Ragione sociale"), 280},
                    {QStringLiteral("N°"), 48, Qt::AlignRight},
                    {QStringLiteral("Indirizzo"), 288}},
                   2);
    dimensiona(760, 420);
    carica();
}

void listMod::carica()
{
    Recordset *rs = mc_.Cursore;
    // Without an open recordset the list stays empty, and a pick then merely closes the window.
    if (!rs || !rs->isOpen()) return;
    const bool layoutRT = mc_.showModuliRT_SP;
    const Recordset::Bookmark corrente = rs->bookmark();
    mc_.cursorBookMark = double(corrente);
    QTreeWidgetItem *scelta = nullptr;
    int n = 0;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        ++n;
        const Value ragSoc = rs->field(QStringLiteral("ragSoc"));
        QString codice, nome;
        // A private origin shows in a different column per layout: here a flag replaces the fiscal
        // code, in the other a Null name is replaced.
        if (layoutRT) {
            // A Yes/No column: any value but 0 is Yes; Null counts as No.
            const bool daPrivati = nullToLng(rs->field(QStringLiteral("Privati"))) != 0;
            codice = daPrivati ? privati : nullToStr(rs->field(QStringLiteral("codFisc")));
            nome = nullToStr(ragSoc);
        } else {
            codice = nullToStr(rs->field(QStringLiteral("codFisc")));
            nome = ragSoc.isNull() ? privati : ragSoc.toString();
        }
        QString indirizzo = nullToStr(rs->field(QStringLiteral("via")));
        const QString civico = nullToStr(rs->field(QStringLiteral("civico")));
        if (!civico.isEmpty()) indirizzo += QStringLiteral(", ") + civico;
        const Recordset::Bookmark bm = rs->bookmark();
        QTreeWidgetItem *it = aggiungiRiga({codice, nome, itfmt::format(double(n), QStringLiteral("#,##0")), indirizzo},
                                           QStringLiteral("K") + QString::number(n), bm);
        if (bm == corrente) scelta = it;
    }
    // The caller's recordset stays on the module it shows.
    rs->setBookmark(corrente);
    selezionaIniziale(scelta);
}

void listMod::seleziona()
{
    QTreeWidgetItem *it = lv->currentItem();
    if (it) {
        const int bm = tag(it).toInt();
        if (bm != Recordset::Bookmark(mc_.cursorBookMark)) {
            mc_.Status = true;
            // Row index and recordset position agree because rows are appended in walking order
            // and never sorted: the third row gives 3.
            mc_.Key = Value(lv->indexOfTopLevelItem(it) + 1);
            mc_.cursorBookMark = double(bm);
        }
    }
    chiudi();
}
