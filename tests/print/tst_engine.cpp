// The engine's drawing: the primitives of the print module, layout tables, the page
// flow with its bottom limit, open boxes across pages and numbered feet, the paged
// list and the printing of leftover code-grid rows.
#include <QtTest>
#include "printTest.h"
#include "PrintMod.h"
#include "msgservice.h"
#include "modFunz.h"

using namespace printtest;

Q_DECLARE_METATYPE(Value)

namespace {

// Runs `disegna` as a declaration job into `pdf`; true when the file was written.
bool stampaProva(const QString &pdf, const std::function<void(PrintJob &)> &disegna, int *pagine = nullptr)
{
    ImpostazioniStampa imp;
    imp.uscita = PrintOutput::file(pdf);
    imp.codFisc = QStringLiteral("01234567897");
    ScriptedMessages msgs;
    const bool ok = eseguiStampa(imp, disegna, pagine) == EsitoStampa::Stampata;
    if (!ok && !msgs.boxes().isEmpty()) qWarning() << msgs.lastText();
    return ok;
}

const Cornice foglio{"CodFisc2", true, {{"COMUNICAZIONE DI PROVA", 25.1f, 0.5f, 14}}, QStringLiteral("Scheda PROVA")};

} // namespace

class TestEngine : public QObject {
    Q_OBJECT
private slots:
    // scriviQuantita: the number ends at x, the unit begins at x + 0.2; nothing for 0
    // or Null; unit 3 prints the number alone.
    void quantita()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("q.pdf"));
        QVERIFY(stampaProva(pdf, [](PrintJob &job) {
            apriPagina(job, foglio);
            float y = 20;
            job.scriviQuantita(Value(::Currency::fromRaw(12345000)), Value(2), y, 10.0, "Fnt0", 10);
            y = 18;
            job.scriviQuantita(Value(0), Value(1), y, 10.0, "Fnt0", 10);
            job.scriviQuantita(Value(), Value(1), y, 10.0, "Fnt0", 10);
            job.topY = 17;
            job.scriviQuantita(Value(7), Value(3), y, 10.0, "Fnt0", 10, 2, 0.5f);
            chiudiPagina(job, foglio);
        }));
        const auto n = trova(pdf, 1, QStringLiteral("1.234,500"));
        QCOMPARE(n.size(), 1);
        QVERIFY2(qAbs(n.first().x1 - 10.0) < 0.05, qPrintable(QString::number(n.first().x1)));
        const auto t = trova(pdf, 1, QStringLiteral("t"));
        QCOMPARE(t.size(), 1);
        QVERIFY2(qAbs(t.first().x0 - 10.2) < 0.05, qPrintable(QString::number(t.first().x0)));
        const auto sette = trova(pdf, 1, QStringLiteral("7,000"));
        QCOMPARE(sette.size(), 1);
        // Row 2 of a block hanging from 17 with step 0.5: baseline 16.
        QVERIFY(sette.first().y0 < 16.0 && sette.first().y1 > 16.0);
        QVERIFY(!testo(pdf, 1).contains(QStringLiteral("0,000")));
        QVERIFY(!testo(pdf, 1).contains(QStringLiteral("Kg")));
    }

    // The quantity cell of each printout: what zero and Null print, and the unit rule.
    void celleQuantita_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<Value>("valore");
        QTest::addColumn<Value>("unita");
        QTest::addColumn<QString>("numero");   // "" none
        QTest::addColumn<QString>("misura");   // "" none
        const Value zero{::Currency()}, mille{::Currency::fromRaw(12345000)};
        QTest::newRow("quantita 1234,5 t") << 0 << mille << Value(2) << "1.234,500" << "t";
        QTest::newRow("quantita zero") << 0 << zero << Value(1) << "" << "";
        QTest::newRow("quantita unit 3") << 0 << mille << Value(3) << "1.234,500" << "";
        QTest::newRow("rif zero keeps unit") << 1 << zero << Value() << "" << "t";
        QTest::newRow("rif Kg") << 1 << mille << Value(1) << "1.234,500" << "Kg";
        QTest::newRow("ric zero") << 2 << zero << Value(1) << "0,000" << "kg";
        QTest::newRow("ric null") << 2 << Value() << Value(2) << "" << "t";
        QTest::newRow("mat no grouping") << 3 << mille << Value(2) << "1234,500" << "t";
        QTest::newRow("mat unit 0") << 3 << zero << Value(0) << "0,000" << "t";
    }
    void celleQuantita()
    {
        QFETCH(int, preset);
        QFETCH(Value, valore);
        QFETCH(Value, unita);
        QFETCH(QString, numero);
        QFETCH(QString, misura);
        const CellaQuantita *celle[4] = {&CellaQuantita::quantita(), &CellaQuantita::rif(), &CellaQuantita::sezRic(),
                                         &CellaQuantita::mat()};
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("c.pdf"));
        QVERIFY(stampaProva(pdf, [&](PrintJob &job) {
            apriPagina(job, Cornice{});
            job.scriviCella(*celle[preset], valore, unita, 15, 10, 11);
            chiudiPagina(job, Cornice{});
        }));
        QString n, u;
        for (const Parola &w : parole(pdf, 1)) {
            if (qAbs(w.x1 - 10) < 0.05) n = w.testo;
            if (qAbs(w.x0 - 11) < 0.05) u = w.testo;
        }
        QCOMPARE(n, numero);
        QCOMPARE(u, misura);
    }

    // Alignment: measured fonts end at or centre on x, "Fnt4" always begins at x; an
    // aligned scriviTesto moves x to the left edge; scriviCampo of Null moves only y.
    void allineamenti()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("a.pdf"));
        double xTesto = 15;
        float yNull = 0;
        QVERIFY(stampaProva(pdf, [&](PrintJob &job) {
            apriPagina(job, foglio);
            float y = 20;
            job.scriviCampo(Value("DESTRA"), y, 15.0, "Fnt1", 10, 0, 0, 1);
            y = 19;
            job.scriviCampo(Value("QUATTRO"), y, 15.0, "Fnt4", 10, 0, 0, 1);
            y = 18;
            job.scriviCampo(Value("CENTRO"), y, 10.5, "Fnt4", 10, 0, 0, 2);
            y = 17;
            job.scriviTesto(Value("SPOSTA"), y, xTesto, "Fnt2", 10, 0, 0, 1);
            job.topY = 10;
            job.scriviCampo(Value(), yNull, 3.0, "Fnt0", 10, 3, 0.5f);
            chiudiPagina(job, foglio);
        }));
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("DESTRA")).first().x1 - 15.0) < 0.05);
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("QUATTRO")).first().x0 - 15.0) < 0.05);
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("CENTRO")).first().x0 - 10.5) < 0.05);
        const auto sp = trova(pdf, 1, QStringLiteral("SPOSTA")).first();
        QVERIFY2(qAbs(sp.x0 - xTesto) < 0.05 && xTesto < 15, qPrintable(QString::number(xTesto)));
        QCOMPARE(yNull, 8.5f);
    }

    // Boxes: a negative height hangs the box below y; title bands, foot label.
    void riquadriEBande()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("r.pdf"));
        QVERIFY(stampaProva(pdf, [](PrintJob &job) {
            apriPagina(job, foglio);
            job.disegnaRiquadro(15, -2, 4, 5);   // from y 13 up to 15, x 5 to 9
            chiudiPagina(job, foglio);
        }));
        const QImage img = immagine(pdf, 1);
        QVERIFY(inchiostro(img, 7, 15));
        QVERIFY(inchiostro(img, 7, 13));
        QVERIFY(inchiostro(img, 5, 14));
        QVERIFY(inchiostro(img, 9, 14));
        QVERIFY(!inchiostro(img, 7, 16.9));
        QVERIFY(!inchiostro(img, 7, 12.5));
        QVERIFY(!inchiostro(img, 7, 14));
        // The band from 1.5 to 19.5 between 25.1 and 25.6, the foot label at y 1.5.
        QVERIFY(inchiostro(img, 1.5, 25.35));
        QVERIFY(inchiostro(img, 19.5, 25.35));
        const auto piede = trova(pdf, 1, QStringLiteral("PROVA"));
        QCOMPARE(piede.size(), 2);   // the band's title and the foot label
        QVERIFY(piede.last().y0 < 1.5 && piede.last().y1 > 1.5);
    }

    // A layout table: fixed texts, columns with their formats, rows below a block top.
    void tabellaDiVoci()
    {
        Sessione s;
        const int id = dichiarazione(QStringLiteral("TABELLA SRL"),
                                     {{QStringLiteral("msQta01"), ::Currency::fromRaw(12345000)},
                                      {QStringLiteral("msUmi01"), 2},
                                      {QStringLiteral("REA"), 0}});
        const QString pdf = s.percorso(QStringLiteral("t.pdf"));
        QVERIFY(stampaProva(pdf, [id](PrintJob &job) {
            Recordset rs = job.apriRs(QStringLiteral("SELECT * FROM SezAnag WHERE saID = ?"), {Value(id)});
            apriPagina(job, foglio);
            disegnaVoci(job, &rs,
                        {etichetta(2, 20, "Ragione"), campo(6, 20, "ragSoc"), blocco(19),
                         numeroRiga(12, 1, "msQta01", "#,##0.000"),
                         unitaRiga(12.5f, 1, "msQta01", prn::RegolaUnita::KgMinAltrimentiT),
                         campoRiga(6, 2, "attIstat", Voce::Attivita), campoRiga(6, 3, "REA", Voce::NonZero),
                         campoRiga(10, 3, "saDataComp", Voce::DataSpaziata)});
            chiudiPagina(job, foglio);
        }));
        const QString t = testo(pdf, 1);
        QVERIFY(t.contains(QStringLiteral("Ragione TABELLA SRL")));
        QVERIFY(t.contains(QStringLiteral("24.10.00")));
        QVERIFY(t.contains(QStringLiteral("05 / 03 / 2025")));
        const auto q = trova(pdf, 1, QStringLiteral("1.234,500"));
        QCOMPARE(q.size(), 1);
        QVERIFY(qAbs(q.first().x1 - 12) < 0.05);
        QVERIFY(q.first().y0 < 18.5 && q.first().y1 > 18.5);
        QVERIFY(trova(pdf, 1, QStringLiteral("123456")).isEmpty());   // REA 0 prints nothing
    }

    // The page flow: rows continue on new pages above the bottom limit, with the
    // later page of a sheet (notes, rule at 26.5, rows from 26.6), an open box closed
    // at the limit and reopened at the new top, and numbered feet " k/N".
    void flussoDellePagine()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("f.pdf"));
        int pagine = 0;
        QVERIFY(stampaProva(pdf, [](PrintJob &job) {
            FlussoPagine::Descrittore d;
            d.cornice = foglio;
            d.numeraPiede = true;
            d.prima = [](PrintJob &j) { j.topY = 24.0f; };
            FlussoPagine f(job, d);
            f.stampa([](FlussoPagine &f) {
                const int b = f.apriRiquadro(1.5f, 18, f.job().topY);
                int row = 0;
                for (int i = 1; i <= 90; ++i) {
                    ++row;
                    const float y = f.riga(row, 0.5f);
                    f.job().testo(2, y, QStringLiteral("riga%1").arg(i), "Fnt1", 8);
                }
                f.chiudiRiquadro(b, f.job().topY - 0.5f * float(row) - 0.2f);
            });
        }, &pagine));
        // 24.0 - 0.5 n >= 2.0: 44 rows on page 1; 26.6 - 0.5 n >= 2.0: 49 on the next.
        QCOMPARE(pagine, 2);
        QCOMPARE(::printtest::pagine(pdf), 2);
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("Scheda PROVA 1/2")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("Scheda PROVA 2/2")));
        QVERIFY(testo(pdf, 1).contains(QStringLiteral("riga44")));
        QVERIFY(!testo(pdf, 1).contains(QStringLiteral("riga45 ")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("riga45")));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("La scheda può essere utilizzata")));
        // Nothing but the foot below the limit.
        for (int p = 1; p <= 2; ++p)
            for (const Parola &w : parole(pdf, p))
                if (w.testo.startsWith(QStringLiteral("riga"))) QVERIFY2(w.y0 > 1.85, qPrintable(w.testo));
        const auto r45 = trova(pdf, 2, QStringLiteral("riga45"));
        QCOMPARE(r45.size(), 1);
        QVERIFY(r45.first().y0 < 26.1 && r45.first().y1 > 26.1);
        // The box: closed at the limit on page 1, reopened at 26.6 on page 2; the rule at 26.5.
        const QImage p1 = immagine(pdf, 1), p2 = immagine(pdf, 2);
        QVERIFY(inchiostro(p1, 10, 2.0));
        QVERIFY(inchiostro(p1, 1.5, 10));
        QVERIFY(inchiostro(p2, 10, 26.6));
        QVERIFY(inchiostro(p2, 10, 26.5));
        QVERIFY(inchiostro(p2, 19.5, 20));
        QVERIFY(!inchiostro(p2, 19.5, 27.0));
    }

    // Measuring draws nothing and leaves the state as it was.
    void misura()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("m.pdf"));
        int misurate = 0;
        QVERIFY(stampaProva(pdf, [&](PrintJob &job) {
            job.topY = 5;
            misurate = job.misura([&] {
                for (int i = 0; i < 3; ++i) {
                    job.beginPage();
                    job.topY = 1;
                    job.endPage();
                }
            });
            QCOMPARE(job.topY, 5.0f);
            QCOMPARE(job.pagine(), 0);
            apriPagina(job, foglio);
            chiudiPagina(job, foglio);
        }));
        QCOMPARE(misurate, 3);
        QCOMPARE(pagine(pdf), 1);
    }

    // The paged list: so many blocks to a page, a new page when the key changes.
    void listaPaginata()
    {
        Sessione s;
        for (int i = 1; i <= 7; ++i)
            dichiarazione(QStringLiteral("DITTA %1").arg(i), {{QStringLiteral("prvIstat"), i <= 5 ? 58 : 15}});
        const QString pdf = s.percorso(QStringLiteral("l.pdf"));
        QList<int> perPagina;
        QVERIFY(stampaProva(pdf, [&](PrintJob &job) {
            Recordset rs = job.apriRs(QStringLiteral("SELECT ragSoc, prvIstat FROM SezAnag ORDER BY saID"));
            ListaPaginata l;
            l.capacita = 3;
            l.chiave = [](const Recordset &r) { return nullToStr(r.field(QStringLiteral("prvIstat"))); };
            l.apriPagina = [&](PrintJob &j, const Recordset &r, int pagina) {
                j.beginPage();
                j.testo(2, 27, QStringLiteral("pagina%1 %2").arg(pagina).arg(nullToStr(r.field(0))), "Fnt1", 10);
                perPagina << 0;
            };
            l.blocco = [&](PrintJob &j, const Recordset &r, int indice) {
                j.testo(2, 25 - indice, nullToStr(r.field(0)), "Fnt1", 10);
                ++perPagina.last();
            };
            l.chiudiPagina = [](PrintJob &j, int) { j.endPage(); };
            QCOMPARE(stampaListaPaginata(job, rs, l), 3);
        }));
        QCOMPARE(perPagina, (QList<int>{3, 2, 2}));
        QVERIFY(testo(pdf, 2).contains(QStringLiteral("pagina2 DITTA 4")));
        QVERIFY(testo(pdf, 3).contains(QStringLiteral("pagina3 DITTA 6")));
    }

    // Leftover grid rows of one position: on rows from `row` on, marked, and the
    // walk stops at the first row of a later position.
    void codiciRestanti()
    {
        Sessione s;
        const QString pdf = s.percorso(QStringLiteral("c.pdf"));
        prn::GrigliaCodici g;
        g.aggiungi(Value("100101"), Value(1), Value(1), Value(1));
        g.aggiungi(Value("100102"), Value(1), Value(2), Value(1));
        g.aggiungi(Value("200201"), Value(2), Value(3), Value(2));
        g.aggiungi(Value("300301"), Value(3), Value(4), Value(1));
        int row = 4;
        QVERIFY(stampaProva(pdf, [&](PrintJob &job) {
            apriPagina(job, foglio);
            job.topY = 20;
            job.stampaCodiciRestanti(g, 2, row, 4, 0.5f, 5, 12, 12.5f, 10);
            // Already printed: nothing the second time.
            job.stampaCodiciRestanti(g, 2, row, 4, 0.5f, 5, 12, 12.5f, 10);
            // Flag column 0 prints nothing.
            job.stampaCodiciRestanti(g, 1, row, 0, 0.5f, 5, 12, 12.5f, 10);
            chiudiPagina(job, foglio);
        }));
        QCOMPARE(row, 5);
        QCOMPARE(g.righe[2][4], QStringLiteral("-1"));
        QCOMPARE(g.righe[0][4], QStringLiteral("0"));
        QCOMPARE(g.righe[3][4], QStringLiteral("0"));
        const auto c = trova(pdf, 1, QStringLiteral("200201"));
        QCOMPARE(c.size(), 1);
        QVERIFY(qAbs((c.first().x0 + c.first().x1) / 2 - 5) < 0.05);
        QVERIFY(c.first().y0 < 18 && c.first().y1 > 18);
        QVERIFY(qAbs(trova(pdf, 1, QStringLiteral("3,000")).first().x1 - 12) < 0.05);
        QCOMPARE(trova(pdf, 1, QStringLiteral("t")).size(), 1);
        QVERIFY(!testo(pdf, 1).contains(QStringLiteral("100101")));
        QVERIFY(!testo(pdf, 1).contains(QStringLiteral("300301")));
    }

    // Module counts come from one grouped query per sheet; code lists are read once.
    void datiDelLavoro()
    {
        Sessione s;
        const int id = dichiarazione();
        const qint64 rif = riga(QStringLiteral("SezRif"), {{QStringLiteral("saID"), id}, {QStringLiteral("rifCod"), "150101"}});
        for (int k : {1, 1, 3, 4, 4, 4, 7})
            riga(QStringLiteral("ModRif"), {{QStringLiteral("RifID"), rif}, {QStringLiteral("tipoMod"), k}});
        QVERIFY(stampaProva(s.percorso(QStringLiteral("d.pdf")), [&](PrintJob &job) {
            QCOMPARE(job.contaModuli(1, int(rif)), 2);
            QCOMPARE(job.contaModuli(2, int(rif)), 0);
            QCOMPARE(job.contaModuli(4, int(rif)), 3);
            QCOMPARE(job.contaModuli(7, int(rif)), 0);
            QCOMPARE(job.contaRecord(QStringLiteral("SELECT * FROM ModRif WHERE RifID = ?"), {Value(rif)}), 7);
            const auto &r = job.codici(1);
            QCOMPARE(int(r.size()), 3);
            QCOMPARE(r.front().alfa.toString(), QStringLiteral("R1"));
            QCOMPARE(&job.codici(1), &r);
            apriPagina(job, foglio);
            chiudiPagina(job, foglio);
        }));
    }
};

QTEST_MAIN(TestEngine)
#include "tst_engine.moc"
