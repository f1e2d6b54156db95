/*
 * Writes the rows of an MG module straight into the fixture database and then works the MG window
 * through its controls. The helpers that take a path use a Connection local to the call, so what
 * they read back is what is stored and not what a window still holds. Creating the database,
 * running SQL and pumping events are left to riftest, and grid access to gridcells. apriMG needs a
 * running program and an open sheet, because it looks for the window among the forms loaded by
 * mainForm.
 */
#include "mgTest.h"
#include "gridCells.h"
#include "rifTest.h"
#include "mgWindow.h"
#include "SezRif.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "recordset.h"
#include "sqldb.h"
#include "modFunz.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QtTest>

namespace mgtest {

QString makeDb(const QString &dir)
{
    const QString path = riftest::makeDb(dir);
    // codType separates the two lists, 1 for the R codes and 2 for the D codes. A failing insert
    // ends the run inside riftest::exec.
    riftest::exec(path, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES "
                                       "(1, 3, 'R3', 'Riciclaggio/recupero delle sostanze organiche'), "
                                       "(2, 10, 'D10', 'Incenerimento a terra')"));
    return path;
}

int addModulo(const QString &path, int rifID, int privati, double qtaMod, int umiMod, double qtaDep, int discDep,
              double qta191, int disc191)
{
    // Only qtaMod takes its unit from the caller: qtaDep and qta191 are stored with unit 2, so
    // qtaMod 500 with umiMod 1 and qtaDep 3 are in different units.
    return int(riftest::insert(path,
                               QStringLiteral("INSERT INTO ModRif (RifID, tipoMod, Privati, qtaMod, umiMod, qtaSmalt, umiSmalt, "
                                              "qtaDep, umiDep, discDep, qta191, umi191, disc191) "
                                              "VALUES (?, 4, ?, ?, ?, 0, 1, ?, 2, ?, ?, 2, ?)"),
                               {Value(rifID), Value(privati), Value(Currency::fromDouble(qtaMod)), Value(umiMod),
                                Value(Currency::fromDouble(qtaDep)), Value(discDep), Value(Currency::fromDouble(qta191)),
                                Value(disc191)}));
}

int addRiga(const QString &path, int mrID, int posizione, const Value &codice, double qta, int umi)
{
    return int(riftest::insert(path, QStringLiteral("INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, ?, ?, ?, ?)"),
                               {Value(mrID), Value(posizione), codice, Value(Currency::fromDouble(qta)), Value(umi)}));
}

QList<oprows::Operazione> righe(const QString &path, int mrID)
{
    Connection c;
    QList<oprows::Operazione> out;
    // A database that cannot be opened gives an empty list, the same result as a module without
    // rows.
    if (!c.open(path, true)) return out;
    oprows::Tabella t{QStringLiteral("RecRif"), QStringLiteral("rrID"), QStringLiteral("mrID")};
    oprows::leggi(c, t, mrID, out);
    return out;
}

QList<qint64> chiaviRighe(const QString &path, int mrID)
{
    Connection c;
    QList<qint64> out;
    if (!c.open(path, true)) return out;
    Recordset rs;
    // rrID comes last to give rows with equal Posizione and Codice a fixed order, so lists taken
    // before and after a save can be compared.
    rs.open(c, QStringLiteral("SELECT rrID FROM RecRif WHERE (mrID = ?) ORDER BY Posizione, Codice, rrID"), {Value(mrID)});
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) out << rs.field(QStringLiteral("rrID")).toLong();
    return out;
}

int conta(const QString &path, const QString &sql, const QList<Value> &params)
{
    return int(riftest::scalar(path, sql, params).toLong());
}

QString rigaModulo(const QString &path, int mrID)
{
    Connection c;
    if (!c.open(path, true)) return QString();
    Recordset rs;
    // The placeholder keeps a missing row apart from a database that did not open, which returns
    // an empty string.
    if (!rs.open(c, QStringLiteral("SELECT * FROM ModRif WHERE (mrID = ?)"), {Value(mrID)}) || rs.EOF_())
        return QStringLiteral("<nessuna riga>");
    QStringList parti;
    for (int i = 0; i < rs.fieldCount(); ++i) parti << rs.fieldName(i) + QLatin1Char('=') + nullToStr(rs.field(i));
    return parti.join(QLatin1Char(';'));
}

MG_SP *apriMG(SezRif *s)
{
    if (!s) return nullptr;
    s->comando(6);
    // Lets the events queued by the command run before the loaded forms are searched.
    riftest::pump();
    if (mainForm *m = mainForm::instance())
        for (QWidget *w : m->formCaricati())
            if (auto *mg = qobject_cast<MG_SP *>(w)) return mg;
    return nullptr;
}

int riga(slxGrid *g, const QString &codice)
{
    return gridcells::riga(g, codice);
}

bool digita(MG_SP *w, slxText *t, const QString &testo)
{
    // The old text is removed first, so testo replaces it; an empty testo leaves the field empty.
    // The focus does not move here, which is why validate is called directly and reports a refusal
    // through cancel.
    t->lineBox()->selectAll();
    QTest::keyClick(t->lineBox(), Qt::Key_Delete);
    QTest::keyClicks(t->lineBox(), testo);
    bool cancel = false;
    w->form()->validate(t, cancel);
    return !cancel;
}

bool scriviCella(slxGrid *g, int row, int col, const QString &testo)
{
    return gridcells::scriviCella(g, row, col, testo, col == 3);
}

bool fotografa(QWidget *w, const QString &name)
{
    return w->grab().save(QStringLiteral("/tmp/%1.png").arg(name));
}

} // namespace mgtest
