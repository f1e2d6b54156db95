// The end-of-life vehicle sheets AUT, ROT and FRA of a declaration: per sheet the three
// module checks (received against RT-VEIC, DR-VEIC destinations, MG-VEIC warnings and
// flags), then the rules of the sheet, V1 to V11.
#include "modFunz.h"
#include "lookups.h"
#include "verificaAiuti.h"
#include "verificaControlli.h"

namespace verifica {

using namespace aiuti;

namespace {

// Closes the text of a finding that stands alone. Findings followed by scriviConfrontoQta leave it
// out, so the two compared quantities come straight after their text.
const QString vuota;

// The modules of one kind, in the order given.
template <typename Prima>
QList<const ModuloSezione *> moduliDi(const SchedaVfu &s, std::initializer_list<qint64> tipi, Prima prima)
{
    // The pointers lead into s.moduli: they hold only while the sheet is in memory and its list of
    // modules is not changed.
    QList<const ModuloSezione *> out;
    for (const ModuloSezione &m : s.moduli)
        if (std::find(tipi.begin(), tipi.end(), m.tipoMod) != tipi.end()) out << &m;
    // std::sort does not keep the order of equal elements, so each order passed in ends with the
    // module id; otherwise two modules of one code could swap places, and with them their numbers
    // in the report.
    std::sort(out.begin(), out.end(), prima);
    return out;
}

bool perCodiceEId(const ModuloSezione *a, const ModuloSezione *b)
{
    if (a->rifCod != b->rifCod) return primaDi(a->rifCod, b->rifCod);
    return a->id < b->id;
}

// A stored materials value above 0; an empty one is not.
bool materialePositivo(const Value &v) { return !v.isNull() && positivo(nullToCur(v)); }

} // namespace

::Currency controllaModuliVfu(const SchedaVfu &s, const QString &tipo, ::Currency veicoli, ContestoVerifica &c)
{
    RapportoVerifica &r = c.rapporto;
    const QString sezione = QStringLiteral("Scheda ") + tipo;
    const QString radice = sezione + QStringLiteral(" codice rifiuto: ");

    // The working table: the received codes in code order, then the codes first met in
    // the RT-VEIC modules; it grows with the sheet.
    struct Voce {
        QString codice;
        ::Currency ricevuto, rt, dr;
        // Counts modules, not quantities: one MG-VEIC module of the code is enough to keep M5
        // away, whatever it holds.
        int mg = 0;
    };
    // The list keeps the order in which codes are added, which is the order of the M4 and M5
    // findings; the hash only finds a code's place in it.
    QList<Voce> tabella;
    QHash<QString, int> indice;
    // Finds the entry of a code, or adds it when `aggiungi` is true. The pointer returned lasts
    // until the next addition, which may move the list's elements, so it is used at once and not
    // kept across another adding call. The hash holds positions for the same reason.
    auto voce = [&](const QString &codice, bool aggiungi) -> Voce * {
        auto it = indice.constFind(codice);
        if (it != indice.constEnd()) return &tabella[it.value()];
        // DR-VEIC and MG-VEIC modules never create an entry: a code found only in them has nothing
        // received to compare and stays out of M4 and M5. V5 and V6 look at such codes against the
        // sheet's rows.
        if (!aggiungi) return nullptr;
        indice.insert(codice, int(tabella.size()));
        tabella << Voce{codice, {}, {}, {}, 0};
        return &tabella.last();
    };

    ::Currency origine;
    QList<const RigaScheda *> ricevute;
    for (const RigaScheda &x : s.righe) {
        // The origin takes every row of the sheet, whatever its position, while only the rows in
        // position 1 count as received from third parties.
        origine += x.qta;
        if (uguale(x.posizione, 1)) ricevute << &x;
    }
    std::stable_sort(ricevute.begin(), ricevute.end(), [](const RigaScheda *a, const RigaScheda *b) { return primaDi(a->rifCod, b->rifCod); });
    // Two received rows of one code (no window writes them) add up.
    for (const RigaScheda *x : ricevute) voce(x->rifCod, true)->ricevuto += x->qta;

    // Within a code the RT-VEIC modules (1) must come before DR-VEIC (2) and MG-VEIC (4), because
    // only they can add the code. For a code without received rows, a DR-VEIC module of 10 read
    // first would find no entry and its 10 would be lost, leading to a wrong M5.
    const auto moduli = moduliDi(s, {1, 2, 4}, [](const ModuloSezione *a, const ModuloSezione *b) {
        if (a->rifCod != b->rifCod) return primaDi(a->rifCod, b->rifCod);
        if (a->tipoMod != b->tipoMod) return a->tipoMod < b->tipoMod;
        return a->id < b->id;
    });
    int numeroRt = 0;
    const QString *codiceRt = nullptr;
    for (const ModuloSezione *m : moduli) {
        if (m->tipoMod == 1) {
            // The number restarts at 1 with each code, which works because the modules of a code
            // are adjacent: two modules of one code and one of the next are numbered 1, 2, 1. The
            // DR-VEIC modules are instead numbered through the whole sheet.
            numeroRt = (codiceRt && *codiceRt == m->rifCod) ? numeroRt + 1 : 1;
            codiceRt = &m->rifCod;
            if (uguale(m->flag, 0) && uguale(m->prvIstat, 0) && uguale(m->discDep, 0)) { // M1
                errore(r, radice + m->rifCod + QStringLiteral(" modulo RT-VEIC n. ") + QString::number(numeroRt),
                       {QStringLiteral("E\u2019 stata indicata la provenienza estera del rifiuto e non è stato specificato"),
                        QStringLiteral("alcun tipo di trattamento nel modulo RT-VEIC."), vuota});
            }
            // The quantity is added even when M1 was written, so that M4 does not report a
            // difference caused only by that error.
            voce(m->rifCod, true)->rt += m->qtaMod;
        } else if (Voce *v = voce(m->rifCod, false)) {
            if (m->tipoMod == 2) v->dr += m->qtaMod;
            else ++v->mg;
        }
    }

    if (tipo == QLatin1String("AUT")) {
        // Looked up without adding: a sheet without this code counts as zero received. M2 and M3
        // are independent, so zero received against a quantity of vehicles beyond the tolerance
        // gives both the warning and the error.
        const Voce *v = voce(QStringLiteral("160104"), false);
        const ::Currency ricevuto160104 = v ? v->ricevuto : ::Currency();
        if (ricevuto160104.isZero()) avviso(r, sezione, {QStringLiteral("Per il CER 160104 la quantità ricevuta è ZERO."), vuota}); // M2
        if (diffOltre5(ricevuto160104, veicoli)) { // M3
            errore(r, radice + QStringLiteral("160104"),
                   {QStringLiteral("la quantità specificata è diversa dalla somma delle quantità"),
                    QStringLiteral("indicate nei campi: precedente al 1980 e successivo al 1980."), vuota});
        }
    }

    // Codes met only in RT-VEIC modules are in the table too, with zero received, so M4 also
    // catches a module that no received row backs.
    for (const Voce &v : std::as_const(tabella)) {
        if (diffOltre5(v.ricevuto, v.rt)) { // M4
            errore(r, radice + v.codice,
                   {QStringLiteral("la quantità ricevuta da terzi dev'essere uguale"),
                    QStringLiteral("alla somma delle quantità indicate nei moduli RT-VEIC.")});
            r.scriviConfrontoQta(QStringLiteral("Ricevuta da terzi"), v.ricevuto, QStringLiteral("Somma RT-VEIC"), v.rt);
        }
        // With rt 50, dr 0 and no MG-VEIC module the code is refused; a dr other than zero or a
        // single MG-VEIC module lets it pass.
        if (v.dr.isZero() && positivo(v.rt) && v.mg == 0) { // M5
            errore(r, radice + v.codice,
                   {QStringLiteral("La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione"),
                    QStringLiteral("(modulo MG-VEIC) e la quantità consegnata a terzi è ZERO (modulo DR-VEIC)."), vuota});
        }
    }
    return origine;
}

// Sums the DR-VEIC modules for V1 to V4. The total delivered comes from the modules' own quantity,
// the split by destination from their rows: a module of 100 with recovery rows R1 30 and R3 50 and
// a disposal row of 20 gives 100 delivered, 30 energy, 50 material and 20 disposal. M6 checks that
// the two sources agree within each module.
TotaliDrVeic controllaDrVeic(const SchedaVfu &s, const QString &tipo, ContestoVerifica &c)
{
    TotaliDrVeic t;
    RapportoVerifica &r = c.rapporto;
    const QString radice = QStringLiteral("Scheda ") + tipo + QStringLiteral(" codice rifiuto: ");
    int numero = 0; // across the codes of the sheet
    for (const ModuloSezione *m : moduliDi(s, {2}, perCodiceEId)) {
        ::Currency righe;
        for (const RigaOperazione &op : m->righe) {
            // Added before the position is judged: a row that belongs to neither recovery nor
            // disposal still counts for M6, but enters none of the totals used by V2 to V4.
            righe += op.qta;
            const Parte parte = parteDi(op.posizione);
            // Only R1 is energy recovery; every other code in a recovery position, R13 included,
            // goes to material recovery, as the text of V3 says (R2 to R13).
            if (parte == Parte::Recupero) (op.codice == QLatin1String("R1") ? t.recuperoEnergiaDR : t.recuperoMateriaDR) += op.qta;
            else if (parte == Parte::Smaltimento) t.smaltimentoDR += op.qta;
        }
        ++numero;
        t.sommaDRVeic += m->qtaMod;
        if (diffOltre5(m->qtaMod, righe)) { // M6
            avviso(r, radice + m->rifCod + QStringLiteral(" modulo DR-VEIC n. ") + QString::number(numero),
                   {QStringLiteral("la quantità conferita nell'anno dev'essere uguale alla somma"),
                    QStringLiteral("delle quantità conferite ripartite per destinazione del rifiuto.")});
            r.scriviConfrontoQta(QStringLiteral("q.ta conferita"), m->qtaMod, QStringLiteral("Somma q.ta"), righe);
        }
    }
    return t;
}

::Currency controllaMgVeic(const SchedaVfu &s, const QString &titolo, ContestoVerifica &c)
{
    ::Currency totaleMG;
    // The flags are only raised here, never lowered, so they gather what is found over all the
    // vehicle sheets of the declaration.
    FlagDichiarazione &f = c.flag;
    RapportoVerifica &r = c.rapporto;
    // In module-id order, each module with its rows.
    for (const ModuloSezione *m : moduliDi(s, {4}, [](const ModuloSezione *a, const ModuloSezione *b) { return a->id < b->id; })) {
        f.mgPresente = true;
        const ::Currency discarica = m->qtaDep + m->qta191;
        totaleMG += m->qtaMod + m->qtaSmalt + discarica;
        // The two landfill quantities also open the d1d14 sum below, so landfill weighs in M9 even
        // when the module has no D1 to D14 row.
        if (positivo(discarica)) f.mgDiscarica = true;
        ::Currency r1r12, r13, d1d14 = discarica, d15;
        for (const RigaOperazione &op : m->righe) {
            // A row not above 0 is skipped whole: it adds nothing to the total and raises no flag.
            if (!positivo(op.qta)) continue;
            totaleMG += op.qta;
            const Parte parte = parteDi(op.posizione);
            // The total has already taken the row; without a part it can be assigned to neither
            // recovery nor disposal.
            if (parte == Parte::Nessuna) continue;
            if (parte == Parte::Recupero) {
                f.mgRecupero = true;
                if (op.codice == QLatin1String("R1")) f.mgR1D10 = true;
                (op.codice == QLatin1String("R13") ? r13 : r1r12) += op.qta;
            } else {
                f.mgSmaltimento = true;
                if (op.codice == QLatin1String("D10")) f.mgR1D10 = true;
                (op.codice == QLatin1String("D15") ? d15 : d1d14) += op.qta;
            }
        }
        const QString t = titolo + QStringLiteral(" codice: ") + m->rifCod;
        if (positivo(m->qtaMod) && m->qtaMod == m->qtaSmalt) r.avvisoGiacenze(t); // M7
        // Exact equality, without the tolerance of the other comparisons. R3 40 and R13 40 give
        // the warning; R13 40 alone does not, since r1r12 is 0. M9 works alike: landfill 25 and
        // D15 25 are enough.
        if (positivo(r13) && r13 == r1r12) r.avvisoR13(t);                     // M8
        if (positivo(d15) && d15 == d1d14) r.avvisoD15(t);                     // M9
    }
    return totaleMG;
}

// Runs the module checks of each sheet first, since V1 to V4 and V7 to V10 need their sums. The
// result tells whether the declaration has any vehicle sheet, a skipped one included, not whether
// the sheets passed; the findings are in the report.
bool controllaVfu(const Dichiarazione &d, ContestoVerifica &c)
{
    RapportoVerifica &r = c.rapporto;
    for (const SchedaVfu &s : d.vfu) {
        if (s.vfuTipo == NonIntero) continue;   // no kind: its kind's error stands for it
        const QString tipo = s.vfuTipo == 1 ? QStringLiteral("AUT") : s.vfuTipo == 2 ? QStringLiteral("ROT") : QStringLiteral("FRA");
        const bool aut = tipo == QLatin1String("AUT"), fra = tipo == QLatin1String("FRA");
        const QString titolo = QStringLiteral("Scheda ") + tipo;
        const ::Currency veicoli = aut ? s.qtaPre80 + s.qtaPost80 : ::Currency();

        const ::Currency origine = controllaModuliVfu(s, tipo, veicoli, c);
        const TotaliDrVeic dr = controllaDrVeic(s, tipo, c);

        // V1 .. V4: the boxes of the sheet against the DR-VEIC modules.
        const QString riepilogo = QStringLiteral("RIEPILOGO ATTIVITA' per la gestione è diversa dalla somma delle quantità");
        const QString cer = QStringLiteral("di tutti i CER riportati nei moduli DR-VEIC allegati alla scheda,");
        const QString sommaDr = QStringLiteral("Somma DR-VEIC");
        if (diffOltre5(s.qtaTerzi, dr.sommaDRVeic)) { // V1
            avviso(r, titolo,
                   {QStringLiteral("la quantità del rifiuto consegnato a terzi della scheda,"),
                    QStringLiteral("dev'essere uguale alla somma delle quantità"),
                    QStringLiteral("di tutti moduli DR-VEIC allegati alla stessa.")});
            r.scriviConfrontoQta(QStringLiteral("Quantità consegnata"), s.qtaTerzi, sommaDr, dr.sommaDRVeic);
        }
        if (diffOltre5(s.qtaSmalt, dr.smaltimentoDR)) { // V2
            avviso(r, titolo,
                   {QStringLiteral("la quantità a smaltimento svolta presso terzi indicata in"), riepilogo, cer,
                    QStringLiteral("indicate come avviate a smaltimento (da D1 a D15).")});
            r.scriviConfrontoQta(QStringLiteral("Quantità a smaltimento"), s.qtaSmalt, sommaDr, dr.smaltimentoDR);
        }
        if (diffOltre5(s.qtaRecMat, dr.recuperoMateriaDR)) { // V3
            avviso(r, titolo,
                   {QStringLiteral("la quantità a recupero di materia svolta presso terzi indicata in"), riepilogo, cer,
                    QStringLiteral("indicate come avviate alle operazioni di recupero (da R2 a R13).")});
            r.scriviConfrontoQta(QStringLiteral("Q.ta a recupero materia"), s.qtaRecMat, sommaDr, dr.recuperoMateriaDR);
        }
        if (diffOltre5(s.qtaRecEner, dr.recuperoEnergiaDR)) { // V4
            avviso(r, titolo,
                   {QStringLiteral("la quantità a recupero di energia svolta presso terzi indicata in"), riepilogo, cer,
                    QStringLiteral("indicate come avviate alle operazioni di recupero R1.")});
            r.scriviConfrontoQta(QStringLiteral("Q.ta a recupero energia"), s.qtaRecEner, sommaDr, dr.recuperoEnergiaDR);
        }

        // The sheet rows of each code, as stored: only their zero and sign matter.
        QHash<QString, ::Currency> righeCodice;
        // Codes without rows are absent from the hash and read back below as a zero Currency, so a
        // missing code and one whose rows sum to zero are treated alike.
        for (const RigaScheda &x : s.righe) righeCodice[x.rifCod] += x.grezza;

        // V5: a code delivered (DR-VEIC) or carried (TE-VEIC) without sheet rows, by code
        // and kind.
        QList<QPair<QString, qint64>> consegne;
        for (const ModuloSezione &m : s.moduli)
            if (m.tipoMod == 2 || m.tipoMod == 3) consegne << qMakePair(m.rifCod, m.tipoMod);
        std::sort(consegne.begin(), consegne.end(), [](const QPair<QString, qint64> &a, const QPair<QString, qint64> &b) {
            if (a.first != b.first) return primaDi(a.first, b.first);
            return a.second < b.second;
        });
        // std::unique drops only adjacent repeats, hence the sort before it. Two DR-VEIC modules
        // of a code give one warning; a DR-VEIC and a TE-VEIC module give two, each with its own
        // text.
        consegne.erase(std::unique(consegne.begin(), consegne.end()), consegne.end());
        for (const auto &[codice, tipoMod] : std::as_const(consegne)) {
            if (!righeCodice.value(codice).isZero()) continue;
            avviso(r, titolo + QStringLiteral(" codice rifiuto: ") + codice,
                   {QStringLiteral("la quantità in origine (ricevuto + prodotto) è ZERO"),
                    tipoMod == 2 ? QStringLiteral("mentre la quantità conferita è DIVERSA DA ZERO.")
                                 : QStringLiteral("mentre la quantità trasportata è DIVERSA DA ZERO."),
                    vuota});
        }

        // V6: a code managed in the unit (MG-VEIC rows above 0) without sheet rows.
        QHash<QString, ::Currency> gestito;
        for (const ModuloSezione &m : s.moduli) {
            if (m.tipoMod != 4) continue;
            ::Currency &g = gestito[m.rifCod];
            for (const RigaOperazione &op : m.righe) g += op.grezza;
        }
        QStringList codiciMg = gestito.keys();
        // The keys of a QHash come in no fixed order; sorting them keeps the report the same from
        // run to run.
        std::sort(codiciMg.begin(), codiciMg.end(), primaDi);
        for (const QString &codice : std::as_const(codiciMg)) {
            if (!righeCodice.value(codice).isZero() || !positivo(gestito.value(codice))) continue;
            avviso(r, titolo + QStringLiteral(" codice rifiuto: ") + codice,
                   {QStringLiteral("la quantità in origine (ricevuto + prodotto) è ZERO"),
                    QStringLiteral("mentre la somma delle attività di recupero o smaltimento"),
                    QStringLiteral("svolte nell'unità locale è DIVERSA DA ZERO."), vuota});
        }

        ::Currency destinazione = s.qtaProprio + s.qtaSmalt + s.qtaRecMat + s.qtaRecEner;
        // In a FRA sheet qtaPost80 counts as a destination; in an AUT sheet the same field is part
        // of the vehicles compared by M3.
        if (fra) destinazione += s.qtaPost80;
        ::Currency giacenza = s.qtaGiac;
        if (aut) giacenza += s.qta104;

        const ::Currency totaleMG = controllaMgVeic(s, titolo, c);

        // qtaTerzi and the three boxes checked against the DR-VEIC rows can describe the same
        // waste, so a delivered 100 may weigh 200 here. This does no harm as long as the sum is
        // only tested for zero and sign.
        const ::Currency uscite = s.qtaTerzi + destinazione;
        if (origine.isZero()) {
            // Stock or MG-VEIC quantities alone keep V7 away: with no origin, no outgoing quantity
            // and a stock of 5, none of V7, V8 and V10 is written.
            if ((uscite + giacenza + totaleMG).isZero()) { // V7
                errore(r, titolo,
                       {QStringLiteral("La somma delle quantità in origine, destinazione,"),
                        QStringLiteral("riepilogo attività e dei moduli MG-VEIC è ZERO."), vuota});
            }
            if (positivo(uscite)) { // V8
                avviso(r, titolo,
                       {QStringLiteral("La somma delle quantità in origine (ricevuto + prodotto) è ZERO,"),
                        QStringLiteral("mentre la somma delle quantità in destinazione e riepilogo"),
                        QStringLiteral("attività svolta in proprio/presso terzi è DIVERSA DA ZERO."), vuota});
            }
        } else if (uscite.isZero()) { // V9
            avviso(r, titolo,
                   {QStringLiteral("La somma delle quantità in origine (ricevuto + prodotto) è DIVERSA DA ZERO,"),
                    QStringLiteral("mentre la somma delle quantità in destinazione e riepilogo"),
                    QStringLiteral("attività svolta in proprio/presso terzi è ZERO."), vuota});
        }
        // Stands outside the chain above and leaves out qtaTerzi: an origin of 100 with 100
        // delivered and nothing else filled in passes V9 but is warned here. An entirely empty
        // sheet gets both V7 and V10.
        if ((destinazione + giacenza + totaleMG).isZero()) { // V10
            avviso(r, titolo,
                   {QStringLiteral("La somma delle quantità in riepilogo attività"),
                    QStringLiteral("e dei moduli MG-VEIC è ZERO."), vuota});
        }
        // Position, from 1, of the first material above 0 among the first eight; 0 when there is
        // none. As the loop stops there, 8 means that the first seven are not above 0.
        int primo = 0;
        for (int k = 0; k < 8 && primo == 0; ++k)
            if (materialePositivo(s.materiali[size_t(k)])) primo = k + 1;
        const Value &nove = s.materiali[8];
        bool quantita = true;
        // The ninth value must be stored and be zero; an empty one gives no warning. The order of
        // the tests matters: nullToCur receives `quantita` by address, so it has to run before the
        // flag is read.
        if (primo == 8 && !nove.isNull() && nullToCur(nove, &quantita).isZero() && quantita) r.avvisoSoloAltro(titolo); // V11
    }
    return !d.vfu.isEmpty();
}

} // namespace verifica
