// The look-ups and counterparts, the blocks shared by every family of modules, and the
// readers of the waste sheets (BA-BE), the intermediation sheets (DA, DB) and the
// secondary materials (MA).
#include <array>
#include <utility>
#include <QHash>
#include "lettura.h"
#include "tracciato.h"

namespace lettura {

const Famiglia FamRifiuti{IdFamiglia::Rifiuti, modello::ModRif, modello::RecRif, -1, tracciato::BD, tracciato::BE};
const Famiglia FamImballaggi{IdFamiglia::Imballaggi, modello::ModImb, modello::RecModImb, tracciato::ID, tracciato::IE, tracciato::IF};
const Famiglia FamRaee{IdFamiglia::Raee, modello::ModRaee, modello::RecModRaee, tracciato::RD, tracciato::RE, tracciato::RF};
const Famiglia FamVeicoli{IdFamiglia::Veicoli, modello::ModVfu, modello::RecModVfu, tracciato::VF, tracciato::VG, tracciato::VH};

namespace {

bool positivo(Currency q) { return q > Currency(); }

// The texts and the stored values of a listed column, split once (the descriptors live as
// long as the program).
const std::pair<QList<QByteArray>, QList<QByteArray>> &elenchi(const tracciato::Colonna *col)
{
    static QHash<const tracciato::Colonna *, std::pair<QList<QByteArray>, QList<QByteArray>>> fatti;
    auto it = fatti.find(col);
    if (it == fatti.end())
        it = fatti.insert(col, {QByteArray(col->testi).split('|'), QByteArray(col->valori).split('|')});
    return *it;
}

// The first byte of a name, an ASCII capital as its small letter.
unsigned char primaMinuscola(const char *nome)
{
    const unsigned char c = nome ? static_cast<unsigned char>(*nome) : 0;
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
}

} // namespace

// ---- Fields as the layout gives them --------------------------------------------------------------

bool StatoImportazione::leggiCampi(Scrittura &r, int tipo, const char *tabella, qint64 genere, int da, int fino)
{
    using tracciato::Dominio;
    using tracciato::Forma;
    const QList<tracciato::Campo> &campi = tracciato::campi(tipo);
    // A listed text (or number) as the stored value it stands for; a text its list does not
    // hold is refused at its field, and its column is left unwritten.
    auto elencato = [&](const tracciato::Campo &c, const tracciato::Colonna *col, const QByteArray &t, Value *v) {
        const auto &[testi, valori] = elenchi(col);
        const qsizetype k = testi.indexOf(t);
        if (k >= 0 && k < valori.size()) {
            *v = Value(valori.at(k).toLongLong());
            return true;
        }
        scarta(tipo, c.posizione, QStringLiteral("non è tra i valori ammessi (%1)").arg(tracciato::testoValori(c.valori ? c.valori : col->testi)));
        return false;
    };
    for (int i = qMax(da, 1) - 1; i < campi.size() && (fino <= 0 || i + 1 < fino); ++i) {
        const tracciato::Campo &c = campi.at(i);
        if (c.ruolo == tracciato::Ruolo::Genere) continue;   // read by the line's reader first
        const tracciato::Colonna *col = tracciato::sorgente(tipo, c.numero, tabella, genere);
        if (!col) continue;
        l.setPosizione(c.posizione);
        Value v;
        switch (c.forma) {
        case Forma::Testo:
        case Forma::Codice:
            if (c.dominio == Dominio::Nazione) {
                qint64 naz = 0;
                if (!leggiNazione(c, naz)) return false;
                v = Value(naz);
            } else if (c.dominio == Dominio::OperazioniR || c.dominio == Dominio::OperazioniD) {
                v = Value(leggiOperazioni(c));
            } else if (col->testi) {
                if (!elencato(c, col, l.leggiTesto(c.larghezza).toLatin1(), &v)) continue;
            } else {
                v = l.leggiTestoNull(c.larghezza);
            }
            break;
        case Forma::Numero:
            if (col->testi) {
                if (!elencato(c, col, QByteArray::number(l.leggiLong(c.larghezza)), &v)) continue;
            } else {
                v = Value(l.leggiLong(c.larghezza));
            }
            break;
        case Forma::Flag: {
            // A yes/no column holds a Boolean; a number column the values its list gives.
            const bool si = l.leggiBool();
            if (col->valori) v = Value(elenchi(col).second.value(si ? 1 : 0).toLongLong());
            else v = Value(si);
            break;
        }
        case Forma::Data: v = l.leggiData(); break;
        case Forma::Quantita: v = Value(l.leggiQta()); break;
        case Forma::Unita: v = Value(l.leggiUmi()); break;
        case Forma::Fisso: continue;
        }
        r(col->colonna, v);
    }
    if (fino > 0 && fino - 1 < campi.size()) l.setPosizione(campi.at(fino - 1).posizione);
    return true;
}

Value StatoImportazione::valoreDi(const Scrittura &r, const char *colonna)
{
    // Names differing in their first letter are passed over without comparing the rest.
    const unsigned char primo = primaMinuscola(colonna);
    for (int i = int(r.colonne.size()) - 1; i >= 0; --i) {
        const char *c = r.colonne.at(i);
        if (c == colonna) return r.valori.at(i);
        const unsigned char p = primaMinuscola(c);
        if ((p == primo || p >= 0x80 || primo >= 0x80) && qstricmp(c, colonna) == 0) return r.valori.at(i);
    }
    return Value();
}

void StatoImportazione::luogoOdierno(Scrittura &r, const char *prv, const char *com, const char *cap)
{
    const auto luogo = comuni.find(valoreDi(r, prv), valoreDi(r, com), cap ? valoreDi(r, cap) : Value());
    r(prv, luogo[0])(com, luogo[1]);
    if (cap) r(cap, luogo[2]);
}

// ---- Look-ups and counterparts ----------------------------------------------------------------

bool StatoImportazione::leggiNazione(const tracciato::Campo &c, qint64 &nazID)
{
    const QString nome = l.leggiTesto(c.larghezza);
    return cache.nazione(cn, nome, nazID, &errore);
}

bool StatoImportazione::salvaDittaImportata(qint64 tipoModulo)
{
    // Offered to the firms register when the declaration is written (impRun.cpp).
    offerte << Offerta{ditta, tipoModulo, riga};
    return true;
}

bool StatoImportazione::leggiControparte(Scrittura &r, int tipo, const char *tabella, qint64 genere, bool soloNome)
{
    const int da = tracciato::campoDellaColonna(tipo, tabella, "codFisc");
    const int fino = tracciato::campoDellaColonna(tipo, tabella, soloNome ? "ragSoc" : "regCE") + 1;
    if (!leggiCampi(r, tipo, tabella, genere, da, fino)) return false;
    ditta = Ditta{valoreDi(r, "codFisc"), valoreDi(r, "ragSoc"), Value(), Value(), Value(), Value(), Value()};
    if (soloNome) return true;
    // The place as it is today, with its postcode (a line without one: as the list gives it).
    luogoOdierno(r, "prvIstat", "comIstat", "cap");
    ditta.prvIstat = valoreDi(r, "prvIstat");
    ditta.comIstat = valoreDi(r, "comIstat");
    ditta.via = valoreDi(r, "via");
    ditta.civico = valoreDi(r, "civico");
    ditta.cap = valoreDi(r, "cap");
    return true;
}

// ---- Blocks of the module families ------------------------------------------------------------

bool StatoImportazione::inserisciModulo(const Famiglia &f, const Scrittura &r, qint64 tipoMod, const QString &rifCod,
                                        qint64 &id)
{
    if (!inserisci(r, &id)) return false;
    corrente(f) = RigaCorrente{id, tipoMod, rifID, rifCod};
    return true;
}

bool StatoImportazione::operazione(const Famiglia &f, qint64 modulo, int posizione, const QString &codice, Currency qta,
                                   int umi)
{
    Scrittura r(f.operazioni());
    r(f.chiave(), Value(modulo))("Posizione", Value(posizione))("Codice", Value(codice))("qta", Value(qta))("umi", Value(umi));
    return inserisci(r);
}

bool StatoImportazione::bloccoSmaltimento(const Famiglia &f, qint64 modulo, const Scrittura *extra)
{
    // The kind of disposal (the second of its values is art. 191), the landfill's class and
    // quantity, then the slots of the block's D operations.
    const int tipo = f.tipoSmalt;
    const tracciato::Campo *g = tracciato::campoDi(tipo, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    const bool art191 = l.leggiTesto(g->larghezza) == QLatin1String(tracciato::voce(g->valori, 1));
    const tracciato::Campo *c = vaiAl(tipo, f.moduli(), "discDep");
    const qint32 classe = l.leggiLong(c->larghezza);
    vaiAl(tipo, f.moduli(), "qtaDep");
    const Currency deposito = l.leggiQta();
    Scrittura r(f.moduli());
    if (extra) {
        r.colonne = extra->colonne;
        r.valori = extra->valori;
    }
    if (art191) r("qta191", Value(deposito))("umi191", Value(2))("disc191", Value(classe));
    else r("qtaDep", Value(deposito))("umiDep", Value(2))("discDep", Value(classe));
    if (!aggiorna(r, f.chiave(), modulo)) return false;
    for (const tracciato::Campo *q : tracciato::slotOperazioni(tipo)) {
        l.setPosizione(q->posizione);
        const Currency qta = l.leggiQta();
        const int u = l.leggiUmi();
        if (positivo(qta) && !operazione(f, modulo, art191 ? 3 : 2, QLatin1Char(q->lettera) + QString::number(q->operazione), qta, u))
            return false;
    }
    return true;
}

bool StatoImportazione::bloccoRecupero(const Famiglia &f, qint64 modulo)
{
    const int tipo = f.tipoRecup;
    for (const tracciato::Campo *q : tracciato::slotOperazioni(tipo)) {
        l.setPosizione(q->posizione);
        const Currency qta = l.leggiQta();
        const int u = l.leggiUmi();
        if (positivo(qta) && !operazione(f, modulo, 1, QLatin1Char(q->lettera) + QString::number(q->operazione), qta, u)) return false;
    }
    // The two stocks.
    vaiAl(tipo, f.moduli(), "qtaMod");
    const Currency qRec = l.leggiQta();
    const int uRec = l.leggiUmi();
    vaiAl(tipo, f.moduli(), "qtaSmalt");
    const Currency qSmalt = l.leggiQta();
    const int uSmalt = l.leggiUmi();
    if (!positivo(qRec + qSmalt)) return true;   // the module keeps what it held
    Scrittura r(f.moduli());
    r("qtaMod", Value(qRec))("umiMod", Value(uRec))("qtaSmalt", Value(qSmalt))("umiSmalt", Value(uSmalt));
    return aggiorna(r, f.chiave(), modulo);
}

bool StatoImportazione::moduloDR(const Famiglia &f)
{
    const int tipo = f.tipoDR;
    const tracciato::Campo *cCodice = vaiAl(tipo, f.moduli(), "rifCod");
    const QString codice = l.leggiTesto(cCodice->larghezza);
    const tracciato::Campo *cNumero = tracciato::campoDi(tipo, tracciato::Ruolo::Numero);
    l.setPosizione(cNumero->posizione);
    const qint32 numero = l.leggiLong(cNumero->larghezza);
    moduloDopoRigaZero(codice, 2);
    RigaCorrente &c = corrente(f);
    const bool continua = tipoPrecedente == f.tipoDR && codice == codiceCorrente && numero == moduloCorrente &&
                          c.chiave != 0 && c.tipoMod == 2 && c.padre == rifID;
    qint64 id = 0;
    if (continua) {
        id = c.chiave;
    } else {
        codiceCorrente = codice;
        moduloCorrente = numero;
        Scrittura r(f.moduli());
        r(f.padre(), Value(rifID))(f.genere(), Value(2))("rifCod", Value(codice));
        if (!leggiControparte(r, tipo, f.moduli(), 2)) return false;
        if (!inserisciModulo(f, r, 2, codice, id) || !salvaDittaImportata(2)) return false;
    }
    // The slots: a quantity, its unit and (but the last two, always D) its letter.
    for (const tracciato::Campo *s : tracciato::slotOperazioni(tipo)) {
        l.setPosizione(s->posizione);
        const Currency q = l.leggiQta();
        const int u = l.leggiUmi();
        const tracciato::Campo *cLettera = tracciato::letteraDelSlot(tipo, *s);
        const QString lettera = cLettera ? l.leggiTesto(cLettera->larghezza) : QString(QLatin1Char(s->lettera));
        if (positivo(q) && lettera != QLatin1String("R") && lettera != QLatin1String("D"))
            scarta(tipo, cLettera ? cLettera->posizione : s->posizione, QStringLiteral("una quantità senza la lettera R o D della sua operazione"));
        if ((lettera == QLatin1String("R") || lettera == QLatin1String("D")) && positivo(q) &&
            !operazione(f, id, lettera == QLatin1String("R") ? 1 : 2, lettera + QString::number(s->operazione), q, u))
            return false;
    }
    return true;
}

bool StatoImportazione::cercaModulo(const Famiglia &f, qint64 &id)
{
    // The waste code of the MG line, then its number (the disposal and recovery lines
    // hold them in the same places).
    const int tipo = f.tipoSmalt;
    const tracciato::Campo *cCodice = tracciato::campoCodice(tipo), *cNumero = tracciato::campoDi(tipo, tracciato::Ruolo::Numero);
    l.setPosizione(cCodice->posizione);
    const QString codice = l.leggiTesto(cCodice->larghezza);
    l.setPosizione(cNumero->posizione);
    const qint32 numero = l.leggiLong(cNumero->larghezza);
    moduloDopoRigaZero(codice, 4);
    // The lines of one MG module follow each other with its code and number.
    const RigaCorrente &c = corrente(f);
    if (c.chiave != 0 && c.tipoMod == 4 && c.padre == rifID && !c.rifCod.isEmpty() && c.rifCod == codice && c.numero == numero) {
        id = c.chiave;
    } else {
        Scrittura r(f.moduli());
        r(f.padre(), Value(rifID))(f.genere(), Value(4))("rifCod", Value(codice));
        if (!inserisciModulo(f, r, 4, codice, id)) return false;
        corrente(f).numero = numero;
    }
    chiudiDR();
    return true;
}

// ---- Waste sheets -------------------------------------------------------------------------------

bool StatoImportazione::importaBA()
{
    ultimoMG = 0;
    Scrittura r("SezRif");
    r("saID", Value(saID));
    return leggiCampi(r, tracciato::BA, "SezRif", 0) && inserisci(r, &rifID);
}

bool StatoImportazione::importaBB()
{
    using tracciato::BB;
    const tracciato::Campo *g = tracciato::campoDi(BB, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    const qint64 tipoMod = tracciato::genereDaTesto(BB, l.leggiTesto(g->larghezza).toLatin1());
    Scrittura r("ModRif");
    r("RifID", Value(rifID))(FamRifiuti.genere(), Value(tipoMod));
    // Every kind reads the whole block, its quantities and its answers as written (a
    // carrier's hold what the module holds); the private origin is an RT module's only.
    if (!leggiControparte(r, BB, "ModRif", tipoMod)) return false;
    {
        const int dopo = tracciato::campoDellaColonna(BB, "ModRif", "regCE") + 1;
        if (!leggiCampi(r, BB, "ModRif", tipoMod, dopo)) return false;
        if (tipoMod == 1 && tracciato::daPrivati(valoreDi(r, "Privati"))) {
            // Private persons: named after the place when it is known.
            std::optional<QString> nome;
            if (!cache.nomeComune(cn, ditta.prvIstat.toLong(), ditta.comIstat.toLong(), nome, &errore)) return false;
            if (nome) r("ragSoc", Value(*nome));
        }
    }
    qint64 id = 0;
    return inserisciModulo(FamRifiuti, r, tipoMod, QString(), id) && salvaDittaImportata(tipoMod);
}

bool StatoImportazione::importaBC()
{
    Scrittura r("ModRif");
    r("RifID", Value(rifID))(FamRifiuti.genere(), Value(5));
    if (!leggiCampi(r, tracciato::BC, "ModRif", 5)) return false;
    luogoOdierno(r, "prvIstat", "comIstat", nullptr);
    qint64 id = 0;
    return inserisciModulo(FamRifiuti, r, 5, QString(), id);
}

bool StatoImportazione::cercaModuloRif(qint64 &id)
{
    const tracciato::Campo *cNumero = tracciato::campoDi(tracciato::BD, tracciato::Ruolo::Numero);
    l.setPosizione(cNumero->posizione);
    const int numero = l.leggiLong(cNumero->larghezza);
    const RigaCorrente &c = corrente(FamRifiuti);
    if (numero == ultimoMG && c.chiave != 0 && c.tipoMod == 4 && c.padre == rifID) {
        id = c.chiave;
        return true;
    }
    ultimoMG = numero;
    Scrittura r("ModRif");
    r("RifID", Value(rifID))(FamRifiuti.genere(), Value(4));
    return inserisciModulo(FamRifiuti, r, 4, QString(), id);
}

bool StatoImportazione::importaBD()
{
    qint64 id = 0;
    if (!cercaModuloRif(id)) return false;
    // The plant type, on the MG module.
    Scrittura impianto("ModRif");
    const int campo = tracciato::campoDellaColonna(tracciato::BD, "ModRif", "Privati");
    if (!leggiCampi(impianto, tracciato::BD, "ModRif", 4, campo, campo + 1)) return false;
    return bloccoSmaltimento(FamRifiuti, id, &impianto);
}

bool StatoImportazione::importaBE()
{
    qint64 id = 0;
    return cercaModuloRif(id) && bloccoRecupero(FamRifiuti, id);
}

// ---- Intermediation sheets ------------------------------------------------------------------------

bool StatoImportazione::importaDA()
{
    Scrittura r("SezInt");
    r("saID", Value(saID));
    return leggiCampi(r, tracciato::DA, "SezInt", 0) && inserisci(r, &rifID);
}

bool StatoImportazione::importaDB()
{
    using tracciato::DB;
    const tracciato::Campo *g = tracciato::campoDi(DB, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    const qint64 tipoMod = tracciato::genereDaTesto(DB, l.leggiTesto(g->larghezza).toLatin1());
    Scrittura r("ModInt");
    r("IntID", Value(rifID))(modello::defTavola(modello::ModInt).genere, Value(tipoMod));
    // The counterpart without a postcode, then the quantity.
    if (!leggiCampi(r, DB, "ModInt", tipoMod)) return false;
    luogoOdierno(r, "prvIstat", "comIstat", "cap");
    ditta = Ditta{valoreDi(r, "codFisc"), valoreDi(r, "ragSoc"), valoreDi(r, "prvIstat"), valoreDi(r, "comIstat"),
                  valoreDi(r, "via"), valoreDi(r, "civico"), valoreDi(r, "cap")};
    return inserisci(r) && salvaDittaImportata(1);
}

// ---- Secondary materials ------------------------------------------------------------------------

bool StatoImportazione::importaMA()
{
    using tracciato::MA;
    const tracciato::Campo *g = tracciato::campoDi(MA, tracciato::Ruolo::Genere);
    l.setPosizione(g->posizione);
    // The sheet of the section (the declaration's own for RIF, the last one read of its
    // table for the others) and its kind: the layout maps the slots of each.
    const tracciato::SezioneMateriali *m = tracciato::sezioneMateriali(l.leggiTesto(g->larghezza).toLatin1());
    if (!m) return true;   // no section of its own ("CRR", blank): nothing
    const int tavola = modello::tavolaDi(m->tabella);
    const qint64 id = tavola == modello::SezAnag ? saID
                      : tavola == modello::SezImb ? sezImb
                      : tavola == modello::SezRaee ? sezRaee
                                                   : sezVfu;
    qint64 genere = 0;
    while (m->tipi && !(m->tipi & (1u << genere))) ++genere;
    Scrittura r(m->tabella);
    return leggiCampi(r, MA, m->tabella, genere) && aggiorna(r, modello::defTavola(tavola).chiave, id);
}

} // namespace lettura
