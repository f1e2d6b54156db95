#include "modFunz.h"
#include "regoleFinestre.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "finestre.h"
#include "vb.h"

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
    // The one rule of a stored quantity (quantitaEsatta): a text, however it reads, is none,
    // for the windows as for the verification and the export. A real is a field's number.
    if (ok) *ok = true;
    ::Currency q;
    if (quantitaONulla(v, &q)) return q;
    if (v.type() == Value::Type::Double) return v.toCurrency(ok);
    if (ok) *ok = false;
    return {};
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
    // Only a program with windows has a pointer (finestre.h).
    const finestre::Parte *f = finestre::parte();
    return f && f->clessidra(on);
}

QPoint centraPos(int areaW, int areaH, int w, int h)
{
    // C++ integer division truncates toward zero, as the halving of the twips did.
    return QPoint((areaW - w) / 2, (areaH - h) / 2);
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

bool chiediSalvaUscita(bool &cancel, int unloadMode, bool modified, const QString &prompt, const QString &titoloBox)
{
    if (unloadMode + chiusuraForms < 2 && modified) {
        switch (msgBox(prompt, vbYesNoCancel | vbQuestion, titoloBox.isEmpty() ? titolo() : titoloBox)) {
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
