/*
 * Turns counts of what a drawing loses into the lines shown to the user. Entity kinds are first
 * translated to display names, while simplifications and storage losses already have display words
 * as their keys. The combined listing drops a simplification when a storage loss names the same
 * thing.
 */
#include "dxf/LeftOut.h"

namespace dxf {

// The user's name of a DXF entity kind the reader leaves out.
std::string kindName(const std::string& kind)
{
    static const std::map<std::string, std::string> names = {
        {"SPLINE-FIT", "フィットポイントのスプライン"}, {"SPLINE", "スプライン"}, {"DIMENSION", "寸法"},
        {"INSERT-CIRCLE", "ブロック内の円・円弧・楕円"}, {"INSERT-TEXT", "ブロック内の文字"},
        {"INSERT-INSERT", "ブロック内のブロック"},
        {"MTEXT", "複数行文字"},      {"HATCH", "ハッチング"},   {"SOLID", "塗り潰し"},
        {"TRACE", "太線"},            {"3DFACE", "3D面"},        {"LEADER", "引出線"},
        {"MLEADER", "マルチ引出線"},  {"MULTILEADER", "マルチ引出線"}, {"ATTRIB", "属性"}, {"ATTRIB-HIDDEN", "非表示の属性"},
        {"ATTDEF", "属性定義"},       {"IMAGE", "画像"},         {"WIPEOUT", "ワイプアウト"},
        {"REGION", "リージョン"},     {"3DSOLID", "3Dソリッド"}, {"BODY", "ボディ"},
        {"MLINE", "マルチライン"},    {"RAY", "放射線"},         {"XLINE", "構築線"},
        {"TOLERANCE", "幾何公差"},    {"VIEWPORT", "ビューポート"}, {"OLE2FRAME", "OLEオブジェクト"},
        {"OLEFRAME", "OLEオブジェクト"}, {"SHAPE", "シェイプ"},  {"ARCALIGNEDTEXT", "円弧文字"},
    };
    // The full kind is looked up, but only the part before the dash goes in the brackets, so
    // "INSERT-TEXT" ends with INSERT. Without a dash the whole kind is used.
    const auto it = names.find(kind);
    if (it == names.end())
        return kind;
    // Kinds of a finer sort ("SPLINE-FIT") show the entity's own name.
    return it->second + "（" + kind.substr(0, kind.find('-')) + "）";
}

long entityTotal(const std::map<std::string, long>& counts)
{
    long total = 0;
    for (const auto& [kind, n] : counts)
        total += n;
    return total;
}

std::string kindListing(const std::map<std::string, long>& notRead)
{
    std::string out;
    // Lines follow the sorted order of the map's keys, not of the translated names or the counts.
    for (const auto& [kind, n] : notRead)
        out += "\n" + kindName(kind) + "　" + std::to_string(n) + "個";
    return out;
}

std::string simplificationListing(const std::map<std::string, long>& simplified)
{
    std::string out;
    for (const auto& [words, n] : simplified)
        out += "\n" + words + "　" + std::to_string(n) + "個";
    return out;
}

LeftOutListings leftOutListings(const LeftOut& leftOut)
{
    // A copy, because entries are removed for display only. If simplified holds kDimensionsAsLines
    // with 2 and notStored holds kDimensionsNotStored with 5, only the line with 5 remains. The
    // presence of the key decides, not its count.
    std::map<std::string, long> shown = leftOut.simplified;
    if (leftOut.notStored.count(kDimensionsNotStored))
        shown.erase(kDimensionsAsLines);
    if (leftOut.notStored.count(kArrowKindsNotStored))
        shown.erase(kFilledArrowsAsOutlines);
    LeftOutListings out;
    // Counts entities left out; simplified and unstored ones are not added.
    out.notReadTotal = entityTotal(leftOut.notRead);
    out.notRead = kindListing(leftOut.notRead);
    out.simplified = simplificationListing(shown);
    out.notStored = simplificationListing(leftOut.notStored);
    return out;
}

} // namespace dxf
