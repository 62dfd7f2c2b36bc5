#pragma once

// The entry form of the monthly schedule report: the head fields, the item
// grid and beside it the bar, progress and totals grids of the works
// period's months, one edition (当初 or 変更) at a time. Loading and checks,
// saving and the roll-over live in their own units (frmB090Grids.cpp,
// frmB090Save.cpp, modB090); this file lays the form out and handles its
// events. The form saves when it closes and refuses to close when it could
// not.

#include "documents/contract/DocumentFormFrame.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QRadioButton;
class QPushButton;
namespace input {
class NumberBox;
}
namespace grid {
class Spread;
}

class frmB090 : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit frmB090(QWidget* parent = nullptr);
    ~frmB090() override;

    grid::Spread* body(int index) const { return sprBody[index]; }
    long edition() const { return mlngEdition; }
    // What is told at a share or rate cell whose typed value was held to 100.
    static QString percentBoundMessage() { return QStringLiteral("100までしか入力できません。"); }

    // Event handlers the tests drive as the user's clicks do.
    void optInput_Click();
    void cmdBackup_Click();

protected:
    void msClearInputs() override {}
    long mfLoadData() override;
    long mfSaveData() override;
    void finishShow() override;
    bool savesOnClose() const override { return !mReloadFailed; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- layout and events (frmB090.cpp)
    void buildHead();
    void buildGrids();
    // Has the head's boxes and the item names tell a text the page cuts.
    void tellPrintCuts();
    void msShowEditionColors();
    void txtStart_Enter();
    void sprBody_Change(int index, long col, long row);
    void sprBody_KeyDown(int index, int& keyCode, int shift);
    void sprBody_Scroll(int index, long oldLeft, long oldTop, long newLeft, long newTop);
    bool mfMoveToNextGrid(int index, int keyCode, int shift);
    void sprBody_GotFocus(int index);
    // Moves the grid's current cell to the nearest cell it shows whole.
    void keepCurrentInView(int index);
    // Scrolls the main window's work area so that the grid's cell shows.
    void msScrollCellIntoView(int index, long col, long row);
    void msSaveMonthReport(bool mode);

    // ---- grids, loading and checks (frmB090Grids.cpp)
    void msSetFieldTags();
    long mfInitLists();
    void msClearGrids();
    void msClearGridTexts();
    void msLoadEdition(long sysId);
    long mfLoadHead();
    long mfLoadItems();
    long mfLoadCells();
    void msSetupMonthGrids(const std::string& startDate);
    void fitSidewaysBar(int index);
    void msRefreshShare();
    void msCheckShare();
    void msCheckAllBars();
    void msCheckBarPair(long col, long row);
    void msCheckBarCell(long col, long row);
    void msCheckAllProgress();
    void msCheckProgressRow(long row);
    void msCheckProgressCell(long col, long row);
    void msCalcTotals();
    void msShowTotal(long month, long row, double value);
    void setCellColour(grid::Spread& g, long col, long row, bool red);
    static std::optional<double> number(const grid::Spread& g, long col, long row);
    std::string startText() const; // txtStart as "yyyy/mm/dd", "" when none
    long headHMode(const QWidget* box) const;

    // ---- saving (frmB090Save.cpp)
    long mfUpdateHead();
    long mfUpdateItems();
    long mfUpdateBody();

public:
    // The head's controls, named as the form names them.
    QComboBox* cboMM = nullptr;
    QLineEdit* txtDaihyo = nullptr;
    QLineEdit* txtTeisyutu = nullptr;
    std::array<QLineEdit*, 5> txtYakusyoku{};
    std::array<QLineEdit*, 2> txtKoujiMei{};
    std::array<QLineEdit*, 2> txtKoujiKasyo{};
    QLineEdit* txtStart = nullptr;
    QLineEdit* txtEnd = nullptr;
    input::NumberBox* numKin = nullptr;
    std::array<QLineEdit*, 4> txtGaiyo{};
    std::array<QLineEdit*, 3> txtUkeoi{};
    std::array<QLineEdit*, 2> txtGijyutsu{};
    std::array<QRadioButton*, 2> optInput{};
    QPushButton* cmdBackup = nullptr;
    QLabel* lblKouseiSum = nullptr;

private:
    std::array<grid::Spread*, 4> sprBody{};
    // The height of a plan or actual row in pixels as a grid lays it out.
    static int twoRowPixels(const grid::Spread& g);
    // The height of the bar and progress grids with their sideways bar.
    std::array<int, 3> mGridHeight{};
    bool mblnFilling = false;
    bool mblnScrollSync = false;
    bool mblnWheel = false; // a wheel's event is being delivered to a grid
    long mlngEdition = 0;
    // The start date the month columns were built for (txtStart's Tag).
    QString mStartTag;
    // The shown edition could not be read back after a failed switch: the
    // grids hold nothing the form may store.
    bool mReloadFailed = false;
};
