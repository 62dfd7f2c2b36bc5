// The attribute windows and the colour palette, driven as a user drives
// them: controls found by their names, clicks and keys, offscreen.

#include "AttributeDrawing.h"
#include "WindowPlayer.h"

#include "edit/clsAtribute.h"
#include "forms/EditFormsQt.h"
#include "forms/ModalRunner.h"
#include "forms/Prompter.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/frmAttributeDimension.h"
#include "output/mod_DrawLibrary.h"
#include "palette/FrmColor2.h"
#include "vb/Error.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

using attrtest::EditDrawing;
using edittest::Player;
using Kind = forms::ScriptedPrompter::Kind;

template <class T = QWidget> T* child(QDialog& d, const char* name)
{
    T* w = d.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QDialog& d, const char* name, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* w = child(d, name);
    if (!w)
        return;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && button == Qt::LeftButton)
        b->click();
    else
        QTest::mouseClick(w, button, {}, w->rect().center());
}

struct Windows : ::testing::Test
{
    Windows()
    {
        forms::testApplication();
        cadeditforms::installEditForms();
        d.root().gRequestCommand = [this](const std::string& a, const std::string& b) {
            requests.push_back(a + "|" + b);
        };
    }
    // Every window a test expects has been met.
    void TearDown() override { EXPECT_TRUE(player.scripts.empty()); }
    cadedit::clsAtribute& current() { return dynamic_cast<cadedit::clsAtribute&>(*d.root().clsAtribute()); }
    forms::ScriptedPrompter prompter;
    forms::PrompterScope prompterScope{prompter};
    EditDrawing d;
    Player player;
    std::vector<std::string> requests;
};

// The dump without store addresses and marks, sorted: undo makes its
// figures anew and leaves nothing marked.
std::vector<std::string> figures(const std::vector<std::string>& dump)
{
    std::vector<std::string> out;
    for (const std::string& line : dump) {
        std::string f = line.substr(line.find(' ') + 1);
        const std::size_t m = f.find(" m");
        f.erase(m, f.find(' ', m + 1) - m);
        out.push_back(f);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// ---- colour palette ----

long colourOf(QDialog& d, const char* box) { return child<QFrame>(d, box)->property("colour").toLongLong(); }

struct PaletteRun
{
    long colour;
    bool transparent;
    std::function<void(QDialog&)> play;
    long result;
    long after;
};

TEST_F(Windows, ThePaletteFramesTheCallersColourAndAnswersTheChoice)
{
    cadpalette::FrmColor2 palette;
    const auto framed = [](QDialog& dlg, int box) {
        auto* shape = child<QFrame>(dlg, box == 48 ? "shpSelect_1" : "shpSelect_0");
        auto* other = child<QFrame>(dlg, box == 48 ? "shpSelect_0" : "shpSelect_1");
        EXPECT_TRUE(shape->isVisibleTo(&dlg));
        EXPECT_FALSE(other->isVisibleTo(&dlg));
        const QRect r = child<QFrame>(dlg, ("picColor_" + std::to_string(box)).c_str())->geometry();
        EXPECT_TRUE(shape->geometry().contains(r)) << box;
    };
    const PaletteRun runs[] = {
        {255, false, [&](QDialog& dlg) { framed(dlg, 8); EXPECT_EQ(colourOf(dlg, "picColor_48"), 255); click(dlg, "cmdOK"); },
         0, 255},
        {4194368, false, [&](QDialog& dlg) { framed(dlg, 46); click(dlg, "cmdOK"); }, 0, 4194368},
        {0x030201, false, [&](QDialog& dlg) { framed(dlg, 48); click(dlg, "cmdOK"); }, 0, 0x030201},
        {-1, false,
         [&](QDialog& dlg) {
             EXPECT_EQ(colourOf(dlg, "picColor_48"), 0xFFFFFF);
             EXPECT_FALSE(child(dlg, "shpSelect_0")->isVisibleTo(&dlg));
             EXPECT_FALSE(child(dlg, "shpSelect_1")->isVisibleTo(&dlg));
             click(dlg, "cmdOK");
         },
         0, -1},
        {255, false, [&](QDialog& dlg) { click(dlg, "picColor_3"); framed(dlg, 3); click(dlg, "cmdOK"); }, 0,
         256L * 255 + 65536L * 128},
        {255, false, [&](QDialog& dlg) { click(dlg, "picColor_3"); click(dlg, "cmdOK", Qt::RightButton); }, -1, 255},
        {255, false, [&](QDialog& dlg) { click(dlg, "picColor_3"); QTest::keyClick(&dlg, Qt::Key_Escape); }, -1, 255},
        {255, false, [&](QDialog& dlg) { click(dlg, "cmdCancel"); }, -1, 255},
        {255, false, [&](QDialog& dlg) { click(dlg, "fraBasic", Qt::RightButton); }, -1, 255},
        // "色の作成" cancelled: the caller's colour, not the box's.
        {255, false, [&](QDialog& dlg) { click(dlg, "picColor_3"); click(dlg, "cmdMakeColor"); }, 0, 255},
        {255, true,
         [&](QDialog& dlg) {
             EXPECT_TRUE(child(dlg, "chkTransparent")->isVisibleTo(&dlg));
             click(dlg, "chkTransparent");
             EXPECT_TRUE(child<QCheckBox>(dlg, "chkTransparent")->isChecked());
             EXPECT_EQ(colourOf(dlg, "picColor_48"), 0xFFFFFF);
             click(dlg, "cmdOK");
         },
         0, -1},
    };
    for (const PaletteRun& r : runs) {
        player.on("FrmColor2", r.play);
        long colour = r.colour;
        EXPECT_EQ(palette.gfShowForm("線色選択", r.transparent, colour), r.result) << r.colour;
        EXPECT_EQ(colour, r.after) << r.colour;
    }
    // Box 3 is 0 255 128; "色の作成" starts from the chosen box.
    EXPECT_EQ(cadpalette::FrmColor2::paletteColors()[3], 0 + 256L * 255 + 65536L * 128);
    ASSERT_EQ(prompter.questions(Kind::Color).size(), 1u);
    prompter.answerColor(0x112233);
    player.on("FrmColor2", [&](QDialog& dlg) { click(dlg, "picColor_3"); click(dlg, "cmdMakeColor"); });
    long colour = 5;
    EXPECT_EQ(palette.gfShowForm("線色選択", false, colour), 0);
    EXPECT_EQ(colour, 0x112233);
}

TEST_F(Windows, WithoutTheTransparentChoiceThePaletteIsLower)
{
    cadpalette::FrmColor2 palette;
    int hidden = 0, shown = 0;
    player.on("FrmColor2", [&](QDialog& dlg) {
        hidden = dlg.height();
        EXPECT_FALSE(child(dlg, "chkTransparent")->isVisibleTo(&dlg));
        EXPECT_EQ(child(dlg, "picColor_0")->y(), 13); // 200 twips
        EXPECT_EQ(dlg.windowTitle(), "文字色");
        click(dlg, "cmdCancel");
    });
    long colour = 0;
    palette.gfShowForm("文字色", false, colour);
    player.on("FrmColor2", [&](QDialog& dlg) {
        shown = dlg.height();
        EXPECT_EQ(child<QCheckBox>(dlg, "chkTransparent")->text(), "透明");
        click(dlg, "cmdCancel");
    });
    palette.gfShowForm("文字色", true, colour);
    EXPECT_EQ(shown - hidden, 27); // 400 twips
}

// ---- line and paint window ----

TEST_F(Windows, LineWindowInModeZeroSetsTheCurrentAttributesAndAsksForARefresh)
{
    const auto before = d.dump();
    player.on("frmAttributeLine", [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "線と色書式設定");
        EXPECT_FALSE(child(w, "cmdOK")->isVisibleTo(&w));
        click(w, "optWidth_1");
        click(w, "picStyle_2");
        click(w, "cmdColor");
        EXPECT_EQ(child<QPushButton>(w, "cmdColor")->property("colour").toLongLong(), 255);
        click(w, "chkForeColor");
        click(w, "optHatch_4");
        click(w, "cmdClose");
    });
    player.on("FrmColor2", [&](QDialog& p) {
        EXPECT_EQ(p.windowTitle(), "線色選択");
        click(p, "picColor_8");
        click(p, "cmdOK");
    });
    EXPECT_EQ(d.send({"FormatVector"}), 0);
    EXPECT_EQ(current().LineWidth(), 2);
    EXPECT_EQ(current().lineStyle(), 2);
    EXPECT_EQ(current().LineColor(), 255);
    EXPECT_EQ(current().PaintStyle(), 4);
    EXPECT_EQ(current().PaintForeColor(), 0);
    EXPECT_EQ(requests, std::vector<std::string>{"RefreshFormatToolBar|Vector"});
    EXPECT_EQ(d.dump(), before);
}

// The line sample shows the program's own dashes of each style (pieces of
// 100 twips, the long ones 200, from 100 twips inside the box's left edge),
// not the toolkit's dash pattern.
TEST_F(Windows, LineSampleShowsTheProgramsOwnDashes)
{
    constexpr double unit = 100.0 / 15; // pixels of 100 twips
    player.on("frmAttributeLine", [&](QDialog& w) {
        for (int style = 1; style <= 4; ++style) {
            SCOPED_TRACE(style);
            click(w, QStringLiteral("picStyle_%1").arg(style).toUtf8().constData());
            auto* sample = child<QFrame>(w, "picSample_0");
            const QImage image = sample->grab().toImage();
            // The runs of dark and light columns along the line's middle,
            // inside the box's frame.
            const QRect box = sample->contentsRect();
            const int y = box.top() + box.height() / 2;
            std::vector<std::pair<bool, int>> runs;
            for (int x = box.left(); x <= box.right(); ++x) {
                bool dark = false;
                for (int dy = -1; dy <= 1; ++dy)
                    dark = dark || qGray(image.pixel(x, y + dy)) < 128;
                if (runs.empty() || runs.back().first != dark)
                    runs.push_back({dark, 0});
                ++runs.back().second;
            }
            ASSERT_GE(runs.size(), 8u);
            ASSERT_FALSE(runs[0].first);
            EXPECT_NEAR(runs[0].second, unit, 1.5) << "the line starts 100 twips in";
            const mod_DrawLibrary::Pattern pattern = mod_DrawLibrary::patternOf(style);
            // The first pieces, dash and gap in turn, as the pattern lays them.
            for (int i = 0; i < 6; ++i) {
                const auto& run = runs[std::size_t(i) + 1];
                EXPECT_EQ(run.first, i % 2 == 0) << "piece " << i;
                EXPECT_NEAR(run.second, pattern.steps[i % pattern.count] * unit, 1.5) << "piece " << i;
            }
        }
        click(w, "cmdClose");
    });
    EXPECT_EQ(d.send({"FormatVector"}), 0);
}

// Mode 1: the window starts from the marked figure; "変更" applies (line,
// then paint, each its own undo step), "閉じる" leaves the current
// attributes and asks for no refresh; a cancelled palette keeps the colour.
TEST_F(Windows, LineWindowInModeOneChangesTheMarkedFigureOnly)
{
    d.mark({d.line});
    const auto currentBefore = current().current();
    std::vector<std::string> applied;
    player.on("frmAttributeLine", [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "線と色書式変更 ＜単独図形＞");
        EXPECT_TRUE(child(w, "cmdOK")->isVisibleTo(&w));
        // The line: style 1, width 1, no fill.
        EXPECT_TRUE(child<QRadioButton>(w, "optStyle_1")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(w, "optWidth_0")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w, "chkForeColor")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w, "chkBackColor")->isChecked());
        EXPECT_FALSE(child(w, "frmStyle")->isEnabled());
        click(w, "cmdColor");
        click(w, "optStyle_3");
        click(w, "optWidth_2");
        click(w, "cmdOK");
        applied = d.dump();
        click(w, "cmdClose");
    });
    player.on("FrmColor2", [&](QDialog& p) { QTest::keyClick(&p, Qt::Key_Escape); });
    d.send({"FormatLine"});
    ASSERT_FALSE(applied.empty());
    EXPECT_NE(applied[0].find("line 16,3,4 paint -1,-1,0"), std::string::npos) << applied[0];
    EXPECT_TRUE(current().current() == currentBefore);
    EXPECT_EQ(requests, (std::vector<std::string>{"UndoBufferChanged|1", "UndoBufferChanged|1"}));
    EXPECT_EQ(d.dump(), applied);
    // The paint step is the last undo step: undone, the line keeps its new
    // line attributes.
    d.send({"EditUndo"});
    EXPECT_EQ(figures(d.dump()), figures(applied));
}

// An error while a window's handler runs is reported once and the window
// goes on.
TEST_F(Windows, HandlerErrorsAreReportedAndGoNoFurther)
{
    struct ThrowingUi : attrtest::TypingUi
    {
        int MsgBox(const std::string&, int, const std::string&) override { throw vb::Error(5, "ui", "失敗"); }
    } failing;
    d.mark({d.line});
    bool stillOpen = false;
    player.on("frmAttributeLine", [&](QDialog& w) {
        d.db().gsSetMarkAll(0);
        d.root().setUi(&failing);
        click(w, "cmdOK");
        stillOpen = true;
        click(w, "cmdClose");
    });
    d.send({"FormatLine"});
    EXPECT_TRUE(stillOpen);
    const auto reports = prompter.questions(Kind::Message);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "QXCADエラー処理");
    EXPECT_NE(reports[0].text.find("失敗"), std::string::npos);
}

// ---- font window ----

TEST_F(Windows, FontWindowInModeTwoChangesTheMarkedTextsAndDimensions)
{
    d.mark({d.text, d.dim, d.line});
    const auto before = d.dump();
    player.on("frmAttributeFont", [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "文字書式変更 ＜複数図形＞");
        // The current attributes: size mode 0 forces the centre.
        EXPECT_TRUE(child<QRadioButton>(w, "optSize_0")->isChecked());
        EXPECT_FALSE(child(w, "frmArrange")->isEnabled());
        click(w, "chkBold");
        click(w, "optSize_4");
        EXPECT_TRUE(child(w, "frmArrange")->isEnabled());
        click(w, "optArrange_1");
        click(w, "cmdOK");
        click(w, "cmdClose");
    });
    EXPECT_EQ(d.send({"FormatFont"}), 0);
    const auto after = d.dump();
    EXPECT_EQ(after[0], before[0]); // the line has no font
    EXPECT_NE(after[1].find(",0,1,0,0,-104,0"), std::string::npos) << after[1];
    EXPECT_NE(after[2].find(",0,1,0,0,-104,0"), std::string::npos) << after[2];
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(current().FontSize(), 0);
    EXPECT_EQ(current().FontBold(), 0);
}

TEST_F(Windows, FontWindowSplitsThePackedSize)
{
    current().setFontSize(static_cast<short>(-104));
    player.on("frmAttributeFont", [&](QDialog& w) {
        EXPECT_TRUE(child<QRadioButton>(w, "optSize_4")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(w, "optArrange_1")->isChecked());
        click(w, "optSize_0");
        EXPECT_TRUE(child<QRadioButton>(w, "optArrange_0")->isChecked());
        EXPECT_FALSE(child(w, "frmArrange")->isEnabled());
        click(w, "cmdClose");
    });
    d.send({"FormatFont"});
    EXPECT_EQ(current().FontSize(), 0);
    EXPECT_EQ(requests, std::vector<std::string>{"RefreshFormatToolBar|Font"});
}

// The list offers the faces the text band offers and selects the face it is
// opened with; the face stays as it is unless the user picks another, in
// the current attributes (閉じる in mode 0) and in a marked text (変更).
// Only no face at all becomes the program's default one.
TEST_F(Windows, FontWindowKeepsTheFaceTheUserDidNotChange)
{
    const struct
    {
        std::string given;
        QString listed;
        std::string kept;
    } faces[] = {
        {"ＭＳ 明朝", QStringLiteral("ＭＳ 明朝"), "ＭＳ 明朝"},
        {"ＭＳ Ｐゴシック", QStringLiteral("ＭＳ Ｐゴシック"), "ＭＳ Ｐゴシック"},
        {"ipagothic-not-a-face", QStringLiteral("ipagothic-not-a-face"), "ipagothic-not-a-face"},
        {"", QStringLiteral("ＭＳ ゴシック"), "ＭＳ ゴシック"},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.given);
        // Mode 0: the current attributes.
        current().setFontName(f.given);
        player.on("frmAttributeFont", [&](QDialog& w) {
            auto* list = child<QComboBox>(w, "cmbFontType");
            for (const char* face : {"ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝"})
                EXPECT_GE(list->findText(QString::fromUtf8(face)), 0) << face;
            EXPECT_EQ(list->currentText(), f.listed);
            click(w, "chkBold");
            click(w, "cmdClose");
        });
        d.send({"FormatFont"});
        EXPECT_EQ(current().FontName(), f.kept);
        // 変更 on the one marked text, stored in the face: bold, in the
        // face it had.
        d.db().Figure(d.text)->FontName = f.given;
        d.mark({d.text});
        player.on("frmAttributeFont", [&](QDialog& w) {
            EXPECT_EQ(child<QComboBox>(w, "cmbFontType")->currentText(), f.listed);
            click(w, "chkBold");
            click(w, "cmdOK");
            click(w, "cmdClose");
        });
        d.send({"FormatFont"});
        const auto after = d.dump();
        EXPECT_NE(after[1].find(" font " + f.kept + ","), std::string::npos) << after[1];
        d.db().gsSetMarkAll(0);
    }
}

// ---- dimension window ----

TEST_F(Windows, DimensionWindowChangesOnlyTheMarkedDimension)
{
    d.mark({d.dim, d.line});
    player.on("frmAttributeDimension", [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "寸法線書式設定変更 ＜複数図形＞");
        click(w, "cmdAwayUp");
        click(w, "cmdAwayUp");
        EXPECT_EQ(child<QLineEdit>(w, "txtAway")->text(), "2");
        child<QLineEdit>(w, "txtOut")->setText("4.5");
        click(w, "optPos_2");
        auto* start = child<QComboBox>(w, "cmbType_0");
        start->setCurrentIndex(2);
        emit start->activated(2);
        click(w, "cmdDimColor");
        click(w, "cmdOK");
        click(w, "cmdClose");
    });
    player.on("FrmColor2", [&](QDialog& p) {
        EXPECT_EQ(p.windowTitle(), "寸法線色");
        click(p, "picColor_8");
        click(p, "cmdOK");
    });
    const auto before = d.dump();
    d.send({"FormatDimension"});
    const auto after = d.dump();
    EXPECT_EQ(after[0], before[0]);
    // The dimension colour is its line colour, with the current style and width.
    EXPECT_NE(after[2].find("line 255,0,1"), std::string::npos) << after[2];
    EXPECT_NE(after[2].find("dim 2 0 2 4 2"), std::string::npos) << after[2];
    // One undo step of the two marked figures, no refresh of the format bar.
    EXPECT_EQ(requests, std::vector<std::string>{"UndoBufferChanged|2"});
    d.send({"EditUndo"});
    EXPECT_EQ(figures(d.dump()), figures(before));
}

TEST_F(Windows, DimensionWindowInModeZeroSetsTheCurrentValues)
{
    player.on("frmAttributeDimension", [&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), "寸法線書式設定設定");
        EXPECT_FALSE(child(w, "cmdOK")->isVisibleTo(&w));
        EXPECT_TRUE(child<QRadioButton>(w, "optPosNon")->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, "txtOut")->text(), "10");
        click(w, "cmdOutUp");
        EXPECT_EQ(child<QLineEdit>(w, "txtOut")->text(), "10");
        click(w, "cmdAwayDown");
        EXPECT_EQ(child<QLineEdit>(w, "txtAway")->text(), "0");
        child<QLineEdit>(w, "txtAway")->setText("25");
        EXPECT_EQ(child<QLineEdit>(w, "txtAway")->text(), "25");
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    d.send({"FormatDimension"});
    EXPECT_EQ(current().Dimension_dAway(), 10);
    EXPECT_EQ(current().Dimension_dOut(), 10);
    EXPECT_EQ(requests, std::vector<std::string>{"RefreshFormatToolBar|Dimension"});
}

// Typed distances: the leading number, limited to 0-10, halves to even.
TEST(DimensionBoxes, BadInputRows)
{
    const std::pair<const char*, short> rows[] = {
        {"abc", 0}, {"", 0}, {"１２", 0}, {"1E20", 10}, {"1E400", 10}, {"25", 10}, {"2.5", 2},
        {"3.5", 4}, {"-4", 0}, {"7cm", 7}, {" 6", 6},
    };
    for (auto [text, value] : rows)
        EXPECT_EQ(cadeditforms::frmAttributeDimension::boxValue(QString::fromUtf8(text)), value) << text;
}

} // namespace

namespace {

// The sketch editor offers line attributes only: the paint part lies
// outside the narrowed window and "変更" applies the line group alone.
TEST_F(Windows, LineWindowOfTheSketchEditorAppliesLinesOnly)
{
    d.root().setCadType(1000);
    d.mark({d.rect, d.line});
    player.on("frmAttributeLine", [&](QDialog& w) {
        EXPECT_EQ(w.width(), 213); // 3200 twips
        EXPECT_FALSE(child(w, "lblHelp_3")->isVisibleTo(&w));
        EXPECT_GE(child(w, "fraPaint")->x(), w.width());
        click(w, "optWidth_2");
        click(w, "optHatch_6");
        click(w, "cmdOK");
        click(w, "cmdClose");
    });
    const auto before = d.dump();
    d.send({"FormatVector"});
    const auto after = d.dump();
    // Two marked: the window starts from the current line attributes.
    EXPECT_NE(after[3].find("line 0,0,4 paint 80,96,3"), std::string::npos) << after[3];
    EXPECT_NE(after[0].find("line 0,0,4 paint -1,-1,0"), std::string::npos) << after[0];
    EXPECT_EQ(after[1], before[1]);
}

// Closed by its close box, a window hands nothing back and sets nothing.
TEST_F(Windows, TheCloseBoxLeavesEverythingAsItWas)
{
    cadeditforms::EditFormsQt windows;
    const auto current = this->current().current();
    long colour = 7, fore = 8, back = 9;
    short style = 1, width = 2, pattern = 3;
    player.on("frmAttributeLine", [&](QDialog& w) {
        click(w, "optStyle_4");
        w.close();
    });
    EXPECT_EQ(windows.attributeLine(&d.root(), 0, colour, style, width, fore, back, pattern), 0);
    EXPECT_EQ(style, 1);
    EXPECT_TRUE(this->current().current() == current);
    // The font window hands its values back only then.
    std::string name = "IPAGothic";
    short size = 10, bold = 0, italic = 5, strike = 0, under = 0;
    long fontColour = 1;
    player.on("frmAttributeFont", [&](QDialog& w) {
        EXPECT_EQ(child<QRadioButton>(w, "optSize_0")->isChecked(), false);
        EXPECT_TRUE(child(w, "frmArrange")->isEnabled());
        click(w, "chkBold");
        w.close();
    });
    EXPECT_EQ(windows.attributeFont(&d.root(), 1, name, size, fontColour, bold, italic, strike, under), 0);
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(size, 10);
    EXPECT_EQ(italic, 5);
    player.on("frmAttributeFont", [&](QDialog& w) { click(w, "cmdClose"); });
    bold = 0;
    EXPECT_EQ(windows.attributeFont(&d.root(), 1, name, size, fontColour, bold, italic, strike, under), 1);
    EXPECT_TRUE(requests.empty());
}

} // namespace

namespace {

// Each window's help lines read whole: every shown line as high as its text
// wraps to at its width and the window's font, one below the other inside
// the message strip, and the window's frames below the strip; also in the
// sketch editor's narrowed line window.
TEST_F(Windows, HelpLinesStandWholeOneBelowTheOther)
{
    const struct
    {
        const char* command;
        const char* window;
        short cadType;
    } rows[] = {
        {"FormatVector", "frmAttributeLine", 0},
        {"FormatVector", "frmAttributeLine", 1000},
        {"FormatFont", "frmAttributeFont", 0},
        {"FormatDimension", "frmAttributeDimension", 0},
    };
    for (const auto& row : rows) {
        d.root().setCadType(row.cadType);
        bool met = false;
        player.on(row.window, [&](QDialog& w) {
            met = true;
            const std::string at = std::string(row.window) + " " + std::to_string(row.cadType);
            QWidget* strip = child(w, "picMsg");
            int below = 0;
            for (QLabel* l : strip->findChildren<QLabel*>()) {
                if (!l->isVisibleTo(&w))
                    continue;
                const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 100000),
                                                                Qt::TextWordWrap, l->text());
                EXPECT_LE(need.height(), l->height()) << at << " " << l->objectName().toStdString();
                EXPECT_LE(need.width(), l->width()) << at << " " << l->objectName().toStdString();
                EXPECT_GE(l->y(), below) << at << " " << l->objectName().toStdString() << " overlaps the line above";
                EXPECT_LE(l->geometry().right(), w.width()) << at << " " << l->objectName().toStdString();
                below = l->geometry().bottom() + 1;
            }
            EXPECT_LE(below, strip->height()) << at;
            for (QGroupBox* g : w.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
                if (g->isVisibleTo(&w))
                    EXPECT_GE(g->y(), strip->geometry().bottom()) << at << " " << g->objectName().toStdString();
            EXPECT_LE(child(w, "picCommand")->geometry().bottom(), w.height()) << at;
            w.close();
        });
        d.send({row.command});
        EXPECT_TRUE(met) << row.window;
    }
}

// The preview's value is the distance of its two ends in the picture's
// scale units (twips, from 10 % to 90 % of its scale width), in the
// drawing's unit and precision.
TEST_F(Windows, DimensionPreviewMeasuresInThePicturesScaleUnits)
{
    d.root().clsConvert()->setUnitType(2); // cm
    d.root().clsConvert()->setPrecision(1);
    current().setDimension_dPos(2);
    QString shown, expected;
    player.on("frmAttributeDimension", [&](QDialog& w) {
        auto* picture = child<QFrame>(w, "picDimension");
        w.grab();
        shown = picture->property("valueText").toString();
        const double scaleWidth = picture->contentsRect().width() * 15.0;
        expected = QString::number(std::round(0.8 * scaleWidth / 10 * 10) / 10) + QStringLiteral("cm");
        w.close();
    });
    d.send({"FormatDimension"});
    EXPECT_EQ(shown, expected);
}

} // namespace
