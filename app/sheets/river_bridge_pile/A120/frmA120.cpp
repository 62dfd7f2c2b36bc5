#include "sheets/river_bridge_pile/A120/frmA120.h"

#include "sheets/river_bridge_pile/A120/rptA120.h"
#include "sheets/family/PrintCuts.h"

#include "sheets/river_bridge_pile/A120/DamFigure.h"
#include "sheets/river_bridge_pile/A120/modA120.h"
#include "sheets/river_bridge_pile/A120/modA120Check.h"

#include <array>
#include <string>

namespace {

heightsheet::FormSpec spec()
{
    heightsheet::FormSpec s;
    s.formName = "frmA120";
    s.title = "出 来 形 管 理 表";
    s.gridName = "sprBody";
    s.grids = {{modA120::BodyRows, modA120::gfGetSqlBody}};
    s.sqlHead = modA120::gfGetSqlHead;
    s.getKijun = modA120Check::gfGetKijyunA120;
    s.check = modA120Check::gfCheckKikakuA120;
    s.figure = modA120::paintDam;
    s.figureSize = QSize(760, 600);
    s.titleCombo = true;
    s.titleSlot = modA120::TitleSlot;
    // The slope boxes keep their names and columns for the program's life.
    static const std::array<std::string, 16> names = [] {
        std::array<std::string, 16> n;
        for (int k = 0; k < 4; ++k) {
            n[k] = "numZisok_" + std::to_string(k);
            n[4 + k] = "numPlan_" + std::to_string(k);
            n[8 + k] = "勾配" + std::to_string(k + 1) + "実測値";
            n[12 + k] = "勾配" + std::to_string(k + 1) + "計画値";
        }
        return n;
    }();
    // Each slope's measured box stands over its planned one: the keys go
    // through them as the drawing pairs them, measured then planned, slope
    // by slope, so a planned value typed after Tab lands in its own box.
    for (int k = 0; k < 4; ++k) {
        s.boxes.push_back({names[k].c_str(), names[8 + k].c_str(),
                           modA120::slopeSlot(k + 1, false), 2, 2});
        s.boxes.push_back({names[4 + k].c_str(), names[12 + k].c_str(),
                           modA120::slopeSlot(k + 1, true), 2, 2});
    }
    // Enter in the title goes on to the first slope, so the bench mark comes last.
    s.boxes.push_back({"numBM", "BM", modA120::BmSlot, 0, 2});
    return s;
}

} // namespace

frmA120::frmA120(QWidget* parent) : HeightSheetForm(spec(), parent)
{
    // A text the page prints cut is told as it is typed or pasted.
    const rptA120 layout;
    family::tellPrintCuts(*this, {&layout});
}
