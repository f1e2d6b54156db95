/*
 * Fills a pick list from the Attivita table during construction, then hands the chosen row back
 * through the modalClass object that also brought the code to preselect. Rows are read through the
 * shared recordset db->listRs, closed once the list is filled.
 */
#include "listAtt.h"
#include "dbClass.h"
#include "itformat.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "tbButton.h"

#include <QTreeWidget>

listAtt::listAtt(modalClass &mc, QWidget *parent) : pickList(mc, QStringLiteral("listAtt"), parent)
{
    setWindowTitle(QStringLiteral("Lista dei codici Istat delle attività economiche"));
    HelpContextID = 32;
    impostaColonne({{QStringLiteral("Codice"), 80}, {QStringLiteral("Descrizione"), 500}});
    dimensiona(760, 460);
    carica();
}

QString listAtt::codiceConPunti(const QString &codice)
{
    return itfmt::formatTextMask(codice, QStringLiteral("!@@.@@.@@"));
}

void listAtt::carica()
{
    const QString cercato = nullToStr(mc_.Key);
    QTreeWidgetItem *scelta = nullptr;
    bool trovate = false;
    if (!leggiRighe(QStringLiteral("SELECT attCod, attDesc FROM Attivita ORDER BY attCod"), trovate)) return;
    if (trovate) {
        Recordset &rs = db->listRs;
        int n = 0;
        for (; !rs.EOF_(); rs.MoveNext(), ++n) {
            const QString codice = nullToStr(rs.field(0));
            // The dotted code is only the text shown; the stored code travels as the row's tag,
            // which seleziona returns as Key.
            QTreeWidgetItem *it = aggiungiRiga({codiceConPunti(codice), nullToStr(rs.field(1))},
                                               QStringLiteral("K") + QString::number(n), codice);
            // An empty search is excluded because every code starts with it. In code order, "01"
            // stops at the first code beginning with 01.
            if (!scelta && !cercato.isEmpty() && codice.startsWith(cercato)) scelta = it;
        }
    }
    if (db) db->listRs.close();
    // Nothing to return from an empty list.
    if (lv->topLevelItemCount() == 0) tbb[0]->setEnabled(false);
    selezionaIniziale(scelta);
    adatta(2);
}

void listAtt::seleziona()
{
    QTreeWidgetItem *it = lv->currentItem();
    // With no current row, mc_ stays untouched and the window open.
    if (!it) return;
    mc_.Status = true;
    mc_.Key = Value(tag(it).toString());
    mc_.Codice = Value(it->text(0));
    chiudi();
}
