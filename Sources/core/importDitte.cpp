#include "importDitte.h"
#include "recordset.h"
#include "sqldb.h"
#include "errinfo.h"

ImportDitteRisultato importaAnagrafiche(Connection &current, Connection &previous, const TraduciComune &traduci,
                                        const std::function<void(const ImportDitteContatori &)> &progress,
                                        const std::function<bool()> &shouldStop)
{
    ImportDitteRisultato r;
    Recordset old;
    if (!previous.isOpen()) {
        r.esito = ImportDitteEsito::RegistroVuoto;
        return r;
    }
    if (!old.open(previous, QStringLiteral("SELECT * FROM Ditte ORDER BY CodFisc"))) {
        // A register that could not be read is no empty register.
        r.esito = ImportDitteEsito::ErroreLettura;
        r.errore = old.lastError();
        return r;
    }
    if (old.EOF_()) {
        r.esito = ImportDitteEsito::RegistroVuoto;
        return r;
    }
    r.contatori.massimo = old.RecordCount() < 1 ? 10 : old.RecordCount();

    for (old.MoveFirst(); !old.EOF_(); old.MoveNext()) {
        const QString codFisc = old.field(QStringLiteral("codFisc")).toString();
        if (!codFisc.isEmpty()) {
            const Value there = current.scalar(QStringLiteral("SELECT count(*) FROM Ditte WHERE CodFisc = ?"), {Value(codFisc)});
            if (there.isNull()) {   // the lookup itself failed
                setErrFromDb(current.lastError());
                r.esito = ImportDitteEsito::ErroreScrittura;
                return r;
            }
            if (there.toLong() == 0) {
                std::array<Value, 3> luogo{old.field(QStringLiteral("prvIstat")), old.field(QStringLiteral("comIstat")),
                                           old.field(QStringLiteral("cap"))};
                if (traduci)
                    luogo = traduci(luogo[0], luogo[1], luogo[2]);
                const bool ok = current.exec(
                    QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Value(codFisc), old.field(QStringLiteral("ragSoc")), luogo[0], luogo[1],
                     old.field(QStringLiteral("via")), old.field(QStringLiteral("civico")), luogo[2],
                     old.field(QStringLiteral("prefTel")), old.field(QStringLiteral("telefono"))});
                if (!ok) {
                    setErrFromDb(current.lastError());
                    r.esito = ImportDitteEsito::ErroreScrittura;
                    return r;
                }
                ++r.contatori.importate;
            }
        }
        ++r.contatori.elaborate;
        if (progress) progress(r.contatori);
        if (shouldStop && shouldStop()) {
            r.esito = ImportDitteEsito::Interrotta;
            return r;
        }
    }
    return r;
}
