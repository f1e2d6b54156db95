/*
 * Shows and edits the MG modules of a waste sheet, one at a time, with a pop-up list to jump
 * between them. moduleFrame drives the window through the descriptor and the overridden methods,
 * mgBody holds the quantities and grids, and MG_SP adds the plant type and the list. parteMG ties
 * a body to its frame, so usaCorpoMG has to run before its other methods. The list is filled by
 * walking the same recordset that the window shows, so its position is put back afterwards. While
 * the list is open the rest of the form is disabled, and riabilitaForm must run before the form is
 * used again.
 */
#include "mgWindow.h"
#include "legameColonna.h"
#include "sheetDock.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "tastiComandi.h"
#include "slxGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

const QString MG_SP::titoloPannello = QStringLiteral("Elenco dei moduli MG");

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 22;
constexpr int altezzaRigaTesta = 36;
// The panel's size is an upper limit: disponiPannello shrinks it in a smaller window.
constexpr int larghezzaPannello = 560;
constexpr int altezzaPannello = 320;
} // namespace

void registraModuloMG()
{
    // The kind 4 given here is the same number as codiceFiglio in descrittoreMG; the two have to
    // agree.
    sheetDock::registraModulo(QStringLiteral("RIF"), 4, [](sheetDock &dock, int) -> QWidget * { return MG_SP::apri(&dock); });
}

// ------------------------------------------------------------------ the body

void parteMG::usaCorpoMG(moduleFrame *finestra, mgBody *corpo)
{
    // Both pointers are kept for later calls: mostraMG and scriviRigheMG use them without a test
    // for null.
    finestra_ = finestra;
    body = corpo;
    QObject::connect(body, &mgBody::modificato, finestra, [finestra] { finestra->segnaModifica(); });
    body->setHelpContext(finestra->descrittore().helpId);
    // Codes that could not be read were told there: the window closes again.
    if (db && !body->caricaCodici(db->qubCnn)) finestra->letturaFallita();
    // The body gets the first say on a control being left, and returns true when it has dealt with
    // it. Other controls, such as the plant type, go to the form's default validation.
    finestra->form()->validate = [this](QWidget *c, bool &cancel) {
        if (body->valida(c, cancel)) return;
        finestra_->form()->defaultValidate(c, cancel);
    };
    // Leaving a panel by its tab leaves the field or the cell being typed there.
    finestra->form()->seguiSchede(body->ts, body->sllPan);
}

void parteMG::mostraMG()
{
    // Rows that could not be read were told there: the module is not shown without them.
    if (db && !body->mostraModulo(finestra_->rs(), db->qubCnn)) finestra_->letturaFallita();
}

// ------------------------------------------------------------------ the family

const QList<MG_SP::VoceImpianto> &MG_SP::impianti()
{
    // Built once, on the first call, and returned by reference. The codes are not positions: 28 is
    // absent, so code 29 stands at index 8. The blank entry with code 0 has to stay first, because
    // a new module and an unlisted code in selezionaImpianto both select index 0.
    static const QList<VoceImpianto> voci = {
        {0, QString()},
        {21, QStringLiteral("Discarica (D1,D5,D12)")},
        {22, QStringLiteral("Impianto di compostaggio (R3)")},
        {23, QStringLiteral("Inceneritore (D10)")},
        {24, QStringLiteral("Impianto di trattamento chimico-fisico, biologico e di miscelazione(D8,D9,D14)")},
        {25, QStringLiteral("Impianto di coincenerimento (R1)")},
        {26, QStringLiteral("Impianto di digestione anaerobica (R3)")},
        {27, QStringLiteral("Recupero di materia (R2,R3,R4,R5,R6,R7,R8,R9,R13)")},
        {29, QStringLiteral("Impianto che effettua una o più operazioni di smaltimento (D2,D4,D13)")},
        {30, QStringLiteral("Impianto per il deposito preliminare (D15)")},
        {31, QStringLiteral("Impianto per la messa in riserva (R13)")},
        {32, QStringLiteral("Impianto di trattamento integrato anaerobico/aerobico (R3)")},
        {33, QStringLiteral("Impianto di trattamento meccanico o meccanico biologico del rifiuto urbano")},
        {34, QStringLiteral("Impianto di trattamento preliminare al recupero da R1 a R11 (R12)")},
    };
    return voci;
}

// The names come from the same mgTabelle that the body uses to read and write, so the frame and
// the body work on the same tables.
ModuleDescriptor MG_SP::descrittoreMG()
{
    const mgTabelle t = mgTabelle::rif();
    ModuleDescriptor d;
    d.tipoScheda = QStringLiteral("RIF");
    d.nome = QStringLiteral("MG");
    d.codiceFiglio = 4;
    d.tipoMod = t.tipoModulo;
    d.tabella = t.tabellaModulo;
    d.chiave = t.chiaveModulo;
    d.colonnaTipo = t.colonnaTipo;
    d.colonnePadre = t.colonneGenitore;
    // A function rather than a value: the parent key is read from qub at each call and follows the
    // current sheet. Without qub it is 0.
    d.valoriPadre = [] { return Params{Value(qub ? qub->RifID : 0)}; };
    QStringList colonne = t.colonneModulo();
    // The plant type's column belongs to this window and not to the body, so it is added here. The
    // list starts mrID, RifID, tipoMod, so it goes in at index 3. Without it, mostraModulo and
    // scriviModulo would have no such field to use.
    colonne.insert(colonne.indexOf(t.colonnaTipo) + 1, QStringLiteral("Privati"));
    d.colonne = colonne.join(QStringLiteral(", "));
    d.ordine = t.chiaveModulo;
    d.caption = QStringLiteral("Modulo MG");
    d.titolo = QStringLiteral("Modulo MG - Operazioni di gestione rifiuti svolte nell'unità locale");
    d.testoNav = QStringLiteral("Modulo MG");
    d.captionNuovo = QStringLiteral("Nuovo modulo MG");
    d.testoElimina = QStringLiteral("modulo MG");
    d.helpId = 9;
    d.stile = StileLista::Navigatore;
    d.nuovoSempreAbilitato = true;
    d.controparte.presente = false;
    d.controparte.lati = LatoNessuno;
    d.controparte.livelloRegistro = -1;
    d.righe.tabella = t.righe.tabella;
    d.righe.chiave = t.righe.chiave;
    d.righe.colonnaModulo = t.righe.colonnaModulo;
    d.righe.liste = {1, 2, 2};
    return d;
}

// ------------------------------------------------------------------ the window

MG_SP::MG_SP(sheetDock *dock, QWidget *parent)
    : moduloMG(descrittoreMG(), dock, parent), tabelle_(mgTabelle::rif())
{
    setObjectName(QStringLiteral("MG_SP"));
    // The controls are created here, after the base constructor, because they are placed inside
    // the base's own corpo.
    costruisci();
}

MG_SP::~MG_SP() = default;

MG_SP *MG_SP::apri(sheetDock *dock)
{
    // The cast is unchecked, so it relies on apriAgganciato handing back a window of this class,
    // or null.
    return static_cast<MG_SP *>(moduleFrame::apriAgganciato(new MG_SP(dock)));
}

void MG_SP::costruisci()
{
    lblImpianto = new slxLabel(QStringLiteral("Tipologia impianto:"), corpo);
    lblImpianto->setObjectName(QStringLiteral("lblImpianto"));
    lblImpianto->setMarginX(0);
    lblImpianto->setMarginY(0);
    lblImpianto->setPosition(1);
    QFont fb = lblImpianto->font();
    fb.setBold(true);
    lblImpianto->setFont(fb);
    Impianto = new QComboBox(corpo);
    Impianto->setObjectName(QStringLiteral("Impianto"));
    Impianto->setEditable(false);
    Impianto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Filled before the signal is connected: adding the first entry to an empty combo box already
    // changes its current index, which would otherwise count as an edit.
    for (const VoceImpianto &v : impianti()) aggiungiImpianto(v.testo, v.codice);
    connect(Impianto, &QComboBox::currentIndexChanged, this, [this] {
        // Showing a module also moves the index; only a change made outside loading marks the
        // module as modified.
        if (!caricamento()) segnaModifica();
    });

    btnLista->setToolTip(QStringLiteral("Apre lista dei moduli MG inseriti"));

    // The body becomes a child of corpo. Until this call body is not set, which is why
    // disponiCorpo tests it.
    usaCorpoMG(this, new mgBody(tabelle_, corpo));

    // The list panel, hidden until asked for.
    panList = new QFrame(this);
    panList->setObjectName(QStringLiteral("panList"));
    panList->setFrameShape(QFrame::Box);
    panList->setFrameShadow(QFrame::Raised);
    panList->setLineWidth(1);
    panList->setAutoFillBackground(true);
    auto *titolo = new slxLabel(titoloPannello, panList);
    titolo->setObjectName(QStringLiteral("lblPanList"));
    titolo->setAppearance(1);
    titolo->setFont(fb);
    titolo->setBackColor(QColor(0x1F, 0x4E, 0x79));
    titolo->setForeColor(Qt::white);
    lvMG = new QTreeWidget(panList);
    lvMG->setObjectName(QStringLiteral("lv"));
    lvMG->setRootIsDecorated(false);
    lvMG->setUniformRowHeights(true);
    lvMG->setAllColumnsShowFocus(true);
    lvMG->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMG->setHeaderLabels({QStringLiteral("Tipologia impianto"), QStringLiteral("Nr.")});
    lvMG->header()->setStretchLastSection(false);
    lvMG->header()->setSectionsMovable(false);
    // "Nr." at the left.
    lvMG->header()->moveSection(1, 0);
    // Moving the section changes only where it is drawn. The number is still logical column 1 and
    // the plant type column 0 wherever text, width or alignment is set.
    lvMG->setColumnWidth(1, 50);
    lvMG->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    // Enter and Esc are the list's own (see eventFilter).
    lvMG->setProperty("qubNoEscClose", true);
    lvMG->setProperty("qubNoEnterTab", true);
    lvMG->installEventFilter(this);
    // Moving to the list or its buttons does not validate the field being left; apriLista has
    // already done so before showing the panel.
    slxForm::setCausesValidation(lvMG, false);
    connect(lvMG, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *, int) { seleziona(); });
    slbSeleziona = new slxButton(QStringLiteral("Seleziona"), panList);
    slbSeleziona->setObjectName(QStringLiteral("slb5"));
    slbChiudiLista = new slxButton(QStringLiteral("Chiudi"), panList);
    slbChiudiLista->setObjectName(QStringLiteral("slb6"));
    for (slxButton *b : {slbSeleziona, slbChiudiLista}) slxForm::setCausesValidation(b, false);
    connect(slbSeleziona, &slxButton::Click, this, [this] { seleziona(); });
    connect(slbChiudiLista, &slxButton::Click, this, [this] { chiudiLista(); });
    panList->hide();

    // The list follows the modules from the first one shown.
    connect(this, &moduleFrame::moduloMostrato, this, [this] {
        // Runs only for the first module shown, since riempiLista sets listaPronta_. After that
        // the list is refilled on a save, on a deletion and each time it is opened.
        if (!listaPronta_) riempiLista();
    });
}

void MG_SP::disponiCorpo(const QSize &size)
{
    if (!body) return;
    const int w = size.width(), h = size.height();
    // Centres the field in the header row: (36 - 22) / 2 = 7.
    const int y = (altezzaRigaTesta - altezzaCampo) / 2;
    lblImpianto->setGeometry(margine, y, 132, altezzaCampo);
    const int xImpianto = margine + 136;
    // The plant type as wide as its longest text allows; the navigator takes the rest.
    const int larghezzaNav = 280;
    const int wl = tastiComandi::larghezzaImmagine;
    // The fixed parts take 440 pixels plus the list button, which leaves the navigator exactly 280
    // while the plant type is between its limits. At 560 the navigator gets the extra width; at
    // 200 it is the navigator that shrinks.
    const int larghezzaImpianto = qBound(200, w - xImpianto - 6 - wl - 6 - larghezzaNav - 4, 560);
    Impianto->setGeometry(xImpianto, y, larghezzaImpianto, altezzaCampo + 2);
    const int xLista = xImpianto + larghezzaImpianto + 6;
    btnLista->setGeometry(xLista, y - 1, wl, altezzaCampo + 4);
    const int xNav = xLista + wl + 6;
    // The navigator keeps at least 120 pixels, even if it then runs past the right edge.
    nav->setGeometry(xNav, y - 2, qMax(120, w - 4 - xNav), altezzaCampo + 6);
    body->setGeometry(0, altezzaRigaTesta, w, qMax(0, h - altezzaRigaTesta));
}

void MG_SP::disponiPannello()
{
    // A resize can arrive before costruisci has created the panel.
    if (!panList) return;
    // In a window 500 wide the panel is 484 wide and starts at x = 8, so the margin is kept on
    // both sides.
    const int w = qMin(larghezzaPannello, width() - 2 * margine);
    const int h = qMin(altezzaPannello, height() - 2 * margine);
    panList->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
    auto *titolo = panList->findChild<slxLabel *>(QStringLiteral("lblPanList"));
    titolo->setGeometry(1, 1, w - 2, 24);
    const int hBottoni = 28;
    // At the full height of 320 the list gets 320 - 32 - 28 - 16 = 244 and ends at 276, 8 pixels
    // above the buttons.
    lvMG->setGeometry(margine, 32, w - 2 * margine, qMax(40, h - 32 - hBottoni - 2 * margine));
    const int yb = h - margine - hBottoni;
    slbSeleziona->setGeometry(margine, yb, 120, hBottoni);
    slbChiudiLista->setGeometry(w - margine - 120, yb, 120, hBottoni);
    if (lvMG->topLevelItemCount() > 0) adattaColonna(lvMG, 1, 0, false);
}

void MG_SP::resizeEvent(QResizeEvent *e)
{
    moduleFrame::resizeEvent(e);
    // The panel is a child of the window itself, not of corpo, so disponiCorpo does not place it.
    disponiPannello();
}

// ------------------------------------------------------------------ plant types

void MG_SP::aggiungiImpianto(const QString &testo, int codice)
{
    Impianto->addItem(testo, codice);
}

int MG_SP::codiceImpianto() const
{
    const int i = Impianto->currentIndex();
    // With no current entry the code is 0, the same as for the blank one.
    return i < 0 ? 0 : Impianto->itemData(i).toInt();
}

// Searches by code, not by position. A code that is not listed selects the blank entry;
// mostraModulo does not use this method, because it has to keep such a code for the next save.
void MG_SP::selezionaImpianto(qint64 codice)
{
    for (int i = 0; i < Impianto->count(); ++i) {
        if (Impianto->itemData(i).toLongLong() == codice) {
            Impianto->setCurrentIndex(i);
            return;
        }
    }
    Impianto->setCurrentIndex(0);
}

QString MG_SP::descImpianto(qint64 codice) const
{
    for (int i = 0; i < Impianto->count(); ++i)
        if (Impianto->itemData(i).toLongLong() == codice) return Impianto->itemText(i);
    // An unlisted code gives an empty text, so in the list its row shows only the number.
    return QString();
}

// ------------------------------------------------------------------ the module

void MG_SP::mostraModulo(bool conFocus)
{
    mostraMG();
    // The plant by its code; a code the list lacks is held as read.
    QList<Value> codici;
    // The codes are taken in the order in which costruisci filled the combo box, so that entry and
    // code correspond by index.
    for (const VoceImpianto &v : impianti()) codici << Value(v.codice);
    legame::caricaElenco(Impianto, rs().field(QStringLiteral("Privati")), codici);
    if (conFocus) recordWindow::fuocoSenzaControllo(Impianto);
}

void MG_SP::nuovoModulo(bool conFocus)
{
    moduloMG::nuovoModulo(conFocus);
    QList<Value> codici;
    for (const VoceImpianto &v : impianti()) codici << Value(v.codice);
    // The codes are linked again with no stored value to show; a new module then starts on the
    // blank entry.
    legame::codiciElenco(Impianto, codici);
    Impianto->setCurrentIndex(0);
    if (conFocus) recordWindow::fuocoSenzaControllo(Impianto);
}

bool MG_SP::scriviModulo(Recordset &r, bool nuovo)
{
    // The plant type is set only if the base has filled its own fields. It is taken through legame
    // and not through codiceImpianto, so that a code held as read is written back and does not
    // become 0.
    return moduloMG::scriviModulo(r, nuovo) && r.setField(QStringLiteral("Privati"), legame::valoreElenco(Impianto));
}

bool parteMG::scriviRigheMG(int id)
{
    if (!db) return false;
    DbError e;
    // The rows are stored under the module key passed in, so the module row must already have one.
    // A failure is recorded as the current error before false is returned.
    if (!body->scriviRighe(db->qubCnn, id, &e)) {
        setErrFromDb(e);
        return false;
    }
    return true;
}

void MG_SP::dopoSalvataggio(bool)
{
    // The plant type may have changed or a module been added, so the texts and numbers are built
    // again.
    riempiLista();
}

void MG_SP::dopoEliminazione(int)
{
    // The numbers are positions, so a deletion shifts those that follow it.
    riempiLista();
}

// ------------------------------------------------------------------ the list panel

void MG_SP::riempiLista()
{
    lvMG->clear();
    // Set before the early return, so that a sheet without modules also counts as filled.
    listaPronta_ = true;
    Recordset &r = rs();
    if (!r.isOpen() || r.RecordCount() == 0) return;
    // Both the bookmark and the position are taken before the walk, which ends past the last
    // record.
    const Recordset::Bookmark segno = r.bookmark();
    const int posizione = r.AbsolutePosition();
    int n = 0;
    for (r.MoveFirst(); !r.EOF_(); r.MoveNext()) {
        ++n;
        auto *it = new QTreeWidgetItem(lvMG);
        it->setText(0, descImpianto(nullToLng(r.field(QStringLiteral("Privati")))));
        // The number is the record's position counted from 1; seleziona relies on rows and records
        // being in the same order.
        it->setText(1, QString::number(n));
        it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The recordset stays on the module shown.
    if (segno < 0 || !r.setBookmark(segno)) {
        // Without a usable bookmark the old position is tried, and if there was none the last
        // record is taken, so that the recordset is not left at its end.
        if (posizione > 0) r.setAbsolutePosition(posizione);
        else r.MoveLast();
    }
    adattaColonna(lvMG, 1, 0, false);
}

bool MG_SP::listaAperta() const
{
    return panList && panList->isVisible();
}

void MG_SP::apriLista()
{
    // Nothing happens with no stored modules or with the list already open; a second opening would
    // detach the save button again.
    if (!nav || nav->Max() <= 0 || listaAperta()) return;
    // What is typed in the field being left counts before the list comes.
    if (!form()->validating() && !form()->validateActive()) return;
    riempiLista();
    // The save button is disabled with the bottom bar: meanwhile the form keeps the
    // changed flag itself, so that closing still asks.
    const bool modificato = form()->modified();
    // The flag is read before the button is detached and set again afterwards, because the form
    // may take it from the button's state.
    form()->setSaveButton(nullptr);
    form()->setModified(modificato);
    // Despite its name this does not say that there are changes: it tells riabilitaForm that the
    // save button is detached and has to be given back.
    modificatoInLista_ = true;

    disponiPannello();
    panList->show();
    panList->raise();
    // Pending events are handled now, so that the panel is shown and laid out before the list
    // scrolls to a row.
    QCoreApplication::processEvents();
    // A new module stands after the stored ones: the list marks the last of them.
    const int i = qMin(nav->Value(), nav->Max()) - 1;
    // With 5 stored modules and the navigator at 6, i is 4, the last row. The test also covers a
    // list with fewer rows than the navigator counts.
    if (i >= 0 && i < lvMG->topLevelItemCount()) {
        lvMG->setCurrentItem(lvMG->topLevelItem(i));
        lvMG->scrollToItem(lvMG->topLevelItem(i));
    }
    QList<QWidget *> spenti{Impianto, btnLista, nav, sllBottoni};
    spenti << body->daDisabilitare();
    for (QWidget *w : spenti) {
        w->setEnabled(false);
        // The mark records which widgets were disabled here, so that riabilitaForm enables these
        // and leaves alone any that were disabled for another reason.
        w->setProperty("qubMgSpento", true);
    }
    // Focus is set last: disabling the widget that has it would make Qt move it elsewhere.
    recordWindow::fuocoSenzaControllo(lvMG);
}

// Undoes apriLista. Both ways out of the list, seleziona and chiudiLista, call it before they move
// the focus, since a disabled widget cannot take it.
void MG_SP::riabilitaForm()
{
    const auto spenti = findChildren<QWidget *>();
    for (QWidget *w : spenti) {
        if (w->property("qubMgSpento").toBool()) {
            // An invalid QVariant removes the property, so the next opening starts without old
            // marks.
            w->setProperty("qubMgSpento", QVariant());
            w->setEnabled(true);
        }
    }
    if (modificatoInLista_) {
        modificatoInLista_ = false;
        // Same order as in apriLista: the flag is read while the form still keeps it, then handed
        // over with the button.
        const bool modificato = form()->modified();
        form()->setSaveButton(btnSalva);
        form()->setModified(modificato);
        // The button's state is set from the flag, whatever the loop above did to it.
        btnSalva->setEnabled(modificato);
    }
    panList->hide();
}

void MG_SP::seleziona()
{
    if (!listaAperta()) return;
    QTreeWidgetItem *it = lvMG->currentItem();
    // Rows count from 0 and navigator positions from 1, so the third row gives 3. With no current
    // row the result is 0, handled below as no choice.
    const int scelta = it ? lvMG->indexOfTopLevelItem(it) + 1 : 0;
    // The form is enabled again before any move, so that the module chosen is shown in working
    // controls.
    riabilitaForm();
    // The module shown is the one chosen: nothing more. A new module being entered is
    // not the one the navigator stands on: the choice shows that one.
    if (scelta <= 0 || (scelta == nav->Value() && idModulo() != 0)) {
        recordWindow::fuocoSenzaControllo(Impianto);
        return;
    }
    // Pending changes are asked about before they would go (Cancel keeps the module).
    if (!vaiAPosizione(scelta, true)) recordWindow::fuocoSenzaControllo(Impianto);
}

void MG_SP::chiudiLista()
{
    if (!listaAperta()) return;
    riabilitaForm();
    recordWindow::fuocoSenzaControllo(Impianto);
}

bool MG_SP::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == lvMG && ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        // Enter on the numeric keypad arrives with KeypadModifier, so that one is allowed too.
        // Combinations with Shift, Ctrl or Alt go on to the base class.
        if (k->modifiers() == Qt::NoModifier || k->modifiers() == Qt::KeypadModifier) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Chosen by a press (the repeats of a key held down are nobody's, tastoTenuto.h).
                seleziona();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                // Esc closes the window wherever the focus is; only a refused close
                // leaves the key to the list, which then closes.
                QPointer<MG_SP> io(this);
                // Closing may destroy the window, so the guarded pointer is tested before any
                // member is used. If chiudi succeeds the list is left as it is.
                if (!chiudi() && io) chiudiLista();
                return true;
            }
        }
    }
    // Other keys, such as the arrows that move through the list, and the events of other objects
    // are left to the base class.
    return moduleFrame::eventFilter(obj, ev);
}
