/*
 * Turns a catalogue list and the stored rows of a RAEE sheet into editable grids, and the edited
 * grids back into database changes. For display, costruisci lays out what leggiCodici read and
 * distribuisci places the rows of leggiRecRaee on it. For saving, salva reads the stored rows
 * again, lets pianifica compare them with the grids and carries out the resulting actions in one
 * transaction. Both directions depend on the rowID numbering, which gives section and kind of a
 * row, and on rsrID, which ties a grid row to its stored one.
 */
#include "raeeCore.h"
#include "modRaee.h"
#include "recordset.h"
#include "dbbuild.h"
#include "modFunz.h"

#include <QSet>

namespace raee {

namespace {

// The column names given here also decide what a save may write, through colonneScritte(): a field
// missing from `campi` is not stored even if the window offers it.
QList<Tipo> costruisciTipi()
{
    // Labels hold accented letters and are read as UTF-8; column names are plain ASCII, for which
    // Latin-1 is enough.
    auto c = [](const char *e, const char *q, const char *u) {
        return CampoScheda{QString::fromUtf8(e), QString::fromLatin1(q), QString::fromLatin1(u)};
    };
    Tipo tra;
    tra.srTipo = 1;
    tra.formId = 9;
    tra.codType = 21;
    tra.helpId = 90;
    tra.sigla = QStringLiteral("TRA");
    tra.caption = QStringLiteral("Scheda TRA-RAEE");
    tra.titolo = QStringLiteral("Scheda TRA-RAEE - Trattamento");
    // Compared with rowID % 100: row 135 gives 35, which passes the CR limit of 30 but not this
    // one, while user rows (90) pass both.
    tra.sogliaCanc = 50;
    tra.dueGriglie = true;
    tra.conUL = false;
    tra.campi = {
        c("Quantità consegnata", "srQta", "srUmi"),
        c("Quantità", "qtaGiac", "umiGiac"),
        c("Quantità a smaltimento", "qtaSmalt", "umiSmalt"),
        c("Quantità a recupero di materia", "qtaRecMat", "umiRecMat"),
        c("di cui quantità a preparazione per riutilizzo", "qtaAppInt", "umiAppInt"),
        c("Quantità a recupero energia", "qtaRecEner", "umiRecEner"),
        c("Rottami di ferro e acciaio", "msQta01", "msUmi01"),
        c("Rottami di alluminio", "msQta02", "msUmi02"),
        c("Rottami di vetro", "msQta03", "msUmi03"),
        c("Rottami di rame", "msQta04", "msUmi04"),
        c("Plastica", "msQta05", "msUmi05"),
        c("Gomma", "msQta06", "msUmi06"),
        c("Altro", "msQta07", "msUmi07"),
    };
    Tipo cr;
    cr.srTipo = 2;
    cr.formId = 10;
    cr.codType = 22;
    cr.helpId = 91;
    cr.sigla = QStringLiteral("CR");
    cr.caption = QStringLiteral("Scheda CR-RAEE");
    cr.titolo = QStringLiteral("Scheda CR-RAEE - Centri di raccolta");
    cr.sogliaCanc = 30;
    cr.dueGriglie = false;
    cr.conUL = true;
    cr.campi = {
        c("Quantità consegnata", "srQta", "srUmi"),
        c("Quantità", "qtaGiac", "umiGiac"),
        c("Quantità a smaltimento presso l'unità locale", "qtaSmalt", "umiSmalt"),
        c("Quantità a recupero presso l'unità locale", "qtaRecMat", "umiRecMat"),
        c("di cui quantità a preparazione per riutilizzo", "qtaAppInt", "umiAppInt"),
    };
    // CR has its buttons in another order than the default 31 to 34, so MG-RAEE sits at index 2
    // and bottoneMG() gives 5 instead of the 6 of TRA.
    cr.moduli[0] = moduloDR;
    cr.moduli[1] = moduloTE;
    cr.moduli[2] = moduloMG;
    cr.moduli[3] = moduloRT;
    return {tra, cr};
}

const QList<Tipo> &tipi()
{
    // tipo() and tipoDelForm() return pointers into this list, so it is built once and must not be
    // changed afterwards.
    static const QList<Tipo> t = costruisciTipi();
    return t;
}

void segnala(Connection &cn, DbError *errore)
{
    if (errore) *errore = cn.lastError();
}

bool stessoCodice(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

int Tipo::bottoneMG() const
{
    // Buttons are numbered from 3, hence i + 3; 6 is also the answer when no entry is MG-RAEE.
    for (int i = 0; i < 4; ++i)
        if (moduli[i] == moduloMG) return i + 3;
    return 6;
}

QStringList Tipo::colonneScritte() const
{
    // Quantity and unit names alternate in field order: 26 names for the 13 fields of TRA, 10 for
    // the 5 of CR.
    QStringList l;
    for (const CampoScheda &f : campi) l << f.colonnaQta << f.colonnaUmi;
    return l;
}

const Tipo *tipo(int srTipo)
{
    for (const Tipo &t : tipi())
        if (t.srTipo == srTipo) return &t;
    return nullptr;
}

const Tipo *tipoDelForm(int formId)
{
    for (const Tipo &t : tipi())
        if (t.formId == formId) return &t;
    return nullptr;
}

// ---- categories ----------------------------------------------------------------------

bool categoriaValida(int srRAEE)
{
    return srRAEE == 14 || (srRAEE >= 21 && srRAEE <= 26);
}

bool leggiSchede(Connection &cn, int saID, int srTipo, QList<SchedaCategoria> &schede, DbError *errore)
{
    // Emptied before the query, so a failed read leaves an empty list and not the previous sheets.
    schede.clear();
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT srID, srRAEE FROM SezRaee WHERE saID = ? AND srTipo = ? ORDER BY srRAEE, srID"),
                 {Value(saID), Value(srTipo)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        SchedaCategoria s;
        s.srRAEE = int(nullToLng(rs.field(QStringLiteral("srRAEE"))));
        s.srID = rs.field(QStringLiteral("srID")).toLong();
        if (!categoriaValida(s.srRAEE)) continue;
        // Comparing with the last entry is enough because the query sorts by srRAEE; the second
        // sort key, srID, makes the lowest key the one that is kept.
        if (!schede.isEmpty() && schede.last().srRAEE == s.srRAEE) continue;
        schede.append(s);
    }
    return true;
}

int categoriaIniziale(const QList<SchedaCategoria> &schede)
{
    // Relies on the order left by leggiSchede. With sheets 22 and 14 the answer is 14, although
    // the combo lists that category after 24.
    return schede.isEmpty() ? 21 : schede.first().srRAEE;
}

// ---- rows ------------------------------------------------------------------------------

Genere genere(int rowID)
{
    // Tested first because title rows carry 0. Then the last two digits decide: 199 is a
    // placeholder, 190 a user row, 101 a listed code. A catalogue number ending in 90 would
    // therefore be treated as a user row.
    if (rowID <= 0) return Genere::Titolo;
    if (rowID % 100 == 99) return Genere::Segnaposto;
    if (rowID % 100 == 90) return Genere::Utente;
    return Genere::Codice;
}

bool leggiCodici(Connection &cn, int codType, QList<VoceCodici> &voci, DbError *errore)
{
    voci.clear();
    Recordset rs;
    // The left join keeps titles and placeholders, which have no code to match in Rifiuti. The
    // sort by codNumb is needed by costruisci, which changes grid once and does not go back.
    if (!rs.open(cn, QStringLiteral("SELECT Codici.codAlfa, Codici.codNumb, Codici.codDesc, Rifiuti.rifDesc "
                                    "FROM Codici LEFT JOIN Rifiuti ON Codici.codAlfa = Rifiuti.rifCod "
                                    "WHERE Codici.codType = ? ORDER BY Codici.codNumb"),
                 {Value(codType)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        VoceCodici v;
        v.codNumb = int(nullToLng(rs.field(QStringLiteral("codNumb"))));
        v.codAlfa = rs.field(QStringLiteral("codAlfa"));
        v.codDesc = rs.field(QStringLiteral("codDesc"));
        v.rifDesc = nullToStr(rs.field(QStringLiteral("rifDesc")));
        // An empty text counts as no code.
        if (!v.codAlfa.isNull() && nullToStr(v.codAlfa).trimmed().isEmpty()) v.codAlfa = Value();
        // Not trimmed, unlike the code above: a description made of blanks still counts as a
        // description, so costruisci makes a title of it and not a placeholder.
        if (!v.codDesc.isNull() && nullToStr(v.codDesc).isEmpty()) v.codDesc = Value();
        voci.append(v);
    }
    return true;
}

Griglie costruisci(const Tipo &t, const QList<VoceCodici> &voci)
{
    Griglie gr;
    int g = 0;
    for (const VoceCodici &v : voci) {
        // Once a number from 300 on is met, the rest of the list goes to the second grid, titles
        // included, which is right only while the list is in codNumb order.
        if (t.dueGriglie && v.codNumb > 299) g = 1;
        Riga r;
        // Neither code nor description makes a placeholder. It keeps its codNumb as rowID, and the
        // other functions recognise it only if that ends in 99, as 199 does for section 1.
        if (v.codAlfa.isNull() && v.codDesc.isNull()) {
            r.rowID = v.codNumb;
            r.codice = griglia::testoNuovo;
        } else if (v.codAlfa.isNull()) {
            // Zero keeps titles out of searches and of the save plan, but it loses the catalogue
            // number, so the centring has to be worked out here: on CR 200 is centred and 201 is
            // not.
            r.rowID = 0;
            r.descrizione = nullToStr(v.codDesc);
            r.titolo = true;
            r.centrato = !t.dueGriglie && v.codNumb % 100 == 0;
        } else {
            r.rowID = v.codNumb;
            r.codice = nullToStr(v.codAlfa).trimmed();
            // A listed code takes its text from Rifiuti; codDesc serves titles only.
            r.descrizione = v.rifDesc;
        }
        gr.g[g].append(r);
    }
    return gr;
}

// Compares codes without regard to case or surrounding blanks. An empty code would match a user
// row not yet filled in, so distribuisci and pianifica discard empty stored codes before calling.
int cercaRiga(const Griglia &g, int sez, const QString &codice)
{
    for (int i = 0; i < g.size(); ++i) {
        const Riga &r = g.at(i);
        if (r.rowID <= 0 || rigaSegnaposto(r.rowID)) continue;
        if (sezione(r.rowID) == sez && stessoCodice(r.codice, codice)) return i + 1;
    }
    return 0;
}

bool haSegnaposto(const Griglia &g, int sez)
{
    const int p = sez * 100 + 99;
    for (const Riga &r : g)
        if (r.rowID == p) return true;
    return false;
}

int inserisciRiga(Griglia &g, int sez)
{
    const int p = sez * 100 + 99;
    for (int i = 0; i < g.size(); ++i) {
        if (g.at(i).rowID != p) continue;
        Riga nuova;
        // Section 1 has its placeholder at 199, so the new row gets 190. Further user rows of the
        // section get the same 190: rowID tells the kind of such a row but does not identify it.
        nuova.rowID = p - 9;
        // Takes the placeholder's index and pushes it down one place, so successive user rows stay
        // in insertion order with the placeholder below them. Row numbers noted earlier for the
        // rows that follow are no longer valid.
        g.insert(i, nuova);
        return i + 1;
    }
    return 0;
}

bool leggiRecRaee(Connection &cn, qint64 srID, QList<RigaRec> &righe, DbError *errore)
{
    righe.clear();
    Recordset rs;
    // Left join: a code missing from the catalogue is still shown, without description.
    if (!rs.open(cn, QStringLiteral("SELECT RecRaee.rsrID, RecRaee.Posizione, RecRaee.rifCod, RecRaee.qta, RecRaee.umi, "
                                    "Rifiuti.rifDesc FROM RecRaee LEFT JOIN Rifiuti ON RecRaee.rifCod = Rifiuti.rifCod "
                                    "WHERE RecRaee.srID = ? ORDER BY RecRaee.Posizione, RecRaee.rifCod"),
                 {Value(srID)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        RigaRec r;
        r.rsrID = rs.field(QStringLiteral("rsrID")).toLong();
        r.posizione = int(nullToLng(rs.field(QStringLiteral("Posizione"))));
        r.rifCod = nullToStr(rs.field(QStringLiteral("rifCod"))).trimmed();
        r.qta = rs.field(QStringLiteral("qta"));
        r.umi = rs.field(QStringLiteral("umi"));
        r.rifDesc = nullToStr(rs.field(QStringLiteral("rifDesc")));
        righe.append(r);
    }
    return true;
}

int grigliaDi(const Tipo &t, int posizione)
{
    return t.dueGriglie && posizione == 3 ? 1 : 0;
}

// Expects grids fresh from costruisci, whose rows have no stored key yet. It may insert rows, so
// row numbers taken before the call can shift.
void distribuisci(const Tipo &t, Griglie &gr, const QList<RigaRec> &memorizzate)
{
    for (const RigaRec &m : memorizzate) {
        if (m.rifCod.isEmpty()) continue;
        Griglia &g = gr.g[grigliaDi(t, m.posizione)];
        int r = cercaRiga(g, m.posizione, m.rifCod);
        if (r == 0) {
            r = inserisciRiga(g, m.posizione);
            if (r == 0) continue;
            g[r - 1].codice = m.rifCod;
            g[r - 1].descrizione = m.rifDesc;
        }
        // As stored: what the grid cannot show as its own is shown as stored, held.
        Riga &x = g[r - 1];
        x.rsrID = m.rsrID;
        // Current and as-read values start out equal, which together with rsrID makes comeLetta()
        // true until the user changes quantity or unit.
        x.qta = x.qtaLetta = m.qta;
        x.umi = x.umiLetta = m.umi;
    }
}

using codicimod::quantitaDaScrivere;
using codicimod::stessaQuantita;

namespace {
// A quantity of 0 or none (a value that is no quantity is neither).
bool zero(const Value &q)
{
    bool ok = true;
    // The left side has to run first, since nullToCur sets `ok`. Text that is no number gives
    // false, so pianifica does not take it for a zero and delete the row.
    return nullToCur(q, &ok).isZero() && ok;
}
} // namespace

// ---- saving --------------------------------------------------------------------------

Piano pianifica(const Tipo &t, const Griglie &gr, const QList<RigaRec> &memorizzate)
{
    // Works in two passes without touching the database: the first walks the stored rows and
    // decides on update, delete or nothing, the second adds grid rows that no stored row claimed.
    Piano p;
    const int n = t.dueGriglie ? 2 : 1;
    // One flag per grid row, true when the second pass must skip it. Titles, placeholders and rows
    // without a code start out true, the others become true when a stored row matches them.
    QList<QList<bool>> fatti(n);
    for (int g = 0; g < n; ++g) {
        fatti[g].fill(false, gr.g[g].size());
        for (int i = 0; i < gr.g[g].size(); ++i) {
            const Riga &r = gr.g[g].at(i);
            if (r.codice.trimmed().isEmpty() || r.rowID <= 0 || rigaSegnaposto(r.rowID)) fatti[g][i] = true;
        }
    }
    for (const RigaRec &m : memorizzate) {
        const int g = grigliaDi(t, m.posizione);
        const Griglia &righe = gr.g[g];
        // A stored row without a code could not be shown: kept as it is.
        if (m.rifCod.isEmpty()) continue;
        const int r = cercaRiga(righe, m.posizione, m.rifCod);
        if (r == 0) {
            // Not in its section: removed by the user, unless the section could not show it.
            if (!haSegnaposto(righe, m.posizione)) continue;
            // `riga` stays 0 because no grid row is left. Only this branch fills `rimossi`, so
            // only a row taken off the grid can cost a code its modules.
            Azione a;
            a.tipo = Azione::Elimina;
            a.rsrID = m.rsrID;
            a.griglia = g;
            a.posizione = m.posizione;
            a.rifCod = m.rifCod;
            p.azioni.append(a);
            p.rimossi.append(m.rifCod);
            continue;
        }
        const Riga &x = righe.at(r - 1);
        // A second stored row of the same code and section (odd data) is left alone:
        // the first one stands for the grid row.
        if (fatti[g][r - 1]) continue;
        // Set before the checks below, so that a row needing no write is not added a second time
        // by the later pass.
        fatti[g][r - 1] = true;
        // Shown as it was read and left so: nothing to write.
        if (x.comeLetta() && x.rsrID == m.rsrID) continue;
        // Setting a stored 5 to 0 on listed row 101 deletes the stored row; on user row 190 it
        // writes the 0, because without a stored row the added code would vanish from the grid at
        // the next opening.
        if (rigaUtente(x.rowID) || !zero(x.qta)) {
            if (!stessaQuantita(m.qta, x.qta) || !stessaQuantita(m.umi, x.umi)) {
                Azione a;
                a.tipo = Azione::Aggiorna;
                a.rsrID = m.rsrID;
                a.griglia = g;
                a.riga = r;
                a.posizione = m.posizione;
                a.rifCod = m.rifCod;
                a.qta = quantitaDaScrivere(x.qta);
                a.umi = x.umi;
                p.azioni.append(a);
            }
        } else {
            Azione a;
            a.tipo = Azione::Elimina;
            a.rsrID = m.rsrID;
            a.griglia = g;
            a.riga = r;
            a.posizione = m.posizione;
            a.rifCod = m.rifCod;
            p.azioni.append(a);
        }
    }
    for (int g = 0; g < n; ++g) {
        for (int i = 0; i < gr.g[g].size(); ++i) {
            if (fatti[g][i]) continue;
            const Riga &x = gr.g[g].at(i);
            // A listed code at 0, without a quantity or below 0 gets no stored row, while a user
            // row such as 190 is added even at 0.
            if (!(nullToCur(x.qta) > ::Currency() || rigaUtente(x.rowID))) continue;
            Azione a;
            a.tipo = Azione::Aggiungi;
            a.griglia = g;
            a.riga = i + 1;
            // Integer division gives the section: 190 is stored with Posizione 1, 302 with 3.
            a.posizione = sezione(x.rowID);
            a.rifCod = x.codice.trimmed();
            a.qta = quantitaDaScrivere(x.qta);
            a.umi = x.umi;
            p.azioni.append(a);
        }
    }
    return p;
}

// Modules are deleted by sheet and code, with no section involved. A code removed from section 1
// that still stands in section 3 must therefore keep them, so both grids are searched.
QStringList codiciSenzaRiga(const QStringList &rimossi, const Griglie &gr)
{
    QStringList out;
    for (const QString &c : rimossi) {
        bool presente = false;
        for (const Griglia &g : gr.g)
            for (const Riga &r : g)
                if (r.rowID > 0 && !rigaSegnaposto(r.rowID) && stessoCodice(r.codice, c)) presente = true;
        if (presente) continue;
        // The same code can be removed from two sections in one save; it is listed once, in the
        // spelling met first.
        bool gia = false;
        for (const QString &o : out)
            if (stessoCodice(o, c)) gia = true;
        if (!gia) out.append(c);
    }
    return out;
}

const QStringList &tabelle()
{
    static const QStringList t{QStringLiteral("SezRaee"), QStringLiteral("RecRaee")};
    return t;
}

// Works on copies of the key and the grids and assigns them to the caller's variables only after
// the commit. Keep that order when adding steps: an early return must leave `srID` and `gr` as
// they were, so that the user can try again.
bool salva(Connection &cn, const Tipo &t, qint64 &srID, const Salvataggio &s, Griglie &gr, QStringList *moduliEliminati,
           DbError *errore)
{
    if (!categoriaValida(s.srRAEE)) {
        if (errore) {
            errore->code = 1;
            errore->message = QStringLiteral("Categoria RAEE non valida: %1").arg(s.srRAEE);
        }
        return false;
    }
    Transaction tr(cn);
    if (!tr.active()) { segnala(cn, errore); return false; }
    // Both tables judged whole inside the transaction: a column dropped or retyped since
    // the sheet opened refuses the save, though no statement of it names that column (a
    // new sheet's first save writes no row of its grids).
    if (!tabelleIntere(cn, tabelle(), errore)) return false;
    qint64 id = srID;
    const QStringList ammesse = t.colonneScritte();
    // Names and values are paired by position, so whatever is appended to one list needs its
    // partner in the other.
    QStringList nomi{QStringLiteral("srRAEE"), QStringLiteral("srStima")};
    // A yes is stored as -1 and a no as 0; a value handed over in stimaLetta goes before the flag,
    // and ulLetta does the same for srUL.
    Params valori{Value(s.srRAEE), s.stimaLetta.value_or(Value(s.stima ? -1 : 0))};
    if (t.conUL) {
        nomi << QStringLiteral("srUL");
        valori << s.ulLetta.value_or(Value(s.ul ? -1 : 0));
    }
    for (const Colonna &c : s.colonne) {
        // SQL cannot bind a column name as a parameter, so only names belonging to the kind's own
        // fields go on; any other is dropped without an error.
        if (!ammesse.contains(c.nome)) continue;
        nomi << c.nome;
        // As the field hands it back (as read, or the user's), a real as an exact amount.
        valori << quantitaDaScrivere(c.valore);
    }
    if (!codicimod::scriviScheda(cn, moduliRaee::famiglia(), t.sigla, {{QStringLiteral("saID"), QStringLiteral("srTipo")}, {Value(s.saID), Value(t.srTipo)}},
                                 {nomi, valori}, id, errore))
        return false;
    QList<RigaRec> memorizzate;
    // Tests the caller's srID, still 0 for a new sheet, whereas `id` already holds the key to
    // write under. The rows are read again here, so the plan starts from what the table holds now
    // and not from what it held when the window opened.
    if (srID != 0 && !leggiRecRaee(cn, id, memorizzate, errore)) return false;
    const Piano piano = pianifica(t, gr, memorizzate);
    Griglie nuove = gr;
    for (const Azione &a : piano.azioni) {
        switch (a.tipo) {
        case Azione::Elimina:
            if (!cn.exec(QStringLiteral("DELETE FROM RecRaee WHERE rsrID = ?"), {Value(a.rsrID)})) {
                segnala(cn, errore);
                return false;
            }
            // A row the user removed has riga 0 and nothing to clear. A listed code set to 0 stays
            // in the grid and loses its key, so a later quantity is planned as an insert.
            if (a.riga > 0) nuove.g[a.griglia][a.riga - 1].rsrID = 0;
            break;
        case Azione::Aggiorna:
            if (!cn.exec(QStringLiteral("UPDATE RecRaee SET qta = ?, umi = ? WHERE rsrID = ?"),
                         {a.qta, a.umi, Value(a.rsrID)})) {
                segnala(cn, errore);
                return false;
            }
            nuove.g[a.griglia][a.riga - 1].rsrID = a.rsrID;
            break;
        case Azione::Aggiungi:
            if (!cn.exec(QStringLiteral("INSERT INTO RecRaee (srID, Posizione, rifCod, qta, umi) VALUES (?, ?, ?, ?, ?)"),
                         {Value(id), Value(a.posizione), Value(a.rifCod), a.qta, a.umi})) {
                segnala(cn, errore);
                return false;
            }
            // Has to be read right after its own INSERT, before the next one replaces the value.
            nuove.g[a.griglia][a.riga - 1].rsrID = cn.lastInsertRowId();
            break;
        }
    }
    // Done before the commit, so rows and modules go together or not at all.
    const QStringList codici = codiciSenzaRiga(piano.rimossi, gr);
    for (const QString &c : codici)
        if (!codicimod::eliminaModuliCodice(cn, moduliRaee::famiglia(), id, c, errore)) return false;
    if (!tr.commit()) { segnala(cn, errore); return false; }
    srID = id;
    gr = nuove;
    if (moduliEliminati) *moduliEliminati = codici;
    return true;
}

bool elimina(Connection &cn, qint64 srID, DbError *errore)
{
    return codicimod::eliminaScheda(cn, moduliRaee::famiglia(), srID, errore);
}

} // namespace raee
