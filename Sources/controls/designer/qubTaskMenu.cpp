/*
 * Adds the property pages of the grid and the entry field to Designer's task menu. The factory
 * makes one menu object per supported widget, and its actions lead to openPage, which builds the
 * page, connects it to the form's undo stack and dirty flag, and then loads the selected controls
 * into it. The callbacks hold the form through a QPointer, so they do nothing once the form is
 * gone.
 */
#include "qubTaskMenu.h"
#include "propPageDialog.h"
#include "slxGrid.h"
#include "slxGridCol.h"
#include "slxText.h"
#include "slxTextChars.h"
#include "slxTextData.h"
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>
#include <QAction>

qubTaskMenu::qubTaskMenu(QWidget *widget, QObject *parent) : QObject(parent), widget_(widget)
{
    // The order of the calls below matters: the first action added is the one preferredEditAction
    // returns, so "Caratteri" for an entry field.
    auto add = [this](const QString &text, Page page) {
        auto *a = new QAction(text, this);
        a->setObjectName(text);
        connect(a, &QAction::triggered, this, [this, page] { openPage(page); });
        actions_.append(a);
    };
    if (qobject_cast<slxGrid *>(widget)) {
        add(QStringLiteral("Colonne"), Colonne);
    } else if (qobject_cast<slxText *>(widget)) {
        add(QStringLiteral("Caratteri"), Caratteri);
        add(QStringLiteral("Dati"), Dati);
    }
}

QAction *qubTaskMenu::preferredEditAction() const { return actions_.isEmpty() ? nullptr : actions_.first(); }

QList<QAction *> qubTaskMenu::taskActions() const { return actions_; }

QList<QWidget *> qubTaskMenu::selection() const
{
    // The widget of the menu first, then the other selected controls of its kind.
    QList<QWidget *> out;
    if (!widget_) return out;
    out.append(widget_);
    QDesignerFormWindowInterface *form = QDesignerFormWindowInterface::findFormWindow(widget_);
    if (!form || !form->cursor()) return out;
    QDesignerFormWindowCursorInterface *cursor = form->cursor();
    // Kinds are compared by exact class name, so a subclass counts as another kind. With two
    // slxText and one slxLabel selected, the menu of an slxText gives a list of two.
    const char *kind = widget_->metaObject()->className();
    for (int i = 0; i < cursor->selectedWidgetCount(); ++i) {
        QWidget *w = cursor->selectedWidget(i);
        if (w && w != widget_ && qstrcmp(w->metaObject()->className(), kind) == 0) out.append(w);
    }
    return out;
}

propPageDialog *qubTaskMenu::openPage(Page which)
{
    if (!widget_) return nullptr;
    propPage *page = nullptr;
    switch (which) {
    case Colonne: page = new slxGridCol; break;
    case Caratteri: page = new slxTextChars; break;
    case Dati: page = new slxTextData; break;
    }
    QPointer<QDesignerFormWindowInterface> form = QDesignerFormWindowInterface::findFormWindow(widget_);
    // The result tells the page whether the write was done here; false also covers a form that has
    // been closed and a dynamic property, which indexOfProperty does not find.
    page->setPropertyWriter([form](QWidget *control, const char *name, const QVariant &value) {
        // Only a Qt property goes through the cursor (and the undo stack).
        if (!form || !form->cursor() || control->metaObject()->indexOfProperty(name) < 0) return false;
        form->cursor()->setWidgetProperty(control, QString::fromLatin1(name), value);
        return true;
    });

    auto *dialog = new propPageDialog(page, form ? static_cast<QWidget *>(form.data()) : widget_->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Opens one undo command named after the page, so that all the properties written by one Apply
    // are undone together. It must be closed by the endCommand in the applied handler below.
    connect(dialog, &propPageDialog::aboutToApply, dialog, [form, page] {
        if (form) form->beginCommand(page->caption());
    });
    connect(dialog, &propPageDialog::applied, dialog, [form] {
        if (!form) return;
        form->endCommand();
        // Set explicitly, because a value written without the cursor leaves nothing on the undo
        // stack to mark the form.
        form->setDirty(true);
    });
    if (auto *cols = qobject_cast<slxGridCol *>(page)) {
        // The grid changed at once: the form is modified and the page shows
        // the grid's new state, as at a new selection.
        connect(cols, &slxGridCol::columnsChanged, dialog, [form, cols] {
            if (form) form->setDirty(true);
            cols->selectionChanged(cols->selectedControls());
        });
    }
    // Comes last, when the writer and the signals are in place, so the page cannot write or report
    // a change before they are heard.
    page->selectionChanged(selection());
    dialog->show();
    return dialog;
}

qubTaskMenuFactory::qubTaskMenuFactory(QExtensionManager *parent) : QExtensionFactory(parent) {}

QObject *qubTaskMenuFactory::createExtension(QObject *object, const QString &iid, QObject *parent) const
{
    if (iid != Q_TYPEID(QDesignerTaskMenuExtension)) return nullptr;
    auto *w = qobject_cast<QWidget *>(object);
    // These casts must accept the same controls as the constructor of qubTaskMenu: a kind added
    // only here would get a menu with no actions.
    if (!w || (!qobject_cast<slxGrid *>(w) && !qobject_cast<slxText *>(w))) return nullptr;
    return new qubTaskMenu(w, parent);
}
