#pragma once
// The page "Dati" of the entry field: its data settings. Apply writes, into
// every selected field and in this order: ControlType, Alignment, MultiLine,
// ScrollBars, DateFormat, MaxLength, DisplayMask, IntDigits, DecDigits, Field,
// NegativeNumbers, ShowThouSep, ShowZero, AutoTab, Locked.
//
// A list's position is the property's value. A value that a list does not
// hold (say ScrollBars 5 from an old window definition) shows no entry and is
// written back unchanged.
//
// "Spazi se zero" (spaces when zero) is ticked when the field shows nothing
// for a zero value, that is when ShowZero is False, and ticking it writes
// ShowZero False.
#include "propPage.h"
#include <QStringList>

class QCheckBox;
class QComboBox;
class pageBox;

class slxTextData : public propPage {
    Q_OBJECT
public:
    explicit slxTextData(QWidget *parent = nullptr);

    // The fixed lists, in list order.
    static QStringList controlTypeNames();
    static QStringList alignmentNames();
    static QStringList multiLineNames();
    static QStringList scrollBarNames();
    static QStringList dateFormatNames();

    void selectionChanged(const QList<QWidget *> &controls) override;
    void apply() override;

private:
    enum List { Type, Align, Multi, Scroll, DateFmt, Lists };
    QComboBox *cmb_[Lists] = {};
    int readCode_[Lists] = {};
    // slt(0) MaxLength, slt(1) DisplayMask, slt(2) IntDigits, slt(3) DecDigits, slt(4) Field
    pageBox *slt_[5] = {};
    // chk(0) Negativi, chk(1) Sep. migliaia, chk(2) Spazi se zero, chk(3) Auto tab., chk(4) Bloccato
    QCheckBox *chk_[5] = {};
};
