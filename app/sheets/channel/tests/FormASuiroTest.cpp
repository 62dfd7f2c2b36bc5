// The channel entry form driven as a user drives it, offscreen: the title
// by kind, the length items with their judged differences, totals and
// legend, the longitudinal profile's falls and gradients stored with the
// heights and distances they follow from (all or nothing), and the
// cross-section judged against the page's stored limits.

#include "grid/SpreadModel.h"
#include "ado/Connection.h"
#include "core/Mod_CommonForms.h"
#include "sheets/channel/ASuiro/LayingDiagram.h"
#include "sheets/channel/ASuiro/frmASuiro.h"
#include "sheets/channel/ASuiro/modASuiro.h"
#include "sheets/channel/ASuiro/rptASuiro.h"
#include "report/PageCheck.h"
#include "sheets/family/PrintCuts.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/LayoutCheck.h"
#include "sheets/family/testing/ReportSupport.h"

#include <QLabel>
#include <QToolTip>
#include <algorithm>
#include <map>

using namespace sheettest;

namespace {

class ASuiroForm : public FormData<frmASuiro>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        Mod_Common::setStatusPanels([this](int p, const std::string& t) { panel[p] = t; });
    }
    void TearDown() override
    {
        FormData::TearDown();
        Mod_Common::setStatusPanels(nullptr);
    }
    void sheet(long kind, long sysId = 70)
    {
        treeRow(sysId, 7, 1);
        ASSERT_EQ(modASuiro::gfCreateSheet(sysId, 1, kind), 0);
    }
    grid::Spread& g(const char* name) { return *form->findChild<grid::Spread*>(QString::fromUtf8(name)); }
    long fore(grid::Spread& s, long col, long row)
    {
        s.setCol(col);
        s.setRow(row);
        return s.ForeColor();
    }
    std::string stored(const char* sql) { return rows(sql); }
    void reopen(long kind)
    {
        form->Form_Unload();
        form.reset();
        ASSERT_EQ(openPage(70, 1, kind), 0);
    }
    std::map<int, std::string> panel;
};

TEST_F(ASuiroForm, TheTitleNamesTheKind)
{
    const struct
    {
        long kind;
        const char* title;
    } cases[] = {{1, "水 路 工 出 来 形 管 理 表（用 水）"},
                 {3, "水 路 工 出 来 形 管 理 表（ほ場整備用水）"},
                 {6, "水 路 工 出 来 形 管 理 表（幹線排水）"}};
    long sysId = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        sheet(c.kind, ++sysId);
        ASSERT_EQ(openPage(sysId, 1, c.kind), 0);
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                  QString::fromUtf8(c.title));
        form->Form_Unload();
        form.reset();
    }
}

TEST_F(ASuiroForm, HeightsAndADistanceGiveTheFallAndTheGradient)
{
    sheet(1);
    ASSERT_EQ(openPage(70, 1, 1), 0);
    grid::Spread& st = g("sprJudanBody_0");
    grid::Spread& iv = g("sprJudanBody_1");
    enterCell(st, 1, 3, QStringLiteral("10.000"));
    enterCell(st, 2, 3, QStringLiteral("10.030"));
    enterCell(iv, 1, 1, QStringLiteral("10.000"));
    EXPECT_EQ(iv.cellText(1, 2), QStringLiteral("0.03"));
    EXPECT_EQ(iv.cellText(1, 3), QStringLiteral("1/333"));
    EXPECT_EQ(stored("SELECT 有効落差, 実測勾配 FROM T水路工縦断_BODY2 WHERE カウンタ=1"),
              "0.03|1/333");
    // A fall that rounds to 0.000 is level.
    enterCell(iv, 5, 1, QStringLiteral("10"));
    enterCell(iv, 5, 2, QStringLiteral("0.0004"));
    EXPECT_EQ(iv.cellText(5, 3), QStringLiteral("L"));
    // Falling heights.
    enterCell(st, 3, 3, QStringLiteral("10.000"));
    enterCell(iv, 3, 1, QStringLiteral("10"));
    EXPECT_EQ(iv.cellText(2, 2), QStringLiteral("-0.03"));
    EXPECT_EQ(iv.cellText(3, 3), QString()) << "no fall: station 4 has no height";
    // The station and the planned gradient as they are shown.
    enterCell(st, 1, 1, QStringLiteral("5"));
    EXPECT_EQ(st.cellText(1, 1), QStringLiteral("No.5"));
    enterCell(iv, 1, 4, QStringLiteral("300"));
    EXPECT_EQ(iv.cellText(1, 4), QStringLiteral("1/300"));

    reopen(1);
    grid::Spread& st2 = g("sprJudanBody_0");
    grid::Spread& iv2 = g("sprJudanBody_1");
    EXPECT_EQ(st2.cellText(1, 1), QStringLiteral("No.5"));
    EXPECT_EQ(iv2.cellText(1, 3), QStringLiteral("1/333"));
    EXPECT_EQ(iv2.cellText(5, 3), QStringLiteral("L"));
    EXPECT_EQ(iv2.cellText(2, 2), QStringLiteral("-0.03"));
    EXPECT_EQ(iv2.cellText(1, 4), QStringLiteral("1/300"));
    EXPECT_EQ(stored("SELECT 測点 FROM T水路工縦断_BODY1 WHERE カウンタ=1"), "No.5");
    EXPECT_TRUE(prompter.questions().empty());
}

// Delete left the falls and gradients of cleared heights as they were.
TEST_F(ASuiroForm, ClearingAHeightClearsWhatFollowsFromIt)
{
    sheet(1);
    ASSERT_EQ(openPage(70, 1, 1), 0);
    grid::Spread& st = g("sprJudanBody_0");
    grid::Spread& iv = g("sprJudanBody_1");
    enterCell(st, 1, 3, QStringLiteral("10.000"));
    enterCell(st, 2, 3, QStringLiteral("10.030"));
    enterCell(iv, 1, 1, QStringLiteral("10"));
    ASSERT_EQ(iv.cellText(1, 3), QStringLiteral("1/333"));
    st.setFocus();
    st.SetActiveCell(2, 3);
    press(st, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(iv.cellText(1, 2), QString());
    EXPECT_EQ(iv.cellText(1, 3), QString());
    EXPECT_EQ(stored("SELECT 実測敷高 Is Null, 有効落差 Is Null, 実測勾配 FROM T水路工縦断_BODY1 AS "
                     "A, T水路工縦断_BODY2 AS B WHERE A.カウンタ=2 AND B.カウンタ=1"),
              "1|1|");
}

// The height, its falls and the gradients are one change.
TEST_F(ASuiroForm, AFailingWriteKeepsHeightFallAndGradientTogether)
{
    sheet(1);
    ASSERT_EQ(openPage(70, 1, 1), 0);
    grid::Spread& st = g("sprJudanBody_0");
    grid::Spread& iv = g("sprJudanBody_1");
    enterCell(st, 1, 3, QStringLiteral("10.000"));
    enterCell(iv, 1, 1, QStringLiteral("10"));
    const std::string before = stored("SELECT * FROM T水路工縦断_BODY1") + "/" +
                               stored("SELECT * FROM T水路工縦断_BODY2");
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        Mod_DBIO::gAdoCon->failStatement(step);
        enterCell(st, 2, 3, QStringLiteral("10.030"));
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(stored("SELECT * FROM T水路工縦断_BODY1") + "/" +
                      stored("SELECT * FROM T水路工縦断_BODY2"),
                  before);
        EXPECT_EQ(st.cellText(2, 3), QString()) << "the grid shows what is stored";
        EXPECT_EQ(iv.cellText(1, 3), QString());
        ASSERT_NE(prompter.last(), nullptr);
        EXPECT_EQ(plain(prompter.last()->text), "更新に失敗しました");
    }
}

TEST_F(ASuiroForm, LengthItemsAreJudgedTotalledAndAppended)
{
    sheet(1);
    ASSERT_EQ(openPage(70, 1, 1), 0);
    grid::Spread& e = g("sprEntyoBody");
    EXPECT_EQ(e.MaxRows(), 1);
    enterCell(e, 8, 1, QStringLiteral("10"));
    EXPECT_EQ(e.MaxRows(), 2);
    EXPECT_EQ(e.cellText(0, 2), QStringLiteral("＊"));
    enterCell(e, 9, 1, QStringLiteral("9.75"));
    EXPECT_EQ(e.cellText(10, 1), QStringLiteral("-0.25"));
    EXPECT_EQ(fore(e, 10, 1), 255) << "−0.25 against −0.2";
    enterCell(e, 9, 1, QStringLiteral("9.85"));
    EXPECT_EQ(fore(e, 10, 1), 0);
    EXPECT_EQ(stored("SELECT カウンタ, 延長設計, 延長管理, 延長差 FROM T水路工延長_BODY ORDER BY "
                     "カウンタ"),
              "1|10|9.85|-0.15,2|||");
    emit e.evClick(9, 1);
    EXPECT_EQ(panel[3], "下限 = -0.2");
}

// Sizing the difference column by the row count cleared its formulas.
TEST_F(ASuiroForm, DifferencesStayWhenTheListGrowsPastTenRows)
{
    sheet(3);
    ASSERT_EQ(openPage(70, 1, 3), 0);
    grid::Spread& e = g("sprEntyoBody");
    for (long r = 1; r <= 11; ++r) {
        enterCell(e, 8, r, QStringLiteral("5"));
        enterCell(e, 9, r, QStringLiteral("4"));
    }
    EXPECT_EQ(e.MaxRows(), 12);
    EXPECT_DOUBLE_EQ(e.ColWidth(10), 7.0);
    for (long r = 1; r <= 11; ++r)
        EXPECT_EQ(e.cellText(10, r), QStringLiteral("-1")) << r;
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T水路工延長_BODY WHERE 延長差=-1"), "11");
    EXPECT_EQ(fore(e, 10, 1), 0) << "kind 3 judges no length";
}

TEST_F(ASuiroForm, CrossSectionDifferencesAreJudgedAgainstTheStoredLimits)
{
    sheet(5);
    exec("UPDATE T水路工横断_HEAD SET 規格値下限2=-2.5");
    ASSERT_EQ(openPage(70, 1, 5), 0);
    grid::Spread& o = g("sprOudanBody");
    const struct
    {
        long col;
        const char* value;
        long colour;
    } cases[] = {{8, "-20", 0}, {8, "-20.5", 255}, {8, "35", 0},
                 {11, "-2.5", 0}, {11, "-2.6", 255}}; // the limit −2.5 is not rounded
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        enterCell(o, c.col, 1, QString::fromUtf8(c.value));
        EXPECT_EQ(fore(o, c.col, 1), c.colour);
    }
    emit o.evClick(6, 1);
    EXPECT_EQ(panel[1], "単位：㎜");
    EXPECT_EQ(panel[3], "下限 = -20");
    reopen(5);
    EXPECT_EQ(fore(g("sprOudanBody"), 11, 1), 255);
}

// Whole-row Delete removed fixed rows that nothing makes again.
TEST_F(ASuiroForm, WholeCrossSectionRowsAreClearedNotRemoved)
{
    sheet(5);
    ASSERT_EQ(openPage(70, 1, 5), 0);
    grid::Spread& o = g("sprOudanBody");
    enterCell(o, 6, 2, QStringLiteral("100"));
    enterCell(o, 5, 3, QStringLiteral("20.0"));
    o.setFocus();
    o.SetSelection(-1, 2, -1, 3);
    ASSERT_TRUE(o.IsWholeRowBlock());
    press(o, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T水路工横断_BODY"), "13");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T水路工横断_BODY WHERE 設計値1 Is Not Null OR "
                     "追加距離<>''"),
              "0");
    EXPECT_EQ(o.MaxRows(), 13);
}

TEST_F(ASuiroForm, KindsOneAndTwoNeedTheirLengthReferenceValue)
{
    sheet(1);
    exec("DELETE FROM MT基準値 WHERE 項目='用水延長'");
    EXPECT_EQ(openPage(70, 1, 1), 1);
    EXPECT_TRUE(prompter.questions().empty());
    form.reset();
    sheet(3, 71);
    EXPECT_EQ(openPage(71, 1, 3), 0);
}

} // namespace

namespace {

TEST_F(ASuiroForm, AWorkKindBringsItsSymbolAndCodeIntoTheLegend)
{
    sheet(3);
    ASSERT_EQ(openPage(70, 1, 3), 0);
    grid::Spread& e = g("sprEntyoBody");
    const struct
    {
        long row;
        const char* kind;
        const char* measured;
    } rowsTyped[] = {{1, "管水路", "5"}, {2, "現場打ち開渠", "3"}, {3, "管水路", "2"}};
    for (const auto& r : rowsTyped) {
        enterCell(e, 5, r.row, QString::fromUtf8(r.kind));
        enterCell(e, 9, r.row, QString::fromUtf8(r.measured));
    }
    EXPECT_EQ(stored("SELECT 工種コード, 記号 FROM T水路工延長_BODY ORDER BY カウンタ"),
              "4|Ｐ,1|Ａ,4|Ｐ,|");
    grid::Spread& legend = g("sprHanrei");
    // By code: 現場打ち開渠 (1) first, one pair per kind.
    EXPECT_EQ(legend.cellText(1, 1), QStringLiteral("現場打ち開渠"));
    EXPECT_EQ(legend.cellText(2, 1), QStringLiteral("Ａ"));
    EXPECT_EQ(legend.cellText(3, 1), QStringLiteral("管水路"));
    EXPECT_EQ(legend.cellText(5, 1), QString());
    EXPECT_EQ(g("sprSum").cellText(2, 1), QStringLiteral("10"));
    // The difference and the totals show the two decimals of the lengths.
    enterCell(e, 8, 1, QStringLiteral("4.5"));
    auto shown = [](grid::Spread& s, long col, long row) {
        return s.model()
            ->data(s.model()->index(int(row - 1), int(col - 1)), Qt::DisplayRole)
            .toString();
    };
    EXPECT_EQ(shown(e, 10, 1), QStringLiteral("0.50"));
    EXPECT_EQ(stored("SELECT 延長差 FROM T水路工延長_BODY WHERE カウンタ=1"), "0.5");
    const char* totals[] = {"4.50", "10.00", "5.50"};
    for (long c = 1; c <= 3; ++c)
        EXPECT_EQ(shown(g("sprSum"), c, 1), QString::fromLatin1(totals[c - 1])) << "total " << c;
    auto* pic = form->findChild<QLabel*>(QStringLiteral("picHusetu"));
    ASSERT_FALSE(pic->pixmap().isNull());
    EXPECT_EQ(pic->pixmap().size(), pic->contentsRect().size());
}

// A kind typed rather than picked from the list: code 0 and no symbol are
// stored; the legend lists it by its name after the list's kinds, and the
// laying diagram draws its box in the place of its row, showing the name.
TEST_F(ASuiroForm, ATypedKindIsListedAndDrawnUnderItsName)
{
    sheet(3);
    ASSERT_EQ(openPage(70, 1, 3), 0);
    grid::Spread& e = g("sprEntyoBody");
    enterCell(e, 5, 1, QStringLiteral("石積水路"));
    enterCell(e, 9, 1, QStringLiteral("5"));
    enterCell(e, 5, 2, QStringLiteral("管水路"));
    enterCell(e, 9, 2, QStringLiteral("3"));
    EXPECT_EQ(stored("SELECT 工種コード, 工種名, 記号 FROM T水路工延長_BODY ORDER BY カウンタ"),
              "0|石積水路|,4|管水路|Ｐ,||");
    grid::Spread& legend = g("sprHanrei");
    EXPECT_EQ(legend.cellText(1, 1), QStringLiteral("管水路"));
    EXPECT_EQ(legend.cellText(2, 1), QStringLiteral("Ｐ"));
    EXPECT_EQ(legend.cellText(3, 1), QStringLiteral("石積水路"));
    EXPECT_EQ(legend.cellText(4, 1), QString());
    auto* pic = form->findChild<QLabel*>(QStringLiteral("picHusetu"));
    const QImage shown = pic->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // The diagram fills the box inside its border.
    const QSize room = pic->contentsRect().size();
    const QImage expected =
        channel::paintLayingDiagram(QSizeF(room.width() * 15.0, room.height() * 15.0), room,
                                    {{QString(), 5, false, QStringLiteral("石積水路")},
                                     {QStringLiteral("Ｐ"), 3, false, QStringLiteral("管水路")}},
                                    8, 2);
    EXPECT_EQ(shown, expected);
    // The name is inked inside box 1, in the strip's rows.
    const double u = room.height() / 3.0;
    bool ink = false;
    for (int y = int(u) + 2; y < int(2 * u) - 1; ++y)
        for (int x = int(u) + 3; x < int(6 * u) - 3; ++x)
            ink = ink || qGray(shown.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
    // The same page printed: its diagram shows the name too.
    channel::StoredDiagram printed;
    ASSERT_EQ(channel::gfReadSuiroZu(printed, {70, 1, 3}), 0);
    ASSERT_EQ(printed.items.size(), 2u);
    EXPECT_EQ(channel::diagramLabel(printed.items[0]), QStringLiteral("石積水路"));
    EXPECT_DOUBLE_EQ(printed.total, 8);
}

} // namespace

namespace {

// Eight kinds in the legend, the longest name of the list among them: each
// name reads whole, wrapped down the legend's row, and all eight pairs show
// without a scroll bar.
TEST_F(ASuiroForm, TheLegendShowsEightKindsByTheirWholeNames)
{
    sheet(3);
    ASSERT_EQ(openPage(70, 1, 3), 0);
    grid::Spread& e = g("sprEntyoBody");
    const char* kinds[] = {"現場打ち開渠", "Ｕ字溝開渠", "柵渠",   "管水路",
                           "ボックスカルバート", "落差工",     "分水工", "集水桝"};
    long row = 1;
    for (const char* kind : kinds) {
        enterCell(e, 5, row, QString::fromUtf8(kind));
        enterCell(e, 9, row, QStringLiteral("2"));
        ++row;
    }
    grid::Spread& legend = g("sprHanrei");
    for (long pair = 0; pair < 8; ++pair)
        EXPECT_FALSE(legend.cellText(2 * pair + 1, 1).isEmpty()) << "pair " << pair + 1;
    EXPECT_EQ(legend.cellText(9, 1), QStringLiteral("ボックスカルバート"));
    std::vector<std::string> findings;
    for (const layoutcheck::Finding& f : layoutcheck::check(*form))
        if (f.control.find("sprHanrei") != std::string::npos)
            findings.push_back(f.line());
    EXPECT_TRUE(findings.empty()) << ::testing::PrintToString(findings);
}

} // namespace

namespace {

// A length row's kind and type print in the summary's block once the row
// holds a length, and its kind also in the legend once it holds a measured
// one: a kind or type typed with keys tells at its cell exactly when the
// printed page cuts it, as every other cell does. Before, these two
// columns printed cut without a word.
TEST_F(ASuiroForm, AKindOrTypeThePageCutsIsToldAtItsCellOnceItsRowHoldsALength)
{
    sheet(1);
    ASSERT_EQ(openPage(70, 1, 1), 0);
    grid::Spread& e = g("sprEntyoBody");
    struct Row
    {
        const char* name;
        long col;      // 5 the kind, 6 the type
        QString text;
        const char* kind;     // typed into the kind first for a type ("" none)
        const char* design;   // the row's lengths, typed first ("" none)
        const char* measured;
        bool cut;             // the page cuts it
    };
    const Row rows[] = {
        {"a long kind, no length", 5, QStringLiteral("鉄筋コンクリート製三面水路用特殊側溝工甲"), "", "", "", false},
        {"a long kind, a design length", 5, QStringLiteral("鉄筋コンクリート製三面水路用特殊側溝工乙"), "", "10", "", true},
        {"a kind the block holds, a design length", 5, QStringLiteral("コンクリート三面水路甲"), "", "10", "", false},
        {"a kind the legend cuts, a measured length", 5, QStringLiteral("コンクリート三面水路乙"), "", "", "9.9", true},
        {"a long type", 6, QStringLiteral("ＢＦ３００×３００×２０００特殊型甲"), "側溝甲", "10", "", true},
        {"a short type", 6, QStringLiteral("BF300"), "側溝乙", "10", "", false},
        {"a long type without a kind", 6, QStringLiteral("ＢＦ３００×３００×２０００特殊型乙"), "", "10", "", false},
    };
    const QString message = family::printCutMessage();
    std::vector<QString> tips;
    long r = 0;
    for (const Row& row : rows) {
        ++r;
        if (*row.kind)
            enterCell(e, 5, r, QString::fromUtf8(row.kind));
        if (*row.design)
            enterCell(e, 8, r, QString::fromLatin1(row.design));
        if (*row.measured)
            enterCell(e, 9, r, QString::fromLatin1(row.measured));
        // A tip told before is marked, so that only what the keys tell is read.
        QToolTip::showText(QPoint(0, 0), QStringLiteral("-"));
        e.setFocus();
        e.SetActiveCell(row.col, r);
        typeKeys(e, row.text);
        QApplication::processEvents();
        tips.push_back(QToolTip::isVisible() ? QToolTip::text() : QString());
        press(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(e.cellText(row.col, r), row.text) << row.name;
    }
    rptASuiro page;
    ASSERT_FALSE(writePdf(page, 70, 1, QStringLiteral("A070-cuts"), nullptr, 1).isEmpty());
    const std::vector<report::PageFinding> findings = report::checkPages(page.pages());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const bool pageCuts = std::any_of(findings.begin(), findings.end(), [&](const report::PageFinding& f) {
            return f.text == row.text && f.what == QStringLiteral("is cut to fit its box");
        });
        EXPECT_EQ(pageCuts, row.cut) << "the page";
        EXPECT_EQ(tips[i].contains(message), pageCuts) << "typed tip: " << tips[i].toStdString();
    }
    QToolTip::hideText();
}

} // namespace
