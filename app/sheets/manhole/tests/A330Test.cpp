// Sheet A330: records and the entry form typed as a user types (totals per
// size class stored with every change, checked against an independent
// recomputation in Python).

#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "ado/Connection.h"
#include "grid/Spread.h"
#include "sheets/manhole/A330/frmA330.h"
#include "sheets/manhole/A330/modA330.h"
#include "sheets/manhole/A330/rptA330.h"
#include "report/PageCheck.h"
#include "report/ReportControl.h"

#include <QApplication>
#include <QTemporaryDir>
#include <tuple>
#include <QComboBox>
#include <QProcess>
#include <random>

using namespace sheettest;

namespace {

class A330Form : public FormData<frmA330>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        treeRow(130, 33, 1);
        ASSERT_EQ(modA330::gfCreateSheet(130, 1, 0), 0);
    }
    grid::Spread& grid() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody")); }
    void enter(long col, long row, const QString& text) { enterCell(grid(), col, row, text); }
    void pick(long col, long row, int index) { pickItem(grid(), col, row, index); }
    std::string foot(const std::string& columns, long sysId = 130)
    {
        return rows("SELECT " + columns + " FROM T塩化ビニル_FOOT WHERE 管理番号 = " +
                    std::to_string(sysId));
    }
};

TEST_F(A330Form, NewSheetRecords)
{
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T塩化ビニル_BODY WHERE 管理番号 = 130 AND 規格 = '' AND "
                   "人孔番号 IS NULL AND 立上管3 IS NULL"),
              "15");
    EXPECT_EQ(foot("COUNT(*)"), "1");
    EXPECT_EQ(foot("合計1 IS NULL AND 立上管3計算計 IS NULL"), "1");
    for (int n = 1; n <= 1 + 15 + 1; ++n) {
        Mod_DBIO::gAdoCon->failStatement(n);
        EXPECT_NE(modA330::gfCreateSheet(131, 1, 0), 0);
        Mod_DBIO::gAdoCon->failStatement(0);
        EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM T塩化ビニル_HEAD WHERE 管理番号 = 131) + "
                       "(SELECT COUNT(*) FROM T塩化ビニル_BODY WHERE 管理番号 = 131) + (SELECT "
                       "COUNT(*) FROM T塩化ビニル_FOOT WHERE 管理番号 = 131)"),
                  "0")
            << n;
    }
}

TEST_F(A330Form, RisersAndCoversAsTyped)
{
    ASSERT_EQ(openPage(130, 1), 0);
    const char* risers[] = {"1.0", "1.5", "2.0", "2.01"};
    for (int r = 1; r <= 4; ++r)
        enter(16, r, QString::fromUtf8(risers[r - 1]));
    EXPECT_EQ(foot("CAST(範囲1_1計 AS INTEGER) || '/' || CAST(範囲2_1計 AS INTEGER) || '/' || "
                   "CAST(範囲3_1計 AS INTEGER) || '/' || CAST(範囲4_1計 AS INTEGER) || '/' || "
                   "CAST(桝設置工1計 AS INTEGER)"),
              "1/1/1/1/4");
    EXPECT_EQ(foot("ROUND(直管1計, 6) || '/' || ROUND(立上管1計, 6) || '/' || 立上管1計算計"),
              "6.51/6.51/1.6275");
    // Covers of size class 1: running totals round halves to even.
    pick(5, 6, 0);
    pick(5, 7, 0);
    enter(7, 6, QStringLiteral("1"));
    EXPECT_EQ(foot("CAST(合計1 AS INTEGER) || '/' || CAST(鉄蓋1計 AS INTEGER)"), "2/1");
    // A row without a size class counts nowhere.
    enter(7, 8, QStringLiteral("2"));
    EXPECT_EQ(foot("CAST(鉄蓋1計 AS INTEGER)"), "1");
    pick(5, 8, 1);
    EXPECT_EQ(foot("CAST(合計2 AS INTEGER) || '/' || CAST(鉄蓋2計 AS INTEGER)"), "1/2");
    // 起点1: a total of 0 is stored as Null.
    enter(12, 1, QStringLiteral("1"));
    EXPECT_EQ(foot("CAST(起点1計 AS INTEGER)"), "1");
    enter(12, 2, QStringLiteral("-1"));
    EXPECT_EQ(foot("起点1計 IS NULL"), "1");
    EXPECT_TRUE(prompter.questions().empty());
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA330.png"));
}

TEST_F(A330Form, RandomPagesAgreeWithAnIndependentRecomputation)
{
    std::mt19937 rng(20261213);
    auto among = [&](int n) { return int(rng() % unsigned(n)); };
    QStringList ids;
    for (int page = 0; page < 50; ++page) {
        const long sysId = 400 + page;
        treeRow(sysId, 33, 1);
        ASSERT_EQ(modA330::gfCreateSheet(sysId, 1, 0), 0);
        ASSERT_EQ(openPage(sysId, 1), 0);
        for (int edit = 0; edit < 8; ++edit) {
            const long row = 1 + among(15);
            switch (among(4)) {
            case 0:
                pick(5, row, among(3));
                break;
            case 1:
                enter(7 + among(2), row, QString::number(among(5)));
                break;
            case 2: {
                const long risers[3] = {16, 25, 34};
                enter(risers[among(3)], row, QString::number(among(300) / 100.0, 'f', 2));
                break;
            }
            default:
                enter(9 + among(7), row, QString::number(among(7) - 2));
                break;
            }
        }
        form->Form_Unload();
        form.reset();
        ids << QString::number(sysId);
    }
    EXPECT_EQ(rows("PRAGMA integrity_check"), "ok");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             QStringList{QStringLiteral(VELKAN_TEST_DATA "/check_chamber.py"),
                         QString::fromStdString(file.string())} +
                 ids);
    ASSERT_TRUE(py.waitForFinished(60000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardOutput().toStdString()
                                << py.readAllStandardError().toStdString();
}

// The words of page 1 that a horizontal rule touches from above or below
// as a reader sees the page drawn at 400 dpi: no clear pixel row between
// the rule and the glyphs, within the middle of the word's width.
QStringList wordsTouchedByRules(const QString& pdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("400"),
                                         QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-gray"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, base});
    const QImage img =
        QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    const double px = 400.0 / 72.0;
    EXPECT_FALSE(img.isNull()) << "the page drawn";
    QStringList touched;
    for (const auto& w : pdfWords(pdf)) {
        const int x0 = int(w.box.left() * px + 0.2 * w.box.width() * px);
        const int x1 = int(w.box.right() * px - 0.2 * w.box.width() * px);
        const int top = int(w.box.top() * px), bottom = int(w.box.bottom() * px);
        const int reach = int(0.3 * w.box.height() * px), mid = (top + bottom) / 2;
        if (x1 <= x0 || top - reach < 0 || bottom + reach >= img.height())
            continue;
        auto dark = [&](int y, int a, int b) {
            int n = 0;
            for (int x = std::max(a, 0); x <= std::min(b, img.width() - 1); ++x)
                n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        // A rule runs on past the word on both sides; a stroke of a glyph
        // above or below does not.
        const int l = int((w.box.left() - 0.25 * w.box.height()) * px);
        const int r = int((w.box.right() + 0.25 * w.box.height()) * px);
        auto ruleRow = [&](int y) { return dark(y, l, r) >= 0.95 * (r - l + 1); };
        // From each rule near the word's top or bottom towards its middle.
        for (const auto& [from, to, step] : {std::tuple{top - reach, mid, 1},
                                             std::tuple{bottom + reach, mid, -1}}) {
            int y = from;
            while (y != to && !ruleRow(y))
                y += step;
            if (y == to)
                continue;
            while (y != to && ruleRow(y))
                y += step;
            bool clear = false;
            for (; y != to && !clear; y += step)
                clear = dark(y, x0, x1) == 0;
            if (!clear)
                touched << w.text;
        }
    }
    return touched;
}

class A330Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow(140, 33, 1);
        ASSERT_EQ(modA330::gfCreateSheet(140, 1, 0), 0);
    }
};

TEST_F(A330Report, OnePageOfFifteenRowsAndTheStoredTotals)
{
    exec("UPDATE T塩化ビニル_HEAD SET 測定者 = 'O''Neil'");
    exec("UPDATE T塩化ビニル_BODY SET 人孔番号 = 'M' || カウンタ, 規格 = '150-300', 人孔深 = 1.2, "
         "鉄蓋 = 1, 立上管1 = 1.6275 WHERE カウンタ <= 4");
    exec("UPDATE T塩化ビニル_FOOT SET 合計1 = 4, 鉄蓋1計 = 4, 立上管1計 = 6.51, 立上管1計算計 = "
         "1.6275, 直管1計 = 6.51, 範囲3_1計 = 4, 桝設置工1計 = 4");
    rptA330 r;
    const QString pdf = writePdf(r, 140, 1, QStringLiteral("桝"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("A330.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_EQ(pdfPages(pdf), 1) << "the sections fit one A4 landscape page";
    QString text = pdfText(pdf);
    text.remove(QLatin1Char(' '));
    for (const char* s : {"塩化ビニル製特殊桝計算書", "O'Neil", "M1", "M4", "1.20", "1.63", "6.51",
                          "/4.0", "本", "株式会社ソノハ建設"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // Classes without a riser show a bare 0 and no pipe count.
    EXPECT_FALSE(r.control<report::Label>(QStringLiteral("lblHon2"))->Visible);
    EXPECT_TRUE(r.control<report::Label>(QStringLiteral("lblHon1"))->Visible);
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f立上管2計"))->displayText(),
              QStringLiteral("0"));
    int printed = 0;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op))
            printed += t->text.startsWith(QLatin1Char('M'));
    EXPECT_EQ(printed, 4);
    // Each size row's count and "ヶ所" whole inside the footer's size column
    // (838 to 1383 twips, the left margin 160), in the layout's 7 points;
    // nothing on the page cut or covered.
    int sizeRows = 0;
    for (const auto& w : pdfWords(pdf))
        if (w.text.endsWith(QStringLiteral("ヶ所")) && w.box.left() < (1383 + 160) / 20.0) {
            ++sizeRows;
            EXPECT_GE(w.box.left(), (838 + 160) / 20.0) << w.text.toStdString();
            EXPECT_LE(w.box.right(), (1383 + 160) / 20.0) << w.text.toStdString();
            EXPECT_NEAR(w.box.width() / (w.text.size() - 0.5 * (w.text.size() - 2)), 7, 0.5)
                << "two full-width characters at 7 pt, the count half-width";
        }
    EXPECT_EQ(sizeRows, 3);
    expectPagesWhole(r.pages());
    // The group captions of the head and the footer and the footer's two
    // blocks under each size class stand free of the column rules.
    const QStringList struck = wordsStruckOut(pdf, r.pages().at(0));
    EXPECT_TRUE(struck.isEmpty()) << struck.join(QLatin1Char('\n')).toStdString();
    // Nor does a rule touch a caption: the units under the footer's shared
    // junction caption stand clear of the rule that closes it.
    const QStringList touched = wordsTouchedByRules(pdf);
    EXPECT_TRUE(touched.isEmpty()) << touched.join(QLatin1Char(' ')).toStdString();
    const auto words = pdfWords(pdf);
    auto count = [&](const QString& s) {
        return std::count_if(words.begin(), words.end(),
                             [&](const auto& w) { return typedSigns(w.text) == s; });
    };
    for (const char* s : {"φ150-300", "φ200-300", "φ250-300", "桝設置工", "立上管(直管)"})
        EXPECT_EQ(count(QString::fromUtf8(s)), QString::fromUtf8(s).startsWith(QStringLiteral("φ")) ? 2 : 3)
            << s;
    EXPECT_GE(count(QStringLiteral("φ300")), 6 + 2) << "over the risers, and under the covers";
    // Under 鉄蓋 and 内蓋 in the head the unit stands above the second
    // caption (columns 1995-2458 and 2458-2921, the left margin 160).
    for (const auto& [left, second] : {std::pair{1995.0, QStringLiteral("T-14")},
                                       std::pair{2458.0, QStringLiteral("φ300")}}) {
        double unitTop = -1, secondTop = -1;
        for (const auto& w : words) {
            const double x = w.box.center().x() * 20 - 160;
            if (x < left || x > left + 463 || w.box.top() * 20 > 320 + 2265)
                continue;
            if (w.text == QStringLiteral("(個)"))
                unitTop = w.box.top();
            if (typedSigns(w.text) == second && secondTop < 0)
                secondTop = w.box.top();
        }
        EXPECT_GT(unitTop, 0) << second.toStdString();
        EXPECT_GT(secondTop, unitTop) << second.toStdString();
    }
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        pdfPage1(pdf).save(QString::fromLocal8Bit(shots) + QStringLiteral("/A330.png"));
}

// A page whose totals row is missing is not printed (1), as one without its
// head row; a page without rows prints its blank table.
TEST_F(A330Report, MissingRowsPrintNothing)
{
    const struct
    {
        const char* remove;
        long status;
        bool output;
    } cases[] = {{"DELETE FROM T塩化ビニル_BODY", 0, true},
                 {"DELETE FROM T塩化ビニル_FOOT", 1, false},
                 {"DELETE FROM T塩化ビニル_HEAD", 1, false}};
    for (const auto& c : cases) {
        exec(c.remove);
        rptA330 r;
        long status = -1;
        const QString pdf = writePdf(r, 140, 1, QStringLiteral("無"), &status);
        EXPECT_EQ(status, c.status) << c.remove;
        EXPECT_EQ(!pdf.isEmpty(), c.output) << c.remove;
    }
}

} // namespace
