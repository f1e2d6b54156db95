#pragma once
// The main window's image lists, drawn by the program: imgMenu (11 icons of 32 x 32,
// icon n for the sheet with form id n), img16 (24 icons of 16 x 16 for buttons and
// lists; icon 23 is the yellow star of the buttons that open a list of declarations or
// modules, icon 24 the status-bar warning) and img32 (1 icon of 32 x 32, a folder,
// for the browse buttons). Indices are 1-based; an index out of range gives a null icon.
#include <QIcon>
#include <QPixmap>

QIcon imgMenu(int n);
QIcon img16(int n);
QIcon img32(int n);
// The banner of the home page and the about box.
QPixmap bannerQub(int width, int height);


