// libFuzzer entry of the declaration import: any bytes go to the whole-file check and
// then to the run on an in-memory database built from the schema, with a few reference
// rows of its own (the waste codes, countries and lists of the seed). Built only with
// -DQUB_FUZZ=ON and clang (address and undefined-behaviour sanitizers); run as
// `import_fuzz [corpus folder]`.
//
// Beyond the sanitizers, every input must keep these, or the fuzzer stops:
// - a file the check refuses writes nothing (the run refuses it whole);
// - a file the check passes is imported to its end: every declaration imported or
//   discarded as already present, never a database error or a half-imported file;
// - what it imported, written back by the export's writer, is the file through the
//   normal forms (tracciato::formaNormale);
// - no transaction is left open.
// The database is emptied after each input, so every input's declarations are new.
#include <QCoreApplication>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include "comando.h"
#include "scrittore.h"
#include "cacheImportazione.h"
#include "lettore.h"
#include "impRun.h"
#include "controlloFile.h"
#include "sqldb.h"
#include "tracciato.h"
#include "giudice.h"
#include "formaNormale.h"

namespace {

// The reference rows: the seed's waste codes and a few more, three countries, the
// treatment list and the RAEE lists.
constexpr const char *Riferimenti = R"(
INSERT INTO Rifiuti (rifCod, rifDesc, rifClass) VALUES
  ('150000', 'a', NULL), ('150100', 'b', NULL), ('150101', 'c', NULL), ('150102', 'd', NULL),
  ('150104', 'e', NULL), ('150110', 'f', 'P'), ('160104', 'g', 'P'), ('160106', 'h', NULL),
  ('160213', 'i', 'P'), ('160214', 'j', NULL), ('170504', 'k', NULL), ('200121', 'l', 'P'),
  ('200123', 'm', 'P'), ('200135', 'n', 'P'), ('200136', 'o', NULL);
INSERT INTO Nazioni (nazID, nazDesc) VALUES (250, 'FRANCIA'), (276, 'GERMANIA'), (756, 'SVIZZERA');
INSERT INTO Codici (codType, codNumb, codAlfa, codDesc) VALUES
  (91, 1, NULL, 'nessuno'), (91, 2, 'A', 'a'), (91, 3, 'B', 'b'),
  (21, 1, '200121', 'a'), (21, 2, '200123', 'b'), (22, 1, '200135', 'c'), (22, 2, '200123', 'd');
)";

[[noreturn]] void guasto(const char *cosa, const importa::EsitoImportazione &e)
{
    std::fprintf(stderr, "import_fuzz: %s (stato %d, importate %d, scartate %d): %s\n", cosa, int(e.stato), e.importate,
                 e.scartate, qPrintable(e.messaggio));
    std::abort();
}

Connection *banca()
{
    static Connection *cn = [] {
        auto *c = new Connection;
        if (!c->open(QStringLiteral(":memory:"), false, true)) std::abort();
        QFile schema(QStringLiteral(QUB_SCHEMA_FILE));
        if (!schema.open(QIODevice::ReadOnly) || !c->execScript(QString::fromUtf8(schema.readAll()))) std::abort();
        if (!c->execScript(QString::fromUtf8(Riferimenti))) std::abort();
        return c;
    }();
    return cn;
}

// The look-ups of every input, as one window opening keeps them.
lettura::CacheImportazione &cache()
{
    static lettura::CacheImportazione c;
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray dati(reinterpret_cast<const char *>(data), qsizetype(size));
    Connection &cn = *banca();
    DbError err;
    const tracciato::Riferimenti *rif = cache().riferimenti(cn, &err);
    if (!rif) std::abort();

    lettura::Lettore l;
    l.apriDati(dati);
    const controllo::EsitoVerifica v = controllo::verificaLettore(cn, l, 2025, cache());

    const int prima = sqlite3_total_changes(cn.handle());
    lettura::Lettore l2;
    l2.apriDati(dati);
    const importa::EsitoImportazione e = importa::importaLettore(cn, l2, 2025, {}, &cache());
    if (v.superato) {
        if (e.stato != importa::StatoRun::Terminata) guasto("file verificato non importato", e);
        if (e.importate + e.scartate != v.dichiarazioni) guasto("dichiarazioni perse", e);
    } else {
        if (e.stato != importa::StatoRun::FileRifiutato) guasto("file rifiutato importato", e);
        if (sqlite3_total_changes(cn.handle()) != prima) guasto("file rifiutato scritto", e);
    }
    if (v.superato && e.scartate == 0) {
        // The round trip: the declarations imported, written back, are the file's lines.
        QList<QByteArray> letti, scritte;
        lettura::Lettore l3;
        l3.apriDati(dati);
        l3.leggiRiga();
        while (!l3.leggiRiga().isEmpty()) letti << l3.riga();
        scrittura::expClass w(cn, 2025);
        QString errore;
        if (!w.preparaSenzaMittente(&errore)) std::abort();
        Comando ids(cn, QStringLiteral("SELECT saID FROM SezAnag ORDER BY saID"));
        QList<qint64> id;
        if (!ids.perOgniRiga({}, [&](const Comando &c) { id << c.valore(0).toLong(); })) std::abort();
        for (qint64 i : id)
            if (!w.dichiarazione(i, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), scritte)) {
                importa::EsitoImportazione x = e;
                x.messaggio = w.rifiuto().messaggio;
                guasto("file accettato che non si riesporta", x);
            }
        QList<QByteArray> a, b;
        for (const auto &r : tracciato::formaNormale(letti)) a << r.testo;
        for (const auto &r : tracciato::formaNormale(scritte)) b << r.testo;
        if (a != b) guasto("file accettato riesportato diverso", e);
    }
    if (!cn.exec(QStringLiteral("BEGIN")) || !cn.exec(QStringLiteral("ROLLBACK"))) guasto("transazione aperta", e);
    // The next input starts from an empty tree (the rows cascade from their declaration).
    if (e.importate > 0 && !cn.execScript(QStringLiteral("DELETE FROM SezAnag; DELETE FROM Ditte;"))) std::abort();
    return 0;
}
