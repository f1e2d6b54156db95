// The print job: the selection, the program-folder and explicit-path outputs, the
// deletion of older files, the viewer, the fonts and page-header objects, and what a
// failure leaves behind (a message, no file, no viewer, the default pointer).
#include <QtTest>
#include "errinfo.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "dbClass.h"
#include <QGuiApplication>
#include "printTest.h"
#include "printSections.h"
#include "appfolder.h"
#include "modFunz.h"
#include "msgservice.h"
#include "qubClass.h"
#include "modMain.h"

using namespace printtest;

namespace {

// A printer of the test: one page with its label, and the positions printed, in order.
QList<int> &stampate()
{
    static QList<int> l;
    return l;
}

void sostituisciTutte()
{
    for (int i = 1; i <= 12; ++i)
        sostituisciStampaSezione(i, [i](PrintJob &job) {
            stampate() << i;
            Cornice c;
            c.piede = QStringLiteral("sezione %1").arg(i);
            apriPagina(job, c);
            chiudiPagina(job, c);
        });
}

void ripristinaTutte()
{
    for (int i = 1; i <= 12; ++i) sostituisciStampaSezione(i, {});
    stampate().clear();
}

void scriviFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.3 old\n");
}

} // namespace

class TestJob : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ripristinaTutte(); }

    void selezioneRifiutata_data()
    {
        QTest::addColumn<QString>("selezione");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("empty") << "" << "Errore nell'inizializzazione della stampa!";
        QTest::newRow("a letter") << "10a000000000" << "Errore nell'inizializzazione della stampa!";
        QTest::newRow("a blank") << "1 0" << "Errore nell'inizializzazione della stampa!";
        QTest::newRow("only zeros") << "000000000000" << "Nessuna sezione selezionata!";
    }
    void selezioneRifiutata()
    {
        QFETCH(QString, selezione);
        QFETCH(QString, messaggio);
        Sessione s;
        const int id = dichiarazione();
        scriviFile(s.percorso(QStringLiteral("qub_2026_prn_old.pdf")));
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("RSSMRA80A01H501U"), selezione), EsitoStampa::Rifiutata);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().first().text, messaggio);
        QCOMPARE(msgs.boxes().first().icon, vbCritical);
        QCOMPARE(msgs.boxes().first().title, qub->Caption());
        // Nothing made, nothing deleted, nothing opened.
        QCOMPARE(s.pdf(), QStringList{QStringLiteral("qub_2026_prn_old.pdf")});
        QVERIFY(s.aperti.isEmpty());
    }

    // The dialogs' output: older declaration files of the year go, list files stay,
    // one new file named by the writer, handed once to the viewer.
    void cartellaDelProgramma()
    {
        Sessione s;
        const int id = dichiarazione();
        scriviFile(s.percorso(QStringLiteral("qub_2026_prn_old.pdf")));
        scriviFile(s.percorso(QStringLiteral("qub_2026_lst_old.pdf")));
        scriviFile(s.percorso(QStringLiteral("qub_2025_prn_old.pdf")));
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("100000000000")),
                 EsitoStampa::Stampata);
        QVERIFY(msgs.boxes().isEmpty());
        const QStringList prn = s.pdf(QStringLiteral("qub_2026_prn_*.pdf"));
        QCOMPARE(prn.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^qub_2026_prn_[0-9A-F]+\\.pdf$")).match(prn.first()).hasMatch(),
                 qPrintable(prn.first()));
        QVERIFY(QFile::exists(s.percorso(QStringLiteral("qub_2026_lst_old.pdf"))));
        QVERIFY(QFile::exists(s.percorso(QStringLiteral("qub_2025_prn_old.pdf"))));
        QCOMPARE(s.aperti, QStringList{s.percorso(prn.first())});

        const QString pdf = s.percorso(prn.first());
        QString d;
        QVERIFY2(qpdfCheck(pdf, &d), qPrintable(d));
        QCOMPARE(info(pdf, QStringLiteral("Title")), QStringLiteral("Modello Raccolta Dati Dichiarazione Telematica"));
        QVERIFY2(info(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595.2 x 842 pts")),
                 qPrintable(info(pdf, QStringLiteral("Page size"))));
        const QString t = testo(pdf, 1);
        for (const char *atteso : {"La scheda può essere utilizzata esclusivamente ad uso interno dal dichiarante",
                                   "Questa sezione deve essere presentata esclusivamente via telematica",
                                   "CODICE FISCALE", "ANNO", "2025", "RSSMRA80A01H501U"})
            QVERIFY2(t.contains(QString::fromUtf8(atteso)), atteso);
        QVERIFY(!t.contains(QStringLiteral("2026")));
    }

    // The header object of the registry sheets: labels at y 26.5 and values at 26;
    // "ANNO" and the year begin at x 18.
    void oggettoDiTestata()
    {
        Sessione s;
        const int id = dichiarazione();
        const QString pdf = s.percorso(QStringLiteral("a.pdf"));
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("1"), {},
                                     PrintOutput::file(pdf)),
                 EsitoStampa::Stampata);
        const auto anno = trova(pdf, 1, QStringLiteral("ANNO"));
        QCOMPARE(anno.size(), 1);
        QVERIFY2(qAbs(anno.first().x0 - 18.0) < 0.05, qPrintable(QString::number(anno.first().x0)));
        QVERIFY(anno.first().y0 < 26.5 && anno.first().y1 > 26.5);
        auto anno2 = trova(pdf, 1, QStringLiteral("2025"));
        anno2.removeIf([](const Parola &w) { return w.x0 < 15; });   // the completion date
        QCOMPARE(anno2.size(), 1);
        QVERIFY(qAbs(anno2.first().x0 - 18.0) < 0.05);
        QVERIFY(anno2.first().y0 < 26.0 && anno2.first().y1 > 26.0);
        const auto cf = trova(pdf, 1, QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(cf.size(), 1);
        QVERIFY(qAbs(cf.first().x0 - 1.5) < 0.05);
    }

    // The sections print in position order; any character but "1" skips, a 13th is
    // ignored.
    void ordineDelleSezioni_data()
    {
        QTest::addColumn<QString>("selezione");
        QTest::addColumn<QList<int>>("attese");
        QTest::newRow("SA1 and CR-RAEE") << "100000000001" << QList<int>{1, 12};
        QTest::newRow("SA1 alone") << "1" << QList<int>{1};
        QTest::newRow("a 2 skips") << "120000000001" << QList<int>{1, 12};
        QTest::newRow("13th ignored") << "0000000000011" << QList<int>{12};
        QTest::newRow("all") << "111111111111" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    void ordineDelleSezioni()
    {
        QFETCH(QString, selezione);
        QFETCH(QList<int>, attese);
        Sessione s;
        const int id = dichiarazione();
        sostituisciTutte();
        const QString pdf = s.percorso(QStringLiteral("o.pdf"));
        ScriptedMessages msgs;
        int n = 0;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), selezione, {}, PrintOutput::file(pdf), &n),
                 EsitoStampa::Stampata);
        QCOMPARE(stampate(), attese);
        QCOMPARE(n, int(attese.size()));
        QCOMPARE(pagine(pdf), int(attese.size()));
        // The pages come in the same order.
        for (int p = 1; p <= attese.size(); ++p)
            QVERIFY(testo(pdf, p).contains(QStringLiteral("sezione %1").arg(attese[p - 1])));
    }

    // A selection that prints nothing ("2" only) leaves no file.
    void nienteDaStampare()
    {
        Sessione s;
        const int id = dichiarazione();
        sostituisciTutte();
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("2")), EsitoStampa::Vuota);
        QVERIFY(stampate().isEmpty());
        QCOMPARE(msgs.lastText(), QStringLiteral("Nessuna pagina da stampare!"));
        QVERIFY(s.pdf().isEmpty());
        QVERIFY(s.aperti.isEmpty());
    }

    // The explicit path: that file only, nothing deleted, no viewer.
    void percorsoEsplicito()
    {
        Sessione s;
        const int id = dichiarazione();
        scriviFile(s.percorso(QStringLiteral("qub_2026_prn_old.pdf")));
        ScriptedMessages msgs;
        const QString pdf = s.percorso(QStringLiteral("uscita.pdf"));
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("1"), {}, PrintOutput::file(pdf)),
                 EsitoStampa::Stampata);
        QVERIFY(QFile::exists(pdf));
        QVERIFY(QFile::exists(s.percorso(QStringLiteral("qub_2026_prn_old.pdf"))));
        QVERIFY(s.aperti.isEmpty());
        QVERIFY(qpdfCheck(pdf));
    }

    // The file cannot be created: the message, no viewer.
    void fileNonCreabile()
    {
        Sessione s;
        const int id = dichiarazione();
        // A plain file stands where the program folder should be.
        const QString finta = s.percorso(QStringLiteral("nonunacartella"));
        scriviFile(finta);
        setProgramFolderOverride(finta);
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("1")), EsitoStampa::NonAperta);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.boxes().first().text.startsWith(QStringLiteral("Errore inizializzazione file PDF:\r")),
                 qPrintable(msgs.boxes().first().text));
        QVERIFY(msgs.boxes().first().text.size() > 34);
        QCOMPARE(msgs.boxes().first().title, QStringLiteral("Stampa dichiarazioni"));
        QCOMPARE(msgs.boxes().first().icon, vbCritical);
        QVERIFY(s.aperti.isEmpty());
        setProgramFolderOverride(s.cartella);

        // The same with an explicit path in a folder that does not exist.
        ScriptedMessages msgs2;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("1"), {},
                                     PrintOutput::file(s.percorso(QStringLiteral("manca/a.pdf")))),
                 EsitoStampa::NonAperta);
        QVERIFY(msgs2.lastText().startsWith(QStringLiteral("Errore inizializzazione file PDF:\r")));
    }

    // The printout of a declaration whose file lacks a column it reads (dropped by another
    // tool) or holds one declared of another type: one box, titled "Archivio incompleto",
    // names the file, the column with its table and the way on; no file left behind, no
    // viewer. A column read by name (RecRif.Posizione, the MG module's operations), one read
    // with every column of its table (SezAnag.REA), a quantity declared TEXT.
    void colonnaTolta_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("tipo");   // "": dropped
        QTest::addColumn<QString>("manca");
        QTest::newRow("RecRif.Posizione dropped") << "RecRif" << "Posizione" << "" << "la colonna Posizione della tabella RecRif";
        QTest::newRow("SezAnag.REA dropped") << "SezAnag" << "REA" << "" << "la colonna REA della tabella SezAnag";
        QTest::newRow("SezRif.qtaProd declared TEXT")
            << "SezRif" << "qtaProd" << "TEXT" << "la colonna qtaProd della tabella SezRif di tipo CURRENCY (nel file è dichiarata TEXT)";
    }
    void colonnaTolta()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, colonna);
        QFETCH(QString, tipo);
        QFETCH(QString, manca);
        Sessione s;
        const int id = dichiarazione();
        const qint64 rif = riga(QStringLiteral("SezRif"), {{QStringLiteral("saID"), id}, {QStringLiteral("rifCod"), QStringLiteral("170504")}});
        const qint64 mg = riga(QStringLiteral("ModRif"), {{QStringLiteral("RifID"), rif}, {QStringLiteral("tipoMod"), 4}});
        riga(QStringLiteral("RecRif"), {{QStringLiteral("mrID"), mg}, {QStringLiteral("Posizione"), 1}, {QStringLiteral("Codice"), QStringLiteral("R4")}});
        QString perche;
        QVERIFY2(tipo.isEmpty() ? altroStrumento::togliColonna(s.dbPath, tabella, colonna, &perche)
                                : altroStrumento::ritipaColonna(s.dbPath, tabella, colonna, tipo, &perche),
                 qPrintable(perche));
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("RSSMRA80A01H501U"), QStringLiteral("111111111111")), EsitoStampa::Fallita);
        QCOMPARE(archivioIncompleto::boxVisti(), QStringList{archivioIncompleto::box(s.dbPath, {manca})});
        QVERIFY2(s.pdf().isEmpty(), qPrintable(s.pdf().join(',')));
        QVERIFY(s.aperti.isEmpty());
    }

    // A printer failing in the middle of the job: the message, the default pointer, no
    // file left behind, no viewer.
    void guastoDuranteLaStampa_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("printer error") << 0;
        QTest::newRow("writer error") << 1;
        QTest::newRow("database error") << 2;
    }
    void guastoDuranteLaStampa()
    {
        QFETCH(int, tipo);
        Sessione s;
        const int id = dichiarazione();
        riga(QStringLiteral("SaAut"), {{QStringLiteral("saID"), id}});
        if (tipo == 0)
            sostituisciStampaSezione(2, [](PrintJob &) { throw PrintError(QStringLiteral("guasto di prova")); });
        else if (tipo == 1)
            sostituisciStampaSezione(2, [](PrintJob &job) {
                job.beginPage();
                throw std::system_error(ENOSPC, std::generic_category(), "write");
            });
        else
            s.exec(QStringLiteral("DROP TABLE SaAut"));
        setClessidra(true);
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("11")), EsitoStampa::Fallita);
        QCOMPARE(msgs.boxes().size(), 1);
        const MsgRecord b = msgs.boxes().first();
        if (tipo == 2) {
            // A table the file lacks: the box of a file short of a part of the schema.
            QCOMPARE(b.text, erroreStrutturaMancante(db->qubCnn.path(), QStringLiteral("manca la tabella SaAut")).message);
            QCOMPARE(b.title, titoloArchivioIncompleto());
        } else {
            QVERIFY2(b.text.startsWith(QStringLiteral("Errore durante la stampa:\r")), qPrintable(b.text));
            QVERIFY(b.text.size() > 27);
            QCOMPARE(b.title, QStringLiteral("Stampa dichiarazioni"));
        }
        if (tipo == 0) QVERIFY(b.text.endsWith(QStringLiteral("guasto di prova")));
        if (tipo == 1) QVERIFY(b.text.contains(QStringLiteral("spazio su disco esaurito")));
        QCOMPARE(b.icon, vbCritical);
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY2(s.pdf().isEmpty(), qPrintable(s.pdf().join(',')));
        QVERIFY(s.aperti.isEmpty());
    }

    // The same failure into an explicit path leaves no file either; an output that
    // is not a regular file is never removed.
    void guastoSuPercorsoEsplicito()
    {
        Sessione s;
        const int id = dichiarazione();
        sostituisciStampaSezione(2, [](PrintJob &) { throw PrintError(QStringLiteral("x")); });
        ScriptedMessages msgs;
        const QString pdf = s.percorso(QStringLiteral("e.pdf"));
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("11"), {}, PrintOutput::file(pdf)),
                 EsitoStampa::Fallita);
        QVERIFY(!QFile::exists(pdf));
        // A device named as the output is refused before anything is written.
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("11"), {},
                                     PrintOutput::file(QStringLiteral("/dev/null"))),
                 EsitoStampa::Rifiutata);
        QVERIFY(msgs.lastText().contains(QStringLiteral("non è un file ordinario")));
        QVERIFY(QFileInfo::exists(QStringLiteral("/dev/null")));
    }

    // A job that fails half-way, or is refused, leaves the earlier file of the same
    // name byte for byte, and no temporary file beside it.
    void guastoLasciaIlFilePrecedente_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("table missing") << 0;
        QTest::newRow("printer error after pages") << 1;
        QTest::newRow("no page") << 2;
    }
    void guastoLasciaIlFilePrecedente()
    {
        QFETCH(int, tipo);
        Sessione s;
        const int id = dichiarazione();
        for (int i = 0; i < 3; ++i) riga(QStringLiteral("SaAut"), {{QStringLiteral("saID"), id}});
        const QString pdf = s.percorso(QStringLiteral("buono.pdf"));
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("11"), {}, PrintOutput::file(pdf)),
                 EsitoStampa::Stampata);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();
        QVERIFY(prima.size() > 1000);
        EsitoStampa atteso = EsitoStampa::Fallita;
        QString selezione = QStringLiteral("11");
        if (tipo == 0) s.exec(QStringLiteral("DROP TABLE SaAut"));
        if (tipo == 1)
            sostituisciStampaSezione(2, [](PrintJob &job) {
                job.beginPage();
                job.endPage();
                throw PrintError(QStringLiteral("guasto"));
            });
        if (tipo == 2) {
            selezione = QStringLiteral("2");
            sostituisciTutte();
            atteso = EsitoStampa::Vuota;
        }
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), selezione, {}, PrintOutput::file(pdf)), atteso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), prima);
        f.close();
        const QStringList resto = QDir(s.cartella).entryList({QStringLiteral("*buono*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(resto, QStringList{QStringLiteral("buono.pdf")});
    }

    // A device that refuses every write is never an output: refused before anything is
    // written, and the device is left alone.
    void scritturaRifiutata()
    {
        if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
        Sessione s;
        const int id = dichiarazione();
        ScriptedMessages msgs;
        QCOMPARE(stampaDichiarazione(id, QStringLiteral("X"), QStringLiteral("1"), {},
                                     PrintOutput::file(QStringLiteral("/dev/full"))),
                 EsitoStampa::Rifiutata);
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY2(msgs.lastText().contains(QStringLiteral("non è un file ordinario")), qPrintable(msgs.lastText()));
        QCOMPARE(msgs.boxes().first().title, QStringLiteral("Stampa dichiarazioni"));
        QVERIFY(QFileInfo::exists(QStringLiteral("/dev/full")));
    }
};

QTEST_MAIN(TestJob)
#include "tst_job.moc"
