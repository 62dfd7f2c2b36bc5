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
// UTF-8 to CP932 bytes; a character CP932 cannot hold is written as the
// "\U+XXXX" escape every reader of the program decodes (a character beyond
// U+FFFF as its two UTF-16 halves), never as "?".
std::string encodeText(std::string_view utf8);

// The control codes CAD users type into texts: "%%c", "%%d" and "%%p" (either
// case) are the diameter, degree and plus-minus signs, "%%%" one percent
// sign. Other "%%" pairs (underline toggles, ...) stay as they stand, so
// nothing of a text is lost on its way through the program.
std::string decodePercentCodes(std::string_view utf8);
// The reverse: the three signs are written as their codes and a "%" that
// would otherwise start a code as "%%%".
std::string encodePercentCodes(std::string_view utf8);

// A text entity's value (group 1) as the program keeps it, and back.
std::string entityText(std::string_view utf8);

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
    // decode, then the "%%" codes of a text entity.
    std::string decodeEntityText(std::string_view bytes) const;
    // An MTEXT's text (or a dimension's, which is written alike) as
    // decodeEntityText, without its formatting codes: paragraph breaks
    // become `paragraph`, stacked fractions "1/2". A CP932 character whose
    // second byte looks like a backslash or a brace stays that character.
    std::string decodeMText(std::string_view bytes, char paragraph = ' ') const;

private:
    bool m_utf8 = false;
    bool m_latin = false;
};

} // namespace dxf
