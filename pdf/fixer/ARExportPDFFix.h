#pragma once

// Rewrites a PDF file exported by the report engine so that its simple
// TrueType fonts become Japanese composite fonts (Type0 + CIDFontType2 +
// descriptor). Objects are renumbered in file order, the page tree and page
// references are patched, and a new cross-reference table and trailer are
// written. The work happens on a temporary copy; the exported file is only
// replaced once the copy is complete.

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
};
