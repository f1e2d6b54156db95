#pragma once
// What the tests of the boxes host them in: the fixture database opened as the program
// opens its own, for the boxes that read their lists from it (units, municipalities,
// countries), published as the program's `db` and `qub` while it is open; and the commit
// of a box when the focus leaves it, as a data-entry window runs it in its validation.
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

class dbClass;
class qubClass;

class DbDeiControlli {
public:
    DbDeiControlli();
    ~DbDeiControlli();
    // The fixture database made in a folder of its own, opened and published; false when
    // the folder or the database could not be had.
    bool apri();
    // `db` and `qub` no longer published.
    void chiudi();
    dbClass &db() { return *d_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<qubClass> q_;
    std::unique_ptr<dbClass> d_;
};

// Leaving `box` (the focus gone outside it) runs `commit`, the box's matchEntry as the
// window `finestra` runs it; a refused commit (false) keeps the focus in the box.
inline void commitInUscita(QWidget *finestra, QWidget *box, const std::function<bool()> &commit)
{
    QObject::connect(qApp, &QApplication::focusChanged, finestra, [box, commit](QWidget *old, QWidget *now) {
        if (!old || !box->isAncestorOf(old) || (now && box->isAncestorOf(now))) return;
        if (!commit()) box->setFocus();
    });
}
