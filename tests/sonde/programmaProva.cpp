// A test build of the program: the program's own body (programma.h), the same start-up,
// windows, event loops and end, with a driver that works it as a user would, for the
// tests that start the program as a process of its own (tests/export/tst_interruzioni).
// The shipped program holds none of this.
//
// Every message box and file dialog goes through the message service's scripted mode:
// a box is answered by its default button, the question about replacing an existing
// file with Yes, and the save dialog with the file of PROVA_ESPORTA. Each box's text is
// written on standard error.
//
// With PROVA_ESPORTA=<file> set, once the start-up is over the driver opens "Utilità",
// "Esportazioni", "Estrazione delle dichiarazioni" with the mouse, chooses "Multipla"
// and types the province "RM", includes the declarations exported before, clicks "Procedi", closes the verification window with its
// button once the verification is over, then clicks "Estrai": the export runs onto <file>.
// The wizard is then left open. With PROVA_VIA=<file> set too, the driver says
// "verificata" once the verification is over and clicks "Estrai" only when <file> exists
// (a test takes a lock on the database meanwhile).
//
// Standard output, a line each: "avviato" once the start-up is over; "esito <text>" with
// the wizard's outcome (its line breaks as blanks) once the export has run; "pronto"
// when the program waits for the user (after the start-up without PROVA_ESPORTA, after
// the export with it).
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include "Verifica.h"
#include "expForm.h"
#include "mainForm.h"
#include "msgservice.h"
#include "programma.h"
#include "slxButton.h"
#include "slxText.h"

namespace {

QString destinazione, via;
bool verificata = false;
enum class Fase { Menu, Utilita, Esportazioni, Scelta, Estrai, Fatto } fase = Fase::Menu;

void annuncia(const QString &riga)
{
    std::fputs(riga.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void guida();
void ancora() { QTimer::singleShot(20, qApp, guida); }

// One look at the screen and at most one action; called again and again from the event
// loop (from the loops of the modal windows too, while an action below is running).
void guida()
{
    ancora();
    QWidget *modale = QApplication::activeModalWidget();
    QWidget *popup = QApplication::activePopupWidget();
    switch (fase) {
    case Fase::Menu: {
        mainForm *m = mainForm::instance();
        if (!m || modale || popup || !m->isVisible()) return;
        for (QAction *a : m->menuBar()->actions())
            if (a->text() == QStringLiteral("&Utilità")) {
                fase = Fase::Utilita;
                QTest::mouseClick(m->menuBar(), Qt::LeftButton, {}, m->menuBar()->actionGeometry(a).center());
            }
        return;
    }
    case Fase::Utilita:
    case Fase::Esportazioni: {
        // Each menu's entry clicked: "Esportazioni", then "Estrazione delle dichiarazioni".
        const bool utilita = fase == Fase::Utilita;
        auto *menu = qobject_cast<QMenu *>(popup);
        if (!menu || menu->title() != (utilita ? QStringLiteral("&Utilità") : QStringLiteral("&Esportazioni"))) return;
        for (QAction *a : menu->actions())
            if (a->text() == (utilita ? QStringLiteral("&Esportazioni") : QStringLiteral("&Estrazione delle dichiarazioni"))) {
                fase = utilita ? Fase::Esportazioni : Fase::Scelta;
                // The second runs the wizard: this call returns when it closes.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
            }
        return;
    }
    case Fase::Scelta: {
        auto *f = qobject_cast<expForm *>(modale);
        if (!f || !f->isVisible() || f->passo[0]->isHidden()) return;
        fase = Fase::Estrai;
        QTest::mouseClick(f->optExp[1], Qt::LeftButton);
        QTest::mouseClick(f->slt[1]->Testo(), Qt::LeftButton);
        QTest::keyClicks(f->slt[1]->Testo(), QStringLiteral("rm"));
        QTest::mouseClick(f->optInc[1], Qt::LeftButton);   // those exported before too
        QTest::mouseClick(f->slb[0], Qt::LeftButton);   // "Procedi": returns when step 2 is shown
        return;
    }
    case Fase::Estrai: {
        // The verification, run by itself, is closed with its button once it is over.
        if (auto *v = qobject_cast<Verifica *>(modale)) {
            if (!v->verificaInCorso() && v->slb[1]->Caption() == QStringLiteral("Chiudi")) QTest::mouseClick(v->slb[1], Qt::LeftButton);
            return;
        }
        auto *f = qobject_cast<expForm *>(modale);
        if (!f || f->passo[1]->isHidden() || !f->slb[4]->isEnabled()) return;
        if (!via.isEmpty() && !QFileInfo::exists(via)) {
            if (!verificata) annuncia(QStringLiteral("verificata"));
            verificata = true;
            return;
        }
        fase = Fase::Fatto;
        MsgService::pushFileName(destinazione);
        QTest::mouseClick(f->slb[4], Qt::LeftButton);   // "Estrai": returns when the run is over
        annuncia(QStringLiteral("esito ") + f->labStatus->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        annuncia(QStringLiteral("pronto"));
        return;
    }
    case Fase::Fatto: return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    MsgService::setTestMode(true);
    MsgService::setAnswerHook([](const MsgRecord &r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(msgstyle::normalizeLineBreaks(r.text)));
        return r.text.contains(QStringLiteral("esiste già")) ? int(vbYes) : 0;
    });
    destinazione = qEnvironmentVariable("PROVA_ESPORTA");
    via = qEnvironmentVariable("PROVA_VIA");
    return eseguiProgramma(argc, argv, [] {
        annuncia(QStringLiteral("avviato"));
        if (destinazione.isEmpty()) annuncia(QStringLiteral("pronto"));
        else ancora();
    });
}
