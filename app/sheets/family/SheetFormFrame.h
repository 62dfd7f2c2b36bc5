#pragma once

// The form frame of the sheet family: what every entry form shares on top
// of its own controls. It holds the sheet key and the event lock, shows the
// family's load-failure messages, puts a grid's unit and limits into the
// status bar, moves between stacked grids, keeps the active cell in view
// and switches the input method as the family's forms do.

#include "core/Mod_Base.h"
#include "core/SheetKey.h"
#include "shell/SheetFamily.h"

#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace ado {
class Adodc;
}
namespace grid {
class AdodcSource;
class Spread;
}
namespace input {
class DataCombo;
class NumberBox;
}
class QFrame;
class ctlSheetLink;
class QPushButton;
class QLabel;

namespace family {

// A label of the form's layout, named as the sheet names it.
QLabel* newLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect);

// The grid-bridge control a form copies its grids through: placed on the
// form, named, never shown.
ctlSheetLink* newSheetLink(QWidget* parent, const QString& name);

// A computed number as the program writes it into a cell: 15 significant
// digits, so the binary remainder of an operation is neither shown nor
// stored (2.064 / 2.150 × 100 is "96").
QString numberText(double v);

// The pixels a grid column needs to show each of `texts` whole in its
// cells (the cell's text margins included).
int pixelsToShow(const grid::Spread& grid, const QStringList& texts);

// Widens column `col` of `grid` (never narrows it) so that each of `texts`
// (a drop-down cell's entries, a typical value) shows whole in it.
void widenToShow(grid::Spread& grid, long col, const QStringList& texts);

// Lets every typed column of `grid` from `firstCol` to `lastCol` show a
// value of its length limit whole: the rows grow to `lines` lines and the
// text wraps over them, a column too narrow for its share of full-width
// characters a line grows to it (a number cell's digits stay on one line).
// Returns the pixels the shown columns then take.
int wrapToShowLimits(grid::Spread& grid, long firstCol, long lastCol, int lines);

// Widens column `col` of `grid` (never narrows it) so that its heading
// reads whole.
void widenToShowHeading(grid::Spread& grid, long col);

class SheetFormFrame : public QWidget, public shell::ISheetForm
{
    Q_OBJECT
public:
    explicit SheetFormFrame(QWidget* parent = nullptr);

    QWidget* form() override { return this; }

    bool eventLocked() const { return mblnEventLock; }

protected:
    // Bound controls leave their data controls when they are destroyed, so a
    // form's destructor deletes its controls first, while its data controls
    // (members of the form) still exist.
    void deleteControlsBeforeData();

    // Runs an event handler; nothing it raises leaves the Qt event: a
    // run-time error is reported and the form goes on.
    template <class F> void guard(F&& handler)
    {
        try {
            handler();
        } catch (const std::exception& e) {
            reportHandlerError(e);
        }
    }
    static void reportHandlerError(const std::exception& e);

    // Sets the event lock for its lifetime; nested guards keep it set.
    class EventLock
    {
    public:
        explicit EventLock(SheetFormFrame& f) : m_form(f), m_was(f.mblnEventLock)
        {
            f.mblnEventLock = true;
        }
        ~EventLock() { m_form.mblnEventLock = m_was; }
        EventLock(const EventLock&) = delete;
        EventLock& operator=(const EventLock&) = delete;

    private:
        SheetFormFrame& m_form;
        bool m_was;
    };

    static void showHeadLoadError();
    static void showBodyLoadError();

    // A form's load: the head, then the body, with the event lock set; the
    // first failure shows its message (head or body) and its status is
    // returned.
    long loadHeadAndBody(const std::function<long()>& head, const std::function<long()>& body);

    // The unit and the limits of `record` in the status bar, by its kind.
    static void dispKijunti(const KijuntiRecord& record);

    // The main window's pop-up edit menu at the mouse position. Over whole
    // rows (deleted by their カウンタ, never cut, copied or pasted) its cut,
    // copy and paste items are off for this menu.
    void showPopupMenu(bool wholeRows = false);
    // The same for a grid whose whole rows are deleted by their keys.
    void showRowPopupMenu(const grid::Spread& grid);

    // Mode 1 switches the input method on, 3 off; on the main window.
    void setIme(int mode);

    // Scrolls the work area so that the control is in view; modes as the
    // scrolling service takes them.
    void showControl(QWidget& control, long vMode, long hMode);

    // Opens `sql` in the data control and binds the grid to it (one grid row
    // per record, one column per field); the key columns before `firstShown`
    // are hidden, and from `firstShown` on the columns take the headings and
    // widths (character widths) given. 0, or the status of the open.
    static long bindPageGrid(grid::Spread& grid, ado::Adodc& dc,
                             std::unique_ptr<grid::AdodcSource>& source, const std::string& sql,
                             long firstShown, const std::vector<const char*>& headings,
                             const std::vector<double>& widths);

    // The selected block of a grid, or its active cell when none is selected.
    struct Block
    {
        long col, row, col2, row2;
    };
    static Block selectedBlock(const grid::Spread& grid);

    // Scrolls the work area so that cell (col, row) of `grid`
    // is visible; modes as the scrolling service takes them.
    void showCell(grid::Spread& grid, long col, long row, long vMode, long hMode);

    // The rectangle of cell (col, row) of `grid` in twips on the form. While
    // the grid reports the cell as not visible, the work area is scrolled to
    // the grid and the grid asked again, at most 1,001 times; false when the
    // cell never shows.
    bool locateCell(grid::Spread& grid, long col, long row, QRect& twips);

    // Scrolls the work area to the rectangle of cell (col, row) found by
    // locateCell: its rows from `top` (twips on the form; -1 the cell's top,
    // with `extra` twips added to its height), modes as the scrolling
    // service takes them.
    void scrollToCell(grid::Spread& grid, long col, long row, long vMode, long hMode,
                      long top = -1, long extra = 0);

    // Marks the block's cells of a bound grid changed and writes them in one
    // transaction: all cells or none. A refusal rolls the block back, the
    // grid shows again what the data hold (a block refused for want of room
    // or rights on the disk stays typed, to be kept by a later save), and
    // "更新に失敗しました" is shown; false then.
    bool saveBoundBlock(grid::Spread& grid, ado::Adodc& data, long col, long row, long lastCol,
                        long lastRow);

    // Puts the cursor on cell (col, row) of `grid`, grid `i` of `grids`
    // stacked ones, and keeps it in view as showStackedCell does.
    void moveToStackedCell(grid::Spread& grid, int i, int grids, long col, long row,
                           long lastCol, bool focus);

    // Keeps cell (col, row) of `grid` in view unless the grid is editing: the
    // top grid is shown from its top, the bottom one to its bottom; a cell at
    // or left of the first shown column from the left, one from `lastCol`
    // on to the right.
    void showStackedCell(grid::Spread& grid, int i, int grids, long col, long row, long lastCol,
                         bool focus);

    // A bare number (a station, a manhole number) takes no sign and no
    // decimal point: such a key is dropped.
    static void dropSignAndPoint(int& keyAscii)
    {
        if (keyAscii == '-' || keyAscii == '.')
            keyAscii = 0;
    }

    // The keys of a form's grid: Delete outside editing is `deleteKey`'s
    // (the key is consumed first); Enter and the arrows move the cursor and
    // then call `moved`; another key starts editing.
    static void gridKeyDown(grid::Spread& grid, int& keyCode, int shift,
                            const std::function<void()>& deleteKey,
                            const std::function<void()>& moved);

    // Keeps cell (col, row) of `grid` in view unless the grid is editing,
    // the focus put on it first when `focus`; modes as the scrolling
    // service takes them.
    void showGridCell(grid::Spread& grid, long col, long row, bool focus, long vMode, long hMode);

    // A sheet's stacked grids, each copied through its own grid-bridge
    // control: grid i of them takes typing in rows 1..shownRows(i), its
    // columns run to lastCol, and grid 0 holds the stations.
    struct StackedGrids
    {
        std::span<grid::Spread* const> grids;
        std::span<ctlSheetLink* const> links;
        std::function<long(int)> shownRows;
        long lastCol;
    };

    // Whether an arrow at the end of a stacked grid is the stack's to take:
    // a move to the `neighbour` grid there is one, else nothing out of edit.
    // Past the stack's outer end a cell being typed in keeps the key, so the
    // grid stores what was typed and stays, as at the end of any grid.
    static bool stackTakesArrow(const grid::Spread& spr, bool neighbour);
    // The keys of stacked grid i: Delete clears the selected block, writes
    // it through the grid's link, hands each of its cells (column by column)
    // to `update` with the event lock set and then calls `afterDelete`; Down
    // on the last typed row and Up on the first go on to the next or the
    // previous grid (past the ends, see stackTakesArrow); Enter and the
    // arrows move within the grid and then call `moved`; another key starts
    // editing.
    void stackedKeyDown(const StackedGrids& s, int i, int& keyCode, int shift,
                        const std::function<void(long, long)>& update,
                        const std::function<void()>& afterDelete,
                        const std::function<void()>& moved);

    // Edit mode of stacked grid i: the cell's text selected; in the station
    // grid the station row shows "No." and the number, and a cell that
    // leaves edit mode is written through the station grid's link. The
    // other grids write their cells through their own links when changed.
    void stackedEditMode(const StackedGrids& s, int i, long col, long row, int mode);

    // Grid i of a form's stacked grids: frame fraSpread_<i> on the form
    // holding grid sprBody_<i>, `cols` numbered columns `colChars`
    // characters wide, `rows` rows headed by `captions` in a row head
    // `captionWidth` pixels wide. The rows after `shownRows` hold what is
    // stored and charted, not typed: hidden and locked. Its grid-bridge
    // control ctlSheetLink_<i> is made with it; placing is the caller's.
    struct StackedGridParts
    {
        QFrame* frame;
        grid::Spread* grid;
        ctlSheetLink* link;
    };
    StackedGridParts newStackedGrid(int i, long cols, long rows, long shownRows,
                                    const QStringList& captions, int captionWidth,
                                    double colChars);

    // Opens `sql` in `body` and copies it across the stacked grids, each
    // through its own link, grid i taking the fields `fields(i)` (first and
    // last). A page shown with only part of its values would be taken for
    // the page: a copy that stops is a failed load (1). 0, 1 or the status
    // of the open.
    static long loadStackedBody(std::span<grid::Spread* const> grids,
                                std::span<ctlSheetLink* const> links, ado::Adodc& body,
                                std::unique_ptr<grid::AdodcSource>& source,
                                const std::string& sql,
                                const std::function<std::pair<long, long>(int)>& fields);

    // What an entry form does with a grid's events, each run guarded; a
    // handler left empty is not connected. Leaving a cell switches the input
    // method off unless `leaveCell` is given (it gets the new row); a right
    // click shows the pop-up edit menu; losing the focus clears the status
    // bar unless `keepStatusOnLeave`.
    struct GridEvents
    {
        std::function<void(long col, long row)> change;
        std::function<void(int& keyCode, int shift)> keyDown;
        std::function<void(int& keyAscii)> keyPress;
        std::function<void(long col, long row, int mode)> editMode;
        std::function<void(long col, long row)> click;
        std::function<void()> gotFocus;
        std::function<void(long newRow)> leaveCell;
        bool keepStatusOnLeave = false;
    };
    void wireGridEvents(grid::Spread& grid, const GridEvents& events);

    // The footer band at `top` across `width`: the own company's name on
    // the left (lblFoodNm), the edition on the right (lblFoodVer).
    void buildFooter(int top, int width, QLabel*& name, QLabel*& version);

    // Fills what buildPageAndMeasurer and buildFooter made: the page number
    // and the footer's company name and edition.
    static void showPageAndFooter(QLabel& page, long pageNo, QLabel& name, QLabel& version);

    // The end of loading: each grid's cells checked against the digits
    // registered for it (with the event lock set), every selection cleared,
    // the form shown.
    // `firstGrid` is the digit registry number of the first grid given.
    void checkDigitsAndShow(std::span<grid::Spread* const> grids, int firstGrid = 0);

    // The page number (frame fraPage, label lblPage) and the measurer combo
    // (frame fraSokutei, dbcSokutei) at the right of the head line, for a
    // form `width` wide.
    void buildPageAndMeasurer(int width, QLabel*& page, input::DataCombo*& measurer);

    // The layer thickness frame (fraAtu): caption, number box numAtu, unit
    // and the button cmd_Atu "厚さ反映", at `topLeft`.
    void buildThicknessFrame(const QPoint& topLeft, const QString& caption, const QString& unit,
                             QFrame*& frame, input::NumberBox*& box, QPushButton*& button);

    // The measurer combo bound to the HEAD row: brought into view with the
    // input method on when it gets the focus, the HEAD row written on every
    // change, the name remembered in the measurer history when it is left,
    // and Enter passing the focus to what `next` gives. Another history
    // table (the category list's) may be named, and other scroll modes
    // (vertical, horizontal) for bringing the combo into view.
    void wireMeasurerCombo(input::DataCombo& combo, ado::Adodc& head, ado::Adodc& list,
                           std::function<QWidget*()> next, const char* history = "MT職員",
                           long vMode = 2, long hMode = 2);

    SheetKey mtypSheetKey;
    bool mblnEventLock = false;
};

} // namespace family
