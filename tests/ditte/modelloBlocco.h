#pragma once
// A model of the counterpart block, written from what the user should see and never from the
// program's own table or marks: for one family of module windows (RIF/INT DR, RT, UO, UD, TE;
// the RT, DR and TE modules of the vehicle, RAEE and packaging sheets) the modules stored, the
// register of firms, and the module shown as the user sees it (code, name, municipality,
// street, number, postcode, side, country, treatment type, quantity, the buttons and the
// navigator's, where the focus is with the text, caret and selection of the field that has it),
// a code typed and not taken, what is typed in a field and not yet taken in, whether the module
// differs from what is stored or from what its own code brought, and whether another program
// holds the file. For each event it predicts the boxes in their
// order, what the block shows at each, and what each answer leaves shown and stored.
//
// The model is window-free: the driver (modelloProgramma.h) plays the same events on the
// program and compares.
//
// What the user should see, in short (the rules the model is written from):
// - a code typed on a module without a code of its own is its first: no question; the
//   register's firm whole, or (none) what the user typed of the firm stays and what the
//   window filled goes; every other value stays;
// - a code typed over a module's own code: the question first only when the module is
//   changed, over its own code beside its own firm; "Sì" stores it under its own code (a
//   refusal: its message, the module as it was with its own code, the focus on the field
//   refused), then the module holding the code (after the duplicate question; a listed
//   carrier without one) or a new module with the code's firm whole and every other value
//   afresh;
// - while another program holds the file, "File in uso" comes before anything changes;
//   "Annulla" at any box leaves everything as it stood, a code typed back in its field as
//   typed with its caret, the focus where the user was;
// - a code of the Italian side whose check digit is wrong asks "confermi": "Sì" takes it, "No"
//   keeps it typed in its field, whole selected (a code chosen in the register, a carrier's,
//   one abroad: not asked);
// - a way out gives a code typed over the module's own back first, takes a module's first
//   code in (stopping there when it brought the register's firm; abroad, or one its check
//   would ask about, it stays typed, a change "Sì" takes in), then asks only when the user
//   changed something (what is typed in a field and not yet taken in too, and a change
//   changed back);
// - after every box the keys go back to the control the user was typing in, text, caret and
//   selection as he left them; a "Sì" refused by the file leaves what he typed taken in, the
//   caret after it; a key typed then lands there and a save stores it;
// - a field entered by Tab, a click or the window shows its text whole selected; a field
//   retyped to the value it shows is no change (nor what a municipality would fill);
// - "Italia" and "Estero" ask nothing; on a new module "Italia" takes the code away with what
//   the window filled of the firm; on a stored module a side changed is a change;
// - a saved carrier's code is locked; "[Nuovo]" has its code and the register open and
//   "Nuovo modulo" and "Elimina modulo" off;
// - "Elimina modulo" asks, then shows the module at its place (the next, or the one before
//   it when it was the last; carriers: the next listed, or "[Nuovo]"), a new module when none
//   is left; a new module stands after the stored ones in the navigator (first and previous
//   on);
// - abroad a country is required (RT-VEIC, RT-RAEE, RT-IMB: a treatment type too; RIF DR: the
//   destination quantities, which no event types, so its save abroad is refused);
// - after a box the focus goes to the field refused or back where the user was; after a
//   module's save to its code (carriers: nothing takes the focus).
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace previsto {

enum class Lato { Italia, Estero, Privati };
QString nomeLato(Lato l);

// What the focus is on, or what a check refused, as the user sees it.
enum class Campo {
    Nessuno,
    Codice,
    Nome,
    Comune,
    Via,
    Civico,
    Cap,
    Paese,
    Quantita,
    Unita,
    OpzItalia,
    OpzEstero,
    OpzPrivati,
    Cognome,      // SA1: the legal representative's surname
    Rappresentante, // SA1: the legal representative's name
    Attivita,     // SA1: the economic activity code
    Rea,          // SA1: the REA number, the field after the name
    Destinazione, // RIF DR abroad: the first of the destination quantities ("altre operazioni di smaltimento")
    RegCE,        // the code of regulation (CE) 1013/2006, after the country
    Trattamento,  // RT-VEIC, RT-RAEE, RT-IMB abroad: the treatment type
    Lista,        // the list of carriers above the block
    Navigatore,   // a button of the navigator
    Altro,        // anything else (a button of the bar: never where the focus should be)
};
QString nomeCampo(Campo c);

// The firm a module shows: name and Italian site (the municipality by its ISTAT key,
// province * 1000 + municipality, 0 none).
struct Ditta {
    QString nome;
    int comune = 0;
    QString via, civico, cap;
    bool operator==(const Ditta &o) const
    {
        return nome == o.nome && comune == o.comune && via == o.via && civico == o.civico && cap == o.cap;
    }
    bool operator!=(const Ditta &o) const { return !(*this == o); }
    bool sedeVuota() const { return comune == 0 && via.isEmpty() && civico.isEmpty() && cap.isEmpty(); }
    QString testo() const;
};

// A quantity as the user types it: thousandths of its unit (2,75 is 2750), the unit 1 "Kg",
// 2 "t".
QString testoQuantita(int millesimi, int unita);

// A module stored in the sheet: its number in the order the modules were made (the order of
// their keys), its code, firm, side and quantity with its unit.
struct Riga {
    int n = 0;
    QString cf;
    Ditta ditta;
    Lato lato = Lato::Italia;
    int qta = 0;       // thousandths
    int umi = 1;       // 1 "Kg", 2 "t"
    int paese = 0;     // the foreign country chosen (0 none)
    QString cognome;   // SA1: the legal representative's surname
    int tra = 0;       // the treatment type's place in its list (RT-VEIC, RT-RAEE, RT-IMB)
    bool operator==(const Riga &o) const
    {
        return cf == o.cf && ditta == o.ditta && lato == o.lato && qta == o.qta && umi == o.umi && paese == o.paese && cognome == o.cognome &&
               tra == o.tra;
    }
    QString testo() const;
};

// ---- the families ---------------------------------------------------------------------------

struct Famiglia {
    QString nome;                 // "DR", "RT-VEIC", ...
    QString voce, bottone;        // the menu entry of its sheet and the sheet's button
    bool trasportatore = false;   // a code and a name, listed above ("[Nuovo]" last)
    // Carriers of a waste code (TE-VEIC, TE-RAEE, TE-IMB): listed by name, the window opening
    // on the code's first carrier by name (RIF TE: on the carrier shown last in the run).
    bool perNome = false;
    bool lati = true;             // "Italia" and "Estero"
    bool privati = false;         // "Privati" (the families that have it)
    bool latoFisso = false;       // RIF RT: a stored module keeps its side (its options off)
    bool quantita = true;         // a quantity field
    bool quantitaRichiesta = true;// 0 refused at a save
    bool quantitaAlCampo = true;  // an empty quantity told as its field is left (UO, UD: at the save only)
    bool quantitaOgniVolta = false; // told every time it is left empty, not only the first (RIF DR)
    bool quantitaSopraEstero = false; // the quantity above the foreign panel (RIF DR): reached from it going back
    bool capVisibile = true;      // the postcode shown (UO, UD: hidden)
    bool regCE = true;            // the code of regulation (CE) after the country (UO, UD: none)
    bool trattamento = false;     // abroad a treatment type is required (RT-VEIC, RT-RAEE, RT-IMB)
    int livelloRegistro = 1;      // what a first save of a new firm writes to the register: 1 the
                                  // firm whole, 0 code and name
    // Where Tab from the name goes, on each side (carriers: Italia).
    Campo dopoNome[2] = {Campo::Comune, Campo::Paese};
    // Where a firm chosen in the register leaves the focus (carriers: the name or the
    // quantity; others the code).
    Campo dopoRegistro = Campo::Codice;
    // SA1: the registry section, whose fiscal code names the declaration shown.
    bool sa1 = false;
    bool controparte() const { return !trasportatore && !sa1; }
};
const QList<Famiglia> &famiglie();
const Famiglia *famiglia(const QString &nome);

// ---- the firms of the model -------------------------------------------------------------------

// The codes the events type: 'T' TRASPORTI SRL (in the register), 'B' BONIFICHE EMILIA S.P.A.
// (in the register; the code of a stored module), 'V' VERDI RECUPERI SRL (the code of the
// other stored module; not in the register), 'U' a code nobody holds, 'X' a code of the right
// form whose check digit is wrong (nobody holds it).
QString codice(char c);
char sigla(const QString &codice);
// The register at the start: T and B.
QMap<QString, Ditta> registroIniziale();
// The modules stored at the start: V (first), then B (shown when the window opens).
QList<Riga> righeIniziali(const Famiglia &f);
// A municipality's name and province abbreviation (the duplicate question names them).
QString nomeComune(int comune);
QString siglaComune(int comune);

// SA1: the declarant's code (ROSSI SPA, stored) the events also type ('R').
// What the events type: the street, the name, the quantities.
extern const QString viaDigitata;      // "VIA CHIUSURA"
extern const QString nomeDigitato;     // "ALPEN RECYCLING GMBH" (a foreign firm's name)
extern const QString nomeCambiato;     // "VETTORE CAMBIATO"
extern const QString civicoDigitato;   // "7B"
extern const QString capDigitato;      // "20100"
// The municipality the event types over the one shown (MILANO, or BARI over MILANO: names no
// other municipality begins with), and its postcode.
int comuneDa(int prima);
QString capDelComune(int comune);
// The countries the events choose (their key and name): FRANCIA, then GERMANIA over it.
int paeseDa(int prima);
QString nomePaese(int paese);
// Whether the code's check digit is right (the codes of the events: all but 'X').
bool controlloGiusto(const QString &codice);
// What a quantity's field shows while it has the focus ("2,750"), and the text typed for one
// (the events type "2,75" or "3" and leave it, "67" or "3" and stay).
QString testoModifica(int millesimi);

// ---- texts ----------------------------------------------------------------------------------------

extern const QString domanda;          // "Attenzione, scheda modificata, vuoi salvarla?"
extern const QString fileInUso;        // stands for the box of the file in use (its text names the file)
extern const QString listaNonDisponibile;
extern const QString domandaControllo;   // "Attenzione, codice fiscale errato,\r\nconfermi codice digiato?"
extern const QString capErrato;
QString testoDuplicato(const Riga &r);
// "Elimino modulo corrente,\r\nsei sicuro?" (carriers: "modulo selezionato").
QString domandaElimina(const Famiglia &f);
// The message of a check that refused (the field).
QString messaggioRifiuto(Campo c);

// ---- the events ------------------------------------------------------------------------------------

enum class Ev {
    CodiceTab,        // a code typed over the field's text, Tab
    CodiceShiftTab,   // ... Shift+Tab (to the side's options, or the carriers' list)
    CodiceLato,       // ... a click on the side chosen
    CodiceNome,       // ... a click on the name
    CodiceDigitato,   // ... and the field not left
    DittaScelta,      // Alt+A, the firm chosen in the register ("Seleziona")
    DittaChiusa,      // Alt+A, the register closed without a choice ("Chiudi")
    DittaEsc,         // Alt+A, the register closed by Esc
    AltroLato,        // the other side's option clicked ("Italia" / "Estero")
    Privati,          // "Privati" clicked
    NuovoClic,        // "Nuovo modulo" clicked
    NuovoTasto,       // Alt+N
    Navigatore,       // the navigator's first (or last) button; carriers: another carrier clicked
    Lista,            // the list of the modules, another module chosen
    Salva,            // Alt+V
    Esc,
    Chiudi,           // "Chiudi" clicked
    Riquadro,         // the window's close box
    Principale,       // the main window's close
    Via,              // the street typed over, Tab
    Nome,             // the name typed over, Tab
    Quantita,         // a quantity typed ("2,75", or "3" over it), Tab
    Occupa,           // another program takes the file (and keeps it until a "Riprova")
    Riapri,           // the window closed: the sheet's button clicked again
    Indietro,         // Shift+Tab from the code field (to the side's options; carriers: the list)
    Cognome,          // SA1: the legal representative's surname typed over, Tab
    Unita,            // the other unit chosen in the quantity's unit box by its key, Shift+Tab back
    Civico,           // the civic number typed over, Tab
    Cap,              // the postcode typed over (its fifth digit moves on by itself)
    Comune,           // the municipality typed over ("MILANO" or "BARI", one match), Tab; "+uguale":
                      // the one shown typed again
    Paese,            // a country typed in the foreign country's box ("FRANCIA", "GERMANIA"), Tab
    Elimina,          // "Elimina modulo"
    Tasto,            // one key typed in the field with the focus, where its caret stands
    Trattamento,      // abroad (RT-VEIC, RT-RAEE, RT-IMB): the treatment type's list clicked, another entry chosen
};

struct Evento {
    Ev tipo = Ev::Esc;
    char codice = 0;   // T, B, V, U, X for the events that type or choose a code
    // The fields typed: 'R' typed and not left ("+resta"; the others leave the field with Tab).
    // The navigator: 'P' its first button, 'U' its last (the one the model finds enabled).
    char variante = 0;
    // The name typed: the field Tab goes on to, the next one the user reads on the screen
    // (Nessuno: the family's usual one).
    Campo dopo = Campo::Nessuno;
    QString nome() const;
    bool operator==(const Evento &o) const { return tipo == o.tipo && codice == o.codice && variante == o.variante; }
};
// Every event of the table, the codes included.
QList<Evento> tuttiGliEventi();
// Parses an event's name (as nome() writes it); nullopt when none.
std::optional<Evento> evento(const QString &nome);

// ---- answers --------------------------------------------------------------------------------------

// An answer to a box: 'S' Sì, 'N' No, 'A' Annulla, 'R' Riprova, 'O' OK.
using Risposta = char;
QString nomeRisposta(Risposta r);

// A box as the model predicts it: its text, its buttons (the answers it takes), and what the
// block shows while it is up.
struct Box {
    QString testo;
    QString risposte;   // e.g. "SNA", "SN", "RA", "O"
    QString codice, nome, via;
    Lato lato = Lato::Italia;
    bool conVia = true;   // the street is compared (the Italian site shown)
    bool conLato = true;  // the side is compared
    bool conVista = true; // the block is compared (the window is open)
    QString vista() const;
};

// ---- the state ------------------------------------------------------------------------------------

// The caret of an entry field: where it is and what is selected.
struct Cursore {
    int posizione = 0;
    int inizio = -1, lunghezza = 0;   // the selection (-1: none)
    bool operator==(const Cursore &o) const
    {
        return posizione == o.posizione && inizio == o.inizio && lunghezza == o.lunghezza;
    }
    QString testo() const;
};

struct Stato {
    // The program, the window, the file.
    bool programma = true;
    bool aperta = true;
    bool occupato = false;
    QList<Riga> righe;
    int prossimo = 0;   // the number of the next module made
    QMap<QString, Ditta> registro;
    // Carriers: the module the window shows when it opens again (-1 "[Nuovo]").
    int ricordato = -1;
    // Carriers: the list's order (the modules' numbers), as the window read it when it opened
    // (by name, or in the order they were made), the carriers saved since after them.
    QList<int> lista;

    // The module shown.
    int riga = -1;          // index into righe; -1 a new module
    QString proprio;        // its own code ("" none)
    QString campo;          // the code field's text
    bool digitato = false;  // campo is a code typed and not yet taken
    // "Salva modulo" on for a code typed and left for a control that checks nothing.
    bool sospeso = false;
    Ditta ditta;
    bool nomeUtente = false, sedeUtente = false;   // typed by the user (not filled by the window)
    // The fields of the site the user changed since the module was shown (a municipality with
    // the postcode it filled).
    QList<Campo> sedeDigitata;
    Lato lato = Lato::Italia;
    int qta = 0;            // thousandths
    int umi = 1;
    int paese = 0;
    int tra = 0;            // the treatment type (its place in the list)
    QString cognome;        // SA1
    // What the module is without the user's changes: stored, or what its code brought.
    Ditta base;
    Lato baseLato = Lato::Italia;
    int baseQta = 0, baseUmi = 1, basePaese = 0, baseTra = 0;
    QString baseCognome;
    // SA1: the declaration the system has as current (the one shown last saved or stored).
    int corrente = 0;

    Campo fuoco = Campo::Nome;
    // Where the rules leave the focus open between two controls (the step's own): the other.
    std::optional<Campo> fuocoAnche;
    // The last field the user typed in (where "Annulla" gives the focus back when a button had it).
    Campo ultimo = Campo::Nome;
    // The caret of the field with the focus (an entry field, the code's included), when the
    // model knows it.
    std::optional<Cursore> cursore;
    // The text typed in the field with the focus (not the code's) and not yet taken in: what
    // the field shows; its value is still the one before (cambiato() does not see it).
    std::optional<QString> inCorso;
    // The navigator's position of the module shown (1 to the modules stored); a new module
    // stands after them.
    int nav = 0;
    // The new module shown was started by a code (typed, or chosen in the register).
    bool daCodice = false;
    // The fields required once (name, municipality, street, country, quantity) that told the
    // user so since the window last wrote them: left empty again they let the focus go.
    QList<Campo> avvisati;

    // A change the user made since the module was shown or saved, though what it shows may
    // stand as stored again (a unit changed and changed back): "Salva modulo" on, the ways out
    // ask.
    bool toccato = false;
    // Marked changed by a change that left the fields as stored (the register's firm shown
    // again over the user's change of it): "Salva modulo" stays on, the way out asks.
    bool segnato = false;
    // Whether the user changed the module beyond what is stored or what its own code brought.
    bool cambiato() const
    {
        return segnato || toccato || ditta != base || lato != baseLato || qta != baseQta || umi != baseUmi || paese != basePaese ||
               tra != baseTra || cognome != baseCognome;
    }
    // The value of a field as the user sees it with the focus on it (its edit form); the code:
    // the field's text. Empty for a control that is no entry field.
    QString testoDi(Campo c) const;
    // What is typed in the field with the focus differs from its value: a change not yet taken
    // in (a way out asks about it, the save's key takes it in; "Salva modulo" comes on once it
    // is taken in).
    bool inCorsoCambiato() const { return inCorso && *inCorso != testoDi(fuoco); }
};

// What the model predicts of one event: the boxes (with the answers given), the state after.
struct Passo {
    QList<Box> boxes;
    QString risposte;   // the answers given, one per box
    Stato dopo;
    // The model cannot follow the module after this step (the sequence stops there).
    bool finale = false;
    // What the event types in its field, as the model decides it once the road before the
    // typing is over (the driver types the same).
    QString digitato;
    // Where the model's prediction is not settled by the rules (named in the report).
    QStringList incerto;
};

class Modello {
public:
    explicit Modello(const Famiglia &f) : f_(f) {}
    const Famiglia &famiglia() const { return f_; }

    // Whether the event can act on the state.
    bool puo(const Stato &s, const Evento &e) const;
    // Whether the event, on the state, meets a fault of the program known and mended elsewhere
    // (the sequences listed as known faults show it): the sample and the searches draw no such
    // event, unless QUB_MODELLO_GUASTI is set.
    bool guastoNoto(const Stato &s, const Evento &e) const;
    // Whether the sample and the searches draw the event on the state.
    bool daEstrarre(const Stato &s, const Evento &e) const;
    // Whether the field takes what is typed on the side (or subject) shown.
    bool campoAperto(const Stato &s, Campo c) const;
    // The event on the state, each box answered by `rispondi` (given the box and its index
    // in the step; an answer the box does not take is read as its first).
    Passo esegui(const Stato &s, const Evento &e, const std::function<Risposta(const Box &, int)> &rispondi) const;

    // What the program should show after the event, as the driver compares it.
    // Whether "Salva modulo" is on; nullopt when the model does not say (a code being typed).
    std::optional<bool> salvaAcceso(const Stato &s) const;
    // "Salva modulo" on (whatever is being typed): the module changed by the user, or a
    // carrier's "[Nuovo]" its code made.
    bool salvabile(const Stato &s) const;
    bool nuovoAcceso(const Stato &s) const;
    bool eliminaAcceso(const Stato &s) const;
    bool codiceAperto(const Stato &s) const;
    // The navigator's buttons on (first, previous, next, last); the families with no navigator
    // (carriers, SA1): nullopt.
    std::optional<QList<bool>> navigatore(const Stato &s) const;
    // Where the rules leave the navigator open (a new module a code started): the other state
    // of its buttons the program may show.
    std::optional<QList<bool>> navigatoreAnche(const Stato &s) const;
    static QList<bool> navigatoreDi(int nav, int max);
    // The navigator's button the event presses: its first when on, else its last; -1 none.
    int bottoneNavigatore(const Stato &s) const;

private:
    bool puoSA1(const Stato &s, const Evento &e) const;
    Passo eseguiSA1(const Stato &s, const Evento &e, const std::function<Risposta(const Box &, int)> &rispondi) const;
    const Famiglia &f_;
};

// What the event types in its field, as the state before it decides it (the name, the street,
// the quantity "2,75" or "3" left with Tab, "67" or "3" typed and not left, ...).
QString testoDigitato(const Stato &s, const Evento &e);

// The carriers' list as the window reads it when it opens: the modules' numbers.
QList<int> ordineDellaLista(const Famiglia &f, const QList<Riga> &righe);
// The state a family's walk starts from: the stored module B shown, the focus on its name
// (SA1: the declaration ROSSI SPA).
Stato statoDiPartenza(const Famiglia &f);
// SA1: the declarations stored at the start (ROSSI SPA) and the state the window opens on.
QList<Riga> dichiarazioniIniziali();
Stato statoSA1();
extern const QString domandaSA1Codice;   // "Attenzione dati cambiati, vuoi salvarli?"
extern const QString domandaSA1;         // "Attenzione, anagrafica modificata, vuoi salvarla?"

} // namespace previsto
