// The waste-code list of the module windows: the merge of the sheet's codes with the
// codes that have modules, RT's received-only list, the queries of the vehicle family on
// a fixture sheet.
#include <QtTest>
#include <QTemporaryDir>
#include "codiciModulo.h"
#include "modVfu.h"
#include "vfuTest.h"
#include "sqldb.h"

using namespace codicimod;
// Checks the list logic at two levels: pure functions fed with hand-built lists, and query
// functions run on a temporary database. The merge is table-driven, so a new case is one more row
// of data. The two database tests each build their own fixture, insert a sheet with its rows and
// modules, then read them back through the vehicle family's description. One of them passes the
// lists it read on to the merge, so reading and merging are also checked together.
Q_DECLARE_METATYPE(QList<codicimod::Codice>)
Q_DECLARE_METATYPE(QList<codicimod::ConModuli>)
Q_DECLARE_METATYPE(QList<codicimod::Voce>)
Q_DECLARE_METATYPE(codicimod::Regola)

class tst_codicimodulo : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs this slot with unisci() by the _data suffix and runs the test once for each
    // row.
    void unisci_data()
    {
        // The column names must match the QFETCH names in unisci(), and the list types and Regola
        // need the metatype declarations above to be carried in a column.
        QTest::addColumn<QList<Codice>>("codici");
        QTest::addColumn<QList<ConModuli>>("moduli");
        QTest::addColumn<Regola>("regola");
        QTest::addColumn<QList<Voce>>("atteso");
        // A default Value stands for a Null sum, which the rules tell apart from a sum of 0.
        const Value nulla;
        QTest::newRow("solo codice") << QList<Codice>{{"160104", "veicoli"}} << QList<ConModuli>{} << Regola::Presenza
                                     << QList<Voce>{{"160104", "veicoli", 0}};
        QTest::newRow("solo moduli, in ordine")
            << QList<Codice>{} << QList<ConModuli>{{"130113", "oli", nulla}, {"160122", "comp", nulla}} << Regola::Presenza
            << QList<Voce>{{"130113", "oli", 21}, {"160122", "comp", 21}};
        // The sheet's description wins over the catalogue's when the code is in both lists.
        QTest::newRow("entrambi, riga di scheda")
            << QList<Codice>{{"160104", "dalla lista"}} << QList<ConModuli>{{"160104", "dal catalogo", Value(5)}} << Regola::Presenza
            << QList<Voce>{{"160104", "dalla lista", 20}};
        // Under Presenza a Null sum means the sheet has no row for the code, so it gets 21
        // although the code is in both lists.
        QTest::newRow("entrambi, somma Null")
            << QList<Codice>{{"160104", "v"}} << QList<ConModuli>{{"160104", "v", nulla}} << Regola::Presenza
            << QList<Voce>{{"160104", "v", 21}};
        // The result is ordered by code across both inputs. 130113 is only in the codes and gets
        // 0, 130208 only in the modules and gets 21, 160807 is in both and its sum of 0 is not
        // Null, so 20. 191001 keeps 21 despite its sum of 1, because the code list lacks it.
        QTest::newRow("intrecciati")
            << QList<Codice>{{"130113", "a"}, {"160807", "c"}}
            << QList<ConModuli>{{"130208", "b", nulla}, {"160807", "c", Value(0)}, {"191001", "d", Value(1)}} << Regola::Presenza
            << QList<Voce>{{"130113", "a", 0}, {"130208", "b", 21}, {"160807", "c", 20}, {"191001", "d", 21}};
        // Quantita looks at the amount: the sum of 0 that gives 20 under Presenza gives 21 here.
        QTest::newRow("quantità, somma zero")
            << QList<Codice>{{"200123", "x"}} << QList<ConModuli>{{"200123", "x", Value(0)}} << Regola::Quantita
            << QList<Voce>{{"200123", "x", 21}};
        QTest::newRow("quantità, somma")
            << QList<Codice>{{"200123", "x"}} << QList<ConModuli>{{"200123", "x", Value(3)}} << Regola::Quantita
            << QList<Voce>{{"200123", "x", 20}};
        // A code listed twice yields one item, with the description met first.
        QTest::newRow("codice ripetuto")
            << QList<Codice>{{"160106", "primo"}, {"160106", "secondo"}} << QList<ConModuli>{} << Regola::Presenza
            << QList<Voce>{{"160106", "primo", 0}};
    }
    void unisci()
    {
        QFETCH(QList<Codice>, codici);
        QFETCH(QList<ConModuli>, moduli);
        QFETCH(Regola, regola);
        QFETCH(QList<Voce>, atteso);
        // The namespace is spelled out because inside the class the plain name finds the test
        // slot, which hides the function.
        const QList<Voce> v = codicimod::unisci(codici, moduli, regola);
        // A failed QCOMPARE returns from the slot, so the loop below never indexes atteso past its
        // end.
        QCOMPARE(v.size(), atteso.size());
        for (int i = 0; i < v.size(); ++i) {
            QCOMPARE(v.at(i).codice, atteso.at(i).codice);
            QCOMPARE(v.at(i).descrizione, atteso.at(i).descrizione);
            QCOMPARE(v.at(i).immagine, atteso.at(i).immagine);
        }
    }

    // The packaging RT list: items by code and group; a module's group that the sheet
    // lacks (even one other than 1 and 2) is an orphan item of its own.
    void ricevutiConGruppo()
    {
        // conGruppo has to be set along with gruppo: it makes the group part of the item's key and
        // text.
        const auto codice = [](const char *c, int g, const char *d = "") {
            Codice x{QString::fromLatin1(c), QString::fromLatin1(d)};
            x.conGruppo = true;
            x.gruppo = g;
            return x;
        };
        // Three items come out: group 1 of 150101 without a module (0), its two equal group 2
        // entries folded into one that has a module (20), and 150102 of group 7 as the orphan
        // (21). Group 7 reads "privata" in the text, while the key keeps the real number,
        // K7150102.
        const QList<Voce> v = unisciRicevuti({codice("150101", 1, "carta"), codice("150101", 2, "carta"), codice("150101", 2, "carta")},
                                             {codice("150101", 2), codice("150102", 7)});
        QCOMPARE(v.size(), 3);
        QCOMPARE(v.at(0).chiave(), QStringLiteral("K1150101"));
        QCOMPARE(v.at(0).testo(), QStringLiteral("150101 da sup. pubblica"));
        QCOMPARE(v.at(0).immagine, 0);
        QCOMPARE(v.at(1).testo(), QStringLiteral("150101 da sup. privata"));
        QCOMPARE(v.at(1).immagine, 20);
        QCOMPARE(v.at(2).chiave(), QStringLiteral("K7150102"));
        QCOMPARE(v.at(2).testo(), QStringLiteral("150102 da sup. privata"));
        QCOMPARE(v.at(2).descrizione, testoNonTrovato);
        QCOMPARE(v.at(2).immagine, 21);
        // Without groups the key and text are the code's.
        const Voce semplice{QStringLiteral("160104"), QString(), 0};
        QCOMPARE(semplice.chiave(), QStringLiteral("K160104"));
        QCOMPARE(semplice.testo(), QStringLiteral("160104"));
    }

    void ricevuti()
    {
        // Unlike the merge in unisci(), orphans go after the received codes: 130113 comes last
        // although it sorts first.
        const QList<Voce> v = listaRicevuti({{"160104", "veicoli"}, {"160122", "comp"}}, {"130113", "160122"});
        QCOMPARE(v.size(), 3);
        QCOMPARE(v.at(0).immagine, 0);
        QCOMPARE(v.at(1).codice, QStringLiteral("160122"));
        QCOMPARE(v.at(1).immagine, 20);
        QCOMPARE(v.at(2).codice, QStringLiteral("130113"));
        QCOMPARE(v.at(2).descrizione, QStringLiteral("*** Rifiuto non trovato o con quantità a zero nella scheda padre ***"));
        QCOMPARE(v.at(2).immagine, 21);
        // The remembered key gives its index, an unknown key falls back to the first item, and an
        // empty list gives -1.
        QCOMPARE(daSelezionare(v, QStringLiteral("K160122")), 1);
        QCOMPARE(daSelezionare(v, QStringLiteral("K999999")), 0);
        QCOMPARE(daSelezionare({}, QStringLiteral("K160122")), -1);
    }

    void query()
    {
        // Declared before the connection, so the connection is destroyed first and the folder is
        // deleted last.
        QTemporaryDir dir;
        const QString db = vfutest::makeDb(dir.path());
        const int sa = vfutest::addDeclaration(db);
        // OR IGNORE leaves a code the fixture already holds as it is, so the descriptions are not
        // compared in this test.
        for (const char *c : {"160104", "160122", "130113", "160807"})
            vfutest::exec(db, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, ?)", {Value(c), Value(QStringLiteral("desc ") + c)});
        vfutest::exec(db, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {Value(sa)});
        const int id = int(vfutest::scalar(db, "SELECT MAX(vfuID) FROM SezVfu").toLong());
        vfutest::exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, '160104', 10000, 1)", {Value(id)});
        vfutest::exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 2, '160807', 10000, 1)", {Value(id)});
        vfutest::exec(db, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod) VALUES (?, '160807', 2)", {Value(id)});
        vfutest::exec(db, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod) VALUES (?, '130113', 2)", {Value(id)});
        // A second module of the same code: leggiModuli must still return 130113 once, hence two
        // entries for three modules.
        vfutest::exec(db, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod) VALUES (?, '130113', 2)", {Value(id)});
        Connection cn;
        QVERIFY(cn.open(db, true));
        const Famiglia &f = moduliVeicoli::famiglia();
        QList<Codice> codici;
        QList<ConModuli> moduli;
        // With false the codes come from the sheet's own rows, here 160104 and 160807.
        QVERIFY(leggiCodici(cn, f, id, 4, false, codici));
        QCOMPARE(codici.size(), 2);
        QVERIFY(leggiModuli(cn, f, id, 2, moduli));
        QCOMPARE(moduli.size(), 2);
        // 130113 has modules but no sheet row (21), 160104 a row but no module (0), 160807 both
        // (20).
        const QList<Voce> v = codicimod::unisci(codici, moduli, f.regola);
        QCOMPARE(v.size(), 3);
        QCOMPARE(v.at(0).codice, QStringLiteral("130113"));
        QCOMPARE(v.at(0).immagine, 21);
        QCOMPARE(v.at(2).codice, QStringLiteral("160807"));
        QCOMPARE(v.at(2).immagine, 20);
        // "Tutti i CER": the kind's codes without the ditto rows.
        QVERIFY(leggiCodici(cn, f, id, 4, true, codici));
        // Five, not seven: the read replaces what the list held before.
        QCOMPARE(codici.size(), 5);
        // A ditto row is one whose code is a lone double quote mark.
        for (const Codice &c : codici) QVERIFY(c.codice != QStringLiteral("\""));
        QVERIFY(leggiRicevuti(cn, f, id, codici));
        // Of the two codes on the sheet just one counts as received.
        QCOMPARE(codici.size(), 1);
    }

    // A quote in a code or a description is a value, never SQL: every query of a family
    // reads it back as it was stored.
    void apiceNeiValori()
    {
        QTemporaryDir dir;
        const QString db = vfutest::makeDb(dir.path());
        const int sa = vfutest::addDeclaration(db);
        const QString codice = QStringLiteral("16'104");
        // The doubled quote is SQL's escape inside a literal, so the stored description is l'auto.
        // The code goes in as a bound parameter and needs no escape.
        vfutest::exec(db, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, 'l''auto')", {Value(codice)});
        vfutest::exec(db, "INSERT INTO SezVfu (saID, vfuTipo) VALUES (?, 1)", {Value(sa)});
        const int id = int(vfutest::scalar(db, "SELECT MAX(vfuID) FROM SezVfu").toLong());
        vfutest::exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES (?, 1, ?, 10000, 1)", {Value(id), Value(codice)});
        vfutest::exec(db, "INSERT INTO ModVfu (vfuID, rifCod, tipoMod) VALUES (?, ?, 1)", {Value(id), Value(codice)});
        Connection cn;
        QVERIFY(cn.open(db, true));
        const Famiglia &f = moduliVeicoli::famiglia();
        QList<Codice> codici;
        QVERIFY(leggiCodici(cn, f, id, 4, false, codici));
        QCOMPARE(codici.size(), 1);
        QCOMPARE(codici.at(0).codice, codice);
        QCOMPARE(codici.at(0).descrizione, QStringLiteral("l'auto"));
        QVERIFY(leggiRicevuti(cn, f, id, codici));
        QCOMPARE(codici.size(), 1);
        QCOMPARE(codici.at(0).codice, codice);
        QList<ConModuli> moduli;
        QVERIFY(leggiModuli(cn, f, id, 1, moduli));
        QCOMPARE(moduli.size(), 1);
        QCOMPARE(moduli.at(0).codice, codice);
        QCOMPARE(moduli.at(0).descrizione, QStringLiteral("l'auto"));
        QVERIFY(leggiConModuli(cn, f, id, 1, codici));
        QCOMPARE(codici.size(), 1);
        QCOMPARE(codici.at(0).codice, codice);
        // The count takes a whole Voce; the code identifies it here, with the description left
        // empty and no group set.
        QCOMPARE(contaModuli(cn, f, id, 1, Voce{codice, QString(), immagineNessuna}), qint64(1));
        QCOMPARE(immaginePrimoModulo(cn, f, id, codice), immaginePresente);
    }
};

// QTEST_MAIN supplies main(). The moc include must stay after the class, since a Q_OBJECT class
// defined in a .cpp gets its meta-object code that way.
QTEST_MAIN(tst_codicimodulo)
#include "tst_codicimodulo.moc"
