/*
 * Builds and drives the window of one waste sheet on top of schedaCodice. The constructor hands
 * the base class the settings from tipoRif(), creates the bands, quantities and buttons, then
 * connects the window to its form and dock. Clicks arrive in comando() under the button's index,
 * which saves, clears or deletes the sheet, or opens a docked child through apriModulo(). The base
 * calls back through the overridden hooks for checks, new sheets and button states. The sheet's
 * id, code and treated total are shared through the global qub, where apri() finds the id to show
 * first.
 */
#include "SezRif.h"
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
#include "lookups.h"
#include "modMain.h"
#include "modFunz.h"
#include "modalClass.h"
#include "qubClass.h"
#include "msgservice.h"
#include "twips.h"

#include <QCheckBox>

// tipoRif() copies two of these strings, so it must not be called from another source file's
// static initialiser, which may run before they are built.
const QString SezRif::titolo = QStringLiteral("Scheda RIF - Rifiuti");
const QString SezRif::msgNuova = QStringLiteral("Nuova scheda RIF");
const QString SezRif::titoloLista = QStringLiteral("Lista delle schede RIF inserite");

namespace {
constexpr int margine = 8;
constexpr int altezzaRiga = 23;
constexpr int altezzaCampo = 21;
constexpr int altezzaTitolo = 18;
constexpr int altezzaIntestazione = 19;
constexpr int altezzaBottoni = 38;
constexpr int larghezzaQuantita = 100;
constexpr int larghezzaUnita = 52;
constexpr int larghezzaModulo = 100;

// The three tables run in parallel: one index q gives the quantity column, the unit column and the
// label. The quantity box is slt[q + 2], because slots 0 and 1 belong to the waste code and its
// description. For example q = 4 is qtaCons and umiCons, shown in slt[6] and kgt[4]. Reordering
// one table alone would store values under the wrong column.
const char *colonneQta[9] = {"qtaProd", "qtaTerzi", "qtaFuori", "qtaTras", "qtaCons",
                             "qtaGiacRec", "qtaGiacSmalt", "qtaRec", "qtaSmalt"};
const char *colonneUmi[9] = {"umiProd", "umiTerzi", "umiFuori", "umiTras", "umiCons",
                             "umiGiacRec", "umiGiacSmalt", "umiRec", "umiSmalt"};
const char *testiQta[9] = {"Rifiuto prodotto nell'Unità Locale",
                           "Rifiuto ricevuto da terzi",
                           "Rifiuto prodotto fuori dall'Unità Locale",
                           "Rifiuto trasportato dal dichiarante",
                           "Rifiuto consegnato a terzi per operazioni di recupero o smaltimento",
                           "da avviare a recupero",
                           "da avviare a smaltimento",
                           "Quantità complessiva di rifiuto avviato a recupero",
                           "Quantità complessiva di rifiuto avviato a smaltimento"};

slxLabel *etichetta(QWidget *parent, const QString &testo, bool grassetto = false)
{
    auto *l = new slxLabel(testo, parent);
    l->setMarginX(0);
    l->setMarginY(0);
    l->setPosition(1);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A band is a label without text used as a container. Its heading is a separate child label, so
// the rows are placed in the band's own coordinates.
slxLabel *banda(QWidget *parent, const QString &nome)
{
    auto *b = new slxLabel(QString(), parent);
    b->setObjectName(nome);
    b->setAppearance(3);
    return b;
}
} // namespace

QString SezRif::intestazioneGiacenza(int anno)
{
    return QStringLiteral("Rifiuto in giacenza presso il produttore al 31/12/aaaa in attesa di essere conferito a terzi")
        .replace(QStringLiteral("aaaa"), QString::number(anno));
}

// Packaging is tested first, so a code that passed both tests would get the packaging notice
// alone. An empty result means nothing to show, and comando() relies on that.
QString SezRif::avvisoImballaggiRaee(const QString &codice)
{
    const QString cr = QStringLiteral("\r");
    if (isImballaggio(codice))
        return QStringLiteral("ATTENZIONE:") + cr +
               QStringLiteral("soggetti che effettuano attività di gestione di rifiuti di imballaggio") + cr +
               QStringLiteral("non devono compilare la scheda RIF, ma sono tenuti alla compilazione della") + cr +
               QStringLiteral("\"Comunicazione Imballaggi - Sezione gestori rifiuti di imballaggio\"");
    if (isRaee(codice))
        return QStringLiteral("ATTENZIONE:") + cr +
               QStringLiteral("si ricorda che i soggetti che effettuano attività di gestione dei rifiuti di apparecchiature") + cr +
               QStringLiteral("elettriche ed elettroniche rientranti nel campo di applicazione del D.Lgs. 151/2005") + cr +
               QStringLiteral("devono compilare la \"Comunicazione RAEE\"");
    return QString();
}

// Static because the constructor passes its result to the base class, before this object's own
// members exist. The list and tree codes, 80 and 90, must stay equal to those comando() gives to
// apriModulo().
schedaCodice::Tipo SezRif::tipoRif()
{
    Tipo t;
    t.sigla = QStringLiteral("RIF");
    t.formId = 4;
    t.tabella = QStringLiteral("SezRif");
    t.chiave = QStringLiteral("RifID");
    t.testoNav = QStringLiteral("Scheda RIF");
    t.msgNuova = msgNuova;
    t.titoloLista = titoloLista;
    t.suggerimentoLista = QStringLiteral("Apre lista delle schede RIF inserite");
    t.msgPresente = QStringLiteral("Attenzione, scheda rifiuto già presente,\rvuoi inserirne una nuova?");
    t.testoElimina = QStringLiteral("scheda RIF e relativi moduli,");
    t.codiceLista = 80;
    t.codiceAlbero = 90;
    t.immagineLista = 4;
    return t;
}

SezRif::SezRif(QWidget *parent) : schedaCodice(tipoRif(), parent)
{
    setObjectName(QStringLiteral("SezRif"));
    setWindowTitle(titolo);
    // The controls must exist before the lines below, which take slb[7] as the save button and
    // sllBottoni as the dock's lower band.
    costruisci();
    costruisciScheda();
    rw_->scarica = [this] {
        // The next opening starts on this sheet (0: the last one).
        if (qub) qub->RifID = idCorrente_;
        showLogo();
    };
    form()->setSaveButton(slb[7]);
    dock_->bandaInferiore = sllBottoni;
    dock_->pubblica = [this] { pubblica(); };
}

SezRif::~SezRif() = default;

// ------------------------------------------------------------------ the controls

void SezRif::costruisci()
{
    costruisciTestata();
    // The stock-band names of the first band below the header stay those of the sheet.
    sllStato->setObjectName(QStringLiteral("sll6"));
    // resize() keeps the entries already present and adds empty slots; the loop over q fills 2 to
    // 10.
    slt.resize(11, nullptr);

    const QString titoliBande[4] = {QStringLiteral("ORIGINE DEL RIFIUTO"), QStringLiteral("TRASPORTO DEL RIFIUTO"),
                                    QStringLiteral("DESTINAZIONE DEL RIFIUTO"),
                                    QStringLiteral("OPERAZIONI DI RECUPERO O SMALTIMENTO SVOLTE NELL'UNITA' LOCALE")};
    for (int b = 0; b < 4; ++b) {
        slxLabel *p = banda(this, QStringLiteral("banda%1").arg(b));
        auto *t = etichetta(p, titoliBande[b], true);
        t->setObjectName(QStringLiteral("titoloBanda%1").arg(b));
        t->setGeometry(margine, 2, 600, altezzaTitolo);
        bande.push_back(p);
    }
    kgt.assign(9, nullptr);
    // Band of each quantity: 0 to 2 origin, 3 transport, 4 to 6 destination, 7 and 8 operations.
    // disponi() places the rows by the same grouping, so a quantity moved here must move there
    // too.
    const int bandaDi[9] = {0, 0, 0, 1, 2, 2, 2, 3, 3};
    for (int q = 0; q < 9; ++q) {
        slxLabel *p = bande[size_t(bandaDi[q])];
        // These labels contain accented letters, hence UTF-8; the column names and button captions
        // are plain ASCII and go through Latin-1.
        auto *l = etichetta(p, QString::fromUtf8(testiQta[q]));
        l->setObjectName(QStringLiteral("lblQta%1").arg(q));
        auto *t = new slxText(p);
        t->setObjectName(QStringLiteral("slt%1").arg(q + 2));
        t->setAppearance(6);
        t->setControlType(3);
        t->setIntDigits(7);
        t->setDecDigits(3);
        t->setCharacters(8);
        t->setMaxLength(6);
        t->setAlignment(1);
        t->setField(QString::fromLatin1(colonneQta[q]));
        t->setValue(Value(0));
        slt[size_t(q + 2)] = t;
        auto *u = new comboKgt(p);
        u->setObjectName(QStringLiteral("kgt%1").arg(q));
        u->setField(QString::fromLatin1(colonneUmi[q]));
        // The unit box is tied to its quantity box, which therefore has to be created first.
        u->setQuantita(t);
        kgt[size_t(q)] = u;
    }
    // The year is read once, while the window is being built; without qub the heading falls back
    // to 2025.
    lblGiacenza = etichetta(bande[2], intestazioneGiacenza(qub ? qub->AnnoDichiarazione() : 2025), true);
    lblGiacenza->setObjectName(QStringLiteral("lblGiacenza"));
    auto *terzi = etichetta(bande[1], QStringLiteral("Rifiuto trasportato da terzi"));
    terzi->setObjectName(QStringLiteral("lblTerzi"));

    slb.resize(11, nullptr);
    // The index is both the slot in slb and the number in the object name, and it is what
    // comando() receives. It does not follow the order on screen: "Moduli RE" is 10 yet sits in
    // the first band.
    struct B { int index; const char *testo; int immagine; QWidget *parent; };
    const B moduli[5] = {{3, "Moduli RT", 10, bande[0]}, {10, "Moduli RE", 10, bande[0]}, {4, "Moduli TE", 10, bande[1]},
                         {5, "Moduli DR", 10, bande[2]}, {6, "Modulo MG", 10, bande[3]}};
    for (const B &m : moduli) {
        auto *b = new slxButton(QString::fromLatin1(m.testo), m.parent);
        b->setObjectName(QStringLiteral("slb%1").arg(m.index));
        b->setPicture(img16(m.immagine).pixmap(16, 16));
        slb[size_t(m.index)] = b;
    }

    // Created before the table below, which copies this pointer as the parent of its four buttons.
    sllBottoni = banda(this, QStringLiteral("sll5"));
    const B comandi[4] = {{7, "Salva scheda", 6, sllBottoni}, {8, "Nuova scheda", 15, sllBottoni},
                          {9, "Elimina scheda", 7, sllBottoni}, {2, "Chiudi", 2, sllBottoni}};
    for (const B &m : comandi) {
        auto *b = new slxButton(QString::fromLatin1(m.testo), m.parent);
        b->setObjectName(QStringLiteral("slb%1").arg(m.index));
        b->setPicture(img16(m.immagine).pixmap(16, 16));
        b->resize(120, 28);
        slb[size_t(m.index)] = b;
    }
    // Slots 0 and 1, the list and the tree, are not created in this method, so they must be filled
    // before this loop. Each lambda holds its own copy of i.
    for (int i = 0; i < 11; ++i)
        connect(slb[size_t(i)], &slxButton::Click, this, [this, i] { comando(i); });
    // "Nuova scheda", "Elimina scheda" and "Chiudi" do not check the field being left
    // (nor do the list, the tree and the navigator: schedaCodice).
    for (int i : {2, 8, 9}) slxForm::setCausesValidation(slb[size_t(i)], false);

    setMinimumSize(640, 0);
    resize(1000, twips::twipsToPixels(sheetDock::altezzaMinimaTwips));
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // done explicitly.
    disponi();
}

void SezRif::disponi()
{
    // Everything fits in the smallest full height (8355 twips with the window's frame):
    // the bottom band stays in view on a low work area too.
    const int w = width();
    // Both helpers return the height they used; y moves down by that plus a one-pixel gap, as
    // after each band below.
    int y = disponiTestata(0, w) + 1;
    y += disponiStato(y, w) + 1;
    // The columns are measured from the right edge, and the label takes what is left. At a width
    // of 1000 the module button starts at 892, the unit at 830 and the quantity at 726.
    const int xModulo = w - margine - larghezzaModulo;
    const int xUnita = xModulo - 10 - larghezzaUnita;
    const int xQta = xUnita - 4 - larghezzaQuantita;
    auto riga = [&](int q, int yy, int rientro = 0) {
        // The label is found by the object name given in costruisci() and used without a null
        // test, so the two names must match. The indent moves its left edge only: at a width of
        // 1000 it ends at 720 with or without one.
        auto *l = slt[size_t(q + 2)]->parentWidget()->findChild<slxLabel *>(QStringLiteral("lblQta%1").arg(q));
        l->setGeometry(margine + 10 + rientro, yy, xQta - margine - 16 - rientro, altezzaCampo);
        slt[size_t(q + 2)]->setGeometry(xQta, yy, larghezzaQuantita, altezzaCampo);
        kgt[size_t(q)]->setGeometry(xUnita, yy - 1, larghezzaUnita, altezzaCampo + 2);
    };
    auto modulo = [&](int index, int yy) { slb[size_t(index)]->setGeometry(xModulo, yy - 2, larghezzaModulo, altezzaCampo + 4); };
    const int yy = altezzaTitolo + 1;
    // Origin: produced, received (RT), produced outside (RE).
    riga(0, yy);
    riga(1, yy + altezzaRiga);
    modulo(3, yy + altezzaRiga);
    riga(2, yy + 2 * altezzaRiga);
    modulo(10, yy + 2 * altezzaRiga);
    bande[0]->setGeometry(0, y, w, yy + 3 * altezzaRiga + 2);
    y += bande[0]->height() + 1;
    // Transport: by the declarant; by third parties (TE).
    riga(3, yy);
    bande[1]->findChild<slxLabel *>(QStringLiteral("lblTerzi"))->setGeometry(margine + 10, yy + altezzaRiga, 400, altezzaCampo);
    modulo(4, yy + altezzaRiga);
    bande[1]->setGeometry(0, y, w, yy + 2 * altezzaRiga + 2);
    y += bande[1]->height() + 1;
    // Destination: delivered (DR); the stock heading (its own line, up to the module
    // buttons) and its two quantities.
    riga(4, yy);
    modulo(5, yy);
    // The heading adds its own 19 pixels to the rows after it. With yy = 19 the two stock rows
    // start at 61 and 84, and the band is 109 high.
    lblGiacenza->setGeometry(margine + 10, yy + altezzaRiga, xModulo - margine - 20, altezzaIntestazione);
    riga(5, yy + altezzaRiga + altezzaIntestazione, 24);
    riga(6, yy + 2 * altezzaRiga + altezzaIntestazione, 24);
    bande[2]->setGeometry(0, y, w, yy + 3 * altezzaRiga + altezzaIntestazione + 2);
    y += bande[2]->height() + 1;
    // Operations of the local unit (MG).
    riga(7, yy);
    modulo(6, yy);
    riga(8, yy + altezzaRiga);
    bande[3]->setGeometry(0, y, w, yy + 2 * altezzaRiga + 2);
    y += bande[3]->height() + 1;

    disponiBottoni(sllBottoni, y, w, altezzaBottoni, slb[7], slb[8], slb[9], slb[2]);
}

void SezRif::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

// ----------------------------------------------------------------------- opening

SezRif *SezRif::apri()
{
    auto *w = new SezRif;
    // Without qub the id is 0. Callers must expect a null result when the frame does not take the
    // window.
    return w->mostraNelFrame(qub ? qub->RifID : 0) ? w : nullptr;
}

// ------------------------------------------------------------ the window's part

void SezRif::abilitaModuli(bool on)
{
    // "Elimina scheda" (9) is switched together with the module buttons; save, new, close, list
    // and tree are left alone.
    for (int i : {3, 4, 5, 6, 10, 9}) slb[size_t(i)]->setEnabled(on);
}

void SezRif::nuovaAltro()
{
    // Only the units are set here, each to 1; the quantity boxes are not touched.
    for (comboKgt *u : kgt) u->setValue(Value(1));
    // "Modulo MG" saves a new sheet with a code before it opens.
    if (!codCorrente_.isEmpty()) slb[6]->setEnabled(true);
}

void SezRif::pubblicaId()
{
    if (qub) qub->RifID = idCorrente_;
}

bool SezRif::controllaScheda()
{
    // Code and state come first and end the check when they fail. After that a single filled
    // quantity is enough, and the question appears only when all nine are empty. Its default
    // button is the second, "No", so a hasty Enter does not save an empty sheet.
    if (!controllaCodice() || !controllaStato()) return false;
    // A quantity held as read that is no number is no quantity left empty.
    for (int i = 2; i <= 10; ++i)
        if (!slt[size_t(i)]->isEmpty()) return true;
    return showMsg(QStringLiteral("Attenzione, nessuna quantità inserita, salvo lo stesso la scheda?"),
                   vbYesNo + vbQuestion + vbDefaultButton2) == vbYes;
}

// --------------------------------------------------------------------- docking

void SezRif::pubblica()
{
    if (!qub) return;
    qub->RifID = idCorrente_;
    qub->RifCodice = codCorrente_;
    // As entered: the units are not converted.
    qub->RifRecup = nullToCur(slt[9]->value()) + nullToCur(slt[10]->value());
}

bool SezRif::apriModulo(int code)
{
    // The child already open is not opened again, and the caller gets false as for a failure.
    if (formAttivo == code) return false;
    // nuovaAltro() can leave "Modulo MG" enabled on a sheet that has no id yet. The sheet is
    // stored first, and any outcome other than Salvata stops here with no child opened.
    if (code == 4 && idCorrente_ == 0) {
        if (salvaScheda() != Esito::Salvata) return false;
    }
    return apriFiglio(code);
}

// ------------------------------------------------------------------------ events

void SezRif::comando(int index)
{
    // The module buttons and "Salva scheda" check the field being left first.
    const bool valida = index >= 3 && index != 8 && index != 9;
    if (valida) {
        // While a check is already running it is not started a second time, and the command goes
        // on to the enabled test.
        if (!form()->validating() && !form()->validateActive()) return;
        // The check may have changed the sheet (another code typed: a new sheet), and
        // with it the buttons: a button it disabled does nothing.
        if (!slb[size_t(index)]->isEnabled()) return;
    }
    switch (index) {
    case 0:
        // With fewer than two sheets there is nothing to choose from, and the click does nothing.
        if (nav->Max() >= 2) apriModulo(80);
        break;
    case 1: apriModulo(90); break;
    case 2: rw_->chiudi(); break;
    // Button indexes and child codes differ: 3 opens 1, 4 opens 3, 5 opens 2, 6 opens 4 and 10
    // opens 5. Note that 4 and 5 cross over.
    case 3: apriModulo(1); break;
    case 4: apriModulo(3); break;
    case 5: apriModulo(2); break;
    case 6: {
        const QString avviso = avvisoImballaggiRaee(codCorrente_);
        // The notice only informs, and the module is opened afterwards in either case. It comes
        // before apriModulo() tests for an open child, so it shows again when MG is already open.
        if (!avviso.isEmpty()) showMsg(avviso, vbInformation);
        apriModulo(4);
        break;
    }
    case 7: salvaScheda(); break;
    case 8:
        // The current sheet is replaced only if askSave() agrees; otherwise it stays as it is. The
        // focus then goes to the waste code without checking the field being left.
        if (askSave()) {
            nuovaScheda(2);
            recordWindow::fuocoSenzaControllo(slt[0]);
        }
        break;
    case 9: eliminaScheda(); break;
    case 10: apriModulo(5); break;
    default: break;
    }
}
