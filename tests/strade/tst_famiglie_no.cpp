// The sweep of the sheets with code grids of vehicles, RAEE and packaging and their
// modules: each control changed by keyboard, each road out, the question
// answered "No" (the road goes on, nothing stored).
#include <QtTest>
#include "prove.h"

class tst_famiglie_no : public QObject {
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

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::No}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_famiglie_no)
#include "tst_famiglie_no.moc"
