// The verification run without windows: scope, order, outcomes and marks, stop,
// development mode, the faults it ends soundly (a database in use at the reading of the
// tables' columns too), the committed report of a registry-only declaration, and the bound
// on statement executions.
#include <QtTest>
#include <QBuffer>
#include <sqlite3.h>
#include "cp1252.h"
#include "msgservice.h"
#include "verificaCaricatore.h"
#include "verificaTest.h"
#include "testPaths.h"
#include "../sonde/occupante.h"

using namespace verifica;

namespace {
ParametriVerifica ambito(int modo, qint64 codice, bool includi, bool aggiorna = false, bool sviluppo = false)
{
    ParametriVerifica p;
    p.ambito = {modo, codice, includi};
    p.aggiorna = aggiorna;
    p.sviluppo = sviluppo;
    return p;
}

int contaMarcate(Connection &cn) { return int(cn.scalar("SELECT count(*) FROM SezAnag WHERE saExp <> 0").toLong()); }

// Counts the statements SQLite starts on a connection.
struct Conteggio {
    int n = 0;
    static int cb(unsigned, void *ctx, void *, void *)
    {
        ++static_cast<Conteggio *>(ctx)->n;
        return 0;
    }
};

// A device that refuses every write after `limite` bytes.
class DispositivoPieno : public QIODevice {
public:
    explicit DispositivoPieno(qint64 limite) : limite_(limite) { open(QIODevice::WriteOnly); }
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 n) override
    {
        if (scritti_ + n > limite_) return -1;
        scritti_ += n;
        return n;
    }
private:
    qint64 limite_, scritti_ = 0;
};
} // namespace

class TestRun : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path;
private slots:
    void init() { path = vt::makeDb(dir.path()); }

    // No declaration: the banner alone, a completed run with nothing counted.
    void emptyDatabase()
    {
        const vt::Esito e = vt::run(path, ambito(0, 0, false));
        QCOMPARE(e.lines(), vt::banner());
        QCOMPARE(e.r.esito, EsitoVerifica::Completata);
        QVERIFY(e.r.status);
        QCOMPARE(e.r.checkOk, 0);
        QCOMPARE(e.r.checkKo, 0);
        QVERIFY(e.r.aggiornaKo);
        QCOMPARE(e.r.contatori.massimo, 0);
        QCOMPARE(e.r.contatori.elaborate, 0);
    }

    // The committed bytes of the report of a declaration with only SA1 and an unknown
    // activity code.
    void goldenRegistryOnly()
    {
        vt::Db db(path);
        db.dichiarazione("BIANCHI SRL", "01234567890", {{"via", "VIA DEL CORSO"}, {"civico", "5"}, {"REA", 98765}, {"attIstat", "999999"}});
        const vt::Esito e = vt::run(path, ambito(0, 0, false));
        QFile f(fixture::testData("solo_sa1.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(e.report, f.readAll());
        QCOMPARE(e.r.contatori.errate, 1);
        QCOMPARE(e.r.checkKo, 1);
        QCOMPARE(e.r.checkOk, 0);
    }

    // Outcome of one declaration in the automatic run: counter and mark.
    void outcomes_data()
    {
        QTest::addColumn<int>("tipo");   // 0 clean, 1 warnings only, 2 an error
        QTest::addColumn<bool>("sviluppo");
        QTest::addColumn<int>("corrette");
        QTest::addColumn<int>("daControllare");
        QTest::addColumn<int>("errate");
        QTest::addColumn<bool>("marcata");
        QTest::newRow("clean") << 0 << false << 1 << 0 << 0 << true;
        QTest::newRow("warnings only") << 1 << false << 0 << 1 << 0 << true;
        QTest::newRow("an error") << 2 << false << 0 << 0 << 1 << false;
        QTest::newRow("an error, development mode") << 2 << true << 1 << 0 << 0 << true;
    }
    void outcomes()
    {
        QFETCH(int, tipo);
        QFETCH(bool, sviluppo);
        QFETCH(int, corrette);
        QFETCH(int, daControllare);
        QFETCH(int, errate);
        QFETCH(bool, marcata);
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        // Received 10 kg, delivered 10 kg, carried 10 kg: no finding.
        const qint64 rif = db.rif(sa, "170504", {{"qtaTerzi", vt::q(10)}, {"qtaCons", vt::q(10)}, {"qtaTras", vt::q(10)}});
        db.modRif(rif, 1, {{"qtaMod", vt::q(10)}});
        db.modRif(rif, 2, {{"qtaMod", vt::q(10)}});
        if (tipo >= 1) {
            // Stock equal to the quantity delivered (S22) and origin below destination (S11): warnings.
            const qint64 r2 = db.rif(sa, "170604", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}, {"qtaGiacRec", vt::q(10)}});
            db.modRif(r2, 2, {{"qtaMod", vt::q(10)}});
        }
        if (tipo == 2) QVERIFY(db.cn.exec("UPDATE SezAnag SET attIstat = 'XXXXXX'"));
        // Another declaration, exported before, outside the scope, carries an old mark.
        const qint64 fuori = db.dichiarazione("ZETA SPA", "ZZZZZZ80A01H501U", {{"saExp", -1}, {"ExpID", 3}});

        const vt::Esito e = vt::run(db.cn, ambito(2, sa, true, true, sviluppo));
        QCOMPARE(e.r.esito, EsitoVerifica::Completata);
        QCOMPARE(e.r.contatori.corrette, corrette);
        QCOMPARE(e.r.contatori.daControllare, daControllare);
        QCOMPARE(e.r.contatori.errate, errate);
        QCOMPARE(e.r.checkOk, corrette + daControllare);
        QCOMPARE(e.r.checkKo, errate);
        QCOMPARE(db.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {sa}).toBool(), marcata);
        QCOMPARE(db.cn.scalar("SELECT saExp FROM SezAnag WHERE saID = ?", {fuori}).toBool(), false);
        // The findings stand in the report also in development mode.
        if (tipo > 0) QVERIFY(e.lines().size() > vt::banner().size());
        else QCOMPARE(e.lines(), vt::banner());
    }

    // The interactive run writes nothing.
    void interactiveRunChangesNoMark()
    {
        vt::Db db(path);
        db.dichiarazione("A SPA", "AAAAAA80A01H501U", {{"saExp", -1}});
        db.dichiarazione("B SPA", "BBBBBB80A01H501U", {{"attIstat", "XXXXXX"}});
        const vt::Esito e = vt::run(db.cn, ambito(0, 0, true, false));
        QCOMPARE(e.r.contatori.elaborate, 2);
        QCOMPARE(contaMarcate(db.cn), 1);
        QCOMPARE(db.cn.scalar("SELECT saExp FROM SezAnag WHERE codFisc = 'AAAAAA80A01H501U'").toBool(), true);
    }

    // A stop after the first of three: one counted, its mark kept, Status false.
    void stopAfterTheFirst()
    {
        vt::Db db(path);
        for (const char *cf : {"AAAAAA80A01H501U", "BBBBBB80A01H501U", "CCCCCC80A01H501U"}) {
            const qint64 sa = db.dichiarazione(QString::fromLatin1(cf).left(6), cf);
            db.rif(sa, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}});
            db.modRif(db.cn.lastInsertRowId(), 2, {{"qtaMod", vt::q(10)}});
        }
        int asked = 0;
        const vt::Esito e = vt::run(db.cn, ambito(0, 0, true, true), [&] { return ++asked == 1; });
        QCOMPARE(e.r.esito, EsitoVerifica::Interrotta);
        QCOMPARE(e.r.contatori.elaborate, 1);
        QVERIFY(!e.r.status);
        QCOMPARE(e.r.checkOk, 0);
        QVERIFY(!e.r.aggiornaKo);
        QCOMPARE(asked, 1);
        QCOMPARE(contaMarcate(db.cn), 1);
        QCOMPARE(db.cn.scalar("SELECT saExp FROM SezAnag WHERE codFisc = 'AAAAAA80A01H501U'").toBool(), true);
    }

    // Scope: all, not yet exported, one declaration, one chamber of commerce.
    void scope_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("codice");   // a fiscal code for mode 2, a chamber for mode 1
        QTest::addColumn<bool>("includi");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("all") << 0 << "" << true << QStringList{"ANDRIA", "BARI", "ROMA", "ESPORTATA"};
        QTest::newRow("not exported") << 0 << "" << false << QStringList{"ANDRIA", "BARI", "ROMA"};
        QTest::newRow("one, exported") << 2 << "EEEEEE80A01H501U" << true << QStringList{"ESPORTATA"};
        QTest::newRow("one, exported, not included") << 2 << "EEEEEE80A01H501U" << false << QStringList{};
        QTest::newRow("chamber of Bari") << 1 << "72" << true << QStringList{"ANDRIA", "BARI"};
        QTest::newRow("chamber of Rome, not exported") << 1 << "58" << false << QStringList{"ROMA"};
    }
    void scope()
    {
        QFETCH(int, modo);
        QFETCH(QString, codice);
        QFETCH(bool, includi);
        QFETCH(QStringList, attese);
        vt::Db db(path);
        // Names chosen so that the order by fiscal code differs from the order of insertion.
        db.dichiarazione("ROMA", "DDDDDD80A01H501U", {{"attIstat", "XXXXXX"}});
        db.dichiarazione("BARI", "BBBBBB80A01H501U", {{"prvIstat", 72}, {"comIstat", 6}, {"attIstat", "XXXXXX"}});
        const qint64 esportata = db.dichiarazione("ESPORTATA", "EEEEEE80A01H501U", {{"ExpID", 2}, {"attIstat", "XXXXXX"}});
        db.dichiarazione("ANDRIA", "AAAAAA80A01H501U", {{"prvIstat", 110}, {"comIstat", 1}, {"attIstat", "XXXXXX"}});
        const qint64 c = modo == 2 ? esportata : codice.toLongLong();
        const vt::Esito e = vt::run(db.cn, ambito(modo, c, includi));
        QStringList nomi;
        for (const QString &l : e.lines())
            if (l.startsWith("Nome o Ragione sociale: ")) nomi << l.mid(24);
        QCOMPARE(nomi, attese);
        QCOMPARE(e.r.contatori.elaborate, attese.size());
        QCOMPARE(e.r.contatori.massimo, attese.size());
    }

    // The flags of one declaration never reach the next one.
    void flagsDoNotLeak()
    {
        vt::Db db(path);
        const qint64 a = db.dichiarazione("A SPA", "AAAAAA80A01H501U", {{"msQta11", vt::q(5)}});
        const qint64 rif = db.rif(a, "170504", {{"qtaRec", vt::q(10)}});
        const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
        db.recRif(mg, 1, "R4", 10);
        db.dichiarazione("B SPA", "BBBBBB80A01H501U", {{"msQta11", vt::q(5)}});
        const vt::Esito e = vt::run(db.cn, ambito(0, 0, true));
        const QStringList la = vt::findingsOf(e.lines(), "A SPA"), lb = vt::findingsOf(e.lines(), "B SPA");
        QVERIFY(!la.contains("---------> Scheda MAT"));
        QVERIFY(lb.contains("---------> Scheda MAT"));
        // B has no sheet: D2; A has one: its SA-AUT S8, B none.
        QVERIFY(lb.contains("           La dichiarazione contiene solo la sezione anagrafica."));
        QVERIFY(!lb.join("\n").contains("SA-AUT"));
    }

    // A trigger refusing the mark: the error, nothing marked, the clear rolled back.
    void refusedMark()
    {
        vt::Db db(path);
        const qint64 a = db.dichiarazione("A SPA", "AAAAAA80A01H501U", {{"saExp", -1}});
        db.rif(a, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}});
        db.modRif(db.cn.lastInsertRowId(), 2, {{"qtaMod", vt::q(10)}});
        QVERIFY(db.cn.exec("CREATE TRIGGER rifiuta BEFORE UPDATE OF saExp ON SezAnag WHEN NEW.saExp <> 0 "
                           "BEGIN SELECT RAISE(ABORT, 'marca rifiutata'); END"));
        const vt::Esito e = vt::run(db.cn, ambito(0, 0, true, true));
        QCOMPARE(e.r.esito, EsitoVerifica::ErroreDatabase);
        QVERIFY(!e.r.status);
        QVERIFY(!e.r.aggiornaKo);
        QVERIFY(e.r.errore.message.contains("marca rifiutata"));
        {
            // The error box of the database, as a failing command shows it.
            ScriptedMessages msgs;
            mostraErroreVerifica(e.r);
            QCOMPARE(msgs.boxes().size(), 1);
            QVERIFY(msgs.boxes()[0].text.contains("marca rifiutata"));
            QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        }
        // Rolled back: the old mark is still there, no new one.
        QCOMPARE(contaMarcate(db.cn), 1);
        // A trigger refusing every update: the clear fails first.
        QVERIFY(db.cn.exec("DROP TRIGGER rifiuta"));
        QVERIFY(db.cn.exec("CREATE TRIGGER rifiuta BEFORE UPDATE ON SezAnag BEGIN SELECT RAISE(ABORT, 'no'); END"));
        const vt::Esito e2 = vt::run(db.cn, ambito(0, 0, true, true));
        QCOMPARE(e2.r.esito, EsitoVerifica::ErroreDatabase);
        QCOMPARE(e2.r.contatori.elaborate, 0);
        QCOMPARE(contaMarcate(db.cn), 1);
        // The connection is usable after the failure (no transaction left open).
        QVERIFY(db.cn.exec("DROP TRIGGER rifiuta"));
        QVERIFY(db.cn.exec("UPDATE SezAnag SET saExp = 0"));
    }

    // The report device fails during the run: stop, Status false, no marks.
    void failingReportDevice()
    {
        vt::Db db(path);
        for (const char *cf : {"AAAAAA80A01H501U", "BBBBBB80A01H501U"}) db.dichiarazione("X", cf, {{"attIstat", "XXXXXX"}});
        db.dichiarazione("C", "CCCCCC80A01H501U", {{"saExp", -1}});
        DispositivoPieno dev(600);
        RapportoVerifica rapporto(&dev);
        rapporto.scriviBanner();
        ParametriVerifica p = ambito(0, 0, true, true);
        const RisultatoVerifica r = eseguiVerifica(db.cn, rapporto, p);
        QCOMPARE(r.esito, EsitoVerifica::ErroreScrittura);
        QVERIFY(!r.status);
        ScriptedMessages msgs;
        mostraErroreVerifica(r);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes()[0].text, QStringLiteral("Attenzione, errore scrittura file notifica errori.\rVerificare lo spazio "
                                                      "disponibile su disco.\r\rOperazione annullata."));
        QCOMPARE(msgs.boxes()[0].icon, vbCritical);
        QCOMPARE(r.checkOk, 0);
        QCOMPARE(r.contatori.elaborate, 1);
        // The clear was rolled back with the rest.
        QCOMPARE(contaMarcate(db.cn), 1);
        QCOMPARE(db.cn.scalar("SELECT saExp FROM SezAnag WHERE codFisc = 'CCCCCC80A01H501U'").toBool(), true);
    }

    // A local unit in no known municipality: listed in order, one error, never marked.
    void unknownMunicipality()
    {
        vt::Db db(path);
        db.dichiarazione("A SPA", "AAAAAA80A01H501U", {{"attIstat", "XXXXXX"}});
        db.dichiarazione("B SPA", "BBBBBB80A01H501U", {{"prvIstat", 58}, {"comIstat", 999}});
        db.dichiarazione("C SPA", "CCCCCC80A01H501U", {{"prvIstat", 999}, {"comIstat", 1}});
        const qint64 d = db.dichiarazione("D SPA", "DDDDDD80A01H501U");
        db.modRif(db.rif(d, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        for (bool sviluppo : {false, true}) {
            const vt::Esito e = vt::run(db.cn, ambito(0, 0, true, true, sviluppo));
            const QStringList l = e.lines();
            QStringList nomi;
            for (const QString &x : l)
                if (x.startsWith("Nome o Ragione sociale: ")) nomi << x.mid(24);
            QCOMPARE(nomi, (QStringList{"A SPA", "B SPA", "C SPA"}));
            const int i = int(l.indexOf("Nome o Ragione sociale: B SPA"));
            QCOMPARE(l.mid(i + 3, 2), (QStringList{"Comune: ", "Provincia: ROMA"}));
            const QStringList attese = {"**ERRORE** Se non corretto, impedisce l'esportazione della dichiarazione!",
                                        "---------> Scheda SA1",
                                        "           Comune dell'unità locale non presente in archivio:",
                                        "           la dichiarazione non è stata verificata e non può essere esportata.",
                                        "           "};
            QCOMPARE(vt::findingsOf(l, "B SPA"), attese);
            QCOMPARE(vt::findingsOf(l, "C SPA"), attese);
            QCOMPARE(l.at(int(l.indexOf("Nome o Ragione sociale: C SPA")) + 3), QStringLiteral("Comune: "));
            QCOMPARE(e.r.contatori.elaborate, 4);
            QCOMPARE(e.r.contatori.errate, sviluppo ? 2 : 3);
            QCOMPARE(e.r.contatori.corrette, sviluppo ? 2 : 1);
            QCOMPARE(db.cn.scalar("SELECT count(*) FROM SezAnag WHERE saExp <> 0 AND codFisc IN ('BBBBBB80A01H501U', 'CCCCCC80A01H501U')").toLong(), 0);
        }
    }

    // A database another program holds when the run reads the definitions of the tables,
    // or their columns when the definitions are not those of the run before (the schema of
    // the declaration in memory): told as every other read of the run tells it, the file in
    // use, SQLite's code kept.
    void schemaInUse_data()
    {
        QTest::addColumn<QByteArray>("lettura");
        QTest::addColumn<bool>("altraTabella");
        QTest::newRow("definizioni") << QByteArray("SELECT 0, name, sql FROM temp.sqlite_master") << false;
        QTest::newRow("definizioni, dopo un'altra tabella") << QByteArray("SELECT 0, name, sql FROM temp.sqlite_master") << true;
        QTest::newRow("colonne") << QByteArray("SELECT name, type, dflt_value FROM pragma_table_info(") << true;
    }
    void schemaInUse()
    {
        QFETCH(QByteArray, lettura);
        QFETCH(bool, altraTabella);
        {
            vt::Db db(path);
            db.dichiarazione();
            // The columns as the run before read them, or a table more: read again.
            QVERIFY(vt::run(db.cn, ambito(0, 0, true)).r.esito != EsitoVerifica::ErroreDatabase);
            if (altraTabella) QVERIFY(db.cn.exec(QStringLiteral("CREATE TABLE Altra (x)")));
        }
        Occupante o(path, lettura.constData());
        const vt::Esito e = vt::run(path, ambito(0, 0, true));
        QVERIFY(o.preso());
        QCOMPARE(e.r.esito, EsitoVerifica::ErroreDatabase);
        QCOMPARE(e.r.errore.code & 0xFF, SQLITE_BUSY);
        QVERIFY2(guastoDelFile(e.r.errore), qPrintable(e.r.errore.message));
    }

    // The vehicle codes come from the database of the run.
    void vehicleCodesPerRun()
    {
        vt::Db db(path);
        CaricatoreVerifica c(db.cn, 2025);
        QStringList codici;
        QVERIFY(c.codiciVeicolo(codici));
        QCOMPARE(codici, (QStringList{"160104", "160106", "160117", "160118"}));
        const qint64 sa = db.dichiarazione();
        const qint64 rif = db.rif(sa, "160106", {{"qtaRec", vt::q(10)}});
        const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
        db.recRif(mg, 1, "R4", 10);
        QVERIFY(vt::run(db.cn, ambito(0, 0, true)).lines().contains("           ma sono tenuti alla compilazione della \"Comunicazione VFU\"."));
        QVERIFY(db.cn.exec("DELETE FROM Codici WHERE codAlfa = '160106'"));
        QVERIFY(!vt::run(db.cn, ambito(0, 0, true)).lines().contains("           ma sono tenuti alla compilazione della \"Comunicazione VFU\"."));
    }

    // A declaration with one RIF sheet of one module with one operation row and one with
    // thirty sheets of five modules take the same number of statement executions (the rows
    // of a table are read by one statement however many they are; a table is not read when
    // its parent has no rows in the declaration, so the small one has a row in each).
    void statementExecutionsDoNotGrow()
    {
        vt::Db db(path);
        const qint64 piccola = db.dichiarazione("PICCOLA", "AAAAAA80A01H501U");
        const qint64 rifPiccola = db.rif(piccola, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}});
        db.recRif(db.modRif(rifPiccola, 4, {{"Privati", 27}}), 1, "R4", 3);
        db.intSheet(piccola, "170504", 10);
        const qint64 grande = db.dichiarazione("GRANDE", "BBBBBB80A01H501U");
        for (int s = 0; s < 30; ++s) {
            const qint64 rif = db.rif(grande, QString::number(170500 + s), {{"qtaTerzi", vt::q(10)}, {"qtaRec", vt::q(10)}});
            db.modRif(rif, 1, {{"qtaMod", vt::q(10)}});
            db.modRif(rif, 2, {{"prvIstat", 0}, {"qtaMod", vt::q(5)}});
            db.modRif(rif, 3, {});
            db.modRif(rif, 5, {{"qtaMod", vt::q(1)}});
            const qint64 mg = db.modRif(rif, 4, {{"Privati", 27}});
            for (const char *op : {"R4", "R13", "D15"}) db.recRif(mg, op[0] == 'R' ? 1 : 2, op, 3);
        }
        db.intSheet(grande, "170504", 10);
        db.saAutCompleta(grande);
        db.saAutCompleta(grande);
        db.sezRic(grande);

        auto esecuzioni = [&](qint64 sa, int *daCaricatore) {
            Conteggio c;
            sqlite3_trace_v2(db.cn.handle(), SQLITE_TRACE_STMT, &Conteggio::cb, &c);
            const vt::Esito e = vt::run(db.cn, ambito(2, sa, true));
            sqlite3_trace_v2(db.cn.handle(), 0, nullptr, nullptr);
            *daCaricatore = e.r.esecuzioni;
            return c.n;
        };
        int p = 0, g = 0;
        const int nPiccola = esecuzioni(piccola, &p), nGrande = esecuzioni(grande, &g);
        QVERIFY(nPiccola > 0);
        QCOMPARE(nGrande, nPiccola);
        QCOMPARE(g, p);
        QCOMPARE(p, nPiccola);
        // The big one was really read: its 30 sheets stand in the report.
        const vt::Esito e = vt::run(db.cn, ambito(2, grande, true));
        QVERIFY(e.lines().contains("---------> Scheda RIF codice: 170529 progressivo: 30 modulo DR n. 1"));
    }

    // The packaging, RAEE and vehicle sections keep the bound: a declaration with one
    // sheet, one row and one module with one operation row of each and one with many
    // codes, sheets, modules and rows take the same number of statement executions, and
    // the big one is read whole.
    void statementExecutionsWithSections()
    {
        vt::Db db(path);
        const qint64 piccola = db.dichiarazione("PICCOLA", "AAAAAA80A01H501U");
        const qint64 siPiccola = db.imb(piccola);
        db.recImb(siPiccola, "150101", 1, 10);
        db.recModImb(db.modImb(siPiccola, "150101", 4, {}), 1, "R3", 2);
        const qint64 srPiccola = db.raee(piccola, 1, 21);
        db.recRaee(srPiccola, "200123", 1, 10);
        db.recModRaee(db.modRaee(srPiccola, "200123", 4, {}), 2, "D15", 3);
        const qint64 vPiccola = db.vfu(piccola, 1);
        db.recVfu(vPiccola, "160104", 1, 10);
        db.recModVfu(db.modVfu(vPiccola, "160104", 4, {}), 1, "R4", 1);
        const qint64 grande = db.dichiarazione("GRANDE", "BBBBBB80A01H501U");
        QVERIFY(db.cn.begin());
        const qint64 si = db.imb(grande, {{"qtaTerzi", vt::q(1)}});
        for (int i = 0; i < 40; ++i) {
            const QString codice = QString::number(150100 + i);
            db.recImb(si, codice, 1, 10);
            db.modImb(si, codice, 1, {{"mbFlag", 1}, {"qtaMod", vt::q(10)}});
            db.modImb(si, codice, 2, {{"qtaMod", vt::q(5)}});
            const qint64 mg = db.modImb(si, codice, 4, {});
            db.recModImb(mg, 1, "R3", 2);
            db.recModImb(mg, 1, "R13", 2);
        }
        for (int tipo : {1, 2}) {
            for (int cat : {21, 22, 23, 24, 25, 26, 14}) {
                const qint64 sr = db.raee(grande, tipo, cat, {{"msQta06", vt::q(1)}});
                for (const char *codice : {"160213", "200123", "200135"}) {
                    db.recRaee(sr, codice, 1, 10);
                    db.modRaee(sr, codice, 1, {{"qtaMod", vt::q(10)}});
                    const qint64 dr = db.modRaee(sr, codice, 2, {{"qtaMod", vt::q(10)}});
                    db.recModRaee(dr, 1, "R4", 10);
                    db.recModRaee(db.modRaee(sr, codice, 4, {}), 2, "D15", 3);
                }
            }
        }
        for (int tipo : {1, 2, 3}) {
            const qint64 v = db.vfu(grande, tipo);
            for (int i = 0; i < 20; ++i) {
                const QString codice = QString::number(160100 + i);
                db.recVfu(v, codice, 1, 10);
                db.modVfu(v, codice, 1, {{"qtaMod", vt::q(10)}});
                db.recModVfu(db.modVfu(v, codice, 2, {{"qtaMod", vt::q(10)}}), 2, "D1", 10);
                db.modVfu(v, codice, 3, {});
                const qint64 mg = db.modVfu(v, codice, 4, {});
                db.recModVfu(mg, 1, "R13", 1);
                db.recModVfu(mg, 1, "R4", 1);
            }
        }
        QVERIFY(db.cn.commit());

        auto esecuzioni = [&](qint64 sa, int *daCaricatore) {
            Conteggio c;
            sqlite3_trace_v2(db.cn.handle(), SQLITE_TRACE_STMT, &Conteggio::cb, &c);
            const vt::Esito e = vt::run(db.cn, ambito(2, sa, true));
            sqlite3_trace_v2(db.cn.handle(), 0, nullptr, nullptr);
            *daCaricatore = e.r.esecuzioni;
            return c.n;
        };
        int p = 0, g = 0;
        const int nPiccola = esecuzioni(piccola, &p), nGrande = esecuzioni(grande, &g);
        QCOMPARE(nGrande, nPiccola);
        QCOMPARE(g, p);
        QCOMPARE(p, nPiccola);
        // Read whole: the last code of each section stands in the report.
        const QStringList l = vt::run(db.cn, ambito(2, grande, true)).lines();
        QVERIFY(l.contains("---------> Scheda IMB codice rifiuto: 150139"));
        QVERIFY(l.contains("---------> Scheda CR-RAEE categoria: 6"));
        QVERIFY(l.contains("---------> Scheda FRA codice: 160119"));
        QVERIFY(l.contains("---------> Scheda RAEE codice rifiuto: 200135"));
    }
};

QTEST_MAIN(TestRun)
#include "tst_run.moc"
