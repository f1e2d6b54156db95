#include "etichette.h"
#include "recordset.h"
#include <QHash>
#include <utility>

namespace etichette {

// Every stored value the export writes has a label here: the caption of its field on
// the window where it is typed, as the window shows it (without the ":" after it).
// Where one caption stands for two fields of a sheet, or two fields share a caption,
// the label carries the part of the sheet it stands in ("Provenienza da Rifiuti
// Urbani: ...", "Smaltimento art. 191: ..."). The unit of a quantity is "Unità di
// misura" with its quantity's label in parentheses. A column the user never types (a
// module's or sheet's kind, the position of an operation row) has a short label of
// its own.

namespace {

using Tabella = QHash<QString, QString>;
using Voci = std::initializer_list<std::pair<const char *, const char *>>;

// A table from (lower-case column, label) pairs.
Tabella tabella(Voci voci)
{
    Tabella t;
    for (const auto &[colonna, etichetta] : voci) t.insert(QString::fromLatin1(colonna), QString::fromUtf8(etichetta));
    return t;
}

// Adds `voci` to a copy of `base`, replacing the labels of the same columns.
Tabella con(const Tabella &base, Voci voci)
{
    Tabella t = base;
    for (const auto &[colonna, etichetta] : voci) t.insert(QString::fromLatin1(colonna), QString::fromUtf8(etichetta));
    return t;
}

// The secondary materials "msQta01", "msQta02", ... in column order.
Tabella materiali(std::initializer_list<const char *> nomi)
{
    Tabella m;
    int i = 0;
    for (const char *n : nomi) m.insert(QStringLiteral("msqta%1").arg(++i, 2, 10, QLatin1Char('0')), QString::fromUtf8(n));
    return m;
}

// The kind of a module: no field of its own, the window it is entered in tells it.
const Tabella &tipoModulo()
{
    static const Tabella t = tabella({{"tipomod", "Tipo di modulo"}});
    return t;
}

// The fields of a counterpart block, the same on every module that has one, and the
// waste code the module belongs to.
const Tabella &soggetto()
{
    static const Tabella t = con(tipoModulo(), {
        {"codfisc", "Codice fiscale"},
        {"ragsoc", "Nome o ragione sociale"},
        {"prvistat", "Provincia"},
        {"comistat", "Comune"},
        {"via", "Indirizzo"},
        {"civico", "N. civico"},
        {"cap", "C.A.P."},
        {"nazid", "Paese estero"},
        {"nazdesc", "Paese estero"},
        {"regce", "Codice regolamento (CE) 1013/2006"},
        {"rifcod", "Codice rifiuto"},
    });
    return t;
}

// The MG module (the tabs "Recupero", "Smaltimento", "Smaltimento art. 191", "Giacenza
// al 31/12"), the same on the waste sheet and on the packaging, RAEE and vehicle sheets.
const Tabella &moduloMG()
{
    static const Tabella t = tabella({
        {"qtadep", "Smaltimento: Quantità depositata in discarica nell'anno"},
        {"qta191", "Smaltimento art. 191: Quantità depositata in discarica nell'anno"},
        {"discdep", "Smaltimento: Classificazione della discarica (D.Lgs. 36/2003)"},
        {"disc191", "Smaltimento art. 191: Classificazione della discarica (D.Lgs. 36/2003)"},
        {"qtamod", "Quantità in giacenza al 31/12 da avviare a recupero"},
        {"qtasmalt", "Quantità in giacenza al 31/12 da avviare a smaltimento"},
        {"privati", "Tipologia impianto"},
    });
    return t;
}

const Tabella &sa1()
{
    static const Tabella t = tabella({
        {"saanno", "Anno di dichiarazione"},
        {"codfisc", "Codice fiscale"},
        {"ragsoc", "Nome o ragione sociale"},
        {"rea", "Numero iscrizione REA"},
        {"prvistat", "Provincia dell'unità locale"},
        {"comistat", "Comune dell'unità locale"},
        {"via", "Indirizzo dell'unità locale"},
        {"civico", "Numero civico dell'unità locale"},
        {"cap", "C.A.P. dell'unità locale"},
        {"preftel", "Prefisso telefonico dell'unità locale"},
        {"telefono", "N° telefonico dell'unità locale"},
        {"attistat", "Codice ISTAT attività prevalente nell'unità locale"},
        {"addetti", "Totale addetti unità locale"},
        {"mesi", "Mesi di attività nell'anno"},
        {"slprvistat", "Provincia della sede legale"},
        {"slcomistat", "Comune della sede legale"},
        {"slvia", "Indirizzo della sede legale"},
        {"slcivico", "Numero civico della sede legale"},
        {"slcap", "C.A.P. della sede legale"},
        {"slpreftel", "Prefisso telefonico della sede legale"},
        {"sltelefono", "N° telefonico della sede legale"},
        {"sacognome", "Cognome del rappresentante legale"},
        {"sanome", "Nome del rappresentante legale"},
        {"sadatacomp", "Data di compilazione"},
        {"saannulla", "Annulla e sostituisce la precedente"},
        {"sadataprec", "Data della dichiarazione precedente"},
    });
    return t;
}

const Tabella &mat()
{
    static const Tabella t = materiali({
        "Ammendante compostato verde", "Ammendante compostato misto", "Ammendante compostato con fanghi",
        "Altri ammendanti", "Digestato", "Aggregati recuperati", "Rottami di alluminio", "Rottami di vetro",
        "Rottami di ferro e acciaio", "Rottami di rame", "Carta e cartone", "Plastica", "Legno e sughero",
        "CSS - combustibile", "Tessile", "Gomma", "Cuoio", "Materiali ceramici", "Correttivi da fanghi",
        "Altri fertilizzanti", "Granulato di conglomerato bituminoso",
        "Mat. derivanti da recupero di prodotti assorbenti per la persona", "Gomma vulcanizzata da PFU", "Altro"});
    return t;
}

// The waste code and the physical states of the RIF and INT sheets.
const Tabella &schedaCodice()
{
    static const Tabella t = tabella({
        {"rifcod", "Codice rifiuto"},
        {"sfsolidop", "Stato fisico: In polvere o polverulento"},
        {"sfsolidonp", "Stato fisico: Solido"},
        {"sffangoso", "Stato fisico: Fangoso"},
        {"sfliquido", "Stato fisico: Liquido"},
        {"sfaeriforme", "Stato fisico: Aeriforme"},
        {"sfvischioso", "Stato fisico: Vischioso sciropposo"},
        {"sfaltro", "Stato fisico: Altro"},
    });
    return t;
}

const Tabella &rif()
{
    static const Tabella t = con(schedaCodice(), {
        {"qtaprod", "Rifiuto prodotto nell'Unità Locale"},
        {"qtaterzi", "Rifiuto ricevuto da terzi"},
        {"qtafuori", "Rifiuto prodotto fuori dall'Unità Locale"},
        {"qtatras", "Rifiuto trasportato dal dichiarante"},
        {"qtacons", "Rifiuto consegnato a terzi per operazioni di recupero o smaltimento"},
        {"qtagiacrec", "Giacenza al 31/12 da avviare a recupero"},
        {"qtagiacsmalt", "Giacenza al 31/12 da avviare a smaltimento"},
        {"qtarec", "Quantità complessiva di rifiuto avviato a recupero"},
        {"qtasmalt", "Quantità complessiva di rifiuto avviato a smaltimento"},
    });
    return t;
}

// The RT module of the waste sheet: the planned treatment of a foreign origin and the
// two questions on urban waste and portable batteries.
const Tabella &moduloRT()
{
    static const Tabella t = tabella({
        {"qtamod", "Quantità ricevuta nell'anno"},
        {"qtasmalt", "Tipologia di trattamento prevista sui rifiuti ricevuti dall'estero: altre operazioni di smaltimento"},
        {"qtadep", "Tipologia di trattamento prevista sui rifiuti ricevuti dall'estero: recupero di materia"},
        {"qtainc", "Tipologia di trattamento prevista sui rifiuti ricevuti dall'estero: incenerimento"},
        {"qta191", "Tipologia di trattamento prevista sui rifiuti ricevuti dall'estero: recupero di energia"},
        {"qtadisc", "Tipologia di trattamento prevista sui rifiuti ricevuti dall'estero: discarica"},
        {"discdep", "Specificare se la quantità indicata nel modulo è relativa a rifiuti di origine urbana"},
        {"disc191", "Specificare se la quantità indicata nel modulo è relativa a pile e accumulatori portatili"},
        {"privati", "Origine del rifiuto"},
    });
    return t;
}

// The DR module of the waste sheet: the activity at a foreign destination. The TE
// module stores the same columns without showing them.
const Tabella &destinazioneDR()
{
    static const Tabella t = tabella({
        {"qtasmalt", "Quantità ad altre operazioni di smaltimento"},
        {"qtadep", "Quantità a recupero di materia"},
        {"qta191", "Quantità a recupero di energia"},
        {"qtainc", "Quantità a incenerimento"},
        {"qtadisc", "Quantità avviata in discarica"},
        {"discdep", "Rifiuti di origine urbana"},
        {"disc191", "Pile e accumulatori portatili"},
    });
    return t;
}

const Tabella &moduloDR()
{
    static const Tabella t = con(destinazioneDR(), {{"qtamod", "Quantità conferita nell'anno"}});
    return t;
}

const Tabella &moduloTE()
{
    static const Tabella t = con(destinazioneDR(), {{"qtamod", "Quantità trasportata"}});
    return t;
}

// The RE module: the area the waste comes from.
const Tabella &moduloRE()
{
    static const Tabella t = tabella({
        {"qtamod", "Quantità prodotta fuori dell'unità locale"},
        {"prvistat", "Provincia di"},
        {"comistat", "Comune di"},
        {"privati", "Attività che ha originato il rifiuto"},
    });
    return t;
}

// The modules of a packaging, RAEE or vehicle sheet, RT to TE (MG is the waste
// sheet's). The RT module's private persons are chosen as the subject that conferred
// the waste (RAEE) or as the origin (vehicles); the packaging's mbFlag is the group of
// the code in RT, the aluminium box in DR.
const Tabella &moduloSezione(qint64 tipo)
{
    static const Tabella nessuna;
    static const Tabella rt = tabella({
        {"qtamod", "Quantità ricevuta nell'anno"},
        {"discdep", "Tipologia trattamento"},
        {"privati", "Soggetto che ha conferito il rifiuto"},
        {"mbflag", "Superficie pubblica o privata di provenienza"},
    });
    static const Tabella dr = tabella({
        {"qtamod", "Quantità conferita nell'anno"},
        {"mbflag", "Barrare se si tratta di Alluminio"},
    });
    static const Tabella te = tabella({{"qtamod", "Quantità trasportata"}});
    return tipo == 1 ? rt : tipo == 2 ? dr : tipo == 3 ? te : tipo == 4 ? moduloMG() : nessuna;
}

const Tabella &saAut()
{
    static const Tabella t = [] {
        Tabella m = tabella({
            {"suestremi", "Estremi dell'autorizzazione o dell'atto di iscrizione"},
            {"sudataril", "Data di rilascio autorizzazione o ultimo rinnovo"},
            {"sudatascad", "Scadenza"},
            {"suente", "Ente che ha rilasciato l'autorizzazione"},
            {"sutipo", "Tipo autorizzazione"},
            {"surinnovo", "Barrare la casella se trattasi di rinnovo mediante autocertificazione"},
            {"surecupero", "Operazioni di recupero autorizzate"},
            {"susmaltimento", "Operazioni di smaltimento autorizzate"},
            {"suvfu", "VFU Veicoli Fuori Uso"},
            {"suraee", "RAEE Rifiuti apparecchiature elettriche ed elettroniche"},
            {"sueow", "L'autorizzazione contiene attività di recupero per le quali è prevista applicazione del c.3 "
                      "art. 184ter"},
            {"incenerimento", "Se la capacità sopraindicata è riferita ad un impianto che svolge attività di INCENERIMENTO "
                              "barrare la casella"},
            {"incqta", "Incenerimento: capacità complessiva autorizzata (t/anno)"},
            {"incrifp", "Incenerimento: rifiuti pericolosi (t/anno)"},
            {"incrifnp", "Incenerimento: rifiuti non pericolosi (t/anno)"},
            {"coincenerimento", "Se l'impianto svolge attività di COINCENERIMENTO barrare la casella ed indicare la capacità "
                                "autorizzata solo nei campi seguenti"},
            {"conqta", "Coincenerimento: capacità complessiva autorizzata (t/anno)"},
            {"conrifp", "Coincenerimento: rifiuti pericolosi (t/anno)"},
            {"conrifnp", "Coincenerimento: rifiuti non pericolosi (t/anno)"},
            {"emasdata", "Certificazione EMAS: Data 1a registrazione"},
            {"emasnumb", "Certificazione EMAS: N° registrazione"},
            {"iso14000", "Certificazione Iso 14000: Data emissione corrente"},
        });
        // Three landfill rows, each a class (a box among "Rifiuti pericolosi", "Rifiuti
        // non pericolosi", "Inerti") and a capacity.
        for (int r = 1; r <= 3; ++r) {
            m.insert(QStringLiteral("crclass%1").arg(r),
                     QStringLiteral("Capacità residua della discarica, riga %1: rifiuti pericolosi, non pericolosi o inerti").arg(r));
            m.insert(QStringLiteral("crqta%1").arg(r),
                     QStringLiteral("Capacità residua della discarica in metri cubi, riga %1").arg(r));
        }
        return m;
    }();
    return t;
}

const Tabella &saRic()
{
    static const Tabella t = [] {
        static const char *const righe[5] = {
            "Quantità totale di rifiuto trattata nell'anno",
            "Quantità di scarti generati da trattamenti preliminari all'operazione finale di riciclaggio",
            "Quantità totale trattata nell'operazione finale di riciclaggio",
            "Quantità di scarti generati dall'operazione finale di riciclaggio",
            "Quantità totale preparata per il riutilizzo"};
        Tabella m = tabella({{"scfraz", "Frazione oggetto della scheda riciclaggio"}});
        for (const char *r : {"R3", "R4", "R5", "R9", "R12", "R13"})
            m.insert(QStringLiteral("sc") + QString::fromLatin1(r).toLower(),
                     QStringLiteral("Operazioni di recupero effettuate: ") + QString::fromLatin1(r));
        for (int k = 0; k < 5; ++k) {
            m.insert(QStringLiteral("scruqta0%1").arg(k + 1),
                     QStringLiteral("Provenienza da Rifiuti Urbani: ") + QString::fromUtf8(righe[k]));
            m.insert(QStringLiteral("scriqta0%1").arg(k + 1),
                     QStringLiteral("Provenienza da Rifiuti di Imballaggio: ") + QString::fromUtf8(righe[k]));
        }
        return m;
    }();
    return t;
}

const Tabella &imb()
{
    static const Tabella t = con(materiali({"Rottami di ferro e acciaio", "Rottami in vetro", "Rottami in alluminio",
                                            "Carta e cartone", "Plastica", "Legno", "Altro"}),
                                 {{"qtaterzi", "Quantità consegnata a terzi"}, {"qtagiac", "Rifiuti in giacenza al 31/12"}});
    return t;
}

const Tabella &raee(bool tra)
{
    static const Tabella comune = con(materiali({"Rottami di ferro e acciaio", "Rottami di alluminio", "Rottami di vetro",
                                                 "Rottami di rame", "Plastica", "Gomma", "Altro"}),
                                      {
                                          {"srtipo", "Tipo di scheda"},
                                          {"srraee", "Categoria RAEE"},
                                          {"srstima", "la suddivisione in categorie è stata effettuata mediante stima"},
                                          {"srul", "Attività di recupero e smaltimento svolte nell'Unità locale"},
                                          {"srqta", "Quantità consegnata"},
                                          {"qtagiac", "Quantità in giacenza al 31/12"},
                                          {"qtaappint", "di cui quantità a preparazione per riutilizzo"},
                                          {"qtarecener", "Quantità a recupero energia"},
                                      });
    static const Tabella trattamento = con(comune, {
        {"qtasmalt", "Quantità a smaltimento"},
        {"qtarecmat", "Quantità a recupero di materia"},
    });
    static const Tabella raccolta = con(comune, {
        {"qtasmalt", "Quantità a smaltimento presso l'unità locale"},
        {"qtarecmat", "Quantità a recupero presso l'unità locale"},
    });
    return tra ? trattamento : raccolta;
}

const Tabella &vfu(qint64 tipo)
{
    auto base = [](bool aut, bool fra) {
        Tabella m = materiali({"Rottami di ferro e acciaio", "Rottami di alluminio", "Rottami di vetro", "Rottami di rame",
                               "Plastica", "Gomma", aut ? "Tessile" : "Tessili", "Altro", "Gomma vulcanizzata da PFU"});
        return con(m, {
            {"vfutipo", "Tipo di scheda"},
            {"qtaterzi", "Rifiuto consegnato a terzi: Quantità consegnata a terzi"},
            {"qtasmalt", "Attività svolta presso terzi: Quantità a smaltimento"},
            {"qtarecmat", "Attività svolta presso terzi: Quantità a recupero di materia"},
            {"qtarecener", "Attività svolta presso terzi: Quantità a recupero di energia"},
            {"qtagiac", "Rifiuto in giacenza al 31/12"},
            {"qtaproprio", fra ? "Attività svolta in proprio: Quantità a smaltimento"
                               : "Attività svolta in proprio: Quantità a reimpiego"},
        });
    };
    // AUT: the vehicles received by year of production are two rows of its grid.
    static const Tabella aut = con(base(true, false), {
        {"qtagiac", "Altri rifiuti in giacenza al 31/12"},
        {"qta104", "Rifiuto 160104 in giacenza al 31/12"},
        {"qtapre80", "Anno di produzione precedente al 1980"},
        {"qtapost80", "Anno di produzione successivo al 1980"},
    });
    static const Tabella rot = base(false, false);
    static const Tabella fra = con(base(false, true), {{"qtapost80", "Attività svolta in proprio: Quantità a recupero di materia"}});
    return tipo == 1 ? aut : tipo == 2 ? rot : fra;
}

// A waste row of a packaging, RAEE or vehicle sheet: a row of a grid, whose group
// (received, produced) is its position.
const Tabella &rigaSezione()
{
    static const Tabella t = tabella({
        {"rifcod", "Codice rifiuto"},
        {"qta", "Quantità"},
        {"umi", "Unità di misura"},
        {"allacc", "Alluminio o acciaio"},
        {"posizione", "Gruppo del rifiuto (ricevuto o prodotto)"},
    });
    return t;
}

// An operation row of an MG or DR module: a row of the grids of the operations.
const Tabella &operazione()
{
    static const Tabella t = tabella({
        {"posizione", "Posizione dell'operazione"},
        {"codice", "Codice dell'operazione"},
        {"qta", "Quantità"},
        {"umi", "Unità di misura"},
    });
    return t;
}

} // namespace

QString etichettaCampo(Campi campi, qint64 tipo, const QString &colonna)
{
    const QString c = colonna.toLower();
    QList<const Tabella *> tabelle;
    switch (campi) {
    case Campi::SA1: tabelle = {&sa1()}; break;
    case Campi::MAT: tabelle = {&mat()}; break;
    case Campi::RIF: tabelle = {&rif()}; break;
    case Campi::ModuloRif: {
        static const Tabella nessuna;
        const Tabella *propria = tipo == 1 ? &moduloRT() : tipo == 2 ? &moduloDR() : tipo == 3 ? &moduloTE()
                                 : tipo == 4 ? &moduloMG() : tipo == 5 ? &moduloRE() : &nessuna;
        tabelle = {propria, &soggetto()};
        break;
    }
    case Campi::ModuloSezione: tabelle = {&moduloSezione(tipo), &soggetto()}; break;
    case Campi::Operazione: tabelle = {&operazione()}; break;
    case Campi::INT: {
        static const Tabella t = con(schedaCodice(), {{"intqta", "Quantità complessivamente intermediata"}});
        tabelle = {&t};
        break;
    }
    case Campi::ModuloInt: {
        static const Tabella uo = tabella({{"qtamod", "Quantità acquisita nell'anno"}});
        static const Tabella ud = tabella({{"qtamod", "Quantità ceduta nell'anno"}});
        tabelle = {tipo == 1 ? &uo : &ud, &soggetto()};
        break;
    }
    case Campi::SaAut: tabelle = {&saAut()}; break;
    case Campi::SaRic: tabelle = {&saRic()}; break;
    case Campi::IMB: tabelle = {&imb()}; break;
    case Campi::RAEE: tabelle = {&raee(tipo == 1)}; break;
    case Campi::VFU: tabelle = {&vfu(tipo)}; break;
    case Campi::RigaSezione: tabelle = {&rigaSezione()}; break;
    }
    auto cerca = [&](const QString &nome) {
        for (const Tabella *t : tabelle) {
            const auto it = t->constFind(nome);
            if (it != t->constEnd()) return it.value();
        }
        return QString();
    };
    if (const QString e = cerca(c); !e.isEmpty()) return e;
    // The unit of a quantity: "umiMod" of "qtaMod", "msUmi01" of "msQta01", "srUmi" of "srQta".
    if (const qsizetype u = c.indexOf(QLatin1String("umi")); u >= 0) {
        const QString quantita = cerca(QString(c).replace(u, 3, QStringLiteral("qta")));
        if (!quantita.isEmpty()) return QStringLiteral("Unità di misura (") + quantita + QLatin1Char(')');
    }
    return colonna;
}

Campi campiDi(const char *tabella, const char *colonna)
{
    const QByteArray t(tabella);
    if (t == "SezAnag") return qstrnicmp(colonna, "msQta", 5) == 0 || qstrnicmp(colonna, "msUmi", 5) == 0 ? Campi::MAT : Campi::SA1;
    if (t == "SezRif") return Campi::RIF;
    if (t == "ModRif") return Campi::ModuloRif;
    if (t == "SezInt") return Campi::INT;
    if (t == "ModInt") return Campi::ModuloInt;
    if (t == "SaAut") return Campi::SaAut;
    if (t == "SezRic") return Campi::SaRic;
    if (t == "SezImb") return Campi::IMB;
    if (t == "SezRaee") return Campi::RAEE;
    if (t == "SezVfu") return Campi::VFU;
    if (t == "RecImb" || t == "RecRaee" || t == "RecVfu") return Campi::RigaSezione;
    if (t == "ModImb" || t == "ModRaee" || t == "ModVfu") return Campi::ModuloSezione;
    return Campi::Operazione;   // RecRif, RecModImb, RecModRaee, RecModVfu
}

QString etichettaColonna(const tracciato::Colonna &c, qint64 tipo)
{
    const Campi campi = campiDi(c.tabella, c.colonna);
    const QString colonna = QString::fromLatin1(c.colonna);
    const QString e = etichettaCampo(campi, tipo, colonna);
    if (c.dominio != tracciato::Dominio::NonScritto || e != colonna) return e;
    // A value where its kind of row has no field (a carrier module's treatment type): the
    // label of the field on the kinds that have it, the first of them.
    for (qint64 k = 1; k < 16; ++k)
        if (const QString altra = etichettaCampo(campi, k, colonna); altra != colonna) return altra;
    return e;
}

QString campoVuoto(const QString &etichetta) { return QStringLiteral("il campo \"") + etichetta + QStringLiteral("\" è vuoto"); }
QString datoRichiesto() { return QStringLiteral("il dato è richiesto"); }

} // namespace etichette

namespace {
// A save refused on a column (recordset.h) names it by the label of its field: of the
// declaration's tables, the one its sheet or module gives it (the first kind of module that
// has the field); another table's column by its name.
QString etichettaPerIlRifiuto(const QString &tabella, const QString &colonna)
{
    static const QStringList tabelle = {
        QStringLiteral("SezAnag"), QStringLiteral("SezRif"),  QStringLiteral("ModRif"),  QStringLiteral("SezInt"),
        QStringLiteral("ModInt"),  QStringLiteral("SaAut"),   QStringLiteral("SezRic"),  QStringLiteral("SezImb"),
        QStringLiteral("SezRaee"), QStringLiteral("SezVfu"),  QStringLiteral("RecImb"),  QStringLiteral("RecRaee"),
        QStringLiteral("RecVfu"),  QStringLiteral("ModImb"),  QStringLiteral("ModRaee"), QStringLiteral("ModVfu"),
        QStringLiteral("RecRif"),  QStringLiteral("RecModImb"), QStringLiteral("RecModRaee"), QStringLiteral("RecModVfu")};
    const qsizetype i = tabelle.indexOf(tabella);
    if (i < 0) return colonna;
    const QByteArray t = tabelle.at(i).toLatin1(), c = colonna.toLatin1();
    const etichette::Campi campi = etichette::campiDi(t.constData(), c.constData());
    for (qint64 k = 0; k < 16; ++k)
        if (const QString e = etichette::etichettaCampo(campi, k, colonna); e != colonna) return e;
    return colonna;
}
const bool registrata = (setEtichettaDelleColonne(&etichettaPerIlRifiuto), true);
} // namespace

