// A code looked up after "Utilità" › "Collega archivi" linked another database: the module
// of every family, and SA1, show and store the firm of the register of the database linked
// (name, place, telephone), never the one read from the database left behind.
#include <QtTest>
#include <QFile>
#include "ditteTest.h"
#include "Connetti.h"
#include "SezAnag.h"
#include "dbClass.h"
#include "mainForm.h"
#include "modMain.h"
#include "msgservice.h"
#include "sheetTest.h"
#include "slxButton.h"
#include "slxText.h"
#include "sqldb.h"

using namespace dittetest;

class tst_ditteCollegamento : public Prova {
    Q_OBJECT

    // A copy of the database open now in which the register names the code's firm
    // otherwise: ALTRA SRL, VIA ALTRA 2, 70121 BARI, telephone 080 5550001.
    QString altroArchivio()
    {
        const QString altro = dir_.filePath(QStringLiteral("Altro.db"));
        QFile::remove(altro);
        Connection cn;
        if (!cn.open(db_, true) || !cn.exec(QStringLiteral("VACUUM INTO ?"), {Value(altro)})) return QString();
        sheettest::exec(altro,
                        QStringLiteral("UPDATE Ditte SET ragSoc = 'ALTRA SRL', prvIstat = 72, comIstat = 6, via = 'VIA ALTRA', "
                                       "civico = '2', cap = '70121', prefTel = '080', telefono = '5550001' WHERE codFisc = ?"),
                        {Value(QString::fromLatin1(codiceRegistro))});
        return altro;
    }

    // "Utilità" › "Collega archivi": the file chosen with the browse button of the current
    // year's file, "Collega". Whether the program then has it open.
    static bool collega(const QString &file)
    {
        Regia r;
        r.quando(QStringLiteral("Connetti"), [&](QDialog *d) {
            auto *c = static_cast<Connetti *>(d);
            mostra(c);
            MsgService::pushFileName(file);
            QTest::mouseClick(c->slb[0], Qt::LeftButton);
            famiglietest::pompa();
            QTest::mouseClick(c->slb[2], Qt::LeftButton);
            famiglietest::pompa();
            return c->result();
        });
        mainForm::instance()->voce(QStringLiteral("smu21"))->trigger();
        famiglietest::pompa();
        return db && db->qubDbOpened() && db->qubDbFilename == file;
    }

private slots:
    void modulo_data() { righeFamiglie(); }
    void modulo()
    {
        QFETCH(QString, famiglia);
        const QString codice = QString::fromLatin1(codiceRegistro);
        const bool te = carrier(famiglia);
        const QString altro = altroArchivio();
        QVERIFY(!altro.isEmpty());
        ScriptedMessages m;
        QCOMPARE(mostratoInNuovo(famiglia, codice), comeMostrata(registro(codice), te, QStringLiteral("MILANO")));

        QVERIFY(collega(altro));
        auto torna = qScopeGuard([this] { QVERIFY(collega(db_)); });
        const Esito e = cercaESalva(famiglia, codice, altro);
        QCOMPARE(e.mostrato, te ? QStringLiteral("ALTRA SRL") : QStringLiteral("ALTRA SRL|BARI|VIA ALTRA|2"));
        QCOMPARE(e.salvato, te ? QStringLiteral("ALTRA SRL") : QStringLiteral("ALTRA SRL|72|6|VIA ALTRA|2"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
    }

    // SA1's "Nuova dic." with the code after the linking: the linked register's name,
    // street and telephone, shown and stored.
    void sa1()
    {
        const QString codice = QString::fromLatin1(codiceRegistro);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
        const QString altro = altroArchivio();
        QVERIFY(!altro.isEmpty());
        ScriptedMessages m;
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice), QStringLiteral("TRASPORTI SRL|VIA DEL PORTO|02|7770002|VIA DEL PORTO|02|7770002"));
        chiudiSA1(s);

        QVERIFY(collega(altro));
        auto torna = qScopeGuard([this] { QVERIFY(collega(db_)); });
        s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice), QStringLiteral("ALTRA SRL|VIA ALTRA|080|5550001|VIA ALTRA|080|5550001"));
        QVERIFY(completaESalva(s));
        QCOMPARE(sheettest::scalar(altro, QStringLiteral("SELECT ragSoc FROM SezAnag WHERE codFisc = ?"), {Value(codice)}).toString(),
                 QStringLiteral("ALTRA SRL"));
        QCOMPARE(telefoniSalvati(altro, codice), QStringLiteral("080|5550001|080|5550001"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudiSA1(s);
    }
};

QTEST_MAIN(tst_ditteCollegamento)
#include "tst_ditteCollegamento.moc"
