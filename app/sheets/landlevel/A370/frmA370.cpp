/*
 * Supplies the grid description of one entry form and leaves the behaviour to SketchListForm.
 * After the base has built its controls, the constructor passes it a temporary report so that
 * texts too long for their printed boxes can be told.
 */
#include "sheets/landlevel/A370/frmA370.h"

#include "sheets/landlevel/A370/modA370.h"
#include "sheets/landlevel/A370/rptA370.h"

namespace {

using landlevel::ListColumn;

const landlevel::SketchListSpec& spec()
{
    // The three key columns come first, so the 13 BODY columns of modA370 fill grid columns 4 to
    // 16, D to P. The formulas depend on that: column 11 (K) is J - H, inspection less design, so
    // 15.5 against 15.0 gives 0.5, and an empty operand leaves it blank.
    static const landlevel::SketchListSpec s{
        "frmA370",
        "表土厚・耕作土厚　検査一覧表",
        "(単位：㎝)",
        "T表土_検査_HEAD",
        modA370::BodyRows,
        {{ListColumn::Key, "", 0},
         {ListColumn::Key, "", 0},
         {ListColumn::Key, "", 0},
         {ListColumn::Text, "ほ区\nほ区番号", 6, 5},
         {ListColumn::Station, "測　 点", 7, 7},
         {ListColumn::Text, "", 7, 7},
         {ListColumn::Text, "位置", 4, 2},
         {ListColumn::Number, "表土厚(t1)\n設計", 6, 0, 1},
         {ListColumn::Number, "\n管理", 6, 0, 1},
         {ListColumn::Number, "\n検査", 6, 0, 1},
         {ListColumn::Formula, "\n差", 6, 0, 1},
         {ListColumn::Number, "耕作土厚(t2)\n設計", 6, 0, 1},
         {ListColumn::Number, "\n管理", 6, 0, 1},
         {ListColumn::Number, "\n検査", 6, 0, 1},
         {ListColumn::Formula, "\n差", 6, 0, 1},
         {ListColumn::Text, "備考", 16, 255}},
        {{11, "if(isempty(J%1)=1|isempty(H%1)=1,\"\",CDbl(J%1)-CDbl(H%1))"},
         {15, "if(isempty(N%1)=1|isempty(L%1)=1,\"\",CDbl(N%1)-CDbl(L%1))"}},
        4,
        16,
        16,
        20,
        false,
        [](const SheetKey& k) { return modA370::gfGetSqlA370Head(k.管理番号); },
        [](const SheetKey& k) { return modA370::gfGetSqlA370Body(k.管理番号, k.ページ番号); }};
    return s;
}

} // namespace

frmA370::frmA370(QWidget* parent) : SketchListForm(spec(), parent)
{
    tellPrintCuts(rptA370());
}
