#pragma once
// Test databases: a small fixture made fresh from the schema and a few rows, and the
// shipped database built by the build.
#include <QString>
#include "testPaths.h"

namespace fixture {
QString schemaFile();                // data/schema.sql
// Builds a fresh small database in `dir` from the schema and tests/common/fixture/*.csv:
// provinces RM MI AQ PV FG BA BT OR CA NU SS OT, a dozen municipalities (one with an
// apostrophe, one renumbered), three countries, lists 1, 2 and 91, a few waste codes.
QString makeDb(const QString &dir, const QString &fileName = QStringLiteral("Qub2026.db"));
}
