/*
 * Describes one printed sheet as data: captions, field boxes, column positions and number formats,
 * plus the two queries that supply its rows. The constructor only hands this description to
 * SketchListReport, which does the printing. The HEAD query needs the sheet number alone, the BODY
 * query the page number as well.
 */
#include "sheets/landlevel/A360/rptA360.h"

#include "sheets/landlevel/A360/modA360.h"

namespace {

const char* const Number = "###0.0;-###0.0";
// The three parts serve positive, negative and zero values: 1.5 prints as +1.5, -1.5 as -1.5 and 0
// as ±0.0.
const char* const Diff = "+###0.0;-###0.0;±0.0";

const landlevel::SketchListReportSpec& spec()
{
    // The field fほ区 is 15370 - 6750 = 8620 wide, so it ends at the right edge of the large
    // rectangle above. The ten columns follow the order of the BODY columns in modA360;
    // SketchListForm::tellPrintCuts pairs a report's columns with the grid's by position, so keep
    // that order.
    static const landlevel::SketchListReportSpec s{
        "rptA360",
        "表土厚・耕作土厚管理表",
        "T表土_管理_HEAD",
        10260,
        15591,
        QRectF(QPointF(4706, 935), QPointF(15370, 10045)),
        2183,
        5669,
        QRectF(165, 3495, 4380, 3000),
        {{"Label1", 6009, 255, 5000, "表土厚・耕作土厚管理表"},
         {"Label18", 10120, 624, 950, "測定者："},
         // Wide enough for its margins, so that it prints at 10 pt and
         // 「㎝」 fills its blank (from 14088 + 30 + 4 × 200) as laid out: in
         // 1200 it was shrunk and its blank narrowed under the unit.
         {"Label122", 14088, 624, 1260, "（単位：  ）"},
         {"Label124", 14888, 624, 300, "㎝"},
         {"Label2", 5187, 1049, 1400, "ほ区番号"},
         {"Label4", 4900, 1700, 900, "測　　点"},
         {"Label5", 6720, 1700, 450, "位置"},
         {"Label6", 7600, 1300, 2200, "表　土　厚 (t1)"},
         {"Label8", 7500, 1850, 500, "設計"},
         {"Label9", 8580, 1850, 500, "管理"},
         {"Label11", 9700, 1850, 400, "差"},
         {"Label7", 10800, 1300, 2200, "耕作土厚 (t2)"},
         {"Label13", 10725, 1850, 500, "設計"},
         {"Label14", 11805, 1850, 500, "管理"},
         {"Label16", 12940, 1850, 400, "差"},
         {"Label19", 14000, 1700, 1100, "備　　考"}},
        {{"f測定者", 11083, 624, 2900, "測定者"}, {"fほ区", 6750, 1050, 15370 - 6750, "ほ区"}},
        {{"測点", 4762, 950, ""},
         {"説明", 5690, 964, ""},
         {"位置", 6746, 284, ""},
         {"表土設計", 7200, 1020, Number},
         {"表土管理", 8280, 1020, Number},
         {"表土差", 9345, 1020, Diff},
         {"耕作設計", 10425, 1020, Number},
         {"耕作管理", 11505, 1020, Number},
         {"耕作差", 12586, 1020, Diff},
         {"備考", 13720, 1600, ""}},
        9014,
        12614,
        [](const SheetKey& k) { return modA360::gfGetSqlA360Head(k.管理番号); },
        [](const SheetKey& k) { return modA360::gfGetSqlA360Body(k.管理番号, k.ページ番号); }};
    return s;
}

} // namespace

rptA360::rptA360() : SketchListReport(spec()) {}
