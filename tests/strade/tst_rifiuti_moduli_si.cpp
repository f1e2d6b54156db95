// The sweep of the modules RT, DR, TE, MG, RE, UO and UD of the waste sheets: each
// control changed by keyboard, each road out, the question answered "Sì" (the change
// stored in its column) and the window's own "Salva". (prove.h; the other shares of the
// family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_rifiuti_moduli_si : public QObject {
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
        const QStringList finestre{QStringLiteral("RT"), QStringLiteral("DR"), QStringLiteral("TE"), QStringLiteral("MG"), QStringLiteral("RE"), QStringLiteral("UO"), QStringLiteral("UD")};
        strade::righeStrade(f_, {strade::Risposta::Si}, finestre);
    }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_rifiuti_moduli_si)
#include "tst_rifiuti_moduli_si.moc"
