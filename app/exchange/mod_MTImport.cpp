#include "exchange/mod_MTImport.h"

#include "exchange/ExchangeFiles.h"

#include "ado/Backup.h"
#include "ado/Errors.h"
#include "sketch/Mod_DxfReader.h"
#include "vb/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace mod_MTImport {

namespace {

// What the drawing editor's reader expands at most: blocks inserted into one
// another this deep, and figures made by insertion in all.
constexpr int kMaxInsertDepth = 16;
constexpr double kMaxInsertedFigures = 1000000;
// A coordinate beyond this is no drawing on any paper; the difference of
// two such still fits a double.
constexpr double kMaxCoordinate = 1e12;

std::string_view trimmedView(std::string_view t)
{
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

// Group codes whose values are coordinates, sizes and angles.
bool isRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
           (code >= 210 && code <= 239) || (code >= 1010 && code <= 1059);
}

// The structure of a sketch that the readers would not draw as written:
// a number that is not one (NaN, infinity, beyond kMaxCoordinate), blocks
// that insert each other in a circle, nest deeper than the editor
// expands, or insert more figures than it makes. True when sound.
bool drawsAsWritten(std::string_view bytes)
{
    struct Block
    {
        double figures = 0;
        std::vector<std::string> inserts;
    };
    std::map<std::string, Block> blocks;
    Block top;
    Block* current = nullptr; // the block being read, or the drawing itself
    std::string section, entity;
    bool nameNext = false;     // the next 2 names the block begun
    std::size_t at = 0;
    auto nextLine = [&](std::string_view& line) {
        if (at >= bytes.size())
            return false;
        const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
        line = trimmedView(bytes.substr(at, end - at));
        at = end + 1;
        return true;
    };
    std::string_view codeLine, value;
    while (nextLine(codeLine) && nextLine(value)) {
        int code = 0;
        const auto r = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        if (r.ec != std::errc())
            return true; // damage is the readers' own check
        // The header's extents of an empty drawing are written as 1E+20;
        // only what is drawn counts.
        if (isRealCode(code) && (section == "ENTITIES" || section == "BLOCKS")) {
            double v = 0;
            std::string_view t = value;
            if (!t.empty() && t.front() == '+')
                t.remove_prefix(1);
            const auto n = std::from_chars(t.data(), t.data() + t.size(), v);
            if (n.ec != std::errc() || n.ptr != t.data() + t.size() || !std::isfinite(v) ||
                std::fabs(v) > kMaxCoordinate)
                return false;
            continue;
        }
        if (code == 0) {
            entity = std::string(value);
            if (entity == "SECTION")
                section.clear();
            else if (entity == "BLOCK" && section == "BLOCKS")
                nameNext = true, current = nullptr;
            else if (entity == "ENDBLK")
                current = nullptr;
            else if (entity != "ENDSEC" && entity != "EOF" && entity != "SEQEND" &&
                     entity != "VERTEX") {
                Block* owner = section == "ENTITIES" ? &top : current;
                if (owner && section != "TABLES")
                    owner->figures += 1;
            }
            continue;
        }
        if (code == 2) {
            if (entity == "SECTION")
                section = std::string(value);
            else if (entity == "BLOCK" && nameNext) {
                current = &blocks[std::string(value)];
                nameNext = false;
            } else if (entity == "INSERT") {
                Block* owner = section == "ENTITIES" ? &top : current;
                if (owner)
                    owner->inserts.emplace_back(value);
            }
        }
    }
    // Figures each block makes once expanded and how deep its insertions
    // nest, depth first; a block met again on its own path is a circle.
    struct Expanded
    {
        double figures = 0;
        int height = 0;
    };
    std::map<std::string, Expanded> made;
    std::vector<std::string> path;
    std::function<std::optional<Expanded>(const Block&)> expand =
        [&](const Block& b) -> std::optional<Expanded> {
        Expanded e{b.figures, 0};
        for (const auto& name : b.inserts) {
            const auto found = blocks.find(name);
            if (found == blocks.end())
                continue;
            if (std::find(path.begin(), path.end(), name) != path.end())
                return std::nullopt;
            auto m = made.find(name);
            if (m == made.end()) {
                path.push_back(name);
                const auto inner = expand(found->second);
                path.pop_back();
                if (!inner)
                    return std::nullopt;
                m = made.emplace(name, *inner).first;
            }
            e.figures += m->second.figures;
            e.height = std::max(e.height, m->second.height + 1);
            if (e.figures > kMaxInsertedFigures || e.height > kMaxInsertDepth)
                return std::nullopt;
        }
        return e;
    };
    return expand(top).has_value();
}

} // namespace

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
        if (!view.empty() && (!Mod_DxfReader::gfReadsAsDrawing(view) || !drawsAsWritten(view)))
            return s;
    }
    return std::nullopt;
}

} // namespace mod_MTImport
