// What SA1 fills in by itself while the focus stands in a municipality box is what it
// stores: the local unit's address copied into the registered office with the focus in
// its "Comune", and the firm of the register filled in as the user clicks that box, keep
// their postcode when the focus leaves the box. A municipality left from its list shows
// with its own province and C.A.P. at once, and is the place stored: the first of the list
// after Esc, the one chosen with the pointer. Typed as a user does, Tab after every field,
// keys queued with their times; every value read back from its column.
#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include "sa1Test.h"
#include "SezAnag.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "comboCom.h"
#include "msgservice.h"
#include "puntatore.h"
#include "../controls/battitura.h"

using namespace sa1test;

namespace {
// A click with the pointer at the left of an entry field's text.
void clic(slxText *t)
{
    QTest::mouseClick(t->Testo(), Qt::LeftButton, {}, QPoint(4, t->Testo()->height() / 2));
}
void clic(comboCom *c)
{
    QLineEdit *e = c->comboBox()->lineEdit();
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
}
// One key pressed a moment after the last one (the user has looked at what appeared).
void tasto(int key, const QString &testo = {})
{
    quint32 &t = battitura::orologio();
    t = std::max<quint32>(t, quint32(QTest::lastMouseTimestamp)) + 800;
    battitura::consegna(tastiera::Stroke{key, {}}, testo, t);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
// The control the focus is on (an entry field or a box, not its inner part).
QWidget *fuoco()
{
    QWidget *f = QApplication::focusWidget();
    while (f && !qobject_cast<slxText *>(f) && !qobject_cast<comboCom *>(f)) f = f->parentWidget();
    return f;
}
Value colonna(const QString &path, const QString &c, const QString &codFisc)
{
    return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE codFisc = ?").arg(c), {Value(codFisc)});
}
// The places whose names begin "SAN GIORGIO", with their provinces.
void sanGiorgio(const QString &path)
{
    exec(path, "INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (63, 'NAPOLI', 'NA', 63), "
               "(37, 'BOLOGNA', 'BO', 37), (1, 'TORINO', 'TO', 1)");
    exec(path, "INSERT INTO Comuni (prvIstat, comIstat, comDesc, comCap, comCCIAA) VALUES "
               "(63, 67, 'SAN GIORGIO A CREMANO', '80046', 63), (37, 52, 'SAN GIORGIO DI PIANO', '40016', 37), "
               "(1, 241, 'SAN GIORGIO CANAVESE', '10090', 1)");
}
} // namespace

class TestRiempimenti : public ProvaSA1 {
    Q_OBJECT

private slots:
    // A new declaration typed whole leaves the focus in the registered office's "Comune";
    // "Copia informazioni Unità locale" copies the local unit's place and C.A.P. 20135 (not
    // the municipality's own 20121); Tab on, the legal representative, "Salva": 20135 stored.
    void copiaConIlFuocoNelComune()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        clic(s->slt[0]);
        battitura::accoda({{QStringLiteral("%1\tROSSI SPA\t123\tMILANO\tVIA ROMA\t12\t20135\t02\t1234567\t381100\t5\t12\t")
                                .arg(QLatin1String(cfRossi)),
                            0, 40}});
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->cmbCom[1]));
        QCOMPARE(s->slt[6]->Text(), QStringLiteral("20135"));
        QTest::mouseClick(s->labCopy, Qt::LeftButton, {}, QPoint(10, s->labCopy->height() / 2));
        QCoreApplication::processEvents();
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->cmbCom[1]));
        QCOMPARE(s->cmbCom[1]->Text(), QStringLiteral("MILANO"));
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        // The box, the copied fields, then the legal representative.
        battitura::accoda({{QStringLiteral("\t\t\t\t\t\tVERDI\tANNA\t"), 0, 40}});
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        QCOMPARE(s->slt[12]->Text(), QStringLiteral("MI"));
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const QString cf = QString::fromLatin1(cfRossi);
        QCOMPARE(colonna(path, "cap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "slCap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "slPrvIstat", cf).toLong(), 15);
        QCOMPARE(colonna(path, "slComIstat", cf).toLong(), 146);
        QCOMPARE(colonna(path, "saCognome", cf).toString(), QStringLiteral("VERDI"));
    }

    // The fiscal code of a firm of the register typed, then a click on the registered
    // office's "Comune": the firm's data fill the declaration as the focus arrives there,
    // its C.A.P. 20135 with them; leaving the box keeps it.
    void dittaDelRegistroConIlFuocoNelComune()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        addDitta(path, cfBeta, "BETA SNC", 15, 146, "VIA DANTE", "4", "20135", "02", "555111");
        SezAnag *s = avviaSA1(dir.path(), path);
        QVERIFY(s);
        clic(s->slt[0]);
        battitura::accoda({{QLatin1String(cfBeta), 0, 40}});
        clic(s->cmbCom[1]);
        QCoreApplication::processEvents();
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->cmbCom[1]));
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("BETA SNC"));
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QCOMPARE(s->slt[15]->Text(), QStringLiteral("20135"));
        clic(s->slt[9]);
        battitura::accoda({{QStringLiteral("381100\t5\t"), 0, 40}});
        clic(s->slt[18]);
        battitura::accoda({{QStringLiteral("VERDI\tANNA\t"), 0, 40}});
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const QString cf = QString::fromLatin1(cfBeta);
        QCOMPARE(colonna(path, "slCap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "cap", cf).toString(), QStringLiteral("20135"));
        QCOMPARE(colonna(path, "slComIstat", cf).toLong(), 146);
    }

    // "San Giorgio", Tab: the list of the places so named opens on the first. Esc closes it,
    // the first stays chosen and shows at once with its province and C.A.P.; Tab on and
    // "Salva" store it. A place chosen from the list with the pointer shows so at once too.
    void comuneLasciatoDallElenco_data()
    {
        QTest::addColumn<int>("scelta");   // -1 Esc, else the row chosen with the pointer
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("cap");
        QTest::addColumn<int>("prv");
        QTest::addColumn<int>("com");
        QTest::newRow("Esc") << -1 << "SAN GIORGIO A CREMANO" << "NA" << "80046" << 63 << 67;
        QTest::newRow("chosen with the pointer") << 2 << "SAN GIORGIO DI PIANO" << "BO" << "40016" << 37 << 52;
    }
    void comuneLasciatoDallElenco()
    {
        QFETCH(int, scelta);
        QFETCH(QString, nome);
        QFETCH(QString, sigla);
        QFETCH(QString, cap);
        QFETCH(int, prv);
        QFETCH(int, com);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        sanGiorgio(path);
        const int id = addDeclaration(path);   // registered office in Milan, 20121
        SezAnag *s = avviaSA1(dir.path(), path, id);
        QVERIFY(s);
        comboCom *c = s->cmbCom[1];
        // From the months, Tab into the box (its text selected), the name, Tab.
        clic(s->slt[11]);
        battitura::accoda({{QStringLiteral("\t"), 0, 40}});
        QCOMPARE(fuoco(), static_cast<QWidget *>(c));
        battitura::accoda({{QStringLiteral("San Giorgio\t"), 0, 40}});
        QAbstractItemView *lista = c->comboBox()->view();
        QTRY_VERIFY(lista->isVisible());
        QCOMPARE(c->ListCount(), 3);
        QCOMPARE(s->slt[12]->Text(), QStringLiteral("MI"));
        if (scelta < 0) tasto(Qt::Key_Escape);
        else puntatore::scegli(lista, scelta);
        QTRY_VERIFY(!lista->isVisible());
        QCoreApplication::processEvents();
        // One place: the box, its province and its C.A.P., and the focus still in the box.
        QCOMPARE(c->Text(), nome);
        QCOMPARE(s->slt[12]->Text(), sigla);
        QCOMPARE(s->slt[15]->Text(), cap);
        QCOMPARE(fuoco(), static_cast<QWidget *>(c));
        QVERIFY(s->Salva->isEnabled());
        tasto(Qt::Key_Tab);
        QCOMPARE(fuoco(), static_cast<QWidget *>(s->slt[13]));
        QCOMPARE(s->slt[15]->Text(), cap);
        QTest::mouseClick(s->Salva, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(msgs.boxes().isEmpty(), qPrintable(msgs.lastText()));
        QVERIFY(!s->Salva->isEnabled());
        const auto letto = [&](const char *c) {
            return scalar(path, QStringLiteral("SELECT %1 FROM SezAnag WHERE saID = ?").arg(QLatin1String(c)), {Value(id)});
        };
        QCOMPARE(letto("slPrvIstat").toLong(), qint64(prv));
        QCOMPARE(letto("slComIstat").toLong(), qint64(com));
        QCOMPARE(letto("slCap").toString(), cap);
    }
};

QTEST_MAIN(TestRiempimenti)
#include "tst_riempimenti.moc"
