/*
 * Holds the sheet's texts, formats, headers and formulas and serves them to a Qt view. Callers
 * write by 1-based column and row, while the view asks by 0-based index, so each crossing shifts
 * by one. Cells lie row after row in one vector whose stride is the column count, so that count
 * may change only together with the layout. Writes through the setters tell the view themselves;
 * code that alters a cell through its reference has to report the range afterwards.
 */
#include "grid/SpreadModel.h"

#include "grid/Formula.h"

#include <QColor>

namespace grid {

SpreadModel::SpreadModel(QObject* parent) : QAbstractTableModel(parent) {}

void SpreadModel::setExtent(long cols, long rows)
{
    cols = std::max(0L, cols);
    rows = std::max(0L, rows);
    // An unchanged size causes no reset, so the view keeps its current cell and selection.
    if (cols == m_cols && rows == m_rows)
        return;
    beginResetModel();
    m_colTemplate.resize(cols);
    // Cells from this index on belong to added rows. Growing 3 columns by 2 rows to 4 rows gives
    // 6, so 6 to 11 take their formats from the templates.
    const std::size_t kept = std::size_t(std::min(rows, m_rows)) * std::size_t(cols);
    if (cols == m_cols) {
        // Rows added or taken at the end: the cells kept stay where they are.
        m_cells.resize(std::size_t(cols) * std::size_t(rows));
    } else {
        // Another column count shifts every row after the first: going from 3 to 4 columns, column
        // 1 of row 2 moves from index 3 to 4. The old index still needs the old m_cols, which is
        // therefore updated only after the move.
        std::vector<Cell> cells(std::size_t(cols) * std::size_t(rows));
        for (long r = 1; r <= std::min(rows, m_rows); ++r)
            for (long c = 1; c <= std::min(cols, m_cols); ++c)
                cells[std::size_t(r - 1) * cols + (c - 1)] = std::move(m_cells[cellIndex(c, r)]);
        for (long r = 1; r <= std::min(rows, m_rows); ++r)
            for (long c = m_cols + 1; c <= cols; ++c)
                cells[std::size_t(r - 1) * cols + (c - 1)].format = m_colTemplate[c - 1];
        m_cells = std::move(cells);
    }
    // New rows take their columns' formats.
    for (std::size_t i = kept; i < m_cells.size(); ++i)
        m_cells[i].format = m_colTemplate[i % std::size_t(cols)];
    m_cols = cols;
    m_rows = rows;
    while (m_colHeaders.size() < cols)
        m_colHeaders.append(QString());
    while (m_rowHeaders.size() < rows)
        m_rowHeaders.append(QString());
    // Both lists end exactly as long as the sheet, which lets text() index them after checking
    // only the sheet's bounds.
    m_colHeaders = m_colHeaders.mid(0, cols);
    m_rowHeaders = m_rowHeaders.mid(0, rows);
    for (auto it = m_formulas.begin(); it != m_formulas.end();) {
        // Keys hold column and row rather than a vector index, so the formulas that stay need no
        // renumbering.
        if (keyCol(it.key()) > cols || keyRow(it.key()) > rows)
            it = m_formulas.erase(it);
        else
            ++it;
    }
    endResetModel();
}

QString SpreadModel::text(long col, long row) const
{
    if (row == 0 && col == 0)
        return m_corner;
    if (row == 0)
        return col >= 1 && col <= m_cols ? m_colHeaders[col - 1] : QString();
    if (col == 0)
        return row >= 1 && row <= m_rows ? m_rowHeaders[row - 1] : QString();
    return contains(col, row) ? cell(col, row).text : QString();
}

void SpreadModel::setText(long col, long row, const QString& text)
{
    if (row == 0 && col == 0) {
        m_corner = text;
        return;
    }
    if (row == 0) {
        if (col >= 1 && col <= m_cols) {
            // A null text would bring back the default number or letters, so it is stored as empty
            // but not null.
            m_colHeaders[col - 1] = text.isNull() ? QString("") : text;
            emit headerDataChanged(Qt::Horizontal, int(col - 1), int(col - 1));
        }
        return;
    }
    if (col == 0) {
        if (row >= 1 && row <= m_rows) {
            m_rowHeaders[row - 1] = text.isNull() ? QString("") : text;
            emit headerDataChanged(Qt::Vertical, int(row - 1), int(row - 1));
        }
        return;
    }
    if (!contains(col, row))
        return;
    Cell& c = cell(col, row);
    // Writing the same text again emits nothing.
    if (c.text == text)
        return;
    c.text = text;
    const QModelIndex i = createIndex(int(row - 1), int(col - 1));
    emit dataChanged(i, i);
}

void SpreadModel::fillTexts(const std::function<QString(long, long)>& source)
{
    // The source is called inside the reset, row by row, and must not resize the sheet.
    beginResetModel();
    for (long r = 1; r <= m_rows; ++r)
        for (long c = 1; c <= m_cols; ++c)
            m_cells[cellIndex(c, r)].text = source(c, r);
    endResetModel();
}

void SpreadModel::changed(long col1, long row1, long col2, long row2)
{
    // An empty sheet has no valid range to clamp to. Otherwise a range outside is pulled to the
    // edge: columns 7 to 9 of 5 become 5 to 5.
    if (m_cols == 0 || m_rows == 0)
        return;
    col1 = std::clamp(col1, 1L, m_cols);
    col2 = std::clamp(col2, 1L, m_cols);
    row1 = std::clamp(row1, 1L, m_rows);
    row2 = std::clamp(row2, 1L, m_rows);
    emit dataChanged(createIndex(int(row1 - 1), int(col1 - 1)),
                     createIndex(int(row2 - 1), int(col2 - 1)));
}

void SpreadModel::setFormula(long col, long row, const QString& f)
{
    if (!contains(col, row))
        return;
    if (f.isEmpty())
        m_formulas.remove(key(col, row));
    else
        m_formulas[key(col, row)] = f;
}

int SpreadModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows);
}

int SpreadModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_cols);
}

QColor SpreadModel::toQColor(long c)
{
    // Red is the lowest byte, so 255 is pure red and 16711680 pure blue.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QString SpreadModel::displayText(const Cell& c) const
{
    if (c.format.type == CellTypeCheckBox)
        return {};
    // A float cell shows its number with its decimal places, however the
    // number was written into it (typed, computed or read).
    if (c.format.type == CellTypeFloat && !c.text.trimmed().isEmpty()) {
        bool ok = false;
        const double v = c.text.trimmed().toDouble(&ok);
        // With 2 decimals "3.14159" shows as 3.14; text that is no number shows as written. The
        // stored text keeps its full precision for editing.
        if (ok)
            return QString::number(v, 'f', std::max(0, c.format.decimals));
    }
    return c.text;
}

QVariant SpreadModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell& c = cell(index.column() + 1, index.row() + 1);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(c);
    case Qt::EditRole:
        return c.text;
    case Qt::ForegroundRole:
        return toQColor(c.format.fore);
    case Qt::BackgroundRole:
        return toQColor(c.format.back);
    case Qt::CheckStateRole:
        if (c.format.type == CellTypeCheckBox)
            return c.text == "1" ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c.format.type == CellTypeFloat || c.format.type == CellTypeInteger)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SpreadModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (o == Qt::Horizontal) {
        // A section out of range yields a null string and so also gets the default label.
        const QString t = m_colHeaders.value(section);
        return t.isNull() ? lettersFromColumn(section + 1) : t;
    }
    // A header shows its number or letters until a text (even an empty one)
    // is written into it.
    const QString t = m_rowHeaders.value(section);
    return t.isNull() ? QString::number(section + 1) : t;
}

Qt::ItemFlags SpreadModel::flags(const QModelIndex& index) const
{
    // The grid edits through its own editor, never through the view.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace grid
