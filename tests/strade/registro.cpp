// The registry's windows swept: SA1, SA-AUT, SA-RIC, the register of firms and the
// registration; the export window for its Tab order alone.
#include "prove.h"
#include "aperture.h"
#include <QtTest>
#include <QDialog>
#include <QRadioButton>
#include <QTreeWidget>
#include "sheetTest.h"
#include "mainForm.h"
#include "appMain.h"
#include "modMain.h"
#include "modalClass.h"
#include "registryInit.h"
#include "exportInit.h"
#include "SezAnag.h"
#include "SA_AUT18.h"
#include "SA_RIC.h"
#include "Anagrafiche.h"
#include "Registra.h"
#include "expForm.h"
#include "slxText.h"

namespace strade {

namespace {

template <typename T> T *aperta()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}

// A window of the work area: found open, or opened from its menu entry.
template <typename T> Uso nelLavoro(const QString &voce)
{
    return dalMenu(voce, [] { return aperta<T>(); });
}

// A modal window: opened by `apri`, driven inside its run.
Uso modale(const std::function<void()> &apri, const std::function<QWidget *(QDialog *)> &prepara)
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

Finestra finestraDi(const QString &nome)
{
    Finestra f;
    f.nome = nome;
    if (nome == QLatin1String("SA1")) {
        f.usa = nelLavoro<SezAnag>(QStringLiteral("sms0"));
        f.voce = QStringLiteral("SA-&AUT - Autorizzazioni");
        // The activity code: the other one of the list.
        f.valore = [](const Controllo &, const QString &attuale) {
            if (attuale == QLatin1String("381100")) return QStringLiteral("382100");
            if (attuale == QLatin1String("382100")) return QStringLiteral("381100");
            return QString();
        };
        // Its save asks before storing a number of employees or a date it doubts.
        f.conferme = {QStringLiteral("verificare numero addetti"), QStringLiteral("verificare la data della dichiarazione")};
    } else if (nome == QLatin1String("SA-AUT")) {
        f.usa = nelLavoro<SA_AUT18>(QStringLiteral("sms1"));
        // Its save asks before storing capacities or dates it doubts.
        f.conferme = {QStringLiteral("Procedo con il salvataggio?")};
    } else if (nome == QLatin1String("SA-RIC")) {
        f.usa = nelLavoro<SA_RIC>(QStringLiteral("sms2"));
        f.voce = QStringLiteral("SA-&AUT - Autorizzazioni");
    } else if (nome == QLatin1String("ditte")) {
        // The firm 12345678903 in the edit panel ("Modifica").
        const Uso usa = modale([] { modal->showDitte(Value()); },
                               [](QDialog *d) -> QWidget * { return qobject_cast<Anagrafiche *>(d); });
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
    } else if (nome == QLatin1String("esportazione")) {
        // "Multipla", then a province's abbreviation typed: its name comes beside it.
        const Uso usa = modale([] { mainForm::instance()->voce(QStringLiteral("sme2"))->trigger(); },
                               [](QDialog *d) -> QWidget * { return qobject_cast<expForm *>(d); });
        f.usa = [usa](const std::function<void(QWidget *)> &dentro) {
            return usa([&dentro](QWidget *w) {
                auto *e = static_cast<expForm *>(w);
                QTest::mouseClick(e->optExp[1], Qt::LeftButton, {}, QPoint(8, e->optExp[1]->height() / 2));
                pompa();
                QTest::mouseClick(e->slt[1]->Testo(), Qt::LeftButton);
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RM"));
                pompa();
                dentro(w);
            });
        };
    }
    return f;
}

bool preparaBase(Programma &p)
{
    p.base = sheettest::makeBaseDb(p.cartella + QStringLiteral("/base"));
    p.db = p.cartella + QStringLiteral("/Qub2026.db");
    const QString db = p.base;
    using sheettest::exec;
    // Two local units of ROSSI SPA (SA1's navigator), the second current.
    sheettest::addDeclaration(db);
    p.sa1 = sheettest::addDeclaration(db);
    exec(db, "UPDATE SezAnag SET slPrvIstat = 58, slComIstat = 91, slVia = 'VIA ROMA', slCivico = '12', slCap = '00118', "
              "prefTel = '06', telefono = '1234567'");
    // Two SA-AUT and two SA-RIC sheets of the current declaration; among their operations
    // one inside each series of boxes, which the sweep leaves as it is (a sheet keeps one
    // operation whatever the boxes it unticks).
    for (const char *e : {"AUT 1", "AUT 2"})
        exec(db, "INSERT INTO SaAut (saID, suEstremi, suDataRil, suDataScad, suEnte, suTipo, suRecupero, suSmaltimento) "
                  "VALUES (?, ?, '2025-02-01', '2030-01-31', 1, 2, '1000100000001', '100010000000001')",
             {Value(p.sa1), Value(QString::fromLatin1(e))});
    for (int i = 0; i < 2; ++i)
        exec(db, "INSERT INTO SezRic (saID, scFraz, scR3, scR9, scR13, scRuQta01) VALUES (?, 1, -1, -1, -1, 10000)", {Value(p.sa1)});
    // The current declaration exported: "Esportata" ticked.
    exec(db, "INSERT INTO expTab (expData, expSaID, expProv, expDic) VALUES ('2026-02-01', ?, 58, 1)", {Value(p.sa1)});
    exec(db, "UPDATE SezAnag SET ExpID = (SELECT MAX(expID) FROM expTab)");
    // A firm of the register, with a complete address.
    exec(db, "INSERT INTO Ditte (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono) "
              "VALUES ('12345678903', 'BETA SRL', 58, 91, 'VIA ROMA', '54', '00118', '06', '7654321')");
    return true;
}

} // namespace

Famiglia registro(const QString &cartella)
{
    Famiglia f;
    f.programma.cartella = cartella;
    f.programma.registra = [] {
        registraFinestreRegistry();
        registraFinestreEsportazione();
    };
    f.prepara = preparaBase;
    f.finestra = finestraDi;
    const QList<Strada> lavoro = stradeDeiRecord();
    f.voci = {
        {QStringLiteral("SA1"), 20, lavoro},
        {QStringLiteral("SA-AUT"), 8, lavoro},
        {QStringLiteral("SA-RIC"), 4, lavoro},
        {QStringLiteral("ditte"), 6, {Strada::Chiudi, Strada::Esc, Strada::Chiusura, Strada::Pannello, Strada::Salva}},
        {QStringLiteral("registrazione"), 6, {Strada::Chiudi, Strada::Esc, Strada::Chiusura, Strada::Salva}},
        {QStringLiteral("esportazione"), 0, {}},
    };
    return f;
}

} // namespace strade
