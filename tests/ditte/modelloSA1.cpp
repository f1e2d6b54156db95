// The model of SA1's fiscal code with the register of firms (modello.h): the code names the
// declaration shown; another code typed there is a move to that code's declarations (a new
// one filled from the register when it has none), asked about first when the declaration
// was changed ("Attenzione dati cambiati, vuoi salvarli?"); the ways out give a code typed
// back first and ask "Attenzione, anagrafica modificata, vuoi salvarla?" over the
// declaration's own code; "Annulla" at any box gives the typed code back with its caret.
#include "modello.h"

namespace modello {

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
    s.fuoco = Campo::Nome;
    return s;
}

namespace {

QString messaggioSA1(Campo c)
{
    switch (c) {
    case Campo::Nome: return QStringLiteral("Attenzione, nome o ragione sociale richiesto.");
    case Campo::Comune: return QStringLiteral("Attenzione, comune unità locale richiesto.");
    case Campo::Via: return QStringLiteral("Attenzione, campo indirizzo dell'unità locale richiesto.");
    case Campo::Attivita: return QStringLiteral("Attenzione codice attività economica richiesto.");
    case Campo::Cognome: return QStringLiteral("Attenzione, campo cognome legale rappresentante richiesto.");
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

class CorsaSA1 {
public:
    CorsaSA1(const Stato &s, const std::function<Risposta(const Box &, int)> &rispondi) : s(s), rispondi_(rispondi) {}
    Stato s;
    Passo out;
    std::function<Risposta(const Box &, int)> rispondi_;

    Risposta box(const QString &testo, const QString &risposte)
    {
        Box b;
        b.testo = testo;
        b.risposte = risposte;
        b.codice = s.campo;
        b.nome = s.ditta.nome;
        b.conVia = false;
        b.conLato = false;
        b.conVista = s.aperta;
        Risposta r = rispondi_(b, int(out.boxes.size()));
        if (!risposte.contains(QLatin1Char(r))) r = risposte.at(0).toLatin1();
        out.boxes << b;
        out.risposte += QLatin1Char(r);
        return r;
    }

    void annulla(const Stato &prima)
    {
        const QList<Riga> righe = s.righe;
        const bool occupato = s.occupato;
        const int prossimo = s.prossimo, corrente = s.corrente;
        s = prima;
        s.righe = righe;
        s.occupato = occupato;
        s.prossimo = prossimo;
        s.corrente = corrente;
        if (s.fuoco == Campo::Altro) s.fuoco = s.ultimo;
    }

    void mostra(int i)
    {
        const Riga &r = s.righe.at(i);
        s.riga = i;
        s.corrente = i;
        s.proprio = s.campo = r.cf;
        s.digitato = false;
        s.ditta = s.base = r.ditta;
        s.cognome = s.baseCognome = r.cognome;
        s.avvisati.clear();
    }

    // A new declaration of the code, filled from the register (none: empty).
    void nuova(const QString c)
    {
        s.riga = -1;
        s.proprio = s.campo = c;
        s.digitato = false;
        s.ditta = s.registro.value(c);
        s.cognome.clear();
        s.base = s.ditta;
        s.baseCognome.clear();
        s.avvisati.clear();
    }

    // The declarations of the code: the last one shown, or a new one.
    void carica(const QString c)
    {
        int ultima = -1;
        for (int i = 0; i < s.righe.size(); ++i)
            if (s.righe.at(i).cf == c) ultima = i;
        if (ultima >= 0) mostra(ultima);
        else nuova(c);
    }

    Campo controllo() const
    {
        if (s.ditta.nome.isEmpty()) return Campo::Nome;
        if (s.ditta.comune == 0) return Campo::Comune;
        if (s.ditta.via.isEmpty()) return Campo::Via;
        // A new declaration has no activity code: nothing types it.
        if (s.riga < 0) return Campo::Attivita;
        if (s.cognome.isEmpty()) return Campo::Cognome;
        return Campo::Nessuno;
    }

    enum class Salvataggio { Salvato, Rifiutato, Annullato };
    Salvataggio salva(Campo &rifiutato)
    {
        rifiutato = controllo();
        if (rifiutato != Campo::Nessuno) {
            box(messaggioSA1(rifiutato), QStringLiteral("O"));
            return Salvataggio::Rifiutato;
        }
        if (s.occupato) {
            if (box(fileInUso, QStringLiteral("RA")) == 'A') return Salvataggio::Annullato;
            s.occupato = false;
        }
        Riga r;
        r.cf = s.proprio;
        r.ditta = s.ditta;
        r.cognome = s.cognome;
        if (s.riga < 0) {
            r.n = s.prossimo++;
            s.righe << r;
            s.riga = int(s.righe.size()) - 1;
        } else {
            r.n = s.righe.at(s.riga).n;
            s.righe[s.riga] = r;
        }
        s.corrente = s.riga;
        s.base = s.ditta;
        s.baseCognome = s.cognome;
        return Salvataggio::Salvato;
    }

    // The field with the focus left forward: a required one left empty tells so.
    bool lascia(Campo verso)
    {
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
        // A new declaration's activity code is empty (nothing types it).
        if (s.fuoco == Campo::Attivita && s.riga < 0) vuoto = Campo::Attivita;
        if (vuoto == Campo::Nessuno || s.avvisati.contains(vuoto)) return true;
        s.avvisati << vuoto;
        box(messaggioSA1(vuoto), QStringLiteral("O"));
        return false;
    }

    enum class Codice { Preso, NonPreso, Rifiutato };
    // Another code taken: the move, after the question when the declaration was changed.
    Codice prendi(const QString c, const QString &domanda)
    {
        const Stato prima = s;
        if (c == s.proprio) {
            s.campo = c;
            s.digitato = false;
            return Codice::Preso;
        }
        // While the boxes are up the window shows its own code beside its own firm.
        s.campo = s.proprio;
        s.digitato = false;
        if (s.occupato) {
            if (box(fileInUso, QStringLiteral("RA")) == 'A') {
                annulla(prima);
                return Codice::NonPreso;
            }
            s.occupato = false;
        }
        if (s.cambiato()) {
            const Risposta r = box(domanda, QStringLiteral("SNA"));
            if (r == 'A') {
                annulla(prima);
                return Codice::NonPreso;
            }
            if (r == 'S') {
                Campo rifiutato = Campo::Nessuno;
                const Salvataggio e = salva(rifiutato);
                if (e == Salvataggio::Annullato) {
                    annulla(prima);
                    return Codice::NonPreso;
                }
                if (e == Salvataggio::Rifiutato) {
                    annulla(prima);
                    s.campo = s.proprio;
                    s.digitato = false;
                    s.fuoco = rifiutato;
                    s.cursore.reset();
                    return Codice::Rifiutato;
                }
            }
        }
        carica(c);
        return Codice::Preso;
    }

    // A way out: the code typed given back, then the question when changed. True: it goes.
    bool uscita()
    {
        const Stato prima = s;
        if (s.digitato) {
            s.campo = s.proprio;
            s.digitato = false;
        }
        if (!s.cambiato()) return true;
        // Closing asks as every window does.
        const Risposta r = box(domanda, QStringLiteral("SNA"));
        if (r == 'A') {
            annulla(prima);
            return false;
        }
        if (r == 'S') {
            Campo rifiutato = Campo::Nessuno;
            const Salvataggio e = salva(rifiutato);
            if (e == Salvataggio::Annullato) {
                annulla(prima);
                return false;
            }
            if (e == Salvataggio::Rifiutato) {
                s.fuoco = rifiutato;
                s.cursore.reset();
                return false;
            }
        }
        return true;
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
        return e.codice == 'T' || e.codice == 'B' || e.codice == 'U' || e.codice == 'R';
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
    default:
        return false;
    }
}

Passo Modello::eseguiSA1(const Stato &inizio, const Evento &e, const std::function<Risposta(const Box &, int)> &rispondi) const
{
    CorsaSA1 k(inizio, rispondi);
    Stato &s = k.s;
    const QString c = codice(e.codice);
    switch (e.tipo) {
    case Ev::CodiceTab:
    case Ev::CodiceDigitato: {
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        s.campo = c;
        s.digitato = c != s.proprio;
        s.fuoco = Campo::Codice;
        s.cursore = Cursore{int(c.size()), -1, 0};
        if (e.tipo == Ev::CodiceDigitato) break;
        const auto r = k.prendi(c, domandaSA1Codice);
        if (r == CorsaSA1::Codice::Preso) {
            s.fuoco = Campo::Nome;
            s.cursore.reset();
        }
        break;
    }
    case Ev::DittaScelta:
    case Ev::DittaChiusa:
    case Ev::DittaEsc: {
        const Stato prima = s;
        if (s.digitato) s.campo = s.proprio;
        if (s.occupato) {
            if (k.box(fileInUso, QStringLiteral("RA")) == 'A') {
                k.annulla(prima);
                break;
            }
            s.occupato = false;
        }
        if (e.tipo != Ev::DittaScelta) {
            // No firm chosen: nothing more, the code typed back as the user left it.
            const bool occupato = s.occupato;
            k.annulla(prima);
            s.occupato = occupato;
            break;
        }
        if (c != s.proprio) {
            const auto r = k.prendi(c, domandaSA1);
            if (r == CorsaSA1::Codice::NonPreso) {
                s.fuoco = prima.fuoco;
                break;
            }
            if (r == CorsaSA1::Codice::Rifiutato) break;
        } else {
            s.campo = s.proprio;
            s.digitato = false;
        }
        // After a firm confirmed the focus goes to the name.
        s.fuoco = Campo::Nome;
        s.cursore.reset();
        break;
    }
    case Ev::Nome:
    case Ev::Cognome:
        if (s.digitato) {
            const auto r = k.prendi(s.campo, domandaSA1Codice);
            if (r == CorsaSA1::Codice::NonPreso) s.fuoco = Campo::Codice;
            if (r != CorsaSA1::Codice::Preso) break;
        } else if (!k.lascia(e.tipo == Ev::Nome ? Campo::Nome : Campo::Cognome)) {
            break;
        }
        if (e.tipo == Ev::Nome) {
            s.ditta.nome = QStringLiteral("NUOVA DICHIARANTE");
            s.fuoco = Campo::Rea;   // the REA number, after the name
        } else {
            s.cognome = s.cognome == QLatin1String("VERDI") ? QStringLiteral("BIANCHI") : QStringLiteral("VERDI");
            s.fuoco = Campo::Rappresentante;
        }
        s.cursore.reset();
        break;
    case Ev::Salva: {
        const Stato prima = s;
        if (!s.digitato && !s.cambiato()) break;
        if (s.digitato) {
            // The save key takes in what is being typed (as in the modules).
            k.out.incerto << QStringLiteral("SA1: Alt+V con un codice digitato e \"Salva\" spento lo prende come lasciando il campo");
            const auto r = k.prendi(s.campo, domandaSA1Codice);
            if (r == CorsaSA1::Codice::NonPreso) s.fuoco = prima.fuoco;
            if (r != CorsaSA1::Codice::Preso || !s.cambiato()) break;
        } else if (!k.lascia(Campo::Altro)) {
            break;
        }
        Campo rifiutato = Campo::Nessuno;
        const auto esito = k.salva(rifiutato);
        if (esito == CorsaSA1::Salvataggio::Rifiutato) s.fuoco = rifiutato;
        else if (esito == CorsaSA1::Salvataggio::Annullato) s.fuoco = prima.fuoco;
        else s.fuoco = Campo::Codice;
        s.cursore.reset();
        break;
    }
    case Ev::Esc:
    case Ev::Chiudi:
        if (k.uscita()) s.aperta = false;
        break;
    case Ev::Principale:
        if (!s.aperta || k.uscita()) {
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
        k.mostra(s.corrente);
        s.fuoco = Campo::Codice;
        s.cursore.reset();
        break;
    default:
        break;
    }
    switch (s.fuoco) {
    case Campo::Codice:
    case Campo::Nome:
    case Campo::Cognome:
    case Campo::Rappresentante:
    case Campo::Attivita:
    case Campo::Rea:
    case Campo::Comune:
    case Campo::Via:
        s.ultimo = s.fuoco;
        break;
    default:
        break;
    }
    k.out.dopo = k.s;
    return k.out;
}

} // namespace modello
