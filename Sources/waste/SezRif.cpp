#include "SezRif.h"
#include "sheetDock.h"
#include "listRif.h"
#include "rifTree.h"
#include "hNav.h"
#include "recordWindow.h"
#include "slxForm.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "comboKgt.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "lookups.h"
#include "modMain.h"
#include "modFunz.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiSubWindow>

const QString SezRif::titolo = QStringLiteral("Scheda RIF - Rifiuti");
const QString SezRif::msgNuova = QStringLiteral("Nuova scheda RIF");
const QString SezRif::msgCodice = QStringLiteral("Attenzione, codice rifiuto obbligatorio.");
const QString SezRif::titoloLista = QStringLiteral("Lista delle schede RIF inserite");

namespace {
constexpr int margine = 8;
constexpr int altezzaRiga = 23;
constexpr int altezzaCampo = 21;
constexpr int altezzaTitolo = 18;
constexpr int altezzaIntestazione = 19;
constexpr int altezzaBottoni = 38;
constexpr int larghezzaQuantita = 100;
constexpr int larghezzaUnita = 52;
constexpr int larghezzaModulo = 100;
constexpr int altezzaTestata = 72;

const char *colonneStato[7] = {"sfSolidoP", "sfSolidoNP", "sfFangoso", "sfLiquido", "sfAeriforme", "sfVischioso", "sfAltro"};
const char *testiStato[7] = {"In polvere o polverulento", "Solido", "Fangoso", "Liquido", "Aeriforme",
                             "Vischioso sciropposo", "Altro"};
const char *colonneQta[9] = {"qtaProd", "qtaTerzi", "qtaFuori", "qtaTras", "qtaCons",
                             "qtaGiacRec", "qtaGiacSmalt", "qtaRec", "qtaSmalt"};
const char *colonneUmi[9] = {"umiProd", "umiTerzi", "umiFuori", "umiTras", "umiCons",
                             "umiGiacRec", "umiGiacSmalt", "umiRec", "umiSmalt"};
const char *testiQta[9] = {"Rifiuto prodotto nell'Unità Locale",
                           "Rifiuto ricevuto da terzi",
                           "Rifiuto prodotto fuori dall'Unità Locale",
                           "Rifiuto trasportato dal dichiarante",
                           "Rifiuto consegnato a terzi per operazioni di recupero o smaltimento",
                           "da avviare a recupero",
                           "da avviare a smaltimento",
                           "Quantità complessiva di rifiuto avviato a recupero",
                           "Quantità complessiva di rifiuto avviato a smaltimento"};

slxLabel *etichetta(QWidget *parent, const QString &testo, bool grassetto = false)
{
    auto *l = new slxLabel(testo, parent);
    l->setMarginX(0);
    l->setMarginY(0);
    l->setPosition(1);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

slxLabel *banda(QWidget *parent, const QString &nome)
{
    auto *b = new slxLabel(QString(), parent);
    b->setObjectName(nome);
    b->setAppearance(3);
    return b;
}
} // namespace

QString SezRif::intestazioneGiacenza(int anno)
{
    return QStringLiteral("Rifiuto in giacenza presso il produttore al 31/12/aaaa in attesa di essere conferito a terzi")
        .replace(QStringLiteral("aaaa"), QString::number(anno));
}

QString SezRif::avvisoImballaggiRaee(const QString &codice)
{
    const QString cr = QStringLiteral("\r");
    if (isImballaggio(codice))
        return QStringLiteral("ATTENZIONE:") + cr +
               QStringLiteral("soggetti che effettuano attività di gestione di rifiuti di imballaggio") + cr +
               QStringLiteral("non devono compilare la scheda RIF, ma sono tenuti alla compilazione della") + cr +
               QStringLiteral("\"Comunicazione Imballaggi - Sezione gestori rifiuti di imballaggio\"");
    if (isRaee(codice))
        return QStringLiteral("ATTENZIONE:") + cr +
               QStringLiteral("si ricorda che i soggetti che effettuano attività di gestione dei rifiuti di apparecchiature") + cr +
               QStringLiteral("elettriche ed elettroniche rientranti nel campo di applicazione del D.Lgs. 151/2005") + cr +
               QStringLiteral("devono compilare la \"Comunicazione RAEE\"");
    return QString();
}

SezRif::SezRif(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SezRif"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titolo);
    setWindowIcon(imgMenu(4));
    formCorrente = 4;
    formAttivo = 0;
    costruisci();

    rw_ = new recordWindow(this, nav);
    rw_->navigatorValida = false;
    rw_->mostra = [this] { mostraScheda(); };
    rw_->nuova = [this] { nuovaScheda(0); };
    rw_->dopoSpostamento = [this] {
        slt[0]->SelectAll();
        recordWindow::fuocoSenzaControllo(slt[0]);
    };
    rw_->scarica = [this] {
        // The next opening starts on this sheet (0: the last one).
        if (qub) qub->RifID = idRifCorrente_;
        showLogo();
    };
    form()->setSaveButton(slb[7]);
    form()->save = [this] { return salvaScheda() == Esito::Salvata; };
    form()->validate = [this](QWidget *c, bool &cancel) {
        if (c && (c == slt[0] || slt[0]->isAncestorOf(c))) {
            cancel = !validaCodice();
            return;
        }
        form()->defaultValidate(c, cancel);
    };

    dock_ = new sheetDock(this);
    dock_->primaBanda = sllStato;
    dock_->bandaInferiore = sllBottoni;
    dock_->daDisabilitare = {slb[0], slb[1], nav};
    dock_->pubblica = [this] { pubblica(); };
    dock_->dopoSelettore = [this](int code) { dopoSelettore(code); };
}

SezRif::~SezRif() = default;

slxForm *SezRif::form() const { return rw_->form(); }
bool SezRif::modificata() const { return form()->modified(); }

// ------------------------------------------------------------------ the controls

void SezRif::costruisci()
{
    QFont fb = font();
    fb.setBold(true);

    sllTestata = banda(this, QStringLiteral("sllTestata"));
    auto *lc = etichetta(sllTestata, QStringLiteral("Codice rifiuto:"), true);
    lc->setGeometry(margine, 6, 100, altezzaCampo);
    slt.assign(11, nullptr);
    slt[0] = new slxText(sllTestata);
    slt[0]->setObjectName(QStringLiteral("slt0"));
    slt[0]->setAppearance(6);
    slt[0]->setCharacters(8);
    slt[0]->setMaxLength(6);
    slt[0]->setRequired(2);
    slt[0]->setMsgRequired(msgCodice);
    slt[0]->setAlignment(2);
    slt[0]->setGeometry(margine + 104, 6, 76, altezzaCampo);
    slb.assign(11, nullptr);
    const int immaginiLista[2] = {4, 18};
    const QString suggerimenti[2] = {QStringLiteral("Apre lista delle schede RIF inserite"),
                                     QStringLiteral("Apre tabella rifiuti")};
    for (int i = 0; i < 2; ++i) {
        auto *b = new slxButton(QString(), sllTestata);
        b->setObjectName(QStringLiteral("slb%1").arg(i));
        b->setPicture(img16(immaginiLista[i]).pixmap(16, 16));
        b->setToolTip(suggerimenti[i]);
        b->setGeometry(margine + 186 + i * 30, 5, 28, altezzaCampo + 2);
        slb[size_t(i)] = b;
    }
    nav = new hNav(sllTestata);
    nav->setObjectName(QStringLiteral("nav"));
    nav->setText(QStringLiteral("Scheda RIF"));
    slt[1] = new slxText(sllTestata);
    slt[1]->setObjectName(QStringLiteral("slt1"));
    slt[1]->setLocked(true);
    slt[1]->setMaxLength(255);
    slt[1]->setMultiLine(1);
    slt[1]->setAppearance(6);
    slt[1]->move(margine, 36);

    sllStato = banda(this, QStringLiteral("sll6"));
    auto *ts = etichetta(sllStato, QStringLiteral("STATO FISICO"), true);
    ts->setObjectName(QStringLiteral("titoloStato"));
    ts->setGeometry(margine, 6, 100, altezzaCampo);
    chk.assign(7, nullptr);
    for (int i = 0; i < 7; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(testiStato[i]), sllStato);
        c->setObjectName(QStringLiteral("chk%1").arg(i));
        c->setProperty("DataField", QString::fromLatin1(colonneStato[i]));
        chk[size_t(i)] = c;
        connect(c, &QCheckBox::toggled, this, [this] { if (!caricamento_) segnaModifica(); });
        // Enter moves on to the next control, as in the entry fields.
        c->installEventFilter(this);
    }

    const QString titoliBande[4] = {QStringLiteral("ORIGINE DEL RIFIUTO"), QStringLiteral("TRASPORTO DEL RIFIUTO"),
                                    QStringLiteral("DESTINAZIONE DEL RIFIUTO"),
                                    QStringLiteral("OPERAZIONI DI RECUPERO O SMALTIMENTO SVOLTE NELL'UNITA' LOCALE")};
    for (int b = 0; b < 4; ++b) {
        slxLabel *p = banda(this, QStringLiteral("banda%1").arg(b));
        auto *t = etichetta(p, titoliBande[b], true);
        t->setObjectName(QStringLiteral("titoloBanda%1").arg(b));
        t->setGeometry(margine, 2, 600, altezzaTitolo);
        bande.push_back(p);
    }
    kgt.assign(9, nullptr);
    const int bandaDi[9] = {0, 0, 0, 1, 2, 2, 2, 3, 3};
    for (int q = 0; q < 9; ++q) {
        slxLabel *p = bande[size_t(bandaDi[q])];
        auto *l = etichetta(p, QString::fromUtf8(testiQta[q]));
        l->setObjectName(QStringLiteral("lblQta%1").arg(q));
        auto *t = new slxText(p);
        t->setObjectName(QStringLiteral("slt%1").arg(q + 2));
        t->setAppearance(6);
        t->setControlType(3);
        t->setIntDigits(7);
        t->setDecDigits(3);
        t->setCharacters(8);
        t->setMaxLength(6);
        t->setAlignment(1);
        t->setField(QString::fromLatin1(colonneQta[q]));
        t->setValue(Value(0));
        slt[size_t(q + 2)] = t;
        auto *u = new comboKgt(p);
        u->setObjectName(QStringLiteral("kgt%1").arg(q));
        u->setField(QString::fromLatin1(colonneUmi[q]));
        kgt[size_t(q)] = u;
    }
    lblGiacenza = etichetta(bande[2], intestazioneGiacenza(qub ? qub->AnnoDichiarazione() : 2025), true);
    lblGiacenza->setObjectName(QStringLiteral("lblGiacenza"));
    auto *terzi = etichetta(bande[1], QStringLiteral("Rifiuto trasportato da terzi"));
    terzi->setObjectName(QStringLiteral("lblTerzi"));

    struct B { int index; const char *testo; int immagine; QWidget *parent; };
    const B moduli[5] = {{3, "Moduli RT", 10, bande[0]}, {10, "Moduli RE", 10, bande[0]}, {4, "Moduli TE", 10, bande[1]},
                         {5, "Moduli DR", 10, bande[2]}, {6, "Modulo MG", 10, bande[3]}};
    for (const B &m : moduli) {
        auto *b = new slxButton(QString::fromLatin1(m.testo), m.parent);
        b->setObjectName(QStringLiteral("slb%1").arg(m.index));
        b->setPicture(img16(m.immagine).pixmap(16, 16));
        slb[size_t(m.index)] = b;
    }

    sllBottoni = banda(this, QStringLiteral("sll5"));
    const B comandi[4] = {{7, "Salva scheda", 6, sllBottoni}, {8, "Nuova scheda", 15, sllBottoni},
                          {9, "Elimina scheda", 7, sllBottoni}, {2, "Chiudi", 2, sllBottoni}};
    for (const B &m : comandi) {
        auto *b = new slxButton(QString::fromLatin1(m.testo), m.parent);
        b->setObjectName(QStringLiteral("slb%1").arg(m.index));
        b->setPicture(img16(m.immagine).pixmap(16, 16));
        b->resize(120, 28);
        slb[size_t(m.index)] = b;
    }
    for (int i = 0; i < 11; ++i)
        connect(slb[size_t(i)], &slxButton::Click, this, [this, i] { comando(i); });
    // List, tree, "Nuova scheda", "Elimina scheda", "Chiudi" and the navigator do not
    // check the field being left.
    for (int i : {0, 1, 2, 8, 9}) slxForm::setCausesValidation(slb[size_t(i)], false);
    // The full code field moves on by itself: to the physical states, whose focus
    // checks the code. The list and tree buttons and the description are reached by
    // the mouse only (a Tab onto them would leave the code typed unchecked).
    for (QWidget *w : {static_cast<QWidget *>(slb[0]), static_cast<QWidget *>(slb[1]), static_cast<QWidget *>(slt[1]),
                       slt[1]->Testo()})
        w->setFocusPolicy(Qt::ClickFocus);
    slxForm::setCausesValidation(nav, false);
    slxForm::setCausesValidation(slt[1], false);

    setMinimumSize(640, 0);
    resize(1000, twips::twipsToPixels(sheetDock::altezzaMinimaTwips));
    disponi();
}

void SezRif::disponi()
{
    // Everything fits in the smallest full height (8355 twips with the window's frame):
    // the bottom band stays in view on a low work area too.
    const int w = width();
    const int interno = w - 2 * margine;
    sllTestata->setGeometry(0, 0, w, altezzaTestata);
    nav->setGeometry(w - 4 - 270, 4, 270, 26);
    slt[1]->setGeometry(margine, 34, w - margine - 4, 34);

    int y = altezzaTestata + 1;
    // "STATO FISICO": the boxes in a row after the title, wrapping when narrow.
    {
        const int x0 = margine + 104;
        int x = x0, yy = 6;
        for (QCheckBox *c : chk) {
            const int cw = c->sizeHint().width() + 8;
            if (x + cw > interno && x > x0) {
                x = x0;
                yy += altezzaRiga;
            }
            c->setGeometry(x, yy, cw, altezzaCampo);
            x += cw;
        }
        sllStato->setGeometry(0, y, w, yy + altezzaRiga + 4);
        y += sllStato->height() + 1;
    }
    const int xModulo = w - margine - larghezzaModulo;
    const int xUnita = xModulo - 10 - larghezzaUnita;
    const int xQta = xUnita - 4 - larghezzaQuantita;
    auto riga = [&](int q, int yy, int rientro = 0) {
        auto *l = slt[size_t(q + 2)]->parentWidget()->findChild<slxLabel *>(QStringLiteral("lblQta%1").arg(q));
        l->setGeometry(margine + 10 + rientro, yy, xQta - margine - 16 - rientro, altezzaCampo);
        slt[size_t(q + 2)]->setGeometry(xQta, yy, larghezzaQuantita, altezzaCampo);
        kgt[size_t(q)]->setGeometry(xUnita, yy - 1, larghezzaUnita, altezzaCampo + 2);
    };
    auto modulo = [&](int index, int yy) { slb[size_t(index)]->setGeometry(xModulo, yy - 2, larghezzaModulo, altezzaCampo + 4); };
    const int yy = altezzaTitolo + 1;
    // Origin: produced, received (RT), produced outside (RE).
    riga(0, yy);
    riga(1, yy + altezzaRiga);
    modulo(3, yy + altezzaRiga);
    riga(2, yy + 2 * altezzaRiga);
    modulo(10, yy + 2 * altezzaRiga);
    bande[0]->setGeometry(0, y, w, yy + 3 * altezzaRiga + 2);
    y += bande[0]->height() + 1;
    // Transport: by the declarant; by third parties (TE).
    riga(3, yy);
    bande[1]->findChild<slxLabel *>(QStringLiteral("lblTerzi"))->setGeometry(margine + 10, yy + altezzaRiga, 400, altezzaCampo);
    modulo(4, yy + altezzaRiga);
    bande[1]->setGeometry(0, y, w, yy + 2 * altezzaRiga + 2);
    y += bande[1]->height() + 1;
    // Destination: delivered (DR); the stock heading (its own line, up to the module
    // buttons) and its two quantities.
    riga(4, yy);
    modulo(5, yy);
    lblGiacenza->setGeometry(margine + 10, yy + altezzaRiga, xModulo - margine - 20, altezzaIntestazione);
    riga(5, yy + altezzaRiga + altezzaIntestazione, 24);
    riga(6, yy + 2 * altezzaRiga + altezzaIntestazione, 24);
    bande[2]->setGeometry(0, y, w, yy + 3 * altezzaRiga + altezzaIntestazione + 2);
    y += bande[2]->height() + 1;
    // Operations of the local unit (MG).
    riga(7, yy);
    modulo(6, yy);
    riga(8, yy + altezzaRiga);
    bande[3]->setGeometry(0, y, w, yy + 2 * altezzaRiga + 2);
    y += bande[3]->height() + 1;

    // Bottom band: "Salva scheda" at the left margin, "Chiudi" at the same margin from
    // the right, the other two at equal gaps between them.
    sllBottoni->setGeometry(0, y, w, altezzaBottoni);
    const int bw = slb[7]->width();
    const int gap = (w - 2 * margine - 4 * bw) / 3;
    const int yb = (altezzaBottoni - slb[7]->height()) / 2;
    slb[7]->move(margine, yb);
    slb[8]->move(margine + bw + gap, yb);
    slb[9]->move(margine + 2 * (bw + gap), yb);
    slb[2]->move(w - margine - bw, yb);
}

bool SezRif::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && qobject_cast<QCheckBox *>(o)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            slxForm::sendTab(true);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void SezRif::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    disponi();
}

// ----------------------------------------------------------------------- opening

SezRif *SezRif::apri()
{
    auto *w = new SezRif;
    if (mainForm *m = mainForm::instance()) {
        // The frame shows the sheet's own picture, not the program's.
        if (QMdiSubWindow *sub = m->mostraFiglio(w)) sub->setWindowIcon(w->windowIcon());
    } else {
        w->show();
    }
    w->dock()->dimensionaScheda();
    w->carica();
    return w;
}

void SezRif::carica()
{
    const int sa1 = qub ? qub->Sa1ID : 0;
    sqlLista_ = QStringLiteral("SELECT SezRif.rifID, SezRif.rifCod, Rifiuti.rifDesc, Rifiuti.rifClass "
                               "FROM SezRif INNER JOIN Rifiuti ON SezRif.rifCod = Rifiuti.rifCod "
                               "WHERE (SezRif.saID = ?) ORDER BY SezRif.rifCod, SezRif.rifID");
    if (!db) {
        nuovaScheda(0);
        return;
    }
    const int ricordato = qub ? qub->RifID : 0;
    rw_->carica(db->qubCnn, QStringLiteral("SELECT * FROM SezRif WHERE (saID = ?) ORDER BY rifCod, rifID"), {Value(sa1)},
                QStringLiteral("SezRif"), QStringLiteral("RifID"), ricordato != 0 ? Value(ricordato) : Value());
}

// ------------------------------------------------------------ showing a sheet

void SezRif::abilitaModuli(bool on)
{
    for (int i : {3, 4, 5, 6, 10, 9}) slb[size_t(i)]->setEnabled(on);
}

void SezRif::mostraScheda()
{
    caricamento_ = true;
    const Recordset &rs = rw_->rs;
    idRifCorrente_ = int(nullToLng(rs.field(QStringLiteral("RifID"))));
    if (qub) qub->RifID = idRifCorrente_;
    codRifCorrente_ = nullToStr(rs.field(QStringLiteral("rifCod")));
    slt[0]->setValue(codRifCorrente_.isEmpty() ? Value() : Value(codRifCorrente_));
    // A code missing from the catalogue shows no description (not the last one found).
    if (modal && modal->getRifiuto(Value(codRifCorrente_)))
        slt[1]->setValue(Value(modal->descRifiuto));
    else
        slt[1]->setValue(Value());
    for (QCheckBox *c : chk) c->setChecked(nullToLng(rs.field(c->property("DataField").toString())) != 0);
    form()->loadRecord(rs);
    abilitaModuli(true);
    form()->setModified(false);
    caricamento_ = false;
}

void SezRif::nuovaScheda(int modo)
{
    caricamento_ = true;
    idRifCorrente_ = 0;
    if (modo == 0) {
        codRifCorrente_ = slt[0]->Text().trimmed();
    } else {
        codRifCorrente_.clear();
        slt[1]->setValue(Value());
        if (modo == 2) slt[0]->setValue(Value());
    }
    for (QCheckBox *c : chk) c->setChecked(false);
    // Quantities 0, units "Kg".
    form()->blankRecord();
    for (comboKgt *u : kgt) u->setValue(Value(1));
    abilitaModuli(false);
    form()->setModified(false);
    nav->setCaption(msgNuova);
    // "Modulo MG" saves a new sheet with a code before it opens.
    if (!codRifCorrente_.isEmpty()) slb[6]->setEnabled(true);
    caricamento_ = false;
}

// ----------------------------------------------------------------- the code field

bool SezRif::validaCodice()
{
    bool mod = false;
    if (!slt[0]->Match(mod)) return false;
    const QString codice = nullToStr(slt[0]->value());
    if (codice == codRifCorrente_) return true;
    const bool trovato = modal && modal->getRifiuto(Value(codice));
    if (!trovato) msgInfo(QStringLiteral("Attenzione, codice rifiuto non trovato: ") + slt[0]->Text());
    if (!trovato || !rifiutoSelezionabile(codice, false)) {
        // A changed sheet is not dropped without its question.
        if (!askSave()) {
            slt[0]->setValue(codRifCorrente_.isEmpty() ? Value() : Value(codRifCorrente_));
            slt[0]->SelectAll();
            return false;
        }
        nuovaScheda(1);
        slt[0]->SelectAll();
        // The code typed stays, not accepted: the next exit checks it again.
        slt[0]->oldValue() = Value();
        return false;
    }
    if (!askSave()) {
        slt[0]->setValue(codRifCorrente_.isEmpty() ? Value() : Value(codRifCorrente_));
        slt[0]->SelectAll();
        return false;
    }
    cercaScheda();
    return true;
}

void SezRif::cercaScheda()
{
    const QString codice = slt[0]->Text().trimmed();
    Recordset &rs = rw_->rs;
    if (nav->Max() > 0 && rs.isOpen()) {
        int n = 0;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            ++n;
            if (nullToStr(rs.field(QStringLiteral("rifCod"))) == codice) break;
        }
        if (!rs.EOF_()) {
            const int r = showMsg(QStringLiteral("Attenzione, scheda rifiuto già presente,\rvuoi inserirne una nuova?"),
                                  vbYesNo + vbQuestion);
            if (r == vbNo) {
                nav->setValue(n);
                mostraScheda();
                return;
            }
        }
        rs.MoveLast();
        nav->setValue(nav->Max());
    }
    slt[1]->setValue(Value(modal ? modal->descRifiuto : QString()));
    nuovaScheda(0);
}

void SezRif::posizionaScheda()
{
    if (nav->Max() <= 0 || !modal) return;
    if (rw_->vaiA(modal->Key)) mostraScheda();
}

// ---------------------------------------------------------------- check and save

bool SezRif::controllaScheda()
{
    if (slt[0]->isEmpty() || codRifCorrente_.isEmpty()) {
        msgInfo(msgCodice);
        recordWindow::fuocoSenzaControllo(slt[0]);
        return false;
    }
    bool stato = false;
    for (QCheckBox *c : chk) stato = stato || c->isChecked();
    if (!stato) {
        msgInfo(QStringLiteral("Attenzione, selezionare almeno uno \"STATO FISICO\""));
        recordWindow::fuocoSenzaControllo(chk[0]);
        return false;
    }
    for (int i = 2; i <= 10; ++i)
        if (nullToCur(slt[size_t(i)]->value()) > ::Currency()) return true;
    return showMsg(QStringLiteral("Attenzione, nessuna quantità inserita, salvo lo stesso la scheda?"),
                   vbYesNo + vbQuestion + vbDefaultButton2) == vbYes;
}

SezRif::Esito SezRif::salvaScheda()
{
    // A sheet without an accepted code is never saved, and never reported as saved.
    if (!controllaScheda()) return Esito::Rifiutata;
    const bool nuovo = idRifCorrente_ == 0;
    const bool scritto = rw_->scrivi(nuovo, [&](Recordset &rs) {
        bool ok = true;
        if (nuovo) {
            ok = rs.setField(QStringLiteral("saID"), Value(qub ? qub->Sa1ID : 0)) && ok;
            ok = rs.setField(QStringLiteral("rifCod"), Value(codRifCorrente_)) && ok;
        }
        // Yes/No columns: -1 ticked, 0 not.
        for (const QCheckBox *c : chk)
            ok = rs.setField(c->property("DataField").toString(), Value(c->isChecked() ? -1 : 0)) && ok;
        ok = form()->saveRecord(rs) && ok;
        return ok;
    });
    if (!scritto) return Esito::Fallita;
    if (nuovo) {
        idRifCorrente_ = int(nullToLng(rw_->chiave()));
        rw_->aggiunta();
        abilitaModuli(true);
    }
    if (qub) qub->RifID = idRifCorrente_;
    form()->setModified(false);
    return Esito::Salvata;
}

bool SezRif::askSave() { return rw_->askSave(); }

void SezRif::segnaModifica()
{
    if (!form()->modified()) form()->setModified(true);
}

void SezRif::eliminaScheda()
{
    if (idRifCorrente_ == 0) return;
    if (!confermaElimina(QStringLiteral("scheda RIF e relativi moduli,"))) return;
    switch (rw_->elimina()) {
    case recordWindow::Eliminazione::Fallita: return;
    case recordWindow::Eliminazione::NessunaRiga: nuovaScheda(2); break;
    case recordWindow::Eliminazione::RigaSeguente: mostraScheda(); break;
    }
    recordWindow::fuocoSenzaControllo(slt[0]);
}

// --------------------------------------------------------------------- docking

void SezRif::pubblica()
{
    if (!qub) return;
    qub->RifID = idRifCorrente_;
    qub->RifCodice = codRifCorrente_;
    // As entered: the units are not converted.
    qub->RifRecup = nullToCur(slt[9]->value()) + nullToCur(slt[10]->value());
}

bool SezRif::apriModulo(int code)
{
    if (formAttivo == code) return false;
    if (code == 4 && idRifCorrente_ == 0) {
        if (salvaScheda() != Esito::Salvata) return false;
    }
    auto mostra = [](QWidget *w) {
        if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
        else w->show();
    };
    sheetDock::Crea crea;
    if (code == 80) {
        if (!modal) return false;
        crea = [this, mostra](sheetDock &d) -> QWidget * {
            auto *l = new listRif(*modal, &d);
            mostra(l);
            l->Visualizza(titoloLista, idRifCorrente_, sqlLista_, {Value(qub ? qub->Sa1ID : 0)});
            return l;
        };
    } else if (code == 90) {
        crea = [this, mostra](sheetDock &d) -> QWidget * {
            auto *t = new rifTree(&d);
            mostra(t);
            t->Visualizza(slt[0]->Text().trimmed());
            return t;
        };
    } else {
        sheetDock::Apertura apertura = sheetDock::modulo(QStringLiteral("RIF"), code);
        if (!apertura) return false;
        crea = [apertura, code](sheetDock &d) { return apertura(d, code); };
    }
    return dock_->apri(code, crea);
}

void SezRif::dopoSelettore(int code)
{
    if (modal && modal->Status && askSave()) {
        if (code == 80) {
            posizionaScheda();
        } else {
            slt[0]->setValue(Value(modal->codiceRifiuto));
            cercaScheda();
        }
    }
    slt[0]->SelectAll();
    recordWindow::fuocoSenzaControllo(slt[0]);
}

// ------------------------------------------------------------------------ events

void SezRif::comando(int index)
{
    // The module buttons and "Salva scheda" check the field being left first.
    const bool valida = index >= 3 && index != 8 && index != 9;
    if (valida) {
        if (!form()->validating() && !form()->validateActive()) return;
        // The check may have changed the sheet (another code typed: a new sheet), and
        // with it the buttons: a button it disabled does nothing.
        if (!slb[size_t(index)]->isEnabled()) return;
    }
    switch (index) {
    case 0:
        if (nav->Max() >= 2) apriModulo(80);
        break;
    case 1: apriModulo(90); break;
    case 2: rw_->chiudi(); break;
    case 3: apriModulo(1); break;
    case 4: apriModulo(3); break;
    case 5: apriModulo(2); break;
    case 6: {
        const QString avviso = avvisoImballaggiRaee(codRifCorrente_);
        if (!avviso.isEmpty()) showMsg(avviso, vbInformation);
        apriModulo(4);
        break;
    }
    case 7: salvaScheda(); break;
    case 8:
        if (askSave()) {
            nuovaScheda(2);
            recordWindow::fuocoSenzaControllo(slt[0]);
        }
        break;
    case 9: eliminaScheda(); break;
    case 10: apriModulo(5); break;
    default: break;
    }
}
