#pragma once
// Record lines written by hand, field by field, for the import tests of the record
// types whose export is not at hand: a line starts with its type and the declaration's
// key and checks its own length against the file format when it is finished.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include "impRun.h"
#include "sqldb.h"

namespace ir {

// A counterpart block (172 characters; 174 with the aluminium flag).
struct Soggetto {
    QString cf = QStringLiteral("01234567897");
    QString nome = QStringLiteral("ALFA SRL");
    int prv = 58, com = 91;
    QString via = QStringLiteral("VIA ROMA"), civico = QStringLiteral("1"), cap = QStringLiteral("00118");
    double qta = 1;
    char umi = '1';
    QString nazione;
    QString regCE;
};

// Operation quantities by operation number (with the unit).
struct Op {
    double qta;
    char umi = '1';
    char lettera = ' ';   // operation slots only
};
using Ops = QMap<int, Op>;

class Linea {
public:
    explicit Linea(const char *tipo);
    Linea &t(const QString &s, int n);
    Linea &n(qint64 v, int w);
    Linea &q(double v, char umi = '1');   // quantity and unit, 14 characters
    Linea &qs(double v);                  // quantity alone, 12 characters
    Linea &f(bool b) { return n(b ? 1 : 0, 1); }
    Linea &soggetto(const Soggetto &s, int alluminio = -1);
    Linea &smaltimento(bool art191, int classe, double deposito, const Ops &d = {});
    Linea &recupero(const Ops &r, double giacRec = 0, double giacSmalt = 0, char umiRec = '1', char umiSmalt = '1');
    Linea &operazioni(const Ops &slot);   // slots 1-15 by number
    // The finished line; an empty one (and a warning) when its length is not the
    // format's.
    QByteArray fine() const;
    QByteArray b;
private:
    QByteArray tipo_;
};

// The key that new lines take (positions 3-41 of a declaration's lines): the one of
// base() unless another is set (an empty one goes back to base()).
QByteArray chiave();
void usaChiave(const QByteArray &chiave);

// One line of every record type after AA, AB, AU and AR, in the file's order, under
// the current key: a waste sheet (RT private and not, DR, TE, RE, an MG module of three
// lines, MAT), an intermediation sheet (UO, UD), the packaging sheet (rows, RT, TE, a DR
// continuation pair, an MG module, MA), a TRA sheet (rows, a zero row outside its list,
// RT, TE, a DR pair, MG, MA), a CR sheet and the AUT, ROT and FRA sheets (rows, RT, TE,
// a DR pair, MG, MA).
QList<QByteArray> ogniTipo();
// What one declaration of ogniTipo() writes, table by table ("Tabella:n" lines).
QString righePerDichiarazione();
// A whole file (lines without CR LF) with ogniTipo() added to each declaration, its
// header counts, total and check value made right.
QByteArray conOgniTipo(const QList<QByteArray> &file);
// The file of these lines (the header first, lines without CR LF), its header's
// counts, total and check value made right.
QByteArray conTestata(QList<QByteArray> file);
// A file holding one declaration (header, AA, AB), exported from a fixture database.
QList<QByteArray> base();

// A fresh destination database with the RAEE code lists (21: 200121, 200123; 22:
// 200135, 200123) and, when given, a firm already registered.
QString destinazione(const QString &dir);

// base() followed by the lines, its header made right, given to the run on `db` (the
// whole-file check first): its outcome.
importa::EsitoImportazione esito(const QString &db, const QList<QByteArray> &righe);
// The same on a fresh destination() in `dir`, for lines whose last one the check
// refuses: "" when it is refused at its field `campo` with `codice` and the database
// is left as it was (its bytes), else what happened instead.
QString rifiutata(const QString &dir, const QList<QByteArray> &righe, int campo, int codice = importa::CampoNonAmmesso);
// The same as esito(); false with a warning when it did not end importing.
bool importa(const QString &db, const QList<QByteArray> &righe, QString *messaggio = nullptr);

// The values of the first row of a query, "|" between them (Null as "N"); quantities
// as stored (x 10000).
QString riga(Connection &cn, const QString &sql);
// Every row, one per line.
QString righe(Connection &cn, const QString &sql);
qint64 conta(Connection &cn, const QString &sql);

} // namespace ir
