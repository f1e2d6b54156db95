/*
 * Turns a declaration held in memory into the fixed-length lines of the export file, and builds
 * the header that counts them. A writer is first prepared (prepara, or preparaSenzaMittente when
 * no header is wanted), then dichiarazione or scrivi runs once for a declaration, and testata
 * comes last because it carries the counters those calls add up. The lines of a declaration gather
 * in a local list reached through righe_ and pass to the caller's list, with their counts, after
 * the last check has passed, so a refused declaration leaves both untouched. A refusal is thrown
 * as an Interruzione from wherever it is met, and scrivi and testata turn it into false and
 * rifiuto_.
 */
#include "scrittore.h"
#include "scritturaSezioni.h"
#include "comando.h"
#include "cp1252.h"
#include "itformat.h"
#include "tracciato.h"
#include "giudice.h"
#include "controlloLinea.h"
#include "etichette.h"
#include <QMap>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace scrittura {

using modello::Dichiarazione;
using modello::Tabella;
using tracciato::Campo;
using tracciato::Dominio;
using tracciato::Ruolo;

namespace {
// The sections after the intermediation sheets: packaging, RAEE, vehicles, unless a
// caller replaces or removes one with registraSezione.
QMap<int, FabbricaSezione> &fabbriche()
{
    // Filled at the first call and then shared by the whole process. The map keeps its sections by
    // ascending number, and that is the order in which preparaLetture creates them and
    // scriviDichiarazione writes them.
    static QMap<int, FabbricaSezione> f = sezioniPredefinite();
    return f;
}

QString erroreDb(const DbError &e) { return QStringLiteral("Esportazione non eseguita: ") + e.message; }

// A refusal met while a declaration's lines are built: it unwinds to the entry point of the
// writer, which reports it (rifiuto()) and returns false. It never leaves this file.
struct Interruzione {
    Rifiuto rifiuto;
};
[[noreturn]] void interrompi(Rifiuto r) { throw Interruzione{std::move(r)}; }
[[noreturn]] void interrompi(const QString &messaggio)
{
    Rifiuto r;
    r.messaggio = messaggio;
    throw Interruzione{r};
}

// SQLite's order of two stored values: Null, then numbers, then texts (dates are texts).
int rango(const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null: return 0;
    case Value::Type::Text:
    case Value::Type::Date: return 2;
    // Bool, Long, Double and Currency share one rank, so confronta compares them with one another
    // as numbers.
    default: return 1;
    }
}
// A number as the database holds it (a quantity in ten-thousandths, a yes/no as -1/0).
long double numeroMemorizzato(const Value &v)
{
    // The raw stored number counts, not the quantity it stands for: a Currency of 1.5 is 15000
    // here and sorts after a Long of 2. A yes is -1 and therefore sorts before a no. The default
    // is not reached from confronta, which calls this for values of rank 1.
    switch (v.type()) {
    case Value::Type::Bool: return v.toBool() ? -1 : 0;
    case Value::Type::Long: return v.toLong();
    case Value::Type::Currency: return v.toCurrency().raw;
    case Value::Type::Double: return v.toDouble();
    default: return 0;
    }
}
QByteArray testoMemorizzato(const Value &v, bool maiuscole)
{
    QByteArray b;
    // A date is compared by the text it is stored as, so it can be ordered against plain texts in
    // the same column.
    if (v.type() == Value::Type::Date) {
        b = testoDellaData(v.toDateTime()).toUtf8();
    } else {
        b = v.toString().toUtf8();
    }
    // Lowers A-Z alone. The bytes of accented letters in UTF-8 are all above 0x7F and stay as they
    // are, as in SQLite's NOCASE, so "É" and "é" remain different.
    if (maiuscole)
        for (char &c : b)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return b;
}
// Returns -1, 0 or 1. The ranks decide first, and contents are compared within one rank. With
// maiuscole true the case of A-Z is ignored; with false it counts.
int confronta(const Value &a, const Value &b, bool maiuscole)
{
    const int ra = rango(a), rb = rango(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    if (ra == 1) {
        const long double x = numeroMemorizzato(a), y = numeroMemorizzato(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Texts: the commonest are plain ASCII and need no copy (their bytes are their
    // characters; without regard to case, A-Z compare as a-z).
    if (a.type() == Value::Type::Text && b.type() == Value::Type::Text) {
        // References into the values themselves, so nothing is copied. std::get throws on another
        // type, hence the test of both types above.
        const QString &x = std::get<QString>(a.storage()), &y = std::get<QString>(b.storage());
        bool ascii = true;
        for (const QChar c : x) ascii = ascii && c.unicode() < 0x80;
        for (const QChar c : y) ascii = ascii && c.unicode() < 0x80;
        if (ascii && !maiuscole) {
            // For ASCII the order of UTF-16 units is the order of the UTF-8 bytes, so this agrees
            // with the byte comparison at the end of the function.
            const int k = QString::compare(x, y, Qt::CaseSensitive);
            return k < 0 ? -1 : k > 0 ? 1 : 0;
        }
        if (ascii) {
            auto bassa = [](char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : c; };
            const qsizetype n = std::min(x.size(), y.size());
            for (qsizetype i = 0; i < n; ++i) {
                const char16_t p = bassa(x.at(i).unicode()), q = bassa(y.at(i).unicode());
                if (p != q) return p < q ? -1 : 1;
            }
            // With an equal beginning the shorter text comes first: "ab" against "ABC" finds two
            // equal characters, then 2 < 3 gives -1.
            return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
        }
    }
    // Dates and texts with a character beyond ASCII are compared as UTF-8 bytes. UTF-16 units
    // would order some of them differently: a surrogate pair sorts before U+E000 in UTF-16 but
    // after it in UTF-8.
    const QByteArray x = testoMemorizzato(a, maiuscole), y = testoMemorizzato(b, maiuscole);
    // memcmp takes bytes as unsigned, so those above 0x7F follow ASCII. It looks at the common
    // length alone; the sizes settle a tie below.
    const int k = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
    if (k != 0) return k < 0 ? -1 : 1;
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

} // namespace

// ---- The sender ------------------------------------------------------------------------------

const QList<const Campo *> &campiMittente()
{
    // Built once, in the order of the header's fields. That order is a contract: leggiMittente
    // stores Mittente::valori by it, mittenteRifiutato pairs the two lists by index, and
    // scriviTestata takes the values one after the other. The pointers refer to the elements of
    // tracciato::campiTestata(), which must therefore stay in place.
    static const QList<const Campo *> c = [] {
        QList<const Campo *> v;
        for (const Campo &x : tracciato::campiTestata())
            if (x.ruolo == Ruolo::Mittente) v << &x;
        return v;
    }();
    return c;
}

// False means a database error and nothing else. An empty Setup table gives true with registrato
// still false, which mittenteRifiutato then reports as an unregistered user.
bool leggiMittente(Connection &cn, Mittente *m, DbError *errore)
{
    *m = Mittente();
    // Its place found in the reference tables or not: a row whose place they lack is a
    // sender that cannot be written, never a sender missing.
    Comando q;
    // Setup.* already brings a comIstat, so the one found in Comuni gets a name of its own:
    // comuneNoto is Null exactly when the join found no municipality. The lowest rowid of Setup is
    // the user taken.
    if (!q.prepara(cn, QStringLiteral("SELECT Setup.*, Province.prvSigla, Comuni.comDesc, Comuni.comIstat AS comuneNoto FROM "
                                      "(Setup LEFT JOIN Province ON Setup.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON "
                                      "(Setup.comIstat = Comuni.comIstat) AND (Province.prvIstat = Comuni.prvIstat) "
                                      "ORDER BY Setup.rowid LIMIT 1")) ||
        !q.esegui({})) {
        if (errore) *errore = q.errore();
        return false;
    }
    if (q.prossima()) {
        m->registrato = true;
        for (const Campo *c : campiMittente()) m->valori << q.valore(q.colonna(c->colonna));
        m->prvIstat = q.valore(q.colonna("prvIstat"));
        m->comIstat = q.valore(q.colonna("comIstat"));
        // The join to Comuni also goes through the joined province, so an unknown province leaves
        // the municipality unknown too, even if its code exists.
        m->luogoNoto = !q.valore(q.colonna("comuneNoto")).isNull();
        // Runs the statement to its end, so that an error met there is seen by the test below.
        while (q.prossima()) {}
    }
    // An error can come after the row was read, and then the half-trusted sender is emptied again
    // rather than handed back with the failure.
    if (q.errore().isError()) {
        *m = Mittente();
        if (errore) *errore = q.errore();
        return false;
    }
    return true;
}

// Gives all the defects found, the place first and then the fields in header order; an empty list
// means the header can be written. prepara and scriviTestata report the first entry alone. An
// unregistered user gives a single entry whose campo is null, which is how msgMittenteRifiutato
// recognises it.
QList<MittenteRifiutato> mittenteRifiutato(const Mittente &mittente)
{
    QList<MittenteRifiutato> out;
    if (!mittente.registrato) {
        MittenteRifiutato m;
        m.difetto.motivo = QStringLiteral("nessun utente è registrato, e il file di esportazione non può indicarne il mittente");
        out << m;
        return out;
    }
    // Its place: the header carries the name of its municipality and the abbreviation of its
    // province, which the reference tables give for a place they hold.
    const Campo *comune = nullptr;
    for (const Campo *c : campiMittente())
        if (qstrcmp(c->colonna, "comDesc") == 0) comune = c;
    // No place (the registration stores 0 for none) is a field left empty.
    auto nessuno = [](const Value &v) {
        // Null or exactly 0 counts as no place. A text that is no whole number is not "none": it
        // is reported as a code that the list does not hold.
        qint64 n = 0;
        return v.isNull() || (interoEsatto(v, &n) && n == 0);
    };
    if (!mittente.luogoNoto) {
        MittenteRifiutato m;
        m.campo = comune;
        // One of the two codes missing is enough to call the field empty; with both present, the
        // codes are quoted as not found in the list.
        if (nessuno(mittente.prvIstat) || nessuno(mittente.comIstat)) {
            m.vuoto = true;
            m.difetto.motivo = etichette::datoRichiesto();
        } else {
            m.luogo = true;
            auto codice = [](const Value &v) { return v.isNull() ? QStringLiteral("(vuoto)") : tracciato::testoCitabile(v.toString()); };
            m.difetto.valore = QStringLiteral("codici ISTAT: provincia %1, comune %2").arg(codice(mittente.prvIstat), codice(mittente.comIstat));
            m.difetto.motivo = QStringLiteral("il file di esportazione non può riportarne il nome né la sigla della provincia");
        }
        out << m;
    }
    // The sender's texts go into the header as they are: never cut, never a character
    // changed into another or left out.
    const tracciato::Riferimenti riferimenti;
    // Stops at the shorter of the two lists, since a sender that was never read has no values. A
    // field adds at most one entry, from the first test it fails: required but missing, then not
    // writable in its form and width, then a malformed fiscal code.
    for (int i = 0; i < campiMittente().size() && i < mittente.valori.size(); ++i) {
        const Campo &c = *campiMittente().at(i);
        // valoreAmmesso judges by a column's descriptor, so one is made up here with the form and
        // width of the header's field; its other members keep their defaults.
        tracciato::Colonna col;
        col.forma = c.forma;
        col.larghezza = c.larghezza;
        MittenteRifiutato m;
        m.campo = &c;
        const Value &v = mittente.valori.at(i);
        if (tracciato::mittenteMancante(c, v.isNull() ? QString() : v.toString(), &m.difetto.motivo)) {
            // Required: never a header with it blank.
            m.difetto.valore = v.isNull() ? QString() : tracciato::testoCitabile(v.toString());
            m.difetto.testo = true;
            m.vuoto = true;
            out << m;
        } else if (!tracciato::valoreAmmesso(col, v, Value(), riferimenti, &m.difetto)) {
            // Reached when the code is present as required and fits its field, so the form is the
            // one thing left to judge.
            out << m;
        } else if (qstrcmp(c.colonna, "codFisc") == 0) {
            // Its form, as every fiscal code's.
            const QString codice = v.isNull() ? QString() : v.toString();
            if (!tracciato::codiceFiscaleMittente(codice, &m.difetto.motivo)) {
                m.difetto.valore = tracciato::testoCitabile(codice);
                m.difetto.testo = true;
                m.codiceFiscale = true;
                out << m;
            }
        }
    }
    return out;
}

QString msgMittenteRifiutato(const MittenteRifiutato &m)
{
    const QString correggere = QStringLiteral(".\r\rCorreggere i dati dell'utente registrato e ripetere l'esportazione.");
    // A null campo marks the unregistered user. It must be dealt with before the field's name is
    // read below, and it asks for a registration instead of a correction.
    if (!m.campo)
        return QStringLiteral("dati dell'utente registrato (mittente): ") + m.difetto.motivo +
               QStringLiteral(".\r\rRegistrare l'utente (menu \"Utilità\", \"Registra utente\") e ripetere l'esportazione.");
    const QString nome = QString::fromUtf8(m.campo->nome);
    // A field left empty in the words of every value required and missing.
    if (m.vuoto)
        return QStringLiteral("dati dell'utente registrato (mittente): ") + etichette::campoVuoto(nome) + QStringLiteral(": ") +
               m.difetto.motivo + correggere;
    if (m.luogo)
        return QStringLiteral("dati dell'utente registrato (mittente), campo \"%1\": il comune (%2) non è nell'elenco dei comuni, e %3")
                   .arg(nome, m.difetto.valore, m.difetto.motivo) +
               correggere;
    // The texts go in with a single call of arg, which replaces the markers in one pass: a "%1"
    // typed inside the value is not taken for a marker.
    return QStringLiteral("dati dell'utente registrato (mittente), campo \"%1\": %2 (%3)")
               .arg(nome,
                    m.codiceFiscale ? QStringLiteral("il codice fiscale \"%1\" è formalmente errato").arg(m.difetto.valore)
                                    : QStringLiteral("il valore \"%1\" non può essere scritto nel file di esportazione").arg(m.difetto.valore),
                    m.difetto.motivo) +
           correggere;
}

// ---- Rows in order ---------------------------------------------------------------------------

std::vector<int> tutte(const Tabella &t)
{
    // These are row indexes from 0, not keys, as ordina expects and returns.
    std::vector<int> r(size_t(t.righe()));
    for (int i = 0; i < t.righe(); ++i) r[size_t(i)] = i;
    return r;
}

// Returns the indexes in righe sorted by the given columns in turn, and by the key when they are
// all equal. An empty ordine therefore gives key order. A column of -1 has no effect, because
// Tabella::valore gives the same Null for both rows.
std::vector<int> ordina(const Tabella &t, std::initializer_list<Ordine> ordine, const std::vector<int> &righe)
{
    std::vector<int> r = righe;
    const std::initializer_list<Ordine> &o = ordine;
    const int chiave = t.schema().chiave;
    auto prima = [&](int a, int b) {
        static const Value zero(0);
        for (const Ordine &k : o) {
            const Value &x = t.valore(a, k.colonna), &y = t.valore(b, k.colonna);
            // With nulloZero a Null is compared as 0: rows holding Null and 0 tie here and the
            // next column or the key decides. Both arms of the choice are references to constants,
            // so no value is copied.
            const int c = confronta(k.nulloZero && x.isNull() ? zero : x, k.nulloZero && y.isNull() ? zero : y, k.maiuscole);
            if (c != 0) return c < 0;
        }
        // The key breaks the last tie, so the same data gives the same file whatever order the
        // rows were loaded in.
        return confronta(t.valore(a, chiave), t.valore(b, chiave), false) < 0;
    };
    // Rows typed in order are the commonest: looked over once, left as they are.
    if (!std::is_sorted(r.begin(), r.end(), prima)) std::stable_sort(r.begin(), r.end(), prima);
    return r;
}

QHash<qint64, std::vector<int>> perPadre(const Tabella &figli)
{
    // Groups row indexes by the parent's key in one pass, so that the writers need not scan the
    // children again for each sheet. Within a group the indexes ascend. A parent without children
    // has no entry, and value() then gives an empty list.
    QHash<qint64, std::vector<int>> g;
    for (int i = 0; i < figli.righe(); ++i) g[figli.padre(i)].push_back(i);
    return g;
}

qint64 genereDi(const Value &v)
{
    // A value that is no exact whole number gives -1, which keeps it apart from a stored kind 0.
    // piano relies on nothing lower than -1 when it packs the kind into its key.
    qint64 n = 0;
    return interoEsatto(v, &n) ? n : -1;
}

// ---- expClass ---------------------------------------------------------------------------------

struct expClass::Piano {
    // The two lists run in parallel: entry i serves field number i + 1. A column of 0 or more
    // implies a descriptor in sorgente, so riempi tests the column first and may then use the
    // descriptor without a null check.
    std::vector<int> colonna;                            // by field (0-based), -1: no column
    std::vector<const tracciato::Colonna *> sorgente;
};

expClass::expClass(Connection &cn, int annoDichiarazione) : cn_(cn), anno_(annoDichiarazione) {}
expClass::~expClass() = default;

// An empty fabbrica removes the section of that number, any other replaces or adds it. The change
// reaches writers prepared afterwards; one already prepared keeps the sections it created.
void expClass::registraSezione(int ordine, FabbricaSezione fabbrica)
{
    if (fabbrica) fabbriche().insert(ordine, std::move(fabbrica));
    else fabbriche().remove(ordine);
}

int expClass::esecuzioni() const { return caricatore_.esecuzioni(); }

// Adds up the lines of the declarations completed so far. The header is not a part of it, nor are
// lines of a declaration still being written, because contatori_ changes at the end of
// scriviDichiarazione.
int expClass::totale() const
{
    int t = 0;
    for (int c : contatori_) t += c;
    return t;
}

bool expClass::prepara(QString *errore)
{
    // Emptied first, so that after a false the caller can tell a database error (erroreDb_ set)
    // from a sender that was refused (erroreDb_ empty, message alone).
    erroreDb_ = {};
    // The sender first: without it no header can be written.
    DbError e;
    if (!leggiMittente(cn_, &mittente_, &e)) {
        erroreDb_ = e;
        if (errore) *errore = e.message;
        return false;
    }
    if (const QList<MittenteRifiutato> r = mittenteRifiutato(mittente_); !r.isEmpty()) {
        if (errore) *errore = msgMittenteRifiutato(r.first());
        return false;
    }
    // Set after the sender has passed. Without it scriviTestata refuses to write a header.
    conMittente_ = true;
    return preparaLetture(errore);
}

// Skips the sender altogether, for a caller that builds lines without needing a file. Declarations
// are written as usual, while testata will refuse.
bool expClass::preparaSenzaMittente(QString *errore)
{
    erroreDb_ = {};
    conMittente_ = false;
    return preparaLetture(errore);
}

// Loads what the lines need besides the declaration itself. It is meant to run once for a writer:
// rinnovati_ and sezioni_ are added to here, not emptied.
bool expClass::preparaLetture(QString *errore)
{
    // Renumbered municipalities.
    Comando qCom;
    if (!qCom.prepara(cn_, QStringLiteral("SELECT prvIstat, comIstat, newComIstat FROM Comuni WHERE NOT newComIstat IS NULL "
                                          "ORDER BY prvIstat, comIstat")) ||
        !qCom.esegui({})) {
        erroreDb_ = qCom.errore();
        if (errore) *errore = erroreDb_.message;
        return false;
    }
    while (qCom.prossima()) rinnovati_.aggiungi(qCom.valore(0).toLong(), qCom.valore(1).toLong(), qCom.valore(2).toString());
    if (qCom.errore().isError()) {
        erroreDb_ = qCom.errore();
        if (errore) *errore = erroreDb_.message;
        return false;
    }
    // The countries' names as the file writes them.
    Comando qNaz;
    if (!qNaz.prepara(cn_, QStringLiteral("SELECT nazID, nazDesc FROM Nazioni ORDER BY nazID")) || !qNaz.esegui({})) {
        erroreDb_ = qNaz.errore();
        if (errore) *errore = erroreDb_.message;
        return false;
    }
    while (qNaz.prossima()) {
        const qint64 id = qNaz.valore(0).toLong();
        // The first name read for a number stays. The name is kept as a Value, so an empty one
        // remains Null.
        if (!nazioni_.contains(id)) nazioni_.insert(id, qNaz.valore(1));
    }
    if (qNaz.errore().isError()) {
        erroreDb_ = qNaz.errore();
        if (errore) *errore = erroreDb_.message;
        return false;
    }
    // The stored values are checked against the list of what the file can hold, with
    // the reference lists they are checked against and the year every line carries.
    {
        DbError e;
        rif_.anno = anno_;
        if (!rif_.carica(cn_, &e)) {
            erroreDb_ = e;
            if (errore) *errore = e.message;
            return false;
        }
        // The order matters: the loader is prepared on the schemas just read, and the || leaves it
        // alone if reading them failed.
        if (!schemi_.carica(cn_, &e) || !caricatore_.prepara(cn_, schemi_, &e)) {
            erroreDb_ = e;
            if (errore) *errore = e.message;
            return false;
        }
    }
    // The tables of letta_ keep pointers to the schemas inside schemi_ (Tabella::imposta), so
    // schemi_ must neither move nor go away while letta_ is in use.
    letta_.imposta(schemi_);
    for (int t = 0; t < modello::NumeroTavole; ++t) {
        const modello::Schema &s = schemi_[t];
        // The checks ask for their columns by name and the schema of this table answers. A column
        // that the database lacks is reported here, at preparation, instead of at the first
        // declaration that would need it.
        controlli_[size_t(t)].prepara([&s](const char *n) { return s.colonna(n); }, modello::defTavola(t).nome);
        const QStringList m = controlli_[size_t(t)].mancanti();
        if (!m.isEmpty()) {
            if (errore) *errore = QStringLiteral("la banca dati non ha le colonne ") + m.join(QStringLiteral(", "));
            return false;
        }
    }
    for (auto it = fabbriche().constBegin(); it != fabbriche().constEnd(); ++it) {
        auto s = it.value()();
        // A maker may return nothing, and its section is then simply left out.
        if (!s) continue;
        if (!s->prepara(cn_, errore)) return false;
        sezioni_.push_back(std::move(s));
    }
    return true;
}

// Finds, and remembers, which table column feeds each field of a record type for rows of one table
// and kind. The reference returned stays valid when more plans are added, because the hash holds
// shared pointers: materiali keeps one while riempi asks again.
const expClass::Piano &expClass::piano(int tipo, int tavola, qint64 genere) const
{
    // The record type takes bits 0-7, the table bits 8-15 and the kind plus one the bits above, so
    // -1 (no kind) becomes 0. Type 3, table 4, kind 1 give 3 + 4*256 + 2*65536 = 132099. Type and
    // table must stay below 256.
    const quint64 k = quint64(tipo) | (quint64(tavola) << 8) | (quint64(genere + 1) << 16);
    auto it = piani_.constFind(k);
    if (it != piani_.constEnd()) return **it;
    auto p = std::make_shared<Piano>();
    const QList<Campo> &campi = tracciato::campi(tipo);
    const char *nome = modello::defTavola(tavola).nome;
    const modello::Schema &s = schemi_[tavola];
    p->colonna.assign(size_t(campi.size()), -1);
    p->sorgente.assign(size_t(campi.size()), nullptr);
    for (const Campo &c : campi) {
        const tracciato::Colonna *src = tracciato::sorgente(tipo, c.numero, nome, genere);
        if (!src) continue;
        // Fields are numbered from 1, hence the - 1. The column can still be -1 when the schema
        // does not have it, and the field is then left blank.
        p->colonna[size_t(c.numero - 1)] = s.colonna(src->colonna);
        p->sorgente[size_t(c.numero - 1)] = src;
    }
    piani_.insert(k, p);
    return *p;
}

// Fills r from its current field onwards, so fields already written by the caller are not touched.
// It stops before field number fino, or runs to the end of the record when fino is 0. A caller can
// thus stop at a field, write it by hand and call again for the rest, as esportaSezRif does with
// ragSoc.
void expClass::riempi(Riga &r, int tavola, const Tabella &t, int riga, qint64 genere, int fino) const
{
    const Piano &p = piano(r.tipo(), tavola, genere);
    while (const Campo *c = r.campo()) {
        if (fino > 0 && c->numero >= fino) break;
        const size_t i = size_t(c->numero - 1);
        // Count fields take no column: they show what has been counted since the last
        // azzeraConteggi, so the lines counted must be written before the line that carries the
        // count.
        if (c->ruolo == Ruolo::Conteggio) {
            r << Value(contati(c->conta, c->contaGenere));
            continue;
        }
        const int col = p.colonna[i];
        if (col < 0) {
            // The field must still be written as a blank, or the fields after it would shift and
            // the loop would meet this one again.
            r.vuoto();
            continue;
        }
        const Value &v = t.valore(riga, col);
        switch (c->dominio) {
        case Dominio::Provincia: {
            // The place's municipality (the field after it): the pair is renumbered together.
            const size_t k = size_t(c->coppia) - 1;
            // The layout must put the municipality right after its province. The size test on the
            // next line holds in builds where the assertion is compiled out, and a municipality
            // without a column is passed as Null.
            Q_ASSERT(c->coppia == c->numero + 1);
            r.luogo(v, k < p.colonna.size() && p.colonna[k] >= 0 ? t.valore(riga, p.colonna[k]) : Value(), &rinnovati_);
            continue;
        }
        case Dominio::Nazione: {
            // A country's key by the one whole-number rule (Null: Italy).
            qint64 id = 0;
            // The bad number is noted on the line and filling goes on; aggiungi then refuses the
            // line through campoFuori. A number that no country has gives a Null name.
            if (!interoONullo(v, &id)) r.fuoriMisura(v.toString(), QStringLiteral("non è il numero di un paese"));
            r << nazioni_.value(id);
            continue;
        }
        case Dominio::OperazioniR: r << Value(elencoOperazioni(v, QLatin1Char('R'), tracciato::UltimaOperazioneR)); continue;
        case Dominio::OperazioniD: r << Value(elencoOperazioni(v, QLatin1Char('D'), tracciato::UltimaOperazioneD)); continue;
        default: break;
        }
        if (p.sorgente[i]->testi) {
            // A coded column with texts of its own is written as the text of its code. Null, or a
            // code without a text, leaves the field empty.
            const char *testo = v.isNull() ? nullptr : tracciato::testoDi(*p.sorgente[i], genereDi(v));
            r << (testo ? Value(QString::fromLatin1(testo)) : Value());
            continue;
        }
        r << v;
    }
}

// Gives the counter slot of a kind's text: 0 for no kind, 1 onwards for the texts of the record's
// Genere field in their order, Generi - 1 for any other text. With the texts "A" and "B", "A"
// gives 1, "B" gives 2 and "C" gives Generi - 1. tipo must be a valid record type, as it is used
// as an index unchecked.
int expClass::indiceGenere(int tipo, const char *genere)
{
    if (!genere || !*genere) return 0;
    // The texts of each record's Genere field, split once (at most Generi - 2 of them).
    struct Testi {
        std::array<QByteArray, Generi - 2> voci;
        int quante = 0;
    };
    static const std::array<Testi, NumeroTipi> valori = [] {
        std::array<Testi, NumeroTipi> v{};
        for (int t = 0; t < NumeroTipi; ++t) {
            const Campo *g = tracciato::campoDi(t, Ruolo::Genere);
            if (!g) continue;
            Testi &x = v[size_t(t)];
            // Goes one turn beyond the room in voci, so that a surplus text meets the size test
            // below and is dropped there. The first empty text ends the list.
            for (int k = 0; k + 1 < Generi; ++k) {
                const QByteArrayView voce = tracciato::voce(g->valori, k);
                if (voce.isEmpty()) break;
                if (x.quante >= int(x.voci.size())) break;   // a seventh text is counted apart, as one not named
                x.voci[size_t(x.quante++)] = voce.toByteArray();
            }
        }
        return v;
    }();
    const Testi &t = valori[size_t(tipo)];
    for (int k = 0; k < t.quante; ++k)
        if (std::strcmp(t.voci[size_t(k)].constData(), genere) == 0) return k + 1;
    return Generi - 1;   // a text the record's kinds do not name: counted apart
}

void expClass::riempiConteggi(Riga &r, int fino) const
{
    while (const Campo *c = r.campo()) {
        // Stops at the first field that is not a count and leaves r standing on it, so the caller
        // can go on from there.
        if ((fino > 0 && c->numero >= fino) || c->ruolo != Ruolo::Conteggio) break;
        r << Value(contati(c->conta, c->contaGenere));
    }
}

void expClass::rifiuta(const Scartato &s) const
{
    // Without a column there is nothing to report and the call returns. With one it does not
    // return: it ends in interrompi.
    if (!s.colonna) return;
    const tracciato::Colonna &c = *s.colonna;
    Rifiuto v;
    v.valore = true;
    QString campo;
    // The record worked out for this row wins over the one in the column's descriptor, since rows
    // of one table can go into different records.
    const int record = s.record >= 0 ? s.record : c.record;
    // The descriptor's field number belongs to its own record. When the row goes into another one,
    // number and position would point to the wrong place and are left out; numeroCampo below
    // follows the same rule with 0.
    if (record == c.record && c.record >= 0 && c.campo > 0) {
        const Campo &f = tracciato::campi(c.record).at(c.campo - 1);
        campo = QStringLiteral(", campo n. %1 (posizione %2)").arg(f.numero).arg(f.posizione);
    }
    const QString valore = s.difetto.testo ? QLatin1Char('"') + s.difetto.valore + QLatin1Char('"') : s.difetto.valore;
    // The number goes in first, then the texts together in one call, so a "%" inside a fiscal code
    // or a value is not replaced in its turn.
    v.dove = QStringLiteral("dichiarazione n. %1 (%2), record %3%4, \"%5\": il valore %6")
                 .arg(saID_)
                 .arg(tracciato::testoCitabile(codFisc_), QString::fromLatin1(record >= 0 ? tracciato::nomeRecord(record) : "?"), campo,
                      etichette::etichettaColonna(c, s.tipo), valore);
    v.campo = s.difetto.motivo;
    v.tavola = s.tavola;
    v.riga = s.riga;
    v.record = record;
    v.numeroCampo = record == c.record ? c.campo : 0;
    v.oggetto = valore;
    // Composed last, because it reads dove and campo of v.
    v.messaggio = msgValoriNonScrivibili({v});
    interrompi(v);
}

void expClass::rifiutaDichiarazione(int tipo, const QString &cosa, const QString &motivo) const
{
    // For a fault that belongs to no single column, such as an operation given twice in a module:
    // cosa says what in the declaration is meant and motivo why it cannot be written. Table and
    // row stay unset.
    Rifiuto v;
    v.valore = true;
    v.dove = QStringLiteral("dichiarazione n. %1 (%2), record %3, %4")
                 .arg(saID_)
                 .arg(tracciato::testoCitabile(codFisc_), QString::fromLatin1(nomeTipo(tipo)), cosa);
    v.campo = motivo;
    v.record = tipo;
    v.oggetto = cosa;
    v.messaggio = msgValoriNonScrivibili({v});
    interrompi(v);
}

// Gives the kind of a row after checking it against the values its column admits, and refuses the
// declaration otherwise. The check matters even for values judged before: esportaSezRif puts
// whatever is not 1, 2, 3 or 5 among the kind 4 modules, so a stray kind has to stop here.
qint64 expClass::genereNoto(int tavola, const modello::Tabella &t, int riga) const
{
    // The descriptor of each table's kind and its column, found once.
    const char *colonna = modello::defTavola(tavola).genere;
    if (!colonna) return 0;
    // Shared by all writers, since descriptors depend on the layout alone. The column's position
    // is kept in the writer instead (colonneGenere_, negative until looked up), because it depends
    // on the open database.
    static std::array<const tracciato::Colonna *, modello::NumeroTavole> descrittori{};
    const tracciato::Colonna *&c = descrittori[size_t(tavola)];
    if (!c)
        for (const tracciato::Colonna *x : tracciato::colonneDi(modello::defTavola(tavola).nome))
            if (qstricmp(x->colonna, colonna) == 0 && x->dominio == tracciato::Dominio::Valori) {
                c = x;
                break;
            }
    int &indice = colonneGenere_[size_t(tavola)];
    if (indice < 0) indice = t.colonna(colonna);
    const Value &v = t.valore(riga, indice);
    // With no list of admitted values for the column, its kind is taken as it stands.
    if (!c) return genereDi(v);
    Scartato s;
    static const Value nessuno;
    if (tracciato::valoreAmmesso(*c, v, nessuno, rif_, &s.difetto))
        return genereDi(v);
    s.colonna = c;
    s.tavola = tavola;
    s.riga = riga;
    rifiuta(s);
    // rifiuta has thrown by now, as s.colonna is set; the return merely completes the function.
    return genereDi(v);
}

// ---- Lines ------------------------------------------------------------------------------------

void expClass::controlla(int tipo, const QByteArray &riga) const
{
    const int attesa = lunghezzaTipo(tipo);
    // Fields are found by their position, so one character more or less would shift whatever
    // follows it, and a line break inside a value would cut the record in two.
    if (riga.size() != attesa || riga.contains('\r') || riga.contains('\n')) {
        Rifiuto r(QStringLiteral("Esportazione non eseguita: dichiarazione n. %1 (%2), record %3 di %4 caratteri invece di %5.")
                      .arg(saID_)
                      .arg(tracciato::testoCitabile(codFisc_), QString::fromLatin1(nomeTipo(tipo)))
                      .arg(riga.size())
                      .arg(attesa));
        r.record = tipo;
        r.campo = QStringLiteral("la riga avrebbe %1 caratteri invece di %2").arg(riga.size()).arg(attesa);
        interrompi(r);
    }
}

namespace {
// Where a value lies ("dichiarazione n. 2 (CF), record BB, campo n. 16 (posizione 193): il
// valore 99.999.000,000") and what its field holds.
Rifiuto valoreNonScrivibile(qint64 saID, const QString &codFisc, int tipo, const Riga &r)
{
    // Here field, position and reason come from the line itself, which noted them while it was
    // being filled; rifiuta takes them from a column's descriptor. codFisc is expected already fit
    // for quoting.
    Rifiuto v;
    v.valore = true;
    v.campo = r.motivoFuori;
    v.record = tipo;
    v.numeroCampo = r.campoFuori;
    v.oggetto = r.valoreFuori;
    v.dove = QStringLiteral("dichiarazione n. %1 (%2), record %3, campo n. %4 (posizione %5): il valore %6")
                 .arg(saID)
                 .arg(codFisc, QString::fromLatin1(nomeTipo(tipo)))
                 .arg(r.campoFuori)
                 .arg(r.posizioneFuori)
                 .arg(r.valoreFuori);
    v.messaggio = msgValoriNonScrivibili({v});
    return v;
}

QString msgTroppiRecord(int tipo, int righe)
{
    return QStringLiteral("Esportazione non eseguita: le dichiarazioni scelte scriverebbero %1 record di tipo %2, "
                          "ma il file di esportazione ne può contare al massimo %3 per tipo.\r\r"
                          "Esportare meno dichiarazioni alla volta (quelle di una camera di commercio, o una alla volta).")
        .arg(itfmt::fixed(Currency::fromInt(righe), 0), QString::fromLatin1(nomeTipo(tipo)),
             itfmt::fixed(Currency::fromInt(tracciato::MassimoContatore), 0));
}

} // namespace

QString msgValoriNonScrivibili(const QList<Rifiuto> &valori)
{
    if (valori.size() == 1)
        return QStringLiteral("Esportazione non eseguita: ") + valori.first().dove +
               QStringLiteral(" non può essere scritto nel file di esportazione (") + valori.first().campo +
               QStringLiteral(").\r\rCorreggere il dato e verificare la dichiarazione prima di esportarla.");
    QString m = QStringLiteral("Esportazione non eseguita: %1 dichiarazioni hanno valori che non possono essere scritti "
                               "nel file di esportazione:")
                    .arg(valori.size());
    for (const Rifiuto &v : valori) m += QStringLiteral("\r- ") + v.dove + QStringLiteral(" (") + v.campo + QStringLiteral(");");
    // Takes off the semicolon after the last item, so that the sentence can close with a full
    // stop.
    m.chop(1);
    return m + QStringLiteral(".\r\rCorreggere i dati e verificare le dichiarazioni prima di esportarle.");
}

bool contatoriAmmessi(const std::array<int, NumeroTipi> &contatori, Rifiuto *r)
{
    // Exactly MassimoContatore lines are still allowed. The first type beyond it is the one
    // reported, and r may be null when the answer alone is wanted.
    for (int i = 0; i < NumeroTipi; ++i)
        if (contatori[size_t(i)] > tracciato::MassimoContatore) {
            if (r) {
                *r = Rifiuto{msgTroppiRecord(i, contatori[size_t(i)])};
                r->record = i;
                r->campo = QStringLiteral("%1 righe, più delle %2 che l'intestazione del file può contare")
                               .arg(contatori[size_t(i)])
                               .arg(tracciato::MassimoContatore);
            }
            return false;
        }
    return true;
}

void expClass::rifiutaValore(int tipo, const Riga &r) const { interrompi(valoreNonScrivibile(saID_, tracciato::testoCitabile(codFisc_), tipo, r)); }

void expClass::aggiungi(int tipo, Riga &r)
{
    // A value that does not fit is reported before the length is checked, because this message
    // names the field at fault. The count goes to contatoriDich_ and reaches the header's counters
    // if the declaration completes. righe_ must be set, which it is while scriviDichiarazione
    // runs.
    if (r.campoFuori > 0) rifiutaValore(tipo, r);
    controlla(tipo, r.b);
    righe_->append(r.b);
    ++contatoriDich_[size_t(tipo)];
}

// Holds the place of a line that stands before others but depends on them, such as a sheet's line
// with the counts of its modules. The index returned stays right because later lines are appended
// behind it. The line is not counted here but in sostituisci.
int expClass::riserva(int tipo)
{
    // One shared line of blanks per type, replaced by sostituisci.
    static const std::array<QByteArray, NumeroTipi> bianche = [] {
        std::array<QByteArray, NumeroTipi> b;
        for (int i = 0; i < NumeroTipi; ++i) b[size_t(i)] = QByteArray(lunghezzaTipo(i), ' ');
        return b;
    }();
    righe_->append(tipo >= 0 && tipo < NumeroTipi ? bianche[size_t(tipo)] : QByteArray());
    return int(righe_->size()) - 1;
}

// The number of lines ends as it was: with 5 lines and indice 1, aggiungi makes a sixth, takeLast
// removes it again and it overwrites the second. If it is refused the exception leaves before the
// replacement.
void expClass::sostituisci(int indice, int tipo, Riga &r)
{
    // Checked and counted like any line, then put over its reserved blanks.
    aggiungi(tipo, r);
    (*righe_)[indice] = righe_->takeLast();
}

void expClass::materiali(int tavola, const Tabella &t, int riga, qint64 genere, const QByteArray &sezione, const Value &categoria)
{
    // Written only when a slot the layout maps for this section holds a quantity.
    const Piano &p = piano(MA, tavola, genere);
    const QList<Campo> &campi = tracciato::campi(MA);
    bool scrivi = false;
    for (const Campo &c : campi) {
        const int col = p.colonna[size_t(c.numero - 1)];
        if (c.forma != tracciato::Forma::Quantita || col < 0) continue;
        const Value &v = t.valore(riga, col);
        // A zero counts as nothing, so a row with zeros or Nulls alone in its material slots
        // produces no MA line.
        if (!v.isNull() && !v.toCurrency().isZero()) {
            scrivi = true;
            break;
        }
    }
    if (!scrivi) return;
    Riga r = inizia(MA);
    // The first two fields after the prefix are not in the table and are written by hand; riempi
    // goes on from the third.
    r << Value(QString::fromLatin1(sezione)) << categoria;
    riempi(r, tavola, t, riga, genere);
    aggiungi(MA, r);
}

// ---- The declaration ----------------------------------------------------------------------------

bool expClass::dichiarazione(qint64 saID, const QDateTime &ora, QList<QByteArray> &righe)
{
    DbError e;
    erroreDb_ = {};
    if (!caricatore_.carica(saID, letta_, &e)) {
        rifiuto_ = Rifiuto{scrittura::erroreDb(e)};
        erroreDb_ = e;
        return false;
    }
    // Cleared before the early return, so that counts of the declaration before do not remain. A
    // saID without a SezAnag row is no error: the call succeeds and adds no lines.
    contatiDichiarazione_.clear();
    if (letta_[modello::SezAnag].righe() == 0) return true;
    return scrivi(letta_, saID, ora, righe);
}

bool expClass::scrivi(const Dichiarazione &d, qint64 saID, const QDateTime &ora, QList<QByteArray> &righe, bool giudicata)
{
    try {
        // giudicata true means that the caller has already had the values checked, and
        // controllaValori is skipped.
        scriviDichiarazione(d, saID, ora, righe, giudicata);
        return true;
    } catch (const Interruzione &i) {
        // righe_ pointed to a list local to scriviDichiarazione, which the exception has
        // destroyed.
        righe_ = nullptr;
        rifiuto_ = i.rifiuto;
        return false;
    }
}

// To be called after the last declaration, since the header holds the totals. On a refusal
// *testata keeps its former content.
bool expClass::testata(const QDateTime &ora, QByteArray *testata)
{
    try {
        *testata = scriviTestata(ora);
        return true;
    } catch (const Interruzione &i) {
        rifiuto_ = i.rifiuto;
        return false;
    }
}

// Checks the rows of all twenty tables before a line is built, and throws at the first value the
// file cannot hold.
void expClass::controllaValori(const Dichiarazione &d)
{
    using namespace modello;
    // A module of private persons is judged with the names of the municipalities, read by
    // the first declaration that holds one.
    if (!rif_.comuniCaricati && tracciato::nomiComuniNecessari(d)) {
        DbError e;
        if (!rif_.caricaComuni(cn_, &e)) {
            // Kept beside the refusal, so that the caller can tell a database error from a value
            // that was refused.
            erroreDb_ = e;
            interrompi(Rifiuto{scrittura::erroreDb(e)});
        }
    }
    // The kind of each row: its table's kind column (a module's tipoMod, a sheet's vfuTipo
    // or srTipo); the rows of a sheet and the operation rows of a module take their parent's.
    auto genereDellaRiga = [&](const Tabella &tab, int c, int i) { return qMax<qint64>(genereDi(tab.valore(i, c)), 0); };
    // The kinds of the parents of rows without a kind of their own, by the parent's key.
    QHash<qint64, qint64> perTavola[NumeroTavole];
    for (int t = 0; t < NumeroTavole; ++t) {
        const int padre = defTavola(t).tavolaPadre;
        // Keeps the tables that need a parent's kind: no kind of their own, a parent that has one,
        // and rows to judge. RecRif, for instance, takes the tipoMod of ModRif through mrID, while
        // ModRaee has its own tipoMod and is passed over.
        if (defTavola(t).genere || padre < 0 || !defTavola(padre).genere || d[t].righe() == 0) continue;
        const Tabella &tab = d[padre];
        const int c = tab.colonna(defTavola(padre).genere);
        for (int i = 0; i < tab.righe(); ++i) perTavola[padre].insert(tab.chiave(i), genereDellaRiga(tab, c, i));
    }
    Scartato scartato;
    for (int t = 0; t < NumeroTavole; ++t) {
        const Tabella &tab = d[t];
        const int padre = defTavola(t).tavolaPadre;
        const bool proprio = defTavola(t).genere != nullptr;
        const int colonnaGenere = proprio ? tab.colonna(defTavola(t).genere) : -1;
        const bool delPadre = !proprio && padre >= 0 && !perTavola[padre].isEmpty();
        for (int i = 0; i < tab.righe(); ++i) {
            // 0 stands for no kind. It is given to rows of tables without kinds, to rows whose
            // parent is not in the declaration (the hash's default), and to kinds that genereDi
            // could not read, whose -1 is raised to 0.
            const qint64 tipo = proprio ? genereDellaRiga(tab, colonnaGenere, i) : delPadre ? perTavola[padre].value(tab.padre(i)) : 0;
            auto valore = [&](int c) -> const Value & { return tab.valore(i, c); };
            if (!controlli_[size_t(t)].controlla(valore, tipo, rif_, &scartato.colonna, &scartato.difetto)) {
                scartato.tipo = tipo;
                scartato.tavola = t;
                scartato.riga = i;
                // controlla has set colonna when it returns false, so it can be used here. A table
                // without a "Posizione" column gives Null for it.
                scartato.record = tracciato::recordDellaRiga(*scartato.colonna, tab.valore(i, "Posizione"));
                rifiuta(scartato);
            }
        }
    }
}

void expClass::scriviDichiarazione(const Dichiarazione &d, qint64 saID, const QDateTime &ora, QList<QByteArray> &righe,
                                   bool giudicata)
{
    const Tabella &ana = d[modello::SezAnag];
    contatiDichiarazione_.clear();
    azzeraConteggi();
    if (ana.righe() == 0) return;
    // The lines gather here and not in righe, so that a refusal halfway leaves the caller's list
    // as it was.
    QList<QByteArray> proprie;
    righe_ = &proprie;
    contatoriDich_.fill(0);
    // Number and fiscal code are set before the checks, because the refusals quote them.
    saID_ = saID;
    const Value cf = ana.valore(0, "codFisc");
    codFisc_ = cf.toString();
    if (!giudicata) controllaValori(d);
    // The prefix every line of the declaration starts with: the year, the declarant's
    // fiscal code and the export id, each as its field of the layout holds it (the fiscal
    // code a code: never cut, never a character changed).
    {
        Riga p(AA, QByteArray(";"));
        p << Value(anno_) << cf << Value(QString::fromLatin1(idEsportazione(saID, ora)));
        if (p.campoFuori > 0) rifiutaValore(AA, p);
        // The record type at the front is cut off, so that the same bytes can follow the type of
        // whatever line is begun.
        prefisso_ = p.b.mid(tracciato::LarghezzaTipo);
        // prossimo() is the number of the field to be written next; one less is the number of
        // fields the prefix already covers, from which a new line goes on.
        campiPrefisso_ = p.prossimo() - 1;
    }

    scriviAA(d);
    // AB has to be the second line, but it counts sheets that are written after it. Its place is
    // kept here and scriviAB fills it once the sections have run.
    const int ab = riserva(AB);
    esportaSaAut(d);
    esportaSezRic(d);
    esportaSezRif(d);
    materiali(modello::SezAnag, ana, 0, 0, "RIF", Value(0));
    esportaSezInt(d);
    for (auto &s : sezioni_) s->scrivi(*this, d);
    scriviAB(ab);

    // proprie is about to go out of scope, and no line may be added from here on.
    righe_ = nullptr;
    // The header counts each record type in five digits: a run that goes beyond stops
    // here, before its header could be written.
    std::array<int, NumeroTipi> dopo = contatori_;
    // The sums are made on a copy, so contatori_ stays unchanged if the limit is exceeded. The two
    // lines that change the caller's list and the counters come after the last possible refusal.
    for (int i = 0; i < NumeroTipi; ++i) dopo[size_t(i)] += contatoriDich_[size_t(i)];
    if (Rifiuto r; !contatoriAmmessi(dopo, &r)) interrompi(r);
    righe += proprie;
    contatori_ = dopo;
}

void expClass::scriviAA(const Dichiarazione &d)
{
    Riga r = inizia(AA);
    riempi(r, modello::SezAnag, d[modello::SezAnag], 0, 0);
    aggiungi(AA, r);
}

int expClass::contaNellaDichiarazione(int tipo, const QByteArray &genere)
{
    // A line with a kind is counted twice, under its kind and under the empty one that holds the
    // total. The total is returned and serves as the sheet's number, 1 for the first. These counts
    // last for the whole declaration, unlike those cleared by azzeraConteggi for each sheet.
    if (!genere.isEmpty()) ++contatiDichiarazione_[qMakePair(tipo, genere)];
    return ++contatiDichiarazione_[qMakePair(tipo, QByteArray())];
}

void expClass::scriviAB(int indice)
{
    // Every count of the line is of the sheets (or lines) of one record and kind.
    Riga r = inizia(AB);
    while (const Campo *c = r.campo()) {
        // A null contaGenere becomes an empty key, which is the total of the record. A record that
        // never occurred is written as 0, not as a blank.
        if (c->ruolo == Ruolo::Conteggio)
            r << Value(contatiDichiarazione_.value(qMakePair(int(c->conta), QByteArray(c->contaGenere)), 0));
        else
            r.vuoto();
    }
    sostituisci(indice, AB, r);
}

void expClass::esportaSaAut(const Dichiarazione &d)
{
    const Tabella &t = d[modello::SaAut];
    // No sort columns are given, so the rows go out in the order of their keys.
    esportaElenco(AU, modello::SaAut, ordina(t, {}, tutte(t)), t);
}

void expClass::esportaSezRic(const Dichiarazione &d)
{
    const Tabella &t = d[modello::SezRic];
    esportaElenco(AR, modello::SezRic, ordina(t, {{t.colonna("scFraz")}}, tutte(t)), t);
}

void expClass::esportaElenco(int tipo, int tavola, const std::vector<int> &ordine, const Tabella &t)
{
    // One line a row, numbered from 1 in the order given.
    for (size_t n = 0; n < ordine.size(); ++n) {
        contaNellaDichiarazione(tipo);
        Riga r = inizia(tipo);
        r << Value(qint64(n + 1));
        // Kind 0, as neither SaAut nor SezRic has a kind column.
        riempi(r, tavola, t, ordine[n], 0);
        aggiungi(tipo, r);
    }
}

void expClass::esportaSezRif(const Dichiarazione &d)
{
    const Tabella &fogli = d[modello::SezRif], &mod = d[modello::ModRif], &ops = d[modello::RecRif];
    // Modules and their operations are grouped once for all the sheets, and the columns below are
    // looked up once, outside the loops.
    const auto moduliDi = perPadre(mod);
    const auto righeDi = perPadre(ops);
    const int cTipo = mod.colonna(modello::defTavola(modello::ModRif).genere), cPrivati = mod.colonna("Privati"),
              cRagSoc = mod.colonna("ragSoc");
    const int cQtaMod = mod.colonna("qtaMod"), cUmiMod = mod.colonna("umiMod"), cQtaDep = mod.colonna("qtaDep"),
              cQtaSmalt = mod.colonna("qtaSmalt"), cUmiSmalt = mod.colonna("umiSmalt"), cQta191 = mod.colonna("qta191"),
              cDiscDep = mod.colonna("discDep"), cDisc191 = mod.colonna("disc191");
    // The field where the first riempi of a BB line stops, so that the name can be written by
    // hand.
    const int campoRagSoc = tracciato::campoDellaColonna(BB, "ModRif", "ragSoc");
    // One past the Privati field, because riempi stops before the number it is given: if Privati
    // were field 8, passing 9 makes 8 the last one filled, and smaltimento continues from 9.
    const int campoImpianto = tracciato::campoDellaColonna(BD, "ModRif", "Privati") + 1;
    const int oPos = ops.colonna("Posizione"), oCod = ops.colonna("Codice"), oQta = ops.colonna("qta"), oUmi = ops.colonna("umi");

    // By code without regard to case, then by key: "a1" and "A1" tie and the older key goes first.
    // The sheets are numbered in this order.
    for (const int f : ordina(fogli, {{fogli.colonna("rifCod"), true}}, tutte(fogli))) {
        const int numero = contaNellaDichiarazione(BA);
        const int ba = riserva(BA);
        const Value rifCod = fogli.valore(f, "rifCod");
        // Module counts start again for each sheet. They must then last until its BA line is
        // filled at the end of the loop.
        azzeraConteggi();
        // The modules of the sheet by kind: 1-3 on BB lines, 5 on BC, 4 on BD/BE.
        std::vector<int> bb, bc, mg;
        for (int i : moduliDi.value(fogli.chiave(f))) {
            const qint64 k = genereNoto(modello::ModRif, mod, i);
            (k >= 1 && k <= 3 ? bb : k == 5 ? bc : mg).push_back(i);
        }
        auto chiave = [&](int tipo) {
            // Sheet number and code open the BB, BC, BD and BE lines alike, and tie them to their
            // BA line.
            Riga r = inizia(tipo);
            r << Value(numero) << rifCod;
            return r;
        };

        // An empty origin is written as 0 (none of private persons), and sorts so.
        for (const int i : ordina(mod, {{cTipo}, {cPrivati, false, true}}, bb)) {
            const qint64 tipoMod = genereDi(mod.valore(i, cTipo));
            const char *testo = tracciato::testoDelGenere(BB, tipoMod);
            // Counted before the number is read, so the first module of a kind is number 1.
            // Modules of kinds 1, 1 and 2 get the numbers 1, 2 and 1.
            conta(BB, testo);
            Riga r = chiave(BB);
            r << Value(testo) << Value(contati(BB, testo));
            riempi(r, modello::ModRif, mod, i, tipoMod, campoRagSoc);
            // An RT module of private persons goes without its name (the import names it
            // after its municipality); every other module writes it, whatever Privati holds.
            const bool daPrivati = tipoMod == 1 && tracciato::daPrivati(mod.valore(i, cPrivati));
            r << (daPrivati ? Value() : mod.valore(i, cRagSoc));
            // Takes up after the name and fills the rest of the record.
            riempi(r, modello::ModRif, mod, i, tipoMod);
            aggiungi(BB, r);
        }

        for (const int i : ordina(mod, {}, bc)) {
            conta(BC, {});
            Riga r = chiave(BC);
            r << Value(contati(BC, nullptr));
            riempi(r, modello::ModRif, mod, i, 5);
            aggiungi(BC, r);
        }

        int numeroMG = 0;
        for (const int i : ordina(mod, {}, mg)) {
            // Raised before the module is known to have quantities, so one that writes nothing
            // still uses up its number: with three modules and the second empty, the lines carry 1
            // and 3.
            ++numeroMG;
            Gestione g;
            g.azzera(mod.valore(i, cQtaMod), mod.valore(i, cUmiMod), mod.valore(i, cQtaDep), mod.valore(i, cQtaSmalt),
                     mod.valore(i, cUmiSmalt), mod.valore(i, cQta191));
            // Fed by position, then by code without regard to case, so the result does not depend
            // on the order the operations were stored in.
            for (const int o : ordina(ops, {{oPos}, {oCod, true}}, righeDi.value(mod.chiave(i))))
                g.operazione(ops.valore(o, oPos), ops.valore(o, oCod), ops.valore(o, oQta), ops.valore(o, oUmi));
            // Tested before the quantities, so that a repeated operation is refused even in a
            // module that would write no line.
            if (!g.ripetuta().isEmpty())
                rifiutaDichiarazione(BE, QStringLiteral("scheda RIF n. %1 (%2), modulo MG n. %3").arg(numero).arg(rifCod.toString()).arg(numeroMG),
                                     QStringLiteral("l'operazione %1 vi è indicata più volte e il file la riporta una volta sola")
                                         .arg(g.ripetuta()));
            if (!g.haQuantita()) continue;
            auto inizioMG = [&](int tipo) {
                Riga r = chiave(tipo);
                r << Value(numeroMG);
                return r;
            };
            const Currency zero;
            // With totals that are not negative, at least one BD line comes out. Totals 1 and 2
            // both zero give the first kind alone; 0 and 7 give the second alone; 3 and 7 give
            // both. The BE line depends on total 0 and is independent of these.
            if (g.totale(2) == zero || g.totale(1) > zero) {
                Riga r = inizioMG(BD);
                riempi(r, modello::ModRif, mod, i, 4, campoImpianto);
                g.smaltimento(r, 1, mod.valore(i, cDiscDep));
                aggiungi(BD, r);
            }
            if (g.totale(2) > zero) {
                Riga r = inizioMG(BD);
                riempi(r, modello::ModRif, mod, i, 4, campoImpianto);
                g.smaltimento(r, 2, mod.valore(i, cDisc191));
                aggiungi(BD, r);
            }
            if (g.totale(0) > zero) {
                Riga r = inizioMG(BE);
                g.recupero(r);
                aggiungi(BE, r);
            }
        }

        // Filled now because the count fields of BA need the modules written above, and before the
        // next sheet clears the counts.
        Riga r = inizia(BA);
        r << Value(numero);
        riempi(r, modello::SezRif, fogli, f, 0);
        sostituisci(ba, BA, r);
    }
    // Leaves no counts of the last sheet for the sections that follow.
    azzeraConteggi();
}

// Works like esportaSezRif with a single kind of module line: the DA line is reserved, the DB
// lines are written and counted, then DA is filled with their counts.
void expClass::esportaSezInt(const Dichiarazione &d)
{
    const Tabella &fogli = d[modello::SezInt], &mod = d[modello::ModInt];
    const auto moduliDi = perPadre(mod);
    const int cTipo = mod.colonna(modello::defTavola(modello::ModInt).genere);
    for (const int f : ordina(fogli, {{fogli.colonna("rifCod"), true}}, tutte(fogli))) {
        const int numero = contaNellaDichiarazione(DA);
        const int da = riserva(DA);
        const Value rifCod = fogli.valore(f, "rifCod");
        azzeraConteggi();
        // By kind, then by key, so the modules of one kind stand together and their numbers run on
        // without a break.
        for (const int i : ordina(mod, {{cTipo}}, moduliDi.value(fogli.chiave(f)))) {
            const qint64 tipoMod = genereNoto(modello::ModInt, mod, i);
            const char *testo = tracciato::testoDelGenere(DB, tipoMod);
            conta(DB, testo);
            Riga r = inizia(DB);
            r << Value(numero) << rifCod << Value(testo) << Value(contati(DB, testo));
            riempi(r, modello::ModInt, mod, i, tipoMod);
            aggiungi(DB, r);
        }
        Riga r = inizia(DA);
        r << Value(numero);
        riempi(r, modello::SezInt, fogli, f, 0);
        sostituisci(da, DA, r);
    }
    azzeraConteggi();
}

// ---- The header -------------------------------------------------------------------------------

QByteArray expClass::scriviTestata(const QDateTime &ora) const
{
    if (Rifiuto r; !contatoriAmmessi(contatori_, &r)) interrompi(r);
    // The sender as it goes into the header, judged again where it is written: a writer
    // prepared without it (the import's check), or with a value refused, never writes a
    // header with the sender blank or changed.
    if (!conMittente_)
        interrompi(QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente) non letti, senza i quali "
                                  "il record XX non può essere scritto."));
    if (const QList<MittenteRifiutato> m = mittenteRifiutato(mittente_); !m.isEmpty())
        interrompi(QStringLiteral("Esportazione non eseguita: ") + msgMittenteRifiutato(m.first()));
    // The header's fields in the list's order.
    Riga r;
    // Runs through the sender's values as their fields come up. This works because campiMittente
    // picks its fields from the same list in the same order.
    int mittente = 0;
    for (const Campo &c : tracciato::campiTestata()) {
        switch (c.ruolo) {
        // grezzo is given finished bytes, so the closing semicolon is added here by hand.
        case Ruolo::DataScrittura: r.grezzo(itfmt::formatDateTime(ora, QStringLiteral("yyyymmdd")).toLatin1() + ';'); break;
        case Ruolo::OraScrittura: r.grezzo(itfmt::formatDateTime(ora, QStringLiteral("hhnnss")).toLatin1() + ';'); break;
        case Ruolo::Totale: r.numero(Value(totale()), c.larghezza); break;
        case Ruolo::Conteggio: r.numero(Value(contatori_[size_t(c.conta)]), c.larghezza); break;
        case Ruolo::Mittente: r.testo(mittente_.valori.value(mittente++), c.larghezza); break;
        // The value covers the bytes built so far, so the fields before this one must already be
        // final when the loop reaches it; adding to them later would make it wrong.
        case Ruolo::Controllo: {
            // "0000", the check value of the bytes before this field, blanks.
            const QString controllo = QString::number(valoreControllo(r.b)).rightJustified(tracciato::CifreControllo, QLatin1Char('0'));
            r.testo(Value(QString(tracciato::ZeriControllo, QLatin1Char('0')) + controllo), c.larghezza);
            break;
        }
        default: r.grezzo(QByteArray(c.valori) + ';'); break;   // the type, the format tag, the version
        }
    }
    // A last check on the whole: a field of the wrong width would shift those after it, and the
    // total length shows it.
    if (r.b.size() != tracciato::lunghezzaTestata())
        interrompi(QStringLiteral("Esportazione non eseguita: record XX di %1 caratteri invece di %2.")
                       .arg(r.b.size())
                       .arg(tracciato::lunghezzaTestata()));
    return r.b;
}

} // namespace scrittura
