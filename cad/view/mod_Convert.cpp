/*
 * Translates numeric codes for fill styles, paper sizes and length units through constant tables,
 * rounds numbers by their decimal text and narrows wide spaces. The functions keep no state
 * between calls. gfConvertUnit builds on gfGetUnitFactor, and gfRoundByPrecision only writes a
 * format for gfRoundByFormat. An unknown code raises no error but gives a neutral answer, such as
 * a factor of 1 or a size of 0.
 */
#include "view/mod_Convert.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mod_Convert {

namespace {

struct Unit
{
    short code;
    const char* name;
    double millimetres;
};

constexpr std::array<Unit, 10> kUnits{{
    {1, "mm", 1},
    {2, "cm", 10},
    {3, "m", 1000},
    {4, "Km", 1000000},
    {11, "寸", 30.3},
    {12, "尺", 303},
    {13, "軒", 1818},
    {21, "ｲﾝﾁ", 25.4},
    {23, "ﾔｰﾄﾞ", 914.4},
    {24, "ﾌｨｰﾄ", 304.8},
}};

const Unit* findUnit(short code)
{
    for (const Unit& u : kUnits)
        if (u.code == code)
            return &u;
    return nullptr;
}

struct Paper
{
    short code;
    double longSide;
    double shortSide;
};

// The long side comes first, so a caller has to order its sides the same way for
// gfPaperOfScaledSize to find a match.
constexpr std::array<Paper, 15> kPapers{{
    {0, 1189, 841}, {1, 841, 594}, {2, 594, 420}, {3, 420, 297}, {4, 297, 210},
    {5, 210, 148}, {6, 148, 105}, {7, 105, 74},
    {100, 1456, 1030}, {101, 1030, 728}, {102, 728, 515}, {103, 515, 364},
    {104, 364, 257}, {105, 257, 182}, {106, 182, 128},
}};

} // namespace

long gfConvertFillStyle(long paintStyle)
{
    // Swaps 0 and 1 and passes other values on, so applying it twice gives the input back.
    if (paintStyle == 0)
        return 1;
    if (paintStyle == 1)
        return 0;
    return paintStyle;
}

void gsGetPaperSize(short paperCode, double& longSide, double& shortSide)
{
    longSide = shortSide = 0;
    for (const Paper& p : kPapers)
        if (p.code == paperCode) {
            longSide = p.longSide;
            shortSide = p.shortSide;
        }
}

short gfPaperOfScaledSize(double longSide, double shortSide, double scale)
{
    // The scale applies to the table, not to the arguments: at 0.5, sides of 148.4 and 105 match
    // code 4 (148.5 by 105). The first match wins.
    for (const Paper& p : kPapers)
        if (std::abs(p.longSide * scale - longSide) < 0.5 && std::abs(p.shortSide * scale - shortSide) < 0.5)
            return p.code;
    return -1;
}

std::string gfGetUnitName(short unitCode)
{
    const Unit* u = findUnit(unitCode);
    return u ? u->name : "";
}

double gfGetUnitFactor(short unitCode)
{
    const Unit* u = findUnit(unitCode);
    // The table holds millimetres per unit, so the factor is the reciprocal: 1500 mm in code 3
    // becomes 1.5.
    return u ? 1.0 / u->millimetres : 1.0;
}

double gfConvertUnit(double millimetres, short unitCode)
{
    return millimetres * gfGetUnitFactor(unitCode);
}

double gfRoundByPrecision(double value, short decimals)
{
    // Zero or negative decimals leave the format without a point, which rounds to a whole number.
    std::string format = "#0";
    if (decimals > 0)
        format += "." + std::string(static_cast<size_t>(decimals), '0');
    return gfRoundByFormat(value, format);
}

double gfRoundByFormat(double value, const std::string& format)
{
    const size_t dot = format.find('.');
    // Each character after the first point counts as a decimal place, so "#0.00" gives 2 and
    // nothing else may follow the zeros.
    const int decimals = dot == std::string::npos ? 0 : static_cast<int>(format.size() - dot - 1);
    // Format through the shortest decimal text of the value, as the number
    // formatter sees it, then round that decimal text half away from zero: a
    // value typed as 1.005 rounds as 1.005, not as its binary neighbour.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string digits(buf, res.ptr);
    const bool negative = !digits.empty() && digits[0] == '-';
    // Without the sign the digits round by magnitude, so -2.5 becomes -3 at no decimals.
    if (negative)
        digits.erase(0, 1);
    size_t point = digits.find('.');
    std::string intPart = point == std::string::npos ? digits : digits.substr(0, point);
    std::string frac = point == std::string::npos ? "" : digits.substr(point + 1);
    // Keeps one digit more than wanted, padding with zeros if short; that digit alone decides the
    // rounding. For 1.005 at two decimals it is the 5, so 100 becomes 101 and the result 1.01.
    frac.resize(static_cast<size_t>(decimals) + 1, '0');
    const bool up = frac.back() >= '5';
    frac.pop_back();
    std::string all = intPart + frac;
    if (up) {
        // Carries through nines from the right. 9.996 at two decimals turns 999 into 000, and the
        // 1 put in front makes 1000, read as 10.00.
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0)
            all.insert(all.begin(), '1');
    }
    std::string text = all.substr(0, all.size() - static_cast<size_t>(decimals));
    if (decimals > 0)
        text += "." + all.substr(all.size() - static_cast<size_t>(decimals));
    double result = 0;
    // from_chars expects a point whatever the locale, matching the text built above.
    std::from_chars(text.data(), text.data() + text.size(), result);
    return negative ? -result : result;
}

std::string gfZenkakuSpaceToHankaku(const std::string& text)
{
    static const std::string kWide = "\xE3\x80\x80"; // U+3000 in UTF-8
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Copying other bytes singly is harmless: in UTF-8 the first byte of the wide space cannot
        // occur inside another character.
        if (text.compare(i, kWide.size(), kWide) == 0) {
            out += ' ';
            i += kWide.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

} // namespace mod_Convert
