#include "dxf/Text.h"

#include "text/Cp932.h"

namespace dxf {

std::string decodeText(std::string_view cp932)
{
    return text::fromCp932(cp932);
}

std::string encodeText(std::string_view utf8)
{
    return text::toCp932(utf8);
}

std::size_t charCount(std::string_view cp932)
{
    bool ascii = true;
    for (unsigned char c : cp932) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return cp932.size();
    return text::toUtf32(text::fromCp932(cp932)).size();
}

} // namespace dxf
