#pragma once
// "Collega archivi": the user chooses the database file of the current year and,
// optionally, of the previous year; "Collega" tests both files before changing
// anything, records them and reopens the connections (see linking.h).
#include <QDialog>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;

class Connetti : public QDialog {
    Q_OBJECT
public:
    explicit Connetti(QWidget *parent = nullptr);
    ~Connetti() override;

    // Controls, indexed as named: sll(0..2) labels/frames, slt(0..1) the two paths,
    // slb(0) browse current, slb(1) browse previous, slb(2) "Collega", slb(3) "Annulla",
    // slb(4) "Rimuovi collegamento".
    QLabel *sll0 = nullptr;
    std::vector<QGroupBox *> sll;   // [1] current, [2] previous (index 0 unused)
    std::vector<QLineEdit *> slt;
    std::vector<QPushButton *> slb;

    // Result of the last "Collega" (the dialog coordinator's Status).
    bool Status = false;

    void sfogliaArchivio(int file);
    bool collegaArchivi();

private:
    bool clessidraPrima_ = false;
};
