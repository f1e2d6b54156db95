// The MG module printer of every communication.
#include "stampaModMG.h"
#include "tracciato.h"

#include "lookups.h"
#include "modFunz.h"

#include <cmath>

namespace {

QString u(const char *t) { return QString::fromUtf8(t); }
// Tolerance of the page check in pianificaMG: block heights are sums of floats, and a block ending
// exactly on the limit must not be pushed to a new page by rounding.
constexpr float eps = 0.001f;

// ---- headers as descriptors -----------------------------------------------------------

// A value of an identification row.
enum class ValoreTestata { Nessuno, Numero4, Numero5, Ordinale4, Codice, Riferimento };
// One item of the identification rows, drawn at top - 0.5 * row. When etichetta is set the item is
// a label and valore is ignored; otherwise valore says which field of the module is printed.
struct RigaTestata {
    float x;
    int row;
    const char *etichetta;     // a label (Fnt1 8), or nullptr for a value
    ValoreTestata valore = ValoreTestata::Nessuno;
};
// Describes the header, the footer and the starting point of one family, so that apriPaginaMG and
// chiudiPaginaMG serve every family without a branch for each.
struct TestataMG {
    std::vector<Cornice::Titolo> bande;
    float top;                          // T of the identification rows
    std::vector<RigaTestata> righe;
    const char *piede;
    bool piedeProprio;                  // RIF: DrawText at y 1.1 in Fnt3 8; else piedePagina
    bool bloccoImpianto;                // RIF: the plant-type block on page 1
    float primoTop;                     // the first band of page 1
};

// Identification rows at 24.0 and 23.5, then the plant block from 22.5 down to 18.7. That is why
// the first operations block starts only at 18.0 on page 1; the two values must move together.
const TestataMG testataMgRif{
    {{"SEZIONE RIFIUTI", 25.1f, 0.5f, 14},
     {"Modulo MG - Operazioni di gestione rifiuti svolte nell'unità locale", 24.6f, 0.4f, 8}},
    24.5f,
    {{1.6f, 1, "n° progressivo Scheda RIF"},
     {6.0f, 1, nullptr, ValoreTestata::Numero4},
     {1.6f, 2, "Codice rifiuto"},
     {6.0f, 2, nullptr, ValoreTestata::Codice},
     {12.5f, 2, "n° progressivo Modulo MG"},
     {17.0f, 2, nullptr, ValoreTestata::Ordinale4}},
    "Modulo MG",
    true,
    true,
    18.0f};

// With no plant block the first page starts its blocks at 22.0, the same height stampaModMG gives
// to the following pages.
const TestataMG testataMgVeic{
    {{"COMUNICAZIONE VEICOLI FUORI USO", 25.1f, 0.5f, 14},
     {"Modulo MG-VEIC - Attività di gestione dei rifiuti", 24.6f, 0.4f, 8}},
    24.0f,
    {{12.5f, 1, "Riferimento scheda"},
     {15.5f, 1, nullptr, ValoreTestata::Riferimento},
     {1.6f, 2, "n° progressivo Modulo MG-VEIC"},
     {6.5f, 2, nullptr, ValoreTestata::Numero5},
     {12.5f, 2, "Codice rifiuto"},
     {15.0f, 2, nullptr, ValoreTestata::Codice}},
    "Scheda MG-VEIC",
    false,
    false,
    22.0f};

// Row 1 is left out, since riferimento() has no text for packaging. The remaining items keep row
// 2, at y 23.0 as in the vehicle and RAEE headers, below the third title band.
const TestataMG testataMgImb{
    {{"COMUNICAZIONE IMBALLAGGI", 25.1f, 0.5f, 14},
     {"Sezione gestori rifiuti di imballaggio", 24.6f, 0.4f, 8},
     {"Modulo MG-IMB - Modulo Gestione Rifiuti di imballaggio", 24.1f, 0.4f, 8}},
    24.0f,
    {{1.6f, 2, "n° progressivo Modulo MG-IMB"},
     {6.5f, 2, nullptr, ValoreTestata::Numero5},
     {12.5f, 2, "Codice rifiuto"},
     {15.0f, 2, nullptr, ValoreTestata::Codice}},
    "Scheda MG-IMB",
    false,
    false,
    22.0f};

// Row 1 uses the same Riferimento value as the vehicle header; riferimento() turns it into the
// category text for this family.
const TestataMG testataMgRaee{
    {{"COMUNICAZIONE RAEE", 25.1f, 0.5f, 14},
     {"Modulo MG-RAEE - Modulo Gestione Rifiuti di apparecchiature elettriche ed elettroniche", 24.6f, 0.4f, 8}},
    24.0f,
    {{12.5f, 1, "Categoria RAEE"},
     {15.5f, 1, nullptr, ValoreTestata::Riferimento},
     {1.6f, 2, "n° progressivo Modulo MG-RAEE"},
     {6.5f, 2, nullptr, ValoreTestata::Numero5},
     {12.5f, 2, "Codice rifiuto"},
     {15.0f, 2, nullptr, ValoreTestata::Codice}},
    "Modulo MG-RAEE",
    false,
    false,
    22.0f};

// Vehicles and packaging share one family value, so imballaggi() decides between their two
// headers.
const TestataMG &testataDi(const ModuloMG &m)
{
    switch (m.famiglia) {
    case FamigliaMG::Rif: return testataMgRif;
    case FamigliaMG::VeicoliImballaggi: return imballaggi(m.veicImb) ? testataMgImb : testataMgVeic;
    case FamigliaMG::Raee: return testataMgRaee;
    }
    // Reached only by a value outside the three families; in stampaModMG apriModulo has already
    // thrown for such a value.
    return testataMgRif;
}

// The family is tested first, so that veicImb is not consulted for a RAEE module. Packaging and
// other values give an empty text.
QString riferimento(const ModuloMG &m)
{
    if (m.famiglia == FamigliaMG::Raee) return catRaee(m.raee.categoria);
    switch (m.veicImb) {
    case FamigliaVeicImb::Aut: return QStringLiteral("AUT");
    case FamigliaVeicImb::Rot: return QStringLiteral("ROT");
    case FamigliaVeicImb::Fra: return QStringLiteral("FRA");
    default: return QString();
    }
}

// The plant types of the RIF header: code (0: none), label, size; left and right column.
struct Impianto {
    int codice;
    const char *testo;
    float size;
};
// Seven printed rows of two columns, in the order of the form and not of the codes. The last entry
// on the left has code 0 because it is the second line of "Impianto di trattamento meccanico"
// above it, and so gets no box.
const Impianto impianti[7][2] = {
    {{21, "Discarica (D1,D5,D12)", 8}, {22, "Impianto di compostaggio (R3)", 8}},
    {{23, "Inceneritore (D10)", 8}, {24, "Imp. tratt. chimico-fisico, biologico, miscelazione (D8, D9, D14)", 7}},
    {{25, "Impianto di coincenerimento (R1)", 8}, {26, "Impianto di digestione anaerobica (R3)", 8}},
    {{27, "Recupero Materia (R2,R3,R4,R5,R6,R7,R8,R9,R13)", 8},
     {32, "Imp. di trattamento integrato anaerobico/aerobico (R3)", 8}},
    {{30, "Impianto per il deposito preliminare (D15)", 8},
     {29, "Imp. che effettua una o più operaz. di smaltimento (D2,D4,D13)", 7}},
    {{33, "Impianto di trattamento meccanico", 8}, {31, "Impianto per la messa in riserva (R13)", 8}},
    {{0, "o meccanico biologico del rifiuto urbano", 8}, {34, "Imp. di tratt. preliminare al recupero da R1 a R11 (R12)", 8}},
};

// Frame, header and (page 1 of RIF) the plant block of page `pagina`.
void apriPaginaMG(PrintJob &job, const TestataMG &t, const ModuloMG &m, int pagina)
{
    Cornice c{"CodFisc2", true, t.bande, QString()};
    apriPagina(job, c);
    job.topY = t.top;
    for (const RigaTestata &r : t.righe) {
        // With top 24.0, row 1 falls at 23.5 and row 2 at 23.0.
        const float y = t.top - 0.5f * float(r.row);
        if (r.etichetta) {
            job.testo(r.x, y, u(r.etichetta), "Fnt1", 8);
            continue;
        }
        QString v;
        switch (r.valore) {
        case ValoreTestata::Numero4: v = prn::progressivo(m.numero); break;
        case ValoreTestata::Numero5: v = prn::progressivo(m.numero, 5); break;
        case ValoreTestata::Ordinale4: v = prn::progressivo(m.ordinale); break;
        case ValoreTestata::Codice: v = m.rifCod; break;
        case ValoreTestata::Riferimento: v = riferimento(m); break;
        case ValoreTestata::Nessuno: break;
        }
        job.testo(r.x, y, v, "Fnt0", 10);
    }
    // The block belongs to page 1 only: on later pages the operations start at 22.0, in the space
    // it takes here.
    if (t.bloccoImpianto && pagina == 1) {
        job.topY = 22.5f;
        job.titoloSezione(QStringLiteral("TIPOLOGIA IMPIANTO"), 22.5f, 0.4f, 8);
        for (int r = 0; r < 7; ++r) {
            const float y = 22.5f - 0.5f * float(r + 1);
            for (int c = 0; c < 2; ++c) {
                const Impianto &i = impianti[r][c];
                const float xm = c == 0 ? 1.6f : 10.5f;
                // The box is drawn for each entry that has a code, and is ticked when the module's
                // plant type equals that code. A type missing from the table leaves every box
                // unticked.
                if (i.codice != 0) job.testo(xm, y, casella(m.tipoImpianto == i.codice), "Fnt0", 10);
                job.testo(xm + 1.0f, y, u(i.testo), "Fnt1", i.size);
            }
        }
        job.disegnaRiquadro(18.7f, 3.8f, 18, 1.5f);
    }
}

// The footer shows "1/2" only when there is more than one page. The total is needed already on the
// first page, which is why the layout is planned before anything is drawn.
void chiudiPaginaMG(PrintJob &job, const TestataMG &t, int pagina, int pagine)
{
    const QString piede =
        u(t.piede) + (pagine > 1 ? QStringLiteral(" %1/%2").arg(pagina).arg(pagine) : QString());
    if (t.piedeProprio) job.testo(10.5, 1.1f, piede, "Fnt3", 8, 2);
    else job.piedePagina(piede);
    job.endPage();
}

// The module values read from the first row; a Null counts as 0, a unit is read only
// when its quantity is not 0.
struct ValoriModulo {
    Value qtaMod, qtaSmalt, qtaDep, qta191;
    int umiMod = 0, umiSmalt = 0, umiDep = 0, umi191 = 0, discDep = 0, disc191 = 0;
};

Value quantitaO0(const Value &v) { return v.isNull() ? Value(0) : v; }

// Reads the current row, so it must run before the cursor is moved. The join repeats the module's
// own columns on each operation row, and the first one is therefore enough.
void leggiValori(const Recordset &rs, ValoriModulo &v)
{
    auto q = [&rs](const char *c) { return quantitaO0(rs.field(QLatin1String(c))); };
    auto um = [&rs](const Value &qta, const char *c) { return prn::nonZero(qta) ? prn::intero(rs.field(QLatin1String(c))) : 0; };
    v.qtaMod = q("qtaMod");
    v.umiMod = um(v.qtaMod, "umiMod");
    v.qtaSmalt = q("qtaSmalt");
    v.umiSmalt = um(v.qtaSmalt, "umiSmalt");
    v.qtaDep = q("qtaDep");
    v.umiDep = um(v.qtaDep, "umiDep");
    v.discDep = prn::intero(rs.field(QStringLiteral("discDep")));
    v.qta191 = q("qta191");
    v.umi191 = um(v.qta191, "umi191");
    v.disc191 = prn::intero(rs.field(QStringLiteral("disc191")));
}

// The module query of the family, values bound.
Recordset apriModulo(PrintJob &job, const ModuloMG &m)
{
    // The operation tables differ in the name of their key; %1 receives it, and the aliases give
    // stampaModMG the same column names for each family. The queries use a LEFT JOIN, so a module
    // without operations still yields one row, with Null operation columns, and is printed.
    const QString campiOp = QStringLiteral(", R.%1 AS opID, R.Posizione AS Posizione, R.Codice AS Codice, R.qta AS qta, "
                                           "R.umi AS umi ");
    switch (m.famiglia) {
    case FamigliaMG::Rif:
        // A RIF module is found by its sheet and its own key together; unlike the other families
        // it has no search by code.
        return job.apriRs(QStringLiteral("SELECT ModRif.*") + campiOp.arg(QLatin1String("rrID"))
                              + QStringLiteral("FROM ModRif LEFT JOIN RecRif R ON ModRif.mrID = R.mrID "
                                               "WHERE ModRif.RifID = ? AND ModRif.tipoMod = 4 AND ModRif.mrID = ? "
                                               "ORDER BY ModRif.mrID, R.Posizione, R.Codice, R.rrID"),
                          {Value(m.idScheda), Value(m.idModulo)});
    case FamigliaMG::VeicoliImballaggi:
    case FamigliaMG::Raee: {
        // Outside RIF a module is read by its own key when the caller gives it (two
        // modules of one code are two modules); by its code otherwise.
        Params p{Value(job.prnSaID)};
        QString sql;
        if (m.famiglia == FamigliaMG::Raee) {
            sql = QStringLiteral("SELECT ModRaee.*") + campiOp.arg(QLatin1String("rmrID"))
                  + QStringLiteral("FROM SezRaee INNER JOIN (ModRaee LEFT JOIN RecModRaee R ON ModRaee.msrID = R.msrID) "
                                   "ON SezRaee.srID = ModRaee.srID WHERE SezRaee.saID = ? AND SezRaee.srTipo = ? "
                                   "AND SezRaee.srRAEE = ? AND ModRaee.tipoMod = 4 AND ModRaee.%1 = ? "
                                   "ORDER BY ModRaee.rifCod, ModRaee.msrID, R.Posizione, R.Codice, R.rmrID");
            // Bound values follow the order of the question marks: saID first, then type and
            // category, and the key or code last.
            p << Value(m.raee.tipo) << Value(m.raee.categoria);
            // The %1 of campiOp was filled before the texts were joined, so the only one left is
            // the column of the last condition. It receives one of two fixed column names; the
            // value itself is bound.
            sql = sql.arg(m.idModulo != 0 ? QLatin1String("msrID") : QLatin1String("rifCod"));
        } else if (imballaggi(m.veicImb)) {
            sql = QStringLiteral("SELECT ModImb.*") + campiOp.arg(QLatin1String("rmiID"))
                  + QStringLiteral("FROM SezImb INNER JOIN (ModImb LEFT JOIN RecModImb R ON ModImb.mbID = R.mbID) "
                                   "ON SezImb.siID = ModImb.siID WHERE SezImb.saID = ? AND ModImb.tipoMod = 4 "
                                   "AND ModImb.%1 = ? ORDER BY ModImb.rifCod, ModImb.mbID, R.Posizione, R.Codice, R.rmiID");
            sql = sql.arg(m.idModulo != 0 ? QLatin1String("mbID") : QLatin1String("rifCod"));
        } else {
            sql = QStringLiteral("SELECT ModVfu.*") + campiOp.arg(QLatin1String("rmvID"))
                  + QStringLiteral("FROM SezVfu INNER JOIN (ModVfu LEFT JOIN RecModVfu R ON ModVfu.mvID = R.mvID) "
                                   "ON SezVfu.vfuID = ModVfu.vfuID WHERE SezVfu.saID = ? AND SezVfu.vfuTipo = ? "
                                   "AND ModVfu.tipoMod = 4 AND ModVfu.%1 = ? "
                                   "ORDER BY ModVfu.rifCod, ModVfu.mvID, R.Posizione, R.Codice, R.rmvID");
            // The number of the enumerator is compared directly with vfuTipo, so the vehicle
            // enumerators must keep the values stored in the database.
            p << Value(int(m.veicImb));
            sql = sql.arg(m.idModulo != 0 ? QLatin1String("mvID") : QLatin1String("rifCod"));
        }
        // This test must agree with the one that chose the column above, or a key would be
        // compared with a waste code.
        p << (m.idModulo != 0 ? Value(m.idModulo) : Value(m.rifCod));
        return job.apriRs(sql, p);
    }
    }
    // Stops on a value outside the enumeration instead of going on with a module that has no
    // query.
    throw PrintError(QStringLiteral("Famiglia del modulo MG sconosciuta"));
}

// The official descriptions are longer than the form's column: a description is cut
// at the column's end (before "quantità") and ends in "...", so that it never runs
// over the quantity or off the page.
QString adattaDescrizione(PrintJob &job, const QString &t, float larghezza)
{
    // Measured in "Fnt1" 10, the font grigliaOperazioni draws the description with; a change there
    // must be made here too. A text that fits is returned whole.
    if (job.lunghezza(t, "Fnt1", 10) <= larghezza) return t;
    // Characters are dropped from the end one at a time, measuring with the dots included, until
    // the text fits or is empty. Trimming afterwards removes a space left before the dots and can
    // only make the text narrower.
    QString s = t;
    while (!s.isEmpty() && job.lunghezza(s + QStringLiteral("..."), "Fnt1", 10) > larghezza) s.chop(1);
    return s.trimmed() + QStringLiteral("...");
}

// An operations grid at band y `top`: the whole list with the quantities of the cells.
template <size_t N>
void grigliaOperazioni(PrintJob &job, const char *titolo, float top, const std::vector<PrintJob::Codice> &lista,
                       const std::array<OperazioniMG::Cella, N> &celle)
{
    // Each code of the list gets its row, with or without a quantity, as on the paper form. k
    // counts the rows and gives the height of the frame at the end.
    job.titoloSezione(u(titolo), top, 0.4f, 8);
    int k = 0;
    for (const PrintJob::Codice &c : lista) {
        ++k;
        const float y = top - 0.5f * float(k);
        const QString alfa = nullToStr(c.alfa);
        job.testo(1.6, y, alfa, "Fnt0", 10);
        // From x 2.5 a width of 8.3 ends at 10.8, just before "quantità" at 11.0.
        job.testo(2.5, y, adattaDescrizione(job, c.descrizione, 8.3f), "Fnt1", 10);
        job.testo(11.0, y, u("quantità"), "Fnt1", 8);
        const int n = numeroOperazione(alfa);
        // A code that cannot be read gives -1, and a number beyond the array has no cell. Both
        // must be stopped before the index is used; the row then keeps its description without a
        // quantity.
        if (n < 0 || n >= int(N)) continue;
        const OperazioniMG::Cella &x = celle[size_t(n)];
        if (!prn::nonZero(x.qta)) continue;
        job.testo(17.5, y, formattaNumero(x.qta, QStringLiteral(".000")), "Fnt0", 10, 1);
        job.testo(18.5, y, unitaMisura(Value(x.umi)), "Fnt0", 10);
    }
    // Must equal the height pianificaMG reserves, 0.5 for each row plus 0.2: 13 rows give 6.7. If
    // the two differed, the frame would run into the next block or past the page limit.
    const float h = 0.5f * float(k) + 0.2f;
    job.disegnaRiquadro(top - h, h, 18, 1.5f);
}

// Has a fixed height of 1.7, three rows of 0.5 plus 0.2, which pianificaMG repeats for both
// landfill blocks.
void bloccoDiscarica(PrintJob &job, const char *titolo, float top, const Value &qta, int umi, int classe)
{
    job.titoloSezione(u(titolo), top, 0.4f, 8);
    job.topY = top;
    auto y = [top](int r) { return top - 0.5f * float(r); };
    job.testo(1.6, y(1), u("Quantità depositata in discarica nell'anno"), "Fnt1", 8);
    job.testo(17.5, y(1), formattaNumero(qta, QStringLiteral(".000")), "Fnt0", 10, 1);
    job.testo(18.5, y(1), unitaMisura(Value(umi)), "Fnt0", 10);
    job.testo(1.6, y(2), QStringLiteral("Classificazione della discarica (D.Lgs. 36/2003)"), "Fnt1", 8);
    job.testo(3.0, y(3), QStringLiteral("Rifiuti pericolosi"), "Fnt1", 8);
    job.testo(8.0, y(3), QStringLiteral("Rifiuti non pericolosi"), "Fnt1", 8);
    job.testo(13.0, y(3), QStringLiteral("Rifiuti inerti"), "Fnt1", 8);
    // Classes 6, 7 and 8 put the X just left of their label; another value, such as the 0 of an
    // unfilled field, marks none.
    if (classe == 6) job.testo(2.5, y(3), QStringLiteral("X"), "Fnt0", 10);
    if (classe == 7) job.testo(7.5, y(3), QStringLiteral("X"), "Fnt0", 10);
    if (classe == 8) job.testo(12.5, y(3), QStringLiteral("X"), "Fnt0", 10);
    job.disegnaRiquadro(top - 1.7f, 1.7f, 18, 1.5f);
}

// qtaMod fills the recovery line and qtaSmalt the disposal line. The two rows of 0.5 plus 0.2 make
// the 1.2 that pianificaMG reserves.
void bloccoGiacenza(PrintJob &job, float top, const ValoriModulo &v)
{
    job.titoloSezione(QStringLiteral("Giacenza al 31/12"), top, 0.4f, 8);
    job.testo(1.6, top - 0.5f, u("Quantità in giacenza al 31/12 da avviare a recupero"), "Fnt1", 8);
    job.testo(17.5, top - 0.5f, formattaNumero(v.qtaMod, QStringLiteral(".000")), "Fnt0", 10, 1);
    job.testo(18.5, top - 0.5f, unitaMisura(Value(v.umiMod)), "Fnt0", 10);
    job.testo(1.6, top - 1.0f, u("Quantità in giacenza al 31/12 da avviare a smaltimento"), "Fnt1", 8);
    job.testo(17.5, top - 1.0f, formattaNumero(v.qtaSmalt, QStringLiteral(".000")), "Fnt0", 10, 1);
    job.testo(18.5, top - 1.0f, unitaMisura(Value(v.umiSmalt)), "Fnt0", 10);
    job.disegnaRiquadro(top - 1.2f, 1.2f, 18, 1.5f);
}

} // namespace

// Enumerators from 100 up are packaging; the lower ones are the vehicle sheets, whose numbers
// apriModulo passes to the query as vfuTipo.
bool imballaggi(FamigliaVeicImb f) { return int(f) >= 100; }

int numeroOperazione(const QString &codice)
{
    // The layout's one reading of an operation code.
    char lettera = 0;
    const int n = tracciato::operazioneDi(QStringView(codice), &lettera);
    // The letter is discarded, so a recovery and a disposal code with the same number share an
    // index, and the caller has to pass the cells of the right side. Without a number the result
    // is -1 and not 0, because 0 is a real cell, the one kept for a Null code.
    return n > 0 ? n : -1;
}

// Files one operation row under the cells of its position and returns false when the row has no
// place. The Null row of a module without operations ends there: its position counts as 0, which
// no case accepts.
bool OperazioniMG::aggiungi(const Value &posizione, const Value &codice, const Value &qta, const Value &umi)
{
    const int pos = posizione.isNull() ? 0 : prn::intero(posizione);
    const Cella c{qta.isNull() ? Value(0) : qta, umi.isNull() ? 0 : prn::intero(umi)};
    // A Null code is "R0": the recovery cell 0, which no row of the lists prints.
    int n = 0;
    // The preset letter R lets a Null code through at position 1 only; at positions 2 and 3 it is
    // refused like a recovery code.
    char lettera = 'R';
    if (!codice.isNull()) {
        n = codice.isText() ? tracciato::operazioneDi(QStringView(codice.toString()), &lettera) : 0;
        if (n == 0) return false;
    }
    // The code's letter is the side of its position: R recovery (1), D disposal (2, 3).
    switch (pos) {
    case 1:
        if (lettera != 'R') return false;
        recupero[size_t(n)] = c;
        return true;
    case 2:
        if (lettera != 'D') return false;
        smaltimento[size_t(n)] = c;
        // Set by the presence of the row, whatever its quantity, so a disposal row of 0 still
        // brings the disposal blocks into the plan.
        conSmaltimento = true;
        return true;
    case 3:
        if (lettera != 'D') return false;
        art191[size_t(n)] = c;
        conArt191 = true;
        return true;
    default: return false;
    }
}

// Assigns a page, a top and a bottom to each block without drawing, so that the number of pages is
// known before the first footer. Blocks are not split: one that does not fit moves whole to the
// next page.
PianoMG pianificaMG(float primoTop, float topSeguente, int nR, int nD, bool smaltimento, bool art191, float limite)
{
    struct B {
        BloccoMG b;
        float h;
        bool nuovaPagina;
    };
    std::vector<B> blocchi;
    // The same formula grigliaOperazioni uses for its frame; for example 15 disposal rows take
    // 7.7.
    const float hR = 0.5f * float(nR) + 0.2f, hD = 0.5f * float(nD) + 0.2f;
    blocchi.push_back({BloccoMG::Recupero, hR, false});
    // The ordinary disposal blocks are left out only when art. 191 alone is declared. With neither
    // declared they are printed empty.
    if (smaltimento || !art191) {
        blocchi.push_back({BloccoMG::Smaltimento, hD, false});
        blocchi.push_back({BloccoMG::Discarica, 1.7f, false});
    }
    if (art191) {
        // The art. 191 part asks for a new page only when the ordinary disposal blocks come before
        // it; alone it follows the recovery grid if there is room.
        blocchi.push_back({BloccoMG::Smaltimento191, hD, smaltimento});
        blocchi.push_back({BloccoMG::Discarica191, 1.7f, false});
    }
    blocchi.push_back({BloccoMG::Giacenza, 1.2f, false});

    PianoMG p;
    int pagina = 1;
    bool primoDellaPagina = true;
    float fondo = primoTop;
    for (const B &b : blocchi) {
        if (b.nuovaPagina && !primoDellaPagina) {
            ++pagina;
            primoDellaPagina = true;
        }
        // The first block of a page takes the page's starting height, the others start 0.6 below
        // the previous frame.
        float top = primoDellaPagina ? (pagina == 1 ? primoTop : topSeguente) : fondo - 0.6f;
        // With 13 and 15 rows, tops of 18.0 and 22.0 and a limit of 2.0: recovery ends at 11.3,
        // disposal runs from 10.7 to 3.0, and the landfill block would go from 2.4 to 0.7, so it
        // moves to page 2 at 22.0. The first block of a page is exempt, since moving it would only
        // leave an empty page.
        if (!primoDellaPagina && top - b.h < limite - eps) {
            ++pagina;
            top = topSeguente;
        }
        fondo = top - b.h;
        p.posti.push_back({b.b, pagina, top, fondo});
        primoDellaPagina = false;
    }
    p.pagine = pagina;
    return p;
}

// Prints one module in three steps: reads its values and operations, plans the blocks over the
// pages, then draws them in the planned order.
void stampaModMG(PrintJob &job, const ModuloMG &m)
{
    Recordset rs = apriModulo(job, m);
    // A module that is not found prints nothing; no page has been opened yet.
    if (rs.EOF_()) return;
    ValoriModulo v;
    leggiValori(rs, v);
    OperazioniMG op;
    for (; !rs.EOF_(); rs.MoveNext())
        op.aggiungi(rs.field(QStringLiteral("Posizione")), rs.field(QStringLiteral("Codice")),
                    rs.field(QStringLiteral("qta")), rs.field(QStringLiteral("umi")));
    // A landfill quantity is enough to bring in the blocks of its side, even when no operation row
    // was declared there.
    const bool smaltimento = op.conSmaltimento || v.qtaDep.toDouble() > 0;
    const bool art191 = op.conArt191 || v.qta191.toDouble() > 0;

    const std::vector<PrintJob::Codice> &lista1 = job.codici(1);
    const std::vector<PrintJob::Codice> &lista2 = job.codici(2);
    const TestataMG &t = testataDi(m);
    // List 1 gives the recovery rows and list 2 the disposal rows; the art. 191 grid uses list 2
    // again with its own cells, so one disposal count serves both.
    const PianoMG piano =
        pianificaMG(t.primoTop, 22.0f, int(lista1.size()), int(lista2.size()), smaltimento, art191);

    int pagina = 0;
    for (const PianoMG::Posto &p : piano.posti) {
        // A change of page number in the plan closes the current page and opens the next. The
        // starting 0 means that no page is open, so the first block only opens one.
        if (p.pagina != pagina) {
            if (pagina != 0) chiudiPaginaMG(job, t, pagina, piano.pagine);
            pagina = p.pagina;
            apriPaginaMG(job, t, m, pagina);
        }
        job.topY = p.top;
        switch (p.blocco) {
        case BloccoMG::Recupero: grigliaOperazioni(job, "Operazioni di recupero", p.top, lista1, op.recupero); break;
        case BloccoMG::Smaltimento:
            grigliaOperazioni(job, "Operazioni di smaltimento", p.top, lista2, op.smaltimento);
            break;
        case BloccoMG::Discarica:
            bloccoDiscarica(job, "Deposito Definitivo effettuato nell'Unità Locale (operazioni D1, D5, D12)", p.top,
                            v.qtaDep, v.umiDep, v.discDep);
            break;
        case BloccoMG::Smaltimento191:
            grigliaOperazioni(job, "Operazioni di smaltimento art. 191", p.top, lista2, op.art191);
            break;
        case BloccoMG::Discarica191:
            bloccoDiscarica(job, "Deposito Definitivo effettuato nell'Unità Locale (operazioni D1, D5, D12) art. 191",
                            p.top, v.qta191, v.umi191, v.disc191);
            break;
        case BloccoMG::Giacenza: bloccoGiacenza(job, p.top, v); break;
        }
        job.topY = p.fondo;
    }
    // The loop closes a page only on passing to another, so the last one is closed here. The plan
    // has at least the recovery and stock blocks, so a page is open at this point.
    chiudiPaginaMG(job, t, pagina, piano.pagine);
}
