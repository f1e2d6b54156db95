// The report writer: banner, header block, entry lines, comparison lines, bytes on disk.
#include <QtTest>
#include <QBuffer>
#include "appfolder.h"
#include "cp1252.h"
#include "verificaRapporto.h"
#include "verificaTest.h"

using namespace verifica;

namespace {
// A device that takes `limite` bytes and then refuses every write.
class DispositivoPieno : public QIODevice {
public:
    // The device opens itself, because QIODevice refuses writes on a device that is not open, and
    // a test can then hand it straight to the writer.
    explicit DispositivoPieno(qint64 limite) : limite_(limite) { open(QIODevice::WriteOnly); }
    QByteArray dati;
protected:
    // QIODevice declares this pure virtual, so it must exist; nothing can be read from a
    // write-only device.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *d, qint64 n) override
    {
        // A block is taken whole or refused whole, so dati never grows past the limit. With a
        // limit of 60 and 52 bytes held, a block of 8 is taken and one of 9 is refused.
        if (dati.size() + n > limite_) return -1;
        dati.append(d, n);
        return n;
    }
private:
    qint64 limite_;
};

// Only the id and the name vary, so the headers of two declarations differ in the name line alone;
// entriesAndHeaders builds its second header on that.
Dichiarazione dich(qint64 id, const QString &nome)
{
    Dichiarazione d;
    d.saID = id;
    d.ragSoc = nome;
    d.codFisc = QStringLiteral("RSSMRA80A01H501U");
    d.comDesc = QStringLiteral("ROMA");
    d.prvDesc = QStringLiteral("ROMA");
    d.via = QStringLiteral("VIA ROMA");
    d.civico = QStringLiteral("12");
    d.rea = Value(qint64(123456));
    return d;
}

// Splitting text that ends in CR LF leaves one empty piece after the last line, and only that
// piece is dropped: "A\r\n\r\n" gives "A" and "", so a closing blank line stays visible. Text with
// and without the final CR LF gives the same list, and no bytes give an empty list.
QStringList righe(const QByteArray &b)
{
    QStringList l = fromCp1252(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}
} // namespace

// QtTest runs each private slot as a test, and runs confronto once for every row of
// confronto_data. Each report test builds its own buffer and writer, so no bytes or severity pass
// from one to the next.
class TestRapporto : public QObject {
    Q_OBJECT
private slots:
    void bannerBytes()
    {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        RapportoVerifica r(&buf);
        r.scriviBanner();
        r.svuota();
        // Raw bytes are compared here instead of the output of righe(), so the line ends and the
        // closing blank line are checked too.
        QCOMPARE(b, QByteArray("******************* ATTENZIONE *******************\r\n"
                               "Si ricorda che il programma non segnala errori se\r\n"
                               "il controllo evidenzia differenze inferiori al 5%.\r\n"
                               "**************************************************\r\n"
                               "\r\n"));
    }

    // The comparison line: one unit for all the quantities of a line.
    void confronto_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<QString>("ta");
        QTest::addColumn<QString>("tb");
        // Tonnes are used only when both quantities are whole multiples of 1000 Kg. 2000 would be
        // 2 t, but 1500 is not whole, so both stay in Kg.
        QTest::newRow("kg") << 1500.0 << 2000.0 << "1.500 Kg" << "2.000 Kg";
        QTest::newRow("t") << 2000.0 << 3000.0 << "2 t" << "3 t";
        // Zero counts as whole tonnes and does not force the line into Kg.
        QTest::newRow("zero") << 0.0 << 5000.0 << "0 t" << "5 t";
        // Decimals are decided for each quantity, unlike the unit: 12.5 gets three digits, while
        // the zero beside it gets none.
        QTest::newRow("decimals") << 12.5 << 0.0 << "12,500 Kg" << "0 Kg";
        QTest::newRow("not whole t") << 999.0 << 1000.0 << "999 Kg" << "1.000 Kg";
        QTest::newRow("same t") << 1000.0 << 1000.0 << "1 t" << "1 t";
        QTest::newRow("one with decimals") << 1234.5 << 2000.0 << "1.234,500 Kg" << "2.000 Kg";
        QTest::newRow("millions") << 1000000.0 << 94999.0 << "1.000.000 Kg" << "94.999 Kg";
        // A quantity that vanishes at three decimals counts as zero when the unit is chosen too;
        // if the remainder counted, the line would read Kg.
        QTest::newRow("grams rounded") << 0.0004 << 0.0 << "0 t" << "0 t";
    }
    void confronto()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(QString, ta);
        QFETCH(QString, tb);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        RapportoVerifica r(&buf);
        r.scriviConfrontoQta(QStringLiteral("Uno"), ::Currency::fromDouble(a), QStringLiteral("Due"), ::Currency::fromDouble(b));
        r.svuota();
        // The indent is as wide as the arrow that precedes a sheet title, so the text lines up
        // under it. The empty string at the end is the blank line that closes each comparison.
        QCOMPARE(righe(bytes), (QStringList{QStringLiteral("           Uno: ") + ta + QStringLiteral(" - Due: ") + tb, QString()}));
    }

    void confrontoTreQuantita()
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        RapportoVerifica r(&buf);
        // The third quantity takes part in the choice of unit: 10600 is not whole tonnes, so the
        // two 10000 are written in Kg as well.
        r.scriviConfrontoQta("q.ta commerc.", ::Currency::fromInt(10000), "Somma UO", ::Currency::fromInt(10000), "Somma UD",
                             ::Currency::fromInt(10600));
        // A default Currency given with a label is written as a zero, not left out.
        r.scriviConfrontoQta("A", ::Currency::fromInt(10000), "B", ::Currency::fromInt(9000), "C", ::Currency());
        r.svuota();
        QCOMPARE(righe(bytes), (QStringList{"           q.ta commerc.: 10.000 Kg - Somma UO: 10.000 Kg - Somma UD: 10.600 Kg", "",
                                            "           A: 10 t - B: 9 t - C: 0 t", ""}));
    }

    // Each declaration is headed once, before its first finding; headings and severity.
    void entriesAndHeaders()
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        RapportoVerifica r(&buf);
        const Dichiarazione a = dich(1, QStringLiteral("ALFA SRL")), b = dich(2, QStringLiteral("BETA SPA"));
        r.iniziaDichiarazione(a);
        QCOMPARE(r.gravita(), 0);
        r.scriviAvviso(QStringLiteral("Scheda MAT"));
        QCOMPARE(r.gravita(), 1);
        r.scriviDettaglio(QStringLiteral("riga"));
        r.scriviErrore(QStringLiteral("Scheda SA1"));
        QCOMPARE(r.gravita(), 2);
        // The second argument replaces the fixed sentence after ATTENZIONE. Severity holds the
        // worst finding so far, so a warning after an error leaves it at 2.
        r.scriviAvviso(QStringLiteral("Scheda SA1"), QStringLiteral("intestazione propria"));
        QCOMPARE(r.gravita(), 2);
        // An empty detail still writes its indent, which is why the expected line is made of
        // spaces and is not empty.
        r.scriviDettaglio(QString());
        // A new declaration starts again from severity 0, whatever the one before reached.
        r.iniziaDichiarazione(b);
        QCOMPARE(r.gravita(), 0);
        r.scriviErrore(QStringLiteral("Scheda SA1"));
        QVERIFY(r.svuota());
        const QStringList header = {"",
                                    "------------ CONTROLLO DI CONGRUENZA ------------",
                                    "Nome o Ragione sociale: ALFA SRL",
                                    "Codice fiscale: RSSMRA80A01H501U",
                                    "Unità locale sita in:",
                                    "Comune: ROMA",
                                    "Provincia: ROMA",
                                    "Via: VIA ROMA Civico: 12",
                                    "REA: 123456",
                                    "------------ ELENCO ERRORI RILEVATI ------------",
                                    ""};
        QStringList expected = header;
        expected << "ATTENZIONE Il dato va verificato al fine di essere sicuri della sua correttezza!"
                 << "---------> Scheda MAT" << "           riga"
                 << "**ERRORE** Se non corretto, impedisce l'esportazione della dichiarazione!"
                 << "---------> Scheda SA1"
                 << "ATTENZIONE intestazione propria" << "---------> Scheda SA1" << "           ";
        QStringList second = header;
        second[2] = "Nome o Ragione sociale: BETA SPA";
        expected << second << "**ERRORE** Se non corretto, impedisce l'esportazione della dichiarazione!" << "---------> Scheda SA1";
        QCOMPARE(righe(bytes), expected);
        // "à" of the header as the single byte of the Windows code page.
        QVERIFY(bytes.contains(QByteArray("Unit\xE0 locale sita in:\r\n")));
    }

    // Empty values write nothing after their label.
    void emptyHeaderValues()
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        RapportoVerifica r(&buf);
        Dichiarazione d;
        d.saID = 7;
        r.iniziaDichiarazione(d);
        // The header is written with the first finding, so one is needed to get the header out.
        r.scriviErrore(QStringLiteral("Scheda SA1"));
        r.svuota();
        const QStringList l = righe(bytes);
        // The slice skips the opening blank line and the title. The labels keep their trailing
        // space, and the empty street leaves two spaces before Civico.
        QCOMPARE(l.mid(2, 8), (QStringList{"Nome o Ragione sociale: ", "Codice fiscale: ", "Unità locale sita in:", "Comune: ",
                                           "Provincia: ", "Via:  Civico: ", "REA: ",
                                           "------------ ELENCO ERRORI RILEVATI ------------"}));
    }

    void fixedWarnings()
    {
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        RapportoVerifica r(&buf);
        const Dichiarazione d = dich(1, QStringLiteral("X"));
        r.iniziaDichiarazione(d);
        r.avvisoR13(QStringLiteral("T"));
        QCOMPARE(r.gravita(), 1);
        r.svuota();
        // The header takes 11 lines, its two blank ones included, so the finding starts at index
        // 11.
        const QStringList l = righe(bytes).mid(11);
        QCOMPARE(l, (QStringList{"ATTENZIONE Il dato va verificato al fine di essere sicuri della sua correttezza!", "---------> T",
                                 "           La quantità in R13 è uguale alla somma delle quantità da R1 a R12:",
                                 "           si ricorda che nel rigo R13 va indicata esclusivamente la quantità messa in riserva",
                                 "           per essere avviata successivamente a recupero fuori dall'unità locale dichiarante.",
                                 "           "}));
    }

    // A device that stops taking bytes marks the writer failed; later writes are skipped.
    void failingDevice()
    {
        // The banner is longer than 60 bytes, so the limit is met whether it arrives in one block
        // or line by line.
        DispositivoPieno dev(60);
        RapportoVerifica r(&dev);
        r.scriviBanner();
        QVERIFY(!r.svuota());
        QVERIFY(r.fallito());
        // The later write is checked against this copy and not a fixed length, since the bytes
        // taken before the failure depend on how the banner is split into blocks.
        const QByteArray prima = dev.dati;
        r.scriviDettaglio(QStringLiteral("x"));
        QCOMPARE(dev.dati, prima);
    }

    // The name follows the processing year, in the program folder.
    void reportName()
    {
        QTemporaryDir dir;
        setProgramFolderOverride(dir.path());
        // The year is a literal here, so this expectation has to change together with the
        // processing year.
        QCOMPARE(nomeFileErrori(), dir.path() + QStringLiteral("/Qub2026Err.txt"));
        // The temporary folder is deleted when the test ends, so the override must not go on
        // pointing to it.
        setProgramFolderOverride(QString());
    }
};

QTEST_MAIN(TestRapporto)
#include "tst_rapporto.moc"
