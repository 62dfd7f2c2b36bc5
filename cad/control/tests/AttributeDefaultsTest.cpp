// The user's attribute defaults: what each stored text reads as and the base
// path switch (the engine's attribute object reads and writes them).

#include "AttributeRegistry.h"
#include "EngineFixture.h"
#include "control/mod_RegAttribute.h"
#include "control/mod_SelCommand.h"
#include "settings/Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using namespace mod_RegAttribute;
using settings::Hive;

namespace {

using attrtest::CleanRegistry;
using attrtest::kDefaultKey;
using attrtest::store;

// One row of the table: where a value is stored, its getter, and the expected results. The getter
// is wrapped to return long, so 16-bit and 32-bit getters share one row type.
struct Value
{
    const char* subKey;
    const char* name;
    std::function<long()> get;
    // What the getter gives with no key, and for "0", "-5", a 300-byte text
    // of a good number ("0...07"), and "abc".
    long missing, zero, minus5, long300, letters;
};

// Covers the eighteen numeric values; the font name is text and has its own test. The texts are
// stored one over the other, so a getter that kept its first result would fail.
TEST(AttributeDefaults, EveryValueWithItsMissingValueAndChecks)
{
    forms::testApplication();
    // The first and last expected numbers agree in every row, since "abc" counts as missing. A
    // number out of range may be mended to something else: Dimension_OutValue gives 10 when
    // missing but 0 for "-5", and PaintBackColor gives 16777215 and -1. Values that take only a
    // few numbers, such as FontBold, turn the 7 of the long text into 0.
    const Value values[] = {
        {"LineAttribute", "LineStyle", [] { return gfGetRegLineStyle(); }, 0, 0, 0, 7, 0},
        {"LineAttribute", "LineColor", [] { return gfGetRegLineColor(); }, 0, 0, 0, 7, 0},
        {"LineAttribute", "LineWidth", [] { return gfGetRegLineWidth(); }, 1, 1, 1, 7, 1},
        {"PaintAttribute", "PaintStyle", [] { return gfGetRegPaintStyle(); }, 0, 0, 0, 7, 0},
        {"PaintAttribute", "PaintForeColor", [] { return gfGetRegPaintForeColor(); }, 0, 0, -1, 7, 0},
        {"PaintAttribute", "PaintBackColor", [] { return gfGetRegPaintBackColor(); }, 16777215, 0, -1, 7, 16777215},
        {"FontAttribute", "FontColor", [] { return gfGetRegFontColor(); }, 0, 0, 0, 7, 0},
        {"FontAttribute", "FontBold", [] { return gfGetRegFontBold(); }, 0, 0, 0, 0, 0},
        {"FontAttribute", "FontItalic", [] { return gfGetRegFontItalic(); }, 0, 0, 0, 0, 0},
        {"FontAttribute", "FontUnderLine", [] { return gfGetRegFontUnderLine(); }, 0, 0, 0, 0, 0},
        {"FontAttribute", "FontStrikeThru", [] { return gfGetRegFontStrikeThru(); }, 0, 0, 0, 0, 0},
        {"FontAttribute", "FontSize", [] { return gfGetRegFontSize(); }, 0, 0, -1, 7, 0},
        {"DimensionAttribute", "Dimension_SType", [] { return gfGetRegDimensionSType(); }, 0, 0, 0, 0, 0},
        {"DimensionAttribute", "Dimension_EType", [] { return gfGetRegDimensionEType(); }, 0, 0, 0, 0, 0},
        {"DimensionAttribute", "Dimension_Position", [] { return gfGetRegDimensionPosition(); }, -1, 0, -1, 7, -1},
        {"DimensionAttribute", "Dimension_OutValue", [] { return gfGetRegDimensionOutValue(); }, 10, 0, 0, 7, 10},
        {"DimensionAttribute", "Dimension_AwayValue", [] { return gfGetRegDimensionAwayValue(); }, 0, 0, 0, 7, 0},
        {"DimensionAttribute", "Dimension_Color", [] { return gfGetRegDimensionColor(); }, 0, 0, 0, 7, 0},
    };
    // The only digit that counts is the last one: a reader that cut the text short would see zeros
    // alone and give 0 instead of 7. Rows that expect 0 here cannot show the difference.
    const std::string long300 = std::string(299, '0') + "7";
    for (const Value& v : values) {
        // Made anew for each row, because the first check needs a hive without the key.
        CleanRegistry clean;
        EXPECT_EQ(v.get(), v.missing) << v.name << " without a key";
        store(v.subKey, v.name, "");
        EXPECT_EQ(v.get(), v.missing) << v.name << " empty";
        store(v.subKey, v.name, "0");
        EXPECT_EQ(v.get(), v.zero) << v.name << " 0";
        store(v.subKey, v.name, "-5");
        EXPECT_EQ(v.get(), v.minus5) << v.name << " -5";
        store(v.subKey, v.name, long300);
        EXPECT_EQ(v.get(), v.long300) << v.name << " 300 bytes";
        store(v.subKey, v.name, "abc");
        EXPECT_EQ(v.get(), v.letters) << v.name << " abc";
        // 1 is in range for every row, the line width with its lowest value of 1 included, so one
        // expected number serves all.
        store(v.subKey, v.name, "1");
        EXPECT_EQ(v.get(), 1) << v.name << " 1";
    }
}

// Takes the font name, then numeric texts that fail either as numbers or by their range.
TEST(AttributeDefaults, FontNameAndNumbersOutsideTheirWidth)
{
    forms::testApplication();
    CleanRegistry clean;
    EXPECT_EQ(gfGetRegFontName(), "ＭＳ ゴシック");
    store("FontAttribute", "FontName", "ＭＳ 明朝");
    EXPECT_EQ(gfGetRegFontName(), "ＭＳ 明朝");
    store("FontAttribute", "FontName", "No Such Face 12345");
    // An unknown face gives the default name, not the face stored before it.
    EXPECT_EQ(gfGetRegFontName(), "ＭＳ ゴシック");
    store("FontAttribute", "FontName", std::string(300, 'x'));
    EXPECT_EQ(gfGetRegFontName(), "ＭＳ ゴシック");
    // 16-bit values beyond their width, texts with blanks or trailing letters.
    store("LineAttribute", "LineStyle", "40000");
    // 40000 is above 32767, the largest 16-bit number, so the text counts as unreadable and gives
    // the missing default.
    EXPECT_EQ(gfGetRegLineStyle(), 0);
    store("LineAttribute", "LineWidth", "3mm");
    // The whole text must be a number: "3mm" is not read as 3, unlike a command word's argument,
    // where the leading number counts.
    EXPECT_EQ(gfGetRegLineWidth(), 1);
    store("FontAttribute", "FontSize", " 12");
    EXPECT_EQ(gfGetRegFontSize(), 0);
    store("DimensionAttribute", "Dimension_EType", "3");
    // "3" is a proper number but out of range for this value, so it is the range check that gives
    // 0.
    EXPECT_EQ(gfGetRegDimensionEType(), 0);
    store("DimensionAttribute", "Dimension_Position", "-7");
    EXPECT_EQ(gfGetRegDimensionPosition(), -1);
    store("FontAttribute", "FontBold", "-1");
    // -1, the True of Visual Basic, does not switch the attribute on; the table's test shows that
    // "1" does.
    EXPECT_EQ(gfGetRegFontBold(), 0);
}

// Keeps 255 under the default key and 7 under a host's key, and shows that the base path alone
// chooses which one is read.
TEST(AttributeDefaults, WrittenValuesReadBackUnderTheBasePathInForce)
{
    forms::testApplication();
    CleanRegistry clean;
    EXPECT_EQ(gfGetAttributeKeyPath(), kDefaultKey);
    EXPECT_EQ(gsSetRegLineColor(255), 0);
    EXPECT_EQ(gsSetRegFontName("ＭＳ 明朝"), 0);
    EXPECT_EQ(gfGetRegLineColor(), 255);
    EXPECT_EQ(gfGetRegFontName(), "ＭＳ 明朝");

    // Declared before the root, so the prompter and its scope are still there while the root is
    // destroyed.
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    cadcontrol::clsCadMain root;
    std::vector<std::string> words{"SystemSetRegistorySubKey", "Software\\Host\\QXCAD"};
    // Sent as a command rather than by calling gsSetRegistryBase, so the way from the word to the
    // stored base is tested too.
    EXPECT_EQ(root.gfSendCommandPlural(2, words), 0);
    EXPECT_EQ(gfGetAttributeKeyPath(), "Software\\Host\\QXCAD\\Attribute");
    // Nothing is carried over from the default key: the new one has no LineColor yet, so the
    // missing default comes back.
    EXPECT_EQ(gfGetRegLineColor(), 0);
    EXPECT_EQ(gsSetRegLineColor(7), 0);
    // Read directly from the settings, so a getter and setter that agreed on a wrong path would
    // still be caught.
    EXPECT_EQ(settings::queryValue(Hive::CurrentUser, "Software\\Host\\QXCAD\\Attribute\\LineAttribute", "LineColor")
                  ->text,
              "7");
    words = {"SystemSetRegistorySubKey", ""};
    EXPECT_EQ(root.gfSendCommandPlural(2, words), 0);
    // The 255 written at the start is still there, so the 7 did not go to the default key.
    EXPECT_EQ(gfGetRegLineColor(), 255);
}

TEST(AttributeDefaults, ReaderRendersEveryStoredType)
{
    CleanRegistry clean;
    // Lies under "Software", which CleanRegistry deletes at both ends of the test.
    const std::string key = "Software\\Test";
    settings::setValue(Hive::CurrentUser, key, "bin", settings::RegValue::binary(std::string("\x01\xA0\xFF", 3)));
    settings::setValue(Hive::CurrentUser, key, "multi", settings::RegValue::multiSz({"a", "b"}));
    settings::setValue(Hive::CurrentUser, key, "dword", settings::RegValue::dwordValue(16));
    settings::setValue(Hive::CurrentUser, key, "long", settings::RegValue::sz(std::string(300, 'z')));
    // Two upper-case hex digits and a blank for each byte, the last one too: three bytes give nine
    // characters.
    EXPECT_EQ(gfRegQueryString(Hive::CurrentUser, key, "bin"), "01 A0 FF ");
    // Every string is followed by a line break, including the last.
    EXPECT_EQ(gfRegQueryString(Hive::CurrentUser, key, "multi"), "a\r\nb\r\n");
    // Hexadecimal, filled to eight digits: 16 is 10 in hex.
    EXPECT_EQ(gfRegQueryString(Hive::CurrentUser, key, "dword"), "00000010");
    EXPECT_EQ(gfRegQueryString(Hive::CurrentUser, key, "long"), std::string(300, 'z'));
    EXPECT_EQ(gfRegQueryString(Hive::CurrentUser, key, "none"), "");
    EXPECT_EQ(gfRegQueryString(Hive::CurrentUser, "Software\\Nowhere", "x"), "");
}

} // namespace
