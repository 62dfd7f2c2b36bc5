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

// What is refused of a sketch: nothing (sound), a drawing the readers would
// not draw as written (no bound), or a size beyond a bound.
struct SketchBound
{
    bool sound = true;
    std::string bound;
    double found = 0, limit = 0;
};

// The structure of a sketch that the readers would not draw as written:
// a number that is not one (NaN, infinity, beyond kMaxCoordinate), blocks
// that insert each other in a circle, nest deeper than the editor
// expands; or a sketch beyond a master sketch's bounds (array copies,
// figures once expanded), with the bound.
SketchBound drawsAsWritten(std::string_view bytes)
{
    struct Insert
    {
        std::string name;
        double copies = 1; // columns times rows of an array insert
    };
    struct Block
    {
        double figures = 0;
        std::vector<Insert> inserts;
    };
    double columns = 1, rows = 1; // of the insert being read
    const auto endInsert = [&](Block* owner) {
        if (owner && !owner->inserts.empty())
            owner->inserts.back().copies = std::max(1.0, columns) * std::max(1.0, rows);
        columns = rows = 1;
    };
    Block* lastOwner = nullptr; // of the insert being read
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
            return {}; // damage is the readers' own check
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
                return {false};
            continue;
        }
        if ((code == 70 || code == 71) && entity == "INSERT") {
            double v = 0;
            const std::string_view t = value;
            std::from_chars(t.data(), t.data() + t.size(), v);
            (code == 70 ? columns : rows) = v;
            continue;
        }
        if (code == 0) {
            if (entity == "INSERT")
                endInsert(lastOwner);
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
                    owner->inserts.push_back({std::string(value), 1});
                lastOwner = owner;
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
    if (entity == "INSERT")
        endInsert(lastOwner);
    // An array insert whose copies no sheet's sketch needs.
    for (const Block* b : [&] {
             std::vector<const Block*> all{&top};
             for (const auto& [name, block] : blocks)
                 all.push_back(&block);
             return all;
         }())
        for (const Insert& i : b->inserts)
            if (i.copies > kMaxSketchArrayCopies)
                return {false, "配列の複写数", i.copies, kMaxSketchArrayCopies};
    std::map<std::string, Expanded> made;
    std::vector<std::string> path;
    double tooMany = 0; // figures met when the expansion stopped for their number
    std::function<std::optional<Expanded>(const Block&)> expand =
        [&](const Block& b) -> std::optional<Expanded> {
        Expanded e{b.figures, 0};
        for (const auto& [name, copies] : b.inserts) {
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
            e.figures += copies * m->second.figures;
            e.height = std::max(e.height, m->second.height + 1);
            if (e.height > kMaxInsertDepth)
                return std::nullopt;
            if (e.figures > kMaxInsertedFigures) {
                tooMany = e.figures;
                return std::nullopt;
            }
        }
        return e;
    };
    const auto all = expand(top);
    if (!all && tooMany > 0)
        return {false, "図形の数", tooMany, kMaxSketchFigures};
    if (!all)
        return {false};
    if (all->figures > kMaxSketchFigures)
        return {false, "図形の数", all->figures, kMaxSketchFigures};
    return {};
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
        const std::string column = "CAST(\"" + s.column + "\" AS BLOB)";
        // Measured before it is read: a sketch of any size is never held.
        const auto size =
            ado::queryRows(source, "SELECT length(" + column + ") FROM MT豆図 WHERE rowid = ?", {s.row});
        if (!size.empty() && !size[0][0].isNull() &&
            vb::CDbl(size[0][0]) > double(kMaxSketchBytes)) {
            MasterSketch refused = s;
            refused.bound = "バイト数";
            refused.found = vb::CDbl(size[0][0]);
            refused.limit = double(kMaxSketchBytes);
            return refused;
        }
        // One sketch in memory at a time.
        const auto rows =
            ado::queryRows(source, "SELECT " + column + " FROM MT豆図 WHERE rowid = ?", {s.row});
        if (rows.empty())
            continue;
        const vb::Bytes* bytes = rows[0][0].get<vb::Bytes>();
        const std::string_view view =
            bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())
                  : std::string_view();
        if (view.empty())
            continue;
        // The bounds first: the reader would expand what they refuse.
        const SketchBound verdict = drawsAsWritten(view);
        if (!verdict.sound) {
            MasterSketch refused = s;
            refused.bound = verdict.bound;
            refused.found = verdict.found;
            refused.limit = verdict.limit;
            return refused;
        }
        if (!Mod_DxfReader::gfReadsAsDrawing(view))
            return s;
    }
    return std::nullopt;
}

} // namespace mod_MTImport
