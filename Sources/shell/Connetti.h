#pragma once
// "Collega archivi": the user chooses the database file of the current year and,
// optionally, of the previous year; "Collega" tests both files before changing
// anything, records them and reopens the connections (see linking.h).
//
// Built from the form controls: two framed labels hold the locked path fields and
// their browse buttons; Esc closes the window as "Annulla" does.
#include <QDialog>
#include <vector>

class slxText;
class slxLabel;
class slxButton;
class slxForm;

class Connetti : public QDialog {
    Q_OBJECT
public:
    explicit Connetti(QWidget *parent = nullptr);
    ~Connetti() override;

    // Controls, indexed as named: sll(0) the top band, sll(1) and sll(2) the frames of
    // the current and previous year's file; slt(0..1) the two paths (locked);
    // slb(0) browse current, slb(1) browse previous, slb(2) "Collega", slb(3) "Annulla",
    // slb(4) "Rimuovi collegamento".
    std::vector<slxLabel *> sll;
    std::vector<slxText *> slt;
    std::vector<slxButton *> slb;
    slxForm *form() const { return form_; }

    // Result of the last "Collega" (the dialog coordinator's Status).
    bool Status = false;

    // The path shown in slt(file) ("" when none).
    QString percorso(int file) const;
    void setPercorso(int file, const QString &path);

    void sfogliaArchivio(int file);
    bool collegaArchivi();

private:
    slxForm *form_ = nullptr;
    bool clessidraPrima_ = false;
};
