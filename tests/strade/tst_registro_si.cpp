// The sweep of SA1, SA-RIC, the register of firms, the registration: each control changed
// by keyboard, each road out, the question answered "Sì" (the change stored in its column)
// and the window's own "Salva". Then what the walk finds in each window of the family and
// its Tab order. And the road after a refusal. (prove.h; the other shares of the family in
// the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_registro_si : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    strade::Famiglia f_ = strade::registro(dir_.path());

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY(strade::prepara(f_));
    }
    void init() { QVERIFY(strade::nuovoCaso(f_.programma)); }
    void cleanup() { strade::fineCaso(); }

    void censimento_data() { strade::righeCensimento(f_); }
    void censimento() { strade::censimento(f_); }
    void ordineTab_data() { strade::righeOrdineTab(f_); }
    void ordineTab() { strade::ordineTab(f_); }

    void rifiuto_data() { strade::righeRifiuto(f_, {QStringLiteral("SA1"), QStringLiteral("SA-AUT")}); }
    void rifiuto() { strade::rifiuto(f_); }

    void strade_data()
    {
        const QStringList finestre{QStringLiteral("SA1"), QStringLiteral("SA-RIC"),
                                   QStringLiteral("ditte"), QStringLiteral("registrazione")};
        strade::righeStrade(f_, {strade::Risposta::Si}, finestre);
    }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_registro_si)
#include "tst_registro_si.moc"
