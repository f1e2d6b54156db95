#include "schedaCodice.h"
#include "legameColonna.h"
#include "strada.h"
#include "ordineTab.h"
#include "sheetDock.h"
#include "listRif.h"
#include "rifTree.h"
#include "hNav.h"
#include "recordWindow.h"
#include "slxForm.h"
#include "slxBindable.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "tastiComandi.h"
#include "mainForm.h"
#include "shellIcons.h"
#include "lookups.h"
#include "modMain.h"
#include "modFunz.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"

#include <QCheckBox>
#include "regoleFinestre.h"
#include <QMdiSubWindow>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

// The messages of the windows' rules (regoleFinestre.h), the same for RIF and INT.
const QString schedaCodice::msgCodice = regole::messaggio(regole::Tabella::SezRif, "rifCod", regole::Prova::Richiesto);
const QString schedaCodice::msgStato = regole::messaggio(regole::Tabella::SezRif, "sfSolidoP", regole::Prova::StatoFisico);

namespace {
constexpr int margine = 8;
constexpr int altezzaRiga = 23;
constexpr int altezzaCampo = 21;
constexpr int altezzaTestata = 72;

const char *const *colonneStato = regole::colonneStatoFisico;
const char *testiStato[7] = {"In polvere o polverulento", "Solido", "Fangoso", "Liquido", "Aeriforme",
                             "Vischioso sciropposo", "Altro"};

slxLabel *banda(QWidget *parent, const QString &nome)
{
    auto *b = new slxLabel(QString(), parent);
    b->setObjectName(nome);
    b->setAppearance(3);
    return b;
}

slxLabel *etichetta(QWidget *parent, const QString &testo)
{
    auto *l = new slxLabel(testo, parent);
    l->setMarginX(0);
    l->setMarginY(0);
    l->setPosition(1);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

schedaCodice::schedaCodice(const Tipo &tipo, QWidget *parent) : QWidget(parent), tipo_(tipo)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(imgMenu(tipo_.formId));
    formCorrente = tipo_.formId;
    formAttivo = 0;
}

schedaCodice::~schedaCodice() = default;

slxForm *schedaCodice::form() const { return rw_->form(); }
bool schedaCodice::modificata() const { return form()->modified(); }

// ------------------------------------------------------------------ the controls

void schedaCodice::costruisciTestata()
{
    sllTestata = banda(this, QStringLiteral("sllTestata"));
    auto *lc = etichetta(sllTestata, QStringLiteral("Codice rifiuto:"));
    lc->setGeometry(margine, 6, 100, altezzaCampo);
    slt.assign(2, nullptr);
    slt[0] = new slxText(sllTestata);
    slt[0]->setObjectName(QStringLiteral("slt0"));
    slt[0]->setAppearance(6);
    slt[0]->setCharacters(8);
    slt[0]->setMaxLength(6);
    slt[0]->setRequired(2);
    slt[0]->setMsgRequired(msgCodice);
    slt[0]->setAlignment(2);
    slt[0]->setGeometry(margine + 104, 6, 76, altezzaCampo);
    slb.assign(2, nullptr);
    const int immagini[2] = {tipo_.immagineLista, 22};
    const QString suggerimenti[2] = {tipo_.suggerimentoLista, QStringLiteral("Apre tabella rifiuti")};
    for (int i = 0; i < 2; ++i) {
        auto *b = new slxButton(QString(), sllTestata);
        b->setObjectName(QStringLiteral("slb%1").arg(i));
        b->setPicture(img16(immagini[i]).pixmap(16, 16));
        b->setToolTip(suggerimenti[i]);
        b->setGeometry(margine + 186 + i * (tastiComandi::larghezzaImmagine + 2), 5, tastiComandi::larghezzaImmagine, altezzaCampo + 2);
        slb[size_t(i)] = b;
    }
    nav = new hNav(sllTestata);
    nav->setObjectName(QStringLiteral("nav"));
    nav->setText(tipo_.testoNav);
    slt[1] = new slxText(sllTestata);
    slt[1]->setObjectName(QStringLiteral("slt1"));
    slt[1]->setLocked(true);
    slt[1]->setMaxLength(255);
    slt[1]->setMultiLine(1);
    slt[1]->setAppearance(6);
    slt[1]->move(margine, 36);

    sllStato = banda(this, QStringLiteral("sllStato"));
    auto *ts = etichetta(sllStato, QStringLiteral("STATO FISICO"));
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
    // The list and tree buttons are clicked, by the mouse or by their access key, where
    // the focus is (tastiComandi: they take none), never reached with Tab (a Tab onto them
    // would leave the code typed unchecked); the description, locked, takes no focus at
    // all. Neither they nor the navigator check the field being left.
    for (QWidget *w : {static_cast<QWidget *>(slb[0]), static_cast<QWidget *>(slb[1]), static_cast<QWidget *>(nav),
                       static_cast<QWidget *>(slt[1])})
        slxForm::setCausesValidation(w, false);
}

void schedaCodice::costruisciScheda()
{
    // Every command by its access key, the letters of the one table of the module and
    // sheet windows.
    tastiComandi::assegna(this);
    rw_ = new recordWindow(this, nav);
    rw_->navigatorValida = false;
    rw_->mostra = [this] { mostraScheda(); };
    rw_->nuova = [this] { nuovaScheda(0); };
    rw_->dopoSpostamento = [this] {
        slt[0]->SelectAll();
        recordWindow::fuocoSenzaControllo(slt[0]);
    };
    form()->save = [this] { return salvaScheda() == Esito::Salvata; };
    // The waste code names the sheet shown: another code typed is a move to its sheet.
    // Its check may ask the sheet's question: the code never moves on by itself at its
    // sixth digit, so the key that confirms it (Enter, Tab) is not taken as the answer.
    slt[0]->setProperty("qubChiave", true);
    slt[0]->setAutoTab(false);
    form()->validate = [this](QWidget *c, bool &cancel) {
        if (c && (c == slt[0] || slt[0]->isAncestorOf(c))) {
            cancel = !validaCodice();
            return;
        }
        form()->defaultValidate(c, cancel);
    };

    dock_ = new sheetDock(this);
    dock_->primaBanda = sllStato;
    dock_->daDisabilitare = {slb[0], slb[1], nav};
    dock_->codiciSelettori = {tipo_.codiceLista, tipo_.codiceAlbero};
    dock_->dopoSelettore = [this](int code) { dopoSelettore(code); };
}

int schedaCodice::disponiTestata(int y, int w)
{
    sllTestata->setGeometry(0, y, w, altezzaTestata);
    nav->setGeometry(w - 4 - 270, 4, 270, 26);
    slt[1]->setGeometry(margine, 34, w - margine - 4, 34);
    return altezzaTestata;
}

void schedaCodice::disponiBottoni(QWidget *barra, int y, int w, int altezza, QWidget *primo, QWidget *secondo,
                                  QWidget *terzo, QWidget *chiudi)
{
    barra->setGeometry(0, y, w, altezza);
    const int bw = primo->width();
    const int gap = (w - 2 * margine - 4 * bw) / 3;
    const int yb = (altezza - primo->height()) / 2;
    primo->move(margine, yb);
    secondo->move(margine + bw + gap, yb);
    terzo->move(margine + 2 * (bw + gap), yb);
    chiudi->move(w - margine - bw, yb);
}

bool schedaCodice::mostraNelFrame(int ricordato)
{
    if (mainForm *m = mainForm::instance()) {
        // The frame shows the sheet's own picture, not the program's.
        if (QMdiSubWindow *sub = m->mostraFiglio(this)) sub->setWindowIcon(windowIcon());
    } else {
        show();
    }
    dock()->dimensionaScheda();
    if (caricaSchede(ricordato)) return true;
    // Nothing typed in it: it closes without a question.
    form()->setModified(false);
    rw_->chiudi();
    return false;
}

int schedaCodice::disponiStato(int y, int w)
{
    // The boxes in a row after the title, wrapping when narrow.
    const int interno = w - 2 * margine;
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
    return sllStato->height();
}

bool schedaCodice::eventFilter(QObject *o, QEvent *e)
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

// ----------------------------------------------------------------------- opening

bool schedaCodice::caricaSchede(int ricordato)
{
    const int sa1 = qub ? qub->Sa1ID : 0;
    const QString &t = tipo_.tabella;
    const QString &k = tipo_.chiave;
    sqlLista_ = QStringLiteral("SELECT %1.%2, %1.rifCod, Rifiuti.rifDesc, Rifiuti.rifClass "
                               "FROM %1 INNER JOIN Rifiuti ON %1.rifCod = Rifiuti.rifCod "
                               "WHERE (%1.saID = ?) ORDER BY %1.rifCod, %1.%2")
                    .arg(t, k);
    if (!db) {
        nuovaScheda(0);
        return true;
    }
    return rw_->carica(db->qubCnn, QStringLiteral("SELECT * FROM %1 WHERE (saID = ?) ORDER BY rifCod, %2").arg(t, k),
                       {Value(sa1)}, t, k, ricordato != 0 ? Value(ricordato) : Value())
           >= 0;
}

// ------------------------------------------------------------ showing a sheet

void schedaCodice::mostraScheda()
{
    caricamento_ = true;
    const Recordset &rs = rw_->rs;
    idCorrente_ = int(nullToLng(rs.field(tipo_.chiave)));
    pubblicaId();
    codCorrente_ = nullToStr(rs.field(QStringLiteral("rifCod")));
    slt[0]->setValue(codCorrente_.isEmpty() ? Value() : Value(codCorrente_));
    // A code missing from the catalogue shows no description (not the last one found).
    if (modal && modal->getRifiuto(Value(codCorrente_)) == modalClass::Ricerca::Trovata)
        slt[1]->setValue(Value(modal->descRifiuto));
    else
        slt[1]->setValue(Value());
    // Yes/No columns as stored: one that is no number is held as read.
    for (QCheckBox *c : chk) legame::caricaSiNo(c, rs.field(c->property("DataField").toString()));
    form()->loadRecord(rs);
    mostraAltro();
    abilitaModuli(true);
    form()->setModified(false);
    caricamento_ = false;
}

void schedaCodice::nuovaScheda(int modo)
{
    caricamento_ = true;
    idCorrente_ = 0;
    if (modo == 0) {
        codCorrente_ = slt[0]->Text().trimmed();
    } else {
        codCorrente_.clear();
        slt[1]->setValue(Value());
        if (modo == 2) slt[0]->setValue(Value());
    }
    for (QCheckBox *c : chk) legame::caricaSiNo(c, Value(0));
    form()->blankRecord();
    abilitaModuli(false);
    nuovaAltro();
    form()->setModified(false);
    nav->setCaption(tipo_.msgNuova);
    caricamento_ = false;
}

// ----------------------------------------------------------------- the code field

bool schedaCodice::validaCodice()
{
    bool mod = false;
    if (!slt[0]->Match(mod)) return false;
    const QString codice = nullToStr(slt[0]->value());
    if (codice == codCorrente_) return true;
    // Another code leads to its sheet, read as one reading of the file taken first:
    // "Annulla" at the file in use keeps the code typed, not taken (checked again at the
    // next exit), and the sheet shown as it was.
    const Strada strada;
    if (!strada) {
        slt[0]->oldValue() = codCorrente_.isEmpty() ? Value() : Value(codCorrente_);
        slt[0]->SelectAll();
        return false;
    }
    const modalClass::Ricerca ricerca = modal ? modal->getRifiuto(Value(codice)) : modalClass::Ricerca::Assente;
    if (ricerca == modalClass::Ricerca::NonLetta) {
        // A catalogue that could not be read (told): the code is not said unknown, nor
        // taken; the next exit checks it again.
        slt[0]->oldValue() = codCorrente_.isEmpty() ? Value() : Value(codCorrente_);
        slt[0]->SelectAll();
        return false;
    }
    const bool trovato = ricerca == modalClass::Ricerca::Trovata;
    if (!trovato) msgInfo(QStringLiteral("Attenzione, codice rifiuto non trovato: ") + slt[0]->Text());
    if (!trovato || !rifiutoSelezionabile(codice, false)) {
        // A changed sheet is not dropped without its question.
        if (!askSave()) {
            slt[0]->setValue(codCorrente_.isEmpty() ? Value() : Value(codCorrente_));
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
        slt[0]->setValue(codCorrente_.isEmpty() ? Value() : Value(codCorrente_));
        slt[0]->SelectAll();
        return false;
    }
    cercaScheda();
    return true;
}

void schedaCodice::cercaScheda()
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
            if (showMsg(tipo_.msgPresente, vbYesNo + vbQuestion) == vbNo) {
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

void schedaCodice::posizionaScheda()
{
    if (nav->Max() <= 0 || !modal) return;
    if (rw_->vaiA(modal->Key)) mostraScheda();
}

// ---------------------------------------------------------------- check and save

bool schedaCodice::controllaCodice()
{
    if (slt[0]->isEmpty() || codCorrente_.isEmpty()) {
        msgInfo(msgCodice);
        recordWindow::fuocoSenzaControllo(slt[0]);
        return false;
    }
    return true;
}

bool schedaCodice::controllaStato()
{
    // A state held as read (a Yes/No that is no number) is no state left empty.
    for (QCheckBox *c : chk)
        if (c->isChecked() || legame::tenuto(c)) return true;
    msgInfo(msgStato);
    recordWindow::fuocoSenzaControllo(chk[0]);
    return false;
}

bool schedaCodice::scriviAltro(Recordset &rs)
{
    return form()->saveRecord(rs);
}

schedaCodice::Esito schedaCodice::salvaScheda()
{
    // A sheet without an accepted code is never saved, and never reported as saved.
    if (!controllaScheda()) return Esito::Rifiutata;
    const bool nuovo = idCorrente_ == 0;
    const bool scritto = rw_->scrivi(nuovo, [&](Recordset &rs) {
        bool ok = true;
        if (nuovo) {
            ok = rs.setField(QStringLiteral("saID"), Value(qub ? qub->Sa1ID : 0)) && ok;
            ok = rs.setField(QStringLiteral("rifCod"), Value(codCorrente_)) && ok;
        }
        // Yes/No columns: -1 ticked, 0 not, or as read while the box is.
        for (QCheckBox *c : chk) ok = rs.setField(c->property("DataField").toString(), legame::valoreSiNo(c)) && ok;
        ok = scriviAltro(rs) && ok;
        return ok;
    });
    if (!scritto) return Esito::Fallita;
    if (nuovo) {
        idCorrente_ = int(nullToLng(rw_->chiave()));
        rw_->aggiunta();
        abilitaModuli(true);
    }
    pubblicaId();
    form()->setModified(false);
    return Esito::Salvata;
}

bool schedaCodice::askSave() { return rw_->askSave(); }

void schedaCodice::segnaModifica()
{
    if (!form()->modified()) form()->setModified(true);
}

void schedaCodice::eliminaScheda()
{
    if (idCorrente_ == 0) return;
    if (!confermaElimina(tipo_.testoElimina)) return;
    switch (rw_->elimina()) {
    case recordWindow::Eliminazione::Fallita: return;
    case recordWindow::Eliminazione::NessunaRiga: nuovaScheda(2); break;
    case recordWindow::Eliminazione::RigaSeguente: mostraScheda(); break;
    }
    recordWindow::fuocoSenzaControllo(slt[0]);
}

// --------------------------------------------------------------------- docking

bool schedaCodice::apriFiglio(int code)
{
    if (formAttivo == code) return false;
    auto mostra = [](QWidget *w) {
        if (mainForm *m = mainForm::instance()) m->mostraFiglio(w);
        else w->show();
    };
    sheetDock::Crea crea;
    // The control being typed when the list or the table is asked for: it takes the keys
    // again, as the user left it, when they close without a choice.
    QWidget *fuoco = QApplication::focusWidget();
    fuocoAlSelettore_ = fuoco && isAncestorOf(fuoco) ? fuoco : nullptr;
    if (code == tipo_.codiceLista) {
        if (!modal) return false;
        crea = [this, mostra](sheetDock &d) -> QWidget * {
            auto *l = new listRif(*modal, &d);
            mostra(l);
            l->Visualizza(tipo_.titoloLista, idCorrente_, sqlLista_, {Value(qub ? qub->Sa1ID : 0)});
            return l;
        };
    } else if (code == tipo_.codiceAlbero) {
        crea = [this, mostra](sheetDock &d) -> QWidget * {
            auto *t = new rifTree(&d);
            mostra(t);
            t->Visualizza(slt[0]->Text().trimmed());
            return t;
        };
    } else {
        sheetDock::Apertura apertura = sheetDock::modulo(tipo_.sigla, code);
        if (!apertura) return false;
        crea = [apertura, code](sheetDock &d) { return apertura(d, code); };
    }
    return dock_->apri(code, crea);
}

void schedaCodice::dopoSelettore(int code)
{
    const QPointer<QWidget> lasciato = std::exchange(fuocoAlSelettore_, nullptr);
    if (!modal || !modal->Status) {
        // Nothing chosen (Annulla, Esc): the keys go on where they were typed, the text,
        // caret and selection as the user left them (a code partly typed takes its next
        // digits), checked when that control is left, as always.
        if (lasciato && lasciato->isVisible() && lasciato->isEnabled() && isAncestorOf(lasciato)) {
            if (auto *b = dynamic_cast<slxBindable *>(slxForm::bindableOwner(lasciato, this))) b->riprendiComeLasciato();
            recordWindow::fuocoSenzaControllo(lasciato);
            return;
        }
    } else if (askSave()) {
        if (code == tipo_.codiceLista) {
            posizionaScheda();
        } else {
            // A code from the tree is neither looked up again nor filtered.
            slt[0]->setValue(Value(modal->codiceRifiuto));
            cercaScheda();
        }
    }
    slt[0]->SelectAll();
    recordWindow::fuocoSenzaControllo(slt[0]);
}

bool schedaCodice::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QWidget::focusNextPrevChild(avanti);
}
