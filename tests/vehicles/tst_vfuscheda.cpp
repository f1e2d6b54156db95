// The vehicle sheets AUT, ROT and FRA: the kinds' table, the RecVfu sync, the window's
// states, questions, deletion and a failed save.
#include <QtTest>
#include <QTabBar>
#include <QTemporaryDir>
#include "vfuTest.h"
#include "vfuCore.h"
#include "vfuScheda.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "msgservice.h"
#include "modMain.h"
#include "qubClass.h"
#include "sqldb.h"
#include "sheetDock.h"
#include "mainForm.h"
#include <QPointer>

using namespace vfutest;

class tst_vfuscheda : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_;
    int sa1_ = 0;

    vfuScheda *apriScheda(int formId)
    {
        vfuScheda *s = apri(formId);
        return s;
    }
    // A cell edited as the user does: its first key on the cell opens it, the rest typed, Enter
    // closes it (in the grid's last cell Enter goes on to the next control: the edit closed
    // is what tells it done).
    static bool scrivi(slxGrid *g, int riga, int col, const QString &testo)
    {
        g->window()->activateWindow();
        g->setRow(riga);
        g->setCol(col);
        g->cellArea()->setFocus();
        if (!QTest::qWaitFor([g] { return g->cellArea()->hasFocus(); }, 10000)) return false;
        QTest::keyClick(g->cellArea(), testo.at(0).toLatin1());
        if (!g->Editing()) return false;
        if (col == 4) {
            QTest::keyClick(g->comboEditor()->comboBox(), Qt::Key_Return);
        } else {
            if (testo.size() > 1) QTest::keyClicks(g->textEditor()->Testo(), testo.mid(1));
            if (g->Editing()) QTest::keyClick(g->textEditor()->Testo(), Qt::Key_Return);
        }
        return QTest::qWaitFor([g] { return !g->Editing(); }, 10000);
    }
    // The quantity and the unit typed and chosen in the row's cells, as the user does.
    void quantita(vfuScheda *s, int g, int riga, double q, int umi = 1)
    {
        slxGrid *grid = s->slg[size_t(g)];
        QVERIFY(scrivi(grid, riga, 3, QString::number(q).replace(QLatin1Char('.'), QLatin1Char(','))));
        QCOMPARE(grid->TextMatrix(riga, 3).toDouble(), q);
        QVERIFY(scrivi(grid, riga, 4, umi == 2 ? QStringLiteral("t") : QStringLiteral("Kg")));
        QCOMPARE(grid->cellText(riga, 4), umi == 2 ? QStringLiteral("t") : QStringLiteral("Kg"));
        s->segnaModifica();
    }
    qint64 n(const QString &sql, const QList<Value> &p = {}) { return scalar(db_, sql, p).toLong(); }

private slots:
    void initTestCase()
    {
        setUpCase();
        QVERIFY(dir_.isValid());
        db_ = makeDb(dir_.path());
        sa1_ = addDeclaration(db_);
        QVERIFY(start(dir_.path(), db_, sa1_));
        // Counts the updates of waste rows.
        exec(db_, QStringLiteral("CREATE TABLE conta (n INTEGER)"));
        exec(db_, QStringLiteral("INSERT INTO conta VALUES (0)"));
        exec(db_, QStringLiteral("CREATE TRIGGER contaAgg AFTER UPDATE ON RecVfu BEGIN UPDATE conta SET n = n + 1; END"));
    }
    void cleanupTestCase() { tearDown(); }

    // ---- the kinds ---------------------------------------------------------------------
    void tipi_data()
    {
        QTest::addColumn<int>("vfuTipo");
        QTest::addColumn<int>("formId");
        QTest::addColumn<int>("codType");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QStringList>("colonne");
        QTest::addColumn<QString>("tessile");
        const QStringList comuni = {"qtaTerzi", "qtaProprio", "qtaSmalt", "qtaRecMat", "qtaRecEner"};
        QTest::newRow("AUT") << 1 << 6 << 4 << "Scheda AUT - Autodemolitore"
                             << (comuni + QStringList{"qta104", "qtaGiac", "msQta01", "msQta02", "msQta03", "msQta04", "msQta05",
                                                       "msQta06", "msQta07", "msQta08"})
                             << "Tessile";
        QTest::newRow("ROT") << 2 << 7 << 5 << "Scheda ROT - Rottamatore"
                             << (comuni + QStringList{"qtaGiac", "msQta01", "msQta02", "msQta03", "msQta04", "msQta05", "msQta06",
                                                       "msQta09", "msQta07", "msQta08"})
                             << "Tessili";
        QTest::newRow("FRA") << 3 << 8 << 6 << "Scheda FRA - Frantumatore"
                             << QStringList{"qtaTerzi", "qtaProprio", "qtaPost80", "qtaSmalt", "qtaRecMat", "qtaRecEner", "qtaGiac",
                                            "msQta01", "msQta02", "msQta03", "msQta04", "msQta05", "msQta07", "msQta06", "msQta09",
                                            "msQta08"}
                             << "Tessili";
    }
    void tipi()
    {
        QFETCH(int, vfuTipo);
        QFETCH(int, formId);
        QFETCH(int, codType);
        QFETCH(QString, titolo);
        QFETCH(QStringList, colonne);
        QFETCH(QString, tessile);
        const vfu::Tipo *t = vfu::tipo(vfuTipo);
        QVERIFY(t);
        QCOMPARE(vfu::tipoDelForm(formId), t);
        QCOMPARE(t->codType, codType);
        QCOMPARE(t->titolo, titolo);
        QStringList viste;
        QString etTessile;
        for (const vfu::CampoScheda &c : t->campi) {
            viste << c.colonnaQta;
            QCOMPARE(c.colonnaUmi, QString(c.colonnaQta).replace(QStringLiteral("qta"), QStringLiteral("umi"))
                                       .replace(QStringLiteral("msQta"), QStringLiteral("msUmi")));
            if (c.colonnaQta == QStringLiteral("msQta07")) etTessile = c.etichetta;
        }
        QCOMPARE(viste, colonne);
        QCOMPARE(etTessile, tessile);
        if (vfuTipo == 3) QCOMPARE(t->campi.at(2).etichetta, QStringLiteral("Quantità a recupero di materia"));

        // The window: each field names its column, Tab goes through them in index order.
        vfuScheda *s = apriScheda(formId);
        QVERIFY(s);
        QCOMPARE(s->sll[0]->Caption(), titolo);
        QCOMPARE(int(s->slt.size()), colonne.size());
        for (int i = 0; i < colonne.size(); ++i) {
            QCOMPARE(s->slt[size_t(i)]->Field(), colonne.at(i));
        }
        QCOMPARE(formCorrente, formId);
        // What the user types at once goes into the highlighted cell, the first quantity;
        // Esc on the cells closes the window as "Chiudi" does, the question first.
        QCOMPARE(s->slg[0]->Row(), 1);
        QCOMPARE(s->slg[0]->Col(), 3);
        QCOMPARE(tastieraNellaCella(s->slg[0], QStringLiteral("4")), QStringLiteral("4,000"));
        QVERIFY(s->slb[0]->isEnabled());
        QCOMPARE(esc(vbCancel), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        QVERIFY(s->isVisible());
        QPointer<vfuScheda> p(s);
        QCOMPARE(esc(vbNo), QStringList{QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")});
        QVERIFY(p.isNull());
    }

    // ---- the sync plan -------------------------------------------------------------------
    void piano()
    {
        const vfu::Tipo &t = *vfu::tipo(3);
        vfu::Griglie gr;
        auto riga = [](int nb, const char *cod, double q, int u = 1) {
            vfu::Riga r;
            r.codNumb = nb;
            r.codice = QString::fromLatin1(cod);
            r.qta = ::Currency::fromDouble(q);
            r.umi = u;
            return r;
        };
        gr.righe[0] = {riga(101, "160106", 0), riga(150, "160199", 7), riga(160, "\"", 9), riga(170, "", 4)};
        gr.righe[1] = {riga(201, "191001", 3, 2), riga(202, "191002", 5), riga(203, "160106", 2)};
        const QList<vfu::RigaVfu> mem = {
            {1, 1, "160106", ::Currency::fromInt(4), 1},   // now 0: deleted
            {2, 1, "160199", ::Currency::fromInt(7), 1},   // equal: untouched
            {3, 1, "999999", ::Currency::fromInt(1), 1},   // in no row: kept as it is
            {4, 2, "191001", ::Currency::fromInt(3), 1},   // unit changed: updated
        };
        const QList<vfu::Azione> p = vfu::sincronizza(t, gr, mem);
        const QList<vfu::Azione> atteso = {
            {vfu::Azione::Elimina, 1, 1, "160106", ::Currency::fromInt(4), 1},
            {vfu::Azione::Aggiorna, 4, 2, "191001", ::Currency::fromInt(3), 2},
            {vfu::Azione::Aggiungi, 0, 2, "191002", ::Currency::fromInt(5), 1},
            {vfu::Azione::Aggiungi, 0, 2, "160106", ::Currency::fromInt(2), 1},
        };
        QCOMPARE(p.size(), atteso.size());
        for (int i = 0; i < p.size(); ++i) QVERIFY2(p.at(i) == atteso.at(i), qPrintable(QString::number(i)));
        // Rows without a real code are never editable nor stored.
        QVERIFY(!vfu::modificabile(t, gr, 0, 2));
        QVERIFY(!vfu::modificabile(t, gr, 0, 3));
        QVERIFY(vfu::modificabile(t, gr, 0, 1));
    }

    // A first save that fails writes nothing and keeps the sheet new.
    void primoSalvataggioFallito()
    {
        QTemporaryDir dir;
        const QString db = makeDb(dir.path());
        const int sa = addDeclaration(db);
        exec(db, "CREATE TRIGGER nega BEFORE INSERT ON RecVfu BEGIN SELECT RAISE(ABORT, 'negato'); END");
        Connection cn;
        QVERIFY(cn.open(db, false));
        const vfu::Tipo &t = *vfu::tipo(2);
        vfu::Griglie gr;
        QVERIFY(vfu::leggiRighe(cn, t.codType, gr));
        QCOMPARE(gr.righe[0].size(), 2);
        QCOMPARE(gr.righe[1].size(), 1);
        gr.righe[0][0].qta = ::Currency::fromInt(5);
        qint64 id = 0;
        DbError e;
        QVERIFY(!vfu::salva(cn, t, sa, id, {{QStringLiteral("qtaTerzi"), Value(1.5)}}, gr, &e));
        QVERIFY(e.isError());
        QCOMPARE(id, qint64(0));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM SezVfu")).toLong(), 0);
        // A quote in a code is a value, never SQL.
        gr.righe[0][0].codice = QStringLiteral("16'104");
        exec(db, "DROP TRIGGER nega");
        QVERIFY(vfu::salva(cn, t, sa, id, {}, gr, &e));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT rifCod FROM RecVfu")).toString(), QStringLiteral("16'104"));
    }

    // ---- the window ------------------------------------------------------------------------
    void nuovaAUT()
    {
        vfuScheda *s = apriScheda(6);
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QStringLiteral("Scheda AUT"));
        QCOMPARE(s->sll[0]->Caption(), QStringLiteral("Scheda AUT - Autodemolitore"));
        QCOMPARE(s->ts->count(), 4);
        const QStringList tab = {"Rifiuto ricevuto", "Rifiuto prodotto", "Destinazione del rifiuto", "Riepilogo attività"};
        for (int i = 0; i < 4; ++i) QCOMPARE(s->ts->tabText(i), tab.at(i));
        QCOMPARE(s->slg[0]->Rows(), 4);
        QCOMPARE(s->slg[1]->Rows(), 3);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(nullToCur_(s->slg[0]->TextMatrix(r, 3)), 0.0);
            QCOMPARE(s->slg[0]->cellText(r, 4), QStringLiteral("Kg"));
        }
        for (int b : {0, 1, 3, 4, 5, 6}) QVERIFY2(!s->slb[size_t(b)]->isEnabled(), qPrintable(QString::number(b)));
        QVERIFY(s->slb[2]->isEnabled());
        for (comboKgt *k : s->kgt) QCOMPARE(k->Text(), QStringLiteral("Kg"));
        // A look at the window: QUB_GRAB=<folder> saves each panel as a picture.
        if (qEnvironmentVariableIsSet("QUB_GRAB"))
            for (int i = 0; i < 4; ++i) {
                s->ts->setCurrentIndex(i);
                s->window()->grab().save(qEnvironmentVariable("QUB_GRAB") + QStringLiteral("/aut%1.png").arg(i));
            }
        s->ts->setCurrentIndex(0);
        QCOMPARE(s->tabCorrente(), 0);
        ScriptedMessages msg;
        QVERIFY(s->form()->closeFromCode());
        QVERIFY(msg.boxes().isEmpty());
    }

    // Opened from its menu and at each tab, the sheet has the focus on the first field of
    // the panel shown, never on "Elimina scheda" (a Space there asks nothing).
    void fuocoSulPrimoCampo()
    {
        vfuScheda *s = apriScheda(6);
        QVERIFY(s);
        mainForm::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm::instance()));
        ScriptedMessages msg;
        fuocoNeiPannelli(s, s->ts, s->sllPan);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(msg.boxes().size(), 0);
        QVERIFY(s->form()->closeFromCode());
    }

    // The tab strip reached with the keyboard (Shift+Tab from the first field): Right and
    // Left show the next and the previous tab, the focus staying on the strip, so that the
    // next arrow goes on through the tabs (not inside the grid of the tab shown).
    void frecceSullaStriscia()
    {
        vfuScheda *s = apriScheda(6);
        QVERIFY(s);
        mainForm::instance()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainForm::instance()));
        ScriptedMessages msg;
        QCOMPARE(s->ts->currentIndex(), 0);
        QTRY_VERIFY(s->sllPan[0]->isAncestorOf(QApplication::focusWidget()));
        for (int i = 0; i < 12 && QApplication::focusWidget() != s->ts; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->ts));
        const struct { Qt::Key tasto; int scheda; } passi[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1},
                                                               {Qt::Key_Right, 2}, {Qt::Key_Right, 3}};
        for (const auto &p : passi) {
            QTest::keyClick(QApplication::focusWidget(), p.tasto);
            QCOMPARE(s->ts->currentIndex(), p.scheda);
            QVERIFY(s->sllPan[size_t(p.scheda)]->isVisible());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s->ts));
        }
        QCOMPARE(msg.boxes().size(), 0);
        QVERIFY(s->form()->closeFromCode());
    }

    // A sheet not yet saved shows every quantity field empty, its unit "Kg", and counts as
    // unchanged; saved with the mouse, the fields left empty are stored as 0 and shown so
    // once the sheet is opened again.
    void nuovaSchedaVuota_data()
    {
        QTest::addColumn<int>("formId");
        QTest::newRow("AUT") << 6;
        QTest::newRow("ROT") << 7;
        QTest::newRow("FRA") << 8;
    }
    void nuovaSchedaVuota()
    {
        QFETCH(int, formId);
        exec(db_, "DELETE FROM SezVfu");
        vfuScheda *s = apriScheda(formId);
        QVERIFY(s);
        for (slxText *t : s->slt) QVERIFY2(t->Text().isEmpty(), qPrintable(t->Field() + ": " + t->Text()));
        for (comboKgt *k : s->kgt) QCOMPARE(k->Text(), QStringLiteral("Kg"));
        QVERIFY(!s->slb[0]->isEnabled());

        QCOMPARE(tastieraNellaCella(s->slg[0], QStringLiteral("4")), QStringLiteral("4,000"));
        QTest::mouseClick(s->slb[0], Qt::LeftButton);
        QVERIFY(s->schedaID() > 0);
        QVERIFY(!s->slb[0]->isEnabled());
        // The keyboard back in the grid the quantity was typed in, not on a button.
        QVERIFY(s->slg[0]->isAncestorOf(QApplication::focusWidget()));
        for (slxText *t : s->slt) QVERIFY(t->Text().isEmpty());
        const QString campo = s->slt[0]->Field();
        QCOMPARE(scalar(db_, QStringLiteral("SELECT %1 FROM SezVfu WHERE vfuID = ?").arg(campo), {Value(s->schedaID())}).toCurrency(),
                 ::Currency());
        QVERIFY(s->form()->closeFromCode());
        s = apriScheda(formId);
        QCOMPARE(s->slt[0]->Text(), QStringLiteral("0,000"));
        QVERIFY(s->form()->closeFromCode());
        exec(db_, "DELETE FROM SezVfu");
    }

    void annoAUT()
    {
        vfuScheda *s = apriScheda(6);
        QVERIFY(s);
        quantita(s, 0, 2, 10, 1);
        quantita(s, 0, 3, 5, 2);
        quantita(s, 0, 1, 3, 1);
        QVERIFY(s->slb[0]->isEnabled());
        QVERIFY(!s->salvaScheda());
        QVERIFY(s->schedaID() > 0);
        const QList<Value> id{Value(s->schedaID())};
        QCOMPARE(scalar(db_, "SELECT qtaPre80 FROM SezVfu WHERE vfuID = ?", id).toCurrency(), ::Currency::fromInt(10));
        QCOMPARE(n("SELECT umiPre80 FROM SezVfu WHERE vfuID = ?", id), 1);
        QCOMPARE(scalar(db_, "SELECT qtaPost80 FROM SezVfu WHERE vfuID = ?", id).toCurrency(), ::Currency::fromInt(5));
        QCOMPARE(n("SELECT umiPost80 FROM SezVfu WHERE vfuID = ?", id), 2);
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu WHERE vfuID = ?", id), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu WHERE rifCod = '\"'"), 0);
        QVERIFY(!s->slb[0]->isEnabled());
        for (int b : {1, 3, 4, 5, 6}) QVERIFY(s->slb[size_t(b)]->isEnabled());
        QVERIFY(s->form()->closeFromCode());
        s = apriScheda(6);
        QCOMPARE(nullToCur_(s->slg[0]->TextMatrix(2, 3)), 10.0);
        QCOMPARE(s->slg[0]->cellText(3, 4), QStringLiteral("t"));
        QCOMPARE(nullToCur_(s->slg[0]->TextMatrix(3, 3)), 5.0);
        QCOMPARE(nullToCur_(s->slg[0]->TextMatrix(1, 3)), 3.0);
        // Delete: the question, then the sheet with its rows and modules goes.
        exec(db_, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod) VALUES (?, '160104', 4)", id);
        exec(db_, "INSERT INTO RecModVfu (mvID, Posizione, Codice, qta) SELECT mvID, 1, 'R4', 10000 FROM ModVfu WHERE vfuID = ?", id);
        {
            ScriptedMessages msg;
            msg.answer(vbNo);
            s->comando(1);
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msgstyle::normalizeLineBreaks(msg.boxes().first().text), QStringLiteral("Elimino Scheda AUT e relativi moduli\nsei sicuro?"));
            QCOMPARE(msg.boxes().first().defaultButton, vbDefaultButton2);
            QCOMPARE(n("SELECT COUNT(*) FROM SezVfu WHERE vfuID = ?", id), 1);
        }
        QPointer<vfuScheda> p = s;
        quantita(s, 0, 1, 4);
        {
            ScriptedMessages msg;
            msg.answer(vbYes);
            s->comando(1);
            QCOMPARE(msg.boxes().size(), 1);   // no save question
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(p.isNull());
        for (const char *t : {"SezVfu", "RecVfu", "ModVfu", "RecModVfu"})
            QCOMPARE(n(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 0);
    }

    void sincronizzaFinestra()
    {
        vfuScheda *s = apriScheda(8);   // FRA
        QVERIFY(s);
        // A first save with nothing entered adds only the sheet row.
        s->segnaModifica();
        QVERIFY(!s->salvaScheda());
        const QList<Value> id{Value(s->schedaID())};
        QCOMPARE(n("SELECT COUNT(*) FROM SezVfu WHERE vfuID = ?", id), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu"), 0);
        // One code in both grids: two rows, Posizione 1 and 2.
        quantita(s, 0, 1, 4);
        quantita(s, 1, 1, 6);
        quantita(s, 0, 2, 2);
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu WHERE rifCod = '160106'"), 1);
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu"), 3);
        QCOMPARE(n("SELECT Posizione FROM RecVfu WHERE rifCod = '191001'"), 2);
        // Changing one row runs one UPDATE.
        exec(db_, "UPDATE conta SET n = 0");
        quantita(s, 0, 1, 8);
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT n FROM conta"), 1);
        // A unit-only change marks the sheet changed and rewrites that row.
        QVERIFY(!s->slb[0]->isEnabled());
        QVERIFY(scrivi(s->slg[1], 1, 4, QStringLiteral("t")));
        QCOMPARE(s->slg[1]->cellText(1, 4), QStringLiteral("t"));
        QVERIFY(s->slb[0]->isEnabled());
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT umi FROM RecVfu WHERE rifCod = '191001'"), 2);
        QCOMPARE(n("SELECT n FROM conta"), 2);
        // A row set to 0 is deleted.
        quantita(s, 0, 2, 0);
        QVERIFY(!s->salvaScheda());
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu WHERE rifCod = '160199'"), 0);
        // FRA's in-house recovery of material goes to qtaPost80; a column FRA never
        // writes keeps its value.
        exec(db_, "UPDATE SezVfu SET qtaPre80 = 770000 WHERE vfuID = ?", id);
        s->slt[2]->setValue(Value(::Currency::fromInt(12)));

        s->segnaModifica();
        QVERIFY(!s->salvaScheda());
        QCOMPARE(scalar(db_, "SELECT qtaPost80 FROM SezVfu WHERE vfuID = ?", id).toCurrency(), ::Currency::fromInt(12));
        QCOMPARE(scalar(db_, "SELECT qtaPre80 FROM SezVfu WHERE vfuID = ?", id).toCurrency(), ::Currency::fromInt(77));

        // A forced write failure: nothing written, "Salva scheda" still enabled.
        exec(db_, "CREATE TRIGGER nega BEFORE INSERT ON RecVfu BEGIN SELECT RAISE(ABORT, 'negato'); END");
        const qint64 righe = n("SELECT COUNT(*) FROM RecVfu");
        quantita(s, 1, 2, 9);
        s->slt[0]->setValue(Value(::Currency::fromInt(33)));
        {
            ScriptedMessages msg;
            QVERIFY(s->salvaScheda());
            QCOMPARE(msg.boxes().size(), 1);   // the error box
        }
        QVERIFY(s->slb[0]->isEnabled());
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu"), righe);
        QVERIFY(scalar(db_, "SELECT qtaTerzi FROM SezVfu WHERE vfuID = ?", id).toCurrency() != ::Currency::fromInt(33));
        exec(db_, "DROP TRIGGER nega");
        // Esc on a changed sheet asks; Annulla keeps, No discards.
        {
            ScriptedMessages msg;
            msg.answer(vbCancel);
            QTest::keyClick(s->slt[0], Qt::Key_Escape);
            QCoreApplication::processEvents();
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().first().text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
            QVERIFY(s->isVisible());
        }
        {
            ScriptedMessages msg;
            msg.answer(vbCancel);
            QVERIFY(!s->form()->closeFromCode());
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().first().text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
            QVERIFY(s->slb[0]->isEnabled());
        }
        {
            ScriptedMessages msg;
            msg.answer(vbNo);
            QVERIFY(s->form()->closeFromCode());
        }
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu"), righe);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A menu switch asks the sheet's close question first; No discards.
        s = apriScheda(8);
        quantita(s, 1, 2, 9);
        {
            ScriptedMessages msg;
            msg.answer(vbNo);
            QVERIFY(apriScheda(7));
            QCOMPARE(msg.boxes().size(), 1);
            QCOMPARE(msg.boxes().at(0).text, QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?"));
        }
        QCOMPARE(n("SELECT COUNT(*) FROM RecVfu"), righe);
    }

    // A module opens docked below the sheet with the sheet's key and code list published.
    void apreModulo_data()
    {
        QTest::addColumn<int>("bottone");
        QTest::addColumn<int>("codice");
        QTest::newRow("RT") << 3 << 21;
        QTest::newRow("DR") << 4 << 22;
        QTest::newRow("TE") << 5 << 23;
        QTest::newRow("MG") << 6 << 24;
    }
    void apreModulo()
    {
        QFETCH(int, bottone);
        QFETCH(int, codice);
        struct Visto { int formAttivo = 0, idScheda = 0, tipoScheda = 0; };
        static Visto visto;
        static QPointer<QWidget> figlio;
        for (int c = 21; c <= 24; ++c)
            sheetDock::registraModulo(QStringLiteral("VFU"), c, [](sheetDock &d, int) -> QWidget * {
                visto = {formAttivo, idScheda, tipoScheda};
                auto *w = new QWidget;
                w->setAttribute(Qt::WA_DeleteOnClose);
                if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
                d.colloca(w);
                figlio = w;
                return w;
            });
        vfuScheda *s = apriScheda(7);
        QVERIFY(s);
        if (s->schedaID() == 0) {
            s->segnaModifica();
            QVERIFY(!s->salvaScheda());
        }
        quantita(s, 0, 1, 3);   // unsaved: kept while the module is open
        s->comando(bottone);
        QVERIFY(figlio);
        QCOMPARE(visto.idScheda, int(s->schedaID()));
        QCOMPARE(visto.tipoScheda, 5);
        QCOMPARE(formAttivo, codice);
        QVERIFY(s->dock()->ridotta());
        QVERIFY(!s->isEnabled() || !s->dock()->cornice()->isEnabled());
        figlio->close();
        s->dock()->figlioChiuso(true);
        s->dock()->ripristina();
        QCoreApplication::processEvents();
        QCOMPARE(formAttivo, 0);
        QVERIFY(s->dock()->cornice()->isEnabled());
        QVERIFY(s->slb[0]->isEnabled());
        QCOMPARE(s->slg[0]->TextMatrix(1, 3).toCurrency(), ::Currency::fromInt(3));
        sheetDock::cancellaModuli();
        ScriptedMessages msg;
        msg.answer(vbNo);
        QVERIFY(s->form()->closeFromCode());
    }

    void righeSenzaCodice()
    {
        vfuScheda *s = apriScheda(6);
        QVERIFY(s);
        bool cancel = false;
        int k = 0;
        Value v;
        s->slg[0]->setRow(2);   // AUT year row: editable
        s->slg[0]->onRequestEdit(cancel, k, v);
        QVERIFY(!cancel);
        vfu::Griglie gr;
        vfu::Riga r;
        r.codNumb = 160;
        r.codice = QStringLiteral("\"");
        gr.righe[0] = {r};
        QVERIFY(!vfu::modificabile(*vfu::tipo(2), gr, 0, 0));
    }

private:
    static double nullToCur_(const Value &v) { return v.toCurrency().toDouble(); }
};

QTEST_MAIN(tst_vfuscheda)
#include "tst_vfuscheda.moc"
