#pragma once
// The design-time property pages of the controls: a page edits properties of
// the controls selected in the form designer.
//
// What every page does:
// - when created, it fills its fixed lists;
// - selectionChanged(controls): the designer's selection changed; the page
//   reads the FIRST suitable control into its fields and clears the changed
//   flag;
// - any edit (a click on a check box, option button or list, a change of
//   text) sets the changed flag, so that the host offers to apply;
// - apply(): the fields are written into the controls, then the changed flag
//   is cleared.
//
// A host that keeps an undo history (Qt Designer) may write the properties
// itself through a PropertyWriter; the page falls back to the control's own
// setter for every property the writer does not take.
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;

class propPage : public QWidget {
    Q_OBJECT
public:
    // Writes property `name` of `control`; returns false to leave it to the page.
    using PropertyWriter = std::function<bool(QWidget *control, const char *name, const QVariant &value)>;

    explicit propPage(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return caption_; }
    bool changed() const { return changed_; }
    void setChanged(bool on);

    virtual void selectionChanged(const QList<QWidget *> &controls) = 0;
    virtual void apply() = 0;

    // The controls of the last selection change that still exist.
    QList<QWidget *> selectedControls() const;
    void setPropertyWriter(PropertyWriter w) { writer_ = std::move(w); }

signals:
    void changedChanged(bool on);

protected:
    void keepSelection(const QList<QWidget *> &controls);
    template <class T> QList<T *> selectedOf() const
    {
        QList<T *> out;
        for (QWidget *w : selectedControls())
            if (auto *t = qobject_cast<T *>(w)) out.append(t);
        return out;
    }
    template <class T> T *firstSelected() const
    {
        const QList<T *> all = selectedOf<T>();
        return all.isEmpty() ? nullptr : all.first();
    }
    // Through the host's writer when it takes the property, else `direct`.
    void writeProperty(QWidget *control, const char *name, const QVariant &value,
                       const std::function<void()> &direct);
    // Edits of these set the changed flag.
    void watch(QLineEdit *box);
    void watch(QComboBox *list);
    void watch(QAbstractButton *check);

private:
    QString caption_;
    bool changed_ = false;
    QList<QPointer<QWidget>> selection_;
    PropertyWriter writer_;
};
