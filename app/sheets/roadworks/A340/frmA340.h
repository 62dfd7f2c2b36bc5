#pragma once

// The entry form of sheet code A340 (survey of materials used): the head
// (works name, contractor, person in charge), three grids bound to the
// page's pipe, manhole and chamber/other-material rows, and nine boxes bound
// to its disposal row. Nothing is computed or judged; every edit is written
// back at once.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <memory>

class QFrame;
class QLabel;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
} // namespace input

class frmA340 : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit frmA340(QWidget* parent = nullptr);
    ~frmA340() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    static constexpr int Grids = 3;
    static constexpr int Boxes = 9;

private:
    void buildControls();
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    void msSetDropDowns(int i);
    void msSetImeByCol(long col, int i);
    void msScrollToCell(int i, long col, long row, bool focus);

    void sprBody_Change(int i);
    void sprBody_KeyDown(int i, int& keyCode, int shift);

    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoBody[4];
    std::unique_ptr<grid::AdodcSource> m_bodySource[Grids];
    // The unit list of the chamber grid, read from the unit master.
    QString m_unitList;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::TextBox* txtKoujiMei = nullptr;
    input::TextBox* txtGyousya = nullptr;
    QFrame* fraBody[4] = {};
    grid::Spread* sprBody[Grids] = {};
    input::NumberBox* numFoot[Boxes] = {};
};
