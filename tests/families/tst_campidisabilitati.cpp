// The fields of the side not chosen, disabled, in one module of every family that has the
// counterpart block: on "Estero" the province, address, civic number and postcode of the
// Italian site, on "Italia" the Reg. (CE) code and the quantities of the foreign side.
// Each is drawn as the disabled combo beside it (the municipality, the country): inside
// its frame, in the palette's disabled background. None loses its frame to become a bare
// patch of the window's colour with only its label left.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "bandaCodici.h"
#include "comboCom.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxLabel.h"
#include "slxText.h"
#include "msgservice.h"

using namespace modimbtest;
using Lato = controparte::Lato;

namespace {

void pompa()
{
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

void clic(QRadioButton *r)
{
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    pompa();
}

QColor colore(QPalette::ColorGroup g, QPalette::ColorRole r) { return QApplication::palette().color(g, r); }

bool vicino(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

// The window as drawn, and the colour at a point of one of its widgets.
struct Disegno {
    QImage img;
    QWidget *finestra;
    explicit Disegno(QWidget *w) : img(w->grab().toImage()), finestra(w) {}
    QColor a(QWidget *w, QPoint p) const
    {
        const qreal dpr = img.devicePixelRatio();
        const QPoint q = w->mapTo(finestra, p);
        return img.pixelColor(int(q.x() * dpr), int(q.y() * dpr));
    }
};

// What a disabled field shows: its frame (the left and the top edge against the panel
// around it) and its inside.
struct Aspetto {
    QColor sfondo, sinistra, sopra, dentro;
};

// How `campo` is drawn: the panel just left of it, its left and top edges, and the inside
// of `interno` (the field itself, or the edit box of a combo).
Aspetto aspetto(const Disegno &d, QWidget *campo, QWidget *interno)
{
    Aspetto a;
    a.sfondo = d.a(campo, QPoint(-3, campo->height() / 2));
    a.sinistra = d.a(campo, QPoint(0, campo->height() / 2));
    a.sopra = d.a(campo, QPoint(campo->width() / 2, 0));
    a.dentro = d.a(interno, QPoint(interno->width() - 6, interno->height() / 2));
    return a;
}

QString testo(const Aspetto &a)
{
    return QStringLiteral("panel %1, left %2, top %3, inside %4")
        .arg(a.sfondo.name(), a.sinistra.name(), a.sopra.name(), a.dentro.name());
}

} // namespace

class tst_campidisabilitati : public famiglietest::ProvaModuli {
    Q_OBJECT

    // Every disabled entry field shown in `pannello` is drawn as the disabled combo
    // `riferimento` of the same panel.
    void comeIlCombo(moduleFrame *w, slxLabel *pannello, QWidget *riferimento, QWidget *boxRiferimento,
                     const QString &dove, QStringList &controllati)
    {
        if (!pannello->isVisible()) return;
        const Disegno d(w);
        QVERIFY(!riferimento->isEnabled());
        const Aspetto rif = aspetto(d, riferimento, boxRiferimento);
        // The combo: a frame that stands out, the palette's disabled background inside.
        QVERIFY2(!vicino(rif.sinistra, rif.sfondo) && !vicino(rif.sinistra, rif.dentro), qPrintable(testo(rif)));
        QVERIFY2(vicino(rif.dentro, colore(QPalette::Disabled, QPalette::Base)), qPrintable(testo(rif)));
        for (slxText *t : pannello->findChildren<slxText *>()) {
            if (!t->isVisible() || t->isEnabled()) continue;
            const Aspetto a = aspetto(d, t, t);
            const QString chi = dove + QLatin1Char(' ') + t->objectName() + QStringLiteral(": ") + testo(a);
            // A frame: edges that stand out from the panel and from the field's inside.
            QVERIFY2(!vicino(a.sinistra, a.sfondo) && !vicino(a.sinistra, a.dentro), qPrintable(chi));
            QVERIFY2(!vicino(a.sopra, a.sfondo) && !vicino(a.sopra, a.dentro), qPrintable(chi));
            QVERIFY2(qGray(a.sinistra.rgb()) < qGray(a.sfondo.rgb()), qPrintable(chi));
            QVERIFY2(vicino(a.dentro, colore(QPalette::Disabled, QPalette::Base)), qPrintable(chi));
            QVERIFY2(vicino(a.dentro, rif.dentro), qPrintable(chi));
            controllati << t->objectName();
        }
    }

private slots:
    void latoNonScelto_data()
    {
        QTest::addColumn<QString>("famiglia");
        // At least this many disabled fields drawn on "Estero" and then on "Italia".
        QTest::addColumn<int>("inItalia");
        QTest::addColumn<int>("allEstero");
        // The waste RT is not among them: its Italian site and foreign side share one
        // place, only the side chosen shows.
        QTest::newRow("UD") << "UD" << 3 << 0;
        QTest::newRow("UO") << "UO" << 3 << 0;
        QTest::newRow("DR") << "DR" << 4 << 6;
        QTest::newRow("RT-VEIC") << "RT-VEIC" << 4 << 1;
        QTest::newRow("DR-VEIC") << "DR-VEIC" << 4 << 1;
        QTest::newRow("RT-RAEE") << "RT-RAEE" << 4 << 1;
        QTest::newRow("DR-RAEE") << "DR-RAEE" << 4 << 1;
        QTest::newRow("RT-IMB") << "RT-IMB" << 4 << 1;
        QTest::newRow("DR-IMB") << "DR-IMB" << 4 << 1;
    }
    void latoNonScelto()
    {
        QFETCH(QString, famiglia);
        QFETCH(int, inItalia);
        QFETCH(int, allEstero);
        // The palette tells the disabled inside from the enabled one.
        QVERIFY(colore(QPalette::Disabled, QPalette::Base) != colore(QPalette::Active, QPalette::Base));
        moduleFrame *w = famiglietest::apriModulo(famiglia, schede_);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        ScriptedMessages m;
        if (w->idModulo() != 0) QTest::mouseClick(w->btnNuovo, Qt::LeftButton);
        QCOMPARE(w->idModulo(), 0);

        clic(cp->optEstero);
        QCOMPARE(cp->lato(), Lato::Estero);
        QVERIFY(!cp->sltVia->isEnabled());
        QStringList controllati;
        comeIlCombo(w, cp->pannelloItalia, cp->cmbCom, cp->cmbCom->comboBox()->lineEdit(), QStringLiteral("Estero"), controllati);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(controllati.size() >= inItalia, qPrintable(controllati.join(' ')));
        QVERIFY(controllati.contains(QStringLiteral("sltVia")) && controllati.contains(QStringLiteral("sltCivico")));
        if (!qEnvironmentVariableIsEmpty("QUB_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("QUB_SCREENSHOTS") + QStringLiteral("/%1_estero.png").arg(famiglia));

        clic(cp->optItalia);
        QCOMPARE(cp->lato(), Lato::Italia);
        controllati.clear();
        comeIlCombo(w, cp->pannelloEstero, cp->cmbNaz, cp->cmbNaz->comboBox()->lineEdit(), QStringLiteral("Italia"), controllati);
        if (QTest::currentTestFailed()) return;
        QVERIFY2(controllati.size() >= allEstero, qPrintable(controllati.join(' ')));
        if (!qEnvironmentVariableIsEmpty("QUB_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("QUB_SCREENSHOTS") + QStringLiteral("/%1_italia.png").arg(famiglia));
        QCOMPARE(m.boxes().size(), 0);
        w->azzeraModifica();
        w->close();
        delete w;
    }
};

QTEST_MAIN(tst_campidisabilitati)
#include "tst_campidisabilitati.moc"
