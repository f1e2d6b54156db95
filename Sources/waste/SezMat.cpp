#include "SezMat.h"
#include "tastiComandi.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "corpoScorrevole.h"
#include "ordineTab.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "lookups.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

const QString SA_MAT::titolo = QStringLiteral("Scheda MAT");
const QString SA_MAT::intestazione = QStringLiteral("Scheda Materiali Secondari");

namespace materiali {

const QStringList &nomi()
{
    static const QStringList n = {
        QStringLiteral("Ammendante compostato verde"),
        QStringLiteral("Ammendante compostato misto"),
        QStringLiteral("Ammendante compostato con fanghi"),
        QStringLiteral("Altri ammendanti"),
        QStringLiteral("Digestato"),
        QStringLiteral("Aggregati recuperati"),
        QStringLiteral("Rottami di alluminio"),
        QStringLiteral("Rottami di vetro"),
        QStringLiteral("Rottami di ferro e acciaio"),
        QStringLiteral("Rottami di rame"),
        QStringLiteral("Carta e cartone"),
        QStringLiteral("Plastica"),
        QStringLiteral("Legno e sughero"),
        QStringLiteral("CSS - combustibile"),
        QStringLiteral("Tessile"),
        QStringLiteral("Gomma"),
        QStringLiteral("Cuoio"),
        QStringLiteral("Materiali ceramici"),
        QStringLiteral("Correttivi da fanghi"),
        QStringLiteral("Altri fertilizzanti"),
        QStringLiteral("Granulato di conglomerato bituminoso"),
        QStringLiteral("Mat. derivanti da recupero di prodotti assorbenti per la persona"),
        QStringLiteral("Gomma vulcanizzata da PFU"),
        QStringLiteral("Altro"),
    };
    return n;
}

QString colonnaQta(int i) { return QStringLiteral("msQta%1").arg(i, 2, 10, QLatin1Char('0')); }
QString colonnaUmi(int i) { return QStringLiteral("msUmi%1").arg(i, 2, 10, QLatin1Char('0')); }

} // namespace materiali

namespace {
constexpr int margine = 8;
constexpr int altezzaTitolo = 26;
constexpr int altezzaBarra = 40;
constexpr int altezzaRiga = 25;
constexpr int altezzaCampo = 21;
// The names of the second column are the longer ones.
constexpr int larghezzaNome[2] = {230, 396};
constexpr int larghezzaParola = 56;
constexpr int larghezzaQta = 84;
constexpr int larghezzaUnita = 52;
constexpr int larghezzaRigaMat(int colonna)
{
    return larghezzaNome[colonna] + larghezzaParola + larghezzaQta + larghezzaUnita + 12;
}
// The rows' body in two columns of twelve, or in one of twenty-four (every name as wide
// as the longer ones).
constexpr int larghezzaDueColonne = larghezzaRigaMat(0) + larghezzaRigaMat(1) + 2 * margine;
constexpr int larghezzaUnaColonna = larghezzaRigaMat(1) + 2 * margine;
constexpr int sopraRighe = 4;   // the first row below the top of the body
constexpr int altezzaRighe(int righe) { return sopraRighe + righe * altezzaRiga + 20; }
}

SA_MAT::SA_MAT(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SA_MAT"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titolo);
    formCorrente = 3;
    setWindowIcon(imgMenu(3));
    costruisci();
    form_ = new slxForm(this);
    form_->setSaveButton(slb[0]);
    form_->save = [this] { return salvaScheda(); };
    form_->validate = [this](QWidget *c, bool &cancel) { valida(c, cancel); };
    form_->unload = [this] { onUnload(); };
}

SA_MAT::~SA_MAT()
{
    rs_.close();
}

bool SA_MAT::modificata() const { return form_->modified(); }

void SA_MAT::costruisci()
{
    sllTitolo = new slxLabel(intestazione, this);
    sllTitolo->setObjectName(QStringLiteral("sll0"));
    sllTitolo->setAppearance(3);
    QFont fb = sllTitolo->font();
    fb.setBold(true);
    sllTitolo->setFont(fb);
    sllPannello = new slxLabel(QString(), this);
    sllPannello->setObjectName(QStringLiteral("sll1"));
    sllPannello->setAppearance(3);

    // Below the button bar the rows, in a body that scrolls when the work area is lower
    // than they need; narrower than two columns, they stand in one.
    corpo_ = new corpoScorrevole(sllPannello);
    corpo_->disponi = [this](const QSize &size) { disponiRighe(size.width()); };
    QWidget *righe = corpo_->corpo();
    const QStringList &nomi = materiali::nomi();
    for (int i = 0; i < materiali::numero; ++i) {
        auto *l = new slxLabel(nomi.at(i), righe);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setMarginX(0);
        l->setPosition(1);
        etichette.push_back(l);
        auto *p = new slxLabel(QStringLiteral("quantità"), righe);
        p->setObjectName(QStringLiteral("lblQta%1").arg(i));
        p->setMarginX(0);
        p->setPosition(1);
        qtaParola.push_back(p);
        auto *t = new slxText(righe);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        t->setControlType(3);
        t->setIntDigits(7);
        t->setDecDigits(3);
        t->setCharacters(8);
        t->setAlignment(1);
        t->setShowThouSep(true);
        t->setValue(Value(0));
        slt.push_back(t);
        auto *u = new comboKgt(righe);
        u->setObjectName(QStringLiteral("kgt%1").arg(i));
        u->setValue(Value(1));
        u->setQuantita(t);
        kgt.push_back(u);
    }

    const char *testi[3] = {"Salva", "Elimina", "Chiudi"};
    const int immagini[3] = {6, 7, 2};
    for (int i = 0; i < 3; ++i) {
        auto *b = new slxButton(QString::fromLatin1(testi[i]), sllPannello);
        b->setObjectName(QStringLiteral("slb%1").arg(i));
        b->setPicture(img16(immagini[i]).pixmap(16, 16));
        b->resize(110, 28);
        slb.push_back(b);
        connect(b, &slxButton::Click, this, [this, i] { comando(i); });
    }
    tastiComandi::assegna(sllPannello);
    slb[0]->setEnabled(false);
    slb[1]->setEnabled(false);
    // "Elimina" and "Chiudi" do not check the field being left ("Salva" does).
    slxForm::setCausesValidation(slb[1], false);
    slxForm::setCausesValidation(slb[2], false);

    // Two columns of twelve rows where the work area has the room.
    naturale_ = QSize(larghezzaDueColonne, altezzaTitolo + 1 + altezzaBarra - sopraRighe + altezzaRighe(12));
    // Lower and narrower where the area is (one column, the body scrolling), never less
    // than one column beside its scroll bar and a few rows.
    setMinimumSize(larghezzaUnaColonna + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                   altezzaTitolo + 1 + altezzaBarra + 3 * altezzaRiga);
    resize(naturale_);
    disponi();
}

QSize SA_MAT::sizeHint() const { return naturale_.isValid() ? naturale_ : QWidget::sizeHint(); }

void SA_MAT::disponi()
{
    const int w = width();
    sllTitolo->setGeometry(0, 0, w, altezzaTitolo);
    sllPannello->setGeometry(0, altezzaTitolo + 1, w, height() - altezzaTitolo - 1);
    // The button bar at the top of the panel, the rows below it.
    slb[0]->move(margine, 6);
    slb[1]->move(margine + 118, 6);
    slb[2]->move(w - margine - slb[2]->width(), 6);
    const int y = altezzaBarra - sopraRighe;
    corpo_->setGeometry(0, y, w, qMax(0, sllPannello->height() - y));
}

void SA_MAT::disponiRighe(int larghezza)
{
    const bool due = larghezza >= larghezzaDueColonne;
    const int perColonna = due ? 12 : materiali::numero;
    for (int i = 0; i < materiali::numero; ++i) {
        const int colonna = i / perColonna;
        const int x = margine + colonna * larghezzaRigaMat(0);
        const int y = sopraRighe + (i % perColonna) * altezzaRiga;
        const int nome = larghezzaNome[due ? colonna : 1];
        etichette[size_t(i)]->setGeometry(x, y, nome, altezzaCampo);
        qtaParola[size_t(i)]->setGeometry(x + nome + 4, y, larghezzaParola - 4, altezzaCampo);
        slt[size_t(i)]->setGeometry(x + nome + larghezzaParola, y, larghezzaQta, altezzaCampo);
        kgt[size_t(i)]->setGeometry(x + nome + larghezzaParola + larghezzaQta + 4, y - 1, larghezzaUnita, altezzaCampo + 2);
        // Two columns are read one after the other (ordineTab).
        for (QWidget *w : {static_cast<QWidget *>(slt[size_t(i)]), static_cast<QWidget *>(kgt[size_t(i)])})
            ordineTab::inColonna(w, colonna + 1);
    }
}

void SA_MAT::adattaAllArea()
{
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QWidget *area = sub && sub->mdiArea() ? sub->mdiArea()->viewport() : nullptr;
    if (!area) return;
    // A work area narrower than the two columns (a 1024 x 600 screen): the rows in one
    // column, the window as high as the area lets, the body scrolling.
    const int bordi = sub->width() - width();
    if (area->width() < larghezzaDueColonne + bordi)
        naturale_ = QSize(larghezzaUnaColonna, altezzaTitolo + 1 + altezzaBarra - sopraRighe + altezzaRighe(materiali::numero));
    corpoScorrevole::adattaAllArea(this, corpo_);
}

void SA_MAT::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

bool SA_MAT::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
}

SA_MAT *SA_MAT::apri()
{
    auto *w = new SA_MAT;
    if (mainForm *m = mainForm::instance()) {
        if (QMdiSubWindow *sub = m->mostraFiglio(w)) {
            sub->setWindowIcon(w->windowIcon());
            sub->adjustSize();
            w->adattaAllArea();
            centraForm(sub);
        }
    } else {
        w->show();
    }
    if (w->carica()) return w;
    // Quantities that could not be read are never shown as none.
    w->form_->chiudiSenzaDomanda();
    return nullptr;
}

bool SA_MAT::carica()
{
    if (!db) return true;
    if (!ripetiSeInUso([&] {
            return rs_.openTable(db->qubCnn, QStringLiteral("SELECT * FROM SezAnag WHERE (saID = ?)"),
                                 {Value(qub ? qub->Sa1ID : 0)}, QStringLiteral("SezAnag"), QStringLiteral("saID"))
                       ? DbError()
                       : rs_.lastError();
        }, QString()))
        return false;
    trovata_ = rs_.RecordCount() > 0;
    if (!trovata_) return true;
    // As stored: what a field cannot show as a quantity or a unit is held as read.
    for (int i = 1; i <= materiali::numero; ++i) {
        slt[size_t(i - 1)]->setValue(rs_.field(materiali::colonnaQta(i)));
        kgt[size_t(i - 1)]->setValue(rs_.field(materiali::colonnaUmi(i)));
    }
    // Converted values: a SUM() over these columns would give them x 10000.
    slb[1]->setEnabled(matCompilata(rs_));
    form_->setModified(false);
    return true;
}

void SA_MAT::valida(QWidget *c, bool &cancel)
{
    for (int i = 0; i < materiali::numero; ++i) {
        if (c == kgt[size_t(i)] || kgt[size_t(i)]->isAncestorOf(c)) {
            if (kgt[size_t(i)]->Changed()) form_->setModified(true);
            return;
        }
        if (c == slt[size_t(i)] || slt[size_t(i)]->isAncestorOf(c)) {
            bool modificato = false;
            if (!slt[size_t(i)]->Match(modificato)) {
                cancel = true;
                return;
            }
            if (modificato) form_->setModified(true);
            return;
        }
    }
}

bool SA_MAT::scrivi(bool svuota)
{
    // A save, or the delete that clears every pair.
    const Lavoro lavoro = svuota ? Lavoro::Eliminazione : Lavoro::Salvataggio;
    if (!trovata_ || !rs_.isOpen() || rs_.EOF_()) {
        // The declaration is missing only when its row was read and none came: a read that
        // failed says nothing of it.
        setErrFromDb(!rs_.isOpen() ? erroreDatiNonLetti()
                                   : DbError{1, QStringLiteral("Dichiarazione non trovata: la scheda non può essere salvata.")});
        showErr(lavoro);
        return false;
    }
    bool ok = true;
    for (int i = 1; i <= materiali::numero && ok; ++i) {
        const Value q = svuota ? Value(::Currency()) : slt[size_t(i - 1)]->value();
        const Value u = svuota ? Value(1) : kgt[size_t(i - 1)]->boundValue();
        // Deleting clears every pair, whatever was read: another program may have
        // stored one since.
        ok = rs_.setField(materiali::colonnaQta(i), q, svuota) && rs_.setField(materiali::colonnaUmi(i), u, svuota);
    }
    const auto errore = [this] {
        const DbError e = rs_.lastError();
        return e.isError() ? e : DbError{1, QStringLiteral("Valore non accettato dalla tabella SezAnag.")};
    };
    if (!ok) {
        setErrFromDb(errore());
        showErr(lavoro);
        return false;
    }
    // All 48 columns in one UPDATE; the file in use by another program is asked about,
    // "Riprova" writing the same values again.
    return ripetiSeInUso([&] { return rs_.Update() ? DbError() : errore(); }, lavoro);
}

bool SA_MAT::salvaScheda()
{
    if (!scrivi(false)) return false;
    form_->setModified(false);
    slb[1]->setEnabled(true);
    return true;
}

bool SA_MAT::eliminaScheda()
{
    if (!confermaElimina(QStringLiteral("scheda Materiali Secondari"))) return false;
    if (!scrivi(true)) return false;
    form_->chiudiSenzaDomanda();
    return true;
}

void SA_MAT::comando(int index)
{
    switch (index) {
    case 0:
        if (!form_->validating() && !form_->validateActive()) return;
        salvaScheda();
        break;
    case 1: eliminaScheda(); break;
    case 2: form_->closeFromCode(); break;
    default: break;
    }
}

void SA_MAT::onUnload()
{
    if (scaricata_) return;
    scaricata_ = true;
    rs_.close();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
    showLogo();
}
