/*
 * Holds the fixed description of the three vehicle sheets and moves their data between the
 * database and two grids of waste codes. leggiRighe builds the grid rows from the catalogue, then
 * distribuisci and mostraAnno put the stored quantities on them, so the rows must exist first. On
 * saving, sincronizza compares the grids with the stored rows and gives a plan of deletions,
 * updates and additions, which salva runs in one transaction with the sheet's own row. Grid 0
 * holds Posizione 1 and grid 1 Posizione 2 throughout.
 */
#include "vfuCore.h"
#include "modVfu.h"
#include "recordset.h"
#include "dbbuild.h"
#include "modFunz.h"

namespace vfu {

namespace {

// Frame and label texts are decoded as UTF-8 because they hold accented letters; the column names
// are plain ASCII.
CampoScheda c(const char *cornice, const char *etichetta, const char *qta, const char *umi, bool materiale = false)
{
    return {QString::fromUtf8(cornice), QString::fromUtf8(etichetta), QString::fromLatin1(qta), QString::fromLatin1(umi),
            materiale};
}

const char *terzi = "Rifiuto consegnato a terzi";
const char *proprio = "Attività svolta in proprio";
const char *pressoTerzi = "Attività svolta presso terzi";
const char *ms = "Materiali secondari ";

// The number picks the column pair, not the place on the sheet: 9 gives msQta09 and msUmi09,
// though ROT shows it before 7. It must be a single digit, since the leading 0 is fixed.
CampoScheda mat(const char *nome, int n)
{
    const QByteArray q = QByteArray("msQta0") + QByteArray::number(n);
    const QByteArray u = QByteArray("msUmi0") + QByteArray::number(n);
    return c(ms, nome, q.constData(), u.constData(), true);
}

QList<Tipo> costruisci()
{
    Tipo aut;
    aut.vfuTipo = 1; aut.formId = 6; aut.codType = 4; aut.helpId = 67;
    aut.sigla = QStringLiteral("AUT");
    aut.caption = QStringLiteral("Scheda AUT");
    aut.titolo = QStringLiteral("Scheda AUT - Autodemolitore");
    // AUT enters the pre and post 80 quantities in rows of grid 0, so those four columns are not
    // among its fields. FRA instead has qtaPost80 as an ordinary field below, so the same column
    // is reached by two routes.
    aut.righeAnno = true;
    aut.campi = {
        c(terzi, "Quantità consegnata a terzi", "qtaTerzi", "umiTerzi"),
        c(proprio, "Quantità a reimpiego", "qtaProprio", "umiProprio"),
        c(pressoTerzi, "Quantità a smaltimento", "qtaSmalt", "umiSmalt"),
        c(pressoTerzi, "Quantità a recupero di materia", "qtaRecMat", "umiRecMat"),
        c(pressoTerzi, "Quantità a recupero di energia", "qtaRecEner", "umiRecEner"),
        c("Rifiuto 160104 in giacenza al 31/12", "Quantità", "qta104", "umi104"),
        c("Altri rifiuti in giacenza al 31/12", "Quantità", "qtaGiac", "umiGiac"),
        mat("Rottami di ferro e acciaio", 1), mat("Rottami di alluminio", 2), mat("Rottami di vetro", 3),
        mat("Rottami di rame", 4), mat("Plastica", 5), mat("Gomma", 6), mat("Tessile", 7), mat("Altro", 8),
    };

    Tipo rot;
    rot.vfuTipo = 2; rot.formId = 7; rot.codType = 5; rot.helpId = 69;
    rot.sigla = QStringLiteral("ROT");
    rot.caption = QStringLiteral("Scheda ROT");
    rot.titolo = QStringLiteral("Scheda ROT - Rottamatore");
    rot.campi = {
        c(terzi, "Quantità consegnata a terzi", "qtaTerzi", "umiTerzi"),
        c(proprio, "Quantità a reimpiego", "qtaProprio", "umiProprio"),
        c(pressoTerzi, "Quantità a smaltimento", "qtaSmalt", "umiSmalt"),
        c(pressoTerzi, "Quantità a recupero di materia", "qtaRecMat", "umiRecMat"),
        c(pressoTerzi, "Quantità a recupero di energia", "qtaRecEner", "umiRecEner"),
        c("Rifiuto in giacenza al 31/12", "Quantità", "qtaGiac", "umiGiac"),
        mat("Rottami di ferro e acciaio", 1), mat("Rottami di alluminio", 2), mat("Rottami di vetro", 3),
        mat("Rottami di rame", 4), mat("Plastica", 5), mat("Gomma", 6), mat("Gomma vulcanizzata da PFU", 9),
        mat("Tessili", 7), mat("Altro", 8),
    };

    Tipo fra;
    fra.vfuTipo = 3; fra.formId = 8; fra.codType = 6; fra.helpId = 68;
    fra.sigla = QStringLiteral("FRA");
    fra.caption = QStringLiteral("Scheda FRA");
    fra.titolo = QStringLiteral("Scheda FRA - Frantumatore");
    fra.bandaProdotto = true;
    fra.campi = {
        c(terzi, "Quantità consegnata a terzi", "qtaTerzi", "umiTerzi"),
        c(proprio, "Quantità a smaltimento", "qtaProprio", "umiProprio"),
        c(proprio, "Quantità a recupero di materia", "qtaPost80", "umiPost80"),
        c(pressoTerzi, "Quantità a smaltimento", "qtaSmalt", "umiSmalt"),
        c(pressoTerzi, "Quantità a recupero di materia", "qtaRecMat", "umiRecMat"),
        c(pressoTerzi, "Quantità a recupero di energia", "qtaRecEner", "umiRecEner"),
        c("Rifiuto in giacenza al 31/12", "Quantità", "qtaGiac", "umiGiac"),
        mat("Rottami di ferro e acciaio", 1), mat("Rottami di alluminio", 2), mat("Rottami di vetro", 3),
        mat("Rottami di rame", 4), mat("Plastica", 5), mat("Tessili", 7), mat("Gomma", 6),
        mat("Gomma vulcanizzata da PFU", 9), mat("Altro", 8),
    };
    return {aut, rot, fra};
}

const QList<Tipo> &tipi()
{
    // Built once and not changed afterwards, so the pointers that tipo and tipoDelForm return stay
    // valid while the program runs.
    static const QList<Tipo> t = costruisci();
    return t;
}

// Takes the connection's error at once: salva calls it before returning, so before its transaction
// object is destroyed.
void segnala(Connection &cn, DbError *errore)
{
    if (errore) *errore = cn.lastError();
}

} // namespace

// The list of columns salva may write to the sheet's row. A column handed to salva but not named
// here is dropped without an error, so a new field must be added to campi to be stored.
QStringList Tipo::colonneScritte() const
{
    QStringList l;
    for (const CampoScheda &f : campi) l << f.colonnaQta << f.colonnaUmi;
    if (righeAnno) l << QStringLiteral("qtaPre80") << QStringLiteral("umiPre80") << QStringLiteral("qtaPost80") << QStringLiteral("umiPost80");
    return l;
}

const Tipo *tipo(int vfuTipo)
{
    for (const Tipo &t : tipi())
        if (t.vfuTipo == vfuTipo) return &t;
    return nullptr;
}

const Tipo *tipoDelForm(int formId)
{
    for (const Tipo &t : tipi())
        if (t.formId == formId) return &t;
    return nullptr;
}

// A catalogue row with a blank code or a ditto mark is a text line of the grid: it takes no
// quantity and matches no stored row.
bool Riga::codiceReale() const
{
    const QString s = codice.trimmed();
    return !s.isEmpty() && s != QStringLiteral("\"");
}

// A year row is known by its codNumb, whatever its code says. Its quantity is stored in the
// sheet's own row, so the functions that match RecVfu rows pass over it.
bool rigaAnno(const Tipo &t, const Riga &r)
{
    return t.righeAnno && (r.codNumb == codNumbPre80 || r.codNumb == codNumbPost80);
}

bool modificabile(const Tipo &t, const Griglie &gr, int g, int r)
{
    // The bounds are tested before the row is read, so an index of -1 or one past the end just
    // gives false.
    if (g < 0 || g > 1 || r < 0 || r >= gr.righe[g].size()) return false;
    const Riga &x = gr.righe[g].at(r);
    return x.codiceReale() || (g == 0 && rigaAnno(t, x));
}

// Starts both grids afresh, dropping any quantities they held; after a failed query both are
// empty.
bool leggiRighe(Connection &cn, int codType, Griglie &gr, DbError *errore)
{
    gr.righe[0].clear();
    gr.righe[1].clear();
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT codNumb, codAlfa, codDesc FROM Codici WHERE codType = ? ORDER BY codNumb"),
                 {Value(codType)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        Riga r;
        r.codNumb = int(nullToLng(rs.field(QStringLiteral("codNumb"))));
        r.codice = nullToStr(rs.field(QStringLiteral("codAlfa")));
        r.descrizione = nullToStr(rs.field(QStringLiteral("codDesc")));
        // The hundreds of codNumb choose the grid: 100 to 199 give 0 and 200 to 299 give 1. A
        // number such as 305 gives 2 and the row is left out.
        const int g = r.codNumb / 100 - 1;
        if (g == 0 || g == 1) gr.righe[g].append(r);
    }
    return true;
}

const QStringList &tabelle()
{
    static const QStringList t{QStringLiteral("SezVfu"), QStringLiteral("RecVfu")};
    return t;
}

bool leggiRecVfu(Connection &cn, qint64 vfuID, QList<RigaVfu> &righe, DbError *errore)
{
    righe.clear();
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT rvID, Posizione, rifCod, qta, umi FROM RecVfu WHERE vfuID = ? ORDER BY Posizione, rifCod"),
                 {Value(vfuID)})) {
        if (errore) *errore = rs.lastError();
        return false;
    }
    for (; !rs.EOF_(); rs.MoveNext()) {
        RigaVfu r;
        r.rvID = rs.field(QStringLiteral("rvID")).toLong();
        r.posizione = int(nullToLng(rs.field(QStringLiteral("Posizione"))));
        r.rifCod = nullToStr(rs.field(QStringLiteral("rifCod")));
        // Quantity and unit stay as the Values read, so that the later comparison is made with
        // what is really stored.
        r.qta = rs.field(QStringLiteral("qta"));
        r.umi = rs.field(QStringLiteral("umi"));
        righe.append(r);
    }
    return true;
}

// Finds the first grid row for a stored code, ignoring case and outer spaces, that is not yet in
// presi. When a code stands on grid rows 3 and 7, its first stored row gets 3, the second 7 and a
// third -1.
int rigaDi(const Tipo &t, const Griglie &gr, int posizione, const QString &rifCod, const QList<int> &presi)
{
    const int g = posizione - 1;
    if (g < 0 || g > 1) return -1;
    const QString cod = rifCod.trimmed();
    for (int i = 0; i < gr.righe[g].size(); ++i) {
        const Riga &r = gr.righe[g].at(i);
        if (!r.codiceReale() || rigaAnno(t, r) || presi.contains(i)) continue;
        if (r.codice.trimmed().compare(cod, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void distribuisci(const Tipo &t, Griglie &gr, const QList<RigaVfu> &memorizzate)
{
    QList<int> presi[2];
    for (const RigaVfu &m : memorizzate) {
        // The index into presi is worked out before rigaDi checks the position, so it is clamped
        // here. A Posizione of 5 reads presi[1], then rigaDi returns -1 and the row is skipped
        // before the unclamped index is used.
        const int i = rigaDi(t, gr, m.posizione, m.rifCod, presi[qBound(0, m.posizione - 1, 1)]);
        if (i < 0) continue;
        presi[m.posizione - 1].append(i);
        // As stored: what the grid cannot show as its own is shown as stored, held.
        Riga &r = gr.righe[m.posizione - 1][i];
        r.qta = r.qtaLetta = m.qta;
        r.umi = r.umiLetta = m.umi;
        r.letta = true;
    }
}

using codicimod::quantitaDaScrivere;
using codicimod::stessaQuantita;

// Works out the statements needed without running them. It repeats the matching of distribuisci,
// so the stored rows must come in the same order for each to meet the grid row it was shown on.
QList<Azione> sincronizza(const Tipo &t, const Griglie &gr, const QList<RigaVfu> &memorizzate)
{
    QList<Azione> piano;
    QList<int> presi[2];
    for (const RigaVfu &m : memorizzate) {
        const int g = m.posizione - 1;
        const int i = (g == 0 || g == 1) ? rigaDi(t, gr, m.posizione, m.rifCod, presi[g]) : -1;
        // A stored row no grid row shows is kept as it is.
        if (i < 0) continue;
        // Claimed before any test on the quantity, so that the second pass cannot add this row
        // again, whether it is kept, updated or deleted.
        presi[g].append(i);
        const Riga &r = gr.righe[g].at(i);
        // A row still as it was read is left alone, even when its stored quantity is zero or
        // cannot be shown by the grid.
        if (r.comeLetta()) continue;
        bool quantita = true;
        // With 5 stored, a grid quantity of 0 deletes the row, 7 updates it, and 5 with another
        // unit updates it too. A value for which nullToCur clears the flag does not count as zero,
        // so it cannot delete the row.
        if (nullToCur(r.qta, &quantita) <= ::Currency() && quantita)
            piano.append({Azione::Elimina, m.rvID, m.posizione, m.rifCod, m.qta, m.umi});
        else if (!stessaQuantita(r.qta, m.qta) || !stessaQuantita(r.umi, m.umi))
            piano.append({Azione::Aggiorna, m.rvID, m.posizione, m.rifCod, quantitaDaScrivere(r.qta), r.umi});
    }
    // What remains are grid rows without a stored row: each with a real code and a quantity above
    // zero becomes an addition. The rvID is 0 because the row does not exist yet, and g + 1 turns
    // the grid index back into Posizione.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < gr.righe[g].size(); ++i) {
            const Riga &r = gr.righe[g].at(i);
            if (presi[g].contains(i) || !r.codiceReale() || rigaAnno(t, r) || nullToCur(r.qta) <= ::Currency()) continue;
            piano.append({Azione::Aggiungi, 0, g + 1, r.codice.trimmed(), quantitaDaScrivere(r.qta), r.umi});
        }
    return piano;
}

// Reads the year rows back as columns of the sheet's row. salva does not call this itself: the
// caller has to include the result in the columns it passes, or the year quantities are not
// written.
QList<Colonna> colonneAnno(const Tipo &t, const Griglie &gr)
{
    QList<Colonna> l;
    if (!t.righeAnno) return l;
    for (const Riga &r : gr.righe[0]) {
        if (r.codNumb == codNumbPre80) {
            l.append({QStringLiteral("qtaPre80"), r.qta});
            l.append({QStringLiteral("umiPre80"), r.umi});
        } else if (r.codNumb == codNumbPost80) {
            l.append({QStringLiteral("qtaPost80"), r.qta});
            l.append({QStringLiteral("umiPost80"), r.umi});
        }
    }
    return l;
}

// The reverse of colonneAnno. Each value is also kept as the one read, together with letta, in the
// same way distribuisci does for the other rows.
void mostraAnno(const Tipo &t, Griglie &gr, const Value &qtaPre80, const Value &umiPre80, const Value &qtaPost80,
                const Value &umiPost80)
{
    if (!t.righeAnno) return;
    for (Riga &r : gr.righe[0]) {
        // As stored, held where the grid cannot show it as its own.
        if (r.codNumb == codNumbPre80) {
            r.qta = r.qtaLetta = qtaPre80;
            r.umi = r.umiLetta = umiPre80;
            r.letta = true;
        } else if (r.codNumb == codNumbPost80) {
            r.qta = r.qtaLetta = qtaPost80;
            r.umi = r.umiLetta = umiPost80;
            r.letta = true;
        }
    }
}

// Every failure returns before the commit and leaves vfuID as it was, so the caller's id changes
// only once the whole save has succeeded.
bool salva(Connection &cn, const Tipo &t, int saID, qint64 &vfuID, const QList<Colonna> &colonne, const Griglie &gr,
           DbError *errore)
{
    Transaction tr(cn);
    if (!tr.active()) { segnala(cn, errore); return false; }
    // Both tables judged whole inside the transaction: a column dropped or retyped since
    // the sheet opened refuses the save, though no statement of it names that column.
    if (!tabelleIntere(cn, tabelle(), errore)) return false;
    qint64 id = vfuID;
    // Only the kind's own columns are written: the others keep what they hold.
    const QStringList ammesse = t.colonneScritte();
    QStringList nomi;
    Params valori;
    for (const Colonna &c : colonne) {
        if (!ammesse.contains(c.nome)) continue;
        // Names and values grow together, so each value keeps the position of its column.
        nomi << c.nome;
        // Quantities are exact amounts whatever the field handed over (a decimal field
        // gives a double); anything else as the field hands it back (as read, or a unit).
        valori << quantitaDaScrivere(c.valore);
    }
    // The sheet's row goes first because the RecVfu additions below need its id. A vfuID of 0
    // means a new sheet.
    if (!codicimod::scriviScheda(cn, moduliVeicoli::famiglia(), t.sigla, {{QStringLiteral("saID"), QStringLiteral("vfuTipo")}, {Value(saID), Value(t.vfuTipo)}},
                                 {nomi, valori}, id, errore))
        return false;
    QList<RigaVfu> memorizzate;
    // The stored rows are read again inside the transaction, so the plan is based on the table as
    // it is now. A new sheet has none, which leaves only additions in the plan.
    if (vfuID != 0 && !leggiRecVfu(cn, id, memorizzate, errore)) return false;
    for (const Azione &a : sincronizza(t, gr, memorizzate)) {
        bool ok = true;
        switch (a.tipo) {
        case Azione::Elimina:
            ok = cn.exec(QStringLiteral("DELETE FROM RecVfu WHERE rvID = ?"), {Value(a.rvID)});
            break;
        case Azione::Aggiorna:
            // Updates and deletions go by rvID, not by code, so when a code is stored twice only
            // the matched row is touched.
            ok = cn.exec(QStringLiteral("UPDATE RecVfu SET qta = ?, umi = ? WHERE rvID = ?"), {a.qta, a.umi, Value(a.rvID)});
            break;
        case Azione::Aggiungi:
            ok = cn.exec(QStringLiteral("INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, ?, ?, ?, ?)"),
                         {Value(id), Value(a.posizione), Value(a.rifCod), a.qta, a.umi});
            break;
        }
        if (!ok) { segnala(cn, errore); return false; }
    }
    if (!tr.commit()) { segnala(cn, errore); return false; }
    vfuID = id;
    return true;
}

bool elimina(Connection &cn, qint64 vfuID, DbError *errore)
{
    // The tables and keys concerned come from the family record, so a change to them belongs in
    // famiglia().
    return codicimod::eliminaScheda(cn, moduliVeicoli::famiglia(), vfuID, errore);
}

} // namespace vfu
