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
#include "schedaCodice.h"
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

    // A declaration with a sheet RIF or INT per code (the first shown), the program started
    // over `db` and the sheet opened from its menu; nullptr when it did not open.
    schedaCodice *apriScheda(const QString &db, bool intermediazione, const QStringList &codici)
    {
        const int sa1 = addDeclaration(db);
        int primo = 0;
        for (const QString &codice : codici) {
            const int id = intermediazione
                               ? int(insert(db, QStringLiteral("INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) VALUES (?, ?, -1, ?, 1)"),
                                            {Value(sa1), Value(codice), Value(::Currency::fromInt(5))}))
                               : addSheet(db, sa1, codice);
            if (!primo) primo = id;
        }
        writeIni(dir_.path(), db, sa1, intermediazione ? 0 : primo);
        if (!start(dir_.path())) return nullptr;
        if (!intermediazione) return apriRIF();
        mainForm::instance()->voce(QStringLiteral("smINT"))->trigger();
        for (QWidget *w : mainForm::instance()->formCaricati())
            if (auto *i = qobject_cast<SezInt *>(w)) return i;
        return nullptr;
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
        schedaCodice *s = apriScheda(db, intermediazione, {QStringLiteral("150101")});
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

    // RIF and INT: a waste code partly typed in the header, then the list of the sheets
    // (Alt+L) or the waste table (Alt+B) by its key, where the focus is: the list or the
    // table docked below the sheet, left without a choice (Esc): the keyboard back in the
    // code with what was typed, the next digits landing after it; Tab checks the code as
    // leaving it does: one of the catalogue starts its sheet, with its description; one
    // that is not is told, the focus kept in the code.
    void codiceDopoListaOTabella_data()
    {
        QTest::addColumn<bool>("intermediazione");
        QTest::addColumn<int>("tasto");
        QTest::addColumn<QString>("seguito");
        QTest::addColumn<QString>("messaggio");
        for (bool i : {false, true})
            for (int t : {int(Qt::Key_L), int(Qt::Key_B)}) {
                const QString nome = QStringLiteral("%1 Alt+%2").arg(i ? QStringLiteral("INT") : QStringLiteral("RIF"), QChar(t));
                QTest::newRow(qPrintable(nome)) << i << t << "0504" << QString();
                QTest::newRow(qPrintable(nome + QStringLiteral(", a code not in the catalogue")))
                    << i << t << "9999" << "Attenzione, codice rifiuto non trovato: 179999";
            }
    }
    void codiceDopoListaOTabella()
    {
        QFETCH(bool, intermediazione);
        QFETCH(int, tasto);
        QFETCH(QString, seguito);
        QFETCH(QString, messaggio);
        const QString db = makeDb(dir_.path());
        exec(db, QStringLiteral("INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES ('170504', "
                                "'terra e rocce, diverse da quelle di cui alla voce 17 05 03', 1)"));
        exec(db, QStringLiteral("DELETE FROM Rifiuti WHERE rifCod = '179999'"));
        schedaCodice *s = apriScheda(db, intermediazione, {QStringLiteral("150101"), QStringLiteral("150102")});
        QVERIFY(s);
        ScriptedMessages msg;
        if (!messaggio.isEmpty()) msg.answer(vbOK);
        QVERIFY(pronta(s, s->slt[0]));
        const QString primo = s->codCorrente();
        // The code entered by a click, whole selected: typed over.
        QCOMPARE(s->slt[0]->lineBox()->selectedText(), primo);
        QTest::keyClicks(s->slt[0]->Testo(), QStringLiteral("17"));
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("17"));
        QTest::keyClick(s->slt[0]->Testo(), Qt::Key(tasto), Qt::AltModifier);
        pump();
        // The list or the table docked below the sheet, with the keyboard.
        QVERIFY(!s->isEnabled());
        QWidget *figlio = QApplication::focusWidget();
        QVERIFY(figlio && !s->isAncestorOf(figlio));
        QTest::keyClick(figlio, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(s->isEnabled() && s->slt[0]->Testo()->hasFocus(), 5000);
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("17"));
        QCOMPARE(s->codCorrente(), primo);
        QTest::keyClicks(QApplication::focusWidget(), seguito);
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("17") + seguito);
        QVERIFY2(msg.boxes().isEmpty(), qPrintable(msg.lastText()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        pump();
        if (messaggio.isEmpty()) {
            QVERIFY2(msg.boxes().isEmpty(), qPrintable(msg.lastText()));
            QCOMPARE(s->codCorrente(), QStringLiteral("170504"));
            QVERIFY(s->slt[1]->Text().startsWith(QStringLiteral("terra e rocce")));
            QVERIFY(!s->slt[0]->Testo()->hasFocus());
        } else {
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.lastText(), messaggio);
            QVERIFY(s->slt[0]->Testo()->hasFocus());
            QCOMPARE(s->slt[0]->Text(), QStringLiteral("179999"));
        }
    }

    // The same from a quantity being typed: after the list or the table left without a
    // choice, the keyboard back in the quantity with what was typed, not in the code; the
    // next digits land after it, and the sheet shown stays.
    void quantitaDopoListaOTabella_data()
    {
        QTest::addColumn<bool>("intermediazione");
        QTest::addColumn<int>("tasto");
        for (bool i : {false, true})
            for (int t : {int(Qt::Key_L), int(Qt::Key_B)})
                QTest::newRow(qPrintable(QStringLiteral("%1 Alt+%2").arg(i ? QStringLiteral("INT") : QStringLiteral("RIF"), QChar(t))))
                    << i << t;
    }
    void quantitaDopoListaOTabella()
    {
        QFETCH(bool, intermediazione);
        QFETCH(int, tasto);
        const QString db = makeDb(dir_.path());
        schedaCodice *s = apriScheda(db, intermediazione, {QStringLiteral("150101"), QStringLiteral("150102")});
        QVERIFY(s);
        ScriptedMessages msg;
        QVERIFY(pronta(s, s->slt[2]));
        const int id = s->idCorrente();
        QTest::keyClicks(s->slt[2]->Testo(), QStringLiteral("12"));
        QTest::keyClick(s->slt[2]->Testo(), Qt::Key(tasto), Qt::AltModifier);
        pump();
        QVERIFY(!s->isEnabled());
        QWidget *figlio = QApplication::focusWidget();
        QVERIFY(figlio && !s->isAncestorOf(figlio));
        QTest::keyClick(figlio, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(s->isEnabled() && s->slt[2]->Testo()->hasFocus(), 5000);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QCOMPARE(s->slt[2]->Text(), QStringLiteral("123"));
        QCOMPARE(s->idCorrente(), id);
        QVERIFY2(msg.boxes().isEmpty(), qPrintable(msg.lastText()));
    }
};

QTEST_MAIN(TestTastiSchede)
#include "tst_tastiSchede.moc"
