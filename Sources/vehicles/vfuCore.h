#pragma once
// The window-free part of the vehicle sheets AUT, ROT and FRA: the table of the three
// kinds (captions, ids, quantity fields and their columns, secondary materials), the
// rows of the two waste grids read from Codici, the placing of the stored RecVfu rows
// in them, the plan that brings RecVfu in line with the grids, and the save and
// delete of a sheet, each in one transaction.
//
// Grid rows whose code is not a real waste code (empty, or the ditto mark `"`) are
// shown but never stored; in AUT the rows of codNumb 102 and 103 (the year-of-
// production breakdown) keep their quantities in the sheet row (qtaPre80/umiPre80,
// qtaPost80/umiPost80).
#include <QList>
#include <QString>
#include <QStringList>
#include "currency.h"
#include "value.h"
#include "sqldb.h"

namespace vfu {

// One quantity field of a sheet (slt(i) with its unit box kgt(i)).
struct CampoScheda {
    QString cornice;      // the frame: "Rifiuto consegnato a terzi", ...
    QString etichetta;    // "Quantità consegnata a terzi", a material's name
    QString colonnaQta;   // "qtaTerzi"
    QString colonnaUmi;   // "umiTerzi"
    bool materiale = false; // in the frame "Materiali secondari "
};

struct Tipo {
    int vfuTipo = 0;      // 1 AUT, 2 ROT, 3 FRA
    int formId = 0;       // 6, 7, 8
    int codType = 0;      // 4, 5, 6 (tipoScheda of the modules)
    int helpId = 0;       // 67, 69, 68
    QString sigla;        // "AUT"
    QString caption;      // "Scheda AUT"
    QString titolo;       // "Scheda AUT - Autodemolitore"
    bool righeAnno = false;   // AUT: rows 102 and 103 in the sheet row
    bool bandaProdotto = false; // FRA: the band at the foot of the produced grid
    QList<CampoScheda> campi; // in index order (0 .. 14 or 15)
    // The sheet columns the kind writes (its fields, and AUT's year rows).
    QStringList colonneScritte() const;
};

// The kind of vfuTipo 1, 2 or 3 (nullptr otherwise) and of a form id 6, 7, 8.
const Tipo *tipo(int vfuTipo);
const Tipo *tipoDelForm(int formId);

// The year-of-production rows of AUT.
constexpr int codNumbPre80 = 102;
constexpr int codNumbPost80 = 103;

// One row of a grid.
struct Riga {
    int codNumb = 0;
    QString codice;       // codAlfa as the list gives it
    QString descrizione;
    // As the grid hands them back (as read, or the user's), and as they were read (`letta`:
    // the row shows a stored value).
    Value qta = Value(::Currency());
    Value umi = Value(1);
    bool letta = false;
    Value qtaLetta, umiLetta;
    // The row shows what was read, untouched.
    bool comeLetta() const { return letta && qta == qtaLetta && umi == umiLetta; }
    // A real waste code: not empty and not the ditto mark.
    bool codiceReale() const;
};

struct Griglie {
    QList<Riga> righe[2];   // 0 received (Posizione 1), 1 produced (Posizione 2)
};

// Whether row `r` of grid `g` is editable (a real code, or one of AUT's year rows).
bool modificabile(const Tipo &t, const Griglie &gr, int g, int r);
// Whether it is one of AUT's year rows (codNumb 102 or 103 in the received grid).
bool rigaAnno(const Tipo &t, const Riga &r);

// The rows of the kind's code list, ordered by codNumb, each in the grid codNumb \ 100.
bool leggiRighe(Connection &cn, int codType, Griglie &gr, DbError *errore = nullptr);

// A stored waste row.
struct RigaVfu {
    qint64 rvID = 0;
    int posizione = 0;
    QString rifCod;
    Value qta;             // as stored
    Value umi = Value(1);
};

bool leggiRecVfu(Connection &cn, qint64 vfuID, QList<RigaVfu> &righe, DbError *errore = nullptr);

// The tables a sheet reads and writes: its row (SezVfu) and its waste rows (RecVfu).
const QStringList &tabelle();

// Index of the grid row a stored row belongs to, -1 when none: the first row of grid
// Posizione - 1 with a real code equal to rifCod (case ignored) that `presi` does not
// yet hold.
int rigaDi(const Tipo &t, const Griglie &gr, int posizione, const QString &rifCod, const QList<int> &presi);

// Puts the stored rows into the grids (loading).
void distribuisci(const Tipo &t, Griglie &gr, const QList<RigaVfu> &memorizzate);

// What a save does to RecVfu.
struct Azione {
    enum Tipo { Aggiorna, Elimina, Aggiungi } tipo = Aggiorna;
    qint64 rvID = 0;
    int posizione = 0;
    QString rifCod;
    Value qta;
    Value umi = Value(1);
    bool operator==(const Azione &o) const
    {
        return tipo == o.tipo && rvID == o.rvID && posizione == o.posizione && rifCod == o.rifCod && qta == o.qta && umi == o.umi;
    }
};

// The plan: a stored row found in its grid and left there as it was read is left alone,
// whatever it holds (a quantity that is no number, a unit 3); one the user changed is
// deleted when its quantity is 0 or none, updated when quantity or unit differ; a stored
// row found in no grid row is left alone (it could not be shown); a grid row above 0 with a
// real code that no stored row matched is added. AUT's year rows are never stored.
QList<Azione> sincronizza(const Tipo &t, const Griglie &gr, const QList<RigaVfu> &memorizzate);

// A column value of the sheet row.
struct Colonna {
    QString nome;
    Value valore;
};

// AUT: the sheet columns of the year rows from the grid (an empty quantity counts 0).
QList<Colonna> colonneAnno(const Tipo &t, const Griglie &gr);
// AUT: the year rows of the grid from the sheet row.
void mostraAnno(const Tipo &t, Griglie &gr, const Value &qtaPre80, const Value &umiPre80, const Value &qtaPost80,
                const Value &umiPost80);

// Saves the sheet in one transaction: the SezVfu row (added when vfuID is 0, with saID
// and vfuTipo), its columns, then the RecVfu rows by the plan. On success vfuID holds
// the key; on failure nothing is written, vfuID is as it was and `errore` says why (a
// column of tabelle() another program dropped or retyped: the judge of the schema's
// words, whatever the save writes).
bool salva(Connection &cn, const Tipo &t, int saID, qint64 &vfuID, const QList<Colonna> &colonne, const Griglie &gr,
           DbError *errore = nullptr);

// Deletes the sheet with its rows, modules and their operation rows, in one transaction.
bool elimina(Connection &cn, qint64 vfuID, DbError *errore = nullptr);

} // namespace vfu
