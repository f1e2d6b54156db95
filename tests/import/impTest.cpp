/*
 * Builds declaration files for the import tests by filling a fixture database and running the real
 * export over it, then reads, splits, edits and rejoins their lines and runs the whole-file check
 * on the result. Failures to open, load or export show up as warnings or empty results rather than
 * exceptions, so callers must test what they get back. The fixture database and its reference
 * lists are made on first use and shared for the rest of the program.
 */
#include "impTest.h"
#include <QFile>
#include <QTemporaryDir>
#include "codifica.h"
#include "expRun.h"
#include "cacheImportazione.h"

namespace it {

QString dbConDueDichiarazioni(const QString &dir, const QString &nome)
{
    const QString path = et::makeDb(dir, nome);
    et::Db d(path);
    for (const auto &[cf, rs] : {std::pair{"01234567897", "ROSSI SRL"}, std::pair{"02345678901", "VERDI SRL"}}) {
        const qint64 sa = d.dichiarazione(cf, rs);
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"qtaProd", et::q(10)}, {"qtaCons", et::q(10)}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"qtaMod", et::q(10)}, {"prvIstat", 58}, {"comIstat", 91}});
    }
    return path;
}

QByteArray esporta(const QString &db, const QString &file)
{
    Connection cn;
    if (!cn.open(db, false)) return {};
    esporta::RichiestaEsportazione r;
    r.file = file;
    r.ids = esporta::dichiarazioniDaEsportare(cn, false);
    // The fixed time keeps the clock from making two exports of the same data differ.
    r.ora = QDateTime(QDate(2026, 3, 10), QTime(9, 30, 0));
    const auto esito = esporta::esegui(cn, r);
    if (esito.stato != esporta::Stato::Completata) {
        qWarning("export: %s", qPrintable(esito.messaggio));
        return {};
    }
    return leggi(file);
}

tracciato::Riferimenti riferimenti(const QString &db)
{
    tracciato::Riferimenti r;
    Connection cn;
    DbError e;
    if (!cn.open(db, true) || !r.carica(cn, &e)) qWarning("reference lists of %s: %s", qPrintable(db), qPrintable(e.message));
    return r;
}

QString dbFisso()
{
    // Static, because the directory and the database in it are deleted when this object is
    // destroyed.
    static QTemporaryDir dir;
    static const QString db = et::makeDb(dir.path(), QStringLiteral("rif.db"));
    return db;
}

const tracciato::Riferimenti &riferimenti()
{
    static const tracciato::Riferimenti r = riferimenti(dbFisso());
    return r;
}

controllo::EsitoVerifica verifica(const QString &file, const QString &db, const controllo::OsservatoreVerifica &o)
{
    Connection cn;
    if (!cn.open(db.isEmpty() ? dbFisso() : db, true)) qWarning("cannot open %s", qPrintable(db));
    // A fresh cache for each call, so nothing carries over from a check against another database.
    lettura::CacheImportazione cache;
    return controllo::verificaFile(cn, file, 2025, cache, o);
}

QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool scrivi(const QString &file, const QByteArray &dati)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

QList<QByteArray> righe(const QByteArray &file) { return et::righe(file); }

QByteArray unisci(const QList<QByteArray> &righe, const QByteArray &fine)
{
    QByteArray b;
    // The last line gets the ending too: AA and BB become AA\r\nBB\r\n.
    for (const auto &r : righe) b += r + fine;
    return b;
}

QByteArray ricalcola(QByteArray t)
{
    // Must follow every other edit, since the value is computed from the line as it stands.
    t.replace(461, 4, QByteArray::number(scrittura::valoreControllo(t)).rightJustified(4, '0'));
    return t;
}

QByteArray conConteggio(QByteArray t, int slot, int valore, bool r)
{
    // Slots are six bytes apart but only five are written: slot 1 with 12 puts 00012 at offsets 45
    // to 49. A value over 99999 would lengthen the line and shift the later fields.
    t.replace(39 + 6 * slot, 5, QByteArray::number(valore).rightJustified(5, '0'));
    return r ? ricalcola(t) : t;
}

QByteArray conTotale(QByteArray t, int valore, bool r)
{
    t.replace(30, 8, QByteArray::number(valore).rightJustified(8, '0'));
    return r ? ricalcola(t) : t;
}

} // namespace it
