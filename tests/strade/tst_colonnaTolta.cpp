// A column a window reads, dropped by another program while the program runs (a table of
// columns, one of each window that reads it: the RIF sheet's SezRif, SA1's SezAnag, SA-AUT's
// SaAut, an RT module's ModRif, an MG module's rows in RecRif, the register of firms' Ditte,
// the registration's Setup, the list of exports' expTab, and the sheets with code grids,
// which write their rows by statements of their own: the vehicle sheets' SezVfu and the
// rows of their grids in RecVfu, TRA's and CR's SezRaee (CR's on a category without a sheet
// yet), IMB's SezImb and RecImb; a sheet's grid rows also under a sheet not stored yet,
// whose first save writes none of them):
// - before the window opens: the window opened as the user opens it says so in one box,
//   titled "Archivio incompleto", naming the file, the column and its table and the way on,
//   and does not open; opened again, the same;
// - while it is open: the field of that column typed over and "Salva" clicked: the same one
//   box, never a value refused nor a field asked for; the window stays as the user left it.
// Nothing stored either way (every table read back), and the program goes on taking input.
#include <QtTest>
#include <QDir>
#include "prove.h"
#include "modMain.h"
#include "msgservice.h"
#include "errinfo.h"
#include "mainForm.h"
#include "slxForm.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"

using namespace strade;

class TestColonnaTolta : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QList<Famiglia> famiglie;

    // The family of a window; the list of exports is the register's family's, which opens it
    // though its sweeps walk no list.
    Famiglia *famiglia(const QString &finestra)
    {
        if (Famiglia *f = famigliaDi(famiglie, finestra)) return f;
        return finestra == QLatin1String("esportazioni") ? famigliaDi(famiglie, QStringLiteral("SA1")) : nullptr;
    }
    // Another program drops the column, or declares it of another type ("qtaProd:TEXT").
    static bool togli(const QString &db, const QString &tabella, const QString &colonna)
    {
        QString perche;
        const bool ok = colonna.contains(QLatin1Char(':'))
                            ? altroStrumento::ritipaColonna(db, tabella, colonna.section(':', 0, 0), colonna.section(':', 1), &perche)
                            : altroStrumento::togliColonna(db, tabella, colonna, &perche);
        if (!ok) qWarning("%s", qPrintable(perche));
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(tutte(dir.path(), &famiglie));
    }
    void cleanup() { fineCaso(); }

    void colonnaTolta_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<bool>("aperta");   // dropped while the window is open
        QTest::addColumn<QString>("campo");  // the column of the field typed over then
        QTest::addColumn<QString>("prima");  // what another tool did first
        // A window whose column is no field of its own (an option, a grid's column, a list)
        // is tried before it opens alone.
        enum Quando { Prima = 1, Aperta = 2, Entrambe = 3 };
        // `campo`: the field typed over while the window is open, when the column is none of
        // its fields (the MG module's operations, in rows of a table of their own). `prima`:
        // what the other tool did before (the CR sheets deleted: the window opens on a
        // category without a sheet).
        const struct {
            const char *finestra, *tabella, *colonna;
            Quando quando;
            const char *campo = nullptr;
            const char *prima = nullptr;
        } righe[] = {{"RIF", "SezRif", "qtaTras", Entrambe},
                     {"SA1", "SezAnag", "slVia", Entrambe},
                     {"SA-AUT", "SaAut", "suEstremi", Entrambe},
                     {"RT", "ModRif", "ragSoc", Entrambe},
                     {"MG", "RecRif", "Posizione", Entrambe, "qtaMod"},
                     {"ditte", "Ditte", "prefTel", Entrambe},
                     {"registrazione", "Setup", "email", Entrambe},
                     {"esportazioni", "expTab", "expDic", Prima},
                     {"AUT", "SezVfu", "qtaTerzi", Entrambe},
                     {"TRA", "SezRaee", "srQta", Entrambe},
                     {"CR", "SezRaee", "srUL", Prima, nullptr, "DELETE FROM SezRaee WHERE srTipo = 2"},
                     {"CR", "SezRaee", "qtaGiac", Entrambe},
                     {"IMB", "SezImb", "qtaTerzi", Entrambe},
                     // The rows of a sheet's grids, in a table of their own: while the sheet
                     // is open, a field of the sheet typed over and saved.
                     {"AUT", "RecVfu", "qta", Entrambe, "qtaTerzi"},
                     {"FRA", "RecVfu", "umi", Entrambe, "qtaTerzi"},
                     {"TRA", "RecRaee", "umi", Entrambe, "srQta"},
                     {"IMB", "RecImb", "qta", Entrambe, "qtaTerzi"},
                     {"IMB", "RecImb", "allAcc", Entrambe, "qtaGiac"},
                     // A sheet not stored yet: its first save writes no row of the grids.
                     {"IMB", "RecImb", "qta", Aperta, "qtaTerzi", "DELETE FROM RecImb; DELETE FROM SezImb"},
                     {"AUT", "RecVfu", "Posizione", Aperta, "qtaTerzi", "DELETE FROM RecVfu; DELETE FROM SezVfu WHERE vfuTipo = 1"},
                     {"TRA", "RecRaee", "qta", Aperta, "srQta", "DELETE FROM RecRaee; DELETE FROM SezRaee WHERE srTipo = 1"},
                     // Declared of another type by another tool (a quantity, a date, a Yes/No):
                     // the window does not open, never storing the text typed.
                     {"RIF", "SezRif", "qtaProd:TEXT", Prima},
                     {"SA1", "SezAnag", "saDataComp:TEXT", Prima},
                     {"SA-AUT", "SaAut", "suRinnovo:BOOLEAN", Prima},
                     {"TRA", "SezRaee", "srQta:VARCHAR(20)", Prima},
                     {"AUT", "RecVfu", "qta:TEXT", Prima},
                     {"IMB", "RecImb", "qta:TEXT", Prima},
                     // Declared of another type while the window is open: its save refuses.
                     {"RIF", "SezRif", "qtaTras:TEXT", Aperta, "qtaTras"},
                     {"RT", "ModRif", "qtaMod:TEXT", Aperta, "qtaMod"},
                     {"ROT", "RecVfu", "qta:TEXT", Aperta, "qtaTerzi"},
                     {"IMB", "RecImb", "umi:TEXT", Aperta, "qtaTerzi"}};
        for (const auto &r : righe)
            for (const bool aperta : {false, true})
                if (r.quando & (aperta ? Aperta : Prima))
                    QTest::addRow("%s, %s.%s, %s%s", r.finestra, r.tabella, r.colonna, aperta ? "finestra aperta" : "prima di aprirla",
                                  r.prima ? ", senza scheda" : "")
                        << QString::fromLatin1(r.finestra) << QString::fromLatin1(r.tabella) << QString::fromLatin1(r.colonna) << aperta
                        << QString::fromLatin1(r.campo ? r.campo : r.colonna) << QString::fromLatin1(r.prima);
    }
    void colonnaTolta()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(bool, aperta);
        QFETCH(QString, campo);
        QFETCH(QString, prima);
        Famiglia *fam = famiglia(finestra);
        QVERIFY(fam);
        const Programma &p = fam->programma;
        const Finestra f = fam->finestra(finestra);
        QVERIFY(nuovoCaso(p));
        if (!prima.isEmpty()) {
            QString perche;
            QVERIFY2(altroStrumento::esegui(p.db, prima, &perche), qPrintable(perche));
        }
        // A column declared of another type is named with the type the program writes and
        // the one declared.
        QString manca = QStringLiteral("la colonna %1 della tabella %2").arg(colonna.section(':', 0, 0), tabella);
        if (colonna.contains(QLatin1Char(':'))) {
            Connection cn;
            QVERIFY(cn.open(p.db, true));
            const QString era = cn.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"),
                                          {Value(tabella), Value(colonna.section(':', 0, 0))})
                                    .toString();
            QVERIFY(!era.isEmpty());
            manca += QStringLiteral(" di tipo %1 (nel file è dichiarata %2)").arg(era, colonna.section(':', 1));
        }
        const QString unBoxAtteso = archivioIncompleto::box(p.db, {manca});
        // Every box the window shows, answered as the user would (its save's own questions
        // "Sì"), noted.
        ScriptedMessages sm;
        QStringList box;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            box << b.title + QStringLiteral(": ") + b.text;
            for (const QString &c : f.conferme)
                if (b.text.contains(c)) return int(vbYes);
            return 0;
        });
        const auto unBox = [&] {
            const QStringList visti = box;
            box.clear();
            QVERIFY2(visti == QStringList{unBoxAtteso}, qPrintable(visti.join(" | ")));
        };

        if (!aperta) {
            QVERIFY(togli(p.db, tabella, colonna));
            const Fotografia prima = fotografa(p.db);
            for (int volta = 1; volta <= 2; ++volta) {
                bool dentro = false;
                f.usa([&](QWidget *) { dentro = true; });
                unBox();
                QVERIFY2(!dentro, "the window opened");
                QVERIFY(differenze(prima, fotografa(p.db)).isEmpty());
                QVERIFY(mainForm::instance() && mainForm::instance()->isEnabled());
            }
            MsgService::setAnswerHook({});
            return;
        }

        bool dentro = false;
        f.usa([&](QWidget *w) {
            dentro = true;
            // The field of the column, found by the window's census.
            Controllo c;
            for (const Controllo &x : censisci(w, f.escludi, f.colonna))
                if (x.scrittura.nome.compare(campo, Qt::CaseInsensitive) == 0) c = x;
            QVERIFY2(c.w, qPrintable(campo));
            box.clear();
            QVERIFY(togli(p.db, tabella, colonna));
            const Fotografia prima = fotografa(p.db);
            QString perche, era, ora;
            QVERIFY2(raggiungi(w, c, &perche), qPrintable(perche));
            QVERIFY2(cambia(w, c, &era, &ora, &perche, QStringLiteral("7")), qPrintable(perche));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            pompa();
            // What the field shows once left, as the user sees it when clicking "Salva".
            const QString lasciato = mostrato(c);
            QVERIFY2(lasciato != era, qPrintable(lasciato));
            slxForm *form = formDi(w);
            QVERIFY(form);
            QWidget *salva = form->saveButton();
            QVERIFY(salva && salva->isEnabled());
            clic(salva);
            unBox();
            QVERIFY(differenze(prima, fotografa(p.db)).isEmpty());
            // The window as the user left it: the value typed, still to be saved.
            QVERIFY(w->isVisible());
            QCOMPARE(mostrato(c), lasciato);
            QVERIFY(form->modified());
        });
        QVERIFY(dentro);
        QVERIFY(box.isEmpty());
        MsgService::setAnswerHook({});
    }
};

QTEST_MAIN(TestColonnaTolta)
#include "tst_colonnaTolta.moc"
