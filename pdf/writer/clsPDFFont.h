#pragma once

// The font writer: the three objects of one of the writer's six fonts
// (placeholder or descriptor, placeholder or CIDFontType2 descendant, font
// dictionary) under the numbers the document writer reserved.

#include <string>

class clsPDFCreate;

class clsPDFFont
{
public:
    explicit clsPDFFont(clsPDFCreate& parent) : clsParent(&parent) {}

    clsPDFCreate* clsParent;

    // The character map (ToUnicode) the Japanese fonts name, so a viewer's
    // search and copy give the characters printed; 0 for none. It takes the
    // number of the Type1 font's unused descriptor placeholder, which is then
    // not written, so every other object keeps its number.
    long lngToUnicodeObjNo = 0;

    // lngSelfObjNo holds A, B, C at indexes 1 to 3. 0, or the run-time error
    // number of the first step that failed.
    long gfCreateFont(const std::string& strSubType, const std::string& strFontName, int intFontNumber,
                      const long lngSelfObjNo[4]);

    // The 256 widths of the Latin TrueType font, codes 0 to 255.
    static const int* centuryWidths();

private:
    long mfSaveFontHeaderDescriptor(const std::string& subType, const std::string& fontName, long objNo);
    long mfSaveCIDFonts(const std::string& fontName, long objNo, long descriptorObjNo);
    long mfSavePlaceholder(long objNo, const char* comment);
    long mfSaveFontHeader(const std::string& subType, const std::string& fontName, int number, long objNo,
                          long refObjNo);
};
