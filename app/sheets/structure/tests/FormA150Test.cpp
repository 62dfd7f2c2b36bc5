// The structure sheet's entry form driven as a user drives it, offscreen:
// the item grid built from the item heads, units converted, differences
// judged in the tolerance unit, the kind 設計値以上 on a free sketch, the
// free sketch's buttons (catalogue sketch, DXF file), the moves between the
// two grids, and the write-back on close.

#include "core/Mod_CommonForms.h"
#include "core/Mod_LaunchApp.h"
#include "core/Mod_Main.h"
#include "core/Mod_Scroll.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "sheets/structure/A150/frmA150.h"
#include "sheets/structure/A150/modA150.h"
#include "shell/ModalRunner.h"
#include "shell/SketchServices.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <QTest>

#include <filesystem>
#include <map>
#include <fstream>
#include <sqlite3.h>

using namespace sheettest;

namespace {

class Editor : public Mod_LaunchApp::ISketchEditor
{
public:
    void gfShowForm(QWidget*, const std::string& path) override { opened = path; }
    long gfUpdateMamezuFromFile(const std::string&, bool) override { return 0; }
    std::string opened;
};

class FakeSketches : public shell::ISketchServices
{
public:
    void showCatalog(const std::string&) override { shell::gstrSelMamezuNo = picked; }
    long gfDrawDxfFile(QLabel& box, const std::string& path) override
    {
        const bool dxf = path.size() > 4 && path.substr(path.size() - 4) == ".DXF" &&
                         std::ifstream(path).good();
        box.setText(dxf ? QStringLiteral("drawn") : QString());
        return dxf ? 0 : 1;
    }
    long gfStoreMamezuFile(long sysId, const std::string& folder, const std::string& file,
                           const std::string& table, const std::string& column, long) override
    {
        stored.push_back(std::to_string(sysId) + " " + folder + " " + file + " " + table + " " +
                         column);
        return storeStatus;
    }
    long gfDrawMamezuOnPicture(QLabel& box, long, long, long, const std::string&,
                               const std::string&) override
    {
        ++draws;
        box.setText(QStringLiteral("sketch"));
        return 0;
    }
    long gfRegistMamezuEdit(long sysId, long, const std::string& no, const std::string& table,
                            const std::string& column, const std::string& path) override
    {
        registered = std::to_string(sysId) + " " + no + " " + table + " " + column + " " + path;
        return 0;
    }
    std::string registered;
    std::string picked;
    std::vector<std::string> stored;
    long storeStatus = 0;
    int draws = 0;
};

class A150Form : public FormData<frmA150>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        shell::setSketchServices(&sketches);
        Mod_Main::gDataPath = dir.string();
        treeRow(1, 15);
        treeRow(2, 15);
    }
    void TearDown() override
    {
        Mod_Scroll::setScrollBars(nullptr, nullptr);
        FormData::TearDown();
        shell::setSketchServices(nullptr);
    }
    // The shown form in a work area of the client size given (twips), its
    // bars `hsb` and `vsb` at the start.
    void inWorkArea(long clientWidth, long clientHeight)
    {
        Mod_Scroll::setScrollBars(&hsb, &vsb);
        Mod_Scroll::gsSetScrollClient(clientWidth, clientHeight);
        Mod_Scroll::gsSetScrollForm(form->width() * 15, form->height() * 15);
        Mod_Scroll::gsShowScrollBars();
        // The bars shown stand alone here: the form is the active window again.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    grid::Spread& items() { return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_1")); }
    grid::Spread& positions()
    {
        return *form->findChild<grid::Spread*>(QStringLiteral("sprBody_0"));
    }
    long fore(long col, long row)
    {
        items().setCol(col);
        items().setRow(row);
        return items().ForeColor();
    }
    bool locked(long col, long row)
    {
        items().setCol(col);
        items().setRow(row);
        return items().Lock();
    }
    bool buttonsShown() const
    {
        return form->findChild<QFrame*>(QStringLiteral("fraCmdButtun"))->isVisibleTo(form.get());
    }
    // A free sheet whose item 1 is in ｍ with a tolerance in ㎜ of +50/−30.
    void metreItem()
    {
        ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
        exec("UPDATE T各種構造物_項目HEAD SET 項目='高さ', 項目単位='ｍ', 規格値上限=50, "
             "規格値下限=-30 WHERE 管理番号=1 AND カウンタ=1");
    }
    // A message's text as the user reads it (the box ends it with a line break).
    std::string text(size_t i) const
    {
        std::string t = prompter.questions().at(i).text;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r'))
            t.pop_back();
        return t;
    }
    std::string lastText() const { return text(prompter.questions().size() - 1); }
    // A click on a cell of the item grid, through the form's window as the
    // pointer gives it.
    void click(long col, long row)
    {
        QTableView* v = items().view();
        const QRect r = v->visualRect(v->model()->index(int(row - 1), int(col - 1)));
        ASSERT_TRUE(r.isValid()) << col << ", " << row << " is shown";
        QWidget* top = form->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          v->viewport()->mapTo(top, r.center()));
        QApplication::processEvents();
    }
    FakeSketches sketches;
    QScrollBar hsb{Qt::Horizontal}, vsb{Qt::Vertical};
};

TEST_F(A150Form, CatalogueSketchShowsItsItemsAndHidesTheSketchButtons)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "K006"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    EXPECT_FALSE(buttonsShown());
    EXPECT_EQ(items().cellText(5, 1), QStringLiteral("基準高▽"));
    EXPECT_EQ(items().cellText(4, 2), QStringLiteral("30"));
    EXPECT_EQ(items().cellText(5, 2), QStringLiteral("-30"));
    EXPECT_EQ(items().cellText(6, 3), QStringLiteral("±"));
    // Eight items: the last one shown, the ninth not; a scroll bar.
    EXPECT_FALSE(items().isColHidden(3 * 8 + 1));
    EXPECT_TRUE(items().isColHidden(3 * 9 + 1));
    EXPECT_EQ(items().view()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(locked(5, 1)) << "a catalogue item's name is the master's";
    EXPECT_FALSE(locked(6, 1)) << "its unit is the user's";
    EXPECT_EQ(sketches.draws, 1);
}

TEST_F(A150Form, UnitChoiceConvertsTheValues)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "K003"), 0);
    exec("UPDATE T各種構造物_項目HEAD SET 項目単位='㎝' WHERE カウンタ=1");
    exec("UPDATE T各種構造物_BODY SET 設計値1=12.5, 実測値1=12.7 WHERE カウンタ=1");
    ASSERT_EQ(openPage(1, 1), 0);
    EXPECT_EQ(items().cellText(4, 4), QStringLiteral("12.5"));
    EXPECT_EQ(items().cellText(6, 4), QStringLiteral("0.2"));
    pickItem(items(), 6, 1, 2); // ㎜
    EXPECT_EQ(items().cellText(4, 4), QStringLiteral("125"));
    EXPECT_EQ(items().cellText(6, 4), QStringLiteral("2"));
    pickItem(items(), 6, 1, 0); // ｍ
    EXPECT_EQ(items().cellText(4, 4), QStringLiteral("0.125"));
    EXPECT_EQ(items().cellText(5, 4), QStringLiteral("0.127"));
    EXPECT_EQ(items().cellText(6, 4), QStringLiteral("0.002"));
    ASSERT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 設計値1, 実測値1, 差1 FROM T各種構造物_BODY WHERE カウンタ=1"),
              "0.125|0.127|0.002");
    EXPECT_EQ(rows("SELECT 項目単位 FROM T各種構造物_項目HEAD WHERE カウンタ=1"), "ｍ");
}

TEST_F(A150Form, DifferencesJudgedInTheToleranceUnit)
{
    metreItem();
    ASSERT_EQ(openPage(1, 1), 0);
    EXPECT_TRUE(buttonsShown());
    struct Case
    {
        long row;
        const char* measured;
        const char* diff;
        long colour;
    } cases[] = {{4, "1.045", "0.045", 0}, {5, "1.051", "0.051", 255}, {6, "0.970", "-0.030", 0}};
    for (const Case& c : cases) {
        enterCell(items(), 4, c.row, QStringLiteral("1.000"));
        enterCell(items(), 5, c.row, QString::fromUtf8(c.measured));
        EXPECT_EQ(items().cellText(6, c.row), QString::fromUtf8(c.diff)) << c.measured;
        EXPECT_EQ(fore(6, c.row), c.colour) << c.measured;
    }
    // Delete on the measured value empties the difference and its mark.
    items().setFocus();
    items().SetActiveCell(5, 5);
    press(items(), Qt::Key_Delete);
    EXPECT_EQ(items().cellText(6, 5), QString());
    EXPECT_EQ(fore(6, 5), 0);
}

TEST_F(A150Form, AboveDesignToleranceOnAFreeSketch)
{
    metreItem();
    ASSERT_EQ(openPage(1, 1), 0);
    pickItem(items(), 6, 2, 5); // ㎜設計値以上
    EXPECT_EQ(items().cellText(5, 2), QStringLiteral("設計値以上"));
    EXPECT_EQ(items().cellText(4, 2), QString());
    EXPECT_TRUE(locked(4, 2));
    EXPECT_TRUE(locked(5, 2));
    enterCell(items(), 4, 4, QStringLiteral("1.000"));
    enterCell(items(), 5, 4, QStringLiteral("0.500"));
    EXPECT_EQ(fore(6, 4), 255) << "measured below the design value";
    ASSERT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 規格値上限, 規格値下限, 規格値単位, 設計値以上 FROM T各種構造物_項目HEAD "
                   "WHERE カウンタ=1"),
              "||㎜設計値以上|True");
    form->Form_Unload();
    form.reset();
    ASSERT_EQ(openPage(1, 1), 0);
    EXPECT_EQ(items().cellText(5, 2), QStringLiteral("設計値以上"));
    pickItem(items(), 6, 2, 2); // ㎜
    EXPECT_FALSE(locked(4, 2));
    EXPECT_FALSE(locked(5, 2));
    EXPECT_EQ(items().cellText(5, 2), QString());
}

// An item of the kind 設計値以上 is judged by its design value: a measured
// value below it is red, one at or above it black; on a catalogue sketch
// (its kind from the master) and on a free one (its kind chosen) alike.
TEST_F(A150Form, AboveDesignItemsAreRedBelowTheirDesignValue)
{
    const struct
    {
        const char* name;
        const char* design;
        const char* measured;
        long colour;
    } cases[] = {
        {"below", "500", "490", 255},
        {"equal", "500", "500", 0},
        {"above", "500", "510", 0},
        {"one below", "500", "499", 255},
    };
    for (const char* sketch : {"K003", "Z001"}) {
        exec("DELETE FROM T各種構造物_HEAD");
        exec("DELETE FROM T各種構造物_項目HEAD");
        exec("DELETE FROM T各種構造物_BODY");
        form.reset();
        ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, sketch), 0);
        exec("UPDATE T各種構造物_項目HEAD SET 項目単位='㎜', 規格値上限=NULL, 規格値下限=NULL, "
             "規格値単位='㎜設計値以上', 設計値以上=True WHERE 管理番号=1 AND カウンタ=1");
        ASSERT_EQ(openPage(1, 1), 0);
        ASSERT_EQ(items().cellText(5, 2), QStringLiteral("設計値以上")) << sketch;
        long row = 4;
        for (const auto& c : cases) {
            enterCell(items(), 4, row, QString::fromUtf8(c.design));
            enterCell(items(), 5, row, QString::fromUtf8(c.measured));
            EXPECT_EQ(fore(6, row), c.colour) << sketch << " " << c.name << ": "
                                              << items().cellText(6, row).toStdString();
            ++row;
        }
        ASSERT_TRUE(form->Form_QueryUnload());
        form->Form_Unload();
        form.reset();
    }
}

TEST_F(A150Form, LowerCaseZIsAFreeSketchToo)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "z001"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    EXPECT_TRUE(buttonsShown());
    EXPECT_FALSE(locked(5, 1)) << "item names are typed";
    enterCell(items(), 5, 1, QStringLiteral("幅 'a'"));
    ASSERT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 項目 FROM T各種構造物_項目HEAD WHERE カウンタ=1"), "幅 'a'");
}

TEST_F(A150Form, FailedWriteBackOnCloseIsReportedAndKeepsTheTables)
{
    metreItem();
    ASSERT_EQ(openPage(1, 1), 0);
    enterCell(items(), 5, 1, QStringLiteral("新しい名前"));
    enterCell(items(), 4, 4, QStringLiteral("1.000"));
    ASSERT_EQ(sqlite3_exec(Mod_DBIO::gAdoCon->handle(),
                           "CREATE TRIGGER refuse BEFORE UPDATE ON T各種構造物_BODY "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(form->Form_QueryUnload());
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_EQ(lastText(), "更新に失敗しました");
    EXPECT_EQ(prompter.questions().back().title, "更新エラー");
    EXPECT_EQ(rows("SELECT 項目 FROM T各種構造物_項目HEAD WHERE カウンタ=1"), "高さ");
    EXPECT_EQ(items().cellText(5, 1), QStringLiteral("新しい名前")) << "the typing stays";
    sqlite3_exec(Mod_DBIO::gAdoCon->handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    EXPECT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 項目 FROM T各種構造物_項目HEAD WHERE カウンタ=1"), "新しい名前");
}

TEST_F(A150Form, CatalogueSketchPickedOnAFreeSheet)
{
    metreItem();
    exec("UPDATE T各種構造物_BODY SET 設計値1=1 WHERE カウンタ=2");
    ASSERT_EQ(openPage(1, 1), 0);
    // Nothing picked: no notice, nothing changed.
    form->findChild<QPushButton*>(QStringLiteral("cmdMameSelect"))->click();
    EXPECT_TRUE(prompter.questions().empty());
    sketches.picked = "K006";
    form->findChild<QPushButton*>(QStringLiteral("cmdMameSelect"))->click();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(text(0), "豆図が変更されました。現在のすべてのデータを消去します。");
    EXPECT_EQ(prompter.questions()[0].title, "豆図変更");
    EXPECT_EQ(items().cellText(5, 1), QStringLiteral("基準高▽"));
    EXPECT_FALSE(items().isColHidden(3 * 20 + 1)) << "20 items, blank after the sketch's 8";
    EXPECT_EQ(items().cellText(4, 5), QString()) << "values cleared";
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(rows("SELECT 豆図番号 FROM T各種構造物_HEAD"), "Z001");
}

TEST_F(A150Form, DxfFileChosenInTheBrowserBecomesTheSketch)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    const std::string folder = dir.string() + "/it's";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/PLAN.DXF") << "0\nEOF\n";
    ASSERT_EQ(openPage(1, 1), 0);
    std::string typed = folder + "/PLAN.DXF";
    const auto choose = [&](const char* button) {
        shell::ModalDriverScope scope([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("図面参照"));
            d.findChild<QLineEdit*>(QStringLiteral("txtFileName"))
                ->setText(QString::fromStdString(typed));
            d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        form->findChild<QPushButton*>(QStringLiteral("cmdDxfSelect"))->click();
    };
    choose("cmdCansel");
    EXPECT_TRUE(sketches.stored.empty());
    typed = folder + "/MISSING.DXF"; // not drawable: OK tells it and returns nothing
    choose("cmdOK");
    EXPECT_TRUE(sketches.stored.empty());
    EXPECT_EQ(prompter.questions().back().title, "図面参照");
    typed = folder + "/PLAN.DXF";
    choose("cmdOK");
    ASSERT_EQ(sketches.stored.size(), 1u);
    EXPECT_EQ(sketches.stored[0], "1 " + folder + " PLAN.DXF T各種構造物_HEAD 豆図");
    sketches.storeStatus = 70;
    choose("cmdOK");
    EXPECT_EQ(lastText(), "更新に失敗しました");
    EXPECT_EQ(prompter.questions().back().title, "各種構造物更新エラー");
}

// A DXF file of another program is a sketch the sketch reader draws: before
// it is stored, the user is told what the sketch will not show.
TEST_F(A150Form, DxfChoiceTellsWhatTheSketchLeavesOutBeforeStoring)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    const std::string path = dir.string() + "/FOREIGN.DXF";
    std::ofstream(path) << "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nMH\n10\n0\n20\n0\n0\nCIRCLE\n10\n0\n20\n0\n"
                           "40\n1\n0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n11\n9\n"
                           "21\n9\n0\nINSERT\n2\nMH\n10\n5\n20\n5\n0\nMTEXT\n10\n0\n20\n0\n1\nnote\n0\nENDSEC\n"
                           "0\nEOF\n";
    ASSERT_EQ(openPage(1, 1), 0);
    shell::ModalDriverScope scope([&](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtFileName"))->setText(QString::fromStdString(path));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    form->findChild<QPushButton*>(QStringLiteral("cmdDxfSelect"))->click();
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.questions()[0].title, "DXF選択");
    EXPECT_EQ(text(0), "このDXFファイルの図形のうち2個は豆図に表示されず、印刷もされません。"
                       "\nブロック内の円・円弧・楕円（INSERT）　1個\n複数行文字（MTEXT）　1個");
    ASSERT_EQ(sketches.stored.size(), 1u) << "told, then stored";
}

TEST_F(A150Form, DoubleClickEditsAWorkingFileAndDeleteRemovesTheSketch)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    Editor editor;
    Mod_LaunchApp::setSketchEditor(&editor);
    Mod_Main::gLinkCadType = 0;
    auto* picture = form->findChild<QLabel*>(QStringLiteral("picMame"));
    QTest::mouseDClick(picture, Qt::LeftButton);
    Mod_LaunchApp::setSketchEditor(nullptr);
    const std::string path = dir.string() + "/1_Z001.DXF";
    EXPECT_EQ(editor.opened, path);
    EXPECT_EQ(sketches.registered, "1 Z001 T各種構造物_HEAD 豆図 " + path);
    ASSERT_TRUE(std::filesystem::exists(path)) << "a sheet without a sketch edits a new empty file";
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    exec("UPDATE T各種構造物_HEAD SET 豆図=X'30' WHERE 管理番号=1");
    form->findChild<QPushButton*>(QStringLiteral("cmdMameDel"))->click();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T各種構造物_HEAD WHERE 豆図 IS NULL"), "1");
    EXPECT_EQ(picture->text(), QString());
}

// Enter walks the head lists: measurer, title, then the work kind only on a
// free sketch (a catalogue sketch names its own), category, the positions.
TEST_F(A150Form, EnterWalksTheHeadListsAndSkipsTheWorkKindOfACatalogueSketch)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "K006"), 0);
    ASSERT_EQ(modA150::gfCreateSheet(2, 1, 0, "Z001"), 0);
    struct Step
    {
        long sheet;
        const char* from;
        const char* to;
    } steps[] = {
        {1, "dbcSokutei", "dbcTitle"},   {1, "dbcTitle", "dbcSyubetu"},
        {1, "dbcSyubetu", "sprBody_0"},  {2, "dbcTitle", "dbcKousyu"},
        {2, "dbcKousyu", "dbcSyubetu"},
    };
    long shown = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + " of sheet " + std::to_string(s.sheet));
        if (s.sheet != shown) {
            form.reset();
            ASSERT_EQ(openPage(s.sheet, 1), 0);
            shown = s.sheet;
        }
        auto* combo = form->findChild<QComboBox*>(QString::fromLatin1(s.from));
        ASSERT_TRUE(combo);
        combo->setFocus();
        QApplication::processEvents();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QApplication::processEvents();
        auto* target = form->findChild<QWidget*>(QString::fromLatin1(s.to));
        ASSERT_TRUE(target);
        QWidget* now = form->focusWidget();
        EXPECT_TRUE(now && (now == target || target->isAncestorOf(now)))
            << (now ? now->objectName().toStdString() : std::string("nothing"));
    }
}

TEST_F(A150Form, EnterAndArrowsCrossBetweenTheGrids)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "K006"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    Mod_Main::gEnterMode = 5;
    positions().setFocus();
    positions().SetActiveCell(5, 3);
    press(positions(), Qt::Key_Return);
    EXPECT_EQ(items().ActiveRow(), 6);
    EXPECT_EQ(items().ActiveCol(), 4);
    items().SetActiveCell(4, 10);
    press(items(), Qt::Key_Left);
    EXPECT_EQ(positions().ActiveRow(), 7);
    EXPECT_EQ(positions().ActiveCol(), 5);
    items().SetActiveCell(4, 2);
    press(items(), Qt::Key_Left);
    EXPECT_EQ(items().ActiveCol(), 4) << "the header rows do not leave the grid";
    // Onto the last item's measured column: the last items in view.
    items().SetActiveCell(3 * 8 + 1, 4);
    press(items(), Qt::Key_Right);
    EXPECT_EQ(items().ActiveCol(), 3 * 8 + 2);
    EXPECT_GT(items().LeftCol(), 4) << "the first item scrolled out of view";
    long x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(items().GetCellPos(3 * 8 + 3, 4, x, y, w, h)) << "the last item in view";
    items().SetActiveCell(7, 4);
    press(items(), Qt::Key_Left);
    EXPECT_EQ(items().ActiveCol(), 5) << "the locked difference is passed over";
    EXPECT_LE(items().LeftCol(), 4) << "back in the first item: it shows flush left";
    Mod_Main::gEnterMode = 0;
}

// The item-unit cell of row 1 is open on every sketch, so the keys stop on
// it as they stop on any open cell; on a free sketch it was passed over.
TEST_F(A150Form, EnterAndArrowsStopOnTheItemUnitCell)
{
    const struct
    {
        const char* name;
        const char* sketch;
        long enterMode;
        int key;
        long fromCol, fromRow, toCol, toRow;
    } rows[] = {
        {"free: right from the name", "Z001", 0, Qt::Key_Right, 5, 1, 6, 1},
        {"free: Enter across from the name", "Z001", 5, Qt::Key_Return, 5, 1, 6, 1},
        {"free: up from the tolerance unit", "Z001", 0, Qt::Key_Up, 6, 2, 6, 1},
        {"free: left from the next item's name", "Z001", 0, Qt::Key_Left, 8, 1, 6, 1},
        {"catalogue: right to the next item's unit", "K006", 0, Qt::Key_Right, 6, 1, 9, 1},
        {"catalogue: left back to the first item's unit", "K006", 0, Qt::Key_Left, 9, 1, 6, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        exec("DELETE FROM T各種構造物_項目HEAD");
        exec("DELETE FROM T各種構造物_HEAD");
        exec("DELETE FROM T各種構造物_BODY");
        ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, r.sketch), 0);
        ASSERT_EQ(openPage(1, 1), 0);
        Mod_Main::gEnterMode = r.enterMode;
        items().setFocus();
        items().SetActiveCell(r.fromCol, r.fromRow);
        press(items(), r.key);
        EXPECT_EQ(items().ActiveCol(), r.toCol);
        EXPECT_EQ(items().ActiveRow(), r.toRow);
        EXPECT_FALSE(locked(6, 1)) << "the unit is chosen in the cell";
        Mod_Main::gEnterMode = 0;
        form->Form_Unload();
        form.reset();
    }
}

// On a free sketch the item names are typed with the input method on, every
// other cell with it off: a click decides by the cell it lands on, not by
// the one it leaves.
TEST_F(A150Form, ClickedCellsTakeTheInputMethodOfTheCellClicked)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct
    {
        const char* name;
        long fromCol, fromRow, toCol, toRow;
        bool on;
    } rows[] = {
        {"a value to an item name", 4, 4, 5, 1, true},
        {"an item name to a value", 5, 1, 5, 4, false},
        {"an item name to the next item's name", 5, 1, 8, 1, true},
        {"an item name to its unit", 5, 1, 6, 1, false},
        {"a limit to an item name", 4, 2, 8, 1, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        click(r.fromCol, r.fromRow);
        ASSERT_EQ(items().ActiveCol(), r.fromCol);
        ASSERT_EQ(items().ActiveRow(), r.fromRow);
        click(r.toCol, r.toRow);
        ASSERT_EQ(items().ActiveCol(), r.toCol);
        ASSERT_EQ(items().ActiveRow(), r.toRow);
        QWidget* typing = QApplication::focusWidget();
        ASSERT_TRUE(typing && items().isAncestorOf(typing));
        EXPECT_EQ(typing->testAttribute(Qt::WA_InputMethodEnabled), r.on);
    }
}

// A click into the item grid from elsewhere leaves the work area where the
// user clicked; Tab or a key into the grid brings its active cell into view.
TEST_F(A150Form, AClickIntoTheItemGridIsNotScrolledAway)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "K006"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // A work area 3000 twips high over the whole form.
    ASSERT_NO_FATAL_FAILURE(inWorkArea(form->width() * 15, 3000));
    // The active cell of the item grid in its last row, the focus on a list.
    items().SetActiveCell(4, 15);
    auto* measurer = form->findChild<input::DataCombo*>(QStringLiteral("dbcSokutei"));
    measurer->setFocus();
    QApplication::processEvents();
    // The user scrolls to the grid's head and clicks a first-row value.
    const long gridTop = items().mapTo(form.get(), QPoint(0, 0)).y() * 15;
    Mod_Scroll::gsScrollTo(gridTop, 0);
    const int shown = vsb.value();
    click(4, 4);
    EXPECT_TRUE(items().isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(items().ActiveRow(), 4);
    EXPECT_EQ(vsb.value(), shown) << "the work area stays on the clicked cell";
    // Entered without a click, the grid brings its active cell into view.
    items().SetActiveCell(4, 15);
    measurer->setFocus();
    QApplication::processEvents();
    Mod_Scroll::gsScrollTo(gridTop, 0);
    items().setFocus();
    QApplication::processEvents();
    EXPECT_GT(vsb.value(), shown) << "the last row scrolled into view";
}

// The title sits at the form's left edge and comes into view where the work
// area stands; the other lists send it back to its left edge when they fit.
TEST_F(A150Form, TheHeadListsComeIntoViewByTheirOwnModes)
{
    ASSERT_EQ(modA150::gfCreateSheet(1, 1, 0, "Z001"), 0);
    ASSERT_EQ(openPage(1, 1), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // A work area narrower than the form, scrolled right by 150 twips.
    ASSERT_NO_FATAL_FAILURE(inWorkArea(form->width() * 15 / 2, form->height() * 15));
    const struct
    {
        const char* combo;
        int left;
    } rows[] = {{"dbcTitle", 150}, {"dbcKousyu", 0}, {"dbcSyubetu", 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.combo);
        Mod_Scroll::gsScrollTo(0, 150);
        ASSERT_EQ(hsb.value(), 150);
        auto* combo = form->findChild<input::DataCombo*>(QString::fromLatin1(r.combo));
        ASSERT_GT(combo->mapTo(form.get(), QPoint(0, 0)).x() * 15, 150) << "in view already";
        combo->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(hsb.value(), r.left);
    }
}

// A click on an item's value cells shows that item's tolerance in the status
// bar, a limit the item lacks left out; an item without limits clears it.
TEST_F(A150Form, TheClickedItemsToleranceIsShownInTheStatusBar)
{
    metreItem();
    exec("UPDATE T各種構造物_項目HEAD SET 項目='幅', 規格値上限=10, 規格値単位='㎝' WHERE カウンタ=2");
    std::map<int, std::string> panel;
    Mod_Common::setStatusPanels([&](int p, const std::string& t) { panel[p] = t; });
    ASSERT_EQ(openPage(1, 1), 0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct
    {
        long col, row;
        const char *unit, *upper, *lower;
    } rows[] = {
        {4, 4, "単位：㎜", "上限 = 50", "下限 = -30"},
        {5, 9, "単位：㎜", "上限 = 50", "下限 = -30"},
        {6, 15, "単位：㎜", "上限 = 50", "下限 = -30"},
        {8, 6, "単位：㎝", "上限 = 10", ""},
        {10, 4, "", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.col) + ", " + std::to_string(r.row));
        click(r.col, r.row);
        EXPECT_EQ(panel[1], r.unit);
        EXPECT_EQ(panel[2], r.upper);
        EXPECT_EQ(panel[3], r.lower);
    }
    Mod_Common::setStatusPanels(nullptr);
}

// Delete on a free item's tolerance unit leaves it without one: the user is
// told and the item's limits are emptied and opened.
TEST_F(A150Form, DeletingAToleranceUnitResetsTheItemsLimits)
{
    metreItem();
    exec("UPDATE T各種構造物_項目HEAD SET 規格値単位='㎜設計値以上', 設計値以上=True, "
         "規格値上限=Null, 規格値下限=Null WHERE カウンタ=1");
    ASSERT_EQ(openPage(1, 1), 0);
    ASSERT_TRUE(locked(5, 2));
    items().setFocus();
    items().SetActiveCell(6, 2);
    press(items(), Qt::Key_Delete);
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(text(0), "規格値設定に失敗しました。この項目の規格値を初期化します。");
    EXPECT_EQ(prompter.questions()[0].title, "規格値更新");
    EXPECT_EQ(items().cellText(6, 2), QString());
    for (long col : {4L, 5L}) {
        EXPECT_EQ(items().cellText(col, 2), QString()) << col;
        EXPECT_FALSE(locked(col, 2)) << col;
        EXPECT_EQ(fore(col, 2), 0) << col;
    }
    EXPECT_EQ(items().ActiveCol(), 6);
    EXPECT_EQ(items().ActiveRow(), 2);
    ASSERT_TRUE(form->Form_QueryUnload());
    EXPECT_EQ(rows("SELECT 規格値上限, 規格値下限, 規格値単位, 設計値以上 FROM T各種構造物_項目HEAD "
                   "WHERE カウンタ=1"),
              "|||False");
}

// A free item's tolerance unit chosen anew brings its limits to that unit,
// each step from the unit the limits show; the judgement follows.
TEST_F(A150Form, ToleranceUnitChoiceConvertsTheLimits)
{
    metreItem();
    exec("UPDATE T各種構造物_BODY SET 設計値1=1, 実測値1=1.045 WHERE カウンタ=1");
    exec("UPDATE T各種構造物_BODY SET 設計値1=1, 実測値1=1.051 WHERE カウンタ=2");
    ASSERT_EQ(openPage(1, 1), 0);
    ASSERT_EQ(items().cellText(4, 2), QStringLiteral("50"));
    const struct
    {
        int pick;
        const char *upper, *lower;
    } steps[] = {{1, "5.0", "-3.0"}, {0, "0.050", "-0.030"}, {1, "5.0", "-3.0"}, {2, "50", "-30"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.upper);
        pickItem(items(), 6, 2, s.pick);
        EXPECT_EQ(items().cellText(4, 2), QString::fromUtf8(s.upper));
        EXPECT_EQ(items().cellText(5, 2), QString::fromUtf8(s.lower));
        EXPECT_EQ(fore(6, 4), 0) << "0.045 within +50 ㎜";
        EXPECT_EQ(fore(6, 5), 255) << "0.051 past +50 ㎜";
    }
}

} // namespace
