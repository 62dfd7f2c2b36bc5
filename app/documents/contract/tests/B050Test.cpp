// The posted system-diagram photos: the record, the two photos taken in by
// the file dialog or by a drop and removed at once, refused files that lose
// nothing, and the printed page with its photos.

#include "PhotoFixture.h"
#include "documents/contract/B050/frmB050.h"
#include "documents/contract/B050/modB050.h"
#include "documents/contract/B050/rptB050.h"
#include "report/testing/CameraJpeg.h"
#include "sketch/ImageBox.h"
#include "sketch/Mod_Picture.h"
#include "forms/MsgBox.h"
#include "forms/QtPrompter.h"

#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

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

// The photo's file dialog as the user meets it: under the program's title,
// its list of picture files naming PNG too (a PNG is taken like the rest).
TEST_F(B050, ThePhotosFileDialogListsPngUnderTheProgramsTitle)
{
    long status = -1;
    auto form = openForm<frmB050>(kSheet, &status);
    ASSERT_EQ(status, 0);
    forms::QtPrompter qt;
    forms::PrompterScope shown{qt};
    QString title;
    QStringList filters;
    bool met = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no file dialog";
        met = true;
        title = d->windowTitle();
        filters = d->nameFilters();
        d->reject();
    });
    box<QPushButton>(*form, "cmdGetPicture_0")->click();
    ASSERT_TRUE(met);
    EXPECT_EQ(title.toStdString(), forms::applicationTitle());
    ASSERT_EQ(filters.size(), 1);
    for (const char* kind : {"*.bmp", "*.jpg", "*.tif", "*.png"})
        EXPECT_TRUE(filters[0].contains(QLatin1String(kind))) << kind << " in " << filters[0].toStdString();
    EXPECT_EQ(photos(), "|") << "a cancelled dialog stores nothing";
}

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
    // The footer's company name and edition caption end at their fields'
    // right edges: 4054 + 3429 and 7739 + 2948 twips (the left margin is 0).
    const std::vector<sheettest::PdfWord> words = sheettest::pdfWords(pdf);
    const auto company = std::find_if(words.begin(), words.end(), [](const sheettest::PdfWord& w) {
        return w.text == QStringLiteral("株式会社ソノハ建設");
    });
    ASSERT_NE(company, words.end());
    EXPECT_NEAR(company->box.right(), (4054 + 3429) / 20.0, 1.5);
    double edition = 0;
    for (const sheettest::PdfWord& w : words)
        if (std::abs(w.box.center().y() - company->box.center().y()) < 3)
            edition = std::max(edition, w.box.right());
    EXPECT_NEAR(edition, (7739 + 2948) / 20.0, 1.5);
}

// A camera's photo taken on its side (stored 2000 x 1500 with the tag of a
// quarter turn): the PDF holds its JPEG as it stands, so the file stays near
// the photo's size, and the page shows it upright in its frame; the
// report's pages hold no more pixels than the frame prints.
TEST_F(B050, ACameraPhotoPrintsAsItsOwnJpegTurnedUpright)
{
    const QByteArray jpeg = reporttest::cameraJpeg(reporttest::cameraPhoto(1500, 2000), 6);
    const std::string path = (dir / "DSC0001.JPG").string();
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg);
    }
    ASSERT_EQ(Mod_Picture::gfStorePicture("TK施工掲示", "写真1", kSheet, path), 0);
    rptB050 report;
    const QString pdf = checkedPdf(report, kSheet, "rptB050-camera.pdf", "施 工 体 系 図 掲 示 状 況", 1);
    ASSERT_FALSE(pdf.isEmpty());
    const double ratio = double(QFileInfo(pdf).size()) / double(jpeg.size());
    EXPECT_LE(ratio, 1.1) << "PDF " << QFileInfo(pdf).size() << " bytes for a JPEG of " << jpeg.size();
    RecordProperty("pdf_to_jpeg", std::to_string(ratio));

    // The page in colour at 96 dpi (15 twips a pixel) against the photo as a
    // viewer turns it, put into the upper frame keeping its proportions
    // (page twips: the top margin is 600); the sensor's grain averages out
    // over blocks of 8 pixels.
    const QImage page = sheettest::pdfPage1(pdf);
    ASSERT_FALSE(page.isNull());
    const QRectF frame(1843, 600 + 2211, 7200, 4961);
    QRectF target(QPointF(), QSizeF(1500, 2000).scaled(frame.size(), Qt::KeepAspectRatio));
    target.moveCenter(frame.center());
    const QRect px = QRectF(target.topLeft() / 15, target.size() / 15).toRect().adjusted(2, 2, -2, -2);
    const QImage shown = reporttest::shownJpeg(jpeg)
                             .convertToFormat(QImage::Format_RGB32)
                             .scaled(QRectF(target.topLeft() / 15, target.size() / 15).toRect().size(),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .copy(2, 2, px.width(), px.height());
    const QImage theirs = page.copy(px);
    const double same = reporttest::imageDifference(theirs, shown, 8);
    EXPECT_LT(same, 4.0);
    const double turned = reporttest::imageDifference(theirs, shown.mirrored(true, true), 8);
    EXPECT_GT(turned, 4 * same + 4.0);

    for (const report::Page& p : report.pages())
        for (const report::DrawOp& op : p.ops)
            if (const auto* img = std::get_if<report::ImageOp>(&op)) {
                EXPECT_LE(img->image.width(), int(img->rect.width() / 1440 * 300) + 1);
                EXPECT_LE(img->image.height(), int(img->rect.height() / 1440 * 300) + 1);
                EXPECT_EQ(img->jpeg, jpeg);
            }
}

TEST_F(B050, ASheetWithoutItsRowPrintsEmptyFrames)
{
    exec("DELETE FROM TK施工掲示 WHERE 管理番号=170");
    rptB050 report;
    long status = -1;
    EXPECT_FALSE(writePdf(report, kSheet, 1, QStringLiteral("B050-none"), &status).isEmpty());
    EXPECT_EQ(status, 0);
}
