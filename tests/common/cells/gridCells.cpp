#include "gridCells.h"
#include "slxGrid.h"
#include "slxText.h"
#include "comboKgt.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

namespace gridcells {

int riga(slxGrid *g, const QString &codice)
{
    for (int r = 1; r <= g->Rows(); ++r)
        if (g->TextMatrix(r, 0).toString() == codice) return r;
    return 0;
}

bool scriviCella(slxGrid *g, int row, int col, const QString &testo, bool unita)
{
    if (row < 1 || testo.isEmpty()) return false;
    QWidget *finestra = g->window();
    finestra->activateWindow();
    g->setRow(row);
    g->setCol(col);
    g->cellArea()->setFocus();
    if (!QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 10000)) return false;
    if (unita) {
        // The letter chooses the unit it begins, whatever was typed in the unit cell before.
        QTest::keyClick(g->cellArea(), testo.at(0).toLatin1());
        if (!g->Editing()) return false;
        QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_Return);
    } else {
        QTest::keyClick(g->cellArea(), testo.at(0).toLatin1());
        if (!g->Editing()) return false;
        if (testo.size() > 1) QTest::keyClicks(g->textEditor()->Testo(), testo.mid(1));
        if (g->Editing()) QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
    }
    // The edit closed, the focus back on the cells (Enter's move to the next cell is part
    // of the key).
    return QTest::qWaitFor([g] { return !g->Editing() && g->cellArea()->hasFocus(); }, 10000);
}

} // namespace gridcells
