#pragma once
// The sections written after the intermediation sheets: the packaging sheet (IA..IF),
// the RAEE sheets (RA..RF) and the vehicle sheets (VC..VH), each with its MA line.
//
// ONE MERGE, THREE DESCRIPTORS
//   The three families have the same shape: a sheet line reserved first and filled last
//   with its module counts, then the sheet's waste rows and its modules merged by waste
//   code, then the sheet's materials line. SezioneUnita holds that shape once: the
//   grouping by sheet, the merge, the module lines (RT and TE, DR with its continuation
//   line, MG with its disposal and recovery lines) and the counts of the four kinds of
//   module (numbered from 1 per sheet and kind). A family is a Descrittore (tables, order,
//   record types) plus the hooks of its own lines: the text that opens every line of a
//   sheet, the zero row line with its origin text, the MA line. Every other field comes
//   from the layout's list (expClass::riempi).
//
// THE MERGE
//   Rows and modules both go in order of code (byte order), then by the family's
//   columns, then by the table's key, so rows that tie keep the order they were stored
//   (or imported) in.
//   - RAEE and vehicles: a code's first row, then all its modules, then its other rows;
//     a code with modules and no row gets a zero row line first.
//   - Packaging: positions 1 to 4 in turn (RC, RX, P1, PP), the RT modules of public
//     surface after position 1, those of private surface after position 2, the DR, TE
//     and MG modules after the last; a module group without its row gets a zero line
//     (RC, RX, or PP when the code has no row and no RT module).
//   The end of a cursor is a state of its own that sorts after every code, and every
//   pass of the merge moves a cursor (a pass that would write nothing writes the row),
//   so no stored code, however odd, is lost or looped on.
//
// READING
//   The rows come from the declaration in memory (modello.h); the classes of the Codici
//   lists (RAEE 21, 22; vehicles 4, 5, 6) are the writer's reference lists, read once per
//   run; what a zero row line holds is formaNormale.h's posizioneRigaVuota, and which
//   stored zero row is written as that line its rigaVuotaPropria, the one rule the
//   import's reader and the normal forms take the export's own zero line by.
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <array>
#include <memory>
#include <vector>
#include "scrittore.h"

namespace scrittura {

// The writers of the sections 6 packaging, 7 RAEE, 8 vehicles, by their order.
QMap<int, FabbricaSezione> sezioniPredefinite();

// The origin classes of the Codici lists (giudice.h: the reference lists read once a run).
using tracciato::ClassiCodici;
using tracciato::classeRaee;
using tracciato::classeVeicolo;

class SezioneUnita : public SezioneEsportazione {
public:
    struct Descrittore {
        int tavolaSezione, tavolaRighe, tavolaModuli, tavolaOperazioni;
        bool unFoglio;                       // only the first sheet (packaging)
        bool perPosizione;                   // the packaging merge by positions and origin groups
        int tipoFoglio, tipoRiga, tipoRT, tipoDR, tipoSmalt, tipoRec;
        // The sheets come in order of their kind (their table's kind column, when it has
        // one), then of this column (nullptr: none), then of their key.
        const char *ordineFogli;
    };

    explicit SezioneUnita(const Descrittore &d) : d_(d) {}
    bool prepara(Connection &cn, QString *errore) override;
    void scrivi(expClass &w, const modello::Dichiarazione &d) override;

protected:
    // ---- What a family writes of its own ----
    // Counts the sheet in the declaration's counts and gives the values of the fields written at the
    // start of every line of the sheet (the section and the category; none for packaging).
    virtual QList<Value> apriFoglio(expClass &w, const modello::Tabella &fogli, int foglio) = 0;
    // The fields of a zero row line after those of apriFoglio: the code's row for a code
    // with modules and no row of its own, its position `posizione` (posizioneRigaVuota).
    virtual void campiRigaVuota(Riga &r, const QByteArray &codice, const QByteArray &posizione) = 0;
    virtual void materiali(expClass &w, const modello::Tabella &fogli, int foglio) = 0;

    qint64 genereFoglio() const { return genere_; }
    // The writer's reference lists (while a declaration is written).
    const tracciato::Riferimenti &riferimenti() const { return w_->riferimenti(); }

private:
    struct Modulo {
        QByteArray codice;
        qint64 tipo = 0;
        qint64 gruppo = 0;       // origin group: mbFlag (Null 0) of an RT module, 4 otherwise
        int riga = 0;            // its row in the modules table
    };
    struct RigaRif {
        QByteArray codice;
        qint64 posizione = 0;    // Null 0
        int indice = 0;
    };

    // The merge puts the sheet's lines in order (passi_), then they are written: a stored
    // zero row that stands where the export writes its own zero row line (formaNormale.h,
    // rigaVuotaPropria) is written as that line, which the file cannot tell from it.
    struct Passo {
        enum Cosa { Riga, RigaVuota, Modulo } cosa;
        size_t indice = 0;       // Riga: in righe_; Modulo: in moduli_
        QByteArray codice;       // RigaVuota: its code and origin group
        int gruppo = 0;
    };
    void unisci();
    void unisciPerPosizione();
    int confronta() const;                   // current row against current module
    // The next lines of the merge: the current row, the export's own zero row line of a
    // code before modules of origin group `gruppo`, ...
    void mettiRiga();
    void mettiRigaVuota(const QByteArray &codice, int gruppo);
    // ... the modules of the current code from the module cursor on: with `tutti` every one;
    // else (packaging) for an RT call (`tipo` 1) the RT modules of origin group
    // `gruppo`, for any other call the modules of the other kinds.
    void mettiModuli(bool tutti, qint64 gruppo, qint64 tipo);
    // The lines of the merge, written.
    void scriviPassi(const modello::Tabella &righe);
    void scriviLineaVuota(const QByteArray &codice, qint64 gruppo);
    void scriviModulo(const Modulo &m);
    Riga inizio(int tipo) const;
    [[noreturn]] void rifiutaRipetuta(int tipo, const Value &codice, int numero, const QString &modulo,
                                      const QString &operazione) const;

    Descrittore d_;

    // The declaration and sheet being written.
    expClass *w_ = nullptr;
    const modello::Dichiarazione *dich_ = nullptr;
    QList<Value> apertura_;
    qint64 genere_ = 0;
    QHash<qint64, std::vector<int>> operazioni_;
    std::vector<RigaRif> righe_;
    std::vector<Modulo> moduli_;
    std::vector<Passo> passi_;
    size_t ir_ = 0, im_ = 0;
};

} // namespace scrittura
