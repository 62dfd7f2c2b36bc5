#pragma once

// The PDF export filter of the report engine. It writes the layout the
// program's font fixer expects of it: each font as a simple TrueType font
// object followed by its descriptor, face names in CP932 bytes, resources
// named /F1../Fn and /im1../imK, CR LF line ends and a classic
// cross-reference table. The fixer then turns the fonts into Japanese
// composite fonts. All fonts share one ToUnicode map (object 3, before the
// fonts) of the character codes the texts use, which the fixer carries over.

#include "report/DisplayList.h"

namespace report {

class PdfExport
{
public:
    QString FileName;       // full path of the file to write
    bool compressed = true; // content and image streams deflated; off for readable test output

    // Writes the pages to FileName (replacing it as a whole, never in part,
    // flushed to the disk). Throws vb::Error: 76 when the folder does not
    // exist, 61 when the disk is full, 70 when the folder may not be written,
    // 75 when the file cannot be written otherwise.
    void Export(const std::vector<Page>& pages) const;
    // The file's bytes, as Export writes them.
    QByteArray toBytes(const std::vector<Page>& pages) const;
};

// A number as PDF writes it: classic locale, at most three decimals, no
// trailing zeros, no exponent.
QByteArray pdfNumber(double value);

// The /BaseFont name of a font: the face without blanks, CP932 bytes, and a
// style suffix ",Bold", ",Italic" or ",BoldItalic".
QByteArray pdfBaseFont(const FontSpec& font);

} // namespace report
