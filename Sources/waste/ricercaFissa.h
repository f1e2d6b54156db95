#pragma once
// The find bar of the docked lists keeps the text the user typed. Its entry field
// shows only committed text once it loses the focus, and nothing commits a find text
// (a search gives the focus to the list it found in): the text is committed as the
// focus leaves, so that the next press of a find button looks for the same text.
#include <QEvent>
#include <QObject>
#include "fndBar.h"

class ricercaFissa : public QObject {
public:
    explicit ricercaFissa(slxText *campo) : QObject(campo), campo_(campo) {}
    // Installs the commit on the find bar's field (after the field's own handling is
    // installed, so it runs first).
    static void applica(fndBar *fb)
    {
        if (!fb || !fb->slt || !fb->slt->Testo()) return;
        fb->slt->Testo()->installEventFilter(new ricercaFissa(fb->slt));
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut) {
            bool modificato = false;
            campo_->Match(modificato);
        }
        return QObject::eventFilter(o, e);
    }

private:
    slxText *campo_;
};
