#include "sheets/landlevel/A370/rptA370.h"

#include "sheets/landlevel/A370/modA370.h"

namespace {

const char* const Number = "###0.0;-###0.0";
const char* const Diff = "+###0.0;-###0.0;±0.0";

const landlevel::SketchListReportSpec& spec()
{
    static const landlevel::SketchListReportSpec s{
        "rptA370",
        "表土厚・耕作土厚 検査一覧表",
        "T表土_検査_HEAD",
        10280,
        15930,
        QRectF(QPointF(4025, 922), QPointF(15780, 10045)),
        2191,
        5735,
        QRectF(165, 3480, 3660, 2835),
        {{"Label1", 6180, 255, 5500, "表土厚・耕作土厚 検査一覧表"},
         {"Label18", 10573, 624, 950, "測定者："},
         // Wide enough for its margins, so that it prints at 10 pt and
         // 「㎝」 fills its blank (from 14485 + 30 + 4 × 200) as laid out: in
         // 1200 it was shrunk and its blank narrowed under the unit.
         {"Label122", 14485, 624, 1260, "（単位：  ）"},
         {"Label124", 15285, 624, 300, "㎝"},
         {"Label2", 4847, 1049, 1400, "ほ区番号"},
         {"Label3", 10230, 1050, 800, "ほ区"},
         {"Label4", 4900, 1700, 900, "測　　点"},
         // Centred between its column's rules (6720 and 7110), which start
         // under the heading band: at 6700 its first stroke stood on the
         // left rule.
         {"Label5", 6730, 1700, 400, "位置"},
         {"Label6", 7600, 1300, 2200, "表　土　厚 (t1)"},
         {"Label8", 7300, 1750, 500, "設計"},
         {"Label9", 8200, 1750, 500, "管理"},
         {"Label10", 9100, 1750, 500, "検査"},
         {"Label11", 10100, 1750, 400, "差"},
         {"Label12", 9950, 1950, 700, "(検査)"},
         {"Label7", 11500, 1300, 2200, "耕作土厚 (t2)"},
         {"Label13", 10930, 1750, 500, "設計"},
         {"Label14", 11890, 1750, 500, "管理"},
         {"Label15", 12800, 1750, 500, "検査"},
         {"Label16", 13840, 1750, 400, "差"},
         {"Label17", 13690, 1950, 700, "(検査)"},
         {"Label19", 14700, 1700, 900, "備　考"}},
        {{"f測定者", 11537, 624, 2800, "測定者"}},
        {{"ほ区番号", 4060, 720, ""},
         {"測点", 4819, 879, ""},
         {"説明", 5760, 878, ""},
         {"位置", 6750, 270, ""},
         {"表土設計", 7140, 780, Number},
         {"表土管理", 8050, 794, Number},
         {"表土検査", 8957, 794, Number},
         {"表土差", 9865, 793, Diff},
         {"耕作設計", 10772, 793, Number},
         {"耕作管理", 11735, 794, Number},
         {"耕作検査", 12643, 793, Number},
         {"耕作差", 13606, 794, Diff},
         {"備考", 14513, 1200, ""}},
        9354,
        12954,
        [](const SheetKey& k) { return modA370::gfGetSqlA370Head(k.管理番号); },
        [](const SheetKey& k) { return modA370::gfGetSqlA370Body(k.管理番号, k.ページ番号); }};
    return s;
}

} // namespace

rptA370::rptA370() : SketchListReport(spec()) {}
