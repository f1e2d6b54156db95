// A sheet with code grids (AUT, ROT, FRA, TRA, CR, IMB) or an MG module (of RIF, AUT, TRA,
// IMB), a quantity typed into a cell of its grid and the cell left open, then a command of
// the window's bar over which a box comes:
// - "Salva scheda" ("Salva modulo") by its key (Alt+V) with the file held by another program:
//   "File in uso", "Annulla": nothing stored; the cell opens again as the user left it, so
//   the digit typed next goes on after the quantity, and Alt+V (the file free) stores what it
//   shows;
// - the same, "Riprova" once the file is free: stored; the focus on the cells, at the cell
//   typed, closed: the digit typed next starts a new quantity there, stored by Alt+V;
// - "Elimina scheda" ("Elimina modulo") clicked (it does not check the cell), its question
//   answered "No": the sheet kept, the cell still open with the focus, typed on; Alt+V
//   stores it;
// - "Chiudi" clicked (it does not check the cell either), "Sì" to its question, "File in
//   uso", "Annulla": the sheet kept, nothing stored, the cell open again with the caret
//   after the quantity, where the user left it (not at its start).
// Never on the button the box came over ("Salva scheda", "Elimina scheda": the next Enter
// would press it again, the next digit is lost), nor on the next one as "Salva scheda" goes
// off ("Elimina scheda", "Chiudi").
#include <QtTest>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <memory>
#include "famiglieTest.h"
#include "sheetTest.h"
#include "mgBody.h"
#include "moduleFrame.h"
#include "raeeScheda.h"
#include "schedaBase.h"
#include "sezImb.h"
#include "vfuScheda.h"
#include "slxButton.h"
#include "slxForm.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "errinfo.h"
#include "../sonde/occupante.h"

using namespace famiglietest;

namespace {
enum class Comando { SalvaAnnulla, SalvaRiprova, EliminaNo, ChiudiAnnulla };

// The rows a sheet or a module stores its grids' quantities in, and its key there.
struct Righe {
    QString tabella, chiave, colonnaCodice;
    qint64 id = 0;
};
Righe righeDi(QWidget *w)
{
    if (auto *x = qobject_cast<vfuScheda *>(w)) return {QStringLiteral("RecVfu"), QStringLiteral("vfuID"), QStringLiteral("rifCod"), x->schedaID()};
    if (auto *x = qobject_cast<raeeScheda *>(w)) return {QStringLiteral("RecRaee"), QStringLiteral("srID"), QStringLiteral("rifCod"), x->schedaID()};
    if (auto *x = qobject_cast<sezImb *>(w)) return {QStringLiteral("RecImb"), QStringLiteral("siID"), QStringLiteral("rifCod"), x->siID()};
    if (auto *x = qobject_cast<moduleFrame *>(w)) {
        const mgBody *corpo = x->findChild<mgBody *>();
        if (!corpo) return {};
        const auto &r = corpo->tabelle().righe;
        return {r.tabella, r.colonnaModulo, QStringLiteral("Codice"), x->idModulo()};
    }
    return {};
}

// The window typed in: its grid, the cell, the commands of its bar.
struct Finestra {
    QPointer<QWidget> w;
    slxForm *form = nullptr;
    slxGrid *g = nullptr;
    int riga = 0, colonna = 0;
    slxButton *salva = nullptr, *elimina = nullptr, *chiudi = nullptr;
};
} // namespace

class tst_fuocoDopoBox : public ProvaDalMenu {
    Q_OBJECT
public:
    // ROT and FRA of 160104, CR receiving 160211: their lists (AUT, TRA and IMB have theirs
    // with their sheets); the MG modules' operations.
    tst_fuocoDopoBox()
        : ProvaDalMenu([](const QString &db) {
              for (int lista : {5, 6, 22})
                  sheettest::exec(db, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, 101, ?, 'rifiuto')"),
                                  {Value(lista), Value(lista == 22 ? "160211" : "160104")});
              operazioniMG(db);
          })
    {
    }

private:
    // The stored quantity (x 10000) of the code's row of the sheet or module, "" none.
    QString memorizzata(QWidget *w, const QString &codice)
    {
        const Righe r = righeDi(w);
        return sheettest::scalar(db_, QStringLiteral("SELECT group_concat(CAST(qta AS INTEGER)) FROM %1 WHERE %2 = ? AND %3 = ?")
                                          .arg(r.tabella, r.chiave, r.colonnaCodice),
                                 {Value(r.id), Value(codice)})
            .toString();
    }
    // The sheet of `voce` on the grid holding `codice` or, `bottone` given, its MG module
    // opened by that button on the row of `codice`.
    Finestra apri(const QString &voce, const QString &bottone, const QString &codice)
    {
        Finestra f;
        if (bottone.isEmpty()) {
            schedaBase *s = nullptr;
            f.g = grigliaDelCodice(voce, codice, s, f.riga);
            if (!s) return f;
            f.w = s;
            f.form = s->form();
            f.colonna = 3;
            f.salva = s->slb[0];
            f.elimina = s->slb[1];
            f.chiudi = s->slb[2];
            return f;
        }
        mgBody *corpo = nullptr;
        moduleFrame *m = apriMG(voce, bottone, corpo);
        if (!m) return f;
        f.w = m;
        f.form = m->form();
        f.g = corpo->slg[0];
        f.riga = rigaDi(f.g, 0, codice);
        f.colonna = 2;
        f.salva = m->btnSalva;
        f.elimina = m->btnElimina;
        f.chiudi = m->btnChiudi;
        return f;
    }

private slots:
    void comando_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("bottone");   // "": the sheet's own grid
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("comando");
        // The file in use is told after the program's wait for it (three seconds): one window
        // of each kind (their saves are the kind's), "Riprova" on one of each.
        const struct {
            const char *nome, *voce, *bottone, *codice;
            bool annulla, riprova;
        } finestre[] = {{"AUT", "smAUT", "", "160104", true, false},
                        {"ROT", "smROT", "", "160104", false, false},
                        {"FRA", "smFRA", "", "160104", false, false},
                        {"TRA", "smTRA", "", "160211", true, false},
                        {"CR", "smCR", "", "160211", false, false},
                        {"IMB", "sms10", "", "150101", true, true},
                        {"MG", "smRIF", "Modulo MG", "R1", true, true},
                        {"MG-VEIC", "smAUT", "Moduli MG-VEIC", "R1", true, false},
                        {"MG-RAEE", "smTRA", "Moduli MG-RAEE", "R1", false, false},
                        {"MG-IMB", "sms10", "Moduli MG-IMB", "R1", false, false}};
        for (const auto &f : finestre) {
            const auto riga = [&](const char *come, Comando c) {
                QTest::addRow("%s, %s", f.nome, come) << f.voce << f.bottone << f.codice << int(c);
            };
            if (f.annulla) riga("Alt+V, file in uso, Annulla", Comando::SalvaAnnulla);
            if (f.riprova) riga("Alt+V, file in uso, Riprova", Comando::SalvaRiprova);
            if (f.riprova) riga("Chiudi, Sì, file in uso, Annulla", Comando::ChiudiAnnulla);
            riga("Elimina, No", Comando::EliminaNo);
        }
    }
    void comando()
    {
        QFETCH(QString, voce);
        QFETCH(QString, bottone);
        QFETCH(QString, codice);
        QFETCH(int, comando);
        const Comando c = Comando(comando);
        const Finestra f = apri(voce, bottone, codice);
        QVERIFY(f.w && f.g && f.riga > 0);
        slxGrid *g = f.g;
        const int riga = f.riga;
        // "Elimina" asks about a stored sheet or module only: this one's first save.
        if (c == Comando::EliminaNo && righeDi(f.w).id == 0) {
            QVERIFY(clicCella(g, riga, f.colonna));
            batti(QStringLiteral("1\t"));
            ScriptedMessages nessuno;
            tasto(Qt::Key_V, Qt::AltModifier);
            QVERIFY2(nessuno.boxes().isEmpty(), qPrintable(nessuno.lastText()));
            QVERIFY(righeDi(f.w).id != 0);
        }
        const QString prima = memorizzata(f.w, codice);

        // The quantity typed, the cell left open.
        QVERIFY(clicCella(g, riga, f.colonna));
        batti(QStringLiteral("5"));
        QVERIFY(g->Editing());

        QStringList box;
        std::unique_ptr<Occupante> altro;
        auto risposte = std::make_unique<ScriptedMessages>();
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            box << b.text;
            if (c == Comando::EliminaNo) return b.text.startsWith(QStringLiteral("Elimino ")) ? int(vbNo) : 0;
            if (c == Comando::ChiudiAnnulla && b.text == QStringLiteral("Attenzione, scheda modificata, vuoi salvarla?")) return int(vbYes);
            if (b.title != titoloFileInUso()) return 0;
            if (c != Comando::SalvaRiprova) return int(vbCancel);
            altro.reset();
            return int(vbRetry);
        });
        if (c == Comando::EliminaNo) {
            QTest::mouseClick(f.elimina, Qt::LeftButton);
            pompa();
        } else if (c == Comando::ChiudiAnnulla) {
            altro = std::make_unique<Occupante>(db_, QByteArray(), Occupante::Presa::Scrittura);
            QVERIFY(altro->preso());
            QTest::mouseClick(f.chiudi, Qt::LeftButton);
            pompa();
        } else {
            altro = std::make_unique<Occupante>(db_, QByteArray(), Occupante::Presa::Scrittura);
            QVERIFY(altro->preso());
            tasto(Qt::Key_V, Qt::AltModifier);
        }
        MsgService::setAnswerHook({});
        risposte.reset();
        altro.reset();
        QVERIFY2(box.size() == (c == Comando::ChiudiAnnulla ? 2 : 1), qPrintable(box.join(QLatin1Char('|'))));
        QVERIFY(f.w);

        // Where the keys go now: into the cell typed, never onto a button.
        QWidget *fuocoOra = QApplication::focusWidget();
        QVERIFY2(fuocoOra && g->isAncestorOf(fuocoOra), qPrintable(fuoco()));
        QCOMPARE(g->Row(), riga);
        QCOMPARE(g->Col(), f.colonna);
        QString atteso;
        if (c == Comando::SalvaRiprova) {
            QCOMPARE(memorizzata(f.w, codice), QStringLiteral("50000"));
            QVERIFY(!g->Editing());
            QVERIFY(!f.salva->isEnabled());
            atteso = QStringLiteral("70000");
        } else {
            QCOMPARE(memorizzata(f.w, codice), prima);
            QVERIFY(g->Editing());
            QCOMPARE(qobject_cast<QLineEdit *>(g->textEditor()->Testo())->text(), QStringLiteral("5"));
            atteso = QStringLiteral("570000");
        }
        batti(QStringLiteral("7\t"));
        ScriptedMessages nessuno;
        tasto(Qt::Key_V, Qt::AltModifier);
        QVERIFY2(nessuno.boxes().isEmpty(), qPrintable(nessuno.lastText()));
        QCOMPARE(memorizzata(f.w, codice), atteso);
        QVERIFY(f.form->closeFromCode());
    }
};

QTEST_MAIN(tst_fuocoDopoBox)
#include "tst_fuocoDopoBox.moc"
