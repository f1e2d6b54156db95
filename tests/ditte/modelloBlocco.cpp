#include "modelloBlocco.h"
#include "modelloCorsa.h"
#include <QHash>
#include <QRegularExpression>

namespace previsto {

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

QString testoQuantita(int millesimi, int unita)
{
    QString t = QString::number(millesimi / 1000);
    if (const int resto = millesimi % 1000) t += QLatin1Char(',') + QStringLiteral("%1").arg(resto, 3, 10, QLatin1Char('0')).remove(QRegularExpression(QStringLiteral("0+$")));
    return t + (unita == 2 ? QStringLiteral(" t") : QStringLiteral(" Kg"));
}

QString Riga::testo() const
{
    QString t = QStringLiteral("%1|%2|%3|%4").arg(cf, ditta.testo(), nomeLato(lato), testoQuantita(qta, umi));
    if (paese) t += QStringLiteral("|paese %1").arg(paese);
    return t;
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
    f.perNome = quantita;
    f.lati = false;
    f.quantita = quantita;
    f.quantitaRichiesta = richiesta;
    f.capVisibile = false;
    f.livelloRegistro = 0;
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
        Famiglia dr = controparte("DR", "smRIF", "Moduli DR");
        dr.quantitaSopraEstero = true;
        l << dr;
        l << trasportatore("TE", "smRIF", "Moduli TE", false, false, Campo::Nome);
        Famiglia uo = controparte("UO", "smINT", "Moduli UO");
        uo.capVisibile = false;
        uo.quantitaAlCampo = false;
        l << uo;
        Famiglia ud = controparte("UD", "smINT", "Moduli UD");
        ud.capVisibile = false;
        ud.quantitaAlCampo = false;
        l << ud;
        Famiglia rtv = controparte("RT-VEIC", "smAUT", "Moduli RT-VEIC");
        rtv.privati = true;
        l << rtv;
        l << controparte("DR-VEIC", "smAUT", "Moduli DR-VEIC");
        l << trasportatore("TE-VEIC", "smAUT", "Moduli TE-VEIC", true, true, Campo::Quantita);
        Famiglia rtr = controparte("RT-RAEE", "smTRA", "Moduli RT-RAEE");
        rtr.privati = true;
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
           Lato::Italia, 5000, 1, 0, QString()};
    Riga b{1, codice('B'), registroIniziale().value(codice('B')), Lato::Italia, 5000, 1, 0, QString()};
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
    {Ev::Unita, "unita", false},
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

Stato statoDiPartenza(const Famiglia &f)
{
    if (f.sa1) return statoSA1();
    Stato s;
    s.righe = righeIniziali(f);
    s.prossimo = int(s.righe.size());
    s.registro = registroIniziale();
    s.ricordato = 1;
    const Riga &b = s.righe.at(1);
    s.riga = 1;
    s.proprio = s.campo = b.cf;
    s.ditta = s.base = b.ditta;
    s.lato = s.baseLato = b.lato;
    s.qta = s.baseQta = b.qta;
    s.umi = s.baseUmi = b.umi;
    s.fuoco = Campo::Nome;
    return s;
}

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
    case Ev::Unita:
        // The unit box, reached from the quantity or where the quantity's Tab left the focus.
        return f_.quantita && (s.fuoco == Campo::Quantita || s.fuoco == Campo::Unita);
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
    return salvabile(s) || s.sospeso;
}

bool Modello::salvabile(const Stato &s) const
{
    // A carrier's "[Nuovo]" that its code made can be saved as it stands, by the save's key.
    return s.cambiato() || (f_.trasportatore && s.riga < 0 && !s.proprio.isEmpty());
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
            k.ritiraSospeso = true;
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
        if (!k.leggeIlFile(prima)) break;
        if (e.tipo != Ev::DittaScelta) {
            // No firm chosen: the code typed back as the user left it.
            k.annulla(prima);
            s.fuoco = Campo::Codice;
            if (!s.digitato) s.cursore.reset();
            break;
        }
        if (c == s.proprio) {
            s.campo = s.proprio;
            s.digitato = false;
            k.ritiraSospeso = true;
            // The module's own firm shown again as the register has it, what the user typed of
            // it staying: a change of what was shown (a module the user had changed stays
            // marked, whatever it shows now).
            if (auto d = k.dittaDelRegistro(c)) {
                if (s.nomeUtente) d->nome = s.ditta.nome;
                if (s.sedeUtente) *d = Ditta{d->nome, s.ditta.comune, s.ditta.via, s.ditta.civico, s.ditta.cap};
                if (*d != s.ditta) {
                    const bool eraCambiato = s.cambiato();
                    s.ditta = *d;
                    s.segnato = eraCambiato || s.cambiato();
                }
            }
        } else {
            const auto r = k.prendi(c);
            if (r == Corsa::Codice::NonPreso) {
                // Everything as it stood, a code typed back as the user left it.
                k.annulla(prima);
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
        const bool eraCambiato = s.cambiato();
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
        // The side of a new module is no change of the user's, and takes none away: a module
        // he changed stays changed (what he typed there may have gone with the side).
        if (s.riga < 0 && eraCambiato && !s.cambiato()) s.baseLato = nuovo == Lato::Italia ? Lato::Estero : Lato::Italia;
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
            Campo rifiutato = Campo::Nessuno;
            const auto r = k.domandaESalva(domanda, prima, rifiutato);
            if (r == Corsa::Risposto::Annullato) break;
            if (r == Corsa::Risposto::Rifiutato) {
                s.fuoco = rifiutato;
                break;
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
        // The navigator's first button, or its last (the one the user finds enabled); carriers:
        // the first carrier listed other than the one shown as the user clicks.
        int verso = e.variante == 'U' ? int(s.righe.size()) - 1 : 0;
        if (f_.trasportatore) verso = s.riga == 0 ? int(s.righe.size()) - 1 : 0;
        if (k.primaDellUscita(prima) == Corsa::Uscita::Resta) break;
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
        if (!s.digitato && !salvabile(s)) {
            // "Salva modulo" lit for a code typed and left unchecked, the field showing the
            // module's own code again: the key takes the field in, whose check withdraws the
            // mark; nothing is left to save.
            if (s.sospeso && s.fuoco == Campo::Codice) k.lascia(Campo::Altro);
            // Left for the side's options: leaving them checks the code field they were left
            // from, as its own check would.
            else if (s.sospeso && (s.fuoco == Campo::OpzItalia || s.fuoco == Campo::OpzEstero)) k.ritiraSospeso = true;
            break;
        }
        if (!s.digitato && !k.lascia(Campo::Altro)) break;
        if (s.digitato) {
            if (!s.proprio.isEmpty() || k.italianoOTrasportatore()) {
                const auto r = k.prendi(s.campo);
                if (r == Corsa::Codice::NonPreso) {
                    // "Annulla" on the road of the code typed: back in its field, as typed.
                    s.fuoco = Campo::Codice;
                    break;
                }
                if (r == Corsa::Codice::Rifiutato) break;
                // The code's road went on: the field shows the module's own code now, where
                // the user is (its caret not told), the focus where he was (a save of the
                // question's "Sì" gives it back there).
                s.cursore.reset();
                if (r == Corsa::Codice::Mostrato) {
                    // The module holding the code shown (its duplicate question answered
                    // "No"; a listed carrier): the focus where the user was (a carrier's code,
                    // closed now: its name).
                    s.fuoco = prima.fuoco;
                    if (f_.trasportatore && s.fuoco == Campo::Codice) s.fuoco = Campo::Nome;
                    break;
                }
            } else {
                k.primoCodice(s.campo);
            }
        }
        if (!salvabile(s)) break;
        Campo rifiutato = Campo::Nessuno;
        const auto esito = k.salva(rifiutato);
        if (esito == Corsa::Salvataggio::Rifiutato) {
            s.fuoco = rifiutato;
            s.cursore.reset();
        } else if (esito == Corsa::Salvataggio::Annullato) {
            // "Annulla" at the file in use: where the user was, never on a button.
            s.fuoco = prima.fuoco == Campo::Altro ? s.ultimo : prima.fuoco;
        } else if (f_.controparte()) {
            s.fuoco = Campo::Codice;
            s.cursore.reset();
        } else {
            // A carrier saved: the save's key took the focus to "Salva modulo", which going off
            // gives it back where the user was typing last; its code, closed now: its name.
            s.fuoco = s.ultimo;
            if (s.fuoco == Campo::Codice) s.fuoco = Campo::Nome;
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
        // The side the screen showed as the user went for the field (where the name's Tab goes).
        const Lato latoVisto = s.lato;
        // The field with the focus left for the one clicked.
        if (s.fuoco != campo && !s.digitato && !k.lascia(campo)) break;
        // A code typed and pending is taken in as the focus leaves it for the field clicked,
        // or leaves the side's options it was left for (on either side).
        const bool opzione = s.fuoco == Campo::OpzItalia || s.fuoco == Campo::OpzEstero;
        if (s.digitato && (!s.proprio.isEmpty() || k.italianoOTrasportatore() || s.fuoco == Campo::Codice || opzione)) {
            const auto r = k.prendi(s.campo);
            if (r == Corsa::Codice::NonPreso) {
                s.fuoco = Campo::Codice;
                break;
            }
            // A "Sì" the checks refused on the very field clicked: the focus is there, what the
            // user types lands in it.
            if (r == Corsa::Codice::Rifiutato && s.fuoco != campo) break;
        }
        s.ultimo = campo;
        if (e.tipo == Ev::Via) {
            s.ditta.via = viaDigitata;
            s.sedeUtente = true;
        } else if (e.tipo == Ev::Nome) {
            s.ditta.nome = nomeCambiato;
            s.nomeUtente = true;
        } else {
            s.qta = s.qta == 2750 ? 3000 : 2750;
        }
        const int lato = s.lato == Lato::Estero ? 1 : 0;
        s.fuoco = campo == Campo::Via ? Campo::Civico : campo == Campo::Nome ? (e.dopo != Campo::Nessuno && s.lato == latoVisto ? e.dopo : f_.dopoNome[lato]) : Campo::Unita;
        s.cursore.reset();
        break;
    }
    case Ev::Unita:
        // The quantity left for the unit box (its check), the other unit chosen by its key,
        // Shift+Tab back to the quantity.
        if (s.fuoco == Campo::Quantita && !k.lascia(Campo::Unita)) break;
        s.umi = s.umi == 2 ? 1 : 2;
        s.fuoco = Campo::Quantita;
        s.cursore.reset();
        break;
    case Ev::Occupa:
        s.occupato = true;
        break;
    case Ev::Riapri: {
        if (s.occupato) {
            if (k.box(fileInUso, QStringLiteral("RA")) == 'A') break;
            s.occupato = false;
        }
        s.aperta = true;
        if (f_.perNome) {
            // The code's carriers listed by name: its first one, or "[Nuovo]".
            int primo = -1;
            for (int i = 0; i < s.righe.size(); ++i)
                if (primo < 0 || s.righe.at(i).ditta.nome < s.righe.at(primo).ditta.nome) primo = i;
            if (primo >= 0) k.mostraRiga(primo);
            else k.nuovoModulo();
        } else if (f_.trasportatore) {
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
    return k.finito();
}

} // namespace previsto
