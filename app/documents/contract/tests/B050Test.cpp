// The posted system-diagram photos: the record, the two photos taken in by
// the file dialog or by a drop and removed at once, refused files that lose
// nothing, and the printed page with its photos.

#include "PhotoFixture.h"
#include "documents/contract/B050/frmB050.h"
#include "documents/contract/B050/modB050.h"
#include "documents/contract/B050/rptB050.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"

#include <QPushButton>

using namespace contracttest;

namespace {

constexpr long kSheet = 170;

class B050 : public PhotoData
{
protected:
    void SetUp() override
    {
        PhotoData::SetUp();
        addSheet("B050", "施工体系図掲示状況", kSheet, 45, modB050::gfCreateSheet);
    }
    // The stored sizes of both photos, "" for Null.
    std::string photos()
    {
        return rows("SELECT length(写真1), length(写真2) FROM TK施工掲示 WHERE 管理番号=170");
    }
};

} // namespace

TEST_F(B050, PhotosAreTakenInDroppedAndRemovedAtOnce)
{
    EXPECT_EQ(photos(), "|");
    EXPECT_EQ(rows("SELECT 写真3 IS NULL AND 写真6 IS NULL FROM TK施工掲示 WHERE 管理番号=170"), "1");
    long status = -1;
    auto form = openForm<frmB050>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(form->picture(0)->Picture().isNull());
    EXPECT_TRUE(form->picture(1)->Picture().isNull());

    // The dialog's file goes into photo 2 only.
    const std::string second = picture("掲示2.jpg", 80, 60);
    prompter.answerPath(second);
    box<QPushButton>(*form, "cmdGetPicture_1")->click();
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().back().kind, forms::ScriptedPrompter::Kind::File);
    const std::string secondSize = std::to_string(QFile(QString::fromStdString(second)).size());
    EXPECT_EQ(photos(), "|" + secondSize);
    EXPECT_EQ(form->picture(1)->Picture().size(), QSize(80, 60));

    // A cancelled dialog changes nothing and says nothing.
    const size_t asked = prompter.questions().size();
    prompter.answerPath(std::nullopt);
    box<QPushButton>(*form, "cmdGetPicture_0")->click();
    EXPECT_EQ(prompter.questions().size(), asked + 1) << "the dialog only";
    EXPECT_EQ(photos(), "|" + secondSize);

    // Dropping several files stores the first.
    const std::string first = picture("掲示1.png", 30, 40);
    dropFiles(*form->picture(0), {first, second});
    const std::string firstSize = std::to_string(QFile(QString::fromStdString(first)).size());
    EXPECT_EQ(photos(), firstSize + "|" + secondSize);
    EXPECT_EQ(form->picture(0)->Picture().size(), QSize(30, 40));

    // A text naming a picture file stores that file.
    const std::string third = picture("掲示3.bmp", 16, 12);
    dropText(*form->picture(0), third);
    EXPECT_EQ(form->picture(0)->Picture().size(), QSize(16, 12));
    EXPECT_EQ(photos(), std::to_string(QFile(QString::fromStdString(third)).size()) + "|" +
                            secondSize);
    dropFiles(*form->picture(0), {first});

    // Files that are no picture or empty: a message, nothing lost.
    for (const std::string& bad : {file("memo.jpg", "掲示状況のメモ"), file("empty.bmp", {})}) {
        const size_t before = prompter.questions().size();
        dropFiles(*form->picture(0), {bad});
        EXPECT_EQ(prompter.questions().size(), before + 1) << bad;
        EXPECT_EQ(photos(), firstSize + "|" + secondSize) << bad;
        EXPECT_EQ(form->picture(0)->Picture().size(), QSize(30, 40)) << bad;
    }

    // Removal needs no confirmation.
    const size_t beforeRemoval = prompter.questions().size();
    box<QPushButton>(*form, "cmdDelPicture_0")->click();
    EXPECT_EQ(photos(), "|" + secondSize);
    EXPECT_TRUE(form->picture(0)->Picture().isNull());
    EXPECT_EQ(prompter.questions().size(), beforeRemoval);

    // A removal the data file refuses keeps the photo shown and says so.
    Mod_DBIO::gAdoCon->failStatement(1);
    box<QPushButton>(*form, "cmdDelPicture_1")->click();
    Mod_DBIO::gAdoCon->failStatement(0);
    EXPECT_EQ(prompter.questions().back().text, "更新に失敗しました");
    EXPECT_EQ(photos(), "|" + secondSize);
    EXPECT_FALSE(form->picture(1)->Picture().isNull());

    // Closing writes nothing; opening again shows what is stored.
    const std::string before = dump();
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(dump(), before);
    form = openForm<frmB050>(kSheet);
    EXPECT_TRUE(form->picture(0)->Picture().isNull());
    EXPECT_EQ(form->picture(1)->Picture().size(), QSize(80, 60));
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
    ASSERT_EQ(modB050::gfDeleteSheet(kSheet, 1, 0), 0);
    EXPECT_EQ(count("TK施工掲示", "管理番号=170"), 0);
}

TEST_F(B050, PrintedPageShowsTheStoredPhotos)
{
    // Only photo 2: the upper frame prints empty, the lower one with it.
    ASSERT_EQ(Mod_Picture::gfStorePicture("TK施工掲示", "写真2", kSheet, picture("p.png", 320, 220)),
              0);
    rptB050 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB050.pdf", "施 工 体 系 図 掲 示 状 況", 1);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdfShows(pdf, "（施工体系図の掲示状況を示す写真を添付のこと）"));
    const QImage page = renderedPage(pdf);
    ASSERT_FALSE(page.isNull());
    // Frames in page twips: the left margin is 0, the top one 600.
    const int upper = darkPixels(page, 1843 + 200, 600 + 2211 + 200, 6800, 4500);
    const int lower = darkPixels(page, 1843 + 200, 600 + 7994 + 200, 6800, 4500);
    EXPECT_EQ(upper, 0);
    EXPECT_GT(lower, 10000);
}

TEST_F(B050, ASheetWithoutItsRowPrintsEmptyFrames)
{
    exec("DELETE FROM TK施工掲示 WHERE 管理番号=170");
    rptB050 report;
    long status = -1;
    EXPECT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B050-none"), &status).isEmpty());
    EXPECT_EQ(status, 0);
}
