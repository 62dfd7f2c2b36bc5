/*
 * Keeps a list of stored counters in step with the grid's rows: entry r - 1 belongs to grid row r,
 * and 0 means no stored row. A load sets the list through setCounters or readCounters; rowChanged
 * then extends grid and list together and calls the store, and deleteRows turns the given rows
 * into counters for its DELETE. Deleting changes neither grid nor list, so a reload must follow
 * before rows are addressed again.
 */
#include "sheets/family/GrowingRows.h"

#include "core/Mod_Spread.h"
#include "forms/MsgBox.h"
#include "grid/Spread.h"
#include "sheets/family/SheetRecords.h"
#include "vb/Error.h"

#include <algorithm>

namespace family {

GrowingRows::GrowingRows(grid::Spread& grid, std::string table, StoreRow store, long maxRows)
    : m_grid(grid), m_table(std::move(table)), m_store(std::move(store)), m_maxRows(maxRows)
{
}

GrowingRows::StoreRow GrowingRows::boundStore(grid::Spread& grid, const SheetKey& key)
{
    // The grid is held by reference and must outlive the returned function; the key is copied.
    return [&grid, key](long row, long counter) -> long {
        grid::BoundSource* source = grid.DataSource();
        if (!source)
            return -1;
        const std::vector<std::pair<QString, QString>> keys{
            {QStringLiteral("管理番号"), QString::number(key.管理番号)},
            {QStringLiteral("ページ番号"), QString::number(key.ページ番号)},
            {QStringLiteral("カウンタ"), QString::number(counter)}};
        try {
            source->addRecord(keys);
        } catch (const vb::Error& e) {
            // An error numbered 0 becomes -1, because 0 would tell rowChanged that the row was
            // stored.
            return e.number() ? e.number() : -1;
        }
        // Columns name their fields, or (when none does) show every field in order.
        const long oldCol = grid.Col();
        // One named column is enough to rule out the positional fallback, in which grid column 1
        // shows field 0.
        bool named = false;
        for (long c = 1; c <= grid.MaxCols() && !named; ++c) {
            grid.setCol(c);
            named = !grid.DataField().isEmpty();
        }
        for (long c = 1; c <= grid.MaxCols(); ++c) {
            grid.setCol(c);
            const QString field = named ? grid.DataField() : source->fieldName(int(c - 1));
            for (const auto& [name, text] : keys)
                if (field.compare(name, Qt::CaseInsensitive) == 0)
                    grid.SetText(c, row, text);
        }
        grid.setCol(oldCol);
        return 0;
    };
}

void GrowingRows::setCounters(std::vector<long> counters)
{
    m_counters = std::move(counters);
    // Missing entries are filled with 0 and surplus ones dropped, so the list has one entry per
    // grid row.
    m_counters.resize(std::max<long>(m_grid.MaxRows(), 0), 0);
    markSpareRow();
}

void GrowingRows::readCounters(long col)
{
    std::vector<long> counters;
    for (long r = 1; r <= m_grid.MaxRows(); ++r) {
        bool ok = false;
        const long c = m_grid.cellText(col, r).trimmed().toLong(&ok);
        counters.push_back(ok ? c : 0);
    }
    setCounters(std::move(counters));
}

long GrowingRows::counterOf(long row) const
{
    return row >= 1 && row <= long(m_counters.size()) ? m_counters[row - 1] : 0;
}

long GrowingRows::maxCounter() const
{
    return m_counters.empty() ? 0 : *std::max_element(m_counters.begin(), m_counters.end());
}

bool GrowingRows::isSpareRow(long row) const
{
    return row >= 1 && row == m_grid.MaxRows();
}

void GrowingRows::markSpareRow()
{
    if (m_grid.MaxRows() > 0)
        Mod_Spread::gsSetLastRowMark(m_grid);
}

GrowingRows::Append GrowingRows::rowChanged(long row)
{
    if (!isSpareRow(row))
        return Append::None;
    const long rows = m_grid.MaxRows();
    if (rows >= m_maxRows) {
        if (!m_limitShown) {
            m_limitShown = true;
            forms::MsgBox("最大行数になりました。行の追加は出来ません", forms::vbExclamation);
        }
        return Append::Limit;
    }
    // With counters 1, 2 and 5 the new row gets 6; gaps below the highest are not filled.
    const long counter = maxCounter() + 1;
    // The grid grows before the store runs, because boundStore writes the keys into the new row.
    m_grid.setMaxRows(rows + 1);
    // Padding to the old row count puts the new counter at the index of the new grid row.
    m_counters.resize(rows, 0);
    m_counters.push_back(counter);
    long status = -1;
    try {
        status = m_store(rows + 1, counter);
    } catch (const std::exception&) {
        status = -1;
    }
    if (status != 0) {
        // The row was not stored: the grid and the counters go back to
        // what the data hold, so no later write aims at a row that is not there.
        m_counters.pop_back();
        m_grid.setMaxRows(rows);
        markSpareRow();
        forms::MsgBox("データ追加に失敗しました\r\n処理を中止します", forms::vbExclamation,
                      m_appendFailureTitle);
        return Append::Failed;
    }
    markSpareRow();
    return Append::Added;
}

long GrowingRows::deleteRows(const SheetKey& key, long first, long last)
{
    const long spare = m_grid.MaxRows();
    if (first < 1)
        first = 1;
    if (first >= spare)
        return 0;
    // With the spare row at 5, a selection of 3 to 5 deletes 3 and 4.
    last = std::min(last, spare - 1);
    std::string list;
    for (long r = first; r <= last; ++r)
        if (const long c = counterOf(r); c > 0)
            list += (list.empty() ? "" : ",") + std::to_string(c);
    // Rows without a counter add nothing to the list, and an empty one would make IN () invalid
    // SQL.
    if (list.empty())
        return 0;
    const std::string sql = "DELETE FROM " + m_table + " WHERE 管理番号=" +
                            std::to_string(key.管理番号) +
                            " AND ページ番号=" + std::to_string(key.ページ番号) +
                            " AND カウンタ IN (" + list + ")";
    const long status = runInTransaction({[&] { return executeStatement(sql); }});
    if (status != 0)
        forms::MsgBox("データ削除に失敗しました\r\n処理を中止します", forms::vbExclamation);
    return status;
}

bool GrowingRows::deleteSelectedRows(const SheetKey& key, const std::function<void()>& reload)
{
    if (!m_grid.IsWholeRowBlock())
        return false;
    // The status is also 0 when nothing was deleted, so the page reloads then too.
    if (deleteRows(key, m_grid.SelBlockRow(), m_grid.SelBlockRow2()) == 0)
        reload();
    return true;
}

} // namespace family
