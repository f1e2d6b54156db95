#pragma once
// The printouts of the waste communication: the RIF sheets with their modules RT,
// TE, MG, DR and RE, and the INT sheets with their modules UO and UD. Each sheet page
// is followed at once by the pages of its modules. The blocks that the vehicle,
// packaging and RAEE printouts share with these (the module-count block, the
// counterpart block, the carrier list) are built here once, as descriptors.
#include "PrintMod.h"

#include <QString>
#include <functional>

// ---- module-count block ------------------------------------------------------------
// "Riportare il numero di XX" / "compilati ed allegati alla presente scheda" /
// "n° Moduli XX" and the count. The count's format is the family's: a plain number
// on the RIF sheet, "00000" or "#,##0" on the vehicle, RAEE and packaging sheets.
enum class FormatoConteggio { Semplice, CinqueCifre, Migliaia };
struct BloccoConteggio {
    const char *sigla;            // "RT", "RE", "TE", "DR" ...
    float y;                      // baseline of the request line; the others 0.5 lower
    float xEtichette = 1.6f;
    float xModuli = 9.0f;         // "n° Moduli XX"
    float xNumero = 12.0f;        // the count ends here
    FormatoConteggio formato = FormatoConteggio::Semplice;
    float size = 7;
    float passo = 0.5f;                 // the second line lies this much lower
    int allineaNumero = 1;              // 1: the count ends at xNumero; 0: it begins there
    // The request line, %1 the sigla; nullptr: "Riportare il numero di %1".
    const char *richiesta = nullptr;
};
QString testoConteggio(int n, FormatoConteggio formato);
void disegnaConteggio(PrintJob &job, const BloccoConteggio &b, int n);

// ---- module heading of the RIF modules ----------------------------------------------
struct TitoliModulo {
    const char *primo;      // first band
    const char *modulo;     // module band
    const char *numero;     // number label
    const char *piede;      // foot label
};
enum class ModuloRif { RT, DR, RE, TE };
const TitoliModulo &titoliModulo(ModuloRif m);
// Opens a RIF module page: frame, the two bands, sheet number "0000", module number
// "00000", the waste code. The page closes with chiudiModulo.
void apriModulo(PrintJob &job, const TitoliModulo &t, int numScheda, int numModulo, const QString &rifCod);
void chiudiModulo(PrintJob &job, const TitoliModulo &t);

// ---- counterpart block -----------------------------------------------------------------
// Fiscal code, name, address title, province, municipality, address and house
// number, CAP, from the current row (columns codFisc, ragSoc, prvDesc, comDesc, via,
// civico, cap).
struct BloccoControparte {
    float topSoggetto;              // topY of the firm part
    const char *titoloSoggetto;
    const char *fontSoggetto;
    float topSede;                  // topY of the address part
    const char *titoloSede;
    const char *fontSede;
    float step = 0.5f;
    bool nomeAssentePerPrivati = false;   // no name when `Privati` is not 0
};
void disegnaControparte(PrintJob &job, const Recordset &rs, const BloccoControparte &b);

// ---- carrier list (TE) ----------------------------------------------------------------------
// One printer for the TE modules of every family: the carriers so many to a page,
// each in a box of `altezza` cm from `primoTop` down, a band above them, optionally
// a quantity row and a break key (a new page when it changes).
struct DescrittoreTE {
    int capacita;
    float altezza;
    float primoTop;
    const char *banda;
    bool rigaQuantita;                                           // "Quantità" row (qtaMod/umiMod)
    std::function<QString(const Recordset &)> chiave;            // empty: no break key
    // Opens a page (module number from 1) and draws its heading.
    std::function<void(PrintJob &, const Recordset &, int numModulo)> apriPagina;
    std::function<void(PrintJob &)> chiudiPagina;
    float yBanda = 22.2f;                                        // lower edge of the band (none when banda is empty)
    const char *etichettaQuantita = "Quantità";
    float xQuantita = 12.0f;                                     // the quantity ends here
    float xUnita = 12.5f;                                        // its unit begins here
};
// Prints the carriers of `rs` (columns codFisc, ragSoc, and qtaMod/umiMod when the
// quantity row is asked); returns the pages drawn.
int stampaElencoVettori(PrintJob &job, Recordset &rs, const DescrittoreTE &d);

// ---- the sheets --------------------------------------------------------------------------------
// One page per SezRif row (by code, then id), numbered 0001 ..., each followed by
// its RT, TE, MG, DR and RE modules (RT and DR left out under "no modules").
void stampaRif(PrintJob &job);
// The modules of one RIF sheet.
void stampaModRT(PrintJob &job, int rifID, int numScheda, const QString &rifCod);
void stampaModDR(PrintJob &job, int rifID, int numScheda, const QString &rifCod);
void stampaModRE(PrintJob &job, int rifID, int numScheda, const QString &rifCod);
void stampaModTE(PrintJob &job, int rifID, int numScheda, const QString &rifCod);

// One page per SezInt row (by code, then id), numbered 0001 ..., each followed by its
// UO and then UD modules (both left out under "no modules").
void stampaInt(PrintJob &job);
enum class ModuloInt { UO = 1, UD = 2 };
// The local units of one kind, four to a page, in miID order.
void stampaModIntUnita(PrintJob &job, ModuloInt tipo, int intID, int numScheda, const QString &rifCod);
