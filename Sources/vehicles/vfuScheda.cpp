#include "vfuScheda.h"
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
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {
constexpr int margine = 8;
constexpr int altezzaTitolo = 26;
constexpr int altezzaTab = 24;
constexpr int altezzaBottoni = 38;
constexpr int altezzaBanda = 34;
constexpr int altezzaCampo = 21;
constexpr int passoCampo = 25;
constexpr int larghezzaEtichetta = 200;
constexpr int larghezzaQta = 110;
constexpr int larghezzaUmi = 52;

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

slxGrid *griglia(QWidget *parent, int indice, int helpId)
{
    auto *g = new slxGrid(parent);
    g->setObjectName(QStringLiteral("slg%1").arg(indice));
    g->loadSettings({
        {"Cols", 5},
        {"Rows", 0},
        {"ExpandedCol", 2},
        {"FixedWidth", 0},
        {"GridLines", 2},
        {"FocusRect", 0},
        {"AllowBigSelection", false},
        {"ScrollBars", 2},
        {"Col01Caption", QStringLiteral("Cod. CER")},
        {"Col01Width", 1000},
        {"Col01hAlign", 4},
        {"Col01Align", 4},
        {"Col01Len", 6},
        {"Col02Caption", QStringLiteral("Descrizione")},
        {"Col02Width", 5000},
        {"Col02hAlign", 4},
        {"Col02Align", 1},
        {"Col03Caption", QStringLiteral("Quantità")},
        {"Col03Width", 1600},
        {"Col03hAlign", 4},
        {"Col03Type", 3},
        {"Col03Len", 7},
        {"Col03Dec", 3},
        {"Col03Mask", QStringLiteral("#,##0.000")},
        {"Col03Align", 7},
        {"Col03Edit", true},
        {"Col04Caption", QStringLiteral("Umi")},
        {"Col04Width", 800},
        {"Col04hAlign", 4},
        {"Col04Type", 5},
        {"Col04Align", 4},
        {"Col04Edit", true},
    });
    g->setHelpContext(helpId);
    // The rows are the code list's: nothing is added or removed.
    g->onRequestInsert = [](bool &cancel) { cancel = true; };
    g->onRequestDelete = [](bool &cancel) { cancel = true; };
    return g;
}

bool stessoValore(const Value &a, const Value &b)
{
    return nullToCur(a) == nullToCur(b);
}
} // namespace

vfuScheda::vfuScheda(const vfu::Tipo &tipo, QWidget *parent) : QWidget(parent), t_(tipo)
{
    setObjectName(QStringLiteral("vfu_") + t_.sigla);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t_.caption);
    setWindowIcon(imgMenu(t_.formId));
    formCorrente = t_.formId;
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

    dock_ = new sheetDock(this);
    dock_->primaBanda = ts;
    dock_->bandaInferiore = sll[1];
    dock_->pubblica = [this] {
        idScheda = int(schedaID_);
        tipoScheda = t_.codType;
    };
}

vfuScheda::~vfuScheda() = default;

bool vfuScheda::modificata() const { return form_->modified(); }

vfuScheda *vfuScheda::apri(int vfuTipo)
{
    const vfu::Tipo *t = vfu::tipo(vfuTipo);
    if (!t) return nullptr;
    auto *w = new vfuScheda(*t);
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

void vfuScheda::costruisci()
{
    sll.assign(2, nullptr);
    sll[0] = banda(this, QStringLiteral("sll0"), t_.titolo);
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
    slg[0] = griglia(sllPan[0], 0, t_.helpId);
    slg[1] = griglia(sllPan[1], 1, t_.helpId);
    sllRT = banda(sllPan[0], QStringLiteral("sllRT"));
    slb[3] = bottone(sllRT, 3, QStringLiteral("Moduli RT-VEIC"));
    if (t_.bandaProdotto) {
        sllRot = banda(sllPan[1], QStringLiteral("sllRot"));
        sllRottame = new slxLabel(QString(), sllRot);
        sllRottame->setObjectName(QStringLiteral("sllRottame"));
    }
    for (slxGrid *g : slg) {
        g->onRequestEdit = [this, g](bool &cancel, int &, Value &valore) {
            const int gi = g == slg[0] ? 0 : 1;
            if (!vfu::modificabile(t_, righe_, gi, g->Row() - 1)) {
                cancel = true;
                return;
            }
            valoreCella_ = valore;
        };
        g->onValidateEdit = [this](bool &, Value &valore) {
            if (!caricamento_ && !stessoValore(valore, valoreCella_)) segnaModifica();
        };
    }

    // "Destinazione del rifiuto"
    const int n = int(t_.campi.size());
    slt.assign(size_t(n), nullptr);
    kgt.assign(size_t(n), nullptr);
    auto campo = [this](int i, QWidget *p, int x, int y) {
        const vfu::CampoScheda &c = t_.campi.at(i);
        auto *l = new slxLabel(c.etichetta, p);
        l->setObjectName(QStringLiteral("lblQta%1").arg(i));
        l->setGeometry(x, y, larghezzaEtichetta, altezzaCampo);
        auto *t = new slxText(p);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        t->setControlType(3);
        t->setIntDigits(7);
        t->setDecDigits(3);
        t->setAlignment(1);
        t->setField(c.colonnaQta);
        t->setGeometry(x + larghezzaEtichetta + 4, y, larghezzaQta, altezzaCampo);
        slt[size_t(i)] = t;
        auto *u = new comboKgt(p);
        u->setObjectName(QStringLiteral("kgt%1").arg(i));
        u->setField(c.colonnaUmi);
        u->setGeometry(x + larghezzaEtichetta + larghezzaQta + 8, y, larghezzaUmi, altezzaCampo);
        kgt[size_t(i)] = u;
    };
    auto cornice = [](QWidget *p, const QString &titolo, int y, int h, int x = margine, int w = 560) {
        auto *g = new QGroupBox(titolo, p);
        g->setGeometry(x, y, w, h);
        return g;
    };
    QGroupBox *f0 = cornice(sllPan[2], QStringLiteral("Rifiuto consegnato a terzi"), margine, 90);
    campo(0, f0, margine, 24);
    slb[4] = bottone(f0, 4, QStringLiteral("Moduli DR-VEIC"));
    slb[4]->setGeometry(margine, 54, 140, 28);
    QGroupBox *f1 = cornice(sllPan[2], QStringLiteral("Vettori che hanno trasportato il rifiuto"), margine + 98, 64);
    slb[5] = bottone(f1, 5, QStringLiteral("Moduli TE-VEIC"));
    slb[5]->setGeometry(margine, 26, 140, 28);
    QGroupBox *f2 = cornice(sllPan[2], QStringLiteral("Attività di recupero o smaltimento svolte nell'unità locale"), margine + 170, 64);
    slb[6] = bottone(f2, 6, QStringLiteral("Moduli MG-VEIC"));
    slb[6]->setGeometry(margine, 26, 140, 28);

    // "Riepilogo attività": the frames one below the other on the left, the secondary
    // materials on the right.
    int y = margine;
    int i = 1;
    while (i < n && !t_.campi.at(i).materiale) {
        const QString titolo = t_.campi.at(i).cornice;
        int j = i;
        while (j < n && t_.campi.at(j).cornice == titolo) ++j;
        QGroupBox *f = cornice(sllPan[3], titolo, y, 24 + (j - i) * passoCampo + 4, margine, 400);
        f->setObjectName(QStringLiteral("frmRiepilogo%1").arg(i));
        for (int k = i; k < j; ++k) campo(k, f, margine, 20 + (k - i) * passoCampo);
        y += f->height() + 6;
        i = j;
    }
    const int primoMateriale = i;
    QGroupBox *fm = cornice(sllPan[3], QStringLiteral("Materiali secondari "), margine, 46 + (n - i) * passoCampo + 4, 440, 420);
    fm->setObjectName(QStringLiteral("frmMateriali"));
    auto *righello = new slxLabel(QStringLiteral("ai sensi dell'Art. 184-TER del D.L.GS. N. 152/2006"), fm);
    righello->setGeometry(margine, 20, 400, altezzaCampo);
    for (; i < n; ++i) campo(i, fm, margine, 46 + (i - primoMateriale) * passoCampo);
    for (int k = 0; k < n; ++k) {
        slt[size_t(k)]->setField(t_.campi.at(k).colonnaQta);
        // the label is shorter in the materials' frame
        if (t_.campi.at(k).materiale) {
            // keep within the frame
        }
    }
    auto *tp = new QLineEdit(sllPan[3]);
    tp->setObjectName(QStringLiteral("tappo"));
    tp->setFrame(false);
    tp->setGeometry(2, 2, 2, 2);
    tappo = tp;
    connect(tp, &QLineEdit::returnPressed, this, [] { slxForm::sendTab(true); });
    // Tab: each field, then its unit box, in index order; then the stopper.
    QWidget *prima = nullptr;
    for (int k = 0; k < n; ++k) {
        if (prima) QWidget::setTabOrder(prima, slt[size_t(k)]);
        QWidget::setTabOrder(slt[size_t(k)], kgt[size_t(k)]);
        prima = kgt[size_t(k)];
    }
    if (prima) QWidget::setTabOrder(prima, tappo);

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

void vfuScheda::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

void vfuScheda::disponi()
{
    if (!sll[1]) return;
    const int w = width();
    sll[0]->setGeometry(0, 0, w, altezzaTitolo);
    ts->setGeometry(0, altezzaTitolo, w, altezzaTab);
    const int top = altezzaTitolo + altezzaTab;
    const int h = qMax(0, height() - top - altezzaBottoni);
    for (QWidget *p : sllPan) p->setGeometry(0, top, w, h);
    sllRT->setGeometry(0, h - altezzaBanda, w, altezzaBanda);
    slg[0]->setGeometry(0, 0, w, h - altezzaBanda);
    slb[3]->setGeometry(w - 150 - margine, 3, 150, 28);
    if (sllRot) {
        sllRot->setGeometry(0, h - altezzaBanda, w, altezzaBanda);
        sllRottame->setGeometry(margine, 6, w - 2 * margine, altezzaCampo);
        slg[1]->setGeometry(0, 0, w, h - altezzaBanda);
    } else {
        slg[1]->setGeometry(0, 0, w, h);
    }
    for (slxGrid *g : slg) g->expandCol(2);
    // "Riepilogo attività": the frames fill the left half, the materials the right one.
    const int meta = w / 2;
    for (QGroupBox *f : sllPan[3]->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        if (f->objectName() == QStringLiteral("frmMateriali"))
            f->setGeometry(meta + margine / 2, f->y(), qMax(0, w - meta - margine - margine / 2), f->height());
        else
            f->setGeometry(margine, f->y(), qMax(0, meta - margine - margine / 2), f->height());
    }
    sll[1]->setGeometry(0, height() - altezzaBottoni, w, altezzaBottoni);
    const int bw = 130;
    slb[0]->setGeometry(margine, 5, bw, 28);
    slb[1]->setGeometry((w - bw) / 2, 5, bw, 28);
    slb[2]->setGeometry(w - bw - margine, 5, bw, 28);
}

void vfuScheda::cambiaTab(int n)
{
    if (n == tabCorrente_ || n < 0 || n > 3) return;
    sllPan[size_t(tabCorrente_)]->setVisible(false);
    sllPan[size_t(n)]->setVisible(true);
    tabCorrente_ = n;
}

// ------------------------------------------------------------------ data

vfu::Griglie vfuScheda::griglie() const
{
    vfu::Griglie gr = righe_;
    for (int g = 0; g < 2; ++g)
        for (int r = 0; r < gr.righe[g].size() && r < slg[size_t(g)]->Rows(); ++r) {
            gr.righe[g][r].qta = nullToCur(slg[size_t(g)]->TextMatrix(r + 1, 3));
            gr.righe[g][r].umi = nullToLng(slg[size_t(g)]->TextMatrix(r + 1, 4)) == 2 ? 2 : 1;
        }
    return gr;
}

void vfuScheda::mostraGriglie(const vfu::Griglie &gr)
{
    for (int g = 0; g < 2; ++g) {
        slxGrid *grid = slg[size_t(g)];
        grid->setRows(0);
        for (const vfu::Riga &r : gr.righe[g]) grid->addRow(0, {Value(r.codice), Value(r.descrizione), Value(r.qta), Value(r.umi)});
        if (grid->Rows() > 0) {
            grid->setRow(1);
            grid->setCol(3);
        }
    }
}

void vfuScheda::carica()
{
    caricamento_ = true;
    schedaID_ = 0;
    tabCorrente_ = 0;
    ts->setCurrentIndex(0);
    Connection &cn = db->qubCnn;
    DbError e;
    if (!vfu::leggiRighe(cn, t_.codType, righe_, &e)) {
        setErrFromDb(e);
        showErr(QString());
    }
    vfu::Griglie gr = righe_;
    for (slxText *t : slt) t->setValue(Value());
    for (comboKgt *k : kgt) k->setValue(Value(1));
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT * FROM SezVfu WHERE saID = ? AND vfuTipo = ?"),
                 {Value(qub ? qub->Sa1ID : 0), Value(t_.vfuTipo)})) {
        setErrFromDb(rs.lastError());
        showErr(QString());
    } else if (!rs.EOF_()) {
        schedaID_ = rs.field(QStringLiteral("vfuID")).toLong();
        form_->loadRecord(rs);
        vfu::mostraAnno(t_, gr, rs.field(QStringLiteral("qtaPre80")), rs.field(QStringLiteral("umiPre80")),
                        rs.field(QStringLiteral("qtaPost80")), rs.field(QStringLiteral("umiPost80")));
        QList<vfu::RigaVfu> memorizzate;
        if (!vfu::leggiRecVfu(cn, schedaID_, memorizzate, &e)) {
            setErrFromDb(e);
            showErr(QString());
        }
        vfu::distribuisci(t_, gr, memorizzate);
    }
    mostraGriglie(gr);
    abilitaModuli(schedaID_ != 0);
    form_->setModified(false);
    caricamento_ = false;
}

void vfuScheda::abilitaModuli(bool on)
{
    for (int b : {1, 3, 4, 5, 6}) slb[size_t(b)]->setEnabled(on);
}

void vfuScheda::segnaModifica()
{
    if (caricamento_) return;
    if (!form_->modified()) form_->setModified(true);
}

bool vfuScheda::salvaScheda()
{
    // The sheet accepts every entry (controllaScheda): only the database may refuse.
    QList<vfu::Colonna> colonne;
    form_->saveRecord([&](const QString &campo, const Value &v) { colonne.append({campo, v}); });
    const vfu::Griglie gr = griglie();
    colonne += vfu::colonneAnno(t_, gr);
    qint64 id = schedaID_;
    DbError e;
    if (!vfu::salva(db->qubCnn, t_, qub ? qub->Sa1ID : 0, id, colonne, gr, &e)) {
        setErrFromDb(e);
        showErr(QString());
        return true;
    }
    const bool nuovo = schedaID_ == 0;
    schedaID_ = id;
    if (nuovo) abilitaModuli(true);
    form_->setModified(false);
    return false;
}

void vfuScheda::eliminaScheda()
{
    if (schedaID_ == 0) return;
    if (!confermaElimina(t_.caption + QStringLiteral(" e relativi moduli"))) return;
    DbError e;
    if (!vfu::elimina(db->qubCnn, schedaID_, &e)) {
        setErrFromDb(e);
        showErr(QString());
        return;
    }
    schedaID_ = 0;
    form_->setModified(false);
    form_->closeFromCode();
}

bool vfuScheda::apriModulo(int b)
{
    if (schedaID_ == 0 || b < 3 || b > 6) return false;
    const int codice = 18 + b;   // 21 RT, 22 DR, 23 TE, 24 MG
    const sheetDock::Apertura ap = sheetDock::modulo(QStringLiteral("VFU"), codice);
    if (!ap) return false;
    return dock_->apri(codice, [ap, codice](sheetDock &d) { return ap(d, codice); });
}

void vfuScheda::comando(int b)
{
    switch (b) {
    case 0: salvaScheda(); break;
    case 1: eliminaScheda(); break;
    case 2: form_->closeFromCode(); break;
    default: apriModulo(b); break;
    }
}
