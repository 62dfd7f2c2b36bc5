#pragma once

// The entry form of sheet code A090 (land levelling): the base-levelling
// plot on the left and the finish-levelling plot on the right, each with its
// particulars, level survey, 36 foresights in four bound grids judged for
// levelness and charted, the count, sum, average and finish height computed
// as the user types; below the right plot the topsoil thicknesses and the
// levee check, written through grid bridges.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QLabel;
class ctlSheetLink;
namespace chart {
class Chart;
}
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
} // namespace input

class frmA090 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA090(QWidget* parent = nullptr);
    ~frmA090() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

private:
    struct Half
    {
        ado::Adodc adoHead[2];
        std::unique_ptr<grid::AdodcSource> fsSource;
        input::TextBox* txtKouku = nullptr;
        input::NumberBox* numHead[10] = {};
        input::DataCombo* dbcSokutei = nullptr;
        grid::Spread* sprBody[4] = {};
        chart::Chart* chBody[4] = {};
    };

    long mfLoadHalf(int h);
    long mfLoadHyodoKeihan();
    void msJudgeGroup(int h, int g);
    void msHeadChange(int h, int i);
    void msRecount(int h);
    void msFinishHeight(int h);
    void sprBody_Change(int h, int g, long col, long row);
    void sprBody_KeyDown(int h, int g, int& keyCode, int shift);
    void msShowFsCell(int h, int g, bool focus);
    void msHyodoAverage();
    void sprHyodo_Change(long col, long row);
    void sprKeihan_Change(long col, long row);
    void msJudgeKeihan(long col);
    void msDispKeihanKijunti();
    void blockKeys(grid::Spread& spr, ctlSheetLink& link, int& keyCode, int shift, bool average);
    void buildHalf(int h, int left);
    chart::Chart* buildPlanGroup(QWidget* body, int h, int g);
    void buildHyodoKeihan(int left, int top);

    KijuntiRecord mudtKijunti[5];
    Half m_half[2];
    ado::Adodc adoSokutei;
    ado::Adodc adoKeihan_HEAD;
    ado::Adodc adoHyodo;
    ado::Adodc adoKeihan_BODY;
    std::unique_ptr<grid::AdodcSource> m_hyodoSource;
    std::unique_ptr<grid::AdodcSource> m_keihanSource;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::NumberBox* numHyodoPlan = nullptr;
    input::NumberBox* numH5 = nullptr;
    int m_surveyBottom = 0; // below the survey column's last line
    input::NumberBox* numHyodoAve = nullptr;
    grid::Spread* sprHyodo = nullptr;
    grid::Spread* sprKeihan = nullptr;
    ctlSheetLink* ctlSheetLink1 = nullptr;
    ctlSheetLink* ctlSheetLink2 = nullptr;
};
