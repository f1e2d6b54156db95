#pragma once
// The controls of Qub 2026 in Qt Designer: one custom-widget interface per
// control, gathered by one collection, and the task menu of the grid
// ("Colonne") and of the entry field ("Caratteri", "Dati").
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QObject>

class QDesignerFormEditorInterface;

class qubWidgetInterface : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    using Factory = QWidget *(*)(QWidget *parent);
    qubWidgetInterface(const QString &name, const QString &toolTip, const QSize &size, Factory factory,
                       QObject *parent);

    QString name() const override { return name_; }
    QString group() const override { return QStringLiteral("Qub 2026"); }
    QString toolTip() const override { return toolTip_; }
    QString whatsThis() const override { return toolTip_; }
    QString includeFile() const override { return name_ + QStringLiteral(".h"); }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override { return initialized_; }
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    QString name_;
    QString toolTip_;
    QSize size_;
    Factory factory_;
    bool initialized_ = false;
};

class qubDesignerPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit qubDesignerPlugins(QObject *parent = nullptr);
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return widgets_; }

    // Registers the task menu of the controls on the form editor (once per editor).
    static void registerTaskMenu(QDesignerFormEditorInterface *core);

private:
    QList<QDesignerCustomWidgetInterface *> widgets_;
};
