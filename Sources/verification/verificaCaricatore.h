#pragma once
// The verification's only contact with the database: the selection of the declarations
// to check, the reading of one declaration into memory, the sender every file carries in
// its header (the export's own reading of it, judged as the writer judges it), the vehicle
// codes of the code lists and the exportable marks.
//
// A declaration is read as the export reads it: into a declaration in memory
// (modello::Dichiarazione) by the one loader of the declaration (modello::Caricatore:
// one statement per table, prepared once per run, executed again with new values), so a
// declaration costs the same fixed number of executions whatever its sheets, modules and
// rows. The plain structures the checks read (verificaDati.h) are made from it, every
// stored value judged against the layout's list on the way and every row the windows
// write against the windows' rules. The names of the place and activity of the registry
// section come from the reference tables, read once per run. The selection is read whole
// before the first declaration is read, so the marks never touch a table under an open
// read.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include "caricatore.h"
#include "comando.h"
#include "giudice.h"
#include "modello.h"
#include "sqldb.h"
#include "tracciato.h"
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
    // `annoDichiarazione`: the year of the declarations the file is written for, which every
    // line carries (a declaration of another year is an error of its own).
    CaricatoreVerifica(Connection &cn, int annoDichiarazione);
    ~CaricatoreVerifica();

    // The ids of the declarations of the scope, in fiscal code, name and id order; those
    // whose local unit lies in no known municipality or province are listed too. A run
    // reads each one with testata when it comes to it, so a season is never held in
    // memory.
    bool elenco(const Ambito &ambito, QList<qint64> &ids);
    // Reads declaration `saID` into memory (modello()) and its registry data into `d`
    // (luogoNoto false for an unknown place); `trovata` false when there is none.
    bool testata(qint64 saID, Dichiarazione &d, bool *trovata);
    // The sheets, modules and rows of the declaration read by testata.
    bool carica(Dichiarazione &d);
    // The declaration in memory read last by testata.
    const modello::Dichiarazione &modello() const { return letta_; }
    // The distinct codes beginning with "1601" of the vehicle code lists (4, 5, 6), in
    // code order.
    bool codiciVeicolo(QStringList &out);
    // Every table and column of the program's schema, each of the type the program writes,
    // judged as the run begins (inside the transaction of the marks when there is one): a
    // column another program dropped or declared of another type is the error of the file
    // short of it (errore(): strutturaMancante, each column once with its table), never
    // values the run does not find.
    bool schemaIntero();

    // The exportable marks, written inside one transaction: the loader's own, or the
    // caller's when one is open on the connection (the caller then commits it).
    bool iniziaTransazione();
    bool confermaTransazione();
    void annullaTransazione();
    bool azzeraMarche();             // every declaration of the database
    bool marca(qint64 saID);

    const DbError &errore() const { return err_; }
    // Statement executions so far (the selection, the tables' columns, the reference
    // tables, the reads and the marks).
    int esecuzioni() const;

private:
    // The loader, the tables' columns, the judges and the rules, once per run.
    bool prepara();
    // The reference lists the stored values are checked against, the names of places
    // and activities and the sender's values, read once.
    bool riferimenti();
    bool prepara(Comando &i, const QString &sql);
    bool fallita(const Comando &i);
    // The registry data of the declaration in memory.
    void leggiTestata(Dichiarazione &d) const;
    // Every value of row `riga` of table `tavola` the file cannot hold, under the title
    // `dove(colonna)`; `tipo` is the row's kind as the writer takes it.
    template <class Titolo>
    void giudica(int tavola, int riga, qint64 tipo, Titolo dove, QList<ValoreFuoriMisura> &out) const;
    // The kind of a row as the writer judges it: its column's whole number (a module's
    // tipoMod, a sheet's srTipo or vfuTipo), 0 when it is not one.
    qint64 genere(int tavola, int riga, int colonna) const;
    void caricaRif(Dichiarazione &d);
    void caricaInt(Dichiarazione &d);
    void caricaAut(Dichiarazione &d);
    void caricaRic(Dichiarazione &d);
    void caricaImb(Dichiarazione &d);
    void caricaRaee(Dichiarazione &d);
    void caricaVfu(Dichiarazione &d);
    // The rows, modules and module rows of the packaging, RAEE or vehicle sheets just
    // made.
    struct Figli;
    void caricaFigli(Figli &f);
    // The RAEE or vehicle sheets of the declaration in the order `ordine` of rows of
    // `tavola`, each one made by `fai`, judged with its kind (its table's kind column) under its
    // title, then their rows, modules and module rows.
    template <class Scheda, class Fai>
    void caricaSchede(int tavola, const std::vector<int> &ordine, QList<Scheda> &schede,
                      qint64 Scheda::*id, QString (*titolo)(const Scheda &), Figli &f, Fai fai);

    Connection &cn_;
    modello::Schemi schemi_;
    modello::Caricatore caricatore_;
    modello::Dichiarazione letta_;
    bool pronto_ = false;
    std::unique_ptr<Comando> azzera_, marca_;
    tracciato::Riferimenti rif_;
    std::array<tracciato::ControlloRighe, modello::NumeroTavole> giudici_;
    std::array<RegoleFinestre, modello::NumeroTavole> regole_;
    RigheRipetute ripImb_, ripRaee_, ripVfu_;
    ComuniNoti comuni_;
    // The values of the sender (the header of every file) the file cannot hold, and its
    // fiscal code when of the wrong form, read once a run: an error of every declaration
    // checked, as the export refuses the whole run.
    QList<ValoreFuoriMisura> mittente_;
    QList<ValoreRifiutato> mittenteErrato_;
    bool mittenteLetto_ = false;
    QHash<QByteArray, QString> province_;   // chiaveConfronto(prvIstat) → prvDesc
    QHash<QString, QString> attivita_;      // attCod in lower case → attCod
    int esecuzioniExtra_ = 0;
    bool transazione_ = false;
    DbError err_;
};

} // namespace verifica
