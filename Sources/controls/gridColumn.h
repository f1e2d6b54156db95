#pragma once
// The descriptor of one data column of the editable grid: caption, width,
// alignments, value type, length, decimals, display mask, editable flag.
#include <QString>

class gridColumn {
public:
    enum FieldTypes { Stringa = 0, Data = 1, Intero = 2, Decimale = 3, Valuta = 4, Combo = 5 };

    QString Caption;
    int CaptionAlign = 4;     // alignment code of the header cell
    int comboIndex = 0;       // which unit combo edits a Combo column (always 0)
    bool Editable = false;
    // The cell's editor moves on by itself when it is full (the column's FieldLen typed);
    // false for a column whose check may ask a question (a code): the key that confirms
    // the cell is then never taken as the answer. Stored as "ColNNAutoTab".
    bool AutoTab = true;
    int FieldAlign = 1;       // alignment code of the data cells
    int FieldDec = 0;         // decimals of a Decimale column
    QString FieldFormat;      // display mask ("#,##0.000", "dd/mm/yyyy"...)
    int FieldLen = 0;         // most characters (Stringa) or integer digits (numbers)
    QString FieldName;        // database column shown; only stored
    int FieldType = Stringa;
    bool Visible = true;      // false: width 0
    int Width = 1440;         // twips
};
