// The sheet-type catalogue: every sheet type a job can contain, in the order
// the user chooses them. Titles, keys, groups and branches of the measurement
// and quality sheets are program data; the documents' titles and template
// counts, the structure sketches and the departments come from the masters.

#include "core/Mod_DBIO.h"
#include "shell/mod_ReportTree.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <cstdio>

namespace mod_ReportTree {

namespace {

using Flags = std::array<bool, 5>;

// A numbered child below its type's folder. The number goes into the tree key, so gaps in the
// numbering show there: strength 21.0 has number 3 and the key A160-003.
struct Branch
{
    long number;
    const char* title;
    const char* mamezu = "";
};

// A type without branches becomes a single sheet, one with branches a folder above them; type 15
// is a folder although its list is empty. The mamezu here belongs to the type's own node, and each
// branch carries its own.
struct SheetType
{
    long number; // 様式番号
    const char* title;
    const char* mamezu;
    std::vector<Branch> branches;
};

// Measurement sheets, in catalogue order. A150's entries come from the
// sketch master, right after its folder.
const std::vector<SheetType>& measureTypes()
{
    static const std::vector<SheetType> types = {
        {1, "総括表", "", {}},
        {2, "路盤工（砂利道）", "", {}},
        {3, "路盤工（舗装)", "", {{1, "置換"}, {2, "下層"}, {3, "上層"}}},
        {4, "上下基表層", "", {{1, "下層"}, {2, "上層"}, {3, "基層"}, {4, "表層"}}},
        {5, "道路工・敷砂利工", "", {}},
        {6, "延長、幅員", "", {}},
        {7,
         "水路工",
         "",
         {{1, "用水路工"},
          {2, "排水路工"},
          {3, "ほ場整備用水"},
          {4, "ほ場整備排水"},
          {5, "幹線用水"},
          {6, "幹線排水"}}},
        {9, "整地工", "", {}},
        {10, "暗渠排水工", "", {}},
        {11, "流路工", "", {{1, "河川"}, {2, "砂防"}}},
        {12, "砂防（治山）堰堤工", "", {}},
        {13, "橋梁（橋台工、橋脚工）", "", {}},
        {14, "橋梁（上部工）", "", {}},
        {15, "各種構造物", "", {}},
        {20, "面積（ヘロンの公式）", "", {}},
        {21, "面積（平均法）", "", {}},
        {23, "基礎クイ打工", "Y004", {}},
        {24, "基礎クイ抗頭処理", "X832", {}},
        {30, "管渠工(下水仕様)", "", {{1, "通常"}, {2, "管口"}}},
        {31, "人孔計算書", "", {}},
        {32, "取付管施工　報告書", "", {}},
        {33, "塩化ビニル製特殊桝計算書", "", {}},
        {34, "使用資材　調査票", "", {}},
        {35, "畑整地 管理表", "", {}},
        {36, "表土厚・耕作土厚 管理表", "Y001", {}},
        {37, "表土厚・耕作土厚 検査一覧表", "Y002", {}},
        {38, "ほ区現況地盤高", "Y003", {}},
        {39,
         "舗装・路盤工",
         "",
         {{1, "路床", "X391"},
          {2, "置換", "X392"},
          {3, "下層", "X393"},
          {4, "上層", "X394"},
          {5, "基層", "X395"},
          {6, "表層", "X396"}}},
    };
    return types;
}

const std::vector<SheetType>& qualityTypes()
{
    static const std::vector<SheetType> types = {
        // The concrete branches skip 2.
        {16,
         "コンクリート 品質管理",
         "",
         {{1, "設計強度18.0"},
          {3, "設計強度21.0"},
          {4, "設計強度24.0"},
          {5, "設計強度30.0"},
          {6, "設計強度40.0"}}},
        {17, "舗装工事 品質管理総括表", "", {}},
        {18, "アスファルト舗装工事 品質管理表", "", {{1, "上層"}, {2, "基層"}, {3, "表層"}}},
        {22, "シュミットハンマーによる圧縮強度測定表", "", {}},
    };
    return types;
}

// Pads to at least three digits and never cuts: 1 gives "001", 390 stays "390".
std::string threeDigits(long n)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%03ld", n);
    return buf;
}

// Runs one query of the masters on the shared connection; false when it
// fails (nothing is added then).
bool queryMasters(const std::string& sql, const std::function<void(ado::Recordset&)>& eachRow)
{
    Mod_DBIO::AdoRecordset rs;
    if (Mod_DBIO::gfOpenRecordset(rs, sql, Mod_DBIO::gAdoCon) != 0)
        return false;
    try {
        while (!rs->eof()) {
            eachRow(*rs);
            rs->MoveNext();
        }
    } catch (const vb::Error&) {
        // Rows already handed to eachRow are not undone, so a caller that needs all rows or none
        // must collect them and check the result.
        Mod_DBIO::gfCloseRecordset(rs);
        return false;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return true;
}

// Null, zero and a value that can't be converted count as false; any other number, -1 included, is
// true.
bool flag(const vb::Variant& v)
{
    try {
        return !v.isNull() && vb::CDbl(v) != 0;
    } catch (const vb::Error&) {
        return false;
    }
}

// Null and a value that can't be converted both become an empty string, so one bad column doesn't
// end the query.
std::string text(const vb::Variant& v)
{
    try {
        return v.isNull() ? std::string() : vb::CStr(v);
    } catch (const vb::Error&) {
        return {};
    }
}

} // namespace

// Documents count from 41, so 41 gives (41 - 40) * 10 and "B010", and 54 gives "B140". Every other
// group multiplies the number directly: 4 gives "A040", 39 gives "A390".
std::string mfSheetCode(long number, short group)
{
    if (group == sgDocument)
        return "B" + threeDigits((number - 40) * 10);
    return "A" + threeDigits(number * 10);
}

// The department flags of a sheet type; 区分 and 様式名称 from its first
// MT様式 row. No row or a failed query: no department, 区分 0, name untouched.
Flags mfReadSheetType(long number, short& kubun, std::string& name)
{
    // The departments occupy indexes 1 to 4; index 0 stays false.
    Flags flags{};
    kubun = 0;
    bool first = true;
    queryMasters("SELECT * FROM MT様式 WHERE 様式番号=" + std::to_string(number),
                 [&](ado::Recordset& rs) {
                     if (!first)
                         return;
                     first = false;
                     flags[1] = flag(rs.value("土木"));
                     flags[2] = flag(rs.value("農政"));
                     flags[3] = flag(rs.value("林務"));
                     flags[4] = flag(rs.value("企業"));
                     const vb::Variant k = rs.value("区分");
                     kubun = k.isNull() ? 0 : static_cast<short>(vb::CLng(k));
                     name = text(rs.value("様式名称"));
                 });
    return flags;
}

// The branch argument also selects the kind of node: 1 or more is a sheet below its type's folder,
// tiFolder a folder below ROOT, and 0 a single sheet below ROOT. This relies on tiFolder being
// less than 1, or folders would be taken for branches. Number 3 with branch 2 gives the key
// "A030-002" and the parent "A030".
std::string mfAddCatalogNode(const Flags& flags, const std::string& mamezu, short group,
                             long parentNumber, long number, long branch, const std::string& title)
{
    const short i = mfNewCatalogNode();
    ReportNode& r = gCatalogNodes[i];
    clearKeepingLinks(r);
    if (branch >= 1) {
        r.TREE_PARENT = mfSheetCode(parentNumber, group);
        r.TREE_KEY = mfSheetCode(number, group) + "-" + threeDigits(branch);
        r.TREE_IMAGE = tiSheet;
    } else {
        r.TREE_PARENT = "ROOT";
        r.TREE_KEY = mfSheetCode(number, group);
        r.TREE_IMAGE = (branch == tiFolder) ? tiFolder : tiSheet;
    }
    r.TREE_TEXT = title;
    r.TREE_TAG = group;
    r.Bukyoku = flags;
    r.様式番号 = number;
    r.様式枝番号 = branch;
    r.ページ番号 = 1;
    r.豆図番号 = mamezu;
    return r.TREE_KEY;
}

namespace {

// These two nodes are not looked up in the masters, so they are switched on for all four
// departments here.
void msAddFixedNodes()
{
    const Flags all{false, true, true, true, true};
    for (const auto& [key, parent, title, image, number] :
         {std::tuple<const char*, const char*, const char*, short, long>{"ROOT", "", "", tiFolder,
                                                                         -1},
          {"A000", "ROOT", "工事提出書類確認表", tiSheet, 0}}) {
        const short i = mfNewCatalogNode();
        ReportNode& r = gCatalogNodes[i];
        clearKeepingLinks(r);
        r.TREE_KEY = key;
        r.TREE_PARENT = parent;
        r.TREE_TEXT = title;
        r.TREE_IMAGE = image;
        r.TREE_TAG = 0;
        r.Checked = true;
        r.Bukyoku = all;
        r.様式番号 = number;
    }
}

// Works in two passes: first one node per master sketch, with no department set, then one query
// per department that switches on the sketches having a row in MT基準値 for this sheet type. The step
// spaces the branch numbers; with step 1 the third sketch of type 15 becomes "A150-003".
void msAddStructureSketches(short group, long number, long step)
{
    // Collected first and added only after the query has succeeded, so a query that breaks off
    // midway adds no nodes.
    std::vector<std::pair<std::string, std::string>> sketches;
    // The master has no order of its own; the sketch number gives the
    // branch numbers and keys a stable order.
    const bool ok = queryMasters("SELECT * FROM MT豆図 ORDER BY 豆図番号", [&](ado::Recordset& rs) {
        sketches.emplace_back(text(rs.value("豆図番号")), text(rs.value("豆図名称")));
    });
    if (!ok || sketches.empty())
        return;
    const Flags none{};
    long i = 0;
    for (const auto& [mamezu, title] : sketches) {
        ++i;
        mfAddCatalogNode(none, mamezu, group, number, number, i * step, title);
    }
    // The same d is the 発注先区分 of the query and the index into Bukyoku, so the two numberings must
    // agree.
    for (int d = 1; d <= 4; ++d) {
        std::vector<std::string> offered;
        // The join yields a sketch once per matching MT基準値 row; the grouping reduces that to one
        // row each, of which only the number is read.
        queryMasters(
            "SELECT MZ.豆図番号, MAX(MZ.工種番号), MAX(MZ.豆図ファイルパス), MAX(MZ.豆図名称)"
            " FROM MT豆図 AS MZ INNER JOIN MT基準値 AS KJ ON MZ.豆図番号 = KJ.豆図番号"
            " WHERE KJ.様式番号=" +
                std::to_string(number) + " AND KJ.発注先区分=" + std::to_string(d) +
                " GROUP BY MZ.豆図番号 ORDER BY MZ.豆図番号",
            [&](ado::Recordset& rs) { offered.push_back(text(rs.Fields(0).Value())); });
        for (const std::string& mamezu : offered) {
            // Nodes are matched by sketch number alone, among those added so far. Types with a
            // sketch number of their own, such as 23, follow 15 in the table and so keep the flags
            // of their MT様式 row.
            walkCatalog([&](short c) {
                if (gCatalogNodes[c].豆図番号 == mamezu)
                    gCatalogNodes[c].Bukyoku[static_cast<size_t>(d)] = true;
                return true;
            });
        }
    }
}

// Adds the types in table order, each parent before its children. MT様式 is read once per type, and
// the branches take over the flags of their type.
void addTypes(const std::vector<SheetType>& types, short group)
{
    for (const SheetType& t : types) {
        short kubun = 0;
        std::string ignored;
        // Only the flags are used; the titles of these sheets come from the tables above.
        const Flags flags = mfReadSheetType(t.number, kubun, ignored);
        // The structure sheets are a folder of master sketches even when the
        // master holds none.
        const long branch = (t.branches.empty() && t.number != 15) ? 0 : long(tiFolder);
        const std::string key =
            mfAddCatalogNode(flags, t.mamezu, group, t.number, t.number, branch, t.title);
        for (const Branch& b : t.branches)
            mfAddCatalogNode(flags, b.mamezu, group, t.number, t.number, b.number, b.title);
        if (t.number == 15) {
            gKeyA150 = key;
            msAddStructureSketches(group, t.number, 1);
        }
    }
}

// For documents 区分 is the number of templates. With 3, document 41 becomes the folder "B010"
// holding "B010-001" to "B010-003"; with 0 or less, as when the master has no row, it is a single
// sheet.
void msAddDocumentTypes()
{
    for (long n = 41; n <= 54; ++n) {
        short kubun = 0;
        std::string name;
        const Flags flags = mfReadSheetType(n, kubun, name);
        if (kubun <= 0) {
            mfAddCatalogNode(flags, {}, sgDocument, n, n, 0, name);
            continue;
        }
        mfAddCatalogNode(flags, {}, sgDocument, n, n, tiFolder, name);
        // Two documents label their templates with a fixed text, while their folders keep the name
        // from the master.
        const std::string base = n == 43 ? "下請人" : n == 51 ? "工事打ち合わせ書" : name;
        for (long e = 1; e <= kubun; ++e)
            mfAddCatalogNode(flags, {}, sgDocument, n, n, e,
                             base + "(ﾃﾝﾌﾟﾚｰﾄ" + std::to_string(e) + ")");
    }
}

} // namespace

// The order of these calls is the order of the catalogue: fixed nodes, measurement, quality,
// documents. Clearing the list comes first so that a second call rebuilds the catalogue and
// doesn't append to it.
void msBuildCatalog()
{
    gYousikiA040 = 4;
    gYousikiA150 = 15;
    gYousikiA390 = 39;
    msClearCatalogList();
    msAddFixedNodes();
    addTypes(measureTypes(), sgMeasure);
    addTypes(qualityTypes(), sgQuality);
    msAddDocumentTypes();
}

} // namespace mod_ReportTree
