// The sweep of SA-AUT: each control changed by keyboard, each road out, the question
// answered "Sì" (the change stored in its column) and the window's own "Salva". (prove.h;
// the other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_registro_aut_si : public QObject {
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

    void strade_data() { strade::righeStrade(f_, {strade::Risposta::Si}, {QStringLiteral("SA-AUT")}); }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_registro_aut_si)
#include "tst_registro_aut_si.moc"
