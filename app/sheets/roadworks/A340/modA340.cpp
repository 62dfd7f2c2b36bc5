/*
 * Turns the survey's four body tables into data: bodies() keeps each table's name, column list and
 * preset rows in one place. The four record operations hand that list to the roadworks helpers,
 * and the body SELECT texts are built from the same column lists, so a column added or moved there
 * changes creating and reading together. The head table stands apart, with its own INSERT and
 * SELECT texts. It has no page number, so every page of a survey shares one head row.
 */
#include "sheets/roadworks/A340/modA340.h"

#include "sheets/family/SheetRecords.h"
#include "sheets/roadworks/BodyTables.h"

#include <vector>

namespace modA340 {

namespace {

// Used for deleting; the INSERT and SELECT texts of the head spell the table name out themselves,
// so a rename has to reach all three.
const char* const Head = "T使用資材_HEAD";

// SQL literals of the preset columns; an empty text stands for ''.
std::string text(const char* s)
{
    // Quotes inside s are not doubled, so this suits fixed texts without a quote and not typed
    // input.
    return "'" + std::string(s) + "'";
}

using roadworks::BodyTable;

// The preset vocabulary of a new page; the texts hold no quote.
const std::vector<BodyTable>& bodies()
{
    // Built on the first call and shared by reference afterwards. The order of the push_back calls
    // is a rule: bodySelect picks a table by its index, 0 to 3.
    static const std::vector<BodyTable> tables = [] {
        std::vector<BodyTable> t;
        BodyTable pipes{"T使用資材_BODY1",
                        {"種別1", "種別2", "管種", "距離", "距離単位", "管路長", "管路長単位",
                         "本数", "本数単位", "製造元", "工場名"},
                        {}};
        // The diameter goes into the SQL as written, so "Null" becomes the keyword, while the kind
        // passes through text(). The row {"Null", "管"} starts Null,'管' and is then filled up to
        // the eleven columns.
        const struct
        {
            const char* diameter;
            const char* kind;
        } pipeRows[Body1Rows] = {{"200", "塩ビ管"},   {"200", "ヒューム管"}, {"Null", "管"},
                                 {"Null", "管"},      {"Null", "管"},        {"150", "塩ビ管"},
                                 {"150", "塩ビ曲管"}, {"150", "塩ビ支管"},   {"150", "キャップ"},
                                 {"Null", ""},        {"Null", ""}};
        for (const auto& r : pipeRows)
            pipes.rows.push_back({r.diameter, text(r.kind), "''", "Null", "''", "Null", "''",
                                  "Null", "''", "''", "''"});
        t.push_back(std::move(pipes));

        BodyTable manholes{"T使用資材_BODY2",
                           {"現場人孔", "箇所1", "組立人孔", "箇所2", "製造元1", "工場名1", "鉄蓋",
                            "箇所3", "製造元2", "工場名2"},
                           {}};
        // The two lists run side by side by row index: row 0 pairs １号 with 楕円, row 3 pairs an
        // empty text with ２号, and row 6 is empty in both.
        const char* castInPlace[Body2Rows] = {"１号", "２号", "３号", "", "", "", ""};
        const char* precast[Body2Rows] = {"楕円", "０号", "１号", "２号", "３号", "４号", ""};
        for (long i = 0; i < Body2Rows; ++i)
            manholes.rows.push_back({text(castInPlace[i]), "Null", text(precast[i]), "Null", "''",
                                     "''", "Null", "Null", "''", "''"});
        t.push_back(std::move(manholes));

        BodyTable chambers{
            "T使用資材_BODY3",
            {"塩ビ製簡易桝", "種別", "箇所", "製造元", "工場名", "その他", "数量", "単位"},
            {}};
        const struct
        {
            const char* fitting;
            const char* other;
            const char* unit;
        } chamberRows[Body3Rows] = {
            {"起点", "捨てコンクリート", "m3"},
            {"90度曲り", "鉄筋コンクリート", "m3"},
            {"75度曲り", "無筋コンクリート", "m3"},
            {"60度曲り", "鉄筋Φ13", "㎏"},
            {"45度曲り", "鉄筋Φ16", "㎏"},
            {"30度曲り", "ライナープレート", "㎏"},
            {"15度曲り", "", ""},
            {"90度合流", "", ""},
            {"45度合流", "", ""},
            {"ストレート", "土壌凝結硬化剤", ""},
            {"ドロップ", "水ガラス系", "Kl"},
            {"鉄蓋　Ｔ－", "セメント系", "Kl"},
            {"+", "", ""},
        };
        // The eight values follow the column list above; a value out of place would land in
        // another column.
        for (const auto& r : chamberRows)
            chambers.rows.push_back(
                {text(r.fitting), "''", "Null", "''", "''", text(r.other), "Null", text(r.unit)});
        t.push_back(std::move(chambers));

        BodyTable disposal{"T使用資材_BODY4",
                           {"建設残土自由処分", "建設残土指定処分", "再生アスコン使用量",
                            "AS塊再生処理", "AS塊中間処理", "AS塊最終処理", "Co塊再生処理",
                            "Co塊中間処理", "Co塊最終処理"},
                           {}};
        // One row of nine Nulls, one for each column named above, so a new page starts with no
        // quantities.
        disposal.rows.push_back(std::vector<std::string>(9, "Null"));
        t.push_back(std::move(disposal));
        return t;
    }();
    return tables;
}

std::string sqlInsertHead(long sysId)
{
    return "INSERT INTO T使用資材_HEAD( 管理番号,工事名,施工業者,測定者) VALUES(" +
           std::to_string(sysId) + ",'','','')";
}

std::string bodySelect(int table, const SheetKey& key)
{
    // at() throws std::out_of_range for an index without a table, and a negative one ends there
    // too because the cast makes it huge.
    const BodyTable& t = bodies().at(std::size_t(table));
    return family::sqlSelectPage(t.name, t.columns, key.管理番号, key.ページ番号, ";");
}

} // namespace

long gfCreateSheet(long sysId, long pageNo, long)
{
    return roadworks::createSheet(sqlInsertHead(sysId), bodies(), sysId, pageNo);
}

long gfDeleteSheet(long sysId, long pageNo, long)
{
    return roadworks::deleteSheet(Head, bodies(), sysId, pageNo);
}

long gfAddPage(long sysId, long pageNo, long)
{
    // No head text goes along, since a further page uses the head row that the survey already has.
    return roadworks::addPage(bodies(), sysId, pageNo);
}

long gfDeletePage(long sysId, long pageNo, long)
{
    return roadworks::removePage(bodies(), sysId, pageNo);
}

std::string gfGetSqlA340Head(const SheetKey& key)
{
    // Selects by 管理番号 alone; the page number in the key plays no part.
    return "SELECT 管理番号,工事名,施工業者,測定者 FROM T使用資材_HEAD WHERE 管理番号=" +
           std::to_string(key.管理番号);
}

std::string gfGetSqlA340Body1(const SheetKey& key)
{
    return bodySelect(0, key);
}

std::string gfGetSqlA340Body2(const SheetKey& key)
{
    return bodySelect(1, key);
}

std::string gfGetSqlA340Body3(const SheetKey& key)
{
    return bodySelect(2, key);
}

std::string gfGetSqlA340Body4(const SheetKey& key)
{
    return bodySelect(3, key);
}

} // namespace modA340
