/*
 * Builds the INT sheet on top of schedaCodice, adding the heading, the total quantity with its
 * unit and the buttons to what the base provides. The constructor creates these widgets first,
 * then runs the base's costruisciScheda, and finally sets the save button and the docking. Button
 * clicks go through comando, which checks the field being left where needed and then calls the
 * base or opens a child window. The overrides supply this sheet's own part: its checks, the unit
 * of a new sheet, the module buttons and the identifier kept in qub.
 */
#include "SezInt.h"
#include "sheetDock.h"
#include "hNav.h"
#include "recordWindow.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "regoleFinestre.h"
#include "qubClass.h"

#include <QCheckBox>

const QString SezInt::titolo = QStringLiteral("Scheda INT");
const QString SezInt::intestazione =
    QStringLiteral("Scheda INT - Totale rifiuti commercializzati ed intermediati senza detenzione");
const QString SezInt::msgNuova = QStringLiteral("Nuova scheda INT");
const QString SezInt::titoloLista = QStringLiteral("Lista delle schede INT inserite");
const QString SezInt::msgQuantita = regole::messaggio(regole::Tabella::SezInt, "intQta", regole::Prova::Richiesto);

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 21;
constexpr int altezzaTitolo = 26;
constexpr int altezzaQuantita = 40;
constexpr int altezzaBottoni = 38;

slxLabel *banda(QWidget *parent, const QString &nome)
{
    auto *b = new slxLabel(QString(), parent);
    b->setObjectName(nome);
    b->setAppearance(3);
    return b;
}
} // namespace

schedaCodice::Tipo SezInt::tipoInt()
{
    Tipo t;
    t.sigla = QStringLiteral("INT");
    t.formId = 5;
    t.tabella = QStringLiteral("SezInt");
    t.chiave = QStringLiteral("IntID");
    t.testoNav = QStringLiteral("Scheda INT");
    t.msgNuova = msgNuova;
    t.titoloLista = titoloLista;
    t.suggerimentoLista = QStringLiteral("Apre lista delle schede INT inserite");
    t.msgPresente = QStringLiteral("Attenzione, scheda INT già presente,\rvuoi inserirne una nuova?");
    t.testoElimina = QStringLiteral("scheda INT e relativi moduli");
    // comando passes the same 81 and 91 as literals for buttons 0 and 1, so a change here must be
    // made there too.
    t.codiceLista = 81;
    t.codiceAlbero = 91;
    t.immagineLista = 23;
    return t;
}

SezInt::SezInt(QWidget *parent) : schedaCodice(tipoInt(), parent)
{
    setObjectName(QStringLiteral("SK_INT"));
    setWindowTitle(titolo);
    // Must come first: slb[3] and sllBottoni, used below, are created in here.
    costruisci();
    costruisciScheda();
    // Nothing goes to qubClass at unload: IntID holds the sheet shown or saved last.
    rw_->scarica = [] { showLogo(); };
    form()->setSaveButton(slb[3]);
    dock_->bandaInferiore = sllBottoni;
    dock_->minimoTwips = 0;
}

SezInt::~SezInt() = default;

void SezInt::costruisci()
{
    sllTitolo = new slxLabel(intestazione, this);
    sllTitolo->setObjectName(QStringLiteral("sll0"));
    sllTitolo->setAppearance(3);
    {
        QFont f = sllTitolo->font();
        f.setBold(true);
        sllTitolo->setFont(f);
    }
    costruisciTestata();
    sllTestata->setObjectName(QStringLiteral("sll1"));
    sllStato->setObjectName(QStringLiteral("sll2"));
    slt.resize(3, nullptr);

    sllQuantita = banda(this, QStringLiteral("sll3"));
    auto *lq = new slxLabel(QStringLiteral("Quantità complessivamente intermediata:"), sllQuantita);
    lq->setObjectName(QStringLiteral("lblQuantita"));
    lq->setMarginX(0);
    lq->setPosition(1);
    {
        QFont f = lq->font();
        f.setBold(true);
        lq->setFont(f);
    }
    lq->setGeometry(margine, 9, 290, altezzaCampo);
    slt[2] = new slxText(sllQuantita);
    slt[2]->setObjectName(QStringLiteral("slt2"));
    slt[2]->setAppearance(6);
    slt[2]->setControlType(3);
    slt[2]->setIntDigits(7);
    slt[2]->setDecDigits(3);
    slt[2]->setCharacters(8);
    slt[2]->setAlignment(1);
    slt[2]->setShowThouSep(true);
    slt[2]->setField(QStringLiteral("intQta"));
    slt[2]->setRequired(1);
    slt[2]->setMsgRequired(msgQuantita);
    slt[2]->setValue(Value(0));
    slt[2]->setGeometry(margine + 296, 9, 120, altezzaCampo);
    kgt = new comboKgt(sllQuantita);
    kgt->setObjectName(QStringLiteral("kgt"));
    kgt->setField(QStringLiteral("intUmi"));
    kgt->setQuantita(slt[2]);
    kgt->setGeometry(margine + 420, 8, 56, altezzaCampo + 2);

    // The table below fills only slots 2 to 7. Slots 0 and 1 must already hold buttons, which
    // resize keeps, because the connect loop goes through all eight.
    slb.resize(8, nullptr);
    // The index is the slot in slb, so rows may stand in any order; a null parent means
    // sllBottoni, which is created after the table.
    struct B { int index; const char *testo; int immagine; QWidget *parent; };
    const B tutti[6] = {{6, "Moduli UO", 10, sllQuantita}, {7, "Moduli UD", 10, sllQuantita},
                        {3, "Salva scheda", 6, nullptr},  {4, "Nuova scheda", 15, nullptr},
                        {5, "Elimina scheda", 7, nullptr}, {2, "Chiudi", 2, nullptr}};
    sllBottoni = banda(this, QStringLiteral("sll4"));
    for (const B &m : tutti) {
        auto *b = new slxButton(QString::fromLatin1(m.testo), m.parent ? m.parent : sllBottoni);
        b->setObjectName(QStringLiteral("slb%1").arg(m.index));
        b->setPicture(img16(m.immagine).pixmap(16, 16));
        b->resize(120, 28);
        slb[size_t(m.index)] = b;
    }
    for (int i = 0; i < 8; ++i)
        connect(slb[size_t(i)], &slxButton::Click, this, [this, i] { comando(i); });
    slxForm::setCausesValidation(slb[2], false);
    // Buttons 5, 6 and 7 are switched together later by abilitaModuli; 3 is handed to the form as
    // its save button.
    for (int i : {3, 5, 6, 7}) slb[size_t(i)]->setEnabled(false);

    resize(1000, 600);
    // Qt holds back the resize event of a widget not yet shown, so the first layout is done here.
    disponi();
}

// Stacks the bands from the top, each one pixel below the last. If the header took 60 and the
// states 80, they would start at 27 and 88, the quantity at 169 and the bottom bar at 210. The
// module buttons keep to the right edge: at width 1000 they start at 744 and 872.
void SezInt::disponi()
{
    const int w = width();
    sllTitolo->setGeometry(0, 0, w, altezzaTitolo);
    int y = altezzaTitolo + 1;
    y += disponiTestata(y, w) + 1;
    y += disponiStato(y, w) + 1;
    sllQuantita->setGeometry(0, y, w, altezzaQuantita);
    const int bw = 120;
    slb[7]->setGeometry(w - margine - bw, 6, bw, 28);
    slb[6]->setGeometry(w - margine - 2 * bw - 8, 6, bw, 28);
    y += altezzaQuantita + 1;
    disponiBottoni(sllBottoni, y, w, altezzaBottoni, slb[3], slb[4], slb[5], slb[2]);
}

void SezInt::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

SezInt *SezInt::apri()
{
    auto *w = new SezInt;
    // Reopens on the identifier pubblicaId stored last, or 0 without qub; the caller gets nullptr
    // when the sheet could not be shown.
    return w->mostraNelFrame(qub ? qub->IntID : 0) ? w : nullptr;
}

// ------------------------------------------------------------ the window's part

void SezInt::abilitaModuli(bool on)
{
    for (int i : {5, 6, 7}) slb[size_t(i)]->setEnabled(on);
}

void SezInt::nuovaAltro()
{
    kgt->setValue(Value(1));
}

void SezInt::pubblicaId()
{
    if (qub) qub->IntID = idCorrente_;
}

// Stops at the first failing check, so the user gets one message at a time.
bool SezInt::controllaScheda()
{
    if (!controllaCodice()) return false;
    if (slt[2]->isEmpty()) {
        msgInfo(msgQuantita);
        // Sends the user back to the quantity without running the check of the field that loses
        // the focus.
        recordWindow::fuocoSenzaControllo(slt[2]);
        return false;
    }
    return controllaStato();
}

bool SezInt::apriModulo(int code)
{
    return apriFiglio(code);
}

void SezInt::comando(int index)
{
    // Everything but "Chiudi" and the pickers checks the field being left first.
    if (index >= 3) {
        // While a check is already running a second one is not started; otherwise a field that
        // fails its check cancels the command.
        if (!form()->validating() && !form()->validateActive()) return;
        // The check may have changed the sheet (another code typed: a new sheet), and
        // with it the buttons: a button it disabled does nothing.
        if (!slb[size_t(index)]->isEnabled()) return;
    }
    switch (index) {
    case 0:
        // With fewer than two sheets the click does nothing.
        if (nav->Max() >= 2) apriModulo(81);
        break;
    case 1: apriModulo(91); break;
    case 2: rw_->chiudi(); break;
    case 3: salvaScheda(); break;
    case 4:
        // When askSave returns false the current sheet stays as it is; otherwise the new one
        // starts with the focus on the first field.
        if (askSave()) {
            nuovaScheda(2);
            recordWindow::fuocoSenzaControllo(slt[0]);
        }
        break;
    case 5: eliminaScheda(); break;
    case 6: apriModulo(11); break;
    case 7: apriModulo(12); break;
    default: break;
    }
}
