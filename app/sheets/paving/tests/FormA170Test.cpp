// The A170 summary driven as a user drives it, offscreen, and its printed
// page: names relabel the sections at once, every cell is stored as it is
// typed, the job's boxes write the job's row, and the one-page PDF.

#include "sheets/family/testing/FormKeys.h"
#include "sheets/family/testing/ReportSupport.h"
#include "core/Mod_Main.h"
#include "core/Mod_Scroll.h"
#include "grid/Spread.h"
#include "input/DataCombo.h"
#include "input/InputBoxes.h"
#include "sheets/paving/A170/frmA170.h"
#include "sheets/paving/A170/modA170.h"
#include "sheets/paving/A170/rptA170.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace sheettest;

namespace {

class A170Form : public FormData<frmA170>
{
protected:
    void SetUp() override
    {
        FormData::SetUp();
        Mod_Main::gEntRecNo = Mod_Main::gConRecNo = 1;
        exec("UPDATE T工事 SET 工期開始日 = '20040401', 工期終了日 = '20050331', 請負者名 = "
             "'株式会社ソノハ建設', 監督員名 = '山田太郎'");
        treeRow(170, 17, 1);
        ASSERT_EQ(modA170::gfCreateSheet(170, 1, 0), 0);
    }
    template <class T> T* child(const QString& name) { return form->findChild<T*>(name); }
    grid::Spread& grid(int n) { return *child<grid::Spread>(QStringLiteral("sprBody_%1").arg(n)); }
    std::string stored(const std::string& sql) { return rows(sql); }
};

TEST_F(A170Form, NamesTypedRelabelEverySectionAtOnceAndAreStored)
{
    ASSERT_EQ(openPage(170, 1), 0);
    auto* name = child<input::TextBox>(QStringLiteral("txtFuruiName_1"));
    ASSERT_TRUE(name);
    name->setFocus();
    typeKeys(static_cast<QWidget*>(name), QStringLiteral("AS'20"));
    QApplication::processEvents();
    for (int group : {1, 2, 3, 4})
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblFuruiName%1_1").arg(group))->text(),
                  QStringLiteral("AS'20"))
            << group;
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblFuruiName1_0"))->text(), QString());
    grid(3).setFocus(); // leaving the box
    QApplication::processEvents();
    EXPECT_EQ(stored("SELECT 名称2 FROM T舗装工事_HEAD WHERE 管理番号 = 170"), "AS'20");
}

// A mixture name wider than its box, stored or typed, shows its start
// while the box is not being edited, and is kept whole.
TEST_F(A170Form, ALongNameShowsItsStartAndIsKeptWhole)
{
    const std::string loaded = "密粒度アスコン13F（再生骨材入り）表層用";
    exec("UPDATE T舗装工事_HEAD SET 名称1 = '" + loaded + "' WHERE 管理番号 = 170");
    exec("UPDATE T舗装工事_HEAD SET 名称3 = '密粒度アスコン13F' WHERE 管理番号 = 170");
    ASSERT_EQ(openPage(170, 1), 0);
    QApplication::processEvents();
    auto* first = child<input::TextBox>(QStringLiteral("txtFuruiName_0"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text().toStdString(), loaded);
    EXPECT_EQ(first->cursorPosition(), 0) << "the stored name shows its end";

    auto* name = child<input::TextBox>(QStringLiteral("txtFuruiName_1"));
    name->setFocus();
    const QString typed = QStringLiteral("Dense graded asphalt 13F, recycled");
    typeKeys(static_cast<QWidget*>(name), typed);
    grid(3).setFocus(); // leaving the box
    QApplication::processEvents();
    EXPECT_EQ(name->cursorPosition(), 0) << "the typed name shows its end";
    // The labels repeating it show its start too: on two lines as far as
    // they go, on one line ending in "…" inside its cell with the whole
    // name in the tip, so that it never runs into the next name.
    for (int group : {1, 2, 3, 4}) {
        auto* label = child<QLabel>(QStringLiteral("lblFuruiName%1_1").arg(group));
        if (label->wordWrap()) {
            EXPECT_EQ(label->text(), typed) << group;
            EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop) << group;
        } else {
            EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << group;
            EXPECT_TRUE(typed.startsWith(label->text().chopped(1))) << group;
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                      label->width())
                << group;
            EXPECT_EQ(label->toolTip(), typed) << group;
        }
    }
    // The names over ④'s columns stand each inside its own column, right
    // of the captions' heading.
    auto* four = child<grid::Spread>(QStringLiteral("sprBody_4"));
    ASSERT_TRUE(four);
    for (int i = 0; i < 3; ++i) {
        auto* label = child<QLabel>(QStringLiteral("lblFuruiName2_%1").arg(i));
        const QRect column(four->x() + four->view()->verticalHeader()->width() +
                               four->view()->columnViewportPosition(int(3 + i - 1)),
                           four->y(), four->view()->columnWidth(int(3 + i - 1)), 100);
        EXPECT_TRUE(column.contains(label->geometry())) << i;
    }
    // A name of its length is whole in every label and stays centred there.
    for (int group : {1, 2, 3, 4})
        EXPECT_EQ(child<QLabel>(QStringLiteral("lblFuruiName%1_2").arg(group))->alignment(),
                  Qt::AlignCenter)
            << group;
    EXPECT_EQ(stored("SELECT 名称2 FROM T舗装工事_HEAD WHERE 管理番号 = 170"), typed.toStdString());
    EXPECT_EQ(stored("SELECT 名称1 FROM T舗装工事_HEAD WHERE 管理番号 = 170"), loaded);
}

TEST_F(A170Form, ACellOfEachSectionIsStoredAsItIsTyped)
{
    ASSERT_EQ(openPage(170, 1), 0);
    enterCell(grid(1), 2, 10, QStringLiteral("1.5")); // 最大乾燥密度 of material 2
    EXPECT_EQ(grid(1).cellText(2, 10), QStringLiteral("1.500"));
    EXPECT_EQ(stored("SELECT 最大乾燥密度 FROM T舗装工事_BODY1 WHERE カウンタ = 2"), "1.5");
    enterCell(grid(3), 14, 2, QStringLiteral("O'Brien")); // 製造会社名 of mixture 2
    EXPECT_EQ(stored("SELECT 製造会社名 FROM T舗装工事_BODY3 WHERE カウンタ = 2"), "O'Brien");
    enterCell(grid(6), 5, 1, QStringLiteral("5.2"));
    EXPECT_EQ(stored("SELECT アスファルト量 FROM T舗装工事_BODY6 WHERE カウンタ = 1"), "5.2");
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA170.png"));

    // Delete over a block of ① empties and stores every cell of it.
    grid::Spread& g = grid(1);
    g.setFocus();
    g.SetActiveCell(2, 10);
    g.SetSelection(2, 10, 3, 10);
    press(g, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(stored("SELECT 最大乾燥密度 IS NULL FROM T舗装工事_BODY1 WHERE カウンタ = 2"), "1");

    // So does Delete over a block of a section bound to its rows (⑤: two
    // rows of the design and measured density).
    grid::Spread& five = grid(5);
    enterCell(five, 8, 1, QStringLiteral("2.35"));
    enterCell(five, 9, 2, QStringLiteral("2.31"));
    enterCell(five, 11, 2, QStringLiteral("再測定"));
    EXPECT_EQ(stored("SELECT 密度_設計, 密度_実施, 摘要 FROM T舗装工事_BODY5 WHERE カウンタ <= 2 "
                     "ORDER BY カウンタ"),
              "2.35||,|2.31|再測定");
    five.setFocus();
    five.SetActiveCell(8, 1);
    five.SetSelection(8, 1, 9, 2);
    press(five, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(stored("SELECT 密度_設計 IS NULL, 密度_実施 IS NULL, 摘要 FROM T舗装工事_BODY5 "
                     "WHERE カウンタ <= 2 ORDER BY カウンタ"),
              "1|1|,1|1|再測定");
}

// Reaching a section's first column brings its row captions into view with
// the cell, and its first row its title and headings (① keeps its cell
// alone vertically: its first shown row is a row of values), in a work area
// scrolled so that the cell shows and they do not.
TEST_F(A170Form, AtTheFirstCellTheCaptionsAndHeadingsComeIntoView)
{
    ASSERT_EQ(openPage(170, 1), 0);
    QScrollBar hsb(Qt::Horizontal), vsb(Qt::Vertical);
    Mod_Scroll::setScrollBars(&hsb, &vsb);
    Mod_Scroll::gsSetScrollClient(6000, 3000);
    Mod_Scroll::gsSetScrollForm(form->width() * 15, form->height() * 15);
    Mod_Scroll::gsShowScrollBars();
    const long firstCol[] = {0, 1, 5, 7, 3, 5, 5, 4};
    for (int n = 1; n <= frmA170::Sections; ++n) {
        SCOPED_TRACE(n);
        grid::Spread& g = grid(n);
        const long row = n == 1 ? 6 : 1;
        g.setFocus();
        g.SetActiveCell(firstCol[n] + 1, row);
        QApplication::processEvents();
        const QPoint gridAt = g.mapTo(form.get(), QPoint(0, 0)) * 15;
        const QPoint frameAt = g.parentWidget()->mapTo(form.get(), QPoint(0, 0)) * 15;
        long x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(g.GetCellPos(firstCol[n], row, x, y, w, h));
        Mod_Scroll::gsScrollTo(gridAt.y() + y - 30, gridAt.x() + x - 30);
        ASSERT_EQ(hsb.value(), gridAt.x() + x - 30);
        press(g, Qt::Key_Left);
        QApplication::processEvents();
        ASSERT_EQ(g.ActiveCol(), firstCol[n]);
        EXPECT_LE(hsb.value(), gridAt.x()) << "the row captions are in view";
        EXPECT_GE(hsb.value() + 6000, gridAt.x() + x + w) << "the cell is in view";
        if (n == 1)
            EXPECT_EQ(vsb.value(), gridAt.y() + y - 30) << "the cell was in view already";
        else
            EXPECT_LE(vsb.value(), frameAt.y()) << "the title and headings are in view";
        EXPECT_GE(vsb.value() + 3000, gridAt.y() + y + h) << "the cell is in view";
    }
    Mod_Scroll::setScrollBars(nullptr, nullptr);
}

// The measurer typed is stored in the head and remembered in the measurer
// history when the combo is left; Enter there goes on to section ①.
TEST_F(A170Form, TheMeasurerIsStoredAndRemembered)
{
    ASSERT_EQ(openPage(170, 1), 0);
    auto* combo = child<input::DataCombo>(QStringLiteral("dbcSokutei"));
    ASSERT_TRUE(combo);
    form->activateWindow();
    combo->setFocus();
    for (QChar ch : QStringLiteral("佐藤一郎")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(combo->lineEdit(), &key);
    }
    QApplication::processEvents();
    pressOn(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == &grid(1) || grid(1).isAncestorOf(focused)))
        << (focused ? focused->metaObject()->className() : "nothing");
    grid(1).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(stored("SELECT 測定者 FROM T舗装工事_HEAD WHERE 管理番号 = 170"), "佐藤一郎");
    EXPECT_EQ(stored("SELECT 項目名 FROM MT職員"), "佐藤一郎");
}

TEST_F(A170Form, TheJobsBoxesWriteTheJobsRow)
{
    ASSERT_EQ(openPage(170, 1), 0);
    auto* start = child<input::DateBox>(QStringLiteral("dateStart"));
    EXPECT_EQ(start->text(), QStringLiteral("2004/04/01"));
    auto* place = child<input::TextBox>(QStringLiteral("txtKojibasho"));
    place->setFocus();
    place->selectAll();
    typeKeys(static_cast<QWidget*>(place), QStringLiteral("Minami 2"));
    start->setFocus();
    QApplication::processEvents();
    start->setValue(vb::Variant(std::string("2004/05/06")));
    grid(1).setFocus();
    QApplication::processEvents();
    EXPECT_EQ(stored("SELECT 工事箇所, 工期開始日 FROM T工事"), "Minami 2|20040506");
}

TEST_F(A170Form, ASectionWithoutRowsCannotBeOpened)
{
    exec("DELETE FROM T舗装工事_BODY6");
    EXPECT_EQ(openPage(170, 1), 1);
    ASSERT_FALSE(prompter.questions().empty());
    EXPECT_NE(prompter.questions().back().text.find("明細データ取得に失敗しました"), std::string::npos);
    form.reset();
}

TEST_F(A170Form, TheMaterialsListAndTheResultList)
{
    ASSERT_EQ(openPage(170, 1), 0);
    grid::Spread& g = grid(1);
    g.setCol(3);
    g.setRow(6);
    EXPECT_EQ(g.TypeComboBoxList().split('\t', Qt::SkipEmptyParts),
              QStringList({QStringLiteral("切砕 40～0"), QStringLiteral("切砕 30～0"),
                           QStringLiteral("粒度調整"), QStringLiteral("再生 RC-30"),
                           QStringLiteral("再生 RC-40"), QStringLiteral("山砕100～0")}));
    grid::Spread& r = grid(5);
    r.setCol(10);
    r.setRow(2);
    EXPECT_EQ(r.TypeComboBoxList(), QStringLiteral("OK\tNO"));
}

// Text cells edit with the input method on, number cells with it off: in ①
// only the pit name, in ⑦ every column but the penetration. Each cell is
// reached as a user reaches it, with an arrow key from its neighbour or
// with a click while the grid already has the focus (key 0).
TEST_F(A170Form, EditorsFollowTheInputMethodOfTheirCell)
{
    ASSERT_EQ(openPage(170, 1), 0);
    struct Case
    {
        int grid;
        long fromCol, fromRow;
        int key;
        long col, row;
        bool on;
    } cases[] = {
        {1, 1, 6, Qt::Key_Down, 1, 7, true},   // 土場名
        {1, 1, 7, Qt::Key_Down, 1, 8, false},  // 設計数量
        {1, 2, 9, Qt::Key_Down, 2, 10, false}, // 最大乾燥密度
        {7, 4, 1, Qt::Key_Right, 5, 1, false}, // 針入度
        {7, 5, 1, Qt::Key_Right, 6, 1, true},  // 製造会社
        {3, 13, 2, Qt::Key_Right, 14, 2, true}, // 製造会社名
        {3, 12, 2, Qt::Key_Right, 13, 2, false}, // フロー値
        {1, 2, 6, 0, 2, 7, true},              // 土場名, clicked from 管理項目
        {1, 2, 7, 0, 2, 8, false},             // 設計数量, clicked from 土場名
        {7, 4, 1, 0, 5, 1, false},             // 針入度, clicked from 品名
        {7, 5, 2, 0, 6, 2, true},              // 製造会社, clicked from 針入度
        {2, 7, 1, 0, 8, 1, true},              // ② 摘要
        {5, 9, 1, 0, 11, 1, true},             // ⑤ 摘要
        {5, 11, 2, 0, 9, 2, false},            // ⑤ 密度_実施, clicked from 摘要
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("grid %1 cell %2,%3").arg(c.grid).arg(c.col).arg(c.row).toStdString());
        grid::Spread& g = grid(c.grid);
        g.setFocus();
        g.SetActiveCell(c.fromCol, c.fromRow);
        QApplication::processEvents();
        if (c.key) {
            press(g, c.key);
        } else {
            QTableView* v = g.view();
            v->scrollTo(v->model()->index(int(c.row - 1), int(c.col - 1)));
            const QRect r = v->visualRect(v->model()->index(int(c.row - 1), int(c.col - 1)));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        }
        QApplication::processEvents();
        ASSERT_EQ(g.ActiveCol(), c.col);
        ASSERT_EQ(g.ActiveRow(), c.row);
        press(g, Qt::Key_1, QStringLiteral("1"));
        ASSERT_TRUE(g.EditMode());
        EXPECT_EQ(g.editorWidget()->testAttribute(Qt::WA_InputMethodEnabled), c.on);
        press(g, Qt::Key_Escape);
    }
}

class A170Report : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        Mod_Main::gEntRecNo = Mod_Main::gConRecNo = 1;
        ASSERT_EQ(modA170::gfCreateSheet(170, 1, 0), 0);
    }
};

TEST_F(A170Report, PrintsOnePageWithTheJobAndTheSections)
{
    const std::string name31 = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十端";
    exec("UPDATE T工事 SET 工事名称 = '" + name31 + "', 工期開始日 = '20040401'");
    exec("UPDATE T舗装工事_HEAD SET 名称1 = '密粒度', 測定者 = '佐藤'");
    exec("UPDATE T舗装工事_BODY1 SET 最大乾燥密度 = 1.5 WHERE カウンタ = 1");
    exec("UPDATE T舗装工事_BODY6 SET アスファルト量 = 5.2 WHERE カウンタ = 1");
    exec("UPDATE T舗装工事_BODY3 SET 安定度 = 8500 WHERE カウンタ = 1");
    rptA170 r;
    const QString pdf = writePdf(r, 170, 1, QStringLiteral("A170"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA170.pdf"));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_EQ(pdfPages(pdf), 1);
    const QString t = squeeze(pdfText(pdf));
    for (const char* expected : {"品質管理総括表", "2004/04/01", "1.500", "5.20", "8500", "密粒度",
                                 "佐藤", "株式会社ソノハ建設"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
    // 30 characters on the upper line, the 31st on the lower one.
    const QString first30 = QString::fromStdString(name31).left(30);
    EXPECT_TRUE(t.contains(first30 + QLatin1Char('\n'))) << t.toStdString();
    EXPECT_FALSE(t.contains(QString::fromStdString(name31)));
    EXPECT_TRUE(t.contains(QStringLiteral("端")));
}

// The block rectangles and block lines print at the thinnest weight, below
// the outer frame (2), and the title rule above it (4); every line of the
// detail band is a block line.
TEST_F(A170Report, BlockLinesPrintThinnerThanTheFrame)
{
    rptA170 r;
    ASSERT_FALSE(writePdf(r, 170, 1, QStringLiteral("A170-lines")).isEmpty());
    const int counts[8][2] = {{5, 2}, {4, 7}, {4, 2}, {8, 4}, {4, 1}, {7, 4}, {4, 4}, {4, 3}};
    int named = 0;
    for (int b = 0; b < 8; ++b) {
        auto* rect = r.control<report::Shape>(QStringLiteral("shpBody%1").arg(b));
        ASSERT_TRUE(rect) << b;
        EXPECT_EQ(rect->LineWeight, 0) << b;
        for (int k = 0; k < 2; ++k)
            for (int i = 1; i <= counts[b][k]; ++i) {
                const QString name = QStringLiteral("linB%1%2%3").arg(b).arg(k ? 'H' : 'V').arg(i);
                auto* line = r.control<report::Line>(name);
                ASSERT_TRUE(line) << name.toStdString();
                EXPECT_EQ(line->LineWeight, 0) << name.toStdString();
                ++named;
            }
    }
    int detailLines = 0;
    for (const auto& s : r.sections())
        if (s->Name() == QStringLiteral("Detail"))
            for (const auto& c : s->controls())
                detailLines += dynamic_cast<report::Line*>(c.get()) != nullptr;
    EXPECT_EQ(detailLines, named);
    EXPECT_EQ(r.control<report::Shape>(QStringLiteral("shpFrame"))->LineWeight, 2);
    EXPECT_EQ(r.control<report::Line>(QStringLiteral("linTitle"))->LineWeight, 4);
}

// Block ②'s mix names head its three middle columns (rules at page x
// 740 + 2080, 3480, 4880, 6280): a short name stands centred in its box as
// the layout places it, a long one ends inside its column, shrunk there and
// said cut, never over the rule or the next column's name.
TEST_F(A170Report, ALongMixNameStaysInItsColumn)
{
    const QString longName = QStringLiteral("密粒度アスコン再生骨材入り表層用北山地区");
    exec("UPDATE T舗装工事_HEAD SET 名称1 = '密粒度', 名称2 = '" + longName.toStdString() +
         "', 名称3 = '" + longName.toStdString() + "'");
    rptA170 r;
    const QString pdf = writePdf(r, 170, 1, QStringLiteral("A170-mix"));
    ASSERT_FALSE(pdf.isEmpty());
    keepForReview(pdf, QStringLiteral("rptA170-longmix.pdf"));
    const double rules[] = {740 + 2080, 740 + 3480, 740 + 4880, 740 + 6280};
    // Block ②'s head row lies between page y 1220 + 5720 and + 6123.
    std::vector<const report::TextOp*> heads;
    for (const auto& op : r.pages().at(0).ops)
        if (const auto* t = std::get_if<report::TextOp>(&op);
            t && t->origin.y() > 1220 + 5720 && t->origin.y() < 1220 + 6123 &&
            t->origin.x() > rules[0] && t->origin.x() < rules[3])
            heads.push_back(t);
    ASSERT_EQ(heads.size(), 3u);
    std::sort(heads.begin(), heads.end(),
              [](auto* a, auto* b) { return a->origin.x() < b->origin.x(); });
    EXPECT_EQ(heads[0]->text, QStringLiteral("密粒度"));
    EXPECT_NEAR(heads[0]->origin.x() + heads[0]->width / 2, 740 + 2070 + 1440 / 2.0, 1);
    for (int k = 1; k < 3; ++k) {
        EXPECT_TRUE(longName.startsWith(heads[k]->text)) << heads[k]->text.toStdString();
        const QRectF ink = report::textInk(*heads[k]);
        EXPECT_GT(ink.left(), rules[k]) << k;
        EXPECT_LT(ink.right(), rules[k + 1]) << k;
    }
    bool said = false;
    for (const auto& f : report::checkPages(r.pages())) {
        if (f.text == longName && f.what == QStringLiteral("is cut to fit its box")) {
            said = true;
            continue;
        }
        ADD_FAILURE() << f.text.toStdString() << " " << f.what.toStdString() << " "
                      << f.other.toStdString();
    }
    EXPECT_TRUE(said);
}

// Each text stands in its box as the layout sets it: a mix name in the
// middle of its tall head cell, the supervisor's long name in the middle of
// its two-line box, the units of ① at the foot of theirs, the values of ①
// at the top of theirs (page y: detail band at 1220, header at 590).
TEST_F(A170Report, TextsStandAtTheTopMiddleOrFootOfTheirBoxes)
{
    exec("UPDATE T工事 SET 監督員名 = '国土交通省北山事務所長'");
    exec("UPDATE T舗装工事_HEAD SET 名称1 = '密粒度', 名称2 = '粗粒度'");
    exec("UPDATE T舗装工事_BODY1 SET そ性指数 = 'NP' WHERE カウンタ = 1");
    rptA170 r;
    ASSERT_FALSE(writePdf(r, 170, 1, QStringLiteral("A170-vertical")).isEmpty());
    struct Case
    {
        const char* text;
        double left, top, height; // the box, page twips
        char where;               // 't' top, 'm' middle, 'b' foot
    } cases[] = {
        {"品", 740 + 6066, 590 + 57, 425, 'm'},            // the title
        {"密粒度", 740 + 2070, 1220 + 5720, 400, 'm'},      // ② mix name 1
        {"粗粒度", 740 + 10675, 1220 + 690, 368, 'm'},      // ④ mix name 2
        {"国土交通省北山事務所長", 740 + 6009, 1220 + 1247, 397, 'm'},
        {"m3", 740 + 3150, 1220 + 3030, 225, 'b'},
        {"NP", 740 + 2100, 1220 + 3405, 255, 't'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const report::TextOp* found = nullptr;
        for (const auto& op : r.pages().at(0).ops)
            if (const auto* t = std::get_if<report::TextOp>(&op);
                t && t->text.startsWith(QString::fromUtf8(c.text)) && t->origin.x() >= c.left - 1 &&
                t->origin.x() < c.left + 1700 && t->origin.y() > c.top && t->origin.y() < c.top + c.height)
                found = t;
        ASSERT_TRUE(found);
        const QRectF ink = report::textInk(*found);
        const double above = ink.top() - c.top, below = c.top + c.height - ink.bottom();
        switch (c.where) {
        case 'm':
            EXPECT_NEAR(above, below, 40) << above << " " << below;
            break;
        case 'b':
            EXPECT_LT(below, above) << above << " " << below;
            break;
        default:
            EXPECT_LT(above, below) << above << " " << below;
        }
    }
}

// The job's texts take their single line while they are short and split
// over two lines of fixed lengths when longer, what the two lines leave out
// unprinted: the name 30 and 30, the contractor 8 and 6, the supervisor one
// smaller line of 30.
TEST_F(A170Report, JobTextsTakeOneLineOrTwoByTheirLength)
{
    struct Case
    {
        const char* column;
        int length;
        const char* stem;
        // Per field 1..3 of the stem: -1 hidden, else the first character
        // (from 1) of the text it shows; `count` characters each.
        int from[3];
        int count[3];
    } cases[] = {
        {"工事名称", 30, "f工事名", {-1, -1, 1}, {0, 0, 30}},
        {"工事名称", 31, "f工事名", {1, 31, -1}, {30, 1, 0}},
        {"工事名称", 70, "f工事名", {1, 31, -1}, {30, 30, 0}},
        {"工事箇所", 31, "f工事場所", {1, 31, -1}, {30, 1, 0}},
        {"請負者名", 8, "f請負人", {1, -1, -1}, {8, 0, 0}},
        {"請負者名", 9, "f請負人", {-1, 1, 9}, {0, 8, 1}},
        {"請負者名", 20, "f請負人", {-1, 1, 9}, {0, 8, 6}},
        {"監督員名", 8, "f監督員", {1, -1, -1}, {8, 0, 0}},
        {"監督員名", 9, "f監督員", {-1, 1, -1}, {0, 9, 0}},
        {"監督員名", 35, "f監督員", {-1, 1, -1}, {0, 30, 0}},
    };
    const QString digits = QStringLiteral("一二三四五六七八九十");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + std::to_string(c.length));
        QString text;
        for (int i = 0; i < c.length; ++i)
            text += digits.at(i % 10);
        exec("UPDATE T工事 SET " + std::string(c.column) + " = '" + text.toStdString() + "'");
        rptA170 r;
        ASSERT_FALSE(writePdf(r, 170, 1, QStringLiteral("A170-job")).isEmpty());
        for (int k = 0; k < 3; ++k) {
            auto* f = r.control<report::Field>(QString::fromUtf8(c.stem) + QString::number(k + 1));
            if (!f)
                continue; // the supervisor has two fields
            SCOPED_TRACE(f->Name().toStdString());
            EXPECT_EQ(f->Visible, c.from[k] > 0);
            if (c.from[k] > 0)
                EXPECT_EQ(f->displayText(), text.mid(c.from[k] - 1, c.count[k]));
        }
    }
}

// Block ① shows the first four rows of its section, ④ the remark of its
// own row, even an empty one, or the head's remark when the page has none.
TEST_F(A170Report, RowsBeyondTheBlockAndTheRemarkOfReferenceDensity)
{
    exec("UPDATE T舗装工事_BODY1 SET 管理項目 = '粒度調整' WHERE カウンタ = 1");
    exec("INSERT INTO T舗装工事_BODY1 (管理番号, ページ番号, カウンタ, 管理項目) VALUES (170, 1, 5, "
         "'再生 RC-40')");
    exec("UPDATE T舗装工事_HEAD SET 摘要 = '頭の摘要'");
    {
        rptA170 r;
        ASSERT_FALSE(writePdf(r, 170, 1, QStringLiteral("A170-rows")).isEmpty());
        EXPECT_EQ(r.control<report::Field>(QStringLiteral("f管理項目1"))->displayText(),
                  QStringLiteral("粒度調整"));
        EXPECT_EQ(r.control<report::Field>(QStringLiteral("f管理項目4"))->displayText(), QString());
        EXPECT_EQ(r.control<report::Field>(QStringLiteral("f摘要4"))->displayText(), QString())
            << "the page's own row has an empty remark";
    }
    exec("DELETE FROM T舗装工事_BODY4");
    rptA170 r;
    ASSERT_FALSE(writePdf(r, 170, 1, QStringLiteral("A170-rows")).isEmpty());
    EXPECT_EQ(r.control<report::Field>(QStringLiteral("f摘要4"))->displayText(),
              QStringLiteral("頭の摘要"));
    EXPECT_FALSE(squeeze(pdfText(QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF")))
                     .contains(QStringLiteral("RC-40")));
}

// A material's name of ⑦ as long as its box takes (twelve characters;
// ストレートアスファルト is eleven) prints whole over the two lines of its
// tall box, not cut.
TEST_F(A170Report, AMaterialNamePrintsWholeOverTwoLines)
{
    exec("UPDATE T舗装工事_BODY7 SET 品名 = 'ストレートアスファルト' WHERE カウンタ = 1");
    exec("UPDATE T舗装工事_BODY7 SET 品名 = '改質アスファルトⅡ型北山' WHERE カウンタ = 2");
    rptA170 r;
    const QString pdf = writePdf(r, 170, 1, QStringLiteral("A170-names"));
    ASSERT_FALSE(pdf.isEmpty());
    const QString t = squeeze(pdfText(pdf));
    for (const QString name : {QStringLiteral("ストレートアスファルト"), QStringLiteral("改質アスファルトⅡ型北山")}) {
        // Six characters to a line at the layout's size.
        EXPECT_TRUE(t.contains(name.left(6) + QLatin1Char('\n'))) << name.toStdString() << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(name.mid(6))) << name.toStdString() << "\n" << t.toStdString();
        for (const auto& f : report::checkPages(r.pages()))
            EXPECT_NE(f.text, name) << f.what.toStdString() << " " << f.other.toStdString();
    }
}

TEST_F(A170Report, NoHeadRowOutputsNothing)
{
    exec("DELETE FROM T舗装工事_HEAD");
    rptA170 r;
    long status = 0;
    EXPECT_TRUE(writePdf(r, 170, 1, QStringLiteral("A170"), &status).isEmpty());
    EXPECT_EQ(status, 1);
}

} // namespace
