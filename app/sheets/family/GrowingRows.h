#pragma once

// A growing page: a grid whose rows are the page's stored rows of one BODY
// table in カウンタ order, always ending in a spare row marked "＊". Typing
// into the spare row makes the next spare row and stores it at once; whole
// rows are deleted by the カウンタ each row was loaded with, never by a
// value a cell happens to hold; the row-limit message comes once.

#include "core/SheetKey.h"

#include <functional>
#include <string>
#include <vector>

namespace grid {
class Spread;
}

namespace family {

class GrowingRows
{
public:
    // Stores the empty row for grid row `row` with カウンタ `counter`: 0, or
    // the error number with nothing stored. The store owns its transaction.
    using StoreRow = std::function<long(long row, long counter)>;

    static constexpr long DefaultMaxRows = 6000;

    // The store of a grid bound to a data control: adds the record with its
    // 管理番号, ページ番号 and カウンタ to the grid's data source (the other
    // fields empty) and shows the keys in the columns bound to them.
    static StoreRow boundStore(grid::Spread& grid, const SheetKey& key);

    GrowingRows(grid::Spread& grid, std::string table, StoreRow store,
                long maxRows = DefaultMaxRows);

    // After a load: the stored カウンタ of grid rows 1..n in order (n is
    // the grid's row count); the last row is marked as the spare row.
    void setCounters(std::vector<long> counters);
    // The same, read from the grid's key column `col` (a bound grid shows its
    // rows' keys); an empty or unreadable cell counts as no row (0).
    void readCounters(long col);

    // The stored カウンタ of grid row `row`; 0 when there is none.
    long counterOf(long row) const;
    long maxCounter() const;
    const std::vector<long>& counters() const { return m_counters; }
    bool isSpareRow(long row) const;

    enum class Append { None, Added, Limit, Failed };

    // A cell of `row` changed: when it is the spare row, a new spare row
    // follows it with カウンタ one above the highest and is stored at once.
    // A store that fails shows "データ追加に失敗しました" and takes the row and
    // the カウンタ back, so the grid and the data still agree. At the row
    // limit nothing is added; the limit message is shown the first time only.
    Append rowChanged(long row);

    // Deletes whole rows first..last of the page in one transaction, each
    // by its own カウンタ; the spare row is never deleted, and a selection
    // that starts on it deletes nothing. 0 (also when nothing was to be
    // deleted), or the failing status after "データ削除に失敗しました" with
    // every row kept. The caller reloads the grid after a deletion.
    long deleteRows(const SheetKey& key, long first, long last);

    // Delete over whole selected rows: deletes them (deleteRows) and, when
    // that succeeded, has `reload` load the page again. False when the
    // selection is not whole rows (the caller clears its cells instead).
    bool deleteSelectedRows(const SheetKey& key, const std::function<void()>& reload);

    // The title of the failed-append message: the program's own unless a
    // form names another.
    void setAppendFailureTitle(std::string title) { m_appendFailureTitle = std::move(title); }

    // True once the row-limit message has been shown.
    bool limitShown() const { return m_limitShown; }

private:
    void markSpareRow();

    grid::Spread& m_grid;
    std::string m_table;
    StoreRow m_store;
    long m_maxRows;
    std::vector<long> m_counters;
    bool m_limitShown = false;
    std::string m_appendFailureTitle;
};

} // namespace family
