#include "Registra.h"
#include "mainForm.h"
#include "Logo.h"
#include "shellIcons.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "recordset.h"
#include "modFunz.h"
#include "errinfo.h"
#include "dbbuild.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxForm.h"
#include "comboCom.h"
#include "ordineTab.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QApplication>
#include <algorithm>

namespace {
// Layout in pixels: captions in the first column, fields from `campoX`.
constexpr int margine = 12;
constexpr int campoX = 180;
constexpr int riga = 30;
constexpr int altezzaCampo = 22;
constexpr int larghezza = 570;

// Characters accepted by the fields (bit set of the entry field): 10 capitals and
// digits, 58 capitals, digits, blank and other signs (small letters typed become
// capitals), 40 digits and other signs, 56 digits, blank and other signs, 63 all.
struct Campo { int maxLength; int characters; };
constexpr Campo campi[9] = {{16, 10}, {60, 58}, {2, 58}, {30, 58}, {6, 58}, {5, 40}, {5, 40}, {10, 56}, {60, 63}};
}

Registra::Registra(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Registrazione dati utente"));
    formCorrente = 103;
    clessidraPrima_ = setClessidra(true);

    form_ = new slxForm(this);

    auto etichetta = [this](const QString &testo, int x, int y, int w) {
        auto *l = new slxLabel(testo, this);
        l->setGeometry(x, y, w, altezzaCampo);
        l->setMarginX(0);
        l->setPosition(1);
        lbl.push_back(l);
        return l;
    };
    auto campo = [this](int i, int x, int y, int w) {
        auto *t = new slxText(this);
        t->setObjectName(QStringLiteral("slt%1").arg(i));
        t->setAppearance(6);
        t->setMaxLength(campi[i].maxLength);
        t->setCharacters(campi[i].characters);
        t->setGeometry(x, y, w, altezzaCampo);
        slt[size_t(i)] = t;
        return t;
    };

    // Created in tab order.
    slt.assign(9, nullptr);
    int y = margine;
    etichetta(QStringLiteral("Codice fiscale:"), margine, y, campoX - margine);
    campo(0, campoX, y, 150);
    y += riga;
    etichetta(QStringLiteral("Nome o ragione sociale:"), margine, y, campoX - margine);
    campo(1, campoX, y, larghezza - margine - campoX);
    y += riga;
    etichetta(QStringLiteral("Comune:"), margine, y, campoX - margine);
    cmbCom = new comboCom(this);
    cmbCom->setObjectName(QStringLiteral("cmbCom"));
    cmbCom->setGeometry(campoX, y, 250, altezzaCampo + 2);
    etichetta(QStringLiteral("Prov.:"), campoX + 265, y, 50);
    campo(2, larghezza - margine - 40, y, 40);
    y += riga;
    etichetta(QStringLiteral("Via:"), margine, y, campoX - margine);
    campo(3, campoX, y, 250);
    etichetta(QStringLiteral("Civico:"), campoX + 265, y, 50);
    campo(4, larghezza - margine - 70, y, 70);
    y += riga;
    etichetta(QStringLiteral("C.A.P.:"), margine, y, campoX - margine);
    campo(5, campoX, y, 60);
    y += riga;
    etichetta(QStringLiteral("Prefisso e N° telefonico:"), margine, y, campoX - margine);
    campo(6, campoX, y, 60);
    campo(7, campoX + 70, y, 110);
    y += riga;
    etichetta(QStringLiteral("E-Mail:"), margine, y, campoX - margine);
    campo(8, campoX, y, larghezza - margine - campoX);
    y += riga + 6;

    chkImport = new QCheckBox(QStringLiteral("Importa anagrafiche anno precedente"), this);
    chkImport->setObjectName(QStringLiteral("chkImport"));
    chkImport->setGeometry(campoX, y, larghezza - margine - campoX, altezzaCampo);
    chkImport->setVisible(false);
    chkImport->installEventFilter(this);
    y += riga + 6;

    slb = {new slxButton(QStringLiteral("Registra"), this), new slxButton(QStringLiteral("Chiudi"), this)};
    slb[0]->setObjectName(QStringLiteral("slb0"));
    slb[1]->setObjectName(QStringLiteral("slb1"));
    slb[0]->setPicture(img16(3).pixmap(16, 16));
    slb[1]->setPicture(img16(2).pixmap(16, 16));
    slb[1]->setGeometry(larghezza - margine - 100, y, 100, 30);
    slb[0]->setGeometry(larghezza - margine - 210, y, 100, 30);
    setFixedSize(larghezza, y + 30 + margine);

    // The province abbreviation is shown, not typed.
    slt[2]->setLocked(true);
    slt[2]->setAlignment(2);

    // The fiscal code is confirmed with Tab or Enter, as in every window: never moving on
    // by itself once full (a person's code fills it, a firm's does not), which would make
    // the user's own Tab a second one, the name typed next landing beyond its field, and
    // open the code's question under the keys typed on.
    slt[0]->setAutoTab(false);
    slt[0]->setRequired(1);
    slt[0]->setMsgRequired(msgCodFiscRichiesto());
    slt[1]->setRequired(1);
    slt[1]->setMsgRequired(msgRagSocRichiesta());
    cmbCom->Required = 1;
    cmbCom->MsgRequired = msgComuneRichiesto();

    // "Chiudi" closes without checking the field being left.
    slxForm::setCausesValidation(slb[1], false);
    form_->setSaveButton(slb[0]);
    form_->savePrompt = msgDatiCambiati();
    form_->save = [this] { return !salvaScheda(); };
    form_->validate = [this](QWidget *c, bool &cancel) { validaCampo(c, cancel); };
    slb[0]->setEnabled(false);

    connect(slb[0], &slxButton::Click, this, [this] { salvaScheda(); });
    connect(slb[1], &slxButton::Click, this, [this] { form_->closeFromCode(); });

    // The stored user: the file held by another program is asked about with "Riprova" and
    // "Annulla"; after "Annulla" nothing is known of the user, nothing is proposed and the
    // window can only be closed (a registration typed over a user not read would replace him
    // unseen). A table short of a column of the program (dropped or retyped by another
    // program) is told in its box, and the window does not open: nothing read would be shown
    // as empty fields, and "Registra" would blame the permissions.
    bool aperto = false;
    bool incompleto = false;
    const bool letto = !db || !db->qubDbOpened() || ripetiSeInUso([&] {
        aperto = setup_.apri(db->qubCnn);
        incompleto = !aperto && strutturaMancante(setup_.errore());
        return aperto || (!incompleto && !guastoDelFile(setup_.errore())) ? DbError() : setup_.errore();
    }, titoloConnessione());
    if (incompleto) {
        apribile_ = false;
        solaLettura();
    } else if (!letto) {
        solaLettura();
    } else if (aperto && setup_.haRiga()) {
        riempi(setup_.dati(), true);
    } else if (db && db->oldDbOpened()) {
        chkImport->setVisible(true);
        proponiAnnoPrecedente();
    }
    // The normal pointer while the window is open (also over a start-up hourglass).
    setClessidra(false);
}

Registra::~Registra()
{
    // A window released without being closed still gives the home page back.
    if (!scaricata_ && !Status) formCorrente = 100;
    setup_.chiudi();
}

void Registra::proponiAnnoPrecedente()
{
    // Last year's user that could not be read is said so, never taken for a file without a
    // user. The file in use by another program may be let go: "Riprova" reads it again here,
    // once the other program is closed; "Annulla" leaves the fields empty.
    // The columns it copies are judged first (they are those of the program's table): one
    // last year's file lacks is told naming the file, the column and its table, and nothing
    // is proposed, never a user without it.
    DatiUtente prec;
    bool trovato = false;
    const bool letto = ripetiSeInUso([&] {
        DbError lettura = erroreDelleTabelle(db->oldCnn, {QStringLiteral("Setup")});
        if (lettura.isError()) return lettura;
        trovato = leggiDatiUtente(db->oldCnn, prec, &lettura);
        return lettura;
    }, titoloAnnoPrecedente());
    if (!letto || !trovato) return;
    riempi(prec, false);
    slb[0]->setEnabled(true);
}

void Registra::riempi(const DatiUtente &d, bool letto)
{
    const Value *v[] = {&d.codFisc, &d.ragSoc, nullptr, &d.via, &d.civico, &d.cap, &d.prefTel, &d.telefono, &d.email};
    for (int i = 0; i < 9; ++i)
        if (v[i]) slt[size_t(i)]->setValue(v[i]->isNull() ? Value() : Value(v[i]->toString()));
    selezionaComune(d.prvIstat, d.comIstat, letto);
}

void Registra::selezionaComune(const Value &prvIstat, const Value &comIstat, bool letto)
{
    if (letto) cmbCom->letValue(prvIstat, comIstat);
    else cmbCom->setValue(Value(qint64(nullToLng(prvIstat)) * 1000 + nullToLng(comIstat)));
    const QString sigla = cmbCom->Sigla();
    slt[2]->setValue(sigla.isEmpty() ? Value() : Value(sigla));
}

void Registra::comuneScelto()
{
    const QString sigla = cmbCom->Sigla();
    slt[2]->setValue(sigla.isEmpty() ? Value() : Value(sigla));
    const QString cap = cmbCom->cap();
    if (slt[5]->isEmpty() && !cap.isEmpty()) slt[5]->setValue(Value(cap));
    segnaModifica();
}

void Registra::validaCampo(QWidget *control, bool &cancel)
{
    if (control == cmbCom) {
        bool cambiato = false;
        if (!cmbCom->Match(cambiato)) {
            cancel = true;
            return;
        }
        if (cambiato) comuneScelto();
        return;
    }
    const auto it = std::find(slt.begin(), slt.end(), control);
    if (it == slt.end()) return;
    slxText *t = *it;
    const Value prima = t->oldValue();
    bool cambiato = false;
    if (!t->Match(cambiato)) {
        cancel = true;
        return;
    }
    if (!cambiato) return;
    if (t == slt[0] && !controllaCodFisc(t->value(), false, false)) {
        // The refused code stays to be checked again: leaving the field a second
        // time must not let it through as unchanged.
        t->oldValue() = prima;
        cancel = true;
        // The code whole selected, at once: a field being left gets the focus back with
        // it so (the form's refusal), one checked where it stands (a save) selects it now.
        // Never later, over what the user has typed on meanwhile.
        if (t->engine().hasFocus()) t->SelectAll();
    }
    // Typed and changed: the window has something to save, accepted or not yet.
    segnaModifica();
}

DatiUtente Registra::leggiCampi() const
{
    DatiUtente d;
    auto t = [this](int i) { return slt[size_t(i)]->value(); };
    const QString cf = nullToStr(t(0)).trimmed().toUpper();
    d.codFisc = cf.isEmpty() ? Value() : Value(cf);
    d.ragSoc = t(1);
    // The place as read, until the user took in another; none is stored as nothing.
    const int key = cmbCom->Value();
    d.prvIstat = cmbCom->comeLetto() ? cmbCom->valoreProvincia() : key ? Value(cmbCom->istatProvincia()) : Value();
    d.comIstat = cmbCom->comeLetto() ? cmbCom->valoreComune() : key ? Value(cmbCom->istatComune()) : Value();
    d.via = t(3);
    d.civico = t(4);
    d.cap = t(5);
    d.prefTel = t(6);
    d.telefono = t(7);
    d.email = t(8);
    return d;
}

void Registra::solaLettura()
{
    chkImport->setChecked(false);
    cmbCom->setEnabled(false);
    chkImport->setEnabled(false);
    for (slxText *e : slt) e->setEnabled(false);
    form_->setModified(false);
}

bool Registra::modificata() const { return form_->modified(); }

void Registra::segnaModifica()
{
    if (!form_->modified()) form_->setModified(true);
}

bool Registra::controllaScheda()
{
    const DatiUtente d = leggiCampi();
    switch (campoMancante(d)) {
    case 1: msgInfo(slt[0]->MsgRequired()); slt[0]->setFocus(); return false;
    case 2: msgInfo(slt[1]->MsgRequired()); slt[1]->setFocus(); return false;
    case 3: msgInfo(cmbCom->MsgRequired); cmbCom->setFocus(); return false;
    default: return true;
    }
}

bool Registra::salvaScheda()
{
    // What is typed in the field that has the focus counts (a save asked from the
    // close question does not move the focus).
    if (!form_->validating() && !form_->validateActive()) return true;
    if (!controllaScheda()) return true;
    // The table written, judged as it is written: a column another program dropped or
    // retyped since the window opened is told in the box of a file short of it, nothing
    // stored, and the window stays as the user left it.
    if (db && !ripetiSeInUso([] { return erroreDelleTabelle(db->qubCnn, {QStringLiteral("Setup")}); }, titoloConnessione()))
        return true;
    if (!setup_.salva(leggiCampi())) {
        // Nothing stored, whatever the reason (the file in use by another program and
        // "Annulla", a file or a folder that cannot be written, told by `salva`): the window
        // as it was, with what was typed and still to be saved, "Registra" on and "Chiudi"
        // asking; "Registra" stores it once the file can be written.
        return true;
    }
    if (qub) {
        qub->Utente = nullToStr(slt[1]->value());
        if (mainForm *m = mainForm::instance())
            if (Logo *l = m->logo()) l->setUtente(qub->Utente);
    }
    form_->setModified(false);
    return false;
}


void Registra::reject() { form_->closeFromCode(); }

bool Registra::focusNextPrevChild(bool avanti)
{
    return ordineTab::sposta(this, avanti) || QDialog::focusNextPrevChild(avanti);
}

void Registra::closeEvent(QCloseEvent *e)
{
    // The save question has been asked by the form (slxForm) before this point.
    Status = chkImport->isChecked() && setup_.haRiga();
    scaricata_ = true;
    if (!Status) {
        // Back to the home page, with the pointer as it was found (the hourglass of a
        // start-up still running); the import of firms follows with the normal pointer.
        formCorrente = 100;
        if (clessidraPrima_) setClessidra(true);
    }
    e->accept();
    QDialog::done(QDialog::Rejected);
}

bool Registra::eventFilter(QObject *o, QEvent *e)
{
    // Enter on the check box moves to the next control, as in the fields.
    if (o == chkImport && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            int keyAscii = 13;
            enterToTab(keyAscii);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
