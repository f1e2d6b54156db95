// The tools walked with Tab beside the registry's windows: the verification window and
// the second step of the export wizard, opened from their menu entries as the user opens
// them and driven inside their run.
#include "ordine.h"
#include "appMain.h"
#include "expForm.h"
#include "mainForm.h"
#include "sheetTest.h"
#include "verificationInit.h"
#include "Verifica.h"
#include "slxButton.h"
#include "slxText.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace ordine {

namespace {

using Uso = std::function<bool(const std::function<void(QWidget *)> &)>;

// The dialog shown and active, as the user has it once it opens.
bool mostra(QDialog *d)
{
    d->show();
    d->activateWindow();
    const bool attiva = QTest::qWaitForWindowActive(d);
    strade::pompa();
    return attiva;
}

// A run of the verification to its end: its second button reads "Chiudi".
bool finita(Verifica *v)
{
    return QTest::qWaitFor([v] { return v->slb[1]->Caption() == QLatin1String("Chiudi"); }, 20000);
}

// The menu entry `voce` triggered, each modal window it opens driven by `guida` (which
// shows it) in place of the program's own loop, then answered Cancel; afterwards every
// modal window is answered Cancel again, as the sweep has them.
void dalMenu(const QString &voce, const std::function<void(QDialog *)> &guida)
{
    setModalRunner([&guida](QDialog *d) {
        guida(d);
        return int(QDialog::Rejected);
    });
    mainForm::instance()->voce(voce)->trigger();
    strade::pompa();
    setModalRunner([](QDialog *) { return int(QDialog::Rejected); });
}

// The verification window from "Utilità" › "Verifica dati inseriti", driven inside its run;
// with `esegui`, after a run of every declaration, those exported included, started with
// "Verifica" (clicked), has ended.
Uso verifica(bool esegui)
{
    return [esegui](const std::function<void(QWidget *)> &dentro) {
        bool fatto = false;
        dalMenu(QStringLiteral("smu0"), [&](QDialog *d) {
            auto *v = qobject_cast<Verifica *>(d);
            if (!v || !mostra(d)) return;
            if (esegui) {
                // The declarations of the fixture are exported: the run takes them in too.
                QTest::mouseClick(v->chkExp, Qt::LeftButton, {}, QPoint(8, v->chkExp->height() / 2));
                QTest::mouseClick(v->slb[0], Qt::LeftButton);
                if (!finita(v)) return;
                strade::pompa();
            }
            fatto = true;
            dentro(v);
        });
        return fatto;
    };
}

// The export wizard from "Utilità" › "Esportazioni" › "Estrazione delle dichiarazioni":
// "Multipla", RM typed, the declarations exported before included, "Procedi" clicked; the
// automatic verification runs to its end and is closed with its "Chiudi"; then the second
// step is walked.
bool esportazionePasso2(const std::function<void(QWidget *)> &dentro)
{
    bool fatto = false;
    Verifica::setRitardoAvvio(1);
    dalMenu(QStringLiteral("sme2"), [&](QDialog *d) {
        if (auto *v = qobject_cast<Verifica *>(d)) {
            if (mostra(d) && finita(v)) QTest::mouseClick(v->slb[1], Qt::LeftButton);
            return;
        }
        auto *e = qobject_cast<expForm *>(d);
        if (!e || !mostra(d)) return;
        QTest::mouseClick(e->optExp[1], Qt::LeftButton, {}, QPoint(8, e->optExp[1]->height() / 2));
        strade::pompa();
        QTest::mouseClick(e->slt[1]->Testo(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RM"));
        strade::pompa();
        // The declarations of the fixture are exported: those too, so that "Estrai" comes on.
        QTest::mouseClick(e->optInc[1], Qt::LeftButton, {}, QPoint(8, e->optInc[1]->height() / 2));
        strade::pompa();
        QTest::mouseClick(e->slb[0], Qt::LeftButton);
        strade::pompa();
        // The wizard active again once the verification has gone, as after a modal window
        // the program runs itself.
        if (!e->passo[1]->isVisible() || !mostra(d)) return;
        fatto = true;
        dentro(e);
    });
    Verifica::setRitardoAvvio(250);
    return fatto;
}

} // namespace

strade::Famiglia strumenti(const QString &cartella)
{
    strade::Famiglia f = strade::registro(cartella);
    const auto registra = f.programma.registra;
    f.programma.registra = [registra] {
        registra();
        registraFinestreVerifica();
    };
    // The first declaration with a sheet that makes it whole: the verification passes it and
    // the wizard's "Estrai" comes on; the other one, only its registry section, is refused.
    const auto prepara = f.prepara;
    f.prepara = [prepara](strade::Programma &p) {
        if (!prepara(p)) return false;
        sheettest::exec(p.base, "INSERT INTO SezInt (saID, rifCod, sfSolidoNP, intQta, intUmi) "
                                "VALUES ((SELECT MIN(saID) FROM SezAnag), '150101', -1, 50000, 1)");
        // The quantity intermediated, from one local unit to another.
        for (int tipo : {1, 2})
            sheettest::exec(p.base, "INSERT INTO ModInt (IntID, tipoMod, codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, "
                                    "nazID, qtaMod, umiMod) VALUES ((SELECT MAX(IntID) FROM SezInt), ?, '12345678903', "
                                    "'BETA SRL', 58, 91, 'VIA ROMA', '54', '00118', 0, 50000, 1)",
                            {Value(tipo)});
        return true;
    };
    const auto finestra = f.finestra;
    f.finestra = [finestra](const QString &nome) {
        strade::Finestra w = finestra(nome);
        w.nome = nome;
        if (nome == QLatin1String("verifica")) w.usa = verifica(false);
        else if (nome == QLatin1String("verifica eseguita")) w.usa = verifica(true);
        else if (nome == QLatin1String("esportazione, passo 2")) w.usa = esportazionePasso2;
        return w;
    };
    f.voci = {
        {QStringLiteral("verifica"), 0, {}},
        {QStringLiteral("verifica eseguita"), 0, {}},
        {QStringLiteral("esportazione, passo 2"), 0, {}},
    };
    return f;
}

} // namespace ordine
