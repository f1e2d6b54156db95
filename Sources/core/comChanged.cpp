/*
 * Copies ComConv into memory in one sorted read, which find then scans linearly without going back
 * to the database.
 */
#include "comChanged.h"
#include "dbClass.h"
#include "modFunz.h"
#include "modMain.h"
#include "recordset.h"

comChanged::comChanged()
{
    // Without an open db nothing is loaded: ok() stays false and find returns each non-Null place
    // unchanged.
    if (db) load(db->qubCnn);
}

comChanged::comChanged(Connection &cn)
{
    load(cn);
}

void comChanged::load(Connection &cn)
{
    Recordset rs;
    ok_ = rs.open(cn, QStringLiteral("SELECT prvOld, comOld, prvNew, comNew, capNew FROM ComConv ORDER BY prvOld, comOld"));
    if (!ok_) {
        err_ = rs.lastError();
        return;
    }
    rows_.reserve(size_t(rs.RecordCount()));
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        rows_.push_back({nullToLng(rs.field(0)), nullToLng(rs.field(1)), nullToLng(rs.field(2)),
                         nullToLng(rs.field(3)), nullToStr(rs.field(4))});
    }
    rs.close();
}

std::array<Value, 3> comChanged::find(const Value &codPrv, const Value &codCom, const Value &codCap) const
{
    if (codPrv.isNull() || codCom.isNull()) return {Value(0), Value(0), Value()};
    const qint32 p = nullToLng(codPrv);
    const qint32 c = nullToLng(codCom);
    for (const Row &r : rows_) {
        // Stopping early relies on the ORDER BY in load.
        if (p < r.prvOld) break;
        if (p == r.prvOld) {
            if (r.comOld < c) continue;
            if (r.comOld == c) return {Value(r.prvNew), Value(r.comNew), Value(r.capNew)};
            // Here comOld has passed c: with rows (5,10) and (5,20), a search for (5,15) skips the
            // first and stops at the second.
            break;
        }
    }
    return {Value(p), Value(c), codCap};
}
