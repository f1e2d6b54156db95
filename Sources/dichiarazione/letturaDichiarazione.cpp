// The readers' state: the rows a line writes into the declaration in memory, the
// dispatch of the record types, and the declaration records AA, AU and AR.
#include "lettura.h"
#include "controlloFile.h"
#include "codifica.h"
#include "formaNormale.h"
#include "modFunz.h"
#include <utility>

namespace lettura {

QString operazioniDaElenco(const QString &elenco, QChar tipo)
{
    // The codes of the letter are marked; any other item is passed over (the whole-file
    // check refuses a list that holds one).
    const int n = tipo == u'R' ? tracciato::UltimaOperazioneR : tracciato::UltimaOperazioneD;
    const quint32 operazioni = tracciato::leggiElencoOperazioni(elenco.toLatin1(), char(tipo.unicode())).operazioni;
    QString r(n, u'0');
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

bool StatoImportazione::inserisci(const Scrittura &s, qint64 *id)
{
    const int t = modello::tavolaDi(s.tabella);
    if (t < 0) return true;
    modello::Tabella &tab = dich[t];
    const int r = tab.aggiungi();
    for (int i = 0; i < s.colonne.size(); ++i) tab.scrivi(r, s.colonne[i], s.valori[i]);
    origini[size_t(t)].push_back(riga);
    if (id) *id = tab.chiave(r);
    return true;
}

void StatoImportazione::scarta(int tipo, int posizione, const QString &motivo)
{
    if (scarto.riga != 0) return;
    int campo = 0;
    for (const tracciato::Campo &c : tracciato::campi(tipo))
        if (c.posizione == posizione) campo = c.numero;
    scarto = Scarto{riga, tipo, campo, motivo};
}

namespace {
// A row's position as the rows of a sheet are told apart by it (Null: none).
QByteArray posizioneDi(const Value &p) { return p.isNull() ? QByteArray() : p.toString().toUtf8(); }
} // namespace

void StatoImportazione::nuovaScheda()
{
    righeScheda.clear();
    rtScheda.clear();
    zeriDaParte.clear();
}

bool StatoImportazione::rigaDellaScheda(const Scrittura &r)
{
    const int t = modello::tavolaDi(r.tabella);
    const QString codice = valoreDi(r, "rifCod").toString();
    const QByteArray posizione = posizioneDi(valoreDi(r, "Posizione"));
    // A zero row of this code taken back as the export's own, which this row makes a row
    // of the sheet: it comes back first, from its own line.
    for (qsizetype i = 0; i < zeriDaParte.size();) {
        const RigaZero z = zeriDaParte.at(i);
        if (z.tavola != t || z.rifCod != codice || (!z.posizione.isEmpty() && z.posizione != posizione)) {
            ++i;
            continue;
        }
        zeriDaParte.removeAt(i);
        const int questa = riga;
        riga = z.numero;
        const bool ok = inserisci(*z.riga);
        riga = questa;
        if (!ok) return false;
        ++righeScheda[codice][posizioneDi(valoreDi(*z.riga, "Posizione"))];
    }
    if (!inserisci(r)) return false;
    ++righeScheda[codice][posizione];
    if (valoreDi(r, "qta").toCurrency().isZero()) rigaZero = RigaZero{t, codice, l.riga(), riga, std::make_shared<Scrittura>(r), {}};
    return true;
}

void StatoImportazione::moduloDopoRigaZero(const QString &rifCod)
{
    const RigaZero z = std::exchange(rigaZeroPrima, RigaZero());
    if (z.tavola < 0 || rifCod.isEmpty() || rifCod != z.rifCod) return;
    const tracciato::RigaVuota v = tracciato::rigaVuota(z.testo, l.riga());
    if (!v.propria) return;
    // A RAEE sheet keeps a zero row of a code outside its kind's list (21 TRA, 22 CR), the
    // export's own line too.
    if (z.tavola == modello::RecRaee) {
        DbError e;
        const tracciato::Riferimenti *rif = cache.riferimenti(cn, &e);
        if (!rif || !rif->classi.contiene(tipoScheda == 1 ? 21 : 22, z.rifCod.toUtf8())) return;
    }
    // Another row of its code (of the modules' position, where only those count), or an
    // RT module of its code before it, makes it a row of the sheet.
    const QByteArray posizione = v.posizione ? QByteArray::number(v.posizione) : QByteArray();
    const QByteArray sua = posizioneDi(valoreDi(*z.riga, "Posizione"));
    const QHash<QByteArray, int> &perPosizione = righeScheda[z.rifCod];
    int altre = 0;
    if (posizione.isEmpty())
        for (const int n : perPosizione) altre += n;
    else
        altre = perPosizione.value(posizione);
    if (posizione.isEmpty() || sua == posizione) --altre;   // the zero row itself
    if (altre > 0 || (v.rtPrima && rtScheda.contains(z.rifCod))) return;
    // The export's own: taken back, and kept aside until the sheet ends.
    dich[z.tavola].togliUltima();
    if (!origini[size_t(z.tavola)].empty()) origini[size_t(z.tavola)].pop_back();
    QHash<QByteArray, int> &conte = righeScheda[z.rifCod];
    if (--conte[sua] <= 0) conte.remove(sua);
    RigaZero parte = z;
    parte.posizione = posizione;
    zeriDaParte << parte;
}

bool StatoImportazione::aggiorna(const Scrittura &s, const char *, qint64 id)
{
    const int t = modello::tavolaDi(s.tabella);
    if (t < 0) return true;
    modello::Tabella &tab = dich[t];
    // The rows read from a file are numbered 1, 2, ... in the order they were added.
    const int r = int(id - 1);
    if (r < 0 || r >= tab.righe() || tab.chiave(r) != id) return true;
    for (int i = 0; i < s.colonne.size(); ++i) tab.scrivi(r, s.colonne[i], s.valori[i]);
    if (!s.colonne.isEmpty() && size_t(r) < origini[size_t(t)].size()) origini[size_t(t)][size_t(r)] = riga;
    return true;
}

QString StatoImportazione::leggiOperazioni(const tracciato::Campo &c)
{
    return operazioniDaElenco(l.leggiTesto(c.larghezza), c.dominio == tracciato::Dominio::OperazioniR ? u'R' : u'D');
}

const tracciato::Campo *StatoImportazione::vaiAl(int tipo, const char *tabella, const char *colonna)
{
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
