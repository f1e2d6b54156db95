#pragma once
// The readers of the record lines of one declaration (private to the import:
// decodifica.cpp drives them, letturaRifiuti.cpp reads the waste, intermediation and
// materials records, letturaFamiglie.cpp the packaging, RAEE and vehicle records).
//
// WHAT THEY WRITE
//   Every reader writes the rows of its line into the declaration in memory
//   (modello::Dichiarazione): Scrittura names a table and its columns; inserisci adds a
//   row (its key is the next one of the table, as the database will give it when the
//   rows are inserted in this order) and aggiorna writes columns of a row added before.
//   A reader writes only the columns it reads, so the others keep the table's defaults.
//   Nothing touches the database: the run inserts the declaration when it is whole
//   (impRun.cpp), the whole-file check hands it to the export's writer to compare.
//   The counterparts offered to the firms register are kept in order (offerte).
//
// THE CURRENT ROW OF A MODULE TABLE
//   RigaCorrente is the module row written last in a table (key, tipoMod, parent sheet,
//   waste code), set by every module insert. The MG module of a line and a DR module's
//   continuation line are found from it alone, never by a search.
//
// ONE DESCRIPTOR PER FAMILY
//   Famiglia names the module table, its key, its parent column, its operation table and
//   its record types; the counterpart, disposal, recovery and operation-slot blocks are
//   read once over it. Where a field stands and which column it fills is the layout's
//   list (tracciato.h): leggiCampi reads the fields the list gives.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <vector>
#include <unordered_map>
#include <string>
#include "comChanged.h"
#include "comando.h"
#include "cacheImportazione.h"
#include "lettore.h"
#include "modello.h"
#include "sqldb.h"
#include "tracciato.h"
#include "formaNormale.h"

namespace lettura {

// The columns of one row to write, in order.
struct Scrittura {
    explicit Scrittura(const char *tabella) : tabella(tabella)
    {
        colonne.reserve(24);
        valori.reserve(24);
    }
    Scrittura &operator()(const char *colonna, const Value &v)
    {
        colonne << colonna;
        valori << v;
        return *this;
    }
    const char *tabella;
    QList<const char *> colonne;
    Params valori;
};

// The staged counterpart of the module being read (the firm fields of the dialog
// coordinator, as the firms register takes them).
struct Ditta {
    Value codFisc, ragSoc, prvIstat, comIstat, via, civico, cap;
};
// A counterpart offered to the firms register by a module of kind `tipoModulo`, read
// at line `riga`.
struct Offerta {
    Ditta ditta;
    qint64 tipoModulo = 0;
    int riga = 0;
};
// For each table, for each row of the declaration read: the line that wrote it last.
using Origini = std::array<std::vector<int>, modello::NumeroTavole>;

struct RigaCorrente {
    qint64 chiave = 0;      // 0: no row written yet
    qint64 tipoMod = 0;
    qint64 padre = 0;
    QString rifCod;         // empty: stored as Null, never equal to a code
    qint32 numero = 0;      // an MG module's number in the file
};

// A value of a line that the rows cannot keep (the first of a declaration): the check
// refuses the line there.
struct Scarto {
    int riga = 0;     // 0: none
    int tipo = -1;
    int campo = 0;
    QString motivo;
};

// A row of zero quantity just read: the export writes one before the modules of a code
// that has no row of its own, so it is taken back when the next line is a module of its
// code and the line is the export's own (formaNormale.h, rigaVuotaPropria), and kept
// otherwise (a row line of zero quantity anywhere else is a row of the sheet). One taken
// back is kept aside until its sheet ends: a row of its code read later that makes it a
// row of the sheet (the same rule, asked again) brings it back first.
struct RigaZero {
    int tavola = -1;
    qsizetype voce = -1;        // its line among the sheet's (StatoImportazione::voci)
    int numero = 0;             // its line's number
    std::shared_ptr<Scrittura> riga;
};

enum class IdFamiglia { Rifiuti = 0, Imballaggi, Raee, Veicoli };

struct Famiglia {
    IdFamiglia id;
    modello::Tavola tavolaModuli;       // its module table
    modello::Tavola tavolaOperazioni;   // the operation rows of its modules
    int tipoDR;                         // the record type of its DR lines (-1: none)
    int tipoSmalt;                      // ... of its MG disposal lines
    int tipoRecup;                      // ... of its MG recovery lines
    // The names its table's definition gives: the module table, its key (also the parent
    // column of the operation rows), its parent column (the sheet), its kind column; the
    // operation table.
    const char *moduli() const { return modello::defTavola(tavolaModuli).nome; }
    const char *chiave() const { return modello::defTavola(tavolaModuli).chiave; }
    const char *padre() const { return modello::defTavola(tavolaModuli).padre; }
    const char *genere() const { return modello::defTavola(tavolaModuli).genere; }
    const char *operazioni() const { return modello::defTavola(tavolaOperazioni).nome; }
};

extern const Famiglia FamRifiuti, FamImballaggi, FamRaee, FamVeicoli;

class StatoImportazione {
public:
    // `cn` is read for the look-ups only (municipalities, countries, RAEE codes).
    StatoImportazione(Connection &cn, int anno, Lettore &l, CacheImportazione &cache, modello::Dichiarazione &d);

    // Why the look-ups cannot be read ("" when they can).
    QString nonPronto() const;

    Connection &cn;
    const int anno;
    Lettore &l;
    CacheImportazione &cache;
    modello::Dichiarazione &dich;
    comChanged comuni;
    QList<Offerta> offerte;   // the counterparts for the firms register, in file order
    Origini origini;
    int riga = 0;             // the number of the line being read
    qint64 saID = 0;          // the declaration's own key in `dich`
    qint64 rifID = 0;         // current sheet, whatever its kind
    int tipoScheda = 0;       // kind of the last RAEE (or vehicle) sheet
    int ultimoMG = 0;         // MG number of the last BD/BE line of the waste sheet
    QString codiceCorrente;   // waste code and number of the DR module being read
    qint32 moduloCorrente = 0;
    qint64 sezImb = 0, sezRaee = 0, sezVfu = 0;   // the last sheet rows added (MA)
    RigaCorrente correnti[4];
    int tipoPrecedente = -1;  // the record type of the line before
    Scarto scarto;
    RigaZero rigaZero;          // written by the line being read
    RigaZero rigaZeroPrima;     // written by the line before it
    // The current sheet (packaging, RAEE, vehicles): its row and module lines read so far,
    // as the rule of the export's own zero row line reads them; the zero rows taken back.
    QList<tracciato::VoceScheda> voci;
    QList<RigaZero> zeriDaParte;
    Ditta ditta;
    DbError errore;           // the first look-up that failed

    bool fallito(const Comando &c)
    {
        errore = c.errore();
        return false;
    }

    // Writes: a new row (its key in *id) or the columns of the row with that key.
    bool inserisci(const Scrittura &s, qint64 *id = nullptr);
    bool aggiorna(const Scrittura &s, const char *chiave, qint64 id);

    // ---- Declaration records ----
    // AA: the declaration's row; the name and address the run shows (labLoading).
    bool importaDichiarazione(QString &dichiarante);
    bool importaAU();
    bool importaAR();
    // Every other record type of a declaration being imported (a type without a
    // reader does nothing).
    bool importaRecord(int tipo);

    // ---- Fields as the layout gives them ----
    // The fields of the current line (of record `tipo`) from field `da` up to field `fino`
    // (ordinals the layout gives, found by a field's role or column; 1 and 0: the whole
    // line), each into the stored column the layout writes it from for a row of `tabella` of
    // kind `genere`, read as its form reads: a text or a code (Null when blank), a number, a
    // flag, a date, a quantity, its unit, a listed text as the stored value it stands for, an
    // operation list as its marks, a country by its name. A field with no column for that
    // row is passed over, and so is the line's kind (its Genere field: the reader reads it
    // first, to choose `genere`). A listed text its list does not hold is refused at its
    // field (scarta), never read as another. The read position ends after `fino`'s field
    // before it. False when a look-up failed (errore).
    bool leggiCampi(Scrittura &r, int tipo, const char *tabella, qint64 genere, int da = 1, int fino = 0);
    // The place of a row as it is today (comChanged): the province, municipality and
    // postcode columns named, as read, renumbered together.
    void luogoOdierno(Scrittura &r, const char *prv, const char *com, const char *cap);
    // The value of a column the row has been given ("" when none).
    static Value valoreDi(const Scrittura &r, const char *colonna);

    // ---- Look-ups and counterparts ----
    // The country of field `c` of the line (its name, "ITALIA" or blanks).
    bool leggiNazione(const tracciato::Campo &c, qint64 &nazID);
    bool salvaDittaImportata(qint64 tipoModulo);
    // The counterpart block of a module line of record `tipo` (the fiscal code to the
    // Reg. CE code, the aluminium flag where the record has it) into the row and the
    // staging, its place as it is today; `soloNome`: a carrier's code and name only.
    bool leggiControparte(Scrittura &r, int tipo, const char *tabella, qint64 genere, bool soloNome = false);

    // ---- Blocks shared by the families ----
    RigaCorrente &corrente(const Famiglia &f) { return correnti[int(f.id)]; }
    // A module row; it becomes the current row of its table.
    bool inserisciModulo(const Famiglia &f, const Scrittura &r, qint64 tipoMod, const QString &rifCod, qint64 &id);
    bool operazione(const Famiglia &f, qint64 modulo, int posizione, const QString &codice, Currency qta, int umi);
    // Disposal block: `extra` columns go into the same write of the module row.
    bool bloccoSmaltimento(const Famiglia &f, qint64 modulo, const Scrittura *extra = nullptr);
    bool bloccoRecupero(const Famiglia &f, qint64 modulo);
    // A DR module line (ID, RD, VF): new module or continuation, then the 15 slots.
    bool moduloDR(const Famiglia &f);
    // The MG module of a packaging, RAEE or vehicle line (the current row or a new one).
    bool cercaModulo(const Famiglia &f, qint64 &id);
    // The field at `posizione` of this line holds what the rows cannot keep.
    void scarta(int tipo, int posizione, const QString &motivo);
    // A row line of a sheet (RecImb, RecRaee, RecVfu) just read: a zero row of its code
    // taken back before comes back first when this one makes it a row; then the row is
    // written, and one of zero quantity remembered for the next line.
    bool rigaDellaScheda(const Scrittura &r);
    // This line is a line of a module of `rifCod` of kind `genere` (an RT module's origin
    // group `gruppo`): the zero row just before it is taken back when it is the export's own.
    void moduloDopoRigaZero(const QString &rifCod, qint64 genere, qint64 gruppo = 0);
    // Whether a zero row read is the export's own line, by the lines of its sheet read so far.
    bool rigaZeroPropria(const RigaZero &z);
    // A new sheet of the families: nothing of the last one's rows is remembered.
    void nuovaScheda();
    void chiudiDR()
    {
        codiceCorrente.clear();
        moduloCorrente = 0;
    }

    // ---- Readers ----
    bool importaBA();
    bool importaBB();
    bool importaBC();
    bool cercaModuloRif(qint64 &id);
    bool importaBD();
    bool importaBE();
    bool importaDA();
    bool importaDB();
    bool importaMA();
    // The RT or TE line of a packaging, RAEE or vehicle sheet (IC, RC, VE).
    bool moduloRT(const Famiglia &f, int tipo);
    bool importaIA();
    bool importaIB();
    bool importaIC();
    bool importaRA();
    bool importaRB();
    bool importaRC();
    bool importaVC();
    bool importaVD();
    bool importaVE();

private:
    // The operation list of field `c` as the stored marks (R or D by its kind).
    QString leggiOperazioni(const tracciato::Campo &c);
    // The field of record `tipo` written from `colonna` of `tabella`: the read position
    // on it. False when the layout has none (which never happens for the columns asked).
    const tracciato::Campo *vaiAl(int tipo, const char *tabella, const char *colonna);
};

} // namespace lettura
