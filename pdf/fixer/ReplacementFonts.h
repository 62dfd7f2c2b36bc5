#pragma once

// The three objects (Type0 font, CIDFontType2 descendant, font descriptor)
// that replace one TrueType font of a report PDF, chosen by the font's face
// name and filled with their new object numbers.

#include <array>
#include <string>

namespace ReplacementFonts {

// Object texts of the faces the fixer knows.
enum class FaceSet { PG, PM, G, M, UI, SYS, VPG, VPM };

struct Choice
{
    FaceSet type0;
    FaceSet cidFont;
    FaceSet descriptor;
    friend bool operator==(const Choice&, const Choice&) = default;
};

// faceName: the name found after /BaseFont without its style suffix (UTF-8);
// defaultFace: the default face given to the fixer (empty means ＭＳＰゴシック).
Choice choose(const std::string& faceName, const std::string& defaultFace);

// The three objects as bytes, each from " 0 obj" through "endobj" CR LF, for
// Type0 number k, the j-th font replaced before this one (from 0) and the
// style suffix (",Bold" or empty). The caller writes k, k+1, k+2 before them.
// toUnicode: the number of the character map the replaced font named (its
// "/ToUnicode" line is carried into the Type0 font), 0 for none.
std::array<std::string, 3> objects(const Choice& choice, long k, long j, const std::string& suffix,
                                   long toUnicode = 0);

// Longest object text the fixer accepts.
constexpr std::size_t kMaxObjectBytes = 2001;

} // namespace ReplacementFonts
