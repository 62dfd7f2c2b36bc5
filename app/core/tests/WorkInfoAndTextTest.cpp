/*
 * Checks the progress window and the text helpers of Mod_DrawText by their visible results. The
 * WorkInfo tests go through gsWorkInfoOpen, gsWorkInfoStep and gsWorkInfoClose and look up the
 * window's labels and bar by object name, so renaming those widgets breaks the tests. The drawing
 * tests paint on an image and measure where the dark pixels lie.
 */
#include "TestSupport.h"
#include "core/Mod_DrawText.h"
#include "core/frmWorkInfo.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

using namespace coretest;
using namespace Mod_WorkInfo;
using namespace Mod_DrawText;

namespace {
// CoreFixture's constructor creates the QApplication before mainForm's widget is built, and its
// TearDown clears gMainForm while mainForm still exists.
class WorkInfo : public CoreFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: it sets up the folders and the prompter that the core code uses.
        CoreFixture::SetUp();
        Mod_Main::gMainForm = &mainForm;
        mainForm.widget.show();
    }
    FakeMainForm mainForm;
};
} // namespace

TEST_F(WorkInfo, StepsFillTheBarAndCloseEnablesTheMainWindow)
{
    gsWorkInfoOpen("エクスポート", "準備中", 3);
    frmWorkInfo* w = currentWorkInfo();
    // Stops here on null, since the next checks dereference w.
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(mainForm.widget.isEnabled());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("エクスポート"));
    EXPECT_EQ(w->findChild<QLabel*>("lblHelp")->text(),
              QStringLiteral("処理中はベルカンの他の処理を実行できません。"));
    auto* bar = w->findChild<QProgressBar*>("barNewReport");
    EXPECT_EQ(bar->value(), 0);
    // Three steps against a maximum of 3 take the bar from 0 to its end, and the label keeps the
    // last text.
    for (const char* step : {"1", "2", "3"})
        gsWorkInfoStep(step);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(w->findChild<QLabel*>("LblInfo")->text(), QStringLiteral("3"));
    gsWorkInfoClose();
    EXPECT_EQ(currentWorkInfo(), nullptr);
    EXPECT_TRUE(mainForm.widget.isEnabled());

    // Closing without a step enables the main window as well.
    gsWorkInfoOpen("x", "y", 5);
    gsWorkInfoClose();
    EXPECT_TRUE(mainForm.widget.isEnabled());
}

// A step naming a job of 160 characters once widened the window to nearly
// 2,000 pixels: the window keeps its width and the name is shortened in its
// middle, whole in the tool tip; a short text is shown as it is.
TEST_F(WorkInfo, ALongStepTextKeepsTheWindowsWidth)
{
    gsWorkInfoOpen("インポート", "準備中", 2);
    frmWorkInfo* w = currentWorkInfo();
    ASSERT_NE(w, nullptr);
    // Lets the layout settle first, so that the width measured is the final one.
    QApplication::processEvents();
    const int width = w->width();
    auto* info = w->findChild<QLabel*>("LblInfo");
    // 5 characters times 32 plus 4 at the end make 164, so both ends can be recognised after the
    // middle is cut.
    const QString name = QStringLiteral("長い工事名").repeated(32) + QStringLiteral("の終わり");
    gsWorkInfoStep(name.toStdString());
    QApplication::processEvents();
    EXPECT_EQ(w->width(), width);
    // The size hint is checked too: a larger one would let a later layout pass widen the window.
    EXPECT_LE(w->sizeHint().width(), width);
    EXPECT_LE(info->fontMetrics().horizontalAdvance(info->text()), info->width());
    EXPECT_TRUE(info->text().startsWith(QStringLiteral("長い工事名"))) << info->text().toStdString();
    EXPECT_TRUE(info->text().endsWith(QStringLiteral("の終わり"))) << info->text().toStdString();
    EXPECT_EQ(info->toolTip(), name);
    gsWorkInfoStep("3件目");
    EXPECT_EQ(info->text(), QStringLiteral("3件目"));
    gsWorkInfoClose();
}

TEST(SpaceOutText, Table)
{
    struct Row
    {
        const char* name;
        std::string text, spaced;
        // In this table the count is 1 even where no blank is added, as for "AB12" and the empty
        // text; "出来形" has two gaps and gives 2.
        long breaks;
    };
    const Row rows[] = {
        {"three full-width", "出来形", "出 来 形", 2},
        {"capitals and digits keep together", "AB12", "AB12", 1},
        {"one character", "形", "形", 1},
        {"lower case spreads", "ab", "a b", 1},
        {"marks kept", "(1)/2", "(1)/2", 1},
        {"existing blank counts", "A B", "A B", 1},
        {"empty", "", "", 1},
    };
    for (const auto& row : rows) {
        std::string spaced;
        long breaks = 0;
        mfSpaceOutText(row.text, spaced, breaks);
        EXPECT_EQ(spaced, row.spaced) << row.name;
        EXPECT_EQ(breaks, row.breaks) << row.name;
    }
}

TEST(SetLogFont, Fields)
{
    LogFont f;
    // A weight set beforehand shows that gsSetLogFont overwrites the field: 700 must become 0.
    f.lfWeight = 700;
    gsSetLogFont(f, "ＭＳ ゴシック", 12, 90);
    EXPECT_EQ(f.lfHeight, -12);
    EXPECT_EQ(f.lfWidth, 0);
    // The angle is kept in tenths of a degree, so 90 becomes 900.
    EXPECT_EQ(f.lfEscapement, 900);
    EXPECT_EQ(f.lfWeight, 0);
    EXPECT_EQ(f.lfCharSet, 128);
    EXPECT_EQ(f.lfFaceName, "ＭＳ ゴシック");
    // A name of 40 characters is cut to 31.
    gsSetLogFont(f, std::string(40, 'F'), 10, 0);
    EXPECT_EQ(f.lfFaceName.size(), 31u);
}

namespace {
// The horizontal extent of the ink drawn on a white image.
std::pair<int, int> inkSpan(const QImage& img)
{
    // An image without ink gives its width and -1, here 400 and -1.
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

QImage draw(const std::string& text, int alignment, double width, double x)
{
    // These tests have no fixture, and drawing text needs the application object.
    app();
    QImage img(400, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    LogFont f;
    gsSetLogFont(f, "IPAGothic", 20, 0);
    gsDrawTextDC(p, f, text, alignment, width, x, 10);
    return img;
}
} // namespace

TEST(DrawTextDC, AlignmentAndJustification)
{
    const auto left = inkSpan(draw("ABC", 0, 0, 200));
    const auto right = inkSpan(draw("ABC", 2, 0, 200));
    const auto centre = inkSpan(draw("ABC", 1, 0, 200));
    // The limits 199 and 201 allow one pixel of play around x = 200.
    EXPECT_GE(left.first, 199);
    EXPECT_LE(right.second, 201);
    EXPECT_LT(centre.first, 200);
    EXPECT_GT(centre.second, 200);
    // Spread over 300 units from x = 20: the last character ends near 320.
    const auto spread = inkSpan(draw("出来形", 0, 300, 20));
    EXPECT_GE(spread.first, 19);
    EXPECT_GT(spread.second, 290);
    EXPECT_LE(spread.second, 322);
    const auto plain = inkSpan(draw("出来形", 0, 0, 20));
    EXPECT_LT(plain.second, 100); // width 0: no justification
}
