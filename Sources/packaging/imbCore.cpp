/*
 * Turns the code list and the stored RecImb rows into two in-memory grids, checks the codes added
 * to them and writes the result back. A Griglie is the state these steps share. It is filled by
 * costruisciGruppi from the rows of leggiCodici, then by colloca from the rows of leggiRecImb;
 * aggiungiNuovi may run before or after colloca. A typed code goes through controllaCodice, which
 * reaches the grid through a righeImb. At the end salva turns the grids back into rows, compares
 * them by position with the stored ones and applies the differences in one transaction.
 */
#include "imbCore.h"
#include "modImb.h"
#include "recordset.h"
#include "dbbuild.h"
#include "modFunz.h"
#include "lookups.h"
#include "modMain.h"
#include "modalClass.h"

namespace imb {

const QString caption = QStringLiteral("Scheda IMB");
const QString titolo = QStringLiteral("Scheda IMB - Gestione rifiuti da imballaggio");
const QString codice150104 = QString::fromLatin1(CodiceImballaggiMetallici);
const QString alluminio = QStringLiteral("150104-A");
const QString acciaio = QStringLiteral("150104-C");

namespace {

// Copies the connection's last error, so it must be called right after the call that failed. A
// failed Recordset is not reported here: its error is taken from the recordset itself.
void segnala(Connection &cn, DbError *errore)
{
    if (errore) *errore = cn.lastError();
}

bool uguale(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The group a stored Posizione goes to: 1 .. 4 as they are; the sheet reads any other
// value into the second group of its grid.
int gruppoDi(int posizione)
{
    // For example 0 or -1 gives group 2, and 7 gives group 4. The split at 2 is the same as in
    // grigliaDi and codiceCella, so a stray Posizione gets the same grid and the same code cell
    // everywhere.
    if (posizione == 1 || posizione == 3) return posizione;
    return posizione > 2 ? 4 : 2;
}

} // namespace

QString titoloGruppo(int gruppo)
{
    switch (gruppo) {
    case 1: return QStringLiteral("Rifiuto ricevuto da superficie pubblica");
    case 2: return QStringLiteral("Rifiuto ricevuto da superficie privata");
    case 3: return QStringLiteral("Rifiuto prodotto nell'unità locale da trattamento imballaggi monomateriale");
    case 4: return QStringLiteral("Rifiuto prodotto nell'unità locale da trattamento imballaggi multimateriale");
    default: return QString();
    }
}

// ------------------------------------------------------------------ the code list

bool leggiCodici(Connection &cn, QList<VoceCodici> &voci, DbError *errore)
{
    // Cleared before the query, so a failed read leaves an empty list and not the rows of an
    // earlier call.
    voci.clear();
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT codNumb, codAlfa, codDesc FROM Codici WHERE codType = ? ORDER BY codNumb"),
                 {Value(codType)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        VoceCodici v;
        v.codNumb = int(nullToLng(rs.field(QStringLiteral("codNumb"))));
        const Value a = rs.field(QStringLiteral("codAlfa"));
        v.codAlfa = a.isNull() ? Value() : Value(nullToStr(a));
        v.codDesc = nullToStr(rs.field(QStringLiteral("codDesc")));
        voci.append(v);
    }
    return true;
}

// The index i runs on through all four groups, so the list must be in codNumb order: with 310
// ahead of 150, both would land in group 3. In order, 150 goes to group 1, 250 to group 2 and 450
// to group 4. A group that gets no codes still has its title row.
Griglie costruisciGruppi(const QList<VoceCodici> &voci)
{
    Griglie gr;
    // Exclusive upper bounds of groups 1 to 4; 0 means no bound, so the last group takes whatever
    // is left.
    const int limiti[4] = {200, 300, 400, 0};
    int i = 0;
    for (int gruppo = 1; gruppo <= 4; ++gruppo) {
        QList<Riga> &righe = gr.righe[grigliaDi(gruppo)];
        Riga t;
        t.tipo = TipoRiga::Titolo;
        t.gruppo = gruppo;
        t.descrizione = titoloGruppo(gruppo);
        righe.append(t);
        const int limite = limiti[gruppo - 1];
        for (; i < voci.size() && (limite == 0 || voci.at(i).codNumb < limite); ++i) {
            const VoceCodici &v = voci.at(i);
            Riga r;
            r.gruppo = gruppo;
            r.descrizione = v.codDesc;
            r.codice = v.codAlfa.isNull() ? QString() : v.codAlfa.toString().trimmed();
            // The test is on the trimmed text, so a code made only of spaces gives an empty row
            // just as Null does.
            r.tipo = r.codice.isEmpty() ? TipoRiga::Vuota : TipoRiga::Elencata;
            righe.append(r);
        }
    }
    return gr;
}

int titoloDi(const Griglie &gr, int gruppo)
{
    const QList<Riga> &righe = gr.righe[grigliaDi(gruppo)];
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).tipo == TipoRiga::Titolo && righe.at(i).gruppo == gruppo) return i;
    return -1;
}

// Takes the last row that carries the group number, whatever its type, so a new-code row already
// there is counted as part of the group.
int fineGruppo(const Griglie &gr, int gruppo)
{
    const QList<Riga> &righe = gr.righe[grigliaDi(gruppo)];
    int fine = -1;
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).gruppo == gruppo) fine = i + 1;
    if (fine >= 0) return fine;
    // A group without rows: where it would stand (before the titles of later groups).
    for (int i = 0; i < righe.size(); ++i)
        if (righe.at(i).gruppo > gruppo) return i;
    return int(righe.size());
}

// Reads the number held by the row itself. A title row therefore gives its group here, while its
// rowID gives 0.
int gruppoDiRiga(const Griglie &gr, int g, int riga)
{
    if (g < 0 || g > 1 || riga < 0 || riga >= gr.righe[g].size()) return 0;
    return gr.righe[g].at(riga).gruppo;
}

// Meant to run once per Griglie, since each call adds another row to every group. The end of a
// group is looked up again at each insertion, because the row added to group 1 moves group 2 down
// by one.
void aggiungiNuovi(Griglie &gr)
{
    for (int gruppo = 1; gruppo <= 4; ++gruppo) {
        Riga n;
        n.tipo = TipoRiga::Nuova;
        n.gruppo = gruppo;
        n.qta = ::Currency();
        gr.righe[grigliaDi(gruppo)].insert(fineGruppo(gr, gruppo), n);
    }
}

// ------------------------------------------------------------------ the stored rows

const QStringList &tabelle()
{
    static const QStringList t{QStringLiteral("SezImb"), QStringLiteral("RecImb")};
    return t;
}

// The order by Posizione and then riID matters beyond display: colloca gives the first matching
// row to the earliest stored one, and riscrittura pairs rows by their place in this list.
bool leggiRecImb(Connection &cn, qint64 siID, QList<RigaImb> &righe, DbError *errore)
{
    righe.clear();
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT RecImb.riID, RecImb.rifCod, RecImb.Posizione, RecImb.allAcc, RecImb.qta, RecImb.umi, "
                                    "Rifiuti.rifDesc FROM RecImb LEFT JOIN Rifiuti ON RecImb.rifCod = Rifiuti.rifCod "
                                    "WHERE RecImb.siID = ? ORDER BY RecImb.Posizione, RecImb.riID"),
                 {Value(siID)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        RigaImb r;
        r.riID = rs.field(QStringLiteral("riID")).toLong();
        r.rifCod = nullToStr(rs.field(QStringLiteral("rifCod"))).trimmed();
        r.posizione = int(nullToLng(rs.field(QStringLiteral("Posizione"))));
        r.allAcc = int(nullToLng(rs.field(QStringLiteral("allAcc"))));
        // Quantity and unit stay as raw values, so that comeLetta and riscrittura can compare them
        // with what the table really holds.
        r.qta = rs.field(QStringLiteral("qta"));
        r.umi = rs.field(QStringLiteral("umi"));
        r.rifDesc = nullToStr(rs.field(QStringLiteral("rifDesc")));
        righe.append(r);
    }
    return true;
}

// Tests the raw Posizione, not the group. With code 150104 and allAcc 1, a Posizione of 3 gives
// "150104-A", while a Posizione of 2 gives plain "150104".
QString codiceCella(const QString &rifCod, int posizione, int allAcc)
{
    const QString c = rifCod.trimmed();
    if (posizione > 2 && c == codice150104) return allAcc != 0 ? alluminio : acciaio;
    return c;
}

// Case and outer spaces are ignored for the two faces: " 150104-a" gives 150104 with allAcc 1.
// When allAcc is passed it is always written, with 0 for any other code.
QString codiceMemorizzato(const QString &cella, int *allAcc)
{
    const QString c = cella.trimmed();
    int a = 0;
    QString cod = c;
    if (uguale(c, alluminio)) {
        cod = codice150104;
        a = 1;
    } else if (uguale(c, acciaio)) {
        cod = codice150104;
    }
    if (allAcc) *allAcc = a;
    return cod;
}

void colloca(Griglie &gr, const QList<RigaImb> &memorizzate)
{
    // The rows a stored row already filled, per grid: a second stored row of the same
    // code in a group gets a row of its own, so that no quantity is lost at the next
    // save.
    QList<int> presi[2];
    for (const RigaImb &m : memorizzate) {
        const int gruppo = gruppoDi(m.posizione);
        const int g = grigliaDi(gruppo);
        QList<Riga> &righe = gr.righe[g];
        const QString cella = codiceCella(m.rifCod, m.posizione, m.allAcc);
        int trovata = -1;
        for (int i = 0; i < righe.size(); ++i) {
            const Riga &r = righe.at(i);
            // Title, empty and new-code rows are passed over, as are rows already filled by an
            // earlier stored row.
            if (r.gruppo != gruppo || !r.memorizzabile() || presi[g].contains(i)) continue;
            if (uguale(r.codice, cella)) {
                trovata = i;
                break;
            }
        }
        if (trovata >= 0) {
            presi[g].append(trovata);
            // As stored: what the grid cannot show as its own is shown as stored, held.
            righe[trovata].qta = m.qta;
            righe[trovata].umi = m.umi;
            // Together with the two values below, this lets comeLetta tell a row left alone from
            // an edited one, which decides in righeDaMemorizzare whether a quantity of 0 is kept.
            righe[trovata].letta = true;
            righe[trovata].qtaLetta = m.qta;
            righe[trovata].umiLetta = m.umi;
            continue;
        }
        // An added row at the end of the group, before its new-code row.
        int dove = fineGruppo(gr, gruppo);
        // The group is checked too, because for a group without rows the row before this position
        // belongs to another group.
        if (dove > 0 && righe.at(dove - 1).gruppo == gruppo && righe.at(dove - 1).tipo == TipoRiga::Nuova) --dove;
        Riga r;
        r.tipo = TipoRiga::Aggiunta;
        r.gruppo = gruppo;
        r.codice = cella;
        r.descrizione = m.rifDesc;
        r.qta = m.qta;
        r.umi = m.umi;
        r.letta = true;
        r.qtaLetta = m.qta;
        r.umiLetta = m.umi;
        righe.insert(dove, r);
        // The insertion moved the later rows down, so the recorded indexes must follow. With dove
        // 5, the indexes 3 and 6 become 3 and 7, and then 5 is added for the new row. Without
        // this, a later stored row could overwrite one already filled.
        for (int &p : presi[g])
            if (p >= dove) ++p;
        presi[g].append(dove);
    }
}

// ------------------------------------------------------------------ checking a code

QString domandaCapitolo(int g)
{
    const QString fine = QStringLiteral("\r\rConfermi codice digitato?");
    if (g == 0) return QStringLiteral("Attenzione, è stato indicato un codice rifiuto ricevuto non compatibile con gli imballaggi.") + fine;
    return QStringLiteral("Attenzione, è stato indicato un rifiuto prodotto con codice non compatibile\r"
                          "con i rifiuti derivanti dalla gestione degli imballaggi.") + fine;
}

righeImb::righeImb(int g, std::function<bool(const QString &)> domanda) : g_(g), domanda_(std::move(domanda)) {}

// Plain 150104 is reported as present in every group, which makes controllaCodice refuse it. The
// two faces are not equal to it and get the normal search in the section.
bool righeImb::presente(int r, const QString &codice) const
{
    return uguale(codice, codice150104) || griglia::presenteNellaSezione(*this, r, codice);
}

// Returns nothing, so a refusal is visible only through rifiutato(). The flag is cleared first, so
// that it speaks of this call alone.
void righeImb::diventaUtente(int r, const QString &codice, const QString &descrizione)
{
    rifiutato_ = false;
    if (!capitoloImb(codice.trimmed())) {
        const QString testo = domandaCapitolo(g_);
        // Without a question function the message service asks, and only the answer 6 counts as
        // Yes.
        const bool si = domanda_ ? domanda_(testo) : showMsg(testo, 292) == 6;
        if (!si) {
            rifiutato_ = true;
            return;
        }
    }
    trasforma(r, codice, descrizione);
}

righeModello::righeModello(Griglie &gr, int g, std::function<bool(const QString &)> domanda)
    : righeImb(g, std::move(domanda)), gr_(gr)
{
}

// Converts the row number from 1-based to the list index and gives null outside the list, which
// the methods below turn into empty, false or 0. The pointer goes into the list itself, so it must
// not be kept across trasforma, which inserts a row.
const Riga *righeModello::riga(int r) const
{
    const QList<Riga> &l = gr_.righe[grigliaImb()];
    return r >= 1 && r <= l.size() ? &l.at(r - 1) : nullptr;
}

int righeModello::numeroRighe() const { return int(gr_.righe[grigliaImb()].size()); }

// A new-code row answers with the placeholder text of the code grids, not with its own empty
// codice.
QString righeModello::codice(int r) const
{
    const Riga *x = riga(r);
    if (!x) return QString();
    return x->tipo == TipoRiga::Nuova ? griglia::testoNuovo : x->codice;
}

QString righeModello::descrizione(int r) const
{
    const Riga *x = riga(r);
    return x ? x->descrizione : QString();
}

bool righeModello::segnaposto(int r) const
{
    const Riga *x = riga(r);
    return x && x->tipo == TipoRiga::Nuova;
}

int righeModello::sezione(int r) const
{
    const Riga *x = riga(r);
    return x ? x->rowID() : 0;
}

// A listed row filled by colloca keeps its type, so it cannot be removed even though it shows
// stored data.
bool righeModello::eliminabile(int r) const
{
    const Riga *x = riga(r);
    return x && x->tipo == TipoRiga::Aggiunta;
}

void righeModello::trasforma(int r, const QString &codice, const QString &descrizione)
{
    accetta(gr_, grigliaImb(), r - 1, codice, descrizione);
}

// Codes are turned into rows by way of diventaUtente, and the refusal flag is read only after the
// grid checks have accepted the code. On any outcome but Accettato, codiceAccettato is left
// untouched.
Esito controllaCodice(righeImb &righe, int r, const QString &codice, const griglia::Catalogo &catalogo, QString *codiceAccettato)
{
    righe.azzeraRifiuto();
    QString cod;
    switch (griglia::confermaCodice(righe, r, codice, catalogo, &cod)) {
    case griglia::EsitoCodice::Vuoto: return Esito::Vuoto;
    case griglia::EsitoCodice::Errato: return Esito::Errato;
    case griglia::EsitoCodice::NonSelezionabile: return Esito::NonSelezionabile;
    case griglia::EsitoCodice::Presente: return Esito::Presente;
    case griglia::EsitoCodice::Accettato: break;
    }
    if (righe.rifiutato()) return Esito::Rifiutato;
    if (codiceAccettato) *codiceAccettato = cod;
    return Esito::Accettato;
}

// The row at this index has to be a new-code row, as its type is not tested. An index or grid out
// of range changes nothing and gives -1.
int accetta(Griglie &gr, int g, int riga, const QString &codice, const QString &descrizione)
{
    if (g < 0 || g > 1 || riga < 0 || riga >= gr.righe[g].size()) return -1;
    Riga &r = gr.righe[g][riga];
    r.tipo = TipoRiga::Aggiunta;
    r.codice = codice.trimmed();
    r.descrizione = descrizione;
    r.qta = ::Currency();
    r.umi = 1;
    Riga n;
    n.tipo = TipoRiga::Nuova;
    // The group is copied before the insertion, which may move the list's storage and leave the
    // reference r invalid.
    n.gruppo = r.gruppo;
    gr.righe[g].insert(riga + 1, n);
    return riga + 1;
}

// ------------------------------------------------------------------ saving

QList<RigaImb> righeDaMemorizzare(const Griglie &gr)
{
    // The walk goes group by group in the order leggiRecImb uses, so that riscrittura finds most
    // unchanged rows at their old position.
    QList<RigaImb> l;
    for (int g = 0; g < 2; ++g)
        for (const Riga &r : gr.righe[g]) {
            bool quantita = true;
            const ::Currency q = nullToCur(r.qta, &quantita);
            // A quantity of 0 is dropped on a new row, or on a stored row changed from 12 to 0,
            // but kept on a stored row that was read as 0 and left alone. When the value is no
            // quantity, the flag is false and the row is kept whatever it holds.
            if (!r.memorizzabile() || r.codice.trimmed().isEmpty() || (quantita && !(q > ::Currency()) && !r.comeLetta())) continue;
            RigaImb m;
            m.rifCod = codiceMemorizzato(r.codice, &m.allAcc);
            // The group shown is stored, not the Posizione read: a row read with 0 is shown in
            // group 2 and goes back as 2.
            m.posizione = r.gruppo;
            // An exact amount for the user's number; anything else as the grid hands it back.
            m.qta = codicimod::quantitaDaScrivere(r.qta);
            m.umi = r.umi;
            l.append(m);
        }
    return l;
}

// Keys belong to positions, not to codes. With A, B, C stored under keys 10, 11, 12 and A, C to
// store, 10 is left alone, 11 is updated to C and 12 is deleted.
QList<Azione> riscrittura(const QList<RigaImb> &memorizzate, const QList<RigaImb> &nuove)
{
    QList<Azione> piano;
    int k = 0;
    for (; k < nuove.size(); ++k) {
        if (k >= memorizzate.size()) {
            piano.append({Azione::Aggiungi, 0, nuove.at(k)});
            continue;
        }
        const RigaImb &m = memorizzate.at(k);
        if (m == nuove.at(k)) continue;
        piano.append({Azione::Aggiorna, m.riID, nuove.at(k)});
    }
    for (; k < memorizzate.size(); ++k) piano.append({Azione::Elimina, memorizzate.at(k).riID, memorizzate.at(k)});
    return piano;
}

// A code counts as present on any listed or added row, even with a quantity of 0 and in either
// grid. Removing "150104-A" while "150104-C" still stands therefore leaves the modules of 150104
// in place.
QStringList codiciDaEliminare(const QStringList &rimossi, const Griglie &gr)
{
    QStringList presenti;
    for (int g = 0; g < 2; ++g)
        for (const Riga &r : gr.righe[g])
            if (r.memorizzabile() && !r.codice.trimmed().isEmpty()) presenti << codiceMemorizzato(r.codice).toUpper();
    QStringList l;
    for (const QString &c : rimossi) {
        const QString cod = codiceMemorizzato(c).toUpper();
        if (cod.isEmpty() || presenti.contains(cod) || l.contains(cod)) continue;
        l << cod;
    }
    return l;
}

// Also the filter salva applies to the columns it is given, so a column not named here is never
// written.
QStringList colonneScheda()
{
    QStringList l{QStringLiteral("qtaTerzi"), QStringLiteral("umiTerzi"), QStringLiteral("qtaGiac"), QStringLiteral("umiGiac")};
    for (int i = 1; i <= 7; ++i) l << QStringLiteral("msQta0%1").arg(i) << QStringLiteral("msUmi0%1").arg(i);
    return l;
}

// The key is 0 both when the read fails and when there is no sheet; only the return value tells
// them apart. If several rows share the saID, the lowest siID is taken.
bool leggiScheda(Connection &cn, int saID, qint64 &siID, DbError *errore)
{
    siID = 0;
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT siID FROM SezImb WHERE saID = ? ORDER BY siID"), {Value(saID)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    if (!rs.EOF_()) siID = rs.field(QStringLiteral("siID")).toLong();
    return true;
}

bool salva(Connection &cn, int saID, qint64 &siID, const QList<Colonna> &colonne, const Griglie &gr,
           const QStringList &rimossi, DbError *errore)
{
    // Each early return below leaves before the commit, so none of the steps already done is kept.
    Transaction tr(cn);
    if (!tr.active()) { segnala(cn, errore); return false; }
    // Both tables judged whole inside the transaction: a column dropped or retyped since
    // the sheet opened refuses the save, though no statement of it names that column.
    if (!tabelleIntere(cn, tabelle(), errore)) return false;
    // Work goes on in a copy, because scriviScheda may set a new key and the caller's siID must
    // stay as it was if a later step fails.
    qint64 id = siID;
    const QStringList ammesse = colonneScheda();
    QStringList nomi;
    Params valori;
    for (const Colonna &c : colonne) {
        // Unknown names are skipped, and when a name comes twice the first value wins.
        if (!ammesse.contains(c.nome) || nomi.contains(c.nome)) continue;
        nomi << c.nome;
        // Quantities are exact amounts whatever the field handed over (a decimal field gives a
        // double); anything else as the field hands it back (as read, or the unit chosen).
        valori << codicimod::quantitaDaScrivere(c.valore);
    }
    if (!codicimod::scriviScheda(cn, moduliImballaggi::famiglia(), QStringLiteral("IMB"), {{QStringLiteral("saID")}, {Value(saID)}},
                                 {nomi, valori}, id, errore))
        return false;
    QList<RigaImb> memorizzate;
    // A new sheet has no stored rows, so the read is skipped and the plan consists of additions
    // only. For an existing sheet the rows are read again here, inside the transaction, and the
    // plan is made against what the table holds now.
    if (siID != 0 && !leggiRecImb(cn, id, memorizzate, errore)) return false;
    for (const Azione &a : riscrittura(memorizzate, righeDaMemorizzare(gr))) {
        bool ok = true;
        const RigaImb &r = a.riga;
        switch (a.tipo) {
        case Azione::Elimina:
            ok = cn.exec(QStringLiteral("DELETE FROM RecImb WHERE riID = ?"), {Value(a.riID)});
            break;
        case Azione::Aggiorna:
            ok = cn.exec(QStringLiteral("UPDATE RecImb SET rifCod = ?, Posizione = ?, allAcc = ?, qta = ?, umi = ? WHERE riID = ?"),
                         {Value(r.rifCod), Value(r.posizione), Value(r.allAcc), r.qta, r.umi, Value(a.riID)});
            break;
        case Azione::Aggiungi:
            // Uses id, not siID, which is still 0 here for a new sheet.
            ok = cn.exec(QStringLiteral("INSERT INTO RecImb (siID, rifCod, Posizione, allAcc, qta, umi) VALUES (?, ?, ?, ?, ?, ?)"),
                         {Value(id), Value(r.rifCod), Value(r.posizione), Value(r.allAcc), r.qta, r.umi});
            break;
        }
        if (!ok) { segnala(cn, errore); return false; }
    }
    // The modules of the codes the user removed and that no longer stand in the grids.
    for (const QString &cod : codiciDaEliminare(rimossi, gr))
        if (!codicimod::eliminaModuliCodice(cn, moduliImballaggi::famiglia(), id, cod, errore)) return false;
    if (!tr.commit()) { segnala(cn, errore); return false; }
    // Handed to the caller only once the commit has succeeded.
    siID = id;
    return true;
}

bool elimina(Connection &cn, qint64 siID, DbError *errore)
{
    return codicimod::eliminaScheda(cn, moduliImballaggi::famiglia(), siID, errore);
}

} // namespace imb
