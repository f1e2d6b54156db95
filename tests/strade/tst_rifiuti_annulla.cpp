// The sweep of the sheets RIF, INT, MAT and the modules RT, DR, TE, MG, RE, UO, UD: each
// control changed by keyboard, each road out, the question answered "Annulla" (the window
// kept as left: the change, the focus, the caret; then "Salva" stores it). (prove.h; the
// other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_annulla : public QObject {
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

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::Annulla}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_rifiuti_annulla)
#include "tst_rifiuti_annulla.moc"
