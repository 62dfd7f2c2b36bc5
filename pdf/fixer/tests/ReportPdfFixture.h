#pragma once

// Builds small PDF files in the report engine's export layout (CR LF lines,
// simple TrueType fonts each followed by its descriptor, /F1.. and /imK
// names on the pages, a classic cross-reference table) for the fixer's
// tests and benchmark.

#include "text/Cp932.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace reportpdf {

using Refs = std::vector<std::pair<int, int>>; // (resource number, object number)

inline std::string catalog(int pages) { return "<<\r\n/Type /Catalog\r\n/Pages " + std::to_string(pages) + " 0 R\r\n>>\r\n"; }

inline std::string info() { return "<<\r\n/Producer (report engine)\r\n/Title (sheet)\r\n>>\r\n"; }

inline std::string pageTree(const std::vector<int>& kids)
{
    std::string s = "<<\r\n/Type /Pages\r\n/Count " + std::to_string(kids.size()) + "\r\n/Kids [";
    for (int k : kids)
        s += std::to_string(k) + " 0 R ";
    return s + "]\r\n>>\r\n";
}

inline std::string page(int parent, const Refs& fonts, const Refs& images, int contents)
{
    std::string s = "<<\r\n/Type /Page\r\n/Parent " + std::to_string(parent) + " 0 R\r\n/MediaBox [0 0 595 842]\r\n"
        "/Resources << /Font <<";
    for (auto [j, ref] : fonts)
        s += " /F" + std::to_string(j) + " " + std::to_string(ref) + " 0 R";
    s += " >>\r\n/XObject <<";
    for (auto [k, ref] : images)
        s += "\r\n/im" + std::to_string(k) + " " + std::to_string(ref) + " 0 R";
    s += "\r\n>>\r\n/ProcSet [/PDF /Text /ImageB]\r\n>>\r\n/Contents " + std::to_string(contents) + " 0 R\r\n>>\r\n";
    return s;
}

// faceUtf8 may carry a style suffix such as ",Bold".
inline std::string trueTypeFont(int j, const std::string& faceUtf8, int descriptor)
{
    std::string widths;
    for (int c = 32; c < 256; ++c)
        widths += (c % 16 ? " " : "\r\n") + std::to_string(500);
    return "<<\r\n/Type /Font\r\n/Subtype /TrueType\r\n/Name /F" + std::to_string(j) + "\r\n/BaseFont /"
        + text::toCp932(faceUtf8) + "\r\n/FirstChar 32\r\n/LastChar 255\r\n/Widths [" + widths
        + "\r\n]\r\n/FontDescriptor " + std::to_string(descriptor) + " 0 R\r\n/Encoding /WinAnsiEncoding\r\n>>\r\n";
}

inline std::string fontDescriptor(const std::string& faceUtf8)
{
    return "<<\r\n/Type /FontDescriptor\r\n/FontName /" + text::toCp932(faceUtf8)
        + "\r\n/Flags 32\r\n/FontBBox [0 -141 1000 859]\r\n/ItalicAngle 0\r\n/Ascent 859\r\n/Descent -141\r\n"
          "/CapHeight 859\r\n/StemV 80\r\n>>\r\n";
}

inline std::string stream(const std::string& dict, const std::string& data)
{
    return "<<\r\n" + dict + "/Length " + std::to_string(data.size()) + "\r\n>>\r\nstream\r\n" + data
        + "\r\nendstream\r\n";
}

// A content stream showing texts (UTF-8) with the page's fonts, one per line,
// and drawing the page's images.
inline std::string content(const std::vector<std::pair<int, std::string>>& texts, const std::vector<int>& images)
{
    std::string data;
    int y = 800;
    for (const auto& [j, t] : texts) {
        std::string bytes;
        for (char c : text::toCp932(t)) {
            if (c == '(' || c == ')' || c == '\\')
                bytes += '\\';
            bytes += c;
        }
        data += "BT\r\n/F" + std::to_string(j) + " 12 Tf\r\n50 " + std::to_string(y) + " Td\r\n(" + bytes + ") Tj\r\nET\r\n";
        y -= 20;
    }
    for (int k : images)
        data += "q 40 0 0 40 " + std::to_string(50 * k) + " 300 cm /im" + std::to_string(k) + " Do Q\r\n";
    data += "0 0 m 100 100 l S";
    return stream("", data);
}

inline std::string image()
{
    return stream("/Type /XObject\r\n/Subtype /Image\r\n/Width 2\r\n/Height 2\r\n/ColorSpace /DeviceGray\r\n"
                  "/BitsPerComponent 8\r\n",
                  std::string("\x00\xff\xff\x00", 4));
}

// A JPEG photo as the report's export writes it: the file's bytes.
inline std::string jpegImage(const std::string& jpeg, int width, int height)
{
    return stream("/Type /XObject\r\n/Subtype /Image\r\n/Width " + std::to_string(width) + "\r\n/Height "
                      + std::to_string(height)
                      + "\r\n/ColorSpace /DeviceRGB\r\n/BitsPerComponent 8\r\n/Filter /DCTDecode\r\n",
                  jpeg);
}

// Objects 1.. in order, each given as its text after "N 0 obj" CR LF.
inline std::string build(const std::vector<std::string>& objects)
{
    std::string out = "%PDF-1.3\r\n%\xE2\xE3\xCF\xD3\r\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\r\n" + objects[i] + "endobj\r\n";
    }
    const std::size_t xref = out.size();
    out += "xref\r\n0 " + std::to_string(objects.size() + 1) + "\r\n0000000000 65535 f\r\n";
    char buf[32];
    for (std::size_t off : offsets) {
        std::snprintf(buf, sizeof buf, "%010zu 00000 n\r\n", off);
        out += buf;
    }
    out += "trailer\r\n<<\r\n/Size " + std::to_string(objects.size() + 1) + "\r\n/Root 1 0 R\r\n/Info 2 0 R\r\n>>\r\n"
        "startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n";
    return out;
}

// One font (object 5, descriptor 6) among 9 objects; the page refers to 5, 7, 8, 9.
inline std::string oneFont(const std::string& face = "ＭＳ明朝")
{
    return build({catalog(3), info(), pageTree({4}),
                  page(3, {{1, 5}}, {{1, 8}, {2, 9}}, 7),
                  trueTypeFont(1, face, 6), fontDescriptor(face),
                  content({{1, "出来形管理図"}}, {1, 2}), image(), image()});
}

// A document of `pages` pages sharing two fonts, each page with its own
// content and one image, numbered through the document.
inline std::string manyPages(int pages)
{
    std::vector<std::string> objs = {catalog(3), info()};
    std::vector<int> kids;
    const int firstPage = 4, font1 = firstPage + pages, desc1 = font1 + 1, font2 = font1 + 2, desc2 = font1 + 3;
    const int firstContent = font1 + 4, firstImage = firstContent + pages;
    for (int p = 0; p < pages; ++p)
        kids.push_back(firstPage + p);
    objs.push_back(pageTree(kids));
    for (int p = 0; p < pages; ++p)
        objs.push_back(page(3, {{1, font1}, {2, font2}}, {{p + 1, firstImage + p}}, firstContent + p));
    objs.push_back(trueTypeFont(1, "ＭＳＰゴシック", desc1));
    objs.push_back(fontDescriptor("ＭＳＰゴシック"));
    objs.push_back(trueTypeFont(2, "ＭＳ明朝,Bold", desc2));
    objs.push_back(fontDescriptor("ＭＳ明朝,Bold"));
    for (int p = 0; p < pages; ++p) {
        std::vector<std::pair<int, std::string>> texts;
        for (int line = 0; line < 30; ++line)
            texts.push_back({1 + line % 2, "測点 No." + std::to_string(line) + " 出来形管理 設計値 実測値 差"});
        objs.push_back(content(texts, {p + 1}));
    }
    for (int p = 0; p < pages; ++p)
        objs.push_back(image());
    return build(objs);
}

} // namespace reportpdf
