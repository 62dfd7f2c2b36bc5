// The exchange copies a sheet's rows table by table as MTテーブル lists them:
// every sheet code with tables must list exactly the tables of its schema.

#include "ExchangeFixture.h"

#include <regex>

namespace exchangetest {
namespace {

// The sheet type of a sheet code: A010 is 1, B010 is 41.
long sheetType(const std::string& code)
{
    const long n = std::stol(code.substr(1)) / 10;
    return code[0] == 'B' ? n + 40 : n;
}

std::set<std::string> schemaTables(const fs::path& schema)
{
    static const std::regex create(R"(CREATE\s+TABLE\s+(\S+)\s*\()", std::regex::icase);
    const std::string text = bytesOf(schema);
    std::set<std::string> tables;
    for (std::sregex_iterator i(text.begin(), text.end(), create), end; i != end; ++i)
        tables.insert((*i)[1]);
    return tables;
}

std::set<std::string> listedTables(long type)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2((builtData() / "出来ﾃﾞｰﾀ6.mdb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT テーブル名称 FROM MTテーブル WHERE 様式番号 = ?", -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, type);
    std::set<std::string> tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return tables;
}

TEST(TableListTest, EverySheetCodeListsTheTablesOfItsSchema)
{
    const fs::path app = fs::path(VELKAN_TEST_DATA).parent_path().parent_path();
    static const std::regex codeName("[AB][0-9]{3}");
    int codes = 0;
    // The job documents (the checklist A000 is type 0) as well as the sheets.
    for (const auto& e : [&] {
             std::vector<fs::directory_entry> all;
             for (const char* group : {"sheets", "documents"})
                 for (const auto& f : fs::recursive_directory_iterator(app / group))
                     all.push_back(f);
             return all;
         }()) {
        const std::string code = e.path().filename().string();
        if (!e.is_directory() || !std::regex_match(code, codeName) ||
            !fs::exists(e.path() / "schema.sql"))
            continue;
        ++codes;
        const auto listed = listedTables(sheetType(code));
        EXPECT_FALSE(listed.empty()) << code << ": no MTテーブル rows for sheet type "
                                     << sheetType(code) << " (seed/MTテーブル.tsv beside "
                                     << (e.path() / "schema.sql").string() << ")";
        EXPECT_EQ(listed, schemaTables(e.path() / "schema.sql")) << code;
    }
    EXPECT_GE(codes, 2); // A010 and A020 at least: the walk found the sheets
}

} // namespace
} // namespace exchangetest
