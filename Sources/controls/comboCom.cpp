#include "comboCom.h"
#include "slxComboUtil.h"
#include "slxModule.h"
#include "slxForm.h"
#include "dbClass.h"
#include "errinfo.h"
#include "modMain.h"
#include "vb.h"
#include "msgservice.h"
#include "regoleFinestre.h"
#include "lookups.h"
#include "modFunz.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QPointer>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

const QString comboCom::msgNotFound = QStringLiteral("Attenzione, Comune non trovato!");
const QString comboCom::msgPiuComuni =
    QStringLiteral("Attenzione, il testo digitato corrisponde a più Comuni: scegliere il Comune dall'elenco.");
const QString comboCom::defaultMsgRequired = QStringLiteral("Attenzione, campo Comune richiesto!");

namespace {
// The current row of the list in the colour of a selection in a window without the
// keyboard (`attesa`), or as the list's own palette has it.
void coloreSelezioneAttesa(QAbstractItemView *vista, bool attesa)
{
    const QPalette propria = vista->parentWidget() ? vista->parentWidget()->palette() : QApplication::palette(vista);
    QPalette p = vista->palette();
    for (const auto ruolo : {QPalette::Highlight, QPalette::HighlightedText}) {
        for (const auto gruppo : {QPalette::Active, QPalette::Inactive}) {
            const QColor c = attesa ? propria.color(QPalette::Inactive, ruolo == QPalette::Highlight ? QPalette::Midlight : QPalette::Text)
                                    : propria.color(gruppo, ruolo);
            p.setColor(gruppo, ruolo, c);
        }
    }
    vista->setPalette(p);
    vista->viewport()->update();
}

const char *const selectComuni =
    "SELECT Comuni.PrvIstat, Comuni.ComIstat, Comuni.ComDesc, Comuni.ComCap, Comuni.comCCIAA, "
    "Province.PrvDesc, Province.PrvSigla "
    "FROM Comuni INNER JOIN Province ON Comuni.PrvIstat = Province.PrvIstat ";
}

comboCom::comboCom(QWidget *parent)
    : QWidget(parent), cmb_(new QComboBox(this)), timer_(new QTimer(this))
{
    cmb_->setObjectName(QStringLiteral("cmb"));
    slxcombo::makeEditable(cmb_);
    slxcombo::fillHost(this, cmb_);
    backColor_ = cmb_->palette().color(QPalette::Base);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        // A box is up over the window (the reason of a refused save): the list opens
        // once it has gone and the window is active again (a list opened before would
        // leave the window's next click to its activation).
        QWidget *modale = QApplication::activeModalWidget();
        if (modale && !modale->isAncestorOf(this)) {
            attese_ = 0;
            timer_->start(dropDownDelay);
            return;
        }
        // The activation comes back a moment after the box has gone (the message service
        // asks for it): waited for a while.
        if (!window()->isActiveWindow() && ++attese_ < 10) {
            timer_->start(dropDownDelay);
            return;
        }
        attese_ = 0;
        if (cmb_->count() > 0 && isVisible()) {
            cmb_->showPopup();
            if (QWidget *lista = cmb_->view() ? cmb_->view()->window() : nullptr; lista && lista != window())
                lista->installEventFilter(this);
            if (guardia_) guardia_->apparsa();
        }
    });
    cmb_->installEventFilter(this);
    cmb_->lineEdit()->installEventFilter(this);
    // The list's window, however it opens (by itself after a search, or Alt+Down, or a
    // click on the arrow): its closing is seen here.
    if (QWidget *lista = cmb_->view() ? cmb_->view()->window() : nullptr; lista && lista != cmb_->window())
        lista->installEventFilter(this);
    connect(cmb_->lineEdit(), &QLineEdit::textEdited, this, [this] {
        sel_ = -1;
        modified_ = true;
        typed_ = true;
        digitato_ = true;
    });
    connect(cmb_, &QComboBox::editTextChanged, this, [this] {
        modified_ = true;
        // A place held is marked while the line shows its codes.
        if (provinciaLetta_.tenuto()) segna();
    });
    connect(cmb_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        sel_ = i;
        modified_ = true;
        typed_ = true;
        digitato_ = true;
    });
}

comboCom::~comboCom() = default;

int comboCom::ListCount() const { return cmb_->count(); }
bool comboCom::dropDownPending() const { return timer_->isActive(); }
QString comboCom::Text() const { return cmb_->currentText(); }

void comboCom::selectIndex(int i)
{
    if (i < -1 || i >= cmb_->count()) i = -1;
    sel_ = i;
    cmb_->setCurrentIndex(i);
    cmb_->setEditText(i >= 0 ? cmb_->itemText(i) : QString());
    // Put there by the window, not typed: a name longer than the box shows its beginning.
    if (!cmb_->lineEdit()->hasFocus()) cmb_->lineEdit()->setCursorPosition(0);
    modified_ = true; // the click raised by a selection counts as a change
}

void comboCom::clearList()
{
    cmb_->blockSignals(true);
    cmb_->clear();
    cmb_->blockSignals(false);
    details_.clear();
    sel_ = -1;
}

const std::array<QString, 4> *comboCom::details() const
{
    if (sel_ < 0 || sel_ >= int(details_.size())) return nullptr;
    return &details_[size_t(sel_)];
}

int comboCom::Value() const
{
    return sel_ >= 0 ? cmb_->itemData(sel_).toInt() : 0;
}

int comboCom::istatComune() const { return Value() % 1000; }
int comboCom::istatProvincia() const { return Value() / 1000; }

::Value comboCom::valoreProvincia() const
{
    return provinciaLetta_.comeLetto() ? provinciaLetta_.letto() : ::Value(istatProvincia());
}

::Value comboCom::valoreComune() const
{
    return comuneLetto_.comeLetto() ? comuneLetto_.letto() : ::Value(istatComune());
}

bool comboCom::senzaComune() const
{
    return Value() == 0 && regole::luogoMancante(valoreProvincia(), valoreComune());
}

QString comboCom::testoTenuto() const { return testoLuogo(provinciaLetta_.letto(), comuneLetto_.letto()); }

void comboCom::setVerificato(bool on)
{
    verificato_ = on;
    segna();
}

void comboCom::segna()
{
    const bool segnato = luogoTenuto() && cmb_->currentText() == testoTenuto();
    segnaComeTenuto(this,
                    segnato ? spiegazioneLuogo(provinciaLetta_.letto(), comuneLetto_.letto(), provinciaLetta_.motivo(), verificato_)
                            : QString(),
                    cmb_);
}
QString comboCom::cap() const { auto d = details(); return d ? (*d)[0] : QString(); }
int comboCom::CCIAA() const { auto d = details(); return d ? int(vb::Val((*d)[1])) : 0; }
QString comboCom::Provincia() const { auto d = details(); return d ? (*d)[2] : QString(); }
QString comboCom::Sigla() const { auto d = details(); return d ? (*d)[3] : QString(); }

void comboCom::setValue(const ::Value &v)
{
    // The window's own place, by its combined code: one the list lacks loads nothing.
    bool ok = false;
    double d = 0;
    if (v.isNumeric() || v.isText()) d = v.toDouble(&ok);
    qint64 code = 0;
    if (ok && !v.isNull()) code = qint64(std::floor(d));
    carica(::Value(qint64(code / 1000)), ::Value(qint64(code % 1000)));
    provinciaLetta_.sostituisci();
    comuneLetto_.sostituisci();
    azzera();
}

int comboCom::letValue(const ::Value &myProv, const ::Value &myCom)
{
    const int result = carica(myProv, myCom);
    // As read: handed back as it is until the user takes in another place; one the list
    // lacks (none of the list's, and not no place) is shown as stored.
    QString motivo = result != 0 ? QString() : motivoLuogo(myProv, myCom, false);
    qint64 p = 0, c = 0;
    if (!motivo.isEmpty() && codiciLuogo(myProv, myCom, &p, &c) && db) {
        // A municipality renumbered since: the change table names the one it is now, which
        // the user may choose (the copy of a declaration of the year before and the imports
        // take it by themselves).
        const auto nuovo = comuneConvertito(::Value(p), ::Value(c), ::Value());
        if (nullToLng(nuovo[0]) != p || nullToLng(nuovo[1]) != c)
            if (const auto nome = db->comuneDaIstat(nuovo[0], nuovo[1]))
                motivo += QStringLiteral(": il comune ha cambiato codice ed \u00E8 ora %1 (%2)").arg((*nome)[0], testoLuogo(nuovo[0], nuovo[1]));
    }
    provinciaLetta_.leggi(myProv, motivo);
    comuneLetto_.leggi(myCom, motivo);
    if (provinciaLetta_.tenuto()) {
        cmb_->setEditText(testoTenuto());
        if (!cmb_->lineEdit()->hasFocus()) cmb_->lineEdit()->setCursorPosition(0);
    }
    azzera();
    return result;
}

int comboCom::carica(const ::Value &myProv, const ::Value &myCom)
{
    clearList();
    cmb_->setEditText(QString());
    lastSearch_.clear();
    int result = 0;
    // The codes of a place as the verification reads them: whole numbers from 1 to 999 (a
    // text, however it reads, is none).
    qint64 p = 0, c = 0;
    if (codiciLuogo(myProv, myCom, &p, &c) && db) {
        Recordset rs;
        const bool letto = ripetiSeInUso([&] {
            rs = db->qubRs(QString::fromLatin1(selectComuni) + QStringLiteral("WHERE (Comuni.PrvIstat = ? AND Comuni.ComIstat = ?)"),
                           {::Value(p), ::Value(c)});
            return rs.isOpen() ? DbError() : rs.lastError();
        }, QString());
        if (!letto) {
            // A place whose name could not be read (told) keeps its codes: never shown as
            // none, and never stored as none by a save that follows.
            result = int(p * 1000 + c);
            details_.push_back({});
            cmb_->blockSignals(true);
            cmb_->addItem(QString(), result);
            cmb_->blockSignals(false);
            selectIndex(0);
        } else if (!rs.EOF_()) {
            result = int(p * 1000 + c);
            lastSearch_ = rs.field(QStringLiteral("ComDesc")).toString();
            details_.push_back({rs.field(QStringLiteral("ComCap")).toString(),
                                rs.field(QStringLiteral("comCCIAA")).toString(),
                                rs.field(QStringLiteral("PrvDesc")).toString(),
                                rs.field(QStringLiteral("PrvSigla")).toString()});
            cmb_->blockSignals(true);
            cmb_->addItem(lastSearch_, result);
            cmb_->blockSignals(false);
            selectIndex(0);
        }
        rs.close();
    }
    return result;
}

void comboCom::azzera()
{
    warned_ = false;
    guardia_.reset();
    // A list of an earlier search still waiting to open has nothing left to show.
    timer_->stop();
    piuComuni_ = false;
    // A new value starts afresh: the next entry into the field counts from it,
    // even when the last commit had been refused. A value the window puts in is no
    // change of the user's, also while the field has the focus: leaving it later
    // commits nothing, so the window's own province and C.A.P. (a postcode copied,
    // or one of the firms register) stay as the window wrote them.
    refused_ = false;
    typed_ = false;
    digitato_ = false;
    modified_ = false;
    tenuto_ = Value();
    segna();
}

bool comboCom::digitato()
{
    return digitato_ && (Value() != 0 || !cmb_->currentText().trimmed().isEmpty());
}

bool comboCom::checkRequired()
{
    if (Required <= 0 || richiestoSospeso()) return true;
    if (Required != 2 && warned_) return true;
    slxcombo::msgInfo(MsgRequired.isEmpty() ? defaultMsgRequired : MsgRequired);
    warned_ = true;
    return false;
}

bool comboCom::cercaComune(const QString &text)
{
    if (text == lastSearch_) return false;
    clearList();
    lastSearch_ = text;
    bool result = false;
    if (!db) return false;
    // The typed text is a prefix pattern, bound as a parameter; the program's LIKE
    // ignores case and accents, and the names come in Italian order ("è" with "e").
    Recordset rs;
    const bool letto = ripetiSeInUso([&] {
        rs = db->qubRs(QString::fromLatin1(selectComuni) +
                           QStringLiteral("WHERE (Comuni.ComDesc LIKE ?) ORDER BY Comuni.ComDesc COLLATE ITA"),
                       {::Value(text + QLatin1Char('%'))});
        return rs.isOpen() ? DbError() : rs.lastError();
    }, QString());
    if (!letto) {
        // Places that could not be read (told) are not missing: the text stays typed, to
        // be looked up again.
        cmb_->setEditText(text);
        cmb_->lineEdit()->setSelection(0, int(text.size()));
        lastSearch_.clear();
        return false;
    }
    if (rs.EOF_()) {
        cmb_->setEditText(text);
        cmb_->lineEdit()->setSelection(0, int(text.size()));
        slxcombo::msgInfo(msgNotFound);
        rs.close();
        return false;
    }
    struct Row { QString name; int code; std::array<QString, 4> det; };
    std::vector<Row> rows;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const int code = int(rs.field(QStringLiteral("PrvIstat")).toLong() * 1000 +
                             rs.field(QStringLiteral("ComIstat")).toLong());
        rows.push_back({rs.field(QStringLiteral("ComDesc")).toString(), code,
                        {rs.field(QStringLiteral("ComCap")).toString(),
                         rs.field(QStringLiteral("comCCIAA")).toString(),
                         rs.field(QStringLiteral("PrvDesc")).toString(),
                         rs.field(QStringLiteral("PrvSigla")).toString()}});
    }
    rs.close();
    // Keep the list in the order Match walks it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return compareText(a.name, b.name) < 0; });
    cmb_->blockSignals(true);
    for (const Row &r : rows) {
        cmb_->addItem(r.name, r.code);
        details_.push_back(r.det);
    }
    cmb_->blockSignals(false);
    selectIndex(0);
    result = rows.size() == 1;
    return result;
}

int comboCom::unicoUguale(const QString &text) const
{
    // The list is in the order of the names: the equal ones stand together.
    int trovato = -1;
    for (int i = 0; i < cmb_->count(); ++i) {
        const int c = compareText(cmb_->itemText(i), text);
        if (c > 0) break;
        if (c < 0) continue;
        if (trovato >= 0) return -1;
        trovato = i;
    }
    return trovato;
}

bool comboCom::Match(bool &modificato)
{
    const bool ok = commit(modificato);
    refused_ = !ok;
    if (ok) {
        typed_ = false;
        if (provinciaLetta_.tenuto() && cmb_->currentText() == testoTenuto()) {
            // The place held, left as it shows, is no change.
            modificato = false;
        } else if (provinciaLetta_.tenuto() && modified_) {
            // Another place taken in over it, or the box emptied: the user's.
            modificato = true;
        } else if (Value() == tenuto_) {
            // The place it held, typed again or chosen again, is no change.
            modificato = false;
        }
        if (modificato) {
            provinciaLetta_.sostituisci();
            comuneLetto_.sostituisci();
            segna();
        }
        tenuto_ = Value();
    }
    return ok;
}

bool comboCom::commit(bool &modificato)
{
    piuComuni_ = false;
    modificato = modified_;
    // The codes of a place held, retyped as the line shows them: that place.
    if (modified_ && sel_ < 0 && provinciaLetta_.tenuto() && vb::Trim(cmb_->currentText()) == testoTenuto()) {
        cmb_->setEditText(testoTenuto());
        return true;
    }
    if (!modified_) {
        if (cmb_->currentText().isEmpty() && sel_ < 0) return checkRequired();
        return true;
    }
    if (sel_ >= 0) return true;
    const QString text = vb::Trim(cmb_->currentText());
    if (text.isEmpty()) return checkRequired();
    // A name typed whole is that place, in the list there is or in the one the search
    // fills: TORINO is Torino at once, with TORINO DI SANGRO in the list too. The list
    // opens only when no name, or more than one (two places of one name), equals the text.
    if (const int i = unicoUguale(text); i >= 0) {
        selectIndex(i);
        return true;
    }
    bool found = cercaComune(text);
    if (!found && cmb_->count() > 1) {
        if (const int i = unicoUguale(text); i >= 0) {
            selectIndex(i);
            found = true;
        }
    }
    if (!found && cmb_->count() > 1) {
        piuComuni_ = true;
        timer_->start(dropDownDelay);
        // The list opens by itself: the keys typed on after the key that committed the
        // text (the next field's) reach neither it nor the field.
        // Until it takes keys its current row is marked in the colour of a selection of a
        // window that has not the keyboard; then in the colour of one that has.
        QPointer<QComboBox> cmb = cmb_;
        guardia_ = std::make_unique<GuardiaTasti>(
            [cmb](const QObject *o) {
                if (!cmb) return false;
                const auto *w = static_cast<const QWidget *>(o);
                if (w == cmb || cmb->isAncestorOf(w)) return true;
                const QWidget *lista = cmb->view() ? cmb->view()->window() : nullptr;
                return lista && lista != cmb->window() && (w == lista || lista->isAncestorOf(w));
            },
            [cmb](bool prende) {
                if (cmb && cmb->view()) coloreSelezioneAttesa(cmb->view(), !prende);
            });
    }
    return found;
}

void comboCom::prendiScelta()
{
    // A place shown in the field is the one the window holds, with its province and
    // C.A.P.: the list closed on a place (chosen, or left as it opened by Esc) takes it in
    // at once through the window's own check of the field, as leaving the field would, and
    // the focus stays. Leaving the field afterwards commits nothing more.
    if (!modified_ || sel_ < 0 || locked_ || !cmb_->hasFocus()) return;
    if (slxForm::formaDi(this)) prendi();
}

bool comboCom::prendiDigitato()
{
    if (!entryPending()) return true;
    if (!slxForm::formaDi(this)) {
        bool modificato = false;
        return Match(modificato);
    }
    return prendi();
}

bool comboCom::prendi()
{
    slxForm *form = slxForm::formaDi(this);
    QPointer<comboCom> guardia(this);
    const bool preso = form->esegui(this);
    if (preso && guardia && !refused_) modified_ = false;
    return preso;
}

void comboCom::setBackStyle(int s)
{
    backStyle_ = s;
    applyBack(cmb_->hasFocus());
}

void comboCom::setBackColor(const QColor &c)
{
    backColor_ = c;
    applyBack(cmb_->hasFocus());
}

void comboCom::applyBack(bool focused)
{
    QColor c = backColor_;
    if (backStyle_ != 1 && !(backStyle_ == 0 && focused))
        c = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : c;
    coloriCampo(cmb_, c, locked_);
}

void comboCom::setLocked(bool on)
{
    locked_ = on;
    cmb_->lineEdit()->setReadOnly(on);
    applyBack(cmb_->hasFocus());
}

bool comboCom::eventFilter(QObject *obj, QEvent *ev)
{
    // The list closed: what comes next is typed for what the user sees.
    if (obj != cmb_ && obj != cmb_->lineEdit() && ev->type() == QEvent::Hide) {
        guardia_.reset();
        // The place the list leaves in the field (the one chosen, or the one it opened on
        // when Esc closed it) is taken in once the choice has reached the box.
        QMetaObject::invokeMethod(this, [this] { prendiScelta(); }, Qt::QueuedConnection);
        return false;
    }
    if (obj == cmb_ && ev->type() == QEvent::FocusIn) {
        // Back after a refused commit the user is still in the same entry.
        // Back after a refused commit, or with an entry typed and not yet taken in (the
        // focus went to a control that does not check), the user is still in the same entry.
        if (!refused_ && !typed_) modified_ = false;
        if (backStyle_ == 0) applyBack(true);
    } else if (obj == cmb_ && ev->type() == QEvent::FocusOut) {
        if (backStyle_ == 0) applyBack(false);
    } else if (obj == cmb_ && ev->type() == QEvent::InputMethod) {
        return slxcombo::commitAsKeys(cmb_, static_cast<QInputMethodEvent *>(ev));
    } else if (obj == cmb_ && ev->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(ev);
        if (slxcombo::shortcutText(ke)) return true;
        const int code = slxcombo::vbKeyAscii(ke);
        if (code >= 128) return true;           // only plain ASCII can be typed
        if (code == slxcombo::asciiInvio) {
            slxcombo::sendTab(cmb_);
            return true;
        }
        if (code >= 'a' && code <= 'z') {
            const QString up = QString(QChar(char16_t(code - 32)));
            QKeyEvent repl(QEvent::KeyPress, Qt::Key_A + (code - 'a'), ke->modifiers() & ~Qt::ShiftModifier, up);
            cmb_->removeEventFilter(this);
            QApplication::sendEvent(cmb_, &repl);
            cmb_->installEventFilter(this);
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}
