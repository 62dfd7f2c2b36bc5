/*
 * Stores output formats in numbered records and finds them again through two maps, one keyed by
 * table, field, management number and item number, the other by table and field alone. Each setter
 * goes through msStampLinkKeys, which finds or adds the record for the parent's present values,
 * and then overwrites its own group of fields. The getters look a record up in the same maps and
 * copy one group out. The key is read from the parent at every call, so the parent's names and
 * numbers must be set before a format is written or read. Records count from 1; slot 0 of the
 * vector stays unused.
 */
#include "dbref/clsDBLinkTable.h"

#include "dbref/clsDBRefrence.h"

namespace caddbref {

// m_capacity is declared before m_records, so its 64 is in place when the vector is sized;
// swapping the two members would size it from an uninitialised value. The extra slot lets indexes
// run from 1 to m_capacity.
clsDBLinkTable::clsDBLinkTable() : m_records(static_cast<std::size_t>(m_capacity) + 1) { gsLinkFieldinit(); }

void clsDBLinkTable::resetRecord(DBLinkRecord& r)
{
    // The mark fields keep what they held.
    const std::int32_t markColor = r.markColor;
    const std::int16_t markSize = r.markSize, markStyle = r.markStyle;
    // This clears every field, so the widths and colours that do not start at zero have to be set
    // after it.
    r = DBLinkRecord{};
    r.frameLineWidth = 1;
    r.frameForeColor = r.frameBackColor = -1;
    r.graphLineWidth = 1;
    r.graphForeColor = r.graphBackColor = -1;
    r.markColor = markColor, r.markSize = markSize, r.markStyle = markStyle;
}

void clsDBLinkTable::gsLinkFieldinit()
{
    // The count and the two maps decide which records exist, so clearing them empties the table.
    // The vector keeps any size it has grown to.
    m_used = 0;
    m_byKey.clear();
    m_byName.clear();
    for (std::size_t i = 1; i < m_records.size(); ++i)
        resetRecord(m_records[i]);
}

clsDBLinkTable::FullKey clsDBLinkTable::currentKey() const
{
    // Without a parent the key is two empty strings and two zeros, so all formats set in that
    // state share one record.
    if (!m_parent)
        return {};
    return {m_parent->TableName(), m_parent->FieldName(), m_parent->lngManagementNo(), m_parent->lngItemNo()};
}

// Answers a record number or -1. By name alone it is the first record stored for that table and
// field, whatever its management and item numbers.
std::int32_t clsDBLinkTable::gfFindLinkRecord(bool fullKey) const
{
    const FullKey key = currentKey();
    if (fullKey) {
        const auto it = m_byKey.find(key);
        return it == m_byKey.end() ? -1 : it->second;
    }
    const auto it = m_byName.find({std::get<0>(key), std::get<1>(key)});
    return it == m_byName.end() ? -1 : it->second;
}

// Answers the existing record or claims the next number, growing a full table by ten: with 64 of
// 64 used, the capacity becomes 74, the vector 75 slots, and 65 is returned. The new number is not
// in the maps yet; msStampLinkKeys must enter it, or the next call would claim another.
std::int32_t clsDBLinkTable::gfAddLinkRecord()
{
    const std::int32_t found = gfFindLinkRecord(true);
    if (found > 0)
        return found;
    if (m_used == m_capacity) {
        m_capacity += 10;
        m_records.resize(static_cast<std::size_t>(m_capacity) + 1);
    }
    return ++m_used;
}

// The reference points into m_records and holds only until the vector next grows, so the setters
// use it at once and do not keep it.
DBLinkRecord& clsDBLinkTable::msStampLinkKeys()
{
    const std::int32_t index = gfAddLinkRecord();
    DBLinkRecord& r = m_records[static_cast<std::size_t>(index)];
    const FullKey key = currentKey();
    r.tableName = std::get<0>(key);
    r.fieldName = std::get<1>(key);
    r.maneNo = std::get<2>(key);
    r.itemNo = std::get<3>(key);
    // emplace leaves an existing entry alone. A second item of the same table and field gets its
    // own entry in m_byKey, while m_byName goes on naming the earlier record.
    m_byKey.emplace(key, index);
    m_byName.emplace(NameKey{r.tableName, r.fieldName}, index);
    return r;
}

void clsDBLinkTable::gsSetFontFormat(const std::string& Name, std::int32_t Color, std::int16_t Bold,
                                     std::int16_t Italic, std::int16_t UnderLine, std::int16_t Strikethru,
                                     std::int16_t Size)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.fontName = Name, r.fontColor = Color, r.bold = Bold, r.italic = Italic, r.underline = UnderLine;
    r.strikethru = Strikethru, r.fontSize = Size;
}

void clsDBLinkTable::gsSetFontBackLineFormat(std::int32_t LineColor, std::int16_t LineWidth, std::int16_t lineStyle)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.frameLineColor = LineColor, r.frameLineWidth = LineWidth, r.frameLineStyle = lineStyle;
}

void clsDBLinkTable::gsSetFontBackPaintFormat(std::int32_t ForeColor, std::int32_t BackColor, std::int16_t PaintStyle)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.frameForeColor = ForeColor, r.frameBackColor = BackColor, r.framePaintStyle = PaintStyle;
}

void clsDBLinkTable::gsSetGraphFormat(std::int32_t LineColor, std::int16_t LineWidth, std::int16_t lineStyle,
                                      std::int32_t ForeColor, std::int32_t BackColor, std::int16_t PaintStyle,
                                      std::int32_t MarkColor, std::int16_t MarkSize, std::int16_t MarkStyle)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.graphLineColor = LineColor, r.graphLineWidth = LineWidth, r.graphLineStyle = lineStyle;
    r.graphForeColor = ForeColor, r.graphBackColor = BackColor, r.graphPaintStyle = PaintStyle;
    r.markColor = MarkColor, r.markSize = MarkSize, r.markStyle = MarkStyle;
}

void clsDBLinkTable::gsSetGraphMarkFormat(std::int32_t MarkColor, std::int16_t MarkSize, std::int16_t MarkStyle)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.markColor = MarkColor, r.markSize = MarkSize, r.markStyle = MarkStyle;
}

void clsDBLinkTable::gsSetGraphLineFormat(std::int32_t LineColor, std::int16_t LineWidth, std::int16_t lineStyle)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.graphLineColor = LineColor, r.graphLineWidth = LineWidth, r.graphLineStyle = lineStyle;
}

void clsDBLinkTable::gsSetGraphPaintFormat(std::int32_t ForeColor, std::int32_t BackColor, std::int16_t PaintStyle)
{
    DBLinkRecord& r = msStampLinkKeys();
    r.graphForeColor = ForeColor, r.graphBackColor = BackColor, r.graphPaintStyle = PaintStyle;
}

std::int32_t clsDBLinkTable::gfGetOutputFontFormatText(std::string& strFontName, std::int32_t& lngFontColor,
                                                       std::int16_t& intFontBold) const
{
    // For this one table and field the full key must match, so item 2 finds nothing when only item
    // 1 has a font. For any other pair the names are enough, and item 2 then gets item 1's font.
    const bool full = m_parent && m_parent->TableName() == "KAKUSYU_MASTER" && m_parent->FieldName() == "項目名称";
    const std::int32_t i = gfFindLinkRecord(full);
    if (i < 1)
        return -1;
    const DBLinkRecord& r = m_records[static_cast<std::size_t>(i)];
    strFontName = r.fontName, lngFontColor = r.fontColor, intFontBold = r.bold;
    return 0;
}

// Style comes before width here, while gsSetFontBackLineFormat takes width first. Both are 16-bit,
// so a swapped pair would compile unnoticed.
std::int32_t clsDBLinkTable::gfGetOutputFontBackFormat(std::int32_t& LineColor, std::int16_t& lineStyle,
                                                       std::int16_t& LineWidth, std::int32_t& ForeColor,
                                                       std::int32_t& BackColor, std::int16_t& PaintStyle) const
{
    const std::int32_t i = gfFindLinkRecord(false);
    if (i < 1)
        return -1;
    const DBLinkRecord& r = m_records[static_cast<std::size_t>(i)];
    LineColor = r.frameLineColor, lineStyle = r.frameLineStyle, LineWidth = r.frameLineWidth;
    ForeColor = r.frameForeColor, BackColor = r.frameBackColor, PaintStyle = r.framePaintStyle;
    return 0;
}

std::int16_t clsDBLinkTable::gfGetGraphFormat(std::int32_t& lngLineColor, std::int16_t& intLineWidth,
                                              std::int16_t& intLineStyle, std::int32_t& lngForeColor,
                                              std::int32_t& lngBackColor, std::int16_t& PaintStyle,
                                              std::int16_t& intMarkStyle) const
{
    // A chart series needs its own record; there is no fallback to another item of the same field.
    const std::int32_t i = gfFindLinkRecord(true);
    if (i < 1)
        return -1;
    const DBLinkRecord& r = m_records[static_cast<std::size_t>(i)];
    lngLineColor = r.graphLineColor, intLineWidth = r.graphLineWidth, intLineStyle = r.graphLineStyle;
    lngForeColor = r.graphForeColor, lngBackColor = r.graphBackColor, PaintStyle = r.graphPaintStyle;
    intMarkStyle = r.markStyle;
    return 0;
}

} // namespace caddbref
