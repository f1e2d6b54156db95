#pragma once
// A settings object in a temporary folder and a data-access object open on a fresh
// fixture database, published as the process-wide `qub` and `db` for one test.
#include <QTemporaryDir>
#include <memory>
#include "fixture.h"
#include "qubClass.h"
#include "dbClass.h"
#include "modMain.h"

struct TestEnv {
    QTemporaryDir dir;
    std::unique_ptr<qubClass> q;
    std::unique_ptr<dbClass> d;

    explicit TestEnv(bool withDb = true)
    {
        q = std::make_unique<qubClass>(dir.path());
        q->setWriteOnRelease(false);
        qub = q.get();
        if (withDb) {
            const QString path = fixture::makeDb(dir.path());
            q->writeIniFile(QStringLiteral("PATH"), QStringLiteral("Qub2025"), path);
            d = std::make_unique<dbClass>(*q);
            d->qubDbFilename = path;
            ok = d->openQubDb();
            db = d.get();
        }
    }
    ~TestEnv()
    {
        db = nullptr;
        qub = nullptr;
        d.reset();
        q.reset();
    }
    bool ok = true;
};
