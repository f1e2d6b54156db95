// How the windows of the code families look in the program:
// - the operation grids of DR and MG paint each description as data, on the family's
//   own grid background and in the family's text colour;
// - MG, which has no "Nuovo modulo", keeps "Elimina modulo" in the middle of its bar;
// - every sheet (AUT, TRA-RAEE, IMB and the waste sheet RIF) fills the main window's
//   work area with its bottom band of buttons in sight, also on a small screen (the
//   waste sheet keeps its minimum height there, and the work area scrolls to its foot).
#include <QtTest>
#include <QColor>
#include <QMdiArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include "sheetTest.h"
#include "mainForm.h"
#include "modMain.h"
#include "modCodice.h"
#include "modImb.h"
#include "modRaee.h"
#include "modVfu.h"
#include "packagingInit.h"
#include "raeeInit.h"
#include "vehiclesInit.h"
#include "wasteInit.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "sheetDock.h"

using namespace sheettest;

namespace {
// A grid colour (0x00BBGGRR) as #RRGGBB.
QString rgb(quint32 c)
{
    return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)).name().toUpper();
}

modCodice *modulo(const QString &famiglia, bool mg)
{
    if (famiglia == QLatin1String("VEIC"))
        return mg ? static_cast<modCodice *>(moduliVeicoli::finestre.nuovoMG(nullptr)) : moduliVeicoli::finestre.nuovoDR(nullptr);
    if (famiglia == QLatin1String("RAEE"))
        return mg ? static_cast<modCodice *>(moduliRaee::finestre.nuovoMG(nullptr)) : moduliRaee::finestre.nuovoDR(nullptr);
    return mg ? static_cast<modCodice *>(moduliImballaggi::finestre.nuovoMG(nullptr)) : moduliImballaggi::finestre.nuovoDR(nullptr);
}
} // namespace

class tst_aspetto : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        const QString db = makeBaseDb(dir_.path());
        addOperazioni(db);
        QVERIFY(startWith(dir_.path(), db, addDeclaration(db), [] {
            registraFinestreRifiuti();
            registraFinestreVeicoli();
            registraFinestreRaee();
            registraFinestreImballaggi();
        }));
    }
    void cleanupTestCase() { tearDown(); }

    void operazioniEBottoni_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<bool>("mg");
        QTest::addColumn<QString>("sfondo");
        QTest::addColumn<QString>("testo");
        // The vehicle grids keep the program's beige; RAEE and packaging have their own.
        QTest::newRow("DR-VEIC") << "VEIC" << false << "#F2ECD7" << "#000040";
        QTest::newRow("MG-VEIC") << "VEIC" << true << "#F2ECD7" << "#000040";
        QTest::newRow("DR-RAEE") << "RAEE" << false << "#D8E1E8" << "#000040";
        QTest::newRow("MG-RAEE") << "RAEE" << true << "#D8E1E8" << "#000040";
        QTest::newRow("DR-IMB") << "IMB" << false << "#FFFFC0" << "#202020";
        QTest::newRow("MG-IMB") << "IMB" << true << "#FFFFC0" << "#202020";
    }
    void operazioniEBottoni()
    {
        QFETCH(QString, famiglia);
        QFETCH(bool, mg);
        QFETCH(QString, sfondo);
        QFETCH(QString, testo);
        std::unique_ptr<modCodice> w(modulo(famiglia, mg));
        w->resize(1000, 640);
        w->show();
        w->avviaConCodici();
        const auto griglie = w->findChildren<slxGrid *>();
        QCOMPARE(griglie.size(), mg ? 3 : 2);
        for (slxGrid *g : griglie) {
            QVERIFY(g->Rows() > 1);
            QCOMPARE(rgb(g->BackColor()), sfondo);
            for (int r : {1, g->Rows()}) {
                g->setRow(r);
                g->setCol(1);
                QCOMPARE(rgb(g->cellBackColor()), sfondo);
                QCOMPARE(rgb(g->cellForeColor()), testo);
                QVERIFY(!g->cellFontBold());
            }
        }
        if (mg) {
            // Save, delete, close: the middle one in the middle of the bar.
            QVERIFY(!w->btnNuovo->isVisible());
            QVERIFY(qAbs(w->btnElimina->geometry().center().x() - w->sllBottoni->width() / 2) <= 1);
            QVERIFY(w->btnSalva->geometry().right() < w->btnElimina->x());
            QVERIFY(w->btnElimina->geometry().right() < w->btnChiudi->x());
        }
        w->azzeraModifica();
        w->close();
    }

    void bandaBottoniInVista_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QSize>("schermo");
        // The waste sheet keeps a minimum height (below it the work area scrolls); the
        // sheets with code grids take the work area's height, whatever it is.
        QTest::addColumn<bool>("minimo");
        const char *const schede[][2] = {{"AUT", "smAUT"}, {"TRA-RAEE", "smTRA"}, {"IMB", "sms10"}, {"RIF", "smRIF"}};
        for (const auto &s : schede)
            for (const QSize &schermo : {QSize(1366, 768), QSize(1024, 600)})
                QTest::addRow("%s %dx%d", s[0], schermo.width(), schermo.height())
                    << QString::fromLatin1(s[1]) << schermo << (qstrcmp(s[0], "RIF") == 0);
    }
    void bandaBottoniInVista()
    {
        QFETCH(QString, voce);
        QFETCH(QSize, schermo);
        QFETCH(bool, minimo);
        mainForm *m = mainForm::instance();
        QVERIFY(m);
        // The main window maximised on that screen: the screen less the desktop's task bar
        // (40 pixels) and the window's title bar (30) is what it has inside.
        const QSize dentro(schermo.width(), schermo.height() - 40 - 30);
        m->setGeometry(QRect(QPoint(0, 0), dentro));
        QCoreApplication::processEvents();
        QCOMPARE(m->size(), dentro);
        const QList<QWidget *> aperti = apriVoce(voce);
        QCOMPARE(aperti.size(), 1);
        QWidget *scheda = aperti.first();
        QCoreApplication::processEvents();
        QWidget *vista = m->area()->viewport();
        const QRect area = vista->rect();
        // The sheet's frame stands at the top of the work area, as high as the area (the
        // waste sheet at least as high as its minimum: a lower area scrolls to its foot).
        QWidget *cornice = scheda->parentWidget();
        QCOMPARE(cornice->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(cornice->height(), minimo ? sheetDock::altezzaPienaPixel(area.height()) : area.height());
        if (cornice->height() > area.height()) {
            QScrollBar *barra = m->area()->verticalScrollBar();
            QVERIFY(barra->isVisible());
            barra->setValue(barra->maximum());
            QCoreApplication::processEvents();
        }
        // "Salva scheda" and "Chiudi" in sight.
        QList<slxButton *> bottoni;
        for (slxButton *b : scheda->findChildren<slxButton *>())
            if (b->isVisible() && (b->Caption() == QLatin1String("Chiudi") || b->Caption() == QLatin1String("Salva scheda")))
                bottoni << b;
        QCOMPARE(bottoni.size(), 2);
        for (slxButton *b : bottoni) {
            const QRect dove(b->mapTo(vista, QPoint(0, 0)), b->size());
            QVERIFY2(area.contains(dove), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a work area of %6x%7")
                                                         .arg(b->Caption())
                                                         .arg(dove.x()).arg(dove.y()).arg(dove.width()).arg(dove.height())
                                                         .arg(area.width()).arg(area.height())));
        }
        // "Chiudi" as the user clicks it: the home page again.
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
        QTest::mouseClick(bottoni.first()->Caption() == QLatin1String("Chiudi") ? bottoni.first() : bottoni.last(),
                          Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(formCorrente, 100);
    }
};

QTEST_MAIN(tst_aspetto)
#include "tst_aspetto.moc"
