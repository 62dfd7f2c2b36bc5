// Characters the page's code page lacks, or holds only in its extension
// rows, print as themselves: the PDF, read by poppler, shows each one where
// the layout put it, shaped as the face that has it draws it, and its text
// layer holds the character, not "?".

#include "report/PageGlyphs.h"
#include "report/PagePainter.h"
#include "report/PdfExport.h"
#include "report/TextLayout.h"
#include "report/testing/PdfTools.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

using reporttest::runTool;
using reporttest::ToolRun;

using reporttest::inkOverlap;

// The character drawn by the painter's own text drawing with the face that
// stands in for the layout's face (the system's fallback picks the face that
// has it), centred in its cell; a character no face has, as the characters
// it is composed of, narrowed to the cell.
QImage referenceCell(const QString& ch, const FontSpec& font, QSize cell, double cellTwips, double scale)
{
    QImage img(cell, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QFont f = screenFont(font);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetricsF fm(f);
    QString shown = ch;
    if (!fm.inFontUcs4(ch.toUcs4().front())) {
        bool anyFace = false;
        for (const QString& family : QFontDatabase::families())
            anyFace = anyFace || QFontMetricsF(QFont(family)).inFontUcs4(ch.toUcs4().front());
        if (!anyFace)
            shown = QChar::decomposition(ch.toUcs4().front());
    }
    const double advance = fm.horizontalAdvance(shown);
    const double squeeze = advance > cellTwips ? cellTwips / advance : 1.0;
    p.translate((cellTwips - advance * squeeze) / 2, ascent(font));
    p.scale(squeeze, 1);
    p.drawText(QPointF(0, 0), shown);
    return img;
}

TEST(PageGlyphs, CharactersTheCodePageLacksPrintAsThemselves)
{
    struct Row
    {
        const char* name;
        const char* face;
        const char* text;
        const char* lacking; // the character held against its face's glyph
    };
    const Row rows[] = {
        // Picked from the program's own unit list; the forms' faces lack it.
        {"cubic metre in a quantity", "ＭＳ 明朝", "０．４５㎥級", "㎥"},
        {"cubic metre as a unit", "ＭＳ Ｐゴシック", "3.0 ㎥ 35.0％", "㎥"},
        {"a name's kanji outside the code page", "ＭＳ Ｐ明朝", "森鷗外", "鷗"},
        {"diameter sign", "ＭＳ ゴシック", "⌀25", "⌀"},
        {"degree Fahrenheit", "ＭＳ 明朝", "32℉", "℉"},
        {"fisheye mark", "ＭＳ ゴシック", "◉印", "◉"},
        {"place-of-interest sign between words", "ＭＳ Ｐ明朝", "A⌘B", "⌘"},
        // Held by the code page only in its extension rows: a reader without
        // the program's faces drew 髙 as 高 from the code alone.
        {"a name's kanji of the extension rows", "ＭＳ 明朝", "髙橋", "髙"},
        {"a compatibility kanji of a place name", "ＭＳ Ｐゴシック", "山﨑", "﨑"},
        {"a variant kanji of a name", "ＭＳ Ｐ明朝", "德川", "德"},
    };
    QTemporaryDir dir;
    constexpr double kPoints = 48; // large cells: the shapes, not the pixels, compared
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextOp op;
        op.origin = QPointF(1440, 2880);
        op.text = QString::fromUtf8(row.text);
        op.font.name = QString::fromUtf8(row.face);
        op.font.size = kPoints;
        ASSERT_TRUE(lacksCodePage(op.text));
        const Page page{paperSizeTwips(9), {op}};
        PdfExport filter;
        filter.FileName = dir.filePath(QStringLiteral("glyphs.pdf"));
        filter.Export({page});
        EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), filter.FileName}).exitCode, 0);

        // The text layer holds the text as it was.
        const QString layer = QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-enc"), QStringLiteral("UTF-8"), filter.FileName, QStringLiteral("-")})
                .out)
                                  .trimmed();
        EXPECT_EQ(layer, op.text);
        EXPECT_FALSE(layer.contains(QLatin1Char('?')));

        // The character's cell on the rendered page against the face's glyph.
        const ToolRun ppm = runTool(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), filter.FileName, dir.filePath(QStringLiteral("page"))});
        ASSERT_EQ(ppm.exitCode, 0) << ppm.out.toStdString();
        const QImage printed = QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
        const QString lacking = QString::fromUtf8(row.lacking);
        const GlyphRun* cellRun = nullptr;
        const std::vector<GlyphRun> runs = codePageRuns(op.text, op.font);
        for (const GlyphRun& run : runs)
            if (run.outline && run.text == lacking)
                cellRun = &run;
        ASSERT_NE(cellRun, nullptr);
        const double scale = 72.0 / kTwipsPerInch; // pixels per twip
        const double em = kPoints * kTwipsPerPoint;
        const QRect cell = QRectF((op.origin.x() + cellRun->x) * scale, (op.origin.y() - ascent(op.font)) * scale,
                                  cellRun->width * scale, em * scale)
                               .toAlignedRect();
        const QImage got = printed.copy(cell);
        const QImage want = referenceCell(lacking, op.font, cell.size(), cellRun->width, scale);
        if (qEnvironmentVariableIsSet("VELKAN_GLYPH_CELLS")) {
            const QString stem = qEnvironmentVariable("VELKAN_GLYPH_CELLS") + QLatin1Char('/') + QString::fromUtf8(row.name);
            got.save(stem + QStringLiteral("-pdf.png"));
            want.save(stem + QStringLiteral("-face.png"));
            renderPage(page, 72).copy(cell).save(stem + QStringLiteral("-screen.png"));
        }
        EXPECT_GT(inkOverlap(got, want), 0.6);
        // Not a question mark, nor an empty cell.
        const QImage question = referenceCell(QStringLiteral("?"), op.font, cell.size(), cellRun->width, scale);
        EXPECT_LT(inkOverlap(got, question), 0.4);

        // The screen and the printer draw the same.
        const QImage screen = renderPage(page, 72).convertToFormat(QImage::Format_RGB32);
        EXPECT_GT(inkOverlap(screen.copy(cell), got), 0.8);
    }
}

// What no installed face draws, in any way, is named so a notice can say
// it; what a face or its parts draw is not.
TEST(PageGlyphs, CharactersNoFaceDrawsAreNamed)
{
    bool haveYoshi = false;
    for (const QString& family : QFontDatabase::families())
        haveYoshi = haveYoshi || QFontMetricsF(QFont(family)).inFontUcs4(0x20BB7);
    EXPECT_EQ(undrawableCharacters(QStringLiteral("０．４５㎥級 森鷗外 ⌀25")), QString());
    if (!haveYoshi)
        EXPECT_EQ(undrawableCharacters(QString::fromUtf8("\xF0\xA0\xAE\xB7野家の\xF0\xA0\xAE\xB7")),
                  QString::fromUtf8("\xF0\xA0\xAE\xB7"));
}

} // namespace
