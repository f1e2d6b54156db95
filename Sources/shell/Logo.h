#pragma once
// The home page: the child window that fills the work area when no sheet or tool is
// open. It shows the program's name and year, the declaration year it serves and the
// registered user, and on its first showing in a run it checks the program's date and
// number formats (see localeCheck.h).
#include <QWidget>
#include <vector>

class QLabel;

class Logo : public QWidget {
    Q_OBJECT
public:
    explicit Logo(QWidget *parent = nullptr);
    ~Logo() override;

    // Load: formCorrente := 100, texts filled (the user's name too), centred in the
    // work area (and kept centred while it is loaded).
    void carica();

    std::vector<QLabel *> labQub;   // the title three times (shadow)
    std::vector<QLabel *> Label1;   // the fixed texts
    QLabel *labUser = nullptr;

    // Writes the user's name (its "&" shown as itself).
    void setUtente(const QString &nome);
    // With no current file open, a line below the user says that no archive is linked and
    // where to link one (set with the menus: mainForm::mostraArchivio).
    QLabel *labArchivio = nullptr;
    void mostraArchivio(bool aperto);

    // The check: compares the program's formats with the Italian ones; on differences
    // stores the report in the main window, shows the status-bar icon and the report.
    // Always true.
    static bool controllaFormati();
    // Whether the check has run in this run (it runs once); tests may reset it.
    static bool formatiControllati();
    static void resetControlloFormati();

private:
    void centra();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};
