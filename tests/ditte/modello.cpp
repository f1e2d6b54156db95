#include "modello.h"
#include <QHash>

namespace modello {

// ---- names ------------------------------------------------------------------------------------

QString nomeLato(Lato l)
{
    switch (l) {
    case Lato::Italia: return QStringLiteral("Italia");
    case Lato::Estero: return QStringLiteral("Estero");
    case Lato::Privati: return QStringLiteral("Privati");
    }
    return QString();
}

QString nomeCampo(Campo c)
{
    static const char *const nomi[] = {"nessuno", "codice",  "nome",    "comune",         "via",      "civico",
                                       "cap",     "paese",   "quantita", "unita",          "Italia",   "Estero",
                                       "Privati", "cognome", "nome del rappresentante", "attività", "REA", "lista", "navigatore",
                                       "altro"};
    return QString::fromLatin1(nomi[int(c)]);
}

QString Ditta::testo() const
{
    return QStringList{nome, QString::number(comune), via, civico, cap}.join(QLatin1Char('|'));
}

QString Riga::testo() const
{
    return QStringLiteral("%1|%2|%3|%4").arg(cf, ditta.testo(), nomeLato(lato)).arg(qta);
}

QString Cursore::testo() const
{
    if (inizio < 0) return QStringLiteral("cursore %1").arg(posizione);
    return QStringLiteral("cursore %1, selezione %2+%3").arg(posizione).arg(inizio).arg(lunghezza);
}

QString Box::vista() const
{
    if (!conVista) return QStringLiteral("(finestra chiusa)");
    QStringList v{codice, nome};
    if (conVia) v << via;
    if (conLato) v << nomeLato(lato);
    return v.join(QLatin1Char('|'));
}

QString nomeRisposta(Risposta r)
{
    switch (r) {
    case 'S': return QStringLiteral("Sì");
    case 'N': return QStringLiteral("No");
    case 'A': return QStringLiteral("Annulla");
    case 'R': return QStringLiteral("Riprova");
    case 'O': return QStringLiteral("OK");
    }
    return QStringLiteral("?");
}

// ---- the families -------------------------------------------------------------------------------

namespace {
Famiglia controparte(const char *nome, const char *voce, const char *bottone)
{
    Famiglia f;
    f.nome = QString::fromLatin1(nome);
    f.voce = QString::fromLatin1(voce);
    f.bottone = QString::fromLatin1(bottone);
    return f;
}
Famiglia trasportatore(const char *nome, const char *voce, const char *bottone, bool quantita, bool richiesta, Campo dopoRegistro)
{
    Famiglia f = controparte(nome, voce, bottone);
    f.trasportatore = true;
    f.lati = false;
    f.quantita = quantita;
    f.quantitaRichiesta = richiesta;
    f.capVisibile = false;
    f.livelloRegistro = 0;
    f.listaPerNome = f.nome != QLatin1String("TE");
    f.dopoNome[0] = f.dopoNome[1] = quantita ? Campo::Quantita : Campo::Altro;
    f.dopoRegistro = dopoRegistro;
    return f;
}
} // namespace

const QList<Famiglia> &famiglie()
{
    static const QList<Famiglia> tutte = [] {
        QList<Famiglia> l;
        Famiglia rt = controparte("RT", "smRIF", "Moduli RT");
        rt.privati = true;
        rt.latoFisso = true;
        l << rt;
        l << controparte("DR", "smRIF", "Moduli DR");
        l << trasportatore("TE", "smRIF", "Moduli TE", false, false, Campo::Nome);
        Famiglia uo = controparte("UO", "smINT", "Moduli UO");
        uo.capVisibile = false;
        l << uo;
        Famiglia ud = controparte("UD", "smINT", "Moduli UD");
        ud.capVisibile = false;
        l << ud;
        Famiglia rtv = controparte("RT-VEIC", "smAUT", "Moduli RT-VEIC");
        rtv.privati = true;
        l << rtv;
        l << controparte("DR-VEIC", "smAUT", "Moduli DR-VEIC");
        l << trasportatore("TE-VEIC", "smAUT", "Moduli TE-VEIC", true, true, Campo::Quantita);
        Famiglia rtr = controparte("RT-RAEE", "smTRA", "Moduli RT-RAEE");
        rtr.privati = true;
        rtr.soggetti = true;
        l << rtr;
        l << controparte("DR-RAEE", "smTRA", "Moduli DR-RAEE");
        l << trasportatore("TE-RAEE", "smTRA", "Moduli TE-RAEE", true, false, Campo::Nome);
        l << controparte("RT-IMB", "sms10", "Moduli RT-IMB");
        l << controparte("DR-IMB", "sms10", "Moduli DR-IMB");
        l << trasportatore("TE-IMB", "sms10", "Moduli TE-IMB", true, true, Campo::Quantita);
        return l;
    }();
    return tutte;
}

const Famiglia *famiglia(const QString &nome)
{
    for (const Famiglia &f : famiglie())
        if (f.nome == nome) return &f;
    static const Famiglia sa1 = [] {
        Famiglia f;
        f.nome = QStringLiteral("SA1");
        f.voce = QStringLiteral("sms0");
        f.sa1 = true;
        f.lati = false;
        f.quantita = false;
        f.quantitaRichiesta = false;
        f.capVisibile = false;
        f.livelloRegistro = -1;
        f.dopoRegistro = Campo::Codice;
        return f;
    }();
    if (nome == sa1.nome) return &sa1;
    return nullptr;
}

// ---- the firms ------------------------------------------------------------------------------------

namespace {
// A VAT number whose check digit is right, made from n.
QString partitaIva(int n)
{
    const QString base = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int c = base.at(i).digitValue();
        if (i % 2 == 1) {
            c *= 2;
            if (c > 9) c -= 9;
        }
        somma += c;
    }
    return base + QString::number((10 - somma % 10) % 10);
}
} // namespace

const QString viaDigitata = QStringLiteral("VIA CHIUSURA");
const QString nomeDigitato = QStringLiteral("ALPEN RECYCLING GMBH");
const QString nomeCambiato = QStringLiteral("VETTORE CAMBIATO");

QString codice(char c)
{
    switch (c) {
    case 'T': return QStringLiteral("00743110157");
    case 'B': return QStringLiteral("04111222339");
    case 'V': return partitaIva(24680);
    case 'U': return partitaIva(97531);
    case 'R': return QStringLiteral("RSSMRA80A01H501U");
    }
    return QString();
}

char sigla(const QString &cf)
{
    for (const char c : {'T', 'B', 'V', 'U', 'R'})
        if (codice(c) == cf) return c;
    return 0;
}

QMap<QString, Ditta> registroIniziale()
{
    QMap<QString, Ditta> r;
    r.insert(codice('T'), Ditta{QStringLiteral("TRASPORTI SRL"), 15146, QStringLiteral("VIA DEL PORTO"), QStringLiteral("1"),
                                QStringLiteral("20121")});
    r.insert(codice('B'), Ditta{QStringLiteral("BONIFICHE EMILIA S.P.A."), 72006, QStringLiteral("VIA STALINGRADO"), QStringLiteral("12"),
                                QStringLiteral("40128")});
    return r;
}

QList<Riga> righeIniziali(const Famiglia &f)
{
    Riga v{0, codice('V'), Ditta{QStringLiteral("VERDI RECUPERI SRL"), 58091, QStringLiteral("VIA APPIA"), QStringLiteral("3"), QStringLiteral("00118")},
           Lato::Italia, 5, QString()};
    Riga b{1, codice('B'), registroIniziale().value(codice('B')), Lato::Italia, 5, QString()};
    if (f.trasportatore) {
        v.ditta = Ditta{v.ditta.nome, 0, {}, {}, {}};
        b.ditta = Ditta{b.ditta.nome, 0, {}, {}, {}};
        if (!f.quantita) v.qta = b.qta = 0;
    }
    return {v, b};
}

QString nomeComune(int comune)
{
    switch (comune) {
    case 72006: return QStringLiteral("BARI");
    case 15146: return QStringLiteral("MILANO");
    case 58091: return QStringLiteral("ROMA");
    }
    return QString();
}

QString siglaComune(int comune)
{
    switch (comune) {
    case 72006: return QStringLiteral("BA");
    case 15146: return QStringLiteral("MI");
    case 58091: return QStringLiteral("RM");
    }
    return QString();
}

// ---- texts ------------------------------------------------------------------------------------------

const QString domanda = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");
const QString fileInUso = QStringLiteral("<File in uso>");
const QString listaNonDisponibile = QStringLiteral("Lista non disponibile.");

QString testoDuplicato(const Riga &r)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    if (r.lato == Lato::Estero) {
        t = QStringLiteral("Esiste già un modulo estero con questo codice fiscale,");
    } else {
        t = QStringLiteral("Esiste già un modulo con questo codice fiscale") + crlf + QStringLiteral("a ") + nomeComune(r.ditta.comune) +
            QStringLiteral(" (") + siglaComune(r.ditta.comune) + QStringLiteral(")") + crlf + QStringLiteral("in ") + r.ditta.via +
            QStringLiteral(" ") + r.ditta.civico;
    }
    return t + crlf + QStringLiteral("vuoi inserirne uno di nuovo?");
}

QString messaggioRifiuto(Campo c)
{
    switch (c) {
    case Campo::Codice: return QStringLiteral("Attenzione, Codice fiscale richiesto.");
    case Campo::Nome: return QStringLiteral("Attenzione, campo nome o ragione sociale richiesto.");
    case Campo::Comune: return QStringLiteral("Attenzione, campo comune richiesto.");
    case Campo::Via: return QStringLiteral("Attenzione, campo indirizzo richiesto.");
    case Campo::Paese: return QStringLiteral("Attenzione, Paese estero richiesto.");
    case Campo::Quantita: return QStringLiteral("Attenzione, quantità richiesta.");
    default: return QString();
    }
}

// ---- the events ------------------------------------------------------------------------------------------

namespace {
struct NomeEvento {
    Ev tipo;
    const char *nome;
    bool conCodice;
};
const NomeEvento nomiEventi[] = {
    {Ev::CodiceTab, "codice+Tab", true},        {Ev::CodiceShiftTab, "codice+ShiftTab", true},
    {Ev::CodiceLato, "codice+clicLato", true},  {Ev::CodiceNome, "codice+clicNome", true},
    {Ev::CodiceDigitato, "codice", true},       {Ev::DittaScelta, "AltA+scelta", true},
    {Ev::DittaChiusa, "AltA+Chiudi", false},    {Ev::DittaEsc, "AltA+Esc", false},
    {Ev::AltroLato, "altroLato", false},        {Ev::Privati, "Privati", false},
    {Ev::NuovoClic, "NuovoModulo", false},      {Ev::NuovoTasto, "AltN", false},
    {Ev::Navigatore, "navigatore", false},      {Ev::Lista, "lista", false},
    {Ev::Salva, "AltV", false},                 {Ev::Esc, "Esc", false},
    {Ev::Chiudi, "Chiudi", false},              {Ev::Riquadro, "riquadro", false},
    {Ev::Principale, "chiusuraPrincipale", false}, {Ev::Via, "via", false},
    {Ev::Nome, "nome", false},                  {Ev::Quantita, "quantita", false},
    {Ev::Occupa, "fileOccupato", false},        {Ev::Riapri, "riapri", false},
    {Ev::Indietro, "ShiftTab", false},          {Ev::Cognome, "cognome", false},
};
} // namespace

QString Evento::nome() const
{
    for (const NomeEvento &n : nomiEventi)
        if (n.tipo == tipo) {
            QString s = QString::fromLatin1(n.nome);
            if (codice) s += QStringLiteral(":") + QLatin1Char(codice);
            return s;
        }
    return QStringLiteral("?");
}

std::optional<Evento> evento(const QString &testo)
{
    const QString nome = testo.section(QLatin1Char(':'), 0, 0);
    const QString cod = testo.section(QLatin1Char(':'), 1, 1);
    for (const NomeEvento &n : nomiEventi)
        if (QLatin1String(n.nome) == nome) {
            Evento e;
            e.tipo = n.tipo;
            if (n.conCodice) {
                if (cod.size() != 1 || !sigla(codice(cod.at(0).toLatin1()))) return std::nullopt;
                e.codice = cod.at(0).toLatin1();
            }
            return e;
        }
    return std::nullopt;
}

QList<Evento> tuttiGliEventi()
{
    QList<Evento> l;
    for (const NomeEvento &n : nomiEventi) {
        if (!n.conCodice) {
            l << Evento{n.tipo};
            continue;
        }
        for (const char c : {'T', 'B', 'V', 'U', 'R'}) {
            // The register holds T and B (and the firms the saves add): a firm chosen there is one of those.
            l << Evento{n.tipo, c};
        }
    }
    return l;
}

// ---- the model ---------------------------------------------------------------------------------------------

namespace {

// One event run on the state: the boxes it shows, answered as the step's answers say.
class Corsa {
public:
    Corsa(const Famiglia &f, const Stato &s, const std::function<Risposta(const Box &, int)> &rispondi)
        : f(f), s(s), rispondi_(rispondi)
    {
    }
    const Famiglia &f;
    Stato s;
    Passo out;
    std::function<Risposta(const Box &, int)> rispondi_;

    bool italianoOTrasportatore() const { return f.trasportatore || s.lato == Lato::Italia; }

    // A box over the block as it stands: its answer.
    Risposta box(const QString &testo, const QString &risposte)
    {
        Box b;
        b.testo = testo;
        b.risposte = risposte;
        b.codice = s.campo;
        b.nome = s.ditta.nome;
        b.via = s.ditta.via;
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
        const Riga &r = s.righe.at(i);
        s.avvisati.clear();
        s.riga = i;
        s.proprio = r.cf;
        s.campo = r.cf;
        s.digitato = false;
        s.ditta = r.ditta;
        s.lato = r.lato;
        s.qta = r.qta;
        s.base = r.ditta;
        s.baseLato = r.lato;
        s.baseQta = r.qta;
        s.nomeUtente = s.sedeUtente = false;
        if (f.trasportatore) s.ricordato = i;
    }

    void nuovoModulo()
    {
        s.avvisati.clear();
        s.riga = -1;
        s.proprio.clear();
        s.campo.clear();
        s.digitato = false;
        s.ditta = Ditta();
        s.lato = Lato::Italia;
        s.qta = 0;
        s.base = Ditta();
        s.baseLato = Lato::Italia;
        s.baseQta = 0;
        s.nomeUtente = s.sedeUtente = false;
        // A list of carriers remembers the module shown last: none for "[Nuovo]".
        if (f.trasportatore) s.ricordato = -1;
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
        s.avvisati.clear();
        s.proprio = c;
        s.campo = c;
        s.digitato = false;
        if (const auto d = dittaDelRegistro(c)) {
            s.ditta = *d;
            s.nomeUtente = s.sedeUtente = false;
            s.base = *d;
        } else {
            if (!s.nomeUtente) s.ditta.nome.clear();
            if (!s.sedeUtente) s.ditta = Ditta{s.ditta.nome, 0, {}, {}, {}};
            s.base = Ditta();
        }
        s.baseLato = s.lato;
        s.baseQta = 0;
    }

    // Another module for the code: its firm whole (the register's, or none), every other value
    // afresh.
    void nuovoDaCodice(const QString c)
    {
        s.avvisati.clear();
        s.riga = -1;
        s.proprio = c;
        s.campo = c;
        s.digitato = false;
        s.ditta = dittaDelRegistro(c).value_or(Ditta());
        s.nomeUtente = s.sedeUtente = false;
        s.qta = 0;
        s.base = s.ditta;
        s.baseLato = s.lato;
        s.baseQta = 0;
    }

    // Everything as it stood before (Annulla): the typed code back with its caret, the focus
    // where the user was; the stored rows and the file as they are now.
    void annulla(const Stato &prima)
    {
        const QList<Riga> righe = s.righe;
        const QMap<QString, Ditta> registro = s.registro;
        const bool occupato = s.occupato;
        const int prossimo = s.prossimo;
        s = prima;
        s.righe = righe;
        s.registro = registro;
        s.occupato = occupato;
        s.prossimo = prossimo;
        // Never on a button: the last field used.
        if (s.fuoco == Campo::Altro) s.fuoco = s.ultimo;
    }

    enum class Salvataggio { Salvato, Rifiutato, Annullato };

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
            // No country is ever chosen by the events.
            return Campo::Paese;
        }
        if (f.quantita && f.quantitaRichiesta && s.qta == 0) return Campo::Quantita;
        return Campo::Nessuno;
    }

    // The module saved as shown, under its own code. `rifiutato` the field a check refused.
    Salvataggio salva(Campo &rifiutato)
    {
        rifiutato = controllo();
        if (rifiutato != Campo::Nessuno) {
            box(messaggioRifiuto(rifiutato), QStringLiteral("O"));
            return Salvataggio::Rifiutato;
        }
        if (s.occupato) {
            if (box(fileInUso, QStringLiteral("RA")) == 'A') return Salvataggio::Annullato;
            s.occupato = false;
        }
        Riga r;
        r.cf = s.proprio;
        r.ditta = s.ditta;
        r.lato = s.lato;
        r.qta = s.qta;
        if (s.riga < 0) {
            r.n = s.prossimo++;
            s.righe << r;
            s.riga = int(s.righe.size()) - 1;
            // A new firm of the Italian side (a carrier) goes to the register.
            if ((f.trasportatore || s.lato == Lato::Italia) && !s.proprio.isEmpty() && !s.registro.contains(s.proprio))
                s.registro.insert(s.proprio, f.livelloRegistro >= 1 ? s.ditta : Ditta{s.ditta.nome, 0, {}, {}, {}});
        } else {
            r.n = s.righe.at(s.riga).n;
            s.righe[s.riga] = r;
        }
        s.base = s.ditta;
        s.baseLato = s.lato;
        s.baseQta = s.qta;
        s.nomeUtente = s.sedeUtente = false;
        if (f.trasportatore) s.ricordato = s.riga;
        return Salvataggio::Salvato;
    }

    enum class Codice { Preso, Mostrato, NonPreso, Rifiutato };

    // A code typed (or chosen in the register) taken: the road of the code. The focus is the
    // caller's, but for a refusal (the field refused) and Annulla (where the user was).
    Codice prendi(const QString c)
    {
        const Stato prima = s;
        if (c == s.proprio || (s.riga >= 0 && c == s.righe.at(s.riga).cf)) {
            s.proprio = c;
            s.campo = c;
            s.digitato = false;
            return Codice::Preso;
        }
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
                if (f.trasportatore || box(testoDuplicato(s.righe.at(dup)), QStringLiteral("SN")) == 'N') {
                    mostraRiga(dup);
                    return Codice::Mostrato;
                }
            }
            primoCodice(c);
            return Codice::Preso;
        }
        if (s.cambiato()) {
            const Risposta r = box(domanda, QStringLiteral("SNA"));
            if (r == 'A') {
                annulla(prima);
                return Codice::NonPreso;
            }
            if (r == 'S') {
                Campo rifiutato = Campo::Nessuno;
                const Salvataggio esito = salva(rifiutato);
                if (esito == Salvataggio::Annullato) {
                    annulla(prima);
                    return Codice::NonPreso;
                }
                if (esito == Salvataggio::Rifiutato) {
                    // The module as it was, its own code shown, the focus on the field refused.
                    annulla(prima);
                    s.campo = s.proprio;
                    s.digitato = false;
                    s.fuoco = rifiutato;
                    s.cursore.reset();
                    return Codice::Rifiutato;
                }
            }
        }
        if (const int dup = trova(c, s.riga); dup >= 0) {
            if (f.trasportatore || box(testoDuplicato(s.righe.at(dup)), QStringLiteral("SN")) == 'N') {
                mostraRiga(dup);
                return Codice::Mostrato;
            }
        }
        nuovoDaCodice(c);
        return Codice::Preso;
    }

    // The code typed left for `dove` (the name, by Tab or a click): taken, the focus there.
    void lasciaCodice(Campo dove)
    {
        const Codice r = prendi(s.campo);
        if (r == Codice::Preso || r == Codice::Mostrato) {
            if (r == Codice::Mostrato && !out.boxes.isEmpty())
                out.incerto << QStringLiteral("il fuoco dopo \"No\" alla domanda del duplicato (dove andava l'utente: %1)").arg(nomeCampo(dove));
            s.fuoco = dove;
            s.cursore.reset();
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
        case Campo::Quantita: return 8;
        case Campo::Unita: return 9;
        default: return 10;
        }
    }

    // The focus leaves the field that has it for a control that checks: a required field left
    // empty tells so (the code every time, the others once since the window wrote them) and
    // keeps the focus. False: it kept it.
    bool lascia(Campo verso = Campo::Altro)
    {
        // Back up the form (to a control read before it) nothing is asked.
        if (ordine(verso) <= ordine(s.fuoco)) return true;
        Campo vuoto = Campo::Nessuno;
        switch (s.fuoco) {
        case Campo::Codice:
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
            if (s.qta == 0) vuoto = Campo::Quantita;
            break;
        default:
            break;
        }
        if (vuoto == Campo::Nessuno || s.avvisati.contains(vuoto)) return true;
        s.avvisati << vuoto;
        box(messaggioRifiuto(vuoto), QStringLiteral("O"));
        return false;
    }

    // The code field clicked, its text selected, the code typed.
    void digita(const QString &c)
    {
        s.campo = c;
        s.digitato = c != s.proprio;
        s.fuoco = Campo::Codice;
        s.cursore = Cursore{int(c.size()), -1, 0};
    }

    // ---- ways out ----

    enum class Uscita { Va, Resta };

    // What a way out does first with a code typed: given back over the module's own; a
    // module's first code taken in (stopping when it brought the register's firm).
    Uscita primaDellUscita(const Stato &prima)
    {
        if (!s.digitato) return Uscita::Va;
        if (!s.proprio.isEmpty()) {
            s.campo = s.proprio;
            s.digitato = false;
            return Uscita::Va;
        }
        if (!italianoOTrasportatore()) return Uscita::Va;   // abroad it stays typed: a change to ask about
        const bool portaDitta = dittaDelRegistro(s.campo).has_value();
        const Codice r = prendi(s.campo);
        if (r == Codice::NonPreso) {
            s.fuoco = prima.fuoco;
            return Uscita::Resta;
        }
        if (r == Codice::Preso && portaDitta) {
            // The user sees the firm the code brought before anything is asked about it.
            s.fuoco = Campo::Codice;
            s.cursore.reset();
            out.incerto << QStringLiteral("il fuoco e il cursore quando l'uscita si ferma sulla ditta portata dal codice");
            return Uscita::Resta;
        }
        return Uscita::Va;
    }

    // The question of a way out, when "Sì" can save something the user changed. `dopoNo`:
    // the close of several windows (the sheet's close box, the main window's), where a window
    // answered "No" shows again what is stored, read from the file.
    Uscita domandaDellUscita(const Stato &prima, bool dopoNo = false)
    {
        const bool digitatoAllEstero = s.digitato && s.proprio.isEmpty();
        if (!s.cambiato() && !digitatoAllEstero) return Uscita::Va;
        const Risposta r = box(domanda, QStringLiteral("SNA"));
        if (r == 'N' && dopoNo && s.occupato && f.controparte() && s.riga >= 0) {
            out.incerto << QStringLiteral("la chiusura di più finestre rilegge il modulo risposto \"No\"; \"Annulla\" al file in uso lo lascia com'era");
            if (box(fileInUso, QStringLiteral("RA")) == 'A') {
                annulla(prima);
                return Uscita::Resta;
            }
            s.occupato = false;
        }
        if (r == 'A') {
            annulla(prima);
            return Uscita::Resta;
        }
        if (r == 'S') {
            if (digitatoAllEstero) primoCodice(s.campo);
            Campo rifiutato = Campo::Nessuno;
            const Salvataggio esito = salva(rifiutato);
            if (esito == Salvataggio::Annullato) {
                annulla(prima);
                return Uscita::Resta;
            }
            if (esito == Salvataggio::Rifiutato) {
                s.fuoco = rifiutato;
                s.cursore.reset();
                return Uscita::Resta;
            }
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

} // namespace

bool Modello::puo(const Stato &s, const Evento &e) const
{
    if (f_.sa1) return puoSA1(s, e);
    if (!s.programma) return false;
    if (!s.aperta) return e.tipo == Ev::Riapri || e.tipo == Ev::Principale || (e.tipo == Ev::Occupa && !s.occupato);
    const bool privato = s.lato == Lato::Privati;
    if (e.codice == 'R') return false;
    switch (e.tipo) {
    case Ev::CodiceTab:
        // A saved carrier's code typed over: its field is locked, nothing happens.
        return codiceAperto(s) || (f_.trasportatore && s.riga >= 0);
    case Ev::CodiceNome:
    case Ev::CodiceDigitato:
    case Ev::CodiceShiftTab:
        return codiceAperto(s);
    case Ev::CodiceLato:
        return codiceAperto(s) && f_.lati;
    case Ev::DittaScelta:
        return codiceAperto(s) && (f_.trasportatore || s.lato == Lato::Italia) && s.registro.contains(codice(e.codice));
    case Ev::DittaChiusa:
    case Ev::DittaEsc:
        return codiceAperto(s) && (f_.trasportatore || s.lato == Lato::Italia);
    case Ev::AltroLato:
        return f_.lati && !privato && !(f_.latoFisso && s.riga >= 0);
    case Ev::Privati:
        return f_.privati && !privato && !(f_.latoFisso && s.riga >= 0);
    case Ev::NuovoClic:
    case Ev::NuovoTasto:
        return nuovoAcceso(s);
    case Ev::Navigatore:
        // Another module to go to.
        return !s.righe.isEmpty() && (s.riga < 0 || s.righe.size() > 1);
    case Ev::Lista:
        return !f_.trasportatore;
    case Ev::Salva:
    case Ev::Esc:
    case Ev::Chiudi:
    case Ev::Riquadro:
    case Ev::Principale:
        return true;
    case Ev::Via:
        return f_.controparte() && s.lato == Lato::Italia;
    case Ev::Nome:
        return !privato;
    case Ev::Quantita:
        return f_.quantita;
    case Ev::Occupa:
        return !s.occupato;
    case Ev::Riapri:
        return false;
    case Ev::Indietro:
        return s.fuoco == Campo::Codice && codiceAperto(s);
    case Ev::Cognome:
        return false;
    }
    return false;
}

std::optional<bool> Modello::salvaAcceso(const Stato &s) const
{
    if (s.digitato) return std::nullopt;
    return s.cambiato();
}

bool Modello::nuovoAcceso(const Stato &s) const { return s.riga >= 0; }
bool Modello::eliminaAcceso(const Stato &s) const { return s.riga >= 0; }
bool Modello::codiceAperto(const Stato &s) const
{
    if (s.lato == Lato::Privati) return false;
    return !f_.trasportatore || s.riga < 0;
}

namespace {
bool m_codiceAperto(const Famiglia &f, const Stato &s) { return s.lato != Lato::Privati && (!f.trasportatore || s.riga < 0); }
} // namespace

Passo Modello::esegui(const Stato &inizio, const Evento &e, const std::function<Risposta(const Box &, int)> &rispondi) const
{
    if (f_.sa1) return eseguiSA1(inizio, e, rispondi);
    Corsa k(f_, inizio, rispondi);
    Stato &s = k.s;
    const QString c = codice(e.codice);
    // The focus before the event: where "Annulla" gives it back.
    switch (e.tipo) {
    case Ev::CodiceTab:
    case Ev::CodiceNome: {
        if (!codiceAperto(s)) break;
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        if (s.digitato) {
            k.lasciaCodice(Campo::Nome);
        } else {
            // The module's own code typed again: nothing asked, the focus goes on.
            s.fuoco = Campo::Nome;
            s.cursore.reset();
        }
        break;
    }
    case Ev::CodiceShiftTab:
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        s.fuoco = f_.lati ? (s.lato == Lato::Estero ? Campo::OpzEstero : Campo::OpzItalia) : Campo::Lista;
        break;
    case Ev::CodiceLato:
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        s.fuoco = s.lato == Lato::Estero ? Campo::OpzEstero : Campo::OpzItalia;
        break;
    case Ev::CodiceDigitato:
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        break;
    case Ev::DittaScelta:
    case Ev::DittaChiusa:
    case Ev::DittaEsc: {
        const Stato prima = s;
        // While the file and the list are asked for, the block shows its own code.
        if (s.digitato && !s.proprio.isEmpty()) s.campo = s.proprio;
        if (s.occupato) {
            if (k.box(fileInUso, QStringLiteral("RA")) == 'A') {
                k.annulla(prima);
                break;
            }
            s.occupato = false;
        }
        if (e.tipo != Ev::DittaScelta) {
            // No firm chosen: the code typed back as the user left it.
            const bool occupato = s.occupato;
            k.annulla(prima);
            s.occupato = occupato;
            s.fuoco = Campo::Codice;
            if (!s.digitato) s.cursore.reset();
            break;
        }
        if (c == s.proprio) {
            s.campo = s.proprio;
            s.digitato = false;
        } else {
            const auto r = k.prendi(c);
            if (r == Corsa::Codice::NonPreso) {
                s.fuoco = prima.fuoco;
                break;
            }
            if (r == Corsa::Codice::Rifiutato) break;
        }
        s.fuoco = f_.dopoRegistro;
        s.cursore.reset();
        if (f_.dopoRegistro == Campo::Codice) s.cursore = Cursore{int(s.campo.size()), 0, int(s.campo.size())};
        break;
    }
    case Ev::AltroLato: {
        const Lato nuovo = s.lato == Lato::Italia ? Lato::Estero : Lato::Italia;
        if (nuovo == Lato::Estero) {
            s.ditta = Ditta{s.ditta.nome, 0, {}, {}, {}};
            s.sedeUtente = false;
            // On a new module the side is no change of the user's: what it clears goes from
            // what the module is without him too.
            if (s.riga < 0) {
                s.base = Ditta{s.base.nome, 0, {}, {}, {}};
                s.baseLato = Lato::Estero;
            }
        } else if (s.riga < 0) {
            // A new module: its code goes, with what the window filled of the firm; a code
            // being typed stays, to be judged.
            if (!s.digitato) s.campo.clear();
            s.proprio.clear();
            if (!s.nomeUtente) s.ditta.nome.clear();
            if (!s.sedeUtente) s.ditta = Ditta{s.ditta.nome, 0, {}, {}, {}};
            s.base = Ditta();
            s.baseLato = Lato::Italia;
            s.baseQta = 0;
        }
        s.lato = nuovo;
        s.avvisati.clear();
        s.fuoco = nuovo == Lato::Italia ? Campo::OpzItalia : Campo::OpzEstero;
        break;
    }
    case Ev::Privati: {
        const Stato prima = s;
        // Another module instead of the one shown: a code typed is settled first as by a way
        // out (given back over the module's own, a module's first code taken in).
        if (s.digitato) k.out.incerto << QStringLiteral("\"Privati\" con un codice digitato lo tratta come un'uscita");
        if (k.primaDellUscita(prima) == Corsa::Uscita::Resta) break;
        // The private module to show is read from the file, before anything changes.
        if (!k.leggeIlFile(prima)) break;
        if (s.cambiato()) {
            const Risposta r = k.box(domanda, QStringLiteral("SNA"));
            if (r == 'A') {
                k.annulla(prima);
                break;
            }
            if (r == 'S') {
                Campo rifiutato = Campo::Nessuno;
                const auto esito = k.salva(rifiutato);
                if (esito == Corsa::Salvataggio::Annullato) {
                    k.annulla(prima);
                    break;
                }
                if (esito == Corsa::Salvataggio::Rifiutato) {
                    s.fuoco = rifiutato;
                    break;
                }
            }
        }
        // The private module: what it shows is the family's; the model follows it no further.
        k.nuovoModulo();
        s.lato = Lato::Privati;
        s.baseLato = Lato::Privati;
        // RIF RT (one private module per municipality) names it "Privati".
        if (f_.nome == QLatin1String("RT")) s.ditta.nome = s.base.nome = QStringLiteral("Privati");
        s.fuoco = Campo::OpzPrivati;
        k.out.finale = true;
        break;
    }
    case Ev::NuovoClic:
    case Ev::NuovoTasto: {
        // The button checks the field it takes the focus from.
        if (!s.digitato && !k.lascia(Campo::Altro)) break;
        // Carriers: the item shown ("[Nuovo]") is read from the file before the question.
        const Stato prima = s;
        if (k.primaDellUscita(prima) == Corsa::Uscita::Resta) break;
        if (f_.trasportatore && !k.leggeIlFile(prima)) break;
        if (k.domandaDellUscita(prima) == Corsa::Uscita::Va) {
            k.nuovoModulo();
            s.fuoco = Campo::Codice;
            s.cursore = Cursore{0, -1, 0};
        }
        break;
    }
    case Ev::Navigatore: {
        const Stato prima = s;
        if (k.primaDellUscita(prima) == Corsa::Uscita::Resta) break;
        // The target: the first module, or (shown) the last; carriers: the first other carrier.
        // The navigator's first button, or its last (the one the user finds enabled); carriers:
        // the first other carrier listed.
        int verso = e.variante == 'U' ? int(s.righe.size()) - 1 : 0;
        if (f_.trasportatore) verso = s.riga == 0 ? int(s.righe.size()) - 1 : 0;
        // The module to show is read from the file, before anything changes.
        if (!k.leggeIlFile(prima)) break;
        if (k.domandaDellUscita(prima) == Corsa::Uscita::Resta) break;
        k.mostraRiga(verso);
        if (f_.trasportatore) {
            s.fuoco = Campo::Lista;
            s.cursore.reset();
        } else {
            s.fuoco = Campo::Codice;
            s.cursore = Cursore{int(s.campo.size()), 0, int(s.campo.size())};
        }
        break;
    }
    case Ev::Lista: {
        const Stato prima = s;
        if (k.primaDellUscita(prima) == Corsa::Uscita::Resta) break;
        // The list is read from the file.
        if (!k.leggeIlFile(prima)) break;
        if (s.righe.size() < 2) {
            k.box(listaNonDisponibile, QStringLiteral("O"));
            // Nothing chosen: everything as it stood.
            k.annulla(prima);
            k.out.incerto << QStringLiteral("\"Lista non disponibile.\": il codice digitato rimesso com'era");
            break;
        }
        // The first module listed that is not the one shown.
        const int verso = s.riga == 0 ? 1 : 0;
        if (k.domandaDellUscita(prima) == Corsa::Uscita::Resta) break;
        k.mostraRiga(verso);
        s.fuoco = Campo::Codice;
        s.cursore = Cursore{int(s.campo.size()), 0, int(s.campo.size())};
        break;
    }
    case Ev::Salva: {
        const Stato prima = s;
        // A greyed command's key does nothing; the save key takes in what is being typed, the
        // field with the focus checked.
        if (!s.digitato && !s.cambiato()) break;
        if (!s.digitato && !k.lascia(Campo::Altro)) break;
        if (s.digitato) {
            if (!s.proprio.isEmpty() || k.italianoOTrasportatore()) {
                const auto r = k.prendi(s.campo);
                if (r == Corsa::Codice::NonPreso) {
                    s.fuoco = prima.fuoco;
                    break;
                }
                if (r == Corsa::Codice::Rifiutato) break;
                if (r == Corsa::Codice::Mostrato) {
                    s.fuoco = prima.fuoco;
                    break;
                }
            } else {
                k.primoCodice(s.campo);
            }
        }
        if (!s.cambiato()) break;
        Campo rifiutato = Campo::Nessuno;
        const auto esito = k.salva(rifiutato);
        if (esito == Corsa::Salvataggio::Rifiutato) {
            s.fuoco = rifiutato;
            s.cursore.reset();
        } else if (esito == Corsa::Salvataggio::Annullato) {
            s.fuoco = prima.fuoco;
        } else if (f_.controparte()) {
            s.fuoco = Campo::Codice;
            s.cursore.reset();
        } else if (s.fuoco == Campo::Codice) {
            // A carrier saved: nothing takes the focus, but the code it was in is locked now.
            k.out.incerto << QStringLiteral("il fuoco dopo il salvataggio di un trasportatore dal suo codice, ora chiuso: il nome");
            s.fuoco = Campo::Nome;
            s.cursore.reset();
        }
        break;
    }
    case Ev::Esc:
    case Ev::Chiudi:
    case Ev::Riquadro:
        // The close box is the sheet's: the sheet closes with its module.
        if (k.uscita(e.tipo == Ev::Riquadro) == Corsa::Uscita::Va) k.chiudiFinestra();
        break;
    case Ev::Principale:
        if (!s.aperta || k.uscita(true) == Corsa::Uscita::Va) {
            s.aperta = false;
            s.programma = false;
            k.out.finale = true;
        }
        break;
    case Ev::Cognome:
        break;
    case Ev::Indietro:
        // Back up the form nothing is checked: a code typed stays typed.
        s.fuoco = f_.lati ? (s.lato == Lato::Estero ? Campo::OpzEstero : Campo::OpzItalia) : Campo::Lista;
        break;
    case Ev::Via:
    case Ev::Nome:
    case Ev::Quantita: {
        const Campo campo = e.tipo == Ev::Via ? Campo::Via : e.tipo == Ev::Nome ? Campo::Nome : Campo::Quantita;
        // The field with the focus left for the one clicked.
        if (s.fuoco != campo && !s.digitato && !k.lascia(campo)) break;
        // A code typed and pending is taken in as the focus leaves it for the field clicked.
        if (s.digitato && (!s.proprio.isEmpty() || k.italianoOTrasportatore() || s.fuoco == Campo::Codice)) {
            const auto r = k.prendi(s.campo);
            if (r == Corsa::Codice::NonPreso || r == Corsa::Codice::Rifiutato) {
                if (r == Corsa::Codice::NonPreso) s.fuoco = Campo::Codice;
                break;
            }
        }
        s.ultimo = campo;
        if (e.tipo == Ev::Via) {
            s.ditta.via = viaDigitata;
            s.sedeUtente = true;
        } else if (e.tipo == Ev::Nome) {
            s.ditta.nome = nomeCambiato;
            s.nomeUtente = true;
        } else {
            s.qta = s.qta == 3 ? 7 : 3;
        }
        const int lato = s.lato == Lato::Estero ? 1 : 0;
        s.fuoco = campo == Campo::Via ? Campo::Civico : campo == Campo::Nome ? (e.dopo != Campo::Nessuno ? e.dopo : f_.dopoNome[lato]) : Campo::Unita;
        s.cursore.reset();
        break;
    }
    case Ev::Occupa:
        s.occupato = true;
        break;
    case Ev::Riapri: {
        if (s.occupato) {
            if (k.box(fileInUso, QStringLiteral("RA")) == 'A') break;
            s.occupato = false;
        }
        s.aperta = true;
        if (f_.trasportatore) {
            // The carrier shown last, or "[Nuovo]".
            if (s.ricordato >= 0) k.mostraRiga(s.ricordato);
            else k.nuovoModulo();
        } else if (!s.righe.isEmpty()) {
            k.mostraRiga(int(s.righe.size()) - 1);
        } else {
            k.nuovoModulo();
        }
        // The window opening gives the focus to its first field.
        s.fuoco = m_codiceAperto(f_, s) ? Campo::Codice : Campo::Nome;
        s.cursore.reset();
        break;
    }
    }
    switch (s.fuoco) {
    case Campo::Codice:
    case Campo::Nome:
    case Campo::Comune:
    case Campo::Via:
    case Campo::Civico:
    case Campo::Cap:
    case Campo::Paese:
    case Campo::Quantita:
    case Campo::Unita:
        s.ultimo = s.fuoco;
        break;
    default:
        break;
    }
    k.out.dopo = k.s;
    return k.out;
}

} // namespace modello
