#include "counterpart.h"
#include <optional>
#include "moduleFrame.h"
#include "sheetDock.h"
#include "recordWindow.h"
#include "hNav.h"
#include "slxForm.h"
#include "slxBindable.h"
#include "slxText.h"
#include "slxLabel.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "shellIcons.h"
#include "lookups.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "regoleFinestre.h"
#include "strada.h"
#include "tastiComandi.h"
#include "vb.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTreeWidget>

namespace controparte {

// The messages of the windows' rules (regoleFinestre.h), the same for every module of
// a counterpart.
using regole::Prova;
const QString msgCodiceRichiesto = regole::messaggio(regole::Tabella::ModRif, "codFisc", Prova::Richiesto);
const QString msgNomeRichiesto = regole::messaggio(regole::Tabella::ModRif, "ragSoc", Prova::Richiesto);
const QString msgComuneRichiesto = regole::messaggio(regole::Tabella::ModRif, "comIstat", Prova::Comune, 2);
const QString msgIndirizzoRichiesto = regole::messaggio(regole::Tabella::ModRif, "via", Prova::Richiesto);
const QString msgPaeseRichiesto = regole::messaggio(regole::Tabella::ModRif, "nazID", Prova::Paese);
const QString msgRegCEErrato = QStringLiteral("Attenzione, Codice regolamento (CE) 1013/2006 errato.");
const QString msgTrattamento = QStringLiteral("Attenzione, tipologia di trattamento richiesta.");
const QString msgQuantitaRichiesta = regole::messaggio(regole::Tabella::ModRif, "qtaMod", Prova::Richiesto);
const QString testoPrivati = QStringLiteral("Privati");

namespace {
bool vuoto(const Value &v) { return v.isNull() || vb::Trim(v.toString()).isEmpty(); }
}

bool trattamentoMancante(int posizione)
{
    // The first row stands for no treatment.
    return posizione <= 0;
}

QString nomePrivati(const QString &comune, const QString &sigla)
{
    return comune + QStringLiteral(" (") + sigla + QStringLiteral(")");
}

Esito controlla(const ModuleDescriptor &d, const Dati &x)
{
    const OpzioniControparte &o = d.controparte;
    if (!o.presente) return {};
    if (o.soloCodiceENome) {
        if (vuoto(Value(x.codFisc))) return {Campo::CodiceFiscale, msgCodiceRichiesto};
        if (vuoto(x.ragSoc)) return {Campo::Nome, msgNomeRichiesto};
        return {};
    }
    switch (x.lato) {
    case Lato::Italia:
        if (vuoto(Value(x.codFisc))) return {Campo::CodiceFiscale, msgCodiceRichiesto};
        if (vuoto(x.ragSoc)) return {Campo::Nome, msgNomeRichiesto};
        if (regole::luogoMancante(x.prvIstat, x.comIstat)) return {Campo::Comune, msgComuneRichiesto};
        if (vuoto(x.via)) return {Campo::Indirizzo, msgIndirizzoRichiesto};
        return {};
    case Lato::Estero:
        if (vuoto(x.ragSoc)) return {Campo::Nome, msgNomeRichiesto};
        // A country held as read (none of the list's) is no missing one.
        if (regole::luogoMancante(x.nazID, Value(0))) return {Campo::Paese, msgPaeseRichiesto};
        if (d.regolaEstero == RegolaEstero::TipoTrattamento && !x.trattamentoTenuto
            && trattamentoMancante(x.trattamento))
            return {Campo::Trattamento, msgTrattamento};
        return {};
    case Lato::Privati:
        // One private module per code: the quantity only.
        if (d.privati == TipoPrivati::PerCodice) return {};
        if (regole::luogoMancante(x.prvIstat, x.comIstat)) return {Campo::Comune, msgComuneRichiesto};
        return {};
    }
    return {};
}

bool scrivi(Recordset &rsModulo, const ModuleDescriptor &d, const Dati &x)
{
    const OpzioniControparte &o = d.controparte;
    // A stored module keeps, column by column, what says what the block holds: a text of the
    // same words (blanks around it, an empty text for none), a number of the same value (Null
    // for 0) are written back as they were read, so that a save writes only what the user
    // changed (Recordset::setFieldSeDiverso). A new module writes every column.
    struct Scrittura {
        Recordset &rs;
        bool setField(const QString &colonna, const Value &v) const { return rs.setFieldSeDiverso(colonna, v); }
    } rs{rsModulo};
    bool ok = rs.setField(QStringLiteral("codFisc"), x.lato == Lato::Privati ? Value() : strToNull(x.codFisc));
    if (o.soloCodiceENome) return ok && rs.setField(QStringLiteral("ragSoc"), strToNull(x.ragSoc));
    switch (x.lato) {
    case Lato::Italia:
        ok = ok && rs.setField(QStringLiteral("ragSoc"), strToNull(x.ragSoc));
        ok = ok && rs.setField(QStringLiteral("prvIstat"), x.prvIstat);
        ok = ok && rs.setField(QStringLiteral("comIstat"), x.comIstat);
        ok = ok && rs.setField(QStringLiteral("via"), strToNull(x.via));
        ok = ok && rs.setField(QStringLiteral("civico"), strToNull(x.civico));
        ok = ok && rs.setField(QStringLiteral("cap"), strToNull(x.cap));
        ok = ok && rs.setField(QStringLiteral("nazID"), Value(0));
        if (o.colonnaRegCE) ok = ok && rs.setField(QStringLiteral("regCE"), Value());
        break;
    case Lato::Estero:
        ok = ok && rs.setField(QStringLiteral("ragSoc"), strToNull(x.ragSoc));
        ok = ok && rs.setField(QStringLiteral("prvIstat"), Value(0));
        ok = ok && rs.setField(QStringLiteral("comIstat"), Value(0));
        ok = ok && rs.setField(QStringLiteral("via"), Value());
        ok = ok && rs.setField(QStringLiteral("civico"), Value());
        ok = ok && rs.setField(QStringLiteral("cap"), Value());
        ok = ok && rs.setField(QStringLiteral("nazID"), x.nazID);
        if (o.colonnaRegCE && (d.regolaEstero != RegolaEstero::TipoTrattamento || o.regCEConTrattamento))
            ok = ok && rs.setField(QStringLiteral("regCE"), o.regCE ? strToNull(x.regCE) : Value());
        break;
    case Lato::Privati:
        if (d.privati == TipoPrivati::PerCodice) {
            // No counterpart at all: no name, no municipality, no treatment type.
            ok = ok && rs.setField(QStringLiteral("ragSoc"), Value());
            ok = ok && rs.setField(QStringLiteral("prvIstat"), Value(0));
            ok = ok && rs.setField(QStringLiteral("comIstat"), Value(0));
        } else {
            // The name of private persons is their place's: a place as read keeps the name
            // as read beside it.
            if (!x.luogoComeLetto) ok = ok && rs.setField(QStringLiteral("ragSoc"), Value(nomePrivati(x.comune, x.sigla)));
            ok = ok && rs.setField(QStringLiteral("prvIstat"), x.prvIstat);
            ok = ok && rs.setField(QStringLiteral("comIstat"), x.comIstat);
        }
        ok = ok && rs.setField(QStringLiteral("via"), Value());
        ok = ok && rs.setField(QStringLiteral("civico"), Value());
        ok = ok && rs.setField(QStringLiteral("cap"), Value());
        ok = ok && rs.setField(QStringLiteral("nazID"), Value(0));
        if (o.colonnaRegCE) ok = ok && rs.setField(QStringLiteral("regCE"), Value());
        break;
    }
    // The treatment type as the box shows it, on every side: "Italia" chosen by the user puts
    // it back to none, a type stored on a module in Italy stays as read. A private module of
    // a code has none.
    if (d.regolaEstero == RegolaEstero::TipoTrattamento)
        ok = ok && rs.setField(d.colonnaTrattamento, x.lato == Lato::Privati && d.privati == TipoPrivati::PerCodice ? Value(0)
                                                     : x.trattamentoComeLetto                                      ? x.trattamentoLetto
                                                                                                                   : Value(x.trattamento));
    if (d.privati != TipoPrivati::Nessuno)
        ok = ok && rs.setField(QStringLiteral("Privati"), Value(x.lato == Lato::Privati ? d.valorePrivati : 0));
    return ok;
}

Lato latoDi(const ModuleDescriptor &d, const Recordset &rs)
{
    if (d.privati != TipoPrivati::Nessuno && d.privato(rs.field(QStringLiteral("Privati")))) return Lato::Privati;
    // Abroad: no place at all, as the verification reads it (a code beside Null or 0 is a
    // place in Italy, one the list lacks).
    return regole::luogoVuoto(rs.field(QStringLiteral("prvIstat")), rs.field(QStringLiteral("comIstat"))) ? Lato::Estero
                                                                                                          : Lato::Italia;
}

::Currency sommaKg(const QList<Quantita> &parti)
{
    ::Currency s;
    for (const Quantita &q : parti) s = s + qtaKg(q.qta, q.umi);
    return s;
}

bool esteroDiverso(const Quantita &modulo, const QList<Quantita> &parti)
{
    return diffOltre5(qtaKg(modulo.qta, modulo.umi), sommaKg(parti));
}

} // namespace controparte

// ===================================================================== quantities

void campiQuantita::aggiungi(const CampoQuantita &def, QWidget *parent)
{
    Campo c;
    c.def = def;
    c.etichetta = new slxLabel(def.etichetta, parent);
    c.etichetta->setMarginX(0);
    c.etichetta->setPosition(1);
    c.slt = new slxText(parent);
    c.slt->setObjectName(QStringLiteral("slt_") + def.colonna);
    c.slt->setAppearance(6);   // framed also when disabled, as the block's fields
    c.slt->setControlType(3);
    c.slt->setIntDigits(7);
    c.slt->setDecDigits(3);
    c.slt->setAlignment(1);
    c.slt->setField(def.colonna);
    c.slt->setShowThouSep(true);
    if (def.richiesta) {
        c.slt->setRequired(1);
        c.slt->setMsgRequired(controparte::msgQuantitaRichiesta);
    }
    c.slt->setValue(Value(0));
    if (!def.colonnaUnita.isEmpty()) {
        c.kgt = new comboKgt(parent);
        c.kgt->setQuantita(c.slt);
        c.kgt->setObjectName(QStringLiteral("kgt_") + def.colonnaUnita);
        c.kgt->setField(def.colonnaUnita);
        c.kgt->setValue(Value(1));
    }
    campi.push_back(c);
}

campiQuantita::Campo *campiQuantita::di(const QString &colonna)
{
    for (Campo &c : campi)
        if (c.def.colonna.compare(colonna, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

campiQuantita::Campo *campiQuantita::perControllo(QWidget *w)
{
    if (!w) return nullptr;
    for (Campo &c : campi) {
        if (c.slt && (c.slt == w || c.slt->isAncestorOf(w))) return &c;
        if (c.kgt && (c.kgt == w || c.kgt->isAncestorOf(w))) return &c;
    }
    return nullptr;
}

bool campiQuantita::valida(QWidget *w, bool &cancel, bool &modificato)
{
    modificato = false;
    Campo *q = perControllo(w);
    if (!q) return false;
    if (q->kgt && (q->kgt == w || q->kgt->isAncestorOf(w))) {
        modificato = q->kgt->Changed();
        return true;
    }
    if (!q->slt->Match(modificato)) cancel = true;
    return true;
}

bool validaControparteEQuantita(counterpart &cp, campiQuantita &qta, QWidget *c, bool &cancel)
{
    if (cp.valida(c, cancel)) return false;
    bool modificato = false;
    return qta.valida(c, cancel, modificato) && modificato && !cancel;
}

bool campiQuantita::primaIndicata() const
{
    slxText *q = campi.front().slt;
    // A value held as read that is no quantity is no empty field.
    if (!q->isEmpty()) return true;
    msgInfo(controparte::msgQuantitaRichiesta);
    recordWindow::fuocoSenzaControllo(q);
    return false;
}

void campiQuantita::azzera(bool soloEstero)
{
    for (Campo &c : campi) {
        if (soloEstero && !c.def.estero) continue;
        c.slt->setValue(Value(0));
        if (c.kgt) c.kgt->setBoundValue(Value(1));
    }
}

bool campiQuantita::azzerati() const
{
    for (const Campo &c : campi) {
        if (!c.slt->isEmpty()) return false;
        if (c.kgt && c.kgt->Value() != 1) return false;
    }
    return true;
}

void campiQuantita::abilita(bool on, bool soloEstero)
{
    for (Campo &c : campi) {
        if (soloEstero && !c.def.estero) continue;
        c.slt->setEnabled(on);
        c.etichetta->setEnabled(on);
        if (c.kgt) c.kgt->setEnabled(on);
    }
}

void campiQuantita::mostra(const Recordset &rs)
{
    // As stored: what the fields cannot show as a quantity or a unit is held as read.
    for (Campo &c : campi) {
        c.slt->setValue(rs.field(c.def.colonna));
        if (c.kgt) c.kgt->setBoundValue(rs.field(c.def.colonnaUnita));
    }
}

bool campiQuantita::scrivi(Recordset &rs) const
{
    for (const Campo &c : campi) {
        if (!rs.setField(c.def.colonna, c.slt->value())) return false;
        if (c.kgt) {
            if (!rs.setField(c.def.colonnaUnita, c.kgt->boundValue())) return false;
        }
    }
    return true;
}

controparte::Quantita campiQuantita::valore(const QString &colonna) const
{
    for (const Campo &c : campi)
        if (c.def.colonna.compare(colonna, Qt::CaseInsensitive) == 0)
            return {Value(nullToCur(c.slt->value())), c.kgt ? Value(c.kgt->Value()) : Value(c.def.unitaFissa)};
    return {};
}

QList<controparte::Quantita> campiQuantita::estero() const
{
    QList<controparte::Quantita> out;
    for (const Campo &c : campi)
        if (c.def.estero) out << controparte::Quantita{Value(nullToCur(c.slt->value())), c.kgt ? Value(c.kgt->Value()) : Value(c.def.unitaFissa)};
    return out;
}

// ===================================================================== the block

using controparte::Lato;

namespace {
constexpr int margine = 8;
constexpr int riga = 26;
constexpr int altezzaCampo = 22;
constexpr int altezzaTitolo = 20;
constexpr int colEtichetta = 170;

slxLabel *pannello(QWidget *parent, const QString &titolo, const QString &nome)
{
    auto *p = new slxLabel(titolo, parent);
    p->setObjectName(nome);
    p->setAppearance(3);
    p->setPosition(0);
    p->setAlignment(0);
    p->setMarginX(margine);
    p->setMarginY(3);
    QFont f = p->font();
    f.setBold(true);
    p->setFont(f);
    return p;
}

slxLabel *etichetta(QWidget *parent, const QString &testo)
{
    auto *l = new slxLabel(testo, parent);
    l->setMarginX(0);
    l->setMarginY(0);
    l->setPosition(1);
    return l;
}

slxText *testo(QWidget *parent, const QString &nome, const QString &field, int maxLen, int caratteri)
{
    auto *t = new slxText(parent);
    t->setObjectName(nome);
    // A sunken edge, as the entry fields of the program's windows have: disabled, the
    // field keeps its frame around the palette's disabled background, as a combo does.
    t->setAppearance(6);
    t->setField(field);
    t->setMaxLength(maxLen);
    if (caratteri) t->setCharacters(caratteri);
    return t;
}

const char *const kOpzione = "qubOpzioneLato";
} // namespace

counterpart::counterpart(moduleFrame *frame, QWidget *parent) : QObject(parent), frame_(frame)
{
    costruisci(parent);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *ora) {
        // A change told late (a box the check of the field left asked, and the focus given
        // elsewhere meanwhile) names a control that no longer has it.
        if (ora && ora == QApplication::focusWidget() && frame_ && frame_->isAncestorOf(ora)) ultimoFuoco_ = ora;
    });
    // Every way out of the module first settles a code typed and not yet taken (the table).
    frame_->form()->primaDellaDomanda = [this] { return primaDellUscita(); };
    frame_->form()->restaDopo = [this](bool annullato) { restaDopoUscita(annullato); };
}

counterpart::~counterpart() = default;

void counterpart::opzioneAlClic(QAbstractButton *opzione)
{
    // The option takes the focus from a click as from Tab, so the focus frame is on the
    // option chosen and Tab goes on from there; taking it checks nothing, so an empty or
    // foreign fiscal code, which only the side decides, never holds a switch of side.
    opzione->setFocusPolicy(Qt::StrongFocus);
    slxForm::setCausesValidation(opzione, false);
    opzione->setProperty(kOpzione, true);
    opzione->installEventFilter(this);
}

bool counterpart::eOpzione(const QWidget *w)
{
    return w && w->property(kOpzione).toBool();
}

void counterpart::fuocoAllOpzione(QWidget *scelta)
{
    if (!eOpzione(scelta) || !scelta->isEnabled() || !scelta->isVisible()) return;
    if (QApplication::focusWidget() != scelta) recordWindow::fuocoSenzaControllo(scelta);
}

bool counterpart::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // A click on the option that had the keyboard already: the module as it stands. One
        // that brought the focus here was seen as the focus came, before the control it left
        // was told (a code typed and left unchecked lights "Salva modulo" then).
        if (std::exchange(fuocoDalClic_, nullptr) != o) modificatoAlPremere_ = frame_->modificato();
    }
    if (e->type() == QEvent::FocusIn) {
        // Into the options from a control of the window (the focus is not yet told as
        // changed: ultimoFuoco_ is the control it comes from).
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::MouseFocusReason) {
            fuocoDalClic_ = o;
            modificatoAlPremere_ = frame_->modificato();
        }
        if (QWidget *da = ultimoFuoco_.data()) {
            if (!eOpzione(da)) lasciatoPerOpzioni_ = slxForm::bindableOwner(da, frame_);
            // By a click: the control (a field, or another option) a question the choice asks
            // gives the focus back to when it is cancelled.
            lasciatoAlClic_ = reason == Qt::MouseFocusReason && da != o ? da : nullptr;
        }
    }
    return QObject::eventFilter(o, e);
}

bool counterpart::lasciaOpzioni()
{
    QPointer<QWidget> campo = std::exchange(lasciatoPerOpzioni_, nullptr);
    // A code typed and not yet taken is the one the side judges: the field left for them,
    // whatever the focus last passed through (a code put back by a road's "Annulla", while a
    // box held the keyboard, is it all the same).
    if (codiceDigitato()) campo = sltCodFisc;
    slxForm *form = frame_->form();
    if (!campo || !form) return true;
    // Back into the field left: it is checked when it is left again.
    const QPointer<QWidget> verso = QApplication::focusWidget();
    if (verso && (campo == verso.data() || campo->isAncestorOf(verso))) return true;
    if (!form->entrateInSospeso().contains(campo)) {
        // The code field left for them shows the module's own code again: as its check
        // would, the mark made for a code typed there and left unchecked goes.
        if (campo == sltCodFisc) ritiraSegnoDelCodice();
        return true;
    }
    // The check's road: the code's road, stopped at its boxes, has put the keys where the
    // table says (esito: the code typed back as the user left it, the field a save refused).
    slxForm::Giro giro(form);
    if (form->esegui(campo)) {
        // Taken in, and the control the keys were going to went with what the code showed
        // (another module, on the other side): they go to the field whose check it was.
        if ((!verso || !verso->isVisible() || !verso->isEnabled()) && campo && campo->isVisible() && campo->isEnabled())
            recordWindow::fuocoSenzaControllo(campo);
        return true;
    }
    // Refused or stopped: the command or the control the focus went for waits (a save's key
    // stores nothing, asks nothing more), the focus placed here.
    const bool posato = giro.suCampo();
    form->fuocoAltrove();
    if (posato || !campo || !campo->isVisible() || !campo->isEnabled()) return false;
    // Back into the field with what was typed, as a refusal on leaving it keeps it.
    if (auto *b = dynamic_cast<slxBindable *>(campo.data())) b->cancelFocusLoss();
    recordWindow::fuocoSenzaControllo(campo);
    if (auto *t = qobject_cast<slxText *>(campo.data())) t->SelectAll();
    return false;
}

void counterpart::fuocoDopoAnnullo(QAbstractButton *tenuta)
{
    QWidget *dove = lasciatoAlClic_;
    if (dove && (!dove->isVisible() || !dove->isEnabled() || !frame_->isAncestorOf(dove))) dove = nullptr;
    if (!dove) {
        if (tenuta && tenuta->isVisible() && tenuta->isEnabled()) recordWindow::fuocoSenzaControllo(tenuta);
        return;
    }
    // Back as the user left it: its text, caret and selection; a code typed there, left for the
    // option unchecked, no longer counts as a change "Salva modulo" was lit for (as it stood).
    // (A list's box: as the form read it when the focus left it.)
    const slxForm::Posto posto = frame_->form()->postoDi(dove);
    if (auto *b = dynamic_cast<slxBindable *>(slxForm::bindableOwner(dove, frame_))) b->riprendiComeLasciato();
    recordWindow::fuocoSenzaControllo(dove);
    frame_->form()->cursoreComeLasciato(posto);
    if (eDi(sltCodFisc, dove)) ritiraSegnoDelCodice(modificatoAlPremere_);
}

const ModuleDescriptor &counterpart::descrittore() const { return frame_->descrittore(); }

void counterpart::costruisci(QWidget *parent)
{
    const OpzioniControparte &o = descrittore().controparte;
    pannelloSoggetto = pannello(parent, o.titoloSoggetto, QStringLiteral("sll1"));
    sltCodFisc = testo(pannelloSoggetto, QStringLiteral("sltCodFisc"), QStringLiteral("CodFisc"), 16, 10);
    sltCodFisc->setRequired(2);
    sltCodFisc->setMsgRequired(controparte::msgCodiceRichiesto);
    // Leaving the code may ask (the check character, the module's changes, a module
    // already holding the code): a full code waits for Enter or Tab, so the key that
    // confirms it is never taken as the answer of a question not yet seen.
    sltCodFisc->setAutoTab(false);
    btnDitte = new slxButton(QString(), pannelloSoggetto);
    btnDitte->setObjectName(QStringLiteral("slbDitte"));
    btnDitte->setPicture(img16(3).pixmap(16, 16));
    btnDitte->setToolTip(QStringLiteral("Apre lista delle anagrafiche"));
    slxForm::setCausesValidation(btnDitte, false);
    // The picture buttons are clicked, by the mouse or by their access key (tastiComandi),
    // never reached with Tab: the field left keeps its exit check for the next field.
    btnDitte->setFocusPolicy(Qt::NoFocus);
    connect(btnDitte, &slxButton::Click, this, [this] { apriDitte(); });
    sltNome = testo(pannelloSoggetto, QStringLiteral("sltNome"), QStringLiteral("RagSoc"), 60, 58);
    sltNome->setRequired(1);
    sltNome->setMsgRequired(controparte::msgNomeRichiesto);
    etichetta(pannelloSoggetto, QStringLiteral("Codice fiscale:"))->setObjectName(QStringLiteral("lblCodFisc"));
    etichetta(pannelloSoggetto, QStringLiteral("Nome o ragione sociale:"))->setObjectName(QStringLiteral("lblNome"));

    if (o.soloCodiceENome) return;

    lblLati = etichetta(pannelloSoggetto, o.etichettaLati);
    lblLati->setObjectName(QStringLiteral("lblLati"));
    auto opzione = [this](const QString &t, const QString &nome, Lato l) {
        auto *r = new QRadioButton(t, pannelloSoggetto);
        r->setObjectName(nome);
        opzioneAlClic(r);
        connect(r, &QRadioButton::clicked, this, [this, l] { scegliLato(l, true); });
        return r;
    };
    if (o.lati & LatoPrivati) optPrivati = opzione(controparte::testoPrivati, QStringLiteral("optPrivati"), Lato::Privati);
    if (o.lati & LatoItalia) optItalia = opzione(QStringLiteral("Italia"), QStringLiteral("optItalia"), Lato::Italia);
    if (o.lati & LatoEstero) optEstero = opzione(QStringLiteral("Estero"), QStringLiteral("optEstero"), Lato::Estero);
    if (optItalia) optItalia->setChecked(true);

    pannelloItalia = pannello(parent, o.titoloItalia, QStringLiteral("sll2"));
    etichetta(pannelloItalia, QStringLiteral("Comune:"))->setObjectName(QStringLiteral("lblComune"));
    cmbCom = new comboCom(pannelloItalia);
    cmbCom->setObjectName(QStringLiteral("cmbCom"));
    cmbCom->Required = 1;
    cmbCom->MsgRequired = controparte::msgComuneRichiesto;
    etichetta(pannelloItalia, QStringLiteral("Provincia:"))->setObjectName(QStringLiteral("lblProvincia"));
    sltProvincia = testo(pannelloItalia, QStringLiteral("sltProvincia"), QString(), 2, 0);
    sltProvincia->setLocked(true);
    sltProvincia->setAlignment(2);
    etichetta(pannelloItalia, QStringLiteral("Indirizzo:"))->setObjectName(QStringLiteral("lblVia"));
    sltVia = testo(pannelloItalia, QStringLiteral("sltVia"), QStringLiteral("Via"), 30, 58);
    sltVia->setRequired(1);
    sltVia->setMsgRequired(controparte::msgIndirizzoRichiesto);
    etichetta(pannelloItalia, QStringLiteral("N. civico:"))->setObjectName(QStringLiteral("lblCivico"));
    sltCivico = testo(pannelloItalia, QStringLiteral("sltCivico"), QStringLiteral("Civico"), 6, 58);
    if (o.capVisibile || o.capNascosto) {
        slxLabel *lblCap = etichetta(pannelloItalia, QStringLiteral("C.A.P.:"));
        lblCap->setObjectName(QStringLiteral("lblCap"));
        sltCap = testo(pannelloItalia, QStringLiteral("sltCap"), QStringLiteral("CAP"), 5, 8);
        sltCap->setAlignment(2);
        // A postcode filled in from the register is judged as typed.
        if (!o.capNascosto) sltCap->setRegola(capFormaValida);
        if (o.capNascosto) {
            // Filled by the program only: the user never types a postcode here.
            lblCap->hide();
            sltCap->hide();
            sltCap->setEnabled(false);
        }
    }

    pannelloEstero = pannello(parent, o.titoloEstero, QStringLiteral("sll3"));
    etichetta(pannelloEstero, QStringLiteral("Paese estero:"))->setObjectName(QStringLiteral("lblNaz"));
    cmbNaz = new slxCombo(pannelloEstero);
    cmbNaz->setObjectName(QStringLiteral("cmbNaz"));
    cmbNaz->SqlString = QStringLiteral("SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc");
    cmbNaz->setMatchEntry(1);
    cmbNaz->Required = 1;
    cmbNaz->MsgRequired = controparte::msgPaeseRichiesto;
    cmbNaz->Refresh();
    cmbNaz->setEnabled(false);
    if (descrittore().regolaEstero == RegolaEstero::TipoTrattamento) {
        etichetta(pannelloEstero, QStringLiteral("Tipologia trattamento:"))->setObjectName(QStringLiteral("lblTra"));
        cmbTra = new QComboBox(pannelloEstero);
        cmbTra->setObjectName(QStringLiteral("cmbTra"));
        riempiTrattamenti(cmbTra);
        righeElenco_ = cmbTra->count();
        if (cmbTra->count() > 0) cmbTra->setCurrentIndex(0);
        cmbTra->setEnabled(false);
        connect(cmbTra, &QComboBox::activated, this, [this] {
            // Another row chosen: the type held as read is no longer what the list shows.
            if (!trattamentoComeLetto()) segnaComeTenuto(cmbTra, QString());
            frame_->segnaModifica();
        });
    }
    // The Reg. (CE) code beside the country; with a treatment type too (by the
    // descriptor), the type on the next line.
    if (o.regCE && (!cmbTra || o.regCEConTrattamento)) {
        etichetta(pannelloEstero, QStringLiteral("Codice regolamento (CE) 1013/2006:"))->setObjectName(QStringLiteral("lblRegCE"));
        sltRegCE = testo(pannelloEstero, QStringLiteral("sltRegCE"), QStringLiteral("RegCE"), 6, 10);
        sltRegCE->setEnabled(false);
        btnRegCE = new slxButton(QString(), pannelloEstero);
        btnRegCE->setObjectName(QStringLiteral("slbRegCE"));
        btnRegCE->setPicture(img16(5).pixmap(16, 16));
        btnRegCE->setToolTip(QStringLiteral("Apre tabella codici regolamento"));
        btnRegCE->setEnabled(false);
        slxForm::setCausesValidation(btnRegCE, false);
        btnRegCE->setFocusPolicy(Qt::NoFocus);
        connect(btnRegCE, &slxButton::Click, this, [this] { apriRegCE(); });
    }
}

int counterpart::altezzaSoggetto() const
{
    return descrittore().controparte.soloCodiceENome ? altezzaTitolo + 2 * riga + 8 : altezzaTitolo + 3 * riga + 8;
}
int counterpart::altezzaItalia() const { return altezzaTitolo + 2 * riga + 8; }
int counterpart::altezzaEstero() const { return altezzaTitolo + (cmbTra && sltRegCE ? 2 : 1) * riga + 6; }
int counterpart::xDopoCodice() const { return margine + colEtichetta + 174 + tastiComandi::larghezzaImmagine + 4; }
int counterpart::yCodice() const { return altezzaTitolo + 4 + (lblLati ? riga : 0); }

void counterpart::disponi()
{
    auto fila = [](int n) { return altezzaTitolo + 4 + n * riga; };
    auto posiziona = [](QWidget *parent, const char *nome, int x, int y, int w) {
        if (auto *l = parent->findChild<slxLabel *>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly))
            l->setGeometry(x, y, w, altezzaCampo);
    };
    const int x0 = margine, x1 = margine + colEtichetta;
    const int w = pannelloSoggetto->width();
    // The side first, then the code and the name: the side says how the code is judged,
    // and a code typed is never held by a side not yet chosen (the options check nothing
    // when they take the focus, so Shift+Tab from the code reaches them as it was typed).
    const int primaFila = lblLati ? 1 : 0;
    if (lblLati) {
        lblLati->setGeometry(x0, fila(0), colEtichetta - 4, altezzaCampo);
        int x = x1;
        for (QRadioButton *r : {optPrivati, optItalia, optEstero}) {
            // An option the family hides (a subject strip chooses private persons) takes no place.
            if (!r || r->isHidden()) continue;
            r->setGeometry(x, fila(0), 100, altezzaCampo);
            x += 104;
        }
    }
    posiziona(pannelloSoggetto, "lblCodFisc", x0, fila(primaFila), colEtichetta - 4);
    sltCodFisc->setGeometry(x1, fila(primaFila), 170, altezzaCampo);
    btnDitte->setGeometry(x1 + 174, fila(primaFila) - 1, tastiComandi::larghezzaImmagine, altezzaCampo + 2);
    posiziona(pannelloSoggetto, "lblNome", x0, fila(primaFila + 1), colEtichetta - 4);
    sltNome->setGeometry(x1, fila(primaFila + 1), qMax(200, qMin(w - x1 - margine, 520)), altezzaCampo);
    if (pannelloItalia) {
        posiziona(pannelloItalia, "lblComune", x0, fila(0), colEtichetta - 4);
        cmbCom->setGeometry(x1, fila(0), 260, altezzaCampo);
        posiziona(pannelloItalia, "lblProvincia", x1 + 276, fila(0), 70);
        sltProvincia->setGeometry(x1 + 348, fila(0), 40, altezzaCampo);
        posiziona(pannelloItalia, "lblVia", x0, fila(1), colEtichetta - 4);
        sltVia->setGeometry(x1, fila(1), 260, altezzaCampo);
        posiziona(pannelloItalia, "lblCivico", x1 + 276, fila(1), 70);
        sltCivico->setGeometry(x1 + 348, fila(1), 70, altezzaCampo);
        if (sltCap) {
            posiziona(pannelloItalia, "lblCap", x1 + 432, fila(1), 50);
            sltCap->setGeometry(x1 + 484, fila(1), 60, altezzaCampo);
        }
    }
    if (pannelloEstero) {
        posiziona(pannelloEstero, "lblNaz", x0, fila(0), colEtichetta - 4);
        cmbNaz->setGeometry(x1, fila(0), 220, altezzaCampo);
        if (sltRegCE) {
            posiziona(pannelloEstero, "lblRegCE", x1 + 236, fila(0), 250);
            sltRegCE->setGeometry(x1 + 488, fila(0), 70, altezzaCampo);
            btnRegCE->setGeometry(x1 + 562, fila(0) - 1, tastiComandi::larghezzaImmagine, altezzaCampo + 2);
        }
        if (cmbTra && sltRegCE) {
            posiziona(pannelloEstero, "lblTra", x0, fila(1), colEtichetta - 4);
            cmbTra->setGeometry(x1, fila(1), 260, altezzaCampo);
        } else if (cmbTra) {
            posiziona(pannelloEstero, "lblTra", x1 + 236, fila(0), 160);
            cmbTra->setGeometry(x1 + 400, fila(0), 260, altezzaCampo);
        }
    }
}

int counterpart::righeTrattamenti() const { return cmbTra ? righeElenco_ : 0; }

void counterpart::mostraTrattamento(const Value &letto)
{
    // A stored type the list does not hold (a file's digit beyond it) is shown after the
    // list's rows, named as the printouts name it ("tipologia n. 7"), and stays chosen (and
    // stored at the next save) until the user picks a row of the list or switches side.
    while (cmbTra->count() > righeElenco_) cmbTra->removeItem(cmbTra->count() - 1);
    // Anything but a whole number (a text, blanks) is no type: held as read, shown as
    // stored after the list's rows and marked, written back as it was read.
    qint64 n = 0;
    const bool numero = letto.isNull() || interoEsatto(letto, &n);
    trattamentoLetto_.leggi(letto, numero ? QString() : motivoNonProprio(GenereValore::Intero, letto));
    const qint32 tipo = numero ? qint32(n) : 0;
    const bool nellaLista = numero && tipo >= 0 && tipo < righeElenco_;
    trattamentoFuoriLista_ = nellaLista ? 0 : tipo;
    if (!numero) {
        cmbTra->addItem(trattamentoLetto_.testo());
        cmbTra->setCurrentIndex(righeElenco_);
    } else if (nellaLista) {
        cmbTra->setCurrentIndex(tipo);
    } else if (tipo != 0) {
        cmbTra->addItem(testoTipoTrattamento(tipo));
        cmbTra->setCurrentIndex(righeElenco_);
    } else {
        cmbTra->setCurrentIndex(-1);   // no list at all
    }
    indiceLetto_ = cmbTra->currentIndex();
    segnaComeTenuto(cmbTra, trattamentoLetto_.tenuto()
                                ? spiegazioneTenuto(letto, trattamentoLetto_.motivo(), GenereValore::Intero)
                                : QString());
}

bool counterpart::trattamentoComeLetto() const
{
    return cmbTra && trattamentoLetto_.comeLetto() && cmbTra->currentIndex() == indiceLetto_;
}

bool counterpart::eDi(QWidget *control, QWidget *w) const
{
    return control && w && (control == w || control->isAncestorOf(w));
}

// ------------------------------------------------------------------ showing

void counterpart::mostra(const Recordset &rs)
{
    const ModuleDescriptor &d = descrittore();
    caricamento_ = true;
    sltCodFisc->setValue(rs.field(QStringLiteral("codFisc")));
    // Another module shown: what a way out of the one before kept to give back goes with it.
    statoCodice(sltCodFisc->Text(), sltCodFisc->Text());
    if (d.controparte.soloCodiceENome) {
        sltNome->setValue(rs.field(QStringLiteral("ragSoc")));
        dittaTrovata = true;
        caricamento_ = false;
        return;
    }
    const Lato l = controparte::latoDi(d, rs);
    sltNome->setValue(l == Lato::Privati ? Value(controparte::testoPrivati) : rs.field(QStringLiteral("ragSoc")));
    cmbCom->letValue(rs.field(QStringLiteral("prvIstat")), rs.field(QStringLiteral("comIstat")));
    comunePrecedente_ = cmbCom->Value();
    sltProvincia->setValue(Value(cmbCom->Sigla()));
    sltVia->setValue(rs.field(QStringLiteral("via")));
    sltCivico->setValue(rs.field(QStringLiteral("civico")));
    if (sltCap) sltCap->setValue(rs.field(QStringLiteral("cap")));
    cmbNaz->setValue(rs.field(QStringLiteral("nazID")));
    if (sltRegCE) sltRegCE->setValue(rs.field(QStringLiteral("regCE")));
    if (cmbTra) mostraTrattamento(rs.field(d.colonnaTrattamento));
    // The side of the row; a side fixed after the first save leaves only its option (never
    // turned off on the way: the option with the focus keeps it).
    lato_ = l;
    QRadioButton *r = l == Lato::Privati ? optPrivati : l == Lato::Italia ? optItalia : optEstero;
    if (d.controparte.latoFissoDopoSalvataggio) {
        for (QRadioButton *o : {optPrivati, optItalia, optEstero})
            if (o) o->setEnabled(o == r);
    }
    if (r) {
        r->setEnabled(true);
        r->setChecked(true);
    }
    applicaLato();
    if (latoApplicato) latoApplicato(lato_, false);
    caricamento_ = false;
}

void counterpart::svuotaItalia()
{
    if (!cmbCom) return;
    cmbCom->setValue(Value(0));
    comunePrecedente_ = 0;
    sltProvincia->setValue(Value());
    sltVia->setValue(Value());
    sltCivico->setValue(Value());
    if (sltCap) sltCap->setValue(Value());
}

void counterpart::svuotaEstero()
{
    if (!cmbNaz) return;
    cmbNaz->setValue(Value(0));
    if (sltRegCE) sltRegCE->setValue(Value());
    if (cmbTra) mostraTrattamento(Value(0));
}

void counterpart::nuovo()
{
    caricamento_ = true;
    sltCodFisc->setValue(Value());
    statoCodice(QString(), QString());
    dittaTrovata = false;
    sltNome->setValue(Value());
    if (!descrittore().controparte.soloCodiceENome) {
        svuotaItalia();
        svuotaEstero();
        for (QRadioButton *r : {optPrivati, optItalia, optEstero})
            if (r) r->setEnabled(true);
        if (optItalia) optItalia->setChecked(true);
        lato_ = Lato::Italia;
        applicaLato();
        if (latoApplicato) latoApplicato(lato_, false);
    }
    if (azzeraFamiglia) azzeraFamiglia(true);
    caricamento_ = false;
}

// ------------------------------------------------------------------ sides

bool counterpart::scegliLato(Lato l, bool daUtente, QAbstractButton *tenuta)
{
    const ModuleDescriptor &d = descrittore();
    if (d.controparte.soloCodiceENome) return true;
    const bool utente = daUtente && !caricamento_ && !frame_->caricamento();
    latoCambiato_ = false;
    // The option the user chose with the focus on it (a click gives it the focus): it keeps
    // the focus whatever the choice does to the module (a save, a new module, the fields
    // of the side left closed).
    const QPointer<QWidget> fuoco = utente && eOpzione(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    // The side already chosen, chosen again (Space on it, a click on it): nothing changes.
    if (utente && l == lato_) {
        if (QRadioButton *r = opzioneDi(l); r && !r->isChecked()) r->setChecked(true);
        return true;
    }
    // The table, once, for the module as the user found it: "Italia" and "Estero" only say
    // where the counterpart stands (what was typed stays, nothing is asked); "Privati" clears
    // the counterpart (a module of the municipality, RIF RT) or shows the code's private
    // module: a way out of the module, asked about as a way out is.
    const controparte::Evento evento = l == Lato::Italia   ? controparte::Evento::Italia
                                       : l == Lato::Estero ? controparte::Evento::Estero
                                                           : controparte::Evento::Privati;
    const controparte::Decisione decisione = utente ? controparte::decidi(stato(), evento) : controparte::Decisione();
    if (decisione.esce) {
        // While the file and the question are asked, the choice before shows: the option of the
        // side, or the family's own (`tenuta`, a subject).
        QAbstractButton *prima = tenuta ? tenuta : opzioneDi(lato_);
        if (prima && !prima->isChecked()) {
            const QSignalBlocker b(prima);
            prima->setChecked(true);
        }
        // Cancel, or a save refused, keeps the choice as it was.
        if (const Resta resta = primaDellaScelta(); resta != Resta::No) {
            // Cancelled: not on the option not chosen, where Space would choose it again; a
            // save refused: the focus on the field refused.
            if (fuoco && resta == Resta::Annullata) fuocoDopoAnnullo(prima);
            return false;
        }
        // Saved: the side chosen starts the next module (a saved one keeps its side).
        if (d.controparte.latoFissoDopoSalvataggio && frame_->idModulo() != 0) frame_->iniziaNuovo(false);
    }
    const Lato prima = lato_;
    lato_ = l;
    if (QRadioButton *r = opzioneDi(l); r && !r->isChecked()) r->setChecked(true);
    applicaLato();
    bool pulisci = false;
    if (utente) {
        latoCambiato_ = true;
        pulisci = true;
        if (l == Lato::Privati && d.controparte.latoFissoDopoSalvataggio) {
            // Private persons of a municipality: the module is cleared as a whole.
            caricamento_ = true;
            statoCodice(QString(), QString());
            sltCodFisc->setValue(Value());
            sltNome->setValue(Value(controparte::testoPrivati));
            svuotaItalia();
            svuotaEstero();
            dittaTrovata = false;
            if (azzeraFamiglia) azzeraFamiglia(true);
            // Nothing typed is left: there is nothing to ask about.
            frame_->azzeraModifica();
            caricamento_ = false;
        } else {
            if (prima == Lato::Privati && sltNome->Text() == controparte::testoPrivati) {
                // The name the private side shows is nobody's.
                caricamento_ = true;
                sltNome->setValue(Value());
                caricamento_ = false;
            }
            if (l == Lato::Estero) {
                // The Italian site goes; the code and the name typed stay, the code is a
                // foreign one from now on (not tested).
                svuotaItalia();
            } else {
                // What only the foreign side holds goes; the code, the name and the
                // quantity of the module stay.
                svuotaEstero();
                if (azzeraEstero) azzeraEstero();
                if (l == Lato::Italia && decisione.svuotaCodice) svuotaCodice();
                else if (l == Lato::Italia) codiceComeItaliano();
                else if (frame_->idModulo() == 0) {
                    // Private persons of a code: the code is none of theirs.
                    sltCodFisc->setValue(Value());
                    statoCodice(QString(), QString());
                }
            }
            if (decisione.segnaCambiato) frame_->segnaModifica();
        }
    }
    if (latoApplicato) latoApplicato(lato_, pulisci);
    fuocoAllOpzione(fuoco);
    return true;
}

counterpart::Resta counterpart::primaDellaScelta()
{
    // A way out that reads the file: the form's first step before it (a code typed over the
    // module's own given back, a module's first code taken in), so that "File in uso" stands
    // over the module's own code as the question does. Stopped there, the code's road has put
    // the focus where its outcome says.
    if (!frame_->primaDellaStrada()) return Resta::Posata;
    // The file before anything: "Annulla" at the file in use leaves the module as it stood.
    const Strada strada;
    if (!strada) {
        frame_->restaDopoStrada();
        return Resta::Annullata;
    }
    // The way out's question (only where the user changed something); its "Sì" refused by a
    // field's check has given the focus to that field.
    if (frame_->askSave()) return Resta::No;
    return frame_->form()->siRifiutato() ? Resta::Posata : Resta::Annullata;
}

void counterpart::svuotaCodice()
{
    // A new module back on "Italia": its code, taken abroad untested or looked up before the
    // side went, is typed and looked up again, and brings its firm whole; what the window
    // filled of a firm goes with the code. A code being typed stays, to be judged here.
    caricamento_ = true;
    statoCodice(QString(), QString());
    dittaTrovata = false;
    const bool inCorso = sltCodFisc->entryPending();
    const QString testo = sltCodFisc->Text();
    sltCodFisc->setValue(Value());
    if (inCorso && !testo.trimmed().isEmpty()) rimettiDigitato({testo, 0, int(testo.size())});
    sltNome->riempi(Value());
    caricamento_ = false;
}

void counterpart::rimettiDigitato(const Lasciato &l)
{
    const bool caricava = caricamento_;
    caricamento_ = true;
    slxForm::rimettiComeLasciato(sltCodFisc, l);
    caricamento_ = caricava;
}

QRadioButton *counterpart::opzioneDi(Lato l) const
{
    return l == Lato::Privati ? optPrivati : l == Lato::Italia ? optItalia : optEstero;
}

void counterpart::codiceComeItaliano()
{
    // A code typed and not yet taken in is judged when its field is left, by the side now
    // chosen. One taken in on the foreign side, which no Italian test judged, is judged now
    // as if typed: one the family's test would refuse, or ask about, is held as typed and
    // not taken in, refused or asked about with its message on every road (leaving the
    // field, the save, the Yes of a question) until the user changes or confirms it. On a
    // new module the code accepted then is the module's own, as the first code typed after
    // "Nuovo modulo"; a stored module keeps the code it is stored under, which is its own
    // and asked about never (held only when no Italian code could be it, refused by its save
    // until taken back abroad), and another code typed there starts another module.
    if (sltCodFisc->entryPending()) return;
    const QString testo = nullToStr(sltCodFisc->value());
    const bool salvato = frame_->idModulo() != 0;
    if (codiceAmmessoDalLato(testo, !salvato)) return;
    caricamento_ = true;
    if (!salvato) codFiscMostrato.clear();
    else codiceTenuto_ = true;
    sltCodFisc->clearBoundValue();
    sltCodFisc->mostraComeDigitato(testo);
    caricamento_ = false;
}

bool counterpart::codiceAmmessoDalLato(const QString &testo, bool daGiudicare) const
{
    // The family's own test of the side (controllaCodFisc as the descriptor has it): a
    // code of the wrong form is refused by the strict test and asked about by the lenient
    // one, a wrong check character asked about by the strict one. A code the module already
    // holds as its own was judged when it was typed (or stored by another tool): only what
    // no question could let pass is refused.
    const ModuleDescriptor &d = descrittore();
    const TestCodice test = lato_ == Lato::Italia ? d.controparte.testItalia : d.controparte.testEstero;
    if (test == TestCodice::Nessuno) return true;
    switch (giudicaCodFisc(Value(testo), test == TestCodice::Tollerante)) {
    case GiudizioCodFisc::Valido:
    case GiudizioCodFisc::Vuoto:
        return true;
    case GiudizioCodFisc::FormaErrata:
        return false;
    case GiudizioCodFisc::FormaDaConfermare:
    case GiudizioCodFisc::ControlloDaConfermare:
        return !daGiudicare;
    }
    return false;
}

bool counterpart::moduloConCodice() const
{
    return frame_->idModulo() != 0 || !codFiscMostrato.isEmpty();
}

void counterpart::rimettiCodice()
{
    // The code of the module shown, as it stood before the code typed or chosen (none on a
    // module that no code started): its own, asked about never; held as typed again only
    // when the side now chosen could take no code of its form.
    const bool caricava = caricamento_;
    caricamento_ = true;
    sltCodFisc->setValue(strToNull(codFiscMostrato));
    codiceTenuto_ = false;
    if (!codiceAmmessoDalLato(codFiscMostrato, false)) {
        codiceTenuto_ = frame_->idModulo() != 0;
        sltCodFisc->clearBoundValue();
        sltCodFisc->mostraComeDigitato(codFiscMostrato);
    }
    caricamento_ = caricava;
    sltCodFisc->SelectAll();
}

void counterpart::applicaLato()
{
    const ModuleDescriptor &d = descrittore();
    const bool italia = lato_ == Lato::Italia, estero = lato_ == Lato::Estero, privati = lato_ == Lato::Privati;
    sltCodFisc->setRequired(italia ? 2 : 0);
    sltCodFisc->setEnabled(!privati);
    sltNome->setEnabled(!privati);
    if (cmbCom) {
        // A private module of a code (PerCodice) names no municipality either.
        const bool senzaComune = estero || (privati && d.privati == TipoPrivati::PerCodice);
        cmbCom->setEnabled(!senzaComune);
        // The province of a private module's municipality shows, greyed as the address.
        sltProvincia->setEnabled(italia);
        sltVia->setEnabled(italia);
        sltCivico->setEnabled(italia);
        if (sltCap) sltCap->setEnabled(italia && !d.controparte.capNascosto);
    }
    btnDitte->setEnabled(italia);
    if (cmbNaz) cmbNaz->setEnabled(estero);
    if (sltRegCE) sltRegCE->setEnabled(estero);
    if (btnRegCE) btnRegCE->setEnabled(estero);
    if (cmbTra) cmbTra->setEnabled(estero);
    Q_UNUSED(d);
}

void counterpart::abilitaCodice(bool on)
{
    sltCodFisc->setEnabled(on);
    btnDitte->setEnabled(on);
}

QStringList counterpart::testiTrasportatore(const Recordset &r)
{
    return {nullToStr(r.field(QStringLiteral("codFisc"))), nullToStr(r.field(QStringLiteral("ragSoc"))), QString()};
}

// ------------------------------------------------------------------ validation

bool counterpart::valida(QWidget *c, bool &cancel)
{
    const ModuleDescriptor &d = descrittore();
    if (eDi(sltCodFisc, c)) {
        // Left for a way out of the module ("Nuovo modulo"): what the way out does with a
        // code typed (the table): one over the module's own is a move it drops, given back
        // before its question about the module as it stands.
        if (versoUscita() && controparte::decidi(stato(), controparte::Evento::Uscita).digitato == controparte::Digitato::Restituito) {
            restituisci();
            return true;
        }
        cancel = !validaCodiceFiscale();
        return true;
    }
    if (eDi(sltNome, c) || eDi(sltVia, c) || eDi(sltCivico, c)) {
        auto *t = eDi(sltNome, c) ? sltNome : eDi(sltVia, c) ? sltVia : sltCivico;
        bool modificato = false;
        if (!t->Match(modificato)) {
            cancel = true;
            return true;
        }
        if (modificato) frame_->segnaModifica();
        return true;
    }
    if (sltCap && eDi(sltCap, c)) {
        bool modificato = false;
        if (!sltCap->Match(modificato)) {
            cancel = true;
            return true;
        }
        if (!modificato) return true;
        if (!controllaCap(sltCap->value())) {
            // Refused at every exit: the field holds again what it held, and the text
            // typed stays to be changed.
            sltCap->SelectAll();
            cancel = true;
            return true;
        }
        frame_->segnaModifica();
        return true;
    }
    if (sltRegCE && eDi(sltRegCE, c)) {
        bool modificato = false;
        if (!sltRegCE->Match(modificato)) {
            cancel = true;
            return true;
        }
        if (!modificato) return true;
        const QString codice = nullToStr(sltRegCE->value());
        if (!codice.isEmpty() && !esisteRegCE(codice)) {
            msgInfo(controparte::msgRegCEErrato);
            // Refused again each time the field is left.
            sltRegCE->oldValue() = Value();
            sltRegCE->SelectAll();
            cancel = true;
            return true;
        }
        frame_->segnaModifica();
        return true;
    }
    if (cmbCom && eDi(cmbCom, c)) {
        bool modificato = false;
        if (!cmbCom->Match(modificato)) {
            cancel = true;
            return true;
        }
        if (!modificato) return true;
        if (lato_ == Lato::Privati && d.privati == TipoPrivati::PerComune) {
            if (!controllaPrivatiComune(comunePrecedente_, cancel)) return true;
            if (cancel) return true;
        }
        sltProvincia->setValue(Value(cmbCom->Sigla()));
        if (sltCap) sltCap->setValue(lato_ == Lato::Privati ? Value() : Value(cmbCom->cap()));
        comunePrecedente_ = cmbCom->Value();
        frame_->segnaModifica();
        return true;
    }
    if (cmbNaz && eDi(cmbNaz, c)) {
        bool modificato = false;
        if (!cmbNaz->Match(modificato)) {
            cancel = true;
            return true;
        }
        if (modificato) frame_->segnaModifica();
        return true;
    }
    if (cmbTra && eDi(cmbTra, c)) return true;
    return false;
}

bool counterpart::controllaPrivatiComune(int prima, bool &cancel)
{
    // Returns false when the scan moved to another module (nothing more to do).
    Recordset &rs = frame_->rs();
    hNav *nav = frame_->nav;
    if (!nav || nav->Max() <= 0 || !rs.isOpen()) return true;
    const ModuleDescriptor &d = descrittore();
    const int prv = cmbCom->istatProvincia(), com = cmbCom->istatComune();
    const Recordset::Bookmark segno = rs.bookmark();
    const int corrente = frame_->idModulo() != 0 ? nav->Value() : 0;
    rs.MoveFirst();
    for (int i = 1; i <= nav->Max() && !rs.EOF_(); ++i, rs.MoveNext()) {
        if (i == corrente) continue;
        if (!d.privato(rs.field(QStringLiteral("Privati")))) continue;
        if (nullToLng(rs.field(QStringLiteral("prvIstat"))) != prv || nullToLng(rs.field(QStringLiteral("comIstat"))) != com) continue;
        const int r = showMsg(QStringLiteral("Attenzione, esiste già un modulo \"Privati\" per il comune selezionato.\rVuoi modificarlo?"),
                              vbYesNo + vbQuestion + vbDefaultButton2);
        if (r == vbYes) {
            // The entries of the module being edited are dropped unasked.
            nav->setValue(i);
            frame_->azzeraModifica();
            frame_->mostraCorrente(true);
            cancel = false;
            return false;
        }
        rs.setBookmark(segno);
        cmbCom->setValue(Value(prima));
        cancel = true;
        return true;
    }
    if (segno >= 0) rs.setBookmark(segno);
    return true;
}

bool counterpart::validaCodiceFiscale()
{
    const ModuleDescriptor &d = descrittore();
    // What the user leaves: what comes back when the code's road does not go.
    const Lasciato comeLasciato = slxForm::comeLasciato(sltCodFisc);
    bool modificato = false;
    if (!sltCodFisc->Match(modificato)) {
        sltCodFisc->SelectAll();
        return false;
    }
    if (!modificato) {
        // The code left as it was: nothing moves; the field has taken it in.
        ritiraSegnoDelCodice();
        return true;
    }
    const QString codice = nullToStr(sltCodFisc->value());

    // The family's test of the side (carriers: form only, every code). A code refused is
    // tested again at the next exit; the module keeps its own.
    const TestCodice test = lato_ == Lato::Italia ? d.controparte.testItalia : d.controparte.testEstero;
    if (test != TestCodice::Nessuno && !controllaCodFisc(sltCodFisc->value(), false, test == TestCodice::Tollerante)) {
        sltCodFisc->oldValue() = codiceTenuto_ ? Value() : strToNull(codFiscMostrato);
        sltCodFisc->SelectAll();
        return false;
    }
    if (codice.isEmpty()) {
        // An emptied foreign code: the module is stored without one, as the field shows it.
        if (lato_ == Lato::Estero && !codFiscMostrato.isEmpty()) {
            codFiscMostrato.clear();
            codiceTenuto_ = false;
            frame_->segnaModifica();
        }
        return true;
    }
    return prendiCodice(codice, Provenienza::Digitato, comeLasciato) == Preso::Si;
}

void counterpart::ritiraSegnoDelCodice(bool segnatoPrima)
{
    // The button was on for the code typed alone (the focus left it for a control that does
    // not check), and the code field has taken it in or shows the module's own code again:
    // the module as it stands holds no change. A road given up puts the mark back as it stood
    // (`segnatoPrima`: on before the road, it stays).
    if (segnatoPrima) return;
    if (frame_->modificato() && !frame_->form()->modificatoOltre(sltCodFisc)) frame_->azzeraModifica();
}

void counterpart::esito(const controparte::Decisione &decisione, const Lasciato &l, bool alPosto)
{
    switch (decisione.digitato) {
    case controparte::Digitato::Rimesso:
        // The module's own code (none on a module that no code started) held, the code typed
        // back in its field as the user left it, still to be taken in (a field that shows it as
        // it stood keeps its caret).
        if (sltCodFisc->Text() != l.testo || sltCodFisc->entryPending()) rimettiCodice();
        rimettiDigitato(l);
        break;
    case controparte::Digitato::Scartato:
    case controparte::Digitato::Restituito:
        rimettiCodice();
        break;
    case controparte::Digitato::Resta:
    case controparte::Digitato::Preso:
        break;
    }
    // Back where the user was: the place of the road under way as he left it (`alPosto`: the
    // register's, opened from that field), else in the code field as he left it, its caret
    // where it was; the save refused: the focus stays on the field its check refused (slxForm
    // keeps it there). Placed here, the road that runs this one gives it back nowhere else.
    if (decisione.fuoco == controparte::Fuoco::Invariato) return;
    slxForm *form = frame_->form();
    form->fuocoAltrove();
    if (decisione.fuoco != controparte::Fuoco::Lasciato) return;
    if (alPosto && form->postoAttuale().campo) {
        form->restaQui();
        return;
    }
    if (!sltCodFisc->isVisible() || !sltCodFisc->isEnabled()) return;
    recordWindow::fuocoSenzaControllo(sltCodFisc);
}

counterpart::Preso counterpart::prendiCodice(const QString &codice, Provenienza da, const Lasciato &lasciato)
{
    const bool scelta = da == Provenienza::Registro;
    // The code of the module shown: the one it is stored under, typed again after it was
    // emptied or held, or chosen in the register; or the one a new module took. Its own,
    // whatever other module holds it too; the firm chosen is shown as the register has it.
    const bool salvato = frame_->idModulo() != 0;
    if ((salvato && codice == codiceSalvato_) || (!codFiscMostrato.isEmpty() && codice == codFiscMostrato)) {
        if (codFiscMostrato != codice) frame_->segnaModifica();
        codFiscMostrato = codice;
        codiceTenuto_ = false;
        if (sltCodFisc->Text() != codice || sltCodFisc->entryPending()) {
            caricamento_ = true;
            sltCodFisc->setValue(Value(codice));
            caricamento_ = false;
        }
        // Chosen in the register, the code is taken as leaving its field takes it: a mark made
        // for a code typed and left unchecked goes.
        if (scelta) ritiraSegnoDelCodice();
        if (scelta) mostraDittaScelta();
        return Preso::Si;
    }
    // Any other code never changes the code of the module shown: the table says whether it
    // leaves the module (a way out, whose question the way out's row decides) and what the code
    // brings, and what becomes of the code typed and of the module when a box of the road
    // stops it.
    controparte::Stato prima = stato();
    // A code other than the module's own, typed (taken in by its field now) or chosen.
    prima.codiceDigitato = true;
    const controparte::Decisione decisione = controparte::decidi(prima, scelta ? controparte::Evento::Ditta : controparte::Evento::Codice);
    auto fine = [&](controparte::Evento e) {
        esito(controparte::decidi(stato(), e), lasciato, scelta);
        return e == controparte::Evento::SiRifiutato ? Preso::Rifiutato : Preso::No;
    };
    // The boxes of the road stand over the module as it stands, its own code beside its own
    // firm (a module that no code started shows the code asked about beside what the user
    // typed).
    if (decisione.digitato == controparte::Digitato::Restituito) rimettiCodice();
    // The file, before any question: "Annulla" at the file in use leaves the module as it stood.
    {
        const Strada strada;
        if (!strada) return fine(controparte::Evento::Annullato);
    }
    bool scarta = decisione.porta == controparte::Porta::AltroModulo;
    // Where the user was going (the field Tab or a click took the focus to): a save of the
    // module's question puts the focus on the module's code; the road that goes on gives it
    // back there.
    const QPointer<QWidget> verso = QApplication::focusWidget();
    bool salvata = false;
    if (decisione.esce) {
        // A way out of the module shown: its question, over the module as it stands, where the
        // way out's row says so (primaDiLasciare asks it through primaDellaDomanda). "No" drops
        // its changes only once the road goes: a box cancelled later leaves them where the user
        // left them.
        bool si = false;
        const slxForm::Uscita uscita = frame_->form()->primaDiLasciare([&si, this](bool changed, bool &cancel) {
            si = chiediSalva(cancel, changed, frame_->form()->savePrompt);
            return si;
        });
        if (uscita == slxForm::Uscita::Resta)
            return fine(si && frame_->form()->siRifiutato() ? controparte::Evento::SiRifiutato : controparte::Evento::Annullato);
        scarta = uscita != slxForm::Uscita::Salvata;
        salvata = uscita == slxForm::Uscita::Salvata;
    }
    if (cercaCodiceFiscale(codice, decisione.porta, scarta, prima.cambiato)) {
        if (salvata && verso && verso != QApplication::focusWidget() && verso->isVisible() && verso->isEnabled() && frame_->isAncestorOf(verso))
            recordWindow::fuocoSenzaControllo(verso);
        return Preso::Si;
    }
    // The file could not be read, or a box of the road was cancelled: the module as it stood
    // (saved, when the question's "Sì" saved it), the code typed back.
    return fine(controparte::Evento::Annullato);
}

bool counterpart::codiceDigitato() const
{
    if (!sltCodFisc->isEnabled() || !sltCodFisc->entryPending()) return false;
    const QString testo = sltCodFisc->Text().trimmed();
    // Abroad, the code emptied is the module's own value changing.
    if (testo.isEmpty() && lato_ != Lato::Italia) return false;
    return testo != codFiscMostrato;
}

bool counterpart::cambiatoOltreCodice() const
{
    slxForm *f = frame_->form();
    // Something typed elsewhere and not yet taken in is the user's.
    for (QWidget *w : f->entrateInSospeso())
        if (w != sltCodFisc && !sltCodFisc->isAncestorOf(w)) return true;
    if (!frame_->modificato() || !f->modificatoOltre(sltCodFisc)) return false;
    // A new module whose only change is what its code brought: no one's change.
    return cambiAlCodice_ < 0 || f->cambiContati() != cambiAlCodice_;
}

controparte::Stato counterpart::stato() const
{
    controparte::Stato s;
    s.salvato = frame_->idModulo() != 0;
    s.conCodice = moduloConCodice();
    s.cambiato = cambiatoOltreCodice();
    s.codiceDigitato = codiceDigitato();
    s.registro = descrittore().controparte.soloCodiceENome || lato_ == Lato::Italia;
    s.codiceAmmesso = !s.codiceDigitato || codiceAmmessoDalLato(sltCodFisc->Text(), true);
    return s;
}

bool counterpart::versoUscita() const
{
    // The key of a command being taken in for, else the control the focus went to (a click).
    QWidget *verso = slxForm::comandoInCorso();
    if (!verso) verso = QApplication::focusWidget();
    return verso && verso == frame_->btnNuovo;
}

void counterpart::restituisci()
{
    restituito_.restituisci(sltCodFisc, [this] { rimettiCodice(); });
}

slxForm::Prima counterpart::primaDellUscita()
{
    // A code given back by the check of the field as the user went for the way out ("Nuovo
    // modulo" clicked), or by a first step taken already before the file was read, waits here
    // for the way out's answer.
    if (codiceDigitato()) {
        restituito_.dimentica();
        primoPreso_.reset();
    }
    const controparte::Decisione decisione = controparte::decidi(stato(), controparte::Evento::Uscita);
    auto chiedi = [](bool domanda) { return domanda ? slxForm::Prima::Chiedi : slxForm::Prima::Lascia; };
    if (decisione.digitato == controparte::Digitato::Restituito) restituisci();
    if (decisione.digitato != controparte::Digitato::Preso) return chiedi(decisione.domanda);
    // The module's first code, taken in as leaving the field takes it (its checks, its boxes).
    PrimaDelCodice prima = comeStaPrimaDelCodice();
    // The code's road stopped ("Annulla" at its boxes, the file in use): its outcome has put
    // the code back as the user left it, the focus where he was (esito). The way out goes no
    // further.
    if (!frame_->form()->esegui(sltCodFisc)) return slxForm::Prima::Resta;
    // The way out goes on as the table says for the module the code made (another module shown
    // for it, the one that holds the code, is one the way out leaves): its question over the
    // firm now shown where something the user changed is left in it, else it goes. Taken by
    // the module shown, "Annulla" at the way out's boxes puts it back as it stood.
    if (frame_->idModulo() == 0 && moduloConCodice()) primoPreso_ = std::move(prima);
    return chiedi(controparte::decidi(stato(), controparte::Evento::Uscita).domanda);
}

counterpart::PrimaDelCodice counterpart::comeStaPrimaDelCodice() const
{
    PrimaDelCodice p;
    p.codice = slxForm::comeLasciato(sltCodFisc);
    for (slxText *t : {sltNome, sltProvincia, sltVia, sltCivico, sltCap})
        if (t) p.testi.push_back({t, t->value(), t->Text(), t->digitato(), t->entryPending()});
    if (cmbCom) {
        p.comune = cmbCom->Value();
        p.comuneDigitato = cmbCom->digitato();
    }
    p.dittaTrovata = dittaTrovata;
    p.segnato = frame_->modificato();
    p.cambiato = p.segnato && frame_->form()->modificatoOltre(sltCodFisc);
    return p;
}

void counterpart::rimettiPrimaDelCodice(const PrimaDelCodice &p)
{
    const bool caricava = caricamento_, caricavaFinestra = frame_->caricamento();
    caricamento_ = true;
    frame_->setCaricamento(true);
    statoCodice(QString(), QString());
    dittaTrovata = p.dittaTrovata;
    // The firm as the block showed it, each field the user's where it was.
    if (cmbCom) {
        cmbCom->setValue(Value(p.comune));
        comunePrecedente_ = cmbCom->Value();
        if (p.comuneDigitato) cmbCom->segnaDellUtente();
    }
    for (const PrimaDelCodice::Testo &t : p.testi) {
        if (!t.campo) continue;
        t.campo->setValue(t.valore);
        if (t.inSospeso) t.campo->mostraComeDigitato(t.testo);
        if (t.digitato) t.campo->segnaDellUtente();
    }
    // The code typed, not the module's value any more: to be taken in again by the next road.
    sltCodFisc->clearBoundValue();
    sltCodFisc->mostraComeDigitato(p.codice.testo, p.codice.inizio, p.codice.lunghezza);
    sltCodFisc->segnaDellUtente();
    frame_->setCaricamento(caricavaFinestra);
    caricamento_ = caricava;
    // The mark as it stood: for a change the user made, or only for what he left typed.
    if (p.cambiato) frame_->segnaModifica();
    else if (p.segnato) frame_->form()->segnaDigitato(sltCodFisc);
    else frame_->azzeraModifica();
}

void counterpart::restaDopoUscita(bool annullato)
{
    const std::optional<PrimaDelCodice> primo = std::exchange(primoPreso_, std::nullopt);
    // "Sì" whose save the module's checks refused: the module as the box showed it, its own
    // code, the focus on the field refused. Refused by the file ("Annulla" at the file in
    // use) it is as "Annulla": the module as it stood before the way out, the code typed back
    // as the user left it, its caret where it was, still to be taken in; the focus is given
    // back by the way out.
    const bool rifiutato = !annullato && frame_->form()->siRifiutato();
    const controparte::Decisione decisione =
        controparte::decidi(stato(), rifiutato ? controparte::Evento::SiRifiutato : controparte::Evento::Annullato);
    if (decisione.digitato != controparte::Digitato::Rimesso) {
        restituito_.dimentica();
        return;
    }
    // The module's first code, taken in by the way out, typed again and not taken, the firm as
    // the block showed it before.
    if (primo && frame_->idModulo() == 0) rimettiPrimaDelCodice(*primo);
    restituito_.rimetti([this](slxText *, const Lasciato &l) {
        if (sltCodFisc->Text() != l.testo) rimettiDigitato(l);
    });
}

bool counterpart::cercaNelRegistro(const QString &codice)
{
    dittaTrovata = false;
    if (lato_ != Lato::Italia || !modal) return true;
    const modalClass::Ricerca r = modal->getDitta(Value(codice));
    dittaTrovata = r == modalClass::Ricerca::Trovata;
    return r != modalClass::Ricerca::NonLetta;
}

bool counterpart::cercaCodiceFiscale(const QString &codice, controparte::Porta porta, bool scarta, bool cambiato)
{
    const ModuleDescriptor &d = descrittore();
    Recordset &rs = frame_->rs();
    hNav *nav = frame_->nav;
    const bool primo = porta == controparte::Porta::PrimoCodice;
    // The module's changes go only with the road ("No", or the look-up of its code alone);
    // a module shown in its place drops what a module without a code held ("Sì" could not
    // have saved it).
    auto lascia = [this, scarta, primo] {
        if (scarta || primo) frame_->azzeraModifica();
    };
    // A box (the module's question) let the file go: it is taken again before anything
    // changes, and again after each box that follows. "Annulla" at the file in use leaves
    // the module on screen as it stood.
    std::optional<Strada> strada(std::in_place);
    if (!*strada) return false;
    // The register first: a look-up that could not read it moves nothing.
    const bool trovataPrima = dittaTrovata;
    if (!cercaNelRegistro(codice)) {
        dittaTrovata = trovataPrima;
        return false;
    }
    const bool trovataOra = dittaTrovata;
    if (d.stile == StileLista::ListaSopra) {
        // Carriers: a code already in the list shows that carrier.
        if (QTreeWidget *lv = frame_->lv) {
            for (int i = 0; i + 1 < lv->topLevelItemCount(); ++i) {
                QTreeWidgetItem *it = lv->topLevelItem(i);
                if (it->text(0) != codice) continue;
                dittaTrovata = trovataPrima;
                lascia();
                // Asked about already (or nothing "Sì" could save): shown without a question.
                return frame_->mostraElemento(it, false);
            }
        }
        frame_->selezionaNuovoSenzaSvuotare();
    } else if (nav && nav->Max() > 0 && rs.isOpen() && rs.RecordCount() > 0) {
        const Recordset::Bookmark mostrato = rs.bookmark();
        const int trovato = posizioneDi(codice);
        if (trovato == 0) {
            rs.MoveLast();
            nav->setValue(nav->Max());
        } else {
            // Asked over the module as it stands; its answer may let the file go too.
            const bool mostraQuello = !d.controparte.domandaDuplicato || chiediDuplicato(rs);
            if (d.controparte.domandaDuplicato) {
                strada.reset();
                strada.emplace();
            }
            if (!*strada) {
                // The module shown stays the recordset's row, as it stays on screen.
                rs.setBookmark(mostrato);
                dittaTrovata = trovataPrima;
                return false;
            }
            if (mostraQuello) {
                dittaTrovata = trovataPrima;
                lascia();
                nav->setValue(trovato);
                frame_->mostraCorrente(false);
                return true;
            }
            rs.MoveLast();
            nav->setValue(nav->Max());
        }
    }
    dittaTrovata = trovataOra;
    if (primo) {
        primoCodice(codice, cambiato);
        return true;
    }
    lascia();
    nuovoDaCodice(codice);
    return true;
}

int counterpart::posizioneDi(const QString &codice)
{
    Recordset &rs = frame_->rs();
    hNav *nav = frame_->nav;
    if (!rs.isOpen() || rs.RecordCount() == 0) return 0;
    const int ultima = nav ? nav->Max() : int(rs.RecordCount());
    // The module shown is none of the others: never its own twin.
    const int mostrato = frame_->idModulo();
    const QString chiave = frame_->descrittore().chiave;
    int i = 1;
    for (rs.MoveFirst(); !rs.EOF_() && i <= ultima; rs.MoveNext(), ++i) {
        if (mostrato != 0 && nullToLng(rs.field(chiave)) == mostrato) continue;
        if (nullToStr(rs.field(QStringLiteral("codFisc"))) == codice) return i;
    }
    return 0;
}

void counterpart::mostraDitta(bool trovata, bool tutto)
{
    // The firm the dialog coordinator holds (the register's row), or none.
    const bool ditta = trovata && modal;
    // A module started afresh takes the firm whole; otherwise what the user typed stays.
    const auto metti = [tutto](slxBindable *campo, const Value &v) { return campo->riempi(v, tutto); };
    metti(sltNome, ditta ? modal->ragioneSociale() : Value());
    // Abroad the site is none, and nothing of the register is read.
    if (!cmbCom || (lato_ == Lato::Estero && !tutto)) return;
    const Value prv = ditta ? modal->istatProvincia() : Value(), com = ditta ? modal->istatComune() : Value();
    // The place and its postcode go together: a municipality the user chose keeps the
    // postcode beside it.
    if (metti(cmbCom, Value(qint64(nullToLng(prv)) * 1000 + nullToLng(com)))) {
        sltProvincia->setValue(Value(cmbCom->Sigla()));
        comunePrecedente_ = cmbCom->Value();
        if (sltCap) {
            Value cap = ditta ? modal->cap() : Value();
            // Nobody types a postcode here: one of the register in a form the field refuses
            // gives way to the municipality's own, as choosing the municipality gives it.
            if (descrittore().controparte.capNascosto && !capFormaValida(nullToStr(cap))) cap = strToNull(cmbCom->cap());
            // Otherwise judged as typed (the field's rule): one the rule refuses is held as
            // typed and not taken in, refused on every road until the user changes it.
            metti(sltCap, cap);
        }
    }
    metti(sltVia, ditta ? modal->via() : Value());
    metti(sltCivico, ditta ? modal->civico() : Value());
}

QStringList counterpart::dittaMostrata() const
{
    QStringList t{sltNome->Text()};
    if (cmbCom) t << QString::number(cmbCom->Value()) << sltVia->Text() << sltCivico->Text();
    if (sltCap) t << sltCap->Text();
    return t;
}

void counterpart::mostraDittaScelta()
{
    if (!modal || lato_ != Lato::Italia) return;
    const QStringList prima = dittaMostrata();
    caricamento_ = true;
    const bool caricava = frame_->caricamento();
    frame_->setCaricamento(true);
    mostraDitta(true, false);
    frame_->setCaricamento(caricava);
    caricamento_ = false;
    dittaTrovata = true;
    if (dittaMostrata() != prima) frame_->segnaModifica();
}

void counterpart::nuovoDaCodice(const QString &codice)
{
    const ModuleDescriptor &d = descrittore();
    statoCodice(codice, QString());
    caricamento_ = true;
    frame_->setCaricamento(true);
    sltCodFisc->setValue(Value(codFiscMostrato));
    // Another module, after the question about the one shown: the firm of the code whole
    // (the register's, or none), every other value afresh.
    dittaDelCodice(true);
    svuotaEstero();
    if (azzeraFamiglia) azzeraFamiglia(true);
    // A new module has every side open again, as "Nuovo modulo" gives it (a stored module
    // whose side is fixed had its own only).
    if (d.controparte.latoFissoDopoSalvataggio)
        for (QRadioButton *r : {optPrivati, optItalia, optEstero})
            if (r) r->setEnabled(true);
    statoDelCodice(false);
}

void counterpart::primoCodice(const QString &codice, bool cambiato)
{
    statoCodice(codice, QString());
    caricamento_ = true;
    frame_->setCaricamento(true);
    sltCodFisc->setValue(Value(codice));
    // The register's firm whole; none: the name and the place the user typed stay, what the
    // window filled goes. The firm whole takes the place of what the user typed of a firm:
    // what is left of his changes is what he typed of the family's own values.
    if (dittaDelCodice(dittaTrovata) && cambiato) cambiato = valoriDellaFamiglia && valoriDellaFamiglia();
    statoDelCodice(cambiato);
}

bool counterpart::dittaDelCodice(bool tutto)
{
    // A carrier's code of another length is none of a firm: looked up nowhere, never offered
    // to the register, and the name shown stays.
    const int n = int(codFiscMostrato.size());
    const bool ditta = !descrittore().controparte.soloCodiceENome || n == 11 || n == 16;
    if (ditta) mostraDitta(dittaTrovata, tutto);
    else dittaTrovata = true;
    comunePrecedente_ = cmbCom ? cmbCom->Value() : 0;
    return ditta && tutto;
}

void counterpart::statoDelCodice(bool cambiato)
{
    const ModuleDescriptor &d = descrittore();
    // A new module, with the buttons of one (statoNuovo); a carrier's "[Nuovo]" keeps its code
    // and the register open.
    frame_->statoNuovo();
    if (d.stile == StileLista::ListaSopra) abilitaCodice(true);
    frame_->setCaricamento(false);
    caricamento_ = false;
    // What the code brought is no one's change: "Salva modulo" comes on with the next one,
    // or stays on for what the user changed before the code; a carrier's "[Nuovo]" can be
    // saved as its code made it, with the save's key. Neither is asked about by a way out,
    // nor by another code typed over it, unless the user changed it (cambiAlCodice_).
    if (cambiato || d.controparte.soloCodiceENome) frame_->segnaModifica();
    else frame_->azzeraModifica();
    cambiAlCodice_ = cambiato ? -1 : frame_->form()->cambiContati();
}

void counterpart::statoCodice(const QString &proprio, const QString &salvato)
{
    codFiscMostrato = proprio;
    codiceSalvato_ = salvato;
    codiceTenuto_ = false;
    cambiAlCodice_ = -1;
    restituito_.dimentica();
    primoPreso_.reset();
}

// ------------------------------------------------------------------ buttons

void counterpart::apriDitte()
{
    if (!modal) return;
    const ModuleDescriptor &d = descrittore();
    slxForm *form = frame_->form();
    // The register's road, begun where the user is: where "Annulla" at a box of its road gives
    // the keys back, as he left them (never onto a command the next Enter would press, nor
    // onto the list that names the module shown: the last field used then).
    slxForm::Giro giro(form);
    // The user typing in another field than the code, and a code typed and not yet taken in.
    const bool scriveva = form->scriveQui() && !eDi(sltCodFisc, QApplication::focusWidget());
    const bool digitato = codiceDigitato();
    // What is being typed in another field is taken in first, as the register takes the keys
    // (its check; a change lights "Salva modulo"): nothing typed is dropped or left behind
    // unasked. The code field's text is what the register opens on.
    if (form->prendiDigitato(btnDitte, sltCodFisc) == slxForm::Presa::Rifiutata) return;
    // What the field shows as the register opens (a code being typed, or the module's own):
    // where the register opens, and what comes back, as the user left it, when no firm is
    // chosen or the firm's road stops.
    const Lasciato comeLasciato = slxForm::comeLasciato(sltCodFisc);
    const QString prima = comeLasciato.testo;
    // Whether "Salva modulo" was lit: the register's window taking the keyboard leaves a code
    // being typed unchecked, which lights it; nothing chosen, it is as it stood.
    const bool segnato = frame_->modificato();
    // While the file and the list are asked for, what the field shows (the table: a code
    // typed over the module's own is not the module's, its own code shown beside its own
    // firm).
    const controparte::Decisione aperto = controparte::decidi(stato(), controparte::Evento::Registro);
    if (aperto.digitato == controparte::Digitato::Restituito) rimettiCodice();
    // The list and the firm chosen there, one road. "Annulla" at the file in use: everything
    // as it stood, the keys where the user was.
    const Strada strada;
    if (!strada) {
        esito(controparte::decidi(stato(), controparte::Evento::Annullato), comeLasciato, true);
        return;
    }
    const bool scelta = modal->showDitte(strToNull(prima.trimmed()));
    const QString codice = scelta ? nullToStr(modal->CodiceFiscale()) : QString();
    if (codice.isEmpty()) {
        // Nothing chosen: what the code field showed back, as the user left it, the keys there
        // (the register is the code's); or, when he was typing in another field (what he typed
        // taken in), back there as he left it.
        if (aperto.digitato == controparte::Digitato::Restituito) {
            esito(controparte::decidi(stato(), controparte::Evento::Annullato), comeLasciato, false);
        } else if (scriveva && !digitato) {
            form->restaQui();
        } else if (sltCodFisc->isVisible() && sltCodFisc->isEnabled()) {
            rimettiDigitato(comeLasciato);
            recordWindow::fuocoSenzaControllo(sltCodFisc);
        }
        ritiraSegnoDelCodice(segnato);
        return;
    }
    // The firm chosen is a code typed there: its own module's firm shown as the register
    // has it now (it may have been corrected there since), what the user typed staying;
    // another firm's code after the module's question. A road stopped ("Annulla", a read that
    // failed) gives back what the field showed, the keys where the user was; a "Sì" refused
    // leaves the focus on the field refused.
    const Preso preso = prendiCodice(codice, Provenienza::Registro, comeLasciato);
    if (preso != Preso::Si) return;
    if (d.stile == StileLista::ListaSopra) {
        // A carrier goes on to its quantity or to its name.
        QWidget *dopo = d.controparte.carrierFuocoQuantita && campoQuantita ? campoQuantita : sltNome;
        if (dopo->isEnabled()) {
            recordWindow::fuocoSenzaControllo(dopo);
            return;
        }
    }
    sltCodFisc->SelectAll();
    recordWindow::fuocoSenzaControllo(sltCodFisc);
}

void counterpart::apriRegCE()
{
    if (!sltRegCE || !modal) return;
    recordWindow::fuocoSenzaControllo(sltRegCE);
    if (modal->showRegCE(sltRegCE->Text())) {
        sltRegCE->setValue(modal->Key);
        frame_->segnaModifica();
    }
}

// ------------------------------------------------------------------ checks and save

controparte::Dati counterpart::dati() const
{
    controparte::Dati x;
    x.lato = lato_;
    x.codFisc = codFiscMostrato.trimmed();
    if (descrittore().controparte.soloCodiceENome) {
        x.ragSoc = sltNome->value();
        return x;
    }
    x.ragSoc = lato_ == Lato::Privati ? Value() : sltNome->value();
    if (lato_ != Lato::Estero) {
        x.prvIstat = cmbCom->valoreProvincia();
        x.comIstat = cmbCom->valoreComune();
        x.luogoComeLetto = cmbCom->comeLetto();
        x.comune = cmbCom->Text();
        x.sigla = cmbCom->Sigla();
    }
    if (lato_ == Lato::Italia) {
        x.via = sltVia->value();
        x.civico = sltCivico->value();
        x.cap = sltCap ? sltCap->value() : Value();
    }
    if (lato_ == Lato::Estero) {
        x.nazID = cmbNaz->mostraTenuto() ? cmbNaz->boundValue() : Value(qint64(nullToLng(cmbNaz->Value())));
        x.regCE = sltRegCE ? sltRegCE->value() : Value();
    }
    if (cmbTra) {
        const int i = cmbTra->currentIndex();
        x.trattamento = i >= righeElenco_ ? trattamentoFuoriLista_ : qMax(0, i);
        x.trattamentoComeLetto = trattamentoComeLetto();
        x.trattamentoLetto = trattamentoLetto_.letto();
        x.trattamentoTenuto = x.trattamentoComeLetto && trattamentoLetto_.tenuto();
    }
    return x;
}

bool counterpart::controlla()
{
    // A stored module whose code the side chosen refuses (held as typed): refused as its
    // field refuses it, whatever the field shows now (a code typed over it, the module's
    // question answered Sì). Confirmed where the test lets the user confirm it, it is the
    // module's again.
    if (codiceTenuto_ && lato_ == Lato::Italia) {
        const TestCodice test = descrittore().controparte.testItalia;
        if (test != TestCodice::Nessuno && !controllaCodFisc(Value(codFiscMostrato), false, test == TestCodice::Tollerante)) {
            if (sltCodFisc->isEnabled()) recordWindow::fuocoSenzaControllo(sltCodFisc);
            return false;
        }
        codiceTenuto_ = false;
        if (sltCodFisc->entryPending() && sltCodFisc->Text().trimmed() == codFiscMostrato) sltCodFisc->setValue(Value(codFiscMostrato));
    }
    controparte::Dati x = dati();
    // An empty field refuses, and so does a module that no accepted code started.
    if (sltCodFisc->isEmpty()) x.codFisc.clear();
    const controparte::Esito e = controparte::controlla(descrittore(), x);
    if (e.ok()) return true;
    msgInfo(e.messaggio);
    QWidget *fuoco = nullptr;
    switch (e.campo) {
    case controparte::Campo::CodiceFiscale: fuoco = sltCodFisc; break;
    case controparte::Campo::Nome: fuoco = sltNome; break;
    case controparte::Campo::Comune: fuoco = cmbCom; break;
    case controparte::Campo::Indirizzo: fuoco = sltVia; break;
    case controparte::Campo::Paese: fuoco = cmbNaz; break;
    case controparte::Campo::Trattamento: fuoco = cmbTra; break;
    case controparte::Campo::Nessuno: break;
    }
    // "Salva modulo" stays enabled: leaving still asks.
    if (fuoco && fuoco->isEnabled()) recordWindow::fuocoSenzaControllo(fuoco);
    return false;
}

bool counterpart::scrivi(Recordset &rs) const
{
    return controparte::scrivi(rs, descrittore(), dati());
}

bool counterpart::registro(bool nuovo)
{
    const ModuleDescriptor &d = descrittore();
    if (!nuovo || dittaTrovata || !modal || d.controparte.livelloRegistro < 0) return true;
    if (!d.controparte.soloCodiceENome && lato_ != Lato::Italia) return true;
    // The firm as typed here is offered to the register whole; the coordinator then holds
    // it as the register has it (a code already there keeps its own name and address).
    modalClass::Ditta nuova;
    nuova.codFisc = strToNull(codFiscMostrato);
    nuova.ragSoc = strToNull(sltNome->value());
    if (!d.controparte.soloCodiceENome) {
        nuova.prvIstat = cmbCom->valoreProvincia();
        nuova.comIstat = cmbCom->valoreComune();
        nuova.via = strToNull(sltVia->value());
        nuova.civico = strToNull(sltCivico->value());
        nuova.cap = sltCap ? strToNull(sltCap->value()) : Value();
    }
    firmaRegistrata_ = true;
    return modal->salvaDitta(nuova, d.controparte.livelloRegistro);
}

void counterpart::salvato(bool nuovo)
{
    firmaRegistrata_ = false;
    cambiAlCodice_ = -1;
    codiceSalvato_ = codFiscMostrato.trimmed();
    if (!nuovo) return;
    const ModuleDescriptor &d = descrittore();
    if (d.controparte.soloCodiceENome || lato_ == Lato::Italia) dittaTrovata = true;
    if (d.controparte.latoFissoDopoSalvataggio) {
        for (QRadioButton *r : {optPrivati, optItalia, optEstero})
            if (r) r->setEnabled(r->isChecked());
    }
}

void counterpart::annullato()
{
    if (!firmaRegistrata_ || !modal) return;
    // The firm the save added to the register went with the save: the coordinator must
    // not hold it.
    modal->dimenticaDitta();
    firmaRegistrata_ = false;
}
