#pragma once
// Where a test finds the checkout, the built programs and its own folder's data. The paths
// are compiled in (qub_tests), so a test program gives the same result run by CTest or
// started by hand from any folder, with or without any variable set.
#include <QString>

namespace fixture {
inline QString sourceDir() { return QStringLiteral(QUB_TEST_SOURCE_DIR); }        // the checkout
inline QString programDir() { return QStringLiteral(QUB_TEST_PROGRAM_DIR); }      // <build>/bin
inline QString programPath(const QString &name) { return programDir() + QLatin1Char('/') + name; }
inline QString shippedDb() { return programPath(QStringLiteral("Qub2026.db")); }  // the database the build makes
#ifdef QUB_TEST_DATA_DIR
// tests/<folder>/data/<name> of the test program's own folder.
inline QString testData(const QString &name) { return QStringLiteral(QUB_TEST_DATA_DIR) + QLatin1Char('/') + name; }
#endif
}
