// The waste sheet RIF: opening, code entry, save, delete, closing, module buttons and
// the docking of a child below the sheet.
#include <QtTest>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "rifTest.h"
#include "SezRif.h"
#include "sheetDock.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "msgservice.h"
#include "twips.h"
#include "shellIcons.h"
#include "dbClass.h"
#include "sqldb.h"

using namespace riftest;

// The expected texts below are written with plain \n, so a box text goes through this before it is
// compared; otherwise a different kind of line break in the message would fail a test whose words
// are right.
static QString norm(const QString &t) { return msgstyle::normalizeLineBreaks(t); }

// Qt Test runs init before and cleanup after each data row, so a row starts from its own database,
// declaration and freshly opened sheet. The temporary directory is a member and is shared by the
// whole run. Tests act on the sheet through comando, digita and nav, queue the answers to its
// boxes in a ScriptedMessages, and then check both the widgets and the stored rows.
class TestRif : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Database of the running case, set by apri or by the tests that build their own data. scalar,
    // insert and exec take it to check what was really stored, whatever the sheet shows.
    QString db_;
    int sa1_ = 0;

    // Builds the data first and starts the program last. The ids list receives one RifID per code,
    // in the order of codici, so ids[1] belongs to the second code. The result is null when start
    // fails, which is why callers check it before use.
    SezRif *apri(const QStringList &codici = {}, int rifID = 0, QList<int> *ids = nullptr)
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        for (const QString &c : codici) {
            const int id = addSheet(db_, sa1_, c);
            if (ids) ids->append(id);
        }
        // start receives only the directory, so the database, the declaration and the remembered
        // sheet reach the program through this ini file. It has to be written before start.
        writeIni(dir_.path(), db_, sa1_, rifID);
        if (!start(dir_.path())) return nullptr;
        return apriRIF();
    }
    // Types a code as the field's exit check takes it.
    static bool digita(SezRif *s, const QString &code)
    {
        // Setting the value and calling the check directly avoids depending on focus changes. The
        // result is true when the code is accepted.
        s->slt[0]->setValue(Value(code));
        return s->validaCodice();
    }

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        setUpCase();
    }
    void cleanup() { tearDown(); }

    // The full height is the work area but never less than 8355 twips: 6000 gives 8355, while
    // 12000 stays 12000. The same minimum returns in the layout test and in the low work area
    // test, so the three must change together.
    void fullHeightIsAFunctionOfTheWorkArea_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("attesa");
        QTest::newRow("lower") << 6000 << 8355;
        QTest::newRow("equal") << 8355 << 8355;
        QTest::newRow("higher") << 12000 << 12000;
    }
    void fullHeightIsAFunctionOfTheWorkArea()
    {
        QFETCH(int, area);
        QFETCH(int, attesa);
        QCOMPARE(sheetDock::altezzaPienaTwips(area), attesa);
        // The pixel variant must agree with the twips one converted afterwards, so the minimum
        // holds in either unit.
        QCOMPARE(sheetDock::altezzaPienaPixel(twips::twipsToPixels(area)), twips::twipsToPixels(attesa));
    }

    void declarationWithoutSheets()
    {
        ScriptedMessages msg;
        SezRif *s = apri();
        QVERIFY(s);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda RIF"));
        QVERIFY(s->slt[0]->Text().isEmpty());
        // With no code and no saved row there is nothing to save (7), to delete (9) or to attach a
        // module to (the other indexes).
        for (int i : {3, 4, 5, 6, 10, 9, 7}) QVERIFY2(!s->slb[size_t(i)]->isEnabled(), qPrintable(QString::number(i)));
        QCOMPARE(s->lblGiacenza->Caption(),
                 QStringLiteral("Rifiuto in giacenza presso il produttore al 31/12/2025 in attesa di essere conferito a terzi"));
        QCOMPARE(s->windowTitle(), QStringLiteral("Scheda RIF - Rifiuti"));
        // The frame in the work area shows picture 4 of the window icons.
        QCOMPARE(s->dock()->cornice()->windowIcon().pixmap(32, 32).toImage(), imgMenu(4).pixmap(32, 32).toImage());
        QCOMPARE(formCorrente, 4);
        // With no sheets the list button must do nothing: formAttivo stays 0, meaning no child is
        // open, and the sheet is not disabled as it would be under an open child.
        s->comando(0);
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->isEnabled());
    }

    void listButtonNeedsTwoSheets()
    {
        // One sheet is the case just below the limit: the list has nothing to choose from, so no
        // child may be docked.
        SezRif *s = apri({QStringLiteral("150101")});
        QVERIFY(s);
        s->comando(0);
        QCOMPARE(formAttivo, 0);
        QVERIFY(!s->dock()->apertoFiglio());
    }

    // The remembered RifID is honoured only if it is a sheet of the current declaration. Both rows
    // break that in a different way, and both must fall back to the last sheet of the declaration,
    // here 2 of 2.
    void rememberedSheetElsewhereOpensTheLast_data()
    {
        QTest::addColumn<bool>("altraDichiarazione");
        QTest::newRow("deleted sheet") << false;
        QTest::newRow("other declaration") << true;
    }
    void rememberedSheetElsewhereOpensTheLast()
    {
        QFETCH(bool, altraDichiarazione);
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        addSheet(db_, sa1_, QStringLiteral("150101"));
        const int ultima = addSheet(db_, sa1_, QStringLiteral("170504"));
        int ricordata = 9999;
        // This row really exists but hangs from a second declaration, and it is added after the
        // others. A lookup by RifID alone, or a search for the last sheet that ignores the
        // declaration, would show 150102.
        if (altraDichiarazione) ricordata = addSheet(db_, addDeclaration(db_, QStringLiteral("ALTRA")), QStringLiteral("150102"));
        writeIni(dir_.path(), db_, sa1_, ricordata);
        QVERIFY(start(dir_.path()));
        SezRif *s = apriRIF();
        QVERIFY(s);
        QCOMPARE(s->idRifCorrente(), ultima);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 2 di 2"));
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("terra e rocce, diverse da quelle di cui alla voce 17 05 03"));
    }

    // The filter decides how general a code may be. Filter 0 refuses the sub-chapter 150100,
    // filter 2 takes it but refuses the chapter 150000, and filter 4 takes both. A code missing
    // from the catalogue gets the other message, whatever the filter.
    void codeEntry_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("accettato");
        const QString nt = QStringLiteral("Attenzione, codice rifiuto non trovato: ");
        const QString ns = QStringLiteral("Attenzione, codice rifiuto non selezionabile: ");
        QTest::newRow("unknown") << 0 << "999999" << nt + "999999" << false;
        // An apostrophe would end a quoted SQL literal if the code were pasted into the query
        // text. It must be reported as an ordinary unknown code, with the apostrophe kept in the
        // message.
        QTest::newRow("quote") << 0 << "15'101" << nt + "15'101" << false;
        QTest::newRow("sub-chapter, filter 0") << 0 << "150100" << ns + "150100" << false;
        QTest::newRow("code, filter 0") << 0 << "150102" << "" << true;
        QTest::newRow("sub-chapter, filter 2") << 2 << "150100" << "" << true;
        QTest::newRow("chapter, filter 2") << 2 << "150000" << ns + "150000" << false;
        QTest::newRow("sub-chapter, filter 4") << 4 << "150100" << "" << true;
        QTest::newRow("chapter, filter 4") << 4 << "150000" << "" << true;
    }
    void codeEntry()
    {
        QFETCH(int, filtro);
        QFETCH(QString, codice);
        QFETCH(QString, messaggio);
        QFETCH(bool, accettato);
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        // The filter is a global read when the code is checked, so it is set after the sheet is
        // open and before the code is typed.
        filtroRifiuto = filtro;
        ScriptedMessages msg;
        QCOMPARE(digita(s, codice), accettato);
        // Either way the sheet leaves the saved 170504. An accepted code starts a new sheet with
        // RifID 0, while a refused one leaves no accepted code and no description but keeps the
        // typed text in the field, so that the user can correct it.
        if (messaggio.isEmpty()) {
            QVERIFY(msg.boxes().isEmpty());
            QCOMPARE(s->codRifCorrente(), codice);
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda RIF"));
            QVERIFY(!s->slt[1]->Text().isEmpty());
            QVERIFY(s->slb[6]->isEnabled());   // "Modulo MG" on a new sheet with a code
            QVERIFY(!s->slb[3]->isEnabled());
        } else {
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(norm(msg.boxes().first().text), messaggio);
            QCOMPARE(s->codRifCorrente(), QString());
            QVERIFY(s->slt[1]->Text().isEmpty());
            QCOMPARE(s->slt[0]->Text(), codice);
        }
    }

    // Retyping the code of the open sheet counts as accepted but is not a duplicate: no question
    // is asked and the sheet keeps its RifID. Without this case, merely leaving the field would
    // question the user about the sheet already on screen.
    void sameCodeChangesNothing()
    {
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        ScriptedMessages msg;
        const int id = s->idRifCorrente();
        QVERIFY(digita(s, QStringLiteral("170504")));
        QCOMPARE(s->idRifCorrente(), id);
        QVERIFY(msg.boxes().isEmpty());
    }

    void duplicateQuestion_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("No shows it") << int(vbNo);
        QTest::newRow("Yes a new one") << int(vbYes);
    }
    // The last sheet, 170504, is open and the code of the first is typed. No moves to the existing
    // sheet, 1 of 2; Yes keeps the code with RifID 0 and fills in its description, so a
    // declaration may hold two sheets with the same code.
    void duplicateQuestion()
    {
        QFETCH(int, risposta);
        QList<int> ids;
        SezRif *s = apri({QStringLiteral("150101"), QStringLiteral("170504")}, 0, &ids);
        QVERIFY(s);
        QCOMPARE(s->idRifCorrente(), ids[1]);
        ScriptedMessages msg;
        msg.answer(risposta);
        digita(s, QStringLiteral("150101"));
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, scheda rifiuto già presente,\nvuoi inserirne una nuova?"));
        // These bits of the style choose the default button; zero means the first one, which is
        // Yes in a Yes/No box.
        QCOMPARE(msg.boxes().first().style & 0xF00, 0);   // default Yes
        if (risposta == vbNo) {
            QCOMPARE(s->idRifCorrente(), ids[0]);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 1 di 2"));
        } else {
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(s->codRifCorrente(), QStringLiteral("150101"));
            QCOMPARE(s->slt[1]->Text(), QStringLiteral("imballaggi di carta e cartone"));
            QCOMPARE(s->nav->Value(), 2);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda RIF"));
        }
    }

    // Typing another code over a saved sheet is not a rename. The stored row keeps 170504 while
    // the form goes on as a sheet for 150102, and since nothing was pending there is no save
    // question.
    void otherValidCodeLeavesSavedSheetUntouched()
    {
        QList<int> ids;
        SezRif *s = apri({QStringLiteral("170504")}, 0, &ids);
        QVERIFY(s);
        ScriptedMessages msg;
        QVERIFY(digita(s, QStringLiteral("150102")));
        QVERIFY(msg.boxes().isEmpty());
        QCOMPARE(scalar(db_, QStringLiteral("SELECT rifCod FROM SezRif WHERE RifID = ?"), {Value(ids[0])}).toString(),
                 QStringLiteral("170504"));
        QCOMPARE(s->codRifCorrente(), QStringLiteral("150102"));
    }

    // A code that is not in the catalogue, or that the filter refuses, over a sheet with
    // pending changes: after its message the save question; Cancel, or a refused save,
    // keeps the sheet and its accepted code.
    void unknownCodeOverChangedSheet_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("controlloFallito");
        QTest::addColumn<bool>("tenuta");
        QTest::newRow("unknown, Cancel keeps the sheet") << "999999" << int(vbCancel) << false << true;
        QTest::newRow("unknown, No drops it") << "999999" << int(vbNo) << false << false;
        QTest::newRow("unknown, Yes saves") << "999999" << int(vbYes) << false << false;
        QTest::newRow("unknown, Yes refused keeps it") << "999999" << int(vbYes) << true << true;
        QTest::newRow("not selectable, Cancel keeps") << "150100" << int(vbCancel) << false << true;
        QTest::newRow("not selectable, Yes saves") << "150100" << int(vbYes) << false << false;
    }
    void unknownCodeOverChangedSheet()
    {
        QFETCH(QString, codice);
        QFETCH(int, risposta);
        QFETCH(bool, controlloFallito);
        QFETCH(bool, tenuta);
        QList<int> ids;
        SezRif *s = apri({QStringLiteral("170504")}, 0, &ids);
        QVERIFY(s);
        // The stored quantity starts at 1.0, so 7.5 tells apart a value that was written from one
        // that is only on screen.
        s->slt[2]->setValue(Value(7.5));
        s->form()->setModified(true);
        if (controlloFallito) s->chk[0]->setChecked(false);   // no physical state left
        ScriptedMessages msg;
        // Answers are used in the order of the boxes: OK for the message about the code, then the
        // reply to the save question. When the save is refused by its own check, a third box
        // follows.
        msg.answer(vbOK).answer(risposta);
        QVERIFY(!digita(s, codice));
        QCOMPARE(msg.boxes().size(), controlloFallito ? 3 : 2);
        QVERIFY(norm(msg.boxes().at(0).text).endsWith(QStringLiteral(": ") + codice));
        QCOMPARE(norm(msg.boxes().at(1).text), QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        const double salvata = scalar(db_, QStringLiteral("SELECT qtaProd FROM SezRif WHERE RifID = ?"), {Value(ids[0])}).toDouble();
        if (tenuta) {
            QCOMPARE(s->codRifCorrente(), QStringLiteral("170504"));
            QCOMPARE(s->slt[0]->Text(), QStringLiteral("170504"));
            QCOMPARE(s->idRifCorrente(), ids[0]);
            QVERIFY(s->slb[7]->isEnabled());
            QCOMPARE(s->slt[2]->value().toDouble(), 7.5);
            QVERIFY(!s->slt[1]->Text().isEmpty());
        } else {
            QCOMPARE(s->codRifCorrente(), QString());
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(s->slt[0]->Text(), codice);
            QVERIFY(s->slt[1]->Text().isEmpty());
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda RIF"));
        }
        // The row changes only when the answer is Yes and the check passes. In the row "unknown,
        // Yes saves" the form ends up empty with RifID 0, yet the old sheet holds 7.5 in the
        // database.
        QCOMPARE(salvata, risposta == vbYes && !controlloFallito ? 7.5 : 1.0);
    }

    // An answer of 0 means that no question is expected, so none is queued. A missing physical
    // state refuses the save outright, while a missing quantity only asks, and Yes stores the
    // sheet without it.
    void save_data()
    {
        QTest::addColumn<bool>("stato");
        QTest::addColumn<double>("quantita");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<bool>("salvata");
        QTest::newRow("no state") << false << 5.0 << 0 << "Attenzione, selezionare almeno uno \"STATO FISICO\"" << false;
        QTest::newRow("no quantity, No") << true << 0.0 << int(vbNo)
                                         << "Attenzione, nessuna quantità inserita, salvo lo stesso la scheda?" << false;
        QTest::newRow("no quantity, Yes") << true << 0.0 << int(vbYes)
                                          << "Attenzione, nessuna quantità inserita, salvo lo stesso la scheda?" << true;
        QTest::newRow("complete") << true << 5.0 << 0 << "" << true;
    }
    void save()
    {
        QFETCH(bool, stato);
        QFETCH(double, quantita);
        QFETCH(int, risposta);
        QFETCH(QString, messaggio);
        QFETCH(bool, salvata);
        SezRif *s = apri();
        QVERIFY(s);
        QVERIFY(digita(s, QStringLiteral("150102")));
        s->chk[3]->setChecked(stato);
        s->chk[5]->setChecked(stato);
        // The quantity goes in field 9 and not in field 2, which shows that a quantity elsewhere
        // on the sheet is enough to avoid the question.
        s->slt[9]->setValue(Value(quantita));
        ScriptedMessages msg;
        if (risposta) msg.answer(risposta);
        QCOMPARE(s->salvaScheda() == SezRif::Esito::Salvata, salvata);
        if (messaggio.isEmpty()) QVERIFY(msg.boxes().isEmpty());
        else QCOMPARE(norm(msg.boxes().first().text), messaggio);
        const int n = scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezRif WHERE saID = ?"), {Value(sa1_)}).toLong();
        QCOMPARE(n, salvata ? 1 : 0);
        if (salvata) {
            QVERIFY(s->idRifCorrente() > 0);
            // qub->RifID is the shared id that the module tests also check, so it must follow the
            // new row as soon as the sheet is saved.
            QCOMPARE(qub->RifID, s->idRifCorrente());
            QVERIFY(!s->slb[7]->isEnabled());
            QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF 1 di 1"));
            // Ticked states are -1, the others 0, tested "<> 0".
            QCOMPARE(scalar(db_, QStringLiteral("SELECT sfLiquido FROM SezRif")).toLong(), -1);
            QCOMPARE(scalar(db_, QStringLiteral("SELECT sfVischioso FROM SezRif")).toLong(), -1);
            QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezRif WHERE sfSolidoP <> 0 OR sfAltro <> 0")).toLong(), 0);
            QCOMPARE(scalar(db_, QStringLiteral("SELECT rifCod FROM SezRif")).toString(), QStringLiteral("150102"));
        } else {
            QCOMPARE(s->idRifCorrente(), 0);
        }
    }

    void saveWithoutAcceptedCodeIsRefused_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("empty") << "";
        QTest::newRow("typed, not accepted") << "999999";
    }
    // The save goes by the accepted code and not by the text in the field: after a refused 999999
    // the field is filled, yet the save must stop just as it does with an empty one.
    void saveWithoutAcceptedCodeIsRefused()
    {
        QFETCH(QString, testo);
        SezRif *s = apri();
        QVERIFY(s);
        if (!testo.isEmpty()) {
            // This inner object takes the box raised by the typed code and ends with the block, so
            // the later one counts only the boxes of the save.
            ScriptedMessages m;
            digita(s, testo);
        }
        // State and quantity are filled in so that the missing code is the only possible reason
        // for the refusal.
        s->chk[0]->setChecked(true);
        s->slt[2]->setValue(Value(3));
        s->form()->setModified(true);
        ScriptedMessages msg;
        QCOMPARE(s->salvaScheda(), SezRif::Esito::Rifiutata);
        QCOMPARE(msg.boxes().size(), 1);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, codice rifiuto obbligatorio."));
        QVERIFY(s->slb[7]->isEnabled());
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezRif")).toLong(), 0);
    }

    void failedWriteIsRefused()
    {
        QList<int> ids;
        SezRif *s = apri({QStringLiteral("170504")}, 0, &ids);
        QVERIFY(s);
        // The trigger aborts the UPDATE inside SQLite after the sheet's own checks have passed.
        // That separates Fallita, a failed write, from Rifiutata, a failed check; in both cases
        // the changes stay pending.
        exec(db_, QStringLiteral("CREATE TRIGGER nowrite BEFORE UPDATE ON SezRif BEGIN SELECT RAISE(ABORT, 'sola lettura'); END"));
        s->slt[2]->setValue(Value(9));
        s->form()->setModified(true);
        ScriptedMessages msg;
        QCOMPARE(s->salvaScheda(), SezRif::Esito::Fallita);
        QCOMPARE(msg.boxes().size(), 1);
        QVERIFY(s->slb[7]->isEnabled());
        QCOMPARE(s->idRifCorrente(), ids[0]);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT qtaProd FROM SezRif")).toDouble(), 1.0);
    }

    // A file that cannot be written: the save and the delete are refused with the error
    // box; the sheet keeps its values, its changed flag and its row.
    void readOnlyFile_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::newRow("changed sheet") << "modifica";
        QTest::newRow("new sheet") << "nuova";
        QTest::newRow("delete") << "elimina";
    }
    void readOnlyFile()
    {
        QFETCH(QString, azione);
        QList<int> ids;
        SezRif *s = apri({QStringLiteral("150101"), QStringLiteral("170504")}, 0, &ids);
        QVERIFY(s);
        if (azione == QLatin1String("nuova")) {
            QVERIFY(digita(s, QStringLiteral("150102")));
            s->chk[2]->setChecked(true);
            s->slt[2]->setValue(Value(4));
        } else if (azione == QLatin1String("modifica")) {
            s->slt[2]->setValue(Value(9));
            s->form()->setModified(true);
        }
        const QString etichetta = s->nav->labelText();
        const bool prima = s->slb[7]->isEnabled();
        // query_only makes SQLite refuse writes on this connection, the one the program itself
        // uses, while reads go on working. It must be switched off again before the retry below.
        QVERIFY(db->qubCnn.exec("PRAGMA query_only = ON"));
        ScriptedMessages msg;
        if (azione == QLatin1String("elimina")) {
            msg.answer(vbYes);
            s->comando(9);
            // The confirmation comes first and the error second. The sheet must still be shown,
            // because its row was not removed.
            QCOMPARE(msg.boxes().size(), 2);
            QCOMPARE(msg.boxes().at(1).icon, vbCritical);
            QCOMPARE(s->idRifCorrente(), ids[1]);
            QCOMPARE(s->slt[0]->Text(), QStringLiteral("170504"));
        } else {
            s->comando(7);
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().first().icon, vbCritical);
            QVERIFY(s->slb[7]->isEnabled());
            QCOMPARE(s->slt[2]->value().toDouble(), azione == QLatin1String("nuova") ? 4.0 : 9.0);
            QCOMPARE(s->idRifCorrente(), azione == QLatin1String("nuova") ? 0 : ids[1]);
        }
        QCOMPARE(s->slb[7]->isEnabled(), azione == QLatin1String("elimina") ? prima : true);
        QCOMPARE(s->nav->labelText(), etichetta);
        QVERIFY(db->qubCnn.exec("PRAGMA query_only = OFF"));
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezRif")).toLong(), 2);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT qtaProd FROM SezRif WHERE RifID = ?"), {Value(ids[1])}).toDouble(), 1.0);
        // Writable again: the next save writes the sheet once.
        if (azione != QLatin1String("elimina")) {
            // The failed attempt must leave nothing half done: the retry brings the count from 2
            // to 3 for a new sheet, and leaves it at 2 for a changed one.
            s->comando(7);
            QVERIFY(!s->slb[7]->isEnabled());
            QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM SezRif")).toLong(), azione == QLatin1String("nuova") ? 3 : 2);
        }
    }

    // Everything of the sheet, its bottom band included, fits in the smallest full
    // height (8355 twips with the window's frame).
    void layoutFitsTheMinimumHeight()
    {
        SezRif *s = apri({QStringLiteral("150101")});
        QVERIFY(s);
        QWidget *c = s->dock()->cornice();
        // The frame is resized, not the sheet, because the minimum includes the window's border
        // and title. The events are then processed so that the geometries read below are the final
        // ones.
        c->resize(800, twips::twipsToPixels(8355));
        QCoreApplication::processEvents();
        QVERIFY(s->height() < twips::twipsToPixels(8355));
        QVERIFY2(s->sllBottoni->geometry().bottom() < s->height(),
                 qPrintable(QStringLiteral("%1 >= %2").arg(s->sllBottoni->geometry().bottom()).arg(s->height())));
        for (QCheckBox *k : s->chk) QVERIFY(k->geometry().right() < s->sllStato->width());
        QVERIFY(s->lblGiacenza->width() >= s->lblGiacenza->fontMetrics().horizontalAdvance(s->lblGiacenza->Caption()));
    }

    void missingCatalogueCodeShowsNoDescription()
    {
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        const int a = addSheet(db_, sa1_, QStringLiteral("150101"));
        addSheet(db_, sa1_, QStringLiteral("160101"));   // not in the catalogue
        writeIni(dir_.path(), db_, sa1_, a);
        QVERIFY(start(dir_.path()));
        SezRif *s = apriRIF();
        QVERIFY(s);
        QCOMPARE(s->slt[1]->Text(), QStringLiteral("imballaggi di carta e cartone"));
        // Moves to the next sheet. The first one has a description, so this proves that the old
        // text is cleared and not left beside a code it does not belong to.
        s->nav->press(2);
        QCOMPARE(s->codRifCorrente(), QStringLiteral("160101"));
        QCOMPARE(s->slt[1]->Text(), QString());
    }

    void deleteRepositions_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<int>("attesa");   // index of the sheet shown after, -1 a new sheet
        QTest::newRow("last shows the previous") << 3 << 3 << 1;
        QTest::newRow("middle shows the next") << 3 << 2 << 2;
        QTest::newRow("only one leaves a new sheet") << 1 << 1 << -1;
    }
    // After a delete the sheet that takes the freed position is shown, or the previous one if the
    // last was deleted. Deleting 2 of 3 shows the old third as 2 of 2; deleting 3 of 3 shows the
    // second, also as 2 of 2.
    void deleteRepositions()
    {
        QFETCH(int, righe);
        QFETCH(int, posizione);
        QFETCH(int, attesa);
        const QStringList tutti{QStringLiteral("150101"), QStringLiteral("150102"), QStringLiteral("170504")};
        QList<int> ids;
        SezRif *s = apri(tutti.mid(0, righe), 0, &ids);
        QVERIFY(s);
        // A module row and a RecRif row below it are added to the sheet, so the delete has to
        // clear both levels. RecRif refers only to mrID, so its rows can be found only through
        // ModRif.
        const int mr = int(insert(db_, QStringLiteral("INSERT INTO ModRif (RifID, tipoMod) VALUES (?, 2)"), {Value(ids[posizione - 1])}));
        insert(db_, QStringLiteral("INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R1', 0, 1)"), {Value(mr)});
        while (s->nav->Value() != posizione) s->nav->press(s->nav->Value() < posizione ? 2 : 1);
        ScriptedMessages msg;
        msg.answer(vbYes);
        s->comando(9);
        QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Elimino scheda RIF e relativi moduli,\nsei sicuro?"));
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM ModRif")).toLong(), 0);
        QCOMPARE(scalar(db_, QStringLiteral("SELECT COUNT(*) FROM RecRif")).toLong(), 0);
        if (attesa < 0) {
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova scheda RIF"));
            QVERIFY(s->slt[0]->Text().isEmpty());
        } else {
            QCOMPARE(s->idRifCorrente(), ids[attesa]);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Scheda RIF %1 di %2").arg(qMin(posizione, righe - 1)).arg(righe - 1));
        }
    }

    void closeChangedYesFailingCheckStaysOpen()
    {
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        QPointer<SezRif> guard(s);
        // Unticking the state both marks the sheet as changed, as the enabled save button shows,
        // and makes the later save fail.
        s->chk[0]->setChecked(false);   // no physical state: the check fails
        QVERIFY(s->slb[7]->isEnabled());
        ScriptedMessages msg;
        msg.answer(vbYes);
        s->comando(2);
        // Lets a pending close and destruction take place. The QPointer would then be null, so
        // finding it still set proves that the window really stayed open.
        pump();
        QVERIFY(guard);
        QCOMPARE(msg.boxes().size(), 2);
        QCOMPARE(formCorrente, 4);
    }

    void closeOnNewSheetLeavesRifIdZero()
    {
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        QVERIFY(qub->RifID > 0);
        // Starts a new sheet while qub->RifID still holds the saved one. Closing from here must
        // reset it to 0, or the id of a sheet that was no longer shown would stay behind.
        s->comando(8);
        QPointer<SezRif> guard(s);
        s->comando(2);
        pump();
        QVERIFY(!guard);
        QCOMPARE(qub->RifID, 0);
    }

    void noticeBeforeModuleMG_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::newRow("packaging") << "150101" << "ATTENZIONE:"
                                   << "\"Comunicazione Imballaggi - Sezione gestori rifiuti di imballaggio\"";
        QTest::newRow("RAEE") << "200121" << "ATTENZIONE:" << "devono compilare la \"Comunicazione RAEE\"";
        QTest::newRow("other") << "170504" << "" << "";
    }
    void noticeBeforeModuleMG()
    {
        QFETCH(QString, codice);
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        SezRif *s = apri({codice});
        QVERIFY(s);
        // Module buttons open something only once openers are registered, so this must come before
        // the button is pressed.
        registraModuliFinti();
        ScriptedMessages msg;
        s->comando(6);
        if (inizio.isEmpty()) {
            QVERIFY(msg.boxes().isEmpty());
        } else {
            QCOMPARE(msg.boxes().size(), 1);
            const QStringList righe = norm(msg.boxes().first().text).split(QLatin1Char('\n'));
            QCOMPARE(righe.size(), 4);
            QCOMPARE(righe.first(), inizio);
            QCOMPARE(righe.last(), fine);
        }
        QCOMPARE(formAttivo, 4);
        QCOMPARE(moduliAperti(), 1);
    }

    void moduleMGOnNewSheetSavesFirst_data()
    {
        QTest::addColumn<bool>("stato");
        QTest::newRow("saved, then opened") << true;
        QTest::newRow("refused: nothing shrinks") << false;
    }
    // A module needs the RifID of its sheet, so a new sheet is saved before the module opens. If
    // the save is refused, the sheet must not yet have been shrunk, disabled or stripped of its
    // button band.
    void moduleMGOnNewSheetSavesFirst()
    {
        QFETCH(bool, stato);
        SezRif *s = apri();
        QVERIFY(s);
        registraModuliFinti();
        QVERIFY(digita(s, QStringLiteral("170504")));
        s->chk[1]->setChecked(stato);
        s->slt[2]->setValue(Value(4));
        const int altezza = s->dock()->cornice()->height();
        ScriptedMessages msg;
        s->comando(6);
        if (stato) {
            QVERIFY(s->idRifCorrente() > 0);
            QCOMPARE(qub->RifID, s->idRifCorrente());
            QCOMPARE(formAttivo, 4);
            QVERIFY(!s->isEnabled());
        } else {
            QCOMPARE(norm(msg.boxes().first().text), QStringLiteral("Attenzione, selezionare almeno uno \"STATO FISICO\""));
            QCOMPARE(s->idRifCorrente(), 0);
            QCOMPARE(formAttivo, 0);
            QCOMPARE(moduliAperti(), 0);
            QCOMPARE(s->dock()->cornice()->height(), altezza);
            QVERIFY(s->isEnabled());
            QVERIFY(s->sllBottoni->isVisible());
        }
    }

    void moduleDocksBelowAndRestores()
    {
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        registraModuliFinti();
        mainForm *m = mainForm::instance();
        QWidget *c = s->dock()->cornice();
        const int piena = c->height();
        s->slt[9]->setValue(Value(2));
        s->kgt[7]->setValue(Value(2));   // 2 t
        s->slt[10]->setValue(Value(500));  // 500 kg
        s->slt[0]->setFocus();
        s->comando(5);                    // "Moduli DR"
        QCOMPARE(formAttivo, 2);
        QCOMPARE(qub->RifRecup, ::Currency::fromInt(502));
        QCOMPARE(qub->RifID, s->idRifCorrente());
        QCOMPARE(qub->RifCodice, QStringLiteral("170504"));
        QVERIFY(c->height() < piena);
        // Under a module the sheet shrinks to its heading, and the module takes the rest of the
        // work area: it starts at the lower edge of the frame and spans the full width.
        QCOMPARE(c->height(), s->dock()->altezzaTestata());
        // isHidden looks at the widget's own flag, so the result does not depend on whether its
        // parents are visible.
        QVERIFY(s->sllBottoni->isHidden());
        QVERIFY(!s->isEnabled());
        QVERIFY(!s->slb[0]->isEnabled());
        QVERIFY(!s->slb[1]->isEnabled());
        QVERIFY(!s->nav->isEnabled());
        FakeModulo *f = ultimoModulo();
        QVERIFY(f);
        auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->y(), c->y() + c->height());
        QCOMPARE(sub->width(), m->area()->viewport()->width());
        QCOMPARE(sub->height(), m->area()->viewport()->height() - c->height());
        // A second press of the same code does nothing.
        QVERIFY(!s->apriModulo(2));
        QCOMPARE(moduliAperti(), 1);
        // Closing the module must undo every change made when it was docked. The height is worked
        // out again from the current work area, and the checks wait for the pending events.
        f->close();
        pump();
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->isEnabled());
        QVERIFY(!s->sllBottoni->isHidden());
        QVERIFY(s->slb[0]->isEnabled() && s->slb[1]->isEnabled() && s->nav->isEnabled());
        QCOMPARE(c->height(), sheetDock::altezzaPienaPixel(m->area()->viewport()->height()));
    }

    // No openers are registered here. A button that finds none must leave the sheet at full height
    // and enabled, since no child would ever close and restore it.
    void moduleButtonsWithoutOpenerOpenNothing()
    {
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        const int h = s->dock()->cornice()->height();
        for (int i : {3, 4, 5, 10}) s->comando(i);
        QCOMPARE(formAttivo, 0);
        QCOMPARE(s->dock()->cornice()->height(), h);
        QVERIFY(s->isEnabled());
    }

    void restoredHeightIsTheMinimumOnALowWorkArea()
    {
        SezRif *s = apri({QStringLiteral("170504")});
        QVERIFY(s);
        registraModuliFinti();
        mainForm *m = mainForm::instance();
        // The flag is needed only while the window is resized, and is put back once the events
        // have been handled. At 15 twips to the pixel, 8355 twips are 557 pixels, so a window 450
        // high leaves a work area below the minimum.
        sviluppo = true;   // a window that is not always maximized
        m->showNormal();
        m->resize(900, 450);
        pump();
        sviluppo = false;
        QVERIFY(m->area()->viewport()->height() < twips::twipsToPixels(8355));
        s->comando(5);
        FakeModulo *f = ultimoModulo();
        QVERIFY(f);
        auto *sub = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        // The room below the heading may run out on so low a work area, so the expected height
        // stops at zero instead of going negative.
        QCOMPARE(sub->height(), qMax(0, m->area()->viewport()->height() - s->dock()->cornice()->height()));
        f->close();
        pump();
        // The sheet returns to the minimum and not to the height of the work area, even though it
        // then extends beyond it.
        QCOMPARE(s->dock()->cornice()->height(), twips::twipsToPixels(8355));
    }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestRif)
#include "tst_rif.moc"
