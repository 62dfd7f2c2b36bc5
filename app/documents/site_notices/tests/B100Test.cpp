// The monthly safety-training report: the record, the month list, the
// training times and their duration on the form and on the sheet, the
// photo, and the printed report.

#include "PhotoFixture.h"
#include "documents/site_notices/B100/frmB100.h"
#include "documents/site_notices/B100/modB100.h"
#include "documents/site_notices/B100/rptB100.h"
#include "input/InputBoxes.h"
#include "report/ReportControl.h"
#include "sketch/Mod_Picture.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QComboBox>
#include <QLabel>
#include <QToolTip>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace contracttest;

namespace {

constexpr long kSheet = 400;

class B100 : public PhotoData
{
protected:
    void SetUp() override
    {
        PhotoData::SetUp();
        vb::setClock([] { return vb::DateSerial(2004, 5, 3); });
        addSheet("B100", "月度 安全訓練の実施状況報告書", kSheet, 50, modB100::gfCreateSheet);
        exec("UPDATE T工事 SET 主任技術者名='技師 三郎'");
    }
    void TearDown() override
    {
        vb::setClock({});
        PhotoData::TearDown();
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns + " FROM TK安全訓練 WHERE 管理番号=400");
    }
    // Types a time and confirms it with Enter, as a user does.
    static void typeTime(input::TimeBox& box, const QString& typed)
    {
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        QApplication::processEvents();
    }
    static bool red(const QWidget& w, QPalette::ColorRole role)
    {
        return w.palette().color(role) == QColor(Qt::red);
    }
};

} // namespace

TEST_F(B100, DurationOnTheFormAndOnTheSheet)
{
    EXPECT_EQ(record("月, 提出日付, 技術者種類, 実施日 IS NULL, 写真1 IS NULL"),
              "05|2004/05/03|主任|1|1");
    long status = -1;
    auto form = openForm<frmB100>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box<QComboBox>(*form, "cboMM")->currentText(), QStringLiteral("5"));
    EXPECT_EQ(box<QLabel>(*form, "lblJikan")->text(), QStringLiteral("（ 　時間 　分）"));
    EXPECT_EQ(box(*form, "txtSyunin")->text(), QStringLiteral("技師 三郎"));
    form->show();
    auto* start = box<input::TimeBox>(*form, "timeStart");
    auto* end = box<input::TimeBox>(*form, "timeEnd");
    typeTime(*start, QStringLiteral("0900"));
    typeTime(*end, QStringLiteral("1005"));
    EXPECT_EQ(box<QLabel>(*form, "lblJikan")->text(), QStringLiteral("（ 1時間05分）"));
    EXPECT_FALSE(red(*box<QLabel>(*form, "lblJikan"), QPalette::WindowText));
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("令和3年4月5日"));
    EXPECT_TRUE(box(*form, "txtKantoku")->hasFocus());
    const QString teisyutu = box(*form, "txtTeisyutu")->text();
    typeDate(*box(*form, "txtJissibi"), QStringLiteral("2004/5/10"));
    EXPECT_TRUE(start->hasFocus());
    box(*form, "txtKantoku")->setText(QStringLiteral("  O'Neil  "));
    box(*form, "txtGijyutusyurui")->setText(QStringLiteral(" 監理 "));
    box<QPlainTextEdit>(*form, "txtNaiyou")->setPlainText(QStringLiteral(" 避難訓練's\n消火訓練 "));
    box<QComboBox>(*form, "cboMM")->setCurrentIndex(3);
    keepFormForReview(*form, "frmB100");
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("月, 監督員, 技術者種類, 提出日付, 実施日, 実施内容"),
              "4|O'Neil| 監理 |2021/04/05|2004/05/10|避難訓練's\n消火訓練");

    rptB100 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB100.pdf", "月度 安全訓練の実施状況報告書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblJikan"))->Caption,
              QStringLiteral("（ 1時間5分）"));
    for (const char* shown : {"（ 1時間5分）", "09時 00分", "10時 05分", "平成 16年 5月 10日（月）",
                              "技師 三郎", "O'Neil", "監理"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    // The kind typed with blanks around it ends before "技術者名": both words
    // stand apart on the engineer's line, nothing over the other.
    QRectF kind, caption;
    for (const auto& w : sheettest::pdfWords(pdf)) {
        if (w.text == QStringLiteral("監理"))
            kind = w.box;
        if (w.text == QStringLiteral("技術者名"))
            caption = w.box;
    }
    ASSERT_FALSE(kind.isNull()) << "the kind reads as its own word";
    ASSERT_FALSE(caption.isNull());
    EXPECT_LE(kind.right(), caption.left() + 0.5);
    EXPECT_NEAR(kind.center().y(), caption.center().y(), 1.0);
    EXPECT_NEAR(kind.height(), caption.height(), 0.5) << "the kind prints in the caption's size";
    sheettest::expectPagesWhole(report.pages());

    // The times read back; an end before the start shows red, is told beside
    // the end box and gives no duration (it once showed 「0時間-55分」).
    form = openForm<frmB100>(kSheet);
    EXPECT_EQ(box<QComboBox>(*form, "cboMM")->currentText(), QStringLiteral("4"));
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), teisyutu);
    EXPECT_EQ(box<QLabel>(*form, "lblJikan")->text(), QStringLiteral("（ 1時間05分）"));
    form->show();
    typeTime(*box<input::TimeBox>(*form, "timeStart"), QStringLiteral("1100"));
    EXPECT_EQ(box<QLabel>(*form, "lblJikan")->text(), QStringLiteral("（ 　時間 　分）"));
    EXPECT_TRUE(red(*box<QLabel>(*form, "lblJikan"), QPalette::WindowText));
    QApplication::processEvents();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("終了時間が開始時間より前です。"));
    EXPECT_EQ(frmB100::durationText(box<input::TimeBox>(*form, "timeStart")->Value(),
                                    box<input::TimeBox>(*form, "timeEnd")->Value(), false),
              QStringLiteral("（ 　時間 　分）"))
        << "nor printed";
    box(*form, "txtGijyutusyurui")->clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("技術者種類 IS NULL"), "1");
    form = openForm<frmB100>(kSheet);
    EXPECT_TRUE(red(*box<QWidget>(*form, "timeEnd"), QPalette::Text)) << "the end field opens red";
    // Mended by an earlier start, the end and the duration are black again.
    form->show();
    typeTime(*box<input::TimeBox>(*form, "timeStart"), QStringLiteral("0930"));
    EXPECT_EQ(box<QLabel>(*form, "lblJikan")->text(), QStringLiteral("（ 0時間35分）"));
    EXPECT_FALSE(red(*box<QWidget>(*form, "timeEnd"), QPalette::Text)) << "the end stays red";
    EXPECT_FALSE(red(*box<QLabel>(*form, "lblJikan"), QPalette::WindowText));
}

// A time that does not exist is told by a message, as a date is; the box
// keeps its time and the keys, the typed time shown selected: the next time
// typed replaces it, never dropped against a full mask.
TEST_F(B100, ATimeTypedAfterARefusedOneReplacesTheKeptTime)
{
    auto form = openForm<frmB100>(kSheet);
    form->show();
    auto* start = box<input::TimeBox>(*form, "timeStart");
    typeTime(*start, QStringLiteral("1235"));
    ASSERT_EQ(start->text(), QStringLiteral("12:35"));
    ASSERT_TRUE(start->hasFocus());
    start->selectAll(); // as Tab into the box leaves it
    QTest::keyClicks(start, QStringLiteral("2570"));
    QTest::keyClick(start, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_FALSE(prompter.questions().empty()) << "refused without a word";
    EXPECT_NE(prompter.last()->text.find(input::TimeBox::NotATimeMessage), std::string::npos);
    EXPECT_EQ(vb::Format(start->Value(), "hh:nn"), "12:35");
    ASSERT_TRUE(start->hasFocus());
    EXPECT_EQ(start->text(), QStringLiteral("25:70")) << "the typed time stays before the eyes";
    EXPECT_EQ(start->selectedText(), start->text()) << "the typed time offered whole";
    QTest::keyClicks(start, QStringLiteral("1400"));
    QTest::keyClick(start, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(vb::Format(start->Value(), "hh:nn"), "14:00") << "the time typed next was dropped";
}

TEST_F(B100, PhotoIsStoredAtOnceAndPrinted)
{
    auto form = openForm<frmB100>(kSheet);
    form->show();
    prompter.answerPath(picture("訓練.png", 50, 40));
    box<QPushButton>(*form, "cmdGetPicture_0")->click();
    EXPECT_EQ(record("length(写真1) > 0"), "1");
    EXPECT_EQ(form->picture()->Picture().size(), QSize(50, 40));
    form.reset();
    rptB100 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB100-photo.pdf", "月度 安全訓練の実施状況報告書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(layoutShows(pdf, "（ 　時間 　分）"));
    // "供　覧" stands one character a line: a blank line between 供 and 覧.
    QRectF kyou, ran;
    for (const auto& w : sheettest::pdfWords(pdf)) {
        if (w.text == QStringLiteral("供"))
            kyou = w.box;
        else if (w.text == QStringLiteral("覧"))
            ran = w.box;
    }
    ASSERT_FALSE(kyou.isNull());
    ASSERT_FALSE(ran.isNull());
    EXPECT_NEAR(kyou.center().x(), ran.center().x(), 1.0);
    EXPECT_GT(ran.top() - kyou.bottom(), 0.6 * kyou.height());
    EXPECT_FALSE(report.control<report::Image>(QStringLiteral("imgPicture1"))->Picture.isNull());
    form = openForm<frmB100>(kSheet);
    box<QPushButton>(*form, "cmdDelPicture_0")->click();
    EXPECT_EQ(record("写真1 IS NULL"), "1");
    EXPECT_TRUE(form->picture()->Picture().isNull());
}

// Texts as long as the form takes and a long job name print whole inside
// their boxes.
TEST_F(B100, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    auto form = openForm<frmB100>(kSheet);
    form->show();
    // The dates are typed as dates, the training's times as times; its
    // contents as a free text.
    std::map<QString, QString> typed =
        typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")},
                                     {QStringLiteral("txtJissibi"), QStringLiteral("20240510")},
                                     {QStringLiteral("timeStart"), QStringLiteral("0930")},
                                     {QStringLiteral("timeEnd"), QStringLiteral("1145")}},
                                    {}});
    EXPECT_TRUE(typed.count(QStringLiteral("txtNaiyou"))) << "the training's contents are typed";
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB100 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB100-long.pdf", "月度 安全訓練の実施状況報告書", 1);
    ASSERT_FALSE(pdf.isEmpty());
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
    // The training's date and times print as typed.
    for (const char* shown : {"令和 6年 5月 10日（金）", "09時 30分", "11時 45分"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
}
