/*
 * Joins the key a record stores to the entry of a sorted list that the user sees, picks or types.
 * The selection is kept in sel_, apart from the inner box's own index, since typing clears it at
 * once and commit finds it again from the text. A value goes in by setBoundValue, which also notes
 * its entry in entryIndex_; typing and picking move sel_, and Match tells a change by comparing
 * the two. lettura_ holds the value as given until an entry replaces it. The list is filled before
 * the value is set, as Refresh leaves nothing selected.
 */
#include "slxCombo.h"
#include "slxComboUtil.h"
#include "slxModule.h"
#include "dbClass.h"
#include "errinfo.h"
#include "modMain.h"
#include "vb.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

const QString slxCombo::msgNoMatch =
    QStringLiteral("Attenzione, il testo digitato non corrisponde a nessuna voce in elenco!");
const QString slxCombo::defaultMsgRequired = QStringLiteral("Attenzione, campo richiesto!");

slxCombo::slxCombo(QWidget *parent) : QWidget(parent), cmb_(new QComboBox(this))
{
    cmb_->setObjectName(QStringLiteral("cmb"));
    slxcombo::makeEditable(cmb_);
    cmb_->setMaxVisibleItems(12);
    slxcombo::fillHost(this, cmb_);
    cmb_->installEventFilter(this);
    cmb_->lineEdit()->installEventFilter(this);
    // Typing by hand leaves no entry selected.
    connect(cmb_->lineEdit(), &QLineEdit::textEdited, this, [this] {
        sel_ = -1;
        typed_ = true;
        sostituito();
    });
    connect(cmb_, &QComboBox::editTextChanged, this, [this] { if (onChange) onChange(); });
    connect(cmb_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        sel_ = i;
        typed_ = true;
        sostituito();
        if (onClick) onClick();
    });
}

void slxCombo::sostituito()
{
    if (!lettura_.comeLetto()) return;
    lettura_.sostituisci();
    segna();
}

void slxCombo::segna()
{
    segnaComeTenuto(this, lettura_.tenuto() ? spiegazioneTenuto(lettura_.letto(), lettura_.motivo(), GenereValore::Codice) : QString(),
                    cmb_->lineEdit());
}

int slxCombo::Count() const { return cmb_->count(); }
QString slxCombo::List(int i) const { return cmb_->itemText(i); }
QString slxCombo::Text() const { return cmb_->currentText(); }
void slxCombo::setListIndex(int i)
{
    // The window's choice takes the place of the value given.
    sostituito();
    selectIndex(i);
}

void slxCombo::setLocked(bool on)
{
    locked_ = on;
    cmb_->lineEdit()->setReadOnly(on);
    coloriCampo(cmb_, QApplication::palette(cmb_).color(QPalette::Active, QPalette::Base), on);
}

void slxCombo::setKeyString(bool on)
{
    // Set before the list is filled: the data of entries already there would be read as slots of
    // the emptied keys_.
    keyString_ = on;
    if (on) keys_ = QStringList(11, QString());
}

int slxCombo::itemData(int i) const { return cmb_->itemData(i).toInt(); }

QString slxCombo::keyOf(int i) const
{
    // The data is a slot, not a row, since an insertion moves rows: add Zeta (slot 0), then Alfa
    // (slot 1, row 0), and keyOf(0) reads keys_[1].
    const int slot = itemData(i);
    return (slot >= 0 && slot < keys_.size()) ? keys_.at(slot) : QString();
}

void slxCombo::selectIndex(int i)
{
    if (i < -1 || i >= cmb_->count()) i = -1;
    const bool changed = (i != sel_);
    // sel_ is set before the box is touched: its signals run onChange, and a handler may read
    // Value there.
    sel_ = i;
    cmb_->setCurrentIndex(i);
    cmb_->setEditText(i >= 0 ? cmb_->itemText(i) : QString());
    if (changed && onClick) onClick();
}

::Value slxCombo::Value() const
{
    if (sel_ < 0) return keyString_ ? ::Value() : ::Value(0);
    if (keyString_) return ::Value(keyOf(sel_));
    return ::Value(itemData(sel_));
}

void slxCombo::setValue(const ::Value &v)
{
    // A new value starts afresh: the next entry into the field counts from it,
    // even when the last commit had been refused.
    refused_ = false;
    typed_ = false;
    int trovato = -1;
    bool nessuno = v.isNull();
    if (keyString_) {
        const QString key = v.toString();
        for (int i = 0; !nessuno && i < cmb_->count(); ++i)
            if (compareText(keyOf(i), key) == 0) { trovato = i; break; }
    } else {
        // Null, a text that is no number or a key out of range select nothing.
        bool ok = false;
        const qint64 k = v.isNull() ? 0 : v.toLong(&ok);
        // A numeric 0 means no entry and leaves the field empty, while a text 0 or a -5 finds
        // nothing and is held and shown as given.
        nessuno = nessuno || (ok && k == 0 && !v.isText());
        // Without the upper bound the cast to int could wrap, and 4294967297 would select the
        // entry with key 1.
        if (!v.isNull() && ok && k >= 1 && k <= 2147483647LL)
            for (int i = 0; i < cmb_->count(); ++i)
                if (itemData(i) == int(k)) { trovato = i; break; }
    }
    // What the list lacks (other than no entry at all) is held as given, shown as stored.
    lettura_.leggi(v, trovato >= 0 || nessuno ? QString() : QStringLiteral("non è una voce dell'elenco"));
    selectIndex(trovato);
    // After selectIndex, which empties the text when nothing is selected.
    if (lettura_.tenuto()) cmb_->setEditText(lettura_.testo());
    segna();
}

void slxCombo::setBoundValue(const ::Value &v)
{
    setValue(v);
    entryIndex_ = sel_;
}

void slxCombo::AddItem(const QString &testo, const std::optional<::Value> &valore)
{
    int at = cmb_->count();
    for (int i = 0; i < cmb_->count(); ++i)
        if (compareText(cmb_->itemText(i), testo) > 0) { at = i; break; }
    int data = 0;
    if (valore) {
        if (keyString_) {
            // The count is the next free slot, as entries go only all together (Clear, Refresh);
            // the twelfth, k = 11, grows a list of 11 slots to 22.
            const int k = cmb_->count();
            if (k >= keys_.size()) keys_.resize(k + 11);
            keys_[k] = valore->toString();
            data = k;
        } else {
            data = int(valore->toLong());
        }
    }
    // Qt makes the first entry put in an empty box current, and setCurrentIndex rewrites the text,
    // so text being typed is kept aside and put back.
    const QString keep = cmb_->currentText();
    cmb_->insertItem(at, testo, data);
    if (sel_ >= at) ++sel_;
    cmb_->setCurrentIndex(sel_);
    cmb_->setEditText(sel_ >= 0 ? cmb_->itemText(sel_) : keep);
}

void slxCombo::Clear()
{
    cmb_->clear();
    sel_ = -1;
}

QString slxCombo::getText(const ::Value &codice) const
{
    if (keyString_) {
        const QString key = codice.toString();
        for (int slot = 0; slot < cmb_->count() && slot < keys_.size(); ++slot) {
            if (compareText(keys_.at(slot), key) != 0) continue;
            for (int i = 0; i < cmb_->count(); ++i)
                if (itemData(i) == slot) return cmb_->itemText(i);
            return QString();
        }
        return QString();
    }
    bool ok = false;
    const qint64 k = codice.toLong(&ok);
    if (!ok) return QString();
    for (int i = 0; i < cmb_->count(); ++i)
        if (itemData(i) == k) return cmb_->itemText(i);
    return QString();
}

bool slxCombo::Refresh()
{
    if (SqlString.isEmpty() || !db) return true;
    // A list that could not be read (told) keeps the entries it had, never none.
    Recordset rs;
    if (!ripetiSeInUso([&] {
            rs = db->qubRs(SqlString);
            return rs.isOpen() ? DbError() : rs.lastError();
        }, QString()))
        return false;
    struct Row { QString text; QString key; };
    std::vector<Row> rows;
    for (rs.MoveFirst(); rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const ::Value t = rs.field(1);
        if (t.isNull()) continue;
        rows.push_back({t.toString(), rs.field(0).toString()});
    }
    rs.close();
    // Sorted as Match walks it (stable: equal texts keep the query's order).
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return compareText(a.text, b.text) < 0; });
    // No onChange runs during the refill, and sel_ is written directly, so no onClick either: the
    // caller gets no sign that the selection is gone.
    cmb_->blockSignals(true);
    cmb_->clear();
    sel_ = -1;
    if (keyString_) keys_ = QStringList(int(rows.size()) + 1, QString());
    for (int i = 0; i < int(rows.size()); ++i) {
        int data;
        if (keyString_) { keys_[i] = rows[size_t(i)].key; data = i; }
        else data = int(::Value(rows[size_t(i)].key).toLong());
        cmb_->addItem(rows[size_t(i)].text, data);
    }
    cmb_->setCurrentIndex(-1);
    cmb_->setEditText(QString());
    cmb_->blockSignals(false);
    return true;
}

bool slxCombo::Match(bool &modificato)
{
    const bool ok = commit(modificato);
    refused_ = !ok;
    // entryIndex_ stays: until the focus enters again or a value is bound, another Match reports
    // the same change.
    if (ok) typed_ = false;
    return ok;
}

bool slxCombo::entryPending()
{
    if (!typed_ || locked_) return false;
    // The second half catches text typed where nothing was selected before, as sel_ and
    // entryIndex_ are then both -1. With an empty list it does not count, since commit blanks it.
    return sel_ != entryIndex_ || (sel_ < 0 && !vb::Trim(cmb_->currentText()).isEmpty() && cmb_->count() > 0);
}

bool slxCombo::commit(bool &modificato)
{
    modificato = (sel_ != entryIndex_);
    if (sel_ >= 0) return true;
    // The key held as given, shown as stored and untouched: no change.
    if (lettura_.tenuto() && cmb_->currentText() == lettura_.testo()) {
        modificato = false;
        return true;
    }
    if (cmb_->count() == 0) {
        cmb_->setEditText(QString());
        return true;
    }
    const QString text = vb::Trim(cmb_->currentText());
    if (!text.isEmpty()) {
        const int len = int(text.size());
        for (int i = 0; i < cmb_->count(); ++i) {
            const QString item = cmb_->itemText(i);
            // With MatchEntry set, ro takes Roma before Rovigo, the first in the sorted list; with
            // 0 it matches neither.
            const QString cmp = matchEntry_ == 0 ? item : item.left(len);
            if (compareText(cmp, text) == 0) {
                selectIndex(i);
                // Worked out again after selectIndex: retyping the text of entry 3 had put sel_ at
                // -1, a change at first sight, but the match brings back 3 and there is none.
                modificato = (sel_ != entryIndex_);
                return true;
            }
        }
        slxcombo::msgInfo(msgNoMatch);
        return false;
    }
    // Unless richiestoSospeso holds, Required 1 refuses the first empty commit, sets warned_ and
    // lets the next pass, while 2 refuses each one.
    if (Required > 0 && !richiestoSospeso() && (Required == 2 || !warned_)) {
        slxcombo::msgInfo(MsgRequired.isEmpty() ? defaultMsgRequired : MsgRequired);
        warned_ = true;
        return false;
    }
    return true;
}

// The combo box is the focus proxy of its line edit, so focus, keys and input method events are
// handled on cmb_; a double click reaches whichever of the two is under the pointer.
bool slxCombo::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == cmb_ && ev->type() == QEvent::FocusIn) {
        // Back after a refused commit the user is still in the same entry.
        // Back after a refused commit, or with an entry typed and not yet taken in (the
        // focus went to a control that does not check), the user is still in the same entry.
        if (!refused_ && !typed_) entryIndex_ = sel_;
    } else if ((obj == cmb_ || obj == cmb_->lineEdit()) && ev->type() == QEvent::MouseButtonDblClick) {
        if (onDblClick) onDblClick();
    } else if (obj == cmb_ && ev->type() == QEvent::InputMethod) {
        return slxcombo::commitAsKeys(cmb_, static_cast<QInputMethodEvent *>(ev));
    } else if (obj == cmb_ && ev->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (slxcombo::shortcutText(ke)) return true;
        int kc = slxcombo::vbKeyCode(ke), sh = slxcombo::vbShift(ke);
        if (kc && onKeyDown) {
            onKeyDown(kc, sh);
            if (kc == 0) return true;
        }
        int code = slxcombo::vbKeyAscii(ke);
        if (code > 0 && code != 9) {
            if (onKeyPress) onKeyPress(code);
            if (code == 0) return true;
            // Read after onKeyPress, so a handler that sets 13 moves on like Enter. Any other code
            // but 0 changes nothing: the box still gets the original event.
            if (code == slxcombo::asciiInvio) {
                // The Tab passes this filter in its turn, so onKeyDown sees 13 and then 9;
                // onKeyPress is not called for it.
                slxcombo::sendTab(cmb_);
                return true;
            }
        }
    } else if (obj == cmb_ && ev->type() == QEvent::KeyRelease) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        int kc = slxcombo::vbKeyCode(ke), sh = slxcombo::vbShift(ke);
        if (kc && onKeyUp) onKeyUp(kc, sh);
    }
    return QWidget::eventFilter(obj, ev);
}
