/*
 * Loads a code table through the shared list recordset and returns the code and description of the
 * row picked. The recordset is closed before the window is used, so the pick reads the row's own
 * texts.
 */
#include "listRegCE.h"
#include "dbClass.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "tbButton.h"

#include <QTreeWidget>

listRegCE::listRegCE(modalClass &mc, QWidget *parent) : pickList(mc, QStringLiteral("listRegCE"), parent)
{
    setWindowTitle(QStringLiteral("Tabella codici regolamento (CE) 1013/2006"));
    impostaColonne({{QStringLiteral("Descrizione"), 560}, {QStringLiteral("Codice"), 70, Qt::AlignHCenter}}, 1);
    dimensiona(720, 440);
    carica();
}

void listRegCE::carica()
{
    const QString cercato = nullToStr(mc_.Key);
    QTreeWidgetItem *scelta = nullptr;
    bool trovate = false;
    // On failure the recordset is already closed and letta_ is false, so nothing more is set up.
    if (!leggiRighe(QStringLiteral("SELECT crcCod, crcDesc FROM CodRegCE ORDER BY crcCod"), trovate)) return;
    if (trovate) {
        Recordset &rs = db->listRs;
        int n = 0;
        for (; !rs.EOF_(); rs.MoveNext(), ++n) {
            const QString codice = nullToStr(rs.field(0));
            QTreeWidgetItem *it = aggiungiRiga({nullToStr(rs.field(1)), codice}, QStringLiteral("K") + QString::number(n));
            // The first match wins; with an empty Key nothing matches and the first row is
            // selected.
            if (!scelta && !cercato.isEmpty() && codice == cercato) scelta = it;
        }
    }
    if (db) db->listRs.close();
    // Nothing to return from an empty list.
    if (lv->topLevelItemCount() == 0) tbb[0]->setEnabled(false);
    selezionaIniziale(scelta);
    adatta(1);
}

void listRegCE::seleziona()
{
    QTreeWidgetItem *it = lv->currentItem();
    // With no current row the window stays open and the answer fields are untouched.
    if (!it) return;
    mc_.Status = true;
    mc_.Key = Value(it->text(1));
    mc_.Codice = Value(it->text(0));
    chiudi();
}
