#pragma once
// The municipality-change table held in memory: each old (province, municipality)
// pair of ComConv with its new pair and postcode, loaded once so that an import can
// translate thousands of places without a query each.
#include <QString>
#include <array>
#include <vector>
#include "value.h"
#include "sqldb.h"

class comChanged {
public:
    // Loads the whole table from the current year's database (`db->qubCnn`).
    comChanged();
    // Loads it from the given connection.
    explicit comChanged(Connection &cn);

    // (province, municipality, postcode) of the place today: the listed new pair and
    // postcode; the place unchanged (codes as whole numbers, postcode as passed) when
    // not listed; (0, 0, Null) when the province or the municipality is Null. One step
    // only: a new pair that is itself listed as old is not followed.
    std::array<Value, 3> find(const Value &codPrv, const Value &codCom, const Value &codCap) const;

    int count() const { return int(rows_.size()); }
    bool ok() const { return ok_; }                 // false when the table could not be read
    const DbError &lastError() const { return err_; }

private:
    void load(Connection &cn);
    struct Row { qint32 prvOld, comOld, prvNew, comNew; QString capNew; };
    std::vector<Row> rows_;   // in (prvOld, comOld) order
    bool ok_ = false;
    DbError err_;
};
