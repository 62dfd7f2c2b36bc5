#pragma once

// The entry form of the sewer pipe sheets (normal control A250, pipe-mouth
// control A300): one page in transposed grids linked to the page's manhole
// and pipe-bottom rows, the head fields bound to the HEAD row, tolerance
// choices, difference formulas, judgement in red or black and difference
// charts. Every change is written at once; the sheet forms differ in their
// grids, charts and the moves between grids.

#include "ado/Adodc.h"
#include "core/Mod_Base.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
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
}

namespace sewer {

// One grid of the form: its columns, rows, linked body and fields, the
// difference factor of row 3 (0: no difference) and the tolerance that
// judges it (-1: none).
struct PipeGrid
{
    const char* caption;
    QStringList rowCaptions;
    long cols;
    long rows;
    int body; // 1 or 2
    long startCol, endCol;
    int factor;
    int tolerance;
    // Digits of the rows the user types: {row, integer, decimal}.
    std::vector<std::array<long, 3>> digits;
};

// One tolerance: its chart and its HEAD columns.
struct PipeTolerance
{
    const char* chartName;
    const char* upperColumn;
    const char* lowerColumn;
    int grid;
};

struct PipeFormSpec
{
    const char* formName;
    const char* title;
    std::vector<PipeGrid> grids;
    std::vector<PipeTolerance> tolerances;
    bool comboArray; // the tolerance combos are named cboBase_<i>
    // Leaving a cell shows the status of its grid again (the judged grid's
    // tolerance, nothing for the others).
    bool statusOnLeave;
    std::string (*sqlHead)(const SheetKey&);
    std::string (*sqlBody1)(const SheetKey&);
    std::string (*sqlBody2)(const SheetKey&);
    // The distance grid shows the pipes alone, each between the two manhole
    // columns it joins (its first column, before the first manhole, hidden).
    bool pipesBetweenManholes = false;
    // A chosen tolerance draws its limit lines across every point of the
    // chart, not only at the points that have a difference.
    bool limitsOnEveryRow = false;
    // The chart series whose points carry markers (1 the difference, 2 the
    // upper limit line).
    long markerSeries = 1;
};

class PipeReport;

class PipeForm : public family::SheetFormFrame
{
    Q_OBJECT
public:
    ~PipeForm() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

protected:
    // Has the head boxes tell, as a text is typed or pasted, what `layout`
    // prints cut: the measurer, the pipe kind and the two bench marks.
    void tellPrintCuts(PipeReport& layout);
    // A tolerance choice that takes the focus clears the status bar: the
    // limits shown were those of a grid, from before the choice.
    bool eventFilter(QObject* watched, QEvent* event) override;

    PipeForm(const PipeFormSpec& spec, QWidget* parent);

    // The move of Up or Down out of grid `i` at (col, row): true when the
    // form moved the cursor (or kept it) itself.
    virtual bool moveBetweenGrids(int i, int keyCode, long col, long row) = 0;
    // Called at the end of mfInitForm.
    virtual void initCaptions() {}

    void mfMoveCell(int t, long c, long r, bool focus);
    void generalMove(int i, int& keyCode, int shift);

    const PipeFormSpec& m_spec;
    QLabel* lblTitle = nullptr;

private:
    long mfInitForm();
    long mfLoadData();
    long mfLoadHead();
    long mfLoadBody();
    long mfSetDiff(int g, long c);
    long mfSetChart(int k);
    void msSetFormula();
    void msScrollCell(int i, long c, long r, bool focus);
    void msShowStatus(int i);
    void cboBase_Click(int k);
    void writeBlock(int i, long c1, long r1, long c2, long r2);

    void sprBody_Change(int i, long col, long row);
    void sprBody_KeyDown(int i, int& keyCode, int shift);
    void sprBody_EditMode(int i, long col, long row, int mode);
    void deleteBlock(int i);
    void buildControls();

    std::vector<KijuntiRecord> mtypKijun;
    ado::Adodc adoHead;
    ado::Adodc adoSokutei;
    ado::Adodc adoTitle;
    ado::Adodc adoBody1;
    ado::Adodc adoBody2;
    std::unique_ptr<grid::AdodcSource> m_body1Source;
    std::unique_ptr<grid::AdodcSource> m_body2Source;

    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcTitle = nullptr;
    input::NumberBox* numHead = nullptr;
    input::TextBox* txtHead[3] = {};
    std::vector<input::NumberBox*> numBase;
    std::vector<QComboBox*> cboBase;
    std::vector<chart::Chart*> m_charts;
    std::vector<QFrame*> fraSpread;
    std::vector<grid::Spread*> sprBody;
    std::vector<ctlSheetLink*> m_links;
};

} // namespace sewer
