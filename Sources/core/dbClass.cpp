#include "dbClass.h"
#include "qubClass.h"
#include "errinfo.h"
#include "fileSicuri.h"
#include <QFileInfo>
#include <sqlite3.h>

dbClass::dbClass(qubClass &settings) : qub_(settings)
{
    qubDbFilename = qub_.getIniFile(QStringLiteral("PATH"), QStringLiteral("Qub%1").arg(qub_.AnnoDichiarazione()), QString());
    oldDbFilename = qub_.getIniFile(QStringLiteral("PATH"), QStringLiteral("Qub%1").arg(qub_.AnnoDichiarazione() - 1), QString());
}

dbClass::~dbClass() { closeAll(); }

void dbClass::closeAll()
{
    listRs.close();
    oldCnn.close();
    qubCnn.close();
}

bool dbClass::openQubDb() { return apri(qubDbFilename, oldDbFilename, false); }

bool dbClass::apri(const QString &corrente, const QString &precedente, bool precedenteRichiesto)
{
    erroreApertura = {};
    if (corrente.isEmpty()) return false;
    // The current file, with the tables read at every opening, on a connection of its own.
    // Held by another program past the wait, it is asked about with "Riprova" and "Annulla":
    // once the other program lets it go, "Riprova" opens it here; any other failure is told
    // with OK.
    Connection nuova;
    QString versione = qubDbVersion;
    std::optional<int> tipo;
    const auto apriCorrente = [&]() -> DbError {
        if (const DbError e = apriDatabase(nuova, corrente, false); e.isError()) return e;
        {
            Recordset cfg;
            // A missing table, row or column leaves the values as they were; a failure of the
            // file while reading it (a damaged page) is a file that does not open.
            if (cfg.open(nuova, QStringLiteral("SELECT * FROM Config"))) {
                if (!cfg.EOF_() && cfg.hasField(QStringLiteral("CnfDbVer")))
                    versione = cfg.field(QStringLiteral("CnfDbVer")).toString();
                if (!cfg.EOF_() && cfg.hasField(QStringLiteral("CnfType")))
                    tipo = int(cfg.field(QStringLiteral("CnfType")).toLong());
            } else if (guastoDelFile(cfg.lastError())) {
                nuova.close();
                return cfg.lastError();
            }
        }
        // The table of the registered user, whom the start-up and the linking read next: a
        // table the file cannot read is a damaged file, never a file without a user (whose
        // registration could not be saved). A missing table is the caller's to judge.
        Recordset utente;
        if (!utente.open(nuova, QStringLiteral("SELECT * FROM Setup")) && guastoDelFile(utente.lastError())) {
            nuova.close();
            return utente.lastError();
        }
        return {};
    };
    if (!ripetiSeInUso(apriCorrente, titoloConnessione(), &erroreApertura)) return false;
    // Last year's file the same way.
    Connection vecchia;
    if (!apriVecchia(vecchia, precedente) && precedenteRichiesto) return false;
    // Both tried: they take the place of the files open before.
    listRs.close();
    qubCnn.subentra(nuova);
    subentraVecchia(vecchia, precedente);
    qubDbFilename = corrente;
    qubDbVersion = versione;
    if (tipo) qub_.qubType = *tipo;
    if (versionLower(qubDbVersion, QString::fromLatin1(currentVersion))) aggiornaVersione();
    return true;
}

bool dbClass::apriVecchia(Connection &vecchia, const QString &precedente)
{
    return precedente.isEmpty()
           || ripetiSeInUso([&] { return apriDatabase(vecchia, precedente, true); }, titoloAnnoPrecedente());
}

void dbClass::subentraVecchia(Connection &vecchia, const QString &precedente)
{
    if (vecchia.isOpen()) oldCnn.subentra(vecchia);
    else oldCnn.close();
    oldDbFilename = precedente;
}

bool dbClass::apriPrecedente(const QString &precedente)
{
    Connection vecchia;
    if (!apriVecchia(vecchia, precedente)) return false;
    // The shared list may have been read from the file left behind.
    listRs.close();
    subentraVecchia(vecchia, precedente);
    return true;
}

void dbClass::aggiornaVersione()
{
    qubDbVersion = QString::fromLatin1(currentVersion);
    // The one row of Config gets the stamp; a table without rows keeps none.
    qubCnn.exec(QStringLiteral("UPDATE Config SET CnfDbVer = ? WHERE rowid = (SELECT min(rowid) FROM Config)"),
                {Value(qubDbVersion)});
}

bool dbClass::Execute(const QString &sql, const Params &params, const ContestoErrore &context)
{
    // A command is one statement: run again at "Riprova" when another program held the file.
    return ripetiSeInUso([&] { return qubCnn.exec(sql, params) ? DbError() : qubCnn.lastError(); }, context);
}

Recordset dbClass::qubRs(const QString &sql, const Params &params, int openMode,
                         const QString &table, const QString &keyColumn)
{
    Recordset rs;
    if (openMode == Recordset::Optimistic && !table.isEmpty())
        rs.openTable(qubCnn, sql, params, table, keyColumn);
    else
        rs.open(qubCnn, sql, params);
    return rs;
}

bool dbClass::listRsOpen(const QString &sql, const Params &params)
{
    listRs.close();
    return listRs.open(qubCnn, sql, params) && !listRs.EOF_();
}

bool dbClass::oldRsOpen(const QString &sql, const Params &params)
{
    listRs.close();
    return listRs.open(oldCnn, sql, params) && !listRs.EOF_();
}

std::optional<std::array<QString, 4>> dbClass::comuneDaIstat(const Value &istatProv, const Value &istatCom)
{
    if (istatProv.isNull() || istatCom.isNull()) return std::nullopt;
    Recordset rs;
    if (!rs.open(qubCnn,
                 QStringLiteral("SELECT Comuni.ComDesc, Comuni.ComCap, Province.PrvDesc, Province.PrvSigla "
                                "FROM Comuni INNER JOIN Province ON Comuni.PrvIstat = Province.PrvIstat "
                                "WHERE (Comuni.PrvIstat = ? AND Comuni.ComIstat = ?)"),
                 {Value(istatProv.toLong()), Value(istatCom.toLong())})
        || rs.EOF_())
        return std::nullopt;
    return std::array<QString, 4>{rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString()};
}

DbError apriDatabase(Connection &cn, const QString &percorso, bool soloLettura)
{
    // SQLite would take a folder for a file it cannot read ("il disco non è accessibile").
    if (const QFileInfo fi(percorso); fi.exists() && !fi.isFile())
        return DbError(SQLITE_CANTOPEN, fileSicuri::motivoIngressoVietato(percorso));
    return cn.open(percorso, soloLettura) ? DbError() : cn.lastError();
}

QString titoloConnessione() { return QStringLiteral("Connessione database QUB"); }
QString titoloAnnoPrecedente() { return QStringLiteral("Connessione database QUB anno precedente"); }

