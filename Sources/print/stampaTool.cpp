/*
 * Runs one command-line printout from option checks to exit code. The --what value picks one of
 * three routes: the list of declarations, the summary sheet, or a set of declaration sections held
 * as a string of '0' and '1' characters. Each route checks its input and reads what it needs
 * before handing over to its printer. One DbError and one page count, local to the run, are passed
 * down by pointer and read again at the end, where the result becomes an output line or an error
 * code.
 */
#include "stampaTool.h"
#include "printSections.h"
#include "stampaElenco.h"
#include "stampaRiepilogo.h"

#include "dbClass.h"
#include "modFunz.h"
#include "modMain.h"
#include "riepilogo.h"

#include <QFileInfo>

namespace {

// The summary sheet as the window would show it: the counts of the registry's
// window-free summary and the declarant's saved fields. False when the row could not
// be read (the reason in `guasto`).
bool riepilogoDaArchivio(int saID, RiepilogoStampa &r, DbError *guasto)
{
    Recordset rs;
    // The LEFT JOINs keep the declarant's row when its municipality or province has no match;
    // those columns then come back Null and nullToStr turns them into text. A failed read and a
    // missing row both return false, and the caller tests guasto to tell them apart.
    if (!apriLettura(rs,
                     QStringLiteral("SELECT SezAnag.codFisc, SezAnag.ragSoc, Comuni.comDesc, Province.prvSigla, "
                                    "SezAnag.via, SezAnag.civico, SezAnag.cap FROM SezAnag "
                                    "LEFT JOIN Comuni ON SezAnag.prvIstat = Comuni.prvIstat "
                                    "AND SezAnag.comIstat = Comuni.comIstat "
                                    "LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat "
                                    "WHERE SezAnag.saID = ?"),
                     {Value(saID)})
        || rs.EOF_()) {
        *guasto = rs.lastError();
        return false;
    }
    r.saID = saID;
    r.codiceFiscale = nullToStr(rs.field(0));
    r.ragioneSociale = nullToStr(rs.field(1));
    r.comune = nullToStr(rs.field(2));
    r.sigla = nullToStr(rs.field(3));
    r.via = nullToStr(rs.field(4));
    r.civico = nullToStr(rs.field(5));
    r.cap = nullToStr(rs.field(6));
    // A count that could not be read stops the printout: never printed as 0.
    const std::vector<rigaRiepilogo> righe = riepilogoDichiarazione(saID, guasto);
    if (guasto->isError()) return false;
    for (const rigaRiepilogo &riga : righe) r.righe.push_back({testoRiga(riga), testoConteggio(riga)});
    return true;
}

// The job's outcome; a failure of the database that ended it told as every subcommand
// tells it.
int esito(tool::Invocation &inv, EsitoStampa e, const QString &out, int pagine, const DbError &guasto)
{
    // Success is tested first, so guasto matters only when the job did not print. Path and page
    // count are separated by a tab, for example "/tmp/a.pdf", tab, "3 pagine"; a single page takes
    // "pagina".
    if (e == EsitoStampa::Stampata) {
        inv.out << QFileInfo(out).absoluteFilePath() << "\t" << pagine << (pagine == 1 ? " pagina" : " pagine") << "\n";
        return tool::Ok;
    }
    if (guasto.isError()) return inv.databaseError(guasto);
    return tool::Faults;
}

} // namespace

// The section names are taken from sezioniStampa(), so a section added to that table appears here
// without an edit. The last line has no newline, so the caller must end it.
QString usoStampaCosa()
{
    QStringList sezioni;
    for (const SezioneStampa &s : sezioniStampa()) sezioni << QString::fromLatin1(s.nome);
    const QString rientro(15, QLatin1Char(' '));
    return rientro + QStringLiteral("--what dichiarazione (predefinito): ogni sezione con dati della dichiarazione N;\n") +
           rientro + QStringLiteral("--what SEZIONE[,SEZIONE...], con SEZIONE una di:\n") +
           rientro + QStringLiteral("  ") + sezioni.join(QStringLiteral(", ")) + QLatin1Char('\n') +
           rientro + QStringLiteral("--what riepilogo: la scheda riepilogativa della dichiarazione N;\n") +
           rientro + QStringLiteral("--what elenco: l'elenco di tutte le dichiarazioni, o con --id N di quelle della CCIAA della provincia N");
}

int stampaTool(tool::Invocation &inv)
{
    if (!inv.has(QStringLiteral("out"))) return inv.usageError(QStringLiteral("manca --out FILE.pdf"));
    const QString out = inv.value(QStringLiteral("out"));
    const QString cosa = inv.has(QStringLiteral("what")) ? inv.value(QStringLiteral("what")).trimmed()
                                                         : QStringLiteral("dichiarazione");
    DbError guasto;
    // The output receives the address of guasto, so guasto must be declared first and outlive the
    // print calls; esito reads it afterwards.
    const PrintOutput uscita = PrintOutput::file(out, &guasto);
    int pagine = 0;

    // This route comes before the --id check because here the id is optional and means a province,
    // not a declaration.
    if (cosa.compare(QLatin1String("elenco"), Qt::CaseInsensitive) == 0) {
        // Zero stands for no province filter; an id given on the command line replaces it only
        // after being looked up in Province.
        int cciaa = 0;
        if (inv.has(QStringLiteral("id"))) {
            cciaa = int(inv.integer(QStringLiteral("id")));
            Recordset rs;
            if (!apriLettura(rs, QStringLiteral("SELECT 1 FROM Province WHERE prvIstat = ?"), {Value(cciaa)}))
                return inv.databaseError(rs.lastError());   // not read: no missing province
            if (rs.EOF_()) {
                inv.err << "qubtool: provincia " << cciaa << " inesistente in " << inv.dbPath << "\n";
                inv.err.flush();
                return tool::Usage;
            }
        }
        const EsitoStampa e = stampaElenco(cciaa, uscita, &pagine);
        return esito(inv, e, out, pagine, guasto);
    }

    if (!inv.has(QStringLiteral("id"))) return inv.usageError(QStringLiteral("manca --id N"));
    const int saID = int(inv.integer(QStringLiteral("id")));

    // The selection asked for, checked before anything is opened.
    bool riepilogo = false;
    // One character per section, at index posizione - 1: a section with posizione 4 sets character
    // 3. Naming a section twice just sets the same character again, and the order of the names is
    // lost.
    QString selezione(12, QLatin1Char('0'));
    bool tutte = false;
    if (cosa.compare(QLatin1String("riepilogo"), Qt::CaseInsensitive) == 0) {
        riepilogo = true;
    } else if (cosa.compare(QLatin1String("dichiarazione"), Qt::CaseInsensitive) == 0) {
        tutte = true;
    } else {
        // Blanks around a name are trimmed, so "SA1, RIF" works. The first unknown name ends the
        // run as a usage error.
        const QStringList nomi = cosa.split(QLatin1Char(','));
        for (const QString &n : nomi) {
            const SezioneStampa *s = sezionePerNome(n.trimmed());
            if (!s) return inv.usageError(QStringLiteral("sezione sconosciuta: \"%1\"").arg(n.trimmed()));
            selezione[s->posizione - 1] = QLatin1Char('1');
        }
    }
    if (const int rc = inv.requireDeclarations({saID}); rc != tool::Ok) return rc;

    if (riepilogo) {
        RiepilogoStampa r;
        if (!riepilogoDaArchivio(saID, r, &guasto)) {
            if (guasto.isError()) return inv.databaseError(guasto);
            inv.err << "qubtool: dichiarazione " << saID << " non leggibile\n";
            inv.err.flush();
            return tool::Faults;
        }
        const EsitoStampa e = stampaRiepilogo(r, uscita, &pagine);
        return esito(inv, e, out, pagine, guasto);
    }

    // Only the sections that hold data and whose printout exists.
    // A file that could not be read is no declaration without data: say what failed.
    const std::array<bool, 12> dati = sezioniConDati(saID, &guasto);
    if (guasto.isError()) return inv.databaseError(guasto);
    for (const SezioneStampa &s : sezioniStampa()) {
        const int i = s.posizione - 1;
        const bool chiesta = tutte || selezione[i] == QLatin1Char('1');
        if (!chiesta) continue;
        // With every section requested, one without data is dropped silently; a section named by
        // the user gets a message, and the remaining ones still print.
        if (!dati[size_t(i)]) {
            if (!tutte) inv.err << "qubtool: la dichiarazione " << saID << " non ha dati per " << s.nome << "\n";
            selezione[i] = QLatin1Char('0');
        } else if (!sezioneStampabile(s.posizione)) {
            inv.err << "qubtool: la stampa di " << s.nome << " non è disponibile in questa versione\n";
            selezione[i] = QLatin1Char('0');
        } else {
            // Needed for the full declaration, whose selection is still all '0' at this point.
            selezione[i] = QLatin1Char('1');
        }
    }
    inv.err.flush();
    // Tested after the filtering, so it also catches a request whose named sections were all
    // dropped above.
    if (!selezione.contains(QLatin1Char('1'))) {
        inv.err << "qubtool: niente da stampare\n";
        inv.err.flush();
        return tool::Faults;
    }
    Recordset rs;
    QString codFisc;
    if (!apriLettura(rs, QStringLiteral("SELECT codFisc FROM SezAnag WHERE saID = ?"), {Value(saID)}))
        return inv.databaseError(rs.lastError());
    if (!rs.EOF_()) codFisc = nullToStr(rs.field(0));
    const EsitoStampa e = stampaDichiarazione(saID, codFisc, selezione, PrintOptions{}, uscita, &pagine);
    return esito(inv, e, out, pagine, guasto);
}
