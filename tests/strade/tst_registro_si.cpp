// The sweep of the registry's windows (SA1, SA-AUT, SA-RIC, the register of firms, the
// registration): each control changed by keyboard, each road out, the question
// answered "Sì" (the change stored in its column), and the window's own "Salva".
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

    // What the walk finds in each window.
    void censimento_data() { strade::righeCensimento(f_); }
    void censimento() { strade::censimento(f_); }
    // The Tab order: no stop on a box that takes no entry.
    void ordineTab_data() { strade::righeOrdineTab(f_); }
    void ordineTab() { strade::ordineTab(f_); }

    // The road after a refusal.
    void rifiuto_data() { strade::righeRifiuto(f_, {QStringLiteral("SA1"), QStringLiteral("SA-AUT")}); }
    void rifiuto() { strade::rifiuto(f_); }

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::Si}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_registro_si)
#include "tst_registro_si.moc"
