// The subcontract change notice: records, the entry form with its two dates
// and its text of several lines, and the printed letter.

#include "DocumentFixture.h"
#include "documents/contract/B120/frmB120.h"
#include "documents/contract/B120/modB120.h"
#include "documents/contract/B120/rptB120.h"
#include "input/LinesBox.h"
#include "report/ReportControl.h"
#include "sheets/family/testing/FormKeys.h"
#include "text/testing/BreakCases.h"
#include "vb/DateTime.h"

#include <QPlainTextEdit>
#include <QScrollBar>

using namespace contracttest;

namespace {

constexpr long kSheet = 150;

class B120 : public DocumentData
{
protected:
    void SetUp() override
    {
        DocumentData::SetUp();
        vb::setClock([] { return vb::DateSerial(2004, 5, 3); });
        addSheet("B120", "下請施工状況変更届", kSheet, 48, modB120::gfCreateSheet);
        exec("UPDATE T工事 SET 請負金額=7000000, 工期開始日='', 工期終了日='20050331'");
    }
    void TearDown() override
    {
        vb::setClock({});
        DocumentData::TearDown();
    }
    std::string record(const char* columns)
    {
        return rows(std::string("SELECT ") + columns +
                    " FROM TK下請施工状況変更届 WHERE 管理番号=150");
    }
};

} // namespace

TEST_F(B120, RecordsFormAndRoundTrip)
{
    EXPECT_EQ(record("提出日付, 報告日付 IS NULL, 変更事項 IS NULL, 変更事項"), "2004/05/03|1|0|");
    long status = -1;
    auto form = openForm<frmB120>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtHoukoku")->text(), QString());
    EXPECT_EQ(box(*form, "numKin")->text(), QStringLiteral("7,000,000"));
    form->show();
    typeDate(*box(*form, "txtHoukoku"), QStringLiteral("H160105"));
    EXPECT_EQ(box(*form, "txtHoukoku")->text(), QStringLiteral("平成16年01月05日"));
    EXPECT_TRUE(box<QPlainTextEdit>(*form, "txtHenkou")->hasFocus());
    box<QPlainTextEdit>(*form, "txtHenkou")
        ->setPlainText(QStringLiteral("下請負人を'山田工業'に変更\n工期の延長"));
    box(*form, "txtSyokumei")->setText(QStringLiteral("所長'"));
    box(*form, "txtTeisyutu")->setText(QStringLiteral("令和元年06月01日"));
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(record("提出日付, 報告日付, 発注者職名, 変更事項"),
              "2019/06/01|2004/01/05|所長'|下請負人を'山田工業'に変更\n工期の延長");
    form = openForm<frmB120>(kSheet);
    EXPECT_EQ(box<QPlainTextEdit>(*form, "txtHenkou")->toPlainText(),
              QStringLiteral("下請負人を'山田工業'に変更\n工期の延長"));
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("令和1年06月01日"));
    // The changes hold at most 600 characters.
    box<QPlainTextEdit>(*form, "txtHenkou")->setPlainText(QString(700, QChar(0x5909)));
    EXPECT_EQ(box<QPlainTextEdit>(*form, "txtHenkou")->toPlainText().size(), 600);
    // A report date never confirmed that is no date refuses the close.
    box(*form, "txtHoukoku")->setText(QStringLiteral("先月"));
    EXPECT_FALSE(form->Form_QueryUnload());
    EXPECT_EQ(record("報告日付"), "2004/01/05");
}

TEST_F(B120, PrintedNoticeReadsBack)
{
    exec("UPDATE TK下請施工状況変更届 SET 変更事項='工期の''延長'''");
    rptB120 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B120"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB120.pdf"));
    EXPECT_TRUE(plainText(pdf).contains(QStringLiteral("下 請 施 工 状 況 変 更 届")))
        << "the title exactly";
    for (const char* shown :
         {"下 請 施 工 状 況 変 更 届", "平成 16年 5月 3日", "金 ７，０００，０００円",
          "平成 17年 3月 31日", "工期の'延長'", "付けで報告した事項について"})
        EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblHoukokubi"))->Caption,
              QStringLiteral("　　　　 年 　 月 　 日"));
    EXPECT_EQ(report.control<report::Label>(QStringLiteral("lblKoukiStart"))->Caption, QString());
    exec("UPDATE TK下請施工状況変更届 SET 報告日付='2004/01/05'");
    rptB120 dated;
    ASSERT_FALSE(writePdf(dated, kSheet, 1, QStringLiteral("B120-dated")).isEmpty());
    EXPECT_EQ(dated.control<report::Label>(QStringLiteral("lblHoukokubi"))->Caption,
              QStringLiteral("平成　16 年 1 月 5 日"));
}

// Texts as long as the form takes, a long job name and a long licence line
// print whole inside their boxes, or are said to be cut when the page is made.
TEST_F(B120, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    const QString licence = QStringLiteral("土木工事業、建築工事業、とび・土工工事業、舗装工事業、しゅんせつ工事業");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    exec("UPDATE MT会社 SET 許可業種1=" + Mod_ValCheck::gfSqlText(licence.toStdString()));
    auto form = openForm<frmB120>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")}, {QStringLiteral("txtHoukoku"), QStringLiteral("20240401")}}, {}});
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB120 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B120-long"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB120-long.pdf"));
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}

// A number with its sign, separators and unit is never broken over two
// lines: "A=3,400㎡" printed "A=3,4" at a line's end and "00㎡" on the next.
// The number stands at every place of a line in turn.
TEST_F(B120, ANumberIsNotBrokenOverTwoLines)
{
    const QString number = QStringLiteral("A=3,400㎡");
    for (int n = 1; n <= 45; ++n) {
        SCOPED_TRACE(n);
        const QString text = QString(n, QChar(0x5909)) + QStringLiteral("敷地面積") + number + QStringLiteral("に変更する。");
        exec("UPDATE TK下請施工状況変更届 SET 変更事項=" + Mod_ValCheck::gfSqlText(text.toStdString()));
        rptB120 report;
        const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B120-number%1").arg(n));
        ASSERT_FALSE(pdf.isEmpty());
        // On the page as drawn, and on the paper as a reader reads it.
        bool drawn = false;
        for (const report::DrawOp& op : report.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                drawn = drawn || t->text.contains(number);
        EXPECT_TRUE(drawn) << "no line holds " << number.toStdString();
        bool read = false;
        for (const QString& line : plainText(pdf).split(QLatin1Char('\n')))
            read = read || QString(line).remove(QLatin1Char(' ')).contains(number);
        EXPECT_TRUE(read) << plainText(pdf).toStdString();
    }
}

// The changes typed with keys into their box break on screen where the
// printed page breaks them: a quantity, a count, a range and a decimal
// falling at every place about the end of the box's first line each stay
// whole on one line, and no line starts with a closing mark or a wave dash.
TEST_F(B120, ChangesBreakOnScreenAsOnThePage)
{
    auto form = openForm<frmB120>(kSheet);
    form->show();
    auto* changes = box<input::LinesBox>(*form, "txtHenkou");
    ASSERT_NE(changes, nullptr);
    auto typeOver = [&](const QString& text) {
        changes->setFocus();
        changes->selectAll();
        sheettest::typeKeys(changes, text);
        QApplication::processEvents();
        ASSERT_EQ(changes->toPlainText(), text);
    };
    typeOver(texttest::filler(120));
    const int perLine = int(changes->shownLines().value(0).size());
    ASSERT_GT(perLine, 10) << "the box shows its first line";
    for (const texttest::BreakCase& c : texttest::breakCases()) {
        SCOPED_TRACE(c.name);
        for (int n = perLine - int(c.text.size()); n <= perLine; ++n) {
            const QString typed = texttest::filler(n) + c.text;
            typeOver(typed);
            EXPECT_EQ(texttest::badBreak(typed, changes->shownLines(), c.whole).toStdString(), "") << n;
        }
    }
}

// The changes show on screen in the lines their page prints them in, a
// character beyond the basic plane (𠮷, drawn on the page as its outline)
// measured alike: with 𠮷 the screen broke 「…工業所の施」/「工範囲」 where
// the page broke 「…工業所の」/「施工範囲」. The words start at every place
// about the end of the box's first line.
TEST_F(B120, ChangesShowOnScreenInThePagesLines)
{
    for (const QString& name : {QStringLiteral("𠮷"), QStringLiteral("吉")}) {
        SCOPED_TRACE(name.toStdString());
        for (int n = 20; n <= 44; n += 3) {
            const QString typed = texttest::filler(n) + name + QStringLiteral("田建設株式会社北山工業所の施工範囲を変更する。");
            exec("UPDATE TK下請施工状況変更届 SET 変更事項=" + Mod_ValCheck::gfSqlText(typed.toStdString()));
            auto form = openForm<frmB120>(kSheet);
            form->show();
            QApplication::processEvents();
            auto* changes = box<input::LinesBox>(*form, "txtHenkou");
            ASSERT_NE(changes, nullptr);
            const QStringList shown = changes->shownLines();
            form.reset();
            rptB120 report;
            ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B120-lines%1").arg(n)).isEmpty());
            const QStringList printed = printedLines(report.pages().at(0), typed);
            ASSERT_FALSE(printed.isEmpty()) << n;
            EXPECT_EQ(squeezedLines(shown).join(QLatin1Char('|')).toStdString(),
                      squeezedLines(printed).join(QLatin1Char('|')).toStdString())
                << n;
        }
    }
}

// Pasted and left with Tab, the changes show at once in the lines their page
// prints them in (they showed 「行い、／しゅんせつ」 and 「（約／1,200㎥）」
// where the page prints 「しゅん／せつ」 and 「（約1,200㎥）へ／搬出」 until the
// sheet was opened again), and the box shows their start, not their end
// with the start scrolled out of sight. The words start at places about a
// line's end.
TEST_F(B120, PastedChangesShowThePagesLinesFromTheirStart)
{
    const QString words = QStringLiteral(
        "既設護岸の撤去に伴い、河道内の堆積土砂の除去を追加で行い、しゅんせつした土砂（約1,200㎥）へ"
        "搬出する。𠮷田建設株式会社北山工業所の施工範囲を変更し、仮設道路の延長を45ｍから60ｍに変更する。"
        "また、工程の見直しにより、護岸工の着手を２週間繰り下げる。");
    for (int n = 0; n <= 40; n += 5) {
        SCOPED_TRACE(n);
        const QString typed = texttest::filler(n) + words;
        auto form = openForm<frmB120>(kSheet);
        form->show();
        auto* changes = box<input::LinesBox>(*form, "txtHenkou");
        ASSERT_NE(changes, nullptr);
        pasteAndLeave(*changes, typed);
        ASSERT_FALSE(changes->hasFocus());
        ASSERT_EQ(changes->toPlainText(), typed);
        const QStringList shown = changes->shownLines();
        EXPECT_EQ(changes->verticalScrollBar()->value(), changes->verticalScrollBar()->minimum())
            << "the box shows the changes' start once left";
        EXPECT_TRUE(form->Form_QueryUnload());
        form.reset();
        rptB120 report;
        ASSERT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B120-pasted%1").arg(n)).isEmpty());
        const QStringList printed = printedLines(report.pages().at(0), typed);
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_EQ(squeezedLines(shown).join(QLatin1Char('|')).toStdString(),
                  squeezedLines(printed).join(QLatin1Char('|')).toStdString());
    }
}
