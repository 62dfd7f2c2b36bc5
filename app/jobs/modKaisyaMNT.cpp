/*
 * Builds the SQL texts for the company table, works out the next free code and keeps the list of
 * readers to call when companies change. Code 0 is the own company: the list and the highest-code
 * query leave it out, and updateSql reaches it through a flag. The grid cells and kRowColumns
 * share one index, which also decides how updateSql writes each value.
 */
#include "jobs/modKaisyaMNT.h"

#include "core/Mod_DBIO.h"
#include "core/Mod_ValCheck.h"
#include "jobs/JobDb.h"
#include "vb/Conversions.h"
#include "vb/Error.h"

#include <QObject>
#include <QPointer>

#include <utility>
#include <vector>

using namespace JobDb;

namespace modKaisyaMNT {

namespace {

// Starts with a space because it is appended directly to "SELECT". 住所 joins the two address lines
// for display and is not a stored column.
constexpr const char* kColumns =
    " 請負者コード,請負者商号,請負者職名,請負者氏名,請負者住所_1行目,請負者住所_2行目,請負者住所_"
    "1行目 & 請負者住所_2行目 AS "
    "住所,請負者電話番号,請負者郵便番号,建設業許可1,県外営業所1,特般区分1,特般番号1,許可番号1,"
    "許可業種1,許可日付1,建設業許可2,県外営業所2,特般区分2,特般番号2,許可番号2,許可業種2,許可日付2";

// The 21 written columns, in grid row order (rows 2 to 22).
constexpr const char* kRowColumns[21] = {
    "請負者商号",     "請負者職名",     "請負者氏名",  "請負者住所_1行目", "請負者住所_2行目",
    "請負者電話番号", "請負者郵便番号", "建設業許可1", "県外営業所1",      "特般区分1",
    "特般番号1",      "許可番号1",      "許可業種1",   "許可日付1",        "建設業許可2",
    "県外営業所2",    "特般区分2",      "特般番号2",   "許可番号2",        "許可業種2",
    "許可日付2"};

enum class Kind { Text, List, Date };

// The index is the grid row minus 2. The two permit groups start at 7 and 14 with the same layout:
// three lists, three texts and a date.
Kind kindOf(int i)
{
    switch (i) {
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
        return Kind::List;
    case 13:
    case 20:
        return Kind::Date;
    default:
        return Kind::Text;
    }
}

// The two items of a list cell, by its index in the 21 cells.
std::pair<const char*, const char*> itemsOf(int i)
{
    switch (i % 7) {
    case 0:
        return {"許可", "不許可"}; // 7, 14
    case 1:
        return {"大臣", "知事"}; // 8, 15
    default:
        return {"一般", "特定"}; // 9, 16
    }
}

} // namespace

std::string gfGetSqlKaisya(long code)
{
    return std::string("SELECT") + kColumns + " FROM MT会社 WHERE 請負者コード=" + num(code);
}

std::string gfGetSqlKaisyaList()
{
    return "SELECT 請負者コード,請負者商号 FROM MT会社 WHERE 請負者コード<>0 ORDER BY 請負者コード";
}

std::string gfGetSqlKaisyaMaxCode()
{
    return "SELECT MAX(請負者コード) AS 請負者コード FROM MT会社 WHERE 請負者コード<>0";
}

// Cell i goes to kRowColumns[i]. A recognised list item is stored as '0' or '1', so 知事 in cell 8
// (8 % 7 = 1, second item) becomes '1'. Text that is no date becomes NULL. `code` is ignored for
// the own company.
std::string updateSql(const CompanyCells& cells, bool ownCompany, long code)
{
    std::string sql = "UPDATE MT会社 SET";
    for (int i = 0; i < 21; ++i) {
        const std::string& v = cells[i];
        // Only the first column goes without a comma. That works because column 0 is a text, which
        // is always written, while a list column may be skipped.
        const std::string lead = std::string(i == 0 ? " " : ",") + kRowColumns[i] + " = ";
        switch (kindOf(i)) {
        case Kind::Text:
            sql += lead + txt(v);
            break;
        case Kind::List: {
            const auto [first, second] = itemsOf(i);
            if (v == first)
                sql += lead + "'0'";
            else if (v == second)
                sql += lead + "'1'";
            else if (v.empty())
                sql += lead + "''";
            break; // any other text keeps the column's value
        }
        case Kind::Date:
            sql += lead + (!v.empty() && vb::IsDate(vb::Variant(v)) ? txt(v) : std::string("NULL"));
            break;
        }
    }
    sql += " WHERE";
    sql += ownCompany ? std::string(" 請負者コード=0") : " 請負者コード =" + num(code);
    return sql;
}

std::string insertSql(long code)
{
    std::string sql = "INSERT INTO MT会社( 請負者コード";
    for (const char* c : kRowColumns)
        sql += std::string(",") + c;
    sql += ") VALUES(" + num(code) + ",'新規'";
    // 新規 fills the trade name, the first of the 21 columns, and 20 Nulls fill the rest. A change
    // to kRowColumns must change this count too.
    for (int i = 0; i < 20; ++i)
        sql += ",Null";
    return sql + ")";
}

std::string deleteSql(long code)
{
    return "DELETE FROM MT会社 WHERE 請負者コード=" + num(code);
}

// Gives the highest code plus one, so 1, 2 and 5 lead to 6 and gaps are not refilled. With no
// subcontractors MAX returns one row holding Null, which becomes 0 and gives code 1. On failure
// `code` is left unchanged.
long mfNewKaisyaCode(long& code)
{
    Mod_DBIO::AdoRecordset rs;
    if (long s = Mod_DBIO::gfOpenRecordset(rs, gfGetSqlKaisyaMaxCode(), Mod_DBIO::gAdoCon); s != 0)
        return s;
    long result = -1;
    try {
        if (!rs->eof()) {
            code = toLong(Mod_ValCheck::gfNz(rs->value("請負者コード"), 0), 0) + 1;
            result = 0;
        }
    } catch (const vb::Error& e) {
        result = e.number() ? e.number() : -1;
    }
    Mod_DBIO::gfCloseRecordset(rs);
    return result;
}

namespace {

std::vector<std::pair<QPointer<QObject>, std::function<void()>>>& readers()
{
    static std::vector<std::pair<QPointer<QObject>, std::function<void()>>> list;
    return list;
}

} // namespace

void companiesChanged()
{
    auto& list = readers();
    // The QPointer turns null when its object is destroyed, so readers need not sign off; their
    // entries are dropped at the next change.
    std::erase_if(list, [](const auto& r) { return r.first.isNull(); });
    // A reader may add readers as it reads: the ones told are those known now.
    const auto now = list;
    // The context is tested again here because an earlier reader in this loop may have destroyed
    // it.
    for (const auto& [context, reread] : now)
        if (context)
            reread();
}

// The reader stays registered as long as `context` lives. Registering twice makes it run twice for
// each change.
void onCompaniesChanged(QObject& context, std::function<void()> reread)
{
    readers().emplace_back(&context, std::move(reread));
}

} // namespace modKaisyaMNT
