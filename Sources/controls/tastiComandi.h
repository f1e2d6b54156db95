#pragma once
// The access keys of the commands of the module and sheet windows, in one table: each
// command (a button) by what the user reads on it, its caption or, on a button showing a
// picture alone, its tool tip, with the letter Alt clicks it with. One command has one
// letter wherever it stands ("Sal&va modulo" and "Sal&va scheda", "&Chiudi" everywhere;
// the lists of what is stored, "Apre lista ...", L; the tables of codes, "Apre tabella
// ...", B; the register of firms A, as in SA1), and the letters of one window are all
// different and none of the main window's menus: the module and sheet windows stand in
// its work area, where Alt+S ("Schede"), Alt+U ("Utilità"), Alt+P ("Stampe") open them.
// "Salva ..." therefore takes its V, and a module button the letter of its kind that the
// window's other commands leave ("Moduli &RT", "Moduli &TE", "Modul&i RE", "Moduli U&O").
//
// The windows give the keys once, where every family's windows are built: the module
// frame (its bar, the list of modules and the counterpart block's register and Reg. (CE)
// list), the header of the waste sheets RIF and INT (the list of sheets, the waste
// table) with their bars and module buttons, the sheets with code grids (their bar
// and module buttons), the declaration's sheets SA-AUT and SA-RIC and the MAT sheet. The key is shown where the user sees the command: its letter
// underlined in the caption, or beside the picture of a button that shows a picture
// alone, whose tool tip names it too (slxButton::setTastoAccesso).
//
// The register of firms takes its keys from the table too: its bar ("Selez&iona" as the
// MG modules' panel, "&Modifica", "&Elimina", "&Chiudi") and its edit panel ("Sal&va";
// its "Chiudi", which leaves the panel beside the window's own "Chiudi", "C&hiudi").
//
// The picture buttons take no focus and stay out of the Tab order (the Tab after a
// counterpart's fiscal code goes on to the name, the sheet's code to the states, each
// leaving its field checked): their key clicks them as the mouse does, the field being
// typed keeping the focus and what it holds, not yet checked (the code typed in a waste
// sheet's header goes on being typed after its list or the waste table, Esc).
//
// A command's key takes in first what is being typed, as its click does, and presses the
// command. The key of a command that is off does nothing, as the command takes no click:
// nothing checked, no box; but "Salva", off until the first change, is on for what is
// typed and not yet taken in, so Alt+V saves what was just typed (slxForm::premiComando).
#include <QChar>
#include <QList>
#include <QString>

class QWidget;

namespace tastiComandi {

struct Voce {
    // A caption with "&" before its key ("Sal&va modulo"); it names also the buttons of
    // the families whose caption goes on after it with "-" ("Moduli &RT" is "Moduli
    // RT-VEIC" too). Or, with `immagine`, the tool tip of a button showing a picture alone.
    QString comando;
    QChar immagine;   // the key of a picture button; null for a caption
    // The panel (its object's name) the entry holds in alone, before the entries of every
    // window: a command that stands there beside another of the same name ("" none).
    QString pannello = {};
};
const QList<Voce> &tabella();

// The command a button stands for, as the table names it (its caption, else its tool
// tip), and the key the table gives it (null when none) with the place of its letter in
// the caption (-1 for a picture button). `pulsante`: the button, for the entries of a
// panel (none: the entries of every window alone).
QChar tastoDi(const QString &caption, const QString &suggerimento, int *posizione = nullptr,
              const QWidget *pulsante = nullptr);
// The same for a command button or a toolbar button, by its caption and its tool tip.
QChar tastoDi(const QWidget *pulsante, int *posizione = nullptr);

// Gives the buttons of `finestra` (command and toolbar buttons) the keys of the table; a
// button whose caption marks a key of its own keeps it. A picture button of the table
// takes no focus.
void assegna(QWidget *finestra);

// The width of a button showing a picture of 16 pixels with its key beside it.
constexpr int larghezzaImmagine = 40;

} // namespace tastiComandi
