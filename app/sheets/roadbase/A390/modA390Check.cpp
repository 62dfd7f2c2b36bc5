/*
 * Turns a layer's position into seven item names, looks up a limit record for each name, and
 * judges a difference against one of those records. Names are held from element 0 and records from
 * element 1, so a record is reached by its item number.
 */
#include "sheets/roadbase/A390/modA390Check.h"

namespace modA390Check {

namespace {

// Numbers in full-width digits: 12 is "１２".
std::string wide(long n)
{
    // Each digit becomes the three UTF-8 bytes of its full-width form: 3 is U+FF13, written EF BC
    // 93.
    std::string out;
    for (char c : std::to_string(n)) {
        const char32_t cp = U'０' + (c - '0');
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

constexpr double NoLimit = 100000; // 100000000 ㎜ in metres

} // namespace

void gfGetA390ItemNames(A390Items& names, long k)
{
    if (k < 1 || k > 6)
        return;
    names[0] = "Ｂ" + wide(k);
    for (int j = 0; j < 3; ++j) {
        names[1 + j] = "Ｈ" + wide(3 * k - 2 + j);
        names[4 + j] = "Ｔ" + wide(3 * k - 2 + j);
    }
}

long gfGetKijyunA390(KijuntiRecord (&records)[8], const SheetKey& key, const A390Items& names)
{
    for (int i = 1; i <= 7; ++i)
        if (const long status = Mod_Base::gfGetKijunti(records[i], key, names[i - 1], 0, -1))
            return status;
    return 0;
}

double limitInMetres(double limit, const std::string& unit)
{
    if (unit == "㎜")
        return limit / 1000.0;
    if (unit == "㎝")
        return limit / 100.0;
    return limit;
}

bool gfCheckKikakuA390(double value, const KijuntiRecord (&records)[8], long index)
{
    const KijuntiRecord& r = records[index];
    const double upper = limitInMetres(r.上限, r.単位名称);
    const double lower = limitInMetres(r.下限, r.単位名称);
    if (upper == NoLimit && lower == NoLimit)
        return true;
    // The margin of 1e-7 m absorbs rounding from the unit division, so a value equal to its limit
    // passes: 30 ㎜ becomes 0.03, and 0.03 is accepted.
    return !(lower - value > 1e-7 || value - upper > 1e-7);
}

bool gfCheckKikakuA390Kagen(double value, const KijuntiRecord (&records)[8], long index)
{
    const KijuntiRecord& r = records[index];
    const double lower = limitInMetres(r.下限, r.単位名称);
    if (lower == NoLimit)
        return true;
    return !(lower - value > 1e-7);
}

} // namespace modA390Check
