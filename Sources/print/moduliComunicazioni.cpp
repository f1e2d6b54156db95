// The RT, DR, TE and MG modules of the vehicle, packaging and RAEE communications:
// one printer per module kind, the differences between the families in one table.
#include "stampeComunicazioni.h"
#include "stampeRifiuti.h"

#include "lookups.h"
#include "modFunz.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// Decodes this file's narrow literals as UTF-8. It is needed for texts with accented letters and
// for those the family table keeps as char pointers.
QString u(const char *t) { return QString::fromUtf8(t); }

// ---- the families ------------------------------------------------------------------------

// Row 1 of a module page: the sheet's name, the RAEE category, or nothing.
enum class RigaRiferimento { Nessuna, Scheda, Categoria };
// The origin line of an RT page.
enum class OrigineRT { Privati, Superfici, CodiceRaee };

// The fixed texts of one module kind. cornice() turns bande and piede into the page frame, while
// numero goes to the counter row drawn by intestazione.
struct TestiModuloFam {
    std::vector<Cornice::Titolo> bande;
    const char *numero;     // "n° progressivo Modulo RT-VEIC" ...
    const char *piede;      // foot label
};

// The family functions below fill this by position. A field added or moved here has to be added or
// moved in all three, and two neighbouring const char * fields swapped by mistake would still
// compile.
struct DescrittoreFamiglia {
    // tables and keys (constants of this file, never data)
    const char *sezione;        // SezVfu
    // Used on both sides of the join (S.key = M.key), so the sheet table and the module table must
    // share this column name.
    const char *chiaveSezione;  // vfuID
    const char *moduli;         // ModVfu
    // Identifies a module, joins its operation rows under the same name, and closes the sort
    // orders that list whole modules, so equal codes keep a fixed sequence.
    const char *chiaveModulo;   // mvID
    const char *righe;          // RecModVfu
    // One column with several readings: on RT pages a yes/no for vehicles, 1 or 2 for packaging,
    // and an origin code for RAEE. On packaging DR pages it is the aluminium mark.
    const char *flag;           // Privati / mbFlag
    const char *categoria;      // the sheet column shown as category (RAEE), else nullptr
    FamigliaMG mg;
    RigaRiferimento riferimento;
    // RT
    TestiModuloFam rt;
    // Ascending order of the stored value: -1 comes before 0, and 0 before 1. When false, modules
    // of one code follow their key.
    bool rtPerFlag;             // within a code, by the flag (private persons first)
    OrigineRT origine;
    float yBandaOrigine;
    // Lower edge and height. The sums place the upper edge at 9.3 + 1.1 = 10.4 for vehicles and
    // packaging, and at 9.2 + 1.3 = 10.5 for RAEE.
    float yBoxQuantita, hBoxQuantita;
    // DR
    TestiModuloFam dr;
    // Packaging puts it at 23.95 instead of 23.5 to leave room for the aluminium row at 23.6. It
    // can sit so close to the reference row at 24.0 because packaging prints no reference.
    float yNumeroDr;            // the row of the counter
    bool rigaAlluminio;
    const char *sedeDr;
    // TE
    TestiModuloFam te;
    // Passed on to stampaElencoVettori: 7 in the two families with a band text, 9 in RAEE, which
    // has none.
    int capacitaTe;
    const char *bandaTe;        // "" for none
};

const DescrittoreFamiglia &famVeicoli()
{
    // A function-local static is built on the first call and lives until the program ends, so the
    // references and char pointers handed out stay valid for the whole print job.
    static const DescrittoreFamiglia d{
        "SezVfu", "vfuID", "ModVfu", "mvID", "RecModVfu", "Privati", nullptr, FamigliaMG::VeicoliImballaggi,
        RigaRiferimento::Scheda,
        {{{"COMUNICAZIONE VEICOLI FUORI USO", 25.1f, 0.5f, 14},
          {"Modulo RT-VEIC - Rifiuti da veicoli ricevuto da terzi", 24.6f, 0.4f, 8}},
         "n° progressivo Modulo RT-VEIC",
         "Scheda RT-VEIC"},
        true, OrigineRT::Privati, 22.2f, 9.3f, 1.1f,
        {{{"COMUNICAZIONE VEICOLI FUORI USO", 25.1f, 0.5f, 12},
          {"Modulo DR-VEIC - Destinazione del Rifiuto", 24.6f, 0.4f, 8}},
         "n° progressivo Modulo DR-VEIC",
         "Scheda DR-VEIC"},
        23.5f, false, "Sede dell'unità locale di destinazione (se di destinazione nazionale):",
        {{{"COMUNICAZIONE VEICOLI FUORI USO", 25.1f, 0.5f, 14},
          {"Modulo TE-VEIC - Elenco dei trasportatori cui è stato affidato il rifiuto", 24.6f, 0.4f, 8}},
         "n° progressivo Modulo TE-VEIC",
         "Scheda TE-VEIC"},
        7, "Elenco vettori utilizzati"};
    return d;
}

const DescrittoreFamiglia &famImballaggi()
{
    // Packaging carries a third title band, which is why its band heights differ from the other
    // families. It has no reference row, and its RT pages are not sorted by the flag.
    static const DescrittoreFamiglia d{
        "SezImb", "siID", "ModImb", "mbID", "RecModImb", "mbFlag", nullptr, FamigliaMG::VeicoliImballaggi,
        RigaRiferimento::Nessuna,
        {{{"COMUNICAZIONE IMBALLAGGI", 25.1f, 0.5f, 14},
          {"Sezione gestori rifiuti di imballaggio", 24.4f, 0.4f, 8},
          {"Modulo RT-IMB - Rifiuti da imballaggi ricevuti da terzi", 23.8f, 0.4f, 8}},
         "n° progressivo Modulo RT-IMB",
         "Scheda RT-IMB"},
        false, OrigineRT::Superfici, 22.2f, 9.3f, 1.1f,
        {{{"COMUNICAZIONE IMBALLAGGI", 25.1f, 0.5f, 12},
          {"Sezione gestori rifiuti di imballaggio", 24.7f, 0.4f, 8},
          {"Modulo DR-IMB - Rifiuti da imballaggi conferiti a terzi", 24.3f, 0.4f, 8}},
         "n° progressivo Modulo DR-IMB",
         "Scheda DR-IMB"},
        23.95f, true, "Sede dell'unità locale di destinazione (se di destinazione nazionale):",
        {{{"COMUNICAZIONE IMBALLAGGI", 25.1f, 0.5f, 14},
          {"Sezione gestori rifiuti di imballaggio", 24.6f, 0.4f, 8},
          {"Modulo TE-IMB - Rifiuti di imballaggio trasportati da terzi", 24.1f, 0.4f, 8}},
         "n° progressivo Modulo TE-IMB",
         "Scheda TE-IMB"},
        7, "Elenco vettori utilizzati"};
    return d;
}

const DescrittoreFamiglia &famRaee()
{
    // RAEE shares the RT sort by flag with vehicles but prints the flag as a code. Its reference
    // row shows the category instead of the sheet name.
    static const DescrittoreFamiglia d{
        "SezRaee", "srID", "ModRaee", "msrID", "RecModRaee", "Privati", "srRAEE", FamigliaMG::Raee,
        RigaRiferimento::Categoria,
        {{{"COMUNICAZIONE RAEE", 25.1f, 0.5f, 14},
          {"Modulo RT-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche ricevuti da terzi", 24.6f, 0.4f,
           8}},
         "n° progressivo Modulo RT-RAEE",
         "Modulo RT-RAEE"},
        true, OrigineRT::CodiceRaee, 22.0f, 9.2f, 1.3f,
        {{{"COMUNICAZIONE RAEE", 25.1f, 0.5f, 12},
          {"Modulo DR-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche conferiti a terzi", 24.6f, 0.4f,
           8}},
         "n° progressivo Modulo DR-RAEE",
         "Modulo DR-RAEE"},
        23.5f, false, "Sede impianto di destinazione (se di destinazione nazionale):",
        {{{"COMUNICAZIONE RAEE", 25.1f, 0.5f, 14},
          {"Modulo TE-RAEE - Rifiuti da apparecchiature elettriche ed elettroniche trasportati a terzi", 24.6f, 0.4f,
           8}},
         "n° progressivo Modulo TE-RAEE",
         "Modulo TE-RAEE"},
        9, ""};
    return d;
}

const DescrittoreFamiglia &famiglia(const SchedaModuli &s)
{
    // The kind is tested first, so s.famiglia is not consulted for a RAEE sheet. Among the others,
    // whatever is not packaging counts as a vehicle sheet.
    if (s.tipo == SchedaModuli::Raee) return famRaee();
    return imballaggi(s.famiglia) ? famImballaggi() : famVeicoli();
}

// The sheet filter of the family: the vehicle sheet's kind, nothing for packaging,
// the RAEE kind and category. Appends its values.
QString filtroScheda(const SchedaModuli &s, Params &p)
{
    // The two values go in the order of the two question marks. The caller must have added the
    // saID beforehand and adds anything that follows afterwards.
    if (s.tipo == SchedaModuli::Raee) {
        p << Value(s.raee.tipo) << Value(s.raee.categoria);
        return QStringLiteral(" AND S.srTipo = ? AND S.srRAEE = ?");
    }
    if (imballaggi(s.famiglia)) return QString();
    // The enumerator's number is compared with the stored vfuTipo, so renumbering FamigliaVeicImb
    // would select the wrong sheets.
    p << Value(int(s.famiglia));
    return QStringLiteral(" AND S.vfuTipo = ?");
}

// The module rows of one kind with their counterpart names; `operazioni` adds the
// operation rows (one row per operation, Null columns for a module without any).
Recordset apriModuli(PrintJob &job, const SchedaModuli &s, int tipoMod, bool operazioni, const QString &ordine)
{
    // The table and column names are spliced into the SQL text and must come from the constants
    // above. Values travel as parameters.
    const DescrittoreFamiglia &d = famiglia(s);
    const QString sez = QLatin1String(d.sezione), ks = QLatin1String(d.chiaveSezione);
    const QString mod = QLatin1String(d.moduli), km = QLatin1String(d.chiaveModulo);
    // The aliases give each family the same field names, so the page functions read modID, flag or
    // qtaMod without knowing which tables are behind them.
    QString sql = QStringLiteral("SELECT M.%1 AS modID, M.rifCod AS rifCod, M.%2 AS flag, M.codFisc AS codFisc, "
                                 "M.ragSoc AS ragSoc, P.prvDesc AS prvDesc, C.comDesc AS comDesc, M.via AS via, "
                                 "M.civico AS civico, M.cap AS cap, N.nazDesc AS nazDesc, M.regCE AS regCE, "
                                 "M.qtaMod AS qtaMod, M.umiMod AS umiMod, M.discDep AS discDep")
                      .arg(km, QLatin1String(d.flag));
    if (operazioni)
        sql += QStringLiteral(", R.Posizione AS Posizione, R.Codice AS Codice, R.qta AS qta, R.umi AS umi");
    // Outer joins keep a module whose province, municipality or country is not filled in; its page
    // then has those names empty. The municipality is matched on province and municipality code
    // together, so a code found in two provinces does not double the row and with it the page.
    sql += QStringLiteral(" FROM ((((%1 S INNER JOIN %2 M ON S.%3 = M.%3) "
                          "LEFT JOIN Province P ON M.prvIstat = P.prvIstat) "
                          "LEFT JOIN Comuni C ON (M.comIstat = C.comIstat) AND (M.prvIstat = C.prvIstat)) "
                          "LEFT JOIN Nazioni N ON M.nazID = N.nazID)")
               .arg(sez, mod, ks);
    // Each operation repeats the module's columns, which lets stampaModDR draw a page heading from
    // the first row of a module.
    if (operazioni) sql += QStringLiteral(" LEFT JOIN %1 R ON M.%2 = R.%2").arg(QLatin1String(d.righe), km);
    // Parameters follow the question marks from left to right. For RAEE that is saID, kind,
    // category, module type; for packaging just saID and module type.
    Params p{Value(job.prnSaID)};
    sql += QStringLiteral(" WHERE S.saID = ?") + filtroScheda(s, p) + QStringLiteral(" AND M.tipoMod = ?");
    p << Value(tipoMod);
    sql += QStringLiteral(" ORDER BY ") + ordine;
    return job.apriRs(sql, p);
}

QString nomeScheda(FamigliaVeicImb f)
{
    // A family without a sheet name gives an empty text. Packaging does not get here, because its
    // reference row is Nessuna.
    switch (f) {
    case FamigliaVeicImb::Aut: return QStringLiteral("AUT");
    case FamigliaVeicImb::Rot: return QStringLiteral("ROT");
    case FamigliaVeicImb::Fra: return QStringLiteral("FRA");
    default: return QString();
    }
}

// Row 1 (reference) at yRif and the counter row at yNum: the counter label, the
// number "00000", "Codice rifiuto" and the code (at xCodice).
void intestazione(PrintJob &job, const DescrittoreFamiglia &d, const TestiModuloFam &t, const SchedaModuli &s,
                  int numero, const QString &rifCod, float yRif, float yNum, double xCodice)
{
    // yRif matters just for the first two cases; with Nessuna the row stays blank and the counter
    // row below is drawn as usual.
    switch (d.riferimento) {
    case RigaRiferimento::Scheda:
        job.testo(12.5, yRif, QStringLiteral("Riferimento scheda"), "Fnt1", 8);
        job.testo(15.5, yRif, nomeScheda(s.famiglia), "Fnt0", 10);
        break;
    case RigaRiferimento::Categoria:
        job.testo(12.5, yRif, QStringLiteral("Categoria RAEE"), "Fnt1", 8);
        job.testo(15.5, yRif, catRaee(s.raee.categoria), "Fnt0", 10);
        break;
    case RigaRiferimento::Nessuna: break;
    }
    job.testo(1.6, yNum, u(t.numero), "Fnt1", 8);
    // Padded to five digits: module 12 is printed as 00012.
    job.testo(6.5, yNum, prn::progressivo(numero, 5), "Fnt0", 10);
    job.testo(12.5, yNum, QStringLiteral("Codice rifiuto"), "Fnt1", 8);
    job.testo(xCodice, yNum, rifCod, "Fnt0", 10);
}

// Opening and closing a page must receive equal frames. DR builds one in apriPaginaDR and another
// in stampaModDR, both from d.dr, so they agree.
Cornice cornice(const TestiModuloFam &t) { return Cornice{"CodFisc2", true, t.bande, u(t.piede)}; }

// The unit brings its own leading space, so the two parts are simply joined. A Null or zero
// quantity gives no figure, but a known unit is still appended.
QString testoQuantita(const Recordset &rs)
{
    return formattaNumero(rs.field(QStringLiteral("qtaMod")), QStringLiteral(".000"))
           + unitaMisura(rs.field(QStringLiteral("umiMod")));
}

QString val(const Recordset &rs, const char *c) { return nullToStr(rs.field(QLatin1String(c))); }

// ---- RT ------------------------------------------------------------------------------------

void origineRT(PrintJob &job, const DescrittoreFamiglia &d, const Recordset &rs)
{
    const Value flag = rs.field(QStringLiteral("flag"));
    bool valido = false;
    // An unusable flag returns 0, which is also a real value here. The boxes therefore test valido
    // as well as the number.
    const int v = prn::intero(flag, &valido);
    switch (d.origine) {
    case OrigineRT::Privati:
        job.testo(1.6, 21.2f, QStringLiteral("Privati:"), "Fnt1", 8);
        // Any value other than 0 ticks the box, so a yes stored as -1 and one stored as 1 print
        // alike.
        job.testo(3.0, 21.2f, casella(valido && v != 0), "Fnt0", 10);
        break;
    case OrigineRT::Superfici:
        job.testo(3.0, 21.2f, QStringLiteral("Da superficie pubblica"), "Fnt2", 8);
        // Here the exact number counts: 1 ticks public, 2 ticks private, and 0, Null or another
        // value leaves both boxes empty.
        job.testo(7.0, 21.2f, casella(valido && v == 1), "Fnt0", 10);
        job.testo(10.5, 21.2f, QStringLiteral("Da superficie privata"), "Fnt2", 8);
        job.testo(14.5, 21.2f, casella(valido && v == 2), "Fnt0", 10);
        break;
    case OrigineRT::CodiceRaee:
        // The sign is dropped, so a yes stored as -1 prints [1], which the legend beside it reads
        // as Privati.
        job.testo(1.6, 21.2f, QStringLiteral("Soggetto che ha conferito il rifiuto: "), "Fnt1", 8);
        // A Null origin (never written by the windows or the import) prints an empty mark.
        job.testo(6.5, 21.2f, valido ? QStringLiteral("[%1]").arg(std::abs(v)) : QStringLiteral("[ ]"), "Fnt0", 10);
        job.testo(7.5, 21.2f, QStringLiteral("[0] Impresa o Ente     [1] Privati     [2] Distributori"), "Fnt1", 8);
        break;
    }
}

// One constant serves the RT pages of all three families. The DR block is built per family
// instead, because the wording of its site line differs.
const BloccoControparte controparteRT{20.4f,
                                      "Impresa o Ente che ha conferito il rifiuto",
                                      "Fnt2",
                                      18.0f,
                                      "Sede unità locale di provenienza del rifiuto (se di provenienza nazionale):",
                                      "Fnt1",
                                      0.5f,
                                      false};

// Draws one complete page from the current row, opening and closing it itself. Heights count
// upwards from the foot, so the blocks run from large y to small.
void paginaRT(PrintJob &job, const DescrittoreFamiglia &d, const SchedaModuli &s, const Recordset &rs, int numero)
{
    const Cornice c = cornice(d.rt);
    apriPagina(job, c);
    job.topY = 24.0f;
    intestazione(job, d, d.rt, s, numero, val(rs, "rifCod"), 23.5f, 23.0f, 15.5);
    job.titoloSezione(QStringLiteral("Origine del rifiuto"), d.yBandaOrigine, 0.4f, 8);
    origineRT(job, d, rs);
    job.disegnaRiquadro(21.0f, 0.6f, 18, 1.5f);
    disegnaControparte(job, rs, controparteRT);
    // The boxes are stacked edge to edge: the next one has its top at 13.0 + 1.7 = 14.7, this
    // one's lower edge, and the one after it at 10.8 + 2.2 = 13.0. A changed height must be
    // carried through to its neighbours.
    job.disegnaRiquadro(14.7f, 5.6f, 18, 1.5f);
    // foreign origin
    job.topY = 14.8f;
    job.testo(1.8, 14.3f, u("Nel caso in cui il rifiuto sia di provenienza non nazionale indicare:"), "Fnt2", 8);
    job.testo(2.2, 13.8f, QStringLiteral("Paese estero (di provenienza)"), "Fnt2", 8);
    job.testo(8.0, 13.8f, val(rs, "nazDesc"), "Fnt0", 10);
    job.testo(2.2, 13.3f, QStringLiteral("Codice Regolamento (CE) 1013/2006"), "Fnt1", 8);
    job.testo(8.0, 13.3f, val(rs, "regCE"), "Fnt0", 10);
    job.disegnaRiquadro(13.0f, 1.7f, 18, 1.5f);
    // treatment of foreign waste
    job.topY = 13.0f;
    job.testo(1.8, 12.5f, u("Indicare la tipologia di trattamento prevista sui rifiuti ricevuti dall'estero"), "Fnt2",
              8);
    bool valido = false;
    const int tratt = prn::intero(rs.field(QStringLiteral("discDep")), &valido);
    // The options, each named as the module windows name the type (the rows of the list).
    static const struct {
        // valore is the stored type this place stands for. The places run 1, 2, 4 on the first row
        // and 3, 5 on the second, so position must not be taken for value.
        float y, xEtichetta, xMarchio;
        int valore;
    } opzioni[] = {{12.0f, 2.2f, 5.2f, 1}, {12.0f, 7.2f, 11.8f, 2}, {12.0f, 13.2f, 15.5f, 4},
                   {11.5f, 2.2f, 5.2f, 3}, {11.5f, 7.2f, 11.8f, 5}};
    // A newly named type stops the build until it gets a place here. The check compares the number
    // of entries, not their values.
    static_assert(std::size(opzioni) == TipiTrattamentoNominati);
    // Null and 0 mean that no type was chosen; starting from true keeps them from being printed as
    // an unnamed type.
    bool nominato = !valido || tratt == 0;
    for (const auto &o : opzioni) {
        job.testo(o.xEtichetta, o.y, nomeTipoTrattamento(o.valore), "Fnt1", 8);
        job.testo(o.xMarchio, o.y, casella(valido && tratt == o.valore), "Fnt0", 10);
        nominato = nominato || tratt == o.valore;
    }
    // A stored type none of the options names is printed as the window shows it
    // ("tipologia n. 7"), ticked, in the free place of the second row.
    if (!nominato) {
        // With type 7, for example, the loop ticks none of the five options and nominato stays
        // false, so its text and a ticked box go here, at x 13.2 and 15.5.
        job.testo(13.2, 11.5f, testoTipoTrattamento(tratt), "Fnt1", 8);
        job.testo(15.5, 11.5f, casella(true), "Fnt0", 10);
    }
    job.disegnaRiquadro(10.8f, 2.2f, 18, 1.5f);
    // quantity
    job.topY = 10.5f;
    job.testo(1.6, 10.0f, u("Quantità ricevuta nell'anno:"), "Fnt2", 8);
    job.testo(2.0, 9.5f, testoQuantita(rs), "Fnt0", 10);
    job.disegnaRiquadro(d.yBoxQuantita, d.hBoxQuantita, 18, 1.5f);
    chiudiPagina(job, c);
}

// ---- DR ------------------------------------------------------------------------------------

const BloccoControparte controparteDR(const DescrittoreFamiglia &d)
{
    // d.sedeDr points to a literal in the static family table, so the returned block can outlive
    // this call.
    return BloccoControparte{23.0f, "Soggetto destinatario del rifiuto:", "Fnt2", 21.0f, d.sedeDr, "Fnt2", 0.5f, false};
}

// Draws the fixed part of a DR page and leaves it open. stampaModDR adds the quantities row by row
// and closes the page when the module changes or the rows end.
void apriPaginaDR(PrintJob &job, const DescrittoreFamiglia &d, const SchedaModuli &s, const Recordset &rs, int numero,
                  const CodiciDestinazione &codici)
{
    apriPagina(job, cornice(d.dr));
    job.topY = 24.5f;
    intestazione(job, d, d.dr, s, numero, val(rs, "rifCod"), 24.0f, d.yNumeroDr, 15.0);
    // The flag that tells the kind of surface on packaging RT pages is read here as the aluminium
    // mark. Its row fits between the counter at 23.95 and the section title at 23.0.
    if (d.rigaAlluminio) {
        job.testo(1.6, 23.6f, u("Se il codice è 150104, barrare se si tratta di Alluminio"), "Fnt1", 8);
        bool valido = false;
        const int f = prn::intero(rs.field(QStringLiteral("flag")), &valido);
        // Any value but 0 is a yes, as the window shows it and the file writes it.
        job.testo(9.5, 23.6f, casella(valido && f != 0), "Fnt0", 10);
    }
    job.titoloSezione(QStringLiteral("Destinazione del rifiuto"), 23.0f, 0.4f, 8);
    disegnaControparte(job, rs, controparteDR(d));
    job.topY = 17.2f;
    job.testo(1.8, 16.6f, u("Nel caso in cui il rifiuto abbia destinazione non nazionale indicare:"), "Fnt2", 8);
    job.testo(2.2, 16.0f, QStringLiteral("Paese estero (di destinazione)"), "Fnt2", 8);
    job.testo(8.0, 16.0f, val(rs, "nazDesc"), "Fnt0", 10);
    job.testo(2.2, 15.4f, QStringLiteral("Codice Regolamento (CE) 1013/2006"), "Fnt1", 8);
    job.testo(8.0, 15.4f, val(rs, "regCE"), "Fnt0", 10);
    // Reaches up to 14.7 + 8.3 = 23.0, the height of the section title, and its lower edge is the
    // top of the operations box.
    job.disegnaRiquadro(14.7f, 8.3f, 18, 1.5f);
    // totals
    job.topY = 14.7f;
    job.testo(1.6, 14.2f, u("Quantità totale conferita nell'anno:"), "Fnt1", 8);
    job.testo(2.0, 13.9f, testoQuantita(rs), "Fnt0", 10);
    // the operation list
    job.topY = 13.5f;
    job.testo(10.5, 13.0f, u("Quantità conferita nell'anno, ripartita per destinazione del rifiuto"), "Fnt2", 8, 2);
    job.testo(10.5, 12.5f, QStringLiteral("Destinazione del rifiuto"), "Fnt1", 8, 2);
    job.testo(2.0, 12.0f, QStringLiteral("Recupero"), "Fnt1", 8);
    job.testo(10.5, 12.0f, QStringLiteral("Smaltimento"), "Fnt1", 8);
    job.topY = 12.0f;
    for (int k = 1; k <= 28; ++k) {
        const bool rec = k <= 13;
        // Slots 1-13 fill the left column and 14-28 the right one, starting again at its first
        // row. Slot 3 and slot 16 both land at 12.0 - 1.5 = 10.5; slot 28 ends at 4.5, just inside
        // the box. operazioneDR computes the same heights, so change both together.
        job.testo(rec ? 2.0 : 10.5, 12.0f - 0.5f * float(rec ? k : k - 13), codici[size_t(k)], "Fnt1", 10);
    }
}

void operazioneDR(PrintJob &job, const CodiciDestinazione &codici, const Recordset &rs)
{
    const PostoOperazione p =
        postoOperazione(codici, rs.field(QStringLiteral("Posizione")), rs.field(QStringLiteral("Codice")));
    // A module without operations still brings one row with Null columns; it finds no place and
    // adds nothing to the list.
    if (p.colonna == 0) return;
    const Value q = rs.field(QStringLiteral("qta"));
    // Leaves before the unit is drawn, which would otherwise stand alone beside the code.
    if (q.isNull()) return;
    const float y = 12.0f - 0.5f * float(p.riga);
    const bool rec = p.colonna == 1;
    job.testo(rec ? 7.0 : 15.5, y, formattaNumero(q, QStringLiteral(".000")), "Fnt0", 10, 1);
    job.testo(rec ? 7.5 : 16.0, y, unitaMisura(rs.field(QStringLiteral("umi"))), "Fnt0", 10);
}

} // namespace

// ============================================================================ pure parts

CodiciDestinazione codiciDestinazione(const std::vector<PrintJob::Codice> &lista11,
                                      const std::vector<PrintJob::Codice> &lista12)
{
    struct R {
        int numero;
        QString alfa;
        // The slot on the page: the number itself for list 11, the number plus 13 for list 12.
        // Number 3 thus goes to slot 3 or to slot 16.
        int indice;
    };
    std::vector<R> righe;
    for (const auto &c : lista11) righe.push_back({c.numero, nullToStr(c.alfa), c.numero});
    for (const auto &c : lista12) righe.push_back({c.numero, nullToStr(c.alfa), c.numero + 13});
    // Later entries overwrite earlier ones in the loop below, so the descending text order makes
    // the alphabetically first code win when a list repeats a number. With A and B both numbered
    // 4, B is written first and A replaces it.
    std::stable_sort(righe.begin(), righe.end(), [](const R &a, const R &b) {
        if (a.numero != b.numero) return a.numero < b.numero;
        return a.alfa.compare(b.alfa, Qt::CaseInsensitive) > 0;
    });
    CodiciDestinazione out;
    for (const R &r : righe) {
        // list 11 numbers 1-13, list 12 numbers 1-15: anything else has no place
        const bool valido = r.indice != r.numero ? (r.numero >= 1 && r.numero <= 15) : (r.numero >= 1 && r.numero <= 13);
        // A number outside its list's range is dropped before it can index past slot 28 or into
        // the other list's slots. Slot 0 stays unwritten.
        if (valido) out[size_t(r.indice)] = r.alfa;
    }
    return out;
}

PostoOperazione postoOperazione(const CodiciDestinazione &codici, const Value &posizione, const Value &codice)
{
    PostoOperazione p;
    const QString c = nullToStr(codice);
    // Slots without a code hold an empty text, so an empty code would match the first gap and
    // print in a place that means nothing.
    if (c.isEmpty()) return p;
    int i = -1;
    // Exact comparison, upper and lower case included, and the first matching slot ends the
    // search.
    for (int k = 1; k <= 28; ++k)
        if (codici[size_t(k)] == c) {
            i = k;
            break;
        }
    if (i < 0) return p;
    bool valido = false;
    const int pos = prn::intero(posizione, &valido);
    if (!valido) return p;
    // The stored position must agree with the list the code came from. Slot 16 with position 2
    // gives column 2, row 3; with position 1 it has no place and is not printed.
    if (pos == 1 && i <= 13) return {1, i};
    if (pos == 2 && i > 13) return {2, i - 13};
    return p;
}

// ============================================================================ printers

void stampaModRT(PrintJob &job, const SchedaModuli &s)
{
    const DescrittoreFamiglia &d = famiglia(s);
    // Ordered by waste code, then by flag where the family asks for it, then by key. For vehicles
    // this reads M.rifCod, M.Privati, M.mvID.
    Recordset rs = apriModuli(job, s, 1, false,
                              d.rtPerFlag ? QStringLiteral("M.rifCod, M.%1, M.%2").arg(QLatin1String(d.flag),
                                                                                        QLatin1String(d.chiaveModulo))
                                          : QStringLiteral("M.rifCod, M.%1").arg(QLatin1String(d.chiaveModulo)));
    // The counter restarts for each sheet, and the first page is number 1.
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext()) paginaRT(job, d, s, rs, ++n);
}

void stampaModDR(PrintJob &job, const SchedaModuli &s)
{
    const DescrittoreFamiglia &d = famiglia(s);
    // The table depends on code lists 11 and 12 and not on the sheet, so a single key serves the
    // three families within a job.
    const CodiciDestinazione &codici = job.perLavoro<CodiciDestinazione>(
        QStringLiteral("codiciDestinazione"), [&job] { return codiciDestinazione(job.codici(11), job.codici(12)); });
    // The module key leads the order here, unlike in the other kinds: the page change below relies
    // on the operations of a module being adjacent. The progressive numbers therefore follow the
    // keys, not the waste codes.
    Recordset rs = apriModuli(job, s, 2, true,
                              QStringLiteral("M.%1, M.rifCod, R.Posizione, R.Codice").arg(QLatin1String(d.chiaveModulo)));
    int n = 0;
    qint64 ultimo = 0;
    // Tells whether a page is open independently of the id, so the first row opens one whatever
    // its key is.
    bool aperta = false;
    const Cornice c = cornice(d.dr);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const qint64 id = rs.field(QStringLiteral("modID")).toLong();
        if (!aperta || id != ultimo) {
            // The previous page must be closed before the next is opened; at the first row there
            // is none.
            if (aperta) chiudiPagina(job, c);
            apriPaginaDR(job, d, s, rs, ++n, codici);
            aperta = true;
            ultimo = id;
        }
        operazioneDR(job, codici, rs);
        // Runs for each row, so a module without operations gets its box too; repeats fall on the
        // same place. Its top is 4.0 + 10.7 = 14.7, meeting the box above.
        job.disegnaRiquadro(4.0f, 10.7f, 18, 1.5f);
    }
    // The last module has no following row to close its page. An empty recordset opened none, so
    // there is nothing to close.
    if (aperta) chiudiPagina(job, c);
}

void stampaModTE(PrintJob &job, const SchedaModuli &s)
{
    const DescrittoreFamiglia &d = famiglia(s);
    // The waste code comes first because it is also the key the descriptor returns for each row,
    // so rows of one code arrive together, sorted by carrier name.
    Recordset rs = apriModuli(job, s, 3, false, QStringLiteral("M.rifCod, M.ragSoc, M.%1").arg(QLatin1String(d.chiaveModulo)));
    const Cornice c = cornice(d.te);
    // The callbacks capture c, d and s by reference and are valid while this function runs; the
    // descriptor must not be kept beyond the call.
    DescrittoreTE te{d.capacitaTe,
                     2.0f,
                     22.5f,
                     d.bandaTe,
                     true,
                     [](const Recordset &r) { return nullToStr(r.field(QStringLiteral("rifCod"))); },
                     [&](PrintJob &j, const Recordset &r, int numero) {
                         apriPagina(j, c);
                         j.topY = 24.0f;
                         intestazione(j, d, d.te, s, numero, val(r, "rifCod"), 23.5f, 23.0f, 15.0);
                     },
                     [&](PrintJob &j) { chiudiPagina(j, c); },
                     22.3f,
                     "Quantità trasportata",
                     9.0f,
                     9.5f};
    stampaElencoVettori(job, rs, te);
}

void stampaModuliMG(PrintJob &job, const SchedaModuli &s)
{
    const DescrittoreFamiglia &d = famiglia(s);
    Params p{Value(job.prnSaID)};
    // Kept as a separate step before the query, since it also appends to p. The module type is
    // written into the SQL, so no parameter follows those of the filter.
    const QString filtro = filtroScheda(s, p);
    Recordset rs = job.apriRs(QStringLiteral("SELECT M.%1 AS modID, M.rifCod AS rifCod FROM %2 S INNER JOIN %3 M "
                                             "ON S.%4 = M.%4 WHERE S.saID = ?%5 AND M.tipoMod = 4 "
                                             "ORDER BY M.rifCod, M.%1")
                                  .arg(QLatin1String(d.chiaveModulo), QLatin1String(d.sezione),
                                       QLatin1String(d.moduli), QLatin1String(d.chiaveSezione), filtro),
                              p);
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Created afresh for each row, so nothing carries over from the module before.
        ModuloMG m;
        m.famiglia = d.mg;
        m.numero = ++n;
        m.rifCod = val(rs, "rifCod");
        m.idModulo = int(rs.field(QStringLiteral("modID")).toLong());
        // Fills just the member that belongs to the sheet's kind, the same test by which
        // famiglia() chose d.mg.
        if (s.tipo == SchedaModuli::Raee) m.raee = s.raee;
        else m.veicImb = s.famiglia;
        stampaModMG(job, m);
    }
}

void stampaModuliScheda(PrintJob &job, const SchedaModuli &s)
{
    // The option leaves out RT and DR pages; the carrier lists and the MG modules are printed
    // regardless. Each printer runs its own query and numbers its pages from 1.
    if (!job.opzioni.noModules) {
        stampaModRT(job, s);
        stampaModDR(job, s);
    }
    stampaModTE(job, s);
    stampaModuliMG(job, s);
}
