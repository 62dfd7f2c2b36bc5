/*
 * Keeps chart series as value arrays addressed by row number. A caller sizes the table, selects a
 * series by index, then creates its array or stores rows one at a time. Selection is not checked
 * when it is set; cur() checks it at the next access, so a bad index surfaces there.
 */
#include "dbref/clsGraph_DataTable.h"

#include "dbref/GraphStatus.h"

#include <algorithm>

namespace caddbref {

namespace {

[[noreturn]] void subscript()
{
    throw vb::Error(vb::ErrSubscript);
}

// Allows 30 above the row limit because gsStoreRow asks for row + 30: row 100000 requests 100030,
// which must still pass.
void checkSize(long n)
{
    if (n < 0 || n > clsGraph_DataTable::kMaxRowNumber + 30)
        subscript();
}

} // namespace

// n is the last index, not a count: 3 gives four series, 0 to 3. The selected index is left as it
// was.
void clsGraph_DataTable::setLngTableSize(long n)
{
    m_series.clear();
    m_tableSize = n;
    if (n >= 0)
        m_series.resize(std::size_t(n) + 1);
}

const GraphSeriesRecord& clsGraph_DataTable::series(long index) const
{
    if (index < 0 || std::size_t(index) >= m_series.size())
        subscript();
    return m_series[std::size_t(index)];
}

const GraphSeriesRecord& clsGraph_DataTable::cur() const
{
    return series(m_index);
}

GraphSeriesRecord& clsGraph_DataTable::cur()
{
    return const_cast<GraphSeriesRecord&>(series(m_index));
}

double clsGraph_DataTable::dblData(long lngIndex) const
{
    const GraphSeriesRecord& s = cur();
    if (lngIndex < 0 || std::size_t(lngIndex) >= s.dblData.size())
        subscript();
    return s.dblData[std::size_t(lngIndex)];
}

void clsGraph_DataTable::setDblData(long lngIndex, double value)
{
    GraphSeriesRecord& s = cur();
    if (lngIndex < 0 || std::size_t(lngIndex) >= s.dblData.size())
        subscript();
    s.dblData[std::size_t(lngIndex)] = value;
}

void clsGraph_DataTable::gsGetdblData(std::vector<double>& dblData) const
{
    const GraphSeriesRecord& s = cur();
    if (s.lngDataCount < 0 || std::size_t(s.lngDataCount) >= s.dblData.size())
        subscript();
    dblData.assign(s.dblData.begin(), s.dblData.begin() + s.lngDataCount + 1);
}

void clsGraph_DataTable::gsCreateDataTable(long lngNewValue)
{
    GraphSeriesRecord& s = cur();
    checkSize(lngNewValue);
    s.dblData.assign(std::size_t(lngNewValue) + 1, 0.0);
}

// Checks before touching the array, so a refused size leaves the old values in place.
void clsGraph_DataTable::gsResizeDataTable(long lngNewValue)
{
    GraphSeriesRecord& s = cur();
    checkSize(lngNewValue);
    s.dblData.resize(std::size_t(lngNewValue) + 1, 0.0);
}

// Starts from an inverted range, so a series without values ends with dblMin 1e30 above dblMax
// -1e30.
void clsGraph_DataTable::gsCalMinMaxData()
{
    GraphSeriesRecord& s = cur();
    s.dblMin = 1e30;
    s.dblMax = -1e30;
    const long last = std::min<long>(s.lngDataCount, long(s.dblData.size()) - 1);
    for (long i = 1; i <= last; ++i) {
        const double v = s.dblData[std::size_t(i)];
        if (v > kMissingValue) {
            if (v < s.dblMin)
                s.dblMin = v;
            if (v > s.dblMax)
                s.dblMax = v;
        }
    }
    // Raised after the scan, when lngDataCount promises more rows than the array holds.
    if (s.lngDataCount >= 1 && s.lngDataCount > last)
        subscript();
}

void clsGraph_DataTable::gsGetMinMaxData(double& dblMin, double& dblMax)
{
    gsCalMinMaxData();
    dblMin = cur().dblMin;
    dblMax = cur().dblMax;
}

void clsGraph_DataTable::gsStoreRow(long row, double value)
{
    GraphSeriesRecord& s = cur();
    if (row < 1 || row > kMaxRowNumber)
        subscript();
    // Resizing may move the values but not the record, so s stays valid.
    if (std::size_t(row) >= s.dblData.size())
        gsResizeDataTable(row + 30);
    // Must run before lngDataCount is raised: with count 2 and row 5 it marks rows 3 and 4.
    for (long gap = std::max(s.lngDataCount + 1, 1L); gap < row; ++gap)
        s.dblData[std::size_t(gap)] = kMissingValue;
    if (row > s.lngDataCount)
        s.lngDataCount = row;
    if (value > kMissingValue) {
        s.dblData[std::size_t(row)] = value;
        s.lngRowMin = std::min(s.lngRowMin, row);
        s.lngRowMax = std::max(s.lngRowMax, row);
    } else {
        s.dblData[std::size_t(row)] = kMissingValue;
    }
}

} // namespace caddbref
