#include "formaNormale.h"
#include <QDate>
#include <QDateTime>
#include <array>
#include <bit>
#include <cmath>
#include <algorithm>
#include <cstring>
#include "comChanged.h"
#include "cp1252.h"
#include "giudice.h"

// ---- The normal forms -----------------------------------------------------------------------

namespace tracciato {

namespace {

QByteArray aLarghezza(QByteArray s, int n)
{
    if (s.size() < n) s.append(n - s.size(), ' ');
    return s;
}

// An operation list of letter `lettera` in order of its numbers, without blanks; as found
// when it is not one.
QByteArray elencoNormale(QByteArrayView t, char lettera)
{
    const ElencoOperazioni e = leggiElencoOperazioni(t, lettera);
    if (!e.valido) return t.toByteArray();
    QByteArray s;
    for (int n = 1; n < 32; ++n)
        if (e.operazioni & (1u << n)) {
            if (!s.isEmpty()) s += ',';
            s += lettera + QByteArray::number(n);
        }
    return s.size() <= t.size() ? aLarghezza(s, int(t.size())) : t.toByteArray();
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
        // A date of no day, all zeros, is the blank the export writes.
        if (t.count('0') == t.size()) return QByteArray(t.size(), ' ');
        break;
    case Forma::Testo:
    case Forma::Codice: {
        if (c.dominio == Dominio::OperazioniR || c.dominio == Dominio::OperazioniD)
            return elencoNormale(t, c.dominio == Dominio::OperazioniR ? 'R' : 'D');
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
    if (comune.coppia == 0) return;
    const Campo &provincia = lista.at(comune.coppia - 1);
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
    l.tipo = tipoDiRiga(riga);
    if (l.tipo < 0 || !lunghezzaAmmessa(l.tipo, riga.size())) return l;
    QByteArrayView quantita;
    for (const Campo &c : campi(l.tipo)) {
        const int p = c.posizione - 1;
        if (p + c.larghezza > riga.size()) break;   // the short AB
        const QByteArrayView t(riga.constData() + p, c.larghezza);
        QByteArray n;
        if (c.forma == Forma::Unita && quantita == quantitaZero()) n = "0";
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

// The table whose rows a record's lines write (the first the layout names for it).
const char *tabellaDelRecord(int tipo)
{
    static const std::array<const char *, NumeroRecord> t = [] {
        std::array<const char *, NumeroRecord> a{};
        for (const Colonna &c : colonne())
            if (c.record >= 0 && c.record < NumeroRecord && !a[size_t(c.record)]) a[size_t(c.record)] = c.tabella;
        return a;
    }();
    return tipo >= 0 && tipo < NumeroRecord ? t[size_t(tipo)] : nullptr;
}

// The field of record `tipo` written from `colonna` of its table, nullptr when none.
const Campo *campoDellaSua(int tipo, const char *colonna)
{
    const int n = campoDellaColonna(tipo, tabellaDelRecord(tipo), colonna);
    return n > 0 ? &campi(tipo).at(n - 1) : nullptr;
}

// The kind (tipoMod) of a module line, -1 when it names none.
qint64 genereDelModulo(const RigaLetta &m)
{
    const Campo *g = genereModulo(m.tipo);
    return g ? genereDaTesto(m.tipo, campoDiLinea(m, g)) : -1;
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

// The export's own zero row lines are left out (rigaVuotaPropria), sheet by sheet: where
// the export writes one, whatever code list the code is in. A RAEE sheet's reader keeps a
// zero row of a code outside its kind's list as a row, which the export writes back as the
// same line in the same place; without the line the file is read without the row, and the
// export writes the line all the same: both files come back as the one with the line.
void righeDiZero(QList<RigaLetta> &righe)
{
    std::vector<bool> togliere(size_t(righe.size()), false);
    bool qualcuna = false;
    for (qsizetype i = 0; i < righe.size();) {
        // The lines of one sheet's children: rows and modules.
        const int scheda = righe.at(i).tipo >= 0 ? schedaDi(righe.at(i).tipo) : -1;
        qsizetype fine = i + 1;
        if (scheda >= 0)
            while (fine < righe.size() && righe.at(fine).tipo >= 0 && schedaDi(righe.at(fine).tipo) == scheda) ++fine;
        if (scheda < 0) {
            i = fine;
            continue;
        }
        QList<VoceScheda> voci;
        QList<qsizetype> linee;   // the line of each item
        for (qsizetype k = i; k < fine; ++k) {
            VoceScheda v;
            if (!voceDiRiga(righe.at(k).testo, &v)) continue;
            voci << v;
            linee << k;
        }
        for (qsizetype k = 0; k < voci.size(); ++k) {
            if (voci.at(k).modulo || !voci.at(k).zero) continue;
            const RigaLetta &l = righe.at(linee.at(k));
            const qint64 genere = l.tipo == RB && campoDiLinea(l, campoDi(RB, Ruolo::Scheda)) == QByteArrayView("TRA") ? 1 : 0;
            if (rigaVuotaPropria(voci, k, l.tipo, l.tipo == RB ? (genere == 1 ? 1 : 2) : 0, nullptr))
                togliere[size_t(linee.at(k))] = qualcuna = true;
        }
        i = fine;
    }
    if (!qualcuna) return;
    QList<RigaLetta> restanti;
    restanti.reserve(righe.size());
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (!togliere[size_t(i)]) restanti << righe.at(i);
    righe = std::move(restanti);
}

// The field of a line of record `tipo` that carries the number of its sheet, a line of
// record `scheda` (nullptr when the sheet has no number, or the line does not carry it).
const Campo *numeroDellaScheda(int tipo, int scheda)
{
    const Campo *numero = scheda >= 0 ? campoDi(scheda, Ruolo::Numero) : nullptr;
    if (!numero || tipo < 0 || schedaDi(tipo) != scheda) return nullptr;
    for (const Campo &c : campi(tipo))
        if (c.ruolo == Ruolo::Scheda && c.forma == Forma::Numero && c.larghezza == numero->larghezza) return &c;
    return nullptr;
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
                // The materials of a sheet's section follow the sheet.
                const SezioneMateriali *m = sezioneMateriali(campoDiLinea(l, campoDi(MA, Ruolo::Genere)));
                figlia = m && m->foglio >= 0 && m->foglio == aperta;
            }
        }
        if (figlia) {
            gruppi.last().righe << l;
            continue;
        }
        Gruppo g;
        g.righe << l;
        if (l.tipo >= 0 && (eScheda(l.tipo) || campoDi(l.tipo, Ruolo::Numero)) && schedaDi(l.tipo) < 0) {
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
        for (int i = 1; i < g.righe.size(); ++i) scriviNumero(g.righe[i], numeroDellaScheda(g.righe[i].tipo, g.righe.first().tipo), 0);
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
            for (int i = 1; i < g.righe.size(); ++i) scriviNumero(g.righe[i], numeroDellaScheda(g.righe[i].tipo, tipo), n);
        }
        out << g.righe;
    }
    return out;
}

} // namespace

bool rigaDiQuantitaZero(QByteArrayView riga)
{
    const int tipo = tipoDiRiga(riga);
    if (tipo < 0 || schedaDi(tipo) < 0 || campoDi(tipo, Ruolo::Numero) || !campoCodice(tipo) || riga.size() != lunghezzaRecord(tipo))
        return false;
    for (const Campo &c : campi(tipo))
        if (c.forma == Forma::Quantita) return testoCampo(riga, c) == quantitaZero();
    return false;
}

QList<RigaNormale> formaNormale(const QList<QByteArray> &righe, const comChanged *comuni)
{
    QList<RigaNormale> out;
    int i = 0;
    if (!righe.isEmpty() && righe.first().startsWith(campiTestata().first().valori)) {
        // The header: its tag and record version, and the sender; the date, time, counts
        // and check value are the export's own.
        QByteArray t = righe.first();
        if (t.size() == lunghezzaTestata())
            for (const Campo &c : campiTestata())
                if (c.ruolo == Ruolo::DataScrittura || c.ruolo == Ruolo::OraScrittura || c.ruolo == Ruolo::Totale ||
                    c.ruolo == Ruolo::Conteggio || c.ruolo == Ruolo::Controllo)
                    t.replace(c.posizione - 1, c.larghezza, QByteArray(c.larghezza, ' '));
        out << RigaNormale{t, 0};
        i = 1;
    }
    while (i < righe.size()) {
        QList<RigaLetta> dichiarazione;
        int j = i;
        do {
            dichiarazione << lineaNormale(righe.at(j), j, comuni);
            ++j;
        } while (j < righe.size() && tipoDiRiga(righe.at(j)) != AA);
        for (const RigaLetta &l : dichiarazioneNormale(dichiarazione)) out << RigaNormale{l.testo, l.origine};
        i = j;
    }
    return out;
}


// ---- The export's own zero row line ---------------------------------------------------------


QByteArray posizioneRigaVuota(int tipo, qint64 genereScheda, QByteArrayView codice, qint64 gruppo, const Riferimenti &rif)
{
    switch (tipo) {
    case IB: {
        static const Colonna *posizione = sorgente(IB, campoDellaColonna(IB, "RecImb", "Posizione"), "RecImb", 0);
        const char *t = posizione ? testoDi(*posizione, gruppo == 1 || gruppo == 2 ? gruppo : 4) : nullptr;
        return t ? QByteArray(t) : QByteArray();
    }
    case RB: return genereScheda == 1 ? rif.classi.classe(21, codice, "DR") : QByteArray();
    case VD: return rif.classi.classe(int(genereScheda) + 3, codice, "PP");
    default: return {};
    }
}

namespace {

// The one kind of module the lines of a record without a kind field are written for (a DR
// line 2, an MG line 4); -1 when none or several.
qint64 genereDelRecord(int tipo)
{
    static const std::array<qint64, NumeroRecord> g = [] {
        std::array<quint16, NumeroRecord> maschere{};
        for (const Colonna &c : colonne())
            if (c.record >= 0 && c.record < NumeroRecord && qstrcmp(c.tabella, tabellaDelRecord(c.record)) == 0)
                maschere[size_t(c.record)] |= c.tipi;
        std::array<qint64, NumeroRecord> a;
        for (int t = 0; t < NumeroRecord; ++t) {
            const quint16 m = maschere[size_t(t)];
            a[size_t(t)] = m && !(m & (m - 1)) ? qint64(std::countr_zero(unsigned(m))) : -1;
        }
        return a;
    }();
    return tipo >= 0 && tipo < NumeroRecord ? g[size_t(tipo)] : -1;
}

// The stored value a listed text of field `c` of a row line stands for (its column's
// texts), 0 when none.
qint64 valoreDelTesto(int tipo, const Campo &c, QByteArrayView testo)
{
    const Colonna *s = sorgente(tipo, c.numero, tabellaDelRecord(tipo), 0);
    const QByteArrayView t = testoRiletto(testo);
    if (!s) return 0;
    if (!s->testi) return t.toByteArray().toLongLong();
    for (int k = 0;; ++k) {
        const QByteArrayView v = voce(s->testi, k);
        if (v.isEmpty()) return 0;
        if (v == t) return voce(s->valori, k).toByteArray().toLongLong();
    }
}

} // namespace

bool voceDiRiga(QByteArrayView riga, VoceScheda *v)
{
    const int tipo = tipoDiRiga(riga);
    if (tipo < 0 || schedaDi(tipo) < 0 || riga.size() != lunghezzaRecord(tipo)) return false;
    const Campo *codice = campoCodice(tipo);
    if (!codice) return false;
    *v = VoceScheda();
    v->codice = testoRiletto(testoCampo(riga, *codice)).toByteArray();
    RigaLetta l;
    l.tipo = tipo;
    l.testo = riga.toByteArray();
    if (campoDi(tipo, Ruolo::Numero)) {
        v->modulo = true;
        const qint64 g = genereDelModulo(l);
        v->genere = g >= 0 ? g : genereDelRecord(tipo);
        if (v->genere == 1)
            if (const Campo *f = campoDellaSua(tipo, "mbFlag")) v->posizione = testoCampo(riga, *f).toByteArray().toLongLong();
        return true;
    }
    v->zero = rigaDiQuantitaZero(riga);
    if (const Campo *p = campoDellaSua(tipo, "Posizione")) v->posizione = valoreDelTesto(tipo, *p, testoCampo(riga, *p));
    return true;
}

qint64 gruppoRigaVuota(const VoceScheda &modulo)
{
    return modulo.genere == 1 && (modulo.posizione == 1 || modulo.posizione == 2) ? modulo.posizione : 4;
}

bool rigaVuotaPropria(const QList<VoceScheda> &scheda, qsizetype i, int tipo, qint64 genereScheda, const Riferimenti *rif)
{
    if (i < 0 || i + 1 >= scheda.size()) return false;
    const VoceScheda &z = scheda.at(i), &m = scheda.at(i + 1);
    // Just before a module line of its code.
    if (z.modulo || !z.zero || !m.modulo || m.codice != z.codice) return false;
    // Packaging: the RT modules of a surface it stands before (1, 2); 0: every kind.
    const qint64 gruppo = tipo == IB && gruppoRigaVuota(m) != 4 ? m.posizione : 0;
    for (qsizetype k = 0; k < scheda.size(); ++k) {
        const VoceScheda &a = scheda.at(k);
        if (k == i || a.codice != z.codice) continue;
        if (a.modulo) {
            // A module of its code before it, but the public surface's RT modules before
            // the private's.
            if (k < i && !(gruppo == 2 && a.genere == 1 && a.posizione == 1)) return false;
        } else if (gruppo == 0 || a.posizione == gruppo) {
            return false;   // another row of its code (of the group's position)
        }
    }
    // A RAEE sheet keeps a zero row of a code outside its kind's list.
    if (tipo == RB && rif && !rif->classi.contiene(genereScheda == 1 ? 21 : 22, z.codice)) return false;
    return true;
}
} // namespace tracciato
