// A way out of a module window over a new module's first code, typed with no Tab: the way out
// takes the code in as leaving its field takes it, then goes on as for the module the code
// made. Nothing of the user's is left in it (the register's firm brought whole, over a name
// typed or none): it leaves, with no box. Something the user changed is there (a quantity typed,
// or a name over which the code brought no firm): the module's question, over the module as the
// code made it, and each answer does what it says: "Sì" stores it and leaves, "No" leaves with
// nothing stored, "Annulla" keeps the module as it stood before the way out, the code typed back
// in its field, not taken, the next key landing after it. No way out ends with the window still
// open and nothing asked; the main window's close ends the program or asks. Every family with a
// counterpart (the waste sheet's RT, DR and TE, the intermediation sheet's UO and UD, the RT, DR
// and TE modules of the vehicle, RAEE and packaging sheets), docked below its sheet as the user
// opens it; the ways out Esc, "Chiudi", the sheet's close box, the main window's close, the
// navigator (a carrier of the list, for the carriers).
#include <QtTest>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include "famiglieTest.h"
#include "modImbTest.h"
#include "sheetTest.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "mainForm.h"
#include "modMain.h"
#include "dbClass.h"
#include "hNav.h"
#include "tbButton.h"
#include "slxButton.h"
#include "slxText.h"
#include "msgservice.h"
#include "fixture.h"
#include "pauseSqlite.h"
#include "../sonde/occupante.h"
#include <memory>

using namespace famiglietest;

namespace {
const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
// A firm of the register, and a code the register does not hold.
const QString codiceRegistro = QStringLiteral("04111222339");
const QString dittaRegistro = QStringLiteral("NORD SPA");
const QString codiceIgnoto = QStringLiteral("12345678903");
// A firm of the register without a street, which the module requires on the Italian side.
const QString codiceSenzaVia = QStringLiteral("05556667771");
const QString dittaSenzaVia = QStringLiteral("SUD SRL");
// The module stored on the sheet before the new one.
const QString codiceSalvato = QStringLiteral("00743110157");

// The way out: Esc in the code field, "Chiudi", the close box of the sheet's frame, the main
// window's close, the navigator's first module (for the carriers: the stored carrier clicked in
// the list).
enum Via { Esc, Chiudi, Riquadro, Principale, Navigatore };
const char *const nomiVie[] = {"Esc", "Chiudi", "riquadro", "principale", "navigatore"};

// What the user did before the way out: the code alone; a name typed, then the code (the
// register's firm replaces it); something the user changed, then the code, the question
// answered Sì, No or Annulla; answered Sì while another program reads the file, its save
// meeting the file in use, "Annulla" there; answered Sì over a firm the module's checks refuse
// (no street: the sides' families).
enum Caso { Codice, Nome, Si, No, Annulla, SiInUso, SiRifiutato };
const char *const nomiCasi[] = {"codice", "nome", "Si", "No", "Annulla", "Si, file in uso", "Si rifiutato"};

slxText *quantita(moduleFrame *w)
{
    for (slxText *t : w->findChildren<slxText *>())
        if (t->Field().compare(QLatin1String("qtaMod"), Qt::CaseInsensitive) == 0 && t->isVisible()) return t;
    return nullptr;
}

int contaCodice(const QString &db, const QString &tabella, const QString &codice)
{
    return int(sheettest::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE codFisc = ?").arg(tabella), {Value(codice)}).toLong());
}
} // namespace

class tst_uscitaPrimoCodice : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString db_;
    int giro_ = 0;

private slots:
    // Each case on the program started afresh: the main window's close ends it.
    void init()
    {
        QVERIFY(dir_.isValid());
        sheettest::setUpCase();
        moduleFrame::dimenticaIdRicordati();
        const QString cartella = dir_.filePath(QString::number(++giro_));
        QVERIFY(QDir().mkpath(cartella));
        db_ = modimbtest::makeDb(cartella);
        const int sa = modimbtest::addDeclaration(db_);
        Schede schede;
        schede.scrivi(db_, sa);
        sheettest::exec(db_,
                        QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
                                       "VALUES (?, ?, 58, 91, 'VIA NORD', '5', '00118')"),
                        {Value(codiceRegistro), Value(dittaRegistro)});
        sheettest::exec(db_, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat) VALUES (?, ?, 58, 91)"),
                        {Value(codiceSenzaVia), Value(dittaSenzaVia)});
        QVERIFY(start(cartella, db_, sa));
        mainForm *m = mainForm::instance();
        m->resize(1280, 900);
        m->show();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
    }
    void cleanup()
    {
        // (The main window's close may have ended the program.)
        if (db)
            if (moduleFrame *w = modulo()) w->azzeraModifica();
        ScriptedMessages no;
        for (int i = 0; i < 6; ++i) no.answer(vbNo);
        sheettest::tearDown();
    }

    void uscita_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("via");
        QTest::addColumn<int>("caso");
        for (const ModuloControparte &f : moduliControparte)
            for (int v = Esc; v <= Navigatore; ++v)
                for (int c = Codice; c <= SiRifiutato; ++c)
                    if (c != SiRifiutato || !f.trasportatori())
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(f.nome), QLatin1String(nomiVie[v]),
                                                                            QLatin1String(nomiCasi[c]))))
                        << QString::fromLatin1(f.nome) << QString::fromLatin1(f.voce) << QString::fromLatin1(f.bottone) << v << c;
    }
    void uscita()
    {
        QFETCH(QString, voce);
        QFETCH(QString, pulsante);
        QFETCH(int, via);
        QFETCH(int, caso);
        // The sheet from its menu entry, the module with its button.
        QWidget *s = nullptr;
        QPointer<moduleFrame> w = apriDallaScheda(voce, pulsante, &s);
        QPointer<QWidget> scheda = s;
        QVERIFY(w && scheda);
        auto *cp = w->findChild<counterpart *>();
        QVERIFY(cp);
        // The window may be gone when the way out is over.
        const QString tabella = w->descrittore().tabella;
        const bool trasportatori = w->lv != nullptr;
        // A module stored on the sheet, then a new one.
        const int salvato = aggiungiModulo(db_, w, codiceSalvato, QStringLiteral("ALTRA SRL"));
        QCOMPARE(w->idModulo(), salvato);
        ScriptedMessages sm;
        clic(w->btnNuovo);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        QCOMPARE(w->idModulo(), 0);
        QVERIFY(!w->btnSalva->isEnabled());

        // What the user types before the code: a name (the register's firm comes over it), or
        // something of the module's own the code leaves his (the quantity; a carrier without one:
        // a name, over which a code the register does not hold brings nothing). The empty code,
        // required on the Italian side, is left as a user leaves it: for the other side and
        // back, or for the list of the carriers above it.
        slxText *qta = quantita(w);
        QString codice = codiceRegistro;
        QString nomeDopo = dittaRegistro;
        auto primaDelCodice = [&](slxText *campo, const QString &testo) {
            if (cp->optEstero) clic(cp->optEstero);
            else tasto(Qt::Key_Backtab, Qt::ShiftModifier);
            clic(campo);
            batti(testo);
            if (cp->optItalia) clic(cp->optItalia);
        };
        const bool chiede = caso == Si || caso == No || caso == Annulla || caso == SiInUso || caso == SiRifiutato;
        if (caso == SiRifiutato) {
            codice = codiceSenzaVia;
            nomeDopo = dittaSenzaVia;
        }
        if (caso == Nome || (chiede && !qta)) {
            primaDelCodice(cp->sltNome, QStringLiteral("MIO NOME"));
            if (caso != Nome) {
                codice = codiceIgnoto;
                nomeDopo = QStringLiteral("MIO NOME");
            }
        } else if (caso != Codice) {
            primaDelCodice(qta, QStringLiteral("5"));
        }
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));
        const QString nomePrima = cp->sltNome->Text();
        // The code typed, with no Tab.
        clic(cp->sltCodFisc);
        QCOMPARE(QApplication::focusWidget(), cp->sltCodFisc->Testo());
        tasto(Qt::Key_A, Qt::ControlModifier);
        batti(codice);
        QCOMPARE(cp->sltCodFisc->Text(), codice);
        QVERIFY2(sm.boxes().isEmpty(), qPrintable(sm.lastText()));

        // The way out; each box read as the user sees it, and answered.
        QStringList viste;
        const int risposta = caso == Si || caso == SiInUso || caso == SiRifiutato ? vbYes : caso == No ? vbNo : vbCancel;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            // A box that comes again and again is one too many: answered so that the road stays.
            if (viste.size() > 5) return int(vbCancel);
            const QString testo = fixture::boxInUso(b, db_) ? QStringLiteral("in uso") : b.text;
            viste << testo + QLatin1Char('|') + cp->sltCodFisc->Text() + QLatin1Char('|') + cp->sltNome->Text();
            return b.text == domanda ? risposta : int(vbCancel);
        });
        // Another program reading the file: the program reads it, its save's COMMIT meets it.
        std::unique_ptr<Occupante> lettore;
        std::unique_ptr<PauseSqlite> pause;
        if (caso == SiInUso) {
            pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
            lettore = std::make_unique<Occupante>(db_, QByteArray(), Occupante::Presa::Lettura);
            QVERIFY(lettore->preso());
        }
        switch (via) {
        case Esc: tasto(Qt::Key_Escape); break;
        case Chiudi: clic(bottone(w, QStringLiteral("Chiudi"))); break;
        case Riquadro: {
            auto *sub = qobject_cast<QMdiSubWindow *>(scheda ? scheda->parentWidget() : nullptr);
            QVERIFY(sub);
            sheettest::clicChiusura(sub);
            break;
        }
        case Principale: mainForm::instance()->close(); break;
        case Navigatore:
            if (trasportatori) {
                QTreeWidgetItem *it = w->elementoDi(salvato);
                QVERIFY(it);
                const QRect r = w->lv->visualItemRect(it);
                QTest::mouseClick(w->lv->viewport(), Qt::LeftButton, {}, r.center());
            } else {
                QVERIFY(w->nav);
                clic(w->nav->tbn[0]);
            }
            break;
        }
        pompa();
        MsgService::setAnswerHook({});
        lettore.reset();
        pause.reset();

        // One box at most, the question, over the module the code made: its code, its firm (and
        // the file in use, over the same).
        const QString comeFatto = QLatin1Char('|') + codice + QLatin1Char('|') + nomeDopo;
        if (caso == SiInUso) QCOMPARE(viste, (QStringList{domanda + comeFatto, QStringLiteral("in uso") + comeFatto}));
        else if (caso == SiRifiutato)
            QCOMPARE(viste, (QStringList{domanda + comeFatto, QStringLiteral("Attenzione, campo indirizzo richiesto.") + comeFatto}));
        else if (chiede) QCOMPARE(viste, QStringList{domanda + comeFatto});
        else QCOMPARE(viste, QStringList());
        // Stored: only the module "Sì" saved, under the code, with what the code brought.
        QCOMPARE(contaCodice(db_, tabella, codice), caso == Si ? 1 : 0);
        if (caso == Si)
            QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT ragSoc FROM %1 WHERE codFisc = ?").arg(tabella), {Value(codice)})
                         .toString(),
                     nomeDopo);

        if (caso == SiRifiutato) {
            // The module as the box showed it, the code it made, the focus on the field refused;
            // the next key lands there.
            QVERIFY(w);
            QCOMPARE(w->idModulo(), 0);
            QCOMPARE(cp->codFiscMostrato, codice);
            QCOMPARE(cp->sltNome->Text(), dittaSenzaVia);
            if (qta) QCOMPARE(qta->Text(), QStringLiteral("5,000"));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cp->sltVia->Testo(), 10000);
            batti(QStringLiteral("V"));
            QCOMPARE(cp->sltVia->Text(), QStringLiteral("V"));
            return;
        }
        if (caso == Annulla || caso == SiInUso) {
            // Everything as it stood: the window open on the new module, the code typed back in its
            // field, not taken, what was typed before it as it was; the next key lands after it.
            QVERIFY(w);
            QVERIFY(db);
            QCOMPARE(w->idModulo(), 0);
            QVERIFY(cp->codFiscMostrato.isEmpty());
            QCOMPARE(cp->sltCodFisc->Text(), codice);
            QCOMPARE(cp->sltNome->Text(), nomePrima);
            if (qta) QCOMPARE(qta->Text(), QStringLiteral("5,000"));
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), cp->sltCodFisc->Testo(), 10000);
            batti(QStringLiteral("X"));
            QCOMPARE(cp->sltCodFisc->Text(), codice + QLatin1Char('X'));
            return;
        }
        // The way out went.
        switch (via) {
        case Esc:
        case Chiudi:
            QVERIFY(!w);
            QVERIFY(scheda);
            break;
        case Riquadro:
            QVERIFY(!w);
            QVERIFY(!scheda);
            QVERIFY(db);
            break;
        case Principale:
            QVERIFY(!w);
            QVERIFY(!db);
            break;
        case Navigatore:
            QVERIFY(w);
            QCOMPARE(w->idModulo(), salvato);
            QCOMPARE(cp->sltCodFisc->Text(), codiceSalvato);
            break;
        }
    }
};

QTEST_MAIN(tst_uscitaPrimoCodice)
#include "tst_uscitaPrimoCodice.moc"
