#include "controlloFile.h"
#include <QFileInfo>
#include <cstring>
#include <memory>
#include <algorithm>
#include <array>
#include <iterator>
#include "cp1252.h"
#include "scrittore.h"
#include "codifica.h"
#include "cacheImportazione.h"
#include "decodifica.h"
#include "lettore.h"
#include "lettura.h"

namespace controllo {

using namespace lettura;

QString msgErroreRiferimenti(const QString &errore)
{
    return QStringLiteral("Impossibile leggere dalla banca dati il catalogo dei rifiuti e l'elenco dei paesi esteri "
                          "con cui si verifica il file: %1")
        .arg(errore);
}



namespace {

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
    case RigheDiscordanti: return QStringLiteral("Il record alla riga non concorda con le altre righe della dichiarazione.");
    case NonRiscrivibile:
        return QStringLiteral("La dichiarazione del record alla riga non può essere importata come il file la riporta.");
    default: return QString();
    }
}

QString dettaglioNonEsportabile(const scrittura::Rifiuto &r, int rigaAA)
{
    QString t = QStringLiteral("Dichiarazione della riga n. %1: importata, non potrebbe essere esportata").arg(rigaAA);
    const QList<tracciato::Campo> &campi = tracciato::campi(r.record);
    if (r.numeroCampo > 0 && r.numeroCampo <= campi.size()) {
        const tracciato::Campo &c = campi.at(r.numeroCampo - 1);
        t += QStringLiteral(": Record %1, campo n. %2 (posizione %3, %4)")
                 .arg(QString::fromLatin1(tracciato::nomeRecord(r.record)))
                 .arg(c.numero)
                 .arg(c.posizione)
                 .arg(QString::fromUtf8(c.nome));
        if (!r.oggetto.isEmpty()) t += QStringLiteral(": il valore ") + r.oggetto;
    } else if (r.record >= 0 && r.record < tracciato::NumeroRecord) {
        t += QStringLiteral(": Record ") + QString::fromLatin1(tracciato::nomeRecord(r.record));
        if (!r.oggetto.isEmpty()) t += QStringLiteral(", ") + r.oggetto;
    }
    if (!r.campo.isEmpty()) t += QStringLiteral(" (") + r.campo + QLatin1Char(')');
    return t + QLatin1Char('.');
}

QString testoDettaglio(const EsitoVerifica &e)
{
    if (e.superato || !e.aperto) return QString();
    if (!e.erroreRiferimenti.isEmpty()) return msgErroreRiferimenti(e.erroreRiferimenti);
    if (!e.dettaglio.isEmpty()) return e.dettaglio;
    return testoCodice(e.codice);
}

QString testoEsito(const EsitoVerifica &e)
{
    if (!e.aperto) return msgErroreApertura();
    if (!e.erroreRiferimenti.isEmpty()) return QStringLiteral("Il file non può essere verificato.");
    if (e.superato) return msgFileSuperato();
    return QStringLiteral("Il file selezionato NON è un'esportazione QUB (riga n. %1 codice %2)").arg(e.riga).arg(e.codice);
}

EsitoVerifica verificaFile(Connection &cn, const QString &percorso, int anno, CacheImportazione &cache, const OsservatoreVerifica &oss)
{
    const QFileInfo prima = info(percorso);
    Lettore l;
    if (!l.apriFile(percorso)) {
        EsitoVerifica e;
        e.motivo = l.motivo();
        return e;
    }
    EsitoVerifica e = verificaLettore(cn, l, anno, cache, oss);
    l.chiudiFile();
    e.dimensione = prima.size();
    e.modificato = prima.lastModified();
    return e;
}

namespace {

QString nomeCampo(int tipo, const tracciato::Campo &c)
{
    return QStringLiteral("Record %1, campo n. %2 (posizione %3, %4)")
        .arg(QString::fromLatin1(tracciato::nomeRecord(tipo)))
        .arg(c.numero)
        .arg(c.posizione)
        .arg(QString::fromUtf8(c.nome));
}
QByteArray testoCampo(const QByteArray &riga, const tracciato::Campo &c) { return tracciato::testoCampo(riga, c).toByteArray(); }
// The text of the field of a role of a line (its section, its kind), empty when it has none.
QByteArray testoDi(const QByteArray &riga, int tipo, tracciato::Ruolo ruolo)
{
    const tracciato::Campo *c = tracciato::campoDi(tipo, ruolo);
    return c ? testoCampo(riga, *c) : QByteArray();
}
// The record type of a line as its first characters write it.
QString nomeTipoRiga(const QByteArray &riga) { return fromCp1252(riga.left(tracciato::LarghezzaTipo)); }
QString citato(const QByteArray &t) { return QLatin1Char('"') + tracciato::leggibile(t) + QLatin1Char('"'); }

// What the lines of one declaration say of one another: the order of the record types,
// the counts of the sheet lines and of AB, the running numbers, the lines of one module.
class Struttura {
public:
    struct Difetto {
        int riga = 0;        // the line named (its number in the file)
        int tipo = -1;
        QString dettaglio;
        int codice = 0;      // the fault's code when not the check's own
        tracciato::DifettoCampo campo;   // the field refused (code 11)
    };

    void inizia(int numero)
    {
        *this = Struttura();
        aa_ = numero;
        ultimo_ = {tracciato::AA, numero};
        rango_ = 0;
    }

    // One more line of the declaration (after its AA line).
    bool riga(int tipo, const QByteArray &r, int numero, Difetto *d)
    {
        using namespace tracciato;
        // The record types in the layout's order.
        const int rango = rangoRecord(tipo, tipo == MA ? QByteArrayView(testoDi(r, MA, Ruolo::Genere)) : QByteArrayView());
        const bool ab = tipo == AB;
        if ((ab && ultimo_.tipo != AA) || (!ab && ultimo_.tipo == AA) || rango < rango_)
            return difetto(d, numero, tipo,
                           QStringLiteral("Record %1: non può seguire il record %2 della riga %3 (i record di una dichiarazione "
                                          "vengono nell'ordine AA, AB, AU, AR, BA-BE, MA della sezione RIF, DA-DB, IA-IF, "
                                          "RA-RF, VC-VH)")
                               .arg(nome(tipo), nome(ultimo_.tipo))
                               .arg(ultimo_.riga));
        rango_ = rango;
        ultimo_ = {tipo, numero};

        const int scheda = schedaDi(tipo);
        if (eScheda(tipo)) {
            if (!chiudiScheda(d)) return false;
            scheda_ = Scheda{tipo, numero, r};
            contaAB(tipo, r);
            if (const Campo *n = campoDi(tipo, Ruolo::Numero))
                if (!numeroUnico(numeriSchede_[tipo], testoCampo(r, *n), tipo, numero, *n, d, QStringLiteral("la scheda della riga")))
                    return false;
            return true;
        }
        if (tipo == AU || tipo == AR) {
            contaAB(tipo, r);
            const Campo *n = campoDi(tipo, Ruolo::Numero);
            return !n || numeroUnico(numeriSchede_[tipo], testoCampo(r, *n), tipo, numero, *n, d, QStringLiteral("la riga"));
        }
        if (scheda < 0) {
            // AB, the materials of the declaration's own section (RIF): a line of the
            // declaration, which closes the sheet before it.
            if (tipo == MA) {
                const SezioneMateriali *m = sezioneMateriali(testoDi(r, MA, Ruolo::Genere));
                if (m && m->foglio < 0) return chiudiScheda(d);
            }
            return true;
        }
        if (scheda_.tipo != scheda) return true;   // the key check names a line out of its sheet
        // Within a RIF or INT sheet the modules come by kind (RT, DR, TE; then RE; then
        // MG); within the sheets of the families by waste code (the export's merge).
        if (moduliPerGenere(scheda)) {
            const Campo *g = campoDi(tipo, Ruolo::Genere);
            const int ordine = tracciato::ordineNellaScheda(tipo, g ? QByteArrayView(testoCampo(r, *g)) : QByteArrayView());
            if (ordine < ordineScheda_)
                return difetto(d, numero, tipo,
                               QStringLiteral("Record %1: il modulo non può seguire quello della riga %2 (i moduli di una scheda "
                                              "vengono nell'ordine %3)")
                                   .arg(nome(tipo))
                                   .arg(rigaOrdine_)
                                   .arg(ordineModuli(scheda)));
            ordineScheda_ = ordine;
            rigaOrdine_ = numero;
        }
        return oggetto(tipo, r, numero, d);
    }

    // The end of the declaration.
    bool fine(int ultima, Difetto *d)
    {
        if (!chiudiScheda(d)) return false;
        // The AB line's counts.
        if (ab_.isEmpty()) return true;
        const QList<tracciato::Campo> &campi = tracciato::campi(tracciato::AB);
        for (const tracciato::Campo &c : campi) {
            if (c.ruolo != tracciato::Ruolo::Conteggio) continue;
            if (c.posizione - 1 + c.larghezza > ab_.size()) break;   // the short AB ends before it
            const int n = contatiAB_.value(qMakePair(int(c.conta), QByteArray(c.contaGenere)), 0);
            if (!contoUguale(ab_, c, n)) {
                return difetto(d, rigaAB_, tracciato::AB,
                               nomeCampo(tracciato::AB, c) + QStringLiteral(": trovato %1, ma la dichiarazione ne ha %2")
                                                                 .arg(citato(testoCampo(ab_, c)))
                                                                 .arg(n));
            }
        }
        (void)ultima;
        return true;
    }

    void ricordaAB(const QByteArray &r, int numero)
    {
        ab_ = r;
        rigaAB_ = numero;
    }

private:
    struct Ultimo {
        int tipo = -1;
        int riga = 0;
    };
    struct Scheda {
        int tipo = -1;
        int riga = 0;
        QByteArray testo;
    };
    // The module being read: its class, kind and number, its lines.
    struct Oggetto {
        QByteArray chiave;
        QByteArray numero;
        int prima = 0;         // its first line
        QByteArray testo;      // its first line's text
        int tipoPrima = -1;
        // Its lines so far: the kind of each (MG: "0", "1", "BE"), its line and record.
        struct Parte {
            QByteArray genere;
            int riga = 0;
            int tipo = -1;
        };
        QList<Parte> parti;
        int ultima = 0;        // its last line so far
    };
    // The rank of a line of an MG module among its lines: disposal kind 0, kind 1, recovery.
    static int rangoParteMG(const QByteArray &parte) { return parte == "0" ? 0 : parte == "1" ? 1 : 2; }
    // An MG module's line as a refusal names it: "la riga BD di smaltimento di tipo 1", "la
    // riga IF di recupero".
    static QString rigaMG(const Oggetto::Parte &p)
    {
        return QStringLiteral("la riga %1 ").arg(nome(p.tipo)) +
               (rangoParteMG(p.genere) == 2 ? QStringLiteral("di recupero")
                                            : QStringLiteral("di smaltimento di tipo %1").arg(QString::fromLatin1(p.genere)));
    }

    static QString nome(int tipo) { return QString::fromLatin1(tracciato::nomeRecord(tipo)); }

    static bool difetto(Difetto *d, int riga, int tipo, const QString &t)
    {
        d->riga = riga;
        d->tipo = tipo;
        d->dettaglio = t + QLatin1Char('.');
        return false;
    }

    // The kinds of module of a sheet, in the order they come: "RT, DR, TE, RE, MG".
    static QString ordineModuli(int scheda)
    {
        using namespace tracciato;
        QStringList nomi;
        for (int t = scheda + 1; t < NumeroRecord && schedaDi(t) == scheda; ++t) {
            if (classeOggetto(t) != t) continue;
            const Campo *g = campoDi(t, Ruolo::Genere);
            const Campo *n = campoDi(t, Ruolo::Numero);
            if (g && n && g->numero < n->numero) nomi << QString::fromLatin1(g->valori).split(QLatin1Char('|'));
            else nomi << QString::fromLatin1(nomeModulo(t));
        }
        return nomi.join(QStringLiteral(", "));
    }
    // Whether every MG module of class `classe` that has a recovery line has a disposal
    // line before it: the waste sheet's (BD, BE), whose export writes the landfill line of
    // a module that has no other disposal line. The families write an MG module's recovery
    // line alone when it has no disposal, and find its module by its waste code.
    static bool recuperoDopoSmaltimento(int classe) { return classe == tracciato::BD; }
    // Whether the MG modules of class `classe` are read by their waste code and number (the
    // families': IE-IF, RE-RF, VG-VH), each line of one carrying both; the waste sheet's is
    // found by its number alone.
    static bool mgPerCodice(int classe) { return classe == tracciato::IE || classe == tracciato::RE || classe == tracciato::VG; }
    // The field of the open sheet's line that counts its modules of class `classe` and kind
    // `genere`; nullptr when none.
    const tracciato::Campo *contoDellaScheda(int classe, const QByteArray &genere) const
    {
        using namespace tracciato;
        if (scheda_.tipo < 0) return nullptr;
        for (const Campo &c : campi(scheda_.tipo))
            if (c.ruolo == Ruolo::Conteggio && classeOggetto(c.conta) == classe && QByteArray(c.contaGenere) == genere) return &c;
        return nullptr;
    }
    // A module record without kinds of its own by the name of its module.
    static const char *nomeModulo(int tipo) { return tipo == tracciato::BC ? "RE" : "MG"; }

    static bool contoUguale(const QByteArray &r, const tracciato::Campo &c, int n)
    {
        const QByteArray t = testoCampo(r, c);
        bool ok = false;
        return t.toInt(&ok) == n && ok;
    }

    // A running number: not 0 and used once (`cosa`: who holds it already, said before its
    // line: "la riga 4 ha già questo numero").
    bool numeroUnico(QHash<QByteArray, int> &usati, const QByteArray &n, int tipo, int riga, const tracciato::Campo &c, Difetto *d,
                     const QString &cosa)
    {
        bool ok = false;
        if (n.toLongLong(&ok) == 0 || !ok)
            return difetto(d, riga, tipo, nomeCampo(tipo, c) + QStringLiteral(": trovato %1: un numero progressivo parte da 1").arg(citato(n)));
        const auto it = usati.constFind(n);
        if (it != usati.constEnd())
            return difetto(d, riga, tipo,
                           nomeCampo(tipo, c) + QStringLiteral(": trovato %1: %2 %3 ha già questo numero")
                                                    .arg(citato(n), cosa)
                                                    .arg(*it));
        usati.insert(n, riga);
        return true;
    }

    void contaAB(int tipo, const QByteArray &r)
    {
        using namespace tracciato;
        // A sheet of kinds of its own (vehicles, RAEE) is counted by its kind too.
        const Campo *g = campoDi(tipo, Ruolo::Genere);
        const QByteArray genere = g && g->generi ? testoCampo(r, *g) : QByteArray();
        ++contatiAB_[qMakePair(tipo, QByteArray())];
        if (!genere.isEmpty()) ++contatiAB_[qMakePair(tipo, genere)];
    }

    // The line of a module (or a row, which has no number).
    bool oggetto(int tipo, const QByteArray &r, int numero, Difetto *d)
    {
        using namespace tracciato;
        const Campo *n = campoDi(tipo, Ruolo::Numero);
        if (!n) {
            corrente_ = Oggetto();
            return true;
        }
        const int classe = classeOggetto(tipo);
        const Campo *g = campoDi(tipo, Ruolo::Genere);
        const bool genereDelModulo = g && g->numero < n->numero;
        const QByteArray genere = genereDelModulo ? testoCampo(r, *g) : QByteArray();
        const QByteArray chiave = QByteArray::number(classe) + '|' + genere;
        const QByteArray num = testoCampo(r, *n);
        // The lines of one module follow each other: the DR continuation line, the MG
        // disposal (kind 0, kind 1) and recovery lines.
        const QByteArray parte = classe != tipo ? QByteArray("BE")
                                 : (g && !genereDelModulo) ? testoCampo(r, *g)
                                                           : QByteArray("DR");
        if (corrente_.chiave == chiave && corrente_.numero == num) {
            const bool mg = classe == BD || classe == RE || classe == VG || classe == IE;
            const bool dr = tipo == RD || tipo == VF || tipo == ID;
            if (mg) {
                // Kinds 0 and 1 of the disposal line, then the recovery line, each once. A
                // kind given again names the module's earlier line of that kind; a kind that
                // comes before one of the lines already read is out of order, and names the
                // first of them.
                const QString regola = QStringLiteral(" (un modulo MG ha al più una riga di smaltimento per tipo e una di recupero, "
                                                      "in quest'ordine)");
                const QString modulo = QString::fromLatin1(num.trimmed());
                for (const Oggetto::Parte &p : std::as_const(corrente_.parti))
                    if (p.genere == parte)
                        return difetto(d, numero, tipo,
                                       QStringLiteral("Record %1: il modulo MG n. %2 ha già alla riga %3 una riga di questo tipo")
                                               .arg(nome(tipo), modulo)
                                               .arg(p.riga) +
                                           regola);
                for (const Oggetto::Parte &p : std::as_const(corrente_.parti))
                    if (rangoParteMG(p.genere) > rangoParteMG(parte))
                        return difetto(d, numero, tipo,
                                       QStringLiteral("Record %1: riga fuori ordine: il modulo MG n. %2 ha già alla riga %3 %4, che "
                                                      "va dopo questa")
                                               .arg(nome(tipo), modulo)
                                               .arg(p.riga)
                                               .arg(rigaMG(p)) +
                                           regola);
                // The plant type of the waste sheet's MG module is on both disposal lines.
                if (tipo == BD && corrente_.tipoPrima == BD) {
                    const Campo &impianto = campi(BD).at(campoDellaColonna(BD, "ModRif", "Privati") - 1);
                    if (testoCampo(r, impianto) != testoCampo(corrente_.testo, impianto))
                        return difetto(d, numero, tipo,
                                       nomeCampo(tipo, impianto) + QStringLiteral(": trovato %1, ma la riga %2 dello stesso modulo "
                                                                                  "ha %3")
                                                                       .arg(citato(testoCampo(r, impianto)))
                                                                       .arg(corrente_.prima)
                                                                       .arg(citato(testoCampo(corrente_.testo, impianto))));
                }
                corrente_.parti << Oggetto::Parte{parte, numero, tipo};
                corrente_.ultima = numero;
                return true;
            }
            if (dr && corrente_.parti.size() == 1) {
                // The continuation line repeats the module's counterpart.
                const Campo &slot = *slotOperazioni(tipo).first();
                for (const Campo &c : campi(tipo)) {
                    if (c.posizione >= slot.posizione) break;
                    if (c.ruolo != Ruolo::Dato || testoCampo(r, c) == testoCampo(corrente_.testo, c)) continue;
                    return difetto(d, numero, tipo,
                                   nomeCampo(tipo, c) + QStringLiteral(": trovato %1, ma la riga %2 dello stesso modulo ha %3 (la "
                                                                       "seconda riga di un modulo ne ripete la controparte)")
                                                            .arg(citato(testoCampo(r, c)))
                                                            .arg(corrente_.prima)
                                                            .arg(citato(testoCampo(corrente_.testo, c))));
                }
                // The second line holds the D quantities of the slots whose R quantity is on
                // the first: nothing else, and at least one.
                bool una = false;
                for (const Campo *q : slotOperazioni(tipo)) {
                    const QByteArray qui = testoCampo(r, *q), prima = testoCampo(corrente_.testo, *q);
                    const bool zero = qui == quantitaZero();
                    const Campo *lettera = letteraDelSlot(tipo, *q);
                    const QByteArray l2 = lettera ? testoCampo(r, *lettera) : QByteArray();
                    const QByteArray l1 = lettera ? testoCampo(corrente_.testo, *lettera) : QByteArray();
                    if (!zero && (!lettera || l2 != "D" || l1 != "R" || prima == quantitaZero()))
                        return difetto(d, numero, tipo,
                                       nomeCampo(tipo, *q) + QStringLiteral(": trovato %1: la seconda riga del modulo n. %2 riporta solo "
                                                                            "la quantità di smaltimento di un'operazione la cui quantità "
                                                                            "di recupero è sulla riga %3")
                                                                 .arg(citato(qui), QString::fromLatin1(num.trimmed()))
                                                                 .arg(corrente_.prima));
                    una = una || !zero;
                }
                if (!una)
                    return difetto(d, numero, tipo,
                                   QStringLiteral("Record %1: la seconda riga del modulo n. %2 non riporta alcuna quantità (il "
                                                  "tracciato la scrive solo per le operazioni che hanno una quantità di recupero "
                                                  "e una di smaltimento)")
                                       .arg(nome(tipo), QString::fromLatin1(num.trimmed())));
                corrente_.parti << Oggetto::Parte{parte, numero, tipo};
                corrente_.ultima = numero;
                return true;
            }
            return difetto(d, numero, tipo,
                           nomeCampo(tipo, *n) + QStringLiteral(": trovato %1: il modulo ha già la riga %2, e il tracciato non ne "
                                                                "scrive un'altra")
                                                     .arg(citato(num))
                                                     .arg(corrente_.prima));
        }
        // A recovery line of an MG module that always has a disposal line (the waste
        // sheet's) follows a disposal line of its number: named at itself, its number the
        // field, whatever the line before it says.
        if (classe != tipo && recuperoDopoSmaltimento(classe)) {
            const QString regola = QStringLiteral(" (la riga %1 di un modulo MG segue la sua riga %2, con lo stesso numero)")
                                       .arg(nome(tipo), nome(classe));
            if (corrente_.chiave == chiave)
                return difetto(d, numero, tipo,
                               nomeCampo(tipo, *n) + QStringLiteral(": trovato %1, ma la riga %2 che la precede è del modulo MG n. %3")
                                                         .arg(citato(num))
                                                         .arg(corrente_.ultima)
                                                         .arg(citato(corrente_.numero)) +
                                   regola);
            return difetto(d, numero, tipo,
                           nomeCampo(tipo, *n) + QStringLiteral(": trovato %1: nessuna riga %2 del modulo MG n. %1 la precede")
                                                     .arg(citato(num), nome(classe)) +
                               regola);
        }
        // The families' MG modules of one waste code are told apart by their numbers: a line
        // of the code of the MG lines just before it, with another number, begins another
        // module of the code. Beyond the sheet's count of MG modules it is named at itself,
        // its number the field, quoting the number of the line before it and the count
        // (either may be the wrong one).
        if (mgPerCodice(classe) && corrente_.chiave == chiave) {
            const Campo *codice = campoCodice(tipo), *codicePrima = campoCodice(corrente_.tipoPrima);
            const Campo *conto = contoDellaScheda(classe, genere);
            const int moduli = contati_.value(qMakePair(classe, genere), 0);
            if (codice && codicePrima && conto && testoCampo(r, *codice) == testoCampo(corrente_.testo, *codicePrima) &&
                !(testoCampo(scheda_.testo, *conto).toInt() > moduli))
                return difetto(d, numero, tipo,
                               nomeCampo(tipo, *n) + QStringLiteral(": trovato %1, ma la riga %2 del codice rifiuto %3 è del modulo MG "
                                                                    "n. %4, e la riga %5 (%6) conta %7 moduli MG (le righe di un modulo "
                                                                    "MG ne ripetono il numero)")
                                                         .arg(citato(num))
                                                         .arg(corrente_.ultima)
                                                         .arg(citato(testoCampo(r, *codice)), citato(corrente_.numero))
                                                         .arg(scheda_.riga)
                                                         .arg(nome(scheda_.tipo), citato(testoCampo(scheda_.testo, *conto))));
        }
        // A new module: its number is new among those of its kind in the sheet.
        if (!numeroUnico(numeriModuli_[chiave], num, tipo, numero, *n, d, QStringLiteral("il modulo della riga"))) return false;
        corrente_ = Oggetto{chiave, num, numero, r, tipo, {Oggetto::Parte{parte, numero, tipo}}, numero};
        ++contati_[qMakePair(classe, genere)];
        return true;
    }

    // The end of a sheet: its counts.
    bool chiudiScheda(Difetto *d)
    {
        using namespace tracciato;
        corrente_ = Oggetto();
        ordineScheda_ = 0;
        numeriModuli_.clear();
        if (scheda_.tipo < 0) return true;
        const Scheda s = scheda_;
        scheda_ = Scheda();
        for (const Campo &c : campi(s.tipo)) {
            if (c.ruolo != Ruolo::Conteggio) continue;
            const int n = contati_.value(qMakePair(int(classeOggetto(c.conta)), QByteArray(c.contaGenere)), 0);
            if (!contoUguale(s.testo, c, n))
                return difetto(d, s.riga, s.tipo,
                               nomeCampo(s.tipo, c) + QStringLiteral(": trovato %1, ma la scheda ha %2 moduli di questo tipo")
                                                          .arg(citato(testoCampo(s.testo, c)))
                                                          .arg(n));
        }
        contati_.clear();
        return true;
    }

    int aa_ = 0;
    Ultimo ultimo_;
    int rango_ = 0;
    Scheda scheda_;
    int ordineScheda_ = 0, rigaOrdine_ = 0;
    Oggetto corrente_;
    QHash<QByteArray, QHash<QByteArray, int>> numeriModuli_;
    QHash<int, QHash<QByteArray, int>> numeriSchede_;
    QHash<QPair<int, QByteArray>, int> contati_, contatiAB_;
    QByteArray ab_;
    int rigaAB_ = 0;
};

} // namespace

// A declaration read into rows and written back by the export: the first line that
// comes back otherwise.
class Giro {
public:
    Giro(Connection &cn, int anno, CacheImportazione &cache) : cn_(cn), anno_(anno), cache_(cache), scrittore_(cn, anno) {}

    bool prepara(QString *errore)
    {
        if (!schemi_.carica(cn_, errore)) return false;
        decodifica_ = std::make_unique<Decodifica>(cn_, anno_, cache_, schemi_);
        if (const QString e = decodifica_->nonPronta(); !e.isEmpty()) {
            *errore = e;
            return false;
        }
        return scrittore_.preparaSenzaMittente(errore);
    }

    // The lines of one declaration (from its AA line) and their numbers in the file.
    bool controlla(const QList<QByteArray> &righe, const QList<int> &numeri, Struttura::Difetto *d, QString *erroreDb)
    {
        decodifica_->inizia(righe.first(), numeri.first());
        for (int i = 1; i < righe.size(); ++i)
            if (!decodifica_->riga(righe.at(i), numeri.at(i))) {
                *erroreDb = decodifica_->errore().message;
                return false;
            }
        // A value of a line the rows could not keep, or a value read that its field cannot
        // hold for the kind of its row: refused at that line and field.
        auto nonAmmesso = [&](int numero, int tipo, int campo, const QString &motivo) {
            const qsizetype i = numeri.indexOf(numero);
            d->riga = numero;
            d->tipo = tipo;
            d->codice = CampoNonAmmesso;
            if (campo > 0 && tipo >= 0 && campo <= tracciato::campi(tipo).size()) {
                const tracciato::Campo &c = tracciato::campi(tipo).at(campo - 1);
                d->campo = tracciato::DifettoCampo{c.numero, c.posizione, c.larghezza,
                                                   testoCampo(i >= 0 ? righe.at(i) : QByteArray(), c), motivo,
                                                   QString::fromUtf8(c.nome)};
                d->dettaglio = tracciato::descriviDifetto(tipo, d->campo);
            } else {
                d->dettaglio = QStringLiteral("Record %1: %2.").arg(QString::fromLatin1(tracciato::nomeRecord(tipo)), motivo);
            }
            return false;
        };
        if (const Scarto &s = decodifica_->scarto(); s.riga != 0) return nonAmmesso(s.riga, s.tipo, s.campo, s.motivo);
        if (!righeUniche(righe, numeri, d)) return false;
        // The export's refusal of the whole declaration, named at its AA line.
        auto nonEsportabile = [&](const scrittura::Rifiuto &r) {
            d->riga = numeri.first();
            d->tipo = tracciato::AA;
            d->dettaglio = dettaglioNonEsportabile(r, numeri.first());
            return false;
        };
        QList<QByteArray> scritte;
        scrittore_.azzeraContatori();
        if (!scrittore_.scrivi(decodifica_->dichiarazione(), 1, QDateTime(QDate(2000, 1, 1), QTime(0, 0)), scritte)) {
            // A value its field cannot hold, named at the line that gave it; anything else
            // at the declaration's AA line.
            const scrittura::Rifiuto &v = scrittore_.rifiuto();
            const Origini &o = decodifica_->origini();
            if (v.valore && v.tavola >= 0 && v.tavola < int(o.size()) && v.riga >= 0 && size_t(v.riga) < o[size_t(v.tavola)].size() &&
                v.record >= 0)
                return nonAmmesso(o[size_t(v.tavola)][size_t(v.riga)], v.record, v.numeroCampo,
                                  QStringLiteral("importata, non potrebbe essere esportata (") + v.campo + QLatin1Char(')'));
            return nonEsportabile(v);
        }
        // Most files come back line by line, the export's id aside (the same field on
        // every record).
        if (scritte.size() == righe.size()) {
            const tracciato::Campo &id = *tracciato::campoDi(tracciato::AA, tracciato::Ruolo::Esportazione);
            const qsizetype prima = id.posizione - 1, dopo = id.posizione - 1 + id.larghezza;
            bool uguali = true;
            for (int i = 0; uguali && i < righe.size(); ++i) {
                const QByteArray &a = righe.at(i), &b = scritte.at(i);
                uguali = a.size() == b.size() && a.size() > dopo && std::memcmp(a.constData(), b.constData(), size_t(prima)) == 0 &&
                         std::memcmp(a.constData() + dopo, b.constData() + dopo, size_t(a.size() - dopo)) == 0;
            }
            if (uguali) return true;
        }
        const comChanged &comuni = decodifica_->comuni();
        const QList<tracciato::RigaNormale> x = tracciato::formaNormale(righe, &comuni), y = tracciato::formaNormale(scritte, &comuni);
        if (x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](const auto &a, const auto &b) { return a.testo == b.testo; }))
            return true;
        // A row line of a sheet the export writes in another place among the module lines
        // of its code is the line at fault: named first, at its own line, whatever the
        // lines around it (the modules, in their normal order) say.
        if (rigaTraIModuli(righe, scritte, x, y, numeri, d)) return false;
        for (int i = 0; i < qMax(x.size(), y.size()); ++i) {
            if (i < x.size() && i < y.size() && x.at(i).testo == y.at(i).testo) continue;
            // A row line of a sheet that the export writes in another place is named at
            // its own line: the file's line here when the export writes it elsewhere, or the
            // file's later line that the export writes here.
            if (rigaFuoriPosto(righe, x, y, i, numeri, d)) return false;
            if (i >= x.size()) {
                d->riga = numeri.last();
                d->tipo = tracciato::tipoDiRiga(righe.last());
                d->dettaglio = QStringLiteral("Record %1: importata, la dichiarazione sarebbe riesportata con un record %2 in più "
                                              "dopo la sua ultima riga.")
                                   .arg(nomeTipoRiga(righe.last()), nomeTipoRiga(y.at(i).testo));
                return false;
            }
            const int o = x.at(i).origine;
            const QByteArray &originale = righe.at(o);
            d->riga = numeri.at(o);
            d->tipo = tracciato::tipoDiRiga(originale);
            const QString rec = nomeTipoRiga(originale);
            if (i >= y.size()) {
                d->dettaglio = QStringLiteral("Record %1: importata, la dichiarazione sarebbe riesportata senza questa riga.").arg(rec);
                return false;
            }
            const QByteArray &a = x.at(i).testo, &b = y.at(i).testo;
            if (nomeTipoRiga(a) != nomeTipoRiga(b) || a.size() != b.size()) {
                d->dettaglio = QStringLiteral("Record %1: importata, la dichiarazione sarebbe riesportata con un record %2 al "
                                              "posto di questa riga.")
                                   .arg(rec, nomeTipoRiga(b));
                return false;
            }
            for (const tracciato::Campo &c : tracciato::campi(d->tipo)) {
                if (testoCampo(a, c) == testoCampo(b, c)) continue;
                d->dettaglio = nomeCampo(d->tipo, c) + QStringLiteral(": trovato %1: importata, la dichiarazione sarebbe "
                                                                     "riesportata con %2.")
                                                           .arg(citato(testoCampo(originale, c)), citato(testoCampo(b, c)));
                return false;
            }
            d->dettaglio = QStringLiteral("Record %1: importata, la dichiarazione sarebbe riesportata diversa.").arg(rec);
            return false;
        }
        return true;
    }

private:
    // Whether a line is a row line of a sheet (RB, IB, VD: a line of a sheet with a waste
    // code and no number of its own).
    static bool rigaDiScheda(const QByteArray &riga)
    {
        using namespace tracciato;
        const int tipo = tipoDiRiga(riga);
        return tipo >= 0 && schedaDi(tipo) >= 0 && !campoDi(tipo, Ruolo::Numero) && campoCodice(tipo) &&
               riga.size() == lunghezzaRecord(tipo);
    }

    // Where a line stands among the module lines of its code in its sheet.
    enum class Posto { Nessuno, Prima, Tra, Dopo };
    static Posto postoTraIModuli(const QList<QByteArray> &linee, qsizetype i)
    {
        using namespace tracciato;
        const QByteArray &r = linee.at(i);
        const int tipo = tipoDiRiga(r);
        const Campo *codice = tipo >= 0 ? campoCodice(tipo) : nullptr;
        if (!codice || schedaDi(tipo) < 0) return Posto::Nessuno;
        const QByteArrayView cod = testoCampo(r, *codice);
        auto modulo = [&](qsizetype k) {
            const int t = tipoDiRiga(linee.at(k));
            const Campo *c = t >= 0 ? campoCodice(t) : nullptr;
            return c && campoDi(t, Ruolo::Numero) && tracciato::testoCampo(linee.at(k), *c) == cod;
        };
        auto stessa = [&](qsizetype k) { const int t = tipoDiRiga(linee.at(k)); return t >= 0 && schedaDi(t) == schedaDi(tipo); };
        int prima = 0, dopo = 0;
        for (qsizetype k = i - 1; k >= 0 && stessa(k); --k) prima += modulo(k);
        for (qsizetype k = i + 1; k < linee.size() && stessa(k); ++k) dopo += modulo(k);
        return prima == 0 && dopo == 0 ? Posto::Nessuno : prima == 0 ? Posto::Prima : dopo == 0 ? Posto::Dopo : Posto::Tra;
    }
    static QList<QByteArray> testi(const QList<tracciato::RigaNormale> &n)
    {
        QList<QByteArray> t;
        t.reserve(n.size());
        for (const tracciato::RigaNormale &r : n) t << r.testo;
        return t;
    }
    // Whether the export writes a zero row line of the code of row line `r` (of its record
    // and sheet) just before the module lines of that code: its own line.
    static bool zeroPrimaDeiModuli(const QList<QByteArray> &scritte, const QByteArray &r)
    {
        using namespace tracciato;
        const int tipo = tipoDiRiga(r);
        const Campo *codice = campoCodice(tipo);
        for (qsizetype k = 0; k + 1 < scritte.size(); ++k) {
            const QByteArray &z = scritte.at(k);
            if (tipoDiRiga(z) != tipo || !rigaDiQuantitaZero(z) || testoCampo(z, *codice) != testoCampo(r, *codice)) continue;
            bool stessaScheda = true;
            for (const Campo &c : campi(tipo))
                if (c.ruolo == Ruolo::Scheda && testoCampo(z, c) != testoCampo(r, c)) stessaScheda = false;
            const QByteArray &m = scritte.at(k + 1);
            const int tm = tipoDiRiga(m);
            const Campo *cm = tm >= 0 ? campoCodice(tm) : nullptr;
            if (stessaScheda && postoTraIModuli(scritte, k) == Posto::Prima && cm && campoDi(tm, Ruolo::Numero) &&
                testoCampo(m, *cm) == testoCampo(r, *codice))
                return true;
        }
        return false;
    }
    // The sentence of a row line the export writes elsewhere among its code's modules.
    static QString fuoriPosto(int tipo, const QByteArray &originale, Posto qui, Posto export_)
    {
        using namespace tracciato;
        const Campo &codice = *campoCodice(tipo);
        const QString trovato = nomeCampo(tipo, codice) + QStringLiteral(": trovato %1: ").arg(citato(testoCampo(originale, codice)));
        const bool zero = rigaDiQuantitaZero(originale);
        if (zero && export_ == Posto::Prima && (qui == Posto::Dopo || qui == Posto::Tra))
            return trovato + QStringLiteral("una riga di quantità zero %1 i moduli del suo codice è una riga della scheda, che la "
                                            "dichiarazione, importata, riesporterebbe prima di essi.")
                                 .arg(qui == Posto::Dopo ? QStringLiteral("dopo") : QStringLiteral("tra"));
        const QString dove = export_ == Posto::Prima  ? QStringLiteral("prima dei moduli del suo codice")
                             : export_ == Posto::Dopo ? QStringLiteral("dopo i moduli del suo codice")
                                                      : QStringLiteral("tra i moduli del suo codice");
        return trovato + QStringLiteral("%1 è una riga della scheda, che la dichiarazione, importata, riesporterebbe %2.")
                             .arg(zero ? QStringLiteral("questa riga di quantità zero") : QStringLiteral("questa riga"), dove);
    }

    // The first row line of a sheet in the file (x, from `righe`) that the export (y, from
    // `scritte`) writes in another place among the module lines of its code: before them,
    // between them or after them; or a zero row line among or after them that the export
    // writes as its own line before them. False when there is none.
    bool rigaTraIModuli(const QList<QByteArray> &righe, const QList<QByteArray> &scritte, const QList<tracciato::RigaNormale> &x,
                        const QList<tracciato::RigaNormale> &y, const QList<int> &numeri, Struttura::Difetto *d) const
    {
        using namespace tracciato;
        const QList<QByteArray> tx = testi(x), ty = testi(y);
        for (qsizetype a = 0; a < tx.size(); ++a) {
            if (!rigaDiScheda(tx.at(a))) continue;
            const Posto qui = postoTraIModuli(tx, a);
            if (qui == Posto::Nessuno) continue;
            const QByteArray &originale = righe.at(x.at(a).origine);
            const qsizetype b = ty.indexOf(tx.at(a));
            Posto la = Posto::Nessuno;
            if (b >= 0) la = postoTraIModuli(ty, b);
            else if (qui != Posto::Prima && rigaDiQuantitaZero(tx.at(a)) && zeroPrimaDeiModuli(scritte, tx.at(a))) la = Posto::Prima;
            if (la == Posto::Nessuno || la == qui) continue;
            d->riga = numeri.at(x.at(a).origine);
            d->tipo = tipoDiRiga(originale);
            d->dettaglio = fuoriPosto(d->tipo, originale, qui, la);
            return true;
        }
        return false;
    }

    // The row line of a sheet, at normal line `i` of the file (x) or later, that the export
    // (y) writes in another place among the rows of its code: refused at its own line,
    // saying where the export would write it. False when the lines differ otherwise.
    static bool rigaFuoriPosto(const QList<QByteArray> &righe, const QList<tracciato::RigaNormale> &x,
                               const QList<tracciato::RigaNormale> &y, int i, const QList<int> &numeri, Struttura::Difetto *d)
    {
        using namespace tracciato;
        int j = -1, k = -1;   // the line in the file's and in the export's lines
        if (i < y.size() && rigaDiScheda(y.at(i).testo))
            for (int a = i + 1; a < x.size() && j < 0; ++a)
                if (x.at(a).testo == y.at(i).testo) j = a, k = i;
        if (j < 0 && i < x.size() && rigaDiScheda(x.at(i).testo))
            for (int b = 0; b < y.size() && j < 0; ++b)
                if (b != i && y.at(b).testo == x.at(i).testo) j = i, k = b;
        if (j < 0) return false;
        const int o = x.at(j).origine;
        const QByteArray &originale = righe.at(o);
        d->riga = numeri.at(o);
        d->tipo = tipoDiRiga(originale);
        const Posto qui = postoTraIModuli(testi(x), j), la = postoTraIModuli(testi(y), k);
        if (qui != la && la != Posto::Nessuno) {
            d->dettaglio = fuoriPosto(d->tipo, originale, qui, la);
            return true;
        }
        const Campo *codice = campoCodice(d->tipo);
        d->dettaglio = nomeCampo(d->tipo, *codice) +
                       QStringLiteral(": trovato %1: %2 è una riga della scheda, che la dichiarazione, importata, riesporterebbe in "
                                      "un altro posto tra le righe del suo codice.")
                           .arg(citato(testoCampo(originale, *codice)),
                                rigaDiQuantitaZero(originale) ? QStringLiteral("questa riga di quantità zero") : QStringLiteral("questa riga"));
        return true;
    }

    // A row of a sheet with code grids is kept once in its section (the grid refuses a
    // code twice there): the second line of one is refused, naming the first.
    bool righeUniche(const QList<QByteArray> &righe, const QList<int> &numeri, Struttura::Difetto *d) const
    {
        const modello::Dichiarazione &dich = decodifica_->dichiarazione();
        const Origini &o = decodifica_->origini();
        for (const auto &[t, tipo] : {std::pair{modello::RecImb, tracciato::IB}, std::pair{modello::RecRaee, tracciato::RB},
                                      std::pair{modello::RecVfu, tracciato::VD}}) {
            const modello::Tabella &tab = dich[t];
            const int cCod = tab.colonna("rifCod"), cPos = tab.colonna("Posizione"), cAll = tab.colonna("allAcc");
            QHash<QPair<qint64, QString>, int> viste;
            for (int i = 0; i < tab.righe() && size_t(i) < o[size_t(t)].size(); ++i) {
                const QPair<qint64, QString> k{tab.padre(i), tracciato::chiaveRigaScheda(modello::defTavola(t).nome, tab.valore(i, cCod),
                                                                                          tab.valore(i, cPos), tab.valore(i, cAll))};
                const auto it = viste.constFind(k);
                if (it == viste.constEnd()) {
                    viste.insert(k, o[size_t(t)][size_t(i)]);
                    continue;
                }
                const int riga = o[size_t(t)][size_t(i)];
                const qsizetype n = numeri.indexOf(riga);
                const int campo = tracciato::campoDellaColonna(tipo, modello::defTavola(t).nome, "rifCod");
                const tracciato::Campo &c = tracciato::campi(tipo).at(campo - 1);
                d->riga = riga;
                d->tipo = tipo;
                d->codice = RigheDiscordanti;
                d->dettaglio = nomeCampo(tipo, c) + QStringLiteral(": trovato %1: la riga %2 ha già questo codice nella stessa "
                                                                   "sezione della scheda, che lo riporta una volta sola.")
                                                        .arg(citato(testoCampo(n >= 0 ? righe.at(n) : QByteArray(), c)))
                                                        .arg(*it);
                return false;
            }
        }
        return true;
    }

    Connection &cn_;
    int anno_;
    CacheImportazione &cache_;
    modello::Schemi schemi_;
    std::unique_ptr<Decodifica> decodifica_;
    scrittura::expClass scrittore_;
};

namespace {

// One check of a file: the header, then line by line the record type, length, count,
// year and key, the fields, what the lines of a declaration say of one another, and each
// declaration read and written back at its end.
class Controllo {
public:
    Controllo(Lettore &l, int anno, const tracciato::Riferimenti &rif, Giro &giro, const OsservatoreVerifica &oss)
        : l_(l), anno_(anno), rif_(rif), giro_(giro), oss_(oss)
    {
        e_.aperto = true;
    }

    EsitoVerifica esegui()
    {
        if (const int codice = testata(); codice != NessunErrore) return fallisce(codice);
        for (;;) {
            if (oss_.fermare && oss_.fermare()) {
                e_.fermata = true;
                return e_;
            }
            const QByteArray tipo = l_.leggiRiga();
            if (tipo.isEmpty()) break;
            ++e_.righe;
            if (e_.righe > totale_) break;
            if (oss_.riga) oss_.riga(e_.righe);
            if (const int codice = riga(tipo); codice != NessunErrore) return codice == Discordanti ? e_ : fallisce(codice);
        }
        if (e_.righe != totale_) return fallisce(ConteggioRighe);
        for (qint32 c : contatori_)
            if (c != 0) return fallisce(ConteggioTipi);
        if (!chiudi()) return e_;
        e_.superato = true;
        e_.codice = NessunErrore;
        return e_;
    }

private:
    // A fault whose outcome is already filled in (lines that disagree, the look-ups).
    static constexpr int Discordanti = -2;

    EsitoVerifica fallisce(int codice)
    {
        e_.codice = codice;
        e_.riga = e_.righe + 1;
        return e_;
    }

    // The header: its length, type and format tag, the total, the counts of each record
    // type and the check value.
    int testata()
    {
        using tracciato::Ruolo;
        l_.leggiRiga();
        if (l_.lunghezza() != tracciato::lunghezzaTestata()) return LunghezzaTestata;
        const QByteArray testata = l_.riga();
        if (!testata.startsWith(tracciato::inizioTestata())) return VersioneTestata;
        e_.testataLetta = true;
        auto numero = [&](const tracciato::Campo *c) {
            l_.setPosizione(c->posizione);
            return l_.leggiLong(c->larghezza);
        };
        totale_ = numero(tracciato::campoTestata(Ruolo::Totale));
        e_.totale = qMax(totale_, 0);
        if (oss_.testata) oss_.testata(e_.totale);
        for (int k = 0; k < tracciato::NumeroRecord; ++k) contatori_[size_t(k)] = numero(tracciato::campoTestata(Ruolo::Conteggio, k));
        l_.setPosizione(tracciato::posizioneValoreControllo());
        e_.controlloDiverso = l_.leggiLong(tracciato::CifreControllo) != scrittura::valoreControllo(testata);
        // Its texts (the sender's) by the rule of every text of the file.
        if (!tracciato::testataAmmessa(testata, &e_.difetto)) {
            e_.tipoRecord = tracciato::TipoTestata;
            e_.dettaglio = tracciato::descriviDifetto(tracciato::TipoTestata, e_.difetto);
            return CampoNonAmmesso;
        }
        return NessunErrore;
    }

    // One record line.
    int riga(const QByteArray &nome)
    {
        const int tipo = tracciato::numeroRecord(nome);
        if (tipo < 0 || tipo >= tracciato::NumeroRecord) return TipoRecord;
        if (!tracciato::lunghezzaAmmessa(tipo, l_.lunghezza())) return LunghezzaRecord;
        if (--contatori_[size_t(tipo)] < 0) return ConteggioTipo;
        const QByteArray &r = l_.riga();
        if (tipo == tracciato::AA) {
            if (const int codice = nuovaDichiarazione(); codice != NessunErrore) return codice;
        } else if (const int codice = chiave(tipo, r); codice != NessunErrore) {
            return codice;
        }
        // Every field as its layout writes it.
        if (!tracciato::rigaAmmessa(tipo, r, rif_, &e_.difetto)) {
            e_.tipoRecord = tipo;
            e_.dettaglio = tracciato::descriviDifetto(tipo, e_.difetto);
            return CampoNonAmmesso;
        }
        if (tipo != tracciato::AA) {
            Struttura::Difetto d;
            if (tipo == tracciato::AB) struttura_.ricordaAB(r, l_.numeroRiga());
            if (!struttura_.riga(tipo, r, l_.numeroRiga(), &d)) return discordanti(d, RigheDiscordanti);
        }
        dichiarazione_ << r;
        numeri_ << l_.numeroRiga();
        precedente_ = r;
        return NessunErrore;
    }

    // An AA line: its year, the end of the declaration before it.
    int nuovaDichiarazione()
    {
        const tracciato::Campo *anno = tracciato::campoDi(tracciato::AA, tracciato::Ruolo::Anno);
        l_.setPosizione(anno->posizione);
        if (l_.leggiLong(anno->larghezza) != anno_) return AnnoDichiarazione;
        if (!chiudi()) return Discordanti;
        ++e_.dichiarazioni;
        if (oss_.dichiarazione) oss_.dichiarazione(e_.dichiarazioni);
        imballaggi_ = false;
        schedaCorrente_ = -1;
        std::fill(std::begin(aperta_), std::end(aperta_), false);
        struttura_.inizia(l_.numeroRiga());
        return NessunErrore;
    }

    // The key a line shares with the line before it, and the sheet it belongs to.
    int chiave(int tipo, const QByteArray &r)
    {
        // The key's length by the record, or by the rules of the packaging and materials
        // lines.
        const tracciato::SezioneMateriali *sezione =
            tipo == tracciato::MA ? tracciato::sezioneMateriali(testoDi(r, tracciato::MA, tracciato::Ruolo::Genere)) : nullptr;
        int k = tracciato::chiaveRecord(tipo);
        if (k == tracciato::ChiaveMateriali) k = sezione ? sezione->chiave : tracciato::ChiaveEstranea;
        if (k == tracciato::ChiaveImballaggi) {
            // One IA line per declaration; the other packaging lines after it.
            if (tipo == tracciato::IA && !imballaggi_) {
                imballaggi_ = true;
                k = tracciato::chiaveDichiarazione();
            } else {
                k = imballaggi_ && tipo != tracciato::IA ? tracciato::chiaveDichiarazione() : tracciato::ChiaveEstranea;
            }
        }
        // The k characters from the year on; a line too short for them differs.
        const int inizio = tracciato::posizioneChiave() - 1;
        const QByteArray a = r.mid(inizio, k), b = precedente_.mid(inizio, k);
        if (a.size() != k || b.size() != k || a != b) return ChiaveFiglio;
        // Every child record goes to the sheet read last (the run writes it there), and a
        // materials record to a sheet of its section the declaration holds.
        const int padre = tracciato::schedaDi(tipo);
        if (padre >= 0 && schedaCorrente_ != padre) return SchedaMancante;
        if (sezione && sezione->foglio >= 0 && !aperta_[sezione->foglio]) return SchedaMancante;
        if (tracciato::eScheda(tipo)) {
            schedaCorrente_ = tipo;
            aperta_[tipo] = true;
        }
        return NessunErrore;
    }

    int discordanti(const Struttura::Difetto &d, int codice)
    {
        e_.codice = codice;
        e_.riga = d.riga;
        e_.tipoRecord = d.tipo;
        e_.dettaglio = d.dettaglio;
        e_.difetto = d.campo;
        return Discordanti;
    }

    // The declaration read so far, at its end: what its lines say of one another, then read
    // and written back. False with the outcome filled in.
    bool chiudi()
    {
        if (dichiarazione_.isEmpty()) return true;
        Struttura::Difetto d;
        if (!struttura_.fine(numeri_.last(), &d)) {
            discordanti(d, RigheDiscordanti);
            return false;
        }
        QString erroreDb;
        const bool ok = giro_.controlla(dichiarazione_, numeri_, &d, &erroreDb);
        dichiarazione_.clear();
        numeri_.clear();
        if (!erroreDb.isEmpty()) {
            e_.erroreRiferimenti = erroreDb;
            return false;
        }
        if (!ok) discordanti(d, d.codice != 0 ? d.codice : NonRiscrivibile);
        return ok;
    }

    Lettore &l_;
    const int anno_;
    const tracciato::Riferimenti &rif_;
    Giro &giro_;
    const OsservatoreVerifica &oss_;
    EsitoVerifica e_;
    qint32 totale_ = 0;
    std::array<qint32, tracciato::NumeroRecord> contatori_{};
    bool imballaggi_ = false;
    QByteArray precedente_ = QByteArray(tracciato::LarghezzaRigaIniziale, ' ');
    // The sheets of the declaration being read: the last sheet record (its children follow
    // it) and the kinds opened so far (a materials record names one of them).
    int schedaCorrente_ = -1;
    bool aperta_[tracciato::NumeroRecord] = {};
    // The declaration being read, its structure and its lines (checked whole at its end).
    Struttura struttura_;
    QList<QByteArray> dichiarazione_;
    QList<int> numeri_;
};

} // namespace

EsitoVerifica verificaLettore(Connection &cn, Lettore &l, int anno, CacheImportazione &cache, const OsservatoreVerifica &oss)
{
    EsitoVerifica e;
    e.aperto = true;
    DbError erroreRif;
    const tracciato::Riferimenti *rif = cache.riferimenti(cn, &erroreRif);
    if (!rif) {
        e.erroreRiferimenti = erroreRif.message;
        return e;
    }
    // Prepared once for the database (its look-ups are read once).
    if (!cache.giro || cache.giroDi != static_cast<const void *>(cn.handle()) || cache.giroAnno != anno) {
        auto g = std::make_shared<Giro>(cn, anno, cache);
        QString errore;
        if (!g->prepara(&errore)) {
            e.erroreRiferimenti = errore;
            return e;
        }
        cache.giro = std::move(g);
        cache.giroDi = cn.handle();
        cache.giroAnno = anno;
    }
    return Controllo(l, anno, *rif, *cache.giro, oss).esegui();
}

bool fileInvariato(const QString &percorso, const EsitoVerifica &esito)
{
    const QFileInfo fi = info(percorso);
    return fi.exists() && fi.size() == esito.dimensione && fi.lastModified() == esito.modificato;
}

} // namespace controllo
