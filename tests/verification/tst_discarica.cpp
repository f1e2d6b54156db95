// The landfill's operations of an MG module. The file writes D1, D5 and D12 as the
// module's landfill quantity of the disposal tab or of the article 191 tab, never as
// operation rows: such a row, stored by another program or brought by an older file, is
// an error of its declaration that says which field its quantity goes in, on the waste
// sheet and on the vehicle, RAEE and packaging sheets. A DR module writes every
// operation, D1 included. And the operation grids of the windows, which cannot read the
// file's layout, lock exactly the rows the layout has no slot for.
#include <QtTest>
#include "giudice.h"
#include "opRows.h"
#include "tracciato.h"
#include "verificaTest.h"

using vt::errore, vt::vuota;

namespace {
const QString rimando = QStringLiteral("           la sua quantità va inserita, in tonnellate, nel campo \"%1\"");
const QString azzera = QStringLiteral("           del modulo, azzerando la riga %1 della griglia.");
const QString motivo = QStringLiteral("           le operazioni di smaltimento ammesse sono D2, D3, D4, D6-D11, D13, D14 e D15 "
                                      "(D1, D5 e D12 sono la quantità in discarica).");
QString codice(const QString &c)
{
    return QStringLiteral("           il codice \"%1\" del campo \"Codice dell'operazione\" non può essere scritto nel file di "
                          "esportazione:")
        .arg(c);
}
QString campo(int posizione)
{
    return posizione == 2 ? QStringLiteral("Smaltimento: Quantità depositata in discarica nell'anno")
                          : QStringLiteral("Smaltimento art. 191: Quantità depositata in discarica nell'anno");
}
} // namespace

class TestDiscarica : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // A stored row of a landfill operation, in the disposal grid (2) or the article 191
    // grid (3) of an MG module of each sheet: the finding names the field to use.
    void rigaMemorizzata_data()
    {
        QTest::addColumn<QString>("scheda");
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<QString>("titolo");
        const QString rif = "---------> Scheda RIF codice: 150101 progressivo: 1 modulo MG n. 1 operazione %1";
        const QString imb = "---------> Scheda IMB codice rifiuto: 150101 modulo MG-IMB n. 1 operazione %1";
        const QString raee = "---------> Scheda CR-RAEE categoria: 1 codice rifiuto: 200123 modulo MG-RAEE n. 1 operazione %1";
        const QString vfu = "---------> Scheda AUT codice rifiuto: 160104 modulo MG-VEIC n. 1 operazione %1";
        for (const auto &[s, t] : {std::pair{"rif", rif}, std::pair{"imb", imb}, std::pair{"raee", raee}, std::pair{"vfu", vfu}})
            for (int p : {2, 3})
                for (const char *op : {"D1", "D5", "D12"})
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(QLatin1String(s)).arg(p).arg(QLatin1String(op))))
                        << QString::fromLatin1(s) << p << QString::fromLatin1(op) << t.arg(QLatin1String(op));
    }
    void rigaMemorizzata()
    {
        QFETCH(QString, scheda);
        QFETCH(int, posizione);
        QFETCH(QString, operazione);
        QFETCH(QString, titolo);
        const QString path = vt::makeDb(dir_.path(), QStringLiteral("%1.db").arg(QString::fromLatin1(QTest::currentDataTag())));
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        if (scheda == "rif") {
            const qint64 r = db.rif(sa, "150101", {{"qtaTerzi", vt::q(5)}, {"qtaSmalt", vt::q(5)}});
            db.recRif(db.modRif(r, 4, {{"qtaSmalt", vt::q(1)}, {"umiSmalt", 1}}), posizione, operazione, 5);
        } else if (scheda == "imb") {
            const qint64 si = db.imb(sa);
            db.recImb(si, "150101", 3, 1);
            db.recModImb(db.modImb(si, "150101", 4, {{"qtaSmalt", vt::q(1)}}), posizione, operazione, 5);
        } else if (scheda == "raee") {
            const qint64 sr = db.raee(sa, 2, 21);
            db.recRaee(sr, "200123", 1, 5);
            db.recModRaee(db.modRaee(sr, "200123", 4, {{"qtaSmalt", vt::q(1)}}), posizione, operazione, 5);
        } else {
            const qint64 v = db.vfu(sa, 1);
            db.recVfu(v, "160104", 1, 5);
            db.recModVfu(db.modVfu(v, "160104", 4, {{"qtaSmalt", vt::q(1)}}), posizione, operazione, 5);
        }
        const QStringList f = vt::findingsOf(vt::run(path, vt::tutte()).lines(), "ROSSI SPA");
        const QStringList attese{errore, titolo, codice(operazione), motivo, rimando.arg(campo(posizione)),
                                  azzera.arg(operazione), vuota};
        QVERIFY2(vt::contiene(f, attese), qPrintable(f.join(u'\n')));
    }

    // What the file writes gets no such line: a D operation the disposal block has a slot
    // for, and a landfill operation of a DR module.
    void righeScritte_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("MG D10") << "mg";
        QTest::newRow("DR D1") << "dr";
    }
    void righeScritte()
    {
        QFETCH(QString, caso);
        const QString path = vt::makeDb(dir_.path(), caso + QStringLiteral(".db"));
        vt::Db db(path);
        const qint64 sa = db.dichiarazione();
        const qint64 si = db.imb(sa);
        db.recImb(si, "150101", 3, 1);
        if (caso == "mg") db.recModImb(db.modImb(si, "150101", 4, {{"qtaSmalt", vt::q(1)}}), 2, "D10", 5);
        else db.recModImb(db.modImb(si, "150101", 2, {{"qtaMod", vt::q(5)}}), 2, "D1", 5);
        const QStringList f = vt::findingsOf(vt::run(path, vt::tutte()).lines(), "ROSSI SPA");
        for (const QString &l : f) {
            QVERIFY2(!l.contains(QStringLiteral("Codice dell'operazione")), qPrintable(f.join(u'\n')));
            QVERIFY2(!l.contains(QStringLiteral("Quantità depositata in discarica")), qPrintable(f.join(u'\n')));
        }
    }

    // The rows the windows' grids lock are those the layout's judge refuses, for every
    // table of MG operation rows and every operation of the disposal and recovery lists;
    // a DR module's codes are all written.
    void griglieComeIlTracciato()
    {
        const tracciato::Riferimenti rif;
        for (const char *tabella : {"RecRif", "RecModImb", "RecModRaee", "RecModVfu"}) {
            for (const qint64 tipo : {qint64(2), qint64(4)}) {
                const tracciato::Colonna *codice = nullptr;
                for (const tracciato::Colonna *c : tracciato::colonneDi(tabella, tipo))
                    if (qstricmp(c->colonna, "Codice") == 0) codice = c;
                if (tipo == 2 && qstrcmp(tabella, "RecRif") == 0) {
                    QVERIFY(!codice);   // the waste sheet's DR module has no operation rows
                    continue;
                }
                QVERIFY2(codice, tabella);
                for (int posizione = 1; posizione <= 3; ++posizione) {
                    const char lettera = posizione == 1 ? 'R' : 'D';
                    const int ultima = posizione == 1 ? tracciato::UltimaOperazioneR : tracciato::UltimaOperazioneD;
                    for (int n = 1; n <= ultima; ++n) {
                        const QString op = QLatin1Char(lettera) + QString::number(n);
                        tracciato::Difetto d;
                        const bool scritta = tracciato::valoreAmmesso(*codice, Value(op), tipo == 4 ? Value(posizione) : Value(),
                                                                      rif, &d);
                        const bool bloccata = tipo == 4 && oprows::rigaDellaDiscarica(posizione, op);
                        const QString caso = QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(tabella)).arg(tipo).arg(posizione).arg(op);
                        QVERIFY2(scritta == !bloccata, qPrintable(caso));
                    }
                }
            }
        }
        QCOMPARE(oprows::operazioniDiscarica().size(), tracciato::UltimaOperazioneD - tracciato::operazioniSmaltimentoMG().size());
        // Only the file's own form of a code is one.
        for (const char *c : {"d1", "D01", "D1 ", " D1", "D", "D105", "R1"})
            QVERIFY2(!oprows::operazioneDiscarica(QString::fromLatin1(c)), c);
    }
};

QTEST_GUILESS_MAIN(TestDiscarica)
#include "tst_discarica.moc"
