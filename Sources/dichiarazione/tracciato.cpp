#include "tracciato.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <cmath>
#include <algorithm>
#include <cstring>
#include "comChanged.h"
#include "comando.h"
#include "cp1252.h"
#include "itformat.h"
#include "lookups.h"
#include "sqldb.h"
#include <sqlite3.h>

namespace tracciato {

// ---- Record types -------------------------------------------------------------------------

namespace {
struct DefRecord { const char *nome; int lunghezza; };
constexpr DefRecord Record_[NumeroRecord] = {
    {"AA", 338}, {"AB", 257}, {"BA", 217}, {"BB", 310}, {"BC", 83},  {"BD", 245}, {"BE", 268},
    {"DA", 93},  {"DB", 221}, {"RA", 160}, {"RB", 72},  {"RC", 240}, {"RD", 469}, {"RE", 245},
    {"RF", 271}, {"VC", 225}, {"VD", 69},  {"VE", 237}, {"VF", 466}, {"VG", 242}, {"VH", 268},
    {"IA", 93},  {"IB", 67},  {"IC", 233}, {"ID", 464}, {"IE", 238}, {"IF", 264}, {"MA", 398},
    {"AU", 327}, {"AR", 201}};
} // namespace

const char *nomeRecord(int tipo) { return tipo >= 0 && tipo < NumeroRecord ? Record_[tipo].nome : ""; }

int numeroRecord(const QByteArray &nome)
{
    if (nome.size() != 2) return -1;
    for (int i = 0; i < NumeroRecord; ++i)
        if (nome.at(0) == Record_[i].nome[0] && nome.at(1) == Record_[i].nome[1]) return i;
    return -1;
}

int lunghezzaRecord(int tipo) { return tipo >= 0 && tipo < NumeroRecord ? Record_[tipo].lunghezza : 0; }

bool lunghezzaAmmessa(int tipo, qsizetype n) { return n == lunghezzaRecord(tipo) || (tipo == AB && n == LunghezzaABBreve); }

// ---- The fields of each record and the columns written into them -------------------------

namespace {

// Kinds of rows, as bits of Colonna::tipi.
constexpr quint16 K1 = 1u << 1, K2 = 1u << 2, K3 = 1u << 3, K4 = 1u << 4, K5 = 1u << 5;
constexpr quint16 RT = K1, DR = K2, TE = K3, MG = K4, FUORI = K5;   // module kinds (tipoMod); RE: FUORI
constexpr quint16 UO = K1, UD = K2;                              // intermediation modules
constexpr quint16 AUT = K1, ROT = K2, FRA = K3;                  // vehicle sheets (vfuTipo)
constexpr quint16 TRA = K1;                                      // RAEE treatment sheets (srTipo)

struct Tracciato {
    std::array<QList<Campo>, NumeroRecord> campi;
    QList<Colonna> colonne;
};

// Appends the fields of a line in order, each with its ";" after it, and the stored
// columns written into them (`da` names the source of the field added last).
class Linea {
public:
    Linea(Tracciato &t, int tipo) : t_(t), tipo_(tipo)
    {
        aggiungi(2, Forma::Fisso, Dominio::Libero, nomeRecord(tipo), "tipo record").ruolo(Ruolo::Tipo);
        numero(4, "anno della dichiarazione").ruolo(Ruolo::Anno);
        codice(16, Dominio::Libero, "codice fiscale del dichiarante").ruolo(Ruolo::Dichiarante);
        testo(15, "identificativo dell'esportazione").ruolo(Ruolo::Esportazione);
    }
    ~Linea()
    {
        Q_ASSERT(pos_ - 1 == lunghezzaRecord(tipo_));
        t_.campi[size_t(tipo_)] = campi_;
    }

    // The table (and the kinds of its rows) the next sources belong to.
    Linea &fonte(const char *tabella, quint16 tipi = 0)
    {
        tabella_ = tabella;
        tipi_ = tipi;
        return *this;
    }
    // The field added last comes from `colonna`; a quantity with its unit from both.
    Linea &da(const char *colonna, const char *unita = nullptr, quint16 tipi = 0)
    {
        const int ultimo = int(campi_.size()) - 1;
        if (unita) {
            sorgente(ultimo - 1, colonna, nullptr, tipi);
            sorgente(ultimo, unita, colonna, tipi);
        } else {
            sorgente(ultimo, colonna, nullptr, tipi);
        }
        return *this;
    }
    // The same field also written from `colonna` for the rows of kinds `tipi`; `valori`
    // are the stored values when they are not the field's texts.
    Linea &anche(int numero, const char *colonna, quint16 tipi, const char *valori = nullptr, const char *collegata = nullptr,
                 const char *testi = nullptr)
    {
        sorgente(numero - 1, colonna, collegata, tipi, valori, testi);
        return *this;
    }
    int ultimo() const { return int(campi_.size()); }
    // The role of the field added last.
    Linea &ruolo(Ruolo r)
    {
        campi_.last().ruolo = r;
        return *this;
    }
    // The field added last counts the objects of record `tipo` (of kind `genere`).
    Linea &conta(int tipo, const char *genere = nullptr)
    {
        campi_.last().ruolo = Ruolo::Conteggio;
        campi_.last().conta = qint8(tipo);
        campi_.last().contaGenere = genere;
        return *this;
    }
    // The running number of the line's object, of its sheet, the line's kind.
    Linea &numeroProprio(int n, const char *nome) { return numero(n, nome).ruolo(Ruolo::Numero); }
    Linea &numeroScheda() { return numero(4, "numero della scheda").ruolo(Ruolo::Scheda); }
    Linea &genere(int n, const char *valori, const char *nome) { return this->valori(n, valori, nome).ruolo(Ruolo::Genere); }

    Linea &testo(int n, const char *nome) { return aggiungi(n, Forma::Testo, Dominio::Libero, nullptr, nome); }
    Linea &codice(int n, Dominio d, const char *nome) { return aggiungi(n, Forma::Codice, d, nullptr, nome); }
    Linea &valori(int n, const char *valori, const char *nome) { return aggiungi(n, Forma::Codice, Dominio::Valori, valori, nome); }
    Linea &numero(int n, const char *nome, const char *valori = nullptr)
    {
        return aggiungi(n, Forma::Numero, valori ? Dominio::Valori : Dominio::Libero, valori, nome);
    }
    Linea &numero(int n, Dominio d, const char *nome) { return aggiungi(n, Forma::Numero, d, nullptr, nome); }
    Linea &flag(const char *nome) { return aggiungi(1, Forma::Flag, Dominio::Libero, nullptr, nome); }
    Linea &data(const char *nome) { return aggiungi(8, Forma::Data, Dominio::Libero, nullptr, nome); }
    Linea &fisso(const char *testo, const char *nome) { return aggiungi(int(qstrlen(testo)), Forma::Fisso, Dominio::Libero, testo, nome); }
    // A quantity with its unit (two fields).
    Linea &quantita(const char *nome)
    {
        aggiungi(11, Forma::Quantita, Dominio::Libero, nullptr, nome);
        return aggiungi(1, Forma::Unita, Dominio::Libero, nullptr, nome);
    }
    Linea &quantitaSola(const char *nome) { return aggiungi(11, Forma::Quantita, Dominio::Libero, nullptr, nome); }
    Linea &luogo(const char *provincia, const char *comune)
    {
        aggiungi(3, Forma::Numero, Dominio::Provincia, nullptr, provincia);
        return aggiungi(3, Forma::Numero, Dominio::Comune, nullptr, comune);
    }
    // The field added last is the C.A.P. of the place added last.
    Linea &capDelLuogo()
    {
        for (qsizetype i = campi_.size() - 1; i >= 0; --i)
            if (campi_[i].dominio == Dominio::Comune) {
                campi_[i].cap = campi_.last().numero;
                break;
            }
        return *this;
    }

    // The counterpart block of the current source; `alluminio`: the packaging DR's flag
    // after the fiscal code.
    Linea &soggetto(bool alluminio = false)
    {
        codice(16, Dominio::Libero, "codice fiscale").da("codFisc");
        if (alluminio) flag("alluminio").anche(ultimo(), "mbFlag", 0, "0|1");
        testo(60, "ragione sociale").da("ragSoc");
        luogo("provincia", "comune");
        anche(ultimo() - 1, "prvIstat", 0).anche(ultimo(), "comIstat", 0);
        testo(30, "indirizzo").da("via").testo(6, "numero civico").da("civico").testo(5, "C.A.P.").da("cap").capDelLuogo();
        quantita("quantità del modulo").da("qtaMod", "umiMod");
        codice(20, Dominio::Nazione, "paese estero").da("nazID");
        return codice(6, Dominio::Libero, "codice regolamento (CE) 1013/2006").da("regCE");
    }
    // The disposal block of an MG module: kind, landfill class, landfill quantity (stored
    // in tonnes, written without a unit) and twelve D quantities from its operation rows.
    Linea &smaltimento()
    {
        genere(1, "0|1", "tipo di smaltimento (0 discarica, 1 art. 191)");
        numero(1, "classe della discarica", "0|6|7|8").da("discDep", nullptr, MG);
        const int classe = ultimo();
        anche(classe, "disc191", MG);
        quantitaSola("quantità in discarica").da("qtaDep", nullptr, MG);
        anche(ultimo(), "qta191", MG);
        // Their units have no field: the file takes these two quantities in tonnes.
        t_.colonne << proprio("umiDep", Forma::Unita, Dominio::Tonnellate, MG, "qtaDep", 0, nullptr, 1);
        t_.colonne << proprio("umi191", Forma::Unita, Dominio::Tonnellate, MG, "qta191", 0, nullptr, 1);
        for (const char *d : {"D2", "D3", "D4", "D6", "D7", "D8", "D9", "D10", "D11", "D13", "D14", "D15"})
            quantita(nomeOperazione(QByteArray("quantità ") + d));
        return *this;
    }
    // The recovery block of an MG module: thirteen R quantities and the two stocks.
    Linea &recupero()
    {
        for (int n = 1; n <= 13; ++n) quantita(nomeOperazione("quantità R" + QByteArray::number(n)));
        quantita("giacenza al 31/12 da avviare a recupero").da("qtaMod", "umiMod", MG);
        return quantita("giacenza al 31/12 da avviare a smaltimento").da("qtaSmalt", "umiSmalt", MG);
    }
    // The fifteen slots of a DR module's operations.
    Linea &operazioni()
    {
        for (int n = 1; n <= 15; ++n) {
            quantita(nomeOperazione("quantità dell'operazione n. " + QByteArray::number(n)));
            if (n <= 13) valori(1, "R|D| ", "lettera dell'operazione");
        }
        return *this;
    }
    // The section of a vehicle or RAEE sheet: the kind of the sheet on its own line, the
    // sheet the line belongs to on the others.
    Linea &sezioneVeicoli(Ruolo r = Ruolo::Scheda) { return valori(3, "AUT|ROT|FRA", "sezione della scheda veicoli").ruolo(r); }
    Linea &sezioneRaee(Ruolo r = Ruolo::Scheda)
    {
        valori(3, "TRA|CRR", "sezione della scheda RAEE").ruolo(r);
        numero(2, Dominio::CategoriaRaee, "categoria RAEE");
        return r == Ruolo::Scheda ? ruolo(Ruolo::Scheda) : *this;
    }

    // A stored column with no field of its own (it chooses what the row writes, or goes
    // into a block through the row that holds it).
    Colonna proprio(const char *colonna, Forma forma, Dominio dominio, quint16 tipi, const char *collegata = nullptr,
                    int campo = 0, const char *valori = nullptr, int larghezza = 0) const
    {
        Colonna c;
        c.tabella = tabella_;
        c.colonna = colonna;
        c.forma = forma;
        c.larghezza = quint8(larghezza);
        c.dominio = dominio;
        c.valori = valori;
        c.tipi = tipi;
        c.collegata = collegata;
        c.record = qint8(tipo_);
        c.campo = quint8(campo);
        return c;
    }
    Tracciato &tracciato() { return t_; }

private:
    static const char *nomeOperazione(const QByteArray &testo)
    {
        static QHash<QByteArray, QByteArray> nomi;   // made once, kept for the program's life
        auto it = nomi.find(testo);
        if (it == nomi.end()) it = nomi.insert(testo, testo);
        return it->constData();
    }
    Linea &aggiungi(int n, Forma f, Dominio d, const char *valori, const char *nome)
    {
        Campo c;
        c.posizione = quint16(pos_);
        c.numero = quint8(campi_.size() + 1);
        c.larghezza = quint8(n);
        c.forma = f;
        c.dominio = d;
        c.valori = valori;
        c.nome = nome;
        campi_ << c;
        pos_ += n + 1;
        return *this;
    }
    void sorgente(int indice, const char *colonna, const char *collegata, quint16 tipi, const char *valori = nullptr,
                  const char *testi = nullptr)
    {
        const Campo &f = campi_.at(indice);
        Colonna c;
        c.tabella = tabella_;
        c.colonna = colonna;
        c.forma = f.forma;
        c.larghezza = f.larghezza;
        c.dominio = f.dominio;
        c.valori = valori ? valori : f.valori;
        c.testi = testi;
        c.tipi = tipi ? tipi : tipi_;
        c.collegata = collegata;
        c.record = qint8(tipo_);
        c.campo = f.numero;
        // A place or a count is a number; a Valori field of texts ("RT|DR|TE") keeps
        // its stored values in `valori`.
        t_.colonne << c;
    }

    Tracciato &t_;
    int tipo_;
    QList<Campo> campi_;
    int pos_ = 1;
    const char *tabella_ = "";
    quint16 tipi_ = 0;
};

constexpr const char *StatiFisici[7][2] = {{"sfSolidoP", "stato fisico: in polvere o polverulento"},
                                           {"sfSolidoNP", "stato fisico: solido"},
                                           {"sfFangoso", "stato fisico: fangoso"},
                                           {"sfLiquido", "stato fisico: liquido"},
                                           {"sfAeriforme", "stato fisico: aeriforme"},
                                           {"sfVischioso", "stato fisico: vischioso sciropposo"},
                                           {"sfAltro", "stato fisico: altro"}};


// The operation rows of an MG module (and of a DR module of the families): they fill
// the slots of the disposal, recovery and operation blocks.
void righeOperazioni(Linea &l, const char *tabella, quint16 tipiDR)
{
    Tracciato &t = l.tracciato();
    l.fonte(tabella, MG);
    t.colonne << l.proprio("Posizione", Forma::Numero, Dominio::Valori, MG, nullptr, 0, "1|2|3", 1);
    t.colonne << l.proprio("Codice", Forma::Codice, Dominio::OperazioneMG, MG, "Posizione", 0, nullptr, 3);
    t.colonne << l.proprio("qta", Forma::Quantita, Dominio::Libero, MG, nullptr, 0, nullptr, 11);
    t.colonne << l.proprio("umi", Forma::Unita, Dominio::Libero, MG, "qta", 0, nullptr, 1);
    if (tipiDR) {
        l.fonte(tabella, tipiDR);
        t.colonne << l.proprio("Codice", Forma::Codice, Dominio::OperazioneDR, tipiDR, nullptr, 0, nullptr, 3);
        t.colonne << l.proprio("qta", Forma::Quantita, Dominio::Libero, tipiDR, nullptr, 0, nullptr, 11);
        t.colonne << l.proprio("umi", Forma::Unita, Dominio::Libero, tipiDR, "qta", 0, nullptr, 1);
    }
}

Tracciato costruisci()
{
    Tracciato t;
    {
        Linea l(t, AA);
        l.fonte("SezAnag").anche(3, "codFisc", 0);
        l.codice(6, Dominio::Libero, "codice ISTAT dell'attività").da("attIstat").numero(9, "numero REA").da("REA")
            .numero(5, "addetti").da("Addetti").testo(60, "ragione sociale").da("ragSoc")
            .luogo("provincia dell'unità locale", "comune dell'unità locale");
        l.anche(l.ultimo() - 1, "prvIstat", 0).anche(l.ultimo(), "comIstat", 0);
        l
            .testo(30, "indirizzo dell'unità locale").da("via").testo(6, "numero civico dell'unità locale").da("civico")
            .testo(5, "C.A.P. dell'unità locale").da("cap").capDelLuogo().testo(5, "prefisso telefonico dell'unità locale").da("prefTel")
            .testo(10, "telefono dell'unità locale").da("telefono")
            .luogo("provincia della sede legale", "comune della sede legale");
        l.anche(l.ultimo() - 1, "slPrvIstat", 0).anche(l.ultimo(), "slComIstat", 0);
        l
            .testo(30, "indirizzo della sede legale").da("slVia").testo(6, "numero civico della sede legale").da("slCivico")
            .testo(5, "C.A.P. della sede legale").da("slCap").capDelLuogo().testo(5, "prefisso telefonico della sede legale").da("slPrefTel")
            .testo(10, "telefono della sede legale").da("slTelefono")
            .testo(25, "cognome del legale rappresentante").da("saCognome")
            .testo(25, "nome del legale rappresentante").da("saNome").data("data di compilazione").da("saDataComp")
            .numero(2, "mesi di attività").da("Mesi").flag("annulla e sostituisce").da("saAnnulla")
            .data("data della dichiarazione precedente").da("saDataPrec");
    }
    {
        Linea l(t, AB);
        l.numero(6, "numero di schede RIF").conta(BA).numero(6, "numero di schede INT").conta(DA)
            .numero(1, "numero di schede AUT").conta(VC, "AUT").numero(1, "numero di schede ROT").conta(VC, "ROT")
            .numero(1, "numero di schede FRA").conta(VC, "FRA").numero(2, "numero di schede TRA").conta(RA, "TRA")
            .numero(2, "numero di schede CR").conta(RA, "CRR").numero(1, "numero di schede IMB").conta(IA)
            .numero(2, "numero di schede SA-AUT").conta(AU).numero(2, "numero di schede SA-RIC").conta(AR);
        l.testo(181, "riservato").ruolo(Ruolo::Riservato);
    }
    {
        Linea l(t, AU);
        l.fonte("SaAut");
        l.numeroProprio(4, "numero progressivo").testo(20, "estremi dell'autorizzazione").da("suEstremi")
            .data("data di rilascio").da("suDataRil").data("data di scadenza").da("suDataScad")
            .numero(1, "ente che ha rilasciato l'autorizzazione", "0|1|2|3").da("suEnte")
            .numero(1, "tipo di autorizzazione").da("suTipo").flag("rinnovo").da("suRinnovo")
            .codice(50, Dominio::OperazioniR, "operazioni di recupero autorizzate").da("suRecupero")
            .codice(50, Dominio::OperazioniD, "operazioni di smaltimento autorizzate").da("suSmaltimento")
            .flag("veicoli fuori uso").da("suVFU").flag("RAEE").da("suRAEE").flag("end of waste").da("suEoW")
            .flag("incenerimento").da("Incenerimento").numero(9, "capacità di incenerimento").da("incQta")
            .numero(9, "incenerimento di rifiuti pericolosi").da("incRifP")
            .numero(9, "incenerimento di rifiuti non pericolosi").da("incRifNP").flag("coincenerimento").da("Coincenerimento")
            .numero(9, "capacità di coincenerimento").da("conQta").numero(9, "coincenerimento di rifiuti pericolosi").da("conRifP")
            .numero(9, "coincenerimento di rifiuti non pericolosi").da("conRifNP");
        for (const auto &c : {std::array<const char *, 2>{"crClass1", "crQta1"}, std::array<const char *, 2>{"crClass2", "crQta2"},
                              std::array<const char *, 2>{"crClass3", "crQta3"}})
            l.numero(1, "classe della discarica", "0|6|7|8").da(c[0]).numero(9, "capacità residua della discarica").da(c[1]);
        l.data("data di registrazione EMAS").da("emasData").codice(9, Dominio::Libero, "numero di registrazione EMAS").da("emasNumb")
            .data("data di certificazione ISO 14000").da("iso14000");
    }
    {
        Linea l(t, AR);
        l.fonte("SezRic");
        l.numeroProprio(4, "numero progressivo").numero(2, "frazione", "01|02|03|04|05|06|07|08|09|10|11").da("scFraz");
        for (const char *f : {"scR3", "scR4", "scR5", "scR9", "scR12", "scR13"}) l.flag("operazione di riciclaggio").da(f);
        static constexpr const char *quantita[10][2] = {
            {"scRuQta01", "scRuUmi01"}, {"scRuQta02", "scRuUmi02"}, {"scRuQta03", "scRuUmi03"}, {"scRuQta04", "scRuUmi04"},
            {"scRuQta05", "scRuUmi05"}, {"scRiQta01", "scRiUmi01"}, {"scRiQta02", "scRiUmi02"}, {"scRiQta03", "scRiUmi03"},
            {"scRiQta04", "scRiUmi04"}, {"scRiQta05", "scRiUmi05"}};
        for (const auto &q : quantita) l.quantita("quantità").da(q[0], q[1]);
    }
    {
        Linea l(t, BA);
        l.fonte("SezRif");
        l.numeroProprio(4, "numero della scheda").codice(6, Dominio::CodiceRifiuto, "codice rifiuto").da("rifCod");
        for (const auto &s : StatiFisici) l.flag(s[1]).da(s[0]);
        l.quantita("rifiuto prodotto nell'unità locale").da("qtaProd", "umiProd")
            .quantita("rifiuto ricevuto da terzi").da("qtaTerzi", "umiTerzi").numero(5, "numero di moduli RT").conta(BB, "RT")
            .quantita("rifiuto prodotto fuori dall'unità locale").da("qtaFuori", "umiFuori").numero(5, "numero di moduli RE").conta(BC)
            .quantita("rifiuto trasportato").da("qtaTras", "umiTras").numero(5, "numero di moduli TE").conta(BB, "TE")
            .quantita("rifiuto consegnato a terzi").da("qtaCons", "umiCons").numero(5, "numero di moduli DR").conta(BB, "DR")
            .quantita("giacenza da avviare a recupero").da("qtaGiacRec", "umiGiacRec")
            .quantita("giacenza da avviare a smaltimento").da("qtaGiacSmalt", "umiGiacSmalt")
            .quantita("quantità avviata a recupero").da("qtaRec", "umiRec")
            .quantita("quantità avviata a smaltimento").da("qtaSmalt", "umiSmalt");
    }
    {
        Linea l(t, BB);
        l.fonte("ModRif");
        t.colonne << l.proprio("tipoMod", Forma::Numero, Dominio::Valori, 0, nullptr, 0, "1|2|3|4|5", 1);
        l.fonte("ModRif", RT | DR | TE);
        l.numeroScheda().codice(6, Dominio::CodiceRifiuto, "codice rifiuto")
            .genere(2, "RT|DR|TE", "tipo di modulo").numeroProprio(5, "numero del modulo").soggetto()
            .flag("provenienza da privati");
        l.anche(l.ultimo(), "Privati", RT, "0|-1");
        l.quantita("quantità ad altre operazioni di smaltimento").da("qtaSmalt", "umiSmalt")
            .quantita("quantità a recupero di materia").da("qtaDep", "umiDep")
            .quantita("quantità a recupero di energia").da("qta191", "umi191")
            .quantita("quantità a incenerimento").da("qtaInc", "umiInc")
            .quantita("quantità in discarica").da("qtaDisc", "umiDisc")
            .flag("rifiuto di origine urbana");
        l.anche(l.ultimo(), "discDep", 0, "0|1").flag("pile e accumulatori portatili");
        l.anche(l.ultimo(), "disc191", 0, "0|1");
    }
    {
        Linea l(t, BC);
        l.fonte("ModRif", FUORI);
        l.numeroScheda().codice(6, Dominio::CodiceRifiuto, "codice rifiuto").numeroProprio(5, "numero del modulo")
            .luogo("provincia", "comune");
        l.anche(l.ultimo() - 1, "prvIstat", 0).anche(l.ultimo(), "comIstat", 0);
        l
            .numero(1, "attività", "0|2|4|5|6").da("Privati").quantita("quantità prodotta fuori dall'unità locale").da("qtaMod", "umiMod");
    }
    {
        Linea l(t, BD);
        l.fonte("ModRif", MG);
        l.numeroScheda().codice(6, Dominio::CodiceRifiuto, "codice rifiuto").numeroProprio(4, "numero del modulo MG")
            .numero(2, "tipo di impianto", "00|21|22|23|24|25|26|27|29|30|31|32|33|34").da("Privati").smaltimento();
    }
    {
        Linea l(t, BE);
        l.fonte("ModRif", MG);
        l.numeroScheda().codice(6, Dominio::CodiceRifiuto, "codice rifiuto").numeroProprio(4, "numero del modulo MG")
            .recupero();
        righeOperazioni(l, "RecRif", 0);
    }
    {
        Linea l(t, DA);
        l.fonte("SezInt");
        l.numeroProprio(4, "numero della scheda").codice(6, Dominio::CodiceRifiuto, "codice rifiuto").da("rifCod");
        for (const auto &s : StatiFisici) l.flag(s[1]).da(s[0]);
        l.quantita("quantità intermediata").da("intQta", "intUmi").numero(5, "numero di moduli UO").conta(DB, "UO")
            .numero(5, "numero di moduli UD").conta(DB, "UD");
    }
    {
        Linea l(t, DB);
        l.fonte("ModInt");
        t.colonne << l.proprio("tipoMod", Forma::Numero, Dominio::Valori, 0, nullptr, 0, "1|2", 1);
        l.fonte("ModInt", UO | UD);
        l.numeroScheda().codice(6, Dominio::CodiceRifiuto, "codice rifiuto")
            .genere(2, "UO|UD", "tipo di modulo").numeroProprio(5, "numero del modulo").codice(16, Dominio::Libero, "codice fiscale").da("codFisc")
            .testo(60, "ragione sociale").da("ragSoc").luogo("provincia", "comune");
        l.anche(l.ultimo() - 1, "prvIstat", 0).anche(l.ultimo(), "comIstat", 0);
        l.testo(30, "indirizzo").da("via").testo(6, "numero civico").da("civico")
            .codice(20, Dominio::Nazione, "paese estero").da("nazID").quantita("quantità del modulo").da("qtaMod", "umiMod");
    }
    {
        Linea l(t, RA);
        l.fonte("SezRaee");
        t.colonne << l.proprio("srTipo", Forma::Numero, Dominio::Valori, 0, nullptr, 5, "1|2", 1);
        l.sezioneRaee(Ruolo::Genere).da("srRAEE").flag("ripartizione stimata").da("srStima").numero(5, "numero di moduli RT").conta(RC, "RT")
            .quantita("quantità consegnata").da("srQta", "srUmi").numero(5, "numero di moduli DR").conta(RD)
            .numero(5, "numero di moduli TE").conta(RC, "TE")
            .flag("attività nell'unità locale").da("srUL").numero(5, "numero di moduli MG").conta(RE)
            .quantita("giacenza al 31/12").da("qtaGiac", "umiGiac").quantita("quantità a smaltimento").da("qtaSmalt", "umiSmalt")
            .quantita("quantità a recupero di materia").da("qtaRecMat", "umiRecMat")
            .quantita("quantità a preparazione per il riutilizzo").da("qtaAppInt", "umiAppInt")
            .quantita("quantità a recupero di energia").da("qtaRecEner", "umiRecEner");
    }
    {
        Linea l(t, RB);
        l.fonte("RecRaee");
        l.sezioneRaee().codice(6, Dominio::CodiceRifiuto, "codice rifiuto").da("rifCod")
            .valori(2, "DR|PR|PP|  ", "posizione").anche(8, "Posizione", TRA, "1|2|3|1", nullptr, "DR|PR|PP|")
            .quantita("quantità").da("qta", "umi");   // a blank position reads as "DR"; "DR" is written
    }
    for (int tipo : {RC, RD, RE, RF}) {
        Linea l(t, tipo);
        l.fonte("ModRaee", tipo == RC ? quint16(RT | TE) : tipo == RD ? DR : MG);
        l.sezioneRaee().codice(6, Dominio::CodiceRifiuto, "codice rifiuto");
        if (tipo != RF) l.da("rifCod");   // the MG modules' code once
        if (tipo == RC) {
            l.genere(2, "RT|TE", "tipo di modulo").numeroProprio(5, "numero del modulo").soggetto().numero(1, "provenienza", "0|1|2");
            l.anche(l.ultimo(), "Privati", RT, "0|-1|2", nullptr, "0|1|2");
            l.numero(1, Dominio::Trattamento, "tipologia di trattamento").da("discDep", nullptr, RT);
            t.colonne << l.proprio("tipoMod", Forma::Numero, Dominio::Valori, 0, nullptr, 0, "1|2|3|4", 1);
        } else if (tipo == RD) {
            l.numeroProprio(5, "numero del modulo").soggetto().operazioni();
        } else if (tipo == RE) {
            l.numeroProprio(5, "numero del modulo MG").smaltimento();
        } else {
            l.numeroProprio(5, "numero del modulo MG").recupero();
            righeOperazioni(l, "RecModRaee", DR);
        }
    }
    {
        Linea l(t, VC);
        l.fonte("SezVfu");
        t.colonne << l.proprio("vfuTipo", Forma::Numero, Dominio::Valori, 0, nullptr, 5, "1|2|3", 1);
        l.sezioneVeicoli(Ruolo::Genere).quantita("quantità consegnata a terzi").da("qtaTerzi", "umiTerzi")
            .numero(5, "numero di moduli RT").conta(VE, "RT").numero(5, "numero di moduli DR").conta(VF)
            .numero(5, "numero di moduli TE").conta(VE, "TE").numero(5, "numero di moduli MG").conta(VG)
            .fisso("0", "riservato").ruolo(Ruolo::Riservato)
            .quantita("quantità a smaltimento in proprio").da("qtaProprio", "umiProprio", FRA)
            .quantita("quantità a recupero di materia in proprio").da("qtaPost80", "umiPost80", FRA)
            .quantita("quantità a reimpiego in proprio").da("qtaProprio", "umiProprio", AUT | ROT)
            .quantita("quantità a smaltimento presso terzi").da("qtaSmalt", "umiSmalt")
            .quantita("quantità a recupero di materia presso terzi").da("qtaRecMat", "umiRecMat")
            .quantita("quantità a recupero di energia presso terzi").da("qtaRecEner", "umiRecEner")
            .quantita("giacenza al 31/12").da("qtaGiac", "umiGiac")
            .quantita("veicoli immatricolati prima del 1980").da("qtaPre80", "umiPre80", AUT)
            .quantita("veicoli immatricolati dal 1980").da("qtaPost80", "umiPost80", AUT)
            .quantita("rifiuto 160104 in giacenza").da("qta104", "umi104", AUT);
    }
    {
        Linea l(t, VD);
        l.fonte("RecVfu");
        l.sezioneVeicoli().valori(2, "RT|PP", "origine").anche(6, "Posizione", 0, "1|2", nullptr, "RT|PP")
            .codice(6, Dominio::CodiceRifiuto, "codice rifiuto").da("rifCod").quantita("quantità").da("qta", "umi");
    }
    for (int tipo : {VE, VF, VG, VH}) {
        Linea l(t, tipo);
        l.fonte("ModVfu", tipo == VE ? quint16(RT | TE) : tipo == VF ? DR : MG);
        l.sezioneVeicoli().codice(6, Dominio::CodiceRifiuto, "codice rifiuto");
        if (tipo != VH) l.da("rifCod");   // the MG modules' code once
        if (tipo == VE) {
            l.genere(2, "RT|TE", "tipo di modulo").numeroProprio(5, "numero del modulo")
                .flag("provenienza da privati");
            l.anche(l.ultimo(), "Privati", RT, "0|-1").soggetto()
                .numero(1, Dominio::Trattamento, "tipologia di trattamento").da("discDep", nullptr, RT);
            t.colonne << l.proprio("tipoMod", Forma::Numero, Dominio::Valori, 0, nullptr, 0, "1|2|3|4", 1);
        } else if (tipo == VF) {
            l.numeroProprio(5, "numero del modulo").soggetto().operazioni();
        } else if (tipo == VG) {
            l.numeroProprio(5, "numero del modulo MG").smaltimento();
        } else {
            l.numeroProprio(5, "numero del modulo MG").recupero();
            righeOperazioni(l, "RecModVfu", DR);
        }
    }
    {
        Linea l(t, IA);
        l.fonte("SezImb");
        l.quantita("quantità consegnata a terzi").da("qtaTerzi", "umiTerzi").numero(5, "numero di moduli RT").conta(IC, "RT")
            .numero(5, "numero di moduli DR").conta(ID).numero(5, "numero di moduli TE").conta(IC, "TE")
            .numero(5, "numero di moduli MG").conta(IE).quantita("giacenza al 31/12").da("qtaGiac", "umiGiac");
    }
    {
        Linea l(t, IB);
        l.fonte("RecImb");
        l.codice(6, Dominio::CodiceRifiuto, "codice rifiuto").da("rifCod").numero(1, "alluminio o acciaio", "0|1").da("allAcc")
            .valori(2, "RC|RX|P1|PP", "posizione").anche(7, "Posizione", 0, "1|2|3|4", nullptr, "RC|RX|P1|PP").quantita("quantità").da("qta", "umi");
    }
    for (int tipo : {IC, ID, IE, IF}) {
        Linea l(t, tipo);
        l.fonte("ModImb", tipo == IC ? quint16(RT | TE) : tipo == ID ? DR : MG);
        l.codice(6, Dominio::CodiceRifiuto, "codice rifiuto");
        if (tipo != IF) l.da("rifCod");   // the MG modules' code once
        if (tipo == IC) {
            l.genere(2, "RT|TE", "tipo di modulo").numeroProprio(5, "numero del modulo").soggetto()
                .numero(1, "superficie pubblica o privata", "0|1|2");
            l.anche(l.ultimo(), "mbFlag", RT, "1|2");
            l.numero(1, Dominio::Trattamento, "tipologia di trattamento").da("discDep", nullptr, RT);
            t.colonne << l.proprio("tipoMod", Forma::Numero, Dominio::Valori, 0, nullptr, 0, "1|2|3|4", 1);
        } else if (tipo == ID) {
            l.numeroProprio(5, "numero del modulo").soggetto(true).operazioni();
        } else if (tipo == IE) {
            l.numeroProprio(5, "numero del modulo MG").smaltimento();
        } else {
            l.numeroProprio(5, "numero del modulo MG").recupero();
            righeOperazioni(l, "RecModImb", DR);
        }
    }
    {
        // Materials: the 25 slots of each section, by its map of columns.
        Linea l(t, MA);
        l.genere(3, "RIF|IMB|TRA|AUT|ROT|FRA", "sezione").numero(2, "categoria").ruolo(Ruolo::Scheda);
        for (int k = 0; k < 25; ++k) l.quantita("quantità di materiale");
        struct Mappa { const char *tabella; quint16 tipi; std::array<int, 25> colonne; };
        static constexpr Mappa mappe[] = {
            {"SezAnag", 0, {1, 2, 3, 4, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 0, 16, 21, 22, 23, 24}},
            {"SezImb", 0, {0, 0, 0, 0, 0, 0, 2, 1, 3, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 7}},
            {"SezRaee", TRA, {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 7}},
            {"SezVfu", AUT | ROT | FRA, {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 0, 8}},
            {"SezVfu", ROT | FRA, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0}}};
        for (const Mappa &m : mappe) {
            l.fonte(m.tabella, m.tipi);
            for (int k = 0; k < 25; ++k)
                if (const int n = m.colonne[size_t(k)]) {
                    const int campo = 7 + 2 * k;   // after type, prefix, section and category
                    l.anche(campo, colonnaMateriale(true, n), m.tipi).anche(campo + 1, colonnaMateriale(false, n), m.tipi, nullptr, colonnaMateriale(true, n));
                }
        }
    }
    // The quick test of a list of small whole numbers.
    for (Colonna &c : t.colonne) {
        if (c.dominio != Dominio::Valori || !c.valori) continue;
        quint64 m = 0;
        bool piccoli = true;
        for (const QByteArray &v : QByteArray(c.valori).split('|')) {
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < -1 || n > 62) piccoli = false;
            else m |= quint64(1) << (n + 1);
        }
        if (piccoli) c.piccoli = m;
    }
    return t;
}

const Tracciato &tracciato()
{
    static const Tracciato t = costruisci();
    return t;
}

} // namespace

const QList<Campo> &campi(int tipo)
{
    static const QList<Campo> nessuno;
    return tipo >= 0 && tipo < NumeroRecord ? tracciato().campi[size_t(tipo)] : nessuno;
}

const QList<Colonna> &colonne() { return tracciato().colonne; }

const Campo *campoDi(int tipo, Ruolo ruolo)
{
    for (const Campo &c : campi(tipo))
        if (c.ruolo == ruolo) return &c;
    return nullptr;
}

int classeOggetto(int tipo)
{
    switch (tipo) {
    case BE: return BD;
    case RF: return RE;
    case VH: return VG;
    case IF: return IE;
    default: return tipo;
    }
}

int schedaDi(int tipo)
{
    switch (tipo) {
    case BB: case BC: case BD: case BE: return BA;
    case DB: return DA;
    case IB: case IC: case ID: case IE: case IF: return IA;
    case RB: case RC: case RD: case RE: case RF: return RA;
    case VD: case VE: case VF: case VG: case VH: return VC;
    default: return -1;
    }
}

const Colonna *sorgente(int tipo, int campo, const char *tabella, qint64 genere)
{
    // Found once for each record, field, table and kind (one thread, as always).
    static QHash<QByteArray, const Colonna *> trovate;
    const int k = genere > 0 && genere < 16 ? int(genere) : 0;
    QByteArray chiave = QByteArray(tabella).toLower();
    chiave += char(tipo);
    chiave += char(campo);
    chiave += char(k);
    const auto it = trovate.constFind(chiave);
    if (it != trovate.constEnd()) return *it;
    const Colonna *trovata = nullptr;
    for (const Colonna &c : colonne()) {
        if (c.record != tipo || c.campo != campo || qstricmp(c.tabella, tabella) != 0) continue;
        if (c.tipi != 0 && !(k > 0 && (c.tipi & (1u << k)))) continue;
        trovata = &c;
        break;
    }
    trovate.insert(chiave, trovata);
    return trovata;
}

int campoDellaColonna(int tipo, const char *tabella, const char *colonna)
{
    for (const Colonna &c : colonne())
        if (c.record == tipo && c.campo > 0 && qstricmp(c.tabella, tabella) == 0 && qstricmp(c.colonna, colonna) == 0)
            return c.campo;
    return 0;
}

const char *testoDi(const Colonna &c, qint64 valore)
{
    if (!c.testi || !c.valori) return nullptr;
    // The texts are kept for the life of the program, one per value.
    static QHash<QPair<const char *, qint64>, QByteArray> cache;
    const auto k = qMakePair(c.testi, valore);
    auto it = cache.constFind(k);
    if (it == cache.constEnd()) {
        const QList<QByteArray> v = QByteArray(c.valori).split('|'), t = QByteArray(c.testi).split('|');
        QByteArray trovato;
        // The first text of a value is the one written (a value may be read from several).
        for (int i = 0; i < v.size() && i < t.size() && trovato.isEmpty(); ++i)
            if (v.at(i).toLongLong() == valore && !v.at(i).isEmpty()) trovato = t.at(i);
        it = cache.insert(k, trovato);
    }
    return it->isEmpty() ? nullptr : it->constData();
}

QString chiaveRigaScheda(const char *tabella, const Value &rifCod, const Value &posizione, const Value &allAcc)
{
    const bool imballaggi = qstricmp(tabella, "RecImb") == 0;
    if (!imballaggi && qstricmp(tabella, "RecRaee") != 0 && qstricmp(tabella, "RecVfu") != 0) return QString();
    const QString codice = rifCod.isNull() ? QString() : rifCod.toString().trimmed();
    const QString p = posizione.isNull() ? QStringLiteral("0") : posizione.toString();
    QString k = codice + QLatin1Char('|') + p;
    if (imballaggi && codice == QLatin1String(CodiceImballaggiMetallici) && !posizione.isNull() && posizione.toLong() > 2)
        k += !allAcc.isNull() && allAcc.toLong() != 0 ? QStringLiteral("|alluminio") : QStringLiteral("|acciaio");
    return k;
}

QList<const Colonna *> colonneDi(const char *tabella, qint64 tipo)
{
    QList<const Colonna *> out;
    for (const Colonna &c : colonne()) {
        if (qstricmp(c.tabella, tabella) != 0) continue;
        if (tipo != 0 && c.tipi != 0 && !(tipo >= 0 && tipo < 16 && (c.tipi & (1u << tipo)))) continue;
        out << &c;
    }
    return out;
}

QString elencoColonne(const char *tabella)
{
    QStringList nomi;
    for (const Colonna &c : colonne()) {
        if (qstricmp(c.tabella, tabella) != 0) continue;
        const QString n = QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(c.colonna);
        if (!nomi.contains(n, Qt::CaseInsensitive)) nomi << n;
    }
    return nomi.join(QStringLiteral(", "));
}

// ---- Reference lists ----------------------------------------------------------------------

bool Riferimenti::carica(Connection &cn, DbError *errore)
{
    caricati = false;
    rifiuti.clear();
    rifiutiNumerici.clear();
    nazioni.clear();
    idNazioni.clear();
    nomiNazioni.clear();
    trattamenti = 1;
    auto leggi = [&](const char *sql, auto riga) {
        Comando c;
        if (c.prepara(cn, QString::fromLatin1(sql)) && c.perOgniRiga({}, riga)) return true;
        if (errore) *errore = c.errore();
        return false;
    };
    if (!leggi("SELECT rifCod FROM Rifiuti", [&](const Comando &r) {
            const QString c = r.valore(0).toString();
            rifiuti.insert(c);
            bool numero = c.size() == 6;
            for (const QChar k : c) numero = numero && k >= QLatin1Char('0') && k <= QLatin1Char('9');
            if (numero) rifiutiNumerici.insert(c.toInt());
        }))
        return false;
    // The first of equal names in name order, as the import finds a country by its name.
    if (!leggi("SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc, nazID", [&](const Comando &r) {
            const qint64 id = r.valore(0).toLong();
            idNazioni.insert(id);
            nomiNazioni.insert(id, r.valore(1).toString().trimmed());
            const QString n = r.valore(1).toString().trimmed().toUpper();
            if (!n.isEmpty() && !nazioni.contains(n)) nazioni.insert(n, id);
        }))
        return false;
    int righe = 0;
    if (!leggi("SELECT COUNT(*) FROM Codici WHERE codType = 91", [&](const Comando &r) { righe = int(r.valore(0).toLong()); }))
        return false;
    trattamenti = qMax(righe, 1);
    caricati = true;
    return true;
}

// ---- Values -------------------------------------------------------------------------------

namespace {

const QString &testoValori(const char *valori)
{
    static QHash<const char *, QString> cache;
    auto it = cache.find(valori);
    if (it == cache.end()) {
        // Each value once (a value may be read from several texts).
        QStringList v;
        for (const QString &x : QString::fromUtf8(valori).split(QLatin1Char('|')))
            if (!v.contains(x)) v << x;
        it = cache.insert(valori, v.join(QStringLiteral(", ")));
    }
    return *it;
}

// Whether `testo` is one of the values "a|b|c".
bool tra(const char *valori, QByteArrayView testo)
{
    if (!valori) return true;
    const char *p = valori;
    for (;;) {
        const char *fine = std::strchr(p, '|');
        const qsizetype n = fine ? fine - p : qsizetype(std::strlen(p));
        if (n == testo.size() && std::memcmp(p, testo.data(), size_t(n)) == 0) return true;
        if (!fine) return false;
        p = fine + 1;
    }
}

QString comeTesto(const Value &v, Forma forma)
{
    switch (v.type()) {
    case Value::Type::Null: return QStringLiteral("(vuoto)");
    case Value::Type::Currency: {
        // As the sheets show it: a quantity with three decimals (four when it has them),
        // a number without any.
        const Currency c = v.toCurrency();
        if (forma == Forma::Quantita) return itfmt::fixed(c, c.raw % 10 ? 4 : 3);
        return itfmt::fixed(c, c.raw % Currency::Scale ? 4 : 0, false);
    }
    case Value::Type::Double: return QString::number(v.toDouble(), 'g', 15);   // as SQLite writes it
    case Value::Type::Date: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    default: return v.toString();
    }
}

bool rifiuta(Difetto *d, const Value &v, const QString &motivo, Forma forma = Forma::Testo)
{
    if (d) {
        d->testo = v.isText();
        d->valore = comeTesto(v, forma);
        d->motivo = motivo;
    }
    return false;
}

// A whole number as stored: false for a text, a date, a number with a fraction (4.5 is
// no kind of module and 12.5 no count of months: it is refused, never rounded into one),
// or a double that is not finite or beyond the range of the fixed-point values.
bool intero(const Value &v, qint64 *out)
{
    switch (v.type()) {
    case Value::Type::Null: *out = 0; return true;
    case Value::Type::Bool: *out = v.toBool() ? 1 : 0; return true;
    case Value::Type::Long: *out = v.toLong(); return true;
    case Value::Type::Currency: {
        const Currency c = v.toCurrency();
        if (c.raw % Currency::Scale != 0) return false;
        *out = c.raw / Currency::Scale;
        return true;
    }
    case Value::Type::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d) || std::fabs(d) > 9.0e14 || d != std::trunc(d)) return false;
        *out = qint64(d);
        return true;
    }
    default: return false;
    }
}

// The characters of a text that the file cannot hold (outside Windows-1252), and its
// length in the file.
bool testoScrivibile(const QString &s, int larghezza, bool codice, QString *motivo)
{
    // A line end inside a text would end the file's line: the windows never store one,
    // and removing it would write another name.
    if (s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'))) {
        *motivo = QStringLiteral("contiene un ritorno a capo, che il campo del file non può contenere");
        return false;
    }
    if (caratteri(s) > larghezza) {
        *motivo = QStringLiteral("il campo vi ha %1 caratteri e %2 non può essere accorciato")
                      .arg(larghezza)
                      .arg(codice ? QStringLiteral("un codice") : QStringLiteral("il testo"));
        return false;
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.unicode() < 0x80) continue;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) cp = QChar::surrogateToUcs4(c, s.at(++i));
        if (unicodeToCp1252(cp) < 0) {
            // A letter with a mark that composes into one of the code page is fine.
            const QString composto = s.normalized(QString::NormalizationForm_C);
            bool ok = true;
            for (const QChar k : composto)
                if (k.unicode() >= 0x80 && unicodeToCp1252(k.unicode()) < 0) ok = false;
            if (ok) return true;
            *motivo = QStringLiteral("contiene il carattere \"%1\", che il file non può rappresentare").arg(QString::fromUcs4(&cp, 1));
            return false;
        }
    }
    return true;
}

const char *const OperazioniR = "R1|R2|R3|R4|R5|R6|R7|R8|R9|R10|R11|R12|R13";
const char *const OperazioniDMG = "D2|D3|D4|D6|D7|D8|D9|D10|D11|D13|D14|D15";
const char *const OperazioniD = "D1|D2|D3|D4|D5|D6|D7|D8|D9|D10|D11|D12|D13|D14|D15";
const char *const CategorieRaee = "14|21|22|23|24|25|26";

} // namespace

bool valoreAmmesso(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d)
{
    return (rif.caricati && giudizio(c, osservato(v), osservato(collegato), rif)) || esamina(c, v, collegato, rif, d);
}

bool esamina(const Colonna &c, const Value &v, const Value &collegato, const Riferimenti &rif, Difetto *d)
{

    // The unit of a quantity matters only beside a quantity that is not zero (a zero is
    // written with the unit "0").
    if (c.forma == Forma::Unita) {
        bool zero = collegato.isNull();
        if (!zero) {
            const Value::Type t = collegato.type();
            if (t == Value::Type::Currency) zero = collegato.toCurrency().isZero();
            else if (t == Value::Type::Long || t == Value::Type::Bool) zero = collegato.toLong() == 0;
        }
        if (zero) return true;
        qint64 u = 0;
        const bool numero = !v.isNull() && intero(v, &u) && (v.type() != Value::Type::Double || double(u) == v.toDouble())
                            && (v.type() != Value::Type::Currency || v.toCurrency().raw % Currency::Scale == 0);
        if (c.dominio == Dominio::Tonnellate) {
            if (numero && u == 2) return true;
            return rifiuta(d, v, QStringLiteral("la quantità è memorizzata in tonnellate e la sua unità deve essere 2 (t)"));
        }
        if (numero && (u == 1 || u == 2)) return true;
        return rifiuta(d, v, QStringLiteral("l'unità di misura di una quantità diversa da zero è 1 (kg) o 2 (t)"));
    }

    switch (c.dominio) {
    case Dominio::Valori: {
        // A stored value of a list is a number (a module's kind, a position, a class).
        qint64 x = 0;
        if (!intero(v, &x)) return rifiuta(d, v, QStringLiteral("non è un numero intero"));
        const QByteArray n = QByteArray::number(x);
        if (tra(c.valori, n) || tra(c.valori, n.rightJustified(c.larghezza, '0'))) return true;
        return rifiuta(d, v, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
    }
    case Dominio::Nazione: {
        qint64 id = 0;
        if (!intero(v, &id)) return rifiuta(d, v, QStringLiteral("non è il numero di un paese"));
        if (id == 0) return true;
        const auto nome = rif.nomiNazioni.constFind(id);
        if (nome == rif.nomiNazioni.constEnd()) return rifiuta(d, v, QStringLiteral("non è un paese dell'elenco dei paesi esteri"));
        // The file carries the country's name from the list: it must fit its field.
        QString motivo;
        if (!testoScrivibile(*nome, c.larghezza, true, &motivo)) {
            if (d) {
                d->testo = true;
                d->valore = *nome;
                d->motivo = motivo;
            }
            return false;
        }
        return true;
    }
    case Dominio::CodiceRifiuto: {
        const QString t = v.isNull() ? QString() : v.toString();
        if (t.isEmpty()) return rifiuta(d, v, QStringLiteral("manca il codice del rifiuto"));
        if (rif.rifiuti.contains(t)) return true;
        return rifiuta(d, v, QStringLiteral("non è un codice del catalogo dei rifiuti"));
    }
    case Dominio::OperazioniR:
    case Dominio::OperazioniD: {
        if (v.isNull()) return true;
        if (!v.isText()) return rifiuta(d, v, QStringLiteral("non è un elenco di operazioni"));
        const QString t = v.toString();
        const int quante = c.dominio == Dominio::OperazioniR ? 13 : 15;
        for (const QChar k : t)
            if (k != QLatin1Char('0') && k != QLatin1Char('1'))
                return rifiuta(d, v, QStringLiteral("l'elenco delle operazioni autorizzate ammette solo 0 e 1"));
        if (t.size() > quante)
            return rifiuta(d, v, QStringLiteral("l'elenco ha più delle %1 operazioni previste").arg(quante));
        return true;
    }
    case Dominio::OperazioneDR:
    case Dominio::OperazioneMG: {
        if (!v.isText()) return rifiuta(d, v, QStringLiteral("non è un codice di operazione"));
        const QByteArray t = v.toString().toLatin1();
        if (c.dominio == Dominio::OperazioneDR) {
            if (tra(OperazioniR, t) || tra(OperazioniD, t)) return true;
            return rifiuta(d, v, QStringLiteral("le operazioni ammesse sono R1-R13 e D1-D15"));
        }
        qint64 posizione = 0;
        if (!intero(collegato, &posizione) || posizione < 1 || posizione > 3) return true;   // the Posizione is refused on its own
        if (posizione == 1 ? tra(OperazioniR, t) : tra(OperazioniDMG, t)) return true;
        return rifiuta(d, v, posizione == 1 ? QStringLiteral("le operazioni di recupero ammesse sono R1-R13")
                                            : QStringLiteral("le operazioni di smaltimento ammesse sono D2, D3, D4, D6-D11, D13, D14 e "
                                                             "D15 (D1, D5 e D12 sono la quantità in discarica)"));
    }
    default: break;
    }

    switch (c.forma) {
    case Forma::Testo:
    case Forma::Codice: {
        if (v.isNull()) return true;
        if (v.type() == Value::Type::Date || v.type() == Value::Type::Double) return rifiuta(d, v, QStringLiteral("non è un testo"));
        QString motivo;
        if (!testoScrivibile(v.toString(), c.larghezza, c.forma == Forma::Codice, &motivo)) return rifiuta(d, v, motivo);
        return true;
    }
    case Forma::Flag: {
        qint64 x = 0;
        if (!intero(v, &x)) return rifiuta(d, v, QStringLiteral("non è un valore sì/no"));
        return true;
    }
    case Forma::Data: {
        if (v.isNull()) return true;
        if (v.type() == Value::Type::Date) {
            const QDate g = v.toDateTime().date();
            // The file's dates have four digits of year, and the import reads a year
            // before 100 as no date.
            if (g.isValid() && g.year() >= 100 && g.year() <= 9999) return true;
        }
        if (v.isText() && v.toString().trimmed().isEmpty()) return true;
        return rifiuta(d, v, QStringLiteral("non è una data valida"));
    }
    case Forma::Quantita: {
        Currency q;
        switch (v.type()) {
        case Value::Type::Null: return true;
        case Value::Type::Currency: q = v.toCurrency(); break;
        case Value::Type::Long:
        case Value::Type::Bool: {
            const qint64 x = v.toLong();
            if (x > 999999999999LL || x < -999999999999LL) return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(CifreQuantita));
            q = Currency::fromInt(x);
            break;
        }
        case Value::Type::Double: {
            // A real no whole number of ten-thousandths: finer than the file's three
            // decimals, unless it is beyond the field.
            const double x = v.toDouble();
            if (std::isfinite(x) && x >= 0 && x < double(dieciAlla(CifreQuantita + 4)))
                return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo tre decimali"));
            return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(CifreQuantita));
        }
        default: return rifiuta(d, v, QStringLiteral("non è una quantità"));
        }
        if (!quantitaScrivibile(q))
            return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo %1 cifre intere e nessun segno").arg(CifreQuantita),
                           Forma::Quantita);
        if (q.raw % 10 != 0) return rifiuta(d, v, QStringLiteral("una quantità vi ha al massimo tre decimali"), Forma::Quantita);
        return true;
    }
    case Forma::Numero: {
        qint64 x = 0;
        if (!intero(v, &x)) return rifiuta(d, v, QStringLiteral("non è un numero intero"));
        if (c.dominio == Dominio::Trattamento) {
            if (x >= 0 && x < rif.trattamenti) return true;
            return rifiuta(d, v, QStringLiteral("non è una tipologia di trattamento dell'elenco"));
        }
        if (c.dominio == Dominio::CategoriaRaee) {
            if (tra(CategorieRaee, QByteArray::number(x))) return true;
            return rifiuta(d, v, QStringLiteral("non è una categoria RAEE"));
        }
        if (x < 0 || x >= qint64(dieciAlla(c.larghezza)))
            return rifiuta(d, v, c.larghezza == 1 ? QStringLiteral("il campo vi ha una cifra e nessun segno")
                                                  : QStringLiteral("il campo vi ha %1 cifre e nessun segno").arg(c.larghezza),
                           Forma::Numero);
        return true;
    }
    default: return true;
    }
}

// ---- The rows of a statement ------------------------------------------------------------

int ControlloRighe::aggiungi(const Comando &c, const char *tabella, const char *prefisso, const char *chiave, quint16 tipi)
{
    return aggiungi([&](const char *nome) { return c.colonna(nome); }, tabella, prefisso, chiave, tipi);
}

int ControlloRighe::aggiungi(const std::function<int(const char *)> &colonna, const char *tabella, const char *prefisso,
                             const char *chiave, quint16 tipi)
{
    Gruppo g;
    if (chiave) g.chiave = colonna(chiave);
    auto indice = [&](const char *nome) {
        if (!nome) return -1;
        const QByteArray n = QByteArray(prefisso) + nome;
        return colonna(n.constData());
    };
    for (const Colonna &col : colonne()) {
        if (qstricmp(col.tabella, tabella) != 0) continue;
        if (col.tipi != 0 && !(col.tipi & tipi)) continue;
        const Voce v{&col, indice(col.colonna), indice(col.collegata)};
        if (v.indice < 0 || (col.collegata && v.collegata < 0)) {
            const QString n = QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(v.indice < 0 ? col.colonna : col.collegata);
            if (!g.mancanti.contains(n)) g.mancanti << n;
            continue;
        }
        maxIndice_ = std::max({maxIndice_, v.indice, v.collegata, g.chiave});
        for (int k = 0; k < 16; ++k)
            if (col.tipi == 0 || (k > 0 && (col.tipi & (1u << k)))) g.perTipo[size_t(k)].push_back(v);
    }
    gruppi_.push_back(std::move(g));
    return int(gruppi_.size()) - 1;
}

void ControlloRighe::nuovaRiga() const
{
    if (segno_.size() < size_t(maxIndice_ + 1)) {
        segno_.assign(size_t(maxIndice_ + 1), 0);
        letti_.resize(size_t(maxIndice_ + 1));
    }
    if (++riga_ == 0) {   // the marks went round: start them again
        std::fill(segno_.begin(), segno_.end(), 0);
        riga_ = 1;
    }
}

QStringList ControlloRighe::mancanti() const
{
    QStringList m;
    for (const Gruppo &g : gruppi_) m << g.mancanti;
    return m;
}

// ---- Lines --------------------------------------------------------------------------------
//
// The import's whole-file check reads every line through here once: the fields are
// looked at where they stand in the line (views, no copies), and a text is made only
// for a refusal, for a country name that is not blank and for the operation lists.

namespace {

using Vista = QByteArrayView;

// Whether a field holds exactly the text `s` (compared without measuring the literal
// again: this runs for most fields of every line).
template <size_t N>
bool uguale(Vista t, const char (&s)[N])
{
    return t.size() == qsizetype(N - 1) && std::memcmp(t.data(), s, N - 1) == 0;
}

bool soloCifre(Vista t)
{
    if (t.isEmpty()) return false;
    for (const char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a text of digits (soloCifre).
int valoreCifre(Vista t)
{
    int v = 0;
    for (const char c : t) v = v * 10 + (c - '0');
    return v;
}

bool quantitaNelFile(Vista t)
{
    if (t.size() != 11) return false;
    const char *d = t.data();
    if (d[7] != ',') return false;
    for (int i = 0; i < 11; ++i)
        if (i != 7 && unsigned(d[i] - '0') > 9u) return false;
    return true;
}

bool zeroNelFile(Vista t) { return uguale(t, "0000000,000"); }

Vista senzaSpazi(Vista t)
{
    qsizetype i = 0, j = t.size();
    while (i < j && t.at(i) == ' ') ++i;
    while (j > i && t.at(j - 1) == ' ') --j;
    return t.sliced(i, j - i);
}

// Whether a code is in the waste catalogue, the field compared as it stands (a code
// is six characters, none of them blank), without a copy of it.
bool nelCatalogo(const QSet<QString> &rifiuti, Vista t)
{
    constexpr int larghezza = 6;   // a waste code
    if (t.size() > larghezza) return false;
    char16_t testo[larghezza];
    for (qsizetype i = 0; i < t.size(); ++i) testo[i] = char16_t(static_cast<unsigned char>(t.at(i)));
    return rifiuti.contains(QString::fromRawData(reinterpret_cast<const QChar *>(testo), t.size()));
}

// Whether a list of operations ("R1,R3,R13": the letter, then 1 to `ultima` without
// zeros on the left, separated by commas) is well formed; on refusal *ripetuta names
// an operation given twice (empty when the list is malformed).
bool elencoOperazioni(Vista elenco, char lettera, int ultima, QByteArray *ripetuta)
{
    quint32 viste = 0;
    qsizetype i = 0;
    for (;;) {
        const qsizetype inizio = i;
        while (i < elenco.size() && elenco.at(i) != ',') ++i;
        // Blanks around an item are read as none.
        const Vista op = senzaSpazi(elenco.sliced(inizio, i - inizio));
        if (op.size() < 2 || op.size() > 3 || op.at(0) != lettera || op.at(1) == '0' || !soloCifre(op.sliced(1))) return false;
        const int n = valoreCifre(op.sliced(1));
        if (n < 1 || n > ultima) return false;
        if (viste & (1u << n)) {
            *ripetuta = op.toByteArray();
            return false;
        }
        viste |= 1u << n;
        if (i == elenco.size()) return true;
        ++i;   // the comma
    }
}

QString motivoForma(const Campo &c)
{
    switch (c.forma) {
    case Forma::Numero:
        return c.larghezza == 1 ? QStringLiteral("non è una cifra") : QStringLiteral("non è un numero di %1 cifre").arg(c.larghezza);
    case Forma::Flag: return QStringLiteral("un valore sì/no è 1 o 0");
    case Forma::Quantita: return QStringLiteral("una quantità è scritta con sette cifre, la virgola e tre decimali");
    default: return QString();
    }
}

} // namespace

bool rigaAmmessa(int tipo, const QByteArray &rigaIntera, const Riferimenti &rif, DifettoCampo *d)
{
    const QList<Campo> &lista = campi(tipo);
    const Vista riga(rigaIntera);
    auto testoDi = [&](const Campo &c) {
        const qsizetype inizio = qMin<qsizetype>(c.posizione - 1, riga.size());
        return riga.sliced(inizio, qMin<qsizetype>(c.larghezza, riga.size() - inizio));
    };
    auto rifiuto = [&](const Campo &c, const QString &motivo) {
        if (d) {
            d->numero = c.numero;
            d->posizione = c.posizione;
            d->larghezza = c.larghezza;
            d->testo = testoDi(c).toByteArray();
            d->motivo = motivo;
            d->nome = QString::fromUtf8(c.nome);
        }
        return false;
    };
    if (lista.isEmpty()) return true;
    // Every field holds text, and a ";" follows it.
    for (const Campo &c : lista) {
        if (c.posizione - 1 + c.larghezza > riga.size()) break;
        const Vista t = riga.sliced(c.posizione - 1, c.larghezza);
        for (const char k : t) {
            const auto b = static_cast<unsigned char>(k);
            if (b < 32 || b == 127)
                return rifiuto(c, QStringLiteral("contiene un carattere di controllo (codice %1), che nessun campo ammette").arg(int(b)));
        }
        const qsizetype dopo = c.posizione - 1 + c.larghezza;
        if (dopo < riga.size() && riga.at(dopo) != ';') {
            if (d) {
                d->numero = c.numero;
                d->posizione = int(dopo) + 1;
                d->larghezza = 1;
                d->testo = riga.sliced(dopo, 1).toByteArray();
                d->motivo = QStringLiteral("dopo ogni campo il tracciato vuole il separatore \";\"");
                d->nome = QStringLiteral("separatore dopo il campo: ") + QString::fromUtf8(c.nome);
            }
            return false;
        }
    }
    // What a field may hold on this line beyond its own list (a module of another kind
    // writing zeros there, another section's category, an empty slot's letter) is not
    // judged here: the line comes back from the export's writer exactly as the import reads
    // it, or the check refuses the declaration naming the field (impVerifica.h).
    Vista quantita;   // the quantity before a unit
    for (int i = 1; i < lista.size(); ++i) {   // the type was looked up already
        const Campo &c = lista.at(i);
        if (c.posizione - 1 + c.larghezza > riga.size()) break;   // a shorter record of its type (AB)
        const Vista t = riga.sliced(c.posizione - 1, c.larghezza);
        if (i < 4) {
            // The year and the key of the declaration: the year is checked on AA; the
            // fiscal code and the export's id are the key, compared line by line.
            if (i == 1 && !soloCifre(t)) return rifiuto(c, motivoForma(c));
            continue;
        }
        switch (c.forma) {
        case Forma::Fisso:
            if (t != Vista(c.valori)) return rifiuto(c, QStringLiteral("il campo vale sempre \"%1\"").arg(QString::fromLatin1(c.valori)));
            break;
        case Forma::Testo: break;
        case Forma::Numero:
            if (!soloCifre(t)) return rifiuto(c, motivoForma(c));
            if (c.dominio == Dominio::CategoriaRaee) {
                if (!tra(CategorieRaee, t)) return rifiuto(c, QStringLiteral("non è una categoria RAEE"));
            } else if (c.dominio == Dominio::Trattamento) {
                if (valoreCifre(t) >= rif.trattamenti)
                    return rifiuto(c, QStringLiteral("non è una tipologia di trattamento dell'elenco"));
            } else if (c.dominio == Dominio::Valori) {
                if (!tra(c.valori, t))
                    return rifiuto(c, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
            }
            break;
        case Forma::Flag:
            if (!uguale(t, "0") && !uguale(t, "1")) return rifiuto(c, motivoForma(c));
            break;
        case Forma::Data: {
            if (uguale(t, "        ") || uguale(t, "00000000")) break;
            // A real day of the years the import reads (100-9999; the year of a date is
            // written with four digits).
            const QDate g = soloCifre(t) ? QDate(valoreCifre(t.first(4)), valoreCifre(t.sliced(4, 2)), valoreCifre(t.sliced(6, 2)))
                                         : QDate();
            if (!g.isValid() || g.year() < 100)
                return rifiuto(c, QStringLiteral("non è una data valida (anno, mese e giorno: aaaammgg, o spazi)"));
            break;
        }
        case Forma::Quantita:
            if (!quantitaNelFile(t)) return rifiuto(c, motivoForma(c));
            quantita = t;
            break;
        case Forma::Unita:
            if (!uguale(t, "0") && !uguale(t, "1") && !uguale(t, "2"))
                return rifiuto(c, QStringLiteral("l'unità di misura è 1 (kg), 2 (t) o 0 accanto a una quantità zero"));
            if (uguale(t, "0") && !zeroNelFile(quantita))
                return rifiuto(c, QStringLiteral("una quantità diversa da zero ha l'unità 1 (kg) o 2 (t)"));
            break;
        case Forma::Codice:
            switch (c.dominio) {
            case Dominio::CodiceRifiuto:
                if (!nelCatalogo(rif.rifiuti, t)) {
                    return rifiuto(c, senzaSpazi(t).isEmpty() ? QStringLiteral("manca il codice del rifiuto")
                                                              : QStringLiteral("non è un codice del catalogo dei rifiuti"));
                }
                break;
            case Dominio::Nazione: {
                const Vista nome = senzaSpazi(t);
                if (nome.isEmpty()) break;   // Italy
                const QString n = fromCp1252(nome.toByteArray()).toUpper();
                if (n == QLatin1String("ITALIA") || rif.nazioni.contains(n)) break;
                return rifiuto(c, QStringLiteral("non è un paese dell'elenco dei paesi esteri"));
            }
            case Dominio::OperazioniR:
            case Dominio::OperazioniD: {
                const Vista elenco = senzaSpazi(t);
                if (elenco.isEmpty()) break;
                const bool r = c.dominio == Dominio::OperazioniR;
                QByteArray ripetuta;
                if (!elencoOperazioni(elenco, r ? 'R' : 'D', r ? 13 : 15, &ripetuta)) {
                    if (!ripetuta.isEmpty())
                        return rifiuto(c, QStringLiteral("l'operazione %1 è ripetuta").arg(QString::fromLatin1(ripetuta)));
                    return rifiuto(c, r ? QStringLiteral("le operazioni di recupero sono R1-R13, separate da virgole")
                                        : QStringLiteral("le operazioni di smaltimento sono D1-D15, separate da virgole"));
                }
                break;
            }
            case Dominio::Valori:
                if (!tra(c.valori, t))
                    return rifiuto(c, QStringLiteral("non è tra i valori ammessi (%1)").arg(testoValori(c.valori)));
                break;
            default: break;
            }
            break;
        }
    }
    return true;
}

QString leggibile(QByteArrayView testo)
{
    const QString t = fromCp1252(testo.toByteArray());
    QString s;
    s.reserve(t.size());
    for (const QChar c : t) {
        if (c.unicode() < 32 || c.unicode() == 127)
            s += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            s += c;
    }
    return s;
}

QString descriviDifetto(int tipo, const DifettoCampo &d)
{
    return QStringLiteral("Record %1, campo n. %2 (posizione %3, %4): trovato \"%5\": %6.")
        .arg(QString::fromLatin1(nomeRecord(tipo)))
        .arg(d.numero)
        .arg(d.posizione)
        .arg(d.nome, leggibile(d.testo), d.motivo);
}

// The column names "msQta01".."msQta24" and "msUmi01".."msUmi24", made once.
const char *colonnaMateriale(bool quantita, int n)
{
    static const auto nomi = [] {
        std::array<std::array<QByteArray, 25>, 2> a;
        for (int k = 1; k <= 24; ++k) {
            const QByteArray num = QByteArray::number(k).rightJustified(2, '0');
            a[0][size_t(k)] = "msUmi" + num;
            a[1][size_t(k)] = "msQta" + num;
        }
        return a;
    }();
    return nomi[quantita ? 1 : 0][size_t(n)].constData();
}

} // namespace tracciato

// ---- The normal forms -----------------------------------------------------------------------

namespace tracciato {

namespace {

QByteArray aLarghezza(QByteArray s, int n)
{
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
}

// An operation list in order of its numbers, without blanks; as found when it is not one.
QByteArray elencoNormale(QByteArrayView t, int larghezza)
{
    QList<QPair<int, QByteArray>> voci;
    for (const QByteArray &v : t.toByteArray().split(',')) {
        const QByteArray x = v.trimmed();
        if (x.isEmpty()) {
            if (voci.isEmpty() && t.trimmed().isEmpty()) break;
            return t.toByteArray();
        }
        bool ok = false;
        const int n = x.mid(1).toInt(&ok);
        if (!ok || x.size() < 2) return t.toByteArray();
        voci << qMakePair(n, x);
    }
    std::stable_sort(voci.begin(), voci.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QByteArray s;
    for (const auto &v : voci) {
        if (!s.isEmpty()) s += ',';
        s += v.second;
    }
    return s.size() <= larghezza ? aLarghezza(s, larghezza) : t.toByteArray();
}

QByteArray maiuscolo(QByteArrayView t)
{
    const QString s = fromCp1252(t.toByteArray());
    QString u;
    for (const QChar c : s) {
        const QString k = QString(c).toUpper();
        u += k.size() == 1 ? k : QString(c);
    }
    const QByteArray b = toCp1252(u);
    return b.size() == t.size() ? b : t.toByteArray();
}

} // namespace

QByteArray campoNormale(const Campo &c, QByteArrayView t)
{
    if (c.ruolo == Ruolo::Esportazione) return QByteArray(t.size(), ' ');
    switch (c.forma) {
    case Forma::Data:
        if (t == QByteArrayView("00000000")) return QByteArray(8, ' ');
        break;
    case Forma::Testo:
    case Forma::Codice: {
        if (c.dominio == Dominio::OperazioniR || c.dominio == Dominio::OperazioniD) return elencoNormale(t, int(t.size()));
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == ' ') ++i;
        QByteArray s = aLarghezza(t.sliced(i).toByteArray(), int(t.size()));
        if (c.dominio == Dominio::Nazione) {
            s = maiuscolo(s);
            // Italy is written blank.
            if (s.trimmed() == "ITALIA") s.fill(' ');
        }
        return s;
    }
    default: break;
    }
    return t.toByteArray();
}

namespace {

struct RigaLetta {
    QByteArray testo;   // fields in their normal form
    int tipo = -1;
    int origine = -1;
};

QByteArrayView campoDiLinea(const RigaLetta &l, const Campo *c);
void scriviTesto(RigaLetta &l, const Campo *c, QByteArrayView t);

// A place the import reads through the table of renumbered municipalities: its successor,
// with the successor's C.A.P. where the line has one.
void luogoOdierno(RigaLetta &l, const Campo &comune, const comChanged &comuni)
{
    const QList<Campo> &lista = campi(l.tipo);
    const Campo &provincia = lista.at(comune.numero - 2);
    const QByteArrayView p = campoDiLinea(l, &provincia), c = campoDiLinea(l, &comune);
    bool okP = false, okC = false;
    const int prv = p.toByteArray().toInt(&okP), com = c.toByteArray().toInt(&okC);
    if (!okP || !okC) return;
    const Campo *cap = comune.cap ? &lista.at(comune.cap - 1) : nullptr;
    const QByteArray capLetto = cap ? campoDiLinea(l, cap).toByteArray() : QByteArray();
    const auto oggi = comuni.find(Value(prv), Value(com), Value(QString::fromLatin1(capLetto)));
    if (oggi[0].toLong() == prv && oggi[1].toLong() == com) return;
    auto numero = [](const Value &v, int cifre) { return QByteArray::number(v.toLong()).rightJustified(cifre, '0'); };
    scriviTesto(l, &provincia, numero(oggi[0], provincia.larghezza));
    scriviTesto(l, &comune, numero(oggi[1], comune.larghezza));
    if (cap) scriviTesto(l, cap, aLarghezza(toCp1252(oggi[2].toString()), cap->larghezza));
}

// A RAEE row's position: a TRA sheet reads a blank one as the text its value is written
// with ("DR"); a CR sheet's rows have none (the export writes blanks).
void posizioneRaee(RigaLetta &l)
{
    const int n = campoDellaColonna(RB, "RecRaee", "Posizione");
    if (n <= 0) return;
    const Campo &posizione = campi(RB).at(n - 1);
    if (campoDiLinea(l, campoDi(RB, Ruolo::Scheda)) != QByteArrayView("TRA")) {
        scriviTesto(l, &posizione, QByteArray(posizione.larghezza, ' '));
        return;
    }
    if (campoDiLinea(l, &posizione).trimmed().isEmpty()) {
        const Colonna *c = sorgente(RB, n, "RecRaee", 1);
        if (const char *t = c ? testoDi(*c, 1) : nullptr) scriviTesto(l, &posizione, aLarghezza(t, posizione.larghezza));
    }
}

// The fields of a line in their normal form (a line of another length stays as it is).
RigaLetta lineaNormale(const QByteArray &riga, int origine, const comChanged *comuni)
{
    RigaLetta l;
    l.origine = origine;
    l.testo = riga;
    l.tipo = riga.size() >= 2 ? numeroRecord(riga.left(2)) : -1;
    if (l.tipo < 0 || !lunghezzaAmmessa(l.tipo, riga.size())) return l;
    QByteArrayView quantita;
    for (const Campo &c : campi(l.tipo)) {
        const int p = c.posizione - 1;
        if (p + c.larghezza > riga.size()) break;   // the short AB
        const QByteArrayView t(riga.constData() + p, c.larghezza);
        QByteArray n;
        if (c.forma == Forma::Unita && quantita == QByteArrayView("0000000,000")) n = "0";
        else n = campoNormale(c, t);
        if (c.forma == Forma::Quantita) quantita = t;
        std::memcpy(l.testo.data() + p, n.constData(), size_t(c.larghezza));
    }
    if (comuni)
        for (const Campo &c : campi(l.tipo))
            if (c.dominio == Dominio::Comune) luogoOdierno(l, c, *comuni);
    if (l.tipo == RB) posizioneRaee(l);
    // The import reads nothing of AB: what its short form holds is compared.
    if (l.tipo == AB) l.testo.truncate(LunghezzaABBreve);
    return l;
}

QByteArrayView campoDiLinea(const RigaLetta &l, const Campo *c)
{
    if (!c || c->posizione - 1 + c->larghezza > l.testo.size()) return {};
    return QByteArrayView(l.testo.constData() + c->posizione - 1, c->larghezza);
}

// `t` (of the field's width) into the field.
void scriviTesto(RigaLetta &l, const Campo *c, QByteArrayView t)
{
    if (!c || c->posizione - 1 + c->larghezza > l.testo.size() || t.size() != c->larghezza) return;
    std::memcpy(l.testo.data() + c->posizione - 1, t.data(), size_t(c->larghezza));
}

void scriviNumero(RigaLetta &l, const Campo *c, qint64 n)
{
    if (!c || c->posizione - 1 + c->larghezza > l.testo.size()) return;
    const QByteArray t = QByteArray::number(n).rightJustified(c->larghezza, '0', true);
    std::memcpy(l.testo.data() + c->posizione - 1, t.constData(), size_t(c->larghezza));
}

// The field of a record giving the kind of its module (before its number), nullptr when
// the record has none.
const Campo *genereModulo(int tipo)
{
    const Campo *g = campoDi(tipo, Ruolo::Genere), *n = campoDi(tipo, Ruolo::Numero);
    return g && n && g->numero < n->numero ? g : nullptr;
}

// The waste code a line is about (its first waste code field), empty when none.
QByteArrayView codiceDiLinea(const RigaLetta &l)
{
    if (l.tipo < 0) return {};
    for (const Campo &c : campi(l.tipo))
        if (c.dominio == Dominio::CodiceRifiuto) return campoDiLinea(l, &c);
    return {};
}

// A group of lines that sorts as one: an object (a module with its lines) or a sheet.
struct Gruppo {
    QList<RigaLetta> righe;
    QByteArray chiave;   // what the group is (class, kind, code): only groups of one key sort
    bool ordinabile = false;
    QByteArray confronto() const
    {
        QByteArray t;
        for (const RigaLetta &l : righe) t += l.testo + '\n';
        return t;
    }
};

// The numbers of a line blanked to zeros (so that groups compare by what they hold).
void azzeraNumero(RigaLetta &l)
{
    if (l.tipo >= 0) scriviNumero(l, campoDi(l.tipo, Ruolo::Numero), 0);
}

// Sorts the runs of consecutive groups of one key by their text.
void ordinaGruppi(QList<Gruppo> &g)
{
    int i = 0;
    while (i < g.size()) {
        int j = i + 1;
        if (g[i].ordinabile)
            while (j < g.size() && g[j].ordinabile && g[j].chiave == g[i].chiave) ++j;
        if (j - i > 1)
            std::stable_sort(g.begin() + i, g.begin() + j, [](const Gruppo &a, const Gruppo &b) { return a.confronto() < b.confronto(); });
        i = j;
    }
}

// The lines of a sheet (its own line first, then its children): its modules in order and
// renumbered.
QList<RigaLetta> schedaNormale(QList<RigaLetta> righe)
{
    if (righe.isEmpty()) return righe;
    QList<Gruppo> gruppi;
    Gruppo testa;
    testa.righe << righe.first();
    gruppi << testa;
    for (int i = 1; i < righe.size(); ++i) {
        RigaLetta l = righe[i];
        const Campo *numero = l.tipo >= 0 ? campoDi(l.tipo, Ruolo::Numero) : nullptr;
        if (!numero || l.testo.size() != lunghezzaRecord(l.tipo)) {
            Gruppo g;
            g.righe << l;
            gruppi << g;
            continue;
        }
        const int classe = classeOggetto(l.tipo);
        const Campo *genere = genereModulo(l.tipo);
        QByteArray chiave = QByteArray::number(classe) + '|' + campoDi(l.tipo, Ruolo::Numero)->nome + '|' +
                            campoDiLinea(l, genere).toByteArray() + '|' + codiceDiLinea(l).toByteArray();
        const QByteArray numeroTesto = campoDiLinea(l, numero).toByteArray();
        // The lines of one object follow each other with the same number.
        if (!gruppi.isEmpty() && gruppi.last().ordinabile && gruppi.last().chiave == chiave) {
            const RigaLetta &prima = gruppi.last().righe.first();
            if (campoDiLinea(prima, campoDi(prima.tipo, Ruolo::Numero)).toByteArray() == numeroTesto) {
                gruppi.last().righe << l;
                continue;
            }
        }
        Gruppo g;
        g.chiave = chiave;
        g.ordinabile = true;
        g.righe << l;
        gruppi << g;
    }
    // Compared without their numbers, then numbered again by class and kind.
    for (Gruppo &g : gruppi)
        if (g.ordinabile)
            for (RigaLetta &l : g.righe) azzeraNumero(l);
    ordinaGruppi(gruppi);
    QHash<QByteArray, qint64> contatori;
    QList<RigaLetta> out;
    for (Gruppo &g : gruppi) {
        if (g.ordinabile) {
            const RigaLetta &p = g.righe.first();
            const QByteArray k = QByteArray::number(classeOggetto(p.tipo)) + '|' + campoDiLinea(p, genereModulo(p.tipo)).toByteArray();
            const qint64 n = ++contatori[k];
            for (RigaLetta &l : g.righe) scriviNumero(l, campoDi(l.tipo, Ruolo::Numero), n);
        }
        out << g.righe;
    }
    return out;
}

// A row line of zero quantity that a module line of its code follows: the export writes
// one there for a code without rows (its class from the code lists), and the import drops
// it, so only its code and quantity are its own.
void righeDiZero(QList<RigaLetta> &righe)
{
    for (int i = 0; i + 1 < righe.size(); ++i) {
        RigaLetta &l = righe[i];
        const RigaLetta &dopo = righe.at(i + 1);
        if (l.tipo < 0 || dopo.tipo < 0 || schedaDi(l.tipo) < 0 || campoDi(l.tipo, Ruolo::Numero) ||
            !campoDi(dopo.tipo, Ruolo::Numero) || schedaDi(dopo.tipo) != schedaDi(l.tipo) ||
            l.testo.size() != lunghezzaRecord(l.tipo) || codiceDiLinea(l).isEmpty() || codiceDiLinea(l) != codiceDiLinea(dopo))
            continue;
        const QList<Campo> &lista = campi(l.tipo);
        const auto q = std::find_if(lista.begin(), lista.end(), [](const Campo &c) { return c.forma == Forma::Quantita; });
        if (q == lista.end() || campoDiLinea(l, &*q) != QByteArrayView("0000000,000")) continue;
        for (const Campo &c : lista)
            if (c.ruolo == Ruolo::Dato && c.dominio != Dominio::CodiceRifiuto && c.forma != Forma::Quantita && c.forma != Forma::Unita)
                scriviTesto(l, &c, QByteArray(c.larghezza, ' '));
    }
}

// The lines of one declaration (from its AA line).
QList<RigaLetta> dichiarazioneNormale(QList<RigaLetta> righe)
{
    righeDiZero(righe);
    // Declaration-level lines and sheets (a sheet line with the lines that follow it and
    // belong to it).
    QList<Gruppo> gruppi;
    for (const RigaLetta &l : righe) {
        const int scheda = l.tipo >= 0 ? schedaDi(l.tipo) : -1;
        bool figlia = false;
        if (!gruppi.isEmpty() && gruppi.last().ordinabile) {
            const int aperta = gruppi.last().righe.first().tipo;
            if (scheda >= 0) {
                figlia = scheda == aperta;
            } else if (l.tipo == MA) {
                const QByteArray sezione = l.testo.mid(41, 3);
                figlia = (sezione == "IMB" && aperta == IA) || (sezione == "TRA" && aperta == RA) ||
                         ((sezione == "AUT" || sezione == "ROT" || sezione == "FRA") && aperta == VC);
            }
        }
        if (figlia) {
            gruppi.last().righe << l;
            continue;
        }
        Gruppo g;
        g.righe << l;
        if (l.tipo == BA || l.tipo == DA || l.tipo == IA || l.tipo == RA || l.tipo == VC || l.tipo == AU || l.tipo == AR) {
            g.ordinabile = true;
            g.chiave = QByteArray::number(l.tipo);
        }
        gruppi << g;
    }
    // Each sheet with its modules in their normal form, then compared without the sheet's
    // own number (the same on its children).
    for (Gruppo &g : gruppi) {
        if (!g.ordinabile) continue;
        g.righe = schedaNormale(g.righe);
        scriviNumero(g.righe.first(), campoDi(g.righe.first().tipo, Ruolo::Numero), 0);
        for (int i = 1; i < g.righe.size(); ++i) {
            const Campo *s = campoDi(g.righe[i].tipo, Ruolo::Scheda);
            if (s && s->forma == Forma::Numero && s->larghezza == 4) scriviNumero(g.righe[i], s, 0);
        }
    }
    ordinaGruppi(gruppi);
    QHash<int, qint64> contatori;
    QList<RigaLetta> out;
    for (Gruppo &g : gruppi) {
        if (g.ordinabile) {
            const int tipo = g.righe.first().tipo;
            const qint64 n = ++contatori[tipo];
            // The sheet's own number, and the sheet's number on its children; the
            // modules keep theirs.
            scriviNumero(g.righe.first(), campoDi(tipo, Ruolo::Numero), n);
            for (int i = 1; i < g.righe.size(); ++i) {
                const Campo *s = campoDi(g.righe[i].tipo, Ruolo::Scheda);
                if (s && s->forma == Forma::Numero && s->larghezza == 4) scriviNumero(g.righe[i], s, n);
            }
        }
        out << g.righe;
    }
    return out;
}

} // namespace

QList<RigaNormale> formaNormale(const QList<QByteArray> &righe, const comChanged *comuni)
{
    QList<RigaNormale> out;
    int i = 0;
    if (!righe.isEmpty() && righe.first().startsWith("XX")) {
        // The header: its tag and record version, and the sender (positions 220-457).
        QByteArray t = righe.first();
        if (t.size() >= 457) {
            for (int k = 14; k < 219 && k < t.size(); ++k) t[k] = ' ';
            for (int k = 457; k < t.size(); ++k) t[k] = ' ';
        }
        out << RigaNormale{t, 0};
        i = 1;
    }
    while (i < righe.size()) {
        QList<RigaLetta> dichiarazione;
        int j = i;
        do {
            dichiarazione << lineaNormale(righe.at(j), j, comuni);
            ++j;
        } while (j < righe.size() && !righe.at(j).startsWith("AA"));
        for (const RigaLetta &l : dichiarazioneNormale(dichiarazione)) out << RigaNormale{l.testo, l.origine};
        i = j;
    }
    return out;
}

} // namespace tracciato
