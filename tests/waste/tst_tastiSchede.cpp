// The waste sheets typed by a user who presses Tab after every field, with keys queued
// with the times they were pressed: a quantity that moves on by itself to its unit, then
// the user's own Tab, the unit and Tab again, stored as typed; the catalogue description
// beside the code, locked, takes no click, so the keys typed after a click on it reach the
// field being typed.
#include <QtTest>
#include <QPlainTextEdit>
#include "rifTest.h"
#include "SezRif.h"
#include "SezInt.h"
#include "comboKgt.h"
#include "slxButton.h"
#include "slxText.h"
#include "mainForm.h"
#include "msgservice.h"
#include "inifile.h"
#include "currency.h"
#include "../controls/battitura.h"

using namespace riftest;

class TestTastiSchede : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    static void premi(slxButton *b)
    {
        if (b->isEnabled()) emit b->Click();
    }
    static void clic(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }

    // The sheet shown, with the focus given by a click on `campo`.
    template <class S> static bool pronta(S *s, slxText *campo)
    {
        if (!s || !attiva()) return false;
        clic(campo->Testo());
        QCoreApplication::processEvents();
        return campo->Testo()->hasFocus();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    // "Rifiuto trasportato dal dichiarante": 2,350 (the third decimal moves the focus to
    // its unit), Tab, t, Tab, "Salva scheda": 2,350 t. The same with Enter; and a Tab
    // pressed after a look at the screen moves on, leaving the unit as it was.
    void quantitaEUnita_data()
    {
        QTest::addColumn<QString>("digitati");
        QTest::addColumn<int>("unita");
        QTest::addColumn<double>("prossima");   // the quantity after it
        QTest::newRow("Tab, t, Tab") << "2,350\tt\t" << 2 << 0.0;
        QTest::newRow("Enter, t, Enter") << "2,350\rt\r" << 2 << 0.0;
        QTest::newRow("Tab, t, Tab, the next quantity") << "2,350\tt\t1,5\t" << 2 << 1.5;
    }
    void quantitaEUnita()
    {
        QFETCH(QString, digitati);
        QFETCH(int, unita);
        QFETCH(double, prossima);
        const QString db = makeDb(dir_.path());
        exec(db, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES ('130205', "
                                "'scarti di olio minerale per motori, ingranaggi e lubrificazione, non clorurati', 1)"));
        const int sa1 = addDeclaration(db);
        const int id = addSheet(db, sa1, QStringLiteral("130205"));
        writeIni(dir_.path(), db, sa1, id);
        QVERIFY(start(dir_.path()));
        SezRif *s = apriRIF();
        ScriptedMessages msg;
        QVERIFY(pronta(s, s->slt[5]));
        battitura::accoda({{digitati, 0, 40}});
        QCOMPARE(s->kgt[3]->Text(), QStringLiteral("t"));
        premi(s->slb[7]);
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(scalar(db, QStringLiteral("SELECT qtaTras FROM SezRif WHERE rifID = ?"), {Value(id)}).toDouble(), 2.35);
        QCOMPARE(scalar(db, QStringLiteral("SELECT umiTras FROM SezRif WHERE rifID = ?"), {Value(id)}).toLong(), qint64(unita));
        QCOMPARE(scalar(db, QStringLiteral("SELECT qtaCons FROM SezRif WHERE rifID = ?"), {Value(id)}).toDouble(),
                 prossima);
    }

    // The user who types the quantity, looks, and presses Tab to leave its unit as it is.
    void tabDopoUnoSguardo()
    {
        const QString db = makeDb(dir_.path());
        const int sa1 = addDeclaration(db);
        const int id = addSheet(db, sa1, QStringLiteral("150101"));
        writeIni(dir_.path(), db, sa1, id);
        QVERIFY(start(dir_.path()));
        SezRif *s = apriRIF();
        ScriptedMessages msg;
        QVERIFY(pronta(s, s->slt[5]));
        battitura::accoda({{QStringLiteral("2,350"), 0, 40}, {QStringLiteral("\t1,5\t"), 1200, 40}});
        premi(s->slb[7]);
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(scalar(db, QStringLiteral("SELECT qtaTras FROM SezRif WHERE rifID = ?"), {Value(id)}).toDouble(), 2.35);
        QCOMPARE(scalar(db, QStringLiteral("SELECT umiTras FROM SezRif WHERE rifID = ?"), {Value(id)}).toLong(), qint64(1));
        QCOMPARE(scalar(db, QStringLiteral("SELECT qtaCons FROM SezRif WHERE rifID = ?"), {Value(id)}).toDouble(), 1.5);
    }

    // RIF and INT: a click on the catalogue description (locked) leaves the focus in the
    // quantity being typed, selects nothing there, and the digits typed next are the
    // quantity's.
    void descrizioneBloccata_data()
    {
        QTest::addColumn<bool>("intermediazione");
        QTest::newRow("RIF") << false;
        QTest::newRow("INT") << true;
    }
    void descrizioneBloccata()
    {
        QFETCH(bool, intermediazione);
        const QString db = makeDb(dir_.path());
        const int sa1 = addDeclaration(db);
        schedaCodice *s = nullptr;
        if (intermediazione) {
            insert(db, QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, '150101', -1, ?, 1)"),
                   {Value(sa1), Value(::Currency::fromInt(5))});
            writeIni(dir_.path(), db, sa1, 0);
            QVERIFY(start(dir_.path()));
            mainForm::instance()->voce(QStringLiteral("smINT"))->trigger();
            for (QWidget *w : mainForm::instance()->formCaricati())
                if (auto *i = qobject_cast<SezInt *>(w)) s = i;
        } else {
            const int id = addSheet(db, sa1, QStringLiteral("150101"));
            writeIni(dir_.path(), db, sa1, id);
            QVERIFY(start(dir_.path()));
            s = apriRIF();
        }
        ScriptedMessages msg;
        QVERIFY(pronta(s, s->slt[2]));
        battitura::accoda({{QStringLiteral("12"), 0, 40}});
        QWidget *descrizione = s->slt[1]->multiLineBox()->viewport();
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("imballaggi di carta e cartone"));
        clic(descrizione);
        QTest::mouseDClick(descrizione, Qt::LeftButton, {}, QPoint(20, descrizione->height() / 2));
        QVERIFY(s->slt[2]->Testo()->hasFocus());
        QVERIFY(!s->slt[1]->multiLineBox()->textCursor().hasSelection());
        battitura::accoda({{QStringLiteral("3")}});
        QCOMPARE(s->slt[2]->Text(), QStringLiteral("123"));
    }
};

QTEST_MAIN(TestTastiSchede)
#include "tst_tastiSchede.moc"
