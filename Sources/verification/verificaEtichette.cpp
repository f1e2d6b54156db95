/*
 * Finds the Italian label of a table column. campiDi picks a group of fields from the table name,
 * and etichettaCampo searches the label tables of that group in order, the first match winning.
 * One column name can mean different things on different modules or sheet kinds, so tipo chooses
 * between tables where needed. The tables are function-local statics, built on first use and
 * constant afterwards, so references and pointers to them stay valid between calls. Their keys
 * must be lower case, because the search lowers the column name; a column without a label comes
 * back as it was given.
 */
#include "verificaEtichette.h"
#include <QHash>

namespace verifica {

namespace {

using Tabella = QHash<QString, QString>;

// The fields of a counterpart block, the same on every module that has one.
const Tabella &soggetto()
{
    // Searched after the module's own table, so an entry here is a default that a module can
    // override under the same key, as moduloRE does for prvistat and comistat.
    static const Tabella t{
        {QStringLiteral("codfisc"), QStringLiteral("Codice fiscale")},
        {QStringLiteral("prvistat"), QStringLiteral("Provincia")},
        {QStringLiteral("comistat"), QStringLiteral("Comune")},
        {QStringLiteral("nazdesc"), QStringLiteral("Paese estero")},
        {QStringLiteral("regce"), QStringLiteral("Codice regolamento (CE) 1013/2006")},
        {QStringLiteral("rifcod"), QStringLiteral("Codice rifiuto")},
    };
    return t;
}

// The quantities of an MG module (the tabs "Recupero", "Smaltimento", "Smaltimento
// art. 191", "Giacenza al 31/12").
const Tabella &moduloMG()
{
    // The same columns carry other meanings on RT and DR modules: qtadep is landfill here but
    // material recovery there, so these labels hold for tipo 4 alone.
    static const Tabella t{
        {QStringLiteral("qtadep"), QStringLiteral("Quantità depositata in discarica nell'anno")},
        {QStringLiteral("qta191"), QStringLiteral("Quantità depositata in discarica nell'anno (smaltimento art. 191)")},
        {QStringLiteral("qtamod"), QStringLiteral("Quantità in giacenza al 31/12 da avviare a recupero")},
        {QStringLiteral("qtasmalt"), QStringLiteral("Quantità in giacenza al 31/12 da avviare a smaltimento")},
        {QStringLiteral("privati"), QStringLiteral("Tipo di impianto")},
        {QStringLiteral("discdep"), QStringLiteral("Classificazione della discarica (D.Lgs. 36/2003)")},
        {QStringLiteral("disc191"), QStringLiteral("Classificazione della discarica (D.Lgs. 36/2003), smaltimento art. 191")},
    };
    return t;
}

// The registry columns of SezAnag, apart from the materials box, which campiDi sends to mat().
const Tabella &sa1()
{
    // Plain prvistat and comistat belong to the local unit; the same names with the prefix sl
    // belong to the registered office.
    static const Tabella t{
        {QStringLiteral("codfisc"), QStringLiteral("Codice fiscale")},
        {QStringLiteral("attistat"), QStringLiteral("Codice ISTAT attività prevalente nell'unità locale")},
        {QStringLiteral("rea"), QStringLiteral("Numero iscrizione REA")},
        {QStringLiteral("addetti"), QStringLiteral("Totale addetti unità locale")},
        {QStringLiteral("mesi"), QStringLiteral("Mesi di attività nell'anno")},
        {QStringLiteral("prvistat"), QStringLiteral("Provincia dell'unità locale")},
        {QStringLiteral("comistat"), QStringLiteral("Comune dell'unità locale")},
        {QStringLiteral("slprvistat"), QStringLiteral("Provincia della sede legale")},
        {QStringLiteral("slcomistat"), QStringLiteral("Comune della sede legale")},
    };
    return t;
}

// Labels of the 24 materials on SezAnag. The keys are generated from the position in the list, so
// the order of the names is part of the data.
const Tabella &mat()
{
    // The lambda runs once, when the static is initialised; later calls return the finished table.
    static const Tabella t = [] {
        // The array size and the loop bound below are both 24 and must change together. A name
        // inserted in the middle would shift the key of each one after it.
        static const char *const nomi[24] = {
            "Ammendante compostato verde", "Ammendante compostato misto", "Ammendante compostato con fanghi",
            "Altri ammendanti", "Digestato", "Aggregati recuperati", "Rottami di alluminio", "Rottami di vetro",
            "Rottami di ferro e acciaio", "Rottami di rame", "Carta e cartone", "Plastica", "Legno e sughero",
            "CSS - combustibile", "Tessile", "Gomma", "Cuoio", "Materiali ceramici", "Correttivi da fanghi",
            "Altri fertilizzanti", "Granulato di conglomerato bituminoso",
            "Mat. derivanti da recupero di prodotti assorbenti per la persona", "Gomma vulcanizzata da PFU", "Altro"};
        Tabella m;
        // The number is padded to two digits: i = 0 gives msqta01 and i = 23 gives msqta24, the
        // key of "Altro". The names are plain char literals with UTF-8 text, hence fromUtf8.
        for (int i = 0; i < 24; ++i) m.insert(QStringLiteral("msqta%1").arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(nomi[i]));
        return m;
    }();
    return t;
}

// Labels of the SezRif sheet itself; the modules attached to it use the moduloXX tables instead.
const Tabella &rif()
{
    static const Tabella t{
        {QStringLiteral("rifcod"), QStringLiteral("Codice rifiuto")},
        {QStringLiteral("qtaprod"), QStringLiteral("Rifiuto prodotto nell'Unità Locale")},
        {QStringLiteral("qtaterzi"), QStringLiteral("Rifiuto ricevuto da terzi")},
        {QStringLiteral("qtafuori"), QStringLiteral("Rifiuto prodotto fuori dall'Unità Locale")},
        {QStringLiteral("qtatras"), QStringLiteral("Rifiuto trasportato dal dichiarante")},
        {QStringLiteral("qtacons"), QStringLiteral("Rifiuto consegnato a terzi per operazioni di recupero o smaltimento")},
        {QStringLiteral("qtagiacrec"), QStringLiteral("Giacenza al 31/12 da avviare a recupero")},
        {QStringLiteral("qtagiacsmalt"), QStringLiteral("Giacenza al 31/12 da avviare a smaltimento")},
        {QStringLiteral("qtarec"), QStringLiteral("Quantità complessiva di rifiuto avviato a recupero")},
        {QStringLiteral("qtasmalt"), QStringLiteral("Quantità complessiva di rifiuto avviato a smaltimento")},
    };
    return t;
}

// Labels for module tipo 1. Here qta191 is energy recovery and discdep a kind of treatment, while
// on an MG module both concern landfill.
const Tabella &moduloRT()
{
    static const Tabella t{
        {QStringLiteral("qtamod"), QStringLiteral("Quantità ricevuta nell'anno")},
        {QStringLiteral("qtasmalt"), QStringLiteral("Quantità avviata ad altre operazioni di smaltimento")},
        {QStringLiteral("qtadep"), QStringLiteral("Quantità avviata a recupero di materia")},
        {QStringLiteral("qtainc"), QStringLiteral("Quantità avviata a incenerimento")},
        {QStringLiteral("qta191"), QStringLiteral("Quantità avviata a recupero di energia")},
        {QStringLiteral("qtadisc"), QStringLiteral("Quantità avviata in discarica")},
        {QStringLiteral("discdep"), QStringLiteral("Tipologia trattamento")},
        {QStringLiteral("mbflag"), QStringLiteral("Superficie pubblica o privata di provenienza")},
        {QStringLiteral("privati"), QStringLiteral("Provenienza (impresa o ente, privati, distributori)")},
    };
    return t;
}

// Labels for module tipo 2. The quantity columns split the delivered amount by destination, and
// the keys are a subset of those in moduloRT.
const Tabella &moduloDR()
{
    static const Tabella t{
        {QStringLiteral("qtamod"), QStringLiteral("Quantità conferita nell'anno")},
        {QStringLiteral("qtasmalt"), QStringLiteral("Quantità ad altre operazioni di smaltimento")},
        {QStringLiteral("qtadep"), QStringLiteral("Quantità a recupero di materia")},
        {QStringLiteral("qta191"), QStringLiteral("Quantità a recupero di energia")},
        {QStringLiteral("qtainc"), QStringLiteral("Quantità a incenerimento")},
        {QStringLiteral("qtadisc"), QStringLiteral("Quantità avviata in discarica")},
    };
    return t;
}

// Labels for module tipo 3, which has one quantity of its own; its other labelled columns come
// from soggetto().
const Tabella &moduloTE()
{
    static const Tabella t{{QStringLiteral("qtamod"), QStringLiteral("Quantità trasportata")}};
    return t;
}

// Labels for module tipo 5. Its prvistat and comistat replace the wording of soggetto(), which
// works only because the module table is searched first.
const Tabella &moduloRE()
{
    static const Tabella t{
        {QStringLiteral("qtamod"), QStringLiteral("Quantità prodotta fuori dell'unità locale")},
        {QStringLiteral("prvistat"), QStringLiteral("Provincia di")},
        {QStringLiteral("comistat"), QStringLiteral("Comune di")},
        {QStringLiteral("privati"), QStringLiteral("Attività")},
    };
    return t;
}

// Labels of the authorisation table. The digit ties each crclass column to its crqta column: 1 for
// hazardous waste, 2 for non-hazardous, 3 for inert.
const Tabella &saAut()
{
    static const Tabella t{
        {QStringLiteral("suente"), QStringLiteral("Ente che ha rilasciato l'autorizzazione")},
        {QStringLiteral("sutipo"), QStringLiteral("Tipo autorizzazione")},
        {QStringLiteral("incqta"), QStringLiteral("Incenerimento: capacità complessiva autorizzata (t/anno)")},
        {QStringLiteral("incrifp"), QStringLiteral("Incenerimento: rifiuti pericolosi (t/anno)")},
        {QStringLiteral("incrifnp"), QStringLiteral("Incenerimento: rifiuti non pericolosi (t/anno)")},
        {QStringLiteral("conqta"), QStringLiteral("Coincenerimento: capacità complessiva autorizzata (t/anno)")},
        {QStringLiteral("conrifp"), QStringLiteral("Coincenerimento: rifiuti pericolosi (t/anno)")},
        {QStringLiteral("conrifnp"), QStringLiteral("Coincenerimento: rifiuti non pericolosi (t/anno)")},
        {QStringLiteral("crclass1"), QStringLiteral("Capacità residua della discarica, rifiuti pericolosi: classe")},
        {QStringLiteral("crqta1"), QStringLiteral("Capacità residua della discarica in metri cubi, rifiuti pericolosi")},
        {QStringLiteral("crclass2"), QStringLiteral("Capacità residua della discarica, rifiuti non pericolosi: classe")},
        {QStringLiteral("crqta2"), QStringLiteral("Capacità residua della discarica in metri cubi, rifiuti non pericolosi")},
        {QStringLiteral("crclass3"), QStringLiteral("Capacità residua della discarica, inerti: classe")},
        {QStringLiteral("crqta3"), QStringLiteral("Capacità residua della discarica in metri cubi, inerti")},
    };
    return t;
}

// Labels of the recycling sheet: the fraction, plus five rows that are each asked twice, once for
// urban waste and once for packaging waste.
const Tabella &saRic()
{
    static const Tabella t = [] {
        static const char *const righe[5] = {
            "Quantità totale di rifiuto trattata nell'anno",
            "Quantità di scarti generati da trattamenti preliminari all'operazione finale di riciclaggio",
            "Quantità totale trattata nell'operazione finale di riciclaggio",
            "Quantità di scarti generati dall'operazione finale di riciclaggio",
            "Quantità totale preparata per il riutilizzo"};
        Tabella m{{QStringLiteral("scfraz"), QStringLiteral("Frazione oggetto della scheda riciclaggio")}};
        // Both columns of a row take their text from the same entry of righe. With k = 1 the keys
        // are scruqta02 and scriqta02, both ending in the text on scrap from preliminary
        // treatments. The literal 0 in the key pads one digit only, so the pattern holds up to
        // nine rows.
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

// Builds a materials box from names in column order: the first gets msqta01, the second msqta02. A
// sheet's list must therefore follow the numbering of its own columns, which differs between
// sheets.
Tabella materiali(std::initializer_list<const char *> nomi)
{
    Tabella m;
    int i = 0;
    // The counter is raised before use, so numbering starts at 1, and it is padded to two digits
    // as in mat().
    for (const char *n : nomi) m.insert(QStringLiteral("msqta%1").arg(++i, 2, 10, QLatin1Char('0')), QString::fromUtf8(n));
    return m;
}

// Packaging sheet: "Altro" comes seventh in the list and so gets msqta07.
const Tabella &imb()
{
    static const Tabella t = [] {
        Tabella m = materiali({"Rottami di ferro e acciaio", "Rottami in vetro", "Rottami in alluminio", "Carta e cartone",
                               "Plastica", "Legno", "Altro"});
        m.insert(QStringLiteral("qtaterzi"), QStringLiteral("Quantità consegnata a terzi"));
        m.insert(QStringLiteral("qtagiac"), QStringLiteral("Rifiuti in giacenza al 31/12"));
        return m;
    }();
    return t;
}

// Labels of a RAEE sheet, where tra selects the treatment wording and false the collection
// wording. The two variants differ only in qtasmalt and qtarecmat.
const Tabella &raee(bool tra)
{
    // Must stay above the two variants, since each copies it while being initialised.
    static const Tabella comune = [] {
        Tabella m = materiali({"Rottami di ferro e acciaio", "Rottami di alluminio", "Rottami di vetro", "Rottami di rame",
                               "Plastica", "Gomma", "Altro"});
        m.insert(QStringLiteral("srqta"), QStringLiteral("Quantità consegnata"));
        m.insert(QStringLiteral("qtagiac"), QStringLiteral("Quantità in giacenza al 31/12"));
        m.insert(QStringLiteral("qtaappint"), QStringLiteral("di cui quantità a preparazione per riutilizzo"));
        m.insert(QStringLiteral("qtarecener"), QStringLiteral("Quantità a recupero energia"));
        return m;
    }();
    // The copy leaves comune unchanged, so the collection variant starts from the same shared
    // labels.
    static const Tabella trattamento = [] {
        Tabella m = comune;
        m.insert(QStringLiteral("qtasmalt"), QStringLiteral("Quantità a smaltimento"));
        m.insert(QStringLiteral("qtarecmat"), QStringLiteral("Quantità a recupero di materia"));
        return m;
    }();
    static const Tabella raccolta = [] {
        Tabella m = comune;
        m.insert(QStringLiteral("qtasmalt"), QStringLiteral("Quantità a smaltimento presso l'unità locale"));
        m.insert(QStringLiteral("qtarecmat"), QStringLiteral("Quantità a recupero presso l'unità locale"));
        return m;
    }();
    // Both variants exist by now, whichever was asked for, so the result is a reference to a
    // static and not to a temporary.
    return tra ? trattamento : raccolta;
}

// Labels of a VFU sheet. The three variants share the entries of base and then add or replace a
// few; tipo 1 and 2 have their own, and any other value gets the third.
const Tabella &vfu(qint64 tipo)
{
    // Returns a fresh table on each call, so a variant can change its copy freely. It runs only
    // while the statics below are initialised.
    auto base = [](bool fra) {
        Tabella m = materiali({"Rottami di ferro e acciaio", "Rottami di alluminio", "Rottami di vetro", "Rottami di rame",
                               "Plastica", "Gomma", "Tessili", "Altro", "Gomma vulcanizzata da PFU"});
        m.insert(QStringLiteral("qtaterzi"), QStringLiteral("Rifiuto consegnato a terzi: Quantità consegnata a terzi"));
        m.insert(QStringLiteral("qtasmalt"), QStringLiteral("Attività svolta presso terzi: Quantità a smaltimento"));
        m.insert(QStringLiteral("qtarecmat"), QStringLiteral("Attività svolta presso terzi: Quantità a recupero di materia"));
        m.insert(QStringLiteral("qtarecener"), QStringLiteral("Attività svolta presso terzi: Quantità a recupero di energia"));
        m.insert(QStringLiteral("qtagiac"), QStringLiteral("Rifiuto in giacenza al 31/12"));
        // One column with two meanings: fra true labels it as disposal, false as reuse.
        m.insert(QStringLiteral("qtaproprio"), fra ? QStringLiteral("Attività svolta in proprio: Quantità a smaltimento")
                                                   : QStringLiteral("Attività svolta in proprio: Quantità a reimpiego"));
        return m;
    };
    static const Tabella aut = [&] {
        Tabella m = base(false);
        // insert on an existing key replaces the value, so this overrides the wording from base.
        // The stock is labelled as "other" waste because 160104 has a column of its own below.
        m.insert(QStringLiteral("qtagiac"), QStringLiteral("Altri rifiuti in giacenza al 31/12"));
        m.insert(QStringLiteral("qta104"), QStringLiteral("Rifiuto 160104 in giacenza al 31/12"));
        m.insert(QStringLiteral("qtapre80"), QStringLiteral("Veicoli immatricolati prima del 1980"));
        m.insert(QStringLiteral("qtapost80"), QStringLiteral("Veicoli immatricolati dal 1980"));
        return m;
    }();
    static const Tabella rot = base(false);
    // Here qtapost80 is a quantity sent to material recovery, whereas in aut the same column
    // concerns vehicles registered from 1980 on.
    static const Tabella fra = [&] {
        Tabella m = base(true);
        m.insert(QStringLiteral("qtapost80"), QStringLiteral("Attività svolta in proprio: Quantità a recupero di materia"));
        return m;
    }();
    return tipo == 1 ? aut : tipo == 2 ? rot : fra;
}

// Labels shared by the row tables RecImb, RecRaee and RecVfu.
const Tabella &rigaSezione()
{
    static const Tabella t{
        {QStringLiteral("rifcod"), QStringLiteral("Codice rifiuto")},
        {QStringLiteral("qta"), QStringLiteral("Quantità")},
        {QStringLiteral("allacc"), QStringLiteral("Alluminio o acciaio")},
    };
    return t;
}

} // namespace

// Collects the candidate tables for the group, then searches them in order. tipo matters only for
// modules and for the RAEE and VFU sheets; the other groups ignore it.
QString etichettaCampo(Campi campi, qint64 tipo, const QString &colonna)
{
    // Lets callers pass the column in any case: prvIstat and PRVISTAT both find prvistat.
    const QString c = colonna.toLower();
    // Holds pointers, not copies, which is sound because each table is a static.
    QList<const Tabella *> tabelle;
    switch (campi) {
    case Campi::SA1: tabelle = {&sa1()}; break;
    case Campi::MAT: tabelle = {&mat()}; break;
    case Campi::RIF: tabelle = {&rif()}; break;
    case Campi::ModuloRif:
    case Campi::ModuloSezione: {
        // Stands in for a module table when tipo is not 1 to 5, so the pointer is never null and
        // soggetto() is still searched.
        static const Tabella nessuna;
        const Tabella *propria = tipo == 1 ? &moduloRT() : tipo == 2 ? &moduloDR() : tipo == 3 ? &moduloTE()
                                 : tipo == 4 ? &moduloMG() : tipo == 5 ? &moduloRE() : &nessuna;
        // Order matters, since the first hit wins. For prvIstat, tipo 5 finds "Provincia di" in
        // its own table, while tipo 1 has no such key and falls through to "Provincia".
        tabelle = {propria, &soggetto()};
        break;
    }
    case Campi::Operazione: {
        static const Tabella t{{QStringLiteral("qta"), QStringLiteral("Quantità")}};
        tabelle = {&t};
        break;
    }
    case Campi::INT: {
        static const Tabella t{{QStringLiteral("rifcod"), QStringLiteral("Codice rifiuto")},
                               {QStringLiteral("intqta"), QStringLiteral("Quantità complessivamente intermediata")}};
        tabelle = {&t};
        break;
    }
    case Campi::ModuloInt: {
        static const Tabella uo{{QStringLiteral("qtamod"), QStringLiteral("Quantità acquisita nell'anno")}};
        static const Tabella ud{{QStringLiteral("qtamod"), QStringLiteral("Quantità ceduta nell'anno")}};
        // Only tipo 1 reads as acquired; any other value gets the label for ceded quantities.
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
    for (const Tabella *t : tabelle) {
        const auto it = t->constFind(c);
        if (it != t->constEnd()) return it.value();
    }
    // No label found: the name is returned in its original case, not the lowered copy, so a caller
    // still has something to print.
    return colonna;
}

// Maps a table name to its group of fields. Table names are compared with case, unlike the column
// prefixes in the first test.
Campi campiDi(const char *tabella, const char *colonna)
{
    const QByteArray t(tabella);
    // SezAnag holds two groups, told apart by the first five characters of the column: msQta01
    // goes to MAT, while addetti goes to SA1.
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
    // Also the result for a table name not tested above; in that group only qta has a label.
    return Campi::Operazione;   // RecRif, RecModImb, RecModRaee, RecModVfu
}

// Entry point for a column described by tracciato::Colonna; tipo must be the kind of the module or
// sheet that the record belongs to.
QString etichettaColonna(const tracciato::Colonna &c, qint64 tipo)
{
    return etichettaCampo(campiDi(c.tabella, c.colonna), tipo, QString::fromLatin1(c.colonna));
}

} // namespace verifica
