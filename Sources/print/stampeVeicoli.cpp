// The vehicle sheets AUT, ROT and FRA, the secondary-materials block and the waste-row
// loader that the sheets of the three communications share.
#include "stampeComunicazioni.h"
#include "schedeComunicazioni.h"

#include <map>
#include <set>

using namespace schede;

// ============================================================================ materials

const std::vector<Materiale> &materiali(ListaMateriali lista)
{
    // Each material keeps its column whatever the sheet; only the printed order differs.
    static const std::vector<Materiale> aut = {
        {"Rottami di ferro e acciaio", "msQta01", "msUmi01"}, {"Rottami di alluminio", "msQta02", "msUmi02"},
        {"Rottami di vetro", "msQta03", "msUmi03"},           {"Rottami di rame", "msQta04", "msUmi04"},
        {"Plastica", "msQta05", "msUmi05"},                   {"Gomma", "msQta06", "msUmi06"},
        {"Tessile", "msQta07", "msUmi07"},                    {"Altro", "msQta08", "msUmi08"}};
    // Differs from the AUT list by one more row: PFU rubber on msQta09 is printed between "Gomma"
    // and "Tessili". The column numbers therefore don't run in printing order.
    static const std::vector<Materiale> rot = {
        {"Rottami di ferro e acciaio", "msQta01", "msUmi01"}, {"Rottami di alluminio", "msQta02", "msUmi02"},
        {"Rottami di vetro", "msQta03", "msUmi03"},           {"Rottami di rame", "msQta04", "msUmi04"},
        {"Plastica", "msQta05", "msUmi05"},                   {"Gomma", "msQta06", "msUmi06"},
        {"Gomma vulcanizzata da PFU", "msQta09", "msUmi09"},  {"Tessili", "msQta07", "msUmi07"},
        {"Altro", "msQta08", "msUmi08"}};
    // Same nine materials as ROT, with "Tessili" moved ahead of the two rubber rows. Each entry
    // carries its own column names, so rows can be reordered without touching the stored
    // quantities.
    static const std::vector<Materiale> fra = {
        {"Rottami di ferro e acciaio", "msQta01", "msUmi01"}, {"Rottami di alluminio", "msQta02", "msUmi02"},
        {"Rottami di vetro", "msQta03", "msUmi03"},           {"Rottami di rame", "msQta04", "msUmi04"},
        {"Plastica", "msQta05", "msUmi05"},                   {"Tessili", "msQta07", "msUmi07"},
        {"Gomma", "msQta06", "msUmi06"},                      {"Gomma vulcanizzata da PFU", "msQta09", "msUmi09"},
        {"Altro", "msQta08", "msUmi08"}};
    // Here "Altro" reads msQta07, the column that the three lists above give to textiles. A column
    // number names a material only within its own list, so don't copy rows from one list to
    // another.
    static const std::vector<Materiale> tra = {
        {"Rottami di ferro e acciaio", "msQta01", "msUmi01"}, {"Rottami di alluminio", "msQta02", "msUmi02"},
        {"Rottami di vetro", "msQta03", "msUmi03"},           {"Rottami di rame", "msQta04", "msUmi04"},
        {"Plastica", "msQta05", "msUmi05"},                   {"Gomma", "msQta06", "msUmi06"},
        {"Altro", "msQta07", "msUmi07"}};
    // Each case returns a reference to a function-local static, so callers may keep it for the
    // whole run of the program.
    switch (lista) {
    case ListaMateriali::Aut: return aut;
    case ListaMateriali::Rot: return rot;
    case ListaMateriali::Fra: return fra;
    case ListaMateriali::TraRaee: return tra;
    }
    // Reached only by a value outside the four enumerators; the AUT list then stands in.
    return aut;
}

// Reads the row on which `rs` stands and doesn't move it. The result has one entry for each
// material of the list, in printing order, already turned into label, quantity and unit, so its
// size is known before the block is laid out.
std::vector<RigaMateriale> righeMateriali(const Recordset &rs, ListaMateriali lista)
{
    std::vector<RigaMateriale> out;
    for (const Materiale &m : materiali(lista)) out.push_back({u(m.etichetta), qta(rs, m.colonnaQta), umi(rs, m.colonnaUmi)});
    return out;
}

// Prints the block under row `riga`, the last row already taken, with rows counted down from
// `base`. With riga 0, passo 0.45 and 8 materials, the title is on row 1 at base - 0.45, the
// materials run from row 2 to row 9, and the closing rule is at base - 4.2. Returns the title's
// row and the y of the closing rule, at which the callers end their frame.
BloccoMateriali stampaMatSecondari(PrintJob &job, int riga, float base, float passo,
                                   const std::vector<RigaMateriale> &righe, float xQta, float xUmi)
{
    const int t = riga + 1;
    job.testo(10.5, base - passo * float(t), u("MATERIALI SECONDARI AI SENSI DELL'ART. 184-TER DEL D.LGS.N. 152/2006"),
              "Fnt2", 8, 2);
    // The rule lies 0.1 under the title's baseline, between it and the first material.
    const float yTitolo = base - (passo * float(t) + 0.1f);
    job.disegnaLinea(1.5f, yTitolo, 19.5f, yTitolo, 0.04f);
    int i = 0;
    for (const RigaMateriale &m : righe) {
        // `i` is raised before use, so the first material lands on row t + 1, directly under the
        // title.
        const float yy = base - passo * float(t + ++i);
        job.testo(1.6, yy, m.etichetta, "Fnt1", 8);
        coppia(job, yy, m.qta, m.umi, xQta, xUmi);
    }
    // Takes the row after the last material and goes back up 0.3, so the rule lies passo - 0.3
    // under the last baseline: 0.15 with rows of 0.45, 0.1 with rows of 0.4. A row height of 0.3
    // or less would bring the rule onto the text.
    const float fine = base - (passo * float(t + int(righe.size()) + 1) - 0.3f);
    job.disegnaLinea(1.5f, fine, 19.5f, fine, 0.04f);
    return {t, fine};
}

// ============================================================================ waste rows

std::vector<RigaRifiuto> caricaRigheRifiuto(PrintJob &job, const char *tabella, const char *chiave, int idScheda)
{
    // Table and key names are this library's constants.
    Recordset rs = job.apriRs(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY Posizione, rifCod, rowid")
                                  .arg(QLatin1String(tabella), QLatin1String(chiave)),
                              {Value(idScheda)});
    // The order set by the query matters to parteLista, which keeps the first row of a repeated
    // code: among rows with equal position and code, the one with the lowest rowid comes first.
    std::vector<RigaRifiuto> out;
    // Asked once, before the loop: a table without this column still loads, and its rows carry a
    // default Value in that place.
    const bool acc = rs.hasField(QStringLiteral("allAcc"));
    for (; !rs.EOF_(); rs.MoveNext())
        out.push_back({rs.field(QStringLiteral("rifCod")), rs.field(QStringLiteral("Posizione")),
                       acc ? rs.field(QStringLiteral("allAcc")) : Value(), rs.field(QStringLiteral("qta")),
                       rs.field(QStringLiteral("umi"))});
    return out;
}

// Builds the grid that gruppoAut searches by code and position. Rows with a null code are left
// out, since they could match no row of a printed list.
prn::GrigliaCodici grigliaRifiuti(const std::vector<RigaRifiuto> &righe)
{
    prn::GrigliaCodici g;
    // Quantity and unit go in as third and fourth argument; gruppoAut reads them back as columns 2
    // and 3 of the row, so the two places must change together.
    for (const RigaRifiuto &r : righe)
        if (!r.rifCod.isNull()) g.aggiungi(r.rifCod, r.posizione, r.qta, r.umi);
    return g;
}

namespace {

// The vehicle sheet of a kind: the first of the declaration (there is at most one).
bool apriSchedaVfu(PrintJob &job, int vfuTipo, Recordset &rs)
{
    // Leaves `rs` on the sheet with the lowest vfuID, and the callers read their fields from that
    // row without moving it. When it returns false they stop at once, and neither the sheet nor
    // its modules are printed.
    rs = job.apriRs(QStringLiteral("SELECT * FROM SezVfu WHERE saID = ? AND vfuTipo = ? ORDER BY vfuID"),
                    {Value(job.prnSaID), Value(vfuTipo)});
    return !rs.EOF_();
}

const Cornice::Titolo titoloVeicoli{"COMUNICAZIONE VEICOLI FUORI USO", 25.1f, 0.5f, 14};

// "Codice CER" and "Quantità" above a code list.
void intestazioneCer(PrintJob &job, float yy, bool grassetto)
{
    // Same x and alignment as the codes that gruppoAut and parteLista print below, so the heading
    // stands over its column.
    etichetta(job, yy, 3.0, "Codice CER", grassetto, 2);
    etichetta(job, yy, 8.2, "Quantità", grassetto, 2);
}

// ============================================================================ AUT

// The five groups of list 4: each takes the rows after the previous group's last one
// and stops after its closing code; the last takes the rest.
struct GruppoAut {
    // Position under which the waste row must be stored to supply a quantity: 1 for the group
    // under the received waste, 2 for the four under the waste produced on site.
    int posizione;
    // The unit is printed 0.5 to the right of this. The two rows on the year of production ignore
    // it and use 16.5.
    float xQta;
    // Last code of the group, itself printed in the group; nullptr lets the group run to the end
    // of the list.
    const char *chiusura;
};
// The order is that of the printed list, and stampaAut must call the groups in it. For example,
// the second group prints the row 160807 and stops, the caller adds the label "olio del circuito
// idraulico", and the third group goes on from the next list row.
const GruppoAut gruppiAut[5] = {
    {1, 8.0f, "160122"}, {2, 8.0f, "160807"}, {2, 8.0f, "130113"}, {2, 16.5f, "130208"}, {2, 16.5f, nullptr}};
// Row height on both AUT pages. ROT has its own 0.45 in its descriptor, so a change here doesn't
// reach it.
constexpr float passoAut = 0.45f;

// `i` and `r` belong to the caller and carry on from one group to the next: `i` is the next list
// row to print, `r` the next free row on the page. If the closing code isn't in the remaining
// list, this group prints the whole remainder and the groups after it find nothing left.
void gruppoAut(FlussoPagine &f, int &r, const GruppoAut &g, const std::vector<PrintJob::Codice> &lista, size_t &i,
               prn::GrigliaCodici &griglia, const Recordset &sez)
{
    PrintJob &job = f.job();
    while (i < lista.size()) {
        const PrintJob::Codice &c = lista[i++];
        // Space is reserved one row at a time, so a long group may break between two rows but not
        // inside one.
        const float yy = riserva(f, r, 1, passoAut);
        QString codice;
        // The rows numbered 102 and 103 show no code: their quantities come from fields of the
        // sheet, not from the waste rows. `codice` stays empty for them, so they can't end a
        // group. The caption "Anno di produzione" is printed on the first of the two only.
        if (c.numero == 102) {
            etichetta(job, yy, 4.5, "Anno di produzione", false, 1);
            etichetta(job, yy, 11.9, "precedente al 1980", false, 1);
            coppia(job, yy, sez, "qtaPre80", "umiPre80", 16.5);
        } else if (c.numero == 103) {
            etichetta(job, yy, 11.9, "successivo al 1980", false, 1);
            coppia(job, yy, sez, "qtaPost80", "umiPost80", 16.5);
        } else {
            codice = nullToStr(c.alfa);
            // The code is printed before the search, so a code without a waste row still appears,
            // with its quantity left blank.
            job.testo(3.0, yy, codice, "Fnt0", 10, 2);
            // An empty code is not searched for; -1 follows the same path as a code not found.
            const int k = codice.isEmpty() ? -1 : prn::cercaCodice(griglia, codice, g.posizione, 0);
            if (k >= 0) {
                const auto &riga = griglia.righe[size_t(k)];
                coppia(job, yy, riga[2], riga[3], g.xQta, g.xQta + 0.5);
            }
        }
        ++r;
        // Tested after the row is printed and `i` has moved past it, so the next group starts on
        // the row after the closing code.
        if (g.chiusura && codice == QLatin1String(g.chiusura)) break;
    }
}

// What the "DESTINAZIONE DEL RIFIUTO" block of a vehicle sheet says in its own words.
struct TestiDestinazione {
    const char *quantita;     // the caption of the quantity delivered to third parties
    float xQuantita;          // where that quantity is printed
    const char *attivita;     // the caption above the count of MG modules
    bool attivitaGrassetto;
};

// "DESTINAZIONE DEL RIFIUTO" from row r on, with rows of height s: the quantity delivered
// to third parties and the counts of the DR, TE and MG modules (n by module kind), each
// part kept whole on a page.
void destinazione(FlussoPagine &f, int &r, float s, const Recordset &sez, const std::array<int, 6> &n,
                  const TestiDestinazione &t)
{
    // The indexes into `n` must match the module kinds: 2 for DR, 3 for TE and 4 for MG here,
    // while the callers use 1 for RT. `r` comes in as the first free row and goes out the same
    // way.
    PrintJob &job = f.job();
    riserva(f, r, 1, s);
    etichetta(job, y(job, r, s), 10.5, "DESTINAZIONE DEL RIFIUTO", true, 2);
    regola(job, r++, s, 0.1f);
    // Four rows: heading, quantity and the two lines of the count block. A row added to this part
    // must be added to this number too, or the part may be split between pages.
    riserva(f, r, 4, s);
    etichetta(job, y(job, r++, s), 1.6, "Rifiuto consegnato a terzi", true);
    etichetta(job, y(job, r, s), 1.6, t.quantita);
    coppia(job, y(job, r++, s), sez, "qtaTerzi", "umiTerzi", t.xQuantita);
    // The count block fills rows r and r + 1 without moving `r`. That is why the rule goes on r +
    // 1 and `r` is then raised by 2, here and at the other counts.
    conteggio(job, r, s, "DR-VEIC", n[2]);
    regola(job, r + 1, s, 0.1f);
    r += 2;
    riserva(f, r, 3, s);
    etichetta(job, y(job, r++, s), 1.6, "Vettori che hanno trasportato il rifiuto", true);
    conteggio(job, r, s, "TE-VEIC", n[3]);
    regola(job, r + 1, s, 0.1f);
    r += 2;
    riserva(f, r, 3, s);
    etichetta(job, y(job, r++, s), 1.6, t.attivita, t.attivitaGrassetto);
    conteggio(job, r, s, "MG-VEIC", n[4]);
    regola(job, r + 1, s, 0.1f);
    r += 2;
}

// The rows under the code lists of AUT, page 2 (S on).
void riepilogoAut(FlussoPagine &f, int &r, const Recordset &sez, const std::array<int, 6> &n)
{
    PrintJob &job = f.job();
    const float s = passoAut;
    destinazione(f, r, s, sez, n, {"Quantità consegnata a terzi", 9.5f,
                                   "Attività di recupero o smaltimento svolte nell'Unità locale", true});
    riserva(f, r, 1, s);
    etichetta(job, y(job, r, s), 10.5, "RIEPILOGO ATTIVITA'", true, 2);
    regola(job, r++, s, 0.1f);
    // Six rows: two headings and four quantities. The last quantity doesn't raise `r`, so that the
    // rule falls on the same row and moves on from there.
    riserva(f, r, 6, s);
    etichetta(job, y(job, r++, s), 1.6, "Attività svolta in proprio", true);
    etichetta(job, y(job, r, s), 1.6, "Quantità a reimpiego");
    // The same qtaProprio field is printed by FRA as "Quantità a smaltimento"; its meaning depends
    // on the kind of sheet.
    coppia(job, y(job, r++, s), sez, "qtaProprio", "umiProprio", 9.5);
    etichetta(job, y(job, r++, s), 1.6, "Attività svolta presso terzi", true);
    etichetta(job, y(job, r, s), 1.6, "Quantità a smaltimento");
    coppia(job, y(job, r++, s), sez, "qtaSmalt", "umiSmalt", 9.5);
    etichetta(job, y(job, r, s), 1.6, "Quantità a recupero di materia");
    coppia(job, y(job, r++, s), sez, "qtaRecMat", "umiRecMat", 9.5);
    etichetta(job, y(job, r, s), 1.6, "Quantità a recupero di enegria");
    coppia(job, y(job, r, s), sez, "qtaRecEner", "umiRecEner", 9.5);
    regola(job, r++, s, 0.1f);
    riserva(f, r, 2, s);
    etichetta(job, y(job, r++, s), 1.6, "Rifiuto 160104 in giacenza al 31/12");
    etichetta(job, y(job, r, s), 4.5, "Quantità", false, 1);
    coppia(job, y(job, r, s), sez, "qta104", "umi104", 9.5);
    regola(job, r++, s, 0.1f);
    riserva(f, r, 2, s);
    etichetta(job, y(job, r++, s), 1.6, "Altri rifiuti in giacenza al 31/12");
    etichetta(job, y(job, r, s), 4.5, "Quantità", false, 1);
    coppia(job, y(job, r, s), sez, "qtaGiac", "umiGiac", 9.5);
    regola(job, r++, s, 0.1f);
}

} // namespace

void stampaAut(PrintJob &job)
{
    Recordset sez;
    // Without an AUT sheet the function ends before any page is opened, and stampaModuliScheda
    // isn't reached either.
    if (!apriSchedaVfu(job, 1, sez)) return;
    const int vfuID = int(sez.field(QStringLiteral("vfuID")).toLong());
    prn::GrigliaCodici griglia = grigliaRifiuti(caricaRigheRifiuto(job, "RecVfu", "vfuID", vfuID));
    const std::vector<PrintJob::Codice> &lista = job.codici(4);
    const std::array<int, 6> n = job.moduliPerTipo(QStringLiteral("ModVfu"), QStringLiteral("vfuID"), vfuID);
    // Prepared before the page flow starts, because the number of materials is needed to reserve
    // the room for their block.
    const std::vector<RigaMateriale> mat = righeMateriali(sez, ListaMateriali::Aut);

    FlussoPagine::Descrittore d;
    d.cornice = Cornice{"CodFisc2",
                        true,
                        {titoloVeicoli, {"Scheda AUT - Autodemolitore", 24.6f, 0.4f, 8}, {"Origine del rifiuto", 24.1f, 0.4f, 8}},
                        QString()};
    // Page 1 takes its rows from 24.1, the height of the band "Origine del rifiuto" and of the
    // frame opened below. The three values must move together.
    d.prima = [](PrintJob &j) {
        j.piedePagina(QStringLiteral("Scheda AUT"));
        j.topY = 24.1f;
    };
    d.seguente = [](PrintJob &j, int) {
        apriPaginaSeguente(j);
        j.piedePagina(QStringLiteral("Scheda AUT"));
    };
    FlussoPagine flusso(job, d);
    flusso.stampa([&](FlussoPagine &f) {
        const float s = passoAut;
        // Declared outside the groups because the five calls share it across both pages; starting
        // again from 0 on page 2 would print the list from its beginning.
        size_t i = 0;
        int lati = f.apriRiquadro(1.5f, 18, 24.1f, true);
        int r = 1;
        riserva(f, r, 2, s);
        etichetta(job, y(job, r++, s), 1.6, "RIFIUTO RICEVUTO DA TERZI");
        intestazioneCer(job, y(job, r++, s), true);
        gruppoAut(f, r, gruppiAut[0], lista, i, griglia, sez);
        riserva(f, r, 2, s);
        conteggio(job, r, s, "RT-VEIC", n[1]);
        regola(job, r + 1, s, 0.1f);
        r += 2;
        riserva(f, r, 2, s);
        etichetta(job, y(job, r++, s), 1.6, "RIFIUTO PRODOTTO NELL'UNITA' LOCALE");
        intestazioneCer(job, y(job, r++, s), true);
        gruppoAut(f, r, gruppiAut[1], lista, i, griglia, sez);
        riserva(f, r, 1, s);
        etichetta(job, y(job, r++, s), 2.0, "olio del circuito idraulico", true);
        gruppoAut(f, r, gruppiAut[2], lista, i, griglia, sez);
        // After a group `r` is the next free row, so r - 1 is the last printed one. The y returned
        // by the rule is where the frame of page 1 ends.
        f.chiudiRiquadro(lati, regola(job, r - 1, s, 0.1f));

        // page 2
        f.nuovaPagina();
        // The new page has its own frame, from 26.5 down, and its own row count. `lati` is
        // overwritten, so the frame of page 1 must already be closed.
        lati = f.apriRiquadro(1.5f, 18, 26.5f, true);
        r = 1;
        etichetta(job, y(job, r++, s), 2.0, "olio motore", true);
        gruppoAut(f, r, gruppiAut[3], lista, i, griglia, sez);
        riserva(f, r, 1, s);
        etichetta(job, y(job, r++, s), 2.0, "altri liquidi e fluidi", true);
        gruppoAut(f, r, gruppiAut[4], lista, i, griglia, sez);
        regola(job, r - 1, s, 0.1f);
        riepilogoAut(f, r, sez, n);
        // One row for the title and one for each material: 9 for the 8 materials of AUT. The block
        // doesn't reserve room by itself, so this must come before it.
        riserva(f, r, int(mat.size()) + 1, s);
        // r - 1 because the block starts on the row after the one it is given: its title lands on
        // `r`, the first reserved row. topY is read after the reservation, so it is that of the
        // page in use.
        const BloccoMateriali b = stampaMatSecondari(job, r - 1, job.topY, s, mat, 9.5f, 10.0f);
        f.chiudiRiquadro(lati, b.yChiusura);
    });
    // Comes after the flow has finished, so the modules follow the last page of the sheet.
    stampaModuliScheda(job, FamigliaVeicImb::Aut);
}

// ============================================================================ ROT and FRA

namespace {

// FRA is ROT with these differences.
struct SchedaRotFra {
    int vfuTipo;
    // Number of the code list whose rows are printed; stampaRotFra cuts it in two at the code
    // 160199.
    int lista;
    FamigliaVeicImb famiglia;
    float passo;
    const char *titolo;
    const char *piede;
    bool piedeDiretto;          // page 1: the foot drawn at y 1.3 in "Fnt3" 12
    float yOrigine;             // the band "ORIGINE DEL RIFIUTO", the first rule, the top of the side rules
    const char *prodotto;
    const char *attivita;
    bool attivitaGrassetto;
    bool recuperoInProprio;     // "Quantità a smaltimento" (qtaProprio) and "Quantità a recupero di materia" (qtaPost80)
    float xRiepilogo;           // the quantities of the summary and stock rows
    ListaMateriali materiali;
};
// The values are matched to the fields by position. A field added in the middle of the struct
// shifts those after it, here and in schedaFra, and between neighbours of the same type the
// compiler won't notice.
const SchedaRotFra schedaRot{2,
                             5,
                             FamigliaVeicImb::Rot,
                             0.45f,
                             "Scheda ROT - Rottamatore",
                             "Scheda ROT",
                             false,
                             23.5f,
                             "Rifiuto prodotto nell'Unità locale",
                             "Attività di recupero o smaltimento svolte nell'Unità Locale",
                             true,
                             false,
                             9.0f,
                             ListaMateriali::Rot};
const SchedaRotFra schedaFra{3,
                             6,
                             FamigliaVeicImb::Fra,
                             0.4f,
                             "Scheda FRA - Frantumatore",
                             "Scheda FRA",
                             true,
                             24.1f,
                             "Rifiuto prodotto nell'Unità Locale",
                             "Attività di recupero o smaltimento svolte nell'Unità locale",
                             false,
                             true,
                             12.0f,
                             ListaMateriali::Fra};

// One part of the list (rows [da, a)) with the quantities of the sheet rows of
// `posizione`: each row on the first list row of the part that carries its code.
void parteLista(FlussoPagine &f, int &r, float s, const std::vector<PrintJob::Codice> &lista, size_t da, size_t a,
                const std::vector<RigaRifiuto> &righe, int posizione)
{
    // Prints every code of the part, with or without a quantity. An empty range, with `da` equal
    // to `a`, prints nothing and leaves `r` as it was.
    PrintJob &job = f.job();
    // The first sheet row of each code under this position.
    std::map<QString, const RigaRifiuto *> quantita;
    // The map holds pointers into `righe`, which must stay unchanged during the call.
    for (const RigaRifiuto &w : righe) {
        bool valido = false;
        // `valido` is set by the conversion, so it is tested after it. It keeps out a position
        // that is not a number, whatever value the conversion returned.
        if (w.rifCod.isNull() || prn::intero(w.posizione, &valido) != posizione || !valido) continue;
        // emplace leaves an existing entry alone: when a code has two rows under this position,
        // the first is printed and the second is dropped, not added to it.
        quantita.emplace(nullToStr(w.rifCod), &w);
    }
    // Lives for one call, so a code present in both parts can show a quantity in each: that of
    // position 1 in the first, that of position 2 in the second.
    std::set<QString> usati;
    for (size_t i = da; i < a; ++i) {
        const float yy = riserva(f, r, 1, s);
        const QString codice = nullToStr(lista[i].alfa);
        job.testo(3.0, yy, codice, "Fnt0", 10, 2);
        auto it = quantita.find(codice);
        // The insertion is last in the condition, so a code counts as used only once its quantity
        // is about to be printed. A second list row with the same code shows the code alone.
        if (!codice.isEmpty() && it != quantita.end() && usati.insert(codice).second)
            coppia(job, yy, formattaNumero(it->second->qta, QStringLiteral(".000")), unitaMisura(it->second->umi), 8.0,
                   8.5);
        ++r;
    }
}

void stampaRotFra(PrintJob &job, const SchedaRotFra &k)
{
    Recordset sez;
    if (!apriSchedaVfu(job, k.vfuTipo, sez)) return;
    const int vfuID = int(sez.field(QStringLiteral("vfuID")).toLong());
    const std::vector<RigaRifiuto> righe = caricaRigheRifiuto(job, "RecVfu", "vfuID", vfuID);
    const std::vector<PrintJob::Codice> &lista = job.codici(k.lista);
    const std::array<int, 6> n = job.moduliPerTipo(QStringLiteral("ModVfu"), QStringLiteral("vfuID"), vfuID);
    const std::vector<RigaMateriale> mat = righeMateriali(sez, k.materiali);
    // The received part ends with the row of "160199"; without it, it takes the whole list.
    size_t fineRicevuto = lista.size();
    // With 160199 at index 11, for example, the received part is [0, 12) and the produced part
    // starts at 12. If the code is missing, the produced part is empty and only its headings are
    // printed.
    for (size_t i = 0; i < lista.size(); ++i)
        if (nullToStr(lista[i].alfa) == QLatin1String("160199")) {
            fineRicevuto = i + 1;
            break;
        }

    FlussoPagine::Descrittore d;
    d.cornice = Cornice{"CodFisc2",
                        true,
                        {titoloVeicoli, {k.titolo, 24.6f, 0.4f, 8}, {"ORIGINE DEL RIFIUTO", k.yOrigine, 0.4f, 8}},
                        QString()};
    // The two callbacks hold `k` by reference. They are used by a flow local to this function, and
    // both descriptors are constants that live as long as the program.
    d.prima = [&k](PrintJob &j) {
        if (k.piedeDiretto) j.testo(10.5, 1.3f, u(k.piede), "Fnt3", 12, 2);
        else j.piedePagina(u(k.piede));
        j.disegnaLinea(1.5f, k.yOrigine, 19.5f, k.yOrigine, 0.04f);
        // Rows are counted from 0.1 above the rule: 23.6 on ROT and 24.2 on FRA. The frame starts
        // at the rule itself.
        j.topY = k.yOrigine + 0.1f;
    };
    d.seguente = [&k](PrintJob &j, int) {
        apriPaginaSeguente(j);
        j.piedePagina(u(k.piede));
    };
    FlussoPagine flusso(job, d);
    flusso.stampa([&](FlussoPagine &f) {
        const float s = k.passo;
        int lati = f.apriRiquadro(1.5f, 18, k.yOrigine, true);
        int r = 1;
        riserva(f, r, 2, s);
        etichetta(job, y(job, r++, s), 1.6, "Rifiuto ricevuto da terzi", true);
        intestazioneCer(job, y(job, r++, s), false);
        parteLista(f, r, s, lista, 0, fineRicevuto, righe, 1);
        riserva(f, r, 2, s);
        conteggio(job, r, s, "RT-VEIC", n[1]);
        regola(job, r + 1, s, 0.1f);
        r += 2;
        riserva(f, r, 2, s);
        etichetta(job, y(job, r++, s), 1.6, k.prodotto, true);
        intestazioneCer(job, y(job, r++, s), false);
        parteLista(f, r, s, lista, fineRicevuto, lista.size(), righe, 2);
        regola(job, r - 1, s, 0.1f);
        // destination and summary
        destinazione(f, r, s, sez, n, {"Quantità", 9.0f, k.attivita, k.attivitaGrassetto});
        riserva(f, r, 1, s);
        etichetta(job, y(job, r, s), 10.5, "RIEPILOGO ATTIVITA'", true, 2);
        regola(job, r++, s, 0.1f);
        const float xq = k.xRiepilogo;
        // The in-house part has two quantities on FRA and one on ROT, hence 7 or 6 rows; the
        // number must follow the branch below.
        riserva(f, r, k.recuperoInProprio ? 7 : 6, s);
        etichetta(job, y(job, r++, s), 1.6, "Attività svolta in proprio", true);
        if (k.recuperoInProprio) {
            etichetta(job, y(job, r, s), 1.6, "Quantità a smaltimento");
            coppia(job, y(job, r++, s), sez, "qtaProprio", "umiProprio", xq);
            etichetta(job, y(job, r, s), 1.6, "Quantità a recupero di materia");
            // FRA keeps the material recovered in-house in qtaPost80, the field that AUT prints as
            // waste from after 1980. The kind of sheet decides how it is read.
            coppia(job, y(job, r++, s), sez, "qtaPost80", "umiPost80", xq);
        } else {
            etichetta(job, y(job, r, s), 1.6, "Quantità a reimpiego");
            coppia(job, y(job, r++, s), sez, "qtaProprio", "umiProprio", xq);
        }
        etichetta(job, y(job, r++, s), 1.6, "Attività svolta presso terzi", true);
        etichetta(job, y(job, r, s), 1.6, "Quantità a smaltimento");
        coppia(job, y(job, r++, s), sez, "qtaSmalt", "umiSmalt", xq);
        etichetta(job, y(job, r, s), 1.6, "Quantità a recupero di materia");
        coppia(job, y(job, r++, s), sez, "qtaRecMat", "umiRecMat", xq);
        etichetta(job, y(job, r, s), 1.6, "Quantità a recupero di enegria");
        coppia(job, y(job, r, s), sez, "qtaRecEner", "umiRecEner", xq);
        regola(job, r++, s, 0.1f);
        riserva(f, r, 2, s);
        etichetta(job, y(job, r++, s), 1.6, "Rifiuto in giacenza al 31/12", true);
        etichetta(job, y(job, r, s), 4.5, "Quantità", false, 1);
        coppia(job, y(job, r, s), sez, "qtaGiac", "umiGiac", xq);
        // `r` isn't raised, since nothing more is printed on this page. The frame must be closed
        // before the new page is opened.
        f.chiudiRiquadro(lati, regola(job, r, s, 0.1f));

        // page 2: the secondary materials
        f.nuovaPagina();
        // Starts from row 0 of a fresh page, so the title is on row 1. No room is reserved: the
        // title and the nine materials are the page's only rows.
        const BloccoMateriali b = stampaMatSecondari(job, 0, job.topY, s, mat, 9.5f, 10.0f);
        // The height is negative because y grows upwards: the box goes from 26.5 down to the
        // closing rule of the block.
        job.disegnaRiquadro(26.5f, b.yChiusura - 26.5f, 18, 1.5f);
    });
    stampaModuliScheda(job, k.famiglia);
}

} // namespace

// Both entry points share stampaRotFra; a change meant for one sheet only belongs in its
// descriptor or in a new field of SchedaRotFra.
void stampaRot(PrintJob &job) { stampaRotFra(job, schedaRot); }

void stampaFra(PrintJob &job) { stampaRotFra(job, schedaFra); }
