/*
 * Fills the total fields of a report by name, so column 合計 goes to control f合計, with database
 * nulls passed through gfNullToStr first.
 */
#include "sheets/manhole/QuantityReport.h"

#include "core/Mod_ValCheck.h"
#include "report/ReportControl.h"

namespace manhole {

void setTotals(report::ActiveReport& r, const std::vector<std::string>& totals,
               const Mod_DBIO::AdoRecordset& foot)
{
    for (const auto& c : totals)
        if (auto* f = r.control<report::Field>(QStringLiteral("f") + QString::fromStdString(c)))
            f->DataValue = foot ? Mod_ValCheck::gfNullToStr(foot->value(c)) : std::string();
}

} // namespace manhole
