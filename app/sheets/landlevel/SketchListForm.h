#pragma once

// The entry form of this group's sheets that hold a sketch and a list of
// stations (A360, A370, A380): the measurer and, where the sheet has one,
// the plot-block box bound to the HEAD row, the sheet's own sketch (shown,
// edited, replaced by another master), and a grid bound to the page's BODY
// rows whose computed columns are formulas stored with their rows. The
// sheets differ only in their columns, captions and formulas.

#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/family/SheetSketch.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QFrame;
class QPushButton;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class TextBox;
} // namespace input

namespace landlevel {

class SketchListReport;

struct ListColumn
{
    enum Kind { Key, Text, Station, Number, Integer, Formula };
    Kind kind;
    const char* heading; // "上\n下": two heading lines
    double width;        // character widths
    int maxLen = 0;      // texts
    int decimals = 0;    // numbers and formulas
    long bound = 0;      // whole numbers: -bound to bound; 0: any
};

struct SketchListSpec
{
    const char* formName;
    const char* title;
    const char* unit; // nullptr: none
    const char* headTable;
    long rows;
    std::vector<ListColumn> columns;
    // Formula per computed column, "%1" standing for the row.
    std::vector<std::pair<long, const char*>> formulas;
    long firstCol;   // the active cell after loading
    long imeCol;     // the input method is on here only; 0: never
    long farEndCol;  // from this column on, scroll to the far end
    long lastRowEnd; // rows this far below the first shown scroll to the end
    bool plotBox;    // the HEAD row's ほ区 in txtHoku
    std::function<std::string(const SheetKey&)> headSql;
    std::function<std::string(const SheetKey&)> bodySql;
};

class SketchListForm : public family::SheetFormFrame
{
    Q_OBJECT
public:
    explicit SketchListForm(const SketchListSpec& spec, QWidget* parent = nullptr);
    ~SketchListForm() override;

    long gfFormShow(long& alngSysId, long& alngPageNo, long& alngEdaNo) override;
    void Form_Unload() override;

protected:
    // Has the list's text cells tell, as they are typed, when `layout`
    // prints them cut; the BODY columns after the keys print in the
    // layout's columns in their order.
    void tellPrintCuts(const SketchListReport& layout);

private:
    long mfLoadData();
    void msSetFormulas();
    void msShowActiveCell(bool move);
    void msSetImeByCol(long col);
    void sprBody_Change(long col, long row);
    void sprBody_KeyDown(int& keyCode, int shift);
    void sprBody_EditMode(long col, long row, int mode);
    void selectSketch();
    void buildControls();

    const SketchListSpec& m_spec;
    family::SheetSketch m_sketch;
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    std::unique_ptr<grid::AdodcSource> m_bodySource;

    QLabel* lblTitle = nullptr;
    QLabel* lblPage = nullptr;
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    QPushButton* cmdMameSelect = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    QLabel* picMame = nullptr;
    QFrame* fraBody = nullptr;
    QFrame* shpTop = nullptr;
    input::TextBox* txtHoku = nullptr;
    grid::Spread* sprBody = nullptr;
};

} // namespace landlevel
