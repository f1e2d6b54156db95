// The packaging sheet IMB: list 31 under its four origin positions with the declared
// quantities, the totals, the module counts and its own seven materials, then the
// packaging modules.
#include "stampeComunicazioni.h"
#include "schedeComunicazioni.h"

using namespace schede;

// Starts from list 31, so that a listed code prints its line even when nothing was declared for
// it, then lays the declared rows over it by code and position. The order of list 31 is kept, and
// righePosizioneImb later picks out one position at a time.
std::vector<recImbClass> listaImballaggi(const std::vector<PrintJob::Codice> &lista31,
                                         const std::vector<RigaRifiuto> &righe)
{
    std::vector<recImbClass> out;
    for (const PrintJob::Codice &c : lista31) {
        if (c.alfa.isNull()) continue;
        // The position is carried in the hundreds of numero: 312 / 100 gives position 3. The
        // quantity starts as Null and the unit as 1 until a declared row replaces both.
        out.push_back({nullToStr(c.alfa), c.numero / 100, Value(), Value(1)});
    }
    for (const RigaRifiuto &w : righe) {
        bool valido = false;
        const int pos = prn::intero(w.posizione, &valido);
        // A row with a Null code, or with a position that does not read as a number, belongs to no
        // block of the sheet and is dropped.
        if (w.rifCod.isNull() || !valido) continue;
        QString codice = nullToStr(w.rifCod);
        // From position 3 on, 150104 is split by material into two entries: in position 3 with
        // allAcc not 0 it becomes "150104-A", otherwise "150104-C". In positions 1 and 2 the plain
        // code stays. The suffixed texts must equal the codes of list 31, or the row would be
        // appended instead of filling its entry.
        if (codice == QLatin1String("150104") && pos > 2)
            codice += prn::nonZero(w.allAcc) ? QStringLiteral("-A") : QStringLiteral("-C");
        bool trovato = false;
        for (recImbClass &e : out)
            if (e.CER == codice && e.pos == pos) {
                // Quantities are replaced, not summed: of two rows with the same code and position
                // the later one stands.
                e.qta = w.qta;
                e.umi = w.umi;
                trovato = true;
            }
        // A declared code that list 31 does not have for this position is still printed, after the
        // listed ones.
        if (!trovato) out.push_back({codice, pos, w.qta, w.umi});
    }
    return out;
}

namespace {

constexpr float passo = 0.4f;

// The materials of the sheet, in printed order.
const Materiale materialiImb[] = {{"Rottami di ferro e acciaio", "msQta01", "msUmi01"},
                                  {"Rottami di vetro", "msQta02", "msUmi02"},
                                  {"Rottami di alluminio", "msQta03", "msUmi03"},
                                  {"Carta e cartone", "msQta04", "msUmi04"},
                                  {"Plastica", "msQta05", "msUmi05"},
                                  {"Legno", "msQta06", "msUmi06"},
                                  {"Altro", "msQta07", "msUmi07"}};

// The heading of both pages (after the frame): three title rows in a box, and the body
// frame from y 2.0 up to 23.7.
void testataImb(PrintJob &job)
{
    job.topY = 25.6f;
    etichetta(job, 25.1f, 10.5, "COMUNICAZIONE IMBALLAGGI", true, 2, 14);
    etichetta(job, 24.6f, 10.5, "Sezione gestori rifiuti di imballaggio", true, 2, 10);
    etichetta(job, 24.1f, 10.5, "Scheda IMB - Gestione rifiuti da imballaggio", true, 2, 8);
    job.disegnaRiquadro(23.9f, 1.7f, 18, 1.5f);
    job.lineaOrizzontale(24.95f, 1.5f, 19.5f);
    job.lineaOrizzontale(24.4f, 1.5f, 19.5f);
    job.disegnaRiquadro(2.0f, 21.7f, 18, 1.5f);
    // y() and riserva() measure the body rows from topY, so this value must be the one left when
    // the heading is done. Since both pages' headings end here, row 1 falls at 23.4 on each.
    job.topY = 23.8f;
}

void quantita(PrintJob &job, float yy, const Value &q, const Value &um)
{
    job.scriviQuantita(q, um, yy, 14.0, "Fnt0", 10);
}

// The entries of position `pos` from row r on; r is left on the first free row.
void righePosizioneImb(FlussoPagine &f, int &r, const std::vector<recImbClass> &lista, int pos)
{
    PrintJob &job = f.job();
    for (const recImbClass &e : lista) {
        if (e.pos != pos) continue;
        if (e.CER == QLatin1String("150104-A")) {
            // Two rows are reserved at once, so that the code and its aluminium line stay on the
            // same page. The code is printed here only, with no quantity of its own.
            job.testo(7.0, riserva(f, r, 2, passo), QStringLiteral("150104"), "Fnt0", 10);
            ++r;
            // Worked out again from r and not from the earlier y, because riserva may have gone to
            // a new page and set r back to 1.
            const float yy = y(job, r, passo);
            etichetta(job, yy, 7.0, "imballaggi alluminio");
            quantita(job, yy, e.qta, e.umi);
        } else if (e.CER == QLatin1String("150104-C")) {
            // The steel entry prints no code: it reads as the continuation of the 150104 line
            // above it, which relies on the "-A" entry coming first in the list.
            const float yy = riserva(f, r, 1, passo);
            etichetta(job, yy, 7.0, "imballaggi acciaio");
            quantita(job, yy, e.qta, e.umi);
        } else {
            const float yy = riserva(f, r, 1, passo);
            job.testo(7.0, yy, e.CER, "Fnt0", 10);
            quantita(job, yy, e.qta, e.umi);
        }
        ++r;
    }
}

// A line across the body on row r, which it takes for itself.
void separatore(FlussoPagine &f, int &r)
{
    const float yy = riserva(f, r, 1, passo);
    f.job().lineaOrizzontale(yy, 1.5f, 19.5f);
    ++r;
}

void intestazioneCer(PrintJob &job, float yy)
{
    etichetta(job, yy, 7.0, "Codici CER");
    etichetta(job, yy, 12.8, "Quantità");
}

void conteggioImb(PrintJob &job, int r, const char *sigla, int n)
{
    // The sheet's own form of schede::conteggio, with other wording, another label position and
    // the Migliaia format. It takes rows r and r + 1, does not move r and does not reserve space:
    // callers reserve both rows beforehand and add 2 to r afterwards.
    BloccoConteggio b{sigla, y(job, r, passo), 1.6f, 9.0f, 14.0f, FormatoConteggio::Migliaia, 8, passo, 1,
                      "Riportare il numero di Moduli %1"};
    disegnaConteggio(job, b, n);
}

} // namespace

void stampaImb(PrintJob &job)
{
    // Only the first SezImb row of the declaration is printed, the one with the lowest siID.
    // Without one the method ends here and the packaging modules are not printed either.
    Recordset sez = job.apriRs(QStringLiteral("SELECT * FROM SezImb WHERE saID = ? ORDER BY siID"), {Value(job.prnSaID)});
    if (sez.EOF_()) return;
    const int siID = int(sez.field(QStringLiteral("siID")).toLong());
    const std::vector<recImbClass> lista = listaImballaggi(job.codici(31), caricaRigheRifiuto(job, "RecImb", "siID", siID));
    // The counts are indexed by module type: 2 for DR-IMB, 3 for TE-IMB and 4 for MG-IMB.
    const std::array<int, 6> n = job.moduliPerTipo(QStringLiteral("ModImb"), QStringLiteral("siID"), siID);
    auto totale = [&sez](const char *col) { return sez.field(QLatin1String(col)); };

    FlussoPagine::Descrittore d;
    d.cornice = Cornice{"CodFisc2", true, {}, QStringLiteral("Scheda IMB")};
    d.numeraPiede = true;
    d.prima = [](PrintJob &j) { testataImb(j); };
    // The frame is copied into the lambda, so that it does not depend on the descriptor that holds
    // both. A following page is opened here before its heading, while prima draws the heading
    // alone.
    d.seguente = [c = d.cornice](PrintJob &j, int) {
        apriPagina(j, c);
        testataImb(j);
    };
    FlussoPagine flusso(job, d);
    flusso.stampa([&](FlussoPagine &f) {
        // page 1
        etichetta(job, y(job, 1, passo), 10.5, "ORIGINE DEL RIFIUTO", true, 2);
        job.lineaOrizzontale(23.3f, 1.5f, 19.5f);
        etichetta(job, y(job, 2, passo), 1.6, "Rifiuto ricevuto", true);
        intestazioneCer(job, y(job, 3, passo));
        // The two label lines at the left and the codes at x 7.0 share the same rows, so r is not
        // advanced for the labels; righePosizioneImb moves it past the entries.
        int r = 4;
        etichetta(job, y(job, r, passo), 2.0, "Rifiuto ricevuto da");
        etichetta(job, y(job, r + 1, passo), 2.0, "superficie pubblica");
        righePosizioneImb(f, r, lista, 1);
        separatore(f, r);
        // Called for its effect on r: it keeps the two label lines together, and must come before
        // y() is asked for row r.
        riserva(f, r, 2, passo);
        etichetta(job, y(job, r, passo), 2.0, "Rifiuto ricevuto da");
        etichetta(job, y(job, r + 1, passo), 2.0, "superficie privata");
        righePosizioneImb(f, r, lista, 2);
        separatore(f, r);
        riserva(f, r, 2, passo);
        etichetta(job, y(job, r++, passo), 1.6,
                  "Rifiuto prodotto nell'Unità Locale da trattamento imballaggi monomateriale", true);
        intestazioneCer(job, y(job, r++, passo));
        righePosizioneImb(f, r, lista, 3);

        // page 2
        f.nuovaPagina();
        // Unlike riserva, a direct call of nuovaPagina leaves r as it was; without this the new
        // page would carry on from the row where page 1 ended.
        r = 1;
        etichetta(job, y(job, r++, passo), 1.6,
                  "Rifiuto prodotto nell'Unità Locale da trattamento imballaggi multimateriale", true);
        intestazioneCer(job, y(job, r++, passo));
        righePosizioneImb(f, r, lista, 4);
        separatore(f, r);
        separatore(f, r);
        // Four rows: the title, the quantity and the two of the count block. A row added to this
        // block must be added to the number too, as nothing below checks the space again.
        riserva(f, r, 4, passo);
        etichetta(job, y(job, r++, passo), 1.6, "Rifiuto consegnato a terzi", true);
        etichetta(job, y(job, r, passo), 1.6, "Quantità consegnata");
        quantita(job, y(job, r++, passo), totale("qtaTerzi"), totale("umiTerzi"));
        conteggioImb(job, r, "DR-IMB", n[2]);
        r += 2;
        separatore(f, r);
        riserva(f, r, 3, passo);
        etichetta(job, y(job, r++, passo), 1.6, "Vettori che hanno trasportato il rifiuto", true);
        conteggioImb(job, r, "TE-IMB", n[3]);
        r += 2;
        separatore(f, r);
        riserva(f, r, 3, passo);
        etichetta(job, y(job, r++, passo), 1.6, "Attività di recupero e smaltimento svolte nell'Unità locale", true);
        conteggioImb(job, r, "MG-IMB", n[4]);
        r += 2;
        separatore(f, r);
        riserva(f, r, 2, passo);
        etichetta(job, y(job, r++, passo), 1.6, "Rifiuto in giacenza al 31/12", true);
        etichetta(job, y(job, r, passo), 4.3, "Quantità");
        quantita(job, y(job, r++, passo), totale("qtaGiac"), totale("umiGiac"));
        separatore(f, r);
        // Title, rule and seven materials make 9 rows, kept on one page. The loop over the
        // materials can therefore advance r without reserving.
        riserva(f, r, 2 + int(std::size(materialiImb)), passo);
        etichetta(job, y(job, r++, passo), 10.5, "MATERIALI SECONDARI AI SENSI DELL’ART.184-TER DEL D.LGS.N.152/2006",
                  true, 2);
        // The rule takes a row for itself but is raised by 0.2, half a row, so it runs midway
        // between the title and that row.
        job.lineaOrizzontale(y(job, r++, passo) + 0.2f, 1.5f, 19.5f);
        for (const Materiale &m : materialiImb) {
            const float yy = y(job, r++, passo);
            etichetta(job, yy, 1.6, m.etichetta);
            quantita(job, yy, totale(m.colonnaQta), totale(m.colonnaUmi));
        }
    });
    // Called once the flow has ended, so that the modules follow the last page of the sheet.
    stampaModuliScheda(job, FamigliaVeicImb::Imballaggi);
}
