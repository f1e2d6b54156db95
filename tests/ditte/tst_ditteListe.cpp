// A code looked up after a declaration was chosen in the list of declarations, from each
// window that opens that list (the export wizard, the print dialog, SA1): the window shows
// the declaration chosen, and a module of every family, and SA1, show and store the firm
// the register names for the code, never the name of the declaration chosen.
#include <QtTest>
#include "ditteTest.h"
#include "SezAnag.h"
#include "msgservice.h"
#include "sheetTest.h"

using namespace dittetest;

class tst_ditteListe : public Prova {
    Q_OBJECT

    // The declaration BETA SRL chosen in the list opened from `finestra`: the window shows
    // it as the one chosen.
    void scegliBeta(const QString &finestra)
    {
        const QString beta = QString::fromLatin1(nomeBeta);
        if (finestra == QLatin1String("esportazione")) QCOMPARE(listaDallEsportazione(beta), beta);
        else if (finestra == QLatin1String("stampa")) QCOMPARE(listaDallaStampa(beta), beta);
        else QCOMPARE(listaDaSA1(beta), beta);
    }

private slots:
    void modulo_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("famiglia");
        for (const char *finestra : {"esportazione", "stampa", "SA1"})
            for (const char *f : famiglie)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(finestra), QLatin1String(f))))
                    << QString::fromLatin1(finestra) << QString::fromLatin1(f);
    }
    void modulo()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, famiglia);
        const QString codice = QString::fromLatin1(codiceRegistro);
        const QString riga = registro(codice);
        const bool te = carrier(famiglia);
        const QString mostrata = comeMostrata(riga, te, QStringLiteral("MILANO"));
        ScriptedMessages m;
        // The code looked up in a module: the register's firm.
        QCOMPARE(mostratoInNuovo(famiglia, codice), mostrata);

        scegliBeta(finestra);

        // The same code in a new module: the register's firm again, shown and stored.
        const Esito e = cercaESalva(famiglia, codice);
        QCOMPARE(e.mostrato, mostrata);
        QCOMPARE(e.salvato, comeSalvata(riga, te));
        QCOMPARE(registro(codice), riga);
        QCOMPARE(famiglietest::testiBox(), QStringList());
    }

    void sa1_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const char *finestra : {"esportazione", "stampa", "SA1"}) QTest::newRow(finestra) << QString::fromLatin1(finestra);
    }
    // SA1's "Nuova dic." with the code: the register's name, street and telephone, shown
    // and stored.
    void sa1()
    {
        QFETCH(QString, finestra);
        const QString codice = QString::fromLatin1(codiceRegistro);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
        const QString atteso = QStringLiteral("TRASPORTI SRL|VIA DEL PORTO|02|7770002|VIA DEL PORTO|02|7770002");
        ScriptedMessages m;
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice), atteso);
        chiudiSA1(s);

        scegliBeta(finestra);

        s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice), atteso);
        QVERIFY(completaESalva(s));
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT ragSoc FROM SezAnag WHERE codFisc = ?"), {Value(codice)}).toString(),
                 QStringLiteral("TRASPORTI SRL"));
        QCOMPARE(telefoniSalvati(db_, codice), QStringLiteral("02|7770002|02|7770002"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudiSA1(s);
        sheettest::exec(db_, QStringLiteral("DELETE FROM SezAnag WHERE codFisc = ?"), {Value(codice)});
    }
};

QTEST_MAIN(tst_ditteListe)
#include "tst_ditteListe.moc"
