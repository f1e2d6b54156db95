#include "SezMat.h"
#include "slxForm.h"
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
#include "lookups.h"

#include <QLineEdit>
#include <QMdiSubWindow>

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

    const QStringList &nomi = materiali::nomi();
    for (int i = 0; i < materiali::numero; ++i) {
        auto *l = new slxLabel(nomi.at(i), sllPannello);
        l->setObjectName(QStringLiteral("Label1_%1").arg(i));
        l->setMarginX(0);
        l->setPosition(1);
        etichette.push_back(l);
        auto *p = new slxLabel(QStringLiteral("quantità"), sllPannello);
        p->setObjectName(QStringLiteral("lblQta%1").arg(i));
        p->setMarginX(0);
        p->setPosition(1);
        auto *t = new slxText(sllPannello);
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
        auto *u = new comboKgt(sllPannello);
        u->setObjectName(QStringLiteral("kgt%1").arg(i));
        u->setValue(Value(1));
        kgt.push_back(u);
    }
    // The focus stopper after the last row: Enter moves on as Tab.
    auto *tappo = new QLineEdit(sllPannello);
    tappo->setObjectName(QStringLiteral("tappo"));
    tappo->setFrame(false);
    tappo->setStyleSheet(QStringLiteral("background: transparent"));
    tappo->resize(7, 24);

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
    slb[0]->setEnabled(false);
    slb[1]->setEnabled(false);
    // "Elimina" and "Chiudi" do not check the field being left ("Salva" does).
    slxForm::setCausesValidation(slb[1], false);
    slxForm::setCausesValidation(slb[2], false);

    // Two columns of twelve rows.
    resize(larghezzaRigaMat(0) + larghezzaRigaMat(1) + 2 * margine, altezzaTitolo + altezzaBarra + 12 * altezzaRiga + 24);
    // The frame in the work area takes this size (and never less).
    setMinimumSize(size());
    disponi();
}

void SA_MAT::disponi()
{
    const int w = width();
    sllTitolo->setGeometry(0, 0, w, altezzaTitolo);
    sllPannello->setGeometry(0, altezzaTitolo + 1, w, height() - altezzaTitolo - 1);
    // The button bar at the top of the panel.
    slb[0]->move(margine, 6);
    slb[1]->move(margine + 118, 6);
    slb[2]->move(w - margine - slb[2]->width(), 6);
    for (int i = 0; i < materiali::numero; ++i) {
        const int colonna = i / 12;
        const int x = margine + colonna * larghezzaRigaMat(0);
        const int y = altezzaBarra + (i % 12) * altezzaRiga;
        const int nome = larghezzaNome[colonna];
        etichette[size_t(i)]->setGeometry(x, y, nome, altezzaCampo);
        sllPannello->findChild<slxLabel *>(QStringLiteral("lblQta%1").arg(i))
            ->setGeometry(x + nome + 4, y, larghezzaParola - 4, altezzaCampo);
        slt[size_t(i)]->setGeometry(x + nome + larghezzaParola, y, larghezzaQta, altezzaCampo);
        kgt[size_t(i)]->setGeometry(x + nome + larghezzaParola + larghezzaQta + 4, y - 1, larghezzaUnita, altezzaCampo + 2);
    }
    if (auto *t = sllPannello->findChild<QLineEdit *>(QStringLiteral("tappo")))
        t->move(margine, altezzaBarra + 12 * altezzaRiga);
}

void SA_MAT::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

SA_MAT *SA_MAT::apri()
{
    auto *w = new SA_MAT;
    if (mainForm *m = mainForm::instance()) {
        if (QMdiSubWindow *sub = m->mostraFiglio(w)) {
            sub->setWindowIcon(w->windowIcon());
            sub->adjustSize();
            centraForm(sub);
        }
    } else {
        w->show();
    }
    w->carica();
    return w;
}

void SA_MAT::carica()
{
    if (!db) return;
    trovata_ = rs_.openTable(db->qubCnn, QStringLiteral("SELECT * FROM SezAnag WHERE (saID = ?)"),
                             {Value(qub ? qub->Sa1ID : 0)}, QStringLiteral("SezAnag"), QStringLiteral("saID")) &&
               rs_.RecordCount() > 0;
    if (!trovata_) return;
    for (int i = 1; i <= materiali::numero; ++i) {
        slt[size_t(i - 1)]->setValue(Value(nullToCur(rs_.field(materiali::colonnaQta(i)))));
        const qint32 u = nullToLng(rs_.field(materiali::colonnaUmi(i)));
        kgt[size_t(i - 1)]->setValue(Value(u == 2 ? 2 : 1));
    }
    // Converted values: a SUM() over these columns would give them x 10000.
    slb[1]->setEnabled(matCompilata(rs_));
    form_->setModified(false);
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
    if (!trovata_ || !rs_.isOpen() || rs_.EOF_()) {
        setErrFromDb(DbError{1, QStringLiteral("Dichiarazione non trovata: la scheda non può essere salvata.")});
        showErr(QString());
        return false;
    }
    bool ok = true;
    for (int i = 1; i <= materiali::numero && ok; ++i) {
        const Value q = svuota ? Value(::Currency()) : Value(nullToCur(slt[size_t(i - 1)]->value()));
        const Value u = svuota ? Value(1) : Value(kgt[size_t(i - 1)]->Value());
        // Deleting clears every pair, whatever was read: another program may have
        // stored one since.
        ok = rs_.setField(materiali::colonnaQta(i), q, svuota) && rs_.setField(materiali::colonnaUmi(i), u, svuota);
    }
    // All 48 columns in one UPDATE.
    if (ok) ok = rs_.Update();
    if (!ok) {
        const DbError e = rs_.lastError();
        setErrFromDb(e.isError() ? e : DbError{1, QStringLiteral("Valore non accettato dalla tabella SezAnag.")});
        showErr(QString());
        return false;
    }
    return true;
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
    form_->setModified(false);
    form_->closeFromCode();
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
