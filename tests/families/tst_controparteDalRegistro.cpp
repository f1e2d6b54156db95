// A module's counterpart found in the register of firms by the fiscal code typed, as the
// user clicks into the municipality box: the register's data fill the new module while the
// focus arrives in the box, the firm's C.A.P. 20135 with them. Leaving the box keeps that
// C.A.P. (not the municipality's own, 20121) and "Salva modulo" stores it. In one module
// of each kind of counterpart block: the waste RT and DR, the intermediation UO (whose
// C.A.P. is not shown) and the packaging RT.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "comboCom.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "modMain.h"
#include "modalClass.h"
#include "modFunz.h"
#include "../controls/battitura.h"

using namespace modimbtest;

class tst_controparteDalRegistro : public famiglietest::ProvaModuli {
    Q_OBJECT

    static void clic(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

private slots:
    void capDelRegistro_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : {"RT", "DR", "UO", "RT-IMB"}) QTest::newRow(f) << QString::fromLatin1(f);
    }
    void capDelRegistro()
    {
        QFETCH(QString, famiglia);
        const QString codice = QStringLiteral("12345678903");
        exec(db_, QStringLiteral("DELETE FROM Ditte WHERE codFisc = ?"), {Value(codice)});
        exec(db_, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                 "VALUES (?, 'VERDI SRL', 15, 146, 'VIA DANTE', '4', '20135')"),
             {Value(codice)});
        moduleFrame *w = famiglietest::apriModulo(famiglia, schede_);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        famiglietest::svuotaScheda(db_, w);
        QCOMPARE(w->idModulo(), 0);
        ScriptedMessages m;
        clic(cp->sltCodFisc->Testo());
        battitura::accoda({{codice, 0, 40}});
        // The municipality box clicked: the code's exit check fills the module from the register.
        QLineEdit *comune = cp->cmbCom->comboBox()->lineEdit();
        clic(comune);
        QCoreApplication::processEvents();
        QVERIFY2(m.boxes().isEmpty(), qPrintable(m.lastText()));
        QVERIFY(cp->cmbCom->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(cp->cmbCom->Text(), QStringLiteral("MILANO"));
        QCOMPARE(nullToStr(cp->sltCap->value()), QStringLiteral("20135"));
        battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QVERIFY(!cp->cmbCom->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(nullToStr(cp->sltCap->value()), QStringLiteral("20135"));
        auto *quantita = w->findChild<slxText *>(QStringLiteral("slt_qtaMod"));
        QVERIFY(quantita && quantita->isEnabled());
        clic(quantita->Testo());
        battitura::accoda({{QStringLiteral("5\t"), 0, 40}});
        QVERIFY(w->btnSalva->isEnabled());
        QTest::mouseClick(w->btnSalva, Qt::LeftButton);
        QVERIFY2(m.boxes().isEmpty(), qPrintable(m.lastText()));
        QVERIFY(w->idModulo() != 0);
        const ModuleDescriptor &d = w->descrittore();
        QCOMPARE(scalar(db_, QStringLiteral("SELECT cap || '|' || prvIstat || '|' || comIstat || '|' || codFisc FROM %1 WHERE %2 = ?")
                                 .arg(d.tabella, d.chiave),
                        {Value(w->idModulo())})
                     .toString(),
                 QStringLiteral("20135|15|146|") + codice);
        w->azzeraModifica();
        w->close();
        delete w;
    }
};

QTEST_MAIN(tst_controparteDalRegistro)
#include "tst_controparteDalRegistro.moc"
