#pragma once

// The data series of one chart: per series its reference numbers, name,
// values by row number, the span of rows with values, its value range and
// drawing formats. Per-series members act on the selected series; a
// selection outside the table (or a table whose size was never set) raises
// vb::Error 9, as does a value index outside the series' array.

#include <string>
#include <vector>

namespace caddbref {

class clsGraph;

struct GraphSeriesRecord
{
    long lngManeNo = 0;
    long lngItemNo = 0;
    std::string strItemName;
    long lngDataCount = 0;
    std::vector<double> dblData; // by row number; empty until created
    double dblMin = 0;
    double dblMax = 0;
    long lngRowMin = 0;
    long lngRowMax = 0;
    long lngLineColor = 0;
    short intLineWidth = 0;
    short intLineStyle = 0;
    long lngForeColor = 0;
    long lngBackColor = 0;
    short intPaintStyle = 0;
    short intMarkStyle = 0;
};

class clsGraph_DataTable
{
public:
    // The highest row number a series takes; a row beyond it is refused
    // rather than allocated.
    static constexpr long kMaxRowNumber = 100000;

    void gsClass_Terminate() { m_series.clear(); }
    void setClsGraphRoot(clsGraph* owner) { m_owner = owner; }

    long lngTableSize() const { return m_tableSize; }
    // Re-creates series 0..n, all new (n below 0 leaves no series).
    void setLngTableSize(long n);
    long lngCurentTableIndex() const { return m_index; }
    void setLngCurentTableIndex(long index) { m_index = index; }

    long lngManeNo() const { return cur().lngManeNo; }
    void setLngManeNo(long v) { cur().lngManeNo = v; }
    long lngItemNo() const { return cur().lngItemNo; }
    void setLngItemNo(long v) { cur().lngItemNo = v; }
    const std::string& strItemName() const { return cur().strItemName; }
    void setStrItemName(const std::string& v) { cur().strItemName = v; }
    long lngDataCount() const { return cur().lngDataCount; }
    void setLngDataCount(long v) { cur().lngDataCount = v; }
    double dblData(long lngIndex) const;
    void setDblData(long lngIndex, double value);
    long lngRowMin() const { return cur().lngRowMin; }
    void setLngRowMin(long v) { cur().lngRowMin = v; }
    long lngRowMax() const { return cur().lngRowMax; }
    void setLngRowMax(long v) { cur().lngRowMax = v; }
    long lngLineColor() const { return cur().lngLineColor; }
    void setLngLineColor(long v) { cur().lngLineColor = v; }
    short intLineWidth() const { return cur().intLineWidth; }
    void setIntLineWidth(short v) { cur().intLineWidth = v; }
    short intLineStyle() const { return cur().intLineStyle; }
    void setIntLineStyle(short v) { cur().intLineStyle = v; }
    long lngForeColor() const { return cur().lngForeColor; }
    void setLngForeColor(long v) { cur().lngForeColor = v; }
    long lngBackColor() const { return cur().lngBackColor; }
    void setLngBackColor(long v) { cur().lngBackColor = v; }
    short intPaintStyle() const { return cur().intPaintStyle; }
    void setIntPaintStyle(short v) { cur().intPaintStyle = v; }
    short intMarkStyle() const { return cur().intMarkStyle; }
    void setIntMarkStyle(short v) { cur().intMarkStyle = v; }

    // Copies elements 0..lngDataCount of the selected series.
    void gsGetdblData(std::vector<double>& dblData) const;
    // New value array 0..n, all 0; resize keeps the values that fit.
    void gsCreateDataTable(long lngNewValue);
    void gsResizeDataTable(long lngNewValue);
    void gsGetMinMaxData(double& dblMin, double& dblMax);
    void gsCalMinMaxData();

    // Stores one data row of reference data in the selected series: raises
    // lngDataCount to the row, grows the array to row + 30 when needed and
    // follows the span of rows with values (a value at or below the missing
    // mark is stored as the mark and leaves the span alone). Rows skipped
    // over are missing, not 0. A row below 1 or above kMaxRowNumber is
    // refused with error 9 and nothing is stored.
    void gsStoreRow(long row, double value);

    using Series = GraphSeriesRecord;
    const GraphSeriesRecord& series(long index) const;
    // The selected series, for filling it field by field.
    GraphSeriesRecord& current() { return cur(); }

private:
    GraphSeriesRecord& cur();
    const GraphSeriesRecord& cur() const;

    clsGraph* m_owner = nullptr;
    long m_tableSize = 0;
    long m_index = 0;
    std::vector<GraphSeriesRecord> m_series; // 0..m_tableSize once set
};

} // namespace caddbref
