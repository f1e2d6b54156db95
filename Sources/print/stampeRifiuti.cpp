// The RIF and INT sheets with their modules.
#include "stampeRifiuti.h"
#include "stampaModMG.h"

#include "itformat.h"
#include "modFunz.h"

namespace {

// Captions carry accented letters and the degree sign, stored as UTF-8, so they have to pass
// through here; QLatin1String would turn "à" into two wrong characters. Column names and module
// initials are plain ASCII and go through QLatin1String instead.
QString u(const char *t) { return QString::fromUtf8(t); }

// Number and unit as the printouts show them: formattaNumero ".000" (nothing for 0)
// and unitaMisura (" Kg", " t", nothing), the unit drawn also without a number.
const CellaQuantita &cellaUnitaMisura()
{
    static const CellaQuantita c{"#,##0.000", prn::RegolaUnita::UnitaMisura, true, true};
    return c;
}

// The same beginning at its x: the yearly quantity of the DR module, whose number the
// form writes from x 2 onwards, as a value begins at its x.
const CellaQuantita &cellaUnitaMisuraDaSinistra()
{
    static const CellaQuantita c{"#,##0.000", prn::RegolaUnita::UnitaMisura, true, true, 0};
    return c;
}

// The filter of the print dialog on the waste code: the condition and its value.
QString filtroCodice(const PrintJob &job, const char *colonna, Params &p)
{
    // Without a filter the fragment is empty and p is left as it was, so question marks and
    // parameters stay equal in number. With one, the value goes to the end of p: the caller must
    // already have pushed the parameters of the earlier placeholders and must insert the fragment
    // after them. colonna becomes part of the SQL text itself, so it has to be a column name fixed
    // in the code.
    if (job.opzioni.cerFilter.isEmpty()) return QString();
    p.push_back(Value(job.opzioni.cerFilter));
    return QStringLiteral(" AND %1 = ?").arg(QLatin1String(colonna));
}

// ============================================================================ RIF sheet

const Cornice corniceRif{"CodFisc2", true,
                         {{"COMUNICAZIONE RIFIUTI", 25.1f, 0.5f, 14}, {"Scheda RIF - Rifiuti", 24.6f, 0.4f, 10}},
                         QStringLiteral("Scheda Rifiuti")};

// A quantity line of the sheet: "Quantità" at 7, number ending at 12, unit from 12.5.
void rigaQuantita(std::vector<Voce> &v, float y, const char *qta, const char *umi, bool etichettaQta = true)
{
    // The two stock lines pass false, because their own captions already say "quantità".
    if (etichettaQta) v.push_back(etichetta(7, y, "Quantità", "Fnt1", 7));
    v.push_back(quantita(12, 12.5f, y, qta, umi, CellaQuantita::rif()));
}

const std::vector<Voce> &vociRif()
{
    static const std::vector<Voce> v = [] {
        std::vector<Voce> t = {
            etichetta(1.6f, 24.0f, "n° progressivo Scheda RIF"),
            etichetta(12.5f, 23.5f, "Codice rifiuto"),
            campo(15, 23.5f, "rifCod"),
            // physical state
            banda("STATO FISICO", 22.6f, 0.4f, 10),
            campo(2.5f, 22.1f, "sfSolidoP", Voce::Casella), etichetta(3.5f, 22.1f, "In polvere o polverulento"),
            campo(9, 22.1f, "sfFangoso", Voce::Casella), etichetta(10, 22.1f, "Fangoso"),
            campo(15.5f, 22.1f, "sfAeriforme", Voce::Casella), etichetta(16.5f, 22.1f, "Aeriforme"),
            campo(2.5f, 21.6f, "sfSolidoNP", Voce::Casella), etichetta(3.5f, 21.6f, "Solido"),
            campo(9, 21.6f, "sfLiquido", Voce::Casella), etichetta(10, 21.6f, "Liquido"),
            campo(2.5f, 21.1f, "sfVischioso", Voce::Casella), etichetta(3.5f, 21.1f, "Vischioso sciropposo"),
            campo(9, 21.1f, "sfAltro", Voce::Casella), etichetta(10, 21.1f, "Altro"),
            riquadro(1.5f, 20.9f, 18, 1.7f),
            // origin
            banda("ORIGINE DEL RIFIUTO", 20.4f, 0.4f, 10),
            etichetta(1.6f, 19.9f, "RIFIUTO PRODOTTO nell'UNITA' LOCALE"),
            riquadro(1.5f, 19.2f, 18, 1.2f),
            etichetta(1.6f, 18.6f, "RIFIUTO RICEVUTO"),
            etichetta(1.6f, 18.1f, "DA TERZI", "Fnt1", 7),
            riquadro(1.5f, 16.9f, 18, 2.2f),
            etichetta(1.6f, 16.3f, "RIFIUTO PRODOTTO FUORI DALL'UNITA' LOCALE"),
            riquadro(1.5f, 14.6f, 18, 2.2f),
            // transport
            banda("TRASPORTO DEL RIFIUTO", 14.1f, 0.4f, 10),
            etichetta(1.6f, 13.6f, "RIFIUTO TRASPORTATO DAL DICHIARANTE"),
            etichetta(1.6f, 12.6f, "VETTORI CUI E' STATO AFFIDATO IL TRASPORTO DEI RIFIUTI"),
            riquadro(1.5f, 11.4f, 18, 2.7f),
            // destination
            banda("DESTINAZIONE DEL RIFIUTO", 10.9f, 0.4f, 10),
            etichetta(1.6f, 10.4f, "RIFIUTO CONSEGNATO A TERZI PER OPERAZIONI DI"),
            etichetta(1.6f, 9.9f, "RECUPERO O SMALTIMENTO"),
            riquadro(1.5f, 8.2f, 18, 2.7f),
            etichetta(1.6f, 7.9f, "RIFIUTO IN GIACENZA PRESSO IL PRODUTTORE"),
            etichetta(2.5f, 7.4f, "quantità al 31/12 da avviare a recupero"),
            etichetta(2.5f, 6.9f, "quantità al 31/12 da avviare a smaltimento"),
            riquadro(1.5f, 6.6f, 18, 1.6f),
            // operations
            banda("OPERAZIONI DI RECUPERO O SMALTIMENTO", 6.1f, 0.4f, 10),
            etichetta(1.6f, 5.6f, "Quantità complessiva di rifiuto avviato a recupero"),
            etichetta(1.6f, 4.6f, "Quantità complessiva di rifiuto avviato a smaltimento"),
            riquadro(1.5f, 3.9f, 18, 2.2f),
        };
        // These lines are added after the list because a call contributes one or two entries.
        // Their y must fall inside the box of their block: 19.4 lies in the box from 19.2 to 20.4,
        // and 9.4 in the one from 8.2 to 10.9. Moving a box above therefore means moving its
        // quantity line here too.
        rigaQuantita(t, 19.4f, "qtaProd", "umiProd");
        rigaQuantita(t, 18.1f, "qtaTerzi", "umiTerzi");
        rigaQuantita(t, 15.8f, "qtaFuori", "umiFuori");
        rigaQuantita(t, 13.1f, "qtaTras", "umiTras");
        rigaQuantita(t, 9.4f, "qtaCons", "umiCons");
        rigaQuantita(t, 7.4f, "qtaGiacRec", "umiGiacRec", false);
        rigaQuantita(t, 6.9f, "qtaGiacSmalt", "umiGiacSmalt", false);
        rigaQuantita(t, 5.1f, "qtaRec", "umiRec");
        rigaQuantita(t, 4.1f, "qtaSmalt", "umiSmalt");
        return t;
    }();
    return v;
}

// ============================================================================ RT / DR

// A firm's name beside its caption, in the box of its block: the longest name the field
// takes is drawn narrower rather than past the box's right edge.
void nomeNelRiquadro(PrintJob &job, float y, const QString &nome)
{
    // The boxes begin at 1.5 and are 18 wide, so their right edge is at 19.5; the limit of 19.4
    // keeps the name 0.1 clear of the border.
    job.testoEntro(4.5, y, nome, "Fnt0", 10, 0, 4.5, 19.4);
}

// Shared by RT and DR, which bind rifID and then tipoMod, in that order, and append their own
// ORDER BY; the space at the end is needed for that. The LEFT JOINs keep a module whose province,
// municipality or country is blank or unknown, which then prints with empty places. Municipalities
// are matched on both codes, since matching comIstat alone would repeat a module if the same code
// occurred under another province.
const char *const sqlControparte =
    "SELECT ModRif.*, Province.prvDesc, Comuni.comDesc, Nazioni.nazDesc FROM ((ModRif LEFT JOIN Province "
    "ON ModRif.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (ModRif.comIstat = Comuni.comIstat) "
    "AND (ModRif.prvIstat = Comuni.prvIstat)) LEFT JOIN Nazioni ON ModRif.nazID = Nazioni.nazID "
    "WHERE ModRif.rifID = ? AND ModRif.tipoMod = ? ";

// With a step of 0.5 the firm's rows fall at 17.2, 16.7 and 16.2, and those of its seat run from
// 15.0 down to 12.5. Together they fill the box from 12.2 to 17.7 that stampaModRT draws, so the
// two tops and that box have to change together. The final true leaves out the name of private
// persons.
const BloccoControparte controparteRT{17.7f,
                                      "Impresa o Ente che ha conferito il rifiuto",
                                      "Fnt1",
                                      15.5f,
                                      "Sede unità locale di provenienza del rifiuto (se di provenienza nazionale):",
                                      "Fnt1",
                                      0.5f,
                                      true};
// Here the firm's rows fall at 21.7, 21.2 and 20.7 and those of the seat run from 19.5 to 17.0,
// just above the yearly quantity that stampaModDR writes at 16.5. The final false keeps the name
// whatever the Privati column holds.
const BloccoControparte controparteDR{22.2f,
                                      "Soggetto destinatario del rifiuto:",
                                      "Fnt2",
                                      20.0f,
                                      "Sede impianto di destinazione (se di destinazione nazionale):",
                                      "Fnt2",
                                      0.5f,
                                      false};

// The five quantities of a split (RT: planned treatment of foreign waste; DR:
// activity at destination), each through scriviQuantita at x.
struct RigaRipartizione {
    // The caption is UTF-8 text to be printed, while the other two are column names that must
    // exist in the recordset passed to disegnaRipartizione.
    const char *etichetta;
    const char *qta;
    const char *umi;
};
void disegnaRipartizione(PrintJob &job, const Recordset &rs, float top, int primaRiga, float x,
                         std::initializer_list<RigaRipartizione> righe)
{
    job.topY = top;
    // Rows are counted in steps of 0.5 below top, so primaRiga leaves room for captions drawn by
    // the caller. RT passes 10.5 and 3, giving rows at 9.0, 8.5, 8.0, 7.5 and 7.0 above a box
    // bottom of 6.6; DR passes 13.5 and 2, giving 12.5 down to 10.5 above a bottom of 10.2. A
    // sixth row would cross the border in both.
    int r = primaRiga;
    for (const RigaRipartizione &q : righe) {
        float y = top - 0.5f * float(r);
        job.testo(1.6, y, u(q.etichetta), "Fnt1", 8);
        job.scriviQuantita(rs.field(QLatin1String(q.qta)), rs.field(QLatin1String(q.umi)), y, x, "Fnt0", 10);
        ++r;
    }
}

} // namespace

// ============================================================================ shared blocks

QString testoConteggio(int n, FormatoConteggio formato)
{
    // The switch has no default, so a compiler that checks enumerations can point out a format
    // added later without a case.
    switch (formato) {
    case FormatoConteggio::Semplice: return QString::number(n);
    case FormatoConteggio::CinqueCifre: return prn::progressivo(n, 5);
    case FormatoConteggio::Migliaia: return prn::formatta(Value(n), QStringLiteral("#,##0"));
    }
    // Reached just for a value outside the enumerators handled above; it prints the plain number
    // and gives the function a result on that path too.
    return QString::number(n);
}

void disegnaConteggio(PrintJob &job, const BloccoConteggio &b, int n)
{
    // A null richiesta selects the standard sentence. Both that sentence and a custom one receive
    // the module's initials through arg, so a custom text needs a %1: without it Qt logs a warning
    // and the initials do not appear.
    const QString richiesta = b.richiesta ? u(b.richiesta) : QStringLiteral("Riportare il numero di %1");
    job.testo(b.xEtichette, b.y, richiesta.arg(QLatin1String(b.sigla)), "Fnt1", b.size);
    const float y2 = b.y - b.passo;
    job.testo(b.xEtichette, y2, QStringLiteral("compilati ed allegati alla presente scheda"), "Fnt1", b.size);
    job.testo(b.xModuli, y2, u("n° Moduli %1").arg(QLatin1String(b.sigla)), "Fnt1", b.size);
    job.testo(b.xNumero, y2, testoConteggio(n, b.formato), "Fnt0", 10, b.allineaNumero);
}

const TitoliModulo &titoliModulo(ModuloRif m)
{
    // One table of the four title sets of the RIF modules.
    static const TitoliModulo t[] = {
        {"SEZIONE RIFIUTI", "Modulo RT - Rifiuti ricevuti da terzi", "n° progressivo Modulo RT", "Modulo RT"},
        {"COMUNICAZIONE RIFIUTI", "Modulo DR - Rifiuti conferiti a terzi", "n° progressivo Modulo DR", "Modulo DR"},
        {"COMUNICAZIONE RIFIUTI", "Modulo RE - Rifiuti prodotti fuori dall'unità locale", "n° progressivo Modulo RE",
         "Modulo RE"},
        {"SEZIONE RIFIUTI", "Modulo TE - Rifiuti trasportati da terzi", "n° progressivo Modulo TE", "Modulo TE"},
    };
    // The enumerator is used directly as the index, so the rows must stand in the order of
    // ModuloRif, counted from 0. The tipoMod codes stored in ModRif (RT 1, DR 2, TE 3, RE 5) are a
    // different numbering and must not be used here: 5 would read past the end of the table.
    return t[int(m)];
}

// Opens a page that stays open until chiudiModulo, which has to be called with the same titles.
// numScheda repeats the number of the RIF sheet the module belongs to, so that the two can be
// matched on paper, while numModulo is the module's own number within that sheet and is written
// with five digits.
void apriModulo(PrintJob &job, const TitoliModulo &t, int numScheda, int numModulo, const QString &rifCod)
{
    // The frame gets an empty footer because chiudiModulo writes the footer itself, from t.piede.
    const Cornice c{"CodFisc2", true, {{t.primo, 25.1f, 0.5f, 14}, {t.modulo, 24.6f, 0.4f, 8}}, QString()};
    apriPagina(job, c);
    job.topY = 24;
    job.testo(1.6, 23.5f, u("n° progressivo Scheda RIF"), "Fnt1", 8);
    job.testo(6, 23.5f, prn::progressivo(numScheda), "Fnt0", 10);
    job.testo(1.6, 23.0f, u(t.numero), "Fnt1", 8);
    job.testo(6, 23.0f, prn::progressivo(numModulo, 5), "Fnt0", 10);
    job.testo(12.5, 23.0f, QStringLiteral("Codice rifiuto"), "Fnt1", 8);
    job.testo(15, 23.0f, rifCod, "Fnt0", 10);
}

void chiudiModulo(PrintJob &job, const TitoliModulo &t)
{
    // The footer belongs to the page still open, so it has to be written before endPage.
    job.piedePagina(u(t.piede));
    job.endPage();
}

// Draws the firm and its seat from the current row of rs, which must offer the columns of
// sqlControparte; the record is not moved. The two halves hang from their own tops, so they can be
// shifted separately. On return job.topY is left at the top of the seat block, not below it, and
// callers set it again before going on.
void disegnaControparte(PrintJob &job, const Recordset &rs, const BloccoControparte &b)
{
    const float s = b.step;
    auto val = [&](const char *c) { return nullToStr(rs.field(QLatin1String(c))); };
    float t = b.topSoggetto;
    job.topY = t;
    job.testo(1.6, t - s, u(b.titoloSoggetto), b.fontSoggetto, 8);
    job.testo(1.6, t - 2 * s, QStringLiteral("Cod. fiscale"), "Fnt1", 8);
    job.testo(4.5, t - 2 * s, val("codFisc"), "Fnt0", 10);
    job.testo(1.6, t - 3 * s, QStringLiteral("Nome o rag. sociale"), "Fnt1", 8);
    // The Privati column changes meaning with the kind of module: a yes/no flag for RT, the
    // activity code for RE, the plant type for MG. It is therefore tested just where the block
    // asks for it. Any nonzero value counts as true, which covers a true stored as -1. For a
    // private person the caption and the tax code still print; the name alone is left out.
    const bool privato = b.nomeAssentePerPrivati && prn::nonZero(rs.field(QStringLiteral("Privati")));
    if (!privato) nomeNelRiquadro(job, t - 3 * s, val("ragSoc"));
    t = b.topSede;
    job.topY = t;
    job.testo(1.6, t - s, u(b.titoloSede), b.fontSede, 8);
    job.testo(1.6, t - 2 * s, QStringLiteral("Provincia"), "Fnt1", 8);
    job.testo(4.5, t - 2 * s, val("prvDesc"), "Fnt0", 10);
    job.testo(1.6, t - 3 * s, QStringLiteral("Comune"), "Fnt1", 8);
    job.testo(4.5, t - 3 * s, val("comDesc"), "Fnt0", 10);
    job.testo(1.6, t - 4 * s, QStringLiteral("Indirizzo"), "Fnt1", 8);
    job.testo(16, t - 4 * s, QStringLiteral("N. Civico"), "Fnt1", 8);
    job.testo(1.6, t - 5 * s, val("via"), "Fnt0", 10);
    job.testo(16, t - 5 * s, val("civico"), "Fnt0", 10);
    job.testo(1.6, t - 6 * s, QStringLiteral("C.A.P."), "Fnt1", 8);
    job.testo(3.5, t - 6 * s, val("cap"), "Fnt0", 10);
}

// Translates the descriptor into a ListaPaginata and leaves reading the rows and breaking pages to
// stampaListaPaginata, whose result is passed back unchanged. The lambdas hold d by reference, so
// the descriptor, and whatever its own callbacks refer to, must live until this call returns.
int stampaElencoVettori(PrintJob &job, Recordset &rs, const DescrittoreTE &d)
{
    ListaPaginata l;
    l.capacita = d.capacita;
    l.chiave = d.chiave;
    l.apriPagina = [&d](PrintJob &j, const Recordset &r, int pagina) {
        // The descriptor's header comes first because it starts the page on which the band is then
        // drawn. The band is optional: a null or an empty text leaves it out.
        d.apriPagina(j, r, pagina);
        if (d.banda && *d.banda) j.titoloSezione(u(d.banda), d.yBanda, 0.4f, 8);
        j.topY = d.primoTop;
    };
    l.blocco = [&d](PrintJob &j, const Recordset &r, int indice) {
        // indice has to be the position within the page, counted from 0, because it fixes the
        // height directly. In the TE module the first block starts at 22.1 and the tenth at 22.1 -
        // 1.5 * 9 = 8.6.
        const float t = d.primoTop - d.altezza * float(indice);
        j.topY = t;
        j.testo(1.6, t - 0.5f, QStringLiteral("Trasportatore:"), "Fnt2", 8);
        j.testo(1.6, t - 1.0f, QStringLiteral("Cod. Fiscale"), "Fnt1", 7);
        j.testo(4.5, t - 1.0f, nullToStr(r.field(QStringLiteral("codFisc"))), "Fnt0", 10);
        j.testo(1.6, t - 1.5f, QStringLiteral("Nome o rag. sociale"), "Fnt1", 7);
        nomeNelRiquadro(j, t - 1.5f, nullToStr(r.field(QStringLiteral("ragSoc"))));
        // qtaMod and umiMod are read just when the descriptor asks for the quantity row, so a
        // query without it need not select them; stampaModTE indeed fetches codFisc and ragSoc
        // alone.
        if (d.rigaQuantita) {
            j.testo(1.6, t - 2.0f, u(d.etichettaQuantita), "Fnt1", 7);
            j.scriviCella(cellaUnitaMisura(), r.field(QStringLiteral("qtaMod")), r.field(QStringLiteral("umiMod")),
                          t - 2.0f, d.xQuantita, d.xUnita);
        }
        // The box hangs 0.2 below the last row.
        const float basso = t - (d.rigaQuantita ? 2.2f : 1.7f);
        // The box starts 0.2 below t, so its height is 1.5 without the quantity row and 2.0 with
        // it. With the TE spacing of 1.5 consecutive boxes share an edge: for t = 22.1 the box
        // runs from 21.9 to 20.4, and the next, for t = 20.6, starts at 20.4. A descriptor with
        // the quantity row needs an altezza of at least 2.0, or the boxes overlap.
        j.disegnaRiquadro(basso, t - 0.2f - basso, 18, 1.5f);
        j.topY = t - d.altezza;
    };
    l.chiudiPagina = [&d](PrintJob &j, int) { d.chiudiPagina(j); };
    return stampaListaPaginata(job, rs, l);
}

// ============================================================================ RIF modules

void stampaModRT(PrintJob &job, int rifID, int numScheda, const QString &rifCod)
{
    // Yes/No true is -1: ORDER BY Privati puts the private persons first.
    Recordset rs = job.apriRs(QLatin1String(sqlControparte) + QStringLiteral("ORDER BY Privati, mrID"),
                              {Value(rifID), Value(1)});
    const TitoliModulo &t = titoliModulo(ModuloRif::RT);
    // The number follows the query's order and restarts at 1 for each RIF sheet. As private
    // persons sort first, they take the lowest numbers: with two private and three other senders,
    // the firms get 3, 4 and 5.
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        apriModulo(job, t, numScheda, ++n, rifCod);
        job.titoloSezione(QStringLiteral("Origine del rifiuto"), 22.0f, 0.4f, 8);
        job.testo(1.6, 21.4f, u("Barrare se il rifiuto è stato conferito da privati:"), "Fnt1", 8);
        job.testo(12.4, 21.4f, casella(rs.field(QStringLiteral("Privati"))), "Fnt0", 10);
        // disegnaRiquadro takes bottom, height, width and left edge, an order different from that
        // of riquadro in the entry lists. The boxes of this page are stacked so that borders
        // coincide: the next one, from 18.0 with height 3.2, ends at 21.2, where this one begins.
        job.disegnaRiquadro(21.2f, 0.6f, 18, 1.5f);
        job.topY = 21.2f;
        job.testo(1.6, 20.7f,
                  QStringLiteral("Da compilare in caso di rifiuti ricevuti per attività di gestione (escluso in caso di "
                                 "trasporto)"),
                  "Fnt1", 8);
        job.testo(1.6, 20.2f, u("Se il modulo è relativo ad un CER del subcapitolo 1912 oppure ai CER 190501 e 190503"),
                  "Fnt1", 8);
        job.testo(1.6, 19.7f, u("Barrare se la quantità indicata nel modulo è relativa a rifiuti di origine urbana"),
                  "Fnt1", 8);
        job.testo(12.4, 19.7f, casella(rs.field(QStringLiteral("discDep"))), "Fnt0", 10);
        job.testo(1.6, 18.7f, u("Se il modulo è relativo ad un CER da 160601 a 160605, 200133 e 200134"), "Fnt1", 8);
        job.testo(1.6, 18.2f, u("Barrare se la quantità indicata è relativa a pile e accumulatori portatili"), "Fnt1", 8);
        job.testo(12.4, 18.2f, casella(rs.field(QStringLiteral("disc191"))), "Fnt0", 10);
        job.disegnaRiquadro(18.0f, 3.2f, 18, 1.5f);
        // counterpart
        job.disegnaRiquadro(12.2f, 5.5f, 18, 1.5f);
        disegnaControparte(job, rs, controparteRT);
        // abroad and treatment
        job.topY = 12.2f;
        job.testo(1.6, 11.7f, u("Nel caso in cui il rifiuto sia di provenienza non nazionale indicare:"), "Fnt1", 8);
        job.testo(1.8, 11.2f, QStringLiteral("Paese estero (di provenienza)"), "Fnt1", 8);
        job.testo(8, 11.2f, nullToStr(rs.field(QStringLiteral("nazDesc"))), "Fnt0", 10);
        job.testo(1.8, 10.7f, QStringLiteral("Codice Regolamento (CE) 1013/2006"), "Fnt1", 8);
        job.testo(8, 10.7f, nullToStr(rs.field(QStringLiteral("regCE"))), "Fnt0", 10);
        job.lineaOrizzontale(10.4f, 1.5f, 19.5f);
        job.testo(1.6, 10.0f,
                  u("Da compilare in caso di rifiuti ricevuti per attività di gestione (escluso in caso di trasporto)"),
                  "Fnt1", 8);
        job.testo(1.6, 9.5f, u("Indicare la tipologia di trattamento prevista sui rifiuti ricevuti dall'estero"), "Fnt1",
                  8);
        // The column names do not follow the captions: qtaDep is printed as recovery of material
        // and qta191 as recovery of energy, here and in the DR module alike. Go by these pairs
        // when reading or filling ModRif, and keep the two modules in agreement.
        disegnaRipartizione(job, rs, 10.5f, 3, 10,
                            {{"recupero di materia", "qtaDep", "umiDep"},
                             {"recupero di energia", "qta191", "umi191"},
                             {"incenerimento", "qtaInc", "umiInc"},
                             {"discarica", "qtaDisc", "umiDisc"},
                             {"altre operazioni di smaltimento", "qtaSmalt", "umiSmalt"}});
        job.disegnaRiquadro(6.6f, 5.6f, 18, 1.5f);
        // quantity received
        job.topY = 6;
        job.testo(1.6, 5.5f, u("Quantità ricevuta nell'anno:"), "Fnt1", 8);
        // Number and unit form one string starting at x 2, so the unit follows the number at once,
        // wherever it ends. No separator is added because unitaMisura brings its own leading
        // space. A quantity of 0 gives no digits, so just the unit remains.
        job.testo(2, 5.0f,
                  formattaNumero(rs.field(QStringLiteral("qtaMod")), QStringLiteral(".000"))
                      + unitaMisura(rs.field(QStringLiteral("umiMod"))),
                  "Fnt0", 10);
        job.disegnaRiquadro(4.8f, 1.2f, 18, 1.5f);
        chiudiModulo(job, t);
    }
}

void stampaModDR(PrintJob &job, int rifID, int numScheda, const QString &rifCod)
{
    // Same query as RT with kind 2, but ordered by mrID alone, since DR does not treat private
    // persons separately. The print option that suppresses modules is not looked at here;
    // stampaRif checks it before calling.
    Recordset rs = job.apriRs(QLatin1String(sqlControparte) + QStringLiteral("ORDER BY mrID"), {Value(rifID), Value(2)});
    const TitoliModulo &t = titoliModulo(ModuloRif::DR);
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        apriModulo(job, t, numScheda, ++n, rifCod);
        job.titoloSezione(QStringLiteral("Destinazione del rifiuto"), 22.2f, 0.4f, 8);
        disegnaControparte(job, rs, controparteDR);
        job.testo(1.6, 16.5f, u("Quantità conferita nell'anno"), "Fnt2", 8);
        // Unlike in RT, the number starts at x 2 and the unit has its own fixed place at x 6, so
        // units line up from module to module whatever the length of the number.
        job.scriviCella(cellaUnitaMisuraDaSinistra(), rs.field(QStringLiteral("qtaMod")), rs.field(QStringLiteral("umiMod")),
                        16.0f, 2, 6);
        job.disegnaRiquadro(15.8f, 6.4f, 18, 1.5f);
        // abroad and activity
        job.topY = 15.5f;
        job.testo(1.6, 14.9f, u("Nel caso in cui il rifiuto abbia destinazione non nazionale indicare:"), "Fnt2", 8);
        job.testo(2.2, 14.3f, QStringLiteral("Paese estero (di destinazione)"), "Fnt2", 8);
        job.testo(8, 14.3f, nullToStr(rs.field(QStringLiteral("nazDesc"))), "Fnt0", 10);
        job.testo(2.2, 13.7f, QStringLiteral("Codice Regolamento (CE) 1013/2006"), "Fnt1", 8);
        job.testo(8, 13.7f, nullToStr(rs.field(QStringLiteral("regCE"))), "Fnt0", 10);
        job.testo(1.6, 13.0f, u("Indicare l'attività svolta a destinazione"), "Fnt2", 8);
        disegnaRipartizione(job, rs, 13.5f, 2, 12,
                            {{"Quantità ad altre operazioni di smaltimento", "qtaSmalt", "umiSmalt"},
                             {"Quantità a recupero di materia", "qtaDep", "umiDep"},
                             {"Quantità a recupero di energia", "qta191", "umi191"},
                             {"Quantità a incenerimento", "qtaInc", "umiInc"},
                             {"Quantità avviata in discarica", "qtaDisc", "umiDisc"}});
        job.disegnaRiquadro(10.2f, 5.2f, 18, 1.5f);
        chiudiModulo(job, t);
    }
}

void stampaModRE(PrintJob &job, int rifID, int numScheda, const QString &rifCod)
{
    // RE needs just the place names besides the module, so the countries are not joined. As in
    // sqlControparte, the LEFT JOINs keep a module whose province or municipality is missing.
    Recordset rs = job.apriRs(
        QStringLiteral("SELECT ModRif.*, Province.prvDesc, Comuni.comDesc "
                       "FROM (ModRif LEFT JOIN Province ON ModRif.prvIstat = Province.prvIstat) LEFT JOIN Comuni "
                       "ON (ModRif.prvIstat = Comuni.prvIstat) AND (ModRif.comIstat = Comuni.comIstat) "
                       "WHERE ModRif.RifID = ? AND ModRif.tipoMod = 5 ORDER BY ModRif.mrID"),
        {Value(rifID)});
    const TitoliModulo &t = titoliModulo(ModuloRif::RE);
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        apriModulo(job, t, numScheda, ++n, rifCod);
        job.titoloSezione(QStringLiteral("Area di provenienza del rifiuto"), 21.5f, 0.4f, 8);
        job.topY = 21.5f;
        job.testo(1.6, 21.0f, QStringLiteral("Provincia"), "Fnt1", 8);
        job.testo(4.5, 21.0f, nullToStr(rs.field(QStringLiteral("prvDesc"))), "Fnt0", 10);
        job.testo(1.6, 20.5f, QStringLiteral("Comune"), "Fnt1", 8);
        job.testo(4.5, 20.5f, nullToStr(rs.field(QStringLiteral("comDesc"))), "Fnt0", 10);
        job.disegnaRiquadro(20.2f, 1.3f, 18, 1.5f);
        job.titoloSezione(u("Attività che ha originato il rifiuto"), 19.5f, 0.4f, 8);
        job.topY = 19;
        job.testo(3, 18.5f, u("attività di bonifica amianto"), "Fnt1", 8);
        job.testo(12, 18.5f, QStringLiteral("assistenza sanitaria"), "Fnt1", 8);
        job.testo(3, 18.0f, QStringLiteral("manutenzioni"), "Fnt1", 8);
        job.testo(12, 18.0f, QStringLiteral("cantieri temporanei e mobili (anche di bonifica)"), "Fnt1", 8);
        job.topY = 17;
        job.testo(1.6, 16.5f, u("Quantità prodotta fuori dell'unità locale"), "Fnt1", 8);
        job.scriviCella(cellaUnitaMisura(), rs.field(QStringLiteral("qtaMod")), rs.field(QStringLiteral("umiMod")),
                        16.5f, 12, 12.5);
        // The activity marks: the stored one "[X]", the others "[ ]".
        bool valido = false;
        // In RE rows Privati stores the code of the activity that produced the waste. Each mark
        // stands 1 to the left of its caption: 4 is asbestos removal, 2 maintenance, 5 health care
        // and 6 temporary sites. A stored 5 thus puts the cross at x 11, y 18.5. A value that
        // cannot be read as a number, or one not in the table, leaves the four boxes empty. Moving
        // a caption means moving its entry in marchi.
        const int att = prn::intero(rs.field(QStringLiteral("Privati")), &valido);
        const struct {
            int codice;
            float x, y;
        } marchi[] = {{4, 2, 18.5f}, {2, 2, 18.0f}, {5, 11, 18.5f}, {6, 11, 18.0f}};
        for (const auto &m : marchi) job.testo(m.x, m.y, casella(valido && att == m.codice), "Fnt0", 10);
        job.disegnaRiquadro(16.3f, 3.2f, 18, 1.5f);
        chiudiModulo(job, t);
    }
}

// Here a module is a page of up to ten carriers rather than one row, so 23 carriers take three
// modules, of 10, 10 and 3. The number printed as the module's own is therefore the page number
// handed to the callback, not a row counter as in RT, DR and RE.
void stampaModTE(PrintJob &job, int rifID, int numScheda, const QString &rifCod)
{
    Recordset rs = job.apriRs(
        QStringLiteral("SELECT codFisc, ragSoc FROM ModRif WHERE RifID = ? AND tipoMod = 3 ORDER BY mrID"),
        {Value(rifID)});
    const TitoliModulo &t = titoliModulo(ModuloRif::TE);
    // The callbacks capture t, numScheda and rifCod by reference; that holds because the list is
    // printed before this function returns, so the descriptor must not be kept for later.
    DescrittoreTE d{10, 1.5f, 22.1f, "Elenco vettori utilizzati", false, {},
                    [&](PrintJob &j, const Recordset &, int numModulo) { apriModulo(j, t, numScheda, numModulo, rifCod); },
                    [&](PrintJob &j) { chiudiModulo(j, t); }};
    stampaElencoVettori(job, rs, d);
}

// Prints one RIF sheet per row of SezRif, followed at once by its own modules in the order RT, TE,
// MG, DR, RE. Every module gets numScheda, so sheet and modules carry the same number. The counter
// runs over the rows selected: with a waste-code filter the first matching sheet is number 1, not
// the number it has in the full printout. RifID in the ORDER BY keeps the numbering stable among
// sheets with the same code.
void stampaRif(PrintJob &job)
{
    Params p{Value(job.prnSaID)};
    // filtroCodice must run before apriRs, because it also adds its value to p; the saID pushed
    // above answers the first question mark and the waste code the second.
    const QString filtro = filtroCodice(job, "rifCod", p);
    Recordset rs = job.apriRs(
        QStringLiteral("SELECT * FROM SezRif WHERE saID = ?%1 ORDER BY rifCod, RifID").arg(filtro), p);
    int numScheda = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        ++numScheda;
        const int rifID = int(rs.field(QStringLiteral("RifID")).toLong());
        const QString rifCod = nullToStr(rs.field(QStringLiteral("rifCod")));
        apriPagina(job, corniceRif);
        job.topY = 24.5f;
        job.testo(6, 24.0f, prn::progressivo(numScheda), "Fnt0", 10);
        disegnaVoci(job, &rs, vociRif());
        // The first argument is the tipoMod of ModRif: 1 RT, 5 RE, 3 TE, 2 DR. Kind 4, the MG
        // modules, is printed below but has no count on the sheet.
        disegnaConteggio(job, {"RT", 17.6f}, job.contaModuli(1, rifID));
        disegnaConteggio(job, {"RE", 15.3f}, job.contaModuli(5, rifID));
        disegnaConteggio(job, {"TE", 12.1f}, job.contaModuli(3, rifID));
        disegnaConteggio(job, {"DR", 8.9f}, job.contaModuli(2, rifID));
        job.topY = 6.1f;
        chiudiPagina(job, corniceRif);

        // noModules holds back RT and DR; TE, MG and RE are printed regardless of it. The sheet's
        // page has to be closed before this point, as the modules open pages of their own.
        if (!job.opzioni.noModules) stampaModRT(job, rifID, numScheda, rifCod);
        stampaModTE(job, rifID, numScheda, rifCod);
        Recordset mg = job.apriRs(
            QStringLiteral("SELECT mrID, Privati FROM ModRif WHERE RifID = ? AND tipoMod = 4 ORDER BY mrID"),
            {Value(rifID)});
        // Counts the MG modules of this sheet and so restarts at 1 with the next one, while numero
        // stays that of the sheet.
        int ordinale = 0;
        for (; !mg.EOF_(); mg.MoveNext()) {
            ModuloMG m;
            m.famiglia = FamigliaMG::Rif;
            m.numero = numScheda;
            m.rifCod = rifCod;
            m.idScheda = rifID;
            // Columns are read by position, 0 being mrID and 1 Privati, so the order of the SELECT
            // above matters. For kind 4, Privati holds the plant type.
            m.idModulo = int(mg.field(0).toLong());
            m.tipoImpianto = prn::intero(mg.field(1));
            m.ordinale = ++ordinale;
            stampaModMG(job, m);
        }
        if (!job.opzioni.noModules) stampaModDR(job, rifID, numScheda, rifCod);
        stampaModRE(job, rifID, numScheda, rifCod);
    }
}

// ============================================================================ INT

namespace {

const Cornice corniceInt{"CodFisc2",
                         true,
                         {{"COMUNICAZIONE RIFIUTI", 25.1f, 0.5f, 14},
                          {"Scheda INT - Totale rifiuti commercializzati e intermediati senza detenzione", 24.6f, 0.4f,
                           8}},
                         QStringLiteral("Scheda INT")};

const std::vector<Voce> &vociInt()
{
    static const std::vector<Voce> v = {
        blocco(24),
        etichettaRiga(1.6f, 1, "n° progressivo Scheda INT"),
        etichettaRiga(12.5f, 2, "Codice rifiuto"),
        campoRiga(15, 2, "rifCod"),
        banda("STATO FISICO", 22.0f, 0.4f, 10),
        blocco(22),
        campoRiga(2.5f, 1, "sfSolidoP", Voce::Casella), etichettaRiga(3.5f, 1, "In polvere o polverulento"),
        campoRiga(9, 1, "sfFangoso", Voce::Casella), etichettaRiga(10, 1, "Fangoso"),
        campoRiga(15.5f, 1, "sfAeriforme", Voce::Casella), etichettaRiga(16.5f, 1, "Aeriforme"),
        campoRiga(2.5f, 2, "sfSolidoNP", Voce::Casella), etichettaRiga(3.5f, 2, "Solido"),
        campoRiga(9, 2, "sfLiquido", Voce::Casella), etichettaRiga(10, 2, "Liquido"),
        campoRiga(2.5f, 3, "sfVischioso", Voce::Casella), etichettaRiga(3.5f, 3, "Vischioso sciropposo"),
        campoRiga(9, 3, "sfAltro", Voce::Casella), etichettaRiga(10, 3, "Altro"),
        riquadro(1.5f, 20.3f, 18, 1.7f),
        banda("Rifiuto intermediato", 19.5f, 0.4f, 8),
        blocco(19.5f),
        etichettaRiga(1.6f, 1, "Quantità complessivamente intermediata", 0.6f),
        quantitaRiga(12, 12.5f, 1, "intQta", "intUmi", cellaUnitaMisura(), 0.6f),
        etichetta(1.6f, 18.5f, "o commercializzata senza detenzione"),
        etichettaRiga(1.6f, 3, "Elenco delle unità locali di origine", 0.6f),
        etichettaRiga(9, 3, "n° Moduli UO allegati", 0.6f),
        etichettaRiga(1.6f, 4, "Elenco delle unità locali di destinazione", 0.6f),
        etichettaRiga(9, 4, "n° Moduli UD allegati", 0.6f),
        riquadro(1.5f, 16.9f, 18, 2.6f),
    };
    return v;
}

// The differences between the UO and the UD printout.
struct TestiUnita {
    const char *primo;
    const char *modulo;
    const char *numero;
    const char *piede;
    const char *banda;
    const char *unita;
    const char *indirizzo;
    const char *estero;
    const char *quantita;
};
const TestiUnita &testiUnita(ModuloInt tipo)
{
    static const TestiUnita uo{"COMUNICAZONE RIFIUTI",
                               "Modulo UO - Elenco Unità Locali di origine del rifiuto",
                               "n° progressivo Modulo UO",
                               "Scheda UO",
                               "Elenco unità di origine",
                               "Unità locale di origine",
                               "Indirizzo (se di origine nazionale)",
                               "Paese estero (se di origine non nazionale)",
                               "Quantità acquisita nell'anno:"};
    static const TestiUnita ud{"COMUNICAZIONE RIFIUTI",
                               "Modulo UD - Elenco Unità Locali di destinazione del rifiuto",
                               "n° progressivo Modulo UD",
                               "Modulo UD",
                               "Elenco unità locali di destinazione",
                               "Unità locale di destinazione",
                               "Indirizzo (se di destinazione nazionale)",
                               "Paese estero (se di dest. non nazionale)",
                               "Quantità ceduta nell'anno:"};
    // Whatever is not UO gets the UD texts, so a further kind of module would need its own set and
    // its own branch here.
    return tipo == ModuloInt::UO ? uo : ud;
}

} // namespace

// Prints the units of one kind for one INT sheet, four to a page, with the page number as module
// number. The enumerator is bound as tipoMod, so the values of ModuloInt must equal the codes
// stored in ModInt. UO and UD share the whole layout and differ just in the texts of testiUnita,
// so any change of position affects both.
void stampaModIntUnita(PrintJob &job, ModuloInt tipo, int intID, int numScheda, const QString &rifCod)
{
    Recordset rs = job.apriRs(
        QStringLiteral("SELECT codFisc, ragSoc, via, civico, comDesc, comCap, prvSigla, nazDesc, qtaMod, umiMod "
                       "FROM ((ModInt LEFT JOIN Province ON ModInt.prvIstat = Province.prvIstat) "
                       "LEFT JOIN Comuni ON (ModInt.comIstat = Comuni.comIstat) AND (ModInt.prvIstat = Comuni.prvIstat)) "
                       "LEFT JOIN Nazioni ON ModInt.nazID = Nazioni.nazID WHERE ModInt.IntID = ? AND ModInt.tipoMod = ? "
                       "ORDER BY ModInt.miID"),
        {Value(intID), Value(int(tipo))});
    const TestiUnita &t = testiUnita(tipo);
    const Cornice c{"CodFisc2", true, {{t.primo, 25.1f, 0.5f, 14}, {t.modulo, 24.6f, 0.4f, 8}}, u(t.piede)};
    ListaPaginata l;
    // Four blocks of 4.7 starting at 22.4 end at 3.6; a fifth would end at -1.1, below the page.
    // Capacity, block height and first top have to be changed together.
    l.capacita = 4;
    l.apriPagina = [&](PrintJob &j, const Recordset &, int pagina) {
        apriPagina(j, c);
        j.topY = 24;
        j.testo(1.6, 23.5f, u("n° progressivo Scheda INT"), "Fnt1", 8);
        j.testo(6.5, 23.5f, prn::progressivo(numScheda), "Fnt0", 10);
        j.testo(1.6, 23.0f, u(t.numero), "Fnt1", 8);
        j.testo(6.5, 23.0f, prn::progressivo(pagina, 5), "Fnt0", 10);
        j.testo(12.5, 23.0f, QStringLiteral("Codice rifiuto"), "Fnt1", 8);
        j.testo(15, 23.0f, rifCod, "Fnt0", 10);
        j.titoloSezione(u(t.banda), 22.4f, 0.4f, 8);
    };
    l.blocco = [&](PrintJob &j, const Recordset &r, int indice) {
        // For the last block of a page, indice 3, the top is 8.3, row 9 with the quantity falls at
        // 3.8 and the box closes at 3.6.
        const float top = 22.4f - 4.7f * float(indice);
        j.topY = top;
        auto y = [top](int row) { return top - 0.5f * float(row); };
        auto val = [&r](const char *col) { return nullToStr(r.field(QLatin1String(col))); };
        j.testo(1.6, y(1), u(t.unita), "Fnt2", 8);
        j.testo(1.6, y(2), QStringLiteral("Cod. fiscale"), "Fnt1", 8);
        j.testo(4.5, y(2), val("codFisc"), "Fnt0", 10);
        j.testo(1.6, y(3), QStringLiteral("Nome o rag. sociale"), "Fnt1", 8);
        nomeNelRiquadro(j, y(3), val("ragSoc"));
        j.testo(1.6, y(4), u(t.indirizzo), "Fnt1", 8);
        j.testo(1.6, y(5), QStringLiteral("Indirizzo"), "Fnt1", 8);
        j.testo(4.5, y(5), val("via"), "Fnt0", 10);
        j.testo(17, y(5), u("n°"), "Fnt1", 8);
        j.testo(17.5, y(5), val("civico"), "Fnt0", 10);
        j.testo(1.6, y(6), QStringLiteral("Comune"), "Fnt1", 8);
        j.testo(4.5, y(6), val("comDesc"), "Fnt0", 10);
        j.testo(1.6, y(7), QStringLiteral("Provincia"), "Fnt1", 8);
        j.testo(4.5, y(7), val("prvSigla"), "Fnt0", 10);
        j.testo(1.6, y(8), u(t.estero), "Fnt1", 8);
        j.testo(8, y(8), val("nazDesc"), "Fnt0", 10);
        j.testo(3, y(9), u(t.quantita), "Fnt1", 8);
        j.scriviCella(cellaUnitaMisura(), r.field(QStringLiteral("qtaMod")), r.field(QStringLiteral("umiMod")), y(9),
                      12, 12.5);
        j.disegnaRiquadro(top - 4.7f, 4.7f, 18, 1.5f);
        j.topY = top - 4.7f;
    };
    l.chiudiPagina = [&](PrintJob &j, int) { chiudiPagina(j, c); };
    stampaListaPaginata(job, rs, l);
}

// Reads the sheets joined to their module counts, so a sheet arrives as one row for each kind of
// module it has, or as a single row if it has none. A change of IntID marks a new sheet: the
// previous page is closed, its UO and UD modules are printed, and the next page is opened. A
// sheet's page stays open across its rows because the UD count may come with a later row than the
// UO count.
void stampaInt(PrintJob &job)
{
    Params p{Value(job.prnSaID)};
    const QString filtro = filtroCodice(job, "SezInt.rifCod", p);
    // Grouping by sheet and kind lets COUNT give the attachments of each kind, and the LEFT JOIN
    // keeps sheets without modules, with a null tipoMod. IntID must stay in the ORDER BY: two
    // sheets with the same waste code would otherwise mix their rows, and the loop below would
    // open the same sheet more than once.
    Recordset rs = job.apriRs(
        QStringLiteral("SELECT SezInt.IntID, SezInt.saID, SezInt.rifCod, sfSolidoP, sfFangoso, sfAeriforme, sfSolidoNP, "
                       "sfLiquido, sfVischioso, sfAltro, intQta, intUmi, ModInt.tipoMod, COUNT(ModInt.miID) AS nAllegati "
                       "FROM SezInt LEFT JOIN ModInt ON SezInt.IntID = ModInt.IntID "
                       "WHERE SezInt.saID = ?%1 "
                       "GROUP BY SezInt.IntID, ModInt.tipoMod "
                       "ORDER BY SezInt.saID, SezInt.rifCod, SezInt.IntID, ModInt.tipoMod")
            .arg(filtro),
        p);
    int numScheda = 0;
    // The IntID of the sheet whose page is open; 0 means none, so the loop relies on real ids
    // being different from 0.
    int ultimo = 0;
    QString codice;
    // Uses ultimo, numScheda and codice by reference, as they stand when it runs. It must
    // therefore be called before the loop updates them for the next sheet, or the modules would be
    // printed with the wrong number and code. The page is closed first because the modules start
    // pages of their own.
    auto chiudiScheda = [&] {
        chiudiPagina(job, corniceInt);
        if (job.opzioni.noModules) return;
        stampaModIntUnita(job, ModuloInt::UO, ultimo, numScheda, codice);
        stampaModIntUnita(job, ModuloInt::UD, ultimo, numScheda, codice);
    };
    for (; !rs.EOF_(); rs.MoveNext()) {
        const int id = int(rs.field(QStringLiteral("IntID")).toLong());
        if (id != ultimo) {
            if (ultimo != 0) chiudiScheda();
            ++numScheda;
            apriPagina(job, corniceInt);
            job.testo(6.5, 23.5f, prn::progressivo(numScheda), "Fnt0", 10);
            disegnaVoci(job, &rs, vociInt());
            ultimo = id;
            // Copied because the modules are printed after rs has moved on: by then the current
            // row belongs to the next sheet, or there is none.
            codice = nullToStr(rs.field(QStringLiteral("rifCod")));
        }
        // The counts only for the module kinds present.
        bool valido = false;
        // A sheet without modules has a null tipoMod and prints no count. One with 3 UO and 2 UD
        // units gives two rows: kind 1 writes 3 at 19.5 - 0.6 * 3 = 17.7, and kind 2 writes 2 at
        // 17.1, beside their captions in vociInt.
        const int tipo = prn::intero(rs.field(QStringLiteral("tipoMod")), &valido);
        if (valido && (tipo == 1 || tipo == 2))
            job.testo(14.0, 19.5f - 0.6f * float(2 + tipo), nullToStr(rs.field(QStringLiteral("nAllegati"))), "Fnt0",
                      10, 1);
    }
    // The loop closes a sheet just when another follows, so the last one is closed here. With no
    // rows ultimo is still 0 and no page is produced.
    if (ultimo != 0) chiudiScheda();
}
