// The sheet-type catalogue: fixed program data in its order and titles, the
// masters' documents, sketches and departments, and its display by
// ordering department.

#include "ShellTestSupport.h"
#include "core/Mod_DBIO.h"
#include "shell/TreeView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace mod_ReportTree;

namespace {

class TempFolder
{
public:
    TempFolder()
    {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "velkan-shell-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, which is why the template is
        // a modifiable string and not a literal.
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Masters with the columns the catalogue reads.
std::shared_ptr<ado::Connection> makeMasters(const std::filesystem::path& file,
                                             const std::vector<std::string>& rows)
{
    std::ofstream(file).close();
    auto con = std::make_shared<ado::Connection>();
    con->Open(file.string());
    for (const char* sql :
         {"CREATE TABLE MT様式 (様式番号 INTEGER, 様式名称 VARCHAR(50), 区分 SMALLINT,"
          " 土木 BOOLEAN NOT NULL DEFAULT 0, 農政 BOOLEAN NOT NULL DEFAULT 0,"
          " 林務 BOOLEAN NOT NULL DEFAULT 0, 企業 BOOLEAN NOT NULL DEFAULT 0)",
          "CREATE TABLE MT豆図 (豆図番号 VARCHAR(10), 工種番号 INTEGER, 豆図名称 VARCHAR(50),"
          " 豆図ファイルパス VARCHAR(255))",
          "CREATE TABLE MT基準値 (豆図番号 VARCHAR(10), 様式番号 INTEGER, 発注先区分 SMALLINT)"})
        con->Execute(sql);
    // The rows come after the tables and insert by position, without column names. For MT様式 the
    // order is number, title, 区分, then the four department flags, where -1 stands for true.
    for (const std::string& sql : rows)
        con->Execute(sql);
    return con;
}

class Catalog : public ::testing::Test
{
protected:
    // The connection and the catalogue are globals that outlive a test. The connection is released
    // here, before the dir member is destroyed and deletes the database file.
    void TearDown() override
    {
        Mod_DBIO::gAdoCon.reset();
        msClearCatalogList();
    }

    // The pointers lead into gCatalogNodes and hold until that vector grows or is cleared, so they
    // are for immediate use.
    static std::vector<const ReportNode*> entries()
    {
        std::vector<const ReportNode*> list;
        walkCatalog([&](short i) {
            list.push_back(&gCatalogNodes[i]);
            return true;
        });
        return list;
    }
    // A missing key fails the expectation but yields slot 0, so the test can go on to its other
    // rows instead of indexing with -1.
    static const ReportNode& entry(const std::string& key)
    {
        const short i = gfFindCatalogNode(key);
        EXPECT_GE(i, 1) << key;
        return gCatalogNodes[i < 1 ? 0 : i];
    }
    TempFolder dir;
};

} // namespace

TEST_F(Catalog, FixedTablesInTheirOrderWithExactTitles)
{
    gsInitReportList(1); // no masters: documents untitled, no sketches
    std::vector<std::string> keys;
    for (const ReportNode* r : entries())
        keys.push_back(r->TREE_KEY);
    // The expected order is that of the links, not of the keys: the A160 to A180 block and A220
    // follow A390-006, and the B entries come last.
    const std::vector<std::string> expected = {
        "ROOT",     "A000",     "A010",     "A020",     "A030",     "A030-001", "A030-002",
        "A030-003", "A040",     "A040-001", "A040-002", "A040-003", "A040-004", "A050",
        "A060",     "A070",     "A070-001", "A070-002", "A070-003", "A070-004", "A070-005",
        "A070-006", "A090",     "A100",     "A110",     "A110-001", "A110-002", "A120",
        "A130",     "A140",     "A150",     "A200",     "A210",     "A230",     "A240",
        "A300",     "A300-001", "A300-002", "A310",     "A320",     "A330",     "A340",
        "A350",     "A360",     "A370",     "A380",     "A390",     "A390-001", "A390-002",
        "A390-003", "A390-004", "A390-005", "A390-006", "A160",     "A160-001", "A160-003",
        "A160-004", "A160-005", "A160-006", "A170",     "A180",     "A180-001", "A180-002",
        "A180-003", "A220",     "B010",     "B020",     "B030",     "B040",     "B050",
        "B060",     "B070",     "B080",     "B090",     "B100",     "B110",     "B120",
        "B130",     "B140"};
    EXPECT_EQ(keys, expected);

    // In these rows a folder has branch -2001, a sheet without branches has 0, and a branch
    // repeats the number at the end of its key. A030-002 would thus be sheet type 3, branch 2.
    struct Row
    {
        const char* key;
        const char* title;
        const char* mamezu;
        const char* parent;
        short image;
        short tag;
        long number;
        long branch;
    } rows[] = {
        {"A000", "工事提出書類確認表", "", "ROOT", tiSheet, 0, 0, 0},
        {"A030", "路盤工（舗装)", "", "ROOT", tiFolder, 1, 3, -2001},
        {"A030-001", "置換", "", "A030", tiSheet, 1, 3, 1},
        {"A150", "各種構造物", "", "ROOT", tiFolder, 1, 15, -2001},
        {"A230", "基礎クイ打工", "Y004", "ROOT", tiSheet, 1, 23, 0},
        {"A240", "基礎クイ抗頭処理", "X832", "ROOT", tiSheet, 1, 24, 0},
        {"A300-001", "通常", "", "A300", tiSheet, 1, 30, 1},
        {"A320", "取付管施工　報告書", "", "ROOT", tiSheet, 1, 32, 0},
        {"A390-006", "表層", "X396", "A390", tiSheet, 1, 39, 6},
        {"A160-003", "設計強度21.0", "", "A160", tiSheet, 2, 16, 3},
        {"A220", "シュミットハンマーによる圧縮強度測定表", "", "ROOT", tiSheet, 2, 22, 0},
        {"B140", "", "", "ROOT", tiSheet, 3, 54, 0},
    };
    for (const Row& r : rows) {
        const ReportNode& n = entry(r.key);
        EXPECT_EQ(n.TREE_TEXT, r.title) << r.key;
        EXPECT_EQ(n.豆図番号, r.mamezu) << r.key;
        EXPECT_EQ(n.TREE_PARENT, r.parent) << r.key;
        EXPECT_EQ(n.TREE_IMAGE, r.image) << r.key;
        EXPECT_EQ(n.TREE_TAG, r.tag) << r.key;
        EXPECT_EQ(n.様式番号, r.number) << r.key;
        EXPECT_EQ(n.様式枝番号, r.branch) << r.key;
    }
    EXPECT_TRUE(entry("ROOT").Checked);
    EXPECT_TRUE(entry("A000").Checked);
    EXPECT_FALSE(entry("A010").Checked);
    EXPECT_EQ(gfFindCatalogNode("A160-002"), -1) << "the concrete branches skip 2";
    EXPECT_EQ(entry("A010").Bukyoku, (std::array<bool, 5>{})) << "no MT様式 row: no department";
    // These globals are filled while the catalogue is built; the job-file module relies on them
    // when it numbers new sheets.
    EXPECT_EQ(gKeyA150, "A150");
    EXPECT_EQ(gYousikiA040, 4);
    EXPECT_EQ(gYousikiA150, 15);
    EXPECT_EQ(gYousikiA390, 39);
}

// Y020 is inserted before Y010 on purpose, so the sketch order checked below cannot come from the
// order of insertion. The doubled row for Y010 checks that a repeated reference value does no
// harm.
TEST_F(Catalog, MastersGiveDocumentsSketchesAndDepartments)
{
    Mod_DBIO::gAdoCon = (makeMasters(
        dir.path / "m.mdb", {"INSERT INTO MT様式 VALUES (1, '総括表', 0, -1, 0, 0, 0)",
                             "INSERT INTO MT様式 VALUES (3, '路盤工', 0, 0, -1, 0, 0)",
                             "INSERT INTO MT様式 VALUES (41, '施工体制台帳', 0, -1, -1, -1, -1)",
                             "INSERT INTO MT様式 VALUES (43, '下請負人', 3, -1, 0, 0, 0)",
                             "INSERT INTO MT様式 VALUES (51, '打合せ簿', 2, 0, 0, 0, -1)",
                             "INSERT INTO MT豆図 VALUES ('Y020', 1, 'L型擁壁', 'a.dxf')",
                             "INSERT INTO MT豆図 VALUES ('Y010', 1, '函渠', 'b.dxf')",
                             "INSERT INTO MT基準値 VALUES ('Y010', 15, 1)",
                             "INSERT INTO MT基準値 VALUES ('Y010', 15, 3)",
                             "INSERT INTO MT基準値 VALUES ('Y010', 15, 3)",
                             "INSERT INTO MT基準値 VALUES ('Y020', 16, 2)"}));
    gsInitReportList(1);

    // Sketches follow the folder in sketch-number order.
    EXPECT_EQ(entry("A150-001").豆図番号, "Y010");
    EXPECT_EQ(entry("A150-001").TREE_TEXT, "函渠");
    EXPECT_EQ(entry("A150-001").TREE_PARENT, "A150");
    EXPECT_EQ(entry("A150-002").豆図番号, "Y020");
    // Compares the link itself, which proves that the first sketch sits directly behind its folder
    // and not merely somewhere later in the list.
    EXPECT_EQ(gCatalogNodes[gfFindCatalogNode("A150")].NextIndex, gfFindCatalogNode("A150-001"));
    // The reference values of Y010 for sheet type 15 name departments 1 and 3, so slots 1 and 3
    // are set. Slot 0 stays unused.
    EXPECT_EQ(entry("A150-001").Bukyoku, (std::array<bool, 5>{false, true, false, true, false}));
    EXPECT_EQ(entry("A150-002").Bukyoku, (std::array<bool, 5>{}))
        << "reference values of another sheet type do not count";

    EXPECT_EQ(entry("A010").Bukyoku, (std::array<bool, 5>{false, true, false, false, false}));
    EXPECT_EQ(entry("A030-002").Bukyoku, entry("A030").Bukyoku)
        << "branches share the type's flags";
    EXPECT_EQ(entry("A030").TREE_TEXT, "路盤工（舗装)") << "program titles, not the master's";

    EXPECT_EQ(entry("B010").TREE_TEXT, "施工体制台帳");
    // The 区分 value 3 in the row of type 43 turns B030 into a folder with branches 1 to 3, so
    // B030-004 does not exist. Type 51 has the value 2 and gets B110-001 and B110-002. The branch
    // titles differ from the master's, while the plain document B010 takes its title from the
    // master.
    EXPECT_EQ(entry("B030").TREE_IMAGE, tiFolder);
    EXPECT_EQ(entry("B030-003").TREE_TEXT, "下請人(ﾃﾝﾌﾟﾚｰﾄ3)");
    EXPECT_EQ(gfFindCatalogNode("B030-004"), -1);
    EXPECT_EQ(entry("B110-002").TREE_TEXT, "工事打ち合わせ書(ﾃﾝﾌﾟﾚｰﾄ2)");
    EXPECT_EQ(entry("B110-001").TREE_TAG, sgDocument);
}

// Sheet type 1 belongs to department 2 alone and type 2 to department 1 alone, so each filter must
// show one of them and hide the other. Department 0 lifts the filter.
TEST_F(Catalog, DisplayFiltersByDepartment)
{
    Mod_DBIO::gAdoCon =
        (makeMasters(dir.path / "m.mdb", {"INSERT INTO MT様式 VALUES (1, '', 0, 0, -1, 0, 0)",
                                          "INSERT INTO MT様式 VALUES (2, '', 0, -1, 0, 0, 0)"}));
    gsInitReportList(1);
    gNewConName = "新しい工事";
    shell::TreeView tree;
    struct Row
    {
        const char* name;
        short department;
        bool a010;
        bool a020;
        bool root;
    } rows[] = {
        {"all departments", 0, true, true, true},
        {"土木部", 1, false, true, true},
        {"農政部", 2, true, false, true},
        {"no department chosen shows nothing", -1, false, false, false},
    };
    // One tree serves all rows, so each call also has to remove what the previous one showed. The
    // last row leaves it empty, and the call after the loop fills it again.
    for (const Row& r : rows) {
        gfShowReportTree(1, r.department, tree);
        EXPECT_EQ(tree.node("A010") != nullptr, r.a010) << r.name;
        EXPECT_EQ(tree.node("A020") != nullptr, r.a020) << r.name;
        EXPECT_EQ(tree.node("ROOT") != nullptr, r.root) << r.name;
        EXPECT_EQ(tree.node("A000"), nullptr) << r.name;
    }
    gfShowReportTree(1, 0, tree);
    EXPECT_EQ(tree.node("ROOT")->Text(), "新しい工事");
    // An entry with a sketch number shows that number in brackets behind its title, although the
    // title in the catalogue record does not contain it.
    EXPECT_EQ(tree.node("A230")->Text(), "基礎クイ打工(Y004)");
    EXPECT_EQ(tree.node("A030-001")->Parent(), tree.node("A030"));
}

// ROOT and A000 are ticked when the catalogue is built, so they appear without being ticked here.
// Ticking folder A030 does not bring in its branches: A030-001 stays out while the ticked A030-002
// is shown.
TEST_F(Catalog, TickedEntriesShowWithTheirTicks)
{
    gsInitReportList(1);
    gCatalogNodes[gfFindCatalogNode("A030")].Checked = true;
    gCatalogNodes[gfFindCatalogNode("A030-002")].Checked = true;
    shell::TreeView tree;
    tree.setCheckBoxes(true);
    EXPECT_TRUE(gfShowReportTreeOpen(4, 0, tree));
    std::vector<std::string> keys;
    for (shell::TreeNode* n : tree.nodes())
        keys.push_back(n->Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ROOT", "A000", "A030", "A030-002"}));
    EXPECT_TRUE(tree.node("A030-002")->Checked());
    // The folder is expected to be open because the tree was filled through gfShowReportTreeOpen;
    // nothing in this test expands it.
    EXPECT_TRUE(tree.node("A030")->Expanded());
}
