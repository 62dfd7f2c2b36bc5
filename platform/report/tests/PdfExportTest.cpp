#include "../../gdi/tests/WmfWriter.h"
#include "SampleReport.h"
#include "report/PagePainter.h"
#include "report/PdfExport.h"
#include "report/testing/CameraJpeg.h"
#include "report/testing/PdfTools.h"
#include "text/Cp932.h"
#include "vb/Error.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

using reporttest::imageDifference;
using reporttest::pdfPages;
using reporttest::runTool;
using reporttest::ToolRun;

// What the font fixer relies on in an exported file, item by item.
void expectFixerLayout(const QByteArray& pdf, int pageCount)
{
    const QByteArray tail = pdf.right(31);
    const int sx = tail.indexOf("startxref\r\n");
    ASSERT_GE(sx, 0) << "startxref in the last 31 bytes";
    const QByteArray offText = tail.mid(sx + 11, tail.indexOf("\r\n", sx + 11) - sx - 11);
    const qint64 xref = offText.toLongLong();
    ASSERT_EQ(pdf.mid(xref, 8), QByteArray("xref\r\n0 "));
    const int countEnd = pdf.indexOf("\r\n", xref + 8);
    const int n = pdf.mid(xref + 8, countEnd - xref - 8).toInt();
    ASSERT_EQ(pdf.mid(countEnd + 2, 20), QByteArray("0000000000 65535 f\r\n"));
    std::vector<qint64> offsets;
    for (int i = 1; i < n; ++i) {
        const QByteArray entry = pdf.mid(countEnd + 2 + 20 * i, 20);
        ASSERT_TRUE(entry.endsWith(" 00000 n\r\n")) << entry.toStdString();
        offsets.push_back(entry.left(10).toLongLong());
    }
    offsets.push_back(xref);
    // Objects in ascending order of number and offset; object 1 the catalog.
    for (int i = 1; i < n; ++i) {
        ASSERT_LT(offsets[size_t(i - 1)], offsets[size_t(i)]);
        ASSERT_TRUE(pdf.mid(offsets[size_t(i - 1)]).startsWith(QByteArray::number(i) + " 0 obj\r\n"));
    }
    auto object = [&](int i) { return pdf.mid(offsets[size_t(i - 1)], offsets[size_t(i)] - offsets[size_t(i - 1)]); };
    auto head = [&](int i) { return pdf.mid(offsets[size_t(i - 1)] - 1, 51); };
    ASSERT_TRUE(object(1).contains("/Type /Catalog"));

    int firstFont = 0, fonts = 0, pagesObj = 0;
    for (int i = 1; i < n; ++i) {
        if (head(i).contains("/Subtype /TrueType")) {
            firstFont = firstFont ? firstFont : i;
            ++fonts;
            EXPECT_TRUE(object(i).contains("/BaseFont /"));
            EXPECT_TRUE(object(i + 1).contains("/Type /FontDescriptor")) << "descriptor follows font " << i;
        }
        if (!pagesObj && head(i).contains("/Type /Pages"))
            pagesObj = i;
    }
    ASSERT_GT(fonts, 0);
    ASSERT_GT(pagesObj, 0);
    ASSERT_LT(pagesObj, firstFont);
    const QByteArray tree = object(pagesObj);
    ASSERT_TRUE(tree.contains("/Count " + QByteArray::number(pageCount) + "\r\n"));
    const int kids = tree.indexOf("/Kids [");
    ASSERT_GE(kids, 0);
    QList<QByteArray> refs = tree.mid(kids + 7, tree.indexOf(']', kids) - kids - 7).split(' ');
    ASSERT_EQ(refs.size(), pageCount * 3);
    for (int p = 0; p < pageCount; ++p) {
        const QByteArray page = object(refs[p * 3].toInt());
        ASSERT_TRUE(page.contains("/Type /Page\r\n"));
        const int res = page.indexOf("/Resources << /Font <<");
        ASSERT_GE(res, 0);
        for (int k = 1; k <= fonts; ++k)
            EXPECT_GE(page.indexOf("/F" + QByteArray::number(k) + ' ', res), 0) << "page " << p << " font " << k;
        EXPECT_GE(page.indexOf("/Contents "), 0);
        // Every other reference of a page points before the first font.
        EXPECT_TRUE(page.contains("/Parent " + QByteArray::number(pagesObj) + " 0 R"));
    }
}


} // namespace

TEST(PdfExport, NumbersIgnoreLocaleAndTrailingZeros)
{
    const std::pair<double, const char*> rows[] = {
        {0, "0"}, {1.5, "1.5"}, {-0.0001, "0"}, {595.2755, "595.276"}, {12345678.25, "12345678.25"}, {-3.1, "-3.1"},
    };
    for (auto [v, s] : rows)
        EXPECT_EQ(pdfNumber(v), QByteArray(s)) << v;
}

TEST(PdfExport, BaseFontIsCp932WithStyleSuffix)
{
    FontSpec f;
    EXPECT_EQ(pdfBaseFont(f), QByteArray("\x82l\x82r\x96\xbe\x92\xa9"));
    f.bold = true;
    EXPECT_EQ(pdfBaseFont(f), QByteArray("\x82l\x82r\x96\xbe\x92\xa9,Bold"));
    f = FontSpec{QStringLiteral("ＭＳ Ｐゴシック"), 9, false, true};
    EXPECT_EQ(text::fromCp932(pdfBaseFont(f).toStdString()), "ＭＳＰゴシック,Italic");
}

TEST(PdfExport, SampleSheetHasTheLayoutTheFixerReads)
{
    sample::SampleReport r(12);
    r.Run();
    const QByteArray pdf = PdfExport().toBytes(r.pages());
    expectFixerLayout(pdf, 3);
    // One image, used on every page under the same name.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    EXPECT_EQ(pdf.count("\r\n/im1 "), 3);
    EXPECT_EQ(pdf.count("\r\n/im2 "), 0);
    EXPECT_FALSE(pdf.contains("\n\n"));

    QTemporaryDir dir;
    PdfExport filter;
    filter.FileName = dir.filePath(QStringLiteral("sample.PDF"));
    r.Export(filter);
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), filter.FileName});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    const ToolRun text = runTool(QStringLiteral("pdftotext"), {filter.FileName, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains("No.11")) << text.out.toStdString();
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {filter.FileName});
    EXPECT_TRUE(info.out.contains("595.276 x 841.89")) << info.out.toStdString();
}

TEST(PdfExport, UncompressedBytesMatchGolden)
{
    ActiveReport r;
    r.PageSettings.Orientation = 2;
    auto& d = r.addSection(SectionType::Detail, QStringLiteral("Detail"), 3000);
    d.add<Label>(QStringLiteral("lbl"), QRectF(0, 0, 3000, 300), QStringLiteral("測点(1)\\表"));
    auto& b = d.add<Label>(QStringLiteral("lblBold"), QRectF(0, 400, 3000, 300), QStringLiteral("Bold"));
    b.Font.bold = true;
    d.add<Line>(QStringLiteral("ln"), 0, 800, 3000, 800, 0).LineStyle = 2;
    auto& s = d.add<Shape>(QStringLiteral("shp"), QRectF(0, 1000, 1000, 500), Shape::Ellipse);
    s.BackStyle = 1;
    s.BackColor = QColor(255, 255, 0);
    auto& img = d.add<Image>(QStringLiteral("img"), QRectF(2000, 1000, 30, 30));
    QImage pix(2, 2, QImage::Format_RGB32);
    pix.fill(Qt::red);
    img.Picture = pix;
    auto& rotated = d.add<Label>(QStringLiteral("lblRot"), QRectF(4000, 2500, 1000, 300), QStringLiteral("縦"));
    rotated.Angle = 900;
    auto& vertical = d.add<Label>(QStringLiteral("lblVert"), QRectF(5000, 0, 300, 1000), QStringLiteral("横断"));
    vertical.VerticalText = true;
    d.add<CheckBox>(QStringLiteral("chk"), QRectF(6000, 0, 1500, 300), QStringLiteral("済")).Value = true;
    r.Run();
    PdfExport filter;
    filter.compressed = false;
    const QByteArray pdf = filter.toBytes(r.pages());
    expectFixerLayout(pdf, 1);
    EXPECT_TRUE(pdf.contains("0 1 -1 0 ")) << "text turned a quarter left";
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("golden.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
    out.close();
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), out.fileName()});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    QFile golden(QStringLiteral(VELKAN_TEST_DATA "/golden/minimal.pdf"));
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(pdf);
    } else {
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
        EXPECT_EQ(golden.readAll(), pdf);
    }
}

TEST(PdfExport, DrawingMatchesScreenRendering)
{
    // Lines, shapes, an image and a drawn chart: everything but text, whose
    // faces the PDF viewer chooses.
    ActiveReport r;
    r.PageSettings.TopMargin = r.PageSettings.LeftMargin = 720;
    auto& d = r.addSection(SectionType::Detail, QStringLiteral("Detail"), 9000);
    d.add<Shape>(QStringLiteral("shpWaku"), QRectF(0, 0, 9000, 8000)).LineWeight = 2;
    d.add<Line>(QStringLiteral("ln"), 0, 4000, 9000, 4000, 1);
    auto& fill = d.add<Shape>(QStringLiteral("shpKage"), QRectF(500, 500, 2000, 1500));
    fill.BackStyle = 1;
    fill.BackColor = QColor(200, 200, 255);
    fill.LineStyle = 0;
    d.add<Shape>(QStringLiteral("shpMaru"), QRectF(3000, 500, 1500, 1500), Shape::Ellipse);
    d.add<Image>(QStringLiteral("img"), QRectF(5000, 500, 2400, 1800)).Picture = sample::testImage();
    d.add<Chart>(QStringLiteral("ch"), QRectF(500, 4500, 8000, 3000)).Draw = [](PageCanvas& c, const QRectF& rc) {
        sample::SampleReport::drawChart(c, rc, false);
    };
    r.Run();
    QTemporaryDir dir;
    PdfExport filter;
    filter.FileName = dir.filePath(QStringLiteral("draw.pdf"));
    r.Export(filter);
    const ToolRun ppm = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                                     QStringLiteral("-singlefile"), filter.FileName,
                                                     dir.filePath(QStringLiteral("page"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.out.toStdString();
    const QImage theirs(dir.filePath(QStringLiteral("page.png")));
    const QImage ours = renderPage(r.pages()[0], 144);
    ASSERT_LE(std::abs(theirs.width() - ours.width()) + std::abs(theirs.height() - ours.height()), 2);
    const double same = imageDifference(theirs, ours, 4);
    EXPECT_LT(same, 1.0);
    // A drawing moved by a few points would not pass.
    QImage shifted(ours.size(), ours.format());
    shifted.fill(Qt::white);
    QPainter(&shifted).drawImage(QPoint(8, 0), ours);
    const double moved = imageDifference(theirs, shifted, 4);
    EXPECT_GT(moved, 3 * same) << same << " " << moved;
    EXPECT_GT(moved, 1.0);
    RecordProperty("difference", std::to_string(same) + " moved " + std::to_string(moved));
}

TEST(PdfExport, FailuresRaiseAndKeepTheOldFile)
{
    sample::SampleReport r(1);
    r.Run();
    QTemporaryDir dir;
    PdfExport filter;
    filter.FileName = dir.filePath(QStringLiteral("no such folder/a.PDF"));
    try {
        r.Export(filter);
        FAIL() << "export into a missing folder";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::ErrPathNotFound);
    }
    filter.FileName = dir.path(); // a folder, not a file
    EXPECT_THROW(r.Export(filter), vb::Error);
    filter.FileName.clear();
    EXPECT_THROW(r.Export(filter), vb::Error);
}

TEST(PdfExport, BlanksOfFixedPitchFacesAreWrittenAsHalfEmMoves)
{
    // The fixed-pitch faces end under an encoding whose byte 32 viewers with
    // a substitute face draw as a box; their blanks become moves instead.
    auto sj = [](const char* s) { return QByteArray::fromStdString(text::toCp932(s)); };
    struct Row
    {
        const char* name;
        const char* face;
        const char* text;
        QByteArray shown;
    };
    const Row rows[] = {
        {"blanks between characters", "ＭＳ 明朝", "工 事 名",
         "[(" + sj("工") + ")-500(" + sj("事") + ")-500(" + sj("名") + ")] TJ"},
        {"trailing run of blanks", "ＭＳ ゴシック", "±0  ", "[(" + sj("±") + "0)-1000] TJ"},
        {"leading blanks and escapes", "ＭＳ 明朝", "  A(B)", "[-1000(A\\(B\\))] TJ"},
        {"Latin words", "ＭＳ明朝", "Ver 6.2", "[(Ver)-500(6.2)] TJ"},
        {"no blank", "ＭＳ 明朝", "工事", "(" + sj("工事") + ") Tj"},
        {"proportional face keeps its blank", "ＭＳ Ｐ明朝", "工 事", "(" + sj("工 事") + ") Tj"},
        // The viewers' Japanese faces have no summation sign; the sigma
        // they have looks the same.
        {"summation sign", "ＭＳ 明朝", "∑ＦＳ", "(" + sj("ΣＦＳ") + ") Tj"},
    };
    for (const Row& row : rows) {
        TextOp op;
        op.origin = QPointF(1440, 1440);
        op.text = QString::fromUtf8(row.text);
        op.font.name = QString::fromUtf8(row.face);
        PdfExport filter;
        filter.compressed = false;
        const QByteArray pdf = filter.toBytes({Page{paperSizeTwips(9), {op}}});
        const qsizetype at = pdf.indexOf(" Tm ");
        ASSERT_GE(at, 0) << row.name;
        EXPECT_EQ(pdf.mid(at + 4, pdf.indexOf(" ET", at) - at - 4), row.shown) << row.name;
    }
}

TEST(PdfExport, ClippedShapesStayInsideTheirClip)
{
    const QRectF clip(2000, 2000, 3000, 1500);
    const Pen blue{QColor(0, 0, 255), 60, LineStyle::Solid};
    Page page{paperSizeTwips(9), {}};
    page.ops.emplace_back(PolygonOp({{1000, 1000}, {3000, 3000}, {7000, 2500}}, blue, {}, false, clip));
    page.ops.emplace_back(LineOp({1000, 3000}, {7000, 3000}, blue, clip));
    page.ops.emplace_back(RectOp(QRectF(4500, 3000, 1000, 1000), blue, QColor(0, 0, 255), true, clip));
    page.ops.emplace_back(LineOp({1000, 5000}, {7000, 5000}, Pen{Qt::black, 60, LineStyle::Solid}));
    QTemporaryDir dir;
    PdfExport filter;
    filter.FileName = dir.filePath(QStringLiteral("clip.pdf"));
    filter.Export({page});
    const ToolRun ppm = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                                     QStringLiteral("-singlefile"), filter.FileName,
                                                     dir.filePath(QStringLiteral("page"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.out.toStdString();
    const QImage theirs = QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage ours = renderPage(page, 96).convertToFormat(QImage::Format_RGB32);
    // Blue ink inside the clip, none outside it (a pixel of antialiasing
    // allowed at the edges); the unclipped black line is drawn.
    const QRect inside = QRectF(clip.topLeft() / 15, clip.size() / 15).toAlignedRect().adjusted(-1, -1, 1, 1);
    for (const QImage* img : {&theirs, &ours}) {
        int in = 0, out = 0, black = 0;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) {
                const QColor c = img->pixelColor(x, y);
                if (c.blue() > 150 && c.red() < 120 && c.green() < 120)
                    ++(inside.contains(x, y) ? in : out);
                else if (c.lightness() < 100 && y > 300)
                    ++black;
            }
        EXPECT_GT(in, 200) << (img == &theirs ? "pdftoppm" : "screen");
        EXPECT_EQ(out, 0) << (img == &theirs ? "pdftoppm" : "screen");
        EXPECT_GT(black, 200) << (img == &theirs ? "pdftoppm" : "screen");
    }
}

// Searching and copying in a viewer give the characters the texts had: one
// character map, standing before the fonts (so the fixer keeps its number),
// maps each code the texts use to the character it came from.
TEST(PdfExport, FontsShareACharacterMapOfTheCodesUsed)
{
    ActiveReport r;
    auto& d = r.addSection(SectionType::Detail, QStringLiteral("Detail"), 1200);
    d.add<Label>(QStringLiteral("lblRange"), QRectF(0, 0, 6000, 300), QStringLiteral("-20mm～－5"));
    d.add<Label>(QStringLiteral("lblGothic"), QRectF(0, 400, 6000, 300), QStringLiteral("基準高"))
        .Font.name = QStringLiteral("ＭＳ Ｐゴシック");
    r.Run();
    PdfExport filter;
    filter.compressed = false;
    const QByteArray pdf = filter.toBytes(r.pages());
    expectFixerLayout(pdf, 1);
    const int map = pdf.indexOf("3 0 obj\r\n");
    ASSERT_GE(map, 0);
    EXPECT_LT(map, pdf.indexOf("/Subtype /TrueType"));
    EXPECT_EQ(pdf.count("/ToUnicode 3 0 R\r\n"), 2) << "both fonts name it";
    const QByteArray cmap = pdf.mid(map, pdf.indexOf("endobj", map) - map);
    struct Row
    {
        const char* name;
        const char* entry;
    } rows[] = {
        {"hyphen", "<2D> <002D>"},         {"wave dash as typed", "<8160> <FF5E>"},
        {"full-width minus", "<817C> <FF0D>"}, {"digit", "<30> <0030>"},
        {"kanji", "<8AEE> <57FA>"},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(cmap.contains(QByteArray(row.entry) + "\n")) << row.name << "\n" << cmap.toStdString();
    EXPECT_FALSE(cmap.contains("<82A0>")) << "a code no text uses is left out";
}

namespace {

// The page of one picture control in a frame, exported and drawn by the
// independent renderer at `dpi`, in colour.
struct PhotoPage
{
    QByteArray pdf;
    QImage theirs;
    QImage ours; // the page as the screen and printer draw it
};

PhotoPage photoPage(const QImage& picture, const QByteArray& file, const QRectF& frame, Image::SizeModes mode,
                    int dpi, const QTemporaryDir& dir, std::shared_ptr<const gdi::Metafile> metafile = {})
{
    ActiveReport r;
    r.PageSettings.TopMargin = r.PageSettings.LeftMargin = 720;
    auto& d = r.addSection(SectionType::Detail, QStringLiteral("Detail"), frame.bottom() + 100);
    auto& img = d.add<Image>(QStringLiteral("imgPicture"), frame);
    img.Picture = picture;
    img.PictureFile = file;
    img.PictureMetafile = std::move(metafile);
    img.SizeMode = mode;
    r.Run();
    PhotoPage out;
    PdfExport filter;
    filter.FileName = dir.filePath(QStringLiteral("photo.pdf"));
    r.Export(filter);
    QFile f(filter.FileName);
    if (f.open(QIODevice::ReadOnly))
        out.pdf = f.readAll();
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), filter.FileName}).exitCode, 0);
    const ToolRun ppm = runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                     QStringLiteral("-singlefile"), filter.FileName,
                                                     dir.filePath(QStringLiteral("photo"))});
    EXPECT_EQ(ppm.exitCode, 0) << ppm.out.toStdString();
    out.theirs = QImage(dir.filePath(QStringLiteral("photo.png"))).convertToFormat(QImage::Format_RGB32);
    out.ours = renderPage(r.pages()[0], dpi).convertToFormat(QImage::Format_RGB32);
    return out;
}

// The numbers a key of the PDF's image objects carries, in file order.
std::vector<int> imageNumbers(const QByteArray& pdf, const QByteArray& key)
{
    std::vector<int> out;
    for (qsizetype at = pdf.indexOf("/Subtype /Image"); at >= 0; at = pdf.indexOf("/Subtype /Image", at + 1)) {
        const qsizetype k = pdf.indexOf(key, at);
        out.push_back(pdf.mid(k + key.size(), 8).split('\r').front().trimmed().toInt());
    }
    return out;
}

} // namespace

// A camera's JPEG goes into the PDF as its own bytes, turned by its
// orientation tag as the screen shows it: every tag, against the picture
// Qt's reader turns upright.
TEST(PdfExport, JpegPhotosAreTheirOwnBytesTurnedByTheirTag)
{
    const QImage upright = reporttest::orientationPattern(160, 100);
    const struct Row
    {
        const char* name;
        int tag;
    } rows[] = {{"upright", 1}, {"mirrored", 2}, {"upside down", 3}, {"flipped", 4},
                {"transposed", 5}, {"quarter turn right", 6}, {"transverse", 7}, {"quarter turn left", 8}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray jpeg = reporttest::cameraJpeg(upright, row.tag, 95);
        const QImage shown = reporttest::shownJpeg(jpeg);
        ASSERT_EQ(shown.size(), upright.size());
        QTemporaryDir dir;
        const PhotoPage p = photoPage(shown, jpeg, QRectF(1000, 1000, 4800, 3000), Image::Stretch, 72, dir);
        EXPECT_TRUE(p.pdf.contains("/Filter /DCTDecode\r\n"));
        EXPECT_TRUE(p.pdf.contains(jpeg)) << "the file's bytes as they stand";
        EXPECT_LT(p.pdf.size(), jpeg.size() + 3000);
        // The picture drawn as the screen draws it, within JPEG's error;
        // any other turn is far off.
        const double same = imageDifference(p.theirs, p.ours, 4);
        EXPECT_LT(same, 2.0);
        QImage turned = p.ours.mirrored(true, true);
        EXPECT_GT(imageDifference(p.theirs, turned, 4), 4 * same + 2.0);
    }
}

// Pictures that are no JPEG a viewer reads, or whose bytes are not the
// picture shown, are written as pixels, and no picture carries more pixels
// than its frame prints at 300 dpi.
TEST(PdfExport, OtherPicturesArePixelsAtThePrintedResolution)
{
    const QImage big = reporttest::orientationPattern(1800, 1200);
    const QByteArray jpeg = reporttest::cameraJpeg(big, 1);
    const struct Row
    {
        const char* name;
        QImage picture;
        QByteArray file;
        QRectF frame;
        int width; // of the image object
        bool dct;
    } rows[] = {
        {"large picture in a one-inch frame", big, {}, QRectF(0, 0, 1440, 960), 300, false},
        {"small picture keeps its pixels", sample::testImage(), {}, QRectF(0, 0, 1440, 960), 40, false},
        {"JPEG bytes of another picture", sample::testImage(), jpeg, QRectF(0, 0, 1440, 960), 40, false},
        {"no JPEG at all", big, QByteArray("GIF89a") + jpeg.mid(6), QRectF(0, 0, 1440, 960), 300, false},
        {"JPEG cut short", big, jpeg.left(jpeg.size() / 2), QRectF(0, 0, 1440, 960), 300, false},
        {"JPEG of the picture", big, jpeg, QRectF(0, 0, 1440, 960), 1800, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const PhotoPage p = photoPage(row.picture, row.file, row.frame, Image::Zoom, 72, dir);
        EXPECT_EQ(imageNumbers(p.pdf, "/Width "), std::vector<int>{row.width});
        EXPECT_EQ(p.pdf.contains("/DCTDecode"), row.dct);
        EXPECT_LT(imageDifference(p.theirs, p.ours, 4), 2.0);
    }
}

// A metafile picture reaches the page as its own vectors: the PDF holds its
// fills as paths and no image for it, so at any resolution its edges are
// sharp (40 x 30 points as pixels, blown up into a two-inch frame, blur
// over many rows), and a frame's hole stays open on paper and on screen.
TEST(PdfExport, MetafilePicturesAreVectors)
{
    // 40 x 30 points: a black band along the top tenth, and a black frame
    // (one figure of two rings) around a hole in the middle, on white.
    gditest::WmfWriter w(800, 600, 1440);
    w.record(0x020B, {0, 0})
        .record(0x020C, {600, 800})
        .record(0x02FA, {5, 0, 0, 0, 0}) // null pen
        .record(0x012D, {0})
        .record(0x02FC, {0, 0, 0, 0}) // black brush
        .record(0x012D, {1})
        .record(0x041B, {60, 800, 0, 0})
        .record(0x0538, {2, 4, 4, 200, 150, 600, 150, 600, 550, 200, 550, 300, 250, 500, 250, 500, 450, 300, 450});
    const auto metafile = gdi::Metafile::read(w.bytes());
    ASSERT_NE(metafile, nullptr);
    // What the photo forms hand the control: the metafile drawn as pixels
    // of its nominal size, and the metafile itself.
    const QImage nominal = metafile->render(QSize(40, 30));
    QTemporaryDir dir;
    const QRectF frame(0, 0, 2880, 2160); // two inches by one and a half
    const PhotoPage p = photoPage(nominal, {}, frame, Image::Stretch, 300, dir, metafile);
    EXPECT_EQ(imageNumbers(p.pdf, "/Width "), std::vector<int>{}) << "no image object for the metafile";
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    ASSERT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--qdf"), dir.filePath(QStringLiteral("photo.pdf")), plain})
                  .exitCode,
              0);
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(" f*\n")) << "the frame filled with its hole, as paths";
    for (const QImage* img : {&p.theirs, &p.ours}) {
        SCOPED_TRACE(img == &p.theirs ? "pdftoppm" : "screen");
        // The frame's top left corner at the page's half-inch margins, 300
        // dots an inch: the picture's 800 units are 600 dots.
        const auto at = [&](double ux, double uy) { return qGray(img->pixel(150 + int(ux * 0.75), 150 + int(uy * 0.75))); };
        // The band's lower edge (unit 60, dot 45): black one dot above,
        // white one dot below, where the pixels blown up grade over rows.
        EXPECT_LT(qGray(img->pixel(300, 150 + 43)), 40);
        EXPECT_GT(qGray(img->pixel(300, 150 + 46)), 215);
        EXPECT_LT(at(250, 200), 40) << "the frame";
        EXPECT_GT(at(400, 350), 215) << "the hole stays open";
        EXPECT_GT(at(100, 350), 215) << "outside the frame";
    }
}
