// The Schmidt-hammer sheet: its records, the strength estimate, the entry
// form driven as a user drives it (offscreen: readings, angle, photo, the
// store-and-evaluate under failing statements) and the printed page.

#include "PhotoSamples.h"
#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/ReportControl.h"
#include "sheets/concrete/A220/frmA220.h"
#include "sheets/concrete/A220/modA220.h"
#include "sheets/concrete/A220/modA220Check.h"
#include "sheets/concrete/A220/rptA220.h"
#include "sketch/ImageBox.h"

#include <QApplication>
#include <algorithm>
#include <QLineF>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace sheettest;

namespace {

void treeRow220(SheetData& t, long sysId)
{
    (void)t;
    ASSERT_EQ(Mod_DBIO::gfExecuteSQL("INSERT INTO Tレポートツリー (管理番号, 発注先区分, 事業番号, "
                                     "工事番号, 様式番号, 様式枝番号, ページ番号) VALUES (" +
                                         std::to_string(sysId) + ", 1, 1, 1, 22, 0, 1)",
                                     Mod_DBIO::gAdoCon),
              0);
}

class A220Data : public SheetData
{
protected:
    void SetUp() override
    {
        SheetData::SetUp();
        treeRow220(*this, 220);
    }
};

TEST_F(A220Data, CreateWritesTheHeadAndTwentyReadings)
{
    ASSERT_EQ(modA220::gfCreateSheet(220, 1, 0), 0);
    EXPECT_EQ(count("Tシュミット_HEAD", "管理番号=220 AND 試験日 IS NOT NULL AND 写真 IS NULL"), 1);
    EXPECT_EQ(rows("SELECT MIN(カウンタ), MAX(カウンタ), COUNT(測定) FROM Tシュミット_BODY"),
              "1|20|0");
    // A sheet that exists is not made twice, and nothing of it changes.
    EXPECT_NE(modA220::gfCreateSheet(220, 1, 0), 0);
    EXPECT_EQ(count("Tシュミット_BODY", "1=1"), 20);
    ASSERT_EQ(modA220::gfAddPage(220, 2, 0), 0);
    ASSERT_EQ(modA220::gfDeleteSheet(220, 1, 0), 0);
    EXPECT_EQ(rows("SELECT DISTINCT ページ番号 FROM Tシュミット_BODY"), "2");
}

TEST_F(A220Data, AdoptionTakesTheClosestBelowTwentyPerCent)
{
    ASSERT_EQ(modA220::gfCreateSheet(220, 1, 0), 0);
    const SheetKey key{220, 1, 0};
    // A mean of 30: 36 deviates by exactly 0.2 and is never adopted; 24
    // and 36 are tied; 33 and 27 tie at 0.1, the lower カウンタ first.
    const long readings[6] = {36, 33, 27, 30, 24, 31};
    for (int c = 0; c < 6; ++c)
        exec(modA220::gfGetSqlSokuteiUpdate(key, vb::Variant(std::to_string(readings[c])), c + 1));
    exec(modA220::gfGetSqlHensaUpdate(key, 30));
    exec(modA220::gfGetSqlSaiyoUpdate(key, 3));
    EXPECT_EQ(rows("SELECT カウンタ FROM Tシュミット_BODY WHERE 採用 = -1 ORDER BY カウンタ"),
              "2,4,6");
    EXPECT_EQ(rows("SELECT 結果 = ' ' FROM Tシュミット_BODY WHERE カウンタ = 3"), "1");
    // Fewer qualify than asked for: all that qualify, never the two at ±20 %.
    exec(modA220::gfGetSqlHensaUpdate(key, 30));
    exec(modA220::gfGetSqlSaiyoUpdate(key, 5));
    EXPECT_EQ(rows("SELECT カウンタ FROM Tシュミット_BODY WHERE 結果 = 'OK' ORDER BY カウンタ"),
              "2,3,4,6");
    // A mean of 0 makes every deviation Null and adopts nothing.
    exec(modA220::gfGetSqlHensaUpdate(key, 0));
    exec(modA220::gfGetSqlSaiyoUpdate(key, 10));
    EXPECT_EQ(count("Tシュミット_BODY", "偏差 IS NOT NULL OR 採用 = -1"), 0);
    // Texts that are no number store Null; halves go to the even number.
    exec(modA220::gfGetSqlSokuteiUpdate(key, vb::Variant(std::string("abc")), 1));
    exec(modA220::gfGetSqlSokuteiUpdate(key, vb::Variant(std::string("34.5")), 2));
    EXPECT_EQ(rows("SELECT 測定 FROM Tシュミット_BODY WHERE カウンタ <= 2 ORDER BY カウンタ"), ",34");
}

TEST(A220Check, EstimateByAngle)
{
    struct Row
    {
        const char* angle;
        double r;
        double expected;
    } rows[] = {{"±0", 30, 20},  {"±0", 35, 27},  {"-90", 40, 39},   {"+90", 40, 29},
                {"", 40, 46},    {"-45", 35.6, 31}, {"±0", 10, -2},   {"±0", 36.25, 29},
                {"＋90", 40, 46}, {"+90 ", 40, 46}};
    for (const Row& r : rows)
        EXPECT_EQ(modA220Check::gfCalcSchmidtKyodo(r.angle, r.r), r.expected)
            << r.angle << " " << r.r;
}

class A220Form : public FormData<frmA220>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        phototest::useConverter();
        treeRow220(*this, 220);
        ASSERT_EQ(modA220::gfCreateSheet(220, 1, 0), 0);
    }
    template <class T> T* child(const QString& name) { return form->findChild<T*>(name); }
    grid::Spread& grid(int i) { return *child<grid::Spread>(QStringLiteral("sprBody_%1").arg(i)); }
    QString box(const char* name) { return child<QLineEdit>(QString::fromUtf8(name))->text(); }
    void reading(long n, const QString& text)
    {
        enterCell(grid(int((n - 1) / 10)), (n - 1) % 10 + 1, 1, text);
    }
    void chooseAngle(const QString& angle)
    {
        auto* combo = child<QComboBox>(QStringLiteral("cboAngle"));
        const int index = combo->findText(angle);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
    }
    std::string page() { return rows("SELECT 測定, 偏差, 採用, 結果 FROM Tシュミット_BODY ORDER BY カウンタ"); }
};

TEST_F(A220Form, NineteenReadingsOf35AndOneOf60)
{
    ASSERT_EQ(openPage(220, 1), 0);
    EXPECT_EQ(box("imnumSanko"), QStringLiteral("0"));
    for (long n = 1; n <= 19; ++n)
        reading(n, QStringLiteral("35"));
    reading(20, QStringLiteral("60"));
    chooseAngle(QStringLiteral("±0"));
    EXPECT_EQ(box("imnumSanko"), QStringLiteral("29"));
    EXPECT_EQ(box("imnumCnt_0"), QStringLiteral("20"));
    EXPECT_EQ(box("imtxtSiki_0"), QStringLiteral("725／20"));
    EXPECT_EQ(box("imtxtAve_0"), QStringLiteral("36.25"));
    EXPECT_EQ(rows("SELECT カウンタ FROM Tシュミット_BODY WHERE 結果 = 'OK' ORDER BY カウンタ"),
              "1,2,3,4,5,6,7,8,9,10");
    EXPECT_EQ(box("imtxtSiki_1"), QStringLiteral("350／10"));
    EXPECT_EQ(grid(1).cellText(10, 3), QStringLiteral("65.5%"));
    EXPECT_EQ(grid(1).cellText(10, 4).trimmed(), QString());
    // The angle is stored as it is chosen, not only when the form closes.
    EXPECT_EQ(rows("SELECT 傾斜角度, 測定数, 測定値合計 FROM Tシュミット_HEAD"), "±0|20|725");
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA220.png"));
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(220, 1), 0);
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cboAngle"))->currentText(), QStringLiteral("±0"));
    EXPECT_EQ(box("imnumSanko"), QStringLiteral("29"));
    EXPECT_EQ(grid(0).cellText(1, 1), QStringLiteral("35"));
}

// Twenty readings typed one after another, each ended with Enter alone:
// reading 10 goes on to reading 11 and every reading is kept. With Enter
// set to stay, the cursor stays on reading 10.
TEST_F(A220Form, TwentyReadingsTypedWithEnterAloneAreAllKept)
{
    const int savedMode = Mod_Main::gEnterMode;
    for (const int mode : {5, 2}) {
        SCOPED_TRACE(mode);
        Mod_Main::gEnterMode = mode;
        ASSERT_EQ(openPage(220, 1), 0);
        form->show();
        grid(0).setFocus();
        grid(0).SetActiveCell(1, 1);
        QApplication::processEvents();
        for (long n = 1; n <= 20; ++n) {
            const int i = int((n - 1) / 10);
            ASSERT_TRUE(grid(i).hasFocus() || grid(i).isAncestorOf(QApplication::focusWidget()))
                << "reading " << n << " has the keyboard";
            ASSERT_EQ(grid(i).ActiveCol(), (n - 1) % 10 + 1) << "reading " << n;
            typeKeys(grid(i), n == 20 ? QStringLiteral("60") : QStringLiteral("35"));
            press(grid(i), Qt::Key_Return);
            QApplication::processEvents();
        }
        chooseAngle(QStringLiteral("±0"));
        EXPECT_EQ(box("imnumCnt_0"), QStringLiteral("20"));
        EXPECT_EQ(box("imnumSanko"), QStringLiteral("29"));
        EXPECT_EQ(rows("SELECT COUNT(*) FROM Tシュミット_BODY WHERE 測定 IS NOT NULL"), "20");
        form->Form_Unload();
        form.reset();
        exec("UPDATE Tシュミット_BODY SET 測定 = NULL");
    }
    Mod_Main::gEnterMode = 0;
    ASSERT_EQ(openPage(220, 1), 0);
    form->show();
    enterCell(grid(0), 10, 1, QStringLiteral("35"));
    EXPECT_EQ(grid(0).ActiveCol(), 10) << "Enter set to stay";
    EXPECT_EQ(grid(0).cellText(10, 1), QStringLiteral("35"));
    Mod_Main::gEnterMode = savedMode;
}

// The two reading grids are one row of twenty readings to the keys, and
// Enter walks the head from the angle to the first reading.
TEST_F(A220Form, KeysCrossBetweenTheReadingGridsAndThroughTheHead)
{
    ASSERT_EQ(openPage(220, 1), 0);
    form->show();
    const struct
    {
        const char* name;
        int grid;
        long col;
        int key;
        int toGrid;
        long toCol;
    } cases[] = {{"Enter on reading 10", 0, 10, Qt::Key_Return, 1, 1},
                 {"Right on reading 10", 0, 10, Qt::Key_Right, 1, 1},
                 {"Left on reading 11", 1, 1, Qt::Key_Left, 0, 10},
                 {"Up in the second grid", 1, 4, Qt::Key_Up, 0, 4},
                 {"Down in the first grid", 0, 7, Qt::Key_Down, 1, 7},
                 {"Down in the second grid", 1, 7, Qt::Key_Down, 1, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grid(c.grid).setFocus();
        grid(c.grid).SetActiveCell(c.col, 1);
        QApplication::processEvents();
        press(grid(c.grid), c.key);
        QApplication::processEvents();
        EXPECT_TRUE(grid(c.toGrid).isAncestorOf(QApplication::focusWidget()));
        EXPECT_EQ(grid(c.toGrid).ActiveCol(), c.toCol);
        EXPECT_EQ(grid(c.toGrid).ActiveRow(), 1);
    }
    child<QWidget>(QStringLiteral("cboAngle"))->setFocus();
    QApplication::processEvents();
    for (const char* next : {"dbcSokutei", "txtSiken", "txtDasin", "cboZairei", "sprBody_0"}) {
        pressOn(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        QWidget* want = child<QWidget>(QString::fromUtf8(next));
        EXPECT_TRUE(want == QApplication::focusWidget() || want->isAncestorOf(QApplication::focusWidget()))
            << "Enter goes on to " << next;
    }
}

TEST_F(A220Form, TypedHalvesAndTextsAreStoredAsWholeNumbersOrNothing)
{
    ASSERT_EQ(openPage(220, 1), 0);
    reading(1, QStringLiteral("35.5"));
    reading(2, QStringLiteral("abc"));
    EXPECT_EQ(rows("SELECT 測定 FROM Tシュミット_BODY WHERE カウンタ <= 2 ORDER BY カウンタ"), "36,");
    EXPECT_EQ(grid(0).cellText(2, 1), QString());
    EXPECT_EQ(box("imnumCnt_0"), QStringLiteral("1"));
}

// Whichever statement of a store fails, the page stays as stored, the grid
// shows it again and the head's counts are those of the stored readings.
TEST_F(A220Form, AFailingStepLeavesThePageAsStored)
{
    ASSERT_EQ(openPage(220, 1), 0);
    reading(1, QStringLiteral("30"));
    reading(2, QStringLiteral("32"));
    const std::string before = page();
    const std::string head = rows("SELECT 測定数, 測定値合計 FROM Tシュミット_HEAD");
    ASSERT_EQ(head, "2|62");
    for (int n = 1; n <= 6; ++n) {
        prompter.clear();
        Mod_DBIO::gAdoCon->failStatement(n);
        reading(3, QStringLiteral("40"));
        Mod_DBIO::gAdoCon->failStatement(0);
        if (page() != before) {
            // The statements of the store all ran before the n-th: it went
            // through whole, and the sweep has covered every step of it.
            EXPECT_GE(n, 4) << "the store, the deviations and the adoption are three steps";
            EXPECT_EQ(rows("SELECT 測定 FROM Tシュミット_BODY WHERE カウンタ = 3"), "40");
            break;
        }
        ASSERT_FALSE(prompter.questions().empty()) << n;
        EXPECT_EQ(prompter.questions().back().text, "更新に失敗しました") << n;
        EXPECT_EQ(grid(0).cellText(3, 1), QString()) << n;
        EXPECT_EQ(rows("SELECT 測定数, 測定値合計 FROM Tシュミット_HEAD"), head) << n;
    }
    EXPECT_EQ(rows("SELECT 'ok' FROM pragma_integrity_check"), "ok");
}

// A file that is no picture is refused and never stored, so the sheet
// opens again; a bad stored photo shows as an empty box.
TEST_F(A220Form, PhotosThatCannotBeShownAreRefused)
{
    const QString fake = QString::fromStdString((dir / "photo.jpg").string());
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is text, not a picture");
    f.close();
    ASSERT_EQ(openPage(220, 1), 0);
    prompter.answerPath(fake.toStdString());
    child<QPushButton>(QStringLiteral("cmdPicture_0"))->click();
    QApplication::processEvents();
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(prompter.questions().back().text, "表示できない画像フォーマットです");
    EXPECT_EQ(count("Tシュミット_HEAD", "写真 IS NOT NULL"), 0);
    form->Form_Unload();
    form.reset();
    exec("UPDATE Tシュミット_HEAD SET 写真 = X'00112233'");
    ASSERT_EQ(openPage(220, 1), 0);
    EXPECT_TRUE(child<sketch::ImageBox>(QStringLiteral("imgPicture"))->Picture().isNull());
}

TEST_F(A220Form, RemarksWithApostrophesRoundTrip)
{
    ASSERT_EQ(openPage(220, 1), 0);
    auto* remark = child<input::TextBox>(QStringLiteral("txtBiko"));
    remark->setFocus();
    typeKeys(static_cast<QWidget*>(remark), QStringLiteral("O'Brien's"));
    grid(0).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(rows("SELECT 備考 FROM Tシュミット_HEAD"), "O'Brien's");
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(220, 1), 0);
    EXPECT_EQ(child<input::TextBox>(QStringLiteral("txtBiko"))->text(), QStringLiteral("O'Brien's"));
}

class A220Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        treeRow220(*this, 220);
        ASSERT_EQ(modA220::gfCreateSheet(220, 1, 0), 0);
    }
};

TEST_F(A220Report, PrintsTheReadingsAndStrikesThoseNotAdopted)
{
    exec("UPDATE Tシュミット_HEAD SET 工種名称 = '橋台''A1', 傾斜角度 = '-90', 採用値合計 = 368, "
         "採用数 = 10, 試験日 = '2004/05/12', 材令 = '２８日'");
    exec("UPDATE Tシュミット_BODY SET 測定 = 37, 結果 = 'OK' WHERE カウンタ <= 10");
    exec("UPDATE Tシュミット_BODY SET 測定 = 52, 結果 = ' ' WHERE カウンタ = 11");
    rptA220 r;
    const QString file = writePdf(r, 220, 1, QStringLiteral("A220"));
    ASSERT_FALSE(file.isEmpty());
    keepForReview(file, QStringLiteral("rptA220.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), file}).exitCode, 0);
    EXPECT_EQ(pdfPages(file), 1);
    EXPECT_FALSE(r.control<report::Line>(QStringLiteral("l結果1"))->Visible);
    EXPECT_TRUE(r.control<report::Line>(QStringLiteral("l結果11"))->Visible);
    EXPECT_FALSE(r.control<report::Line>(QStringLiteral("l結果12"))->Visible) << "an empty cell";
    const QString t = squeeze(pdfText(file));
    for (const char* s : {"シュミットハンマーによる圧縮強度測定表", "橋台'A1", "-90°", "36.8", "368",
                          "平成16年5月12日", "株式会社ソノハ建設"})
        EXPECT_TRUE(typedSigns(t).contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

// Every cell's strike on the printed page runs from its upper right to its
// lower left corner: cells 1, 10, 11 and 20 end where the layout sets them,
// the cells between a few twips off their rules, those few changing evenly
// from the strip's first cell to its last.
TEST_F(A220Report, EveryStrikeRunsAcrossItsOwnCell)
{
    exec("UPDATE Tシュミット_BODY SET 測定 = 30 + カウンタ, 結果 = ' '");
    rptA220 r;
    ASSERT_FALSE(writePdf(r, 220, 1, QStringLiteral("A220")).isEmpty());
    // Twips of the detail band: from the upper right end to the lower left.
    const double fromX[20] = {1332, 2067, 2804, 3542, 4279, 5017, 5754, 6492, 7229, 8012,
                              1332, 2066, 2804, 3541, 4278, 5016, 5753, 6490, 7228, 7994};
    const double toX[20] = {595,  1329, 2061, 2797, 3532, 4268, 5003, 5739, 6474, 7210,
                            595,  1335, 2069, 2806, 3543, 4280, 5017, 5754, 6491, 7228};
    // The detail band starts under the top margin and the page header.
    const QPointF band(580, 1340 + 495);
    std::vector<QLineF> drawn;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* l = std::get_if<report::LineOp>(&op);
            l && l->from.x() != l->to.x() && l->from.y() != l->to.y())
            drawn.emplace_back(l->from - band, l->to - band);
    ASSERT_EQ(drawn.size(), 20u);
    std::sort(drawn.begin(), drawn.end(), [](const QLineF& a, const QLineF& b) {
        return std::pair(a.p1().y(), a.p1().x()) < std::pair(b.p1().y(), b.p1().x());
    });
    for (int i = 0; i < 20; ++i) {
        const double top = i < 10 ? 3855 : 4649, bottom = i < 10 ? 4435 : 5244;
        const QLineF& l = drawn[i];
        EXPECT_TRUE(l == QLineF(fromX[i], top, toX[i], bottom))
            << "cell " << i + 1 << ": (" << l.x1() << ", " << l.y1() << ") to (" << l.x2() << ", "
            << l.y2() << ")";
    }
}

TEST_F(A220Report, TheMeanPrintsOnlyWithAnAdoptedCount)
{
    const struct
    {
        const char* sum;
        const char* count;
        const char* mean; // also what the sum and count fields show: all or none
    } cases[] = {
        {"370", "10", "37.0"}, // a whole mean keeps its decimal
        {"368", "10", "36.8"},
        {"368", "0", ""},      // no adopted reading: nothing to divide by
        {"368", "Null", ""},
        {"Null", "Null", ""},
    };
    for (const auto& c : cases) {
        exec(std::string("UPDATE Tシュミット_HEAD SET 採用値合計 = ") + c.sum + ", 採用数 = " + c.count);
        rptA220 r;
        ASSERT_FALSE(writePdf(r, 220, 1, QStringLiteral("A220")).isEmpty());
        auto shown = [&r](const char* name) {
            return r.control<report::Field>(QString::fromUtf8(name))->displayText().toStdString();
        };
        const bool empty = !*c.mean;
        EXPECT_EQ(shown("f採用値平均"), c.mean) << c.sum << "/" << c.count;
        EXPECT_EQ(shown("f採用値合計"), empty ? "" : c.sum) << c.sum << "/" << c.count;
        EXPECT_EQ(shown("f採用数"), empty ? "" : c.count) << c.sum << "/" << c.count;
    }
}

TEST_F(A220Report, NoHeadRowOutputsNothing)
{
    exec("DELETE FROM Tシュミット_HEAD");
    rptA220 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 220, 1, QStringLiteral("A220"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
