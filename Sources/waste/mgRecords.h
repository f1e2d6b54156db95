#pragma once
// The records of an MG module (the operations a local unit carries out itself on a
// waste: recovery and disposal operations, disposal under article 191, landfill
// quantities with their class, the stock at 31/12), window-free.
//
// One MG module is one row of a module table plus one operation row per operation
// with a quantity above 0. The waste sheet keeps them in ModRif/RecRif; the vehicle,
// RAEE and packaging communications have tables of their own with the same columns.
// A table set (mgTabelle) names them, so that the same code serves every family:
//
//   mgTabelle t = mgTabelle::rif();                 // ModRif / RecRif, parent RifID
//   mgValori v = ...;                                // what the window shows
//   mgEsitoControllo c = controllaMG(v, idModulo != 0);
//   if (c.ok) { mgEsitoSalvataggio s = salvaMG(cn, t, idModulo, {{"RifID", rifID}}, {{"Privati", 21}}, v); }
//
// The check (controllaMG) follows the order of the window's checks and tells the
// window which message to show, which tab to bring forward and which field to focus.
// The save (salvaMG) writes the module row and its operation rows in one transaction:
// any failure rolls all of it back and the stored module stays as it was.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include "opRows.h"
#include "currency.h"
#include "value.h"
#include "sqldb.h"

// The tables of one family of MG modules and their columns.
struct mgTabelle {
    QString tabellaModulo;                   // "ModRif"
    QString chiaveModulo;                    // "mrID"
    QStringList colonneGenitore;             // "RifID" (a later family: its sheet id, "rifCod")
    QString colonnaTipo = QStringLiteral("tipoMod");
    int tipoModulo = 4;                      // MG
    // Module columns read and written by the body.
    QString qtaDep = QStringLiteral("qtaDep"), umiDep = QStringLiteral("umiDep"), discDep = QStringLiteral("discDep");
    QString qta191 = QStringLiteral("qta191"), umi191 = QStringLiteral("umi191"), disc191 = QStringLiteral("disc191");
    QString qtaMod = QStringLiteral("qtaMod"), umiMod = QStringLiteral("umiMod");
    QString qtaSmalt = QStringLiteral("qtaSmalt"), umiSmalt = QStringLiteral("umiSmalt");
    // The operation rows.
    oprows::Tabella righe;

    // The waste sheet's: ModRif (key mrID, parent RifID, tipoMod 4) and RecRif.
    static mgTabelle rif();
    // The columns of the module table the body reads, key and parent columns first.
    QStringList colonneModulo() const;
    // "SELECT <colonne> FROM <tabella> WHERE (<genitore> = ? AND ... AND tipoMod = ?)"
    // followed by `ordine` (e.g. "ORDER BY mrID"); `altre` are further columns to read.
    QString sqlModuli(const QStringList &altre = {}, const QString &ordine = QString()) const;
    // The parameters of sqlModuli: the parent values, then tipoModulo.
    Params parametriModuli(const Params &genitore) const;
};

// Landfill classes (`tipoDiscarica`): 6 hazardous, 7 non-hazardous, 8 inert, 0 none.
// Three boxes per group; the first ticked box k gives 6 + k.
using mgClassi = std::array<bool, 3>;
int tipoDiscarica(const mgClassi &caselle);
// The boxes that show a stored class: box k ticked exactly when the class is 6 + k.
mgClassi caselleDiscarica(qint64 classe);

// What one MG module holds, as the window shows it: each quantity and unit as its field
// hands it back (as read, a value it could not show as its own too, or the user's).
struct mgValori {
    Value qtaDep = Value(::Currency());      // landfill in the year, tonnes
    mgClassi classiDep{};
    Value qta191 = Value(::Currency());      // landfill under article 191, tonnes
    mgClassi classi191{};
    Value qtaMod = Value(::Currency());      // stock to recovery
    Value umiMod = Value(1);
    Value qtaSmalt = Value(::Currency());    // stock to disposal
    Value umiSmalt = Value(1);
    // What the save writes of the landfill's classes and units where the window keeps them
    // as read; none: the class of the boxes, the unit 2 (t).
    std::optional<Value> discDep, disc191, umiDep, umi191;
    // The three grids: recovery (Posizione 1), disposal (2), article 191 (3).
    QList<oprows::Griglia> griglie;
    // The stored operation rows no grid shows, kept as they are.
    QList<oprows::Operazione> altre;
};

// The result of the check. Tabs: 0 "Recupero", 1 "Smaltimento", 2 "Smaltimento art.
// 191", 3 "Giacenza al 31/12"; fields: 0 the landfill quantity, 1 the one under art. 191.
struct mgEsitoControllo {
    bool ok = true;
    QString messaggio;                       // "" when ok
    int scheda = -1;                         // the tab to bring forward, -1 none
    int campo = -1;                          // the field to focus, -1 none
};

// The message texts of the check.
namespace mgTesti {
extern const QString attenzione;             // "Attenzione," + carriage return
extern const QString senzaClasse;            // "è stata inserita una quantità in discarica senza ..."
extern const QString senzaClasse191;         // "... in discarica art. 191 senza ..."
extern const QString senzaQuantita;          // "è stata indicata la classificazione della discarica, ma ..."
QString nessunaQuantita(bool memorizzato);   // "inserire almeno una quantità[ o eliminare il modulo]."
}

// The check of a module before it is saved, rules in this order: the landfill
// quantity and its class, the same under article 191, then at least one quantity (a
// landfill quantity with its class, a stock, or an operation row above 0).
// `memorizzato`: the module is stored already (the last message then also offers to
// delete it).
mgEsitoControllo controllaMG(const mgValori &v, bool memorizzato);

// The module columns the save writes: quantities, the units of the landfill quantities
// always 2 (t), the classes from the boxes.
QList<QPair<QString, Value>> colonneMG(const mgTabelle &t, const mgValori &v);

struct mgEsitoSalvataggio {
    bool scritto = false;                    // true: committed
    qint64 id = 0;                           // the module's key (the new one after an insert)
    DbError errore;                          // why not written
};

// Saves a module in one transaction: with idModulo 0 adds the module row (parent
// columns from `genitore`, in the order of colonneGenitore, and the module kind), else
// updates it; the columns of colonneMG and `altre` (columns of the family, such as the
// plant type); then the operation rows. Nothing is written unless all of it is.
mgEsitoSalvataggio salvaMG(Connection &cn, const mgTabelle &t, qint64 idModulo, const Params &genitore,
                           const QList<QPair<QString, Value>> &altre, const mgValori &v);
