/*
 * Writes bytes to a LONGBLOB field with gfPutChunk and reads them back with gfGetChunk through a
 * second recordset, after checking the calls that must be refused.
 */
#include "TestSupport.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "core/Mod_File.h"

using namespace coretest;
using namespace Mod_File;

TEST_F(CoreFixture, ChunksOfLongFields)
{
    writeFile(QString::fromStdString(path("chunk.mdb")), ""); // an empty file is an empty database
    auto con = std::make_shared<ado::Connection>();
    con->Open(path("chunk.mdb"));
    con->Execute("CREATE TABLE MT豆図 (豆図番号 VARCHAR(10), 豆図 LONGBLOB, 名称 VARCHAR(50))");
    con->Execute("INSERT INTO MT豆図 (豆図番号, 名称) VALUES ('A1', '側溝')");

    {
        ado::Recordset rs;
        rs.Open("SELECT * FROM MT豆図", con, ado::adOpenKeyset, ado::adLockOptimistic);
        // The 7 shows that a refused read leaves the caller's bytes alone.
        Bytes bytes = {7};
        EXPECT_EQ(gfGetChunk(bytes, rs.Fields("豆図")), -1); // no data yet
        EXPECT_EQ(bytes, Bytes{7});
        EXPECT_EQ(gfGetChunk(bytes, rs.Fields("名称")), -1); // not a long field
        EXPECT_EQ(gfPutChunk(Bytes{1}, rs.Fields("名称")), -1);
        EXPECT_EQ(gfPutChunk(Bytes{}, rs.Fields("豆図")), 9);
        // The newline in the middle shows that bytes are stored untranslated.
        ASSERT_EQ(gfPutChunk(Bytes{'0', '\n', 'S'}, rs.Fields("豆図")), 0);
        // Update stores the row, so the second recordset reads it from the table.
        rs.Update();
    }
    ado::Recordset rs;
    rs.Open("SELECT * FROM MT豆図", con);
    Bytes bytes;
    ASSERT_EQ(gfGetChunk(bytes, rs.Fields("豆図")), 0);
    EXPECT_EQ(bytes, (Bytes{'0', '\n', 'S'}));
}
