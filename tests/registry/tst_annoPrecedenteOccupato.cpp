// The previous year's database held by another program (BEGIN EXCLUSIVE, past the wait)
// at each of its reads: the opening at the start, the copy of its firms ("Importa"), the
// registration's proposal of last year's user, the list of "SA1 anno prec." and the copy
// of the declaration chosen there. Each read tells the file in use as the program tells it
// of any file ("Connessione database QUB anno precedente", the Italian sentence, SQLite's
// own text on the second line), is never taken for a file without rows, and can be tried
// again once the other program lets the file go.
#include <QtTest>
#include <QDialog>
#include <QTreeWidget>
#include <memory>
#include "sa1Test.h"
#include "../sonde/occupante.h"
#include "SezAnag.h"
#include "Registra.h"
#include "importAnag.h"
#include "listDic.h"
#include "pickList.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "slxText.h"
#include "slxButton.h"
#include "tbButton.h"

using namespace sa1test;

namespace {

// The boxes that tell the previous year's file `old` in use.
int boxInUso(const ScriptedMessages &msgs, const QString &old)
{
    int n = 0;
    for (const MsgRecord &b : msgs.boxes())
        if (boxAnnoPrecedenteInUso(b, old)) ++n;
    return n;
}

// The other boxes, each as its title and text.
QStringList altriBox(const ScriptedMessages &msgs, const QString &old)
{
    QStringList l;
    for (const MsgRecord &b : msgs.boxes())
        if (!boxAnnoPrecedenteInUso(b, old)) l << b.title + QStringLiteral(": ") + b.text;
    return l;
}

} // namespace

class TestAnnoPrecedenteOccupato : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;
    int vecchia = 0;

private slots:
    void initTestCase() { setUpCase(); }
    void init()
    {
        dueAnni(dir.path(), cur, old);
        exec(old, QStringLiteral("INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat) VALUES ('BBB', 'BETA SRL', 58, 91)"));
        Dichiarazione d;
        d.codFisc = QString::fromLatin1(cfBeta);
        d.ragSoc = QStringLiteral("VECCHIA SRL");
        d.anno = 2024;
        vecchia = addDeclaration(old, d);
        writeIni(dir.path(), cur, old);
    }
    void cleanup() { tearDown(); }

    // At the start: the file is not linked for this run, said as in use; the menu entry
    // that needs it stays off.
    void apertura()
    {
        ScriptedMessages msgs;
        {
            Occupante altro(old, "SELECT count(*) FROM sqlite_master");
            QVERIFY(start(dir.path()));
            QVERIFY(altro.preso());
        }
        QVERIFY(!db->oldDbOpened());
        QCOMPARE(boxInUso(msgs, old), 1);
        QCOMPARE(altriBox(msgs, old), QStringList());
        QVERIFY(!mainForm::instance()->voce(QStringLiteral("smI"), 10)->isEnabled());
    }

    // "Importa" of "Anagrafiche anno precedente": no "Errore apertura database anagrafiche
    // anno precedente", nothing imported, the window as before the run; pressed again
    // once the file is free, the firms come.
    void anagrafiche()
    {
        ScriptedMessages msgs;
        QVERIFY(start(dir.path()));
        QVERIFY(db->oldDbOpened());
        auto altro = std::make_unique<Occupante>(old, "SELECT codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono FROM Ditte");
        bool aperta = false, primaAbilitato = true, dopoAbilitato = false;
        QString primaCaption, dopoCaption;
        int boxPrima = -1;
        setModalRunner([&](QDialog *d) {
            auto *f = qobject_cast<importAnag *>(d);
            if (!f) return int(QDialog::Rejected);
            aperta = true;
            premi(f->slb[0]);
            boxPrima = boxInUso(msgs, old);
            primaAbilitato = f->slb[0]->isEnabled();
            primaCaption = f->slb[1]->Caption();
            // Nothing imported meanwhile, and the counters as before.
            if (f->slt[0]->value().toLong() != 0) primaCaption += QStringLiteral(" (contata)");
            altro.reset();
            premi(f->slb[0]);
            dopoAbilitato = f->slb[0]->isEnabled();
            dopoCaption = f->slb[1]->Caption();
            return int(QDialog::Rejected);
        });
        mainForm::instance()->voce(QStringLiteral("smI"), 10)->trigger();
        QVERIFY(aperta);
        QCOMPARE(boxPrima, 1);
        QVERIFY(primaAbilitato);
        QCOMPARE(primaCaption, QStringLiteral("Annulla"));
        QVERIFY(!dopoAbilitato);
        QCOMPARE(dopoCaption, QStringLiteral("Chiudi"));
        QCOMPARE(boxInUso(msgs, old), 1);
        QCOMPARE(altriBox(msgs, old), QStringList());
        QCOMPARE(scalar(cur, QStringLiteral("SELECT ragSoc FROM Ditte WHERE codFisc = 'BBB'")).toString(), QStringLiteral("BETA SRL"));
    }

    // The registration of a database without a user proposes last year's: the file in
    // use is said so and the fields stay empty; opened again once the file is free, they
    // come filled.
    void registrazione()
    {
        exec(cur, QStringLiteral("DELETE FROM Setup"));
        ScriptedMessages msgs;
        QStringList nomi;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) nomi << r->slt[1]->Text();
            return int(QDialog::Rejected);
        });
        {
            Occupante altro(old, "SELECT * FROM Setup");
            QVERIFY(Main({}, dir.path()) == -1);
            QVERIFY(altro.preso());
        }
        QVERIFY(db->oldDbOpened());
        QCOMPARE(nomi, QStringList{QString()});
        QCOMPARE(boxInUso(msgs, old), 1);
        QCOMPARE(altriBox(msgs, old), QStringList());
        modal->showRegistra();
        QCOMPARE(nomi, (QStringList{QString(), QStringLiteral("UTENTE VECCHIO SRL")}));
        QCOMPARE(boxInUso(msgs, old), 1);
    }

    // "SA1 anno prec.": the list is not shown empty as if last year had no declarations,
    // the window stays as it was; pressed again once the file is free, the list comes.
    void listaAnnoPrecedente()
    {
        ScriptedMessages msgs;
        QVERIFY(start(dir.path()));
        registraListeRegistry();
        SezAnag *s = apriSA1();
        QVERIFY(s);
        QVERIFY(s->tbb[2]->isEnabled());
        QList<int> righe;
        setModalRunner([&](QDialog *d) {
            if (auto *l = qobject_cast<listDic *>(d)) righe << l->lv->topLevelItemCount();
            return int(QDialog::Rejected);
        });
        {
            Occupante altro(old, "SELECT SezAnag.saID, SezAnag.CodFisc");
            premi(s->tbb[2]);
            QVERIFY(altro.preso());
        }
        QCOMPARE(righe, QList<int>());
        QCOMPARE(boxInUso(msgs, old), 1);
        QCOMPARE(altriBox(msgs, old), QStringList());
        QVERIFY(s->tbb[2]->isEnabled());
        premi(s->tbb[2]);
        QCOMPARE(righe, QList<int>{1});
        QCOMPARE(boxInUso(msgs, old), 1);
    }

    // The declaration chosen in the list, read to be copied: said in use, never "Errore
    // apertura database dichiarazioni anno precedente"; chosen again once the file is
    // free, it is copied.
    void copiaDellaScelta()
    {
        ScriptedMessages msgs;
        QVERIFY(start(dir.path()));
        registraListeRegistry();
        SezAnag *s = apriSA1();
        QVERIFY(s);
        setModalRunner([&](QDialog *d) {
            if (auto *l = qobject_cast<listDic *>(d)) premi(l->tbb[0]);
            return int(QDialog::Rejected);
        });
        {
            Occupante altro(old, "SELECT SezAnag.codFisc AS codFisc");
            premi(s->tbb[2]);
            QVERIFY(altro.preso());
        }
        QCOMPARE(boxInUso(msgs, old), 1);
        QCOMPARE(altriBox(msgs, old), QStringList());
        QVERIFY(s->slt[1]->value().isNull());
        premi(s->tbb[2]);
        QCOMPARE(s->slt[1]->value().toString(), QStringLiteral("VECCHIA SRL"));
        QCOMPARE(s->codFiscMostrato(), QString::fromLatin1(cfBeta));
        QCOMPARE(boxInUso(msgs, old), 1);
        Q_UNUSED(vecchia);
    }
};

QTEST_MAIN(TestAnnoPrecedenteOccupato)
#include "tst_annoPrecedenteOccupato.moc"
