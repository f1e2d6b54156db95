#pragma once
// The one table of the counterpart block's decisions, read by every family (RIF/INT DR,
// RT, UO, UD, TE and the RT, DR and TE modules of the vehicle, RAEE and packaging sheets):
// from the state of the module shown and the event, whether the event leaves the module (a
// way out) and whether the module's question ("Attenzione, scheda modificata, vuoi
// salvarla?") is asked before it goes, what becomes of a code typed and not yet taken, what
// the code then brings, whether a side changes the module, and where the focus goes after the
// road. The block (counterpart) and the ways out of a module window ask it; nothing else
// decides. (One rule of the module's "changed" mark stands in one function of the block: the
// mark lit for a code typed alone goes when the code field takes it in or shows the module's
// own code again, ritiraSegnoDelCodice. Any other change, also one changed back, turns
// "Salva modulo" on until a save, another module shown or a delete.)
//
// A question is asked only where its answer can do what it says: "Sì" saves something the
// user changed, as the box shows it, with the module's own code (a save refused: its
// message, the module as it was, the focus on the field refused), then the road goes on;
// "No" drops the module's changes once the road goes; "Annulla" leaves the module as it
// stood before the event, every field the user changed included, and a code typed back in
// its field as typed, with its caret. A module whose fields are what is stored, or what its
// code brought, or that nothing of the user's is left in, asks nothing: the road goes.

namespace controparte {

// The module shown, as the questions see it.
struct Stato {
    bool salvato = false;         // stored
    bool conCodice = false;       // it has a code of its own: stored, or new and started by a code
    bool cambiato = false;        // changed beyond what is stored, or what its code brought: by the user
    bool codiceDigitato = false;  // a code typed in the field, other than its own, not yet taken
    bool registro = false;        // the side looks a code up in the firms register ("Italia", carriers)
    // The code typed is one the side's test takes without a word (no check to confirm, no
    // form refused).
    bool codiceAmmesso = true;
};

enum class Evento {
    Codice,      // a code typed, the field left (Tab, Shift+Tab, a click on a side or another
                 // control, a save's key taking in what is being typed)
    Ditta,       // a firm chosen in the register (its code other than the module's own)
    Registro,    // the firms register opened (its button, its key) over what the field shows
    Italia,      // "Italia" chosen by the user, the side changing
    Estero,      // "Estero" chosen by the user, the side changing
    Privati,     // "Privati" chosen by the user (the side, or the subject), the side changing:
                 // it clears the module (RIF RT), or shows the private module of the code
    Uscita,      // a way out of the module: "Nuovo modulo", the navigator, the list of the
                 // modules, a carrier of the list clicked, Esc, "Chiudi", the close box, the
                 // main window's close
    SiRifiutato, // the module's question answered "Sì", its save refused by the module's checks
    Annullato,   // "Annulla" at a box of the road (the question, the duplicate question, the
                 // file in use, the register's choice), or a read of the file that failed
};

// A code typed and not yet taken, before the event's own work (or as its outcome).
enum class Digitato {
    Resta,       // it stays as typed (no code is typed, or the event takes it in itself)
    Preso,       // taken in first, as leaving the field takes it (the module's first code)
    // The module's own code shown again while the road asks (its boxes stand over the
    // module's own code beside its own firm); "Annulla" gives the code typed back.
    Restituito,
    Scartato,    // the module's own code shown, the code typed dropped
    Rimesso,     // the code typed back in its field as the user left it, caret and selection
};

// What a code brings to the module.
enum class Porta {
    Niente,
    // Another module: the one holding the code, or a new one with the register's firm
    // whole (none: name and place empty) and every other value afresh.
    AltroModulo,
    // The module's first code: the register's firm whole; when the register has none, what
    // the user typed in the name and the place stays, what the window filled goes. Every
    // other value of the module stays as the user made it.
    PrimoCodice,
};

// Where the focus goes once the road is over (or stays).
enum class Fuoco {
    Invariato,   // where the event's own work leaves it
    Rifiutato,   // on the field the save refused (its check gave it the focus)
    Lasciato,    // back where the user was typing, as he left it
};

struct Decisione {
    Digitato digitato = Digitato::Resta;
    bool domanda = false;         // a way out: the module's question before it goes
    Porta porta = Porta::Niente;
    // Italia on a new module: its code goes, to be typed and looked up again (the side's
    // test then judges it, the register brings the firm whole); what the window filled of
    // the firm goes with it.
    bool svuotaCodice = false;
    // A stored module's side changed: a change to save.
    bool segnaCambiato = false;
    // The event leaves the module shown (it clears it, or shows another one): a way out,
    // whose question is the way out's (Evento::Uscita), asked before the event's own work.
    bool esce = false;
    Fuoco fuoco = Fuoco::Invariato;
};

Decisione decidi(const Stato &stato, Evento evento);

} // namespace controparte
