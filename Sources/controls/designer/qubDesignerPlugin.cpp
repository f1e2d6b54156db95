/*
 * Offers the controls to Qt Designer. One table pairs a class name with its tool tip, starting
 * size and creating function, and the collection turns each row into an object that Designer
 * queries and asks for new controls. Designer also initializes these objects with its form editor,
 * and the first call that gets through registers the task menu they share.
 */
#include "qubDesignerPlugin.h"
#include "qubTaskMenu.h"
#include "comboCom.h"
#include "comboKgt.h"
#include "fndBar.h"
#include "hNav.h"
#include "slxButton.h"
#include "slxCombo.h"
#include "slxGrid.h"
#include "slxLabel.h"
#include "slxText.h"
#include "tbButton.h"
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QExtensionManager>
#include <QIcon>

namespace {
// One signature for every control type, so that a single table column can hold the creating
// functions.
template <class T> QWidget *make(QWidget *parent) { return new T(parent); }
} // namespace

qubWidgetInterface::qubWidgetInterface(const QString &name, const QString &toolTip, const QSize &size,
                                       Factory factory, QObject *parent)
    : QObject(parent), name_(name), toolTip_(toolTip), size_(size), factory_(factory)
{
}

QIcon qubWidgetInterface::icon() const { return QIcon(); }

QWidget *qubWidgetInterface::createWidget(QWidget *parent) { return factory_(parent); }

void qubWidgetInterface::initialize(QDesignerFormEditorInterface *core)
{
    // The flag belongs to one control's object and stops a repeat on that object alone;
    // registerTaskMenu keeps the ten objects from adding ten menus.
    if (initialized_) return;
    qubDesignerPlugins::registerTaskMenu(core);
    initialized_ = true;
}

QString qubWidgetInterface::domXml() const
{
    // The first arg fills both %1, so the class name is also the default object name: the comboKgt
    // row gives a comboKgt named comboKgt, 45 by 21.
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"%1\" name=\"%1\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>%2</width><height>%3</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n")
        .arg(name_)
        .arg(size_.width())
        .arg(size_.height());
}

qubDesignerPlugins::qubDesignerPlugins(QObject *parent) : QObject(parent)
{
    struct Entry {
        const char *name;
        const char *tip;
        QSize size;
        qubWidgetInterface::Factory factory;
    };
    const Entry entries[] = {
        {"slxText", "Campo di immissione", {120, 21}, &make<slxText>},
        {"slxLabel", "Etichetta", {100, 17}, &make<slxLabel>},
        {"slxButton", "Pulsante", {90, 25}, &make<slxButton>},
        {"tbButton", "Pulsante della barra", {25, 25}, &make<tbButton>},
        {"slxCombo", "Combo da query", {150, 21}, &make<slxCombo>},
        {"comboCom", "Combo dei comuni", {180, 21}, &make<comboCom>},
        {"comboKgt", "Combo dell'unità di misura", {45, 21}, &make<comboKgt>},
        {"hNav", "Navigatore dei record", {225, 25}, &make<hNav>},
        {"fndBar", "Barra di ricerca", {245, 25}, &make<fndBar>},
        {"slxGrid", "Griglia modificabile", {320, 160}, &make<slxGrid>},
    };
    // The collection is the parent and deletes these objects; widgets_ only lists them.
    for (const Entry &e : entries)
        widgets_.append(new qubWidgetInterface(QString::fromLatin1(e.name), QString::fromUtf8(e.tip), e.size,
                                               e.factory, this));
}

void qubDesignerPlugins::registerTaskMenu(QDesignerFormEditorInterface *core)
{
    QExtensionManager *manager = core ? core->extensionManager() : nullptr;
    // The mark sits on the manager rather than in a static flag, so a second form editor with its
    // own manager still gets the menu. A null core registers nothing.
    if (!manager || manager->property("qubTaskMenu").toBool()) return;
    manager->setProperty("qubTaskMenu", true);
    manager->registerExtensions(new qubTaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}
