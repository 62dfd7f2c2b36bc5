// The ring marks of the documents' pages as the page draws them: each ring
// stands around its word's ink, centred on it, and crosses no character and
// no rule of the page (its word's strokes, a neighbouring word, the rules of
// its cell). Every ring of
// each document is shown and the page's detail drawn at a printer's
// resolution; the word's ink and the ring's are measured on the pixels.

#include "../ProgramDriver.h"

#include "forms/TestApplication.h"
#include "report/ActiveReport.h"
#include "report/PageCheck.h"
#include "report/PagePainter.h"
#include "report/PdfExport.h"
#include "report/ReportControl.h"
#include "report/Section.h"
#include "report/TextLayout.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/mod_ReportTree.h"

#include "ARExportPDFFix.h"
#include "report/testing/PdfTools.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

constexpr double Dpi = 288; // 5 twips a pixel
constexpr double PixelTwips = 1440 / Dpi;

bool inked(const QImage& img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 160;
}

// The pixel box of the ink of `img` inside `twips` (section twips).
QRect inkWithin(const QImage& img, const QRectF& twips)
{
    const QRect area = QRect(int(twips.left() / PixelTwips), int(twips.top() / PixelTwips),
                             int(twips.width() / PixelTwips) + 1, int(twips.height() / PixelTwips) + 1)
                           .intersected(img.rect());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (inked(img, x, y))
                ink = ink.united(QRect(x, y, 1, 1));
    return ink;
}

// Whether a control draws what a ring keeps clear of: a text, a rule, a
// ruled box.
bool keptClearOf(const report::ReportControl& c)
{
    if (dynamic_cast<const report::TextControl*>(&c) || dynamic_cast<const report::Line*>(&c))
        return true;
    const auto* shape = dynamic_cast<const report::Shape*>(&c);
    return shape && shape->ShapeStyle == report::Shape::Rectangle;
}

// A section's visible texts and rules drawn on a page of `size`; `only`
// alone (of any kind) when given.
// Its words are drawn twice: in the page's face and, over it, in the face a
// reader without it draws them in (IPAGothic, taller and bolder), each
// character at the place the page's face gives it, as a PDF reader draws
// them.
QImage drawn(const report::Section& section, QSizeF size, const report::ReportControl* only = nullptr)
{
    report::Page page{size, {}};
    for (const auto& c : section.controls())
        if (only ? c.get() == only : c->Visible && keptClearOf(*c))
            c->render(page.ops, QPointF(0, 0));
    QImage img = report::renderPage(page, Dpi).convertToFormat(QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Dpi / 1440, Dpi / 1440);
    for (const report::DrawOp& op : page.ops) {
        const auto* t = std::get_if<report::TextOp>(&op);
        if (!t || std::abs(t->angle) > 1e-9 || t->color.alpha() == 0)
            continue;
        const QFont own = report::screenFont(t->font);
        QFont reader = own;
        reader.setFamily(QStringLiteral("IPAGothic"));
        const QFontMetricsF fm(own);
        QPainterPath path;
        for (qsizetype i = 0; i < t->text.size(); ++i) {
            if (t->text.at(i).isLowSurrogate())
                continue;
            const int len = t->text.at(i).isHighSurrogate() && i + 1 < t->text.size() ? 2 : 1;
            path.addText(t->origin + QPointF(fm.horizontalAdvance(t->text.left(i)), 0), reader, t->text.mid(i, len));
        }
        if (!t->clip.isEmpty())
            p.setClipRect(t->clip);
        p.fillPath(path, t->color);
        p.setClipping(false);
    }
    return img;
}

// The rings as the paper shows them: each page of a PDF the program's
// export and font fix write, drawn by pdftoppm at 300 dpi.
constexpr int PaperDpi = 300;

// The pixels of `twips` (page twips) on a page of `pdf`, with `margin`
// pixels about them, in grey.
QImage paperPart(const QString& pdf, int page, const QRectF& twips, int margin)
{
    const double k = PaperDpi / 1440.0;
    const QRect px = QRect(int(twips.left() * k) - margin, int(twips.top() * k) - margin,
                           int(twips.width() * k) + 2 * margin, int(twips.height() * k) + 2 * margin)
                         .intersected(QRect(0, 0, 1 << 16, 1 << 16));
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("part"));
    reporttest::runTool(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QString::number(PaperDpi), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), QStringLiteral("-x"), QString::number(px.x()),
                         QStringLiteral("-y"), QString::number(px.y()), QStringLiteral("-W"),
                         QString::number(px.width()), QStringLiteral("-H"), QString::number(px.height()),
                         QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The thickness, in points, of a ring's stroke at the top of `ring` (the
// ring alone on the paper): the darkness down the middle column, a pixel an
// edge covers in part counting by its darkness.
double strokeAtTop(const QImage& ring)
{
    double dark = 0;
    for (int y = 0, x = ring.width() / 2; y < ring.height(); ++y) {
        const double here = 1 - qGray(ring.pixel(x, y)) / 255.0;
        if (here < 0.02 && dark > 0)
            break;
        dark += here;
    }
    return dark * 72 / PaperDpi;
}

// The white, in pixels, between the ink of `ring` and the ink of `rest`
// (the same part of two pages: the ring alone, the page without it): from
// each dark pixel of the ring along the eight ways out, the light of the
// pixels up to the first dark one of the rest, a pixel an edge covers in
// part counting by its light, a slanting step by its length.
double whiteBetween(const QImage& ring, const QImage& rest)
{
    const auto light = [](const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) / 255.0; };
    double least = 1e9;
    for (int y = 0; y < ring.height(); ++y)
        for (int x = 0; x < ring.width(); ++x) {
            if (light(ring, x, y) >= 0.5)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (dx == 0 && dy == 0)
                        continue;
                    double white = light(ring, x, y);
                    for (int k = 1; k <= 12; ++k) {
                        const int nx = x + k * dx, ny = y + k * dy;
                        if (!rest.rect().contains(nx, ny))
                            break;
                        const double here = std::min(light(ring, nx, ny), light(rest, nx, ny));
                        white += here;
                        if (light(rest, nx, ny) < 0.5) {
                            least = std::min(least, white * std::hypot(dx, dy));
                            break;
                        }
                    }
                }
        }
    return least;
}

class Rings : public programtest::ProgramFixture
{
protected:
    Rings() : ProgramFixture("velkan-rings") {}
};

} // namespace

// Each document's rings, by the word each rings. The licence rings once
// stood low and left of their words and ran through 「知」「一」「大」「特」;
// the 専任 ellipse cut the tops of 専 and 任; B110's ring crossed the top
// and bottom strokes of 回答. Later they ran over the rules of their cells:
// B040's 知事/大臣 over the rule before 許可番号, the 専任/非専任 ellipses
// through the rule between caption and value, B110's lower rings over the
// rule at 2835 and 協議's onto its left rule.
TEST_F(Rings, EachRingStandsAroundItsWordClearOfEveryCharacter)
{
    // Each ring, the word it rings and the pen it prints with, in points:
    // the layout's (a licence mark 0.75, 専任's ellipse 0.75, B110's choices
    // 1.5) where its cell has room for that and the ring's white on both
    // sides, else 0.4.
    struct Ringed
    {
        const char* ring;
        const char* word;
        double pen;
    };
    const struct
    {
        const char* sheet;
        std::vector<Ringed> rings;
        // The page leaves a gap for the ring between its word and the next
        // (B010's 般 over 特 inside 「（　―」 stood a pen's width apart,
        // and the ring round 特 touched the foot of 般).
        bool clear = true;
        bool licences = false; // rings 大臣/知事 and 特定/一般 on two lines
    } documents[] = {
        {"B010", {{"lblHan", "Label25", 0.75}, {"lblToku", "Label27", 0.75}}},
        {"B030", {{"lblDaijin1", "Label52", 0.4}, {"lblTokutei1", "Label56", 0.4}, {"lblChiji1", "Label54", 0.4},
                  {"lblIppan1", "Label58", 0.4}, {"lblDaijin2", "Label53", 0.4}, {"lblTokutei2", "Label57", 0.4},
                  {"lblChiji2", "Label55", 0.4}, {"lblIppan2", "Label59", 0.4}, {"shpSennin", "Label74", 0.4},
                  {"shpHiSennin", "Label75", 0.4}},
         true, true},
        {"B040", {{"lblDaijin1", "Label52", 0.4}, {"lblTokutei1", "Label56", 0.4}, {"lblChiji1", "Label54", 0.4},
                  {"lblIppan1", "Label58", 0.4}, {"lblDaijin2", "Label53", 0.4}, {"lblTokutei2", "Label57", 0.4},
                  {"lblChiji2", "Label55", 0.4}, {"lblIppan2", "Label59", 0.4}, {"shpSennin", "Label112", 0.75},
                  {"shpHiSennin", "Label113", 0.75}},
         true, true},
        {"B110", {{"shpSiji", "Label10", 1.5}, {"shpSyoudaku1", "Label11", 1.5}, {"shpKyougi", "Label12", 1.5},
                  {"shpTeisyutu", "Label13", 1.5}, {"shpSyoudaku2", "Label16", 0.4}, {"shpFusyoudaku", "Label17", 0.4},
                  {"shpKaitou", "Label18", 0.4}, {"shpJyuri", "Label19", 0.4}},
         true, false},
    };
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("輪事業"), QStringLiteral("輪工事"),
                                 [](const std::string& k) { return k.rfind('B', 0) == 0; }, chosen);
    int measured = 0;
    for (const auto& doc : documents) {
        SCOPED_TRACE(doc.sheet);
        const auto key = std::find_if(chosen.begin(), chosen.end(),
                                      [&](const std::string& k) { return k.rfind(doc.sheet, 0) == 0; });
        ASSERT_NE(key, chosen.end());
        const mod_ReportTree::ReportNodeInfo info =
            mod_ReportTree::gfCreateSheetObject(Mod_SelectObject::soNewReport, *key);
        auto* report = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
        ASSERT_NE(report, nullptr);
        Mod_Reports::gPdfFilePath = (home / *key).string();
        ASSERT_EQ(Mod_SelectObject::gCurReport->gfReportOutput(2, info.管理番号, info.ページ番号, info.様式枝番号), 0);
        const QSizeF size = report->pages().at(0).size;
        const report::Section* detail = nullptr;
        for (const auto& s : report->sections())
            if (s->Name() == QLatin1String("Detail"))
                detail = s.get();
        ASSERT_NE(detail, nullptr);
        // The page's texts without the rings: every ink a ring may not cross.
        std::vector<report::ReportControl*> rings;
        for (const Ringed& ringed : doc.rings) {
            auto* r = detail->control(QString::fromUtf8(ringed.ring));
            ASSERT_NE(r, nullptr) << ringed.ring;
            r->Visible = false;
            rings.push_back(r);
        }
        const QImage page = drawn(*detail, size);
        // The paper: the page without its rings, then each ring alone,
        // through the program's export and font fix.
        std::vector<report::Page> paper(1 + rings.size(), report::Page{size, {}});
        for (const auto& c : detail->controls())
            if (c->Visible)
                c->render(paper[0].ops, QPointF(0, 0));
        for (std::size_t i = 0; i < rings.size(); ++i)
            rings[i]->render(paper[1 + i].ops, QPointF(0, 0));
        report::PdfExport filter;
        filter.FileName = QString::fromStdString((home / (std::string(doc.sheet) + "-rings.pdf")).string());
        filter.Export(paper);
        std::string fixed = filter.FileName.toStdString();
        ASSERT_EQ(ARExportPDFFix().ExportFix(fixed, "ＭＳＰ明朝"), 0);
        for (std::size_t i = 0; i < rings.size(); ++i) {
            const std::string what = doc.rings[i].ring;
            const auto* word = detail->control(QString::fromUtf8(doc.rings[i].word));
            ASSERT_NE(word, nullptr) << what;
            const QRect wordInk = inkWithin(drawn(*detail, size, word), QRectF(QPointF(0, 0), size));
            ASSERT_FALSE(wordInk.isEmpty()) << what << ": its word prints no ink";
            rings[i]->Visible = true;
            const QImage ring = drawn(*detail, size, rings[i]);
            rings[i]->Visible = false;
            const QRect ringInk = inkWithin(ring, QRectF(QPointF(0, 0), size));
            ASSERT_FALSE(ringInk.isEmpty()) << what << " draws nothing";
            EXPECT_TRUE(ringInk.adjusted(1, 1, -1, -1).contains(wordInk))
                << what << ": ring " << ringInk.x() << "," << ringInk.y() << " " << ringInk.width() << "x"
                << ringInk.height() << " does not hold its word " << wordInk.x() << "," << wordInk.y() << " "
                << wordInk.width() << "x" << wordInk.height();
            const QPointF off = QRectF(ringInk).center() - QRectF(wordInk).center();
            // Across, a ring stands off its word's centre only where its
            // cell (a rule, the next word) keeps it from the far side: then
            // that rule or word stands the page's white (two pixels) and a
            // hair from its stroke.
            auto pushed = [&](bool fromLeft) {
                for (int y = ringInk.top(); y <= ringInk.bottom(); ++y)
                    for (int k = 1; k <= 6; ++k) {
                        const int x = fromLeft ? ringInk.left() - k : ringInk.right() + k;
                        if (page.rect().contains(x, y) && inked(page, x, y))
                            return true;
                    }
                return false;
            };
            EXPECT_TRUE(std::abs(off.x()) <= 3 || pushed(off.x() > 0))
                << what << ": off its word's centre across by " << off.x() << " px with room on both sides";
            EXPECT_LE(std::abs(off.y()), 3) << what << ": off its word's centre down";
            // The ring's pixels meet no character and no rule of the page.
            int crossings = 0;
            QPoint at;
            for (int y = ringInk.top(); y <= ringInk.bottom(); ++y)
                for (int x = ringInk.left(); x <= ringInk.right(); ++x)
                    if (inked(ring, x, y) && inked(page, x, y)) {
                        ++crossings;
                        at = QPoint(x, y);
                    }
            if (qEnvironmentVariableIsSet("RINGS_DUMP")) {
                QImage both = page.copy(ringInk.adjusted(-40, -40, 40, 40));
                for (int y = 0; y < both.height(); ++y)
                    for (int x = 0; x < both.width(); ++x)
                        if (ring.rect().contains(x + ringInk.left() - 40, y + ringInk.top() - 40) &&
                            inked(ring, x + ringInk.left() - 40, y + ringInk.top() - 40))
                            both.setPixel(x, y, qRgb(255, 0, 0));
                both.save(QStringLiteral("/tmp/ring_%1_%2.png").arg(QString::fromUtf8(doc.sheet), QString::fromStdString(what)));
            }
            EXPECT_TRUE(!doc.clear || crossings == 0) << what << ": crosses ink at " << at.x() * PixelTwips << ","
                                    << at.y() * PixelTwips << " twips";
            // The white between the ring's pixels and the page's (its word,
            // the rules, the other words), counted in pixels as drawn,
            // measured apart from what places the ring: three quarters of a
            // point is three pixels here, of which the drawing of the two
            // edges may darken one. B040's rings round 知事 and 大臣 stood
            // 0.2-0.4 pt from the reader's face's strokes.
            constexpr int Keep = 2;
            int white = 1 << 20;
            for (int y = ringInk.top(); y <= ringInk.bottom(); ++y)
                for (int x = ringInk.left(); x <= ringInk.right(); ++x) {
                    if (!inked(ring, x, y))
                        continue;
                    for (int dy = -Keep; dy <= Keep; ++dy)
                        for (int dx = -Keep; dx <= Keep; ++dx)
                            if (page.rect().contains(x + dx, y + dy) && inked(page, x + dx, y + dy))
                                white = std::min(white, std::max(std::abs(dx), std::abs(dy)) - 1);
                }
            if (qEnvironmentVariableIsSet("RINGS_WHITE"))
                std::cout << doc.sheet << " " << what << " white " << white << "\n";
            EXPECT_TRUE(!doc.clear || white >= Keep) << what << ": " << white << " white pixels to the nearest ink";
            // On the paper, measured apart from what places the ring: three
            // quarters of a point of white between its stroke and every ink
            // (B040's rings round 知事 and 大臣 kept 0.59-0.74 pt, B030's
            // round 大臣 0.66, 特定 and 知事 0.74, its 専任 0.60 from the top
            // of 専 and 非専任 0.72; B110's 提出 0.72 from its cell's left
            // rule, 受理 0.72 and 不承諾 0.74 from the rule and word below).
            const QRectF box = rings[i]->rect();
            const QImage ringOnPaper = paperPart(filter.FileName, int(2 + i), box, 30);
            const double paperWhite = whiteBetween(ringOnPaper, paperPart(filter.FileName, 1, box, 30)) * 72 / PaperDpi;
            if (qEnvironmentVariableIsSet("RINGS_WHITE"))
                std::cout << doc.sheet << " " << what << " paper white " << paperWhite << " pt, stroke "
                          << strokeAtTop(ringOnPaper) << " pt\n";
            EXPECT_GE(paperWhite, 0.75) << what << ": white on the paper, in points";
            EXPECT_NEAR(strokeAtTop(ringOnPaper), doc.rings[i].pen, 0.1) << what << ": its stroke on the paper, in points";
            ++measured;
        }
        // A ring follows its word, whatever its size: the licence words
        // themselves print alike, each at one size on both lines (its ink as
        // wide and as tall) and each line's two words with their feet level.
        if (doc.licences) {
            auto inkOf = [&](const std::string& ring) {
                const auto at = std::find_if(doc.rings.begin(), doc.rings.end(),
                                             [&](const Ringed& r) { return r.ring == ring; });
                return inkWithin(drawn(*detail, size, detail->control(QString::fromUtf8(at->word))),
                                 QRectF(QPointF(0, 0), size));
            };
            for (const char* word : {"lblDaijin", "lblTokutei", "lblChiji", "lblIppan"}) {
                const QRect first = inkOf(std::string(word) + "1"), second = inkOf(std::string(word) + "2");
                EXPECT_LE(std::abs(first.width() - second.width()), 1)
                    << word << ": " << first.width() << " px wide on line 1, " << second.width() << " on line 2";
                EXPECT_LE(std::abs(first.height() - second.height()), 1)
                    << word << ": " << first.height() << " px tall on line 1, " << second.height() << " on line 2";
            }
            for (const char* line : {"1", "2"})
                for (const auto& [office, kind] : {std::pair{"lblDaijin", "lblTokutei"}, std::pair{"lblChiji", "lblIppan"}}) {
                    const QRect a = inkOf(office + std::string(line)), b = inkOf(kind + std::string(line));
                    EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2)
                        << office << line << "'s foot at " << a.bottom() << " px, " << kind << line << "'s at " << b.bottom();
                }
        }
        // Each ring alone, and the rings a record shows together (a
        // licence's 大臣 or 知事 beside its 特定 or 一般, in both lines), as
        // the page check reads them: each keeps three quarters of a point
        // of white to every rule and every character (its own word's too),
        // and half a point to every other ring.
        std::vector<std::vector<std::string>> shown;
        for (const Ringed& ringed : doc.rings)
            shown.push_back({ringed.ring});
        if (doc.licences)
            for (const char* office : {"lblDaijin", "lblChiji"})
                for (const char* kind : {"lblTokutei", "lblIppan"})
                    shown.push_back({std::string(office) + "1", std::string(kind) + "1", std::string(office) + "2",
                                     std::string(kind) + "2"});
        for (const auto& together : shown) {
            report::Page page{size, {}};
            for (const auto& c : detail->controls()) {
                const bool ring = std::find(rings.begin(), rings.end(), c.get()) != rings.end();
                const bool wanted = std::find(together.begin(), together.end(), c->Name().toStdString()) != together.end();
                if (ring ? wanted : c->Visible)
                    c->render(page.ops, QPointF(0, 0));
            }
            for (const report::PageFinding& f : report::checkPages({page}))
                EXPECT_FALSE(f.what.contains(QStringLiteral("ring")))
                    << together.front() << ": " << f.text.toStdString() << " " << f.what.toStdString() << " "
                    << f.other.toStdString();
        }
        Mod_SelectObject::gCurReport.reset();
    }
    EXPECT_EQ(measured, 30);
}
