/*
 * Builds the SQL texts that read and rewrite one row of T工事, and holds the character check and the
 * date conversions used with them. Nothing here runs a statement: the callers get strings. Both
 * statements pick the row by modJob's gConRecNo and gEntRecNo as they stand at the call, so these
 * must be set first. A stored date is shown through showDate and comes back through storeDate,
 * which updateSql applies itself.
 */
#include "jobs/modKojiMNT.h"

#include "jobs/JobDb.h"
#include "jobs/modJob.h"
#include "text/Cp932.h"
#include "vb/Conversions.h"
#include "vb/Format.h"
#include "vb/Strings.h"

#include <algorithm>
#include <set>

using namespace JobDb;

namespace modKojiMNT {

std::string gfGetSqlKouji()
{
    return std::string("SELECT") + " 発注年度" + ",工事番号" + ",河川路線名等" + ",工事名称" +
           ",工事箇所" + ",工期開始日" + ",工期終了日" + ",発注者大分類" + ",発注者中分類" +
           ",発注者小分類" + ",発注者コード" + ",請負者名" + ",請負者コード" + ",発注者備考" +
           ",請負者備考" + ",請負金額" + ",変更工期" + ",監督員名" + ",現場代理人名" +
           ",代理人権限" + ",主任技術者名" + ",専任区分" + ",主任資格内容" + " FROM" + " T工事" +
           " WHERE" + " CON_RECNO = " + num(modJob::gConRecNo) +
           " AND ENT_RECNO = " + num(modJob::gEntRecNo);
}

bool gfFilterInputChar(const std::string& text)
{
    if (text.empty())
        return false;
    static const std::set<char32_t> symbols = {U'，', U'．', U'：', U'；', U'？', U'！', U'｀',
                                               U'＾', U'￣', U'＿', U'／', U'｜', U'（', U'）',
                                               U'［', U'］', U'｛', U'｝', U'＋', U'÷',  U'＝',
                                               U'￥', U'＄', U'％', U'＃', U'＆', U'＊', U'＠'};
    // Each character is judged alone by its CP932 bytes, since the refused groups are ranges of
    // that code.
    for (char32_t cp : text::toUtf32(text)) {
        std::string one;
        text::appendUtf8(one, cp);
        const std::string sjis = text::toCp932(one);
        if (sjis.size() == 1) {
            const auto b = static_cast<unsigned char>(sjis[0]);
            // One byte: a tab and the half-width katakana (0xA1 to 0xDF) are refused, other single
            // bytes pass.
            if (b == 0x09 || (b >= 0xA1 && b <= 0xDF))
                return false;
            continue;
        }
        // Full-width forms of characters that have an ASCII form: "Ａ１" is refused, "A1" passes.
        if (symbols.count(cp) || (cp >= U'０' && cp <= U'９') || (cp >= U'Ａ' && cp <= U'Ｚ') ||
            (cp >= U'ａ' && cp <= U'ｚ'))
            return false;
        const auto lead = static_cast<unsigned char>(sjis[0]);
        const auto trail = static_cast<unsigned char>(sjis.size() > 1 ? sjis[1] : 0);
        // Special characters and the extension rows of CP932: "①" is 0x87 0x40 and is refused.
        if ((lead == 0x87 && trail >= 0x40 && trail <= 0x9F) || (lead >= 0xF0 && lead <= 0xFC))
            return false;
    }
    return true;
}

std::string showDate(const std::string& stored)
{
    if (stored.empty())
        return {};
    // "20240401" gives "2024/04/01". The start positions are held to the length because substr
    // throws beyond the end.
    return stored.substr(0, 4) + "/" + stored.substr(std::min<size_t>(4, stored.size()), 2) + "/" +
           stored.substr(std::min<size_t>(6, stored.size()), 2);
}

std::string storeDate(const std::string& shown)
{
    // Any date text is stored as its day, so "2024/4/1" cannot become a
    // broken "20244/1".
    if (shown.empty() || !vb::IsDate(vb::Variant(shown)))
        return {};
    // "2024/4/1" becomes "20240401", with month and day padded so that showDate can cut at fixed
    // places.
    return vb::Format(vb::Variant(vb::CDate(vb::Variant(shown))), "yyyymmdd");
}

std::string updateSql(const JobCells& c)
{
    // The amount as a fixed-point value of four decimal places.
    std::string amount = "0";
    // The amount goes into the SQL without quotes, so only a parsed number may replace the "0"; an
    // empty text stays 0, and 12.34567 is written as 12.3457.
    if (auto n = vb::parseNumber(c[14])) {
        const double v = vb::Round(*n, 4);
        amount = vb::CStr(vb::Variant(v));
    }
    // The piece brings its own leading comma. For a text other than these three it stays empty,
    // the column drops out of the SET list and the stored value is kept.
    std::string senin;
    if (c[18] == "専任")
        senin = ",専任区分 = '0'";
    else if (c[18] == "非専任")
        senin = ",専任区分 = '1'";
    else if (c[18].empty())
        senin = ",専任区分 = ''";
    // The cells are not taken in grid order: c[11] follows c[14], and the remarks c[20] and c[21]
    // come before c[15]. Check the index against the column when adding a row.
    return std::string("UPDATE T工事 SET") + " 工事名称 = " + txt(c[0]) +
           ",発注年度 = " + txt(c[1]) + ",工事番号 = " + txt(c[2]) +
           ",河川路線名等 = " + txt(c[3]) + ",工事箇所 = " + txt(c[4]) +
           ",工期開始日 = " + txt(storeDate(c[5])) + ",工期終了日 = " + txt(storeDate(c[6])) +
           ",発注者大分類 = " + txt(c[7]) + ",発注者中分類 = " + txt(c[8]) +
           ",発注者小分類 = " + txt(c[9]) + ",発注者コード = " + txt(c[10]) +
           ",請負者名 = " + txt(c[12]) + ",請負者コード = " + txt(c[13]) + ",請負金額 = " + amount +
           ",監督員名 = " + txt(vb::Trim(c[11])) + ",発注者備考 = " + txt(c[20]) +
           ",請負者備考 = " + txt(c[21]) + ",現場代理人名 = " + txt(c[15]) +
           ",代理人権限 = " + txt(c[16]) + ",主任技術者名 = " + txt(c[17]) + senin +
           ",主任資格内容 = " + txt(c[19]) + " WHERE" + " CON_RECNO = " + num(modJob::gConRecNo) +
           " AND ENT_RECNO = " + num(modJob::gEntRecNo);
}

} // namespace modKojiMNT
