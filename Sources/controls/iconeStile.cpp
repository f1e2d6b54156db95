#include "iconeStile.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

QIcon iconaStile(QStyle::StandardPixmap sp)
{
    if (!qApp) return QIcon();
    static QPointer<QStyle> stile;
    static QHash<int, QIcon> lette;
    QStyle *ora = QApplication::style();
    if (stile != ora) {
        // A style that is gone or replaced: its icons go with it.
        lette.clear();
        stile = ora;
    }
    auto it = lette.constFind(int(sp));
    if (it != lette.constEnd()) return *it;
    const QIcon i = ora->standardIcon(sp);
    lette.insert(int(sp), i);
    return i;
}
