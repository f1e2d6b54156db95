// libFuzzer entry of the declaration import: any bytes go to the whole-file check and
// then, whatever its verdict, to the run on an in-memory database built from the
// schema. Built only with -DQUB_FUZZ=ON and clang (address and undefined-behaviour
// sanitizers); run as `import_fuzz [corpus folder]`.
#include <QCoreApplication>
#include <QFile>
#include <cstdint>
#include <cstdlib>
#include "impLettore.h"
#include "impRun.h"
#include "impVerifica.h"
#include "sqldb.h"

namespace {
Connection *banca()
{
    static Connection *cn = [] {
        auto *c = new Connection;
        if (!c->open(QStringLiteral(":memory:"), false, true)) std::abort();
        QFile schema(QStringLiteral(QUB_SCHEMA_FILE));
        if (!schema.open(QIODevice::ReadOnly) || !c->execScript(QString::fromUtf8(schema.readAll()))) std::abort();
        return c;
    }();
    return cn;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray dati(reinterpret_cast<const char *>(data), qsizetype(size));
    importa::Lettore l;
    l.apriDati(dati);
    (void)importa::verificaLettore(l, 2025);
    importa::Lettore l2;
    l2.apriDati(dati);
    (void)importa::importaLettore(*banca(), l2, 2025);
    return 0;
}
