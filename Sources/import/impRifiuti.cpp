// The look-ups and counterparts, the blocks shared by every family of modules, and the
// readers of the waste sheets (BA-BE), the intermediation sheets (DA, DB) and the
// secondary materials (MA).
#include <array>
#include "impStato.h"
#include "tracciato.h"

namespace importa {

// Each descriptor gives the module table, its key, the column pointing to the section, the
// operations table, the column where the module's data starts, whether the counterpart block holds
// the extra flag, and the type of the DR line. The shared blocks take table and column names from
// here, so a wrong name shows only when the statement runs.
const Famiglia FamRifiuti{IdFamiglia::Rifiuti, "ModRif", "mrID", "RifID", "RecRif", 42, false, ""};
const Famiglia FamImballaggi{IdFamiglia::Imballaggi, "ModImb", "mbID", "siID", "RecModImb", 42, true, "ID"};
const Famiglia FamRaee{IdFamiglia::Raee, "ModRaee", "msrID", "srID", "RecModRaee", 49, false, "RD"};
const Famiglia FamVeicoli{IdFamiglia::Veicoli, "ModVfu", "mvID", "vfuID", "RecModVfu", 46, false, "VF"};

namespace {

// Code 17, name 61, address 52, amount and unit 14, nation 21 and regCE 7, each field counted with
// its separator, make 172. It must change together with leggiCodiceNome and leggiRestoSoggetto.
constexpr int LunghezzaSoggetto = 172;   // the counterpart block (174 with the flag)

bool positivo(Currency q) { return q > Currency(); }

// Plant type of an MG module: 21-27 and 29-34.
int tipoImpianto(int t) { return (t >= 21 && t <= 27) || (t >= 29 && t <= 34) ? t : 0; }
// Activity of an RE module: 2, 4, 5, 6.
int attivitaRE(int a) { return a == 2 || a == 4 || a == 5 || a == 6 ? a : 0; }
// Other classes become 0 and the line is still accepted.
int classeDiscarica(int c) { return c == 6 || c == 7 || c == 8 ? c : 0; }

// The disposal operations of the block, in slot order (D1, D5 and D12 are the landfill).
constexpr std::array<int, 12> OperazioniD = {2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15};

// The slot maps of the materials record: slot 1-25 → column number (0: not stored).
constexpr std::array<int, 25> MappaRif = {1,  2,  3,  4,  5,  6,  8,  9,  7,  10, 11, 12, 13,
                                          14, 15, 17, 18, 19, 20, 0,  16, 21, 22, 23, 24};
// Slot 7 goes to column 2, slot 8 to column 1, slot 20 to column 6 and slot 25 to column 7. Within
// a map no column number other than 0 may appear twice, or two slots would write the same column.
constexpr std::array<int, 25> MappaImb = {0, 0, 0, 0, 0, 0, 2, 1, 3, 0, 4, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 7};
constexpr std::array<int, 25> MappaTra = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 7};
constexpr std::array<int, 25> MappaAut = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 0, 8};
constexpr std::array<int, 25> MappaRotFra = {0, 0, 0, 0, 0, 0, 3, 1, 2, 4, 0, 5, 0, 0, 7, 0, 0, 0, 0, 0, 6, 0, 0, 9, 8};


} // namespace

// ---- Look-ups and counterparts ----------------------------------------------------------------

void StatoImportazione::leggiIndirizzo(bool conCap)
{
    // Province, municipality and postcode come from the look-up's answer, not straight from the
    // line. Without conCap the postcode's columns are not consumed and the look-up gets Null, yet
    // ditta.cap is still set from its answer.
    const qint32 prv = l.leggiLong(3);
    const qint32 com = l.leggiLong(3);
    ditta.via = l.leggiTestoNull(30);
    ditta.civico = l.leggiTestoNull(6);
    const Value cap = conCap ? l.leggiTestoNull(5) : Value();
    const auto luogo = comuni.find(Value(prv), Value(com), cap);
    ditta.prvIstat = luogo[0];
    ditta.comIstat = luogo[1];
    ditta.cap = luogo[2];
}

// Consumes 21 columns. On false the look-up's error is in errore, and the caller must give up the
// line.
bool StatoImportazione::leggiNazione(qint64 &nazID)
{
    const QString nome = l.leggiTesto(20);
    return cache.nazione(cn, nome, nazID, &errore);
}

// Call it once ditta holds this line's counterpart, since the next one overwrites it. The line
// number goes along so that a refusal by the register can be told with its line. It always returns
// true, which lets callers chain it after an insert.
bool StatoImportazione::salvaDittaImportata(qint64 tipoModulo)
{
    // Offered to the firms register when the declaration is written (impRun.cpp).
    offerte << Offerta{ditta, tipoModulo, riga};
    return true;
}

// Fills both the row and the shared ditta. ragSoc must stay the last column added, because
// importaBB finds the name by that position.
void StatoImportazione::leggiCodiceNome(Scrittura &r, bool alluminio)
{
    ditta.codFisc = l.leggiTestoNull(16);
    r("codFisc", ditta.codFisc);
    if (alluminio) r("mbFlag", Value(l.leggiLong(1)));
    ditta.ragSoc = l.leggiTestoNull(60);
    r("ragSoc", ditta.ragSoc);
}

// Continues right after leggiCodiceNome, with no repositioning: address, amount and unit, nation,
// regCE. It fails only when the nation look-up does.
bool StatoImportazione::leggiRestoSoggetto(Scrittura &r)
{
    leggiIndirizzo(true);
    r("prvIstat", ditta.prvIstat)("comIstat", ditta.comIstat)("via", ditta.via)("civico", ditta.civico)("cap", ditta.cap);
    const Currency qta = l.leggiQta();
    r("qtaMod", Value(qta))("umiMod", Value(l.leggiUmi()));
    qint64 naz = 0;
    if (!leggiNazione(naz)) return false;
    r("nazID", Value(naz));
    r("regCE", l.leggiTestoNull(6));
    return true;
}

// ---- Blocks of the module families ------------------------------------------------------------

bool StatoImportazione::inserisciModulo(const Famiglia &f, const Scrittura &r, qint64 tipoMod, const QString &rifCod,
                                        qint64 &id)
{
    if (!inserisci(r, &id)) return false;
    // Later DR and MG lines compare against this record to decide whether they continue the
    // module. It is written only after a successful insert, so it never points to a missing row.
    corrente(f) = RigaCorrente{id, tipoMod, rifID, rifCod};
    return true;
}

// Posizione tells the kind of operation: 1 recovery, 2 disposal, 3 disposal on a line with the
// art191 flag.
bool StatoImportazione::operazione(const Famiglia &f, qint64 modulo, int posizione, const QString &codice, Currency qta,
                                   int umi)
{
    Scrittura r(f.operazioni);
    r(f.chiave, Value(modulo))("Posizione", Value(posizione))("Codice", Value(codice))("qta", Value(qta))("umi", Value(umi));
    return inserisci(r);
}

// Reads from the current position, so the caller must have located the module first. The columns
// of extra, such as the plant type from BD, go into the same update as the deposit.
bool StatoImportazione::bloccoSmaltimento(const Famiglia &f, qint64 modulo, const Scrittura *extra)
{
    const bool art191 = l.leggiBool();
    const int classe = classeDiscarica(l.leggiLong(1));
    const Currency deposito = l.leggiQta();
    Scrittura r(f.moduli);
    if (extra) {
        r.colonne = extra->colonne;
        r.valori = extra->valori;
    }
    // The flag sends the deposit to one of two sets of columns: with flag 1 and class 6, disc191
    // becomes 6 and the qtaDep set is not named in the update. The unit is fixed at 2, as the line
    // carries none for the deposit.
    if (art191) r("qta191", Value(deposito))("umi191", Value(2))("disc191", Value(classe));
    else r("qtaDep", Value(deposito))("umiDep", Value(2))("discDep", Value(classe));
    if (!aggiorna(r, f.chiave, modulo)) return false;
    for (int n : OperazioniD) {
        const Currency q = l.leggiQta();
        const int u = l.leggiUmi();
        if (positivo(q) && !operazione(f, modulo, art191 ? 3 : 2, QStringLiteral("D%1").arg(n), q, u)) return false;
    }
    return true;
}

// The slots R1 to R13 follow each other in 14-column pairs. Amounts that are not positive are
// skipped, but their columns must still be read.
bool StatoImportazione::bloccoRecupero(const Famiglia &f, qint64 modulo)
{
    for (int n = 1; n <= 13; ++n) {
        const Currency q = l.leggiQta();
        const int u = l.leggiUmi();
        if (positivo(q) && !operazione(f, modulo, 1, QStringLiteral("R%1").arg(n), q, u)) return false;
    }
    const Currency qRec = l.leggiQta();
    const int uRec = l.leggiUmi();
    const Currency qSmalt = l.leggiQta();
    const int uSmalt = l.leggiUmi();
    if (!positivo(qRec + qSmalt)) return true;   // the module keeps what it held
    Scrittura r(f.moduli);
    r("qtaMod", Value(qRec))("umiMod", Value(uRec))("qtaSmalt", Value(qSmalt))("umiSmalt", Value(uSmalt));
    return aggiorna(r, f.chiave, modulo);
}

// One module may span several DR lines. A line continues the current module when the previous line
// was of the same DR type, and code, module number and section all match; it then adds only its
// operations. Otherwise it inserts a new module of type 2 and offers its counterpart to the
// register.
bool StatoImportazione::moduloDR(const Famiglia &f)
{
    l.setPosizione(f.inizio);
    const QString codice = l.leggiTesto(6);
    const qint32 numero = l.leggiLong(5);
    // 13 is the code (6) and the number (5) with their separators. For packaging the first slot is
    // at 42 + 13 + 172 + 2 = 229, for RAEE at 234, for vehicles at 231.
    const int primoSlot = f.inizio + 13 + LunghezzaSoggetto + (f.alluminio ? 2 : 0);
    RigaCorrente &c = corrente(f);
    const bool continua = tipoPrecedente == f.tipoDR && codice == codiceCorrente && numero == moduloCorrente &&
                          c.chiave != 0 && c.tipoMod == 2 && c.padre == rifID;
    qint64 id = 0;
    if (continua) {
        id = c.chiave;
        // The counterpart block is jumped over, so whatever a continuing line repeats there is
        // ignored.
        l.setPosizione(primoSlot);
    } else {
        codiceCorrente = codice;
        moduloCorrente = numero;
        Scrittura r(f.moduli);
        r(f.padre, Value(rifID))("tipoMod", Value(2))("rifCod", Value(codice));
        if (!leggiSoggetto(r, f.alluminio)) return false;
        if (!inserisciModulo(f, r, 2, codice, id) || !salvaDittaImportata(2)) return false;
    }
    // Slots 1 to 13 carry a letter choosing R or D, so slot 5 with R is stored as R5. Slots 14 and
    // 15 have no letter column and are always D14 and D15. A slot with another letter or no
    // positive amount is not stored.
    for (int i = 1; i <= 15; ++i) {
        const Currency q = l.leggiQta();
        const int u = l.leggiUmi();
        const QString lettera = i <= 13 ? l.leggiTesto(1) : QStringLiteral("D");
        if ((lettera == QLatin1String("R") || lettera == QLatin1String("D")) && positivo(q) &&
            !operazione(f, id, lettera == QLatin1String("R") ? 1 : 2, lettera + QString::number(i), q, u))
            return false;
    }
    return true;
}

// Finds or creates the type 4 module for an MG line, so that the disposal and recovery lines of
// one code fill a single row. The reader is left 13 columns after the family's start, where the
// blocks begin.
bool StatoImportazione::cercaModulo(const Famiglia &f, qint64 &id)
{
    l.setPosizione(f.inizio);
    const QString codice = l.leggiTesto(6);
    l.leggiTesto(5);
    const RigaCorrente &c = corrente(f);
    // Only the latest module is compared, so lines of one code must be adjacent to share it. A
    // blank code never matches and gives a new module each time.
    if (c.chiave != 0 && c.tipoMod == 4 && c.padre == rifID && !c.rifCod.isEmpty() && c.rifCod == codice) {
        id = c.chiave;
    } else {
        Scrittura r(f.moduli);
        r(f.padre, Value(rifID))("tipoMod", Value(4))("rifCod", Value(codice));
        if (!inserisciModulo(f, r, 4, codice, id)) return false;
    }
    chiudiDR();
    return true;
}

// ---- Waste sheets -------------------------------------------------------------------------------

namespace {
void quantita(StatoImportazione &s, Scrittura &r, const char *qta, const char *umi)
{
    const Currency q = s.l.leggiQta();
    r(qta, Value(q))(umi, Value(s.l.leggiUmi()));
}
// In the order of the flags on the BA and DA lines; moving a name would store a flag in the wrong
// column.
constexpr const char *StatiFisici[7] = {"sfSolidoP", "sfSolidoNP", "sfFangoso", "sfLiquido",
                                        "sfAeriforme", "sfVischioso", "sfAltro"};
} // namespace

bool StatoImportazione::importaBA()
{
    l.setPosizione(47);
    // Module numbers are compared within one sheet, so the memory of the last one is cleared here.
    ultimoMG = 0;
    Scrittura r("SezRif");
    r("saID", Value(saID))("rifCod", l.leggiTestoNull(6));
    for (const char *c : StatiFisici) r(c, Value(l.leggiBool()));
    quantita(*this, r, "qtaProd", "umiProd");
    quantita(*this, r, "qtaTerzi", "umiTerzi");
    l.leggiTesto(5);
    quantita(*this, r, "qtaFuori", "umiFuori");
    l.leggiTesto(5);
    quantita(*this, r, "qtaTras", "umiTras");
    l.leggiTesto(5);
    quantita(*this, r, "qtaCons", "umiCons");
    l.leggiTesto(5);
    quantita(*this, r, "qtaGiacRec", "umiGiacRec");
    quantita(*this, r, "qtaGiacSmalt", "umiGiacSmalt");
    quantita(*this, r, "qtaRec", "umiRec");
    quantita(*this, r, "qtaSmalt", "umiSmalt");
    return inserisci(r, &rifID);
}

// Reads a counterpart line: RT gives type 1, TE type 3, anything else type 2. All share code and
// name, and the type decides how much of the rest is read.
bool StatoImportazione::importaBB()
{
    l.setPosizione(54);
    const QString tipo = l.leggiTesto(2);
    l.leggiTesto(5);
    Scrittura r("ModRif");
    r("RifID", Value(rifID));
    leggiCodiceNome(r);
    // Remembered now, before further columns are added, so that the name can be replaced below.
    const qsizetype iRagSoc = r.colonne.size() - 1;
    qint64 tipoMod = 3;
    if (tipo != QLatin1String("TE")) {
        // Carriers stop at the name; the others read the whole block.
        if (!leggiRestoSoggetto(r)) return false;
        if (tipo == QLatin1String("RT")) {
            tipoMod = 1;
            if (l.leggiBool()) {
                // Private persons: named after the place when it is known.
                std::optional<QString> nome;
                if (!cache.nomeComune(cn, ditta.prvIstat.toLong(), ditta.comIstat.toLong(), nome, &errore)) return false;
                r("Privati", Value(-1));
                // Only the stored row gets the place's name; ditta, and so the offer to the
                // register, keeps the name read from the line.
                if (nome) r.valori[iRagSoc] = Value(*nome);
            }
        } else {
            tipoMod = 2;
            // The flag's column means nothing for this type but must be consumed, or the five
            // amounts would be read two columns early.
            l.leggiTesto(1);
        }
        quantita(*this, r, "qtaSmalt", "umiSmalt");
        quantita(*this, r, "qtaDep", "umiDep");
        quantita(*this, r, "qta191", "umi191");
        quantita(*this, r, "qtaInc", "umiInc");
        quantita(*this, r, "qtaDisc", "umiDisc");
        if (tipoMod == 1) r("discDep", Value(l.leggiLong(1)))("disc191", Value(l.leggiLong(1)));
    }
    r("tipoMod", Value(tipoMod));
    qint64 id = 0;
    return inserisciModulo(FamRifiuti, r, tipoMod, QString(), id) && salvaDittaImportata(tipoMod);
}

// Type 5 modules carry a place and an activity but no code or name, so nothing is offered to the
// register.
bool StatoImportazione::importaBC()
{
    l.setPosizione(60);
    Scrittura r("ModRif");
    r("RifID", Value(rifID))("tipoMod", Value(5));
    const qint32 prv = l.leggiLong(3);
    const qint32 com = l.leggiLong(3);
    const auto luogo = comuni.find(Value(prv), Value(com), Value());
    r("prvIstat", luogo[0])("comIstat", luogo[1]);
    // Privati changes meaning with tipoMod: the private persons mark in type 1, the plant type in
    // type 4, the activity here. Unknown activities are stored as 0.
    r("Privati", Value(attivitaRE(l.leggiLong(1))));
    quantita(*this, r, "qtaMod", "umiMod");
    qint64 id = 0;
    return inserisciModulo(FamRifiuti, r, 5, QString(), id);
}

// Waste MG lines are matched by module number instead of code. Either way the reader ends at
// column 59, where BD and BE go on.
bool StatoImportazione::cercaModuloRif(qint64 &id)
{
    l.setPosizione(54);
    const int numero = l.leggiLong(4);
    const RigaCorrente &c = corrente(FamRifiuti);
    // The number alone is not enough: the current module must also be of type 4 and belong to this
    // sheet, since a BB or BC line in between replaces it.
    if (numero == ultimoMG && c.chiave != 0 && c.tipoMod == 4 && c.padre == rifID) {
        id = c.chiave;
        return true;
    }
    ultimoMG = numero;
    Scrittura r("ModRif");
    r("RifID", Value(rifID))("tipoMod", Value(4));
    return inserisciModulo(FamRifiuti, r, 4, QString(), id);
}

bool StatoImportazione::importaBD()
{
    qint64 id = 0;
    if (!cercaModuloRif(id)) return false;
    Scrittura impianto("ModRif");
    impianto("Privati", Value(tipoImpianto(l.leggiLong(2))));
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
    l.setPosizione(47);
    Scrittura r("SezInt");
    r("saID", Value(saID))("rifCod", Value(l.leggiTesto(6)));   // blank: stored as Null
    for (const char *c : StatiFisici) r(c, Value(l.leggiBool()));
    quantita(*this, r, "intQta", "intUmi");
    return inserisci(r, &rifID);
}

// Inserted without keeping its key, as this reader attaches no operations to the row. The amount
// comes after the nation here, the reverse of leggiRestoSoggetto.
bool StatoImportazione::importaDB()
{
    l.setPosizione(54);
    const QString tipo = l.leggiTesto(2);
    l.leggiTesto(5);
    Scrittura r("ModInt");
    r("IntID", Value(rifID))("tipoMod", Value(tipo == QLatin1String("UO") ? 1 : 2));
    leggiCodiceNome(r);
    leggiIndirizzo(false);
    r("prvIstat", ditta.prvIstat)("comIstat", ditta.comIstat)("via", ditta.via)("civico", ditta.civico)("cap", ditta.cap);
    qint64 naz = 0;
    if (!leggiNazione(naz)) return false;
    r("nazID", Value(naz));
    quantita(*this, r, "qtaMod", "umiMod");
    // The register treats only type 3 differently, so 1 serves for both kinds of row and has the
    // address offered too.
    return inserisci(r) && salvaDittaImportata(1);
}

// ---- Secondary materials ------------------------------------------------------------------------

bool StatoImportazione::importaMA()
{
    // Updates a section row already inserted, so the IA, RA or VC line must come before. AUT, ROT
    // and FRA all address the latest vehicle section, whatever its own type.
    l.setPosizione(42);
    const QString sezione = l.leggiTesto(3);
    l.leggiTesto(2);
    const std::array<int, 25> *mappa = nullptr;
    const char *tabella = nullptr, *chiave = nullptr;
    qint64 id = 0;
    if (sezione == QLatin1String("RIF")) { mappa = &MappaRif; tabella = "SezAnag"; chiave = "saID"; id = saID; }
    else if (sezione == QLatin1String("IMB")) { mappa = &MappaImb; tabella = "SezImb"; chiave = "siID"; id = sezImb; }
    else if (sezione == QLatin1String("TRA")) { mappa = &MappaTra; tabella = "SezRaee"; chiave = "srID"; id = sezRaee; }
    else if (sezione == QLatin1String("AUT")) { mappa = &MappaAut; tabella = "SezVfu"; chiave = "vfuID"; id = sezVfu; }
    else if (sezione == QLatin1String("ROT") || sezione == QLatin1String("FRA")) {
        mappa = &MappaRotFra; tabella = "SezVfu"; chiave = "vfuID"; id = sezVfu;
    } else {
        return true;   // no section of its own ("CRR", blank): nothing
    }
    Scrittura r(tabella);
    // Each of the 25 pairs is read even when its slot maps to 0, to keep the following ones
    // aligned. Zero amounts are written too, replacing what the column held.
    for (int k = 0; k < 25; ++k) {
        const Currency q = l.leggiQta();
        const int u = l.leggiUmi();
        const int n = (*mappa)[size_t(k)];
        if (n > 0) r(tracciato::colonnaMateriale(true, n), Value(q))(tracciato::colonnaMateriale(false, n), Value(u));
    }
    return aggiorna(r, chiave, id);
}

} // namespace importa
