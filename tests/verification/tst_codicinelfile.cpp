// `qubtool export` writes only what comes back from the file as stored: a fiscal code
// stored with a blank before it (by another tool; the windows trim what is typed) would
// stand shifted in the file, in the key of every line when it is the declaration's own, and
// the import would read it back without the blank. The verification refuses it as a code
// of the wrong form, naming the field, so the export leaves that declaration out and
// writes the others; the writer refuses it even without the verification. A blank after a
// code is the field's own filling and is exported. So with the sender (the registered user:
// none, or a place the header cannot name) and with a value the file carries only for
// other kinds of row (a carrier's treatment type). The built program, run as its own process.
#include <QtTest>
#include "cp1252.h"
#include "processo.h"
#include "tracciato.h"
#include "testPaths.h"
#include "verificaTest.h"

namespace {

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

struct Uscita {
    int rc = -1;
    QString out, err;
};

Uscita qubtool(const QStringList &args)
{
    const fixture::Uscita u = fixture::esegui(qubtoolPath(), args, 60000);
    return {u.rc, QString::fromUtf8(u.out), QString::fromUtf8(u.err)};
}

QByteArray leggi(const QString &p)
{
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The declarations of a file: the saID at the front of the export id of each AA line.
QList<QByteArray> chiavi(const QByteArray &file)
{
    QList<QByteArray> l;
    for (const QByteArray &r : file.split('\n'))
        if (r.startsWith("AA;")) l << r.mid(8, 16);
    return l;
}

// The marks of every declaration of the database and the number of export log rows.
QString statoEsportazione(const QString &db)
{
    vt::Db d(db);
    return d.cn.scalar(QStringLiteral("SELECT group_concat(saID || ':' || ifnull(saExp, '-') || ':' || ifnull(ExpID, '-'), ' ') "
                                      "FROM SezAnag"))
               .toString() +
           u'/' + d.cn.scalar(QStringLiteral("SELECT count(*) FROM expTab")).toString();
}

// The header's field of the sender written from the column `colonna` of Setup.
const tracciato::Campo *campoMittente(const QString &colonna)
{
    for (const tracciato::Campo &c : tracciato::campiTestata())
        if (c.ruolo == tracciato::Ruolo::Mittente && colonna == QLatin1String(c.colonna)) return &c;
    return nullptr;
}

} // namespace

class TestCodiciNelFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int n = 0;

    // The database of database("ModRif", ...) and the file of its two declarations,
    // exported while the sender is right (`buono`).
    QString conFileBuono(const QString &nome, QString *buono)
    {
        qint64 rossi = 0;
        const QString db = database(QStringLiteral("ModRif"), QStringLiteral("01234567897"), &rossi);
        *buono = dir.filePath(QStringLiteral("%1-buono-%2.000").arg(nome).arg(n));
        const Uscita u = qubtool({"export", "--db", db, "--out", *buono, "--at", "2026-03-07T14:05:09", "--senza-verifica"});
        if (u.rc != 0) qWarning("export: %s", qPrintable(u.err));
        return db;
    }

    // The file `buono` with the sender's field `campo` holding `testo` (blank-padded),
    // given to `qubtool import` on a fresh database: its outcome, and the declarations
    // imported in *importate.
    Uscita importaConMittente(const QString &buono, const tracciato::Campo &campo, const QByteArray &testo, const QString &nome,
                              qint64 *importate)
    {
        QByteArray file = leggi(buono);
        if (file.isEmpty()) qWarning("%s: empty", qPrintable(buono));
        file.replace(campo.posizione - 1, campo.larghezza, testo.leftJustified(campo.larghezza, ' ', true));
        const QString modificato = dir.filePath(QStringLiteral("%1-file-%2.000").arg(nome).arg(n));
        {
            QFile f(modificato);
            if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) qWarning("%s: not written", qPrintable(modificato));
        }
        const QString nuovo = vt::makeDb(dir.path(), QStringLiteral("%1-importato-%2.db").arg(nome).arg(n));
        const Uscita i = qubtool({"import", "--db", nuovo, modificato});
        vt::Db d(nuovo);
        *importate = d.cn.scalar(QStringLiteral("SELECT count(*) FROM SezAnag")).toLong();
        return i;
    }

    // A database with BUONA, which passes the verification, and ROSSI SPA with a DR module
    // and an intermediation sheet, whose `tabella`.codFisc is then set to `codice`.
    QString database(const QString &tabella, const QString &codice, qint64 *rossi)
    {
        const QString path = vt::makeDb(dir.path(), QStringLiteral("codici-%1.db").arg(++n));
        vt::Db db(path);
        // The sender of the file's header.
        if (!db.cn.exec(QStringLiteral("UPDATE Setup SET codFisc = '01234567897', ragSoc = 'MITTENTE SRL', prvIstat = 58, comIstat = 91, "
                                       "via = 'VIA ROMA', civico = '12', cap = '00118'")))
            qFatal("update: %s", qPrintable(db.cn.lastError().message));
        const qint64 buona = db.dichiarazione(QStringLiteral("BUONA SRL"), QStringLiteral("01234567897"));
        db.modRif(db.rif(buona, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        *rossi = db.dichiarazione(QStringLiteral("ROSSI SPA"), QStringLiteral("02345678904"));
        const qint64 dr = db.modRif(db.rif(*rossi, "170504", {{"qtaProd", vt::q(10)}, {"qtaCons", vt::q(10)}}), 2, {{"qtaMod", vt::q(10)}});
        const qint64 in = db.intSheet(*rossi, "150101", 10);
        db.modInt(in, 1, 10);
        const qint64 ud = db.modInt(in, 2, 10);
        const qint64 riga = tabella == QLatin1String("SezAnag") ? *rossi : tabella == QLatin1String("ModRif") ? dr : ud;
        const QString chiave = tabella == QLatin1String("SezAnag") ? "saID" : tabella == QLatin1String("ModRif") ? "mrID" : "miID";
        if (!db.cn.exec(QStringLiteral("UPDATE %1 SET codFisc = ? WHERE %2 = ?").arg(tabella, chiave), {Value(codice), Value(riga)}))
            qFatal("update: %s", qPrintable(db.cn.lastError().message));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(qubtoolPath()), qPrintable(qubtoolPath())); }

    void esportazione_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("esportata");
        QTest::newRow("SA1, a blank before the code") << "SezAnag" << " 02345678904" << false;
        QTest::newRow("SA1, a blank after the code") << "SezAnag" << "02345678904 " << true;
        QTest::newRow("RIF DR, a blank before the code") << "ModRif" << " 01234567897" << false;
        QTest::newRow("RIF DR, a blank after the code") << "ModRif" << "01234567897 " << true;
        QTest::newRow("INT UD, a blank before the code") << "ModInt" << " 01234567897" << false;
        QTest::newRow("INT UD, a blank after the code") << "ModInt" << "01234567897 " << true;
    }
    void esportazione()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, codice);
        QFETCH(bool, esportata);
        qint64 rossi = 0;
        const QString db = database(tabella, codice, &rossi);
        const QString id = QString::number(rossi);
        const QString codiceRossi = tabella == QLatin1String("SezAnag") ? codice : QStringLiteral("02345678904");

        // The export: ROSSI SPA written only when its code comes back as stored.
        const QString out = dir.filePath(QStringLiteral("codici-%1.000").arg(n));
        const Uscita u = qubtool({"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09"});
        QCOMPARE(u.rc, esportata ? 0 : 1);
        // Two errors: the window's rule of the fiscal code, and the file's judge of a code
        // that starts with a blank.
        QCOMPARE(u.err, esportata ? QString()
                                  : QStringLiteral("Dichiarazione n. %1 (ROSSI SPA, codice fiscale %2) non esportata: 2 errori della verifica "
                                                   "(qubtool verify --id %1 li elenca).\n")
                                        .arg(id, codiceRossi));
        QList<QByteArray> attese{"01234567897     "};
        if (esportata) attese << "02345678904     ";
        QCOMPARE(chiavi(leggi(out)), attese);

        // The verification names the field and the code as stored.
        if (!esportata) {
            const Uscita v = qubtool({"verify", "--db", db, "--id", id});
            QCOMPARE(v.rc, 1);
            const QString riga = QStringLiteral("           il codice fiscale \"%1\" del campo \"Codice fiscale\" è formalmente errato:\n"
                                                "           un codice fiscale è composto da 11 cifre o da 16 caratteri, senza spazi.\n")
                                     .arg(codice);
            QVERIFY2(v.out.contains(riga), qPrintable(v.out));
        }

        // Why: the file the writer makes of it as stored, against the one of the code
        // without its blanks. A blank after the code is the field's own filling: the same
        // file. A blank before it would shift the code, and the import would read it back
        // without it: the writer itself refuses it, even without the verification.
        const QString comeArchiviato = dir.filePath(QStringLiteral("archiviato-%1.000").arg(n));
        if (!esportata) {
            const Uscita s = qubtool({"export", "--db", db, "--out", comeArchiviato, "--at", "2026-03-07T14:05:09", "--senza-verifica", "--id", id});
            QCOMPARE(s.rc, 1);
            QVERIFY2(s.err.contains(QStringLiteral("comincia con uno spazio, che il file non restituisce")), qPrintable(s.err));
            QVERIFY(!QFileInfo::exists(comeArchiviato));
            return;
        }
        auto libero = [&](const QString &base, const QString &file) {
            const Uscita s = qubtool({"export", "--db", base, "--out", file, "--at", "2026-03-07T14:05:09", "--senza-verifica", "--id", id});
            QCOMPARE(s.rc, 0);
        };
        libero(db, comeArchiviato);
        qint64 altra = 0;
        const QString senzaSpazi = database(tabella, codice.trimmed(), &altra);
        QCOMPARE(altra, rossi);
        const QString giusto = dir.filePath(QStringLiteral("giusto-%1.000").arg(n));
        libero(senzaSpazi, giusto);
        QCOMPARE(leggi(comeArchiviato) == leggi(giusto), esportata);

        const QString nuovo = vt::makeDb(dir.path(), QStringLiteral("importato-%1.db").arg(n));
        const Uscita i = qubtool({"import", "--db", nuovo, comeArchiviato});
        QVERIFY2(i.rc == 0, qPrintable(i.err));
        vt::Db d(nuovo);
        const QString letto = d.cn.scalar(tabella == QLatin1String("ModInt") ? QStringLiteral("SELECT codFisc FROM ModInt WHERE tipoMod = 2")
                                                                             : QStringLiteral("SELECT codFisc FROM %1").arg(tabella))
                                  .toString();
        QCOMPARE(letto, codice.trimmed());
    }

    // The sender's fiscal code (Setup.codFisc, set by another tool), judged as every fiscal
    // code is: of the wrong form (a character that is no digit or letter of a fiscal code,
    // though the file could carry it) it is an error of every declaration the verification
    // checks, the export writes nothing and marks nothing (without the verification too),
    // and a file whose header carries it is refused by the import's check at line 1. A code
    // of the right form with a wrong check character, which the windows accept after a
    // question, is accepted as a module's is.
    void mittente_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<bool>("errato");
        QTest::newRow("euro") << QString::fromUtf8("12€45678903") << true;
        QTest::newRow("e accentata") << QString::fromUtf8("12è45678903") << true;
        QTest::newRow("spazio indivisibile") << QString::fromUtf8("12\u00A045678903") << true;
        QTest::newRow("un carattere in più") << QStringLiteral("012345678977") << true;
        QTest::newRow("carattere di controllo errato") << QStringLiteral("01234567890") << false;
        QTest::newRow("persona, carattere di controllo errato") << QStringLiteral("RSSMRA80A01H501A") << false;
    }
    void mittente()
    {
        QFETCH(QString, codice);
        QFETCH(bool, errato);
        // A file of the two declarations, exported while the sender's code is right.
        QString buono;
        const QString db = conFileBuono(QStringLiteral("mittente"), &buono);
        QVERIFY(QFileInfo::exists(buono));
        auto stato = [&] { return statoEsportazione(db); };
        {
            vt::Db d(db);
            QVERIFY(d.cn.exec(QStringLiteral("UPDATE Setup SET codFisc = ?"), {Value(codice)}));
        }
        const QString prima = stato();
        const QString riga = QStringLiteral("il codice fiscale \"%1\" del campo \"Codice fiscale\" è formalmente errato:").arg(codice);

        // The verification: every declaration, naming the registered user's field.
        const Uscita v = qubtool({"verify", "--db", db});
        QCOMPARE(v.rc, errato ? 1 : 0);
        QCOMPARE(v.out.count(riga), errato ? 2 : 0);
        if (errato) {
            QVERIFY2(v.out.contains(QStringLiteral("Dati dell'utente registrato (mittente)")), qPrintable(v.out));
            QVERIFY2(v.out.contains(QStringLiteral("un codice fiscale è composto da 11 cifre o da 16 caratteri.")), qPrintable(v.out));
        }

        // The export, with the verification and without it: nothing written or marked.
        const QString out = dir.filePath(QStringLiteral("mittente-%1.000").arg(n));
        const Uscita e = qubtool({"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09"});
        QCOMPARE(e.rc, errato ? 1 : 0);
        QCOMPARE(QFileInfo::exists(out), !errato);
        if (errato) QCOMPARE(stato(), prima);
        const QString senza = dir.filePath(QStringLiteral("mittente-senza-%1.000").arg(n));
        const Uscita s = qubtool({"export", "--db", db, "--out", senza, "--at", "2026-03-07T14:05:09", "--senza-verifica"});
        QCOMPARE(s.rc, errato ? 1 : 0);
        QCOMPARE(QFileInfo::exists(senza), !errato);
        if (errato) {
            QVERIFY2(s.err.contains(QStringLiteral("campo \"Codice fiscale\": il codice fiscale \"%1\" è formalmente errato").arg(codice)),
                     qPrintable(s.err));
            QCOMPARE(stato(), prima);
        }

        // The import: the good file with the code in its header's field (quoted as the
        // field holds it, with the blanks that fill it).
        const tracciato::Campo *campo = campoMittente(QStringLiteral("codFisc"));
        QVERIFY(campo);
        qint64 importate = -1;
        const Uscita i = importaConMittente(buono, *campo, toCp1252(codice), QStringLiteral("mittente"), &importate);
        if (!errato) {
            QVERIFY2(i.rc == 0, qPrintable(i.out + i.err));
            QCOMPARE(importate, 2);
            return;
        }
        QCOMPARE(i.rc, 1);
        QCOMPARE(importate, 0);
        QVERIFY2(i.out.contains(QStringLiteral("Il file selezionato NON è un'esportazione QUB (riga n. 1 codice 11)")), qPrintable(i.out));
        QVERIFY2(i.out.contains(QStringLiteral("Record XX, campo n. %1 (posizione %2, Codice fiscale): trovato \"%3\": un codice fiscale è "
                                               "composto da 11 cifre o da 16 caratteri.")
                                    .arg(campo->numero)
                                    .arg(campo->posizione)
                                    .arg(codice.leftJustified(campo->larghezza))),
                 qPrintable(i.out));
    }

    // The sender's fiscal code and name (Setup.codFisc, Setup.ragSoc), which the
    // registration requires, left Null, empty or blank by another tool: as a code of the
    // wrong form, an error of every declaration the verification checks, in the words of a
    // module's empty field; the export writes and marks nothing (without the verification
    // too); and a file whose header has that field blank is refused by the import's check
    // at line 1, code 11, naming the field in the same words.
    void mittenteVuoto_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<bool>("nullo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("etichetta");
        for (const auto &[colonna, etichetta] : {std::pair{"codFisc", "Codice fiscale"}, std::pair{"ragSoc", "Nome o ragione sociale"}}) {
            QTest::addRow("%s Null", colonna) << colonna << true << QString() << etichetta;
            QTest::addRow("%s vuoto", colonna) << colonna << false << QStringLiteral("") << etichetta;
            QTest::addRow("%s di spazi", colonna) << colonna << false << QStringLiteral("  ") << etichetta;
        }
    }
    void mittenteVuoto()
    {
        QFETCH(QString, colonna);
        QFETCH(bool, nullo);
        QFETCH(QString, valore);
        QFETCH(QString, etichetta);
        QString buono;
        const QString db = conFileBuono(QStringLiteral("mittente-vuoto"), &buono);
        QVERIFY(QFileInfo::exists(buono));
        auto stato = [&] { return statoEsportazione(db); };
        const tracciato::Campo *campo = campoMittente(colonna);
        QVERIFY(campo);
        // The good file holds the field.
        QVERIFY(!leggi(buono).mid(campo->posizione - 1, campo->larghezza).trimmed().isEmpty());
        {
            vt::Db d(db);
            // An empty text is bound as Null: written as a literal.
            QVERIFY(valore.isEmpty() && !nullo ? d.cn.exec(QStringLiteral("UPDATE Setup SET %1 = ''").arg(colonna))
                                               : d.cn.exec(QStringLiteral("UPDATE Setup SET %1 = ?").arg(colonna), {nullo ? Value() : Value(valore)}));
            QCOMPARE(d.cn.scalar(QStringLiteral("SELECT typeof(%1) FROM Setup").arg(colonna)).toString(),
                     nullo ? QStringLiteral("null") : QStringLiteral("text"));
        }
        const QString prima = stato();

        // The verification: every declaration, naming the registered user's field.
        const Uscita v = qubtool({"verify", "--db", db});
        QCOMPARE(v.rc, 1);
        const QString righe = QStringLiteral("---------> Dati dell'utente registrato (mittente)\n"
                                             "           il campo \"%1\" è vuoto:\n"
                                             "           il dato è richiesto.\n")
                                  .arg(etichetta);
        QVERIFY2(v.out.count(righe) == 2, qPrintable(v.out));

        // The export, with the verification and without it: nothing written or marked.
        const QString out = dir.filePath(QStringLiteral("mittente-vuoto-%1.000").arg(n));
        const Uscita e = qubtool({"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09"});
        QCOMPARE(e.rc, 1);
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(stato(), prima);
        const QString senza = dir.filePath(QStringLiteral("mittente-vuoto-senza-%1.000").arg(n));
        const Uscita s = qubtool({"export", "--db", db, "--out", senza, "--at", "2026-03-07T14:05:09", "--senza-verifica"});
        QCOMPARE(s.rc, 1);
        QVERIFY(!QFileInfo::exists(senza));
        QVERIFY2(s.err.contains(QStringLiteral("dati dell'utente registrato (mittente): il campo \"%1\" è vuoto: il dato è richiesto.")
                                    .arg(etichetta)),
                 qPrintable(s.err));
        QCOMPARE(stato(), prima);

        // The import: the good file with the header's field blank, as the writer would
        // have written it.
        qint64 importate = -1;
        const Uscita i = importaConMittente(buono, *campo, QByteArray(), QStringLiteral("mittente-vuoto"), &importate);
        QCOMPARE(importate, 0);
        QCOMPARE(i.rc, 1);
        QVERIFY2(i.out.contains(QStringLiteral("Il file selezionato NON è un'esportazione QUB (riga n. 1 codice 11)")), qPrintable(i.out));
        QVERIFY2(i.out.contains(QStringLiteral("Record XX, campo n. %1 (posizione %2): il campo \"%3\" è vuoto: il dato è richiesto.")
                                    .arg(campo->numero)
                                    .arg(campo->posizione)
                                    .arg(etichetta)),
                 qPrintable(i.out));
    }

    // Every text the reader takes without the blanks around it: a C.A.P., a name, a street
    // stored with a blank before them would come back another, so the writer refuses them
    // even without the verification; a blank after them is the field's filling, and the
    // file the writer makes comes back from the import as stored but for it.
    void testiConSpazio_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<bool>("esportata");
        QTest::newRow("RIF DR C.A.P. \" 2412\"") << "ModRif" << "cap" << " 2412" << false;
        QTest::newRow("RIF DR C.A.P. \"2412 \"") << "ModRif" << "cap" << "2412 " << true;
        QTest::newRow("RIF DR street \" VIA ROMA\"") << "ModRif" << "via" << " VIA ROMA" << false;
        QTest::newRow("RIF DR street \"VIA  ROMA \"") << "ModRif" << "via" << "VIA  ROMA " << true;
        QTest::newRow("SA1 name \" ROSSI SPA\"") << "SezAnag" << "ragSoc" << " ROSSI SPA" << false;
        QTest::newRow("INT UD house number \" 12\"") << "ModInt" << "civico" << " 12" << false;
    }
    void testiConSpazio()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, valore);
        QFETCH(bool, esportata);
        qint64 rossi = 0;
        const QString db = database(QStringLiteral("ModRif"), QStringLiteral("01234567897"), &rossi);
        {
            vt::Db d(db);
            const QString dove = tabella == QLatin1String("SezAnag") ? QStringLiteral("saID = ?")
                                 : tabella == QLatin1String("ModRif") ? QStringLiteral("RifID IN (SELECT RifID FROM SezRif WHERE saID = ?)")
                                                                      : QStringLiteral("tipoMod = 2 AND IntID IN (SELECT IntID FROM SezInt WHERE saID = ?)");
            QVERIFY(d.cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabella, colonna, dove), {Value(valore), Value(rossi)}));
        }
        const QString id = QString::number(rossi);
        const QString out = dir.filePath(QStringLiteral("testi-%1.000").arg(n));
        const Uscita s = qubtool({"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09", "--senza-verifica", "--id", id});
        QCOMPARE(s.rc, esportata ? 0 : 1);
        QCOMPARE(QFileInfo::exists(out), esportata);
        if (!esportata) {
            QVERIFY2(s.err.contains(QStringLiteral("comincia con uno spazio, che il file non restituisce")), qPrintable(s.err));
            return;
        }
        const QString nuovo = vt::makeDb(dir.path(), QStringLiteral("testi-importato-%1.db").arg(n));
        const Uscita i = qubtool({"import", "--db", nuovo, out});
        QVERIFY2(i.rc == 0, qPrintable(i.err));
        vt::Db d(nuovo);
        const QString dove = tabella == QLatin1String("ModRif") ? QStringLiteral(" WHERE tipoMod = 2")
                             : tabella == QLatin1String("ModInt") ? QStringLiteral(" WHERE tipoMod = 2") : QString();
        QCOMPARE(d.cn.scalar(QStringLiteral("SELECT %1 FROM %2%3").arg(colonna, tabella, dove)).toString(), valore.trimmed());
    }

    // The sender's place as another tool left it (a code the reference tables lack, or
    // none) and no sender at all: the header could name neither its municipality nor its
    // province. An error of every declaration the verification checks, naming the field
    // "Comune" (or the missing user); the export, with the verification or without it,
    // refuses before anything else in the same words, never "not found" for a row that is
    // there, and writes and marks nothing. A known place is written as stored.
    void mittenteLuogo_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("verifica");   // the report's lines of the finding ("" none)
        QTest::addColumn<QString>("rifiuto");    // the export's refusal ("" exported)
        const QString luogo = QStringLiteral("           il comune (codici ISTAT: provincia %1, comune %2) del campo \"Comune\" non è "
                                             "nell'elenco dei comuni:\n"
                                             "           il file di esportazione non può riportarne il nome né la sigla della provincia.\n");
        const QString rifiutoLuogo = QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente), campo \"Comune\": il "
                                                    "comune (codici ISTAT: provincia %1, comune %2) non è nell'elenco dei comuni, e il file "
                                                    "di esportazione non può riportarne il nome né la sigla della provincia.\n\n"
                                                    "Correggere i dati dell'utente registrato e ripetere l'esportazione.\n");
        const QString vuoto = QStringLiteral("           il campo \"Comune\" è vuoto:\n           il dato è richiesto.\n");
        const QString rifiutoVuoto = QStringLiteral("Esportazione non eseguita: dati dell'utente registrato (mittente): il campo \"Comune\" è "
                                                    "vuoto: il dato è richiesto.\n\nCorreggere i dati dell'utente registrato e ripetere "
                                                    "l'esportazione.\n");
        QTest::newRow("provincia 999") << "UPDATE Setup SET prvIstat = 999" << luogo.arg(999).arg(91) << rifiutoLuogo.arg(999).arg(91);
        QTest::newRow("comune 999") << "UPDATE Setup SET comIstat = 999" << luogo.arg(58).arg(999) << rifiutoLuogo.arg(58).arg(999);
        QTest::newRow("comune di un'altra provincia") << "UPDATE Setup SET prvIstat = 15" << luogo.arg(15).arg(91)
                                                      << rifiutoLuogo.arg(15).arg(91);
        QTest::newRow("provincia vuota") << "UPDATE Setup SET prvIstat = NULL" << vuoto << rifiutoVuoto;
        QTest::newRow("comune vuoto") << "UPDATE Setup SET comIstat = NULL" << vuoto << rifiutoVuoto;
        QTest::newRow("comune 0") << "UPDATE Setup SET prvIstat = 0, comIstat = 0" << vuoto << rifiutoVuoto;
        QTest::newRow("nessun utente") << "DELETE FROM Setup"
                                       << "           nessun utente è registrato, e il file di esportazione non può indicarne il "
                                          "mittente:\n           registrarlo dal menu \"Utilità\", \"Registra utente\".\n"
                                       << "Esportazione non eseguita: dati dell'utente registrato (mittente): nessun utente è registrato, "
                                          "e il file di esportazione non può indicarne il mittente.\n\nRegistrare l'utente (menu "
                                          "\"Utilità\", \"Registra utente\") e ripetere l'esportazione.\n";
        QTest::newRow("luogo noto") << "UPDATE Setup SET prvIstat = 58, comIstat = 91" << "" << "";
    }
    void mittenteLuogo()
    {
        QFETCH(QString, sql);
        QFETCH(QString, verifica);
        QFETCH(QString, rifiuto);
        qint64 rossi = 0;
        const QString db = database(QStringLiteral("ModRif"), QStringLiteral("01234567897"), &rossi);
        {
            vt::Db d(db);
            QVERIFY(d.cn.exec(sql));
        }
        const QString prima = statoEsportazione(db);

        // The verification: every declaration, naming the registered user's field.
        const Uscita v = qubtool({"verify", "--db", db});
        QCOMPARE(v.rc, verifica.isEmpty() ? 0 : 1);
        const QString blocco = QStringLiteral("---------> Dati dell'utente registrato (mittente)\n") + verifica;
        QCOMPARE(v.out.count(QStringLiteral("---------> Dati dell'utente registrato (mittente)\n")), verifica.isEmpty() ? 0 : 2);
        if (!verifica.isEmpty()) QVERIFY2(v.out.count(blocco) == 2, qPrintable(v.out));

        // The export, with the verification and without it.
        for (const bool senza : {false, true}) {
            const QString out = dir.filePath(QStringLiteral("luogo-%1-%2.000").arg(n).arg(senza));
            QStringList args{"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09"};
            if (senza) args << "--senza-verifica";
            const Uscita e = qubtool(args);
            QCOMPARE(e.rc, rifiuto.isEmpty() ? 0 : 1);
            QCOMPARE(e.err, rifiuto);
            QCOMPARE(QFileInfo::exists(out), rifiuto.isEmpty());
            if (!rifiuto.isEmpty()) {
                QCOMPARE(statoEsportazione(db), prima);
                continue;
            }
            // The header's sender as stored, its municipality and province by name.
            const QByteArray testata = leggi(out).left(tracciato::lunghezzaTestata());
            const tracciato::Campo *primo = campoMittente(QStringLiteral("codFisc"));
            QVERIFY(primo);
            QCOMPARE(testata.mid(primo->posizione - 1, 458 - primo->posizione),
                     QByteArray("01234567897     ;MITTENTE SRL                                                ;"
                                "VIA ROMA                      ;12        ;00118;ROMA                          ;RM;     ;"
                                "          ;                                                            ;"));
        }
    }

    // A value the file carries for other kinds of row than its own, left by another tool: a
    // carrier's (TE) treatment type or private origin, an operation of an RT module. The
    // verification reports it naming its field, the export leaves the declaration out and
    // the writer refuses it (it would have written "0", or nothing, in its place). Empty, a
    // carrier is written as stored, beside a foreign RT module with its type: the lines
    // against their expected bytes, and back from the import.
    void valoriDiAltriGeneri_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("verifica");   // the detail lines ("" none)
        QTest::addColumn<QString>("rifiuto");    // the writer's refusal, from the record on
        QTest::addColumn<int>("errori");         // the verification's (each value of a row its own)
        QTest::newRow("TE tipologia di trattamento 3")
            << "UPDATE ModVfu SET discDep = 3 WHERE tipoMod = 3"
            << "---------> Scheda AUT codice rifiuto: 160104 modulo TE-VEIC n. 1\n"
               "           il valore 3 del campo \"Tipologia trattamento\" non può essere scritto nel file di esportazione:\n"
               "           il file di esportazione non riporta questo dato per un modulo TE: il valore andrebbe perso.\n"
            << "record VE, campo n. 21 (posizione 236), \"Tipologia trattamento\": il valore 3 non può essere scritto nel file di "
               "esportazione (il file di esportazione non riporta questo dato per un modulo TE: il valore andrebbe perso)" << 1;
        QTest::newRow("TE da privati")
            << "UPDATE ModVfu SET Privati = -1 WHERE tipoMod = 3"
            << "---------> Scheda AUT codice rifiuto: 160104 modulo TE-VEIC n. 1\n"
               "           il valore -1 del campo \"Soggetto che ha conferito il rifiuto\" non può essere scritto nel file di "
               "esportazione:\n"
               "           il file di esportazione non riporta questo dato per un modulo TE: il valore andrebbe perso.\n"
            << "record VE, campo n. 9 (posizione 62), \"Soggetto che ha conferito il rifiuto\": il valore -1 non può essere scritto "
               "nel file di esportazione (il file di esportazione non riporta questo dato per un modulo TE: il valore andrebbe perso)"
            << 1;
        QTest::newRow("operazione di un RT")
            << "INSERT INTO RecModVfu (mvID, Posizione, Codice, qta, umi) SELECT mvID, 1, 'R4', 10000, 1 FROM ModVfu WHERE tipoMod = 1"
            << "---------> Scheda AUT codice rifiuto: 160104 modulo RT-VEIC n. 1 operazione R4\n"
               "           il valore 1 del campo \"Posizione dell'operazione\" non può essere scritto nel file di esportazione:\n"
               "           il file di esportazione non riporta questo dato per un'operazione di un modulo RT: il valore andrebbe "
               "perso.\n"
            << "record VH, \"Posizione dell'operazione\": il valore 1 non può essere scritto nel file di esportazione (il file di "
               "esportazione non riporta questo dato per un'operazione di un modulo RT: il valore andrebbe perso)" << 3;
        QTest::newRow("TE vuoto") << "UPDATE ModVfu SET discDep = NULL, Privati = 0 WHERE tipoMod = 3" << "" << "" << 0;
    }
    void valoriDiAltriGeneri()
    {
        QFETCH(QString, sql);
        QFETCH(QString, verifica);
        QFETCH(QString, rifiuto);
        QFETCH(int, errori);
        qint64 rossi = 0;
        const QString db = database(QStringLiteral("ModRif"), QStringLiteral("01234567897"), &rossi);
        const QString id = QString::number(rossi);
        {
            // ROSSI SPA also dismantles vehicles: a foreign RT module with a treatment type, a
            // DR module, a carrier.
            vt::Db d(db);
            QVERIFY(d.cn.exec("UPDATE SaAut SET suVFU = -1"));
            if (d.cn.scalar("SELECT COUNT(*) FROM SaAut WHERE saID = ?", {Value(rossi)}).toLong() == 0) d.saAutCompleta(rossi, {{"suVFU", -1}});
            const qint64 v = d.vfu(rossi, 1, {{"qtaPre80", vt::q(10)}, {"umiPre80", 1}, {"qtaRecMat", vt::q(5)}, {"umiRecMat", 1},
                                              {"qtaGiac", vt::q(5)}, {"umiGiac", 1}});
            d.recVfu(v, "160104", 1, 10);
            d.modVfu(v, "160104", 1, {{"ragSoc", "DUPONT SA"}, {"prvIstat", 0}, {"comIstat", 0}, {"nazID", 250}, {"regCE", "A1010"},
                                      {"discDep", 2}, {"qtaMod", vt::q(10)}, {"umiMod", 1}});
            const qint64 dr = d.modVfu(v, "160104", 2, {{"qtaMod", vt::q(5)}, {"umiMod", 1}});
            d.recModVfu(dr, 1, "R4", 5);
            d.modVfu(v, "160104", 3, {{"qtaMod", vt::q(10)}, {"umiMod", 1}});
            QVERIFY(d.cn.exec(sql));
        }
        const QString prima = statoEsportazione(db);

        // The verification names the field and says why.
        const Uscita v = qubtool({"verify", "--db", db, "--id", id});
        QVERIFY2(!v.out.contains(QStringLiteral("**ERRORE**")) || !verifica.isEmpty(), qPrintable(v.out));
        QCOMPARE(v.rc, verifica.isEmpty() ? 0 : 1);
        if (!verifica.isEmpty()) QVERIFY2(v.out.contains(verifica), qPrintable(v.out));

        // The export: ROSSI SPA written only as stored.
        const QString out = dir.filePath(QStringLiteral("generi-%1.000").arg(n));
        const Uscita e = qubtool({"export", "--db", db, "--out", out, "--at", "2026-03-07T14:05:09"});
        QCOMPARE(e.rc, verifica.isEmpty() ? 0 : 1);
        QCOMPARE(e.err, errori == 0   ? QString()
                        : errori == 1 ? QStringLiteral("Dichiarazione n. %1 (ROSSI SPA, codice fiscale 02345678904) non esportata: 1 errore "
                                                       "della verifica (qubtool verify --id %1 lo elenca).\n")
                                            .arg(id)
                                      : QStringLiteral("Dichiarazione n. %1 (ROSSI SPA, codice fiscale 02345678904) non esportata: %2 errori "
                                                       "della verifica (qubtool verify --id %1 li elenca).\n")
                                            .arg(id)
                                            .arg(errori));
        const QByteArray file = leggi(out);
        QList<QByteArray> attese{"01234567897     "};
        if (verifica.isEmpty()) attese << "02345678904     ";
        QCOMPARE(chiavi(file), attese);
        // Without the verification the writer refuses it, naming the record and the field.
        const QString senza = dir.filePath(QStringLiteral("generi-senza-%1.000").arg(n));
        const Uscita s = qubtool({"export", "--db", db, "--out", senza, "--at", "2026-03-07T14:05:09", "--senza-verifica", "--id", id});
        QCOMPARE(s.rc, rifiuto.isEmpty() ? 0 : 1);
        QCOMPARE(QFileInfo::exists(senza), rifiuto.isEmpty());
        if (!rifiuto.isEmpty()) {
            QVERIFY2(s.err.contains(QStringLiteral("dichiarazione n. %1 (02345678904), ").arg(id) + rifiuto), qPrintable(s.err));
            return;
        }

        // The carrier and the foreign RT module as stored, byte for byte.
        const QByteArray chiave = "2025;02345678904     ;" + QByteArray::number(rossi).append("260307140509").rightJustified(15, '0') + ";";
        const QByteArray soggetto = "000;000;" + QByteArray(30, ' ') + ";" + QByteArray(6, ' ') + ";" + QByteArray(5, ' ') + ";";
        QList<QByteArray> ve;
        for (const QByteArray &r : file.split('\n'))
            if (r.startsWith("VE;")) ve << r.chopped(1);
        QCOMPARE(ve, (QList<QByteArray>{
                         "VE;" + chiave + "AUT;160104;RT;00001;0;" + QByteArray(16, ' ') + ";DUPONT SA" + QByteArray(51, ' ') + ";" +
                             soggetto + "0000010,000;1;FRANCIA" + QByteArray(13, ' ') + ";A1010 ;2;",
                         "VE;" + chiave + "AUT;160104;TE;00001;0;01234567897     ;TRASPORTI SRL" + QByteArray(47, ' ') + ";" + soggetto +
                             "0000010,000;1;" + QByteArray(20, ' ') + ";      ;0;"}));
        const QString nuovo = vt::makeDb(dir.path(), QStringLiteral("generi-importato-%1.db").arg(n));
        const Uscita i = qubtool({"import", "--db", nuovo, out});
        QVERIFY2(i.rc == 0, qPrintable(i.err));
        vt::Db d(nuovo);
        QCOMPARE(d.cn.scalar("SELECT group_concat(tipoMod || ':' || ifnull(Privati, '-') || ':' || ifnull(discDep, '-'), ' ') FROM "
                             "(SELECT * FROM ModVfu WHERE tipoMod IN (1, 3) ORDER BY tipoMod)")
                     .toString(),
                 QStringLiteral("1:0:2 3:0:0"));
    }
};

QTEST_MAIN(TestCodiciNelFile)
#include "tst_codicinelfile.moc"
