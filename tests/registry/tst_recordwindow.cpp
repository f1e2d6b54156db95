// The record window that sheets and modules build on: opening on a remembered row,
// the navigator with the save question, rows added at the end, deleting with the
// repositioning, failed writes and deletes, closing with its question.
#include <QtTest>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "sa1Test.h"
#include "recordWindow.h"
#include "fixture.h"
#include "sqldb.h"
#include "modMain.h"
#include "modFunz.h"
#include "msgservice.h"
#include "localeinfo.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxForm.h"
#include "hNav.h"

using namespace sa1test;

namespace {
// A window of one field bound to SezAnag.ragSoc, over the rows of one fiscal code.
class Finestra : public QWidget {
public:
    explicit Finestra(Connection &cn, QWidget *parent = nullptr) : QWidget(parent), cn_(cn)
    {
        nav = new hNav(this);
        nome = new slxText(this);
        nome->setField(QStringLiteral("ragSoc"));
        nome->setMaxLength(60);
        nome->move(0, 30);
        altro = new slxText(this);
        altro->move(0, 60);
        salva = new slxButton(QStringLiteral("Salva"), this);
        salva->move(0, 90);
        rw = new recordWindow(this, nav);
        rw->form()->setSaveButton(salva);
        salva->setEnabled(false);
        rw->mostra = [this] {
            rw->form()->loadRecord(rw->rs);
            id = int(rw->chiave().toLong());
            rw->form()->setModified(false);
            ++mostrate;
        };
        rw->nuova = [this] {
            rw->form()->blankRecord();
            id = 0;
            ++nuove;
        };
        rw->scarica = [this] { ++scaricamenti; };
        rw->form()->save = [this] { return salvaRiga(); };
        connect(salva, &slxButton::Click, this, [this] { salvaRiga(); });
    }
    int carica(const Value &ricordato, const QString &ordine = QStringLiteral("saID"))
    {
        return rw->carica(cn_, QStringLiteral("SELECT * FROM SezAnag WHERE (codFisc = ?) ORDER BY %1").arg(ordine),
                          {Value(cfRossi)}, QStringLiteral("SezAnag"), QStringLiteral("saID"), ricordato);
    }
    bool salvaRiga()
    {
        if (nome->isEmpty()) {
            msgInfo(QStringLiteral("vuoto"));
            return false;
        }
        const bool nuovo = id == 0;
        if (!rw->scrivi(nuovo, [&](Recordset &r) {
                bool ok = rw->form()->saveRecord(r);
                if (nuovo) ok = r.setField(QStringLiteral("codFisc"), Value(cfRossi)) && ok;
                return ok;
            }))
            return false;
        if (nuovo) {
            id = int(rw->chiave().toLong());
            rw->aggiunta();
        }
        rw->form()->setModified(false);
        return true;
    }
    void nuovaRiga(const QString &n)
    {
        rw->form()->blankRecord();
        id = 0;
        nome->setValue(Value(n));
        rw->form()->setModified(true);
    }
    void cambia(const QString &n)
    {
        nome->setValue(Value(n));
        rw->form()->setModified(true);
    }

    hNav *nav;
    slxText *nome, *altro;
    slxButton *salva;
    recordWindow *rw;
    int id = 0;
    int mostrate = 0, nuove = 0, scaricamenti = 0;

private:
    Connection &cn_;
};

QString nomeDi(const QString &path, int id)
{
    return scalar(path, "SELECT ragSoc FROM SezAnag WHERE saID = ?", {Value(id)}).toString();
}
}

class TestRecordWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
    Connection cn;
    QList<int> ids;

    void righe(int n)
    {
        for (int i = 1; i <= n; ++i) {
            Dichiarazione d;
            d.ragSoc = QStringLiteral("R%1").arg(i);
            ids << addDeclaration(path, d);
        }
    }

private slots:
    void initTestCase() { setRegionalFormatsOverride(italianRegionalFormats()); }
    void init()
    {
        ids.clear();
        path = fixture::makeDb(dir.path());
        QVERIFY(cn.open(path, false));
    }
    void cleanup() { cn.close(); }

    // Opening: the remembered row at its position, else the last; no rows: a new entry.
    void opening_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("ricordata");   // index into the rows (0: an id that is not there)
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<int>("mostrata");
        QTest::newRow("remembered in the middle") << 3 << 2 << "Record 2 di 3" << 2;
        QTest::newRow("remembered first") << 3 << 1 << "Record 1 di 3" << 1;
        QTest::newRow("remembered gone") << 3 << 0 << "Record 3 di 3" << 3;
        QTest::newRow("no rows") << 0 << 0 << "" << 0;
    }
    void opening()
    {
        QFETCH(int, righe);
        QFETCH(int, ricordata);
        QFETCH(QString, etichetta);
        QFETCH(int, mostrata);
        this->righe(righe);
        Finestra f(cn);
        QCOMPARE(f.carica(Value(ricordata ? ids[ricordata - 1] : 9999)), righe);
        QCOMPARE(f.nav->Max(), righe);
        QCOMPARE(f.nav->labelText(), etichetta);
        QCOMPARE(f.mostrate, mostrata ? 1 : 0);
        QCOMPARE(f.nuove, mostrata ? 0 : 1);
        if (mostrata) {
            QCOMPARE(f.id, ids[mostrata - 1]);
            QCOMPARE(f.nome->value().toString(), QStringLiteral("R%1").arg(mostrata));
            QCOMPARE(f.nav->tbn[0]->isEnabled(), mostrata > 1);
            QCOMPARE(f.nav->tbn[3]->isEnabled(), mostrata < righe);
        }
        // The walk to an id alone.
        if (righe) {
            QVERIFY(f.rw->vaiA(Value(ids[0])));
            QCOMPARE(f.nav->Value(), 1);
            QVERIFY(!f.rw->vaiA(Value(-5)));
            QCOMPARE(f.rw->chiave().toLong(), ids[0]);
        }
    }

    // The navigator: without changes it moves at once; with changes it asks the
    // window's own text: Cancel stays, No drops, Yes saves and moves, a refused
    // save stays.
    void navigator_data()
    {
        QTest::addColumn<int>("risposta");   // 0: no changes
        QTest::addColumn<bool>("svuota");
        QTest::addColumn<bool>("mossa");
        QTest::addColumn<QString>("salvato");
        QTest::newRow("no changes") << 0 << false << true << "R3";
        QTest::newRow("Cancel") << int(vbCancel) << false << false << "R3";
        QTest::newRow("No") << int(vbNo) << false << true << "R3";
        QTest::newRow("Yes") << int(vbYes) << false << true << "CAMBIATO";
        QTest::newRow("Yes, refused") << int(vbYes) << true << false << "R3";
    }
    void navigator()
    {
        QFETCH(int, risposta);
        QFETCH(bool, svuota);
        QFETCH(bool, mossa);
        QFETCH(QString, salvato);
        ScriptedMessages msgs;
        righe(3);
        Finestra f(cn);
        f.rw->movePrompt = QStringLiteral("Domanda dello spostamento");
        f.carica(Value(ids[2]));
        if (risposta) {
            f.cambia(svuota ? QString() : QStringLiteral("CAMBIATO"));
            msgs.answer(risposta);
        }
        f.nav->press(1);
        QCOMPARE(msgs.boxes().size(), risposta ? (svuota ? 2 : 1) : 0);
        if (risposta) QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Domanda dello spostamento"));
        QCOMPARE(f.rw->form()->savePrompt, slxForm::defaultSavePrompt);   // the close question keeps its text
        QCOMPARE(f.nav->labelText(), mossa ? QStringLiteral("Record 2 di 3") : QStringLiteral("Record 3 di 3"));
        QCOMPARE(f.id, mossa ? ids[1] : ids[2]);
        QCOMPARE(f.salva->isEnabled(), !mossa);
        QCOMPARE(nomeDi(path, ids[2]), salvato);
        if (mossa) QCOMPARE(f.nome->value().toString(), QStringLiteral("R2"));
    }

    // Rows added stay at the end of the navigator until the rows are read again.
    void addedRowsAtTheEnd()
    {
        ScriptedMessages msgs;
        righe(3);
        Finestra f(cn);
        f.carica(Value(ids[0]), QStringLiteral("ragSoc"));
        f.nuovaRiga(QStringLiteral("A PRIMO"));
        QVERIFY(f.salvaRiga());
        const int nuovo = f.id;
        QCOMPARE(f.nav->labelText(), QStringLiteral("Record 4 di 4"));
        QCOMPARE(nomeDi(path, nuovo), QStringLiteral("A PRIMO"));
        f.nav->press(0);
        QCOMPARE(f.nome->value().toString(), QStringLiteral("R1"));
        f.nav->press(3);
        QCOMPARE(f.id, nuovo);
        QCOMPARE(f.nav->labelText(), QStringLiteral("Record 4 di 4"));
        // Read again: in the order of the query.
        f.carica(Value(nuovo), QStringLiteral("ragSoc"));
        QCOMPARE(f.nav->labelText(), QStringLiteral("Record 1 di 4"));
        QCOMPARE(msgs.boxes().size(), 0);
    }

    // A save asked by the question that adds a row: the move starts from the added
    // row, which is the last; "next" stays within the rows.
    void moveAfterAddingFromTheQuestion()
    {
        ScriptedMessages msgs;
        righe(2);
        Finestra f(cn);
        f.carica(Value(ids[0]));
        f.nuovaRiga(QStringLiteral("TERZO"));
        msgs.answer(vbYes);
        f.nav->press(2);
        QCOMPARE(f.nav->labelText(), QStringLiteral("Record 3 di 3"));
        QCOMPARE(f.nome->value().toString(), QStringLiteral("TERZO"));
        QVERIFY(f.id > 0);
        QVERIFY(!f.nav->tbn[2]->isEnabled());
    }

    // Deleting: one statement, the database removes the tree; the previous row after
    // the last, the next one at the same position otherwise, none after the only one.
    void deleting_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<int>("esito");        // recordWindow::Eliminazione
        QTest::addColumn<QString>("etichetta");
        QTest::addColumn<QString>("mostrato");
        QTest::newRow("last of three") << 3 << 3 << int(recordWindow::Eliminazione::RigaSeguente) << "Record 2 di 2" << "R2";
        QTest::newRow("first of three") << 3 << 1 << int(recordWindow::Eliminazione::RigaSeguente) << "Record 1 di 2" << "R2";
        QTest::newRow("middle of three") << 3 << 2 << int(recordWindow::Eliminazione::RigaSeguente) << "Record 2 di 2" << "R3";
        QTest::newRow("the only one") << 1 << 1 << int(recordWindow::Eliminazione::NessunaRiga) << "" << "";
    }
    void deleting()
    {
        QFETCH(int, righe);
        QFETCH(int, posizione);
        QFETCH(int, esito);
        QFETCH(QString, etichetta);
        QFETCH(QString, mostrato);
        ScriptedMessages msgs;
        this->righe(righe);
        const int vittima = ids[posizione - 1];
        const qint64 rif = insert(path, "INSERT INTO SezRif (saID, rifCod) VALUES (?, '150101')", {Value(vittima)});
        insert(path, "INSERT INTO ModRif (RifID, tipoMod) VALUES (?, 1)", {Value(rif)});
        Finestra f(cn);
        f.carica(Value(vittima));
        QCOMPARE(int(f.rw->elimina()), esito);
        QCOMPARE(msgs.boxes().size(), 0);
        QCOMPARE(f.nav->Max(), righe - 1);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), righe - 1);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM ModRif").toLong(), 0);
        if (esito == int(recordWindow::Eliminazione::RigaSeguente)) {
            f.rw->mostra();
            QCOMPARE(f.nav->labelText(), etichetta);
            QCOMPARE(f.nome->value().toString(), mostrato);
        } else {
            QCOMPARE(f.nav->Value(), 0);
            QVERIFY(!f.nav->tbn[0]->isEnabled() && !f.nav->tbn[3]->isEnabled());
        }
    }

    // A delete that fails: the error box, the row still in the table and shown.
    void failedDelete()
    {
        ScriptedMessages msgs;
        righe(2);
        Finestra f(cn);
        f.carica(Value(ids[1]));
        QVERIFY(cn.exec("PRAGMA query_only = ON"));
        QCOMPARE(f.rw->elimina(), recordWindow::Eliminazione::Fallita);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QCOMPARE(f.nav->labelText(), QStringLiteral("Record 2 di 2"));
        QCOMPARE(f.rw->chiave().toLong(), ids[1]);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 2);
    }

    // A write that fails is refused: the error box, the changed flag kept, the entry
    // still shown; nothing is left pending to be written later behind the user's back.
    void failedWrite_data()
    {
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<QString>("causa");
        QTest::newRow("changed row, read-only") << false << "readonly";
        QTest::newRow("new row, read-only") << true << "readonly";
        QTest::newRow("changed row, value too long") << false << "long";
        QTest::newRow("changed row, connection on another file") << false << "relinked";
        QTest::newRow("new row, connection on another file") << true << "relinked";
    }
    void failedWrite()
    {
        QFETCH(bool, nuova);
        QFETCH(QString, causa);
        ScriptedMessages msgs;
        righe(2);
        Finestra f(cn);
        f.carica(Value(ids[1]));
        if (nuova) f.nuovaRiga(QStringLiteral("NUOVA"));
        else f.cambia(causa == "long" ? QString(61, 'X') : QStringLiteral("CAMBIATO"));
        const QString other = dir.filePath("altro.db");
        if (causa == "readonly") QVERIFY(cn.exec("PRAGMA query_only = ON"));
        if (causa == "relinked") {
            fixture::makeDb(dir.path(), "altro.db");
            cn.close();
            QVERIFY(cn.open(other, false));
        }
        QVERIFY(!f.salvaRiga());
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(f.salva->isEnabled());
        QCOMPARE(f.nav->labelText(), QStringLiteral("Record 2 di 2"));
        QCOMPARE(f.id, nuova ? 0 : ids[1]);
        QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 2);
        QCOMPARE(nomeDi(path, ids[1]), QStringLiteral("R2"));
        if (causa == "relinked") QCOMPARE(scalar(other, "SELECT COUNT(*) FROM SezAnag").toLong(), 0);
        // The recordset has nothing pending: moving away and back shows the table's row.
        if (causa == "readonly") QVERIFY(cn.exec("PRAGMA query_only = OFF"));
        if (causa != "relinked") {
            msgs.answer(vbNo);
            f.nav->press(0);
            QCOMPARE(f.nome->value().toString(), QStringLiteral("R1"));
            f.nav->press(3);
            QCOMPARE(f.nome->value().toString(), QStringLiteral("R2"));
            QCOMPARE(scalar(path, "SELECT COUNT(*) FROM SezAnag").toLong(), 2);
            QCOMPARE(nomeDi(path, ids[1]), QStringLiteral("R2"));
        }
    }

    // Closing: "Chiudi" asks the close question when changed; the accepted close
    // closes the recordset, runs the window's unload and closes the work-area frame.
    void closing_data()
    {
        QTest::addColumn<bool>("modificata");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("chiusa");
        QTest::newRow("unchanged") << false << 0 << true;
        QTest::newRow("changed, Cancel") << true << int(vbCancel) << false;
        QTest::newRow("changed, No") << true << int(vbNo) << true;
        QTest::newRow("changed, Yes") << true << int(vbYes) << true;
    }
    void closing()
    {
        QFETCH(bool, modificata);
        QFETCH(int, risposta);
        QFETCH(bool, chiusa);
        ScriptedMessages msgs;
        righe(1);
        QMdiArea area;
        area.resize(600, 400);
        area.show();
        auto *f = new Finestra(cn);
        QMdiSubWindow *sub = area.addSubWindow(f);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        QPointer<QMdiSubWindow> guard(sub);
        f->carica(Value(ids[0]));
        if (modificata) f->cambia(QStringLiteral("CAMBIATO"));
        if (risposta) msgs.answer(risposta);
        const bool closed = f->rw->chiudi();
        QCOMPARE(closed, chiusa);
        QCOMPARE(msgs.boxes().size(), risposta ? 1 : 0);
        if (risposta) QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        QCOMPARE(f->scaricamenti, chiusa ? 1 : 0);
        QCOMPARE(f->rw->rs.isOpen(), !chiusa);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(guard.isNull(), chiusa);
        QCOMPARE(nomeDi(path, ids[0]), risposta == vbYes ? QStringLiteral("CAMBIATO") : QStringLiteral("R1"));
        // The close box of the frame asks the same question.
        if (!chiusa) {
            msgs.answer(vbNo);
            sub->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(guard.isNull());
            QCOMPARE(msgs.boxes().size(), 2);
        }
    }

    // After the window fills itself, the focus is moved without checking the field
    // left: its content was just replaced.
    void focusAfterFillingIsNotChecked()
    {
        ScriptedMessages msgs;
        righe(1);
        Finestra f(cn);
        f.nome->setRequired(2);
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.carica(Value(ids[0]));
        f.nome->setFocus();
        QVERIFY(f.nome->Testo()->hasFocus());
        f.rw->form()->blankRecord();
        recordWindow::fuocoSenzaControllo(f.altro);
        QVERIFY(f.altro->Testo()->hasFocus());
        QCOMPARE(msgs.boxes().size(), 0);
        QVERIFY(slxForm::causesValidation(f.altro));
        // A move by the user checks it as usual.
        f.nome->setFocus();
        f.altro->setFocus();
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(f.nome->Testo()->hasFocus());
    }
};

QTEST_MAIN(TestRecordWindow)
#include "tst_recordwindow.moc"
