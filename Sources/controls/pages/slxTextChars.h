#pragma once
// The page "Caratteri" of the entry field: which characters a text field
// accepts, `Characters` (a bit set) and `CharTable` (the further characters
// of bit &H40).
//
// Boxes of "Caratteri editabili": &H01 "Ascii > 127", &H02 "Lettere
// maiuscole", &H04 "Lettere miniscole", &H08 "Numeri", &H10 "Spazi".
// "Altri caratteri": "Si" &H20, "No" neither &H20 nor &H40, "Lista" &H40 with
// the list in the text box. On reading, &H20 is tested before &H40.
#include "propPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class slxTextChars : public propPage {
    Q_OBJECT
public:
    explicit slxTextChars(QWidget *parent = nullptr);

    void selectionChanged(const QList<QWidget *> &controls) override;
    void apply() override;

    // "Tutti i caratteri": all five boxes and "Si".
    void allCharacters();
    // The Characters value the boxes and options make.
    int characters() const;

private:
    QCheckBox *chkChars_[5] = {};
    QRadioButton *optAlt_[3] = {};  // 0 "Si", 1 "No", 2 "Lista"
    QLineEdit *txtAlt_ = nullptr;
    QPushButton *cmdAll_ = nullptr;
};
