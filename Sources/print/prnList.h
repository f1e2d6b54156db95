#pragma once
// "Stampa elenco delle dichiarazioni": the list of the declarations of the database,
// all of them or those of one chamber of commerce (menu "Stampe", "Elenco
// dichiarazioni", id 108). The combo offers the provinces; empty prints every
// declaration. Leaving the combo with a text that matches no province is refused;
// "Chiudi" and Esc close all the same.
#include <QDialog>
#include <vector>

class QLabel;
class slxCombo;
class slxLabel;
class slxButton;
class slxForm;

class prnList : public QDialog {
    Q_OBJECT
public:
    explicit prnList(QWidget *parent = nullptr);
    ~prnList() override;

    std::vector<QLabel *> Label1;   // "Provincia CCIAA di competenza", "se vuota stampa tutte ..."
    slxCombo *slc = nullptr;
    slxLabel *sll = nullptr;        // buttons bar
    std::vector<slxButton *> slb;   // 0 "Stampa", 1 "Chiudi"

    // False when the list of provinces could not be read as the window was built (told):
    // the window is then not shown, never with an empty list.
    bool letta() const { return letta_; }

    // The button handler of the array slb: 0 prints, any other index closes.
    void slbClick(int index);
    // "Stampa": the chamber of the chosen province (asking when it sits elsewhere),
    // then the list.
    void avviaStampa();

private:
    slxForm *form_ = nullptr;
    bool letta_ = true;
};
