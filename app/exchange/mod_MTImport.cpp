#include "exchange/mod_MTImport.h"

#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "sketch/Mod_DxfReader.h"
#include "vb/Conversions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace mod_MTImport {

long gfImportMaster(ado::Connection& source, ado::Connection& target)
{
    // The sketch bytes travel inline with their row, so a master whose
    // release-12 sketch is empty keeps its release-14 one.
    static const char* const tables[] = {"MT豆図", "MT基準値"};
    try {
        target.BeginTrans();
    } catch (const vb::Error& e) {
        return e.number();
    }
    try {
        for (const char* table : tables) {
            const auto columns = exchange::sharedColumns(source, target, table, {"更新日時"});
            ado::deleteAllRows(target, table);
            ado::copyRows(source, target, table, columns, {});
        }
        target.CommitTrans();
    } catch (const vb::Error& e) {
        try {
            target.RollbackTrans();
        } catch (const vb::Error&) {
        }
        return e.number() ? e.number() : -1;
    }
    return 0;
}

std::vector<MasterSketch> gfListMasterSketches(ado::Connection& source)
{
    std::vector<MasterSketch> sketches;
    const auto columns = ado::tableColumns(source, "MT豆図");
    for (const char* column : {"豆図", "豆図2"}) {
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            continue;
        const std::string quoted = std::string("\"") + column + "\"";
        for (const auto& row : ado::queryRows(source, "SELECT rowid, \"豆図番号\" FROM MT豆図 WHERE length(" +
                                                          quoted + ") > 0 ORDER BY rowid"))
            sketches.push_back({vb::CLng(row[0]), row[1].isNull() ? std::string() : vb::CStr(row[1]), column});
    }
    std::stable_sort(sketches.begin(), sketches.end(),
                     [](const MasterSketch& a, const MasterSketch& b) { return a.row < b.row; });
    return sketches;
}

std::optional<MasterSketch> gfFindBrokenSketch(ado::Connection& source,
                                               const std::vector<MasterSketch>& sketches,
                                               const std::function<void()>& step)
{
    for (const auto& s : sketches) {
        if (step)
            step();
        // One sketch in memory at a time.
        const auto rows = ado::queryRows(
            source, "SELECT CAST(\"" + s.column + "\" AS BLOB) FROM MT豆図 WHERE rowid = ?", {s.row});
        if (rows.empty())
            continue;
        const vb::Bytes* bytes = rows[0][0].get<vb::Bytes>();
        const std::string_view view =
            bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                  : std::string_view();
        if (!view.empty() && !Mod_DxfReader::gfReadsAsDrawing(view))
            return s;
    }
    return std::nullopt;
}

} // namespace mod_MTImport
