#include "listDic.h"
#include "dbClass.h"
#include "errinfo.h"
#include "itformat.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "tbButton.h"

#include <QTreeWidget>
#include <utility>

const QString listDic::sqlLista = QStringLiteral(
    "SELECT SezAnag.saID, SezAnag.CodFisc, SezAnag.RagSoc, SezAnag.Via, SezAnag.Civico, SezAnag.ExpID, SezAnag.saDataComp, "
    "Comuni.comDesc, Province.prvSigla FROM "
    "(SezAnag LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat) "
    "LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat) "
    "ORDER BY SezAnag.RagSoc COLLATE ITA, SezAnag.saID");

const QStringList listDic::colonneCopiate = {
    QStringLiteral("codFisc"),    QStringLiteral("ragSoc"),     QStringLiteral("REA"),        QStringLiteral("prvIstat"),
    QStringLiteral("comIstat"),   QStringLiteral("cap"),        QStringLiteral("via"),        QStringLiteral("civico"),
    QStringLiteral("prefTel"),    QStringLiteral("telefono"),   QStringLiteral("attIstat"),   QStringLiteral("Addetti"),
    QStringLiteral("slPrvIstat"), QStringLiteral("slComIstat"), QStringLiteral("slCap"),      QStringLiteral("slVia"),
    QStringLiteral("slCivico"),   QStringLiteral("slPrefTel"),  QStringLiteral("slTelefono"), QStringLiteral("saCognome"),
    QStringLiteral("saNome")};

namespace {
// The row of the last choice of the previous year's list, until its caller takes it.
struct Scelta {
    qint64 saID = 0;
    bool presente = false;
    listDic::RigaPrecedente riga;
};
Scelta &sceltaPrecedente()
{
    static Scelta s;
    return s;
}
} // namespace

listDic::listDic(modalClass &mc, QWidget *parent) : pickList(mc, QStringLiteral("listDic"), parent, {}, true)
{
    setWindowTitle(QStringLiteral("Lista delle dichiarazioni inserite"));
    HelpContextID = 26;
    impostaColonne({{QStringLiteral("Ragione sociale"), 230},
                    {QStringLiteral("Ubicazione U.L."), 170},
                    {QStringLiteral("Data comp."), 78, Qt::AlignHCenter},
                    {QStringLiteral("Exp."), 38, Qt::AlignHCenter},
                    {QStringLiteral("N°"), 48, Qt::AlignRight},
                    {QStringLiteral("Comune"), 130},
                    {QStringLiteral("Prov."), 42, Qt::AlignHCenter}},
                   4);
    dimensiona(820, 460);
    carica();
}

void listDic::carica()
{
    setClessidra(true);
    const bool precedente = nullToLng(mc_.Key) == -1;
    precedente_ = precedente;
    if (precedente) {
        setWindowTitle(QStringLiteral("Lista delle dichiarazioni dell'anno precedente"));
        sceltaPrecedente() = Scelta();
    }
    // A list the file did not give (another program holding it past the wait, a damaged
    // page) is no empty list: told as such; in use, it is read again after "Riprova".
    // The hourglass is off beside the question, on again for the reading after it.
    bool aperto = false, ripresa = false;
    const bool letta = !db || ripetiSeInUso([&] {
        if (std::exchange(ripresa, true)) setClessidra(true);
        aperto = precedente ? db->oldRsOpen(sqlLista) : db->listRsOpen(sqlLista);
        const DbError e = aperto ? DbError() : db->listRs.lastError();
        if (e.isError()) {
            db->listRs.close();
            setClessidra(false);
        }
        return e;
    }, precedente ? titoloAnnoPrecedente() : titoloConnessione());
    if (!letta) {
        // Given up: the window is not shown.
        letta_ = false;
        return;
    }
    const qint64 idCercato = precedente ? 0 : nullToLng(mc_.Key);
    const QString codiceCercato = nullToStr(mc_.Codice);
    QTreeWidgetItem *scelta = nullptr;
    bool perId = false;
    int n = 0;
    if (aperto) {
        Recordset &rs = db->listRs;
        for (; !rs.EOF_(); rs.MoveNext()) {
            ++n;
            const Value saID = rs.field(QStringLiteral("saID"));
            const Value codFisc = rs.field(QStringLiteral("CodFisc"));
            const Value data = rs.field(QStringLiteral("saDataComp"));
            QTreeWidgetItem *it = aggiungiRiga(
                {nullToStr(rs.field(QStringLiteral("RagSoc"))),
                 nullToStr(rs.field(QStringLiteral("Via"))) + QLatin1Char(' ') + nullToStr(rs.field(QStringLiteral("Civico"))),
                 data.isNull() ? QString() : itfmt::formatDate(data.toDate()),
                 nullToLng(rs.field(QStringLiteral("ExpID"))) != 0 ? QStringLiteral("si") : QString(),
                 itfmt::format(double(n), QStringLiteral("#,###")),
                 nullToStr(rs.field(QStringLiteral("comDesc"))),
                 nullToStr(rs.field(QStringLiteral("prvSigla")))},
                QStringLiteral("K") + QString::number(nullToLng(saID)), nullToStr(codFisc));
            // The declaration passed in wins; else the first one of the fiscal code.
            if (!precedente && !saID.isNull() && nullToLng(saID) == idCercato) {
                scelta = it;
                perId = true;
            } else if (!scelta && !perId && !codFisc.isNull() && codFisc.toString() == codiceCercato) {
                scelta = it;
            }
        }
    }
    if (db) db->listRs.close();
    if (lv->topLevelItemCount() == 0) tbb[0]->setEnabled(false);
    selezionaIniziale(scelta);
    adatta(1);
    setClessidra(false);
}

void listDic::seleziona()
{
    QTreeWidgetItem *it = lv->currentItem();
    if (!it) return;
    const QString id = chiave(it).mid(1);
    if (precedente_) {
        // The declaration chosen is read now, the list still open on it: given up, the list
        // stays as it was, nothing chosen.
        RigaPrecedente riga = leggiPrecedente(id.toLongLong());
        if (riga.esito == RigaPrecedente::Annullata) return;
        sceltaPrecedente() = Scelta{id.toLongLong(), true, std::move(riga)};
    }
    mc_.Status = true;
    mc_.Key = Value(id);
    mc_.Codice = Value(tag(it).toString());
    mc_.ragioneSocialeScelta = it->text(0);
    chiudi();
}

listDic::RigaPrecedente listDic::leggiPrecedente(qint64 saID)
{
    RigaPrecedente riga;   // Annullata until a reading gives an answer
    if (!db) return riga;
    // A row that could not be read (the file in use by another program) is no row
    // missing: told as such, and read again at "Riprova".
    ripetiSeInUso([&] {
        setClessidra(true);
        // Each column named with its table: one the file lacks is told as the file's,
        // naming the column and the table.
        QStringList colonne;
        for (const QString &c : colonneCopiate) colonne << QStringLiteral("SezAnag.%1 AS %1").arg(c);
        const bool trovata = db->oldRsOpen(
            QStringLiteral("SELECT %1 FROM SezAnag WHERE (SezAnag.SaID = ?)").arg(colonne.join(QStringLiteral(", "))), {Value(saID)});
        setClessidra(false);
        Recordset &rs = db->listRs;
        const DbError e = trovata ? DbError() : rs.lastError();
        if (trovata) {
            for (int i = 0; i < rs.fieldCount(); ++i) riga.colonne.insert(rs.fieldName(i).toLower(), rs.field(i));
            riga.esito = RigaPrecedente::Letta;
        } else if (!e.isError()) {
            riga.esito = RigaPrecedente::Assente;
        }
        rs.close();
        return e;
    }, titoloAnnoPrecedente());
    return riga;
}

bool listDic::prendiLetta(qint64 saID, RigaPrecedente &riga)
{
    Scelta &s = sceltaPrecedente();
    const bool sua = s.presente && s.saID == saID;
    if (sua) riga = std::move(s.riga);
    s = Scelta();
    return sua;
}
