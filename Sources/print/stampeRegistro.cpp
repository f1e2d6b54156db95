// The registry printouts: SA1, SA-AUT, SA-RIC and MAT. Each is a frame, layout
// tables and the few items of its own (the SA-AUT operation grids and landfill marks,
// the 24 MAT rows).
#include "stampeRegistro.h"
#include "modFunz.h"

namespace {

// ============================================================================ SA1

const Cornice corniceSA1{"CodFiscAnno2",
                         true,
                         {{"SEZIONE ANAGRAFICA", 25.1f, 0.5f, 14}, {"Scheda SA 1 - Anagrafica", 24.6f, 0.4f, 10}},
                         QStringLiteral("SA1")};

// Labels Fnt1 8 pt, values Fnt0 10 pt, all beginning at x.
const std::vector<Voce> &vociSA1()
{
    // Built on the first call and then reused, so it may hold nothing that depends on the
    // declaration. The field names must be columns of the query in stampaSA1, including its
    // aliases slPrvDesc and slComDesc. The two telephone labels stand here without a field, since
    // their value joins two columns and is drawn by stampaSA1 at the same heights, 19.3 and 14.8.
    static const std::vector<Voce> v = {
        // Annulment line.
        campo(1.5f, 24, "saAnnulla", Voce::Croce, "Fnt4", 11),
        etichetta(2.5f, 24, "annulla e sostituisce la precedente presentata in data"),
        campo(16, 24, "saDataPrec", Voce::DataBreve, "Fnt4", 11),
        // Name.
        riquadro(1.5f, 22.5f, 18, 1),
        etichetta(1.6f, 23.1f, "Nome o"),
        etichetta(1.6f, 22.7f, "rag. sociale"),
        campo(3.2f, 22.9f, "ragSoc"),
        // Local unit.
        riquadro(1.5f, 17.5f, 18, 5),
        blocco(22.3f),
        etichetta(1.6f, 22.0f, "SEDE UNITA' LOCALE a cui si riferisce la dichiarazione"),
        etichetta(1.6f, 21.5f, "Numero Iscrizione Repertorio Notizie Economiche ed Amministrative (REA)"),
        campo(16.5f, 21.5f, "REA", Voce::NonZero),
        etichetta(1.6f, 21.0f, "Provincia"),
        campo(4, 21.0f, "prvDesc"),
        etichetta(1.6f, 20.6f, "Comune"),
        campo(4, 20.6f, "comDesc"),
        etichetta(1.6f, 20.2f, "Indirizzo"),
        etichetta(16, 20.2f, "N. Civico"),
        campo(1.6f, 19.8f, "via"),
        campo(16, 19.8f, "civico"),
        etichetta(1.6f, 19.3f, "C.A.P."),
        campo(3, 19.3f, "cap"),
        etichetta(8, 19.3f, "Prefisso e N. telefonico"),
        etichetta(1.6f, 18.8f, "Codice ISTAT attività prevalente nell'unità locale"),
        campo(14, 18.8f, "attIstat", Voce::Attivita),
        etichetta(1.6f, 18.3f, "Totale addetti unità locale"),
        campo(8, 18.3f, "Addetti"),
        etichetta(1.6f, 17.8f, "Mesi di attività nell'anno"),
        campo(8, 17.8f, "Mesi"),
        // Registered office.
        riquadro(1.5f, 14.6f, 18, 2.7f),
        blocco(16.9f),
        etichetta(1.6f, 16.9f, "SEDE LEGALE"),
        etichetta(1.6f, 16.4f, "Provincia"),
        campo(4, 16.4f, "slPrvDesc"),
        etichetta(1.6f, 16.0f, "Comune"),
        campo(4, 16.0f, "slComDesc"),
        etichetta(1.6f, 15.6f, "Indirizzo"),
        etichetta(16, 15.6f, "N. Civico"),
        campo(1.6f, 15.2f, "slVia"),
        campo(16, 15.2f, "slCivico"),
        etichetta(1.6f, 14.8f, "C.A.P."),
        campo(3, 14.8f, "slCap"),
        etichetta(8, 14.8f, "Prefisso e N. telefonico"),
        // Legal representative.
        riquadro(1.5f, 11.7f, 18, 2.7f),
        blocco(14.1f),
        etichetta(1.6f, 14.1f, "LEGALE RAPPRESENTANTE O SUO DELEGATO"),
        etichetta(1.6f, 13.6f, "Cognome"),
        campo(4, 13.6f, "saCognome"),
        etichetta(1.6f, 13.1f, "Nome"),
        campo(4, 13.1f, "saNome"),
        etichetta(1.6f, 12.5f, "Firma"),
        etichetta(4.5f, 12.5f, "..................................................................", "Fnt3", 8),
        etichetta(1.6f, 12.0f, "Data"),
        campo(4, 12.0f, "saDataComp", Voce::DataSpaziata),
    };
    return v;
}

// The prefix, three blanks and the number: the blanks stand whatever is missing.
QString telefono(const Recordset &rs, const char *prefisso, const char *numero)
{
    // A null part becomes an empty string, so a missing prefix with number 123456 gives three
    // blanks and 123456, and two missing parts give the blanks alone.
    return nullToStr(rs.field(QString::fromLatin1(prefisso))) + QStringLiteral("   ")
           + nullToStr(rs.field(QString::fromLatin1(numero)));
}

// ============================================================================ SA-AUT

const Cornice corniceSaAut{
    "CodFiscAnno2",
    true,
    {{"SEZIONE ANAGRAFICA", 25.1f, 0.5f, 14}, {"Scheda SA-AUT - Autorizzazioni e Certificazioni", 24.6f, 0.4f, 10}},
    QStringLiteral("SA-AUT")};

// Layout of the page apart from what a table entry cannot express: the sheet number, the two
// operation grids and the landfill rows are drawn by stampaSaAut. The labels at 24.2, 14.9 and
// 14.0 mark the lines where the number and the grids go, so those heights must change in both
// places.
const std::vector<Voce> &vociSaAut()
{
    // The boxes have negative heights and stack without gaps: 24.0 less 11.5 gives 12.5, less 4
    // gives 8.5, less 2.5 gives 6.0, and the last ends at 3.5. Changing one height means moving
    // the top of every box below it and the entries inside.
    static const std::vector<Voce> v = {
        etichetta(1.6f, 24.2f, "n° progressivo Scheda AUT"),
        // The four boxes, each hanging from its top.
        riquadro(1.5f, 24.0f, 18, -11.5f),
        riquadro(1.5f, 12.5f, 18, -4),
        riquadro(1.5f, 8.5f, 18, -2.5f),
        riquadro(1.5f, 6.0f, 18, -2.5f),
        // Box A: the authorisation.
        etichetta(10.5f, 23.7f,
                  "Compilare una scheda AUT per ogni autorizzazione posseduta per operazioni di recupero o di "
                  "smaltimento",
                  "Fnt2", 8, 2),
        etichetta(2, 23.2f, "Estremi dell'autorizzazione o dell'atto di"),
        etichetta(2, 22.9f, "iscrizione per comunicazione in procedura"),
        etichetta(2, 22.6f, "semplificata"),
        campo(8.4f, 22.9f, "suEstremi"),
        etichetta(2, 22.0f, "Data di rilascio autorizzazione, o di"),
        etichetta(2, 21.7f, "presentazione della comunicazione per"),
        etichetta(2, 21.4f, "procedura semplificata o ultimo rinnovo"),
        campo(8, 22.0f, "suDataRil", Voce::DataBreve),
        etichetta(11.4f, 22.0f, "scadenza"),
        campo(13, 22.0f, "suDataScad", Voce::DataBreve),
        etichetta(2, 20.8f, "Ente che ha rilasciato l'autorizzazione"),
        campo(8, 20.8f, "suEnte", Voce::TraParentesi),
        etichetta(9, 20.8f, "Valori ammessi  [1] Provincia  [2] Regione  [3] Ministero Ambiente", "Fnt1", 7),
        etichetta(2, 20.2f, "Tipo di autorizzazione"),
        campo(6, 20.2f, "suTipo", Voce::TraParentesi),
        campo(8, 20.2f, "suRinnovo", Voce::Casella),
        etichetta(9, 20.2f,
                  "Barrare la casella se trattasi di rinnovo mediante autocertificazione per azienda dotata", "Fnt1",
                  7),
        etichetta(9, 19.9f, "di certificazione ambientale ISO 14000 o EMAS (art. 209 del D.lgs. 152/200 e s.m.i)",
                  "Fnt1", 7),
        etichetta(2, 19.6f, "Valori ammessi", "Fnt1", 7),
        etichetta(2, 19.3f,
                  "[1] Autorizzazione unica per nuovi impianti di recupero/smaltimento - Art. 208 D.Lgs. n. "
                  "152/2006 e s.m.i.",
                  "Fnt1", 7),
        etichetta(2, 19.0f,
                  "[2] Autorizzazione all'esercizio di operazioni di recupero e/o smaltimento dei rifiuti con "
                  "impianti mobili - Art. 208 c.15 D.Lgs. 152/2006 e s.m.i.",
                  "Fnt1", 7),
        etichetta(2, 18.7f,
                  "[3] Autorizzazione al trattamento di rifiuti liquidi in impianti di trattamento di acque reflue "
                  "urbane - Artt. 110 c.2 con provvedimento",
                  "Fnt1", 7),
        etichetta(2.4f, 18.4f, "secondo artt.208 oppure 29-ter e 213 del D.Lgs. 152/2006 e s.m.i.", "Fnt1", 7),
        etichetta(2, 18.1f,
                  "[4] Autorizzazione alla realizzazione di impianti di ricerca e sperimentazione - Art. 211 del "
                  "D.Lgs. n. 152/2006 e s.m.i.",
                  "Fnt1", 7),
        etichetta(2, 17.8f,
                  "[5] Autorizzazione Integrata Ambientale - Art. 29-ter e Art. 213 del D.Lgs. n. 152/2006 e s.m.i.",
                  "Fnt1", 7),
        etichetta(2, 17.5f,
                  "[6] Operazioni di recupero mediante Comunicazione in \"Procedura Semplificata\" - Artt. 214-216 "
                  "del D.Lgs. 152/2006 e s.m.i.",
                  "Fnt1", 7),
        etichetta(2.4f, 17.2f, "e autorizzazione unica ambientale (AUA) - DPR 13 marzo 2013 n. 59", "Fnt1", 7),
        etichetta(2, 16.9f,
                  "[7] Provvedimenti che autorizzano le operazioni di bonifica, ai sensi del comma 7 dell'art. 242 "
                  "del D.Lgs. 152/2006",
                  "Fnt1", 7),
        etichetta(2, 16.6f,
                  "[8] Autorizzazioni \"straordinarie\" art. 191 del D.Lgs. 152/2006 (attività svolte in regime di "
                  "ordinanza contingibile e urgente)",
                  "Fnt1", 7),
        etichetta(2, 16.3f,
                  "[9] Comunicazione al trattamento di rifiuti e materiali in impianti di trattamento di acque reflue "
                  "urbane - art. 110 c.3 del D.Lgs. 152/2006",
                  "Fnt1", 7),
        etichetta(2, 16.0f,
                  "L'autorizzazione contiene attività di recupero per le quali è stata prevista applicazione del c.3 "
                  "art. 184ter",
                  "Fnt1", 7),
        campo(14.5f, 16.0f, "suEoW", Voce::Casella),
        etichetta(2, 14.9f, "Operazioni di recupero autorizzate:", "Fnt2", 8),
        etichetta(2, 14.0f, "Operazioni di smaltimento autorizzate:", "Fnt2", 8),
        etichetta(2, 13.2f, "Barrare la cella se l'impianto svolge attività di gestione di:", "Fnt2", 8),
        campo(10.5f, 13.2f, "suVFU", Voce::Casella),
        etichetta(11.35f, 13.2f, "VFU Veicoli Fuori Uso"),
        campo(10.5f, 12.8f, "suRAEE", Voce::Casella),
        etichetta(11.35f, 12.8f, "RAEE Rifiuti apparecchiature elettriche ed elettroniche"),
        // Box B: the authorised capacities.
        etichetta(10.5f, 12.2f,
                  "Quantità autorizzata complessiva o la potenzialità nel caso di comunicazione in \"Procedura "
                  "Semplificata\"",
                  "Fnt2", 8, 2),
        etichetta(2, 11.8f,
                  "Esclusivamente per impianti autorizzati all'attività di Incenerimento o Coincenerimento, è "
                  "necessario barrare anche la cella relativa al tipo",
                  "Fnt1", 7),
        etichetta(2, 11.5f,
                  "impianto e qualificare in modo distinto per ciascuna tipologia di impianto le diverse capacità",
                  "Fnt1", 7),
        etichetta(2, 10.9f, "Capacità complessiva autorizzata (t/anno)"),
        numero(8, 10.9f, "incQta", "#,###"),
        campo(12, 10.9f, "Incenerimento", Voce::Casella),
        etichetta(12.8f, 10.9f, "Impianto di incenerimento"),
        etichetta(2, 10.5f, "Di cui:"),
        etichetta(3.4f, 10.5f, "Rifiuti pericolosi (t/anno):"),
        numero(8, 10.5f, "incRifP", "#,###"),
        etichetta(3.4f, 10.1f, "Rifiuti non pericolosi (t/anno):"),
        numero(8, 10.1f, "incRifNP", "#,###"),
        etichetta(2, 9.5f, "Capacità complessiva autorizzata (t/anno)"),
        numero(8, 9.5f, "conQta", "#,###"),
        campo(12, 9.5f, "Coincenerimento", Voce::Casella),
        etichetta(12.8f, 9.5f, "Impianto di coincenerimento"),
        etichetta(2, 9.1f, "Di cui:"),
        etichetta(3.4f, 9.1f, "Rifiuti pericolosi (t/anno):"),
        numero(8, 9.1f, "conRifP", "#,###"),
        etichetta(3.4f, 8.7f, "Rifiuti non pericolosi (t/anno):"),
        numero(8, 8.7f, "conRifNP", "#,###"),
        // Box C: the residual landfill capacity (its rows are drawn apart).
        etichetta(10.5f, 8.2f, "Capacità residua della discarica in metri cubi", "Fnt2", 8, 2),
        // Box D: the certifications.
        etichetta(10.5f, 5.7f, "Certificazioni", "Fnt2", 8, 2),
        etichetta(1.6f, 5.2f, "Certificazione EMAS", "Fnt2", 8),
        etichetta(2.5f, 4.8f, "Data 1a registrazione"),
        campo(6.1f, 4.8f, "emasData", Voce::DataBreve),
        etichetta(9.8f, 4.8f, "N. registrazione"),
        campo(12.5f, 4.8f, "emasNumb"),
        etichetta(1.6f, 4.2f, "Certificazione Iso 14000", "Fnt2", 8),
        etichetta(2.5f, 3.8f, "Data emissione corrente"),
        campo(6.1f, 3.8f, "iso14000", Voce::DataBreve),
    };
    return v;
}

// The labels over an operation grid: "R1" ... over the boxes of the grid text that
// begins at x 8. One "[ ]" of Fnt0 10 pt under 120 % is 0.76 cm wide; from the
// tenth label on the column moves 0.04 to the left.
void etichetteGriglia(PrintJob &job, const char *lettera, int n, float y)
{
    // Labels are numbered from 1 and n must equal the number of boxes asked of grigliaOperazioni
    // for the same grid, otherwise labels and boxes no longer match.
    for (int i = 1; i <= n; ++i) {
        // Label 1 stands at 8.25 and label 9 at 8.25 + 0.76 * 8 = 14.33; label 10 uses the other
        // base, 8.21 + 0.76 * 9 = 15.05, and label 15 reaches 18.85. The base and step hold only
        // for a grid text in Fnt0 10 pt beginning at x 8.
        const double x = (i <= 9 ? 8.25 : 8.21) + 0.76 * (i - 1);
        job.testo(x, y, QLatin1String(lettera) + QString::number(i), "Fnt1", 6);
    }
}

// The three landfill rows: a mark in the box of the row's class, its capacity.
void righeDiscarica(PrintJob &job, const Recordset &rs)
{
    // n is both the row and the suffix of the columns, crClass1 with crQta1 and so on. The rows
    // fall at 7.5, 7.0 and 6.5, inside the third box, which spans 8.5 to 6.0.
    for (int n = 1; n <= 3; ++n) {
        const float y = 7.5f - 0.5f * float(n - 1);
        // Tells a value that was read from one that was not. It is tested before each comparison,
        // so a class that cannot be read leaves the three boxes of the row unmarked.
        bool ok = false;
        // The row holds one class number, so at most one of its boxes is marked: 6 for hazardous,
        // 7 for non-hazardous, 8 for inert waste. Another number marks none.
        const int classe = prn::intero(rs.field(QStringLiteral("crClass%1").arg(n)), &ok);
        job.testo(1.6, y, QStringLiteral("Rif. pericolosi"), "Fnt1", 8);
        job.testo(4.0, y, casella(ok && classe == 6), "Fnt0", 10);
        job.testo(6.0, y, QStringLiteral("Rif. non pericolosi"), "Fnt1", 8);
        job.testo(9.0, y, casella(ok && classe == 7), "Fnt0", 10);
        job.testo(11.2, y, QStringLiteral("Inerti"), "Fnt1", 8);
        job.testo(12.4, y, casella(ok && classe == 8), "Fnt0", 10);
        // The capacity does not depend on the class: it is written even when no box of the row is
        // marked.
        job.testo(14.5, y, prn::formatta(rs.field(QStringLiteral("crQta%1").arg(n)), QStringLiteral("#,###")),
                  "Fnt0", 10);
    }
}

// ============================================================================ SA-RIC

const Cornice corniceSezRic{"CodFiscAnno2",
                            true,
                            {{"SEZIONE ANAGRAFICA", 25.1f, 0.5f, 14},
                             {"Scheda RIC - Riciclaggio", 24.6f, 0.4f, 10},
                             {"Compilare una scheda RIC per ogni tipo di Frazione trattata", 23.3f, 0.4f, 10}},
                            QStringLiteral("Scheda RIC")};

// The five quantity lines of a block (urban or packaging waste), hanging from `top`;
// the quantities end at 18, the units begin at 18.5.
void righeQuantitaRic(std::vector<Voce> &v, float top, const char *const qta[5], const char *const umi[5])
{
    // The block must come before its rows, since their heights are counted from it. The rows added
    // after this call hang from the same top until another block is pushed.
    v.push_back(blocco(top));
    v.push_back(etichettaRiga(5.5f, 1, "Quantità totale di rifiuto trattata nell'anno"));
    // This label runs over rows 2 and 3. The second half is given the smaller step 0.45, which
    // brings it closer to the first half than a full row would.
    v.push_back(etichettaRiga(5.5f, 2, "Quantità di scarti generati da trattamenti preliminari"));
    v.push_back(etichettaRiga(5.5f, 3, "all'operazione finale di riciclaggio", 0.45f));
    v.push_back(etichettaRiga(5.5f, 4, "Quantità totale trattata nell'operazione finale di riciclaggio"));
    v.push_back(etichettaRiga(5.5f, 5, "Quantità di scarti generati dall'operazione finale di riciclaggio"));
    v.push_back(etichettaRiga(5.5f, 6, "Quantità totale preparata per il riutilizzo"));
    // Row of each quantity. Row 3 is skipped because it only continues the label of row 2, so the
    // third quantity, k = 2, stands on row 4.
    const int righe[5] = {1, 2, 4, 5, 6};
    // qta[k] and umi[k] are a pair and are read at the same k, so both arrays must keep the order
    // of the labels above.
    for (int k = 0; k < 5; ++k) v.push_back(quantitaRiga(18, 18.5f, righe[k], qta[k], umi[k], CellaQuantita::sezRic()));
}

const std::vector<Voce> &vociSezRic()
{
    // The lambda is called on the spot and runs once, at the first call of the function; it lets
    // the list be built with loops and still be a constant afterwards.
    static const std::vector<Voce> v = [] {
        // Row numbers start again at each block, which is why row 1 occurs several times in this
        // list. Entries with a height of their own, such as the boxes, do not take part in that
        // count.
        std::vector<Voce> r = {
            blocco(24.5f),
            etichettaRiga(1.6f, 1, "n° progressivo Scheda RIC"),
            // The fraction.
            blocco(23.2f),
            etichettaRiga(1.6f, 1, "Indicare la frazione oggetto della scheda riciclaggio", 0.5f, "Fnt2", 8),
            campoRiga(10, 1, "scFraz", Voce::Valore, 0.5f, "Fnt2", 10),
            etichettaRiga(1.6f, 2, "(nel caso l'impianto tratti più frazioni presentare più schede)", 0.5f, "Fnt5", 8),
            // The legend of the fractions.
            blocco(22.2f),
            etichettaRiga(3.7f, 1, "Valori ammessi", 0.5f, "Fnt2", 8),
            etichettaRiga(10.6f, 1, "Codici EER", 0.5f, "Fnt2", 8),
            riquadro(1.8f, 21.6f, 6, 0.4f),
            riquadro(7.8f, 21.6f, 7.5f, 0.4f),
            blocco(21.8f),
        };
        // Fraction and its codes, side by side in the legend. The number is part of the text, so
        // the entries must stay in order, and a new one also needs the loop limit and the height
        // of the two boxes below changed.
        static const char *const frazioni[11][2] = {
            {"1) Vetro", "200102 - 150107 - 191205 - 150106"},
            {"2) Plastica", "200139 - 150102 - 191204 - 150105 - 150106"},
            {"3) Frazione organica", "200108 - 200201 - 200302"},
            {"4) Carta e cartone", "200101 - 150101 - 191201 - 150105 - 150106"},
            {"5) Legno", "150103 - 200138 - 191207 - 200137* - 191206*"},
            {"6) Metalli", "200140 - 150104 - 191202 - 191203 - 150106"},
            {"7) Prodotti tessili", "200110 - 200111 - 150109 - 191208"},
            {"8) Ingombranti misti", "200307"},
            {"9) Rifiuti da spazzamento stradale", "200303"},
            {"10) Oli e grassi commestibili", "200125"},
            {"11) Oli e grassi minerali", "200126*"},
        };
        // Rows hang from the block at 21.8: the first falls at 21.3 and the eleventh at 16.3, just
        // above the bottom of the boxes at 16.2.
        for (int k = 1; k <= 11; ++k) {
            r.push_back(etichettaRiga(1.9f, k, frazioni[k - 1][0]));
            r.push_back(etichettaRiga(7.9f, k, frazioni[k - 1][1]));
        }
        // The two boxes reach from 16.2 to 21.6, where the heading boxes begin, and they meet at x
        // = 1.8 + 6 = 7.8. Heading and body therefore read as one table of two columns.
        r.push_back(riquadro(1.8f, 16.2f, 6, 5.4f));
        r.push_back(riquadro(7.8f, 16.2f, 7.5f, 5.4f));
        // The operations.
        r.push_back(blocco(15.7f));
        r.push_back(etichettaRiga(1.6f, 1, "Per ogni frazione indicata indicare i seguenti dati", 0.5f, "Fnt2", 8));
        r.push_back(etichettaRiga(1.6f, 2, "Operazioni di recupero effettuate", 0.5f, "Fnt2", 8));
        r.push_back(etichettaRiga(1.6f, 3, "(uno o più valori possibili)", 0.5f, "Fnt5", 8));
        // Labels, columns and the two sets of positions are parallel arrays read at the same k. An
        // operation added to one must be added to the other three and to the loop limit.
        static const char *const operazioni[6] = {"R3", "R4", "R5", "R9", "R12", "R13"};
        static const char *const colonne[6] = {"scR3", "scR4", "scR5", "scR9", "scR12", "scR13"};
        // The marks of R12 and R13 stand 0.1 further right of their labels than the first four.
        const float xEtichetta[6] = {8, 9, 10, 11, 12, 13};
        const float xSegno[6] = {7.9f, 8.9f, 9.9f, 10.9f, 12.0f, 13.0f};
        // Each operation is a column of two rows: its name on row 2, level with the label of the
        // line, and its mark on row 3 beneath.
        for (int k = 0; k < 6; ++k) {
            r.push_back(etichettaRiga(xEtichetta[k], 2, operazioni[k], 0.5f, "Fnt2", 8));
            r.push_back(campoRiga(xSegno[k], 3, colonne[k], Voce::Casella, 0.5f, "Fnt4", 8));
        }
        // Urban waste and packaging waste.
        static const char *const ruQta[5] = {"scRuQta01", "scRuQta02", "scRuQta03", "scRuQta04", "scRuQta05"};
        // The suffix 01 to 05 follows the order of the quantity lines in righeQuantitaRic, not
        // their row numbers: scRuUmi03 goes with scRuQta03 on row 4.
        static const char *const ruUmi[5] = {"scRuUmi01", "scRuUmi02", "scRuUmi03", "scRuUmi04", "scRuUmi05"};
        static const char *const riQta[5] = {"scRiQta01", "scRiQta02", "scRiQta03", "scRiQta04", "scRiQta05"};
        static const char *const riUmi[5] = {"scRiUmi01", "scRiUmi02", "scRiUmi03", "scRiUmi04", "scRiUmi05"};
        // Set by its own height and not by the block in force, so it may be added before
        // righeQuantitaRic opens the new one.
        r.push_back(etichetta(2.5f, 11.5f, "Rifiuti urbani"));
        // Both blocks are built with the same offsets from their top: the title 1.7 below it and
        // the bottom of the frame 3.1 below, so 11.5 and 10.1 here, 7.8 and 6.4 for the second. To
        // move a block, change its three heights by the same amount.
        righeQuantitaRic(r, 13.2f, ruQta, ruUmi);
        r.push_back(riquadro(1.5f, 10.1f, 18, 3));
        r.push_back(etichetta(2.0f, 7.8f, "Rifiuti di imballaggio"));
        righeQuantitaRic(r, 9.5f, riQta, riUmi);
        r.push_back(riquadro(1.5f, 6.4f, 18, 3));
        return r;
    }();
    return v;
}

// ============================================================================ MAT

const Cornice corniceMat{"CodFisc2",
                         true,
                         {{"COMUNICAZIONE RIFIUTI", 25.1f, 0.5f, 14},
                          {"SCHEDA MATERIALI SECONDARI", 24.0f, 0.5f, 14},
                          {"AI SENSI DELL'ART. 184-TER DEL D.LGS.N. 152/2006", 23.6f, 0.4f, 8},
                          {"Materiali prodotti", 22.0f, 0.4f, 8}},
                         QStringLiteral("Scheda MAT")};

const std::vector<Voce> &vociMat()
{
    // Built once by the lambda. All the rows have one form, so three parallel arrays and a loop
    // take the place of seventy-two written entries.
    static const std::vector<Voce> v = [] {
        // The place in this array ties a material to its columns: the first is msQta01 and
        // msUmi01, the last msQta24 and msUmi24. Reordering the names alone would print quantities
        // beside the wrong material. The two literals in parentheses are joined by the compiler
        // into one name, the twenty-second.
        static const char *const nomi[24] = {"Ammendante compostato verde",
                                             "Ammendante compostato misto",
                                             "Ammendante compostato con fanghi",
                                             "Altri ammendanti",
                                             "Digestato",
                                             "Aggregati recuperati",
                                             "Rottami di alluminio",
                                             "Rottami di vetro",
                                             "Rottami ferro e acciaio",
                                             "Rottami di rame",
                                             "Carta e cartone",
                                             "Plastica",
                                             "Legno e sughero",
                                             "CSS - combustibile",
                                             "Tessile",
                                             "Gomma",
                                             "Cuoio",
                                             "Materiali ceramici",
                                             "Correttivi da fanghi",
                                             "Altri fertilizzanti",
                                             "Granulato di conglomerato bituminoso",
                                             ("Materiali secondari derivanti dal recupero di prodotti assorbenti per la "
                                              "persona"),
                                             "Gomma vulcanizzata da PFU",
                                             "Altro"};
        // Written out in full because the entries need column names that outlive the building of
        // the list; string literals last as long as the program.
        static const char *const qta[24] = {"msQta01", "msQta02", "msQta03", "msQta04", "msQta05", "msQta06",
                                            "msQta07", "msQta08", "msQta09", "msQta10", "msQta11", "msQta12",
                                            "msQta13", "msQta14", "msQta15", "msQta16", "msQta17", "msQta18",
                                            "msQta19", "msQta20", "msQta21", "msQta22", "msQta23", "msQta24"};
        static const char *const umi[24] = {"msUmi01", "msUmi02", "msUmi03", "msUmi04", "msUmi05", "msUmi06",
                                            "msUmi07", "msUmi08", "msUmi09", "msUmi10", "msUmi11", "msUmi12",
                                            "msUmi13", "msUmi14", "msUmi15", "msUmi16", "msUmi17", "msUmi18",
                                            "msUmi19", "msUmi20", "msUmi21", "msUmi22", "msUmi23", "msUmi24"};
        // Top of the table. With a step of 0.5, row i falls at 21.8 - 0.5 * i: the first at 21.3,
        // the last at 9.8. The frame closes at 9.3, so it leaves half a unit below the last row.
        std::vector<Voce> r = {blocco(21.8f)};
        // Counts from 1 because i is also the row number, and row 0 would fall on the top of the
        // block; the arrays are therefore read at i - 1.
        for (int i = 1; i <= 24; ++i) {
            // Row 22 carries the longest name, and the label must end before "quantità", which
            // begins at 12; it is set in 7 pt where the others have 8.
            r.push_back(etichettaRiga(2, i, nomi[i - 1], 0.5f, "Fnt1", i == 22 ? 7 : 8));
            r.push_back(etichettaRiga(12, i, "quantità"));
            // Quantity and unit have the same anchors on every row, 16.5 and 17.5, with the cell
            // style of this sheet, which is not the one righeQuantitaRic uses.
            r.push_back(quantitaRiga(16.5f, 17.5f, i, qta[i - 1], umi[i - 1], CellaQuantita::mat()));
        }
        // The frame reaches from below the 24th row up to the band at 22.0.
        r.push_back(riquadro(1.5f, 21.8f - 0.5f * 25, 18, 0.5f * 25 + 0.2f));
        return r;
    }();
    return v;
}

} // namespace

void stampaSA1(PrintJob &job)
{
    // Places are looked up with outer joins: a declaration whose places are empty or
    // unknown still prints, the names blank.
    Recordset rs = job.apriRs(QStringLiteral(
        "SELECT SezAnag.*, Province.prvDesc, Comuni.comDesc, Province_1.prvDesc AS slPrvDesc, "
        "Comuni_1.comDesc AS slComDesc FROM SezAnag "
        "LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat "
        "LEFT JOIN Comuni ON SezAnag.comIstat = Comuni.comIstat AND SezAnag.prvIstat = Comuni.prvIstat "
        "LEFT JOIN Province AS Province_1 ON SezAnag.slPrvIstat = Province_1.prvIstat "
        "LEFT JOIN Comuni AS Comuni_1 ON SezAnag.slPrvIstat = Comuni_1.prvIstat "
        "AND SezAnag.slComIstat = Comuni_1.comIstat "
        "WHERE SezAnag.saID = ?"),
        {Value(job.prnSaID)});
    // Leaves before a page is opened, so an unknown declaration prints nothing at all, not even an
    // empty frame.
    if (rs.EOF_()) return;
    // The same frame must be given to apriPagina and chiudiPagina, and everything on the page is
    // drawn between the two calls.
    apriPagina(job, corniceSA1);
    disegnaVoci(job, &rs, vociSA1());
    // Prefix and number are two columns shown as one value, which a table entry cannot do. The
    // height 19.3 is that of the label in vociSA1, and 14.8 on the next line that of the
    // registered office.
    job.testo(14, 19.3f, telefono(rs, "prefTel", "telefono"), "Fnt0", 10);
    job.testo(14, 14.8f, telefono(rs, "slPrefTel", "slTelefono"), "Fnt0", 10);
    chiudiPagina(job, corniceSA1);
}

void stampaSaAut(PrintJob &job)
{
    // One page for each authorisation of the declaration. Ordering by suID keeps the sheet numbers
    // the same from one printing to the next, as long as the rows do not change.
    Recordset rs = job.apriRs(QStringLiteral("SELECT * FROM SaAut WHERE saID = ? ORDER BY suID"), {Value(job.prnSaID)});
    int contatore = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // The number printed is the place of the row in this order, starting at 1, and not the key
        // suID, so it has no gaps when keys do.
        ++contatore;
        apriPagina(job, corniceSaAut);
        // Set again for each page, after apriPagina, so that no page depends on the height the one
        // before left behind.
        job.topY = 24.7f;
        job.testo(6.0, 24.2f, prn::progressivo(contatore), "Fnt0", 10);
        disegnaVoci(job, &rs, vociSaAut());
        // Every box of both grids is written again on each page: nothing carries over.
        etichetteGriglia(job, "R", 13, 15.3f);
        job.testo(8.0, 14.9f, prn::grigliaOperazioni(rs.field(QStringLiteral("suRecupero")), 13), "Fnt0", 10);
        etichetteGriglia(job, "D", 15, 14.4f);
        job.testo(8.0, 14.0f, prn::grigliaOperazioni(rs.field(QStringLiteral("suSmaltimento")), 15), "Fnt0", 10);
        // Drawn apart from the table because each mark depends on comparing a class number, and
        // the column names are formed from the row number.
        righeDiscarica(job, rs);
        chiudiPagina(job, corniceSaAut);
    }
    // The caller finds topY at 24.7 whatever happened above, even when the declaration has no
    // authorisation and the loop never ran.
    job.topY = 24.7f;
}

void stampaSezRic(PrintJob &job)
{
    // Sheets come out grouped by fraction, and scID settles the order between sheets of the same
    // fraction, so the numbering below is repeatable.
    Recordset rs = job.apriRs(QStringLiteral("SELECT * FROM SezRic WHERE saID = ? ORDER BY scFraz, scID"),
                              {Value(job.prnSaID)});
    int contatore = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Counts over the whole declaration and does not start again when the fraction changes:
        // two sheets for glass and one for plastic are numbered 1, 2 and 3.
        ++contatore;
        apriPagina(job, corniceSezRic);
        // Stands beside "n° progressivo Scheda RIC", which is row 1 of the block at 24.5 and so
        // falls at 24.0. If that block moves, this height has to follow.
        job.testo(6.0, 24.0f, prn::progressivo(contatore), "Fnt0", 10);
        disegnaVoci(job, &rs, vociSezRic());
        chiudiPagina(job, corniceSezRic);
    }
}

void stampaMat(PrintJob &job)
{
    // The quantities and units of the 24 materials are columns of the declaration's own row, so
    // there is a single page and no loop over records.
    Recordset rs = job.apriRs(QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?"), {Value(job.prnSaID)});
    // Only a missing declaration stops the page. The quantities are not examined, so a declaration
    // without materials still prints the sheet with all its labels.
    if (rs.EOF_()) return;
    apriPagina(job, corniceMat);
    disegnaVoci(job, &rs, vociMat());
    chiudiPagina(job, corniceMat);
}
