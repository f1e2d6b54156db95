#pragma once
// Helpers of the verification tests: a fixture database with the vehicle code lists,
// rows written straight into the declaration tree, a run over a buffer, the report's
// lines.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "sqldb.h"
#include "verificaRun.h"
#include "verificaControlli.h"
#include <QBuffer>

namespace vt {

// A fresh fixture database in `dir` with the vehicle code lists 4, 5 and 6 holding
// "1601" codes (one of them twice, one code outside "1601").
QString makeDb(const QString &dir, const QString &fileName = QStringLiteral("Qub2026.db"));

// Rows of the declaration tree; each returns the new key. Quantities are in kg unless
// a unit is given (1 kg, 2 t); `extra` sets further columns as name → value.
struct Db {
    Connection cn;
    explicit Db(const QString &path);
    qint64 insert(const QString &table, const QList<QPair<QString, Value>> &values);
    // A declaration in Rome (its registered office too), twelve months of activity, a
    // known activity code, and the rest SA1 requires (employees, addresses, the legal
    // representative, the date of compilation).
    qint64 dichiarazione(const QString &ragSoc = QStringLiteral("ROSSI SPA"), const QString &codFisc = QStringLiteral("RSSMRA80A01H501U"),
                         const QList<QPair<QString, Value>> &extra = {});
    // A waste sheet of a solid waste (the intermediation sheet too).
    qint64 rif(qint64 saID, const QString &rifCod, const QList<QPair<QString, Value>> &extra = {});
    qint64 modRif(qint64 rifID, int tipoMod, const QList<QPair<QString, Value>> &extra = {});
    qint64 recRif(qint64 mrID, int posizione, const QString &codice, double qta, int umi = 1);
    qint64 intSheet(qint64 saID, const QString &rifCod, double qta, int umi = 1);
    // A module of a counterpart in Rome, with its code, name and address.
    qint64 modInt(qint64 intID, int tipoMod, double qta, int umi = 1);
    qint64 saAut(qint64 saID, const QList<QPair<QString, Value>> &extra = {});
    // A complete SA-AUT sheet raising nothing by itself (kind 3, R4 authorised).
    qint64 saAutCompleta(qint64 saID, const QList<QPair<QString, Value>> &extra = {});
    qint64 sezRic(qint64 saID, const QList<QPair<QString, Value>> &extra = {});

    // The packaging, RAEE and vehicle sheets. An RT or DR module comes from an Italian
    // counterpart (code, name, address) unless `extra` names prvIstat (0: a foreign one,
    // with a name and a country); a TE module has a carrier's code and name; `extra`
    // replaces any of these; MG quantities go in `extra`.
    qint64 imb(qint64 saID, const QList<QPair<QString, Value>> &extra = {});
    qint64 recImb(qint64 siID, const QString &rifCod, int posizione, double qta, int umi = 1);
    qint64 modImb(qint64 siID, const QString &rifCod, int tipoMod, const QList<QPair<QString, Value>> &extra = {});
    qint64 recModImb(qint64 mbID, int posizione, const QString &codice, double qta, int umi = 1);
    qint64 raee(qint64 saID, int srTipo, int categoria, const QList<QPair<QString, Value>> &extra = {});
    qint64 recRaee(qint64 srID, const QString &rifCod, int posizione, double qta, int umi = 1);
    qint64 modRaee(qint64 srID, const QString &rifCod, int tipoMod, const QList<QPair<QString, Value>> &extra = {});
    qint64 recModRaee(qint64 msrID, int posizione, const QString &codice, double qta, int umi = 1);
    qint64 vfu(qint64 saID, int vfuTipo, const QList<QPair<QString, Value>> &extra = {});
    qint64 recVfu(qint64 vfuID, const QString &rifCod, int posizione, double qta, int umi = 1);
    qint64 modVfu(qint64 vfuID, const QString &rifCod, int tipoMod, const QList<QPair<QString, Value>> &extra = {});
    qint64 recModVfu(qint64 mvID, int posizione, const QString &codice, double qta, int umi = 1);

private:
    qint64 modulo(const QString &table, const QString &parentKey, qint64 parent, const QString &rifCod, int tipoMod,
                  const QList<QPair<QString, Value>> &extra);
};

// One declaration read by the loader, for the checks called one by one.
verifica::Dichiarazione leggi(Connection &cn, qint64 saID);

// A single check called on its own: a report over a buffer, positioned on the
// declaration, and a fresh run state.
class Chiamata {
public:
    explicit Chiamata(const verifica::Dichiarazione &d);
    verifica::ContestoVerifica &c() { return contesto_; }
    // What was written (the report's waiting lines handed over first).
    const QByteArray &bytes() const
    {
        rap_.svuota();
        return bytes_;
    }
    // What was written: nothing, or the header block and the findings.
    QStringList lines() const;
private:
    QByteArray bytes_;
    QBuffer buf_;
    mutable verifica::RapportoVerifica rap_;
    verifica::ContestoVerifica contesto_;
};

// A quantity as the tests write it: kg (or t) as a fixed-point value.
Value q(double v);

// The report's two severity lines, and the blank line that closes a finding.
extern const QString attenzione;
extern const QString errore;
extern const QString vuota;
// True when `blocco` stands in `righe` as consecutive lines.
bool contiene(const QStringList &righe, const QStringList &blocco);
// The titles of the findings, "---------> " taken off.
QStringList titoli(const QStringList &righe);
// Every declaration, the exported ones too; `sito` the address of the municipal reminder.
verifica::ParametriVerifica tutte(const QString &sito = QString());

// The interactive run over `path` into a buffer; the bytes written and the result.
struct Esito {
    QByteArray report;
    verifica::RisultatoVerifica r;
    QStringList lines() const;  // decoded, split on CR LF (the empty end dropped)
};
Esito run(const QString &path, verifica::ParametriVerifica p = {}, const std::function<bool()> &shouldStop = {});
Esito run(Connection &cn, verifica::ParametriVerifica p = {}, const std::function<bool()> &shouldStop = {});

// The lines of the banner.
QStringList banner();
// The lines of `report` after the header block of the declaration named `ragSoc`,
// up to the next header block.
QStringList findingsOf(const QStringList &report, const QString &ragSoc);

} // namespace vt
