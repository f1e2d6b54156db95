/*
 * Writes the packaging, RAEE and vehicle sections of the export file, where a declaration's
 * sheets, waste code rows and modules must be merged into one sequence of lines. SezioneUnita
 * holds the common algorithm, driven by the table names, record types and switches in d_, and
 * three subclasses supply the field layouts. prepara must run first, since it creates the
 * statements that scrivi loads into memory for each declaration. For each sheet, scrivi reserves
 * the sheet's line, merges rows and modules by code, and fills the reserved line last, when the
 * module counts are known. The current sheet, its key, the counters and the two cursors are
 * members shared by the writing methods and reset for each sheet.
 */
#include "expSezioni.h"

namespace esporta {

namespace {

// A Null code becomes an empty one, which sorts before all others.
QByteArray codiceDi(const Value &v) { return v.isNull() ? QByteArray() : v.toString().toUtf8(); }

// Byte order, as SQLite's BINARY collation.
int confrontaCodici(const QByteArray &a, const QByteArray &b)
{
    // This order must match the COLLATE BINARY sorting in prepara: the merge walks two sorted
    // lists and would pair codes wrongly if the two orders differed.
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Compared as unsigned, because bytes above 127 would be negative in a signed char and
        // sort before ASCII.
        const auto x = static_cast<unsigned char>(a.at(i)), y = static_cast<unsigned char>(b.at(i));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one code is the start of the other, the shorter comes first: "1501" before "150110".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Maps each sheet id to its range of table rows, the end excluded. Ids 7, 7, 9 give 7 → {0, 2} and
// 9 → {2, 3}. It needs the rows of a sheet to be adjacent, which the ORDER BY of the queries in
// prepara ensures.
QHash<qint64, QPair<int, int>> perFoglio(const Tabella &t, const char *colonna)
{
    QHash<qint64, QPair<int, int>> g;
    const int c = t.colonna(colonna);
    for (int i = 0; i < t.righe(); ++i) {
        const qint64 id = t.valore(i, c).toLong();
        auto it = g.find(id);
        if (it == g.end()) g.insert(id, {i, i + 1});
        else it->second = i + 1;
    }
    return g;
}

// Two ready-made fields, a zero quantity and a 0, for places where quantita would write a quantity
// and its unit.
void quantitaZero(Riga &r) { r.grezzo("0000000,000;0;"); }

// A stored -1 becomes 1. Null and values that do not convert are returned unchanged, left to
// whatever writes the field.
Value assoluto(const Value &v)
{
    if (v.isNull()) return v;
    bool ok = true;
    const Currency c = v.toCurrency(&ok);
    if (!ok) return v;
    return Value(c < Currency() ? -c : c);
}

} // namespace

// ---- Code classes ----------------------------------------------------------------------------

void ClassiCodici::aggiungi(int lista, const QByteArray &codice, const QByteArray &classe)
{
    auto &l = liste_[lista];
    // The first class given for a code stays, so the sort order of the query that feeds this
    // decides which one wins.
    if (!l.contains(codice)) l.insert(codice, classe);
}

// seManca answers both for an unknown list and for a code missing from a known list.
QByteArray ClassiCodici::classe(int lista, const QByteArray &codice, const QByteArray &seManca) const
{
    const auto it = liste_.constFind(lista);
    if (it == liste_.constEnd()) return seManca;
    return it->value(codice, seManca);
}

// A code present in two lists counts twice.
int ClassiCodici::count() const
{
    int n = 0;
    for (const auto &l : liste_) n += int(l.size());
    return n;
}

// Both limits belong to the lower class: 200 is "DR", 201 and 300 are "PR", 301 is "PP".
QByteArray classeRaee(qint64 codNumb) { return codNumb > 300 ? "PP" : codNumb > 200 ? "PR" : "DR"; }
QByteArray classeVeicolo(qint64 codNumb) { return codNumb > 200 ? "PP" : "RT"; }

namespace {
// Reads one Codici query (codType, codAlfa, codNumb), keeping for each list and code the
// class of its first row.
bool leggiClassi(Comando &c, ClassiCodici &classi, QByteArray (*classe)(qint64), QString *errore)
{
    if (!c.esegui({})) {
        if (errore) *errore = c.errore().message;
        return false;
    }
    while (c.prossima()) classi.aggiungi(int(c.valore(0).toLong()), codiceDi(c.valore(1)), classe(c.valore(2).toLong()));
    // The loop also ends when a read fails, so the error is checked here; otherwise a partly read
    // list would pass as complete.
    if (c.errore().isError()) {
        if (errore) *errore = c.errore().message;
        return false;
    }
    return true;
}
} // namespace

// ---- The merged section ---------------------------------------------------------------------

Comando *SezioneUnita::nuovoComando(Connection &cn, const QString &sql, QString *errore)
{
    // Subclasses create their statements through this too, so esecuzioni counts theirs with the
    // common ones.
    return istruzioni_.nuovo(cn, sql, errore);
}

int SezioneUnita::esecuzioni() const { return istruzioni_.esecuzioni(); }

// Creates the three statements from the names in d_. Table and column names cannot be bound as SQL
// parameters, so they are put into the text, while the declaration's id is bound at each load.
bool SezioneUnita::prepara(Connection &cn, QString *errore)
{
    const QString S = QString::fromLatin1(d_.tabSezione), sid = QString::fromLatin1(d_.idSezione);
    const QString R = QString::fromLatin1(d_.tabRighe), M = QString::fromLatin1(d_.tabModuli);
    const QString O = QString::fromLatin1(d_.tabOperazioni), mid = QString::fromLatin1(d_.idModulo);
    qFogli_ = nuovoComando(cn, QStringLiteral("SELECT * FROM %1 WHERE saID = ? ORDER BY %2").arg(S, QLatin1String(d_.ordineSezioni)),
                      errore);
    if (!qFogli_) return false;
    // A row's kind is its sheet's (a RAEE row writes its position on TRA sheets only).
    const QString tipoFoglio = d_.colonnaTipo ? QStringLiteral(", %1.%2 AS tipoFoglio").arg(S, QLatin1String(d_.colonnaTipo)) : QString();
    // Sorted by sheet for perFoglio, then by code in byte order for the merge, then by position,
    // with the row id last to make the order fixed.
    qRighe_ = nuovoComando(cn,
                      QStringLiteral("SELECT %1.*%5 FROM %1 INNER JOIN %2 ON %1.%3 = %2.%3 WHERE %2.saID = ? "
                                     "ORDER BY %1.%3, %1.rifCod COLLATE BINARY, %1.Posizione, %1.%4")
                          .arg(R, S, sid, QLatin1String(d_.idRiga), tipoFoglio),
                      errore);
    if (!qRighe_) return false;
    // An extra sort term between module type and module id. Packaging uses it to bring modules
    // with the same flag together, with Null as 0, just as scrivi computes the group.
    QString gruppo = QLatin1String(d_.ordineGruppo);
    if (!gruppo.isEmpty()) gruppo += QLatin1String(", ");
    // Gives one result row per operation: a module with three operations fills three adjacent rows
    // that repeat its own columns, and one with none fills a single row whose operation columns
    // are Null. The "op" aliases keep the operation's columns apart from the module's columns of
    // the same name.
    qModuli_ = nuovoComando(cn,
                       QStringLiteral("SELECT %1.*, Nazioni.nazDesc, %2.%7 AS opChiave, %2.Posizione AS opPosizione, "
                                      "%2.Codice AS opCodice, %2.qta AS opQta, %2.umi AS opUmi "
                                      "FROM ((%1 INNER JOIN %3 ON %1.%4 = %3.%4) LEFT JOIN Nazioni ON %1.nazID = Nazioni.nazID) "
                                      "LEFT JOIN %2 ON %1.%5 = %2.%5 WHERE %3.saID = ? "
                                      "ORDER BY %1.%4, %1.rifCod COLLATE BINARY, %1.tipoMod, %6%1.%5, %2.%7")
                           .arg(M, O, S, sid, mid, gruppo, QLatin1String(d_.idOperazione)),
                       errore);
    if (!qModuli_) return false;
    // The stored values each statement reads, checked against the list of the file.
    cFogli_.righe.aggiungi(*qFogli_, d_.tabSezione);
    if (d_.colonnaTipo) cFogli_.colonnaTipo = qFogli_->colonna(d_.colonnaTipo);
    cRighe_.righe.aggiungi(*qRighe_, d_.tabRighe);
    if (d_.colonnaTipo) cRighe_.colonnaTipo = qRighe_->colonna("tipoFoglio");
    cModuli_.righe.aggiungi(*qModuli_, d_.tabModuli);
    cModuli_.righe.aggiungi(*qModuli_, d_.tabOperazioni, "op", "opChiave");
    cModuli_.colonnaTipo = qModuli_->colonna("tipoMod");
    cModuli_.ripetuto = 0;
    cModuli_.colonnaPadre = qModuli_->colonna(d_.idModulo);
    for (const ControlloLettura *c : {&cFogli_, &cRighe_, &cModuli_})
        if (!c->completo(errore)) return false;
    // Comes last: the family's own preparation, where RAEE and vehicles read their code classes.
    return preparaFamiglia(cn, errore);
}

// Reports a module that repeats an operation through w_, so it can be called only while scrivi is
// running.
void SezioneUnita::rifiutaRipetuta(int tipo, const Value &codice, int numero, const QString &modulo, const QString &operazione) const
{
    w_->rifiutaDichiarazione(tipo, QStringLiteral("codice rifiuto %1, modulo %2 n. %3").arg(codice.toString(), modulo).arg(numero),
                             QStringLiteral("l'operazione %1 vi è indicata più volte e il file la riporta una volta sola").arg(operazione));
}

// Starts a line of the current sheet with the key returned by apriFoglio, which must therefore
// have run before any line is begun.
Riga SezioneUnita::inizio(int tipo) const
{
    Riga r = w_->inizia(tipo);
    r.grezzo(chiave_);
    return r;
}

// Loads the declaration's three tables once and then works in memory, sheet by sheet. The order
// inside the loop matters: reserve the line, open the sheet, merge, then fill the reserved line.
void SezioneUnita::scrivi(expClass &w, qint64 saID)
{
    // Kept for the helper methods during this call and cleared at the end, because the writer
    // belongs to the caller.
    w_ = &w;
    Tabella &fogli = fogliTab_;
    Scartato scartato;
    // The three loads share one scartato, which is handed to the writer after the last of them.
    fogli.carica(*qFogli_, {Value(saID)}, cFogli_, w.riferimenti(), &scartato);
    righeTab_.carica(*qRighe_, {Value(saID)}, cRighe_, w.riferimenti(), &scartato);
    moduliTab_.carica(*qModuli_, {Value(saID)}, cModuli_, w.riferimenti(), &scartato);
    w.rifiuta(scartato);
    // One packaging sheet per declaration: a second would be left out of the file.
    if (d_.unFoglio && fogli.righe() > 1)
        w.rifiutaDichiarazione(d_.tipoFoglio, QStringLiteral("scheda IMB"),
                               QStringLiteral("la dichiarazione ha %1 schede IMB e il file ne riporta una sola").arg(fogli.righe()));
    const auto gRighe = perFoglio(righeTab_, d_.idSezione);
    const auto gModuli = perFoglio(moduliTab_, d_.idSezione);
    const int cCodR = righeTab_.colonna("rifCod"), cPos = righeTab_.colonna("Posizione");
    const int cCodM = moduliTab_.colonna("rifCod"), cTipo = moduliTab_.colonna("tipoMod"),
              cFlag = moduliTab_.colonna("mbFlag"), cId = moduliTab_.colonna(d_.idModulo);

    const int n = d_.unFoglio ? qMin(1, fogli.righe()) : fogli.righe();
    for (int f = 0; f < n; ++f) {
        foglio_ = Rec{&fogli, f};
        const qint64 id = foglio_[d_.idSezione].toLong();
        // The sheet's line comes before its rows and modules but contains their counts, so its
        // place is taken now and filled by sostituisci.
        const int riservata = w.riserva(d_.tipoFoglio);
        // Besides returning the key, this sets the sheet kind that the subclasses consult when
        // they write their fields.
        chiave_ = apriFoglio(w, foglio_);
        // Module numbers restart on every sheet. The slots are 0 for RT, 1 for DR, 2 for TE and 3
        // for MG.
        conta_.fill(0);

        righe_.clear();
        const auto rr = gRighe.value(id, {0, 0});
        for (int i = rr.first; i < rr.second; ++i) {
            const Value p = righeTab_.valore(i, cPos);
            // Keeps just what the merge compares, plus the index of the full record in righeTab_.
            // A Null position counts as 0.
            righe_.push_back({codiceDi(righeTab_.valore(i, cCodR)), p.isNull() ? 0 : p.toLong(), i});
        }
        moduli_.clear();
        const auto rm = gModuli.value(id, {0, 0});
        // Folds the joined rows back into modules. If rows 10, 11 and 12 share a module id, they
        // become one module with prima 10 and fine 13.
        for (int i = rm.first; i < rm.second;) {
            Modulo m;
            m.prima = i;
            m.codice = codiceDi(moduliTab_.valore(i, cCodM));
            m.tipo = moduliTab_.valore(i, cTipo).toLong();
            // Modules of type 1 are grouped by their flag; the other types all go in group 4, the
            // last position visited by unisciPerPosizione.
            m.gruppo = m.tipo == 1 ? moduliTab_.valore(i, cFlag).toLong() : 4;   // a Null flag counts as 0
            const qint64 mid = moduliTab_.valore(i, cId).toLong();
            while (i < rm.second && moduliTab_.valore(i, cId).toLong() == mid) ++i;
            m.fine = i;
            moduli_.push_back(std::move(m));
        }
        ir_ = im_ = 0;
        if (d_.perPosizione) unisciPerPosizione();
        else unisci();

        materiali(w, foglio_);
        Riga r = inizio(d_.tipoFoglio);
        campiFoglio(r, foglio_, conta_);
        w.sostituisci(riservata, d_.tipoFoglio, r);
    }
    w_ = nullptr;
}

// Tells which list holds the next code: negative for the rows, positive for the modules, 0 for the
// same code in both. A finished list counts as greater, so the other one is drained.
int SezioneUnita::confronta() const
{
    const bool fineR = ir_ >= righe_.size(), fineM = im_ >= moduli_.size();
    if (fineR || fineM) return fineR == fineM ? 0 : (fineR ? 1 : -1);
    return confrontaCodici(righe_[ir_].codice, moduli_[im_].codice);
}

// On an equal code, one row goes out and then all the modules of that code. Further rows with the
// code follow on later turns, since the module cursor is then past it: two rows and one module
// come out as row, module, row.
void SezioneUnita::unisci()
{
    while (ir_ < righe_.size() || im_ < moduli_.size()) {
        const int c = confronta();
        if (c < 0) {
            scriviRiga();
        } else if (c == 0) {
            scriviRiga();
            scriviModuli(true, 0, 0);
        } else {
            // A code found only among the modules gets an empty row first, so that its module
            // lines still follow a row line.
            scriviRigaVuota(moduli_[im_].codice, 0);
            scriviModuli(true, 0, 0);
        }
    }
}

// The packaging merge: within a code, rows and modules are interleaved by position, so that each
// RT module follows the row of its own kind where there is one.
void SezioneUnita::unisciPerPosizione()
{
    auto rigaSu = [&](const QByteArray &cod) { return ir_ < righe_.size() && righe_[ir_].codice == cod; };
    auto moduloSu = [&](const QByteArray &cod) { return im_ < moduli_.size() && moduli_[im_].codice == cod; };
    while (ir_ < righe_.size() || im_ < moduli_.size()) {
        const int c = confronta();
        if (c == 0) {
            // A code with rows and modules: positions 1 to 4 in turn.
            const QByteArray cur = righe_[ir_].codice;
            // Remembers both cursors so that a turn that wrote nothing can be recognised; without
            // that check the outer loop would not end.
            const size_t r0 = ir_, m0 = im_;
            bool rigaScritta = false;
            for (int i = 1; i <= 4; ++i) {
                // Takes at most one row per position in a turn. Another row with the same code and
                // position waits for a later turn of the outer loop.
                if (rigaSu(cur) && righe_[ir_].posizione == i) {
                    scriviRiga();
                    if (moduloSu(cur) && moduli_[im_].gruppo == i) scriviModuli(false, i, moduli_[im_].tipo);
                    rigaScritta = true;
                } else if (moduloSu(cur) && moduli_[im_].gruppo == i) {
                    // Modules without a row at their position get an empty one in groups 1 and 2,
                    // and in group 4 if this turn has written no real row. With a row at position
                    // 1 and a DR module, the DR line simply follows that row.
                    if (i <= 2 || (i == 4 && !rigaScritta)) scriviRigaVuota(cur, i);
                    scriviModuli(false, i, moduli_[im_].tipo);
                }
            }
            // A row and a module group outside positions 1-4: the row goes out, so the
            // merge always moves on.
            if (ir_ == r0 && im_ == m0) scriviRiga();
        } else if (c < 0) {
            scriviRiga();
        } else {
            // A code with modules and no rows.
            const QByteArray cur = moduli_[im_].codice;
            // Modules are sorted by type, so any of type 1 come first. Each of up to two flag
            // groups gets its own empty row, and the remaining modules follow without another.
            // Flags 1 and 2 plus a DR module give an "RC" row, its RT lines, an "RX" row, its RT
            // lines, then the DR line.
            if (moduli_[im_].tipo == 1) {
                scriviRigaVuota(cur, int(moduli_[im_].gruppo));
                scriviModuli(false, moduli_[im_].gruppo, 1);
                if (moduloSu(cur) && moduli_[im_].tipo == 1) {
                    scriviRigaVuota(cur, int(moduli_[im_].gruppo));
                    scriviModuli(false, moduli_[im_].gruppo, 1);
                }
                if (moduloSu(cur)) scriviModuli(false, moduli_[im_].gruppo, moduli_[im_].tipo);
            } else {
                // Any group other than 1 or 2 makes campiRigaVuota write "PP".
                scriviRigaVuota(cur, 3);
                scriviModuli(false, moduli_[im_].gruppo, moduli_[im_].tipo);
            }
        }
    }
}

// Writes the row under the cursor and moves on. The cursor advances nowhere else, so each row is
// written once.
void SezioneUnita::scriviRiga()
{
    const Rec r{&righeTab_, righe_[ir_].indice};
    Riga l = inizio(d_.tipoRiga);
    campiRiga(l, r);
    w_->aggiungi(d_.tipoRiga, l);
    ++ir_;
}

// Moves neither cursor. The code is passed in because the row cursor may already stand on a
// different one.
void SezioneUnita::scriviRigaVuota(const QByteArray &codice, int gruppo)
{
    Riga l = inizio(d_.tipoRiga);
    campiRigaVuota(l, codice, gruppo);
    w_->aggiungi(d_.tipoRiga, l);
}

// Writes modules from the cursor on while the code stays the same, and needs the cursor to be on a
// module. With tutti false it stops at the first one that does not fit, relying on the sort by
// type and group.
void SezioneUnita::scriviModuli(bool tutti, qint64 gruppo, qint64 tipo)
{
    const QByteArray codice = moduli_[im_].codice;
    while (im_ < moduli_.size() && moduli_[im_].codice == codice) {
        const Modulo &m = moduli_[im_];
        // For group 1 and type 1, modules with flag 1 pass, and a flag of 2 or another type stops
        // the loop. A tipo other than 1 lets types 2, 3 and 4 through together.
        if (!tutti && !(m.tipo == 1 ? m.gruppo == gruppo : tipo != 1)) break;
        scriviModulo(m);
        ++im_;
    }
}

void SezioneUnita::scriviModulo(const Modulo &m)
{
    // The module's own columns are the same in all its joined rows, so the first row is enough for
    // them; the operations need the whole range.
    const Rec rec{&moduliTab_, m.prima};
    const Value rifCod = rec["rifCod"];
    switch (m.tipo) {
    case 1:
    case 3: {
        const bool te = m.tipo == 3;
        // RT and TE modules share a record type but are numbered separately, since the sheet's
        // line reports their counts in separate fields.
        const int numero = te ? ++conta_[2] : ++conta_[0];
        Riga r = inizio(d_.tipoRT);
        r.codice(rifCod, 6);
        r.grezzo(te ? "TE;" : "RT;");
        r.numero(Value(numero), 5);
        codaRT(*w_, r, rec, te);
        w_->aggiungi(d_.tipoRT, r);
        break;
    }
    case 2: {
        const int numero = ++conta_[1];
        Destinazione dest;
        dest.azzera();
        // Operations are gathered first and written afterwards, because they are placed by slot
        // and not in the order read.
        for (int i = m.prima; i < m.fine; ++i) {
            const Rec o{&moduliTab_, i};
            dest.operazione(o["opCodice"], o["opQta"], o["opUmi"]);
        }
        if (!dest.ripetuta().isEmpty()) rifiutaRipetuta(d_.tipoDR, rifCod, numero, QStringLiteral("DR"), dest.ripetuta());
        // A slot with both an R and a D quantity needs one continuation line.
        bool ancora = true;
        // scrivi returns true while something is left to write. Both lines carry the same module
        // number, and there are at most two.
        for (int giro = 0; ancora && giro < 2; ++giro) {
            Riga r = inizio(d_.tipoDR);
            r.codice(rifCod, 6);
            r.numero(Value(numero), 5);
            w_->soggetto(r, rec, d_.varianteDR);
            ancora = dest.scrivi(r);
            w_->aggiungi(d_.tipoDR, r);
        }
        break;
    }
    case 4: {
        Gestione g;
        // Starts from the quantities stored on the module itself, then adds the operations one by
        // one; the totals are tested further down.
        g.azzera(rec["qtaMod"], rec["umiMod"], rec["qtaDep"], rec["qtaSmalt"], rec["umiSmalt"], rec["qta191"]);
        for (int i = m.prima; i < m.fine; ++i) {
            const Rec o{&moduliTab_, i};
            g.operazione(o["opPosizione"], o["opCodice"], o["opQta"], o["opUmi"]);
        }
        // The number is not assigned yet, so the message uses the one this module would receive.
        if (!g.ripetuta().isEmpty()) rifiutaRipetuta(d_.tipoRec, rifCod, conta_[3] + 1, QStringLiteral("MG"), g.ripetuta());
        if (!g.haQuantita()) break;   // no line and no number
        // All the lines of the module share this number: up to two for disposal, then one for
        // recovery, each written if its total is above zero.
        const int numero = ++conta_[3];
        auto testa = [&](int tipo) {
            Riga r = inizio(tipo);
            r.codice(rifCod, 6);
            r.numero(Value(numero), 5);
            return r;
        };
        const Currency zero;
        if (g.totale(1) > zero) {
            Riga r = testa(d_.tipoSmalt);
            g.smaltimento(r, 1, rec["discDep"]);
            w_->aggiungi(d_.tipoSmalt, r);
        }
        if (g.totale(2) > zero) {
            Riga r = testa(d_.tipoSmalt);
            g.smaltimento(r, 2, rec["disc191"]);
            w_->aggiungi(d_.tipoSmalt, r);
        }
        if (g.totale(0) > zero) {
            Riga r = testa(d_.tipoRec);
            g.recupero(r);
            w_->aggiungi(d_.tipoRec, r);
        }
        break;
    }
    default:
        break;   // an unknown kind writes nothing
    }
}

// ---- Packaging ---------------------------------------------------------------------------------

namespace {

// Packaging: one sheet per declaration, no sheet type, and rows merged with modules by position.
class SezioneImballaggi : public SezioneUnita {
public:
    SezioneImballaggi()
        : SezioneUnita({"SezImb", "siID", "siID", "RecImb", "riID", "ModImb", "mbID", "IFNULL(ModImb.mbFlag, 0)", "RecModImb",
                        "rmiID", true, true, IA, IB, IC, ID, IE, IF, 1, nullptr})
    {}

protected:
    QByteArray apriFoglio(expClass &w, const Rec &) override
    {
        ++w.contaSezioni[7];
        // The key is empty because packaging lines carry no sheet prefix.
        return {};
    }
    void campiFoglio(Riga &r, const Rec &f, const std::array<int, 4> &conta) override
    {
        r.quantita(f["qtaTerzi"], f["umiTerzi"]);
        // All four counters in slot order: RT, DR, TE, MG.
        for (int c : conta) r.numero(Value(c), 5);
        r.quantita(f["qtaGiac"], f["umiGiac"]);
    }
    void campiRiga(Riga &r, const Rec &riga) override
    {
        r.codice(riga["rifCod"], 6);
        r.numero(riga["allAcc"], 1);
        const Value p = riga["Posizione"];
        const char *pos = "PP";   // a missing position counts as "any other"
        if (!p.isNull()) {
            const qint64 n = p.toLong();
            // Position 1 gives "RC", other values below 3 give "RX", 3 gives "P1" and anything
            // higher "PP".
            pos = n < 3 ? (n == 1 ? "RC" : "RX") : (n == 3 ? "P1" : "PP");
        }
        r.testo(Value(pos), 2);
        r.quantita(riga["qta"], riga["umi"]);
    }
    void campiRigaVuota(Riga &r, const QByteArray &codice, int gruppo) override
    {
        r.codice(Value(QString::fromUtf8(codice)), 6);
        r.grezzo("0;");
        r.testo(Value(gruppo == 1 ? "RC" : gruppo == 2 ? "RX" : "PP"), 2);
        quantitaZero(r);
    }
    void codaRT(expClass &w, Riga &r, const Rec &m, bool te) override
    {
        w.soggetto(r, m, 0);
        if (te) {
            // A TE line has neither of the last two values, so zeros hold their places and the
            // number of fields stays the same as on an RT line.
            r.grezzo("0;0;");
        } else {
            r.numero(m["mbFlag"], 1);
            r.numero(m["discDep"], 1);
        }
    }
    void materiali(expClass &w, const Rec &f) override
    {
        static constexpr std::array<int, 25> mappa = {0, 0, 0, 0, 0, 0, 2, 1, 3, 0, 4, 5, 0,
                                                      0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 7};
        w.materiali(f, "IMB;00;", mappa);
    }
};

// ---- RAEE ------------------------------------------------------------------------------------------

class SezioneRaee : public SezioneUnita {
public:
    // RAEE: any number of sheets, merged by code alone, with srTipo as the sheet type. The values
    // are matched to the descriptor by position, so their order must not change.
    SezioneRaee()
        : SezioneUnita({"SezRaee", "srID", "srTipo, srRAEE, srID", "RecRaee", "rsrID", "ModRaee", "msrID", "", "RecModRaee",
                        "rmrID", false, false, RA, RB, RC, RD, RE, RF, 0, "srTipo"})
    {}

protected:
    bool preparaFamiglia(Connection &cn, QString *errore) override
    {
        // Rising codNumb with the first row kept means the lowest number decides: a code listed
        // with 150 and 301 is "DR". Null codes are left out because codiceDi would turn them into
        // an empty code.
        Comando *c = nuovoComando(cn,
                             QStringLiteral("SELECT codType, codAlfa, codNumb FROM Codici "
                                            "WHERE (codType = 21 OR codType = 22) AND NOT codAlfa IS NULL "
                                            "ORDER BY codType, codNumb"),
                             errore);
        return c && leggiClassi(*c, classi_, classeRaee, errore);
    }
    QByteArray apriFoglio(expClass &w, const Rec &f) override
    {
        // Type 1 is a TRA sheet and any other type a CRR one. campiRiga, campiRigaVuota and
        // materiali all depend on this flag.
        tra_ = f["srTipo"].toLong() == 1;
        ++w.contaSezioni[tra_ ? 5 : 6];
        return QByteArray(tra_ ? "TRA;" : "CRR;") + codificaNumero(f["srRAEE"], 2) + ';';
    }
    void campiFoglio(Riga &r, const Rec &f, const std::array<int, 4> &conta) override
    {
        r.flag(f["srStima"]);
        // The counters are not written in a run here: RT, then DR and TE after a quantity, and MG
        // after the srUL flag.
        r.numero(Value(conta[0]), 5);
        r.quantita(f["srQta"], f["srUmi"]);
        r.numero(Value(conta[1]), 5);
        r.numero(Value(conta[2]), 5);
        r.flag(f["srUL"]);
        r.numero(Value(conta[3]), 5);
        // Builds the column names in pairs, such as qtaGiac and umiGiac. The temporary strings
        // live until the quantita call has finished, so the pointers to them stay valid that long.
        for (const char *q : {"Giac", "Smalt", "RecMat", "AppInt", "RecEner"})
            r.quantita(f[(QByteArray("qta") + q).constData()], f[(QByteArray("umi") + q).constData()]);
    }
    void campiRiga(Riga &r, const Rec &riga) override
    {
        r.codice(riga["rifCod"], 6);
        if (!tra_) {
            // CRR rows have no position, so two blanks keep the field's width.
            r.grezzo("  ;");
        } else {
            const Value p = riga["Posizione"];
            const qint64 n = p.isNull() ? 0 : p.toLong();
            // A Null position is read as 0 and so falls into "PP" with the other values.
            r.grezzo(n == 1 ? "DR;" : n == 2 ? "PR;" : "PP;");
        }
        r.quantita(riga["qta"], riga["umi"]);
    }
    void campiRigaVuota(Riga &r, const QByteArray &codice, int) override
    {
        r.codice(Value(QString::fromUtf8(codice)), 6);
        // An empty row has no stored position, so on TRA sheets it is derived from the code's
        // class, with "DR" for a code not in list 21.
        r.testo(tra_ ? Value(QString::fromLatin1(classi_.classe(21, codice, "DR"))) : Value(), 2);
        quantitaZero(r);
    }
    void codaRT(expClass &w, Riga &r, const Rec &m, bool te) override
    {
        w.soggetto(r, m, 0);
        if (te) {
            r.grezzo("0;0;");
        } else {
            // The field holds one digit, so a true value stored as -1 must lose its sign.
            r.numero(assoluto(m["Privati"]), 1);
            r.numero(m["discDep"], 1);
        }
    }
    void materiali(expClass &w, const Rec &f) override
    {
        // The CR form has no materials box, and an MA line of section "CRR" is refused
        // by the import: only a TRA sheet writes one.
        if (!tra_) return;
        static constexpr std::array<int, 25> mappa = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0,
                                                      0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 7};
        w.materiali(f, QByteArray("TRA;") + codificaNumero(f["srRAEE"], 2) + ';', mappa);
    }

private:
    ClassiCodici classi_;
    bool tra_ = false;
};

// ---- Vehicles ----------------------------------------------------------------------------------------

class SezioneVeicoli : public SezioneUnita {
public:
    SezioneVeicoli()
        : SezioneUnita({"SezVfu", "vfuID", "vfuTipo, vfuID", "RecVfu", "rvID", "ModVfu", "mvID", "", "RecModVfu", "rmvID",
                        false, false, VC, VD, VE, VF, VG, VH, 0, "vfuTipo"})
    {}

protected:
    bool preparaFamiglia(Connection &cn, QString *errore) override
    {
        // Here codNumb falls, so the highest number decides, the opposite of RAEE: a code listed
        // with 100 and 250 is "PP". The comparison on codAlfa also drops Null codes, since in SQL
        // a comparison with Null is not true.
        Comando *c = nuovoComando(cn,
                             QStringLiteral("SELECT codType, codAlfa, codNumb FROM Codici "
                                            "WHERE codType > 3 AND codType < 7 AND codAlfa <> '\"' "
                                            "ORDER BY codType, codNumb DESC"),
                             errore);
        return c && leggiClassi(*c, classi_, classeVeicolo, errore);
    }
    QByteArray apriFoglio(expClass &w, const Rec &f) override
    {
        // Kept for the whole sheet: it selects the code list, the fields filled and the prefix of
        // the materials line. Types other than 1 and 2 get the "FRA;" key.
        tipo_ = f["vfuTipo"].isNull() ? 0 : f["vfuTipo"].toLong();
        ++w.contaSezioni[tipo_ == 1 ? 2 : tipo_ == 2 ? 3 : 4];
        return tipo_ == 1 ? "AUT;" : tipo_ == 2 ? "ROT;" : "FRA;";
    }
    void campiFoglio(Riga &r, const Rec &f, const std::array<int, 4> &conta) override
    {
        const bool fra = tipo_ == 3, aut = tipo_ == 1;
        // Writes the quantity, or zeros when the field does not apply to this type, so that the
        // line has the same fields for every vehicle type.
        auto q = [&](bool scrivi, const char *qta, const char *umi) {
            if (scrivi) r.quantita(f[qta], f[umi]);
            else quantitaZero(r);
        };
        r.quantita(f["qtaTerzi"], f["umiTerzi"]);
        for (int c : conta) r.numero(Value(c), 5);
        r.grezzo("0;");
        // The same column feeds two fields: qtaProprio goes here on FRA sheets and two fields
        // further on for the others, with zeros in the unused place. qtaPost80 is likewise split
        // between FRA and AUT.
        q(fra, "qtaProprio", "umiProprio");
        q(fra, "qtaPost80", "umiPost80");
        q(!fra, "qtaProprio", "umiProprio");
        r.quantita(f["qtaSmalt"], f["umiSmalt"]);
        r.quantita(f["qtaRecMat"], f["umiRecMat"]);
        r.quantita(f["qtaRecEner"], f["umiRecEner"]);
        r.quantita(f["qtaGiac"], f["umiGiac"]);
        q(aut, "qtaPre80", "umiPre80");
        q(aut, "qtaPost80", "umiPost80");
        q(aut, "qta104", "umi104");
    }
    void campiRiga(Riga &r, const Rec &riga) override
    {
        const Value p = riga["Posizione"];
        // The position comes before the code on vehicle lines, unlike packaging and RAEE;
        // campiRigaVuota keeps the same order.
        r.testo(Value(!p.isNull() && p.toLong() == 1 ? "RT" : "PP"), 2);
        r.codice(riga["rifCod"], 6);
        r.quantita(riga["qta"], riga["umi"]);
    }
    void campiRigaVuota(Riga &r, const QByteArray &codice, int) override
    {
        // The sheet's own list: 4 AUT, 5 ROT, 6 FRA; a code not in it is "PP".
        r.testo(Value(QString::fromLatin1(classi_.classe(int(tipo_ + 3), codice, "PP"))), 2);
        r.codice(Value(QString::fromUtf8(codice)), 6);
        quantitaZero(r);
    }
    void codaRT(expClass &w, Riga &r, const Rec &m, bool te) override
    {
        // The Privati flag stands before the subject's fields here and discDep after them, so a TE
        // line needs a zero on each side.
        if (te) r.grezzo("0;");
        else r.flag(m["Privati"]);
        w.soggetto(r, m, 0);
        if (te) r.grezzo("0;");
        else r.numero(m["discDep"], 1);
    }
    void materiali(expClass &w, const Rec &f) override
    {
        // Not a shared constant as in the other two sections, because one entry depends on the
        // sheet type.
        std::array<int, 25> mappa = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 0, 8};
        if (tipo_ != 1) mappa[23] = 9;   // slot 24 on the ROT and FRA lines only
        w.materiali(f, QByteArray(tipo_ == 1 ? "AUT;" : tipo_ == 2 ? "ROT;" : "FRA;") + "00;", mappa);
    }

private:
    ClassiCodici classi_;
    qint64 tipo_ = 0;
};

} // namespace

// Maps section numbers to factories, not to ready objects: a section keeps its statements and
// cursors as members, so each call makes a new one for its caller to own.
QMap<int, FabbricaSezione> sezioniPredefinite()
{
    QMap<int, FabbricaSezione> m;
    m.insert(6, [] { return std::unique_ptr<SezioneEsportazione>(new SezioneImballaggi); });
    m.insert(7, [] { return std::unique_ptr<SezioneEsportazione>(new SezioneRaee); });
    m.insert(8, [] { return std::unique_ptr<SezioneEsportazione>(new SezioneVeicoli); });
    return m;
}

} // namespace esporta
