/*
 * Fills the reference combos with their records, judges measured values against those limits, and
 * computes where graph scales begin. One SQL text feeds both the combo's list and the records, so
 * a list row can be used to find its record.
 */
#include "sheets/concrete/A160/modA160Check.h"

#include "ado/Adodc.h"
#include "core/MOD_ADO.h"
#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "input/DataCombo.h"
#include "sheets/concrete/A160/modA160.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <cmath>

namespace modA160Check {

long gfBindKijuntiCombo(input::DataCombo& combo, const std::string& listColumn,
                        const std::string& prefix, const std::string& headColumn,
                        ado::Adodc& head, ado::Adodc& list, const SheetKey& key,
                        std::vector<KijuntiRecord>& records)
{
    const std::string sql = modA160::gfGetSqlConcreteKijunti(key, prefix);
    const long opened = MOD_ADO::gfOpenAdodc(list, sql);
    // Status 1 goes on to the binding just as 0 does; any other status ends here with the combo
    // unbound.
    if (opened != 0 && opened != 1)
        return opened;
    combo.setDataSource(&head);
    combo.setRowSource(&list);
    combo.setListField(listColumn);
    combo.setBoundColumn(listColumn);
    combo.setDataField(headColumn);
    Mod_DBIO::AdoRecordset rs;
    if (const long status = Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon))
        return status;
    // Rows are collected aside and moved over only after a complete read, so a failure halfway
    // leaves the caller's records intact.
    std::vector<KijuntiRecord> read;
    try {
        for (; !rs->eof(); rs->MoveNext()) {
            // Starting from the existing record keeps the fields that are not read here.
            KijuntiRecord r = read.size() < records.size() ? records[read.size()] : KijuntiRecord{};
            r.上限 = vb::CDbl(Mod_ValCheck::gfNz(rs->value("上限"), 0));
            r.下限 = vb::CDbl(Mod_ValCheck::gfNz(rs->value("下限"), 0));
            r.備考 = Mod_ValCheck::gfNullToStr(rs->value("備考"));
            read.push_back(r);
        }
    } catch (const vb::Error& e) {
        Mod_DBIO::gfCloseRecordset(rs);
        // An error numbered 0 becomes -1, so that it cannot pass for success.
        return e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    if (!read.empty())
        records = std::move(read);
    return 0;
}

bool gfCheckKikakuByKind(double value, const KijuntiRecord& record)
{
    // Absorbs binary rounding: 0.1 + 0.2 still passes a limit of 0.3, while 0.31 fails.
    constexpr double e = 1e-7;
    switch (record.Kind) {
    case 1:
        return value - record.上限 <= e;
    case 2:
        return record.下限 - value <= e;
    default:
        return value - record.上限 <= e && record.下限 - value <= e;
    }
}

double gfGetScaleBase(double value, long offset)
{
    // With offset 3, 8 gives 5 and 4.5 gives 1.
    return value == std::trunc(value) ? value - offset : value - offset - 0.5;
}

double gfGetChlorideScaleBase(double value)
{
    return value == 0.3 ? -0.2 : value - 0.5;
}

} // namespace modA160Check
