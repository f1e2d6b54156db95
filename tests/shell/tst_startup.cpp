// Start-up and shut-down of the program: title, development mode, menu states from the
// data, restore of the current declaration, ids written at the end, home page.
#include <QtTest>
#include <QMenuBar>
#include <QMenu>
#include <QLabel>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QListView>
#include <QSettings>
#include <QStandardItemModel>
#include <QAbstractButton>
#include "errinfo.h"
#include "shellTest.h"
#include "fixture.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "appMain.h"
#include "mainForm.h"
#include "Logo.h"
#include "Registra.h"
#include "infoForm.h"
#include "modMain.h"
#include "qubClass.h"
#include "inifile.h"
#include "localeinfo.h"
#include "msgservice.h"
#include "sqldb.h"
#include "dbClass.h"
#include "fileSicuri.h"
#include "../sonde/occupante.h"

class TestStartup : public QObject {
    Q_OBJECT

    static QStringList enabledEntries(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled()) out << a->text();
        return out;
    }
    static QMenu *topMenu(const QString &text)
    {
        for (QAction *a : mainForm::instance()->menuBar()->actions())
            if (a->text() == text) return a->menu();
        return nullptr;
    }

private slots:
    // The toolkit's own dialogs speak Italian: the file dialog's labels and buttons, the
    // entry fields' menu.
    void dialoghiStandardInItaliano()
    {
        QVERIFY(traduciDialoghiStandard());
        QVERIFY(traduciDialoghiStandard());   // once is enough; a second call changes nothing
        QFileDialog d(nullptr, QStringLiteral("Apri"));
        d.setOption(QFileDialog::DontUseNativeDialog);
        QStringList testi;
        for (QLabel *l : d.findChildren<QLabel *>()) testi << l->text();
        for (QAbstractButton *b : d.findChildren<QAbstractButton *>()) testi << b->text();
        for (const char *t : {"Cerca in:", "&Nome del file:", "File di tipo:", "Annulla"})
            QVERIFY2(testi.contains(QString::fromUtf8(t)), t);
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copia"));
    }

    // The file dialogs of the message service (the export's save, the import's open, the
    // database files of "Collega archivi", a folder) list each file's size, kind and date in
    // Italian, the size and the date by the program's own rules, whatever the machine's
    // locale: a folder, a text of 1536 bytes, a file of 1,27 MB, each with its date.
    void dialoghiFileInItaliano_data()
    {
        QTest::addColumn<int>("tipo");   // 0 open, 1 save, 2 folder
        QTest::newRow("apri") << 0;
        QTest::newRow("salva") << 1;
        QTest::newRow("cartella") << 2;
    }
    void dialoghiFileInItaliano()
    {
        QFETCH(int, tipo);
        QVERIFY(traduciDialoghiStandard());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDateTime quando(QDate(2025, 12, 16), QTime(10, 30));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Esportazioni")));
        const auto scrivi = [&](const QString &nome, qint64 byte) {
            QFile f(dir.filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(QByteArray(int(qMin<qint64>(byte, 4096)), 'a')) >= 0);
            QVERIFY(f.resize(byte));
            QVERIFY(f.setFileTime(quando, QFileDevice::FileModificationTime));
        };
        scrivi(QStringLiteral("nota.txt"), 1536);
        scrivi(QStringLiteral("archivio.txt"), 1331200);
        // What the list shows of each file: size, kind, date.
        QHash<QString, QStringList> righe;
        const QStringList attesi = tipo == 2 ? QStringList{QStringLiteral("Esportazioni")}
                                             : QStringList{QStringLiteral("Esportazioni"), QStringLiteral("nota.txt"),
                                                           QStringLiteral("archivio.txt")};
        bool visto = false, pronto = false;
        QStringList troncati;
        // What the toolkit's dialog kept of an earlier one (in the user's settings of the
        // toolkit, not the program's): columns and places narrowed by hand. The test's own
        // settings folder, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        {
            QTreeView stretta;
            stretta.setModel(new QStandardItemModel(1, 4, &stretta));
            for (int k = 0; k < 4; ++k) stretta.header()->resizeSection(k, 30);
            QSettings s(QSettings::UserScope, QStringLiteral("QtProject"));
            s.beginGroup(QStringLiteral("FileDialog"));
            s.setValue(QStringLiteral("treeViewHeader"), stretta.header()->saveState());
            s.setValue(QStringLiteral("sidebarWidth"), 30);
            s.setValue(QStringLiteral("viewMode"), QStringLiteral("Detail"));
        }
        MsgService::setShowOffscreen(true);
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d) return;
            visto = true;
            auto *vista = d->findChild<QTreeView *>(QStringLiteral("treeView"));
            if (!vista) {
                d->reject();
                return;
            }
            // The kinds come from the list's own reading of the folder, a moment after it shows.
            // Each text shown whole in its column (the date's year not cut off).
            pronto = QTest::qWaitFor([&] {
                troncati.clear();
                righe.clear();
                const QModelIndex radice = vista->rootIndex();
                QAbstractItemModel *m = vista->model();
                for (int r = 0; r < m->rowCount(radice); ++r) {
                    QStringList c;
                    for (int k = 1; k < 4; ++k) {
                        const QModelIndex i = m->index(r, k, radice);
                        c << i.data().toString();
                        const int serve = vista->fontMetrics().horizontalAdvance(i.data().toString());
                        if (serve > 0 && vista->visualRect(i).width() < serve) troncati << i.data().toString();
                    }
                    righe.insert(m->index(r, 0, radice).data().toString(), c);
                }
                for (const QString &n : attesi)
                    if (righe.value(n).value(1).isEmpty()) return false;
                if (auto *luoghi = d->findChild<QListView *>(QStringLiteral("sidebar"))) {
                    for (int r = 0; r < luoghi->model()->rowCount(); ++r) {
                        const QModelIndex i = luoghi->model()->index(r, 0);
                        const int serve = luoghi->fontMetrics().horizontalAdvance(i.data().toString())
                                          + luoghi->iconSize().width();
                        if (luoghi->viewport()->width() < serve) troncati << i.data().toString();
                    }
                }
                return troncati.isEmpty();
            }, 20000);
            d->reject();
        });
        if (tipo == 0) getOpenFileName(nullptr, QStringLiteral("Apri"), dir.path(), QStringLiteral("Tutti i file (*.*)|*.*"));
        else if (tipo == 1) getSaveFileName(nullptr, QStringLiteral("Salva"), dir.path(), QStringLiteral("Tutti i file (*.*)|*.*"));
        else getExistingDirectory(nullptr, QStringLiteral("Cartella"), dir.path());
        MsgService::setShowOffscreen(false);
        QStandardPaths::setTestModeEnabled(false);
        QVERIFY(visto);
        QVERIFY2(pronto, qPrintable(QStringList(righe.keys()).join(QLatin1Char(' ')) + QStringLiteral("; cut off: ") + troncati.join(QStringLiteral(", "))));
        QCOMPARE(righe.keys().size(), attesi.size());
        QCOMPARE(righe.value(QStringLiteral("Esportazioni")).mid(0, 2), (QStringList{QString(), QStringLiteral("Cartella")}));
        if (tipo == 2) return;
        QCOMPARE(righe.value(QStringLiteral("nota.txt")),
                 (QStringList{QStringLiteral("1,50 KB"), QStringLiteral("Documento in testo semplice"), QStringLiteral("16/12/2025 10:30")}));
        QCOMPARE(righe.value(QStringLiteral("archivio.txt")).value(0), QStringLiteral("1,27 MB"));
        QCOMPARE(righe.value(QStringLiteral("archivio.txt")).value(2), QStringLiteral("16/12/2025 10:30"));
    }
    void initTestCase()
    {
        // Dialogs opened at start-up are closed at once unless a test says otherwise.
        shelltest::setUpCase();
    }
    void cleanup()
    {
        shelltest::tearDown();
    }

    void titleAndDevelopmentMenu_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("devMenu");
        QTest::newRow("none") << QStringList() << false;
        QTest::newRow("Sviluppo") << QStringList{"Sviluppo"} << true;
        QTest::newRow("lower case") << QStringList{"sviluppo"} << false;
        QTest::newRow("with more words") << QStringList{"Sviluppo", "x"} << false;
        QTest::newRow("capitals") << QStringList{"SVILUPPO"} << false;
    }
    void titleAndDevelopmentMenu()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, devMenu);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start(args, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QVERIFY(m);
        QCOMPARE(m->windowTitle(), QStringLiteral("Qub 2026"));
        QCOMPARE(sviluppo, devMenu);
        QCOMPARE(m->voce("mmSviluppo")->isVisible(), devMenu);
        QCOMPARE(m->voce("smSviluppo", 2)->shortcut(), QKeySequence(Qt::Key_F4));
        // The wheel forwarding to the focused grid is installed outside development mode only.
        const bool hooked = m->findChild<QObject *>(QStringLiteral("qubWheelForwarder"), Qt::FindDirectChildrenOnly);
        QCOMPARE(hooked, !devMenu);
    }

    void userWithoutDeclarationOffersSa1AndClose()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(enabledEntries(topMenu("&Schede")), (QStringList{"&SA1 - Sezione anagrafica", "&Chiudi"}));
        mainForm *m = mainForm::instance();
        QVERIFY(m->voce("mmUtil")->isEnabled());
        QVERIFY(m->voce("mmPrint")->isEnabled());
        QVERIFY(!m->voce("smI", 10)->isEnabled());   // no previous-year database
        QCOMPARE(m->logo()->labUser->text(), QStringLiteral("ACME SRL"));
        // A declaration published later enables the other sheets without a restart.
        qub->Sa1ID = 5;
        m->abilitaMenu();
        QVERIFY(m->voce("sms", 1)->isEnabled());
        QVERIFY(m->voce("smRIF")->isEnabled());
    }

    void withoutUserOnlyCloseAndHelp()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path()));
        int registrations = 0;
        setModalRunner([&](QDialog *d) {
            if (qobject_cast<Registra *>(d)) ++registrations;
            return int(QDialog::Rejected);   // registration left without saving
        });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(registrations, 1);
        mainForm *m = mainForm::instance();
        QCOMPARE(enabledEntries(topMenu("&Schede")), QStringList{"&Chiudi"});
        QVERIFY(!m->voce("mmUtil")->isEnabled());
        QVERIFY(!m->voce("mmPrint")->isEnabled());
        QVERIFY(m->voce("mmInfo")->isEnabled());
        QVERIFY(m->voce("smh", 0)->isEnabled());
        QVERIFY(m->voce("smh", 3)->isEnabled());
    }

    void currentDeclarationRestored_data()
    {
        QTest::addColumn<QVariant>("civico");
        QTest::addColumn<QString>("panel");
        QTest::newRow("number") << QVariant("12") << "ROSSI SPA - U. L.: VIA ROMA 12 ROMA (RM)";
        QTest::newRow("no number") << QVariant() << "ROSSI SPA - U. L.: VIA ROMA  ROMA (RM)";
    }
    void currentDeclarationRestored()
    {
        QFETCH(QVariant, civico);
        QFETCH(QString, panel);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path(), "ACME SRL");
        const int saID = shelltest::addDeclaration(path, civico);
        shelltest::writeIni(dir.path(), path, QString(), saID, 7, 9);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QCOMPARE(qub->Sa1ID, saID);
        QCOMPARE(qub->CodiceFiscale, QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(qub->RifID, 7);
        QCOMPARE(qub->IntID, 9);
        QCOMPARE(m->panelText(2), panel);
        QVERIFY(m->voce("sms", 10)->isEnabled());
        // Quitting writes the ids of the run.
        qub->RifID = 11;
        shelltest::quit();
        QVERIFY(!qub);
        const QString ini = shelltest::iniPath(dir.path());
        QCOMPARE(iniRead(ini, "Qub", "Sa1ID"), QString::number(saID));
        QCOMPARE(iniRead(ini, "Qub", "RifID"), QStringLiteral("11"));
        QCOMPARE(iniRead(ini, "Qub", "IntID"), QStringLiteral("9"));
    }

    void missingDeclarationIsCleared()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), path, QString(), 4242, 3, 4);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(qub->Sa1ID, 0);
        QVERIFY(qub->CodiceFiscale.isEmpty());
        QCOMPARE(mainForm::instance()->panelText(2), QString());
        QVERIFY(!mainForm::instance()->voce("sms", 1)->isEnabled());
        shelltest::quit();
        QCOMPARE(iniRead(shelltest::iniPath(dir.path()), "Qub", "Sa1ID"), QStringLiteral("0"));
    }

    void developmentPanelShowsDatabase()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), path);
        QCOMPARE(shelltest::start({"Sviluppo"}, dir.path()), -1);
        QCOMPARE(mainForm::instance()->panelText(2), QStringLiteral("  << ") + path);
    }

    void homePageAndAboutBox()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "BIANCHI & FIGLI SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        Logo *l = m->logo();
        QVERIFY(l);
        QCOMPARE(formCorrente, 100);
        QCOMPARE(l->Label1[3]->text(), QStringLiteral("Da utilizzarsi per le dichiarazioni con riferimento all'anno: 2025"));
        QCOMPARE(l->labQub[0]->text(), QStringLiteral("QUB 2026"));
        QCOMPARE(l->labUser->text(), QStringLiteral("BIANCHI & FIGLI SRL"));
        QString caption, rev, date;
        setModalRunner([&](QDialog *d) {
            caption = d->windowTitle();
            if (auto *info = qobject_cast<infoForm *>(d)) {
                rev = info->Label3[0]->text();
                date = info->Label3[1]->text();
            }
            return 0;
        });
        m->voce("smh", 3)->trigger();
        QCOMPARE(caption, QStringLiteral("Informazioni su QUB  2026"));
        QCOMPARE(rev, QStringLiteral("Rev. 1.00.00"));
        QCOMPARE(date, QStringLiteral("27/02/2026"));
        QCOMPARE(infoForm::revisione(14, 0, 0), QStringLiteral("Rev. 14.00.00"));
        QCOMPARE(formCorrente, 100);   // the about box switches no form
        // A picture of the main window with the home page, for a look by eye.
        const QString shot = qEnvironmentVariable("QUB_SHELL_SCREENSHOT");
        if (!shot.isEmpty()) {
            m->resize(1100, 760);
            QCoreApplication::processEvents();
            l->carica();
            m->grab().save(shot);
        }
    }

    void noDatabaseShowsLinkingAndLeavesCloseOnly()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), QString());   // no current database
        QStringList shown;
        setModalRunner([&](QDialog *d) { shown << d->windowTitle(); return int(QDialog::Rejected); });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(shown, QStringList{"Collega archivi"});
        QCOMPARE(formCorrente, 100);
        QCOMPARE(enabledEntries(topMenu("&Schede")), QStringList{"&Chiudi"});
        // No file: of the tools only the way to link one; no printout; the status bar and the
        // home page say that no archive is linked.
        mainForm *m = mainForm::instance();
        QVERIFY(m->voce("mmUtil")->isEnabled());
        QCOMPARE(enabledEntries(topMenu("&Utilità")), QStringList{"&Collega archivi"});
        QVERIFY(!m->voce("mmPrint")->isEnabled());
        QCOMPARE(m->panelText(2), QStringLiteral("Nessun archivio collegato"));
        QVERIFY(m->logo()->labArchivio->isVisibleTo(m->logo()));
        QCOMPARE(m->logo()->labArchivio->text(),
                 QStringLiteral("Nessun archivio collegato: collegarne uno dal menu \"Utilità\", \"Collega archivi\"."));
        // A window reached all the same (the development keys open them whatever the menus):
        // told that no archive is linked, never an error code; nothing opens.
        QCOMPARE(msgs.boxes().size(), 0);
        m->voce("smSviluppo", 0)->trigger();
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].title, QStringLiteral("Nessun archivio collegato"));
        QCOMPARE(msgs.boxes()[0].text, m->logo()->labArchivio->text());
        QCOMPARE(formCorrente, 100);
    }

    // The file of the settings short of a table or a column of the program's schema (a
    // table every window of a family reads, the tables the start-up reads, a column), or
    // another program's database: not used, the box says what it lacks (the file of
    // another program, that it is none of the program's), then the linking window; closed,
    // no file is open (the state without a file, as without a path).
    void databaseWithoutProgramTablesFallsBackToLinking_data()
    {
        QTest::addColumn<QStringList>("dropped");   // "T" a table, "T.c" a column
        QTest::addColumn<QStringList>("mancano");   // what the box names; none for another program's file
        for (const char *t : {"Setup", "Province", "Comuni", "SezImb", "ModImb", "ModVfu", "ModRif", "ModRaee", "ModInt"})
            QTest::newRow(t) << QStringList{QString::fromLatin1(t)} << QStringList{QStringLiteral("la tabella %1").arg(QLatin1String(t))};
        QTest::newRow("a column") << QStringList{"ModRaee.qtaMod"} << QStringList{"la colonna qtaMod della tabella ModRaee"};
        QTest::newRow("two") << QStringList{"ModInt", "SezRif.qtaProd"}
                             << QStringList{"la colonna qtaProd della tabella SezRif", "la tabella ModInt"};
        // A column another tool declared of another type (its migration), told as a column the
        // file lacks: a quantity, a date, a Yes/No, an integer, a text.
        const struct {
            const char *colonna, *tipo, *era;
        } ritipate[] = {{"SezRif.qtaProd", "TEXT", "CURRENCY"},     {"SezRif.qtaProd", "DECIMAL(18,4)", "CURRENCY"},
                        {"SaAut.suDataScad", "TEXT", "DATETIME"},   {"SezAnag.saAnnulla", "BOOLEAN", "YESNO"},
                        {"ModRif.umiMod", "VARCHAR(2)", "INTEGER"}, {"Ditte.ragSoc", "INTEGER", "VARCHAR(60)"},
                        {"Setup.email", "", "VARCHAR(60)"}};
        for (const auto &r : ritipate) {
            const QString c = QString::fromLatin1(r.colonna), tipo = QString::fromLatin1(r.tipo);
            QTest::addRow("%s declared %s", r.colonna, *r.tipo ? r.tipo : "without a type")
                << QStringList{c + QLatin1Char(':') + tipo}
                << QStringList{QStringLiteral("la colonna %1 della tabella %2 di tipo %3 (nel file è %4)")
                                   .arg(c.section('.', 1), c.section('.', 0, 0), QString::fromLatin1(r.era),
                                        tipo.isEmpty() ? QStringLiteral("senza tipo") : QStringLiteral("dichiarata ") + tipo)};
        }
        QTest::newRow("another program's database") << QStringList{"*"} << QStringList();
    }
    void databaseWithoutProgramTablesFallsBackToLinking()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, mancano);
        QTemporaryDir dir;
        const QString path = fixture::makeDb(dir.path());
        {
            Connection c;
            QVERIFY(c.open(path, false));
            QVERIFY(c.exec("PRAGMA foreign_keys=OFF"));
            QStringList tutte = c.tableNames();
            if (dropped == QStringList{"*"}) {
                dropped = tutte;
                QVERIFY(c.exec("CREATE TABLE fatture (numero INTEGER PRIMARY KEY)"));
            }
            for (const QString &x : dropped)
                if (!x.contains(':'))
                    QVERIFY(x.contains('.') ? c.exec(QString("ALTER TABLE %1 DROP COLUMN %2").arg(x.section('.', 0, 0), x.section('.', 1)))
                                            : c.exec(QString("DROP TABLE %1").arg(x)));
        }
        for (const QString &x : dropped)
            if (x.contains(':')) {
                QString perche;
                QVERIFY2(altroStrumento::ritipaColonna(path, x.section('.', 0, 0), x.section('.', 1).section(':', 0, 0), x.section(':', 1),
                                                       &perche),
                         qPrintable(perche));
            }
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), path);
        QStringList shown;
        setModalRunner([&](QDialog *d) { shown << d->windowTitle(); return int(QDialog::Rejected); });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].title, QString("Connessione database QUB"));
        QString testo("Attenzione, il file selezionato non è un database QUB 2026.");
        if (!mancano.isEmpty()) testo += QLatin1Char('\r') + archivioIncompleto::frase(path, mancano);
        QCOMPARE(msgs.boxes()[0].text, testo);
        QCOMPARE(shown, QStringList{"Collega archivi"});
        QVERIFY(!db->qubDbOpened());
        QCOMPARE(enabledEntries(topMenu("&Schede")), QStringList{"&Chiudi"});
        QCOMPARE(mainForm::instance()->panelText(2), QStringLiteral("Nessun archivio collegato"));
    }

    // The settings name a folder as the database: told as a folder (never as a disk that
    // cannot be read), then the linking window; last year's file a folder: told in its own
    // box, the program on the current file.
    void cartellaNelleImpostazioni_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("current") << 0;
        QTest::newRow("previous") << 1;
    }
    void cartellaNelleImpostazioni()
    {
        QFETCH(int, file);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cartella = dir.filePath("archivi.db");
        QVERIFY(QDir().mkpath(cartella));
        const QString cur = file == 0 ? cartella : shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur, file == 1 ? cartella : QString());
        QStringList shown;
        setModalRunner([&](QDialog *d) { shown << d->windowTitle(); return int(QDialog::Rejected); });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes()[0].title.startsWith(file == 0 ? QStringLiteral("Connessione database QUB (")
                                                            : QStringLiteral("Connessione database QUB anno precedente (")),
                 qPrintable(msgs.boxes()[0].title));
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("%1 è una cartella, non un file.").arg(QDir::toNativeSeparators(cartella)));
        QCOMPARE(shown, file == 0 ? QStringList{"Collega archivi"} : QStringList());
        QCOMPARE(db->qubDbOpened(), file == 1);
        QVERIFY(!db->oldDbOpened());
    }

    // The database held by another program past the wait when the program starts (an
    // import running in qubtool): said in use (the Italian sentence, SQLite's text on the
    // second line), never as a file of another kind, and no other file offered (the linking
    // window does not open): the file stays linked and the current declaration stays in the
    // settings for the next start. Held from the start (the opening meets it) or taken just
    // as the list of tables is read.
    void databaseInUsoAllAvvio_data()
    {
        QTest::addColumn<QByteArray>("quando");   // the statement at which it is taken; "": before the start
        QTest::newRow("from the start") << QByteArray();
        QTest::newRow("at the list of tables") << QByteArray("SELECT m.name, p.name, p.type FROM sqlite_master AS m");
    }
    void databaseInUsoAllAvvio()
    {
        QFETCH(QByteArray, quando);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString path = shelltest::makeCurrent(dir.path(), "ACME SRL");
        const int saID = shelltest::addDeclaration(path);
        shelltest::writeIni(dir.path(), path, QString(), saID, 7, 9);
        QStringList shown;
        setModalRunner([&](QDialog *d) { shown << d->windowTitle(); return int(QDialog::Rejected); });
        {
            Occupante altro(path, quando);
            QCOMPARE(shelltest::start({}, dir.path()), -1);
            QVERIFY(altro.preso());
        }
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes().first();
        QCOMPARE(b.title, titoloFileInUso());
        QCOMPARE(b.text, fileSicuri::messaggioFileInUso(path));
        QVERIFY(!b.text.contains(QStringLiteral("non è un database")));
        // Asked with "Riprova" and "Annulla"; "Annulla", the default, goes on without it.
        QCOMPARE(b.buttons, vbRetryCancel);
        QCOMPARE(b.defaultButton, vbDefaultButton2);
        QCOMPARE(shown, QStringList());   // no linking window, no registration
        QVERIFY(!db->qubDbOpened());
        QCOMPARE(db->qubDbFilename, path);
        QCOMPARE(enabledEntries(topMenu("&Schede")), QStringList{"&Chiudi"});
        shelltest::quit();
        const QString ini = shelltest::iniPath(dir.path());
        QCOMPARE(iniRead(ini, "PATH", "Qub2025"), path);
        QCOMPARE(iniRead(ini, "Qub", "Sa1ID"), QString::number(saID));
        QCOMPARE(iniRead(ini, "Qub", "RifID"), QStringLiteral("7"));
        QCOMPARE(iniRead(ini, "Qub", "IntID"), QStringLiteral("9"));
    }

    // A file whose Setup or Config (the tables read at every start) meets a damaged page
    // is a damaged file, told as any other: the box of a file that does not open, then
    // the linking window; no registration is offered (its save could not be written).
    void damagedStartTableFallsBackToLinking_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("Setup") << "Setup";
        QTest::newRow("Config") << "Config";
    }
    void damagedStartTableFallsBackToLinking()
    {
        QFETCH(QString, table);
        QTemporaryDir dir;
        const QString path = shelltest::makeCurrent(dir.path(), "ACME SRL");
        QVERIFY(fixture::danneggiaTabella(path, table));
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), path);
        QStringList shown;
        setModalRunner([&](QDialog *d) { shown << d->windowTitle(); return int(QDialog::Rejected); });
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes()[0].title.startsWith(QStringLiteral("Connessione database QUB (")), qPrintable(msgs.boxes()[0].title));
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Il file %1 è danneggiato o non è un archivio del programma.")
                                           .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QCOMPARE(shown, QStringList{"Collega archivi"});
        QVERIFY(!db->qubDbOpened());
        QVERIFY(qub->Utente.isEmpty());
        QCOMPARE(enabledEntries(topMenu("&Schede")), QStringList{"&Chiudi"});
    }

    void wasteFilterFromLength_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("filter");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("two") << "xy" << 2;
        QTest::newRow("three") << "150" << 0;
        QTest::newRow("four") << "ABCD" << 4;
        QTest::newRow("five") << "12345" << 0;
    }
    void wasteFilterFromLength()
    {
        QFETCH(QString, value);
        QFETCH(int, filter);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        iniWrite(shelltest::iniPath(dir.path()), "Qub", "FiltroRifiuto", value);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QCOMPARE(filtroRifiuto, filter);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
