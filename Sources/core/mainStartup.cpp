/*
 * Works out the state the program starts in from the current-year database and the settings: the
 * registered user, whether the schema is complete, the current declaration and what the menus
 * allow. The database reads first check that the current-year file is open and otherwise give an
 * empty text or false. The user's name and the declaration id restored here are the kind of values
 * statoMenu turns into menu flags.
 */
#include "mainStartup.h"
#include "qubClass.h"
#include "dbClass.h"
#include "errinfo.h"
#include "dbbuild.h"

bool argomentiSviluppo(const QStringList &args)
{
    return args.size() == 1 && args.first() == QLatin1String("Sviluppo");
}

QString leggiUtente(dbClass &d, DbError *errore)
{
    if (errore) *errore = {};
    if (!d.qubDbOpened()) return QString();
    Recordset rs;
    if (!rs.open(d.qubCnn, QStringLiteral("SELECT RagSoc FROM Setup"))) {
        // A missing table is a file without a user; the file itself failing is not.
        if (errore && guastoDelFile(rs.lastError())) *errore = rs.lastError();
        return QString();
    }
    if (rs.EOF_()) return QString();
    return rs.field(0).toString();
}

bool leggiUtenteRiprovando(dbClass &d, QString &utente)
{
    // Each attempt overwrites `utente` and returns its error, which decides whether to go on. A
    // file with no user is a successful read: true with an empty text.
    return ripetiSeInUso([&] {
        DbError e;
        utente = leggiUtente(d, &e);
        return e;
    }, titoloConnessione());
}

bool databaseUtilizzabile(dbClass &d, GiudizioSchema *schema)
{
    // Cleared first, so that a closed database does not leave the caller an earlier answer.
    if (schema) *schema = {};
    if (!d.qubDbOpened()) return false;
    const GiudizioSchema g = giudicaSchema(d.qubCnn, Archivio::Corrente);
    if (schema) *schema = g;
    return g.completo();
}

QString testoDichiarante(const QString &ragSoc, const QString &via, const QString &civico,
                         const QString &comDesc, const QString &prvSigla)
{
    // The separators are fixed, so an empty street number leaves two blanks before the
    // municipality.
    return ragSoc + QStringLiteral(" - U. L.: ") + via + QLatin1Char(' ') + civico + QLatin1Char(' ') + comDesc
         + QStringLiteral(" (") + prvSigla + QLatin1Char(')');
}

namespace {
bool leggiDichiarazione(dbClass &d, int saID, QString *codFisc, QString *testo)
{
    if (!d.qubDbOpened() || saID <= 0) return false;
    Recordset rs;
    // The inner joins drop a declaration whose province or municipality is not listed. The
    // municipality is matched on both codes, its own and the province's. The outputs are written
    // only once a row is found.
    if (!rs.open(d.qubCnn,
                 QStringLiteral("SELECT SezAnag.CodFisc, SezAnag.RagSoc, SezAnag.Via, SezAnag.Civico, Comuni.ComDesc, Province.PrvSigla "
                                "FROM (SezAnag INNER JOIN Province ON SezAnag.PrvIstat = Province.PrvIstat) INNER JOIN "
                                "Comuni ON (SezAnag.ComIstat = Comuni.ComIstat) AND (SezAnag.PrvIstat = Comuni.PrvIstat) "
                                "WHERE (SezAnag.SaID = ?)"),
                 {Value(saID)})
        || rs.EOF_())
        return false;
    if (codFisc) *codFisc = rs.field(0).toString();
    if (testo)
        *testo = testoDichiarante(rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString(),
                                  rs.field(4).toString(), rs.field(5).toString());
    return true;
}
}

QString testoDichiarazione(dbClass &d, int saID)
{
    QString t;
    return leggiDichiarazione(d, saID, nullptr, &t) ? t : QString();
}

bool ripristinaDichiarazione(qubClass &q, dbClass &d, QString *pannello)
{
    // The id is taken from the settings before it is checked, so both failure paths must set it
    // back to 0. The tax code, RifID, IntID and `pannello` are written only on success and
    // otherwise keep their values.
    q.Sa1ID = q.getIniInt(QStringLiteral("Qub"), QStringLiteral("Sa1ID"));
    if (q.Sa1ID <= 0) {
        q.Sa1ID = 0;
        return false;
    }
    QString codFisc, testo;
    if (!leggiDichiarazione(d, q.Sa1ID, &codFisc, &testo)) {
        q.Sa1ID = 0;
        return false;
    }
    q.CodiceFiscale = codFisc;
    q.RifID = q.getIniInt(QStringLiteral("Qub"), QStringLiteral("RifID"));
    q.IntID = q.getIniInt(QStringLiteral("Qub"), QStringLiteral("IntID"));
    if (pannello) *pannello = testo;
    return true;
}

int calcolaFiltroRifiuto(const QString &valore)
{
    const int n = int(valore.size());
    // Only the length counts, not the characters: "15" gives 2, "1501" gives 4, "150" gives 0.
    return (n == 2 || n == 4) ? n : 0;
}

StatoMenu statoMenu(const QString &utente, int sa1ID, bool oldDbOpened)
{
    StatoMenu s;
    s.utente = !utente.isEmpty();
    // Depends on the user too: with no user registered, an id above 0 still leaves the flag false.
    s.dichiarazione = s.utente && sa1ID > 0;
    s.anagraficheAnnoPrecedente = s.utente && oldDbOpened;
    return s;
}

QString raddoppiaAmpersand(const QString &s)
{
    QString r = s;
    // To be applied once per text: "A & B" becomes "A && B", and a second pass would make four.
    r.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return r;
}
