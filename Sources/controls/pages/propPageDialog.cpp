/*
 * Runs a property page's apply cycle from the dialog's buttons, with the page's changed flag
 * switching Apply on and off and both Apply and OK passing through applyChanges.
 */
#include "propPageDialog.h"
#include "propPage.h"
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

propPageDialog::propPageDialog(propPage *page, QWidget *parent) : QDialog(parent), page_(page)
{
    setWindowTitle(page->caption());
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    okButton()->setText(QStringLiteral("OK"));
    applyButton()->setText(QStringLiteral("Applica"));
    cancelButton()->setText(QStringLiteral("Annulla"));
    auto *v = new QVBoxLayout(this);
    // The layout makes the dialog the page's parent, so the page is destroyed with it.
    v->addWidget(page, 1);
    v->addWidget(buttons_);

    // The connection below reports later changes only, so the state the page already has is set
    // here.
    applyButton()->setEnabled(page->changed());
    connect(page, &propPage::changedChanged, applyButton(), &QPushButton::setEnabled);
    connect(applyButton(), &QPushButton::clicked, this, &propPageDialog::applyChanges);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        if (page_->changed()) applyChanges();
        accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QPushButton *propPageDialog::okButton() const { return buttons_->button(QDialogButtonBox::Ok); }
QPushButton *propPageDialog::applyButton() const { return buttons_->button(QDialogButtonBox::Apply); }
QPushButton *propPageDialog::cancelButton() const { return buttons_->button(QDialogButtonBox::Cancel); }

void propPageDialog::applyChanges()
{
    // Listeners hear this before the page writes anything, and applied once its apply has
    // returned.
    emit aboutToApply();
    page_->apply();
    emit applied();
}
