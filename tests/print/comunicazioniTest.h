#pragma once
// Fixture builders of the vehicle, packaging and RAEE printouts: sheets, waste rows,
// modules and operation rows straight into the fixture database, small synthetic code
// lists, and the printing of a declaration into a checked PDF.
#include "printTest.h"
#include "PrintMod.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace printtest {
namespace com {

Value qta(double v);

// Replaces list `codType` of Codici with the rows {codNumb, codAlfa} (a Null codAlfa
// for title rows).
void lista(int codType, const QList<QPair<int, Value>> &righe);
// Lists 11 and 12 as shipped: R1-R13 and D1-D15.
void listeDestinazione();

int schedaVfu(int saID, int vfuTipo, const Colonne &altre = {});
int schedaImb(int saID, const Colonne &altre = {});
int schedaRaee(int saID, int srTipo, int srRAEE, const Colonne &altre = {});
// A waste row of a sheet (RecVfu, RecImb, RecRaee by the sheet table).
void rigaRifiuto(const QString &tabella, const QString &chiave, int id, const QString &rifCod, const Value &posizione,
                 const Value &q, const Value &umi = 1, const Colonne &altre = {});
// A module (ModVfu, ModImb, ModRaee) and an operation row of it.
int modulo(const QString &tabella, const QString &chiave, int id, int tipoMod, const QString &rifCod,
           const Colonne &altre = {});
void operazione(const QString &tabella, const QString &chiave, int modID, const Value &posizione, const Value &codice,
                const Value &q, const Value &umi = 1);

// Prints the selection of the declaration into a file of the session; empty when the
// job failed or qpdf --check refused the file.
QString stampaSelezione(Sessione &s, int saID, const QString &selezione, const PrintOptions &o = {});

// The words of a page below y 2 (the foot label), and the feet of every page.
QString piede(const QString &pdf, int pagina);
QStringList piedi(const QString &pdf);
// The words on the same line as `w` (baselines within 0.05 cm).
QList<Parola> stessaRiga(const QString &pdf, int pagina, const Parola &w);
// The word `t` on the line of the word `ancora` (first occurrence of each), or nullptr.
bool suRigaDi(const QString &pdf, int pagina, const QString &ancora, const QString &t, Parola *trovata = nullptr);

} // namespace com
} // namespace printtest
