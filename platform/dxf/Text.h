#pragma once

// Texts inside DXF files: the program's own files and release-12 files are
// CP932 bytes; later releases escape what their code page cannot hold
// ("\U+6E2C"), and release 2007 and later files are UTF-8. The program
// works in UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace dxf {

std::string decodeText(std::string_view cp932);
std::string encodeText(std::string_view utf8);

// Number of characters of a CP932 text (a double-byte character counts one),
// as the readers count characters to size a text's box.
std::size_t charCount(std::string_view cp932);

// The texts of one file, decoded by what its header says: the version
// ($ACADVER; "AC1021" and later hold UTF-8) and the code page
// ($DWGCODEPAGE; "ANSI_1252" is Windows Latin, any other page and a file
// without one CP932). "\U+XXXX" and "\M+nXXXX" escapes become the
// characters they name in every version.
class TextDecoder
{
public:
    void setVersion(std::string_view acadver);
    void setCodePage(std::string_view page);
    std::string decode(std::string_view bytes) const;
    bool utf8() const { return m_utf8; }

private:
    bool m_utf8 = false;
    bool m_latin = false;
};

} // namespace dxf
