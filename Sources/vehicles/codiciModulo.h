#pragma once
// The waste-code list of the module windows docked below a vehicle or RAEE sheet: the
// merge of the sheet's codes with the codes that already have modules of the window's
// kind, each item marked with a picture of img16 (0 none, 20 modules and the code on
// the sheet, 21 modules but the code missing from the sheet). Window-free.
#include <QList>
#include <QString>
#include "value.h"
#include "sqldb.h"

namespace codicimod {

constexpr int immagineNessuna = 0;
constexpr int immaginePresente = 20;
constexpr int immagineMancante = 21;

extern const QString testoNessunRifiuto;   // "Nessun rifiuto trovato."
extern const QString testoNonTrovato;      // "*** Rifiuto non trovato o con quantità a zero nella scheda padre ***"

// A row of the code list (code, description).
struct Codice {
    QString codice;
    QString descrizione;
};
// A row of the module list: a code with modules, its description and the sum of the
// code's quantities on the sheet (Null: the sheet has no row for it).
struct ConModuli {
    QString codice;
    QString descrizione;
    Value somma;
};
// An item of the code combo.
struct Voce {
    QString codice;
    QString descrizione;   // the Tag shown in the description box
    int immagine = immagineNessuna;
    QString chiave() const { return QStringLiteral("K") + codice; }
    bool operator==(const Voce &o) const { return codice == o.codice && descrizione == o.descrizione && immagine == o.immagine; }
};

enum class Regola {
    Veicoli,   // equal codes: 21 when the sum is Null, else 20
    Raee,      // equal codes: 20 when the sum (Null = 0) is not zero, else 21
};

// Merges the two lists, both ordered by code: a code only in the code list has no
// picture; a code only with modules gets 21, in code order; a code in both is one item
// with the code list's description and the picture by `regola`.
QList<Voce> unisci(const QList<Codice> &codici, const QList<ConModuli> &moduli, Regola regola = Regola::Veicoli);

// RT's list: the received codes (no picture), each with modules marked 20, then the
// module codes missing from them, in code order, with testoNonTrovato and 21.
QList<Voce> listaRicevuti(const QList<Codice> &ricevuti, const QStringList &codiciConModuli);

// The index of the item to select: the one whose key is `chiave`, else 0 (-1 when the
// list is empty).
int daSelezionare(const QList<Voce> &voci, const QString &chiave);

// ---- the vehicle queries -----------------------------------------------------------------
// The sheet's codes (tutti false) or the kind's whole list without ditto rows (true).
bool leggiCodici(Connection &cn, int vfuID, int codType, bool tutti, QList<Codice> &righe, DbError *errore = nullptr);
// The codes with modules of kind tipoMod on the sheet, with their sheet sums.
bool leggiModuli(Connection &cn, int vfuID, int tipoMod, QList<ConModuli> &righe, DbError *errore = nullptr);
// RT: the sheet's received codes (Posizione 1).
bool leggiRicevuti(Connection &cn, int vfuID, QList<Codice> &righe, DbError *errore = nullptr);

} // namespace codicimod
