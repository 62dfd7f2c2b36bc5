/*
 * Lays out and fills the one-page quality summary from tables of coordinates and field names. The
 * constructor builds the controls; gfReportOutput then keeps the sheet key, opens the job, HEAD
 * and seven section recordsets, and goes on to the output only when they have opened.
 * ActiveReport_DataInitialize has to run before ActiveReport_ReportStart, because it blanks the
 * detail fields that the latter fills from the recordsets and then closes. The tables are tied
 * together by names alone: a stem in Fills or Formats plus a number must equal the name of a field
 * made from DetailItems, and a name that matches no field is passed over silently.
 */
#include "sheets/paving/A170/rptA170.h"

#include "core/Mod_ValCheck.h"
#include "jobs/modKojiMNT.h"
#include "report/ReportControl.h"
#include "sheets/paving/A170/modA170.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <vector>

namespace {

using report::Align;
constexpr Align Lf = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;

using Item = family::LayoutItem;

// Where a text stands between its box's top and foot.
constexpr report::VAlign Top = report::VAlign::Top;
constexpr report::VAlign Mid = report::VAlign::Middle;
constexpr report::VAlign Foot = report::VAlign::Bottom;

// A layout item with the place of its lines in its box.
struct Placed
{
    Item item;
    // Not part of the item itself: buildLayout places the items one at a time and then gives this
    // alignment to the text controls that the item produced.
    report::VAlign valign;
};

// A framed block of the page. A null title marks the job block, which gets its frame but no
// caption; its titleRect is then not read.
struct Block
{
    QRectF rect;
    const char* title;
    QRectF titleRect;
};

// One rule inside a block. The entry {1, 'V', 2080, 2206, 5134} runs down at x 2080 from y 2206 to
// y 5134, and {1, 'H', 2608, 673, 7687} runs across at y 2608 from x 673 to x 7687.
struct BlockLine
{
    // Runs from 0 to 7 and is also the first index of the counter array in buildLayout, so a
    // larger number would write past that array.
    int block;
    char dir;
    double at, from, to;
};


// Block ②'s mix names head its three middle columns, between the rules at
// MixRules; their boxes reach a little past those rules.
constexpr double MixNameLeft[] = {2070, 3500, 4880};
// The first box spans 2070 to 3510 while its rules stand at 2080 and 3480, so the box alone would
// not keep a full-width name off the rules; ReportStart narrows it for that reason.
constexpr double MixNameWidth = 1440;
// The same x values as the vertical lines of block 2 in Lines. A rule moved there has to be moved
// here too, or the names are held between the wrong edges. Mix i lies between MixRules[i - 1] and
// MixRules[i].
constexpr double MixRules[] = {2080, 3480, 4880, 6280};
// The room left between a long name and its column's rules.
constexpr double RuleClearance = 30;

// Page header.
const Placed HeaderItems[] = {
    {{'L', "品　質　管　理　総　括　表", 1, {6066}, {57}, {3997}, {425}, 14.5, C, false, nullptr, "lblTitle"}, Mid},
    {{'L', "試験者:", 1, {12387}, {283}, {822}, {284}, 10, Lf, false, nullptr, "lblSokutei"}, Top},
    {{'F', "f測定者", 1, {13238}, {283}, {2126}, {284}, 10, Lf}, Top},
};

// Block rectangles and their titles.
const Block Blocks[] = {
    {{680, 113, 7000, 1588}, nullptr, {}},
    {{680, 2211, 7000, 2920}, "① 路 盤 材 料 試 験", {680, 1814, 2155, 284}},
    {{680, 5720, 7000, 1079}, "② 合成骨材フルイ透過率 (現場配合で補正した合成粒度)", {680, 5329, 5641, 284}},
    {{675, 7410, 7005, 1920}, "③ 現場配合で決定したマーシャル試験値", {680, 7002, 4111, 283}},
    {{8025, 647, 7005, 765}, "④ 基準密度の測定", {7994, 312, 1984, 283}},
    {{8025, 2190, 7005, 1920}, "⑤ コアーの厚さ及び密度試験", {7994, 1843, 3004, 283}},
    {{8025, 4819, 7000, 1956}, "⑥ コアー分析試験", {7994, 4479, 1871, 283}},
    {{8025, 7410, 7005, 1920}, "⑦ 瀝青材料試験", {7995, 7005, 1875, 285}},
};

// Block lines: block digit, V (x, y1..y2) or H (y, x1..x2), in name order.
const BlockLine Lines[] = {
    {0, 'V', 1640, 109, 1706}, {0, 'V', 2891, 1191, 1706}, {0, 'V', 3628, 1191, 1706},
    {0, 'V', 5272, 1191, 1706}, {0, 'V', 6009, 1191, 1706},
    {0, 'H', 652, 673, 7687}, {0, 'H', 1191, 673, 7687},
    {1, 'V', 2080, 2206, 5134}, {1, 'V', 3480, 2206, 5134}, {1, 'V', 4880, 2206, 5134},
    {1, 'V', 6280, 2206, 5134},
    {1, 'H', 2608, 673, 7687}, {1, 'H', 2948, 673, 7687}, {1, 'H', 3288, 673, 7687},
    {1, 'H', 3628, 673, 7687}, {1, 'H', 3969, 673, 7687}, {1, 'H', 4309, 673, 7687},
    {1, 'H', 4762, 673, 7687},
    {2, 'V', 2080, 5720, 6817}, {2, 'V', 3480, 5720, 6817}, {2, 'V', 4880, 5720, 6817},
    {2, 'V', 6280, 5720, 6817},
    {2, 'H', 6123, 673, 7687}, {2, 'H', 6450, 673, 7687},
    {3, 'V', 1648, 7403, 9352}, {3, 'V', 2278, 7692, 9352}, {3, 'V', 2908, 7403, 9352},
    {3, 'V', 3520, 7403, 9352}, {3, 'V', 4132, 7403, 9352}, {3, 'V', 4744, 7403, 9352},
    {3, 'V', 5356, 7403, 9352}, {3, 'V', 5968, 7403, 9352},
    {3, 'H', 7692, 1648, 2908}, {3, 'H', 7995, 675, 7680}, {3, 'H', 8445, 675, 7680},
    {3, 'H', 8880, 675, 7680},
    {4, 'V', 9165, 639, 1427}, {4, 'V', 10685, 639, 1427}, {4, 'V', 12195, 639, 1427},
    {4, 'V', 13725, 639, 1427},
    {4, 'H', 1040, 8025, 15032},
    {5, 'V', 9156, 2178, 4118}, {5, 'V', 9921, 2466, 4118}, {5, 'V', 10658, 2466, 4118},
    {5, 'V', 11395, 2178, 4118}, {5, 'V', 12189, 2466, 4118}, {5, 'V', 12954, 2466, 4118},
    {5, 'V', 13720, 2178, 4118},
    {5, 'H', 2466, 9156, 13720}, {5, 'H', 2721, 8025, 15032}, {5, 'H', 3203, 8025, 15032},
    {5, 'H', 3628, 8025, 15032},
    {6, 'V', 9165, 4812, 6776}, {6, 'V', 10680, 4812, 6776}, {6, 'V', 12195, 5072, 6776},
    {6, 'V', 13725, 4812, 6776},
    {6, 'H', 5072, 10680, 13720}, {6, 'H', 5329, 8025, 15032}, {6, 'H', 5811, 8025, 15032},
    {6, 'H', 6293, 8025, 15032},
    {7, 'V', 9160, 7403, 9352}, {7, 'V', 10680, 7403, 9352}, {7, 'V', 12195, 7403, 9352},
    {7, 'V', 13725, 7403, 9352},
    {7, 'H', 7994, 8025, 15032}, {7, 'H', 8439, 8025, 15032}, {7, 'H', 8884, 8025, 15032},
};

// An item with a count above 1 makes that many controls, a field's name being its stem followed by
// 1, 2 and so on: f管理項目 with a count of 4 gives f管理項目1 to f管理項目4. A position or size list holding
// a single number serves all of them, so one x with three y values makes three rows of a column.
// With a count of 1 the name stands as written. Fills, Formats and ReportStart look the fields up
// by these names, so a renamed stem has to change there as well.
const Placed DetailItems[] = {
    // Job block.
    {{'F', "f工事名", 3, {1635}, {142, 369, 283}, {6055}, {255, 255, 256}, 10, Lf}, Mid},
    {{'L', "工 事 名", 1, {765}, {283}, {851}, {256}, 10, C}, Mid},
    {{'F', "f工事場所", 3, {1635}, {709, 935, 850}, {6055}, {255, 256, 256}, 10, Lf}, Mid},
    {{'L', "工事場所", 1, {765}, {765}, {822}, {255}, 10, C}, Mid},
    {{'L', "自:", 1, {1655}, {1191}, {369}, {226}, 9, Lf}, Mid},
    {{'F', "f工期_自", 1, {1940}, {1191}, {950}, {226}, 9, Lf}, Mid},
    {{'F', "f請負人", 3, {3634}, {1304, 1191, 1417}, {1644}, {255}, 10, Lf}, Mid},
    {{'F', "f監督員2", 1, {6009}, {1247}, {1616}, {397}, 8.5, Lf}, Mid},
    {{'L', "工    期", 1, {765}, {1304}, {851}, {255}, 10, C}, Mid},
    {{'L', "請負人", 1, {2920}, {1304}, {652}, {255}, 10, C}, Mid},
    {{'L', "監督員", 1, {5301}, {1304}, {680}, {255}, 10, C}, Mid},
    {{'F', "f監督員1", 1, {6009}, {1304}, {1616}, {255}, 9, Lf}, Mid},
    {{'L', "至:", 1, {1655}, {1446}, {369}, {226}, 9, Lf}, Mid},
    {{'F', "f工期_至", 1, {1940}, {1446}, {950}, {226}, 9, Lf}, Mid},
    // ①
    {{'L', "管 理 項 目", 1, {737}, {2268}, {1286}, {283}, 9, C}, Mid},
    {{'F', "f管理項目", 4, {2100, 3500, 4900, 6300}, {2324, 2325, 2325, 2325}, {1360}, {284, 285, 285, 285}, 8.5, C}, Top},
    {{'L', "土 場 名", 1, {737}, {2665}, {1286}, {255}, 9, C}, Mid},
    {{'F', "f土場名", 4, {2100, 3500, 4900, 6300}, {2685, 2685, 2685, 2690}, {1360}, {255}, 8.5, C}, Top},
    {{'L', "設 計 数 量", 1, {737}, {3005}, {1286}, {255}, 9, C}, Mid},
    {{'L', "m3", 4, {3150, 4530, 5925, 7342}, {3030, 3030, 3030, 3033}, {255}, {225, 225, 225, 227}, 8.5, R}, Foot},
    {{'F', "f設計数量", 4, {2098, 3495, 4905, 6300}, {3061, 3060, 3060, 3060}, {1048, 1050, 1050, 1050}, {256, 255, 255, 255}, 8.5, R}, Top},
    {{'L', "塑 性 指 数", 1, {735}, {3345}, {1410}, {255}, 9, C}, Mid},
    {{'F', "fそ性指数", 4, {2100, 3500, 4905, 6300}, {3405}, {1360, 1360, 1365, 1360}, {255}, 8.5, R}, Top},
    {{'L', "最大乾燥密度", 1, {737}, {3657}, {1286}, {255}, 9, C}, Mid},
    {{'L', "g/cm3", 4, {2955, 4350, 5760, 7155}, {3690}, {510}, {225}, 8.5, R}, Foot},
    {{'F', "f最大乾燥密度", 4, {2100, 3495, 4905, 6300}, {3735}, {888}, {255}, 8.5, R}, Top},
    {{'L', "修正ＣＢＲ", 1, {737}, {4025}, {1286}, {255}, 9, C}, Mid},
    {{'L', "％", 4, {3230, 4625, 6035, 7430}, {4050}, {225}, {225}, 8.5, R}, Mid},
    {{'F', "f修正CBR", 4, {2100, 3495, 4905, 6300}, {4080}, {1080}, {255}, 8.5, R}, Top},
    {{'L', "2.36mm", 4, {2100, 3495, 4904, 6294}, {4365}, {540}, {165, 165, 170, 170}, 7, R}, Top},
    {{'F', "fフルイ分試験1_", 4, {2636, 4026, 5414, 6804}, {4365}, {567}, {170}, 8.5, R}, Top},
    {{'L', "フルイ分試験", 1, {737}, {4394}, {1286}, {283}, 9, C}, Mid},
    {{'L', "％", 4, {3230, 4625, 6035, 7430}, {4455}, {225}, {225}, 8.5, R}, Mid},
    {{'L', "0.075mm", 4, {2100, 3495, 4904, 6294}, {4560, 4560, 4564, 4564}, {540}, {165, 165, 170, 170}, 7, R}, Top},
    {{'F', "fフルイ分試験2_", 4, {2636, 4026, 5414, 6804}, {4560, 4564, 4564, 4564}, {570, 567, 567, 567}, {165, 170, 170, 170}, 8.5, R}, Top},
    {{'L', "配 合 設 計", 1, {737}, {4819}, {1286}, {283}, 9, C}, Mid},
    {{'F', "f配合設計", 4, {2100, 3500, 4900, 6300}, {4875}, {1360}, {225}, 8.5, R}, Top},
    // ②
    {{'F', "f名称2_", 3, {MixNameLeft[0], MixNameLeft[1], MixNameLeft[2]}, {5720}, {MixNameWidth}, {400}, 7, C}, Mid},
    {{'L', "フルイの種類", 1, {700}, {5839}, {1360}, {199}, 9, C}, Mid},
    {{'L', "摘    要", 1, {6300}, {5839}, {1360}, {199}, 9, C}, Mid},
    {{'F', "fフルイの種類", 2, {700}, {6225, 6575}, {1360}, {225}, 8.5, C}, Top},
    {{'F', "f項目1_", 3, {2100, 3495, 4905}, {6225}, {1360, 1365, 1360}, {225}, 8.5, R, true}, Top},
    {{'F', "f摘要2_", 2, {6290}, {6225, 6570}, {1380}, {225}, 8.5, R}, Top},
    {{'F', "f項目2_", 3, {2100, 3495, 4905}, {6570}, {1360, 1365, 1360}, {225}, 8.5, R, true}, Top},
    // ③
    {{'L', "密  度", 1, {1757}, {7483}, {1078}, {199}, 9, C}, Mid},
    {{'L', "AS量", 1, {2914}, {7483}, {600}, {199}, 9, C}, Mid},
    {{'L', "空隙率", 1, {3526}, {7483}, {600}, {199}, 9, C}, Mid},
    {{'L', "飽和度", 1, {4138}, {7483}, {600}, {199}, 9, C, true}, Mid},
    {{'L', "安定度", 1, {4750}, {7483}, {600}, {199}, 9, C, true}, Mid},
    {{'L', "ﾌﾛｰ値", 1, {5362}, {7483}, {600}, {199}, 9, C, true}, Mid},
    {{'L', "名  称", 1, {765}, {7569}, {822}, {255}, 10, C}, Mid},
    {{'L', "製造会社名", 1, {6151}, {7597}, {1389}, {255}, 10, C}, Mid},
    {{'L', "％", 3, {3146, 3770, 4395}, {7739, 7739, 7740}, {341, 340, 345}, {198, 198, 195}, 9, R}, Mid},
    {{'L', "1/100㎝", 1, {5362}, {7739}, {600}, {198}, 8.5, C}, Mid},
    {{'L', "㎏", 1, {5010}, {7740}, {345}, {195}, 9, R}, Mid},
    {{'L', "実際", 1, {1665}, {7755}, {645}, {195}, 9, C}, Mid},
    {{'L', "理論", 1, {2295}, {7755}, {645}, {195}, 9, C}, Mid},
    {{'F', "f名称3_", 3, {709, 705, 705}, {8005, 8455, 8875}, {935, 930, 930}, {370}, 7, Lf}, Top},
    {{'F', "f密度_理論", 3, {2284}, {8115, 8565, 8986}, {618}, {260}, 8.5, R}, Top}, // inside the rules at 2278 and 2908
    {{'F', "fAS量", 3, {2914}, {8115, 8565, 8986}, {600}, {260}, 8.5, R}, Top},
    {{'F', "f空隙率", 3, {3526}, {8115, 8565, 8986}, {600}, {260}, 8.5, R}, Top},
    {{'F', "f飽和度", 3, {4138}, {8115, 8565, 8986}, {600}, {260}, 8.5, R}, Top},
    {{'F', "f安定度", 3, {4750}, {8115, 8565, 8986}, {600}, {260}, 8.5, R}, Top},
    {{'F', "fフロー値", 3, {5362}, {8115, 8565, 8986}, {600}, {260}, 8.5, R}, Top},
    {{'F', "f製造会社名", 3, {5985}, {8115, 8565, 8985}, {1680}, {255}, 8.5, Lf}, Top}, // inside the rules at 5968 and 7680
    {{'F', "f密度_実際", 3, {1654}, {8120, 8570, 8986}, {618}, {260}, 8.5, R}, Top}, // inside the rules at 1648 and 2278
    // ④
    {{'F', "f名称4_", 3, {9160, 10675, 12195}, {690}, {1510, 1510, 1515}, {368, 375, 375}, 7, C}, Mid},
    {{'L', "名    称", 1, {8055}, {735}, {1065}, {285}, 9, C}, Mid},
    {{'L', "摘    要", 1, {13776}, {737}, {1191}, {283}, 9, C}, Mid},
    {{'L', "基準密度", 1, {8055}, {1110}, {1065}, {285}, 9, C}, Mid},
    {{'F', "f基準密度", 3, {9213, 10690, 12220}, {1191, 1185, 1185}, {1474, 1485, 1485}, {198, 210, 210}, 8.5, R}, Top},
    {{'F', "f摘要4", 1, {13755}, {1185}, {1245}, {255}, 8.5, Lf}, Top},
    // ⑤
    {{'L', "厚　　　　　　　　さ", 1, {9184}, {2239}, {2183}, {227}, 9, C}, Top},
    {{'L', "密　　度　(kg/m3)", 1, {11452}, {2239}, {2154}, {227}, 9, C}, Top},
    {{'L', "名    称", 1, {8055}, {2355}, {1065}, {285}, 9, C}, Mid},
    {{'L', "摘    要", 1, {13770}, {2355}, {1200}, {285}, 9, C}, Mid},
    {{'L', "実施", 2, {9975, 12189}, {2490, 2494}, {640, 680}, {225, 227}, 9, C}, Mid},
    {{'L', "結果", 2, {10710, 12926}, {2490, 2494}, {640, 680}, {225, 227}, 9, C}, Mid},
    {{'L', "設計", 1, {9230}, {2494}, {681}, {227}, 9, C}, Mid},
    {{'L', "基準", 1, {11452}, {2494}, {680}, {227}, 9, C}, Mid},
    {{'F', "f名称5_", 3, {8050}, {2776, 3220, 3673}, {1100}, {312}, 7, Lf}, Top},
    {{'L', "cm", 2, {9609, 11140}, {2778}, {256, 255}, {170}, 8.5, R}, Top},
    {{'L', "個", 1, {10346}, {2778}, {256}, {170}, 8.5, R}, Top},
    {{'F', "f摘要5_", 3, {13755}, {2805, 3255, 3720}, {1245}, {315}, 8.5, Lf}, Mid},
    {{'F', "f密度_実施", 3, {12217}, {2920, 3373, 3827}, {709}, {255}, 8.5, R}, Top},
    {{'F', "f密度_結果", 3, {13011, 13005, 13005}, {2920, 3375, 3825}, {680, 690, 690}, {255}, 8.5, C}, Top},
    {{'F', "f密度_基準", 3, {11430}, {2925, 3375, 3825}, {705}, {255}, 8.5, R}, Top},
    {{'F', "f厚さ_設計", 3, {9241}, {2948, 3373, 3827}, {567}, {170}, 8.5, R}, Top},
    {{'F', "f厚さ_実施", 3, {10035}, {2948, 3373, 3827}, {482}, {227}, 8.5, R}, Top},
    {{'F', "f厚さ_結果", 3, {10772}, {2948, 3373, 3827}, {567}, {227}, 8.5, R}, Top},
    // ⑥
    {{'L', "骨　　材　　透　　過　　率", 1, {10715}, {4876}, {2863}, {170}, 8.5, C}, Mid},
    {{'L', "アスファルト量", 1, {9213}, {4989}, {1360}, {255}, 9, C}, Mid},
    {{'L', "名    称", 1, {8055}, {4995}, {1065}, {255}, 9, C}, Mid},
    {{'L', "摘    要", 1, {13770}, {4995}, {1200}, {285}, 9, C}, Mid},
    {{'L', "2.36mmフルイ", 1, {10715}, {5131}, {1450}, {170}, 8.5, C}, Mid},
    {{'L', "0.075mmフルイ", 1, {12246}, {5131}, {1450}, {170}, 8.5, C}, Mid},
    {{'F', "f名称6_", 3, {8050}, {5374, 5856, 6338}, {1100}, {312, 345, 340}, 7, Lf}, Top},
    {{'F', "f摘要6_", 3, {13755}, {5415, 5895, 6375}, {1245}, {315}, 8.5, Lf}, Mid},
    {{'F', "fアスファルト量", 3, {9184, 9180, 9180}, {5499, 5955, 6465}, {1389, 1395, 1395}, {255}, 8.5, R}, Top},
    {{'F', "f骨材通過率_2_36_", 3, {10725}, {5505, 5955, 6465}, {1395}, {255}, 8.5, R}, Top},
    {{'F', "骨材通過率_0_075_", 3, {12225}, {5505, 5955, 6465}, {1395}, {255}, 8.5, R}, Top},
    // ⑦
    {{'L', "品　　　名", 1, {8055}, {7590}, {1065}, {255}, 9, C}, Mid},
    {{'L', "摘    要", 1, {13770}, {7590}, {1200}, {285}, 9, C}, Mid},
    {{'L', "針 　入　 度", 1, {9269}, {7597}, {1333}, {255}, 9, C}, Mid},
    {{'L', "製 造 会 社", 1, {10772}, {7597}, {1332}, {255}, 9, C}, Mid},
    {{'L', "納 入 会 社", 1, {12302}, {7597}, {1304}, {255}, 9, C}, Mid},
    {{'F', "f品名", 3, {8050}, {8050, 8510, 8930}, {1100}, {369, 368, 369}, 8.5, Lf}, Top},
    {{'F', "f摘要7_", 3, {13755, 13755, 13748}, {8100, 8530, 8950}, {1245, 1245, 1247}, {315, 315, 312}, 8.5, Lf}, Top},
    {{'F', "f針入度", 3, {9184, 9180, 9180}, {8107, 8535, 8985}, {1410}, {255}, 8.5, R}, Top},
    {{'F', "f製造会社", 3, {10714, 10710, 10715}, {8107, 8530, 8950}, {1484, 1485, 1474}, {312, 315, 312}, 8.5, Lf}, Top},
    {{'F', "f納入会社", 3, {12230, 12225, 12217}, {8107, 8530, 8950}, {1488, 1485, 1503}, {312, 315, 312}, 8.5, Lf}, Top},
};

// Output formats of the number fields, by stem: each with the decimals its
// cell takes; the values of cells that take any decimals print as they
// were typed (no format).
const struct
{
    // The part before the semicolon is for positive values and zero, the part after it for
    // negative ones. Under the three-decimal pattern 2.4 prints as 2.400.
    const char* pattern;
    // Being listed here also makes a stem a number for textField, even when its pattern is empty.
    // fそ性指数 and f密度_結果 are in no list and therefore count as texts.
    std::vector<const char*> stems;
} Formats[] = {
    {"", {"f設計数量", "f修正CBR", "f配合設計", "f安定度", "f厚さ_実施"}},
    {"########0.0;-########0.0",
     {"fフルイ分試験1_", "fフルイ分試験2_", "f項目1_", "f項目2_", "fAS量", "f空隙率", "f飽和度",
      "fフロー値", "f厚さ_設計", "f厚さ_結果", "f骨材通過率_2_36_", "骨材通過率_0_075_"}},
    {"########0.00;-########0.00", {"fアスファルト量"}},
    {"########0.000;-########0.000",
     {"f最大乾燥密度", "f密度_実際", "f密度_理論", "f基準密度", "f密度_基準", "f密度_実施"}},
};

// Sections: which column of each section's rows fills which field stem.
const struct
{
    // Also the index into mrsBody and the n given to gfGetSqlHosouBody.
    int section;
    // How many rows the block has room for on the page. Further rows of the recordset are stepped
    // over and do not print.
    int rows;
    // The recordset column comes first, the field stem second, and the two do not always agree:
    // 密度_設計 of section 5 prints in f密度_基準, under the heading 基準. The stem 骨材通過率_0_075_ has no
    // leading f, exactly as in DetailItems and Formats, and the three places have to stay alike.
    std::vector<std::pair<const char*, const char*>> columns;
} Fills[] = {
    {1, 4, {{"管理項目", "f管理項目"}, {"土場名", "f土場名"}, {"設計数量", "f設計数量"},
            {"そ性指数", "fそ性指数"}, {"最大乾燥密度", "f最大乾燥密度"}, {"修正CBR", "f修正CBR"},
            {"フルイ分試験1", "fフルイ分試験1_"}, {"フルイ分試験2", "fフルイ分試験2_"},
            {"配合設計", "f配合設計"}}},
    // ② fills f項目<row>_<1..3>: given by its own rule below.
    {2, 2, {{"フルイの種類", "fフルイの種類"}, {"摘要", "f摘要2_"}}},
    {3, 3, {{"密度_実際", "f密度_実際"}, {"密度_理論", "f密度_理論"}, {"AS量", "fAS量"},
            {"空隙率", "f空隙率"}, {"飽和度", "f飽和度"}, {"安定度", "f安定度"},
            {"フロー値", "fフロー値"}, {"製造会社名", "f製造会社名"}}},
    {4, 1, {}}, // ④ fills named fields: its own rule below.
    {5, 3, {{"厚さ_設計", "f厚さ_設計"}, {"厚さ_実施", "f厚さ_実施"}, {"厚さ_結果", "f厚さ_結果"},
            {"密度_設計", "f密度_基準"}, {"密度_実施", "f密度_実施"}, {"密度_結果", "f密度_結果"},
            {"摘要", "f摘要5_"}}},
    {6, 3, {{"アスファルト量", "fアスファルト量"}, {"骨材通過率_2_36", "f骨材通過率_2_36_"},
            {"骨材通過率_0_075", "骨材通過率_0_075_"}, {"摘要", "f摘要6_"}}},
    {7, 3, {{"品名", "f品名"}, {"針入度", "f針入度"}, {"製造会社", "f製造会社"},
            {"納入会社", "f納入会社"}, {"摘要", "f摘要7_"}}},
};

// The tables hold UTF-8 bytes. Recordset columns take them as they are, while control names and
// captions are QString and need this conversion.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// Answers from Fills and Formats alone, so no report object is needed. For section 5, 摘要 in row 2
// gives f摘要5_2, while 厚さ_設計 gives an empty name because its stem is listed as a number. 項目1 to 項目3
// of section 2 give an empty name as well, since Fills does not list them.
QString rptA170::textField(int section, const std::string& column, int row)
{
    // Section ④'s one row prints its remark in a field of its own.
    if (section == 4)
        return column == "摘要" && row == 1 ? QStringLiteral("f摘要4") : QString();
    for (const auto& fill : Fills) {
        // A row the block has no room for has no field: row 3 of section 2 runs through to the
        // empty result at the end.
        if (fill.section != section || row < 1 || row > fill.rows)
            continue;
        for (const auto& [name, stem] : fill.columns) {
            if (column != name)
                continue;
            // Whether a field is a number is decided by its stem in Formats, not by what the row
            // holds.
            for (const auto& format : Formats)
                for (const char* number : format.stems)
                    if (std::string(number) == stem)
                        return {};
            return u(stem) + QString::number(row);
        }
    }
    return {};
}

rptA170::rptA170()
{
    // The window caption names the work; the page prints the shorter title.
    documentName = QStringLiteral("舗装工事品質管理総括表");
    // The controls must exist before gfReportOutput is called, because it walks them to set the
    // line weights before it opens the data.
    buildLayout();
}

// Builds the sections in the order header, detail, footer. The names given here are more than
// labels: gfReportOutput picks lines and shapes by their prefix, and ReportStart finds its fields
// by full name.
void rptA170::buildLayout()
{
    auto place = [this](report::Section& s, std::span<const Placed> items) {
        for (const Placed& p : items) {
            // placeItems appends to the section, so what this one item added starts at the old
            // size. Only those controls get its alignment; the ones placed earlier keep theirs.
            const std::size_t before = s.controls().size();
            placeItems(s, {&p.item, 1});
            for (std::size_t i = before; i < s.controls().size(); ++i)
                if (auto* t = dynamic_cast<report::TextControl*>(s.controls()[i].get()))
                    t->VerticalAlignment = p.valign;
        }
    };
    PrintWidth = 15307;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), 630);
    place(head, HeaderItems);
    head.add<report::Line>(QStringLiteral("linTitle"), 6060, 510, 10065, 510, 4);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 9525);
    d.add<report::Shape>(QStringLiteral("shpFrame"), QRectF(425, 0, 14882, 9496)).LineWeight = 2;
    int b = 0;
    for (const Block& block : Blocks) {
        // The counter is raised in this line, so the title below sees the block's index plus one.
        // Blocks[1] arrives there with b == 2 and gets the name lblSTitle, Blocks[2] gets
        // lblSTitle2, and the last block has shpBody7 with lblSTitle7.
        d.add<report::Shape>(QStringLiteral("shpBody%1").arg(b++), block.rect);
        if (block.title)
            label(d, b == 2 ? QStringLiteral("lblSTitle") : QStringLiteral("lblSTitle%1").arg(b - 1),
                  block.titleRect.x(),
                  block.titleRect.y(), block.titleRect.width(), block.titleRect.height(),
                  u(block.title), 10, Lf);
    }
    // Running numbers for each block, verticals in column 0 and horizontals in column 1. The first
    // vertical of block 3 becomes linB3V1 and its first horizontal linB3H1. An entry inserted into
    // Lines renumbers the later ones of the same block and direction.
    int counts[8][2] = {};
    for (const BlockLine& l : Lines) {
        const bool v = l.dir == 'V';
        const QString name = QStringLiteral("linB%1%2%3")
                                 .arg(l.block)
                                 .arg(QChar(l.dir))
                                 .arg(++counts[l.block][v ? 0 : 1]);
        if (v)
            d.add<report::Line>(name, l.at, l.from, l.at, l.to, 1);
        else
            d.add<report::Line>(name, l.from, l.at, l.to, l.at, 1);
    }
    place(d, DetailItems);
    // A material's name (ストレートアスファルト is eleven characters) goes
    // on in a second line of its two-line-high box rather than being cut.
    for (int i = 1; i <= 3; ++i)
        control<report::Field>(QStringLiteral("f品名%1").arg(i))->WordWrap = true;

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 255);
    field(foot, QStringLiteral("FooterNm"), 9156, 0, 2835, 255, {}, R, 10);
    field(foot, QStringLiteral("FooterVer"), 12671, 0, 2608, 255, {}, R, 9);
}

// Returns the first non-zero status before any output begins: the code of a failed open, or 1 when
// the job or the HEAD row does not exist. A test section without rows does not stop the report;
// its fields stay blank.
long rptA170::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    // The HEAD and section queries are built from this key, so it has to be set before the two
    // open steps.
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // The block lines print thinner than the outer frame: 0.5 rounds half
    // to even to the thinnest line.
    for (const auto& s : sections())
        for (auto& c : s->controls()) {
            // Matching by prefix leaves linTitle and shpFrame at the heavier weights buildLayout
            // gave them. A new control of these types whose name starts with linB or shpBody is
            // thinned along with the rest.
            const QString& name = c->Name();
            if (auto* line = dynamic_cast<report::Line*>(c.get()); line && name.startsWith("linB"))
                line->LineWeight = 0;
            else if (auto* shape = dynamic_cast<report::Shape*>(c.get());
                     shape && name.startsWith("shpBody"))
                shape->LineWeight = 0;
        }
    if (const long status = mfOpenHeadData())
        return status;
    if (const long status = mfOpenBodyData())
        return status;
    return outputByMode(aenmRpt);
}

// Opens the job first and the HEAD row second, and leaves both open for ReportStart. Finding no
// row is reported as 1, so the caller sees an empty result and a failed open alike as non-zero.
// Only the HEAD query takes the sheet key.
long rptA170::mfOpenHeadData()
{
    if (const long status =
            Mod_DBIO::gfOpenRecordset(mrsKouji, modKojiMNT::gfGetSqlKouji(), Mod_DBIO::gAdoCon))
        return status;
    if (mrsKouji->eof())
        return 1;
    if (const long status = Mod_DBIO::gfOpenRecordset(
            mrsHead, modA170::gfGetSqlHosouHead(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return mrsHead->eof() ? 1 : 0;
}

long rptA170::mfOpenBodyData()
{
    // The recordset index equals the section number, which leaves element 0 of mrsBody unused. A
    // section may come back empty; only a failed open ends the loop.
    for (int n = 1; n <= 7; ++n)
        if (const long status = Mod_DBIO::gfOpenRecordset(
                mrsBody[n], modA170::gfGetSqlHosouBody(n, mtypSheetKey), Mod_DBIO::gAdoCon))
            return status;
    return 0;
}

void rptA170::ActiveReport_DataInitialize()
{
    setUpPage("rptA170");
    // Fields whose section has fewer rows than the block are not touched by ReportStart, so they
    // need the empty text from here. The tester's field stands in the page header and is not
    // blanked by this loop.
    for (const auto& s : sections())
        if (s->Name() == QStringLiteral("Detail"))
            for (auto& c : s->controls())
                if (auto* f = dynamic_cast<report::Field*>(c.get()))
                    f->DataValue = vb::Variant(std::string());
    // Four is the largest row count in Fills, that of section 1. For stems with three or two
    // fields the lookup of the higher numbers finds nothing and is skipped, so one loop serves all
    // stems.
    for (const auto& format : Formats)
        for (const char* stem : format.stems)
            for (int i = 1; i <= 4; ++i)
                if (auto* f = control<report::Field>(u(stem) + QString::number(i)))
                    f->OutputFormat = u(format.pattern);
}

// A name without a field is ignored, so a misspelt stem shows up as a blank on the page and not as
// an error.
void rptA170::setText(const QString& name, const std::string& text)
{
    if (auto* f = control<report::Field>(name))
        f->DataValue = vb::Variant(text);
}

// The field numbered lines + 1 is the single middle line, while 1 and 2 are the upper and lower
// ones. With 30 characters a line, a text of 45 puts characters 1 to 30 in the upper field and 31
// to 45 in the lower.
void rptA170::showLines(const std::string& text, const QString& stem, int perLine, int lines)
{
    // Short texts take the single middle line; longer ones are cut over the
    // upper and lower lines.
    auto* single = control<report::Field>(stem + QString::number(lines + 1));
    auto* upper = control<report::Field>(stem + QStringLiteral("1"));
    auto* lower = control<report::Field>(stem + QStringLiteral("2"));
    const bool fits = vb::Len(text) <= perLine;
    // The single line overlaps the other two on the page, so exactly one of the two arrangements
    // may be visible.
    single->Visible = fits;
    upper->Visible = lower->Visible = !fits;
    if (fits) {
        single->DataValue = vb::Variant(text);
    } else {
        upper->DataValue = vb::Variant(vb::Mid(text, 1, perLine));
        lower->DataValue = vb::Variant(vb::Mid(text, perLine + 1, perLine));
    }
    // What the two lines leave out does not print: the text is named cut.
    upper->CutFrom = vb::Len(text) > 2 * perLine ? QString::fromStdString(text) : QString();
}

// Reads from the recordsets gfReportOutput left open and closes each one once its values are
// copied. Filling the page again therefore needs the data opened again.
void rptA170::ActiveReport_ReportStart()
{
    // A NULL column becomes an empty text here, so the length tests and cuts below need no case
    // for it.
    auto text = [](Mod_DBIO::AdoRecordset& rs, const char* column) {
        return Mod_ValCheck::gfNullToStr(rs->value(column));
    };
    showLines(text(mrsKouji, "工事名称"), QStringLiteral("f工事名"), 30, 2);
    showLines(text(mrsKouji, "工事箇所"), QStringLiteral("f工事場所"), 30, 2);
    for (auto [column, name] : {std::pair{"工期開始日", "f工期_自"}, std::pair{"工期終了日", "f工期_至"}}) {
        const std::string digits = text(mrsKouji, column);
        // The dates are stored as plain digits: 20250401 prints as 2025/04/01. An empty date skips
        // the formatting and stays empty.
        setText(u(name), digits.empty() ? digits : vb::Format(vb::Variant(digits), "####/##/##"));
    }
    // Contractor: one line up to 8 characters, else 8 and 6 on two lines.
    const std::string contractor = text(mrsKouji, "請負者名");
    // Here field 1 is the middle line and fields 2 and 3 the upper and lower ones, another
    // numbering than showLines expects, which is why the contractor is handled on its own.
    const bool oneLine = vb::Len(contractor) <= 8;
    control<report::Field>(QStringLiteral("f請負人1"))->Visible = oneLine;
    control<report::Field>(QStringLiteral("f請負人2"))->Visible = !oneLine;
    control<report::Field>(QStringLiteral("f請負人3"))->Visible = !oneLine;
    if (oneLine) {
        setText(QStringLiteral("f請負人1"), contractor);
    } else {
        // A name of 12 characters puts 1 to 8 here and 9 to 12 in the next field. With 15
        // characters the second line ends at the 14th, and the full name goes into CutFrom below.
        setText(QStringLiteral("f請負人2"), vb::Mid(contractor, 1, 8));
        setText(QStringLiteral("f請負人3"), vb::Mid(contractor, 9, 6));
    }
    control<report::Field>(QStringLiteral("f請負人2"))->CutFrom =
        vb::Len(contractor) > 8 + 6 ? QString::fromStdString(contractor) : QString();
    const std::string supervisor = text(mrsKouji, "監督員名");
    // The two supervisor fields share one place. Up to 8 characters use f監督員1; a longer name uses
    // the taller f監督員2 in smaller type, which takes the first 30 characters.
    const bool short_ = vb::Len(supervisor) <= 8;
    control<report::Field>(QStringLiteral("f監督員1"))->Visible = short_;
    control<report::Field>(QStringLiteral("f監督員2"))->Visible = !short_;
    setText(short_ ? QStringLiteral("f監督員1") : QStringLiteral("f監督員2"),
            short_ ? supervisor : vb::Mid(supervisor, 1, 30));
    control<report::Field>(QStringLiteral("f監督員2"))->CutFrom =
        vb::Len(supervisor) > 30 ? QString::fromStdString(supervisor) : QString();

    setText(QStringLiteral("f測定者"), text(mrsHead, "測定者"));
    // A row of section 4 writes this same field again further down and so has the last word;
    // without such a row the text from HEAD stays.
    setText(QStringLiteral("f摘要4"), text(mrsHead, "摘要"));
    for (int i = 1; i <= 3; ++i) {
        const std::string name = text(mrsHead, ("名称" + std::to_string(i)).c_str());
        // Blocks 2 to 6 repeat the mixture names, so name 1 goes to f名称2_1 through f名称6_1. The
        // layout has no such fields for blocks 1 and 7.
        for (int block = 2; block <= 6; ++block)
            setText(QStringLiteral("f名称%1_%2").arg(block).arg(i), name);
        // A long name ends inside its column, shrunk to fit or said cut
        // there, never over the rule and the next column's name.
        auto* mix = control<report::Field>(QStringLiteral("f名称2_%1").arg(i));
        // Called after the name has been set, so that the text it holds is the one to be fitted.
        // For mix 1 the limits are 2080 + 30 and 3480 - 30, that is 2110 to 3450; for mix 3 they
        // are 4910 to 6250.
        family::holdWithin(*mix, QRectF(MixNameLeft[i - 1], mix->Top, MixNameWidth, mix->Height),
                           MixRules[i - 1] + RuleClearance, MixRules[i] - RuleClearance);
    }
    Mod_DBIO::gfCloseRecordset(mrsHead);
    Mod_DBIO::gfCloseRecordset(mrsKouji);

    for (const auto& fill : Fills) {
        Mod_DBIO::AdoRecordset& rs = mrsBody[fill.section];
        // The row number comes from the order in which the SELECT returns the rows, not from a
        // stored number.
        for (int row = 1; !rs->eof(); ++row, rs->MoveNext()) {
            if (row > fill.rows)
                continue;
            for (const auto& [column, stem] : fill.columns)
                setText(u(stem) + QString::number(row), text(rs, column));
            // The three mix values lie side by side, so the field name takes the row first and the
            // mix second: 項目3 of row 2 prints in f項目2_3.
            if (fill.section == 2)
                for (int k = 1; k <= 3; ++k)
                    setText(QStringLiteral("f項目%1_%2").arg(row).arg(k),
                            text(rs, ("項目" + std::to_string(k)).c_str()));
            // Section 4 has one row whose three densities are spread over the columns of the
            // block, so the number in the field name is the mix and not the row.
            if (fill.section == 4) {
                for (int k = 1; k <= 3; ++k)
                    setText(QStringLiteral("f基準密度%1").arg(k),
                            text(rs, ("基準密度" + std::to_string(k)).c_str()));
                setText(QStringLiteral("f摘要4"), text(rs, "摘要"));
            }
        }
        Mod_DBIO::gfCloseRecordset(rs);
    }
}
