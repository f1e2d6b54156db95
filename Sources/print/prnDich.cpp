/*
 * Builds the window for choosing a declaration and its sections, loads the declaration from the
 * database and hands the ticked sections to stampaDichiarazione. The constructor creates the
 * widgets first and loads last, because loading writes into the fields, the "Stampa" button and
 * the boxes. The selection, the declaration id and the codFisc value are also kept in a static
 * record that outlives the window: the constructor reads it, and loading, printing and closing
 * write it. The buttons all arrive in slbClick, told apart by their index in slb.
 */
#include "prnDich.h"
#include "dbbuild.h"
#include "printSections.h"
#include "prnFinestra.h"

#include "modFunz.h"
#include "errinfo.h"
#include "strada.h"
#include "dbClass.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "slxButton.h"
#include "slxLabel.h"
#include "slxText.h"
#include "twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

using twips::twipsToPixels;

// What the dialog keeps for the rest of the run.
struct Ricordo {
    // One character per box; empty means nothing has been remembered yet, which the constructor
    // turns into twelve "1"s.
    QString selezione;
    int saID = 0;
    QString codFisc;
};
Ricordo &ricordo()
{
    static Ricordo r;
    return r;
}

using prnfinestra::sfondo, prnfinestra::testo, prnfinestra::tw, prnfinestra::verdana;

slxLabel *pannello(QWidget *parent, const QString &caption, const QRect &r, bool grassetto, int appearance)
{
    auto *l = new slxLabel(caption, parent);
    l->setGeometry(r);
    l->setFont(verdana(9.75, grassetto));
    l->setForeColor(testo);
    l->setBackColor(sfondo);
    l->setAppearance(appearance);
    return l;
}

} // namespace

prnDich::prnDich(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    prnfinestra::prepara(this, QStringLiteral("Stampa delle dichiarazioni"), QStringLiteral("prnDich"), 107, 9630, 4980);

    // The arrays get their full size beforehand because the slots are not filled in index order:
    // sll[3] is created before sll[2], and slb[3] before slb[1].
    sll.assign(4, nullptr);
    slb.assign(5, nullptr);
    slt.assign(6, nullptr);

    // Title bar.
    sll[0] = pannello(this, QStringLiteral("Stampa dichiarazione"), tw(0, 0, 9630, 435), true, 3);
    sll[0]->setFont(verdana(12, true));
    sll[0]->setAlignment(2);
    sll[0]->setPosition(1);

    // The declaration.
    sll[1] = pannello(this, QStringLiteral("Nome o ragione sociale"), tw(0, 480, 9615, 2115), true, 9);
    slb[0] = new slxButton(QStringLiteral("Seleziona dichiarazione"), sll[1]);
    slb[0]->setGeometry(tw(6540, 60, 2955, 375));
    const QRect posCampi[6] = {tw(120, 540, 9315, 330), tw(1020, 960, 5415, 330), tw(7860, 960, 555, 330),
                               tw(1020, 1320, 5415, 330), tw(7860, 1320, 1155, 330), tw(1020, 1680, 735, 330)};
    // The order of these fields must match the column names listed in caricaDichiarazione, which
    // fills them by the same index.
    for (int i = 0; i < 6; ++i) {
        auto *t = new slxText(sll[1]);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setLocked(true);
        t->setGeometry(posCampi[i]);
        t->setFont(verdana(9.75));
        if (i == 2) t->setAlignment(2);
        slt[size_t(i)] = t;
    }
    struct Etichetta {
        const char *testo;
        int x, y;
    };
    const Etichetta etichette[5] = {{"Comune", 120, 990}, {"Provincia", 6780, 990}, {"Via", 120, 1350},
                                    {"Civico", 7020, 1350}, {"C.A.P.", 120, 1710}};
    for (const Etichetta &e : etichette) {
        auto *l = new QLabel(QString::fromUtf8(e.testo), sll[1]);
        l->setFont(verdana(9.75));
        l->adjustSize();
        l->move(twipsToPixels(e.x), twipsToPixels(e.y));
        Label1.push_back(l);
    }

    // The sections.
    sll[3] = pannello(this, QStringLiteral("Sezioni da stampare"), tw(0, 2640, 9615, 1815), true, 9);
    slb[3] = new slxButton(QStringLiteral("Seleziona tutte"), sll[3]);
    slb[4] = new slxButton(QStringLiteral("Deseleziona tutte"), sll[3]);
    slb[3]->setGeometry(tw(5820, 60, 1875, 375));
    slb[4]->setGeometry(tw(7695, 60, 1875, 375));
    for (int i : {3, 4}) {
        QFont f = verdana(8.25);
        f.setUnderline(true);
        slb[size_t(i)]->setFont(f);
        slb[size_t(i)]->setFlatOver(true);
        slb[size_t(i)]->setForeColor(testo);
        slb[size_t(i)]->setFocusRect(false);
    }
    // The link-style buttons show a hand; "Deseleziona tutte" takes the pointer of
    // "Seleziona tutte".
    slb[3]->setCursor(Qt::PointingHandCursor);
    slb[4]->setCursor(slb[3]->cursor());
    const int colonne[4] = {180, 2520, 4860, 7200};
    const int righe[3] = {660, 1020, 1380};
    for (const SezioneStampa &s : sezioniStampa()) {
        const int i = s.posizione - 1;
        auto *c = new QCheckBox(QString::fromUtf8(s.didascalia), sll[3]);
        c->setObjectName(QStringLiteral("chk%1").arg(i));
        // The boxes run down each column before moving right: i = 4 gives column 4 / 3 = 1 and row
        // 4 % 3 = 1, so left 2520 and top 1020 twips.
        c->setGeometry(tw(colonne[i / 3], righe[i % 3], 2235, 255));
        c->setFont(verdana(9.75));
        chk.push_back(c);
    }

    // The buttons bar.
    sll[2] = pannello(this, QString(), tw(0, 4485, 9630, 495), false, 3);
    slb[1] = new slxButton(QStringLiteral("Stampa"), sll[2]);
    slb[1]->setGeometry(tw(60, 60, 1815, 375));
    slb[1]->setEnabled(false);
    Check1 = new QCheckBox(QStringLiteral("no mod"), sll[2]);
    Check1->setGeometry(tw(2400, 120, 1455, 255));
    Label2 = new QLabel(QStringLiteral("CER:"), sll[2]);
    Label2->move(twipsToPixels(4440), twipsToPixels(120));
    txtCER = new QLineEdit(sll[2]);
    txtCER->setGeometry(tw(5040, 120, 975, 315));
    txtCER->setMaxLength(6);
    slb[2] = new slxButton(QStringLiteral("Chiudi"), sll[2]);
    slb[2]->setGeometry(tw(7740, 60, 1815, 375));

    // The connections are made only here, when all five buttons exist. Each lambda copies its own
    // i, so the index stays right after the loop ends.
    for (int i = 0; i < 5; ++i) {
        slb[size_t(i)]->setObjectName(QStringLiteral("slb%1").arg(i));
        connect(slb[size_t(i)], &slxButton::Click, this, [this, i] { slbClick(i); });
    }

    // Load.
    Ricordo &m = ricordo();
    // Taken from the record before loading, so that a read that fails leaves these values in
    // place.
    saID_ = m.saID;
    codFisc_ = m.codFisc;
    if (m.selezione.isEmpty()) m.selezione = QString(12, QLatin1Char('1'));
    // The ticks must be set before the declaration is loaded: loading clears those of sections
    // without data, and ticking afterwards would mark disabled boxes again.
    for (int i = 0; i < 12; ++i) chk[size_t(i)]->setChecked(i < m.selezione.size() && m.selezione.at(i) == QLatin1Char('1'));
    // With no current declaration nothing is read: letta_ stays true, "Stampa" stays disabled and
    // the boxes keep the remembered ticks.
    if (qub && qub->Sa1ID > 0) letta_ = caricaDichiarazione(qub->Sa1ID);
    Check1->setVisible(sviluppo);
    txtCER->setVisible(sviluppo);
    Label2->setVisible(sviluppo);
    // The window opens on what is to be done next: "Stampa" when a declaration is shown
    // (Enter prints it), "Seleziona dichiarazione" otherwise (Enter opens the list).
    (slb[1]->isEnabled() ? slb[1] : slb[0])->setFocus();
}

// Undoes the form id 107 that prepara() set in the constructor.
prnDich::~prnDich() { formCorrente = 100; }

// Reads everything into local variables first and touches the widgets only once the whole read has
// succeeded, which is how a failure leaves the previous declaration on screen. Without an open
// database the read is skipped and the declaration is handled as not found.
bool prnDich::caricaDichiarazione(int saID)
{
    Recordset rs;
    std::array<bool, 12> dati{};
    bool trovata = false;
    // Outer joins: an empty or unknown place leaves its names blank but the declaration loads.
    if (db && db->qubCnn.isOpen()
        && !ripetiSeInUso([&] {
               // The tables of a declaration judged first: a column another program dropped
               // or retyped is told naming its table, and the declaration is not shown.
               if (const DbError e = erroreDelloSchema(db->qubCnn); e.isError()) return e;
               if (!apriLettura(rs,
                                QStringLiteral("SELECT SezAnag.*, Comuni.comDesc, Province.prvSigla FROM SezAnag "
                                               "LEFT JOIN Comuni ON SezAnag.comIstat = Comuni.comIstat "
                                               "AND SezAnag.prvIstat = Comuni.prvIstat "
                                               "LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat "
                                               "WHERE SezAnag.saID = ?"),
                                {Value(saID)}))
                   return rs.lastError();
               // `trovata` and `dati` are assigned afresh by each run that gets this far, so a
               // repeated read does not mix with an earlier one.
               trovata = !rs.EOF_();
               DbError e;
               // sezioniConDati returns its array even when its query fails, so the failure shows
               // only in `e`. Returning `e` makes it fail the whole load instead of passing for a
               // declaration with no data.
               dati = sezioniConDati(saID, &e);
               return e;
           }, QString()))
        return false;
    const char *colonne[6] = {"ragSoc", "comDesc", "prvSigla", "via", "civico", "cap"};
    if (!trovata) {
        codFisc_.clear();
        for (slxText *t : slt) t->setValue(Value());
        // The disabled button also blocks printing from code, since case 1 of slbClick tests it
        // before doing anything.
        slb[1]->setEnabled(false);
    } else {
        saID_ = saID;
        codFisc_ = nullToStr(rs.field(QStringLiteral("codFisc")));
        for (int i = 0; i < 6; ++i) slt[size_t(i)]->setValue(rs.field(QString::fromLatin1(colonne[i])));
        slb[1]->setEnabled(true);
    }
    ricordo().saID = saID_;
    ricordo().codFisc = codFisc_;
    // Every box but "Sezione anagrafica" follows the data; enabling keeps the tick.
    for (int i = 1; i < 12; ++i) {
        chk[size_t(i)]->setEnabled(dati[size_t(i)]);
        // A disabled box must not stay ticked, because selezioneCorrente looks only at the ticks.
        // The tick does not come back by itself: if one declaration has no RIF data and the next
        // one has, the RIF box is enabled again but remains empty.
        if (!dati[size_t(i)]) chk[size_t(i)]->setChecked(false);
    }
    return true;
}

void prnDich::slbClick(int index)
{
    switch (index) {
    case 0: {
        // The list and the declaration chosen there, one road.
        const Strada strada;
        // The conditions run in order and stop at the first that fails: the chosen key is read
        // only after the list reports a choice, and the focus moves only if the load has left
        // "Stampa" enabled. `strada` lives to the end of the case, so it spans both the list and
        // the load.
        if (strada && modal && modal->showDichiarazioni(saID_, QString()) && caricaDichiarazione(int(modal->Key.toLong())) &&
            slb[1]->isEnabled())
            slb[1]->setFocus();   // the declaration chosen: Enter prints it
        break;
    }
    case 1: {
        // slbClick is public and can be called without a click, so the state of the button is
        // checked here too.
        if (!slb[1]->isEnabled()) return;
        setClessidra(true);
        // Must come before the printout, which takes its selection from the record and not from
        // the boxes.
        salvaSelezione();
        stampaDichiarazione(saID_, codFisc_, ricordo().selezione, opzioni());
        setClessidra(false);
        break;
    }
    case 2: reject(); break;   // done() keeps the selection
    case 3:
        // Boxes of sections without data are passed over, so this never selects a section that
        // cannot be ticked by hand.
        for (QCheckBox *c : chk)
            if (c->isEnabled()) c->setChecked(true);
        break;
    case 4:
        for (QCheckBox *c : chk) c->setChecked(false);
        break;
    default: break;
    }
}

// The character at index i stands for position i + 1, the layout stampaDichiarazione expects. With
// only SA1 and RIF ticked (boxes 0 and 3) the result is "100100000000".
QString prnDich::selezioneCorrente() const
{
    QString s;
    for (const QCheckBox *c : chk) s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

PrintOptions prnDich::opzioni() const
{
    // The two controls are read even when they are hidden; left untouched they give false and an
    // empty filter.
    PrintOptions o;
    o.noModules = Check1->isChecked();
    o.cerFilter = txtCER->text().trimmed();
    return o;
}

void prnDich::salvaSelezione() { ricordo().selezione = selezioneCorrente(); }

// QDialog brings both accept() and reject() through here, so the ticks are saved however the
// dialog is ended, "Chiudi" and Esc included.
void prnDich::done(int r)
{
    salvaSelezione();
    QDialog::done(r);
}

QString prnDich::selezioneRicordata() { return ricordo().selezione; }

// A dialog that is still open keeps its own declaration and writes its ticks back into the record
// when it closes.
void prnDich::dimentica() { ricordo() = Ricordo(); }
