// The sweep of the waste sheets RIF, INT, MAT and their modules RT, DR, TE, MG, RE, UO,
// UD: each control changed by keyboard, each road out, the question
// answered "Sì" (the change stored in its column), and the window's own "Salva".
#include <QtTest>
#include "prove.h"

class tst_rifiuti_si : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    strade::Famiglia f_ = strade::rifiuti(dir_.path());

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

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::Si}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_rifiuti_si)
#include "tst_rifiuti_si.moc"
