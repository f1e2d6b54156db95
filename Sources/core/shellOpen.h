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

// What the user is told when a file written for him could not be opened: that it was
// written, and where. `cosa` names the file ("PDF", "notifica errori"):
// "Il file <cosa> è stato creato ma non è stato possibile aprirlo:", a line break and the
// path in the system's form.
QString creatoNonAperto(const QString &cosa, const QString &path);
