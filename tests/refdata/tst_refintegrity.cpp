// Cross-table consistency of the reference rows shipped in Qub2026.db: places,
// chambers of commerce, countries, characters, and the shape of the code lists.
#include "refdb.h"
#include "lookups.h"

class TstRefIntegrity : public QObject
{
    Q_OBJECT
private slots:
    void noDanglingReference_data();
    void noDanglingReference();
    void countryNamesFitTheFileAndAreUnique();
    void textIsLatin1_data();
    void textIsLatin1();
    void chamberExceptions_data();
    void chamberExceptions();
    void operationLists_data();
    void operationLists();
    void sheetListsShape();
    void treatmentTypesAreThePrintoutsOptions();
    void vehicleListsKeepClosingCodesInOrder();
};

void TstRefIntegrity::noDanglingReference_data()
{
    QTest::addColumn<QString>("sql"); // counts the offending rows
    QTest::newRow("municipality without province")
        << "SELECT COUNT(*) FROM Comuni c LEFT JOIN Province p ON p.prvIstat = c.prvIstat WHERE p.prvIstat IS NULL";
    QTest::newRow("province chamber names no province")
        << "SELECT COUNT(*) FROM Province a LEFT JOIN Province b ON b.prvIstat = a.prvCCIAA WHERE b.prvIstat IS NULL";
    QTest::newRow("municipality chamber names no province")
        << "SELECT COUNT(*) FROM Comuni c LEFT JOIN Province b ON b.prvIstat = c.comCCIAA WHERE b.prvIstat IS NULL";
    QTest::newRow("competent chamber itself delegated")
        << "SELECT COUNT(*) FROM Province a JOIN Province b ON b.prvIstat = a.prvCCIAA WHERE b.prvCCIAA <> b.prvIstat";
    QTest::newRow("province sigla not two capitals")
        << "SELECT COUNT(*) FROM Province WHERE prvSigla IS NULL OR length(prvSigla) <> 2 OR prvSigla GLOB '*[^A-Z]*'";
    QTest::newRow("province sigla repeated")
        << "SELECT COUNT(*) - COUNT(DISTINCT prvSigla) FROM Province";
    QTest::newRow("province without municipality")
        << "SELECT COUNT(*) FROM Province p WHERE NOT EXISTS (SELECT 1 FROM Comuni c WHERE c.prvIstat = p.prvIstat)";
    QTest::newRow("country names equal but for case or accents")
        << "SELECT COUNT(*) - COUNT(DISTINCT nazDesc COLLATE ITA) FROM Nazioni";
    QTest::newRow("municipality name or postcode missing")
        << "SELECT COUNT(*) FROM Comuni WHERE comDesc IS NULL OR comDesc = '' OR comDesc <> upper(comDesc) COLLATE BINARY "
           "OR length(comCap) <> 5 OR comCap GLOB '*[^0-9]*'";
    QTest::newRow("change with a Null column")
        << "SELECT COUNT(*) FROM ComConv WHERE prvOld IS NULL OR comOld IS NULL OR prvNew IS NULL "
           "OR comNew IS NULL OR capNew IS NULL OR length(capNew) <> 5";
    QTest::newRow("change leads to no municipality")
        << "SELECT COUNT(*) FROM ComConv v LEFT JOIN Comuni c ON c.prvIstat = v.prvNew AND c.comIstat = v.comNew "
           "WHERE c.comIstat IS NULL";
    QTest::newRow("change postcode differs from the municipality's")
        << "SELECT COUNT(*) FROM ComConv v JOIN Comuni c ON c.prvIstat = v.prvNew AND c.comIstat = v.comNew "
           "WHERE c.comCap <> v.capNew";
    QTest::newRow("old code still a municipality")
        << "SELECT COUNT(*) FROM ComConv v JOIN Comuni c ON c.prvIstat = v.prvOld AND c.comIstat = v.comOld";
    QTest::newRow("old code listed twice")
        << "SELECT COUNT(*) - COUNT(DISTINCT prvOld * 1000 + comOld) FROM ComConv";
    QTest::newRow("successor of a listed municipality")
        << "SELECT COUNT(*) FROM Comuni WHERE newComIstat IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Comuni n "
           "WHERE n.prvIstat = CAST(substr(Comuni.newComIstat, 1, 3) AS INTEGER) "
           "AND n.comIstat = CAST(substr(Comuni.newComIstat, 4, 3) AS INTEGER))";
    QTest::newRow("code list row not in the catalogue")
        << "SELECT COUNT(*) FROM Codici c LEFT JOIN Rifiuti r ON r.rifCod = c.codAlfa "
           "WHERE c.codType IN (4, 5, 6, 21, 22, 31) AND c.codAlfa IS NOT NULL AND c.codAlfa <> '\"' "
           "AND r.rifCod IS NULL AND NOT (c.codType = 31 AND c.codAlfa IN ('150104-A', '150104-C'))";
}

void TstRefIntegrity::noDanglingReference()
{
    QFETCH(QString, sql);
    RefDb db;
    REQUIRE_DB(db);
    QCOMPARE(db.count(sql), 0LL);
}

void TstRefIntegrity::countryNamesFitTheFileAndAreUnique()
{
    RefDb db;
    REQUIRE_DB(db);
    QSet<QString> seen;
    const auto rows = db.rows(QStringLiteral("SELECT nazID, nazDesc FROM Nazioni"));
    QVERIFY(rows.size() > 240);
    for (const auto &r : rows) {
        const QString name = r[1].toString();
        QVERIFY2(r[0].toLongLong() > 0, "nazID 0 is Italy and is not a row");
        QVERIFY2(!name.isEmpty() && name.size() <= 20, qPrintable(name));
        // The import compares the upper-cased, trimmed 20 characters with the stored name.
        QCOMPARE(name.toUpper().trimmed(), name);
        QVERIFY2(name != QLatin1String("ITALIA"), "Italy is nazID 0, not a row");
        QVERIFY2(!seen.contains(name), qPrintable(QStringLiteral("repeated: ") + name));
        seen.insert(name);
    }
    QVERIFY(seen.contains(QStringLiteral("STATI UNITI")));
    QVERIFY(seen.contains(QStringLiteral("REP. DOMINICANA")));
}

void TstRefIntegrity::textIsLatin1_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("Province") << "SELECT prvDesc || prvSigla FROM Province";
    QTest::newRow("Comuni") << "SELECT comDesc || comCap FROM Comuni";
    QTest::newRow("Nazioni") << "SELECT nazDesc FROM Nazioni";
    QTest::newRow("Rifiuti") << "SELECT rifCod || rifDesc || ifnull(rifClass, '') FROM Rifiuti";
    QTest::newRow("Attivita") << "SELECT attCod || attDesc FROM Attivita";
    QTest::newRow("Codici") << "SELECT ifnull(codAlfa, '') || ifnull(codDesc, '') FROM Codici";
    QTest::newRow("CodRegCE") << "SELECT crcCod || ifnull(crcDesc, '') FROM CodRegCE";
}

void TstRefIntegrity::textIsLatin1()
{
    QFETCH(QString, sql);
    RefDb db;
    REQUIRE_DB(db);
    for (const auto &r : db.rows(sql)) {
        const QString s = r[0].toString();
        for (QChar c : s)
            QVERIFY2(c.unicode() <= 0xFF && c.unicode() >= 0x20, qPrintable(s));
    }
}

void TstRefIntegrity::chamberExceptions_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<QString>("comune"); // empty: the province row itself
    QTest::addColumn<QString>("competent");
    QTest::newRow("BT to Bari") << "BT" << "" << "BA";
    QTest::newRow("BT Andria to Bari") << "BT" << "ANDRIA" << "BA";
    QTest::newRow("BT Trinitapoli to Foggia") << "BT" << "TRINITAPOLI" << "FG";
    QTest::newRow("BT San Ferdinando to Foggia") << "BT" << "SAN FERDINANDO DI PUGLIA" << "FG";
    QTest::newRow("OT to Sassari") << "OT" << "" << "SS";
    QTest::newRow("OT Budoni to Nuoro") << "OT" << "BUDONI" << "NU";
    QTest::newRow("OT San Teodoro to Nuoro") << "OT" << "SAN TEODORO" << "NU";
    QTest::newRow("OT Olbia to Sassari") << "OT" << "OLBIA" << "SS";
    QTest::newRow("CA itself") << "CA" << "" << "CA";
    QTest::newRow("CA Isili to Nuoro") << "CA" << "ISILI" << "NU";
    QTest::newRow("CA Villanova Tulo to Nuoro") << "CA" << "VILLANOVA TULO" << "NU";
    QTest::newRow("CA Cagliari itself") << "CA" << "CAGLIARI" << "CA";
    QTest::newRow("OR itself") << "OR" << "" << "OR";
    QTest::newRow("OR Bosa to Nuoro") << "OR" << "BOSA" << "NU";
    QTest::newRow("OR Tinnura to Nuoro") << "OR" << "TINNURA" << "NU";
    QTest::newRow("OR Oristano itself") << "OR" << "ORISTANO" << "OR";
    QTest::newRow("NU itself") << "NU" << "" << "NU";
    QTest::newRow("RM itself") << "RM" << "" << "RM";
}

void TstRefIntegrity::chamberExceptions()
{
    QFETCH(QString, sigla);
    QFETCH(QString, comune);
    QFETCH(QString, competent);
    RefDb db;
    REQUIRE_DB(db);
    const QVariant expected = db.scalar(QStringLiteral("SELECT prvIstat FROM Province WHERE prvSigla = ?"), {competent});
    QVERIFY(expected.isValid());
    QVariant got;
    if (comune.isEmpty())
        got = db.scalar(QStringLiteral("SELECT prvCCIAA FROM Province WHERE prvSigla = ?"), {sigla});
    else
        got = db.scalar(QStringLiteral("SELECT c.comCCIAA FROM Comuni c JOIN Province p ON p.prvIstat = c.prvIstat "
                                       "WHERE p.prvSigla = ? AND c.comDesc = ?"), {sigla, comune});
    QVERIFY2(got.isValid(), qPrintable(sigla + QLatin1Char(' ') + comune));
    QCOMPARE(got.toLongLong(), expected.toLongLong());
}

void TstRefIntegrity::operationLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("n");
    QTest::newRow("MG recovery") << 1 << "R" << 13;
    QTest::newRow("MG disposal") << 2 << "D" << 15;
    QTest::newRow("DR recovery") << 11 << "R" << 13;
    QTest::newRow("DR disposal") << 12 << "D" << 15;
}

void TstRefIntegrity::operationLists()
{
    QFETCH(int, type);
    QFETCH(QString, letter);
    QFETCH(int, n);
    RefDb db;
    REQUIRE_DB(db);
    // The grids and the printouts rely on row k being operation k, with no title rows.
    const auto rows = db.rows(QStringLiteral("SELECT codNumb, codAlfa, codDesc FROM Codici WHERE codType = ? ORDER BY codNumb"),
                              {type});
    QCOMPARE(rows.size(), n);
    for (int k = 1; k <= n; ++k) {
        QCOMPARE(rows[k - 1][0].toInt(), k);
        QCOMPARE(rows[k - 1][1].toString(), letter + QString::number(k));
        QVERIFY(!rows[k - 1][2].toString().isEmpty());
    }
}

void TstRefIntegrity::sheetListsShape()
{
    RefDb db;
    REQUIRE_DB(db);
    // Vehicle lists: sections 1 and 2 only; AUT rows 102 and 103 are the year rows, with exactly one row before.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType IN (4, 5, 6) AND codNumb NOT BETWEEN 100 AND 299")), 0LL);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 4 AND codNumb IN (102, 103) AND codAlfa = '\"'")), 2LL);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 4 AND codNumb < 102")), 1LL);
    // RAEE lists: every section that has rows ends with its placeholder, section x 100 + 99.
    const auto sections = db.rows(QStringLiteral("SELECT codType, codNumb / 100 FROM Codici WHERE codType IN (21, 22) "
                                                 "GROUP BY codType, codNumb / 100"));
    QVERIFY(!sections.isEmpty());
    for (const auto &s : sections) {
        const qlonglong t = s[0].toLongLong(), sec = s[1].toLongLong();
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = ? AND codNumb = ? "
                                         "AND codAlfa IS NULL AND codDesc IS NULL"), {t, sec * 100 + 99}), 1LL);
        QCOMPARE(db.count(QStringLiteral("SELECT MAX(codNumb) FROM Codici WHERE codType = ? AND codNumb / 100 = ?"), {t, sec}),
                 sec * 100 + 99);
    }
    // TRA: household codes up to 200136, professional up to 160216, produced from 160215 to 191212.
    const auto tra = db.rows(QStringLiteral("SELECT codAlfa FROM Codici WHERE codType = 21 AND codAlfa IS NOT NULL ORDER BY codNumb"));
    QStringList codes;
    for (const auto &r : tra)
        codes << r[0].toString();
    const int a = codes.indexOf(QStringLiteral("200136")), b = codes.indexOf(QStringLiteral("160216")),
              c = codes.indexOf(QStringLiteral("160215")), d = codes.indexOf(QStringLiteral("191212"));
    QVERIFY(a >= 0 && a < b && b < c && c < d);
    QCOMPARE(d, codes.size() - 1);
    // Packaging: four origin groups by hundreds, codes of the packaging sub-chapter in groups 1 and 2.
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 31 AND codNumb NOT BETWEEN 100 AND 499")), 0LL);
    QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = 31 AND codNumb < 300 "
                                     "AND codAlfa BETWEEN '150101' AND '150109'")), 16LL);
    // Groups 3 and 4 (produced) hold the two faces of 150104, aluminium then steel; the
    // rest of the produced codes are entered as new rows.
    const auto prodotti = db.rows(QStringLiteral("SELECT codNumb, codAlfa FROM Codici WHERE codType = 31 AND codNumb >= 300 ORDER BY codNumb"));
    QCOMPARE(prodotti.size(), 4);
    const QList<QPair<int, QString>> attesi = {{301, "150104-A"}, {302, "150104-C"}, {401, "150104-A"}, {402, "150104-C"}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(prodotti[i][0].toInt(), attesi[i].first);
        QCOMPARE(prodotti[i][1].toString(), attesi[i].second);
    }
    // Treatment types: the first row stands for none.
    const auto first = db.rows(QStringLiteral("SELECT codDesc FROM Codici WHERE codType = 91 ORDER BY codNumb LIMIT 1"));
    QCOMPARE(first.size(), 1);
    QVERIFY(first[0][0].toString().isEmpty());
}

// List 91: "none", then the types the RT printouts name, each row at the position of the
// value its option stands for (a module stores the position), in the program's words.
void TstRefIntegrity::treatmentTypesAreThePrintoutsOptions()
{
    RefDb db;
    REQUIRE_DB(db);
    const auto righe = db.rows(QStringLiteral("SELECT codAlfa, codDesc FROM Codici WHERE codType = 91 ORDER BY codNumb"));
    QCOMPARE(righe.size(), 1 + TipiTrattamentoNominati);
    QVERIFY(!righe[0][0].isValid() && !righe[0][1].isValid());
    for (int tipo = 1; tipo <= TipiTrattamentoNominati; ++tipo) {
        QVERIFY(!righe[tipo][0].isValid());
        QCOMPARE(righe[tipo][1].toString(), nomeTipoTrattamento(tipo));
        QCOMPARE(testoTipoTrattamento(tipo), nomeTipoTrattamento(tipo));
    }
    QCOMPARE(nomeTipoTrattamento(1), QStringLiteral("recupero di materia"));
    QCOMPARE(nomeTipoTrattamento(5), QStringLiteral("altre operazioni di smaltimento"));
    // A digit beyond them is named by its number.
    QCOMPARE(testoTipoTrattamento(TipiTrattamentoNominati + 1), QStringLiteral("tipologia n. 6"));
}

void TstRefIntegrity::vehicleListsKeepClosingCodesInOrder()
{
    RefDb db;
    REQUIRE_DB(db);
    const auto aut = db.rows(QStringLiteral("SELECT codAlfa, codNumb FROM Codici WHERE codType = 4 ORDER BY codNumb"));
    QStringList codes;
    for (const auto &r : aut)
        codes << r[0].toString();
    int last = codes.indexOf(QStringLiteral("160104"));
    QCOMPARE(last, 0);
    for (const char *closing : {"160122", "160807", "130113", "130208"}) {
        const int i = codes.indexOf(QString::fromLatin1(closing), last + 1);
        QVERIFY2(i > last, closing);
        last = i;
    }
    // The received group of AUT closes before the produced section starts.
    QVERIFY(aut[codes.indexOf(QStringLiteral("160122"))][1].toInt() < 200);
    for (int type : {5, 6}) {
        const QVariant n = db.scalar(QStringLiteral("SELECT codNumb FROM Codici WHERE codType = ? AND codAlfa = '160199'"), {type});
        QVERIFY2(n.isValid() && n.toInt() < 200, "160199 closes the received part");
        QCOMPARE(db.count(QStringLiteral("SELECT COUNT(*) FROM Codici WHERE codType = ? AND codAlfa IS NULL"), {type}), 0LL);
    }
}

QTEST_GUILESS_MAIN(TstRefIntegrity)
#include "tst_refintegrity.moc"
