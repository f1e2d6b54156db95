// The labels that name a stored value in the report and in the export's refusals:
// every value the export writes has one, on every kind of row it is written for, and
// no two fields of one sheet or module are named alike.
#include <QtTest>
#include <QMap>
#include "tracciato.h"
#include "etichette.h"

using namespace etichette;

namespace {

// The kinds of row a table's values are written for: the bits of their `tipi` and the
// values of the table's kind column (a module's tipoMod, a sheet's srTipo or vfuTipo);
// 0 alone when neither gives one.
QList<qint64> tipiDi(const QByteArray &tabella)
{
    QSet<qint64> tipi;
    for (const tracciato::Colonna &c : tracciato::colonne()) {
        if (qstricmp(c.tabella, tabella.constData()) != 0) continue;
        for (int k = 1; k < 16; ++k)
            if (c.tipi & (1u << k)) tipi.insert(k);
        const QByteArray nome(c.colonna);
        if (c.tipi == 0 && c.valori && (nome == "tipoMod" || nome == "srTipo" || nome == "vfuTipo"))
            for (const QByteArray &v : QByteArray(c.valori).split('|')) tipi.insert(v.toLongLong());
    }
    QList<qint64> l(tipi.begin(), tipi.end());
    std::sort(l.begin(), l.end());
    return l.isEmpty() ? QList<qint64>{0} : l;
}

QString testo(const tracciato::Colonna &c, qint64 tipo)
{
    return QStringLiteral("%1.%2 (tipo %3)").arg(QString::fromLatin1(c.tabella), QString::fromLatin1(c.colonna)).arg(tipo);
}

} // namespace

class TestEtichette : public QObject {
    Q_OBJECT
private slots:
    // Every value written, on every kind of row its `tipi` allow: a label of its own,
    // not its column, without the ":" of the window's caption.
    void ogniColonnaHaEtichetta()
    {
        QStringList difetti;
        for (const tracciato::Colonna &c : tracciato::colonne()) {
            QList<qint64> tipi;
            for (int k = 1; k < 16; ++k)
                if (c.tipi & (1u << k)) tipi << k;
            if (tipi.isEmpty()) tipi << 0;
            for (const qint64 tipo : tipi) {
                const QString e = etichettaColonna(c, tipo);
                if (e.trimmed().isEmpty()) difetti << testo(c, tipo) + QStringLiteral(": nessuna etichetta");
                else if (e.compare(QString::fromLatin1(c.colonna), Qt::CaseInsensitive) == 0)
                    difetti << testo(c, tipo) + QStringLiteral(": chiamata col nome della colonna");
                else if (e.endsWith(QLatin1Char(':')) || e != e.trimmed())
                    difetti << testo(c, tipo) + QStringLiteral(": \"") + e + QStringLiteral("\"");
            }
        }
        if (!difetti.isEmpty()) QFAIL(qPrintable(difetti.join(QLatin1Char('\n'))));
    }

    // On one table and kind of row, two different columns never share a label (the
    // values every kind shares are named with each kind's labels).
    void etichetteDistinte()
    {
        QSet<QByteArray> tabelle;
        for (const tracciato::Colonna &c : tracciato::colonne()) tabelle.insert(QByteArray(c.tabella));
        QStringList difetti;
        int confronti = 0;
        for (const QByteArray &t : tabelle) {
            for (const qint64 tipo : tipiDi(t)) {
                QMap<QString, QString> viste;   // label → column
                for (const tracciato::Colonna *c : tracciato::colonneDi(t.constData(), tipo)) {
                    const QString colonna = QString::fromLatin1(c->colonna);
                    const QString e = etichettaColonna(*c, tipo).toLower();
                    const auto it = viste.constFind(e);
                    if (it != viste.constEnd() && it->compare(colonna, Qt::CaseInsensitive) != 0)
                        difetti << testo(*c, tipo) + QStringLiteral(" e ") + *it + QStringLiteral(": \"") + e + QStringLiteral("\"");
                    viste.insert(e, colonna);
                    ++confronti;
                }
            }
        }
        QVERIFY(confronti > 400);
        if (!difetti.isEmpty()) QFAIL(qPrintable(difetti.join(QLatin1Char('\n'))));
    }

    // The label follows the kind of module or sheet where the window does; a unit is
    // named by its quantity; a column outside the list keeps its name.
    void etichettaPerTipo_data()
    {
        QTest::addColumn<QByteArray>("tabella");
        QTest::addColumn<QByteArray>("colonna");
        QTest::addColumn<qint64>("tipo");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("RT") << QByteArray("ModRif") << QByteArray("qtaMod") << qint64(1) << "Quantità ricevuta nell'anno";
        QTest::newRow("DR") << QByteArray("ModRif") << QByteArray("qtaMod") << qint64(2) << "Quantità conferita nell'anno";
        QTest::newRow("MG stock") << QByteArray("ModRif") << QByteArray("qtaMod") << qint64(4)
                                  << "Quantità in giacenza al 31/12 da avviare a recupero";
        QTest::newRow("RE unit") << QByteArray("ModRif") << QByteArray("umiMod") << qint64(5)
                                 << "Unità di misura (Quantità prodotta fuori dell'unità locale)";
        QTest::newRow("MG art. 191") << QByteArray("ModImb") << QByteArray("qta191") << qint64(4)
                                     << "Smaltimento art. 191: Quantità depositata in discarica nell'anno";
        QTest::newRow("MG plant") << QByteArray("ModRif") << QByteArray("Privati") << qint64(4) << "Tipologia impianto";
        QTest::newRow("DR-IMB aluminium") << QByteArray("ModImb") << QByteArray("mbFlag") << qint64(2)
                                          << "Barrare se si tratta di Alluminio";
        QTest::newRow("UD") << QByteArray("ModInt") << QByteArray("qtaMod") << qint64(2) << "Quantità ceduta nell'anno";
        QTest::newRow("country") << QByteArray("ModInt") << QByteArray("nazID") << qint64(1) << "Paese estero";
        QTest::newRow("module kind") << QByteArray("ModVfu") << QByteArray("tipoMod") << qint64(0) << "Tipo di modulo";
        QTest::newRow("AUT textiles") << QByteArray("SezVfu") << QByteArray("msQta07") << qint64(1) << "Tessile";
        QTest::newRow("ROT textiles") << QByteArray("SezVfu") << QByteArray("msQta07") << qint64(2) << "Tessili";
        QTest::newRow("FRA own recovery") << QByteArray("SezVfu") << QByteArray("qtaPost80") << qint64(3)
                                          << "Attività svolta in proprio: Quantità a recupero di materia";
        QTest::newRow("AUT from 1980") << QByteArray("SezVfu") << QByteArray("qtaPost80") << qint64(1)
                                       << "Anno di produzione successivo al 1980";
        QTest::newRow("CR to disposal") << QByteArray("SezRaee") << QByteArray("qtaSmalt") << qint64(2)
                                        << "Quantità a smaltimento presso l'unità locale";
        QTest::newRow("SA-RIC unit") << QByteArray("SezRic") << QByteArray("scRiUmi05") << qint64(0)
                                     << "Unità di misura (Provenienza da Rifiuti di Imballaggio: Quantità totale preparata per il "
                                        "riutilizzo)";
        QTest::newRow("SA1 material unit") << QByteArray("SezAnag") << QByteArray("msUmi24") << qint64(0)
                                           << "Unità di misura (Altro)";
        QTest::newRow("operation") << QByteArray("RecModRaee") << QByteArray("Codice") << qint64(2) << "Codice dell'operazione";
        QTest::newRow("not in the list") << QByteArray("SezRif") << QByteArray("rifID") << qint64(0) << "rifID";
    }
    void etichettaPerTipo()
    {
        QFETCH(QByteArray, tabella);
        QFETCH(QByteArray, colonna);
        QFETCH(qint64, tipo);
        QFETCH(QString, attesa);
        QCOMPARE(etichettaCampo(campiDi(tabella.constData(), colonna.constData()), tipo, QString::fromLatin1(colonna)), attesa);
    }
};

QTEST_GUILESS_MAIN(TestEtichette)
#include "tst_etichette.moc"
