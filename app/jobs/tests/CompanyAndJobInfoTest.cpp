// The company master's statements and the job-information pieces.

#include "JobsFixture.h"
#include "jobs/modKaisyaMNT.h"
#include "jobs/modKojiMNT.h"

using namespace jobstest;

namespace {

using Company = JobsTest;

// The first permit group is filled with valid choices. The second holds the odd cases: an empty
// choice, an unknown one (?) and a text that is no date. The quoted name tests the doubling of
// apostrophes.
modKaisyaMNT::CompanyCells sampleCells()
{
    return {"株式会社 'ミロ' 建設",
            "代表取締役",
            "山田 太郎",
            "長野県長野市1-2",
            "ビル3F",
            "0262000000",
            "3800000",
            "不許可",
            "知事",
            "特定",
            "12",
            "123456",
            "土木工事業",
            "2003/04/01",
            "",
            "大臣",
            "?",
            "",
            "",
            "",
            "no date"};
}

// Choices become codes: 不許可, 知事 and 特定 give '1', 大臣 gives '0', an empty choice gives ''. The
// unknown ? leaves 特般区分2 out of the statement altogether, and "no date" is written as NULL.
TEST_F(Company, UpdateStatementFollowsTheCellRules)
{
    const std::string sql = modKaisyaMNT::updateSql(sampleCells(), true, 0);
    EXPECT_EQ(
        sql,
        "UPDATE MT会社 SET 請負者商号 = '株式会社 ''ミロ'' 建設',請負者職名 = "
        "'代表取締役',請負者氏名 = '山田 太郎'"
        ",請負者住所_1行目 = '長野県長野市1-2',請負者住所_2行目 = 'ビル3F',請負者電話番号 = "
        "'0262000000'"
        ",請負者郵便番号 = '3800000',建設業許可1 = '1',県外営業所1 = '1',特般区分1 = '1',特般番号1 "
        "= '12'"
        ",許可番号1 = '123456',許可業種1 = '土木工事業',許可日付1 = '2003/04/01',建設業許可2 = ''"
        ",県外営業所2 = '0',特般番号2 = '',許可番号2 = '',許可業種2 = '',許可日付2 = NULL WHERE "
        "請負者コード=0");
    EXPECT_NE(modKaisyaMNT::updateSql(sampleCells(), false, 7).find(" WHERE 請負者コード =7"),
              std::string::npos);
}

// The row starts with 特般区分2 = '1', and the expected text still shows that 1: a column the update
// leaves out keeps its stored value. The joined address follows the two address lines.
TEST_F(Company, OwnCompanyRoundTripsJapaneseTextWithApostrophes)
{
    exec("INSERT INTO MT会社 (請負者コード, 特般区分2) VALUES (0, '1')");
    ASSERT_EQ(
        Mod_DBIO::gfExecuteSQL(modKaisyaMNT::updateSql(sampleCells(), true, 0), Mod_DBIO::gAdoCon),
        0);
    EXPECT_EQ(data(modKaisyaMNT::gfGetSqlKaisya(0)),
              "0|株式会社 'ミロ' 建設|代表取締役|山田 "
              "太郎|長野県長野市1-2|ビル3F|長野県長野市1-2ビル3F|0262000000|3800000"
              "|1|1|1|12|123456|土木工事業|2003/04/01||0|1||||");
}

// A new code is the largest stored one plus one. Gaps are not filled: 1, 2, 5 gives 6.
TEST_F(Company, NewCodesFollowTheLargestSubcontractor)
{
    long code = 0;
    exec("INSERT INTO MT会社 (請負者コード, 請負者商号) VALUES (0, '自社')");
    ASSERT_EQ(modKaisyaMNT::mfNewKaisyaCode(code), 0);
    EXPECT_EQ(code, 1) << "no subcontractor yet";
    for (long c : {1L, 2L, 5L})
        exec(modKaisyaMNT::insertSql(c));
    ASSERT_EQ(modKaisyaMNT::mfNewKaisyaCode(code), 0);
    EXPECT_EQ(code, 6);
    // Once 6 is deleted it is given out again, so the code comes from the rows present, not from a
    // memory of codes used.
    exec(modKaisyaMNT::insertSql(6));
    exec(modKaisyaMNT::deleteSql(6));
    ASSERT_EQ(modKaisyaMNT::mfNewKaisyaCode(code), 0);
    EXPECT_EQ(code, 6);
    // The own company, code 0, is missing from this list, and a fresh row carries the name 新規.
    EXPECT_EQ(data(modKaisyaMNT::gfGetSqlKaisyaList()), "1|新規;2|新規;5|新規");
    EXPECT_EQ(
        data("SELECT 請負者職名 IS NULL, 許可日付2 IS NULL FROM MT会社 WHERE 請負者コード = 5"),
        "1|1");
}

// In SQL, joining with NULL gives NULL, yet company 1 must show its first line although the second
// is NULL. With both lines NULL the address stays NULL.
TEST_F(Company, AddressJoinsTheTwoLines)
{
    exec("INSERT INTO MT会社 (請負者コード, 請負者住所_1行目) VALUES (1, '一丁目')");
    exec("INSERT INTO MT会社 (請負者コード) VALUES (2)");
    Mod_DBIO::AdoRecordset rs;
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(1), Mod_DBIO::gAdoCon), 0);
    EXPECT_EQ(Mod_ValCheck::gfNullToStr(rs->value("住所")), "一丁目");
    Mod_DBIO::gfCloseRecordset(rs);
    ASSERT_EQ(Mod_DBIO::gfOpenRecordset(rs, modKaisyaMNT::gfGetSqlKaisya(2), Mod_DBIO::gAdoCon), 0);
    EXPECT_TRUE(rs->value("住所").isNull());
    Mod_DBIO::gfCloseRecordset(rs);
}

// One unsuitable character refuses the whole text: 第１工区 fails through its １ alone. The ideographic
// space passes although it is full-width, and an empty text is refused.
TEST(JobInfo, FilterInputChar)
{
    const struct
    {
        const char* name;
        const char* text;
        bool ok;
    } rows[] = {
        {"half-width letters", "ABC", true},
        {"kanji", "工事", true},
        {"empty", "", false},
        {"full-width letters", "ＡＢＣ", false},
        {"full-width digit", "第１工区", false},
        {"half-width katakana", "ｺｳｼﾞ", false},
        {"tab", "a\tb", false},
        {"listed symbol", "（仮）", false},
        {"yen sign", "￥", false},
        {"circled number", "①", false},
        {"extended kanji", "髙", false},
        {"ideographic space", "工事　一", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(modKojiMNT::gfFilterInputChar(r.text), r.ok) << r.name;
}

TEST(JobInfo, DatesAndAmountInTheUpdate)
{
    // updateSql and gfGetSqlKouji take the job from these globals, hence 4 and 2 in the expected
    // WHERE.
    modJob::gConRecNo = 4;
    modJob::gEntRecNo = 2;
    // Cells count from 0 while the form's grid rows count from 1, so cells[14] is the amount of
    // row 15. The braces leave the cells not set below empty.
    modKojiMNT::JobCells cells{};
    cells[0] = "工事'A'";
    cells[5] = "2024/04/01";
    cells[6] = "no date";
    // Outer blanks are dropped and the inner one stays, as the expected '監督 員' shows.
    cells[11] = "  監督 員  ";
    cells[14] = "";
    cells[18] = "非専任";
    const std::string sql = modKojiMNT::updateSql(cells);
    EXPECT_NE(sql.find("UPDATE T工事 SET 工事名称 = '工事''A''',発注年度 = ''"), std::string::npos)
        << sql;
    EXPECT_NE(sql.find(",工期開始日 = '20240401',工期終了日 = ''"), std::string::npos) << sql;
    EXPECT_NE(sql.find(",請負金額 = 0,監督員名 = '監督 員'"), std::string::npos) << sql;
    EXPECT_NE(sql.find(",専任区分 = '1',主任資格内容 = '' WHERE CON_RECNO = 4 AND ENT_RECNO = 2"),
              std::string::npos)
        << sql;
    // An unknown choice drops the 専任区分 column from the update, so the stored code would stay.
    cells[18] = "other";
    // Amounts are rounded to four decimals: .12346 becomes .1235.
    cells[14] = "1234567.12346";
    const std::string other = modKojiMNT::updateSql(cells);
    EXPECT_EQ(other.find("専任区分"), std::string::npos);
    EXPECT_NE(other.find(",請負金額 = 1234567.1235,"), std::string::npos) << other;
    EXPECT_EQ(modKojiMNT::showDate("20240105"), "2024/01/05");
    EXPECT_EQ(modKojiMNT::storeDate("2024/01/05"), "20240105");
    EXPECT_EQ(modKojiMNT::storeDate("2024/1/5"), "20240105") << "a date not yet cleaned up";
    // 30 February has the right form but is no real day, so it is stored as empty.
    EXPECT_EQ(modKojiMNT::storeDate("2024/02/30"), "");
    EXPECT_EQ(modKojiMNT::showDate(""), "");
    EXPECT_EQ(modKojiMNT::gfGetSqlKouji(),
              "SELECT "
              "発注年度,工事番号,河川路線名等,工事名称,工事箇所,工期開始日,工期終了日,発注者大分類,"
              "発注者中分類,"
              "発注者小分類,発注者コード,請負者名,請負者コード,発注者備考,請負者備考,請負金額,"
              "変更工期,監督員名,"
              "現場代理人名,代理人権限,主任技術者名,専任区分,主任資格内容 FROM T工事 WHERE "
              "CON_RECNO = 4 AND ENT_RECNO = 2");
}

} // namespace
