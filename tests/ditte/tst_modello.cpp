// The counterpart block judged by a model that predicts what the user should see
// (modello.h), in every family that has the block: RIF/INT DR, RT, UO, UD, TE and the RT,
// DR and TE modules of the vehicle, RAEE and packaging sheets, each docked below its sheet
// as the user opens it from the menu.
//
// Sequences of events (codes typed and left every way, the register with a firm chosen or
// closed without one, the sides, "Privati", "Nuovo modulo" clicked and by Alt+N, the
// navigator, the list of modules, Alt+V, Esc, "Chiudi", the close box, the main window's
// close, a street, a name and a quantity typed, the file taken by another program and kept
// until a "Riprova") from four starting states (the stored module, the stored module
// changed, a new module started by a code, a new module with a name typed and no code),
// each event drawn among those that can act then. After every step and at every box the
// program is compared with the model: the boxes in their order and what the block shows at
// each, the module shown field by field, the buttons, the focus, the rows stored.
//
// The suite walks a fixed sample: from each starting state, with the file free and held,
// every event that can act there with each answer of its first box, then events drawn by a
// fixed seed; the families taken in turn. The environment chooses another walk:
//   QUB_MODELLO_SEME=n QUB_MODELLO_LUNGHEZZA=5 [QUB_MODELLO_FAMIGLIA=DR] [QUB_MODELLO_QUANTE=200]
// draws sequences from the seed instead; QUB_MODELLO_SEQUENZA="<line>" walks one sequence
// (the line a failure prints). A failure is shrunk to the shortest sequence that still fails.
#include <QtTest>
#include <QTemporaryDir>
#include "modello.h"
#include "modelloProgramma.h"
#include "sheetTest.h"

using namespace modello;

class tst_modello : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Programma p_;

    // The families walked: QUB_MODELLO_FAMIGLIA (a name, or several with commas), else all.
    static QStringList famiglieScelte()
    {
        const QString scelta = qEnvironmentVariable("QUB_MODELLO_FAMIGLIA");
        QStringList out;
        for (const Famiglia &f : famiglie())
            if (scelta.isEmpty() || scelta.split(QLatin1Char(',')).contains(f.nome)) out << f.nome;
        return out;
    }

    // The sequences walked, one failure per family reported (shrunk).
    void percorriTutte(const QList<Sequenza> &tutte, const QString &come)
    {
        QStringList fallite;
        QSet<QString> famiglieFallite;
        QStringList incerti;
        // QUB_MODELLO_TUTTE: every failing sequence told in one line, none shrunk.
        const bool tutteLeFallite = qEnvironmentVariableIsSet("QUB_MODELLO_TUTTE");
        for (const Sequenza &s : tutte) {
            if (famiglieFallite.contains(s.famiglia) && !tutteLeFallite) continue;
            QStringList traccia;
            const QString errore = p_.percorri(s, traccia, &incerti);
            if (errore.isEmpty()) continue;
            famiglieFallite.insert(s.famiglia);
            if (tutteLeFallite) {
                qWarning("FALLITA %s\n    %s", qPrintable(s.riga()), qPrintable(errore));
                continue;
            }
            const Sequenza breve = qEnvironmentVariableIsSet("QUB_MODELLO_NON_ACCORCIARE") ? s : p_.accorcia(s);
            QStringList tracciaBreve;
            const QString erroreBreve = p_.percorri(breve, tracciaBreve);
            fallite << QStringLiteral("%1: %2").arg(come, erroreBreve.isEmpty() ? errore : erroreBreve)
                    << tracciaBreve << QStringLiteral("  QUB_MODELLO_SEQUENZA=\"%1\"").arg(breve.riga())
                    << QStringLiteral("  (prima di accorciarla: %1)").arg(s.riga());
        }
        incerti.removeDuplicates();
        for (const QString &i : incerti) qInfo("non stabilito dalle regole: %s", qPrintable(i));
        for (const QString &riga : fallite) qWarning("%s", qPrintable(riga));
        QVERIFY2(famiglieFallite.isEmpty(),
                 qPrintable(QStringLiteral("%1 di %2 sequenze: fallite in %3").arg(come).arg(tutte.size()).arg(QStringList(famiglieFallite.values()).join(QLatin1Char(',')))));
    }

    // From each starting state, every ordered pair of kinds of events that the second can
    // follow the first (a code drawn among those that can act), in sequences of three that
    // cover two pairs each, spread over the families in turn.
    QList<Sequenza> coppie(const QStringList &fam, quint32 seme)
    {
        QList<Ev> tipi;
        for (const Evento &e : tuttiGliEventi())
            if (!tipi.contains(e.tipo) && e.tipo != Ev::Riapri) tipi << e.tipo;
        QRandomGenerator g(seme);
        QList<Sequenza> out;
        int turno = 0;
        // A concrete event of a kind: its code drawn in turn.
        auto concreto = [&g](Ev tipo, int k) {
            Evento e{tipo};
            for (const Evento &x : tuttiGliEventi())
                if (x.tipo == tipo && x.codice) {
                    static const char codici[] = {'T', 'B', 'V', 'U'};
                    e.codice = codici[(k + int(g.bounded(4))) % 4];
                    break;
                }
            return e;
        };
        for (const QString &inizio : inizi()) {
            QList<QPair<int, int>> tutte;
            for (int a = 0; a < tipi.size(); ++a)
                for (int b = 0; b < tipi.size(); ++b) tutte << qMakePair(a, b);
            for (int i = int(tutte.size()) - 1; i > 0; --i) tutte.swapItemsAt(i, int(g.bounded(i + 1)));
            QSet<QPair<int, int>> coperte;
            for (const auto &c : tutte) {
                if (coperte.contains(c)) continue;
                // The first family (in turn) and codes where the pair can act, then a third event
                // that makes a pair not yet covered.
                std::optional<Sequenza> trovata;
                for (int k = 0; k < fam.size() * 4 && !trovata; ++k) {
                    const QString f = fam.at((turno + k) % fam.size());
                    const QList<Evento> due{concreto(tipi.at(c.first), k), concreto(tipi.at(c.second), k + 1)};
                    if (!p_.costruisci(f, inizio, due, g.generate())) continue;
                    for (int t = 0; t < tipi.size() && !trovata; ++t) {
                        const int terzo = (int(g.bounded(int(tipi.size()))) + t) % int(tipi.size());
                        if (coperte.contains(qMakePair(c.second, terzo))) continue;
                        trovata = p_.costruisci(f, inizio, QList<Evento>(due) << concreto(tipi.at(terzo), k + 2), g.generate());
                        if (trovata) coperte.insert(qMakePair(c.second, terzo));
                    }
                    if (!trovata) trovata = p_.costruisci(f, inizio, due, g.generate());
                }
                coperte.insert(c);
                ++turno;
                if (trovata) out << *trovata;
            }
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        sheettest::setUpCase();
        QVERIFY(dir_.isValid());
        QDir().mkpath(dir_.path() + QStringLiteral("/0"));
        QVERIFY(p_.avvia(dir_.path() + QStringLiteral("/0")));
    }

    void cleanupTestCase() { p_.ferma(); }

    // One sequence, as a failure printed it.
    void sequenza()
    {
        const QString righe = qEnvironmentVariable("QUB_MODELLO_SEQUENZA");
        if (righe.isEmpty()) QSKIP("QUB_MODELLO_SEQUENZA non data");
        // Several sequences, one after the other, separated by "|".
        int fallite = 0;
        for (const QString &riga : righe.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            const auto s = Sequenza::daRiga(riga);
            QVERIFY2(s, qPrintable(QStringLiteral("sequenza illeggibile: ") + riga));
            QStringList traccia;
            const QString errore = p_.percorri(*s, traccia);
            for (const QString &t : traccia) qInfo("%s", qPrintable(t));
            if (!errore.isEmpty()) qWarning("%s", qPrintable(errore));
            fallite += errore.isEmpty() ? 0 : 1;
        }
        QCOMPARE(fallite, 0);
    }

    // Sequences drawn from the seed given.
    void ricerca()
    {
        if (!qEnvironmentVariableIsSet("QUB_MODELLO_SEME") || qEnvironmentVariableIsSet("QUB_MODELLO_SEQUENZA"))
            QSKIP("QUB_MODELLO_SEME non dato");
        const quint32 seme = quint32(qEnvironmentVariableIntValue("QUB_MODELLO_SEME"));
        const int lunghezza = qEnvironmentVariableIsSet("QUB_MODELLO_LUNGHEZZA") ? qEnvironmentVariableIntValue("QUB_MODELLO_LUNGHEZZA") : 5;
        const int quante = qEnvironmentVariableIsSet("QUB_MODELLO_QUANTE") ? qEnvironmentVariableIntValue("QUB_MODELLO_QUANTE") : 100;
        QRandomGenerator g(seme);
        const QStringList fam = famiglieScelte();
        QList<Sequenza> tutte;
        for (int i = 0; i < quante; ++i) {
            const QString f = fam.at(i % fam.size());
            const QString inizio = inizi().at(int(g.bounded(int(inizi().size()))));
            tutte << p_.genera(f, inizio, g.generate(), lunghezza);
        }
        percorriTutte(tutte, QStringLiteral("seme %1, lunghezza %2, famiglie %3").arg(seme).arg(lunghezza).arg(fam.join(QLatin1Char(','))));
    }

    // The fixed sample.
    void campione()
    {
        if (qEnvironmentVariableIsSet("QUB_MODELLO_SEME") || qEnvironmentVariableIsSet("QUB_MODELLO_SEQUENZA")) QSKIP("altra ricerca chiesta");
        const QStringList fam = famiglieScelte();
        QList<Sequenza> tutte;
        QRandomGenerator g(20261221);
        int turno = 0;
        for (const QString &inizio : inizi())
            for (const bool occupato : {false, true}) {
                // Every event that can act from the start, with each answer of its first box.
                QList<Evento> eventi;
                for (const Evento &e : tuttiGliEventi()) eventi << e;
                for (const Evento &e : eventi) {
                    QStringList possibili;
                    for (const QString &f : fam)
                        if (p_.eventiPossibili(f, inizio).contains(e)) possibili << f;
                    if (possibili.isEmpty()) continue;
                    const QString f0 = possibili.at(turno++ % possibili.size());
                    const QList<Evento> primi = occupato ? QList<Evento>{Evento{Ev::Occupa}, e} : QList<Evento>{e};
                    QString risposte = p_.rispostePrimoBox(f0, inizio, primi);
                    if (risposte.isEmpty()) risposte = QStringLiteral(" ");
                    for (const QChar r : risposte) {
                        const QString f = possibili.at(turno++ % possibili.size());
                        tutte << p_.genera(f, inizio, g.generate(), 3, primi,
                                           r == QLatin1Char(' ') ? std::nullopt : std::optional<Risposta>(r.toLatin1()));
                    }
                }
            }
        const int risposte = int(tutte.size());
        tutte << coppie(fam, 20261222);
        qInfo("%d sequenze: %d per le risposte al primo box, %d per le coppie di eventi", int(tutte.size()), risposte,
              int(tutte.size()) - risposte);
        percorriTutte(tutte, QStringLiteral("campione"));
    }
};

QTEST_MAIN(tst_modello)
#include "tst_modello.moc"
