// A sheet with code grids (AUT, ROT, FRA, TRA, CR, IMB), a quantity typed into a cell of
// its grid and the cell left open, then a command of the sheet's bar over which a box
// comes:
// - "Salva scheda" by its key (Alt+V) with the file held by another program: "File in uso",
//   "Annulla": nothing stored; the cell opens again as the user left it, so the digit typed
//   next goes on after the quantity, and Alt+V (the file free) stores what it shows;
// - the same, "Riprova" once the file is free: stored; the focus on the cells, at the cell
//   typed, closed: the digit typed next starts a new quantity there, stored by Alt+V;
// - "Elimina scheda" clicked (it does not check the cell), its question answered "No": the
//   sheet kept, the cell still open with the focus, typed on; Alt+V stores it;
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
#include "raeeScheda.h"
#include "schedaBase.h"
#include "sezImb.h"
#include "vfuScheda.h"
#include "slxButton.h"
#include "slxGrid.h"
#include "slxText.h"
#include "msgservice.h"
#include "errinfo.h"
#include "../sonde/occupante.h"

using namespace famiglietest;

namespace {
enum class Comando { SalvaAnnulla, SalvaRiprova, EliminaNo, ChiudiAnnulla };

// The rows a sheet stores its grids' quantities in, and its key there.
struct Righe {
    QString tabella, chiave;
    qint64 id = 0;
};
Righe righeDi(schedaBase *s)
{
    if (auto *x = qobject_cast<vfuScheda *>(s)) return {QStringLiteral("RecVfu"), QStringLiteral("vfuID"), x->schedaID()};
    if (auto *x = qobject_cast<raeeScheda *>(s)) return {QStringLiteral("RecRaee"), QStringLiteral("srID"), x->schedaID()};
    if (auto *x = qobject_cast<sezImb *>(s)) return {QStringLiteral("RecImb"), QStringLiteral("siID"), x->siID()};
    return {};
}
} // namespace

class tst_fuocoDopoBox : public ProvaDalMenu {
    Q_OBJECT
public:
    // ROT and FRA of 160104, CR receiving 160211: their lists (AUT, TRA and IMB have theirs
    // with their sheets).
    tst_fuocoDopoBox()
        : ProvaDalMenu([](const QString &db) {
              for (int lista : {5, 6, 22})
                  sheettest::exec(db, QStringLiteral("INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES (?, 101, ?, 'rifiuto')"),
                                  {Value(lista), Value(lista == 22 ? "160211" : "160104")});
          })
    {
    }

private:
    // The stored quantity (x 10000) of the code's row of the sheet, "" none.
    QString memorizzata(schedaBase *s, const QString &codice)
    {
        const Righe r = righeDi(s);
        return sheettest::scalar(db_, QStringLiteral("SELECT group_concat(CAST(qta AS INTEGER)) FROM %1 WHERE %2 = ? AND rifCod = ?")
                                          .arg(r.tabella, r.chiave),
                                 {Value(r.id), Value(codice)})
            .toString();
    }

private slots:
    void comando_data()
    {
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("comando");
        // The file in use is told after the program's wait for it (three seconds): one sheet of
        // each kind (their saves are the kind's), "Riprova" on one.
        const struct {
            const char *nome, *voce, *codice;
            bool annulla, riprova;
        } schede[] = {{"AUT", "smAUT", "160104", true, false}, {"ROT", "smROT", "160104", false, false},
                      {"FRA", "smFRA", "160104", false, false}, {"TRA", "smTRA", "160211", true, false},
                      {"CR", "smCR", "160211", false, false},   {"IMB", "sms10", "150101", true, true}};
        for (const auto &s : schede) {
            if (s.annulla) QTest::addRow("%s, Alt+V, file in uso, Annulla", s.nome) << s.voce << s.codice << int(Comando::SalvaAnnulla);
            if (s.riprova) QTest::addRow("%s, Alt+V, file in uso, Riprova", s.nome) << s.voce << s.codice << int(Comando::SalvaRiprova);
            if (s.riprova) QTest::addRow("%s, Chiudi, Sì, file in uso, Annulla", s.nome) << s.voce << s.codice << int(Comando::ChiudiAnnulla);
            QTest::addRow("%s, Elimina scheda, No", s.nome) << s.voce << s.codice << int(Comando::EliminaNo);
        }
    }
    void comando()
    {
        QFETCH(QString, voce);
        QFETCH(QString, codice);
        QFETCH(int, comando);
        const Comando c = Comando(comando);
        schedaBase *s = nullptr;
        int riga = 0;
        slxGrid *g = grigliaDelCodice(voce, codice, s, riga);
        QVERIFY(g);
        const QPointer<schedaBase> scheda(s);
        // "Elimina scheda" asks about a stored sheet only: this one's first save.
        if (c == Comando::EliminaNo && righeDi(s).id == 0) {
            QVERIFY(clicCella(g, riga, 3));
            batti(QStringLiteral("1\t"));
            ScriptedMessages nessuno;
            tasto(Qt::Key_V, Qt::AltModifier);
            QVERIFY2(nessuno.boxes().isEmpty(), qPrintable(nessuno.lastText()));
            QVERIFY(righeDi(s).id != 0);
        }
        const QString prima = memorizzata(s, codice);

        // The quantity typed, the cell left open.
        QVERIFY(clicCella(g, riga, 3));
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
            QTest::mouseClick(s->slb[1], Qt::LeftButton);
            pompa();
        } else if (c == Comando::ChiudiAnnulla) {
            altro = std::make_unique<Occupante>(db_, QByteArray(), Occupante::Presa::Scrittura);
            QVERIFY(altro->preso());
            QTest::mouseClick(s->slb[2], Qt::LeftButton);
            pompa();
        } else {
            altro = std::make_unique<Occupante>(db_, QByteArray(), Occupante::Presa::Scrittura);
            QVERIFY(altro->preso());
            tasto(Qt::Key_V, Qt::AltModifier);
        }
        MsgService::setAnswerHook({});
        risposte.reset();
        altro.reset();
        QCOMPARE(box.size(), c == Comando::ChiudiAnnulla ? 2 : 1);
        QVERIFY(scheda);

        // Where the keys go now: into the cell typed, never onto a button.
        QWidget *f = QApplication::focusWidget();
        QVERIFY2(f && g->isAncestorOf(f), qPrintable(fuoco()));
        QCOMPARE(g->Row(), riga);
        QCOMPARE(g->Col(), 3);
        QString atteso;
        if (c == Comando::SalvaRiprova) {
            QCOMPARE(memorizzata(s, codice), QStringLiteral("50000"));
            QVERIFY(!g->Editing());
            QVERIFY(!s->slb[0]->isEnabled());
            atteso = QStringLiteral("70000");
        } else {
            QCOMPARE(memorizzata(s, codice), prima);
            QVERIFY(g->Editing());
            QCOMPARE(qobject_cast<QLineEdit *>(g->textEditor()->Testo())->text(), QStringLiteral("5"));
            atteso = QStringLiteral("570000");
        }
        batti(QStringLiteral("7\t"));
        ScriptedMessages nessuno;
        tasto(Qt::Key_V, Qt::AltModifier);
        QVERIFY2(nessuno.boxes().isEmpty(), qPrintable(nessuno.lastText()));
        QCOMPARE(memorizzata(s, codice), atteso);
        QVERIFY(s->form()->closeFromCode());
    }
};

QTEST_MAIN(tst_fuocoDopoBox)
#include "tst_fuocoDopoBox.moc"
