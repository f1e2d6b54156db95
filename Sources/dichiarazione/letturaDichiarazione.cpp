// The readers' state: the rows a line writes into the declaration in memory, the
// dispatch of the record types, and the declaration records AA, AU and AR.
#include "lettura.h"
#include "controlloFile.h"
#include "codifica.h"
#include "cp1252.h"
#include "formaNormale.h"
#include "modFunz.h"
#include <utility>

namespace lettura {

// Turns the lines of a declaration file into rows of in-memory tables, remembering for each row
// the line it came from. importaDichiarazione reads the AA record and sets saID, the parent key
// that later section rows carry, so it has to run before importaRecord passes the other record
// types to their readers. A reader fills a Scrittura, then inserisci appends it as a row or
// aggiorna rewrites an existing row by key. Quantity rows of a sheet go through rigaDellaScheda,
// and a zero row may be withdrawn by moduloDopoRigaZero and put back when a later row changes the
// verdict on it.
QString operazioniDaElenco(const QString &elenco, QChar tipo)
{
    // The codes of the letter are marked; any other item is passed over (the whole-file
    // check refuses a list that holds one).
    const int n = tipo == u'R' ? tracciato::UltimaOperazioneR : tracciato::UltimaOperazioneD;
    const quint32 operazioni = tracciato::leggiElencoOperazioni(elenco.toLatin1(), char(tipo.unicode())).operazioni;
    QString r(n, u'0');
    // Bit k stands for operation k and lands at index k - 1, bit 0 being unused: a mask of 18
    // (bits 1 and 4) gives "1001" followed by zeros.
    for (int k = 1; k <= n; ++k)
        if (operazioni & (1u << k)) r[k - 1] = u'1';
    return r;
}

// ---- The readers' state --------------------------------------------------------------------------

StatoImportazione::StatoImportazione(Connection &cn, int anno, Lettore &l, CacheImportazione &cache, modello::Dichiarazione &d)
    : cn(cn), anno(anno), l(l), cache(cache), dich(d), comuni(cn)
{
}

QString StatoImportazione::nonPronto() const { return comuni.ok() ? QString() : comuni.lastError().message; }

// A table the model does not know is passed over as a success, and *id is then left as it was.
bool StatoImportazione::inserisci(const Scrittura &s, qint64 *id)
{
    const int t = modello::tavolaDi(s.tabella);
    if (t < 0) return true;
    modello::Tabella &tab = dich[t];
    const int r = tab.aggiungi();
    for (int i = 0; i < s.colonne.size(); ++i) tab.scrivi(r, s.colonne[i], s.valori[i]);
    // One entry per row, in row order: aggiorna and moduloDopoRigaZero index or shorten this list
    // in step with the table.
    origini[size_t(t)].push_back(riga);
    if (id) *id = tab.chiave(r);
    return true;
}

void StatoImportazione::scarta(int tipo, int posizione, const QString &motivo)
{
    // Only the first refusal is kept; a riga of 0 means there is none yet. The field number stays
    // 0 when no field of the record starts at that position.
    if (scarto.riga != 0) return;
    int campo = 0;
    for (const tracciato::Campo &c : tracciato::campi(tipo))
        if (c.posizione == posizione) campo = c.numero;
    scarto = Scarto{riga, tipo, campo, motivo};
}

void StatoImportazione::nuovaScheda()
{
    // The set-aside rows point into voci by index, so the two lists must be emptied together.
    voci.clear();
    zeriDaParte.clear();
}

bool StatoImportazione::rigaZeroPropria(const RigaZero &z)
{
    const int tipo = z.tavola == modello::RecImb ? tracciato::IB : z.tavola == modello::RecRaee ? tracciato::RB : tracciato::VD;
    DbError e;
    const tracciato::Riferimenti *rif = tipo == tracciato::RB ? cache.riferimenti(cn, &e) : nullptr;
    return tracciato::rigaVuotaPropria(voci, z.voce, tipo, tipo == tracciato::RB ? tipoScheda : 0, rif);
}

bool StatoImportazione::rigaDellaScheda(const Scrittura &r)
{
    const int t = modello::tavolaDi(r.tabella);
    tracciato::VoceScheda v;
    v.codice = toCp1252(valoreDi(r, "rifCod").toString());
    v.posizione = valoreDi(r, "Posizione").toLong();
    v.zero = valoreDi(r, "qta").toCurrency().isZero();
    // The new entry joins voci before the loop, because rigaZeroPropria judges the set-aside rows
    // against the whole list, this row included.
    voci << v;
    // A zero row of this code taken back as the export's own, which this row makes a row
    // of the sheet: it comes back first, from its own line.
    for (qsizetype i = 0; i < zeriDaParte.size();) {
        const RigaZero z = zeriDaParte.at(i);
        if (z.tavola != t || voci.at(z.voce).codice != v.codice || rigaZeroPropria(z)) {
            ++i;
            continue;
        }
        zeriDaParte.removeAt(i);
        const int questa = riga;
        // inserisci records riga as the row's origin, so it is switched to the zero row's own line
        // for the call and restored before the new row is inserted.
        riga = z.numero;
        const bool ok = inserisci(*z.riga);
        riga = questa;
        if (!ok) return false;
    }
    if (!inserisci(r)) return false;
    if (v.zero) rigaZero = RigaZero{t, voci.size() - 1, riga, std::make_shared<Scrittura>(r)};
    return true;
}

void StatoImportazione::moduloDopoRigaZero(const QString &rifCod, qint64 genere, qint64 gruppo)
{
    tracciato::VoceScheda m;
    m.modulo = true;
    m.codice = toCp1252(rifCod);
    m.genere = genere;
    m.posizione = gruppo;
    voci << m;
    // Taken out whatever the outcome, so the same zero row is not judged again by a later module.
    const RigaZero z = std::exchange(rigaZeroPrima, RigaZero());
    // Only a zero row directly before this module counts: if the row was entry 4, the module is
    // entry 5, the size is 6 and 6 - 2 gives 4. This also backs togliUltima below, as
    // rigaDellaScheda inserts the new row after any that come back, leaving it last in its table.
    if (z.tavola < 0 || z.voce != voci.size() - 2 || !rigaZeroPropria(z)) return;
    // The export's own: taken back, and kept aside until the sheet ends.
    dich[z.tavola].togliUltima();
    if (!origini[size_t(z.tavola)].empty()) origini[size_t(z.tavola)].pop_back();
    zeriDaParte << z;
}

bool StatoImportazione::aggiorna(const Scrittura &s, const char *, qint64 id)
{
    const int t = modello::tavolaDi(s.tabella);
    if (t < 0) return true;
    modello::Tabella &tab = dich[t];
    // The rows read from a file are numbered 1, 2, ... in the order they were added.
    const int r = int(id - 1);
    // An id of 0, the value the section keys are reset to, gives r = -1: nothing is written and
    // the line still counts as read. An MA line whose sheet was not read ends here.
    if (r < 0 || r >= tab.righe() || tab.chiave(r) != id) return true;
    for (int i = 0; i < s.colonne.size(); ++i) tab.scrivi(r, s.colonne[i], s.valori[i]);
    // The row now answers to the line that last wrote to it; a write without columns leaves its
    // origin alone.
    if (!s.colonne.isEmpty() && size_t(r) < origini[size_t(t)].size()) origini[size_t(t)][size_t(r)] = riga;
    return true;
}

QString StatoImportazione::leggiOperazioni(const tracciato::Campo &c)
{
    return operazioniDaElenco(l.leggiTesto(c.larghezza), c.dominio == tracciato::Dominio::OperazioniR ? u'R' : u'D');
}

const tracciato::Campo *StatoImportazione::vaiAl(int tipo, const char *tabella, const char *colonna)
{
    // Field numbers start at 1, hence the n - 1 below. Without a matching field the reader does
    // not move and the result is null.
    const int n = tracciato::campoDellaColonna(tipo, tabella, colonna);
    if (n <= 0) return nullptr;
    const tracciato::Campo &c = tracciato::campi(tipo).at(n - 1);
    l.setPosizione(c.posizione);
    return &c;
}


bool StatoImportazione::importaRecord(int tipo)
{
    switch (tipo) {
    case scrittura::AU: return importaAU();
    case scrittura::AR: return importaAR();
    case scrittura::BA: return importaBA();
    case scrittura::BB: return importaBB();
    case scrittura::BC: return importaBC();
    case scrittura::BD: return importaBD();
    case scrittura::BE: return importaBE();
    case scrittura::DA: return importaDA();
    case scrittura::DB: return importaDB();
    case scrittura::MA: return importaMA();
    case scrittura::IA: return importaIA();
    case scrittura::IB: return importaIB();
    case scrittura::IC: return importaIC();
    case scrittura::ID: return moduloDR(FamImballaggi);
    case scrittura::IE: {
        qint64 id = 0;
        // The look-up runs first because it finds or creates the module and sets id, which the
        // block then writes to. IE and IF lines with the same code and number thus share one
        // module.
        return cercaModulo(FamImballaggi, id) && bloccoSmaltimento(FamImballaggi, id);
    }
    case scrittura::IF: {
        qint64 id = 0;
        return cercaModulo(FamImballaggi, id) && bloccoRecupero(FamImballaggi, id);
    }
    case scrittura::RA: return importaRA();
    case scrittura::RB: return importaRB();
    case scrittura::RC: return importaRC();
    case scrittura::RD: return moduloDR(FamRaee);
    case scrittura::RE: {
        qint64 id = 0;
        return cercaModulo(FamRaee, id) && bloccoSmaltimento(FamRaee, id);
    }
    case scrittura::RF: {
        qint64 id = 0;
        return cercaModulo(FamRaee, id) && bloccoRecupero(FamRaee, id);
    }
    case scrittura::VC: return importaVC();
    case scrittura::VD: return importaVD();
    case scrittura::VE: return importaVE();
    case scrittura::VF: return moduloDR(FamVeicoli);
    case scrittura::VG: {
        qint64 id = 0;
        return cercaModulo(FamVeicoli, id) && bloccoSmaltimento(FamVeicoli, id);
    }
    case scrittura::VH: {
        qint64 id = 0;
        return cercaModulo(FamVeicoli, id) && bloccoRecupero(FamVeicoli, id);
    }
    default: return true;   // AB, XX and any other type: skipped
    }
}

bool StatoImportazione::importaDichiarazione(QString &dichiarante)
{
    Scrittura r("SezAnag");
    r("saAnno", Value(anno));
    if (!leggiCampi(r, tracciato::AA, "SezAnag", 0)) return false;
    // Runs after leggiCampi, since it looks up the codes just read and overwrites them in r, once
    // for each of the two addresses.
    luogoOdierno(r, "prvIstat", "comIstat", "cap");
    luogoOdierno(r, "slPrvIstat", "slComIstat", "slCap");
    dichiarante = valoreDi(r, "ragSoc").toString() + u' ' + valoreDi(r, "via").toString() + u' ' + valoreDi(r, "civico").toString();
    // Nothing of the declaration before is a parent of this one's rows.
    rifID = 0;
    sezImb = sezRaee = sezVfu = 0;
    return inserisci(r, &saID);
}

bool StatoImportazione::importaAU()
{
    Scrittura r("SaAut");
    r("saID", Value(saID));
    return leggiCampi(r, tracciato::AU, "SaAut", 0) && inserisci(r);
}

bool StatoImportazione::importaAR()
{
    Scrittura r("SezRic");
    r("saID", Value(saID));
    return leggiCampi(r, tracciato::AR, "SezRic", 0) && inserisci(r);
}

} // namespace lettura
