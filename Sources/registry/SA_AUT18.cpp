/*
 * Builds the SA-AUT sheet and moves its data between the record, the controls and the check made
 * before saving. The text, date and number fields are bound to their columns through campi and
 * travel with form(); lists and boxes go through the legame helpers, which can hold a value as
 * read when no control can show it. mostraScheda() fills the controls from the record,
 * nuovaScheda() blanks them, and salvaScheda() checks them and writes them back. Loading and
 * saving must therefore pair each control with the same column.
 */
#include "SA_AUT18.h"
#include "legameColonna.h"
#include "slxForm.h"
#include "ordineTab.h"
#include "slxText.h"
#include "slxLabel.h"
#include "modFunz.h"
#include "modMain.h"
#include "qubClass.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QTabBar>

const QString SA_AUT18::titolo = QStringLiteral("Scheda SA-AUT");
const QString SA_AUT18::msgNuova = QStringLiteral("Nuova scheda SA-AUT");
// Static, so it outlives the window and is shared by all windows of this class;
// azzeraIdRicordato() puts it back to 0.
int SA_AUT18::idRicordato_ = 0;

namespace {
// Layout in pixels (the margin and the height of a field: schedaDichiarazione's).
constexpr int larghezza = 800;
constexpr int altezzaCampo = schedaDichiarazione::altezzaCampo;
constexpr int campoX = 345;          // the fields of the authorisation block
constexpr int colonnaOperazioni = 262;
constexpr int passoOperazioni = 34;
constexpr int altezzaPannello = 176;

// Characters of the text fields: capitals, digits, blank and other signs below code
// 128 (small letters typed become capitals).
constexpr int caratteriTesto = 58;

// Columns of the fields slt(0) .. slt(14) and their kind: 0 text, 1 date, 2 whole number.
struct Campo { const char *colonna; int tipo; int maxLength; };
// The position in this table is the index in slt, and other code counts on it: 3 to 5 are the
// incineration capacities, 6 to 8 those of co-incineration, 9 to 11 the landfill rows. An entry
// inserted in the middle would shift them all. maxLength is read for kind 0 only.
constexpr Campo campi[15] = {
    {"suEstremi", 0, 20}, {"suDataRil", 1, 0}, {"suDataScad", 1, 0},
    {"incQta", 2, 0},     {"incRifP", 2, 0},   {"incRifNP", 2, 0},
    {"conQta", 2, 0},     {"conRifP", 2, 0},   {"conRifNP", 2, 0},
    {"crQta1", 2, 0},     {"crQta2", 2, 0},    {"crQta3", 2, 0},
    {"emasData", 1, 0},   {"emasnumb", 0, 9},  {"iso14000", 1, 0},
};

QCheckBox *casella(QWidget *parent, const QString &nome, const QString &testo, int x, int y, int w, int h = altezzaCampo)
{
    auto *c = new QCheckBox(testo, parent);
    c->setObjectName(nome);
    c->setGeometry(x, y, w, h);
    return c;
}

qint64 numero(const slxText *t) { return t->value().toLong(); }
} // namespace

SA_AUT18::SA_AUT18(QWidget *parent)
    : schedaDichiarazione({2, titolo, QStringLiteral("Scheda SA-AUT - Autorizzazioni e Certificazioni"),
                           QStringLiteral("Modulo"), msgNuova, QStringLiteral("scheda SA-AUT"), QStringLiteral("SaAut"),
                           QStringLiteral("suID"), QStringLiteral("suId")},
                          idRicordato_, parent)
{
    // The controls are made here and not in the base constructor, since the members that hold them
    // do not exist until the base is complete. seguiSchede() comes last because it takes the tab
    // strip and panels that costruisci() creates.
    costruisci();
    avvia();
    // Leaving a panel by its tab leaves the field being typed there.
    form()->seguiSchede(ts, slPan);
}

int SA_AUT18::idRicordato() { return idRicordato_; }
void SA_AUT18::azzeraIdRicordato() { idRicordato_ = 0; }

// ------------------------------------------------------------------ the controls

void SA_AUT18::costruisci()
{
    costruisciIntestazione(larghezza);

    slt.assign(15, nullptr);
    // Creates field i with the kind and column that campi gives it, and stores it in slt. Every
    // index from 0 to 14 has to be created once before costruisci() ends: the other methods use
    // slt without testing for null.
    auto campo = [this](int i, QWidget *parent, int x, int y, int w) {
        auto *t = new slxText(parent);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        const Campo &c = campi[i];
        t->setControlType(c.tipo);
        if (c.tipo == 0) {
            t->setMaxLength(c.maxLength);
            t->setCharacters(caratteriTesto);
        } else if (c.tipo == 2) {
            t->setIntDigits(9);
            t->setDecDigits(0);
            t->setAlignment(1);
        }
        t->setField(QString::fromLatin1(c.colonna));
        t->setGeometry(x, y, w, altezzaCampo);
        slt[size_t(i)] = t;
        return t;
    };

    // ---- the authorisation block, always visible (created in tab order), in the body
    // that scrolls below the header band
    QWidget *c = corpo();
    // y runs down the body, and each block adds its own height before the next is placed, so a
    // changed step moves everything below it.
    int y = 10;
    etichetta(c, QStringLiteral("Estremi dell'autorizzazione o dell'atto di iscrizione:"), margine, y, campoX - margine);
    campo(0, c, campoX, y, 190);
    y += 30;
    etichetta(c, QStringLiteral("Data di rilascio autorizzazione o ultimo rinnovo:"), margine, y, campoX - margine);
    campo(1, c, campoX, y, 95);
    etichetta(c, QStringLiteral("Scadenza:"), campoX + 115, y, 70);
    campo(2, c, campoX + 185, y, 95);
    y += 30;
    etichetta(c, QStringLiteral("Ente che ha rilasciato l'autorizzazione:"), margine, y, campoX - margine);
    cmb.assign(2, nullptr);
    cmb[0] = new QComboBox(c);
    cmb[0]->setObjectName(QStringLiteral("cmb0"));
    // The place of an entry in the list is the code stored for it, here and in cmb[1]: reordering
    // the texts would change the meaning of the records already saved.
    cmb[0]->addItems(enteRilascio());
    cmb[0]->setGeometry(campoX, y, 220, altezzaCampo + 2);
    y += 30;
    etichetta(c, QStringLiteral("Tipo autorizzazione"), margine, y, campoX - margine);
    cmb[1] = new QComboBox(c);
    cmb[1]->setObjectName(QStringLiteral("cmb1"));
    cmb[1]->addItems(tipoAutorizzazione());
    cmb[1]->setGeometry(campoX, y, larghezza - margine - campoX, altezzaCampo + 2);
    {
        // The list opens wide enough to read the long texts.
        int w = 0;
        // The popup is as wide as its longest text plus 40, up to 1100: a text of 700 pixels gives
        // 740, one of 1500 gives 1100.
        const QFontMetrics fm(cmb[1]->font());
        for (const QString &s : tipoAutorizzazione()) w = std::max(w, fm.horizontalAdvance(s));
        cmb[1]->view()->setMinimumWidth(std::min(w + 40, 1100));
    }
    y += 28;
    // Shows the chosen type in full on more than one line, where the closed list may cut it. It
    // follows cmb[1] through the signal connected below, and is set by hand where that signal may
    // not come.
    labAut = new slxLabel(QString(), c);
    labAut->setObjectName(QStringLiteral("labAut"));
    labAut->setMultiLine(true);
    labAut->setMarginX(0);
    labAut->setMarginY(0);
    labAut->setGeometry(campoX, y, larghezza - margine - campoX, 34);
    y += 38;

    // The six boxes are created in several places: 2 to 5 in this block, 0 and 1 in the first
    // panel. All must exist before the loop that connects them.
    chk.assign(6, nullptr);
    chk[2] = casella(c, QStringLiteral("chk2"),
                     QStringLiteral("Barrare la casella se trattasi di rinnovo mediante autocertificazione"), margine, y,
                     larghezza - 2 * margine);
    y += 30;

    // Operations: a caption above each box.
    etichetta(c, QStringLiteral("Operazioni di recupero autorizzate:"), margine, y + 16, colonnaOperazioni - margine);
    // The index is one less than the number shown: chkr[0] is R1, at x = 262, and chkr[1] is R2,
    // at 262 + 34 = 296. The first box also stands for the whole row when legame is asked whether
    // a text is held or told to forget it.
    chkr.assign(numeroRecuperi, nullptr);
    for (int k = 0; k < numeroRecuperi; ++k) {
        const int x = colonnaOperazioni + k * passoOperazioni;
        auto *l = etichetta(c, QStringLiteral("R%1").arg(k + 1), x, y, passoOperazioni - 4, 16);
        l->setAlignment(2);
        chkr[size_t(k)] = casella(c, QStringLiteral("chkr%1").arg(k), QString(), x + 8, y + 16, 20);
        // The box has no text of its own, its caption being a separate label, so the name is given
        // here for screen readers.
        chkr[size_t(k)]->setAccessibleName(QStringLiteral("R%1").arg(k + 1));
    }
    y += 44;
    etichetta(c, QStringLiteral("Operazioni di smaltimento autorizzate:"), margine, y + 16, colonnaOperazioni - margine);
    chkd.assign(numeroSmaltimenti, nullptr);
    for (int k = 0; k < numeroSmaltimenti; ++k) {
        const int x = colonnaOperazioni + k * passoOperazioni;
        auto *l = etichetta(c, QStringLiteral("D%1").arg(k + 1), x, y, passoOperazioni - 4, 16);
        l->setAlignment(2);
        chkd[size_t(k)] = casella(c, QStringLiteral("chkd%1").arg(k), QString(), x + 8, y + 16, 20);
        chkd[size_t(k)]->setAccessibleName(QStringLiteral("D%1").arg(k + 1));
    }
    y += 46;

    etichetta(c, QStringLiteral("Barrare la casella se l'impianto svolge attivit\u00E0 di:"), margine, y, 300);
    chk[3] = casella(c, QStringLiteral("chk3"), QStringLiteral("VFU Veicoli Fuori Uso"), 320, y, 170);
    y += 24;
    chk[4] = casella(c, QStringLiteral("chk4"), QStringLiteral("RAEE Rifiuti apparecchiature elettriche ed elettroniche"),
                     320, y, larghezza - margine - 320);
    y += 28;
    chk[5] = casella(c, QStringLiteral("chk5"),
                     QStringLiteral("L'autorizzazione contiene attivit\u00E0 di recupero per le quali \u00E8 prevista "
                                    "applicazione del c.3 art. 184ter."),
                     margine, y, larghezza - 2 * margine);
    y += 32;

    // ---- the tab strip and its three panels
    ts = new QTabBar(c);
    ts->setObjectName(QStringLiteral("ts"));
    ts->addTab(QStringLiteral("Quantit\u00E0 autorizzata complessiva"));
    ts->addTab(QStringLiteral("Capacit\u00E0 residua della discarica"));
    ts->addTab(QStringLiteral("Certificazioni"));
    ts->setDrawBase(false);
    ts->setExpanding(false);
    ts->setGeometry(margine, y, larghezza - 2 * margine, 26);
    y += 26;

    // The three panels lie on the same rectangle, and mostraPannello() shows the one whose index
    // is that of the tab.
    slPan.assign(3, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto *p = new slxLabel(QString(), c);
        p->setObjectName(QStringLiteral("slPan%1").arg(i));
        p->setAppearance(3);
        p->setGeometry(margine, y, larghezza - 2 * margine, altezzaPannello);
        slPan[size_t(i)] = p;
    }
    // Panel 0: incineration on the left, co-incineration on the right.
    {
        // Fields 3 to 5 and box 0 form the left column, fields 6 to 8 and box 1 the right one. The
        // right column starts at xd, which is also the limit that sorts the controls into the two
        // columns for the Tab key.
        QWidget *p = slPan[0];
        const int xs = 10, xf = 275, xd = 395, xdf = 660;
        int yy = 12;
        etichetta(p, QStringLiteral("Capacit\u00E0 complessiva autorizzata (t/anno)"), xs, yy, xf - xs - 5);
        campo(3, p, xf, yy, 100);
        yy += 30;
        etichetta(p, QStringLiteral("Di cui:"), xs, yy, 50);
        etichetta(p, QStringLiteral("Rifiuti pericolosi (t/anno):"), xs + 50, yy, xf - xs - 55);
        campo(4, p, xf, yy, 100);
        yy += 28;
        etichetta(p, QStringLiteral("Rifiuti non pericolosi (t/anno):"), xs + 50, yy, xf - xs - 55);
        campo(5, p, xf, yy, 100);
        yy += 34;
        chk[0] = casella(p, QStringLiteral("chk0"),
                         QStringLiteral("Se la capacit\u00E0 sopraindicata \u00E8 riferita ad un impianto\n"
                                        "che svolge attivit\u00E0 di INCENERIMENTO barrare la casella"),
                         xs, yy, xd - xs - 4, 40);

        // Back to the top of the panel for the right column.
        yy = 8;
        chk[1] = casella(p, QStringLiteral("chk1"),
                         QStringLiteral("Se l'impianto svolge attivit\u00E0 di COINCENERIMENTO\n"
                                        "barrare la casella ed indicare la capacit\u00E0 autorizzata\n"
                                        "solo nei campi seguenti"),
                         xd, yy, larghezza - 2 * margine - xd - 8, 54);
        yy += 62;
        etichetta(p, QStringLiteral("Capacit\u00E0 complessiva autorizzata (t/anno)"), xd, yy, xdf - xd - 5);
        campo(6, p, xdf, yy, 100);
        yy += 30;
        etichetta(p, QStringLiteral("Di cui:"), xd, yy, 50);
        etichetta(p, QStringLiteral("Rifiuti pericolosi (t/anno):"), xd + 50, yy, xdf - xd - 55);
        campo(7, p, xdf, yy, 100);
        yy += 28;
        etichetta(p, QStringLiteral("Rifiuti non pericolosi (t/anno):"), xd + 50, yy, xdf - xd - 55);
        campo(8, p, xdf, yy, 100);
        // Two columns, read one after the other: incineration, then co-incineration.
        for (QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            ordineTab::inColonna(w, w->x() < xd ? 1 : 2);
    }

    // Panel 1: three landfill rows of three exclusive boxes and a capacity.
    ckc.assign(9, nullptr);
    {
        QWidget *p = slPan[1];
        auto *h = etichetta(p, QStringLiteral("Capacit\u00E0 residua della discarica in metri cubi"), 10, 10, 500);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        const QString didascalie[3] = {QStringLiteral("Rifiuti pericolosi"), QStringLiteral("Rifiuti non pericolosi"),
                                       QStringLiteral("Inerti")};
        const int xs[3] = {10, 190, 390};
        int yy = 46;
        // Box k of row r is ckc[3 * r + k]: the last box of the middle row is 3 * 1 + 2 = 5. The
        // capacity of row r is field 9 + r, so crQta1 goes with the first row.
        for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k)
                ckc[size_t(3 * r + k)] = casella(p, QStringLiteral("ckc%1").arg(3 * r + k), didascalie[k], xs[k], yy, 175);
            campo(9 + r, p, 500, yy, 110);
            etichetta(p, QStringLiteral("mc"), 616, yy, 30);
            yy += 34;
        }
    }

    // Panel 2: the certifications.
    {
        QWidget *p = slPan[2];
        auto titoloSezione = [p](const QString &t, int y) {
            auto *l = etichetta(p, t, 10, y, 400);
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        };
        titoloSezione(QStringLiteral("Certificazione EMAS"), 12);
        etichetta(p, QStringLiteral("Data 1a registrazione:"), 20, 40, 170);
        campo(12, p, 195, 40, 95);
        etichetta(p, QStringLiteral("N\u00B0 registrazione:"), 320, 40, 120);
        campo(13, p, 440, 40, 100);
        titoloSezione(QStringLiteral("Certificazione Iso 14000"), 84);
        etichetta(p, QStringLiteral("Data emissione corrente:"), 20, 112, 170);
        campo(14, p, 195, 112, 95);
    }
    // mostraPannello() hides only the panel shown last, so the other two have to start hidden.
    slPan[1]->setVisible(false);
    slPan[2]->setVisible(false);
    y += altezzaPannello + 12;

    // With the steps above y is 584 here, 12 pixels below the panels.
    costruisciPulsanti(larghezza, y);

    // ---- events
    for (int i = 0; i < 6; ++i)
        connect(chk[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            // Only box 1 governs other controls: it switches the three co-incineration capacities
            // on and off.
            if (i == 1) coincenerimentoCambiato(on);
            segnaModifica();
        });
    for (QCheckBox *c : chkr)
        connect(c, &QCheckBox::toggled, this, [this] { segnaModifica(); });
    for (QCheckBox *c : chkd)
        connect(c, &QCheckBox::toggled, this, [this] { segnaModifica(); });
    // These boxes do not go straight to segnaModifica() as the others do: ticking one must first
    // untick its neighbours.
    for (int i = 0; i < 9; ++i)
        connect(ckc[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) { discaricaCambiata(i, on); });
    connect(cmb[0], &QComboBox::currentIndexChanged, this, [this] { segnaModifica(); });
    connect(cmb[1], &QComboBox::currentIndexChanged, this, [this](int i) {
        labAut->setCaption(i >= 0 ? cmb[1]->itemText(i) : QString());
        segnaModifica();
    });
    connect(ts, &QTabBar::currentChanged, this, [this](int i) { mostraPannello(i); });
    // An unticked box sends no signal when it is created, so the capacities are switched off by
    // hand to match it.
    coincenerimentoCambiato(false);
}

// ----------------------------------------------------------------------- opening

SA_AUT18 *SA_AUT18::apri()
{
    auto *w = new SA_AUT18;
    // Null when the sheet could not be shown and loaded, so the caller must test the result.
    return w->mostraECarica() ? w : nullptr;
}

// ------------------------------------------------------------ showing a sheet

void SA_AUT18::mostraScheda()
{
    const Recordset &rs = scheda()->rs;
    // Starts from empty rows, so that no tick of the sheet shown before is left over.
    for (QCheckBox *c : ckc) c->setChecked(false);

    form()->loadRecord(rs);
    // Each list by its code (the entry's place); a code out of the list is held as read.
    legame::caricaElenco(cmb[0], rs.field(QStringLiteral("suEnte")));
    legame::caricaElenco(cmb[1], rs.field(QStringLiteral("suTipo")));
    // The list signals only a change of entry. After a blank sheet, which leaves entry 0 chosen
    // and this caption empty, a record with entry 0 would otherwise show no text.
    labAut->setCaption(cmb[1]->currentText());

    // Yes/No columns: a value that is no number is held as read.
    legame::caricaSiNo(chk[2], rs.field(QStringLiteral("suRinnovo")));
    legame::caricaSiNo(chk[5], rs.field(QStringLiteral("suEoW")));
    // Boxes and columns are not in the same order: 3 is suVFU, 4 suRAEE, 5 suEoW. salvaScheda()
    // repeats these pairs, and the two lists must change together.
    legame::caricaSiNo(chk[3], rs.field(QStringLiteral("suVFU")));
    legame::caricaSiNo(chk[4], rs.field(QStringLiteral("suRAEE")));
    legame::caricaSiNo(chk[0], rs.field(QStringLiteral("Incenerimento")));
    legame::caricaSiNo(chk[1], rs.field(QStringLiteral("Coincenerimento")));
    // Called directly because a box that already had the loaded state sends no signal.
    coincenerimentoCambiato(chk[1]->isChecked());

    // Landfill rows: the classes 6, 7 and 8 tick a box, in their own row; any other class
    // is held as read.
    for (int r = 0; r < 3; ++r)
        legame::caricaScelta(rigaDiscarica(r), {Value(6), Value(7), Value(8)}, Value(0),
                             rs.field(QStringLiteral("crClass%1").arg(r + 1)));

    // Operations: a "1" ticks its box; a text of other marks is held as read.
    legame::caricaSegni(caselle(chkr), rs.field(QStringLiteral("suRecupero")));
    legame::caricaSegni(caselle(chkd), rs.field(QStringLiteral("suSmaltimento")));

    ts->setCurrentIndex(0);
    // The tab strip is silent when tab 0 was already the current one; this call makes sure that
    // its panel is the one in view.
    mostraPannello(0);
}

// Blanks the sheet in two steps: first whatever legame holds from the record read before is let
// go, then the controls are set to their empty state. Skipping the first step could carry an old
// value into the new record.
void SA_AUT18::nuovaScheda()
{
    form()->blankRecord();
    // A blank sheet: the controls stand for what they show.
    legame::codiciElenco(cmb[0]);
    legame::codiciElenco(cmb[1]);
    for (QWidget *w : std::initializer_list<QWidget *>{chkr.front(), chkd.front()}) legame::dimentica(w);
    // The three codes go with the boxes from left to right, so the middle box of a row stands for
    // 7; 0 is the class of a row with no tick.
    for (int r = 0; r < 3; ++r) legame::codiciScelta(rigaDiscarica(r), {Value(6), Value(7), Value(8)}, Value(0));
    for (QCheckBox *c : chk) legame::dimentica(c);
    cmb[0]->setCurrentIndex(0);
    cmb[1]->setCurrentIndex(0);
    // Has to follow the choice of entry 0 above, whose signal may just have written that entry's
    // text here.
    labAut->setCaption(QString());
    for (QCheckBox *c : chk) c->setChecked(false);
    for (QCheckBox *c : chkr) c->setChecked(false);
    for (QCheckBox *c : chkd) c->setChecked(false);
    for (QCheckBox *c : ckc) c->setChecked(false);
    coincenerimentoCambiato(false);
    ts->setCurrentIndex(0);
    mostraPannello(0);
}

void SA_AUT18::fuocoScheda()
{
    slt[0]->setFocus(Qt::OtherFocusReason);
    // The text is selected, so typing replaces it.
    slt[0]->SelectAll();
}

// ---------------------------------------------------------------- check and save

datiSchedaAut SA_AUT18::datiScheda() const
{
    // Gathers what the controls show into the plain structure that controllaSchedaAut() judges. It
    // changes no control.
    datiSchedaAut d;
    d.estremi = slt[0]->value();
    d.dataRilascio = slt[1]->value();
    d.dataScadenza = slt[2]->value();
    // A code held as read is one given (the verification tells it).
    const auto scelta = [](QComboBox *c) {
        const int i = legame::sceltaElenco(c);
        // A chosen entry gives its place, say 3. A code held as read with no place in the list
        // gives 1, which here means only that something was given, not entry 1. Nothing held, or a
        // held null, gives 0.
        return i >= 0 ? i : legame::tenuto(c) && !legame::valoreElenco(c).isNull() ? 1 : 0;
    };
    d.ente = scelta(cmb[0]);
    d.tipo = scelta(cmb[1]);
    // One ticked box in either row is enough.
    for (const QCheckBox *c : chkr) d.operazioni = d.operazioni || c->isChecked();
    for (const QCheckBox *c : chkd) d.operazioni = d.operazioni || c->isChecked();
    // A text of marks held as read is operations given (the verification tells it).
    d.operazioni = d.operazioni || legame::tenuto(chkr.front()) || legame::tenuto(chkd.front());
    d.incenerimento = chk[0]->isChecked();
    d.coincenerimento = chk[1]->isChecked();
    d.capacitaTenute = false;
    // True as soon as one of the six capacities holds a value as read that is not empty. It goes
    // with the numbers below, which alone could not tell a held value from a typed one.
    for (int i = 3; i <= 8; ++i) d.capacitaTenute = d.capacitaTenute || (slt[size_t(i)]->engine().tenuto() && !slt[size_t(i)]->isEmpty());
    d.incQta = numero(slt[3]);
    d.incRifP = numero(slt[4]);
    d.incRifNP = numero(slt[5]);
    d.conQta = numero(slt[6]);
    d.conRifP = numero(slt[7]);
    d.conRifNP = numero(slt[8]);
    return d;
}

bool SA_AUT18::controllaScheda()
{
    // The check gets the year of the declaration; 2025 is used only when there is no settings
    // object.
    return controllaSchedaAut(datiScheda(), qub ? qub->AnnoDichiarazione() : 2025);
}

bool SA_AUT18::salvaScheda()
{
    // Comes before the capacities are set to 0, so a refused save leaves them as the user had
    // them. For example, 50 read in conQta beside a box read unticked is kept, while the same 50
    // becomes 0 once the user has unticked the box.
    if (!controllaScheda()) return false;

    // Without co-incineration its capacities are written as 0: those the user typed, and
    // all of them once he took the co-incineration away; what was read beside a box read
    // unticked stays as it is.
    if (!chk[1]->isChecked())
        for (int i = 6; i <= 8; ++i)
            if (!legame::comeLetto(chk[1]) || !slt[size_t(i)]->engine().comeLetto()) slt[size_t(i)]->setValue(Value(0));

    // The zeros above must be in the fields by now, since saveRecord() writes what the fields
    // hold. The function returns false if any column refused its value.
    return scrivi([&](Recordset &rs) {
        bool ok = true;
        // setField() stands before ok, so every column is tried even after one has failed, and a
        // failure is never overwritten by a later success.
        auto set = [&](const char *colonna, const Value &v) { ok = rs.setField(QString::fromLatin1(colonna), v) && ok; };
        // Each control as it hands its value back: as read, or the user's.
        set("Incenerimento", legame::valoreSiNo(chk[0]));
        set("Coincenerimento", legame::valoreSiNo(chk[1]));
        ok = form()->saveRecord(rs) && ok;
        set("suRinnovo", legame::valoreSiNo(chk[2]));
        set("suEoW", legame::valoreSiNo(chk[5]));
        set("suVFU", legame::valoreSiNo(chk[3]));
        set("suRAEE", legame::valoreSiNo(chk[4]));
        const auto elenco = [](QComboBox *c) {
            const Value v = legame::valoreElenco(c);
            // A list with no choice and nothing held is written as 0; a null that was read and is
            // still held goes back as null.
            return v.isNull() && !legame::tenuto(c) ? Value(0) : v;
        };
        set("suEnte", elenco(cmb[0]));
        set("suTipo", elenco(cmb[1]));
        set("crClass1", legame::valoreScelta(rigaDiscarica(0)));
        set("crClass2", legame::valoreScelta(rigaDiscarica(1)));
        set("crClass3", legame::valoreScelta(rigaDiscarica(2)));
        set("suRecupero", legame::valoreSegni(caselle(chkr)));
        set("suSmaltimento", legame::valoreSegni(caselle(chkd)));
        return ok;
    });
}

QList<QAbstractButton *> SA_AUT18::caselle(const std::vector<QCheckBox *> &v)
{
    // Same boxes in the same order, under the base type that the legame functions take. The order
    // matters because the marks of a text are matched to the boxes by it. The boxes still belong
    // to their parent widgets.
    QList<QAbstractButton *> out;
    for (QCheckBox *c : v) out << c;
    return out;
}

QList<QAbstractButton *> SA_AUT18::rigaDiscarica(int r) const
{
    // r goes from 0 to 2: row 1 is boxes 3, 4 and 5, in the order of the classes 6, 7 and 8.
    return {ckc[size_t(3 * r)], ckc[size_t(3 * r + 1)], ckc[size_t(3 * r + 2)]};
}

// ------------------------------------------------------------------------ events

void SA_AUT18::mostraPannello(int index)
{
    // A tab strip reports -1 when it has no current tab; without this test the index would fall
    // outside slPan.
    if (index < 0 || index > 2) return;
    // Asking for the panel already in view hides nothing, so the method can be called again at
    // will, as loading a sheet does.
    if (index != pannello_) slPan[size_t(pannello_)]->setVisible(false);
    pannello_ = index;
    slPan[size_t(index)]->setVisible(true);
}

void SA_AUT18::coincenerimentoCambiato(bool ticked)
{
    // Only the access changes: the numbers stay in the fields, and salvaScheda() decides whether
    // they are kept or written as 0.
    for (int i = 6; i <= 8; ++i) slt[size_t(i)]->setEnabled(ticked);
}

void SA_AUT18::discaricaCambiata(int index, bool ticked)
{
    // Unticking the neighbours below calls this method again for each of them; the flag makes
    // those inner calls return at once, so one click is marked as one change.
    if (caricamento_) return;
    if (ticked) {
        // The other two boxes of the same row go off.
        caricamento_ = true;
        // First box of the row: for index 7 it is 7 - 1 = 6, and the loop then unticks 6 and 8.
        const int primo = index - index % 3;
        for (int k = primo; k < primo + 3; ++k)
            if (k != index) ckc[size_t(k)]->setChecked(false);
        caricamento_ = false;
    }
    // Reached by an untick too: a row may be left with no box ticked, which is a valid state and a
    // change to save.
    segnaModifica();
}
