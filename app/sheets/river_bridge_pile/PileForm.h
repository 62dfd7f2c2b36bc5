#pragma once

// What the entry forms of the two pile sheets (A230, A240) share: the head
// (measurer, work kind and category history combos, the design pile
// diameter and length, 規格), the sheet's own pile-layout sketch with its
// catalogue button, the growing pile grid bound to the page's rows (its key
// columns last and hidden, the last row the blank entry row marked "＊"),
// the whole-row delete, the pop-up menu and the footer.

#include "grid/HeaderBands.h"
#include "ado/Adodc.h"
#include "grid/AdodcSource.h"
#include "sheets/family/GrowingRows.h"
#include "sheets/family/SheetFormFrame.h"
#include "sheets/family/SheetSketch.h"

#include <memory>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
namespace grid {
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
} // namespace input

namespace river_bridge_pile {

class PileForm : public family::SheetFormFrame
{
    Q_OBJECT
public:
    struct Layout
    {
        const char* objectName;
        const char* title;
        const char* headTable;
        const char* bodyTable;
        long maxRows;
        long keyCol; // 管理番号; ページ番号 and カウンタ follow
    };

    // Writes the head once more and removes the sketch's working file unless
    // the editor still holds it.
    void Form_Unload() override;

protected:
    PileForm(const Layout& layout, QWidget* parent);
    ~PileForm() override;

    // Loads the HEAD row into the bound head controls and draws the sketch:
    // 0, or the status of the failing open or combo binding.
    long loadHead(const std::string& sql);
    // The grid's own heading of two lines holding `bands` (a quantity over
    // its columns), in the line above the grid the captions took: the
    // headings scroll with their columns.
    void setHeadingBands(std::vector<grid::HeaderBand> bands);
    // Binds the grid to the page's rows: 0, or the failing status (-1 when
    // the page has no row with a positive カウンタ).
    long bindBody(const std::string& sql, const std::vector<const char*>& headings,
                  const std::vector<double>& widths);
    // After the grid grew or was loaded: at the row limit the blank entry row
    // (never printed) takes no typing; the limit message comes once, when an
    // appended row reaches the limit.
    void lockEntryRowAtLimit(bool appended);
    // Appends the next blank row when `row` is the entry row.
    void rowChanged(long row);
    // Delete on whole rows: deletes them by their カウンタ (never the entry
    // row) and reloads; false when the selection is not whole rows.
    bool deleteWholeRows();
    void sprBody_RightClick();
    // Delete on whole rows deletes them, on cells empties them and computes
    // their rows again; Enter and the arrow keys move; other keys edit.
    void sprBody_KeyDown(int& keyCode, int shift);
    // Keeps the active cell of the grid in view, the grid inside fraBody.
    void msScrollToCell(long col, long row, bool focus);
    // The row's computed cells after its inputs were emptied.
    virtual void recalcRow(long row) = 0;
    // The horizontal scroll mode for a cell of column `col`.
    virtual long hScrollMode(long col) const = 0;
    // The input method by column: closed unless a sheet opens it.
    virtual void msSetImeByCol(long col);

    virtual long mfLoadData() = 0;
    virtual long mfLoadBody() = 0;
    virtual void numHead_LostFocus(int index);

    // The frame under the head that holds the fixed figure, and the body.
    QWidget* figureArea() const { return m_figureArea; }

    Layout m_layout;
    ado::Adodc adoHead;
    ado::Adodc adoBody;
    ado::Adodc adoSokutei;
    ado::Adodc adoKousyu;
    ado::Adodc adoSyubetu;
    std::unique_ptr<grid::AdodcSource> m_bodySource;
    std::unique_ptr<family::GrowingRows> m_rows;
    family::SheetSketch m_sketch;

    QLabel* lblTitle = nullptr;
    QLabel* lblPage = nullptr; // kept hidden: the pile sheets show no page
    QLabel* lblFoodNm = nullptr;
    QLabel* lblFoodVer = nullptr;
    QFrame* fraHead = nullptr;
    QFrame* fraBody = nullptr;
    input::DataCombo* dbcSokutei = nullptr;
    input::DataCombo* dbcKousyu = nullptr;
    input::DataCombo* dbcSyubetu = nullptr;
    input::NumberBox* numHead[2] = {};
    family::SketchBox* picMame = nullptr;
    QPushButton* cmdMameSelect = nullptr;
    grid::Spread* sprBody = nullptr;

    // As wide as the work area beside the job tree on a 1280-pixel screen.
    static constexpr int Width = 984;

private:
    void buildControls();
    void selectSketch();
    QWidget* m_figureArea = nullptr;
    bool m_limitShown = false;
};

} // namespace river_bridge_pile
