// The site-status report: records, the entry form, and the printout.

#include "DocumentFixture.h"
#include "documents/contract/B020/frmB020.h"
#include "documents/contract/B020/modB020.h"
#include "documents/contract/B020/rptB020.h"
#include "report/ReportControl.h"
#include "vb/DateTime.h"

using namespace contracttest;

namespace {

// The 管理番号 that addSheet gets. The SQL in record() repeats it as 140.
constexpr long kSheet = 140;

class B020 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        vb::setClock([] { return vb::DateSerial(2004, 5, 3); });
        addSheet("B020", "工事現場状況等報告書", kSheet, 42, modB020::gfCreateSheet);
        // The end date is blanks, not Null or empty, and still has to print as nothing. The amount
        // is checked with separators on the form and in full-width digits on paper.
        exec("UPDATE T工事 SET 請負金額=12345678, 工期開始日='20040401', 工期終了日='  '");
        // With a Null title the printed representative is just the full-width space and the name,
        // as the check on lblDaihyou expects.
        exec("UPDATE MT会社 SET 請負者職名=NULL, 請負者氏名='園羽太郎' WHERE 請負者コード=0");
    }
    void TearDown() override
    {
        vb::setClock({});
        DocumentData::TearDown();
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK工事現場状況 WHERE 管理番号=140");
    }
};

} // namespace

TEST_F(B020, RecordsFormAndRoundTrip)
{
    // 請負代金額 is Null in the new record. The form shows 12,345,678 from T工事 in a disabled box, and
    // the column must still be Null after the close.
    EXPECT_EQ(record("提出日付, 発注者職名, 請負代金額 IS NULL"), "2004/05/03||1");
    long status = -1;
    auto form = openForm<frmB020>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("平成16年05月03日"));
    EXPECT_EQ(box(*form, "numKin")->text(), QStringLiteral("12,345,678"));
    EXPECT_EQ(box(*form, "txtKoujiBasyo")->text(), QStringLiteral("北区一丁目"));
    EXPECT_FALSE(box(*form, "numKin")->isEnabled());
    EXPECT_EQ(forms::typingLimit(*box(*form, "txtSyokumei")), 20);
    form->show();
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("030401"));
    EXPECT_TRUE(box(*form, "txtSyokumei")->hasFocus());
    box(*form, "txtSyokumei")->setText(QStringLiteral("O'Brien所長"));
    // The quote would end the SQL text and the semicolon the statement if the save did not escape
    // the value. It has to be stored, and shown again, as plain text.
    box(*form, "txtHacchu")->setText(QStringLiteral("'; DROP TABLE T工事;"));
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("提出日付, 発注者職名, 発注者名, 請負代金額 IS NULL"),
              "2003/04/01|O'Brien所長|'; DROP TABLE T工事;|1");
    form = openForm<frmB020>(kSheet);
    EXPECT_EQ(box(*form, "txtHacchu")->text(), QStringLiteral("'; DROP TABLE T工事;"));
    // The first year of an era is written 元 and not 01, so the reader must take 令和元年 as 2019.
    box(*form, "txtTeisyutu")->setText(QStringLiteral("令和元年05月01日"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("提出日付"), "2019/05/01");
    form = openForm<frmB020>(kSheet);
    // An emptied date is stored as Null, the state for which the report prints its blank date
    // form.
    box(*form, "txtTeisyutu")->clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("提出日付 IS NULL"), "1");
    // Calls the module's delete directly, without the registry. The count of 0 that follows shows
    // that the row is really gone.
    ASSERT_EQ(modB020::gfDeleteSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(record("COUNT(*)"), "0");
}

TEST_F(B020, PrintedReportReadsBack)
{
    rptB020 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B020"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB020.pdf"));
    EXPECT_TRUE(plainText(pdf).contains(QStringLiteral("工事現場状況等報告書")))
        << "the title exactly";
    for (const char* shown :
         {"工事現場状況等報告書", "平成 16年 5月 3日", "金 １２，３４５，６７８円",
          "平成 16年 4月 1日", "施工体系図の提示については", "株式会社ソノハ建設"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    // The blanks stored as the end date in SetUp must not turn into a date or bare year, month and
    // day signs.
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblKoukiEnd"))->Caption, QString());
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblDaihyou"))->Caption,
              QStringLiteral("　園羽太郎"));
    // A zero amount leaves out the digits and prints only 金 円, while a Null date keeps its 年月日
    // signs with gaps for writing by hand.
    exec("UPDATE T工事 SET 請負金額=0");
    exec("UPDATE TK工事現場状況 SET 提出日付=NULL");
    // A second report is made because the first has already run with the earlier amount and date.
    rptB020 zero;
    ASSERT_FALSE(writePdf(zero, kSheet, 1, QStringLiteral("B020-zero")).isEmpty());
    EXPECT_EQ(zero.control<report::Label>(QStringLiteral("lblUkeoiDai"))->Caption,
              QStringLiteral("金 円"));
    EXPECT_EQ(zero.control<report::Label>(QStringLiteral("lblTeisyutu"))->Caption,
              QStringLiteral("　　 　年 　月 　日"));
}

// Texts as long as the form takes, a long job name and a long licence line
// print whole inside their boxes, or are said to be cut when the page is made.
TEST_F(B020, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    const QString licence = QStringLiteral("土木工事業、建築工事業、とび・土工工事業、舗装工事業、しゅんせつ工事業");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    exec("UPDATE MT会社 SET 許可業種1=" + Mod_ValCheck::gfSqlText(licence.toStdString()));
    auto form = openForm<frmB020>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")}}, {}});
    // An empty map would leave only the job name to look for below, so at least one box must have
    // taken a text.
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB020 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B020-long"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB020-long.pdf"));
    // Added by hand, since the job name is stored in T工事 and never typed into the form.
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}
