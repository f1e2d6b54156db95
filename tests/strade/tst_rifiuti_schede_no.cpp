// The sweep of the waste sheets RIF, INT and MAT: each control changed by keyboard, each
// road out, the question answered "No" (the road goes on, nothing stored). (prove.h; the
// other shares of the family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_schede_no : public QObject {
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

    void strade_data()
    {
        const QStringList finestre{QStringLiteral("RIF"), QStringLiteral("INT"), QStringLiteral("MAT")};
        strade::righeStrade(f_, {strade::Risposta::No}, finestre);
    }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_rifiuti_schede_no)
#include "tst_rifiuti_schede_no.moc"
