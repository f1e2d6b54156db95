// Module TE of the waste sheet: the list above with "[Nuovo]", the carrier's code in
// form only, the register, the module remembered for the run, delete and renumbering,
// and the pending carrier never stored under a code typed over it.
#include <QtTest>
#include <QLineEdit>
#include <QTreeWidget>
#include <QHeaderView>
#include <QApplication>
#include "modTest.h"
#include "modTE.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxForm.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"
#include "msgservice.h"

using namespace modtest;

class TestModTE : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0, rif_ = 0, altro_ = 0;

    void prepara()
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        rif_ = addSheet(db_, sa1_, QStringLiteral("170504"));
        altro_ = addSheet(db_, sa1_, QStringLiteral("191204"));
    }
    bool parti(int rif = 0) { return start(dir_.path(), db_, sa1_, rif ? rif : rif_, QStringLiteral("170504")); }
    int moduli() { return conta(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif WHERE rifID = ? AND tipoMod = 3"), {Value(rif_)}); }
    int addTE(const QString &cf, const QString &nome)
    {
        return addModulo(db_, rif_, 3, {{"codFisc", Value(cf)}, {"ragSoc", Value(nome)}});
    }
    // A key pressed where the focus is, and what it starts run.
    static void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        pump();
    }
    static QStringList colonna(QTreeWidget *lv, int c)
    {
        QStringList out;
        for (int i = 0; i < lv->topLevelItemCount(); ++i) out << lv->topLevelItem(i)->text(c);
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    void apreSuNuovoEPoiSulRicordato()
    {
        prepara();
        addTE(cfBeta, "BETA SRL");
        const int g = addTE(cfGamma, "GAMMA SPA");
        QVERIFY(parti());
        auto *w = apri<TE_SP>();
        QCOMPARE(colonna(w->lv, 0), (QStringList{QString::fromLatin1(cfBeta), QString::fromLatin1(cfGamma), "[Nuovo]"}));
        QCOMPARE(colonna(w->lv, 2), (QStringList{"1", "2", "*"}));
        QCOMPARE(w->lv->header()->visualIndex(2), 0);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
        QVERIFY(w->cp->sltCodFisc->isEnabled());
        QVERIFY(w->mostraElemento(w->lv->topLevelItem(1)));
        QCOMPARE(w->idModulo(), g);
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        QVERIFY(w->chiudi());
        pump();
        // The same sheet: the module shown last.
        w = apri<TE_SP>();
        QCOMPARE(w->idModulo(), g);
        QCOMPARE(w->lv->currentItem(), w->lv->topLevelItem(1));
        QVERIFY(w->chiudi());
        pump();
        // Another sheet: "[Nuovo]".
        qub->RifID = altro_;
        w = apri<TE_SP>();
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->lv->topLevelItemCount(), 1);
    }

    void nuovoVettoreNelRegistro()
    {
        prepara();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        // Not in the register: the name emptied, "Salva modulo" enabled at once.
        QVERIFY(w->btnSalva->isEnabled());
        QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
        digita(w->cp->sltNome, QStringLiteral("TRASPORTI BETA"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(moduli(), 1);
        QCOMPARE(scalar(db_, "SELECT codFisc || '|' || ragSoc || '|' || IFNULL(prvIstat, 'NULL') || '|' || IFNULL(via, 'NULL') || '|' || "
                             "IFNULL(cap, 'NULL') FROM Ditte").toString(),
                 QString::fromLatin1(cfBeta) + QStringLiteral("|TRASPORTI BETA|NULL|NULL|NULL"));
        // The module row holds code and name, nothing else written.
        QCOMPARE(scalar(db_, "SELECT codFisc || '|' || ragSoc || '|' || prvIstat || '|' || IFNULL(via, 'NULL') FROM ModRif").toString(),
                 QString::fromLatin1(cfBeta) + QStringLiteral("|TRASPORTI BETA|0|NULL"));
        QCOMPARE(colonna(w->lv, 0), (QStringList{QString::fromLatin1(cfBeta), "[Nuovo]"}));
        QCOMPARE(colonna(w->lv, 1).first(), QStringLiteral("TRASPORTI BETA"));
        QVERIFY(!w->cp->sltCodFisc->isEnabled());
        // Renaming changes only the module.
        digita(w->cp->sltNome, QStringLiteral("TRASPORTI BETA DUE"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(scalar(db_, "SELECT ragSoc FROM Ditte").toString(), QStringLiteral("TRASPORTI BETA"));
        QCOMPARE(colonna(w->lv, 1).first(), QStringLiteral("TRASPORTI BETA DUE"));
        QCOMPARE(sm.boxes().size(), 0);
    }

    void codiceDiAltraFormaConfermato()
    {
        prepara();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        // A name put in before the code (the code field refuses to be left empty).
        w->cp->sltNome->setValue(Value("TRASPORTATORE ESTERO"));
        sm.answer(vbYes);
        digita(w->cp->sltCodFisc, QStringLiteral("ABC123456"));
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, codice fiscale formalmente errato,\nconfermi codice digiato?"));
        // No look-up: the name stays.
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("TRASPORTATORE ESTERO"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(moduli(), 1);
        QCOMPARE(conta(db_, "SELECT COUNT(*) FROM Ditte"), 0);
    }

    void codiceGiaInListaMostrato()
    {
        prepara();
        const int b = addTE(cfBeta, "BETA SRL");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        QCOMPARE(w->idModulo(), b);
        QCOMPARE(sm.boxes().size(), 0);
        QCOMPARE(moduli(), 1);
    }

    void pendenteSalvatocolSuoCodice()
    {
        prepara();
        const int b = addTE(cfBeta, "BETA SRL");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        // A pending new carrier accepted under its code ...
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfGamma));
        digita(w->cp->sltNome, QStringLiteral("GAMMA TRASPORTI"));
        // ... and a listed carrier's code typed over it: Yes saves it under its own code.
        sm.answer(vbYes);
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        QCOMPARE(moduli(), 2);
        QCOMPARE(conta(db_, "SELECT COUNT(*) FROM ModRif WHERE codFisc = ?", {Value(cfBeta)}), 1);
        QCOMPARE(scalar(db_, "SELECT ragSoc FROM ModRif WHERE codFisc = ?", {Value(cfGamma)}).toString(), QStringLiteral("GAMMA TRASPORTI"));
        QCOMPARE(w->idModulo(), b);

        // A new carrier without a code, its name typed, then a listed carrier's code: nothing
        // is asked ("Sì" could not save a carrier without its code), the listed one is shown.
        w->mostraElemento(w->elementoNuovo());
        w->cp->sltNome->setValue(Value("SENZA CODICE"));
        w->segnaModifica();
        QVERIFY(w->btnSalva->isEnabled());
        const qsizetype prima = messaggi().size();
        digita(w->cp->sltCodFisc, QString::fromLatin1(cfBeta));
        QCOMPARE(messaggi().size(), prima);
        QCOMPARE(moduli(), 2);
        QCOMPARE(conta(db_, "SELECT COUNT(*) FROM ModRif WHERE codFisc = ?", {Value(cfBeta)}), 1);
        QCOMPARE(w->idModulo(), b);
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("BETA SRL"));
    }

    void eliminaERinumera()
    {
        prepara();
        addTE(cfBeta, "A");
        const int b = addTE(cfGamma, "B");
        const int c = addTE(cfAcme, "C");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        QVERIFY(w->mostraElemento(w->elementoDi(b)));
        w->cp->sltNome->setValue(Value("B MODIFICATO"));
        w->segnaModifica();
        sm.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Elimino modulo selezionato\nsei sicuro?")});
        QCOMPARE(colonna(w->lv, 2), (QStringList{"1", "2", "*"}));
        QCOMPARE(colonna(w->lv, 1).mid(0, 2), (QStringList{"A", "C"}));
        QCOMPARE(w->idModulo(), c);
        QVERIFY(!w->btnSalva->isEnabled());
        QCOMPARE(moduli(), 2);
        // The last one: "[Nuovo]" follows.
        sm.answer(vbYes);
        w->eliminaModulo();
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
    }

    // The list of the modules is a stop of the Tab walk (after "Salva modulo", marked once
    // the new carrier's name is typed): it shows the focus it takes, the module shown marked
    // in the highlight colours (grey without the focus); the arrows move the mark, Enter
    // shows the module marked, asking first, and on the module shown goes on to its first
    // field.
    void listaConLaTastiera()
    {
        prepara();
        addTE(cfBeta, "BETA SRL");
        const int g = addTE(cfGamma, "GAMMA SPA");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        // The colour of the row of `it`, past its texts.
        auto coloreRiga = [w](QTreeWidgetItem *it) {
            const QRect r = w->lv->visualItemRect(it);
            return QColor(w->lv->viewport()->grab().toImage().pixel(r.right() - 3, r.center().y()));
        };
        // The highlight colour, as the style fills a selection with it (a shade off at most).
        const QColor evidenza = w->lv->palette().color(QPalette::Active, QPalette::Highlight);
        auto evidenziata = [&](QTreeWidgetItem *it) {
            const QColor c = coloreRiga(it);
            return qAbs(c.red() - evidenza.red()) <= 8 && qAbs(c.green() - evidenza.green()) <= 8 && qAbs(c.blue() - evidenza.blue()) <= 8;
        };
        vai(w->cp->sltCodFisc);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(cfAcme));
        tasto(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("TRASPORTI SRL"));
        tasto(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->btnSalva));
        QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
        QVERIFY(!evidenziata(w->elementoNuovo()));
        tasto(Qt::Key_Tab);
        QVERIFY(w->lv->hasFocus());
        QVERIFY(evidenziata(w->elementoNuovo()));
        QCOMPARE(sm.boxes().size(), 0);
        // The mark up to the second carrier, Enter: the question, No, its module shown.
        tasto(Qt::Key_Up);
        QCOMPARE(w->lv->currentItem(), w->elementoDi(g));
        QCOMPARE(w->idModulo(), 0);
        sm.answer(vbNo);
        tasto(Qt::Key_Return);
        QCOMPARE(messaggi(), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        QCOMPARE(w->idModulo(), g);
        QCOMPARE(moduli(), 2);
        QVERIFY(w->cp->sltNome->Testo()->hasFocus());
        QVERIFY(!evidenziata(w->elementoDi(g)));
        // Back on the list, Enter on the module shown: on to its first field, nothing asked.
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w->lv->hasFocus());
        QVERIFY(evidenziata(w->elementoDi(g)));
        tasto(Qt::Key_Return);
        QVERIFY(w->cp->sltNome->Testo()->hasFocus());
        QCOMPARE(w->idModulo(), g);
        QCOMPARE(sm.boxes().size(), 1);
    }

    // Enter on another module of the list, the new carrier's code typed and taken, its name
    // typed: asked first. "Annulla" keeps everything as the user left it, the focus given back
    // to the code, the last field used, no further: the Enter is the list's own, not also the
    // window's move on to the next control. "Sì" stores the new carrier, then shows the one
    // chosen. With nothing typed but the code (the register has no firm for it: the name
    // empty), nothing is asked: nothing there is the user's to save, and the one chosen shows.
    void invioSullaListaFermato_data()
    {
        QTest::addColumn<bool>("nome");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("campo");   // the field with the focus then, after "Annulla"
        const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
        QTest::newRow("Annulla") << true << int(vbCancel) << QStringList{domanda} << "sltCodFisc";
        QTest::newRow("Sì") << true << int(vbYes) << QStringList{domanda} << QString();
        QTest::newRow("the code alone") << false << 0 << QStringList() << QString();
    }
    void invioSullaListaFermato()
    {
        QFETCH(bool, nome);
        QFETCH(int, risposta);
        QFETCH(QStringList, boxes);
        QFETCH(QString, campo);
        prepara();
        const int b = addTE(cfBeta, "BETA SRL");
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        // The code of a new carrier taken (its name then typed, taken on the way back up),
        // then back up to the list above it.
        vai(w->cp->sltCodFisc);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(cfAcme));
        tasto(Qt::Key_Tab);
        QVERIFY(w->cp->sltNome->Testo()->hasFocus());
        if (nome) QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ACME SRL"));
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        tasto(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w->lv->hasFocus());
        QCOMPARE(sm.boxes().size(), 0);
        tasto(Qt::Key_Up);
        QCOMPARE(w->lv->currentItem(), w->elementoDi(b));
        if (risposta) sm.answer(risposta);
        tasto(Qt::Key_Return);
        QCOMPARE(messaggi(), boxes);
        if (risposta != vbCancel) {
            QCOMPARE(w->idModulo(), b);
            QCOMPARE(moduli(), risposta == vbYes ? 2 : 1);
            return;
        }
        QWidget *f = QApplication::focusWidget();
        QCOMPARE(f && f->parentWidget() ? f->parentWidget()->objectName() : QString(), campo);
        QCOMPARE(w->idModulo(), 0);
        QCOMPARE(w->lv->currentItem(), w->elementoNuovo());
        QCOMPARE(w->cp->sltCodFisc->Text(), QString::fromLatin1(cfAcme));
        QCOMPARE(w->cp->sltNome->Text(), QStringLiteral("ACME SRL"));
        QCOMPARE(moduli(), 1);
    }

    void virgolettaNelCodice()
    {
        prepara();
        QVERIFY(parti());
        ScriptedMessages sm;
        auto *w = apri<TE_SP>();
        mostra(w);
        // A code with a quote (pasted past the key filter): the normal question, and No
        // keeps the focus with the code re-checked next time.
        vai(w->cp->sltCodFisc);
        auto *e = qobject_cast<QLineEdit *>(w->cp->sltCodFisc->Testo());
        QVERIFY(e);
        e->setText(QStringLiteral("AB'12"));
        sm.answer(vbNo);
        QTest::keyClick(e, Qt::Key_Tab);
        pump();
        QCOMPARE(messaggi().last(), QStringLiteral("Attenzione, codice fiscale formalmente errato,\nconfermi codice digiato?"));
        sm.answer(vbYes);
        QTest::keyClick(e, Qt::Key_Tab);
        pump();
        QCOMPARE(w->cp->codFiscMostrato, w->cp->sltCodFisc->Text());
        digita(w->cp->sltNome, QStringLiteral("X"));
        QVERIFY(w->salvaModulo());
        QCOMPARE(scalar(db_, "SELECT codFisc FROM ModRif").toString(), w->cp->codFiscMostrato);
    }
};

QTEST_MAIN(TestModTE)
#include "tst_modte.moc"
