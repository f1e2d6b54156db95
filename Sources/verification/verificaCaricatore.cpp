#include "verificaCaricatore.h"
#include "dbbuild.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <sqlite3.h>
#include "etichette.h"
#include "lookups.h"
#include "modFunz.h"
#include "scrittore.h"

namespace verifica {

using modello::Tabella;

// ---- Reading helpers ----------------------------------------------------------------

namespace {

// The columns of one table of the declaration in memory by name (the schema keeps the
// names a run asks by their address).
class Colonne {
public:
    Colonne(const modello::Dichiarazione &d, int tavola) : t_(d[tavola]) {}
    int operator()(const char *nome) const { return t_.colonna(nome); }

private:
    const Tabella &t_;
};

// One row of a table of the declaration in memory, its values as the database reads them.
struct Riga {
    const Tabella &t;
    const Colonne &c;
    int r;
    Value valore(const char *nome) const { return valoreLetto(t, r, c(nome)); }
    QString testo(const char *nome) const { return nullToStr(valore(nome)); }
    // A whole number by the one rule (interoLetto): Null 0, NonIntero for any other value.
    qint64 intero(const char *nome) const { return interoLetto(valore(nome)); }
    bool vero(const char *nome) const { return valore(nome).toBool(); }
    ::Currency memorizzata(const char *nome) const { return nullToCur(valore(nome)); }
    // The value in kg.
    ::Currency kg(const char *q, const char *u) const
    {
        const int cq = c(q), cu = c(u);
        // The commonest: a fixed-point quantity beside a whole-number unit or none.
        const Value &vq = t.valore(r, cq), &vu = t.valore(r, cu);
        const ::Currency *x = std::get_if<::Currency>(&vq.storage());
        const qint64 *unita = std::get_if<qint64>(&vu.storage());
        if (x && (unita || vu.isNull())) return unita && *unita == 1 ? *x : *x * 1000;
        return qtaKg(valoreLetto(t, r, cq), valoreLetto(t, r, cu));
    }
};

// The rows of a table in the order of their parent's key (with `padre`) and their own, as
// ORDER BY orders the whole numbers keys are.
std::vector<int> inOrdine(const Tabella &t, bool padre)
{
    std::vector<std::pair<std::pair<qint64, qint64>, int>> chiavi(size_t(t.righe()));
    bool ordinate = true;
    for (int i = 0; i < t.righe(); ++i) {
        chiavi[size_t(i)] = {{padre ? t.padre(i) : 0, t.chiave(i)}, i};
        ordinate = ordinate && (i == 0 || chiavi[size_t(i - 1)].first < chiavi[size_t(i)].first);
    }
    if (!ordinate) std::sort(chiavi.begin(), chiavi.end());
    std::vector<int> r(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i) r[i] = chiavi[i].second;
    return r;
}
std::vector<int> perPadre(const Tabella &t) { return inOrdine(t, true); }
std::vector<int> perChiave(const Tabella &t) { return inOrdine(t, false); }

// A text as NOCASE compares it: the ASCII letters in lower case.
QString minuscoleAscii(QString t)
{
    for (QChar &c : t)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + ('a' - 'A'));
    return t;
}

// A module's number as the report's titles give it: 1 + the modules before it in
// `moduli` (id order) that `stesso` counts with it (its kind, and its code where the
// family numbers by code).
template <class Modulo, class Uguale>
int ordinale(const QList<Modulo> &moduli, int fino, Uguale stesso)
{
    int n = 1;
    for (int k = 0; k < fino && k < moduli.size(); ++k)
        if (stesso(moduli.at(k))) ++n;
    return n;
}

// A module's kind as the titles name it: the layout's name of the kind in its table
// (tracciato::nomeGenereModulo), else the kind as stored (`genere` when it is no whole
// number, the number when the table has no such kind).
QString nomeGenere(const char *tabella, qint64 tipo, const QString &genere)
{
    if (tipo == NonIntero) return genere;
    const QByteArrayView n = tracciato::nomeGenereModulo(tabella, tipo);
    return n.isEmpty() ? QString::number(tipo) : QString::fromLatin1(n);
}

QString tipoModuloRif(qint64 tipo, const QString &genere) { return nomeGenere(modello::defTavola(modello::ModRif).nome, tipo, genere); }

QString titoloRif(const SchedaRif &s, int progressivo)
{
    return QStringLiteral("Scheda RIF codice: ") + s.rifCod + QStringLiteral(" progressivo: ") + QString::number(progressivo);
}

QString titoloModuloRif(const SchedaRif &s, int progressivo, int indice)
{
    const ModuloRif &m = s.moduli.at(indice);
    const int n = ordinale(s.moduli, indice, [&](const ModuloRif &x) { return x.tipoMod == m.tipoMod && x.genere == m.genere; });
    return titoloRif(s, progressivo) + QStringLiteral(" modulo ") + tipoModuloRif(m.tipoMod, m.genere) + QStringLiteral(" n. ")
           + QString::number(n);
}

// A date as eight digits, year, month and day; "" for an empty column.
QString dataAMG(const Value &v)
{
    if (v.isNull()) return QString();
    if (v.type() == Value::Type::Date) {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
    }
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return QString();
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : s;
}

// Where the quantity of an MG operation row refused goes instead: a D operation the
// disposal block of the file has no slot for (the landfill's, D1, D5, D12) in the
// disposal grid (Posizione 2) or in the article 191 grid (3) is the landfill quantity of
// the same tab; no line for any other value.
QStringList campoDellaQuantita(const tracciato::Colonna &c, const Value &codice, const Value &posizione)
{
    if (c.dominio != tracciato::Dominio::OperazioneMG || !codice.isText()) return {};
    // The code as the file writes one (the layout's one reading of an operation code).
    const QString t = codice.toString();
    char lettera = 0;
    const int n = tracciato::operazioneDi(QStringView(t), &lettera);
    if (n == 0 || lettera != 'D' || tracciato::smaltimentoMG(n)) return {};
    qint64 p = 0;
    if (!interoONullo(posizione, &p) || (p != 2 && p != 3)) return {};
    const QString campo = etichettaCampo(Campi::ModuloRif, 4, p == 2 ? QStringLiteral("qtaDep") : QStringLiteral("qta191"));
    return {QStringLiteral("la sua quantità va inserita, in tonnellate, nel campo \"") + campo + QLatin1Char('"'),
            QStringLiteral("del modulo, azzerando la riga ") + t + QStringLiteral(" della griglia.")};
}

// An operation that two rows of one module name: the file has one slot for it, so
// the export cannot write the module. `viste` holds the slots of the module so far.
// A DR module's slots are its codes; an MG module's, its rows (Posizione) and codes.
template <class Titolo>
void operazioneRipetuta(QSet<QString> &viste, const RigaOperazione &op, bool perCodice, Titolo dove, QList<ValoreFuoriMisura> &out)
{
    const QString slot = perCodice ? op.codice : op.posizione.toString() + QLatin1Char('|') + op.codice;
    if (!viste.contains(slot)) {
        viste.insert(slot);
        return;
    }
    tracciato::Difetto d;
    d.valore = op.codice;
    d.testo = true;
    d.motivo = QStringLiteral("l'operazione vi è indicata più volte e il file la riporta una volta sola");
    static const tracciato::Colonna nessuna;
    out << ValoreFuoriMisura{dove(nessuna), etichettaCampo(Campi::Operazione, 0, QStringLiteral("Codice")), d, tracciato::Forma::Codice,
                             {}};
}

} // namespace

// ---- CaricatoreVerifica ----------------------------------------------------------

CaricatoreVerifica::CaricatoreVerifica(Connection &cn, int annoDichiarazione) : cn_(cn) { rif_.anno = annoDichiarazione; }

CaricatoreVerifica::~CaricatoreVerifica()
{
    if (transazione_) cn_.rollback();
}

int CaricatoreVerifica::esecuzioni() const
{
    int n = esecuzioniExtra_ + caricatore_.esecuzioni();
    for (const auto *p : {&azzera_, &marca_})
        if (*p) n += (*p)->esecuzioni();
    return n;
}

bool CaricatoreVerifica::fallita(const Comando &i)
{
    if (!i.errore().isError()) return false;
    err_ = i.errore();
    return true;
}

bool CaricatoreVerifica::prepara(Comando &i, const QString &sql)
{
    if (i.prepara(cn_, sql)) return true;
    err_ = i.errore();
    return false;
}

bool CaricatoreVerifica::riferimenti()
{
    if (!rif_.caricati) {
        if (!rif_.carica(cn_, &err_)) return false;
        esecuzioniExtra_ += rif_.esecuzioni;   // the catalogue, the countries, the classes of the code lists
    }
    if (!comuni_.caricati()) {
        if (!comuni_.carica(cn_, &err_)) return false;
        ++esecuzioniExtra_;
        // The provinces and the activity codes, as the registry row's joins find them.
        Comando p, a;
        province_.clear();
        attivita_.clear();
        if (!prepara(p, QStringLiteral("SELECT prvIstat, prvDesc FROM Province"))) return false;
        if (!p.perOgniRiga({}, [&](const Comando &r) { province_.insert(chiaveConfronto(r.valore(0)), nullToStr(r.valore(1))); }))
            return !fallita(p);
        ++esecuzioniExtra_;
        if (!prepara(a, QStringLiteral("SELECT attCod FROM Attivita"))) return false;
        if (!a.perOgniRiga({}, [&](const Comando &r) {
                const QString cod = nullToStr(r.valore(0));
                attivita_.insert(minuscoleAscii(cod), cod);
            }))
            return !fallita(a);
        ++esecuzioniExtra_;
    }
    if (!mittenteLetto_) {
        // The sender, judged as the writer judges it before the header: a value refused
        // there is an error of every declaration (no file can be written).
        scrittura::Mittente letto;
        if (!scrittura::leggiMittente(cn_, &letto, &err_)) return false;
        ++esecuzioniExtra_;
        mittente_.clear();
        mittenteErrato_.clear();
        const QString dove = QStringLiteral("Dati dell'utente registrato (mittente)");
        for (const scrittura::MittenteRifiutato &m : scrittura::mittenteRifiutato(letto)) {
            // No user; a field required and left empty in the words of every value required
            // and missing (etichette.h), as a module's empty code; a place the reference
            // tables lack by its codes; a fiscal code of the wrong form in the words every
            // fiscal code's form is told by (verificaRegole.h).
            if (!m.campo)
                mittenteErrato_ << ValoreRifiutato{dove, {m.difetto.motivo + QLatin1Char(':'),
                                                          QStringLiteral("registrarlo dal menu \"Utilità\", \"Registra utente\".")}};
            else if (m.luogo)
                mittenteErrato_ << ValoreRifiutato{dove, {QStringLiteral("il comune (%1) del campo \"%2\" non è nell'elenco dei comuni:")
                                                              .arg(m.difetto.valore, QString::fromUtf8(m.campo->nome)),
                                                          m.difetto.motivo + QLatin1Char('.')}};
            else if (m.vuoto)
                mittenteErrato_ << ValoreRifiutato{dove, {etichette::campoVuoto(QString::fromUtf8(m.campo->nome)) + QLatin1Char(':'),
                                                          m.difetto.motivo + QLatin1Char('.')}};
            else if (m.codiceFiscale)
                mittenteErrato_ << ValoreRifiutato{dove, {QStringLiteral("il codice fiscale \"%1\" del campo \"%2\" è formalmente errato:")
                                                              .arg(m.difetto.valore, QString::fromUtf8(m.campo->nome)),
                                                          m.difetto.motivo + QLatin1Char('.')}};
            else
                mittente_ << ValoreFuoriMisura{dove, QString::fromUtf8(m.campo->nome), m.difetto, m.campo->forma, {}};
        }
        mittenteLetto_ = true;
    }
    return true;
}

bool CaricatoreVerifica::schemaIntero()
{
    const GiudizioSchema g = giudicaSchema(cn_, Archivio::Corrente);
    esecuzioniExtra_ += g.esecuzioni;
    err_ = g.comeErrore(cn_.path());
    return !err_.isError();
}

bool CaricatoreVerifica::prepara()
{
    if (pronto_) return true;
    if (!riferimenti()) return false;
    // A failed read of the tables' columns is the database's error as every other read
    // of the run tells it (its code kept: a file in use is in use).
    if (!schemi_.carica(cn_, &err_) || !caricatore_.prepara(cn_, schemi_, &err_)) return false;
    esecuzioniExtra_ += schemi_.esecuzioni();
    letta_.imposta(schemi_);
    QStringList mancanti;
    for (int t = 0; t < modello::NumeroTavole; ++t) {
        const modello::Schema &s = schemi_[t];
        const char *nome = modello::defTavola(t).nome;
        giudici_[size_t(t)].prepara([&s](const char *n) { return s.colonna(n); }, nome);
        mancanti << giudici_[size_t(t)].mancanti();
        regole::Tabella r;
        if (regole::tabellaDi(nome, &r) && t != modello::RecImb && t != modello::RecRaee && t != modello::RecVfu) {
            QStringList m;
            regole_[size_t(t)].prepara(s, nome, &m);
            mancanti << m;
        }
    }
    for (auto [r, t] : {std::pair{&ripImb_, modello::RecImb}, std::pair{&ripRaee_, modello::RecRaee}, std::pair{&ripVfu_, modello::RecVfu}}) {
        QStringList m;
        r->prepara(schemi_[t], modello::defTavola(t).nome, &m);
        mancanti << m;
    }
    if (!mancanti.isEmpty()) {
        // A column the program's schema does not give the table ("T.C"): the same sentence,
        // each column once.
        QStringList colonne;
        for (const QString &m : mancanti) {
            const qsizetype punto = m.indexOf(QLatin1Char('.'));
            const QString c = punto < 0 ? QStringLiteral("la tabella %1").arg(m)
                                        : QStringLiteral("la colonna %1 della tabella %2").arg(m.mid(punto + 1), m.left(punto));
            if (!colonne.contains(c)) colonne << c;
        }
        err_ = erroreStrutturaMancante(cn_.path(), elencoMancanti(colonne));
        return false;
    }
    pronto_ = true;
    return true;
}

template <class Titolo>
void CaricatoreVerifica::giudica(int tavola, int riga, qint64 tipo, Titolo dove, QList<ValoreFuoriMisura> &out) const
{
    const Tabella &t = letta_[tavola];
    auto valore = [&](int c) -> const Value & { return t.valore(riga, c); };
    const tracciato::Colonna *colonna = nullptr;
    tracciato::Difetto difetto;
    // The commonest case, a row the file holds whole, looked at once.
    if (giudici_[size_t(tavola)].controlla(valore, tipo, rif_, &colonna, &difetto)) return;
    // A row with a value refused: each of its values refused is named.
    QString titolo;
    giudici_[size_t(tavola)].rifiutati(valore, tipo, rif_, [&](const tracciato::Colonna &c, const tracciato::Difetto &d) {
        if (titolo.isEmpty()) titolo = dove(c);
        const QStringList rimedio = c.collegata ? campoDellaQuantita(c, valoreLetto(t, riga, t.colonna(c.colonna)),
                                                                      valoreLetto(t, riga, t.colonna(c.collegata)))
                                                : QStringList();
        out << ValoreFuoriMisura{titolo, etichettaColonna(c, tipo), d, c.forma, rimedio};
    });
}

qint64 CaricatoreVerifica::genere(int tavola, int riga, int colonna) const
{
    return std::max<qint64>(scrittura::genereDi(letta_[tavola].valore(riga, colonna)), 0);
}

namespace {
// The WHERE and ORDER BY of a scope, and its values.
QString dove(const Ambito &ambito, Params &valori)
{
    QString sql;
    const QString fine = ambito.includiEsportate ? QStringLiteral(")") : QStringLiteral(" AND SezAnag.ExpID = 0)");
    if (ambito.modo == 1) {
        sql += QStringLiteral("WHERE (Comuni.comCCIAA = ?") + fine;
        valori << Value(ambito.codice);
    } else if (ambito.modo != 0) {
        sql += QStringLiteral("WHERE (SezAnag.saID = ?") + fine;
        valori << Value(ambito.codice);
    } else if (!ambito.includiEsportate) {
        sql += QStringLiteral("WHERE (SezAnag.ExpID = 0)");
    }
    return sql + QStringLiteral(" ORDER BY SezAnag.CodFisc, SezAnag.RagSoc, SezAnag.saID");
}
} // namespace

bool CaricatoreVerifica::elenco(const Ambito &ambito, QList<qint64> &ids)
{
    ids.clear();
    err_ = {};
    Params valori;
    const QString sql = dove(ambito, valori);
    Comando sel;
    if (!prepara(sel, QStringLiteral("SELECT SezAnag.saID FROM SezAnag LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) "
                                     "AND (SezAnag.prvIstat = Comuni.prvIstat) ")
                          + sql))
        return false;
    if (!sel.esegui(valori)) return !fallita(sel);
    ++esecuzioniExtra_;
    while (sel.prossima()) ids << sel.valore(0).toLong();
    return !fallita(sel);
}

void CaricatoreVerifica::leggiTestata(Dichiarazione &d) const
{
    const Tabella &a = letta_[modello::SezAnag];
    const Colonne c(letta_, modello::SezAnag);
    const Riga r{a, c, 0};
    d.saID = a.chiave(0);
    d.codFisc = r.testo("codFisc");
    d.ragSoc = r.testo("ragSoc");
    d.via = r.testo("via");
    d.civico = r.testo("civico");
    d.rea = r.valore("REA");
    // The names of its place and activity, as the joins of the registry row find them.
    const Value prv = r.valore("prvIstat"), att = r.valore("attIstat");
    const ComuniNoti::Comune *comune = comuni_.comune(prv, r.valore("comIstat"));
    const auto provincia = province_.constFind(chiaveConfronto(prv));
    d.comDesc = comune ? comune->nome : QString();
    d.camera = comune ? comune->camera : 0;
    d.prvDesc = provincia != province_.constEnd() ? provincia.value() : QString();
    d.attCod = att.isNull() ? QString() : attivita_.value(minuscoleAscii(att.toString()));
    d.luogoNoto = comune && provincia != province_.constEnd();
    for (int i = 0; i < 24; ++i) d.matQta[size_t(i)] = r.memorizzata(tracciato::colonnaMateriale(true, i + 1));
}

bool CaricatoreVerifica::testata(qint64 saID, Dichiarazione &d, bool *trovata)
{
    *trovata = false;
    err_ = {};
    if (!prepara()) return false;
    DbError e;
    if (!caricatore_.carica(saID, letta_, &e)) {
        err_ = e;
        // Read so far: a report that stops here names the declaration.
        if (letta_[modello::SezAnag].righe() > 0) leggiTestata(d);
        return false;
    }
    if (letta_[modello::SezAnag].righe() == 0) return true;
    leggiTestata(d);
    // The values of AA and of the MAT sheet's MA line.
    giudica(modello::SezAnag, 0, 0, [](const tracciato::Colonna &col) {
        return campiDi(col.tabella, col.colonna) == Campi::MAT ? QStringLiteral("Scheda MAT") : QStringLiteral("Scheda SA1");
    }, d.fuoriMisura);
    regole_[modello::SezAnag].controlla(letta_[modello::SezAnag], 0, 0, false, comuni_, [] { return QStringLiteral("Scheda SA1"); },
                                        d.rifiutati);
    // The sender's values every file carries in its header.
    d.fuoriMisura << mittente_;
    d.rifiutati << mittenteErrato_;
    *trovata = true;
    return true;
}

bool CaricatoreVerifica::codiciVeicolo(QStringList &out)
{
    out.clear();
    Comando i;
    if (!prepara(i, QStringLiteral("SELECT DISTINCT codAlfa FROM Codici WHERE (codType > 3 AND codType < 7 AND codAlfa LIKE ?) "
                                   "ORDER BY codAlfa")))
        return false;
    if (!i.esegui({Value(QStringLiteral("1601%"))})) return !fallita(i);
    ++esecuzioniExtra_;
    while (i.prossima()) out << nullToStr(i.valore(0));
    return !fallita(i);
}

bool CaricatoreVerifica::carica(Dichiarazione &d)
{
    err_ = {};
    d.svuotaSezioni();
    const Tabella &ana = letta_[modello::SezAnag];
    if (ana.righe() == 0 || ana.chiave(0) != d.saID) {
        // Not the declaration read last: read it now.
        if (!prepara()) return false;
        DbError e;
        if (!caricatore_.carica(d.saID, letta_, &e)) {
            err_ = e;
            return false;
        }
    }
    // A module of private persons is judged with the names of the municipalities, read by
    // the first declaration of the run that holds one.
    if (!rif_.comuniCaricati && tracciato::nomiComuniNecessari(letta_)) {
        if (!rif_.caricaComuni(cn_, &err_)) return false;
        ++esecuzioniExtra_;
    }
    caricaRif(d);
    caricaInt(d);
    caricaAut(d);
    caricaRic(d);
    caricaImb(d);
    caricaVfu(d);
    caricaRaee(d);
    return true;
}

void CaricatoreVerifica::caricaRif(Dichiarazione &d)
{
    using namespace modello;
    const Tabella &sez = letta_[SezRif], &mod = letta_[ModRif], &rec = letta_[RecRif];
    const Colonne cs(letta_, SezRif), cm(letta_, ModRif), cr(letta_, RecRif);

    QHash<qint64, int> schede;
    for (const int i : scrittura::ordina(sez, {{cs("rifCod"), true}}, scrittura::tutte(sez))) {
        const Riga s{sez, cs, i};
        SchedaRif r;
        r.rifID = sez.chiave(i);
        r.rifCod = s.testo("rifCod");
        static constexpr ::Currency SchedaRif::*quantita[] = {&SchedaRif::qtaProd,    &SchedaRif::qtaTerzi,     &SchedaRif::qtaFuori,
                                                              &SchedaRif::qtaTras,    &SchedaRif::qtaCons,      &SchedaRif::qtaGiacRec,
                                                              &SchedaRif::qtaGiacSmalt, &SchedaRif::qtaRec,     &SchedaRif::qtaSmalt};
        static constexpr const char *colonne[][2] = {{"qtaProd", "umiProd"},       {"qtaTerzi", "umiTerzi"},   {"qtaFuori", "umiFuori"},
                                                     {"qtaTras", "umiTras"},       {"qtaCons", "umiCons"},     {"qtaGiacRec", "umiGiacRec"},
                                                     {"qtaGiacSmalt", "umiGiacSmalt"}, {"qtaRec", "umiRec"},   {"qtaSmalt", "umiSmalt"}};
        for (int k = 0; k < 9; ++k) r.*quantita[k] = s.kg(colonne[k][0], colonne[k][1]);
        const int progressivo = int(d.rif.size()) + 1;
        giudica(SezRif, i, 0, [&](const tracciato::Colonna &) { return titoloRif(r, progressivo); }, d.fuoriMisura);
        regole_[SezRif].controlla(sez, i, 0, false, comuni_, [&] { return titoloRif(r, progressivo); }, d.rifiutati);
        schede.insert(r.rifID, int(d.rif.size()));
        d.rif << r;
    }

    // Module id → its sheet, its place there, its row and its kind as the writer judges it.
    struct Posto { int scheda, modulo, riga; qint64 genere; };
    QHash<qint64, Posto> moduli;
    const QSet<qint64> conQuantita = moduliConQuantita(rec);
    for (const int i : perPadre(mod)) {
        const auto it = schede.constFind(mod.padre(i));
        if (it == schede.constEnd()) continue;
        const Riga m{mod, cm, i};
        ModuloRif mr;
        mr.mrID = mod.chiave(i);
        const char *const colonnaGenere = defTavola(ModRif).genere;
        mr.tipoMod = m.intero(colonnaGenere);
        if (mr.tipoMod == NonIntero) mr.genere = genereLetto(m.valore(colonnaGenere));
        mr.privati = m.valore("Privati");
        mr.prvIstat = m.valore("prvIstat");
        static constexpr ::Currency ModuloRif::*quantita[] = {&ModuloRif::qtaMod, &ModuloRif::qtaSmalt, &ModuloRif::qtaDep,
                                                              &ModuloRif::qta191, &ModuloRif::qtaInc,   &ModuloRif::qtaDisc};
        static constexpr const char *colonne[][2] = {{"qtaMod", "umiMod"}, {"qtaSmalt", "umiSmalt"}, {"qtaDep", "umiDep"},
                                                     {"qta191", "umi191"}, {"qtaInc", "umiInc"},     {"qtaDisc", "umiDisc"}};
        for (int k = 0; k < 6; ++k) mr.*quantita[k] = m.kg(colonne[k][0], colonne[k][1]);
        QList<ModuloRif> &lista = d.rif[it.value()].moduli;
        const qint64 tipo = genere(ModRif, i, cm(colonnaGenere));
        moduli.insert(mr.mrID, {it.value(), int(lista.size()), i, tipo});
        lista << mr;
        auto titolo = [&] { return titoloModuloRif(d.rif[it.value()], it.value() + 1, int(lista.size()) - 1); };
        giudica(ModRif, i, tipo, [&](const tracciato::Colonna &) { return titolo(); }, d.fuoriMisura);
        regole_[ModRif].controlla(mod, i, mr.tipoMod, mr.tipoMod == 4 && conQuantita.contains(mr.mrID), comuni_, titolo,
                                  d.rifiutati);
    }

    QSet<QString> viste;   // the operations of the module being read (mrID and slot)
    qint64 moduloVisto = -1;
    for (const int i : perPadre(rec)) {
        const auto it = moduli.constFind(rec.padre(i));
        if (it == moduli.constEnd()) continue;
        const Riga o{rec, cr, i};
        RigaOperazione op;
        op.posizione = o.valore("Posizione");
        op.codice = o.testo("Codice");
        op.qta = o.kg("qta", "umi");
        op.grezza = o.memorizzata("qta");
        const Posto &posto = it.value();
        ModuloRif &mr = d.rif[posto.scheda].moduli[posto.modulo];
        auto titolo = [&](const tracciato::Colonna &) {
            return titoloModuloRif(d.rif[posto.scheda], posto.scheda + 1, posto.modulo) + QStringLiteral(" operazione ") + op.codice;
        };
        giudica(RecRif, i, posto.genere, titolo, d.fuoriMisura);
        if (moduloVisto != mr.mrID) viste.clear();
        moduloVisto = mr.mrID;
        operazioneRipetuta(viste, op, false, titolo, d.fuoriMisura);
        mr.righe << op;
    }
}

void CaricatoreVerifica::caricaInt(Dichiarazione &d)
{
    using namespace modello;
    const Tabella &sez = letta_[SezInt], &mod = letta_[ModInt];
    const Colonne cs(letta_, SezInt), cm(letta_, ModInt);
    QHash<qint64, int> schede;
    for (const int i : scrittura::ordina(sez, {{cs("rifCod"), true}}, scrittura::tutte(sez))) {
        const Riga s{sez, cs, i};
        SchedaInt si;
        si.intID = sez.chiave(i);
        si.rifCod = s.testo("rifCod");
        si.intQta = s.kg("intQta", "intUmi");
        const int progressivo = int(d.intermediazione.size()) + 1;
        auto titolo = [&] {
            return QStringLiteral("Scheda INT codice: ") + si.rifCod + QStringLiteral(" progressivo: ") + QString::number(progressivo);
        };
        giudica(SezInt, i, 0, [&](const tracciato::Colonna &) { return titolo(); }, d.fuoriMisura);
        regole_[SezInt].controlla(sez, i, 0, false, comuni_, titolo, d.rifiutati);
        schede.insert(si.intID, int(d.intermediazione.size()));
        d.intermediazione << si;
    }
    for (const int i : perPadre(mod)) {
        const auto it = schede.constFind(mod.padre(i));
        if (it == schede.constEnd()) continue;
        const Riga m{mod, cm, i};
        SchedaInt &si = d.intermediazione[it.value()];
        const char *const colonnaGenere = defTavola(ModInt).genere;
        ModuloInt mi{m.intero(colonnaGenere), m.kg("qtaMod", "umiMod"), {}};
        if (mi.tipoMod == NonIntero) mi.genere = genereLetto(m.valore(colonnaGenere));
        si.moduli << mi;
        auto titolo = [&] {
            // UO, UD or the kind as stored when it is none of them.
            auto genere = [](const ModuloInt &x) { return nomeGenere(defTavola(ModInt).nome, x.tipoMod, x.genere); };
            const QString questo = genere(si.moduli.last());
            const int n = ordinale(si.moduli, int(si.moduli.size()) - 1, [&](const ModuloInt &x) { return genere(x) == questo; });
            return QStringLiteral("Scheda INT codice: ") + si.rifCod + QStringLiteral(" progressivo: ")
                   + QString::number(it.value() + 1) + QStringLiteral(" modulo ") + questo + QStringLiteral(" n. ") + QString::number(n);
        };
        giudica(ModInt, i, genere(ModInt, i, cm(colonnaGenere)), [&](const tracciato::Colonna &) { return titolo(); }, d.fuoriMisura);
        regole_[ModInt].controlla(mod, i, si.moduli.last().tipoMod, false, comuni_, titolo, d.rifiutati);
    }
}

void CaricatoreVerifica::caricaAut(Dichiarazione &d)
{
    const Tabella &t = letta_[modello::SaAut];
    const Colonne c(letta_, modello::SaAut);
    for (const int i : perChiave(t)) {
        const Riga s{t, c, i};
        SchedaAut a;
        a.estremi = s.testo("suEstremi");
        a.rilascio = dataAMG(s.valore("suDataRil"));
        a.scadenza = dataAMG(s.valore("suDataScad"));
        a.ente = s.intero("suEnte");
        a.tipo = s.intero("suTipo");
        a.recupero = s.testo("suRecupero");
        a.smaltimento = s.testo("suSmaltimento");
        a.vfu = s.vero("suVFU");
        a.raee = s.vero("suRAEE");
        a.eow = s.vero("suEoW");
        a.incenerimento = s.vero("Incenerimento");
        a.coincenerimento = s.vero("Coincenerimento");
        a.incQta = s.valore("incQta");
        a.conQta = s.valore("conQta");
        static constexpr const char *qta[3] = {"crQta1", "crQta2", "crQta3"}, *classe[3] = {"crClass1", "crClass2", "crClass3"};
        for (int k = 0; k < 3; ++k) {
            a.crQta[k] = s.intero(qta[k]);
            a.crClass[k] = s.intero(classe[k]);
        }
        d.aut << a;
        const QString titolo = QStringLiteral("Scheda SA-AUT n. ") + QString::number(d.aut.size());
        giudica(modello::SaAut, i, 0, [&](const tracciato::Colonna &) { return titolo; }, d.fuoriMisura);
        regole_[modello::SaAut].controlla(t, i, 0, false, comuni_, [&] { return titolo; }, d.rifiutati);
    }
}

void CaricatoreVerifica::caricaRic(Dichiarazione &d)
{
    const Tabella &t = letta_[modello::SezRic];
    const Colonne c(letta_, modello::SezRic);
    for (const int i : perChiave(t)) {
        const Riga s{t, c, i};
        SchedaRic r;
        r.r3 = s.vero("scR3");
        r.r4 = s.vero("scR4");
        r.r5 = s.vero("scR5");
        r.r9 = s.vero("scR9");
        r.r12 = s.vero("scR12");
        r.r13 = s.vero("scR13");
        static constexpr const char *urbani[5] = {"scRuQta01", "scRuQta02", "scRuQta03", "scRuQta04", "scRuQta05"};
        static constexpr const char *industriali[5] = {"scRiQta01", "scRiQta02", "scRiQta03", "scRiQta04", "scRiQta05"};
        for (int k = 0; k < 5; ++k) {
            r.totale += s.memorizzata(urbani[k]);
            r.totale += s.memorizzata(industriali[k]);
        }
        d.ric << r;
        const QString titolo = QStringLiteral("Scheda SA-RIC Progr.: ") + QString::number(d.ric.size());
        giudica(modello::SezRic, i, 0, [&](const tracciato::Colonna &) { return titolo; }, d.fuoriMisura);
    }
}

// ---- Packaging, RAEE and vehicle sheets ------------------------------------------------

namespace {

// A sheet whose kind is no whole number is named by its family alone.
QString titoloRaee(const SchedaRaee &s)
{
    const QString tipo = interoLetto(s.srTipo) == NonIntero ? QStringLiteral("RAEE")
                         : s.tra()                           ? QStringLiteral("TRA-RAEE")
                                                             : QStringLiteral("CR-RAEE");
    return QStringLiteral("Scheda ") + tipo + QStringLiteral(" categoria: ") + s.categoria();
}

QString titoloVfu(const SchedaVfu &s)
{
    return QStringLiteral("Scheda ")
           + (s.vfuTipo == NonIntero ? QStringLiteral("VFU")
              : s.vfuTipo == 1       ? QStringLiteral("AUT")
              : s.vfuTipo == 2       ? QStringLiteral("ROT")
                                     : QStringLiteral("FRA"));
}

// The title of a sheet of `schede` by its id (read only when a value does not fit).
template <class Scheda>
std::function<QString(qint64)> titoliPerId(const QList<Scheda> &schede, qint64 Scheda::*id, QString (*titolo)(const Scheda &))
{
    return [&schede, id, titolo](qint64 x) {
        for (const Scheda &s : schede)
            if (s.*id == x) return titolo(s);
        return QString();
    };
}

} // namespace

struct CaricatoreVerifica::Figli {
    int righe, moduli, righeModuli;   // the tables: RecImb, ModImb, RecModImb
    const char *flag;                 // the module's flag column: mbFlag or Privati
    // Sheet id → where its rows and modules go.
    QHash<qint64, QPair<QList<RigaScheda> *, QList<ModuloSezione> *>> schede;
    // For a value the file cannot hold: the title of a sheet by its id, and the
    // family's name after the module's kind ("IMB", "RAEE", "VEIC").
    std::function<QString(qint64)> titolo;
    const char *famiglia = "";
    RigheRipetute *ripetute = nullptr;
    QList<ValoreFuoriMisura> *fuoriMisura = nullptr;
    QList<ValoreRifiutato> *rifiutati = nullptr;
    // The kind of a sheet by its id, as the writer judges its rows (a RAEE row writes its
    // position on TRA sheets only); none (0) for the packaging sheet.
    QHash<qint64, qint64> generi;

    // The sheets made, each with where its rows and modules go.
    template <class Scheda>
    void aggiungi(QList<Scheda> &lista, qint64 Scheda::*id)
    {
        for (Scheda &s : lista) schede.insert(s.*id, {&s.righe, &s.moduli});
    }

    QString titoloModulo(qint64 scheda, const QList<ModuloSezione> &lista, int indice) const
    {
        const ModuloSezione &m = lista.at(indice);
        const int n = ordinale(lista, indice, [&](const ModuloSezione &x) {
            return x.tipoMod == m.tipoMod && x.genere == m.genere && x.rifCod == m.rifCod;
        });
        const QString tipo = nomeGenere(modello::defTavola(moduli).nome, m.tipoMod, m.genere);
        return titolo(scheda) + QStringLiteral(" codice rifiuto: ") + m.rifCod + QStringLiteral(" modulo ") + tipo
               + QLatin1Char('-') + QLatin1String(famiglia) + QStringLiteral(" n. ") + QString::number(n);
    }
};

void CaricatoreVerifica::caricaFigli(Figli &f)
{
    const Tabella &righe = letta_[f.righe], &moduli = letta_[f.moduli], &operazioni = letta_[f.righeModuli];
    const Colonne cr(letta_, f.righe), cm(letta_, f.moduli), co(letta_, f.righeModuli);

    f.ripetute->azzera();
    for (const int i : perPadre(righe)) {
        const auto it = f.schede.constFind(righe.padre(i));
        if (it == f.schede.constEnd()) continue;
        const Riga r{righe, cr, i};
        RigaScheda rs;
        rs.rifCod = r.testo("rifCod");
        rs.posizione = r.valore("Posizione");
        rs.qta = r.kg("qta", "umi");
        rs.grezza = r.memorizzata("qta");
        auto titolo = [&] { return f.titolo(it.key()) + QStringLiteral(" codice rifiuto: ") + rs.rifCod; };
        giudica(f.righe, i, f.generi.value(it.key()), [&](const tracciato::Colonna &) { return titolo(); }, *f.fuoriMisura);
        f.ripetute->controlla(righe, i, it.key(), titolo, *f.rifiutati);
        *it.value().first << rs;
    }

    // Module id → its sheet, its place there and its kind as the writer judges it.
    struct Posto { qint64 scheda; int modulo; qint64 genere; };
    QHash<qint64, Posto> posti;
    const QSet<qint64> conQuantita = moduliConQuantita(operazioni);
    for (const int i : perPadre(moduli)) {
        const auto it = f.schede.constFind(moduli.padre(i));
        if (it == f.schede.constEnd()) continue;
        const Riga m{moduli, cm, i};
        ModuloSezione ms;
        ms.id = moduli.chiave(i);
        ms.rifCod = m.testo("rifCod");
        const char *const colonnaGenere = modello::defTavola(f.moduli).genere;
        ms.tipoMod = m.intero(colonnaGenere);
        if (ms.tipoMod == NonIntero) ms.genere = genereLetto(m.valore(colonnaGenere));
        ms.flag = m.valore(f.flag);
        ms.prvIstat = m.valore("prvIstat");
        ms.discDep = m.valore("discDep");
        ms.qtaMod = m.kg("qtaMod", "umiMod");
        ms.qtaSmalt = m.kg("qtaSmalt", "umiSmalt");
        ms.qtaDep = m.kg("qtaDep", "umiDep");
        ms.qta191 = m.kg("qta191", "umi191");
        QList<ModuloSezione> &lista = *it.value().second;
        const qint64 tipo = genere(f.moduli, i, cm(colonnaGenere));
        posti.insert(ms.id, {it.key(), int(lista.size()), tipo});
        lista << ms;
        auto titolo = [&] { return f.titoloModulo(it.key(), lista, int(lista.size()) - 1); };
        giudica(f.moduli, i, tipo, [&](const tracciato::Colonna &) { return titolo(); }, *f.fuoriMisura);
        regole_[size_t(f.moduli)].controlla(moduli, i, ms.tipoMod, ms.tipoMod == 4 && conQuantita.contains(ms.id), comuni_, titolo,
                                            *f.rifiutati);
    }

    QSet<QString> viste;
    qint64 moduloVisto = -1;
    for (const int i : perPadre(operazioni)) {
        const qint64 id = operazioni.padre(i);
        const auto dove = posti.constFind(id);
        if (dove == posti.constEnd()) continue;
        const Posto &posto = dove.value();
        QList<ModuloSezione> &lista = *f.schede.value(posto.scheda).second;
        ModuloSezione &ms = lista[posto.modulo];
        const Riga o{operazioni, co, i};
        RigaOperazione op;
        op.posizione = o.valore("Posizione");
        op.codice = o.testo("Codice");
        op.qta = o.kg("qta", "umi");
        op.grezza = o.memorizzata("qta");
        // A DR module's row stands where the file carries it: by its code's letter, R on
        // the recovery side, D on the disposal side, any other on neither (a stored
        // position that says otherwise is an error of its own, the judge's).
        if (ms.tipoMod == 2) {
            char lettera = 0;
            const bool codice = tracciato::operazioneDi(QStringView(op.codice), &lettera) != 0;
            op.posizione = codice ? Value(lettera == 'R' ? 1 : 2) : Value(QStringLiteral("nessuna"));
        }
        auto titolo = [&](const tracciato::Colonna &) {
            return f.titoloModulo(posto.scheda, lista, posto.modulo) + QStringLiteral(" operazione ") + op.codice;
        };
        giudica(f.righeModuli, i, posto.genere, titolo, *f.fuoriMisura);
        if (moduloVisto != id) viste.clear();
        moduloVisto = id;
        // Only the DR and MG modules write their operation rows.
        if (ms.tipoMod == 2 || ms.tipoMod == 4) operazioneRipetuta(viste, op, ms.tipoMod == 2, titolo, *f.fuoriMisura);
        ms.righe << op;
    }
}

void CaricatoreVerifica::caricaImb(Dichiarazione &d)
{
    using namespace modello;
    const Tabella &t = letta_[SezImb];
    const Colonne c(letta_, SezImb);
    int schede = 0;
    for (const int i : perChiave(t)) {
        if (++schede > 1) continue;   // only the first sheet counts: the file carries one
        const Riga s{t, c, i};
        SchedaImb si;
        si.siID = t.chiave(i);
        si.qtaTerzi = s.kg("qtaTerzi", "umiTerzi");
        si.qtaGiac = s.kg("qtaGiac", "umiGiac");
        for (int k = 0; k < 7; ++k) si.materiali[size_t(k)] = s.memorizzata(tracciato::colonnaMateriale(true, k + 1));
        giudica(SezImb, i, 0, [](const tracciato::Colonna &) { return QStringLiteral("Scheda IMB"); }, d.fuoriMisura);
        d.imb << si;
    }
    if (schede > 1) {
        tracciato::Difetto x;
        x.valore = QString::number(schede);
        x.motivo = QStringLiteral("la dichiarazione ha %1 schede IMB e il file ne riporta una sola").arg(schede);
        d.fuoriMisura << ValoreFuoriMisura{QStringLiteral("Scheda IMB"), QStringLiteral("Schede IMB della dichiarazione"), x,
                                           tracciato::Forma::Numero, {}};
    }
    Figli f{RecImb, ModImb, RecModImb, "mbFlag", {}, [](qint64) { return QStringLiteral("Scheda IMB"); }, "IMB", &ripImb_,
            &d.fuoriMisura, &d.rifiutati, {}};
    f.aggiungi(d.imb, &SchedaImb::siID);
    caricaFigli(f);
}

template <class Scheda, class Fai>
void CaricatoreVerifica::caricaSchede(int tavola, const std::vector<int> &ordine, QList<Scheda> &schede,
                                      qint64 Scheda::*id, QString (*titolo)(const Scheda &), Figli &f, Fai fai)
{
    const Tabella &t = letta_[tavola];
    const Colonne c(letta_, tavola);
    const int colonna = c(modello::defTavola(tavola).genere);
    for (const int i : ordine) {
        Scheda x;
        x.*id = t.chiave(i);
        fai(Riga{t, c, i}, x);
        const qint64 tipo = genere(tavola, i, colonna);
        giudica(tavola, i, tipo, [&](const tracciato::Colonna &) { return titolo(x); }, *f.fuoriMisura);
        schede << x;
        f.generi.insert(x.*id, tipo);
    }
    f.aggiungi(schede, id);
    caricaFigli(f);
}

void CaricatoreVerifica::caricaRaee(Dichiarazione &d)
{
    using namespace modello;
    const Tabella &t = letta_[SezRaee];
    const Colonne c(letta_, SezRaee);
    Figli f{RecRaee, ModRaee, RecModRaee, "Privati", {}, titoliPerId(d.raee, &SchedaRaee::srID, titoloRaee), "RAEE", &ripRaee_,
            &d.fuoriMisura, &d.rifiutati, {}};
    const char *const colonnaGenere = defTavola(SezRaee).genere;
    const std::vector<int> ordine = scrittura::ordina(t, {{c(colonnaGenere)}, {c("srRAEE")}}, scrittura::tutte(t));
    caricaSchede(SezRaee, ordine, d.raee, &SchedaRaee::srID, titoloRaee, f, [colonnaGenere](const Riga &s, SchedaRaee &sr) {
        sr.srTipo = s.valore(colonnaGenere);
        sr.srRAEE = s.valore("srRAEE");
        sr.srQta = s.kg("srQta", "srUmi");
        sr.qtaGiac = s.kg("qtaGiac", "umiGiac");
        for (int k = 0; k < 7; ++k) sr.materiali[size_t(k)] = s.memorizzata(tracciato::colonnaMateriale(true, k + 1));
    });
}

void CaricatoreVerifica::caricaVfu(Dichiarazione &d)
{
    using namespace modello;
    const Tabella &t = letta_[SezVfu];
    const Colonne c(letta_, SezVfu);
    Figli f{RecVfu, ModVfu, RecModVfu, "Privati", {}, titoliPerId(d.vfu, &SchedaVfu::vfuID, titoloVfu), "VEIC", &ripVfu_,
            &d.fuoriMisura, &d.rifiutati, {}};
    const char *const colonnaGenere = defTavola(SezVfu).genere;
    const std::vector<int> ordine = scrittura::ordina(t, {{c(colonnaGenere)}}, scrittura::tutte(t));
    caricaSchede(SezVfu, ordine, d.vfu, &SchedaVfu::vfuID, titoloVfu, f, [colonnaGenere](const Riga &s, SchedaVfu &sv) {
        sv.vfuTipo = s.intero(colonnaGenere);
        static constexpr ::Currency SchedaVfu::*quantita[] = {&SchedaVfu::qtaTerzi,  &SchedaVfu::qtaSmalt,  &SchedaVfu::qtaRecMat,
                                                              &SchedaVfu::qtaRecEner, &SchedaVfu::qtaProprio, &SchedaVfu::qtaPost80,
                                                              &SchedaVfu::qtaPre80,  &SchedaVfu::qtaGiac,   &SchedaVfu::qta104};
        static constexpr const char *colonne[][2] = {{"qtaTerzi", "umiTerzi"},     {"qtaSmalt", "umiSmalt"},     {"qtaRecMat", "umiRecMat"},
                                                     {"qtaRecEner", "umiRecEner"}, {"qtaProprio", "umiProprio"}, {"qtaPost80", "umiPost80"},
                                                     {"qtaPre80", "umiPre80"},     {"qtaGiac", "umiGiac"},       {"qta104", "umi104"}};
        for (int k = 0; k < 9; ++k) sv.*quantita[k] = s.kg(colonne[k][0], colonne[k][1]);
        for (int k = 0; k < 9; ++k) sv.materiali[size_t(k)] = s.valore(tracciato::colonnaMateriale(true, k + 1));
    });
}

// ---- Marks --------------------------------------------------------------------------

bool CaricatoreVerifica::iniziaTransazione()
{
    err_ = {};
    if (transazione_) return true;
    // Inside a transaction of the caller (qubtool export, which writes its file before
    // committing): the marks are written in it, and the caller commits or rolls back.
    if (cn_.inTransaction()) return true;
    if (!cn_.begin()) {
        err_ = cn_.lastError();
        if (!err_.isError()) err_ = {SQLITE_ERROR, QStringLiteral("transazione non iniziata")};
        return false;
    }
    transazione_ = true;
    return true;
}

bool CaricatoreVerifica::confermaTransazione()
{
    if (!transazione_) return true;
    transazione_ = false;
    if (cn_.commit()) return true;
    err_ = cn_.lastError();
    if (!err_.isError()) err_ = {SQLITE_ERROR, QStringLiteral("transazione non confermata")};
    cn_.rollback();
    return false;
}

void CaricatoreVerifica::annullaTransazione()
{
    if (!transazione_) return;
    transazione_ = false;
    cn_.rollback();
}

bool CaricatoreVerifica::azzeraMarche()
{
    if (!azzera_) {
        azzera_ = std::make_unique<Comando>();
        if (!prepara(*azzera_, QStringLiteral("UPDATE SezAnag SET saExp = 0"))) {
            azzera_.reset();
            return false;
        }
    }
    if (!azzera_->esegui({})) return !fallita(*azzera_);
    azzera_->prossima();
    return !fallita(*azzera_);
}

bool CaricatoreVerifica::marca(qint64 saID)
{
    if (!marca_) {
        marca_ = std::make_unique<Comando>();
        if (!prepara(*marca_, QStringLiteral("UPDATE SezAnag SET saExp = -1 WHERE (saID = ?)"))) {
            marca_.reset();
            return false;
        }
    }
    if (!marca_->esegui({Value(saID)})) return !fallita(*marca_);
    marca_->prossima();
    return !fallita(*marca_);
}

} // namespace verifica
