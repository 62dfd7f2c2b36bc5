#pragma once

// The series of a chart: per series its keys, name, values by row number
// and drawing formats. The chart engine owns the full table; this is the
// part the database reference fills.

#include <cstdint>
#include <string>
#include <vector>

namespace caddbref {

class clsGraph_DataTable
{
public:
    struct Series
    {
        std::int32_t lngManeNo = 0, lngItemNo = 0;
        std::string strItemName;
        std::int32_t lngDataCount = 0;
        std::vector<double> dblData;
        double dblMin = 0, dblMax = 0;
        std::int32_t lngRowMin = 0, lngRowMax = 0;
        std::int32_t lngLineColor = 0;
        std::int16_t intLineWidth = 0, intLineStyle = 0;
        std::int32_t lngForeColor = 0, lngBackColor = 0;
        std::int16_t intPaintStyle = 0, intMarkStyle = 0;
    };

    void gsClass_Terminate() { m_series.clear(); }
    std::int32_t lngTableSize() const { return m_size; }
    void setLngTableSize(std::int32_t n);
    std::int32_t lngCurentTableIndex() const { return m_index; }
    void setLngCurentTableIndex(std::int32_t i) { m_index = i; }

    // The selected series; an index outside the table raises the subscript error.
    Series& current();
    const Series& series(std::int32_t index) const;

    double dblData(std::int32_t index);
    void setDblData(std::int32_t index, double value);
    void gsCreateDataTable(std::int32_t n);
    void gsResizeDataTable(std::int32_t n);

private:
    std::int32_t m_size = 0, m_index = 0;
    std::vector<Series> m_series;
};

} // namespace caddbref
