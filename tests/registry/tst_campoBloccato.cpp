// A locked field of the register of firms (the fiscal code of the firm being edited): a
// click or a double click on it leaves the keyboard in the field being typed and selects
// nothing there, so what Ctrl+C copies is what the user sees selected.
#include <QtTest>
#include <QClipboard>
#include <QLineEdit>
#include <QTreeWidget>
#include "pickTest.h"
#include "Anagrafiche.h"
#include "slxText.h"
#include "modalClass.h"
#include "modMain.h"
#include "msgservice.h"

class TestCampoBloccato : public QObject {
    Q_OBJECT
    QScopedPointer<QTemporaryDir> dir;

private slots:
    void initTestCase() { picktest::setUpCase(); }
    void init()
    {
        dir.reset(new QTemporaryDir);
        const QString cur = picktest::makeDb(dir->path());
        picktest::exec(cur,
                       "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) VALUES (?,?,?,?,?,?,?)",
                       {"11111111111", "BETA SRL", 15, 146, "VIA B", "1", "20121"});
        picktest::writeIni(dir->path(), cur);
        QVERIFY(picktest::start(dir->path()));
    }
    void cleanup() { picktest::tearDown(); }

    void clicSulCodiceFiscale_data()
    {
        QTest::addColumn<bool>("doppio");   // a double click, or a drag over the code
        QTest::newRow("double click") << true;
        QTest::newRow("drag") << false;
    }
    void clicSulCodiceFiscale()
    {
        QFETCH(bool, doppio);
        ScriptedMessages msgs;
        bool provato = false;
        picktest::quandoAperta<Anagrafiche>([&](Anagrafiche *w) {
            QVERIFY(picktest::mostra(w));
            QTest::keyClick(w->lv, Qt::Key_F2);
            QVERIFY(w->pannelloAperto());
            slxText *codice = w->slt[0];
            slxText *nome = w->slt[1];
            QVERIFY(codice->Locked());
            nome->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(nome->Testo()->hasFocus());
            nome->SelectAll();
            QLineEdit *box = codice->lineBox();
            const QPoint punto(8, box->height() / 2);
            if (doppio) {
                QTest::mouseDClick(box, Qt::LeftButton, {}, punto);
            } else {
                QTest::mousePress(box, Qt::LeftButton, {}, punto);
                QTest::mouseMove(box, QPoint(box->width() - 4, punto.y()));
                QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(box->width() - 4, punto.y()));
            }
            QVERIFY(nome->Testo()->hasFocus());
            QVERIFY(!box->hasSelectedText());
            QCOMPARE(nome->SelText(), QStringLiteral("BETA SRL"));
            // Ctrl+C copies what is seen selected.
            QGuiApplication::clipboard()->clear();
            QTest::keyClick(nome->Testo(), Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("BETA SRL"));
            // The keys typed next are the name's.
            QTest::keyClick(nome->Testo(), Qt::Key_End);
            QTest::keyClicks(nome->Testo(), " UNO");
            QCOMPARE(nome->Text(), QStringLiteral("BETA SRL UNO"));
            QCOMPARE(codice->Text(), QStringLiteral("11111111111"));
            provato = true;
        });
        modal->showDitte(Value("11111111111"));
        QVERIFY(provato);
    }
};

QTEST_MAIN(TestCampoBloccato)
#include "tst_campoBloccato.moc"
