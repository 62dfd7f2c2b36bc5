/*
 * Cuts path texts into file name, title and folder, ends API buffers at their NUL and looks up
 * paper names in a fixed table. The path functions work on the text alone and never ask the disk.
 * The title is cut from what the file name function returns, so both split at the same separator.
 * Nothing is kept between calls.
 */
#include "core/Mod_Path.h"

#include <utility>

namespace Mod_Path {

namespace {

size_t lastSeparator(std::string_view path)
{
    return path.find_last_of("\\/");
}

bool endsWithSeparator(std::string_view path)
{
    // The empty check comes first because back() on an empty view is undefined.
    return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

// Codes run from 1 to 41 and then jump to 256, so the table is searched by code, not indexed.
const std::pair<long, const char*> PaperNames[] = {
    {1, "レター、8 1/2 x 11 インチ"},
    {2, "+A611 レター スモール、8 1/2 x 11 インチ"},
    {3, "タブロイド、11 x 17 インチ"},
    {4, "レジャー、17 x 11 インチ"},
    {5, "リーガル、8 1/2 x 14 インチ"},
    {6, "ステートメント、5 1/2 x 8 1/2 インチ"},
    {7, "エグゼクティブ、7 1/2 x 10 1/2 インチ"},
    {8, "A3、297 x 420 mm"},
    {9, "A4、210 x 297 mm"},
    {10, "  A4 Small、210 x 297 mm"},
    {11, "A5、148 x 210 mm"},
    {12, "B4、250 x 354 mm"},
    {13, "B5、182 x 257 mm"},
    {14, "フォリオ、8 1/2 x 13 インチ"},
    {15, "クォート、215 x 275 mm"},
    {16, "10 x 14 インチ"},
    {17, "11 x 17 インチ"},
    {18, "ノート、8 1/2 x 11 インチ"},
    {19, "封筒 #9、3 7/8 x 8 7/8 インチ"},
    {20, "封筒 #10、4 1/8 x 9 1/2 インチ"},
    {21, "封筒 #11、4 1/2 x 10 3/8 インチ"},
    {22, "封筒 #12、4 1/2 x 11 インチ"},
    {23, "封筒 #14、5 x 11 1/2 インチ"},
    {24, "C サイズ シート"},
    {25, "D サイズ シート"},
    {26, "E サイズ シート"},
    {27, "封筒 DL、110 x 220 mm"},
    {28, "封筒 C5、162 x 229 mm"},
    {29, "封筒 C3、324 x 458 mm"},
    {30, "封筒 C4、229 x 324 mm"},
    {31, "封筒 C6、114 x 162 mm"},
    {32, "封筒 C65、114 x 229 mm"},
    {33, "封筒 B4、250 x 353 mm"},
    {34, "封筒 B5、176 x 250 mm"},
    {35, "封筒 B6、176 x 125 mm"},
    {36, "封筒、110 x 230 mm"},
    {37, "封筒 Monarch、3 7/8 x 7 1/2 インチ"},
    {38, "封筒、3 5/8 x 6 1/2 インチ"},
    {39, "US スタンダード ファンフォールド、14 7/8 x 11 インチ"},
    {40, "ドイツ スタンダード ファンフォールド、8 1/2 x 12 インチ"},
    {41, "ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ"},
    {256, "ユーザー定義のサイズ"},
};

} // namespace

std::string gfCutAtNull(std::string_view text)
{
    // Without a NUL, find gives npos and substr takes the whole text.
    return std::string(text.substr(0, text.find('\0')));
}

std::string gfGetFileName(std::string_view path)
{
    const size_t at = lastSeparator(path);
    // "C:\data\a.txt" splits at index 7 and gives "a.txt"; "C:\data\" has nothing after its
    // separator and comes back whole.
    if (at == std::string_view::npos || at + 1 == path.size())
        return std::string(path);
    return std::string(path.substr(at + 1));
}

std::string gfGetFileTitle(std::string_view path)
{
    // Tested before the name is taken, since gfGetFileName returns such a path whole and its
    // folder part would pass for a name.
    if (endsWithSeparator(path))
        return {};
    const std::string name = gfGetFileName(path);
    const size_t dot = name.rfind('.');
    // A leading dot belongs to the name (".ini" stays ".ini").
    if (dot == std::string::npos || dot == 0)
        return name;
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    return name.substr(0, dot);
}

std::string gfGetFolderPath(std::string_view path)
{
    const size_t at = lastSeparator(path);
    if (at == std::string_view::npos)
        return {};
    // The separator stays on, so a file name can be appended directly.
    return std::string(path.substr(0, at + 1));
}

long gfGetOSKind()
{
    return 0;
}

std::string gfGetPaperName(long paperCode)
{
    for (const auto& [code, name] : PaperNames)
        if (code == paperCode)
            return name;
    return {};
}

} // namespace Mod_Path
