#pragma once
// "Scheda riepilogativa": the summary of the current declaration (Sa1ID of the
// settings object), shown modally by the "Riepilogo" button of SA1. A list with the
// columns "Scheda / modulo" and "Qta" holds the 48 rows of riepilogoDichiarazione():
// the text indented by 0, 2 or 4 blanks by level, the count in the format "#,##0" and
// one blank for a heading; headings bold in the colour #C04000, the sheets of the
// communications bold. "Stampa scheda" hands the declarant's fields (as SA1 shows
// them) and the rows to the printout (stampaRiepilogo(), nothing while it is not
// set); "Chiudi scheda" and Esc close. The window only reads the database. On a screen
// lower than the list needs the list is lower and scrolls: the window fits the work area.
#include <QDialog>
#include <vector>
#include "riepilogo.h"

class QTreeWidget;
class slxLabel;
class slxButton;

class SA2 : public QDialog {
    Q_OBJECT
public:
    // `intestazione`: the declarant's fields for the printout (its rows are ignored).
    explicit SA2(const datiStampaRiepilogo &intestazione, QWidget *parent = nullptr);
    ~SA2() override;

    slxLabel *sll = nullptr;
    QTreeWidget *lv = nullptr;
    std::vector<slxButton *> slb;   // (0) "Stampa scheda", (1) "Chiudi scheda"
    int HelpContextID = 81;

    static const QColor coloreIntestazione;   // &H000040C0: red 192, green 64, blue 0

    const std::vector<rigaRiepilogo> &righe() const { return righe_; }
    // False when the counts could not be read as the window was built (the file in use
    // asked about there, "Annulla" answered; any other failure told): the window is then
    // not shown, never with counts of 0.
    bool letto() const { return letto_; }
    // What "Stampa scheda" passes to the printout.
    datiStampaRiepilogo datiStampa() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // The list `lista` pixels high, the buttons below it, the window fitted to them.
    void disponi(int lista);
    // The window no taller than the screen's work area (a 1024 x 600 screen): the list is
    // lower and scrolls, the buttons stay in sight.
    void adattaAlloSchermo();
    bool riempiRiepilogo();
    void stampa();

    datiStampaRiepilogo intestazione_;
    std::vector<rigaRiepilogo> righe_;
    bool letto_ = true;
};
