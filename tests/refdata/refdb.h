// Read-only access to the shipped database of the year for the reference-data tests.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <QtTest>
#include <sqlite3.h>
#include "sqldb.h"
#include "testPaths.h"

class RefDb
{
public:
    RefDb()
    {
        const QString path = fixture::shippedDb();
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            m_error = QStringLiteral("cannot open ") + path;
            sqlite3_close(m_db);
            m_db = nullptr;
        } else {
            registerItaCollation(m_db); // as on the program's connections: statements may name ITA
        }
    }
    ~RefDb() { if (m_db) sqlite3_close(m_db); }
    RefDb(const RefDb &) = delete;
    RefDb &operator=(const RefDb &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString error() const { return m_error; }

    // Every row of a query; Null comes back as an invalid QVariant.
    QVector<QVector<QVariant>> rows(const QString &sql, const QVariantList &args = {}) const
    {
        QVector<QVector<QVariant>> out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            qWarning("%s: %s", qPrintable(sql), sqlite3_errmsg(m_db));
            return out;
        }
        for (int i = 0; i < args.size(); ++i) {
            const QVariant &a = args[i];
            if (a.typeId() == QMetaType::QString) {
                const QByteArray u = a.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, u.constData(), u.size(), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, a.toLongLong());
            }
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVector<QVariant> r;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: r << QVariant(); break;
                case SQLITE_INTEGER: r << QVariant(qlonglong(sqlite3_column_int64(st, c))); break;
                default:
                    r << QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                                    sqlite3_column_bytes(st, c)));
                }
            }
            out << r;
        }
        sqlite3_finalize(st);
        return out;
    }

    QVariant scalar(const QString &sql, const QVariantList &args = {}) const
    {
        const auto r = rows(sql, args);
        return r.isEmpty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }

    qlonglong count(const QString &sql, const QVariantList &args = {}) const
    {
        return scalar(sql, args).toLongLong();
    }

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
};

#define REQUIRE_DB(db) QVERIFY2((db).isOpen(), qPrintable((db).error()))
