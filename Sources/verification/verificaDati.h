#pragma once
// One declaration as the verification reads it: the registry row with the names of
// its place and activity, and the sheets, modules and operation rows the checks look
// at, in plain structures. The loader (verificaCaricatore.h) fills them; the checks
// (verificaControlli.h) read nothing else, so they run no SQL.
//
// Quantities of sheets and modules are kept in kilograms (qtaKg of the stored value
// and its unit column): an empty quantity is 0. The materials of MAT and the
// quantities of SA-RIC are kept as stored, since only their being above 0 (or their
// sum) matters.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include "currency.h"
#include "tracciato.h"
#include "giudice.h"
#include "etichette.h"
#include "value.h"

namespace verifica {

// The labels the report gives the fields (the declaration library's, etichette.h).
using etichette::Campi;
using etichette::campiDi;
using etichette::etichettaCampo;
using etichette::etichettaColonna;

// A stored whole number the checks read (a kind of module or sheet, a plant type, a landfill
// class, a capacity, a category): by the one rule of a whole number (interoEsatto), Null as
// 0. Any other value (a fraction, a text) is NonIntero, which equals no number a check asks
// for and is neither 0 nor above it, so it is never rounded into another meaning: a module
// of kind 4.5 is no MG module and a landfill class of 0.4 neither a class nor none. The
// judge of the layout names such a value as an error of its own.
constexpr qint64 NonIntero = std::numeric_limits<qint64>::min();
inline qint64 interoLetto(const Value &v)
{
    qint64 n = 0;
    return interoONullo(v, &n) ? n : NonIntero;
}
// A stored kind that is no whole number as the titles of the report name it, as the
// judge's finding quotes it: a real as SQLite writes it ("4.5"), a text between quotes.
inline QString genereLetto(const Value &v)
{
    if (v.type() == Value::Type::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.isText() ? QLatin1Char('"') + v.toString() + QLatin1Char('"') : v.toString();
}

// An operation row of a module (RecRif, RecModImb, RecModRaee, RecModVfu), in row-id
// order.
struct RigaOperazione {
    QString codice;       // "R1" .. "R13", "D1" .. "D15"
    Value posizione;      // 1 recovery, 2 and 3 disposal (Null counts as disposal); one that is
                          // not whole is neither (aiuti::parteDi). A DR module's row: the
                          // file's reading, by its code's letter (1 R, 2 D)
    ::Currency qta;       // kg
    ::Currency grezza;    // the quantity as stored, without its unit (Null 0)
};

// A module of a RIF sheet (ModRif), in module-id order.
struct ModuloRif {
    qint64 mrID = 0;
    qint64 tipoMod = 0;   // 1 RT, 2 DR, 3 TE, 4 MG, 5 RE; Null as 0; NonIntero: no kind
    QString genere;       // the stored kind when it is NonIntero (genereLetto), for the titles
    Value privati;        // RT: from private persons (non-zero); MG: the plant type
    Value prvIstat;       // Null is not 0: the foreign-module rules skip it
    ::Currency qtaMod, qtaSmalt, qtaDep, qta191, qtaInc, qtaDisc; // kg
    QList<RigaOperazione> righe;
};

// A waste sheet (SezRif), in the order of its waste code and id.
struct SchedaRif {
    qint64 rifID = 0;
    QString rifCod;
    ::Currency qtaProd, qtaTerzi, qtaFuori, qtaTras, qtaCons, qtaGiacRec, qtaGiacSmalt, qtaRec, qtaSmalt; // kg
    QList<ModuloRif> moduli;
};

struct ModuloInt {
    qint64 tipoMod = 0;   // 1 UO, any other whole number UD; NonIntero: neither
    ::Currency qtaMod;    // kg
    QString genere;       // the stored kind when it is NonIntero (genereLetto), for the titles
};

// An intermediation sheet (SezInt), in the order of its waste code and id.
struct SchedaInt {
    qint64 intID = 0;
    QString rifCod;
    ::Currency intQta;    // kg
    QList<ModuloInt> moduli;
};

// An authorisation sheet (SaAut), in id order; values as stored.
struct SchedaAut {
    QString estremi;
    QString rilascio;     // yyyymmdd, "" when empty
    QString scadenza;     // yyyymmdd, "" when empty
    qint64 ente = 0;      // whole numbers as interoLetto reads them
    qint64 tipo = 0;
    QString recupero;     // suRecupero as stored ("" when empty)
    QString smaltimento;  // suSmaltimento as stored
    bool vfu = false, raee = false, eow = false, incenerimento = false, coincenerimento = false;
    Value incQta, conQta; // Null is not 0 here
    qint64 crQta[3] = {0, 0, 0};     // interoLetto: NonIntero is neither 0 nor above
    qint64 crClass[3] = {0, 0, 0};
};

// A recycling sheet (SezRic), in id order.
struct SchedaRic {
    bool r3 = false, r4 = false, r5 = false, r9 = false, r12 = false, r13 = false;
    ::Currency totale;    // scRuQta01..05 + scRiQta01..05 as stored
};

// A waste row of a packaging, RAEE or vehicle sheet (RecImb, RecRaee, RecVfu), in row-id
// order.
struct RigaScheda {
    QString rifCod;
    Value posizione;      // as stored (Null kept: each section counts it its own way; one that
                          // is not whole stands in no section)
    ::Currency qta;       // kg
    ::Currency grezza;    // as stored (Null 0)
};

// A module of a packaging, RAEE or vehicle sheet (ModImb, ModRaee, ModVfu), in module-id
// order, with its operation rows.
struct ModuloSezione {
    qint64 id = 0;        // mbID, msrID, mvID
    QString rifCod;
    qint64 tipoMod = 0;   // 1 RT, 2 DR, 3 TE, 4 MG; Null as 0; NonIntero: no kind
    QString genere;       // the stored kind when it is NonIntero (genereLetto), for the titles
    Value flag;           // IMB: mbFlag (1 public, 2 private surface); RAEE, vehicles: Privati
    Value prvIstat;       // 0 from abroad; Null is neither
    Value discDep;        // RT: the treatment type, 0 none chosen
    ::Currency qtaMod, qtaSmalt, qtaDep, qta191; // kg
    QList<RigaOperazione> righe;
};

// The packaging sheet (SezImb): the first of the declaration.
struct SchedaImb {
    qint64 siID = 0;
    ::Currency qtaTerzi, qtaGiac;            // kg
    std::array<::Currency, 7> materiali{};   // msQta01 .. msQta07 as stored, an empty one 0
    QList<RigaScheda> righe;
    QList<ModuloSezione> moduli;
};

// A RAEE sheet (SezRaee), in kind (TRA before CR), category and id order.
struct SchedaRaee {
    qint64 srID = 0;
    Value srTipo;         // 1 TRA, any other whole number (Null too) CR
    Value srRAEE;         // the category (21 .. 26, 14) as stored
    ::Currency srQta, qtaGiac;               // kg
    std::array<::Currency, 7> materiali{};   // msQta01 .. msQta07 as stored, an empty one 0
    QList<RigaScheda> righe;
    QList<ModuloSezione> moduli;
    bool tra() const
    {
        qint64 n = 0;
        return interoEsatto(srTipo, &n) && n == 1;
    }
    // A kind that is no whole number is neither TRA nor CR: the sheet counts as present, but
    // no check of either kind looks at it (its kind's error stands for it).
    bool genereNoto() const { return interoLetto(srTipo) != NonIntero; }
    // The category as the titles name it ("1" .. "6", "PF"; a value that is not whole as
    // stored).
    QString categoria() const;
};

// A vehicle sheet (SezVfu), in kind and id order.
struct SchedaVfu {
    qint64 vfuID = 0;
    qint64 vfuTipo = 0;   // 1 AUT, 2 ROT, any other whole number FRA; NonIntero: none of them,
                          // the sheet counts as present but no check of a kind looks at it
    ::Currency qtaTerzi, qtaSmalt, qtaRecMat, qtaRecEner, qtaProprio, qtaPost80, qtaPre80, qtaGiac, qta104; // kg
    std::array<Value, 9> materiali;          // msQta01 .. msQta09 as stored (Null kept)
    QList<RigaScheda> righe;
    QList<ModuloSezione> moduli;
};

// A stored value that its field of the declaration file cannot hold exactly
// (tracciato.h): where it lies, as the titles of the report name sheets and modules,
// the label of its field on the sheet, the value as stored and why.
struct ValoreFuoriMisura {
    QString dove;
    QString campo;                 // the field's label (etichette.h)
    tracciato::Difetto difetto;    // the value as found and the reason
    tracciato::Forma forma = tracciato::Forma::Testo;
    QStringList rimedio;           // where the value goes instead (lines), empty when nowhere
};

// A stored value that the windows never let be saved (verificaRegole.h): where it
// lies, as the titles of the report name sheets and modules, and the detail lines of
// its error, which name its field by the label.
struct ValoreRifiutato {
    QString dove;
    QStringList righe;
};

// One declaration of the run's selection.
struct Dichiarazione {
    // The registry row (SezAnag) with the names of its place and activity.
    qint64 saID = 0;
    QString codFisc, ragSoc, via, civico;
    Value rea;
    QString comDesc, prvDesc;  // "" when the place is not in the reference tables
    QString attCod;            // "" when attIstat is empty or unknown
    bool luogoNoto = true;     // the local unit's municipality and province exist
    qint64 camera = 0;         // the chamber of commerce of its municipality (comCCIAA), 0 none
    std::array<::Currency, 24> matQta{}; // msQta01 .. msQta24 as stored

    // Filled by the loader.
    QList<SchedaRif> rif;
    QList<SchedaInt> intermediazione;
    QList<SchedaAut> aut;
    QList<SchedaRic> ric;
    QList<SchedaImb> imb;      // at most the first SezImb row of the declaration
    QList<SchedaRaee> raee;
    QList<SchedaVfu> vfu;
    // Every value of the declaration the file cannot hold, in reading order.
    QList<ValoreFuoriMisura> fuoriMisura;
    // Every value of the declaration the windows refuse, in reading order.
    QList<ValoreRifiutato> rifiutati;

    // The sheets and modules of the declaration, dropped once it has been checked.
    void svuotaSezioni()
    {
        rif.clear();
        intermediazione.clear();
        aut.clear();
        ric.clear();
        imb.clear();
        raee.clear();
        vfu.clear();
    }
};

} // namespace verifica
