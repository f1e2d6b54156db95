#include "mgBody.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "recordset.h"
#include "recordWindow.h"
#include "modFunz.h"
#include "errinfo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>

const QString mgBody::testoTab[4] = {QStringLiteral("Recupero"), QStringLiteral("Smaltimento"),
                                     QStringLiteral("Smaltimento art. 191"), QStringLiteral("Giacenza al 31/12")};

namespace {
constexpr int margine = 8;
constexpr int altezzaCampo = 22;
constexpr int larghezzaQuantita = 110;
constexpr int larghezzaUnita = 52;
constexpr int altezzaCornice = 92;
constexpr int distacco = 4;        // the frames stand 4 pixels above the panel's foot

// Colours of the operation grids (the old BGR long values).
constexpr quint32 coloreSfondo = 14150898u;
constexpr quint32 coloreFisso = 11458790u;
constexpr quint32 coloreTesto = 64u;
constexpr quint32 coloreTestoFisso = 16384u;
constexpr quint32 coloreLineeFisse = 14737632u;

// Whether an edited cell holds what it held when its edit started: numbers (quantities
// and units) by their value, whatever type the editor gives them.
bool stessoValore(const Value &a, const Value &b)
{
    const bool numeri = (a.isNull() || a.isNumeric()) && (b.isNull() || b.isNumeric());
    if (numeri) return nullToCur(a) == nullToCur(b);
    return nullToStr(a) == nullToStr(b);
}

const QString testiClasse[3] = {QStringLiteral("rifiuti pericolosi"), QStringLiteral("rifiuti non pericolosi"),
                                QStringLiteral("rifiuti inerti")};
const QString titoliGriglia[3] = {QStringLiteral("Operazioni di recupero"), QStringLiteral("Operazioni di smaltimento"),
                                  QStringLiteral("Smaltimento art. 191")};

slxLabel *etichetta(QWidget *parent, const QString &testo, const QString &nome)
{
    auto *l = new slxLabel(testo, parent);
    l->setObjectName(nome);
    l->setMarginX(0);
    l->setMarginY(0);
    l->setPosition(1);
    return l;
}

slxText *quantita(QWidget *parent, int indice)
{
    auto *t = new slxText(parent);
    t->setObjectName(QStringLiteral("slt%1").arg(indice));
    t->setAppearance(6);
    t->setControlType(3);
    t->setIntDigits(7);
    t->setDecDigits(3);
    t->setCharacters(8);
    t->setAlignment(1);
    t->setValue(Value(0));
    return t;
}
} // namespace

mgBody::mgBody(const mgTabelle &tabelle, QWidget *parent) : QWidget(parent), t_(tabelle)
{
    setObjectName(QStringLiteral("mgBody"));
    costruisci();
}

mgBody::~mgBody() = default;

// ------------------------------------------------------------------- the controls

slxGrid *mgBody::nuovaGriglia(QWidget *parent, const QString &titolo)
{
    auto *g = new slxGrid(parent);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9.75);
    g->setFont(f);
    g->loadSettings({
        {"Cols", 4},
        {"Rows", 0},
        {"ExpandedCol", 1},
        {"FixedWidth", 720},
        {"FixedAlignment", 4},
        {"BackColor", coloreSfondo},
        {"BackColorBkg", coloreSfondo},
        {"BackColorFixed", coloreFisso},
        {"ForeColor", coloreTesto},
        {"ForeColorFixed", coloreTestoFisso},
        {"GridColorFixed", coloreLineeFisse},
        {"GridLines", 2},
        {"FocusRect", 0},
        {"AllowBigSelection", false},
        {"ScrollBars", 2},
        {"Col01Caption", titolo},
        {"Col01Width", 5000},
        {"Col01hAlign", 4},
        {"Col01Align", 1},
        {"Col02Caption", QStringLiteral("Quantità")},
        {"Col02Width", 1600},
        {"Col02hAlign", 4},
        {"Col02Type", 3},
        {"Col02Len", 7},
        {"Col02Dec", 3},
        {"Col02Mask", QStringLiteral("#,##0.000")},
        {"Col02Align", 7},
        {"Col02Edit", true},
        {"Col03Caption", QStringLiteral("Umi")},
        {"Col03Width", 800},
        {"Col03hAlign", 4},
        {"Col03Type", 5},
        {"Col03Align", 4},
        {"Col03Edit", true},
    });
    QFont ff = f;
    ff.setBold(true);
    g->setFontFixed(ff);
    g->setFixedCols(2);
    // The value a cell had when its edit started; a different value written is a change.
    g->onRequestEdit = [this](bool &, int &, Value &valore) { inizioModifica_ = valore; };
    g->onValidateEdit = [this](bool &, Value &valore) {
        if (caricamento_) return;
        if (!stessoValore(valore, inizioModifica_)) segna();
    };
    return g;
}

QGroupBox *mgBody::cornice(QWidget *parent, int indice)
{
    auto *f = new QGroupBox(QStringLiteral("Deposito definitivo effettuato nell'unità locale (operazioni D1, D5, D12)"), parent);
    f->setObjectName(QStringLiteral("frmDep%1").arg(indice));
    auto *lq = etichetta(f, QStringLiteral("Quantità depositata in discarica nell'anno:"), QStringLiteral("lblQtaDep%1").arg(indice));
    lq->setGeometry(margine + 4, 24, 300, altezzaCampo);
    slxText *q = quantita(f, indice);
    q->setGeometry(margine + 308, 24, larghezzaQuantita, altezzaCampo);
    slt[size_t(indice)] = q;
    auto *lt = etichetta(f, QStringLiteral("t"), QStringLiteral("lblT%1").arg(indice));
    lt->setGeometry(margine + 312 + larghezzaQuantita, 24, 20, altezzaCampo);
    auto *lc = etichetta(f, QStringLiteral("Classificazione della discarica (D.Lgs. 36/2003):"),
                         QStringLiteral("lblClasse%1").arg(indice));
    lc->setGeometry(margine + 4, 56, 300, altezzaCampo);
    std::vector<QCheckBox *> &gruppo = indice == 0 ? chkDisc : chk191;
    gruppo.assign(3, nullptr);
    int x = margine + 308;
    for (int k = 0; k < 3; ++k) {
        auto *c = new QCheckBox(testiClasse[k], f);
        c->setObjectName(QStringLiteral("%1%2").arg(indice == 0 ? QStringLiteral("chkDisc") : QStringLiteral("chk191")).arg(k));
        const int w = c->sizeHint().width() + 12;
        c->setGeometry(x, 56, w, altezzaCampo);
        x += w + 8;
        c->installEventFilter(this);
        connect(c, &QCheckBox::toggled, this, [this, &gruppo, k](bool on) { classeCliccata(gruppo, k, on); });
        gruppo[size_t(k)] = c;
    }
    return f;
}

void mgBody::costruisci()
{
    slt.assign(4, nullptr);
    kgt.assign(4, nullptr);
    ts = new QTabBar(this);
    ts->setObjectName(QStringLiteral("ts"));
    ts->setExpanding(false);
    ts->setDrawBase(true);
    for (const QString &testo : testoTab) ts->addTab(testo);

    sllPan.assign(4, nullptr);
    for (int i = 0; i < 4; ++i) {
        auto *p = new slxLabel(QString(), this);
        p->setObjectName(QStringLiteral("sllPan%1").arg(i));
        p->setVisible(i == 0);
        sllPan[size_t(i)] = p;
    }
    slg.assign(3, nullptr);
    for (int i = 0; i < 3; ++i) {
        slg[size_t(i)] = nuovaGriglia(sllPan[size_t(i)], titoliGriglia[i]);
        slg[size_t(i)]->setObjectName(QStringLiteral("slg%1").arg(i));
    }
    frmDep.assign(2, nullptr);
    frmDep[0] = cornice(sllPan[1], 0);
    frmDep[1] = cornice(sllPan[2], 1);

    Frame1 = new QGroupBox(QStringLiteral("Giacenza al 31/12"), sllPan[3]);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    const QString testiGiacenza[2] = {QStringLiteral("Quantità in giacenza al 31/12 da avviare a recupero"),
                                      QStringLiteral("Quantità in giacenza al 31/12 da avviare a smaltimento")};
    for (int i = 2; i <= 3; ++i) {
        const int y = 28 + (i - 2) * 34;
        auto *l = etichetta(Frame1, testiGiacenza[i - 2], QStringLiteral("lblGiacenza%1").arg(i));
        l->setGeometry(margine + 4, y, 380, altezzaCampo);
        slt[size_t(i)] = quantita(Frame1, i);
        slt[size_t(i)]->setGeometry(margine + 392, y, larghezzaQuantita, altezzaCampo);
        auto *u = new comboKgt(Frame1);
        u->setObjectName(QStringLiteral("kgt%1").arg(i));
        u->setGeometry(margine + 396 + larghezzaQuantita, y - 1, larghezzaUnita, altezzaCampo + 2);
        u->setValue(Value(1));
        kgt[size_t(i)] = u;
    }
    // The focus stopper after the last unit box: leaving that box commits it.
    tappo = new QLineEdit(Frame1);
    tappo->setObjectName(QStringLiteral("tappo"));
    tappo->setReadOnly(true);
    tappo->setFrame(false);
    tappo->setAutoFillBackground(false);
    tappo->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    tappo->setGeometry(margine + 400 + larghezzaQuantita + larghezzaUnita, 28 + 34, 8, altezzaCampo);
    Frame1->resize(margine + 420 + larghezzaQuantita + larghezzaUnita, 28 + 2 * 34 + 8);

    connect(ts, &QTabBar::currentChanged, this, [this](int i) { mostraPannello(i); });
    // The Tab key follows the order of creation: the grid, then the landfill quantity
    // and its boxes; in the stock panel the quantities, their units and `tappo`.
    resize(900, 420);
}

void mgBody::disponi()
{
    const int w = width();
    const int h = height();
    const int hTab = ts->sizeHint().height();
    ts->setGeometry(0, 0, w, hTab);
    for (slxLabel *p : sllPan) p->setGeometry(0, hTab, w, qMax(0, h - hTab));
    const int hp = qMax(0, h - hTab);
    slg[0]->setGeometry(0, 0, w, hp);
    for (int i = 1; i <= 2; ++i) {
        QGroupBox *f = frmDep[size_t(i - 1)];
        const int yf = qMax(0, hp - distacco - altezzaCornice);
        f->setGeometry(margine, yf, qMax(0, w - 2 * margine), altezzaCornice);
        slg[size_t(i)]->setGeometry(0, 0, w, qMax(0, yf - distacco));
    }
    Frame1->move(margine, margine);
}

void mgBody::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

bool mgBody::eventFilter(QObject *obj, QEvent *ev)
{
    // Enter in a landfill box moves to the next field.
    if (ev->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(ev);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            for (const auto *g : {&chkDisc, &chk191})
                for (QCheckBox *c : *g)
                    if (obj == c) {
                        slxForm::sendTab(true);
                        return true;
                    }
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void mgBody::setHelpContext(int id)
{
    for (slxGrid *g : slg) g->setHelpContext(id);
}

// ------------------------------------------------------------------- the grids

bool mgBody::caricaCodici(Connection &cn)
{
    Recordset rs;
    if (!rs.open(cn, QStringLiteral("SELECT codType, codAlfa, codDesc FROM Codici WHERE (codType > ? AND codType < ?) "
                                    "ORDER BY codType, codNumb"),
                 {Value(0), Value(3)})) {
        setErrFromDb(rs.lastError());
        showErr(QString());
        return false;
    }
    schema_.clear();
    for (int i = 0; i < 3; ++i) {
        slg[size_t(i)]->setRows(0);
        schema_.append(oprows::Griglia{i + 1, {}});
    }
    auto aggiungi = [this](int g, const QString &codice, const Value &descrizione) {
        slxGrid *grid = slg[size_t(g)];
        const int r = grid->addRow(0, {descrizione, Value(0), Value(1)});
        grid->setTextMatrix(r, 0, Value(codice));
        // The description reads as data: only the code column keeps the header's look.
        grid->setRow(r);
        grid->setCol(1);
        grid->setCellBackColor(grid->BackColor());
        grid->setCellForeColor(coloreTesto);
        grid->setCellAlignment(1);
        grid->setCellFontBold(false);
        schema_[g].righe.append(oprows::Riga{codice, ::Currency(), 1});
    };
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const int lista = int(nullToLng(rs.field(QStringLiteral("codType"))));
        const QString codice = nullToStr(rs.field(QStringLiteral("codAlfa")));
        const Value descrizione = rs.field(QStringLiteral("codDesc"));
        aggiungi(lista - 1, codice, descrizione);
        // The disposal operations again, for article 191.
        if (lista == 2) aggiungi(2, codice, descrizione);
    }
    for (slxGrid *g : slg) {
        if (g->Rows() > 0) {
            g->setRow(1);
            g->setCol(2);
        }
    }
    return true;
}

void mgBody::scriviGriglie(const QList<oprows::Griglia> &griglie)
{
    for (int i = 0; i < 3 && i < griglie.size(); ++i) {
        slxGrid *g = slg[size_t(i)];
        const QList<oprows::Riga> &righe = griglie.at(i).righe;
        for (int r = 1; r <= g->Rows() && r <= righe.size(); ++r) {
            g->setTextMatrix(r, 2, Value(righe.at(r - 1).qta));
            g->setTextMatrix(r, 3, Value(righe.at(r - 1).umi));
        }
    }
}

void mgBody::azzeraGriglie()
{
    const bool prima = caricamento_;
    caricamento_ = true;
    for (slxGrid *g : slg) {
        for (int r = 1; r <= g->Rows(); ++r) {
            g->setTextMatrix(r, 2, Value(0));
            g->setTextMatrix(r, 3, Value(1));
        }
        if (g->Rows() > 0) {
            g->setRow(1);
            g->setCol(2);
        }
    }
    caricamento_ = prima;
}

// ------------------------------------------------------------------- values

mgValori mgBody::vuoti() const
{
    mgValori v;
    v.griglie = schema_;
    oprows::azzera(v.griglie);
    return v;
}

mgValori mgBody::valori() const
{
    mgValori v;
    v.qtaDep = nullToCur(slt[0]->value());
    v.qta191 = nullToCur(slt[1]->value());
    v.qtaMod = nullToCur(slt[2]->value());
    v.qtaSmalt = nullToCur(slt[3]->value());
    v.umiMod = kgt[2]->Value() == 2 ? 2 : 1;
    v.umiSmalt = kgt[3]->Value() == 2 ? 2 : 1;
    for (int k = 0; k < 3; ++k) {
        v.classiDep[size_t(k)] = chkDisc[size_t(k)]->isChecked();
        v.classi191[size_t(k)] = chk191[size_t(k)]->isChecked();
    }
    v.griglie = schema_;
    for (int i = 0; i < 3 && i < v.griglie.size(); ++i) {
        const slxGrid *g = slg[size_t(i)];
        QList<oprows::Riga> &righe = v.griglie[i].righe;
        for (int r = 1; r <= g->Rows() && r <= righe.size(); ++r) {
            righe[r - 1].qta = nullToCur(g->TextMatrix(r, 2));
            righe[r - 1].umi = nullToLng(g->TextMatrix(r, 3)) == 2 ? 2 : 1;
        }
    }
    return v;
}

void mgBody::imposta(const mgValori &v)
{
    const bool prima = caricamento_;
    caricamento_ = true;
    slt[0]->setValue(Value(v.qtaDep));
    slt[1]->setValue(Value(v.qta191));
    slt[2]->setValue(Value(v.qtaMod));
    slt[3]->setValue(Value(v.qtaSmalt));
    kgt[2]->setBoundValue(Value(v.umiMod));
    kgt[3]->setBoundValue(Value(v.umiSmalt));
    for (int k = 0; k < 3; ++k) {
        chkDisc[size_t(k)]->setChecked(v.classiDep[size_t(k)]);
        chk191[size_t(k)]->setChecked(v.classi191[size_t(k)]);
    }
    azzeraGriglie();
    scriviGriglie(v.griglie);
    caricamento_ = prima;
}

void mgBody::mostraModulo(const Recordset &rs, Connection &cn)
{
    caricamento_ = true;
    mostraPrimoTab();
    mgValori v = vuoti();
    v.qtaDep = nullToCur(rs.field(t_.qtaDep));
    v.qta191 = nullToCur(rs.field(t_.qta191));
    v.qtaMod = nullToCur(rs.field(t_.qtaMod));
    v.umiMod = int(nullToLng(rs.field(t_.umiMod)));
    v.qtaSmalt = nullToCur(rs.field(t_.qtaSmalt));
    v.umiSmalt = int(nullToLng(rs.field(t_.umiSmalt)));
    v.classiDep = caselleDiscarica(nullToLng(rs.field(t_.discDep)));
    v.classi191 = caselleDiscarica(nullToLng(rs.field(t_.disc191)));
    QList<oprows::Operazione> righe;
    DbError e;
    if (!oprows::leggi(cn, t_.righe, rs.field(t_.chiaveModulo).toLong(), righe, &e)) {
        setErrFromDb(e);
        showErr(QString());
    }
    oprows::distribuisci(v.griglie, righe);
    imposta(v);
    caricamento_ = false;
}

void mgBody::nuovoModulo()
{
    caricamento_ = true;
    mostraPrimoTab();
    imposta(vuoti());
    caricamento_ = false;
}

// --------------------------------------------------------------------- tabs

void mgBody::mostraPannello(int indice)
{
    if (indice < 0 || indice > 3 || indice == pannello_) return;
    sllPan[size_t(pannello_)]->hide();
    pannello_ = indice;
    sllPan[size_t(pannello_)]->show();
}

void mgBody::selezionaTab(int indice)
{
    if (ts->currentIndex() != indice) ts->setCurrentIndex(indice);
    else mostraPannello(indice);
}

void mgBody::mostraPrimoTab()
{
    if (pannello_ != 0) selezionaTab(0);
}

QList<QWidget *> mgBody::daDisabilitare() const
{
    return {ts, sllPan[size_t(pannello_)]};
}

// ------------------------------------------------------------------- changes

void mgBody::segna()
{
    if (!caricamento_) emit modificato();
}

void mgBody::classeCliccata(std::vector<QCheckBox *> &gruppo, int k, bool spuntata)
{
    if (caricamento_) return;
    if (spuntata) {
        // One class per group: the other boxes go, without counting as clicks.
        caricamento_ = true;
        for (int j = 0; j < 3; ++j)
            if (j != k) gruppo[size_t(j)]->setChecked(false);
        caricamento_ = false;
    }
    segna();
}

bool mgBody::valida(QWidget *control, bool &cancel)
{
    if (!control) return false;
    for (slxGrid *g : slg)
        if (control == g || g->isAncestorOf(control)) return true;
    for (slxText *t : slt) {
        if (t && (control == t || t->isAncestorOf(control))) {
            bool modificato = false;
            const bool ok = t->Match(modificato);
            cancel = !ok;
            if (ok && modificato) segna();
            return true;
        }
    }
    for (comboKgt *u : kgt) {
        if (u && (control == u || u->isAncestorOf(control))) {
            if (u->Changed()) segna();
            return true;
        }
    }
    return false;
}

// -------------------------------------------------------------- check and save

bool mgBody::controlla(bool memorizzato)
{
    const mgEsitoControllo esito = controllaMG(valori(), memorizzato);
    if (esito.ok) return true;
    if (esito.scheda >= 0 && pannello_ != esito.scheda) selezionaTab(esito.scheda);
    msgInfo(esito.messaggio);
    if (esito.campo >= 0) recordWindow::fuocoSenzaControllo(slt[size_t(esito.campo)]);
    return false;
}

bool mgBody::scriviColonne(Recordset &rs) const
{
    for (const auto &c : colonneMG(t_, valori()))
        if (!rs.setField(c.first, c.second)) return false;
    return true;
}

bool mgBody::scriviRighe(Connection &cn, qint64 idModulo, DbError *errore) const
{
    return oprows::scrivi(cn, t_.righe, idModulo, oprows::daSalvare(valori().griglie), errore);
}
