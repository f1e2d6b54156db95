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

    // The first SA1 of a database without declarations, a new user's first window (a new
    // declaration): the date of the declaration annulled takes no entry until "Annulla e
    // sostituisce la precedente del:" is ticked. Typed whole with Tab after every field, the
    // Tab after the box passes over the date to "Salva", a date typed on lands nowhere, and
    // Enter saves no annulment date. Ticked, the box lets the date in: stored with it.
    void primaSA1DataAnnullata()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), 0);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
        QVERIFY(!s->chk[1]->isChecked());
        QVERIFY(!s->slt[21]->isEnabled());
        slxText *cf = s->slt[0];
        QTest::mouseClick(cf->Testo(), Qt::LeftButton, {}, QPoint(4, cf->Testo()->height() / 2));
        battitura::accoda({{QStringLiteral("%1\tROSSI SPA\t123\tMILANO\tVIA ROMA\t12\t\t02\t1234567\t381100\t5\t12\t")
                                .arg(QLatin1String(cfRossi)),
                            0, 40},
                           {QStringLiteral("MILANO\tCORSO ITALIA\t3\t\t02\t7654321\tVERDI\tANNA\t\t"), 40, 40}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->chk[1]));
        battitura::accoda({{QStringLiteral("\t01012026"), 40, 40}});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->Salva));
        QVERIFY(s->slt[21]->Text().isEmpty());
        battitura::accoda({{QStringLiteral("\r"), 40, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const auto letto = [&](const char *c) {
            return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE codFisc = ?").arg(QLatin1String(c)), {Value(cfRossi)});
        };
        QCOMPARE(letto("saAnnulla").toLong(), 0);
        QVERIFY(letto("saDataPrec").isNull());
        QCOMPARE(letto("saCognome").toString(), QStringLiteral("VERDI"));
        // The box clicked: the date after it takes the entry.
        QTest::mouseClick(s->chk[1], Qt::LeftButton, {}, QPoint(s->chk[1]->width() - 8, s->chk[1]->height() / 2));
        QVERIFY(s->chk[1]->isChecked());
        QVERIFY(s->slt[21]->isEnabled());
        battitura::accoda({{QStringLiteral("\t01012026\t\r"), 40, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(letto("saAnnulla").toLong(), -1);
        QCOMPARE(letto("saDataPrec").toDate(), QDate(2026, 1, 1));
    }
};

QTEST_MAIN(TestTastiSA1)
#include "tst_tastiSA1.moc"
