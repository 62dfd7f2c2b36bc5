#pragma once

// The entry form of sheet code A390 (one layer of a layered road sheet):
// the layer's measurer, category, thickness and FH, its sketch, the
// positions of the page's rows and a grid of seven items a row (design,
// measured, difference) judged against the layer's limits. Each changed
// row is written at once with the form's own statement; a row the disk
// refuses stays typed, named and written again when the sheet is left.
// "厚さ反映" carries the heights up the layers in one transaction.

#include "ado/Adodc.h"
#include "core/KeptValues.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/roadbase/A390/modA390Check.h"

#include <memory>

class QFrame;
class QPushButton;
class ctlSheetLink;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
}

class frmA390 : public family::SheetFormFrame, public keptvalues::OwnWrites
{
    Q_OBJECT
public:
    explicit frmA390(QWidget* parent = nullptr);
    ~frmA390() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

    // The working file of the layer's sketch in the DATA folder.
    std::string sketchWorkFile() const;

    std::vector<keptvalues::Value> unwrittenValues() override;
    void writeUnwritten() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void layoutMainGrid();
    long mfLoadHead();
    void drawSketch();
    long mfLoadBody(bool firstLoad);
    void lockGrids();
    void showItemHeadings();
    void setDiffFormulas();
    void judgeCell(long col, long row);
    void judgeAll();
    long saveRow(long row);
    long saveGrid();
    void writeRow(long row);
    void watchRows();
    void cmd_Atu_Click();
    void picMame_DblClick();
    void msDispGridKijunti(long col);
    void msMoveByKey(int i, int keyCode);

    void sprBody_Change(int i, long col, long row);
    void sprBody_KeyDown(int i, int& keyCode, int shift);
    void deleteBlock(int i);

    bool m_hasPrevious = false;
    bool m_firstLayer = false; // the lowest layer present, read at every body load
    long m_groups = 6;
    bool m_locked = false;
    modA390Check::A390Items m_items;
    KijuntiRecord m_kijunti[8];
    // The open cells of the item grid as the data file holds them.
    keptvalues::WrittenBoxes m_written;

    ado::Adodc adoHead;
    ado::Adodc adoBodyKo;
    ado::Adodc adoSokutei;
    ado::Adodc adoSyubetu;
    std::unique_ptr<grid::AdodcSource> m_posSource;

    QLabel* lblTitleKousyu = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblEda = nullptr;
    QLabel* lblKousyu = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcSyubetu = nullptr;
    QFrame* fraAtu = nullptr;
    input::NumberBox* numAtu = nullptr;
    QPushButton* cmd_Atu = nullptr;
    input::NumberBox* numFH = nullptr;
    QLabel* picMame = nullptr;
    grid::Spread* sprBody[2] = {};
    ctlSheetLink* ctlSheetLink1 = nullptr;
};
