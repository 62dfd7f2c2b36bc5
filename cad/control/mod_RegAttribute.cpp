/*
 * Loads and stores the default drawing attributes as text values in the current user's settings,
 * in separate subkeys for line, paint, font and dimension. A number getter reads its text, parses
 * it at the width of the field and repairs a result out of range, so a missing or damaged value
 * still yields a usable one. The single setters write one value at once and leave its range to the
 * getters. A whole set is read through the getters and written back as one list.
 */
#include "control/mod_RegAttribute.h"

#include "control/mod_SelCommand.h"
#include "gdi/Fonts.h"

#include <charconv>
#include <limits>

namespace mod_RegAttribute {

namespace {

constexpr const char* kDefaultBase = "SOFTWARE\\Miro Kesta Inc.\\ミズハ工房\\MAIN";
constexpr const char* kDefaultFont = "ＭＳ ゴシック";

// "LineAttribute" becomes the base key followed by "\Attribute\LineAttribute". The path is built
// anew on each call, so a changed base applies from the next read or write.
std::string keyOf(const char* subKey) { return gfGetAttributeKeyPath() + "\\" + subKey; }

// The stored text as a decimal integer of the width T; nothing for a text
// that is none (blanks, signs alone, trailing letters, too large).
template <class T> std::optional<T> decimal(const std::string& text)
{
    T v{};
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars checks the range of T: "40000" is refused for a 16-bit value but accepted for a
    // 32-bit one. It stops quietly at the first character that is no digit, so the test of end is
    // what refuses "12a".
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return v;
}

template <class T> T readNumber(const char* subKey, const char* name, T missing)
{
    const std::string text = gfRegQueryString(settings::Hive::CurrentUser, keyOf(subKey), name);
    // An absent value and an empty stored text look the same here and both give the missing value,
    // as does a text that is no number.
    if (text.empty())
        return missing;
    return decimal<T>(text).value_or(missing);
}

long writeNumber(const char* subKey, const char* name, long v)
{
    return gfRegSetString(settings::Hive::CurrentUser, keyOf(subKey), name, std::to_string(v));
}

// Repairs a number that parsed but is negative. The replacement may itself be negative, as the -1
// of the paint colours is.
template <class T> T negativeTo(T v, T replacement) { return v < 0 ? replacement : v; }
// Only 1 counts as on; a stored -1 or 2 reads as 0.
std::int16_t flag(std::int16_t v) { return v == 0 || v == 1 ? v : 0; }
std::int16_t endForm(std::int16_t v) { return v >= 0 && v <= 2 ? v : 0; }

} // namespace

std::string gfRegQueryString(settings::Hive hive, const std::string& keyPath, const std::string& valueName)
{
    const std::optional<settings::RegValue> value = settings::queryValue(hive, keyPath, valueName);
    return value ? settings::renderValue(*value) : std::string();
}

long gfRegSetString(settings::Hive hive, const std::string& keyPath, const std::string& valueName,
                    const std::string& text)
{
    // The kind of failure is not passed on; the caller learns only that the value was not stored.
    return settings::setValue(hive, keyPath, valueName, settings::RegValue::sz(text)) == settings::ERROR_SUCCESS
               ? 0
               : -1;
}

std::string gfGetAttributeKeyPath()
{
    // The base set in mod_SelCommand wins; the built-in one serves only while that is empty.
    const std::string& base = mod_SelCommand::gstrRegistryBase();
    return (base.empty() ? std::string(kDefaultBase) : base) + "\\Attribute";
}

std::int16_t gfGetRegLineStyle() { return negativeTo<std::int16_t>(readNumber<std::int16_t>("LineAttribute", "LineStyle", 0), 0); }
std::int32_t gfGetRegLineColor() { return negativeTo(readNumber<std::int32_t>("LineAttribute", "LineColor", 0), 0); }
std::int32_t gfGetRegLineWidth()
{
    const std::int32_t v = readNumber<std::int32_t>("LineAttribute", "LineWidth", 1);
    // A width must be at least 1, so a stored 0 is raised as well, while the other number getters
    // accept 0.
    return v <= 0 ? 1 : v;
}
std::int16_t gfGetRegPaintStyle() { return negativeTo<std::int16_t>(readNumber<std::int16_t>("PaintAttribute", "PaintStyle", 0), 0); }
// A missing colour gives 0, but any negative one gives -1, so a stored -1 survives the reading.
std::int32_t gfGetRegPaintForeColor() { return negativeTo(readNumber<std::int32_t>("PaintAttribute", "PaintForeColor", 0), -1); }
std::int32_t gfGetRegPaintBackColor()
{
    return negativeTo(readNumber<std::int32_t>("PaintAttribute", "PaintBackColor", 16777215), -1);
}
std::string gfGetRegFontName()
{
    const std::string name = gfRegQueryString(settings::Hive::CurrentUser, keyOf("FontAttribute"), "FontName");
    // A name that gdi::isKnownFace refuses is replaced only in the answer; the stored text stays
    // until a font name is written again.
    return name.empty() || !gdi::isKnownFace(name) ? std::string(kDefaultFont) : name;
}
std::int32_t gfGetRegFontColor() { return negativeTo(readNumber<std::int32_t>("FontAttribute", "FontColor", 0), 0); }
std::int16_t gfGetRegFontBold() { return flag(readNumber<std::int16_t>("FontAttribute", "FontBold", 0)); }
std::int16_t gfGetRegFontItalic() { return flag(readNumber<std::int16_t>("FontAttribute", "FontItalic", 0)); }
std::int16_t gfGetRegFontUnderLine() { return flag(readNumber<std::int16_t>("FontAttribute", "FontUnderLine", 0)); }
std::int16_t gfGetRegFontStrikeThru() { return flag(readNumber<std::int16_t>("FontAttribute", "FontStrikeThru", 0)); }
// An absent size reads as 0 and a negative one as -1, so the two cases stay apart.
std::int16_t gfGetRegFontSize() { return negativeTo<std::int16_t>(readNumber<std::int16_t>("FontAttribute", "FontSize", 0), -1); }
std::int16_t gfGetRegDimensionSType() { return endForm(readNumber<std::int16_t>("DimensionAttribute", "Dimension_SType", 0)); }
std::int16_t gfGetRegDimensionEType() { return endForm(readNumber<std::int16_t>("DimensionAttribute", "Dimension_EType", 0)); }
std::int16_t gfGetRegDimensionPosition()
{
    // Here -1 is both the missing value and the replacement, so absent, unreadable and negative
    // texts all read as -1, while 0 and above are kept.
    return negativeTo<std::int16_t>(readNumber<std::int16_t>("DimensionAttribute", "Dimension_Position", -1), -1);
}
std::int16_t gfGetRegDimensionOutValue()
{
    // An absent text gives 10, but a negative number gives 0: "-5" reads as 0, not as 10.
    return negativeTo<std::int16_t>(readNumber<std::int16_t>("DimensionAttribute", "Dimension_OutValue", 10), 0);
}
std::int16_t gfGetRegDimensionAwayValue()
{
    return negativeTo<std::int16_t>(readNumber<std::int16_t>("DimensionAttribute", "Dimension_AwayValue", 0), 0);
}
std::int32_t gfGetRegDimensionColor() { return negativeTo(readNumber<std::int32_t>("DimensionAttribute", "Dimension_Color", 0), 0); }

// This setter and those below store the number as given. A line style of -3 is written as "-3" and
// becomes 0 only when gfGetRegLineStyle reads it.
long gsSetRegLineStyle(std::int32_t v) { return writeNumber("LineAttribute", "LineStyle", v); }
long gsSetRegLineColor(std::int32_t v) { return writeNumber("LineAttribute", "LineColor", v); }
long gsSetRegLineWidth(std::int32_t v) { return writeNumber("LineAttribute", "LineWidth", v); }
long gsSetRegPaintStyle(std::int32_t v) { return writeNumber("PaintAttribute", "PaintStyle", v); }
long gsSetRegPaintForeColor(std::int32_t v) { return writeNumber("PaintAttribute", "PaintForeColor", v); }
long gsSetRegPaintBackColor(std::int32_t v) { return writeNumber("PaintAttribute", "PaintBackColor", v); }
long gsSetRegFontName(const std::string& v)
{
    // The name is stored without a look at the known faces; gfGetRegFontName makes that test when
    // reading.
    return gfRegSetString(settings::Hive::CurrentUser, keyOf("FontAttribute"), "FontName", v);
}
long gsSetRegFontColor(std::int32_t v) { return writeNumber("FontAttribute", "FontColor", v); }
long gsSetRegFontBold(std::int16_t v) { return writeNumber("FontAttribute", "FontBold", v); }
long gsSetRegFontItalic(std::int16_t v) { return writeNumber("FontAttribute", "FontItalic", v); }
long gsSetRegFontUnderLine(std::int16_t v) { return writeNumber("FontAttribute", "FontUnderLine", v); }
long gsSetRegFontStrikeThru(std::int16_t v) { return writeNumber("FontAttribute", "FontStrikeThru", v); }
long gsSetRegFontSize(std::int16_t v) { return writeNumber("FontAttribute", "FontSize", v); }
long gsSetRegDimensionSType(std::int16_t v) { return writeNumber("DimensionAttribute", "Dimension_SType", v); }
long gsSetRegDimensionEType(std::int16_t v) { return writeNumber("DimensionAttribute", "Dimension_EType", v); }
long gsSetRegDimensionPosition(std::int16_t v) { return writeNumber("DimensionAttribute", "Dimension_Position", v); }
long gsSetRegDimensionOutValue(std::int16_t v) { return writeNumber("DimensionAttribute", "Dimension_OutValue", v); }
long gsSetRegDimensionAwayValue(std::int16_t v) { return writeNumber("DimensionAttribute", "Dimension_AwayValue", v); }
long gsSetRegDimensionColor(std::int32_t v) { return writeNumber("DimensionAttribute", "Dimension_Color", v); }

AttributeSet gfReadAttributeDefaults()
{
    AttributeSet a;
    // Each field comes through its getter, so the set holds repaired values even when nothing is
    // stored yet.
    a.lineColor = gfGetRegLineColor();
    a.lineStyle = gfGetRegLineStyle();
    a.lineWidth = gfGetRegLineWidth();
    a.paintStyle = gfGetRegPaintStyle();
    a.paintForeColor = gfGetRegPaintForeColor();
    a.paintBackColor = gfGetRegPaintBackColor();
    a.fontName = gfGetRegFontName();
    a.fontColor = gfGetRegFontColor();
    a.fontBold = gfGetRegFontBold();
    a.fontItalic = gfGetRegFontItalic();
    a.fontUnderLine = gfGetRegFontUnderLine();
    a.fontStrikeThru = gfGetRegFontStrikeThru();
    a.fontSize = gfGetRegFontSize();
    a.dimSType = gfGetRegDimensionSType();
    a.dimEType = gfGetRegDimensionEType();
    a.dimPosition = gfGetRegDimensionPosition();
    a.dimOutValue = gfGetRegDimensionOutValue();
    a.dimAwayValue = gfGetRegDimensionAwayValue();
    a.dimColor = gfGetRegDimensionColor();
    return a;
}

void gsWriteAttributeDefaults(const AttributeSet& a)
{
    // Written together: one writing of the settings file instead of one for
    // each of the nineteen values (each waited for the disk), and none when
    // the defaults did not change.
    std::vector<settings::ValueWrite> values;
    // Only collects; nothing is stored before setValues below. The number becomes decimal text as
    // in writeNumber, so the getters read values from either way of writing alike.
    const auto number = [&](const char* subKey, const char* name, long v) {
        values.push_back({keyOf(subKey), name, settings::RegValue::sz(std::to_string(v))});
    };
    // Subkeys and names must match those in the getters, or a saved value would not be found at
    // the next read.
    number("DimensionAttribute", "Dimension_SType", a.dimSType);
    number("DimensionAttribute", "Dimension_EType", a.dimEType);
    number("DimensionAttribute", "Dimension_Position", a.dimPosition);
    number("DimensionAttribute", "Dimension_OutValue", a.dimOutValue);
    number("DimensionAttribute", "Dimension_AwayValue", a.dimAwayValue);
    number("DimensionAttribute", "Dimension_Color", a.dimColor);
    number("LineAttribute", "LineColor", a.lineColor);
    number("LineAttribute", "LineStyle", a.lineStyle);
    number("LineAttribute", "LineWidth", a.lineWidth);
    number("PaintAttribute", "PaintStyle", a.paintStyle);
    number("PaintAttribute", "PaintForeColor", a.paintForeColor);
    number("PaintAttribute", "PaintBackColor", a.paintBackColor);
    values.push_back({keyOf("FontAttribute"), "FontName", settings::RegValue::sz(a.fontName)});
    number("FontAttribute", "FontColor", a.fontColor);
    number("FontAttribute", "FontBold", a.fontBold);
    number("FontAttribute", "FontItalic", a.fontItalic);
    number("FontAttribute", "FontUnderLine", a.fontUnderLine);
    number("FontAttribute", "FontStrikeThru", a.fontStrikeThru);
    number("FontAttribute", "FontSize", a.fontSize);
    // The hive is given once for the whole list, so the entries carry only key path, name and
    // value.
    settings::setValues(settings::Hive::CurrentUser, values);
}

} // namespace mod_RegAttribute
