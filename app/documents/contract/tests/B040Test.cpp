// The construction-system ledger: records, the entry form driven as a user
// drives it, the subcontractor pick, and the printed ledger read back from
// its PDF.

#include "DocumentFixture.h"
#include "documents/contract/B040/frmB040.h"
#include "documents/contract/B040/modB040.h"
#include "documents/contract/B040/rptB040.h"
#include "report/ReportControl.h"
#include "vb/DateTime.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

using namespace contracttest;

namespace {

constexpr long kSheet = 120;

class B040 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        vb::setClock([] { return vb::DateSerial(2021, 6, 3); });
        addSheet("B040", "施工体制台帳", kSheet, 44, modB040::gfCreateSheet);
        ASSERT_EQ(modA000::gfCreateSheet(100, 0, 0), 0);
        exec("UPDATE MT会社 SET 県外営業所1='1', 特般区分1='0', 許可業種1='土木', "
             "請負者住所_1行目='中央区1-1', 許可日付1='2015/07/01' WHERE 請負者コード=0");
        exec("UPDATE T工事 SET 主任技術者名='技師 太郎', 監督員名='監督 次郎', "
             "現場代理人名='代理 三郎', 発注者小分類='土木事務所', 工期開始日='20040401'");
    }
    void TearDown() override
    {
        vb::setClock({});
        DocumentData::TearDown();
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK施工体制台帳 WHERE 管理番号=120");
    }
};

} // namespace

TEST_F(B040, NewLedgerHoldsTodayFullTimeAndEmptyTexts)
{
    EXPECT_EQ(
        record("請負者コード IS NULL, 提出日付, 契約日 IS NULL, 専任, 非専任, 発注者名 IS NULL, "
               "担当工事内容2"),
        "1|2021/06/03|1|True|False|0|");
    ASSERT_EQ(modB040::gfDeleteSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(record("COUNT(*)"), "0");
}

TEST_F(B040, OpensWithTheOwnCompanyAndTheJob)
{
    long status = -1;
    auto form = openForm<frmB040>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("令和3年06月03日"));
    EXPECT_EQ(box(*form, "txtKeiyaku")->text(), QString());
    EXPECT_EQ(box(*form, "txtKaisya")->text(), QStringLiteral("株式会社ソノハ建設"));
    EXPECT_EQ(box(*form, "txtMotouke")->text(), QStringLiteral("株式会社ソノハ建設"));
    EXPECT_EQ(box(*form, "txtKantoku")->text(), QStringLiteral("技師 太郎"));
    EXPECT_EQ(box(*form, "dateKyoka1")->text(), QStringLiteral("平成27年07月01日"));
    EXPECT_EQ(box(*form, "dateStart")->text(), QStringLiteral("平成16年04月01日"));
    EXPECT_FALSE(box<QLabel>(*form, "lblTiji1")->isHidden());
    EXPECT_FALSE(box<QLabel>(*form, "lblIppan1")->isHidden());
    EXPECT_TRUE(box<QLabel>(*form, "lblDaijin1")->isHidden());
    EXPECT_TRUE(box<QLabel>(*form, "lblDaijin2")->isHidden());
    // The ledger spells its licence number 「 -」 year 「 第」 number 「 号」.
    for (const auto& [name, text] :
         {std::pair{"imText4", " -"}, {"imText2", " 第"}, {"imText6", " 号"}, {"imText3", " 第"}})
        EXPECT_EQ(box<QLabel>(*form, name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_0")->isChecked());
    EXPECT_EQ(box<QComboBox>(*form, "cboKaisya")->currentIndex(), -1);
}

TEST_F(B040, MissingLedgerFailsTheLoad)
{
    ASSERT_EQ(modB040::gfDeleteSheet(kSheet, 1, 0), 0);
    long status = 0;
    auto form = openForm<frmB040>(kSheet, &status);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "データ取得に失敗しました\r\n処理を中止します");
}

// The pick renamed the node at once but stored the code only on close.
TEST_F(B040, PickingTheSubcontractorStoresItAndRenamesTheNode)
{
    auto form = openForm<frmB040>(kSheet);
    auto* list = box<QComboBox>(*form, "cboKaisya");
    list->setCurrentIndex(list->findText(QStringLiteral("O'Hara建設")));
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT TREE_TEXT FROM Tレポートツリー WHERE 管理番号=120"), "O'Hara建設");
    EXPECT_EQ(record("請負者コード"), "1");
    EXPECT_EQ(box(*form, "txtSitaAdd_0")->text(), QStringLiteral("北区一丁目"));
    EXPECT_EQ(main.reloads, 1);
    form.reset();
    form = openForm<frmB040>(kSheet);
    EXPECT_EQ(box<QComboBox>(*form, "cboKaisya")->currentText(), QStringLiteral("O'Hara建設"));
    EXPECT_EQ(main.reloads, 1) << "the load's selection renames nothing";
}

TEST_F(B040, EverythingTypedComesBackAndEnterFollowsTheLedger)
{
    auto form = openForm<frmB040>(kSheet);
    form->show();
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("030401"));
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("平成15年04月01日"));
    EXPECT_TRUE(box(*form, "txtJigyou")->hasFocus());
    box(*form, "txtMouside1")->setFocus();
    QTest::keyClick(box(*form, "txtMouside1"), Qt::Key_Return);
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_0")->hasFocus());
    // One Enter moves one step: the key's release, reaching the option the
    // press moved to, moves no further.
    QTest::keyPress(box<QRadioButton>(*form, "optSennin_0"), Qt::Key_Return);
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_1")->hasFocus());
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_1")->hasFocus());
    QTest::keyClick(box<QRadioButton>(*form, "optSennin_1"), Qt::Key_Return);
    EXPECT_TRUE(box(*form, "txtKanGijyutu")->hasFocus());
    box(*form, "txtTantou2")->setFocus();
    QTest::keyClick(box(*form, "txtTantou2"), Qt::Key_Return);
    EXPECT_TRUE(box(*form, "txtTeisyutu")->hasFocus());

    box(*form, "txtKeiyaku")->setText(QStringLiteral("令和元年05月07日"));
    const std::pair<const char*, const char*> typed[] = {
        {"txtJigyou", "O'Neil営業所"}, {"txtKoujiNaiyou", "舗装'工"}, {"txtHYuubin", "060-0001"},
        {"txtHAddress", "北'区"},      {"txtMouside1", "口頭'"},      {"txtMouside2", "書面"},
        {"txtMouside3", "電話"},       {"txtKanGijyutu", "監理"},     {"txtSikaku", "1級"},
        {"txtSenGijyutu1", "専1"},     {"txtSenSikaku1", "資1"},      {"txtTantou1", "担1"},
        {"txtSenGijyutu2", "専2"},     {"txtSenSikaku2", "資2"},      {"txtTantou2", "担'2"}};
    for (auto [name, text] : typed)
        box(*form, name)->setText(QString::fromUtf8(text));
    box<QRadioButton>(*form, "optSennin_1")->click();
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("提出日付, 契約日, 専任, 非専任, 監督員名"),
              "2003/04/01|2019/05/07|False|True|技師 太郎");
    form = openForm<frmB040>(kSheet);
    EXPECT_EQ(box(*form, "txtKeiyaku")->text(), QStringLiteral("令和1年05月07日"));
    for (auto [name, text] : typed)
        EXPECT_EQ(box(*form, name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_TRUE(box<QRadioButton>(*form, "optSennin_1")->isChecked());
    // An unconfirmed non-date refuses the close; nothing is stored.
    box(*form, "txtTeisyutu")->setText(QStringLiteral("H99"));
    box(*form, "txtJigyou")->setText(QStringLiteral("変更"));
    EXPECT_FALSE(form->Form_QueryUnload());
    EXPECT_EQ(record("提出日付, 事業所名"), "2003/04/01|O'Neil営業所");
}

TEST_F(B040, ReportPrintsLedgerCompaniesAndRings)
{
    exec("UPDATE TK施工体制台帳 SET 請負者コード=1, 事業所名='O''Neil営業所' WHERE 管理番号=120");
    rptB040 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B040"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB040.pdf"));
    EXPECT_TRUE(plainText(pdf).contains(QStringLiteral("施 工 体 制 台 帳")))
        << "the title exactly";
    for (const char* shown :
         {"施 工 体 制 台 帳", "令和 3年 6月 3日", "O'Neil営業所", "O'Hara建設", "監督 次郎",
          "技師 太郎", "平成 16年 4月 1日", "平成 27年 7月 1日", "中央区"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    auto visible = [&](const char* name) {
        return report.control<report::ReportControl>(QString::fromUtf8(name))->Visible;
    };
    EXPECT_TRUE(visible("lblChiji1"));
    EXPECT_TRUE(visible("lblIppan1"));
    EXPECT_FALSE(visible("lblDaijin1"));
    EXPECT_TRUE(visible("shpSennin"));
    EXPECT_FALSE(visible("shpHiSennin"));
}

// Every licence word ringed in turn, with both engineer kinds: each ring
// keeps the page's white to every rule, word and other ring (rings touched
// each other, 専任's its column's rule). Kept for the review's page check as
// rptB040-rings<n>.pdf.
TEST_F(B040, ReportPrintsLedgerRingsForEveryChoiceClearOfRulesWordsAndRings)
{
    exec("UPDATE TK施工体制台帳 SET 請負者コード=1, 専任=1, 非専任=1 WHERE 管理番号=120");
    exec("UPDATE MT会社 SET 許可業種1='土木', 許可業種2='舗装' WHERE 請負者コード=0");
    expectEveryLicenceRingClear<rptB040>(kSheet, 0, "rptB040", 6);
}

// A subcontractor that could not be read used to empty the own company's
// block and its licences as well.
TEST_F(B040, UnreadableSubcontractorStillPrintsTheOwnCompany)
{
    exec("UPDATE TK施工体制台帳 SET 請負者コード=99 WHERE 管理番号=120");
    rptB040 report;
    ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B040-gone")).isEmpty());
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblSitaukeNm"))->Caption, QString());
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblMotoukeNm"))->Caption,
              QStringLiteral("株式会社ソノハ建設"));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblkyokaGyou1"))->Caption,
              QStringLiteral("土木"));
    EXPECT_TRUE(report.control<report::Label>(QStringLiteral("lblChiji1"))->Visible);
}

// Texts as long as the form takes, a long job name and a long licence line
// print whole inside their boxes, or are said to be cut when the page is made.
TEST_F(B040, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    const QString licence = QStringLiteral("土木工事業、建築工事業、とび・土工工事業、舗装工事業、しゅんせつ工事業");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    exec("UPDATE MT会社 SET 許可業種1=" + Mod_ValCheck::gfSqlText(licence.toStdString()));
    exec("UPDATE TK施工体制台帳 SET 請負者コード=1 WHERE 管理番号=120");
    auto form = openForm<frmB040>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")}, {QStringLiteral("txtKeiyaku"), QStringLiteral("20240401")}}, {}});
    EXPECT_EQ(toldCut, std::set<QString>{QStringLiteral("txtKoujiNaiyou")})
        << "only the job's content takes more than the sheet holds";
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB040 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B040-long"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB040-long.pdf"));
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}

// The orderer's postcode takes half-width digits and signs, typed or
// pasted: a digit or hyphen typed full-width is its half-width one, any
// other character is left out and told, and only what it took is stored.
TEST_F(B040, ThePostcodeTakesHalfWidthDigitsAndSigns)
{
    auto form = openForm<frmB040>(kSheet);
    form->show();
    QLineEdit* postcode = box(*form, "txtHYuubin");
    postcode->setFocus();
    // Keys as a keyboard (or an input method) sends them: each with its text.
    const auto type = [&](const QString& text) {
        for (const QChar ch : text) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(postcode, &down);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(postcode, &up);
        }
    };
    type(QStringLiteral("〒あ１２"));
    EXPECT_EQ(postcode->text(), QStringLiteral("12"));
    type(QStringLiteral("0－0a1"));
    EXPECT_EQ(postcode->text(), QStringLiteral("120-01"));
    // A paste of characters it does not take is left out and told.
    QApplication::clipboard()->setText(QStringLiteral("あ"));
    postcode->paste();
    EXPECT_EQ(postcode->text(), QStringLiteral("120-01"));
    type(QStringLiteral("+9"));
    EXPECT_EQ(postcode->text(), QStringLiteral("120-01+9"));
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("発注者郵便番号"), "120-01+9");
}
