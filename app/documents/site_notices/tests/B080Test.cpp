// The notice of surplus-soil haulage: the record, the form's Enter order,
// dates, trimmed texts and the quantity, and the printed notice.

#include "DocumentFixture.h"
#include "documents/site_notices/B080/frmB080.h"
#include "documents/site_notices/B080/modB080.h"
#include "documents/site_notices/B080/rptB080.h"
#include "input/InputBoxes.h"
#include "report/ReportControl.h"
#include "vb/Conversions.h"
#include "vb/DateTime.h"
#include "forms/TypingLimit.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace contracttest;

namespace {

constexpr long kSheet = 380;

class B080 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        vb::setClock([] { return vb::DateSerial(2004, 5, 3); });
        addSheet("B080", "建設発生土搬出のお知らせ", kSheet, 48, modB080::gfCreateSheet);
        exec("UPDATE T工事 SET 現場代理人名='代理 次郎', 工期開始日='20040401'");
    }
    void TearDown() override
    {
        vb::setClock({});
        DocumentData::TearDown();
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK建設発生土運搬 WHERE 管理番号=380");
    }
    // Types a quantity into the number box and leaves it with Enter.
    static void typeQuantity(input::NumberBox& box, const QString& typed)
    {
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
    }
    // The printed quantity for a stored one.
    std::string printedQuantity(const char* stored)
    {
        exec(std::string("UPDATE TK建設発生土運搬 SET 搬出量=") + stored +
             " WHERE 管理番号=380");
        rptB080 report;
        const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B080-q"));
        EXPECT_FALSE(pdf.isEmpty());
        const QString caption = report.control<report::Label>(QStringLiteral("lblRyou"))->Caption;
        // The page's words after "搬出量：" are the caption.
        EXPECT_TRUE(layoutShows(pdf, ("搬出量：" + caption).toUtf8().constData())) << stored;
        return caption.toStdString();
    }
};

} // namespace

TEST_F(B080, CreatedRecordAndDelete)
{
    EXPECT_EQ(record("提出日付, 受入先, 搬出開始日 IS NULL, 搬出量 IS NULL, 土質"),
              "2004/05/03||1|1|");
    ASSERT_EQ(modB080::gfDeleteSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(record("COUNT(*)"), "0");
}

TEST_F(B080, FormRoundTripsDatesTextsAndQuantity)
{
    long status = -1;
    auto form = openForm<frmB080>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("平成16年05月03日"));
    EXPECT_EQ(box(*form, "txtDairinin")->text(), QStringLiteral("代理 次郎"));
    EXPECT_EQ(box(*form, "txtUkeoi1")->text(), QStringLiteral("株式会社ソノハ建設"));
    EXPECT_FALSE(box(*form, "txtKoujiMei")->isEnabled()) << "the job is shown only";
    form->show();

    // Enter walks the fields; a date is normalised on the way.
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("令和2年5月1日"));
    EXPECT_TRUE(box(*form, "txtUkeire")->hasFocus());
    const QString reiwa = box(*form, "txtTeisyutu")->text();
    EXPECT_TRUE(reiwa.startsWith(QStringLiteral("令和"))) << reiwa.toStdString();
    box(*form, "txtUkeire")->setText(QStringLiteral("  O'Hara町  "));
    QTest::keyClick(box(*form, "txtUkeire"), Qt::Key_Return);
    EXPECT_TRUE(box(*form, "txtGaiyou")->hasFocus());
    box(*form, "txtGaiyou")->setText(QStringLiteral("'; DROP TABLE T工事; --"));
    typeDate(*box(*form, "txtStart"), QStringLiteral("2004/6/1"));
    EXPECT_TRUE(box(*form, "txtEnd")->hasFocus());
    typeDate(*box(*form, "txtEnd"), QStringLiteral("H16.6.30"));
    EXPECT_TRUE(box(*form, "txtTutisitu")->hasFocus());
    box(*form, "txtTutisitu")->setText(QStringLiteral("　砂質土　"));
    auto* ryou = box<input::NumberBox>(*form, "numRyou");
    typeQuantity(*ryou, QStringLiteral("1234.5"));
    EXPECT_TRUE(box(*form, "txtTeisyutu")->hasFocus()) << "Enter in the quantity goes back to the top";
    keepFormForReview(*form, "frmB080");
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("提出日付, 受入先, 工事概要, 搬出開始日, 搬出終了日, 土質, 搬出量"),
              "2020/05/01|O'Hara町|'; DROP TABLE T工事; --|2004/06/01|2004/06/30|　砂質土　|1234.5");

    form = openForm<frmB080>(kSheet);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), reiwa) << "the era date reads back";
    EXPECT_EQ(box(*form, "txtUkeire")->text(), QStringLiteral("O'Hara町"));
    EXPECT_EQ(vb::CDbl(box<input::NumberBox>(*form, "numRyou")->Value()), 1234.5);
    // A negative quantity is refused when typed, with the box's range
    // message, rather than shown and then stored as none; an emptied
    // quantity and an emptied date are none.
    form->show();
    ryou = box<input::NumberBox>(*form, "numRyou");
    prompter.clear();
    typeQuantity(*ryou, QStringLiteral("-5"));
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text, ryou->rangeMessage());
    EXPECT_EQ(vb::CDbl(ryou->Value()), 1234.5);
    ryou->setFocus();
    ryou->selectAll();
    QTest::keyClick(ryou, Qt::Key_Delete);
    QTest::keyClick(ryou, Qt::Key_Return);
    box(*form, "txtStart")->clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("搬出量 IS NULL, 搬出開始日 IS NULL"), "1|1");
    form = openForm<frmB080>(kSheet);
    EXPECT_TRUE(box<input::NumberBox>(*form, "numRyou")->text().isEmpty());
}

TEST_F(B080, AFailedSaveKeepsTheFormAndTheRecord)
{
    auto form = openForm<frmB080>(kSheet);
    form->show();
    box(*form, "txtUkeire")->setText(QStringLiteral("南区"));
    const std::string before = record("*");
    Mod_DBIO::gAdoCon->failStatement(1);
    EXPECT_FALSE(form->Form_QueryUnload()) << "the edits stay on the screen";
    Mod_DBIO::gAdoCon->failStatement(0);
    ASSERT_NE(prompter.last(), nullptr);
    EXPECT_EQ(prompter.last()->text, "更新に失敗しました");
    EXPECT_EQ(record("*"), before);
    EXPECT_EQ(box(*form, "txtUkeire")->text(), QStringLiteral("南区"));
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(record("受入先"), "南区");
}

// A quantity below one keeps its leading zero.
TEST_F(B080, QuantityPrintsWithThreeDecimals)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1234.5", "1,234.500"}, {"0.25", "0.250"}, {"0", "0.000"}, {"NULL", ""}};
    for (auto [stored, printed] : cases)
        EXPECT_EQ(printedQuantity(stored), printed) << stored;
}

TEST_F(B080, PrintedNoticeReadsBack)
{
    exec("UPDATE TK建設発生土運搬 SET 受入先='北区', 搬出開始日='2004/06/01', 搬出量=1234.5 "
         "WHERE 管理番号=380");
    rptB080 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB080.pdf", "建設発生土搬出のお知らせ", 1);
    ASSERT_FALSE(pdf.isEmpty());
    for (const char* shown : {"平成 16年 5月 3日", "北区", "代理 次郎", "県道改良工事", "1,234.500",
                              "（別添図面通り）", "株式会社ソノハ建設"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    EXPECT_TRUE(layoutShows(pdf, "平成　16 年　6 月　1 日"));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblHansyutuEnd"))->Caption,
              QStringLiteral("　　 　　年　　 月　　 日"));
}

// Texts as long as the form takes and a long job name print whole inside
// their boxes, or are said to be cut when the page is made.
TEST_F(B080, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    auto form = openForm<frmB080>(kSheet);
    form->show();
    // The three dates take 60 characters too, but only a date; the amount
    // takes a number.
    std::map<QString, QString> typed = typeFormLengthTexts(
        *form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")},
                 {QStringLiteral("txtStart"), QStringLiteral("20240507")},
                 {QStringLiteral("txtEnd"), QStringLiteral("20241130")},
                 {QStringLiteral("numRyou"), QStringLiteral("1234.5")}},
                {}});
    EXPECT_FALSE(typed.empty());
    EXPECT_EQ(toldCut, (std::set<QString>{QStringLiteral("txtRenTel"), QStringLiteral("txtTanTel")}))
        << "only the telephone numbers take more than the sheet holds";
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB080 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B080-long"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB080-long.pdf"));
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}

// The telephone blank of the sheet holds a number but not the sixty
// characters the box takes: the box says so beside it once what is typed
// no longer prints whole, and says nothing while it does.
TEST_F(B080, ATelephoneTextPastItsPrintedBlankIsToldAtTheBox)
{
    auto form = openForm<frmB080>(kSheet);
    form->show();
    QLineEdit* tel = box(*form, "txtRenTel");
    ASSERT_NE(tel, nullptr);
    const QString message = contract::DocumentFormFrame::printCutMessage();
    auto told = [&] { return QToolTip::isVisible() && QToolTip::text().contains(message); };
    tel->setFocus();
    QToolTip::hideText();
    QTest::keyClicks(tel, QStringLiteral("011-234-5678"));
    QApplication::processEvents();
    EXPECT_FALSE(told()) << "a telephone number prints whole";
    // Text pasted from the input method, a character at a time, up to the
    // last that prints whole, then one more.
    const rptB080 layout;
    const report::Label printed = layout.longTextBox(QStringLiteral("lblRenrakuTel"));
    tel->selectAll();
    QString typed;
    for (QChar c : formLengthText(60, 3)) {
        if (!printed.printsWhole(typed + c))
            break;
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(tel, &commit);
        typed += c;
    }
    QApplication::processEvents();
    ASSERT_EQ(tel->text(), typed);
    ASSERT_GT(typed.size(), 10);
    EXPECT_FALSE(told()) << typed.size() << " characters print whole";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("局"));
    QApplication::sendEvent(tel, &commit);
    QApplication::processEvents();
    EXPECT_TRUE(told()) << "the character that does not print is told at the box";
    QToolTip::hideText();
}

// Seventy characters pasted into the outline, which takes sixty: the cut at
// the length would end 「…継手N=4」 and store 4 for the 48 pasted; it falls
// before the count, the tip says so under the length, and the page prints
// no part of the count.
TEST_F(B080, APasteCutAtTheOutlinesLengthFallsBeforeTheCount)
{
    auto form = openForm<frmB080>(kSheet);
    form->show();
    QLineEdit* outline = box(*form, "txtGaiyou");
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(forms::typingLimit(*outline), 60);
    const QString words = formLengthText(55, 7) + QStringLiteral("継手");
    const QString pasted = words + QStringLiteral("N=48個を据付けた北山地");
    ASSERT_EQ(pasted.size(), 70);
    outline->setFocus();
    QApplication::clipboard()->setText(pasted);
    QToolTip::hideText();
    QTest::keyClick(outline, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(outline->text(), words);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith(forms::lengthMessage(60) + QLatin1Char('\n')
                                            + forms::runCutMessage(QStringLiteral("N=48個"))))
        << QToolTip::text().toStdString();
    QTest::keyClick(outline, Qt::Key_Tab);
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("工事概要"), words.toStdString());
    rptB080 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B080-paste"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_FALSE(plainText(pdf).contains(QStringLiteral("N=4")));
}
