#pragma once

// The entry form of sheet code A010, the general list: the job's name
// (shown, not edited) and place (stored in the job's record), the sheet's
// content text, and 30 lines of work kind, grade, unit, design and as-built
// values, their difference and remarks. Every edit is stored at once, the
// difference with its values.

#include "ado/Adodc.h"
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
class TextBox;
}

class frmA010 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA010(QWidget* parent = nullptr);
    ~frmA010() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;

private:
    long mfInitForm();
    void mfClearForm();
    long mfLoadData();
    void msSetDiffFormula();
    void msSetImeByCol(long col);
    void msScrollToCell(long col, long row);
    long readList(const std::string& sql, const char* field, QString& list);
    void storeDifference(long row);

    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void deleteBlock();

    void buildControls();

    ado::Adodc adoBody;
    ado::Adodc AdoHeda;
    ado::Adodc adoHead_Naiyo;
    // The job's row, which the place box writes: the header's join is read
    // only.
    ado::Adodc adoKoujiBasyo;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblTitle = nullptr;
    QLabel* lblPagemei = nullptr;
    QLabel* lblPage = nullptr;
    input::TextBox* txtKoujiMei = nullptr;
    input::TextBox* txtKoujiBasyo = nullptr;
    input::TextBox* txtNaiyo = nullptr;
    grid::Spread* sprBody = nullptr;
    ctlSheetLink* ctlSheetLink1 = nullptr;
    QFrame* fraFood = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
};
