#include "clsPDFRoot.h"

#include "PdfFiles.h"
#include "clsPDFCreate.h"
#include "clsPDFOpenClose.h"
#include "clsPdfEmit.h"
#include "text/Cp932.h"
#include "vb/Error.h"

#include <cstdio>

clsPDFRoot::clsPDFRoot()
    : m_openClose(std::make_unique<clsPDFOpenClose>(*this)),
      m_tree(std::make_unique<clsPDFTree>(*this)),
      m_create(std::make_unique<clsPDFCreate>(*this)),
      m_emit(std::make_unique<clsPdfEmit>(*this))
{
}

clsPDFRoot::~clsPDFRoot() { gsTerminate(); }

void clsPDFRoot::gsTerminate()
{
    m_emit.reset();
    m_create.reset();
    m_tree.reset();
    m_openClose.reset();
}

void clsPDFRoot::put(std::string_view bytes) { PdfFiles::put(lngFileNo, bytes); }
long clsPDFRoot::position() const { return PdfFiles::position(lngFileNo); }
void clsPDFRoot::putAt(long pos, std::string_view bytes) { PdfFiles::putAt(lngFileNo, pos, bytes); }

std::string clsPDFRoot::gfStrToCode(const std::string& textIn, int mode) const
{
    const std::u32string chars = text::toUtf32(text::toWide(textIn));
    if (chars.size() > 32767)
        throw vb::Error(vb::ErrOverflow, "clsPDFRoot", "Overflow");
    if (mode < 0 || mode > 2)
        return {};
    std::string out;
    char buf[8];
    for (char32_t c : chars) {
        std::string one;
        text::appendUtf8(one, c);
        const std::string sj = text::toCp932(one);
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
                    std::snprintf(buf, sizeof buf, "#%02X", b1);
                    out += buf;
                }
            } else {
                std::snprintf(buf, sizeof buf, "%02X", b1);
                out += buf;
            }
            continue;
        }
        switch (mode) {
        case 0:
            std::snprintf(buf, sizeof buf, "%02X%02X", b1, b2);
            out += buf;
            break;
        case 1: {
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
            std::snprintf(buf, sizeof buf, "%02X%02X", unsigned(j1) & 0xFF, unsigned(j2) & 0xFF);
            out += buf;
            break;
        }
        case 2:
            std::snprintf(buf, sizeof buf, "#%02X", b1);
            out += buf;
            if (b2 > 127) {
                std::snprintf(buf, sizeof buf, "#%02X", b2);
                out += buf;
            } else {
                out += char(b2);
            }
            break;
        }
    }
    return out;
}
