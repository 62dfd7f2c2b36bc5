#pragma once

// The entry form of sheet code A220 (compressive strength by the Schmidt
// hammer): the head values, twenty rebound readings in two grids of ten,
// and one photo. Storing a reading recomputes, in the same transaction, the
// deviations of the page and the adopted readings; the counts, sums, means
// and the estimated strength follow at once.

#include "ado/Adodc.h"
#include "forms/CommonDialog.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class ctlSheetLink;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class DateBox;
class NumberBox;
class TextBox;
} // namespace input
namespace sketch {
class ImageBox;
}

class frmA220 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA220(QWidget* parent = nullptr);
    ~frmA220() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    long mfCreatePlanKyodoCombo(input::DataCombo& aobjdbcKyodo, ado::Adodc& aobjAdoCtl_Head,
                                ado::Adodc& aobjAdoCtl_Kyodo);
    // The count and sum of the numeric readings of both grids.
    void msCalcAve();
    // The count and sum of the adopted readings.
    void msCalcSaiyo();

private:
    void buildControls();
    void buildGrid(int i, QWidget* parent, const QRect& rect);
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    long mfSetAngleCombo();
    long mfSaveReadings(int i, long c1, long c2);
    void msRefreshBody();
    void msEstimate();
    void msSaveAngle();
    void storeReadings(int i, long c1, long c2);
    void saveHead();
    void sprBody_KeyDown(int i, int& keyCode, int shift);
    void cmdPicture_Click(int index);
    void takePicture(const std::string& path);

    ado::Adodc adoHead;
    ado::Adodc adoKousyu;
    ado::Adodc adoKyodo;
    ado::Adodc adoSokutei;
    ado::Adodc adoBody[2];
    std::unique_ptr<grid::AdodcSource> m_bodySource[2];
    forms::CommonDialog cdlOpen;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcKousyu = nullptr;
    input::DataCombo* dbcPlanKyodo = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* cboZairei = nullptr;
    input::NumberBox* numHead[2] = {};
    input::NumberBox* imnumSanko = nullptr;
    input::DataCombo* cboAngle = nullptr;
    input::DateBox* txtSiken = nullptr;
    input::DateBox* txtDasin = nullptr;
    input::TextBox* imnumCnt[2] = {};
    input::TextBox* imnumSum[2] = {};
    input::TextBox* imtxtSiki[2] = {};
    input::TextBox* imtxtAve[2] = {};
    input::TextBox* txtBiko = nullptr;
    sketch::ImageBox* imgPicture = nullptr;
    QPushButton* cmdPicture[2] = {};
    grid::Spread* sprBody[2] = {};
    ctlSheetLink* ctlSheetLink_[2] = {};
};
