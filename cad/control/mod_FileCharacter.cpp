/*
 * Tidies folder paths and cuts comma lists into arrays counted from 1.
 */
#include "control/mod_FileCharacter.h"

#include "vb/Strings.h"

namespace cadcontrol::mod_FileCharacter {

std::string gfTrimLastBackSlash(const std::string& text)
{
    std::string t = vb::Trim(text);
    const std::size_t length = vb::Len(t);
    if (length > 3 && (t.back() == '\\' || t.back() == '/'))
        t.pop_back();
    return t;
}

long gsSplitComma(const std::string& text, long& count, long initialSize, std::vector<std::string>& items)
{
    // The extra element makes initialSize the last index; a negative size counts as 0.
    items.assign(static_cast<std::size_t>(std::max(initialSize, 0L)) + 1, std::string());
    count = 0;
    std::size_t start = 0;
    // "a,,b" gives "a", an empty piece and "b" with a count of 3. An empty text gives one empty
    // piece, so the count is at least 1.
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        ++count;
        if (static_cast<std::size_t>(count) >= items.size())
            items.resize(items.size() + 10);
        items[static_cast<std::size_t>(count)] = piece;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return count;
}

} // namespace cadcontrol::mod_FileCharacter
