#pragma once
// The task menu of the grid and the entry field in Qt Designer: "Colonne" on
// an slxGrid, "Caratteri" and "Dati" on an slxText, each opening its property
// page in a dialog with OK, Apply and Cancel.
//
// The page writes a property through the form window's cursor (an undoable
// command) when the control declares it as a Qt property; otherwise it calls
// the control's setter and the form is marked modified. Inserting and
// deleting grid columns act on the grid at once and mark the form modified.
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>
#include <QPointer>

class QAction;
class QExtensionManager;
class propPage;
class propPageDialog;

class qubTaskMenu : public QObject, public QDesignerTaskMenuExtension {
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    enum Page { Colonne, Caratteri, Dati };
    qubTaskMenu(QWidget *widget, QObject *parent);

    QAction *preferredEditAction() const override;
    QList<QAction *> taskActions() const override;

    // Opens the page on the widget (and on the other selected controls of its
    // kind); the dialog is modal and deletes itself when closed.
    propPageDialog *openPage(Page page);

private:
    QList<QWidget *> selection() const;

    QPointer<QWidget> widget_;
    QList<QAction *> actions_;
};

class qubTaskMenuFactory : public QExtensionFactory {
    Q_OBJECT
public:
    explicit qubTaskMenuFactory(QExtensionManager *parent = nullptr);

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override;
};
