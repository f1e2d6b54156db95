// The sweep of the sheets AUT, ROT, FRA, TRA, CR and IMB: each control changed by
// keyboard, each road out, the question answered "Annulla" (the window kept as left: the
// change, the focus, the caret; then "Salva" stores it). (prove.h; the other shares of the
// family in the programs beside this one.)
#include <QtTest>
#include "prove.h"

class tst_famiglie_schede_annulla : public QObject {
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
        const QStringList finestre{QStringLiteral("AUT"), QStringLiteral("ROT"), QStringLiteral("FRA"),
                                   QStringLiteral("TRA"), QStringLiteral("CR"), QStringLiteral("IMB")};
        strade::righeStrade(f_, {strade::Risposta::Annulla}, finestre);
    }
    void strade() { strade::strada(f_); }
};

QTEST_MAIN(tst_famiglie_schede_annulla)
#include "tst_famiglie_schede_annulla.moc"
