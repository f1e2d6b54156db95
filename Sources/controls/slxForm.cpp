#include "slxForm.h"
#include "slxBindable.h"
#include "slxText.h"
#include "slxGrid.h"
#include "recordset.h"
#include "modMain.h"
#include "modFunz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

const QString slxForm::defaultSavePrompt = QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?");

namespace {
const char *kFormProp = "qubFormObject";
} // namespace

slxForm::slxForm(QWidget *window) : QObject(window), window_(window)
{
    window->setProperty(kFormProp, QVariant::fromValue<QObject *>(this));
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &slxForm::onFocusChanged);
}

slxForm::~slxForm()
{
    if (qApp) qApp->removeEventFilter(this);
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

bool slxForm::propertyUpChain(const QWidget *w, const QWidget *stop, const char *name)
{
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property(name);
        if (v.isValid()) return v.toBool();
        if (w == stop || w->isWindow()) break;
    }
    return false;
}

bool slxForm::inWindow(const QWidget *w) const
{
    if (!w || !window_) return false;
    // The innermost form that holds w must be this one.
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property(kFormProp);
        if (v.isValid()) return v.value<QObject *>() == this;
        if (p->isWindow()) break;
    }
    return false;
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
    if (!inWindow(f)) return true;
    QWidget *c = bindableOwner(f, window_);
    if (!c) c = f;
    bool cancel = false;
    inValidate_ = true;
    if (validate) validate(c, cancel);
    else defaultValidate(c, cancel);
    inValidate_ = false;
    return !cancel;
}

void slxForm::onFocusChanged(QWidget *old, QWidget *now)
{
    if (inValidate_ || !old || !now || !window_) return;
    if (!inWindow(old) || !inWindow(now)) return;
    QWidget *leaving = bindableOwner(old, window_);
    if (!leaving) leaving = old;
    if (leaving == now || leaving->isAncestorOf(now)) return;
    // The control receiving the focus decides whether the validation runs.
    for (const QWidget *w = now; w && w != window_; w = w->parentWidget())
        if (!causesValidation(w)) return;
    if (!leaving->isVisible() || !leaving->isEnabled()) return;

    bool cancel = false;
    inValidate_ = true;
    QPointer<QWidget> guardOld = old;
    QPointer<QWidget> guardLeaving = leaving;
    if (validate) validate(leaving, cancel);
    else defaultValidate(leaving, cancel);
    if (cancel && guardLeaving && guardOld) {
        if (auto *b = dynamic_cast<slxBindable *>(guardLeaving.data())) b->cancelFocusLoss();
        guardOld->setFocus(Qt::OtherFocusReason);
    }
    inValidate_ = false;
}

// -------------------------------------------------------------- modified

void slxForm::setSaveButton(QWidget *button)
{
    saveButton_ = button;
}

bool slxForm::modified() const
{
    return saveButton_ ? saveButton_->isEnabled() : modifiedNoButton_;
}

void slxForm::setModified(bool on)
{
    const bool was = modified();
    if (saveButton_) saveButton_->setEnabled(on);
    modifiedNoButton_ = on;
    if (was != on) emit modifiedChanged(on);
}

bool slxForm::askSaveBeforeMove()
{
    bool cancel = false;
    if (chiediSalva(cancel, modified(), savePrompt)) {
        if (!save || !save()) return false;
        return true;
    }
    return !cancel;
}

// ---------------------------------------------------------------- closing

void slxForm::queryUnload(int reason, bool &cancel)
{
    if (chiediSalvaUscita(cancel, reason, modified(), savePrompt)) {
        if (!save || !save()) cancel = true;
    }
}

bool slxForm::chiediPrimaDiChiudere()
{
    if (!window_ || !save) return true;
    // A cell being typed in a grid is committed first, as when the focus leaves it: the
    // sheet takes its value (and counts the change) or refuses it with its message.
    for (QWidget *p = QApplication::focusWidget(); p && inWindow(p); p = p->parentWidget())
        if (auto *g = qobject_cast<slxGrid *>(p)) {
            if (g->Editing()) {
                g->setEditing(false);
                if (g->Editing()) return false;
            }
            break;
        }
    if (!modified()) {
        // Nothing pending but, perhaps, an entry typed and not yet committed: only that
        // counts as a change. A field left empty that was never typed into (the empty
        // code of a sheet just opened) is no reason to ask or to refuse.
        QWidget *f = QApplication::focusWidget();
        QWidget *owner = inWindow(f) ? bindableOwner(f, window_) : nullptr;
        auto *b = dynamic_cast<slxBindable *>(owner);
        // A blank field holding no value: nothing typed (and its "required" message,
        // which a commit would show, is not the question asked here).
        if (auto *t = qobject_cast<slxText *>(owner); t && t->Text().trimmed().isEmpty() && t->boundValue().isNull())
            return true;
        bool typed = false;
        const bool taken = !b || b->matchEntry(typed);
        if (typed) setModified(true);
        if (!taken) return false;   // refused as leaving the field refuses it, its message shown
        if (!typed) return true;
    }
    if (!inValidate_ && !validateActive()) return false;
    bool cancel = false;
    // Asked as a close by the window's own code asks it.
    if (chiediSalvaUscita(cancel, FromCode, modified(), savePrompt))
        return save();
    return !cancel;
}

QList<slxForm *> slxForm::formsOf(QWidget *w)
{
    if (!w) return {};
    return w->findChildren<slxForm *>();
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
    QMetaObject::invokeMethod(qApp, [forward] {
        QWidget *w = QApplication::focusWidget();
        if (!w) return;
        QKeyEvent ev(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                     forward ? Qt::NoModifier : Qt::ShiftModifier);
        QApplication::sendEvent(w, &ev);
    }, Qt::QueuedConnection);
}

bool slxForm::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == window_ && ev->type() == QEvent::Close) {
        auto *ce = static_cast<QCloseEvent *>(ev);
        int reason = nextReason_;
        if (QCoreApplication::closingDown()) reason = SystemClose;
        bool cancel = false;
        queryUnload(reason, cancel);
        if (cancel) {
            ce->ignore();
            return true;
        }
        if (unload) unload();
        return false;
    }
    if (ev->type() != QEvent::KeyPress || !obj->isWidgetType()) return false;
    auto *w = static_cast<QWidget *>(obj);
    if (!inWindow(w)) return false;
    auto *k = static_cast<QKeyEvent *>(ev);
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
