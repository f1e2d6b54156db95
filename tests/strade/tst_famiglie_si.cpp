// The sweep of the sheets with code grids of vehicles, RAEE and packaging and their
// modules: each control changed by keyboard, each road out, the question
// answered "Sì" (the change stored in its column), and the window's own "Salva".
#include <QtTest>
#include "prove.h"

class tst_famiglie_si : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    strade::Famiglia f_ = strade::famiglie(dir_.path());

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

QTEST_MAIN(tst_famiglie_si)
#include "tst_famiglie_si.moc"
