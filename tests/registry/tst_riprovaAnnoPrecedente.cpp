// The previous year's database held by another program when the registration reads last
// year's user to propose it: the box tells the file in use ("... chiudere l'altro programma e
// riprovare") with "Riprova" and "Annulla". "Riprova" with the file still held asks again;
// once the other program lets it go, "Riprova" proposes last year's user in place, and
// "Registra" stores it, without a restart. "Annulla", the default, leaves the fields empty.
#include <QtTest>
#include <QDialog>
#include <memory>
#include "sa1Test.h"
#include "../sonde/occupante.h"
#include "Registra.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "qubClass.h"
#include "dbClass.h"
#include "msgservice.h"
#include "slxText.h"
#include "slxButton.h"

using namespace sa1test;

class TestRiprovaAnnoPrecedente : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cur, old;

    // Whether `b` is the box of the previous year's file in use.
    bool boxInUso(const MsgRecord &b) const { return boxAnnoPrecedenteInUso(b, old); }

private slots:
    void initTestCase() { setUpCase(); }
    void init()
    {
        dueAnni(dir.path(), cur, old);
        exec(cur, QStringLiteral("DELETE FROM Setup"));
        writeIni(dir.path(), cur, old);
    }
    void cleanup()
    {
        MsgService::setAnswerHook({});
        tearDown();
    }

    // "Riprova" while the file is held asks again; after the other program let it go, the
    // fields come filled and "Registra" stores last year's user in the current database.
    void riprovaPropone()
    {
        ScriptedMessages msgs;
        auto altro = std::make_unique<Occupante>(old, "SELECT * FROM Setup");
        QList<int> bottoni, predefiniti;
        MsgService::setAnswerHook([&](const MsgRecord &b) {
            if (!boxInUso(b)) return 0;
            bottoni << b.buttons;
            predefiniti << b.defaultButton;
            // The second time, the other program has been closed meanwhile.
            if (bottoni.size() == 2) altro.reset();
            return int(vbRetry);
        });
        QString nome;
        bool registraAttivo = false;
        setModalRunner([&](QDialog *d) {
            auto *r = qobject_cast<Registra *>(d);
            if (!r) return int(QDialog::Rejected);
            nome = r->slt[1]->Text();
            registraAttivo = r->slb[0]->isEnabled();
            premi(r->slb[0]);
            return int(QDialog::Rejected);
        });
        QCOMPARE(Main({}, dir.path()), -1);
        QCOMPARE(bottoni, (QList<int>{vbRetryCancel, vbRetryCancel}));
        // "Annulla" the default: a key typed on never retries by itself.
        QCOMPARE(predefiniti, (QList<int>{vbDefaultButton2, vbDefaultButton2}));
        QCOMPARE(nome, QStringLiteral("UTENTE VECCHIO SRL"));
        QVERIFY(registraAttivo);
        QCOMPARE(scalar(cur, QStringLiteral("SELECT ragSoc FROM Setup")).toString(), QStringLiteral("UTENTE VECCHIO SRL"));
        QCOMPARE(msgs.boxes().size(), 2);
        QCOMPARE(qub->Utente, QStringLiteral("UTENTE VECCHIO SRL"));
    }

    // "Annulla": the registration opens empty, "Registra" off, nothing stored.
    void annullaLasciaVuoto()
    {
        ScriptedMessages msgs;
        QString nome = QStringLiteral("-");
        bool registraAttivo = true;
        setModalRunner([&](QDialog *d) {
            if (auto *r = qobject_cast<Registra *>(d)) {
                nome = r->slt[1]->Text();
                registraAttivo = r->slb[0]->isEnabled();
            }
            return int(QDialog::Rejected);
        });
        msgs.answer(vbCancel);
        {
            Occupante altro(old, "SELECT * FROM Setup");
            QCOMPARE(Main({}, dir.path()), -1);
            QVERIFY(altro.preso());
        }
        QCOMPARE(msgs.boxes().size(), 1);
        QVERIFY(boxInUso(msgs.boxes()[0]));
        QCOMPARE(msgs.boxes()[0].buttons, int(vbRetryCancel));
        QCOMPARE(nome, QString());
        QVERIFY(!registraAttivo);
        QCOMPARE(scalar(cur, QStringLiteral("SELECT COUNT(*) FROM Setup")).toLong(), 0);
    }
};

QTEST_MAIN(TestRiprovaAnnoPrecedente)
#include "tst_riprovaAnnoPrecedente.moc"
