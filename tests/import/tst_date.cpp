// Every date the declaration file carries, stored by another tool in each form a date is met
// in (a day, a day with a time of day in every form, a day that does not exist, text after the
// day or blanks around it, a number, a day outside the program's days, empty): a day of the
// program (from 01/01/0100 to 31/12/9999) is written and read back the same day; an empty one is written
// empty and read back empty, the verification asking for it only where it is required; any
// other value is an error of its declaration in `qubtool verify`, quoting it whole as stored
// (never "required"), a day outside the program's days named as such, and `qubtool export` refuses the declaration, --senza-verifica too,
// writing no file and marking nothing.
#include <QtTest>
#include <QTemporaryDir>
#include "esportaTool.h"
#include "etichette.h"
#include "expTest.h"
#include "importaTool.h"
#include "toolrun.h"
#include "processo.h"
#include "tracciato.h"
#include "verificaTool.h"

namespace {

QList<tool::Command> comandi()
{
    using tool::Arg;
    return {{QStringLiteral("verify"), QStringLiteral("verify --db FILE [--id N | --all]"),
             {{QStringLiteral("id"), Arg::Integer}, {QStringLiteral("all"), Arg::Flag}}, 0, 0, tool::DbUse::ReadOnly, verificaTool},
            {QStringLiteral("export"), QStringLiteral("export --db FILE --out FILE [--id N ...] [--senza-verifica]"),
             {{QStringLiteral("out"), Arg::Text}, {QStringLiteral("id"), Arg::Integer, true}, {QStringLiteral("at"), Arg::DateTime},
              {QStringLiteral("senza-verifica"), Arg::Flag}},
             0, 0, tool::DbUse::ReadWrite, esportaTool},
            {QStringLiteral("import"), QStringLiteral("import --db FILE FILE.000"), {}, 1, 1, tool::DbUse::ReadWrite, importaTool}};
}

using Uscita = fixture::UscitaInProcesso;
Uscita qubtool(const QStringList &args) { return fixture::inProcesso(comandi(), args); }

// The stored value of one column of one row, as SQLite holds it: its kind and its text.
QString memorizzato(const QString &db, const QString &sql)
{
    Connection cn;
    if (!cn.open(db, true)) return QStringLiteral("(non aperto)");
    const Value t = cn.scalar(QStringLiteral("SELECT typeof(x) || ':' || coalesce(x, '') FROM (%1)").arg(sql));
    return t.toString();
}

// A day the verification may warn about (an expiry before the declaration year, a release
// after it), never refuse: GiornoAvvisato.
enum Attesa { Giorno, Vuoto, Rifiutata, GiornoAvvisato };

} // namespace

class TestDate : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString base;
    qint64 sa = 0, aut = 0;
    int n = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        base = et::makeDb(dir.path(), QStringLiteral("base.db"));
        et::Db d(base);
        // A declaration without errors, every date of the file filled.
        sa = d.dichiarazione(QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("ROSSI SPA"),
                             {{"saDataComp", QStringLiteral("2026-02-01")}, {"saDataPrec", QStringLiteral("2024-02-01")}});
        aut = d.insert("SaAut", {{"saID", sa}, {"suEstremi", "AUT 1"}, {"suDataRil", QStringLiteral("2021-03-15")},
                                 {"suDataScad", QStringLiteral("2031-03-14")}, {"suEnte", 1}, {"suTipo", 1},
                                 {"suRecupero", "0010000000001"}, {"suSmaltimento", "000000000000000"}, {"emasNumb", "IT-1"},
                                 {"emasData", QStringLiteral("2020-01-01")}, {"iso14000", QStringLiteral("2020-01-01")}});
        const qint64 rif = d.insert("SezRif", {{"saID", sa}, {"rifCod", "170504"}, {"sfSolidoNP", -1}, {"qtaProd", et::q(10)},
                                               {"umiProd", 1}, {"qtaCons", et::q(10)}, {"umiCons", 1}});
        d.insert("ModRif", {{"RifID", rif}, {"tipoMod", 2}, {"codFisc", "01234567897"}, {"ragSoc", "DITTA SRL"}, {"prvIstat", 58},
                            {"comIstat", 91}, {"via", "VIA PO"}, {"civico", "3"}, {"cap", "00100"}, {"qtaMod", et::q(10)},
                            {"umiMod", 1}, {"nazID", 0}});
        const Uscita v = qubtool({"verify", "--db", base, "--id", QString::number(sa)});
        QVERIFY2(v.rc == 0, qPrintable(v.out + v.err));
    }

    void date_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<Value>("valore");
        QTest::addColumn<int>("attesa");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("citato");
        const QString ora = QStringLiteral("ha un'ora del giorno, che il file non riporta: riletta, sarebbe il solo giorno.");
        const QString nonData = QStringLiteral("non è una data.");
        const QString fuori =
            QStringLiteral("è un giorno fuori dal periodo che il programma legge e scrive (dal 01/01/0100 al 31/12/9999).");
        struct Caso {
            const char *nome;
            Value valore;
            Attesa attesa;
            QString motivo;
            QString citato = {};   // as the verification quotes a number
        };
        const QList<Caso> casi = {
            {"un giorno", Value(QStringLiteral("2025-06-15")), Giorno, {}},
            {"nulla", Value(), Vuoto, {}},
            {"spazi", Value(QStringLiteral("  ")), Vuoto, {}},
            {"ora con T", Value(QStringLiteral("2026-03-01T10:30:00")), Rifiutata, ora},
            {"ora e minuti", Value(QStringLiteral("2026-03-01 10:30")), Rifiutata, ora},
            {"ora e minuti con T", Value(QStringLiteral("2026-03-01T10:30")), Rifiutata, ora},
            {"millesimi", Value(QStringLiteral("2026-03-01 10:30:00.000")), Rifiutata, ora},
            {"decimi", Value(QStringLiteral("2026-03-01 10:30:00.5")), Rifiutata, ora},
            {"un millesimo dopo mezzanotte", Value(QStringLiteral("2026-03-01 00:00:00.001")), Rifiutata, ora},
            {"mezzanotte scritta", Value(QStringLiteral("2026-03-01 00:00:00")), Rifiutata, ora},
            {"ora UTC", Value(QStringLiteral("2026-03-01T10:30:00Z")), Rifiutata, ora},
            {"ora con fuso", Value(QStringLiteral("2026-03-01 10:30:00+01:00")), Rifiutata, ora},
            {"ora del programma", Value(QStringLiteral("2026-03-01 10:30:00")), Rifiutata, ora},
            {"testo dopo il giorno", Value(QStringLiteral("2026-03-01x")), Rifiutata, nonData},
            {"giorno inesistente", Value(QStringLiteral("2026-02-30")), Rifiutata, nonData},
            {"numero", Value(qint64(46082)), Rifiutata, nonData, QStringLiteral("46082")},
            {"numero del giorno", Value(2461100.5), Rifiutata, nonData, QStringLiteral("2461100.5")},
            {"testo", Value(QStringLiteral("abc")), Rifiutata, nonData},
            {"spazi intorno al giorno", Value(QStringLiteral(" 2026-03-01 ")), Rifiutata, nonData},
            {"il primo giorno", Value(QStringLiteral("0100-01-01")), GiornoAvvisato, {}},
            {"l'ultimo giorno", Value(QStringLiteral("9999-12-31")), GiornoAvvisato, {}},
            {"il giorno prima del primo", Value(QStringLiteral("0099-12-31")), Rifiutata, fuori},
            {"il primo giorno del calendario", Value(QStringLiteral("0001-01-01")), Rifiutata, fuori},
            {"fuori, con un'ora", Value(QStringLiteral("0001-01-01T10:30:00")), Rifiutata, fuori},
        };
        // Every date column of the file, from the layout.
        int colonne = 0;
        for (const tracciato::Colonna &c : tracciato::colonne()) {
            if (c.forma != tracciato::Forma::Data) continue;
            ++colonne;
            for (const Caso &k : casi)
                QTest::addRow("%s.%s, %s", c.tabella, c.colonna, k.nome)
                    << QString::fromLatin1(c.tabella) << QString::fromLatin1(c.colonna) << k.valore << int(k.attesa) << k.motivo
                    << (k.valore.isText() ? QLatin1Char('"') + k.valore.toString() + QLatin1Char('"') : k.citato);
        }
        QCOMPARE(colonne, 6);
    }
    void date()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(Value, valore);
        QFETCH(int, attesa);
        QFETCH(QString, motivo);
        QFETCH(QString, citato);
        const QString db = dir.filePath(QStringLiteral("d%1.db").arg(++n));
        QVERIFY(QFile::copy(base, db));
        const bool sezAnag = tabella == QLatin1String("SezAnag");
        const QString dove = sezAnag ? QStringLiteral("saID = %1").arg(sa) : QStringLiteral("suID = %1").arg(aut);
        {
            Connection cn;
            QVERIFY(cn.open(db, false));
            QVERIFY(cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabella, colonna, dove), {valore}));
        }
        const QString leggi = QStringLiteral("SELECT %1 AS x FROM %2 WHERE %3").arg(colonna, tabella, dove);
        const QString stored = memorizzato(db, leggi);
        const QString genere = valore.isNull()                            ? QStringLiteral("null:")
                               : valore.isText()                          ? QStringLiteral("text:")
                               : valore.type() == Value::Type::Double ? QStringLiteral("real:")
                                                                          : QStringLiteral("integer:");
        QVERIFY2(stored.startsWith(genere), qPrintable(stored));
        const QByteArray t = tabella.toLatin1(), c = colonna.toLatin1();
        const tracciato::Colonna *col = nullptr;
        for (const tracciato::Colonna &x : tracciato::colonne())
            if (t == x.tabella && c == x.colonna) col = &x;
        QVERIFY(col);
        const QString etichetta = etichette::etichettaColonna(*col, 0);
        const QString campo = QStringLiteral(" del campo \"%1\"").arg(etichetta);
        const QString id = QString::number(sa);
        const QString file = dir.filePath(QStringLiteral("d%1.000").arg(n));
        const Uscita verifica = qubtool({"verify", "--db", db, "--id", id});

        if (attesa == Rifiutata) {
            // The verification: an error of the declaration quoting the value as stored, and why.
            QCOMPARE(verifica.rc, 1);
            const QString riga = QStringLiteral("il valore ") + citato + campo
                                 + QStringLiteral(" non può essere scritto nel file di esportazione:\n           ") + motivo;
            QVERIFY2(verifica.out.contains(riga), qPrintable(verifica.out));
            QVERIFY2(!verifica.out.contains(QStringLiteral("richiesto")), qPrintable(verifica.out));
            // The export after its verification: nothing written, nothing marked, no log.
            const Uscita e = qubtool({"export", "--db", db, "--out", file, "--id", id});
            QCOMPARE(e.rc, 1);
            QVERIFY(!QFile::exists(file));
            QCOMPARE(memorizzato(db, QStringLiteral("SELECT ExpID AS x FROM SezAnag WHERE saID = %1").arg(sa)), QStringLiteral("integer:0"));
            QCOMPARE(memorizzato(db, QStringLiteral("SELECT count(*) AS x FROM expTab")), QStringLiteral("integer:0"));
            // The writer alone: refused, quoting the value and naming the field.
            const Uscita s = qubtool({"export", "--db", db, "--out", file, "--id", id, "--senza-verifica"});
            QCOMPARE(s.rc, 1);
            QVERIFY(!QFile::exists(file));
            QVERIFY2(s.err.contains(QStringLiteral("\"%1\": il valore %2 non può essere scritto").arg(etichetta, citato)), qPrintable(s.err));
            QVERIFY2(s.err.contains(motivo.chopped(1)), qPrintable(s.err));
            // The stored value as it was.
            QCOMPARE(memorizzato(db, leggi), stored);
            return;
        }
        // Written by the writer alone, and read back by the import as it is stored.
        QVERIFY2(!verifica.out.contains(campo + QStringLiteral(" non può essere scritto")), qPrintable(verifica.out));
        QVERIFY2(!verifica.out.contains(QStringLiteral("non è una data")), qPrintable(verifica.out));
        if (attesa == Giorno) QVERIFY2(!verifica.out.contains(campo), qPrintable(verifica.out));
        const Uscita s = qubtool({"export", "--db", db, "--out", file, "--id", id, "--senza-verifica"});
        QVERIFY2(s.rc == 0, qPrintable(s.err));
        const QString altro = et::makeDb(dir.path(), QStringLiteral("r%1.db").arg(n));
        const Uscita i = qubtool({"import", "--db", altro, file});
        QVERIFY2(i.rc == 0, qPrintable(i.out + i.err));
        const QString riletto = memorizzato(altro, QStringLiteral("SELECT %1 AS x FROM %2").arg(colonna, tabella));
        QCOMPARE(riletto, attesa == Vuoto ? QStringLiteral("null:") : stored);
    }

    // A file whose date is a day of the calendar outside the program's days: the import's
    // check refuses it, naming the line, the field and why; nothing is stored.
    void giornoFuoriDalPeriodoNelFile()
    {
        const QString file = dir.filePath(QStringLiteral("fuori.000"));
        const Uscita e = qubtool({"export", "--db", base, "--out", file, "--id", QString::number(sa)});
        QVERIFY2(e.rc == 0, qPrintable(e.out + e.err));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> righe = f.readAll().split('\n');
        f.close();
        int aa = -1;
        for (int i = 0; i < righe.size(); ++i)
            if (righe[i].startsWith("AA")) aa = i;
        QVERIFY(aa >= 0);
        // The compilation date, 2026-02-01, the only one of the line.
        const qsizetype at = righe[aa].indexOf("20260201");
        QVERIFY(at > 0 && righe[aa].indexOf("20260201", at + 1) < 0);
        righe[aa].replace(at, 8, "00991231");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(righe.join('\n'));
        f.close();
        const QString altro = et::makeDb(dir.path(), QStringLiteral("fuori.db"));
        const Uscita i = qubtool({"import", "--db", altro, file});
        QCOMPARE(i.rc, 1);
        QVERIFY2(i.out.contains(QStringLiteral("trovato \"00991231\": è un giorno fuori dal periodo che il programma legge e scrive "
                                               "(dal 01/01/0100 al 31/12/9999)")),
                 qPrintable(i.out + i.err));
        QCOMPARE(memorizzato(altro, QStringLiteral("SELECT count(*) AS x FROM SezAnag")), QStringLiteral("integer:0"));
    }
};

QTEST_MAIN(TestDate)
#include "tst_date.moc"
