// A code looked up after a module saved a counterpart: a firm new to the register (stored
// there without a telephone) shows in SA1 without the telephone of the firm looked up
// before; a code already in the register, typed with another name and place on the
// foreign side and saved as Italian, leaves the register's firm as it was, and the next
// module typed with the code shows and stores the register's firm.
#include <QtTest>
#include <QRadioButton>
#include "ditteTest.h"
#include "comboCom.h"
#include "SezAnag.h"
#include "counterpart.h"
#include "moduleFrame.h"
#include "msgservice.h"
#include "sheetTest.h"
#include "slxText.h"

using namespace dittetest;

class tst_ditteSalvataggi : public Prova {
    Q_OBJECT
    int nuove_ = 0;

private slots:
    void dittaNuova_data() { righeFamiglie(); }
    void dittaNuova()
    {
        QFETCH(QString, famiglia);
        const QString codice = QString::fromLatin1(codiceRegistro);
        const QString nuovo = partitaIva(7000 + ++nuove_);
        const QString nome = QStringLiteral("NUOVA %1 SRL").arg(famiglia);
        const bool te = carrier(famiglia);
        ScriptedMessages m;
        // SA1 looks up a firm with a telephone.
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, codice), QStringLiteral("TRASPORTI SRL|VIA DEL PORTO|02|7770002|VIA DEL PORTO|02|7770002"));
        chiudiSA1(s);

        // A module stores a firm the register does not know.
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        digitaCodice(cp, nuovo);
        QCOMPARE(mostrato(cp), te ? QString() : QStringLiteral("|||"));
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(nome + QLatin1Char('\t'));
        QVERIFY2(famiglietest::compilaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        famiglietest::tasto(Qt::Key_Space);
        QVERIFY(w->idModulo() != 0);
        QCOMPARE(salvato(db_, w), te ? nome : nome + QStringLiteral("|58|91|VIA ROMA|"));
        // Stored in the register with its address (a carrier: its name alone), no telephone.
        const QStringList r = registro(nuovo).split(QLatin1Char('|'));
        QCOMPARE(r.mid(0, 4).join(QLatin1Char('|')), te ? nome + QStringLiteral("|||") : nome + QStringLiteral("|58|91|VIA ROMA"));
        QCOMPARE(r.mid(6), (QStringList{QString(), QString()}));
        famiglietest::chiudiSenzaDomande(w);

        // SA1's new declaration of that code: the firm as the register has it, no telephone.
        s = apriSA1();
        QVERIFY(s);
        QCOMPARE(nuovaDichiarazione(s, nuovo), te ? nome + QStringLiteral("||||||") : nome + QStringLiteral("|VIA ROMA|||VIA ROMA||"));
        QVERIFY(completaESalva(s));
        QCOMPARE(sheettest::scalar(db_, QStringLiteral("SELECT ragSoc FROM SezAnag WHERE codFisc = ?"), {Value(nuovo)}).toString(), nome);
        QCOMPARE(telefoniSalvati(db_, nuovo), QStringLiteral("|||"));
        QCOMPARE(famiglietest::testiBox(), QStringList());
        chiudiSA1(s);
    }

    void latoCambiato_data()
    {
        QTest::addColumn<QString>("famiglia");
        for (const char *f : famiglietest::famiglieConLati) QTest::newRow(f) << QString::fromLatin1(f);
    }
    // The road: "Estero", the code of a firm of the register, another name; "Italia": the
    // code goes (the name typed stays), to be typed and looked up again; the same code typed
    // brings the register's firm whole, never its code and name beside an emptied place;
    // "Salva modulo" stores the firm as the register has it, and the register keeps it.
    void latoCambiato()
    {
        QFETCH(QString, famiglia);
        const QString codice = QString::fromLatin1(codiceRegistro);
        const QString riga = registro(codice);
        ScriptedMessages m;
        counterpart *cp = nullptr;
        moduleFrame *w = nuovoModulo(famiglia, schede_, db_, cp);
        QVERIFY(w);
        famiglietest::clic(cp->optEstero);
        QVERIFY(cp->optEstero->isChecked());
        digitaCodice(cp, codice);
        famiglietest::clic(cp->sltNome);
        famiglietest::batti(QStringLiteral("OMEGA SRL\t"));
        famiglietest::clic(cp->optItalia);
        QVERIFY(cp->optItalia->isChecked());
        QCOMPARE(cp->sltCodFisc->Text(), QString());
        QCOMPARE(cp->codFiscMostrato, QString());
        QCOMPARE(cp->sltNome->Text(), QStringLiteral("OMEGA SRL"));
        QCOMPARE(cp->cmbCom->Value(), 0);
        digitaCodice(cp, codice);
        QCOMPARE(mostrato(cp), comeMostrata(riga, false, QStringLiteral("MILANO")));
        QVERIFY2(salvaConTab(w, cp), qPrintable(famiglietest::fuoco()));
        QCOMPARE(salvato(db_, w), comeSalvata(riga, false));
        QCOMPARE(registro(codice), riga);
        QCOMPARE(famiglietest::testiBox(), QStringList());
        famiglietest::chiudiSenzaDomande(w);
    }
};

QTEST_MAIN(tst_ditteSalvataggi)
#include "tst_ditteSalvataggi.moc"
