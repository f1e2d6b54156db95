#include "slxForm.h"
#include "msgservice.h"
#include "filtriProgramma.h"
#include "slxBindable.h"
#include "slxText.h"
#include "slxGrid.h"
#include "slxButton.h"
#include "tbButton.h"
#include "corpoScorrevole.h"
#include "ordineTab.h"
#include "recordset.h"
#include "modMain.h"
#include "modFunz.h"
#include "qubClass.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>
#include <QWheelEvent>

const QString slxForm::defaultSavePrompt = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

namespace {
const char *kFormProp = "qubFormObject";

// The line of a list's box the user types in (a municipality, a country), or nullptr.
QLineEdit *rigaDellaLista(QWidget *w)
{
    auto *c = qobject_cast<QComboBox *>(w);
    return c && c->isEditable() ? c->lineEdit() : nullptr;
}
} // namespace

slxForm::slxForm(QWidget *window) : QObject(window), window_(window)
{
    window->setProperty(kFormProp, QVariant::fromValue<QObject *>(this));
    filtriProgramma::aggiungi(this);
    connect(qApp, &QApplication::focusChanged, this, &slxForm::onFocusChanged);
}

slxForm::~slxForm()
{
    filtriProgramma::togli(this);
}

void slxForm::setCausesValidation(QWidget *control, bool on)
{
    control->setProperty("causesValidation", on);
}

bool slxForm::causesValidation(const QWidget *control)
{
    const QVariant v = control->property("causesValidation");
    return !v.isValid() || v.toBool();
}

bool slxForm::controllaUscita(const QWidget *ricevente)
{
    for (const QWidget *w = ricevente; w; w = w->parentWidget()) {
        if (!causesValidation(w)) return false;
        if (w->isWindow()) break;
    }
    return true;
}

bool slxForm::propertyUpChain(const QWidget *w, const QWidget *stop, const char *name)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(name);
        if (v.isValid()) return v.toBool();
        if (w == stop || w->isWindow()) break;
    }
    return false;
}

slxForm *slxForm::formaDi(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kFormProp);
        if (v.isValid()) return static_cast<slxForm *>(v.value<QObject *>());
        if (p->isWindow()) break;
    }
    return nullptr;
}

bool slxForm::inWindow(const QWidget *w) const
{
    // The innermost form that holds w must be this one.
    return w && window_ && formaDi(w) == this;
}

slxGrid *slxForm::grigliaDi(QWidget *w) const
{
    for (QWidget *p = w; p && inWindow(p); p = p->parentWidget())
        if (auto *g = qobject_cast<slxGrid *>(p)) return g;
    return nullptr;
}

QWidget *slxForm::bindableOwner(QWidget *w, QWidget *stopAt)
{
    for (; w; w = w->parentWidget()) {
        if (dynamic_cast<slxBindable *>(w)) return w;
        if (w == stopAt || w->isWindow()) break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- binding

QList<slxBindable *> slxForm::boundControls() const
{
    QList<slxBindable *> out;
    if (!window_) return out;
    const auto kids = window_->findChildren<QWidget *>();
    for (QWidget *w : kids) {
        if (!inWindow(w)) continue;
        if (auto *b = dynamic_cast<slxBindable *>(w); b && !b->boundField().isEmpty()) out << b;
    }
    return out;
}

void slxForm::loadRecord(const std::function<Value(const QString &)> &column)
{
    for (slxBindable *b : boundControls()) b->setBoundValue(column(b->boundField()));
}

void slxForm::loadRecord(const Recordset &rs)
{
    loadRecord([&rs](const QString &f) { return rs.hasField(f) ? rs.field(f) : Value(); });
}

void slxForm::blankRecord()
{
    for (slxBindable *b : boundControls()) b->clearBoundValue();
}

void slxForm::saveRecord(const std::function<void(const QString &, const Value &)> &setColumn)
{
    for (slxBindable *b : boundControls()) setColumn(b->boundField(), b->boundValue());
}

bool slxForm::saveRecord(Recordset &rs)
{
    bool ok = true;
    for (slxBindable *b : boundControls()) {
        if (!rs.hasField(b->boundField())) { ok = false; continue; }
        if (!rs.setField(b->boundField(), b->boundValue())) ok = false;
    }
    return ok;
}

// ------------------------------------------------------------- validation

void slxForm::defaultValidate(QWidget *control, bool &cancel)
{
    auto *b = dynamic_cast<slxBindable *>(control);
    if (!b) return;
    bool modificato = false;
    if (!b->matchEntry(modificato)) { cancel = true; return; }
    if (modificato) {
        if (fieldChanged) fieldChanged(control, cancel);
        if (!cancel) setModified(true);
    }
}

bool slxForm::validateActive()
{
    QWidget *f = QApplication::focusWidget();
    if (inWindow(f)) {
        QWidget *c = grigliaDi(f);
        if (!c) c = bindableOwner(f, window_);
        if (!convalida(c ? c : f)) return false;
    }
    // An entry left for a control that does not check is taken in now, as it shows.
    for (QWidget *c : entrateInSospeso(true))
        if (!convalida(c)) return false;
    return true;
}

bool slxForm::esegui(QWidget *control)
{
    // What the control held: a refusal puts it back, so that a value the check refused
    // is never held, nor saved by a later road, and the text typed stays a change not
    // yet taken in, asked about and checked again on every road.
    auto *b = dynamic_cast<slxBindable *>(control);
    const slxBindable::Tenuto prima = b ? b->tenuto() : slxBindable::Tenuto{};
    QPointer<QWidget> guard(control);
    bool cancel = false;
    if (validate) validate(control, cancel);
    else defaultValidate(control, cancel);
    if (cancel && guard && b) b->rifiutato(prima);
    else if (!cancel && guard && b) b->accolto();
    // Taken in: what the user was typing there is the field's now.
    if (!cancel && guard && stessoControllo(control, scrive_.campo)) scrive_.scritto = false;
    return !cancel;
}

bool slxForm::convalida(QWidget *control)
{
    QPointer<QWidget> guard(control);
    const bool was = inValidate_;
    if (auto *g = qobject_cast<slxGrid *>(control)) {
        // A grid checks its open cell itself: refused, its message is shown and the focus
        // is back in the cell (on its panel, brought forward when it was not shown).
        inValidate_ = true;
        g->setEditing(false);
        inValidate_ = was;
        if (!guard || !g->Editing()) return true;
        if (!g->isVisible()) {
            mostraPannelloDi(g);
            g->riprendiModifica();
        }
        return false;
    }
    // The check's own road: a refusal that placed the keys itself is told there.
    Giro giro(this);
    inValidate_ = true;
    const bool cancel = !esegui(control);
    inValidate_ = was;
    if (!cancel) return true;
    if (giro.suCampo()) return false;
    if (guard && !guard->isVisible()) mostraPannelloDi(guard);
    if (guard && !guard->isAncestorOf(QApplication::focusWidget()) && guard != QApplication::focusWidget()) {
        if (auto *b = dynamic_cast<slxBindable *>(guard.data())) b->cancelFocusLoss();
        inValidate_ = true;
        guard->setFocus(Qt::OtherFocusReason);
        inValidate_ = was;
    }
    return false;
}

QList<QWidget *> slxForm::entrateInSospeso(bool ancheChiave) const
{
    QList<QWidget *> out;
    if (!window_) return out;
    // A grid's cell left open with what was typed in it, first: the place being typed.
    for (slxGrid *g : window_->findChildren<slxGrid *>())
        if (inWindow(g) && g->cellaInSospeso()) out << g;
    // Every control that takes an entry, bound to a column or saved by the window itself.
    for (QWidget *w : window_->findChildren<QWidget *>()) {
        auto *b = dynamic_cast<slxBindable *>(w);
        if (!b || !inWindow(w)) continue;
        // A control disabled by the window itself takes no entry (a sheet disabled
        // while a module is docked below it still holds what was typed in it).
        if (w->testAttribute(Qt::WA_ForceDisabled)) continue;
        // A grid's in-place editor is the grid's: its cell is committed by the grid.
        bool inGrid = false;
        for (QWidget *p = w->parentWidget(); p && p != window_ && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<slxGrid *>(p) != nullptr;
        if (inGrid) continue;
        if (!ancheChiave && propertyUpChain(w, window_, "qubChiave")) continue;
        if (b->entryPending()) out << w;
    }
    return out;
}

bool slxForm::campoDiImmissione(QWidget *w) const
{
    if (!inWindow(w)) return false;
    for (QWidget *p = w; p && p != window_; p = p->parentWidget()) {
        if (dynamic_cast<slxBindable *>(p) || qobject_cast<slxGrid *>(p)) return true;
        // A list whose choice is a value of the record; not one that only chooses the
        // record shown (qubChiave: a module window's waste code).
        if (qobject_cast<QComboBox *>(p)) return !propertyUpChain(p, window_, "qubChiave");
    }
    return false;
}

bool slxForm::listaDelRecord(QWidget *w) const
{
    return qobject_cast<QAbstractItemView *>(w) && propertyUpChain(w, window_, "qubChiave");
}

bool slxForm::riprendeFuoco(QWidget *w) const
{
    if (campoDiImmissione(w)) return true;
    if (!inWindow(w) || (!qobject_cast<QCheckBox *>(w) && !qobject_cast<QRadioButton *>(w))) return false;
    return !propertyUpChain(w, window_, "qubChiave");
}

void slxForm::onFocusChanged(QWidget *old, QWidget *now)
{
    // The last field used, as the focus left it: where a road begun from a command clicked
    // gives the keys back.
    // (A list's box was read as the focus left it: its line has dropped its selection since.)
    if (old && ultimo_.campo == old && !rigaDellaLista(old)) ultimo_ = postoDi(old);
    if (now && riprendeFuoco(now)) ultimo_ = {now, {}};
    // Another control of the window takes the keys: another field, a list (a box over it, or a
    // command clicked, takes them for a moment).
    if (now && !stessoControllo(now, scrive_.campo) && (riprendeFuoco(now) || (inWindow(now) && qobject_cast<QAbstractItemView *>(now))))
        scrive_ = {riprendeFuoco(now) ? now : nullptr, false};
    if (inValidate_ || !old || !now || !window_) return;
    if (!inWindow(old)) return;
    // The menu bar taken by the keyboard (Alt+letter, F10) holds the focus only while its
    // menus are open: as with a menu opened by the mouse, the field is not left, and gets
    // the focus back as it was when the menus close (a road started there asks first).
    if (qobject_cast<QMenuBar *>(now)) return;
    // A grid's cells and editor are one control: the grid checks its cell itself.
    slxGrid *griglia = grigliaDi(old);
    QWidget *leaving = griglia ? griglia : bindableOwner(old, window_);
    if (!leaving) leaving = old;
    if (leaving == now || leaving->isAncestorOf(now)) return;
    // The control receiving the focus decides whether the validation runs. When it
    // does not run, what was typed stays (the field shows it, a grid keeps its cell
    // open) and the window counts as changed, so that its save button takes it in and
    // every road asks about it.
    const bool checks = inWindow(now) && controllaUscita(now);
    if (!checks) {
        if (save && (griglia || dynamic_cast<slxBindable *>(leaving)) && entrateInSospeso().contains(leaving))
            segnaInSospeso({leaving});
        return;
    }
    if (griglia) return;
    if (!leaving->isVisible() || !leaving->isEnabled()) return;

    inValidate_ = true;
    QPointer<QWidget> guardOld = old;
    QPointer<QWidget> guardLeaving = leaving;
    QPointer<QWidget> guardNow = now;
    // A road the check itself starts (a code that names another record asks its question)
    // has the focus come back here when it stays, not to the field the Tab was going to.
    const Posto lasciato = postoDi(old);
    Giro giro(this, &lasciato);
    // Going back up the window asks for no field left empty: only the way on leaves what
    // is typed behind, and the check before saving asks for every one.
    auto *richiesto = dynamic_cast<slxBindable *>(leaving);
    const bool indietro = richiesto && risale(leaving, now);
    if (indietro) richiesto->setRichiestoSospeso(true);
    const bool cancel = !esegui(leaving);
    if (indietro && guardLeaving) richiesto->setRichiestoSospeso(false);
    if (cancel && giro.suCampo()) {
        // The check gave the focus to the field it refused elsewhere.
    } else if (cancel && guardLeaving && guardOld) {
        if (auto *b = dynamic_cast<slxBindable *>(guardLeaving.data())) b->cancelFocusLoss();
        guardOld->setFocus(Qt::OtherFocusReason);
    } else if (!cancel && guardOld && (!guardNow || !guardNow->isVisible() || !guardNow->isEnabled())) {
        // Taken in, and the control the keys were going to went with what the check showed
        // (another record, on the other side): no control has them, so they stay on the field
        // left.
        QWidget *f = QApplication::focusWidget();
        if ((!f || (inWindow(f) && !riprendeFuoco(f))) && guardOld->isVisible() && guardOld->isEnabled())
            guardOld->setFocus(Qt::OtherFocusReason);
    }
    inValidate_ = false;
}

bool slxForm::risale(QWidget *lasciato, QWidget *verso) const
{
    // Tab goes on, also from the last stop round to the first; Shift+Tab goes back, also
    // from the first round to the last; any other road (a click) by the order of the stops.
    if (motivoFuoco_ == Qt::TabFocusReason) return false;
    if (motivoFuoco_ == Qt::BacktabFocusReason) return true;
    return ordineTab::precede(window_, verso, lasciato);
}

// -------------------------------------------------------------- modified

void slxForm::setSaveButton(QWidget *button)
{
    saveButton_ = button;
}

bool slxForm::modified() const
{
    // The button's own state: a parent disabled (a sheet while a module is docked
    // below it) does not hide the changes.
    return saveButton_ ? !saveButton_->testAttribute(Qt::WA_ForceDisabled) : modifiedNoButton_;
}

void slxForm::setModified(bool on)
{
    if (on) ++cambi_;
    accendi(on);
}

void slxForm::accendi(bool on)
{
    // Off, the record is as stored: no mark of a cell is left to withdraw.
    if (!on) {
        segnoCelle_ = SegnoCelle();
        cambiAlSegno_ = -1;
    }
    const bool was = modified();
    // The save button going off with the focus on it (the record saved by its click or its
    // key, or shown afresh): the focus goes where the user was typing, never on down the
    // Tab order to the next button ("Chiudi", which the next Enter would press).
    if (!on && saveButton_ && saveButton_->isEnabled()) {
        QWidget *f = QApplication::focusWidget();
        if (f && (f == saveButton_ || saveButton_->isAncestorOf(f))) fuocoDalSalva();
    }
    if (saveButton_) saveButton_->setEnabled(on);
    modifiedNoButton_ = on;
    if (was != on) emit modifiedChanged(on);
}

bool slxForm::modificatoOltre(QWidget *controllo) const
{
    if (!modified()) return false;
    for (QWidget *w : entrateInSospeso(true))
        if (w != controllo && !controllo->isAncestorOf(w)) return true;
    return cambiAlSegno_ < 0 || cambiAlSegno_ != cambi_;
}

void slxForm::segnaInSospeso(const QList<QWidget *> &sospese)
{
    if (!modified()) cambiAlSegno_ = cambi_;
    QList<slxGrid *> celle;
    for (QWidget *w : sospese)
        if (auto *g = qobject_cast<slxGrid *>(w)) celle << g;
    // Withdrawable while it marks cells alone: on a record without changes, or over a
    // mark of cells that nothing has changed since.
    const bool ritirabile = celle.size() == sospese.size()
                            && (!modified() || (!segnoCelle_.griglie.isEmpty() && segnoCelle_.cambi == cambi_));
    if (!ritirabile) {
        segnoCelle_ = SegnoCelle();
    } else {
        if (segnoCelle_.griglie.isEmpty()) segnoCelle_.cambi = cambi_;
        for (slxGrid *g : celle) {
            if (segnoCelle_.griglie.contains(g)) continue;
            segnoCelle_.griglie << g;
            // Each grid of the window tells the form once when its edits end.
            if (griglieSeguite_.contains(g)) continue;
            griglieSeguite_ << g;
            QPointer<slxGrid> guardia(g);
            connect(g, &slxGrid::modificaChiusa, this, [this, guardia](bool cambiata) {
                if (guardia) cellaChiusa(guardia, cambiata);
            });
        }
    }
    accendi(true);
}

void slxForm::cellaChiusa(slxGrid *griglia, bool cambiata)
{
    if (!segnoCelle_.griglie.contains(griglia)) return;
    // A value written that differs, or a change counted meanwhile: the record is changed.
    if (cambiata || segnoCelle_.cambi != cambi_) {
        segnoCelle_ = SegnoCelle();
        return;
    }
    segnoCelle_.griglie.removeAll(griglia);
    segnoCelle_.griglie.removeAll(nullptr);
    if (!segnoCelle_.griglie.isEmpty()) return;
    // The last cell closed as it was: nothing typed is left, nothing was changed.
    if (entrateInSospeso(true).isEmpty()) accendi(false);
    segnoCelle_ = SegnoCelle();
}

bool slxForm::askSaveBeforeMove(const QString &domanda)
{
    return primaDiSpostare(domanda) != Uscita::Resta;
}

slxForm::Uscita slxForm::primaDiSpostare(const QString &domanda)
{
    const QString testo = domanda.isEmpty() ? savePrompt : domanda;
    const bool annidata = lasciando_;
    const Uscita u = primaDiLasciare([&testo](bool changed, bool &cancel) { return chiediSalva(cancel, changed, testo); });
    // The road shows another record: a cell left open goes with the rest of what it drops.
    if (!annidata && (u == Uscita::Scartata || u == Uscita::Invariata)) scartaCelle();
    return u;
}

void slxForm::scartaCelle()
{
    if (!window_) return;
    for (slxGrid *g : window_->findChildren<slxGrid *>())
        if (inWindow(g)) g->scartaModifica();
}

// ------------------------------------------------- leaving the record or the window

slxForm::Uscita slxForm::primaDiLasciare(const std::function<bool(bool, bool &)> &domanda)
{
    if (!window_) return Uscita::Invariata;
    // A check run by the answer Yes below may itself lead to another record (a code
    // typed that names another sheet): the question has been answered already.
    if (lasciando_) return Uscita::Invariata;
    siRifiutato_ = false;
    // The road: where the user was as it began (the field with the keys, the field whose
    // check started it, the last field used when a command clicked took the keys) is where
    // they go back when it stays.
    Giro giro(this);
    // The window's own first step (a code typed over the one of the record shown, given
    // back): what it changed comes back when the road stays.
    const Prima prima = primaDellaDomanda ? primaDellaDomanda() : Prima::Chiedi;
    if (prima == Prima::Resta) return Uscita::Resta;
    if (prima == Prima::Lascia) return Uscita::Invariata;
    const auto resta = [this](bool annullato) {
        if (restaDopo) restaDopo(annullato);
        return Uscita::Resta;
    };
    // What is typed and not yet taken in (a grid's cell being typed too) is a change of
    // the record, without its check: the question comes first, also when the check would
    // refuse it. A window without a save has nothing to ask.
    const QList<QWidget *> sospese = save ? entrateInSospeso() : QList<QWidget *>();
    QList<QPointer<QWidget>> digitate;
    for (QWidget *w : sospese) digitate << w;
    const bool changed = modified() || !sospese.isEmpty();
    // The road stays: what was typed and is still not taken in stays, the window counted as
    // changed, so that its save button is there for it.
    const auto ancoraDigitate = [this, &digitate] {
        QList<QWidget *> ancora;
        for (const QPointer<QWidget> &w : digitate)
            if (w && (qobject_cast<slxGrid *>(w.data()) || entrateInSospeso(true).contains(w))) ancora << w;
        if (!ancora.isEmpty()) segnaInSospeso(ancora);
    };
    bool cancel = false;
    const bool si = domanda(changed, cancel);
    if (si) {
        lasciando_ = true;
        bool ok = true;
        for (const QPointer<QWidget> &w : digitate)
            if (w && !convalida(w)) {
                ok = false;
                // A check whose road placed the keys itself (what was typed put back as the
                // user left it) has said why.
                if (w && !giro.suCampo()) {
                    spiegaRifiuto(w);
                    selezionaRifiutato(w);
                }
                break;
            }
        const QPointer<QWidget> primaDelSalva = fuocoDellaFinestra();
        const bool salvata = ok && save && save();
        lasciando_ = false;
        if (salvata) return Uscita::Salvata;
        // Refused. A check that refused a field has given it the focus (the window's own
        // focus, whether or not the window is active again yet after the box that told why):
        // it stays there, also when the road was started by leaving another field, whose
        // check then keeps the focus where it is. Refused by the file (in use, or failing), or
        // by nothing that names a field: the keys back where the user was, as he left them
        // (what the answer took in with the caret after what he typed, a grid's cell open).
        QWidget *ora = fuocoDellaFinestra();
        const bool suCampo = !ok || giro.suCampo() || (ora && ora != primaDelSalva && riprendeFuoco(ora));
        siRifiutato_ = suCampo;
        if (suCampo) fuocoAltrove();
        resta(false);
        ancoraDigitate();
        if (!suCampo) restaQui();
        return Uscita::Resta;
    }
    if (cancel) {
        resta(true);
        // What was typed stays, still to be taken in: the window counts as changed, so
        // that its save button is there for it.
        ancoraDigitate();
        restaQui();
        return Uscita::Resta;
    }
    // No, or nothing to ask: what was typed goes with the rest of the changes when the
    // road shows another record or closes the window (another window's Cancel, in a
    // close of several, still finds it all there).
    return changed ? Uscita::Scartata : Uscita::Invariata;
}

void slxForm::spiegaRifiuto(QWidget *control)
{
    // A check that refused without a word of its own (a municipality matching several
    // names opens their list): the user who asked to save is told why it did not.
    auto *b = dynamic_cast<slxBindable *>(control);
    if (!b) return;
    const QString motivo = b->motivoRifiuto();
    if (motivo.isEmpty()) return;
    QPointer<QWidget> guardia(control);
    msgInfo(motivo);
    selezionaRifiutato(guardia);
}

void slxForm::selezionaRifiutato(QWidget *control)
{
    // Back in the field, what was typed is selected again for the next keys to replace: now,
    // or when the focus comes back from the box that told the refusal (the box of a road's
    // question had the focus while the check ran).
    if (auto *t = qobject_cast<slxText *>(control); t && t->isVisible()) {
        if (t->engine().hasFocus()) t->SelectAll();
        else t->engine().selezionaAlRitorno();
    }
}

slxForm::Lasciato slxForm::comeLasciato(const slxText *campo)
{
    Lasciato l;
    if (!campo) return l;
    if (campo->engine().hasFocus()) return {campo->Text(), campo->SelStart(), campo->SelLength()};
    campo->engine().comeLasciato(l.testo, l.inizio, l.lunghezza);
    // Taken in since (a road's check formatted it): the caret and the selection after the same
    // characters the user left them after, in the text the field shows now.
    if (l.testo != campo->Text()) {
        const QString ora = campo->Text();
        const int inizio = dopoLoStesso(l.testo, l.inizio, ora);
        const int fine = qMax(inizio, dopoLoStesso(l.testo, l.inizio + l.lunghezza, ora));
        l = {ora, inizio, fine - inizio};
    }
    return l;
}

void slxForm::rimettiComeLasciato(slxText *campo, const Lasciato &l)
{
    if (!campo) return;
    if (campo->Text() == l.testo && !campo->entryPending()) {
        // With the focus in it already (a road that never took it away), the caret and the
        // selection as left now; without, when the focus comes back.
        QWidget *f = QApplication::focusWidget();
        if (f && (f == campo || campo->isAncestorOf(f))) {
            campo->setSelStart(l.inizio);
            campo->setSelLength(l.lunghezza);
        } else {
            campo->riprendiComeLasciato();
        }
        return;
    }
    campo->mostraComeDigitato(l.testo, l.inizio, l.lunghezza);
    campo->segnaDellUtente();
}

QWidget *slxForm::fuocoDellaFinestra() const
{
    QWidget *f = QApplication::focusWidget();
    if (inWindow(f)) return f;
    f = window_ ? window_->focusWidget() : nullptr;
    return inWindow(f) ? f : nullptr;
}

void slxForm::restituisciFuoco(QWidget *fuoco)
{
    if (!fuoco) return;
    // A grid's cell: the editor still open takes the focus again, a cell committed when
    // the road started opens again, with its text, caret and selection.
    if (slxGrid *g = grigliaDi(fuoco)) {
        if (!g->isVisible() || !g->isEnabled()) return;
        if (g->riprendiModifica()) return;
        fuoco = g;
    }
    if (!fuoco->isVisible() || !fuoco->isEnabled()) return;
    if (QApplication::focusWidget() == fuoco) return;
    // Back as the user left it: its text, caret and selection, not the whole text
    // selected as entering a field with Tab shows it (the next key would replace it).
    if (auto *b = dynamic_cast<slxBindable *>(bindableOwner(fuoco, window_))) b->riprendiComeLasciato();
    // Back where it was, without the check of the control the road left the focus on
    // (a button): what was typed is still there, not yet taken in.
    const bool was = inValidate_;
    inValidate_ = true;
    fuoco->setFocus(Qt::OtherFocusReason);
    inValidate_ = was;
}

void slxForm::fuocoAlCampoLasciato()
{
    QWidget *dove = ultimo_.campo;
    if (!dove || !inWindow(dove)) return;
    restituisciFuoco(dove);
}

// ------------------------------------------------------------ where the keys go back

slxForm::Giro::Giro(slxForm *form, const Posto *posto) : form_(form)
{
    if (!form) return;
    fuori_ = form->giro_;
    form->giro_ = this;
    // The window's first road records where the user was; the roads inside it share that.
    if (fuori_) posto_ = fuori_->posto_;
    else posto_ = posto ? *posto : form->postoQui();
}

slxForm::Giro::~Giro()
{
    if (!form_ || form_->giro_ != this) return;
    form_->giro_ = fuori_;
    // A refusal that placed the keys on its field holds for every road it ran inside.
    if (fuori_ && suCampo_) fuori_->suCampo_ = true;
}

void slxForm::fuocoAltrove()
{
    if (giro_) giro_->suCampo_ = true;
}

bool slxForm::stessoControllo(QWidget *a, QWidget *b) const
{
    if (!a || !b) return false;
    if (a == b) return true;
    const auto controllo = [this](QWidget *w) -> QWidget * {
        if (slxGrid *g = grigliaDi(w)) return g;
        if (QWidget *o = bindableOwner(w, window_)) return o;
        return w;
    };
    return controllo(a) == controllo(b);
}

slxForm::Posto slxForm::postoDi(QWidget *w) const
{
    Posto p;
    p.campo = w;
    if (!w || grigliaDi(w)) return p;
    if (const QLineEdit *r = rigaDellaLista(w)) {
        // Without the keys: as the focus left it (its line has dropped the selection since),
        // while it shows the same text.
        if (!r->hasFocus() && listaLasciata_.campo && stessoControllo(listaLasciata_.campo, w) && listaLasciata_.lasciato.testo == r->text()) return listaLasciata_;
        const bool scelto = r->hasSelectedText();
        p.lasciato = {r->text(), scelto ? r->selectionStart() : r->cursorPosition(), scelto ? int(r->selectedText().size()) : 0};
        return p;
    }
    if (auto *t = qobject_cast<slxText *>(bindableOwner(w, window_))) p.lasciato = comeLasciato(t);
    return p;
}

slxForm::Posto slxForm::postoQui() const
{
    QWidget *f = fuocoDellaFinestra();
    if (f && riprendeFuoco(f)) return postoDi(f);
    if (ultimo_.campo && inWindow(ultimo_.campo)) return ultimo_;
    return {};
}

bool slxForm::clicSenzaFuoco(QWidget *w) const
{
    if (!inWindow(w) || !w->isEnabled()) return false;
    // The control the press gives the keys to, as the toolkit looks for it.
    QWidget *t = w;
    for (; t && !t->isWindow(); t = t->parentWidget()) {
        QWidget *f = t;
        while (f->focusProxy()) f = f->focusProxy();
        if ((t->focusPolicy() & Qt::ClickFocus) && (f->focusPolicy() & Qt::ClickFocus)) break;
    }
    if (!t || t->isWindow() || qobject_cast<QAbstractButton *>(t)) return false;
    QWidget *fuoco = QApplication::focusWidget();
    if (!fuoco || !inWindow(fuoco)) return false;
    return fuoco != t && !t->isAncestorOf(fuoco) && !stessoControllo(fuoco, t);
}

bool slxForm::scriveQui() const
{
    return scrive_.scritto && stessoControllo(fuocoDellaFinestra(), scrive_.campo);
}

slxForm::Posto slxForm::postoAttuale() const
{
    return giro_ ? giro_->posto_ : postoQui();
}

int slxForm::dopoLoStesso(const QString &prima, int posizione, const QString &ora)
{
    posizione = qBound(0, posizione, int(prima.size()));
    if (ora.left(posizione).compare(prima.left(posizione), Qt::CaseInsensitive) == 0) return posizione;
    // The characters the user typed before the caret, found in order in the text shown: the
    // thousands' points and the blanks a format adds or takes away are no one's.
    const auto separatore = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    int j = 0;
    for (int i = 0; i < posizione; ++i) {
        const QChar c = prima.at(i);
        if (separatore(c)) continue;
        while (j < ora.size() && ora.at(j).toUpper() != c.toUpper()) {
            if (!separatore(ora.at(j))) return int(ora.size());
            ++j;
        }
        if (j >= ora.size()) return int(ora.size());
        ++j;
    }
    return j;
}

void slxForm::cursoreComeLasciato(const Posto &p)
{
    // A list's box: its caret and selection, the text as the user left it.
    if (QLineEdit *r = rigaDellaLista(p.campo)) {
        const Lasciato &l = p.lasciato;
        if (l.testo.isNull() || r->text() != l.testo) return;
        if (l.lunghezza > 0) r->setSelection(l.inizio, l.lunghezza);
        else r->setCursorPosition(l.inizio);
        return;
    }
    auto *t = qobject_cast<slxText *>(bindableOwner(p.campo, window_));
    if (!t || p.lasciato.testo.isNull() || grigliaDi(p.campo)) return;
    // The text the field shows with the focus: what it shows now while it has it (or while
    // a box has it for a moment), else what was typed and not yet taken in, else the value
    // in its edit form.
    const slxTextEngine &e = t->engine();
    const bool conFuoco = e.hasFocus() || e.keepEditText;
    QString testo;
    if (conFuoco) {
        testo = t->Text();
    } else if (e.entryPending()) {
        int inizio = 0, lunghezza = 0;
        e.comeLasciato(testo, inizio, lunghezza);
    } else {
        testo = e.editText();
    }
    const Lasciato &l = p.lasciato;
    const int inizio = dopoLoStesso(l.testo, l.inizio, testo);
    const int fine = qMax(inizio, dopoLoStesso(l.testo, l.inizio + l.lunghezza, testo));
    if (conFuoco && testo == t->Text()) {
        t->setSelStart(inizio);
        t->setSelLength(fine - inizio);
        return;
    }
    // Without the focus: back with it, the text and value as they are (the user's still).
    const bool suo = t->digitato();
    t->mostraComeDigitato(testo, inizio, fine - inizio);
    if (suo) t->segnaDellUtente();
}

void slxForm::restituisciPosto(const Posto &p)
{
    if (!p.campo || !inWindow(p.campo)) return;
    cursoreComeLasciato(p);
    restituisciFuoco(p.campo);
}

void slxForm::restaQui()
{
    const Posto p = postoAttuale();
    if (!p.campo) return;
    restituisciPosto(p);
    // A road started from a list (a choice in a box's drop-down) has the list give the focus
    // back to its box when it is done, and under X the activation the box gave back comes a
    // moment after it has gone: once the event is over, the keys go there again, unless a
    // field has them.
    QMetaObject::invokeMethod(this, [this, p] {
        if (!p.campo || !window_) return;
        // The control that has the focus or, while the window waits for the activation the
        // box gave back, the one the window gives the focus to when it comes: the caller may
        // have put it back where the user left off meanwhile (the field a click on an option
        // left).
        QWidget *ora = QApplication::focusWidget();
        if (!ora && !QApplication::activeWindow()) ora = window_->window()->focusWidget();
        if (ora && (!inWindow(ora) || riprendeFuoco(ora))) return;
        restituisciPosto(p);
    }, Qt::QueuedConnection);
}

void slxForm::dopoIlComando(bool salvata, slxGrid *altrimenti)
{
    // The window's keys: the application's focus when it is here; while the window waits for
    // the activation a box gave back (under X it comes a moment after the box has gone), the
    // control the window gives the focus to then. Another window's focus moves nothing.
    QWidget *f = QApplication::focusWidget();
    if (f && !inWindow(f)) return;
    if (!f && window_) f = window_->focusWidget();
    if (!f || !inWindow(f)) return;
    // A refusal that named a field has placed the keys there.
    if (giro_ && giro_->suCampo_) return;
    const Posto p = postoAttuale();
    // A grid where its cell was (its editor closed by the command).
    QWidget *dove = grigliaDi(p.campo) ? grigliaDi(p.campo) : p.campo.data();
    const bool mostrato = dove && inWindow(dove) && dove->isVisible() && dove->isEnabled();
    if (riprendeFuoco(f)) {
        // On a field: the user's. The road's own field takes its caret back as the user left
        // it (what the command took in, with the caret after what he typed); a grid's cell
        // the command closed opens again, not after a save written.
        if (!salvata && mostrato && stessoControllo(f, dove)) restituisciPosto(p);
        return;
    }
    // On a command, or on what the focus was handed on to as the save button went off (the
    // next control of the Tab order: another button, the list of the codes).
    if (mostrato) {
        if (salvata) fuocoDalSalva();
        else restituisciPosto(p);
        return;
    }
    if (altrimenti && altrimenti->isVisible() && altrimenti->isEnabled()) {
        if (!salvata && altrimenti->riprendiModifica()) return;
        altrimenti->cellArea()->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The place closed meanwhile (the record the road showed has that field closed): the keys
    // leave the command all the same, for the last field used, else the first one open.
    fuocoDalSalva();
}

void slxForm::fuocoDalSalva()
{
    if (!window_ || !window_->isVisible()) return;
    QWidget *dove = ultimo_.campo;
    if (!dove || !inWindow(dove) || !dove->isVisible() || !dove->isEnabled() || !riprendeFuoco(dove)) dove = primoCampo();
    if (!dove) return;
    // A grid takes it on its cells, the cell closed as the save left it.
    if (slxGrid *g = grigliaDi(dove)) dove = g;
    // Without the check of the button it leaves.
    const bool was = inValidate_;
    inValidate_ = true;
    dove->setFocus(Qt::OtherFocusReason);
    inValidate_ = was;
}

QWidget *slxForm::primoCampo(QWidget *dentro) const
{
    if (!window_) return nullptr;
    if (!dentro) dentro = window_;
    return primoCampoDove(dentro, [dentro](const QWidget *w) { return dentro->isAncestorOf(w); });
}

QWidget *slxForm::primoCampoDove(QWidget *da, const std::function<bool(const QWidget *)> &dove) const
{
    // The first control of the tab order after `da` that `dove` accepts and that takes an
    // entry (a bound control, a grid, a list of values of the record), shown and enabled:
    // what has the focus then (a field's box, a grid's cells).
    QWidget *w = da;
    for (int giri = 0; giri < 5000; ++giri) {
        w = w->nextInFocusChain();
        if (!w || w == da) return nullptr;
        if (!dove(w) || !w->isVisibleTo(window_) || !w->isEnabled()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !campoDiImmissione(w)) continue;
        QWidget *campo = w;
        while (campo->focusProxy()) campo = campo->focusProxy();
        return campo;
    }
    return nullptr;
}

bool slxForm::fuocoAlPrimoCampo(QWidget *dentro)
{
    QWidget *w = primoCampo(dentro);
    if (!w) return false;
    // Nothing to check in the control left: the window has just shown its record.
    const bool was = inValidate_;
    inValidate_ = true;
    w->setFocus(Qt::TabFocusReason);
    inValidate_ = was;
    return true;
}

void slxForm::primoCampoAllApertura()
{
    // A window of its own gets the focus from the window system on activation; this is
    // for a window shown inside another (a child of the work area, a module docked below
    // its sheet), which no activation reaches.
    if (!window_ || !window_->isVisible() || window_->isWindow()) return;
    if (QWidget *f = QApplication::focusWidget(); f && f != window_ && window_->isAncestorOf(f)) return;
    fuocoAlPrimoCampo();
}

// ------------------------------------------------------------ tab strips over panels

void slxForm::seguiSchede(QTabBar *ts, const std::function<int(const QWidget *)> &scheda)
{
    if (!ts || !scheda || schedeDi(ts)) return;
    auto s = std::make_unique<Schede>();
    s->ts = ts;
    s->scheda = scheda;
    schede_.push_back(std::move(s));
    // After the window's own handler has shown the panel.
    QPointer<QTabBar> guardia(ts);
    connect(ts, &QTabBar::currentChanged, this, [this, guardia](int i) {
        if (guardia) posaFuoco(guardia, i);
    });
}

slxForm::Schede *slxForm::schedeDi(const QObject *o) const
{
    for (const auto &s : schede_)
        if (s->ts && s->ts == o) return s.get();
    return nullptr;
}

int slxForm::schedaDi(const Schede &s, const QWidget *w)
{
    if (!w || !s.ts || w == s.ts || s.ts->isAncestorOf(w)) return -1;
    return s.scheda(w);
}

bool slxForm::cambiaScheda(const Schede &s, QEvent *ev)
{
    QTabBar *ts = s.ts;
    if (!ts || !ts->isEnabled() || ts->count() < 2) return false;
    // Whether an enabled tab lies `passo` away (-1 left, 1 right), as the strip's wheel
    // and arrow keys look for one.
    const auto prossima = [ts](int passo) {
        for (int i = ts->currentIndex() + passo; i >= 0 && i < ts->count(); i += passo)
            if (ts->isTabEnabled(i)) return true;
        return false;
    };
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *m = static_cast<QMouseEvent *>(ev);
        if (m->button() != Qt::LeftButton) return false;
        const int i = ts->tabAt(m->position().toPoint());
        return i >= 0 && i != ts->currentIndex() && ts->isTabEnabled(i);
    }
    case QEvent::Wheel: {
        // Over a strip in a scrolling body the turn scrolls the body, changing no tab.
        for (QWidget *p = ts->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (qobject_cast<corpoScorrevole *>(p)) return false;
        const QPoint d = static_cast<QWheelEvent *>(ev)->angleDelta();
        const int delta = qAbs(d.y()) > qAbs(d.x()) ? d.y() : d.x();
        return delta != 0 && prossima(delta > 0 ? -1 : 1);
    }
    case QEvent::KeyPress: {
        const int k = static_cast<QKeyEvent *>(ev)->key();
        if (k != Qt::Key_Left && k != Qt::Key_Right) return false;
        const bool indietro = (k == Qt::Key_Left) != (ts->layoutDirection() == Qt::RightToLeft);
        return prossima(indietro ? -1 : 1);
    }
    default:
        return false;
    }
}

bool slxForm::lasciaPannello(Schede &s, bool clic)
{
    const int ora = s.ts->currentIndex();
    if (ora < 0 || inValidate_ || !window_) return true;
    // The control being typed, when it is on the panel shown: the strip takes no focus
    // from the click, so the panel going is what leaves it.
    QWidget *f = QApplication::focusWidget();
    QWidget *c = nullptr;
    if (inWindow(f)) {
        c = grigliaDi(f);
        if (!c) c = bindableOwner(f, window_);
        if (!c) c = f;
    }
    const bool sulPannello = c && schedaDi(s, c) == ora;
    // A refusal is told as leaving the field tells it (the check's own word, else the
    // control's reason), what was typed selected for the next keys to replace.
    const auto rifiutato = [this](QWidget *control) {
        spiegaRifiuto(control);
        if (auto *t = qobject_cast<slxText *>(control); t && t->isVisible()) t->SelectAll();
    };
    QPointer<QWidget> guardia(c);
    if (sulPannello && !convalida(c)) {
        if (guardia) rifiutato(guardia);
        return false;
    }
    // What was typed there and left for a control that does not check it.
    for (QWidget *p : entrateInSospeso(true)) {
        if (p == c || schedaDi(s, p) != ora) continue;
        QPointer<QWidget> g(p);
        if (!convalida(p)) {
            if (g) rifiutato(g);
            return false;
        }
    }
    // The focus outside the panels (a button, the box that chooses the record, a list above
    // the strip): the tab chosen with the pointer takes it to the first field of the panel
    // it shows, as the panel's own would go there. Not from a field outside the panels
    // holding an entry typed and not yet taken in (no tab hides it: it is not left). From
    // the strip itself (reached with Tab) only a tab clicked does: its arrow keys and the
    // wheel go through the tabs, the focus staying on it.
    if (!sulPannello && c && (c != s.ts || clic)) {
        auto *b = dynamic_cast<slxBindable *>(c);
        if (!b || !b->entryPending()) {
            s.daFuori = QApplication::focusWidget();
            s.daPosare = true;
            QPointer<QTabBar> ts = s.ts;
            QMetaObject::invokeMethod(this, [this, ts] {
                if (Schede *x = schedeDi(ts)) {
                    x->daPosare = false;
                    x->daFuori = nullptr;
                }
            }, Qt::QueuedConnection);
        }
        return true;
    }
    // The panel goes with the focus off it, on the strip: hidden with it, the focus would
    // go on down the Tab order (a button, the box that chooses the record).
    f = QApplication::focusWidget();
    if (sulPannello && inWindow(f) && schedaDi(s, f) == ora) {
        const bool was = inValidate_;
        inValidate_ = true;
        s.ts->setFocus(Qt::OtherFocusReason);
        inValidate_ = was;
        s.daPosare = true;
        // Taken back if the tab did not change after all.
        QPointer<QTabBar> ts = s.ts;
        QMetaObject::invokeMethod(this, [this, ts] {
            if (Schede *x = schedeDi(ts)) x->daPosare = false;
        }, Qt::QueuedConnection);
    }
    return true;
}

void slxForm::posaFuoco(QTabBar *ts, int indice)
{
    Schede *s = schedeDi(ts);
    if (!s || !s->daPosare) return;
    s->daPosare = false;
    const QPointer<QWidget> daFuori = std::exchange(s->daFuori, nullptr);
    // The window's own code may have placed the focus on the panel shown already.
    QWidget *ora = QApplication::focusWidget();
    const bool dalPannello = ora == ts;
    if ((!dalPannello && (!daFuori || ora != daFuori)) || indice < 0 || !window_) return;
    QWidget *w = primoCampoDove(window_, [this, s, indice](const QWidget *x) {
        return inWindow(x) && schedaDi(*s, x) == indice;
    });
    if (!w) return;
    // A grid takes the keys at its first cell that takes an entry, not at the cell it was
    // left on (a unit, a row that takes no quantity), where the digits typed next would go
    // nowhere.
    if (slxGrid *g = grigliaDi(w); g && !g->Editing()) g->primaCella();
    if (!dalPannello) {
        // From outside the panels: the control left is checked as a click on the field
        // would check it (the box of the record's code, its code typed).
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    // Checked already, before the panel went.
    const bool was = inValidate_;
    inValidate_ = true;
    w->setFocus(Qt::TabFocusReason);
    inValidate_ = was;
}

void slxForm::mostraPannelloDi(QWidget *control)
{
    for (const auto &s : schede_) {
        if (!s->ts) continue;
        const int t = schedaDi(*s, control);
        if (t >= 0 && t != s->ts->currentIndex() && s->ts->isTabEnabled(t)) s->ts->setCurrentIndex(t);
    }
}

// ---------------------------------------------------------------- closing

void slxForm::queryUnload(int reason, bool &cancel)
{
    // A close that asks nothing (the form switcher closing every window after its own
    // questions, the system) takes nothing in either.
    if (reason + chiusuraForms >= 2) return;
    cancel = primaDiLasciare([reason, this](bool changed, bool &c) {
                 return chiediSalvaUscita(c, reason, changed, savePrompt);
             }) == Uscita::Resta;
}

QString slxForm::titoloDomanda() const
{
    const QString programma = qub ? qub->Caption() : QString();
    const QString finestra = window_ ? window_->windowTitle() : QString();
    if (finestra.isEmpty()) return programma;
    return programma.isEmpty() ? finestra : programma + QStringLiteral(" - ") + finestra;
}

slxForm::Uscita slxForm::domandaDiChiusura()
{
    if (!window_ || !save) return Uscita::Invariata;
    // Asked as a close by the window's own code asks it; the box names the window, one of
    // several asking the same question in a row.
    const QString titolo = titoloDomanda();
    return primaDiLasciare([this, &titolo](bool changed, bool &cancel) {
        return chiediSalvaUscita(cancel, FromCode, changed, savePrompt, titolo);
    });
}

bool slxForm::chiediPrimaDiChiudere(const QList<slxForm *> &forms)
{
    QList<QPointer<slxForm>> tutte(forms.begin(), forms.end());
    for (const QPointer<slxForm> &f : tutte) {
        if (!f) continue;
        const Uscita u = f->domandaDiChiusura();
        // A window told its changes are dropped shows what is stored at once, before the
        // next window asks: the next box (a sheet's, over the module docked below it) never
        // stands over a change refused, and the road, should it stay, finds nothing of it.
        if (u == Uscita::Scartata && f && !f->mostraRegistrato()) return false;
        if (u == Uscita::Resta) return false;
    }
    return true;
}

bool slxForm::mostraRegistrato()
{
    if (!window_ || !ripristina) return true;
    // The cells left open go with the rest of the changes.
    scartaCelle();
    if (!ripristina()) {
        // The file could not be read ("Annulla" at the file in use): the road stays, what its
        // first step changed (a code typed given back) as the user left it.
        if (restaDopo) restaDopo(true);
        return false;
    }
    if (window_ && modified()) setModified(false);
    return true;
}

QList<slxForm *> slxForm::formsOf(QWidget *w)
{
    if (!w) return {};
    QList<slxForm *> forms = w->findChildren<slxForm *>();
    // The innermost window first: a module docked below a sheet is asked before it.
    auto profondita = [](const slxForm *f) {
        int n = 0;
        for (const QWidget *p = f->window(); p; p = p->parentWidget()) ++n;
        return n;
    };
    std::stable_sort(forms.begin(), forms.end(),
                     [&](const slxForm *a, const slxForm *b) { return profondita(a) > profondita(b); });
    return forms;
}

bool slxForm::closeFromCode()
{
    if (!window_) return false;
    nextReason_ = FromCode;
    const bool closed = window_->close();
    nextReason_ = CloseBox;
    return closed;
}

void slxForm::sendTab(bool forward)
{
    // At once, as part of the key that asks for it: keys typed on, however soon, reach
    // the control the Tab moved to, and no Tab arrives later to move the focus out of a
    // control the user has reached meanwhile.
    QWidget *w = QApplication::focusWidget();
    if (!w) return;
    QKeyEvent ev(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(w, &ev);
}

namespace {
QPointer<QWidget> comandoPremuto;

// The message service gives the keyboard back through the form's rule.
void ritornoDeiBox() { setRitornoFuoco(&slxForm::dopoUnBox); }
} // namespace
Q_COREAPP_STARTUP_FUNCTION(ritornoDeiBox)

QWidget *slxForm::dopoUnBox(QWidget *fuoco)
{
    slxForm *form = fuoco ? formaDi(fuoco) : nullptr;
    if (!form || !form->window_ || form->riprendeFuoco(fuoco) || form->grigliaDi(fuoco)) return fuoco;
    if (!qobject_cast<slxButton *>(fuoco) && !qobject_cast<tbButton *>(fuoco) && !qobject_cast<QAbstractButton *>(fuoco))
        return fuoco;
    const Posto p = form->postoAttuale();
    QWidget *dove = p.campo;
    if (!dove || !form->inWindow(dove) || !dove->isVisible() || !dove->isEnabled()) return fuoco;
    // A grid's cell is given back by the road's end (restituisciPosto, which opens it again as
    // it was): taking the focus to the grid here would leave the cell, and check it, once
    // more, and the road may go on (a save written at "Riprova" leaves it closed).
    if (form->grigliaDi(dove)) return fuoco;
    // Back as the user left it: its text, caret and selection.
    form->cursoreComeLasciato(p);
    if (auto *b = dynamic_cast<slxBindable *>(bindableOwner(dove, form->window_))) b->riprendiComeLasciato();
    return dove;
}

QWidget *slxForm::comandoInCorso() { return comandoPremuto; }

void slxForm::premiComando(QWidget *comando, const std::function<void()> &clic)
{
    if (!comando || !comando->isVisible()) return;
    QPointer<QWidget> guardia(comando);
    slxForm *form = formaDi(comando);
    // A command that is off does nothing by its key, as it takes no click: nothing checked,
    // no box. But the save button, off until the first change is taken in, is on for what
    // is typed and not yet taken in, which is a change like any other (primaDiLasciare).
    if (!comando->isEnabled() && !(form && comando == form->saveButton_ && !form->entrateInSospeso().isEmpty()))
        return;
    const bool prendeFuoco = comando->focusPolicy() != Qt::NoFocus;
    // The command's road, begun where the user is typing.
    Giro giro(form);
    // The control being typed, checked as the click's focus would leave it: with the focus
    // still there, so that a refusal keeps it there as the user left it.
    bool controllato = false;
    if (form && prendeFuoco && controllaUscita(comando)) {
        QWidget *f = QApplication::focusWidget();
        if (f && f != comando && form->inWindow(f)) {
            QWidget *c = form->grigliaDi(f);
            if (!c) c = bindableOwner(f, form->window_);
            if (!c) c = f;
            if (!form->controllaPer(comando, c, giro)) return;
            controllato = true;
        }
    }
    if (!guardia || !comando->isVisible() || !comando->isEnabled()) return;
    if (prendeFuoco) {
        // The focus comes to the command, as with a click; the control it leaves was checked
        // already (a command that does not check leaves what was typed pending, as a click).
        const bool was = form ? form->inValidate_ : false;
        if (form && controllato) form->inValidate_ = true;
        comando->setFocus(Qt::ShortcutFocusReason);
        if (form && controllato) form->inValidate_ = was;
        if (!guardia || !comando->hasFocus()) return;
    }
    clic();
}

slxForm::Presa slxForm::prendiDigitato(QWidget *comando, QWidget *tranne)
{
    QWidget *f = QApplication::focusWidget();
    if (!f || !inWindow(f)) return Presa::Nulla;
    QWidget *c = grigliaDi(f);
    if (!c) c = bindableOwner(f, window_);
    if (!c || (tranne && (c == tranne || tranne->isAncestorOf(c)))) return Presa::Nulla;
    if (!entrateInSospeso(true).contains(c)) return Presa::Nulla;
    // Checked as the command's key checks it (premiComando).
    Giro giro(this);
    return controllaPer(comando, c, giro) ? Presa::Presa : Presa::Rifiutata;
}

bool slxForm::controllaPer(QWidget *comando, QWidget *campo, const Giro &giro)
{
    // With the focus still there, so that a refusal keeps it there as the user left it.
    QPointer<QWidget> guardia(campo);
    const QPointer<QWidget> prima = std::exchange(comandoPremuto, comando);
    const bool accolto = convalida(campo);
    comandoPremuto = prima;
    if (accolto) return true;
    // Refused: the user who asked for a command is told why it did not act; a check that
    // placed the focus itself (a road it stopped, what was typed put back as the user left
    // it) has said why.
    if (!giro.suCampo() && guardia) {
        spiegaRifiuto(guardia);
        selezionaRifiutato(guardia);
    }
    return false;
}

QWidget *slxForm::comandoSpento(const QKeyEvent *k) const
{
    if (!window_ || !(k->modifiers() & Qt::AltModifier) || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)))
        return nullptr;
    QString lettera;
    if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) lettera = QChar(QLatin1Char(char('A' + (k->key() - Qt::Key_A))));
    else if (k->key() >= Qt::Key_0 && k->key() <= Qt::Key_9) lettera = QChar(QLatin1Char(char('0' + (k->key() - Qt::Key_0))));
    else return nullptr;
    QWidget *spento = nullptr;
    for (QWidget *w : window_->findChildren<QWidget *>()) {
        QString tasto;
        if (auto *b = qobject_cast<slxButton *>(w)) tasto = b->accessKey();
        else if (auto *b = qobject_cast<tbButton *>(w)) tasto = b->accessKey();
        if (tasto.compare(lettera, Qt::CaseInsensitive) != 0 || !inWindow(w)) continue;
        // A command on a bar that is off (a sheet while a module is docked below it, the
        // bar below the MG modules' panel) is nobody's key.
        if (!w->isVisible() || !w->parentWidget() || !w->parentWidget()->isEnabled()) continue;
        if (w->isEnabled()) return nullptr;   // the toolkit's shortcut is that one's
        spento = w;
    }
    return spento;
}

bool slxForm::chiave(const QWidget *w)
{
    return propertyUpChain(w, nullptr, "qubChiave");
}

bool slxForm::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == window_ && ev->type() == QEvent::Show) chiusa_ = false;
    if (obj == window_ && ev->type() == QEvent::Show && !mostrata_) {
        // A window that opens puts the focus on its first field, unless its own code
        // has put it somewhere inside it already.
        mostrata_ = true;
        QMetaObject::invokeMethod(this, [this] { primoCampoAllApertura(); }, Qt::QueuedConnection);
    }
    if (obj == window_ && ev->type() == QEvent::Close) {
        auto *ce = static_cast<QCloseEvent *>(ev);
        // A window whose close has been accepted asks nothing more and unloads once: a
        // later close (its frame's, the form switcher's) finds it already gone.
        if (chiusa_) return false;
        int reason = nextReason_;
        if (QCoreApplication::closingDown()) reason = SystemClose;
        bool cancel = false;
        queryUnload(reason, cancel);
        if (cancel) {
            ce->ignore();
            return true;
        }
        // The window goes: a cell left open goes with it, unchecked (the question, when
        // there was one, has been answered).
        chiusa_ = true;
        scartaCelle();
        if (unload) unload();
        return false;
    }
    // A click whose focus the check of the field being left refused (the keys kept there, or
    // put by its road on the field it refused) does nothing else: a list it would open, a
    // cell it would take up, wait for the user. (A command's click asks again by itself.)
    if ((ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick) && ev->spontaneous() &&
        obj->isWidgetType() && clicSenzaFuoco(static_cast<QWidget *>(obj)))
        return true;
    // How the focus moves: the check of the control it leaves asks for an empty field only
    // on the way on (risale).
    if (ev->type() == QEvent::FocusIn) motivoFuoco_ = static_cast<QFocusEvent *>(ev)->reason();
    // The last field used, a list's box, as the focus leaves it: before its line drops the
    // selection (a click elsewhere), where a road gives the keys back.
    if (ev->type() == QEvent::FocusOut && obj->isWidgetType() && rigaDellaLista(static_cast<QWidget *>(obj))) {
        QWidget *w = static_cast<QWidget *>(obj);
        const QLineEdit *r = rigaDellaLista(w);
        const bool scelto = r->hasSelectedText();
        listaLasciata_ = {w, {r->text(), scelto ? r->selectionStart() : r->cursorPosition(), scelto ? int(r->selectedText().size()) : 0}};
        if (obj == ultimo_.campo) ultimo_ = listaLasciata_;
    }
    if (!schede_.empty() && obj->isWidgetType()) {
        // Another tab chosen on a strip of the window: its panel goes only when what is
        // typed there is taken in.
        const bool clic = ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseButtonDblClick;
        if (Schede *s = schedeDi(obj); s && cambiaScheda(*s, ev) && !lasciaPannello(*s, clic)) return true;
        // The tab of the panel shown, clicked from outside the panels (the window just
        // opened on its box that chooses the record): the focus goes into that panel as it
        // would go into another's.
        if (Schede *s = schedeDi(obj); s && s->ts && s->ts->isEnabled() && ev->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(ev);
            const int i = s->ts->tabAt(m->position().toPoint());
            QWidget *f = QApplication::focusWidget();
            const bool sulPannello = inWindow(f) && schedaDi(*s, f) == i;
            if (m->button() == Qt::LeftButton && i >= 0 && i == s->ts->currentIndex() && !sulPannello &&
                lasciaPannello(*s, true))
                posaFuoco(s->ts, i);
        }
    }
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(obj);
    if (!inWindow(w)) return false;
    auto *k = static_cast<QKeyEvent *>(ev);
    // A key that writes or erases in the field with the keys: the user is typing there.
    if (w == QApplication::focusWidget() && scrive_.campo && stessoControllo(w, scrive_.campo) &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        ((!k->text().isEmpty() && k->text().at(0).isPrint()) || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete))
        scrive_.scritto = true;
    // The access key of a command that is off: the toolkit takes no shortcut of a control
    // that is off, and the key reaches the control being typed. It is the command's all the
    // same, and goes no further: the command does nothing, as it takes no click, but the
    // save button, which what is typed and not yet taken in turns on, takes it in and saves.
    if (QWidget *spento = comandoSpento(k)) {
        if (auto *b = qobject_cast<slxButton *>(spento)) b->premiConTasto();
        else if (auto *b = qobject_cast<tbButton *>(spento)) b->premiConTasto();
        return true;
    }
    const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (k->key() == Qt::Key_Escape && plain && escCloses) {
        if (propertyUpChain(w, window_, "qubNoEscClose")) return false;
        QMetaObject::invokeMethod(this, [this] { closeFromCode(); }, Qt::QueuedConnection);
        return true;
    }
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && enterToTab) {
        if (propertyUpChain(w, window_, "qubNoEnterTab")) return false;
        // The entry field sends its own Tab; buttons and multi-line boxes keep Enter.
        if (bindableOwner(w, window_) && qobject_cast<QLineEdit *>(w) && w->parentWidget()
            && w->parentWidget()->inherits("slxText"))
            return false;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || w->inherits("slxButton") || w->inherits("tbButton"))
            return false;
        sendTab(true);
        return true;
    }
    return false;
}
