#pragma once

// Defaults of the figure attributes kept per user: nineteen text values under
// the attribute key of the user's hive, read when an engine starts and
// written back when an engine that allowed editing ends. Every getter gives
// a usable value: a missing, empty or unreadable value, and a text that is no
// decimal number of the getter's width, give the value's missing default;
// the check of each value then mends what is out of range.

#include "settings/Registry.h"

#include <cstdint>
#include <string>

namespace mod_RegAttribute {

// The value as text by its stored type; "" when the key or value cannot be
// read. Values are read whole, whatever their length.
std::string gfRegQueryString(settings::Hive hive, const std::string& keyPath, const std::string& valueName);
// Writes a text value; 0 on success, -1 on failure.
long gfRegSetString(settings::Hive hive, const std::string& keyPath, const std::string& valueName,
                    const std::string& text);

// The attribute key: the base path sent with "SystemSetRegistorySubKey",
// else the program's own key, followed by "\Attribute".
std::string gfGetAttributeKeyPath();

std::int16_t gfGetRegLineStyle();
std::int32_t gfGetRegLineColor();
std::int32_t gfGetRegLineWidth();
std::int16_t gfGetRegPaintStyle();
std::int32_t gfGetRegPaintForeColor();
std::int32_t gfGetRegPaintBackColor();
std::string gfGetRegFontName();
std::int32_t gfGetRegFontColor();
std::int16_t gfGetRegFontBold();
std::int16_t gfGetRegFontItalic();
std::int16_t gfGetRegFontUnderLine();
std::int16_t gfGetRegFontStrikeThru();
std::int16_t gfGetRegFontSize();
std::int16_t gfGetRegDimensionSType();
std::int16_t gfGetRegDimensionEType();
std::int16_t gfGetRegDimensionPosition();
std::int16_t gfGetRegDimensionOutValue();
std::int16_t gfGetRegDimensionAwayValue();
std::int32_t gfGetRegDimensionColor();

long gsSetRegLineStyle(std::int32_t v);
long gsSetRegLineColor(std::int32_t v);
long gsSetRegLineWidth(std::int32_t v);
long gsSetRegPaintStyle(std::int32_t v);
long gsSetRegPaintForeColor(std::int32_t v);
long gsSetRegPaintBackColor(std::int32_t v);
long gsSetRegFontName(const std::string& v);
long gsSetRegFontColor(std::int32_t v);
long gsSetRegFontBold(std::int16_t v);
long gsSetRegFontItalic(std::int16_t v);
long gsSetRegFontUnderLine(std::int16_t v);
long gsSetRegFontStrikeThru(std::int16_t v);
long gsSetRegFontSize(std::int16_t v);
long gsSetRegDimensionSType(std::int16_t v);
long gsSetRegDimensionEType(std::int16_t v);
long gsSetRegDimensionPosition(std::int16_t v);
long gsSetRegDimensionOutValue(std::int16_t v);
long gsSetRegDimensionAwayValue(std::int16_t v);
long gsSetRegDimensionColor(std::int32_t v);

// The current attributes of new figures, as the attribute object keeps them.
struct AttributeSet
{
    std::int32_t lineColor = 0;
    std::int16_t lineStyle = 0;
    std::int32_t lineWidth = 1;
    std::int16_t paintStyle = 0;
    std::int32_t paintForeColor = 0;
    std::int32_t paintBackColor = 16777215;
    std::string fontName = "ＭＳ ゴシック";
    std::int32_t fontColor = 0;
    std::int16_t fontBold = 0, fontItalic = 0, fontUnderLine = 0, fontStrikeThru = 0, fontSize = 0;
    std::int16_t dimSType = 0, dimEType = 0, dimPosition = -1, dimOutValue = 10, dimAwayValue = 0;
    std::int32_t dimColor = 0;

    friend bool operator==(const AttributeSet&, const AttributeSet&) = default;
};

// All nineteen getters, in the order the attribute object takes them.
AttributeSet gfReadAttributeDefaults();
// All nineteen setters, in the order the attribute object stores them; a
// failing write leaves its value as it was and the others are still written.
void gsWriteAttributeDefaults(const AttributeSet& a);

} // namespace mod_RegAttribute
