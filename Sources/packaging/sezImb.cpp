#include "sezImb.h"
#include "grigliaCodici.h"
#include "sheetDock.h"
#include "rifTree.h"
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
#include "errinfo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {
constexpr int margine = 8;
constexpr int altezzaTitolo = 33;     // 495 twips
constexpr int altezzaTab = 28;        // 420 twips
constexpr int altezzaBottoni = 33;    // 495 twips
constexpr int altezzaBanda = 29;      // 435 twips
constexpr int altezzaCampo = 21;
constexpr int passoCampo = 25;
constexpr int larghezzaEtichetta = 200;
constexpr int larghezzaQta = 110;
constexpr int larghezzaUmi = 52;

constexpr quint32 sfondoGriglia = 0xC0FFFFu;   // #FFFFC0
constexpr quint32 marrone = 0x004080u;         // #804000

const char *testiTab[4] = {"Rifiuto ricevuto", "Rifiuto prodotto", "Destinazione del rifiuto", "Riepilogo attività"};

slxLabel *banda(QWidget *parent, const QString &nome, const QString &testo = QString())
{
    auto *b = new slxLabel(testo, parent);
    b->setObjectName(nome);
    b->setAppearance(3);
    return b;
}

slxButton *bottone(QWidget *parent, int indice, const QString &testo)
{
    auto *b = new slxButton(testo, parent);
    b->setObjectName(QStringLiteral("slb%1").arg(indice));
    return b;
}

bool stessoValore(const Value &a, const Value &b)
{
    if (a.isText() || b.isText()) return nullToStr(a) == nullToStr(b);
    return nullToCur(a) == nullToCur(b);
}
} // namespace

// The rows of one grid of the window as the code-grid rules see them.
class righeGrigliaImb : public imb::righeImb {
public:
    righeGrigliaImb(sezImb *s, int g) : imb::righeImb(g), s_(s), grid_(s->slg[size_t(g)]) {}
    int numeroRighe() const override { return grid_->Rows(); }
    QString codice(int r) const override { return grid_->TextMatrix(r, 1).toString().trimmed(); }
    QString descrizione(int r) const override { return grid_->TextMatrix(r, 2).toString(); }
    bool segnaposto(int r) const override { return codice(r) == griglia::testoNuovo; }
    int sezione(int r) const override { return r >= 1 && r <= grid_->Rows() ? grid_->rowID(r) : 0; }
    bool eliminabile(int r) const override
    {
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

sezImb::sezImb(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sezImb"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(imb::caption);
    setWindowIcon(imgMenu(imb::formId));
    formCorrente = imb::formId;
    formAttivo = 0;
    costruisci();

    form_ = new slxForm(this);
    form_->setSaveButton(slb[0]);
    form_->save = [this] { return !salvaScheda(); };
    form_->fieldChanged = [this](QWidget *, bool &) { segnaModifica(); };
    form_->unload = [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
        showLogo();
    };
    // Installed after the form's (an application filter too): runs first on the close,
    // so that the field being typed is committed before the form decides whether to ask.
    qApp->installEventFilter(this);

    dock_ = new sheetDock(this);
    dock_->primaBanda = ts;
    dock_->bandaInferiore = sll[1];
    // The packaging sheet publishes its key alone (tipoScheda keeps its value).
    dock_->pubblica = [this] { idScheda = int(siID_); };
    dock_->dopoSelettore = [this](int code) { dopoAlbero(code); };
}

sezImb::~sezImb() = default;

bool sezImb::modificata() const { return form_->modified(); }

sezImb *sezImb::apri()
{
    auto *w = new sezImb;
    if (mainForm *m = mainForm::instance()) {
        if (QMdiSubWindow *sub = m->mostraFiglio(w)) sub->setWindowIcon(w->windowIcon());
    } else {
        w->show();
    }
    w->dock()->dimensionaScheda();
    w->carica();
    return w;
}

// ------------------------------------------------------------------ the controls

void sezImb::configuraGriglia(int gi)
{
    slxGrid *g = slg[size_t(gi)];
    g->loadSettings({
        {"Cols", 5},
        {"Rows", 0},
        {"ExpandedCol", 2},
        {"FixedWidth", 0},
        {"FixedHeight", 540},
        {"GridLines", 2},
        {"FocusRect", 0},
        {"AllowBigSelection", false},
        {"ScrollBars", 2},
        {"BackColor", sfondoGriglia},
        {"Col01Caption", QStringLiteral("Cod. CER")},
        {"Col01Width", 1500},
        {"Col01hAlign", 4},
        {"Col01Align", 4},
        {"Col01Len", 6},
        {"Col01Edit", true},
        {"Col02Caption", QStringLiteral("Descrizione")},
        {"Col02Width", 5000},
        {"Col02hAlign", 4},
        {"Col02Align", 1},
        {"Col03Caption", QStringLiteral("Quantità")},
        {"Col03Width", 1500},
        {"Col03hAlign", 4},
        {"Col03Type", 3},
        {"Col03Len", 7},
        {"Col03Dec", 3},
        {"Col03Mask", QStringLiteral("#,##0.000")},
        {"Col03Align", 7},
        {"Col03Edit", true},
        {"Col04Caption", QStringLiteral("Umi")},
        {"Col04Width", 750},
        {"Col04hAlign", 4},
        {"Col04Type", 5},
        {"Col04Align", 4},
        {"Col04Edit", true},
    });
    g->setHelpContext(imb::helpId);
    g->AllowDelete = true;
    g->AllowInsert = false;

    g->onRowColChange = [this, gi] { aggiornaSuggerimento(gi); };
    g->onRequestEdit = [this, gi, g](bool &cancel, int &, Value &valore) {
        righeGrigliaImb righe(this, gi);
        switch (griglia::richiestaModifica(righe, g->Row(), g->Col())) {
        case griglia::Modifica::Rifiutata:
            cancel = true;
            break;
        case griglia::Modifica::Codice:
            valoreCella_ = valore;
            valore = Value();
            sllRT->setCaption(QString());
            break;
        case griglia::Modifica::Valore:
            valoreCella_ = valore;
            break;
        }
    };
    g->onValidateEdit = [this, gi, g](bool &cancel, Value &valore) {
        if (g->Col() != 1) {
            if (!caricamento_ && !stessoValore(valore, valoreCella_)) segnaModifica();
            return;
        }
        const int r = g->Row();
        righeGrigliaImb righe(this, gi);
        QString cod;
        switch (imb::controllaCodice(righe, r, nullToStr(valore), griglia::catalogoProgramma(), &cod)) {
        case imb::Esito::Vuoto:
            valore = Value(griglia::testoNuovo);
            sllRT->setCaption(griglia::suggerimentoIns);
            // The cell stays on the code once the grid has moved on.
            QMetaObject::invokeMethod(this, [this, gi, g, r] {
                if (r > g->Rows() || g->Editing()) return;
                g->setRow(r);
                g->setCol(1);
                aggiornaSuggerimento(gi);
            }, Qt::QueuedConnection);
            break;
        case imb::Esito::Accettato:
            valore = Value(cod);
            break;
        default:
            cancel = true;
            break;
        }
    };
    g->onKeyPress = [this, g](int &keyAscii) {
        if (keyAscii == 27 && g->Col() == 1 && g->Editing()) sllRT->setCaption(griglia::suggerimentoIns);
    };
    g->onKeyUp = [this, g](int &keyCode, int &) {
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
        if (!cod.isEmpty()) rimossi_ << cod;
        segnaModifica();
    };
}

void sezImb::costruisci()
{
    sll.assign(2, nullptr);
    sll[0] = banda(this, QStringLiteral("sll0"), imb::titolo);
    sll[0]->setBackColor(QColor(0x80, 0x40, 0x00));
    sll[0]->setForeColor(Qt::white);
    sll[0]->setAlignment(2);
    QFont fb = sll[0]->font();
    fb.setBold(true);
    sll[0]->setFont(fb);

    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    for (const char *s : testiTab) ts->addTab(QString::fromUtf8(s));
    ts->setExpanding(false);
    connect(ts, &QTabBar::currentChanged, this, [this](int i) { cambiaTab(i); });

    sllPan.assign(4, nullptr);
    for (int i = 0; i < 4; ++i) {
        sllPan[size_t(i)] = banda(this, QStringLiteral("sllPan%1").arg(i));
        sllPan[size_t(i)]->setVisible(i == 0);
    }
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
    auto campo = [this](int i, QWidget *p, const QString &etichetta, const QString &colQta, const QString &colUmi, int x, int y,
                        int largEtichetta = larghezzaEtichetta) {
        auto *l = new slxLabel(etichetta, p);
        l->setObjectName(QStringLiteral("lblQta%1").arg(i));
        l->setGeometry(x, y, largEtichetta, altezzaCampo);
        auto *t = new slxText(p);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        t->setControlType(3);
        t->setIntDigits(7);
        t->setDecDigits(3);
        t->setAlignment(1);
        t->setField(colQta);
        t->setGeometry(x + largEtichetta + 4, y, larghezzaQta, altezzaCampo);
        slt[size_t(i)] = t;
        auto *u = new comboKgt(p);
        u->setObjectName(QStringLiteral("kgt%1").arg(i));
        u->setField(colUmi);
        u->setGeometry(x + largEtichetta + larghezzaQta + 8, y, larghezzaUmi, altezzaCampo);
        kgt[size_t(i)] = u;
    };
    auto cornice = [](QWidget *p, const QString &titolo, int y, int h, int x = margine, int w = 560) {
        auto *g = new QGroupBox(titolo, p);
        g->setGeometry(x, y, w, h);
        return g;
    };
    // "Destinazione del rifiuto"
    QGroupBox *f0 = cornice(sllPan[2], QStringLiteral("Rifiuto consegnato a terzi"), margine, 90);
    campo(0, f0, QStringLiteral("Quantità consegnata a terzi"), QStringLiteral("qtaTerzi"), QStringLiteral("umiTerzi"), margine, 24);
    slb[4] = bottone(f0, 4, QStringLiteral("Moduli DR-IMB"));
    slb[4]->setGeometry(margine, 54, 140, 28);
    QGroupBox *f1 = cornice(sllPan[2], QStringLiteral("Vettori che hanno trasportato il rifiuto"), margine + 98, 64);
    slb[5] = bottone(f1, 5, QStringLiteral("Moduli TE-IMB"));
    slb[5]->setGeometry(margine, 26, 140, 28);
    QGroupBox *f2 = cornice(sllPan[2], QStringLiteral("Attività di recupero o smaltimento svolte nell'unità locale"), margine + 170, 64);
    slb[6] = bottone(f2, 6, QStringLiteral("Moduli MG-IMB"));
    slb[6]->setGeometry(margine, 26, 140, 28);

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
    for (int m = 0; m < 7; ++m)
        campo(2 + m, fm, QString::fromUtf8(materiali[m]), QStringLiteral("msQta0%1").arg(m + 1), QStringLiteral("msUmi0%1").arg(m + 1),
              margine, 46 + m * passoCampo, 180);
    // The stopper after the last unit box: out of sight, Enter moves on.
    tappo = new QLineEdit(fm);
    tappo->setObjectName(QStringLiteral("tappo"));
    tappo->setFrame(false);
    tappo->setGeometry(-40, -40, 2, 2);
    connect(tappo, &QLineEdit::returnPressed, this, [] { slxForm::sendTab(true); });
    QWidget *prima = nullptr;
    for (int k = 0; k < 9; ++k) {
        if (prima) QWidget::setTabOrder(prima, slt[size_t(k)]);
        QWidget::setTabOrder(slt[size_t(k)], kgt[size_t(k)]);
        prima = kgt[size_t(k)];
    }
    QWidget::setTabOrder(prima, tappo);

    sll[1] = banda(this, QStringLiteral("sll1"));
    slb[0] = bottone(sll[1], 0, QStringLiteral("Salva scheda"));
    slb[1] = bottone(sll[1], 1, QStringLiteral("Elimina scheda"));
    slb[2] = bottone(sll[1], 2, QStringLiteral("Chiudi"));
    slb[0]->setPicture(img16(6).pixmap(16, 16));
    slb[1]->setPicture(img16(7).pixmap(16, 16));
    slb[2]->setPicture(img16(2).pixmap(16, 16));
    for (int b = 0; b < 7; ++b) {
        slxButton *x = slb[size_t(b)];
        if (b != 2) x->setEnabled(false);
        connect(x, &slxButton::Click, this, [this, b] { comando(b); });
    }
    // The buttons that leave (close, delete) do not check the field being left.
    slxForm::setCausesValidation(slb[1], false);
    slxForm::setCausesValidation(slb[2], false);
    resize(1000, 640);
}

void sezImb::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

void sezImb::disponi()
{
    if (!sll[1]) return;
    const int w = width();
    // While shrunk to the title the layout keeps the full height it had.
    const int h = qMax(height(), altezzaTitolo + altezzaTab + altezzaBanda + altezzaBottoni + 40);
    sll[0]->setGeometry(0, 0, w, altezzaTitolo);
    ts->setGeometry(0, altezzaTitolo + 3, w, altezzaTab);
    const int top = altezzaTitolo + 3 + altezzaTab;
    const int hp = qMax(0, h - top - altezzaBottoni - altezzaBanda);
    for (QWidget *p : sllPan) p->setGeometry(0, top, w, hp);
    for (slxGrid *g : slg) {
        g->setGeometry(0, 0, w, hp);
        g->expandCol(2);
    }
    sllRT->setGeometry(0, top + hp, w, altezzaBanda);
    // "Riepilogo attività": the stock on the left half, the materials on the right one.
    const int meta = w / 2;
    for (QGroupBox *f : sllPan[3]->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        if (f->objectName() == QStringLiteral("frmMateriali"))
            f->setGeometry(meta + margine / 2, f->y(), qMax(0, w - meta - margine - margine / 2), f->height());
        else
            f->setGeometry(margine, f->y(), qMax(0, meta - margine - margine / 2), f->height());
    }
    slb[3]->setGeometry(w - 150 - margine, 1, 150, altezzaBanda - 2);
    sll[1]->setGeometry(0, h - altezzaBottoni, w, altezzaBottoni);
    const int bw = 130;
    slb[0]->setGeometry(margine, 3, bw, altezzaBottoni - 6);
    slb[1]->setGeometry((w - bw) / 2, 3, bw, altezzaBottoni - 6);
    slb[2]->setGeometry(w - bw - margine, 3, bw, altezzaBottoni - 6);
}

void sezImb::cambiaTab(int n)
{
    if (n == tabCorrente_ || n < 0 || n > 3) return;
    sllPan[size_t(tabCorrente_)]->setVisible(false);
    sllPan[size_t(n)]->setVisible(true);
    tabCorrente_ = n;
    if (ts->currentIndex() != n) {
        const QSignalBlocker b(ts);
        ts->setCurrentIndex(n);
    }
    slb[3]->setVisible(n == 0);
    if (n < 2) {
        slg[size_t(n)]->setFocus();
        aggiornaSuggerimento(n);
    } else {
        slt[n == 2 ? 0 : 1]->setFocus();
        sllRT->setCaption(QString());
    }
}

// ------------------------------------------------------------------ the grids

QString sezImb::suggerimento() const { return sllRT->Caption(); }

void sezImb::aggiornaSuggerimento(int g)
{
    if (g != tabCorrente_) return;
    slxGrid *grid = slg[size_t(g)];
    righeGrigliaImb righe(this, g);
    sllRT->setCaption(griglia::suggerimento(righe, grid->Row(), grid->Col()));
}

int sezImb::aggiungiNuovo(int g, int indice, int gruppo)
{
    slxGrid *grid = slg[size_t(g)];
    const int r = grid->addRow(indice, {Value(griglia::testoNuovo), Value(), Value(), Value()});
    grid->setRowID(r, gruppo);
    grid->setTextMatrix(r, 0, Value());
    grid->setRow(r);
    grid->setCol(1);
    grid->setCellBackColor(griglia::coloreNuovo);
    return r;
}

void sezImb::diventaAggiunta(int g, int r, const QString &codice, const QString &descrizione)
{
    Q_UNUSED(codice);
    slxGrid *grid = slg[size_t(g)];
    grid->setTextMatrix(r, 0, Value(QStringLiteral("1")));
    grid->setTextMatrix(r, 2, Value(descrizione));
    grid->setTextMatrix(r, 3, Value(::Currency()));
    grid->setTextMatrix(r, 4, Value(1));
    grid->setRow(r);
    grid->setCol(1);
    grid->setCellBackColor(grid->BackColor());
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
        if (grid->Editing()) {
            grid->textEditor()->setValue(Value(codice));
            grid->textEditor()->SelectAll();
        }
        return false;
    }
}

void sezImb::dopoAlbero(int code)
{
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
            x.qta = nullToCur(grid->TextMatrix(r, 3));
            x.umi = nullToLng(grid->TextMatrix(r, 4)) == 2 ? 2 : 1;
            x.gruppo = grid->rowID(r);
            if (x.codice == griglia::testoNuovo) {
                x.tipo = imb::TipoRiga::Nuova;
                x.codice.clear();
            } else if (x.codice.isEmpty()) {
                x.tipo = x.gruppo == 0 ? imb::TipoRiga::Titolo : imb::TipoRiga::Vuota;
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
                r = grid->addRow(0, {Value(x.codice), Value(x.descrizione), Value(x.qta), Value(x.umi)});
                grid->setRowID(r, x.gruppo);
                if (x.tipo == imb::TipoRiga::Aggiunta) grid->setTextMatrix(r, 0, Value(QStringLiteral("1")));
                break;
            }
        }
        // The quantity of the first listed row of the first group.
        if (grid->Rows() >= 2) {
            grid->setRow(2);
            grid->setCol(3);
        }
        grid->setTopRow(1);
    }
}

// ------------------------------------------------------------------ data

void sezImb::carica()
{
    caricamento_ = true;
    siID_ = 0;
    rimossi_.clear();
    formAttivo = 0;
    tabCorrente_ = 0;
    {
        const QSignalBlocker b(ts);
        ts->setCurrentIndex(0);
    }
    for (int i = 0; i < 4; ++i) sllPan[size_t(i)]->setVisible(i == 0);
    slb[3]->setVisible(true);
    Connection &cn = db->qubCnn;
    DbError e;
    QList<imb::VoceCodici> voci;
    if (!imb::leggiCodici(cn, voci, &e)) {
        setErrFromDb(e);
        showErr(QString());
    }
    imb::Griglie gr = imb::costruisciGruppi(voci);
    for (slxText *t : slt) t->setValue(Value(::Currency()));
    for (comboKgt *k : kgt) k->setValue(Value(1));
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT * FROM SezImb WHERE saID = ? ORDER BY siID"), {Value(qub ? qub->Sa1ID : 0)})) {
        setErrFromDb(rs.lastError());
        showErr(QString());
    } else if (!rs.EOF_()) {
        siID_ = rs.field(QStringLiteral("siID")).toLong();
        form_->loadRecord(rs);
        QList<imb::RigaImb> memorizzate;
        if (!imb::leggiRecImb(cn, siID_, memorizzate, &e)) {
            setErrFromDb(e);
            showErr(QString());
        }
        imb::colloca(gr, memorizzate);
    }
    imb::aggiungiNuovi(gr);
    mostraGriglie(gr);
    abilitaModuli(siID_ != 0);
    form_->setModified(false);
    aggiornaSuggerimento(0);
    caricamento_ = false;
}

void sezImb::abilitaModuli(bool on)
{
    for (int b : {1, 3, 4, 5, 6}) slb[size_t(b)]->setEnabled(on);
}

void sezImb::segnaModifica()
{
    if (caricamento_) return;
    if (!form_->modified()) form_->setModified(true);
}

bool sezImb::salvaScheda()
{
    // The sheet accepts what its fields and cells accepted: only the database may refuse.
    QList<imb::Colonna> colonne;
    form_->saveRecord([&](const QString &campo, const Value &v) { colonne.append({campo, v}); });
    const imb::Griglie gr = griglie();
    qint64 id = siID_;
    DbError e;
    if (!imb::salva(db->qubCnn, qub ? qub->Sa1ID : 0, id, colonne, gr, rimossi_, &e)) {
        setErrFromDb(e);
        showErr(QString());
        return true;
    }
    const bool nuova = siID_ == 0;
    siID_ = id;
    rimossi_.clear();
    if (nuova) abilitaModuli(true);
    slb[2]->setFocus();
    form_->setModified(false);
    return false;
}

void sezImb::eliminaScheda()
{
    if (siID_ == 0) return;
    if (!confermaElimina(imb::caption + QStringLiteral(" e relativi moduli"))) return;
    DbError e;
    if (!imb::elimina(db->qubCnn, siID_, &e)) {
        setErrFromDb(e);
        showErr(QString());
        return;
    }
    siID_ = 0;
    form_->setModified(false);
    form_->closeFromCode();
}

bool sezImb::confermaCampo()
{
    for (slxGrid *g : slg) {
        if (!g->Editing()) continue;
        g->setEditing(false);
        if (g->Editing()) return false;
    }
    return form_->validateActive();
}

bool sezImb::eventFilter(QObject *o, QEvent *e)
{
    // The field or cell being typed is committed before the close is decided, so that
    // a change still in the editor counts; a refused entry (its message shown) does not
    // hold the window, which closes through the usual question.
    if (o == this && e->type() == QEvent::Close && chiusuraForms == 0 && !QCoreApplication::closingDown())
        confermaCampo();
    return QWidget::eventFilter(o, e);
}

bool sezImb::apriModulo(int indice)
{
    auto mostra = [](QWidget *w) {
        if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
        else w->show();
    };
    if (indice >= 3 && indice <= 6) {
        if (siID_ == 0) return false;
        const int codice = 38 + indice;   // 41 RT, 42 DR, 43 TE, 44 MG
        const sheetDock::Apertura ap = sheetDock::modulo(QStringLiteral("IMB"), codice);
        if (!ap) return false;
        return dock_->apri(codice, [ap, codice](sheetDock &d) { return ap(d, codice); });
    }
    return dock_->apri(90, [mostra](sheetDock &d) -> QWidget * {
        auto *t = new rifTree(&d);
        mostra(t);
        t->Visualizza(QString());
        return t;
    });
}

void sezImb::comando(int b)
{
    switch (b) {
    case 0: salvaScheda(); break;
    case 1: eliminaScheda(); break;
    case 2: form_->closeFromCode(); break;
    default: apriModulo(b); break;
    }
}
