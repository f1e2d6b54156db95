#pragma once
// What each test program of the counterpart model runs (tst_modello*.cpp), for the families it
// judges: the program started once, then one of
// - the sequences of QUB_MODELLO_SEQUENZA (the line a failure prints; several separated by "|"),
//   each failing one shrunk too with QUB_MODELLO_ACCORCIA;
// - sequences drawn from QUB_MODELLO_SEME, QUB_MODELLO_LUNGHEZZA (5), QUB_MODELLO_QUANTE (100)
//   over the families of QUB_MODELLO_FAMIGLIA (names separated by commas; else the program's);
// - the fixed sample: from each starting state, with the file free and held, every event that
//   can act there with each answer of its first box; and every ordered pair of kinds of events;
//   each sequence then drawn by a fixed seed to three events, the families taken in turn. It
//   is walked in parts, one test function each: the sequences longer searches found, then
//   those of each starting state, of the answers and of the pairs;
// - the sequences the program is known to fail (QUB_MODELLO_GUASTI=1, function guastiNoti).
// A failing sequence is shrunk to the shortest that still fails (one per family), printed with
// its boxes and answers and the line that replays it. To look further: QUB_MODELLO_TUTTE tells
// every failing sequence of a walk in one line, unshrunk; QUB_MODELLO_CONTINUA walks a sequence
// on after its first difference and tells each step's (the first is still the failure).
#include <QString>
#include <QtTest>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include "modelloProgramma.h"

namespace previsto {

class ProvaModello {
public:
    // `famiglie`: the families the program judges.
    explicit ProvaModello(QStringList famiglie);
    ~ProvaModello();

    bool avvia();
    void ferma();

    // Each returns "" when nothing failed, else what failed (the sequences printed already).
    // "salta:" and a reason when the environment asks for another walk.
    QString sequenze();
    QString ricerca();
    // One part of the fixed sample: "trovate" (the sequences longer searches found), or a
    // starting state's ("salvato", "cambiato", "nuovoCodice", "nuovoNome"), for the answers of
    // the first box (":risposte") or the pairs of kinds of events (":coppie").
    QString campione(const QString &parte);
    // The sequences the program is known to fail (QUB_MODELLO_GUASTI).
    QString guastiNoti();

private:
    QStringList famiglieScelte() const;
    QString percorriTutte(const QList<Sequenza> &tutte, const QString &come);
    QList<Sequenza> coppie(const QStringList &fam, quint32 seme);
    QList<Sequenza> risposte(const QStringList &fam, quint32 seme);
    // The sequences longer searches found, of the families given.
    QList<Sequenza> trovateNelleRicerche(const QStringList &fam) const;
    // The whole fixed sample, drawn once (the sequences found first).
    const QList<Sequenza> &campioneIntero();
    std::optional<QList<Sequenza>> campione_;
    int trovateQui_ = 0, perRisposte_ = 0;

    QStringList famiglie_;
    QTemporaryDir dir_;
    Programma p_;
};

// A test program of the model: its families walked by the functions `sequenza` (the
// environment's sequences), `ricerca` (the environment's seed) and `campione` (the fixed
// sample). Each program derives its own class, named after the program, for its families.
class ProgrammaModello : public QObject {
    Q_OBJECT
public:
    explicit ProgrammaModello(QStringList famiglie) : prova_(std::move(famiglie)) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sequenza();
    void ricerca();
    // The fixed sample in parts, each well inside Qt Test's own limit per function.
    void campioneTrovate();
    void campioneSalvatoRisposte();
    void campioneSalvatoCoppie();
    void campioneCambiatoRisposte();
    void campioneCambiatoCoppie();
    void campioneNuovoCodiceRisposte();
    void campioneNuovoCodiceCoppie();
    void campioneNuovoNomeRisposte();
    void campioneNuovoNomeCoppie();
    void guastiNoti();

private:
    ProvaModello prova_;
};

} // namespace previsto
