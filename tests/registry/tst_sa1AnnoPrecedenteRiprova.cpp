// "SA1 anno prec." with last year's database held by another program: each read of it
// tells the file in use with "Riprova" and "Annulla" in place. "Riprova" once the file is
// free goes on from where the user was: the list of last year's declarations opens, or,
// held as "Seleziona" was pressed, the list stays open on the row chosen and the copy goes
// on; "Riprova" while the file is still held asks again. "Annulla" leaves everything as it
// was: no list, or the list open on its row, nothing copied. The buttons and the rows are
// clicked with the mouse; the copy saved is read back from the current database.
#include <QtTest>
#include <QDialog>
#include <QPointer>
#include <QTreeWidget>
#include <memory>
#include "sa1Test.h"
#include "pickTest.h"
#include "../sonde/occupante.h"
#include "SezAnag.h"
#include "listDic.h"
#include "pickList.h"
#include "appMain.h"
#include "dbClass.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "slxButton.h"
#include "slxText.h"
#include "tbButton.h"

using namespace sa1test;

namespace {
void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
}
// A click on row `riga` (1-based) of the list.
void clicRiga(QTreeWidget *lv, int riga)
{
    QTreeWidgetItem *it = lv->topLevelItem(riga - 1);
    if (!it) return;
    lv->scrollToItem(it);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(it).center());
}
} // namespace

class TestSA1AnnoPrecedenteRiprova : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;
    std::unique_ptr<Occupante> altro;   // the other program
    QList<int> risposte;                // the answers to the boxes of the file in use, in turn
    QList<int> bottoni;                 // the buttons of each such box
    QPointer<listDic> lista;            // the list shown
    QList<int> righeAlBox;              // the row the list was open on at each such box (0: no list open)
    int altriBox = 0;
    std::unique_ptr<PauseSqlite> pause; // the program's own waits, their pauses counted and not slept
    QList<qint64> attese;               // the program's wait before each such box

    // Every box of the file in use is answered in turn; the last "Riprova" finds the file
    // freed meanwhile. Any other box is counted as a fault.
    void rispondi()
    {
        MsgService::setAnswerHook([this](const MsgRecord &b) {
            if (!boxAnnoPrecedenteInUso(b, old)) {
                ++altriBox;
                return 0;
            }
            const int i = int(bottoni.size());
            const qint64 finora = pause ? pause->millisecondi() : 0;
            qint64 prima = 0;
            for (qint64 a : std::as_const(attese)) prima += a;
            attese << finora - prima;
            bottoni << b.buttons + b.defaultButton;
            righeAlBox << (lista && !lista->chiusa() && lista->isVisible() ? lista->rigaSelezionata() : 0);
            const int r = i < risposte.size() ? risposte[i] : int(vbCancel);
            if (r == vbRetry && i == risposte.size() - 1) altro.reset();
            return r;
        });
    }
    // The program with last year's file linked, SA1 open on a new declaration. A lock of
    // the other program is met at once, the program's own wait counted and not slept.
    SezAnag *avvia()
    {
        if (!start(dir.path())) return nullptr;
        registraListeRegistry();
        SezAnag *s = apriSA1();
        if (!s || !attiva() || !db->oldDbOpened()) return nullptr;
        pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
        return s;
    }
    // The answers of each road: "Riprova" once the file is free; "Riprova" while it is still
    // held, then once it is free; "Annulla".
    static void tabellaRisposte()
    {
        QTest::addColumn<QList<int>>("risposte");
        QTest::newRow("Riprova") << QList<int>{vbRetry};
        QTest::newRow("Riprova still held, Riprova") << QList<int>{vbRetry, vbRetry};
        QTest::newRow("Annulla") << QList<int>{vbCancel};
    }
    // The answers of the row being run given to the boxes, then the program started (avvia).
    SezAnag *avviaConRisposte()
    {
        QFETCH(QList<int>, risposte);
        this->risposte = risposte;
        rispondi();
        return avvia();
    }
    // The copy made is what "Salva" stores.
    void salvataCopia(SezAnag *s)
    {
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("VECCHIA SRL"));
        QCOMPARE(s->codFiscMostrato(), QString::fromLatin1(cfBeta));
        QVERIFY(s->Salva->isEnabled());
        clic(s->Salva);
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(scalar(cur, QStringLiteral("SELECT ragSoc FROM SezAnag WHERE codFisc = ?"), {Value(cfBeta)}).toString(),
                 QStringLiteral("VECCHIA SRL"));
        QCOMPARE(scalar(cur, QStringLiteral("SELECT via FROM SezAnag WHERE codFisc = ?"), {Value(cfBeta)}).toString(),
                 QStringLiteral("VIA ROMA"));
    }
    // Nothing copied: the new declaration as it opened.
    void nienteCopiato(SezAnag *s)
    {
        QVERIFY(s->slt[1]->Text().isEmpty());
        QVERIFY(s->codFiscMostrato().isEmpty());
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(scalar(cur, QStringLiteral("SELECT COUNT(*) FROM SezAnag")).toLong(), 0);
    }

private slots:
    void initTestCase() { setUpCase(); }
    void init()
    {
        dueAnni(dir.path(), cur, old);
        Dichiarazione d;
        d.codFisc = QString::fromLatin1(cfBeta);
        d.ragSoc = QStringLiteral("VECCHIA SRL");
        d.anno = 2024;
        addDeclaration(old, d);
        d.codFisc = QString::fromLatin1(cfRossi);
        d.ragSoc = QStringLiteral("ALTRA SRL");
        addDeclaration(old, d);
        writeIni(dir.path(), cur, old);
        risposte.clear();
        bottoni.clear();
        righeAlBox.clear();
        altriBox = 0;
        attese.clear();
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        altro.reset();
        pause.reset();
        tearDown();
    }

    // The file held when "SA1 anno prec." is pressed: the list is read again after
    // "Riprova" and opens, and the row chosen is copied; "Annulla" opens no list and
    // changes nothing, and the button, pressed again once the file is free, opens it.
    void listaAllApertura_data() { tabellaRisposte(); }
    void listaAllApertura()
    {
        ScriptedMessages msgs;
        SezAnag *s = avviaConRisposte();
        QVERIFY(s);
        QList<int> righe;
        setModalRunner([&](QDialog *d) {
            auto *l = qobject_cast<listDic *>(d);
            if (!l || !picktest::mostra(l)) return int(QDialog::Rejected);
            righe << l->lv->topLevelItemCount();
            // ALTRA SRL first, VECCHIA SRL second (by name).
            clicRiga(l->lv, 2);
            clic(l->tbb[0]);
            // Back to the main window, as the closing of a list gives it back.
            attiva();
            return int(QDialog::Rejected);
        });
        altro = std::make_unique<Occupante>(old);
        QVERIFY(altro->preso());
        clic(s->tbb[2]);
        QCOMPARE(bottoni, QList<int>(risposte.size(), vbRetryCancel + vbDefaultButton2));
        QCOMPARE(attese, QList<qint64>(risposte.size(), 3000));   // each box after the whole wait
        QCOMPARE(righeAlBox, QList<int>(risposte.size(), 0));
        QCOMPARE(altriBox, 0);
        if (risposte.last() == vbRetry) {
            QCOMPARE(righe, QList<int>{2});
        } else {
            QCOMPARE(righe, QList<int>());
            nienteCopiato(s);
            QVERIFY(s->tbb[2]->isEnabled());
            altro.reset();
            clic(s->tbb[2]);
            QCOMPARE(righe, QList<int>{2});
            QCOMPARE(bottoni.size(), 1);
            QCOMPARE(pause->millisecondi(), qint64(3000));   // the file free: no wait
        }
        salvataCopia(s);
        QCOMPARE(altriBox, 0);
    }

    // The list open, the file then held, a row and "Seleziona": the box with the list still
    // open on that row. "Riprova" once the file is free closes the list and copies the
    // row; "Annulla" leaves the list open on its row, nothing copied: Esc then closes it,
    // and SA1 is as it was.
    void selezionaConIlFileOccupato_data() { tabellaRisposte(); }
    void selezionaConIlFileOccupato()
    {
        ScriptedMessages msgs;
        SezAnag *s = avviaConRisposte();
        QVERIFY(s);
        bool presoDopo = false, aperta = true, chiusaDopo = false;
        int rigaDopo = 0;
        QString sa1Dopo = QStringLiteral("-");
        setModalRunner([&](QDialog *d) {
            auto *l = qobject_cast<listDic *>(d);
            if (!l || !picktest::mostra(l)) return int(QDialog::Rejected);
            lista = l;
            clicRiga(l->lv, 2);
            altro = std::make_unique<Occupante>(old);
            presoDopo = altro->preso();
            clic(l->tbb[0]);
            aperta = !l->chiusa() && l->isVisible();
            rigaDopo = l->rigaSelezionata();
            sa1Dopo = s->slt[1]->Text();
            if (aperta) {
                QTest::keyClick(l->lv, Qt::Key_Escape);
                chiusaDopo = QTest::qWaitFor([l] { return l->chiusa() && !l->isVisible(); });
            }
            attiva();
            return int(QDialog::Rejected);
        });
        clic(s->tbb[2]);
        QVERIFY(presoDopo);
        QCOMPARE(bottoni, QList<int>(risposte.size(), vbRetryCancel + vbDefaultButton2));
        QCOMPARE(attese, QList<qint64>(risposte.size(), 3000));   // each box after the whole wait
        // Each box over the list open on the row chosen.
        QCOMPARE(righeAlBox, QList<int>(risposte.size(), 2));
        QCOMPARE(altriBox, 0);
        if (risposte.last() == vbRetry) {
            QVERIFY(!aperta);
            salvataCopia(s);
        } else {
            QVERIFY(aperta);
            QCOMPARE(rigaDopo, 2);
            QCOMPARE(sa1Dopo, QString());
            QVERIFY(chiusaDopo);
            nienteCopiato(s);
        }
        QCOMPARE(altriBox, 0);
    }
};

QTEST_MAIN(TestSA1AnnoPrecedenteRiprova)
#include "tst_sa1AnnoPrecedenteRiprova.moc"
