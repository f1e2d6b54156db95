/*
 * Shows the export log as a five-column list and deletes single log rows from it. apri builds the
 * widget, gives it a frame in the work area when there is a main window, and then calls carica,
 * which fills the list from one joined query; a failed load closes the window again. Each list row
 * carries its expID as hidden item data, and elimina reads the key back from there. carica and
 * elimina both keep the "Elimina" button in step with whether rows remain. Closing ends in
 * closeEvent, which calls showLogo.
 */
#include "expList.h"
#include "dbClass.h"
#include "dbbuild.h"
#include "errinfo.h"
#include "itformat.h"
#include "mainForm.h"
#include "modFunz.h"
#include "modMain.h"
#include "recordset.h"
#include "shellIcons.h"
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

expList::expList(QWidget *parent) : QWidget(parent)
{
    // The widget deletes itself once closed, so a pointer to it must not be used after chiudi.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Informazioni sulle esportazioni effettuate"));
    setFont(QFont(QStringLiteral("Verdana"), 9));
    auto *l = new QVBoxLayout(this);
    lv = new QTreeWidget(this);
    lv->setRootIsDecorated(false);
    lv->setColumnCount(5);
    lv->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Dich."), QStringLiteral("Prov."),
                         QStringLiteral("Ragione sociale"), QStringLiteral("Via U.L.")});
    lv->header()->setDefaultAlignment(Qt::AlignCenter);
    for (int c : {3, 4}) lv->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    // dimensionaColonne sets the widths of the last two columns; with stretching on, Qt would
    // override the last one.
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionsMovable(false);
    lv->setColumnWidth(0, 146);   // 2190 twips
    lv->setColumnWidth(1, 60);    // 900 twips
    lv->setColumnWidth(2, 60);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setAllColumnsShowFocus(true);
    l->addWidget(lv);
    auto *bar = new QHBoxLayout;
    slb[0] = new QPushButton(QStringLiteral("Elimina"), this);
    slb[1] = new QPushButton(QStringLiteral("Chiudi"), this);
    slb[0]->setIcon(img16(7));
    slb[1]->setIcon(img16(2));
    bar->addWidget(slb[0]);
    bar->addStretch();
    bar->addWidget(slb[1]);
    l->addLayout(bar);
    connect(slb[0], &QPushButton::clicked, this, [this] { elimina(); });
    connect(slb[1], &QPushButton::clicked, this, [this] { chiudi(); });
}

expList *expList::apri()
{
    formCorrente = 12;
    auto *w = new expList;
    if (mainForm *m = mainForm::instance()) {
        // The list takes the whole work area, like a sheet.
        QMdiSubWindow *sub = m->mostraFiglio(w);
        // CustomizeWindowHint turns off the default title bar buttons, so the frame keeps a title
        // and a close button but cannot be minimised or maximised.
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        sub->setGeometry(QRect(QPoint(0, 0), m->area()->viewport()->size()));
        sub->show();
    } else {
        w->show();
    }
    // A list the database would not give closes again: the user was told why.
    if (!w->carica()) {
        // Closing also destroys w, which is why the caller gets nullptr here and not the pointer.
        w->chiudi();
        return nullptr;
    }
    return w;
}

// Reloads from scratch. Without a database it still returns true, with an empty list and "Elimina"
// disabled.
bool expList::carica()
{
    lv->clear();
    if (db) {
        // Declared outside the lambda because the rows are read after ripetiSeInUso has returned.
        Recordset rs;
        // A list the database did not give (another program writing it) is told, never
        // shown as a list with no exports; nor one whose tables lack a column (dropped or
        // declared of another type by another program), never shown as empty values.
        if (!ripetiSeInUso([&] {
                if (const DbError e = erroreDelleTabelle(db->qubCnn, {QStringLiteral("expTab"), QStringLiteral("Province"),
                                                                      QStringLiteral("SezAnag")});
                    e.isError())
                    return e;
                // The LEFT JOINs keep log rows that have no province or no single declaration;
                // their joined fields come back Null. expID settles the order of runs with the
                // same date.
                return rs.open(db->qubCnn,
                               QStringLiteral("SELECT expTab.*, Province.prvSigla, SezAnag.RagSoc, SezAnag.Via, SezAnag.Civico "
                                              "FROM (expTab LEFT JOIN Province ON expTab.expProv = Province.prvIstat) "
                                              "LEFT JOIN SezAnag ON expTab.expSaID = SezAnag.saID ORDER BY expTab.expData DESC, expTab.expID DESC"))
                           ? DbError()
                           : rs.lastError();
            }, windowTitle()))
            return false;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            const Value rag = rs.field(QStringLiteral("RagSoc"));
            const Value via = rs.field(QStringLiteral("Via"));
            const Value civ = rs.field(QStringLiteral("Civico"));
            // The address needs both a name and a street, otherwise the cell holds one space. "Via
            // Roma" with number 12 gives "Via Roma 12", and with a Null number "Via Roma".
            QString indirizzo = QStringLiteral(" ");
            if (!rag.isNull() && !via.isNull())
                indirizzo = civ.isNull() ? via.toString() : via.toString() + QLatin1Char(' ') + civ.toString();
            const Value sigla = rs.field(QStringLiteral("prvSigla"));
            auto *it = new QTreeWidgetItem(lv);
            it->setText(0, itfmt::formatDateTime(rs.field(QStringLiteral("expData")).toDateTime(), QStringLiteral("dd/mm/yyyy hh:nn")));
            it->setText(1, rs.field(QStringLiteral("expDic")).toString());
            it->setText(2, sigla.isNull() ? QStringLiteral(" ") : sigla.toString());
            it->setText(3, rag.isNull() ? QStringLiteral(" ") : rag.toString());
            it->setText(4, indirizzo);
            for (int c : {0, 1, 2}) it->setTextAlignment(c, Qt::AlignCenter);
            // The key is stored with a leading "K", so expID 42 becomes "K42"; elimina drops that
            // first character before converting it.
            it->setData(0, Qt::UserRole, QStringLiteral("K") + rs.field(QStringLiteral("expID")).toString());
        }
    }
    if (lv->topLevelItemCount() > 0) lv->setCurrentItem(lv->topLevelItem(0));
    slb[0]->setEnabled(lv->topLevelItemCount() > 0);
    return true;
}

void expList::elimina()
{
    QTreeWidgetItem *it = lv->currentItem();
    if (!it || !db) return;
    if (!confermaElimina(QStringLiteral("l'esportazione selezionata"))) return;
    const qint64 id = it->data(0, Qt::UserRole).toString().mid(1).toLongLong();
    // The row leaves the list only when the database let it go (another program holding
    // it: "Riprova" deletes it once it is free, "Annulla" keeps it).
    if (!db->Execute(QStringLiteral("DELETE FROM expTab WHERE (expID = ?)"), {Value(id)}, Lavoro::Eliminazione)) return;
    delete it;
    if (lv->topLevelItemCount() > 0) {
        // Deleting the item may leave no current row; the first one then takes over, so that the
        // next "Elimina" has a target.
        if (!lv->currentItem()) lv->setCurrentItem(lv->topLevelItem(0));
        lv->currentItem()->setSelected(true);
    } else {
        slb[0]->setEnabled(false);
    }
}

void expList::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    dimensionaColonne();
}

void expList::dimensionaColonne()
{
    // Name and address share what the three fixed columns leave free.
    const int riserva = lv->verticalScrollBar()->sizeHint().width() + 4;
    // With an 800 pixel viewport, a hidden bar 17 wide and the initial widths: 800 - 21 - 146 - 60
    // - 60 = 513, so each text column gets 256. In a narrow window each keeps at least 80.
    const int libera = lv->viewport()->width() + (lv->verticalScrollBar()->isVisible() ? lv->verticalScrollBar()->width() : 0) -
                       riserva - lv->columnWidth(0) - lv->columnWidth(1) - lv->columnWidth(2);
    const int meta = qMax(80, libera / 2);
    lv->setColumnWidth(3, meta);
    lv->setColumnWidth(4, meta);
}

void expList::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        chiudi();
        return;
    }
    QWidget::keyPressEvent(e);
}

void expList::chiudi()
{
    // In the work area the frame closes with the list, leaving no empty frame behind.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    else close();
}

void expList::closeEvent(QCloseEvent *e)
{
    QWidget::closeEvent(e);
    showLogo();
}
