#include "tabellaControparte.h"

namespace controparte {

namespace {
// The rows of the table, read in their order (the first that matches decides).
struct Riga {
    Evento evento;
    // -1: any; 0: false; 1: true.
    int salvato, conCodice, cambiato, codiceDigitato, registro, codiceAmmesso;
    Decisione decisione;
};

constexpr int Q = -1;   // any

// evento, salvato, con codice, cambiato, codice digitato, registro, codice ammesso → decisione
const Riga tabella[] = {
    // A code typed (or a firm chosen) on a module that no code started yet is its first:
    // nothing to ask, "Sì" could save nothing (a module without its code).
    {Evento::Codice, Q, 0, Q, Q, Q, Q, Decisione{.porta = Porta::PrimoCodice}},
    {Evento::Ditta, Q, 0, Q, Q, Q, Q, Decisione{.porta = Porta::PrimoCodice}},
    // Over a module's own code: another module, which leaves the module shown, a way out
    // asked as a way out is (below: only when the user changed the module beyond what its
    // code brought; a code's own look-up is replaced with no question). The module's own
    // code is shown while the road asks (its boxes stand over it, beside its own firm).
    {Evento::Codice, Q, 1, Q, Q, Q, Q, Decisione{.digitato = Digitato::Restituito, .porta = Porta::AltroModulo, .esce = true}},
    {Evento::Ditta, Q, 1, Q, Q, Q, Q, Decisione{.digitato = Digitato::Restituito, .porta = Porta::AltroModulo, .esce = true}},
    // The register opened over a code typed over the module's own: while the file and the
    // list are asked for, the module shows its own code; the code typed comes back when no
    // firm is chosen, or the firm's road is cancelled.
    {Evento::Registro, Q, 1, Q, 1, Q, Q, Decisione{.digitato = Digitato::Restituito}},
    {Evento::Registro, Q, Q, Q, Q, Q, Q, Decisione()},
    // The side: a stored module is changed; "Italia" takes a new module's code away, to be
    // typed and looked up again.
    {Evento::Italia, 1, Q, Q, Q, Q, Q, Decisione{.segnaCambiato = true}},
    {Evento::Italia, 0, Q, Q, Q, Q, Q, Decisione{.svuotaCodice = true}},
    {Evento::Estero, 1, Q, Q, Q, Q, Q, Decisione{.segnaCambiato = true}},
    {Evento::Estero, 0, Q, Q, Q, Q, Q, Decisione()},
    // "Privati" clears the module or shows another one: it leaves it, a way out asked as a
    // way out is (only where there is something of the user's for "Sì" to save).
    {Evento::Privati, Q, Q, Q, Q, Q, Q, Decisione{.esce = true}},
    // A way out. A code typed over the module's own is a move the way out drops: given back
    // before its question about the module as it stands. One typed on a module without a
    // code is its first: where the register may bring a firm with it and the side's test
    // takes it without a word, taken in as leaving the field takes it, so that no box stands
    // over the code beside a firm it does not name; the way out then goes on as this table
    // says for the module the code made (the question over the firm now shown where
    // something the user changed is left in it, else it goes). Abroad, where it brings
    // nothing, or one the test would refuse or ask about, it stays typed, a change the
    // question's "Sì" takes in and checks. Then the question only where the user changed
    // something: this row alone decides it, for every way out (the code's road to another
    // module and "Privati" included).
    {Evento::Uscita, Q, 1, 1, 1, Q, Q, Decisione{.digitato = Digitato::Restituito, .domanda = true}},
    {Evento::Uscita, Q, 1, 0, 1, Q, Q, Decisione{.digitato = Digitato::Restituito}},
    {Evento::Uscita, Q, 0, Q, 1, 1, 1, Decisione{.digitato = Digitato::Preso}},
    {Evento::Uscita, Q, 0, Q, 1, Q, Q, Decisione{.domanda = true}},
    {Evento::Uscita, Q, Q, 1, Q, Q, Q, Decisione{.domanda = true}},
    {Evento::Uscita, Q, Q, Q, Q, Q, Q, Decisione()},
    // The outcomes of a road's boxes. "Sì" refused by the module's checks: the module as it
    // was, its own code (the code typed dropped), the focus on the field refused. "Annulla":
    // everything as it stood, the code typed back as the user left it, the focus where he was.
    {Evento::SiRifiutato, Q, Q, Q, Q, Q, Q, Decisione{.digitato = Digitato::Scartato, .fuoco = Fuoco::Rifiutato}},
    {Evento::Annullato, Q, Q, Q, Q, Q, Q, Decisione{.digitato = Digitato::Rimesso, .fuoco = Fuoco::Lasciato}},
};

bool vale(int condizione, bool valore) { return condizione == Q || (condizione != 0) == valore; }
} // namespace

Decisione decidi(const Stato &s, Evento e)
{
    for (const Riga &r : tabella)
        if (r.evento == e && vale(r.salvato, s.salvato) && vale(r.conCodice, s.conCodice) && vale(r.cambiato, s.cambiato)
            && vale(r.codiceDigitato, s.codiceDigitato) && vale(r.registro, s.registro) && vale(r.codiceAmmesso, s.codiceAmmesso))
            return r.decisione;
    return {};
}

} // namespace controparte
