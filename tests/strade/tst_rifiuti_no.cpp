// The sweep of the waste sheets RIF, INT, MAT and their modules RT, DR, TE, MG, RE, UO,
// UD: each control changed by keyboard, each road out, the question
// answered "No" (the road goes on, nothing stored).
#include <QtTest>
#include "prove.h"

class tst_rifiuti_no : public QObject {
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

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::No}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_rifiuti_no)
#include "tst_rifiuti_no.moc"
