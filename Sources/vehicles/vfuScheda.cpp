#include "vfuScheda.h"
#include "schedaBase.h"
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
#include "dbbuild.h"
#include "errinfo.h"

#include <QGroupBox>
#include <QTabBar>

using namespace scheda;

namespace {
constexpr int altezzaTitolo = 26;
constexpr int altezzaTab = 24;
constexpr int altezzaBottoni = 38;
constexpr int altezzaBanda = 34;
constexpr int larghezzaEtichetta = 200;

slxGrid *griglia(QWidget *parent, int indice, int helpId)
{
    auto *g = new slxGrid(parent);
    g->setObjectName(QStringLiteral("slg%1").arg(indice));
    g->loadSettings(scheda::impostazioniGriglia(1000, 1600, 800));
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

vfuScheda::vfuScheda(const vfu::Tipo &tipo, QWidget *parent) : schedaBase(parent), t_(tipo)
{
    scheda::prepara(this, QStringLiteral("vfu_") + t_.sigla, t_.caption, t_.formId);
    costruisci();
    creaForm();
    form_->seguiSchede(ts, sllPan);

    dock_ = new sheetDock(this);
    dock_->primaBanda = ts;
    dock_->bandaInferiore = sll[1];
    dock_->pubblica = [this] {
        idScheda = int(schedaID_);
        tipoScheda = t_.codType;
    };
}

vfuScheda::~vfuScheda() = default;

vfuScheda *vfuScheda::apri(int vfuTipo)
{
    const vfu::Tipo *t = vfu::tipo(vfuTipo);
    if (!t) return nullptr;
    auto *w = new vfuScheda(*t);
    scheda::mostra(w, w->dock());
    if (!w->carica()) {
        // A sheet that could not be read is never shown as a new one.
        w->form_->chiudiSenzaDomanda();
        return nullptr;
    }
    w->fuocoAllaGriglia();
    return w;
}

// ------------------------------------------------------------------ the controls

void vfuScheda::costruisci()
{
    sll.assign(2, nullptr);
    sll[0] = scheda::titolo(this, t_.titolo);
    ts = scheda::schede(this, scheda::testiSchede(), [this](int i) { cambiaTab(i); });
    sllPan = scheda::pannelli(this, 4);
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
        const scheda::CampoQta q = scheda::campoQta(p, i, c.etichetta, c.colonnaQta, c.colonnaUmi, x, y, larghezzaEtichetta);
        slt[size_t(i)] = q.qta;
        kgt[size_t(i)] = q.umi;
    };
    scheda::destinazione(sllPan[2], QStringLiteral("VEIC"), slb, [&](QGroupBox *f0) { campo(0, f0, margine, 24); });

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

    sll[1] = scheda::barraBottoni(this, QStringLiteral("sll1"), slb, [this](int b) { comando(b); });
    resize(1000, 640);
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
    scheda::disponiRiepilogo(sllPan[3], w);
    scheda::disponiBarra(sll[1], slb, height() - altezzaBottoni, w, altezzaBottoni);
}

void vfuScheda::cambiaTab(int n)
{
    if (n == tabCorrente_ || n < 0 || n > 3) return;
    const int prima = tabCorrente_;
    tabCorrente_ = n;
    mostraPannello(sllPan[size_t(prima)], sllPan[size_t(n)]);
}

// ------------------------------------------------------------------ data

vfu::Griglie vfuScheda::griglie() const
{
    vfu::Griglie gr = righe_;
    for (int g = 0; g < 2; ++g)
        for (int r = 0; r < gr.righe[g].size() && r < slg[size_t(g)]->Rows(); ++r) {
            // As the cells hand them back: as written (what was read, or what the last save
            // stored), or the user's.
            vfu::Riga &x = gr.righe[g][r];
            const slxGrid *grid = slg[size_t(g)];
            x.qta = grid->TextMatrix(r + 1, 3);
            x.umi = grid->TextMatrix(r + 1, 4);
            x.letta = grid->cellaComeLetta(r + 1, 3) && grid->cellaComeLetta(r + 1, 4);
            x.qtaLetta = x.qta;
            x.umiLetta = x.umi;
        }
    return gr;
}

void vfuScheda::mostraGriglie(const vfu::Griglie &gr)
{
    for (int g = 0; g < 2; ++g) {
        slxGrid *grid = slg[size_t(g)];
        grid->setRows(0);
        for (const vfu::Riga &r : gr.righe[g]) grid->addRow(0, {Value(r.codice), Value(r.descrizione), r.qta, r.umi});
        // The quantity of the first row that takes one.
        grid->primaCella();
    }
}

bool vfuScheda::carica()
{
    Connection &cn = db->qubCnn;
    // Everything read first: the file in use is asked about in place, and a sheet, a list
    // of codes or rows that could not be read is never shown as none.
    vfu::Griglie righe;
    Recordset rs;
    QList<vfu::RigaVfu> memorizzate;
    if (!ripetiSeInUso([&] {
            DbError e;
            memorizzate.clear();
            // The tables the sheet shows and writes, each with every column of the program of
            // the type it writes, whether the declaration has the sheet yet or not: a column
            // another program dropped or retyped is told now, the sheet not shown.
            if (e = erroreDelleTabelle(cn, vfu::tabelle()); e.isError()) return e;
            if (!vfu::leggiRighe(cn, t_.codType, righe, &e)) return e;
            if (!rs.open(cn, QStringLiteral("SELECT * FROM SezVfu WHERE saID = ? AND vfuTipo = ?"),
                         {Value(qub ? qub->Sa1ID : 0), Value(t_.vfuTipo)}))
                return rs.lastError();
            if (!rs.EOF_() && !vfu::leggiRecVfu(cn, rs.field(QStringLiteral("vfuID")).toLong(), memorizzate, &e)) return e;
            return DbError();
        }, QString()))
        return false;
    caricamento_ = true;
    schedaID_ = 0;
    tabCorrente_ = 0;
    ts->setCurrentIndex(0);
    righe_ = righe;
    vfu::Griglie gr = righe_;
    // A sheet not yet saved shows every quantity empty, "Kg" in every unit box.
    for (slxText *t : slt) scheda::campoVuoto(t);
    for (comboKgt *k : kgt) k->setValue(Value(1));
    if (!rs.EOF_()) {
        schedaID_ = rs.field(QStringLiteral("vfuID")).toLong();
        form_->loadRecord(rs);
        vfu::mostraAnno(t_, gr, rs.field(QStringLiteral("qtaPre80")), rs.field(QStringLiteral("umiPre80")),
                        rs.field(QStringLiteral("qtaPost80")), rs.field(QStringLiteral("umiPost80")));
        vfu::distribuisci(t_, gr, memorizzate);
    }
    mostraGriglie(gr);
    abilitaModuli(schedaID_ != 0);
    form_->setModified(false);
    caricamento_ = false;
    return true;
}

bool vfuScheda::salvaScheda()
{
    // The sheet accepts every entry (controllaScheda): only the database may refuse.
    QList<vfu::Colonna> colonne;
    form_->saveRecord([&](const QString &campo, const Value &v) { colonne.append({campo, v}); });
    const vfu::Griglie gr = griglie();
    colonne += vfu::colonneAnno(t_, gr);
    qint64 id = schedaID_;
    // One transaction: the file in use by another program is asked about, "Riprova"
    // writing the whole sheet again, once.
    if (!ripetiSeInUso([&](DbError *e) { return vfu::salva(db->qubCnn, t_, qub ? qub->Sa1ID : 0, id, colonne, gr, e); },
                       Lavoro::Salvataggio))
        return true;
    const bool nuovo = schedaID_ == 0;
    schedaID_ = id;
    if (nuovo) abilitaModuli(true);
    salvata();
    return false;
}

void vfuScheda::eliminaScheda()
{
    if (schedaID_ == 0) return;
    if (!scheda::elimina(t_.caption + QStringLiteral(" e relativi moduli"),
                         [this](DbError *e) { return vfu::elimina(db->qubCnn, schedaID_, e); }))
        return;
    schedaID_ = 0;
    form_->chiudiSenzaDomanda();
}

bool vfuScheda::apriModulo(int b)
{
    if (schedaID_ == 0 || b < 3 || b > 6) return false;
    const int codice = 18 + b;   // 21 RT, 22 DR, 23 TE, 24 MG
    const sheetDock::Crea crea = scheda::modulo(QStringLiteral("VFU"), codice);
    return crea && dock_->apri(codice, crea);
}
