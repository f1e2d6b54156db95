#include "verificaCaricatore.h"
#include <array>
#include "lookups.h"
#include "modFunz.h"
#include "tracciato.h"
#include "giudice.h"
#include "etichette.h"
#include <QHash>
#include <QSet>
#include <functional>
#include <sqlite3.h>

namespace verifica {

// ---- Reading helpers ----------------------------------------------------------------

namespace {

// The columns of one statement by name (the statement's own look-up is fast enough
// for every row).
struct Colonne {
    const Comando &ist;
    int operator()(const char *nome) const { return ist.colonna(nome); }
};

QString testo(const Comando &i, int c) { return nullToStr(i.valore(c)); }
qint64 intero(const Comando &i, int c)
{
    const Value v = i.valore(c);
    return v.isNull() ? 0 : v.toLong();
}
::Currency comeMemorizzata(const Comando &i, int c) { return nullToCur(i.valore(c)); }

// The value in kg.
::Currency kg(const Comando &i, int q, int u) { return qtaKg(i.valore(q), i.valore(u)); }

// The columns the export writes of a table, added to a statement's own: "a, b" becomes
// "a, b, T.x, T.y, ..." before its FROM.
QString conColonne(const QString &sql, const char *tabella)
{
    const qsizetype da = sql.indexOf(QLatin1String(" FROM "));
    // Only those the statement does not read already (each column costs every row).
    const QString scelte = sql.left(da);
    QSet<QString> gia;
    for (QString c : scelte.mid(scelte.indexOf(QLatin1Char(' ')) + 1).split(QLatin1Char(','))) {
        c = c.trimmed();
        gia.insert(c.mid(c.lastIndexOf(QLatin1Char('.')) + 1).toLower());
    }
    QStringList aggiunte;
    for (const QString &c : tracciato::elencoColonne(tabella).split(QStringLiteral(", ")))
        if (!gia.contains(c.mid(c.indexOf(QLatin1Char('.')) + 1).toLower())) aggiunte << c;
    return aggiunte.isEmpty() ? sql : scelte + QStringLiteral(", ") + aggiunte.join(QStringLiteral(", ")) + sql.mid(da);
}

// A statement with one more column before its FROM (conColonne first: the column may
// hold a sub-query of its own).
QString piuColonna(const QString &sql, const QString &colonna)
{
    const qsizetype da = sql.indexOf(QLatin1String(" FROM "));
    return sql.left(da) + QStringLiteral(", ") + colonna + sql.mid(da);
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

QString tipoModuloRif(qint64 tipo)
{
    switch (tipo) {
    case 1: return QStringLiteral("RT");
    case 2: return QStringLiteral("DR");
    case 3: return QStringLiteral("TE");
    case 4: return QStringLiteral("MG");
    case 5: return QStringLiteral("RE");
    default: return QString::number(tipo);
    }
}

QString titoloRif(const SchedaRif &s, int progressivo)
{
    return QStringLiteral("Scheda RIF codice: ") + s.rifCod + QStringLiteral(" progressivo: ") + QString::number(progressivo);
}

QString titoloModuloRif(const SchedaRif &s, int progressivo, int indice)
{
    const ModuloRif &m = s.moduli.at(indice);
    const int n = ordinale(s.moduli, indice, [&](const ModuloRif &x) { return x.tipoMod == m.tipoMod; });
    return titoloRif(s, progressivo) + QStringLiteral(" modulo ") + tipoModuloRif(m.tipoMod) + QStringLiteral(" n. ")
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
    out << ValoreFuoriMisura{dove(nessuna), etichettaCampo(Campi::Operazione, 0, QStringLiteral("Codice")), d, tracciato::Forma::Codice};
}

} // namespace

// ---- CaricatoreVerifica ----------------------------------------------------------

CaricatoreVerifica::CaricatoreVerifica(Connection &cn) : cn_(cn) {}

CaricatoreVerifica::~CaricatoreVerifica()
{
    if (transazione_) cn_.rollback();
}

int CaricatoreVerifica::esecuzioni() const
{
    int n = esecuzioniExtra_;
    for (const auto *p : {&sezRif_, &modRif_, &recRif_, &sezInt_, &modInt_, &saAut_, &sezRic_, &sezImb_, &recImb_, &modImb_,
                          &recModImb_, &sezRaee_, &recRaee_, &modRaee_, &recModRaee_, &sezVfu_, &recVfu_, &modVfu_, &recModVfu_,
                          &azzera_, &marca_, &testata_})
        if (*p) n += (*p)->esecuzioni();
    return n;
}

bool CaricatoreVerifica::prepara(Comando &i, const QString &sql)
{
    if (i.prepara(cn_, sql)) return true;
    err_ = i.errore();
    return false;
}

bool CaricatoreVerifica::fallita(const Comando &i)
{
    if (!i.errore().isError()) return false;
    err_ = i.errore();
    return true;
}

bool CaricatoreVerifica::riferimenti()
{
    if (!rif_.caricati) {
        if (!rif_.carica(cn_, &err_)) return false;
        esecuzioniExtra_ += 3;   // the catalogue, the countries, the treatment list
    }
    if (!comuni_.caricati()) {
        if (!comuni_.carica(cn_, &err_)) return false;
        ++esecuzioniExtra_;
    }
    return true;
}

bool CaricatoreVerifica::mancano(const QStringList &m)
{
    if (m.isEmpty()) return false;
    err_ = {SQLITE_ERROR, QStringLiteral("la lettura della verifica non riporta le colonne ") + m.join(QStringLiteral(", "))};
    return true;
}

bool CaricatoreVerifica::preparaControllo(tracciato::ControlloRighe &c, const Comando &i, const char *tabella, quint16 tipi)
{
    c = tracciato::ControlloRighe();
    c.aggiungi(i, tabella, "", nullptr, tipi);
    return !mancano(c.mancanti());
}

bool CaricatoreVerifica::preparaRegole(RegoleFinestre &r, const Comando &i, const char *tabella)
{
    QStringList m;
    r.prepara(i, tabella, &m);
    return !mancano(m);
}

bool CaricatoreVerifica::preparaRipetute(RigheRipetute &r, const Comando &i, const char *tabella)
{
    QStringList m;
    r.prepara(i, tabella, &m);
    return !mancano(m);
}

template <class Titolo>
void CaricatoreVerifica::controlla(const Comando &i, const tracciato::ControlloRighe &c, qint64 tipo, Titolo dove,
                                   QList<ValoreFuoriMisura> &out) const
{
    QString titolo;
    c.controllaRiga(i, tipo, rif_, [&](const tracciato::Colonna &col, const tracciato::Difetto &d) {
                         if (titolo.isEmpty()) titolo = dove(col);
                         out << ValoreFuoriMisura{titolo, etichettaColonna(col, tipo), d, col.forma};
                     });
}

namespace {
// The registry row of a declaration with its place and activity; `dove` narrows it.
QString sqlTestata(const QString &dove)
{
    return QStringLiteral(
               "SELECT SezAnag.*, Comuni.comDesc, Comuni.comCCIAA, Province.prvDesc, Attivita.attCod, "
               "(Comuni.comIstat IS NOT NULL AND Province.prvIstat IS NOT NULL) AS luogoNoto "
               "FROM ((SezAnag LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat)) "
               "LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat) "
               "LEFT JOIN Attivita ON SezAnag.attIstat = Attivita.attCod ")
           + dove;
}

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

void leggiTestata(Comando &sel, const Colonne &c, Dichiarazione &d)
{
    d.saID = intero(sel, c("saID"));
    d.codFisc = testo(sel, c("codFisc"));
    d.ragSoc = testo(sel, c("ragSoc"));
    d.via = testo(sel, c("via"));
    d.civico = testo(sel, c("civico"));
    d.rea = sel.valore(c("REA"));
    d.comDesc = testo(sel, c("comDesc"));
    d.prvDesc = testo(sel, c("prvDesc"));
    d.attCod = testo(sel, c("attCod"));
    d.luogoNoto = intero(sel, c("luogoNoto")) != 0;
    for (int i = 0; i < 24; ++i) d.matQta[size_t(i)] = comeMemorizzata(sel, c(tracciato::colonnaMateriale(true, i + 1)));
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
    while (sel.prossima()) ids << intero(sel, 0);
    return !fallita(sel);
}

bool CaricatoreVerifica::testata(qint64 saID, Dichiarazione &d, bool *trovata)
{
    *trovata = false;
    err_ = {};
    if (!riferimenti()) return false;
    if (!testata_) {
        testata_ = std::make_unique<Comando>();
        if (!prepara(*testata_, sqlTestata(QStringLiteral("WHERE SezAnag.saID = ?"))) || !preparaControllo(cTestata_, *testata_, "SezAnag")
            || !preparaRegole(rTestata_, *testata_, "SezAnag")) {
            testata_.reset();
            return false;
        }
    }
    if (!testata_->esegui({Value(saID)})) return !fallita(*testata_);
    const Colonne c{*testata_};
    if (testata_->prossima()) {
        leggiTestata(*testata_, c, d);
        // The values of AA and of the MAT sheet's MA line.
        controlla(*testata_, cTestata_, 0, [](const tracciato::Colonna &col) {
            return campiDi(col.tabella, col.colonna) == Campi::MAT ? QStringLiteral("Scheda MAT") : QStringLiteral("Scheda SA1");
        }, d.fuoriMisura);
        rTestata_.controlla(*testata_, 0, comuni_, [] { return QStringLiteral("Scheda SA1"); }, d.rifiutati);
        *trovata = true;
        while (testata_->prossima()) {}
    }
    return !fallita(*testata_);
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
    while (i.prossima()) out << testo(i, 0);
    return !fallita(i);
}

bool CaricatoreVerifica::righeTrattamenti(int &righe)
{
    righe = 0;
    Comando i;
    if (!prepara(i, QStringLiteral("SELECT COUNT(*) FROM Codici WHERE (codType = ?)"))) return false;
    if (!i.esegui({Value(91)})) return !fallita(i);
    ++esecuzioniExtra_;
    if (i.prossima()) righe = int(intero(i, 0));
    while (i.prossima()) {}
    return !fallita(i);
}

bool CaricatoreVerifica::carica(Dichiarazione &d)
{
    err_ = {};
    d.svuotaSezioni();
    return caricaRif(d) && caricaInt(d) && caricaAut(d) && caricaRic(d) && caricaImb(d) && caricaVfu(d) && caricaRaee(d);
}

bool CaricatoreVerifica::caricaRif(Dichiarazione &d)
{
    if (!sezRif_) {
        sezRif_ = std::make_unique<Comando>();
        modRif_ = std::make_unique<Comando>();
        recRif_ = std::make_unique<Comando>();
        if (!prepara(*sezRif_, conColonne(QStringLiteral(
                "SELECT RifID, rifCod, qtaProd, umiProd, qtaTerzi, umiTerzi, qtaFuori, umiFuori, qtaTras, umiTras, "
                "qtaCons, umiCons, qtaGiacRec, umiGiacRec, qtaGiacSmalt, umiGiacSmalt, qtaRec, umiRec, qtaSmalt, umiSmalt "
                "FROM SezRif WHERE (saID = ?) ORDER BY rifCod, RifID"), "SezRif"))
            || !prepara(*modRif_, piuColonna(conColonne(QStringLiteral(
                "SELECT ModRif.mrID, ModRif.RifID, ModRif.tipoMod, ModRif.Privati, ModRif.prvIstat, "
                "ModRif.qtaMod, ModRif.umiMod, ModRif.qtaSmalt, ModRif.umiSmalt, ModRif.qtaDep, ModRif.umiDep, "
                "ModRif.qta191, ModRif.umi191, ModRif.qtaInc, ModRif.umiInc, ModRif.qtaDisc, ModRif.umiDisc, "
                "ModRif.comIstat, ModRif.nazID, ModRif.cap "
                "FROM (ModRif INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID) "
                "WHERE (SezRif.saID = ?) ORDER BY ModRif.RifID, ModRif.mrID"), "ModRif"),
                colonnaOperazioni("ModRif", "mrID", "RecRif")))
            || !prepara(*recRif_, conColonne(QStringLiteral(
                "SELECT RecRif.mrID, RecRif.Posizione, RecRif.Codice, RecRif.qta, RecRif.umi "
                "FROM (RecRif INNER JOIN ModRif ON RecRif.mrID = ModRif.mrID) INNER JOIN SezRif ON ModRif.RifID = SezRif.RifID "
                "WHERE (SezRif.saID = ?) ORDER BY RecRif.mrID, RecRif.rrID"), "RecRif"))
            || !preparaControllo(cSezRif_, *sezRif_, "SezRif") || !preparaControllo(cModRif_, *modRif_, "ModRif")
            || !preparaControllo(cRecRif_, *recRif_, "RecRif") || !preparaRegole(rSezRif_, *sezRif_, "SezRif")
            || !preparaRegole(rModRif_, *modRif_, "ModRif")) {
            sezRif_.reset();
            return false;
        }
    }
    const Params chiave{Value(d.saID)};

    Comando &s = *sezRif_;
    if (!s.esegui(chiave)) return !fallita(s);
    QHash<qint64, int> schede;
    while (s.prossima()) {
        SchedaRif r;
        r.rifID = intero(s, 0);
        r.rifCod = testo(s, 1);
        // Quantity and unit pairs from column 2 on, in the order of the statement.
        static constexpr ::Currency SchedaRif::*quantita[] = {&SchedaRif::qtaProd,    &SchedaRif::qtaTerzi,     &SchedaRif::qtaFuori,
                                                              &SchedaRif::qtaTras,    &SchedaRif::qtaCons,      &SchedaRif::qtaGiacRec,
                                                              &SchedaRif::qtaGiacSmalt, &SchedaRif::qtaRec,     &SchedaRif::qtaSmalt};
        for (int k = 0; k < 9; ++k) r.*quantita[k] = kg(s, 2 + 2 * k, 3 + 2 * k);
        const int progressivo = int(d.rif.size()) + 1;
        controlla(s, cSezRif_, 0, [&](const tracciato::Colonna &) { return titoloRif(r, progressivo); }, d.fuoriMisura);
        rSezRif_.controlla(s, 0, comuni_, [&] { return titoloRif(r, progressivo); }, d.rifiutati);
        schede.insert(r.rifID, int(d.rif.size()));
        d.rif << r;
    }
    if (fallita(s)) return false;

    Comando &m = *modRif_;
    if (!m.esegui(chiave)) return !fallita(m);
    QHash<qint64, QPair<int, int>> moduli;
    while (m.prossima()) {
        const auto it = schede.constFind(intero(m, 1));
        if (it == schede.constEnd()) continue;
        ModuloRif mr;
        mr.mrID = intero(m, 0);
        mr.tipoMod = intero(m, 2);
        mr.privati = m.valore(3);
        mr.prvIstat = m.valore(4);
        static constexpr ::Currency ModuloRif::*quantita[] = {&ModuloRif::qtaMod, &ModuloRif::qtaSmalt, &ModuloRif::qtaDep,
                                                              &ModuloRif::qta191, &ModuloRif::qtaInc,   &ModuloRif::qtaDisc};
        for (int k = 0; k < 6; ++k) mr.*quantita[k] = kg(m, 5 + 2 * k, 6 + 2 * k);
        QList<ModuloRif> &lista = d.rif[it.value()].moduli;
        moduli.insert(mr.mrID, {it.value(), int(lista.size())});
        lista << mr;
        const Value tipo = m.valore(2);
        auto titolo = [&] { return titoloModuloRif(d.rif[it.value()], it.value() + 1, int(lista.size()) - 1); };
        controlla(m, cModRif_, tipo.isNumeric() ? mr.tipoMod : 0, [&](const tracciato::Colonna &) { return titolo(); }, d.fuoriMisura);
        rModRif_.controlla(m, mr.tipoMod, comuni_, titolo, d.rifiutati);
    }
    if (fallita(m)) return false;

    Comando &r = *recRif_;
    if (!r.esegui(chiave)) return !fallita(r);
    QSet<QString> viste;   // the operations of the module being read (mrID and slot)
    qint64 moduloVisto = -1;
    while (r.prossima()) {
        const auto it = moduli.constFind(intero(r, 0));
        if (it == moduli.constEnd()) continue;
        RigaOperazione op;
        op.posizione = r.valore(1);
        op.codice = testo(r, 2);
        op.qta = kg(r, 3, 4);
        op.grezza = comeMemorizzata(r, 3);
        ModuloRif &mr = d.rif[it.value().first].moduli[it.value().second];
        auto titolo = [&](const tracciato::Colonna &) {
            return titoloModuloRif(d.rif[it.value().first], it.value().first + 1, it.value().second) + QStringLiteral(" operazione ")
                   + op.codice;
        };
        controlla(r, cRecRif_, mr.tipoMod, titolo, d.fuoriMisura);
        if (moduloVisto != mr.mrID) viste.clear();
        moduloVisto = mr.mrID;
        operazioneRipetuta(viste, op, false, titolo, d.fuoriMisura);
        mr.righe << op;
    }
    return !fallita(r);
}

bool CaricatoreVerifica::caricaInt(Dichiarazione &d)
{
    if (!sezInt_) {
        sezInt_ = std::make_unique<Comando>();
        modInt_ = std::make_unique<Comando>();
        if (!prepara(*sezInt_, conColonne(QStringLiteral("SELECT IntID, rifCod, intQta, intUmi FROM SezInt WHERE (saID = ?) ORDER BY rifCod, IntID"),
                                          "SezInt"))
            || !prepara(*modInt_, conColonne(QStringLiteral(
                "SELECT ModInt.IntID, ModInt.tipoMod, ModInt.qtaMod, ModInt.umiMod, "
                "ModInt.prvIstat, ModInt.comIstat, ModInt.nazID, ModInt.cap "
                "FROM (ModInt INNER JOIN SezInt ON ModInt.IntID = SezInt.IntID) "
                "WHERE (SezInt.saID = ?) ORDER BY ModInt.IntID, ModInt.miID"), "ModInt"))
            || !preparaControllo(cSezInt_, *sezInt_, "SezInt") || !preparaControllo(cModInt_, *modInt_, "ModInt")
            || !preparaRegole(rSezInt_, *sezInt_, "SezInt") || !preparaRegole(rModInt_, *modInt_, "ModInt")) {
            sezInt_.reset();
            return false;
        }
    }
    const Params chiave{Value(d.saID)};
    Comando &s = *sezInt_;
    if (!s.esegui(chiave)) return !fallita(s);
    QHash<qint64, int> schede;
    while (s.prossima()) {
        SchedaInt si;
        si.intID = intero(s, 0);
        si.rifCod = testo(s, 1);
        si.intQta = kg(s, 2, 3);
        const int progressivo = int(d.intermediazione.size()) + 1;
        auto titolo = [&] {
            return QStringLiteral("Scheda INT codice: ") + si.rifCod + QStringLiteral(" progressivo: ") + QString::number(progressivo);
        };
        controlla(s, cSezInt_, 0, [&](const tracciato::Colonna &) { return titolo(); }, d.fuoriMisura);
        rSezInt_.controlla(s, 0, comuni_, titolo, d.rifiutati);
        schede.insert(si.intID, int(d.intermediazione.size()));
        d.intermediazione << si;
    }
    if (fallita(s)) return false;
    Comando &m = *modInt_;
    if (!m.esegui(chiave)) return !fallita(m);
    while (m.prossima()) {
        const auto it = schede.constFind(intero(m, 0));
        if (it == schede.constEnd()) continue;
        SchedaInt &si = d.intermediazione[it.value()];
        si.moduli << ModuloInt{intero(m, 1), kg(m, 2, 3)};
        const qint64 tipo = m.valore(1).isNumeric() ? si.moduli.last().tipoMod : 0;
        auto titolo = [&] {
            const bool uo = si.moduli.last().tipoMod == 1;
            const int n = ordinale(si.moduli, int(si.moduli.size()) - 1, [&](const ModuloInt &x) { return (x.tipoMod == 1) == uo; });
            return QStringLiteral("Scheda INT codice: ") + si.rifCod + QStringLiteral(" progressivo: ")
                   + QString::number(it.value() + 1) + (uo ? QStringLiteral(" modulo UO n. ") : QStringLiteral(" modulo UD n. "))
                   + QString::number(n);
        };
        controlla(m, cModInt_, tipo, [&](const tracciato::Colonna &) { return titolo(); }, d.fuoriMisura);
        rModInt_.controlla(m, si.moduli.last().tipoMod, comuni_, titolo, d.rifiutati);
    }
    return !fallita(m);
}

bool CaricatoreVerifica::caricaAut(Dichiarazione &d)
{
    if (!saAut_) {
        saAut_ = std::make_unique<Comando>();
        if (!prepara(*saAut_, QStringLiteral("SELECT * FROM SaAut WHERE (saID = ?) ORDER BY suID"))
            || !preparaControllo(cSaAut_, *saAut_, "SaAut") || !preparaRegole(rSaAut_, *saAut_, "SaAut")) {
            saAut_.reset();
            return false;
        }
    }
    Comando &s = *saAut_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    const Colonne c{s};
    while (s.prossima()) {
        SchedaAut a;
        a.estremi = testo(s, c("suEstremi"));
        a.rilascio = dataAMG(s.valore(c("suDataRil")));
        a.scadenza = dataAMG(s.valore(c("suDataScad")));
        a.ente = intero(s, c("suEnte"));
        a.tipo = intero(s, c("suTipo"));
        a.recupero = testo(s, c("suRecupero"));
        a.smaltimento = testo(s, c("suSmaltimento"));
        a.vfu = s.valore(c("suVFU")).toBool();
        a.raee = s.valore(c("suRAEE")).toBool();
        a.eow = s.valore(c("suEoW")).toBool();
        a.incenerimento = s.valore(c("Incenerimento")).toBool();
        a.coincenerimento = s.valore(c("Coincenerimento")).toBool();
        a.incQta = s.valore(c("incQta"));
        a.conQta = s.valore(c("conQta"));
        for (int k = 0; k < 3; ++k) {
            a.crQta[k] = intero(s, c(QStringLiteral("crQta%1").arg(k + 1).toLatin1().constData()));
            a.crClass[k] = intero(s, c(QStringLiteral("crClass%1").arg(k + 1).toLatin1().constData()));
        }
        d.aut << a;
        const QString titolo = QStringLiteral("Scheda SA-AUT n. ") + QString::number(d.aut.size());
        controlla(s, cSaAut_, 0, [&](const tracciato::Colonna &) { return titolo; }, d.fuoriMisura);
        rSaAut_.controlla(s, 0, comuni_, [&] { return titolo; }, d.rifiutati);
    }
    return !fallita(s);
}

bool CaricatoreVerifica::caricaRic(Dichiarazione &d)
{
    if (!sezRic_) {
        sezRic_ = std::make_unique<Comando>();
        if (!prepara(*sezRic_, QStringLiteral("SELECT * FROM SezRic WHERE (saID = ?) ORDER BY scID"))
            || !preparaControllo(cSezRic_, *sezRic_, "SezRic")) {
            sezRic_.reset();
            return false;
        }
    }
    Comando &s = *sezRic_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    const Colonne c{s};
    while (s.prossima()) {
        SchedaRic r;
        r.r3 = s.valore(c("scR3")).toBool();
        r.r4 = s.valore(c("scR4")).toBool();
        r.r5 = s.valore(c("scR5")).toBool();
        r.r9 = s.valore(c("scR9")).toBool();
        r.r12 = s.valore(c("scR12")).toBool();
        r.r13 = s.valore(c("scR13")).toBool();
        for (int k = 1; k <= 5; ++k) {
            r.totale += comeMemorizzata(s, c(QStringLiteral("scRuQta0%1").arg(k).toLatin1().constData()));
            r.totale += comeMemorizzata(s, c(QStringLiteral("scRiQta0%1").arg(k).toLatin1().constData()));
        }
        d.ric << r;
        const QString titolo = QStringLiteral("Scheda SA-RIC Progr.: ") + QString::number(d.ric.size());
        controlla(s, cSezRic_, 0, [&](const tracciato::Colonna &) { return titolo; }, d.fuoriMisura);
    }
    return !fallita(s);
}

// ---- Packaging, RAEE and vehicle sheets ------------------------------------------------

namespace {

// The tables of one of the three sections whose sheets share the shape: sheet, waste
// rows, modules, module rows.
struct TabelleSezione {
    const char *sez, *chiaveSez;      // SezImb, siID
    const char *rec, *chiaveRec;      // RecImb, riID
    const char *mod, *chiaveMod;      // ModImb, mbID
    const char *flag;                 // mbFlag or Privati
    const char *recMod, *chiaveRecMod;// RecModImb, rmiID
};

const TabelleSezione tabImb{"SezImb", "siID", "RecImb", "riID", "ModImb", "mbID", "mbFlag", "RecModImb", "rmiID"};
const TabelleSezione tabRaee{"SezRaee", "srID", "RecRaee", "rsrID", "ModRaee", "msrID", "Privati", "RecModRaee", "rmrID"};
const TabelleSezione tabVfu{"SezVfu", "vfuID", "RecVfu", "rvID", "ModVfu", "mvID", "Privati", "RecModVfu", "rmvID"};

QString sqlRighe(const TabelleSezione &t)
{
    return conColonne(QStringLiteral("SELECT %1.%2, %1.rifCod, %1.Posizione, %1.qta, %1.umi FROM %1 INNER JOIN %3 ON %1.%2 = %3.%2 "
                                     "WHERE (%3.saID = ?) ORDER BY %1.%2, %1.%4")
                          .arg(QLatin1String(t.rec), QLatin1String(t.chiaveSez), QLatin1String(t.sez), QLatin1String(t.chiaveRec)),
                      t.rec);
}

QString sqlModuli(const TabelleSezione &t)
{
    return piuColonna(conColonne(QStringLiteral("SELECT %1.%2, %1.%3, %1.rifCod, %1.tipoMod, %1.%4, %1.prvIstat, %1.discDep, %1.qtaMod, %1.umiMod, "
                                     "%1.qtaSmalt, %1.umiSmalt, %1.qtaDep, %1.umiDep, %1.qta191, %1.umi191, "
                                     "%1.comIstat, %1.nazID, %1.cap "
                                     "FROM (%1 INNER JOIN %5 ON %1.%3 = %5.%3) "
                                     "WHERE (%5.saID = ?) ORDER BY %1.%3, %1.%2")
                          .arg(QLatin1String(t.mod), QLatin1String(t.chiaveMod), QLatin1String(t.chiaveSez), QLatin1String(t.flag),
                               QLatin1String(t.sez)),
                      t.mod),
                      colonnaOperazioni(t.mod, t.chiaveMod, t.recMod));
}

QString sqlRigheModuli(const TabelleSezione &t)
{
    return conColonne(QStringLiteral("SELECT %1.%2, %1.Posizione, %1.Codice, %1.qta, %1.umi "
                                     "FROM (%1 INNER JOIN %3 ON %1.%2 = %3.%2) INNER JOIN %4 ON %3.%5 = %4.%5 "
                                     "WHERE (%4.saID = ?) ORDER BY %1.%2, %1.%6")
                          .arg(QLatin1String(t.recMod), QLatin1String(t.chiaveMod), QLatin1String(t.mod), QLatin1String(t.sez),
                               QLatin1String(t.chiaveSez), QLatin1String(t.chiaveRecMod)),
                      t.recMod);
}

QString titoloRaee(const SchedaRaee &s)
{
    return QStringLiteral("Scheda ") + (s.tra() ? QStringLiteral("TRA-RAEE") : QStringLiteral("CR-RAEE")) + QStringLiteral(" categoria: ")
           + catRaee(int(s.srRAEE));
}

QString titoloVfu(const SchedaVfu &s)
{
    return QStringLiteral("Scheda ") + (s.vfuTipo == 1 ? QStringLiteral("AUT") : s.vfuTipo == 2 ? QStringLiteral("ROT") : QStringLiteral("FRA"));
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

QString colonneMateriali(int n)
{
    QStringList c;
    for (int k = 1; k <= n; ++k) c << QStringLiteral("msQta%1").arg(k, 2, 10, QLatin1Char('0'));
    return c.join(QStringLiteral(", "));
}

} // namespace

struct CaricatoreVerifica::Figli {
    Comando *righe = nullptr, *moduli = nullptr, *righeModuli = nullptr;
    // Sheet id → where its rows and modules go.
    QHash<qint64, QPair<QList<RigaScheda> *, QList<ModuloSezione> *>> schede;
    // For a value the file cannot hold: the title of a sheet by its id, and the
    // family's name after the module's kind ("IMB", "RAEE", "VEIC").
    std::function<QString(qint64)> titolo;
    const char *famiglia = "";
    QList<ValoreFuoriMisura> *fuoriMisura = nullptr;
    // The checks of the rows, modules and module rows against what the export writes.
    const tracciato::ControlloRighe *cRighe = nullptr, *cModuli = nullptr, *cRigheModuli = nullptr;
    // The windows' rules over the modules.
    const RegoleFinestre *rModuli = nullptr;
    // The rows that repeat a row of their sheet's section.
    RigheRipetute *ripetute = nullptr;
    QList<ValoreRifiutato> *rifiutati = nullptr;
    const ComuniNoti *comuni = nullptr;
    // The kind of a sheet by its id (a RAEE row writes its position on TRA sheets only).
    std::function<qint64(qint64)> tipoScheda = [](qint64) { return qint64(0); };

    QString titoloModulo(qint64 scheda, const QList<ModuloSezione> &lista, int indice) const
    {
        const ModuloSezione &m = lista.at(indice);
        const int n = ordinale(lista, indice, [&](const ModuloSezione &x) { return x.tipoMod == m.tipoMod && x.rifCod == m.rifCod; });
        static const char *const tipi[] = {"", "RT", "DR", "TE", "MG"};
        const QString tipo = m.tipoMod >= 1 && m.tipoMod <= 4 ? QString::fromLatin1(tipi[m.tipoMod]) : QString::number(m.tipoMod);
        return titolo(scheda) + QStringLiteral(" codice rifiuto: ") + m.rifCod + QStringLiteral(" modulo ") + tipo
               + QLatin1Char('-') + QLatin1String(famiglia) + QStringLiteral(" n. ") + QString::number(n);
    }
};

bool CaricatoreVerifica::caricaFigli(qint64 saID, Figli &f)
{
    const Params chiave{Value(saID)};

    Comando &r = *f.righe;
    if (!r.esegui(chiave)) return !fallita(r);
    f.ripetute->azzera();
    while (r.prossima()) {
        const auto it = f.schede.constFind(intero(r, 0));
        if (it == f.schede.constEnd()) continue;
        RigaScheda rs;
        rs.rifCod = testo(r, 1);
        rs.posizione = r.valore(2);
        rs.qta = kg(r, 3, 4);
        rs.grezza = comeMemorizzata(r, 3);
        auto titolo = [&] { return f.titolo(it.key()) + QStringLiteral(" codice rifiuto: ") + rs.rifCod; };
        controlla(r, *f.cRighe, f.tipoScheda(it.key()), [&](const tracciato::Colonna &) { return titolo(); }, *f.fuoriMisura);
        f.ripetute->controlla(r, it.key(), titolo, *f.rifiutati);
        *it.value().first << rs;
    }
    if (fallita(r)) return false;

    Comando &m = *f.moduli;
    if (!m.esegui(chiave)) return !fallita(m);
    QHash<qint64, QPair<qint64, int>> moduli;   // module id → its sheet, its place there
    while (m.prossima()) {
        const auto it = f.schede.constFind(intero(m, 1));
        if (it == f.schede.constEnd()) continue;
        ModuloSezione ms;
        ms.id = intero(m, 0);
        ms.rifCod = testo(m, 2);
        ms.tipoMod = intero(m, 3);
        ms.flag = m.valore(4);
        ms.prvIstat = m.valore(5);
        ms.discDep = m.valore(6);
        ms.qtaMod = kg(m, 7, 8);
        ms.qtaSmalt = kg(m, 9, 10);
        ms.qtaDep = kg(m, 11, 12);
        ms.qta191 = kg(m, 13, 14);
        QList<ModuloSezione> &lista = *it.value().second;
        lista << ms;
        auto titolo = [&] { return f.titoloModulo(it.key(), lista, int(lista.size()) - 1); };
        controlla(m, *f.cModuli, m.valore(3).isNumeric() ? ms.tipoMod : 0, [&](const tracciato::Colonna &) { return titolo(); },
                  *f.fuoriMisura);
        f.rModuli->controlla(m, ms.tipoMod, *f.comuni, titolo, *f.rifiutati);
    }
    if (fallita(m)) return false;
    for (auto it = f.schede.constBegin(); it != f.schede.constEnd(); ++it)
        for (int k = 0; k < it.value().second->size(); ++k) moduli.insert(it.value().second->at(k).id, {it.key(), k});

    Comando &o = *f.righeModuli;
    if (!o.esegui(chiave)) return !fallita(o);
    QSet<QString> viste;
    qint64 moduloVisto = -1;
    while (o.prossima()) {
        const qint64 id = intero(o, 0);
        const auto dove = moduli.constFind(id);
        if (dove == moduli.constEnd()) continue;
        QList<ModuloSezione> &lista = *f.schede.value(dove.value().first).second;
        ModuloSezione &ms = lista[dove.value().second];
        RigaOperazione op;
        op.posizione = o.valore(1);
        op.codice = testo(o, 2);
        op.qta = kg(o, 3, 4);
        op.grezza = comeMemorizzata(o, 3);
        auto titolo = [&](const tracciato::Colonna &) {
            return f.titoloModulo(dove.value().first, lista, dove.value().second) + QStringLiteral(" operazione ") + op.codice;
        };
        controlla(o, *f.cRigheModuli, ms.tipoMod, titolo, *f.fuoriMisura);
        if (moduloVisto != id) viste.clear();
        moduloVisto = id;
        // Only the DR and MG modules write their operation rows.
        if (ms.tipoMod == 2 || ms.tipoMod == 4) operazioneRipetuta(viste, op, ms.tipoMod == 2, titolo, *f.fuoriMisura);
        ms.righe << op;
    }
    return !fallita(o);
}

bool CaricatoreVerifica::caricaImb(Dichiarazione &d)
{
    if (!sezImb_) {
        sezImb_ = std::make_unique<Comando>();
        recImb_ = std::make_unique<Comando>();
        modImb_ = std::make_unique<Comando>();
        recModImb_ = std::make_unique<Comando>();
        if (!prepara(*sezImb_, conColonne(QStringLiteral("SELECT siID, qtaTerzi, umiTerzi, qtaGiac, umiGiac, ") + colonneMateriali(7)
                                              + QStringLiteral(" FROM SezImb WHERE (saID = ?) ORDER BY siID"),
                                          "SezImb"))
            || !prepara(*recImb_, sqlRighe(tabImb)) || !prepara(*modImb_, sqlModuli(tabImb))
            || !prepara(*recModImb_, sqlRigheModuli(tabImb)) || !preparaControllo(cSezImb_, *sezImb_, "SezImb")
            || !preparaControllo(cRecImb_, *recImb_, "RecImb") || !preparaControllo(cModImb_, *modImb_, "ModImb")
            || !preparaControllo(cRecModImb_, *recModImb_, "RecModImb") || !preparaRegole(rModImb_, *modImb_, "ModImb")
            || !preparaRipetute(ripImb_, *recImb_, "RecImb")) {
            sezImb_.reset();
            return false;
        }
    }
    Comando &s = *sezImb_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    int schede = 0;
    while (s.prossima()) {
        if (++schede > 1) continue;   // only the first sheet counts: the file carries one
        SchedaImb si;
        si.siID = intero(s, 0);
        si.qtaTerzi = kg(s, 1, 2);
        si.qtaGiac = kg(s, 3, 4);
        for (int k = 0; k < 7; ++k) si.materiali[size_t(k)] = comeMemorizzata(s, 5 + k);
        controlla(s, cSezImb_, 0, [](const tracciato::Colonna &) { return QStringLiteral("Scheda IMB"); }, d.fuoriMisura);
        d.imb << si;
    }
    if (fallita(s)) return false;
    if (schede > 1) {
        tracciato::Difetto x;
        x.valore = QString::number(schede);
        x.motivo = QStringLiteral("la dichiarazione ha %1 schede IMB e il file ne riporta una sola").arg(schede);
        d.fuoriMisura << ValoreFuoriMisura{QStringLiteral("Scheda IMB"), QStringLiteral("Schede IMB della dichiarazione"), x,
                                           tracciato::Forma::Numero};
    }
    Figli f{recImb_.get(), modImb_.get(), recModImb_.get(), {}, [](qint64) { return QStringLiteral("Scheda IMB"); }, "IMB",
            &d.fuoriMisura, &cRecImb_, &cModImb_, &cRecModImb_, &rModImb_, &ripImb_, &d.rifiutati, &comuni_};
    for (SchedaImb &si : d.imb) f.schede.insert(si.siID, {&si.righe, &si.moduli});
    return caricaFigli(d.saID, f);
}

bool CaricatoreVerifica::caricaRaee(Dichiarazione &d)
{
    if (!sezRaee_) {
        sezRaee_ = std::make_unique<Comando>();
        recRaee_ = std::make_unique<Comando>();
        modRaee_ = std::make_unique<Comando>();
        recModRaee_ = std::make_unique<Comando>();
        if (!prepara(*sezRaee_, conColonne(QStringLiteral("SELECT srID, srTipo, srRAEE, srQta, srUmi, qtaGiac, umiGiac, ") + colonneMateriali(7)
                                               + QStringLiteral(", qtaSmalt, umiSmalt, qtaRecMat, umiRecMat, qtaAppInt, umiAppInt, "
                                                                "qtaRecEner, umiRecEner FROM SezRaee WHERE (saID = ?) ORDER BY srTipo, srRAEE, srID"),
                                           "SezRaee"))
            || !prepara(*recRaee_, sqlRighe(tabRaee)) || !prepara(*modRaee_, sqlModuli(tabRaee))
            || !prepara(*recModRaee_, sqlRigheModuli(tabRaee)) || !preparaControllo(cSezRaee_, *sezRaee_, "SezRaee")
            || !preparaControllo(cRecRaee_, *recRaee_, "RecRaee") || !preparaControllo(cModRaee_, *modRaee_, "ModRaee")
            || !preparaControllo(cRecModRaee_, *recModRaee_, "RecModRaee") || !preparaRegole(rModRaee_, *modRaee_, "ModRaee")
            || !preparaRipetute(ripRaee_, *recRaee_, "RecRaee")) {
            sezRaee_.reset();
            return false;
        }
    }
    Comando &s = *sezRaee_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    while (s.prossima()) {
        SchedaRaee sr;
        sr.srID = intero(s, 0);
        sr.srTipo = s.valore(1);
        sr.srRAEE = intero(s, 2);
        sr.srQta = kg(s, 3, 4);
        sr.qtaGiac = kg(s, 5, 6);
        for (int k = 0; k < 7; ++k) sr.materiali[size_t(k)] = comeMemorizzata(s, 7 + k);
        d.raee << sr;
        controlla(s, cSezRaee_, sr.srTipo.isNumeric() ? sr.srTipo.toLong() : 0, [&](const tracciato::Colonna &) { return titoloRaee(sr); },
                  d.fuoriMisura);
    }
    if (fallita(s)) return false;
    Figli f{recRaee_.get(), modRaee_.get(), recModRaee_.get(), {}, titoliPerId(d.raee, &SchedaRaee::srID, titoloRaee), "RAEE",
            &d.fuoriMisura, &cRecRaee_, &cModRaee_, &cRecModRaee_, &rModRaee_, &ripRaee_, &d.rifiutati, &comuni_};
    f.tipoScheda = [&d](qint64 id) {
        for (const SchedaRaee &sr : d.raee)
            if (sr.srID == id) return sr.srTipo.isNumeric() ? sr.srTipo.toLong() : qint64(0);
        return qint64(0);
    };
    for (SchedaRaee &sr : d.raee) f.schede.insert(sr.srID, {&sr.righe, &sr.moduli});
    return caricaFigli(d.saID, f);
}

bool CaricatoreVerifica::caricaVfu(Dichiarazione &d)
{
    if (!sezVfu_) {
        sezVfu_ = std::make_unique<Comando>();
        recVfu_ = std::make_unique<Comando>();
        modVfu_ = std::make_unique<Comando>();
        recModVfu_ = std::make_unique<Comando>();
        if (!prepara(*sezVfu_, conColonne(QStringLiteral("SELECT vfuID, vfuTipo, qtaTerzi, umiTerzi, qtaSmalt, umiSmalt, qtaRecMat, umiRecMat, "
                                                         "qtaRecEner, umiRecEner, qtaProprio, umiProprio, qtaPost80, umiPost80, "
                                                         "qtaPre80, umiPre80, qtaGiac, umiGiac, qta104, umi104, ")
                                              + colonneMateriali(9) + QStringLiteral(" FROM SezVfu WHERE (saID = ?) ORDER BY vfuTipo, vfuID"),
                                          "SezVfu"))
            || !prepara(*recVfu_, sqlRighe(tabVfu)) || !prepara(*modVfu_, sqlModuli(tabVfu))
            || !prepara(*recModVfu_, sqlRigheModuli(tabVfu)) || !preparaControllo(cSezVfu_, *sezVfu_, "SezVfu")
            || !preparaControllo(cRecVfu_, *recVfu_, "RecVfu") || !preparaControllo(cModVfu_, *modVfu_, "ModVfu")
            || !preparaControllo(cRecModVfu_, *recModVfu_, "RecModVfu") || !preparaRegole(rModVfu_, *modVfu_, "ModVfu")
            || !preparaRipetute(ripVfu_, *recVfu_, "RecVfu")) {
            sezVfu_.reset();
            return false;
        }
    }
    Comando &s = *sezVfu_;
    if (!s.esegui({Value(d.saID)})) return !fallita(s);
    while (s.prossima()) {
        SchedaVfu sv;
        sv.vfuID = intero(s, 0);
        sv.vfuTipo = intero(s, 1);
        static constexpr ::Currency SchedaVfu::*quantita[] = {&SchedaVfu::qtaTerzi,  &SchedaVfu::qtaSmalt,  &SchedaVfu::qtaRecMat,
                                                              &SchedaVfu::qtaRecEner, &SchedaVfu::qtaProprio, &SchedaVfu::qtaPost80,
                                                              &SchedaVfu::qtaPre80,  &SchedaVfu::qtaGiac,   &SchedaVfu::qta104};
        for (int k = 0; k < 9; ++k) sv.*quantita[k] = kg(s, 2 + 2 * k, 3 + 2 * k);
        for (int k = 0; k < 9; ++k) sv.materiali[size_t(k)] = s.valore(20 + k);
        d.vfu << sv;
        controlla(s, cSezVfu_, s.valore(1).isNumeric() ? sv.vfuTipo : 0, [&](const tracciato::Colonna &) { return titoloVfu(sv); },
                  d.fuoriMisura);
    }
    if (fallita(s)) return false;
    Figli f{recVfu_.get(), modVfu_.get(), recModVfu_.get(), {}, titoliPerId(d.vfu, &SchedaVfu::vfuID, titoloVfu), "VEIC",
            &d.fuoriMisura, &cRecVfu_, &cModVfu_, &cRecModVfu_, &rModVfu_, &ripVfu_, &d.rifiutati, &comuni_};
    for (SchedaVfu &sv : d.vfu) f.schede.insert(sv.vfuID, {&sv.righe, &sv.moduli});
    return caricaFigli(d.saID, f);
}

// ---- Marks --------------------------------------------------------------------------

bool CaricatoreVerifica::iniziaTransazione()
{
    err_ = {};
    if (transazione_) return true;
    // Inside a transaction of the caller (qubtool export, which writes its file before
    // committing): the marks are written in it, and the caller commits or rolls back.
    if (cn_.handle() && !sqlite3_get_autocommit(cn_.handle())) return true;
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
