#pragma once
// The print engine: everything a printout needs to copy a paper form onto A4 pages
// of a PDF file. No windows here; the two print dialogs sit beside it (prnDich,
// prnList).
//
// HOW A PRINTOUT IS WRITTEN
//
// Every printout copies a paper form: a frame (notes at the top, a page-header
// object with the fiscal code, title bands, a label at the foot), labels and fields
// at fixed places, boxes around groups. A printout is therefore mostly data:
//
//   1. a frame descriptor (`Cornice`): which header object, which title bands, which
//      foot label; `apriPagina` / `chiudiPagina` draw it around the content;
//   2. layout tables (`Voce` rows built with `etichetta`, `campo`, `quantita`,
//      `riquadro`, `banda` ...): a fixed text or a column with its format, at an
//      absolute y or on a numbered row below a block top; `disegnaVoci` draws a
//      table from the current row of a recordset;
//   3. for lists of records a paged list (`ListaPaginata`: so many blocks to a page,
//      a new page when a break key changes, a page head), and for content whose
//      length follows the data a page flow (`FlussoPagine`: nothing but the foot
//      label below y 2.0; a block that would pass it continues on a new page, open
//      boxes close at the limit and reopen at the new top, numbered feet " k/N");
//   4. plus what is truly its own (a computed grid, a list of official codes ...),
//      written with the primitives of `PrintJob`.
//
// A section printer is a function `void stampaXxx(PrintJob &job)`: it reads the
// declaration id in `job.prnSaID`, queries its rows with `job.apriRs` (values always
// bound), and draws its pages, each between `apriPagina` and `chiudiPagina` (or
// BeginPage/EndPage through the job). It is listed once in the section table
// (printSections.h), which the print dialog, `stampaDichiarazione` and `qubtool
// print` all read.
//
// EXAMPLE: a sheet of one page per row, with a quantity and its unit
//
//   const Cornice corniceXyz{"CodFisc2", true,
//                            {{"COMUNICAZIONE RIFIUTI", 25.1f, 0.5f, 14}, {"Scheda XYZ", 24.6f, 0.4f, 10}},
//                            QStringLiteral("Scheda XYZ")};
//   void stampaXyz(PrintJob &job)
//   {
//       Recordset rs = job.apriRs(QStringLiteral("SELECT * FROM SezXyz WHERE saID = ? ORDER BY xyzID"),
//                                 {Value(job.prnSaID)});
//       for (; !rs.EOF_(); rs.MoveNext()) {
//           apriPagina(job, corniceXyz);
//           disegnaVoci(job, &rs, {etichetta(2, 22, "Codice"), campo(6, 22, "rifCod"),
//                                  quantita(12, 12.5f, 21.5f, "qta", "umi", CellaQuantita::rif()),
//                                  riquadro(1.5f, 21, 18, 1.5f)});
//           chiudiPagina(job, corniceXyz);
//       }
//   }
//
// What a printer also finds in the job: `job.opzioni` (the development filters: skip
// RT/DR (UO/UD) modules when noModules; add "AND rifCod = ?" when cerFilter is not
// empty, RIF and INT only), `job.moduliPerTipo` (one grouped count per sheet, kept
// for the job) and `job.codici` (an official code list, read once per job). Never
// run a query per printed row.
//
// COORDINATES AND FONTS
//
// A4 portrait (595.2 x 842 points), centimetres from the bottom left corner, x to the
// right, y upwards; a text's baseline lies at y. The usable width runs from x 1.5 to
// 19.5. Every page of a sheet stretches its texts to 120 % (`scalaOrizzontale`).
// Alignment: 0 the text begins at x, 1 it ends at x, 2 it is centred on x. The fonts
// of a job, by resource name:
//   "Fnt0" Courier New bold      "Fnt1" Times New Roman      "Fnt2" Times New Roman bold
//   "Fnt3" Courier New           "Fnt4" Courier New bold, standard font WITHOUT widths:
//                                 its texts measure 0 and always begin at x
//   "Fnt5" Times New Roman italic (not in the list of declarations)
// Page-header objects: "CodFiscAnno2" (registry sheets), "CodFisc2" (all others);
// "CodFiscAnno" and "CodFisc" (half a centimetre higher) exist but no page uses them.
//
// ERRORS
//
// Primitives throw `PrintError` (a failing query) and the writer's own exceptions
// (a failing file); a printer catches nothing. The job runner (`eseguiStampa`)
// catches them all: it shows "Errore durante la stampa:" and the error, restores the
// pointer, removes the unfinished file and opens no viewer.
//
// DRAWING ONLY THROUGH THE JOB
//
// Draw through the members of PrintJob, never through the writer directly: while a
// flow counts its pages in advance (for " k/N" feet) the job runs the printer's code
// once without drawing, and only the job knows.
#include "printFormat.h"
#include "recordset.h"
#include "value.h"

#include <QString>
#include <any>
#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

class clsPdfWriter;

// ============================================================================ job

// The development filters of the print dialog ("no mod", "CER:"), passed to every
// printer with the job instead of being read from the dialog.
struct PrintOptions {
    bool noModules = false;  // leaves out RT and DR modules (UO and UD under INT); TE, MG, RE stay
    QString cerFilter;       // only the RIF and INT sheets of this waste code; empty = all
};

// Where the file of a job goes.
struct PrintOutput {
    enum Mode {
        ProgramFolder,  // the dialogs: older files of the same kind and year are deleted
                        // from the program folder, the file is named there
                        // (qub_2026_prn_<stamp>.pdf / qub_2026_lst_<stamp>.pdf) and,
                        // once closed, handed to the PDF viewer (apriFile)
        ExplicitPath    // tools and tests: exactly `path`, nothing deleted, nothing opened
    };
    Mode mode = ProgramFolder;
    QString path;
    // When given, a failure of the database that ends the job (a read the file refused: in
    // use by another program, damaged) is handed over here instead of being shown: the
    // caller tells it as it tells any (qubtool). The job is Fallita all the same.
    DbError *guasto = nullptr;
    static PrintOutput cartellaProgramma() { return {}; }
    static PrintOutput file(const QString &p, DbError *guasto = nullptr) { return {ExplicitPath, p, guasto}; }
};

// The two kinds of file: a declaration (also the summary sheet), "_prn_", with six
// fonts and the page-header objects; the list of declarations, "_lst_", with the
// fonts Fnt0 to Fnt4 only.
enum class PrintKind { Dichiarazione, Elenco };

// A failing query or an impossible drawing request inside a printer; a failing query
// keeps the database's error.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString &testo, const DbError &errore = {})
        : std::runtime_error(testo.toStdString()), testo_(testo), errore_(errore) {}
    const QString &testo() const { return testo_; }
    const DbError &errore() const { return errore_; }
private:
    QString testo_;
    DbError errore_;
};

// What one run of eseguiStampa came to.
enum class EsitoStampa {
    Stampata,     // the file is complete (and, in the program folder, handed to the viewer)
    NonAperta,    // the file could not be created ("Errore inizializzazione file PDF:")
    Fallita,      // an error while drawing or closing: reported, the file removed
    Vuota,        // the printers drew no page: reported, the file removed
    Rifiutata     // nothing was started (a bad selection, nothing to print): reported
};

// Everything a job needs before its first page.
struct ImpostazioniStampa {
    PrintKind tipo = PrintKind::Dichiarazione;
    PrintOutput uscita;
    PrintOptions opzioni;
    int saID = 0;
    QString codFisc;
    int cciaa = 0;
};

// One quantity cell: the number ending at one x (or, where the form says so, beginning
// there), its unit beginning at another. The printouts differ only in the pattern, what
// zero prints, the unit rule and where the number stands; the presets below are theirs.
struct CellaQuantita {
    const char *pattern = "#,##0.000";
    prn::RegolaUnita regola = prn::RegolaUnita::Quantita;
    bool zeroVuoto = true;     // 0 prints no number (Null never does)
    bool unitaSempre = false;  // the unit also where no number prints
    int allineamento = 1;      // the number: 1 ends at its x, 0 begins there
    // scriviQuantita: nothing at all for 0 or Null; "Kg" (1), "t" (2), else no unit.
    static const CellaQuantita &quantita();
    // The RIF sheet: no number for 0 or Null; "Kg" for 1, "t" otherwise, always.
    static const CellaQuantita &rif();
    // SA-RIC: zero prints "0,000"; "t" for 2, "kg" otherwise, always.
    static const CellaQuantita &sezRic();
    // MAT: "0.000" (no grouping), zero prints "0,000"; "kg" for 1, "t" otherwise, always.
    static const CellaQuantita &mat();
};

// One print job: the writer, the state every printer reads, the drawing primitives
// and the data access. Created and closed by eseguiStampa (below); a printer only
// receives it.
class PrintJob {
public:
    PrintJob(PrintKind kind, const PrintOutput &output, const PrintOptions &options);
    ~PrintJob();
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // ---- state read by the printers -------------------------------------------
    int prnSaID = 0;          // the declaration being printed
    QString prnCodFisc;       // the fiscal code of the page-header objects
    int prnAnno = 0;          // the declaration year of the page-header objects
    float topY = 0;           // top of the block being drawn (cm); row n lies at topY - n * step
    int prnCCIAA = 0;         // the list: province of the chamber, 0 for all
    PrintOptions opzioni;
    PrintKind tipo() const { return kind_; }
    const PrintOutput &uscita() const { return output_; }
    QString pdfFile() const { return pdfFile_; }

    // ---- pages -------------------------------------------------------------------
    // BeginPage of the writer; returns the number of pages begun so far.
    int beginPage();
    void endPage();
    // Pages begun so far in this job (also while measuring).
    int pagine() const;
    bool misurando() const { return misura_ > 0; }

    // ---- the drawing primitives of the printouts (centimetres, points) -------------
    // The value as nullToStr gives it. With row != 0, y := topY - step * row first (and
    // the caller's y is updated). The caller's x is not changed.
    void scriviCampo(const Value &v, float &y, double x, const char *font, float size, int row = 0,
                     float step = 0, int align = 0);
    // As scriviCampo; an aligned text (1 or 2) also moves x to the text's left edge.
    void scriviTesto(const Value &v, float &y, double &x, const char *font, float size, int row = 0,
                     float step = 0, int align = 0);
    // Nothing for Null, not numeric or 0; else the value in "#,##0.000" ending at x and
    // "Kg" (1) or "t" (2) beginning at x + 0.2 (any other unit: none).
    void scriviQuantita(const Value &v, const Value &unita, float &y, double x, const char *font, float size,
                        int row = 0, float step = 0);
    // One quantity cell (see CellaQuantita) on the baseline y: the number at xQta as the
    // cell aligns it, the unit beginning at xUnita.
    void scriviCella(const CellaQuantita &c, const Value &v, const Value &unita, float y, double xQta, double xUnita,
                     const char *font = "Fnt0", float size = 10);
    // The text at (x, y); returns the baseline of the next line, y - (max(size, 8) / 20 - 0.1).
    float scriviRiga(const QString &testo, float y, double &x, float size, const char *font, int align = 0);
    // The value at (x, y); returns y - (size / 20 - 0.1).
    float scriviRigaCampo(const Value &v, float y, double &x, float size, const char *font, int align = 0);
    void lineaOrizzontale(float y, float x1, float x2);
    void lineaVerticale(float x, float y1, float y2);
    // Sets the line width (cm), black, butt caps for the rest of the page, then the line.
    void disegnaLinea(float x1, float y1, float x2, float y2, float width);
    // Stroked box with corners (x, y) and (x + width, y + height); a negative height
    // hangs the box below y.
    void disegnaRiquadro(float y, float height, float width, float x);
    // Band from x 1.5 to 19.5 between y and y + height, title in Fnt2 centred on 10.5
    // with its baseline at y + 0.1.
    void titoloSezione(const QString &titolo, float y, float height, float size);
    // The two notes at y 28 and 27.5.
    void noteTestata();
    // The label centred on x 10.5 at y 1.5 in Fnt3 12 pt.
    void piedePagina(const QString &etichetta);
    void scalaOrizzontale(float scala);
    void disegnaOggetto(const char *nome);

    // ---- raw drawing (still through the job) ----------------------------------------
    // Draws the text (UTF-8 to Windows-1252 by the writer); returns the left edge.
    double testo(double x, float y, const QString &t, const char *font, float size, int align = 0);
    // As testo, for a value whose room on its line is bounded by the next text (or the
    // usable area): drawn as testo draws it when it lies within [sinistra, destra]; a
    // value wider than the room its alignment leaves it there is drawn narrower (the
    // horizontal scaling reduced for it alone, back to the page's after it), every
    // character kept, still anchored at x. Returns the left edge.
    double testoEntro(double x, float y, const QString &t, const char *font, float size, int align, double sinistra,
                      double destra);
    float lunghezza(const QString &t, const char *font, float size);

    // ---- code grids -------------------------------------------------------------------
    // Prints, on rows `row`, `row` + 1 ... of the block, the grid rows of `posizione`
    // not yet printed (flagColumn 0: none), marking them: code centred on x1, quantity
    // ending at x2, unit beginning at x3, "Fnt0" at `size`. With `massimo` >= 0 at most
    // that many rows (a page flow prints the rest on its next page); returns the rows
    // printed.
    int stampaCodiciRestanti(prn::GrigliaCodici &griglia, int posizione, int &row, int flagColumn,
                             float lineStep, float x1, float x2, float x3, float size, int massimo = -1);
    // How many grid rows of `posizione` are not printed yet.
    static int codiciRestanti(const prn::GrigliaCodici &griglia, int posizione, int flagColumn);

    // ---- data ---------------------------------------------------------------------------
    // A read-only snapshot of the query on the current year's database (values bound);
    // throws PrintError when the query fails.
    Recordset apriRs(const QString &sql, const Params &params = {});
    // Number of records of the query (0 when none).
    int contaRecord(const QString &sql, const Params &params = {});
    // Modules of one sheet by kind, from one grouped query per sheet (kept for the job):
    // index = tipoMod (1 to 5), index 0 unused. `tabella` the module table ("ModRif",
    // "ModInt", "ModVfu", "ModImb", "ModRaee"), `chiave` its parent column.
    const std::array<int, 6> &moduliPerTipo(const QString &tabella, const QString &chiave, int idScheda);
    // ModRif rows of the RIF sheet `rifID` with that tipoMod.
    int contaModuli(int tipoMod, int rifID);
    // A code list of Codici (codType), read once per job, in codNumb order.
    struct Codice {
        int numero = 0;        // codNumb
        Value alfa;            // codAlfa (Null on title and placeholder rows)
        QString descrizione;   // codDesc
    };
    const std::vector<Codice> &codici(int codType);
    // A value derived once per job (a table built from the code lists): `calcola` runs
    // on the first request of `chiave`, later requests get the kept value.
    template <class T, class F>
    const T &perLavoro(const QString &chiave, F calcola)
    {
        auto it = memo_.find(chiave);
        if (it == memo_.end()) it = memo_.emplace(chiave, std::any(T(calcola()))).first;
        return std::any_cast<const T &>(it->second);
    }

    // ---- measuring ------------------------------------------------------------------
    // Runs `corpo` without drawing anything and returns how many pages it would begin.
    // Used by FlussoPagine to number feet " k/N"; the state (topY ...) is restored.
    int misura(const std::function<void()> &corpo);

private:
    // One run of the job, eseguiStampa's (printJob.cpp).
    friend EsitoStampa unaStampa(const ImpostazioniStampa &, const std::function<void(PrintJob &)> &, int *, DbError *);
    clsPdfWriter &pdf();

    PrintKind kind_;
    PrintOutput output_;
    std::unique_ptr<clsPdfWriter> pdf_;
    QString pdfFile_;
    int misura_ = 0;
    int pagineMisurate_ = 0;
    float scala_ = 100;   // the page's horizontal scaling (the writer's, from BeginPage on)
    std::map<std::pair<QString, int>, std::array<int, 6>> moduli_;
    std::map<int, std::vector<Codice>> codici_;
    std::map<QString, std::any> memo_;
};

// Runs one print job from the opening of its file to the viewer:
//  1. in the program folder, the older files of its kind and processing year are
//     deleted (those a viewer holds stay);
//  2. the writer is set up (title "Modello Raccolta Dati Dichiarazione Telematica" or
//     "Elenco delle dichiarazioni", centimetres, A4, no margin, portrait) and opens
//     the file; when it cannot: "Errore inizializzazione file PDF:" and the reason,
//     critical, titled "Stampa dichiarazioni" ("Stampa elenco delle dichiarazioni"
//     for the list); NonAperta;
//  3. the fonts and (declarations) the four page-header objects are defined;
//  4. `disegna` draws the pages;
//  5. the file is closed and, in the program folder, handed to the viewer.
// A failure in 3 to 5 shows "Errore durante la stampa:", a carriage return and the
// error (same title), restores the default pointer, removes the unfinished file and
// opens nothing: Fallita. The database in use by another program is asked about instead
// (riprovaSeInUso): "Riprova" runs the job again from 1, "Annulla" ends it so (no file). A job that drew no page removes its file too: Vuota.
// `pagine`, when given, receives the number of pages written.
EsitoStampa eseguiStampa(const ImpostazioniStampa &imp, const std::function<void(PrintJob &)> &disegna,
                         int *pagine = nullptr);

// The title of the job's message boxes.
QString titoloStampa(PrintKind tipo);

// A read-only snapshot of a query on the current year's database outside a job (the
// dialogs' loading, counting before a job); false when there is no database or the
// query fails (rs.lastError() says why).
bool apriLettura(Recordset &rs, const QString &sql, const Params &params = {});

// ============================================================================ layout

// One row of a layout table: a fixed text, a column of the current record with its
// format, a box, a title band or a new block top. Build them with the functions
// below; `disegnaVoci` draws a table. Positions: an absolute y, or a row number with
// its step below the block top (`blocco`), y = top - row * step.
struct Voce {
    enum Tipo { Testo, Campo, Quantita, Riquadro, Banda, Blocco };
    enum Formato {
        Valore,        // nullToStr
        NonZero,       // as Valore, nothing for Null or 0 (REA)
        DataBreve,     // dd/mm/yyyy
        DataSpaziata,  // dd / mm / yyyy
        Attivita,      // "!@@.@@.@@"
        Casella,       // "[X]" / "[ ]"
        Numero,        // prn::formatta with `pattern` (Null prints nothing)
        Unita,         // the unit of column `colonna` by `regola`
        Croce,         // "X" when the value is not 0, else nothing (a ticked box drawn apart)
        TraParentesi   // "[n]", "[ ]" for Null (an enumerated value with a printed legend)
    };
    Tipo tipo = Testo;
    float x = 0;
    float y = 0;            // absolute y when row is 0
    int row = 0;
    float step = 0.5f;
    const char *font = "Fnt1";
    float size = 8;
    int align = 0;
    const char *testo = nullptr;    // Testo, Banda
    const char *colonna = nullptr;  // Campo
    Formato formato = Valore;
    const char *pattern = nullptr;  // Numero
    prn::RegolaUnita regola = prn::RegolaUnita::UnitaMisura;
    float w = 0, h = 0;             // Riquadro (w, h from its lower left corner x, y), Banda (h),
                                    // Quantita (w: the x where the unit begins)
    const char *colonna2 = nullptr;           // Quantita: the unit column
    const CellaQuantita *cella = nullptr;     // Quantita
};

// A fixed text at (x, y).
Voce etichetta(float x, float y, const char *testo, const char *font = "Fnt1", float size = 8, int align = 0);
// A fixed text on row `row` (step `step`) below the block top.
Voce etichettaRiga(float x, int row, const char *testo, float step = 0.5f, const char *font = "Fnt1",
                   float size = 8, int align = 0);
// A column of the current record at (x, y), "Fnt0" 10 pt unless said.
Voce campo(float x, float y, const char *colonna, Voce::Formato formato = Voce::Valore,
           const char *font = "Fnt0", float size = 10, int align = 0);
Voce campoRiga(float x, int row, const char *colonna, Voce::Formato formato = Voce::Valore, float step = 0.5f,
               const char *font = "Fnt0", float size = 10, int align = 0);
// A number column through a pattern ("#,##0.000", "0.000", "#,###"), ending at x
// unless align says otherwise.
Voce numeroRiga(float x, int row, const char *colonna, const char *pattern, float step = 0.5f,
                const char *font = "Fnt0", float size = 10, int align = 1);
Voce numero(float x, float y, const char *colonna, const char *pattern, const char *font = "Fnt0",
            float size = 10, int align = 0);
// The unit column by a rule, beginning at x.
Voce unitaRiga(float x, int row, const char *colonna, prn::RegolaUnita regola, float step = 0.5f,
               const char *font = "Fnt0", float size = 10);
// A quantity cell: column `qta` at xQta as the cell aligns it (ending there, unless the
// cell's number begins at its x), its unit column `umi` beginning at xUnita.
Voce quantita(float xQta, float xUnita, float y, const char *qta, const char *umi, const CellaQuantita &cella,
              const char *font = "Fnt0", float size = 10);
Voce quantitaRiga(float xQta, float xUnita, int row, const char *qta, const char *umi, const CellaQuantita &cella,
                  float step = 0.5f, const char *font = "Fnt0", float size = 10);
// A stroked box, lower left corner (x, y), width and height (a negative height hangs below y).
Voce riquadro(float x, float y, float w, float h);
// A title band (titoloSezione).
Voce banda(const char *titolo, float y, float h, float size);
// From here on rows hang from `top` (job.topY := top).
Voce blocco(float top);

// Draws the table in order; columns are read from the current row of `rs` (a table
// of fixed texts may pass nullptr).
void disegnaVoci(PrintJob &job, const Recordset *rs, std::initializer_list<Voce> voci);
void disegnaVoci(PrintJob &job, const Recordset *rs, const std::vector<Voce> &voci);

// ============================================================================ frame

// The frame of a sheet or module page.
struct Cornice {
    const char *oggetto = "CodFisc2";  // page-header object; nullptr for none
    bool note = true;                  // the two notes at the top
    struct Titolo {
        const char *testo;
        float y, h, size;
    };
    std::vector<Titolo> bande;         // title bands, top to bottom
    QString piede;                     // foot label (piedePagina); empty for none
};
// BeginPage, horizontal scaling 120, the notes, the header object, the bands.
void apriPagina(PrintJob &job, const Cornice &c);
// The foot label (with `suffisso`, e.g. " 1/2") and EndPage.
void chiudiPagina(PrintJob &job, const Cornice &c, const QString &suffisso = QString());

// ============================================================================ page flow

// The lowest baseline a flowing block may use: below it only the foot label.
constexpr float limiteInferiore = 2.0f;

// Content whose length follows the data (code lists, operation blocks, long lists):
// blocks run down the page; a block that would pass the bottom limit continues on a
// new page. Use:
//
//   FlussoPagine f(job, descrittore);
//   f.stampa([&](FlussoPagine &f) {
//       ... f.riga(row, 0.5f) before each row (may open a new page and reset row) ...
//       ... int b = f.apriRiquadro(1.5, 18, top) ... f.chiudiRiquadro(b, bottom) ...
//   });
//
// The first page is opened by `stampa` with `descrittore.prima`; each later page by
// `descrittore.seguente` (default: the later page of a sheet: BeginPage, scaling 120,
// the notes, a rule from 1.5 to 19.5 at y 26.5, topY 26.6). Each page is closed with
// the foot label of the first page's frame, followed by " k/N" when `numeraPiede`
// (the pages are then counted first, by running the body once without drawing).
class FlussoPagine {
public:
    struct Descrittore {
        Cornice cornice;                                       // frame of the first page (its foot closes every page)
        std::function<void(PrintJob &)> prima;                 // after the frame of page 1 (headings; sets topY)
        std::function<void(PrintJob &, int pagina)> seguente;  // opens page 2, 3 ... entirely; empty: a sheet's later page
        bool numeraPiede = false;                              // foot label + " k/N"
        float limite = limiteInferiore;
    };
    FlussoPagine(PrintJob &job, Descrittore d);

    // Opens page 1, runs the body, closes the last page.
    void stampa(const std::function<void(FlussoPagine &)> &corpo);

    // Before a block of `altezza` cm whose top would lie at `y`: when the block would
    // pass the limit, the page ends (open boxes close at the limit), the next opens
    // (open boxes reopen at its top) and the new top (job.topY) is returned; else y.
    float spazio(float y, float altezza);
    // Before row `row` of a block hanging from job.topY with `step`: when the row
    // would lie below the limit, a new page opens and row becomes 1 (the first row
    // below the new top). Returns the row's y.
    float riga(int &row, float step);
    // Boxes (or only their side rules) that may span pages: opened at a top y,
    // closed at a bottom y; at a break the part on the page is drawn down to the limit.
    int apriRiquadro(float x, float larghezza, float yTop, bool soloLati = false);
    void chiudiRiquadro(int id, float yBottom);
    // Forces a new page now.
    void nuovaPagina();

    int pagina() const { return pagina_; }      // 1 = the first page of this flow
    int totale() const { return totale_; }      // known only with numeraPiede, else 0
    PrintJob &job() { return job_; }

private:
    struct Aperto {
        float x, w, top;
        bool soloLati, attivo;
    };
    void chiudiPaginaCorrente();
    void disegnaParte(const Aperto &a, float bottom);
    PrintJob &job_;
    Descrittore d_;
    int pagina_ = 0;
    int totale_ = 0;
    std::vector<Aperto> aperti_;
};
// The later page of a sheet: BeginPage, scaling 120, the notes, the rule at y 26.5;
// topY := 26.6.
void apriPaginaSeguente(PrintJob &job);

// ============================================================================ paged list

// A list of records printed so many to a page (the list of declarations 15, TE
// carriers, UO/UD units): a new page when the page is full or when the break key
// changes. `apriPagina` begins a page and draws its head (the record is the page's
// first); `blocco` draws the record as item `indice` (from 0) of the page;
// `chiudiPagina` ends the page (EndPage included).
struct ListaPaginata {
    int capacita = 0;
    std::function<QString(const Recordset &)> chiave;   // optional
    std::function<void(PrintJob &, const Recordset &, int pagina)> apriPagina;
    std::function<void(PrintJob &, const Recordset &, int indice)> blocco;
    std::function<void(PrintJob &, int pagina)> chiudiPagina;
};
// Walks `rs` from its first row; returns the number of pages drawn (0 for no row).
int stampaListaPaginata(PrintJob &job, Recordset &rs, const ListaPaginata &lista);
