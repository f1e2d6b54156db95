#pragma once
// The window of class T among those the main window has loaded (a sheet, a module docked
// below one), or nullptr.
#include "mainForm.h"

template <typename T> T *aperto()
{
    if (!mainForm::instance()) return nullptr;
    for (QWidget *w : mainForm::instance()->formCaricati())
        if (auto *t = qobject_cast<T *>(w)) return t;
    return nullptr;
}
