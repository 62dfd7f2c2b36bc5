/*
 * Checks the helpers that split paths by text alone, cut strings at a NUL and name paper sizes.
 * The three path functions are run on the same rows, because their results belong together: the
 * folder keeps its closing separator, so folder plus file name gives the path again unless the
 * path ends in a separator. Backslash and slash both separate, whatever the platform.
 */
#include "core/Mod_Path.h"

#include <gtest/gtest.h>

namespace {

struct PathRow
{
    const char* name;
    const char* path;
    const char* fileName;
    const char* fileTitle;
    const char* folder;
};

TEST(Paths, NameTitleAndFolder)
{
    const PathRow rows[] = {
        {"plain", "C:\\a\\b.txt", "b.txt", "b", "C:\\a\\"},
        {"drive root", "C:\\A.DXF", "A.DXF", "A", "C:\\"},
        {"ends with separator", "C:\\a\\", "C:\\a\\", "", "C:\\a\\"},
        {"no separator", "b.txt", "b.txt", "b", ""},
        {"empty", "", "", "", ""},
        {"leading dot kept", "C:\\a\\.ini", ".ini", ".ini", "C:\\a\\"},
        {"two dots lose the last extension", "C:\\a\\b.tar.gz", "b.tar.gz", "b.tar", "C:\\a\\"},
        {"leading dot and extension", "C:\\a\\.b.c", ".b.c", ".b", "C:\\a\\"},
        {"no extension", "C:\\a\\b", "b", "b", "C:\\a\\"},
        {"dot in folder only", "C:\\a.d\\b", "b", "b", "C:\\a.d\\"},
        {"native separator", "/home/u/出来ﾃﾞｰﾀ6.mdb", "出来ﾃﾞｰﾀ6.mdb", "出来ﾃﾞｰﾀ6", "/home/u/"},
        {"mixed separators", "C:\\x/y\\z.dxf", "z.dxf", "z", "C:\\x/y\\"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Mod_Path::gfGetFileName(r.path), r.fileName) << r.name;
        EXPECT_EQ(Mod_Path::gfGetFileTitle(r.path), r.fileTitle) << r.name;
        EXPECT_EQ(Mod_Path::gfGetFolderPath(r.path), r.folder) << r.name;
    }
}

TEST(Paths, CutAtNull)
{
    // The length is passed explicitly, since a plain literal would already end at the NUL and the
    // cut would go untested.
    EXPECT_EQ(Mod_Path::gfCutAtNull(std::string("abc\0def", 7)), "abc");
    EXPECT_EQ(Mod_Path::gfCutAtNull("abc"), "abc");
    EXPECT_EQ(Mod_Path::gfCutAtNull(std::string("\0", 1)), "");
    EXPECT_EQ(Mod_Path::gfCutAtNull(""), "");
}

TEST(Paths, OsKindIsNoneOfTheWindowsVersions)
{
    EXPECT_EQ(Mod_Path::gfGetOSKind(), 0);
}

// Codes without a name give an empty text, negative ones included, and 256 has a name of its own.
// The leading blanks of code 10 are part of the expected text.
TEST(Paths, PaperNames)
{
    const std::pair<long, const char*> rows[] = {
        {0, ""},
        {1, "レター、8 1/2 x 11 インチ"},
        {9, "A4、210 x 297 mm"},
        {10, "  A4 Small、210 x 297 mm"},
        {12, "B4、250 x 354 mm"},
        {41, "ドイツ リーガル ファンフォールド、8 1/2 x 13 インチ"},
        {42, ""},
        {255, ""},
        {256, "ユーザー定義のサイズ"},
        {-1, ""},
    };
    for (const auto& [code, name] : rows)
        EXPECT_EQ(Mod_Path::gfGetPaperName(code), name) << code;
}

} // namespace
