#pragma once

// Cell storage of the grid: texts, cell types and formats, locks, colours,
// header texts and formulas of a MaxCols x MaxRows sheet, exposed to the
// QTableView as a table model. Grid coordinates are 1-based; column 0 holds
// the row headers and row 0 the column headers, as the grid's callers expect.

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <limits>
#include <vector>

namespace grid {

enum CellType {
    CellTypeDate = 0,
    CellTypeEdit = 1,
    CellTypeFloat = 2,
    CellTypeInteger = 3,
    CellTypeStaticText = 5,
    CellTypeComboBox = 8,
    CellTypeCheckBox = 10,
};

enum CharSet {
    CharSetAscii = 0,        // any character
    CharSetAlpha = 1,        // letters
    CharSetAlphanumeric = 2, // letters and digits
    CharSetNumeric = 3,      // digits
};

// Colours are the program's colour numbers: blue * 65536 + green * 256 + red.
constexpr long ColorBlack = 0x000000;
constexpr long ColorWhite = 0xFFFFFF;

struct CellFormat
{
    int type = CellTypeEdit;
    int charSet = CharSetAscii;
    int maxLen = 0; // none: a cell takes what its field holds
    int decimals = 2;
    bool lock = false;
    bool comboEditable = false; // a combo cell that also takes typed text
    // The range a typed number keeps to (float, integer and number cells).
    double minValue = -std::numeric_limits<double>::infinity();
    double maxValue = std::numeric_limits<double>::infinity();
    long fore = ColorBlack;
    long back = ColorWhite;
};

struct Cell
{
    QString text;
    CellFormat format;
    bool dirty = false;
    // Refused by the data for want of room or rights on the disk and kept,
    // still changed, for a later write.
    bool kept = false;
};

class SpreadModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SpreadModel(QObject* parent = nullptr);

    long maxCols() const { return m_cols; }
    long maxRows() const { return m_rows; }
    void setExtent(long cols, long rows);

    bool contains(long col, long row) const
    {
        return col >= 1 && col <= m_cols && row >= 1 && row <= m_rows;
    }
    Cell& cell(long col, long row) { return m_cells[cellIndex(col, row)]; }
    const Cell& cell(long col, long row) const { return m_cells[cellIndex(col, row)]; }

    // Text of a cell, header cells included; writes report the change to the view.
    QString text(long col, long row) const;
    void setText(long col, long row, const QString& text);
    // Replaces many texts without one notification per cell.
    void fillTexts(const std::function<QString(long col, long row)>& source);
    void changed(long col1, long row1, long col2, long row2);

    // The format a column or row gives to cells that are added later.
    CellFormat& columnTemplate(long col) { return m_colTemplate[col - 1]; }

    QString formula(long col, long row) const { return m_formulas.value(key(col, row)); }
    void setFormula(long col, long row, const QString& f);
    const QHash<quint64, QString>& formulas() const { return m_formulas; }
    static long keyCol(quint64 k) { return long(k >> 32); }
    static long keyRow(quint64 k) { return long(k & 0xffffffffu); }

    QStringList comboList(long col, long row) const { return m_combo.value(key(col, row)); }
    void setComboList(long col, long row, const QStringList& l) { m_combo[key(col, row)] = l; }

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QColor toQColor(long c);

private:
    std::size_t cellIndex(long col, long row) const
    {
        return std::size_t(row - 1) * std::size_t(m_cols) + std::size_t(col - 1);
    }
    static quint64 key(long col, long row) { return (quint64(col) << 32) | quint32(row); }
    QString displayText(const Cell& c) const;

    long m_cols = 0;
    long m_rows = 0;
    std::vector<Cell> m_cells;
    std::vector<CellFormat> m_colTemplate;
    QStringList m_colHeaders; // index c - 1
    QStringList m_rowHeaders; // index r - 1
    QString m_corner;
    QHash<quint64, QString> m_formulas;
    QHash<quint64, QStringList> m_combo;
};

} // namespace grid
