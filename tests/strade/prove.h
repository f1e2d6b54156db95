#pragma once
// What each sweep program runs on its family of windows (strade.h): the census of each
// window, each road with each answer, the road after a refusal and the Tab order, each a
// table of rows. A family is a fixture and its windows; each test program takes a share
// of the rows (a family's windows, an answer), so that the programs run side by side: the
// programs are one source made for each share of the table in this folder's CMakeLists.txt.
#include "strade.h"
#include <QObject>
#include <QTemporaryDir>

namespace strade {

struct Famiglia {
    // The program that shows the windows; `prepara` makes its base database in
    // programma.cartella (programma.base, programma.db and programma.sa1 set).
    Programma programma;
    std::function<bool(Programma &)> prepara;
    // A window of the family: the controls its census must at least find (0: no census),
    // the roads it has, whether its Tab order is walked.
    struct Voce {
        QString finestra;
        int almeno = 0;
        QList<Strada> strade;
        bool tab = true;
    };
    QList<Voce> voci;
    std::function<Finestra(const QString &)> finestra;
};

// The families: the registry's windows (SA1, SA-AUT, SA-RIC, the register of firms, the
// registration; the export window for its Tab order), the waste sheets and their modules,
// the sheets with code grids of vehicles, RAEE and packaging and their modules. Their
// base database is made in `cartella`.
Famiglia registro(const QString &cartella);
Famiglia rifiuti(const QString &cartella);
Famiglia famiglie(const QString &cartella);

// The columns of an MG module's body, the same in every family (rifiuti.cpp).
Colonna colonnaMG(const Controllo &c);
// The refusals of an MG module's save that the sweep's changes meet (rifiuti.cpp).
QList<Finestra::Rifiuto> rifiutiMG();

// The three families, each in a folder of its own below `cartella`, their base databases made
// (false, with a warning, on failure).
bool tutte(const QString &cartella, QList<Famiglia> *famiglie);

// The base database made; false (with a warning) on failure.
bool prepara(Famiglia &f);
// The family of `famiglie` that holds the window `finestra`, or nullptr.
Famiglia *famigliaDi(QList<Famiglia> &famiglie, const QString &finestra);

// What the walk finds in each window: at least the controls it must find, each with its
// column, and no focus stopper that takes the focus.
void righeCensimento(const Famiglia &f);
void censimento(const Famiglia &f);
// Each road of each window of `finestre` (all when empty) with each answer of
// `risposte`; "Salva", which asks nothing, with "Sì".
void righeStrade(const Famiglia &f, const QList<Risposta> &risposte, const QStringList &finestre = {});
void strada(const Famiglia &f);
// The road after a refusal, on each window with a date field and each of its roads that
// close it.
void righeRifiuto(const Famiglia &f, const QStringList &finestre = {});
void rifiuto(const Famiglia &f);
// The Tab order: no stop on a box that takes no entry.
void righeOrdineTab(const Famiglia &f);
void ordineTab(const Famiglia &f);
// The save button's key after a value a field refuses (rifiutoDalTasto), on each window that
// saves by its key (its roads hold TastoSalva).
void righeRifiutoDalTasto(const Famiglia &f);
void rifiutoDalTasto(const Famiglia &f);

// The share of a family's rows a program runs: the family, the answers and the windows
// of its roads (all when none is named) and the windows of the road after a refusal.
struct Quota {
    Quota(Famiglia (*famiglia)(const QString &cartella), const QList<Risposta> &risposte,
          const QStringList &finestre = {}, const QStringList &rifiuto = {})
        : famiglia(famiglia), risposte(risposte), finestre(finestre), rifiuto(rifiuto)
    {
    }
    Famiglia (*famiglia)(const QString &cartella);
    QList<Risposta> risposte;
    QStringList finestre;
    QStringList rifiuto;
};

// The test class of a sweep program: the family made in a folder of its own, its base
// database prepared once, each row started from it. The rows are those of the classes
// below; a program derives its own class from one of them, named after the program (QTest
// names the rows after the class), and gives it its share.
class Prova : public QObject {
    Q_OBJECT
public:
    explicit Prova(const Quota &quota);

protected:
    QTemporaryDir dir_;
    Quota quota_;
    Famiglia f_;

private slots:
    void initTestCase();
    void init();
    void cleanup();
};

// The roads of the share.
class ProvaStrade : public Prova {
    Q_OBJECT
public:
    using Prova::Prova;

private slots:
    void strade_data();
    void strade();
};

// What the walk finds in each window of the family and its Tab order, and the save key after
// a value a field refuses. QTest runs a class's
// rows before those of the classes derived from it: the roads, which come last, are in
// each of the two below.
class ConCensimento : public Prova {
    Q_OBJECT
public:
    using Prova::Prova;

private slots:
    void censimento_data();
    void censimento();
    void ordineTab_data();
    void ordineTab();
    void rifiutoDalTasto_data();
    void rifiutoDalTasto();
};

// The census and the Tab order, then the roads of the share.
class ProvaCensimento : public ConCensimento {
    Q_OBJECT
public:
    using ConCensimento::ConCensimento;

private slots:
    void strade_data();
    void strade();
};

// The census and the Tab order, the road after a refusal, then the roads of the share.
class ProvaRifiuto : public ConCensimento {
    Q_OBJECT
public:
    using ConCensimento::ConCensimento;

private slots:
    void rifiuto_data();
    void rifiuto();
    void strade_data();
    void strade();
};

} // namespace strade
