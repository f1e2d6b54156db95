#pragma once
// What each sweep program runs on its family of windows (strade.h): the census of each
// window, each road with each answer, the road after a refusal and the Tab order, each a
// table of rows. A family is a fixture and its windows; each test program takes a share
// of the rows (a family's windows, an answer), so that the programs run side by side.
#include "strade.h"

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
    // A fault of the program's windows known and described, not yet mended: on the rows
    // whose name matches `righe`, the faults matching `guasto` are told, not counted; a
    // row where none of them shows any more fails, so that the description goes with the
    // mending.
    struct Noto {
        QString righe;    // a regular expression on the row's name
        QString guasto;   // a regular expression on the fault's line
        QString perche;   // what the user sees
    };
    QList<Noto> noti;
};

// The families: the registry's windows (SA1, SA-AUT, SA-RIC, the register of firms, the
// registration; the export window for its Tab order), the waste sheets and their modules,
// the sheets with code grids of vehicles, RAEE and packaging and their modules. Their
// base database is made in `cartella`.
Famiglia registro(const QString &cartella);
Famiglia rifiuti(const QString &cartella);
Famiglia famiglie(const QString &cartella);

// The base database made; false (with a warning) on failure.
bool prepara(Famiglia &f);

// What the walk finds in each window: at least the controls it must find.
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

} // namespace strade
