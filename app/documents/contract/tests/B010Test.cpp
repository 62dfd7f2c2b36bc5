// The construction status report: records, the entry form whose choices are
// stored at each click, and the printout with its strike-through lines.

#include "DocumentFixture.h"
#include "documents/contract/ContractDocuments.h"
#include "shell/Mod_SelectObject.h"
#include "documents/contract/B010/frmB010.h"
#include "documents/contract/B010/modB010.h"
#include "documents/contract/B010/rptB010.h"
#include "report/ReportControl.h"
#include "vb/DateTime.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <tuple>

using namespace contracttest;

namespace {

// The 管理番号 of the test's sheet. record() spells the same 130 inside its SQL text, so the two have
// to change together.
constexpr long kSheet = 130;

class B010 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        // The clock is pinned before addSheet runs, because the new record takes its date from it:
        // 2004/05/12 in the table, and 平成16年05月12日 on the form (2004 - 1988 = 16).
        vb::setClock([] { return vb::DateSerial(2004, 5, 12); });
        addSheet("B010-2", "施工状況報告書", kSheet, 41, modB010::gfCreateSheet);
        // 特般区分1 is '1', the code for 特定, which is why the tests expect lblToku shown and lblHan
        // hidden.
        exec("UPDATE MT会社 SET 特般区分1='1', 特般番号1='15', 許可番号1='1234', "
             "請負者職名='代表取締役', 請負者氏名='園羽太郎' WHERE 請負者コード=0");
        exec("UPDATE T工事 SET 請負金額=1234000, 工期開始日='20040401', 工期終了日=''");
    }
    void TearDown() override
    {
        // An empty function replaces the one set in SetUp, so that the fixed day does not stay in
        // force for tests that run later.
        vb::setClock({});
        DocumentData::TearDown();
    }
    // The column list goes into the SELECT as it stands, so it may hold expressions: "x IS NULL"
    // reads back as 1 or 0 and COUNT(*) tells whether the row exists. Fields come back joined by
    // "|".
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK施工状況 WHERE 管理番号=130");
    }
    // The strike-through lines a printout shows.
    std::string struck(rptB010& report)
    {
        // Names are joined by single spaces in the order of the list below, whatever order the
        // report set them in. The expected strings in PrintoutStrikesWhatDoesNotApply have to
        // follow that order.
        std::string out;
        for (const char* n :
             {"linKanri1", "linKanri2", "linSyunin1", "linSyunin2", "linBun1_1", "linBun1_2",
              "linBun1_3", "linBun1_4", "linBun2_1", "linBun2_2", "linBun2_3", "linBun2_4"})
            if (report.control<report::Line>(QString::fromUtf8(n))->Visible)
                out += std::string(out.empty() ? "" : " ") + n;
        return out;
    }
};

} // namespace

TEST_F(B010, NewRecordIsTodayWithNullChoices)
{
    // The orderer's title reads as nothing between two bars, and the 0 after it shows that it is
    // an empty text and not Null. The four 1s say that both choices, the copies and the total are
    // Null.
    EXPECT_EQ(
        record("提出日付, 発注者職名, 発注者職名 IS NULL, 技術者選択 IS NULL, 文選択 IS NULL, "
               "部数 IS NULL, 合計額 IS NULL"),
        "2004/05/12||0|1|1|1|1");
}

TEST_F(B010, ChoicesAreStoredAtEachClickAndTextsOnClose)
{
    // Starts at -1 so that the 0 checked below must have been written by openForm.
    long status = -1;
    auto form = openForm<frmB010>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("平成16年05月12日"));
    // A Null 技術者選択 shows as the first option although nothing is stored, so the form's look alone
    // does not tell Null from 0. The record is therefore read as well.
    EXPECT_TRUE(box<QRadioButton>(*form, "optGijyutu_0")->isChecked());
    EXPECT_FALSE(box<QCheckBox>(*form, "chkLine_0")->isChecked());
    EXPECT_EQ(record("技術者選択 IS NULL"), "1") << "the load stores nothing";
    EXPECT_FALSE(box<QLabel>(*form, "lblToku")->isHidden());
    EXPECT_TRUE(box<QLabel>(*form, "lblHan")->isHidden());
    EXPECT_EQ(box(*form, "txtSyougou")->text(), QStringLiteral("株式会社ソノハ建設"));
    EXPECT_EQ(box(*form, "dateStart")->text(), QStringLiteral("平成16年04月01日"));

    // One click stores both choices: 技術者選択 becomes 1, and 文選択 becomes 3 because neither box is
    // ticked.
    box<QRadioButton>(*form, "optGijyutu_1")->click();
    EXPECT_EQ(record("技術者選択, 文選択"), "1|3");
    // 文選択 is one code for both boxes: with only the second ticked it is 2, and once the first is
    // ticked too it is 0. So 0 means both and 3 means neither.
    box<QCheckBox>(*form, "chkLine_1")->click();
    EXPECT_EQ(record("文選択"), "2");
    box<QCheckBox>(*form, "chkLine_0")->click();
    EXPECT_EQ(record("文選択"), "0");

    form->show();
    // Six digits are taken as year, month and day with a two-digit western year: 030401 is stored
    // as 2003/04/01. Finishing the date moves the focus on to the title box.
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("030401"));
    EXPECT_TRUE(box(*form, "txtSyokumei")->hasFocus());
    // The apostrophes here and in the orderer's name would end an SQL text early if the save did
    // not escape them. Both must read back as typed.
    box(*form, "txtSyokumei")->setText(QStringLiteral("O'Brien所長"));
    box(*form, "txtHacchu")->setText(QStringLiteral("山'田"));
    // Each number is typed key by key and ended with Enter, because the focus move after the last
    // one is checked too.
    for (auto [name, typed] : {std::pair{"numBusuu", "3"}, std::pair{"numGoukei", "1234"}}) {
        box(*form, name)->setFocus();
        QTest::keyClicks(box(*form, name), QString::fromUtf8(typed));
        QTest::keyClick(box(*form, name), Qt::Key_Return);
    }
    EXPECT_TRUE(box(*form, "txtTeisyutu")->hasFocus())
        << "Enter in the total goes back to the date";
    // The close is what stores the texts. The form is then destroyed, so the reopened one below
    // can take its values only from the database.
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("提出日付, 発注者職名, 発注者名, 部数, 合計額"),
              "2003/04/01|O'Brien所長|山'田|3|1234");
    form = openForm<frmB010>(kSheet);
    // The stored 1 and 0 come back as the second option and two ticked boxes, the reverse of the
    // codes written by the clicks.
    EXPECT_TRUE(box<QRadioButton>(*form, "optGijyutu_1")->isChecked());
    EXPECT_TRUE(box<QCheckBox>(*form, "chkLine_0")->isChecked());
    EXPECT_TRUE(box<QCheckBox>(*form, "chkLine_1")->isChecked());
    EXPECT_EQ(box(*form, "txtSyokumei")->text(), QStringLiteral("O'Brien所長"));
    // A 令和 date typed without Enter.
    box(*form, "txtTeisyutu")->setText(QStringLiteral("令和02年01月05日"));
    // No Enter has been pressed, so the close itself has to read the date from the box: 令和02年 is
    // 2018 + 2 = 2020.
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("提出日付"), "2020/01/05");
}

TEST_F(B010, TheRegistryDeletesTheRecordInOneTransaction)
{
    // gfSelectObject is asked for "B010" by name, so the documents are registered before the first
    // call.
    contract::registerDocuments();
    const long key = kSheet, page = 1, branch = 0;
    // A refused DELETE is rolled back and its status goes to the caller.
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_NE(Mod_SelectObject::gfSelectObject(Mod_SelectObject::soDeleteSheet, "B010", key, page, branch, ""),
              0);
    // The forced failure is switched off before the row is counted and the delete tried again, so
    // that both run as normal statements.
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(record("COUNT(*)"), "1");
    // Level 0 shows that the refused delete left no transaction open, which the next delete would
    // otherwise run inside.
    EXPECT_EQ(Mod_DBIO::gAdoCon->transactionLevel(), 0);
    EXPECT_EQ(Mod_SelectObject::gfSelectObject(Mod_SelectObject::soDeleteSheet, "B010", key, page, branch, ""), 0);
    EXPECT_EQ(record("COUNT(*)"), "0");
    // A row already gone deletes as well.
    EXPECT_EQ(Mod_SelectObject::gfSelectObject(Mod_SelectObject::soDeleteSheet, "B010", key, page, branch, ""), 0);
    EXPECT_TRUE(prompter.questions().empty()) << "the module shows no message of its own";
}

TEST_F(B010, FailedClickSaveIsToldAndTheChoiceStays)
{
    auto form = openForm<frmB010>(kSheet);
    Mod_DBIO::gAdoCon->failStatement(1);
    box<QRadioButton>(*form, "optGijyutu_1")->click();
    Mod_DBIO::gAdoCon->failStatement(0);
    // An ASSERT, since the next line reads the first message and must not run on an empty list.
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].text, "更新に失敗しました");
    // The failed save leaves the column Null while the button keeps the user's choice. That
    // difference is what lets the close below store 1 without another click.
    EXPECT_EQ(record("技術者選択 IS NULL"), "1");
    EXPECT_TRUE(box<QRadioButton>(*form, "optGijyutu_1")->isChecked());
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("技術者選択"), "1") << "the close stores it";
}

TEST_F(B010, PrintoutStrikesWhatDoesNotApply)
{
    // The choices are SQL text, so that Null can be written as such. 技術者選択 0 strikes the linSyunin
    // lines and 1 the linKanri lines; 文選択 1 strikes the second sentence, 2 the first, 3 both and 0
    // neither. Null strikes nothing.
    const struct
    {
        const char* gijyutu;
        const char* bun;
        const char* struck;
    } cases[] = {
        {"Null", "Null", ""},
        {"0", "3",
         "linSyunin1 linSyunin2 linBun1_1 linBun1_2 linBun1_3 linBun1_4 linBun2_1 "
         "linBun2_2 linBun2_3 linBun2_4"},
        {"1", "1", "linKanri1 linKanri2 linBun2_1 linBun2_2 linBun2_3 linBun2_4"},
        {"0", "2", "linSyunin1 linSyunin2 linBun1_1 linBun1_2 linBun1_3 linBun1_4"},
        {"1", "0", "linKanri1 linKanri2"},
    };
    for (const auto& c : cases) {
        exec(std::string("UPDATE TK施工状況 SET 技術者選択=") + c.gijyutu + ", 文選択=" + c.bun);
        // A new report for each case, so that no line keeps the Visible state of the case before.
        // struck() is called only after writePdf has run the report, which sets those states.
        rptB010 report;
        ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B010")).isEmpty());
        EXPECT_EQ(struck(report), c.struck) << c.gijyutu << "/" << c.bun;
    }
}

TEST_F(B010, PrintedSheetReadsBack)
{
    // The doubled apostrophe is SQL's way to write one, so the stored and printed name is O'Brien.
    exec("UPDATE TK施工状況 SET 発注者名='O''Brien', 合計額=1234, 部数=2, 技術者選択=0, 文選択=2");
    rptB010 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B010"));
    ASSERT_FALSE(pdf.isEmpty());
    // qpdf --check ends with 0 only when it finds neither errors nor warnings in the file's
    // structure.
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB010.pdf"));
    EXPECT_TRUE(plainText(pdf).contains(QStringLiteral("施 工 状 況 報 告 書")))
        << "the title exactly";
    for (const char* shown :
         {"施 工 状 況 報 告 書", "平成 16年 5月 12日", "O'Brien", "金 １，２３４，０００円",
          "1,234", "平成 16年 4月 1日", "代表取締役　園羽太郎", "株式会社ソノハ建設"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    // Follows from 特般区分1 being '1' in SetUp, the same pair of marks the form test checks on
    // screen.
    EXPECT_TRUE(report.control<report::Label>(QStringLiteral("lblToku"))->Visible);
    EXPECT_FALSE(report.control<report::Label>(QStringLiteral("lblHan"))->Visible);
    // Null date prints the blank form.
    exec("UPDATE TK施工状況 SET 提出日付=NULL");
    rptB010 blank;
    ASSERT_FALSE(writePdf(blank, kSheet, 1, QStringLiteral("B010-blank")).isEmpty());
    EXPECT_EQ(blank.control<report::Label>(QStringLiteral("lblTeisyutu"))->Caption,
              QStringLiteral("　　 　年 　月 　日"));
}

// The rendered page shows the strike-through lines where they belong: the
// detail starts at the top margin (400 twips) on the page's left edge.
TEST_F(B010, RenderedPageStrikesTheEngineerThatDoesNotApply)
{
    const int top = 400;
    // Each row gives the left and right ends, in twips, of the line that must be struck and then
    // of the one that must not. The second row swaps the two ranges, so each line is tested both
    // drawn and absent.
    for (const auto& [gijyutu, struckFrom, struckTo, keptFrom, keptTo] :
         {std::tuple{0, 5783, 6990, 4337, 5613}, std::tuple{1, 4337, 5613, 5783, 6990}}) {
        // 文選択 0 leaves both sentences unstruck, so only the engineer lines differ between the two
        // pages.
        exec("UPDATE TK施工状況 SET 技術者選択=" + std::to_string(gijyutu) + ", 文選択=0");
        rptB010 report;
        const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B010-render"));
        ASSERT_FALSE(pdf.isEmpty());
        const QImage page = renderedPage(pdf);
        ASSERT_FALSE(page.isNull());
        // Twenty twips make a point: 5783 to 6990 gives 1207 / 20 = 60, and the dark run must
        // reach at least 57. On the kept side it must stay under half the range's length, (5613 -
        // 4337) / 40 = 31, which leaves room for the strokes of the printed words.
        const int width = (struckTo - struckFrom) / 20;
        EXPECT_GE(darkRun(page, top + 8419, struckFrom, struckTo), width - 3) << gijyutu;
        EXPECT_LT(darkRun(page, top + 8419, keptFrom, keptTo), (keptTo - keptFrom) / 40)
            << "the chosen kind is not struck through";
    }
}

// Texts as long as the form takes, and a long real orderer's title and job
// name, print whole inside their boxes: shrunk onto the lines a box holds.
TEST_F(B010, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    // gfSqlText supplies the quotes around the text, so none are written here.
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    exec("UPDATE MT会社 SET 請負者商号='株式会社ソノハ建設北山支店土木部', 請負者住所_1行目="
         "'ソノハ県北山市北山町大字北山一丁目二番三号', 請負者住所_2行目='北山ビルディング五階' "
         "WHERE 請負者コード=0");
    auto form = openForm<frmB010>(kSheet);
    form->show();
    // The date and the two numbers get fixed entries. The texts used for the other boxes come back
    // in the map under the box names, to be looked for in the print.
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")}, {QStringLiteral("numBusuu"), QStringLiteral("12")}, {QStringLiteral("numGoukei"), QStringLiteral("345")}}, {}});
    // Guards the comparison below: with no entry for the orderer's name, the check would pass
    // without looking for it.
    ASSERT_TRUE(typed.count(QStringLiteral("txtHacchu")));
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB010 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B010-long"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptB010-long.pdf"));
    // The job name comes from T工事 and is not typed into the form, so it is added by hand to the
    // texts to look for.
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);

    // A plain orderer's title prints with its last characters.
    exec("UPDATE TK施工状況 SET 発注者職名='ソノハ県北山建設事務所長'");
    rptB010 title;
    const QString titled = writePdf(title, kSheet, 1, QStringLiteral("B010-title"));
    ASSERT_FALSE(titled.isEmpty());
    keepForReview(titled, QStringLiteral("rptB010-title.pdf"));
    EXPECT_TRUE(pdfShows(titled, "ソノハ県北山建設事務所長"));
    expectWholeOrSaidCut(title, titled, {{QStringLiteral("title"), QStringLiteral("ソノハ県北山建設事務所長")}});
}

// The ring the form draws when the licence is 特定 stands round the word's
// ink on screen, centred on it (it stood right of the word, through its
// left stroke).
TEST_F(B010, TheRingOnScreenStandsRoundItsWord)
{
    long status = -1;
    auto form = openForm<frmB010>(kSheet, &status);
    ASSERT_EQ(status, 0);
    form->show();
    QLabel* ring = box<QLabel>(*form, "lblToku");
    QLabel* word = box<QLabel>(*form, "lblTokuWord");
    ASSERT_FALSE(ring->isHidden());
    QWidget* frame = ring->parentWidget();
    // Covers ring and word with six pixels to spare on each side, so that a misplaced ring is
    // still caught whole. Both pictures are taken of this same area, which lets them be compared
    // pixel by pixel.
    const QRect area = ring->geometry().united(word->geometry()).adjusted(-6, -6, 6, 6);
    const QImage withRing = frame->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // With the ring hidden, whatever changes between the two pictures is the ring's own ink, even
    // where it might cross the word.
    ring->hide();
    const QImage without = frame->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    ring->show();
    // The word's ink: the dark pixels of its own box.
    const QRect wordBox = word->geometry().translated(-area.topLeft());
    // Both start as null rectangles, and uniting one with a pixel's rectangle gives that
    // rectangle, so they grow into the bounds of the pixels found.
    QRect ink, mark;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x) {
            if (wordBox.contains(x, y) && qGray(without.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
            if (withRing.pixel(x, y) != without.pixel(x, y))
                mark |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(ink.isEmpty());
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_LT(mark.left(), ink.left());
    EXPECT_GT(mark.right(), ink.right());
    EXPECT_LT(mark.top(), ink.top());
    EXPECT_GT(mark.bottom(), ink.bottom());
    // The middle may be off by two pixels, as the bounds are whole pixels and QRect::center()
    // rounds. The four checks above still require the ring to lie strictly outside the ink on
    // every side.
    EXPECT_LE(std::abs(mark.center().x() - ink.center().x()), 2) << "ring " << mark.left() << "-" << mark.right()
                                                                   << ", word " << ink.left() << "-" << ink.right();
}
