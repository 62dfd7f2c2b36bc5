#pragma once

// Output formats of database-reference items: the font of a value, the
// frame of a title and the line, paint and mark of a chart series, kept per
// item (table, field, management and item number of the parent's current
// figure). Records are only ever added, and a reset reuses them from the
// first; counts are 32-bit, so the table grows as far as memory allows.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace caddbref {

class clsDBRefrence;

struct DBLinkRecord
{
    std::string tableName, fieldName;
    std::int32_t maneNo = 0, itemNo = 0;
    std::string fontName;
    std::int32_t fontColor = 0;
    std::int16_t bold = 0, italic = 0, underline = 0, strikethru = 0, fontSize = 0;
    std::int32_t frameLineColor = 0;
    std::int16_t frameLineWidth = 0, frameLineStyle = 0;
    std::int32_t frameForeColor = 0, frameBackColor = 0;
    std::int16_t framePaintStyle = 0;
    std::int32_t graphLineColor = 0;
    std::int16_t graphLineWidth = 0, graphLineStyle = 0;
    std::int32_t graphForeColor = 0, graphBackColor = 0;
    std::int16_t graphPaintStyle = 0;
    std::int32_t markColor = 0;
    std::int16_t markSize = 0, markStyle = 0;
};

class clsDBLinkTable
{
public:
    clsDBLinkTable();

    void setClsParent(const clsDBRefrence* parent) { m_parent = parent; }
    void gsLinkFieldinit();
    void gsPrintLinkTable() const {}

    void gsSetFontFormat(const std::string& Name, std::int32_t Color, std::int16_t Bold, std::int16_t Italic,
                         std::int16_t UnderLine, std::int16_t Strikethru, std::int16_t Size);
    void gsSetFontBackLineFormat(std::int32_t LineColor, std::int16_t LineWidth, std::int16_t lineStyle);
    void gsSetFontBackPaintFormat(std::int32_t ForeColor, std::int32_t BackColor, std::int16_t PaintStyle);
    void gsSetGraphFormat(std::int32_t LineColor, std::int16_t LineWidth, std::int16_t lineStyle, std::int32_t ForeColor,
                          std::int32_t BackColor, std::int16_t PaintStyle, std::int32_t MarkColor,
                          std::int16_t MarkSize, std::int16_t MarkStyle);
    void gsSetGraphMarkFormat(std::int32_t MarkColor, std::int16_t MarkSize, std::int16_t MarkStyle);
    void gsSetGraphLineFormat(std::int32_t LineColor, std::int16_t LineWidth, std::int16_t lineStyle);
    void gsSetGraphPaintFormat(std::int32_t ForeColor, std::int32_t BackColor, std::int16_t PaintStyle);

    // 0 and the outs filled when a record is found; -1 and the outs untouched.
    std::int32_t gfGetOutputFontFormatText(std::string& strFontName, std::int32_t& lngFontColor,
                                           std::int16_t& intFontBold) const;
    std::int32_t gfGetOutputFontBackFormat(std::int32_t& LineColor, std::int16_t& lineStyle, std::int16_t& LineWidth,
                                           std::int32_t& ForeColor, std::int32_t& BackColor,
                                           std::int16_t& PaintStyle) const;
    std::int16_t gfGetGraphFormat(std::int32_t& lngLineColor, std::int16_t& intLineWidth, std::int16_t& intLineStyle,
                                  std::int32_t& lngForeColor, std::int32_t& lngBackColor, std::int16_t& PaintStyle,
                                  std::int16_t& intMarkStyle) const;

    std::int32_t capacity() const { return m_capacity; }
    std::int32_t usedCount() const { return m_used; }
    const DBLinkRecord& record(std::int32_t index) const { return m_records.at(static_cast<std::size_t>(index)); }

private:
    using FullKey = std::tuple<std::string, std::string, std::int32_t, std::int32_t>;
    using NameKey = std::pair<std::string, std::string>;

    FullKey currentKey() const;
    std::int32_t gfFindLinkRecord(bool fullKey) const;
    std::int32_t gfAddLinkRecord();
    DBLinkRecord& msStampLinkKeys();
    static void resetRecord(DBLinkRecord& r);

    const clsDBRefrence* m_parent = nullptr;
    std::int32_t m_capacity = 64;
    std::int32_t m_used = 0;
    std::vector<DBLinkRecord> m_records;
    // First record of each key among records 1..used: a find is the first
    // match in index order without walking the table.
    std::map<FullKey, std::int32_t> m_byKey;
    std::map<NameKey, std::int32_t> m_byName;
};

} // namespace caddbref
