#include "AdoFixture.h"

#include "ado/Catalog.h"
#include "ado/Errors.h"

#include <fstream>
#include <iterator>

namespace {

std::string fileBytes(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The catalogue lists user tables in the file's order, never views or the
// engine's own tables, and columns in declared order.
TEST(AdoCatalog, TablesViewsAndColumns)
{
    adotest::TempDir dir;
    const auto file = dir.path / "cat.mdb";
    adotest::makeDb(file, "CREATE TABLE ZETA (b INTEGER, a VARCHAR(5)); CREATE TABLE ALPHA (x DOUBLE);"
                          "CREATE VIEW VIEW1 AS SELECT * FROM ZETA; CREATE INDEX IX ON ZETA(b); ANALYZE;");
    auto con = std::make_shared<ado::Connection>();
    con->Open(file.string(), ado::OpenMode::ReadOnly);
    EXPECT_EQ(ado::userTables(*con), (std::vector<std::string>{"ZETA", "ALPHA"}));
    EXPECT_EQ(ado::tableColumns(*con, "zeta"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ado::findUserTable(*con, "alpha"), "ALPHA");
    EXPECT_EQ(ado::findColumn(*con, "ZETA", "A"), "a");
    EXPECT_EQ(ado::findColumn(*con, "ZETA", "c"), std::nullopt);
    EXPECT_EQ(ado::findColumn(*con, "VIEW1", "b"), std::nullopt);
    try {
        ado::tableColumns(*con, "VIEW1");
        ADD_FAILURE() << "a view has no catalogue columns";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), ado::ErrItemNotFound);
    }
}

// A read-only connection reads, refuses every write and leaves the file's
// bytes as they were.
TEST(AdoCatalog, ReadOnlyOpenNeverWrites)
{
    adotest::TempDir dir;
    const auto file = dir.path / "ro.mdb";
    adotest::makeDb(file, "CREATE TABLE T (a INTEGER); INSERT INTO T VALUES (1);");
    const std::string before = fileBytes(file);
    auto con = std::make_shared<ado::Connection>();
    con->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string(), ado::OpenMode::ReadOnly);
    EXPECT_TRUE(con->isReadOnly());
    ado::Recordset rs;
    rs.Open("SELECT * FROM T", con);
    EXPECT_EQ(adotest::show(rs.Fields(0).Value()), "1");
    rs.Close();
    EXPECT_THROW(con->Execute("INSERT INTO T VALUES (2)"), vb::Error);
    EXPECT_EQ(ado::Connection::findOpen(file.string()), nullptr); // never shared with data controls
    con->Close();
    EXPECT_EQ(fileBytes(file), before);
}

// Names reach SQL only between brackets; a name that could close the
// bracket is refused.
TEST(AdoCatalog, QuoteName)
{
    EXPECT_EQ(ado::quoteName("KAKUSYU_BODY"), "[KAKUSYU_BODY]");
    EXPECT_EQ(ado::quoteName("差"), "[差]");
    EXPECT_EQ(ado::quoteName("a] ; DROP TABLE T; --"), std::nullopt);
    EXPECT_EQ(ado::quoteName(""), std::nullopt);
}

} // namespace
