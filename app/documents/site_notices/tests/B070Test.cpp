// The notice of the posted builder-licence sign: the record, the photo
// boxes' states as photos are taken in and removed, refused files, photos
// in the formats only the converter reads, and the printed notice on one
// page with photo 1 only, on two with photo 2 (the notice alone on the
// first, both photos whole on the second).

#include "PhotoFixture.h"
#include "PhotoSamples.h"
#include "documents/site_notices/B070/frmB070.h"
#include "documents/site_notices/B070/modB070.h"
#include "documents/site_notices/B070/rptB070.h"
#include "sketch/Mod_Picture.h"
#include "vb/DateTime.h"

#include <QPushButton>
#include <map>

using namespace contracttest;

namespace {

constexpr long kSheet = 370;

class B070 : public PhotoData
{
protected:
    void SetUp() override
    {
        PhotoData::SetUp();
        vb::setClock([] { return vb::DateSerial(2004, 5, 3); });
        addSheet("B070", "建設業許可標識掲示完了届", kSheet, 47, modB070::gfCreateSheet);
        exec("UPDATE MT会社 SET 請負者職名='代表取締役', 請負者氏名='園羽太郎' WHERE 請負者コード=0");
        phototest::useConverter();
    }
    void TearDown() override
    {
        vb::setClock({});
        PhotoData::TearDown();
    }
    std::string photos()
    {
        return rows("SELECT length(写真1), length(写真2) FROM TK建設業許可 WHERE 管理番号=370");
    }
    // Box 1 shown, delete button of box 0 enabled.
    static std::string state(QWidget& form)
    {
        return std::string(box<QWidget>(form, "fraPicture_1")->isVisibleTo(&form) ? "shown" : "hidden") +
               (box<QPushButton>(form, "cmdDelPicture_0")->isEnabled() ? "|enabled" : "|disabled");
    }
    // The pages of the printed notice, its PDF accepted by qpdf.
    int printedPages(const char* name)
    {
        rptB070 report;
        const QString pdf = writePdf(report, kSheet, 1, QString::fromUtf8(name));
        if (pdf.isEmpty())
            return 0;
        EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
        return reporttest::pdfPages(pdf);
    }
};

} // namespace

TEST_F(B070, DateAndSupervisorRoundTrip)
{
    EXPECT_EQ(rows("SELECT 提出日付, 監督員, 写真1 IS NULL, 写真2 IS NULL FROM TK建設業許可"),
              "2004/05/03||1|1");
    long status = -1;
    auto form = openForm<frmB070>(kSheet, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), QStringLiteral("平成16年05月03日"));
    EXPECT_EQ(box(*form, "txtUkeoi")->text(), QStringLiteral("園羽太郎"));
    EXPECT_EQ(box(*form, "txtSyokumei")->text(), QStringLiteral("代表取締役"));
    form->show();
    typeDate(*box(*form, "txtTeisyutu"), QStringLiteral("令和元年5月1日"));
    EXPECT_TRUE(box(*form, "txtKantoku")->hasFocus());
    const QString era = box(*form, "txtTeisyutu")->text();
    box(*form, "txtKantoku")->setText(QStringLiteral(" O'Neil "));
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    EXPECT_EQ(rows("SELECT 提出日付, 監督員 FROM TK建設業許可"), "2019/05/01| O'Neil ");
    form = openForm<frmB070>(kSheet);
    EXPECT_EQ(box(*form, "txtTeisyutu")->text(), era);
    box(*form, "txtTeisyutu")->clear();
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 提出日付 IS NULL FROM TK建設業許可"), "1");
}

TEST_F(B070, PhotoBoxesFollowTheStoredPhotos)
{
    auto form = openForm<frmB070>(kSheet);
    form->show();
    EXPECT_EQ(state(*form), "hidden|enabled");
    const std::string first = picture("標識1.png", 40, 30);
    prompter.answerPath(first);
    box<QPushButton>(*form, "cmdGetPicture_0")->click();
    EXPECT_EQ(state(*form), "shown|enabled");
    const std::string second = picture("標識2.jpg", 60, 40);
    dropFiles(*form->picture(1), {second});
    EXPECT_EQ(state(*form), "shown|disabled") << "photo 1 stays while photo 2 is stored";
    EXPECT_EQ(form->picture(1)->Picture().size(), QSize(60, 40));

    keepFormForReview(*form, "frmB070");
    // A file that is no picture: a message, nothing stored or changed.
    const size_t asked = prompter.questions().size();
    dropFiles(*form->picture(1), {file("memo.jpg", "標識のメモ")});
    EXPECT_EQ(prompter.questions().size(), asked + 1);
    EXPECT_EQ(photos(), std::to_string(QFile(QString::fromStdString(first)).size()) + "|" +
                            std::to_string(QFile(QString::fromStdString(second)).size()));

    // A picture file larger than the decoding memory is refused before it
    // is read.
    QFile big(QString::fromStdString((dir / "big.png").string()));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("\x89PNG");
    ASSERT_TRUE(big.resize(Mod_Picture::kMaxPictureBytes + 1));
    big.close();
    prompter.answerPath(big.fileName().toStdString());
    box<QPushButton>(*form, "cmdGetPicture_1")->click();
    EXPECT_EQ(form->picture(1)->Picture().size(), QSize(60, 40));
    EXPECT_EQ(rows("SELECT length(写真2) FROM TK建設業許可"),
              std::to_string(QFile(QString::fromStdString(second)).size()));

    box<QPushButton>(*form, "cmdDelPicture_1")->click();
    EXPECT_EQ(state(*form), "shown|enabled");
    EXPECT_TRUE(form->picture(1)->Picture().isNull());
    form.reset();
    form = openForm<frmB070>(kSheet);
    EXPECT_EQ(state(*form), "shown|enabled");
    EXPECT_EQ(form->picture(0)->Picture().size(), QSize(40, 30));
    box<QPushButton>(*form, "cmdDelPicture_0")->click();
    EXPECT_EQ(state(*form), "hidden|enabled");
    EXPECT_EQ(photos(), "|");
}

TEST_F(B070, PrintsOnePageWithPhotoOneAndTwoWithPhotoTwo)
{
    // No photo: the notice and the empty frame of photo 1 on one page.
    EXPECT_EQ(printedPages("B070-none"), 1);
    ASSERT_EQ(Mod_Picture::gfStorePicture("TK建設業許可", "写真1", kSheet, picture("a.png", 320, 220)), 0);
    {
        rptB070 report;
        const QString pdf = checkedPdf(report, kSheet, "rptB070-one.pdf", "建設業許可標識掲示完了届", 1);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_FALSE(pdfShows(pdf, "（別紙の通り）"));
        for (const char* shown : {"平成 16年 5月 3日", "代表取締役　園羽太郎", "県道改良工事",
                                  "建設業法第40条則第25条"})
            EXPECT_TRUE(pdfShows(pdf, shown)) << shown << "\n" << plainText(pdf).toStdString();
        // Photo 1 prints under the notice: header 6690 high, top margin 500.
        const QImage page = renderedPage(pdf);
        EXPECT_GT(darkPixels(page, 2296 + 300, 500 + 6690 + 1077 + 300, 6600, 4300), 10000);
    }
    ASSERT_EQ(Mod_Picture::gfStorePicture("TK建設業許可", "写真2", kSheet, picture("b.png", 320, 220)), 0);
    {
        rptB070 report;
        const QString pdf = checkedPdf(report, kSheet, "rptB070.pdf", "建設業許可標識掲示完了届", 2);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_TRUE(pdfShows(pdf, "（別紙の通り）"));
        // Page 1: the notice alone, nothing below "（別紙の通り）" down to the
        // footer (top margin 500, footer 360 above the bottom margin 800).
        const QImage first = renderedPage(pdf, 1);
        EXPECT_GT(darkPixels(first, 5046, 500 + 10375, 1842, 255), 20) << "（別紙の通り）";
        EXPECT_EQ(darkPixels(first, 0, 500 + 10375 + 400, 11900, 16838 - 800 - 360 - 10375 - 900), 0);
        // Page 2: both photos whole in their frames, the footer below them.
        // The photos (320 x 220) fill their frames' width: 7200 x 4950.
        const QImage second = renderedPage(pdf, 2);
        for (const int top : {1077, 6860}) {
            SCOPED_TRACE(top);
            const int rows = 4950 / 20 - 4, cols = 7200 / 20 - 4;
            EXPECT_GT(darkPixels(second, 2296 + 40, 500 + top + 40, 7200 - 80, 4950 - 80), rows * cols * 95 / 100);
        }
        // Nothing else on page 2 but the footer.
        EXPECT_EQ(darkPixels(second, 0, 500 + 6860 + 4960 + 100, 11900, 16838 - 800 - 360 - 500 - 6860 - 4960 - 100),
                  0);
        // Both photos on page 2, whole; none on the notice's page, where the
        // first one once began at its foot and ran over the footer.
        std::map<int, int> imagesOnPage;
        const QList<QByteArray> listed =
            sheettest::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).out.split('\n');
        for (const QByteArray& line : listed.mid(2))
            if (const QList<QByteArray> f = line.simplified().split(' '); f.size() > 3 && f[2] == "image")
                ++imagesOnPage[f[0].toInt()];
        EXPECT_EQ(imagesOnPage[1], 0);
        EXPECT_EQ(imagesOnPage[2], 2);
        for (const auto& op : report.pages().at(1).ops)
            if (const auto* img = std::get_if<report::ImageOp>(&op))
                EXPECT_TRUE(QRectF(QPointF(0, 0), report.pages().at(1).size).contains(img->rect));
        sheettest::expectPagesWhole(report.pages());
    }
    // Photo 2 alone keeps the two pages, the first frame empty.
    ASSERT_EQ(Mod_Picture::gfClearPicture("TK建設業許可", "写真1", kSheet), 0);
    EXPECT_EQ(printedPages("B070-second"), 2);
}

// Photos in the formats only the converter reads are taken in on the form
// (dropped on the box: shown, stored whole) and printed under the notice.
TEST_F(B070, PhotosOfEveryConvertedFormatAreShownStoredAndPrinted)
{
    ASSERT_TRUE(phototest::makeSamples(QString::fromStdString(dir.string())));
    for (const char* format : {"pcd", "pcx", "psd", "wmf", "tga"}) {
        SCOPED_TRACE(format);
        const std::string path = (dir / (std::string("sample.") + format)).string();
        {
            auto form = openForm<frmB070>(kSheet);
            form->show();
            const size_t asked = prompter.questions().size();
            dropFiles(*form->picture(0), {path});
            EXPECT_EQ(prompter.questions().size(), asked) << "no message";
            const QImage shown = form->picture(0)->Picture();
            ASSERT_FALSE(shown.isNull());
            const QRgb centre = shown.pixel(shown.width() / 2, shown.height() / 2);
            EXPECT_GT(qGreen(centre), qRed(centre) + 60);
            EXPECT_GT(qGreen(centre), qBlue(centre) + 60);
            EXPECT_EQ(rows("SELECT length(写真1) FROM TK建設業許可"),
                      std::to_string(QFile(QString::fromStdString(path)).size()));
            EXPECT_TRUE(form->Form_QueryUnload());
        }
        rptB070 report;
        const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B070-") + QLatin1String(format));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(reporttest::pdfPages(pdf), 1);
        // Photo 1 prints under the notice: header 6690 high, top margin 500;
        // the middle of the frame is the photo's field.
        const QImage page = renderedPage(pdf);
        EXPECT_GT(darkPixels(page, 2296 + 1800, 500 + 6690 + 1077 + 1500, 3600, 2000), 180 * 100 * 9 / 10)
            << format;
    }
}

// Without the converter module, stored photos only it reads still count as
// stored: the form opens with its message for each, the second box shown
// and photo 1 kept from removal while photo 2 is stored.
TEST_F(B070, StoredPhotosWithoutTheConverterStillCount)
{
    ASSERT_TRUE(phototest::makeSamples(QString::fromStdString(dir.string())));
    ASSERT_EQ(Mod_Picture::gfStorePicture("TK建設業許可", "写真1", kSheet, (dir / "sample.psd").string()), 0);
    ASSERT_EQ(Mod_Picture::gfStorePicture("TK建設業許可", "写真2", kSheet, (dir / "sample.pcx").string()), 0);
    sketch::setConverterModulePath(QString());
    const size_t asked = prompter.questions().size();
    long status = -1;
    auto form = openForm<frmB070>(kSheet, &status);
    phototest::useConverter();
    ASSERT_EQ(status, 0);
    form->show();
    ASSERT_EQ(prompter.questions().size(), asked + 2);
    EXPECT_EQ(prompter.questions().back().text, "画像加工DLL(CSLIB30.DLL)がありません");
    EXPECT_EQ(state(*form), "shown|disabled");
    EXPECT_TRUE(form->picture(0)->Picture().isNull());
}

// Texts as long as the form takes and a long job name print whole inside
// their boxes, or are said to be cut when the page is made.
TEST_F(B070, FormLengthTextsPrintWhole)
{
    const QString jobName = QStringLiteral("県道北山線道路改良工事（第２工区）及び北山橋橋梁補修工事に伴う付帯工事");
    exec("UPDATE T工事 SET 工事名称=" + Mod_ValCheck::gfSqlText(jobName.toStdString()));
    auto form = openForm<frmB070>(kSheet);
    form->show();
    std::map<QString, QString> typed = typeFormLengthTexts(*form, {{{QStringLiteral("txtTeisyutu"), QStringLiteral("20240506")}}, {}});
    EXPECT_FALSE(typed.empty());
    EXPECT_TRUE(form->Form_QueryUnload());
    form.reset();
    rptB070 report;
    const QString pdf = writePdf(report, kSheet, 1, QStringLiteral("B070-long"));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    keepForReview(pdf, QStringLiteral("rptB070-long.pdf"));
    typed[QStringLiteral("job name")] = jobName;
    expectWholeOrSaidCut(report, pdf, typed);
}
