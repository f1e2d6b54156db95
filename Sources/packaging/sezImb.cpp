/*
 * Runs the packaging sheet, a window with two grids of waste codes, a destination page and a
 * summary page behind four tabs. Loading reads the whole record from the database first, merges it
 * with the code list into a plain model of rows and paints the grids from that; saving rebuilds
 * the model from the grids and hands it over in one call. Typing passes through grid callbacks,
 * which leave the code rules to shared functions that see a grid through a small adapter. The key
 * siID_ links saving, deleting and opening modules, and zero means that the sheet is not stored
 * yet.
 */
#include "sezImb.h"
#include "schedaBase.h"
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
#include "qubClass.h"
#include "dbClass.h"
#include "dbbuild.h"
#include "errinfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QTabBar>

using namespace scheda;

namespace {
// The pixel sizes come from 15 twips to the pixel: 495 / 15 = 33, 420 / 15 = 28 and 435 / 15 = 29.
constexpr int altezzaTitolo = 33;     // 495 twips
constexpr int altezzaTab = 28;        // 420 twips
constexpr int altezzaBottoni = 33;    // 495 twips
constexpr int altezzaBanda = 29;      // 435 twips
constexpr int larghezzaEtichetta = 200;

// These numbers hold the bytes as blue, green, red, so #FFFFC0 is written C0FFFF and #804000 is
// written 004080.
constexpr quint32 sfondoGriglia = 0xC0FFFFu;   // #FFFFC0
constexpr quint32 marrone = 0x004080u;         // #804000

bool stessoValore(const Value &a, const Value &b)
{
    // Text on either side forces a comparison as text. Otherwise both are compared as amounts, so
    // 5 and 5.00 count as the same value and retyping a quantity is no change.
    if (a.isText() || b.isText()) return nullToStr(a) == nullToStr(b);
    return nullToCur(a) == nullToCur(b);
}
} // namespace

// The rows of one grid of the window as the code-grid rules see them.
class righeGrigliaImb : public imb::righeImb {
public:
    // Keeps only pointers and reads the cells at each call, so it shows the grid as it stands now.
    // The index must be 0 or 1 and slg must already be filled.
    righeGrigliaImb(sezImb *s, int g) : imb::righeImb(g), s_(s), grid_(s->slg[size_t(g)]) {}
    int numeroRighe() const override { return grid_->Rows(); }
    QString codice(int r) const override { return grid_->TextMatrix(r, 1).toString().trimmed(); }
    QString descrizione(int r) const override { return grid_->TextMatrix(r, 2).toString(); }
    bool segnaposto(int r) const override { return codice(r) == griglia::testoNuovo; }
    // Rows count from 1. A row outside the grid gives 0, the same id that heading rows carry.
    int sezione(int r) const override { return r >= 1 && r <= grid_->Rows() ? grid_->rowID(r) : 0; }
    bool eliminabile(int r) const override
    {
        // Column 0 holds "1" only for rows the user added, so a code that comes from the list
        // cannot be deleted.
        return r >= 1 && r <= grid_->Rows() && grid_->TextMatrix(r, 0).toString() == QStringLiteral("1") && !codice(r).isEmpty();
    }

protected:
    void trasforma(int r, const QString &codice, const QString &descrizione) override
    {
        s_->diventaAggiunta(grigliaImb(), r, codice, descrizione);
    }

private:
    sezImb *s_;
    slxGrid *grid_;
};

sezImb::sezImb(QWidget *parent) : schedaBase(parent)
{
    scheda::prepara(this, QStringLiteral("sezImb"), imb::caption, imb::formId);
    // The controls have to exist first, because the lines below hand ts, sllPan and sll[1] to the
    // form and the dock.
    costruisci();
    creaForm();
    // The field or cell being typed at a close is the form's: it commits the cell and
    // counts a typed value before its question (slxForm::primaDiLasciare), and Cancel
    // gives the cell back as typed. The sheet watches no event of its own.
    form_->seguiSchede(ts, sllPan);

    dock_ = new sheetDock(this);
    dock_->primaBanda = ts;
    dock_->bandaInferiore = sll[1];
    // The packaging sheet publishes its key alone (tipoScheda keeps its value).
    dock_->pubblica = [this] { idScheda = int(siID_); };
    dock_->dopoSelettore = [this](int code) { dopoAlbero(code); };
}

sezImb::~sezImb() = default;

sezImb *sezImb::apri()
{
    auto *w = new sezImb;
    scheda::mostra(w, w->dock());
    // The window is already on screen while it loads. If loading fails it is closed again and the
    // caller gets null.
    if (!w->carica()) {
        // A sheet that could not be read is never shown as a new one.
        w->form_->chiudiSenzaDomanda();
        return nullptr;
    }
    w->fuocoAllaGriglia();
    return w;
}

// ------------------------------------------------------------------ the controls

void sezImb::configuraGriglia(int gi)
{
    slxGrid *g = slg[size_t(gi)];
    QVariantMap impostazioni = scheda::impostazioniGriglia(1500, 1500, 750);
    impostazioni.insert({
        {"FixedHeight", 540},
        {"BackColor", sfondoGriglia},
        {"Col01Edit", true},
    });
    g->loadSettings(impostazioni);
    g->setHelpContext(imb::helpId);
    g->AllowDelete = true;
    g->AllowInsert = false;

    g->onRowColChange = [this, gi] { aggiornaSuggerimento(gi); };
    g->cellaSenzaImmissione = griglia::celleSenzaImmissione<righeGrigliaImb>(this, gi);
    g->onRequestEdit = [this, gi, g](bool &cancel, int &, Value &valore) {
        righeGrigliaImb righe(this, gi);
        switch (griglia::richiestaModifica(righe, g->Row(), g->Col())) {
        case griglia::Modifica::Rifiutata:
            cancel = true;
            break;
        case griglia::Modifica::Codice:
            // The code editor opens empty instead of on the placeholder text, and the hint is
            // cleared while a code is being typed.
            valoreCella_ = valore;
            valore = Value();
            sllRT->setCaption(QString());
            break;
        case griglia::Modifica::Valore:
            // Kept so that onValidateEdit can tell a changed value from one that was only retyped.
            valoreCella_ = valore;
            break;
        }
    };
    g->onValidateEdit = [this, gi, g](bool &cancel, Value &valore) {
        // Columns other than the code are accepted as typed; they mark the sheet as changed only
        // if the value differs from the one the edit began with and no load is running.
        if (g->Col() != 1) {
            if (!caricamento_ && !stessoValore(valore, valoreCella_)) segnaModifica();
            return;
        }
        const int r = g->Row();
        righeGrigliaImb righe(this, gi);
        QString cod;
        switch (imb::controllaCodice(righe, r, nullToStr(valore), griglia::catalogoProgramma(), &cod)) {
        case imb::Esito::Vuoto:
            // Putting the placeholder text back keeps the row recognisable as one still waiting
            // for a code.
            valore = Value(griglia::testoNuovo);
            sllRT->setCaption(griglia::suggerimentoIns);
            // The cell stays on the code once the grid has moved on.
            QMetaObject::invokeMethod(this, [this, gi, g, r] {
                // This runs later from the event queue, when the row may be gone or another edit
                // may have begun; in either case the cursor is left alone.
                if (r > g->Rows() || g->Editing()) return;
                g->setRow(r);
                g->setCol(1);
                aggiornaSuggerimento(gi);
            }, Qt::QueuedConnection);
            break;
        case imb::Esito::Accettato:
            // The cell takes the code as the check returned it in cod, not the raw text that was
            // typed.
            valore = Value(cod);
            break;
        default:
            cancel = true;
            break;
        }
    };
    g->onKeyPress = [this, g](int &keyAscii) { escNelCodice(g, keyAscii, sllRT); };
    g->onKeyUp = [this, g](int &keyCode, int &) {
        // Index 0 is no module, so apriModulo opens the code tree for it.
        if (griglia::apreAlbero(keyCode, suggerimento(), g->Editing())) apriModulo(0);
    };
    g->onRequestDelete = [this, gi, g](bool &cancel) {
        const int r = g->Row();
        righeGrigliaImb righe(this, gi);
        // Only the code cell of an added row (the hint names CANC there).
        if (g->Col() != 1 || !righe.eliminabile(r) || !griglia::confermaCanc(suggerimento())) {
            cancel = true;
            return;
        }
        const QString cod = imb::codiceMemorizzato(righe.codice(r));
        // The grid drops the row itself, so its code is remembered here for imb::salva. The list
        // is emptied by a load or by a successful save, and a failed save keeps it.
        if (!cod.isEmpty()) rimossi_ << cod;
        segnaModifica();
    };
}

void sezImb::costruisci()
{
    sll.assign(2, nullptr);
    sll[0] = scheda::titolo(this, imb::titolo);
    sll[0]->setBackColor(QColor(0x80, 0x40, 0x00));
    sll[0]->setForeColor(Qt::white);
    sll[0]->setAlignment(2);
    ts = scheda::schede(this, scheda::testiSchede(), [this](int i) { cambiaTab(i); });
    sllPan = scheda::pannelli(this, 4);
    slb.assign(7, nullptr);
    slg.assign(2, nullptr);
    for (int g = 0; g < 2; ++g) {
        slg[size_t(g)] = new slxGrid(sllPan[size_t(g)]);
        slg[size_t(g)]->setObjectName(QStringLiteral("slg%1").arg(g));
    }
    sllRT = banda(this, QStringLiteral("sllRT"));
    slb[3] = bottone(sllRT, 3, QStringLiteral("Moduli RT-IMB"));
    for (int g = 0; g < 2; ++g) configuraGriglia(g);

    // The fields: 0 qtaTerzi, 1 qtaGiac, 2 .. 8 the secondary materials.
    slt.assign(9, nullptr);
    kgt.assign(9, nullptr);
    // Puts the quantity and the unit of field i at the same index of slt and kgt, so each index
    // from 0 to 8 must be used once.
    auto campo = [this](int i, QWidget *p, const QString &etichetta, const QString &colQta, const QString &colUmi, int x, int y,
                        int largEtichetta = larghezzaEtichetta) {
        const scheda::CampoQta q = scheda::campoQta(p, i, etichetta, colQta, colUmi, x, y, largEtichetta);
        slt[size_t(i)] = q.qta;
        kgt[size_t(i)] = q.umi;
    };
    // "Destinazione del rifiuto"
    scheda::destinazione(sllPan[2], QStringLiteral("IMB"), slb, [&](QGroupBox *f0) {
        campo(0, f0, QStringLiteral("Quantità consegnata a terzi"), QStringLiteral("qtaTerzi"), QStringLiteral("umiTerzi"), margine, 24);
    });

    // "Riepilogo attività"
    QGroupBox *fg = cornice(sllPan[3], QStringLiteral("Rifiuti in giacenza al 31/12"), margine, 56, margine, 400);
    fg->setObjectName(QStringLiteral("frmGiacenza"));
    campo(1, fg, QStringLiteral("Quantità"), QStringLiteral("qtaGiac"), QStringLiteral("umiGiac"), margine, 24);
    const char *materiali[7] = {"Rottami di ferro e acciaio", "Rottami in vetro", "Rottami in alluminio", "Carta e cartone",
                                "Plastica", "Legno", "Altro"};
    QGroupBox *fm = cornice(sllPan[3], QStringLiteral("Materiali secondari "), margine, 46 + 7 * passoCampo + 8, 440, 420);
    fm->setObjectName(QStringLiteral("frmMateriali"));
    auto *righello = new slxLabel(QStringLiteral("ai sensi dell'Art. 184-TER del D.L.GS. N. 152/2006"), fm);
    righello->setGeometry(margine, 20, 400, altezzaCampo);
    // Material m becomes field 2 + m and column number m + 1: m = 2, the aluminium scrap, is field
    // 4 with msQta03 and msUmi03.
    for (int m = 0; m < 7; ++m)
        campo(2 + m, fm, QString::fromUtf8(materiali[m]), QStringLiteral("msQta0%1").arg(m + 1), QStringLiteral("msUmi0%1").arg(m + 1),
              margine, 46 + m * passoCampo, 180);

    sll[1] = scheda::barraBottoni(this, QStringLiteral("sll1"), slb, [this](int b) { comando(b); });
    resize(1000, 640);
}

void sezImb::disponi()
{
    // The button bar is the last control costruisci makes, so once it is set all the others exist
    // too and can be placed.
    if (!sll[1]) return;
    const int w = width();
    // While shrunk to the title the layout keeps the full height it had.
    const int h = qMax(height(), altezzaTitolo + altezzaTab + altezzaBanda + altezzaBottoni + 40);
    sll[0]->setGeometry(0, 0, w, altezzaTitolo);
    ts->setGeometry(0, altezzaTitolo + 3, w, altezzaTab);
    const int top = altezzaTitolo + 3 + altezzaTab;
    // At 1000 by 640 top is 33 + 3 + 28 = 64 and the panels get 640 - 64 - 33 - 29 = 514 pixels.
    // At the minimum height of 163 they still get 37.
    const int hp = qMax(0, h - top - altezzaBottoni - altezzaBanda);
    for (QWidget *p : sllPan) p->setGeometry(0, top, w, hp);
    for (slxGrid *g : slg) {
        g->setGeometry(0, 0, w, hp);
        g->expandCol(2);
    }
    sllRT->setGeometry(0, top + hp, w, altezzaBanda);
    // "Riepilogo attività": the stock on the left half, the materials on the right one.
    scheda::disponiRiepilogo(sllPan[3], w);
    slb[3]->setGeometry(w - 150 - margine, 1, 150, altezzaBanda - 2);
    scheda::disponiBarra(sll[1], slb, h - altezzaBottoni, w, altezzaBottoni);
}

void sezImb::cambiaTab(int n)
{
    // Ignoring the tab that is already current also ends any call that comes back from the tab bar
    // after tabCorrente_ was set.
    if (n == tabCorrente_ || n < 0 || n > 3) return;
    const int prima = tabCorrente_;
    tabCorrente_ = n;
    if (ts->currentIndex() != n) {
        const QSignalBlocker b(ts);
        ts->setCurrentIndex(n);
    }
    slb[3]->setVisible(n == 0);
    mostraPannello(sllPan[size_t(prima)], sllPan[size_t(n)]);
    // Only tabs 0 and 1 hold grids. On the other two the hint must be emptied, or the text of the
    // grid just left would remain in the band.
    if (n < 2) aggiornaSuggerimento(n);
    else sllRT->setCaption(QString());
}

// ------------------------------------------------------------------ the grids

QString sezImb::suggerimento() const { return sllRT->Caption(); }

void sezImb::aggiornaSuggerimento(int g)
{
    // Both grids share one hint band, so a row change in the hidden grid must not overwrite the
    // text for the visible one.
    if (g != tabCorrente_) return;
    slxGrid *grid = slg[size_t(g)];
    righeGrigliaImb righe(this, g);
    // The caption is more than display: the key and delete handlers read it back through
    // suggerimento() to decide what a key may do, so it has to follow the cursor.
    sllRT->setCaption(griglia::suggerimento(righe, grid->Row(), grid->Col()));
}

int sezImb::aggiungiNuovo(int g, int indice, int gruppo)
{
    slxGrid *grid = slg[size_t(g)];
    // Index 0 appends, which mostraGriglie relies on to keep the order of the model, while
    // diventaAggiunta passes a position to insert below a given row. The four values fill columns
    // 1 to 4: code, description, quantity and unit.
    const int r = grid->addRow(indice, {Value(griglia::testoNuovo), Value(), Value(), Value()});
    grid->setRowID(r, gruppo);
    grid->setTextMatrix(r, 0, Value());
    // The colour applies to the current cell, so the cursor has to be moved there first.
    grid->setRow(r);
    grid->setCol(1);
    grid->setCellBackColor(griglia::coloreNuovo);
    return r;
}

void sezImb::diventaAggiunta(int g, int r, const QString &codice, const QString &descrizione)
{
    // Column 1 is left to the caller: onValidateEdit returns the code through its value, and
    // scegliCodice writes it into the cell.
    Q_UNUSED(codice);
    slxGrid *grid = slg[size_t(g)];
    // This mark makes the row deletable and lets griglie() tell it from a listed one.
    grid->setTextMatrix(r, 0, Value(QStringLiteral("1")));
    grid->setTextMatrix(r, 2, Value(descrizione));
    grid->setTextMatrix(r, 3, Value(::Currency()));
    grid->setTextMatrix(r, 4, Value(1));
    grid->setRow(r);
    grid->setCol(1);
    grid->setCellBackColor(grid->BackColor());
    // A fresh placeholder with the same group id goes in below, so the group can take a further
    // code. Adding it moves the cursor to the new row, which is why the cursor is set back to the
    // quantity of row r afterwards.
    aggiungiNuovo(g, r + 1, grid->rowID(r));
    grid->setRow(r);
    grid->setCol(3);
    segnaModifica();
}

bool sezImb::scegliCodice(int g, int r, const QString &codice)
{
    if (g < 0 || g > 1) return false;
    slxGrid *grid = slg[size_t(g)];
    righeGrigliaImb righe(this, g);
    // Only a placeholder row can take a code from the tree; on any other row the choice is dropped
    // and nothing changes.
    if (!righe.segnaposto(r)) return false;
    QString cod;
    switch (imb::controllaCodice(righe, r, codice, griglia::catalogoProgramma(), &cod)) {
    case imb::Esito::Accettato:
        grid->setTextMatrix(r, 1, Value(cod));
        grid->setRow(r);
        grid->setCol(3);
        aggiornaSuggerimento(g);
        return true;
    case imb::Esito::Vuoto:
        return false;
    default:
        // Refused: the row stays in editing with the chosen code, as typed.
        grid->setRow(r);
        grid->setCol(1);
        grid->setFocus();
        grid->setEditing(true);
        // The grid may not have entered editing, so the editor is touched only when it is open.
        // Selecting the text lets the next key replace the refused code.
        if (grid->Editing()) {
            grid->textEditor()->setValue(Value(codice));
            grid->textEditor()->SelectAll();
        }
        return false;
    }
}

void sezImb::dopoAlbero(int code)
{
    // 90 is the code under which apriModulo opens the tree, and tabs 2 and 3 have no grid to
    // receive a choice.
    if (code != 90 || tabCorrente_ > 1) return;
    slxGrid *grid = slg[size_t(tabCorrente_)];
    grid->setFocus();
    if (modal && modal->Status) scegliCodice(tabCorrente_, grid->Row(), modal->codiceRifiuto);
}

imb::Griglie sezImb::griglie() const
{
    imb::Griglie gr;
    for (int g = 0; g < 2; ++g) {
        const slxGrid *grid = slg[size_t(g)];
        int titoli = 0;
        for (int r = 1; r <= grid->Rows(); ++r) {
            imb::Riga x;
            x.codice = grid->TextMatrix(r, 1).toString().trimmed();
            x.descrizione = grid->TextMatrix(r, 2).toString();
            x.qta = grid->TextMatrix(r, 3);
            x.umi = grid->TextMatrix(r, 4);
            // A stored row, its cells still as read.
            x.letta = grid->rowTag(r) != 0 && grid->cellaComeLetta(r, 3) && grid->cellaComeLetta(r, 4);
            // These equal the values read from the database only when letta is true; otherwise
            // they are simply the present contents of the cells.
            x.qtaLetta = x.qta;
            x.umiLetta = x.umi;
            x.gruppo = grid->rowID(r);
            if (x.codice == griglia::testoNuovo) {
                x.tipo = imb::TipoRiga::Nuova;
                x.codice.clear();
            } else if (x.codice.isEmpty()) {
                // Two kinds of row have no code, and the row id tells them apart: 0 is a heading,
                // anything else is an empty row of that group.
                x.tipo = x.gruppo == 0 ? imb::TipoRiga::Titolo : imb::TipoRiga::Vuota;
                // A heading carries id 0 in the grid, so its group is worked out again from its
                // position: the first and second headings give 1 and 2 in grid 0, 3 and 4 in grid
                // 1.
                if (x.gruppo == 0) x.gruppo = 2 * g + 1 + titoli++;
            } else {
                x.tipo = grid->TextMatrix(r, 0).toString() == QStringLiteral("1") ? imb::TipoRiga::Aggiunta : imb::TipoRiga::Elencata;
            }
            gr.righe[g].append(x);
        }
    }
    return gr;
}

void sezImb::mostraGriglie(const imb::Griglie &gr)
{
    for (int g = 0; g < 2; ++g) {
        slxGrid *grid = slg[size_t(g)];
        grid->setRows(0);
        for (const imb::Riga &x : gr.righe[g]) {
            int r = 0;
            switch (x.tipo) {
            case imb::TipoRiga::Titolo:
                r = grid->addRow(0, {Value(), Value(x.descrizione), Value(), Value()});
                // The group number is given up here on purpose of the id: 0 is what griglie()
                // recognises a heading by.
                grid->setRowID(r, 0);
                grid->setRow(r);
                grid->setCol(2);
                grid->setCellFontBold(true);
                grid->setCellForeColor(marrone);
                break;
            case imb::TipoRiga::Vuota:
                r = grid->addRow(0, {Value(), Value(x.descrizione), Value(), Value()});
                grid->setRowID(r, x.gruppo);
                break;
            case imb::TipoRiga::Nuova:
                aggiungiNuovo(g, 0, x.gruppo);
                break;
            case imb::TipoRiga::Elencata:
            case imb::TipoRiga::Aggiunta:
                r = grid->addRow(0, {Value(x.codice), Value(x.descrizione), x.qta, x.umi});
                grid->setRowID(r, x.gruppo);
                // The tag survives in the grid as the sign of a stored row; griglie() combines it
                // with the state of the two cells to rebuild letta.
                grid->setRowTag(r, x.letta ? 1 : 0);
                if (x.tipo == imb::TipoRiga::Aggiunta) grid->setTextMatrix(r, 0, Value(QStringLiteral("1")));
                break;
            }
        }
        // The quantity of the first listed row of the first group.
        grid->primaCella();
        grid->setTopRow(1);
    }
}

// ------------------------------------------------------------------ data

bool sezImb::carica()
{
    Connection &cn = db->qubCnn;
    // Everything read first: the file in use is asked about in place, and a sheet, a list
    // of codes or rows that could not be read is never shown as none.
    QList<imb::VoceCodici> voci;
    Recordset rs;
    QList<imb::RigaImb> memorizzate;
    if (!ripetiSeInUso([&] {
            DbError e;
            // The block may run again when the file is in use, so whatever an earlier attempt
            // gathered is dropped first.
            voci.clear();
            memorizzate.clear();
            // The tables the sheet shows and writes, each with every column of the program of
            // the type it writes, whether the declaration has the sheet yet or not: a column
            // another program dropped or retyped is told now, the sheet not shown.
            if (e = erroreDelleTabelle(cn, imb::tabelle()); e.isError()) return e;
            if (!imb::leggiCodici(cn, voci, &e)) return e;
            // Only the first record is used, and the ordering by siID makes that the same one at
            // each load. Finding no record is not an error: it leads to a new, empty sheet.
            if (!rs.open(cn, QStringLiteral("SELECT * FROM SezImb WHERE saID = ? ORDER BY siID"), {Value(qub ? qub->Sa1ID : 0)}))
                return rs.lastError();
            if (!rs.EOF_() && !imb::leggiRecImb(cn, rs.field(QStringLiteral("siID")).toLong(), memorizzate, &e)) return e;
            return DbError();
        }, QString()))
        return false;
    // Up to here only local variables were filled, so a failed read leaves the window's state
    // untouched. The flag keeps the filling below from counting as the user's changes.
    caricamento_ = true;
    siID_ = 0;
    rimossi_.clear();
    formAttivo = 0;
    tabCorrente_ = 0;
    {
        // With the signal blocked cambiaTab does not run, so the panels and the RT button are set
        // by hand just below.
        const QSignalBlocker b(ts);
        ts->setCurrentIndex(0);
    }
    for (int i = 0; i < 4; ++i) sllPan[size_t(i)]->setVisible(i == 0);
    slb[3]->setVisible(true);
    imb::Griglie gr = imb::costruisciGruppi(voci);
    // The defaults, zero and unit 1, go in before the record is loaded; a new sheet simply keeps
    // them.
    for (slxText *t : slt) t->setValue(Value(::Currency()));
    for (comboKgt *k : kgt) k->setValue(Value(1));
    if (!rs.EOF_()) {
        siID_ = rs.field(QStringLiteral("siID")).toLong();
        form_->loadRecord(rs);
        imb::colloca(gr, memorizzate);
    }
    // Placeholders are added once the stored rows have found their places in the groups, and the
    // finished model is then painted in one go.
    imb::aggiungiNuovi(gr);
    mostraGriglie(gr);
    // Modules hang on the sheet's key, so they stay disabled until the sheet has been stored.
    abilitaModuli(siID_ != 0);
    form_->setModified(false);
    aggiornaSuggerimento(0);
    caricamento_ = false;
    return true;
}

// Returns true when the save did not go through and false once the sheet is stored, the reverse of
// carica.
bool sezImb::salvaScheda()
{
    // The sheet accepts what its fields and cells accepted: only the database may refuse.
    QList<imb::Colonna> colonne;
    form_->saveRecord([&](const QString &campo, const Value &v) { colonne.append({campo, v}); });
    const imb::Griglie gr = griglie();
    // The save works on a copy of the key. siID_ and rimossi_ change only after success, so a
    // failed save can be repeated with the same removals.
    qint64 id = siID_;
    // One transaction: the file in use by another program is asked about, "Riprova"
    // writing the whole sheet again, once.
    if (!ripetiSeInUso([&](DbError *e) { return imb::salva(db->qubCnn, qub ? qub->Sa1ID : 0, id, colonne, gr, rimossi_, e); },
                       Lavoro::Salvataggio))
        return true;
    const bool nuova = siID_ == 0;
    siID_ = id;
    rimossi_.clear();
    if (nuova) abilitaModuli(true);
    salvata();
    return false;
}

void sezImb::eliminaScheda()
{
    if (siID_ == 0) return;
    if (!scheda::elimina(imb::caption + QStringLiteral(" e relativi moduli"),
                         [this](DbError *e) { return imb::elimina(db->qubCnn, siID_, e); }))
        return;
    // The key is cleared before the window closes, so nothing that runs during the close still
    // refers to the deleted record.
    siID_ = 0;
    form_->chiudiSenzaDomanda();
}

bool sezImb::confermaCampo()
{
    // The grids come first; if one of them does not confirm its cell, the active field is not
    // validated at all.
    return scheda::confermaGriglie(slg) && form_->validateActive();
}

bool sezImb::apriModulo(int indice)
{
    if (indice >= 3 && indice <= 6) {
        // A module needs the key that the dock publishes, so an unsaved sheet opens none.
        if (siID_ == 0) return false;
        const int codice = 38 + indice;   // 41 RT, 42 DR, 43 TE, 44 MG
        const sheetDock::Crea crea = scheda::modulo(QStringLiteral("IMB"), codice);
        // An empty opener means that nothing is registered for this code, and the result is false
        // without asking the dock.
        return crea && dock_->apri(codice, crea);
    }
    // Any index outside 3 to 6 ends here. The tree goes under code 90, by which dopoAlbero later
    // recognises its return.
    return dock_->apri(90, scheda::albero());
}
