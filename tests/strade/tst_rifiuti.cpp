// The sweep of the waste windows: the sheets RIF, INT and MAT, the modules RT, DR, TE, MG
// and RE of a RIF sheet and UO, UD of an INT sheet, each docked below its sheet as the
// user opens it. Every control holding a value of the record (found by walking the
// window's form), changed by keyboard with the focus left in it, then each road out: the
// question comes and "Sì" stores the change. Then each window's Tab order, with no stop on
// a box that takes no entry.
#include <QtTest>
#include <QDialog>
#include "strade.h"
#include "sheetTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "msgservice.h"
#include "registryInit.h"
#include "wasteInit.h"
#include "wasteModules.h"
#include "moduleFrame.h"
#include "sheetDock.h"
#include "SezRif.h"
#include "SezInt.h"
#include "SezMat.h"
#include <QTreeWidget>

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

QWidget *caricata(const char *classe)
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (w->inherits(classe)) return w;
    return nullptr;
}

// The module docked below its sheet whose title starts with `titolo`.
moduleFrame *agganciato(const QString &titolo)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *m = qobject_cast<moduleFrame *>(w); m && m->isVisible() && m->descrittore().titolo.startsWith(titolo)) return m;
    return nullptr;
}

// A sheet: found open, or opened from its menu entry.
std::function<bool(const std::function<void(QWidget *)> &)> scheda(const char *classe, const QString &voce)
{
    return [classe, voce](const std::function<void(QWidget *)> &dentro) {
        QWidget *w = caricata(classe);
        if (!w) {
            sheettest::apriVoce(voce);
            pompa();
            w = caricata(classe);
        }
        if (!w || !attiva()) return false;
        dentro(w);
        return true;
    };
}

// A module: found docked, or opened with its sheet's button (clicked).
std::function<bool(const std::function<void(QWidget *)> &)> modulo(const char *classe, const QString &voce,
                                                                    const QString &bottone, const QString &titolo)
{
    const auto foglio = scheda(classe, voce);
    return [foglio, bottone, titolo](const std::function<void(QWidget *)> &dentro) {
        moduleFrame *m = agganciato(titolo);
        if (!m) {
            if (!foglio([&](QWidget *s) {
                    if (QWidget *b = pulsante(s, bottone)) {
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

} // namespace

class tst_rifiuti : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_, base_;
    int sa1_ = 0;

    bool avvia()
    {
        moduleFrame::dimenticaIdRicordati();
        if (!sheettest::startMostrato(dir_.path(), db_, sa1_, [] {
                registraFinestreRegistry();
                registraFinestreRifiuti();
                registraModuliRifiuti();
            }))
            return false;
        // Nothing of the sweep is drawn (the windows' drawing has tests of its own): the
        // main window paints nothing, a third of the run's time.
        mainForm::instance()->setUpdatesEnabled(false);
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
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        return avvia();
    }

    static Finestra finestraDi(const QString &nome)
    {
        Finestra f;
        f.nome = nome;
        // The side of a counterpart ("Italia", "Estero"): a change of side clears the
        // module or starts another, asked about by the side's own question.
        // The counterpart's fiscal code names the module: another code starts the module
        // of another counterpart (it needs its quantity), as the search by code does.
        f.escludi = [](const Controllo &c) {
            if (c.genere == Controllo::Opzione && c.chiave.split(QLatin1Char('/')).contains(QLatin1String("Italia")))
                return QStringLiteral("lato");
            if (c.genere == Controllo::Campo && c.chiave == QLatin1String("CodFisc")) return QStringLiteral("codice della controparte");
            return QString();
        };
        const QString rif = QStringLiteral("smRIF"), inter = QStringLiteral("smINT");
        if (nome == QLatin1String("RIF")) f.usa = scheda("SezRif", rif);
        else if (nome == QLatin1String("INT")) f.usa = scheda("SezInt", inter);
        else if (nome == QLatin1String("MAT")) f.usa = scheda("SA_MAT", QStringLiteral("smMat"));
        else if (nome == QLatin1String("MG")) f.usa = modulo("SezRif", rif, QStringLiteral("Modulo MG"), QStringLiteral("Modulo MG "));
        else if (nome == QLatin1String("UO") || nome == QLatin1String("UD"))
            f.usa = modulo("SezInt", inter, QStringLiteral("Moduli ") + nome, QStringLiteral("Modulo ") + nome + QLatin1Char(' '));
        else f.usa = modulo("SezRif", rif, QStringLiteral("Moduli ") + nome, QStringLiteral("Modulo ") + nome + QLatin1Char(' '));
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        sheettest::setUpCase();
        QDir().mkpath(dir_.path() + QStringLiteral("/base"));
        base_ = sheettest::makeBaseDb(dir_.path() + QStringLiteral("/base"));
        db_ = dir_.path() + QStringLiteral("/Qub2026.db");
        const QString db = base_;
        sheettest::addOperazioni(db);
        using sheettest::exec;
        sa1_ = sheettest::addDeclaration(db);
        exec(db, "UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', slCap = '00118'");
        for (const char *c : {"170504", "170904"})
            exec(db, "INSERT OR IGNORE INTO Rifiuti (rifCod, rifDesc) VALUES (?, 'rifiuto di prova')", {Value(QString::fromLatin1(c))});
        // Two RIF sheets; the second, shown on opening, has two modules of each kind.
        // Two physical states each, late in the order of their boxes: a box unticked by
        // the sweep always leaves one.
        exec(db, "INSERT INTO SezRif (saID, rifCod, sfLiquido, sfAltro, qtaProd, umiProd) VALUES (?, '170504', -1, -1, 10000, 1)", {Value(sa1_)});
        exec(db, "INSERT INTO SezRif (saID, rifCod, sfLiquido, sfAltro, qtaProd, umiProd, qtaTerzi, qtaFuori, qtaTras, qtaCons, "
                  "qtaGiacRec, qtaGiacSmalt, qtaRec, qtaSmalt) VALUES (?, '170904', -1, -1, 50000, 1, 10000, 10000, 10000, 10000, "
                  "10000, 10000, 10000, 10000)",
             {Value(sa1_)});
        const int rif = int(sheettest::scalar(db, "SELECT MAX(RifID) FROM SezRif").toLong());
        const char *codici[] = {"12345678903", "00743110157"};
        for (int tipo : {1, 2, 3})
            for (const char *cf : codici)
                exec(db, "INSERT INTO ModRif (RifID, tipoMod, Privati, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, "
                          "qtaMod, umiMod) VALUES (?, ?, 0, ?, 'CONTROPARTE SRL', 58, 91, 'VIA ROMA', '1', '00118', 30000, 1)",
                     {Value(rif), Value(tipo), Value(QString::fromLatin1(cf))});
        for (int att : {1, 2})
            exec(db, "INSERT INTO ModRif (RifID, tipoMod, Privati, prvIstat, comIstat, qtaMod, umiMod) VALUES (?, 5, ?, ?, ?, 20000, 1)",
                 {Value(rif), Value(att), Value(att == 1 ? 58 : 71), Value(att == 1 ? 91 : 24)});
        for (int impianto : {21, 23}) {
            // Landfill quantities with their class (inerti, the last box).
            exec(db, "INSERT INTO ModRif (RifID, tipoMod, Privati, qtaMod, umiMod, qtaSmalt, umiSmalt, qtaDep, umiDep, discDep, "
                      "qta191, umi191, disc191) VALUES (?, 4, ?, 40000, 1, 20000, 1, 10000, 2, 8, 10000, 2, 8)",
                 {Value(rif), Value(impianto)});
            const int mg = int(sheettest::scalar(db, "SELECT MAX(mrID) FROM ModRif").toLong());
            exec(db, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 1, 'R13', 20000, 1)", {Value(mg)});
            exec(db, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 2, 'D15', 20000, 1)", {Value(mg)});
            exec(db, "INSERT INTO RecRif (mrID, Posizione, Codice, qta, umi) VALUES (?, 3, 'D15', 20000, 1)", {Value(mg)});
        }
        // Two INT sheets; the second with two UO and two UD modules.
        for (int i = 0; i < 2; ++i)
            exec(db, "INSERT INTO SezInt (saID, rifCod, sfLiquido, sfAltro, intQta, intUmi) VALUES (?, ?, -1, -1, 50000, 1)",
                 {Value(sa1_), Value(i ? "170904" : "170504")});
        const int intId = int(sheettest::scalar(db, "SELECT MAX(IntID) FROM SezInt").toLong());
        for (int tipo : {1, 2})
            for (const char *cf : codici)
                exec(db, "INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, nazID, qtaMod, "
                          "umiMod) VALUES (?, ?, ?, 'UNITA SRL', 58, 91, 'VIA ROMA', '1', '00118', 0, 20000, 1)",
                     {Value(intId), Value(tipo), Value(QString::fromLatin1(cf))});
        exec(db, "UPDATE SezAnag SET msQta01 = 10000, msUmi01 = 1 WHERE saID = ?", {Value(sa1_)});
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
        QTest::addColumn<int>("almeno");
        const struct { const char *n; int almeno; } righe[] = {{"RIF", 20}, {"INT", 4}, {"MAT", 4}, {"RT", 7}, {"DR", 7},
                                                              {"TE", 1},  {"MG", 8},  {"RE", 3},   {"UO", 6}, {"UD", 6}};
        for (const auto &r : righe) QTest::newRow(r.n) << QString::fromLatin1(r.n) << r.almeno;
    }
    void censimento()
    {
        QFETCH(QString, finestra);
        QFETCH(int, almeno);
        Finestra f = finestraDi(finestra);
        QList<Controllo> cs;
        QVERIFY(f.usa([&](QWidget *w) { cs = censisci(w, f.escludi); }));
        QStringList nomi;
        for (const Controllo &c : cs) nomi << c.descrizione();
        QVERIFY2(cs.size() >= almeno, qPrintable(nomi.join(QStringLiteral("; "))));
    }

    void strade_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("strada");
        const QList<Strada> tutte{Strada::Chiudi,   Strada::Esc,       Strada::Navigatore, Strada::Menu,
                                  Strada::Chiusura, Strada::Programma, Strada::Salva};
        for (const char *n : {"RIF", "INT", "MAT", "RT", "DR", "TE", "MG", "RE", "UO", "UD"})
            for (Strada s : tutte) {
                if (s == Strada::Navigatore && QLatin1String(n) == QLatin1String("MAT")) continue;   // one sheet per declaration
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(n), nome(s)))) << QString::fromLatin1(n) << int(s);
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
        for (const char *n : {"RIF", "INT", "MAT", "RT", "DR", "TE", "MG", "RE", "UO", "UD"}) QTest::newRow(n) << QString::fromLatin1(n);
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

QTEST_MAIN(tst_rifiuti)
#include "tst_rifiuti.moc"
