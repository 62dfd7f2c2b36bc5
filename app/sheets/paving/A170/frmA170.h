#pragma once

// The entry form of sheet code A170 (quality-control summary of an asphalt
// paving job): the open job's data, the measurer, three mixture names and
// the seven test sections ① to ⑦, one grid each. Every edit is stored as
// the user makes it; the sheet computes and judges nothing.

#include "ado/Adodc.h"
#include "core/KeptValues.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QLabel;
class QFrame;
class ctlSheetLink;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class DateBox;
class TextBox;
}

class frmA170 : public family::SheetFormFrame, public keptvalues::OwnWrites
{
    Q_OBJECT
public:
    static constexpr int Sections = 7;

    explicit frmA170(QWidget* parent = nullptr);
    ~frmA170() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;
    // The works period's dates the disk refused: the boxes show dates, the
    // job's record keeps eight digits, so no box is bound to the record.
    std::vector<keptvalues::Value> unwrittenValues() override;
    void writeUnwritten() override;

private:
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msSetImeByCell(int n);
    void msSetImeByCell(int n, long col, long row);
    void msScrollToCell(int n, bool focus);
    void relabelNames(int i);
    void placeNames();
    void storeJobRow();
    void showPeriod();
    void storePeriod(input::DateBox& box, const char* field);

    void sprBody_Change(int n, long col, long row);
    void sprBody_KeyDown(int n, int& keyCode, int shift);
    void buildControls();
    void buildHead(int& top);
    void buildSection(int n, const QRect& frame);

    ado::Adodc adoKojiHead;
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoBody[Sections + 1];
    std::unique_ptr<grid::AdodcSource> m_bodySource[Sections + 1];

    QLabel* lblTitle = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::TextBox* txtKojimei = nullptr;
    input::TextBox* txtKojibasho = nullptr;
    input::DateBox* dateStart = nullptr;
    input::DateBox* dateEnd = nullptr;
    input::TextBox* txtUkeoi = nullptr;
    input::TextBox* txtKantoku = nullptr;
    input::TextBox* txtFuruiName[3] = {};
    // Row labels of ③, column heads of ④, row labels of ⑤ and ⑥.
    QLabel* lblFuruiName[4][3] = {};
    QFrame* fraSpread[Sections + 1] = {};
    grid::Spread* sprBody[Sections + 1] = {};
    ctlSheetLink* ctlSheetLink1 = nullptr;
};
