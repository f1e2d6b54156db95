/*
 * Checks a whole export file against its own header and the record layout before the import writes
 * anything. verificaFile opens the path and hands the reader to verificaLettore, which reads the
 * header, then takes one record at a time through type, length, count, key, sheet and field tests,
 * and stops at the first fault. The outcome carries a code and a file line, which the testo
 * functions turn into Italian messages. It also carries the size and time that fileInvariato later
 * compares with the disk.
 */
#include "impVerifica.h"
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <iterator>
#include "expFormato.h"
#include "impLettore.h"

namespace importa {

// The layout numbers its records as the export's slots.
static_assert(esporta::NumeroTipi == tracciato::NumeroRecord);
// Slots are passed to tracciato::rigaAmmessa as they stand, so a numbering that drifted apart
// would test a record against another type's fields; these samples stop the build instead.
static_assert(int(esporta::AA) == int(tracciato::AA) && int(esporta::BB) == int(tracciato::BB) &&
              int(esporta::MA) == int(tracciato::MA) && int(esporta::AU) == int(tracciato::AU) &&
              int(esporta::AR) == int(tracciato::AR));

namespace {

// Negative marks cannot be taken for a length: verificaLettore replaces them with a real one
// before comparing keys.
constexpr int ChiaveImballaggi = -1;   // 37 or 64 by the packaging rule
constexpr int ChiaveMateriali = -2;    // 37, 41, 43 or 64 by the materials rule

// Key length of each slot (0: no key test).
constexpr std::array<int, esporta::NumeroTipi> LunghezzaChiave = {
    0,  37, 37, 49, 49, 49, 49, 37, 49, 37, 44, 44, 44, 44, 44, 37, 41, 41, 41, 41, 41,
    ChiaveImballaggi, ChiaveImballaggi, ChiaveImballaggi, ChiaveImballaggi, ChiaveImballaggi,
    ChiaveImballaggi, ChiaveMateriali, 37, 37};

// The sheet record a child record belongs to (-1: none, the declaration is enough).
int schedaDi(int slot)
{
    // A sheet record, MA, AB, AU and AR get -1; MA has its own sheet test in verificaLettore
    // because its sheet depends on the section it names.
    switch (slot) {
    case esporta::BB: case esporta::BC: case esporta::BD: case esporta::BE: return esporta::BA;
    case esporta::DB: return esporta::DA;
    case esporta::IB: case esporta::IC: case esporta::ID: case esporta::IE: case esporta::IF: return esporta::IA;
    case esporta::RB: case esporta::RC: case esporta::RD: case esporta::RE: case esporta::RF: return esporta::RA;
    case esporta::VD: case esporta::VE: case esporta::VF: case esporta::VG: case esporta::VH: return esporta::VC;
    default: return -1;
    }
}

// With caching off, size and time are asked of the file system at each call, so a comparison sees
// the file as it is then.
QFileInfo info(const QString &percorso)
{
    QFileInfo fi(percorso);
    fi.setCaching(false);
    return fi;
}

} // namespace

QString msgVerificaInCorso() { return QStringLiteral("Verifica del file in corso...."); }
QString msgErroreApertura() { return QStringLiteral("Errore apertura file."); }
QString msgFileSuperato() { return QStringLiteral("Il file selezionato è un'esportazione QUB."); }
QString msgNonGenerato() { return QStringLiteral("Attenzione, il file NON è stato generato da questa procedura."); }
QString msgModificato()
{
    return QStringLiteral("Il file selezionato è stato modificato dopo la verifica: ripetere la verifica.");
}

QString testoCodice(int codice)
{
    // ConteggioRighe has no text here, so testoDettaglio is empty for it and only the line and
    // code of testoEsito describe that fault.
    switch (codice) {
    case LunghezzaTestata: return QStringLiteral("Lunghezza primo record XX errata.");
    case VersioneTestata: return QStringLiteral("Versione del record XX errata.");
    case TipoRecord: return QStringLiteral("Tipo record errato.");
    case LunghezzaRecord: return QStringLiteral("Lunghezza record errata.");
    case ConteggioTipo:
        return QStringLiteral("Il conteggio del tipo record alla riga supera il valore specificato nel record XX.");
    case AnnoDichiarazione: return QStringLiteral("Anno dichiarazione errato.");
    case ChiaveFiglio: return QStringLiteral("Chiave errata record figlio.");
    case ConteggioTipi:
        return QStringLiteral("Il conteggio dei tipi rec. alla riga non corrisponde al valore specificato nel record XX.");
    case SchedaMancante:
        return QStringLiteral("Il record alla riga appartiene a una scheda che il file non ha aperto.");
    case CampoNonAmmesso: return QStringLiteral("Un campo del record alla riga contiene un testo che il tracciato non ammette.");
    default: return QString();
    }
}

QString testoDettaglio(const EsitoVerifica &e)
{
    if (e.superato || !e.aperto) return QString();
    if (e.codice == CampoNonAmmesso && !e.dettaglio.isEmpty()) return e.dettaglio;
    return testoCodice(e.codice);
}

QString testoEsito(const EsitoVerifica &e)
{
    if (!e.aperto) return msgErroreApertura();
    if (e.superato) return msgFileSuperato();
    return QStringLiteral("Il file selezionato NON è un'esportazione QUB (riga n. %1 codice %2)").arg(e.riga).arg(e.codice);
}

EsitoVerifica verificaFile(const QString &percorso, int anno, const tracciato::Riferimenti &rif, const OsservatoreVerifica &oss)
{
    const QFileInfo prima = info(percorso);
    Lettore l;
    if (!l.apriFile(percorso)) {
        EsitoVerifica e;
        e.motivo = l.motivo();
        return e;
    }
    EsitoVerifica e = verificaLettore(l, anno, rif, oss);
    l.chiudiFile();
    // The stamp for fileInvariato is set only on this path: a file that did not open has none, and
    // verificaLettore alone does not set it.
    e.dimensione = prima.size();
    e.modificato = prima.lastModified();
    return e;
}

EsitoVerifica verificaLettore(Lettore &l, int anno, const tracciato::Riferimenti &rif, const OsservatoreVerifica &oss)
{
    EsitoVerifica e;
    e.aperto = true;
    auto fallisce = [&](int codice) {
        e.codice = codice;
        e.riga = e.righe + 1;
        return e;
    };

    // Header.
    l.leggiRiga();
    if (l.lunghezza() != esporta::LunghezzaTestata) return fallisce(LunghezzaTestata);
    const QByteArray testata = l.riga();
    if (!testata.startsWith(QByteArray("XX;") + esporta::FormatoFile + ';')) return fallisce(VersioneTestata);
    e.testataLetta = true;
    l.setPosizione(31);
    const qint32 totale = l.leggiLong(8);
    // Only the reported total is raised to 0; the loop compares with the raw value, so a negative
    // total ends in ConteggioRighe.
    e.totale = qMax(totale, 0);
    if (oss.testata) oss.testata(e.totale);
    std::array<qint32, esporta::NumeroTipi> contatori{};
    l.setPosizione(40);
    // One five-character count per slot, read one after another from position 40 in slot order.
    for (auto &c : contatori) c = l.leggiLong(5);
    l.setPosizione(462);
    // A differing control value is only noted in the outcome; it does not refuse the file.
    e.controlloDiverso = l.leggiLong(4) != esporta::valoreControllo(testata);

    bool imballaggi = false;
    // Blanks stand in for a previous record, so the first record's key is not compared with the
    // header.
    QByteArray precedente(50, ' ');
    // The sheets of the declaration being read: the last sheet record (its children
    // follow it) and the kinds opened so far (a materials record names one of them).
    int schedaCorrente = -1;
    bool aperta[esporta::NumeroTipi] = {};
    for (;;) {
        if (oss.fermare && oss.fermare()) {
            e.fermata = true;
            return e;
        }
        const QByteArray tipo = l.leggiRiga();
        if (tipo.isEmpty()) break;
        ++e.righe;
        if (e.righe > totale) break;
        if (oss.riga) oss.riga(e.righe);
        const int slot = esporta::numeroTipo(tipo);
        if (slot < 0 || slot >= esporta::NumeroTipi) return fallisce(TipoRecord);
        // The slot must be proven in range first, since it selects the length and later indexes
        // the arrays. AB is accepted with 72 characters as well as its regular length.
        if (l.lunghezza() != esporta::lunghezzaTipo(slot) && !(slot == esporta::AB && l.lunghezza() == 72))
            return fallisce(LunghezzaRecord);
        // Counts run down from the header's values: with 2 declared, the third record of that type
        // reaches -1 and fails here; leftovers are caught after the loop.
        if (--contatori[size_t(slot)] < 0) return fallisce(ConteggioTipo);
        const QByteArray &riga = l.riga();
        if (slot == esporta::AA) {
            l.setPosizione(4);
            if (l.leggiLong(4) != anno) return fallisce(AnnoDichiarazione);
            ++e.dichiarazioni;
            if (oss.dichiarazione) oss.dichiarazione(e.dichiarazioni);
            // Sheets do not carry over from one declaration to the next, so a child or materials
            // record must find its sheet after this AA.
            imballaggi = false;
            schedaCorrente = -1;
            std::fill(std::begin(aperta), std::end(aperta), false);
        } else {
            int k = LunghezzaChiave[size_t(slot)];
            if (k == ChiaveMateriali) {
                // The section sits at positions 42 to 44. A key of 37 ends at position 40, before
                // it, while 41 and 43 include it, so the previous record must hold the same
                // section there.
                const QByteArray sezione = riga.mid(41, 3);
                if (sezione == "RIF") k = 37;
                else if (sezione == "IMB") k = imballaggi ? 37 : 64;
                else if (sezione == "TRA") k = 43;
                else if (sezione == "AUT" || sezione == "ROT" || sezione == "FRA") k = 41;
                else k = 64;
            } else if (k == ChiaveImballaggi) {
                // The first IA of a declaration shares only 37 characters with the record before
                // it; a second IA must match 64. The other packaging records need 37 once an IA
                // has been seen.
                if (slot == esporta::IA) {
                    if (imballaggi) k = 64;
                    else {
                        imballaggi = true;
                        k = 37;
                    }
                } else {
                    k = imballaggi ? 37 : 64;
                }
            }
            // The k characters from position 4; a line too short for them differs.
            const QByteArray a = riga.mid(3, k), b = precedente.mid(3, k);
            // The size tests matter because mid() returns fewer characters at the end of a line,
            // and two equally short pieces would otherwise compare equal.
            if (a.size() != k || b.size() != k || a != b) return fallisce(ChiaveFiglio);
            // Every child record goes to the sheet read last (the run writes it there),
            // and a materials record to a sheet of its section the declaration holds.
            const int padre = schedaDi(slot);
            // Only the last sheet counts: after BA then DA, a BB is refused even if its key
            // matches and a BA was opened earlier.
            if (padre >= 0 && schedaCorrente != padre) return fallisce(SchedaMancante);
            if (slot == esporta::MA) {
                const QByteArray sezione = riga.mid(41, 3);
                const int foglio = sezione == "IMB" ? esporta::IA
                                   : sezione == "TRA" ? esporta::RA
                                   : (sezione == "AUT" || sezione == "ROT" || sezione == "FRA") ? esporta::VC
                                                                                                 : -1;
                // Unlike a child, a materials record may follow a later sheet of another kind, as
                // long as its own kind was opened. RIF demands no sheet here.
                if (foglio >= 0 && !aperta[foglio]) return fallisce(SchedaMancante);
            }
            if (slot == esporta::BA || slot == esporta::DA || slot == esporta::IA || slot == esporta::RA || slot == esporta::VC) {
                schedaCorrente = slot;
                aperta[slot] = true;
            }
        }
        // Every field as its layout writes it (the record numbers of the layout are the
        // export's slots).
        if (!tracciato::rigaAmmessa(slot, riga, rif, &e.difetto)) {
            e.tipoRecord = slot;
            e.dettaglio = tracciato::descriviDifetto(slot, e.difetto);
            return fallisce(CampoNonAmmesso);
        }
        // Keys chain from record to record, AA included: each record is compared with the one just
        // before it, not with its sheet.
        precedente = riga;
    }
    if (e.righe == totale) {
        // The right number of lines is not enough: a type declared more often than it occurs
        // leaves a count above 0. The fault then points to the last record.
        for (qint32 c : contatori)
            if (c != 0) return fallisce(ConteggioTipi);
        e.superato = true;
        e.codice = NessunErrore;
        return e;
    }
    return fallisce(ConteggioRighe);
}

bool fileInvariato(const QString &percorso, const EsitoVerifica &esito)
{
    const QFileInfo fi = info(percorso);
    // Size and time must both be equal, so a file rewritten with the same length but a new time
    // counts as changed, and so does one that has vanished.
    return fi.exists() && fi.size() == esito.dimensione && fi.lastModified() == esito.modificato;
}

} // namespace importa
