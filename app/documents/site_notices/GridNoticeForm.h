#pragma once

// The entry-form frame of the site notices with a fixed item grid: the
// grid `sprBody` of N rows whose columns 1 and 2 (key and row number) are
// hidden, its keys (Enter and the arrows move, a typed character starts
// editing, Delete empties the cells), the input method by column, and
// scrolling the form to the active cell. The rows are stored with the
// record when the form closes, in the same transaction.

#include "documents/contract/DocumentFormFrame.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace grid {
class Spread;
}

namespace sitenotices {

class GridNoticeForm : public contract::DocumentFormFrame
{
    Q_OBJECT
public:
    explicit GridNoticeForm(QWidget* parent = nullptr);

    grid::Spread* body() const { return sprBody; }

protected:
    // An item column (3 and up): heading, width in characters, length
    // limit (0 none), whether the input method is on in it, and the
    // heading of the run of columns it stands in (none: its own heading
    // takes both heading lines).
    struct Column
    {
        const char* heading;
        double width;
        int limit;
        bool imeOn;
        const char* group = nullptr;
    };
    // Makes the grid at (left, top) pixels with `rows` rows and the item
    // columns; the headings stand above it.
    void buildGrid(int left, int top, int rows, std::vector<Column> columns);

    // Delete on the grid: the cells are emptied (also on whole rows: the
    // item rows are fixed and never deleted).
    virtual void deleteCells();
    // How many rows below the top row the form still scrolls by the cell.
    virtual long rowThreshold() const = 0;

    // Reads the item rows of `sql` (ordered by カウンタ) into grid rows 1..N,
    // their `columns` into grid columns 3 and up; 0, the open's status, or
    // 1 when the record has no item rows.
    long mfLoadRows(const std::string& sql, std::initializer_list<const char*> columns);

    void finishShow() override;
    // Ends the editing of a cell, so its text is taken as it stands.
    void endCellEdit();

    void msSetCellIme(long col);
    void msScrollToCell(long col, long row, bool setFocus);

    grid::Spread* sprBody = nullptr;

private:
    void sprBody_KeyDown(int& keyCode, int shift);

    std::vector<Column> mColumns;
};

} // namespace sitenotices
