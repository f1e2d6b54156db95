// The RAEE sheets TRA (treatment, three pages) and CR (collection centre, one page),
// one sheet per category, each followed by its modules. One printer; the CR sheet is
// the TRA sheet with the differences of its descriptor.
#include "stampeComunicazioni.h"
#include "schedeComunicazioni.h"

#include "lookups.h"

using namespace schede;

namespace {

// Row pitch of both sheets. Rows are numbered from 1 down from job.topY, so a change here also
// changes how many rows restanti finds room for on a page.
constexpr float passo = 0.45f;

// One received section: its runs through the code list (the run of the position
// ends after its closing code; nullptr: at the end of the list), then the sheet's
// remaining codes of that position.
struct SezioneRaee {
    // Selects the grid rows that belong to this section; corsa and restanti both look codes up by
    // code and position together.
    int posizione;
    const char *etichetta;      // on the row of the first code; nullptr for none
    // Last code of the run, itself printed. Because the sections share one cursor over the list,
    // the closing codes must stand in the same order as in the list.
    const char *chiusura;
};
// A row of the activity summary: label, size, the sheet's quantity and unit columns.
struct RigaRiepilogo {
    const char *etichetta;
    float size;
    // Column names of SezRaee, read from the sheet's row when the summary is drawn; the query
    // selects every column, so a new row needs only its entry here.
    const char *qta;
    const char *umi;
};

struct DescrittoreRaee {
    // Value of SezRaee.srTipo that picks the sheets of this kind. It goes on to the module printer
    // as well, so modules and sheet stay on the same kind.
    int srTipo;
    int lista;
    const char *titolo;
    const char *piede;
    bool centroRaccolta;            // the two rows "Centro di raccolta" and its law before the category
    float yCategoria, yStima;
    // One height with four uses: the "Origine del rifiuto" title, the line under the head, the new
    // topY and the top of the first box. Keeping them in one field keeps the rows aligned with the
    // frame.
    float yOrigine;
    const char *ricevuto;
    bool ricevutoGrassetto;
    bool intestazioniCer;           // "Codice CER" and "Quantità" above each code list
    std::vector<SezioneRaee> ricevute;
    // Adds an empty row between the received codes and the RT-RAEE block.
    bool rigaVuotaPrimaRT;
    bool prodotto;                  // the produced waste (position 3) closing page 1 and opening page 2
    const char *consegnata;
    float xConsegnata;
    const char *attivita;
    const char *giacenza;
    bool giacenzaDestra;            // "Quantità" right-aligned at 4.5, else left at 1.6
    float xGiacenza;
    std::vector<RigaRiepilogo> riepilogo;
    bool materiali;                 // page 3
};

// The values are matched to the fields by position alone. Neighbouring fields often share a type,
// so a field added or moved in the struct must be added or moved at the same place in both
// descriptors, or values shift without a compile error.
const DescrittoreRaee tra{1,
                          21,
                          "Scheda TRA-RAEE - Trattamento",
                          "Scheda TRA-RAEE",
                          false,
                          24.0f,
                          23.5f,
                          22.7f,
                          "Rifiuto ricevuto",
                          true,
                          true,
                          {{1, "RAEE Domestici", "200136"}, {2, "RAEE Professionali", "160216"}},
                          false,
                          true,
                          "Quantità consegnata",
                          12.5f,
                          "Attività di recupero e smaltimento svolte nell'Unità locale",
                          "Rifiuto in giacenza al 31/12",
                          true,
                          12.5f,
                          {{"Quantità a smaltimento", 8, "qtaSmalt", "umiSmalt"},
                           {"Quantità a recupero materia", 8, "qtaRecMat", "umiRecMat"},
                           {"Di cui quantità a preparazione per riutilizzo", 6, "qtaAppInt", "umiAppInt"},
                           {"Quantità a recupero energia", 8, "qtaRecEner", "umiRecEner"}},
                          true};

// The single section has no closing code, so one run prints the whole of list 22. Its yOrigine is
// 21.7 against 22.7 for TRA, which makes room for the two collection centre rows.
const DescrittoreRaee cr{2,
                         22,
                         "Scheda CR-RAEE - Centri di raccolta",
                         "Scheda CR-RAEE",
                         true,
                         23.0f,
                         22.5f,
                         21.7f,
                         "RIFIUTO RICEVUTO",
                         false,
                         false,
                         {{1, nullptr, nullptr}},
                         true,
                         false,
                         "Quantità",
                         8.0f,
                         "Attività di recupero o smaltimento svolte nell'unità locale",
                         "Rifiuti in giacenza al 31/12",
                         false,
                         8.0f,
                         {{"Quantità a smaltimento presso l'unità locale", 8, "qtaSmalt", "umiSmalt"},
                          {"Quantità a recupero presso l'unità locale", 8, "qtaRecMat", "umiRecMat"},
                          {"Di cui quantità a preparazione per riutilizzo", 6, "qtaAppInt", "umiAppInt"}},
                         false};

// The code list of the sheet: its rows with a code, in codNumb order.
std::vector<QString> codiciLista(PrintJob &job, int lista)
{
    std::vector<QString> out;
    for (const PrintJob::Codice &c : job.codici(lista)) {
        const QString a = nullToStr(c.alfa);
        // Null and empty codes are dropped here, so corsa never prints a blank row and never
        // compares an empty code with the closing one.
        if (!a.isEmpty()) out.push_back(a);
    }
    return out;
}

// A run of position `pos` from the list's cursor, ended by the closing code (nullptr:
// the end of the list).
void corsa(FlussoPagine &f, int &r, const std::vector<QString> &lista, size_t &i, prn::GrigliaCodici &griglia,
           int pos, const char *chiusura)
{
    PrintJob &job = f.job();
    // The cursor i belongs to the caller and is left just past the last code printed, so the next
    // run starts there. If the closing code is not in the list, this run goes to the end and the
    // following ones print nothing; restanti then still has their codes to show.
    while (i < lista.size()) {
        const QString &codice = lista[i++];
        // The row is claimed before anything is drawn on it, and the y handed back is used for
        // both the code and its quantity so that they stay on one line.
        const float yy = riserva(f, r, 1, passo);
        job.testo(8.0, yy, codice, "Fnt0", 10, 2);
        const int k = prn::cercaCodice(griglia, codice, pos, 4);
        // A list code that the sheet does not have gives a negative k: the code is printed all the
        // same, with no quantity beside it.
        if (k >= 0) {
            const auto &riga = griglia.righe[size_t(k)];
            coppia(job, yy, riga[2], riga[3], 16.5, 17.0);
        }
        ++r;
        // Tested after the row is drawn and r has moved on, so the closing code is the last row of
        // its run and r is the next free row.
        if (chiusura && codice == QLatin1String(chiusura)) break;
    }
}

// The sheet's codes of `pos` that no run showed, continuing on later pages when needed.
void restanti(FlussoPagine &f, int &r, prn::GrigliaCodici &griglia, int pos)
{
    PrintJob &job = f.job();
    // Each pass prints at most what fits between row r and the bottom of the page, and the loop
    // goes round again while codes are left.
    while (PrintJob::codiciRestanti(griglia, pos, 4) > 0) {
        riserva(f, r, 1, passo);
        // Number of the last row above the lower limit, worked out after riserva because topY and
        // r may differ on a new page. The 0.001 guards the truncation: a height of 9 holds 20
        // rows, but a quotient of 19.9999 would be cut to 19.
        const int ultima = int((job.topY - limiteInferiore) / passo + 0.001f);
        // Rows r to ultima inclusive: with ultima 40 and r 38 there is room for 3. At least one
        // row is always asked for, as a request for none could leave the loop without progress.
        job.stampaCodiciRestanti(griglia, pos, r, 4, passo, 8.0f, 16.5f, 17.0f, 10, std::max(1, ultima - r + 1));
    }
}

void intestazioneCer(PrintJob &job, float yy)
{
    etichetta(job, yy, 8.0, "Codice CER", false, 2);
    etichetta(job, yy, 15.0, "Quantità", false, 2);
}

// The module-count block of kind k.
void bloccoModuli(FlussoPagine &f, int &r, const char *sigla, int n)
{
    // Both rows are reserved together so that the block stays in one piece. Afterwards r is the
    // first row below it, which is why callers draw their rule at r - 1.
    riserva(f, r, 2, passo);
    conteggio(f.job(), r, passo, sigla, n);
    r += 2;
}

void stampaScheda(PrintJob &job, const DescrittoreRaee &k, int categoria)
{
    // A null srRAEE counts as category 0, as in stampaCategorie; the two must agree or a category
    // listed there would find no sheet here. Only the first row by srID is printed.
    Recordset sez = job.apriRs(QStringLiteral("SELECT * FROM SezRaee WHERE saID = ? AND srTipo = ? "
                                              "AND IFNULL(srRAEE, 0) = ? ORDER BY srID"),
                               {Value(job.prnSaID), Value(k.srTipo), Value(categoria)});
    if (sez.EOF_()) return;
    const int srID = int(sez.field(QStringLiteral("srID")).toLong());
    prn::GrigliaCodici griglia = grigliaRifiuti(caricaRigheRifiuto(job, "RecRaee", "srID", srID));
    const std::vector<QString> lista = codiciLista(job, k.lista);
    // Indexed by module kind: 1 to 4 are used below for RT, DR, TE and MG.
    const std::array<int, 6> n = job.moduliPerTipo(QStringLiteral("ModRaee"), QStringLiteral("srID"), srID);
    const QString stima = casella(sez.field(QStringLiteral("srStima")));

    FlussoPagine::Descrittore d;
    d.cornice = Cornice{"CodFisc2",
                        true,
                        {{"COMUNICAZIONE RAEE", 25.1f, 0.5f, 14}, {k.titolo, 24.6f, 0.4f, 8},
                         {"Origine del rifiuto", k.yOrigine, 0.4f, 8}},
                        u(k.piede)};
    // The lambda refers to the locals of this function, which is sound because the flow runs to
    // its end before the function returns.
    d.prima = [&](PrintJob &j) {
        if (k.centroRaccolta) {
            etichetta(j, 24.05f, 1.6, "Centro di raccolta", true);
            etichetta(j, 23.6f, 1.6, "ai sensi del D.Lgs. 49/2014 art. 12 comma 1 lettera b)");
        }
        etichetta(j, k.yCategoria, 12.5, "Categoria RAEE");
        j.testo(15.5, k.yCategoria, catRaee(categoria), "Fnt0", 10);
        etichetta(j, k.yStima, 1.6, "la suddivisione in categorie è stata effettuata mediante stima");
        j.testo(10.5, k.yStima, stima, "Fnt0", 10);
        j.disegnaLinea(1.5f, k.yOrigine, 19.5f, k.yOrigine, 0.04f);
        // Row numbers count from topY, so it must be lowered to the line just drawn before the
        // first row is placed.
        j.topY = k.yOrigine;
    };
    FlussoPagine flusso(job, d);
    flusso.stampa([&](FlussoPagine &f) {
        const float s = passo;
        // One cursor for the whole sheet. In TRA the runs end in turn at 200136, 160216, 160215
        // and 191212, each taking up where the one before stopped.
        size_t i = 0;
        int lati = f.apriRiquadro(1.5f, 18, k.yOrigine, true);
        int r = 1;
        riserva(f, r, k.intestazioniCer ? 2 : 1, s);
        etichetta(job, y(job, r++, s), 1.6, k.ricevuto, k.ricevutoGrassetto);
        if (k.intestazioniCer) intestazioneCer(job, y(job, r++, s));
        bool primo = true;
        for (const SezioneRaee &sr : k.ricevute) {
            if (!primo) ++r;   // an empty row between the sections
            primo = false;
            // r is not advanced, so the label at 1.6 shares its row with the first code, which
            // corsa draws at 8.0.
            if (sr.etichetta) etichetta(job, riserva(f, r, 1, s), 1.6, sr.etichetta);
            corsa(f, r, lista, i, griglia, sr.posizione, sr.chiusura);
            restanti(f, r, griglia, sr.posizione);
        }
        if (k.rigaVuotaPrimaRT) ++r;
        bloccoModuli(f, r, "RT-RAEE", n[1]);
        regola(job, r - 1, s, 0.2f);
        if (k.prodotto) {
            riserva(f, r, 2, s);
            etichetta(job, y(job, r++, s), 1.6, "Rifiuto prodotto nell'Unità Locale", true);
            intestazioneCer(job, y(job, r++, s));
            // No call of restanti follows here: the codes of position 3 that belong to the second
            // run are still unprinted and would come out on this page. It is called once, after
            // that second run.
            corsa(f, r, lista, i, griglia, 3, "160215");
            f.chiudiRiquadro(lati, regola(job, r - 1, s, 0.2f));
            // page 2
            f.nuovaPagina();
            lati = f.apriRiquadro(1.5f, 18, 26.5f, true);
            r = 1;
            corsa(f, r, lista, i, griglia, 3, "191212");
            restanti(f, r, griglia, 3);
            riserva(f, r, 1, s);
            regola(job, r++, s, 0.2f);
        }
        // destination and summary
        riserva(f, r, 1, s);
        etichetta(job, y(job, r, s), 10.5, "Destinazione del rifiuto", true, 2);
        regola(job, r++, s, 0.1f);
        // Four rows: the title, the quantity and the two of the DR-RAEE block, so the title is not
        // parted from what it heads. The reservations of 3 below are a title and its block.
        riserva(f, r, 4, s);
        etichetta(job, y(job, r++, s), 1.6, "Rifiuto consegnato a terzi", true);
        etichetta(job, y(job, r, s), 1.6, k.consegnata);
        coppia(job, y(job, r++, s), sez, "srQta", "srUmi", k.xConsegnata);
        bloccoModuli(f, r, "DR-RAEE", n[2]);
        regola(job, r - 1, s, 0.1f);
        riserva(f, r, 3, s);
        etichetta(job, y(job, r++, s), 1.6, "Vettori che hanno trasportato il rifiuto", true);
        bloccoModuli(f, r, "TE-RAEE", n[3]);
        regola(job, r - 1, s, 0.1f);
        riserva(f, r, 3, s);
        etichetta(job, y(job, r++, s), 1.6, k.attivita, true);
        bloccoModuli(f, r, "MG-RAEE", n[4]);
        regola(job, r - 1, s, 0.1f);
        riserva(f, r, 2, s);
        etichetta(job, y(job, r++, s), 1.6, k.giacenza, true);
        if (k.giacenzaDestra) etichetta(job, y(job, r, s), 4.5, "Quantità", false, 1);
        else etichetta(job, y(job, r, s), 1.6, "Quantità");
        coppia(job, y(job, r, s), sez, "qtaGiac", "umiGiac", k.xGiacenza);
        regola(job, r++, s, 0.1f);
        // The heading and all summary rows together: 5 for TRA, 4 for CR.
        riserva(f, r, 1 + int(k.riepilogo.size()), s);
        etichetta(job, y(job, r, s), 10.5, "RIEPILOGO ATTIVITA'", true, 2);
        regola(job, r++, s, 0.1f);
        for (const RigaRiepilogo &rr : k.riepilogo) {
            etichetta(job, y(job, r, s), 1.6, rr.etichetta, false, 0, rr.size);
            coppia(job, y(job, r++, s), sez, rr.qta, rr.umi, 12.5);
        }
        f.chiudiRiquadro(lati, regola(job, r - 1, s, 0.1f));
        if (k.materiali) {
            // page 3
            f.nuovaPagina();
            // This page opens no box, so its two sides are drawn by hand at 1.5 and 19.5, from
            // 26.5 down to the height at which the table closed.
            const BloccoMateriali b = stampaMatSecondari(job, 0, job.topY, s,
                                                         righeMateriali(sez, ListaMateriali::TraRaee), 12.5f, 13.0f);
            job.lineaVerticale(1.5f, 26.5f, b.yChiusura);
            job.lineaVerticale(19.5f, 26.5f, b.yChiusura);
        }
    });
    // Modules follow once the sheet's flow is complete, chosen by the same kind and category. A
    // category without a sheet has returned earlier and prints none.
    stampaModuliScheda(job, SchedaRaee{k.srTipo, categoria});
}

void stampaCategorie(PrintJob &job, const DescrittoreRaee &k)
{
    // IFNULL inside DISTINCT folds null and 0 into one category, which would otherwise be printed
    // twice.
    Recordset rs = job.apriRs(QStringLiteral("SELECT DISTINCT IFNULL(srRAEE, 0) AS cat FROM SezRaee "
                                             "WHERE saID = ? AND srTipo = ? ORDER BY cat"),
                              {Value(job.prnSaID), Value(k.srTipo)});
    for (; !rs.EOF_(); rs.MoveNext()) stampaScheda(job, k, int(rs.field(0).toLong()));
}

} // namespace

void stampaSchedaTraRaee(PrintJob &job, int categoria) { stampaScheda(job, tra, categoria); }
void stampaSchedaCrRaee(PrintJob &job, int categoria) { stampaScheda(job, cr, categoria); }
void stampaTraRaee(PrintJob &job) { stampaCategorie(job, tra); }
void stampaCrRaee(PrintJob &job) { stampaCategorie(job, cr); }
