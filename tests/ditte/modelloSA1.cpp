// The model of SA1's fiscal code with the register of firms (modelloBlocco.h): the code names the
// declaration shown; another code typed there is a move to that code's declarations (a new
// one filled from the register when it has none), asked about first when the declaration
// was changed ("Attenzione dati cambiati, vuoi salvarli?"); the ways out give a code typed
// back first and ask "Attenzione, anagrafica modificata, vuoi salvarla?" over the
// declaration's own code; "Annulla" at any box gives the typed code back with its caret.
#include "modelloBlocco.h"
#include "modelloCorsa.h"

namespace previsto {

const QString domandaSA1Codice = QStringLiteral("Attenzione dati cambiati, vuoi salvarli?");
const QString domandaSA1 = QStringLiteral("Attenzione, anagrafica modificata, vuoi salvarla?");

QList<Riga> dichiarazioniIniziali()
{
    Riga r;
    r.n = 0;
    r.cf = codice('R');
    r.ditta = Ditta{QStringLiteral("ROSSI SPA"), 58091, QStringLiteral("VIA ROMA"), QStringLiteral("12"), QStringLiteral("00118")};
    r.cognome = QStringLiteral("ROSSI");
    return {r};
}

Stato statoSA1()
{
    Stato s;
    s.righe = dichiarazioniIniziali();
    s.prossimo = int(s.righe.size());
    s.registro = registroIniziale();
    const Riga &r = s.righe.at(0);
    s.riga = 0;
    s.corrente = 0;
    s.proprio = s.campo = r.cf;
    s.ditta = s.base = r.ditta;
    s.cognome = s.baseCognome = r.cognome;
    // The name clicked: its text whole selected.
    s.fuoco = Campo::Nome;
    s.cursore = Cursore{int(s.ditta.nome.size()), 0, int(s.ditta.nome.size())};
    return s;
}

namespace {

// The name or the surname after a letter typed where the caret stands.
std::optional<QPair<QString, Cursore>> dopoIlTastoSA1(const Stato &s)
{
    if (!s.cursore) return std::nullopt;
    QString t = s.inCorso ? *s.inCorso : s.testoDi(s.fuoco);
    int pos = s.cursore->posizione;
    if (s.cursore->inizio >= 0 && s.cursore->lunghezza > 0) {
        t.remove(s.cursore->inizio, s.cursore->lunghezza);
        pos = s.cursore->inizio;
    }
    if (pos < 0 || pos > t.size() || t.size() >= 30) return std::nullopt;
    t.insert(pos, QLatin1Char('Y'));
    return qMakePair(t, Cursore{pos + 1, -1, 0});
}

QString messaggioSA1(Campo c)
{
    switch (c) {
    case Campo::Nome: return QStringLiteral("Attenzione, nome o ragione sociale richiesto.");
    case Campo::Comune: return QStringLiteral("Attenzione, comune unità locale richiesto.");
    case Campo::Via: return QStringLiteral("Attenzione, campo indirizzo dell'unità locale richiesto.");
    case Campo::Attivita: return QStringLiteral("Attenzione codice attività economica richiesto.");
    case Campo::Cognome: return QStringLiteral("Attenzione, campo cognome legale rappresentante richiesto.");
    case Campo::Rappresentante: return QStringLiteral("Attenzione, campo nome rappresentante legale richiesto.");
    case Campo::Codice: return QStringLiteral("Attenzione, Codice fiscale richiesto.");
    default: return QString();
    }
}

// The order the user reads the window in: the code, the name, the local unit (its activity
// code among its fields), the legal representative.
int ordineSA1(Campo c)
{
    switch (c) {
    case Campo::Codice: return 1;
    case Campo::Nome: return 2;
    case Campo::Rea: return 3;
    case Campo::Comune: return 4;
    case Campo::Via: return 5;
    case Campo::Attivita: return 6;
    case Campo::Cognome: return 8;
    case Campo::Rappresentante: return 9;
    default: return 10;
    }
}

class CorsaSA1 : public Corsa {
public:
    CorsaSA1(const Famiglia &f, const Stato &s, const std::function<Risposta(const Box &, int)> &rispondi) : Corsa(f, s, rispondi) {}

    void mostraDichiarazione(int i)
    {
        const Riga &r = s.righe.at(i);
        s.riga = i;
        s.corrente = i;
        s.proprio = s.campo = r.cf;
        s.digitato = false;
        s.ditta = s.base = r.ditta;
        s.cognome = s.baseCognome = r.cognome;
        s.avvisati.clear();
        s.inCorso.reset();
        ripartito();
    }

    // A new declaration of the code, filled from the register (none: empty).
    void nuovaDichiarazione(const QString c)
    {
        s.riga = -1;
        s.proprio = s.campo = c;
        s.digitato = false;
        s.ditta = s.registro.value(c);
        s.cognome.clear();
        s.base = s.ditta;
        s.baseCognome.clear();
        s.avvisati.clear();
        s.inCorso.reset();
        ripartito();
    }

    // The declarations of the code: the last one shown, or a new one.
    void carica(const QString c)
    {
        int ultima = -1;
        for (int i = 0; i < s.righe.size(); ++i)
            if (s.righe.at(i).cf == c) ultima = i;
        if (ultima >= 0) mostraDichiarazione(ultima);
        else nuovaDichiarazione(c);
    }

    Campo controlloSA1() const
    {
        if (s.ditta.nome.isEmpty()) return Campo::Nome;
        if (s.ditta.comune == 0) return Campo::Comune;
        if (s.ditta.via.isEmpty()) return Campo::Via;
        // A new declaration has no activity code: nothing types it.
        if (s.riga < 0) return Campo::Attivita;
        if (s.cognome.isEmpty()) return Campo::Cognome;
        return Campo::Nessuno;
    }

    Salvataggio salvaDichiarazione(Campo &rifiutato)
    {
        prendiInCorso();
        rifiutato = controlloSA1();
        if (const Salvataggio e = puoScrivere(rifiutato, messaggioSA1(rifiutato)); e != Salvataggio::Salvato) return e;
        Riga r;
        r.cf = s.proprio;
        r.ditta = s.ditta;
        r.cognome = s.cognome;
        registraRiga(r);
        s.corrente = s.riga;
        s.base = s.ditta;
        s.baseCognome = s.cognome;
        return Salvataggio::Salvato;
    }
    std::function<Salvataggio(Campo &)> comeSalva()
    {
        return [this](Campo &c) { return salvaDichiarazione(c); };
    }

    // The field with the focus left forward: a required one left empty tells so.
    bool lasciaCampo(Campo verso)
    {
        // What is typed there taken in first, as the field's check takes it.
        prendiInCorso();
        if (ordineSA1(verso) <= ordineSA1(s.fuoco)) return true;
        Campo vuoto = Campo::Nessuno;
        if (s.fuoco == Campo::Codice && s.campo.isEmpty()) {
            box(messaggioSA1(Campo::Codice), QStringLiteral("O"));
            return false;
        }
        // (The declarant's name left empty is not asked about here: the window does not, and the
        // question about the code is what this model judges.)
        if (s.fuoco == Campo::Cognome && s.cognome.isEmpty()) vuoto = Campo::Cognome;
        if (s.fuoco == Campo::Comune && s.ditta.comune == 0) vuoto = Campo::Comune;
        if (s.fuoco == Campo::Via && s.ditta.via.isEmpty()) vuoto = Campo::Via;
        // A new declaration's activity code and legal representative's name are empty (nothing
        // types them).
        if (s.fuoco == Campo::Attivita && s.riga < 0) vuoto = Campo::Attivita;
        if (s.fuoco == Campo::Rappresentante && s.riga < 0) vuoto = Campo::Rappresentante;
        if (vuoto == Campo::Nessuno || s.avvisati.contains(vuoto)) return true;
        s.avvisati << vuoto;
        box(messaggioSA1(vuoto), QStringLiteral("O"));
        return false;
    }

    // Another code taken: the move, after the question when the declaration was changed.
    Codice prendiCodice(const QString c, const QString &testo)
    {
        const Stato prima = s;
        if (c == s.proprio) {
            s.campo = c;
            s.digitato = false;
            return Codice::Preso;
        }
        if (!controllaCodice(c)) return Codice::Respinto;
        // While the boxes are up the window shows its own code beside its own firm.
        s.campo = s.proprio;
        s.digitato = false;
        if (!leggeIlFile(prima)) return Codice::NonPreso;
        if (s.cambiato()) {
            Campo rifiutato = Campo::Nessuno;
            const Risposto r = domandaESalva(testo, prima, comeSalva(), rifiutato);
            if (r == Risposto::Annullato) return Codice::NonPreso;
            if (r == Risposto::Rifiutato) {
                rifiutatoSulProprio(prima, rifiutato);
                return Codice::Rifiutato;
            }
        }
        carica(c);
        return Codice::Preso;
    }

    // A way out: the code typed given back, then the question when changed (closing asks as
    // every window does). True: it goes.
    bool uscitaSA1()
    {
        const Stato prima = s;
        if (s.digitato) {
            s.campo = s.proprio;
            s.digitato = false;
        }
        if (!s.cambiato() && !s.inCorsoCambiato()) return true;
        Campo rifiutato = Campo::Nessuno;
        const Risposto r = domandaESalva(domanda, prima, comeSalva(), rifiutato);
        if (r == Risposto::Rifiutato) entra(rifiutato);
        return r == Risposto::Va;
    }
};

} // namespace

bool Modello::puoSA1(const Stato &s, const Evento &e) const
{
    if (!s.programma) return false;
    if (!s.aperta) return e.tipo == Ev::Riapri || e.tipo == Ev::Principale || (e.tipo == Ev::Occupa && !s.occupato);
    switch (e.tipo) {
    case Ev::CodiceTab:
    case Ev::CodiceDigitato:
        return e.codice == 'T' || e.codice == 'B' || e.codice == 'U' || e.codice == 'R' || e.codice == 'X';
    case Ev::DittaScelta:
        return s.registro.contains(codice(e.codice));
    case Ev::DittaChiusa:
    case Ev::DittaEsc:
    case Ev::Salva:
    case Ev::Esc:
    case Ev::Chiudi:
    case Ev::Principale:
    case Ev::Cognome:
        return true;
    case Ev::Nome:
        return s.ditta.nome != QLatin1String("NUOVA DICHIARANTE");
    case Ev::Occupa:
        return !s.occupato;
    case Ev::Tasto:
        // A letter where the caret stands, in the name or the surname being typed.
        return (s.fuoco == Campo::Nome || s.fuoco == Campo::Cognome) && s.cursore.has_value();
    default:
        return false;
    }
}

Passo Modello::eseguiSA1(const Stato &inizio, const Evento &e, const std::function<Risposta(const Box &, int)> &rispondi) const
{
    CorsaSA1 k(f_, inizio, rispondi);
    Stato &s = k.s;
    const QString c = codice(e.codice);
    switch (e.tipo) {
    case Ev::CodiceTab:
    case Ev::CodiceDigitato: {
        if (s.fuoco != Campo::Codice && !k.lasciaCampo(Campo::Codice)) break;
        s.campo = c;
        s.digitato = c != s.proprio;
        s.fuoco = Campo::Codice;
        s.cursore = Cursore{int(c.size()), -1, 0};
        if (e.tipo == Ev::CodiceDigitato) break;
        const auto r = k.prendiCodice(c, domandaSA1Codice);
        if (r == Corsa::Codice::Preso) k.entra(Campo::Nome);
        break;
    }
    case Ev::DittaScelta:
    case Ev::DittaChiusa:
    case Ev::DittaEsc: {
        const Stato prima = s;
        if (s.digitato) s.campo = s.proprio;
        if (!k.leggeIlFile(prima)) break;
        // What is being typed in a field is taken in as the register takes the keys.
        k.prendiInCorso();
        if (e.tipo != Ev::DittaScelta) {
            // No firm chosen: nothing more, the code typed back as the user left it, what was
            // being typed taken in, the caret as left.
            k.annulla(prima);
            k.presoRestaComeLasciato();
            break;
        }
        if (c != s.proprio) {
            const auto r = k.prendiCodice(c, domandaSA1);
            if (r == Corsa::Codice::NonPreso) {
                // Everything as it stood, a code typed back as the user left it.
                k.annulla(prima);
                break;
            }
            if (r == Corsa::Codice::Rifiutato) break;
        } else {
            s.campo = s.proprio;
            s.digitato = false;
        }
        // After a firm confirmed the focus goes to the name.
        k.entra(Campo::Nome);
        break;
    }
    case Ev::Nome:
    case Ev::Cognome: {
        const Campo campo = e.tipo == Ev::Nome ? Campo::Nome : Campo::Cognome;
        if (s.digitato) {
            const auto r = k.prendiCodice(s.campo, domandaSA1Codice);
            if (r == Corsa::Codice::NonPreso) s.fuoco = Campo::Codice;
            // A "Sì" the checks refused on the very field clicked: the focus is there, what the
            // user types lands in it.
            if (r != Corsa::Codice::Preso && !(r == Corsa::Codice::Rifiutato && s.fuoco == campo)) break;
        } else if (s.fuoco != campo && !k.lasciaCampo(campo)) {
            break;
        }
        const QString testo = e.tipo == Ev::Nome ? QStringLiteral("NUOVA DICHIARANTE") : testoDigitato(s, e);
        k.out.digitato = testo;
        s.fuoco = campo;
        s.inCorso = testo;
        if (e.variante == 'R') {
            // Typed and not left: the caret after it.
            s.cursore = Cursore{int(testo.size()), -1, 0};
            break;
        }
        k.prendiInCorso();
        // Tab: the REA number after the name, the representative's name after the surname.
        k.entra(e.tipo == Ev::Nome ? Campo::Rea : Campo::Rappresentante);
        break;
    }
    case Ev::Tasto:
        if (const auto d = dopoIlTastoSA1(s)) {
            s.inCorso = d->first;
            s.cursore = d->second;
        }
        break;
    case Ev::Salva: {
        const Stato prima = s;
        // A code typed names another declaration: no change of the one shown, so "Salva" off
        // stays off for it and its key does nothing. On, the key takes in what is being typed (a
        // code typed: the move, asked about first).
        if (!s.cambiato() && !s.inCorsoCambiato() && !s.toccato) break;
        if (s.digitato) {
            const auto r = k.prendiCodice(s.campo, domandaSA1Codice);
            if (r == Corsa::Codice::NonPreso) s.fuoco = prima.fuoco;
            // The code's road went on: the field shows the declaration's own code now (its
            // caret not told), as in the modules.
            if (r == Corsa::Codice::Preso) s.cursore.reset();
            if (r != Corsa::Codice::Preso || !s.cambiato()) break;
        } else if (!k.lasciaCampo(Campo::Altro)) {
            break;
        }
        Campo rifiutato = Campo::Nessuno;
        const auto esito = k.salvaDichiarazione(rifiutato);
        if (esito == Corsa::Salvataggio::Rifiutato) {
            k.entra(rifiutato);
        } else if (esito == Corsa::Salvataggio::Annullato) {
            // Where the user was, what he was typing taken in, the caret as he left it.
            s.fuoco = prima.fuoco;
        } else {
            k.entra(Campo::Codice);
        }
        break;
    }
    case Ev::Esc:
    case Ev::Chiudi:
        if (k.uscitaSA1()) s.aperta = false;
        break;
    case Ev::Principale:
        if (!s.aperta || k.uscitaSA1()) {
            s.aperta = false;
            s.programma = false;
            k.out.finale = true;
        }
        break;
    case Ev::Occupa:
        s.occupato = true;
        break;
    case Ev::Riapri:
        if (s.occupato) {
            if (k.box(fileInUso, QStringLiteral("RA")) == 'A') break;
            s.occupato = false;
        }
        s.aperta = true;
        k.mostraDichiarazione(s.corrente);
        s.fuoco = Campo::Codice;
        s.cursore.reset();
        break;
    default:
        break;
    }
    return k.finito();
}

} // namespace previsto
