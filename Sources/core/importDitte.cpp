#include "importDitte.h"
#include "recordset.h"
#include "sqldb.h"
#include "errinfo.h"

ImportDitteRisultato importaAnagrafiche(Connection &current, Connection &previous, const TraduciComune &traduci,
                                        const std::function<void(const ImportDitteContatori &)> &progress,
                                        const std::function<bool()> &shouldStop,
                                        const std::function<bool(const DbError &)> &riprova)
{
    ImportDitteRisultato r;
    Recordset old;
    if (!previous.isOpen()) {
        r.esito = ImportDitteEsito::RegistroVuoto;
        return r;
    }
    // The columns copied, named: a register of an older file without one of them is a
    // register that could not be read (told, naming what it lacks), never copied as blanks.
    if (!old.open(previous, QStringLiteral("SELECT codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono "
                                           "FROM Ditte ORDER BY CodFisc"))) {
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

    // The firms of a run are written together: a failure on the way leaves none of them; a
    // run the user stops keeps those added. The write lock is taken first, and the lock the
    // COMMIT needs last (another program's reads waited for, as every save waits): there the
    // file may be found held by another program, and `riprova` may ask for the step again.
    const auto passo = [&](const std::function<bool()> &fai) {
        while (!fai()) {
            const DbError e = current.lastError();
            if (!riprova || !riprova(e)) return false;
        }
        return true;
    };
    const auto guasto = [&] {
        r.errore = current.lastError();
        current.rollback();
        setErrFromDb(r.errore);
        r.esito = ImportDitteEsito::ErroreScrittura;
        r.contatori.importate = 0;
        return r;
    };
    if (!passo([&] { return current.begin(); })) return guasto();
    for (old.MoveFirst(); !old.EOF_(); old.MoveNext()) {
        const QString codFisc = old.field(QStringLiteral("codFisc")).toString();
        if (!codFisc.isEmpty()) {
            const Value there = current.scalar(QStringLiteral("SELECT count(*) FROM Ditte WHERE CodFisc = ?"), {Value(codFisc)});
            if (there.isNull()) return guasto();   // the lookup itself failed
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
                if (!ok) return guasto();
                ++r.contatori.importate;
            }
        }
        ++r.contatori.elaborate;
        if (progress) progress(r.contatori);
        if (shouldStop && shouldStop()) {
            r.esito = ImportDitteEsito::Interrotta;
            break;
        }
    }
    if (!passo([&] { return current.bloccaPerCommit() && current.commit(); })) return guasto();
    return r;
}
