/*
 * Describes the A120 page as data for the shared height-sheet report: margins, queries, figure,
 * value fields and the table of points. The fields are placed by the same slots as the entry
 * form's boxes.
 */
#include "sheets/river_bridge_pile/A120/rptA120.h"

#include "sheets/river_bridge_pile/A120/DamFigure.h"
#include "sheets/river_bridge_pile/A120/modA120.h"

#include <array>
#include <string>

namespace {

// Used both in the page's spec and by the rows of rptA120S, so the two cannot drift apart.
constexpr double RowHeight = 255;

heightsheet::ReportSpec spec()
{
    heightsheet::ReportSpec s;
    s.documentName = "砂防(治山)堰堤工 出来型管理表";
    s.title = QString(7, QChar(0x3000)) + QStringLiteral("出 来 形 管 理 表");
    s.titleField = true;
    s.unitName = "Label12";
    s.unitText = "単位：ｍ";
    s.measurerName = "Label53";
    s.left = 900;
    s.right = 0;
    s.top = 640;
    s.bottom = 700;
    s.rowHeight = RowHeight;
    s.sqlHead = modA120::gfGetSqlHead;
    s.figure = modA120::paintDam;
    // The same proportion as the form's 760 × 600 figure, so the slots fall on the same spots of
    // the drawing.
    s.figureAspect = 600.0 / 760.0;
    s.fields = {{"fBM", "BM", "###0.000", modA120::BmSlot}};
    // Field and column names of the slopes, kept for the program's life.
    static const std::array<std::string, 8> names = [] {
        std::array<std::string, 8> n;
        for (int k = 0; k < 4; ++k) {
            // Measured values take the even places and planned ones the odd. Index 5 is therefore
            // slope 5 / 2 + 1 = 3, planned, which is how the loop below picks the slot.
            n[2 * k] = "勾配" + std::to_string(k + 1) + "実測値";
            n[2 * k + 1] = "勾配" + std::to_string(k + 1) + "計画値";
        }
        return n;
    }();
    static const std::array<std::string, 8> fieldNames = [] {
        std::array<std::string, 8> n;
        for (int k = 0; k < 8; ++k)
            n[k] = "f" + names[k];
        return n;
    }();
    // The slopes print with the three decimals their boxes take and show.
    for (int k = 0; k < 8; ++k)
        s.fields.push_back({fieldNames[k].c_str(), names[k].c_str(), "###0.000",
                            modA120::slopeSlot(k / 2 + 1, k % 2 == 1)});
    s.tables = {{"Sub1", nullptr, nullptr, "Label16",
                 [] { return std::make_shared<rptA120S>(); }, modA120::BodyRows,
                 modA120::gfGetSqlBody}};
    return s;
}

} // namespace

rptA120S::rptA120S() : HeightRows(int(modA120::BodyRows), RowHeight) {}

rptA120::rptA120() : HeightSheetReport(spec()) {}
