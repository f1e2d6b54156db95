// "Registrazione dati utente" › "Registra" with the database held by another program (as
// another program saving, BEGIN IMMEDIATE, or holding it whole, BEGIN EXCLUSIVE): the
// registration typed whole on a new program folder, or proposed from last year's database
// with "Importa anagrafiche anno precedente" ticked. The box tells the file in use, titled
// "File in uso", in Italian alone, with "Riprova" and "Annulla". "Riprova", once the file is
// free, stores the user once, and the window and the home page go on from there (the firms
// of last year copied when asked, the user's name on the home page, "Utilità" and "Stampe"
// on). "Annulla" stores nothing and leaves the window as it was, with what was typed and
// every field taking an entry: "Registra" stores it once the file is free. Typed, ticked and
// clicked as the user does; the user read back from Setup and the firms from Ditte.
#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <memory>
#include "shellTest.h"
#include "fixture.h"
#include "appMain.h"
#include "Registra.h"
#include "importAnag.h"
#include "mainForm.h"
#include "Logo.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "pauseSqlite.h"
#include "sqldb.h"
#include "slxText.h"
#include "slxButton.h"
#include "comboCom.h"
#include "../sonde/occupante.h"

using namespace shelltest;

namespace {
void clic(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    QCoreApplication::processEvents();
}

// Types `testo` into a field as the user does: a click in it, the keys, Tab.
void digita(slxText *t, const QString &testo)
{
    clic(t->Testo());
    QTest::keyClicks(t->Testo(), testo);
    QTest::keyClick(t->Testo(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// What the registration window shows: each field's text, whether each takes an entry, the
// box "Importa anagrafiche anno precedente" and "Registra".
QString stato(Registra *r)
{
    QStringList s;
    for (slxText *t : r->slt) s << t->Text();
    s << r->cmbCom->Text();
    bool attivi = r->cmbCom->isEnabled();
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8}) attivi = attivi && r->slt[size_t(i)]->isEnabled();
    s << (attivi ? "campi attivi" : "campi spenti");
    if (!r->chkImport->isHidden())
        s << QStringLiteral("importa %1%2").arg(r->chkImport->isChecked() ? "spuntato" : "vuoto",
                                                r->chkImport->isEnabled() ? "" : " spento");
    s << (r->slb[0]->isEnabled() ? "Registra attivo" : "Registra spento");
    return s.join(QLatin1Char('|'));
}
} // namespace

class TestInUsoRegistra : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

    // One column of Setup (its rows, joined) and the firms of the current register.
    QString setup() const
    {
        Connection c;
        if (!c.open(cur, true)) return QStringLiteral("(non aperto)");
        return c.scalar("SELECT count(*) || ':' || coalesce(group_concat(codFisc || ' ' || ragSoc || ' ' || prvIstat || '/' || "
                        "comIstat || ' ' || coalesce(cap, '-'), ';'), '') FROM Setup")
            .toString();
    }
    QString ditte() const
    {
        Connection c;
        if (!c.open(cur, true)) return QStringLiteral("(non aperto)");
        return c.scalar("SELECT coalesce(group_concat(codFisc, ' '), '') FROM (SELECT codFisc FROM Ditte ORDER BY codFisc)").toString();
    }

private slots:
    void initTestCase() { shelltest::setUpCase(); }
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        shelltest::tearDown();
    }

    void registraConArchivioInUso_data()
    {
        QTest::addColumn<bool>("proposta");   // last year's user proposed, its firms asked for
        QTest::addColumn<int>("presa");       // how the other program holds the file
        QTest::addColumn<int>("risposta");
        for (bool proposta : {false, true})
            for (int presa : {int(Occupante::Presa::Scrittura), int(Occupante::Presa::Esclusiva)})
                for (int risposta : {int(vbRetry), int(vbCancel)})
                    QTest::addRow("%s, %s, %s", proposta ? "proposed" : "typed", presa == int(Occupante::Presa::Scrittura) ? "writing" : "exclusive",
                                  risposta == vbRetry ? "Riprova" : "Annulla")
                        << proposta << presa << risposta;
    }
    void registraConArchivioInUso()
    {
        QFETCH(bool, proposta);
        QFETCH(int, presa);
        QFETCH(int, risposta);
        cur = makeCurrent(dir.path());
        if (proposta) {
            old = makeCurrent(dir.path(), QStringLiteral("VECCHIA SRL"), QStringLiteral("Qub2025.db"));
            aggiungiDitte(old, {{"BBB", "BETA SRL", 15, 146}, {"DDD", "DELTA SRL", 66, 49}});
        }
        writeIni(dir.path(), cur, proposta ? old : QString());
        ScriptedMessages msgs;
        std::unique_ptr<Occupante> altro;
        int inUso = 0;
        QStringList estranei;
        fixture::rispondiInUso(cur, risposta, [&] { altro.reset(); }, inUso, estranei);
        QString riempita, dopo, subito, ancora;
        int registrazioni = 0, importazioni = 0;
        std::unique_ptr<PauseSqlite> pause;
        setModalRunner([&](QDialog *d) {
            if (auto *f = qobject_cast<importAnag *>(d)) {
                ++importazioni;
                if (!mostra(f)) return 0;
                clic(f->slb[0]);   // "Importa"
                clic(f->slb[1]);   // "Chiudi"
                return 0;
            }
            auto *r = qobject_cast<Registra *>(d);
            if (!r) return 0;
            ++registrazioni;
            if (!mostra(r)) return 0;
            // The program's own wait, its pauses not slept: the lock of the other program met at once.
            pause = std::make_unique<PauseSqlite>(PauseSqlite::Saltate);
            if (proposta) {
                clic(r->chkImport);
            } else {
                digita(r->slt[0], QStringLiteral("01234567897"));
                digita(r->slt[1], QStringLiteral("PRIMA SRL"));
                clic(r->cmbCom->comboBox()->lineEdit());
                QTest::keyClicks(r->cmbCom->comboBox(), QStringLiteral("l'aq"));
                QTest::keyClick(r->cmbCom->comboBox(), Qt::Key_Tab);
                digita(r->slt[3], QStringLiteral("VIA VERDI"));
            }
            riempita = stato(r);
            altro = std::make_unique<Occupante>(cur, QByteArray(), Occupante::Presa(presa));
            if (!altro->preso()) return 0;
            clic(r->slb[0]);   // "Registra"
            dopo = stato(r);
            if (risposta == vbCancel) {
                altro.reset();   // the other program closed later
                subito = setup();
                clic(r->slb[0]);
                ancora = stato(r);
            }
            clic(r->slb[1]);   // "Chiudi"
            return 0;
        });
        QCOMPARE(start({}, dir.path()), -1);
        QCOMPARE(registrazioni, 1);
        QCOMPARE(inUso, 1);
        QVERIFY(pause);
        QCOMPARE(pause->millisecondi(), qint64(3000));
        QCOMPARE(estranei, QStringList());
        const QString nome = proposta ? QStringLiteral("VECCHIA SRL") : QStringLiteral("PRIMA SRL");
        const QString pronta = proposta ? QStringLiteral("01234567890|VECCHIA SRL|RM|||||||ROMA|campi attivi|importa spuntato|Registra attivo")
                                        : QStringLiteral("01234567897|PRIMA SRL|AQ|VIA VERDI||67100||||L'AQUILA|campi attivi|Registra attivo");
        QCOMPARE(riempita, pronta);
        QString salvata = pronta;
        salvata.replace(QStringLiteral("Registra attivo"), QStringLiteral("Registra spento"));
        if (risposta == vbRetry) {
            QCOMPARE(dopo, salvata);
        } else {
            // As it was: what was typed, every field taking an entry, still to be registered.
            QCOMPARE(dopo, pronta);
            QCOMPARE(subito, QStringLiteral("0:"));
            QCOMPARE(ancora, salvata);
        }
        // Stored once, and the program goes on with the user registered.
        QCOMPARE(setup(), proposta ? QStringLiteral("1:01234567890 VECCHIA SRL 58/91 -")
                                   : QStringLiteral("1:01234567897 PRIMA SRL 66/49 67100"));
        QCOMPARE(importazioni, proposta ? 1 : 0);
        QCOMPARE(ditte(), proposta ? QStringLiteral("BBB DDD") : QString());
        QCOMPARE(qub->Utente, nome);
        QCOMPARE(mainForm::instance()->logo()->labUser->text(), nome);
        QVERIFY(mainForm::instance()->voce(QStringLiteral("mmUtil"))->isEnabled());
        QVERIFY(mainForm::instance()->voce(QStringLiteral("mmPrint"))->isEnabled());
        QCOMPARE(formCorrente, 100);
    }
};

QTEST_MAIN(TestInUsoRegistra)
#include "tst_inUsoRegistra.moc"
