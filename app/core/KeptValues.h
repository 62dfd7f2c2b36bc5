#pragma once

// The values of an entry form that its data file has not taken: what a full
// disk or a folder without rights refused, kept where it was typed until the
// sheet is left. Grid cells keep theirs as marked cells (grid::Spread), the
// boxes and data combos bound to a data control as the control's pending
// edit. This unit is the one place that finds, writes and names them, for
// cells and boxes alike.

#include <QString>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class QLabel;
class QObject;
class QWidget;
namespace grid {
class ISheetLink;
class Spread;
}

namespace keptvalues {

struct Value
{
    QString place; // the box's field, or a cell's field with its line
    QString text;  // as the form shows it
    bool typed;    // false for a value the form works out (a total, a formula)
};

// A cell (c, r) of the grid `g` the user sees, named as the screen heads it:
// the grid's name where it has one (its accessible name, else the captions
// the form ties to it, else the caption in its corner), a caption the form
// ties to its columns, the heading of its column (with the bands over it),
// then its line, 設計（3行目）; a grid whose records run across (`across`)
// is headed by its row, its column by its own heading: 測定（11列目）.
QString shownPlace(grid::Spread& g, long c, long r, bool across);

// Ties `caption`, a caption of the form that stands beside or over grid `g`
// outside it, to the grid: the values of grids whose own headings are alike
// are named by it (A050's 道路工 and 目地管理; a caption written a letter a
// line is several, read top to bottom; one caption may name several grids,
// A090's two halves). Given `first`..`last`, it heads those columns only
// (`lines` false: an item's name over its three columns), or those lines
// (`lines` true: a layer's name beside its three rows).
void tieCaption(QLabel& caption, grid::Spread& g, long first = 0, long last = 0,
                bool lines = false);

// Every value `form` keeps unwritten, boxes first, then the cells of each
// data-bound grid (a bridge's inner grid included).
std::vector<Value> keptValues(QWidget& form);

// Writes what `form` keeps; a value the disk still refuses stays kept.
void writeKeptValues(QWidget& form);

// The typed cells of grids written through a bridge, around their reading
// again after a write the data file refused: made before the grids are
// read again, it remembers what every grid showed when the disk refused the
// write for want of room or rights (the disk's note says so while no
// message has taken it, or a bridge kept the refused cell); putBack, after
// the grids were read again, shows it again in every cell the reading
// changed and keeps it in the bridge's own grid, for the next write or the
// sheet's leaving to write or name. Any other refusal leaves what the data
// hold.
class TypedCells
{
public:
    explicit TypedCells(std::vector<std::pair<grid::Spread*, grid::ISheetLink*>> bridges);
    void putBack();

private:
    struct Shown
    {
        grid::Spread* grid;
        grid::Spread* inner; // the bridge's own grid, bound to the data
        bool across;
        std::vector<QString> texts; // by row, then column
    };
    std::vector<Shown> m_shown;
};

// The typed values of `values` as a question names them:
// 路線名「R1」、縦断計画高（1行目）「60.125」 ... at most `shown`, then
// 「ほか N 件」; "" when none was typed.
QString namedValues(const std::vector<Value>& values, int shown = 5);

// What the user can type into a form that stores its record only when it
// closes (the documents): each box, list and open grid cell as loaded.
struct Snapshot
{
    std::map<const QObject*, QString> boxes;
    std::map<std::tuple<const QObject*, long, long>, QString> cells;
};
Snapshot takeSnapshot(QWidget& form);
// The typed values of `form` that differ from `before`, each named by its
// box's caption (or its grid's heading and line).
std::vector<Value> changedValues(QWidget& form, const Snapshot& before);

// A form that writes some boxes itself (its own statements, or a field it
// converts before it goes into a data control's record) keeps what the disk
// refused of them and writes it again with the others when the sheet is
// left: keptValues names, and writeKeptValues writes, through this.
class OwnWrites
{
public:
    virtual ~OwnWrites() = default;
    // The values of those boxes the data file does not hold yet.
    virtual std::vector<Value> unwrittenValues() = 0;
    // Writes them without a word; a value still refused stays unwritten.
    virtual void writeUnwritten() = 0;
};

// The boxes a form writes with statements of its own, each with the field
// it fills: what each showed when the data file last took them.
class WrittenBoxes
{
public:
    void add(QWidget& box, const QString& field);
    // A grid cell the form writes itself, named `place` (its field and
    // where it stands: 管理点（3列目）); the data file holds `taken` (what
    // the cell shows now when none is given).
    void addCell(grid::Spread& grid, long col, long row, const QString& place,
                 std::optional<QString> taken = std::nullopt);
    // Forgets the cells of `grid` (its rows were laid out again).
    void clearCells(const grid::Spread& grid);
    // The data file took what every box and cell shows now.
    void taken();
    // The data file took what the cells of line `row` of `grid` show now.
    void takenRow(const grid::Spread& grid, long row);
    // Each box and cell that shows other than what the data file took.
    std::vector<Value> notTaken() const;

private:
    struct Box
    {
        QWidget* box;
        QString field;
        QString taken;
        grid::Spread* grid = nullptr; // a cell of it, at (col, row)
        long col = 0, row = 0;
    };
    QString shown(const Box& b) const;
    std::vector<Box> m_boxes;
};

// A form that stores its record only when it closes names what a refused
// store would lose with the form.
class UnsavedValues
{
public:
    virtual ~UnsavedValues() = default;
    virtual std::vector<Value> unsavedValues() = 0;
};

} // namespace keptvalues
