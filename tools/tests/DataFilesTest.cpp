// The data files the build makes: every table of every schema.sql with its
// declared types, the seeds, and the marks of our files.

#include "DataFiles.h"

#include "ado/Connection.h"
#include "ado/Recordset.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Both paths come from macros set by the build. The source root is taken as two folders above the
// test data.
const fs::path kSourceRoot = fs::path(VELKAN_TEST_DATA).parent_path().parent_path();
const fs::path kDataDir = fs::path(VELKAN_DATA_FILES);

using Columns = std::vector<std::pair<std::string, std::string>>; // name, declared type
using Tables = std::map<std::string, Columns>;

// Reads the tables and their columns through an open handle. Columns keep their declared order, so
// comparing two Tables values checks names, types and order at once.
Tables tablesOf(sqlite3* db)
{
    Tables t;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT m.name, p.name, p.type FROM sqlite_schema m, pragma_table_info(m.name) p "
        "WHERE m.type = 'table' ORDER BY m.name, p.cid",
        -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        t[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))].emplace_back(
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
            reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    sqlite3_finalize(st);
    return t;
}

// What the schema files declare, each read on its own.
Tables declared()
{
    // Each schema gets an in-memory database of its own, so it must be valid without the other
    // schemas. A table name used in two files is then reported by name, where one shared database
    // would just refuse the second CREATE.
    Tables all;
    for (const auto& file : datafiles::schemaFiles(kSourceRoot)) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        EXPECT_EQ(sqlite3_exec(db, ss.str().c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << file;
        for (auto& [name, cols] : tablesOf(db)) {
            EXPECT_EQ(all.count(name), 0u) << name << " is declared twice";
            all[name] = cols;
        }
        sqlite3_close(db);
    }
    return all;
}

struct FileInfo
{
    Tables tables;
    int applicationId = 0;
    int userVersion = 0;
};

// Opens the file read-only, so looking at a built file cannot change it or create a missing one.
// Besides collecting tables and marks it checks that the file is sound.
FileInfo inspect(const fs::path& file)
{
    FileInfo info;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << file;
    info.tables = tablesOf(db);
    auto pragma = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return v;
    };
    sqlite3_stmt* check = nullptr;
    // For a sound database integrity_check returns the single row "ok"; otherwise its rows
    // describe the damage.
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    EXPECT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") << file;
    sqlite3_finalize(check);
    info.applicationId = pragma("PRAGMA application_id");
    info.userVersion = pragma("PRAGMA user_version");
    sqlite3_close(db);
    return info;
}

// Joins the first field of the result rows with commas, so one string comparison checks values,
// order and row count: three rows 1, 2 and 3 give "1,2,3". It reads through the data layer and
// therefore sees the types the program sees.
std::string column(const fs::path& file, const std::string& sql)
{
    auto con = std::make_shared<ado::Connection>();
    con->Open(file.string());
    ado::Recordset rs;
    rs.Open(sql, con);
    std::string out;
    for (; !rs.eof(); rs.MoveNext()) {
        const vb::Variant v = rs.Fields(0).Value();
        out += (out.empty() ? "" : ",");
        // The branch depends on the type held in the Variant. A Boolean prints as True or False,
        // never as a number, and a type not listed, such as a double, prints as "?".
        if (auto s = v.get<std::string>())
            out += *s;
        else if (auto l = v.get<std::int32_t>())
            out += std::to_string(*l);
        else if (auto b = v.get<bool>())
            out += *b ? "True" : "False";
        else
            out += v.isNull() ? "<null>" : "?";
    }
    return out;
}

TEST(DataFiles, SchemasComeInSubsystemOrder)
{
    const auto files = datafiles::schemaFiles(kSourceRoot);
    // ASSERT stops the test here when there are fewer than four files, because the lines below
    // index the first four.
    ASSERT_GE(files.size(), 4u);
    EXPECT_EQ(fs::relative(files[0], kSourceRoot).generic_string(), "app/core/schema.sql");
    EXPECT_EQ(fs::relative(files[1], kSourceRoot).generic_string(), "app/jobs/schema.sql");
    EXPECT_EQ(fs::relative(files[2], kSourceRoot).generic_string(), "app/shell/schema.sql");
    EXPECT_EQ(fs::relative(files[3], kSourceRoot).generic_string(), "app/sketch/schema.sql");
}

// Compares the built file with what the schema files declare. The check runs from the declared
// tables to the file, so a table that SQLite adds for itself does not fail it.
TEST(DataFiles, DataFileHoldsEveryDeclaredTableWithItsTypes)
{
    const FileInfo info = inspect(kDataDir / datafiles::kDataFile);
    EXPECT_EQ(info.applicationId, datafiles::kApplicationId);
    EXPECT_EQ(info.userVersion, datafiles::kUserVersion);
    for (const auto& [name, cols] : declared()) {
        // ASSERT guards the next line, where at() would throw for a missing table.
        ASSERT_EQ(info.tables.count(name), 1u) << name;
        EXPECT_EQ(info.tables.at(name), cols) << name;
    }
}

TEST(DataFiles, TemplateHasEveryTableAndTheTreeNames)
{
    const FileInfo info = inspect(kDataDir / datafiles::kTemplateFile);
    EXPECT_EQ(info.applicationId, datafiles::kApplicationId);
    // The pair is taken by copy here, because the expected columns of the tree table are extended
    // below.
    for (auto [name, cols] : declared()) {
        if (name == "Tレポートツリー") {
            // These two columns are in no schema file; the template script adds them. They are
            // expected last, in this order, since columns added to a table go to its end.
            cols.emplace_back("事業名称", "VARCHAR(255)");
            cols.emplace_back("工事名称", "VARCHAR(255)");
        }
        ASSERT_EQ(info.tables.count(name), 1u) << name;
        EXPECT_EQ(info.tables.at(name), cols) << name;
    }
    const fs::path t = kDataDir / datafiles::kTemplateFile;
    // The company table must be empty, while the MT様式 masters must have as many rows as in the
    // data file the template was copied from.
    EXPECT_EQ(column(t, "SELECT COUNT(*) FROM MT会社"), "0");
    EXPECT_EQ(column(t, "SELECT COUNT(*) FROM MT様式"),
              column(kDataDir / datafiles::kDataFile, "SELECT COUNT(*) FROM MT様式"));
}

TEST(DataFiles, MasterFileHoldsTheMasterSketchesAndReferenceValues)
{
    const FileInfo info = inspect(kDataDir / datafiles::kMasterFile);
    const Tables all = declared();
    // The exact count shows that the other tables were dropped; the loop then shows that the two
    // that remain kept their columns.
    ASSERT_EQ(info.tables.size(), 2u);
    for (const char* name : {"MT豆図", "MT基準値"})
        EXPECT_EQ(info.tables.at(name), all.at(name)) << name;
}

// Reads seeded rows back through the data layer, covering text, a whole number and Yes/No values.
TEST(DataFiles, SeedsAreStoredAsTheProgramStoresThem)
{
    const fs::path data = kDataDir / datafiles::kDataFile;
    // The unit names are compared as single Unicode characters, written as escapes because they
    // are easy to confuse with the plain letters mm, cm and m.
    EXPECT_EQ(column(data, "SELECT 単位名称 FROM MT単位 WHERE 単位名称 IN ('\u339C', '\u339D', "
                           "'\uFF4D') ORDER BY 単位番号"),
              "\u339C,\u339D,\uFF4D");
    // There must be exactly one company row; a second would add a comma and another value.
    EXPECT_EQ(column(data, "SELECT 請負者コード FROM MT会社"), "0");
    // Sheet types 1-39 with a sheet of their own and the documents 41-54,
    // each offered to all four departments.
    EXPECT_EQ(column(data, "SELECT COUNT(*) FROM MT様式 WHERE 土木 AND 農政 AND 林務 AND 企業"),
              "50");
    EXPECT_EQ(
        column(data, "SELECT 様式名称 FROM MT様式 WHERE 様式番号 IN (1, 41, 54) ORDER BY 様式番号"),
        "総括表,施工状況報告書,工事作業所災害防止協議会兼施工体系図");
    // "True" appears only if the data layer hands the Yes/No column back as a Boolean. A plain
    // integer would print as digits.
    EXPECT_EQ(column(data, "SELECT 土木 FROM MT様式 WHERE 様式番号 = 39"), "True");
}

// Runs makeAll on a small source tree whose one schema is valid but lacks the tables the template
// script works on. The data file is thus built under its temporary name before the run fails,
// which is the case where both cleanup and the late renames matter.
TEST(DataFiles, FailedRunLeavesTheOldFiles)
{
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/velkan-mkdata-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    fs::create_directories(dir / "app" / "core");
    fs::create_directories(dir / "tools");
    fs::copy_file(kSourceRoot / "tools" / "ExportTemplate.sql",
                  dir / "tools" / "ExportTemplate.sql");
    std::ofstream(dir / "app" / "core" / "schema.sql") << "CREATE TABLE A (x INTEGER);";
    const fs::path out = dir / "DATA";
    fs::create_directories(out);
    // The content is not a database, so finding the same word afterwards proves that the file was
    // not replaced.
    std::ofstream(out / datafiles::kDataFile) << "old";
    EXPECT_THROW(datafiles::makeAll(dir, out),
                 std::runtime_error); // the template needs the job tables
    std::ifstream old(out / datafiles::kDataFile);
    std::string content;
    old >> content;
    EXPECT_EQ(content, "old");
    // Counts the directory entries. The old data file is the one allowed entry, so a forgotten
    // temporary file makes the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1)
        << "temporary files left";
    fs::remove_all(dir);
}

// One case of the collation check: a label, the column declaration to try, and whether the build
// must refuse it.
struct TreeKeyRow
{
    const char* name;
    const char* declaration; // of a checklist table beside the report tree
    bool refused;
};

// The tree's keys use RTRIM. A declaration without COLLATE means BINARY and fails as surely as
// NOCASE does; the lower-case name shows that the check ignores case.
const TreeKeyRow kTreeKeys[] = {
    {"without_collation", "TREE_KEY VARCHAR(50)", true},
    {"other_collation", "TREE_KEY VARCHAR(50) COLLATE NOCASE", true},
    {"parent_in_lower_case", "tree_parent VARCHAR(50)", true},
    {"tree_collation", "TREE_KEY VARCHAR(50) COLLATE RTRIM", false},
};

// GoogleTest finds this function by its name and argument type and prints the label in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TreeKeyRow& r, std::ostream* os)
{
    *os << r.name;
}

// An empty fixture; it just ties the tests below to TreeKeyRow as their parameter.
class TreeKeyColumn : public ::testing::TestWithParam<TreeKeyRow>
{
};

// A tree-key column without the tree table's collation would find no row of
// the tree in a join; the build refuses it and names where it is declared.
TEST_P(TreeKeyColumn, IsRefusedWithoutTheTreeCollation)
{
    char tmpl[] = "/tmp/velkan-mkdata-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    // The real schemas of these three subsystems are copied, so the tree table and what the
    // template script needs are present. The accepted case must get through the whole build with
    // them and the added checklist table.
    for (const char* sub : {"core", "jobs", "shell"}) {
        fs::create_directories(dir / "app" / sub);
        fs::copy_file(kSourceRoot / "app" / sub / "schema.sql", dir / "app" / sub / "schema.sql");
    }
    fs::create_directories(dir / "tools");
    fs::copy_file(kSourceRoot / "tools" / "ExportTemplate.sql", dir / "tools" / "ExportTemplate.sql");
    // The folder is nested one level deeper than the copied schemas, yet its path begins with
    // app/documents/, so it is found and ranked with that subsystem, after the other three.
    const fs::path checklist = dir / "app" / "documents" / "checklist" / "schema.sql";
    fs::create_directories(checklist.parent_path());
    std::ofstream(checklist) << "CREATE TABLE T提出書類 (管理番号 INTEGER, TREE管理番号 INTEGER, "
                             << GetParam().declaration << ");\n";
    // Stays empty when the build succeeds, which is what the accepted case asks for.
    std::string error;
    try {
        datafiles::makeAll(dir, dir / "DATA");
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    if (GetParam().refused) {
        EXPECT_NE(error.find("T提出書類"), std::string::npos) << error;
        const std::string declaration = GetParam().declaration;
        // Takes the column name up to the first blank, for example "tree_parent" from "tree_parent
        // VARCHAR(50)". The message must spell it as declared, not in the upper case used for
        // comparing.
        EXPECT_NE(error.find(declaration.substr(0, declaration.find(' '))), std::string::npos)
            << error;
        EXPECT_NE(error.find(checklist.string()), std::string::npos) << error;
        // The check fails long before the renames, so no data file may appear under its final
        // name.
        EXPECT_FALSE(fs::exists(dir / "DATA" / datafiles::kDataFile));
    } else {
        ASSERT_EQ(error, "");
        // The checklist's join finds the tree row that stores the key with
        // its trailing blank.
        const fs::path data = dir / "DATA" / datafiles::kDataFile;
        {
            ado::Connection con;
            con.Open(data.string());
            // The tree row has a trailing blank and the checklist row has none. RTRIM ignores
            // blanks at the end, so the join finds the tree row and its 様式番号, 2. With another
            // collation the LEFT JOIN would give Null and column() would return "<null>".
            con.Execute("INSERT INTO Tレポートツリー (管理番号, 様式番号, TREE_KEY) VALUES (5, 2, 'A010 ')");
            con.Execute("INSERT INTO T提出書類 (管理番号, TREE管理番号, TREE_KEY) VALUES (1, 5, 'A010')");
        }
        EXPECT_EQ(column(data, "SELECT TR.様式番号 FROM T提出書類 AS TT LEFT JOIN Tレポートツリー AS TR "
                               "ON (TT.TREE管理番号 = TR.管理番号 AND TT.TREE_KEY = TR.TREE_KEY) "
                               "WHERE TT.管理番号 = 1"),
                  "2");
    }
    fs::remove_all(dir);
}

// The label becomes part of the test name, so it may hold only letters, digits and underscores and
// must differ from row to row.
INSTANTIATE_TEST_SUITE_P(DataFiles, TreeKeyColumn, ::testing::ValuesIn(kTreeKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Every column of the data file that holds tree keys finds the tree's row
// whichever side of the comparison it stands on and whichever side carries
// the trailing blank the tree stores.
TEST(DataFiles, TreeKeysFindTheirTreeRowsAcrossTables)
{
    char tmpl[] = "/tmp/velkan-treekeys-XXXXXX";
    const fs::path dir = mkdtemp(tmpl);
    const fs::path file = dir / datafiles::kDataFile;
    // The test inserts rows, so it works on a copy and leaves the built file alone.
    fs::copy_file(kDataDir / datafiles::kDataFile, file);
    auto con = std::make_shared<ado::Connection>();
    con->Open(file.string());
    int columns = 0;
    // Goes through the tables the file really has, so a tree-key column added to a schema later is
    // tested without a change here.
    for (const auto& [table, cols] : tablesOf(con->handle())) {
        for (const auto& col : cols) {
            std::string upper = col.first;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (upper != "TREE_KEY" && upper != "TREE_PARENT")
                continue;
            ++columns;
            for (const char* stored : {"A010", "A010 "}) {
                // Picks the other spelling for the tree, so that one side has the trailing blank
                // and the other has not: "A010" meets "A010 ", and the reverse.
                const std::string tree = std::string(stored) == "A010" ? "A010 " : "A010";
                // Each spelling runs in its own transaction, rolled back below, so the rows of one
                // round cannot satisfy the next.
                con->BeginTrans();
                con->Execute("INSERT INTO Tレポートツリー (管理番号, TREE_KEY) VALUES (900, '" + tree +
                             "')");
                con->Execute("INSERT INTO [" + table + "] ([" + col.first + "]) VALUES ('" + stored +
                             "')");
                // Both orders are tried because SQLite takes the collation from the left operand.
                // If just one column had RTRIM, one order would match and the other would not.
                for (const std::string& on :
                     {"X.[" + col.first + "] = TR.TREE_KEY", "TR.TREE_KEY = X.[" + col.first + "]"}) {
                    ado::Recordset rs;
                    rs.Open("SELECT COUNT(*) FROM [" + table + "] AS X INNER JOIN Tレポートツリー AS "
                            "TR ON " + on + " WHERE TR.管理番号 = 900",
                            con);
                    // Asks for at least one match, not exactly one: when the table is the tree
                    // itself, X runs over both inserted rows and the count can be higher.
                    EXPECT_NE(*rs.Fields(0).Value().get<std::int32_t>(), 0)
                        << table << "." << col.first << " '" << stored << "' " << on;
                }
                con->RollbackTrans();
            }
        }
    }
    // Guards against a loop that found no columns and so tested nothing.
    EXPECT_GE(columns, 2); // the tree's own key and parent at least
    con->Close();
    fs::remove_all(dir);
}

} // namespace

namespace {

// The rows of MT豆図 in the made data file `file` that `where` picks, in
// 豆図番号 order, each of `columns` as its bytes.
std::vector<std::vector<std::string>> masterSketchRows(const char* file, const std::string& columns,
                                                       const std::string& where)
{
    // Reads with SQLite directly instead of the data layer, so the bytes come back without any
    // conversion.
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((kDataDir / file).string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT " + columns + " FROM MT豆図 WHERE " + where + " ORDER BY 豆図番号";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql;
    // A statement that could not be prepared leaves st null; the loop is then skipped and the
    // result is empty.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            // The pointer is null for Null and for an empty value, and both become an empty
            // string. The length is passed along because a drawing may contain zero bytes, at
            // which a plain C string would end.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
            row.push_back(bytes ? std::string(bytes, size_t(sqlite3_column_bytes(st, c))) : std::string());
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The stand-in master sketches of the layered road sheet: six DXF drawings
// in MT豆図 of the job and master files, each also a file of the build.
TEST(DataFiles, StandInMasterSketchesOfTheLayeredRoadSheet)
{
    for (const char* file : {"出来ﾃﾞｰﾀ6.mdb", "出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb"}) {
        std::vector<std::string> numbers;
        // In LIKE the underscore stands for exactly one character, so X391 matches and X39 does
        // not.
        for (const auto& row : masterSketchRows(file, "豆図番号, 豆図ファイルパス, 豆図", "豆図番号 LIKE 'X39_'")) {
            const std::string& number = row[0];
            numbers.push_back(number);
            EXPECT_EQ(row[1], number + ".DXF");
            EXPECT_NE(row[2].find("SECTION"), std::string::npos) << number;
            // The row holds the build's drawing of that number, byte for byte.
            std::ifstream made(kDataDir / "MAMEZU" / (number + ".DXF"), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(made), {}), row[2]) << number;
        }
        // The full list in order fails on a missing drawing as well as on an extra one. It also
        // shows that the loop above ran, since its checks would pass unnoticed on an empty result.
        EXPECT_EQ(numbers, (std::vector<std::string>{"X391", "X392", "X393", "X394", "X395",
                                                     "X396"}))
            << file;
    }
}

// A stand-in master sketch prints on the user's paper as a drawing of the
// user's own: where it comes from is told by its 豆図名称 「…（仮）」 and the
// seed folders' notes, not by a text in the drawing.
TEST(DataFiles, StandInMasterSketchesDrawNoStandInLabel)
{
    std::vector<std::string> numbers;
    for (const auto& row : masterSketchRows("出来ﾏｽﾀｰﾃﾞｰﾀ6.mdb", "豆図番号, 豆図, 豆図2", "豆図名称 LIKE '%（仮）'")) {
        numbers.push_back(row[0]);
        // Columns 1 and 2 are the two drawing fields; column 0 is the number used in the message.
        // An empty field passes, as it contains no label.
        for (std::size_t column : {1, 2})
            EXPECT_EQ(row[column].find("STAND-IN"), std::string::npos) << row[0] << " column " << column;
    }
    // The rows are picked by the ending of their 豆図名称, so this list also fails when a drawing
    // gains or loses that ending. The order is that of the 豆図番号 text, which puts X before Y.
    EXPECT_EQ(numbers, (std::vector<std::string>{"X391", "X392", "X393", "X394", "X395", "X396",
                                                 "X832", "Y001", "Y002", "Y003", "Y004"}));
}

} // namespace
