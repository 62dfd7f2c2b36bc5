// The printed channel sheet: one page whatever the data, the kind in the
// title, totals and blocks in their formats, at most 13 blocks and 8 legend
// entries, the limits signed with their unit only where they exist, the
// three tables capped and padded, and page 1 against the reviewed page.

#include "report/PageCheck.h"
#include "report/ReportControl.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/channel/ASuiro/rptASuiro.h"
#include "sheets/family/testing/ReportSupport.h"
#include "vb/Conversions.h"

#include <algorithm>

using namespace sheettest;

namespace {

class ASuiroReport : public ReportData
{
protected:
    void sheet(long kind)
    {
        treeRow(70, 7, 1);
        ASSERT_EQ(modASuiro::gfCreateSheet(70, 1, kind), 0);
        exec("UPDATE T水路工延長_HEAD SET 測定者='山田', 路線名='北幹線', 型式='BF300'");
    }
    void item(long counter, const std::string& name, const std::string& type, const char* design,
              const char* measured)
    {
        exec("INSERT INTO T水路工延長_BODY (管理番号, ページ番号, カウンタ, 工種名, 型式, 記号, "
             "延長設計, 延長管理) VALUES (70, 1, " +
             std::to_string(counter) + ", '" + name + "', '" + type + "', 'Ｕ', " + design + ", " +
             measured + ")");
    }
    QString print(long kind, const QString& name)
    {
        rptASuiro r;
        const QString pdf = writePdf(r, 70, 1, name, nullptr, kind);
        EXPECT_FALSE(pdf.isEmpty());
        const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1);
        return typedSigns(pdfText(pdf));
    }
};

TEST_F(ASuiroReport, AFilledPagePrintsOnOnePageInItsFormats)
{
    sheet(1);
    exec("DELETE FROM T水路工延長_BODY");
    item(1, "Ｕ字溝開渠", "300", "12.5", "12.8");
    item(2, "Ｕ字溝開渠", "300", "7.5", "7.5");
    item(3, "管水路", "φ200", "100", "100");
    item(4, "", "", "Null", "Null"); // the entry line
    exec("UPDATE T水路工縦断_BODY1 SET 測点='No.' || カウンタ, 実測敷高=12.3456 WHERE カウンタ<=16");
    exec("UPDATE T水路工縦断_BODY2 SET 実測距離=-0.05, 有効落差=0.03, 実測勾配='1/333', "
         "計画勾配='1/300' WHERE カウンタ=1");
    exec("UPDATE T水路工横断_BODY SET 測点='No.1', 設計値1=1200, 実測値1=1205, 差1=0, 差2=5, "
         "差3=-3 WHERE カウンタ=1");
    const QString text = print(1, QStringLiteral("A070"));
    keepForReview(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"),
                  QStringLiteral("rptA070.pdf"));
    for (const char* s :
         {"水路工出来形管理表（用 水）", "山田", "BF300", "120.00", "120.30", "+0.30",
          "Ｕ字溝開渠", "管水路", "φ200", "20.00", "20.30", "布設模式図", "12.346", "-0.050",
          "0.030", "1/333", "1/300", "1200", "1205", "±0", " 5", "-3", "No.16",
          "株式会社ソノハ建設", "凡例"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains(QStringLiteral("No.17")));
    EXPECT_TRUE(text.contains(QStringLiteral("北")));

    // The longitudinal line captions each stand inside their own row, a
    // point clear of the rules above and below (page y in points: the top
    // margin and the page header above the detail).
    const auto words = pdfWords(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"));
    const struct
    {
        const char* caption;
        double top, bottom; // the row's rules, in the detail's twips
    } rows[] = {{"実測敷高", 4430, 4650},
                {"実測距離", 4650, 4880},
                {"有効落差", 4880, 5110},
                {"実測勾配", 5110, 5340},
                {"計画勾配", 5340, 5570}};
    for (const auto& row : rows) {
        const auto w = std::find_if(words.begin(), words.end(),
                                    [&](const auto& w) { return w.text == QString::fromUtf8(row.caption); });
        ASSERT_NE(w, words.end()) << row.caption;
        EXPECT_GT(w->box.top(), (648 + 750 + row.top) / 20.0 + 1) << row.caption;
        EXPECT_LT(w->box.bottom(), (648 + 750 + row.bottom) / 20.0 - 1) << row.caption;
    }

    // Page 1 as the PDF reader draws it matches the reviewed page.
    const QString golden = QStringLiteral(VELKAN_TEST_DATA "/golden/A070_page1.png");
    const QImage page1 = pdfPage1(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF"));
    if (qEnvironmentVariableIsSet("VELKAN_UPDATE_GOLDEN"))
        page1.save(golden);
    const QImage reviewed(golden);
    ASSERT_FALSE(reviewed.isNull()) << golden.toStdString();
    EXPECT_LT(reporttest::imageDifference(page1, reviewed.convertToFormat(QImage::Format_RGB32), 4),
              6.0);
}

// A kind typed rather than picked from the list is stored with code 0 and
// no symbol; it prints under its own name in the legend and in the
// per-kind block, after the kinds of the list, and in the laying diagram
// its box, in the place of its row, shows the name.
// The cross-section values are taken with any decimals and judged so: the
// page prints them as typed, never as whole numbers that read otherwise.
TEST_F(ASuiroReport, CrossSectionValuesPrintWithTheirTypedDecimals)
{
    sheet(1);
    exec("UPDATE T水路工横断_BODY SET 測点='No.1', 設計値1=30.5, 実測値1=35.6, 差1=5.1, 設計値2=12, "
         "実測値2=6.9, 差2=-5.1, 差3=0 WHERE カウンタ=1");
    const QString text = print(1, QStringLiteral("A070dec"));
    for (const char* s : {"30.5", "35.6", "5.1", "6.9", "-5.1", "±0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const char* s : {" 31 ", " 36 ", " -5 ", " 7 "})
        EXPECT_FALSE(text.contains(QString::fromUtf8(s))) << s << " printed without its decimals";
}

TEST_F(ASuiroReport, ATypedKindPrintsWithItsName)
{
    sheet(1);
    exec("DELETE FROM T水路工延長_BODY");
    item(1, "石積水路", "H500", "8.25", "8.31");
    item(2, "Ｕ字溝開渠", "300", "12.5", "12.8");
    exec("UPDATE T水路工延長_BODY SET 工種コード=0, 記号='' WHERE カウンタ=1");
    exec("UPDATE T水路工延長_BODY SET 工種コード=2 WHERE カウンタ=2");
    rptASuiro r;
    const QString pdf = writePdf(r, 70, 1, QStringLiteral("typed"), nullptr, 1);
    ASSERT_FALSE(pdf.isEmpty());
    const auto words = pdfWords(pdf);
    // The diagram's rectangle on the paper, in points: the left and top
    // margins, the page header, then its place in the detail.
    const QRectF diagram(QPointF(900 + 1587, 648 + 750 + 2797) / 20.0, QSizeF(13456, 983) / 20.0);
    const double u = diagram.height() / 3;
    const double box1 = diagram.left() + u, box2 = box1 + 8.31 * u, end = box2 + 12.8 * u;
    std::vector<QRectF> typed, listed, inDiagram;
    for (const auto& w : words) {
        if (w.text == QStringLiteral("石積水路"))
            typed.push_back(w.box);
        if (w.text == QStringLiteral("Ｕ字溝開渠"))
            listed.push_back(w.box);
        if (diagram.contains(w.box.center()))
            inDiagram.push_back(w.box);
    }
    ASSERT_EQ(typed.size(), 3u) << "in the legend, in its block and in the diagram";
    ASSERT_EQ(listed.size(), 2u) << "the listed kind shows its symbol in the diagram";
    // The diagram reads, in row order: the typed name in box 1 with its
    // length above the strip, the list's symbol in box 2 with its length
    // below (an open channel).
    const auto word = [&](const QString& text) {
        for (const auto& w : words)
            if (diagram.contains(w.box.center()) && w.text == text)
                return w.box;
        ADD_FAILURE() << text.toStdString() << " is not in the diagram";
        return QRectF();
    };
    const QRectF name = word(QStringLiteral("石積水路"));
    const QRectF symbol = word(QStringLiteral("Ｕ"));
    const QRectF len1 = word(QStringLiteral("8.31")), len2 = word(QStringLiteral("12.80"));
    const double stripTop = diagram.top() + u, stripBottom = stripTop + u;
    for (const QRectF& b : {name, symbol}) {
        EXPECT_GT(b.center().y(), stripTop);
        EXPECT_LT(b.center().y(), stripBottom);
    }
    EXPECT_GT(name.left(), box1);
    EXPECT_LT(name.right(), box2);
    EXPECT_NEAR(name.center().x(), (box1 + box2) / 2, 2.0);
    EXPECT_NEAR(symbol.center().x(), (box2 + end) / 2, 2.0);
    EXPECT_LT(len1.center().y(), stripTop);
    EXPECT_NEAR(len1.center().x(), (box1 + box2) / 2, 2.0);
    EXPECT_GT(len2.center().y(), stripBottom);
    EXPECT_EQ(inDiagram.size(), 4u);
    for (const char* s : {"H500", "8.25", "8.31", "+0.06"})
        EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                                [&](const PdfWord& w) { return typedSigns(w.text) == QString::fromUtf8(s); }))
            << s;
    EXPECT_EQ(vb::CStr(r.control<report::Field>(QStringLiteral("f凡例工種名1"))->DataValue),
              "Ｕ字溝開渠");
    EXPECT_EQ(vb::CStr(r.control<report::Field>(QStringLiteral("f凡例工種名2"))->DataValue),
              "石積水路");
    EXPECT_EQ(vb::CStr(r.control<report::Field>(QStringLiteral("f工種名2"))->DataValue), "石積水路");
    expectPagesWhole(r.pages());
    EXPECT_TRUE(wordsStruckOut(pdf, r.pages().at(0)).isEmpty())
        << wordsStruckOut(pdf, r.pages().at(0)).join(QLatin1Char('\n')).toStdString();
    // The strip's boxes are drawn on the page: box 1 ends where box 2 starts.
    int boxes = 0;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* rect = std::get_if<report::RectOp>(&op);
            rect && std::abs(rect->rect.top() / 20 - stripTop) < 0.5 &&
            std::abs(rect->rect.bottom() / 20 - stripBottom) < 0.5) {
            ++boxes;
            const double left = rect->rect.left() / 20;
            EXPECT_TRUE(std::abs(left - box1) < 0.5 || std::abs(left - box2) < 0.5) << left;
        }
    EXPECT_EQ(boxes, 2);
    // Stored as it was: the typed row keeps code 0.
    EXPECT_EQ(rows("SELECT 工種コード FROM T水路工延長_BODY WHERE カウンタ=1"), "0");
}

TEST_F(ASuiroReport, LimitsPrintSignedWithTheirUnitOnlyWhereTheyExist)
{
    sheet(5);
    rptASuiro r;
    ASSERT_FALSE(writePdf(r, 70, 1, QStringLiteral("kind5"), nullptr, 5).isEmpty());
    const auto shown = [&](const QString& name) {
        const auto* f = r.control<report::Field>(name);
        return report::formatValue(f->DataValue, f->OutputFormat);
    };
    EXPECT_EQ(shown(QStringLiteral("f規格値下限1")), QStringLiteral("-20"));
    EXPECT_EQ(shown(QStringLiteral("f規格値単位下1")), QStringLiteral("㎜"));
    EXPECT_EQ(shown(QStringLiteral("f規格値上限1")), QString());
    EXPECT_EQ(shown(QStringLiteral("f規格値単位上1")), QString());
    EXPECT_EQ(shown(QStringLiteral("f延長設計")), QString()) << "no length: the sums are Null";
    // Each printed limit ends before its "㎜" begins, on the same line, and
    // nothing on the page is overprinted.
    const auto& ops = r.pages().at(0).ops;
    int limits = 0;
    for (const auto& op : ops) {
        const auto* v = std::get_if<report::TextOp>(&op);
        if (!v || !v->text.startsWith(QLatin1Char('-')))
            continue;
        const QRectF vi = report::textInk(*v);
        const report::TextOp* u = nullptr;
        for (const auto& other : ops)
            if (const auto* t = std::get_if<report::TextOp>(&other); t && t->text == QStringLiteral("㎜")) {
                const QRectF ui = report::textInk(*t);
                if (std::abs(ui.center().y() - vi.center().y()) < 60 && ui.left() > vi.left() &&
                    (!u || ui.left() < report::textInk(*u).left()))
                    u = t;
            }
        if (!u)
            continue;
        ++limits;
        EXPECT_LE(vi.right(), report::textInk(*u).left() + 1) << v->text.toStdString();
    }
    EXPECT_GE(limits, 1);
    expectPagesWhole(r.pages());
    EXPECT_EQ(r.control<report::Label>(QStringLiteral("lblTitle"))->Caption,
              QStringLiteral("水路工出来形管理表（幹線用水）"));
}

TEST_F(ASuiroReport, AtMostThirteenBlocksAndEightLegendEntries)
{
    sheet(1);
    exec("DELETE FROM T水路工延長_BODY");
    // Fourteen types of one kind, nine kinds in the legend.
    for (int i = 1; i <= 14; ++i)
        item(i, "現場打ち開渠", "T" + std::to_string(100 + i), "1", "1");
    const char* kinds[] = {"Ｕ字溝開渠", "柵渠", "管水路", "ボックスカルバート",
                           "落差工", "分水工", "集水桝", "水路付帯工"};
    for (int i = 0; i < 8; ++i)
        item(15 + i, kinds[i], "", "1", "1");
    rptASuiro r;
    ASSERT_FALSE(writePdf(r, 70, 1, QStringLiteral("many"), nullptr, 1).isEmpty());
    EXPECT_EQ(r.pages().size(), 1u);
    EXPECT_EQ(vb::CStr(r.control<report::Field>(QStringLiteral("f型式13"))->DataValue),
              "T113");
    EXPECT_EQ(vb::CStr(r.control<report::Field>(QStringLiteral("f凡例工種名8"))->DataValue),
              "集水桝");
    EXPECT_EQ(vb::CStr(r.control<report::Field>(QStringLiteral("f凡例工種名1"))->DataValue),
              "現場打ち開渠");
}

TEST_F(ASuiroReport, APageWithoutTableRowsPrintsEmptyTables)
{
    sheet(2);
    for (const char* t : {"T水路工縦断_BODY1", "T水路工縦断_BODY2", "T水路工横断_BODY"})
        exec(std::string("DELETE FROM ") + t);
    const QString text = print(2, QStringLiteral("empty"));
    EXPECT_TRUE(text.contains(QStringLiteral("水路工出来形管理表（排 水）")));
    exec("DELETE FROM T水路工延長_HEAD");
    rptASuiro r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 70, 1, QStringLiteral("nohead"), &status, 2).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace

// A station typed as the route's name into the route strip (226 twips, one
// character wide) breaks only after its point and before its plus; the
// strip holds neither 「12-3」 nor 「+12.5」 on a line even at 6 pt, so the
// page cuts it and says so, as the form told at the box: it printed
// 「No」/「.1」/「25」/「+1」/「2.」/「5」 and 「No.」/「12-」/「3」 untold.
TEST_F(ASuiroReport, AStationTheRouteStripCannotHoldIsCutAndSaid)
{
    sheet(1);
    for (const char* station : {"No.125+12.5", "No.12-3"}) {
        SCOPED_TRACE(station);
        exec(std::string("UPDATE T水路工延長_HEAD SET 路線名='") + station + "'");
        rptASuiro r;
        const QString pdf = writePdf(r, 70, 1, QStringLiteral("A070-route"), nullptr, 1);
        ASSERT_FALSE(pdf.isEmpty());
        keepForReview(pdf, QStringLiteral("rptA070-route-%1.pdf").arg(QString::fromLatin1(station).left(6)));
        const std::vector<report::PageFinding> findings = report::checkPages(r.pages());
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
            return f.text == QString::fromLatin1(station) && f.what == QStringLiteral("is cut to fit its box");
        })) << "the cut is said";
        // Every line printed of it is a start of one of its readable parts.
        QStringList lines;
        for (const report::DrawOp& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op); t && !t->cutFrom.isEmpty())
                lines << t->text;
        ASSERT_FALSE(lines.isEmpty());
        for (const report::DrawOp& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op))
                EXPECT_FALSE(t->text == QStringLiteral(".1") || t->text == QStringLiteral("3"))
                    << "a line of a part that reads as nothing: " << t->text.toStdString();
    }
}
