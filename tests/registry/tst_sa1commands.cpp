// The commands of SA1: deleting a local unit with its tree, the copy of a declaration
// from the previous year, the copy of the local unit's address into the registered
// office, the lists of declarations, firms and activities, the summary button.
#include <QtTest>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QTreeWidget>
#include "sa1Test.h"
#include "SezAnag.h"
#include "SA2.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "tbButton.h"
#include "comboCom.h"
#include "hNav.h"
#include "immagini.h"

using namespace sa1test;

namespace {
// A declaration with a sheet of every kind below it and a module and an operation row.
void alberoCompleto(const QString &path, int saID)
{
    // Each insert hands back the key of its new row, which the next level needs as its parent:
    // saID leads to SezRif, its key to ModRif and that one's key to RecRif. SezInt and ModInt are
    // chained the same way, so the order of the statements matters.
    const qint64 rif = insert(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", {Value(saID)});
    const qint64 mr = insert(path, "INSERT INTO ModRif (RifID, tipoMod) VALUES (?, 4)", {Value(rif)});
    exec(path, "INSERT INTO RecRif (mrID, Posizione, Codice) VALUES (?, 1, 'R1')", {Value(mr)});
    exec(path, "INSERT INTO SaAut (saID) VALUES (?)", {Value(saID)});
    exec(path, "INSERT INTO SezRic (saID) VALUES (?)", {Value(saID)});
    const qint64 in = insert(path, "INSERT INTO SezInt (saID, rifCod) VALUES (?, '150101')", {Value(saID)});
    exec(path, "INSERT INTO ModInt (IntID, tipoMod) VALUES (?, 1)", {Value(in)});
}

// Adds up the rows of a declaration's tree. One built by alberoCompleto gives 7: one in each of
// the five tables keyed by saID, one ModRif and one RecRif. ModInt is not counted, and RecRif is
// counted over the whole table, so the figure belongs to a single declaration only when no other
// has RecRif rows.
int righeAlbero(const QString &path, int saID)
{
    int n = 0;
    for (const char *t : {"SezAnag", "SezRif", "SaAut", "SezRic", "SezInt"})
        n += int(scalar(path, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE saID = ?").arg(QLatin1String(t)), {Value(saID)}).toLong());
    n += int(scalar(path, "SELECT COUNT(*) FROM ModRif INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID WHERE SezRif.saID = ?",
                    {Value(saID)}).toLong());
    n += int(scalar(path, "SELECT COUNT(*) FROM RecRif").toLong());
    return n;
}
}

// Qt Test runs the private slots one by one and feeds those with a _data twin one row at a time.
// Each test makes its own temporary folder and database, names them in an ini file, starts the
// program and opens SA1, so no test relies on what another left behind. Results are checked in
// three places: the window, the shared state in qub and the database file read by path.
class TestSA1Commands : public ProvaSA1 {
    Q_OBJECT

    QStringList testi(const ScriptedMessages &m, int from = 0)
    {
        // Collects the texts of the boxes shown so far, starting at index from; a start past the
        // end gives an empty list. Comparing the whole list checks the number and order of the
        // messages together with their wording.
        QStringList out;
        const auto b = m.boxes();
        for (int i = from; i < b.size(); ++i) out << b[i].text;
        return out;
    }

private slots:

    // "Elimina U.L.": after the question, the row goes with every sheet, module and
    // row below it; the window shows the row that takes its place.
    void deleteLocalUnit_data()
    {
        QTest::addColumn<int>("righe");       // local units of the code
        QTest::addColumn<int>("posizione");   // the one deleted
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<int>("mostrata");    // which of the original rows is shown (0: none)
        // The row after the deleted one takes its place, or the row before it when the last one
        // goes. Deleting 3 of 3 shows row 2 as "2 di 2", while deleting 2 of 3 shows row 3, which
        // is now also "2 di 2". The name is therefore checked as well as the label.
        QTest::newRow("last of three") << 3 << 3 << "Unità locale 2 di 2" << 2;
        QTest::newRow("first of three") << 3 << 1 << "Unità locale 1 di 2" << 2;
        QTest::newRow("middle of three") << 3 << 2 << "Unità locale 2 di 2" << 3;
        QTest::newRow("the only one") << 1 << 1 << "Nuova dichiarazione" << 0;
    }
    void deleteLocalUnit()
    {
        QFETCH(int, righe);
        QFETCH(int, posizione);
        QFETCH(QString, etichetta);
        QFETCH(int, mostrata);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        QList<int> ids;
        // The units differ only in name and keep the default fiscal code, which makes them local
        // units of one firm that the navigator counts together.
        for (int i = 1; i <= righe; ++i) {
            Dichiarazione d;
            d.ragSoc = QStringLiteral("UNITA %1").arg(i);
            ids << addDeclaration(path, d);
        }
        // A declaration of another code with a full tree of its own. It must survive, which shows
        // that the delete is limited to the chosen saID.
        Dichiarazione altra;
        altra.codFisc = cfBeta;
        const int estranea = addDeclaration(path, altra);
        // posizione counts from 1 as the label does, while the list counts from 0.
        const int vittima = ids[posizione - 1];
        alberoCompleto(path, vittima);
        alberoCompleto(path, estranea);
        // The last argument is the declaration the window has to open on; the check after apriSA1
        // confirms it before anything is deleted.
        writeIni(dir.path(), path, QString(), vittima);
        QVERIFY(start(dir.path()));
        mainForm *m = mainForm::instance();
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(s->idMostrato(), vittima);

        // The answer is scripted before the button is pressed, because the question appears and is
        // answered while the press is being handled.
        msgs.answer(vbNo);
        premi(s->tbb[3]);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Elimino dichiarazione corrente\r\nsei sicuro?"));
        // The second button is the default, so confirming without choosing does not pick the first
        // one.
        QCOMPARE(msgs.boxes()[0].defaultButton, vbDefaultButton2);
        // One more than righe because of the other firm's declaration: after "No" the table must
        // be complete.
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), righe + 1);

        msgs.answer(vbYes);
        premi(s->tbb[3]);
        // The list of boxes keeps growing, so 2 means one question for each press and no error
        // message after the "Yes".
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(s->nav->labelText(), etichetta);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag WHERE saID = ?", {Value(vittima)}).toLong(), 0);
        for (const char *t : {"SezRif", "SaAut", "SezRic", "SezInt"})
            QCOMPARE(scalar(path, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE saID = ?").arg(QLatin1String(t)), {Value(vittima)}).toLong(), 0);
        // These three counts have no filter. Before the delete each table held two rows, one for
        // each tree, so 1 means that the deleted declaration's row went even though these tables
        // carry no saID to search by.
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM ModRif").toLong(), 1);   // the other declaration's
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM RecRif").toLong(), 1);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM ModInt").toLong(), 1);
        QVERIFY(righeAlbero(path, estranea) > 5);
        // mostrata is 0 when no local unit is left, and the window then has to fall back to an
        // empty new declaration.
        if (mostrata) {
            const int id = ids[mostrata - 1];
            QCOMPARE(s->idMostrato(), id);
            QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("UNITA %1").arg(mostrata));
            // The shared current id has to follow the window to the row now shown, otherwise it
            // would still hold the key of a deleted declaration.
            QCOMPARE(qub->Sa1ID, id);
            QCOMPARE(m->panelText(2), QStringLiteral("UNITA %1 - U. L.: VIA ROMA 12 ROMA (RM)").arg(mostrata));
            QVERIFY(m->voce("sms", 4)->isEnabled());
        } else {
            // With no row left, the id and code are empty and the fields are Null, except for the
            // months, which start at 12 in a new declaration. The shared ids of the sheets are
            // cleared too, since their rows were deleted.
            QCOMPARE(s->idMostrato(), 0);
            QCOMPARE(s->codFiscMostrato(), QString());
            QVERIFY(s->slt[0]->value().isNull());
            QVERIFY(s->slt[1]->value().isNull());
            QCOMPARE(s->slt[11]->value().toLong(), 12);
            QVERIFY(!s->Salva->isEnabled());
            QCOMPARE(qub->Sa1ID, 0);
            QCOMPARE(qub->CodiceFiscale, QString());
            QCOMPARE(qub->RifID, 0);
            QCOMPARE(qub->IntID, 0);
            QCOMPARE(m->panelText(2), QString());
            // These menu entries need a stored declaration, so they go off together with the
            // delete button; in the other branch entry 4 stays on.
            for (int i : {1, 2, 4, 6, 10, 20}) QVERIFY(!m->voce("sms", i)->isEnabled());
            QVERIFY(!s->tbb[3]->isEnabled());
        }
    }

    // A delete that fails leaves the row in the table and in the window.
    void failedDeleteLeavesTheRow()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        const int b = addDeclaration(path);
        alberoCompleto(path, b);
        writeIni(dir.path(), path, QString(), b);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        // query_only makes SQLite refuse writes on this connection but still allow reads, so the
        // delete fails while the window can go on loading rows. It is set after the start and the
        // opening of SA1, so that only the delete is affected.
        QVERIFY(db->qubCnn.exec("PRAGMA query_only = ON"));
        msgs.answer(vbYes);
        premi(s->tbb[3]);
        // The first box is the question, the second the error with the critical icon.
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(msgs.boxes()[1].icon, vbCritical);
        QCOMPARE(s->idMostrato(), b);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 2 di 2"));
        QCOMPARE(qub->Sa1ID, b);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 2);
        // The lowest row of the tree is still there too, so the failure did not leave a
        // declaration stripped of its sheets.
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM RecRif").toLong(), 1);
        // The navigator still walks both rows.
        s->nav->press(0);
        QCOMPARE(s->idMostrato(), a);
        s->nav->press(3);
        QCOMPARE(s->idMostrato(), b);
        // With writes allowed again the same command must succeed. This shows that the failed
        // attempt left the window and the connection usable, and it needs a "Yes" of its own
        // because the question is asked again.
        QVERIFY(db->qubCnn.exec("PRAGMA query_only = OFF"));
        msgs.answer(vbYes);
        premi(s->tbb[3]);
        QCOMPARE(s->idMostrato(), a);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);
        // The whole tree is now gone, down to the RecRif row that the failed attempt had left.
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM RecRif").toLong(), 0);
    }

    // "SA1 anno prec.": the old row is copied into a new declaration: merged
    // municipalities take their new codes and postcode, phone prefixes keep 4
    // characters, months 12 and today's date; the copy is a change to save.
    void copyFromPreviousYear()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = makeDb(dir.path());
        const QString old = makeDb(dir.path(), "Qub2025.db");
        // The values are chosen so that a plain copy would be noticed: 6 months, five-digit
        // prefixes, old municipality codes, saAnnulla set, an earlier date and ExpID 5 must all
        // come out different in the new declaration.
        const int vecchio = int(insert(old,
            "INSERT INTO SezAnag (saAnno, codFisc, ragSoc, REA, attIstat, Addetti, Mesi, prvIstat, comIstat, via, civico, "
            "cap, prefTel, telefono, slPrvIstat, slComIstat, slVia, slCivico, slCap, slPrefTel, slTelefono, saCognome, "
            "saNome, saDataComp, saAnnulla, saDataPrec, ExpID) VALUES (2024, ?, 'VECCHIA SRL', 456, '382100', 9, 6, 90, 1, "
            "'VIA SARDA', '8', '07000', '07891', '111222', 18, 82, 'VIA LOMBARDA', '2', '27000', '03851', '333444', "
            "'NERI', 'GINO', '2025-02-01', -1, '2024-12-01', 5)", {Value(cfBeta)}));
        // The third argument names the previous year's file. No declaration id is given here,
        // since the current database is still empty.
        writeIni(dir.path(), cur, old);
        QVERIFY(start(dir.path()));
        QVERIFY(db->oldDbOpened());
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QVERIFY(s->tbb[2]->isEnabled());
        QVariant chiesto;
        // Stands in for the user's choice in the list. The key that the command passes in is
        // recorded first, then replaced by the chosen row; status true means that a choice was
        // made.
        rispondiDichiarazioni([&](QVariant &key, QString &, bool &status) {
            chiesto = key;
            key = vecchio;
            status = true;
        });
        premi(s->tbb[2]);
        // This command opens the list with -1, that is with no row selected, whereas the list of
        // the current year is opened on the declaration shown.
        QCOMPARE(chiesto.toInt(), -1);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(s->codFiscMostrato(), QString(cfBeta));
        QCOMPARE(s->slt[0]->value().toString(), QString(cfBeta));
        QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("VECCHIA SRL"));
        QCOMPARE(s->slt[2]->value().toLong(), 456);
        // The old codes 90 and 1 become 113 and 1. The municipality number happens to stay the
        // same, so only the province shows that the change was applied; the sign and postcode
        // below follow it.
        QCOMPARE(s->cmbCom[0]->istatProvincia(), 113);
        QCOMPARE(s->cmbCom[0]->istatComune(), 1);
        QCOMPARE(s->slt[3]->Text(), QStringLiteral("OT"));
        QCOMPARE(s->slt[6]->value().toString(), QStringLiteral("07020"));
        QCOMPARE(s->slt[7]->value().toString(), QStringLiteral("0789"));
        QCOMPARE(s->slt[8]->value().toString(), QStringLiteral("111222"));
        QCOMPARE(s->slt[9]->value().toString(), QStringLiteral("382100"));
        QCOMPARE(s->slt[10]->value().toLong(), 9);
        QCOMPARE(s->slt[11]->value().toLong(), 12);
        // Value() joins the two codes as province times 1000 plus municipality: 18 and 94 give
        // 18094. The old row had 18 and 82, so here it is the municipality that changes.
        QCOMPARE(s->cmbCom[1]->Value(), 18094);
        QCOMPARE(s->slt[12]->Text(), QStringLiteral("PV"));
        QCOMPARE(s->slt[15]->value().toString(), QStringLiteral("27040"));
        QCOMPARE(s->slt[16]->value().toString(), QStringLiteral("0385"));
        QCOMPARE(s->slt[18]->value().toString(), QStringLiteral("NERI"));
        QCOMPARE(s->slt[20]->value().toDate(), QDate::currentDate());
        // The old row has saAnnulla at -1 and a saDataPrec, but neither is carried over: both
        // boxes are off and the date is Null.
        QVERIFY(!s->chk[1]->isChecked());
        QVERIFY(s->slt[21]->value().isNull());
        QVERIFY(!s->chk[0]->isChecked());
        // Nothing is stored yet, so "Salva" must be on at once. The address copy label stays
        // hidden, although it is shown for an empty new declaration, because the registered office
        // has already come from the old row.
        QVERIFY(s->Salva->isEnabled());
        QVERIFY(s->labCopy->isHidden());
        QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
        // Saved: one more local unit of the copied code, in the current year.
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 0);
        // The id exists only after the save; the checks that follow read the stored row through
        // it.
        const int id = s->idMostrato();
        QVERIFY(id > 0);
        // The year is the current one, not the 2024 of the source row, and further down ExpID must
        // be 0, not the 5 it had there.
        QCOMPARE(scalar(cur, "SELECT saAnno FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 2025);
        QCOMPARE(scalar(cur, "SELECT codFisc FROM SezAnag WHERE saID = ?", {Value(id)}).toString(), QString(cfBeta));
        QCOMPARE(scalar(cur, "SELECT comIstat FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 1);
        QCOMPARE(scalar(cur, "SELECT prvIstat FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 113);
        QCOMPARE(scalar(cur, "SELECT ExpID FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 0);
        QCOMPARE(scalar(cur, "SELECT Mesi FROM SezAnag WHERE saID = ?", {Value(id)}).toLong(), 12);
        QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 1 di 1"));
        QCOMPARE(qub->Sa1ID, id);
        // The previous year's file is untouched.
        QCOMPARE(scalar(old, "SELECT COUNT(*) FROM SezAnag").toLong(), 1);
    }

    // "SA1 anno prec." of a row whose place (the local unit's or the registered office's) the
    // list of municipalities lacks, nor its change table: a copy is no row of this year, so
    // the place is none there (its box empty and unmarked, no province), never held into the
    // new declaration nor stored as 0/0 without a word: "Salva" says the box's municipality is
    // required and stores nothing; a municipality typed, the declaration is stored with it.
    void copyFromPreviousYearPlaceTheListLacks_data()
    {
        QTest::addColumn<int>("box");          // 0 the local unit, 1 the registered office
        QTest::addColumn<QString>("luogo");    // the place's two columns as another tool left them
        // Each text is a piece of SQL for the SET clause. The four rows cover an unknown province,
        // a code with Null beside it, a known province with an unknown municipality, and a text
        // where a number is expected, which SQLite accepts in a numeric column.
        QTest::newRow("local unit, a province of no row") << 0 << "prvIstat = 999, comIstat = 7";
        QTest::newRow("local unit, Null beside a code") << 0 << "prvIstat = 58, comIstat = NULL";
        QTest::newRow("registered office, a municipality of no row") << 1 << "slPrvIstat = 58, slComIstat = 999";
        QTest::newRow("registered office, a text") << 1 << "slPrvIstat = 'abc', slComIstat = 7";
    }
    void copyFromPreviousYearPlaceTheListLacks()
    {
        QFETCH(int, box);
        QFETCH(QString, luogo);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = makeDb(dir.path());
        const QString old = makeDb(dir.path(), "Qub2025.db");
        // The row is first written with two valid places, then the UPDATE spoils just one of them.
        // The other box can then serve as a check that a good place is still copied.
        Dichiarazione vecchia;
        vecchia.codFisc = QString::fromLatin1(cfBeta);
        vecchia.anno = 2024;
        const int vecchio = addDeclaration(old, vecchia);
        exec(old, QStringLiteral("UPDATE SezAnag SET ") + luogo + QStringLiteral(" WHERE saID = ?"), {Value(vecchio)});
        const qint64 righe = scalar(cur, "SELECT COUNT(*) FROM SezAnag").toLong();
        writeIni(dir.path(), cur, old);
        QVERIFY(start(dir.path()));
        QVERIFY(db->oldDbOpened());
        SezAnag *s = apriSA1();
        // The window has to be active because the test later types into the box, and a widget gets
        // keyboard focus only in an active window.
        QVERIFY(s && attiva());
        rispondiDichiarazioni([&](QVariant &key, QString &, bool &status) {
            key = vecchio;
            status = true;
        });
        premi(s->tbb[2]);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("ROSSI SPA"));
        // box is 0 or 1, so 1 - box picks the other place.
        comboCom *c = s->cmbCom[size_t(box)], *altro = s->cmbCom[size_t(1 - box)];
        // The box must be truly empty: value 0, no text, nothing held from the old codes and no
        // tooltip. Its province field, slt[3] or slt[12], is empty as well.
        QCOMPARE(c->Value(), 0);
        QVERIFY(c->Text().isEmpty());
        QVERIFY(!c->luogoTenuto());
        QVERIFY(c->toolTip().isEmpty());
        QVERIFY(c->senzaComune());
        QVERIFY(s->slt[box == 0 ? 3 : 12]->Text().isEmpty());
        QVERIFY(altro->Value() != 0);
        // "Salva": the box's own message, nothing stored.
        premi(s->Salva);
        QCOMPARE(msgs.boxes().size(), 1);
        // Checked before the comparison, since two empty texts would be equal and prove nothing
        // about the message.
        QVERIFY(!c->MsgRequired.isEmpty());
        QCOMPARE(msgs.lastText(), c->MsgRequired);
        QCOMPARE(scalar(cur, "SELECT COUNT(*) FROM SezAnag").toLong(), righe);
        // A municipality typed: stored with its codes.
        c->comboBox()->setFocus(Qt::OtherFocusReason);
        // Focus may arrive only after some events have been handled, so the test waits for it;
        // keys sent earlier could be lost.
        QTRY_VERIFY(c->comboBox()->hasFocus());
        QTest::keyClicks(c->comboBox(), QStringLiteral("MILANO"));
        // Tab leaves the box, and the typed name is then expected to have become its codes, 15 and
        // 146, read as 15146.
        QTest::keyClick(c->comboBox(), Qt::Key_Tab);
        QCOMPARE(c->Value(), 15146);
        premi(s->Salva);
        // Still the one box from the refused save, so the second save went through without a word.
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(scalar(cur, "SELECT COUNT(*) FROM SezAnag").toLong(), righe + 1);
        const QString prefisso = box == 0 ? QString() : QStringLiteral("sl");
        // quote() keeps the stored type visible: a number comes out bare, a text in quotes and a
        // Null as NULL. "15 146" therefore proves two numbers. The prefix picks the columns,
        // slPrvIstat for the registered office and PrvIstat for the local unit, which matches
        // prvIstat because SQLite ignores case in column names.
        QCOMPARE(scalar(cur, QStringLiteral("SELECT quote(%1PrvIstat) || ' ' || quote(%1ComIstat) FROM SezAnag WHERE saID = ?").arg(prefisso),
                        {Value(s->idMostrato())})
                     .toString(),
                 QStringLiteral("15 146"));
    }

    // The copy when the chosen row is not there, when the list is cancelled, and when
    // the save question is cancelled.
    void copyFromPreviousYearNotDone_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("missing row") << "missing";
        QTest::newRow("list cancelled") << "cancel";
        QTest::newRow("save question cancelled") << "question";
    }
    void copyFromPreviousYearNotDone()
    {
        QFETCH(QString, caso);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = makeDb(dir.path());
        const QString old = makeDb(dir.path(), "Qub2025.db");
        const int a = addDeclaration(cur);
        writeIni(dir.path(), cur, old, a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        // 999 is the key of no row in the old file. In the cancelled case status stays false, so
        // the key has to be ignored even though it was set.
        rispondiDichiarazioni([&](QVariant &key, QString &, bool &status) {
            key = 999;
            status = caso != "cancel";
        });
        // scrivi only fills the field and does not mark a change, so the flag is set by hand;
        // without it the save question would not come up.
        if (caso == "question") {
            scrivi(s->slt[1], Value("CAMBIATA"));
            s->form()->setModified(true);
            msgs.answer(vbCancel);
        }
        premi(s->tbb[2]);
        // The list is opened once in all three cases, including the one where the save question is
        // cancelled: the question does not keep the list from opening.
        QCOMPARE(aperture("Dichiarazioni"), 1);
        if (caso == "missing") {
            // The window has already moved to an empty new declaration when the row turns out to
            // be absent. The shared id still names the stored declaration, because no other row
            // has been loaded.
            QCOMPARE(testi(msgs), QStringList{"Errore apertura database dichiarazioni anno precedente"});
            QCOMPARE(msgs.boxes()[0].icon, vbCritical);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Nuova dichiarazione"));
            QVERIFY(!s->Salva->isEnabled());
            QVERIFY(s->slt[0]->value().isNull());
            QVERIFY(s->slt[1]->value().isNull());
            QCOMPARE(s->slt[11]->value().toLong(), 12);
            QCOMPARE(qub->Sa1ID, a);
        } else {
            // Both cancelled cases keep the declaration shown. "Salva" stays on only where the
            // field had been changed, so the pending change is not lost.
            QCOMPARE(testi(msgs), caso == "question" ? QStringList{"Attenzione, anagrafica modificata, vuoi salvarla?"} : QStringList{});
            QCOMPARE(s->idMostrato(), a);
            QCOMPARE(s->Salva->isEnabled(), caso == "question");
        }
    }

    // "Copia informazioni Unità locale": only for a new declaration; copies the local
    // unit's place, street, number, postcode and phone into the registered office
    // without marking a change.
    void copyLocalUnitAddress()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        // Hidden for a stored declaration and still hidden after the press of tbb[1]; it appears
        // only once tbb[0] starts a new one.
        QVERIFY(s->labCopy->isHidden());
        premi(s->tbb[1]);
        QVERIFY(s->labCopy->isHidden());
        premi(s->tbb[0]);
        QVERIFY(!s->labCopy->isHidden());
        // The place is set by its two codes and the other fields one at a time. All the values
        // differ, so a field copied into the wrong one would show.
        s->cmbCom[0]->letValue(66, 49);
        scrivi(s->slt[3], Value("AQ"));
        scrivi(s->slt[4], Value("VIA DEI VESTINI"));
        scrivi(s->slt[5], Value("30"));
        scrivi(s->slt[6], Value("67100"));
        scrivi(s->slt[7], Value("0862"));
        scrivi(s->slt[8], Value("4321"));
        // The label's signal is emitted directly, which runs the copy without a real mouse click.
        emit s->labCopy->Click();
        QCOMPARE(s->cmbCom[1]->Value(), 66049);
        QCOMPARE(s->cmbCom[1]->Text(), QStringLiteral("L'AQUILA"));
        QCOMPARE(s->slt[12]->value().toString(), QStringLiteral("AQ"));
        QCOMPARE(s->slt[13]->value().toString(), QStringLiteral("VIA DEI VESTINI"));
        QCOMPARE(s->slt[14]->value().toString(), QStringLiteral("30"));
        QCOMPARE(s->slt[15]->value().toString(), QStringLiteral("67100"));
        QCOMPARE(s->slt[16]->value().toString(), QStringLiteral("0862"));
        QCOMPARE(s->slt[17]->value().toString(), QStringLiteral("4321"));
        // Neither filling the fields with scrivi nor the copy itself counts as a change, so
        // "Salva" stays off.
        QVERIFY(!s->Salva->isEnabled());
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // The list of declarations: another declaration is shown among its code's local
    // units; the one already shown neither asks nor reloads; a cancelled list leaves
    // everything as it was.
    void listOfDeclarations_data()
    {
        QTest::addColumn<QString>("scelta");   // "other", "same", "cancel"
        QTest::addColumn<bool>("modificata");
        QTest::addColumn<int>("risposta");
        // risposta is the answer to the save question; 0 means that no question is expected.
        QTest::newRow("other") << "other" << false << 0;
        QTest::newRow("other, changed, No") << "other" << true << int(vbNo);
        QTest::newRow("other, changed, Cancel") << "other" << true << int(vbCancel);
        QTest::newRow("same, changed") << "same" << true << 0;
        QTest::newRow("cancelled, changed") << "cancel" << true << 0;
    }
    void listOfDeclarations()
    {
        QFETCH(QString, scelta);
        QFETCH(bool, modificata);
        QFETCH(int, risposta);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        Dichiarazione b;
        b.codFisc = cfBeta;
        b.ragSoc = "BETA UNO";
        const int b1 = addDeclaration(path, b);
        b.ragSoc = "BETA DUE";
        addDeclaration(path, b);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QVariant chiestoKey;
        QString chiestoCodice;
        rispondiDichiarazioni([&](QVariant &key, QString &codice, bool &status) {
            chiestoKey = key;
            chiestoCodice = codice;
            // Returning here leaves key, code and status as the command passed them, which must
            // count as a cancelled list.
            if (scelta == "cancel") return;
            status = true;
            key = scelta == "same" ? a : b1;
            codice = scelta == "same" ? QString(cfRossi) : QString(cfBeta);
        });
        if (modificata) {
            scrivi(s->slt[1], Value("CAMBIATA"));
            s->form()->setModified(true);
        }
        // An answer is scripted only where the question must appear; the count of boxes below
        // checks that it appears in those cases alone.
        if (risposta) msgs.answer(risposta);
        premi(s->tbb[6]);
        QCOMPARE(chiestoKey.toInt(), a);
        QCOMPARE(chiestoCodice, QString(cfRossi));
        // The window moves only for another declaration and unless the question was cancelled:
        // "other" with "No" moves and drops the change, "same" never moves.
        const bool spostata = scelta == "other" && risposta != vbCancel;
        QCOMPARE(msgs.boxes().size(), risposta ? 1 : 0);
        QCOMPARE(s->idMostrato(), spostata ? b1 : a);
        QCOMPARE(s->codFiscMostrato(), spostata ? QString(cfBeta) : QString(cfRossi));
        QCOMPARE(s->nav->labelText(), spostata ? QStringLiteral("Unità locale 1 di 2") : QStringLiteral("Unità locale 1 di 1"));
        // With "same" and a changed field the text must still be CAMBIATA; a reload would bring
        // back ROSSI SPA and lose the change.
        QCOMPARE(s->slt[1]->value().toString(),
                 spostata ? QStringLiteral("BETA UNO") : (modificata ? QStringLiteral("CAMBIATA") : QStringLiteral("ROSSI SPA")));
        QCOMPARE(s->Salva->isEnabled(), !spostata && modificata);
        QCOMPARE(qub->Sa1ID, spostata ? b1 : a);
    }

    // The button of the list of declarations shows the yellow star that the import's
    // hint tells the user to click.
    void listOfDeclarationsButtonIsTheStar()
    {
        QTemporaryDir dir;
        const QString path = makeDb(dir.path());
        writeIni(dir.path(), path, QString(), addDeclaration(path));
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        const QImage stella = s->tbb[6]->Picture().toImage();
        // Tests the picture by its colours: more than a tenth must count as yellow and nothing as
        // blue, so another icon on this button is likely to be noticed.
        QVERIFY(fixture::quotaGialla(stella) > 0.1);
        QCOMPARE(fixture::quotaBlu(stella), 0.0);
    }

    // The register of firms: the chosen firm's last local unit, or its new declaration
    // prefilled from the register; a code with a quote is only a value.
    void registerOfFirms_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("nome");     // expected name shown
        QTest::addColumn<QString>("etichetta");
        QTest::newRow("firm with local units") << QString(cfBeta) << "BETA DUE" << "Unità locale 2 di 2";
        QTest::newRow("firm without local units") << "GAMMA0000000001" << "GAMMA SPA" << "Nuova dichiarazione";
        QTest::newRow("code with a quote") << "AB'C1" << "QUOTE SRL" << "Nuova dichiarazione";
    }
    void registerOfFirms()
    {
        QFETCH(QString, codice);
        QFETCH(QString, nome);
        QFETCH(QString, etichetta);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        Dichiarazione b;
        b.codFisc = cfBeta;
        b.ragSoc = "BETA UNO";
        addDeclaration(path, b);
        b.ragSoc = "BETA DUE";
        const int b2 = addDeclaration(path, b);
        // The register calls this firm BETA SNC while its local units are BETA UNO and BETA DUE.
        // The name shown thus tells whether the window took the stored declaration or the
        // register.
        addDitta(path, cfBeta, "BETA SNC", 58, 91, "VIA X", "1", "00118", "06", "1");
        addDitta(path, "GAMMA0000000001", "GAMMA SPA", 72, 6, "VIA BARI", "5", "70121", "080", "999");
        // The quote is in the street as well as in the code, so both the search for the firm and
        // the saving of its address have to cope with it.
        addDitta(path, "AB'C1", "QUOTE SRL", 58, 1, "VIA ' QUOTA", "1", "00021", "06", "2");
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        rispondiDitte(codice);
        premi(s->tbb[7]);
        QCOMPARE(aperture("Ditte"), 1);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(s->codFiscMostrato(), codice);
        QCOMPARE(s->slt[0]->value().toString(), codice);
        QCOMPARE(s->slt[1]->value().toString(), nome);
        QCOMPARE(s->nav->labelText(), etichetta);
        QVERIFY(s->labCopy->isHidden());
        if (codice == cfBeta) {
            QCOMPARE(s->idMostrato(), b2);
            QCOMPARE(qub->Sa1ID, b2);
        } else {
            QCOMPARE(s->idMostrato(), 0);
            // The new declaration is only on screen, so the shared id still names the one that was
            // open before.
            QCOMPARE(qub->Sa1ID, a);
            QVERIFY(s->cmbCom[0]->Value() != 0);
            // The register holds one address for each firm, and it fills both the local unit and
            // the registered office.
            QCOMPARE(s->cmbCom[0]->Value(), s->cmbCom[1]->Value());
            QCOMPARE(s->slt[4]->value(), s->slt[13]->value());
            // Saved under that code.
            scrivi(s->slt[9], Value("381100"));
            // These fields, like the activity code above, are filled in by the test so that the
            // save can go through without a message. The modified flag is then set by hand,
            // because scrivi does not raise it.
            scrivi(s->slt[10], Value(2));
            scrivi(s->slt[18], Value("ROSSI"));
            scrivi(s->slt[19], Value("ANNA"));
            s->form()->setModified(true);
            premi(s->Salva);
            QCOMPARE(msgs.boxes().size(), 0);
            // The code is bound as a parameter here, so the one with a quote is matched exactly;
            // one row means that it was stored unaltered.
            QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag WHERE codFisc = ?", {Value(codice)}).toLong(), 1);
            QCOMPARE(s->nav->labelText(), QStringLiteral("Unità locale 1 di 1"));
        }
    }

    // The activity list: nothing without a fiscal code; a code chosen is written into
    // the field and marks the window changed.
    void listOfActivities()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        rispondiAttivita("381100");
        premi(s->tbb[8]);   // the same code as shown: nothing changes
        QCOMPARE(aperture("AttEco"), 1);
        QVERIFY(!s->Salva->isEnabled());
        // Replaces the scripted choice with a different code, which must reach the field and turn
        // "Salva" on.
        rispondiAttivita("382100");
        premi(s->tbb[8]);
        QCOMPARE(s->slt[9]->value().toString(), QStringLiteral("382100"));
        QVERIFY(s->Salva->isEnabled());
        premi(s->Salva);
        QCOMPARE(scalar(path, "SELECT attIstat FROM SezAnag WHERE saID = ?", {Value(a)}).toString(), QStringLiteral("382100"));
        // Without a fiscal code the list is not opened.
        premi(s->tbb[0]);
        premi(s->tbb[8]);
        // The count runs over the whole test: two openings with a declaration shown, and none
        // added by the last press.
        QCOMPARE(aperture("AttEco"), 2);
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // "Riepilogo" opens the summary of the current declaration over the main window,
    // with the declarant's fields as SA1 shows them, saved or not.
    void summaryButton()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = makeDb(dir.path());
        const int a = addDeclaration(path);
        alberoCompleto(path, a);
        writeIni(dir.path(), path, QString(), a);
        QVERIFY(start(dir.path()));
        SezAnag *s = apriSA1();
        QVERIFY(s);
        // Changed on screen but not saved, so finding 12/B in the printed data shows that the
        // summary reads the window and not the table.
        scrivi(s->slt[5], Value("12/B"));
        s->form()->setModified(true);
        datiStampaRiepilogo stampato;
        int stampe = 0;
        // Takes the place of the printing: it keeps the data it is given and counts the calls.
        setStampaRiepilogo([&](const datiStampaRiepilogo &d) {
            stampato = d;
            ++stampe;
        });
        QString titolo;
        int righe = 0;
        // Runs in place of the modal loop, while the dialog is open. It reads the title and rows
        // and presses slb[0], which starts the print caught above. A dialog that is not SA2 is
        // closed with 0 and leaves the title empty, so the check below would fail.
        setModalRunner([&](QDialog *d) {
            auto *w = qobject_cast<SA2 *>(d);
            if (!w) return 0;
            titolo = w->windowTitle();
            righe = w->lv->topLevelItemCount();
            premi(w->slb[0]);
            return 0;
        });
        premi(s->tbb[4]);
        // The handler refers to local variables of this test, so it is removed before they go out
        // of scope.
        setStampaRiepilogo({});
        QCOMPARE(titolo, QStringLiteral("Scheda riepilogativa"));
        QCOMPARE(righe, 48);
        QCOMPARE(stampe, 1);
        QCOMPARE(stampato.ragioneSociale, QStringLiteral("ROSSI SPA"));
        QCOMPARE(stampato.comune, QStringLiteral("ROMA"));
        QCOMPARE(stampato.sigla, QStringLiteral("RM"));
        QCOMPARE(stampato.via, QStringLiteral("VIA ROMA"));
        QCOMPARE(stampato.civico, QStringLiteral("12/B"));
        QCOMPARE(stampato.cap, QStringLiteral("00118"));
        // The print carries as many rows as the list on screen.
        QCOMPARE(int(stampato.righe.size()), 48);
        QCOMPARE(stampato.righe[5].etichetta, QStringLiteral("Schede RIF"));
        // alberoCompleto wrote one SezRif row for this declaration, hence 1.
        QCOMPARE(stampato.righe[5].conteggio, 1);
        // Nothing was saved or asked on the way.
        QCOMPARE(msgs.boxes().size(), 0);
        // The pending change is still there, so opening and printing the summary neither saved nor
        // dropped it.
        QVERIFY(s->Salva->isEnabled());
    }
};

// Supplies the main function that runs the tests. The .moc file has to be included after the class
// because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSA1Commands)
#include "tst_sa1commands.moc"
