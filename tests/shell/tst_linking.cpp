// Database linking: the tests of the chosen files, and nothing changed unless both pass.
#include <QtTest>
#include <memory>
#include <QDialog>
#include "errinfo.h"
#include "slxText.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "shellTest.h"
#include "fixture.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "linking.h"
#include "Connetti.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "modalClass.h"
#include "sqldb.h"
#include "localeinfo.h"
#include "msgservice.h"
#include "modFunz.h"
#include "inifile.h"
#include "fileSicuri.h"
#include "../sonde/occupante.h"
#include "Logo.h"
#include "SezAnag.h"
#include "Verifica.h"
#include "packagingInit.h"
#include "prnDich.h"
#include "printInit.h"
#include "registryInit.h"
#include "sezImb.h"
#include "strada.h"
#include "verificationInit.h"
#include <QLabel>
#include <sqlite3.h>
#include <QMenu>

namespace {
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QString withoutSezImb(const QString &dir, const QString &name)
{
    const QString p = fixture::makeDb(dir, name);
    Connection c;
    if (!c.open(p, false) || !c.exec("DROP TABLE SezImb")) qFatal("drop");
    return p;
}
// A database of the program in `dir` without the tables and columns of `senza` ("ModImb" a
// table, "ModVfu.ragSoc" a column; "SezRif.qtaProd:TEXT" a column another tool declared of
// another type), each one named as the program tells it ("la tabella ModImb", "la colonna
// ragSoc della tabella ModVfu", "la colonna qtaProd della tabella SezRif di tipo CURRENCY (nel
// file è dichiarata TEXT)") in `mancano`.
QString incompleto(const QString &dir, const QString &name, const QStringList &senza, QStringList *mancano)
{
    const QString p = fixture::makeDb(dir, name);
    for (const QString &x : senza) {
        const QString tabella = x.section('.', 0, 0), colonna = x.section('.', 1).section(':', 0, 0), tipo = x.section(':', 1);
        QString perche;
        if (x.contains(':')) {
            Connection c;
            if (!c.open(p, true)) qFatal("open");
            const QString era = c.scalar("SELECT type FROM pragma_table_info(?) WHERE name = ?", {Value(tabella), Value(colonna)}).toString();
            c.close();
            if (!altroStrumento::ritipaColonna(p, tabella, colonna, tipo, &perche)) qFatal("%s", qPrintable(perche));
            if (mancano)
                *mancano << QStringLiteral("la colonna %1 della tabella %2 di tipo %3 (nel file è dichiarata %4)").arg(colonna, tabella, era, tipo);
            continue;
        }
        Connection c;
        if (!c.open(p, false) || !c.exec("PRAGMA foreign_keys = OFF")) qFatal("open");
        const bool ok = colonna.isEmpty() ? c.exec("DROP TABLE " + tabella)
                                          : c.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabella, colonna));
        if (!ok) qFatal("drop %s", qPrintable(x));
        if (mancano)
            *mancano << (colonna.isEmpty() ? QStringLiteral("la tabella %1").arg(tabella)
                                           : QStringLiteral("la colonna %1 della tabella %2").arg(colonna, tabella));
    }
    return p;
}
// The box of a current year's file that lacks `mancano`: the file is none of the program's,
// then the one sentence of a file short of a part of the schema.
QString testoIncompleto(const QString &path, const QStringList &mancano)
{
    return QStringLiteral("Attenzione, il file selezionato non è un database QUB 2026.\r") + archivioIncompleto::frase(path, mancano);
}
// The rows of the files short of a part of the program's schema: a table each window of a
// family reads, a column, two at once.
void righeIncomplete()
{
    QTest::addColumn<QStringList>("senza");
    for (const char *t : {"ModImb", "ModVfu", "ModRif", "ModRaee", "ModInt", "RecModImb", "Setup", "Nazioni"})
        QTest::newRow(t) << QStringList{QString::fromLatin1(t)};
    QTest::newRow("a column") << QStringList{"ModImb.qtaMod"};
    QTest::newRow("a table and a column") << QStringList{"ModRif", "ModVfu.ragSoc"};
    // Columns another tool declared of another type: a quantity, a date, a Yes/No, an
    // integer, a text.
    QTest::newRow("a quantity declared TEXT") << QStringList{"SezRif.qtaProd:TEXT"};
    QTest::newRow("a date declared REAL") << QStringList{"SezAnag.saDataComp:REAL"};
    QTest::newRow("a Yes/No declared BOOLEAN") << QStringList{"SaAut.suRinnovo:BOOLEAN"};
    QTest::newRow("an integer declared TEXT") << QStringList{"ModRif.tipoMod:TEXT"};
    QTest::newRow("a text declared INTEGER") << QStringList{"Ditte.ragSoc:INTEGER"};
    QTest::newRow("a column dropped and one retyped") << QStringList{"SezRif.qtaProd:VARCHAR(20)", "ModVfu.ragSoc"};
}
}

class TestLinking : public QObject {
    Q_OBJECT

    // The program started in `dir` on a file of ACME SRL in which ROSSI SPA's declaration is
    // current; the file's path.
    static QString avviaConDichiarazione(const QString &dir)
    {
        const QString cur = shelltest::makeCurrent(dir, "ACME SRL");
        shelltest::writeIni(dir, cur, QString(), shelltest::addDeclaration(cur));
        if (shelltest::start({}, dir) != -1) return QString();
        return cur;
    }
    // The program started in `dir` on a file of ACME SRL, last year's file of OLD SRL linked;
    // their paths.
    static bool avviaConDueAnni(const QString &dir, QString &cur, QString &old)
    {
        cur = shelltest::makeCurrent(dir, "ACME SRL");
        old = shelltest::makeCurrent(dir, "OLD SRL", "Qub2025.db");
        shelltest::writeIni(dir, cur, old);
        return shelltest::start({}, dir) == -1;
    }
    // Where the program stands: the file named and open, the user (on the home page too), the
    // current declaration (in the status bar too), the settings file, the menus that need a
    // declaration.
    static QString dove(const QString &dir)
    {
        mainForm *m = mainForm::instance();
        return QStringList{db->qubDbFilename, db->qubDbOpened() ? db->qubCnn.path() : QStringLiteral("(chiuso)"), qub->Utente,
                           m->logo() ? m->logo()->labUser->text() : QStringLiteral("(una scheda aperta)"),
                           QString::number(qub->Sa1ID), m->panelText(2),
                           QString::fromLatin1(readAll(shelltest::iniPath(dir)).toHex()),
                           m->voce("sms", 1)->isEnabled() ? QStringLiteral("schede") : QStringLiteral("-")}
            .join(QLatin1Char('|'));
    }

private slots:
    void initTestCase()
    {
        shelltest::setUpCase();
    }
    void cleanup()
    {
        shelltest::tearDown();
    }

    // A current year's file is tested against every table and column of the program's
    // schema, as qubtool tests it: one short of any is refused, what it lacks named. The
    // same file is a good previous-year file (its ten tables are there: the copies from
    // last year read no more).
    void fileIncompletoRifiutatoComeCorrente_data() { righeIncomplete(); }
    void fileIncompletoRifiutatoComeCorrente()
    {
        QFETCH(QStringList, senza);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QStringList mancano;
        QString p = incompleto(dir.path(), "x.db", senza, &mancano);
        QVERIFY(!verificaArchivio(q, 0, p));
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, testoIncompleto(p, mancano));
        QCOMPARE(msgs.boxes()[0].title, QStringLiteral("Connessione database QUB"));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QVERIFY(verificaArchivio(q, 1, p));
        QCOMPARE(msgs.boxes().size(), 1);
    }

    // "Collega archivi" in the running program, another current file chosen that lacks a
    // part of the program's schema, "Collega" clicked: the box names what it lacks, the
    // window stays open showing the file in use, and the program stays on the file it had: the settings, the user,
    // the declaration, the status bar and the menus as before; closed with "Annulla",
    // nothing changed. The packaging sheet opens on it as before, asking nothing.
    void collegaFileIncompletoLasciaIlFile_data() { righeIncomplete(); }
    void collegaFileIncompletoLasciaIlFile()
    {
        QFETCH(QStringList, senza);
        registraFinestreImballaggi();
        QTemporaryDir dir, other;
        ScriptedMessages msgs;
        const QString cur = avviaConDichiarazione(dir.path());
        QVERIFY(!cur.isEmpty());
        mainForm *m = mainForm::instance();
        const QString prima = dove(dir.path());
        QStringList mancano;
        const QString scelto = incompleto(other.path(), "Qub2026.db", senza, &mancano);
        bool apertaDopo = false;
        QString mostratoDopo;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            shelltest::scrivi(c->slt[0], scelto);
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            apertaDopo = c->isVisible();
            mostratoDopo = c->percorso(0);
            QTest::mouseClick(c->slb[3], Qt::LeftButton);   // "Annulla"
            return c->result();
        });
        m->voce("smu", 21)->trigger();
        QVERIFY(apertaDopo);
        // The field shows again the file the program stays on.
        QCOMPARE(mostratoDopo, cur);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].title, QStringLiteral("Connessione database QUB"));
        QCOMPARE(msgs.boxes()[0].text, testoIncompleto(scelto, mancano));
        QVERIFY(!modal->Status);
        QCOMPARE(dove(dir.path()), prima);
        QCOMPARE(db->qubCnn.path(), cur);
        QVERIFY(!db->qubCnn.statoArchivio(true).isError());
        // The packaging sheet opens on it.
        m->voce("sms", 10)->trigger();
        QVERIFY(qobject_cast<sezImb *>(m->formCaricati().value(0)));
        QCOMPARE(msgs.boxes().size(), 1);
    }

    void previousYearFileShortOfTablesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << vbYes << true;
        QTest::newRow("no") << vbNo << false;
    }
    void previousYearFileShortOfTablesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        msgs.answer(answer);
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QString p = fixture::makeDb(dir.path(), "x.db");
        const QString scelto = p;
        { Connection c; QVERIFY(c.open(p, false)); QVERIFY(c.exec("DROP TABLE Ditte")); }
        QCOMPARE(verificaArchivio(q, 1, p), result);
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes()[0];
        // What it lacks, named.
        QCOMPARE(b.text, QStringLiteral("Attenzione,\ril file selezionato non è un database QUB 2025.\rIl file %1 non è un archivio "
                                        "completo del programma: manca la tabella Ditte. Collegare un archivio completo (menu "
                                        "\"Utilità\", \"Collega archivi\").\rLe operazioni di importazione delle anagrafiche e delle "
                                        "dichiarazioni dell'anno precedente verranno disabilitate.\r\rProcedo lo stesso?")
                             .arg(QDir::toNativeSeparators(scelto)));
        QCOMPARE(b.style, vbYesNo + vbQuestion + vbDefaultButton2);
        QCOMPARE(b.title, QStringLiteral("Connessione database QUB"));
        QCOMPARE(p.isEmpty(), result);   // Yes drops the previous-year file
    }

    void notADatabaseShowsErrorBox()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QFile f(dir.filePath("text.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just some text to fill the header of the file..........................");
        f.close();
        QString p = f.fileName();
        QVERIFY(!verificaArchivio(q, 0, p));
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes()[0].title.startsWith("Connessione database QUB ("));
    }

    // A folder given as a database (its path typed into the settings, or a folder named
    // like a database) is told as a folder, never as a disk that cannot be read; for last
    // year's file too, and no question whose Yes would drop the link.
    void cartellaComeArchivio_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("current") << 0;
        QTest::newRow("previous") << 1;
    }
    void cartellaComeArchivio()
    {
        QFETCH(int, file);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        const QString cartella = dir.filePath("Qub2026.db");
        QVERIFY(QDir().mkpath(cartella));
        QString p = cartella;
        QVERIFY(!verificaArchivio(q, file, p));
        QCOMPARE(p, cartella);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes()[0].title.startsWith("Connessione database QUB ("), qPrintable(msgs.boxes()[0].title));
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("%1 è una cartella, non un file.").arg(QDir::toNativeSeparators(cartella)));
    }

    // A chosen file held by another program past the wait (from the start: its opening
    // meets it; or just as its list of tables is read): said in use, with SQLite's text, as
    // a file that does not open, with "Riprova" and "Annulla" ("Annulla" the default); never
    // as a file of another kind, and for the previous year's file no question whose Yes
    // would drop the link. "Riprova", once the other program has let it go, takes it;
    // "Annulla" refuses it, and tested again once free, it is taken.
    void fileInUsoNonEAltro_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QByteArray>("quando");   // the statement at which it is taken; "": before
        QTest::addColumn<int>("risposta");
        // Either file is read by the one judge of the schema: its tables and their columns,
        // in one statement.
        const QByteArray colonne("SELECT m.name, p.name, p.type FROM sqlite_master AS m");
        for (int risposta : {int(vbRetry), int(vbCancel)}) {
            const char *r = risposta == vbRetry ? ", Riprova" : ", Annulla";
            QTest::addRow("current, from the start%s", r) << 0 << QByteArray() << risposta;
            QTest::addRow("current, at the list of tables%s", r) << 0 << colonne << risposta;
            QTest::addRow("previous, from the start%s", r) << 1 << QByteArray() << risposta;
            QTest::addRow("previous, at the list of tables%s", r) << 1 << colonne << risposta;
        }
    }
    void fileInUsoNonEAltro()
    {
        QFETCH(int, file);
        QFETCH(QByteArray, quando);
        QFETCH(int, risposta);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        const QString path = fixture::makeDb(dir.path(), "x.db");
        QString p = path;
        auto altro = std::make_unique<Occupante>(path, quando);
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            // Were the question of a file of another kind asked, its Yes would drop the link.
            if (b.title != titoloFileInUso()) return int(vbYes);
            if (risposta == vbRetry) altro.reset();
            return risposta;
        });
        const bool preso = verificaArchivio(q, file, p);
        MsgService::setAnswerHook({});
        QCOMPARE(preso, risposta == vbRetry);
        QCOMPARE(p, path);
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes()[0];
        QCOMPARE(b.title, titoloFileInUso());
        QCOMPARE(b.text, fileSicuri::messaggioFileInUso(path));
        QCOMPARE(b.icon, vbCritical);
        QCOMPARE(b.buttons, vbRetryCancel);
        QCOMPARE(b.defaultButton, vbDefaultButton2);
        if (risposta == vbCancel) {
            QVERIFY(altro->preso());
            altro.reset();
            QVERIFY(verificaArchivio(q, file, p));
            QCOMPARE(p, path);
            QCOMPARE(msgs.boxes().size(), 1);
        }
    }

    // A failed test of the previous-year file, then "Annulla": settings, connections,
    // menus and the settings file are exactly as before.
    void failedPreviousCheckChangesNothing()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        const int saID = shelltest::addDeclaration(cur);
        shelltest::writeIni(dir.path(), cur, QString(), saID);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        const QByteArray iniBefore = readAll(shelltest::iniPath(dir.path()));
        const QString panelBefore = m->panelText(2);
        QVERIFY(m->voce("sms", 1)->isEnabled());

        QTemporaryDir other;
        const QString newCur = shelltest::makeCurrent(other.path(), "OTHER SRL");
        const QString badOld = withoutSezImb(other.path(), "old.db");
        { Connection c; QVERIFY(c.open(badOld, false)); QVERIFY(c.exec("DROP TABLE Ditte")); }
        msgs.answer(vbNo);
        bool collegato = true;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c) return 0;
            shelltest::scrivi(c->slt[0], newCur);
            shelltest::scrivi(c->slt[1], badOld);
            collegato = c->collegaArchivi();       // "Collega": the previous file fails
            shelltest::premi(c->slb[3]);                     // "Annulla"
            return int(QDialog::Rejected);
        });
        m->voce("smu", 21)->trigger();
        QVERIFY(!collegato);
        QVERIFY(!modal->Status);
        QCOMPARE(db->qubDbFilename, cur);
        QVERIFY(db->qubDbOpened());
        QCOMPARE(db->qubCnn.path(), cur);
        QVERIFY(db->oldDbFilename.isEmpty());
        QCOMPARE(qub->Utente, QStringLiteral("ACME SRL"));
        QCOMPARE(qub->Sa1ID, saID);
        QCOMPARE(m->panelText(2), panelBefore);
        QVERIFY(m->voce("sms", 1)->isEnabled());
        QCOMPARE(readAll(shelltest::iniPath(dir.path())), iniBefore);
        QCOMPARE(formCorrente, 100);
    }

    // "Collega" with the current file held by another program as the connections are opened
    // again (the same file, or another one chosen and tested): the box tells the file in
    // use. "Annulla" leaves the window open, and its "Collega", once the file is free, links
    // the files; "Riprova", once the file is free, links them at once. Clicked with the
    // mouse; no other box.
    void collegaConArchivioInUso_data()
    {
        QTest::addColumn<bool>("altro");   // another current file chosen
        QTest::addColumn<int>("risposta");
        QTest::newRow("same file, Annulla") << false << int(vbCancel);
        QTest::newRow("same file, Riprova") << false << int(vbRetry);
        QTest::newRow("another file, Annulla") << true << int(vbCancel);
    }
    void collegaConArchivioInUso()
    {
        QFETCH(bool, altro);
        QFETCH(int, risposta);
        QTemporaryDir dir, other;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur, QString(), shelltest::addDeclaration(cur));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        const QString scelto = altro ? shelltest::makeCurrent(other.path(), "OTHER SRL") : cur;
        // Taken as the program reads the settings of the file it opens again.
        std::unique_ptr<Occupante> occupante;
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(scelto, risposta, [&] { occupante.reset(); }, inUso, estranei);
        bool apertaDopo = false, chiusaAllaFine = false, presoPrima = false;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            if (altro) shelltest::scrivi(c->slt[0], scelto);
            occupante = std::make_unique<Occupante>(scelto, "SELECT * FROM Config");
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            apertaDopo = c->isVisible();
            if (risposta == vbCancel) {
                presoPrima = occupante && occupante->preso();
                occupante.reset();   // the other program closed later
                QTest::mouseClick(c->slb[2], Qt::LeftButton);
            }
            chiusaAllaFine = !c->isVisible();
            return c->result();
        });
        mainForm::instance()->voce("smu", 21)->trigger();
        MsgService::setAnswerHook({});
        QCOMPARE(inUso, 1);
        QCOMPARE(estranei, QStringList());
        QCOMPARE(apertaDopo, risposta == vbCancel);
        QCOMPARE(presoPrima, risposta == vbCancel);
        QVERIFY(chiusaAllaFine);
        QVERIFY(modal->Status);
        QVERIFY(db->qubDbOpened());
        QCOMPARE(db->qubCnn.path(), scelto);
        QCOMPARE(qub->Utente, altro ? QStringLiteral("OTHER SRL") : QStringLiteral("ACME SRL"));
        QCOMPARE(formCorrente, 100);
    }

    // "Collega archivi" on the file in use now, which another program holds whole: the
    // reopening meets it, "Annulla" to its box, then "Annulla" of the window. Once the file is
    // free the program is where it was, on the same file: the settings, the user on the home
    // page, the declaration in the status bar and the menus as before; SA1 opens on the
    // current declaration, the packaging sheet opens, the verification runs over the
    // declaration and the print dialog opens on it, with no other box.
    void collegamentoAnnullatoLasciaIlFile()
    {
        registraFinestreRegistry();
        registraFinestreImballaggi();
        registraFinestreVerifica();
        registraFinestreStampa();
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = avviaConDichiarazione(dir.path());
        QVERIFY(!cur.isEmpty());
        mainForm *m = mainForm::instance();
        QVERIFY(m->panelText(2).startsWith(QStringLiteral("ROSSI SPA - U. L.: ")));
        const QString prima = dove(dir.path());
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(cur, vbCancel, {}, inUso, estranei);
        bool apertaDopo = false, chiusa = false;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            altro = std::make_unique<Occupante>(cur);
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega": the file in use, "Annulla"
            apertaDopo = c->isVisible();
            QTest::mouseClick(c->slb[3], Qt::LeftButton);   // "Annulla" of the window
            chiusa = QTest::qWaitFor([c] { return !c->isVisible(); });
            return c->result();
        });
        m->voce("smu", 21)->trigger();
        QVERIFY(altro && altro->preso());
        altro.reset();
        QCOMPARE(inUso, 1);
        QVERIFY(apertaDopo);
        QVERIFY(chiusa);
        QVERIFY(!modal->Status);
        QCOMPARE(dove(dir.path()), prima);
        QVERIFY(!m->logo()->labArchivio->isVisibleTo(m->logo()));
        for (const char *v : {"sms0", "sms1", "sms10", "smu0", "smu20", "mmPrint"}) QVERIFY2(m->voce(QLatin1String(v))->isEnabled(), v);

        // SA1, on the current declaration.
        m->voce("sms", 0)->trigger();
        SezAnag *sa1 = nullptr;
        for (QWidget *w : m->formCaricati())
            if (auto *s = qobject_cast<SezAnag *>(w)) sa1 = s;
        QVERIFY(sa1);
        QCOMPARE(sa1->slt[1]->Text(), QStringLiteral("ROSSI SPA"));
        // The packaging sheet, in its place.
        m->voce("sms", 10)->trigger();
        bool imballaggi = false;
        for (QWidget *w : m->formCaricati()) imballaggi = imballaggi || qobject_cast<sezImb *>(w);
        QVERIFY(imballaggi);
        // The verification, run over the one declaration.
        modal->checkOk = modal->checkKo = -1;
        bool verificata = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<Verifica *>(d);
            if (!f || !shelltest::mostra(f)) return 0;
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Verifica"
            verificata = QTest::qWaitFor([f] { return f->slb[1]->Caption() == QLatin1String("Chiudi"); });
            QTest::mouseClick(f->slb[1], Qt::LeftButton);   // "Chiudi"
            return 0;
        });
        m->voce("smu", 0)->trigger();
        QVERIFY(verificata);
        QCOMPARE(modal->checkOk + modal->checkKo, 1);
        // The print dialog, on the current declaration.
        QString stampata;
        bool stampabile = false;
        setModalRunner([&](QDialog *d) {
            auto *p = qobject_cast<prnDich *>(d);
            if (!p || !shelltest::mostra(p)) return 0;
            stampata = p->slt[0]->Text();
            stampabile = p->slb[1]->isEnabled();
            QTest::mouseClick(p->slb[2], Qt::LeftButton);   // "Chiudi"
            return 0;
        });
        m->voce("smp", 0)->trigger();
        QCOMPARE(stampata, QStringLiteral("ROSSI SPA"));
        QVERIFY(stampabile);
        QCOMPARE(estranei, QStringList());
        QCOMPARE(msgs.boxes().size(), 1);
    }

    // The file in use deleted, or another program's database (a file of SQLite without the
    // program's tables) put at its path, while the program has it open; "Collega archivi",
    // "Collega" on that path: the file there is tested as a new one and refused in a box, the
    // window left open, and the program stays on the file it had: the settings file, the user,
    // the declaration, the status bar and the connection as before; nothing is written into
    // the file at the path. Closed with "Annulla", nothing changed.
    void collegamentoRifiutatoLasciaIlFile_data()
    {
        QTest::addColumn<bool>("altroProgramma");
        QTest::newRow("missing") << false;
        QTest::newRow("another program's database") << true;
    }
    void collegamentoRifiutatoLasciaIlFile()
    {
        QFETCH(bool, altroProgramma);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = avviaConDichiarazione(dir.path());
        QVERIFY(!cur.isEmpty());
        const QString prima = dove(dir.path());
        QVERIFY(QFile::remove(cur));
        if (altroProgramma) {
            Connection c;
            QVERIFY(c.open(cur, false, true));
            QVERIFY(c.exec("CREATE TABLE fatture (numero INTEGER PRIMARY KEY, cliente TEXT)"));
        }
        const QByteArray filePrima = readAll(cur);
        bool apertaDopo = false;
        QString mostrato;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            mostrato = c->percorso(0);
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            apertaDopo = c->isVisible();
            QTest::mouseClick(c->slb[3], Qt::LeftButton);   // "Annulla"
            return c->result();
        });
        mainForm::instance()->voce("smu", 21)->trigger();
        QCOMPARE(mostrato, cur);
        QVERIFY(apertaDopo);
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes().first();
        QCOMPARE(b.icon, vbCritical);
        if (altroProgramma) {
            QCOMPARE(b.title, QStringLiteral("Connessione database QUB"));
            QCOMPARE(b.text, QStringLiteral("Attenzione, il file selezionato non è un database QUB 2026."));
        } else {
            QVERIFY2(b.title.startsWith(QStringLiteral("Connessione database QUB (")), qPrintable(b.title));
            QCOMPARE(b.text, QStringLiteral("Il file %1 non esiste.").arg(QDir::toNativeSeparators(cur)));
        }
        QVERIFY(!modal->Status);
        QCOMPARE(dove(dir.path()), prima);
        QCOMPARE(readAll(cur), filePrima);
        QCOMPARE(QFile::exists(cur), altroProgramma);
    }

    // The file in use deleted and another database of the program put at its path while the
    // program has it open: a menu entry that reads the file tells it before anything opens
    // ("sostituito da un altro file"), with the way on and the question whether to open
    // "Collega archivi" now; "Sì" opens it once the box is over, and its "Collega" on the same
    // path opens the file now there as a new file: its user read from it, no declaration
    // current. The file left behind is never written.
    void archivioSostituitoRiapertoDaCollega()
    {
        QTemporaryDir dir, other;
        ScriptedMessages msgs;
        const QString cur = avviaConDichiarazione(dir.path());
        QVERIFY(!cur.isEmpty());
        mainForm *m = mainForm::instance();
        QFile lasciato(cur);
        QVERIFY(lasciato.open(QIODevice::ReadOnly));
        const QByteArray lasciatoPrima = lasciato.readAll();
        const QString nuovo = shelltest::makeCurrent(other.path(), "NUOVA SRL");
        QVERIFY(QFile::remove(cur));
        QVERIFY(fixture::copia(nuovo, cur));
        const QByteArray nuovoPrima = readAll(cur);
        QStringList finestre;
        setModalRunner([&](QDialog *d) {
            finestre << d->windowTitle();
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega", on the path shown
            return c->result();
        });
        msgs.answer(vbYes);
        m->voce("sms", 0)->trigger();   // SA1
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes().first();
        QCOMPARE(b.title, titoloArchivioCambiato());
        QCOMPARE(b.text, QStringLiteral("Il file %1 è stato sostituito da un altro file mentre il programma lo usava: il programma "
                                        "non legge e non scrive il file che ora è in quel percorso prima di averlo aperto.\r\r"
                                        "Per lavorare sul file che ora è in quel percorso, il programma deve aprirlo di nuovo; "
                                        "oppure si può collegare un altro archivio.\r\rAprire ora \"Collega archivi\"?")
                             .arg(QDir::toNativeSeparators(cur)));
        QCOMPARE(b.buttons, vbYesNo);
        QCOMPARE(b.defaultButton, vbDefaultButton2);
        QCOMPARE(formCorrente, 100);   // nothing opened
        QVERIFY(finestre.isEmpty());   // the linking window only once the box is over
        QTRY_COMPARE(finestre, QStringList{"Collega archivi"});
        QVERIFY(modal->Status);
        QCOMPARE(db->qubCnn.path(), cur);
        QVERIFY(!db->qubCnn.statoArchivio(true).isError());
        QCOMPARE(qub->Utente, QStringLiteral("NUOVA SRL"));
        QCOMPARE(m->logo()->labUser->text(), QStringLiteral("NUOVA SRL"));
        QCOMPARE(qub->Sa1ID, 0);
        QCOMPARE(msgs.boxes().size(), 1);
        lasciato.seek(0);
        QCOMPARE(lasciato.readAll(), lasciatoPrima);
        QCOMPARE(readAll(cur), nuovoPrima);
    }

    // Only real tables count: a view standing in for a required table does not.
    void viewsDoNotCount_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("table");
        QTest::newRow("current, SezImb") << 0 << "SezImb";
        QTest::newRow("current, Ditte") << 0 << "Ditte";
        QTest::newRow("previous, Ditte") << 1 << "Ditte";
    }
    void viewsDoNotCount()
    {
        QFETCH(int, file);
        QFETCH(QString, table);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        msgs.answer(vbNo);
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        QString p = fixture::makeDb(dir.path(), "x.db");
        {
            Connection c;
            QVERIFY(c.open(p, false));
            QVERIFY(c.exec("PRAGMA foreign_keys = OFF"));
            QVERIFY(c.exec("ALTER TABLE " + table + " RENAME TO altrove"));
            QVERIFY(c.exec("CREATE VIEW " + table + " AS SELECT * FROM altrove"));
        }
        QVERIFY(!verificaArchivio(q, file, p));
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(msgs.boxes()[0].text.contains(file == 0 ? "non è un database QUB 2026." : "non è un database QUB 2025."));
        QVERIFY(!p.isEmpty());
    }

    // At load: the years in the frames, the paths in use or the file offered.
    void windowAtLoad_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("nothing linked") << false;
        QTest::newRow("both linked") << true;
    }
    void windowAtLoad()
    {
        QFETCH(bool, linked);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        const QString old = shelltest::makeCurrent(dir.path(), "OLD SRL", "Qub2025.db");
        shelltest::writeIni(dir.path(), linked ? cur : QString(), linked ? old : QString());
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        Connetti c(mainForm::instance());
        QCOMPARE(formCorrente, 102);
        QCOMPARE(c.windowTitle(), QStringLiteral("Collega archivi"));
        QCOMPARE(c.sll[0]->Caption(), QStringLiteral("Indicare l'esatto percorso in cui sono situati gli archivi"));
        QCOMPARE(c.sll[1]->Caption(), QStringLiteral("Database QUB 2026 (questa procedura)"));
        QCOMPARE(c.sll[2]->Caption(), QStringLiteral("Database QUB 2025 (anno precedente)"));
        QCOMPARE(c.slb[0]->toolTip(), QStringLiteral("Sfoglia"));
        QCOMPARE(c.slb[1]->toolTip(), QStringLiteral("Sfoglia"));
        QCOMPARE(c.slb[4]->toolTip(), QStringLiteral("Rimuovi collegamento"));
        QCOMPARE(c.slb[2]->Caption(), QStringLiteral("Collega"));
        QCOMPARE(c.slb[3]->Caption(), QStringLiteral("Annulla"));
        QCOMPARE(c.percorso(0), linked ? cur : qub->Path() + "Qub2026.db");
        QCOMPARE(c.percorso(1), linked ? old : QString());
    }

    // Browsing: the filter and the starting file; a cancelled or missing choice
    // leaves the field as it was.
    void browse_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("choice");   // "" cancel, "ok" an existing file, "missing"
        QTest::addColumn<bool>("changed");
        QTest::newRow("current, cancel") << 0 << "" << false;
        QTest::newRow("current, chosen") << 0 << "ok" << true;
        QTest::newRow("previous, chosen") << 1 << "ok" << true;
        QTest::newRow("previous, cancel") << 1 << "" << false;
    }
    void browse()
    {
        QFETCH(int, file);
        QFETCH(QString, choice);
        QFETCH(bool, changed);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        const QString chosen = choice == "ok" ? shelltest::makeCurrent(dir.path(), QString(), "scelto.db") : QString();
        Connetti c(mainForm::instance());
        const QString before = c.percorso(file);
        msgs.fileName(chosen);
        c.sfogliaArchivio(file);
        QCOMPARE(c.percorso(file), changed ? chosen : before);
        QCOMPARE(msgs.log().size(), 1);
        const MsgRecord r = msgs.log().last();
        QCOMPARE(r.kind, MsgRecord::OpenFile);
        const QString offered = file == 0 ? "Qub2026.db" : "Qub2025.db";
        QCOMPARE(r.filter, (file == 0 ? QStringLiteral("Database QUB anno corrente (") : QStringLiteral("Database QUB anno precedente ("))
                               + offered + ")|" + offered + "|Tutti i database QUB (*.db)|*.db|Tutti i files (*.*)|*.*");
        QCOMPARE(r.dir, file == 0 ? cur : qub->Path() + offered);
    }

    // A file the dialog returns that cannot be taken: missing, a folder, one whose
    // permission bits do not let the program write it (read-only, or no permission at all;
    // judged by the bits for every user, the administrator too). Said why, in a box; the
    // dialog comes back on it, and the field keeps the file it named until a file that can
    // be taken is chosen (the next choice) or the dialog is cancelled.
    void browseRefused_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("thenGood");   // a good file chosen on the dialog shown again
        for (int file : {0, 1})
            for (const char *c : {"missing", "folder", "444", "000"})
                for (bool poi : {false, true})
                    QTest::addRow("%s, %s, then %s", file == 0 ? "current" : "previous", c, poi ? "a good file" : "cancel")
                        << file << QString::fromLatin1(c) << poi;
    }
    void browseRefused()
    {
        QFETCH(int, file);
        QFETCH(QString, choice);
        QFETCH(bool, thenGood);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString cur, old;
        QVERIFY(avviaConDueAnni(dir.path(), cur, old));
        QString refused = dir.filePath("manca.db");
        QString motivo = QStringLiteral("Il file %1 non esiste.").arg(QDir::toNativeSeparators(refused));
        if (choice == "folder") {
            refused = dir.filePath("cartella.db");
            QVERIFY(QDir().mkpath(refused));
            motivo = QStringLiteral("%1 è una cartella, non un file.").arg(QDir::toNativeSeparators(refused));
        } else if (choice != "missing") {
            refused = shelltest::makeCurrent(dir.path(), "BLOCCATO SRL", "bloccato.db");
            QVERIFY(QFile::setPermissions(refused, choice == "444" ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                                                   : QFileDevice::Permissions()));
            motivo = QStringLiteral("Il file %1 non può essere scritto: i suoi permessi non lo consentono (sola lettura). "
                                    "Scegliere un altro file, o renderlo scrivibile.")
                         .arg(QDir::toNativeSeparators(refused));
        }
        const QString good = thenGood ? shelltest::makeCurrent(dir.path(), QString(), "scelto.db") : QString();
        Connetti c(mainForm::instance());
        const QString before = c.percorso(file);
        QCOMPARE(before, file == 0 ? cur : old);
        msgs.fileName(refused).fileName(good);
        c.sfogliaArchivio(file);
        QCOMPARE(c.percorso(file), thenGood ? good : before);
        const QList<MsgRecord> log = msgs.log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].kind, MsgRecord::OpenFile);
        QCOMPARE(log[0].fileName, refused);
        QCOMPARE(log[1].kind, MsgRecord::Box);
        QCOMPARE(log[1].text, motivo);
        QCOMPARE(log[1].title, QStringLiteral("Connessione database QUB"));
        QCOMPARE(log[1].icon, vbExclamation);
        QCOMPARE(log[2].kind, MsgRecord::OpenFile);
        QCOMPARE(log[2].dir, refused);   // shown again where the user was
        QCOMPARE(log[2].filter, log[0].filter);
        if (choice == "000" || choice == "444") QFile::setPermissions(refused, QFile::ReadOwner | QFile::WriteOwner);
        // "Collega" then links the file shown: the one in use, or the good one chosen.
        QString precedente = c.percorso(1);
        const EsitoCollegamento e = collegaArchivi(*qub, *db, c.percorso(0), precedente);
        QVERIFY(e.collegato);
        QCOMPARE(file == 0 ? db->qubCnn.path() : db->oldCnn.path(), thenGood ? good : before);
    }

    // Last year's file linked, changed or removed alone while another program holds the
    // current file whole: the current file is not opened again, and nothing asks about it
    // ("File in uso" never comes); last year's file is opened (or closed) in place, the
    // current file, its declaration and the settings of the current file as they were.
    void annoPrecedenteDaSolo_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::newRow("linked") << "linked";
        QTest::newRow("changed") << "changed";
        QTest::newRow("removed") << "removed";
        QTest::newRow("not a database of the program, Yes") << "not a database of the program";
    }
    void annoPrecedenteDaSolo()
    {
        QFETCH(QString, azione);
        QTemporaryDir dir, other;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        const int saID = shelltest::addDeclaration(cur);
        const QString old = shelltest::makeCurrent(dir.path(), "OLD SRL", "Qub2025.db");
        const bool giaCollegato = azione == "changed" || azione == "removed";
        shelltest::writeIni(dir.path(), cur, giaCollegato ? old : QString(), saID);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QCOMPARE(db->oldDbOpened(), giaCollegato);
        const QString panel = m->panelText(2);
        QVERIFY(panel.startsWith(QStringLiteral("ROSSI SPA - U. L.: ")));
        const std::weak_ptr<void> sessione = db->qubCnn.session();
        QString nuovo;
        if (azione == "linked") nuovo = old;
        else if (azione == "changed") nuovo = shelltest::makeCurrent(other.path(), "ALTRO SRL", "Qub2025.db");
        else if (azione != "removed") {
            nuovo = other.filePath("fatture.db");
            Connection c;
            QVERIFY(c.open(nuovo, false, true));
            QVERIFY(c.exec("CREATE TABLE fatture (numero INTEGER PRIMARY KEY)"));
            msgs.answer(vbYes);   // "Procedo lo stesso?"
        }
        Occupante altro(cur);
        QVERIFY(altro.preso());
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            if (azione == "removed") QTest::mouseClick(c->slb[4], Qt::LeftButton);   // "Rimuovi collegamento"
            else shelltest::scrivi(c->slt[1], nuovo);
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            return c->result();
        });
        m->voce("smu", 21)->trigger();
        QStringList testi;
        for (const MsgRecord &b : msgs.boxes()) testi << b.title + ": " + b.text;
        if (azione.startsWith("not a database")) {
            QCOMPARE(testi.size(), 1);
            QVERIFY2(testi[0].endsWith("Procedo lo stesso?"), qPrintable(testi[0]));
        } else {
            QVERIFY2(testi.isEmpty(), qPrintable(testi.join(" | ")));
        }
        QVERIFY(modal->Status);
        QVERIFY(!sessione.expired());   // the current file's opening, never closed
        QCOMPARE(db->qubCnn.path(), cur);
        QCOMPARE(qub->Utente, QStringLiteral("ACME SRL"));
        QCOMPARE(qub->Sa1ID, saID);
        QCOMPARE(m->panelText(2), panel);
        const bool aperto = azione == "linked" || azione == "changed";
        QCOMPARE(db->oldDbOpened(), aperto);
        if (aperto) QCOMPARE(db->oldCnn.path(), nuovo);
        QCOMPARE(db->oldDbFilename, aperto ? nuovo : QString());
        QCOMPARE(m->voce("smI", 10)->isEnabled(), aperto);
        const QString ini = shelltest::iniPath(dir.path());
        QCOMPARE(iniRead(ini, "PATH", "Qub2024"), aperto ? nuovo : QString());
        QCOMPARE(iniRead(ini, "PATH", "Qub2025"), cur);
    }

    // The shared list read from last year's file (as SA1's list of last year reads it), then
    // last year's file changed alone in "Collega archivi": the list holds nothing of the file
    // left behind (no row of it, no cursor on it), and read again it gives the new file's rows.
    void listaAnnoPrecedenteDopoCollega()
    {
        QTemporaryDir dir, other;
        ScriptedMessages msgs;
        QString cur, old;
        QVERIFY(avviaConDueAnni(dir.path(), cur, old));
        const QString nuovo = shelltest::makeCurrent(other.path(), "ALTRO SRL", "Qub2025.db");
        const auto righe = [] {
            QStringList r;
            for (Recordset &rs = db->listRs; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) r << rs.field("ragSoc").toString();
            return r;
        };
        const QString lista = QStringLiteral("SELECT ragSoc FROM Setup");
        QVERIFY(db->oldRsOpen(lista));
        QCOMPARE(db->listRs.field("ragSoc").toString(), QStringLiteral("OLD SRL"));
        const std::weak_ptr<void> sessione = db->qubCnn.session();
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !shelltest::mostra(c)) return 0;
            shelltest::scrivi(c->slt[1], nuovo);
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            return c->result();
        });
        mainForm::instance()->voce("smu", 21)->trigger();
        QCOMPARE(msgs.boxes().size(), 0);
        QVERIFY(!sessione.expired());   // last year's file alone was opened
        QCOMPARE(db->oldCnn.path(), nuovo);
        QCOMPARE(righe(), QStringList());
        QVERIFY(db->oldRsOpen(lista));
        QCOMPARE(righe(), QStringList{QStringLiteral("ALTRO SRL")});
    }

    // "Rimuovi collegamento" and then "Annulla": nothing changes.
    void removeThenCancelChangesNothing()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        QString cur, old;
        QVERIFY(avviaConDueAnni(dir.path(), cur, old));
        QVERIFY(db->oldDbOpened());
        const QByteArray iniBefore = readAll(shelltest::iniPath(dir.path()));
        QString emptied;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c) return 0;
            shelltest::premi(c->slb[4]);
            emptied = c->percorso(1);
            shelltest::premi(c->slb[3]);
            return int(QDialog::Rejected);
        });
        mainForm::instance()->voce("smu", 21)->trigger();
        QCOMPARE(emptied, QString());
        QVERIFY(!modal->Status);
        QCOMPARE(db->oldDbFilename, old);
        QVERIFY(db->oldDbOpened());
        QVERIFY(mainForm::instance()->voce("smI", 10)->isEnabled());
        QCOMPARE(readAll(shelltest::iniPath(dir.path())), iniBefore);
    }

    // Opened over the start-up hourglass: the normal pointer while it is open, the
    // hourglass back when it closes.
    void pointerDuringLinking_data()
    {
        QTest::addColumn<bool>("hourglass");
        QTest::newRow("start-up") << true;
        QTest::newRow("menu") << false;
    }
    void pointerDuringLinking()
    {
        QFETCH(bool, hourglass);
        QTemporaryDir dir;
        ScriptedMessages msgs;
        shelltest::writeIni(dir.path(), shelltest::makeCurrent(dir.path(), "ACME SRL"));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        setClessidra(hourglass);
        {
            Connetti c(mainForm::instance());
            const QCursor *during = QApplication::overrideCursor();
            QVERIFY(!during || during->shape() == Qt::ArrowCursor);
        }
        QCOMPARE(formCorrente, 100);
        const QCursor *after = QApplication::overrideCursor();
        QCOMPARE(after && after->shape() == Qt::WaitCursor, hourglass);
        setClessidra(false);
    }

    void linkingNewCurrentAndPrevious()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur, QString(), shelltest::addDeclaration(cur));
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        mainForm *m = mainForm::instance();
        QVERIFY(!m->voce("smI", 10)->isEnabled());

        // A firm of this database's register looked up: the coordinator holds it.
        QVERIFY(db->qubCnn.exec("INSERT INTO Ditte (codFisc, ragSoc, via, telefono) VALUES ('00743110157', 'TRASPORTI SRL', 'VIA DEL PORTO', '7770002')"));
        QCOMPARE(modal->getDitta(Value("00743110157")), modalClass::Ricerca::Trovata);
        QCOMPARE(modal->ragioneSociale().toString(), QStringLiteral("TRASPORTI SRL"));

        QTemporaryDir other;
        const QString newCur = shelltest::makeCurrent(other.path(), "OTHER & CO SRL");
        const QString old = shelltest::makeCurrent(other.path(), "OLD SRL", "Qub2025.db");
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c) return 0;
            shelltest::scrivi(c->slt[0], newCur.toUpper() == newCur ? newCur : newCur);
            shelltest::scrivi(c->slt[1], old);
            shelltest::premi(c->slb[2]);
            return int(QDialog::Accepted);
        });
        m->voce("smu", 21)->trigger();
        QVERIFY(modal->Status);
        QCOMPARE(db->qubCnn.path(), newCur);
        QVERIFY(db->oldDbOpened());
        QCOMPARE(qub->Utente, QStringLiteral("OTHER & CO SRL"));   // read again from the new database
        QCOMPARE(qub->Sa1ID, 0);
        QCOMPARE(m->panelText(2), QString());
        QCOMPARE(m->logo()->labUser->text(), QStringLiteral("OTHER & CO SRL"));
        QVERIFY(m->voce("smI", 10)->isEnabled());
        QVERIFY(!m->voce("sms", 1)->isEnabled());
        const QString ini = shelltest::iniPath(dir.path());
        QCOMPARE(iniRead(ini, "PATH", "Qub2025"), newCur);
        QCOMPARE(iniRead(ini, "PATH", "Qub2024"), old);
        QCOMPARE(iniRead(ini, "Qub", "Sa1ID"), QStringLiteral("0"));
        // The firm read from the database left behind is forgotten whole.
        const modalClass::Ditta &ditta = modal->ditta();
        for (const Value *v : {&ditta.codFisc, &ditta.ragSoc, &ditta.via, &ditta.telefono}) QVERIFY(v->isNull());

        // "Rimuovi collegamento" then "Collega": the previous-year key is emptied, the
        // current file (same name in other letter case) is not tested again.
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c) return 0;
            shelltest::premi(c->slb[4]);
            shelltest::premi(c->slb[2]);
            return int(QDialog::Accepted);
        });
        msgs.answer(vbNo);   // would be used only if a file were tested and failed
        m->voce("smu", 21)->trigger();
        QVERIFY(modal->Status);
        QVERIFY(!db->oldDbOpened());
        QCOMPARE(iniRead(ini, "PATH", "Qub2024", "missing"), QString());
        QVERIFY(!m->voce("smI", 10)->isEnabled());
        QCOMPARE(msgs.boxes().size(), 0);
    }

    void unchangedCollegaWritesNothing()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur);
        qubClass q(dir.path());
        q.setWriteOnRelease(false);
        dbClass d(q);
        QVERIFY(d.openQubDb());
        const QByteArray before = readAll(shelltest::iniPath(dir.path()));
        QString prev;
        const EsitoCollegamento e = collegaArchivi(q, d, cur.toUpper() == cur ? cur : cur, prev);
        QVERIFY(e.collegato);
        QVERIFY(!e.correnteCambiato);
        QVERIFY(e.dbAperto);
        QCOMPARE(readAll(shelltest::iniPath(dir.path())), before);
    }

    // The path fields only show the chosen files: typing changes nothing. Esc closes
    // the window as "Annulla" does, without linking anything.
    void lockedPathsAndEscCloses()
    {
        QTemporaryDir dir;
        ScriptedMessages msgs;
        const QString cur = shelltest::makeCurrent(dir.path(), "ACME SRL");
        shelltest::writeIni(dir.path(), cur);
        QCOMPARE(shelltest::start({}, dir.path()), -1);
        QString shown, afterTyping;
        bool closedByEsc = false;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c) return 0;
            c->show();
            c->activateWindow();
            if (!QTest::qWaitFor([c] { return QApplication::activeWindow() == c; })) return 0;
            shown = c->slt[0]->Text();
            c->slt[0]->setFocus();
            QTest::keyClicks(c->slt[0]->Testo(), "x");
            QTest::keyClick(c->slt[0]->Testo(), Qt::Key_Backspace);
            afterTyping = c->slt[0]->Text();
            QTest::keyClick(c->slt[0]->Testo(), Qt::Key_Escape);
            closedByEsc = QTest::qWaitFor([c] { return !c->isVisible(); });
            return int(QDialog::Rejected);
        });
        mainForm::instance()->voce("smu", 21)->trigger();
        QCOMPARE(shown, cur);
        QCOMPARE(afterTyping, cur);
        QVERIFY(closedByEsc);
        QVERIFY(!modal->Status);
        QCOMPARE(db->qubCnn.path(), cur);
        QCOMPARE(formCorrente, 100);
        QCOMPARE(msgs.boxes().size(), 0);
    }
};

QTEST_MAIN(TestLinking)
#include "tst_linking.moc"
