// A module's save that added its counterpart to the register and was then rolled back (the
// database refused the commit): the error is shown, nothing is stored, and the firm the
// dialog coordinator holds is not that firm, which the register no longer has; saved
// again, the module stores it and the register has it.
#include <QtTest>
#include "ditteTest.h"
#include "counterpart.h"
#include "dbClass.h"
#include "modMain.h"
#include "modalClass.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "slxButton.h"

using namespace dittetest;

class tst_ditteAnnullata : public Prova {
    Q_OBJECT
    int nuove_ = 0;

    // Every firm field of the coordinator Null.
    static bool nessunaDitta()
    {
        const modalClass::Ditta &d = modal->ditta();
        for (const Value *v : {&d.codFisc, &d.ragSoc, &d.prvIstat, &d.comIstat, &d.via, &d.civico, &d.cap, &d.prefTel, &d.telefono})
            if (!v->isNull()) return false;
        return true;
    }

private slots:
    void commitRifiutato_data() { righeFamiglie(); }
    void commitRifiutato()
    {
        QFETCH(QString, famiglia);
        const QString nuovo = partitaIva(8000 + ++nuove_);
        const QString nome = QStringLiteral("RIFIUTATA %1 SRL").arg(famiglia);
        // A firm added to the register leaves a row that breaks a deferred constraint: the
        // commit of the save is refused.
        QVERIFY(db->qubCnn.exec(QStringLiteral("CREATE TEMP TABLE padre (id INTEGER PRIMARY KEY)")));
        QVERIFY(db->qubCnn.exec(QStringLiteral(
            "CREATE TEMP TABLE figlio (p INTEGER REFERENCES padre(id) DEFERRABLE INITIALLY DEFERRED)")));
        QVERIFY(db->qubCnn.exec(
            QStringLiteral("CREATE TEMP TRIGGER rifiuta AFTER INSERT ON main.Ditte BEGIN INSERT INTO figlio VALUES (1); END")));
        const auto senzaVincolo = [] {
            db->qubCnn.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.rifiuta"));
            db->qubCnn.exec(QStringLiteral("DROP TABLE IF EXISTS temp.figlio"));
            db->qubCnn.exec(QStringLiteral("DROP TABLE IF EXISTS temp.padre"));
        };
        auto togli = qScopeGuard(senzaVincolo);
        ScriptedMessages m;
        // A firm looked up before.
        QVERIFY(!mostratoInNuovo(famiglia, QString::fromLatin1(codiceRegistro)).isEmpty());
        QCOMPARE(modal->CodiceFiscale().toString(), QString::fromLatin1(codiceRegistro));
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        digitaCodice(cp, nuovo);
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(nome + QLatin1Char('\t'));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(famiglietest::testiBox().size(), 1);
        // Told in Italian alone, as every refusal the program recognises.
        QVERIFY2(famiglietest::testiBox().first().contains(QStringLiteral("una riga è collegata a una scheda o a un modulo inesistente")),
                 qPrintable(famiglietest::testiBox().first()));
        QVERIFY(!famiglietest::testiBox().first().contains(QLatin1String("FOREIGN KEY")));
        QCOMPARE(registro(nuovo), QString());
        QVERIFY(nessunaDitta());

        // Saved again with the database accepting it: stored, and held as the register has it.
        senzaVincolo();
        togli.dismiss();
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        famiglietest::pompa();
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(registro(nuovo).section(QLatin1Char('|'), 0, 0), nome);
        QCOMPARE(modal->CodiceFiscale().toString(), nuovo);
        QCOMPARE(modal->ragioneSociale().toString(), nome);
        QCOMPARE(famiglietest::testiBox().size(), 1);
        famiglietest::chiudiSenzaDomande(w);
    }
};

QTEST_MAIN(tst_ditteAnnullata)
#include "tst_ditteAnnullata.moc"
