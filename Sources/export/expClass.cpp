/*
 * Turns the declarations stored in the database into the fixed-length lines of the export file and
 * builds the header line that counts them. prepara must succeed first: it checks the sender and
 * prepares each statement together with the check of the values it reads. dichiarazione then reads
 * one declaration at a time into reused tables, writes its records through aggiungi, riserva and
 * sostituisci, and hands over its lines and counts only when it is complete. testata comes last,
 * because it needs the counters of the whole run. A value that its field cannot hold stops the
 * work with an exception instead of being altered.
 */
#include "expClass.h"
#include "expSezioni.h"
#include "cp1252.h"
#include "itformat.h"
#include "tracciato.h"
#include "verificaEtichette.h"
#include <QMap>

namespace esporta {


namespace {
// The sections after the intermediation sheets: packaging, RAEE, vehicles, unless a
// caller replaces or removes one with registraSezione.
QMap<int, FabbricaSezione> &fabbriche()
{
    // Filled from sezioniPredefinite at the first call and then shared by the whole process. A
    // change made by registraSezione reaches the expClass objects prepared afterwards; those
    // already prepared keep the sections they built.
    static QMap<int, FabbricaSezione> f = sezioniPredefinite();
    return f;
}

QString erroreDb(const DbError &e) { return QStringLiteral("Esportazione non eseguita: ") + e.message; }

// The slot map of the MAT sheet (columns msQta01..msQta24 of SezAnag).
constexpr std::array<int, 25> MappaMat = {1,  2,  3,  4,  5,  6,  8,  9,  7,  10, 11, 12, 13,
                                          14, 15, 17, 18, 19, 20, 0,  16, 21, 22, 23, 24};
} // namespace

// ---- Comandi -------------------------------------------------------------------------------

Comando *Comandi::nuovo(Connection &cn, const QString &sql, QString *errore)
{
    // The list owns the statement and the caller gets a plain pointer, valid as long as this
    // Comandi lives: the object sits on the heap, so it does not move when the list grows. A
    // statement that cannot be prepared is destroyed on return and never enters the list.
    auto c = std::make_unique<Comando>();
    if (!c->prepara(cn, sql)) {
        if (errore) *errore = c->errore().message;
        return nullptr;
    }
    lista_.push_back(std::move(c));
    return lista_.back().get();
}

int Comandi::esecuzioni() const
{
    int n = 0;
    for (const auto &c : lista_) n += c->esecuzioni();
    return n;
}

// ---- Tabella ------------------------------------------------------------------------------

void Tabella::carica(Comando &ist, const Params &valori)
{
    // Reloading replaces the earlier rows, so references taken with valore() before this call must
    // not be used after it. The table also keeps a pointer to the statement, which has to outlive
    // it.
    valori_.clear();
    righe_ = 0;
    ist_ = &ist;
    colonne_ = ist.colonne();
    if (!ist.esegui(valori)) throw Rifiuto{erroreDb(ist.errore())};
    // Cells are stored flat, row after row, in the order valore() computes its index from.
    // prossima() gives false at the end of the rows and on a failure alike, hence the check after
    // the loop: without it a read broken halfway would pass for a shorter table.
    while (ist.prossima()) {
        for (int i = 0; i < colonne_; ++i) valori_.push_back(ist.valore(i));
        ++righe_;
    }
    if (ist.errore().isError()) throw Rifiuto{erroreDb(ist.errore())};
}

// Loads like the plain carica and also checks each row against what the file can hold. A bad value
// is not thrown from here but left in scartato, so that the caller can first establish which
// declaration the message must name. Only database failures throw.
void Tabella::carica(Comando &ist, const Params &valori, const ControlloLettura &controllo, const tracciato::Riferimenti &rif,
                     Scartato *scartato)
{
    valori_.clear();
    righe_ = 0;
    ist_ = &ist;
    colonne_ = ist.colonne();
    if (!ist.esegui(valori)) throw Rifiuto{erroreDb(ist.errore())};
    Value padrePrima;
    while (ist.prossima()) {
        // The index of this row's first cell. The lambda below works from the index and not from a
        // pointer, since valori_ may move its cells while it grows.
        const size_t base = valori_.size();
        for (int i = 0; i < colonne_; ++i) valori_.push_back(ist.valore(i));
        ++righe_;
        // The remaining rows are still loaded, so the table is complete even when a value was
        // refused.
        if (scartato->colonna) continue;   // the first one is enough to name
        auto valore = [&](int i) -> const Value & { return valori_[base + size_t(i)]; };
        // The kind decides which columns of the row are checked. Without a kind column it is the
        // statement's fixed one; a null or non-numeric kind counts as 0, so such a row is still
        // checked and not skipped.
        qint64 tipo = controllo.tipo;
        if (controllo.colonnaTipo >= 0) {
            const Value &t = valore(controllo.colonnaTipo);
            tipo = t.isNull() || !t.isNumeric() ? 0 : t.toLong();
        }
        // A parent repeated over its children's rows is checked on its first row.
        bool ripetuto = false;
        if (controllo.ripetuto >= 0 && controllo.colonnaPadre >= 0) {
            const Value &padre = valore(controllo.colonnaPadre);
            // The test on righe_ matters on the first row: padrePrima starts null, and a first row
            // with a null parent would otherwise look repeated and never have its parent's columns
            // checked. Rows of one parent must arrive next to each other, as the statement's ORDER
            // BY makes them.
            ripetuto = righe_ > 1 && padre == padrePrima;
            padrePrima = padre;
        }
        // (two groups: the parent's and the child's; on a repeated row only the child's)
        const int solo = ripetuto ? 1 - controllo.ripetuto : -1;
        // With ripetuto 0, as for the MG modules, the second row of a module gives solo = 1 - 0 =
        // 1 and only the operation's columns are checked; on a first row solo is -1 and both
        // groups are. The kind is kept because the column's label in the message depends on it.
        if (!controllo.righe.controlla(valore, tipo, rif, &scartato->colonna, &scartato->difetto, solo)) scartato->tipo = tipo;
    }
    if (ist.errore().isError()) throw Rifiuto{erroreDb(ist.errore())};
}

bool ControlloLettura::completo(QString *errore) const
{
    // A column the check expects but the statement does not read would go unchecked into the file,
    // so prepara stops on it before any declaration is written.
    const QStringList m = righe.mancanti();
    if (m.isEmpty()) return true;
    if (errore) *errore = QStringLiteral("la lettura non riporta le colonne ") + m.join(QStringLiteral(", "));
    return false;
}

const Value &Tabella::valore(int riga, int colonna) const
{
    // A row or column out of range, a negative one included, reads as one shared null value, so
    // callers need no test of their own. Otherwise the index is row times columns plus column:
    // with 3 columns, row 2 and column 1 give 2 * 3 + 1 = 7.
    static const Value nullo;
    if (riga < 0 || riga >= righe_ || colonna < 0 || colonna >= colonne_) return nullo;
    return valori_[size_t(riga) * size_t(colonne_) + size_t(colonna)];
}

// ---- expClass -------------------------------------------------------------------------------

expClass::expClass(Connection &cn, int annoDichiarazione) : cn_(cn), anno_(annoDichiarazione) {}
expClass::~expClass() = default;

void expClass::registraSezione(int ordine, FabbricaSezione fabbrica)
{
    // The number is both the key and the place in the file: prepara goes through the map in
    // ascending order. Registering a number already present replaces its section, and an empty
    // factory removes it.
    if (fabbrica) fabbriche().insert(ordine, std::move(fabbrica));
    else fabbriche().remove(ordine);
}

int expClass::esecuzioni() const
{
    // Adds the executions of the sections' own statements, which are kept apart from istruzioni_.
    int n = istruzioni_.esecuzioni();
    for (const auto &s : sezioni_) n += s->esecuzioni();
    return n;
}

int expClass::totale() const
{
    // Counts the lines of the declarations completed so far: contatori_ changes only at the end of
    // dichiarazione. The header line is not among them.
    int t = 0;
    for (int c : contatori_) t += c;
    return t;
}

// To be called once, and with success, before dichiarazione or testata, which use the statements,
// the sender and the reference lists without testing them. A second call would add the sections
// again. Failures are reported through errore and a false result; the statements already prepared
// stay with istruzioni_.
bool expClass::prepara(QString *errore)
{
    auto prep = [&](const QString &sql) { return istruzioni_.nuovo(cn_, sql, errore); };
    // The sender first: without it no header can be written.
    Comando *qMitt = prep(QStringLiteral(
        "SELECT Setup.*, Province.prvSigla, Comuni.comDesc FROM (Setup INNER JOIN Province ON Setup.prvIstat = Province.prvIstat) "
        "INNER JOIN Comuni ON (Setup.comIstat = Comuni.comIstat) AND (Province.prvIstat = Comuni.prvIstat) "
        "ORDER BY Setup.rowid LIMIT 1"));
    if (!qMitt) return false;
    // carica throws a message that already opens with "Esportazione non eseguita"; here the bare
    // database message is taken from the statement, as the other failures of prepara give it.
    try {
        mittente_.carica(*qMitt, {});
    } catch (const Rifiuto &r) {
        if (errore) *errore = qMitt->errore().message;
        return false;
    }
    // No row means an empty Setup, but also a sender whose province or municipality is not in the
    // reference tables, because both joins are inner ones.
    if (mittente_.righe() == 0) {
        if (errore) *errore = QStringLiteral("dati dell'utente registrato (mittente) non trovati.");
        return false;
    }
    // The sender's texts go into the header as they are: never cut, never a character
    // changed into another.
    {
        // Widths and order repeat those testata writes these fields with, from 16 characters for
        // codFisc to 60 for email. The two lists must change together, otherwise a text accepted
        // here might not fit in the header.
        struct Campo { const char *colonna; int larghezza; bool codice; const char *etichetta; };
        static constexpr Campo campi[] = {
            {"codFisc", 16, true, "Codice fiscale"}, {"ragSoc", 60, false, "Nome o ragione sociale"}, {"via", 30, false, "Via"},
            {"civico", 10, false, "Civico"},         {"cap", 5, true, "C.A.P."},                     {"comDesc", 30, false, "Comune"},
            {"prvSigla", 2, true, "Prov."},          {"prefTel", 5, false, "Prefisso telefonico"},  {"telefono", 10, false, "N° telefonico"},
            {"email", 60, false, "E-Mail"}};
        // None of these fields is looked up in a reference list, so an empty set is enough and the
        // real one can be loaded later.
        tracciato::Riferimenti nessuno;
        for (const Campo &c : campi) {
            tracciato::Colonna col;
            col.forma = c.codice ? tracciato::Forma::Codice : tracciato::Forma::Testo;
            col.larghezza = quint8(c.larghezza);
            tracciato::Difetto d;
            // The check itself supplies the value and the reason for the message. Only the first
            // bad field is named; the next one appears when the export is repeated.
            if (tracciato::valoreAmmesso(col, mittente_.valore(0, c.colonna), Value(), nessuno, &d)) continue;
            if (errore)
                *errore = QStringLiteral("dati dell'utente registrato (mittente), campo \"%1\": il valore \"%2\" non può essere scritto "
                                         "nel file di esportazione (%3).\r\rCorreggere i dati dell'utente registrato e ripetere "
                                         "l'esportazione.")
                              .arg(QString::fromUtf8(c.etichetta), d.valore, d.motivo);
            return false;
        }
    }
    // Renumbered municipalities.
    Comando *qCom = prep(QStringLiteral(
        "SELECT prvIstat, comIstat, newComIstat FROM Comuni WHERE NOT newComIstat IS NULL ORDER BY prvIstat, comIstat"));
    if (!qCom) return false;
    // Read once for the whole run: luogo receives this list for every place written, so a
    // municipality with a new code is handled the same way in all records.
    if (!qCom->esegui({})) {
        if (errore) *errore = qCom->errore().message;
        return false;
    }
    while (qCom->prossima())
        rinnovati_.aggiungi(qCom->valore(0).toLong(), qCom->valore(1).toLong(), qCom->valore(2).toString());
    if (qCom->errore().isError()) {
        if (errore) *errore = qCom->errore().message;
        return false;
    }

    // Each statement below takes the declaration's id as its only parameter. The ORDER BY clauses
    // end with the row's own id, so that rows equal in the other columns keep a fixed order: sheet
    // and row numbers in the file come from the position in the result, and a repeated export must
    // give the same ones.
    if (!(qAna_ = prep(QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?")))) return false;
    if (!(qAut_ = prep(QStringLiteral("SELECT * FROM SaAut WHERE saID = ? ORDER BY suID")))) return false;
    if (!(qRic_ = prep(QStringLiteral("SELECT * FROM SezRic WHERE saID = ? ORDER BY scFraz, scID")))) return false;
    if (!(qRif_ = prep(QStringLiteral("SELECT * FROM SezRif WHERE saID = ? ORDER BY rifCod, RifID")))) return false;
    // The modules of ModRif are shared out among three statements by tipoMod: below 4 or null
    // here, 4 in qMG_, 5 and above in qBC_. A kind of 3 is read here, a 7 with the RE modules. The
    // conditions must keep covering each kind once, or a module would vanish or be written twice.
    // The left join keeps modules that have no nation.
    if (!(qBB_ = prep(QStringLiteral(
              "SELECT ModRif.*, Nazioni.nazDesc FROM (ModRif INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID) "
              "LEFT JOIN Nazioni ON ModRif.nazID = Nazioni.nazID "
              // A module of no known kind is read here or with the RE modules, and
              // refused by its kind's check instead of being left out.
              "WHERE SezRif.saID = ? AND (ModRif.tipoMod < 4 OR ModRif.tipoMod IS NULL) "
              // Sheets as their index gives them, then the modules in the order of
              // theirs: rows arrive sorted, nothing to sort.
              "ORDER BY SezRif.rifCod, SezRif.RifID, ModRif.tipoMod, ModRif.Privati, ModRif.mrID"))))
        return false;
    // The RE and MG modules name the columns their lines use: a season holds hundreds of
    // thousands of them, and every column read costs.
    if (!(qBC_ = prep(QStringLiteral(
              "SELECT ModRif.mrID, ModRif.RifID, ModRif.tipoMod, ModRif.Privati, ModRif.prvIstat, ModRif.comIstat, "
              "ModRif.qtaMod, ModRif.umiMod "
              "FROM ModRif INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID "
              "WHERE SezRif.saID = ? AND ModRif.tipoMod >= 5 ORDER BY ModRif.RifID, ModRif.mrID"))))
        return false;
    // One row per operation, with the module's columns repeated on each; a module without
    // operations still gives one row, with null operation columns. Ordering by RifID and mrID
    // keeps the rows of a module together, which both esportaSezRif and the repeated-parent check
    // depend on.
    if (!(qMG_ = prep(QStringLiteral(
              "SELECT ModRif.mrID, ModRif.RifID, ModRif.tipoMod, ModRif.Privati, ModRif.qtaMod, ModRif.umiMod, ModRif.qtaDep, "
              "ModRif.umiDep, ModRif.qtaSmalt, ModRif.umiSmalt, ModRif.qta191, ModRif.umi191, ModRif.discDep, ModRif.disc191, "
              "RecRif.rrID, RecRif.Posizione, RecRif.Codice, RecRif.qta, RecRif.umi "
              "FROM (ModRif INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID) LEFT JOIN RecRif ON ModRif.mrID = RecRif.mrID "
              "WHERE SezRif.saID = ? AND ModRif.tipoMod = 4 "
              "ORDER BY ModRif.RifID, ModRif.mrID, RecRif.Posizione, RecRif.Codice, RecRif.rrID"))))
        return false;
    if (!(qInt_ = prep(QStringLiteral("SELECT * FROM SezInt WHERE saID = ? ORDER BY rifCod, IntID")))) return false;
    // The modules come sorted by their sheet's IntID, not by rifCod as the sheets do:
    // esportaSezInt finds them by id and needs only the rows of one sheet to be adjacent.
    if (!(qDB_ = prep(QStringLiteral(
              "SELECT ModInt.*, Nazioni.nazDesc FROM (ModInt INNER JOIN SezInt ON ModInt.IntID = SezInt.IntID) "
              "LEFT JOIN Nazioni ON ModInt.nazID = Nazioni.nazID "
              "WHERE SezInt.saID = ? ORDER BY ModInt.IntID, ModInt.tipoMod, ModInt.miID"))))
        return false;

    // The stored values every statement reads, checked against the list of what the
    // file can hold; the reference lists they are checked against.
    {
        DbError e;
        if (!rif_.carica(cn_, &e)) {
            if (errore) *errore = e.message;
            return false;
        }
    }
    // Bit n stands for kind n. Kinds 0 to 3 give 1 + 2 + 4 + 8 = 15; bit 0 is included because a
    // null kind is read as 0 and must be checked too.
    constexpr quint16 finoA3 = quint16((1u << 0) | (1u << 1) | (1u << 2) | (1u << 3));
    // One row per statement: which check to fill, from which statement and table, and how the kind
    // of a row is known.
    struct Impianto {
        // A reference to the member, so the loop fills cAna_, cAut_ and the others directly.
        ControlloLettura &c;
        Comando *ist;
        const char *tabella;
        const char *tipo;       // the column of the row's kind
        qint64 fisso;           // or the one kind the statement reads
        quint16 tipi;
        const char *operazioni; // the operation rows joined to it (ModRif MG)
    };
    // The masks follow the WHERE clauses above: ~0x1F clears bits 0 to 4 and leaves kind 5 and
    // above for qBC_, 1 << 4 leaves kind 4 for qMG_. qBC_ does not need the kind of each row, so
    // all its rows are checked as kind 5.
    for (const Impianto &i : {Impianto{cAna_, qAna_, "SezAnag", nullptr, 0, 0xFFFF, nullptr},
                              Impianto{cAut_, qAut_, "SaAut", nullptr, 0, 0xFFFF, nullptr},
                              Impianto{cRic_, qRic_, "SezRic", nullptr, 0, 0xFFFF, nullptr},
                              Impianto{cRif_, qRif_, "SezRif", nullptr, 0, 0xFFFF, nullptr},
                              Impianto{cBB_, qBB_, "ModRif", "tipoMod", 0, finoA3, nullptr},
                              Impianto{cBC_, qBC_, "ModRif", nullptr, 5, quint16(~0x1Fu), nullptr},
                              Impianto{cMG_, qMG_, "ModRif", nullptr, 4, 1u << 4, "RecRif"},
                              Impianto{cInt_, qInt_, "SezInt", nullptr, 0, 0xFFFF, nullptr},
                              Impianto{cDB_, qDB_, "ModInt", "tipoMod", 0, 0xFFFF, nullptr}}) {
        i.c.righe.aggiungi(*i.ist, i.tabella, "", nullptr, i.tipi);
        if (i.tipo) i.c.colonnaTipo = i.ist->colonna(i.tipo);
        i.c.tipo = i.fisso;
        if (i.operazioni) {
            // The order of the two aggiungi calls matters: the module's columns form group 0 and
            // the operation's group 1, and ripetuto = 0 says that the first group is the one
            // repeated over the rows. mrID tells when a new module begins.
            i.c.righe.aggiungi(*i.ist, i.operazioni, "", "rrID", i.tipi);
            i.c.ripetuto = 0;
            i.c.colonnaPadre = i.ist->colonna("mrID");
        }
        if (!i.c.completo(errore)) return false;
    }

    // Ascending key order, which becomes the order of the sections in each declaration. A factory
    // may return nothing, and its section is then left out; one that cannot prepare its statements
    // fails the whole preparation.
    for (auto it = fabbriche().constBegin(); it != fabbriche().constEnd(); ++it) {
        auto s = it.value()();
        if (!s) continue;
        if (!s->prepara(cn_, errore)) return false;
        sezioni_.push_back(std::move(s));
    }
    return true;
}

// Reads one table of the current declaration and refuses it at once if a value cannot be written.
// saID_ and codFisc_ must already be set, as the refusal names the declaration by them.
void expClass::leggi(Comando &ist, Tabella &t, qint64 saID, const ControlloLettura &controllo)
{
    Scartato scartato;
    t.carica(ist, {Value(saID)}, controllo, rif_, &scartato);
    rifiuta(scartato);
}

// Does nothing when the check found no bad value; otherwise it throws. dove and campo are filled
// before messaggio because the message is composed from those two.
void expClass::rifiuta(const Scartato &s) const
{
    if (!s.colonna) return;
    const tracciato::Colonna &c = *s.colonna;
    ValoreNonScrivibile v;
    QString campo;
    // Columns without a place in a record have no field number to give. Field numbers start at 1
    // and the list at 0, so campo 3 is read at index 2.
    if (c.record >= 0 && c.campo > 0) {
        const tracciato::Campo &f = tracciato::campi(c.record).at(c.campo - 1);
        campo = QStringLiteral(", campo n. %1 (posizione %2)").arg(f.numero).arg(f.posizione);
    }
    const QString valore = s.difetto.testo ? QLatin1Char('"') + s.difetto.valore + QLatin1Char('"') : s.difetto.valore;
    v.dove = QStringLiteral("dichiarazione n. %1 (%2), record %3%4, \"%5\": il valore %6")
                 .arg(saID_)
                 .arg(codFisc_, QString::fromLatin1(c.record >= 0 ? tracciato::nomeRecord(c.record) : "?"), campo,
                      verifica::etichettaColonna(c, s.tipo), valore);
    v.campo = s.difetto.motivo;
    v.messaggio = msgValoriNonScrivibili({v});
    throw v;
}

// For a refusal that concerns no single column, such as an operation given twice in one module:
// the caller says what is wrong and why, and the message takes the same form as that of a bad
// value.
void expClass::rifiutaDichiarazione(int tipo, const QString &cosa, const QString &motivo) const
{
    ValoreNonScrivibile v;
    v.dove = QStringLiteral("dichiarazione n. %1 (%2), record %3, %4")
                 .arg(saID_)
                 .arg(codFisc_, QString::fromLatin1(nomeTipo(tipo)), cosa);
    v.campo = motivo;
    v.messaggio = msgValoriNonScrivibili({v});
    throw v;
}

// ---- Lines ------------------------------------------------------------------------------------

Riga expClass::inizia(int tipo) const
{
    // The line grows to its known length by small appends: room for it is made once.
    Riga r;
    // prefisso_ holds year, fiscal code and export id with their separators, so a line starts as
    // "AU;2025;" and goes on with fields that are the same for the whole declaration.
    // dichiarazione must have set it first.
    r.b.reserve(lunghezzaTipo(tipo) + 8);
    r.b += nomeTipo(tipo);
    r.b += prefisso_;
    return r;
}

// The records have a fixed length for each type. A field forgotten, added or given another width
// in one of the writers is therefore caught here, and so is a line break that would split the
// record in two.
void expClass::controlla(int tipo, const QByteArray &riga) const
{
    const int attesa = lunghezzaTipo(tipo);
    if (riga.size() != attesa || riga.contains('\r') || riga.contains('\n'))
        throw Rifiuto{QStringLiteral("Esportazione non eseguita: dichiarazione n. %1 (%2), record %3 di %4 caratteri invece di %5.")
                          .arg(saID_)
                          .arg(codFisc_, QString::fromLatin1(nomeTipo(tipo)))
                          .arg(riga.size())
                          .arg(attesa)};
}

namespace {
// Where a value lies ("dichiarazione n. 2 (CF), record BB, campo n. 16 (posizione 193): il
// valore 99.999.000,000") and what its field holds.
ValoreNonScrivibile valoreNonScrivibile(qint64 saID, const QString &codFisc, int tipo, const Riga &r)
{
    // The code case is recognised by a non-null codiceFuori and is tried first. Among the numbers,
    // three decimals mean a quantity, and the single digit has a text of its own only for the
    // Italian singular.
    ValoreNonScrivibile v;
    const bool codice = !r.codiceFuori.isNull();
    v.campo = codice ? QStringLiteral("il campo vi ha %1 caratteri e un codice non può essere accorciato").arg(r.cifreFuori)
              : r.decimaliFuori == 3 ? QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(r.cifreFuori)
              : r.cifreFuori == 1    ? QStringLiteral("il campo vi ha una cifra e nessun segno")
                                     : QStringLiteral("il campo vi ha %1 cifre e nessun segno").arg(r.cifreFuori);
    const QString valore = codice ? QStringLiteral("\"") + r.codiceFuori + QLatin1Char('"') : itfmt::fixed(r.valoreFuori, r.decimaliFuori);
    v.dove = QStringLiteral("dichiarazione n. %1 (%2), record %3, campo n. %4 (posizione %5): il valore %6")
                 .arg(saID)
                 .arg(codFisc, QString::fromLatin1(nomeTipo(tipo)))
                 .arg(r.campoFuori)
                 .arg(r.posizioneFuori)
                 .arg(valore);
    v.messaggio = msgValoriNonScrivibili({v});
    return v;
}

QString msgTroppiRecord(int tipo, int righe)
{
    return QStringLiteral("Esportazione non eseguita: le dichiarazioni scelte scriverebbero %1 record di tipo %2, "
                          "ma il file di esportazione ne può contare al massimo %3 per tipo.\r\r"
                          "Esportare meno dichiarazioni alla volta (quelle di una camera di commercio, o una alla volta).")
        .arg(itfmt::fixed(Currency::fromInt(righe), 0), QString::fromLatin1(nomeTipo(tipo)),
             itfmt::fixed(Currency::fromInt(tracciato::MassimoContatore), 0));
}

} // namespace

// Each value in the list counts as one declaration in the plural text, so callers put in one per
// declaration. Only dove and campo are used, which lets a caller fill messaggio from this result.
QString msgValoriNonScrivibili(const QList<ValoreNonScrivibile> &valori)
{
    if (valori.size() == 1)
        return QStringLiteral("Esportazione non eseguita: ") + valori.first().dove +
               QStringLiteral(" non può essere scritto nel file di esportazione (") + valori.first().campo +
               QStringLiteral(").\r\rCorreggere il dato e verificare la dichiarazione prima di esportarla.");
    QString m = QStringLiteral("Esportazione non eseguita: %1 dichiarazioni hanno valori che non possono essere scritti "
                               "nel file di esportazione:")
                    .arg(valori.size());
    for (const ValoreNonScrivibile &v : valori) m += QStringLiteral("\r- ") + v.dove + QStringLiteral(" (") + v.campo + QStringLiteral(");");
    // Each item ends with a semicolon; the last one is dropped so that the full stop can take its
    // place: "- A (x);" and "- B (y);" end as "(y)." in the message.
    m.chop(1);
    return m + QStringLiteral(".\r\rCorreggere i dati e verificare le dichiarazioni prima di esportarle.");
}

void controllaContatori(const std::array<int, NumeroTipi> &contatori)
{
    // A count equal to the maximum still passes. The check covers each type by itself, not the
    // total.
    for (int i = 0; i < NumeroTipi; ++i)
        if (contatori[size_t(i)] > tracciato::MassimoContatore) throw Rifiuto{msgTroppiRecord(i, contatori[size_t(i)])};
}

void expClass::rifiutaValore(int tipo, const Riga &r) const
{
    throw valoreNonScrivibile(saID_, codFisc_, tipo, r);
}

// The field check comes before the length check, so that a value out of range is named with its
// field instead of as a line of wrong length. Both throw before anything is stored, so a refused
// line is neither appended nor counted. It works only while dichiarazione is running, because
// righe_ points to that declaration's lines.
void expClass::aggiungi(int tipo, Riga &r)
{
    if (r.campoFuori > 0) rifiutaValore(tipo, r);
    controlla(tipo, r.b);
    // A character the file cannot represent does not stop the export: it was replaced in the line,
    // and a warning gives its position.
    for (int p : r.nonRappresentabili)
        avvisi_ << QStringLiteral("Dichiarazione n. %1 (%2), record %3, posizione %4: carattere non rappresentabile sostituito con \"?\".")
                       .arg(saID_)
                       .arg(codFisc_, QString::fromLatin1(nomeTipo(tipo)))
                       .arg(p);
    // The line is counted for the declaration only; the run's counters take it over when the
    // declaration is complete.
    righe_->append(r.b);
    ++contatoriDich_[size_t(tipo)];
}

int expClass::riserva(int tipo)
{
    // One shared line of blanks per type, replaced by sostituisci.
    static const std::array<QByteArray, NumeroTipi> bianche = [] {
        // Built once and shared: reserving a line copies no characters.
        std::array<QByteArray, NumeroTipi> b;
        for (int i = 0; i < NumeroTipi; ++i) b[size_t(i)] = QByteArray(lunghezzaTipo(i), ' ');
        return b;
    }();
    // Reserves the place of a record that must precede lines on which its contents depend, and
    // returns its index. The blanks are not counted: the count comes with sostituisci, which has
    // to follow for each reserved line, or the blanks would stay in the file.
    righe_->append(tipo >= 0 && tipo < NumeroTipi ? bianche[size_t(tipo)] : QByteArray());
    return int(righe_->size()) - 1;
}

// aggiungi puts the finished line at the end, and takeLast moves it from there over the blanks, so
// the number of lines does not change. With a BA reserved at 7 and modules up to 11, the line goes
// to 12 and then back to 7. Indexes of other reserved lines stay valid.
void expClass::sostituisci(int indice, int tipo, Riga &r)
{
    // Checked and counted like any line, then put over its reserved blanks.
    aggiungi(tipo, r);
    (*righe_)[indice] = righe_->takeLast();
}

// Looks the columns up by name once, so that loops over many modules read by position. The
// positions hold for tables loaded from the same statement.
ColonneSoggetto::ColonneSoggetto(const Tabella &t)
    : codFisc(t.colonna("codFisc")), mbFlag(t.colonna("mbFlag")), privati(t.colonna("Privati")),
      ragSoc(t.colonna("ragSoc")), prvIstat(t.colonna("prvIstat")), comIstat(t.colonna("comIstat")),
      via(t.colonna("via")), civico(t.colonna("civico")), cap(t.colonna("cap")), qtaMod(t.colonna("qtaMod")),
      umiMod(t.colonna("umiMod")), nazDesc(t.colonna("nazDesc")), regCE(t.colonna("regCE"))
{
}

// For callers with few rows: it looks up all the column names at every call. Loops over many
// modules build ColonneSoggetto once and call the other form.
void expClass::soggetto(Riga &r, const Rec &m, int variante) const { soggetto(r, *m.t, m.r, ColonneSoggetto(*m.t), variante); }

// The fields shared by the records that describe a subject, in the order of the file, so the calls
// cannot be rearranged. variante 1 adds mbFlag after the fiscal code; variante 2 adds no field but
// may leave the name empty; other values write the name as stored.
void expClass::soggetto(Riga &r, const Tabella &t, int i, const ColonneSoggetto &c, int variante) const
{
    r.codice(t.valore(i, c.codFisc), 16);
    if (variante == 1) r.flag(t.valore(i, c.mbFlag));
    if (variante == 2) {
        // The name is written only when Privati is present and 0. With Privati null or not zero
        // the field is still there, 60 characters wide, but empty.
        const Value &privati = t.valore(i, c.privati);
        r.testo(!privati.isNull() && privati.toLong() == 0 ? t.valore(i, c.ragSoc) : Value(), 60);
    } else {
        r.testo(t.valore(i, c.ragSoc), 60);
    }
    r.luogo(t.valore(i, c.prvIstat), t.valore(i, c.comIstat), &rinnovati_);
    r.testo(t.valore(i, c.via), 30);
    r.testo(t.valore(i, c.civico), 6);
    r.testo(t.valore(i, c.cap), 5);
    r.quantita(t.valore(i, c.qtaMod), t.valore(i, c.umiMod));
    r.codice(t.valore(i, c.nazDesc), 20);
    r.codice(t.valore(i, c.regCE), 6);
}

// mappa gives, for each of the 25 places in the record, the number of the column pair to write
// there. With MappaMat the ninth place takes column 7, the twentieth is a fixed zero and the
// twenty-first takes column 16.
void expClass::materiali(const Rec &riga, const QByteArray &sezione, const std::array<int, 25> &mappa)
{
    using tracciato::colonnaMateriale;
    // The record exists only if at least one mapped quantity is neither null nor zero. A unit of
    // measure without a quantity does not call for one.
    bool scrivi = false;
    for (int n : mappa) {
        if (n == 0) continue;
        const Value v = riga[colonnaMateriale(true, n)];
        if (!v.isNull() && !v.toCurrency().isZero()) {
            scrivi = true;
            break;
        }
    }
    if (!scrivi) return;
    Riga r = inizia(MA);
    r.grezzo(sezione);
    for (int n : mappa) {
        // A place with no column behind it still needs its characters, otherwise the following
        // ones would shift and controlla would refuse the line.
        if (n == 0) r.grezzo("0000000,000;0;");
        else r.quantita(riga[colonnaMateriale(true, n)], riga[colonnaMateriale(false, n)]);
    }
    aggiungi(MA, r);
}

// ---- The declaration ----------------------------------------------------------------------------

void expClass::dichiarazione(qint64 saID, const QDateTime &ora, QList<QByteArray> &righe)
{
    // Writes one declaration and appends its lines to righe. The lines are gathered in a list of
    // their own, so that an exception at any point leaves the caller's list and the run's counters
    // as they were.
    Tabella &ana = tAna_;
    Scartato scartato;
    // Read with carica and not with leggi, which would refuse a bad value at once and name the
    // previous declaration: saID_ and codFisc_ are set just below, and rifiuta is called only
    // after them.
    ana.carica(*qAna_, {Value(saID)}, cAna_, rif_, &scartato);
    contaSezioni.fill(0);
    // An id with no row in SezAnag writes nothing and is no error here; the section counters have
    // already been cleared.
    if (ana.righe() == 0) return;
    QList<QByteArray> proprie;
    righe_ = &proprie;
    contatoriDich_.fill(0);
    saID_ = saID;
    const Rec a{&ana, 0};
    codFisc_ = a["codFisc"].toString();
    rifiuta(scartato);
    // The same text goes into each line of the declaration, so it is composed once. Replaced
    // characters are not collected here (nullptr) but further down, so that they are reported once
    // and not for each line.
    prefisso_ = ';' + QByteArray::number(anno_).rightJustified(4, '0') + ';' +
                codificaTesto(a["codFisc"], 16, nullptr) + ';' + idEsportazione(saID, ora) + ';';
    // The fiscal code of the prefix is a code: never cut.
    if (!tracciato::codiceScrivibile(codFisc_, tracciato::LarghezzaCodiceFiscale)) {
        // Builds a line up to the fiscal code alone, so that the refusal is worded like that of
        // any other code.
        Riga r(nomeTipo(AA) + ';' + QByteArray::number(anno_).rightJustified(4, '0') + ';');
        r.codice(a["codFisc"], tracciato::LarghezzaCodiceFiscale);
        rifiutaValore(AA, r);
    }
    // The fiscal code of the prefix is not cleaned: a CR or LF in it refuses the line.
    {
        QString cf = codFisc_.left(16);
        if (cf.contains(QLatin1Char('\r')) || cf.contains(QLatin1Char('\n'))) {
            // The line is made only to be refused: with a CR in it controlla throws whatever its
            // length, so the code below runs only with a fiscal code free of line breaks.
            Riga r = inizia(AA);
            r.grezzo(QByteArray(1, '\r'));
            controlla(AA, r.b);
        }
    }
    {
        QList<int> sostituiti;
        // The offset 8 is what precedes the fiscal code in the line: "AA;2025;" is 2 + 1 + 4 + 1
        // characters. The positions in the warnings are thus those in the record.
        codificaTesto(a["codFisc"], 16, &sostituiti, 8);
        for (int p : sostituiti)
            avvisi_ << QStringLiteral("Dichiarazione n. %1 (%2), record AA, posizione %3: carattere non rappresentabile sostituito con \"?\".")
                           .arg(saID)
                           .arg(codFisc_)
                           .arg(p);
    }

    scriviAA(a);
    // AB holds the number of sheets in each section, known only after all of them are written, but
    // its place is right after AA. Its blanks are reserved here and scriviAB fills them last,
    // after the sections, which may raise contaSezioni too.
    const int ab = riserva(AB);
    esportaSaAut(saID);
    esportaSezRic(saID);
    esportaSezRif(saID);
    materiali(a, "RIF;00;", MappaMat);
    esportaSezInt(saID);
    for (auto &s : sezioni_) s->scrivi(*this, saID);
    scriviAB(ab);

    righe_ = nullptr;
    // The header counts each record type in five digits: a run that goes beyond stops
    // here, before its header could be written.
    std::array<int, NumeroTipi> dopo = contatori_;
    // The sum is tried on a copy. With 99990 lines of a type already written and 15 more in this
    // declaration, 100005 would need a sixth digit: controllaContatori throws, and neither righe
    // nor contatori_ has changed.
    for (int i = 0; i < NumeroTipi; ++i) dopo[size_t(i)] += contatoriDich_[size_t(i)];
    controllaContatori(dopo);
    righe += proprie;
    contatori_ = dopo;
}

// The order of the calls is the order of the fields in the record. A field left out or given
// another width changes the length of the line, and aggiungi then refuses it.
void expClass::scriviAA(const Rec &a)
{
    Riga r = inizia(AA);
    r.codice(a["attIstat"], 6);
    r.numero(a["REA"], tracciato::CifreREA);
    r.numero(a["Addetti"], tracciato::CifreAddetti);
    r.testo(a["ragSoc"], 60);
    r.luogo(a["prvIstat"], a["comIstat"], &rinnovati_);
    r.testo(a["via"], 30);
    r.testo(a["civico"], 6);
    r.testo(a["cap"], 5);
    r.testo(a["prefTel"], 5);
    r.testo(a["telefono"], 10);
    r.luogo(a["slPrvIstat"], a["slComIstat"], &rinnovati_);
    r.testo(a["slVia"], 30);
    r.testo(a["slCivico"], 6);
    r.testo(a["slCap"], 5);
    r.testo(a["slPrefTel"], 5);
    r.testo(a["slTelefono"], 10);
    r.testo(a["saCognome"], 25);
    r.testo(a["saNome"], 25);
    r.data(a["saDataComp"]);
    r.numero(a["Mesi"], tracciato::CifreMesi);
    r.flag(a["saAnnulla"]);
    r.data(a["saDataPrec"]);
    aggiungi(AA, r);
}

// Called after all the sections, with the index riserva gave for AB. Here contaSezioni[0] counts
// the waste sheets, [1] the intermediation sheets, [8] the AU rows and [9] the AR rows; the others
// stay 0 unless a section raises them.
void expClass::scriviAB(int indice)
{
    // One width per counter, in the order of contaSezioni. A count that does not fit is refused
    // and not cut: contaSezioni[8] has 2 digits, so 100 rows of AU would stop the declaration.
    static constexpr int larghezze[10] = {6, 6, 1, 1, 1, 2, 2, 1, 2, 2};
    Riga r = inizia(AB);
    for (int i = 0; i < 10; ++i) r.numero(Value(contaSezioni[size_t(i)]), larghezze[i]);
    // An empty text of 181 characters brings the record to its fixed length.
    r.testo(Value(), 181);
    sostituisci(indice, AB, r);
}

void expClass::esportaSaAut(qint64 saID)
{
    // The same table serves esportaSezRic next. That works because all the rows are written before
    // the method returns; nothing may keep a reference to them.
    Tabella &t = tSA_;
    leggi(*qAut_, t, saID, cAut_);
    for (int i = 0; i < t.righe(); ++i) {
        const Rec s{&t, i};
        ++contaSezioni[8];
        Riga r = inizia(AU);
        // The row's number is its position in the result, starting from 1, so it depends on the
        // order by suID.
        r.numero(Value(i + 1), 4);
        r.testo(s["suEstremi"], 20);
        r.data(s["suDataRil"]);
        r.data(s["suDataScad"]);
        r.numero(s["suEnte"], tracciato::CifreEnte);
        r.numero(s["suTipo"], tracciato::CifreTipoAut);
        r.flag(s["suRinnovo"]);
        r.testo(Value(elencoOperazioni(s["suRecupero"], QLatin1Char('R'), 13)), 50);
        r.testo(Value(elencoOperazioni(s["suSmaltimento"], QLatin1Char('D'), 15)), 50);
        r.flag(s["suVFU"]);
        r.flag(s["suRAEE"]);
        r.flag(s["suEoW"]);
        r.flag(s["Incenerimento"]);
        r.numero(s["incQta"], tracciato::CifreQtaAut);
        r.numero(s["incRifP"], tracciato::CifreQtaAut);
        r.numero(s["incRifNP"], tracciato::CifreQtaAut);
        r.flag(s["Coincenerimento"]);
        r.numero(s["conQta"], tracciato::CifreQtaAut);
        r.numero(s["conRifP"], tracciato::CifreQtaAut);
        r.numero(s["conRifNP"], tracciato::CifreQtaAut);
        r.numero(s["crClass1"], tracciato::CifreClasse);
        r.numero(s["crQta1"], tracciato::CifreQtaAut);
        r.numero(s["crClass2"], tracciato::CifreClasse);
        r.numero(s["crQta2"], tracciato::CifreQtaAut);
        r.numero(s["crClass3"], tracciato::CifreClasse);
        r.numero(s["crQta3"], tracciato::CifreQtaAut);
        r.data(s["emasData"]);
        r.testo(s["emasNumb"], 9);
        r.data(s["iso14000"]);
        aggiungi(AU, r);
    }
}

void expClass::esportaSezRic(qint64 saID)
{
    Tabella &t = tSA_;
    leggi(*qRic_, t, saID, cRic_);
    for (int i = 0; i < t.righe(); ++i) {
        const Rec s{&t, i};
        ++contaSezioni[9];
        Riga r = inizia(AR);
        r.numero(Value(i + 1), 4);
        r.numero(s["scFraz"], tracciato::CifreFrazione);
        for (const char *f : {"scR3", "scR4", "scR5", "scR9", "scR12", "scR13"}) r.flag(s[f]);
        // The column names are composed: "Ru" and 1 give scRuQta01 and scRuUmi01. Five pairs for
        // each of the two prefixes make ten quantities, in the order of the record.
        for (const char *k : {"Ru", "Ri"})
            for (int n = 1; n <= 5; ++n) {
                const QByteArray q = QByteArray("sc") + k + "Qta0" + QByteArray::number(n);
                const QByteArray u = QByteArray("sc") + k + "Umi0" + QByteArray::number(n);
                r.quantita(s[q.constData()], s[u.constData()]);
            }
        aggiungi(AR, r);
    }
}

void expClass::esportaSezRif(qint64 saID)
{
    // The tables live as long as the run: their room is made once, not per declaration.
    Tabella &fogli = tRif_, &bb = tBB_, &bc = tBC_, &mg = tMG_;
    // All four tables are read and checked before the first line of this section, so a bad value
    // in a module is found before any sheet is written.
    leggi(*qRif_, fogli, saID, cRif_);
    leggi(*qBB_, bb, saID, cBB_);
    leggi(*qBC_, bc, saID, cBC_);
    leggi(*qMG_, mg, saID, cMG_);
    // Module rows grouped by sheet (each query is ordered by sheet first).
    auto gruppi = [](const Tabella &t) {
        // Gives for each RifID the first row and the one after the last. If rows 0 to 2 belong to
        // sheet 7 and row 3 to sheet 9, the result is 7: {0, 3} and 9: {3, 4}. It is correct only
        // if the rows of a sheet are adjacent.
        QHash<qint64, QPair<int, int>> g;
        const int c = t.colonna("RifID");
        for (int i = 0; i < t.righe(); ++i) {
            const qint64 id = t.valore(i, c).toLong();
            auto it = g.find(id);
            if (it == g.end()) g.insert(id, {i, i + 1});
            else it->second = i + 1;
        }
        return g;
    };
    const auto gBB = gruppi(bb), gBC = gruppi(bc), gMG = gruppi(mg);
    // The RT, DR and TE modules are the season's most numerous rows: their columns are
    // found once per declaration, not per field.
    struct {
        ColonneSoggetto soggetto;
        int tipoMod;
        // qta[k] and umi[k] are the quantity and unit of the same pair, and k follows the order of
        // the fields in the record: the two lists must stay parallel.
        std::array<int, 5> qta, umi;
        int discDep, disc191;
    } const cBB{ColonneSoggetto(bb), bb.colonna("tipoMod"),
                {bb.colonna("qtaSmalt"), bb.colonna("qtaDep"), bb.colonna("qta191"), bb.colonna("qtaInc"), bb.colonna("qtaDisc")},
                {bb.colonna("umiSmalt"), bb.colonna("umiDep"), bb.colonna("umi191"), bb.colonna("umiInc"), bb.colonna("umiDisc")},
                bb.colonna("discDep"), bb.colonna("disc191")};

    for (int f = 0; f < fogli.righe(); ++f) {
        const Rec foglio{&fogli, f};
        ++contaSezioni[0];
        const int numero = contaSezioni[0];
        // BA precedes its modules but carries how many there are of each kind, so its place is
        // kept now and the record written at the end of the loop.
        const int ba = riserva(BA);
        const qint64 rifID = foglio["RifID"].toLong();
        const Value rifCod = foglio["rifCod"];
        std::array<int, 4> moduli{};   // 0 RT, 1 RE, 2 TE, 3 DR
        // The start common to the module records: the sheet's number and its code tie each module
        // to its BA.
        auto chiave = [&](int tipo) {
            Riga r = inizia(tipo);
            r.numero(Value(numero), 4);
            r.codice(rifCod, 6);
            return r;
        };

        // A sheet without modules is not in the map; the range {0, 0} then makes the loop run zero
        // times.
        const auto rb = gBB.value(rifID, {0, 0});
        for (int i = rb.first; i < rb.second; ++i) {
            const qint64 tipoMod = bb.valore(i, cBB.tipoMod).toLong();
            Riga r = chiave(BB);
            int conta;
            // Each kind is numbered by itself: RT, RT, DR get 1, 2, 1. The same counters end up in
            // BA, so the numbers and the totals cannot disagree. The last branch can take whatever
            // is left as TE because leggi has already checked the kinds.
            if (tipoMod == 1) { conta = ++moduli[0]; r.grezzo("RT;"); }
            else if (tipoMod == 2) { conta = ++moduli[3]; r.grezzo("DR;"); }
            else { conta = ++moduli[2]; r.grezzo("TE;"); }
            r.numero(Value(conta), 5);
            soggetto(r, bb, i, cBB.soggetto, 2);
            // Only RT carries the stored flag; DR and TE have the field too, with a fixed 0.
            if (tipoMod == 1) r.flag(bb.valore(i, cBB.soggetto.privati));
            else r.grezzo("0;");
            for (size_t k = 0; k < cBB.qta.size(); ++k) r.quantita(bb.valore(i, cBB.qta[k]), bb.valore(i, cBB.umi[k]));
            r.flag(bb.valore(i, cBB.discDep));
            r.flag(bb.valore(i, cBB.disc191));
            aggiungi(BB, r);
        }

        const auto rc = gBC.value(rifID, {0, 0});
        for (int i = rc.first; i < rc.second; ++i) {
            const Rec m{&bc, i};
            Riga r = chiave(BC);
            r.numero(Value(++moduli[1]), 5);
            r.luogo(m["prvIstat"], m["comIstat"], &rinnovati_);
            r.numero(m["Privati"], 1);
            r.quantita(m["qtaMod"], m["umiMod"]);
            aggiungi(BC, r);
        }

        const auto rm = gMG.value(rifID, {0, 0});
        int numeroMG = 0;
        const int cMr = mg.colonna("mrID");
        // No increment here: the inner loop moves i past all the rows of the module. It always
        // advances at least once, because row i itself has the mrID it compares with.
        for (int i = rm.first; i < rm.second;) {
            const Rec m{&mg, i};
            // Raised before the module is judged, so one without quantities uses up its number
            // although it writes no line. A message that names module n. 3 thus means the third
            // one stored in the sheet.
            ++numeroMG;
            const qint64 mrID = m["mrID"].toLong();
            Gestione g;
            // The module's own quantities are the same on all its rows, so the first row is
            // enough; the loop below then adds the operations one by one.
            g.azzera(m["qtaMod"], m["umiMod"], m["qtaDep"], m["qtaSmalt"], m["umiSmalt"], m["qta191"]);
            const Value discDep = m["discDep"], disc191 = m["disc191"], privati = m["Privati"];
            for (; i < rm.second && mg.valore(i, cMr).toLong() == mrID; ++i) {
                const Rec o{&mg, i};
                g.operazione(o["Posizione"], o["Codice"], o["qta"], o["umi"]);
            }
            if (!g.ripetuta().isEmpty())
                rifiutaDichiarazione(BE, QStringLiteral("scheda RIF n. %1 (%2), modulo MG n. %3").arg(numero).arg(rifCod.toString()).arg(numeroMG),
                                     QStringLiteral("l'operazione %1 vi è indicata più volte e il file la riporta una volta sola")
                                         .arg(g.ripetuta()));
            if (!g.haQuantita()) continue;
            auto inizioMG = [&](int tipo) {
                Riga r = chiave(tipo);
                r.numero(Value(numeroMG), 4);
                return r;
            };
            const Currency zero;
            // The first BD is written when there is a quantity under 1, or when there is none
            // under 2, so a module with any quantity has at least one BD. With totals 5 and 3 both
            // BD lines are written; with 0 and 3 only the second; with 0 and 0 the first alone,
            // even if all the quantities are recoveries and go into BE.
            if (g.totale(2) == zero || g.totale(1) > zero) {
                Riga r = inizioMG(BD);
                r.numero(privati, 2);
                g.smaltimento(r, 1, discDep);
                aggiungi(BD, r);
            }
            if (g.totale(2) > zero) {
                Riga r = inizioMG(BD);
                r.numero(privati, 2);
                g.smaltimento(r, 2, disc191);
                aggiungi(BD, r);
            }
            // BE adds to the BD lines and does not replace them; all of them carry the same
            // numeroMG, which ties them together.
            if (g.totale(0) > zero) {
                Riga r = inizioMG(BE);
                g.recupero(r);
                aggiungi(BE, r);
            }
        }

        Riga r = inizia(BA);
        r.numero(Value(numero), 4);
        r.codice(rifCod, 6);
        for (const char *f : {"sfSolidoP", "sfSolidoNP", "sfFangoso", "sfLiquido", "sfAeriforme", "sfVischioso", "sfAltro"})
            r.flag(foglio[f]);
        r.quantita(foglio["qtaProd"], foglio["umiProd"]);
        r.quantita(foglio["qtaTerzi"], foglio["umiTerzi"]);
        // Each count follows a quantity: RT after qtaTerzi, RE after qtaFuori, TE after qtaTras,
        // DR after qtaCons. The indexes are those of moduli above. MG modules have no count in
        // this record.
        r.numero(Value(moduli[0]), 5);
        r.quantita(foglio["qtaFuori"], foglio["umiFuori"]);
        r.numero(Value(moduli[1]), 5);
        r.quantita(foglio["qtaTras"], foglio["umiTras"]);
        r.numero(Value(moduli[2]), 5);
        r.quantita(foglio["qtaCons"], foglio["umiCons"]);
        r.numero(Value(moduli[3]), 5);
        r.quantita(foglio["qtaGiacRec"], foglio["umiGiacRec"]);
        r.quantita(foglio["qtaGiacSmalt"], foglio["umiGiacSmalt"]);
        r.quantita(foglio["qtaRec"], foglio["umiRec"]);
        r.quantita(foglio["qtaSmalt"], foglio["umiSmalt"]);
        sostituisci(ba, BA, r);
    }
}

// Works as esportaSezRif does, with DA for the sheet and DB for its modules: the modules are
// grouped by sheet id, the DA line is reserved first and written once its two counts are known.
void expClass::esportaSezInt(qint64 saID)
{
    Tabella &fogli = tInt_, &mod = tDB_;
    leggi(*qInt_, fogli, saID, cInt_);
    leggi(*qDB_, mod, saID, cDB_);
    QHash<qint64, QPair<int, int>> gruppi;
    const int c = mod.colonna("IntID");
    for (int i = 0; i < mod.righe(); ++i) {
        const qint64 id = mod.valore(i, c).toLong();
        auto it = gruppi.find(id);
        // The range ends one past the last row, and stays correct only because qDB_ sorts by
        // IntID.
        if (it == gruppi.end()) gruppi.insert(id, {i, i + 1});
        else it->second = i + 1;
    }
    for (int f = 0; f < fogli.righe(); ++f) {
        const Rec foglio{&fogli, f};
        ++contaSezioni[1];
        const int numero = contaSezioni[1];
        const int da = riserva(DA);
        const Value rifCod = foglio["rifCod"];
        std::array<int, 2> moduli{};
        const auto g = gruppi.value(foglio["IntID"].toLong(), {0, 0});
        for (int i = g.first; i < g.second; ++i) {
            const Rec m{&mod, i};
            Riga r = inizia(DB);
            r.numero(Value(numero), 4);
            r.codice(rifCod, 6);
            // Two separate progressive numbers, UO in moduli[0] and UD in moduli[1], which then
            // become the totals in DA.
            if (m["tipoMod"].toLong() == 1) { r.grezzo("UO;"); r.numero(Value(++moduli[0]), 5); }
            else { r.grezzo("UD;"); r.numero(Value(++moduli[1]), 5); }
            r.codice(m["codFisc"], 16);
            r.testo(m["ragSoc"], 60);
            r.luogo(m["prvIstat"], m["comIstat"], &rinnovati_);
            r.testo(m["via"], 30);
            r.testo(m["civico"], 6);
            r.codice(m["nazDesc"], 20);
            r.quantita(m["qtaMod"], m["umiMod"]);
            aggiungi(DB, r);
        }
        Riga r = inizia(DA);
        r.numero(Value(numero), 4);
        r.codice(rifCod, 6);
        for (const char *fl : {"sfSolidoP", "sfSolidoNP", "sfFangoso", "sfLiquido", "sfAeriforme", "sfVischioso", "sfAltro"})
            r.flag(foglio[fl]);
        r.quantita(foglio["intQta"], foglio["intUmi"]);
        r.numero(Value(moduli[0]), 5);
        r.numero(Value(moduli[1]), 5);
        sostituisci(da, DA, r);
    }
}

// ---- The header -------------------------------------------------------------------------------

QByteArray expClass::testata(const QDateTime &ora) const
{
    // To be called after the last declaration: the counters written here must be those of the
    // complete run.
    Riga r(QByteArrayLiteral("XX;") + FormatoFile + ";01;");
    // In these patterns mm is the month and nn the minutes: 4 March 2025 at 05:06:07 gives
    // "20250304;" and "050607;".
    r.grezzo(itfmt::formatDateTime(ora, QStringLiteral("yyyymmdd")).toLatin1() + ';');
    r.grezzo(itfmt::formatDateTime(ora, QStringLiteral("hhnnss")).toLatin1() + ';');
    controllaContatori(contatori_);
    // The total and the single counts come from the same array, so they agree by construction. The
    // order of the counts is that of the type indexes.
    r.numero(Value(totale()), tracciato::CifreTotale);
    for (int c : contatori_) r.numero(Value(c), tracciato::CifreContatore);
    const Rec m{&mittente_, 0};
    r.testo(m["codFisc"], 16);
    r.testo(m["ragSoc"], 60);
    r.testo(m["via"], 30);
    r.testo(m["civico"], 10);
    r.testo(m["cap"], 5);
    r.testo(m["comDesc"], 30);
    r.testo(m["prvSigla"], 2);
    r.testo(m["prefTel"], 5);
    r.testo(m["telefono"], 10);
    r.testo(m["email"], 60);
    // Computed on all that precedes it, so it must stay after the last sender field; a field added
    // later in the line would not be covered.
    const int controllo = valoreControllo(r.b);
    // Four zeros and the value padded to four digits: 57 becomes "00000057", in a field of 30
    // characters.
    r.testo(Value(QStringLiteral("0000") + QString::number(controllo).rightJustified(4, QLatin1Char('0'))), 30);
    // The header does not go through controlla, so its length is checked here.
    if (r.b.size() != LunghezzaTestata)
        throw Rifiuto{QStringLiteral("Esportazione non eseguita: record XX di %1 caratteri invece di %2.")
                          .arg(r.b.size())
                          .arg(LunghezzaTestata)};
    return r.b;
}

} // namespace esporta
