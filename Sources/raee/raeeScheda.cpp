/*
 * Drives one editing window for a waste sheet with a row per category: a combo picks the category,
 * grids hold codes with quantities, and fields hold the totals. Opening reads which categories
 * have a stored sheet, then reads and shows one; changing category asks about unsaved changes
 * before the next is read. Edits pass through grid callbacks that apply shared rules and mark the
 * sheet changed. Saving gathers controls and grid rows into one write, then puts the new keys back
 * in the grids. Module buttons and the code tree open in a dock, and a picked code returns to the
 * row that asked for it.
 */
#include "raeeScheda.h"
#include "legameColonna.h"
#include "dbbuild.h"
#include "strada.h"
#include "filtriProgramma.h"
#include "schedaBase.h"
#include "corpoScorrevole.h"
#include "grigliaCodici.h"
#include "sheetDock.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "modalClass.h"
#include "lookups.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "recordset.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>

using namespace scheda;

namespace {
// Heights in pixels of the stacked bands; disponi adds them up from the top of the window and
// gives the panels what is left.
constexpr int altezzaTitolo = 26;
constexpr int altezzaCategoria = 34;
constexpr int altezzaTab = 24;
constexpr int altezzaBottoni = 38;
constexpr int altezzaBanda = 34;
constexpr int colonnaChiave = 5;   // hidden: the rsrID of the row's stored RecRaee row

QString testoModulo(int codice)
{
    switch (codice) {
    case raee::moduloRT: return QStringLiteral("Moduli RT-RAEE");
    case raee::moduloDR: return QStringLiteral("Moduli DR-RAEE");
    case raee::moduloTE: return QStringLiteral("Moduli TE-RAEE");
    // Also the answer for a code that is none of the three above, so a new module needs its own
    // case here.
    default: return QStringLiteral("Moduli MG-RAEE");
    }
}

// The id of the category's stored SezRaee row, kept on the combo entry. 0 means the category has
// no sheet yet, and mostraScheda takes its path from this value.
constexpr int ruoloSrID = Qt::UserRole + 1;
constexpr int ruoloCategoria = Qt::UserRole;
} // namespace

// ---- the rows of one grid, for the shared editing rules -----------------------------------

class raeeScheda::righeGriglia : public griglia::righeCodici {
public:
    // A light view over a grid, built on the stack by each handler that needs it. It keeps no copy
    // of the rows: answers come from the cells as they are at that moment.
    righeGriglia(raeeScheda *s, int g) : s_(s), g_(g) {}
    slxGrid *grid() const { return s_->slg[size_t(g_)]; }
    int numeroRighe() const override { return grid()->Rows(); }
    QString codice(int r) const override { return grid()->TextMatrix(r, 1).toString(); }
    QString descrizione(int r) const override { return grid()->TextMatrix(r, 2).toString(); }
    // Two conditions: a row id above 0, which leaves out section titles, and the untouched
    // "[nuovo]" text. Once a code replaces the text the row stops being a placeholder, whatever
    // its id.
    bool segnaposto(int r) const override { return grid()->rowID(r) > 0 && codice(r) == griglia::testoNuovo; }
    int sezione(int r) const override { return raee::sezione(grid()->rowID(r)); }
    bool eliminabile(int r) const override
    {
        const int id = grid()->rowID(r);
        // The last two digits of the row id tell added rows from listed ones: an id of 1295 counts
        // as 95 and must exceed the kind's threshold. Titles, placeholders and rows with a blank
        // code are never removable.
        return id > 0 && !segnaposto(r) && !codice(r).trimmed().isEmpty() && id % 100 > s_->t_.sogliaCanc;
    }
    // Turns the "[nuovo]" row into a row of the user's and puts a fresh "[nuovo]" row under it.
    // The code itself is not written here: onValidateEdit hands it back as the accepted value of
    // the cell being edited.
    void diventaUtente(int r, const QString &cod, const QString &desc) override
    {
        slxGrid *g = grid();
        const int id = g->rowID(r);
        // The background colour applies to the current cell, so row and column are set before it;
        // this takes away the placeholder's colour.
        g->setRow(r);
        g->setCol(1);
        g->setCellBackColor(g->BackColor());
        g->setTextMatrix(r, 2, Value(desc));
        g->setTextMatrix(r, 3, Value(::Currency()));
        g->setTextMatrix(r, 4, Value(1));
        // The row leaves the placeholder's id for the one 9 below, for example 1299 becomes 1290,
        // while the new placeholder takes over 1299. Codes added later in the same section
        // therefore get 1290 too: the id marks the section and kind of row, not a single row.
        g->setRowID(r, id - 9);
        Q_UNUSED(cod);
        s_->aggiungiNuovo(g_, r + 1, id);
        // aggiungiNuovo left the current cell on the new placeholder. Going back to the row just
        // filled, on its quantity, lets the user type the amount next.
        g->setRow(r);
        g->setCol(3);
    }

private:
    raeeScheda *s_;
    int g_;
};

// ---- the window -------------------------------------------------------------------------------

raeeScheda::raeeScheda(const raee::Tipo &tipo, QWidget *parent) : schedaBase(parent), t_(tipo)
{
    // t_ is a reference to the kind passed in, so that object must outlive the window. The
    // controls come first: seguiSchede needs the tabs and panels, and the dock needs the category
    // and button bands made by costruisci.
    scheda::prepara(this, QStringLiteral("raee_") + t_.sigla, t_.caption, t_.formId);
    costruisci();
    creaForm();
    form_->seguiSchede(ts, pannello);
    // Seen before the form's own close handling (which watches the application):
    // what is being typed counts.
    filtriProgramma::aggiungi(this);

    dock_ = new sheetDock(this);
    dock_->primaBanda = sll[1];
    dock_->bandaInferiore = sll[2];
    // Runs when the dock calls it, not now, so the id published is that of the sheet shown at that
    // time, including one given by a later first save.
    dock_->pubblica = [this] {
        idScheda = int(schedaID_);
        tipoScheda = t_.codType;
    };
    dock_->dopoSelettore = [this](int code) {
        if (code == raee::codiceAlbero) dopoAlbero();
    };
    // apriModulo adds the category to the title; this puts the plain title back when the dock
    // restores the sheet.
    connect(dock_, &sheetDock::ripristinata, this, [this](int) { sll[0]->setCaption(t_.titolo); });
}

raeeScheda::~raeeScheda()
{
    // Pairs with aggiungi in the constructor; without it the list of filters would keep a pointer
    // to a destroyed window.
    filtriProgramma::togli(this);
}

// Returns null for an unknown kind or when the sheets cannot be read. The window is already on
// screen while the reading runs, so a failure has to close it again, without the save question.
raeeScheda *raeeScheda::apri(int srTipo)
{
    const raee::Tipo *t = raee::tipo(srTipo);
    if (!t) return nullptr;
    auto *w = new raeeScheda(*t);
    scheda::mostra(w, w->dock());
    if (!w->caricaCategorie()) {
        // Sheets that could not be read are never shown as new ones.
        w->form_->chiudiSenzaDomanda();
        return nullptr;
    }
    w->fuocoAllaGriglia();
    return w;
}

bool raeeScheda::eventFilter(QObject *o, QEvent *e)
{
    // A value typed and not yet confirmed at a close is the form's: it commits the cell
    // (a value refused keeps the window open) and asks, and Cancel gives the cell back.
    if (e->type() == QEvent::FocusIn) {
        // A grid that gains the focus refreshes its hint, since the hint text also decides what
        // INS and CANC do. The event is passed on, not consumed. The filter is registered after
        // costruisci, when the entries of slg are filled.
        for (size_t g = 0; g < slg.size(); ++g)
            if (o == slg[g]->cellArea()) aggiornaSuggerimento(int(g));
    }
    return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------------ the controls

void raeeScheda::costruisci()
{
    // The button band sll[2] is created last, and disponi does nothing while it is null, so no
    // layout touches controls that are not there yet.
    sll.assign(3, nullptr);
    sll[0] = scheda::titolo(this, t_.titolo);
    QFont fb = sll[0]->font();
    fb.setPointSizeF(11.25);
    sll[0]->setFont(fb);
    sll[0]->setForeColor(Qt::white);
    sll[0]->setBackColor(QColor(0x01, 0x4C, 0x63));

    sll[1] = banda(this, QStringLiteral("sll1"));
    auto *lblCat = new slxLabel(QStringLiteral("Categoria RAEE"), sll[1]);
    lblCat->setObjectName(QStringLiteral("lblCat"));
    lblCat->setGeometry(margine, 7, 110, altezzaCampo);
    cmbCat = new QComboBox(sll[1]);
    cmbCat->setObjectName(QStringLiteral("cmbCat"));
    cmbCat->setEditable(false);
    // The category names the sheet shown: it is no field of it.
    cmbCat->setProperty("qubChiave", true);
    cmbCat->setGeometry(margine + 114, 5, 90, 24);
    // Entries start unmarked with id 0; caricaCategorie sets the mark and the id of those that
    // have a stored sheet.
    for (const CatRaeeItem &c : elencoCatRaee()) {
        cmbCat->addItem(segnoElenco(0), c.text);
        cmbCat->setItemData(cmbCat->count() - 1, c.code, ruoloCategoria);
        cmbCat->setItemData(cmbCat->count() - 1, QVariant(qlonglong(0)), ruoloSrID);
    }
    // activated comes from a choice by the user and not from setCurrentIndex, so scegliCategoria
    // can move the combo back and forth without calling itself.
    connect(cmbCat, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        scegliCategoria(cmbCat->itemData(i, ruoloCategoria).toInt());
    });
    chkStima = new QCheckBox(QStringLiteral("la suddivisione in categorie è stata effettuata mediante stima"), sll[1]);
    chkStima->setObjectName(QStringLiteral("chkStima"));
    // clicked is not emitted by setChecked, so filling the box from code does not count as a
    // change.
    connect(chkStima, &QCheckBox::clicked, this, [this] {
        if (!caricamento_) segnaModifica();
    });
    slxForm::setCausesValidation(cmbCat, false);

    ts = scheda::schede(this,
                        t_.dueGriglie ? scheda::testiSchede()
                                      : QStringList{QStringLiteral("Origine del Rifiuto"), QStringLiteral("Destinazione del rifiuto")},
                        [this](int i) { cambiaTab(i); });

    // Panels follow the tabs by index: the grids first, then the destination, then the summary.
    // With one grid the destination is panel 1; with two it is panel 2 and the summary panel 3.
    const int nPannelli = ts->count();
    const int nGriglie = t_.dueGriglie ? 2 : 1;
    pannello.assign(size_t(nPannelli), nullptr);
    // The panels of the grids take the room they are given; those of the fields scroll
    // when it is lower than they need (a small screen), and bring into sight the field
    // that takes the focus.
    std::vector<QWidget *> campi(size_t(nPannelli), nullptr);
    for (int i = 0; i < nPannelli; ++i) {
        QWidget *p = nullptr;
        if (i < nGriglie) {
            p = new QWidget(this);
            campi[size_t(i)] = p;
        } else {
            auto *s = new corpoScorrevole(this);
            campi[size_t(i)] = s->corpo();
            p = s;
        }
        p->setObjectName(QStringLiteral("pannello%1").arg(i));
        p->setVisible(i == 0);
        pannello[size_t(i)] = p;
    }
    // Places 3 to 6 belong to the module buttons, in the order of the kind's moduli: button 5
    // opens moduli[2]. Each is made where its module belongs, in a grid's band or in a frame.
    slb.assign(7, nullptr);
    slg.assign(size_t(nGriglie), nullptr);
    sllMess.assign(size_t(nGriglie), nullptr);
    const int n = int(t_.campi.size());
    slt.assign(size_t(n), nullptr);
    kgt.assign(size_t(n), nullptr);
    for (int g = 0; g < nGriglie; ++g) costruisciGriglia(g, pannello[size_t(g)]);
    costruisciDestinazione(campi[size_t(nGriglie)]);
    // Index 3 is fixed, so the tab list of the two-grid kind must have at least four entries.
    if (t_.dueGriglie) costruisciRiepilogo(campi[3]);
    // Done after the fields are in place. The cast holds because the loop above made the panels
    // from nGriglie onwards as scrolling bodies.
    for (int i = nGriglie; i < nPannelli; ++i) static_cast<corpoScorrevole *>(pannello[size_t(i)])->ridisponi();

    sll[2] = scheda::barraBottoni(this, QStringLiteral("sll2"), slb, [this](int b) { comando(b); });
    resize(1000, 640);
}

// Builds a grid with its hint band and wires the editing rules. An edit runs in two steps that
// share valoreCella_: onRequestEdit stores the value before the edit, onValidateEdit compares with
// it or gives it back.
void raeeScheda::costruisciGriglia(int i, QWidget *p)
{
    auto *g = new slxGrid(p);
    g->setObjectName(t_.dueGriglie ? QStringLiteral("slg%1").arg(i) : QStringLiteral("slg"));
    QVariantMap impostazioni = scheda::impostazioniGriglia(1000, 1600, 800);
    // Columns 1 to 5 are code, description, quantity, unit and the hidden key. The grid's own
    // insertion is off because new rows come from the "[nuovo]" row.
    impostazioni.insert({
        {"Cols", 6},
        {"AllowDelete", true},
        {"AllowInsert", false},
        {"AutoTab", 1},
        {"Col01Edit", true},
        {"Col05Caption", QString()},
        {"Col05Width", 0},
        {"Col05Visible", false},
    });
    g->loadSettings(impostazioni);
    g->setHelpContext(t_.helpId);
    slg[size_t(i)] = g;
    slxLabel *m = banda(p, t_.dueGriglie ? QStringLiteral("sllMess%1").arg(i) : QStringLiteral("sllMess"));
    sllMess[size_t(i)] = m;
    if (i == 0) {
        // The RT button stands in the band under the first grid (TRA slb(3), CR slb(6)).
        for (int b = 3; b <= 6; ++b)
            if (t_.moduli[b - 3] == raee::moduloRT) slb[size_t(b)] = bottone(m, b, testoModulo(raee::moduloRT));
    }

    g->onRowColChange = [this, i] { aggiornaSuggerimento(i); };
    g->cellaSenzaImmissione = griglia::celleSenzaImmissione<righeGriglia>(this, i);
    g->onRequestEdit = [this, i](bool &cancel, int &, Value &valore) {
        slxGrid *grid = slg[size_t(i)];
        righeGriglia righe(this, i);
        switch (griglia::richiestaModifica(righe, grid->Row(), grid->Col())) {
        case griglia::Modifica::Rifiutata: cancel = true; break;
        case griglia::Modifica::Codice:
            // A code is typed into an empty editor; the former text waits in valoreCella_ in case
            // the editor is confirmed empty. The hint is cleared because it no longer fits a cell
            // being edited.
            valoreCella_ = valore;
            valore = Value(QString());
            sllMess[size_t(i)]->setCaption(QString());
            break;
        case griglia::Modifica::Valore: valoreCella_ = valore; break;
        }
    };
    g->onKeyPress = [this, i](int &k) { escNelCodice(slg[size_t(i)], k, sllMess[size_t(i)]); };
    g->onKeyUp = [this, i](int &k, int &) {
        slxGrid *grid = slg[size_t(i)];
        // The hint shown is an input to the rule, not mere decoration: together with the key and
        // the editing state it decides whether the tree opens.
        if (!griglia::apreAlbero(k, sllMess[size_t(i)]->Caption(), grid->Editing())) return;
        // Row and grid are noted before the tree opens, so that dopoAlbero can find the
        // placeholder again afterwards.
        rigaAlbero_ = grid->Row();
        grigliaAlbero_ = i;
        apriModulo(0);
    };
    g->onRequestDelete = [this, i](bool &cancel) {
        // Deletion too is decided from the hint, so the hint must match the current row before
        // this runs. A refusal leaves the sheet's changed flag alone.
        cancel = !griglia::confermaCanc(sllMess[size_t(i)]->Caption());
        if (!cancel) segnaModifica();
    };
    g->onValidateEdit = [this, i](bool &cancel, Value &valore) {
        slxGrid *grid = slg[size_t(i)];
        const int c = grid->Col();
        if (c == 1) {
            righeGriglia righe(this, i);
            QString cod;
            switch (griglia::confermaCodice(righe, grid->Row(), valore.toString(), griglia::catalogoProgramma(), &cod)) {
            case griglia::EsitoCodice::Vuoto:
                // An empty code is not an error: the cell gets back what it held, or "[nuovo]" if
                // that was null, and the sheet is not marked as changed.
                valore = valoreCella_.isNull() ? Value(griglia::testoNuovo) : valoreCella_;
                sllMess[size_t(i)]->setCaption(griglia::suggerimentoIns);
                break;
            case griglia::EsitoCodice::Accettato:
                // The cell takes the code as the rules returned it, which may differ from what was
                // typed.
                valore = Value(cod);
                segnaModifica();
                break;
            default: cancel = true; break;
            }
            return;
        }
        // Compared as numbers, units as integers and the rest as currency, so an amount confirmed
        // without a real difference does not mark the sheet as changed.
        const bool diverso = c == 4 ? nullToLng(valore) != nullToLng(valoreCella_)
                                    : nullToCur(valore) != nullToCur(valoreCella_);
        if (diverso) segnaModifica();
    };
}

// Creates field i of the kind's list. The same index serves t_.campi, slt and kgt, and code
// elsewhere addresses fields by it, so the order of the list must not change on its own.
void raeeScheda::campo(int i, QWidget *p, int x, int y, int larghezzaEtichetta)
{
    const raee::CampoScheda &c = t_.campi.at(i);
    const scheda::CampoQta q = scheda::campoQta(p, i, c.etichetta, c.colonnaQta, c.colonnaUmi, x, y, larghezzaEtichetta);
    if (!t_.dueGriglie && i == 4) {
        QFont f = q.etichetta->font();
        f.setItalic(true);
        q.etichetta->setFont(f);
    }
    slt[size_t(i)] = q.qta;
    kgt[size_t(i)] = q.umi;
}

// Lays out the frames from top to bottom; y advances by the height of each frame plus a gap of 8,
// for example 90 + 8 = 98 after the first.
void raeeScheda::costruisciDestinazione(QWidget *p)
{
    auto cornice = [p](const QString &titolo, int y, int h) { return scheda::cornice(p, titolo, y, h, margine, 600); };
    auto bottoneDi = [this](QWidget *f, int codice, int x, int y) {
        // A module the kind does not have gets no button, and its frame stays without one.
        for (int b = 3; b <= 6; ++b)
            if (t_.moduli[b - 3] == codice) {
                slb[size_t(b)] = bottone(f, b, testoModulo(codice));
                slb[size_t(b)]->setGeometry(x, y, 150, 28);
            }
    };
    const int le = 300;
    int y = margine;
    QGroupBox *f0 = cornice(QStringLiteral("Rifiuto consegnato a terzi"), y, 90);
    f0->setObjectName(QStringLiteral("frmConsegnato"));
    campo(0, f0, margine, 24, le);
    bottoneDi(f0, raee::moduloDR, margine, 54);
    y += 98;
    QGroupBox *f1 = cornice(QStringLiteral("Vettori che hanno trasportato il rifiuto"), y, 64);
    bottoneDi(f1, raee::moduloTE, margine, 26);
    y += 72;
    QGroupBox *f2 = cornice(QStringLiteral("Attività di recupero e smaltimento svolte nell'Unità locale"), y, 64);
    if (t_.conUL) {
        optAtt.assign(2, nullptr);
        optAtt[1] = new QRadioButton(QStringLiteral("Si"), f2);
        optAtt[0] = new QRadioButton(QStringLiteral("No"), f2);
        optAtt[1]->setObjectName(QStringLiteral("optAtt1"));
        optAtt[0]->setObjectName(QStringLiteral("optAtt0"));
        optAtt[1]->setGeometry(margine, 30, 50, altezzaCampo);
        optAtt[0]->setGeometry(margine + 56, 30, 50, altezzaCampo);
        // Set before the signals are connected: aggiornaUL would reach for fields 2 to 4, which
        // are created further down.
        optAtt[0]->setChecked(true);
        // An answer chosen changes the sheet; Space on the answer already chosen does not.
        for (QRadioButton *o : optAtt)
            connect(o, &QRadioButton::toggled, this, [this](bool scelta) {
                // A change of answer makes both buttons emit toggled, one with false and one with
                // true. Acting on true alone runs the update once.
                if (scelta) aggiornaUL();
            });
        bottoneDi(f2, raee::moduloMG, margine + 130, 26);
    } else {
        bottoneDi(f2, raee::moduloMG, margine, 26);
    }
    y += 72;
    QGroupBox *f3 = cornice(QStringLiteral("Rifiuto in giacenza al 31/12"), y, 56);
    campo(1, f3, margine, 24, le);
    y += 64;
    if (!t_.dueGriglie) {
        QGroupBox *f4 = cornice(QStringLiteral("RIEPILOGO ATTIVITA'"), y, 24 + 3 * passoCampo + 4);
        f4->setObjectName(QStringLiteral("frmRiepilogo"));
        // The one-grid kind keeps its summary here, as fields 2 to 4; the row offset counts from
        // 2, so field 4 stands two steps below the first.
        for (int k = 2; k <= 4; ++k) campo(k, f4, margine, 20 + (k - 2) * passoCampo, le);
    }
}

// The summary of the two-grid kind: fields 2 to 5 in the first frame, 6 to 12 in the second. Its
// list must therefore reach index 12.
void raeeScheda::costruisciRiepilogo(QWidget *p)
{
    auto *f = new QGroupBox(QStringLiteral("Riepilogo attività"), p);
    f->setObjectName(QStringLiteral("frmRiepilogo"));
    f->setGeometry(margine, margine, 600, 24 + 4 * passoCampo + 4);
    for (int k = 2; k <= 5; ++k) campo(k, f, margine, 20 + (k - 2) * passoCampo, 300);
    auto *m = new QGroupBox(QStringLiteral("Materiali secondari ai sensi dell'art.184-ter del D.Lgs.152/2006"), p);
    m->setObjectName(QStringLiteral("frmMateriali"));
    m->setGeometry(margine, f->y() + f->height() + 8, 600, 24 + 7 * passoCampo + 4);
    for (int k = 6; k <= 12; ++k) campo(k, m, margine, 20 + (k - 6) * passoCampo, 300);
}

// At a height of 640 the tabs start at 26 + 34 = 60 and the panels at 84; they get 640 - 84 - 38 =
// 518, of which the grid takes 484 and its hint band 34. The lower bounds of 0 keep a very small
// window from giving negative heights.
void raeeScheda::disponi()
{
    if (!sll[2]) return;
    const int w = width();
    sll[0]->setGeometry(0, 0, w, altezzaTitolo);
    sll[1]->setGeometry(0, altezzaTitolo, w, altezzaCategoria);
    chkStima->adjustSize();
    // Held to the right edge, but never left of 220, so that it does not slide over the combo in a
    // narrow window.
    chkStima->setGeometry(qMax(220, w - chkStima->width() - margine), 7, chkStima->width(), altezzaCampo);
    const int tsTop = altezzaTitolo + altezzaCategoria;
    ts->setGeometry(0, tsTop, w, altezzaTab);
    const int top = tsTop + altezzaTab;
    const int h = qMax(0, height() - top - altezzaBottoni);
    for (QWidget *p : pannello) p->setGeometry(0, top, w, h);
    for (size_t g = 0; g < slg.size(); ++g) {
        sllMess[g]->setGeometry(0, qMax(0, h - altezzaBanda), w, altezzaBanda);
        slg[g]->setGeometry(0, 0, w, qMax(0, h - altezzaBanda));
        slg[g]->expandCol(2);
    }
    for (int b = 3; b <= 6; ++b)
        if (t_.moduli[b - 3] == raee::moduloRT) slb[size_t(b)]->setGeometry(w - 150 - margine, 3, 150, 28);
    scheda::disponiBarra(sll[2], slb, height() - altezzaBottoni, w, altezzaBottoni);
}

void raeeScheda::cambiaTab(int n)
{
    // A repeated or out-of-range index is ignored, so the indexing below stays within the panels.
    if (n == tabCorrente_ || n < 0 || n >= int(pannello.size())) return;
    const int prima = tabCorrente_;
    tabCorrente_ = n;
    mostraPannello(pannello[size_t(prima)], pannello[size_t(n)]);
}

// ------------------------------------------------------------------ categories and display

int raeeScheda::indiceCategoria(int srRAEE) const
{
    // Gives -1 for a category that is not in the list; callers test for it before using the index.
    for (int i = 0; i < cmbCat->count(); ++i)
        if (cmbCat->itemData(i, ruoloCategoria).toInt() == srRAEE) return i;
    return -1;
}

// The reading comes before any change to the combo, so a failure leaves the marks as they were.
// Without a current declaration the id searched for is 0.
bool raeeScheda::caricaCategorie()
{
    QList<raee::SchedaCategoria> schede;
    if (!ripetiSeInUso([&] {
            DbError e;
            raee::leggiSchede(db->qubCnn, qub ? qub->Sa1ID : 0, t_.srTipo, schede, &e);
            return e;
        }, t_.caption))
        return false;
    // The marks are cleared before the new ones are set, so a category whose sheet is gone does
    // not keep an old id.
    for (int i = 0; i < cmbCat->count(); ++i) {
        cmbCat->setItemIcon(i, segnoElenco(0));
        cmbCat->setItemData(i, QVariant(qlonglong(0)), ruoloSrID);
    }
    for (const raee::SchedaCategoria &s : schede) {
        const int i = indiceCategoria(s.srRAEE);
        // A stored sheet whose category is not in the list is passed over.
        if (i < 0) continue;
        cmbCat->setItemIcon(i, segnoElenco(20));
        cmbCat->setItemData(i, QVariant(qlonglong(s.srID)), ruoloSrID);
    }
    categoriaCorrente_ = raee::categoriaIniziale(schede);
    cmbCat->setCurrentIndex(indiceCategoria(categoriaCorrente_));
    return mostraScheda();
}

// Choosing the category already shown goes the same way: the question is asked if needed and the
// sheet is read again.
bool raeeScheda::scegliCategoria(int srRAEE)
{
    const int nuovo = indiceCategoria(srRAEE);
    if (nuovo < 0) return false;
    // The list chose another entry: until the sheet shown is left (its question answered),
    // the box shows the category the question is about.
    cmbCat->setCurrentIndex(indiceCategoria(categoriaCorrente_));
    // Another category's sheet is read as one reading of the file taken before anything
    // changes: "Annulla" at the file in use keeps the category shown.
    const Strada strada;
    // The test stops at the first refusal: when the road is not granted, the save question is not
    // asked.
    const bool cancel = !strada || form_->primaDiSpostare(slxForm::defaultSavePrompt) == slxForm::Uscita::Resta;
    if (cancel) {
        cmbCat->setCurrentIndex(indiceCategoria(categoriaCorrente_));
        return false;
    }
    // mostraScheda reads the combo's current entry, so the new one is set first. If the reading
    // fails, categoriaCorrente_ still names the old category and the combo goes back to it.
    cmbCat->setCurrentIndex(nuovo);
    if (mostraScheda()) return true;
    cmbCat->setCurrentIndex(indiceCategoria(categoriaCorrente_));
    return false;
}

// Works in two phases: the block below reads, and what follows it changes the window. Keep new
// reads in the first phase, or a failure would leave the sheet half changed.
bool raeeScheda::mostraScheda()
{
    Connection &cn = db->qubCnn;
    const int i = cmbCat->currentIndex();
    const qint64 srID = cmbCat->itemData(i, ruoloSrID).toLongLong();
    // Everything read first: a sheet, a list of codes or rows that could not be read is
    // never shown as none.
    QList<raee::VoceCodici> voci;
    Recordset rs;
    QList<raee::RigaRec> memorizzate;
    if (!ripetiSeInUso([&] {
            DbError e;
            // The block may run again after a file in use, so a new attempt starts with no rows
            // from the last one.
            memorizzate.clear();
            // The tables the sheet shows and writes, each with every column of the program of
            // the type it writes, whether the category has a sheet yet or not: a column another
            // program dropped or retyped is told now, the sheet not shown, never at its save.
            if (e = erroreDelleTabelle(cn, raee::tabelle()); e.isError()) return e;
            if (!raee::leggiCodici(cn, t_.codType, voci, &e)) return e;
            // A category without a sheet needs its code list and nothing more.
            if (srID == 0) return DbError();
            if (!rs.open(cn, QStringLiteral("SELECT * FROM SezRaee WHERE srID = ?"), {Value(srID)})) return rs.lastError();
            if (!rs.EOF_() && !raee::leggiRecRaee(cn, srID, memorizzate, &e)) return e;
            return DbError();
        }, t_.caption))
        return false;
    // While this is set, changes made to the controls by loading are not taken for the user's.
    caricamento_ = true;
    for (slxGrid *g : slg) g->setVisible(false);
    // Lets the hidden grids be painted, but holds back keys and clicks, which would otherwise
    // reach a sheet half replaced.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    raee::Griglie gr = raee::costruisci(t_, voci);
    categoriaCorrente_ = cmbCat->itemData(i, ruoloCategoria).toInt();
    schedaID_ = srID;
    bool ul = false;
    if (schedaID_ != 0) {
        if (rs.EOF_()) {
            // Gone meanwhile: the category has no sheet.
            schedaID_ = 0;
            cmbCat->setItemIcon(i, segnoElenco(0));
            cmbCat->setItemData(i, QVariant(qlonglong(0)), ruoloSrID);
        } else {
            form_->loadRecord(rs);
            // Yes/No columns: a value that is no number is held as read.
            legame::caricaSiNo(chkStima, rs.field(QStringLiteral("srStima")));
            srUL_ = rs.field(QStringLiteral("srUL"));
            qint64 n = 0;
            // True for a whole number other than 0, such as -1 or 1. Null, text or a fraction
            // leaves it false, and the three summary fields stay disabled.
            ul = interoEsatto(srUL_, &n) && n != 0;
            raee::distribuisci(t_, gr, memorizzate);
        }
    }
    // Not an else of the test above: a sheet found to be gone has just had its id set to 0 and
    // must be shown empty as well.
    if (schedaID_ == 0) {
        legame::caricaSiNo(chkStima, Value(0));
        srUL_ = Value(0);
        for (slxText *t : slt) t->setValue(Value(0));
        for (comboKgt *k : kgt) k->setValue(Value(1));
        // the fields count as shown unchanged
        form_->loadRecord([this](const QString &campo) {
            for (const raee::CampoScheda &c : t_.campi) {
                if (c.colonnaQta == campo) return Value(::Currency());
                if (c.colonnaUmi == campo) return Value(1);
            }
            return Value();
        });
    }
    if (t_.conUL) {
        // "Si" for a Yes (any whole number but 0), "No" for 0; anything else held as read.
        legame::caricaScelta({optAtt[1], optAtt[0]}, {Value(-1), Value(0)}, Value(0), srUL_);
        for (int k = 2; k <= 4; ++k) {
            slt[size_t(k)]->setEnabled(ul);
            kgt[size_t(k)]->setEnabled(ul);
        }
    }
    mostraGriglie(gr);
    abilitaModuli(schedaID_ != 0);
    // After the controls and grids are filled, so that nothing done while loading leaves the sheet
    // marked as changed.
    form_->setModified(false);
    for (slxGrid *g : slg) g->setVisible(true);
    if (tabCorrente_ != 0) ts->setCurrentIndex(0);
    for (size_t g = 0; g < slg.size(); ++g) aggiornaSuggerimento(int(g));
    caricamento_ = false;
    return true;
}

// Inserts a placeholder and returns the row it landed on. It moves the current cell there to
// colour it, so a caller that needs another cell must set it again.
int raeeScheda::aggiungiNuovo(int g, int posizione, int rowId)
{
    slxGrid *grid = slg[size_t(g)];
    const int r = grid->addRow(posizione, {Value(griglia::testoNuovo)});
    grid->setRowID(r, rowId);
    grid->setRow(r);
    grid->setCol(1);
    grid->setCellBackColor(griglia::coloreNuovo);
    return r;
}

void raeeScheda::mostraGriglie(const raee::Griglie &gr)
{
    for (size_t g = 0; g < slg.size(); ++g) {
        slxGrid *grid = slg[g];
        grid->setRows(0);
        for (const raee::Riga &x : gr.g[g]) {
            if (raee::rigaSegnaposto(x.rowID)) {
                aggiungiNuovo(int(g), 0, x.rowID);
                continue;
            }
            QList<Value> celle{Value(x.codice), Value(x.descrizione)};
            // Rows without values, such as titles, get empty cells rather than zeros.
            if (x.haValori()) celle << x.qta << x.umi;
            else celle << Value() << Value();
            // The key travels as text in the hidden column; an empty cell means the row has no
            // stored RecRaee row.
            celle << (x.rsrID ? Value(QString::number(x.rsrID)) : Value());
            const int r = grid->addRow(0, celle);
            grid->setRowID(r, x.rowID);
            if (x.titolo) {
                grid->setRow(r);
                grid->setCol(2);
                grid->setCellFontBold(true);
                if (x.centrato) grid->setCellAlignment(4);
            }
        }
        // The quantity of the first code of its list, under the section's title.
        grid->primaCella();
    }
}

// Reads the grids back, titles and "[nuovo]" rows included, in screen order: entry r - 1 is grid
// row r. salvaScheda relies on this when it hands out the keys.
raee::Griglie raeeScheda::griglie() const
{
    raee::Griglie gr;
    for (size_t g = 0; g < slg.size(); ++g) {
        const slxGrid *grid = slg[g];
        for (int r = 1; r <= grid->Rows(); ++r) {
            raee::Riga x;
            x.rowID = grid->rowID(r);
            x.codice = grid->TextMatrix(r, 1).toString().trimmed();
            x.descrizione = grid->TextMatrix(r, 2).toString();
            // A row id of 0 is what marks a title; id and title flag are set before haValori is
            // asked.
            x.titolo = x.rowID == 0;
            if (x.haValori()) {
                // As the cells hand them back: as written (the stored row as read, the values
                // the last save wrote), or the user's.
                x.qta = grid->TextMatrix(r, 3);
                x.umi = grid->TextMatrix(r, 4);
                // Both cells must be untouched: if the quantity or the unit was edited, neither is
                // passed on as read.
                if (grid->cellaComeLetta(r, 3) && grid->cellaComeLetta(r, 4)) {
                    x.qtaLetta = x.qta;
                    x.umiLetta = x.umi;
                }
            }
            x.rsrID = nullToLng(grid->TextMatrix(r, colonnaChiave));
            gr.g[g].append(x);
        }
    }
    return gr;
}

// An empty grid has no current row to ask about and gets an empty hint.
void raeeScheda::aggiornaSuggerimento(int g)
{
    slxGrid *grid = slg[size_t(g)];
    righeGriglia righe(this, g);
    sllMess[size_t(g)]->setCaption(grid->Rows() > 0 ? griglia::suggerimento(righe, grid->Row(), grid->Col()) : QString());
}

void raeeScheda::abilitaModuli(bool salvata)
{
    schedaBase::abilitaModuli(salvata);
    // The base class goes first, then the MG button is narrowed: on a saved sheet with "No" it
    // stays disabled.
    if (t_.conUL) slb[size_t(t_.bottoneMG())]->setEnabled(salvata && optAtt[1]->isChecked());
}

void raeeScheda::aggiornaUL()
{
    const bool si = optAtt[1]->isChecked();
    for (int k = 2; k <= 4; ++k) {
        slt[size_t(k)]->setEnabled(si);
        kgt[size_t(k)]->setEnabled(si);
    }
    // During loading the enabling above still applies, but the button is left to abilitaModuli and
    // the sheet is not marked as changed.
    if (caricamento_) return;
    if (schedaID_ > 0) slb[size_t(t_.bottoneMG())]->setEnabled(si);
    segnaModifica();
}

bool raeeScheda::confermaCampoAttivo()
{
    // The grids come first: a cell that refuses its value stops everything. When the form is
    // already validating, no second validation is started inside the first.
    if (!scheda::confermaGriglie(slg)) return false;
    if (form_->validating()) return true;
    return form_->validateActive();
}

// ------------------------------------------------------------------ saving and deleting

bool raeeScheda::salvaScheda()
{
    // The sheet accepts every entry: only the database may refuse.
    if (indiceCategoria(categoriaCorrente_) < 0) return true;
    raee::Salvataggio s;
    s.saID = qub ? qub->Sa1ID : 0;
    s.srRAEE = categoriaCorrente_;
    s.stima = chkStima->isChecked();
    s.ul = t_.conUL && optAtt[1]->isChecked();
    // The Yes/No columns as read while the controls stand for them.
    if (legame::comeLetto(chkStima)) s.stimaLetta = legame::valoreSiNo(chkStima);
    if (t_.conUL && legame::comeLetto(optAtt[1])) s.ulLetta = legame::valoreScelta({optAtt[1], optAtt[0]});
    // CR with "No": the three quantities of "RIEPILOGO ATTIVITA'" are stored as 0 "Kg", once
    // the user chose "No" (what was read beside a "No" read stays as it is).
    const bool azzera = t_.conUL && !s.ul && !legame::comeLetto(optAtt[1]);
    // Collects six column names, the quantity and unit of fields 2, 3 and 4.
    QStringList azzerate;
    if (azzera)
        for (int k = 2; k <= 4; ++k) azzerate << t_.campi.at(k).colonnaQta << t_.campi.at(k).colonnaUmi;
    form_->saveRecord([&](const QString &campo, const Value &v) {
        // Quantity columns are told by "Qta" in their name and get 0; the others in the list get
        // unit 1. A zeroed quantity column without those letters would receive 1.
        if (azzerate.contains(campo)) s.colonne.append({campo, campo.contains(QStringLiteral("Qta"), Qt::CaseInsensitive) ? Value(::Currency()) : Value(1)});
        else s.colonne.append({campo, v});
    });
    raee::Griglie gr = griglie();
    // The save works on a copy of the id, so a failed write leaves schedaID_ as it was and a new
    // sheet still counts as new.
    qint64 id = schedaID_;
    // One transaction: the file in use by another program is asked about, "Riprova"
    // writing the whole sheet again, once.
    if (!ripetiSeInUso([&](DbError *e) { return raee::salva(db->qubCnn, t_, id, s, gr, nullptr, e); }, Lavoro::Salvataggio))
        return true;
    if (azzera) {
        // Brings the fields in line with the zeros just stored, with the loading flag up so that
        // this is not a new change.
        caricamento_ = true;
        for (int k = 2; k <= 4; ++k) {
            slt[size_t(k)]->setValue(Value(0));
            kgt[size_t(k)]->setValue(Value(1));
        }
        caricamento_ = false;
    }
    const bool nuovo = schedaID_ == 0;
    schedaID_ = id;
    if (nuovo) {
        // A first save gives the combo entry its mark and id; without the id, coming back to this
        // category would show an empty sheet.
        const int i = indiceCategoria(categoriaCorrente_);
        cmbCat->setItemIcon(i, segnoElenco(20));
        cmbCat->setItemData(i, QVariant(qlonglong(id)), ruoloSrID);
    }
    // The rows learn their keys; code rows at 0 lose theirs.
    for (size_t g = 0; g < slg.size(); ++g)
        for (int r = 1; r <= slg[g]->Rows() && r <= gr.g[g].size(); ++r)
            slg[g]->setTextMatrix(r, colonnaChiave, gr.g[g][r - 1].rsrID ? Value(QString::number(gr.g[g][r - 1].rsrID)) : Value());
    // The changed state is settled before the module buttons are enabled, which a first save makes
    // possible.
    salvata();
    abilitaModuli(true);
    return false;
}

// A sheet never saved has nothing to delete. After a deletion the entry's id goes to 0 before
// mostraScheda, which then shows the category as one without a sheet.
void raeeScheda::eliminaScheda()
{
    if (schedaID_ == 0) return;
    if (!scheda::elimina(t_.caption + QStringLiteral(" categoria RAEE: ") + cmbCat->currentText(),
                         [this](DbError *e) { return raee::elimina(db->qubCnn, schedaID_, e); }))
        return;
    const int i = indiceCategoria(categoriaCorrente_);
    cmbCat->setItemIcon(i, segnoElenco(0));
    cmbCat->setItemData(i, QVariant(qlonglong(0)), ruoloSrID);
    cmbCat->setCurrentIndex(i);
    mostraScheda();
}

// ------------------------------------------------------------------ modules and the tree

bool raeeScheda::apriModulo(int b)
{
    // One docked child at a time. The tree (0) opens on an unsaved sheet too, while a module needs
    // a stored sheet and a button from 3 to 6.
    if (dock_->apertoFiglio()) return false;
    sheetDock::Crea crea;
    int codice = 0;
    if (b == 0) {
        codice = raee::codiceAlbero;
        crea = scheda::albero();
    } else {
        if (schedaID_ == 0 || b < 3 || b > 6) return false;
        codice = t_.moduli[b - 3];
        crea = scheda::modulo(QStringLiteral("RAEE"), codice);
        if (!crea) return false;
    }
    // The category in the header once the module is docked (nothing changes before a road
    // that does not open it).
    if (!dock_->apri(codice, crea)) return false;
    sll[0]->setCaption(t_.titolo + QStringLiteral(" - Categoria RAEE = ") + cmbCat->currentText());
    return true;
}

// Focus returns to the grid whether or not a code was picked; without a pick nothing else happens.
void raeeScheda::dopoAlbero()
{
    slxGrid *g = grigliaAttiva();
    g->cellArea()->setFocus(Qt::OtherFocusReason);
    if (!modal || !modal->Status) return;
    // The picked code waits in the "[nuovo]" editor for the user's Enter.
    const int gi = tabCorrente_ < int(slg.size()) ? tabCorrente_ : 0;
    // The remembered row counts only in the grid where INS was pressed; elsewhere r is 0 and the
    // pick is dropped. The row is also checked again to be still a placeholder.
    int r = gi == grigliaAlbero_ ? rigaAlbero_ : 0;
    righeGriglia righe(this, gi);
    if (r < 1 || r > g->Rows() || !righe.segnaposto(r)) return;
    g->setRow(r);
    g->setCol(1);
    g->setEditing(true);
    // onRequestEdit can refuse the edit, and it empties the editor when it accepts a code, so the
    // picked code is put in after editing has begun.
    if (!g->Editing()) return;
    g->textEditor()->setValue(Value(modal->codiceRifiuto));
}
