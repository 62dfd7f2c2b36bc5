#pragma once

// The entry form of sheet code A180 (quality control of one asphalt paving
// layer): measurer, name and the limits of the head, the management
// positions, daily tests, left and right temperatures, site tests and
// spreading thicknesses of the page's stations. Values outside the typed
// limits show red. Every edit is stored as it is made; closing stores the
// whole sheet once more in one transaction.

#include "ado/Adodc.h"
#include "core/KeptValues.h"
#include "core/Mod_Base.h"
#include "core/BoundSql.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"

#include <optional>
#include <memory>

class QLabel;
class QFrame;
class QPushButton;
class frmA180Soku;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
class TextBox;
}

class frmA180 : public family::SheetFormFrame, public keptvalues::OwnWrites
{
    Q_OBJECT
public:
    static constexpr int Grids = 6;
    static constexpr int HeadBoxes = 25;

    explicit frmA180(QWidget* parent = nullptr);
    ~frmA180() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;
    // The head boxes the disk refused (the form writes them itself).
    std::vector<keptvalues::Value> unwrittenValues() override;
    void writeUnwritten() override;

    // Inserts the empty management-position row with カウンタ `alngCount`
    // (inside the caller's transaction): 0 or the statement's status.
    long mfInsertData(long alngSysId, long alngPageNo, long alngCount);
    // The data step of the station reset: 0 or the first failing status.
    long mfResetStationRows(long first, long last);

    void cmdSokuChange_Click();

private:
    void buildControls();
    void buildGrid(int g, const QRect& frame);
    void makeRows();
    void mfSetCaptions();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    long mfLoadGrid(int g);
    bool mfGetKijunti(int g, long col);
    void msJudgeCell(int g, long col, long row);
    void msShowColKijunti(int g, long col);
    void judgeColumn(int g, long col);
    void numHead_Change(int i);

    // The statements of the head and of one grid row; the save of one row
    // or of everything runs them.
    Mod_DBIO::BoundUpdate mfUpdateHead() const;
    Mod_DBIO::BoundUpdate rowStatement(int g, long row) const;
    long mfUpdateAll();
    void storeHead();
    void storeRow(int g, long row);
    // Watches the cells of line `row` of grid `g` the form writes itself,
    // the data file holding `taken` in each (what they show when none).
    void watchRow(int g, long row, std::optional<QString> taken = std::nullopt);

    void sprBody_Change(int g, long col, long row);
    void sprBody_EditMode(int g, long col, long row, int mode);
    void sprBody_KeyDown(int g, int& keyCode, int shift);
    void msScrollToCell(int g, bool focus);

    // The head boxes as the data file last took them.
    keptvalues::WrittenBoxes m_headWritten;
    KijuntiRecord mudtKijunti;
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoBody1;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    std::unique_ptr<family::GrowingRows> m_rows[Grids];
    frmA180Soku* m_soku = nullptr; // made on first use, owned as a child

    QLabel* lblTitle = nullptr;
    QLabel* lblEda = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::TextBox* txtHead = nullptr;
    QPushButton* cmdSokuChange = nullptr;
    input::NumberBox* numHead[HeadBoxes] = {};
    QFrame* fraHead[5] = {};
    QFrame* fraSpread[Grids] = {};
    grid::Spread* sprBody[Grids] = {};
};
