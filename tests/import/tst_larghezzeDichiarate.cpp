// The widths of the text columns are the program's own, those of its schema: a width another
// tool declared in the file (SezAnag.ragSoc VARCHAR(5)) is no limit of the program's, which
// SQLite does not apply either. The judge of the schema takes such a column for the program's,
// the import stores a name longer than the width declared, whole and without a word, and a
// save refuses only a text beyond the program's width, naming the field by its label and the
// table.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include "altroStrumento.h"
#include "cacheImportazione.h"
#include "controlloFile.h"
#include "dbbuild.h"
#include "impRun.h"
#include "recordset.h"
#include "sqldb.h"
#include "testPaths.h"

using namespace importa;

class TestLarghezzeDichiarate : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    // A copy of the shipped database with the sender of the hand-written file's header, the
    // names of the declaration's tables declared narrower by another tool.
    QString destinazione(const QString &nome)
    {
        const QString f = tmp.filePath(nome);
        if (!QFile::copy(fixture::shippedDb(), f)) return {};
        QFile(f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Connection c;
        if (!c.open(f, false)
            || !c.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, "
                                      "telefono, email) VALUES ('01234567897', 'MANUALE SRL', 58, 91, 'VIA ROMA', '12', "
                                      "'00118', '06', '1234567', 'posta@manuale.it')")))
            return {};
        c.close();
        for (const char *tabella : {"SezAnag", "ModRif", "Ditte"}) {
            QString perche;
            if (!altroStrumento::ritipaColonna(f, QLatin1String(tabella), QStringLiteral("ragSoc"), QStringLiteral("VARCHAR(5)"), &perche)) {
                qWarning() << perche;
                return {};
            }
        }
        return f;
    }

private slots:
    void initTestCase() { QVERIFY(tmp.isValid()); }

    // The program's widths, read from its schema.
    void larghezzeDelProgramma()
    {
        QCOMPARE(larghezzaDelloSchema(QStringLiteral("SezAnag"), QStringLiteral("ragSoc")), 60);
        QCOMPARE(larghezzaDelloSchema(QStringLiteral("sezanag"), QStringLiteral("RAGSOC")), 60);
        QCOMPARE(larghezzaDelloSchema(QStringLiteral("SezRif"), QStringLiteral("qtaProd")), 0);
        QCOMPARE(larghezzaDelloSchema(QStringLiteral("Nessuna"), QStringLiteral("ragSoc")), 0);
    }

    // The file judged whole, the hand-written declaration imported with its name whole.
    void importaOltreLaLarghezzaDichiarata()
    {
        const QString db = destinazione(QStringLiteral("stretta.db"));
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        QCOMPARE(cn.scalar(QStringLiteral("SELECT type FROM pragma_table_info('SezAnag') WHERE name = 'ragSoc'")).toString(),
                 QStringLiteral("VARCHAR(5)"));
        const GiudizioSchema g = giudicaSchema(cn, Archivio::Corrente);
        QVERIFY2(g.completo(), qPrintable(g.mancano.join(QStringLiteral(", "))));

        const QString file = fixture::testData(QStringLiteral("manuale.000"));
        CacheImportazione cache;
        const controllo::EsitoVerifica v = controllo::verificaFile(cn, file, 2025, cache);
        QVERIFY(v.superato);
        const EsitoImportazione e = importaFile(cn, file, 2025, &v, {}, &cache);
        QVERIFY2(e.stato == StatoRun::Terminata, qPrintable(e.messaggio));
        QCOMPARE(e.importate, 1);
        QCOMPARE(cn.scalar(QStringLiteral("SELECT ragSoc FROM SezAnag")).toString(), QStringLiteral("MANUALE SRL"));
        QVERIFY(cn.scalar(QStringLiteral("SELECT count(*) FROM ModRif WHERE length(ragSoc) > 5")).toLong() > 0);
    }

    // A save: a name as wide as the program's column is stored in the column declared
    // narrower; one beyond it is refused, named by its label with its table, nothing stored.
    void salvaFinoAllaLarghezzaDelProgramma()
    {
        const QString db = destinazione(QStringLiteral("salva.db"));
        QVERIFY(!db.isEmpty());
        Connection cn;
        QVERIFY(cn.open(db, false));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO SezAnag (codFisc, ragSoc) VALUES ('01234567897', 'A')")));
        const Value id = cn.scalar(QStringLiteral("SELECT saID FROM SezAnag"));
        const QString sessanta(60, QLatin1Char('N'));
        {
            Recordset rs;
            QVERIFY(rs.openTable(cn, QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?"), {id}, QStringLiteral("SezAnag"),
                                 QStringLiteral("saID")));
            QVERIFY(rs.setField(QStringLiteral("ragSoc"), Value(sessanta)));
            QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        }
        QCOMPARE(cn.scalar(QStringLiteral("SELECT ragSoc FROM SezAnag")).toString(), sessanta);
        {
            Recordset rs;
            QVERIFY(rs.openTable(cn, QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?"), {id}, QStringLiteral("SezAnag"),
                                 QStringLiteral("saID")));
            QVERIFY(rs.setField(QStringLiteral("ragSoc"), Value(sessanta + QLatin1Char('X'))));
            QVERIFY(!rs.Update());
            QCOMPARE(rs.lastError().message,
                     QStringLiteral("Il valore del campo \"Nome o ragione sociale\" (colonna ragSoc della tabella SezAnag) supera la "
                                    "lunghezza massima di 60 caratteri."));
        }
        QCOMPARE(cn.scalar(QStringLiteral("SELECT ragSoc FROM SezAnag")).toString(), sessanta);
    }
};

QTEST_GUILESS_MAIN(TestLarghezzeDichiarate)
#include "tst_larghezzeDichiarate.moc"
