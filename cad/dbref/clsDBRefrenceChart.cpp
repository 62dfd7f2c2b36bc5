// Charts of database-reference figures: series, limits, results and notes
// read from the reference databases into the chart, then drawn.
#include "dbref/clsDBRefrence.h"
#include "dbref/GraphStatus.h"

#include "vb/Conversions.h"
#include "vb/Error.h"

#include <algorithm>
#include <cmath>

namespace caddbref {

namespace {

// Row numbers a series holds: a row number beyond this (or below 1) is no
// row of a quality record and is skipped rather than allocated.
constexpr std::int32_t kMaxChartRow = clsGraph_DataTable::kMaxRowNumber;

// Val takes the leading number of the text, and CInt raises vb::Error when that does not fit 16
// bits, so callers must be ready to catch it.
std::int16_t number16(const std::string& text) { return vb::CInt(vb::Variant(vb::Val(text))); }
std::int32_t number32(const std::string& text) { return vb::CLng(vb::Variant(vb::Val(text))); }

// An index past the end gives an empty text, so a short key list needs no length check at the
// call.
std::string item(const std::vector<std::string>& items, std::size_t i)
{
    return i < items.size() ? items[i] : std::string();
}

std::string masterSql(std::int32_t m, std::int32_t i)
{
    return std::string("SELECT ") + " * " + " FROM " + "KAKUSYU_MASTER" + " WHERE " + "管理番号" + " = " +
           std::to_string(m) + " AND " + "項目番号" + " = " + std::to_string(i);
}

// Halves to even at the given decimal digits.
double roundTo(double v, short decimals)
{
    // With 2 decimals f is 100, so 1.125 becomes 112.5, then 112, and the result is 1.12. Negative
    // digit counts act as 0.
    const double f = std::pow(10.0, std::clamp<short>(decimals, 0, 12));
    return std::nearbyint(v * f) / f;
}

} // namespace

// Returns 0 after a drawing call and -1 otherwise. Bad keys or numbers leave the figure's place
// empty, while a missing database, a read error or no data draws gsNoGraph there first.
long clsDBRefrence::gfPlotGraph(const std::string& fileName, const std::string& tableName,
                                const std::string& fieldName, const std::vector<std::string>& refItems,
                                const std::vector<std::string>& firstKeys, const std::vector<std::string>& secondKeys,
                                const double c[8], double angle)
{
    // mfCheckKeys answers true when a key is unusable. Four entries are needed because element 3
    // is read below.
    if (mfCheckKeys() || refItems.size() < 4)
        return -1;
    std::int16_t k = 0, a = 0, g = 0;
    std::int32_t J = 0, L = 0, R = 0, Q = 0;
    try {
        k = number16(refItems[1]), a = number16(refItems[2]), g = number16(refItems[3]);
        // Element 1 of each key list is a zero-based start and element 2 a count: J and L for the
        // items, R and Q for the rows.
        J = number32(item(firstKeys, 1)), L = number32(item(firstKeys, 2));
        R = number32(item(secondKeys, 1)), Q = number32(item(secondKeys, 2));
    } catch (const vb::Error&) {
        // Numbers that do not fit draw nothing of this figure.
        return -1;
    }
    // A count that is missing, zero or negative still asks for one series and one row.
    L = std::max<std::int32_t>(L, 1), Q = std::max<std::int32_t>(Q, 1);
    m_graph.setGraphType(g == 0 || g == 2 ? 1 : 2);
    m_FileName = fileName, m_TableName = tableName, m_FieldName = fieldName;
    if (mfOpenReferenceDB() != 0) {
        msCloseReferenceDB();
        m_graph.gsNoGraph(c[0], c[1], c[4], c[5], angle);
        return -1;
    }
    clsGraph_DataTable& table = m_graph.clsGraphDataTable();
    std::int64_t total = 0;
    try {
        table.setLngTableSize(L);
        for (std::int32_t x = 1; x <= L; ++x) {
            // The item is set before mfResolveKeys because key type 2 takes it straight from
            // m_lngItemNo. With J = 2 the first series is item 3; the sum is formed in 64 bits so
            // that it cannot wrap.
            m_lngItemNo = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(J) + x, INT32_MIN, INT32_MAX));
            table.setLngCurentTableIndex(x);
            // Cleared before the keys are resolved, so a series skipped below holds no count.
            table.current().lngDataCount = 0;
            Keys keys;
            try {
                keys = mfResolveKeys(false, k, a, J, R);
            } catch (const vb::Error&) {
                // A key that overflows drops this one series; the others are still read.
                keys.status = -1;
            }
            if (keys.status == -1)
                continue;
            table.current().lngManeNo = keys.m;
            table.current().lngItemNo = keys.i;
            mfSetSeriesFormat(keys.m, keys.i);
            std::string name;
            table.current().strItemName = mfGetItemName(keys.m, keys.i, false, name) ? name : "エラー";
            mfReadLimits(keys.m, keys.i);
            mfReadAnswer(keys.m);
            const std::string sql = std::string("SELECT ") + "* " + "FROM " + "KAKUSYU_BODY" + " " + "WHERE " +
                                    "管理番号" + " " + "= " + std::to_string(keys.m) + " " + "AND " + "項目番号" + " " +
                                    "= " + std::to_string(keys.i) + " ";
            modDBIO::RecordsetPtr rs;
            if (modDBIO::gfDBOpenRecordset(rs, sql, m_current) == 0) {
                table.gsCreateDataTable(100);
                if (!rs->eof())
                    mfReadChartSeries(*rs);
                modDBIO::gfDBCloseRecordset(rs);
            }
            total += table.current().lngDataCount;
        }
    } catch (const vb::Error&) {
        msCloseReferenceDB();
        m_graph.gsNoGraph(c[0], c[1], c[4], c[5], angle);
        return -1;
    }
    // All reading is finished here. msSetNotes opens the file again by itself, so the connections
    // must not be left open for it.
    msCloseReferenceDB();
    if (total == 0) {
        m_graph.gsNoGraph(c[0], c[1], c[4], c[5], angle);
        return -1;
    }
    std::int32_t first = 0, last = 0;
    if (m_graph.graphType() == 1) {
        // Only graph type 1 plots a row range. R = 0 with an offset of 20 and Q = 20 gives rows 21
        // to 40; type 2 leaves both ends unused.
        first = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(R) + 1 + m_secondKeyOffset, INT32_MIN, INT32_MAX));
        last = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(first) + Q - 1, INT32_MIN, INT32_MAX));
    }
    // Note position and count have to be in the chart before one of the drawing calls below runs.
    msSetNotes(g, 1, L);
    // The drawing calls take 16-bit counts, so larger ones are capped instead of turning negative
    // in the cast.
    const std::int16_t series = static_cast<std::int16_t>(std::min<std::int32_t>(L, 32767));
    const std::int16_t plot = static_cast<std::int16_t>(std::min<std::int32_t>(Q, 32767));
    if (g == 0 || g == 2)
        m_graph.gfX_ManagementGraph(g == 0 ? 0 : 1, series, plot, first, last, c[0], c[1], c[2], c[3], c[4], c[5],
                                    c[6], c[7], angle);
    else if (g == 10 || g == 12 || g == 14)
        m_graph.gfFrequencyDistributionGraph(g == 14 ? 10 : g, series, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                                             g == 14, angle);
    else
        m_graph.gsNoGraph(c[0], c[1], c[4], c[5], angle);
    return 0;
}

// Overwrites the figure's table, field and keys with those of the series and leaves them so;
// mfCountNotes later relies on the management number left here. m_FileName is not touched, since
// the file is reopened by it. Without a stored format the series keeps the look it has.
void clsDBRefrence::mfSetSeriesFormat(std::int32_t m, std::int32_t i)
{
    m_TableName = "KAKUSYU_BODY", m_FieldName = "差", m_lngManagementNo = m, m_lngItemNo = i;
    std::int32_t line = 0, fore = 0, back = 0;
    std::int16_t width = 0, style = 0, paint = 0, mark = 0;
    if (m_linkTable.gfGetGraphFormat(line, width, style, fore, back, paint, mark) != 0)
        return;
    auto& s = m_graph.clsGraphDataTable().current();
    s.lngLineColor = line, s.intLineWidth = width, s.intLineStyle = style;
    s.lngForeColor = fore, s.lngBackColor = back, s.intPaintStyle = paint, s.intMarkStyle = mark;
}

// The name may be used only when true is returned, because a read error can come after it was
// partly filled. With the symbol the result has the form name-symbol, and an empty symbol adds no
// hyphen.
bool clsDBRefrence::mfGetItemName(std::int32_t m, std::int32_t i, bool withSymbol, std::string& name)
{
    modDBIO::RecordsetPtr rs;
    if (!m_current || modDBIO::gfDBOpenRecordset(rs, masterSql(m, i), m_current) != 0)
        return false;
    bool found = false;
    try {
        if (!rs->eof()) {
            found = true;
            name = modDBIO::gfDBNullToStr(rs->value("項目名称"));
            const std::string symbol = modDBIO::gfDBNullToStr(rs->value("項目記号"));
            if (withSymbol && !symbol.empty())
                name += "-" + symbol;
        }
    } catch (const vb::Error&) {
        found = false;
    }
    modDBIO::gfDBCloseRecordset(rs);
    return found;
}

// A column that cannot be read is treated as Null: the read flag is cleared and the value becomes
// 0, so nothing from an earlier series stays in that slot.
void clsDBRefrence::msReadRange(short index, ado::Recordset& rs, const char* column)
{
    vb::Variant v;
    try {
        v = rs.value(column);
    } catch (const vb::Error&) {
        v = vb::Variant::null();
    }
    m_graph.setRangeRead(index, !v.isNull());
    double value = 0;
    if (!v.isNull()) {
        try {
            value = vb::CDbl(v);
        } catch (const vb::Error&) {
        }
    }
    m_graph.setRangeValue(index, value);
}

void clsDBRefrence::mfReadLimits(std::int32_t m, std::int32_t i)
{
    modDBIO::RecordsetPtr rs;
    if (!m_current || modDBIO::gfDBOpenRecordset(rs, masterSql(m, i), m_current) != 0)
        return;
    const bool row = !rs->eof();
    if (row) {
        // Lower limits go to the even slots 2 and 4, upper limits to 1 and 3. The rate lines below
        // are derived from slots 1 and 2 alone.
        msReadRange(2, *rs, "基準値下限");
        msReadRange(1, *rs, "基準値上限");
        msReadRange(4, *rs, "社内値下限");
        msReadRange(3, *rs, "社内値上限");
    }
    modDBIO::gfDBCloseRecordset(rs);
    if (!row)
        return;
    const double lo = m_graph.RangeValue(2), hi = m_graph.RangeValue(1);
    // The product is positive only when both limits are non-zero and have the same sign. Limits 10
    // and 20 give centre 15; limits -5 and 5, or a Null limit stored as 0, give no centre.
    const bool valid = lo * hi > 0;
    const double centre = valid ? (hi - lo) / 2 + lo : 0;
    // Rate lines keep the decimals the item's limits are given in.
    bool rates = false;
    // The digits are looked up only when some rate is set, which spares opening the DD file
    // otherwise.
    for (short t = 10; t <= 13; ++t)
        rates = rates || m_graph.RangeRate(t) != 0;
    const short decimals = rates ? msGetDigits(m, i, "基準値上限").decimal : 0;
    msSetRateLine(11, 2, valid, centre, decimals);
    msSetRateLine(10, 1, valid, centre, decimals);
    msSetRateLine(13, 2, valid, centre, decimals);
    msSetRateLine(12, 1, valid, centre, decimals);
}

// Places line t at a percentage of limit s. With centre 15, limit 20 and rate 80 it lies at 15 +
// 80 * 5 / 100 = 19; without a centre, limit 5 and rate 80 give 4. Rate 0 leaves the line
// untouched, and a limit that was not read passes its cleared flag on.
void clsDBRefrence::msSetRateLine(short t, short s, bool centreValid, double centre, short decimals)
{
    const double rate = m_graph.RangeRate(t);
    if (rate == 0)
        return;
    m_graph.setRangeRead(t, m_graph.RangeRead(s));
    const double v = centreValid ? centre + rate * (m_graph.RangeValue(s) - centre) / 100
                                 : rate * m_graph.RangeValue(s) / 100;
    m_graph.setRangeValue(t, roundTo(v, decimals));
}

// Only the first result row is used. Without one, slots 5 to 7 keep what they hold.
void clsDBRefrence::mfReadAnswer(std::int32_t m)
{
    const std::string sql = std::string("SELECT ") + " * " + " FROM " + "KAKUSYU_ANSWER" + " WHERE " + "管理番号" +
                            " = " + std::to_string(m);
    modDBIO::RecordsetPtr rs;
    if (!m_current || modDBIO::gfDBOpenRecordset(rs, sql, m_current) != 0)
        return;
    if (!rs->eof()) {
        msReadRange(5, *rs, "最大差");
        msReadRange(6, *rs, "最小差");
        msReadRange(7, *rs, "平均差");
    }
    modDBIO::gfDBCloseRecordset(rs);
}

void clsDBRefrence::mfReadChartSeries(ado::Recordset& rs)
{
    clsGraph_DataTable& table = m_graph.clsGraphDataTable();
    auto& s = table.current();
    // The row bounds start inverted, minimum above maximum, to mark a series that has no rows yet.
    s.lngRowMin = 999999, s.lngRowMax = 0, s.lngDataCount = 0;
    for (; !rs.eof(); rs.MoveNext()) {
        const vb::Variant rowNo = rs.value("行番号");
        if (rowNo.isNull())
            continue;
        double hv = 0;
        try {
            hv = vb::CDbl(rowNo);
        } catch (const vb::Error&) {
            continue;
        }
        // Written as a negated test so that NaN is refused too. It runs before the rounding, so
        // 0.6 is refused although it would round to 1, and the cast below stays in range.
        if (!(hv >= 1 && hv <= kMaxChartRow))
            continue;
        const vb::Variant diff = rs.value("差");
        double v = kMissingValue;
        if (!diff.isNull()) {
            try {
                v = vb::CDbl(diff);
            } catch (const vb::Error&) {
                v = kMissingValue;
            }
        }
        // Rows the record skips are missing values, not 0: a point, a
        // histogram block or the range never counts them.
        table.gsStoreRow(static_cast<long>(std::nearbyint(hv)), v);
    }
}

// The position is settled before the count, because mfCountNotes leaves out the calculated lines
// at position 10. Several series move the notes from position 7 to 10.
void clsDBRefrence::msSetNotes(short g, std::int32_t firstItem, std::int32_t L)
{
    if (g == 2)
        m_graph.setNotePos(9);
    if (m_graph.graphType() == 1 && m_graph.notePos() == 7 && L > 1)
        m_graph.setNotePos(10);
    m_graph.setNoteCount(mfCountNotes(firstItem, L));
}

// Only type 1 charts count item names, and only items with a master row add to the count. This
// reopens and closes the connections, so it must not run while a caller is still reading.
short clsDBRefrence::mfCountNotes(std::int32_t firstItem, std::int32_t L)
{
    std::int64_t n = 0;
    if (m_graph.graphType() == 1) {
        // The connections were closed after the series; the names are read
        // again from the figure's file.
        if (mfOpenReferenceDB() == 0) {
            for (std::int32_t j = 0; j < L; ++j) {
                m_lngItemNo = firstItem + j;
                std::string name;
                if (mfGetItemName(m_lngManagementNo, m_lngItemNo, true, name))
                    ++n;
            }
        }
        msCloseReferenceDB();
    }
    if (m_graph.notePos() != 10)
        n += m_graph.gfGetNoteCountForCalLine();
    // Capped so that a large count does not turn negative in the short result.
    return static_cast<short>(std::min<std::int64_t>(n, 32767));
}

} // namespace caddbref
