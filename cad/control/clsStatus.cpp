/*
 * Turns the state of the root object into the texts of the status bar, and shares the bar's width
 * among its panels. gsInformationIndication drives the text side: it collects mode, paper, scale,
 * grid, snap, zoom, figure count and file name, and puts each into the panel found by its key. The
 * mode text pairs the input mode with a submode, whose code table depends on that input mode.
 * fitPanelWidths stands apart and works on the numbers passed to it alone.
 */
#include "control/clsStatus.h"

#include "api/CadRoot.h"
#include "api/Convert.h"
#include "api/EngineObject.h"
#include "control/mod_File.h"
#include "store/clsDataBase.h"
#include "vb/Format.h"
#include "vb/Variant.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cadcontrol {

namespace {

using Names = std::initializer_list<std::pair<int, const char*>>;

// A linear search; a code missing from the table gives an empty text, so an unknown mode shows as
// blank instead of failing.
std::string nameOf(Names names, int value)
{
    for (const auto& [code, text] : names)
        if (code == value)
            return text;
    return {};
}

// Numbers as Str writes them: a blank before a value that is not negative.
std::string numberText(long v) { return (v >= 0 ? " " : "") + std::to_string(v); }

} // namespace

// Panels count from 1, so 0 is free to mean an unknown key.
int clsStatus::panelOf(const std::string& key)
{
    for (int i = 0; i < static_cast<int>(std::size(kPanelKeys)); ++i)
        if (key == kPanelKeys[i])
            return i + 1;
    return 0;
}

// Returns one width per design entry. With enough room each panel gets the larger of design and
// text; with too little, just its text, even if the sum then exceeds room. In between, the spare
// room is shared in proportion. Design {100, 50}, needed {60, 70} and room 150: wanted is {100,
// 70}, spare 20, growth 40, so the first panel gains 40 * 20 / 40 = 20 and the result is {80, 70}.
std::vector<int> clsStatus::fitPanelWidths(int room, const std::vector<int>& design, const std::vector<int>& needed)
{
    // A text longer than its panel's design (the zoom of a far drawing,
    // 「画面:15928403%」) widens its panel: it was cut at the design width.
    std::vector<int> wanted(design.size()), widths(design.size());
    long long full = 0, least = 0;
    for (std::size_t i = 0; i < design.size(); ++i) {
        // A missing entry in needed counts as a text of width 0.
        const int text = i < needed.size() ? needed[i] : 0;
        wanted[i] = std::max(design[i], text);
        widths[i] = text;
        full += wanted[i];
        least += widths[i];
    }
    // The order of these two tests matters: past them, least < room < full holds, so growth is
    // above zero and can be divided by, and spare is smaller than growth.
    if (room >= full)
        return wanted;
    if (room <= least)
        return widths;
    // What is left after every text, shared by what each panel may still grow.
    const long long spare = room - least, growth = full - least;
    long long given = 0;
    for (std::size_t i = 0; i < design.size(); ++i) {
        // Multiplied before dividing, in 64 bits, so the share is cut only once. Since spare is
        // below growth, no panel passes its wanted width.
        const long long add = (wanted[i] - widths[i]) * spare / growth;
        widths[i] += static_cast<int>(add);
        given += add;
    }
    // Rounding leaves a few units: the panels that can take them do.
    for (std::size_t i = 0; given < spare && i < design.size(); ++i)
        if (widths[i] < wanted[i])
            ++widths[i], ++given;
    return widths;
}

std::string clsStatus::strInputMode() const
{
    return nameOf({{-1, "無し"}, {1, "選択"}, {2, "作図"}, {3, "編集"}, {4, "画面"}, {5, "部品"}, {6, "ツール"}},
                  m_root->intInputmode());
}

std::string clsStatus::strSubMode() const
{
    // The cases follow the codes of strInputMode. With -1 or an unknown mode the submode stays
    // empty.
    switch (m_root->intInputmode()) {
    case 1: return strSeleMode();
    case 2: return strMakeMode();
    case 3: return strEditMode();
    case 4: return strDispMode();
    case 5: return strPartMode();
    case 6: return strToolMode();
    default: return {};
    }
}

std::string clsStatus::strMakeMode() const
{
    // Reads intCurSubMode, where the other submode texts ask intSubMode with their own input mode
    // number.
    return nameOf({{-1, "無し"},    {1, "マーカー"},  {101, "直線"},     {111, "連続線"},    {201, "多角形"},
                   {202, "四角形"}, {203, "三角形"},  {301, "円"},       {302, "円弧"},      {303, "扇"},
                   {401, "楕円"},   {402, "楕円弧"},  {403, "楕円扇"},   {501, "文字"},      {601, "寸法線"},
                   {602, "引出寸法線"}, {1001, "画像参照"}, {1101, "ＤＢ参照"}},
                  m_root->intCurSubMode());
}

std::string clsStatus::strSeleMode() const
{
    std::string text = nameOf({{-1, "無し"}, {1, "点"}, {11, "部分矩形"}, {10, "完全矩形"}, {100, "自動(完全)"},
                               {101, "自動(部分)"}},
                              m_root->intSubMode(1));
    // A selection limited to figure kinds says so.
    if (const auto* select = dynamic_cast<const cadapi::SelectionFilterSource*>(
            m_root->commandOwner(cadapi::SlotSelectFigure)))
        if (select->intSelFigure(0) == 0)
            text += "-図形指定";
    return text;
}

std::string clsStatus::strEditMode() const
{
    return nameOf({{-1, "無し"},
                   {1, "カット"},
                   {11, "コピー"},
                   {21, "ﾍﾟｰｽﾄ"},
                   {101, "移動"},
                   {102, "移動(位置指定)"},
                   {103, "移動(数値指定)"},
                   {201, "回転"},
                   {202, "左90度回転"},
                   {203, "右90度回転"},
                   {204, "180度回転"},
                   {205, "回転(位置指定)"},
                   {206, "回転(数値指定)"},
                   {301, "反転"},
                   {302, "左右反転"},
                   {303, "上下反転"},
                   {401, "拡大縮小"},
                   {402, "拡大縮小(中心)"},
                   {403, "拡大縮小(位置指定)"},
                   {404, "拡大縮小(数値指定)"},
                   {412, "拡大縮小(左下基点)"},
                   {413, "拡大縮小(右下基点)"},
                   {414, "拡大縮小(左上基点)"},
                   {415, "拡大縮小(右上基点)"},
                   {416, "拡大縮小(上中基点)"},
                   {417, "拡大縮小(下中基点)"},
                   {418, "拡大縮小(左横基点)"},
                   {419, "拡大縮小(右横基点)"},
                   {501, "文字"},
                   {701, "キー項目設定"},
                   {712, "グループ化"},
                   {713, "グループ解除"}},
                  m_root->intSubMode(3));
}

std::string clsStatus::strDispMode() const
{
    // This table has no entry for -1, so that code gives an empty text here.
    return nameOf({{1, "ズーム"}, {2, "拡大"}, {3, "縮小"}, {6, "任意倍率"}, {7, "前画面"}, {4, "範囲拡大"},
                   {5, "範囲縮小"}, {61, "全図形"}, {12, "左移動"}, {13, "右移動"}, {14, "上移動"},
                   {15, "下移動"}, {16, "中心移動"}, {62, "紙全体"}},
                  m_root->intSubMode(4));
}

std::string clsStatus::strPartMode() const
{
    return nameOf({{-1, "無し"}, {1, "引用"}, {2, "登録"}, {11, "引用　２"}}, m_root->intSubMode(5));
}

std::string clsStatus::strToolMode() const
{
    return nameOf({{-1, "無し"}, {1, "GRID"}, {2, "SNAP"}, {4, "LAYER"}, {3, "SCALE"}, {5, "PAPER"}},
                  m_root->intSubMode(6));
}

std::string clsStatus::strPaperName() const
{
    const cadapi::Convert* convert = m_root->clsConvert();
    if (!convert)
        return {};
    // The code is 200 * orientation + 100 * family + size. 304 gives orientation 1, family 1 and
    // size 4, so "B4縦"; 3 gives "A3横".
    const int code = convert->PaperType();
    const int orientation = code / 200;      // 0 landscape, 1 portrait
    const int family = (code % 200) / 100;   // 0 A sizes, 1 B sizes
    const int size = code % 100;
    // Negative codes need their own test: -50 divides to orientation 0 and leaves size -50, which
    // passes the upper limits. A sizes run to 7, B sizes to 6.
    if (code < 0 || orientation > 1 || size > (family == 0 ? 7 : 6))
        return {};
    return std::string(family == 0 ? "A" : "B") + std::to_string(size) + (orientation == 0 ? "横" : "縦");
}

// Width of the base window over that of the current one, in percent: a base of 400 and a view of
// 100 give 400. The heights are fetched but do not count.
std::string clsStatus::strZoomRate() const
{
    cadapi::Convert* convert = m_root->clsConvert();
    double bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    convert->gsGetBaseWindowPort(bx1, by1, bx2, by2);
    convert->gsGetWindowPort(x1, y1, x2, y2);
    // A view of no width would divide by zero; the text is empty instead.
    if (x2 - x1 == 0)
        return {};
    return vb::Format(vb::Variant((bx2 - bx1) / (x2 - x1) * 100.0), "#####");
}

void clsStatus::gsInformationIndication()
{
    cadapi::StatusBarHost* bar = m_root ? m_root->objStatusBar() : nullptr;
    if (!bar)
        return;
    auto put = [bar](const char* key, const std::string& text) { bar->setPanelText(panelOf(key), text); };
    put("Mode", strInputMode() + "：" + strSubMode());
    // For CadType 1000 the paper panel is not written and keeps whatever text it had.
    if (m_root->CadType() != 1000)
        put("Paper", "用紙：" + strPaperName());
    cadapi::Convert* convert = m_root->clsConvert();
    // numberText puts a blank before the figure, so a rate of 50 reads "1/ 50".
    put("Scale", "縮尺：1/" + numberText(convert->intScaleRate()));
    // Floor drops the fraction of the grid pitch: 2.7 shows as 2.
    put("Grid", "ｸﾞﾘｯﾄﾞ：" + numberText(static_cast<long>(std::floor(convert->dblGridX()))));
    put("Snap", "ｽﾅｯﾌﾟ：" + (convert->Snap() != 0 ? "1/" + numberText(convert->intSnapX()) : std::string("off")));
    put("Zoom", "画面:" + strZoomRate() + "%");
    put("Count", "要素:" + numberText(m_root->dataBase().FigureCount()));
    const auto* file = dynamic_cast<const cadapi::FileNameSource*>(m_root->commandOwner(cadapi::SlotFile));
    // An owner of the file slot that offers no file name clears the panel, so an old name does not
    // stay on display.
    put("File", file ? mod_File::gfGetFileNamePart(file->FileName()) : std::string());
}

} // namespace cadcontrol
