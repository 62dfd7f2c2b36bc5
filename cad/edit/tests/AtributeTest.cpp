// The current attributes and the Format words: answers, captions, changes
// of the current attributes or of the marked figures only, bad values, and
// the user's stored defaults.

#include "AttributeRegistry.h"
#include "AttributeDrawing.h"

#include "control/mod_RegAttribute.h"
#include "control/mod_SelCommand.h"
#include "edit/clsAtribute.h"
#include "edit/clsEditFigure.h"
#include "forms/TestApplication.h"
#include "settings/Registry.h"

#include <gtest/gtest.h>

namespace {

using attrtest::EditDrawing;
using Words = std::vector<std::string>;

// Drives the Format words through the router and checks three results: the answer, the current
// attributes and the figures' dump. Table tests build a new drawing for each row, so no current
// attribute or mark carries over to the next one. The defaults test builds bare roots instead,
// because a root takes the stored values when it is constructed, so they must be stored first. The
// last test sends the same kind of words through the widget. This helper gives typed access to a
// drawing's current attributes; its reference cast throws std::bad_cast if the object is of
// another class.
cadedit::clsAtribute& atribute(EditDrawing& d)
{
    return dynamic_cast<cadedit::clsAtribute&>(*d.root().clsAtribute());
}

TEST(FormatWords, CaptionsComeFromTheSingleWordTableOnly)
{
    EditDrawing d;
    const auto before = d.dump();
    // The captions are compared exactly, so the trailing blank of the FormatGetDimColor caption
    // counts. A word without a caption gives an empty string and no message, whether it is a
    // working Set word or an unknown one.
    const std::pair<const char*, const char*> rows[] = {
        {"FormatPaint", "図形書式"},     {"FormatVector", "図形書式"},         {"FormatFont", "文字書式"},
        {"FormatDimension", "寸法書式"}, {"FormatGetDimColor", "寸法線色取得 "}, {"FormatGetFontName", "文字名取得"},
        {"FormatSetLineColor", ""},      {"FormatNothing", ""},
    };
    for (auto [word, caption] : rows)
        EXPECT_EQ(d.root().gfGetCommandName(word), caption) << word;
    // Asking for a caption must not run the word: the figures stay as they were and no window or
    // message appears.
    EXPECT_EQ(d.dump(), before);
    EXPECT_TRUE(d.ui.shown.empty());
}

// Without marked figures a Set word changes the current attributes only; the
// Get words answer them, marked figures or not.
TEST(FormatWords, SetWithoutMarksChangesTheCurrentAttributesOnly)
{
    struct Row
    {
        Words set;
        // What the Set word itself returns: 0 also when a group word has too few values and does
        // nothing, -1 for an unknown word with at most one value. An unknown word with two values
        // answers 0.
        long answer;
        Words get;
        // Read back through the Get word's return value. Fractions are rounded with halves going
        // to the even number, so width 2.5 gives 2 and 3.5 gives 4.
        long expected;
    };
    const Row rows[] = {
        {{"FormatSetLineColor", "255"}, 0, {"FormatGetLineColor"}, 255},
        {{"FormatSetLineWidth", "2.5"}, 0, {"FormatGetLineWidth"}, 2},
        {{"FormatSetLineWidth", "3.5"}, 0, {"FormatGetLineWidth"}, 4},
        {{"FormatSetLineStyle", "3"}, 0, {"FormatGetLineStyle"}, 3},
        {{"FormatSetBackColor", "65280"}, 0, {"FormatGetBackColor"}, 65280},
        {{"FormatSetFontColor", "9"}, 0, {"FormatGetFontColor"}, 9},
        {{"FormatSetFontBold", "1"}, 0, {"FormatGetFontBold"}, 1},
        {{"FormatSetFontStrike", "1"}, 0, {"FormatGetFontStrikethru"}, 1},
        {{"FormatSetFontStrikethru", "1"}, 0, {"FormatGetFontStrikethru"}, 1},
        {{"FormatSetFontUnderLine", "1"}, 0, {"FormatGetFontUnderLine"}, 1},
        {{"FormatSetFontSize", "-104"}, 0, {"FormatGetFontSize"}, -104},
        {{"FormatSetDimArrowTypeS", "2"}, 0, {"FormatGetDimArrowTypeS"}, 2},
        {{"FormatSetDimArrowTypeE", "1"}, 0, {"FormatGetDimArrowTypeE"}, 1},
        {{"FormatSetDimDispType", "2"}, 0, {"FormatGetDimDispType"}, 2},
        {{"FormatSetDimDispAway", "7"}, 0, {"FormatGetDimDispAway"}, 7},
        {{"FormatSetDimDispOut", "4"}, 0, {"FormatGetDimDispOut"}, 4},
        {{"FormatSetDimColor", "255"}, 0, {"FormatGetDimColor"}, 255},
        {{"FormatSetLine", "16", "2", "4"}, 0, {"FormatGetLineStyle"}, 4},
        {{"FormatSetPaint", "255", "-1", "2"}, 0, {"FormatGetFillStyle"}, 2},
        // No fore colour: no pattern (fill rule).
        {{"FormatSetPaint", "-1", "0", "3"}, 0, {"FormatGetFillStyle"}, 0},
        // Too few values: nothing, answer 0.
        {{"FormatSetLine", "255", "2"}, 0, {"FormatGetLineColor"}, 0},
        {{"FormatSetFont", "IPAGothic", "10", "0", "1", "0"}, 0, {"FormatGetFontBold"}, 0},
        {{"FormatSetFont", "IPAGothic", "10", "0", "1", "0", "1"}, 0, {"FormatGetFontStrikethru"}, 1},
        // Words no table holds.
        {{"FormatSetNothing", "1"}, -1, {"FormatGetLineColor"}, 0},
        {{"FormatNothing"}, -1, {"FormatGetLineColor"}, 0},
        {{"FormatSetNothing", "1", "2"}, 0, {"FormatGetLineColor"}, 0},
    };
    for (const Row& r : rows) {
        // A new drawing for each row, so that a value set by one row cannot satisfy the Get word
        // of a later one.
        EditDrawing d;
        const auto before = d.dump();
        EXPECT_EQ(d.send(r.set), r.answer) << r.set[0];
        EXPECT_EQ(d.send(r.get), r.expected) << r.set[0];
        EXPECT_EQ(d.dump(), before) << r.set[0];
        // Unknown words and missing values are refused silently; the return value is the only sign
        // of them.
        EXPECT_TRUE(d.ui.shown.empty()) << r.set[0];
    }
}

TEST(FormatWords, FillStyleNeedsAForeColourAndFontWordsKeepTheOtherFlags)
{
    EditDrawing d;
    // -1 stands for no fore colour. Pattern 3 set in this state reads back as 0.
    atribute(d).setPaintForeColor(-1);
    d.send({"FormatSetFillStyle", "3"});
    EXPECT_EQ(d.send({"FormatGetFillStyle"}), 0);
    // The font group has no value for underline: bold, italic and strike-through all become 1
    // here, yet underline still reads 0.
    d.send({"FormatSetFont", "IPAGothic", "-104", "255", "1", "1", "1"});
    EXPECT_EQ(d.send({"FormatGetFontUnderLine"}), 0);
    EXPECT_EQ(d.send({"FormatGetFontSize"}), -104);
    EXPECT_EQ(atribute(d).FontItalic(), 1);
    // Changing one flag must not rebuild the others from zero, so italic and bold are checked
    // again after strike-through is cleared.
    d.send({"FormatSetFontStrike", "0"});
    EXPECT_EQ(atribute(d).FontItalic(), 1);
    EXPECT_EQ(d.send({"FormatGetFontBold"}), 1);
}

// The current font name travels back as text in the word list.
TEST(FormatWords, FontNameIsAnsweredAsText)
{
    EditDrawing d;
    d.send({"FormatSetFontName", "IPAGothic"});
    Words words{"FormatGetFontName"};
    // The answer is written into words[1], so that slot must exist before the call, while the
    // count of 1 still tells the router that a single word was sent. EditDrawing::send cannot be
    // used here: it takes the words by value, and the text would be lost with its copy.
    words.resize(17);
    EXPECT_EQ(d.root().gfSendCommandPlural(1, words), 0);
    EXPECT_EQ(words[1], "IPAGothic");
}

// With marked figures a Set word changes the marked figures, each kept with
// its own other attributes, leaves every unmarked figure alone, and leaves
// the current attributes as they were (the next figures do not take it).
TEST(FormatWords, SetWithMarksChangesOnlyTheMarkedFigures)
{
    struct Row
    {
        const char* name;
        std::vector<int> marked; // 0 line, 1 text, 2 dimension, 3 rectangle
        Words set;
        // The lines of the dump that change: figure index and its new line.
        std::map<int, std::string> changed;
    };
    // Before: line 16,1,1 paint -1,-1,0; text font IPAGothic,32,...,-4,1;
    // dimension line 48,0,1 dim 0 1 2 10 3; rectangle line 64,2,2 paint 80,96,3.
    const Row rows[] = {
        {"line colour of one line", {0}, {"FormatSetLineColor", "255"}, {{0, "line 255,1,1"}}},
        {"width of line and rectangle", {0, 3}, {"FormatSetLineWidth", "4"}, {{0, "line 16,1,4"}, {3, "line 64,2,4"}}},
        {"style reaches no text", {1}, {"FormatSetLineStyle", "3"}, {}},
        {"fore colour on a figure without fill", {0}, {"FormatSetForeColor", "255"}, {{0, "paint 255,-1,1"}}},
        {"fore colour 0 takes the pattern off", {3}, {"FormatSetForeColor", "0"}, {{3, "paint 0,96,0"}}},
        {"back colour of two takes the current fore colour and pattern", {0, 3}, {"FormatSetBackColor", "123"},
         {{0, "paint 0,123,0"}, {3, "paint 0,123,0"}}},
        {"pattern 0 drops the fore colour", {3}, {"FormatSetFillStyle", "0"}, {{3, "paint -1,96,0"}}},
        {"pattern on a figure without fore colour", {0}, {"FormatSetFillStyle", "3"}, {{0, "paint 0,-1,3"}}},
        {"dimension colour reaches the dimension only", {0, 2}, {"FormatSetDimColor", "255"},
         {{2, "line 255,0,1"}}},
        {"strike-through keeps underline", {1}, {"FormatSetFontStrike", "1"},
         {{1, "font IPAGothic,32,0,0,1,-4,1"}}},
        {"start mark of the dimension", {2, 0}, {"FormatSetDimArrowTypeS", "2"}, {{2, "dim 2 1 2 10 3"}}},
        {"overshoot", {2}, {"FormatSetDimDispOut", "4"}, {{2, "dim 0 1 2 4 3"}}},
        {"paint group", {0, 3}, {"FormatSetPaint", "7", "8", "5"}, {{0, "paint 7,8,5"}, {3, "paint 7,8,5"}}},
        {"line group", {0, 1}, {"FormatSetLine", "7", "2", "4"}, {{0, "line 7,4,2"}}},
        {"line colour of a line and a dimension", {0, 2}, {"FormatSetLineColor", "255"},
         {{0, "line 255,1,1"}, {2, "line 255,0,1"}}},
        {"line group leaves the dimension's line", {0, 2}, {"FormatSetLine", "7", "2", "4"}, {{0, "line 7,4,2"}}},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        // Same order as the figures are created and dumped, so one index serves for the mark list,
        // the dump lines and the keys of `changed`.
        const long figures[] = {d.line, d.text, d.dim, d.rect};
        std::vector<long> marked;
        for (int i : r.marked)
            marked.push_back(figures[i]);
        d.db().gsSetMarkAll(0);
        for (long a : marked)
            d.db().gsSetMarkFigure(a, 1);
        // Taken after marking, because each dump line contains the figure's mark; an earlier dump
        // would differ in every marked figure.
        const auto before = d.dump();
        // The same word on a drawing without marks must also answer 0, so the answer does not tell
        // the host which of the two targets was changed.
        EditDrawing unmarked;
        unmarked.db().gsSetMarkAll(0);
        EXPECT_EQ(unmarked.send(r.set), 0) << r.name;
        EXPECT_EQ(d.send(r.set), 0) << r.name;
        const auto after = d.dump();
        // Stops the test on a mismatch, since the loop indexes `after` by the size of `before`.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            auto it = r.changed.find(static_cast<int>(i));
            if (it == r.changed.end()) {
                EXPECT_EQ(after[i], before[i]) << r.name;
            } else {
                // Only a fragment of the line is matched. The second check is needed because a
                // fragment the figure already had would match even if the word did nothing.
                EXPECT_NE(after[i].find(it->second), std::string::npos) << r.name << ": " << after[i];
                EXPECT_NE(after[i], before[i]) << r.name;
            }
        }
        // A drawing that received no word supplies the reference for the current attributes.
        EditDrawing untouched;
        EXPECT_TRUE(atribute(d).current() == atribute(untouched).current()) << r.name;
        EXPECT_TRUE(d.ui.shown.empty()) << r.name;
    }
}

// Values: the leading number of the word, rounded; beyond the width the
// router reports the overflow and nothing changes.
TEST(FormatWords, BadValues)
{
    struct Row
    {
        const char* value;
        long answer;
        long colour;
        bool reported;
    };
    const Row rows[] = {
        {"abc", 0, 0, false},       {"12abc", 0, 12, false},     {"１２", 0, 0, false},
        {"1E20", -1, 77, true},     {"2147483648", -1, 77, true}, {"-0.5", 0, 0, false},
    };
    for (const Row& r : rows) {
        EditDrawing d;
        // 77 tells the two outcomes apart: text without a leading number sets the colour to 0,
        // while an overflow leaves 77 in place.
        atribute(d).setLineColor(77);
        // The dump is taken with the line marked, to be comparable with the one after the second
        // send below, which is made with the line marked again. In between the marks are cleared,
        // so the first send goes to the current attributes.
        d.mark({d.line});
        const auto before = d.dump();
        d.db().gsSetMarkAll(0);
        EXPECT_EQ(d.send({"FormatSetLineColor", r.value}), r.answer) << r.value;
        EXPECT_EQ(d.send({"FormatGetLineColor"}), r.colour) << r.value;
        EXPECT_EQ(d.ui.shown.size(), r.reported ? 1u : 0u) << r.value;
        if (r.reported)
            EXPECT_EQ(d.ui.shown[0].rfind("QXCADエラー処理|", 0), 0u) << r.value;
        // With the line marked, an overflow leaves the drawing as it was.
        if (r.reported) {
            d.mark({d.line});
            d.send({"FormatSetLineColor", r.value});
            EXPECT_EQ(d.dump(), before) << r.value;
        }
    }
    EditDrawing d;
    // The width has a narrower range than the colour: 40000 is refused here, while a colour of
    // 65280 is accepted. The width keeps its initial 1.
    EXPECT_EQ(d.send({"FormatSetLineWidth", "40000"}), -1);
    EXPECT_EQ(d.send({"FormatGetLineWidth"}), 1);
}

// ---- stored defaults ----

using attrtest::CleanRegistry;
using attrtest::kDefaultKey;
using attrtest::store;

TEST(AttributeDefaults, EngineTakesTheDefaultsAndStoresThemBackOnlyWhenEditing)
{
    forms::testApplication();
    // Declared outside the inner blocks, so it outlives both roots and the checks made after each
    // of them is destroyed.
    CleanRegistry clean;
    // One usable value, then values that need correcting: a negative colour, a pattern that
    // depends on that colour, a zero width and a face that does not exist.
    store("FontAttribute", "FontSize", "12");
    store("PaintAttribute", "PaintForeColor", "-5");
    store("PaintAttribute", "PaintStyle", "3");
    store("LineAttribute", "LineWidth", "0");
    store("FontAttribute", "FontName", "存在しない書体");
    {
        cadcontrol::clsCadMain root(qxcad::makeControlObject);
        auto& a = dynamic_cast<cadedit::clsAtribute&>(*root.clsAtribute());
        EXPECT_EQ(a.FontSize(), 12);
        // The stored -5 is taken as -1, no colour, and that in turn forces the stored pattern 3 to
        // 0.
        EXPECT_EQ(a.PaintForeColor(), -1);
        // No paint colour: no paint.
        EXPECT_EQ(a.PaintStyle(), 0);
        EXPECT_EQ(a.LineWidth(), 1);
        // Nothing was stored for this one, so it shows the built-in default.
        EXPECT_EQ(a.Dimension_dOut(), 10);
        EXPECT_EQ(a.FontName(), "ＭＳ ゴシック");
        // Changed on a root without editing enabled, so the change must be gone once the root is
        // destroyed: the registry still answers 16777215, which is white.
        a.setPaintBackColor(0x123456);
    }
    // Display only: nothing written.
    EXPECT_EQ(mod_RegAttribute::gfGetRegPaintBackColor(), 16777215);
    EXPECT_FALSE(settings::queryValue(settings::Hive::CurrentUser, kDefaultKey + "\\LineAttribute", "LineColor"));
    {
        cadcontrol::clsCadMain root(qxcad::makeControlObject);
        // Editing enabled is the one difference in setup from the first root, and it is what lets
        // the values reach the registry.
        root.setEditEnable(true);
        // 1193046 is 0x123456 in decimal, the value the display-only root failed to store.
        std::vector<std::string> words{"FormatSetBackColor", "1193046"};
        root.gfSendCommandPlural(2, words);
        words = {"FormatSetDimDispOut", "4"};
        root.gfSendCommandPlural(2, words);
    }
    EXPECT_EQ(mod_RegAttribute::gfGetRegPaintBackColor(), 0x123456);
    EXPECT_EQ(mod_RegAttribute::gfGetRegDimensionOutValue(), 4);
    EXPECT_EQ(mod_RegAttribute::gfGetRegLineWidth(), 1);
    EXPECT_EQ(mod_RegAttribute::gfGetRegFontSize(), 12);
    // Read as raw text, past the typed getters: the stored "3" has been replaced by the corrected
    // "0", so values no word touched are written back too.
    EXPECT_EQ(settings::queryValue(settings::Hive::CurrentUser, kDefaultKey + "\\PaintAttribute", "PaintStyle")->text,
              "0");
}

} // namespace

namespace {

// The host reads the current font name from the words it sent.
TEST(FormatWords, TheControlHandsTheFontNameBack)
{
    forms::testApplication();
    qxcad::UCQXCAD control;
    QStringList words{"FormatSetFontName", "IPAGothic"};
    EXPECT_EQ(control.QXC_gfSendCommand(words), 0);
    words = {"FormatGetFontName"};
    // This call changes the list it is given: one word goes in, and the list comes back with the
    // name as its second entry.
    EXPECT_EQ(control.QXC_gfSendCommandWithText(words), 0);
    // Ends the test here if the list was not extended, before words[1] is read.
    ASSERT_GE(words.size(), 2);
    EXPECT_EQ(words[1], "IPAGothic");
}

} // namespace
