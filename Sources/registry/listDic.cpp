#include "listDic.h"
#include "dbClass.h"
#include "errinfo.h"
#include "itformat.h"
#include "modFunz.h"
#include "modMain.h"
#include "modalClass.h"
#include "tbButton.h"

#include <QTreeWidget>

const QString listDic::sqlLista = QStringLiteral(
    "SELECT SezAnag.saID, SezAnag.CodFisc, SezAnag.RagSoc, SezAnag.Via, SezAnag.Civico, SezAnag.ExpID, SezAnag.saDataComp, "
    "Comuni.comDesc, Province.prvSigla FROM "
    "(SezAnag LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat) "
    "LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat) "
    "ORDER BY SezAnag.RagSoc COLLATE ITA, SezAnag.saID");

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
    bool aperto = false;
    if (precedente) {
        setWindowTitle(QStringLiteral("Lista delle dichiarazioni dell'anno precedente"));
        if (db) aperto = db->oldRsOpen(sqlLista);
    } else if (db) {
        aperto = db->listRsOpen(sqlLista);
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
    // A list that could not be read (the file in use by another program past the wait, a
    // damaged page) is no empty list: told as such, and the window is not shown.
    if (db && !aperto && db->listRs.lastError().isError()) {
        letta_ = false;
        const DbError e = db->listRs.lastError();
        db->listRs.close();
        setClessidra(false);
        if (precedente) {
            mostraErroreAnnoPrecedente(e);
        } else {
            setErrFromDb(e);
            showErr(QStringLiteral("Connessione database QUB"));
        }
        return;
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
    mc_.Status = true;
    mc_.Key = Value(chiave(it).mid(1));
    mc_.Codice = Value(tag(it).toString());
    mc_.ragioneSociale = Value(it->text(0));
    chiudi();
}
