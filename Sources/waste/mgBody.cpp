#include "mgBody.h"
#include "legameColonna.h"
#include "slxGrid.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxForm.h"
#include "comboKgt.h"
#include "recordset.h"
#include "recordWindow.h"
#include "modFunz.h"
#include "errinfo.h"
#include "dbbuild.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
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
    // Recovery (list 1), disposal (list 2) and the disposal operations again for
    // article 191.
    ops = new griglieOperazioni(this);
    slg.assign(3, nullptr);
    for (int i = 0; i < 3; ++i) {
        slg[size_t(i)] = ops->aggiungi(sllPan[size_t(i)], titoliGriglia[i], i == 0 ? 1 : 2, i + 1);
        slg[size_t(i)]->setObjectName(QStringLiteral("slg%1").arg(i));
        // Esc in a cell being typed (a quantity, a unit) is the grid's, as in every grid:
        // it takes the cell in and leaves the focus on the cells; the next Esc leaves the
        // module, with its question when something changed.
    }
    connect(ops, &griglieOperazioni::modificato, this, [this] { segna(); });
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
        u->setQuantita(slt[size_t(i)]);
        kgt[size_t(i)] = u;
    }
    Frame1->resize(margine + 420 + larghezzaQuantita + larghezzaUnita, 28 + 2 * 34 + 8);

    connect(ts, &QTabBar::currentChanged, this, [this](int i) { mostraPannello(i); });
    // The Tab key follows the order of creation: the grid, then the landfill quantity
    // and its boxes; in the stock panel the quantities and their units, then the window's
    // buttons (leaving the last unit box checks it, as leaving any field).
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
    ops->setHelpContext(id);
}

// ------------------------------------------------------------------- the grids

bool mgBody::caricaCodici(Connection &cn)
{
    // The table of the operations' rows, as the window opens: each column of the program of
    // the type it writes (a column another program dropped or retyped told now, with its
    // table, the window not opened).
    if (!ripetiSeInUso([&] { return erroreDelleTabelle(cn, {t_.righe.tabella}); }, QString())) return false;
    return ops->caricaCodici(cn);
}

const QList<oprows::Griglia> &mgBody::schema() const
{
    return ops->schema();
}

void mgBody::azzeraGriglie()
{
    ops->azzera();
}

// ------------------------------------------------------------------- values

mgValori mgBody::vuoti() const
{
    mgValori v;
    v.griglie = ops->schema();
    oprows::azzera(v.griglie);
    return v;
}

mgValori mgBody::valori() const
{
    // As the fields hand them back: as read (a value they cannot show as their own too), or
    // the user's.
    mgValori v;
    v.qtaDep = slt[0]->value();
    v.qta191 = slt[1]->value();
    v.qtaMod = slt[2]->value();
    v.qtaSmalt = slt[3]->value();
    v.umiMod = kgt[2]->boundValue();
    v.umiSmalt = kgt[3]->boundValue();
    for (int k = 0; k < 3; ++k) {
        v.classiDep[size_t(k)] = chkDisc[size_t(k)]->isChecked();
        v.classi191[size_t(k)] = chk191[size_t(k)]->isChecked();
    }
    v.discDep = legame::valoreScelta(caselle(chkDisc));
    v.disc191 = legame::valoreScelta(caselle(chk191));
    // The landfill's unit (always t) stays as read while its quantity does.
    if (slt[0]->engine().comeLetto() && umiDepLetta_) v.umiDep = umiDepLetta_;
    if (slt[1]->engine().comeLetto() && umi191Letta_) v.umi191 = umi191Letta_;
    v.griglie = ops->valori();
    v.altre = ops->nonMostrate();
    return v;
}

QList<QAbstractButton *> mgBody::caselle(const std::vector<QCheckBox *> &gruppo)
{
    QList<QAbstractButton *> out;
    for (QCheckBox *c : gruppo) out << c;
    return out;
}

void mgBody::imposta(const mgValori &v)
{
    const bool prima = caricamento_;
    caricamento_ = true;
    slt[0]->setValue(v.qtaDep);
    slt[1]->setValue(v.qta191);
    slt[2]->setValue(v.qtaMod);
    slt[3]->setValue(v.qtaSmalt);
    kgt[2]->setBoundValue(v.umiMod);
    kgt[3]->setBoundValue(v.umiSmalt);
    // The class of each landfill tab by its code (6, 7, 8; 0 none), any other held as read.
    const QList<Value> classi{Value(6), Value(7), Value(8)};
    legame::caricaScelta(caselle(chkDisc), classi, Value(0), v.discDep.value_or(Value(tipoDiscarica(v.classiDep))));
    legame::caricaScelta(caselle(chk191), classi, Value(0), v.disc191.value_or(Value(tipoDiscarica(v.classi191))));
    umiDepLetta_ = v.umiDep;
    umi191Letta_ = v.umi191;
    ops->imposta(v.griglie, v.altre);
    caricamento_ = prima;
}

bool mgBody::mostraModulo(const Recordset &rs, Connection &cn)
{
    caricamento_ = true;
    mostraPrimoTab();
    mgValori v = vuoti();
    // As stored.
    v.qtaDep = rs.field(t_.qtaDep);
    v.qta191 = rs.field(t_.qta191);
    v.qtaMod = rs.field(t_.qtaMod);
    v.umiMod = rs.field(t_.umiMod);
    v.qtaSmalt = rs.field(t_.qtaSmalt);
    v.umiSmalt = rs.field(t_.umiSmalt);
    v.discDep = rs.field(t_.discDep);
    v.disc191 = rs.field(t_.disc191);
    v.umiDep = rs.field(t_.umiDep);
    v.umi191 = rs.field(t_.umi191);
    QList<oprows::Operazione> righe;
    // Rows that could not be read (the file in use asked about in place, any other
    // failure told) are never shown as none: false, the body as it was.
    const bool letto = ripetiSeInUso([&] {
        // The rows' table judged as they are read: a column dropped or retyped meanwhile is
        // named with its table.
        DbError e = erroreDelleTabelle(cn, {t_.righe.tabella});
        if (e.isError()) return e;
        oprows::leggi(cn, t_.righe, rs.field(t_.chiaveModulo).toLong(), righe, &e);
        return e;
    }, QString());
    if (letto) {
        v.altre = oprows::distribuisci(v.griglie, righe);
        imposta(v);
    } else {
        // Nothing of the module asked for is shown. What was still typed over the module
        // shown before was dropped by the question that led here: the body shows what it
        // held, with nothing typed left for the window's close to ask about (and store, in
        // the row it was moving to).
        imposta(valori());
    }
    caricamento_ = false;
    return letto;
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
    if (ops->contiene(control)) return true;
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
    // The rows' table judged as they are written (inside the module's save): a column
    // another program dropped or retyped is named with its table, nothing stored.
    if (!tabelleIntere(cn, {t_.righe.tabella}, errore)) return false;
    return oprows::scrivi(cn, t_.righe, idModulo, oprows::daSalvare(valori().griglie, ops->nonMostrate()), errore);
}
