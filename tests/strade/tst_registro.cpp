// The sweep of the registry's windows: SA1, SA-AUT, SA-RIC, the register of firms and
// the registration. Every control holding a value of the record (found by walking the
// window's form), changed by keyboard with the focus left in it, then each road out: the
// question comes and "Sì" stores the change. Then each window's Tab order, and the
// export window's, with no stop on a box that takes no entry.
#include <QtTest>
#include <QDialog>
#include <QRadioButton>
#include <QTreeWidget>
#include "strade.h"
#include "sheetTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "msgservice.h"
#include "registryInit.h"
#include "exportInit.h"
#include "SezAnag.h"
#include "SA_AUT18.h"
#include "SA_RIC.h"
#include "Anagrafiche.h"
#include "Registra.h"
#include "expForm.h"
#include "tbButton.h"
#include "slxText.h"

using namespace strade;

namespace {

template <typename T> T *aperta()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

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

// A window of the work area: found open, or opened from its menu entry.
template <typename T> std::function<bool(const std::function<void(QWidget *)> &)> nelLavoro(const QString &voce)
{
    return [voce](const std::function<void(QWidget *)> &dentro) {
        T *w = aperta<T>();
        if (!w) {
            sheettest::apriVoce(voce);
            pompa();
            w = aperta<T>();
        }
        if (!w || !attiva()) return false;
        dentro(w);
        return true;
    };
}

// A modal window: opened by `apri`, driven inside its run.
std::function<bool(const std::function<void(QWidget *)> &)> modale(const std::function<void()> &apri,
                                                                    const std::function<QWidget *(QDialog *)> &prepara)
{
    return [apri, prepara](const std::function<void(QWidget *)> &dentro) {
        bool fatto = false;
        setModalRunner([&](QDialog *d) {
            QWidget *w = prepara(d);
            if (!w) return int(QDialog::Rejected);
            d->show();
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) qWarning("dialog not active");
            pompa();
            fatto = true;
            dentro(w);
            return int(QDialog::Rejected);
        });
        apri();
        pompa();
        setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
        return fatto;
    };
}

} // namespace

class tst_registro : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString db_, base_;
    int sa1_ = 0;

    bool avvia()
    {
        if (!sheettest::startMostrato(dir_.path(), db_, sa1_, [] {
                registraFinestreRegistry();
                registraFinestreEsportazione();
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

    Finestra finestraDi(const QString &nome)
    {
        Finestra f;
        f.nome = nome;
        if (nome == QLatin1String("SA1")) {
            f.usa = nelLavoro<SezAnag>(QStringLiteral("sms0"));
            f.voce = QStringLiteral("SA-&AUT - Autorizzazioni");
            // The activity code: the other one of the list.
            f.valore = [](const Controllo &c, const QString &attuale) {
                if (attuale == QLatin1String("381100")) return QStringLiteral("382100");
                if (attuale == QLatin1String("382100")) return QStringLiteral("381100");
                (void)c;
                return QString();
            };
        } else if (nome == QLatin1String("SA-AUT")) {
            f.usa = nelLavoro<SA_AUT18>(QStringLiteral("sms1"));
        } else if (nome == QLatin1String("SA-RIC")) {
            f.usa = nelLavoro<SA_RIC>(QStringLiteral("sms2"));
            f.voce = QStringLiteral("SA-&AUT - Autorizzazioni");
        } else if (nome == QLatin1String("ditte")) {
            // The firm 12345678903 in the edit panel ("Modifica").
            f.usa = modale([] { modal->showDitte(Value()); },
                           [](QDialog *d) -> QWidget * {
                               auto *w = qobject_cast<Anagrafiche *>(d);
                               if (!w) return nullptr;
                               return w;
                           });
            const auto usa = f.usa;
            f.usa = [usa](const std::function<void(QWidget *)> &dentro) {
                return usa([&dentro](QWidget *w) {
                    auto *a = static_cast<Anagrafiche *>(w);
                    for (int i = 0; i < a->lv->topLevelItemCount(); ++i)
                        if (a->lv->topLevelItem(i)->text(0) == QLatin1String("12345678903")) a->lv->setCurrentItem(a->lv->topLevelItem(i));
                    QTest::mouseClick(a->tbb[1], Qt::LeftButton);
                    pompa();
                    if (a->pannelloAperto()) dentro(w);
                });
            };
        } else if (nome == QLatin1String("registrazione")) {
            f.usa = modale([] { mainForm::instance()->voce(QStringLiteral("smu20"))->trigger(); },
                           [](QDialog *d) -> QWidget * { return qobject_cast<Registra *>(d); });
        }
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
        using sheettest::exec;
        // Two local units of ROSSI SPA (SA1's navigator), the second current.
        sheettest::addDeclaration(db);
        sa1_ = sheettest::addDeclaration(db);
        exec(db, "UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', slCap = '00118', "
                  "prefTel = '06', telefono = '1234567'");
        // Two SA-AUT and two SA-RIC sheets of the current declaration; among their
        // operations one inside each series of boxes, which the sweep leaves as it is (a
        // sheet keeps one operation whatever the boxes it unticks).
        for (const char *e : {"AUT 1", "AUT 2"})
            exec(db, "INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, suSmaltimento) "
                      "VALUES (?, ?, '2025-02-01', '2030-01-31', 1, 2, '1000100000001', '100010000000001')",
                 {Value(sa1_), Value(QString::fromLatin1(e))});
        for (int i = 0; i < 2; ++i) exec(db, "INSERT INTO SezRic (saID, scFraz, scR3, scR9, scR13, scRuQta01) VALUES (?, 1, -1, -1, -1, 10000)", {Value(sa1_)});
        // The current declaration exported: "Esportata" ticked.
        exec(db, "INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES ('2026-02-01', ?, 58, 1)", {Value(sa1_)});
        exec(db, "UPDATE SezAnag SET ExpID = (SELECT MAX(expID) FROM expTab)");
        // A firm of the register, with a complete address.
        exec(db, "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
                  "VALUES ('12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', '54', '00118', '06', '7654321')");
    }
    void init()
    {
        // Each row from the same database and settings (the sheet shown on opening).
        QVERIFY(strade::nuovoCaso(dir_.path(), base_, db_));
        QVERIFY(avvia());
    }
    void cleanup() { strade::fineCaso(); }

    // What the walk finds in each window: at least the controls it must find.
    void censimento_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("almeno");
        QTest::newRow("SA1") << "SA1" << 20;
        QTest::newRow("SA-AUT") << "SA-AUT" << 8;
        QTest::newRow("SA-RIC") << "SA-RIC" << 4;
        QTest::newRow("ditte") << "ditte" << 6;
        QTest::newRow("registrazione") << "registrazione" << 6;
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

    // Each control changed, then the road, "Sì".
    void strade_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("strada");
        const QList<Strada> lavoro{Strada::Chiudi, Strada::Esc,      Strada::Navigatore, Strada::Menu,
                                   Strada::Chiusura, Strada::Programma, Strada::Salva};
        for (const char *n : {"SA1", "SA-AUT", "SA-RIC"})
            for (Strada s : lavoro)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(n), nome(s)))) << QString::fromLatin1(n) << int(s);
        for (Strada s : {Strada::Chiudi, Strada::Esc, Strada::Chiusura, Strada::Pannello, Strada::Salva})
            QTest::newRow(qPrintable(QStringLiteral("ditte %1").arg(nome(s)))) << "ditte" << int(s);
        for (Strada s : {Strada::Chiudi, Strada::Esc, Strada::Chiusura, Strada::Salva})
            QTest::newRow(qPrintable(QStringLiteral("registrazione %1").arg(nome(s)))) << "registrazione" << int(s);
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

    // The Tab order: no stop on a box that takes no entry.
    void ordineTab_data()
    {
        QTest::addColumn<QString>("finestra");
        for (const char *n : {"SA1", "SA-AUT", "SA-RIC", "ditte", "registrazione", "esportazione"}) QTest::newRow(n) << QString::fromLatin1(n);
    }
    void ordineTab()
    {
        QFETCH(QString, finestra);
        Finestra f;
        if (finestra == QLatin1String("esportazione")) {
            // "Multipla": the province's abbreviation to type, its name beside it.
            f.usa = modale([] { mainForm::instance()->voce(QStringLiteral("sme2"))->trigger(); },
                           [](QDialog *d) -> QWidget * {
                               auto *e = qobject_cast<expForm *>(d);
                               return e;
                           });
        } else {
            f = finestraDi(finestra);
        }
        QStringList bloccate, fermate;
        ScriptedMessages sm;
        QVERIFY(f.usa([&](QWidget *w) {
            if (auto *e = qobject_cast<expForm *>(w)) {
                // "Multipla", then a province's abbreviation typed: its name comes beside it.
                QTest::mouseClick(e->optExp[1], Qt::LeftButton, {}, QPoint(8, e->optExp[1]->height() / 2));
                pompa();
                QTest::mouseClick(e->slt[1]->Testo(), Qt::LeftButton);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RM"));
                pompa();
            }
            bloccate = fermateBloccate(w, &fermate);
        }));
        QVERIFY2(!fermate.isEmpty(), "no stop at all");
        QVERIFY2(bloccate.isEmpty(), qPrintable(bloccate.join(QStringLiteral("; ")) + QStringLiteral("\n   the stops: ") +
                                                fermate.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(tst_registro)
#include "tst_registro.moc"
