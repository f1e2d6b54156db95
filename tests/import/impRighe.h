#pragma once
// Declaration files for the import tests, written by the export from fixture databases
// (the import accepts only what the export writes): a declaration with every record
// type, single declarations holding the rows a test names, a field of such a line
// changed; the run on them, and the rows it wrote.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <functional>
#include "expTest.h"
#include "impRun.h"
#include "sqldb.h"

namespace ir {

// Rows of every record type added to declaration `sa`:
//  - a RIF sheet (170504) with an RT module of a firm and one of private persons, a DR
//    module abroad (France), a TE carrier, an RE module and an MG module with its three
//    lines (landfill, art. 191, recovery); the RIF materials in every slot the section maps;
//  - an intermediation sheet with a UO and a UD module;
//  - the packaging sheet: a row, RT and TE modules of another code (its row empty), a DR
//    module whose slot 13 holds R and D (a continuation line), an MG module of three
//    lines without stocks (its art. 191 line writes it last), its materials;
//  - a TRA and a CR sheet (category 21): a zero row of a code outside the code lists, a
//    row, RT (origin 2) and TE modules, a DR module abroad with a continuation line, an MG
//    module of three lines; the TRA sheet's materials;
//  - AUT, ROT and FRA sheets: a row, RT (private persons) and TE modules, a DR module
//    with a continuation line, an MG module of three lines, their materials.
// The counterparts: ALFA SRL (01234567897, Rome), VETTORE SRL (11111111111), SOCIETE SA
// (FR0001, France).
void ogniTipo(et::Db &d, qint64 sa);
// The columns of a counterpart: ALFA SRL (01234567897) in Rome, 1 kg, with `altri`
// added (or replacing those named again: the later value is the one inserted).
et::Campi alfa(const et::Campi &altri = {});
// What one declaration of ogniTipo() holds, table by table ("Tabella:n" lines).
QString righePerDichiarazione();
// ogniTipo() added to every declaration of the database at `db`, then the export of all
// of them to `file`: its bytes.
QByteArray conOgniTipo(const QString &db, const QString &file);

// The code lists of the RAEE sheets (21: 200121, 200123; 22: 200135, 200123), which the
// export (the class of an empty row) and the import (a zero row) read: every database of
// these tests holds them, so that a file comes back the same.
void codiciRaee(Connection &cn);

// Rows added to a declaration of a fixture database (its saID).
using Riempi = std::function<void(et::Db &, qint64 saID)>;
// The lines (the header first, without CR LF) of a file holding one declaration of
// BASE SRL (01234567897) with the rows `riempi` adds to it, exported from a fresh
// fixture database.
QList<QByteArray> esportata(const Riempi &riempi = {});
// The export's refusal of that declaration (its message); "" when the export writes it.
QString rifiutoEsportazione(const Riempi &riempi);
// esportata() without rows: header, AA, AB.
QList<QByteArray> base();
// The index in `file` of the `quale`-th line (from 0) of record type `tipo`; -1 when none.
int indice(const QList<QByteArray> &file, const char *tipo, int quale = 0);
// The line with field `campo` (its ordinal in the layout) holding `testo`, blank-padded
// to the field's width.
QByteArray conCampo(QByteArray riga, const char *tipo, int campo, const QByteArray &testo);
// The ordinal of the `quale`-th field (from 0) of record `tipo` whose name is `nome`; -1.
int campo(const char *tipo, const char *nome, int quale = 0);

// The file of these lines (the header first, lines without CR LF), its header's
// counts, total and check value made right.
QByteArray conTestata(QList<QByteArray> file);

// A fresh destination database with the RAEE code lists and nothing else.
QString destinazione(const QString &dir);

// The file (lines, the header first; its header made right) given to the run on `db`
// (the whole-file check first): its outcome.
importa::EsitoImportazione esito(const QString &db, const QList<QByteArray> &file);
// The declaration of esportata(riempi) given to the run on a fresh destinazione() in
// `dir`: its outcome.
importa::EsitoImportazione esitoEsportata(const QString &dir, const Riempi &riempi);
// The same; false with a warning when it did not end importing one declaration or more.
bool importa(const QString &db, const QList<QByteArray> &file, QString *messaggio = nullptr);
// The file imported into a fresh destinazione() in `dir`, `prima` run on that database
// first: its path (a warning when the run did not import the file).
QString importata(const QString &dir, const QList<QByteArray> &file, const std::function<void(Connection &)> &prima = {});
// The same on a fresh destinazione() in `dir`, for a file the check refuses: "" when it
// is refused at file line `riga` (the header is line 1) with `codice`, naming its record
// and (when `campo` > 0) that field, and the database is left as it was (its bytes);
// else what happened instead.
QString rifiutata(const QString &dir, const QList<QByteArray> &file, int riga, int codice, int campo = 0);

// The values of the first row of a query, "|" between them (Null as "N"); quantities
// as stored (x 10000).
QString riga(Connection &cn, const QString &sql);
// Every row, one per line.
QString righe(Connection &cn, const QString &sql);
qint64 conta(Connection &cn, const QString &sql);

} // namespace ir

Q_DECLARE_METATYPE(ir::Riempi)
