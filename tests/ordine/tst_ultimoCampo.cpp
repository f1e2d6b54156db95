// The last field of a window or of a panel, typed as a user types it with Tab after every
// field, on a screen of 1024 x 600: the Tab after its unit box reaches the next control
// the user sees, a button in sight (no stop that shows nothing in between, not the
// scrolling body), the field left is taken in as the focus leaves it, and the first Enter
// on the save button saves: the value is read back from its column. In every window whose
// fields ended with a stop of their own: INT, MAT, SA-AUT, the MG body (the waste sheet's
// MG, a family's MG), the vehicle, RAEE and packaging sheets, the carriers' modules. Where the panel holds the
// buttons of its modules (CR's destination), the Tab reaches the first of them, and the
// save button stores what was typed.
#include <QtTest>
#include <QAbstractButton>
#include <QTabBar>
#include <QTemporaryDir>
#include "prove.h"
#include "sheetTest.h"
#include "mainForm.h"
#include "msgservice.h"
#include "slxBindable.h"
#include "slxButton.h"
#include "slxText.h"
#include "../controls/battitura.h"

using namespace strade;

namespace {

// The caption of a button, "" for any other control.
QString didascalia(QWidget *w)
{
    if (auto *b = qobject_cast<slxButton *>(w)) return b->Caption();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    return QString();
}

// The field of `finestra` named `nome` shown now; "" the last one of the panel shown (the
// highest index among the fields sltN the user sees).
slxText *campoDi(QWidget *finestra, const QString &nome)
{
    slxText *trovato = nullptr;
    int massimo = -1;
    for (slxText *t : finestra->findChildren<slxText *>()) {
        if (!t->isVisible() || !t->isEnabled() || !t->objectName().startsWith(QLatin1String("slt"))) continue;
        if (!nome.isEmpty()) {
            if (t->objectName() == nome) return t;
            continue;
        }
        bool ok = false;
        const int n = t->objectName().mid(3).toInt(&ok);
        if (ok && n > massimo) {
            massimo = n;
            trovato = t;
        }
    }
    return trovato;
}

} // namespace

class tst_ultimoCampo : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QHash<QString, Famiglia> famiglie_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        famiglie_.insert(QStringLiteral("registro"), registro(dir_.path() + QStringLiteral("/registro")));
        famiglie_.insert(QStringLiteral("rifiuti"), rifiuti(dir_.path() + QStringLiteral("/rifiuti")));
        famiglie_.insert(QStringLiteral("famiglie"), famiglie(dir_.path() + QStringLiteral("/famiglie")));
        for (Famiglia &f : famiglie_) QVERIFY(prepara(f));
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        fineCaso();
    }

    void salvaAlPrimoInvio_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("prima");      // a button clicked first ("" none)
        QTest::addColumn<QString>("scheda");     // the tab clicked ("" none)
        QTest::addColumn<QString>("campo");      // the field clicked ("" the last of the panel)
        QTest::addColumn<QString>("tasti");      // typed from there, the Tab after the unit last
        QTest::addColumn<QString>("bottone");    // the caption of the button that Tab reaches
        QTest::addColumn<QString>("lettura");    // a count of the rows holding what was typed (%1:
                                                 // the column of the field clicked)
        QTest::addColumn<QStringList>("conferme");   // questions answered "Sì" (a part of their text)
        // A new INT sheet: its code, a physical state (Space), its quantity, the unit.
        QTest::newRow("INT") << "rifiuti" << "INT" << "Nuova scheda" << "" << "slt0" << "150101\t \t\t\t\t\t\t\t12\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezInt WHERE rifCod = '150101' AND intQta = 120000 AND intUmi = 1"
                             << QStringList();
        QTest::newRow("MAT") << "rifiuti" << "MAT" << "" << "" << "" << "5\t\t"
                             << "Salva" << "SELECT COUNT(*) FROM SezAnag WHERE msQta24 = 50000" << QStringList();
        QTest::newRow("MG") << "rifiuti" << "MG" << "" << "Giacenza al 31/12" << "" << "7\t\t"
                            << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 4 AND qtaSmalt = 70000" << QStringList();
        QTest::newRow("SA-AUT") << "registro" << "SA-AUT" << "" << "Capacità residua della discarica" << ""
                                << "900\t" << "Salva" << "SELECT COUNT(*) FROM SaAut WHERE crQta3 = 900"
                                           << QStringList{QStringLiteral("Procedo con il salvataggio?")};
        QTest::newRow("AUT") << "famiglie" << "AUT" << "" << "Riepilogo attività" << "" << "6\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezVfu WHERE vfuTipo = 1 AND %1 = 60000" << QStringList();
        QTest::newRow("MG-VEIC") << "famiglie" << "MG-VEIC" << "" << "Giacenza al 31/12" << "" << "7\t\t"
                                 << "Salva modulo" << "SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 4 AND qtaSmalt = 70000" << QStringList();
        QTest::newRow("TRA") << "famiglie" << "TRA" << "" << "Riepilogo attività" << "" << "8\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezRaee WHERE srTipo = 1 AND %1 = 80000" << QStringList();
        QTest::newRow("CR") << "famiglie" << "CR" << "" << "Destinazione del rifiuto" << "" << "4\t\t"
                            << "Moduli DR-RAEE" << "SELECT COUNT(*) FROM SezRaee WHERE srTipo = 2 AND %1 = 40000" << QStringList();
        QTest::newRow("IMB") << "famiglie" << "IMB" << "" << "Riepilogo attività" << "" << "3\t\t"
                             << "Salva scheda" << "SELECT COUNT(*) FROM SezImb WHERE %1 = 30000" << QStringList();
        // A new carrier: its code, its name (the waste sheet's TE ends there), a family's TE
        // its quantity and unit.
        QTest::newRow("TE") << "rifiuti" << "TE" << "Nuovo modulo" << "" << "sltCodFisc" << "07771110009\tTRASPORTI SRL\t"
                            << "Salva modulo" << "SELECT COUNT(*) FROM ModRif WHERE tipoMod = 3 AND codFisc = '07771110009' "
                                                 "AND ragSoc = 'TRASPORTI SRL'"
                            << QStringList();
        QTest::newRow("TE-VEIC") << "famiglie" << "TE-VEIC" << "Nuovo modulo" << "" << "sltCodFisc"
                                 << "07771110009\tTRASPORTI SRL\t9\t\t" << "Salva modulo"
                                 << "SELECT COUNT(*) FROM ModVfu WHERE tipoMod = 3 AND codFisc = '07771110009' AND qtaMod = 90000"
                                 << QStringList();
    }
    void salvaAlPrimoInvio()
    {
        QFETCH(QString, famiglia);
        QFETCH(QString, finestra);
        QFETCH(QString, prima);
        QFETCH(QString, scheda);
        QFETCH(QString, campo);
        QFETCH(QString, tasti);
        QFETCH(QString, bottone);
        QFETCH(QString, lettura);
        QFETCH(QStringList, conferme);
        const Famiglia &f = famiglie_[famiglia];
        QVERIFY(nuovoCaso(f.programma));
        // A screen of 1024 x 600: the bodies that scroll do.
        sheettest::schermo(QSize(1024, 600));
        pompa();
        ScriptedMessages msg;
        QStringList inattese;
        MsgService::setAnswerHook([&](const MsgRecord &r) {
            for (const QString &c : conferme)
                if (r.text.contains(c)) return int(vbYes);
            inattese << r.text;
            return 0;
        });
        bool fatto = false;
        QVERIFY2(f.finestra(finestra).usa([&](QWidget *w) {
            if (!prima.isEmpty()) {
                QWidget *b = pulsante(w, prima);
                QVERIFY2(b, qPrintable(prima));
                QTest::mouseClick(b, Qt::LeftButton);
                pompa();
            }
            if (!scheda.isEmpty()) {
                QTabBar *strip = nullptr;
                for (QTabBar *t : w->findChildren<QTabBar *>())
                    for (int i = 0; t->isVisible() && i < t->count(); ++i)
                        if (t->tabText(i) == scheda) strip = t;
                QVERIFY2(strip, qPrintable(scheda));
                for (int i = 0; i < strip->count(); ++i)
                    if (strip->tabText(i) == scheda) QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(i).center());
                pompa();
            }
            slxText *t = campoDi(w, campo);
            QVERIFY2(t, qPrintable(campo));
            QTest::mouseClick(t->lineBox(), Qt::LeftButton);
            QTRY_VERIFY(t->lineBox()->hasFocus());
            t->SelectAll();
            battitura::digita(tasti, battitura::ConCiclo);
            // The Tab after the unit: on the button, shown, on, in sight.
            QWidget *fuoco = QApplication::focusWidget();
            QVERIFY2(fuoco && w->isAncestorOf(fuoco),
                     qPrintable(fuoco ? fuoco->objectName() + QLatin1Char(' ') + QString::fromLatin1(fuoco->metaObject()->className())
                                      : QStringLiteral("nessuno")));
            QCOMPARE(didascalia(fuoco), bottone);
            QVERIFY(fuoco->isVisible() && fuoco->isEnabled());
            QVERIFY2(fuoco->visibleRegion().boundingRect() == fuoco->rect(), "il bottone non si vede tutto");
            QVERIFY2(inattese.isEmpty(), qPrintable(inattese.join(QLatin1Char('\n'))));
            const QString sql = lettura.contains(QLatin1String("%1")) ? lettura.arg(t->boundField()) : lettura;
            QCOMPARE(sheettest::scalar(f.programma.db, sql).toLong(), qint64(0));
            if (bottone.startsWith(QLatin1String("Salva"))) {
                // The first Enter saves.
                battitura::digita(QStringLiteral("\r"), battitura::ConCiclo);
            } else {
                // What was typed is taken in: the save button is on, and stores it.
                QWidget *salva = pulsante(w, QStringLiteral("Salva scheda"));
                QVERIFY(salva && salva->isEnabled());
                QTest::mouseClick(salva, Qt::LeftButton);
            }
            QTRY_COMPARE(sheettest::scalar(f.programma.db, sql).toLong(), qint64(1));
            QVERIFY2(inattese.isEmpty(), qPrintable(inattese.join(QLatin1Char('\n'))));
            fatto = true;
        }), "the window does not open");
        QVERIFY(fatto);
    }
};

QTEST_MAIN(tst_ultimoCampo)
#include "tst_ultimoCampo.moc"
