// The tables of a new database of the year: names, the relations of the declaration
// tree, indexes under every relation, column conventions (types, collations, defaults,
// quantity/unit pairs) and the queries the program runs against them.
#include <QtTest>
#include <QSet>
#include <sqlite3.h>
#include "schemadb.h"
#include "sqldb.h"

namespace {
// Lower-case spellings, because holdsRequired folds the table names it is given before looking
// these up. Order matters: callers ask for the first N entries, so sezimb has to stay last for a
// count of ten to mean the list without it. A name inserted before it would silently change what
// both counts require.
const QStringList kRequiredCurrent = {QStringLiteral("attivita"), QStringLiteral("codici"), QStringLiteral("comuni"),
                                      QStringLiteral("config"), QStringLiteral("ditte"), QStringLiteral("sezanag"),
                                      QStringLiteral("sezint"), QStringLiteral("sezraee"), QStringLiteral("sezrif"),
                                      QStringLiteral("sezvfu"), QStringLiteral("sezimb")};

// Text columns compared with "=", joined, grouped or kept unique: codes and names.
const QSet<QString> kNoCaseColumns = {
    QStringLiteral("codFisc"), QStringLiteral("rifCod"), QStringLiteral("Codice"), QStringLiteral("codAlfa"),
    QStringLiteral("attIstat"), QStringLiteral("attCod"), QStringLiteral("regCE"), QStringLiteral("crcCod"),
    QStringLiteral("prvSigla"), QStringLiteral("rifClass"), QStringLiteral("ragSoc"), QStringLiteral("saCognome"),
    QStringLiteral("saNome"), QStringLiteral("prvDesc"), QStringLiteral("comDesc"), QStringLiteral("nazDesc")};

// How many of the first `needed` required names a list of tables holds (names compared in lower case).
bool holdsRequired(const QStringList &tables, int needed)
{
    // The set makes each lookup independent of the order and spelling of the list: SezImb and
    // sezimb both become sezimb. Tables that are not required are put in as well and simply never
    // asked for, so extra tables do not affect the answer.
    QSet<QString> have;
    for (const QString &t : tables) have.insert(t.toLower());
    // needed must lie between 0 and the length of kRequiredCurrent, since at() does not accept an
    // index past the end. With 10 the loop stops at index 9, sezvfu, and never looks for sezimb;
    // with 0 it would return true for any list.
    for (int i = 0; i < needed; ++i)
        if (!have.contains(kRequiredCurrent.at(i))) return false;
    return true;
}

// One column as SQLite reports it. decl is the declared type exactly as written in the schema, and
// dflt is the SQL text of the default expression rather than its value, so a default of zero is
// compared as the string "0".
struct ColumnInfo {
    QString name, decl, dflt, coll;
    bool notNull = false, pk = false, autoinc = false;
};
QList<ColumnInfo> columnsOf(SchemaDb &db, const QString &table)
{
    QList<ColumnInfo> out;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"), {table})) {
        ColumnInfo c;
        c.name = r[0].toString();
        c.decl = r[1].toString();
        c.notNull = r[2].toInt() != 0;
        c.dflt = r[3].toString();
        c.pk = r[4].toInt() != 0;
        // These start out null or zero so that the code after the call reads defined values
        // whatever the call reports; a null collation name then turns into an empty string, which
        // matches neither NOCASE nor BINARY in the convention test.
        const char *dt = nullptr, *cs = nullptr;
        int nn = 0, pk = 0, ai = 0;
        // "main" limits the lookup to the main database, leaving out temporary and attached ones.
        // The temporary byte arrays made by toUtf8 live until the end of this full expression,
        // which is long enough for the call.
        sqlite3_table_column_metadata(db.handle(), "main", table.toUtf8().constData(), c.name.toUtf8().constData(),
                                      &dt, &cs, &nn, &pk, &ai);
        // The text behind cs belongs to SQLite and lasts only until a later call on the
        // connection, so it is copied into a QString at once and the pointer is not kept.
        c.coll = QString::fromUtf8(cs ? cs : "");
        c.autoinc = ai != 0;
        out << c;
    }
    return out;
}

// The unit column paired with a quantity column, or empty when the name follows no pairing rule.
QString unitColumnFor(const QString &q)
{
    // Replaces the three letters qta and keeps the rest: qtaMod gives umiMod, qta191 gives umi191,
    // and plain qta gives umi. The match is case-sensitive, so a name such as msQta01 does not
    // stop here and goes on to the prefix list.
    if (q.startsWith(QLatin1String("qta"))) return QStringLiteral("umi") + q.mid(3);
    // A new family of prefixed quantity columns needs its prefix added here, or columnConventions
    // fails for it with an empty unit name. No entry is the beginning of another, so their order
    // has no effect.
    for (const char *p : {"msQta", "scRuQta", "scRiQta", "srQta", "intQta"}) {
        const QString pre = QString::fromLatin1(p);
        // Cuts Qta off the end of the prefix and puts Umi in its place. For msQta01 the prefix is
        // msQta, left(2) gives ms, and mid(5) gives 01, so the result is msUmi01.
        if (q.startsWith(pre)) return pre.left(pre.size() - 3) + QStringLiteral("Umi") + q.mid(pre.size());
    }
    return {};
}
} // namespace

// Every test opens a SchemaDb of its own, so one test can drop tables or insert rows without
// disturbing the next. Each checks ok() first, so a database that could not be built is reported
// with its own error instead of as a wrong count further on. Qt Test runs the private slots and
// feeds a slot from the one of the same name ending in _data.
class TestStructure : public QObject {
    Q_OBJECT
private slots:
    void tablesOfTheYear()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The full list, compared for equality: a missing table, an extra one or a name in
        // different case all fail. A table added to the schema must be entered here too, and if it
        // has a relation or an autonumber key the fixed counts in the tests below change with it.
        QStringList expected = {
            "Attivita", "CodRegCE", "Codici", "ComConv", "Comuni", "Config", "Ditte", "ModImb", "ModInt", "ModRaee",
            "ModRif", "ModVfu", "Nazioni", "Province", "RecImb", "RecModImb", "RecModRaee", "RecModVfu", "RecRaee",
            "RecRif", "RecVfu", "Rifiuti", "SaAut", "Setup", "SezAnag", "SezImb", "SezInt", "SezRaee", "SezRic",
            "SezRif", "SezVfu", "expTab"};
        QStringList got = db.tables();
        // Both lists go through the same case-sensitive sort, so neither the order written above
        // nor the order returned by tables() matters. Lower-case expTab ends up after all the
        // capitalised names in both.
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, expected);
    }

    // A current-year file needs all eleven required tables, a previous-year file the first ten.
    void requiredTables()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(holdsRequired(db.tables(), 11));
        QVERIFY(holdsRequired(db.tables(), 10));
        // Children go before their parents: RecModImb is joined to ModImb by mbID, and ModImb and
        // RecImb to SezImb by siID. None of these three is in kRequiredCurrent, so dropping them
        // does not change what holdsRequired answers.
        QVERIFY(db.exec(QStringLiteral("DROP TABLE RecModImb")) && db.exec(QStringLiteral("DROP TABLE ModImb"))
                && db.exec(QStringLiteral("DROP TABLE RecImb")));
        QVERIFY2(db.exec(QStringLiteral("DROP TABLE SezImb")), qPrintable(db.error()));
        // Only SezImb, the eleventh name, is now missing, so the two counts must part: eleven
        // fails and ten still passes. This also shows that holdsRequired can return false, which
        // the two checks before the drop could not.
        QVERIFY(!holdsRequired(db.tables(), 11));
        QVERIFY(holdsRequired(db.tables(), 10));
    }

    void configHasItsOneRowAndNothingElseIsFilled()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const auto r = db.rows(QStringLiteral("SELECT * FROM Config"));
        // The size checks come before the indexing on purpose. QCOMPARE leaves the test function
        // when it fails, so r[0] and r[0][1] are read only once the row and both of its columns
        // are known to exist.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].size(), 2);
        // Compared as text, so the zeros count: 2.1.0 would not match. A change to the value a new
        // database is created with must be made here as well.
        QCOMPARE(r[0][0].toString(), QStringLiteral("2.01.00"));
        QCOMPARE(r[0][1].toLongLong(), qint64(0));
        // Every table but Config has to be empty, lookup tables such as Province and Comuni
        // included. Default rows added to the schema for any of them would fail here, with the
        // table's name as the message.
        for (const QString &t : db.tables())
            if (t != QLatin1String("Config")) QVERIFY2(db.count(t) == 0, qPrintable(t));
    }

    // The relations are exactly those of the declaration tree, each cascading its deletes.
    void relationsAreTheTree()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Each relation becomes one line of text, so whole sets can be compared. A relation from
        // RecModImb to ModImb on mbID reads "RecModImb.mbID -> ModImb.mbID CASCADE"; the
        // comparison is case-sensitive.
        QSet<QString> expected, got;
        // The tree entry without a parent is a root and adds no relation. %2 is used on both
        // sides, which makes it a rule that the child's foreign-key column has the same name as
        // the parent's key.
        for (const TreeTable &t : treeTables())
            if (t.parent)
                expected << QStringLiteral("%1.%2 -> %3.%2 CASCADE").arg(QLatin1String(t.table), QLatin1String(t.parentKey), QLatin1String(t.parent));
        // Reads the relations from the database itself, going through all tables and not only
        // those of the tree, so a foreign key on a lookup table would show up as an unexpected
        // entry. The quoted column names are SQL keywords. A foreign key declared without naming
        // the parent's column has a null "to" and would not match.
        for (const QString &table : db.tables())
            for (const QVariantList &r : db.rows(QStringLiteral("SELECT \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list(?)"), {table}))
                got << QStringLiteral("%1.%2 -> %3.%4 %5").arg(table, r[1].toString(), r[0].toString(), r[2].toString(), r[3].toString());
        // The fixed count is needed beside the set comparison: if a table were lost from both the
        // tree and the schema, the two sets would still agree, and only this number would notice.
        QCOMPARE(got.size(), 19);
        QCOMPARE(got, expected);
        QVERIFY(db.rows(QStringLiteral("PRAGMA foreign_key_check")).isEmpty());
    }

    // Cascades and per-parent reads need an index led by every foreign-key column.
    void everyForeignKeyColumnLeadsAnIndex()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        int checked = 0;
        for (const QString &table : db.tables()) {
            QSet<QString> leading;
            // Collects the first column of each index of the table. Only position 0 counts,
            // because SQLite cannot seek on a later column alone: an index on (rifCod, vfuID)
            // would not help a lookup by vfuID.
            for (const QVariantList &ix : db.rows(QStringLiteral("SELECT name FROM pragma_index_list(?)"), {table})) {
                const auto first = db.rows(QStringLiteral("SELECT name FROM pragma_index_info(?) WHERE seqno = 0"), {ix[0]});
                // Names are folded to lower case here and in the check below, since SQLite ignores
                // case in column names and the index and the foreign key may spell the same column
                // differently.
                if (!first.isEmpty()) leading << first[0][0].toString().toLower();
            }
            for (const QVariantList &fk : db.rows(QStringLiteral("SELECT \"from\" FROM pragma_foreign_key_list(?)"), {table})) {
                QVERIFY2(leading.contains(fk[0].toString().toLower()), qPrintable(table + "." + fk[0].toString() + " has no index"));
                ++checked;
            }
        }
        // Guards against a test that passes by checking nothing: if the foreign keys were gone,
        // the inner loop would never run. The number is the same 19 that relationsAreTheTree
        // expects.
        QCOMPARE(checked, 19);
    }

    // Column conventions everywhere: known declared types, which the data layer maps to
    // the right kind; codes and names compared without case (SQLite's own NOCASE), the
    // other texts BINARY, never a collation of the program's; flags never Null and
    // false by default; quantities 0 by default, each with its unit column; autonumber
    // keys in the tree.
    void columnConventions()
    {
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
        // The keys that must be autonumbers, written as Table.column in the schema's exact case.
        // expTab is not part of the declaration tree but has an autonumber key too, so it is added
        // by hand.
        QSet<QString> treeKeys;
        for (const TreeTable &t : treeTables()) treeKeys << QStringLiteral("%1.%2").arg(QLatin1String(t.table), QLatin1String(t.key));
        treeKeys << QStringLiteral("expTab.expID");
        int autoKeys = 0, noCase = 0;
        for (const QString &table : db.tables()) {
            const QList<ColumnInfo> cols = columnsOf(db, table);
            // All names are gathered before any column is checked, because a quantity's unit
            // column may be declared after the quantity itself.
            QSet<QString> names;
            for (const ColumnInfo &c : cols) names << c.name;
            for (const ColumnInfo &c : cols) {
                const QString where = table + "." + c.name + " " + c.decl;
                const ColumnKind kind = columnKindFromDecl(c.decl.toUtf8().constData());
                // Each branch ties one declared type to the kind that columnKindFromDecl must
                // return for it. VARCHAR needs a length in digits and nothing around it, so
                // VARCHAR(16) is accepted and a bare VARCHAR falls through to the failure at the
                // end.
                if (varchar.match(c.decl).hasMatch() || c.decl == QLatin1String("TEXT")) {
                    QVERIFY2(kind == ColumnKind::Text, qPrintable(where));
                    // The lookup uses the exact spelling, so codFisc is found and CodFisc would
                    // not be. A new code or name column has to be entered in kNoCaseColumns,
                    // otherwise BINARY is expected of it.
                    const QString expected = kNoCaseColumns.contains(c.name) ? QStringLiteral("NOCASE") : QStringLiteral("BINARY");
                    QVERIFY2(c.coll == expected, qPrintable(where + " collates " + c.coll + ", not " + expected));
                    if (c.coll == QLatin1String("NOCASE")) ++noCase;
                } else if (c.decl == QLatin1String("YESNO")) {
                    QVERIFY2(kind == ColumnKind::YesNo, qPrintable(where));
                    // NOT NULL goes with the default because the queries test flags with <> 0, and
                    // in SQL a null flag satisfies neither that nor = 0. True is written as -1 by
                    // the export update, so flags should not be compared with 1.
                    QVERIFY2(c.notNull && c.dflt == QLatin1String("0"), qPrintable(where));
                } else if (c.decl == QLatin1String("CURRENCY")) {
                    QVERIFY2(kind == ColumnKind::Currency, qPrintable(where));
                    QVERIFY2(c.dflt == QLatin1String("0"), qPrintable(where));
                    const QString unit = unitColumnFor(c.name);
                    // The empty check catches a CURRENCY column whose name fits no pairing rule,
                    // the second check a pair whose unit column is absent. For msQta01 the table
                    // must have msUmi01, in that exact case.
                    QVERIFY2(!unit.isEmpty() && names.contains(unit), qPrintable(where + " has no unit column " + unit));
                } else if (c.decl == QLatin1String("INTEGER")) {
                    QVERIFY2(kind == ColumnKind::Long, qPrintable(where));
                } else if (c.decl == QLatin1String("DATETIME")) {
                    QVERIFY2(kind == ColumnKind::Date, qPrintable(where));
                } else if (c.decl == QLatin1String("DOUBLE")) {
                    QVERIFY2(kind == ColumnKind::Double, qPrintable(where));
                } else {
                    // A type not listed above stops the test, so a new declared type cannot enter
                    // the schema until its expected kind is written here.
                    QFAIL(qPrintable("unknown declared type: " + where));
                }
                const bool isTreeKey = treeKeys.contains(table + "." + c.name);
                // Equality checks both directions: a tree key without autoincrement fails, and so
                // does autoincrement on any other column.
                QVERIFY2(c.autoinc == isTreeKey, qPrintable(where));
                if (isTreeKey) ++autoKeys;
            }
        }
        // 21 is the 20 keys of the tree, 19 tables with a parent and one root, plus expTab.expID.
        // A key in treeKeys that matched no column would be passed over by the loop and show only
        // as a lower count here.
        QCOMPARE(autoKeys, 21);
        // Catches a listed column that disappears or is renamed, which the loop alone would not
        // see. Adding or removing any column named in kNoCaseColumns changes this number.
        QCOMPARE(noCase, 44);
    }

    // Codes compare without regard to case in "=" and in the unique keys, in the schema
    // itself; accents compare alike only where the statement names ITA.
    void codesCompareWithoutCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("looked");
        QTest::addColumn<bool>("same");          // by the column's own collation
        QTest::addColumn<bool>("sameItalian");   // with "= ? COLLATE ITA"
        // The rows turn on what NOCASE folds, which is only the 26 ASCII letters. Codes in plain
        // letters and digits therefore match in either case, while in the third row à and À differ
        // for NOCASE although they are the same letter. ITA has to treat both accent rows as equal
        // and still tell ABC from ABD.
        QTest::newRow("case") << QStringLiteral("RSSMRA80A01H501U") << QStringLiteral("rssmra80a01h501u") << true << true;
        QTest::newRow("accent") << QStringLiteral("FORLÌ") << QStringLiteral("forli") << false << true;
        QTest::newRow("accent both") << QStringLiteral("Città") << QStringLiteral("CITTÀ") << false << true;
        QTest::newRow("different") << QStringLiteral("ABC") << QStringLiteral("ABD") << false << false;
    }
    void codesCompareWithoutCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, looked);
        QFETCH(bool, same);
        QFETCH(bool, sameItalian);
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc) VALUES (?, 'x')"), {stored}));
        QCOMPARE(db.count(QStringLiteral("Ditte WHERE 1")), qint64(1));
        // The bound value carries no collation, so the column's own decides the comparison. The
        // query writes CodFisc where the insert writes codFisc; SQLite takes both as the same
        // column.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Ditte WHERE (CodFisc = ?)"), {looked}).toLongLong(), qint64(same ? 1 : 0));
        // An explicit COLLATE on either operand overrides the column's collation. ITA is not built
        // into SQLite, so the connection has to register it before such a statement can be
        // prepared.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Ditte WHERE (CodFisc = ? COLLATE ITA)"), {looked}).toLongLong(),
                 qint64(sameItalian ? 1 : 0));
        // The second insert must be refused exactly when the column's collation finds the codes
        // equal, which proves that the unique key uses it too. FORLÌ and forli can therefore both
        // be stored, even though a search with ITA finds them equal.
        QCOMPARE(db.exec(QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc) VALUES (?, 'y')"), {looked}), !same);
    }

    // Every query the windows, the verification, the export and the printouts run
    // (values as bound parameters) compiles against the schema: no unknown table or
    // column, no ambiguous column in the joins. Lists ordered by a name say
    // COLLATE ITA: the columns declare no Italian order.
    void programQueriesCompile_data()
    {
        QTest::addColumn<QString>("sql");
        // Many names here are unqualified and compile only while one joined table has them: rifID
        // in a join of ModRif with RecRif would become ambiguous if RecRif gained a rifID. Adding
        // a column to a table can thus break a query that never mentions it. The statements ending
        // in = 0 ask for a key that autonumbering, which starts at 1, does not hand out. A query
        // changed in the program must be changed here by hand.
        const char *queries[] = {
            "SELECT * FROM Config",
            "SELECT RagSoc FROM Setup",
            "SELECT Setup.*, Province.prvSigla, Comuni.comDesc FROM (Setup INNER JOIN Province ON Setup.prvIstat = Province.prvIstat) INNER JOIN Comuni ON (Setup.prvIstat = Comuni.prvIstat) AND (Setup.comIstat = Comuni.comIstat)",
            "SELECT * FROM Ditte WHERE (CodFisc = ?)",
            "DELETE FROM Ditte WHERE (CodFisc = ?)",
            "SELECT Ditte.CodFisc, Ditte.RagSoc, Ditte.Via, Ditte.Civico, Comuni.comDesc, Province.prvSigla FROM (Ditte LEFT JOIN Province ON Ditte.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (Ditte.prvIstat = Comuni.prvIstat) AND (Ditte.comIstat = Comuni.comIstat) ORDER BY Ditte.RagSoc COLLATE ITA",
            "SELECT Comuni.ComDesc, Comuni.ComCap, Province.PrvDesc, Province.PrvSigla FROM Comuni INNER JOIN Province ON Comuni.PrvIstat = Province.PrvIstat WHERE (Comuni.PrvIstat = ? AND Comuni.ComIstat = ?)",
            "SELECT Province.prvIstat, Province.prvDesc, Province.prvCCIAA, Province_1.prvDesc AS CompCCIAA, Province_1.prvSigla AS CompSigla FROM Province INNER JOIN Province AS Province_1 ON Province.prvCCIAA = Province_1.prvIstat WHERE (Province.prvSigla = ?)",
            "SELECT prvOld, comOld, prvNew, comNew, capNew FROM ComConv ORDER BY prvOld, comOld",
            "SELECT prvIstat, comIstat, newComIstat FROM Comuni WHERE NOT newComIstat IS NULL ORDER BY prvIstat, comIstat",
            "SELECT attCod, attDesc FROM Attivita ORDER BY attCod",
            "SELECT crcCod, crcDesc FROM CodRegCE ORDER BY crcCod",
            "SELECT nazID, nazDesc FROM Nazioni ORDER BY nazDesc COLLATE ITA",
            "SELECT RifCod, RifClass, RifDesc FROM Rifiuti ORDER BY RifCod",
            "SELECT codNumb, codDesc FROM Codici WHERE (codType = 91) ORDER BY codNumb",
            "SELECT DISTINCT codType, codAlfa FROM Codici WHERE (codType > 20 AND codType < 23 AND NOT codAlfa IS NULL) ORDER BY codType, codAlfa",
            "SELECT Codici.codAlfa, Codici.codNumb, Codici.codDesc, Rifiuti.rifDesc FROM Codici LEFT JOIN Rifiuti ON Codici.codAlfa = Rifiuti.rifCod WHERE (Codici.codType = ?) ORDER BY Codici.codNumb",
            "UPDATE SezAnag SET saExp = 0",
            "UPDATE SezAnag SET saExp = -1 WHERE (saID = ?)",
            "UPDATE SezAnag SET ExpID = ? WHERE (saExp <> 0)",
            "SELECT saID FROM SezAnag WHERE (saExp <> 0) ORDER BY CodFisc, saID",
            "SELECT SezAnag.saID, SezAnag.CodFisc, SezAnag.RagSoc, SezAnag.Via, SezAnag.Civico, SezAnag.ExpID, SezAnag.saDataComp, Comuni.comDesc, Province.prvSigla FROM (SezAnag LEFT JOIN Province ON SezAnag.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat) ORDER BY SezAnag.RagSoc COLLATE ITA, SezAnag.saID",
            "SELECT SezAnag.*, Comuni.comDesc, Comuni.comCCIAA, Province.prvDesc, Attivita.attCod FROM ((SezAnag INNER JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat)) INNER JOIN Province ON SezAnag.prvIstat = Province.prvIstat) LEFT JOIN Attivita ON SezAnag.attIstat = Attivita.attCod WHERE (Comuni.comCCIAA = ? AND SezAnag.ExpID = 0) ORDER BY SezAnag.CodFisc, SezAnag.RagSoc COLLATE ITA, SezAnag.saID",
            "SELECT SezAnag.*, Province.prvDesc, Comuni.comDesc, Province_1.prvDesc AS slPrvDesc, Comuni_1.comDesc AS slComDesc FROM (((SezAnag INNER JOIN Province ON SezAnag.prvIstat = Province.prvIstat) INNER JOIN Comuni ON (SezAnag.comIstat = Comuni.comIstat) AND (SezAnag.prvIstat = Comuni.prvIstat)) INNER JOIN Province AS Province_1 ON SezAnag.slPrvIstat = Province_1.prvIstat) INNER JOIN Comuni AS Comuni_1 ON (SezAnag.slPrvIstat = Comuni_1.prvIstat) AND (SezAnag.slComIstat = Comuni_1.comIstat) WHERE SezAnag.saID = ?",
            "SELECT RagSoc, Province.prvDesc, Province.prvSigla, CodFisc, Via, Civico, ExpID, saExp, Province_1.prvDesc AS CCIAA FROM (SezAnag INNER JOIN Province ON SezAnag.prvIstat = Province.prvIstat) INNER JOIN Province AS Province_1 ON Province.prvCCIAA = Province_1.prvIstat WHERE Province_1.prvIstat = ? ORDER BY RagSoc COLLATE ITA",
            "SELECT MIN(SezImb.siID) AS imbExist, MIN(SezInt.intID) AS intExist, MIN(SezRif.rifID) AS rifExist FROM ((SezAnag LEFT JOIN SezImb ON SezAnag.saID = SezImb.saID) LEFT JOIN SezInt ON SezAnag.saID = SezInt.saID) LEFT JOIN SezRif ON SezAnag.saID = SezRif.saID WHERE (SezAnag.saID = ?)",
            "SELECT expTab.*, Province.prvSigla, SezAnag.RagSoc, SezAnag.Via, SezAnag.Civico FROM (expTab LEFT JOIN Province ON expTab.expProv = Province.prvIstat) LEFT JOIN SezAnag ON expTab.expSaID = SezAnag.saID ORDER BY expTab.expData DESC",
            "DELETE FROM expTab WHERE (expID = ?)",
            "SELECT COUNT(suID) AS nAut FROM SaAut WHERE (saID = ?)",
            "SELECT COUNT(scID) AS nRic FROM SezRic WHERE (saID = ?)",
            "SELECT SezRif.rifID, SezRif.rifCod, Rifiuti.rifDesc, Rifiuti.rifClass FROM SezRif LEFT JOIN Rifiuti ON SezRif.rifCod = Rifiuti.rifCod WHERE (SezRif.saID = ?) ORDER BY SezRif.rifCod",
            "SELECT tipoMod, COUNT(mrID) AS Moduli FROM ModRif WHERE (RifID = ?) GROUP BY tipoMod",
            "SELECT mrID, rifID, tipoMod, Privati, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, discDep, qta191, umi191, disc191 FROM ModRif WHERE (rifID = ?)",
            "SELECT ModRif.*, Nazioni.NazDesc FROM ModRif LEFT JOIN Nazioni ON ModRif.nazID = Nazioni.nazID WHERE (ModRif.rifID = ?)",
            "SELECT ModRif.*, RecRif.Posizione, RecRif.Codice, RecRif.qta, RecRif.umi FROM ModRif LEFT JOIN RecRif ON ModRif.mrID = RecRif.mrID WHERE (ModRif.rifID = ? AND ModRif.tipoMod = 4) ORDER BY ModRif.mrID, RecRif.Posizione, RecRif.Codice",
            "SELECT rifID, ModRif.*, Posizione, Codice, qta, umi FROM ModRif LEFT JOIN RecRif ON ModRif.mrID = RecRif.mrID WHERE RifID = ? AND tipoMod = 4 AND ModRif.mrID = ? ORDER BY ModRif.mrID, Posizione, Codice",
            "SELECT ModRif.*, Province.prvDesc, Comuni.comDesc, Nazioni.nazDesc FROM ((ModRif LEFT JOIN Province ON ModRif.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (ModRif.comIstat = Comuni.comIstat) AND (ModRif.prvIstat = Comuni.prvIstat)) LEFT JOIN Nazioni ON ModRif.nazID = Nazioni.nazID WHERE ModRif.rifID = ? AND ModRif.tipoMod = 1 ORDER BY Privati, mrID",
            "SELECT SezInt.intID, saID, rifCod, sfSolidoP, sfFangoso, sfAeriforme, sfSolidoNP, sfLiquido, sfVischioso, sfAltro, intQta, intUmi, tipoMod, Count(ModInt.miID) AS nAllegati FROM SezInt LEFT JOIN ModInt ON SezInt.intID = ModInt.intID WHERE SezInt.saID = ? GROUP BY SezInt.intID, saID, rifCod, sfSolidoP, sfFangoso, sfAeriforme, sfSolidoNP, sfLiquido, sfVischioso, sfAltro, intQta, intUmi, tipoMod",
            "SELECT CodFisc, RagSoc, Via, Civico, comDesc, comCap, prvSigla, nazDesc, qtaMod, umiMod FROM ((ModInt LEFT JOIN Province ON ModInt.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (ModInt.comIstat = Comuni.comIstat) AND (ModInt.prvIstat = Comuni.prvIstat)) LEFT JOIN Nazioni ON ModInt.nazID = Nazioni.nazID WHERE intID = ? AND tipoMod = 1",
            "SELECT SezVfu.*, Posizione, rifCod, qta, umi FROM SezVfu LEFT JOIN RecVfu ON SezVfu.vfuID = RecVfu.vfuID WHERE saID = ? AND vfuTipo = 1 ORDER BY Posizione, rifCod",
            "SELECT Posizione, rifCod, qta, umi, qtaTerzi, umiTerzi, qtaProprio, umiProprio, qtaSmalt, umiSmalt, qtaRecMat, umiRecMat, qtaRecEner, umiRecEner, qtaGiac, umiGiac, msQta01, msUmi01, msQta09, msUmi09 FROM SezVfu LEFT JOIN RecVfu ON SezVfu.vfuID = RecVfu.vfuID WHERE saID = ? AND vfuTipo = 2 ORDER BY Posizione, rifCod",
            "SELECT ModVfu.rifCod, ModVfu.tipoMod, SUM(RecVfu.qta) AS totQta FROM ModVfu LEFT JOIN RecVfu ON (ModVfu.rifCod = RecVfu.rifCod) AND (ModVfu.vfuID = RecVfu.vfuID) WHERE (ModVfu.vfuID = ?) GROUP BY ModVfu.rifCod, ModVfu.tipoMod HAVING (ModVfu.tipoMod = 2 OR ModVfu.tipoMod = 3) ORDER BY ModVfu.rifCod, ModVfu.tipoMod",
            "SELECT ModVfu.rifCod, SUM(RecModVfu.qta) AS mdQta, Sum(RecVfu.qta) AS skQta FROM (ModVfu LEFT JOIN RecModVfu ON ModVfu.mvID = RecModVfu.mvID) LEFT JOIN RecVfu ON (ModVfu.rifCod = RecVfu.rifCod) AND (ModVfu.vfuID = RecVfu.vfuID) WHERE (ModVfu.vfuID = ? AND ModVfu.tipoMod = 4) GROUP BY ModVfu.rifCod ORDER BY ModVfu.rifCod",
            "SELECT ModVfu.mvID AS drID, rifCod, Privati, CodFisc, RagSoc, prvDesc, comDesc, Via, Civico, Cap, nazDesc, RegCE, qtaMod, umiMod, Posizione, Codice, qta, umi FROM ((((SezVfu INNER JOIN ModVfu ON SezVfu.vfuID = ModVfu.vfuID) LEFT JOIN Province ON ModVfu.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (ModVfu.comIstat = Comuni.comIstat) AND (ModVfu.prvIstat = Comuni.prvIstat)) LEFT JOIN Nazioni ON ModVfu.nazID = Nazioni.nazID) LEFT JOIN RecModVfu ON ModVfu.mvID = RecModVfu.mvID WHERE saID = ? AND vfuTipo = ? AND tipoMod = 2 ORDER BY ModVfu.mvID, rifCod, Posizione, Codice",
            "SELECT ModVfu.*, RecModVfu.Posizione, RecModVfu.Codice, RecModVfu.qta, RecModVfu.umi FROM SezVfu INNER JOIN (ModVfu LEFT JOIN RecModVfu ON ModVfu.mvID = RecModVfu.mvID) ON SezVfu.vfuID = ModVfu.vfuID WHERE saID = ? AND vfuTipo = ? AND tipoMod = 4 AND rifCod = ? ORDER BY rifCod, Posizione, Codice",
            "SELECT DISTINCT RecRaee.rifCod AS Codice, Rifiuti.rifDesc FROM RecRaee INNER JOIN Rifiuti ON RecRaee.rifCod = Rifiuti.rifCod WHERE (RecRaee.srID = ?) UNION SELECT DISTINCT Codici.codAlfa AS Codice, Rifiuti.rifDesc FROM Codici INNER JOIN Rifiuti ON Codici.codAlfa = Rifiuti.rifCod WHERE (Codici.codType = ?)",
            "SELECT ModRaee.rifCod, Rifiuti.rifDesc, SUM(RecRaee.qta) AS recQta FROM (ModRaee LEFT JOIN RecRaee ON (ModRaee.srID = RecRaee.srID) AND (ModRaee.rifCod = RecRaee.rifCod)) LEFT JOIN Rifiuti ON ModRaee.rifCod = Rifiuti.rifCod WHERE (ModRaee.srID = ? AND ModRaee.tipoMod = 3) GROUP BY ModRaee.rifCod, Rifiuti.rifDesc ORDER BY ModRaee.rifCod",
            "DELETE FROM ModRaee WHERE (srID = ? AND rifCod = ?)",
            "SELECT msrID, rifCod, tipoMod, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, qta191, umi191, Privati, prvIstat, discDep FROM ModRaee WHERE (srID = ?)",
            "SELECT SezRaee.srRAEE, ModRaee.rifCod, ModRaee.Privati, ModRaee.CodFisc, ModRaee.RagSoc, Province.prvDesc, Comuni.comDesc, ModRaee.Via, ModRaee.Civico, ModRaee.Cap, Nazioni.nazDesc, ModRaee.RegCE, ModRaee.qtaMod, ModRaee.umiMod, ModRaee.msrID, RecModRaee.Posizione, RecModRaee.Codice, RecModRaee.qta, RecModRaee.umi FROM SezRaee INNER JOIN ((((ModRaee LEFT JOIN Comuni ON (ModRaee.prvIstat = Comuni.prvIstat) AND (ModRaee.comIstat = Comuni.comIstat)) LEFT JOIN Province ON ModRaee.prvIstat = Province.prvIstat) LEFT JOIN Nazioni ON ModRaee.nazID = Nazioni.nazID) LEFT JOIN RecModRaee ON ModRaee.msrID = RecModRaee.msrID) ON SezRaee.srID = ModRaee.srID WHERE SezRaee.srRAEE = ? AND SezRaee.saID = ? AND SezRaee.srTipo = ? AND ModRaee.tipoMod = 2",
            "SELECT srRAEE, srStima, srQta, srUmi, qtaGiac, umiGiac, qtaSmalt, umiSmalt, qtaRecMat, umiRecMat, qtaAppInt, umiAppInt, Posizione, rifCod, qta, umi FROM SezRaee LEFT JOIN RecRaee ON SezRaee.srID = RecRaee.srID WHERE saID = ? AND srTipo = 2",
            "SELECT srRAEE FROM SezRaee LEFT JOIN RecRaee ON SezRaee.srID = RecRaee.srID WHERE SezRaee.saID = ? AND srTipo = 1 GROUP BY SezRaee.srRAEE, SezRaee.saID, SezRaee.srTipo ORDER BY SezRaee.srRAEE",
            "SELECT msrID FROM SezRaee LEFT JOIN ModRaee ON SezRaee.srID = ModRaee.srID WHERE srRAEE = ? AND saID = ? AND srTipo = 1 AND tipoMod = 1",
            "SELECT srRAEE, rifCod, CodFisc, RagSoc, qtaMod, umiMod FROM SezRaee INNER JOIN ModRaee ON SezRaee.srID = ModRaee.srID WHERE srRAEE = ? AND saID = ? AND srTipo = ? AND tipoMod = 3 ORDER BY rifCod, RagSoc COLLATE ITA",
            "SELECT SezImb.siID, RecImb.rifCod, RecImb.Posizione, RecImb.allAcc, RecImb.qta, RecImb.umi, SezImb.qtaTerzi, SezImb.umiTerzi, SezImb.qtaGiac, SezImb.umiGiac, Sezimb.msQta01, Sezimb.msUmi01, Sezimb.msQta07, Sezimb.msUmi07 FROM SezImb LEFT JOIN RecImb ON SezImb.siID = RecImb.siID WHERE (SezImb.saID = ?) ORDER BY RecImb.Posizione, RecImb.rifCod",
            "SELECT DISTINCT rifCod FROM RecImb WHERE (siID = ?) UNION SELECT DISTINCT rifCod FROM ModImb WHERE (siID = ?)",
            "SELECT rifCod, mbFlag, Count(mbID) AS Moduli FROM ModImb WHERE (siID = ?) GROUP BY rifCod, mbFlag",
            "SELECT ModImb.*, Nazioni.nazDesc FROM ModImb LEFT JOIN Nazioni ON ModImb.nazID = Nazioni.NazID WHERE (ModImb.siID = ?)",
            "SELECT ModImb.mbID, ModImb.qtaMod, ModImb.umiMod, ModImb.qtaSmalt, ModImb.umiSmalt, ModImb.qtaDep, ModImb.qta191, RecModImb.Posizione, RecModImb.Codice, RecModImb.qta, RecModImb.umi FROM ModImb LEFT JOIN RecModImb ON ModImb.mbID = RecModImb.mbID WHERE (ModImb.mbID = ?)",
            "SELECT ModImb.mbID AS drID, rifCod, mbFlag, CodFisc, RagSoc, prvDesc, comDesc, Via, Civico, Cap, nazDesc, RegCE, qtaMod, umiMod, Posizione, Codice, qta, umi FROM ((((SezImb INNER JOIN ModImb ON SezImb.siID = ModImb.siID) LEFT JOIN Province ON ModImb.prvIstat = Province.prvIstat) LEFT JOIN Comuni ON (ModImb.comIstat = Comuni.comIstat) AND (ModImb.prvIstat = Comuni.prvIstat)) LEFT JOIN Nazioni ON ModImb.nazID = Nazioni.nazID) LEFT JOIN RecModImb ON ModImb.mbID = RecModImb.mbID WHERE saID = ? AND tipoMod = 2 ORDER BY ModImb.mbID, rifCod, Posizione, Codice",
            "SELECT * FROM SaAut WHERE (suID = 0)", "SELECT * FROM SezRic WHERE (scID = 0)",
            "SELECT * FROM RecRaee WHERE (rsrID = 0)", "SELECT * FROM RecModRaee WHERE (rmrID = 0)",
            "SELECT * FROM RecModVfu WHERE (rmvID = 0)", "SELECT * FROM RecModImb WHERE (rmiID = 0)",
            "SELECT * FROM expTab WHERE (expID = 0)",
        };
        int n = 0;
        // Rows are named by position, q01, q02 and so on, so a query inserted in the middle
        // renames all that follow. The number is padded to two digits to keep the names aligned.
        for (const char *q : queries) QTest::newRow(qPrintable(QStringLiteral("q%1").arg(++n, 2, 10, QLatin1Char('0')))) << QString::fromUtf8(q);
    }
    void programQueriesCompile()
    {
        QFETCH(QString, sql);
        SchemaDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QString why;
        // The statement is only prepared, not run, so the parameters need no values and the tables
        // no rows. That proves names, joins and collations resolve, not that the results are
        // right. On failure the message shows the reason and then the whole query, since a row
        // name such as q17 says little.
        QVERIFY2(db.prepares(sql, &why), qPrintable(why + "\n" + sql));
    }
};

// Runs the tests without creating an application object, so a test that needs an event loop would
// call for a different main macro. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestStructure)
#include "tst_structure.moc"
