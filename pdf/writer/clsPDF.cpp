/*
 * Passes the public calls on to the parts held by clsPDFRoot: opening and closing to
 * clsOpenClosePDF, pages to clsCreatePDF, drawing to clsOutputPDF. What it adds is the order
 * between them, such as ending the stream before the page and writing the page tree before the
 * file is closed. A nonzero lngFileNo means a file is open, and the destructor relies on it.
 */
#include "clsPDF.h"

#include "clsPDFCreate.h"
#include "clsPDFOpenClose.h"
#include "clsPDFRoot.h"
#include "clsPdfEmit.h"
#include "vb/Error.h"

namespace {

// Raises Overflow where a plain cast would wrap: 32767 passes, while 32768 throws instead of
// turning into -32768.
std::int16_t toInteger(std::int32_t v)
{
    if (v < -32768 || v > 32767)
        throw vb::Error(vb::ErrOverflow, "clsPDF", "Overflow");
    return std::int16_t(v);
}

} // namespace

clsPDF::clsPDF() : m_root(std::make_unique<clsPDFRoot>()) {}

clsPDF::~clsPDF()
{
    if (m_root->lngFileNo != 0)
        gfPDFErrorClose();
}

long clsPDF::gfPDFOpen(std::string& strFileName, bool blnFlag)
{
    const long r = m_root->clsOpenClosePDF().gfPDFOpen(strFileName, blnFlag);
    // The page tree is started only for a file that did open; without it gfCurrentEndPage returns
    // -1.
    if (r == 0)
        m_root->clsCreatePDF().gfCurrentStartPageS();
    return r;
}

long clsPDF::gfPDFClose()
{
    auto& doc = m_root->clsCreatePDF();
    try {
        // A page still open is finished first, so the file never holds an
        // unfinished stream or a page without its object.
        if (m_root->lngFileNo != 0 && doc.pageOpen()) {
            // Ending the stream can throw instead of returning a number, which is why this stands
            // inside the try block. An early return here does not close the file, so the caller
            // still has to abandon it or let the destructor do so.
            const long r = gfCurrentEndPage();
            if (r != 0)
                return r;
        }
        // The page tree has to be in the file before the cross-reference table, which lists only
        // the offsets recorded up to then.
        const long r = doc.gfCurrentEndPageS();
        if (r != 0)
            return r;
    } catch (const vb::Error& e) {
        return e.number();
    }
    return m_root->clsOpenClosePDF().gfPDFClose(false);
}

long clsPDF::gfPDFErrorClose()
{
    m_root->clsOpenClosePDF().gfPDFClose(true);
    return 0;
}

long clsPDF::gfPDFCancel() { return gfPDFErrorClose(); }

long clsPDF::gfCurrentStartPage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    auto& doc = m_root->clsCreatePDF();
    // Starting a page over an open one would leave its stream unfinished.
    if (doc.pageOpen() && doc.streamOpen())
        return vb::ErrInvalidCall;
    doc.gfCurrentStartPage(x1, y1, x2, y2);
    const long r = doc.gfCurrentStartStrem();
    m_root->clsOutputPDF().gsInitialize();
    return r;
}

long clsPDF::gfCurrentEndPage()
{
    auto& doc = m_root->clsCreatePDF();
    // The stream goes first because closing it puts its number into m_streams, from which the Page
    // object takes its /Contents.
    doc.gfCurrentEndStrem();
    return doc.gfCurrentEndPage();
}

void clsPDF::gsSetLineWidth(std::int32_t w) { m_root->clsOutputPDF().gsSetLineWidth(float(w)); }
void clsPDF::gsSingleSetLineWidth(float w) { m_root->clsOutputPDF().gsSetLineWidth(w); }
void clsPDF::gsSetLineStyle(std::int32_t s) { m_root->clsOutputPDF().gsSetLineStyle(toInteger(s)); }
void clsPDF::gsSetLineType(std::int32_t t) { gsSetLineStyle(t); }
void clsPDF::gsSetLineColor(std::int32_t c) { m_root->clsOutputPDF().gsSetLineColor(c); }
void clsPDF::gsSetPaintStyle(std::int32_t s) { m_root->clsOutputPDF().gsSetPaintStyle(toInteger(s)); }
// Sets the same colour as gsSetForeColor, so the later of the two calls counts.
void clsPDF::gsSetPaintColor(std::int32_t c) { m_root->clsOutputPDF().gsSetForeColor(c); }
void clsPDF::gsSetForeColor(std::int32_t c) { m_root->clsOutputPDF().gsSetForeColor(c); }
void clsPDF::gsSetBackColor(std::int32_t c) { m_root->clsOutputPDF().gsSetBackColor(c); }

void clsPDF::gsSetLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_root->clsOutputPDF().gsSetLine(x1, y1, x2, y2);
}

void clsPDF::gsSetRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    auto& out = m_root->clsOutputPDF();
    // The outline is drawn as four separate lines, each starting where the one before ended. The
    // output writer's own gsSetRect is used by gsSetFillRect instead.
    out.gsSetLine(x1, y1, x2, y1);
    out.gsSetLine(x2, y1, x2, y2);
    out.gsSetLine(x2, y2, x1, y2);
    out.gsSetLine(x1, y2, x1, y1);
}

void clsPDF::gsSetPolyLine(std::int32_t n, std::vector<std::int32_t>& x, std::vector<std::int32_t>& y)
{
    m_root->clsOutputPDF().gsSetPolyLine(n, x, y);
}

void clsPDF::gsSetFillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    m_root->clsOutputPDF().gsSetRect(x1, y1, x2, y2);
}

void clsPDF::gsSetPolygon(std::int32_t n, std::vector<std::int32_t>& x, std::vector<std::int32_t>& y)
{
    m_root->clsOutputPDF().gsSetPolygon(n, x, y);
}

void clsPDF::gsSetFontColor(std::int32_t c) { m_root->clsOutputPDF().gsSetFontColor(c); }
void clsPDF::gsSetFontSize(std::int32_t s) { m_root->clsOutputPDF().gsSetFontSize(toInteger(s)); }
void clsPDF::gsSetFontName(const std::string& name) { m_root->clsOutputPDF().gsSetFontName(name); }

void clsPDF::gsSetText(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int16_t arrange,
                       std::int16_t fontType, std::int16_t rotate, const std::string& text)
{
    m_root->clsOutputPDF().gsSetText(x, y, w, h, arrange, fontType, rotate, text);
}
