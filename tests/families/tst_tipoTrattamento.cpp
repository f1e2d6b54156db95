// A foreign RT module of the vehicle, RAEE and packaging sheets that holds a treatment type
// the list of types does not name, as the import stores the type of a file from another
// installation while the list holds its "none" row alone (as the program ships it). The
// module's window shows the type in its treatment box, "tipologia n. 3", and "Salva modulo"
// after a change elsewhere (the quantity, typed) stores the type unchanged. The user picking
// the list's row with the keyboard stores none; the side switched to "Italia" and back to
// "Estero" drops the type with the other foreign values.
#include <QtTest>
#include <QComboBox>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "comboKgt.h"
#include "counterpart.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "modFunz.h"

using Lato = controparte::Lato;

namespace {

void pompa()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// A click on an option's round mark.
void clic(QRadioButton *r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}

// A click into an entry field, its text typed over what it held, then Tab.
void scrivi(slxText *t, const QString &testo)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(8, t->Testo()->height() / 2));
    pompa();
    QTest::keyClick(t->Testo(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t->Testo(), testo);
    pompa();
    if (t->Testo()->hasFocus()) QTest::keyClick(t->Testo(), Qt::Key_Tab);
    pompa();
}

} // namespace

class tst_tipoTrattamento : public famiglietest::ProvaModuli {
    Q_OBJECT

public:
    // The list of types as shipped: its "none" row alone.
    tst_tipoTrattamento()
        : ProvaModuli([](const QString &db) { sheettest::exec(db, QStringLiteral("DELETE FROM Codici WHERE codType = 91 AND codNumb > 1")); })
    {
    }

private:
    static void chiudi(moduleFrame *w)
    {
        w->azzeraModifica();
        w->close();
        delete w;
    }

    // A module of a German firm, 5 t, with treatment type `tipo`, stored under the window's
    // sheet and code as the import stores it, then shown; its key.
    static int moduloEstero(const QString &db, moduleFrame *w, int tipo)
    {
        const ModuleDescriptor &d = w->descrittore();
        QStringList colonne = d.colonnePadre;
        QList<Value> valori = d.valoriPadre();
        colonne << d.colonnaTipo << "codFisc" << "ragSoc" << "prvIstat" << "comIstat" << "nazID" << "discDep" << "qtaMod" << "umiMod";
        valori << Value(d.tipoMod) << Value("DE811128135") << Value("RECYCLING GMBH") << Value(0) << Value(0) << Value(276)
               << Value(tipo) << Value(::Currency::fromInt(5)) << Value(2);
        if (d.tabella != QLatin1String("ModImb")) {
            colonne << "Privati";
            valori << Value(0);
        }
        QStringList segni;
        for (int i = 0; i < colonne.size(); ++i) segni << "?";
        sheettest::exec(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(d.tabella, colonne.join(','), segni.join(',')), valori);
        const int id = int(sheettest::scalar(db, QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.chiave, d.tabella)).toLong());
        w->ricarica();
        if (w->lv && w->idModulo() != id)
            if (QTreeWidgetItem *it = w->elementoDi(id)) w->mostraElemento(it);
        return id;
    }

private slots:
    void tenuto_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("azione");
        QTest::addColumn<int>("salvato");   // the type stored by "Salva modulo", -1 not saved
        const struct {
            const char *famiglia;
            int tipo;
        } righe[] = {{"RT-VEIC", 1}, {"RT-RAEE", 3}, {"RT-IMB", 2}};
        for (const auto &r : righe) {
            auto riga = [&](const char *azione, int salvato) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.famiglia), QLatin1String(azione))))
                    << QString::fromLatin1(r.famiglia) << r.tipo << QString::fromLatin1(azione) << salvato;
            };
            riga("quantita", r.tipo);
            riga("nessuno", 0);
            riga("lato", -1);
        }
        // A type of nine, the last a file's digit holds.
        QTest::newRow("RT-RAEE nove") << "RT-RAEE" << 9 << "quantita" << 9;
    }
    void tenuto()
    {
        QFETCH(QString, famiglia);
        QFETCH(int, tipo);
        QFETCH(QString, azione);
        QFETCH(int, salvato);
        moduleFrame *w = famiglietest::apriModulo(famiglia, schede_);
        famiglietest::svuotaScheda(db_, w);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp && cp->cmbTra);
        ScriptedMessages m;
        const int id = moduloEstero(db_, w, tipo);
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->lato(), Lato::Estero);
        // The list's row, then the stored type.
        QCOMPARE(cp->righeTrattamenti(), 1);
        QVERIFY(cp->cmbTra->isEnabled());
        QCOMPARE(cp->cmbTra->count(), 2);
        QCOMPARE(cp->cmbTra->currentText(), QStringLiteral("tipologia n. %1").arg(tipo));
        QVERIFY(!w->modificato());

        auto *q = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(q);
        if (azione == QLatin1String("quantita")) {
            scrivi(q, QStringLiteral("7"));
        } else if (azione == QLatin1String("nessuno")) {
            // The box from the keyboard: Up to the list's row.
            sheettest::vai(cp->cmbTra);
            QTest::keyClick(cp->cmbTra, Qt::Key_Up);
            pompa();
            QCOMPARE(cp->cmbTra->currentIndex(), 0);
            scrivi(q, QStringLiteral("7"));
        } else {
            clic(cp->optItalia);
            QCOMPARE(cp->lato(), Lato::Italia);
            clic(cp->optEstero);
            QCOMPARE(cp->lato(), Lato::Estero);
            // Only the list's row, chosen; nothing else of the foreign side is left.
            QCOMPARE(cp->cmbTra->count(), 1);
            QCOMPARE(cp->cmbTra->currentIndex(), 0);
            QCOMPARE(m.boxes().size(), 0);
            chiudi(w);
            return;
        }
        QVERIFY(w->modificato());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w->modificato(), 5000);
        QCOMPARE(m.boxes().size(), 0);
        QCOMPARE(famiglietest::colonnaModulo(db_, w, QStringLiteral("discDep || ':' || qtaMod || ':' || umiMod || ':' || nazID")).toString(),
                 QStringLiteral("%1:70000:2:276").arg(salvato));
        // Shown again: as stored.
        w->ricarica();
        QCOMPARE(w->idModulo(), id);
        QCOMPARE(cp->cmbTra->currentText(), salvato == 0 ? cp->cmbTra->itemText(0) : QStringLiteral("tipologia n. %1").arg(salvato));
        QCOMPARE(cp->cmbTra->count(), salvato == 0 ? 1 : 2);
        chiudi(w);
    }
};

QTEST_MAIN(tst_tipoTrattamento)
#include "tst_tipoTrattamento.moc"
