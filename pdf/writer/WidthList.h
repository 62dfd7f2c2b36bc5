#pragma once

// Composes a PDF /W entry "first [ w1 w2 ... ]" for consecutive CIDs: the
// widths a face is known to have come first, the rest from the IPA face
// metrics, and a fallback where the IPA face has no glyph either.

#include <initializer_list>
#include <string>

namespace pdfwidths {

inline std::string widthList(int firstCid, std::initializer_list<int> known, const short* ipa,
                             int count, int fallback)
{
    std::string s = std::to_string(firstCid) + " [ ";
    int i = 0;
    for (int w : known) {
        s += std::to_string(w) + ' ';
        ++i;
    }
    for (; i < count; ++i) {
        const int w = ipa[i] < 0 ? fallback : ipa[i];
        s += std::to_string(w) + ' ';
    }
    s += ']';
    return s;
}

// The widths after `known` only, as "w w w ... ]": for lines whose opening the
// face fixes in another form.
inline std::string widthTail(std::initializer_list<int> known, const short* ipa, int count,
                             int fallback)
{
    std::string s = widthList(0, known, ipa, count, fallback);
    return s.substr(4); // drop "0 [ "
}

} // namespace pdfwidths
