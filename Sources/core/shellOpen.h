#pragma once
// Opening a file with the program the system associates with it: the verification
// report in a text viewer, a printout in the PDF viewer. The path goes to the system as
// a file address, never inside a command line.
//
// Tests (and tools without windows) replace the opener to record the paths instead.
#include <QString>
#include <functional>

using ApriFileHook = std::function<bool(const QString &path)>;

// Opens `path`; false when the file does not exist or the system could not open it.
bool apriFile(const QString &path);
// Replaces the opener; an empty function restores the system's.
void setApriFileHook(ApriFileHook hook);
