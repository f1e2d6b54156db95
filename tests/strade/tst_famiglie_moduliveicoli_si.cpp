// The sweep of the modules RT, DR, TE and MG of the vehicle sheet AUT: each control
// changed by keyboard, each road out, the question answered "Sì" (the change stored in its
// column) and the window's own "Salva". (prove.h; the other shares of the family in the
// programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_moduliveicoli_si : public QObject {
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

    void strade_data()
    {
        const QStringList finestre{QStringLiteral("RT-VEIC"), QStringLiteral("DR-VEIC"),
                                   QStringLiteral("TE-VEIC"), QStringLiteral("MG-VEIC")};
        strade::righeStrade(f_, {strade::Risposta::Si}, finestre);
    }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_famiglie_moduliveicoli_si)
#include "tst_famiglie_moduliveicoli_si.moc"
