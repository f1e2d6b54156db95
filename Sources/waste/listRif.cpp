/*
 * Shows rows from a caller-supplied query in a docked pick list and hands the chosen one back
 * through the shared modalClass object. Visualizza clears the answer, loads the rows and remembers
 * the preselected position. seleziona compares the user's choice with that position, fills the
 * answer only if they differ, then closes the list.
 */
#include "listRif.h"
#include "errinfo.h"
#include "sheetDock.h"
#include "dbClass.h"
#include "fndBar.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "slxLabel.h"
#include "tbButton.h"
#include "ricercaFissa.h"

#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTreeWidget>

listRif::listRif(modalClass &mc, sheetDock *dock, QWidget *parent)
    : pickList(mc, QStringLiteral("listRif"), parent, {}, true), dock_(dock)
{
    setAttribute(Qt::WA_DeleteOnClose);
    HelpContextID = 60;
    lblTrova->setCaption(QStringLiteral("Trova in descrizione rifiuto:"));
    // No find text is kept between openings.
    fb->setText(QString());
    ricercaFissa::applica(fb);
    impostaColonne({{QStringLiteral("Descrizione rifiuto"), 400},
                    {QStringLiteral("Codice"), 80, Qt::AlignHCenter},
                    {QStringLiteral("Pericoloso"), 80, Qt::AlignHCenter}},
                   1);
    dimensiona(900, 400);
}

bool listRif::Visualizza(const QString &pCaption, int pKey, const QString &pSql, const Params &params)
{
    setWindowTitle(pCaption);
    mc_.Status = false;
    if (dock_) {
        const QSize interno = dock_->colloca(this);
        if (interno.isValid()) {
            // The sub-window's frame is around the list: its inner size is the list's.
            dimensiona(interno.width(), interno.height());
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->setGeometry(dock_->areaFiglio());
        }
    }
    indicePreselezionato_ = 0;
    lv->clear();
    if (db) {
        Recordset rs;
        if (!ripetiSeInUso([&] { return rs.open(db->qubCnn, pSql, params) ? DbError() : rs.lastError(); }, QString())) {
            // Queued, so the list closes once control is back in the event loop, not while this
            // method is still running on it.
            QMetaObject::invokeMethod(this, [this] { chiudi(); }, Qt::QueuedConnection);
            return false;
        }
        {
            for (; !rs.EOF_(); rs.MoveNext()) {
                const qint32 id = nullToLng(rs.field(0));
                const QString classe = nullToStr(rs.field(QStringLiteral("rifClass")));
                aggiungiRiga({nullToStr(rs.field(QStringLiteral("rifDesc"))), nullToStr(rs.field(QStringLiteral("rifCod"))),
                              classe == QLatin1String("P") ? QStringLiteral("si") : QStringLiteral(" ")},
                             QStringLiteral("K") + QString::number(id));
                // The count is taken after the row is added, so it is a 1-based position: a match
                // on the third row stores 3, and selezionaIniziale below gets item 2. If an id
                // repeats, the last match wins.
                if (pKey != 0 && id == pKey) indicePreselezionato_ = lv->topLevelItemCount();
            }
        }
        rs.close();
    }
    adatta(1);
    tbb[0]->setEnabled(lv->topLevelItemCount() > 0);
    selezionaIniziale(indicePreselezionato_ > 0 ? lv->topLevelItem(indicePreselezionato_ - 1) : nullptr);
    return true;
}

void listRif::seleziona()
{
    QTreeWidgetItem *it = lv->currentItem();
    // With nothing preselected the position is 0, which no row can equal, so any current row
    // counts as a choice.
    if (it && lv->indexOfTopLevelItem(it) + 1 != indicePreselezionato_) {
        mc_.Status = true;
        // Drops the "K" put before the id when the row was added: "K57" gives 57.
        mc_.Key = Value(chiave(it).mid(1).toLongLong());
        mc_.codiceRifiuto = it->text(1);
        mc_.descRifiuto = it->text(0);
    }
    chiudi();
}

void listRif::scarica()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    // dock_ is a QPointer, so it reads as null if the dock was destroyed first.
    if (dock_) dock_->figlioChiuso(false);
}
