#pragma once
// The counterpart block of the module windows: who received, delivered or carried the
// waste. A fiscal code and a name, then either an Italian site (municipality, province,
// address, civic number, postcode, the firms register button), a foreign side (country,
// Reg. (CE) 1013/2006 code and its list, or a treatment type) or the private side
// (private persons of one municipality).
//
// Two halves:
// - window-free (namespace controparte): the checks in their order, the storage of a
//   counterpart by side, the foreign-quantity and treatment rules (the postcode's
//   form is the shared rule of modFunz.h: capFormaValida, controllaCap);
// - the block itself (class counterpart): three panels that the family places, the
//   fiscal code entry (controllaCodFisc by the descriptor's test, the duplicate
//   question, the register look-up), the side switch, the municipality, the country,
//   the postcode and the Reg. (CE) code, the checks that open controllaModulo, the
//   columns of the module row and the register step of the first save.
//
// What a code found in the register brings in (name, site) is judged as if typed: the
// postcode, the one value of the block with a check of its own when its field is left,
// is taken in when its form is right, and otherwise held as typed and not taken in
// (slxText::riempiComeDigitato), refused with its message on every road until the user
// changes it; unless the field is never typed into (INT UO/UD), where one in the wrong
// form gives way to the municipality's own. The register fills only what the user has
// not typed in the module shown (slxBindable::riempi); a module started afresh for a code
// takes the firm whole, or nothing when the register holds none.
//
// The code a module is stored under is the one it was shown or started with
// (codFiscMostrato), never the text of the field. Which question a code, a firm chosen, a
// side or a way out of the module asks, and what each answer does, is the one table of
// tabellaControparte.h, read from the state of the module shown (stato()): a code typed or
// chosen over the module's own starts another module with the code's firm whole, or shows
// the module that holds it, after the module's question only when the user changed the
// module beyond what its code brought; the first code of a module that no code started
// asks nothing and brings the register's firm whole (none: what the user typed stays);
// "Annulla" at any box leaves the module as it stood, and while a box is up the module
// shows its own code beside its own firm. A way out of the module gives a code typed over
// the module's own back before it asks, and takes a module's first code in. The family's
// test judges a code the user types (giudicaCodFisc, controllaCodFisc); the code a module
// holds is its own and is asked about never.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>
#include "moduleDescriptor.h"
#include "slxForm.h"
#include "codiceRestituito.h"
#include "tabellaControparte.h"
#include "currency.h"
#include "recordset.h"
#include "valoreLetto.h"

class QAbstractButton;
class QComboBox;
class QRadioButton;
class QWidget;
class comboCom;
class comboKgt;
class moduleFrame;
class slxButton;
class slxCombo;
class slxLabel;
class slxText;

namespace controparte {

enum class Lato { Italia, Estero, Privati };

// The fields of the block whose check failed.
enum class Campo { Nessuno, CodiceFiscale, Nome, Comune, Indirizzo, Paese, Trattamento };

// The texts of the block.
extern const QString msgCodiceRichiesto;    // "Attenzione, Codice fiscale richiesto."
extern const QString msgNomeRichiesto;      // "Attenzione, campo nome o ragione sociale richiesto."
extern const QString msgComuneRichiesto;    // "Attenzione, campo comune richiesto."
extern const QString msgIndirizzoRichiesto; // "Attenzione, campo indirizzo richiesto."
extern const QString msgPaeseRichiesto;     // "Attenzione, Paese estero richiesto."
extern const QString msgRegCEErrato;        // "Attenzione, Codice regolamento (CE) 1013/2006 errato."
extern const QString msgTrattamento;        // "Attenzione, tipologia di trattamento richiesta."
extern const QString msgQuantitaRichiesta;  // "Attenzione, quantità richiesta."
extern const QString testoPrivati;          // "Privati"

// A counterpart as the window holds it.
struct Dati {
    Lato lato = Lato::Italia;
    QString codFisc;        // the code the module is stored under (codFiscMostrato)
    Value ragSoc;
    // The place as the box hands it back: as read, until the user took in another
    // (comboCom::valoreProvincia); 0 and 0 for none.
    Value prvIstat = Value(0), comIstat = Value(0);
    bool luogoComeLetto = false;  // ... still as read: a private module's name stays as read too
    QString comune, sigla;  // the municipality's name and province abbreviation
    Value via, civico, cap;
    // The country as the list hands it back: a code held as read (none of the list's) as read.
    Value nazID = Value(0);
    Value regCE;
    int trattamento = 0;    // position in the treatment list (0 = its first row)
    // The treatment type as read, while the list shows it (none chosen since): written back
    // as it was read; a value that is no whole number is held there.
    bool trattamentoComeLetto = false;
    Value trattamentoLetto;
    bool trattamentoTenuto = false;   // ... and it is no whole number: no missing type
};

struct Esito {
    Campo campo = Campo::Nessuno;
    QString messaggio;
    bool ok() const { return campo == Campo::Nessuno; }
};

// The counterpart checks that open controllaModulo, in their order: Italian side code,
// name, municipality, address; foreign side name, country, treatment type; private side
// municipality.
Esito controlla(const ModuleDescriptor &d, const Dati &dati);
// A treatment type is missing: the first row of the list ("none") is chosen, or none.
bool trattamentoMancante(int posizione);
// The name of a private module: "<comune> (<sigla>)".
QString nomePrivati(const QString &comune, const QString &sigla);
// Sets the counterpart columns of a module row by side (Italian: the site, nazID 0,
// regCE Null; foreign: prvIstat/comIstat 0, no address, codFisc Null when empty;
// private: the municipality, codFisc Null, the name built from it, Privati written).
// False when a column was refused.
bool scrivi(Recordset &rs, const ModuleDescriptor &d, const Dati &dati);
// The side of a stored module.
Lato latoDi(const ModuleDescriptor &d, const Recordset &rs);

// A quantity with its unit.
struct Quantita {
    Value qta;
    Value umi;
};
// Sum in kilograms (qtaKg of each).
::Currency sommaKg(const QList<Quantita> &parti);
// The foreign 5 % rule: the module's quantity and the sum of its parts differ
// (diffOltre5 in kilograms).
bool esteroDiverso(const Quantita &modulo, const QList<Quantita> &parti);

} // namespace controparte

// A set of quantity fields with their unit boxes, built from the descriptor's list.
class campiQuantita {
public:
    struct Campo {
        CampoQuantita def;
        slxLabel *etichetta = nullptr;
        slxText *slt = nullptr;
        comboKgt *kgt = nullptr;
    };
    std::vector<Campo> campi;

    // Builds the fields of `def` into `parent` (positions are the caller's).
    void aggiungi(const CampoQuantita &def, QWidget *parent);
    Campo *di(const QString &colonna);
    // Every field 0 and unit 1 ("Kg"); only the foreign ones when `soloEstero`.
    void azzera(bool soloEstero = false);
    // Whether every field is 0 with unit 1 ("Kg"), as a new module has them.
    bool azzerati() const;
    // The check of a save: the first quantity is not 0; otherwise "Attenzione, quantità
    // richiesta.", the focus on it, and false.
    bool primaIndicata() const;
    void abilita(bool on, bool soloEstero);
    void mostra(const Recordset &rs);
    bool scrivi(Recordset &rs) const;
    QList<controparte::Quantita> estero() const;
    controparte::Quantita valore(const QString &colonna) const;
    // The field of a widget (the entry field or the unit box, or a child of them).
    Campo *perControllo(QWidget *w);
    // The validation of a control being left: false when it is none of the fields.
    // A unit box reports its change; an entry field is matched (`cancel` when it
    // refuses the text) and reports whether its value changed.
    bool valida(QWidget *w, bool &cancel, bool &modificato);
};

class counterpart : public QObject {
    Q_OBJECT
public:
    using Lato = controparte::Lato;

    counterpart(moduleFrame *frame, QWidget *parent);
    ~counterpart() override;

    // The options that choose a side (and a family's own subject options). A click gives
    // the option the focus, as Tab does, and neither runs the exit check of the field left
    // (causesValidation off): a code typed stays on screen, not yet taken in, while the
    // user chooses the side that judges it, by the mouse or by Shift+Tab from the code and
    // the arrows. When the focus leaves the options for a control that checks, the field
    // left for them, still holding what was typed, is checked then, as leaving it would, by
    // the side then chosen (lasciaOpzioni); the saves take it in as ever. Reached with Tab
    // their group is one stop, the side chosen (ordineTab), where the arrows move the
    // choice and Space changes nothing.
    void opzioneAlClic(QAbstractButton *opzione);
    // Whether `w` is such an option.
    static bool eOpzione(const QWidget *w);
    // After a side or a subject chosen by the user with the focus on its option (`scelta`;
    // a click gives it the focus): the option keeps the focus whatever the choice did to
    // the module (a save at its question, a module shown, the fields closed). Nothing for
    // a control that is no such option, or one hidden or disabled.
    static void fuocoAllOpzione(QWidget *scelta);
    // The focus leaves the options for a control that checks (the window's validation of
    // the option left): the field the focus left for the options, when it still holds an
    // entry typed and not yet taken in and the focus does not go back to it, is checked
    // as leaving it would, by the side now chosen; refused, it takes the focus, its text
    // selected (a code whose road stopped: as the road left it). False when refused or
    // stopped: the control or the command the focus went for waits.
    bool lasciaOpzioni();
    // A choice of a side or a subject that the module's question cancelled (Annulla, or
    // a save refused): the focus back to the field the click on an option left, as the
    // user left it, else to `tenuta`, the option of the choice kept.
    void fuocoDopoAnnullo(QAbstractButton *tenuta);

    const ModuleDescriptor &descrittore() const;

    // ---- panels (the family places them) ------------------------------------------------
    slxLabel *pannelloSoggetto = nullptr;  // code, name, sides
    slxLabel *pannelloItalia = nullptr;    // the Italian site
    slxLabel *pannelloEstero = nullptr;    // country, Reg. (CE) code / treatment type
    int altezzaSoggetto() const;
    int altezzaItalia() const;
    int altezzaEstero() const;             // its own controls; the family adds below
    // Lays the controls of the panels out for their width.
    void disponi();

    // ---- controls -----------------------------------------------------------------------
    slxText *sltCodFisc = nullptr;
    slxButton *btnDitte = nullptr;
    slxText *sltNome = nullptr;
    slxLabel *lblLati = nullptr;
    QRadioButton *optPrivati = nullptr, *optItalia = nullptr, *optEstero = nullptr;
    comboCom *cmbCom = nullptr;
    slxText *sltProvincia = nullptr;
    slxText *sltVia = nullptr;
    slxText *sltCivico = nullptr;
    slxText *sltCap = nullptr;
    slxCombo *cmbNaz = nullptr;
    slxText *sltRegCE = nullptr;
    slxButton *btnRegCE = nullptr;
    QComboBox *cmbTra = nullptr;
    // Where the family may put a control beside the code (the navigator, the list
    // button): the right part of the code row.
    int xDopoCodice() const;
    // The top of the code row in the subject panel (below the side's options, when the
    // block has them).
    int yCodice() const;

    // ---- state -------------------------------------------------------------------------
    // The module shown as the table of the questions reads it.
    controparte::Stato stato() const;
    Lato lato() const { return lato_; }
    QString codFiscMostrato;     // the code the module is stored under
    bool dittaTrovata = false;   // the code is in the firms register (or stored there)
    // The rows of the treatment list (without the entry of a stored type it does not name).
    int righeTrattamenti() const;
    // Carriers: the quantity field, where a register pick leaves the focus when the
    // descriptor says so.
    QWidget *campoQuantita = nullptr;

    // ---- what the family calls -------------------------------------------------------------
    // Fills the block from the current row of the frame's recordset (the side from the
    // row; with the side fixed after a save only that option enabled).
    void mostra(const Recordset &rs);
    // "Nuovo modulo": code emptied, dittaTrovata false, "Italia" (all sides enabled),
    // every field empty.
    void nuovo();
    // Carriers: the code and the register button are open on a new carrier only.
    void abilitaCodice(bool on);
    // Carriers: a row of the list, code, name and an empty number column.
    static QStringList testiTrasportatore(const Recordset &rs);
    // Chooses a side as a click does (with `daUtente` false: only the layout, nothing
    // cleared). Chosen by the user, "Italia" and "Estero" ask nothing and keep the code
    // and the name typed, each side clearing only what the other one alone holds; the code
    // is judged by the side chosen from then on (one taken in abroad that no Italian code
    // could be is held as typed, refused on every road until changed, and the code then
    // accepted is the module's own). "Privati" (its option, or a family's subject strip)
    // clears the counterpart or shows another module: a way out, the file and the module's
    // question first, the choice before shown meanwhile (`tenuta`: the family's option of
    // it; else the side's), and given the focus back when cancelled. The side already chosen
    // changes nothing. False: the road stayed, nothing changed.
    bool scegliLato(Lato lato, bool daUtente, QAbstractButton *tenuta = nullptr);
    // Whether the last side chosen by the user changed the side (false for the side
    // already chosen, chosen again, and after Cancel).
    bool latoCambiato() const { return latoCambiato_; }
    // The option of a side (nullptr when the block has none).
    QRadioButton *opzioneDi(Lato lato) const;
    // The frame's Validate for a control of the block; false when the control is not
    // one of the block (the family handles it).
    bool valida(QWidget *control, bool &cancel);
    // The checks of the block (message, focus); false refuses the save. The postcode is
    // not among them: refused, it is never taken in (the window's check of the field,
    // which every road runs on what is typed and not yet taken in).
    bool controlla();
    controparte::Dati dati() const;
    // The counterpart columns of the row being written.
    bool scrivi(Recordset &rs) const;
    // Inside the save's transaction, for a new module: the register row of a new
    // Italian counterpart (salvaDitta at the descriptor's level). False: not written.
    bool registro(bool nuovo);
    // After the committed save: dittaTrovata, the side fixed.
    void salvato(bool nuovo);
    // A rolled-back save: the firm that save offered to the register is forgotten by the
    // dialog coordinator.
    void annullato();
    // The firms register button and the Reg. (CE) list button.
    void apriDitte();
    void apriRegCE();

    // ---- hooks of the family --------------------------------------------------------------
    // A new module started from a code, or one that a change of side clears whole
    // (latoFissoDopoSalvataggio): the family zeroes all its own values (quantities 0,
    // units "Kg", options cleared). The block always passes `tutto` true.
    std::function<void(bool tutto)> azzeraFamiglia;
    // The user left the foreign side for another: the family zeroes the values that
    // belong to the foreign side only (its foreign quantities, 0 "Kg"). The module's
    // own quantity belongs to both sides and stays as typed.
    std::function<void()> azzeraEstero;
    // Whether the module holds a value of the family's own (a quantity, a unit, an option)
    // other than a new module's: what the user typed there stays his when a module's first
    // code brings the register's firm whole in place of what he typed of a firm.
    std::function<bool()> valoriDellaFamiglia;
    // After a side was applied (enabling, panels); `pulisci` when its values were cleared.
    std::function<void(Lato lato, bool pulisci)> latoApplicato;

private:
    void costruisci(QWidget *parent);
    // How the road of a choice that leaves the module stayed: it did not (No); "Annulla" (the
    // focus back where the click left); with the focus where the road put it (a save's check
    // refused a field, the code's road stopped at its boxes).
    enum class Resta { No, Annullata, Posata };
    // A choice that leaves the module ("Privati"): the file first, then the module's question
    // as a way out asks it (something of the user's to save).
    Resta primaDellaScelta();
    // The state of the module's code, set whole: the code it shows as its own (`proprio`),
    // the one it is stored under (`salvato`); nothing held, nothing given back or taken by a
    // way out, no look-up of a code counted (statoDelCodice counts one).
    void statoCodice(const QString &proprio, const QString &salvato);
    void applicaLato();
    // The side is now "Italia": the code kept is judged as an Italian one.
    void codiceComeItaliano();
    // "Italia" chosen on a new module: its code goes, to be typed and looked up again.
    void svuotaCodice();
    // The code field's check: true when the code is taken. Its road stopped at its boxes
    // tells the form's road under way where it placed the keys (esito: fuocoAltrove).
    bool validaCodiceFiscale();
    // The firm of `codice` looked up in the register on the Italian side (dittaTrovata);
    // false when the register could not be read (told): nothing is known of the code, and
    // the caller takes nothing of it, what was typed staying as typed.
    bool cercaNelRegistro(const QString &codice);
    // After the module's question: the register's firm of the code, then the module that
    // holds the code (carriers: the listed one; others: after the duplicate question), or
    // what `porta` says (a new module, nuovoDaCodice; the module's first code, primoCodice,
    // `cambiato` when the user had changed the module before it). The module's changes are
    // dropped (`scarta`: "No", or only the code's own look-up) only once the road goes.
    // False, nothing changed, when the file could not be read or a box was cancelled.
    bool cercaCodiceFiscale(const QString &codice, controparte::Porta porta, bool scarta, bool cambiato);
    // The first code of a module that no code started: the register's firm whole, or (none)
    // what the user typed stays and what the window filled goes; every other value stays,
    // and the user's change (`cambiato`) with it.
    void primoCodice(const QString &codice, bool cambiato);
    // The firm of the module's code (codFiscMostrato), as dittaTrovata says: with `tutto`
    // every field, otherwise only those the user has not typed (mostraDitta). True when every
    // field of the firm was written.
    bool dittaDelCodice(bool tutto);
    // What the block shows of its firm: the name and the Italian site.
    QStringList dittaMostrata() const;
    // What the user left in the code field: its text, caret and selection.
    using Lasciato = slxForm::Lasciato;
    // A code typed put back in the field as the user left it (its caret and selection with
    // it), not taken (the user's); a field that shows it as it stood gets its caret back
    // with the focus.
    void rimettiDigitato(const Lasciato &l);
    // A new module the code started: its buttons and its mark (the code's own, unless the
    // user had changed it before: `cambiato`).
    void statoDelCodice(bool cambiato);
    // Where a code comes from: typed in the field, or chosen in the firms register.
    enum class Provenienza { Digitato, Registro };
    // How a code's road went: taken; not (stopped by "Annulla" at a box, a read of the file
    // that failed); the module's question answered "Sì" and its save refused.
    enum class Preso { Si, No, Rifiutato };
    // A code typed (taken in by its field) or chosen in the register: the module's own stays
    // its own; any other takes the road the table says (the module's question, then the
    // module of the code or the one it starts; a module's first code). `lasciato` is what
    // the field showed when the user left it (the code typed, or the text before the
    // register opened), with its caret: what comes back when the road stops. Not taken, the
    // field's check cancels.
    Preso prendiCodice(const QString &codice, Provenienza da, const Lasciato &lasciato);
    // The outcome of a road the table decided (SiRifiutato, Annullato): what the code field
    // shows (its own code; the code typed `l` back as the user left it) and where the focus
    // goes (back where the user was: with `alPosto` the place of the road under way, the
    // register's, else the code field, as he left it; the field a save refused keeps it).
    void esito(const controparte::Decisione &decisione, const Lasciato &l, bool alPosto);
    // The one rule of the "changed" mark made for the code typed alone (its field left for a
    // control that does not check: a side's option, the register's window): it goes once the
    // code field takes the code in or shows the module's own code again (its check, the
    // options left for a control that checks, the module's own firm chosen in the register);
    // a road given up (the register closed without a choice, "Annulla" at a side's question)
    // leaves the mark as it stood before it (`segnatoPrima`).
    void ritiraSegnoDelCodice(bool segnatoPrima = false);
    // The code typed and not yet taken, other than the module's own (on the foreign side an
    // emptied field is the module's own value changing, not a code typed).
    bool codiceDigitato() const;
    // Whether the user changed the module beyond what its code brought.
    bool cambiatoOltreCodice() const;
    // The form's first step before a way out asks, and its word on the question (the table:
    // slxForm::primaDellaDomanda), and its undoing when the way out stays (restaDopo).
    slxForm::Prima primaDellUscita();
    void restaDopoUscita(bool annullato);
    // A code typed over the module's own given back for a way out: its own shown;
    // `restituito_` keeps the text for Annulla.
    void restituisci();
    // Whether the control being left for, or the command whose key is being taken, is a way
    // out of the module ("Nuovo modulo"): the code typed is not taken there.
    bool versoUscita() const;
    // The code of the module shown put back in its field, selected (held as typed when the
    // side now chosen refuses it).
    void rimettiCodice();
    // Whether the code is one the side chosen takes without a word, by the family's test of
    // the side (giudicaCodFisc, the judge controllaCodFisc tells): `daGiudicare` for a code
    // the user typed (or one no test of this side judged yet), which the test refuses or
    // asks about; otherwise the module's own code, refused only when no question could let
    // it pass (a form the strict test refuses).
    bool codiceAmmessoDalLato(const QString &testo, bool daGiudicare) const;
    // A code started the module shown: it is stored, or a new one took a code.
    bool moduloConCodice() const;
    // A new module for `codice`: the register's firm whole (dittaTrovata), or none; every
    // other value afresh.
    void nuovoDaCodice(const QString &codice);
    // The firm the dialog coordinator holds (the register's row; none unless `trovata`)
    // in the name and the Italian site, the postcode judged as typed (the field's rule):
    // with `tutto` every field (a module started afresh from a code), otherwise only those
    // the user has not typed (slxBindable::riempi; a municipality he chose keeps its
    // postcode).
    void mostraDitta(bool trovata, bool tutto);
    // A firm chosen in the register for the module: shown as the register has it now, a
    // change when that changes what the module shows.
    void mostraDittaScelta();
    // The position (from 1, in the navigator's order) of the first module holding the
    // code, the module shown passed over; 0 when none. The recordset is left where the
    // scan stopped.
    int posizioneDi(const QString &codice);
    bool controllaPrivatiComune(int prima, bool &cancel);
    void svuotaItalia();
    void svuotaEstero();
    // The treatment type read (or the window's 0): a whole number by its row, or after the
    // list's rows; anything else held as read, shown as stored and marked (valoreLetto.h).
    void mostraTrattamento(const Value &tipo);
    // The type shown is the one read (nothing chosen since).
    bool trattamentoComeLetto() const;
    bool eDi(QWidget *control, QWidget *w) const;

    bool eventFilter(QObject *o, QEvent *e) override;

    moduleFrame *frame_ = nullptr;
    // The last control of the window that had the focus, and the one a click on an
    // option took the focus from (none when the focus came to the options by the keyboard).
    QPointer<QWidget> ultimoFuoco_;
    QPointer<QWidget> lasciatoAlClic_;
    // The option a click brought the focus to, and whether the module was changed as the
    // click came (before the control it left was told).
    QPointer<QObject> fuocoDalClic_;
    bool modificatoAlPremere_ = false;
    // The field the focus left for the options, by the mouse or by the keyboard.
    QPointer<QWidget> lasciatoPerOpzioni_;
    Lato lato_ = Lato::Italia;
    bool caricamento_ = false;
    bool latoCambiato_ = false;
    // The code a stored module is stored under (codFiscMostrato), held as typed because
    // the side chosen refuses it: its save refuses it until the user takes it back
    // abroad; another code typed there starts another module.
    bool codiceTenuto_ = false;
    // The code the module shown is stored under (empty for a new module).
    QString codiceSalvato_;
    // The changes the form had counted when a code started the module shown (its own
    // look-up, a change of no one); -1 when no code started it, or the user had changed it
    // before its first code.
    int cambiAlCodice_ = -1;
    // The code typed that a way out gave back (restituisci), for its Annulla.
    codiceRestituito restituito_;
    // The module as it stood before a way out took its first code in: the code as the user
    // left it, what the block showed of the firm and whose each field was, the mark; what
    // "Annulla" at the way out's boxes puts back.
    struct PrimaDelCodice {
        Lasciato codice;
        struct Testo {
            QPointer<slxText> campo;
            Value valore;
            QString testo;
            bool digitato = false, inSospeso = false;
        };
        std::vector<Testo> testi;
        int comune = 0;
        bool comuneDigitato = false;
        bool dittaTrovata = false;
        // "Salva modulo" on; for a change beyond the code typed.
        bool segnato = false, cambiato = false;
    };
    PrimaDelCodice comeStaPrimaDelCodice() const;
    void rimettiPrimaDelCodice(const PrimaDelCodice &prima);
    std::optional<PrimaDelCodice> primoPreso_;
    int comunePrecedente_ = 0;
    // The save under way offered the counterpart to the firms register.
    bool firmaRegistrata_ = false;
    // The rows of the treatment list in cmbTra, and the stored type the list does not
    // name that the entry after them shows (mostraTrattamento).
    int righeElenco_ = 0;
    int trattamentoFuoriLista_ = 0;
    ValoreLetto trattamentoLetto_;
    int indiceLetto_ = -1;
};

// The validation of a counterpart module's control being left: the counterpart block
// first, then the quantity fields (`cancel` when the field refuses its text). True when
// the module is to be marked changed.
bool validaControparteEQuantita(counterpart &cp, campiQuantita &qta, QWidget *c, bool &cancel);
