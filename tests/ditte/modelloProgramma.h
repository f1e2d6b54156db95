#pragma once
// The model of the counterpart block (modelloBlocco.h) played against the program: the program
// started in this process over a fixture database with the sheets of every family, its main
// window shown; a family's module window opened from its sheet as the user opens it, docked
// below it; the events played with real keys and clicks, every box answered as the sequence
// says; after every step (and at every box) what the user sees and what is stored compared
// with the model's prediction. A failure prints the sequence, each event with its boxes and
// answers, and a line that QUB_MODELLO_SEQUENZA replays.
//
// A sequence: a family, a starting state (a named prefix of events), then events, each with
// the answers to its boxes. As a line:
//   DR;cambiato;codice+Tab:T=SN;Esc=A
// (the answers: S Sì, N No, A Annulla, R Riprova, O OK; a box beyond them takes its first).
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include "modelloBlocco.h"

class QDialog;
class QWidget;
class counterpart;
class moduleFrame;
class Occupante;
class PauseSqlite;
class slxText;
class SezAnag;
class comboKgt;

namespace previsto {

// One step: the event and the answers to its boxes.
struct PassoSequenza {
    Evento evento;
    QString risposte;
};

struct Sequenza {
    QString famiglia;
    QString inizio;   // "salvato", "cambiato", "nuovoCodice", "nuovoNome"
    QList<PassoSequenza> passi;
    QString riga() const;
    static std::optional<Sequenza> daRiga(const QString &riga);
};

// The starting states: their names and their prefixes of events (from the stored module B
// shown, the focus on its name).
QStringList inizi();
QList<Evento> prefisso(const Famiglia &f, const QString &inizio);

// What the program shows and stores, read as the user sees it.
struct Vista {
    bool programma = false, aperta = false;
    int riga = -1;
    QString campo;
    Ditta ditta;
    Lato lato = Lato::Italia;
    int qta = 0, umi = 1;   // thousandths, the unit
    int paese = 0;
    int tra = 0;   // the treatment type's place in its list
    bool salva = false, nuovo = false, elimina = false, codiceAperto = false, registroAperto = false;
    Campo fuoco = Campo::Nessuno;
    QString fuocoDescritto;
    // The entry field with the focus (an entry field, or the editable box of a combo): its
    // text and caret.
    QString testoFuoco;
    Cursore cursore;
    QString cognome;   // SA1
    // The navigator's four buttons on (first, previous, next, last); empty: no navigator.
    QList<bool> navigatore;
};

// A box as the program showed it.
struct BoxVisto {
    QString testo;
    bool inUso = false;
    QString risposte;   // the answers its buttons take
    Risposta risposta = 'O';
    QString codice, nome, via;
    Lato lato = Lato::Italia;
    QString fuoco;
};

class Programma {
public:
    Programma();
    ~Programma();

    // The program started over a new fixture database in `cartella`.
    bool avvia(const QString &cartella);
    // The program closed (at the end, or to start it again).
    void ferma();
    bool vivo() const;

    // A sequence walked on the program and on the model: "" when every step was as
    // predicted, else what differed, the steps walked (in `traccia`, with their boxes).
    QString percorri(const Sequenza &seq, QStringList &traccia, QStringList *incerti = nullptr);

    // A sequence drawn by the seed: `lunghezza` events after the starting state, each drawn
    // among those that can act then (on the model's state); the answers drawn at each box.
    // The first events may be given, and the answer to the first box of the last of them.
    Sequenza genera(const QString &famiglia, const QString &inizio, quint32 seme, int lunghezza, const QList<Evento> &primi = {},
                    std::optional<Risposta> primaRisposta = std::nullopt);
    // The boxes the model predicts for the event from the state after the prefix (their
    // answers' choices), to spread a sample over every answer of the first box.
    // (The events `primi` in turn; the answers of the first box of the last of them.)
    QString rispostePrimoBox(const QString &famiglia, const QString &inizio, const QList<Evento> &primi);
    // The sequence of exactly these events from the start, the answers drawn by the seed;
    // nullopt when one of them cannot act where it comes (or the model stops before it).
    std::optional<Sequenza> costruisci(const QString &famiglia, const QString &inizio, const QList<Evento> &eventi, quint32 seme);
    // The events that can act after the starting state.
    QList<Evento> eventiPossibili(const QString &famiglia, const QString &inizio);

    // The shortest sequence that still fails like `seq` (steps dropped, answers made the first).
    Sequenza accorcia(const Sequenza &seq, int limitePassi = 400);

    QString percorsoDb() const { return db_; }

private:
    // The program running (started again after the main window's close), every box answered No.
    bool pronto();
    // The family's window, open over its sheet, the modules and the register as at the start.
    bool prepara(const Famiglia &f);
    bool apriFinestra(const Famiglia &f);
    void chiudiTutto();
    void esegui(const Famiglia &f, Evento &e, const Stato &modello);
    // The name's Tab: the field after it as the user reads the screen now (into e.dopo).
    void dopoIlNome(const Famiglia &f, Evento &e) const;
    // What the event types, as the model decided it ("" : the model's state before it decides).
    QString testoDaBattere_;
    // The events every window takes alike (the register's key, Alt+V, Esc, the main window's
    // close, the file taken); false for the others.
    bool eseguiComune(const Evento &e);
    Vista vista(const Famiglia &f) const;
    QString confronta(const Famiglia &f, const Modello &m, const Stato &atteso, const Vista &v) const;
    QList<Riga> righeSalvate(const Famiglia &f) const;
    QMap<QString, Ditta> registroSalvato() const;
    int idDellaRiga(const Famiglia &f, int riga) const;
    void occupa();
    void libera();
    // The modal windows of an event (the register, the list of modules).
    void regia(const Famiglia &f, const Evento &e, const Stato &modello);

    QTemporaryDir dir_;
    QString cartella_;
    QString db_;
    int sa_ = 0;
    QString famigliaAperta_;
    QPointer<moduleFrame> w_;
    QPointer<SezAnag> sa1_;   // SA1, when the family walked is SA1
    // SA1's window: opened from its menu, the declaration ROSSI SPA as stored.
    bool preparaSA1();
    bool apriSA1();
    Vista vistaSA1() const;
    void eseguiSA1(Evento &e);
    QList<Riga> dichiarazioniSalvate() const;
    counterpart *cp_ = nullptr;
    std::unique_ptr<PauseSqlite> pause_;
    std::unique_ptr<Occupante> occupante_;
    QStringList modaliEstranee_;
    QString perche_;   // why the window did not open
    int avvii_ = 0;
    // The keys of the modules stored, in their order, as last read (the file held by another
    // program cannot be read; nothing is stored meanwhile).
    mutable QList<int> chiavi_;
};

// The program's widgets of a module window the driver reads and works.
slxText *campoQuantita(moduleFrame *w);
comboKgt *unitaQuantita(moduleFrame *w);
// RIF DR's first destination quantity (abroad).
slxText *destinazione(moduleFrame *w);

} // namespace previsto
