// The windows of the shell that write what the user asked for, with a program folder or a
// file the program cannot write (their permission bits take every write away: the program
// judges them for every user, the administrator too):
// - "Importazione anagrafiche anno precedente" › "Importa" with the current database's folder
//   without write permission, or the database file read-only: the box says why in Italian,
//   no firm is copied and the window is as before the run, "Importa" on with the focus; once
//   the file can be written, "Importa" copies every firm.
// - "Collega archivi" › "Collega" on another database with the settings file unable to record
//   it (the program folder without write permission, or the settings file read-only): the
//   box says why, the program stays on the file it had (settings file, user, declaration,
//   status bar, connection), the window open with the file chosen; once the settings can be
//   written, "Collega" links it and the settings file names it.
// Clicked as the user does; the firms read back from Ditte, the settings from their file.
#include <QtTest>
#include <QDialog>
#include "shellTest.h"
#include "fixture.h"
#include "appMain.h"
#include "mainForm.h"
#include "importAnag.h"
#include "Connetti.h"
#include "Logo.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "sqldb.h"
#include "inifile.h"
#include "slxText.h"
#include "slxButton.h"
#include <sqlite3.h>

using namespace shelltest;

namespace {
QByteArray leggi(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestNonScrivibile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

    // The firms of the current register, in fiscal code order, with their places.
    QString ditte() const { return ditteConLuoghi(cur); }
    // Where the program stands: the file named and open, the user (on the home page too), the
    // current declaration (in the status bar too), the settings file.
    QString dove() const
    {
        mainForm *m = mainForm::instance();
        return QStringList{db->qubDbFilename, db->qubDbOpened() ? db->qubCnn.path() : QStringLiteral("(chiuso)"), qub->Utente,
                           m->logo()->labUser->text(), QString::number(qub->Sa1ID), m->panelText(2),
                           QString::fromLatin1(leggi(iniPath(dir.path())).toHex())}
            .join(QLatin1Char('|'));
    }

private slots:
    void initTestCase() { shelltest::setUpCase(); }
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        cur = makeCurrent(dir.path(), QStringLiteral("ACME SRL"));
        old = makeCurrent(dir.path(), QStringLiteral("VECCHIA SRL"), QStringLiteral("Qub2025.db"));
        aggiungiDitte(old, {{"AAA", "GIA PRESENTE OLD", 58, 91}, {"BBB", "BETA SRL", 15, 146}, {"DDD", "DELTA SRL", 66, 49}});
        aggiungiDitte(cur, {{"AAA", "GIA PRESENTE", 58, 91}});
        writeIni(dir.path(), cur, old, addDeclaration(cur));
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        shelltest::tearDown();
    }

    void importaNonScrivibile_data()
    {
        QTest::addColumn<bool>("cartella");   // the database's folder, else the database file
        QTest::newRow("folder unwritable") << true;
        QTest::newRow("file read-only") << false;
    }
    void importaNonScrivibile()
    {
        QFETCH(bool, cartella);
        ScriptedMessages msgs;
        QCOMPARE(start({}, dir.path()), -1);
        QVERIFY(db->oldDbOpened());
        const qsizetype box = msgs.boxes().size();
        QString dopo, ancora;
        QStringList scritte;
        bool presa = false;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f || !mostra(f)) return 0;
            fixture::SenzaScrittura sola(cartella ? dir.path() : cur);
            presa = sola.fatto();
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Importa"
            dopo = statoImporta(f);
            scritte << ditte();
            sola.rimetti();
            QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Importa" again, the file writable
            ancora = statoImporta(f);
            return 0;
        });
        mainForm::instance()->voce(QStringLiteral("smI"), 10)->trigger();
        QVERIFY(presa);
        QCOMPARE(msgs.boxes().size(), box + 1);
        const MsgRecord b = msgs.boxes().last();
        const QString perche = cartella ? QStringLiteral("Il file %1 non può essere scritto: la cartella %2 non può essere scritta.")
                                              .arg(QDir::toNativeSeparators(cur), QDir::toNativeSeparators(dir.path()))
                                        : QStringLiteral("Il file %1 non può essere scritto (sola lettura).").arg(QDir::toNativeSeparators(cur));
        QCOMPARE(b.text, perche);
        QVERIFY2(b.title.startsWith(QStringLiteral("Importazione anagrafiche anno precedente")), qPrintable(b.title));
        QCOMPARE(b.icon, vbCritical);
        QCOMPARE(b.buttons, vbOKOnly);
        // Nothing copied, the window as before the run.
        QCOMPARE(scritte, QStringList{QStringLiteral("AAA:58/91")});
        QCOMPARE(dopo, QStringLiteral("0 0 0 Annulla Importa attivo fuoco su Importa"));
        // Then every firm copied.
        QCOMPARE(ancora, QStringLiteral("3 2 1 Chiudi Importa spento"));
        QCOMPARE(ditte(), QStringLiteral("AAA:58/91 BBB:15/146 DDD:66/49"));
    }

    void collegaNonScrivibile_data()
    {
        QTest::addColumn<bool>("cartella");   // the program folder, else the settings file
        QTest::newRow("folder unwritable") << true;
        QTest::newRow("settings file read-only") << false;
    }
    void collegaNonScrivibile()
    {
        QFETCH(bool, cartella);
        ScriptedMessages msgs;
        QCOMPARE(start({}, dir.path()), -1);
        QTemporaryDir altrove;
        const QString nuovo = makeCurrent(altrove.path(), QStringLiteral("NUOVA SRL"));
        const QString prima = dove();
        const QString ini = iniPath(dir.path());
        const qsizetype box = msgs.boxes().size();
        QString scelto, dopo;
        bool presa = false, apertaDopo = false, chiusa = false;
        setModalRunner([&](QDialog *d) {
            auto *c = qobject_cast<Connetti *>(d);
            if (!c || !mostra(c)) return 0;
            msgs.fileName(nuovo);
            QTest::mouseClick(c->slb[0], Qt::LeftButton);   // the current year's file chosen
            scelto = c->percorso(0);
            fixture::SenzaScrittura sola(cartella ? dir.path() : ini);
            presa = sola.fatto();
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega"
            apertaDopo = c->isVisible();
            dopo = dove();
            sola.rimetti();
            QTest::mouseClick(c->slb[2], Qt::LeftButton);   // "Collega" again, the settings writable
            chiusa = QTest::qWaitFor([c] { return !c->isVisible(); });
            return c->result();
        });
        mainForm::instance()->voce(QStringLiteral("smu"), 21)->trigger();
        QVERIFY(presa);
        QCOMPARE(scelto, nuovo);
        QVERIFY(apertaDopo);
        QCOMPARE(msgs.boxes().size() - box, 1);
        const MsgRecord b = msgs.boxes()[box];
        const QString perche = cartella ? QStringLiteral("Il file delle impostazioni %1 non può essere scritto: la cartella %2 non può essere scritta.")
                                              .arg(QDir::toNativeSeparators(ini), QDir::toNativeSeparators(dir.path()))
                                        : QStringLiteral("Il file delle impostazioni %1 non può essere scritto (sola lettura).")
                                              .arg(QDir::toNativeSeparators(ini));
        QCOMPARE(b.text, perche + QStringLiteral("\r\rIl collegamento degli archivi non è cambiato."));
        QCOMPARE(b.title, QStringLiteral("Salvataggio non riuscito"));
        QCOMPARE(b.icon, vbCritical);
        QCOMPARE(b.buttons, vbOKOnly);
        // The program on the file it had, the settings file as it was.
        QCOMPARE(dopo, prima);
        // Then linked, and recorded.
        QVERIFY(chiusa);
        QVERIFY(modal->Status);
        QCOMPARE(db->qubCnn.path(), nuovo);
        QCOMPARE(qub->Utente, QStringLiteral("NUOVA SRL"));
        QCOMPARE(iniRead(ini, "PATH", "Qub2025"), nuovo);
        QCOMPARE(iniRead(ini, "Qub", "Sa1ID"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestNonScrivibile)
#include "tst_nonScrivibile.moc"
