#pragma once
// The verification's only contact with the database: the selection of the
// declarations to check, the reading of one declaration into plain structures, the
// vehicle codes of the code lists and the exportable marks.
//
// Every statement is prepared once per run and executed again with new values
// (forward-only reads), and a declaration is read with the same fixed number of
// executions whatever its sheets, modules and rows: one per table, each a join keyed
// on the declaration. The selection is read whole before the first declaration is
// read, so the marks never touch a table under an open read.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include "comando.h"
#include "sqldb.h"
#include "tracciato.h"
#include "giudice.h"
#include "verificaDati.h"
#include "verificaRegole.h"

namespace verifica {

// The scope of a run: 0 every declaration, 1 those whose local unit lies in the area
// of one chamber of commerce (codice: the chamber's province code), any other value
// one declaration (codice: its saID); includiEsportate also those exported before.
struct Ambito {
    int modo = 0;
    qint64 codice = 0;
    bool includiEsportate = false;
};

class CaricatoreVerifica {
public:
    explicit CaricatoreVerifica(Connection &cn);
    ~CaricatoreVerifica();

    // The ids of the declarations of the scope, in fiscal code, name and id order; those
    // whose local unit lies in no known municipality or province are listed too. A run
    // reads each one's registry data with testata when it comes to it, so a season is
    // never held in memory.
    bool elenco(const Ambito &ambito, QList<qint64> &ids);
    // The registry data of one declaration (luogoNoto false for an unknown place);
    // `trovata` false when there is none.
    bool testata(qint64 saID, Dichiarazione &d, bool *trovata);
    // Reads the sheets, modules and rows of a selected declaration.
    bool carica(Dichiarazione &d);
    // The distinct codes beginning with "1601" of the vehicle code lists (4, 5, 6), in
    // code order.
    bool codiciVeicolo(QStringList &out);
    // The rows of the list of treatment types (Codici 91).
    bool righeTrattamenti(int &righe);

    // The exportable marks, written inside one transaction: the loader's own, or the
    // caller's when one is open on the connection (the caller then commits it).
    bool iniziaTransazione();
    bool confermaTransazione();
    void annullaTransazione();
    bool azzeraMarche();             // every declaration of the database
    bool marca(qint64 saID);

    const DbError &errore() const { return err_; }
    // Statement executions so far (the selection, the reads and the marks).
    int esecuzioni() const;

private:
    // The reference lists the stored values are checked against (the municipalities
    // too), read once.
    bool riferimenti();
    // False, the loader's own fault in err_, when a statement lacks the columns `m`.
    bool mancano(const QStringList &m);
    // The windows' rules over a statement's rows (verificaRegole.h).
    bool preparaRegole(RegoleFinestre &r, const Comando &i, const char *tabella);
    // The rows of a sheet with code grids that repeat a row of their section.
    bool preparaRipetute(RigheRipetute &r, const Comando &i, const char *tabella);
    // The check of a statement's rows against the values the export writes; false (a
    // fault of the loader's own statement) when the statement lacks one of them.
    bool preparaControllo(tracciato::ControlloRighe &c, const Comando &i, const char *tabella, quint16 tipi = 0xFFFF);
    // Every value of the current row of `i` the file cannot hold, under the title `dove()`.
    template <class Titolo>
    void controlla(const Comando &i, const tracciato::ControlloRighe &c, qint64 tipo, Titolo dove, QList<ValoreFuoriMisura> &out) const;
    bool prepara(Comando &i, const QString &sql);
    bool fallita(const Comando &i);
    bool caricaRif(Dichiarazione &d);
    bool caricaInt(Dichiarazione &d);
    bool caricaAut(Dichiarazione &d);
    bool caricaRic(Dichiarazione &d);
    bool caricaImb(Dichiarazione &d);
    bool caricaRaee(Dichiarazione &d);
    bool caricaVfu(Dichiarazione &d);
    // The rows, modules and module rows of the packaging, RAEE or vehicle sheets just
    // read: three executions keyed on the declaration, whatever the number of sheets.
    struct Figli;
    bool caricaFigli(qint64 saID, Figli &f);

    Connection &cn_;
    std::unique_ptr<Comando> sezRif_, modRif_, recRif_, sezInt_, modInt_, saAut_, sezRic_;
    std::unique_ptr<Comando> sezImb_, recImb_, modImb_, recModImb_;
    std::unique_ptr<Comando> sezRaee_, recRaee_, modRaee_, recModRaee_;
    std::unique_ptr<Comando> sezVfu_, recVfu_, modVfu_, recModVfu_;
    std::unique_ptr<Comando> azzera_, marca_, testata_;
    tracciato::Riferimenti rif_;
    tracciato::ControlloRighe cTestata_, cSezRif_, cModRif_, cRecRif_, cSezInt_, cModInt_, cSaAut_, cSezRic_;
    tracciato::ControlloRighe cSezImb_, cRecImb_, cModImb_, cRecModImb_, cSezRaee_, cRecRaee_, cModRaee_, cRecModRaee_;
    tracciato::ControlloRighe cSezVfu_, cRecVfu_, cModVfu_, cRecModVfu_;
    ComuniNoti comuni_;
    RegoleFinestre rTestata_, rSaAut_, rSezRif_, rSezInt_, rModRif_, rModInt_, rModImb_, rModRaee_, rModVfu_;
    RigheRipetute ripImb_, ripRaee_, ripVfu_;
    int esecuzioniExtra_ = 0;
    bool transazione_ = false;
    DbError err_;
};

} // namespace verifica
