/*
 * Describes the A360 entry form as data for the shared SketchListForm: titles, columns, difference
 * formulas and the queries for HEAD and BODY. The form class itself only passes this description
 * to its base and then hands a report object to tellPrintCuts.
 */
#include "sheets/landlevel/A360/frmA360.h"

#include "sheets/landlevel/A360/modA360.h"
#include "sheets/landlevel/A360/rptA360.h"

namespace {

using landlevel::ListColumn;

const landlevel::SketchListSpec& spec()
{
    // Formula columns count from 1, so 9 is H minus G, managed less design: 18.5 against 20.0
    // gives -1.5. If either cell is empty the difference stays blank and is not computed as if it
    // were zero.
    static const landlevel::SketchListSpec s{
        "frmA360",
        "表土厚・耕作土厚管理表",
        "(単位：㎝)",
        "T表土_管理_HEAD",
        modA360::BodyRows,
        {{ListColumn::Key, "", 0},
         {ListColumn::Key, "", 0},
         {ListColumn::Key, "", 0},
         {ListColumn::Station, "測　 点", 7, 7},
         {ListColumn::Text, "", 7, 7},
         {ListColumn::Text, "位置", 4, 2},
         {ListColumn::Number, "表土厚(t1)\n設計", 7, 0, 1},
         {ListColumn::Number, "\n管理", 7, 0, 1},
         {ListColumn::Formula, "\n差", 7, 0, 1},
         {ListColumn::Number, "耕作土厚(t2)\n設計", 7, 0, 1},
         {ListColumn::Number, "\n管理", 7, 0, 1},
         {ListColumn::Formula, "\n差", 7, 0, 1},
         {ListColumn::Text, "備考", 20, 255}},
        {{9, "if(isempty(H%1)=1|isempty(G%1)=1,\"\",CDbl(H%1)-CDbl(G%1))"},
         {12, "if(isempty(K%1)=1|isempty(J%1)=1,\"\",CDbl(K%1)-CDbl(J%1))"}},
        4,
        13,
        13,
        20,
        true,
        [](const SheetKey& k) { return modA360::gfGetSqlA360Head(k.管理番号); },
        [](const SheetKey& k) { return modA360::gfGetSqlA360Body(k.管理番号, k.ページ番号); }};
    return s;
}

} // namespace

frmA360::frmA360(QWidget* parent) : SketchListForm(spec(), parent)
{
    tellPrintCuts(rptA360());
}
