/*
 * Builds and releases the parts of the writer, forwards their output to the open file and converts
 * text to the codes of the Japanese fonts. The parts hold a pointer back to the root and reach
 * each other and the file number through it, so none may be used once the root is gone.
 * gfStrToCode needs no open file.
 */
#include "clsPDFRoot.h"

#include "PdfFiles.h"
#include "clsPDFCreate.h"
#include "clsPDFOpenClose.h"
#include "clsPdfEmit.h"
#include "text/Cp932.h"
#include "vb/Error.h"


// Defined here rather than in the header, like the destructor, because the unique_ptr members need
// the complete part types.
clsPDFRoot::clsPDFRoot()
    : m_openClose(std::make_unique<clsPDFOpenClose>(*this)),
      m_tree(std::make_unique<clsPDFTree>(*this)),
      m_create(std::make_unique<clsPDFCreate>(*this)),
      m_emit(std::make_unique<clsPdfEmit>(*this))
{
}

clsPDFRoot::~clsPDFRoot() { gsTerminate(); }

// Also run by the destructor; a second call finds null pointers and does nothing.
void clsPDFRoot::gsTerminate()
{
    m_emit.reset();
    m_create.reset();
    m_tree.reset();
    m_openClose.reset();
}

// The file number is read at each call, so output follows whichever file is open at that moment.
void clsPDFRoot::put(std::string_view bytes) { PdfFiles::put(lngFileNo, bytes); }
long clsPDFRoot::position() const { return PdfFiles::position(lngFileNo); }
void clsPDFRoot::putAt(long pos, std::string_view bytes) { PdfFiles::putAt(lngFileNo, pos, bytes); }

namespace {

void appendHex(std::string& out, unsigned byte)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(byte >> 4) & 0xF];
    out += digits[byte & 0xF];
}

} // namespace

std::string clsPDFRoot::gfStrToCode(const std::string& textIn, int mode) const
{
    // The limit is checked on the widened text and before the mode, so overlong text throws even
    // for a mode that would return an empty string.
    const std::u32string chars = text::toUtf32(text::toWide(textIn));
    if (chars.size() > 32767)
        throw vb::Error(vb::ErrOverflow, "clsPDFRoot", "Overflow");
    if (mode < 0 || mode > 2)
        return {};
    std::string out;
    // One conversion for the whole text; Shift-JIS lead bytes tell where each
    // character's code ends (a character the code page lacks is one "?").
    const std::string sjText = text::toCp932(text::toUtf8(chars));
    for (std::size_t at = 0; at < sjText.size();) {
        const unsigned lead = static_cast<unsigned char>(sjText[at]);
        // The size test keeps a lead byte at the very end from reading past the text; it is then
        // handled as a single byte.
        const bool twoBytes = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && at + 1 < sjText.size();
        const std::string_view sj(sjText.data() + at, twoBytes ? 2 : 1);
        at += sj.size();
        unsigned b1 = static_cast<unsigned char>(sj[0]);
        unsigned b2 = sj.size() > 1 ? static_cast<unsigned char>(sj[1]) : 0;
        if (sj.size() < 2) {
            // A character that stays narrow (a control character) is one byte
            // of the encoding; two digits keep the hexadecimal string whole.
            if (mode == 2) {
                const bool plain = b1 > 0x20 && b1 < 0x7F && b1 != '#' && b1 != '/' && b1 != '(' && b1 != ')'
                    && b1 != '<' && b1 != '>' && b1 != '[' && b1 != ']' && b1 != '{' && b1 != '}' && b1 != '%';
                if (plain)
                    out += char(b1);
                else {
                    out += '#';
                    appendHex(out, b1);
                }
            } else {
                appendHex(out, b1);
            }
            continue;
        }
        switch (mode) {
        case 0:
            appendHex(out, b1);
            appendHex(out, b2);
            break;
        case 1: {
            // Shift-JIS packs two JIS rows under one lead byte, and the second byte tells which.
            // 82 6C gives j1 35 and j2 77, so 234D. 82 A0 lands in the upper half: j2 becomes 159,
            // then 34, and j1 rises to 36, so 2422.
            int j1 = int(b1) < 160 ? int(b1) - 113 : int(b1) - 177;
            int j2 = int(b2);
            j1 = 2 * j1 + 1;
            if (j2 >= 128)
                j2 -= 1;
            if (j2 < 158)
                j2 -= 31;
            else {
                j2 -= 125;
                j1 += 1;
            }
            appendHex(out, unsigned(j1) & 0xFF);
            appendHex(out, unsigned(j2) & 0xFF);
            break;
        }
        case 2:
            out += '#';
            appendHex(out, b1);
            if (b2 > 127) {
                out += '#';
                appendHex(out, b2);
            } else {
                out += char(b2);
            }
            break;
        }
    }
    return out;
}
