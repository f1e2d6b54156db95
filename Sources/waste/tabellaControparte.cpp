#include "tabellaControparte.h"

namespace controparte {

namespace {
// The rows of the table, read in their order (the first that matches decides).
struct Riga {
    Evento evento;
    // -1: any; 0: false; 1: true.
    int salvato, conCodice, cambiato, codiceDigitato, registro;
    Decisione decisione;
};

constexpr int Q = -1;   // any

Decisione d(Digitato digitato, bool domanda, Porta porta)
{
    Decisione x;
    x.digitato = digitato;
    x.domanda = domanda;
    x.porta = porta;
    return x;
}
Decisione svuota()
{
    Decisione x;
    x.svuotaCodice = true;
    return x;
}
Decisione segna()
{
    Decisione x;
    x.segnaCambiato = true;
    return x;
}
Decisione uscita(Digitato digitato)
{
    Decisione x;
    x.digitato = digitato;
    x.fermaSeCambiaDitta = digitato == Digitato::Preso;
    return x;
}

// evento, salvato, con codice, cambiato, codice digitato, registro → decisione
const Riga tabella[] = {
    // A code typed (or a firm chosen) on a module that no code started yet is its first:
    // nothing to ask, "Sì" could save nothing (a module without its code).
    {Evento::Codice, Q, 0, Q, Q, Q, d(Digitato::Resta, false, Porta::PrimoCodice)},
    {Evento::Ditta, Q, 0, Q, Q, Q, d(Digitato::Resta, false, Porta::PrimoCodice)},
    // Over a module's own code: another module. Asked only when the user changed the module
    // beyond what its code brought; a code's own look-up is replaced with no question.
    {Evento::Codice, Q, 1, 0, Q, Q, d(Digitato::Resta, false, Porta::AltroModulo)},
    {Evento::Ditta, Q, 1, 0, Q, Q, d(Digitato::Resta, false, Porta::AltroModulo)},
    {Evento::Codice, Q, 1, 1, Q, Q, d(Digitato::Resta, true, Porta::AltroModulo)},
    {Evento::Ditta, Q, 1, 1, Q, Q, d(Digitato::Resta, true, Porta::AltroModulo)},
    // The side: a stored module is changed; "Italia" takes a new module's code away, to be
    // typed and looked up again.
    {Evento::Italia, 1, Q, Q, Q, Q, segna()},
    {Evento::Italia, 0, Q, Q, Q, Q, svuota()},
    {Evento::Estero, 1, Q, Q, Q, Q, segna()},
    {Evento::Estero, 0, Q, Q, Q, Q, Decisione()},
    // A way out: a code typed over the module's own is a move the way out drops, before its
    // question about the module as it stands. One typed on a module without a code is its
    // first: where the register may bring a firm with it, taken in as leaving the field
    // takes it, so that no box stands over the code beside a firm it does not name; abroad,
    // where it brings nothing, it stays typed, a change the question's "Sì" takes in.
    {Evento::Uscita, Q, 1, Q, 1, Q, uscita(Digitato::Restituito)},
    {Evento::Uscita, Q, 0, Q, 1, 1, uscita(Digitato::Preso)},
    {Evento::Uscita, Q, Q, Q, Q, Q, uscita(Digitato::Resta)},
};

bool vale(int condizione, bool valore) { return condizione == Q || (condizione != 0) == valore; }
} // namespace

Decisione decidi(const Stato &s, Evento e)
{
    for (const Riga &r : tabella)
        if (r.evento == e && vale(r.salvato, s.salvato) && vale(r.conCodice, s.conCodice) && vale(r.cambiato, s.cambiato)
            && vale(r.codiceDigitato, s.codiceDigitato) && vale(r.registro, s.registro))
            return r.decisione;
    return {};
}

} // namespace controparte
