#include "modelloBlocco.h"
#include "modelloCorsa.h"
#include <QHash>
#include <algorithm>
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
                                       "Privati", "cognome", "nome del rappresentante", "attività", "REA", "destinazione", "codice CE", "trattamento", "lista",
                                       "navigatore", "altro"};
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
    if (tra) t += QStringLiteral("|trattamento %1").arg(tra);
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
        dr.quantitaOgniVolta = true;
        l << dr;
        l << trasportatore("TE", "smRIF", "Moduli TE", false, false, Campo::Nome);
        Famiglia uo = controparte("UO", "smINT", "Moduli UO");
        uo.capVisibile = false;
        uo.quantitaAlCampo = false;
        uo.regCE = false;
        l << uo;
        Famiglia ud = controparte("UD", "smINT", "Moduli UD");
        ud.capVisibile = false;
        ud.quantitaAlCampo = false;
        ud.regCE = false;
        l << ud;
        Famiglia rtv = controparte("RT-VEIC", "smAUT", "Moduli RT-VEIC");
        rtv.privati = true;
        rtv.trattamento = true;
        l << rtv;
        l << controparte("DR-VEIC", "smAUT", "Moduli DR-VEIC");
        l << trasportatore("TE-VEIC", "smAUT", "Moduli TE-VEIC", true, true, Campo::Quantita);
        Famiglia rtr = controparte("RT-RAEE", "smTRA", "Moduli RT-RAEE");
        rtr.privati = true;
        rtr.trattamento = true;
        l << rtr;
        l << controparte("DR-RAEE", "smTRA", "Moduli DR-RAEE");
        l << trasportatore("TE-RAEE", "smTRA", "Moduli TE-RAEE", true, false, Campo::Nome);
        // RT-RAEE's window on the packaging tables, without its subjects: abroad, the treatment.
        Famiglia rti = controparte("RT-IMB", "sms10", "Moduli RT-IMB");
        rti.trattamento = true;
        l << rti;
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
const QString civicoDigitato = QStringLiteral("7B");
const QString capDigitato = QStringLiteral("20100");
int comuneDa(int prima) { return prima == 15146 ? 72006 : 15146; }

QString capDelComune(int comune)
{
    switch (comune) {
    case 15146: return QStringLiteral("20121");
    case 72006: return QStringLiteral("70121");
    case 58091: return QStringLiteral("00118");
    }
    return QString();
}

int paeseDa(int prima) { return prima == 250 ? 276 : 250; }

QString nomePaese(int paese)
{
    switch (paese) {
    case 250: return QStringLiteral("FRANCIA");
    case 276: return QStringLiteral("GERMANIA");
    }
    return QString();
}

QString testoModifica(int millesimi)
{
    return QStringLiteral("%1,%2").arg(millesimi / 1000).arg(millesimi % 1000, 3, 10, QLatin1Char('0'));
}

QString codice(char c)
{
    switch (c) {
    case 'T': return QStringLiteral("00743110157");
    case 'B': return QStringLiteral("04111222339");
    case 'V': return partitaIva(24680);
    case 'U': return partitaIva(97531);
    case 'R': return QStringLiteral("RSSMRA80A01H501U");
    case 'X': {
        // Eleven digits whose check digit is not the right one.
        const QString giusto = partitaIva(13579);
        return giusto.left(10) + QString::number((giusto.at(10).digitValue() + 1) % 10);
    }
    }
    return QString();
}

bool controlloGiusto(const QString &cf) { return cf != codice('X'); }

char sigla(const QString &cf)
{
    for (const char c : {'T', 'B', 'V', 'U', 'R', 'X'})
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
const QString domandaControllo = QStringLiteral("Attenzione, codice fiscale errato,\r\nconfermi codice digiato?");
const QString capErrato = QStringLiteral("Attenzione, C.A.P. digitato formalmente errato.");

QString domandaElimina(const Famiglia &f)
{
    return QStringLiteral("Elimino ") + (f.trasportatore ? QStringLiteral("modulo selezionato") : QStringLiteral("modulo corrente,")) +
           QStringLiteral("\r\nsei sicuro?");
}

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
    case Campo::Destinazione:
        return QStringLiteral("La quantità conferita all'estero nell'anno dev'essere uguale alla somma delle quantità relative alle "
                              "attività svolte a destinazione.");
    case Campo::Trattamento: return QStringLiteral("Attenzione, tipologia di trattamento richiesta.");
    default: return QString();
    }
}

// ---- the events ------------------------------------------------------------------------------------------

namespace {
struct NomeEvento {
    Ev tipo;
    const char *nome;
    bool conCodice;
    // Typed also without leaving the field ("+resta").
    bool resta = false;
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
    {Ev::Principale, "chiusuraPrincipale", false}, {Ev::Via, "via", false, true},
    {Ev::Nome, "nome", false, true},            {Ev::Quantita, "quantita", false, true},
    {Ev::Occupa, "fileOccupato", false},        {Ev::Riapri, "riapri", false},
    {Ev::Indietro, "ShiftTab", false},          {Ev::Cognome, "cognome", false, true},
    {Ev::Unita, "unita", false},                {Ev::Civico, "civico", false, true},
    {Ev::Cap, "cap", false},              {Ev::Comune, "comune", false},
    {Ev::Paese, "paese", false},                {Ev::Elimina, "EliminaModulo", false},
    {Ev::Tasto, "tasto", false},                {Ev::Trattamento, "trattamento", false},
};
const char *const suffissoResta = "+resta";
// The municipality shown typed again as it stands.
const char *const suffissoUguale = "+uguale";
} // namespace

QString Evento::nome() const
{
    for (const NomeEvento &n : nomiEventi)
        if (n.tipo == tipo) {
            QString s = QString::fromLatin1(n.nome);
            if (n.resta && variante == 'R') s += QLatin1String(suffissoResta);
            if (tipo == Ev::Comune && variante == 'U') s += QLatin1String(suffissoUguale);
            if (codice) s += QStringLiteral(":") + QLatin1Char(codice);
            return s;
        }
    return QStringLiteral("?");
}

std::optional<Evento> evento(const QString &testo)
{
    QString nome = testo.section(QLatin1Char(':'), 0, 0);
    const QString cod = testo.section(QLatin1Char(':'), 1, 1);
    const bool resta = nome.endsWith(QLatin1String(suffissoResta));
    if (resta) nome.chop(int(qstrlen(suffissoResta)));
    const bool uguale = nome == QLatin1String("comune") + QLatin1String(suffissoUguale);
    if (uguale) return Evento{Ev::Comune, 0, 'U'};
    for (const NomeEvento &n : nomiEventi)
        if (QLatin1String(n.nome) == nome && (!resta || n.resta)) {
            Evento e;
            e.tipo = n.tipo;
            if (resta) e.variante = 'R';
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
            if (n.resta) l << Evento{n.tipo, 0, 'R'};
            if (n.tipo == Ev::Comune) l << Evento{n.tipo, 0, 'U'};
            continue;
        }
        for (const char c : {'T', 'B', 'V', 'U', 'R', 'X'}) {
            // The register holds T and B (and the firms the saves add): a firm chosen there is one of those.
            l << Evento{n.tipo, c};
        }
    }
    return l;
}

// ---- the model ---------------------------------------------------------------------------------------------

QList<int> ordineDellaLista(const Famiglia &f, const QList<Riga> &righe)
{
    QList<int> i;
    for (int j = 0; j < righe.size(); ++j) i << j;
    if (f.perNome) std::stable_sort(i.begin(), i.end(), [&righe](int a, int b) { return righe.at(a).ditta.nome < righe.at(b).ditta.nome; });
    QList<int> n;
    for (const int j : i) n << righe.at(j).n;
    return n;
}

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
    s.nav = int(s.righe.size());
    s.lista = ordineDellaLista(f, s.righe);
    // The name clicked: its text whole selected.
    s.fuoco = Campo::Nome;
    s.cursore = Cursore{int(s.ditta.nome.size()), 0, int(s.ditta.nome.size())};
    return s;
}

QString Stato::testoDi(Campo c) const
{
    switch (c) {
    case Campo::Codice: return campo;
    case Campo::Nome: return ditta.nome;
    case Campo::Via: return ditta.via;
    case Campo::Civico: return ditta.civico;
    case Campo::Cap: return ditta.cap;
    case Campo::Comune: return nomeComune(ditta.comune);
    case Campo::Paese: return nomePaese(paese);
    case Campo::Quantita: return testoModifica(qta);
    case Campo::Cognome: return cognome;
    default: return QString();
    }
}

namespace {
Campo campoDellEvento(Ev t);

// The key the user types in the field with the focus ("tasto"): a digit in a quantity, a
// letter elsewhere.
QChar carattereDelTasto(Campo c) { return c == Campo::Quantita ? QLatin1Char('8') : QLatin1Char('Y'); }

// The field's text after the key, where the caret stands (over the selection); nullopt when
// the field refuses it or it would complete the entry (a third decimal typed at the end of a
// quantity moves on by itself) or its room is full.
std::optional<QPair<QString, Cursore>> dopoIlTasto(const Stato &s)
{
    if (!s.cursore) return std::nullopt;
    const Campo c = s.fuoco;
    if (c != Campo::Nome && c != Campo::Via && c != Campo::Civico && c != Campo::Quantita && c != Campo::Cognome) return std::nullopt;
    QString t = s.inCorso ? *s.inCorso : s.testoDi(c);
    Cursore k = *s.cursore;
    int pos = k.posizione;
    if (k.inizio >= 0 && k.lunghezza > 0) {
        t.remove(k.inizio, k.lunghezza);
        pos = k.inizio;
    }
    if (pos < 0 || pos > t.size()) return std::nullopt;
    t.insert(pos, carattereDelTasto(c));
    ++pos;
    const int massimo = c == Campo::Civico ? 6 : c == Campo::Via ? 30 : 60;
    if (c == Campo::Quantita) {
        const int virgola = int(t.indexOf(QLatin1Char(',')));
        const int interi = virgola < 0 ? int(t.size()) : virgola;
        const int decimali = virgola < 0 ? 0 : int(t.size()) - virgola - 1;
        if (interi > 7 || decimali > 3 || (decimali == 3 && pos == t.size())) return std::nullopt;
    } else if (t.size() > massimo) {
        return std::nullopt;
    }
    return qMakePair(t, Cursore{pos, -1, 0});
}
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
        // (Not over a field being typed: the options take the focus without its check.)
        return f_.lati && !privato && !(f_.latoFisso && s.riga >= 0) && !s.inCorso;
    case Ev::Privati:
        return f_.privati && !privato && !(f_.latoFisso && s.riga >= 0) && !s.inCorso;
    case Ev::NuovoClic:
    case Ev::NuovoTasto:
        return nuovoAcceso(s);
    case Ev::Navigatore:
    case Ev::Lista:
        // (A module of private persons not stored yet, changed: the question's "Sì" stores it,
        // which reorders the modules the way out goes to: the model follows no such road.)
        if (privato && s.riga < 0 && (s.cambiato() || s.inCorsoCambiato())) return false;
        if (e.tipo == Ev::Lista) return !f_.trasportatore;
        // Carriers: another carrier listed to click; the others: a button of the navigator on.
        if (f_.trasportatore) return !s.righe.isEmpty() && (s.riga < 0 || s.righe.size() > 1);
        return bottoneNavigatore(s) >= 0;
    case Ev::Salva:
    case Ev::Esc:
    case Ev::Chiudi:
    case Ev::Riquadro:
    case Ev::Principale:
        return true;
    case Ev::Via:
    case Ev::Civico:
        return f_.controparte() && s.lato == Lato::Italia;
    case Ev::Cap:
        return f_.controparte() && s.lato == Lato::Italia && f_.capVisibile;
    case Ev::Comune:
        // RIF RT's private persons name their municipality. (Not while another program holds
        // the file: its search reads it.) Typed again as it stands: the one the box shows, so
        // only when it shows one and nothing before the typing can change it (a code typed and
        // pending is taken in as the click leaves its field, and may show another module).
        if (e.variante == 'U' && (nomeComune(s.ditta.comune).isEmpty() || s.digitato)) return false;
        return f_.controparte() && (s.lato == Lato::Italia || (privato && f_.nome == QLatin1String("RT"))) && !s.occupato;
    case Ev::Paese:
        return f_.controparte() && s.lato == Lato::Estero;
    case Ev::Trattamento:
        return f_.trattamento && s.lato == Lato::Estero;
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
    case Ev::Elimina:
        return eliminaAcceso(s);
    case Ev::Tasto:
        return dopoIlTasto(s).has_value();
    }
    return false;
}

bool Modello::campoAperto(const Stato &s, Campo c) const
{
    switch (c) {
    case Campo::Via:
    case Campo::Civico:
    case Campo::Cap:
        return s.lato == Lato::Italia;
    case Campo::Comune:
        return s.lato == Lato::Italia || (s.lato == Lato::Privati && f_.nome == QLatin1String("RT"));
    case Campo::Paese:
        return s.lato == Lato::Estero;
    case Campo::Trattamento:
        return s.lato == Lato::Estero && f_.trattamento;
    case Campo::Nome:
        return s.lato != Lato::Privati;
    default:
        return true;
    }
}

bool Modello::guastoNoto(const Stato &s, const Evento &e) const
{
    // The program's faults known and not yet mended, kept out of the draws (with their sequences
    // in sequenzeGuasteNote): none today.
    Q_UNUSED(s);
    Q_UNUSED(e);
    return false;
}

bool Modello::daEstrarre(const Stato &s, const Evento &e) const
{
    if (!puo(s, e)) return false;
    static const bool tutti = qEnvironmentVariableIsSet("QUB_MODELLO_GUASTI");
    return tutti || !guastoNoto(s, e);
}

std::optional<QList<bool>> Modello::navigatore(const Stato &s) const
{
    if (f_.trasportatore || f_.sa1) return std::nullopt;
    const int max = int(s.righe.size());
    // A new module stands after the stored ones: first and previous lead back to them.
    if (s.riga < 0) return QList<bool>{max > 0, max > 0, false, false};
    return navigatoreDi(s.nav, max);
}

std::optional<QList<bool>> Modello::navigatoreAnche(const Stato &s) const
{
    if (f_.trasportatore || f_.sa1 || s.riga >= 0 || !s.daCodice) return std::nullopt;
    // A new module a code started: the navigator where the look-up of the code left it, on the
    // last module stored.
    const int max = int(s.righe.size());
    return navigatoreDi(max, max);
}

QList<bool> Modello::navigatoreDi(int nav, int max)
{
    return QList<bool>{nav > 1, nav > 1, nav < max, nav < max};
}

int Modello::bottoneNavigatore(const Stato &s) const
{
    const auto b = navigatore(s);
    if (!b) return -1;
    // A button on however the rules leave the navigator.
    const auto anche = navigatoreAnche(s);
    for (const int i : {0, 3})
        if (b->at(i) && (!anche || anche->at(i))) return i;
    return -1;
}

std::optional<bool> Modello::salvaAcceso(const Stato &s) const
{
    // Something typed and not yet taken in: on once it is taken in; a road that asked about it
    // may have taken it in already.
    if (s.inCorsoCambiato() && !salvabile(s) && !s.sospeso && !s.toccato) return std::nullopt;
    return salvabile(s) || s.sospeso || s.toccato;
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

Campo campoDellEvento(Ev t)
{
    switch (t) {
    case Ev::Via: return Campo::Via;
    case Ev::Nome: return Campo::Nome;
    case Ev::Quantita: return Campo::Quantita;
    case Ev::Civico: return Campo::Civico;
    case Ev::Cap: return Campo::Cap;
    case Ev::Comune: return Campo::Comune;
    case Ev::Paese: return Campo::Paese;
    case Ev::Trattamento: return Campo::Trattamento;
    case Ev::Cognome: return Campo::Cognome;
    default: return Campo::Altro;
    }
}
} // namespace

QString testoDigitato(const Stato &s, const Evento &e)
{
    switch (e.tipo) {
    case Ev::Via: return viaDigitata;
    case Ev::Nome: return nomeCambiato;
    case Ev::Civico: return civicoDigitato;
    case Ev::Cap: return capDigitato;
    case Ev::Quantita:
        if (e.variante == 'R') return s.qta == 67000 ? QStringLiteral("3") : QStringLiteral("67");
        return s.qta == 2750 ? QStringLiteral("3") : QStringLiteral("2,75");
    case Ev::Comune: return nomeComune(e.variante == 'U' ? s.ditta.comune : comuneDa(s.ditta.comune));
    case Ev::Paese: return nomePaese(paeseDa(s.paese));
    case Ev::Cognome: return s.cognome == QLatin1String("VERDI") ? QStringLiteral("BIANCHI") : QStringLiteral("VERDI");
    default: return QString();
    }
}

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
            k.lasciaCodice(Campo::Nome, e.tipo == Ev::CodiceTab);
        } else {
            // The module's own code typed again: nothing asked, the focus goes on (a click into
            // the name: where its caret falls is the click's).
            k.entra(Campo::Nome);
            if (e.tipo == Ev::CodiceNome) s.cursore.reset();
            k.ritiraSospeso = true;
        }
        break;
    }
    case Ev::CodiceShiftTab:
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        k.entra(f_.lati ? (s.lato == Lato::Estero ? Campo::OpzEstero : Campo::OpzItalia) : Campo::Lista);
        break;
    case Ev::CodiceLato:
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        k.entra(s.lato == Lato::Estero ? Campo::OpzEstero : Campo::OpzItalia);
        break;
    case Ev::CodiceDigitato:
        if (s.fuoco != Campo::Codice && !k.lascia(Campo::Codice)) break;
        k.digita(c);
        break;
    case Ev::DittaScelta:
    case Ev::DittaChiusa:
    case Ev::DittaEsc: {
        // What is being typed in a field is taken in as the register takes the keys.
        const bool scriveva = s.inCorso.has_value();
        k.prendiInCorso();
        const Stato prima = s;
        // While the file and the list are asked for, the block shows its own code.
        if (s.digitato && !s.proprio.isEmpty()) s.campo = s.proprio;
        if (!k.leggeIlFile(prima)) break;
        if (e.tipo != Ev::DittaScelta) {
            // No firm chosen: the code typed back as the user left it; else the code field
            // gets the focus, its text selected.
            k.annulla(prima);
            // (A field the user was typing in keeps the keys, as he left it.)
            if (s.digitato) {
                s.fuoco = Campo::Codice;
            } else if (!scriveva) {
                s.fuoco = Campo::Codice;
                s.cursore.reset();
            }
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
                // (What the user changed of the site since the module was shown, field by
                // field: a municipality with the postcode it filled.)
                if (s.sedeDigitata.contains(Campo::Comune)) {
                    d->comune = s.ditta.comune;
                    d->cap = s.ditta.cap;
                }
                if (s.sedeDigitata.contains(Campo::Via)) d->via = s.ditta.via;
                if (s.sedeDigitata.contains(Campo::Civico)) d->civico = s.ditta.civico;
                if (s.sedeDigitata.contains(Campo::Cap)) d->cap = s.ditta.cap;
                if (*d != s.ditta) {
                    const bool eraCambiato = s.cambiato();
                    s.ditta = *d;
                    s.segnato = eraCambiato || s.cambiato();
                }
            }
        } else {
            // (A code chosen in the register is not tested.)
            const auto r = k.prendi(c, true);
            if (r == Corsa::Codice::NonPreso) {
                // Everything as it stood, a code typed back as the user left it.
                k.annulla(prima);
                break;
            }
            if (r == Corsa::Codice::Rifiutato) break;
        }
        k.entra(f_.dopoRegistro);
        // (A carrier's name or quantity: where its caret stands the rules leave open.)
        if (f_.dopoRegistro != Campo::Codice) s.cursore.reset();
        break;
    }
    case Ev::AltroLato: {
        const Lato nuovo = s.lato == Lato::Italia ? Lato::Estero : Lato::Italia;
        const bool eraCambiato = s.cambiato();
        if (nuovo == Lato::Estero) {
            s.ditta = Ditta{s.ditta.nome, 0, {}, {}, {}};
            s.sedeUtente = false;
            s.sedeDigitata.clear();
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
        // "Italia" puts the treatment type back on its first entry (none).
        if (nuovo == Lato::Italia) s.tra = 0;
        s.lato = nuovo;
        // The side of a new module is no change of the user's, and takes none away: a module
        // he changed stays changed (what he typed there may have gone with the side).
        if (s.riga < 0 && eraCambiato && !s.cambiato()) s.baseLato = nuovo == Lato::Italia ? Lato::Estero : Lato::Italia;
        if (s.riga < 0) k.nessunSegno();
        s.avvisati.clear();
        k.entra(nuovo == Lato::Italia ? Campo::OpzItalia : Campo::OpzEstero);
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
        if (k.domandaDellUscita(prima) == Corsa::Uscita::Resta) break;
        // A new module of private persons (none is stored when the walk gets here: the model
        // follows no further once one is): only the quantity and its unit open (RIF RT: the
        // municipality too), the navigator where it stood.
        k.nuovoModulo();
        s.lato = Lato::Privati;
        s.baseLato = Lato::Privati;
        // RIF RT (one private module per municipality) names it "Privati".
        if (f_.nome == QLatin1String("RT")) s.ditta.nome = s.base.nome = QStringLiteral("Privati");
        k.nessunSegno();
        k.entra(Campo::OpzPrivati);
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
            k.entra(Campo::Codice);
        }
        break;
    }
    case Ev::Navigatore: {
        const Stato prima = s;
        // The navigator's first button when it is on, else its last; carriers: the first
        // carrier listed other than the one shown as the user clicks.
        int verso = bottoneNavigatore(prima) == 3 ? int(s.righe.size()) - 1 : 0;
        if (f_.trasportatore) verso = s.riga == 0 ? int(s.righe.size()) - 1 : 0;
        if (k.primaDellUscita(prima) == Corsa::Uscita::Resta) break;
        // The module to show is read from the file, before anything changes.
        if (!k.leggeIlFile(prima)) break;
        if (k.domandaDellUscita(prima) == Corsa::Uscita::Resta) break;
        k.mostraRiga(verso);
        k.entra(f_.trasportatore ? Campo::Lista : Campo::Codice);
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
        k.entra(Campo::Codice);
        break;
    }
    case Ev::Salva: {
        const Stato prima = s;
        // A greyed command's key does nothing; the save key takes in what is being typed, the
        // field with the focus checked.
        if (!s.digitato && !salvabile(s) && !s.inCorsoCambiato() && !s.toccato) {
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
            // The code typed and pending is taken in as the key leaves the field, or the side's
            // options it was left for, as a click on a field takes it (on either side: its
            // lookup asks about a module holding the code).
            const bool opzione = s.fuoco == Campo::OpzItalia || s.fuoco == Campo::OpzEstero;
            if (!s.proprio.isEmpty() || k.italianoOTrasportatore() || s.fuoco == Campo::Codice || opzione) {
                const auto r = k.prendi(s.campo);
                if (r == Corsa::Codice::NonPreso) {
                    // "Annulla" on the road of the code typed: back in its field, as typed.
                    s.fuoco = Campo::Codice;
                    break;
                }
                if (r == Corsa::Codice::Rifiutato || r == Corsa::Codice::Respinto) break;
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
        if (!salvabile(s) && !s.toccato) break;
        Campo rifiutato = Campo::Nessuno;
        const auto esito = k.salva(rifiutato);
        if (esito == Corsa::Salvataggio::Rifiutato) {
            k.entra(rifiutato);
        } else if (esito == Corsa::Salvataggio::Annullato) {
            // "Annulla" at the file in use: where the user was, never on a button; what he was
            // typing there taken in, the caret as he left it.
            s.fuoco = prima.fuoco == Campo::Altro ? s.ultimo : prima.fuoco;
            if (prima.fuoco == Campo::Altro) s.cursore.reset();
        } else if (s.lato == Lato::Privati) {
            // A module of private persons stored: the focus on its quantity (the vehicles' and
            // RAEE modules read their modules again, the private one first). The model follows
            // no further.
            if (f_.nome != QLatin1String("RT")) s.nav = 1;
            // A module of private persons shown names them.
            s.ditta.nome = s.base.nome = QStringLiteral("Privati");
            k.nessunSegno();
            k.entra(Campo::Quantita);
            k.out.finale = true;
        } else if (f_.controparte()) {
            // The code field gets the focus, its text selected (the keys there already, the code
            // as typed: selected, or as the user left it after a box, the rules leave open).
            k.entra(Campo::Codice);
            if (prima.fuoco == Campo::Codice && s.campo == prima.campo) s.cursore.reset();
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
        k.entra(f_.lati ? (s.lato == Lato::Estero ? Campo::OpzEstero : Campo::OpzItalia) : Campo::Lista);
        break;
    case Ev::Via:
    case Ev::Nome:
    case Ev::Quantita:
    case Ev::Civico:
    case Ev::Cap:
    case Ev::Comune:
    case Ev::Paese:
    case Ev::Trattamento: {
        const Campo campo = campoDellEvento(e.tipo);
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
            if (r == Corsa::Codice::Respinto) break;
            // A "Sì" the checks refused on the very field clicked: the focus is there, what the
            // user types lands in it.
            if (r == Corsa::Codice::Rifiutato && s.fuoco != campo) break;
            // The module the code's road showed has the field clicked closed (the other side):
            // nothing lands in it; the module shown gives its code the keys.
            if (!campoAperto(s, campo)) {
                k.entra(Campo::Codice);
                break;
            }
        }
        s.ultimo = campo;
        s.fuoco = campo;
        if (e.tipo == Ev::Trattamento) {
            // Another entry chosen in its list (the first stands for none); the focus stays.
            s.tra = s.tra == 1 ? 2 : 1;
            k.entra(campo);
            break;
        }
        k.out.digitato = testoDigitato(s, e);
        if (e.tipo == Ev::Comune) {
            // One municipality begins so: chosen at once, its postcode filled (private persons:
            // none). (The one shown typed again would be no change, nor the postcode it fills.)
            const int nuovo = e.variante == 'U' ? s.ditta.comune : comuneDa(s.ditta.comune);
            // (Typed again as it stands, it is the user's all the same, with the postcode beside
            // it: the module's own firm chosen again leaves them.)
            if (s.ditta.comune == nuovo && s.lato != Lato::Privati) {
                s.sedeUtente = true;
                if (!s.sedeDigitata.contains(Campo::Comune)) s.sedeDigitata << Campo::Comune;
            }
            if (s.ditta.comune != nuovo) {
                s.ditta.comune = nuovo;
                s.ditta.cap = s.lato == Lato::Privati ? QString() : capDelComune(nuovo);
                s.sedeUtente = true;
                s.sedeDigitata.removeAll(Campo::Cap);
                if (!s.sedeDigitata.contains(Campo::Comune)) s.sedeDigitata << Campo::Comune;
            }
        } else if (e.tipo == Ev::Paese) {
            s.paese = paeseDa(s.paese);
        } else {
            const QString testo = testoDigitato(s, e);
            s.inCorso = testo;
            if (e.variante == 'R') {
                // Typed and not left: the caret after it.
                s.cursore = Cursore{int(testo.size()), -1, 0};
                break;
            }
            k.prendiInCorso();
        }
        // Tab: the next field the user reads.
        const int lato = s.lato == Lato::Estero ? 1 : 0;
        Campo dopo = Campo::Altro;
        switch (campo) {
        case Campo::Nome: dopo = e.dopo != Campo::Nessuno && s.lato == latoVisto ? e.dopo : f_.dopoNome[lato]; break;
        case Campo::Comune: dopo = s.lato == Lato::Privati ? Campo::Quantita : Campo::Via; break;
        case Campo::Via: dopo = Campo::Civico; break;
        case Campo::Civico: dopo = f_.capVisibile ? Campo::Cap : Campo::Quantita; break;
        case Campo::Cap: dopo = Campo::Quantita; break;
        case Campo::Paese: dopo = f_.regCE ? Campo::RegCE : Campo::Quantita; break;
        case Campo::Quantita: dopo = Campo::Unita; break;
        default: break;
        }
        k.entra(dopo);
        break;
    }
    case Ev::Unita:
        // The quantity left for the unit box (its check), the other unit chosen by its key,
        // Shift+Tab back to the quantity.
        if (s.fuoco == Campo::Quantita && !k.lascia(Campo::Unita)) break;
        s.umi = s.umi == 2 ? 1 : 2;
        k.entra(Campo::Quantita);
        break;
    case Ev::Tasto: {
        // The key lands where the caret stands, over what is selected; not yet taken in.
        const auto d = dopoIlTasto(s);
        if (!d) break;
        s.inCorso = d->first;
        s.cursore = d->second;
        break;
    }
    case Ev::Elimina: {
        // The question first; the module deleted (what it held unsaved dropped), then the
        // module at its place in the navigator (the next one, or the one before it when it was
        // the last), or a new module when none is left.
        // (A code typed is left for the button, which checks nothing.)
        if (s.digitato) s.sospeso = true;
        if (k.box(domandaElimina(f_), QStringLiteral("SN")) != 'S') {
            // "No": the keys back where the user was, never on a button.
            if (s.fuoco == Campo::Altro || s.fuoco == Campo::Lista || s.fuoco == Campo::Navigatore) {
                s.fuoco = s.ultimo;
                // The last field used closed since (a stored carrier's code): the first one open.
                if (s.fuoco == Campo::Codice && !codiceAperto(s)) s.fuoco = Campo::Nome;
                s.cursore.reset();
            }
            break;
        }
        const Stato prima = s;
        if (s.occupato) {
            if (k.box(fileInUso, QStringLiteral("RA")) == 'A') {
                k.annulla(prima);
                break;
            }
            s.occupato = false;
        }
        const int i = s.riga;
        s.righe.removeAt(i);
        k.ritiraSospeso = true;
        s.sospeso = false;
        s.digitato = false;
        if (s.righe.isEmpty()) {
            s.nav = 0;
            k.nuovoModulo();
            s.lato = Lato::Italia;
            k.nessunSegno();
            k.entra(Campo::Codice);
        } else if (f_.trasportatore) {
            // The carrier listed at its place (the list by name, or in the order they were
            // made), or "[Nuovo]".
            const int n = prima.righe.at(i).n;
            const int posto = int(s.lista.indexOf(n));
            s.lista.removeAll(n);
            int dopo = -1;
            if (posto >= 0 && posto < s.lista.size())
                for (int j = 0; j < s.righe.size(); ++j)
                    if (s.righe.at(j).n == s.lista.at(posto)) dopo = j;
            if (dopo >= 0) k.mostraRiga(dopo);
            else k.nuovoModulo();
            // The button gone off gives the keys back to the last field used (a carrier's code,
            // closed now: its name), or the first field the carrier shown opens.
            const Campo ultimo = s.ultimo == Campo::Codice && s.riga >= 0 ? Campo::Nome : s.ultimo;
            k.entra(ultimo);
            const Campo primo = s.riga < 0 ? Campo::Codice : Campo::Nome;
            if (primo != ultimo) s.fuocoAnche = primo;
            s.cursore.reset();
        } else {
            k.mostraRiga(i < s.righe.size() ? i : int(s.righe.size()) - 1);
            k.entra(Campo::Codice);
        }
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
        s.lista = ordineDellaLista(f_, s.righe);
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
