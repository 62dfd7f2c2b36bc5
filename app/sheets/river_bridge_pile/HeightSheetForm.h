#pragma once

// The entry form the bridge and dam height sheets share (A140, A130, A120):
// a fixed figure with the head's number boxes laid over it, the measurer
// combo, and one or more grids of 計画高, 実測高 and 差 bound to the page's
// rows. 差 is a formula of each row, stored with the row; a difference
// outside the sheet's tolerance turns red. Each sheet gives its grids, its
// head boxes, its figure and its tolerance item.

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/river_bridge_pile/FigurePicture.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
} // namespace input

namespace heightsheet {

struct GridSpec
{
    long rows;
    std::string (*sql)(const SheetKey&);
};

// A head number box laid over the figure: its name, its HEAD column, its
// place in the figure's unit square and the scroll modes of its focus.
struct BoxSpec
{
    const char* name;
    const char* column;
    QRectF slot;
    long vMode, hMode;
};

struct FormSpec
{
    const char* formName;
    const char* title;
    const char* gridName; // "sprBody"; a sheet with several grids numbers them
    std::vector<GridSpec> grids;
    std::string (*sqlHead)(const SheetKey&);
    long (*getKijun)(KijuntiRecord&, const SheetKey&);
    bool (*check)(double, const KijuntiRecord&);
    figures::Painter figure;
    QSize figureSize;
    std::vector<BoxSpec> boxes;
    // The title combo (dbcTitle) over the figure, bound to タイトル名称.
    bool titleCombo = false;
    QRectF titleSlot;
};

class HeightSheetForm : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit HeightSheetForm(FormSpec spec, QWidget* parent = nullptr);
    ~HeightSheetForm() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    void buildControls();
    long mfSetCaption();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msSetFormula();
    void msJudgeRow(int index, long row);
    void msScrollToCell(int index, long col, long row, bool focus);

    void sprBody_Change(int index, long col, long row);
    void sprBody_KeyDown(int index, int& keyCode, int shift);

    FormSpec m_spec;
    KijuntiRecord mtypKijunti;
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoTitle;
    std::vector<std::unique_ptr<ado::Adodc>> adoBody;
    std::vector<std::unique_ptr<grid::AdodcSource>> m_bodySource;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcTitle = nullptr;
    figures::FigurePicture* picMame = nullptr;
    std::vector<input::NumberBox*> m_boxes;
    std::vector<grid::Spread*> sprBody;
};

} // namespace heightsheet
