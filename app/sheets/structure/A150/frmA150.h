#pragma once

// The entry form of the structure sheet (code A150): title, measurer, work
// kind and category in history combos, the sheet's sketch, the page's
// measuring positions in a small grid bound to its rows, and beside it the
// item grid built from the item heads: per item its name, unit, limits and
// tolerance unit, and per row the design value, the measured value and
// their difference, red outside the tolerance. A free sketch ("Z…") lets
// the user name and limit the items and pick a catalogue sketch or any DXF
// file as the sketch.

#include "ado/Adodc.h"
#include "core/KeptValues.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/family/SheetSketch.h"

#include <array>
#include <map>
#include <utility>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
}

class frmA150 : public family::SheetFormFrame, public keptvalues::UnsavedValues
{
    Q_OBJECT
public:
    explicit frmA150(QWidget* parent = nullptr);
    ~frmA150() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    // Writes the item heads and the values; false when that failed, so the
    // edits stay on the form: after "更新に失敗しました", or on a full disk
    // without a word for the leaving question to name what would be lost.
    bool Form_QueryUnload() override;
    // The item grid's cells typed since the data file last took them, each
    // named by its item, its caption and its line.
    std::vector<keptvalues::Value> unsavedValues() override;
    void Form_Unload() override;

    static QString mfGetComboTani(const QString& text);
    void msSetDiffAfterDel(grid::Spread& spr);

private:
    void buildControls();
    void buildGrids();
    void wireGrid(int index);

    long mfLoadSheetA150();
    long mfLoadHeadA150();
    long mfLoadKomokuA150();
    void msFormatKikakuCellsA150();
    long mfLoadValuesA150();
    long mfBindBodyA150();
    long reloadItems();

    void msInitItemGridA150();
    void msCellChangedA150(long col, long row);
    void msKikakuTaniChangedA150(long col);
    void msConvertCellA150(long col, long row, const QString& unit);
    void msConvertItemCellsA150(long firstCol);
    void msConvertKikakuCellsA150(long firstCol);
    void msJudgeItemA150(long firstCol, long row = 0);
    void msJudgeCellA150(long firstCol, long row);
    long mfGetTaniKindA150(long col, long row);
    bool mfGetItemKijuntiA150(long firstCol, KijuntiRecord& record);
    void msShowKijuntiA150(int index);
    long mfSaveKomokuA150();
    long mfSaveValuesA150();

    void msMoveByKeyA150(int index, int& keyCode, int shift);
    bool tryCell(int from, int g, long col, long row);
    void afterMove(int index);
    void msScrollToCellA150(int index, long col, long row, bool focusFirst);
    void msSetImeByCellA150(int index);
    void msSetImeByCellA150(int index, long col, long row);
    void sprBody_KeyDown(int index, int& keyCode, int shift);

    void cmdMameSelect_Click();
    void cmdDxfSelect_Click();
    void cmdMameDel_Click();
    void setLimitCellsLook(long firstCol, bool aboveDesign);
    QString cellText(long col, long row) const;
    bool isCombo(long col, long row);

    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoTitle;
    ado::Adodc adoSokutei;
    ado::Adodc adoKousyu;
    ado::Adodc adoSyubetu;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    family::SheetSketch m_sketch{"T各種構造物_HEAD", "豆図"};

    bool FreeMamezu = false;
    long KomokuCount = 0;
    long LastValueCol = 0;
    bool m_loaded = false;
    // What each cell of the item grid showed when the data file last took it.
    void takeStored();
    std::map<std::pair<long, long>, QString> m_stored;
    std::array<bool, 21> m_aboveDesign{};

    QLabel* lblTitle = nullptr;
    input::DataCombo* dbcTitle = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcKousyu = nullptr;
    input::DataCombo* dbcSyubetu = nullptr;
    QLabel* lblKoushu = nullptr;
    family::SketchBox* picMame = nullptr;
    QFrame* fraCmdButtun = nullptr;
    QPushButton* cmdMameSelect = nullptr;
    QPushButton* cmdDxfSelect = nullptr;
    QPushButton* cmdMameDel = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    std::array<QFrame*, 2> fraSpread{};
    std::array<grid::Spread*, 2> sprBody{};
};
