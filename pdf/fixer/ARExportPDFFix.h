#pragma once

// Rewrites a PDF file exported by the report engine so that its simple
// TrueType fonts become Japanese composite fonts (Type0 + CIDFontType2 +
// descriptor). Objects are renumbered in file order, the page tree and page
// references are patched, and a new cross-reference table and trailer are
// written. The work happens on a temporary copy; the exported file is only
// replaced once the copy is complete.
//
// Files it rewrites (anything else is left byte for byte as it is):
// - lines end CR LF; the last 31 bytes hold "startxref" CR LF, the table's
//   offset, CR LF; the table is "xref" CR LF "0 N" CR LF, the free entry
//   "0000000000 65535 f" CR LF and N-1 entries "oooooooooo 00000 n" CR LF;
// - objects 1 to N-1 stand in ascending order, each opening "k 0 obj";
//   object 1 is the catalog;
// - a font to replace has "/Subtype /TrueType" within its first 50 bytes,
//   "/BaseFont /" + CP932 face name (optionally ",Bold" etc.) + CR LF, and is
//   followed directly by its "/Type /FontDescriptor" object;
// - the page tree has "/Type /Pages" within its first 50 bytes, "/Count n"
//   CR LF and "/Kids [" with n references "k 0 R";
// - a page names its fonts after "/Resources << /Font <<" as " /F1 k 0 R",
//   " /F2 k 0 R", ..., its images on lines CR LF "/im1 k 0 R" numbered
//   through the document, and "/Contents k 0 R";
// - every other reference outside stream data points to an object before
//   the first font (catalog, page tree, ...), so its number does not change.
// A "/ToUnicode k 0 R" of a font, k such an object, is carried into its
// Type0 font, so text found and copied in a viewer is the text printed.

#include <string>

class ARExportPDFFix
{
public:
    // Kept for callers that identify the class by its registered identity.
    static constexpr const char* ClassId = "{3BE87984-FD39-43CB-A945-34A57795D3C7}";
    static constexpr const char* InterfaceId = "{7E236097-2C8F-4271-81B2-8B74F375EDE9}";

    // Major and minor version joined by ".".
    std::string Version() const;

    // FileName: full path of the exported PDF (UTF-8). One trailing "\" or "/"
    // is removed from the caller's variable before the check.
    // DefaultFont: face used for fonts whose name the fixer does not know
    // (UTF-8, e.g. "ＭＳＰ明朝"); empty means "ＭＳＰゴシック".
    // Result: -1 when the name is empty or the file cannot be read; 0 otherwise,
    // whether the file was rewritten or left as it was because it does not
    // have the layout of the report engine's export.
    long ExportFix(std::string& FileName, const std::string& DefaultFont);

    // Why the last ExportFix could not write the rewritten file, as a
    // run-time error number (61 disk full, 70 no permission, 75 other); 0
    // when it was written or nothing needed writing. The file is then as
    // the export left it.
    long LastError() const { return m_lastError; }

private:
    long m_lastError = 0;
};
