#pragma once

// The entry form of sheet code A160 (concrete quality control of one design
// strength): the measurer, the chosen slump, air and chloride references,
// the aggregate size and W/C, and a growing list of pours (date, volume,
// slump, air, chloride, compressive and one-week strength). Values beyond
// the chosen references show red; the list always ends in an empty entry
// row marked "＊".

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>
#include <vector>

class QLabel;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
} // namespace input

class frmA160 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    static constexpr long MaxPours = 13200;

    explicit frmA160(QWidget* parent = nullptr);
    ~frmA160() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    // The design strength and the caption of a variant; false for a
    // variant the report tree does not create.
    static bool variantStrength(long edaNo, double& strength, QString& caption);

private:
    void buildControls();
    void mfSetCaption();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msSizeLastColumn();
    void msCheckCell(long col, long row);
    bool mfGetColKijunti(long col, KijuntiRecord& record) const;
    void msDispColKijunti(long col);
    void msScrollToCell(long col, long row, bool focus);
    void dbcBase_Click(int i);
    void dbcBase_Change(int i);
    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void sprBody_RightClick();

    std::vector<KijuntiRecord> mudtKijunti[4];
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    ado::Adodc adoCbo[4];
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    std::unique_ptr<family::GrowingRows> m_rows;
    bool m_rowsReady = false;

    QLabel* lblPage = nullptr;
    QLabel* lblEda = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcBase[4] = {};
    input::NumberBox* numHead[7] = {};
    grid::Spread* sprBody = nullptr;
};
