/*
 * Runs the RT module window for waste received from private sources, from Italy or from abroad.
 * The constructor takes the waste code and the recovery amount from qub and settles which SI/NO
 * question, if any, goes with the module. Whenever the counterpart block applies a side, lato()
 * decides from the side and that amount whether the treatment quantities can be filled in, and
 * lays the body out again. Showing, starting and writing a module run the base step first and then
 * deal with the two answers, kept in `discDep` and `disc191`.
 */
#include "modRT.h"
#include "legameColonna.h"
#include "wasteModules.h"
#include "slxText.h"
#include "slxLabel.h"
#include "comboKgt.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>

const QString RT_SP::messaggioEstero = QStringLiteral(
    "La quantità ricevuta dall'estero nell'anno dev'essere uguale alla somma delle quantità relative alle attività di trattamento.");
const QString RT_SP::msgOpzione = QStringLiteral("Attenzione, specificare almeno un'opzione nell'ultimo riquadro.");

namespace {
constexpr int margine = 8;
constexpr int riga = 26;
constexpr int altezzaCampo = 22;
constexpr int gapPannelli = 2;
const QString primaRiga = QStringLiteral(
    "Compilare il riquadro successivo solo se si svolge attività di recupero/smaltimento sui rifiuti ricevuti "
    "(escluso in caso di solo trasporto)");

// Builds one question panel and hands its two buttons back through si and no. Each text line takes
// 20 pixels from y = 6, so three lines put the buttons at y = 66; disponiCorpo() counts on three
// lines for the panel height.
slxLabel *pannelloDomanda(QWidget *parent, const QString &nome, const QStringList &righe, QRadioButton *&si,
                          QRadioButton *&no)
{
    auto *p = new slxLabel(QString(), parent);
    p->setObjectName(nome);
    p->setAppearance(3);
    int y = 6;
    for (int i = 0; i < righe.size(); ++i) {
        auto *l = new QLabel(righe.at(i), p);
        l->setObjectName(QStringLiteral("riga%1").arg(i));
        if (i == 0) {
            QFont f = l->font();
            f.setItalic(true);
            l->setFont(f);
        }
        l->setGeometry(margine, y, 1000, 20);
        y += 20;
    }
    // Each panel has its own group, so the answers of the two questions do not exclude each other;
    // azzeraOpzioni() also needs the group to clear an answer.
    auto *gruppo = new QButtonGroup(p);
    si = new QRadioButton(QStringLiteral("SI"), p);
    no = new QRadioButton(QStringLiteral("NO"), p);
    si->setObjectName(nome + QStringLiteral("Si"));
    no->setObjectName(nome + QStringLiteral("No"));
    gruppo->addButton(si);
    gruppo->addButton(no);
    si->setGeometry(margine + 20, y, 60, 22);
    no->setGeometry(margine + 90, y, 60, 22);
    // Hidden until disponiCorpo() decides which question is shown.
    p->hide();
    return p;
}
} // namespace

// The amount must be above zero and the code must fit: "191212" passes by its first four
// characters, "190501" by equality, while "190502" fails.
bool RT_SP::pannelloUrbano(const QString &codice, ::Currency recup)
{
    if (recup <= ::Currency()) return false;
    return codice.left(4) == QLatin1String("1912") || codice == QLatin1String("190501") || codice == QLatin1String("190503");
}

bool RT_SP::pannelloPile(const QString &codice, ::Currency recup)
{
    if (recup <= ::Currency()) return false;
    // Both bounds are excluded, which leaves 160601 to 160605. For codes of six digits the string
    // order is the same as the numeric order. No code fits both this test and the one in
    // pannelloUrbano().
    return (codice > QLatin1String("160600") && codice < QLatin1String("160606")) || codice == QLatin1String("200133") ||
           codice == QLatin1String("200134");
}

ModuleDescriptor RT_SP::descrittore()
{
    ModuleDescriptor d = moduliRifiuti::base();
    d.nome = QStringLiteral("RT");
    d.codiceFiglio = 1;
    d.tipoMod = 1;
    // The private modules first, each group by key.
    d.ordine = QStringLiteral("(Privati <> 0) DESC, mrID");
    d.caption = QStringLiteral("Modulo RT");
    d.titolo = QStringLiteral("Modulo RT - Rifiuti ricevuti da terzi");
    d.titoloLista = QStringLiteral("Lista dei moduli RT");
    d.listaLayoutRT = true;
    d.controparte.lati = LatoPrivati | LatoItalia | LatoEstero;
    d.controparte.latoFissoDopoSalvataggio = true;
    d.controparte.etichettaLati = QStringLiteral("Origine del rifiuto:");
    d.controparte.titoloSoggetto = QStringLiteral("Impresa o Ente che ha conferito il rifiuto");
    d.controparte.titoloItalia = QStringLiteral("Sede unità locale di provenienza del rifiuto (se di provenienza nazionale)");
    d.controparte.titoloEstero = QStringLiteral("Nel caso in cui il rifiuto sia di provenienza non nazionale");
    d.controparte.livelloRegistro = 1;
    d.privati = TipoPrivati::PerComune;
    d.testPrivati = TestPrivati::DiversoDaZero;
    // Not zero, so a row written with it passes the DiversoDaZero test and sorts among the private
    // modules in `ordine`.
    d.valorePrivati = -1;
    // The received quantity must stay first, as controls are placed by position. Energy recovery
    // comes after incineration here, the reverse of the DR module, so code must not carry field
    // indices from one module to the other.
    d.quantita = {
        {QStringLiteral("qtaMod"), QStringLiteral("umiMod"), QStringLiteral("Quantità ricevuta nell'anno:"), true, false},
        {QStringLiteral("qtaSmalt"), QStringLiteral("umiSmalt"), QStringLiteral("altre operazioni di smaltimento:"), false, true},
        {QStringLiteral("qtaDep"), QStringLiteral("umiDep"), QStringLiteral("recupero di materia:"), false, true},
        {QStringLiteral("qtaInc"), QStringLiteral("umiInc"), QStringLiteral("incenerimento:"), false, true},
        {QStringLiteral("qta191"), QStringLiteral("umi191"), QStringLiteral("recupero di energia:"), false, true},
        {QStringLiteral("qtaDisc"), QStringLiteral("umiDisc"), QStringLiteral("discarica:"), false, true},
    };
    d.regolaEstero = RegolaEstero::CinquePerCento;
    d.messaggioEstero = messaggioEstero;
    return d;
}

RT_SP *RT_SP::apri(sheetDock *dock)
{
    return static_cast<RT_SP *>(apriAgganciato(new RT_SP(dock)));
}

RT_SP::RT_SP(sheetDock *dock, QWidget *parent) : moduloControparte(descrittore(), dock, parent)
{
    // Without qub the amount from recup() is a default Currency, so both tests below fail and no
    // question is shown.
    const QString codice = qub ? qub->RifCodice : QString();
    // The two flags are set before costruisci() because disponiCorpo() reads them, and they stay
    // fixed for the life of the window.
    urbano_ = pannelloUrbano(codice, recup());
    pile_ = pannelloPile(codice, recup());
    costruisci();
}

RT_SP::~RT_SP() = default;

::Currency RT_SP::recup() const { return qub ? qub->RifRecup : ::Currency(); }

void RT_SP::costruisci()
{
    creaControparte(this, corpo);

    sllQuantita = new slxLabel(QString(), corpo);
    sllQuantita->setObjectName(QStringLiteral("sll4"));
    sllQuantita->setAppearance(3);
    // The loop binds to a member of the temporary descriptor, which keeps the whole descriptor
    // alive until the loop ends.
    for (const CampoQuantita &q : descrittore().quantita)
        qta.aggiungi(q, q.estero ? static_cast<QWidget *>(cp->pannelloEstero) : sllQuantita);
    // disponiCorpo() stacks these two notes in the order they are added here.
    for (const QString &t : {QStringLiteral("Da compilare in caso di rifiuti ricevuti per attività di gestione (escluso in caso di trasporto)"),
                             QStringLiteral("Tipologia di trattamento prevista sui rifiuti ricevuti dall'estero:")}) {
        auto *l = new QLabel(t, cp->pannelloEstero);
        noteEstero_ << l;
    }
    qta.abilita(false, true);

    sllUrbano = pannelloDomanda(corpo, QStringLiteral("sll6"),
                                {primaRiga, QStringLiteral("Se il modulo è relativo a un CER del subcapitolo 1912 oppure ai CER 190501 o 190503"),
                                 QStringLiteral("Specificare se la quantità indicata nel modulo è relativa a rifiuti di origine urbana:")},
                                optUrbSi, optUrbNo);
    sllPile = pannelloDomanda(corpo, QStringLiteral("sll7"),
                              {primaRiga, QStringLiteral("Se il modulo è relativo a un CER da 160601 a 160605, 200133 e 200134"),
                               QStringLiteral("Specificare se la quantità indicata nel modulo è relativa a pile e accumulatori portatili:")},
                              optPileSi, optPileNo);
    // An answer chosen is a change; Space on the answer already chosen is none.
    for (QRadioButton *r : {optUrbSi, optUrbNo, optPileSi, optPileNo})
        connect(r, &QRadioButton::toggled, this, [this](bool scelta) {
            // toggled fires for the button switched off as well as for the one switched on.
            // Counting only the latter reports one change per answer, and clearing the answers
            // reports none.
            if (scelta) segnaModifica();
        });

    cp->azzeraFamiglia = [this](bool) {
        qta.azzera();
        azzeraOpzioni();
    };
    // Has to look at the same things that azzeraFamiglia clears, the answers as well as the
    // quantities; a field added to one belongs in the other.
    cp->valoriDellaFamiglia = [this] {
        for (QRadioButton *r : {optUrbSi, optUrbNo, optPileSi, optPileNo})
            if (r->isChecked()) return true;
        return !qta.azzerati();
    };
    cp->latoApplicato = [this](counterpart::Lato l, bool) { lato(l); };
}

void RT_SP::azzeraOpzioni()
{
    for (QRadioButton *r : {optUrbSi, optUrbNo, optPileSi, optPileNo}) {
        // Exclusive buttons cannot be unticked one by one.
        auto *g = r->group();
        if (g) g->setExclusive(false);
        r->setChecked(false);
        // Restored before the next button is handled, so that SI and NO exclude each other again.
        if (g) g->setExclusive(true);
    }
}

void RT_SP::lato(counterpart::Lato l)
{
    const bool estero = l == counterpart::Lato::Estero;
    // Treatment needs both conditions: waste from abroad on a sheet with amount 500 opens the
    // fields, while the same side with amount 0, or an Italian origin with 500, zeroes and
    // disables them.
    const bool conTrattamento = estero && recup() > ::Currency();
    if (!conTrattamento) {
        // The treatment quantities stay 0 kg.
        qta.azzera(true);
        // While a module is being loaded the answers are left alone here, as mostraModulo() clears
        // and reads them itself.
        if (estero && !caricamento()) azzeraOpzioni();
    }
    qta.abilita(conTrattamento, true);
    for (QLabel *n : noteEstero_) n->setEnabled(conTrattamento);
    ridisponi();
}

void RT_SP::disponiCorpo(const QSize &size)
{
    if (!cp) return;
    const int w = size.width();
    int y = disponiSoggetto(0, w);
    // The Italian site and the foreign side share one place.
    const int hEst = cp->altezzaEstero() + 2 * 20 + 5 * riga + 6;
    const bool estero = cp->lato() == counterpart::Lato::Estero;
    // Both panels get the same rectangle, so changing the side does not move the quantity and the
    // question below.
    cp->pannelloItalia->setGeometry(0, y, w, hEst);
    cp->pannelloEstero->setGeometry(0, y, w, hEst);
    cp->pannelloItalia->setVisible(!estero);
    cp->pannelloEstero->setVisible(estero);
    y += hEst + gapPannelli;
    const int hQta = riga + 14;
    sllQuantita->setGeometry(0, y, w, hQta);
    y += hQta + gapPannelli;
    // Matches pannelloDomanda(): top margin 6, three lines of 20, then 28 for the buttons, 94 in
    // all.
    const int hDomanda = 6 + 3 * 20 + 28;
    sllUrbano->setGeometry(0, y, w, hDomanda);
    sllPile->setGeometry(0, y, w, hDomanda);
    sllUrbano->setVisible(urbano_);
    // At most one question is visible, and the urban one has precedence; controllaModulo() follows
    // the same order.
    sllPile->setVisible(!urbano_ && pile_);
    cp->disponi();
    disponiNavigatore(w);

    auto posiziona = [&](campiQuantita::Campo &c, int x, int yy, int wl) {
        c.etichetta->setGeometry(x, yy, wl, altezzaCampo);
        c.slt->setGeometry(x + wl, yy, 120, altezzaCampo);
        if (c.kgt) c.kgt->setGeometry(x + wl + 124, yy, 56, altezzaCampo);
    };
    // The single field on sllQuantita, with its value at x = 8 + 300 = 308.
    posiziona(qta.campi[0], margine, 8, 300);
    int yn = cp->altezzaEstero();
    for (QLabel *n : noteEstero_) {
        n->setGeometry(margine, yn, w - 2 * margine, 20);
        yn += 20;
    }
    // yn now lies below the two notes, and i - 1 puts the first treatment quantity in the first
    // row. Labels start at x = 178, values at 408 and units at 532.
    for (size_t i = 1; i < qta.campi.size(); ++i) posiziona(qta.campi[i], margine + 170, yn + int(i - 1) * riga + 2, 230);
}

// ------------------------------------------------------------------ hooks

void RT_SP::mostraModulo(bool conFocus)
{
    // The base goes first because applying the side can run lato(); the answers are read only
    // after that.
    moduloControparte::mostraModulo(conFocus);
    const Recordset &r = rs();
    // A stored value that selects no option would otherwise leave the answer of the module shown
    // before.
    azzeraOpzioni();
    // 1 "SI", 0 "NO"; a stored value other than 0 and 1 selects no option and is held as read.
    legame::caricaScelta({optUrbSi, optUrbNo}, {Value(1), Value(0)}, Value(0), r.field(QStringLiteral("discDep")));
    legame::caricaScelta({optPileSi, optPileNo}, {Value(1), Value(0)}, Value(0), r.field(QStringLiteral("disc191")));
}

void RT_SP::nuovoModulo(bool conFocus)
{
    moduloControparte::nuovoModulo(conFocus);
    azzeraOpzioni();
    // Ties the codes to the buttons again, since scriviModulo() passes only the buttons to
    // valoreScelta().
    legame::codiciScelta({optUrbSi, optUrbNo}, {Value(1), Value(0)}, Value(0));
    legame::codiciScelta({optPileSi, optPileNo}, {Value(1), Value(0)}, Value(0));
}

bool RT_SP::controllaModulo()
{
    if (!cp->controlla()) return false;
    // Without recovery or disposal on the sheet the treatment quantities stay 0.
    if (recup() > ::Currency() && !controllaEstero()) return false;
    if (!qta.primaIndicata()) return false;
    // Only a new module must have an answer. A stored one may hold a value that selects neither
    // option, and it can still be saved.
    if (idModulo() == 0) {
        // Asks only for the question on display; with neither flag set nothing is missing.
        const bool manca = urbano_ ? !optUrbSi->isChecked() && !optUrbNo->isChecked()
                                   : pile_ && !optPileSi->isChecked() && !optPileNo->isChecked();
        if (manca) {
            msgInfo(msgOpzione);
            return false;
        }
    }
    return true;
}

bool RT_SP::scriviModulo(Recordset &r, bool nuovo)
{
    // Both columns are written whichever question is shown, and only if the base step succeeded;
    // the first failure ends the chain.
    return moduloControparte::scriviModulo(r, nuovo) &&
           r.setField(QStringLiteral("discDep"), legame::valoreScelta({optUrbSi, optUrbNo})) &&
           r.setField(QStringLiteral("disc191"), legame::valoreScelta({optPileSi, optPileNo}));
}
