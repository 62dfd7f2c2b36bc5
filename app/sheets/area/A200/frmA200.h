#pragma once

// The entry form of sheet code A200 (area by Heron's formula): the head
// (measurer, division, work kind, category, design and measured area and
// their difference, remarks), a growing grid of triangles with three flags,
// three sides, the area computed from them and the attachment texts, and two
// pictures: the whole triangle net and the current row's triangle alone.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QFrame;
class QLabel;
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
} // namespace input
namespace area {
class PictureControl;
}

class frmA200 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    static constexpr long MaxRows = 9000;

    explicit frmA200(QWidget* parent = nullptr);
    ~frmA200() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    long mfCalcHeron(long col, long row);
    long mfCalcHeronForm(grid::Spread& grid, long col, long row);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildControls();
    void buildHead();
    void wireEvents();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void mfSumArea();
    void msCalcDifference();
    void mfAddRow(long row);
    void msLockSpareRowAtLimit();
    void msLockRowCells(long row);
    void msFitGridWidth();
    void msDraw(long row);
    void msScrollToCell(long col, long row, bool focus);
    void msShowHelp(const QPoint& twips);
    void sprBody_ButtonClicked(long col, long row);
    void sprBody_Change(long col, long row);
    void sprBody_Click(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);

    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    ado::Adodc adoKousyu;
    ado::Adodc adoSyubetu;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    std::unique_ptr<family::GrowingRows> m_rows;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* cboKbn = nullptr;
    input::DataCombo* dbcKousyu = nullptr;
    input::DataCombo* dbcSyubetu = nullptr;
    input::NumberBox* numHead[3] = {};
    input::TextBox* txtBiko = nullptr;
    QFrame* fraBody = nullptr;
    QFrame* frahelp = nullptr;
    QLabel* lblHelpCmt = nullptr;
    QLabel* lblKozyo = nullptr;
    QLabel* lblZyogai = nullptr;
    QLabel* lblUnvis = nullptr;
    QLabel* lblHelp = nullptr;
    grid::Spread* sprBody = nullptr;
    area::PictureControl* picArea[2] = {};
};
