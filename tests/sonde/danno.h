#pragma once
// A database file damaged under the program, as a disk that lost some of its pages: the
// b-trees of the tables named (their rows and their indexes) made unreadable, so that any
// statement that reads them fails as SQLite fails on a damaged file (SQLITE_CORRUPT),
// while the rest of the file (the schema, the other tables) reads as before. Written by
// another program, in the test's own process, while the program holds no lock on the file
// (between two of its roads); the file's change counter moves, so that the program's
// connection reads the pages again. Put back as they were by `ripara` or at the end of the
// object.
//
//   Danno d(percorso, {"Attivita"});
//   QVERIFY(d.fatto());
//   ... the program reads the table: told as a damaged file ...
//   d.ripara();
//
// Header-only.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtEndian>
#include <sqlite3.h>

class Danno {
public:
    Danno(const QString &percorso, const QStringList &tabelle) : percorso_(percorso)
    {
        // The first page of each b-tree, found by another connection that reads the schema
        // alone and closes.
        sqlite3 *h = nullptr;
        QList<qint64> radici;
        qint64 pagina = 0;
        if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                pagina = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            for (const QString &t : tabelle) {
                st = nullptr;
                if (sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND rootpage > 1", -1,
                                       &st, nullptr)
                    != SQLITE_OK)
                    continue;
                const QByteArray nome = t.toUtf8();
                sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW) radici << sqlite3_column_int64(st, 0);
                sqlite3_finalize(st);
            }
        }
        sqlite3_close(h);
        if (pagina <= 0 || radici.isEmpty()) return;
        QFile f(percorso);
        if (!f.open(QIODevice::ReadWrite)) return;
        // Each page's kind (its first byte) made one no b-tree has.
        for (qint64 r : radici) {
            const qint64 dove = (r - 1) * pagina;
            if (!f.seek(dove)) return;
            const QByteArray prima = f.read(1);
            if (prima.size() != 1 || !f.seek(dove) || f.write(QByteArray(1, '\0')) != 1) return;
            originali_ << qMakePair(dove, prima);
        }
        fatto_ = avanti(f);
    }
    ~Danno() { ripara(); }
    Danno(const Danno &) = delete;
    Danno &operator=(const Danno &) = delete;

    // The pages were damaged.
    bool fatto() const { return fatto_; }

    // The pages as they were, the change counter moved again.
    bool ripara()
    {
        if (originali_.isEmpty()) return true;
        QFile f(percorso_);
        if (!f.open(QIODevice::ReadWrite)) return false;
        for (const auto &[dove, byte] : originali_)
            if (!f.seek(dove) || f.write(byte) != byte.size()) return false;
        originali_.clear();
        fatto_ = false;
        return avanti(f);
    }

private:
    // The file's change counter (at 24 in its header) and the number that says the size
    // written in the header is valid (at 92) moved on, as any writer moves them.
    static bool avanti(QFile &f)
    {
        if (!f.seek(24)) return false;
        const QByteArray c = f.read(4);
        if (c.size() != 4) return false;
        QByteArray nuovo(4, '\0');
        qToBigEndian<quint32>(qFromBigEndian<quint32>(c.constData()) + 1, nuovo.data());
        return f.seek(24) && f.write(nuovo) == 4 && f.seek(92) && f.write(nuovo) == 4 && f.flush();
    }

    QString percorso_;
    QList<QPair<qint64, QByteArray>> originali_;
    bool fatto_ = false;
};
