#pragma once
// The program started in this process with the windows of every family registered
// (waste sheets and modules, vehicles, RAEE, packaging), on the packaging modules'
// fixture database (modImbTest.h).
#include <QString>

namespace famiglietest {
bool start(const QString &folder, const QString &db, int sa1);
}
