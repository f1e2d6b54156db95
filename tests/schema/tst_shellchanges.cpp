// A database that another tool has opened and changed is still read correctly by the
// program. While the program has the file open, the standard sqlite3 shell adds a
// firm (its fiscal code in lower case), municipalities (one with an accented
// initial) and a declaration; the program then finds the firm by its code whatever
// the case, finds the municipalities with the combo's search and lists them in
// Italian order ("È" with "E"), and reads the declaration's values as its own.
#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include "fixture.h"
#include "sqliteShell.h"
#include "comboCom.h"
#include "dbClass.h"
#include "lookups.h"
#include "mainStartup.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "qubClass.h"
#include "recordset.h"

namespace {
// What a user types into the shell: SQL text with its own literals.
const char *const kShellChanges =
    "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap) "
    "VALUES ('bncgnn70a01f205x', 'L''ÉTOILE S.R.L.', '58', '91', 'VIA DELL''ORSO', '1', '00118');\n"
    "INSERT INTO Ditte (codFisc, ragSoc) VALUES ('02345670123', '100% RICICLO S.P.A.'), ('03456780124', 'èco srl');\n"
    "INSERT INTO Comuni (prvIstat, comIstat, comDesc, comCap, comCCIAA) VALUES "
    "(58, 990, 'ERBUSCO', '00190', 58), (58, 991, 'ÈRBANO', '00191', 58), (58, 992, 'ERBA', '00192', 58);\n"
    "INSERT INTO SezAnag (saAnno, codFisc, ragSoc, prvIstat, comIstat, via, civico, saExp, saDataComp) "
    "VALUES (2025, 'bncgnn70a01f205x', 'L''ÉTOILE S.R.L.', 58, 991, 'VIA DELL''ORSO', '1', 1, '2025-03-31');\n";

QString joined(Recordset &rs)
{
    QStringList l;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) l << rs.field(0).toString();
    return l.join(QLatin1Char('|'));
}
} // namespace

class TstShellChanges : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<qubClass> q_;
    std::unique_ptr<dbClass> d_;

private slots:
    void initTestCase()
    {
        if (sqliteshell::binary().isEmpty()) QSKIP("the sqlite3 shell is not installed");
        QVERIFY(dir_.isValid());
        path_ = fixture::makeDb(dir_.path());
        q_ = std::make_unique<qubClass>(dir_.path());
        q_->setWriteOnRelease(false);
        d_ = std::make_unique<dbClass>(*q_);
        d_->qubDbFilename = path_;
        QVERIFY(d_->openQubDb());
        ::qub = q_.get();
        ::db = d_.get();
        // The program keeps its connection open while the shell changes the file.
        const auto a = sqliteshell::run(path_, QString::fromUtf8(kShellChanges));
        QVERIFY2(a.ok(), qPrintable(a.err));
        QVERIFY(d_->qubDbOpened());
    }
    void cleanupTestCase()
    {
        ::db = nullptr;
        ::qub = nullptr;
        d_.reset();
        q_.reset();
    }

    // The firm the shell added is the register's: found by its code in capitals (as
    // the program types it) and as stored, and never added a second time.
    void firmFoundWhateverTheCase_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("capitals") << "BNCGNN70A01F205X";
        QTest::newRow("as stored") << "bncgnn70a01f205x";
        QTest::newRow("mixed") << "BncGnn70A01f205X";
    }
    void firmFoundWhateverTheCase()
    {
        QFETCH(QString, code);
        modalClass m;
        QCOMPARE(m.getDitta(Value(code)), modalClass::Ricerca::Trovata);
        QCOMPARE(m.CodiceFiscale().toString(), QStringLiteral("bncgnn70a01f205x"));
        QCOMPARE(m.ragioneSociale().toString(), QStringLiteral("L'ÉTOILE S.R.L."));
        QCOMPARE(m.istatProvincia().type(), Value::Type::Long); // typed '58' in the shell
        QCOMPARE(m.istatProvincia().toLong(), qint64(58));
        QCOMPARE(m.via().toString(), QStringLiteral("VIA DELL'ORSO"));
        QVERIFY(m.prefisso().isNull());

        // Saving the same firm typed in capitals finds it and adds nothing.
        modalClass w;
        modalClass::Ditta altra;
        altra.codFisc = Value(code.toUpper());
        altra.ragSoc = Value("ALTRO NOME");
        QVERIFY(w.salvaDitta(altra, 0));
        QCOMPARE(d_->qubCnn.scalar("SELECT count(*) FROM Ditte").toLong(), qint64(3));
        const auto a = sqliteshell::run(path_, QStringLiteral("SELECT count(*) FROM Ditte WHERE codFisc = 'BNCGNN70A01F205X';"));
        QVERIFY2(a.ok(), qPrintable(a.err));
        QCOMPARE(a.lines(), QStringList{QStringLiteral("1")});
    }

    // The municipality combo finds the shell's rows by the typed beginning (plain
    // letters: the accent and the case are ignored) and lists them in Italian order.
    void comboFindsTheNewMunicipalities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("oneMatch");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("code");     // of the selected entry
        QTest::newRow("several, È among the E") << "erb" << false << "ERBA|ÈRBANO|ERBUSCO" << 58992;
        QTest::newRow("typed without the accent") << "erbano" << true << "ÈRBANO" << 58991;
        QTest::newRow("the last") << "erbu" << true << "ERBUSCO" << 58990;
    }
    void comboFindsTheNewMunicipalities()
    {
        QFETCH(QString, typed);
        QFETCH(bool, oneMatch);
        QFETCH(QString, list);
        QFETCH(int, code);
        ScriptedMessages msgs;
        comboCom c;
        c.dropDownDelay = 1000000; // the list is read here, not opened
        QTest::keyClicks(c.comboBox(), typed); // plain letters, shown as capitals
        bool modified = false;
        QCOMPARE(c.Match(modified), oneMatch);
        QVERIFY(msgs.boxes().isEmpty());
        QStringList shown;
        for (int i = 0; i < c.ListCount(); ++i) shown << c.comboBox()->itemText(i);
        QCOMPARE(shown.join(QLatin1Char('|')), list);
        QCOMPARE(c.Value(), code);
        QCOMPARE(c.Sigla(), QStringLiteral("RM"));
        QCOMPARE(c.Provincia(), QStringLiteral("ROMA"));
    }

    // The declaration the shell added reads as the program's own: its place through
    // the look-ups, the flag written 1 as Yes, the date as a date, defaults in place.
    void declarationReadsBack()
    {
        const qint64 saID = d_->qubCnn.scalar("SELECT max(saID) FROM SezAnag").toLong();
        QVERIFY(saID > 0);
        QCOMPARE(testoDichiarazione(*d_, int(saID)), QStringLiteral("L'ÉTOILE S.R.L. - U. L.: VIA DELL'ORSO 1 ÈRBANO (RM)"));
        const auto place = d_->comuneDaIstat(Value(58), Value(991));
        QVERIFY(place.has_value());
        QCOMPARE((*place)[0], QStringLiteral("ÈRBANO"));
        QCOMPARE((*place)[1], QStringLiteral("00191"));
        Recordset rs = d_->qubRs(QStringLiteral("SELECT * FROM SezAnag WHERE (saID = ?)"), {Value(saID)},
                                 Recordset::Optimistic, QStringLiteral("SezAnag"), QStringLiteral("saID"));
        QVERIFY(rs.isOpen() && !rs.EOF_());
        QCOMPARE(rs.field("saExp").type(), Value::Type::Bool);
        QVERIFY(rs.field("saExp").toBool());
        QCOMPARE(rs.field("saDataComp").toDateTime().date(), QDate(2025, 3, 31));
        QCOMPARE(rs.field("ExpID").toLong(), qint64(0));
        QCOMPARE(rs.field("msQta01").toCurrency().raw, qint64(0));
        QCOMPARE(rs.field("msUmi01").toLong(), qint64(1));
        // And the program can change it: the row is found by its key.
        QVERIFY(rs.setField("ragSoc", Value("L'ÉTOILE S.R.L. IN LIQUIDAZIONE")));
        QVERIFY2(rs.Update(), qPrintable(rs.lastError().message));
        const auto a = sqliteshell::run(path_, QStringLiteral("SELECT ragSoc FROM SezAnag WHERE saID = %1;").arg(saID));
        QVERIFY2(a.ok(), qPrintable(a.err));
        QCOMPARE(a.lines(), QStringList{QStringLiteral("L'ÉTOILE S.R.L. IN LIQUIDAZIONE")});
    }

    // The recordset's Find, Filter and Sort compare in Italian, whatever the column
    // declares.
    void recordsetComparesInItalian()
    {
        Recordset rs;
        QVERIFY(rs.open(d_->qubCnn, QStringLiteral("SELECT comDesc, comIstat FROM Comuni WHERE (prvIstat = 58 AND comIstat >= 990) ORDER BY comIstat")));
        QCOMPARE(joined(rs), QStringLiteral("ERBUSCO|ÈRBANO|ERBA"));
        rs.Sort(QStringLiteral("comDesc"));
        QCOMPARE(joined(rs), QStringLiteral("ERBA|ÈRBANO|ERBUSCO"));
        rs.MoveFirst();
        QVERIFY(rs.Find(QStringLiteral("comDesc"), Value("erbano")));
        QCOMPARE(rs.field("comIstat").toLong(), qint64(991));
        rs.Filter(QStringLiteral("comDesc"), Value("Èrbano"));
        QCOMPARE(rs.RecordCount(), 1);
    }

    // Where the Italian comparison lives now: in the statement that names ITA. The
    // column's own collation (NOCASE) folds the case of codes, which is all a code
    // needs, and the shell answers those look-ups alike.
    void italianOrderAndCodeLookups_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("param");
        QTest::addColumn<QString>("result");     // first column of every row, joined by |
        QTest::addColumn<bool>("sameInShell");   // a statement without ITA answers alike there
        QTest::newRow("è sorts with e: ORDER BY ... COLLATE ITA")
            << "SELECT comDesc FROM Comuni WHERE (comDesc LIKE ?) ORDER BY comDesc COLLATE ITA" << "erb%"
            << "ERBA|ÈRBANO|ERBUSCO" << false;
        QTest::newRow("the column's own order puts È last")
            << "SELECT comDesc FROM Comuni WHERE (prvIstat = 58 AND comIstat >= ?) ORDER BY comDesc" << "990"
            << "ERBA|ERBUSCO|ÈRBANO" << true;
        QTest::newRow("small è among the capitals: COLLATE ITA")
            << "SELECT ragSoc FROM Ditte ORDER BY ragSoc COLLATE ITA" << QString()
            << "100% RICICLO S.P.A.|èco srl|L'ÉTOILE S.R.L." << false;
        QTest::newRow("the column's own order puts è last")
            << "SELECT ragSoc FROM Ditte ORDER BY ragSoc" << QString()
            << "100% RICICLO S.P.A.|L'ÉTOILE S.R.L.|èco srl" << true;
        QTest::newRow("accents ignored where the statement says so")
            << "SELECT comDesc FROM Comuni WHERE (comDesc = ? COLLATE ITA)" << "erbano" << "ÈRBANO" << false;
        QTest::newRow("but not by the column")
            << "SELECT comDesc FROM Comuni WHERE (comDesc = ?)" << "erbano" << "" << true;
        QTest::newRow("fiscal code ABC finds abc")
            << "SELECT codFisc FROM Ditte WHERE (CodFisc = ?)" << "BNCGNN70A01F205X" << "bncgnn70a01f205x" << true;
        QTest::newRow("province abbreviation")
            << "SELECT prvDesc FROM Province WHERE (prvSigla = ?)" << "rm" << "ROMA" << true;
        QTest::newRow("operation code")
            << "SELECT codAlfa FROM Codici WHERE (codType = 1 AND codAlfa = ?)" << "r13" << "R13" << true;
        QTest::newRow("Reg. (CE) code")
            << "SELECT crcCod FROM CodRegCE WHERE (crcCod = ?)" << "gc010" << "GC010" << true;
        QTest::newRow("name with % as typed")
            << "SELECT ragSoc FROM Ditte WHERE (ragSoc = ?)" << "100% riciclo s.p.a." << "100% RICICLO S.P.A." << true;
        QTest::newRow("apostrophe as typed")
            << "SELECT comDesc FROM Comuni WHERE (comDesc = ?)" << "l'aquila" << "L'AQUILA" << true;
    }
    void italianOrderAndCodeLookups()
    {
        QFETCH(QString, sql);
        QFETCH(QString, param);
        QFETCH(QString, result);
        QFETCH(bool, sameInShell);
        const Params params = sql.contains(QLatin1Char('?')) ? Params{Value(param)} : Params{};
        Recordset rs;
        QVERIFY2(rs.open(d_->qubCnn, sql, params), qPrintable(rs.lastError().message));
        QCOMPARE(joined(rs), result);
        if (!sameInShell) return;
        // The shell binds the same value through its own parameter command.
        QString literal = param;
        literal.replace(QLatin1Char('\''), QLatin1String("''"));
        const QString script = (params.isEmpty() ? QString() : QStringLiteral(".parameter set ?1 \"'%1'\"\n").arg(literal))
                             + sql + QLatin1Char(';');
        const auto a = sqliteshell::run(path_, script);
        QVERIFY2(a.ok(), qPrintable(a.err));
        QCOMPARE(a.lines().join(QLatin1Char('|')), result);
    }

    // The look-ups of the program answer for codes typed in small letters.
    void lookupsIgnoreTheCaseOfCodes()
    {
        QVERIFY(esisteRegCE(QStringLiteral("gc010")));
        QVERIFY(!esisteRegCE(QStringLiteral("gc011")));
        modalClass m;
        QCOMPARE(m.getRifiuto(Value("150110")), modalClass::Ricerca::Trovata);
        QVERIFY(m.Pericoloso);
    }
};

QTEST_MAIN(TstShellChanges)
#include "tst_shellchanges.moc"
