#pragma once
// The program folder: where the settings file, the databases and the export
// folders live. Always returned with a trailing "/", because the program
// joins file names directly onto it.
#include <QString>

// Development mode: the fixed folder ~/Qub<year>/ (created when missing).
// Otherwise: the folder of the executable when it is writable; else the
// per-user data folder (QStandardPaths::AppDataLocation, created when
// missing; set the application and organisation names first).
// File names keep the case they are given.
QString programFolder(bool developmentMode, int year = 2026);

// Tests: every later programFolder() call returns `folder` (a "/" is added
// when missing). An empty text switches the override off.
void setProgramFolderOverride(const QString &folder);

// Adds "/" when the text does not end in one ("" stays "").
QString withTrailingSlash(const QString &folder);
