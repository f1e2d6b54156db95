#include "schedaBase.h"
#include "ordineTab.h"
#include "grigliaCodici.h"
#include "rifTree.h"
#include "slxForm.h"
#include "slxGrid.h"
#include <QTableView>
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "tastiComandi.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "errinfo.h"
#include "sqldb.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalBlocker>
#include <QApplication>
#include <QTabBar>

namespace scheda {

void prepara(QWidget *finestra, const QString &nome, const QString &caption, int formId)
{
    finestra->setObjectName(nome);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->setWindowTitle(caption);
    finestra->setWindowIcon(imgMenu(formId));
    formCorrente = formId;
    formAttivo = 0;
}

void mostra(QWidget *finestra, sheetDock *dock)
{
    // These sheets take the work area's height however low it is, so that their band of
    // buttons stays in sight (no minimum that would push it below the status bar).
    dock->minimoTwips = 0;
    if (mainForm *m = mainForm::instance()) {
        if (QMdiSubWindow *sub = m->mostraFiglio(finestra)) sub->setWindowIcon(finestra->windowIcon());
    } else {
        finestra->show();
    }
    dock->dimensionaScheda();
}

bool elimina(const QString &cosa, const std::function<bool(DbError *)> &cancella)
{
    if (!confermaElimina(cosa)) return false;
    // One transaction: the file in use by another program is asked about ("Riprova"
    // deletes, "Annulla" leaves the sheet as it was).
    return ripetiSeInUso(cancella, Lavoro::Eliminazione);
}

slxLabel *banda(QWidget *parent, const QString &nome, const QString &testo)
{
    auto *b = new slxLabel(testo, parent);
    b->setObjectName(nome);
    b->setAppearance(3);
    return b;
}

slxLabel *titolo(QWidget *finestra, const QString &testo)
{
    slxLabel *b = banda(finestra, QStringLiteral("sll0"), testo);
    QFont fb = b->font();
    fb.setBold(true);
    b->setFont(fb);
    return b;
}

QStringList testiSchede()
{
    return {QStringLiteral("Rifiuto ricevuto"), QStringLiteral("Rifiuto prodotto"), QStringLiteral("Destinazione del rifiuto"),
            QStringLiteral("Riepilogo attività")};
}

QTabBar *schede(QWidget *finestra, const QStringList &testi, const std::function<void(int)> &cambia)
{
    auto *ts = new QTabBar(finestra);
    ts->setObjectName(QStringLiteral("ts"));
    for (const QString &s : testi) ts->addTab(s);
    ts->setExpanding(false);
    QObject::connect(ts, &QTabBar::currentChanged, finestra, [cambia](int i) { cambia(i); });
    return ts;
}

std::vector<QWidget *> pannelli(QWidget *finestra, int n)
{
    std::vector<QWidget *> p(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        p[size_t(i)] = banda(finestra, QStringLiteral("sllPan%1").arg(i));
        p[size_t(i)]->setVisible(i == 0);
    }
    return p;
}

slxButton *bottone(QWidget *parent, int indice, const QString &testo)
{
    auto *b = new slxButton(testo, parent);
    b->setObjectName(QStringLiteral("slb%1").arg(indice));
    return b;
}

QGroupBox *cornice(QWidget *parent, const QString &titolo, int y, int h, int x, int w)
{
    auto *g = new QGroupBox(titolo, parent);
    g->setGeometry(x, y, w, h);
    return g;
}

void destinazione(QWidget *pannello, const QString &sigla, std::vector<slxButton *> &slb,
                  const std::function<void(QGroupBox *)> &campoTerzi)
{
    QGroupBox *f0 = cornice(pannello, QStringLiteral("Rifiuto consegnato a terzi"), margine, 90);
    campoTerzi(f0);
    slb[4] = bottone(f0, 4, QStringLiteral("Moduli DR-") + sigla);
    slb[4]->setGeometry(margine, 54, 140, 28);
    QGroupBox *f1 = cornice(pannello, QStringLiteral("Vettori che hanno trasportato il rifiuto"), margine + 98, 64);
    slb[5] = bottone(f1, 5, QStringLiteral("Moduli TE-") + sigla);
    slb[5]->setGeometry(margine, 26, 140, 28);
    QGroupBox *f2 = cornice(pannello, QStringLiteral("Attività di recupero o smaltimento svolte nell'unità locale"), margine + 170, 64);
    slb[6] = bottone(f2, 6, QStringLiteral("Moduli MG-") + sigla);
    slb[6]->setGeometry(margine, 26, 140, 28);
}

CampoQta campoQta(QWidget *parent, int i, const QString &etichetta, const QString &colQta, const QString &colUmi,
                  int x, int y, int larghezzaEtichetta)
{
    CampoQta c;
    c.etichetta = new slxLabel(etichetta, parent);
    c.etichetta->setObjectName(QStringLiteral("lblQta%1").arg(i));
    c.etichetta->setGeometry(x, y, larghezzaEtichetta, altezzaCampo);
    c.qta = new slxText(parent);
    c.qta->setObjectName(QStringLiteral("slt%1").arg(i));
    c.qta->setAppearance(6);
    c.qta->setControlType(3);
    c.qta->setIntDigits(7);
    c.qta->setDecDigits(3);
    c.qta->setAlignment(1);
    c.qta->setField(colQta);
    c.qta->setGeometry(x + larghezzaEtichetta + 4, y, larghezzaQta, altezzaCampo);
    c.umi = new comboKgt(parent);
    c.umi->setObjectName(QStringLiteral("kgt%1").arg(i));
    c.umi->setField(colUmi);
    c.umi->setQuantita(c.qta);
    c.umi->setGeometry(x + larghezzaEtichetta + larghezzaQta + 8, y, larghezzaUmi, altezzaCampo);
    return c;
}

void campoVuoto(slxText *campo)
{
    // 0, the value a new row stores, shown as no quantity at all.
    campo->setValue(Value(campo->ControlType() == slxTextEngine::Testo || campo->ControlType() == slxTextEngine::Data ? Value() : Value(0)));
    // The box alone is emptied: the field takes its text back from the box as soon as it
    // is used.
    if (QLineEdit *box = campo->lineBox()) {
        const QSignalBlocker quiete(box);
        box->clear();
    }
}

slxLabel *barraBottoni(QWidget *finestra, const QString &nomeBanda, std::vector<slxButton *> &slb,
                       const std::function<void(int)> &comando)
{
    slxLabel *b = banda(finestra, nomeBanda);
    slb[0] = bottone(b, 0, QStringLiteral("Salva scheda"));
    slb[1] = bottone(b, 1, QStringLiteral("Elimina scheda"));
    slb[2] = bottone(b, 2, QStringLiteral("Chiudi"));
    slb[0]->setPicture(img16(6).pixmap(16, 16));
    slb[1]->setPicture(img16(7).pixmap(16, 16));
    slb[2]->setPicture(img16(2).pixmap(16, 16));
    for (size_t i = 0; i < slb.size(); ++i) {
        slxButton *x = slb[i];
        if (i != 2) x->setEnabled(false);
        QObject::connect(x, &slxButton::Click, finestra, [comando, i] { comando(int(i)); });
    }
    // The buttons that leave (close, delete) do not check the field being left.
    slxForm::setCausesValidation(slb[1], false);
    slxForm::setCausesValidation(slb[2], false);
    return b;
}

void disponiBarra(slxLabel *banda, const std::vector<slxButton *> &slb, int y, int w, int altezza)
{
    banda->setGeometry(0, y, w, altezza);
    // The buttons 28 high at most, centred in the band.
    const int hb = qMin(28, altezza - 6);
    const int yb = (altezza - hb) / 2;
    const int bw = 130;
    slb[0]->setGeometry(margine, yb, bw, hb);
    slb[1]->setGeometry((w - bw) / 2, yb, bw, hb);
    slb[2]->setGeometry(w - bw - margine, yb, bw, hb);
}

void disponiRiepilogo(QWidget *pannello, int w)
{
    const int meta = w / 2;
    for (QGroupBox *f : pannello->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly)) {
        const bool materiali = f->objectName() == QStringLiteral("frmMateriali");
        if (materiali)
            f->setGeometry(meta + margine / 2, f->y(), qMax(0, w - meta - margine - margine / 2), f->height());
        else
            f->setGeometry(margine, f->y(), qMax(0, meta - margine - margine / 2), f->height());
        // Two columns, read one after the other (ordineTab).
        ordineTab::inColonna(f, materiali ? 2 : 1);
    }
}

QVariantMap impostazioniGriglia(int larghezzaCodice, int larghezzaQuantita, int larghezzaUmi)
{
    return {
        {"Cols", 5},
        {"Rows", 0},
        {"ExpandedCol", 2},
        {"FixedWidth", 0},
        {"GridLines", 2},
        {"FocusRect", 0},
        {"AllowBigSelection", false},
        {"ScrollBars", 2},
        {"Col01Caption", QStringLiteral("Cod. CER")},
        {"Col01Width", larghezzaCodice},
        {"Col01hAlign", 4},
        {"Col01Align", 4},
        {"Col01Len", 6},
        // A code typed in full waits for Enter or Tab: its check may ask a question.
        {"Col01AutoTab", false},
        {"Col02Caption", QStringLiteral("Descrizione")},
        {"Col02Width", 5000},
        {"Col02hAlign", 4},
        {"Col02Align", 1},
        {"Col03Caption", QStringLiteral("Quantità")},
        {"Col03Width", larghezzaQuantita},
        {"Col03hAlign", 4},
        {"Col03Type", 3},
        {"Col03Len", 7},
        {"Col03Dec", 3},
        {"Col03Mask", QStringLiteral("#,##0.000")},
        {"Col03Align", 7},
        {"Col03Edit", true},
        {"Col04Caption", QStringLiteral("Umi")},
        {"Col04Width", larghezzaUmi},
        {"Col04hAlign", 4},
        {"Col04Type", 5},
        {"Col04Align", 4},
        {"Col04Edit", true},
    };
}

bool confermaGriglie(const std::vector<slxGrid *> &slg)
{
    for (slxGrid *g : slg) {
        if (!g->Editing()) continue;
        g->setEditing(false);
        if (g->Editing()) return false;
    }
    return true;
}

sheetDock::Crea modulo(const QString &famiglia, int codice)
{
    const sheetDock::Apertura ap = sheetDock::modulo(famiglia, codice);
    if (!ap) return {};
    return [ap, codice](sheetDock &d) { return ap(d, codice); };
}

sheetDock::Crea albero()
{
    return [](sheetDock &d) -> QWidget * {
        auto *t = new rifTree(&d);
        if (mainForm *m = mainForm::instance()) m->mostraFiglio(t);
        else t->show();
        t->Visualizza(QString());
        return t;
    };
}

} // namespace scheda

schedaBase::schedaBase(QWidget *parent) : QWidget(parent) {}

schedaBase::~schedaBase() = default;

bool schedaBase::modificata() const { return form_->modified(); }

void schedaBase::creaForm()
{
    // Every command by its access key, the letters of the one table of the module and
    // sheet windows.
    tastiComandi::assegna(this);
    form_ = new slxForm(this);
    form_->setSaveButton(slb[0]);
    form_->save = [this] { return !salvaScheda(); };
    form_->fieldChanged = [this](QWidget *, bool &) { segnaModifica(); };
    form_->unload = [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) sub->close();
        showLogo();
    };
}

void schedaBase::comando(int b)
{
    // A command that closes the sheet (a delete, "Chiudi") deletes it later: guarded.
    const QPointer<schedaBase> guardia(this);
    bool salvata = false;
    switch (b) {
    case 0:
        // What is typed is taken in first: a cell left open (the focus had gone to a
        // button that does not check) and the field being left.
        if (!form_->validating() && !form_->validateActive()) return;
        salvata = !salvaScheda();
        break;
    case 1: eliminaScheda(); break;
    case 2:
        if (form_->closeFromCode()) return;
        break;
    default: apriModulo(b); break;
    }
    if (guardia && isVisible()) dopoIlComando(salvata);
}

void schedaBase::dopoIlComando(bool salvata)
{
    slxGrid *visibile = nullptr;
    for (slxGrid *g : slg)
        if (g && g->isVisible() && g->isEnabled()) {
            visibile = g;
            break;
        }
    form_->dopoIlComando(salvata, visibile);
}

void schedaBase::segnaModifica()
{
    if (caricamento_) return;
    // Every change is counted, also while "Salva scheda" is on already: a mark the form
    // made for a cell left open is withdrawn only when nothing was changed since.
    form_->setModified(true);
}

void schedaBase::escNelCodice(slxGrid *g, int keyAscii, slxLabel *suggerimento)
{
    if (keyAscii != 27 || !g || !g->Editing() || g->Col() != 1) return;
    if (g->textEditor()) g->textEditor()->setValue(Value(QString()));
    if (suggerimento) suggerimento->setCaption(griglia::suggerimentoIns);
}

slxGrid *schedaBase::grigliaAttiva() const
{
    if (slg.empty()) return nullptr;
    return tabCorrente_ >= 0 && size_t(tabCorrente_) < slg.size() ? slg[size_t(tabCorrente_)] : slg[0];
}

void schedaBase::fuocoAllaGriglia()
{
    if (slxGrid *g = grigliaAttiva()) g->cellArea()->setFocus(Qt::OtherFocusReason);
}

void schedaBase::mostraPannello(QWidget *vecchio, QWidget *nuovo)
{
    // The new panel and its focus first: hiding the one that held the focus would
    // otherwise pass it on to the next control of the window, a button of the bar.
    if (nuovo) nuovo->setVisible(true);
    // On the tab strip the focus stays: the arrow keys there go through the tabs (and the
    // form gives a tab clicked from a field the first field of its panel, seguiSchede).
    auto *strip = qobject_cast<QTabBar *>(QApplication::focusWidget());
    const bool sullaStriscia = strip && isAncestorOf(strip);
    // Its first field as the form finds it. A tab clicked has had what was typed on the
    // panel left checked by the form already (the strip is the form's, seguiSchede); from
    // the window's own code, the field being left is checked as leaving it would (a cell
    // being typed is committed by its grid).
    if (QWidget *campo = nuovo ? form_->primoCampo(nuovo) : nullptr) {
        // A grid takes the keys at its first cell that takes an entry (the quantity of the
        // first code of its list), not at the cell it was left on.
        for (QWidget *p = campo; p && p != nuovo; p = p->parentWidget())
            if (auto *g = qobject_cast<slxGrid *>(p)) {
                if (!g->Editing()) g->primaCella();
                break;
            }
        if (!sullaStriscia) campo->setFocus(Qt::TabFocusReason);
    }
    if (vecchio && vecchio != nuovo) vecchio->setVisible(false);
}

void schedaBase::salvata()
{
    // "Salva scheda" going off gives the focus back where the user was typing (slxForm),
    // never to the next button (after a box over the save, see dopoIlComando).
    form_->setModified(false);
}

void schedaBase::abilitaModuli(bool on)
{
    for (int b : {1, 3, 4, 5, 6}) slb[size_t(b)]->setEnabled(on);
}

void schedaBase::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

bool schedaBase::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
}
