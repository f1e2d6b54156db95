#pragma once
// One event of the model (modelloBlocco.h) run on a state: the boxes it shows, answered as the
// step's answers say, and what each leaves shown and stored. For the model's own sources
// (modello.cpp, modelloSA1.cpp).
#include "modelloBlocco.h"

namespace previsto {

// One event run on the state: the boxes it shows, answered as the step's answers say.
class Corsa {
public:
    Corsa(const Famiglia &f, const Stato &s, const std::function<Risposta(const Box &, int)> &rispondi)
        : f(f), s(s), rispondi_(rispondi), partenza_(s)
    {
        this->s.fuocoAnche.reset();
    }
    const Famiglia &f;
    Stato s;
    Passo out;
    std::function<Risposta(const Box &, int)> rispondi_;
    // The module's values when the step began, or when the module shown last started afresh
    // (shown, started, saved) in it: what the step changed of them is a change of the user's.
    Stato partenza_;
    static bool stessiValori(const Stato &a, const Stato &b)
    {
        return a.ditta == b.ditta && a.lato == b.lato && a.qta == b.qta && a.umi == b.umi && a.paese == b.paese && a.tra == b.tra &&
               a.cognome == b.cognome;
    }
    // The module starts afresh: no change of the user's in it.
    void ripartito()
    {
        s.toccato = false;
        partenza_ = s;
    }
    // What the step did so far is no change of the user's (a new module's side).
    void nessunSegno() { partenza_ = s; }

    bool italianoOTrasportatore() const { return f.trasportatore || s.lato == Lato::Italia; }

    // The code field's check ran on the module's own code, or the module shown changed, in the
    // step: the mark of a code typed and left unchecked goes.
    bool ritiraSospeso = false;

    // The step's prediction: the state after it, the last field the user typed in remembered.
    Passo finito()
    {
        // A code typed and left for a control that checks nothing turns "Salva modulo" on (a
        // change like any other, not yet taken in); the mark goes once the code field's check
        // runs, or the module shown changes. Typing in the field, or leaving it again unchecked,
        // keeps it.
        if (s.digitato && s.fuoco != Campo::Codice) s.sospeso = true;
        else if (!s.digitato && ritiraSospeso) s.sospeso = false;
        // A value the user changed: "Salva modulo" on, whatever it stands as now.
        if (!stessiValori(s, partenza_)) s.toccato = true;
        // A control that is no entry field has no caret.
        if (!campoDiTesto(s.fuoco)) s.cursore.reset();
        switch (s.fuoco) {
        case Campo::Nessuno:
        case Campo::OpzItalia:
        case Campo::OpzEstero:
        case Campo::OpzPrivati:
        case Campo::Lista:
        case Campo::Navigatore:
        case Campo::Altro:
            break;
        default:
            s.ultimo = s.fuoco;
            break;
        }
        out.dopo = s;
        return out;
    }

    // Whether the control is an entry field whose text and caret the model follows.
    static bool campoDiTesto(Campo c)
    {
        switch (c) {
        case Campo::Codice:
        case Campo::Nome:
        case Campo::Via:
        case Campo::Civico:
        case Campo::Cap:
        case Campo::Quantita:
        case Campo::Cognome:
        case Campo::Comune:
        case Campo::Paese:
            return true;
        default:
            return false;
        }
    }

    // The focus enters the control as the window or the user gives it (Tab, a click, the
    // window's own move): an entry field shows its text whole selected.
    void entra(Campo c)
    {
        s.fuoco = c;
        s.inCorso.reset();
        s.cursore.reset();
        if (!campoDiTesto(c)) return;
        const int n = int(s.testoDi(c).size());
        s.cursore = n ? Cursore{n, 0, n} : Cursore{0, -1, 0};
    }

    // A quantity as the field reads the text typed ("2,75", "67"): thousandths.
    static int leggiQuantita(const QString &t)
    {
        QString x = t.trimmed();
        x.replace(QLatin1Char(','), QLatin1Char('.'));
        return int(qRound64(x.toDouble() * 1000));
    }

    // What is typed in the field with the focus taken in, as leaving the field takes it: the
    // text (trimmed) its value; a quantity read as a number and shown in its edit form. A value
    // typed as it stood is no change, though the field is the user's now (what the window
    // fills again over the module's own firm leaves it). True: the value changed.
    bool prendiInCorso()
    {
        if (!s.inCorso) return false;
        const QString t = s.inCorso->trimmed();
        s.inCorso.reset();
        auto cambia = [](QString &valore, const QString &nuovo, bool &utente) {
            utente = true;
            if (valore == nuovo) return false;
            valore = nuovo;
            return true;
        };
        bool inutile = false;
        switch (s.fuoco) {
        case Campo::Nome: return cambia(s.ditta.nome, t, s.nomeUtente);
        case Campo::Via:
        case Campo::Civico:
        case Campo::Cap: {
            QString &valore = s.fuoco == Campo::Via ? s.ditta.via : s.fuoco == Campo::Civico ? s.ditta.civico : s.ditta.cap;
            if (!s.sedeDigitata.contains(s.fuoco)) s.sedeDigitata << s.fuoco;
            return cambia(valore, t, s.sedeUtente);
        }
        case Campo::Cognome: return cambia(s.cognome, t, inutile);
        case Campo::Quantita: {
            const int q = leggiQuantita(t);
            if (q == s.qta) return false;
            s.qta = q;
            return true;
        }
        default:
            return false;
        }
    }

    // A box over the block as it stands: its answer.
    Risposta box(const QString &testo, const QString &risposte)
    {
        Box b;
        b.testo = testo;
        b.risposte = risposte;
        b.codice = s.campo;
        // (A field being typed shows what is typed.)
        b.nome = s.inCorso && s.fuoco == Campo::Nome ? *s.inCorso : s.ditta.nome;
        b.via = s.inCorso && s.fuoco == Campo::Via ? *s.inCorso : s.ditta.via;
        b.lato = s.lato;
        b.conVia = f.controparte();
        b.conLato = f.lati;
        b.conVista = s.aperta;
        Risposta r = rispondi_(b, int(out.boxes.size()));
        if (!risposte.contains(QLatin1Char(r))) r = risposte.at(0).toLatin1();
        out.boxes << b;
        out.risposte += QLatin1Char(r);
        return r;
    }

    // The module of row i shown, as what is stored.
    void mostraRiga(int i)
    {
        ritiraSospeso = true;
        s.segnato = false;
        const Riga &r = s.righe.at(i);
        s.avvisati.clear();
        s.riga = i;
        s.proprio = r.cf;
        s.campo = r.cf;
        s.digitato = false;
        s.ditta = r.ditta;
        s.lato = r.lato;
        s.qta = r.qta;
        s.umi = r.umi;
        s.paese = r.paese;
        s.tra = s.baseTra = r.tra;
        s.base = r.ditta;
        s.baseLato = r.lato;
        s.baseQta = r.qta;
        s.baseUmi = r.umi;
        s.basePaese = r.paese;
        s.nomeUtente = s.sedeUtente = false;
        s.sedeDigitata.clear();
        s.inCorso.reset();
        s.nav = i + 1;
        s.daCodice = false;
        if (f.trasportatore) s.ricordato = i;
        ripartito();
    }

    void nuovoModulo()
    {
        ritiraSospeso = true;
        s.segnato = false;
        s.avvisati.clear();
        s.riga = -1;
        s.proprio.clear();
        s.campo.clear();
        s.digitato = false;
        s.ditta = Ditta();
        s.lato = Lato::Italia;
        s.qta = 0;
        s.umi = 1;
        s.paese = 0;
        s.tra = s.baseTra = 0;
        s.base = Ditta();
        s.baseLato = Lato::Italia;
        s.baseQta = 0;
        s.baseUmi = 1;
        s.basePaese = 0;
        s.nomeUtente = s.sedeUtente = false;
        s.sedeDigitata.clear();
        s.inCorso.reset();
        s.daCodice = false;
        // A list of carriers remembers the module shown last: none for "[Nuovo]".
        if (f.trasportatore) s.ricordato = -1;
        ripartito();
    }

    // The firm the register brings for a code on the side shown, or none.
    std::optional<Ditta> dittaDelRegistro(const QString &c) const
    {
        if (!italianoOTrasportatore() || !s.registro.contains(c)) return std::nullopt;
        Ditta d = s.registro.value(c);
        if (f.trasportatore) d = Ditta{d.nome, 0, {}, {}, {}};
        return d;
    }

    // The first module of the sheet holding the code, other than row `tranne`.
    int trova(const QString &c, int tranne) const
    {
        for (int i = 0; i < s.righe.size(); ++i)
            if (i != tranne && s.righe.at(i).cf == c) return i;
        return -1;
    }

    // The module's first code: the register's firm whole; none: what the user typed stays,
    // what the window filled goes; every other value stays.
    void primoCodice(const QString c)
    {
        ritiraSospeso = true;
        s.segnato = false;
        // The firm's fields are written again (their warning of a required field given anew);
        // the quantity, not written, keeps its own.
        s.avvisati.removeAll(Campo::Nome);
        s.avvisati.removeAll(Campo::Comune);
        s.avvisati.removeAll(Campo::Via);
        s.proprio = c;
        s.campo = c;
        s.digitato = false;
        if (const auto d = dittaDelRegistro(c)) {
            s.ditta = *d;
            s.nomeUtente = s.sedeUtente = false;
        s.sedeDigitata.clear();
            s.base = *d;
        } else {
            if (!s.nomeUtente) s.ditta.nome.clear();
            if (!s.sedeUtente) s.ditta = Ditta{s.ditta.nome, 0, {}, {}, {}};
            s.base = Ditta();
        }
        s.baseLato = s.lato;
        s.baseQta = 0;
        s.baseUmi = 1;
        s.basePaese = 0;
        s.baseTra = 0;
        s.daCodice = true;
        ripartito();
    }

    // Another module for the code: its firm whole (the register's, or none), every other value
    // afresh.
    void nuovoDaCodice(const QString c)
    {
        ritiraSospeso = true;
        s.segnato = false;
        s.avvisati.clear();
        s.riga = -1;
        s.proprio = c;
        s.campo = c;
        s.digitato = false;
        s.ditta = dittaDelRegistro(c).value_or(Ditta());
        s.nomeUtente = s.sedeUtente = false;
        s.sedeDigitata.clear();
        s.qta = 0;
        s.umi = 1;
        s.paese = 0;
        s.tra = s.baseTra = 0;
        s.daCodice = true;
        s.base = s.ditta;
        s.baseLato = s.lato;
        s.baseQta = 0;
        s.baseUmi = 1;
        s.basePaese = 0;
        // A carrier's "[Nuovo]" shown: the list remembers no carrier.
        if (f.trasportatore) s.ricordato = -1;
        ripartito();
    }

    // Everything as it stood before (Annulla): the typed code back with its caret, the focus
    // where the user was; the stored rows and the file as they are now.
    void annulla(const Stato &prima)
    {
        const QList<Riga> righe = s.righe;
        const QMap<QString, Ditta> registro = s.registro;
        const bool occupato = s.occupato;
        const int prossimo = s.prossimo, corrente = s.corrente;
        s = prima;
        s.righe = righe;
        s.registro = registro;
        s.occupato = occupato;
        s.prossimo = prossimo;
        s.corrente = corrente;
        ritiraSospeso = false;
        // Never on a button, nor on the list or the navigator that choose the module shown:
        // the last field used.
        if (s.fuoco == Campo::Altro || s.fuoco == Campo::Lista || s.fuoco == Campo::Navigatore) s.fuoco = s.ultimo;
    }

    enum class Salvataggio { Salvato, Rifiutato, Annullato };

    // The question about the module (or the declaration) answered: "Annulla" (or "Annulla" at the
    // file in use during the save of "Sì") leaves everything as it stood; "Sì" refused by the
    // checks says which field; "No", or "Sì" saved, lets the road go.
    enum class Risposto { Va, Annullato, Rifiutato };
    Risposto domandaESalva(const QString &testo, const Stato &prima, const std::function<Salvataggio(Campo &)> &salvaCosi,
                           Campo &rifiutato, Risposta *risposta = nullptr)
    {
        const Risposta r = box(testo, QStringLiteral("SNA"));
        if (risposta) *risposta = r;
        if (r == 'A') {
            annulla(prima);
            return Risposto::Annullato;
        }
        if (r != 'S') return Risposto::Va;
        const Salvataggio esito = salvaCosi(rifiutato);
        if (esito == Salvataggio::Annullato) {
            annulla(prima);
            presoRestaComeLasciato();
            return Risposto::Annullato;
        }
        return esito == Salvataggio::Rifiutato ? Risposto::Rifiutato : Risposto::Va;
    }
    Risposto domandaESalva(const QString &testo, const Stato &prima, Campo &rifiutato, Risposta *risposta = nullptr)
    {
        return domandaESalva(testo, prima, [this](Campo &c) { return salva(c); }, rifiutato, risposta);
    }

    // "Sì" refused by the file: what the user was typing stays taken in by the save that
    // failed (a quantity in its edit form), the caret and the selection as he left them.
    void presoRestaComeLasciato()
    {
        if (!s.inCorso) return;
        const auto c = s.cursore;
        prendiInCorso();
        s.cursore = c;
    }

    // The checks of a save, in their order: the field refused, or none.
    Campo controllo() const
    {
        if (f.trasportatore) {
            if (s.proprio.isEmpty() && s.campo.isEmpty()) return Campo::Codice;
            if (s.ditta.nome.isEmpty()) return Campo::Nome;
        } else if (s.lato == Lato::Italia) {
            if (s.proprio.isEmpty() && s.campo.isEmpty()) return Campo::Codice;
            if (s.ditta.nome.isEmpty()) return Campo::Nome;
            if (s.ditta.comune == 0) return Campo::Comune;
            if (s.ditta.via.isEmpty()) return Campo::Via;
        } else if (s.lato == Lato::Estero) {
            if (s.ditta.nome.isEmpty()) return Campo::Nome;
            if (s.paese == 0) return Campo::Paese;
            if (f.trattamento && s.tra == 0) return Campo::Trattamento;
            // RIF DR abroad: the quantity delivered against the sum of the destination
            // quantities (none typed: 0), within 5 %.
            if (f.nome == QLatin1String("DR") && s.qta != 0) return Campo::Destinazione;
        }
        // RIF RT's private persons: their municipality.
        if (s.lato == Lato::Privati && f.nome == QLatin1String("RT") && s.ditta.comune == 0) return Campo::Comune;
        if (f.quantita && f.quantitaRichiesta && s.qta == 0) return Campo::Quantita;
        return Campo::Nessuno;
    }

    // The module saved as shown, under its own code. `rifiutato` the field a check refused.
    // Whether what is shown may be written: the check that refused it (its message), or the file
    // held by another program ("Annulla" there).
    Salvataggio puoScrivere(Campo rifiutato, const QString &messaggio)
    {
        if (rifiutato != Campo::Nessuno) {
            box(messaggio, QStringLiteral("O"));
            return Salvataggio::Rifiutato;
        }
        if (s.occupato) {
            if (box(fileInUso, QStringLiteral("RA")) == 'A') return Salvataggio::Annullato;
            s.occupato = false;
        }
        return Salvataggio::Salvato;
    }

    // The row shown stored: added when new (the next number), else in its place.
    void registraRiga(Riga r)
    {
        ritiraSospeso = true;
        ripartito();
        if (s.riga < 0) {
            r.n = s.prossimo++;
            s.righe << r;
            s.lista << r.n;
            s.daCodice = false;
            s.riga = int(s.righe.size()) - 1;
            s.nav = int(s.righe.size());
        } else {
            r.n = s.righe.at(s.riga).n;
            s.righe[s.riga] = r;
        }
    }

    // The module saved as shown, under its own code. `rifiutato` the field a check refused.
    Salvataggio salva(Campo &rifiutato)
    {
        prendiInCorso();
        rifiutato = controllo();
        if (const Salvataggio e = puoScrivere(rifiutato, messaggioRifiuto(rifiutato)); e != Salvataggio::Salvato) return e;
        Riga r;
        r.cf = s.proprio;
        r.ditta = s.ditta;
        r.lato = s.lato;
        r.qta = s.qta;
        r.umi = s.umi;
        r.paese = s.lato == Lato::Estero ? s.paese : 0;
        r.tra = s.tra;
        // Private persons: RIF RT stores their municipality as their name, the others none.
        if (s.lato == Lato::Privati)
            r.ditta = Ditta{f.nome == QLatin1String("RT") && s.ditta.comune
                                ? QStringLiteral("%1 (%2)").arg(nomeComune(s.ditta.comune), siglaComune(s.ditta.comune))
                                : QString(),
                            s.ditta.comune, {}, {}, {}};
        // A new firm of the Italian side (a carrier) goes to the register.
        if (s.riga < 0 && (f.trasportatore || s.lato == Lato::Italia) && !s.proprio.isEmpty() && !s.registro.contains(s.proprio))
            s.registro.insert(s.proprio, f.livelloRegistro >= 1 ? s.ditta : Ditta{s.ditta.nome, 0, {}, {}, {}});
        registraRiga(r);
        // A module of private persons stored reorders the navigator (the vehicles' and RAEE
        // windows read their modules again, the private one first): the model follows no
        // further.
        if (s.lato == Lato::Privati) out.finale = true;
        s.segnato = false;
        s.base = s.ditta;
        s.baseLato = s.lato;
        s.baseQta = s.qta;
        s.baseUmi = s.umi;
        s.basePaese = s.paese;
        s.baseTra = s.tra;
        // What the user typed stays his after the save (the window writes none of it again).
        if (f.trasportatore) s.ricordato = s.riga;
        return Salvataggio::Salvato;
    }

    // Preso: the road went on; Mostrato: the module holding the code shown; NonPreso:
    // "Annulla" on its road; Rifiutato: a "Sì" the checks refused; Respinto: the code's own
    // check refused it ("No" to "confermi"), the code still typed.
    enum class Codice { Preso, Mostrato, NonPreso, Rifiutato, Respinto };

    // Whether the side's test takes the code without a word (a wrong check digit is asked about
    // on the sides that look codes up; the carriers test the form only).
    bool ammesso(const QString &c) const { return controlloGiusto(c) || f.trasportatore || !italianoOTrasportatore(); }

    // A module's first code that a way out leaves typed, a change to ask about: abroad, or one
    // the side's test would ask about ("Sì" takes it in as leaving the field would).
    bool primoDaChiedere() const { return s.digitato && s.proprio.isEmpty() && (!italianoOTrasportatore() || !ammesso(s.campo)); }

    // The code's own check as the field is left: the sides that look codes up in the register
    // test the check digit (the carriers its form only: the events' codes all pass), a wrong
    // one asked about; a code chosen in the register is not tested. False: "No", the code
    // stays typed in the field, whole selected, the focus there.
    bool controllaCodice(const QString &c)
    {
        if (ammesso(c)) return true;
        if (box(domandaControllo, QStringLiteral("SN")) == 'S') return true;
        s.fuoco = Campo::Codice;
        s.inCorso.reset();
        s.cursore = Cursore{int(s.campo.size()), 0, int(s.campo.size())};
        return false;
    }

    // A code typed (or chosen in the register) taken: the road of the code. The focus is the
    // caller's, but for a refusal (the field refused) and Annulla (where the user was).
    Codice prendi(const QString c, bool dalRegistro = false)
    {
        const Stato prima = s;
        if (c == s.proprio || (s.riga >= 0 && c == s.righe.at(s.riga).cf)) {
            s.proprio = c;
            s.campo = c;
            s.digitato = false;
            ritiraSospeso = true;
            return Codice::Preso;
        }
        if (!dalRegistro && !controllaCodice(c)) return Codice::Respinto;
        // While the road's boxes are up the block shows its own code beside its own firm (a
        // module without a code: the field as the user left it).
        if (!s.proprio.isEmpty()) s.campo = s.proprio;
        else out.incerto << QStringLiteral("ai box della strada di un modulo senza codice proprio il campo resta come l'utente l'ha lasciato");
        s.digitato = false;
        if (s.occupato) {
            if (box(fileInUso, QStringLiteral("RA")) == 'A') {
                annulla(prima);
                return Codice::NonPreso;
            }
            s.occupato = false;
        }
        if (s.proprio.isEmpty()) {
            if (const int dup = trova(c, -1); dup >= 0) {
                s.nav = dup + 1;
                if (f.trasportatore || box(testoDuplicato(s.righe.at(dup)), QStringLiteral("SN")) == 'N') {
                    mostraRiga(dup);
                    return Codice::Mostrato;
                }
            } else {
                s.nav = int(s.righe.size());
            }
            primoCodice(c);
            return Codice::Preso;
        }
        if (s.cambiato()) {
            Campo rifiutato = Campo::Nessuno;
            const Risposto r = domandaESalva(domanda, prima, rifiutato);
            if (r == Risposto::Annullato) return Codice::NonPreso;
            if (r == Risposto::Rifiutato) {
                rifiutatoSulProprio(prima, rifiutato);
                return Codice::Rifiutato;
            }
        }
        if (const int dup = trova(c, s.riga); dup >= 0) {
            s.nav = dup + 1;
            if (f.trasportatore || box(testoDuplicato(s.righe.at(dup)), QStringLiteral("SN")) == 'N') {
                mostraRiga(dup);
                return Codice::Mostrato;
            }
        } else {
            s.nav = int(s.righe.size());
        }
        nuovoDaCodice(c);
        return Codice::Preso;
    }

    // A "Sì" the checks refused before another code's road: the module as it was, its own code
    // shown, the focus on the field refused.
    void rifiutatoSulProprio(const Stato &prima, Campo rifiutato)
    {
        annulla(prima);
        s.campo = s.proprio;
        s.digitato = false;
        entra(rifiutato);
    }

    // The code typed left for `dove` (the name, by Tab or a click): taken, the focus there.
    void lasciaCodice(Campo dove, bool perTab = true)
    {
        const Codice r = prendi(s.campo);
        if (r == Codice::Preso || r == Codice::Mostrato) {
            if (r == Codice::Mostrato && !out.boxes.isEmpty())
                out.incerto << QStringLiteral("il fuoco dopo \"No\" alla domanda del duplicato (dove andava l'utente: %1)").arg(nomeCampo(dove));
            entra(dove);
            // A click into the field after the road: where its caret falls is the click's.
            if (!perTab) s.cursore.reset();
        }
    }

    // Where a control stands in the order the user reads the block (the side's options above
    // the code, the list of carriers above the block, the buttons of the bar last).
    static int ordine(Campo c)
    {
        switch (c) {
        case Campo::OpzItalia:
        case Campo::OpzEstero:
        case Campo::OpzPrivati:
        case Campo::Lista:
        case Campo::Navigatore:
            return 0;
        case Campo::Codice: return 1;
        case Campo::Nome: return 2;
        case Campo::Comune: return 3;
        case Campo::Via: return 4;
        case Campo::Civico: return 5;
        case Campo::Cap: return 6;
        case Campo::Paese: return 7;
        case Campo::RegCE:
        case Campo::Trattamento: return 8;
        case Campo::Quantita: return 9;
        case Campo::Unita: return 10;
        default: return 11;
        }
    }

    // The focus leaves the field that has it for a control that checks: a required field left
    // empty tells so (the code every time, the others once since the window wrote them) and
    // keeps the focus. False: it kept it.
    bool lascia(Campo verso = Campo::Altro)
    {
        // What is typed there taken in first, as the field's check takes it.
        prendiInCorso();
        // The side's options left for a control that checks: the code field left for them is
        // checked (the module's own code there: its mark goes).
        if ((s.fuoco == Campo::OpzItalia || s.fuoco == Campo::OpzEstero) && verso != Campo::Codice && !s.digitato) ritiraSospeso = true;
        // Back up the form (to a control read before it) nothing is asked.
        if (ordine(verso) <= ordine(s.fuoco)) return true;
        if (f.quantitaSopraEstero && verso == Campo::Quantita && s.fuoco == Campo::Paese) return true;
        Campo vuoto = Campo::Nessuno;
        switch (s.fuoco) {
        case Campo::Codice:
            ritiraSospeso = true;
            if (s.campo.isEmpty() && italianoOTrasportatore()) {
                box(messaggioRifiuto(Campo::Codice), QStringLiteral("O"));
                s.cursore = Cursore{0, -1, 0};
                return false;
            }
            return true;
        case Campo::Nome:
            if (s.ditta.nome.isEmpty()) vuoto = Campo::Nome;
            break;
        case Campo::Comune:
            if (s.lato == Lato::Italia && s.ditta.comune == 0) vuoto = Campo::Comune;
            break;
        case Campo::Via:
            if (s.lato == Lato::Italia && s.ditta.via.isEmpty()) vuoto = Campo::Via;
            break;
        case Campo::Paese:
            if (s.lato == Lato::Estero) vuoto = Campo::Paese;
            break;
        case Campo::Quantita:
            if (s.qta == 0 && f.quantitaAlCampo) vuoto = Campo::Quantita;
            break;
        default:
            break;
        }
        if (vuoto == Campo::Nessuno) return true;
        if (s.avvisati.contains(vuoto) && !(vuoto == Campo::Quantita && f.quantitaOgniVolta)) return true;
        if (!s.avvisati.contains(vuoto)) s.avvisati << vuoto;
        box(messaggioRifiuto(vuoto), QStringLiteral("O"));
        return false;
    }

    // The code field clicked, its text selected, the code typed.
    void digita(const QString &c)
    {
        s.campo = c;
        s.digitato = c != s.proprio;
        s.fuoco = Campo::Codice;
        s.ultimo = Campo::Codice;
        s.cursore = Cursore{int(c.size()), -1, 0};
    }

    // ---- ways out ----

    enum class Uscita { Va, Resta };

    // What a way out does first with a code typed: given back over the module's own; a
    // module's first code taken in, the way out then going on over the module it made (its
    // question where the user changed something, else it goes; "Annulla" puts back all that
    // stood before the way out).
    Uscita primaDellUscita(const Stato &prima)
    {
        Q_UNUSED(prima);
        if (!s.digitato) return Uscita::Va;
        if (!s.proprio.isEmpty()) {
            s.campo = s.proprio;
            s.digitato = false;
            return Uscita::Va;
        }
        // Abroad, or one the side's test asks about, it stays typed: a change to ask about.
        if (primoDaChiedere()) return Uscita::Va;
        const Codice r = prendi(s.campo);
        if (r == Codice::NonPreso) {
            // "Annulla" on the road of the code typed: back in its field, as typed.
            s.fuoco = Campo::Codice;
            return Uscita::Resta;
        }
        // "No" to the code's own check: the way out stays, the code selected in its field.
        if (r == Codice::Respinto) return Uscita::Resta;
        return Uscita::Va;
    }

    // The question of a way out, when "Sì" can save something the user changed. `dopoNo`:
    // the close of several windows (the sheet's close box, the main window's), where a window
    // answered "No" shows again what is stored, read from the file.
    Uscita domandaDellUscita(const Stato &prima, bool dopoNo = false)
    {
        const bool digitatoAllEstero = primoDaChiedere();
        if (!s.cambiato() && !digitatoAllEstero && !s.inCorsoCambiato()) return Uscita::Va;
        Campo rifiutato = Campo::Nessuno;
        Risposta r = 0;
        const Risposto esito = domandaESalva(
            domanda, prima,
            [this, digitatoAllEstero](Campo &c) {
                // Abroad the code typed is taken in by "Sì" as leaving the field would: the
                // file read, a module of the sheet holding it asked about; "No" there shows
                // that module as stored, nothing left to save, and the way out goes.
                if (digitatoAllEstero) {
                    const Codice r = prendi(s.campo);
                    if (r == Codice::NonPreso) return Salvataggio::Annullato;
                    if (r == Codice::Mostrato) return Salvataggio::Salvato;
                    // "No" to its check: the code stays typed, refused.
                    if (r == Codice::Respinto) {
                        c = Campo::Codice;
                        return Salvataggio::Rifiutato;
                    }
                }
                return salva(c);
            },
            rifiutato, &r);
        if (esito == Risposto::Annullato) {
            // A code typed abroad stays typed, not taken in: a change still to be taken in, as
            // anything typed and left by a cancelled way out, "Salva modulo" on for it.
            if (digitatoAllEstero) s.sospeso = true;
            return Uscita::Resta;
        }
        if (esito == Risposto::Rifiutato) {
            // (The code refused by its check: still typed, whole selected, a change still to be
            // taken in as after "Annulla", "Salva modulo" on for it.)
            if (rifiutato == Campo::Codice && s.digitato) {
                s.fuoco = Campo::Codice;
                s.sospeso = true;
            } else {
                entra(rifiutato);
            }
            return Uscita::Resta;
        }
        if (r == 'N' && dopoNo && s.occupato && s.riga >= 0) {
            out.incerto << QStringLiteral("la chiusura di più finestre rilegge il modulo risposto \"No\"; \"Annulla\" al file in uso lo lascia com'era");
            if (!leggeIlFile(prima)) return Uscita::Resta;
        }
        return Uscita::Va;
    }

    // The road reads the file: "File in uso" while another program holds it; "Annulla" leaves
    // everything as it stood (false).
    bool leggeIlFile(const Stato &prima)
    {
        if (!s.occupato) return true;
        if (box(fileInUso, QStringLiteral("RA")) == 'A') {
            annulla(prima);
            return false;
        }
        s.occupato = false;
        return true;
    }

    Uscita uscita(bool piuFinestre = false)
    {
        const Stato prima = s;
        if (primaDellUscita(prima) == Uscita::Resta) return Uscita::Resta;
        return domandaDellUscita(prima, piuFinestre);
    }

    void chiudiFinestra() { s.aperta = false; }
};


} // namespace previsto
