/*
 * Checks one declaration already held in memory and writes errors and warnings to the report in
 * the context. verificaDichiarazione runs the sections in a fixed order, because they talk to one
 * another through that context: the RIF modules raise flags and fill totals which the MAT, SA-AUT
 * and SA-RIC checks read afterwards. Within a RIF sheet, the modules are summed first and the
 * sheet's own quantities are then compared with those sums. Most rules are independent tests that
 * add a message and go on, so one sheet can collect several. Nothing here changes the declaration
 * or reads the database.
 */
#include "verificaControlli.h"
#include "itformat.h"
#include "lookups.h"
#include "modFunz.h"
#include "verificaAiuti.h"

namespace verifica {

namespace {

// The closing line of a message, passed as its last detail. Messages that go on to
// scriviConfrontoQta leave it out, so that the compared figures follow the text directly.
const QString vuota;

void dettagli(RapportoVerifica &r, const QStringList &righe)
{
    for (const QString &s : righe) r.scriviDettaglio(s);
}

// Writes the title before the details, an order that dettagli relies on because it adds lines
// without naming the message they belong to. avviso does the same for warnings, so the choice
// between the two helpers is the choice of severity.
void errore(RapportoVerifica &r, const QString &titolo, const QStringList &righe)
{
    r.scriviErrore(titolo);
    dettagli(r, righe);
}

void avviso(RapportoVerifica &r, const QString &titolo, const QStringList &righe)
{
    r.scriviAvviso(titolo);
    dettagli(r, righe);
}

// Strictly above zero. This is not the opposite of isZero: a negative quantity passes neither
// test, so a rule written with positivo and one written with isZero treat it differently. Keep the
// test a rule already uses when changing it.
bool positivo(::Currency q) { return q > ::Currency(); }

// The operations whose recovery on an urban-fraction code counts as recycling.
bool operazioneRiciclo(const QString &op)
{
    return op == QLatin1String("R3") || op == QLatin1String("R4") || op == QLatin1String("R5") || op == QLatin1String("R9")
        || op == QLatin1String("R12") || op == QLatin1String("R13");
}

} // namespace

// Clears what belongs to one declaration. The checks in this file raise flags and do not lower
// them, and verificaDichiarazione does not call this itself, so it has to run before each
// declaration; otherwise an MG module of the previous one would still count through mgPresente.
// Values such as annoDichiarazione, codiciVeicolo and sitoComuni are left as they are.
void ContestoVerifica::azzera()
{
    flag = FlagDichiarazione();
    matQta.fill(::Currency());
    imbQta.fill(::Currency());
    traQta.fill(::Currency());
    gestioneUL = false;
    progressivoScheda = 0;
}

// ---- Urban recycling codes ------------------------------------------------------------

const QStringList &codiciUrbani()
{
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned. The codes are plain six-digit texts without spaces, the form rifCod must have
    // to match.
    static const QStringList codici{
        QStringLiteral("200102"), QStringLiteral("150107"), QStringLiteral("191205"), QStringLiteral("200139"),
        QStringLiteral("150102"), QStringLiteral("191204"), QStringLiteral("200108"), QStringLiteral("200201"),
        QStringLiteral("200302"), QStringLiteral("200101"), QStringLiteral("150101"), QStringLiteral("191201"),
        QStringLiteral("150103"), QStringLiteral("200138"), QStringLiteral("191207"), QStringLiteral("200137"),
        QStringLiteral("191206"), QStringLiteral("200140"), QStringLiteral("150104"), QStringLiteral("191202"),
        QStringLiteral("191203"), QStringLiteral("200110"), QStringLiteral("200111"), QStringLiteral("150109"),
        QStringLiteral("191208"), QStringLiteral("200307"), QStringLiteral("200303"), QStringLiteral("200125"),
        QStringLiteral("200126"), QStringLiteral("150105"), QStringLiteral("150106")};
    return codici;
}

// Both conditions must hold: the operation is one of the recycling ones and the code is in the
// urban list. For example 200101 with R3 is accepted, while 200101 with R1 and 170405 with R3 are
// not. moduloMG uses the answer to raise ricicloUrbanoRif.
bool codiceUrbanoAmmesso(const QString &codice, const QString &operazione)
{
    if (!operazioneRiciclo(operazione)) return false;
    return codiciUrbani().contains(codice, Qt::CaseSensitive);
}

// ---- The declaration ------------------------------------------------------------------

void verificaDichiarazione(const Dichiarazione &d, ContestoVerifica &c)
{
    // The order matters from here on. controllaMat needs mgRecuperoMateria from controllaRif,
    // controllaSaAut needs the MG flags and the presence of vehicle and TRA sheets, controllaSaRic
    // needs autRiciclo from controllaSaAut, and controllaIncroci needs the MAT quantities copied
    // by controllaMat.
    controllaAttivita(d, c);                                  // 1
    const bool rif = controllaRif(d, c);                      // 2
    controllaMat(d, c);                                       // 3
    const bool intermediazione = controllaInt(d, c);          // 4
    const bool imb = controllaImb(d, c);                      // 5
    const bool vfuPresente = controllaVfu(d, c);              // 6
    bool traPresente = false;
    // traPresente is filled by this call and is distinct from the returned value: a declaration
    // can have RAEE data without a TRA sheet, and it is the TRA sheet that the SA-AUT rules ask
    // about.
    const bool raee = controllaRaee(d, traPresente, c);       // 7
    // A MAT sheet, SA-AUT sheets or SA-RIC sheets do not count as content here. With none of the
    // five sections present, a single error replaces the authorisation, recycling and cross
    // checks, which would have nothing to be compared with.
    if (!rif && !intermediazione && !imb && !vfuPresente && !raee) {
        controllaSoloAnagrafica(c);                           // 8
    } else {
        controllaSaAut(d, vfuPresente, traPresente, c);       // 9
        controllaSaRic(d, c);                                 // 10
        controllaIncroci(c);                                  // 11
    }
    // Outside the branch on purpose: stored values that were refused or do not fit the export file
    // are reported for a declaration with registry data alone as well.
    controllaRifiutati(d, c);
    controllaFuoriMisura(d, c);
}

// The title and the lines were prepared when the declaration was read. The list is copied before
// the closing line is added, because the declaration is constant here and must stay as it was
// read.
void controllaRifiutati(const Dichiarazione &d, ContestoVerifica &c)
{
    for (const ValoreRifiutato &v : d.rifiutati) errore(c.rapporto, v.dove, QStringList(v.righe) << vuota);
}

// Turns each value the export file cannot hold into an error made of the value and its field, the
// reason, the remedy and the closing line. For a field X holding the number 12 the first line
// begins: il valore 12 del campo "X".
void controllaFuoriMisura(const Dichiarazione &d, ContestoVerifica &c)
{
    for (const ValoreFuoriMisura &v : d.fuoriMisura) {
        const QString campo = QStringLiteral(" del campo \"") + v.campo + QLatin1Char('"');
        const bool testo = v.difetto.testo;
        // A value that is not text is printed bare; text is put in quotes so that leading or
        // trailing spaces can be seen. The noun follows the form of the field: testo for free
        // text, codice for a code, valore for the other forms.
        const QString valore = !testo ? QStringLiteral("il valore ") + v.difetto.valore
                               : v.forma == tracciato::Forma::Testo
                                   ? QStringLiteral("il testo \"") + v.difetto.valore + QLatin1Char('"')
                                   : v.forma == tracciato::Forma::Codice
                                         ? QStringLiteral("il codice \"") + v.difetto.valore + QLatin1Char('"')
                                         : QStringLiteral("il valore \"") + v.difetto.valore + QLatin1Char('"');
        // The full stop after the reason is added here, so motivo must be worded without one.
        QStringList righe{valore + campo + QStringLiteral(" non può essere scritto nel file di esportazione:"),
                          v.difetto.motivo + QLatin1Char('.')};
        righe << v.rimedio;
        errore(c.rapporto, v.dove, righe << vuota);
    }
}

// Stands in place of the checks, as its own text tells the user that the declaration was not
// verified. verificaDichiarazione does not call it; the caller chooses between the two.
void segnalaLuogoSconosciuto(ContestoVerifica &c)
{
    errore(c.rapporto, QStringLiteral("Scheda SA1"),
           {QStringLiteral("Comune dell'unità locale non presente in archivio:"),
            QStringLiteral("la dichiarazione non è stata verificata e non può essere esportata."), vuota});
}

// ---- SA1 and MAT --------------------------------------------------------------------------

void controllaAttivita(const Dichiarazione &d, ContestoVerifica &c)
{
    if (!d.attCod.isEmpty()) return;
    errore(c.rapporto, QStringLiteral("Scheda SA1"),
           {QStringLiteral("Codice ISTAT dell'attività prevalente nell'unità locale errato o mancante."), vuota});
}

// Checks the MAT sheet and copies its 24 quantities into the context. The copy is completed before
// the early return, so controllaIncroci finds the values of this declaration even when the sheet
// is empty.
void controllaMat(const Dichiarazione &d, ContestoVerifica &c)
{
    bool qualcuna = false;
    for (int i = 0; i < 24; ++i) {
        c.matQta[size_t(i)] = d.matQta[size_t(i)];
        if (positivo(d.matQta[size_t(i)])) qualcuna = true;
    }
    if (!qualcuna) return;
    const QString titolo = QStringLiteral("Scheda MAT");
    // The flag is raised in moduloMG by a recovery row above zero other than R1 and R10, so energy
    // recovery alone does not justify a MAT sheet, while R13 alone does.
    if (!c.flag.mgRecuperoMateria) {
        errore(c.rapporto, titolo,
               {QStringLiteral("E' stata compilata la scheda MAT, ma non è presente nessun modulo MG con attività"),
                QStringLiteral("di recupero: si ricorda che la scheda MAT può essere compilata solo da soggetti"),
                QStringLiteral("che svolgono attività di recupero di rifiuti."), vuota});
    }
    // Index 23, the last box, is the one for other materials. The warning is given when it is
    // filled and the 23 boxes before it, indexes 0 to 22, hold nothing above zero.
    bool altri = false;
    for (int i = 0; i < 23; ++i)
        if (positivo(c.matQta[size_t(i)])) altri = true;
    if (positivo(c.matQta[23]) && !altri) c.rapporto.avvisoSoloAltro(titolo);
}

void controllaSoloAnagrafica(ContestoVerifica &c)
{
    errore(c.rapporto, QStringLiteral("Scheda SA1"),
           {QStringLiteral("La dichiarazione contiene solo la sezione anagrafica."),
            QStringLiteral("Dev'essere almeno valorizzata una scheda delle sezioni Rifiuto"),
            QStringLiteral("o Intermediazione o V.F.U. o Imballaggi o R.A.E.E."), vuota});
}

// Warns when the same material has a quantity both in the MAT sheet and in the secondary materials
// box of a TRA or IMB sheet, since it may have been declared twice. The amounts are not compared:
// being above zero on both sides is enough.
void controllaIncroci(ContestoVerifica &c)
{
    // The pairs are numbered from 1, as box number and MAT number, and are turned into indexes
    // here: {1, 9} compares box[0] with matQta[8]. The first pair filled on both sides ends the
    // search, so several shared materials still give one warning. The seventh box has no pair and
    // is not compared.
    auto entrambe = [&](const std::array<::Currency, 7> &box, std::initializer_list<std::pair<int, int>> coppie) {
        for (const auto &[b, m] : coppie)
            if (positivo(box[size_t(b - 1)]) && positivo(c.matQta[size_t(m - 1)])) return true;
        return false;
    };
    if (entrambe(c.traQta, {{1, 9}, {2, 7}, {3, 8}, {4, 10}, {5, 12}, {6, 16}})) {
        avviso(c.rapporto, QStringLiteral("Scheda MAT e riquadro materiali secondari in scheda TRA-RAEE"),
               {QStringLiteral("Sono presenti quantità per uno stesso materiale sia nella scheda MAT"),
                QStringLiteral("che nel riquadro relativo ai materiali presente nella scheda TRA della"),
                QStringLiteral("Comunicazione gestori di apparecchiature elettriche ed elettroniche."),
                QStringLiteral("Verificare la correttezza del dato al fine di evitare duplicazioni."), vuota});
    }
    // This table is not the TRA one with another title: box 2 goes with MAT 8 here and with MAT 7
    // there, and boxes 3, 4 and 6 differ too. Change the two lists separately.
    if (entrambe(c.imbQta, {{1, 9}, {2, 8}, {3, 7}, {4, 11}, {5, 12}, {6, 13}})) {
        avviso(c.rapporto, QStringLiteral("Scheda MAT e riquadro materiali secondari in scheda IMB"),
               {QStringLiteral("Sono presenti quantità per uno stesso materiale sia nella scheda MAT"),
                QStringLiteral("che nel riquadro relativo ai materiali presente nella scheda Imballaggi,"),
                QStringLiteral("sezione gestori degli impianti."),
                QStringLiteral("Verificare la correttezza del dato al fine di evitare duplicazioni."), vuota});
    }
}

// ---- RIF modules ---------------------------------------------------------------------------

namespace {

// Rules for an RT module with province 0, which is read as foreign origin; q is the quantity
// received. Besides the module it depends on c.gestioneUL, which controllaRif must have set for
// the current sheet before the modules are checked.
void regoleRT(const ModuloRif &m, ::Currency q, const QString &titolo, ContestoVerifica &c)
{
    RapportoVerifica &r = c.rapporto;
    // With the private origin box ticked, a province of 0 means that the place is missing and not
    // that the waste came from abroad. The error says so, and the return keeps the foreign-origin
    // rules below from adding messages that do not apply.
    if (m.privati.toBool()) {
        errore(r, titolo,
               {QStringLiteral("Nel modulo RT è stato indicato che i rifiuti provengono da Provati,"),
                QStringLiteral("ma non sono stati specificati correttamente Provincia e Comune di provenienza."), vuota});
        return;
    }
    // k counts the treatments indicated and t adds them up. With qtaDep 10, qtaInc 5 and the
    // others at zero, k is 2 and t is 15.
    int k = 0;
    ::Currency t;
    for (const ::Currency x : {m.qtaDep, m.qta191, m.qtaInc, m.qtaDisc, m.qtaSmalt}) {
        if (positivo(x)) {
            ++k;
            t += x;
        }
    }
    // The expected sum depends on the sheet. If it declares recovery or disposal in the local
    // unit, the treatments must match the quantity received, so 100 received with 60 treated is an
    // error when diffOltre5 finds them apart. If it declares neither, no treatment may be filled
    // in at all, and a sum of zero passes silently.
    if (c.gestioneUL) {
        if (diffOltre5(q, t)) {
            errore(r, titolo,
                   {QStringLiteral("E' stata indicata la provenienza estera del rifiuto e un'attività di recupero e/o smaltimento"),
                    QStringLiteral("nell'unità locale e la quantità ricevuta dall'estero nell'anno non corrisponde"),
                    QStringLiteral("alla somma delle quantità relative alle attività di trattamento."), vuota});
        }
    } else if (positivo(t)) {
        errore(r, titolo,
               {QStringLiteral("E' stata indicata la provenienza estera del rifiuto e il tipo di trattamento nel modulo RT,"),
                QStringLiteral("ma non è valorizzata una quantità in recupero e/o smaltimento svolta nell'unità locale."),
                QStringLiteral("Si rammenta che il tipo di trattamento va compilato solo se si effettuano attività di"),
                QStringLiteral("gestione sul rifiuto ricevuto."), vuota});
    }
    // Independent of the sums above: even when they match, two or more treatments in one module
    // call for separate RT modules, one for each activity.
    if (k > 1) {
        avviso(r, titolo,
               {QStringLiteral("Si rammenta che qualora, su un rifiuto ricevuto da un fornitore estero, il gestore svolga"),
                QStringLiteral("più attività, dovrà compilare più moduli RT, riferiti al medesimo rifiuto e al medesimo"),
                QStringLiteral("conferitore, ma distinti in relazione all'attività."), vuota});
    }
}

// Rules for a DR module with province 0, read as delivery abroad. Unlike regoleRT it does not look
// at gestioneUL, because the treatment takes place at the destination: the sum of the five
// activities has to match the quantity delivered whatever the local unit does.
void regoleDR(const ModuloRif &m, ::Currency q, const QString &titolo, ContestoVerifica &c)
{
    RapportoVerifica &r = c.rapporto;
    int k = 0;
    ::Currency t;
    for (const ::Currency x : {m.qtaDep, m.qta191, m.qtaInc, m.qtaDisc, m.qtaSmalt}) {
        t += x;
        if (positivo(x)) ++k;
    }
    if (diffOltre5(q, t)) {
        errore(r, titolo,
               {QStringLiteral("La quantità conferita all'estero nell'anno dev'essere uguale alla somma"),
                QStringLiteral("delle quantità relative alle attività svolte a destinazione.")});
        r.scriviConfrontoQta(QStringLiteral("Conferita"), q, QStringLiteral("Qta attività svolta a destinazione"), t);
    }
    if (k > 1) {
        avviso(r, titolo,
               {QStringLiteral("Si rammenta che laddove il rifiuto conferito all’estero sia destinato a diverse attività"),
                QStringLiteral("(recupero di materia, recupero di energia, incenerimento, smaltimento in discarica, altre operazioni di smaltimento),"),
                QStringLiteral("il dichiarante dovrà compilare più moduli DR, riferiti al medesimo rifiuto e al medesimo destinatario,"),
                QStringLiteral("ma distinti per ogni attività."), vuota});
    }
}

// One MG module: its rows, its totals and flags, then rules MG1 to MG17.
void moduloMG(const SchedaRif &s, const ModuloRif &m, const QString &titolo, qint64 impianto, TotaliModuliRif &t,
              ContestoVerifica &c)
{
    // Three scopes meet here. The flags in f last for the whole declaration, the totals in t cover
    // the current sheet and are added to by each of its MG modules, and the local sums and
    // booleans describe this module alone. The rules below use the local ones.
    FlagDichiarazione &f = c.flag;
    ::Currency recupero, smaltimento, r1, r3, r10, r12, r13, d10, d15;
    bool incenerimento = false, r2r9 = false, d8d9d14 = false;
    for (const RigaOperazione &op : m.righe) {
        const ::Currency x = op.qta;
        // A row at zero or below is treated as not filled in, so it neither raises a flag nor
        // counts as an activity for the plant type rules.
        if (!positivo(x)) continue;
        const QString &cod = op.codice;
        const aiuti::Parte parte = aiuti::parteDi(op.posizione);
        // The position of the row, not its code, decides whether it is recovery or disposal. A
        // position that belongs to neither part is left out of the totals.
        if (parte == aiuti::Parte::Nessuna) continue;
        if (parte == aiuti::Parte::Recupero) {
            f.mgRecupero = true;
            recupero += x;
            // Tested for each recovery row, with the waste code of the sheet and the operation of
            // the row. The flag is what rules R2 and R4 of controllaSaRic look for.
            if (codiceUrbanoAmmesso(s.rifCod, cod)) f.ricicloUrbanoRif = true;
            if (cod == QLatin1String("R1")) {
                r1 = x;
                incenerimento = true;
            } else if (cod == QLatin1String("R10")) {
                r10 = x;
            } else {
                // R1 and R10 have been dealt with above, so what remains, R13 included, counts as
                // recovery of material and permits a MAT sheet.
                f.mgRecuperoMateria = true;
                if (cod == QLatin1String("R13")) {
                    r13 += x;
                    // R13 and D15, the storage operations, are summed together over the sheet.
                    // Rule S19 uses this total to recognise a declarant who only stores the waste
                    // before passing it on.
                    t.sommaR13D15 += x;
                } else {
                    if (cod == QLatin1String("R3")) r3 += x;
                    if (cod == QLatin1String("R12")) r12 += x;
                }
                // Since R1 and R10 do not reach this line, excluding R11, R12 and R13 leaves R2 to
                // R9, the range named in the message of rule MG5.
                if (cod != QLatin1String("R11") && cod != QLatin1String("R12") && cod != QLatin1String("R13")) r2r9 = true;
            }
        } else {
            f.mgSmaltimento = true;
            smaltimento += x;
            if (cod == QLatin1String("D15")) {
                d15 += x;
                t.sommaR13D15 += x;
            } else if (cod == QLatin1String("D10")) {
                d10 += x;
                incenerimento = true;
            } else if (cod == QLatin1String("D8") || cod == QLatin1String("D9") || cod == QLatin1String("D14")) {
                d8d9d14 = true;
            }
        }
    }
    // Landfill quantities are held in two fields of the module and not in its rows. They are added
    // to the disposal total of the sheet but kept out of smaltimento: with D15 at 5 and qtaDep at
    // 20, smaltimento is 5 and sommaSmaltimentoMG grows by 25.
    const ::Currency discarica = m.qtaDep + m.qta191;
    t.sommaRecuperoMG += recupero;
    t.sommaSmaltimentoMG += smaltimento + discarica;
    // In an MG module these two fields hold the operator's stock, to be recovered and to be
    // disposed of. In RT and DR modules the same fields hold the module quantity and a treatment
    // quantity, so their meaning depends on tipoMod.
    const ::Currency giacRecupero = m.qtaMod, giacSmaltimento = m.qtaSmalt;
    t.giacenzaMG += giacRecupero + giacSmaltimento;
    if (incenerimento) f.mgR1D10 = true;
    if (positivo(discarica)) f.mgDiscarica = true;
    // True when R10 is the whole of recovery and disposal. R10 at 8 with nothing else gives 8 ==
    // 8; adding R3 at 2 makes recupero 10 and the answer false. In this case the plant type may be
    // left out (MG7), and giving one draws a warning (MG8).
    const bool soloR10 = positivo(r10) && r10 == recupero + smaltimento;

    RapportoVerifica &r = c.rapporto;
    // Remembers that one of MG1, MG3, MG4, MG5 or MG6 has already objected to the plant type. A
    // type of 0 differs from the types they ask for, so they fire for a missing type too, and MG7
    // would then repeat the complaint. MG2 does not set it because it requires type 21, with which
    // MG7 cannot fire.
    bool incongruenza = false;
    const qint64 p = impianto;
    // A plant type that is not whole is no type: neither one the rules ask for nor another
    // one (its value is an error of its own).
    const bool tipoNoto = p != NonIntero;
    if (tipoNoto && positivo(discarica) && p != 21) { // MG1
        incongruenza = true;
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata un'attività di deposito in discarica, ma è stata scelta"),
                QStringLiteral("una tipologia di impianto diversa da \"Discarica\""), vuota});
    }
    // The reverse of MG1. No test of tipoNoto is needed where a rule asks for equality with a
    // listed type, as here and in MG13, MG14, MG15 and MG17; the rules that ask for a difference
    // need it, since a value that is not whole would differ from every type.
    if (!positivo(discarica) && p == 21) { // MG2
        avviso(r, titolo,
               {QStringLiteral("E' stata scelta una tipologia di impianto \"Discarica\", ma non è presente la quantità di"),
                QStringLiteral("deposito in discarica."),
                QStringLiteral("Nel caso di discarica esaurita non si deve tenere conto di questa segnalazione."), vuota});
    }
    if (tipoNoto && incenerimento && p != 23 && p != 25) { // MG3
        incongruenza = true;
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata un'attività D10 oppure R1, ma è stata scelta una tipologia"),
                QStringLiteral("di impianto diversa da \"Inceneritore\" o \"Coinceneritore\""), vuota});
    }
    if (tipoNoto && d8d9d14 && p != 24 && p != 33) { // MG4
        incongruenza = true;
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata un'attività D8 oppure D9 oppure D14, ma è stata scelta una tipologia"),
                QStringLiteral("di impianto diversa da \"Impianto di trattamento chimico fisico biologico\""),
                QStringLiteral("e da \"Impianto di trattamento meccanico o meccanico biologico del rifiuto urbano\""),
                QStringLiteral("oppure non è stata indicata alcuna tipologia."), vuota});
    }
    // The four accepted types are those named in the message. Types 22, 26 and 32 return in MG15
    // as composting, anaerobic digestion and integrated treatment, which leaves 27 as recovery of
    // material, also accepted for R13 in MG6.
    if (tipoNoto && r2r9 && p != 22 && p != 26 && p != 27 && p != 32) { // MG5
        incongruenza = true;
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata un'attività da R2 a R9, ma è stata scelta una tipologia di impianto"),
                QStringLiteral("diversa da \"Recupero di materia\" e da \"Impianto di compostaggio\""),
                QStringLiteral("e da \"Impianto di digestione anaerobica\" e da \"Impianto di trattamento integrato anaerobico/aerobico\""),
                QStringLiteral("oppure non è stata indicata alcuna tipologia."), vuota});
    }
    // Applies when R13 is the whole recovery of the module. With R13 at 10 and R3 at 5, recupero
    // is 15 and the rule stays silent, because the plant type is then judged by MG5 on account of
    // R3.
    if (tipoNoto && positivo(r13) && r13 == recupero && p != 27 && p != 31) { // MG6
        incongruenza = true;
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata un'attività R13, ma è stata scelta una tipologia di impianto"),
                QStringLiteral("diversa da \"Impianto per la messa in riserva (R13)\" e \"Recupero di materia\""),
                QStringLiteral("oppure non è stata indicata alcuna tipologia."), vuota});
    }
    // Reached with no type and no earlier objection, for instance a module with D15 alone or one
    // with stock alone. It has to stay after MG1 to MG6, which set incongruenza.
    if (p == 0 && !soloR10 && !incongruenza) { // MG7
        avviso(r, titolo,
               {QStringLiteral("Nella scheda MG non è stata valorizzata la tipologia impianto."),
                QStringLiteral("Verificare sulle istruzioni in quali casi non è obbligatoria la compilazione."), vuota});
    }
    if (tipoNoto && p != 0 && soloR10) { // MG8
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata come unica attività R10 ed è presente la tipologia impianto nel modulo MG."),
                QStringLiteral("Verificare sulle istruzioni in quali casi non è obbligatoria la compilazione della"),
                QStringLiteral("tipologia impianto."), vuota});
    }
    // Equal stocks to recover and to dispose of suggest one figure typed twice. Two zeros are
    // equal as well, hence the test that the first is above zero.
    if (positivo(giacRecupero) && giacRecupero == giacSmaltimento) r.avvisoGiacenze(titolo); // MG9
    if (recupero.isZero() && smaltimento.isZero() && discarica.isZero()
        && (positivo(giacRecupero) || positivo(giacSmaltimento))) { // MG10
        avviso(r, titolo,
               {QStringLiteral("E' stata indicata una quantità in giacenza del gestore,"),
                QStringLiteral("ma non è stata indicata alcuna attività di gestione."),
                QStringLiteral("Verificare la correttezza del dato."), vuota});
    }
    // Compares R13 with the rest of the recovery, not with its total. R13 at 10 and R3 at 10 give
    // 10 == 20 - 10 and a warning; R13 alone gives 10 == 0 and none.
    if (positivo(r13) && r13 == recupero - r13) r.avvisoR13(titolo);                        // MG11
    // The same comparison for D15, with the landfill quantity on the other side: D15 at 10 and 10
    // in landfill give 10 == 0 + 10 rest, hence a warning. discarica must be added here because
    // smaltimento does not contain it.
    if (positivo(d15) && d15 == smaltimento + discarica - d15) r.avvisoD15(titolo);          // MG12
    if (d10.isZero() && p == 23) { // MG13
        avviso(r, titolo,
               {QStringLiteral("E' stata scelta una tipologia di impianto \"Inceneritore\","),
                QStringLiteral("ma non è presente una quantità in D10."), vuota});
    }
    if (r1.isZero() && p == 25) { // MG14
        avviso(r, titolo,
               {QStringLiteral("E' stata scelta una tipologia di impianto \"Coinceneritore\","),
                QStringLiteral("ma non è presente una quantità in R1."), vuota});
    }
    // These three plant types are expected to report R3. Another operation from R2 to R9 satisfies
    // MG5 but not this rule, so a composting plant with R5 alone gets this warning.
    if (r3.isZero() && (p == 22 || p == 26 || p == 32)) { // MG15
        avviso(r, titolo,
               {QStringLiteral("E' stata scelta una tipologia \"Impianto di compostaggio\" o \"Impianto di digestione anaerobica\""),
                QStringLiteral("o \"Impianto di trattamento integrato anaerobico/aerobico\", ma non è presente una quantità in R3."),
                vuota});
    }
    if (tipoNoto && !r12.isZero() && p != 34) { // MG16
        avviso(r, titolo,
               {QStringLiteral("E' presente una quantità in R12 ma è stata scelta una tipologia diversa da "),
                QStringLiteral("\"Impianto di trattamento preliminare al recupero da R1 a R11\"."), vuota});
    }
    if (r12.isZero() && p == 34) { // MG17
        avviso(r, titolo,
               {QStringLiteral("E' stata scelta una tipologia \"Impianto di trattamento preliminare al recupero da R1 a R11\","),
                QStringLiteral("ma non è presente una quantità in R12."), vuota});
    }
}

} // namespace

// Walks the modules of one RIF sheet, adds them up by kind, runs the rules of the single modules
// and returns the totals that controllaRif compares with the sheet. Kinds 1, 2, 4 and 5 are RT,
// DR, MG and RE; a module of another kind adds nothing. Modules are numbered in their titles
// within their own kind, from 1 in each sheet.
TotaliModuliRif controllaModuliRif(const SchedaRif &s, const QString &titoloScheda, ContestoVerifica &c)
{
    TotaliModuliRif t;
    int nRT = 0, nDR = 0, nMG = 0;
    // One counter for each type from 0 to 40, used as a direct index. An array of 41 and the
    // bounds test before the increment belong together: widening the list of types means changing
    // both, and the loop of MG18 as well.
    int perImpianto[41] = {0};
    auto estero = [](const ModuloRif &m) { return aiuti::uguale(m.prvIstat, 0); };
    for (const ModuloRif &m : s.moduli) {
        switch (m.tipoMod) {
        case 1:
            ++nRT;
            t.sommaRT += m.qtaMod;
            if (estero(m)) regoleRT(m, m.qtaMod, titoloScheda + QStringLiteral(" modulo RT n. ") + QString::number(nRT), c);
            break;
        case 2:
            ++nDR;
            t.sommaDR += m.qtaMod;
            if (estero(m)) regoleDR(m, m.qtaMod, titoloScheda + QStringLiteral(" modulo DR n. ") + QString::number(nDR), c);
            break;
        case 4: {
            c.flag.mgPresente = true;
            ++nMG;
            // In an MG module the field privati holds the plant type, while in an RT module it is
            // the private origin box. The value is passed on to moduloMG even when it lies outside
            // the counted range.
            const qint64 impianto = interoLetto(m.privati);
            // A plant type outside the list (only an imported file could bring one) is
            // not counted for the repeated-type warning.
            if (impianto >= 0 && impianto <= 40) ++perImpianto[impianto];
            moduloMG(s, m, titoloScheda + QStringLiteral(" modulo MG n. ") + QString::number(nMG), impianto, t, c);
            break;
        }
        case 5:
            t.sommaRE += m.qtaMod;
            break;
        default:
            break;
        }
    }
    if (nMG > 0) {
        // Starts from 1 because 0 stands for no type given, which may be repeated freely. The loop
        // stops at the first repeated type, so the sheet gets this warning once even if two types
        // are repeated.
        for (int p = 1; p <= 40; ++p) {
            if (perImpianto[p] > 1) { // MG18
                avviso(c.rapporto, titoloScheda,
                       {QStringLiteral("Sono state compilate più schede MG con la stessa tipologia impianto."), vuota});
                break;
            }
        }
    }
    t.numeroMG = nMG;
    return t;
}

// ---- RIF sheets ----------------------------------------------------------------------------

bool controllaRif(const Dichiarazione &d, ContestoVerifica &c)
{
    // Runs rules S1 to S24 on each RIF sheet. The progressive number restarts from 1 for the
    // section and appears in the title, which tells apart two sheets with the same waste code.
    RapportoVerifica &r = c.rapporto;
    c.progressivoScheda = 0;
    for (const SchedaRif &s : d.rif) {
        ++c.progressivoScheda;
        const QString titolo = QStringLiteral("Scheda RIF codice: ") + s.rifCod + QStringLiteral(" progressivo: ")
                             + QString::number(c.progressivoScheda);
        const ::Currency giacenza = s.qtaGiacRec + s.qtaGiacSmalt;
        const ::Currency produzione = s.qtaProd + s.qtaFuori;
        // The left side of the balance of S11, with destinazione as the right side. Produced 10
        // and received 5 give an origin of 15; delivered 12 and producer's stock 3 give a
        // destination of 15, so the sheet balances.
        const ::Currency origine = s.qtaProd + s.qtaFuori + s.qtaTerzi;
        // Must be set before controllaModuliRif, whose RT rules read it. It says whether this
        // sheet declares recovery or disposal in the local unit, and it is overwritten at the next
        // sheet; S18 reads it again below.
        c.gestioneUL = positivo(s.qtaSmalt) || positivo(s.qtaRec);
        const TotaliModuliRif t = controllaModuliRif(s, titolo, c);
        const ::Currency destinazione = s.qtaCons + giacenza + s.qtaRec + s.qtaSmalt + t.giacenzaMG;

        const ::Currency somma = s.qtaProd + s.qtaTerzi + s.qtaTras + s.qtaCons + s.qtaRec + s.qtaSmalt + giacenza + s.qtaFuori
                               + t.sommaRecuperoMG + t.sommaSmaltimentoMG + t.giacenzaMG;
        // An empty sheet gets this single error and the rules that follow are skipped. Its modules
        // have been checked by then, so messages about them may precede it, and flags they raised
        // stay in force.
        if (somma.isZero()) { // S1
            errore(r, titolo,
                   {QStringLiteral("Dev'essere indicata almeno una tra le attività di origine del rifiuto"),
                    QStringLiteral("oppure trasporto effettuato in proprio oppure rifiuto conferito a terzi"),
                    QStringLiteral("oppure operazioni di recupero o smaltimento svolte nella UL"),
                    QStringLiteral("oppure deve essere compilato un modulo MG."), vuota});
            continue;
        }
        if (positivo(giacenza) && produzione.isZero()) { // S2
            avviso(r, titolo,
                   {QStringLiteral("E' presente la quantità in giacenza presso il produttore"),
                    QStringLiteral("e non è indicata l'attività di produzione."), vuota});
        }
        // S3, S4 and S5 tie three quantities of the sheet to the modules that detail them:
        // received to RT, delivered to DR, produced elsewhere to RE. A quantity without modules
        // fails as well, being compared with a sum of zero, unless diffOltre5 lets the difference
        // pass.
        if (diffOltre5(s.qtaTerzi, t.sommaRT)) { // S3
            errore(r, titolo,
                   {QStringLiteral("La quantità ricevuta da terzi dev'essere uguale"),
                    QStringLiteral("alla somma delle quantità indicate nei moduli RT.")});
            r.scriviConfrontoQta(QStringLiteral("Ricevuta da terzi"), s.qtaTerzi, QStringLiteral("Somma RT"), t.sommaRT);
        }
        if (diffOltre5(s.qtaCons, t.sommaDR)) { // S4
            errore(r, titolo,
                   {QStringLiteral("La quantità conferita a terzi per operazioni di recupero o smaltimento,"),
                    QStringLiteral("dev'essere uguale alla somma delle quantità indicate nei moduli DR.")});
            r.scriviConfrontoQta(QStringLiteral("Recupero / smaltimento"), s.qtaCons, QStringLiteral("Somma DR"), t.sommaDR);
        }
        if (diffOltre5(s.qtaFuori, t.sommaRE)) { // S5
            errore(r, titolo,
                   {QStringLiteral("La quantità prodotta fuori dall'unità locale dev'essere"),
                    QStringLiteral("uguale alla somma delle quantità indicate nei moduli RE.")});
            r.scriviConfrontoQta(QStringLiteral("Prodotta fuori"), s.qtaFuori, QStringLiteral("Somma RE"), t.sommaRE);
        }
        if (s.qtaCons.isZero() && positivo(s.qtaTras)) { // S6
            avviso(r, titolo,
                   {QStringLiteral("La quantità trasportata è DIVERSA DA ZERO e la quantità consegnata a terzi è ZERO."),
                    QStringLiteral("Si ricorda che nella casella rifiuto trasportato dal dichiarante dev'essere comunicata la"),
                    QStringLiteral("quantità trasportata in uscita dall'unità locale del produttore/detentore verso unità locali"),
                    QStringLiteral("di soggetti terzi o altre unità locali del soggetto dichiarante e non devono essere"),
                    QStringLiteral("comunicate le quantità trasportate in ingresso all'unità locale dichiarante."), vuota});
        }
        // The sheet may declare less recovery than its MG modules, because a batch can go through
        // several operations. Hence a warning when it declares more, and an error in S8 when it
        // declares none: against a sum of 10, a value of 8 passes, 0 gives S8 and 50 gives S7 if
        // diffOltre5 finds them apart. S9 and S10 do the same for disposal.
        if (s.qtaRec > t.sommaRecuperoMG && diffOltre5(s.qtaRec, t.sommaRecuperoMG)) { // S7
            avviso(r, titolo,
                   {QStringLiteral("La quantità complessiva di rifiuto avviata a recupero nell'unità locale,"),
                    QStringLiteral("dev'essere minore o uguale alla somma delle operazioni di recupero"),
                    QStringLiteral("da R1 a R13 indicate nei moduli MG.")});
            r.scriviConfrontoQta(QStringLiteral("Recupero"), s.qtaRec, QStringLiteral("Somma MG"), t.sommaRecuperoMG);
        }
        if (s.qtaRec.isZero() && positivo(t.sommaRecuperoMG)) { // S8
            errore(r, titolo,
                   {QStringLiteral("La quantità complessiva di rifiuto avviata a recupero nell'unità locale è ZERO,"),
                    QStringLiteral("mentre la somma delle operazioni di recupero da R1 a R13 indicate nei moduli MG"),
                    QStringLiteral("è DIVERSA DA ZERO.")});
            r.scriviConfrontoQta(QStringLiteral("Recupero"), s.qtaRec, QStringLiteral("Somma MG"), t.sommaRecuperoMG);
        }
        if (s.qtaSmalt > t.sommaSmaltimentoMG && diffOltre5(s.qtaSmalt, t.sommaSmaltimentoMG)) { // S9
            avviso(r, titolo,
                   {QStringLiteral("La quantità complessiva di rifiuto avviata a smaltimento nell'unità locale,"),
                    QStringLiteral("dev'essere minore o uguale alla somma delle operazioni di smaltimento"),
                    QStringLiteral("da D1 a D15 indicate nei moduli MG.")});
            r.scriviConfrontoQta(QStringLiteral("Smaltimento"), s.qtaSmalt, QStringLiteral("Somma MG"), t.sommaSmaltimentoMG);
        }
        if (s.qtaSmalt.isZero() && positivo(t.sommaSmaltimentoMG)) { // S10
            errore(r, titolo,
                   {QStringLiteral("La quantità complessiva di rifiuto avviata a smaltimento nell'unità locale è ZERO,"),
                    QStringLiteral("mentre la somma delle operazioni di smaltimento da D1 a D15 indicate nei moduli MG"),
                    QStringLiteral("è DIVERSA DA ZERO.")});
            r.scriviConfrontoQta(QStringLiteral("Smaltimento"), s.qtaSmalt, QStringLiteral("Somma MG"), t.sommaSmaltimentoMG);
        }
        // Both directions are reported, but an origin below the destination can be explained by
        // stock of earlier years or by storage alone, so the title then carries a note saying when
        // to disregard it. An origin above the destination has no such note.
        if (diffOltre5(origine, destinazione)) { // S11
            const bool maggiore = origine > destinazione;
            const QString intestazione = maggiore
                ? QString()
                : QStringLiteral("il messaggio non è significativo nei casi in cui sono presenti giacenze pregresse\r\n"
                                 "           oppure per i soggetti che effettuano solo attività di stoccaggio.\r\n"
                                 "           Diversamente, il dato va verificato al fine di essere sicuri della sua correttezza:");
            r.scriviAvviso(titolo, intestazione);
            dettagli(r, {QStringLiteral("La quantità in origine è ") + (maggiore ? QStringLiteral(">") : QStringLiteral("<"))
                             + QStringLiteral(" della quantità in destinazione/gestione."),
                         QStringLiteral("Origine = rifiuto prodotto nell'unità locale + ricevuto da terzi + prodotto fuori dall'unità locale."),
                         QStringLiteral("Destinazione/gestione = Rifiuto consegnato a terzi + giacenza complessiva presso il produttore"),
                         QStringLiteral("  + qta avviata a recupero + qta avviata a smaltimento + giacenza complessiva modulo MG."), vuota});
        }
        if (isImballaggio(s.rifCod) && t.numeroMG > 0) { // S12
            avviso(r, titolo,
                   {QStringLiteral("I soggetti che effettuano attività di gestione di rifiuti di imballaggio"),
                    QStringLiteral("non devono compilare la scheda RIF, ma sono tenuti alla compilazione della"),
                    QStringLiteral("\"Comunicazione Imballaggi - Sezione gestori rifiuti di imballagio\"."), vuota});
        }
        if (isRaee(s.rifCod) && t.numeroMG > 0) { // S13
            avviso(r, titolo,
                   {QStringLiteral("I soggetti che effettuano attività di gestione di rifiuti da apparecchiature"),
                    QStringLiteral("elettriche ed elettroniche rientranti nell'ambito di applicazione del D.Lgs. 49/2014"),
                    QStringLiteral("non devono compilare la scheda RIF, ma sono tenuti alla compilazione della \"Comunicazione RAEE\"."),
                    vuota});
        }
        if (s.qtaCons.isZero() && positivo(s.qtaTerzi) && t.numeroMG == 0) { // S14
            avviso(r, titolo,
                   {QStringLiteral("La quantità ricevuta è > 0, ma non è stata dichiarata nessuna attività di gestione"),
                    QStringLiteral("(modulo MG) e la quantità consegnata a terzi è ZERO."), vuota});
        }
        // S14, S15 and S16 all concern waste received without any MG module. S14 covers nothing
        // delivered and S15 less delivered than received. S16 covers the same quantity in and out
        // with no transport, so diffOltre5 on the same two values keeps it apart from S15.
        if (positivo(s.qtaCons) && positivo(s.qtaTerzi) && t.numeroMG == 0 && diffOltre5(s.qtaTerzi, s.qtaCons)
            && s.qtaCons < s.qtaTerzi) { // S15
            avviso(r, titolo,
                   {QStringLiteral("La quantità ricevuta è > 0 ed il rifiuto è stato conferito a terzi in quantità inferiore"),
                    QStringLiteral("alla quantità ricevuta, ma non è stata dichiarata nessuna attività di gestione (modulo MG)."),
                    vuota});
        }
        if (!diffOltre5(s.qtaTerzi, s.qtaCons) && positivo(s.qtaTerzi) && s.qtaTras.isZero() && t.numeroMG == 0) { // S16
            avviso(r, titolo,
                   {QStringLiteral("Il dichiarante ha comunicato di aver ricevuto e conferito la stessa quantità,"),
                    QStringLiteral("ma non ha indicato né attività di trasporto né di gestione."),
                    QStringLiteral("Se il dichiarante ha ricevuto i rifiuti per attività di solo trasporto"),
                    QStringLiteral("dovrà indicare la quantità trasportata."),
                    QStringLiteral("Se i rifiuti sono stati messi in riserva o in deposito preliminare presso il proprio impianto"),
                    QStringLiteral("per poi essere conferiti a terzi, dovrà compilare il rigo relativo all'attività"),
                    QStringLiteral("di messa in riserva o di deposito preliminare nel modulo MG."), vuota});
        }
        if (positivo(s.qtaTerzi) && positivo(s.qtaTras) && s.qtaCons.isZero()) { // S17
            avviso(r, titolo,
                   {QStringLiteral("Si rammenta che nella casella rifiuto trasportato dal dichiarante deve essere comunicata"),
                    QStringLiteral("la quantità trasportata in uscita dall’unità locale del produttore/detentore verso unità locali"),
                    QStringLiteral("di soggetti terzi o altre unità locali del soggetto dichiarante e non devono essere comunicate"),
                    QStringLiteral("le quantità trasportate verso l’unità locale dichiarante."), vuota});
        }
        if (positivo(s.qtaTerzi) && c.gestioneUL && positivo(s.qtaTras) && positivo(s.qtaCons)) { // S18
            avviso(r, titolo,
                   {QStringLiteral("Si rammenta che se nell’ambito della stessa comunicazione rifiuti il dichiarante svolge,"),
                    QStringLiteral("sul medesimo rifiuto, sia attività di recupero o smaltimento sia attività di solo trasporto,"),
                    QStringLiteral("dovrà compilare due schede RIF per il medesimo rifiuto, distinguendo le quantità in relazione"),
                    QStringLiteral("all’attività svolta sul rifiuto: una scheda RIF per il solo trasporto e una scheda RIF"),
                    QStringLiteral("con le altre attività svolte sul rifiuto."), vuota});
        }
        const ::Currency gestite = s.qtaRec + s.qtaSmalt;
        // Recovery and disposal equal to what was delivered suggests that the recipient's
        // treatment was declared as the declarant's own. The storage total lets real storage
        // through: recovery 10, delivered 10 and R13 at 10 stay silent, while R3 at 10 leaves
        // sommaR13D15 at 0 and gives the warning.
        if (s.qtaTerzi.isZero() && positivo(gestite) && positivo(s.qtaCons) && diffOltre5(t.sommaR13D15, s.qtaCons)
            && !diffOltre5(gestite, s.qtaCons)) { // S19
            avviso(r, titolo,
                   {QStringLiteral("La quantità di rifiuto, indicata nella scheda RIF, complessivamente avviata a Recupero e"),
                    QStringLiteral("Smaltimento nell'impianto dichiarante è identica alla Quantità di rifiuto consegnata a terzi:"),
                    QStringLiteral("si ricorda che il dato sulle quantità avviate a recupero e smaltimento va compilato per le"),
                    QStringLiteral("sole attività di gestione effettuate dal dichiarante e non per quelle effettuate dal destinatario."),
                    QStringLiteral("Attenzione: per i soggetti che effettuano solo attività di stoccaggio il messaggio non è significativo."),
                    vuota});
        }
        // Stock is compared exactly, without the tolerance of diffOltre5, here and in S21 and S22:
        // the aim is to find the same figure copied into two places, not two amounts that are
        // close.
        if (positivo(t.giacenzaMG) && t.giacenzaMG == giacenza) { // S20
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda MG e nella scheda RIF sono state riportate le medesime quantità complessive in giacenza al 31/12."),
                    QStringLiteral("Si ricorda che nella scheda RIF va indicata la giacenza del produttore,"),
                    QStringLiteral("mentre nella scheda MG va indicata la giacenza del gestore."), vuota});
        }
        if (positivo(s.qtaGiacRec) && s.qtaGiacRec == s.qtaGiacSmalt) { // S21
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda RIF è stata indicata una quantità in giacenza da avviare al recupero"),
                    QStringLiteral("uguale alla quantità in giacenza da avviare allo smaltimento."),
                    QStringLiteral("Verificare la correttezza del dato."), vuota});
        }
        if (positivo(giacenza) && giacenza == s.qtaCons) { // S22
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda RIF la quantità in giacenza è uguale alla quantità"),
                    QStringLiteral("conferita a terzi per attività di di recupero o smaltimento."),
                    QStringLiteral("Verificare la correttezza del dato."), vuota});
        }
        // The list comes from the context and must be filled before the checks; an empty list
        // turns the rule off without a message.
        if (t.numeroMG > 0 && c.codiciVeicolo.contains(s.rifCod, Qt::CaseSensitive)) { // S23
            avviso(r, titolo,
                   {QStringLiteral("I soggetti che effettuano attività di gestione di veicoli fuori uso rientranti"),
                    QStringLiteral("nell'ambito di applicazione del D.lgs. 209/2003 non devono compilare la scheda RIF,"),
                    QStringLiteral("ma sono tenuti alla compilazione della \"Comunicazione VFU\"."), vuota});
        }
        // Writes nothing here and raises a flag that controllaSaAut reports as its rule S4, so
        // many such sheets still give one error. Production must exceed 50000, exactly 50000 not
        // being enough, with waste delivered and none received.
        if (s.rifCod == QLatin1String("200301") && produzione > ::Currency::fromInt(50000) && positivo(s.qtaCons)
            && s.qtaTerzi.isZero()) { // S24
            // Upper case makes the comparison independent of how the name was typed. The prefixes
            // end with a space and must open the name, so a name that has COMUNE DI further on
            // does not match.
            const QString nome = d.ragSoc.toUpper();
            if (nome.startsWith(QLatin1String("UNIONE DEI COMUNI ")) || nome.startsWith(QLatin1String("COMUNE DI ")))
                c.flag.avvisoComuni = true;
        }
    }
    // Presence is judged by the sheets and not by their content: a sheet rejected by S1 still
    // keeps verificaDichiarazione from reporting a declaration with registry data alone.
    return !d.rif.isEmpty();
}

// ---- INT sheets ------------------------------------------------------------------------------

bool controllaInt(const Dichiarazione &d, ContestoVerifica &c)
{
    // Compares the intermediated quantity of each INT sheet with two separate sums, which describe
    // the same waste by origin (UO) and by destination (UD). Both must match: with a quantity of
    // 10, UO modules for 10 and no UD module, the second comparison is 10 against 0. One error
    // shows all three figures.
    RapportoVerifica &r = c.rapporto;
    c.progressivoScheda = 0;
    for (const SchedaInt &s : d.intermediazione) {
        ++c.progressivoScheda;
        ::Currency totaleUO, totaleUD;
        // Kind 1 goes to UO and any other whole number to UD. A kind that is not whole goes to
        // neither, so its quantity is missing from both sums.
        for (const ModuloInt &m : s.moduli)
            if (m.tipoMod != NonIntero) (m.tipoMod == 1 ? totaleUO : totaleUD) += m.qtaMod;
        if (diffOltre5(s.intQta, totaleUO) || diffOltre5(s.intQta, totaleUD)) {
            errore(r, QStringLiteral("Scheda INT codice: ") + s.rifCod + QStringLiteral(" progressivo: ") + QString::number(c.progressivoScheda),
                   {QStringLiteral("La quantità complessivamente intermediata deve essere uguale"),
                    QStringLiteral("alla somma delle quantità riportate nei moduli UO e"),
                    QStringLiteral("alla somma delle quantità riportate nei moduli UD.")});
            r.scriviConfrontoQta(QStringLiteral("q.ta commerc."), s.intQta, QStringLiteral("Somma UO"), totaleUO,
                                 QStringLiteral("Somma UD"), totaleUD);
        }
    }
    return !d.intermediazione.isEmpty();
}

// ---- SA-AUT ----------------------------------------------------------------------------------

int controllaSaAut(const Dichiarazione &d, bool vfuPresente, bool traPresente, ContestoVerifica &c)
{
    // Runs rules A1 to A20 on each authorisation, then S1 to S8 on all of them together, and
    // returns the number of sheets. It reads the MG flags raised by the modules and raises
    // autRiciclo for controllaSaRic.
    RapportoVerifica &r = c.rapporto;
    FlagDichiarazione &f = c.flag;
    // The first and last day of the year written as yyyyMMdd, so that dates can be compared as
    // text. This works because the format has a fixed width with the year first: for 2023, an
    // expiry of 20221231 sorts before 20230101 and gives A3. Stored dates must have the same form.
    const QString primoGiorno = QString::number(c.annoDichiarazione) + QStringLiteral("0101");
    const QString ultimoGiorno = QString::number(c.annoDichiarazione) + QStringLiteral("1231");
    const QString nessunR(13, QLatin1Char('0')), nessunD(15, QLatin1Char('0'));
    const QString tuttiR(13, QLatin1Char('1')), tuttiD(15, QLatin1Char('1'));

    int k = 0;
    bool autR = false, autD = false, autInc = false, autVfu = false, autRaee = false;
    // The landfill's residual capacities and classes and the capacities of incineration are
    // whole numbers (interoLetto): indicated above 0, none at 0 (or empty), and neither when
    // one is not whole, which is never rounded into a capacity or into none.
    auto sopra = [](const qint64 (&v)[3]) { return v[0] > 0 || v[1] > 0 || v[2] > 0; };
    auto nessuno = [](const qint64 (&v)[3]) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
    // Starts true and is lowered by a sheet that is not plainly empty on both points. With no
    // sheets it stays true, so S3 can fire then too; a value that is not whole makes it false, and
    // S3 does not claim that nothing was indicated.
    bool nessunaDiscarica = true;   // no sheet indicates a residual capacity or a class
    // Declared outside the loop because S7 uses it after the end: that warning is given under the
    // title of the last sheet.
    QString titolo;
    for (const SchedaAut &a : d.aut) {
        ++k;
        // Each operation is a character, 1 for authorised and 0 for not. Filling up with zeros and
        // cutting gives exactly 13 and 15 characters, so the lookups below stay in range and the
        // comparisons with whole strings hold: a stored 101 becomes 1010000000000, and an empty
        // text becomes all zeros.
        const QString R = (a.recupero + nessunR).left(13);
        const QString D = (a.smaltimento + nessunD).left(15);
        // Takes the number of the operation, counted from 1: pR(13) is R13, the last character.
        // Numbers beyond 13 here or 15 in pD would be out of range.
        auto pR = [&](int p) { return R.at(p - 1); };
        auto pD = [&](int p) { return D.at(p - 1); };
        const bool senzaCapacita = interoLetto(a.incQta) == 0 && interoLetto(a.conQta) == 0;
        const bool residua = sopra(a.crQta), classi = sopra(a.crClass);
        const bool senzaResidua = nessuno(a.crQta), senzaClassi = nessuno(a.crClass);
        const bool inc = a.incenerimento || a.coincenerimento;
        const bool conR = R.contains(QLatin1Char('1')), conD = D.contains(QLatin1Char('1'));
        // The same operations as operazioneRiciclo, R3, R4, R5, R9, R12 and R13, as positions. The
        // two lists have to stay in step, because R3 of controllaSaRic relies on this one and R1,
        // R2 and R4 on the other.
        for (int p : {3, 4, 5, 9, 12, 13})
            if (pR(p) == QLatin1Char('1')) f.autRiciclo = true;
        autR = autR || conR;
        autD = autD || conD;
        autInc = autInc || inc;
        autVfu = autVfu || a.vfu;
        autRaee = autRaee || a.raee;
        titolo = QStringLiteral("Scheda SA-AUT n. ") + QString::number(k);
        if (!a.estremi.isEmpty()) titolo += QStringLiteral(" Estremi: ") + a.estremi;
        nessunaDiscarica = nessunaDiscarica && senzaResidua && senzaClassi;

        // One missing item is enough for the error, and the message lists all the required ones
        // without saying which is absent. For the operations, either recovery or disposal will do.
        if (a.estremi.isEmpty() || a.rilascio.isEmpty() || a.scadenza.isEmpty() || a.tipo == 0 || (!conR && !conD)) { // A1
            errore(r, titolo,
                   {QStringLiteral("La scheda SA-AUT risulta incompleta."), QStringLiteral("I seguenti dati sono obbligatori:"),
                    QStringLiteral("estremi, data rilascio, data scadenza, tipo autorizzazione,"),
                    QStringLiteral("operazioni di recupero/smaltimento contenute nell'autorizzazione."), vuota});
        }
        if (a.ente == 0) { // A2
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT non è stato indicato l'ente che ha rilasciato l'autorizzazione."),
                    QStringLiteral("Verificare il dato conformemente a quanto previsto dalla normativa."), vuota});
        }
        if (!a.scadenza.isEmpty() && a.scadenza < primoGiorno) { // A3
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT la data di scadenza è antecedente all'anno di riferimento."), vuota});
        }
        if (!a.rilascio.isEmpty() && a.rilascio > ultimoGiorno) { // A4
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT la data di rilascio è successiva all'anno di riferimento."), vuota});
        }
        // A stored 0 gives this warning, while a capacity that was left null does not and is left
        // to A14. The result is kept so that A14 does not complain a second time about the same
        // sheet.
        const bool a5 = a.incenerimento && !a.incQta.isNull() && a.incQta.toDouble() == 0;
        if (a5) {
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stata indicata un'attività di incenerimento,"),
                    QStringLiteral("ma non è stata indicata la relativa capacità complessiva autorizzata."), vuota});
        }
        const bool a6 = a.coincenerimento && !a.conQta.isNull() && a.conQta.toDouble() == 0;
        if (a6) {
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stata indicata un'attività di coincenerimento,"),
                    QStringLiteral("ma non è stata indicata la relativa capacità complessiva autorizzata."), vuota});
        }
        if (R == tuttiR && D == tuttiD) { // A7
            errore(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT sono state indicate tutte le operazioni di recupero e di smaltimento autorizzate."),
                    vuota});
        }
        // A kind of authorisation that is not whole is none of the kinds: A8 and A9 stay silent.
        const bool tipoNoto = a.tipo != NonIntero;
        const bool tipoEoW = a.tipo == 1 || a.tipo == 2 || a.tipo == 4 || a.tipo == 5;
        // A8, A9 and A10 cannot fire together. With recovery authorised, A8 asks for the box on
        // the kinds 1, 2, 4 and 5 and A9 objects to it on the others; A10 concerns a ticked box
        // with no recovery at all.
        if (tipoNoto && tipoEoW && !a.eow && R != nessunR) { // A8
            avviso(r, titolo,
                   {QStringLiteral("Verificare se l'autorizzazione contenga attività di recupero per le quali è stata prevista"),
                    QStringLiteral("applicazione del comma 3 art. 184-ter del D.lgs. 152/2006 e in tal"),
                    QStringLiteral("caso barrare la relativa casella."), vuota});
        }
        if (tipoNoto && !tipoEoW && a.eow && R != nessunR) { // A9
            avviso(r, titolo,
                   {QStringLiteral("E' stata barrata la casella relativa all'applicazione del comma 3"),
                    QStringLiteral("art. 184-ter del D.lgs. 152/2006 ma non è stato selezionato nessuno dei tipi di"),
                    QStringLiteral("autorizzazione che la prevedano (1, 2, 4, 5)."), vuota});
        }
        if (a.eow && R == nessunR) { // A10
            errore(r, titolo,
                   {QStringLiteral("E' stata barrata la casella relativa all'applicazione del comma 3"),
                    QStringLiteral("art. 184-ter del D.lgs. 152/2006 ma non è stata indicata alcuna attività di recupero."), vuota});
        }
        if (a.vfu && !vfuPresente) { // A11
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stato indicato un impianto di gestione di VFU"),
                    QStringLiteral("ma non è stata compilata la Comunicazione VFU."), vuota});
        }
        if (a.raee && !traPresente) { // A12
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stato indicato un impianto di gestione di RAEE"),
                    QStringLiteral("ma non è stata compilata la scheda TRA-RAEE."), vuota});
        }
        // Needs at least one MG module in the declaration. Without any, the absence of landfill
        // quantities says nothing, and A15 already reports the missing modules; A16 has the same
        // condition for the same reason.
        if ((residua || classi) && f.mgPresente && !f.mgDiscarica) { // A13
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stata indicata la capacità residua o il tipo di discarica,"),
                    QStringLiteral("ma non è presente alcuna attività di deposito in discarica nei moduli MG."),
                    QStringLiteral("Nel caso di discarica esaurita non si deve tenere conto di questa segnalazione."), vuota});
        }
        // Speaks when capacity, residual capacity and landfill class are all absent. Values that
        // are not whole count as neither present nor absent, so one of them keeps this rule
        // silent.
        if (senzaCapacita && senzaResidua && senzaClassi && !a5 && !a6) { // A14
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT non è stata indicata la quantità"),
                    QStringLiteral("o la potenzialità complessiva autorizzata."), vuota});
        }
        if (!f.mgPresente) { // A15
            avviso(r, titolo, {QStringLiteral("E' stata valorizzata la scheda SA-AUT e non è stato compilato nessun modulo MG."), vuota});
        }
        if (inc && f.mgPresente && !f.mgR1D10) { // A16
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stato indicato un impianto di incenerimento/coincenerimento"),
                    QStringLiteral("ma non è presente alcuna attività di R1 o D10 nei moduli MG."), vuota});
        }
        // A17 and A18 are the two sides of one rule: an incineration plant goes with R1 or D10
        // among the authorised operations, and those operations go with such a plant. Either of
        // the two is enough.
        if (inc && pD(10) == QLatin1Char('0') && pR(1) == QLatin1Char('0')) { // A17
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stato indicato un impianto di incenerimento/coincenerimento,"),
                    QStringLiteral("ma non è stata indicata l'attività R1 o D10 tra le operazioni autorizzate."), vuota});
        }
        if (!inc && (pD(10) == QLatin1Char('1') || pR(1) == QLatin1Char('1'))) { // A18
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stata indicata l’attività R1 o D10 tra le operazioni autorizzate,"),
                    QStringLiteral("ma non è stato indicato un impianto di incenerimento/coincenerimento."), vuota});
        }
        // D1, D5 and D12 are taken as the landfill operations. A19 reports landfill data without
        // any of them, and A20 any of them without a landfill class; residual capacity alone does
        // not satisfy A20.
        const bool discaricaAut = pD(1) != QLatin1Char('0') || pD(5) != QLatin1Char('0') || pD(12) != QLatin1Char('0');
        if (!discaricaAut && (residua || classi)) { // A19
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stata indicata la capacità residua o il tipo di discarica,"),
                    QStringLiteral("ma non è presente l’attività D1 o D5 o D12 tra le operazioni autorizzate."), vuota});
        }
        if (discaricaAut && senzaClassi) { // A20
            avviso(r, titolo,
                   {QStringLiteral("Nella scheda SA-AUT è stata indicata l’attività D1 o D5 o D12 tra le operazioni"),
                    QStringLiteral("autorizzate, ma non è stato indicato il tipo di discarica."), vuota});
        }
    }

    const QString sa1 = QStringLiteral("Scheda SA1");
    // From here the sheets are judged as a whole, so a plant indicated on any one of them is
    // enough. S1 and S2 also fire when there are no sheets, since the collected flags are then all
    // false.
    if (vfuPresente && !autVfu) { // S1
        avviso(r, sa1,
               {QStringLiteral("E' stata compilata la Comunicazione VFU, ma nella scheda SA-AUT"),
                QStringLiteral("non è stato indicato un impianto di gestione VFU."), vuota});
    }
    if (traPresente && !autRaee) { // S2
        avviso(r, sa1,
               {QStringLiteral("E' stata compilata la scheda TRA-RAEE ma nella scheda SA-AUT"),
                QStringLiteral("non è stato indicato un impianto di gestione RAEE."), vuota});
    }
    if (nessunaDiscarica && f.mgDiscarica) { // S3
        errore(r, sa1,
               {QStringLiteral("Nel modulo di gestione MG sono stati valorizzati i campi relativi"),
                QStringLiteral("al deposito definitivo in discarica, ma nella scheda SA-AUT non è indicata"),
                QStringLiteral("né la tipologia né la capacità residua della discarica."), vuota});
    }
    // The flag was raised by rule S24 of the RIF sheets. The address shown to the user is taken
    // from the context and has to be set before the checks.
    if (f.avvisoComuni) { // S4
        errore(r, sa1,
               {QStringLiteral("Si ricorda che la compilazione della dichiarazione relativa alla raccolta dei rifiuti urbani"),
                QStringLiteral("va effettuata obbligatoriamente per via telematica tramite il sito ") + c.sitoComuni, vuota});
    }
    // S5, S6 and S7 compare the operations carried out with those authorised and make sense with
    // at least one sheet. Without sheets they would all repeat the same lack, which S8 states in
    // one error when an MG module exists.
    if (k > 0) {
        if (f.mgRecupero && !autR) { // S5
            avviso(r, sa1,
                   {QStringLiteral("Nei moduli di gestione compilati sono indicate attività di recupero da R1 a R13"),
                    QStringLiteral("e nelle schede SA-AUT non sono indicate operazioni di recupero autorizzate."), vuota});
        }
        if ((f.mgSmaltimento || f.mgDiscarica) && !autD) { // S6
            avviso(r, sa1,
                   {QStringLiteral("Nei moduli di gestione compilati sono indicate attività di smaltimento da D1 a D15"),
                    QStringLiteral("e nelle schede SA-AUT non sono indicate operazioni di smaltimento autorizzate."), vuota});
        }
        if (f.mgR1D10 && !autInc) { // S7
            avviso(r, titolo,
                   {QStringLiteral("Nel modulo di gestione MG è stata indicata l'attività di R1 o D10, ma nella"),
                    QStringLiteral("scheda SA-AUT non è stato indicato un impianto di incenerimento/coincenerimento"), vuota});
        }
    } else if (f.mgPresente) { // S8
        errore(r, sa1, {QStringLiteral("Non è stata valorizzata alcuna scheda SA-AUT ed è stato compilato il modulo MG."), vuota});
    }
    return k;
}

// ---- SA-RIC ----------------------------------------------------------------------------------

void controllaSaRic(const Dichiarazione &d, ContestoVerifica &c)
{
    // Compares the SA-RIC sheets with the recycling found elsewhere. It reads ricicloUrbanoRif,
    // ricicloUrbanoImb and autRiciclo, so it must run after the sections that raise them.
    RapportoVerifica &r = c.rapporto;
    const FlagDichiarazione &f = c.flag;
    const QString titolo = QStringLiteral("Scheda SA-RIC");
    // With no sheet, the question is whether one was due. The answer is a warning and not an
    // error, because an urban code does not prove that the waste is of urban origin. The return
    // skips the rules that presuppose a sheet.
    if (d.ric.isEmpty()) {
        if (f.ricicloUrbanoImb) { // R1
            avviso(r, titolo,
                   {QStringLiteral("E' presente per uno dei CER appartenenti alle frazioni della scheda Riciclaggio"),
                    QStringLiteral("almeno un modulo MG nella sezione IMB con una tra le attività di recupero"),
                    QStringLiteral("R3, R4, R5, R9, R12, R13 e non è stata compilata nessuna scheda SA-RIC."), vuota});
        }
        if (f.ricicloUrbanoRif) { // R2
            avviso(r, titolo,
                   {QStringLiteral("E' presente per uno dei CER appartenenti alle frazioni della scheda Riciclaggio"),
                    QStringLiteral("almeno un modulo MG nella sezione RIF con una tra le attività di recupero"),
                    QStringLiteral("R3, R4, R5, R9, R12, R13 e non è stata compilata nessuna scheda SA-RIC."),
                    QStringLiteral("Qualora il CER sia di origine urbana occorre compilare anche la scheda Riciclaggio."), vuota});
        }
        return;
    }
    // R3 and R4 are given once for the declaration: a compiled sheet needs both an authorised
    // recycling operation and an MG module that carries one out on an urban code, from either the
    // RIF or the IMB section.
    if (!f.autRiciclo) { // R3
        errore(r, titolo,
               {QStringLiteral("E' stata compilata la scheda SA-RIC e non è presente nessuna scheda SA-AUT"),
                QStringLiteral("contenente almento una tra le attività di recupero R3, R4, R5, R9, R12, R13."), vuota});
    }
    if (!f.ricicloUrbanoRif && !f.ricicloUrbanoImb) { // R4
        errore(r, titolo,
               {QStringLiteral("E' stata compilata la scheda SA-RIC e non è presente nessun modulo MG"),
                QStringLiteral("nella sezione RIF o nella sezione IMB contenente un codice EER relativo"),
                QStringLiteral("alla frazione merceologica selezionata e una tra le attività di recupero"),
                QStringLiteral("R3, R4, R5, R9, R12, R13."), vuota});
    }
    // R5 and R6 look at each sheet by itself. The number in the title is the position in the list,
    // counted from 1, and a sheet can fail both rules.
    int n = 0;
    for (const SchedaRic &s : d.ric) {
        ++n;
        const QString t = QStringLiteral("Scheda SA-RIC Progr.: ") + QString::number(n);
        if (!s.r3 && !s.r4 && !s.r5 && !s.r9 && !s.r12 && !s.r13) { // R5
            errore(r, t,
                   {QStringLiteral("Nella scheda SA-RIC deve essere indicata obbligatoriamente"),
                    QStringLiteral("almeno un'operazione di recupero."), vuota});
        }
        if (s.totale.isZero()) { // R6
            errore(r, t,
                   {QStringLiteral("Nella scheda SA-RIC deve essere compilata obbligatoriamente"),
                    QStringLiteral("almeno una delle due sezioni di provenienza del rifiuto."), vuota});
        }
    }
}

} // namespace verifica
