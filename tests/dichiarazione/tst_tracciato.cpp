#include <QtTest>
#include <QTemporaryDir>
#include "comando.h"
#include "fixture.h"
#include "sqldb.h"
#include "tracciato.h"
#include "giudice.h"
#include "codifica.h"
#include "controlloLinea.h"
#include "lettore.h"

using namespace tracciato;

// The layout of the declaration file as one list: every record's fields fill its
// length; every stored value the export writes names a real column; a value is
// accepted only when the file can carry it exactly, and a line only when every field
// holds a text its layout allows.
class TestTracciato : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    Connection cn;
    Riferimenti rif;

    // A line of `tipo` whose every field holds a text its layout allows: zeros, blanks,
    // the first of its values, the catalogue code 150101, the category 21.
    static QByteArray rigaNeutra(int tipo)
    {
        QByteArray r;
        const QList<Campo> &l = campi(tipo);
        for (const Campo &c : l) {
            QByteArray t;
            switch (c.forma) {
            case Forma::Fisso: t = c.valori; break;
            case Forma::Numero:
                t = QByteArray(c.larghezza, '0');
                if (c.dominio == Dominio::CategoriaRaee) t = "21";
                else if (c.dominio == Dominio::Valori) t = QByteArray(c.valori).split('|').value(0);
                if (tipo == IC && c.dominio == Dominio::Valori) t = "1";
                break;
            case Forma::Flag: t = "0"; break;
            case Forma::Data: t = "20250307"; break;
            case Forma::Quantita: t = "0000012,500"; break;
            case Forma::Unita: t = "1"; break;
            case Forma::Codice:
                if (c.dominio == Dominio::CodiceRifiuto) t = "150101";
                else if (c.dominio == Dominio::Valori) t = QByteArray(c.valori).split('|').value(0);
                else t = QByteArray(c.larghezza, ' ');
                break;
            case Forma::Testo: t = QByteArray(c.larghezza, 'x'); break;
            }
            r += t.leftJustified(c.larghezza, ' ') + ';';
        }
        return r;
    }

    // A value of a table row as stored: none, a text, a quantity (a real), a date, a whole number.
    static Value comeValue(const QVariant &v)
    {
        if (!v.isValid()) return Value();
        switch (v.typeId()) {
        case QMetaType::QString: return Value(v.toString());
        case QMetaType::Double: return Value(Currency::fromDouble(v.toDouble()));
        case QMetaType::QDate: return Value(v.toDate());
        default: return Value(qint64(v.toLongLong()));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QString db = fixture::makeDb(dir.path());
        QVERIFY(cn.open(db, false));
        DbError e;
        QVERIFY2(rif.carica(cn, &e), qPrintable(e.message));
        QVERIFY(rif.rifiuti.contains(QStringLiteral("150101")));
    }

    // Every record's fields follow one another and end with its length.
    void campiRiempionoIlRecord()
    {
        for (int tipo = 0; tipo < NumeroRecord; ++tipo) {
            const QList<Campo> &l = campi(tipo);
            QVERIFY2(!l.isEmpty(), nomeRecord(tipo));
            int pos = 1;
            for (int i = 0; i < l.size(); ++i) {
                QCOMPARE(int(l.at(i).numero), i + 1);
                QCOMPARE(int(l.at(i).posizione), pos);
                pos += l.at(i).larghezza + 1;
            }
            QVERIFY2(pos - 1 == lunghezzaRecord(tipo), nomeRecord(tipo));
            QCOMPARE(rigaNeutra(tipo).size(), qsizetype(lunghezzaRecord(tipo)));
            DifettoCampo d;
            QVERIFY2(rigaAmmessa(tipo, rigaNeutra(tipo), rif, &d), qPrintable(descriviDifetto(tipo, d)));
        }
    }

    // Every stored value the export writes is a column of the schema, and so is the
    // quantity its unit stands beside.
    void colonneDelloSchema()
    {
        QHash<QString, QSet<QString>> schema;
        for (const QString &t : cn.tableNames()) {
            Comando c;
            QVERIFY(c.prepara(cn, QStringLiteral("SELECT name FROM pragma_table_info(?)")));
            QVERIFY(c.perOgniRiga({Value(t)}, [&](const Comando &r) { schema[t.toLower()].insert(r.valore(0).toString().toLower()); }));
        }
        QVERIFY(colonne().size() > 300);
        for (const Colonna &c : colonne()) {
            const QString t = QString::fromLatin1(c.tabella).toLower();
            QVERIFY2(schema.value(t).contains(QString::fromLatin1(c.colonna).toLower()), qPrintable(t + u'.' + c.colonna));
            if (c.collegata)
                QVERIFY2(schema.value(t).contains(QString::fromLatin1(c.collegata).toLower()), qPrintable(t + u'.' + c.collegata));
            if (c.record >= 0 && c.campo > 0) {
                // Its form is its field's, unless it stores the numbers of the field's texts.
                const Campo &f = campi(c.record).at(c.campo - 1);
                if (c.valori == f.valori) QCOMPARE(f.forma, c.forma);
            }
        }
        // One descriptor per column and kind of row.
        QHash<QString, quint16> visti;
        for (const Colonna &c : colonne()) {
            const QString k = QString::fromLatin1(c.tabella) + u'.' + c.colonna;
            const quint16 tipi = c.tipi ? c.tipi : quint16(0xFFFF);
            QVERIFY2(!(visti.value(k) & tipi), qPrintable(k));
            visti[k] |= tipi;
        }
    }

    // Stored values: what the file carries exactly passes, the rest is refused.
    void valori_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QVariant>("valore");   // invalid: Null
        QTest::addColumn<QVariant>("collegato");
        QTest::addColumn<bool>("ammesso");
        auto riga = [](const char *n, const char *t, const char *c, int tipo, const QVariant &v, const QVariant &coll, bool ok) {
            QTest::newRow(n) << QString::fromLatin1(t) << QString::fromLatin1(c) << tipo << v << coll << ok;
        };
        const QVariant nullo;
        riga("testo nella misura", "SezAnag", "ragSoc", 0, QString(60, u'a'), nullo, true);
        riga("testo lungo", "SezAnag", "ragSoc", 0, QString(61, u'a'), nullo, false);
        riga("codice lungo", "SaAut", "emasNumb", 0, QStringLiteral("1234567890"), nullo, false);
        // The reader drops the blanks around a field: a code that starts with one comes back
        // another (a fiscal code shifts the key of every line); a text keeps its meaning.
        riga("codice fiscale con uno spazio prima", "SezAnag", "codFisc", 0, QStringLiteral(" 02345678904"), nullo, false);
        riga("codice fiscale di un vettore con uno spazio prima", "ModRif", "codFisc", 3, QStringLiteral(" 02345678904"), nullo, false);
        riga("codice con spazi a destra", "SaAut", "emasNumb", 0, QStringLiteral("IT-0012 "), nullo, true);
        riga("testo con uno spazio prima", "SezAnag", "ragSoc", 0, QStringLiteral(" ROSSI"), nullo, false);   // read back "ROSSI"
        riga("carattere fuori codifica", "SezAnag", "via", 0, QStringLiteral("Łódź"), nullo, false);
        riga("lettere accentate", "SezAnag", "via", 0, QStringLiteral("Via Città €"), nullo, true);
        riga("numero", "SezAnag", "REA", 0, 123456789, nullo, true);
        riga("numero largo", "SezAnag", "REA", 0, 1234567890LL, nullo, false);
        riga("numero negativo", "SezAnag", "Addetti", 0, -1, nullo, false);
        riga("lettere in un numero", "SezAnag", "slPrvIstat", 0, QStringLiteral("1x"), nullo, false);
        riga("numero nullo", "SezAnag", "Mesi", 0, nullo, nullo, true);
        riga("data", "SezAnag", "saDataComp", 0, QDate(2025, 3, 7), nullo, true);
        riga("data impossibile", "SezAnag", "saDataComp", 0, QStringLiteral("2025-13-45"), nullo, false);
        riga("data di testo", "SaAut", "suDataRil", 0, QStringLiteral("abc"), nullo, false);
        riga("data vuota", "SezAnag", "saDataPrec", 0, nullo, nullo, true);
        riga("quantità", "SezRif", "qtaProd", 0, 12.5, nullo, true);
        riga("quantità di testo", "SezRif", "qtaProd", 0, QStringLiteral("abc"), nullo, false);
        riga("quantità negativa", "SezRif", "qtaProd", 0, -1.0, nullo, false);
        riga("quantità enorme", "SezRif", "qtaProd", 0, 10000000.0, nullo, false);
        riga("quarto decimale", "SezRif", "qtaProd", 0, 1.0005, nullo, false);
        riga("unità kg", "SezRif", "umiProd", 0, 1, 5.0, true);
        riga("unità t", "SezRif", "umiProd", 0, 2, 5.0, true);
        riga("unità -1", "SezRif", "umiProd", 0, -1, 5.0, false);
        riga("unità 7", "SezRif", "umiProd", 0, 7, 5.0, false);
        riga("unità mancante", "SezRif", "umiProd", 0, nullo, 5.0, false);
        riga("unità di uno zero", "SezRif", "umiProd", 0, 7, 0.0, true);
        riga("discarica in kg", "ModRif", "umiDep", 4, 1, 3.0, false);
        riga("discarica in t", "ModRif", "umiDep", 4, 2, 3.0, true);
        riga("modulo RIF di tipo 9", "ModRif", "tipoMod", 0, 9, nullo, false);
        riga("modulo RIF senza tipo", "ModRif", "tipoMod", 0, nullo, nullo, false);
        riga("scheda veicoli 99", "SezVfu", "vfuTipo", 0, 99, nullo, false);
        riga("categoria RAEE", "SezRaee", "srRAEE", 0, 21, nullo, true);
        riga("categoria RAEE 999", "SezRaee", "srRAEE", 0, 999, nullo, false);
        riga("alluminio 12", "RecImb", "allAcc", 0, 12, nullo, false);
        riga("impianto 28", "ModRif", "Privati", 4, 28, nullo, false);
        riga("impianto 21", "ModRif", "Privati", 4, 21, nullo, true);
        riga("attività RE 3", "ModRif", "Privati", 5, 3, nullo, false);
        riga("privati RT", "ModRif", "Privati", 1, -1, nullo, true);
        riga("privati RAEE -1", "ModRaee", "Privati", 1, -1, nullo, true);
        riga("privati RAEE 1", "ModRaee", "Privati", 1, 1, nullo, false);
        riga("flag di testo", "SezRif", "sfAltro", 0, QStringLiteral("abc"), nullo, false);
        riga("paese noto", "ModRif", "nazID", 2, 756, nullo, true);
        riga("paese sconosciuto", "ModRif", "nazID", 2, 999, nullo, false);
        riga("italia", "ModRif", "nazID", 2, 0, nullo, true);
        riga("codice rifiuto", "SezRif", "rifCod", 0, QStringLiteral("150101"), nullo, true);
        riga("codice inventato", "SezRif", "rifCod", 0, QStringLiteral("ABCDEF"), nullo, false);
        riga("codice con spazio", "SezRif", "rifCod", 0, QStringLiteral("15010 "), nullo, false);
        riga("codice mancante", "SezRif", "rifCod", 0, nullo, nullo, false);
        riga("operazione R13", "RecRif", "Codice", 4, QStringLiteral("R13"), 1, true);
        riga("operazione R14", "RecRif", "Codice", 4, QStringLiteral("R14"), 1, false);
        riga("operazione r2", "RecRif", "Codice", 4, QStringLiteral("r2"), 1, false);
        riga("operazione D1 in MG", "RecRif", "Codice", 4, QStringLiteral("D1"), 2, false);
        riga("operazione D15 in MG", "RecRif", "Codice", 4, QStringLiteral("D15"), 3, true);
        riga("operazione D1 in DR", "RecModImb", "Codice", 2, QStringLiteral("D1"), nullo, true);
        riga("operazione X1 in DR", "RecModImb", "Codice", 2, QStringLiteral("X1"), nullo, false);
        riga("posizione 7", "RecRif", "Posizione", 4, 7, nullo, false);
        riga("recupero autorizzato", "SaAut", "suRecupero", 0, QStringLiteral("0010000000001"), nullo, true);
        riga("recupero con un 2", "SaAut", "suRecupero", 0, QStringLiteral("0020000000001"), nullo, false);
        riga("recupero di 14", "SaAut", "suRecupero", 0, QStringLiteral("00100000000011"), nullo, false);
        riga("trattamento 0", "ModVfu", "discDep", 1, 0, nullo, true);
        riga("trattamento 2", "ModVfu", "discDep", 1, 2, nullo, true);
        // Beyond the fixture's list 91 of three rows: a digit as another installation wrote it.
        riga("trattamento 3", "ModVfu", "discDep", 1, 3, nullo, true);
        riga("trattamento 9", "ModVfu", "discDep", 1, 9, nullo, true);
        riga("trattamento 10", "ModVfu", "discDep", 1, 10, nullo, false);
        riga("trattamento -1", "ModVfu", "discDep", 1, -1, nullo, false);
        riga("frazione 11", "SezRic", "scFraz", 0, 11, nullo, true);
        riga("frazione 12", "SezRic", "scFraz", 0, 12, nullo, false);
    }
    void valori()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(int, tipo);
        QFETCH(QVariant, valore);
        QFETCH(QVariant, collegato);
        QFETCH(bool, ammesso);
        const QByteArray t = tabella.toLatin1(), c = colonna.toLatin1();
        const Colonna *col = nullptr;
        for (const Colonna *x : colonneDi(t.constData(), tipo))
            if (colonna.compare(QLatin1String(x->colonna), Qt::CaseInsensitive) == 0) col = x;
        QVERIFY2(col, c.constData());
        Difetto d;
        QCOMPARE(valoreAmmesso(*col, comeValue(valore), comeValue(collegato), rif, &d), ammesso);
        if (!ammesso) QVERIFY(!d.motivo.isEmpty());
    }

    // The values the file carries otherwise than stored (rilettiAltrimenti), judged on their
    // own: an answer of a DR or TE module of the waste sheet, 0, 1 or none (another comes
    // back 1); a landfill class beside its landfill quantity, or 0 (a class without one comes
    // back 0); an operation row's quantity above 0 (a row of 0 or none comes back as no
    // row); the declaration's year, the one the program writes (a judge that knows none
    // judges none).
    void riletti_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QVariant>("valore");
        QTest::addColumn<QVariant>("collegato");
        QTest::addColumn<int>("anno");   // the year the judge knows
        QTest::addColumn<bool>("ammesso");
        const QVariant nullo;
        auto riga = [&](const char *n, const char *t, const char *c, int tipo, const QVariant &v, const QVariant &coll, bool ok,
                        int anno = 2025) {
            QTest::newRow(n) << QString::fromLatin1(t) << QString::fromLatin1(c) << tipo << v << coll << anno << ok;
        };
        riga("DR risposta 1", "ModRif", "discDep", 2, 1, nullo, true);
        riga("DR risposta 0", "ModRif", "discDep", 2, 0, nullo, true);
        riga("DR risposta vuota", "ModRif", "disc191", 2, nullo, nullo, true);
        riga("DR risposta 9", "ModRif", "discDep", 2, 9, nullo, false);
        riga("DR risposta -1", "ModRif", "disc191", 2, -1, nullo, false);
        riga("TE risposta 2", "ModRif", "disc191", 3, 2, nullo, false);
        riga("RT risposta 10", "ModRif", "discDep", 1, 10, nullo, false);
        riga("classe 7 con la quantità", "ModImb", "discDep", 4, 7, 1.0, true);
        riga("classe 7 senza quantità", "ModImb", "discDep", 4, 7, 0.0, false);
        riga("classe 6 a quantità vuota", "ModRaee", "discDep", 4, 6, nullo, false);
        riga("classe 8 art. 191 senza quantità", "ModRif", "disc191", 4, 8, 0.0, false);
        riga("classe 8 art. 191 con la quantità", "ModVfu", "disc191", 4, 8, 0.5, true);
        riga("classe 0 senza quantità", "ModRif", "discDep", 4, 0, 0.0, true);
        riga("classe vuota senza quantità", "ModRif", "discDep", 4, nullo, nullo, true);
        // A text is no quantity however it reads (quantitaEsatta): a class beside one is beside
        // none.
        riga("classe 7 accanto a un testo", "ModImb", "discDep", 4, 7, QStringLiteral("12600,25"), false);
        riga("riga MG di 0", "RecRif", "qta", 4, 0.0, nullo, false);
        riga("riga MG vuota", "RecModImb", "qta", 4, nullo, nullo, false);
        riga("riga MG di 0,001", "RecModVfu", "qta", 4, 0.001, nullo, true);
        riga("riga DR di 0", "RecModRaee", "qta", 2, 0.0, nullo, false);
        riga("riga DR intera di 0", "RecModImb", "qta", 2, 0, nullo, false);
        riga("riga DR di 3", "RecModVfu", "qta", 2, 3.0, nullo, true);
        riga("anno 2025", "SezAnag", "saAnno", 0, 2025, nullo, true);
        riga("anno 2024", "SezAnag", "saAnno", 0, 2024, nullo, false);
        riga("anno vuoto", "SezAnag", "saAnno", 0, nullo, nullo, false);
        riga("anno di testo", "SezAnag", "saAnno", 0, QStringLiteral("2025"), nullo, false);
        riga("anno 2024, nessun anno noto", "SezAnag", "saAnno", 0, 2024, nullo, true, 0);
    }
    void riletti()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(int, tipo);
        QFETCH(QVariant, valore);
        QFETCH(QVariant, collegato);
        QFETCH(int, anno);
        QFETCH(bool, ammesso);
        const Colonna *col = nullptr;
        for (const Colonna &x : rilettiAltrimenti())
            if (tabella == QLatin1String(x.tabella) && colonna == QLatin1String(x.colonna) &&
                (tipo == 0 ? x.tipi == 0 : (x.tipi & (1u << tipo)) != 0))
                col = &x;
        QVERIFY2(col, qPrintable(tabella + u'.' + colonna));
        Riferimenti r = rif;
        r.anno = anno;
        Difetto d;
        QCOMPARE(valoreAmmesso(*col, comeValue(valore), comeValue(collegato), r, &d), ammesso);
        if (!ammesso) QVERIFY(!d.motivo.isEmpty());
    }

    // A country is written by its name and read back by it: the first row of the list that
    // bears the name (in name order), Italy for "ITALIA" (any case) or a blank name. A row
    // whose name reads back another (a second row of a name, another tool's row for Italy)
    // is refused, saying what the import would read.
    void paeseRiletto_data()
    {
        QTest::addColumn<qint64>("nazID");
        QTest::addColumn<QString>("motivo");   // "" accepted
        QTest::newRow("svizzera") << qint64(756) << QString();
        QTest::newRow("un paese in più") << qint64(9005) << QString();
        QTest::newRow("un'altra svizzera")
            << qint64(9001)
            << QStringLiteral("il file riporta il paese col suo nome, \"SVIZZERA\", che l'importazione rilegge come il paese n. 756 "
                              "dell'elenco, che ha lo stesso nome");
        QTest::newRow("italia") << qint64(9002)
                                << QStringLiteral("il file riporta il paese col suo nome, \"ITALIA\", che l'importazione rilegge come l'Italia");
        QTest::newRow("italia minuscola")
            << qint64(9003) << QStringLiteral("il file riporta il paese col suo nome, \"Italia\", che l'importazione rilegge come l'Italia");
        QTest::newRow("senza nome") << qint64(9004)
                                    << QStringLiteral("il file riporta il paese col suo nome, \"\", che l'importazione rilegge come l'Italia");
    }
    void paeseRiletto()
    {
        QFETCH(qint64, nazID);
        QFETCH(QString, motivo);
        // The rows another tool added, for this reading alone.
        QVERIFY(cn.exec(QStringLiteral("BEGIN")));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO Nazioni (nazID, nazDesc) VALUES (9001, 'SVIZZERA'), (9002, 'ITALIA'), "
                                       "(9003, 'Italia'), (9004, ''), (9005, 'ATLANTIDE')")));
        Riferimenti r;
        DbError e;
        const bool letti = r.carica(cn, &e);
        QVERIFY(cn.exec(QStringLiteral("ROLLBACK")));
        QVERIFY2(letti, qPrintable(e.message));
        const Colonna *col = nullptr;
        for (const Colonna *x : colonneDi("ModRif", 2))
            if (qstrcmp(x->colonna, "nazID") == 0) col = x;
        QVERIFY(col);
        Difetto d;
        QCOMPARE(valoreAmmesso(*col, Value(nazID), Value(), r, &d), motivo.isEmpty());
        QCOMPARE(d.motivo, motivo);
    }

    // A value the judge lets through is one the writer writes exactly: every column of the
    // list written straight into its field × stored values of every kind, each written into
    // a column of each declared kind and read back, goes through the field's encoder
    // without a refusal and fills the field's width. (A verification without errors never
    // meets a refusal of the writer.)
    void ammessoEScritto()
    {
        const QList<Value> valori = {
            Value(), Value(0), Value(1), Value(2), Value(-1), Value(4), Value(5), Value(6), Value(21), Value(99),
            Value(123456789), Value(1234567890LL), Value(true), Value(false), Value(Currency()), Value(Currency::fromRaw(15000)),
            Value(Currency::fromRaw(125000)), Value(Currency::fromRaw(-10)), Value(Currency::fromRaw(100000000000LL)),
            Value(Currency::fromRaw(99999999990LL)), Value(Currency::fromRaw(10005)), Value(Currency::fromInt(4)), Value(4.5),
            Value(4.0), Value(1e20), Value(QString()), Value(QStringLiteral("150101")), Value(QStringLiteral("ABCDEF")),
            Value(QStringLiteral("R13")), Value(QStringLiteral("D5")), Value(QStringLiteral("0101")), Value(QString(61, u'x')),
            Value(QString(16, u'A')), Value(QString(17, u'A')), Value(QStringLiteral("Città")), Value(QStringLiteral("e\u0301")),
            Value(QStringLiteral("a\u0219b")), Value(QStringLiteral("AB\r\nC")), Value(QStringLiteral("1.5")), Value(QStringLiteral("  ")),
            Value(QDate(2025, 3, 7)), Value(QDate(99, 1, 1)), Value(QDate(100, 1, 1))};
        // Each column is read back from a column of the kind the program's table declares.
        const char *dichiarati[] = {"INTEGER", "CURRENCY", "YESNO", "DATETIME", "VARCHAR(70)", "REAL"};
        auto tipoDi = [&](const Colonna &c) {
            const QString t = cn.scalar(QStringLiteral("SELECT type FROM pragma_table_info('%1') WHERE name = '%2' COLLATE NOCASE")
                                            .arg(QLatin1String(c.tabella), QLatin1String(c.colonna)))
                                  .toString()
                                  .toUpper();
            for (int i = 0; i < 5; ++i)
                if (t.startsWith(QString::fromLatin1(dichiarati[i]).left(4))) return i;
            return 5;
        };
        QList<const Colonna *> dirette;
        QHash<const Colonna *, int> tipi;
        for (const Colonna &c : colonne()) {
            if (c.record < 0 || c.dominio != Dominio::Libero) continue;
            if (c.forma == Forma::Unita) continue;   // written with its quantity
            dirette << &c;
            tipi.insert(&c, tipoDi(c));
        }
        QVERIFY(dirette.size() > 100);
        QVERIFY(cn.exec(QStringLiteral("CREATE TEMP TABLE Giudizio (a INTEGER, b CURRENCY, c YESNO, d DATETIME, e VARCHAR(70), f REAL)")));
        Comando ins, sel;
        QVERIFY(ins.prepara(cn, QStringLiteral("INSERT INTO Giudizio VALUES (?, ?, ?, ?, ?, ?)")));
        QVERIFY(sel.prepara(cn, QStringLiteral("SELECT a, b, c, d, e, f FROM Giudizio")));
        int ammessi = 0, rifiutati = 0;
        for (const Value &v : valori) {
            QVERIFY(cn.exec(QStringLiteral("DELETE FROM Giudizio")));
            QVERIFY(ins.eseguiUna({v, v, v, v, v, v}));
            QVERIFY(sel.esegui({}));
            QVERIFY(sel.prossima());
            for (const Colonna *c : dirette) {
                const Value letto = sel.valore(tipi.value(c));
                if (!valoreAmmesso(*c, letto, Value(), rif, nullptr)) {
                    ++rifiutati;
                    continue;
                }
                ++ammessi;
                scrittura::Riga r(QByteArray("XX;"));
                int larghezza = c->larghezza;
                switch (c->forma) {
                case Forma::Testo: r.testo(letto, c->larghezza); break;
                case Forma::Codice: r.codice(letto, c->larghezza); break;
                case Forma::Numero: r.numero(letto, c->larghezza); break;
                case Forma::Quantita: r.quantita(letto); larghezza = LarghezzaQuantita; break;
                case Forma::Data: r.data(letto); larghezza = LarghezzaData; break;
                case Forma::Flag: r.flag(letto); larghezza = LarghezzaFlag; break;
                default: QFAIL("forma senza codificatore");
                }
                const QString dove = QStringLiteral("%1.%2 (%3): %4")
                                         .arg(QLatin1String(c->tabella), QLatin1String(c->colonna),
                                              QLatin1String(dichiarati[tipi.value(c)]), letto.toString());
                QVERIFY2(r.campoFuori == 0, qPrintable(dove + QStringLiteral(" ammesso ma rifiutato dal codificatore: ") + r.motivoFuori));
                QVERIFY2(r.b.size() == 3 + larghezza + 1, qPrintable(dove + QStringLiteral(" scritto in ") + QString::fromLatin1(r.b)));
            }
            while (sel.prossima()) {}
        }
        QVERIFY(ammessi > 1000);
        QVERIFY(rifiutati > 1000);
    }

    // The judge lets a text through only when the reader gives it back: for every stored
    // column the layout writes into a text or code field, a text the field can hold is
    // accepted exactly when the field, written and read again, holds it but for the blanks
    // on its right (the field's filling). A blank before a C.A.P., a name or a code is
    // refused in every such field, found from the reader's own rule, not field by field.
    void ammessoERiletto()
    {
        const QStringList testi = {QStringLiteral("ABC"), QStringLiteral(" 2412"), QStringLiteral("2412 "), QStringLiteral(" A"),
                                   QStringLiteral("A  B"), QStringLiteral("   "), QString(), QStringLiteral("  X  "), QStringLiteral("X")};
        int campi = 0, spazi = 0;
        for (const Colonna &c : colonne()) {
            if (c.record < 0 || c.campo == 0 || (c.forma != Forma::Testo && c.forma != Forma::Codice) || c.dominio != Dominio::Libero)
                continue;
            ++campi;
            const Campo &f = tracciato::campi(c.record).at(c.campo - 1);
            for (const QString &t : testi) {
                if (t.size() > f.larghezza) continue;
                const Value v = t.isNull() ? Value() : Value(t);
                scrittura::Riga r(QByteArray("XX;"));
                if (c.forma == Forma::Testo) r.testo(v, f.larghezza);
                else r.codice(v, f.larghezza);
                lettura::Lettore l;
                l.impostaRiga(r.b);
                l.setPosizione(4);
                const QString riletto = l.leggiTesto(f.larghezza);
                const bool torna = riletto == testoNelCampo(QStringView(t));
                const QString dove = QStringLiteral("%1.%2 \"%3\"").arg(QLatin1String(c.tabella), QLatin1String(c.colonna), t);
                QVERIFY2(valoreAmmesso(c, v, Value(), rif, nullptr) == torna, qPrintable(dove));
                spazi += torna ? 0 : 1;
            }
        }
        QVERIFY(campi > 60);
        QVERIFY(spazi >= 2 * campi);
    }

    // A value beyond the fixed point's range is never wrapped round, and a text in a
    // quantity column is never read as 0.
    void valoriDelFileIntatti()
    {
        QVERIFY(cn.exec(QStringLiteral("CREATE TABLE Prova (q CURRENCY, f YESNO)")));
        QVERIFY(cn.exec(QStringLiteral("INSERT INTO Prova VALUES (1e20, 'abc'), ('abc', 1)")));
        Comando c;
        QVERIFY(c.prepara(cn, QStringLiteral("SELECT q, f FROM Prova ORDER BY rowid")));
        QVERIFY(c.esegui({}));
        QVERIFY(c.prossima());
        QCOMPARE(c.valore(0).type(), Value::Type::Double);
        QCOMPARE(c.valore(1).type(), Value::Type::Text);
        QVERIFY(c.prossima());
        QCOMPARE(c.valore(0).type(), Value::Type::Text);
        QCOMPARE(c.valore(1).toBool(), true);
        const Colonna *q = colonneDi("SezRif").at(8);
        QCOMPARE(QByteArray(q->colonna), QByteArray("qtaProd"));
        QVERIFY(!valoreAmmesso(*q, Value(1e20), Value(), rif, nullptr));
    }

    // Every field of every record refuses the texts its layout does not allow, with its
    // own number.
    void campiRifiutati()
    {
        int provati = 0;
        for (int tipo = 0; tipo < NumeroRecord; ++tipo) {
            const QByteArray base = rigaNeutra(tipo);
            for (const Campo &c : campi(tipo)) {
                if (c.numero <= 4) continue;
                QList<QByteArray> cattivi;
                switch (c.forma) {
                case Forma::Numero: cattivi << QByteArray(c.larghezza - 1, '0') + 'x' << QByteArray(c.larghezza, ' '); break;
                case Forma::Flag: cattivi << "2" << " "; break;
                case Forma::Data: cattivi << "20251345" << "2025013 " << "abcdefgh"; break;
                case Forma::Quantita:
                    cattivi << "X007216,756" << "0006c45,352" << "\xC4" "001244,172" << "0000 12,500" << "-000012,500" << "0000012.500";
                    break;
                case Forma::Unita: cattivi << "7" << "-" << "0" << " "; break;
                case Forma::Codice:
                    if (c.dominio == Dominio::CodiceRifiuto) cattivi << "ABCDEF" << "-10111" << "999999" << "10111 " << "      ";
                    else if (c.dominio == Dominio::Nazione) cattivi << QByteArray("BOLInIA").leftJustified(20, ' ');
                    else if (c.dominio == Dominio::OperazioniR) cattivi << QByteArray("R1,R14").leftJustified(50, ' ');
                    else if (c.dominio == Dominio::OperazioniD) cattivi << QByteArray("D1,d2").leftJustified(50, ' ');
                    else if (c.dominio == Dominio::Valori) cattivi << QByteArray("+0-E").left(c.larghezza);
                    break;
                case Forma::Fisso: cattivi << QByteArray(c.larghezza, '9'); break;
                case Forma::Testo: break;
                }
                for (const QByteArray &cattivo : cattivi) {
                    QByteArray riga = base;
                    riga.replace(c.posizione - 1, c.larghezza, cattivo.leftJustified(c.larghezza, ' ').left(c.larghezza));
                    if (riga == base) continue;
                    DifettoCampo d;
                    const QByteArray descr = QByteArray(nomeRecord(tipo)) + " campo " + QByteArray::number(c.numero) + " \"" + cattivo + '"';
                    QVERIFY2(!rigaAmmessa(tipo, riga, rif, &d), descr.constData());
                    QVERIFY2(d.numero == c.numero, descr.constData());
                    QVERIFY(descriviDifetto(tipo, d).contains(QStringLiteral("campo n. %1").arg(c.numero)));
                    ++provati;
                }
            }
        }
        QVERIFY(provati > 500);
    }

    // Fields that depend on another of their line.
    void campiLegati()
    {
        // A zero quantity keeps the unit 0; a TE module writes 0 where an RT writes its own.
        QByteArray ib = rigaNeutra(IB);
        ib.replace(campi(IB).at(7).posizione - 1, 11, "0000000,000");
        ib.replace(campi(IB).at(8).posizione - 1, 1, "0");
        QVERIFY(rigaAmmessa(IB, ib, rif, nullptr));
        // What a field may hold by the line's kind (a TE module's zeros, a CR row's blank
        // position, an empty slot's letter, another section's category) is the file check's:
        // it reads the declaration and writes it back (tests/import/tst_ritorno.cpp).
        QByteArray ic = rigaNeutra(IC);
        ic.replace(49 - 1, 2, "TE");
        DifettoCampo d;
        QVERIFY(rigaAmmessa(IC, ic, rif, &d));
        // Dates: a real day or blanks.
        QByteArray aa = rigaNeutra(AA);
        aa.replace(316 - 1, 8, "        ");
        QVERIFY(rigaAmmessa(AA, aa, rif, nullptr));
        aa.replace(316 - 1, 8, "20250229");
        QVERIFY(!rigaAmmessa(AA, aa, rif, &d));
        QCOMPARE(d.numero, 25);
        aa.replace(316 - 1, 8, "20240229");
        QVERIFY(rigaAmmessa(AA, aa, rif, nullptr));
        // The import reads the years 100-9999: a year before is refused, never read as
        // no date.
        aa.replace(316 - 1, 8, "00500101");
        QVERIFY(!rigaAmmessa(AA, aa, rif, &d));
        QCOMPARE(d.numero, 25);
        aa.replace(316 - 1, 8, "01000101");
        QVERIFY(rigaAmmessa(AA, aa, rif, nullptr));
        // Operation lists: each once, without zeros on the left.
        QByteArray au = rigaNeutra(AU);
        const Campo r = campi(AU).at(11);
        QCOMPARE(r.dominio, Dominio::OperazioniR);
        // Blanks around an item are read (the export writes none: a normal form).
        for (const auto &[elenco, ammesso] : {std::pair{"R1,R3,R13", true}, std::pair{"R13", true}, std::pair{"R1,R1", false},
                                              std::pair{"R01", false}, std::pair{"R1,", false}, std::pair{",R1", false},
                                              std::pair{"R1, R3", true}, std::pair{" R13 , R1", true}, std::pair{"R1, ,R3", false},
                                              std::pair{"R0", false}, std::pair{"D1", false}, std::pair{"R 1", false}}) {
            au.replace(r.posizione - 1, r.larghezza, QByteArray(elenco).leftJustified(r.larghezza, ' '));
            QVERIFY2(rigaAmmessa(AU, au, rif, nullptr) == ammesso, elenco);
        }
    }

    // The key a line shares with the line before it comes from its fields: the declaration's
    // (year, fiscal code, export id), and what a line below a sheet repeats of it.
    void chiaviDaiCampi()
    {
        QCOMPARE(posizioneChiave(), 4);
        QCOMPARE(chiaveDichiarazione(), 37);
        const QHash<int, int> attese = {{AA, ChiaveNessuna}, {AB, 37}, {BA, 37}, {BB, 49}, {BC, 49}, {BD, 49}, {BE, 49},
                                        {DA, 37}, {DB, 49}, {RA, 37}, {RB, 44}, {RC, 44}, {RD, 44}, {RE, 44}, {RF, 44},
                                        {VC, 37}, {VD, 41}, {VE, 41}, {VF, 41}, {VG, 41}, {VH, 41}, {AU, 37}, {AR, 37},
                                        {MA, ChiaveMateriali}};
        for (int tipo = 0; tipo < NumeroRecord; ++tipo)
            QCOMPARE(chiaveRecord(tipo), attese.value(tipo, ChiaveImballaggi));
        // The materials of a section share its sheet's lines' key; those of TRA only through
        // the first digit of the category.
        QStringList sezioni;
        for (const SezioneMateriali &m : materiali()) sezioni << QStringLiteral("%1:%2").arg(QString::fromLatin1(m.sezione)).arg(m.chiave);
        QCOMPARE(sezioni.join(u' '), QStringLiteral("RIF:37 IMB:-1 TRA:43 AUT:41 ROT:41 FRA:41"));
        // What a reader reads of a whole line: every field with a stored column holds a value
        // of the row (Dato), the declarant (AA's codFisc) or the line's kind (read first).
        for (const Colonna &c : colonne()) {
            if (c.record < 0 || c.campo == 0) continue;
            const Ruolo r = campi(c.record).at(c.campo - 1).ruolo;
            QVERIFY2(r == Ruolo::Dato || r == Ruolo::Genere || (c.record == AA && r == Ruolo::Dichiarante),
                     qPrintable(QStringLiteral("%1.%2").arg(QString::fromLatin1(c.tabella), QString::fromLatin1(c.colonna))));
        }
    }

    // The names of the modules' kinds are the texts the records' kind fields write.
    void nomiDeiGeneri()
    {
        int confrontati = 0;
        for (int tipo = 0; tipo < NumeroRecord; ++tipo) {
            const Campo *g = campoDi(tipo, Ruolo::Genere);
            if (!g || !g->generi) continue;
            const char *tabella = nullptr;
            for (const Colonna &c : colonne())
                if (c.record == tipo && !tabella) tabella = c.tabella;
            if (!tabella || qstrncmp(tabella, "Mod", 3) != 0) continue;
            const QList<QByteArray> testi = QByteArray(g->valori).split('|'), generi = QByteArray(g->generi).split('|');
            for (int k = 0; k < testi.size(); ++k, ++confrontati)
                QCOMPARE(nomeGenereModulo(tabella, generi.at(k).toLongLong()).toByteArray(), testi.at(k));
        }
        QVERIFY(confrontati >= 10);
        QCOMPARE(nomeGenereModulo("ModRif", 4).toByteArray(), QByteArray("MG"));
        QCOMPARE(nomeGenereModulo("ModRif", 5).toByteArray(), QByteArray("RE"));
        QVERIFY(nomeGenereModulo("ModRif", 6).isEmpty());
        QVERIFY(nomeGenereModulo("ModInt", 3).isEmpty());
        QVERIFY(nomeGenereModulo("ModVfu", 0).isEmpty());
    }

    // One reading of an operation code and of a list of them.
    void operazioni()
    {
        for (const auto &[codice, lettera, numero] :
             {std::tuple{"R1", 'R', 1}, std::tuple{"R13", 'R', 13}, std::tuple{"D15", 'D', 15}, std::tuple{"D1", 'D', 1},
              std::tuple{"R14", char(0), 0}, std::tuple{"D16", char(0), 0}, std::tuple{"R0", char(0), 0}, std::tuple{"R01", char(0), 0},
              std::tuple{"r1", char(0), 0}, std::tuple{"R", char(0), 0}, std::tuple{"R1 ", char(0), 0}, std::tuple{" R1", char(0), 0},
              std::tuple{"X1", char(0), 0}, std::tuple{"R+1", char(0), 0}, std::tuple{"R100", char(0), 0}, std::tuple{"", char(0), 0}}) {
            char l = 0;
            QCOMPARE(operazioneDi(QByteArrayView(codice), &l), numero);
            if (numero) QCOMPARE(l, lettera);
            char k = 0;
            QCOMPARE(operazioneDi(QStringView(QString::fromLatin1(codice)), &k), numero);
        }
        for (const auto &[elenco, operazioni, valido, ripetuta] :
             {std::tuple{"R1,R3,R13", (1u << 1) | (1u << 3) | (1u << 13), true, ""}, std::tuple{" R13 , R1 ", (1u << 1) | (1u << 13), true, ""},
              std::tuple{"", 0u, true, ""}, std::tuple{"   ", 0u, true, ""}, std::tuple{"R1,R1", 1u << 1, false, "R1"},
              std::tuple{"R1,", 1u << 1, false, ""}, std::tuple{"D2,R4", 1u << 4, false, ""},
              std::tuple{"Rx,R2,R2", 1u << 2, false, ""}}) {
            const ElencoOperazioni e = leggiElencoOperazioni(elenco, 'R');
            QCOMPARE(e.operazioni, operazioni);
            QCOMPARE(e.valido, valido);
            QCOMPARE(e.ripetuta, QByteArray(ripetuta));
        }
    }

    // A control character is refused, and the refusal quotes it as its code, never raw.
    void carattereDiControllo()
    {
        QByteArray aa = rigaNeutra(AA);
        const Campo &nome = campi(AA).at(campoDellaColonna(AA, "SezAnag", "ragSoc") - 1);
        aa.replace(nome.posizione - 1, 4, QByteArray("AB\x1B" "C"));
        DifettoCampo d;
        QVERIFY(!rigaAmmessa(AA, aa, rif, &d));
        QCOMPARE(d.numero, int(nome.numero));
        const QString testo = descriviDifetto(AA, d);
        QVERIFY2(testo.contains(QStringLiteral("trovato \"AB\\x1BC")), qPrintable(testo));
        QVERIFY(!testo.contains(QChar(0x1B)));
        QCOMPARE(leggibile(QByteArray("a\x01\x7F\xE8")), QStringLiteral("a\\x01\\x7Fè"));
    }
};

QTEST_GUILESS_MAIN(TestTracciato)
#include "tst_tracciato.moc"
