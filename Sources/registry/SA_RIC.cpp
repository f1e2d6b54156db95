/*
 * Builds the SA-RIC sheet, which records the recycling of one waste fraction, and its help dialog.
 * costruisci() pairs the operation boxes, quantities and units with their column names, and
 * mostraScheda(), nuovaScheda() and salvaScheda() then move values by those names, partly through
 * legame and partly through the form. Saving runs from datiScheda() to controllaScheda() and only
 * then to the recordset. The controls must therefore exist before avvia() is called. SA_RIC_HELP
 * is a separate modal list that leaves the sheet's data alone.
 */
#include "SA_RIC.h"
#include "legameColonna.h"
#include "tastiComandi.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "tbButton.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "appMain.h"
#include "shellIcons.h"
#include "modFunz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

const QString SA_RIC::titolo = QStringLiteral("Scheda SA-RIC");
const QString SA_RIC::msgNuova = QStringLiteral("Nuova scheda RIC");
// Static, so the value outlives each window; the constructor hands it to the base class together
// with the form's description.
int SA_RIC::idRicordato_ = 0;

namespace {
// Repeated at file scope because SA_RIC_HELP, which derives from QDialog, lays itself out with the
// same margin.
constexpr int margine = schedaDichiarazione::margine;
constexpr int larghezzaQuantita = 110;
constexpr int larghezzaUnita = 56;

// Expects i from 0 to 9: the first five belong to the scRu group, the others to scRi, and the
// number restarts at 01 in each. So i = 7 gives 7 % 5 + 1 = 3, hence scRiQta03.
QString colonnaQuantita(int i)
{
    return QStringLiteral("%1Qta%2").arg(i < 5 ? QStringLiteral("scRu") : QStringLiteral("scRi")).arg(i % 5 + 1, 2, 10, QLatin1Char('0'));
}

// Numbered like colonnaQuantita(), so one index names a quantity and its unit: i = 7 gives
// scRiUmi03, beside scRiQta03.
QString colonnaUnita(int i)
{
    return QStringLiteral("%1Umi%2").arg(i < 5 ? QStringLiteral("scRu") : QStringLiteral("scRi")).arg(i % 5 + 1, 2, 10, QLatin1Char('0'));
}
} // namespace

SA_RIC::SA_RIC(QWidget *parent)
    : schedaDichiarazione({13, titolo, QStringLiteral("Scheda SA-RIC - Riciclaggio"), QStringLiteral("Scheda"), msgNuova,
                           QStringLiteral("scheda RIC"), QStringLiteral("SezRic"), QStringLiteral("scID"),
                           QStringLiteral("scFraz, scId")},
                          idRicordato_, parent)
{
    costruisci();
    avvia();
}

int SA_RIC::idRicordato() { return idRicordato_; }
void SA_RIC::azzeraIdRicordato() { idRicordato_ = 0; }

// ------------------------------------------------------------------ the controls

void SA_RIC::costruisci()
{
    // The quantity captions take the width of the longest one.
    int colonnaDidascalie = 0;
    {
        const QFontMetrics fm(font());
        for (const QString &s : righeQuantitaRic()) colonnaDidascalie = std::max(colonnaDidascalie, fm.horizontalAdvance(s));
        // 16 pixels of air after the longest caption, and never under 480. A longest caption of
        // 450 gives 466, raised to 480, and the panel is then 10 + 480 + 110 + 6 + 56 + 10 = 672
        // wide.
        colonnaDidascalie = std::max(colonnaDidascalie + 16, 480);
    }
    const int larghezzaPannello = 10 + colonnaDidascalie + larghezzaQuantita + 6 + larghezzaUnita + 10;
    const int larghezza = std::max(larghezzaPannello + 2 * margine, 640);

    costruisciIntestazione(larghezza);

    // The fields, in the body that scrolls below the header band.
    QWidget *c = corpo();
    int y = 12;
    etichetta(c, QStringLiteral("Frazione oggetto della scheda riciclaggio:"), margine, y, 270);
    cmbFraz = new QComboBox(c);
    cmbFraz->setObjectName(QStringLiteral("cmbFraz"));
    cmbFraz->addItems(frazioneRic());
    cmbFraz->setMaxVisibleItems(11);
    cmbFraz->setGeometry(margine + 275, y, 260, altezzaCampo + 2);
    tbb = new tbButton(c);
    tbb->setObjectName(QStringLiteral("tbb"));
    tbb->setPicture(img16(19).pixmap(16, 16));
    tbb->setToolTipText(QStringLiteral("Visualizza i codici rifiuto associati alle frazioni merceologiche"));
    tbb->setCausesValidation(false);
    tbb->setGeometry(margine + 540, y, tastiComandi::larghezzaImmagine, altezzaCampo + 2);
    y += 36;

    etichetta(c, QStringLiteral("Operazioni di recupero effettuate:"), margine, y, 270);
    chk.assign(6, nullptr);
    for (int i = 0; i < 6; ++i) {
        auto *casella = new QCheckBox(operazioniRic().at(i), c);
        casella->setObjectName(QStringLiteral("chk%1").arg(i));
        // The column name travels with the box: loading and saving both read this property back,
        // so the order of operazioniRic() and colonneOperazioniRic() must stay the same.
        casella->setProperty("DataField", colonneOperazioniRic().at(i));
        casella->setGeometry(margine + 275 + i * 70, y, 64, altezzaCampo);
        chk[size_t(i)] = casella;
    }
    y += 36;

    slPan.assign(2, nullptr);
    slt.assign(10, nullptr);
    kgt.assign(10, nullptr);
    const QString titoli[2] = {QStringLiteral("Provenienza da Rifiuti Urbani"),
                               QStringLiteral("Provenienza da Rifiuti di Imballaggio")};
    const int altezzaPannello = 30 + 5 * 30 + 6;
    for (int p = 0; p < 2; ++p) {
        auto *pan = new slxLabel(QString(), c);
        pan->setObjectName(QStringLiteral("slPan%1").arg(p));
        pan->setAppearance(3);
        pan->setGeometry(margine, y, larghezzaPannello, altezzaPannello);
        slPan[size_t(p)] = pan;
        auto *t = etichetta(pan, titoli[p], 10, 6, 400);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        int yy = 34;
        for (int r = 0; r < 5; ++r) {
            // One index runs through both panels and ties slt, kgt and the column names together:
            // panel 1, row 2 is 5 * 1 + 2 = 7. The captions use r instead, since both panels show
            // the same five rows.
            const int i = 5 * p + r;
            etichetta(pan, righeQuantitaRic().at(r), 10, yy, colonnaDidascalie);
            auto *q = new slxText(pan);
            q->setObjectName(QStringLiteral("slt%1").arg(i));
            q->setAppearance(6);
            q->setControlType(3);
            q->setIntDigits(7);
            q->setDecDigits(3);
            q->setAlignment(1);
            q->setField(colonnaQuantita(i));
            q->setGeometry(10 + colonnaDidascalie, yy, larghezzaQuantita, altezzaCampo);
            slt[size_t(i)] = q;
            auto *u = new comboKgt(pan);
            u->setObjectName(QStringLiteral("kgt%1").arg(i));
            u->setField(colonnaUnita(i));
            u->setQuantita(q);
            u->setGeometry(10 + colonnaDidascalie + larghezzaQuantita + 6, yy, larghezzaUnita, altezzaCampo + 2);
            kgt[size_t(i)] = u;
            yy += 30;
        }
        y += altezzaPannello + 10;
    }

    costruisciPulsanti(larghezza, y);

    // Connected only after the controls are filled: adding the first entries to an empty combo box
    // selects one and emits currentIndexChanged, which would otherwise mark the sheet as modified
    // while it is being built.
    for (QCheckBox *c : chk) connect(c, &QCheckBox::toggled, this, [this] { segnaModifica(); });
    connect(cmbFraz, &QComboBox::currentIndexChanged, this, [this] { segnaModifica(); });
    connect(tbb, &tbButton::Click, this, [this] { mostraHelp(); });
}

// The code of a fraction is its position in frazioneRic() plus one, so the fourth entry has code
// 4. Inserting or reordering entries there would change the meaning of codes already stored.
QList<Value> SA_RIC::codiciFrazione()
{
    QList<Value> out;
    for (int i = 1; i <= int(frazioneRic().size()); ++i) out << Value(i);
    return out;
}

// ----------------------------------------------------------------------- opening

SA_RIC *SA_RIC::apri()
{
    auto *w = new SA_RIC;
    // Callers must be ready for a null pointer, returned when mostraECarica() reports false.
    return w->mostraECarica() ? w : nullptr;
}

// ------------------------------------------------------------ showing a sheet

void SA_RIC::mostraScheda()
{
    const Recordset &rs = scheda()->rs;
    // The fraction by its code (1 the first of the list); one outside the list is held as
    // read, and so is a Yes/No that is no number.
    legame::caricaElenco(cmbFraz, rs.field(QStringLiteral("scFraz")), codiciFrazione());
    for (QCheckBox *c : chk) legame::caricaSiNo(c, rs.field(c->property("DataField").toString()));
    form()->loadRecord(rs);
}

void SA_RIC::nuovaScheda()
{
    legame::codiciElenco(cmbFraz, codiciFrazione());
    // Without this the combo box could keep an entry selected, and datiScheda() would report a
    // fraction nobody chose.
    cmbFraz->setCurrentIndex(-1);
    for (QCheckBox *c : chk) legame::caricaSiNo(c, Value(0));
    // Quantities 0, units "Kg".
    form()->blankRecord();
}

void SA_RIC::fuocoScheda() { cmbFraz->setFocus(Qt::OtherFocusReason); }

// ---------------------------------------------------------------- check and save

datiSchedaRic SA_RIC::datiScheda() const
{
    datiSchedaRic d;
    // A value held as read (no entry of the list, a Yes/No or a quantity that is none) is
    // one given: the verification tells it.
    const int f = legame::sceltaElenco(cmbFraz);
    // A listed choice passes as its index, 0 or more. A stored code outside the list has no index
    // but is held, so it passes as 0, meaning "given"; nothing chosen, or a held null, passes as
    // -1. That 0 serves the check only: salvaScheda() takes the real value from
    // legame::valoreElenco().
    d.frazione = f >= 0 ? f : legame::tenuto(cmbFraz) && !legame::valoreElenco(cmbFraz).isNull() ? 0 : -1;
    for (QCheckBox *c : chk) d.operazioni.push_back(c->isChecked() || legame::tenuto(c));
    // A held, non-empty quantity counts as 1.0 just to be seen as present, and a null becomes 0.
    // The ten values follow the order of slt, scRu rows first.
    for (const slxText *t : slt) d.quantita.push_back(t->engine().tenuto() && !t->isEmpty() ? 1.0 : nullToCur(t->value()).toDouble());
    return d;
}

bool SA_RIC::controllaScheda()
{
    const esitoSchedaRic esito = controllaDatiRic(datiScheda());
    if (esito == esitoSchedaRic::Ok) return true;
    msgInfo(messaggioSchedaRic(esito));
    // The keys on the control the message names: the quantity, the first operation (never the
    // fraction's list, which the next key would change without a word), the fraction when
    // none is chosen.
    QWidget *rifiutato = cmbFraz;
    // Any other failing result leaves the focus on the fraction list set above.
    if (esito == esitoSchedaRic::SenzaQuantita) rifiutato = slt[0];
    else if (esito == esitoSchedaRic::SenzaOperazioni) rifiutato = chk[0];
    rifiutato->setFocus(Qt::OtherFocusReason);
    form()->fuocoAltrove();
    return false;
}

bool SA_RIC::salvaScheda()
{
    // A refused sheet stops here, before scrivi() is reached, so the recordset is left untouched.
    if (!controllaScheda()) return false;
    return scrivi([&](Recordset &rs) {
        bool ok = rs.setField(QStringLiteral("scFraz"), legame::valoreElenco(cmbFraz));
        // The boxes are Yes/No columns: -1 ticked, 0 not, or as read.
        for (QCheckBox *c : chk) ok = rs.setField(c->property("DataField").toString(), legame::valoreSiNo(c)) && ok;
        ok = form()->saveRecord(rs) && ok;
        return ok;
    });
}

// ------------------------------------------------------------------------ events

void SA_RIC::mostraHelp()
{
    // Lives on the stack, so eseguiModale() has to return only once the dialog is closed.
    SA_RIC_HELP help(mainForm::instance());
    eseguiModale(&help);
}

// ------------------------------------------------------------------ help window

SA_RIC_HELP::SA_RIC_HELP(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Help scheda riciclaggio"));
    constexpr int larghezza = 660;
    constexpr int altezzaLista = 206;

    lv = new QTreeWidget(this);
    lv->setObjectName(QStringLiteral("lv"));
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setSelectionMode(QAbstractItemView::SingleSelection);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the rows in the order of righeHelpRic().
    lv->setSortingEnabled(false);
    lv->setColumnCount(2);
    lv->setHeaderLabels({QStringLiteral("Frazioni oggetto della scheda Riciclaggio"), QStringLiteral("Codici Rifiuto")});
    lv->header()->setSectionsMovable(false);
    lv->header()->setStretchLastSection(true);
    lv->setColumnWidth(0, 260);
    lv->setGeometry(margine, margine, larghezza - 2 * margine, altezzaLista);
    for (const rigaHelpRic &r : righeHelpRic()) {
        auto *item = new QTreeWidgetItem(lv, {r.frazione, r.codici});
        item->setData(0, Qt::UserRole, r.chiave);
    }

    slbClose = new slxButton(QStringLiteral("Chiudi"), this);
    slbClose->setObjectName(QStringLiteral("slbClose"));
    slbClose->setPicture(img16(2).pixmap(16, 16));
    const int yb = margine + altezzaLista + 10;
    slbClose->setGeometry(larghezza - margine - 100, yb, 100, 30);
    connect(slbClose, &slxButton::Click, this, [this] { reject(); });
    // The height follows from the parts: margin, 206 for the list, 10 of gap, 30 for the button,
    // margin.
    setFixedSize(larghezza, yb + 30 + margine);
}

void SA_RIC_HELP::showEvent(QShowEvent *e)
{
    // The base class comes first because it may position the dialog itself, which would undo the
    // move below.
    QDialog::showEvent(e);
    // Centred on the screen.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // Adding the origin of the available area keeps the dialog on its own screen: with an area
        // starting at x = 1920 and 1920 wide, a width of 660 gives 1920 + 630 = 2550.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
}
