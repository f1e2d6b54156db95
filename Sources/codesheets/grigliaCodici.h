#pragma once
// The editing rules of a waste-code grid whose sections end in a "[nuovo]" row, shared
// by the RAEE sheets TRA and CR and by the packaging sheet IMB. No window: the rules
// ask the sheet about its rows through `righeCodici` (row numbers from 1, as the grid
// counts them) and answer with what to show or do; the sheet's grid handlers call
// them and act on the answer.
//
// Grid columns: 1 the waste code, 2 the description, 3 the quantity, 4 the unit.
//
//   RowColChange / GotFocus:  hint = griglia::suggerimento(righe, Row(), Col())
//   RequestEdit:              switch (griglia::richiestaModifica(righe, r, c)) ...
//   cellaSenzaImmissione:     griglia::celleSenzaImmissione<RigheDellaScheda>(scheda, griglia)
//   KeyPress:                 schedaBase::escNelCodice (Esc drops the code being typed)
//   KeyUp:                    if (griglia::apreAlbero(keyCode, hint, editing)) open the tree
//   RequestDelete:            cancel = !griglia::confermaCanc(hint)
//   ValidateEdit (column 1):  griglia::confermaCodice(righe, r, valore, ...)
//
// What differs between the sheets (which rows are placeholders, the section of a row,
// which rows CANC may remove, how a placeholder turns into a row of the user) stays in
// the sheet's implementation of `righeCodici`.
#include <QString>
#include <functional>

namespace griglia {

// The text of a placeholder's code cell, and its background (red 255, green 255,
// blue 128, as the grid's colour value 0x00BBGGRR).
extern const QString testoNuovo;             // "[nuovo]"
constexpr unsigned coloreNuovo = 0x80FFFFu;   // 8454143

// The hints under a grid.
extern const QString suggerimentoIns;   // "Inserire codice rifiuto o tasto <INS> per lista rifiuti"
extern const QString suggerimentoCanc;  // "Premere il tasto <CANC> per eliminare il rifiuto"
// What confermaElimina asks about on CANC ("Elimino " + this + line break + "sei sicuro?").
extern const QString testoElimina;      // "rifiuto selezionato ed i relativi moduli,"

// The messages of the typed-code checks (the filter's own message is shown by
// rifiutoSelezionabile).
extern const QString msgCodiceErrato;   // "Attenzione, codice rifiuto errato."
extern const QString msgCodicePresente; // "Attenzione, codice rifiuto già presente nella sezione."

// What the rules need to know of the rows of one grid. Rows are numbered from 1.
class righeCodici {
public:
    virtual ~righeCodici() = default;
    virtual int numeroRighe() const = 0;
    // The code cell as shown ("[nuovo]" on a placeholder, empty on a title row).
    virtual QString codice(int r) const = 0;
    // The description cell (empty on title-less rows such as placeholders).
    virtual QString descrizione(int r) const = 0;
    // Whether the row is a section's "[nuovo]" row.
    virtual bool segnaposto(int r) const = 0;
    // The section (group) of a row; 0 for title rows, which belong to none.
    virtual int sezione(int r) const = 0;
    // Whether CANC may remove the row (the CANC hint shows on its code cell).
    virtual bool eliminabile(int r) const = 0;
    // Turns placeholder r into a row of the user holding `codice` and `descrizione`
    // (quantity 0, unit "Kg") and puts a new placeholder of the same section below it.
    // Called by confermaCodice once the code passed every check.
    virtual void diventaUtente(int r, const QString &codice, const QString &descrizione) = 0;
    // Whether `codice` already stands in the section of placeholder r (the duplicate
    // test of confermaCodice). By default presenteNellaSezione; a sheet with codes of
    // its own rule (such as a code that may never be typed twice) overrides it.
    virtual bool presente(int r, const QString &codice) const;
};

// The hint for the current cell (r, c): on the code column, the INS hint on a
// placeholder, the CANC hint on a row that CANC may remove, else nothing; nothing on
// the other columns.
QString suggerimento(const righeCodici &righe, int r, int c);

// The answer to a request to edit cell (r, c).
enum class Modifica {
    Rifiutata,   // keep the editor closed
    Codice,      // the code of a placeholder: the editor starts empty, the hint is emptied
    Valore       // quantity or unit of a row with code and description
};
Modifica richiestaModifica(const righeCodici &righe, int r, int c);
// The grid's cellaSenzaImmissione (slxGrid.h): the cells richiestaModifica refuses (the
// code of a row already chosen, a title row), which a typist's Tab and Enter pass over,
// so that after a unit the next row's quantity is typed. Each question reads the rows as
// they stand then, through a `Righe` made of `argomenti` (the sheet and its grid).
template <class Righe, class... Argomenti>
std::function<bool(int r, int c)> celleSenzaImmissione(Argomenti... argomenti)
{
    return [argomenti...](int r, int c) {
        Righe righe(argomenti...);
        return richiestaModifica(righe, r, c) == Modifica::Rifiutata;
    };
}

// Whether the key released opens the waste tree: Ins (45), the hint names INS and no
// cell is being edited.
bool apreAlbero(int keyCode, const QString &suggerimentoCorrente, bool inModifica);

// CANC: only while the hint names CANC, and after the question ("Elimino rifiuto
// selezionato ed i relativi moduli," / "sei sicuro?", default No). True: the row may go.
bool confermaCanc(const QString &suggerimentoCorrente);

// The checks of a code typed (or picked) on placeholder r, in this order.
enum class EsitoCodice {
    Vuoto,             // nothing typed: "[nuovo]" goes back, the INS hint shows, nothing changed
    Errato,            // not in the catalogue, or no text a waste code can hold
    NonSelezionabile,  // refused by the waste-code filter
    Presente,          // already in the section
    Accettato          // the placeholder became a row of the user
};

// Whether `codice` stands on another row of the same section as row r (every row of
// the section, also those above or below a sub-title; case ignored).
bool presenteNellaSezione(const righeCodici &righe, int r, const QString &codice);

// The lookups the checks use (injected so that tests and other sheets can give their
// own). `esiste` answers whether the catalogue holds the code and gives its
// description; `selezionabile` applies the waste-code filter and shows its own message.
struct Catalogo {
    std::function<bool(const QString &codice, QString &descrizione)> esiste;
    std::function<bool(const QString &codice)> selezionabile;
    // Whether the last `esiste` could not read the catalogue (told there): the code is then
    // refused without being called wrong, the text typed kept. Empty: always read.
    std::function<bool()> nonLetto;
};
// The program's catalogue: getRifiuto of the dialog coordinator (descRifiuto) and
// rifiutoSelezionabile (not silent).
Catalogo catalogoProgramma();

// Whether a typed text can be a waste code at all (six characters of digits and
// letters, no quote or other sign); others are refused as "errato" without a lookup.
bool formaCodice(const QString &codice);

// Runs the checks on `valore` typed in placeholder r, shows the message of a refusal
// (msgInfo) and, when accepted, calls righe.diventaUtente. The grid keeps its editor
// open (Cancel) on Errato, NonSelezionabile and Presente; on Vuoto the sheet writes
// "[nuovo]" back; on Accettato the grid writes the code (trimmed, as `codiceAccettato`
// gives it) into the cell.
EsitoCodice confermaCodice(righeCodici &righe, int r, const QString &valore, const Catalogo &catalogo,
                           QString *codiceAccettato = nullptr);

} // namespace griglia
