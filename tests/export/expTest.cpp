/*
 * Builds the databases the export tests start from and judges the declaration files they produce.
 * A test obtains a path from makeDb, opens it through Db and writes rows straight into the tables,
 * with dichiarazione supplying the parent row whose id the child rows carry. Once an export has
 * run, controllaFile splits its bytes with righe and walks the lines in order, stopping at the
 * first fault. The message builders compose the exact refusal texts, so that a test can compare
 * them whole.
 */
#include "domande.h"
#include "expTest.h"
#include "tracciato.h"
#include "etichette.h"
#include "currency.h"
#include "fixture.h"
#include "appMain.h"
#include "mainForm.h"
#include "modMain.h"
#include "appfolder.h"
#include "Verifica.h"
#include <QCoreApplication>
#include <QDialog>
#include <QMap>

namespace et {

// Returns an empty path when the fixture database cannot be reopened, so a caller can tell failure
// from the path.
QString makeDb(const QString &dir, const QString &fileName)
{
    const QString path = fixture::makeDb(dir, fileName);
    Connection cn;
    if (!cn.open(path, false)) return {};
    cn.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono, email) "
                           "VALUES ('01234567897', 'MITTENTE SRL', 58, 91, 'VIA ROMA', '12', '00118', '06', '1234567', 'a@b.it')"));
    // The new code is province and municipality joined, each padded to three digits: 58 and 91
    // give 058091.
    cn.exec(QStringLiteral("UPDATE Comuni SET newComIstat = '058091' WHERE prvIstat = 113 AND comIstat = 1"));
    // The waste codes the declaration files of these tests hold, real codes of the
    // catalogue (data/ref/Rifiuti.csv): the import's check accepts no other.
    cn.exec(QStringLiteral(
        "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES "
        "('150104', 'imballaggi metallici', NULL), ('150105', 'imballaggi compositi', NULL), "
        "('150106', 'imballaggi in materiali misti', NULL), ('160104', 'veicoli fuori uso', 'P'), "
        "('160106', 'veicoli fuori uso, non contenenti liquidi né altre componenti pericolose', NULL), "
        "('160107', 'filtri dell''olio', 'P'), ('160108', 'componenti contenenti mercurio', 'P'), "
        "('160601', 'batterie al piombo', 'P'), ('160602', 'batterie al nichel-cadmio', 'P'), "
        "('160603', 'batterie contenenti mercurio', 'P'), "
        "('170504', 'terra e rocce, diverse da quelle di cui alla voce 17 05 03', NULL), "
        "('170601', 'materiali isolanti, contenenti amianto', 'P'), "
        "('200123', 'apparecchiature fuori uso contenenti clorofluorocarburi', 'P'), "
        "('200135', 'apparecchiature elettriche ed elettroniche fuori uso, diverse da quelle di cui alla voce 20 01 21 "
        "e 20 01 23, contenenti componenti pericolosi', 'P')"));
    return path;
}

Db::Db(const QString &path) { cn.open(path, false); }

// Table and column names go into the SQL text, while values are bound to the marks; the three
// lists grow together, so the order of marks and parameters matches the columns. With no values,
// DEFAULT VALUES is used, since an empty column list is not valid SQL.
qint64 Db::insert(const QString &table, const Campi &values)
{
    QStringList cols, marks;
    Params ps;
    for (const auto &v : values) {
        cols << v.first;
        marks << QStringLiteral("?");
        ps << v.second;
    }
    const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(','), marks.join(','));
    if (!cn.exec(sql, ps)) qWarning("insert %s: %s", qPrintable(table), qPrintable(cn.lastError().message));
    return cn.lastInsertRowId();
}

qint64 Db::dichiarazione(const QString &codFisc, const QString &ragSoc, const Campi &extra)
{
    // Keyed by column so that an extra replaces its default instead of naming the column twice:
    // {"Addetti", 5} overrides the 12. Keys are case-sensitive, so an override must spell the
    // column exactly as here.
    QMap<QString, Value> c = {{"saAnno", 2025}, {"codFisc", codFisc}, {"ragSoc", ragSoc}, {"attIstat", "381100"},
                              {"REA", 123456}, {"Addetti", 12}, {"Mesi", 12}, {"prvIstat", 58}, {"comIstat", 91},
                              {"via", "VIA ROMA"}, {"civico", "1"}, {"cap", "00118"}, {"slPrvIstat", 58},
                              {"slComIstat", 91}, {"slVia", "VIA MILANO"}, {"saCognome", "ROSSI"}, {"saNome", "MARIO"},
                              {"saDataComp", QDate(2026, 2, 1)}};
    for (const auto &e : extra) c.insert(e.first, e.second);
    Campi v;
    for (auto it = c.constBegin(); it != c.constEnd(); ++it) v << qMakePair(it.key(), it.value());
    return insert(QStringLiteral("SezAnag"), v);
}

Value q(double v) { return Value(Currency::fromDouble(v)); }

QList<QByteArray> righe(const QByteArray &file)
{
    if (!file.endsWith("\r\n")) return {};
    // "A\r\nB\r\n" splits into "A\r", "B\r" and an empty piece after the last LF, which is
    // dropped; the loop then strips each CR. A single line ended by a bare LF rejects the whole
    // file.
    QList<QByteArray> r = file.split('\n');
    r.removeLast();
    for (auto &l : r) {
        if (!l.endsWith('\r')) return {};
        l.chop(1);
    }
    return r;
}

QString controllaFile(const QByteArray &file, int anno)
{
    // For each record type, the line length without CR LF and the length of the key shared with
    // the line before, counted from offset 3. Zero or a negative key length marks a type whose
    // rule is settled in the loop below.
    static const QMap<QByteArray, QPair<int, int>> tipi = {
        {"AA", {338, 0}},  {"AB", {257, 37}}, {"BA", {217, 37}}, {"BB", {310, 49}}, {"BC", {83, 49}},
        {"BD", {245, 49}}, {"BE", {268, 49}}, {"DA", {93, 37}},  {"DB", {221, 49}}, {"RA", {160, 37}},
        {"RB", {72, 44}},  {"RC", {240, 44}}, {"RD", {469, 44}}, {"RE", {245, 44}}, {"RF", {271, 44}},
        {"VC", {225, 37}}, {"VD", {69, 41}},  {"VE", {237, 41}}, {"VF", {466, 41}}, {"VG", {242, 41}},
        {"VH", {268, 41}}, {"IA", {93, -1}},  {"IB", {67, -1}},  {"IC", {233, -1}}, {"ID", {464, -1}},
        {"IE", {238, -1}}, {"IF", {264, -1}}, {"MA", {398, -2}}, {"AU", {327, 37}}, {"AR", {201, 37}}};
    // The order of the counts in the header. It must stay as it is, because a type's place gives
    // its offset: AA is read at 39, AB at 45 and AR, the thirtieth, at 213.
    static const QList<QByteArray> ordine = {"AA", "AB", "BA", "BB", "BC", "BD", "BE", "DA", "DB", "RA",
                                             "RB", "RC", "RD", "RE", "RF", "VC", "VD", "VE", "VF", "VG",
                                             "VH", "IA", "IB", "IC", "ID", "IE", "IF", "MA", "AU", "AR"};
    const QList<QByteArray> l = righe(file);
    if (l.isEmpty()) return QStringLiteral("manca CR LF finale o righe non terminate da CR LF");
    const QByteArray &h = l[0];
    if (h.size() != 488) return QStringLiteral("codice 1");
    if (!h.startsWith("XX;6.04/25;")) return QStringLiteral("codice 2");
    const int totale = h.mid(30, 8).toInt();
    QMap<QByteArray, int> conta;
    for (int i = 0; i < 30; ++i) conta[ordine[i]] = h.mid(39 + 6 * i, 5).toInt();
    // Blanks stand in for a previous line, so a file whose first record is not AA fails the key
    // comparison unless its key is blank too.
    QByteArray prima(50, ' ');
    bool imb = false;
    int n = 0;
    for (int i = 1; i < l.size(); ++i) {
        const QByteArray &r = l[i];
        ++n;
        if (n > totale) return QStringLiteral("righe oltre il totale");
        const QByteArray t = r.left(2);
        if (!tipi.contains(t)) return QStringLiteral("riga %1: codice 4").arg(i + 1);
        if (r.size() != tipi[t].first && !(t == "AB" && r.size() == 72)) return QStringLiteral("riga %1: codice 5").arg(i + 1);
        // Counts down from the header's figure: going below zero means more lines of this type
        // than declared, and what is left over is caught after the loop.
        if (--conta[t] < 0) return QStringLiteral("riga %1: codice 6").arg(i + 1);
        // AA opens a declaration, so it is checked for its year and not against the line before,
        // and the packaging state starts afresh.
        if (t == "AA") {
            if (r.mid(3, 4).toInt() != anno) return QStringLiteral("riga %1: codice 7").arg(i + 1);
            imb = false;
        } else {
            int k = tipi[t].second;
            if (t == "MA") {
                const QByteArray s = r.mid(41, 3);
                // An MA line takes its key length from the section code at offset 41. For IMB that
                // depends on whether an IA line has already appeared in this declaration: 37 after
                // one, 64 otherwise.
                k = s == "RIF" ? 37 : s == "IMB" ? (imb ? 37 : 64) : s == "TRA" ? 43 : (s == "AUT" || s == "ROT" || s == "FRA") ? 41 : 64;
            } else if (t == "IA") {
                // The first IA of a declaration need only share 37 characters with the line
                // before; later ones must share 64.
                k = imb ? 64 : 37;
                imb = true;
            } else if (k == -1) {
                k = imb ? 37 : 64;
            }
            // Each line is compared only with its immediate predecessor, so the key carries from
            // AA down the chain and a line out of place breaks it.
            if (r.mid(3, k) != prima.mid(3, k)) return QStringLiteral("riga %1: codice 8").arg(i + 1);
        }
        prima = r;
    }
    if (n != totale) return QStringLiteral("codice 0: %1 righe invece di %2").arg(n).arg(totale);
    // The map is walked in key order, so with several types short the alphabetically first is
    // reported, whatever the header's order.
    for (auto it = conta.constBegin(); it != conta.constEnd(); ++it)
        if (it.value() != 0) return QStringLiteral("codice 9 (%1)").arg(QString::fromLatin1(it.key()));
    return QString();
}

QString msgRifiuto(const char *tipo, int campo, int posizione, const QString &etichetta, const QString &valore,
                   const QString &motivo)
{
    // Only the middle piece has its markers filled here. Calling arg on the joined text would put
    // the field number into the first %1, which must survive for the caller to fill with the
    // declaration's id.
    return QStringLiteral("Esportazione non eseguita: dichiarazione n. %1 (AAA), record ") + QLatin1String(tipo)
           + QStringLiteral(", campo n. %1 (posizione %2), \"").arg(campo).arg(posizione) + etichetta + QStringLiteral("\": il valore ")
           + valore + QStringLiteral(" non può essere scritto nel file di esportazione (") + motivo
           + QStringLiteral(").\r\rCorreggere il dato e verificare la dichiarazione prima di esportarla.");
}

QString msgFuoriMisura(const char *tipo, int campo, int posizione, const QString &etichetta, const char *valore, int cifre)
{
    // A width of 5 gives "il campo vi ha 5 cifre e nessun segno"; 1 has its own wording because
    // the noun is singular.
    const QString spazio = cifre == 0   ? QStringLiteral("una quantità vi ha al massimo 7 cifre intere e nessun segno")
                           : cifre == 1 ? QStringLiteral("il campo vi ha una cifra e nessun segno")
                                        : QStringLiteral("il campo vi ha %1 cifre e nessun segno").arg(cifre);
    return msgRifiuto(tipo, campo, posizione, etichetta, QString::fromUtf8(valore), spazio);
}

QString etichetta(const char *tabella, const char *colonna, qint64 tipo)
{
    // Column names match regardless of case, and the first match wins. A column the layout does
    // not list for this kind comes back as its own name.
    for (const tracciato::Colonna *c : tracciato::colonneDi(tabella, tipo))
        if (qstricmp(c->colonna, colonna) == 0) return etichette::etichettaColonna(*c, tipo);
    return QString::fromLatin1(colonna);
}

void chiudiProgramma()
{
    domande::chiudiProgramma(mainForm::instance());
    // Deferred deletions are sent explicitly because processEvents does not deliver them by
    // itself; the remaining events are then drained before the shared state is reset for the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    formCorrente = 0;
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    setProgramFolderOverride(QString());
    Verifica::setRitardoAvvio(250);
}

} // namespace et
