// qubtool: the program's long runs from the command line, without windows.
//
//   qubtool SOTTOCOMANDO --db FILE [opzioni] [operandi]
//
// Exit codes: 0 success; 1 the run ended with faults or a refusal, or met the database
// in use by another program (at the opening or later); 2 usage error, unknown
// declaration, missing or unreadable input, a database without the program's tables. Results on standard output, messages on standard error.
//
// Adding a subcommand: write `int nome(tool::Invocation &)` in the library that owns
// the run (it finds the open database in `db`, the options through the Invocation)
// and declare it in the header its line below includes; the library is linked when it
// exists (QUB_HAS_<LIBRARY>).
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include "arresto.h"
#include "toolrun.h"
// Each run lives in its library; its line below names it when the library is linked.
#ifdef QUB_HAS_QUBVERIFICATION
#include "verificaTool.h"   // int verificaTool(tool::Invocation &)
#define QUB_VERIFY verificaTool
#else
#define QUB_VERIFY nullptr
#endif
#ifdef QUB_HAS_QUBEXPORT
#include "esportaTool.h"    // int esportaTool(tool::Invocation &)
#define QUB_EXPORT esportaTool
#else
#define QUB_EXPORT nullptr
#endif
#ifdef QUB_HAS_QUBIMPORT
#include "importaTool.h"    // int importaTool(tool::Invocation &)
#define QUB_IMPORT importaTool
#else
#define QUB_IMPORT nullptr
#endif
#ifdef QUB_HAS_QUBPRINT
#include "stampaTool.h"     // int stampaTool(tool::Invocation &), QString usoStampaCosa()
#define QUB_PRINT stampaTool
#define QUB_PRINT_WHAT (QLatin1Char('\n') + usoStampaCosa())
#else
#define QUB_PRINT nullptr
#define QUB_PRINT_WHAT QString()
#endif
#ifdef QUB_HAS_QUBBENCH
#include "benchTool.h"      // int benchTool(tool::Invocation &)
#define QUB_BENCH benchTool
#else
#define QUB_BENCH nullptr
#endif

using tool::Arg;
using tool::DbUse;

static QList<tool::Command> commands()
{
    return {
        {QStringLiteral("verify"),
         QStringLiteral("verify --db FILE [--id N | --all]\n"
                        "               verifica le dichiarazioni non ancora esportate; --all anche quelle già esportate,\n"
                        "               --id N la sola dichiarazione N (anche se già esportata)"),
         {{QStringLiteral("id"), Arg::Integer}, {QStringLiteral("all"), Arg::Flag}},
         0, 0, DbUse::ReadOnly, QUB_VERIFY},
        // The verification that decides what is written sets the exportable marks, as the
        // export window's does: the database is opened for writing.
        {QStringLiteral("export"),
         QStringLiteral("export --db FILE --out FILE [--id N ...] [--at YYYY-MM-DDThh:mm:ss] [--senza-verifica]\n"
                        "               scrive solo le dichiarazioni senza errori di verifica (gli errori: qubtool verify),\n"
                        "               registra l'esportazione e segna come esportate le dichiarazioni scritte;\n"
                        "               --senza-verifica scrive quanto chiesto come è archiviato, senza registrare nulla"),
         {{QStringLiteral("out"), Arg::Text}, {QStringLiteral("id"), Arg::Integer, true}, {QStringLiteral("at"), Arg::DateTime},
          {QStringLiteral("senza-verifica"), Arg::Flag}},
         0, 0, DbUse::ReadWrite, QUB_EXPORT},
        {QStringLiteral("import"), QStringLiteral("import --db FILE [--check-only] FILE.000"),
         {{QStringLiteral("check-only"), Arg::Flag}},
         1, 1, DbUse::ReadWrite, QUB_IMPORT},
        {QStringLiteral("print"), QStringLiteral("print --db FILE --id N --out FILE.pdf [--what NOME]") + QUB_PRINT_WHAT,
         {{QStringLiteral("id"), Arg::Integer}, {QStringLiteral("out"), Arg::Text}, {QStringLiteral("what"), Arg::Text}},
         0, 0, DbUse::ReadOnly, QUB_PRINT},
        {QStringLiteral("bench"), QStringLiteral("bench --db FILE --n N [--json FILE]"),
         {{QStringLiteral("n"), Arg::Integer}, {QStringLiteral("json"), Arg::Text}, {QStringLiteral("passo"), Arg::Text},
          {QStringLiteral("out"), Arg::Text}},
         0, 0, DbUse::Build, QUB_BENCH},
    };
}

int main(int argc, char **argv)
{
    // A request to end (Ctrl-C, SIGTERM, a closed terminal) ends the run at once, as the
    // signal would; inside a step that must be whole, right after the step.
    arresto::installa(arresto::Modo::Immediato);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qubtool"));
    QTextStream out(stdout), err(stderr);
    // A name given in bytes the program cannot read back as given is refused before the run.
    QString motivo;
    const QStringList args = tool::argomenti(argc, argv, &motivo);
    if (!motivo.isEmpty()) {
        err << "qubtool: " << motivo << "\n";
        return tool::Usage;
    }
    return tool::run(commands(), args, out, err);
}
