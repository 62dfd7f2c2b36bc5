/*
 * Turns stored dates and amounts into the text the documents print. Both date functions end in
 * printed, which gives "" for text that is no date; they differ in how they treat a missing value.
 */
#include "documents/contract/DocumentDates.h"

#include "core/Mod_ValCheck.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace contract {

const char* const kBlankDate = "　　 　年 　月 　日";

namespace {

std::string printed(const std::string& ymd, const char* format)
{
    // The test comes first because converting a text that is no date raises an error.
    const vb::Variant v(ymd);
    return vb::IsDate(v) ? vb::Format(vb::Variant(vb::CDate(v)), format) : std::string();
}

// Strips half-width spaces only; full-width ones stay.
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

} // namespace

std::string eraOrBlank(const vb::Variant& date, const char* format, const char* blank)
{
    const std::string text = Mod_ValCheck::gfNullToStr(date);
    return date.isNull() || text.empty() ? std::string(blank) : printed(text, format);
}

// "20040401" becomes "2004/04/01" before it is read as a date.
std::string eraOfDigits(const vb::Variant& digits, const char* format)
{
    const std::string t = trimmed(Mod_ValCheck::gfNullToStr(digits));
    if (t.empty())
        return {};
    // Rebuilt piece by piece whatever its length: a shorter text that still
    // reads as a date ("2004041") prints as that date.
    return printed(vb::Mid(t, 1, 4) + "/" + vb::Mid(t, 5, 2) + "/" + vb::Mid(t, 7, 2), format);
}

std::string printedAmount(const vb::Variant& amount)
{
    if (amount.isNull())
        return {};
    return "金 " + text::toWide(vb::Format(amount, "###,###,###")) + "円";
}

} // namespace contract
