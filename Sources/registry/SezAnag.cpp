#include "SezAnag.h"
#include "legameColonna.h"
#include "strada.h"
#include "corpoScorrevole.h"
#include "recordWindow.h"
#include "SA2.h"
#include "listDic.h"
#include "appMain.h"
#include "mainForm.h"
#include "mainStartup.h"
#include "shellIcons.h"
#include "modMain.h"
#include "modFunz.h"
#include "modalClass.h"
#include "lookups.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "vb.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "tbButton.h"
#include "comboCom.h"
#include "hNav.h"
#include "slxForm.h"
#include "ordineTab.h"
#include "regoleFinestre.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>

const QString SezAnag::msgModificata = QStringLiteral("Attenzione, anagrafica modificata, vuoi salvarla?");
const QString SezAnag::msgDatiCambiati = QStringLiteral("Attenzione dati cambiati, vuoi salvarli?");

namespace {
// Layout in pixels.
constexpr int larghezza = 780;
constexpr int margine = 8;
constexpr int etichettaX = 12;
constexpr int campoX = 190;
constexpr int alto = 22;      // height of a field
constexpr int passo = 28;     // from one row to the next
constexpr int primaRiga = 24; // first row under a band's caption

// The fields of the table: kind (0 text, 1 date, 2 whole number), length or digits,
// accepted characters, required level and the column whose rule of the windows' table
// (regoleFinestre.h) gives the message of a required field.
struct Campo {
    int tipo;
    int lunghezza;
    int caratteri;
    int richiesto;
    const char *colonna;
};
const Campo campi[22] = {
    {0, 16, 10, 2, "codFisc"},
    {0, 60, 58, 1, "ragSoc"},
    {2, 9, 0, 0, nullptr},
    {0, 2, 58, 0, nullptr},
    {0, 30, 58, 1, "via"},
    {0, 6, 58, 0, nullptr},
    {0, 5, 40, 0, nullptr},
    {0, 5, 40, 0, nullptr},
    {0, 10, 56, 0, nullptr},
    {0, 6, 58, 1, "attIstat"},
    {2, 5, 0, 1, "Addetti"},
    {2, 2, 0, 0, nullptr},
    {0, 2, 58, 0, nullptr},
    {0, 30, 58, 1, "slVia"},
    {0, 6, 58, 0, nullptr},
    {0, 5, 56, 0, nullptr},
    {0, 5, 56, 0, nullptr},
    {0, 10, 56, 0, nullptr},
    {0, 25, 58, 1, "saCognome"},
    {0, 25, 58, 1, "saNome"},
    {1, 10, 0, 1, "saDataComp"},
    {1, 10, 0, 0, nullptr},
};

// The message of SA1's rule `prova` on `colonna`.
QString messaggio(const char *colonna, regole::Prova prova)
{
    return regole::messaggio(regole::Tabella::SezAnag, colonna, prova);
}

Value testoONull(const QString &s)
{
    return s.isEmpty() ? Value() : Value(s);
}

QString primi4(const Value &v)
{
    return vb::Left(nullToStr(v), 4);
}
} // namespace

// ============================================================================ window

SezAnag::SezAnag(QWidget *parent) : QWidget(parent)
{
    setClessidra(true);
    formCorrente = 1;
    setObjectName(QStringLiteral("SezAnag"));
    setWindowTitle(mainForm::titoloForm(1));
    setWindowIcon(imgMenu(1));
    costruisci();

    codFisc_ = qub ? qub->CodiceFiscale : QString();
    id_ = qub ? qub->Sa1ID : 0;
    letta_ = caricaDichiarazioni();
    setClessidra(false);
}

SezAnag::~SezAnag() = default;

QSize SezAnag::sizeHint() const { return naturale_.isValid() ? naturale_ : QWidget::sizeHint(); }

bool SezAnag::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
}

void SezAnag::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (sll.empty() || !corpo_) return;
    // The toolbar across the top, its "Chiudi" at the right end; the body below it.
    const int w = width();
    sll[0]->setGeometry(0, 0, w, sll[0]->height());
    tbb[5]->move(w - 6 - tbb[5]->width(), tbb[5]->y());
    corpo_->setGeometry(0, sll[0]->height(), w, qMax(0, height() - sll[0]->height()));
}

SezAnag *SezAnag::apri()
{
    auto *w = new SezAnag;
    if (!w->letta_) {
        // Declarations that could not be read are never shown as a new one.
        delete w;
        showLogo();
        return nullptr;
    }
    if (mainForm *m = mainForm::instance()) {
        m->mostraFiglio(w);
        corpoScorrevole::adattaAllArea(w, w->corpo_);
        centraForm(w);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    w->slt[0]->setFocus();
    return w;
}

slxForm *SezAnag::form() const { return rw_->form(); }
bool SezAnag::modificata() const { return rw_->form()->modified(); }

void SezAnag::costruisci()
{
    slt.assign(22, nullptr);
    cmbCom.assign(2, nullptr);
    chk.assign(2, nullptr);
    tbb.assign(9, nullptr);

    // Below the toolbar the body, which scrolls when the work area is lower than the
    // bands need: the bands 1 to 4 are built in it, at places counted from its top.
    corpo_ = new corpoScorrevole(this);
    QWidget *corpo = corpo_->corpo();
    auto banda = [this](QWidget *parent, const QString &caption, int y, int h) {
        auto *b = new slxLabel(caption, parent);
        b->setAppearance(9);
        b->setPosition(0);
        b->setMarginX(8);
        b->setMarginY(4);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setForeColor(QColor(0, 0, 128));
        b->setGeometry(margine, y, larghezza - 2 * margine, h);
        sll.push_back(b);
        return b;
    };
    // The bands write their captions in bold; what they hold is in the normal face
    // (a weight set explicitly, or the children would take the band's).
    QFont normale = font();
    normale.setBold(false);
    auto etichetta = [normale](QWidget *band, const QString &testo, int x, int y, int w) {
        auto *l = new slxLabel(testo, band);
        l->setFont(normale);
        l->setGeometry(x, y, w, alto);
        l->setMarginX(0);
        l->setMarginY(0);
        l->setPosition(1);
        return l;
    };
    auto campo = [this, normale](int i, QWidget *band, int x, int y, int w) {
        const Campo &c = campi[i];
        auto *t = new slxText(band);
        t->setFont(normale);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        if (c.tipo == 1) {
            t->setControlType(slxTextEngine::Data);
        } else if (c.tipo == 2) {
            t->setControlType(slxTextEngine::Intero);
            t->setIntDigits(c.lunghezza);
            t->setAlignment(1);
        } else {
            t->setMaxLength(c.lunghezza);
            t->setCharacters(c.caratteri);
        }
        t->setRequired(c.richiesto);
        if (c.colonna) t->setMsgRequired(messaggio(c.colonna, c.tipo == 1 ? regole::Prova::Data : regole::Prova::Richiesto));
        // A postcode filled in from the register is judged as typed.
        if (i == 6 || i == 15) t->setRegola(capFormaValida);
        t->setGeometry(x, y, w, alto);
        slt[size_t(i)] = t;
        return t;
    };
    auto bottone = [this, normale](int i, QWidget *parent, const QString &caption, int immagine, int x, int y, int w, int h) {
        auto *b = new tbButton(parent);
        b->setFont(normale);
        b->setObjectName(QStringLiteral("tbb%1").arg(i));
        b->setCaption(caption);
        b->setPicture(img16(immagine).pixmap(16, 16));
        b->setGeometry(x, y, w, h);
        // The toolbar does not run the exit check of the field being left.
        b->setCausesValidation(false);
        tbb[size_t(i)] = b;
        connect(b, &tbButton::Click, this, [this, i] { comando(i); });
        return b;
    };
    auto comune = [this, normale](int i, QWidget *band, int x, int y, int w, const QString &msg) {
        auto *c = new comboCom(band);
        c->setFont(normale);
        c->setObjectName(QStringLiteral("cmbCom%1").arg(i));
        c->setGeometry(x, y, w, alto + 2);
        c->Required = 1;
        c->MsgRequired = msg;
        cmbCom[size_t(i)] = c;
        return c;
    };
    auto casella = [this, normale](int i, QWidget *band, const QString &caption, int x, int y, int w) {
        auto *c = new QCheckBox(caption, band);
        c->setFont(normale);
        c->setObjectName(QStringLiteral("chk%1").arg(i));
        c->setLayoutDirection(Qt::RightToLeft);   // the caption before the box
        c->setGeometry(x, y, w, alto);
        c->installEventFilter(this);
        chk[size_t(i)] = c;
        return c;
    };

    // Band 0: the toolbar.
    const int hBar = 40;
    slxLabel *b0 = banda(this, QString(), 0, hBar);
    b0->setGeometry(0, 0, larghezza, hBar);
    b0->setAppearance(3);
    const int wb = 128;
    // Each command has its access key, the letter its caption underlines, out of the way
    // of the main window's menus (Alt+S, Alt+U, Alt+P) and of the fields' own keys; "Salva"
    // at the foot of the window is Alt+V.
    const char *captions[6] = {"&Nuova dic.", "Nuova U.&L.", "SA&1 anno prec.", "&Elimina U.L.", "&Riepilogo", "&Chiudi"};
    const int immagini[6] = {16, 15, 18, 7, 17, 2};
    for (int i = 0; i < 6; ++i) {
        const int x = i < 5 ? 6 + i * (wb + 4) : larghezza - 6 - 100;
        bottone(i, b0, QString::fromUtf8(captions[i]), immagini[i], x, 5, i < 5 ? wb : 100, 30);
    }

    // Band 1: the declarant.
    int y = 4;
    slxLabel *b1 = banda(corpo, QStringLiteral("Anno di dichiarazione: %1").arg(qub ? qub->AnnoDichiarazione() : 2025), y, primaRiga + 2 * passo + 6);
    etichetta(b1, QStringLiteral("Codice fiscale:"), etichettaX, primaRiga, campoX - etichettaX);
    campo(0, b1, campoX, primaRiga, 160);
    // The buttons that show a picture alone show their access key beside it, and say it in
    // their tool tip.
    const int wl = 40;
    auto lista = [](tbButton *b, const QString &testo, const QString &tasto) {
        b->setToolTipText(QStringLiteral("%1 (Alt+%2)").arg(testo, tasto));
        b->setTastoAccesso(tasto);
    };
    lista(bottone(6, b1, QString(), 23, campoX + 166, primaRiga - 2, wl, 26), QStringLiteral("Apre lista delle dichiarazioni inserite"),
          QStringLiteral("D"));
    lista(bottone(7, b1, QString(), 3, campoX + 168 + wl, primaRiga - 2, wl, 26), QStringLiteral("Apre lista delle anagrafiche"),
          QStringLiteral("A"));
    etichetta(b1, QStringLiteral("Nome o ragione sociale:"), etichettaX, primaRiga + passo, campoX - etichettaX);
    campo(1, b1, campoX, primaRiga + passo, 480);

    // Band 2: the local unit.
    y += b1->height() + 4;
    slxLabel *b2 = banda(corpo, QStringLiteral("Sezione unità locale"), y, primaRiga + 6 * passo + 4);
    int r = primaRiga;
    etichetta(b2, QStringLiteral("Numero iscrizione REA:"), etichettaX, r, campoX - etichettaX);
    slxText *rea = campo(2, b2, campoX, r, 100);
    rea->setShowThouSep(false);
    nav = new hNav(b2);
    nav->setFont(normale);
    nav->setObjectName(QStringLiteral("nav"));
    nav->setText(QStringLiteral("Unità locale"));
    nav->setGeometry(b2->width() - 300 - 10, 2, 300, 25);
    r += passo;
    etichetta(b2, QStringLiteral("Comune:"), etichettaX, r, campoX - etichettaX);
    comune(0, b2, campoX, r, 290, messaggio("comIstat", regole::Prova::Comune));
    etichetta(b2, QStringLiteral("Provincia:"), 500, r, 80);
    campo(3, b2, 600, r, 40);
    r += passo;
    etichetta(b2, QStringLiteral("Indirizzo:"), etichettaX, r, campoX - etichettaX);
    campo(4, b2, campoX, r, 290);
    etichetta(b2, QStringLiteral("Numero civico:"), 500, r, 100);
    campo(5, b2, 600, r, 70);
    r += passo;
    etichetta(b2, QStringLiteral("C.A.P.:"), etichettaX, r, campoX - etichettaX);
    campo(6, b2, campoX, r, 60);
    etichetta(b2, QStringLiteral("Prefisso e n° telefonico:"), 300, r, 180);
    campo(7, b2, 480, r, 60);
    campo(8, b2, 546, r, 124);
    r += passo;
    etichetta(b2, QStringLiteral("Codice ISTAT attività prevalente nell'unità locale:"), etichettaX, r, 360);
    campo(9, b2, 380, r, 90);
    lista(bottone(8, b2, QString(), 5, 476, r - 2, wl, 26), QStringLiteral("Apre lista delle attività economiche"),
          QStringLiteral("T"));
    r += passo;
    etichetta(b2, QStringLiteral("Totale addetti unità locale:"), etichettaX, r, campoX - etichettaX);
    campo(10, b2, campoX, r, 70);
    etichetta(b2, QStringLiteral("Mesi di attività nell'anno:"), 300, r, 180);
    campo(11, b2, 480, r, 40);
    casella(0, b2, QStringLiteral("Esportata:"), 600, r, 110);

    // Band 3: the registered office.
    y += b2->height() + 4;
    slxLabel *b3 = banda(corpo, QStringLiteral("Sede legale"), y, primaRiga + 3 * passo + 4);
    r = primaRiga;
    etichetta(b3, QStringLiteral("Comune:"), etichettaX, r, campoX - etichettaX);
    comune(1, b3, campoX, r, 290, messaggio("slComIstat", regole::Prova::Comune));
    etichetta(b3, QStringLiteral("Provincia:"), 500, r, 80);
    campo(12, b3, 600, r, 40);
    r += passo;
    etichetta(b3, QStringLiteral("Indirizzo:"), etichettaX, r, campoX - etichettaX);
    campo(13, b3, campoX, r, 290);
    etichetta(b3, QStringLiteral("Numero civico:"), 500, r, 100);
    campo(14, b3, 600, r, 70);
    r += passo;
    etichetta(b3, QStringLiteral("C.A.P.:"), etichettaX, r, campoX - etichettaX);
    campo(15, b3, campoX, r, 60);
    etichetta(b3, QStringLiteral("Prefisso e n° telefonico:"), 300, r, 180);
    campo(16, b3, 480, r, 60);
    campo(17, b3, 546, r, 124);
    // A link: its access key clicks it. Drawn in the links' blue, with the pointing hand,
    // not underlined whole: its key's letter shows underlined, as on every command, and its
    // tool tip names the key too.
    labCopy = new slxLabel(QStringLiteral("Copia &informazioni Unità locale"), b3);
    labCopy->setAccessoComeClic(true);
    labCopy->setToolTip(QStringLiteral("Copia informazioni Unità locale (Alt+I)"));
    labCopy->setFont(normale);
    labCopy->setObjectName(QStringLiteral("labCopy"));
    labCopy->setAlignment(1);
    labCopy->setMarginX(0);
    labCopy->setForeColor(QColor(0, 0, 255));
    labCopy->setCursor(Qt::PointingHandCursor);
    labCopy->setGeometry(b3->width() - 260, 3, 250, 18);
    connect(labCopy, &slxLabel::Click, this, [this] { copiaUnitaLocale(); });

    // Band 4: the legal representative.
    y += b3->height() + 4;
    slxLabel *b4 = banda(corpo, QStringLiteral("Rappresentante legale o suo delegato"), y, primaRiga + 3 * passo + 4);
    r = primaRiga;
    etichetta(b4, QStringLiteral("Cognome:"), etichettaX, r, campoX - etichettaX);
    campo(18, b4, campoX, r, 250);
    etichetta(b4, QStringLiteral("Nome:"), 460, r, 60);
    campo(19, b4, 520, r, 230);
    r += passo;
    etichetta(b4, QStringLiteral("Data:"), etichettaX, r, campoX - etichettaX);
    campo(20, b4, campoX, r, 100);
    casella(1, b4, QStringLiteral("Annulla e sostituisce la precedente del:"), 310, r, 330);
    campo(21, b4, 650, r, 100);
    r += passo;
    // Alt+S opens the main window's menu "Schede": "Salva" takes its V, as the modules' and
    // the sheets' "Salva ...".
    Salva = new slxButton(QStringLiteral("Sal&va"), b4);
    Salva->setFont(normale);
    Salva->setObjectName(QStringLiteral("Salva"));
    Salva->setPicture(img16(6).pixmap(16, 16));
    Salva->setGeometry(b4->width() - 130, r, 120, 30);
    y += b4->height() + margine;
    // As large as the bands need; lower where the work area is lower (the body scrolls,
    // the toolbar stays in sight).
    naturale_ = QSize(larghezza, hBar + y);
    setMinimumSize(larghezza / 2, hBar + 4 * passo);
    resize(naturale_);

    // The province abbreviations are shown, not typed.
    for (int i : {3, 12}) {
        slt[size_t(i)]->setLocked(true);
        slt[size_t(i)]->setAlignment(2);
    }
    slt[11]->setShowThouSep(false);
    // The activity code: digits only, shown in three pairs.
    slt[9]->setDisplayMask(QStringLiteral("!@@.@@.@@"));
    slt[9]->setAlignment(2);
    connect(slt[9], &slxText::KeyPress, this, [](int &k) {
        if (k >= 32 && (k < '0' || k > '9')) k = 0;
    });
    tbb[2]->setEnabled(db && db->oldDbOpened());

    // The record window: rows, navigator, questions, closing.
    rw_ = new recordWindow(this, nav);
    rw_->movePrompt = msgModificata;
    rw_->mostra = [this] { mostraScheda(); };
    rw_->nuova = [this] { nuovaScheda(false); };
    rw_->dopoSpostamento = [this] {
        recordWindow::fuocoSenzaControllo(slt[0]);
        slt[0]->SelectAll();
    };
    rw_->scarica = [] { showLogo(); };
    slxForm *f = rw_->form();
    f->setSaveButton(Salva);
    f->save = [this] { return !salvaScheda(); };
    f->validate = [this](QWidget *c, bool &cancel) { validaCampo(c, cancel); };
    // A way out first gives back a code typed over the declaration's own.
    f->primaDellaDomanda = [this] { return primaDellUscita(); };
    f->restaDopo = [this](bool annullato) { restaDopoUscita(annullato); };
    // The declarant's fiscal code names the declarations shown: another code typed is a
    // move to them, not a change of the one shown.
    slt[0]->setProperty("qubChiave", true);
    Salva->setEnabled(false);
    connect(Salva, &slxButton::Click, this, [this] {
        // What is typed and not yet taken in is checked first, wherever it is (the field
        // being left, a field the focus never entered: a postcode of the register its
        // check refuses), as every road that saves checks it.
        slxForm *f = rw_->form();
        if (!f->validating() && !f->validateActive()) return;
        salvaScheda();
    });

    connect(chk[0], &QCheckBox::toggled, this, [this](bool) { segnaModifica(); });
    connect(chk[1], &QCheckBox::toggled, this, [this](bool on) {
        annullamentoCambiato(on);
        segnaModifica();
    });
}

bool SezAnag::eventFilter(QObject *o, QEvent *e)
{
    // Enter on a check box moves to the next control, as in the fields.
    if ((o == chk[0] || o == chk[1]) && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            int keyAscii = 13;
            enterToTab(keyAscii);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// =================================================================== rows and entries

bool SezAnag::passaA(const QString &codice, int id, bool scartata)
{
    const QString codicePrima = codFisc_;
    const int idPrima = id_;
    codFisc_ = codice;
    id_ = id;
    if (caricaDichiarazioni()) return true;
    // Not read (told): the declaration shown before stays, as stored when its changes
    // were dropped by the question.
    codFisc_ = codicePrima;
    id_ = idPrima;
    if (scartata && id_ != 0 && rw_->vaiA(Value(id_))) mostraScheda();
    return false;
}

bool SezAnag::caricaDichiarazioni()
{
    if (!db) {
        nuovaScheda(false);
        return true;
    }
    // A code without declarations is a new one filled from the register: a register that
    // could not be read (told) takes nothing, the declaration shown before stays.
    if (modal && !codFisc_.isEmpty() && modal->getDitta(Value(codFisc_)) == modalClass::Ricerca::NonLetta) return false;
    return rw_->carica(db->qubCnn, QStringLiteral("SELECT * FROM SezAnag WHERE (CodFisc = ?) ORDER BY SaID"),
                       {testoONull(codFisc_)}, QStringLiteral("SezAnag"), QStringLiteral("saID"), Value(id_))
           >= 0;
}

void SezAnag::scriviComune(int i, const Value &prv, const Value &com, bool letto)
{
    comboCom *c = cmbCom[size_t(i)];
    if (letto) c->letValue(prv, com);
    else c->setValue(Value(qint64(nullToLng(prv)) * 1000 + nullToLng(com)));
    slt[i == 0 ? 3 : 12]->setValue(testoONull(c->Sigla()));
}

void SezAnag::mostraScheda()
{
    caricamento_ = true;
    nuovaDic_ = false;
    labCopy->setVisible(false);
    const Recordset &rs = rw_->rs;
    codFisc_ = nullToStr(rs.field(QStringLiteral("codFisc")));
    id_ = int(nullToLng(rs.field(QStringLiteral("saID"))));
    slt[0]->setValue(testoONull(codFisc_));
    slt[1]->setValue(rs.field(QStringLiteral("ragSoc")));
    slt[2]->setValue(rs.field(QStringLiteral("REA")));
    scriviComune(0, rs.field(QStringLiteral("prvIstat")), rs.field(QStringLiteral("comIstat")));
    slt[4]->setValue(rs.field(QStringLiteral("via")));
    slt[5]->setValue(rs.field(QStringLiteral("civico")));
    slt[6]->setValue(rs.field(QStringLiteral("cap")));
    slt[7]->setValue(rs.field(QStringLiteral("prefTel")));
    slt[8]->setValue(rs.field(QStringLiteral("telefono")));
    slt[9]->setValue(rs.field(QStringLiteral("attIstat")));
    slt[10]->setValue(rs.field(QStringLiteral("Addetti")));
    slt[11]->setValue(rs.field(QStringLiteral("Mesi")));
    scriviComune(1, rs.field(QStringLiteral("slPrvIstat")), rs.field(QStringLiteral("slComIstat")));
    slt[13]->setValue(rs.field(QStringLiteral("slVia")));
    slt[14]->setValue(rs.field(QStringLiteral("slCivico")));
    slt[15]->setValue(rs.field(QStringLiteral("slCap")));
    slt[16]->setValue(rs.field(QStringLiteral("slPrefTel")));
    slt[17]->setValue(rs.field(QStringLiteral("slTelefono")));
    slt[18]->setValue(rs.field(QStringLiteral("saCognome")));
    slt[19]->setValue(rs.field(QStringLiteral("saNome")));
    slt[20]->setValue(rs.field(QStringLiteral("saDataComp")));
    slt[21]->setValue(rs.field(QStringLiteral("saDataPrec")));
    // Exported (any ExpID but 0): the mark can be taken off; never exported: no mark.
    const Value exp = rs.field(QStringLiteral("ExpID"));
    const bool esportata = exp.isNull() || exp.toLong() != 0;
    chk[0]->setChecked(esportata);
    chk[0]->setEnabled(esportata);
    legame::caricaSiNo(chk[1], rs.field(QStringLiteral("saAnnulla")));
    // The annulment date takes an entry only beside the box ticked, whatever the row shown
    // before left (the box's own handler runs only when its state changes).
    slt[21]->setEnabled(chk[1]->isChecked());
    tbb[1]->setEnabled(true);
    tbb[3]->setEnabled(true);
    tbb[4]->setEnabled(true);
    rw_->form()->setModified(false);
    aggiornaDichiarazioneCorrente();
    caricamento_ = false;
}

void SezAnag::nuovaScheda(bool unitaLocale)
{
    caricamento_ = true;
    nuovaDic_ = !unitaLocale;
    bool trovata = false;
    if (unitaLocale) {
        nav->setCaption(QStringLiteral("Nuova unità locale"));
        labCopy->setVisible(false);
    } else {
        // A register that could not be read was told (caricaDichiarazioni looked the code up
        // first, and takes none it could not): nothing of it is shown.
        trovata = modal && modal->getDitta(testoONull(codFisc_)) == modalClass::Ricerca::Trovata;
        nav->setCaption(QStringLiteral("Nuova dichiarazione"));
        nav->setMax(0);
        nav->setValue(0);
        labCopy->setVisible(true);
        if (trovata) {
            slt[1]->setValue(modal->ragioneSociale());
            indirizzoDallaDitta(1, true);
        } else {
            slt[1]->setValue(Value());
            cmbCom[1]->setValue(Value(0));
            for (int i = 12; i <= 17; ++i) slt[size_t(i)]->setValue(Value());
        }
        slt[18]->setValue(Value());
        slt[19]->setValue(Value());
        slt[20]->setValue(Value(QDate::currentDate()));
        slt[21]->setValue(Value());
    }
    id_ = 0;
    slt[2]->setValue(Value(0));
    if (!unitaLocale && trovata) {
        // The local unit at the registered office of the firm.
        indirizzoDallaDitta(0, true);
    } else {
        cmbCom[0]->setValue(Value(0));
        for (int i = 3; i <= 8; ++i) slt[size_t(i)]->setValue(Value());
    }
    slt[9]->setValue(Value());
    slt[10]->setValue(Value(0));
    slt[11]->setValue(Value(12));
    chk[0]->setChecked(false);
    chk[0]->setEnabled(false);
    legame::caricaSiNo(chk[1], Value(0));
    slt[21]->setEnabled(false);
    tbb[1]->setEnabled(false);
    tbb[3]->setEnabled(false);
    tbb[4]->setEnabled(false);
    rw_->form()->setModified(false);
    caricamento_ = false;
}

void SezAnag::indirizzoDallaDitta(int i, bool tutto)
{
    // A new declaration takes the firm whole; the firm chosen again fills only what the
    // user has not typed (slxBindable::riempi), the postcode judged as typed either way.
    const auto metti = [tutto](slxBindable *campo, const Value &v) { return campo->riempi(v, tutto); };
    // The street, number, postcode, prefix and telephone of the block follow one another.
    const size_t via = i == 0 ? 4 : 13;
    // The place and its postcode go together: a municipality the user chose keeps the
    // postcode beside it.
    comboCom *comune = cmbCom[size_t(i)];
    if (metti(comune, Value(qint64(nullToLng(modal->istatProvincia())) * 1000 + nullToLng(modal->istatComune())))) {
        slt[i == 0 ? 3 : 12]->setValue(testoONull(comune->Sigla()));
        metti(slt[via + 2], modal->cap());
    }
    metti(slt[via], modal->via());
    metti(slt[via + 1], modal->civico());
    metti(slt[via + 3], modal->prefisso());
    metti(slt[via + 4], modal->telefono());
}

void SezAnag::annullamentoCambiato(bool ticked)
{
    if (!ticked) slt[21]->setValue(Value());
    slt[21]->setEnabled(ticked);
}

slxForm::Prima SezAnag::primaDellUscita()
{
    // A code typed over the declaration's own and not taken (the field names the
    // declarations shown: another code is a move, which a way out drops): the declaration's
    // own code shown again before the way out asks, its question standing over its own code
    // beside its own firm; "Annulla" gives the code typed back as the user left it.
    restituito_.dimentica();
    restituisciCodice(restituito_);
    return slxForm::Prima::Chiedi;
}

bool SezAnag::restituisciCodice(codiceRestituito &r)
{
    slxText *t = slt[0];
    if (codFisc_.isEmpty() || !t->entryPending() || t->Text().trimmed().toUpper() == codFisc_) return false;
    r.restituisci(t, [this] { mostraCodiceProprio(); });
    return true;
}

void SezAnag::mostraCodiceProprio()
{
    caricamento_ = true;
    slt[0]->setValue(testoONull(codFisc_));
    caricamento_ = false;
}

void SezAnag::restaDopoUscita(bool annullato)
{
    // "Sì" refused by a field's check: the declaration as the box showed it, the focus on the
    // field refused. "Annulla", or the file in use at the save: the code typed back.
    if (!annullato && rw_->form()->siRifiutato()) restituito_.dimentica();
    else restituito_.rimetti();
}

void SezAnag::segnaModifica()
{
    if (!caricamento_ && !rw_->form()->modified()) rw_->form()->setModified(true);
}

bool SezAnag::askSave()
{
    return rw_->askSave();
}

// ====================================================================== field checks

bool SezAnag::richiestoDaChiedere(QWidget *) const
{
    // A new entry nothing has been typed in yet: there is nothing to protect, whatever
    // the focus goes to. (Going back up the form asks for no empty field in any window:
    // the form's own rule, slxForm.)
    slxForm *f = rw_->form();
    return !(id_ == 0 && !f->modified() && f->entrateInSospeso(true).isEmpty());
}

void SezAnag::validaCampo(QWidget *control, bool &cancel)
{
    // Only leaving a field on the way on, in a declaration being typed, leaves the
    // declaration: then a required field left empty is asked for. Back up the form, or on
    // a new entry nothing has been typed in, it is not (the check before saving asks for
    // every one); what was typed is checked all the same.
    const bool richiesto = richiestoDaChiedere(control);
    for (int i = 0; i < 2; ++i) {
        if (control != cmbCom[size_t(i)]) continue;
        comboCom *c = cmbCom[size_t(i)];
        bool cambiato = false;
        const int livello = c->Required;
        if (!richiesto) c->Required = 0;
        const bool preso = c->Match(cambiato);
        c->Required = livello;
        if (!preso) {
            cancel = true;
            return;
        }
        if (cambiato) {
            segnaModifica();
            slt[i == 0 ? 3 : 12]->setValue(testoONull(cmbCom[size_t(i)]->Sigla()));
            slt[i == 0 ? 6 : 15]->setValue(testoONull(cmbCom[size_t(i)]->cap()));
        }
        return;
    }
    const auto it = std::find(slt.begin(), slt.end(), control);
    if (it == slt.end()) return;
    const int i = int(it - slt.begin());
    slxText *t = *it;
    // What the user leaves in the code: what comes back when its road stops.
    const slxForm::Lasciato lasciato = i == 0 ? slxForm::comeLasciato(t) : slxForm::Lasciato{};
    bool cambiato = false;
    const int livello = t->Required();
    if (!richiesto) t->setRequired(0);
    const bool preso = t->Match(cambiato);
    t->setRequired(livello);
    if (!preso) {
        cancel = true;
        return;
    }
    if (!cambiato) return;

    switch (i) {
    case 0: {
        if (!controllaCodFisc(t->value(), false, false)) {
            // Refused: checked again at the next exit.
            t->oldValue() = Value();
            cancel = true;
            break;
        }
        // Another code is a move to its declarations, read as one reading of the file
        // taken first ("Annulla" at the file in use: the code typed is not taken, the
        // declaration shown stays). The changes, and what is typed and not yet taken in,
        // are asked about first; Yes checks what is typed (a refused value stays
        // refused), then saves. While the file and the question are asked, the field shows
        // the declaration's own code beside its own firm, the one "Sì" stores it under.
        const QString codice = nullToStr(t->value()).trimmed().toUpper();
        codiceRestituito digitato;
        digitato.restituisci(t, lasciato, [this] { mostraCodiceProprio(); });
        // The code typed back as the user left it, its caret where it was, not taken: the
        // next exit asks again.
        auto rimetti = [this, t, &digitato] {
            digitato.rimetti();
            rw_->form()->fuocoAltrove();
            recordWindow::fuocoSenzaControllo(t);
        };
        // Where the user was going (the field Tab or a click took the focus to): a save of the
        // question puts the focus on the code; the move that goes on gives it back there.
        const QPointer<QWidget> verso = QApplication::focusWidget();
        const Strada strada;
        const slxForm::Uscita uscita =
            strada ? rw_->form()->primaDiSpostare(msgDatiCambiati) : slxForm::Uscita::Resta;
        if (uscita == slxForm::Uscita::Resta) {
            // The code typed is not taken. "Sì" refused by a field's check: the declaration
            // as it was, its own code shown, the code typed dropped, the focus on the field
            // refused. Otherwise ("Annulla", the file in use): the code typed back.
            if (!(strada && rw_->form()->siRifiutato())) rimetti();
            cancel = true;
            return;
        }
        if (!passaA(codice, 0, uscita == slxForm::Uscita::Scartata)) {
            rimetti();
            cancel = true;
            return;
        }
        caricamento_ = true;
        t->setValue(testoONull(codFisc_));
        caricamento_ = false;
        if (uscita == slxForm::Uscita::Salvata && verso && verso != QApplication::focusWidget() && verso->isVisible()
            && verso->isEnabled() && isAncestorOf(verso))
            recordWindow::fuocoSenzaControllo(verso);
        break;
    }
    case 10:
        if (t->value().toLong() > 99
            && showMsg(QStringLiteral("Attenzione, verificare numero addetti."), vbYesNo + vbQuestion) == vbYes)
            cancel = true;
        break;
    case 11: {
        if (!regole::mesiValidi(t->value())) {
            msgInfo(messaggio("Mesi", regole::Prova::Mesi));
            t->oldValue() = Value(0);
            cancel = true;
        }
        break;
    }
    case 9:
        // The code as committed (six characters), not the text shown through the mask.
        if (!esisteAttivita(nullToStr(t->value()))) {
            msgInfo(QStringLiteral("Attenzione, codice Istat Attività errato."));
            t->oldValue() = Value();
            cancel = true;
        }
        break;
    case 20:
        if (!t->value().isNull() && qub && t->value().toDate().year() != qub->AnnoElaborazione()
            && showMsg(QStringLiteral("Attenzione, verificare la data della dichiarazione."), vbYesNo + vbQuestion) == vbYes)
            cancel = true;
        break;
    case 6:
    case 15:
        if (!controllaCap(t->value())) cancel = true;
        break;
    default:
        break;
    }
    if (cancel) {
        // The value whole selected, at once: a field being left gets the focus back with it
        // so (the form's refusal), one checked where it stands (a save) selects it now;
        // never later, over what the user has typed on meanwhile.
        if (t->engine().hasFocus()) t->SelectAll();
        return;
    }
    if (i != 0) segnaModifica();
}

bool SezAnag::controllaScheda()
{
    auto manca = [](QWidget *w, const QString &msg) {
        msgInfo(msg.isEmpty() ? slxTextEngine::defaultMsgRequired : msg);
        w->setFocus();
        return false;
    };
    auto vuoto = [&](int i) {
        slxText *t = slt[size_t(i)];
        return t->isEmpty() ? !manca(t, t->MsgRequired()) : false;
    };
    auto senzaComune = [&](int i) {
        comboCom *c = cmbCom[size_t(i)];
        return c->senzaComune() ? !manca(c, c->MsgRequired) : false;
    };
    // The fiscal code first: a new entry may have been typed without it (its field is not
    // asked for while nothing has been typed, nor on the way back up the form).
    if (vuoto(0) || vuoto(1) || senzaComune(0) || vuoto(4) || vuoto(9) || vuoto(10) || vuoto(11) || senzaComune(1) || vuoto(13)
        || vuoto(18) || vuoto(19) || vuoto(20))
        return false;
    if (chk[1]->isChecked()) {
        if (slt[21]->isEmpty())
            return manca(slt[21], messaggio("saDataPrec", regole::Prova::Data));
        // Two days compared; a value another tool stored that names none is the
        // verification's to tell.
        const QDate precedente = slt[21]->value().toDate(), compilazione = slt[20]->value().toDate();
        if (precedente.isValid() && compilazione.isValid() && precedente > compilazione)
            return manca(slt[21], messaggio("saDataPrec", regole::Prova::NonDopo));
    }
    return true;
}

bool SezAnag::salvaScheda()
{
    if (!controllaScheda()) {
        rw_->form()->fuocoAltrove();
        return true;
    }
    const bool nuovo = id_ == 0;
    const bool nuovaDichiarazione = nuovo && nuovaDic_;
    const QString codice = nullToStr(slt[0]->value()).trimmed().toUpper();
    // Unticked by the user (the box is enabled only on a declaration exported when it
    // was shown): no longer exported. Otherwise the mark is not this window's to write:
    // an export run of another program may have set it since the window read the row.
    const bool azzeraEsportata = !chk[0]->isChecked() && (nuovo || chk[0]->isEnabled());
    const bool scritto = rw_->scrivi(nuovo, [&](Recordset &r) {
        bool ok = true;
        auto set = [&](const char *colonna, const Value &v) { ok = r.setField(QString::fromLatin1(colonna), v) && ok; };
        // A text as stored when it says what the field holds (blanks around it, an empty text
        // for none); a number as the field hands it back (as read, or the user's).
        auto setTesto = [&](const char *colonna, int i) {
            ok = r.setFieldSeDiverso(QString::fromLatin1(colonna), strToNull(slt[size_t(i)]->value())) && ok;
        };
        auto numero = [&](int i) { return slt[size_t(i)]->value(); };
        auto setCodice = [&](const char *colonna, const Value &v) { ok = r.setFieldSeDiverso(QString::fromLatin1(colonna), v) && ok; };
        if (nuovo) {
            set("codFisc", testoONull(codice));
            set("saAnno", Value(qub ? qub->AnnoDichiarazione() : 2025));
        }
        setTesto("ragSoc", 1);
        set("REA", numero(2));
        setCodice("prvIstat", cmbCom[0]->valoreProvincia());
        setCodice("comIstat", cmbCom[0]->valoreComune());
        setTesto("via", 4);
        setTesto("civico", 5);
        setTesto("cap", 6);
        setTesto("prefTel", 7);
        setTesto("telefono", 8);
        setTesto("attIstat", 9);
        set("Addetti", numero(10));
        set("Mesi", numero(11));
        setCodice("slPrvIstat", cmbCom[1]->valoreProvincia());
        setCodice("slComIstat", cmbCom[1]->valoreComune());
        setTesto("slVia", 13);
        setTesto("slCivico", 14);
        setTesto("slCap", 15);
        setTesto("slPrefTel", 16);
        setTesto("slTelefono", 17);
        setTesto("saCognome", 18);
        setTesto("saNome", 19);
        set("saDataComp", slt[20]->value());
        set("saDataPrec", slt[21]->value());
        if (azzeraEsportata) set("ExpID", Value(0));
        set("saAnnulla", legame::valoreSiNo(chk[1]));
        return ok;
    });
    // A failed write: the error box has been shown; the entry stays as typed and
    // still to be saved.
    if (!scritto) return true;
    if (azzeraEsportata) {
        // The declaration is no longer exported: its box shows so at once, as when the row
        // is shown again (unticked, and closed: only an export sets the mark).
        caricamento_ = true;
        chk[0]->setChecked(false);
        chk[0]->setEnabled(false);
        caricamento_ = false;
    }

    if (!nuovo) {
        aggiornaDichiarazioneCorrente();
    } else {
        id_ = int(nullToLng(rw_->chiave()));
        codFisc_ = codice;
        // A new declaration: the rows of its fiscal code are read again, the new one last
        // among them. Not read (told): the row just written stays the one shown, the last.
        if (!nuovaDichiarazione || !caricaDichiarazioni()) {
            aggiornaDichiarazioneCorrente();
            rw_->aggiunta();
            tbb[1]->setEnabled(true);
            tbb[3]->setEnabled(true);
            tbb[4]->setEnabled(true);
        }
        labCopy->setVisible(false);
    }
    recordWindow::fuocoSenzaControllo(slt[0]);
    rw_->form()->setModified(false);
    return false;
}

void SezAnag::aggiornaDichiarazioneCorrente()
{
    QString testo;
    if (id_ != 0)
        testo = testoDichiarante(slt[1]->Text(), slt[4]->Text(), slt[5]->Text(), cmbCom[0]->Text(), slt[3]->Text());
    if (sviluppo && db) testo += QStringLiteral("  << ") + db->qubDbFilename;
    if (mainForm *m = mainForm::instance()) m->setPanelText(2, testo);
    if (qub && qub->Sa1ID != id_) {
        qub->Sa1ID = id_;
        qub->CodiceFiscale = codFisc_;
        qub->RifID = 0;
        qub->IntID = 0;
        if (mainForm *m = mainForm::instance()) m->abilitaMenu();
    }
}

datiStampaRiepilogo SezAnag::intestazioneRiepilogo() const
{
    datiStampaRiepilogo d;
    d.ragioneSociale = slt[1]->Text();
    d.comune = cmbCom[0]->Text();
    d.sigla = slt[3]->Text();
    d.via = slt[4]->Text();
    d.civico = slt[5]->Text();
    d.cap = slt[6]->Text();
    return d;
}

// ========================================================================= commands

void SezAnag::comando(int index)
{
    switch (index) {
    case 0: nuovaDichiarazione(); break;
    case 1: nuovaUnitaLocale(); break;
    case 2: copiaAnnoPrecedente(); break;
    case 3: eliminaScheda(); break;
    case 4: mostraRiepilogo(); break;
    case 5: rw_->chiudi(); break;
    case 6: listaDichiarazioni(); break;
    case 7: listaDitte(); break;
    case 8: listaAttivita(); break;
    default: break;
    }
}

void SezAnag::nuovaDichiarazione()
{
    if (!askSave()) return;
    codFisc_.clear();
    slt[0]->setValue(Value());
    nuovaScheda(false);
    recordWindow::fuocoSenzaControllo(slt[0]);
}

void SezAnag::nuovaUnitaLocale()
{
    bool scartata = false;
    if (!rw_->askSave(&scartata)) return;
    // The new unit keeps the declarant's fields, the registered office and the legal
    // representative of the unit shown: after No they are the stored ones, not what was
    // typed and dropped.
    if (scartata && id_ != 0) mostraScheda();
    nuovaScheda(true);
    // The new unit comes after the stored ones: the navigator leads back to them.
    rw_->dopoLUltima();
    recordWindow::fuocoSenzaControllo(slt[1]);
}

void SezAnag::listaDichiarazioni()
{
    // The list and the declaration chosen there, one road.
    const Strada strada;
    if (!strada) return;
    if (modal && modal->showDichiarazioni(id_, codFisc_) && modal->Key.toLong() != id_) {
        // Cancel stays on the declaration shown, with the focus given back by the
        // question where the user left it.
        bool scartata = false;
        if (!rw_->askSave(&scartata)) return;
        if (!passaA(nullToStr(modal->Codice), int(modal->Key.toLong()), scartata)) return;
    }
    slt[1]->SelectAll();
    recordWindow::fuocoSenzaControllo(slt[0]);
}

void SezAnag::listaDitte()
{
    // A code typed over the declaration's own and not taken is not the declaration's: while
    // the file and the list are asked for, the field shows the declaration's own code; the
    // code typed comes back as the user left it when no firm is chosen or the road stops.
    codiceRestituito digitato;
    restituisciCodice(digitato);
    auto rimetti = [&digitato] { digitato.rimetti(); };
    const Strada strada;
    if (!strada || !modal || !modal->showDitte(testoONull(codFisc_))) {
        rimetti();
        return;
    }
    const QString scelto = nullToStr(modal->CodiceFiscale());
    if (scelto != codFisc_) {
        // Cancel: as for the list of declarations.
        bool scartata = false;
        if (!rw_->askSave(&scartata)) {
            if (!rw_->form()->siRifiutato()) rimetti();
            return;
        }
        if (!passaA(scelto, id_, scartata)) {
            rimetti();
            return;
        }
        slt[0]->setValue(testoONull(codFisc_));
        labCopy->setVisible(false);
    } else {
        // The firm shown, chosen: shown as the register has it now (it may have been
        // corrected there since), its name and registered office, and on a new declaration
        // the local unit it filled; a change when that changes what the window shows.
        auto mostrato = [this] {
            QStringList t{QString::number(cmbCom[0]->Value()), QString::number(cmbCom[1]->Value())};
            for (int i : {1, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17}) t << slt[size_t(i)]->Text();
            return t;
        };
        // What the user typed or chose stays: the firm fills only the other fields.
        const QStringList prima = mostrato();
        caricamento_ = true;
        slt[1]->riempi(modal->ragioneSociale());
        indirizzoDallaDitta(1, false);
        if (id_ == 0 && nuovaDic_) indirizzoDallaDitta(0, false);
        caricamento_ = false;
        if (mostrato() != prima) segnaModifica();
    }
    slt[1]->SelectAll();
    recordWindow::fuocoSenzaControllo(slt[1]);
}

void SezAnag::listaAttivita()
{
    if (slt[0]->isEmpty()) return;
    const QString mostrato = nullToStr(slt[9]->value());
    if (modal && modal->showAttEco(mostrato)) {
        const QString scelto = nullToStr(modal->Key);
        // A code typed and refused is still on screen over the value held: the pick
        // replaces it even when it is the value held.
        if (scelto != mostrato || slt[9]->entryPending()) {
            slt[9]->setValue(testoONull(scelto));
            slt[9]->segnaDellUtente();
            segnaModifica();
        }
    }
    slt[9]->setFocus();
}

void SezAnag::mostraRiepilogo()
{
    // The counts are read as one reading of the file, taken before the window opens.
    const Strada strada;
    if (!strada) return;
    SA2 f(intestazioneRiepilogo(), mainForm::instance());
    if (f.letto()) eseguiModale(&f);
}

void SezAnag::copiaAnnoPrecedente()
{
    if (!modal || !db) return;
    if (!modal->showDichiarazioni(-1, codFisc_)) return;
    const qint64 chiave = modal->Key.toLong();
    // The declaration chosen, as the list read it before it closed (a file in use was tried
    // again there, the list open on the row); read here when the list did not read it. A
    // read given up (told) leaves everything as it was: nothing is asked, nothing copied.
    listDic::RigaPrecedente riga;
    if (!listDic::prendiLetta(chiave, riga)) riga = listDic::leggiPrecedente(chiave);
    if (riga.esito == listDic::RigaPrecedente::Annullata) return;
    if (!askSave()) return;
    // An empty new declaration (the field too: no code is shown that the entry has not).
    codFisc_.clear();
    slt[0]->setValue(Value());
    nuovaScheda(false);
    labCopy->setVisible(false);
    if (riga.esito == listDic::RigaPrecedente::Assente) {
        showMsg(QStringLiteral("Errore apertura database dichiarazioni anno precedente"), vbCritical);
        return;
    }
    const auto v = [&riga](const char *c) { return riga.colonna(QString::fromLatin1(c)); };
    caricamento_ = true;
    codFisc_ = nullToStr(v("codFisc"));
    slt[0]->setValue(testoONull(codFisc_));
    slt[1]->setValue(v("ragSoc"));
    slt[2]->setValue(Value(nullToLng(v("REA"))));
    const auto ul = comuneConvertito(v("prvIstat"), v("comIstat"), v("cap"));
    scriviComune(0, ul[0], ul[1], false);
    slt[6]->setValue(ul[2].isNull() ? Value() : Value(nullToStr(ul[2])));
    const auto sl = comuneConvertito(v("slPrvIstat"), v("slComIstat"), v("slCap"));
    scriviComune(1, sl[0], sl[1], false);
    slt[15]->setValue(sl[2].isNull() ? Value() : Value(nullToStr(sl[2])));
    slt[4]->setValue(v("via"));
    slt[5]->setValue(v("civico"));
    slt[7]->setValue(testoONull(primi4(v("prefTel"))));
    slt[8]->setValue(v("telefono"));
    slt[9]->setValue(v("attIstat"));
    slt[10]->setValue(Value(nullToLng(v("Addetti"))));
    slt[13]->setValue(v("slVia"));
    slt[14]->setValue(v("slCivico"));
    slt[16]->setValue(testoONull(primi4(v("slPrefTel"))));
    slt[17]->setValue(v("slTelefono"));
    slt[18]->setValue(v("saCognome"));
    slt[19]->setValue(v("saNome"));
    caricamento_ = false;
    recordWindow::fuocoSenzaControllo(slt[1]);
    // The copy is a change to be saved.
    rw_->form()->setModified(true);
}

void SezAnag::eliminaScheda()
{
    if (!confermaElimina(QStringLiteral("dichiarazione corrente"))) return;
    switch (rw_->elimina()) {
    case recordWindow::Eliminazione::Fallita:
        // The row is still there: nothing changes on screen.
        return;
    case recordWindow::Eliminazione::RigaSeguente:
        mostraScheda();
        break;
    case recordWindow::Eliminazione::NessunaRiga:
        codFisc_.clear();
        slt[0]->setValue(Value());
        nuovaScheda(false);
        break;
    }
    recordWindow::fuocoSenzaControllo(slt[0]);
    aggiornaDichiarazioneCorrente();
}

bool SezAnag::prendiUnitaLocale()
{
    // The field of the local unit being typed, and its municipality typed and left for a
    // control that does not check it, are taken in by their own checks, as leaving them
    // would: the municipality brings its province and C.A.P. with it.
    QWidget *fuoco = QApplication::focusWidget();
    const auto inCorso = [fuoco](QWidget *c) { return c == fuoco || c->isAncestorOf(fuoco); };
    comboCom *comune = cmbCom[0];
    if (!comune->prendiDigitato()) {
        // Refused: the box has said why, or the list of the places the text begins opens
        // once the reason is read; the user is back in the box, what was typed selected.
        if (!inCorso(comune)) recordWindow::fuocoSenzaControllo(comune);
        if (const QString motivo = comune->motivoRifiuto(); !motivo.isEmpty()) msgInfo(motivo);
        return false;
    }
    for (int i = 4; i <= 8; ++i) {
        slxText *t = slt[size_t(i)];
        // A text the window put in as typed (a C.A.P. of the register its check refuses)
        // is copied as it stands, judged in its copy as in the original.
        if (!inCorso(t) || !t->entryPending()) continue;
        if (!rw_->form()->esegui(t)) return false;
    }
    return true;
}

void SezAnag::copiaUnitaLocale()
{
    if (!prendiUnitaLocale()) return;
    // The user's own copy: what it writes is his, as typed (the firm chosen again fills
    // nothing over it).
    cmbCom[1]->setValue(Value(cmbCom[0]->Value()));
    cmbCom[1]->segnaDellUtente();
    for (int i = 0; i < 6; ++i) {
        slxText *da = slt[size_t(3 + i)], *a = slt[size_t(12 + i)];
        a->setValue(da->value());
        // What the field shows as typed and not taken in (a postcode of the register its
        // check refuses) is copied as typed: the copy is judged as the original is.
        if (da->entryPending()) a->mostraComeDigitato(da->Text());
        a->segnaDellUtente();
    }
}
