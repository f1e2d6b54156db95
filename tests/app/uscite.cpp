/*
 * Runs the built qubtool and inspects what it leaves behind: raw bytes for before-and-after
 * comparisons, SQLite's own check for databases, the qpdf program for printouts. Failures come
 * back as plain values (empty bytes, an error text, false, 0), so each test must assert on them.
 */
#include "uscite.h"
#include <QFile>
#include <QProcess>
#include "fixture.h"
#include "processo.h"
#include "sqldb.h"
#include "fineProcesso.h"

namespace uscite {

QString qubtoolPath() { return fixture::programPath(QStringLiteral("qubtool")); }

QProcessEnvironment ambiente()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: an inherited "offscreen" would hide a process that cannot manage
    // without a display.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

Esito qubtool(const QStringList &args)
{
    const fixture::Uscita u = fixture::esegui(qubtoolPath(), args, 120000);
    // Decoded as UTF-8 so that tests can match accented messages such as "è una cartella".
    return {u.rc, QString::fromUtf8(u.out), QString::fromUtf8(u.err)};
}

QByteArray leggi(const QString &p)
{
    QFile f(p);
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString integrita(const QString &db)
{
    Connection cn;
    if (!cn.open(db, true)) return cn.lastError().message;
    return cn.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

bool qpdfBuono(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    // Warnings fail too: qpdf then exits with 3, not 0.
    return fixture::attendiFine(p) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

int dichiarazione(const QString &db, int pagine)
{
    Connection cn;
    if (!cn.open(db, false)) return 0;
    // The registered user, the sender of an export.
    cn.exec(QStringLiteral("INSERT INTO Setup (codFisc, ragSoc, prvIstat, comIstat, via, civico, cap, prefTel, telefono, email) "
                           "VALUES ('01234567897', 'MITTENTE SRL', 58, 91, 'VIA ROMA', '12', '00118', '06', '1234567', 'a@b.it')"));
    cn.exec(QStringLiteral("INSERT INTO SezAnag (saAnno, codFisc, ragSoc, attIstat, REA, Addetti, Mesi, prvIstat, comIstat, "
                           "via, civico, cap, slPrvIstat, slComIstat, slVia, saCognome, saNome) VALUES (2025, "
                           "'01234567897', 'ROSSI', '381100', 123456, 12, 12, 58, 91, 'VIA ROMA', '1', '00118', 58, 91, "
                           "'VIA MILANO', 'ROSSI', 'MARIO')"));
    // Taken before the sheets go in, as their inserts would change the last row id.
    const int id = int(cn.lastInsertRowId());
    // One transaction spares a commit for each of, say, 3000 sheets.
    Transaction t(cn);
    for (int i = 0; i < pagine; ++i) cn.exec(QStringLiteral("INSERT INTO SaAut (saID) VALUES (?)"), {Value(id)});
    t.commit();
    return id;
}

} // namespace uscite
