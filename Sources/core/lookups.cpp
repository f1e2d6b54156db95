/*
 * Answers questions about waste codes, provinces, municipalities, sheets and quantities, partly
 * from the reference tables and partly by calculation alone. The existence tests and the chamber
 * of commerce lookup run on the shared db->listRs and close it, so a caller must not be reading
 * rows from it at the time; the municipality and treatment lookups open a recordset of their own.
 * With no database object the queries give a neutral answer: false, 0, an empty list or the inputs
 * unchanged.
 */
#include "lookups.h"
#include "modFunz.h"
#include "modMain.h"
#include "dbClass.h"
#include "errinfo.h"
#include "vb.h"

#include <cmath>

bool esisteAttivita(const QString &code)
{
    if (!db) return false;
    const bool found = db->listRsOpen(QStringLiteral("SELECT attCod FROM Attivita WHERE (attCod = ?)"), {Value(code)});
    db->listRs.close();
    return found;
}

bool esisteRegCE(const QString &code)
{
    if (!db) return false;
    const bool found = db->listRsOpen(QStringLiteral("SELECT crcCod FROM CodRegCE WHERE (crcCod = ?)"), {Value(code)});
    db->listRs.close();
    return found;
}

bool rifiutoSelezionabile(const QString &code, bool silent)
{
    bool ok;
    // With filter 0 "150100" is refused for its final "00". With 2 it passes, as its last four
    // characters are "0100", while "150000" is refused. With 4, the other value
    // calcolaFiltroRifiuto gives, both pass.
    if (filtroRifiuto <= 0)
        ok = vb::Right(code, 2) != QLatin1String("00");
    else if (filtroRifiuto <= 2)
        ok = vb::Right(code, 4) != QLatin1String("0000");
    else
        ok = true;
    if (!ok && !silent)
        showMsg(QStringLiteral("Attenzione, codice rifiuto non selezionabile: ") + code, 64);
    return ok;
}

// Province is joined to itself: the first copy is the row of the abbreviation typed, Province_1
// the row its prvCCIAA points to, which supplies the competent province's name and abbreviation.
int cciaaDaSigla(const Value &sigla, QString &compSigla, QString &compNome)
{
    if (!db) return 0;
    const QString s = nullToStr(sigla);
    int result = 0;
    bool trovata = false;
    // A list the database did not give (another program writing it) is told as such: the
    // abbreviation is not wrong for that.
    if (!ripetiSeInUso([&] {
            // A false result can mean no such row or a failed read, and lastError tells them
            // apart. Only a failed read is handed to ripetiSeInUso; an absent row counts as a
            // completed read and reaches the message about a wrong abbreviation.
            trovata = db->listRsOpen(QStringLiteral(
                "SELECT Province.prvIstat, Province.prvDesc, Province.prvCCIAA, Province_1.prvDesc AS CompCCIAA, "
                "Province_1.prvSigla AS CompSigla "
                "FROM Province INNER JOIN Province AS Province_1 ON Province.prvCCIAA = Province_1.prvIstat "
                "WHERE (Province.prvSigla = ?)"), {Value(s)});
            const DbError errore = trovata ? DbError() : db->listRs.lastError();
            if (errore.isError()) db->listRs.close();
            return errore;
        }, titoloConnessione()))
        return 0;
    if (!trovata) {
        msgInfo(QStringLiteral("Attenzione, sigla provincia digitata errata!"));
    } else {
        Recordset &rs = db->listRs;
        result = nullToLng(rs.field(QStringLiteral("prvCCIAA")));
        compSigla = nullToStr(rs.field(QStringLiteral("CompSigla")));
        compNome = nullToStr(rs.field(QStringLiteral("CompCCIAA")));
        QString nota;
        // Equal codes mean the province has its own chamber of commerce, so a note is needed only
        // for OR and CA, where some municipalities belong elsewhere. Otherwise the general
        // sentence names the competent province, and BT and OT add their exceptions to it.
        if (result == nullToLng(rs.field(QStringLiteral("prvIstat")))) {
            if (s == QLatin1String("OR")) {
                nota = QStringLiteral("Attenzione, la CCIAA di competenza per i comuni di BOSA, FLUSSIO, LACONI, MAGOMADAS, MODOLO, "
                                      "MONTRESTA, SAGAMA, SUNI, TINNURA è NUORO.");
            } else if (s == QLatin1String("CA")) {
                nota = QStringLiteral("Attenzione, la CCIAA di competenza per i comuni di \r\n"
                                      "ESCALAPLANO, ESCOLCA, ESTERZILI, GENONI, GERGEI, ISILI, \r\n"
                                      "NURAGUS, NURALLAO, NURRI, ORROLI, SADALI, \r\n"
                                      "SERRI, VILLANOVA TULO \r\n"
                                      "è NUORO.");
            }
        } else {
            nota = QStringLiteral("Attenzione, la CCIAA di competenza per ") + nullToStr(rs.field(QStringLiteral("prvDesc")))
                 + QStringLiteral(" è: ") + compNome + QStringLiteral(".");
            if (s == QLatin1String("BT")) {
                nota += QStringLiteral("\r(ad eccezione di Margherita di Savoia, San Ferdinando di Puglia e Trinitapoli"
                                       "\rper i quali la CCIAA di competenza è FOGGIA)");
            } else if (s == QLatin1String("OT")) {
                nota += QStringLiteral("\rad eccezione dei comuni di BUDONI e SAN TEODORO per i quali la CCIAA di competenza è NUORO.");
            }
        }
        if (!nota.isEmpty()) msgInfo(nota);
    }
    db->listRs.close();
    return result;
}

std::array<Value, 3> comuneConvertito(const Value &prvOld, const Value &comOld, const Value &cap)
{
    // Tested before the database, so a Null part gives (0, 0, Null) even when there is no database
    // object.
    if (prvOld.isNull() || comOld.isNull()) return {Value(0), Value(0), Value()};
    if (!db) return {prvOld, comOld, cap};
    Recordset rs;
    rs.open(db->qubCnn, QStringLiteral("SELECT prvNew, comNew, capNew FROM ComConv WHERE (prvOld = ? AND comOld = ?)"),
            {prvOld, comOld});
    // Starting from the inputs gives a failed query and an unlisted pair the same answer. In a
    // listed pair all three values are replaced, the postcode included, in the column order of the
    // SELECT.
    std::array<Value, 3> r{prvOld, comOld, cap};
    if (rs.isOpen() && !rs.EOF_())
        r = {rs.field(0), rs.field(1), rs.field(2)};
    rs.close();
    return r;
}

int contaAut(int saID)
{
    if (!db) return 0;
    return nullToLng(db->qubCnn.scalar(QStringLiteral("SELECT COUNT(suID) AS nAut FROM SaAut WHERE (saID = ?)"), {Value(saID)}));
}

int contaRic(int saID)
{
    if (!db) return 0;
    return nullToLng(db->qubCnn.scalar(QStringLiteral("SELECT COUNT(scID) AS nRic FROM SezRic WHERE (saID = ?)"), {Value(saID)}));
}

bool matCompilata(const Recordset &rs)
{
    for (int n = 1; n <= 24; ++n) {
        // The number is padded to two digits: 1 gives msQta01, 24 gives msQta24.
        const Value v = rs.field(QStringLiteral("msQta%1").arg(n, 2, 10, QLatin1Char('0')));
        if (!v.isNull() && v.toDouble() > 0) return true;
    }
    return false;
}

bool isImballaggio(const QString &code)
{
    // This is a comparison of texts, which agrees with numeric order while the codes have the same
    // length: "150110" falls outside.
    return code >= QLatin1String("150101") && code <= QLatin1String("150109");
}

bool capitoloImb(const QString &code)
{
    const QString c = vb::Left(code, 2);
    return c == QLatin1String("15") || c == QLatin1String("17") || c == QLatin1String("19") || c == QLatin1String("20");
}

bool isRaee(const QString &code)
{
    // The range covers the codes of chapter 16; those of chapter 20 are not contiguous and are
    // compared one by one below.
    if (code >= QLatin1String("160210") && code <= QLatin1String("160216")) return true;
    return code == QLatin1String("200121") || code == QLatin1String("200123")
        || code == QLatin1String("200135") || code == QLatin1String("200136");
}

QStringList elencoTrattamenti()
{
    QStringList l;
    if (!db) return l;
    Recordset rs;
    // The order matters because a row's position is the type stored in a module. Null descriptions
    // are kept as empty entries, since skipping one would shift each type after it.
    if (rs.open(db->qubCnn, QStringLiteral("SELECT codNumb, codDesc FROM Codici WHERE (codType = 91) ORDER BY codNumb"))) {
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) l << nullToStr(rs.field(QStringLiteral("codDesc")));
    }
    // A database made before the list held the types keeps its "none" row alone (a rebuild
    // never replaces a file with data): its list is the shipped one, the types after it, so
    // that a foreign module can name one there too.
    if (l.size() <= 1) {
        // The blank entry holds position 0 when no row was read, so that type 3, "discarica",
        // lands at index 3.
        if (l.isEmpty()) l << QString();
        for (int tipo = 1; tipo <= TipiTrattamentoNominati; ++tipo) l << nomeTipoTrattamento(tipo);
    }
    return l;
}

QString nomeTipoTrattamento(qint64 tipo)
{
    static const char *const nomi[TipiTrattamentoNominati] = {"recupero di materia", "recupero di energia", "discarica",
                                                              "incenerimento", "altre operazioni di smaltimento"};
    // The range test comes before the array access: type 1 reads element 0, type 5 element 4, and
    // 0 or 6 gives an empty text.
    return tipo >= 1 && tipo <= TipiTrattamentoNominati ? QString::fromLatin1(nomi[tipo - 1]) : QString();
}

QString testoTipoTrattamento(qint64 tipo)
{
    const QString nome = nomeTipoTrattamento(tipo);
    // Type 0 has no word either and comes out as "tipologia n. 0".
    return nome.isEmpty() ? QStringLiteral("tipologia n. %1").arg(tipo) : nome;
}

QList<CatRaeeItem> elencoCatRaee()
{
    QList<CatRaeeItem> l;
    // The two arrays are read in parallel and must keep the same length and order, as must the
    // loop's bound of 7. Code 14 sits between 24 and 25 because the order is that of display: its
    // entry has key "K14" and text "PF".
    const int codes[] = {21, 22, 23, 24, 14, 25, 26};
    const char *texts[] = {"01", "02", "03", "04", "PF", "05", "06"};
    for (int i = 0; i < 7; ++i)
        l.append({codes[i], QStringLiteral("K%1").arg(codes[i]), QString::fromLatin1(texts[i])});
    return l;
}

QString catRaee(int code)
{
    // Code 14 must be caught first, or its last digit would make it "4", the same as 24. The
    // others give one digit, 21 "1", where the combo list shows "01".
    if (code == 14) return QStringLiteral("PF");
    return QString::number(code % 10);
}

::Currency qtaKg(const Value &qta, const Value &unit)
{
    // No quantity, or a value that is none by the one rule of a stored quantity (a text
    // another tool stored, however it reads), counts 0, as no value does.
    ::Currency q;
    if (!quantitaEsatta(qta, &q)) return {};
    // Only a unit that reads as exactly 1 leaves the quantity as it is: 2.5 stays 2.5 with unit 1
    // and becomes 2500 with unit 2, with Null or with a unit that is not a number.
    if (!unit.isNull()) {
        bool uok = true;
        const double u = unit.toDouble(&uok);
        if (uok && u == 1.0) return q;
    }
    return q * 1000;
}

bool diffOltre5(::Currency a, ::Currency b)
{
    if (a == b) return false;
    // Guards the division below. Two zero totals have already left as equal, so here b differs
    // from zero.
    if (a.isZero()) return true;
    const ::Currency d = (a > b ? a - b : b - a) * 100;
    // The percentage is taken on a, so the order of the arguments counts: a = 100, b = 95 gives
    // exactly 5 and false, while a = 95, b = 100 gives about 5.26 and true.
    return d.toDouble() / a.toDouble() > 5.0;
}
