/*
 * Prints the sheet as fixed fields and rules with four charts drawn by hand. gfReportOutput opens
 * the recordsets, ActiveReport_ReportStart copies the head into fields, sets the chart scales and
 * closes the head, and Detail_Format then fills and draws one page per run. The station and daily
 * recordsets keep their place between pages, and so do the last points in m_series and the bar
 * carry, so pages have to be formatted once and in order. Controls are found by name, which ties
 * the drawing code to the layout tables.
 */
#include "sheets/paving/A180/rptA180.h"

#include "core/Mod_Chart.h"
#include "core/Mod_ValCheck.h"
#include "report/PageCanvas.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/paving/A180/modA180.h"
#include "sheets/paving/A180/modA180Check.h"
#include "vb/Conversions.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <cmath>

namespace {

using family::LayoutItem;
using family::roundTwips;
using report::Align;
constexpr Align Lf = Align::Left;
constexpr Align C = Align::Center;
constexpr Align R = Align::Right;
// Canvas heights count from the page's top, control heights from their section's: Detail_Format
// adds these two, 555 + 400 = 955, as m_top.
constexpr double PageHeaderHeight = 555;
constexpr double TopMargin = 400;
// Shift of the canvas against the section in x: a control at x 2775 lies at 3275 on the canvas.
constexpr long LeftOffset = 500;
// The band is 4500 high at 45 twips a degree, so it spans 100 degrees, from 90 at the bottom to
// 190 at the top. The printed captions 100 to 180 in DetailItems stand about 450 twips apart and
// must move with these numbers.
constexpr long TempTop = 3220, TempBottom = 7720, TempScale = 45;
constexpr double TempMinimum = 90.0;
constexpr long AsphaltValueWidth = 600;
// Indexed by series: 0 to 4 are 温度1 to 温度5 of the left side, 5 to 9 are 温度R1 to 温度R5 of the right.
const char* const Letters[10] = {"A", "B", "C", "D", "E", "a", "b", "c", "d", "e"};

const LayoutItem HeaderItems[] = {
    {'L', "アスファルト舗装工事品質管理表", 1, {2041}, {170}, {3628}, {284}, 12, C, false, nullptr, "lblTitle"},
    // The layer caption ends where 「名称：」 begins: a caption of five
    // characters takes 11 pt there rather than run under it.
    {'L', "（ＸＸ）", 1, {5665}, {170}, {1145}, {284}, 12, Lf, false, nullptr, "lblEda"},
    {'L', "名称：", 1, {6803}, {255}, {595}, {199}, 8.5, Lf},
    {'F', "f名称", 1, {7370}, {255}, {1587}, {199}, 8.5, Lf},
    {'L', "測定者：", 1, {255}, {120}, {885}, {195}, 8.5, Lf},
    {'F', "f測定者", 1, {255}, {312}, {1758}, {198}, 8.5, Lf},
    {'F', "f厚さ", 1, {9014}, {312}, {539}, {198}, 9, R, false, "#0.0"},
    {'L', "cm", 1, {9581}, {312}, {312}, {198}, 9, Lf},
    {'L', "99", 1, {9915}, {315}, {375}, {195}, 10, R, false, nullptr, "lblPage"},
    {'L', "ページ", 1, {10297}, {312}, {794}, {226}, 10, Lf},
};

// Names are the link to the data: setValue and control look the fields up by them, and a field
// with a count gets the numbers 1 to 17 or 1 to 6 behind its stem, as in "f敷均2_17". The fields
// ending in 上, 0 and 下 are the axis figures of the three site charts.
const LayoutItem DetailItems[] = {
    // Station heading.
    {'L', "測　　　　　点", 1, {567}, {105}, {1389}, {227}, 8.5, C},
    {'L', "左プラス杭", 1, {1740}, {340}, {1005}, {150}, 7, C},
    {'L', "1", 1, {312}, {350}, {170}, {170}, 8.5, C},
    {'L', "右プラス杭", 1, {1740}, {550}, {1005}, {150}, 7, C},
    // Positions and air temperatures.
    {'L', "舗設位置と月日", 1, {570}, {870}, {1005}, {225}, 7, C},
    {'L', "気　温", 1, {2010}, {870}, {705}, {150}, 7, C},
    {'L', "管理位置", 1, {570}, {1185}, {765}, {225}, 7, Lf},
    {'L', "左", 1, {2271}, {1214}, {283}, {170}, 8.5, C},
    {'L', "2", 1, {312}, {1355}, {170}, {171}, 8.5, C},
    {'L', "(測点記入)", 1, {960}, {1410}, {780}, {225}, 7, R},
    {'L', "右", 1, {2271}, {1664}, {283}, {170}, 8.5, C},
    {'L', "気温観測", 1, {539}, {1724}, {765}, {227}, 7, Lf},
    {'L', "(１日３回)", 1, {960}, {1950}, {735}, {225}, 7, R},
    {'L', "気　温", 1, {2013}, {1979}, {708}, {170}, 7, C},
    // Daily plant control.
    {'F', "f日常上限値2500", 1, {2745}, {2175}, {480}, {165}, 6, R, false, "#0.0"},
    {'L', "UL", 1, {2551}, {2200}, {227}, {171}, 6, R},
    // The decided values end before the rule of the UL/LL column (x 2551).
    {'F', "f日常決定値2500", 1, {2150}, {2265}, {395}, {165}, 6, R, false, "#0.0"},
    {'L', "日", 1, {530}, {2310}, {225}, {225}, 7, Lf},
    {'L', "混合物", 1, {765}, {2319}, {624}, {170}, 7, C},
    {'L', "2.36mm", 1, {1417}, {2319}, {539}, {170}, 6, C},
    {'L', "決", 1, {1990}, {2340}, {225}, {225}, 7, Lf},
    {'F', "f日常下限値2500", 1, {2745}, {2355}, {480}, {165}, 6, R, false, "#0.0"},
    {'L', "LL", 1, {2551}, {2370}, {227}, {170}, 6, R},
    {'F', "f日常上限値0074", 1, {2750}, {2518}, {481}, {170}, 6, R, false, "#0.0"},
    {'L', "常", 1, {530}, {2520}, {225}, {225}, 7, Lf},
    {'L', "UL", 1, {2551}, {2550}, {227}, {170}, 6, R},
    {'L', "3", 1, {312}, {2574}, {170}, {170}, 8.5, C},
    {'L', "ﾌﾙｲ分け", 1, {765}, {2603}, {624}, {170}, 7, C},
    {'L', "0.075mm", 1, {1417}, {2603}, {539}, {170}, 6, C},
    {'F', "f日常決定値0074", 1, {2150}, {2610}, {395}, {165}, 6, R, false, "#0.0"},
    {'L', "定", 1, {1990}, {2640}, {225}, {225}, 7, Lf},
    {'F', "f日常下限値0074", 1, {2750}, {2688}, {481}, {170}, 6, R, false, "#0.0"},
    {'L', "LL", 1, {2551}, {2710}, {227}, {170}, 6, R},
    {'L', "管", 1, {530}, {2740}, {225}, {225}, 7, Lf},
    {'F', "f日常上限値AS量", 1, {2655}, {2865}, {570}, {165}, 6, R, false, "#0.0"},
    {'L', "UL", 1, {2551}, {2890}, {227}, {170}, 6, R},
    {'L', "理", 1, {530}, {2940}, {225}, {225}, 7, Lf},
    {'L', "プラントのＡｓ量％", 1, {737}, {2940}, {1276}, {170}, 6, C},
    {'L', "値", 1, {1990}, {2940}, {225}, {225}, 7, Lf},
    {'F', "f日常決定値AS量", 1, {2150}, {2955}, {395}, {165}, 6, R, false, "#0.0"},
    {'F', "f日常下限値AS量", 1, {2685}, {3030}, {540}, {165}, 6, R, false, "#0.0"},
    {'L', "LL", 1, {2551}, {3060}, {227}, {170}, 6, R},
    // Temperature control.
    {'L', "温　度　管　理", 1, {567}, {3283}, {1389}, {227}, 8.5, C},
    {'L', "180", 1, {2239}, {3565}, {341}, {199}, 7, R},
    {'L', "Ａ：アスファルト", 1, {567}, {3623}, {1417}, {227}, 7, Lf},
    {'L', "加熱温度", 1, {900}, {3855}, {750}, {225}, 7, Lf},
    {'L', "170", 1, {2239}, {4030}, {341}, {226}, 7, R},
    {'L', "Ｕ", 1, {920}, {4035}, {195}, {165}, 7, C},
    {'L', "Ｌ", 1, {1640}, {4040}, {198}, {170}, 7, C},
    {'F', "f温度上限1", 1, {825}, {4230}, {480}, {165}, 8.5, R},
    {'F', "f温度下限1", 1, {1485}, {4230}, {480}, {165}, 8.5, R},
    {'L', "Ｂ：混合物混合温度", 1, {567}, {4474}, {1587}, {226}, 7, Lf},
    {'L', "160", 1, {2239}, {4480}, {341}, {199}, 7, R},
    {'L', "Ｕ", 1, {915}, {4675}, {195}, {165}, 7, C},
    {'L', "Ｌ", 1, {1635}, {4680}, {195}, {165}, 7, C},
    {'F', "f温度上限2", 1, {825}, {4890}, {480}, {165}, 8.5, R},
    {'F', "f温度下限2", 1, {1485}, {4890}, {480}, {165}, 8.5, R},
    {'L', "150", 1, {2239}, {4930}, {341}, {227}, 7, R},
    {'L', "Ｃ：混合物到着温度", 1, {570}, {5160}, {1590}, {225}, 7, Lf},
    {'L', "4", 1, {315}, {5355}, {165}, {165}, 8.5, C},
    {'L', "Ｕ", 1, {915}, {5385}, {195}, {165}, 7, C},
    {'L', "Ｌ", 1, {1635}, {5385}, {195}, {165}, 7, C},
    {'L', "140", 1, {2235}, {5390}, {345}, {195}, 7, R},
    {'F', "f温度上限3", 1, {825}, {5640}, {480}, {165}, 8.5, R},
    {'F', "f温度下限3", 1, {1485}, {5640}, {480}, {165}, 8.5, R},
    {'L', "130", 1, {2239}, {5850}, {341}, {227}, 7, R},
    {'L', "Ｄ：一次転圧温度", 1, {570}, {5895}, {1590}, {225}, 7, Lf},
    {'L', "Ｕ", 1, {915}, {6120}, {195}, {165}, 7, C},
    {'L', "Ｌ", 1, {1635}, {6120}, {195}, {165}, 7, C},
    {'L', "120", 1, {2239}, {6300}, {341}, {227}, 7, R},
    {'F', "f温度上限4", 1, {825}, {6315}, {480}, {165}, 8.5, R},
    {'F', "f温度下限4", 1, {1485}, {6315}, {480}, {165}, 8.5, R},
    {'L', "Ｅ：二次転圧温度", 1, {570}, {6570}, {1590}, {225}, 7, Lf},
    {'L', "110", 1, {2239}, {6750}, {341}, {227}, 7, R},
    {'L', "Ｕ", 1, {915}, {6780}, {195}, {165}, 7, C},
    {'L', "Ｌ", 1, {1635}, {6780}, {195}, {165}, 7, C},
    {'F', "f温度上限5", 1, {825}, {6990}, {480}, {165}, 8.5, R},
    {'F', "f温度下限5", 1, {1485}, {6990}, {480}, {165}, 8.5, R},
    {'L', "100", 1, {2239}, {7200}, {341}, {227}, 7, R},
    {'L', "左実線", 1, {709}, {7223}, {453}, {227}, 7, Lf},
    {'L', "右実線", 1, {709}, {7422}, {453}, {226}, 7, Lf},
    // Spread thickness.
    {'L', "敷 均 し 厚 さ", 1, {570}, {7845}, {1365}, {225}, 7, C},
    {'L', "左", 1, {2205}, {7845}, {285}, {225}, 9, C},
    {'L', "5", 1, {315}, {8100}, {165}, {165}, 8.5, C},
    {'L', "(cmで記入)", 1, {960}, {8295}, {960}, {225}, 7, R},
    {'L', "右", 1, {2205}, {8295}, {285}, {225}, 9, C},
    // Field control.
    {'L', "1) 厚さ", 1, {794}, {8697}, {680}, {227}, 7, Lf},
    {'F', "f現場厚さ設計上", 1, {2040}, {8775}, {675}, {255}, 8.5, R, false, "#0.0"},
    {'L', "設計厚さ", 1, {850}, {8924}, {766}, {227}, 7, Lf},
    {'F', "f現場厚さ設計", 1, {1100}, {9179}, {650}, {170}, 8.5, R, false, "#0.0"},
    {'L', "cm", 1, {1644}, {9179}, {255}, {170}, 7, R},
    {'F', "f現場厚さ設計0", 1, {2041}, {9225}, {680}, {256}, 8.5, R, false, "#0.0"},
    {'L', "UL", 1, {907}, {9434}, {227}, {170}, 8.5, Lf},
    {'L', "cm", 1, {1644}, {9434}, {255}, {170}, 7, R},
    {'F', "f現場厚さ上限", 1, {1100}, {9435}, {650}, {165}, 8.5, R, false, "#0.0"},
    {'F', "f現場厚さ下限", 1, {1100}, {9600}, {650}, {165}, 8.5, R, false, "#0.0"},
    {'L', "LL", 1, {907}, {9604}, {227}, {170}, 8.5, Lf},
    {'L', "cm", 1, {1644}, {9604}, {255}, {170}, 7, R},
    {'F', "f現場厚さ設計下", 1, {2041}, {9678}, {680}, {255}, 8.5, R, false, "#0.0"},
    {'L', "目盛と上下限", 1, {855}, {9855}, {1020}, {195}, 7, Lf},
    {'L', "規格値を記入", 1, {855}, {10050}, {1020}, {195}, 7, Lf},
    {'L', "以下同じ", 1, {855}, {10245}, {1020}, {195}, 7, Lf},
    {'L', "2) 密度", 1, {794}, {10511}, {680}, {227}, 7, Lf},
    {'L', "(g/cm2)", 1, {1474}, {10568}, {482}, {170}, 6, R},
    {'F', "f現場密度基準上", 1, {2041}, {10568}, {680}, {255}, 8.5, R, false, "#0.00"},
    {'L', "基準密度", 1, {855}, {10800}, {765}, {225}, 7, Lf},
    {'F', "f現場密度基準0", 1, {2041}, {11022}, {680}, {255}, 8.5, R, false, "#0.00"},
    {'F', "f現場密度基準", 1, {735}, {11130}, {750}, {195}, 8.5, R, false, "#0.000"},
    {'L', "(g/cm2)", 1, {1474}, {11163}, {482}, {170}, 6, R},
    {'F', "f現場密度基準下", 1, {2041}, {11475}, {680}, {255}, 8.5, R, false, "#0.00"},
    {'L', "設計密度", 1, {855}, {11505}, {765}, {225}, 7, Lf},
    {'L', "6", 1, {315}, {11565}, {165}, {165}, 8.5, C},
    {'F', "f現場密度設計", 1, {735}, {11820}, {750}, {165}, 8.5, R, false, "#0.000"},
    {'L', "(g/cm2)", 1, {1455}, {11820}, {495}, {165}, 6, R},
    {'L', "3) アスファルト", 1, {795}, {12330}, {1125}, {225}, 7, Lf},
    {'F', "f現場AS量決定上", 1, {2041}, {12382}, {680}, {255}, 8.5, R, false, "#0.0"},
    {'L', "量決定値", 1, {850}, {12552}, {766}, {227}, 7, Lf},
    // The three asphalt values end before 「(%)」 (from 1680 at 7 pt), not
    // under it: at 650 wide 「5.3」 ran into the bracket.
    {'F', "f現場AS量決定", 1, {1080}, {12810}, {AsphaltValueWidth}, {165}, 8.5, R, false, "#0.0"},
    {'L', "(%)", 1, {1650}, {12810}, {270}, {165}, 7, R},
    {'F', "f現場AS量決定0", 1, {2041}, {12836}, {680}, {255}, 8.5, R, false, "#0.0"},
    {'L', "UL", 1, {850}, {13063}, {227}, {170}, 8.5, Lf},
    {'F', "f現場AS量上限", 1, {1080}, {13065}, {AsphaltValueWidth}, {165}, 8.5, R, false, "#0.0"},
    {'L', "(%)", 1, {1650}, {13065}, {270}, {165}, 7, R},
    {'F', "f現場AS量決定下", 1, {2041}, {13289}, {680}, {255}, 8.5, R, false, "#0.0"},
    {'L', "LL", 1, {850}, {13340}, {227}, {170}, 8.5, Lf},
    {'F', "f現場AS量下限", 1, {1080}, {13340}, {AsphaltValueWidth}, {165}, 8.5, R, false, "#0.0"},
    {'L', "(%)", 1, {1650}, {13340}, {270}, {165}, 7, R},
    {'L', "設計値", 1, {850}, {13597}, {596}, {227}, 7, Lf},
    {'F', "f現場AS量設計", 1, {1080}, {13832}, {650}, {165}, 8.5, R, false, "#0.0"},
    {'L', "(%)", 1, {1650}, {13832}, {315}, {165}, 7, R},
    {'L', "UL", 1, {2551}, {14100}, {227}, {180}, 6, R},
    {'F', "f現場粒度上限値2500", 1, {2775}, {14100}, {480}, {180}, 6, R, false, "#0.0"},
    {'L', "4) 粒度", 1, {795}, {14220}, {510}, {180}, 6, Lf},
    {'L', "2.36mm", 1, {1425}, {14220}, {510}, {180}, 6, R},
    {'L', "決", 1, {1990}, {14220}, {225}, {225}, 7, Lf},
    {'F', "f現場粒度決定値2500", 1, {2215}, {14220}, {350}, {165}, 6, R, false, "#0.0"},
    {'L', "LL", 1, {2551}, {14290}, {227}, {180}, 6, R},
    {'F', "f現場粒度下限値2500", 1, {2775}, {14295}, {480}, {180}, 6, R, false, "#0.0"},
    {'L', "定", 1, {1990}, {14400}, {225}, {225}, 7, Lf},
    {'F', "f現場粒度上限値0074", 1, {2775}, {14475}, {480}, {180}, 6, R, false, "#0.0"},
    {'L', "UL", 1, {2551}, {14480}, {227}, {180}, 6, R},
    {'L', "0.075mm", 1, {1410}, {14550}, {525}, {165}, 6, R},
    {'F', "f現場粒度決定値0074", 1, {2215}, {14550}, {350}, {180}, 6, R, false, "#0.0"},
    {'L', "値", 1, {1990}, {14580}, {225}, {225}, 7, Lf},
    {'F', "f現場粒度下限値0074", 1, {2775}, {14655}, {480}, {180}, 6, R, false, "#0.0"},
    {'L', "LL", 1, {2551}, {14660}, {227}, {180}, 6, R},
    // Column fields, filled page by page.
    // Each station centred on its column's line (2775 + 454 k): columns 13
    // and 17, 495 wide, reach it where 480 would leave them 7 or 8 short.
    {'F', "f測点1_", 17, {2985, 3450, 3900, 4350, 4800, 5265, 5715, 6165, 6615, 7080, 7530, 7980, 8430, 8895, 9345, 9795, 10245}, {150}, {480, 480, 480, 480, 480, 480, 480, 480, 480, 480, 480, 480, 495, 480, 480, 480, 495}, {165}, 6, C},
    {'F', "f追加1_", 17, {2985, 3450, 3900, 4350, 4800, 5265, 5715, 6165, 6615, 7080, 7530, 7980, 8430, 8895, 9345, 9795, 10245}, {340}, {400}, {165}, 6, R},
    {'F', "f追加2_", 17, {2985, 3450, 3900, 4350, 4800, 5265, 5715, 6165, 6615, 7080, 7530, 7980, 8430, 8895, 9345, 9795, 10245}, {550}, {400}, {165}, 6, R},
    {'F', "f日常1_", 6, {3480, 4560, 5925, 7290, 8640, 10006}, {2265, 2265, 2265, 2265, 2265, 2263}, {510}, {195}, 6, R},
    {'F', "f日常2_", 6, {3480, 4560, 5925, 7285, 8640, 10006}, {2610, 2610, 2610, 2603, 2610, 2603}, {510}, {195}, 6, R},
    {'F', "f日常3_", 6, {3480, 4560, 5925, 7290, 8640, 10006}, {2940, 2940, 2940, 2940, 2940, 2943}, {510}, {195}, 6, R},
    {'F', "f敷均1_", 17, {3285, 3735, 4200, 4650, 5100, 5550, 6015, 6465, 6915, 7365, 7830, 8280, 8730, 9180, 9645, 10095, 10545}, {7785}, {390}, {135}, 6, Lf},
    {'F', "f敷均2_", 17, {3285, 3735, 4200, 4650, 5100, 5550, 6015, 6465, 6915, 7365, 7830, 8280, 8730, 9180, 9645, 10095, 10545}, {8010}, {390}, {135}, 6, Lf},
    {'F', "f敷均3_", 17, {3285, 3735, 4200, 4650, 5100, 5550, 6015, 6465, 6915, 7365, 7830, 8280, 8730, 9180, 9645, 10095, 10545}, {8250}, {390}, {135}, 6, Lf},
    {'F', "f敷均4_", 17, {3285, 3735, 4200, 4650, 5100, 5550, 6015, 6465, 6915, 7365, 7830, 8280, 8730, 9180, 9645, 10095, 10545}, {8475}, {390}, {135}, 6, Lf},
    {'F', "f粒度1_", 17, {3255, 3720, 4170, 4620, 5085, 5535, 6000, 6450, 6900, 7350, 7815, 8265, 8710, 9160, 9635, 10050, 10495}, {14150}, {400}, {260}, 6, R},
    {'F', "f粒度2_", 17, {3255, 3720, 4170, 4620, 5085, 5535, 6000, 6450, 6900, 7350, 7810, 8260, 8715, 9160, 9635, 10050, 10495}, {14530}, {400}, {260}, 6, R},
};

// Named lines of the detail band: name, x1, y1, x2, y2, weight.
struct NamedLine
{
    const char* name;
    double x1, y1, x2, y2;
    int weight;
};

// Four of these lines also give the drawing its measures: Detail_Format reads the left edge from
// linGraphLeft, the right edge from linGraph1Top and the height of the position band from linH2
// and linH6. The names decide in thinned() which lines lose weight, so a new name can change a
// line's thickness.
const NamedLine Lines[] = {
    {"linV1", 510, 30, 510, 14850, 1},         {"linGraphLeft", 2775, 30, 2775, 14850, 1},
    {"linH1", 255, 810, 10950, 810, 1},        {"linH2", 1984, 1044, 10950, 1044, 1},
    {"linH3", 2778, 1270, 10950, 1270, 1},     {"linH4", 1980, 1500, 10950, 1500, 1},
    {"linH5", 2775, 1725, 10950, 1725, 1},     {"linH6", 1980, 1950, 10950, 1950, 1},
    {"linV4", 1980, 810, 1980, 3220, 1},       {"Line8", 5471, 1072, 5471, 1072, 1},
    {"Line4", 255, 2175, 10950, 2175, 1},      {"linV2", 737, 2177, 737, 3220, 1},
    {"linV3", 1417, 2177, 1417, 2858, 1},      {"linV5", 2211, 2177, 2211, 3220, 1},
    {"linV6", 2551, 2177, 2551, 3220, 1},      {"linH7", 737, 2858, 1984, 2858, 1},
    {"linH8", 2205, 2520, 10950, 2520, 1},     {"linH9", 2205, 2865, 10950, 2865, 1},
    {"linGrid1", 3231, 2115, 3231, 3220, 1},   {"linGrid2", 4137, 2115, 4137, 3220, 1},
    {"linGrid3", 5499, 2115, 5499, 3220, 1},   {"linGrid4", 6861, 2115, 6861, 3220, 1},
    {"linGrid5", 8223, 2115, 8223, 3220, 1},   {"linGrid6", 9585, 2115, 9585, 3220, 1},
    {"linGraph1Top", 255, 3220, 10950, 3220, 1},
    {"linULine1", 1984, 4389, 709, 4389, 1},   {"linULine2", 1984, 5069, 709, 5069, 1},
    {"linULine3", 1984, 5806, 709, 5806, 1},   {"linULine4", 1984, 6486, 709, 6486, 1},
    {"linULine5", 1984, 7166, 709, 7166, 1},   {"linLRange", 1200, 7335, 1980, 7335, 1},
    {"linRRange", 1200, 7530, 1980, 7530, 1},  {"linGraph1Bottom", 255, 7720, 10950, 7720, 1},
    {"linV8", 1980, 7740, 1980, 14850, 1},     {"linSiki1", 2775, 7965, 10950, 7965, 1},
    {"linSiki2", 1980, 8190, 10950, 8190, 1},  {"linSiki3", 2775, 8415, 10950, 8415, 1},
    {"linGraph2Top", 255, 8640, 10950, 8640, 1}, {"linV7", 737, 8640, 737, 14857, 1},
    {"linULine6", 907, 9377, 1928, 9377, 1},   {"linULine7", 907, 9771, 1928, 9771, 1},
    {"linULine8", 907, 11362, 1928, 11362, 1}, {"linULine9", 907, 12014, 1928, 12014, 1},
    {"linULine10", 907, 13006, 1928, 13006, 1}, {"linULine11", 907, 13280, 1928, 13280, 1},
    {"linULine12", 907, 13552, 1928, 13552, 1}, {"linULine13", 907, 14000, 1928, 14000, 1},
    {"linGenba2Top", 735, 10440, 10950, 10440, 1}, {"linGenba3Top", 735, 12240, 10950, 12240, 1},
    {"linGraph2Bottom1", 735, 14040, 10950, 14040, 1},
    {"linGraph2Bottom2", 735, 14090, 10950, 14090, 1},
    {"linH10", 2211, 14470, 10950, 14470, 1},  {"linV9", 2205, 14090, 2205, 14857, 1},
    {"linV10", 2551, 14090, 2551, 14848, 1},
};

// The lines the report thins before every run (the weights are whole
// numbers: 0.5 is the thinnest line, 0.6 a line of weight 1).
bool thinned(const QString& name)
{
    static const QStringList exact = {
        "linScale8_2", "linScale8_4", "linScale8_5", "linScale8_7", "linScale8_8", "linScale8_10",
        "linScale8_11", "linScale8_13", "linScale8_14", "linScale8_16", "linScale8_17",
        "linGraph2Bottom1", "linGraph2Bottom2", "linGraphLeft", "linLRange"};
    // The stem needs a digit right after it: linV1 and linGrid3 are thinned, linGraph1Top and
    // linGenba2Top are not. The length test comes first because at() must not read past the end.
    for (const char* stem : {"linV", "linH", "linULine", "linSiki", "linGrid"})
        if (name.startsWith(QLatin1String(stem)) && name.size() > int(strlen(stem)) &&
            name.at(int(strlen(stem))).isDigit())
            return true;
    return exact.contains(name) || (name.startsWith("linScale") && name.at(8) != QLatin1Char('8'));
}

double stationNumber(const std::string& text)
{
    // Mid counts from 1, so 4 skips the three characters of "No.": "No.12" gives 12. The text has
    // to begin that way for the number to be right.
    return vb::Val(vb::Mid(text, 4));
}

// A plus distance as typed; a text that is no number (the empty text a new
// row holds) is 0.
double plus(const std::string& text)
{
    const vb::Variant v(text);
    return !text.empty() && vb::IsNumeric(v) ? vb::CDbl(v) : 0.0;
}

std::string text(const vb::Variant& v)
{
    return Mod_ValCheck::gfNullToStr(v);
}

} // namespace

rptA180::rptA180()
{
    documentName = QStringLiteral("アスファルト舗装工事品質管理表");
    buildLayout();
}

void rptA180::buildLayout()
{
    PrintWidth = 11475;
    auto& head = addSection(report::SectionType::PageHeader, QStringLiteral("PageHeader"), PageHeaderHeight);
    placeItems(head, HeaderItems);
    head.add<report::Line>(QStringLiteral("Line11"), 2041, 510, 6740, 510, 3);
    head.add<report::Line>(QStringLiteral("Line13"), 6803, 510, 8957, 510, 2);

    auto& d = addSection(report::SectionType::Detail, QStringLiteral("Detail"), 14880);
    d.add<report::Shape>(QStringLiteral("shpWaku"), QRectF(240, 20, 10725, 14850)).LineWeight = 2;
    auto& kage = d.add<report::Shape>(QStringLiteral("shpKage"), QRectF(10960, 2775, 450, 12060));
    kage.BackStyle = 1;
    kage.LineStyle = 0;
    for (const NamedLine& l : Lines) {
        auto& line = d.add<report::Line>(QString::fromUtf8(l.name), l.x1, l.y1, l.x2, l.y2, l.weight);
        if (QLatin1String(l.name) == QLatin1String("linRRange"))
            line.LineStyle = 2;
    }
    const double rows[7][2] = {{40, 135}, {753, 866}, {987, 1100}, {1214, 1327},
                               {1440, 1554}, {1667, 1781}, {1894, 2007}};
    for (int r = 1; r <= 8; ++r)
        for (int k = 1; k <= 17; ++k) {
            // These six columns of row 8 already carry linGrid1 to linGrid6, which start at 2115
            // too: column 3, for instance, comes to 3231 + 2 × 454 = 4139, beside linGrid2 at
            // 4137. Rows 1 to 7 have no gaps, and msClearDetailFields and drawPositionText count
            // on that.
            if (r == 8 && (k == 1 || k == 3 || k == 6 || k == 9 || k == 12 || k == 15))
                continue;
            const double x = (r == 1 ? 3225 : 3231) + 454.0 * (k - 1);
            const double y1 = r == 8 ? 2115 : rows[r - 1][0], y2 = r == 8 ? 2177 : rows[r - 1][1];
            d.add<report::Line>(QStringLiteral("linScale%1_%2").arg(r).arg(k), x, y1, x, y2, 1);
        }
    placeItems(d, DetailItems);
    auto& vertical = label(d, QStringLiteral("Label71"), 510, 10256, 227, 2750,
                           QStringLiteral("現　　　　　場　　　　　管　　　　　理"), 7);
    vertical.VerticalText = true;

    auto& foot = addSection(report::SectionType::PageFooter, QStringLiteral("PageFooter"), 285);
    field(foot, QStringLiteral("FooterNm"), 6015, 0, 2625, 255, {}, R, 10);
    field(foot, QStringLiteral("FooterVer"), 8685, 0, 2355, 255, {}, R, 9);
}

// Returns 0 or the first status that is not 0; a sheet without a head row ends here with 1 before
// the body is read. The recordsets have to be open before outputByMode, as the event methods read
// from them.
long rptA180::gfReportOutput(long aenmRpt, long alngSysId, long alngPageNo, long alngEdaNo)
{
    mtypSheetKey = SheetKey{alngSysId, alngPageNo, alngEdaNo};
    // 10725 + 500 = 11225 on the canvas, the x against which drawPavingPositions checks its bars
    // and the second and third temperatures.
    mlngFrameLimit = roundTwips(control<report::Shape>(QStringLiteral("shpWaku"))->Width + 500);
    for (const auto& s : sections())
        for (auto& c : s->controls())
            if (auto* line = dynamic_cast<report::Line*>(c.get()); line && thinned(c->Name()))
                line->LineWeight = 0;
    if (auto* r = control<report::Line>(QStringLiteral("linRRange")))
        r->LineWeight = 1;
    if (const long status = mfOpenHeadData())
        return status;
    if (const long status = mfOpenBodyData())
        return status;
    return outputByMode(aenmRpt);
}

long rptA180::mfOpenHeadData()
{
    if (const long status = Mod_DBIO::gfOpenRecordset(
            mrsHead, modA180::gfGetSqlAsufarutoHead(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // An empty result counts as status 1. Otherwise the recordset stays open on the head row until
    // ActiveReport_ReportStart has read it.
    return mrsHead->eof() ? 1 : 0;
}

long rptA180::mfOpenBodyData()
{
    // Positions are read into a vector because drawPavingPositions goes through the whole list for
    // each station. The station and daily recordsets stay open instead: Detail_Format reads them
    // forward once, page after page.
    Mod_DBIO::AdoRecordset rs;
    if (const long status =
            Mod_DBIO::gfOpenRecordset(rs, modA180::gfGetSqlKanriIti(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    // Every position of the page is kept, however many there are.
    mtypKanriIti.clear();
    for (; !rs->eof(); rs->MoveNext()) {
        KanriItiRecord r;
        r.始測点No = text(rs->value("始測点No"));
        r.終測点No = text(rs->value("終測点No"));
        r.始点プラス杭 = text(rs->value("始点プラス杭"));
        r.終点プラス杭 = text(rs->value("終点プラス杭"));
        r.日付 = text(rs->value("日付"));
        r.気温1 = text(rs->value("気温1"));
        r.気温2 = text(rs->value("気温2"));
        r.気温3 = text(rs->value("気温3"));
        // One character is enough: drawPavingPositions compares it with 左 and 右 and passes over
        // entries with anything else.
        r.位置 = vb::Left(text(rs->value("位置")), 1);
        mtypKanriIti.push_back(r);
    }
    Mod_DBIO::gfCloseRecordset(rs);
    // Stations are selected for the whole sheet, positions and daily rows for the key's page only.
    if (const long status =
            Mod_DBIO::gfOpenRecordset(mrsSokuten, modA180::gfGetSqlSokuten(mtypSheetKey), Mod_DBIO::gAdoCon))
        return status;
    return Mod_DBIO::gfOpenRecordset(mrsNitijo, modA180::gfGetSqlNitijo(mtypSheetKey), Mod_DBIO::gAdoCon);
}

void rptA180::setValue(const QString& name, const vb::Variant& value)
{
    // A name without a field is passed over silently, so a misspelt name shows only as a blank on
    // the page.
    if (auto* f = control<report::Field>(name))
        f->DataValue = value;
}

void rptA180::ActiveReport_DataInitialize()
{
    setUpPage("rptA180");
    for (const auto& s : sections())
        if (s->Name() != QStringLiteral("PageFooter"))
            for (auto& c : s->controls())
                if (auto* f = dynamic_cast<report::Field*>(c.get()))
                    f->DataValue = vb::Variant(std::string());
    msClearDetailFields();
}

// Runs once before the report and again for each page, so values and formats do not carry over
// from the page before. The marks are used without a test for null, which needs all 7 × 17 of them
// to exist.
void rptA180::msClearDetailFields()
{
    // The station marks a date or air temperature left out on the page
    // before stand again.
    for (int r = 1; r <= 7; ++r)
        for (int k = 1; k <= 17; ++k)
            control<report::Line>(QStringLiteral("linScale%1_%2").arg(r).arg(k))->Visible = true;
    const vb::Variant empty{std::string()};
    for (int n = 1; n <= 17; ++n)
        for (const char* stem : {"f測点1_", "f追加1_", "f追加2_", "f敷均1_", "f敷均2_", "f敷均3_", "f敷均4_",
                                 "f粒度1_", "f粒度2_"}) {
            auto* f = control<report::Field>(QString::fromUtf8(stem) + QString::number(n));
            f->DataValue = empty;
            const QString s = QString::fromUtf8(stem);
            if (s.startsWith(QStringLiteral("f敷均")) || s.startsWith(QStringLiteral("f粒度")))
                f->OutputFormat = QStringLiteral("#0.0;-#0.0");
        }
    for (int n = 1; n <= 6; ++n)
        for (const char* stem : {"f日常1_", "f日常2_", "f日常3_"}) {
            auto* f = control<report::Field>(QString::fromUtf8(stem) + QString::number(n));
            f->DataValue = empty;
            f->OutputFormat = QStringLiteral("#0.0;-#0.0");
        }
}

void rptA180::ActiveReport_ReportStart()
{
    auto head = [&](const char* column) { return mrsHead->value(column); };
    auto headText = [&](const char* column) { return vb::Variant(text(head(column))); };
    setValue(QStringLiteral("f測定者"), headText("測定者"));
    setValue(QStringLiteral("f名称"), headText("名称"));
    const char* layers[4] = {nullptr, "上　層", "基　層", "表　層"};
    if (mtypSheetKey.様式枝番号 >= 1 && mtypSheetKey.様式枝番号 <= 3)
        control<report::Label>(QStringLiteral("lblEda"))->Caption =
            QStringLiteral("（%1）").arg(QString::fromUtf8(layers[mtypSheetKey.様式枝番号]));
    setValue(QStringLiteral("f厚さ"), headText("現場厚さ設計"));
    for (int i = 1; i <= 5; ++i) {
        setValue(QStringLiteral("f温度上限%1").arg(i), headText(("温度上限" + std::to_string(i)).c_str()));
        setValue(QStringLiteral("f温度下限%1").arg(i), headText(("温度下限" + std::to_string(i)).c_str()));
    }
    // Field on the left, head column on the right. The asphalt and grading fields of the site part
    // take the 日常 columns, except 現場AS量設計, so the limit lines of the asphalt chart are the daily
    // ones as well.
    const std::pair<const char*, const char*> copies[] = {
        {"f現場厚さ設計", "現場厚さ設計"}, {"f現場厚さ上限", "現場厚さ上限"},
        {"f現場厚さ下限", "現場厚さ下限"}, {"f現場密度基準", "現場密度基準"},
        {"f現場密度設計", "現場密度設計"}, {"f現場AS量決定", "日常決定値AS量"},
        {"f現場AS量設計", "現場AS量設計"}, {"f現場AS量上限", "日常上限値AS量"},
        {"f現場AS量下限", "日常下限値AS量"}, {"f現場粒度決定値2500", "日常決定値2500"},
        {"f現場粒度決定値0074", "日常決定値0074"}, {"f現場粒度上限値2500", "日常上限値2500"},
        {"f現場粒度上限値0074", "日常上限値0074"}, {"f現場粒度下限値2500", "日常下限値2500"},
        {"f現場粒度下限値0074", "日常下限値0074"}, {"f日常決定値2500", "日常決定値2500"},
        {"f日常決定値0074", "日常決定値0074"}, {"f日常決定値AS量", "日常決定値AS量"},
        {"f日常上限値2500", "日常上限値2500"}, {"f日常上限値0074", "日常上限値0074"},
        {"f日常上限値AS量", "日常上限値AS量"}, {"f日常下限値2500", "日常下限値2500"},
        {"f日常下限値0074", "日常下限値0074"}, {"f日常下限値AS量", "日常下限値AS量"}};
    for (const auto& [fieldName, column] : copies)
        setValue(QString::fromUtf8(fieldName), headText(column));

    // The chart scales: thickness and density around their value cut to one
    // decimal (toward zero), the asphalt content around its value.
    struct Scale
    {
        const char* column;
        const char* stem;
        double step;
        bool truncate;
    } scales[3] = {{"現場厚さ設計", "f現場厚さ設計", 1, true},
                   {"現場密度基準", "f現場密度基準", 0.1, true},
                   {"日常決定値AS量", "f現場AS量決定", 1, false}};
    for (int i = 0; i < 3; ++i) {
        const vb::Variant v = head(scales[i].column);
        // A missing or non-numeric head value sets no scale; Detail_Format plots a chart's values
        // only where its maximum lies above its minimum.
        if (v.isNull() || !vb::IsNumeric(v))
            continue;
        double c = vb::CDbl(v);
        // The inner rounding to six decimals takes out binary noise before the cut: a product of
        // 22.9999999999 counts as 23 and not as 22. A density of 2.35 gives 23.5, then 23, then
        // 2.3.
        if (scales[i].truncate)
            c = std::trunc(std::round(c * 10 * 1e6) / 1e6) / 10; // 5.06 → 5.0, −1.25 → −1.2
        const QString stem = QString::fromUtf8(scales[i].stem);
        // The axis prints the middle and one step to each side, while the scale runs two steps
        // each way. Density 2.3 prints 2.2, 2.3 and 2.4 on a scale from 2.1 to 2.5; thickness 5.0
        // prints 4, 5 and 6 on one from 3 to 7. The four steps fill 1800 twips, 450 each, which is
        // the spacing of the grid lines.
        setValue(stem + QStringLiteral("0"), vb::Variant(c));
        setValue(stem + QStringLiteral("上"), vb::Variant(c + scales[i].step));
        setValue(stem + QStringLiteral("下"), vb::Variant(c - scales[i].step));
        mdblScaleMax[i] = c + 2 * scales[i].step;
        mdblScaleMin[i] = c - 2 * scales[i].step;
    }
    Mod_DBIO::gfCloseRecordset(mrsHead);
}

void rptA180::ActiveReport_FetchData(bool& eof)
{
    // Both recordsets must be used up: daily rows beyond the sixth of a page still bring further
    // pages after the last station. Detail_Format moves at least one of the two forward on each
    // run, which is what brings the report to its end.
    eof = mrsSokuten->eof() && mrsNitijo->eof();
}

// ---------------------------------------------------------------- drawing

namespace {

struct SiteChart
{
    long top, bottom;
    double factor;
    const char* pattern;
};

// The factor makes one scale unit 0.1 for thickness and asphalt and 0.01 for density. Each chart
// is 1800 high over 40 units, so all three come to 45 twips a unit.
const SiteChart SiteCharts[3] = {
    {8640, 10440, 10, "###0.00"}, {10440, 12240, 100, "###0.000"}, {12240, 14040, 10, "###0.00"}};

// Fields with the upper and lower limit of each chart; density has none and takes its lines from
// the base density in Detail_Format.
const char* const SiteLimits[3][2] = {
    {"f現場厚さ上限", "f現場厚さ下限"}, {nullptr, nullptr}, {"f現場AS量上限", "f現場AS量下限"}};

} // namespace

// Draws one page in a fixed order: measures, grid, limit lines, then the clearing of the column
// fields, the daily rows and the stations from left to right. The clearing has to come before the
// stations, because it shows again the marks that drawPositionText hides and empties the fields
// about to be filled.
void rptA180::Detail_Format()
{
    report::PageCanvas& canvas = Canvas();
    auto lineAt = [&](const char* name) { return control<report::Line>(QString::fromUtf8(name)); };
    m_top = roundTwips(PageHeaderHeight + TopMargin);
    m_xl = roundTwips(lineAt("linGraphLeft")->X1);
    m_xr = roundTwips(lineAt("linGraph1Top")->X2);
    // (10950 − 2775) / 18 gives 454 twips a column, and a twentieth of it, 23 twips, stands for
    // one unit of a plus distance, so 20 units are about one column.
    m_w = roundTwips(double(m_xr - m_xl) / 18);
    m_m = roundTwips(double(m_w) / 20);
    m_bp = roundTwips(lineAt("linH2")->Y1);
    m_hp = roundTwips(lineAt("linH6")->Y1) - m_bp;
    // The first page leaves column 1 free. Later pages start in it, with the station that the page
    // before drew as its look-ahead.
    const long firstColumn = pageNumber() <= 1 ? 2 : 1;

    // Grid lines.
    family::drawHorizontalLines(canvas, 9, 2636 + LeftOffset, m_xr + LeftOffset, TempBottom, 450, m_top);
    for (const SiteChart& c : SiteCharts)
        family::drawHorizontalLines(canvas, 3, 1980 + LeftOffset, m_xr + LeftOffset, c.bottom, 450, m_top);
    family::drawVerticalLines(canvas, 18, TempTop, 14850, m_xl + LeftOffset, m_w, m_top);

    // Limit lines of the head values, inside each chart's scale only.
    long scales[3];
    // Twips per scale unit, for example 1800 / (7 − 3) / 10 = 45 for a thickness of 5. Without a
    // maximum above the minimum the result is 0, which avoids the division here and keeps drawSite
    // from being called below.
    for (int i = 0; i < 3; ++i) {
        const SiteChart& c = SiteCharts[i];
        scales[i] = mdblScaleMax[i] > mdblScaleMin[i]
                        ? roundTwips(double(c.bottom - c.top) / (mdblScaleMax[i] - mdblScaleMin[i]) / c.factor)
                        : 0;
    }
    // Reads the field, not the head recordset, which is closed by now. An untyped limit is an
    // empty text there and draws no line.
    auto limit = [&](int chart, const char* fieldName, double scaleBy, int style, const QColor& color) {
        const vb::Variant v = control<report::Field>(QString::fromUtf8(fieldName))->DataValue;
        if (v.isNull() || !vb::IsNumeric(v) || text(v).empty())
            return;
        family::drawLimitLine(canvas, vb::CDbl(v) * scaleBy, m_xl + LeftOffset, m_xr + LeftOffset,
                              mdblScaleMax[chart], mdblScaleMin[chart], SiteCharts[chart].bottom,
                              scales[chart], SiteCharts[chart].factor, m_top, style, color);
    };
    limit(0, SiteLimits[0][0], 1, 5, Qt::red);
    limit(0, SiteLimits[0][1], 1, 5, Qt::red);
    limit(1, "f現場密度基準", 1, 3, Qt::black);
    // Density has no typed limit; its red line stands at 94 percent of the base, 2.209 for a base
    // of 2.35.
    limit(1, "f現場密度基準", 0.94, 5, Qt::red);
    limit(2, SiteLimits[2][0], 1, 5, Qt::red);
    limit(2, SiteLimits[2][1], 1, 5, Qt::red);

    // Comes before the first point is drawn: drawTemperature and drawSite tell a page's first
    // point by pagePoints being 0.
    for (auto& s : m_series)
        s.newPage();
    msClearDetailFields();

    // The next six daily rows.
    for (int i = 1; i <= 6 && !mrsNitijo->eof(); ++i, mrsNitijo->MoveNext())
        for (int k = 1; k <= 3; ++k)
            setValue(QStringLiteral("f日常%1_%2").arg(k).arg(i),
                     vb::Variant(text(mrsNitijo->value(("日常" + std::to_string(k)).c_str()))));

    // The stations of the page, then the next one as the look-ahead column.
    long k = firstColumn;
    // Column k has its line k × 454 right of the left edge: column 1 at 3729 on the canvas, column
    // 18, the look-ahead, at 11447, close to the right edge.
    long x = m_xl + LeftOffset + k * m_w;
    while (!mrsSokuten->eof()) {
        // Seventeen columns carry fields. One further station is drawn without them so that curves
        // and bars reach the right edge. Of 40 stations page 1 takes 16, page 2 the next 17 and
        // page 3 the last 7.
        const bool lookAhead = k > 17;
        const std::string station = text(mrsSokuten->value("測点1"));
        if (!lookAhead) {
            setValue(QStringLiteral("f測点1_%1").arg(k), vb::Variant(station));
            for (int j = 1; j <= 4; ++j)
                setValue(QStringLiteral("f敷均%1_%2").arg(j).arg(k),
                         vb::Variant(text(mrsSokuten->value(("敷均" + std::to_string(j)).c_str()))));
            for (int j = 1; j <= 2; ++j)
                setValue(QStringLiteral("f粒度%1_%2").arg(j).arg(k),
                         vb::Variant(text(mrsSokuten->value(("粒度" + std::to_string(j)).c_str()))));
        }
        // A station owns the stretch to its left, so the start handed over lies one column before
        // x.
        drawPavingPositions(station, x - m_w, m_bp + m_top, m_w, m_hp, m_m);
        for (int s = 0; s < 10; ++s) {
            const std::string column = s < 5 ? "温度" + std::to_string(s + 1) : "温度R" + std::to_string(s - 4);
            drawTemperature(s, mrsSokuten->value(column), x, lookAhead);
        }
        const vb::Variant plusText = mrsSokuten->value("現場_測点2");
        const std::string plusStake = text(plusText);
        // The site tests stand past their station by the plus distance, rounded to a whole unit
        // first: 5 gives 5 × 23 = 115 twips. An empty or non-numeric text leaves them on the
        // station's line.
        const long siteX = !plusStake.empty() && vb::IsNumeric(vb::Variant(plusStake))
                               ? x + m_m * roundTwips(vb::CDbl(vb::Variant(plusStake)))
                               : x;
        const std::string position = text(mrsSokuten->value("位置"));
        const char* siteColumns[3] = {"厚さ", "密度", "AS量"};
        for (int s = 0; s < 3; ++s)
            if (scales[s] != 0) // a chart without a scale plots nothing
                drawSite(10 + s, mrsSokuten->value(siteColumns[s]), siteX, station, plusStake, position);
        x += m_w;
        // Leaving before MoveNext keeps the look-ahead station current, so the next page begins
        // with it in column 1. Moving on here would lose its fields.
        if (lookAhead)
            break;
        mrsSokuten->MoveNext();
        ++k;
    }

    // The letters of the right-side curves at their last points.
    canvas.Font = report::FontSpec{QStringLiteral("ＭＳ 明朝"), 8};
    canvas.ForeColor = Qt::black;
    // Only curves with a point on this page get a letter, at the height of the last stored point;
    // the look-ahead point is not stored. A height outside the band would put the letter into
    // another part of the page.
    for (int s = 5; s < 10; ++s)
        if (m_series[s].pagePoints > 0 && m_series[s].lastY >= TempTop && m_series[s].lastY <= TempBottom)
            canvas.DrawTextAt(QString::fromUtf8(Letters[s]), roundTwips(m_xr - m_w / 2.0 + 500 + 30),
                              m_series[s].lastY + m_top - 80);
}

void rptA180::drawTemperature(int s, const vb::Variant& v, long x, bool lookAhead)
{
    // A missing reading leaves no trace in the series, so the next reading is joined straight to
    // the last one present.
    if (v.isNull() || text(v).empty())
        return;
    report::PageCanvas& canvas = Canvas();
    family::ChartSeries& series = m_series[s];
    const family::ChartBand band{TempTop, TempBottom, m_top};
    const int style = s < 5 ? 1 : 3;
    // 45 twips a degree above 90: 150 degrees lie 60 × 45 = 2700 above 7720, at 5020. The height
    // counts from the section's top; m_top is added when drawing.
    const long y = Mod_Chart::gfValueToChartPos(vb::CDbl(v), TempScale, TempBottom, TempMinimum);
    canvas.ForeColor = Qt::black;
    if (series.pagePoints == 0) {
        if (band.contains(y)) {
            // Left curves carry their letter at the first point of the page, right ones at the
            // last, so the two sets keep to opposite edges. Taking 80 off centres the 8 point
            // text, 160 twips high, on the point.
            if (s < 5) {
                canvas.Font = report::FontSpec{QStringLiteral("ＭＳ 明朝"), 8};
                canvas.DrawTextAt(QString::fromUtf8(Letters[s]),
                                  roundTwips(m_w / 2.0 + m_xl + 500 - 150), y - 80 + m_top);
            }
            family::setChartPen(canvas, 1, 2);
            family::drawDot(canvas, x, y + m_top);
        }
        // The curve runs on from the previous page's last point, moved to the
        // left edge; a curve without an earlier point starts here.
        if (pageNumber() > 1 && series.hasPoint)
            family::drawClippedLine(canvas, band, series.lastX - 17 * m_w, series.lastY, x, y, style, 1);
    } else {
        // The line is clipped to the band, so X2 still equals x only if the new point itself lies
        // inside; a point outside gets a line up to the edge and no dot.
        const auto seg = family::drawClippedLine(canvas, band, series.lastX, series.lastY, x, y, style, 1);
        if (seg.Visible && seg.X2 == x) {
            family::setChartPen(canvas, 1, 2);
            family::drawDot(canvas, seg.X2, seg.Y2 + m_top);
        }
    }
    // The look-ahead point must not be stored: lastX has to stay in the columns of this page, so
    // that taking off 17 columns puts a point of column 17 on the left edge of the next page. The
    // same stretch is then drawn twice, at the end of one page and at the start of the next.
    if (!lookAhead)
        series.store(x, y);
    ++series.pagePoints;
}

// Plots one thickness, density or asphalt value for series 10 to 12. Unlike the temperatures these
// curves are not joined across pages: the look-ahead point closes the page at the right, and the
// next page begins afresh with that station. Needs a chart with a scale, since it divides by its
// range.
void rptA180::drawSite(int s, const vb::Variant& v, long siteX, const std::string& station,
                       const std::string& plusStake, const std::string& position)
{
    if (v.isNull() || text(v).empty())
        return;
    report::PageCanvas& canvas = Canvas();
    const int chart = s - 10;
    const SiteChart& c = SiteCharts[chart];
    // Same formula as in Detail_Format, so that values and limit lines share one scale.
    const long scale = roundTwips(double(c.bottom - c.top) / (mdblScaleMax[chart] - mdblScaleMin[chart]) / c.factor);
    family::ChartSeries& series = m_series[s];
    const family::ChartBand band{c.top, c.bottom, m_top};
    const double value = vb::CDbl(v);
    // Value and minimum both go in as scale units: a thickness of 5.4 on a scale from 3 is 54 − 30
    // = 24 units, 24 × 45 = 1080 above 10440, at 9360.
    const long y = Mod_Chart::gfValueToChartPos(value * c.factor, scale, c.bottom, mdblScaleMin[chart] * c.factor);
    auto valueText = [&](long px, long py) {
        canvas.Font = report::FontSpec{QStringLiteral("ＭＳ 明朝"), 7};
        canvas.ForeColor = Qt::black;
        canvas.DrawTextAt(QString::fromStdString(vb::Format(vb::Variant(value), c.pattern)), px - 340,
                          py + m_top - 170);
    };
    auto marker = [&](long px, long py) {
        family::setChartPen(canvas, 1, 5);
        family::drawDot(canvas, px, py + m_top);
    };
    canvas.ForeColor = Qt::black;
    if (series.pagePoints == 0) {
        if (band.contains(y)) {
            marker(siteX, y);
            // The position mark hangs on the thickness value: a test without a thickness, or with
            // one outside the scale, leaves no mark in the position band.
            if (chart == 0)
                drawPositionMark(siteX, station, plusStake, position);
            valueText(siteX, y);
        }
    } else if (chart == 0) {
        // gfClipChartLine takes both heights before both x values. For thickness the line is drawn
        // only once its end is known to be visible; the other two charts draw the visible part in
        // any case.
        const auto seg = Mod_Chart::gfClipChartLine(series.lastY, y, series.lastX, siteX, c.top, c.bottom);
        if (seg.Visible && seg.X2 == siteX) {
            marker(seg.X2, seg.Y2);
            family::drawClippedLine(canvas, band, series.lastX, series.lastY, siteX, y, 1, 0);
            drawPositionMark(siteX, station, plusStake, position);
            valueText(siteX, y);
        }
    } else {
        const auto seg = family::drawClippedLine(canvas, band, series.lastX, series.lastY, siteX, y, 1, 0);
        if (seg.Visible && seg.X2 == siteX) {
            marker(seg.X2, seg.Y2);
            valueText(siteX, y);
        }
    }
    // Stored even when it lies outside the band, so that the next line leaves from the true point
    // and is clipped on its way in.
    series.store(siteX, y);
    ++series.pagePoints;
}

void rptA180::drawPositionMark(long siteX, const std::string& station, const std::string& plusStake,
                               const std::string& position)
{
    report::PageCanvas& canvas = Canvas();
    // Middle of the position band on the canvas, 453 + 1044 + 955 = 2452; left and right marks
    // stand a quarter of the band above and below it, and a side other than 左, 中 or 右 draws
    // nothing.
    const double c = roundTwips(m_hp / 2.0 + m_bp + m_top);
    const std::string side = vb::Left(position, 1);
    long w = 0;
    std::string suffix;
    if (side == "左")
        w = roundTwips(c - m_hp / 4.0 - 10), suffix = " L)";
    else if (side == "中")
        w = roundTwips(c - 10), suffix = " C)";
    else if (side == "右")
        w = roundTwips(c + m_hp / 4.0 - 10), suffix = " R)";
    else
        return;
    family::setChartPen(canvas, 1, 1);
    canvas.DrawEllipse(roundTwips(siteX - 7.5 - 30), w - 30, 90, 90);
    canvas.DrawEllipse(roundTwips(siteX - 7.5 - 8), w - 8, 45, 45);
    canvas.Font = report::FontSpec{QStringLiteral("ＭＳ 明朝"), 6};
    // "No.12" with "+5" on the left side reads (12+5 L); the plus text goes in as typed, with no
    // sign added.
    canvas.DrawTextAt(QString::fromStdString("(" + modA180Check::gfGetTextAfterDot(station) + plusStake + suffix),
                      roundTwips(siteX - 7.5 + 30), w + 20);
}

// A date or air temperature of the paving positions, written at its place
// over the station heading's rows: a date runs wider than a station column,
// so the column marks it would stand on are left out where it is written and
// the text reads clear of them.
void rptA180::drawPositionText(const QString& text, long left, long top)
{
    report::PageCanvas& canvas = Canvas();
    canvas.DrawTextAt(text, left, top);
    const double keep = report::kTextClearance + 20;
    const QRectF ink = QRectF(left, top, canvas.TextWidth(text), canvas.TextHeight(text))
                           .adjusted(-keep, -keep, keep, keep);
    for (int r = 1; r <= 7; ++r)
        for (int k = 1; k <= 17; ++k) {
            auto* tick = control<report::Line>(QStringLiteral("linScale%1_%2").arg(r).arg(k));
            // Marks are kept in section measures and the text in canvas ones, so the mark is moved
            // by LeftOffset and m_top before the two are compared.
            const double x = tick->X1 + LeftOffset;
            const double y1 = std::min(tick->Y1, tick->Y2) + m_top, y2 = std::max(tick->Y1, tick->Y2) + m_top;
            if (x >= ink.left() && x <= ink.right() && y2 >= ink.top() && y1 <= ink.bottom())
                tick->Visible = false;
        }
}

// Goes through all positions for one station. A position from No.3 to No.8 gets its date and first
// temperature at station 3 and one piece of bar at each of stations 4 to 8, every piece covering
// the column to the station's left. The start a is therefore the line of the column before.
void rptA180::drawPavingPositions(const std::string& stationText, long a, long b, long w, long hp, long m)
{
    report::PageCanvas& canvas = Canvas();
    const double station = stationNumber(stationText);
    const long h = roundTwips(hp / 8.0);
    for (const KanriItiRecord& e : mtypKanriIti) {
        // An entry without a side or stations, or with another side, is
        // passed over; the entries after it still draw.
        if (e.位置 != "左" && e.位置 != "右")
            continue;
        if (e.始測点No.empty() || e.終測点No.empty())
            continue;
        const int lane = e.位置 == "左" ? 1 : 2;
        // The left lane hangs at the top of the band, the right one stands on its bottom edge;
        // both are an eighth of it high, 113 of 906 twips. The temperatures go outside the band,
        // above it for left and below it for right.
        const long barTop = lane == 1 ? b : b + hp - h;
        const long u = lane == 1 ? roundTwips(b + hp / 4.0 + 45) : roundTwips(b + 3.0 * hp / 4 - 185);
        const long t = lane == 1 ? b - 150 : roundTwips(b + 3.0 * hp / 4 + 240);
        const double s = stationNumber(e.始測点No), en = stationNumber(e.終測点No);
        // An entry needs at least two stations: one with a single station or a reversed range is
        // passed over.
        if (en <= s)
            continue;
        long o = 0;
        canvas.Font = report::FontSpec{QStringLiteral("ＭＳ 明朝"), 7};
        canvas.ForeColor = Qt::black;
        if (s < station && station <= en) {
            BarCarry& carry = mtypBarCarry[lane];
            if (carry.lane && carry.offset > 0) {
                o = -carry.offset;
                carry = BarCarry{};
            }
            // The first piece begins past the start station by its plus distance: 5 gives 5 × 23 =
            // 115 twips when nothing is carried.
            if (station == s + 1)
                o = roundTwips(m * plus(e.始点プラス杭) + o);
            const long u2 = stationText == e.終測点No ? roundTwips(m * plus(e.終点プラス杭) - o) : 0;
            family::setChartPen(canvas, 1, 0);
            canvas.BackColor = QColor(157, 157, 157);
            long width = w + u2 - o;
            if (a + o + w + u2 > mlngFrameLimit) {
                carry = BarCarry{o, lane};
                width = w - o;
            }
            // Two passes over the same rectangle, first the grey area and then the outline alone.
            canvas.FillShapes = true;
            canvas.PenStyle = 0;
            canvas.DrawRect(a + o, barTop, width, h);
            canvas.FillShapes = false;
            canvas.PenStyle = 1;
            canvas.DrawRect(a + o, barTop, width, h);
        } else if (station == s) {
            // The 450 added in the texts below is about one column and brings them from a to the
            // station's own line.
            o = roundTwips(m * plus(e.始点プラス杭));
            const vb::Variant date(e.日付);
            if (!e.日付.empty() && vb::IsDate(date))
                drawPositionText(QString::fromStdString(vb::Format(vb::Variant(vb::CDate(date)), "gee.m.d")),
                                 a + 450 + o, u);
            if (!e.気温1.empty())
                drawPositionText(QString::fromStdString(e.気温1 + "℃"), a + 450 + o, t);
        }
        // From 3 to 8 the middle is 3 + floor(2.5) = 5, so the second temperature stands at
        // station 5 and the third at 8. In the look-ahead column a + 450 comes to 10993 + 450 =
        // 11443, beyond the limit of 11225: the second temperature then waits for the next page,
        // where the station has column 1.
        const double mid = s + std::floor((en - s) / 2);
        if (station == mid && !e.気温2.empty() && a + 450 + o <= mlngFrameLimit)
            drawPositionText(QString::fromStdString(e.気温2 + "℃"), a + 450 + o, t);
        else if (station == en && !e.気温3.empty() && a + o <= mlngFrameLimit)
            drawPositionText(QString::fromStdString(e.気温3 + "℃"), a + o, t);
    }
}
