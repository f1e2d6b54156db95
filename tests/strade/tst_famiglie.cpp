// The sweep of the sheets with code grids and of their modules: the vehicle sheets AUT,
// ROT and FRA, the RAEE sheets TRA and CR, the packaging sheet IMB, and the modules RT,
// DR, TE and MG of each family (from AUT, TRA and IMB), each docked below its sheet as
// the user opens it. Every control holding a value of the record (found by walking the
// window's form: fields, unit boxes, grids' cells, boxes, options), changed by keyboard
// with the focus left in it, then each road out: the question comes and "Sì" stores the
// change. Then each window's Tab order, through its panels, with no stop on a box that
// takes no entry.
#include <QtTest>
#include <QDialog>
#include <QTabBar>
#include <QTreeWidget>
#include "strade.h"
#include "famiglieTest.h"
#include "modImbTest.h"
#include "sheetTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "msgservice.h"
#include "moduleFrame.h"
#include "moduleDescriptor.h"
#include "bandaCodici.h"

using namespace strade;

namespace {

bool attiva()
{
    mainForm *m = mainForm::instance();
    if (!m) return false;
    if (!m->isActiveWindow()) {
        m->activateWindow();
        return QTest::qWaitForWindowActive(m);
    }
    return true;
}

QWidget *caricata(const QString &titolo)
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (w->windowTitle().startsWith(titolo)) return w;
    return nullptr;
}

moduleFrame *agganciato(const QString &titolo)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *m = qobject_cast<moduleFrame *>(w); m && m->isVisible() && m->descrittore().titolo.startsWith(titolo)) return m;
    return nullptr;
}

// A sheet: found open, or opened from its menu entry.
std::function<bool(const std::function<void(QWidget *)> &)> scheda(const QString &titolo, const QString &voce)
{
    return [titolo, voce](const std::function<void(QWidget *)> &dentro) {
        QWidget *w = caricata(titolo);
        if (!w) {
            sheettest::apriVoce(voce);
            pompa();
            w = caricata(titolo);
        }
        if (!w || !attiva()) return false;
        dentro(w);
        return true;
    };
}

// A module: found docked, or opened with its sheet's button (clicked).
std::function<bool(const std::function<void(QWidget *)> &)> modulo(const QString &foglio, const QString &voce, const QString &sigla)
{
    const auto apriScheda = scheda(foglio, voce);
    return [apriScheda, sigla](const std::function<void(QWidget *)> &dentro) {
        const QString titolo = QStringLiteral("Modulo ") + sigla + QLatin1Char(' ');
        moduleFrame *m = agganciato(titolo);
        if (!m) {
            if (!apriScheda([&](QWidget *s) {
                    // The button on its panel: the tabs clicked until it shows.
                    const QString testo = QStringLiteral("Moduli ") + sigla;
                    QWidget *b = pulsante(s, testo);
                    for (QTabBar *t : s->findChildren<QTabBar *>())
                        for (int i = 0; i < t->count() && !b; ++i)
                            if (t->isVisible()) {
                                QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center());
                                pompa();
                                b = pulsante(s, testo);
                            }
                    if (b) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        pompa();
                    }
                }))
                return false;
            m = agganciato(titolo);
        }
        if (!m || !attiva()) return false;
        // A list above the body opens on a new module: the first one stored, clicked.
        if (m->idModulo() == 0 && m->lv && m->lv->topLevelItemCount() > 1) {
            QTreeWidgetItem *primo = m->lv->topLevelItem(0);
            QTest::mouseClick(m->lv->viewport(), Qt::LeftButton, {}, m->lv->visualItemRect(primo).center());
            pompa();
        }
        dentro(m);
        return true;
    };
}

struct Voce {
    const char *nome;     // the row's name
    const char *foglio;   // the sheet's title
    const char *voce;     // its menu entry
    const char *sigla;    // a module's ("RT-VEIC"); "" for the sheet
    bool navigatore;      // the record shown can be changed (navigator, list, category); an MG
                          // module of a code is the one of its code
};
const Voce voci[] = {
    {"AUT", "Scheda AUT", "smAUT", "", false},
    {"ROT", "Scheda ROT", "smROT", "", false},
    {"FRA", "Scheda FRA", "smFRA", "", false},
    {"TRA", "Scheda TRA", "smTRA", "", true},
    {"CR", "Scheda CR", "smCR", "", true},
    {"IMB", "Scheda IMB", "sms10", "", false},
    {"RT-VEIC", "Scheda AUT", "smAUT", "RT-VEIC", true},
    {"DR-VEIC", "Scheda AUT", "smAUT", "DR-VEIC", true},
    {"TE-VEIC", "Scheda AUT", "smAUT", "TE-VEIC", true},
    {"MG-VEIC", "Scheda AUT", "smAUT", "MG-VEIC", false},
    {"RT-RAEE", "Scheda TRA", "smTRA", "RT-RAEE", true},
    {"DR-RAEE", "Scheda TRA", "smTRA", "DR-RAEE", true},
    {"TE-RAEE", "Scheda TRA", "smTRA", "TE-RAEE", true},
    {"MG-RAEE", "Scheda TRA", "smTRA", "MG-RAEE", false},
    {"RT-IMB", "Scheda IMB", "sms10", "RT-IMB", true},
    {"DR-IMB", "Scheda IMB", "sms10", "DR-IMB", true},
    {"TE-IMB", "Scheda IMB", "sms10", "TE-IMB", true},
    {"MG-IMB", "Scheda IMB", "sms10", "MG-IMB", false},
};

const Voce *voceDi(const QString &nome)
{
    for (const Voce &v : voci)
        if (nome == QLatin1String(v.nome)) return &v;
    return nullptr;
}

} // namespace

class tst_famiglie : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_, base_;
    int sa1_ = 0;

    bool avvia()
    {
        moduleFrame::dimenticaIdRicordati();
        bandaCodici::dimenticaChiavi();
        if (!famiglietest::start(dir_.path(), db_, sa1_)) return false;
        mainForm *m = mainForm::instance();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        m->resize(1280, 900);
        m->show();
        m->activateWindow();
        if (!QTest::qWaitForWindowActive(m)) return false;
        // Nothing of the sweep is drawn (the windows' drawing has tests of its own): the
        // main window paints nothing, a third of the run's time.
        m->setUpdatesEnabled(false);
        pompa();
        return true;
    }
    bool riavvia()
    {
        {
            ScriptedMessages no;
            for (int i = 0; i < 8; ++i) no.answer(vbNo);
            sheettest::tearDown();
        }
        return avvia();
    }

    static Finestra finestraDi(const QString &nome)
    {
        Finestra f;
        f.nome = nome;
        const Voce *v = voceDi(nome);
        if (!v) return f;
        if (*v->sigla) f.usa = modulo(QString::fromLatin1(v->foglio), QString::fromLatin1(v->voce), QString::fromLatin1(v->sigla));
        else f.usa = scheda(QString::fromLatin1(v->foglio), QString::fromLatin1(v->voce));
        // The counterpart's side ("Italia", "Estero", "Privati") and the subject that
        // handed the waste over: a change there clears the module or starts another,
        // asked about by the side's own question. The counterpart's fiscal code names the
        // module: another code starts another one. "Tutti i CER" chooses the codes
        // listed, no value.
        f.escludi = [](const Controllo &c) {
            if (c.genere == Controllo::Opzione && (c.chiave.split(QLatin1Char('/')).contains(QLatin1String("Italia")) ||
                                                   c.chiave.startsWith(QLatin1String("Impresa o ente"))))
                return QStringLiteral("lato");
            if (c.genere == Controllo::Campo && c.chiave == QLatin1String("CodFisc")) return QStringLiteral("codice della controparte");
            if (c.genere == Controllo::Casella && c.chiave == QLatin1String("Tutti i CER")) return QStringLiteral("filtro");
            return QString();
        };
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        sheettest::setUpCase();
        moduleFrame::dimensioneSenzaDock = QSize(1000, 640);
        const QString cartella = dir_.path() + QStringLiteral("/base");
        QDir().mkpath(cartella);
        base_ = modimbtest::makeDb(cartella);
        db_ = dir_.path() + QStringLiteral("/Qub2026.db");
        const QString db = base_;
        using sheettest::exec;
        sa1_ = modimbtest::addDeclaration(db);
        famiglietest::Schede schede;
        schede.scrivi(db, sa1_);
        // The other sheets: ROT and FRA of 160104 (lists 5 and 6), CR receiving 160211
        // (list 22).
        for (int lista : {5, 6, 22})
            exec(db, "INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, 101, ?, 'rifiuto')",
                 {Value(lista), Value(lista == 22 ? "160211" : "160104")});
        for (int tipo : {2, 3}) {
            exec(db, "INSERT INTO SezVfu (saID, vfuTipo, qtaTerzi, umiTerzi) VALUES (?, ?, 10000, 1)", {Value(sa1_), Value(tipo)});
            exec(db, "INSERT INTO RecVfu (vfuID, Posizione, rifCod, qta, umi) VALUES ((SELECT MAX(vfuID) FROM SezVfu), 1, '160104', 10000, 1)");
        }
        // Two categories of each RAEE sheet (21 and 22): the category list moves between them.
        exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE) VALUES (?, 1, 22)", {Value(sa1_)});
        exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES ((SELECT MAX(srID) FROM SezRaee), '160211', 1, 100000, 1)");
        for (int categoria : {21, 22}) {
            exec(db, "INSERT INTO SezRaee (saID, srTipo, srRAEE, srUL) VALUES (?, 2, ?, -1)", {Value(sa1_), Value(categoria)});
            exec(db, "INSERT INTO RecRaee (srID, rifCod, Posizione, qta, umi) VALUES ((SELECT MAX(srID) FROM SezRaee), '160211', 1, 100000, 1)");
        }
        // Two modules of each kind, written through each window's descriptor: the program
        // started once on the base database.
        QVERIFY(famiglietest::start(cartella, base_, sa1_));
        mainForm *m = mainForm::instance();
        m->resize(1280, 900);
        m->show();
        for (const Voce &v : voci) {
            if (!*v.sigla) continue;
            moduleFrame *w = nullptr;
            finestraDi(QString::fromLatin1(v.nome)).usa([&w](QWidget *x) { w = qobject_cast<moduleFrame *>(x); });
            QVERIFY2(w, v.nome);
            const ModuleDescriptor &d = w->descrittore();
            // MG: one module per code, without counterpart.
            const QStringList codici = d.tipoMod == 4 ? QStringList{QStringLiteral("12345678903")}
                                                      : QStringList{QStringLiteral("12345678903"), QStringLiteral("00743110157")};
            for (const QString &cf : codici) {
                const int id = famiglietest::aggiungiModulo(base_, w, cf, QStringLiteral("CONTROPARTE SRL"));
                exec(base_, QStringLiteral("UPDATE %1 SET qtaMod = 30000, umiMod = 1, civico = '1', cap = '00118' WHERE %2 = ?").arg(d.tabella, d.chiave),
                     {Value(id)});
                if (d.tipoMod == 4) {
                    // Landfill quantities with their class (inerti, the last box), and an
                    // operation row on each grid.
                    exec(base_, QStringLiteral("UPDATE %1 SET codFisc = NULL, ragSoc = NULL, prvIstat = 0, comIstat = 0, via = NULL, "
                                               "civico = NULL, cap = NULL, qtaDep = 10000, umiDep = 2, discDep = 8, qta191 = 10000, "
                                               "umi191 = 2, disc191 = 8 WHERE %2 = ?").arg(d.tabella, d.chiave),
                         {Value(id)});
                    const QString righe = QStringLiteral("Rec") + d.tabella;
                    for (const auto &[pos, op] : {qMakePair(1, "R13"), qMakePair(2, "D15"), qMakePair(3, "D15")})
                        exec(base_, QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice, qta, umi) VALUES (?, ?, ?, 20000, 1)").arg(righe, d.chiave),
                             {Value(id), Value(pos), Value(QString::fromLatin1(op))});
                } else if (d.tipoMod == 2) {
                    // An operation row on each grid of the destination.
                    const QString righe = QStringLiteral("Rec") + d.tabella;
                    for (const auto &[pos, op] : {qMakePair(1, "R13"), qMakePair(2, "D15")})
                        exec(base_, QStringLiteral("INSERT INTO %1 (%2, Posizione, Codice, qta, umi) VALUES (?, ?, ?, 20000, 1)").arg(righe, d.chiave),
                             {Value(id), Value(pos), Value(QString::fromLatin1(op))});
                }
            }
            // The module's "Chiudi": nothing changed in the window; its sheet stays open for
            // the next module.
            ScriptedMessages no;
            for (int i = 0; i < 4; ++i) no.answer(vbNo);
            QString perche;
            prendi(w, Strada::Chiudi, QString(), &perche);
        }
        ScriptedMessages no;
        for (int i = 0; i < 4; ++i) no.answer(vbNo);
        sheettest::tearDown();
    }
    void init()
    {
        // Each row from the same database and settings (the sheet shown on opening).
        QVERIFY(strade::nuovoCaso(dir_.path(), base_, db_));
        QVERIFY(avvia());
    }
    void cleanup() { strade::fineCaso(); }

    void censimento_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const Voce &v : voci) QTest::newRow(v.nome) << QString::fromLatin1(v.nome);
    }
    void censimento()
    {
        QFETCH(QString, finestra);
        Finestra f = finestraDi(finestra);
        QList<Controllo> cs;
        QVERIFY(f.usa([&](QWidget *w) { cs = censisci(w, f.escludi); }));
        QStringList nomi;
        for (const Controllo &c : cs) nomi << c.descrizione();
        QVERIFY2(cs.size() >= 3, qPrintable(nomi.join(QStringLiteral("; "))));
    }

    void strade_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("strada");
        const QList<Strada> tutte{Strada::Chiudi,   Strada::Esc,       Strada::Navigatore, Strada::Menu,
                                  Strada::Chiusura, Strada::Programma, Strada::Salva};
        for (const Voce &v : voci)
            for (Strada s : tutte) {
                if (s == Strada::Navigatore && !v.navigatore) continue;
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(v.nome), nome(s)))) << QString::fromLatin1(v.nome) << int(s);
            }
    }
    void strade()
    {
        QFETCH(QString, finestra);
        QFETCH(int, strada);
        Ambiente a;
        a.db = db_;
        a.riavvia = [this] { return riavvia(); };
        QStringList visti;
        const QStringList guasti = spazza(finestraDi(finestra), Strada(strada), a, &visti);
        QVERIFY2(!visti.isEmpty(), "nothing swept");
        for (const QString &g : guasti) qInfo("%s", qPrintable(g));
        QVERIFY2(guasti.isEmpty(), qPrintable(QStringLiteral("%1 of %2 controls: %3").arg(guasti.size()).arg(visti.size()).arg(guasti.join(QStringLiteral("; ")))));
    }

    void ordineTab_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const Voce &v : voci) QTest::newRow(v.nome) << QString::fromLatin1(v.nome);
    }
    void ordineTab()
    {
        QFETCH(QString, finestra);
        Finestra f = finestraDi(finestra);
        QStringList bloccate, fermate;
        ScriptedMessages sm;
        QVERIFY(f.usa([&](QWidget *w) { bloccate = fermateBloccate(w, &fermate); }));
        QVERIFY2(!fermate.isEmpty(), "no stop at all");
        QVERIFY2(bloccate.isEmpty(), qPrintable(bloccate.join(QStringLiteral("; ")) + QStringLiteral("\n   the stops: ") +
                                                fermate.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(tst_famiglie)
#include "tst_famiglie.moc"
