// A file the import accepts comes back from the export as it was; any other file is refused
// with its line, record and field (ritorno.h): the season itself, and the edits of a
// declaration's structure (a line duplicated, dropped or moved, a module's twin line that
// disagrees). The edits of every field: tst_ritornoCampi*.
#include "ritorno.h"

class TestRitorno : public QObject {
    Q_OBJECT

    ritorno::Ritorno r;
    QList<QList<QByteArray>> &dichiarazioni = r.dichiarazioni;
    int &rifiutati = r.rifiutati;
    void prova(const QList<QByteArray> &righe, const QString &cosa) { r.prova(righe, cosa); }
    void finisci() { r.finisci(); }

private slots:
    void initTestCase() { r.prepara(); }

    // The season itself comes back whole.
    void stagione()
    {
        for (int d = 0; d < dichiarazioni.size(); ++d) prova(dichiarazioni[d], QStringLiteral("dichiarazione %1").arg(d + 1));
        QCOMPARE(rifiutati, 0);
        finisci();
    }

    // Lines duplicated, dropped, moved; a module's twin line that disagrees.
    void struttura()
    {
        QRandomGenerator caso(20251231);
        for (int d = 0; d < dichiarazioni.size(); ++d) {
            const QList<QByteArray> &dich = dichiarazioni[d];
            for (int i = 1; i < dich.size(); ++i) {
                if (caso.bounded(8) != 0) continue;
                QList<QByteArray> doppia = dich;
                doppia.insert(i, dich[i]);
                prova(doppia, QStringLiteral("dichiarazione %1, riga %2 ripetuta").arg(d + 1).arg(i + 2));
                QList<QByteArray> senza = dich;
                senza.removeAt(i);
                prova(senza, QStringLiteral("dichiarazione %1, riga %2 tolta").arg(d + 1).arg(i + 2));
                if (i + 1 < dich.size()) {
                    QList<QByteArray> scambio = dich;
                    scambio.swapItemsAt(i, i + 1);
                    prova(scambio, QStringLiteral("dichiarazione %1, righe %2 e %3 scambiate").arg(d + 1).arg(i + 2).arg(i + 3));
                }
                // Another line of the same module, its counterpart changed.
                const int tipo = tracciato::numeroRecord(dich[i].left(2));
                if (tipo == tracciato::RD || tipo == tracciato::VF || tipo == tracciato::ID || tipo == tracciato::BB) {
                    const int cap = tracciato::campoDellaColonna(tipo, tipo == tracciato::BB ? "ModRif" : tipo == tracciato::RD ? "ModRaee"
                                                                                                 : tipo == tracciato::VF ? "ModVfu"
                                                                                                                         : "ModImb",
                                                                "cap");
                    const tracciato::Campo &c = tracciato::campi(tipo).at(cap - 1);
                    QList<QByteArray> gemella = dich;
                    QByteArray r = dich[i];
                    r.replace(c.posizione - 1, c.larghezza, "99999");
                    gemella.insert(i + 1, r);
                    prova(gemella, QStringLiteral("dichiarazione %1, riga %2 con un gemello diverso").arg(d + 1).arg(i + 2));
                }
            }
        }
        finisci();
    }
};

QTEST_MAIN(TestRitorno)
#include "tst_ritorno.moc"
