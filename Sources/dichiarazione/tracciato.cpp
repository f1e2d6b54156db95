#include "tracciato.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>
#include "comChanged.h"
#include "comando.h"
#include "cp1252.h"
#include "itformat.h"
#include "lookups.h"
#include "modello.h"
#include "sqldb.h"
#include <sqlite3.h>

namespace tracciato {

// ---- Record types -------------------------------------------------------------------------

namespace {
// Each record type: its length, its key's rule, its rank in a declaration and its sheet's
// record. The length is checked against its fields when the list is built; the key of a
// record whose rule is PerCampi is the span of its fields (chiaveDaCampi).
struct DefRecord {
    const char *nome;
    int lunghezza;
    int chiave;
    int rango;
    int scheda;
};
constexpr int Imb = ChiaveImballaggi, Mat = ChiaveMateriali;
constexpr int PerCampi = 1;   // the key its fields give
constexpr int C = PerCampi;
constexpr DefRecord Record_[NumeroRecord] = {
    {"AA", 338, ChiaveNessuna, 0, -1}, {"AB", 257, C, 1, -1},   {"BA", 217, C, 4, -1},    {"BB", 310, C, 4, BA},
    {"BC", 83, C, 4, BA},             {"BD", 245, C, 4, BA},   {"BE", 268, C, 4, BA},   {"DA", 93, C, 6, -1},
    {"DB", 221, C, 6, DA},            {"RA", 160, C, 8, -1},   {"RB", 72, C, 8, RA},    {"RC", 240, C, 8, RA},
    {"RD", 469, C, 8, RA},            {"RE", 245, C, 8, RA},   {"RF", 271, C, 8, RA},   {"VC", 225, C, 9, -1},
    {"VD", 69, C, 9, VC},             {"VE", 237, C, 9, VC},   {"VF", 466, C, 9, VC},   {"VG", 242, C, 9, VC},
    {"VH", 268, C, 9, VC},            {"IA", 93, Imb, 7, -1},  {"IB", 67, Imb, 7, IA},  {"IC", 233, Imb, 7, IA},
    {"ID", 464, Imb, 7, IA},          {"IE", 238, Imb, 7, IA}, {"IF", 264, Imb, 7, IA}, {"MA", 398, Mat, -1, -1},
    {"AU", 327, C, 2, -1},            {"AR", 201, C, 3, -1}};

// The key of a line of these fields: from its year through the last field it shares with
// the line before it in its declaration (the year, the declarant, the export id, and what
// it repeats of its sheet, the fields of role Scheda).
int chiaveDaCampi(const QList<Campo> &campi)
{
    int inizio = 0, fine = 0;
    for (const Campo &c : campi) {
        switch (c.ruolo) {
        case Ruolo::Anno: inizio = c.posizione; [[fallthrough]];
        case Ruolo::Dichiarante:
        case Ruolo::Esportazione:
        case Ruolo::Scheda: fine = c.posizione + c.larghezza; break;
        default: break;
        }
    }
    return inizio > 0 ? fine - inizio : ChiaveEstranea;
}
// The rank of an MA line of no section of the list: after every other line.
constexpr int RangoUltimo = 9;
} // namespace

const char *nomeRecord(int tipo) { return tipo >= 0 && tipo < NumeroRecord ? Record_[tipo].nome : ""; }

int chiaveRecord(int tipo)
{
    // Found once: the check asks it for every line.
    static const std::array<int, NumeroRecord> chiavi = [] {
        std::array<int, NumeroRecord> k{};
        for (int t = 0; t < NumeroRecord; ++t) k[size_t(t)] = Record_[t].chiave == PerCampi ? chiaveDaCampi(campi(t)) : Record_[t].chiave;
        return k;
    }();
    return tipo >= 0 && tipo < NumeroRecord ? chiavi[size_t(tipo)] : ChiaveEstranea;
}

int chiaveDichiarazione()
{
    static const int k = chiaveDaCampi(campi(AA));
    return k;
}

int posizioneDopoTipo()
{
    static const int p = campi(AA).at(1).posizione;
    return p;
}

int posizioneChiave()
{
    static const int p = campoDi(AA, Ruolo::Anno)->posizione;
    return p;
}

int rangoRecord(int tipo, QByteArrayView sezione)
{
    if (tipo < 0 || tipo >= NumeroRecord) return RangoUltimo + 1;
    if (tipo != MA) return Record_[tipo].rango;
    const SezioneMateriali *m = sezioneMateriali(sezione);
    return m ? m->rango : RangoUltimo;
}

int numeroRecord(QByteArrayView nome)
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

constexpr quint16 OgniGenere = 0xFFFE;                           // every kind, 1 .. 15

struct Tracciato {
    std::array<QList<Campo>, NumeroRecord> campi;
    QList<Colonna> colonne;
    QList<Campo> testata;
    QList<SezioneMateriali> materiali;
    QList<Colonna> nonScritte;
    QList<Colonna> riletti;
};

// Appends the fields of a line in order, each with its ";" after it, and the stored
// columns written into them (`da` names the source of the field added last).
class Linea {
public:
    Linea(Tracciato &t, int tipo) : t_(t), tipo_(tipo)
    {
        aggiungi(2, Forma::Fisso, Dominio::Libero, tipo == Testata ? "XX" : nomeRecord(tipo), "tipo record").ruolo(Ruolo::Tipo);
        if (tipo == Testata) return;
        numero(4, "anno della dichiarazione").ruolo(Ruolo::Anno);
        codice(16, Dominio::Libero, "codice fiscale del dichiarante").ruolo(Ruolo::Dichiarante);
        testo(15, "identificativo dell'esportazione").ruolo(Ruolo::Esportazione);
    }
    ~Linea()
    {
        if (tipo_ == Testata) {
            t_.testata = campi_;
            return;
        }
        Q_ASSERT(pos_ - 1 == lunghezzaRecord(tipo_));
        t_.campi[size_t(tipo_)] = campi_;
    }
    // The header's own line (its type "XX", then its fields).
    static constexpr int Testata = -1;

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
    // The field of ordinal `numero` added so far.
    const Campo &campo(int numero) const { return campi_.at(numero - 1); }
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
    // The sheet a line of a RIF or INT sheet belongs to: its number and its waste code.
    Linea &schedaDellaRiga()
    {
        numero(4, "numero della scheda").ruolo(Ruolo::Scheda);
        return codice(6, Dominio::CodiceRifiuto, "codice rifiuto").ruolo(Ruolo::Scheda);
    }
    Linea &genere(int n, const char *valori, const char *nome, const char *generi = nullptr)
    {
        return this->valori(n, valori, nome).ruolo(Ruolo::Genere).generi(generi);
    }
    // The kinds of row the texts of the field added last stand for.
    Linea &generi(const char *generi)
    {
        campi_.last().generi = generi;
        return *this;
    }
    // The two fields added last (a quantity and its unit) are the slot of an operation.
    Linea &slot(int operazione, char lettera)
    {
        for (qsizetype i = campi_.size() - 2; i < campi_.size(); ++i) {
            campi_[i].operazione = quint8(operazione);
            campi_[i].lettera = lettera;
        }
        return *this;
    }
    // A field of the header written from a column of Setup (the sender).
    Linea &mittente(int n, const char *colonna, const char *nome, bool codice = false)
    {
        aggiungi(n, codice ? Forma::Codice : Forma::Testo, Dominio::Libero, nullptr, nome).ruolo(Ruolo::Mittente);
        campi_.last().colonna = colonna;
        return *this;
    }
    // The field of the sender added last is one the header cannot go without.
    Linea &richiesto()
    {
        campi_.last().richiesto = true;
        return *this;
    }

    Linea &testo(int n, const char *nome) { return aggiungi(n, Forma::Testo, Dominio::Libero, nullptr, nome); }
    Linea &codice(int n, Dominio d, const char *nome) { return aggiungi(n, Forma::Codice, d, nullptr, nome); }
    Linea &valori(int n, const char *valori, const char *nome) { return aggiungi(n, Forma::Codice, Dominio::Valori, valori, nome); }
    Linea &numero(int n, const char *nome, const char *valori = nullptr)
    {
        return aggiungi(n, Forma::Numero, valori ? Dominio::Valori : Dominio::Libero, valori, nome);
    }
    Linea &numero(int n, Dominio d, const char *nome) { return aggiungi(n, Forma::Numero, d, nullptr, nome); }
    Linea &flag(const char *nome) { return aggiungi(LarghezzaFlag, Forma::Flag, Dominio::Libero, nullptr, nome); }
    Linea &data(const char *nome) { return aggiungi(LarghezzaData, Forma::Data, Dominio::Libero, nullptr, nome); }
    Linea &fisso(const char *testo, const char *nome) { return aggiungi(int(qstrlen(testo)), Forma::Fisso, Dominio::Libero, testo, nome); }
    // A quantity with its unit (two fields).
    Linea &quantita(const char *nome)
    {
        aggiungi(LarghezzaQuantita, Forma::Quantita, Dominio::Libero, nullptr, nome);
        return aggiungi(LarghezzaUnita, Forma::Unita, Dominio::Libero, nullptr, nome);
    }
    Linea &quantitaSola(const char *nome) { return aggiungi(LarghezzaQuantita, Forma::Quantita, Dominio::Libero, nullptr, nome); }
    Linea &luogo(const char *provincia, const char *comune)
    {
        aggiungi(3, Forma::Numero, Dominio::Provincia, nullptr, provincia);
        aggiungi(3, Forma::Numero, Dominio::Comune, nullptr, comune);
        // The two halves of the place name each other.
        campi_[campi_.size() - 2].coppia = campi_.last().numero;
        campi_.last().coppia = campi_[campi_.size() - 2].numero;
        return *this;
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
        // The class goes into the line beside a landfill quantity alone: without one the
        // line holds class 0.
        rilettoAltrimenti("discDep", MG, Dominio::ClasseDiscarica, "qtaDep");
        rilettoAltrimenti("disc191", MG, Dominio::ClasseDiscarica, "qta191");
        // Their units have no field: the file takes these two quantities in tonnes.
        t_.colonne << proprio("umiDep", Forma::Unita, Dominio::Tonnellate, MG, "qtaDep", 0, nullptr, 1);
        t_.colonne << proprio("umi191", Forma::Unita, Dominio::Tonnellate, MG, "qta191", 0, nullptr, 1);
        // The disposal operations of the block, in slot order (D1, D5 and D12 are the
        // landfill's).
        for (int n : {2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15})
            quantita(nomeOperazione("quantità D" + QByteArray::number(n))).slot(n, 'D');
        return *this;
    }
    // The recovery block of an MG module: thirteen R quantities and the two stocks.
    Linea &recupero()
    {
        for (int n = 1; n <= UltimaOperazioneR; ++n) quantita(nomeOperazione("quantità R" + QByteArray::number(n))).slot(n, 'R');
        quantita("giacenza al 31/12 da avviare a recupero").da("qtaMod", "umiMod", MG);
        return quantita("giacenza al 31/12 da avviare a smaltimento").da("qtaSmalt", "umiSmalt", MG);
    }
    // The fifteen slots of a DR module's operations.
    Linea &operazioni()
    {
        // Slots 1 to 13 hold an R or a D operation (their letter follows the unit); 14 and
        // 15 a D one (there is no R14, R15).
        for (int n = 1; n <= UltimaOperazioneD; ++n) {
            quantita(nomeOperazione("quantità dell'operazione n. " + QByteArray::number(n))).slot(n, n <= UltimaOperazioneR ? 0 : 'D');
            if (n <= UltimaOperazioneR) {
                valori(1, "R|D| ", "lettera dell'operazione");
                campi_.last().operazione = quint8(n);
            }
        }
        return *this;
    }
    // The section of a vehicle or RAEE sheet: the kind of the sheet on its own line, the
    // sheet the line belongs to on the others.
    Linea &sezioneVeicoli(Ruolo r = Ruolo::Scheda)
    {
        return valori(3, "AUT|ROT|FRA", "sezione della scheda veicoli").ruolo(r).generi(r == Ruolo::Genere ? "1|2|3" : nullptr);
    }
    Linea &sezioneRaee(Ruolo r = Ruolo::Scheda)
    {
        valori(3, "TRA|CRR", "sezione della scheda RAEE").ruolo(r).generi(r == Ruolo::Genere ? "1|2" : nullptr);
        numero(2, Dominio::CategoriaRaee, "categoria RAEE");
        return r == Ruolo::Scheda ? ruolo(Ruolo::Scheda) : *this;
    }

    // The column of the kind of the current table's rows (its table's definition names
    // it), with the kinds it may hold; `campo`: the field its text is written into (0: the
    // record's Genere field gives the text, or the kind only chooses the record).
    Linea &colonnaGenere(const char *valori, int campo = 0)
    {
        const int tavola = modello::tavolaDi(tabella_);
        const char *colonna = tavola >= 0 ? modello::defTavola(tavola).genere : nullptr;
        Q_ASSERT(colonna);
        t_.colonne << proprio(colonna, Forma::Numero, Dominio::Valori, 0, nullptr, campo, valori, 1);
        return *this;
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
    // The file carries no `colonna` for the rows of kinds `tipi`, and the import reads it
    // back as one of `valori` (the value it puts there).
    Linea &nonScritta(const char *colonna, quint16 tipi, const char *valori)
    {
        for (const Colonna &x : t_.colonne)
            if (x.record == tipo_ && x.campo > 0 && qstrcmp(x.tabella, tabella_) == 0 && qstrcmp(x.colonna, colonna) == 0) {
                Colonna c = x;
                c.tipi = tipi;
                c.dominio = Dominio::NonScritto;
                c.valori = valori;
                c.testi = nullptr;
                c.collegata = nullptr;
                c.piccoli = 0;
                t_.nonScritte << c;
                break;
            }
        return *this;
    }
    // The file carries `colonna` of the current table otherwise than stored on the rows of
    // kinds `tipi` (Dominio::NonVuoto, ZeroOUno, NomePrivati, ClasseDiscarica), judged with
    // `collegata`: in the field the line writes it into.
    Linea &rilettoAltrimenti(const char *colonna, quint16 tipi, Dominio dominio, const char *collegata = nullptr)
    {
        for (const Colonna &x : t_.colonne)
            if (x.record == tipo_ && x.campo > 0 && qstrcmp(x.tabella, tabella_) == 0 && qstrcmp(x.colonna, colonna) == 0)
                return riletto(x.campo, colonna, tipi, dominio, collegata);
        Q_ASSERT(false);
        return *this;
    }
    // The same for a value the line carries in field `numero` without taking it from the
    // row (the year of every line: Dominio::AnnoDichiarazione).
    Linea &riletto(int numero, const char *colonna, quint16 tipi, Dominio dominio, const char *collegata = nullptr)
    {
        const Campo &f = campi_.at(numero - 1);
        Colonna c;
        c.tabella = tabella_;
        c.colonna = colonna;
        c.forma = f.forma;
        c.larghezza = f.larghezza;
        c.dominio = dominio;
        c.tipi = tipi;
        c.collegata = collegata;
        c.record = qint8(tipo_);
        c.campo = f.numero;
        t_.riletti << c;
        return *this;
    }
    // The ordinal of the line's first field of role `r` (0: none).
    int campoDelRuolo(Ruolo r) const
    {
        for (const Campo &c : campi_)
            if (c.ruolo == r) return c.numero;
        return 0;
    }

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
// the slots of the disposal, recovery and operation blocks. Declared with the MG module's
// recovery line (`l`); those of a DR module belong to the DR line that carries them
// (`recordDR`), which a refusal of one of their values names.
void righeOperazioni(Linea &l, const char *tabella, quint16 tipiDR, int recordDR = -1)
{
    Tracciato &t = l.tracciato();
    l.fonte(tabella, MG);
    t.colonne << l.proprio("Posizione", Forma::Numero, Dominio::Valori, MG, nullptr, 0, "1|2|3", 1);
    t.colonne << l.proprio("Codice", Forma::Codice, Dominio::OperazioneMG, MG, "Posizione", 0, nullptr, 3);
    t.colonne << l.proprio("qta", Forma::Quantita, Dominio::Libero, MG, nullptr, 0, nullptr, 11);
    t.colonne << l.proprio("umi", Forma::Unita, Dominio::Libero, MG, "qta", 0, nullptr, 1);
    if (tipiDR) {
        l.fonte(tabella, tipiDR);
        const qsizetype primo = t.colonne.size();
        t.colonne << l.proprio("Posizione", Forma::Numero, Dominio::PosizioneDR, tipiDR, "Codice", 0, nullptr, 1);
        t.colonne << l.proprio("Codice", Forma::Codice, Dominio::OperazioneDR, tipiDR, nullptr, 0, nullptr, 3);
        t.colonne << l.proprio("qta", Forma::Quantita, Dominio::Libero, tipiDR, nullptr, 0, nullptr, 11);
        t.colonne << l.proprio("umi", Forma::Unita, Dominio::Libero, tipiDR, "qta", 0, nullptr, 1);
        for (qsizetype k = primo; k < t.colonne.size(); ++k) t.colonne[k].record = qint8(recordDR);
    }
    // A row of quantity 0, or of none, is an empty slot of its line: the import adds no row
    // for it.
    for (const Colonna &c : std::as_const(t.colonne))
        if (qstrcmp(c.tabella, tabella) == 0 && qstrcmp(c.colonna, "qta") == 0) {
            Colonna x = c;
            x.dominio = Dominio::QuantitaOperazione;
            t.riletti << x;
        }
}

// The RT module of a packaging, RAEE or vehicle sheet: the check of a foreign module
// without a treatment type holds on a place of province 0, a type 0 and (`privati`: a
// family with a private origin) an origin of 0, never on an empty one, which the file
// writes as 0.
void rtEstero(Linea &l, bool privati)
{
    l.rilettoAltrimenti("prvIstat", RT, Dominio::NonVuoto).rilettoAltrimenti("discDep", RT, Dominio::NonVuoto);
    if (privati) l.rilettoAltrimenti("Privati", RT, Dominio::NonVuoto);
}

// The declaration's own lines: AA, AB, AU, AR.
void dichiarazione(Tracciato &t)
{
    {
        Linea l(t, AA);
        l.fonte("SezAnag").anche(3, "codFisc", 0);
        // Every line carries the year the program writes; the import stores it as the
        // declaration's.
        l.riletto(l.campoDelRuolo(Ruolo::Anno), "saAnno", 0, Dominio::AnnoDichiarazione);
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
}

// The waste sheets: BA to BE.
void rifiuti(Tracciato &t)
{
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
        l.colonnaGenere("1|2|3|4|5");
        l.fonte("ModRif", RT | DR | TE);
        l.schedaDellaRiga()
            .genere(2, "RT|DR|TE", "tipo di modulo", "1|2|3").numeroProprio(5, "numero del modulo").soggetto()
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
        // The checks of a counterpart abroad hold on a place of province 0, never on an
        // empty one; the answers go on every line as no or yes (the RT window answers "SI"
        // on a 1 alone; the DR and TE windows show none); a private persons' name is the
        // import's, from the municipality.
        l.rilettoAltrimenti("prvIstat", RT | DR, Dominio::NonVuoto)
            .rilettoAltrimenti("discDep", RT, Dominio::ZeroOUno)
            .rilettoAltrimenti("disc191", RT, Dominio::ZeroOUno)
            .rilettoAltrimenti("discDep", DR | TE, Dominio::ZeroOUno)
            .rilettoAltrimenti("disc191", DR | TE, Dominio::ZeroOUno)
            .rilettoAltrimenti("ragSoc", RT, Dominio::NomePrivati, "Privati");
    }
    {
        Linea l(t, BC);
        l.fonte("ModRif", FUORI);
        l.schedaDellaRiga().numeroProprio(5, "numero del modulo")
            .luogo("provincia", "comune");
        l.anche(l.ultimo() - 1, "prvIstat", 0).anche(l.ultimo(), "comIstat", 0);
        l
            .numero(1, "attività", "0|2|4|5|6").da("Privati").quantita("quantità prodotta fuori dall'unità locale").da("qtaMod", "umiMod");
    }
    {
        Linea l(t, BD);
        l.fonte("ModRif", MG);
        l.schedaDellaRiga().numeroProprio(4, "numero del modulo MG")
            .numero(2, "tipo di impianto", "00|21|22|23|24|25|26|27|29|30|31|32|33|34").da("Privati").smaltimento();
    }
    {
        Linea l(t, BE);
        l.fonte("ModRif", MG);
        l.schedaDellaRiga().numeroProprio(4, "numero del modulo MG")
            .recupero();
        righeOperazioni(l, "RecRif", 0);
    }
}

// The intermediation sheets: DA and DB.
void intermediazione(Tracciato &t)
{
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
        l.colonnaGenere("1|2");
        l.fonte("ModInt", UO | UD);
        l.schedaDellaRiga()
            .genere(2, "UO|UD", "tipo di modulo", "1|2").numeroProprio(5, "numero del modulo").codice(16, Dominio::Libero, "codice fiscale").da("codFisc")
            .testo(60, "ragione sociale").da("ragSoc").luogo("provincia", "comune");
        l.anche(l.ultimo() - 1, "prvIstat", 0).anche(l.ultimo(), "comIstat", 0);
        l.testo(30, "indirizzo").da("via").testo(6, "numero civico").da("civico")
            .codice(20, Dominio::Nazione, "paese estero").da("nazID").quantita("quantità del modulo").da("qtaMod", "umiMod");
    }
}

// The RAEE sheets: RA to RF.
void raee(Tracciato &t)
{
    {
        Linea l(t, RA);
        l.fonte("SezRaee");
        l.colonnaGenere("1|2", 5);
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
        // A CR sheet's rows have no position in the file: the import puts them in the first,
        // its one section.
        l.nonScritta("Posizione", K2, "1");
    }
    for (int tipo : {RC, RD, RE, RF}) {
        Linea l(t, tipo);
        l.fonte("ModRaee", tipo == RC ? quint16(RT | TE) : tipo == RD ? DR : MG);
        l.sezioneRaee().codice(6, Dominio::CodiceRifiuto, "codice rifiuto");
        if (tipo != RF) l.da("rifCod");   // the MG modules' code once
        if (tipo == RC) {
            l.genere(2, "RT|TE", "tipo di modulo", "1|3").numeroProprio(5, "numero del modulo").soggetto().numero(1, "provenienza", "0|1|2");
            l.anche(l.ultimo(), "Privati", RT, "0|-1|2", nullptr, "0|1|2");
            l.numero(1, Dominio::Trattamento, "tipologia di trattamento").da("discDep", nullptr, RT);
            l.colonnaGenere("1|2|3|4");
            rtEstero(l, true);
        } else if (tipo == RD) {
            l.numeroProprio(5, "numero del modulo").soggetto().operazioni();
        } else if (tipo == RE) {
            l.numeroProprio(5, "numero del modulo MG").smaltimento();
        } else {
            l.numeroProprio(5, "numero del modulo MG").recupero();
            righeOperazioni(l, "RecModRaee", DR, RD);
        }
    }
}

// The vehicle sheets: VC to VH.
void veicoli(Tracciato &t)
{
    {
        Linea l(t, VC);
        l.fonte("SezVfu");
        l.colonnaGenere("1|2|3", 5);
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
            l.genere(2, "RT|TE", "tipo di modulo", "1|3").numeroProprio(5, "numero del modulo")
                .flag("provenienza da privati");
            l.anche(l.ultimo(), "Privati", RT, "0|-1").soggetto()
                .numero(1, Dominio::Trattamento, "tipologia di trattamento").da("discDep", nullptr, RT);
            l.colonnaGenere("1|2|3|4");
            rtEstero(l, true);
        } else if (tipo == VF) {
            l.numeroProprio(5, "numero del modulo").soggetto().operazioni();
        } else if (tipo == VG) {
            l.numeroProprio(5, "numero del modulo MG").smaltimento();
        } else {
            l.numeroProprio(5, "numero del modulo MG").recupero();
            righeOperazioni(l, "RecModVfu", DR, VF);
        }
    }
}

// The packaging sheet: IA to IF.
void imballaggi(Tracciato &t)
{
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
            l.genere(2, "RT|TE", "tipo di modulo", "1|3").numeroProprio(5, "numero del modulo").soggetto()
                .numero(1, "superficie pubblica o privata", "0|1|2");
            l.anche(l.ultimo(), "mbFlag", RT, "1|2");
            l.numero(1, Dominio::Trattamento, "tipologia di trattamento").da("discDep", nullptr, RT);
            l.colonnaGenere("1|2|3|4");
            rtEstero(l, false);
        } else if (tipo == ID) {
            l.numeroProprio(5, "numero del modulo").soggetto(true).operazioni();
        } else if (tipo == IE) {
            l.numeroProprio(5, "numero del modulo MG").smaltimento();
        } else {
            l.numeroProprio(5, "numero del modulo MG").recupero();
            righeOperazioni(l, "RecModImb", DR, ID);
        }
    }
}

// The key the lines below sheet record `foglio` share with the line before them (the
// declaration's for -1): the materials of a section share its sheet's.
int chiaveDelleRighe(const Tracciato &t, int foglio)
{
    if (foglio < 0) return chiaveDaCampi(t.campi[AA]);
    if (Record_[foglio].chiave != PerCampi) return Record_[foglio].chiave;
    for (int r = 0; r < NumeroRecord; ++r)
        if (Record_[r].scheda == foglio) return chiaveDaCampi(t.campi[size_t(r)]);
    return ChiaveEstranea;
}

// The materials line MA and the sections it belongs to.
void righeMateriali(Tracciato &t)
{
    {
        // Materials: the slots of each section, by its map of columns; the sections, with
        // the sheet whose materials each carries.
        struct Sezione { const char *sezione; const char *tabella; quint16 tipi; int foglio; int rango; };
        static constexpr Sezione sezioni[] = {{"RIF", "SezAnag", 0, -1, 5}, {"IMB", "SezImb", 0, IA, 7}, {"TRA", "SezRaee", TRA, RA, 8},
                                              {"AUT", "SezVfu", AUT, VC, 9}, {"ROT", "SezVfu", ROT, VC, 9}, {"FRA", "SezVfu", FRA, VC, 9}};
        static const QByteArray testi = [] {
            QByteArray v;
            for (const Sezione &z : sezioni) v += (v.isEmpty() ? "" : "|") + QByteArray(z.sezione);
            return v;
        }();
        struct Mappa { const char *tabella; quint16 tipi; std::array<quint8, NumeroMateriali> colonne; };
        static constexpr Mappa mappe[] = {
            {"SezAnag", 0, {1, 2, 3, 4, 5, 6, 8, 9, 7, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 0, 16, 21, 22, 23, 24}},
            {"SezImb", 0, {0, 0, 0, 0, 0, 0, 2, 1, 3, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 7}},
            {"SezRaee", TRA, {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 7}},
            {"SezVfu", AUT | ROT | FRA, {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 0, 8}},
            {"SezVfu", ROT | FRA, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0}}};
        Linea l(t, MA);
        l.genere(3, testi.constData(), "sezione").numero(2, "categoria").ruolo(Ruolo::Scheda);
        // The MA line of TRA shares with the line before it only the first digit of its
        // category (the check's materials rule): its key ends at the category's first character.
        int chiaveTra = 0;
        for (const Campo &c : t.campi[AA])
            if (c.ruolo == Ruolo::Anno) chiaveTra = l.campo(l.ultimo()).posizione + 1 - c.posizione;
        const int primo = l.ultimo() + 1;   // the first slot's quantity
        for (int k = 0; k < NumeroMateriali; ++k) l.quantita("quantità di materiale");
        for (const Mappa &m : mappe) {
            l.fonte(m.tabella, m.tipi);
            for (int k = 0; k < NumeroMateriali; ++k)
                if (const int n = m.colonne[size_t(k)]) {
                    const int campo = primo + 2 * k;
                    l.anche(campo, colonnaMateriale(true, n), m.tipi).anche(campo + 1, colonnaMateriale(false, n), m.tipi, nullptr, colonnaMateriale(true, n));
                }
        }
        for (const Sezione &z : sezioni) {
            const int chiave = z.foglio == RA ? chiaveTra : chiaveDelleRighe(t, z.foglio);
            SezioneMateriali x{z.sezione, z.tabella, z.tipi, z.foglio, chiave, z.rango, {}};
            for (const Mappa &m : mappe)
                if (qstrcmp(m.tabella, z.tabella) == 0 && (m.tipi == 0 || z.tipi == 0 || (m.tipi & z.tipi)))
                    for (int k = 0; k < NumeroMateriali; ++k)
                        if (m.colonne[size_t(k)]) x.colonne[size_t(k)] = m.colonne[size_t(k)];
            t.materiali << x;
        }
    }
}

// The header.
void testata(Tracciato &t)
{
    {
        // The header: its fields, each followed by ";".
        Linea l(t, Linea::Testata);
        l.fisso(FormatoFile, "formato del file").ruolo(Ruolo::Formato).fisso("01", "versione del record").ruolo(Ruolo::Versione);
        l.numero(8, "data di scrittura").ruolo(Ruolo::DataScrittura).numero(6, "ora di scrittura").ruolo(Ruolo::OraScrittura);
        l.numero(CifreTotale, "numero di record").ruolo(Ruolo::Totale);
        for (int k = 0; k < NumeroRecord; ++k) l.numero(CifreContatore, "numero di record del tipo").conta(k);
        l.mittente(16, "codFisc", "Codice fiscale", true).richiesto().mittente(60, "ragSoc", "Nome o ragione sociale").richiesto()
            .mittente(30, "via", "Via")
            .mittente(10, "civico", "Civico").mittente(5, "cap", "C.A.P.", true).mittente(30, "comDesc", "Comune")
            .mittente(2, "prvSigla", "Prov.", true).mittente(5, "prefTel", "Prefisso telefonico")
            .mittente(10, "telefono", "N° telefonico").mittente(60, "email", "E-Mail");
        l.testo(30, "campo di controllo").ruolo(Ruolo::Controllo);
    }
}

// The quick test of a list of small whole numbers.
void valoriPiccoli(Tracciato &t)
{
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
}

// The kinds a table's rows may be (bits 1 .. 15): the values of its kind column, or of its
// parent's for rows that take their parent's kind; 0 for a table without kinds.
quint16 generiDellaTabella(const Tracciato &t, const char *tabella)
{
    int tavola = modello::tavolaDi(tabella);
    if (tavola >= 0 && !modello::defTavola(tavola).genere) tavola = modello::defTavola(tavola).tavolaPadre;
    if (tavola < 0 || !modello::defTavola(tavola).genere) return 0;
    const char *nome = modello::defTavola(tavola).nome, *colonna = modello::defTavola(tavola).genere;
    for (const Colonna &c : t.colonne) {
        if (c.tipi != 0 || c.dominio != Dominio::Valori || qstrcmp(c.tabella, nome) != 0 || qstrcmp(c.colonna, colonna) != 0)
            continue;
        quint16 m = 0;
        for (const QByteArray &v : QByteArray(c.valori).split('|'))
            if (const int k = v.toInt(); k > 0 && k < 16) m |= quint16(1u << k);
        return m;
    }
    return 0;
}

// The values the layout writes for some kinds of their table's rows, on the rows of every
// other kind: nonScritte(). A unit goes with its quantity, which is judged; the values
// the lines name explicitly are kept.
void valoriNonScritti(Tracciato &t)
{
    QHash<QPair<QByteArray, QByteArray>, quint16> coperti;   // table and column → the kinds written or named
    for (const QList<Colonna> *l : {&t.colonne, &t.nonScritte})
        for (const Colonna &c : *l) coperti[qMakePair(QByteArray(c.tabella), QByteArray(c.colonna))] |= c.tipi ? c.tipi : OgniGenere;
    QList<Colonna> generati;
    for (const Colonna &c : t.colonne) {
        if (c.forma == Forma::Unita || c.tipi == 0) continue;
        const QPair<QByteArray, QByteArray> chiave(QByteArray(c.tabella), QByteArray(c.colonna));
        const quint16 mancanti = generiDellaTabella(t, c.tabella) & ~coperti.value(chiave);
        for (int k = 1; k < 16; ++k) {
            if (!(mancanti & (1u << k))) continue;
            Colonna x = c;
            x.tipi = quint16(1u << k);
            x.dominio = Dominio::NonScritto;
            x.valori = nullptr;
            x.testi = nullptr;
            x.collegata = nullptr;
            x.piccoli = 0;
            generati << x;
        }
        coperti[chiave] |= mancanti;
    }
    t.nonScritte << generati;
}

Tracciato costruisci()
{
    Tracciato t;
    dichiarazione(t);
    rifiuti(t);
    intermediazione(t);
    raee(t);
    veicoli(t);
    imballaggi(t);
    righeMateriali(t);
    testata(t);
    valoriPiccoli(t);
    valoriNonScritti(t);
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

const QList<Colonna> &nonScritte() { return tracciato().nonScritte; }

const QList<Colonna> &rilettiAltrimenti() { return tracciato().riletti; }

bool daPrivati(const Value &privati)
{
    qint64 x = 0;
    return !privati.isNull() && !(interoEsatto(privati, &x) && x == 0);
}

Currency quantitaMemorizzata(const Value &v)
{
    if (const Currency *c = std::get_if<Currency>(&v.storage())) return *c;   // the commonest
    if (v.isNull()) return Currency();
    bool ok = true;
    const Currency c = v.toCurrency(&ok);
    return ok ? c : Currency();
}

QString oggettoNonScritto(const Colonna &c)
{
    int k = 0;
    while (k < 16 && !(c.tipi & (1u << k))) ++k;
    const int tavola = modello::tavolaDi(c.tabella);
    const int padre = tavola >= 0 ? modello::defTavola(tavola).tavolaPadre : -1;
    const QByteArray t(c.tabella), p(padre >= 0 ? modello::defTavola(padre).nome : "");
    // The kind's name as the windows call it.
    auto nome = [k](const QByteArray &tabella) {
        if (tabella.startsWith("Mod")) return QString::fromLatin1(nomeGenereModulo(tabella.constData(), k).toByteArray());
        return QString::fromLatin1(voce(tabella == "SezVfu" ? "AUT|ROT|FRA" : tabella == "SezRaee" ? "TRA|CR" : "", k - 1).toByteArray());
    };
    if (t.startsWith("Mod")) return QStringLiteral("un modulo ") + nome(t);
    if (t.startsWith("Sez")) return QStringLiteral("una scheda ") + nome(t);
    if (p.startsWith("Mod")) return QStringLiteral("un'operazione di un modulo ") + nome(p);
    return QStringLiteral("una riga di una scheda ") + nome(p);
}

int recordDellaRiga(const Colonna &c, const Value &posizione)
{
    if (c.record < 0 || classeOggetto(c.record) == c.record || !(c.tipi & MG)) return c.record;
    qint64 p = 0;
    return interoEsatto(posizione, &p) && (p == 2 || p == 3) ? classeOggetto(c.record) : c.record;
}

const QList<Campo> &campiTestata() { return tracciato().testata; }

const Campo *campoTestata(Ruolo ruolo, int conta)
{
    for (const Campo &c : campiTestata())
        if (c.ruolo == ruolo && (conta < 0 || c.conta == conta)) return &c;
    return nullptr;
}

int lunghezzaTestata()
{
    const Campo &ultimo = campiTestata().last();
    return ultimo.posizione + ultimo.larghezza;   // its ";" included
}

QByteArray inizioTestata()
{
    QByteArray s;
    for (const Campo &c : campiTestata()) {
        if (c.ruolo != Ruolo::Tipo && c.ruolo != Ruolo::Formato) break;
        s += QByteArray(c.valori) + ';';
    }
    return s;
}

int posizioneValoreControllo() { return campoTestata(Ruolo::Controllo)->posizione + ZeriControllo; }

const QList<SezioneMateriali> &materiali() { return tracciato().materiali; }

int primoMateriale()
{
    for (const Campo &c : campi(MA))
        if (c.forma == Forma::Quantita) return c.numero;
    return 0;
}

const SezioneMateriali *sezioneMateriali(QByteArrayView sezione)
{
    for (const SezioneMateriali &m : materiali())
        if (QByteArrayView(m.sezione) == sezione) return &m;
    return nullptr;
}

const SezioneMateriali *sezioneMateriali(const char *tabella, qint64 genere)
{
    for (const SezioneMateriali &m : materiali())
        if (qstricmp(m.tabella, tabella) == 0 && (m.tipi == 0 || (genere > 0 && genere < 16 && (m.tipi & (1u << genere)))))
            return &m;
    return nullptr;
}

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

int schedaDi(int tipo) { return tipo >= 0 && tipo < NumeroRecord ? Record_[tipo].scheda : -1; }

bool eScheda(int tipo)
{
    for (int t = 0; t < NumeroRecord; ++t)
        if (Record_[t].scheda == tipo && tipo >= 0) return true;
    return false;
}

bool moduliPerGenere(int tipo) { return tipo == BA || tipo == DA; }

int ordineNellaScheda(int tipo, QByteArrayView genere)
{
    // The module records of the sheet in the list's order (BB, BC, then BD with BE), and
    // within a record its kinds in the order of the Genere field's list.
    const int foglio = schedaDi(tipo);
    int ordine = 0;
    for (int t = foglio + 1; t < NumeroRecord && schedaDi(t) == foglio; ++t) {
        if (classeOggetto(t) != t) continue;
        const Campo *g = campoDi(t, Ruolo::Genere);
        const qsizetype generi = g && campoDi(t, Ruolo::Numero) && g->numero < campoDi(t, Ruolo::Numero)->numero
                                     ? QByteArray(g->valori).count('|') + 1
                                     : 1;
        if (t == classeOggetto(tipo)) {
            if (generi == 1) return ordine;
            const qsizetype k = QByteArray(g->valori).split('|').indexOf(genere.toByteArray());
            return ordine + int(k < 0 ? generi : k);
        }
        ordine += int(generi) + 1;
    }
    return ordine;
}

const Campo *campoCodice(int tipo)
{
    for (const Campo &c : campi(tipo))
        if (c.dominio == Dominio::CodiceRifiuto) return &c;
    return nullptr;
}

qint64 genereDaTesto(int tipo, QByteArrayView testo)
{
    const Campo *g = campoDi(tipo, Ruolo::Genere);
    if (!g || !g->generi) return -1;
    const QList<QByteArray> t = QByteArray(g->valori).split('|'), k = QByteArray(g->generi).split('|');
    const qsizetype i = t.indexOf(testo.toByteArray());
    return i >= 0 && i < k.size() ? k.at(i).toLongLong() : -1;
}

QByteArrayView nomeGenereModulo(const char *tabella, qint64 genere)
{
    struct Nomi {
        const char *tabella;
        const char *nomi;   // from kind 1 on
    };
    static constexpr Nomi nomi[] = {{"ModRif", "RT|DR|TE|MG|RE"}, {"ModInt", "UO|UD"}, {"ModImb", "RT|DR|TE|MG"},
                                    {"ModRaee", "RT|DR|TE|MG"},    {"ModVfu", "RT|DR|TE|MG"}};
    if (!tabella || genere < 1 || genere > 16) return {};
    for (const Nomi &n : nomi)
        if (qstricmp(n.tabella, tabella) == 0) return voce(n.nomi, int(genere) - 1);
    return {};
}

const char *testoDelGenere(int tipo, qint64 genere)
{
    const Campo *g = campoDi(tipo, Ruolo::Genere);
    if (!g || !g->generi) return nullptr;
    // Kept for the life of the program, one per record and kind.
    static QHash<QPair<int, qint64>, QByteArray> testi;
    const auto chiave = qMakePair(tipo, genere);
    auto it = testi.constFind(chiave);
    if (it == testi.constEnd()) {
        const QList<QByteArray> t = QByteArray(g->valori).split('|'), k = QByteArray(g->generi).split('|');
        QByteArray trovato;
        for (int i = 0; i < k.size() && i < t.size() && trovato.isEmpty(); ++i)
            if (k.at(i).toLongLong() == genere) trovato = t.at(i);
        it = testi.insert(chiave, trovato);
    }
    return it->isEmpty() ? nullptr : it->constData();
}

const QList<const Campo *> &slotOperazioni(int tipo)
{
    static const std::array<QList<const Campo *>, NumeroRecord> slot = [] {
        std::array<QList<const Campo *>, NumeroRecord> a;
        for (int t = 0; t < NumeroRecord; ++t)
            for (const Campo &c : campi(t))
                if (c.operazione && c.forma == Forma::Quantita) a[size_t(t)] << &c;
        return a;
    }();
    static const QList<const Campo *> nessuno;
    return tipo >= 0 && tipo < NumeroRecord ? slot[size_t(tipo)] : nessuno;
}

const Campo *letteraDelSlot(int tipo, const Campo &quantita)
{
    const QList<Campo> &lista = campi(tipo);
    const int i = quantita.numero + 1;   // the field after the unit (ordinals are 1-based)
    if (i >= lista.size()) return nullptr;
    const Campo &c = lista.at(i);
    return c.operazione == quantita.operazione && c.forma == Forma::Codice ? &c : nullptr;
}

const QList<int> &operazioniSmaltimentoMG()
{
    static const QList<int> n = [] {
        QList<int> v;
        for (const Campo *c : slotOperazioni(BD))
            if (c->lettera == 'D') v << c->operazione;
        return v;
    }();
    return n;
}

bool smaltimentoMG(int n)
{
    static const quint32 maschera = [] {
        quint32 m = 0;
        for (int k : operazioniSmaltimentoMG()) m |= 1u << k;
        return m;
    }();
    return n >= 0 && n < 32 && ((maschera >> n) & 1u);
}

QByteArrayView quantitaZero()
{
    static const QByteArray z = QByteArray(CifreQuantita, '0') + ',' + QByteArray(DecimaliQuantita, '0');
    return z;
}

const Colonna *sorgente(int tipo, int campo, const char *tabella, qint64 genere)
{
    // The columns of one record, table and kind are found once, field by field; a later call
    // finds them by the table name's address (a run asks with the same few names), checked
    // against the plan's own copy of the name. One thread, as always.
    struct Piano {
        const char *indirizzo = nullptr;
        QByteArray nome;
        int tipo = -1;
        int genere = -1;
        std::vector<const Colonna *> campi;   // by ordinal, [0] unused
    };
    static std::vector<Piano> piani;
    static std::size_t ultimo = 0;
    if (!tabella) return nullptr;
    const int k = genere > 0 && genere < 16 ? int(genere) : 0;
    auto uguale = [&](const Piano &p) {
        return p.indirizzo == tabella && p.tipo == tipo && p.genere == k && std::strcmp(p.nome.constData(), tabella) == 0;
    };
    const Piano *piano = nullptr;
    if (ultimo < piani.size() && uguale(piani[ultimo])) {
        piano = &piani[ultimo];
    } else {
        for (std::size_t i = 0; i < piani.size(); ++i)
            if (uguale(piani[i])) {
                piano = &piani[i];
                ultimo = i;
                break;
            }
    }
    if (!piano) {
        Piano p;
        p.indirizzo = tabella;
        p.nome = QByteArray(tabella);
        p.tipo = tipo;
        p.genere = k;
        for (const Colonna &c : colonne()) {
            if (c.record != tipo || c.campo == 0 || qstricmp(c.tabella, tabella) != 0) continue;
            if (c.tipi != 0 && !(k > 0 && (c.tipi & (1u << k)))) continue;
            if (p.campi.size() <= c.campo) p.campi.resize(std::size_t(c.campo) + 1, nullptr);
            if (!p.campi[c.campo]) p.campi[c.campo] = &c;   // the first that matches
        }
        // A name asked at many addresses (built at run time) would grow the list without end.
        if (piani.size() >= 512) piani.clear();
        piani.push_back(std::move(p));
        ultimo = piani.size() - 1;
        piano = &piani.back();
    }
    return campo > 0 && std::size_t(campo) < piano->campi.size() ? piano->campi[std::size_t(campo)] : nullptr;
}

int campoDellaColonna(int tipo, const char *tabella, const char *colonna)
{
    // Found once for each record, table and column; asked again by the names' addresses,
    // checked against the memo's own copies.
    struct Memo {
        const char *tabella = nullptr, *colonna = nullptr;
        QByteArray copiaTabella, copiaColonna;
        int tipo = -1;
        int campo = 0;
    };
    static std::vector<Memo> memo;
    if (!tabella || !colonna) return 0;
    for (const Memo &m : memo)
        if (m.tabella == tabella && m.colonna == colonna && m.tipo == tipo && std::strcmp(m.copiaTabella.constData(), tabella) == 0
            && std::strcmp(m.copiaColonna.constData(), colonna) == 0)
            return m.campo;
    int campo = 0;
    for (const Colonna &c : colonne())
        if (c.record == tipo && c.campo > 0 && qstricmp(c.tabella, tabella) == 0 && qstricmp(c.colonna, colonna) == 0) {
            campo = c.campo;
            break;
        }
    if (memo.size() >= 256) memo.clear();
    memo.push_back(Memo{tabella, colonna, QByteArray(tabella), QByteArray(colonna), tipo, campo});
    return campo;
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
    // A position that is not whole is none of the sections (the judge refuses it on its own).
    qint64 n = 0, alluminio = 0;
    if (imballaggi && codice == QLatin1String(CodiceImballaggiMetallici) && interoEsatto(posizione, &n) && n > 2)
        k += interoEsatto(allAcc, &alluminio) && alluminio != 0 ? QStringLiteral("|alluminio") : QStringLiteral("|acciaio");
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

// ---- Operations -------------------------------------------------------------------------------

namespace {
int unita(char c) { return static_cast<unsigned char>(c); }
int unita(QChar c) { return c.unicode(); }

template <class Testo>
int codiceOperazione(const Testo &t, char *lettera)
{
    if (t.size() < 2 || t.size() > 3) return 0;
    const int l = unita(t[0]);
    if (l != 'R' && l != 'D') return 0;
    *lettera = char(l);
    int n = 0;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const int c = unita(t[i]);
        if (c < '0' || c > '9' || (i == 1 && c == '0')) return 0;
        n = n * 10 + (c - '0');
    }
    return n <= (*lettera == 'R' ? UltimaOperazioneR : UltimaOperazioneD) ? n : 0;
}
} // namespace

int operazioneDi(QByteArrayView codice, char *lettera) { return codiceOperazione(codice, lettera); }
int operazioneDi(QStringView codice, char *lettera) { return codiceOperazione(codice, lettera); }

ElencoOperazioni leggiElencoOperazioni(QByteArrayView elenco, char lettera)
{
    ElencoOperazioni e;
    elenco = elenco.trimmed();
    if (elenco.isEmpty()) return e;
    qsizetype i = 0;
    for (;;) {
        const qsizetype inizio = i;
        while (i < elenco.size() && elenco.at(i) != ',') ++i;
        // Blanks around an item are read as none.
        const QByteArrayView voce = elenco.sliced(inizio, i - inizio).trimmed();
        char l = 0;
        const int n = operazioneDi(voce, &l);
        if (n == 0 || l != lettera) {
            e.valido = false;
        } else if (e.operazioni & (1u << n)) {
            if (e.valido) e.ripetuta = voce.toByteArray();
            e.valido = false;
        } else {
            e.operazioni |= 1u << n;
        }
        if (i == elenco.size()) return e;
        ++i;   // the comma
    }
}

// ---- The values of a field ------------------------------------------------------------------

const char *const CategorieRaee = "14|21|22|23|24|25|26";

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

QByteArrayView voce(const char *valori, int k)
{
    if (!valori || k < 0) return {};
    const char *p = valori;
    for (; k > 0; --k) {
        p = std::strchr(p, '|');
        if (!p) return {};
        ++p;
    }
    const char *fine = std::strchr(p, '|');
    return QByteArrayView(p, fine ? fine - p : qsizetype(std::strlen(p)));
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

} // namespace tracciato
