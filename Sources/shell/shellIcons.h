#pragma once
// The main window's image lists, drawn by the program: imgMenu (11 icons of 32 x 32,
// icon n for the sheet with form id n), img16 (24 icons of 16 x 16 for buttons and
// lists; icons 20 and 21 the marks of segnoElenco, icon 23 the yellow star of the
// buttons that open a list of declarations or modules, icon 24 the status-bar warning)
// and img32 (1 icon of 32 x 32, a folder, for the browse buttons). Indices are 1-based; an index out of range gives a null icon.
#include <QIcon>
#include <QPixmap>

QIcon imgMenu(int n);
// The marks of the items of the code and category lists, img16's icons 20 and 21: 20 a
// green tick (a code with modules on the sheet, a category with its sheet), 21 an amber
// exclamation mark (a code with modules that the sheet no longer holds); any other n the
// empty place of an item without a mark, of the same size, so that the texts of all the
// items stand in one column, in the list and in the closed box alike.
QIcon segnoElenco(int n);
QIcon img16(int n);
QIcon img32(int n);
// The banner of the home page and the about box.
QPixmap bannerQub(int width, int height);


