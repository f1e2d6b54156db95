#pragma once
// A dialog hosting one property page with "OK", "Applica" (Apply) and
// "Annulla" (Cancel): Apply is enabled while the page has changes; OK applies
// them (when there are any) and closes; Cancel closes without applying.
// The dialog takes the page and shows its caption as the title.
#include <QDialog>

class QDialogButtonBox;
class QPushButton;
class propPage;

class propPageDialog : public QDialog {
    Q_OBJECT
public:
    explicit propPageDialog(propPage *page, QWidget *parent = nullptr);

    propPage *page() const { return page_; }
    QPushButton *okButton() const;
    QPushButton *applyButton() const;
    QPushButton *cancelButton() const;

    // Applies the page's changes (Apply, and OK with changes).
    void applyChanges();

signals:
    void aboutToApply();
    void applied();

private:
    propPage *page_;
    QDialogButtonBox *buttons_;
};
