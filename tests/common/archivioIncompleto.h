#pragma once
// What the program tells of a database file short of a part of its schema (a table, a
// column, a column declared with another type), spelled out once for the tests: the one
// sentence (the file, what it lacks, the way on) and the box that shows it.
#include <QString>
#include <QStringList>

namespace archivioIncompleto {

// "Il file F non è un archivio completo del programma: manca X. Collegare un archivio
// completo (menu "Utilità", "Collega archivi")." for what `mancano` names ("la colonna C della
// tabella T"): "manca X", or "mancano X, Y e Z".
QString frase(const QString &db, const QStringList &mancano);
// The box of it, as the boxes shown are noted by boxVisti: "Archivio incompleto: " and the
// sentence.
QString box(const QString &db, const QStringList &mancano);
// The boxes shown so far through the message service, each "title: text".
QStringList boxVisti();

} // namespace archivioIncompleto
