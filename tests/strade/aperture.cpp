#include "aperture.h"
#include <QApplication>
#include <QTreeWidget>
#include <QtTest>
#include "sheetTest.h"
#include "mainForm.h"
#include "moduleFrame.h"

namespace strade {

namespace {

// The main window active as the user has it (activated when it is not).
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

// The module shown docked below its sheet whose title starts with `titolo`.
moduleFrame *agganciato(const QString &titolo)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *m = qobject_cast<moduleFrame *>(w); m && m->isVisible() && m->descrittore().titolo.startsWith(titolo)) return m;
    return nullptr;
}

} // namespace

Uso dalMenu(const QString &voce, const std::function<QWidget *()> &trova)
{
    return [voce, trova](const std::function<void(QWidget *)> &dentro) {
        QWidget *w = trova();
        if (!w) {
            sheettest::apriVoce(voce);
            pompa();
            w = trova();
        }
        if (!w || !attiva()) return false;
        dentro(w);
        return true;
    };
}

Uso modulo(const Uso &foglio, const QString &titolo, const std::function<void(QWidget *)> &apri)
{
    return [foglio, titolo, apri](const std::function<void(QWidget *)> &dentro) {
        moduleFrame *m = agganciato(titolo);
        if (!m) {
            if (!foglio(apri)) return false;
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

QList<Strada> stradeDeiRecord()
{
    return {Strada::Chiudi, Strada::Esc,      Strada::Navigatore, Strada::Nuovo, Strada::Menu,
            Strada::MenuTastiera, Strada::Chiusura, Strada::Programma, Strada::Salva, Strada::TastoSalva};
}

} // namespace strade
