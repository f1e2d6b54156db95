// Every stored value the export writes, taken from the layout's own list: a bad value
// written into a valid declaration by SQL (too wide, negative, letters, an impossible
// date, a value outside its list, a key that names no row) is an error of that
// declaration in the verification, naming the field by its label, and the export
// refuses it naming the declaration and the field; no case writes a file.
#include <QtTest>
#include <QBuffer>
#include <QTemporaryDir>
#include "cp1252.h"
#include "expRun.h"
#include "expTest.h"
#include "tracciato.h"
#include "etichette.h"
#include "verificaCaricatore.h"
#include "verificaRun.h"

using namespace esporta;
using namespace scrittura;
using et::q;
using tracciato::Colonna;
using tracciato::Dominio;
using tracciato::Forma;

namespace {

// The rows of the valid declaration, by table and kind of row (0 for a table without
// kinds): the row each case spoils.
using Righe = QHash<QString, QHash<int, qint64>>;

struct Caso {
    const Colonna *colonna = nullptr;
    int tipo = 0;
    Value valore;
    QList<QPair<QString, Value>> prima;   // columns set first in the same row (a quantity beside its unit)
    QString nome;
};

QString chiaveDi(const QString &tabella)
{
    static const QHash<QString, QString> chiavi = {
        {"SezAnag", "saID"},     {"SaAut", "suID"},     {"SezRic", "scID"},      {"SezRif", "RifID"},      {"ModRif", "mrID"},
        {"RecRif", "rrID"},      {"SezInt", "IntID"},   {"ModInt", "miID"},      {"SezImb", "siID"},       {"RecImb", "riID"},
        {"ModImb", "mbID"},      {"RecModImb", "rmiID"}, {"SezRaee", "srID"},    {"RecRaee", "rsrID"},     {"ModRaee", "msrID"},
        {"RecModRaee", "rmrID"}, {"SezVfu", "vfuID"},   {"RecVfu", "rvID"},      {"ModVfu", "mvID"},       {"RecModVfu", "rmvID"}};
    return chiavi.value(tabella);
}

} // namespace

class TestCampiScritti : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString base;
    qint64 sa = 0;
    Righe righe;
    int contatore = 0;

    // One declaration with a row of every table and kind the export writes, which the
    // verification passes without a value its field cannot hold and the export writes.
    void costruisci(et::Db &d)
    {
        sa = d.dichiarazione("RSSMRA80A01H501U", "ROSSI SPA",
                             {{"saDataComp", QDate(2026, 2, 1)}, {"saDataPrec", QDate(2025, 2, 1)}, {"Mesi", 12}, {"REA", 1234},
                              {"Addetti", 5}, {"msQta01", q(1)}, {"msUmi01", 1}, {"slPrvIstat", 58}, {"slComIstat", 91}});
        righe["SezAnag"][0] = sa;
        righe["SaAut"][0] = d.insert("SaAut", {{"saID", sa}, {"suEstremi", "AUT 1"}, {"suDataRil", QDate(2021, 3, 15)},
                                               {"suDataScad", QDate(2031, 3, 14)}, {"suEnte", 1}, {"suTipo", 1},
                                               {"suRecupero", "0010000000001"}, {"suSmaltimento", "000000000000001"},
                                               {"Incenerimento", -1}, {"incQta", 10}, {"crClass1", 6}, {"crQta1", 100},
                                               {"emasNumb", "IT-1"}, {"emasData", QDate(2020, 1, 1)}, {"iso14000", QDate(2020, 1, 1)}});
        righe["SezRic"][0] = d.insert("SezRic", {{"saID", sa}, {"scFraz", 3}, {"scR3", -1}, {"scRuQta01", q(10)}, {"scRuUmi01", 1}});
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "150101"}, {"sfSolidoNP", -1}, {"qtaProd", q(10)}, {"umiProd", 1}});
        righe["SezRif"][0] = rif;
        const et::Campi soggetto = {{"codFisc", "01234567897"}, {"ragSoc", "DITTA SRL"}, {"prvIstat", 58}, {"comIstat", 91},
                                    {"via", "VIA PO"},          {"civico", "3"},         {"cap", "00100"},  {"qtaMod", q(5)},
                                    {"umiMod", 1},              {"nazID", 0},            {"regCE", "A1010"}};
        righe["ModRif"][1] = d.insert("ModRif", et::Campi{{"RifID", rif}, {"tipoMod", 1}, {"Privati", 0}} + soggetto);
        righe["ModRif"][2] = d.insert("ModRif", et::Campi{{"RifID", rif}, {"tipoMod", 2}} + soggetto);
        righe["ModRif"][3] = d.insert("ModRif", et::Campi{{"RifID", rif}, {"tipoMod", 3}} + soggetto);
        const qint64 mg = d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 4}, {"Privati", 21}, {"qtaMod", q(1)}, {"umiMod", 1},
                                              {"qtaSmalt", q(1)}, {"umiSmalt", 1}, {"qtaDep", q(1)}, {"umiDep", 2}, {"discDep", 6},
                                              {"qta191", q(1)}, {"umi191", 2}, {"disc191", 7}});
        righe["ModRif"][4] = mg;
        righe["ModRif"][5] = d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 5}, {"prvIstat", 58}, {"comIstat", 91}, {"Privati", 2},
                                                 {"qtaMod", q(1)}, {"umiMod", 1}});
        righe["RecRif"][4] = d.insert("RecRif", {{"mrID", mg}, {"Posizione", 1}, {"Codice", "R3"}, {"qta", q(1)}, {"umi", 1}});
        d.insert("RecRif", {{"mrID", mg}, {"Posizione", 2}, {"Codice", "D9"}, {"qta", q(1)}, {"umi", 1}});
        const qint64 in = d.insert("SezInt", {{"saID", sa}, {"rifCod", "150101"}, {"sfSolidoNP", -1}, {"intQta", q(5)}, {"intUmi", 1}});
        righe["SezInt"][0] = in;
        for (int k : {1, 2})
            righe["ModInt"][k] = d.insert("ModInt", {{"IntID", in}, {"tipoMod", k}, {"codFisc", "01234567897"}, {"ragSoc", "DITTA"},
                                                     {"prvIstat", 58}, {"comIstat", 91}, {"via", "VIA PO"}, {"civico", "1"},
                                                     {"nazID", 0}, {"qtaMod", q(1)}, {"umiMod", 1}});
        // Packaging, RAEE (TRA and CR), vehicles (AUT, ROT, FRA): sheets, rows, modules of
        // every kind and their operation rows.
        const qint64 imb = d.insert("SezImb", {{"saID", sa}, {"qtaTerzi", q(1)}, {"umiTerzi", 1}, {"qtaGiac", q(1)}, {"umiGiac", 1},
                                               {"msQta01", q(1)}, {"msUmi01", 1}});
        righe["SezImb"][0] = imb;
        righe["RecImb"][0] = d.insert("RecImb", {{"siID", imb}, {"rifCod", "150101"}, {"Posizione", 1}, {"allAcc", 0}, {"qta", q(1)}, {"umi", 1}});
        const qint64 tra = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 1}, {"srRAEE", 21}, {"srQta", q(1)}, {"srUmi", 1},
                                                {"msQta01", q(1)}, {"msUmi01", 1}});
        righe["SezRaee"][1] = tra;
        righe["SezRaee"][2] = d.insert("SezRaee", {{"saID", sa}, {"srTipo", 2}, {"srRAEE", 22}, {"srQta", q(1)}, {"srUmi", 1}});
        righe["RecRaee"][1] = d.insert("RecRaee", {{"srID", tra}, {"rifCod", "200121"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
        righe["RecRaee"][2] = d.insert("RecRaee", {{"srID", righe["SezRaee"][2]}, {"rifCod", "200123"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
        qint64 vfu[4] = {};
        for (int k : {1, 2, 3}) {
            // Each kind with the values its sheet carries: the vehicles by year and 160104 on
            // AUT, own recovery on AUT and FRA, the rubber of tyres on ROT and FRA.
            et::Campi c = {{"saID", sa}, {"vfuTipo", k}, {"qtaTerzi", q(1)}, {"umiTerzi", 1}, {"qtaProprio", q(1)},
                           {"umiProprio", 1}, {"msQta01", q(1)}, {"msUmi01", 1}};
            if (k != 2) c += et::Campi{{"qtaPost80", q(1)}, {"umiPost80", 1}};
            if (k == 1) c += et::Campi{{"qtaPre80", q(1)}, {"umiPre80", 1}, {"qta104", q(1)}, {"umi104", 1}};
            else c += et::Campi{{"msQta09", q(1)}, {"msUmi09", 1}};
            vfu[k] = d.insert("SezVfu", c);
            righe["SezVfu"][k] = vfu[k];
        }
        righe["RecVfu"][0] = d.insert("RecVfu", {{"vfuID", vfu[1]}, {"rifCod", "160104"}, {"Posizione", 1}, {"qta", q(1)}, {"umi", 1}});
        struct Moduli {
            const char *tabella, *padre, *chiave, *operazioni;
            qint64 foglio;
            const char *codice;
            const char *flag;
        };
        for (const Moduli &m : {Moduli{"ModImb", "siID", "mbID", "RecModImb", imb, "150101", "mbFlag"},
                                Moduli{"ModRaee", "srID", "msrID", "RecModRaee", tra, "200121", "Privati"},
                                Moduli{"ModVfu", "vfuID", "mvID", "RecModVfu", vfu[1], "160104", "Privati"}}) {
            for (int k : {1, 2, 3, 4}) {
                et::Campi c = {{m.padre, m.foglio}, {"rifCod", m.codice}, {"tipoMod", k}};
                if (k != 4) c += soggetto;
                if (k == 1) c += et::Campi{{m.flag, QByteArray(m.flag) == "mbFlag" ? 1 : 0}, {"discDep", 0}};
                if (k == 4)
                    c += et::Campi{{"qtaMod", q(1)}, {"umiMod", 1}, {"qtaSmalt", q(1)}, {"umiSmalt", 1}, {"qtaDep", q(1)},
                                   {"umiDep", 2},    {"discDep", 6}, {"qta191", q(1)},  {"umi191", 2},   {"disc191", 7}};
                const qint64 id = d.insert(m.tabella, c);
                righe[m.tabella][k] = id;
                if (k == 2) righe[m.operazioni][2] = d.insert(m.operazioni, {{m.chiave, id}, {"Posizione", 1}, {"Codice", "R4"}, {"qta", q(1)}, {"umi", 1}});
                if (k == 4) righe[m.operazioni][4] = d.insert(m.operazioni, {{m.chiave, id}, {"Posizione", 1}, {"Codice", "R4"}, {"qta", q(1)}, {"umi", 1}});
            }
        }
    }

    // The report of a verification of the declaration, decoded.
    QString verifica(Connection &cn)
    {
        QByteArray report;
        QBuffer b(&report);
        b.open(QIODevice::WriteOnly);
        verifica::RapportoVerifica rapporto(&b);
        verifica::ParametriVerifica p;
        p.ambito.modo = 2;
        p.ambito.codice = sa;
        p.ambito.includiEsportate = true;
        const verifica::RisultatoVerifica r = verifica::eseguiVerifica(cn, rapporto, p);
        b.close();
        if (r.esito != verifica::EsitoVerifica::Completata) return QStringLiteral("(verifica non completata: %1)").arg(r.errore.message);
        return fromCp1252(report);
    }

    EsitoEsportazione esporta(Connection &cn, const QString &file)
    {
        RichiestaEsportazione rq;
        rq.file = file;
        rq.ora = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
        rq.ids = {sa};
        return esegui(cn, rq);
    }

    // The bad values of a stored value, by its form and the values it may hold.
    static QList<Caso> casiDi(const Colonna &c, int tipo)
    {
        QList<Caso> out;
        auto caso = [&](const QString &nome, const Value &v, QList<QPair<QString, Value>> prima = {}) {
            Caso k;
            k.colonna = &c;
            k.tipo = tipo;
            k.valore = v;
            k.prima = prima;
            k.nome = nome;
            out << k;
        };
        const QString collegata = c.collegata ? QString::fromLatin1(c.collegata) : QString();
        switch (c.dominio) {
        case Dominio::CodiceRifiuto:
            caso("codice fuori catalogo", QStringLiteral("ABCDEF"));
            caso("codice con spazio", QStringLiteral("15010 "));
            return out;
        case Dominio::Nazione: caso("paese senza riga", 999); return out;
        case Dominio::OperazioniR:
        case Dominio::OperazioniD:
            caso("elenco con un 2", QStringLiteral("2"));
            caso("elenco troppo lungo", QString(16, QLatin1Char('1')));
            return out;
        case Dominio::OperazioneMG:
            caso("operazione R14", QStringLiteral("R14"), {{collegata, 1}});
            caso("operazione D1 nello smaltimento", QStringLiteral("D1"), {{collegata, 2}});
            caso("operazione r2", QStringLiteral("r2"), {{collegata, 1}});
            return out;
        case Dominio::OperazioneDR:
            caso("operazione X1", QStringLiteral("X1"));
            caso("operazione R130", QStringLiteral("R130"));
            return out;
        case Dominio::Trattamento:
            caso("trattamento fuori elenco", 97);
            caso("trattamento non intero", 1.5);
            return out;
        case Dominio::CategoriaRaee:
            caso("categoria 999", 999);
            caso("categoria non intera", 21.5);
            return out;
        case Dominio::Valori:
            caso("valore fuori elenco", 97);
            caso("lettere", QStringLiteral("1x"));
            // Between two values of the list: refused, never rounded into one of them.
            caso("valore non intero", 1.5);
            return out;
        case Dominio::Tonnellate: caso("discarica in kg", 1, {{collegata, q(5)}}); return out;
        default: break;
        }
        switch (c.forma) {
        case Forma::Testo:
        case Forma::Codice:
            caso("testo troppo lungo", QString(c.larghezza + 1, QLatin1Char('A')));
            caso("carattere fuori codifica", QStringLiteral("\u0141X"));
            caso("ritorno a capo", QStringLiteral("A\r\nB"));
            break;
        case Forma::Numero:
            caso("numero troppo largo", qint64(tracciato::dieciAlla(c.larghezza)));
            caso("numero negativo", -1);
            caso("lettere in un numero", QStringLiteral("1x"));
            caso("numero non intero", 3.5);
            break;
        case Forma::Flag: caso("lettere in un sì/no", QStringLiteral("abc")); break;
        case Forma::Data:
            caso("data impossibile", QStringLiteral("2025-13-45"));
            caso("data di testo", QStringLiteral("abc"));
            caso("anno di cinque cifre", QStringLiteral("99999-01-01"));
            caso("data con un'ora", QStringLiteral("2025-03-01 10:30:00"));
            break;
        case Forma::Quantita:
            caso("quantità troppo larga", q(10000000));
            caso("quantità negativa", q(-1));
            caso("lettere in una quantità", QStringLiteral("abc"));
            caso("reale enorme", 1e20);
            // Reals in ten-thousandths that are no whole number of them: finer than the
            // file's thousandths, whether they would round to zero or not.
            caso("reale di 0,00004", 0.4);
            caso("reale di 0,00005", 0.5);
            caso("reale di 1,50004", 15000.4);
            break;
        case Forma::Unita:
            caso("unità 7", 7, {{collegata, q(5)}});
            caso("unità -1", -1, {{collegata, q(5)}});
            break;
        case Forma::Fisso: break;
        }
        return out;
    }

    // Case `k` tried on a copy of the valid declaration: its value set in row `id` of its
    // table (with `padre`, in a new row of the table whose column `padre` is `id`): the
    // verification names the field `etichetta` as an error (and says `motivo`, when given),
    // the export refuses the declaration naming it and writes no file.
    void prova(const Caso &k, qint64 id, const QString &etichetta, const QString &descr, const QString &motivo = QString(),
               const QString &padre = QString(), const QByteArray &record = QByteArray())
    {
        const QString tabella = QString::fromLatin1(k.colonna->tabella), colonna = QString::fromLatin1(k.colonna->colonna);
        const QString copia = dir.filePath(QStringLiteral("c%1.db").arg(++contatore));
        QVERIFY(QFile::copy(base, copia));
        Connection cn;
        QVERIFY(cn.open(copia, false));
        const QString chiave = chiaveDi(tabella);
        if (!padre.isEmpty()) {
            QVERIFY2(cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(tabella, padre), {Value(id)}), qPrintable(descr));
            id = cn.lastInsertRowId();
        }
        for (const auto &p : k.prima)
            QVERIFY2(cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tabella, p.first, chiave), {p.second, Value(id)}),
                     qPrintable(descr));
        QVERIFY2(cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tabella, colonna, chiave), {k.valore, Value(id)}),
                 qPrintable(descr));
        // The verification: an error of this declaration naming the field.
        const QString rapporto = verifica(cn);
        const QString riga = QStringLiteral(" del campo \"%1\" non può essere scritto nel file di esportazione:").arg(etichetta);
        QVERIFY2(rapporto.contains(riga), qPrintable(descr + u'\n' + rapporto));
        QVERIFY2(motivo.isEmpty() || rapporto.contains(riga + QStringLiteral("\r\n           ") + motivo + QLatin1Char('.')),
                 qPrintable(descr + u'\n' + rapporto));
        QVERIFY2(rapporto.contains(QStringLiteral("**ERRORE**")), qPrintable(descr));
        // The export: refused, naming the declaration and the field; no file.
        const QString file = dir.filePath(QStringLiteral("c%1.000").arg(contatore));
        const EsitoEsportazione e = esporta(cn, file);
        QVERIFY2(e.stato == Stato::Errore, qPrintable(descr + u'\n' + e.messaggio));
        QVERIFY2(e.messaggio.contains(QStringLiteral("dichiarazione n. %1 (").arg(sa)), qPrintable(descr + u'\n' + e.messaggio));
        QVERIFY2(e.messaggio.contains(QLatin1Char('"') + etichetta + QLatin1Char('"')), qPrintable(descr + u'\n' + e.messaggio));
        QVERIFY2(motivo.isEmpty() || e.messaggio.contains(motivo), qPrintable(descr + u'\n' + e.messaggio));
        // The line that would carry it, when asked: its record (and its field, when it has one).
        if (!record.isEmpty()) {
            QString dove = QStringLiteral("dichiarazione n. %1 (RSSMRA80A01H501U), record %2").arg(sa).arg(QString::fromLatin1(record));
            if (k.colonna->campo > 0 && k.colonna->record == tracciato::numeroRecord(record)) {
                const tracciato::Campo &f = tracciato::campi(k.colonna->record).at(k.colonna->campo - 1);
                dove += QStringLiteral(", campo n. %1 (posizione %2)").arg(f.numero).arg(f.posizione);
            }
            QVERIFY2(e.messaggio.contains(dove + QStringLiteral(", \"") + etichetta + QLatin1Char('"')),
                     qPrintable(descr + u'\n' + dove + u'\n' + e.messaggio));
        }
        QVERIFY2(!QFile::exists(file), qPrintable(descr));
        cn.close();
        QFile::remove(copia);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        base = et::makeDb(dir.path(), QStringLiteral("base.db"));
        et::Db d(base);
        costruisci(d);
        const QString rapporto = verifica(d.cn);
        QVERIFY2(!rapporto.contains(QStringLiteral("non può essere scritto nel file di esportazione")), qPrintable(rapporto));
        // Nor a value the windows refuse to store.
        {
            verifica::CaricatoreVerifica c(d.cn, 2025);
            verifica::Dichiarazione x;
            bool trovata = false;
            QVERIFY(c.testata(sa, x, &trovata) && trovata && c.carica(x));
            QStringList rifiutati;
            for (const verifica::ValoreRifiutato &v : x.rifiutati) rifiutati << v.dove + QStringLiteral(": ") + v.righe.join(QLatin1Char(' '));
            QVERIFY2(rifiutati.isEmpty(), qPrintable(rifiutati.join(u'\n')));
        }
        const QString file = dir.filePath(QStringLiteral("base.000"));
        const EsitoEsportazione e = esporta(d.cn, file);
        QVERIFY2(e.stato == Stato::Completata, qPrintable(e.messaggio));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(et::controllaFile(f.readAll()), QString());
    }

    void ognunoNominatoERifiutato()
    {
        int casi = 0;
        QStringList colonneProvate;
        for (const Colonna &c : tracciato::colonne()) {
            // The kind of row the value is written for (the first its bits name).
            int tipo = 0;
            for (int k = 1; k < 16 && c.tipi; ++k)
                if (c.tipi & (1u << k)) {
                    tipo = k;
                    break;
                }
            const QString tabella = QString::fromLatin1(c.tabella);
            const QHash<int, qint64> &perTipo = righe.value(tabella);
            // A table without kinds of its own gives 0; a value of every kind of a table
            // with kinds is tried on each of its kinds' rows.
            QList<int> tipi = {tipo};
            if (tipo == 0 && !perTipo.contains(0)) {
                tipi = perTipo.keys();
                std::sort(tipi.begin(), tipi.end());
            }
            for (const int t : tipi) {
            const qint64 id = perTipo.value(t);
            QVERIFY2(id != 0, qPrintable(tabella + u'.' + c.colonna));
            const QString etichetta = etichette::etichettaColonna(c, t);
            for (const Caso &k : casiDi(c, t)) {
                const QString descr = tabella + u'.' + QString::fromLatin1(c.colonna) + QStringLiteral(" (tipo %1): ").arg(t) + k.nome;
                prova(k, id, etichetta, descr);
                if (QTest::currentTestFailed()) return;
                ++casi;
            }
            }
            colonneProvate << tabella + u'.' + QString::fromLatin1(c.colonna);
        }
        QVERIFY(casi > 600);
        QCOMPARE(colonneProvate.size(), tracciato::colonne().size());
    }

    // Every value the file carries for some kinds of their table's rows and for no other
    // (tracciato::nonScritte), held by a row of another kind (another tool wrote it): an
    // error of its declaration naming the field and saying what the file would do, and the
    // export refuses it, where it would have written 0 or nothing in its place. The
    // declaration built above holds those columns empty on every such row, and passes.
    void nonScrittiNominatiERifiutati()
    {
        // The kinds as the windows name them, by table (a row of a module's operations or of
        // a sheet's grid by its module's or sheet's).
        struct Oggetto {
            const char *tabella, *padre, *chiavePadre, *cosa, *generi;
        };
        static const Oggetto oggetti[] = {
            {"ModRif", nullptr, nullptr, "un modulo ", "RT|DR|TE|MG|RE"},  {"ModRaee", nullptr, nullptr, "un modulo ", "RT|DR|TE|MG"},
            {"ModVfu", nullptr, nullptr, "un modulo ", "RT|DR|TE|MG"},     {"ModImb", nullptr, nullptr, "un modulo ", "RT|DR|TE|MG"},
            {"SezVfu", nullptr, nullptr, "una scheda ", "AUT|ROT|FRA"},    {"SezRaee", nullptr, nullptr, "una scheda ", "TRA|CR"},
            {"RecRaee", "SezRaee", "srID", "una riga di una scheda ", "TRA|CR"},
            {"RecRif", "ModRif", "mrID", "un'operazione di un modulo ", "RT|DR|TE|MG|RE"},
            {"RecModRaee", "ModRaee", "msrID", "un'operazione di un modulo ", "RT|DR|TE|MG"},
            {"RecModVfu", "ModVfu", "mvID", "un'operazione di un modulo ", "RT|DR|TE|MG"},
            {"RecModImb", "ModImb", "mbID", "un'operazione di un modulo ", "RT|DR|TE|MG"}};
        int casi = 0;
        QSet<QString> tabelle;
        for (const Colonna &c : tracciato::nonScritte()) {
            const QString tabella = QString::fromLatin1(c.tabella);
            const Oggetto *o = nullptr;
            for (const Oggetto &x : oggetti)
                if (tabella == QLatin1String(x.tabella)) o = &x;
            QVERIFY2(o, qPrintable(tabella));
            int t = 1;
            while (t < 16 && !(c.tipi & (1u << t))) ++t;
            QCOMPARE(c.tipi, quint16(1u << t));
            const QString genere = QString::fromLatin1(QByteArray(o->generi).split('|').value(t - 1));
            QVERIFY2(!genere.isEmpty(), qPrintable(tabella + QStringLiteral(" tipo %1").arg(t)));
            // A row of the valid declaration of that kind, or a new operation below the module
            // of that kind.
            const bool nuova = o->padre && tabella != QLatin1String("RecRaee");
            const qint64 id = righe.value(nuova ? QString::fromLatin1(o->padre) : tabella).value(t);
            QVERIFY2(id != 0, qPrintable(tabella + u'.' + c.colonna));
            Caso k;
            k.colonna = &c;
            k.tipo = t;
            k.valore = c.valori ? Value(3) : c.forma == Forma::Quantita ? q(7)
                                : c.forma == Forma::Testo || c.forma == Forma::Codice ? Value(QStringLiteral("R4"))
                                                                                      : Value(2);
            const QString motivo = c.valori ? QStringLiteral("il file di esportazione non riporta questo dato per %1%2, che l'importazione "
                                                             "rilegge %3: il valore andrebbe perso")
                                                  .arg(QString::fromLatin1(o->cosa), genere, QString::fromLatin1(c.valori))
                                            : QStringLiteral("il file di esportazione non riporta questo dato per %1%2: il valore andrebbe "
                                                             "perso")
                                                  .arg(QString::fromLatin1(o->cosa), genere);
            const QString descr = tabella + u'.' + QString::fromLatin1(c.colonna) + QStringLiteral(" (%1)").arg(genere);
            prova(k, id, etichette::etichettaColonna(c, t), descr, motivo, nuova ? QString::fromLatin1(o->chiavePadre) : QString());
            if (QTest::currentTestFailed()) return;
            tabelle.insert(tabella);
            ++casi;
        }
        // The kinds of row the windows never fill so: the carrier's treatment type among them.
        QVERIFY(casi > 100);
        QCOMPARE(tabelle.size(), int(std::size(oggetti)));
    }

    // Every value the file carries otherwise than stored on some rows
    // (tracciato::rilettiAltrimenti), held by a row of that kind (another tool wrote it): an
    // empty place, origin or treatment type where the verification reads a 0 otherwise, an
    // answer of an RT, DR or TE module of the waste sheet other than 0 and 1 (the file says
    // yes, the import 1), a firm's name on a module of private persons, a landfill class
    // without its landfill quantity (the line holds class 0), an operation row of quantity
    // 0 or none (an empty slot of the line, no row for the import), a declaration's year
    // other than the program's or none (every line carries the program's). An error of its
    // declaration naming the field and saying what the file would do, and the export
    // refuses it naming the line and field that would carry it and writes nothing. The
    // declaration built above holds them as the windows store them, and passes.
    void rilettiNominatiERifiutati_data()
    {
        QTest::addColumn<int>("indice");   // in tracciato::rilettiAltrimenti()
        QTest::addColumn<int>("tipo");     // the kind of row (0: a table without kinds)
        QTest::addColumn<Value>("valore");
        QTest::addColumn<QString>("motivo");
        const QString nonVuoto = QStringLiteral("il file di esportazione vi scrive 0, che l'importazione rilegge al posto del valore vuoto, "
                                                "e la verifica non tratta i due valori allo stesso modo");
        const QString rispostaRT = QStringLiteral("il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo, che ora non "
                                                  "mostra alcuna risposta, tornerebbe con la risposta \"SI\"");
        const QString risposta = QStringLiteral("il file vi riporta solo sì o no, che l'importazione rilegge 1 o 0: il modulo tornerebbe "
                                                "con il valore 1");
        const QString classe = QStringLiteral("il file riporta la classificazione solo accanto a una quantità in discarica: senza, vi "
                                              "scrive 0, che l'importazione rilegge al posto della classificazione");
        const QString operazione = QStringLiteral("il file riporta un'operazione solo con una quantità maggiore di zero: una riga di "
                                                  "quantità zero vi lascia vuoto il suo campo, e l'importazione non la restituisce");
        const QString anno = QStringLiteral("il file vi scrive l'anno delle dichiarazioni di questo programma, 2025, che l'importazione "
                                            "rilegge al posto ");
        const QList<Colonna> &riletti = tracciato::rilettiAltrimenti();
        for (int i = 0; i < riletti.size(); ++i) {
            const Colonna &c = riletti.at(i);
            QList<int> tipi;
            for (int t = 1; t < 16; ++t)
                if (c.tipi & (1u << t)) tipi << t;
            if (c.tipi == 0) tipi << 0;
            for (const int t : tipi) {
                const QString nome = QStringLiteral("%1.%2 (tipo %3)").arg(QLatin1String(c.tabella), QLatin1String(c.colonna)).arg(t);
                auto riga = [&](const QString &quale, const Value &v, const QString &motivo) {
                    QTest::newRow(qPrintable(nome + u' ' + quale)) << i << t << v << motivo;
                };
                switch (c.dominio) {
                case Dominio::NonVuoto: riga(QStringLiteral("vuoto"), Value(), nonVuoto); break;
                case Dominio::ZeroOUno:
                    // The values another tool left: each comes back 1.
                    for (const int x : {-1, 2, 6, 9, 10}) riga(QString::number(x), Value(x), t == 1 ? rispostaRT : risposta);
                    break;
                case Dominio::NomePrivati:
                    // The module in Rome of a firm, marked private.
                    riga(QStringLiteral("nome di una ditta"), Value(QStringLiteral("DITTA SRL")),
                         QStringLiteral("il file di esportazione non riporta il nome di un modulo RT di privati: l'importazione gli dà "
                                        "quello del suo comune, \"ROMA (RM)\""));
                    break;
                case Dominio::ClasseDiscarica:
                    for (const int x : {6, 7, 8}) riga(QStringLiteral("classe %1 senza quantità").arg(x), Value(x), classe);
                    break;
                case Dominio::QuantitaOperazione:
                    riga(QStringLiteral("zero"), q(0), operazione);
                    riga(QStringLiteral("vuota"), Value(), operazione);
                    break;
                case Dominio::AnnoDichiarazione:
                    riga(QStringLiteral("2024"), Value(2024), anno + QStringLiteral("di questo"));
                    riga(QStringLiteral("vuoto"), Value(), anno + QStringLiteral("del valore vuoto"));
                    break;
                default: QFAIL(qPrintable(nome));
                }
            }
        }
    }
    void rilettiNominatiERifiutati()
    {
        QFETCH(int, indice);
        QFETCH(int, tipo);
        QFETCH(Value, valore);
        QFETCH(QString, motivo);
        const Colonna &c = tracciato::rilettiAltrimenti().at(indice);
        const QString tabella = QString::fromLatin1(c.tabella);
        const qint64 id = righe.value(tabella).value(tipo);
        QVERIFY2(id != 0, qPrintable(tabella + u'.' + c.colonna));
        Caso k;
        k.colonna = &c;
        k.tipo = tipo;
        k.valore = valore;
        // A private persons' name on a module marked private; a class beside no quantity.
        if (c.dominio == Dominio::NomePrivati) k.prima = {{QString::fromLatin1(c.collegata), Value(-1)}};
        if (c.dominio == Dominio::ClasseDiscarica) k.prima = {{QString::fromLatin1(c.collegata), q(0)}};
        // The operation rows of the declaration are recoveries (Posizione 1): an MG module's
        // go on its recovery line.
        const int record = tracciato::recordDellaRiga(c, Value(1));
        prova(k, id, etichette::etichettaColonna(c, tipo), QString::fromLatin1(QTest::currentDataTag()), motivo, QString(),
              QByteArray(tracciato::nomeRecord(record)));
    }
    // Every descriptor of the list, of every domain, is a row of the table above.
    void rilettiTutti()
    {
        QSet<int> domini;
        int descrittori = 0;
        for (const Colonna &c : tracciato::rilettiAltrimenti()) {
            domini.insert(int(c.dominio));
            ++descrittori;
        }
        QCOMPARE(domini.size(), 6);
        // The waste sheet's place, answers and name (4), the foreign RT modules of the
        // packaging, RAEE and vehicle sheets (2 + 3 + 3), the DR and TE answers (2), the
        // classes of the four MG families (8), the operation rows (4 MG, 3 DR), the year.
        QCOMPARE(descrittori, 4 + 8 + 2 + 8 + 7 + 1);
    }
};

QTEST_GUILESS_MAIN(TestCampiScritti)
#include "tst_campiscritti.moc"
