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
#include "famiglieTest.h"
#include "sheetTest.h"
#include "counterpart.h"
#include "moduleDescriptor.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "modFunz.h"

using Lato = controparte::Lato;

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
        QList<QPair<QString, Value>> c = {{"codFisc", "DE811128135"}, {"ragSoc", "RECYCLING GMBH"}, {"prvIstat", 0},
                                          {"comIstat", 0}, {"nazID", 276}, {"discDep", tipo},
                                          {"qtaMod", ::Currency::fromInt(5)}, {"umiMod", 2}};
        if (w->descrittore().tabella != QLatin1String("ModImb")) c << qMakePair(QStringLiteral("Privati"), Value(0));
        return famiglietest::aggiungiModulo(db, w, c);
    }
    // A click on an option's round mark (beyond its text the option does not answer).
    static void clic(QRadioButton *r)
    {
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        famiglietest::pompa();
    }
    // A click into the quantity, its text typed over, then Tab.
    static void quantita(slxText *q, const QString &testo)
    {
        famiglietest::clic(q);
        famiglietest::tasto(Qt::Key_A, Qt::ControlModifier);
        famiglietest::batti(testo + QLatin1Char('\t'));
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
            quantita(q, QStringLiteral("7"));
        } else if (azione == QLatin1String("nessuno")) {
            // The box from the keyboard: Up to the list's row.
            sheettest::vai(cp->cmbTra);
            famiglietest::tasto(Qt::Key_Up);
            QCOMPARE(cp->cmbTra->currentIndex(), 0);
            quantita(q, QStringLiteral("7"));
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
