/*
 * Supplies the grid description of one entry form, with three chained formulas, and leaves the
 * behaviour to SketchListForm. The constructor then sets up the check for texts that print cut, in
 * two parts because the page and its rows are laid out by two reports.
 */
#include "sheets/landlevel/A380/frmA380.h"

#include "sheets/landlevel/A380/modA380.h"
#include "sheets/landlevel/A380/rptA380.h"

#include "grid/Spread.h"
#include "sheets/family/PrintCuts.h"

namespace {

using landlevel::ListColumn;

const landlevel::SketchListSpec& spec()
{
    // After three key columns, D to L hold the nine BODY columns of modA380. Planned height 10.00
    // (G) and offset 0.50 (H) give 10.50 (I); less depth 1.20 (J) the ground is 9.30 (K), and
    // 10.00 - 9.30 gives 0.70 (L). An empty operand leaves its result blank, and the blank carries
    // on down the chain.
    static const landlevel::SketchListSpec s{
        "frmA380",
        "ほ 区　現 況 地 盤 高",
        nullptr,
        "T現況地盤工_HEAD",
        modA380::BodyRows,
        {{ListColumn::Key, "", 0},
         {ListColumn::Key, "", 0},
         {ListColumn::Key, "", 0},
         {ListColumn::Station, "測    点", 7, 7},
         {ListColumn::Text, "", 10, 20},
         {ListColumn::Integer, "番号", 6, 0, 0, 999},
         {ListColumn::Number, "計画高\n①", 9, 0, 2},
         {ListColumn::Number, "丁張仮\n②", 9, 0, 2},
         {ListColumn::Formula, "丁張高\n③＝①＋②", 9.12, 0, 2},
         {ListColumn::Number, "Ｈ\n④", 8.87, 0, 2},
         {ListColumn::Formula, "現況地盤高\n⑤＝③－④", 11, 0, 2},
         {ListColumn::Formula, "切盛\n①－⑤", 9, 0, 2}},
        {{9, "if(isempty(G%1)=1|isempty(H%1)=1,\"\",CDbl(G%1)+CDbl(H%1))"},
         {11, "if(isempty(I%1)=1|isempty(J%1)=1,\"\",CDbl(I%1)-CDbl(J%1))"},
         {12, "if(isempty(G%1)=1|isempty(K%1)=1,\"\",CDbl(G%1)-CDbl(K%1))"}},
        4,
        0,
        12,
        27,
        false,
        modA380::gfGetSqlGenkyoHead,
        modA380::gfGetSqlGenkyoBody};
    return s;
}

} // namespace

frmA380::frmA380(QWidget* parent) : SketchListForm(spec(), parent)
{
    // A text the page prints cut is told as it is typed or pasted: the
    // page's rows, the description among them, print in a sub-report.
    const rptA380 layout;
    const rptA380S rows;
    family::tellPrintCuts(*this, {&layout});
    if (auto* body = findChild<grid::Spread*>(QStringLiteral("sprBody")))
        family::tellPrintCuts(*body, {&rows}, [](long c, long) {
            // Only grid column 5, the description, names a printed field; an empty name is
            // returned for the other columns.
            return c == 5 ? QStringLiteral("f説明") : QString();
        });
}
