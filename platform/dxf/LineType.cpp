/*
 * Translates line-type names to a few codes and back. Several names share a code, so a name can
 * change on the way: "CENTER" reads as 3, which is written as "DASHDOT".
 */
#include "dxf/LineType.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace dxf {

namespace {
// Each family is read with its scaled variants (1, 2 and X2 suffixes).
constexpr std::array<std::pair<std::string_view, int>, 8> Families = {{
    {"DASHED", 1}, {"DOT", 2}, {"HIDDEN", 2}, {"DASHDOT", 3},
    {"BORDER", 3}, {"CENTER", 3}, {"PHANTOM", 3}, {"DIVIDE", 4},
}};
} // namespace

int gfGetDXFLineType(std::string_view given)
{
    // Other programs write "Continuous", "Dashed", ...: the case is theirs.
    std::string upper(given);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 can be.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string_view name = upper;
    if (name == "CONTINUOUS")
        return 0;
    for (const auto& [family, code] : Families) {
        if (name.substr(0, family.size()) != family)
            continue;
        // The rest must match a known suffix exactly: "CENTERX2" gives 3, but "DASHED3" fits no
        // family and falls through to 0.
        std::string_view suffix = name.substr(family.size());
        if (suffix.empty() || suffix == "1" || suffix == "2" || suffix == "X2")
            return code;
    }
    return 0;
}

std::string_view lineTypeName(int code)
{
    switch (code) {
    case 1: return "DASHED";
    case 2: return "DOT";
    case 3: return "DASHDOT";
    case 4: return "DIVIDE";
    default: return "CONTINUOUS";
    }
}

} // namespace dxf
