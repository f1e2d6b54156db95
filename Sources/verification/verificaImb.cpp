// The packaging sheet IMB of a declaration: its codes with their received, produced and
// module totals, the rules of the modules (M1 to M4), of each code (C1 to C7) and of
// the sheet (S1 to S5). It leaves the materials box in imbQta and raises the MG flags.
#include "lookups.h"
#include "verificaAiuti.h"
#include "verificaControlli.h"

namespace verifica {

using namespace aiuti;

namespace {

// Closes the messages below as their last line, except where a scriviConfrontoQta call follows and
// adds the compared quantities.
const QString vuota;

// What one waste code of the sheet adds up to (kg, the TE modules counted).
struct TotaliCodiceImb {
    ::Currency ricevutoPubblico, ricevutoPrivato, prodotto;
    ::Currency rtPubblico, rtPrivato, drQuantita;
    // A count, not a weight: C4 asks only whether the code has a TE module.
    int teModuli = 0;
    ::Currency mgOperazioni, mgGiacenze;
};

// One MG-IMB module: its flags, its totals for the code, rules M2, M3 and M4.
void moduloMgImb(const ModuloSezione &m, const QString &titolo, TotaliCodiceImb &t, ContestoVerifica &c)
{
    // The flags belong to the whole declaration. They are only raised here, never lowered, so one
    // module cannot undo what another found.
    FlagDichiarazione &f = c.flag;
    f.mgPresente = true;
    const ::Currency giacRecupero = m.qtaMod, giacSmaltimento = m.qtaSmalt, discarica = m.qtaDep + m.qta191;
    if (positivo(discarica)) f.mgDiscarica = true;
    // The landfill counts among D1 .. D14.
    ::Currency r13, r1r12, d15, d1d14 = discarica, operazioni;
    for (const RigaOperazione &op : m.righe) {
        // The test reads grezza while the sums use qta; a row without a positive grezza sets no
        // flag and adds nothing.
        if (!positivo(op.grezza)) continue;
        const ::Currency q = op.qta;
        // Added before the part is known, so a row that is neither recovery nor disposal still
        // counts as activity for C3 and C7, but stays out of M3 and M4.
        operazioni += q;
        const Parte parte = parteDi(op.posizione);
        if (parte == Parte::Nessuna) continue;
        if (parte == Parte::Recupero) {
            f.mgRecupero = true;
            if (codiceUrbanoAmmesso(m.rifCod, op.codice)) f.ricicloUrbanoImb = true;
            // R1 and D10 share one flag, raised here or in the disposal branch.
            if (op.codice == QLatin1String("R1")) f.mgR1D10 = true;
            (op.codice == QLatin1String("R13") ? r13 : r1r12) += q;
        } else {
            f.mgSmaltimento = true;
            if (op.codice == QLatin1String("D10")) f.mgR1D10 = true;
            (op.codice == QLatin1String("D15") ? d15 : d1d14) += q;
        }
    }
    // Added up, because a code may have several MG modules.
    t.mgOperazioni += operazioni;
    // Landfill is counted with the stocks, so a code whose only activity is landfill is still seen
    // as managed by C7 and S2.
    t.mgGiacenze += giacRecupero + giacSmaltimento + discarica;
    RapportoVerifica &r = c.rapporto;
    if (positivo(giacRecupero) && giacRecupero == giacSmaltimento) r.avvisoGiacenze(titolo); // M2
    // R13 is compared with the sum of the other recovery rows: 500 in R13 against 300 in R3 and
    // 200 in R4 raises the warning.
    if (positivo(r13) && r13 == r1r12) r.avvisoR13(titolo);                                  // M3
    // d1d14 started from the landfill, so 400 in D15 and 400 in landfill match even without
    // another disposal row.
    if (positivo(d15) && d15 == d1d14) r.avvisoD15(titolo);                                  // M4
}

} // namespace

// Returns whether the declaration has an IMB sheet, not whether it passed. Rows and modules must
// both be totalled before the code rules run, and the code loop must finish before the sheet
// rules, which use its sums. Without a sheet, imbQta and the flags are left untouched.
bool controllaImb(const Dichiarazione &d, ContestoVerifica &c)
{
    if (d.imb.isEmpty()) return false;
    const SchedaImb &s = d.imb.first();
    RapportoVerifica &r = c.rapporto;

    // The materials box: 1 .. 6 handed on, "Altro" only for S5.
    ::Currency sommaMateriali;
    for (int k = 0; k < 6; ++k) {
        // Assigned, not added, so earlier contents of these six places are replaced.
        c.imbQta[size_t(k)] = s.materiali[size_t(k)];
        sommaMateriali += s.materiali[size_t(k)];
    }
    const ::Currency altro = s.materiali[6];

    // The codes of the rows and modules, in ascending order.
    QStringList tutti;
    // Codes are taken from rows and modules alike, so a code found only in modules still gets
    // totals and is checked.
    for (const RigaScheda &x : s.righe) tutti << x.rifCod;
    for (const ModuloSezione &m : s.moduli) tutti << m.rifCod;
    const QStringList codici = ordinaDistinti(tutti);
    const QHash<QString, int> indice = indiceCodici(codici);
    // Runs parallel to codici: indice gives the position of a code in both lists.
    QList<TotaliCodiceImb> totali(codici.size());

    // Rows, by code and then in row order.
    QList<const RigaScheda *> righe;
    for (const RigaScheda &x : s.righe) righe << &x;
    // The sort has to be stable because received quantities are assigned below, not added: with
    // two rows of 100 and 40 for the same code and position 1, the later one stands and the result
    // is 40. Two produced rows of 100 and 40 add up to 140.
    std::stable_sort(righe.begin(), righe.end(), [](const RigaScheda *a, const RigaScheda *b) { return primaDi(a->rifCod, b->rifCod); });
    bool misto150106 = false, prodottoMultimateriale = false;
    for (const RigaScheda *x : righe) {
        const int i = indice.value(x->rifCod, -1);
        if (i < 0) continue;
        TotaliCodiceImb &t = totali[i];
        // Received (1 public, 2 private surface) or produced (any other, Null too); a
        // position that is not whole is neither.
        qint64 posizione = 0;
        if (!interoONullo(x->posizione, &posizione)) continue;
        // The null test comes first because a Null position belongs to the produced rows. Among
        // whole values up to 2, only 1 is public; the others go to ricevutoPrivato.
        if (!x->posizione.isNull() && posizione <= 2) {
            if (x->rifCod == QLatin1String("150106") && positivo(x->grezza)) misto150106 = true;
            (posizione == 1 ? t.ricevutoPubblico : t.ricevutoPrivato) = x->qta;
        } else {
            // Position 4 marks waste produced by treating multi-material packaging. S3 and S4
            // weigh it against the received 150106 noted above.
            if (uguale(x->posizione, 4) && positivo(x->grezza)) prodottoMultimateriale = true;
            t.prodotto += x->qta;
        }
    }

    // Modules, by code and id: M1 for the RT-IMB modules from abroad, M2 .. M4 for MG-IMB.
    QList<const ModuloSezione *> moduli;
    for (const ModuloSezione &m : s.moduli) moduli << &m;
    // Grouping by code is what lets the RT numbering restart per code; the id settles the order
    // within a code, so the numbers in messages are repeatable.
    std::sort(moduli.begin(), moduli.end(), [](const ModuloSezione *a, const ModuloSezione *b) {
        if (a->rifCod != b->rifCod) return primaDi(a->rifCod, b->rifCod);
        return a->id < b->id;
    });
    const QString radice = QStringLiteral("Scheda IMB codice rifiuto: ");
    int numeroRt = 0;
    const QString *codiceRt = nullptr;
    for (const ModuloSezione *m : moduli) {
        const int i = indice.value(m->rifCod, -1);
        if (i < 0) continue;
        TotaliCodiceImb &t = totali[i];
        switch (m->tipoMod) {
        case 1:
            // A module whose flag is neither 1 nor 2 enters neither sum, yet it still takes a
            // number and is checked by M1.
            if (uguale(m->flag, 1)) t.rtPubblico += m->qtaMod;
            else if (uguale(m->flag, 2)) t.rtPrivato += m->qtaMod;
            // Counts each RT module, not only the faulty ones: codes 150101, 150101, 150102 are
            // numbered 1, 2, 1.
            numeroRt = (codiceRt && *codiceRt == m->rifCod) ? numeroRt + 1 : 1;
            codiceRt = &m->rifCod;
            if (uguale(m->prvIstat, 0) && uguale(m->discDep, 0)) { // M1
                errore(r, radice + m->rifCod + QStringLiteral(" modulo RT-IMB n. ") + QString::number(numeroRt),
                       {QStringLiteral("E\u2019 stata indicata la provenienza estera del rifiuto"),
                        QStringLiteral("e non è stato specificato alcun tipo di trattamento nel modulo RT-IMB."), vuota});
            }
            break;
        case 2:
            t.drQuantita += m->qtaMod;
            break;
        case 3:
            ++t.teModuli;
            break;
        case 4:
            moduloMgImb(*m, radice + m->rifCod, t, c);
            break;
        default:
            break;
        }
    }

    // The codes one by one: C1 .. C7.
    ::Currency sommaDr;
    bool origineIndicata = false, gestioneMG = false;
    for (int i = 0; i < codici.size(); ++i) {
        const QString &codice = codici.at(i);
        const TotaliCodiceImb &t = totali.at(i);
        const ::Currency ricevuto = t.ricevutoPubblico + t.ricevutoPrivato;
        sommaDr += t.drQuantita;
        if (positivo(t.mgGiacenze) || positivo(t.mgOperazioni)) gestioneMG = true;
        // Gathered over all codes for S2, which needs to know only whether some origin was
        // declared.
        if (positivo(ricevuto) || !t.prodotto.isZero()) origineIndicata = true;
        const QString titolo = radice + codice;
        if (!capitoloImb(codice)) { // C1
            QStringList l;
            // The wording depends on the quantities: with nothing received in rows or RT modules,
            // the code is reported as produced, otherwise as received.
            if (!positivo(t.rtPubblico) && !positivo(ricevuto) && !positivo(t.rtPrivato))
                l << QStringLiteral("E' stato indicato un rifiuto prodotto con codice non compatibile")
                  << QStringLiteral("con i rifiuti derivanti dalla gestione degli imballaggi.");
            else
                l << QStringLiteral("E' stato indicato un rifiuto ricevuto con codice non compatibile con gli imballaggi.");
            avviso(r, titolo, l << QStringLiteral("Verificare la correttezza del codice.") << vuota);
        }
        // C2, C3 and C4 apply only to a code with no origin at all, and more than one can be
        // reported for it.
        if (t.prodotto.isZero() && ricevuto.isZero()) {
            if (positivo(t.drQuantita)) { // C2
                avviso(r, titolo,
                       {QStringLiteral("La quantità in origine (ricevuto + prodotto) è ZERO,"),
                        QStringLiteral("mentre la quantità conferita è DIVERSA DA ZERO."), vuota});
            }
            if (positivo(t.mgOperazioni)) { // C3
                avviso(r, titolo,
                       {QStringLiteral("La quantità in origine (ricevuto + prodotto) è ZERO,"),
                        QStringLiteral("mentre la somma delle attività di recupero o smaltimento"),
                        QStringLiteral("svolte nell'unità locale è DIVERSA DA ZERO."), vuota});
            }
            if (t.teModuli > 0) { // C4
                avviso(r, titolo,
                       {QStringLiteral("La quantità in origine (ricevuto + prodotto) è ZERO,"),
                        QStringLiteral("la quantità trasportata è DIVERSA DA ZERO."), vuota});
            }
        }
        // C5 and C6 keep public and private apart, so a quantity put under the wrong surface shows
        // up in both even if the overall total agrees.
        if (diffOltre5(t.ricevutoPubblico, t.rtPubblico)) { // C5
            errore(r, titolo,
                   {QStringLiteral("La quantità ricevuta da terzi da superficie pubblica dev'essere uguale"),
                    QStringLiteral("alla somma delle quantità indicate nei corrispondenti moduli RT-IMB.")});
            r.scriviConfrontoQta(QStringLiteral("Ricevuta da terzi"), t.ricevutoPubblico, QStringLiteral("Somma RT-IMB"), t.rtPubblico);
        }
        if (diffOltre5(t.ricevutoPrivato, t.rtPrivato)) { // C6
            errore(r, titolo,
                   {QStringLiteral("La quantità ricevuta da terzi da superficie privata dev'essere uguale"),
                    QStringLiteral("alla somma delle quantità indicate nei corrispondenti moduli RT-IMB.")});
            r.scriviConfrontoQta(QStringLiteral("Ricevuta da terzi"), t.ricevutoPrivato, QStringLiteral("Somma RT-IMB"), t.rtPrivato);
        }
        // TE modules do not count as management: a code with 1000 received and only a TE module is
        // still reported.
        if (positivo(ricevuto) && t.drQuantita.isZero() && t.mgOperazioni.isZero() && t.mgGiacenze.isZero()) { // C7
            errore(r, titolo,
                   {QStringLiteral("La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione"),
                    QStringLiteral("(modulo MG-IMB) e la quantità consegnata a terzi è ZERO (modulo DR-IMB)."), vuota});
        }
    }

    // The sheet: S1 .. S5.
    const QString titolo = QStringLiteral("Scheda IMB");
    // Compares the sheet's own figure with the DR modules of all codes together.
    if (diffOltre5(s.qtaTerzi, sommaDr)) { // S1
        avviso(r, titolo,
               {QStringLiteral("La quantità del rifiuto consegnato a terzi della scheda dev'essere uguale"),
                QStringLiteral("alla somma delle quantità di tutti i moduli DR-IMB allegati alla stessa.")});
        r.scriviConfrontoQta(QStringLiteral("Quantità consegnata"), s.qtaTerzi, QStringLiteral("Somma DR-IMB"), sommaDr);
    }
    // Each source must be empty for this error: the sheet's two quantities, the origin rows and
    // the MG modules. RT, DR and TE modules alone do not prevent it.
    if (s.qtaTerzi.isZero() && s.qtaGiac.isZero() && !origineIndicata && !gestioneMG) { // S2
        errore(r, titolo,
               {QStringLiteral("Dev'essere indicata almeno una tra le attività di origine e destinazione del rifiuto,"),
                QStringLiteral("oppure compilare un modulo MG-IMB."), vuota});
    }
    // S3 and S4 are mirror images, so at most one is reported; if both facts hold, or neither
    // does, the sheet passes without a message.
    if (misto150106 && !prodottoMultimateriale) { // S3
        avviso(r, titolo,
               {QStringLiteral("E\u2019 stata indicata un\u2019attività di trattamento imballaggi multimateriale,"),
                QStringLiteral("ma non è presente alcun rifiuto prodotto da tale attività nello specifico riquadro."),
                QStringLiteral("Attenzione: per i soggetti che effettuano solo attività di stoccaggio il messaggio non è significativo."),
                vuota});
    }
    if (!misto150106 && prodottoMultimateriale) { // S4
        avviso(r, titolo,
               {QStringLiteral("Non è stata indicata un\u2019attività di trattamento imballaggi multimateriale,"),
                QStringLiteral("ma sono presenti rifiuti prodotti da tale attività nello specifico riquadro."), vuota});
    }
    // Fires when "Altro" is the only material filled in, which is why it was left out of
    // sommaMateriali.
    if (sommaMateriali.isZero() && positivo(altro)) r.avvisoSoloAltro(titolo); // S5
    return true;
}

} // namespace verifica
