// The readers of the packaging (IA-IC), RAEE (RA-RC) and vehicle (VC-VE) sheets, rows
// and RT/TE modules. Their DR lines (ID, RD, VF) and MG lines (IE/IF, RE/RF, VG/VH) are
// the shared blocks of impRifiuti.cpp over the family's descriptor.
#include "impStato.h"

namespace importa {

namespace {
// Reads an amount (11 columns) and its unit (1 column) from the current position and adds both to
// the row. With the separator after each field, the pair moves the reader 14 columns on. The
// amount goes into a local first because it precedes the unit on the line.
void quantita(StatoImportazione &s, Scrittura &r, const char *qta, const char *umi)
{
    const Currency q = s.l.leggiQta();
    r(qta, Value(q))(umi, Value(s.l.leggiUmi()));
}
// Moves the reader past one amount and its unit, 14 columns, storing neither.
void salta(StatoImportazione &s) { (void)s.l.leggiQta(), (void)s.l.leggiUmi(); }
} // namespace

// ---- Packaging ---------------------------------------------------------------------------------

bool StatoImportazione::importaIA()
{
    l.setPosizione(42);
    Scrittura r("SezImb");
    r("saID", Value(saID));
    quantita(*this, r, "qtaTerzi", "umiTerzi");
    // The first pair leaves the reader at 56, so columns 56 to 79 are passed over.
    l.setPosizione(80);
    quantita(*this, r, "qtaGiac", "umiGiac");
    if (!inserisci(r, &rifID)) return false;
    // rifID is overwritten by the next section inserted; the key is kept apart for the MA line,
    // which updates this same SezImb row.
    sezImb = rifID;
    chiudiDR();
    return true;
}

bool StatoImportazione::importaIB()
{
    l.setPosizione(42);
    const QString codice = l.leggiTesto(6);
    const qint32 allAcc = l.leggiLong(1);
    const QString pos = l.leggiTesto(2);
    const Currency q = l.leggiQta();
    const int u = l.leggiUmi();
    chiudiDR();
    // A row without a positive amount is not stored and is no error; chiudiDR has already run for
    // it.
    if (!(q > Currency())) return true;
    const int posizione = pos == QLatin1String("RC") ? 1 : pos == QLatin1String("RX") ? 2 : pos == QLatin1String("P1") ? 3 : 4;
    Scrittura r("RecImb");
    r("siID", Value(rifID))("rifCod", Value(codice))("Posizione", Value(posizione))("allAcc", Value(allAcc))
        ("qta", Value(q))("umi", Value(u));
    return inserisci(r);
}

bool StatoImportazione::importaIC()
{
    l.setPosizione(42);
    const QString codice = l.leggiTesto(6);
    // Any mark other than RT gives type 3.
    const qint64 tipoMod = l.leggiTesto(2) == QLatin1String("RT") ? 1 : 3;
    l.leggiTesto(5);
    Scrittura r("ModImb");
    r("siID", Value(rifID))("rifCod", Value(codice))("tipoMod", Value(tipoMod));
    if (!leggiSoggetto(r)) return false;
    // Both reads advance the same reader, so the chained calls must run left to right, as C++17
    // guarantees. Splitting or reordering them would swap the two digits.
    r("mbFlag", Value(l.leggiLong(1)))("discDep", Value(l.leggiLong(1)));
    qint64 id = 0;
    // The module becomes the family's current one. Being of type 1 or 3, it can be continued
    // neither by a DR line, which wants type 2, nor by an MG line, which wants type 4.
    if (!inserisciModulo(FamImballaggi, r, tipoMod, codice, id) || !salvaDittaImportata(tipoMod)) return false;
    chiudiDR();
    return true;
}

// ---- RAEE ------------------------------------------------------------------------------------

bool StatoImportazione::importaRA()
{
    l.setPosizione(42);
    const int tipo = l.leggiTesto(3) == QLatin1String("TRA") ? 1 : 2;
    // Kept for the RB rows that follow: the list their codes are looked up in depends on it.
    tipoScheda = tipo;
    Scrittura r("SezRaee");
    r("saID", Value(saID))("srTipo", Value(tipo));
    r("srRAEE", Value(l.leggiLong(2)))("srStima", Value(l.leggiBool()));
    l.leggiTesto(5);
    quantita(*this, r, "srQta", "srUmi");
    l.leggiTesto(5);
    l.leggiTesto(5);
    r("srUL", Value(l.leggiBool()));
    l.leggiTesto(5);
    quantita(*this, r, "qtaGiac", "umiGiac");
    quantita(*this, r, "qtaSmalt", "umiSmalt");
    quantita(*this, r, "qtaRecMat", "umiRecMat");
    quantita(*this, r, "qtaAppInt", "umiAppInt");
    quantita(*this, r, "qtaRecEner", "umiRecEner");
    if (!inserisci(r, &rifID)) return false;
    sezRaee = rifID;
    chiudiDR();
    return true;
}

bool StatoImportazione::importaRB()
{
    l.setPosizione(49);
    const QString codice = l.leggiTesto(6);
    const QString pos = l.leggiTesto(2);
    const Currency q = l.leggiQta();
    chiudiDR();
    // Only an exact zero takes this test. A negative amount goes on to be stored, whereas IB and
    // VD drop it.
    if (q.isZero()) {
        // A zero row stands only for a code outside the sheet's list.
        bool inLista = false;
        if (!cache.codiceRaee(cn, tipoScheda, codice, inLista, &errore)) return false;
        if (inLista) return true;
    }
    const int u = l.leggiUmi();
    const int posizione = pos.isEmpty() || pos == QLatin1String("DR") ? 1 : pos == QLatin1String("PR") ? 2 : 3;
    Scrittura r("RecRaee");
    r("srID", Value(rifID))("rifCod", Value(codice))("Posizione", Value(posizione))("qta", Value(q))("umi", Value(u));
    return inserisci(r);
}

bool StatoImportazione::importaRC()
{
    l.setPosizione(49);
    const QString codice = l.leggiTesto(6);
    const qint64 tipoMod = l.leggiTesto(2) == QLatin1String("RT") ? 1 : 3;
    l.leggiTesto(5);
    Scrittura r("ModRaee");
    r("srID", Value(rifID))("rifCod", Value(codice))("tipoMod", Value(tipoMod));
    if (!leggiSoggetto(r)) return false;
    // A 1 becomes -1, the value VE and BB also store for private persons; any other digit is
    // stored as read.
    const qint32 privati = l.leggiLong(1);
    r("Privati", Value(privati == 1 ? -1 : privati))("discDep", Value(l.leggiLong(1)));
    qint64 id = 0;
    if (!inserisciModulo(FamRaee, r, tipoMod, codice, id) || !salvaDittaImportata(tipoMod)) return false;
    chiudiDR();
    return true;
}

// ---- Vehicles ----------------------------------------------------------------------------------

bool StatoImportazione::importaVC()
{
    l.setPosizione(42);
    const QString sezione = l.leggiTesto(3);
    const int tipo = sezione == QLatin1String("AUT") ? 1 : sezione == QLatin1String("ROT") ? 2 : 3;
    tipoScheda = tipo;
    Scrittura r("SezVfu");
    r("saID", Value(saID))("vfuTipo", Value(tipo));
    quantita(*this, r, "qtaTerzi", "umiTerzi");
    // The section code and the first pair bring the reader from 42 to 60. Four fields of 5 and one
    // of 1, each with its separator, bring it to 86.
    for (int i = 0; i < 4; ++i) l.leggiTesto(5);
    l.leggiTesto(1);
    // The same three 14-column slots, at 86, 100 and 114, are read in two ways. Type 3 has
    // qtaProprio in the first and qtaPost80 in the second; the others have qtaProprio in the
    // third. Both branches must use up all three, so that the common amounts start at 128.
    if (tipo == 3) {
        quantita(*this, r, "qtaProprio", "umiProprio");   // 86
        quantita(*this, r, "qtaPost80", "umiPost80");     // 100
        salta(*this);                                      // 114
    } else {
        salta(*this);
        salta(*this);
        quantita(*this, r, "qtaProprio", "umiProprio");
    }
    quantita(*this, r, "qtaSmalt", "umiSmalt");
    quantita(*this, r, "qtaRecMat", "umiRecMat");
    quantita(*this, r, "qtaRecEner", "umiRecEner");
    quantita(*this, r, "qtaGiac", "umiGiac");
    // Only type 1 reads three more pairs; for type 2 these columns stay out of the row.
    if (tipo == 1) {
        quantita(*this, r, "qtaPre80", "umiPre80");
        quantita(*this, r, "qtaPost80", "umiPost80");
        quantita(*this, r, "qta104", "umi104");
    }
    if (!inserisci(r, &rifID)) return false;
    sezVfu = rifID;
    chiudiDR();
    return true;
}

bool StatoImportazione::importaVD()
{
    l.setPosizione(46);
    const QString origine = l.leggiTesto(2);
    const QString codice = l.leggiTesto(6);
    const Currency q = l.leggiQta();
    chiudiDR();
    if (!(q > Currency())) return true;
    const int u = l.leggiUmi();
    Scrittura r("RecVfu");
    r("vfuID", Value(rifID))("rifCod", Value(codice))("Posizione", Value(origine == QLatin1String("RT") ? 1 : 2))
        ("qta", Value(q))("umi", Value(u));
    return inserisci(r);
}

bool StatoImportazione::importaVE()
{
    l.setPosizione(46);
    const QString codice = l.leggiTesto(6);
    const qint64 tipoMod = l.leggiTesto(2) == QLatin1String("RT") ? 1 : 3;
    l.leggiTesto(5);
    Scrittura r("ModVfu");
    r("vfuID", Value(rifID))("rifCod", Value(codice))("tipoMod", Value(tipoMod));
    // The flag stands before the counterpart block here, while RC reads it after the block, so the
    // two readers cannot share this step.
    r("Privati", Value(l.leggiBool() ? -1 : 0));
    if (!leggiSoggetto(r)) return false;
    r("discDep", Value(l.leggiLong(1)));
    qint64 id = 0;
    if (!inserisciModulo(FamVeicoli, r, tipoMod, codice, id) || !salvaDittaImportata(tipoMod)) return false;
    chiudiDR();
    return true;
}

} // namespace importa
