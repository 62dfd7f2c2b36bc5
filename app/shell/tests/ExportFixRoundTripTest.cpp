/*
 * Exports pages of random drawing to PDF, runs the font fixer over each file and lets external
 * programs judge the result. randomPages makes the input from a seed, and the test repeats the
 * whole path for several seeds and page counts. The programs qpdf and pdfinfo must be installed
 * and on the search path.
 */
#include "report/ActiveReport.h"
#include "report/PdfExport.h"

#include "ARExportPDFFix.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Texts that try the string escapes and the CP932 conversion: brackets,
// backslashes, line ends, trail bytes equal to "\" (表, ソ), characters CP932
// lacks, half-width kana and plain ASCII.
const char* const kTexts[] = {"測点(1)", "a\\b", "表ソ能", "(((", ")", "行1\r\n行2", "😀𠮷", "ｱｲｳｴｵ", "No.99",
                              "Ver6.2", "％＆＠", "\t"};

// Pages of random drawing: every kind of operation, many fonts and images.
std::vector<Page> randomPages(quint32 seed, int count)
{
    // The generator depends on the seed alone, so a seed named in a failure message gives the same
    // pages again.
    QRandomGenerator rng(seed);
    const QString faces[] = {QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐ明朝"),
                             QStringLiteral("Arial"), QStringLiteral("@ＭＳ 明朝")};
    // The three images are 5, 6 and 7 pixels wide and are shared by the pages, so the same picture
    // can occur several times in one export.
    std::vector<QImage> images;
    for (int i = 0; i < 3; ++i) {
        QImage img(5 + i, 4, QImage::Format_ARGB32);
        img.fill(QColor::fromRgb(rng.generate()));
        images.push_back(img);
    }
    std::vector<Page> pages;
    for (int p = 0; p < count; ++p) {
        Page page{rng.bounded(2) ? QSizeF(11906, 16838) : QSizeF(16838, 11906), {}};
        // Gives 0 to 29 operations, so an empty page is possible and has to survive the export
        // too.
        const int n = int(rng.bounded(30));
        for (int i = 0; i < n; ++i) {
            // Coordinates run up to 11999, slightly past the shorter page side of 11906, so some
            // drawing can fall outside the paper.
            const QPointF a(rng.bounded(12000), rng.bounded(12000)), b(rng.bounded(12000), rng.bounded(12000));
            const Pen pen{QColor::fromRgb(rng.generate()), rng.bounded(60.0), LineStyle(rng.bounded(6))};
            switch (rng.bounded(5)) {
            case 0: page.ops.emplace_back(LineOp{a, b, pen}); break;
            case 1:
                // The two random points can lie in any order; normalized() turns them into a
                // rectangle without negative width or height.
                page.ops.emplace_back(RectOp{QRectF(a, b).normalized(), pen,
                                             rng.bounded(2) ? QColor::fromRgb(rng.generate()) : QColor(),
                                             bool(rng.bounded(2))});
                break;
            case 2: page.ops.emplace_back(PolygonOp{QPolygonF{a, b, (a + b) / 3}, pen, Qt::yellow, bool(rng.bounded(2))}); break;
            case 3: {
                TextOp t;
                t.origin = a;
                t.text = QString::fromUtf8(kTexts[rng.bounded(int(std::size(kTexts)))]);
                t.font = FontSpec{faces[rng.bounded(5)], 4 + rng.bounded(20.0), bool(rng.bounded(2)),
                                  bool(rng.bounded(2)), bool(rng.bounded(2))};
                // About half of the texts stay level, so both the plain and the rotated case are
                // exercised.
                t.angle = rng.bounded(2) ? 0.0 : rng.bounded(360.0);
                t.width = 500;
                if (rng.bounded(3) == 0)
                    t.clip = QRectF(a, QSizeF(300, 300));
                page.ops.emplace_back(t);
                break;
            }
            default: page.ops.emplace_back(ImageOp{QRectF(a, QSizeF(400, 300)), images[rng.bounded(3)], {}}); break;
            }
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace

TEST(ExportFixRoundTrip, RandomPagesStayValidThroughTheFixer)
{
    QTemporaryDir dir;
    for (quint32 seed = 1; seed <= 12; ++seed) {
        // Seeds 1 to 12 cover each page count from 1 to 5: seed 4 gives five pages and seed 5
        // gives one.
        const int count = 1 + int(seed % 5);
        PdfExport filter;
        filter.FileName = dir.filePath(QStringLiteral("r%1.PDF").arg(seed));
        filter.Export(randomPages(seed, count));
        std::string name = filter.FileName.toStdString();
        // The fixer works on the exported file in place. A result other than 0 ends the test,
        // since the checks below read that same file.
        ASSERT_EQ(ARExportPDFFix().ExportFix(name, "ＭＳＰ明朝"), 0);
        QFile f(filter.FileName);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Rewritten: no simple TrueType font is left.
        EXPECT_TRUE(bytes.startsWith("%PDF-1.2")) << "seed " << seed;
        EXPECT_FALSE(bytes.contains("/Subtype /TrueType")) << "seed " << seed;
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), filter.FileName});
        qpdf.waitForFinished(30000);
        EXPECT_EQ(qpdf.exitCode(), 0) << "seed " << seed << "\n" << qpdf.readAll().toStdString();
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {filter.FileName});
        info.waitForFinished(30000);
        // Starts at -1, which matches no page count, so output without a "Pages:" line fails the
        // comparison. The number begins after the six characters of that label.
        int pages = -1;
        for (const QByteArray& line : info.readAll().split('\n'))
            if (line.startsWith("Pages:"))
                pages = line.mid(6).trimmed().toInt();
        EXPECT_EQ(pages, count) << "seed " << seed;
    }
}
