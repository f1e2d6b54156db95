// The sweep of the sheets with code grids of vehicles, RAEE and packaging and their
// modules: each control changed by keyboard, each road out, the question
// answered "Annulla" (the window kept as left: change, focus, caret; then "Salva" stores it).
#include <QtTest>
#include "prove.h"

class tst_famiglie_annulla : public QObject {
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

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::Annulla}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_famiglie_annulla)
#include "tst_famiglie_annulla.moc"
