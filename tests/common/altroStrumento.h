#pragma once
// What another SQLite tool does to a database file of the program, on a connection of its
// own, while the program has the file open or before it opens it: a column dropped, a
// column declared with another type (the change of a declared type SQLite's own manual
// describes: the table's definition rewritten, the schema's version raised, so that every
// connection reads the new definition at its next statement; the rows stay as stored).
#include <QString>

namespace altroStrumento {

// Any statements (`sql`, run whole); false, with the reason in `perche`, when refused.
bool esegui(const QString &db, const QString &sql, QString *perche = nullptr);
// ALTER TABLE `tabella` DROP COLUMN `colonna`; false, with the reason in `perche`, when it
// was refused.
bool togliColonna(const QString &db, const QString &tabella, const QString &colonna, QString *perche = nullptr);
// The column `colonna` of `tabella` declared `tipo` ("" no type); false, with the reason in
// `perche`, when the definition does not name the column or the change was refused.
bool ritipaColonna(const QString &db, const QString &tabella, const QString &colonna, const QString &tipo,
                   QString *perche = nullptr);

} // namespace altroStrumento
