// The list of declarations: fifteen to a page, its own "_lst_" file, the chamber's
// list and the question for a province served elsewhere.
#include <QtTest>
#include "printTest.h"
#include "stampaElenco.h"
#include "msgservice.h"
#include "qubClass.h"
#include "modMain.h"
#include "altroStrumento.h"
#include "archivioIncompleto.h"
#include "errinfo.h"

using namespace printtest;

namespace {
void scriviFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.3 old\n");
}

// A province served by the chamber of another (SASSARI), as 104 is.
void provincia104(Sessione &s)
{
    s.exec(QStringLiteral("INSERT INTO Province (prvIstat, prvDesc, prvSigla, prvCCIAA) VALUES (104, 'OLBIA-TEMPIO', 'OB', 90)"));
}
} // namespace

class TestElenco : public QObject {
    Q_OBJECT
private slots:
    // Sixteen declarations: two pages, fifteen and one, each with its head.
    void sediciDichiarazioni()
    {
        Sessione s;
        for (int i = 1; i <= 16; ++i)
            dichiarazione(QStringLiteral("DITTA %1").arg(i, 2, 10, QLatin1Char('0')),
                          {{QStringLiteral("ExpID"), i == 3 ? 7 : 0},
                           {QStringLiteral("civico"), i == 2 ? Value() : Value(QStringLiteral("12"))}});
        scriviFile(s.percorso(QStringLiteral("qub_2026_lst_old.pdf")));
        scriviFile(s.percorso(QStringLiteral("qub_2026_prn_old.pdf")));
        ScriptedMessages msgs;
        int n = 0;
        QCOMPARE(stampaElenco(0, PrintOutput::cartellaProgramma(), &n), EsitoStampa::Stampata);
        QVERIFY(msgs.boxes().isEmpty());
        const QStringList lst = s.pdf(QStringLiteral("qub_2026_lst_*.pdf"));
        QCOMPARE(lst.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^qub_2026_lst_[0-9A-F]+\\.pdf$")).match(lst.first()).hasMatch());
        QVERIFY(QFile::exists(s.percorso(QStringLiteral("qub_2026_prn_old.pdf"))));
        const QString pdf = s.percorso(lst.first());
        QCOMPARE(s.aperti, QStringList{pdf});
        QVERIFY(qpdfCheck(pdf));
        QCOMPARE(n, 2);
        QCOMPARE(pagine(pdf), 2);
        QCOMPARE(info(pdf, QStringLiteral("Title")), QStringLiteral("Elenco delle dichiarazioni"));
        const QString p1 = testo(pdf, 1), p2 = testo(pdf, 2);
        for (const QString &t : {p1, p2}) {
            QVERIFY(t.contains(QStringLiteral("ELENCO DELLE DICHIARAZIONI")));
            QVERIFY(t.contains(QStringLiteral("DICHIARAZIONE AMBIENTALE QUB")));
            QVERIFY(t.contains(QStringLiteral("(LEGGE N. 70/94)")));
            QVERIFY(!t.contains(QStringLiteral("CCIAA:")));
        }
        QVERIFY(p1.contains(QStringLiteral("Pagina 1")));
        QVERIFY(p2.contains(QStringLiteral("Pagina 2")));
        QCOMPARE(trova(pdf, 1, QStringLiteral("DITTA")).size(), 15);
        QCOMPARE(trova(pdf, 2, QStringLiteral("DITTA")).size(), 1);
        QVERIFY(p2.contains(QStringLiteral("DITTA 16")));
        QVERIFY(p1.contains(QStringLiteral("Esportata")));
        QVERIFY(p1.contains(QStringLiteral("Non Esportata")));
        QCOMPARE(trova(pdf, 1, QStringLiteral("Esportata")).size(), 15);
        QCOMPARE(trova(pdf, 1, QStringLiteral("Non")).size(), 14);
        QVERIFY(p1.contains(QStringLiteral("VIA ROMA, 12")));
        // The street alone when there is no house number; the page number ends at 19.
        int soloVia = 0;
        for (const Parola &w : parole(pdf, 1))
            if (w.testo == QLatin1String("ROMA")) ++soloVia;
        QCOMPARE(soloVia, 16);   // 15 in the names of the province, one street ending "ROMA"
        QVERIFY(qAbs(trova(pdf, 2, QStringLiteral("2")).last().x1 - 19) < 0.05);
        // The first declaration: name on row 6 (y 23), fiscal code ending at 20.5.
        const auto nome = trova(pdf, 1, QStringLiteral("01"));
        QCOMPARE(nome.size(), 1);
        QVERIFY(nome.first().y0 < 23 && nome.first().y1 > 23);
        const auto cf = trova(pdf, 1, QStringLiteral("RSSMRA80A01H501U"));
        QCOMPARE(cf.size(), 15);
        QVERIFY(qAbs(cf.first().x1 - 20.5) < 0.05);
    }

    void quindiciInUnaPagina()
    {
        Sessione s;
        for (int i = 1; i <= 15; ++i) dichiarazione(QStringLiteral("D%1").arg(i));
        ScriptedMessages msgs;
        int n = 0;
        QCOMPARE(stampaElenco(0, PrintOutput::file(s.percorso(QStringLiteral("e.pdf"))), &n), EsitoStampa::Stampata);
        QCOMPARE(n, 1);
        QVERIFY(s.aperti.isEmpty());
    }

    // The list of one chamber: its provinces only, with the "CCIAA:" line.
    void elencoDellaCamera()
    {
        Sessione s;
        provincia104(s);
        dichiarazione(QStringLiteral("SASSARESE"), {{QStringLiteral("prvIstat"), 90}, {QStringLiteral("comIstat"), 64}});
        dichiarazione(QStringLiteral("GALLURESE"), {{QStringLiteral("prvIstat"), 104}, {QStringLiteral("comIstat"), 1}});
        dichiarazione(QStringLiteral("ROMANO"));
        ScriptedMessages msgs;
        const QString pdf = s.percorso(QStringLiteral("c.pdf"));
        QCOMPARE(stampaElenco(90, PrintOutput::file(pdf)), EsitoStampa::Stampata);
        const QString t = testo(pdf, 1);
        QVERIFY(t.contains(QStringLiteral("CCIAA: SASSARI")));
        QVERIFY(t.contains(QStringLiteral("SASSARESE")));
        QVERIFY(t.contains(QStringLiteral("GALLURESE")));
        QVERIFY(!t.contains(QStringLiteral("ROMANO")));
    }

    // Province 104: the question with the line on Budoni and San Teodoro; No prints
    // nothing, Yes the chamber's list; a province served by itself asks nothing.
    void domandaDellaCamera()
    {
        Sessione s;
        provincia104(s);
        {
            ScriptedMessages msgs;
            msgs.answer(vbNo);
            QCOMPARE(cciaaDaStampare(104, QStringLiteral("OLBIA-TEMPIO")), -1);
            QCOMPARE(msgs.boxes().size(), 1);
            const MsgRecord b = msgs.boxes().first();
            QCOMPARE(b.text, QStringLiteral("Attenzione, la CCIAA di competenza per OLBIA-TEMPIO è: SASSARI\r"
                                            "(ad eccezione di Budoni e San Teodoro per i quali la CCIAA di competenza è "
                                            "NUORO)\rproseguo con la stampa?"));
            QCOMPARE(b.style, vbYesNo | vbQuestion);
            QCOMPARE(b.title, qub->Caption());
        }
        {
            ScriptedMessages msgs;
            msgs.answer(vbYes);
            QCOMPARE(cciaaDaStampare(104, QStringLiteral("OLBIA-TEMPIO")), 90);
        }
        {
            ScriptedMessages msgs;
            msgs.answer(vbYes);
            QCOMPARE(cciaaDaStampare(110, QStringLiteral("BARLETTA-ANDRIA-TRANI")), 72);
            QVERIFY(!msgs.boxes().first().text.contains(QStringLiteral("Budoni")));
            QVERIFY(msgs.boxes().first().text.startsWith(
                QStringLiteral("Attenzione, la CCIAA di competenza per BARLETTA-ANDRIA-TRANI è: BARI\r")));
        }
        {
            ScriptedMessages msgs;
            QCOMPARE(cciaaDaStampare(90, QStringLiteral("SASSARI")), 90);
            QCOMPARE(cciaaDaStampare(0, QString()), 0);
            QVERIFY(msgs.boxes().isEmpty());
        }
    }

    // A column the list reads dropped by another tool: one box, titled "Archivio
    // incompleto", names the file, the column with its table and the way on; no file, the
    // old list kept.
    void colonnaTolta()
    {
        Sessione s;
        dichiarazione();
        scriviFile(s.percorso(QStringLiteral("qub_2026_lst_old.pdf")));
        QString perche;
        QVERIFY2(altroStrumento::togliColonna(s.dbPath, QStringLiteral("SezAnag"), QStringLiteral("via"), &perche), qPrintable(perche));
        ScriptedMessages msgs;
        QCOMPARE(stampaElenco(0), EsitoStampa::Fallita);
        QCOMPARE(archivioIncompleto::boxVisti(), QStringList{archivioIncompleto::box(s.dbPath, {QStringLiteral("la colonna via della tabella SezAnag")})});
        QCOMPARE(s.pdf(), QStringList{QStringLiteral("qub_2026_lst_old.pdf")});
        QVERIFY(s.aperti.isEmpty());
    }

    // No declaration: the message, no file, the old list kept.
    void nessunaDichiarazione()
    {
        Sessione s;
        scriviFile(s.percorso(QStringLiteral("qub_2026_lst_old.pdf")));
        ScriptedMessages msgs;
        QCOMPARE(stampaElenco(0), EsitoStampa::Rifiutata);
        QCOMPARE(msgs.boxes().size(), 1);
        QCOMPARE(msgs.boxes().first().text, QStringLiteral("Nessuna dichiarazione estratta"));
        QCOMPARE(msgs.boxes().first().title, QStringLiteral("Stampa elenco delle dichiarazioni"));
        QCOMPARE(msgs.boxes().first().icon, 0);
        QCOMPARE(s.pdf(), QStringList{QStringLiteral("qub_2026_lst_old.pdf")});
        QVERIFY(s.aperti.isEmpty());
        // A chamber without declarations says the same.
        dichiarazione();
        ScriptedMessages msgs2;
        QCOMPARE(stampaElenco(90), EsitoStampa::Rifiutata);
        QCOMPARE(msgs2.lastText(), QStringLiteral("Nessuna dichiarazione estratta"));
    }

    // A declaration with an empty place is still listed when no chamber is chosen.
    void luogoVuoto()
    {
        Sessione s;
        dichiarazione(QStringLiteral("SENZA PROVINCIA"), {{QStringLiteral("prvIstat"), Value()}, {QStringLiteral("comIstat"), Value()}});
        ScriptedMessages msgs;
        const QString pdf = s.percorso(QStringLiteral("v.pdf"));
        QCOMPARE(stampaElenco(0, PrintOutput::file(pdf)), EsitoStampa::Stampata);
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("SENZA PROVINCIA")));
    }

    // The unwritable folder, titled for the list.
    void fileNonCreabile()
    {
        Sessione s;
        dichiarazione();
        ScriptedMessages msgs;
        QCOMPARE(stampaElenco(0, PrintOutput::file(s.percorso(QStringLiteral("manca/e.pdf")))), EsitoStampa::NonAperta);
        QVERIFY(msgs.lastText().startsWith(QStringLiteral("Errore inizializzazione file PDF:\r")));
        QCOMPARE(msgs.boxes().first().title, QStringLiteral("Stampa elenco delle dichiarazioni"));
    }
};

QTEST_MAIN(TestElenco)
#include "tst_elenco.moc"
