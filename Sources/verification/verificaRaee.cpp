// The RAEE sheets of a declaration: the TRA sheets by category, then the CR sheets; per
// sheet its codes with their received, produced and module totals, the rules of the
// modules (M1 to M5), of each code (C1 to C5) and of the sheet (S1 to S5); then D1
// over the declaration. It sums the TRA materials boxes into traQta and raises the MG
// flags.
#include <limits>
#include "lookups.h"
#include "verificaAiuti.h"
#include "verificaControlli.h"

namespace verifica {

using namespace aiuti;

namespace {

const QString vuota;

struct TotaliCodiceRaee {
    ::Currency ricevutoTerzi, prodottoUL, sommaModuliRT, sommaModuliDR;
    int numeroModuliTE = 0;
    int operazioniMG = 0;  // 1: the code's MG module has an operation row with a quantity
    int attivitaMG = 0;    // 1: it has landfill or stock
};

// One MG module of a RAEE sheet: the flags, its two markers, and for a TRA sheet M3 .. M5.
void moduloMgRaee(const ModuloSezione &m, bool tra, const QString &titolo, TotaliCodiceRaee &t, ContestoVerifica &c)
{
    FlagDichiarazione &f = c.flag;
    f.mgPresente = true;
    const ::Currency discarica = m.qtaDep + m.qta191;
    bool attivo = false, operazioni = false;
    if (positivo(discarica)) {
        f.mgDiscarica = true;
        attivo = true;
    }
    if (positivo(m.qtaMod) || positivo(m.qtaSmalt)) attivo = true;
    ::Currency r13, altroRecupero, d15, altroSmaltimento = discarica;
    for (const RigaOperazione &op : m.righe) {
        if (!positivo(op.grezza)) continue;
        operazioni = true;
        const Parte parte = parteDi(op.posizione);
        if (parte == Parte::Nessuna) continue;
        if (parte == Parte::Recupero) {
            f.mgRecupero = true;
            if (op.codice == QLatin1String("R1")) f.mgR1D10 = true;
            (op.codice == QLatin1String("R13") ? r13 : altroRecupero) += op.qta;
        } else {
            f.mgSmaltimento = true;
            if (op.codice == QLatin1String("D10")) f.mgR1D10 = true;
            (op.codice == QLatin1String("D15") ? d15 : altroSmaltimento) += op.qta;
        }
    }
    // Should a code have several MG modules, the last one decides.
    t.attivitaMG = attivo ? 1 : 0;
    t.operazioniMG = operazioni ? 1 : 0;
    if (!tra) return;
    RapportoVerifica &r = c.rapporto;
    if (positivo(m.qtaMod) && m.qtaMod == m.qtaSmalt) r.avvisoGiacenze(titolo);   // M3
    if (positivo(r13) && r13 == altroRecupero) r.avvisoR13(titolo);              // M4
    if (positivo(d15) && d15 == altroSmaltimento) r.avvisoD15(titolo);           // M5
}

void controllaSchedaRaee(const SchedaRaee &s, ContestoVerifica &c)
{
    RapportoVerifica &r = c.rapporto;
    const bool tra = s.tra();
    const QString titoloScheda = QStringLiteral("Scheda ") + (tra ? QStringLiteral("TRA-RAEE") : QStringLiteral("CR-RAEE"))
                               + QStringLiteral(" categoria: ") + s.categoria();
    const QString radice = titoloScheda + QStringLiteral(" codice rifiuto: ");

    QStringList tutti;
    for (const RigaScheda &x : s.righe) tutti << x.rifCod;
    for (const ModuloSezione &m : s.moduli) tutti << m.rifCod;
    const QStringList codici = ordinaDistinti(tutti);
    const QHash<QString, int> indice = indiceCodici(codici);
    QList<TotaliCodiceRaee> totali(codici.size());

    for (const RigaScheda &x : s.righe) {
        TotaliCodiceRaee &t = totali[indice.value(x.rifCod)];
        // Produced by the local unit (3) or received (any other, Null too); a position that
        // is not whole is neither.
        qint64 posizione = 0;
        if (!interoONullo(x.posizione, &posizione)) continue;
        (posizione == 3 ? t.prodottoUL : t.ricevutoTerzi) += x.qta;
    }

    // Modules by code and id; the RT and DR ordinals restart with each code.
    QList<const ModuloSezione *> moduli;
    for (const ModuloSezione &m : s.moduli) moduli << &m;
    std::sort(moduli.begin(), moduli.end(), [](const ModuloSezione *a, const ModuloSezione *b) {
        if (a->rifCod != b->rifCod) return primaDi(a->rifCod, b->rifCod);
        return a->id < b->id;
    });
    int numeroRt = 0, numeroDr = 0;
    const QString *codicePrecedente = nullptr;
    for (const ModuloSezione *m : moduli) {
        if (!codicePrecedente || *codicePrecedente != m->rifCod) numeroRt = numeroDr = 0;
        codicePrecedente = &m->rifCod;
        TotaliCodiceRaee &t = totali[indice.value(m->rifCod)];
        switch (m->tipoMod) {
        case 1:
            t.sommaModuliRT += m->qtaMod;
            ++numeroRt;
            if (uguale(m->flag, 0) && uguale(m->prvIstat, 0) && uguale(m->discDep, 0)) { // M1
                errore(r, radice + m->rifCod + QStringLiteral(" modulo RT-RAEE n. ") + QString::number(numeroRt),
                       {QStringLiteral("E\u2019 stata indicata la provenienza estera del rifiuto e non è stato specificato"),
                        QStringLiteral("alcun tipo di trattamento nel modulo RT-RAEE."), vuota});
            }
            break;
        case 2: {
            t.sommaModuliDR += m->qtaMod;
            ::Currency righe;
            for (const RigaOperazione &op : m->righe) righe += op.qta;
            ++numeroDr;
            if (diffOltre5(m->qtaMod, righe)) { // M2
                avviso(r, radice + m->rifCod + QStringLiteral(" modulo DR-RAEE n. ") + QString::number(numeroDr),
                       {QStringLiteral("la quantità conferita nell'anno dev'essere uguale alla somma"),
                        QStringLiteral("delle quantità conferite ripartite per destinazione del rifiuto.")});
                r.scriviConfrontoQta(QStringLiteral("q.ta conferita"), m->qtaMod, QStringLiteral("Somma q.ta"), righe);
            }
            break;
        }
        case 3:
            ++t.numeroModuliTE;
            break;
        case 4:
            moduloMgRaee(*m, tra, radice + m->rifCod, t, c);
            break;
        default:
            break;
        }
    }

    // The codes: C1, then C2 .. C4 without origin, C5 with it.
    ::Currency origineScheda, sommaDRScheda;
    int marcatori = 0;
    for (int i = 0; i < codici.size(); ++i) {
        const TotaliCodiceRaee &t = totali.at(i);
        const QString titolo = radice + codici.at(i);
        const ::Currency origine = t.ricevutoTerzi + t.prodottoUL;
        origineScheda += origine;
        sommaDRScheda += t.sommaModuliDR;
        marcatori += t.operazioniMG + t.attivitaMG;
        if (diffOltre5(t.ricevutoTerzi, t.sommaModuliRT)) { // C1
            errore(r, titolo,
                   {QStringLiteral("La quantità ricevuta da terzi dev'essere uguale"),
                    QStringLiteral("alla somma delle quantità indicate nei moduli RT-RAEE.")});
            r.scriviConfrontoQta(QStringLiteral("Ricevuta da terzi"), t.ricevutoTerzi, QStringLiteral("Somma RT-RAEE"), t.sommaModuliRT);
        }
        if (!positivo(origine)) {
            if (t.numeroModuliTE > 0) { // C2
                avviso(r, titolo,
                       {QStringLiteral("la somma delle quantità in origine (ricevuto + prodotto) è ZERO"),
                        QStringLiteral("e sono presenti moduli TE-RAEE."), vuota});
            }
            if (positivo(t.sommaModuliDR)) { // C3
                avviso(r, titolo,
                       {QStringLiteral("la somma delle quantità in origine (ricevuto + prodotto) è ZERO"),
                        QStringLiteral("mentre la quantità conferita è DIVERSA DA ZERO."), vuota});
            }
            if (t.operazioniMG == 1) { // C4
                avviso(r, titolo,
                       {QStringLiteral("la quantità in origine (ricevuto + prodotto) è ZERO"),
                        QStringLiteral("mentre la somma delle attività di recupero o smaltimento"),
                        QStringLiteral("svolte nell'unità locale è DIVERSA DA ZERO."), vuota});
            }
        } else if (tra && positivo(t.ricevutoTerzi) && t.sommaModuliDR.isZero() && t.operazioniMG == 0
                   && t.attivitaMG == 0) { // C5
            errore(r, titolo,
                   {QStringLiteral("La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione"),
                    QStringLiteral("(modulo MG-RAEE) e la quantità consegnata a terzi è ZERO (modulo DR-RAEE)."), vuota});
        }
    }

    // The sheet: S1, S2 or S3, then S4; S5 for TRA.
    const ::Currency destinazione = s.srQta + s.qtaGiac + sommaDRScheda + ::Currency::fromInt(marcatori);
    if (origineScheda.isZero() && destinazione.isZero()) { // S1
        errore(r, titoloScheda,
               {QStringLiteral("La somma delle quantità in origine, destinazione e dei moduli MG-RAEE è ZERO."), vuota});
    } else if (origineScheda.isZero() && positivo(destinazione)) { // S2
        avviso(r, titoloScheda,
               {QStringLiteral("La somma delle quantità in origine (ricevuto + prodotto) è ZERO,"),
                QStringLiteral("mentre la somma delle quantità in destinazione e dei moduli"),
                QStringLiteral("MG-RAEE associati è DIVERSA DA ZERO."), vuota});
    } else if (!origineScheda.isZero() && destinazione.isZero()) { // S3
        avviso(r, titoloScheda,
               {QStringLiteral("La somma delle quantità in origine (ricevuto + prodotto) è DIVERSA DA ZERO,"),
                QStringLiteral("mentre la somma delle quantità in destinazione e dei moduli MG-RAEE associati è ZERO."), vuota});
    }
    if (diffOltre5(s.srQta, sommaDRScheda)) { // S4
        avviso(r, titoloScheda,
               {QStringLiteral("la quantità del rifiuto consegnato a terzi della scheda,"),
                QStringLiteral("dev'essere uguale alla somma delle quantità"),
                QStringLiteral("di tutti i moduli DR_RAEE allegati alla stessa.")});
        r.scriviConfrontoQta(QStringLiteral("Quantità consegnata"), s.srQta, QStringLiteral("Somma DR-RAEE"), sommaDRScheda);
        r.scriviDettaglio(vuota);
    }
    if (!tra) return;
    int primo = 0;
    for (int k = 0; k < 7; ++k) {
        c.traQta[size_t(k)] += s.materiali[size_t(k)];
        if (primo == 0 && positivo(s.materiali[size_t(k)])) primo = k + 1;
    }
    if (primo == 7) r.avvisoSoloAltro(titoloScheda); // S5
}

} // namespace

QString SchedaRaee::categoria() const
{
    const qint64 n = interoLetto(srRAEE);
    return n == NonIntero ? genereLetto(srRAEE) : catRaee(int(n));
}

bool controllaRaee(const Dichiarazione &d, bool &traPresente, ContestoVerifica &c)
{
    for (const SchedaRaee &s : d.raee) {
        if (!s.genereNoto()) continue;
        if (s.tra()) traPresente = true;
        controllaSchedaRaee(s, c);
    }

    // D1: a code with rows in a TRA sheet and in a CR sheet. The distinct pairs of code
    // and sheet kind, by code and kind; a code met again is in both.
    QList<QPair<QString, qint64>> coppie;
    for (const SchedaRaee &s : d.raee) {
        if (!s.genereNoto()) continue;
        qint64 tipo = std::numeric_limits<qint64>::min();   // Null: a kind of its own
        if (!s.srTipo.isNull()) interoEsatto(s.srTipo, &tipo);
        for (const RigaScheda &x : s.righe) coppie << qMakePair(x.rifCod, tipo);
    }
    std::sort(coppie.begin(), coppie.end(), [](const QPair<QString, qint64> &a, const QPair<QString, qint64> &b) {
        if (a.first != b.first) return primaDi(a.first, b.first);
        return a.second < b.second;
    });
    coppie.erase(std::unique(coppie.begin(), coppie.end()), coppie.end());
    QString precedente;
    bool primo = true;
    for (const auto &[codice, tipo] : coppie) {
        Q_UNUSED(tipo);
        if (!primo && codice == precedente) { // D1
            avviso(c.rapporto, QStringLiteral("Scheda RAEE codice rifiuto: ") + codice,
                   {QStringLiteral("Il codice CER ") + codice + QStringLiteral(" è presente sia nella scheda TRA che nella scheda CR."),
                    QStringLiteral("Verificare la correttezza del dato al fine di evitare duplicazioni."), vuota});
        } else {
            precedente = codice;
        }
        primo = false;
    }
    return !d.raee.isEmpty();
}

} // namespace verifica
