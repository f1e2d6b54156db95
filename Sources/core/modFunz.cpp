#include "modFunz.h"
#include "regoleFinestre.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "vb.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QWidget>
#include <limits>

namespace {
const QString crlf = QStringLiteral("\r\n");

QString titolo()
{
    return qub ? qub->Caption() : QString();
}
} // namespace

// ---- Conversions ---------------------------------------------------------------

QString nullToStr(const Value &v)
{
    return v.isNull() ? QString() : v.toString();
}

Value strToNull(const QString &s)
{
    const QString t = vb::Trim(s);
    if (t.isEmpty()) return Value();
    return Value(t);
}

Value strToNull(const Value &v)
{
    if (v.isNull()) return Value();
    return strToNull(v.toString());
}

qint32 nullToLng(const Value &v, bool *ok)
{
    if (ok) *ok = true;
    if (v.isNull()) return 0;
    bool good = true;
    qint64 n = 0;
    if (v.type() == Value::Type::Double) {
        n = vb::CLng(v.toDouble(&good));
    } else {
        n = v.toLong(&good);
    }
    if (ok) *ok = good;
    if (n > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (n < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return qint32(n);
}

::Currency nullToCur(const Value &v, bool *ok)
{
    if (ok) *ok = true;
    if (v.isNull()) return {};
    return v.toCurrency(ok);
}

bool flagToBool(const Value &v)
{
    if (v.isNull()) return false;
    bool ok = true;
    const double d = v.toDouble(&ok);
    return ok && d == 1.0;
}

int boolToFlag(const Value &v)
{
    if (v.isNull()) return 0;
    return v.toBool() ? 1 : 0;
}

// ---- Pointer and windows ---------------------------------------------------------

bool setClessidra(bool on)
{
    const QCursor *c = QGuiApplication::overrideCursor();
    const bool era = c && c->shape() == Qt::WaitCursor;
    if (on) {
        if (!era) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    return era;
}

QPoint centraPos(int areaW, int areaH, int w, int h)
{
    // C++ integer division truncates toward zero, as the halving of the twips did.
    return QPoint((areaW - w) / 2, (areaH - h) / 2);
}

void centraForm(QWidget *form)
{
    if (!form) return;
    QWidget *w = form;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) w = sub;
    QWidget *area = w->parentWidget();
    if (!area) return;
    // A window larger than the area is not pushed above or left of it: its title and
    // its first rows stay in sight, the area scrolls to the rest.
    const QPoint p = centraPos(area->width(), area->height(), w->width(), w->height());
    w->move(qMax(0, p.x()), qMax(0, p.y()));
}

void enterToTab(int &keyAscii)
{
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (!QCoreApplication::instance()) return;
    // At once, as part of the Enter being handled: a key typed right after it lands in
    // the control the Tab moved to, and no Tab comes later out of the one reached since.
    QWidget *f = QApplication::focusWidget();
    if (!f) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(f, &press);
    if (QWidget *g = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(g, &release);
    }
}

// ---- Messages ----------------------------------------------------------------------

int showMsg(const QString &prompt, int style)
{
    // The box gives the focus back to the control that had it (the message service).
    int risposta = 0;
    try {
        risposta = msgBox(prompt, style, titolo());
    } catch (...) {
        risposta = 0;
    }
    return risposta;
}

bool msgInfo(const QString &prompt)
{
    showMsg(prompt, vbOKOnly | vbInformation);
    return true;
}

bool confermaElimina(const QString &what)
{
    beep();
    return showMsg(QStringLiteral("Elimino ") + what + crlf + QStringLiteral("sei sicuro?"),
                   vbYesNo | vbQuestion | vbDefaultButton2) == vbYes;
}

bool chiediSalvaUscita(bool &cancel, int unloadMode, bool modified, const QString &prompt)
{
    if (unloadMode + chiusuraForms < 2 && modified) {
        switch (msgBox(prompt, vbYesNoCancel | vbQuestion, titolo())) {
        case vbYes: return true;
        case vbCancel: cancel = true; break;
        default: break;
        }
    }
    return false;
}

bool chiediSalva(bool &cancel, bool modified, const QString &prompt)
{
    if (modified) {
        switch (showMsg(prompt, vbYesNoCancel | vbQuestion)) {
        case vbYes: return true;
        case vbCancel: cancel = true; break;
        default: break;
        }
    }
    return false;
}

bool chiediDuplicato(const Recordset &rs)
{
    QString testo;
    const Value prv = rs.field(QStringLiteral("prvIstat"));
    if (!prv.isNull() && nullToLng(prv) == 0) {
        testo = QStringLiteral("Esiste già un modulo estero con questo codice fiscale,");
    } else {
        QString comune, sigla;
        if (db) {
            if (auto c = db->comuneDaIstat(prv, rs.field(QStringLiteral("comIstat")))) {
                comune = (*c)[0];
                sigla = (*c)[3];
            }
        }
        testo = QStringLiteral("Esiste già un modulo con questo codice fiscale") + crlf
              + QStringLiteral("a ") + comune + QStringLiteral(" (") + sigla + QStringLiteral(")") + crlf
              + QStringLiteral("in ") + nullToStr(rs.field(QStringLiteral("via"))) + QStringLiteral(" ")
              + nullToStr(rs.field(QStringLiteral("civico")));
    }
    return showMsg(testo + crlf + QStringLiteral("vuoi inserirne uno di nuovo?"),
                   vbYesNo | vbQuestion) == vbNo;
}

// ---- Column fitting of list views --------------------------------------------------

int righeVisibili(int listHeight, int rowHeight, int frame, int headerHeight)
{
    if (rowHeight <= 0) return 0;
    const int libero = listHeight - frame - headerHeight;
    return libero > 0 ? libero / rowHeight : 0;
}

int larghezzaColonna(int listWidth, int otherColumnsWidth, int frame, bool scrollBar, int scrollBarWidth)
{
    return listWidth - otherColumnsWidth - frame - (scrollBar ? scrollBarWidth : 0);
}

int adattaColonna(QTreeView *list, int column, int visibleRows, bool itemAdded, int numColumns)
{
    if (!list || !list->model()) return visibleRows;
    const int items = list->model()->rowCount(list->rootIndex());
    const int frame = 2 * list->frameWidth();
    bool refit = true;
    if (visibleRows != 0) {
        refit = itemAdded ? items == visibleRows + 1 : items == visibleRows;
    } else {
        int h = QFontMetrics(list->font()).boundingRect(QStringLiteral("Tg")).height();
        h = qMax(h, QFontMetrics(list->font()).height());
        if (items > 0) h = qMax(h, list->sizeHintForRow(0));
        int header = 0;
        if (!list->isHeaderHidden()) {
            header = list->header()->height();
            if (header <= 0 || !list->header()->isVisible()) header = list->header()->sizeHint().height();
        }
        visibleRows = righeVisibili(list->height(), h, frame, header);
    }
    if (refit) {
        const int total = list->header()->count();
        const int upTo = numColumns > 0 ? qMin(numColumns, total) : total;
        const int fit = column - 1;
        int altre = 0;
        for (int i = 0; i < upTo; ++i)
            if (i != fit) altre += list->columnWidth(i);
        const int sb = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        const int w = larghezzaColonna(list->width(), altre, frame, visibleRows < items, sb);
        if (fit >= 0 && fit < total) list->setColumnWidth(fit, qMax(w, 0));
    }
    return visibleRows;
}

// ---------------------------------------------------------------- postcode

const QString msgCapErrato = regole::messaggio(regole::Tabella::SezAnag, "cap", regole::Prova::Cap);

bool capFormaValida(const QString &cap)
{
    // The text as the declaration file carries it: the blanks on its right are the field's
    // filling, one before it or inside it stays (and is no digit).
    qsizetype n = cap.size();
    while (n > 0 && cap.at(n - 1) == QLatin1Char(' ')) --n;
    if (n == 0) return true;
    if (n != 5) return false;
    for (qsizetype i = 0; i < n; ++i)
        if (cap.at(i) < QLatin1Char('0') || cap.at(i) > QLatin1Char('9')) return false;
    return true;
}

bool controllaCap(const Value &cap)
{
    if (capFormaValida(nullToStr(cap))) return true;
    msgInfo(msgCapErrato);
    return false;
}
