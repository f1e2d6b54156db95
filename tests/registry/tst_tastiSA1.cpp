// SA1 typed by a user who presses Tab after every field, keys queued with the times they
// were pressed: a field that moves on by itself when it is full (the C.A.P., the ISTAT
// code, a date, a street of 30 characters), then the user's own Tab right after it, lands
// in the next field, not the one after; saved, both are read back from the database.
#include <QtTest>
#include <QCheckBox>
#include "sa1Test.h"
#include "SezAnag.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "../controls/battitura.h"

using namespace sa1test;

class TestTastiSA1 : public ProvaSA1 {
    Q_OBJECT

private slots:
    void campoPienoPoiTab_data()
    {
        QTest::addColumn<int>("campo");          // the field typed whole
        QTest::addColumn<QString>("completo");
        QTest::addColumn<QString>("poi");        // Tab, and what is typed in the next field
        QTest::addColumn<QString>("arrivo");     // the object name of the control the focus is on
        QTest::addColumn<QString>("colonna");    // the column of the field typed whole
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("colonnaDopo"); // the column of the next field
        QTest::addColumn<QString>("valoreDopo");
        QTest::newRow("C.A.P., then the prefix") << 6 << "25125" << "\t030" << "slt7" << "cap" << "25125" << "prefTel" << "030";
        QTest::newRow("ISTAT code, then Addetti") << 9 << "382120" << "\t12" << "slt10" << "attIstat" << "382120"
                                                  << "Addetti" << "12";
        QTest::newRow("street of 30, then the number") << 4 << "VIA DEI MILLE CENTOVENTICINQUE" << "\t12" << "slt5" << "via"
                                                       << "VIA DEI MILLE CENTOVENTICINQUE" << "civico" << "12";
        QTest::newRow("date, then the box after it") << 20 << "15012026" << "\t" << "chk1" << "saDataComp" << "15/01/2026"
                                                    << "" << "";
    }
    void campoPienoPoiTab()
    {
        QFETCH(int, campo);
        QFETCH(QString, completo);
        QFETCH(QString, poi);
        QFETCH(QString, arrivo);
        QFETCH(QString, colonna);
        QFETCH(QString, valore);
        QFETCH(QString, colonnaDopo);
        QFETCH(QString, valoreDopo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        exec(path, "INSERT OR IGNORE INTO Attivita (attCod, attDesc) VALUES ('382120', 'Trattamento e smaltimento di rifiuti pericolosi')");
        const int id = addDeclaration(path);
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), id);
        slxText *t = s->slt[size_t(campo)];
        QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
        QVERIFY(t->Testo()->hasFocus());
        battitura::accoda({{completo, 0, 40}, {poi, 40, 40}});
        QWidget *fuoco = QApplication::focusWidget();
        QVERIFY(fuoco);
        QWidget *controllo = fuoco->objectName() == QLatin1String("Testo") ? fuoco->parentWidget() : fuoco;
        QCOMPARE(controllo->objectName(), arrivo);
        QVERIFY(msgs.boxes().isEmpty());
        premi(s->Salva);
        QVERIFY(msgs.boxes().isEmpty());
        const auto letto = [&](const QString &c) {
            const Value v = scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(c), {Value(id)});
            return c.startsWith(QLatin1String("saData")) ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
        };
        QCOMPARE(letto(colonna), valore);
        if (!colonnaDopo.isEmpty()) QCOMPARE(letto(colonnaDopo), valoreDopo);
    }
};

QTEST_MAIN(TestTastiSA1)
#include "tst_tastiSA1.moc"
