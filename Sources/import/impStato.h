#pragma once
// The working values of one import run and the record readers that share them
// (private to the import: impRun.cpp drives the run, impRifiuti.cpp reads the waste,
// intermediation and materials records, impFamiglie.cpp the packaging, RAEE and
// vehicle records).
//
// WRITING
//   Every row goes through a statement prepared once per run and reused (bind, step,
//   reset): Scrittura names a table and its columns, and the run keeps one INSERT or
//   UPDATE per distinct column list. A reader writes only the columns it reads, so the
//   others keep the database's defaults. Every write is checked; a reader returns false
//   on the first refusal, with the database's error in `errore`.
//
// THE CURRENT ROW OF A MODULE TABLE
//   RigaCorrente is the module row written last in a table (key, tipoMod, parent sheet,
//   waste code), set by every module insert. The MG module of a line and a DR module's
//   continuation line are found from it alone, never by a query.
//
// ONE DESCRIPTOR PER FAMILY
//   Famiglia names the module table, its key, its parent column, its operation table and
//   the first position of the module lines' own fields; the counterpart, disposal,
//   recovery and operation-slot blocks are written once over it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <unordered_map>
#include <string>
#include "comChanged.h"
#include "comando.h"
#include "impCache.h"
#include "impLettore.h"
#include "sqldb.h"

namespace importa {

// The columns of one row to write, in order.
struct Scrittura {
    explicit Scrittura(const char *tabella) : tabella(tabella) {}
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

struct RigaCorrente {
    qint64 chiave = 0;      // 0: no row written yet
    qint64 tipoMod = 0;
    qint64 padre = 0;
    QString rifCod;         // empty: stored as Null, never equal to a code
};

enum class IdFamiglia { Rifiuti = 0, Imballaggi, Raee, Veicoli };

struct Famiglia {
    IdFamiglia id;
    const char *moduli;       // module table
    const char *chiave;       // its key, also the parent column of the operation rows
    const char *padre;        // its parent column (the sheet)
    const char *operazioni;   // operation table
    int inizio;               // position of the waste code of a module line
    bool alluminio;           // a flag after the fiscal code of the DR counterpart
    const char *tipoDR;       // the record type of its DR lines
};

extern const Famiglia FamRifiuti, FamImballaggi, FamRaee, FamVeicoli;

class StatoImportazione {
public:
    StatoImportazione(Connection &cn, int anno, Lettore &l, CacheImportazione &cache);

    // The first statement that could not be prepared ("" when all are ready).
    QString nonPronto() const;

    Connection &cn;
    const int anno;
    Lettore &l;
    CacheImportazione &cache;
    comChanged comuni;
    Comando duplicato, insAnag, insAut, insRic, cercaDitta;
    qint64 saID = 0;          // current declaration (0: being discarded)
    qint64 rifID = 0;         // current sheet, whatever its kind
    int tipoScheda = 0;       // kind of the last RAEE (or vehicle) sheet
    int ultimoMG = 0;         // MG number of the last BD/BE line of the waste sheet
    QString codiceCorrente;   // waste code and number of the DR module being read
    qint32 moduloCorrente = 0;
    qint64 sezImb = 0, sezRaee = 0, sezVfu = 0;   // the last sheet rows added (MA)
    RigaCorrente correnti[4];
    QByteArray tipoPrecedente;
    Ditta ditta;
    DbError errore;           // the first failed write

    bool fallito(const Comando &c)
    {
        errore = c.errore();
        return false;
    }

    // Writes: a new row (its key in *id) or the columns of the row with that key.
    bool inserisci(const Scrittura &s, qint64 *id = nullptr);
    bool aggiorna(const Scrittura &s, const char *chiave, qint64 id);

    // ---- Declaration records ----
    // AA: the new saID, 0 when already present, -1 on a database error.
    qint64 importaDichiarazione(QString &codFisc, QString &ragSoc, QString &dichiarante);
    bool importaAU();
    bool importaAR();
    // Every other record type of a declaration being imported (a type without a
    // reader does nothing).
    bool importaRecord(const QByteArray &tipo);

    // ---- Look-ups and counterparts ----
    void leggiIndirizzo(bool conCap);
    bool leggiNazione(qint64 &nazID);
    bool salvaDittaImportata(qint64 tipoModulo);
    // Fiscal code and name (the aluminium flag between them, when asked) into the
    // staging and the row; then the rest of the block.
    void leggiCodiceNome(Scrittura &r, bool alluminio = false);
    bool leggiRestoSoggetto(Scrittura &r);
    bool leggiSoggetto(Scrittura &r, bool alluminio = false)
    {
        leggiCodiceNome(r, alluminio);
        return leggiRestoSoggetto(r);
    }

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
    Comando *comando(const QByteArray &sql);
    std::unordered_map<std::string, std::unique_ptr<Comando>> comandi_;
    QString leggiOperazioni(QChar tipo);
    int leggiClasseDiscarica();
};

} // namespace importa
