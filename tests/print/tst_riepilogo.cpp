// The summary sheet: one page with the identification and the 48 lines of the summary
// window, drawn from the plain struct the window (or qubtool) fills.
#include <QtTest>
#include "printTest.h"
#include "stampaRiepilogo.h"
#include "printInit.h"
#include "riepilogo.h"
#include "msgservice.h"
#include "qubClass.h"
#include "modMain.h"

using namespace printtest;

namespace {

RiepilogoStampa riepilogo(int saID)
{
    RiepilogoStampa r;
    r.saID = saID;
    r.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    r.ragioneSociale = QStringLiteral("ROSSI SPA");
    r.comune = QStringLiteral("ROMA");
    r.sigla = QStringLiteral("RM");
    r.via = QStringLiteral("VIA ROMA");
    r.civico = QStringLiteral("12");
    r.cap = QStringLiteral("00118");
    for (const rigaRiepilogo &riga : riepilogoDichiarazione(saID)) r.righe.push_back({testoRiga(riga), testoConteggio(riga)});
    return r;
}

void scriviFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.3 old\n");
}

} // namespace

class TestRiepilogo : public QObject {
    Q_OBJECT
private slots:
    void quarantottoRighe()
    {
        Sessione s;
        const int id = dichiarazione();
        const qint64 rif = riga(QStringLiteral("SezRif"), {{QStringLiteral("saID"), id}, {QStringLiteral("rifCod"), "150101"}});
        for (int i = 0; i < 3; ++i) riga(QStringLiteral("ModRif"), {{QStringLiteral("RifID"), rif}, {QStringLiteral("tipoMod"), 1}});
        RiepilogoStampa r = riepilogo(id);
        QCOMPARE(int(r.righe.size()), 48);
        scriviFile(s.percorso(QStringLiteral("qub_2026_prn_old.pdf")));
        scriviFile(s.percorso(QStringLiteral("qub_2026_lst_old.pdf")));
        ScriptedMessages msgs;
        int n = 0;
        QCOMPARE(stampaRiepilogo(r, PrintOutput::cartellaProgramma(), &n), EsitoStampa::Stampata);
        QCOMPARE(n, 1);
        // A declaration job's file: the older ones go, the list stays.
        const QStringList prn = s.pdf(QStringLiteral("qub_2026_prn_*.pdf"));
        QCOMPARE(prn.size(), 1);
        QVERIFY(prn.first() != QLatin1String("qub_2026_prn_old.pdf"));
        QVERIFY(QFile::exists(s.percorso(QStringLiteral("qub_2026_lst_old.pdf"))));
        const QString pdf = s.percorso(prn.first());
        QCOMPARE(s.aperti, QStringList{pdf});
        QVERIFY(qpdfCheck(pdf));
        QCOMPARE(pagine(pdf), 1);
        const QString t = testo(pdf, 1);
        for (const char *atteso : {"SCHEDA RIEPILOGATIVA", "Riepilogo delle schede e dei moduli inseriti",
                                   "Scheda RIEPILOGATIVA", "Anno: 2025", "Codice fiscale:", "Nome o ragione sociale:",
                                   "ROSSI SPA", "Comune: ROMA", "Provincia:", "Indirizzo: VIA ROMA, 12", "CAP:",
                                   "SEZIONE ANAGRAFICA", "COMUNICAZIONE RAEE", "Moduli MG-RAEE", "Schede RIF"})
            QVERIFY2(t.contains(QString::fromUtf8(atteso)), atteso);
        // No notes and no header object on this page.
        QVERIFY(!t.contains(QStringLiteral("La scheda può essere")));
        QVERIFY(!t.contains(QStringLiteral("CODICE FISCALE")));
        // Line 1 at y 23.94, line 48 at 2.32 (above the foot label); counts end at 14.
        const auto intest = trova(pdf, 1, QStringLiteral("SEZIONE"));
        QCOMPARE(intest.size(), 1);
        QVERIFY(intest.first().y0 < 23.94 && intest.first().y1 > 23.94);
        QVERIFY(qAbs(intest.first().x0 - 3) < 0.05);
        const auto mg = trova(pdf, 1, QStringLiteral("MG-RAEE"));
        QCOMPARE(mg.size(), 2);
        QVERIFY(mg.last().y0 < 2.32 && mg.last().y1 > 2.32);
        const auto tre = trova(pdf, 1, QStringLiteral("3"));
        QCOMPARE(tre.size(), 1);   // "Moduli RT" 3
        QVERIFY(qAbs(tre.first().x1 - 14) < 0.05);
        QVERIFY(tre.first().y0 < 24.4 - 0.46 * 7 && tre.first().y1 > 24.4 - 0.46 * 7);
        // The province and the postcode begin where the fiscal code begins.
        const auto cf = trova(pdf, 1, QStringLiteral("RSSMRA80A01H501U")).first();
        QVERIFY(qAbs(cf.x1 - 19) < 0.05);
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("RM")).first().x0 - cf.x0) < 0.05);
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("00118")).first().x0 - cf.x0) < 0.05);
        // The list's box: from 24.5 down to 24.4 - 0.46 * 48 - 0.2.
        const QImage img = immagine(pdf, 1);
        QVERIFY(inchiostro(img, 10, 24.4 - 0.46 * 48 - 0.2));
        QVERIFY(inchiostro(img, 1.5, 12));
        QVERIFY(inchiostro(img, 19.5, 12));
    }

    // An empty house number: the street alone; an empty fiscal code: province and
    // postcode at x 19.
    void campiVuoti()
    {
        Sessione s;
        RiepilogoStampa r = riepilogo(dichiarazione());
        r.civico.clear();
        r.codiceFiscale.clear();
        ScriptedMessages msgs;
        const QString pdf = s.percorso(QStringLiteral("v.pdf"));
        QCOMPARE(stampaRiepilogo(r, PrintOutput::file(pdf)), EsitoStampa::Stampata);
        const QString t = testo(pdf, 1);
        QVERIFY(t.contains(QStringLiteral("Indirizzo: VIA ROMA")));
        QVERIFY(!t.contains(QStringLiteral("VIA ROMA,")));
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("RM")).first().x0 - 19) < 0.05);
    }

    // "Stampa scheda" of the summary window reaches the printout through the hook
    // that the print windows set, with the fields the window carries (saved or not).
    void dallaFinestra()
    {
        Sessione s;
        const int id = dichiarazione();
        qub->Sa1ID = id;
        qub->CodiceFiscale = QStringLiteral("RSSMRA80A01H501U");
        registraFinestreStampa();
        QVERIFY(bool(stampaRiepilogo()));
        datiStampaRiepilogo d;
        d.ragioneSociale = QStringLiteral("NOME NON ANCORA SALVATO");
        d.comune = QStringLiteral("ROMA");
        d.righe = riepilogoDichiarazione(id);
        ScriptedMessages msgs;
        stampaRiepilogo()(d);
        QCOMPARE(s.aperti.size(), 1);
        const QString t = testo(s.aperti.first(), 1);
        QVERIFY(t.contains(QStringLiteral("NOME NON ANCORA SALVATO")));
        QVERIFY(t.contains(QStringLiteral("RSSMRA80A01H501U")));
        setStampaRiepilogo({});
    }
};

QTEST_MAIN(TestRiepilogo)
#include "tst_riepilogo.moc"
