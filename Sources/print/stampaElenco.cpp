#include "stampaElenco.h"
#include "errinfo.h"
#include "dbbuild.h"
#include "dbClass.h"
#include "modMain.h"
#include "fileSicuri.h"
#include "modFunz.h"
#include "msgservice.h"

namespace {

constexpr int perPagina = 15;

void testataElenco(PrintJob &job, const Recordset &rs, int)
{
    job.beginPage();
    job.scalaOrizzontale(120);
    job.topY = 26;
    float y = 0;
    double x = 1.5;
    if (job.prnCCIAA != 0)
        job.scriviTesto(QStringLiteral("CCIAA: ") + nullToStr(rs.field(QStringLiteral("CCIAA"))), y, x, "Fnt1", 8, 1,
                        0.5f);
    x = 19;
    job.scriviTesto(QStringLiteral("Pagina %1").arg(job.pagine()), y, x, "Fnt1", 8, 1, 0.5f, 1);
    x = 10.5;
    job.scriviTesto(QStringLiteral("ELENCO DELLE DICHIARAZIONI"), y, x, "Fnt2", 12, 2, 0.5f, 2);
    x = 10.5;
    job.scriviTesto(QStringLiteral("DICHIARAZIONE AMBIENTALE QUB"), y, x, "Fnt1", 10, 3, 0.5f, 2);
    x = 10.5;
    job.scriviTesto(QStringLiteral("(LEGGE N. 70/94)"), y, x, "Fnt1", 10, 4, 0.5f, 2);
}

// Each value keeps to its column: up to the next column less a small gap (testoEntro: a
// wider one is drawn narrower, never cut, never over its neighbour); the fiscal code ends
// at x 20.5 and begins after the province's abbreviation.
void dichiarazioneElenco(PrintJob &job, const Recordset &rs, int indice)
{
    constexpr double distacco = 0.1;
    const int r = 6 + 3 * indice;
    const float y = job.topY - 0.5f * float(r);
    auto campo = [&](const char *colonna, double x, double fine) {
        job.testoEntro(x, y, nullToStr(rs.field(QLatin1String(colonna))), "Fnt2", 8, 0, x, fine - distacco);
    };
    campo("RagSoc", 0.5, 12);
    campo("prvDesc", 12, 16.3);
    const QString sigla = nullToStr(rs.field(QStringLiteral("prvSigla")));
    job.testo(16.3, y, sigla, "Fnt2", 8);
    const double dopoSigla = 16.3 + (sigla.isEmpty() ? 0.0 : job.lunghezza(sigla, "Fnt2", 8) + distacco);
    job.testoEntro(20.5, y, nullToStr(rs.field(QStringLiteral("CodFisc"))), "Fnt2", 8, 1, dopoSigla, 20.5);
    QString indirizzo = nullToStr(rs.field(QStringLiteral("Via")));
    const Value civico = rs.field(QStringLiteral("Civico"));
    if (!civico.isNull()) indirizzo += QStringLiteral(", ") + nullToStr(civico);
    job.testoEntro(0.5, y - 0.5f, indirizzo, "Fnt1", 8, 0, 0.5, 12 - distacco);
    const bool esportata = prn::nonZero(rs.field(QStringLiteral("ExpID")));
    job.testo(12, y - 0.5f, esportata ? QStringLiteral("Esportata") : QStringLiteral("Non Esportata"), "Fnt1", 8);
    job.disegnaRiquadro(26 - (0.5f * float(r + 1) + 0.2f), 1.2f, 20.2f, 0.4f);
}

} // namespace

QString sqlElenco(int cciaa)
{
    // Outer joins: with no chamber chosen, every declaration is listed, also one whose
    // province is empty or unknown (its province prints blank).
    QString sql = QStringLiteral(
        "SELECT RagSoc, Province.prvDesc, Province.prvSigla, CodFisc, Via, Civico, ExpID, saExp, "
        "Province_1.prvDesc AS CCIAA FROM SezAnag "
        "LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat "
        "LEFT JOIN Province AS Province_1 ON Province.prvCCIAA = Province_1.prvIstat ");
    if (cciaa != 0) sql += QStringLiteral("WHERE Province_1.prvIstat = ? ");
    sql += QStringLiteral("ORDER BY RagSoc COLLATE ITA, SezAnag.saID");
    return sql;
}

int cciaaDaStampare(int prvIstat, const QString &testoProvincia)
{
    if (prvIstat <= 0) return 0;
    Recordset rs;
    if (!apriLettura(rs,
                        QStringLiteral("SELECT Province.prvIstat, Province.prvCCIAA, Province_1.prvDesc "
                                       "FROM Province INNER JOIN Province AS Province_1 "
                                       "ON Province.prvCCIAA = Province_1.prvIstat WHERE Province.prvIstat = ?"),
                        {Value(prvIstat)})
        || rs.EOF_())
        return prvIstat;
    const int camera = int(rs.field(1).toLong());
    if (camera == prvIstat) return prvIstat;
    QString domanda = QStringLiteral("Attenzione, la CCIAA di competenza per ") + testoProvincia
                      + QStringLiteral(" è: ") + nullToStr(rs.field(2));
    if (prvIstat == 104)
        domanda += QStringLiteral(
            "\r(ad eccezione di Budoni e San Teodoro per i quali la CCIAA di competenza è NUORO)");
    domanda += QStringLiteral("\rproseguo con la stampa?");
    if (showMsg(domanda, vbYesNo | vbQuestion) != vbYes) return -1;
    return camera;
}

EsitoStampa stampaElenco(int cciaa, const PrintOutput &uscita, int *pagine)
{
    if (pagine) *pagine = 0;
    const QString titolo = titoloStampa(PrintKind::Elenco);
    const Params parametri = cciaa != 0 ? Params{Value(cciaa)} : Params{};
    Recordset conta;
    // The database in use by another program is asked about here too, as in the job (a
    // caller that tells the database's failures itself is told as before).
    const auto leggi = [&] {
        // The tables of the list judged first: a column another program dropped or retyped is
        // told naming its table.
        if (db && db->qubCnn.isOpen())
            if (const DbError e = erroreDelloSchema(db->qubCnn); e.isError()) return e;
        if (apriLettura(conta, sqlElenco(cciaa), parametri)) return DbError();
        return conta.lastError().isError() ? conta.lastError() : DbError{1, QString()};
    };
    if (const DbError e = uscita.guasto ? leggi() : ripetiMentreInUso(leggi); e.isError()) {
        if (strutturaMancante(e) && !uscita.guasto) {
            // Told in the box of a file short of a part of the schema.
            setErrFromDb(e);
            showErr(titolo);
        } else if (uscita.guasto || !fileSicuri::fileInUso(e)) {
            msgBox(QStringLiteral("Errore durante la stampa:\r") + e.message, vbCritical, titolo);
        }
        return EsitoStampa::Fallita;
    }
    if (conta.RecordCount() == 0) {
        msgBox(QStringLiteral("Nessuna dichiarazione estratta"), vbOKOnly, titolo);
        return EsitoStampa::Rifiutata;
    }
    ImpostazioniStampa imp;
    imp.tipo = PrintKind::Elenco;
    imp.uscita = uscita;
    imp.cciaa = cciaa;
    return eseguiStampa(
        imp,
        [&](PrintJob &job) {
            ListaPaginata lista;
            lista.capacita = perPagina;
            lista.apriPagina = testataElenco;
            lista.blocco = dichiarazioneElenco;
            lista.chiudiPagina = [](PrintJob &j, int) { j.endPage(); };
            Recordset rs = job.apriRs(sqlElenco(cciaa), parametri);
            stampaListaPaginata(job, rs, lista);
        },
        pagine);
}
