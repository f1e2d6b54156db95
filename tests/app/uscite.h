#pragma once
// What the tests of the built qubtool's outputs share: qubtool run as a process without a
// display, a file's bytes, the checks of a database and of a PDF, and a declaration of many
// pages (tst_uscite, tst_stampaUccisa).
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace uscite {

struct Esito {
    int rc = -1;
    QString out, err;
};

QString qubtoolPath();
QProcessEnvironment ambiente();
Esito qubtool(const QStringList &args);
QByteArray leggi(const QString &p);
QString integrita(const QString &db);
bool qpdfBuono(const QString &pdf);
// A declaration of `pagine` SA-AUT sheets, each a page of its own.
int dichiarazione(const QString &db, int pagine);

} // namespace uscite
