/*
 * Checks the registry, the settings store and the INI profiles against real files in a temporary
 * folder. The fixture points both settings folders there before a test and resets them and the
 * write-fault hook afterwards, since these are shared by the whole process. Registry tests mostly
 * write through one function and read through another, so the file form is tested along the way.
 * Profile tests compare exact CP932 bytes as well as the values read back.
 */
#include "settings/Folders.h"
#include "settings/Profile.h"
#include "settings/Registry.h"
#include "settings/SettingStore.h"
#include "text/Cp932.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace settings;

namespace {

// Gives each test a fresh temporary folder and so empty hives; tests do not depend on their order.
class SettingsFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The two folders are named but not made; the first save of a hive has to create its own.
        setFolders({path("user"), path("system")});
    }
    void TearDown() override
    {
        // Both settings outlive the test object. A hook left in place would fail value writes in
        // later tests.
        setFolders({});
        setWriteFault({});
    }
    std::string path(const std::string& name) const
    {
        return dir.path().toStdString() + "/" + name;
    }
    static std::string readBytes(const std::string& file)
    {
        QFile f(QString::fromStdString(file));
        // A missing file reads as "", the same as an empty one.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll().toStdString();
    }
    static void writeBytes(const std::string& file, const std::string& bytes)
    {
        QFile f(QString::fromStdString(file));
        // A fatal assertion returns from this helper alone, and the test that called it carries on
        // with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
    }

    QTemporaryDir dir;
};

// Mixes upper and lower case, blanks, a full stop and Japanese text, so the lookups go through
// case folding and UTF-8 rather than plain ASCII.
const std::string kKey = "SOFTWARE\\Miro Kesta Inc.\\公共工事ベルカン\\MAIN\\OPTIONS";

} // namespace

TEST(RegistryRendering, Table)
{
    struct Row
    {
        const char* name;
        RegValue value;
        std::string expected;
    };
    // Byte strings with an explicit length are needed where a zero byte occurs: built from the
    // pointer alone, "\x00\xFF" would end at once and be empty.
    const Row rows[] = {
        {"text", RegValue::sz("C:\\出来形"), "C:\\出来形"},
        {"expand keeps references", RegValue::expandSz("%TEMP%\\x"), "%TEMP%\\x"},
        {"dword 10", RegValue::dwordValue(10), "0000000A"},
        {"dword high byte first", RegValue::dwordValue(0x12345678u), "12345678"},
        {"multi", RegValue::multiSz({"a", "ｂ"}), "a\r\nｂ\r\n"},
        {"binary 1 2", RegValue::binary(std::string("\x01\x02", 2)), "01 02 "},
        {"binary upper case", RegValue::binary("\xAB"), "AB "},
        {"no data", RegValue::binary(""), ""},
        {"other type as bytes", RegValue::binary(std::string("\x00\xFF", 2), 11), "00 FF "},
    };
    for (const auto& row : rows)
        EXPECT_EQ(renderValue(row.value), row.expected) << row.name;
}

TEST_F(SettingsFolders, ValuesSurviveTheFileWithTheirTypes)
{
    // Chosen for what the file form must escape or keep apart: quotes, a backslash and a line
    // break in a text, an empty string in the middle of a list, the largest DWORD, and bytes at
    // both ends of the range.
    const RegValue values[] = {
        RegValue::sz("引用符\"と\\と\r\n改行"),
        RegValue::expandSz("%X%"),
        RegValue::multiSz({"一", "", "three"}),
        RegValue::dwordValue(0xFFFFFFFFu),
        RegValue::binary(std::string("\x00\x01\x7F\x80", 4)),
    };
    int i = 0;
    for (const auto& v : values)
        ASSERT_EQ(setValue(Hive::CurrentUser, kKey, "V" + std::to_string(i++), v), ERROR_SUCCESS);
    i = 0;
    for (const auto& v : values) {
        // Written as "V0" and read as "v0", so the lookup must ignore letter case. The comparison
        // below covers the type as well as the data.
        const auto back = queryValue(Hive::CurrentUser, kKey, "v" + std::to_string(i++));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, v);
    }
    // A long value reads whole: no read buffer cuts it off.
    const std::string longPath(300, 'x');
    writeText(kKey, "IMPORTPATH", longPath);
    // Goes through keyHive and renderValue, while the loop above used queryValue directly.
    EXPECT_EQ(readText(kKey, "importpath"), longPath);
}

TEST_F(SettingsFolders, UserKeyHidesMachineKeyForAllItsValues)
{
    // With no user key yet, readText has to find these in the machine's hive.
    ASSERT_EQ(setValue(Hive::LocalMachine, kKey, "ENTERMODE", RegValue::sz("2")), ERROR_SUCCESS);
    ASSERT_EQ(setValue(Hive::LocalMachine, kKey, "DXFRELEASE", RegValue::sz("14")), ERROR_SUCCESS);
    EXPECT_EQ(readText(kKey, "ENTERMODE"), "2");

    // The user's key exists with one value only: the other reads empty.
    ASSERT_EQ(writeText(kKey, "ENTERMODE", "0"), ERROR_SUCCESS);
    EXPECT_EQ(readText(kKey, "ENTERMODE"), "0");
    // The machine still holds "14", but the user's key now decides for all its values.
    EXPECT_EQ(readText(kKey, "DXFRELEASE"), "");
    // The write went to the user's hive and left the machine's value alone.
    EXPECT_EQ(queryValue(Hive::LocalMachine, kKey, "ENTERMODE").value_or(RegValue{}).text, "2");

    // Parent keys exist through their sub-keys.
    EXPECT_TRUE(keyExists(Hive::CurrentUser, "software\\miro kesta inc."));
    // "SOFTWARE\Miro" is just the beginning of a key's name, not a whole path part, so it is no
    // parent.
    EXPECT_FALSE(keyExists(Hive::CurrentUser, "SOFTWARE\\Miro"));
    EXPECT_EQ(readText("SOFTWARE\\nothing", "x"), "");
}

TEST_F(SettingsFolders, WritesFallBackToMachineOnlyWhenUserCannotBeWritten)
{
    // A folder below a plain file can never be made, whoever runs the test.
    writeBytes(path("blocker"), "x");
    // The search for an existing parent of the user's folder stops at "blocker", which is a file
    // and not a folder, so the hive counts as not writable.
    setFolders({path("blocker/user"), path("system")});
    EXPECT_EQ(createKey(Hive::CurrentUser, kKey), ERROR_ACCESS_DENIED);
    EXPECT_EQ(writeText(kKey, "X", "1"), ERROR_SUCCESS);
    const auto machine = queryValue(Hive::LocalMachine, kKey, "X");
    ASSERT_TRUE(machine.has_value());
    EXPECT_EQ(machine->text, "1");

    // Now neither hive can be made, and the status of the second attempt is returned.
    setFolders({path("blocker/user"), path("blocker/system")});
    EXPECT_EQ(writeText(kKey, "Y", "1"), ERROR_ACCESS_DENIED);
}

TEST_F(SettingsFolders, WriteFaultHookFailsChosenValue)
{
    // The hook refuses values named exactly "B". Its 5 is the number of ERROR_ACCESS_DENIED; the L
    // suffix gives both results the type long.
    setWriteFault(
        [](Hive, const std::string&, const std::string& name) { return name == "B" ? 5L : 0L; });
    EXPECT_EQ(writeText(kKey, "A", "1"), ERROR_SUCCESS);
    // Creating the key does not ask the hook, so the fault comes from setValue and no fall-back to
    // the machine's hive follows.
    EXPECT_EQ(writeText(kKey, "B", "1"), 5);
    EXPECT_FALSE(queryValue(Hive::CurrentUser, kKey, "B").has_value());
}

// Several values in one writing: each key made, a faulted value left out
// while the others are set, and values that already hold their data leave
// the file untouched.
TEST_F(SettingsFolders, SeveralValuesSetInOneWriting)
{
    setWriteFault(
        [](Hive, const std::string&, const std::string& name) { return name == "B" ? 5L : 0L; });
    // The refused value stands in the middle, so the test shows that work goes on after a failure,
    // in another key too.
    const std::vector<ValueWrite> values{{kKey + "\\ONE", "A", RegValue::sz("1")},
                                         {kKey + "\\ONE", "B", RegValue::sz("2")},
                                         {kKey + "\\TWO", "C", RegValue::sz("3")}};
    EXPECT_EQ(setValues(Hive::CurrentUser, values), 5);
    // "(none)" tells a missing value from one that holds an empty text.
    const auto text = [](const std::string& key, const char* name) {
        const auto v = queryValue(Hive::CurrentUser, key, name);
        return v ? v->text : std::string("(none)");
    };
    EXPECT_EQ(text(kKey + "\\ONE", "A"), "1");
    EXPECT_EQ(text(kKey + "\\ONE", "B"), "(none)");
    EXPECT_EQ(text(kKey + "\\TWO", "C"), "3");

    setWriteFault({});
    const std::string file = hiveFile(Hive::CurrentUser);
    // The added line is a marker: load skips comments and save does not write them back, so it
    // survives just as long as the file is not rewritten.
    writeBytes(file, readBytes(file) + "; kept\n");
    const std::vector<ValueWrite> same{{kKey + "\\ONE", "A", RegValue::sz("1")},
                                       {kKey + "\\TWO", "C", RegValue::sz("3")}};
    EXPECT_EQ(setValues(Hive::CurrentUser, same), ERROR_SUCCESS);
    EXPECT_NE(readBytes(file).find("; kept"), std::string::npos) << "the file was written for nothing";
    // One changed value is enough to rewrite the file, which the lost marker confirms. The value
    // in the other key must come through that rewriting.
    EXPECT_EQ(setValues(Hive::CurrentUser, {{kKey + "\\TWO", "C", RegValue::sz("4")}}), ERROR_SUCCESS);
    EXPECT_EQ(text(kKey + "\\TWO", "C"), "4");
    EXPECT_EQ(readBytes(file).find("; kept"), std::string::npos);
    EXPECT_EQ(text(kKey + "\\ONE", "A"), "1");
}

TEST_F(SettingsFolders, DeleteValueAndKey)
{
    writeText(kKey, "A", "1");
    writeText(kKey + "\\SUB", "B", "2");
    EXPECT_EQ(deleteValue(Hive::CurrentUser, kKey, "a"), ERROR_SUCCESS);
    // The second deletion finds the key but no longer the value.
    EXPECT_EQ(deleteValue(Hive::CurrentUser, kKey, "a"), ERROR_FILE_NOT_FOUND);
    // The key lost its last value above yet still exists, and deleting it takes the sub-key and
    // its value along.
    EXPECT_EQ(deleteKey(Hive::CurrentUser, kKey), ERROR_SUCCESS);
    EXPECT_FALSE(keyExists(Hive::CurrentUser, kKey + "\\SUB"));
}

TEST_F(SettingsFolders, SettingStoreRoundTrip)
{
    EXPECT_EQ(GetSetting("velkan", "Settings", "MainLeft", "-1"), "-1");
    ASSERT_EQ(SaveSetting("velkan", "Settings", "MainLeft", "120"), 0);
    ASSERT_EQ(SaveSetting("velkan", "Settings", "EnterpriseRecNo", "3"), 0);
    // Overwrites the first entry after a second was added, to show below that it keeps its place
    // and is not listed twice.
    ASSERT_EQ(SaveSetting("velkan", "Settings", "MainLeft", "240"), 0);
    EXPECT_EQ(GetSetting("velkan", "Settings", "mainleft"), "240");
    const auto all = GetAllSettings("velkan", "Settings");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair<std::string, std::string>{"MainLeft", "240"}));
    EXPECT_EQ(DeleteSetting("velkan", "Settings", "MainLeft"), 0);
    // After deletion the caller's default comes back, as for a value never saved.
    EXPECT_EQ(GetSetting("velkan", "Settings", "MainLeft", "d"), "d");
    // Without a key the whole section goes, including the remaining "EnterpriseRecNo".
    EXPECT_EQ(DeleteSetting("velkan", "Settings"), 0);
    EXPECT_TRUE(GetAllSettings("velkan", "Settings").empty());
}

TEST_F(SettingsFolders, ProfileRoundTripWithJapaneseAndGoldenBytes)
{
    const std::string ini = path("QXCAD_COOLBAR.INI");
    ASSERT_TRUE(
        WritePrivateProfileString("メニュー", std::string("帯1"), std::string("表示"), ini));
    ASSERT_TRUE(
        WritePrivateProfileString("メニュー", std::string("Width"), std::string("120"), ini));
    ASSERT_TRUE(WritePrivateProfileString("書式", std::string("色"), std::string("赤"), ini));
    // Replacing keeps the key where it was, matched ignoring letter case.
    ASSERT_TRUE(
        WritePrivateProfileString("メニュー", std::string("WIDTH"), std::string("240"), ini));

    // Fixes the layout byte by byte: CR LF ends, no blanks around "=", no empty line between
    // sections, and "Width" as first spelled although the last write said "WIDTH".
    const std::string golden =
        text::toCp932("[メニュー]\r\n帯1=表示\r\nWidth=240\r\n[書式]\r\n色=赤\r\n");
    EXPECT_EQ(readBytes(ini), golden);

    EXPECT_EQ(GetPrivateProfileString("メニュー", "帯1", "", ini), "表示");
    EXPECT_EQ(GetPrivateProfileInt("メニュー", "width", 0, ini), 240);
    EXPECT_EQ(GetPrivateProfileSectionNames(ini), (std::vector<std::string>{"メニュー", "書式"}));
    EXPECT_EQ(GetPrivateProfileKeys("メニュー", ini), (std::vector<std::string>{"帯1", "Width"}));

    // Deletes a key and then a whole section; neither may leave an empty line or header behind.
    ASSERT_TRUE(WritePrivateProfileString("メニュー", std::string("帯1"), std::nullopt, ini));
    ASSERT_TRUE(WritePrivateProfileString("書式", std::nullopt, std::nullopt, ini));
    EXPECT_EQ(readBytes(ini), text::toCp932("[メニュー]\r\nWidth=240\r\n"));
}

TEST_F(SettingsFolders, ProfileReadRules)
{
    const std::string ini = path("rules.ini");
    // A CP932 trail byte 0x5C ("表" is 0x95 0x5C) must not confuse the parser.
    writeBytes(ini, text::toCp932("; comment\n [ S ] \n  key  =  \"  quoted \"  \nnum= -12abc\n"
                                  "bad=abc\n表=ソ\nbare\n[T]\nkey=t\n"));
    struct Row
    {
        const char* name;
        std::string section, key, def, expected;
    };
    // The blanks inside the quotes stay because trimming comes before the quotes are removed. A
    // line without "=" counts as a key with an empty value, so the default "d" is not used for it.
    const Row rows[] = {
        {"trimmed names, quotes stripped", "s", "KEY", "", "  quoted "},
        {"other section", "T", "key", "", "t"},
        {"trail byte 0x5C", "S", "表", "", "ソ"},
        {"line without =", "S", "bare", "d", ""},
        {"missing key: default without trailing blanks", "S", "none", "def  ", "def"},
        {"missing section", "X", "key", "d", "d"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GetPrivateProfileString(row.section, row.key, row.def, ini), row.expected)
            << row.name;
    // Three cases in turn: digits followed by letters give the leading number, text without a
    // number gives 0 and not the default, and a missing key gives the default 7.
    EXPECT_EQ(GetPrivateProfileInt("S", "num", 7, ini), -12);
    EXPECT_EQ(GetPrivateProfileInt("S", "bad", 7, ini), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", 7, ini), 7);
    // Writing keeps the comment and the other lines as they were.
    ASSERT_TRUE(WritePrivateProfileString("T", std::string("new"), std::string("v"), ini));
    // The file was set up with bare LF ends and comes back with CR LF throughout; blanks, quotes
    // and the line without "=" are unchanged, and the new key stands at the end of its section.
    EXPECT_EQ(
        readBytes(ini),
        text::toCp932("; comment\r\n [ S ] \r\n  key  =  \"  quoted \"  \r\n"
                      "num= -12abc\r\nbad=abc\r\n表=ソ\r\nbare\r\n[T]\r\nkey=t\r\nnew=v\r\n"));
    // A file that does not exist acts like one without the key.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "missing file", path("none.ini")), "missing file");
}

// Writes gathered into one save leave the bytes the same writes made one by
// one leave (replacing, appending, new sections, deleting keys and sections,
// a file with other lines), and the file is written once, not at all while
// nothing is saved.
TEST_F(SettingsFolders, ProfileWriterLeavesTheBytesOfSingleWrites)
{
    // Mirrors the arguments of both writing functions: no key deletes the section, a key without a
    // value deletes that key.
    struct Write
    {
        std::string section;
        std::optional<std::string> key, value;
    };
    // The order matters: "WIDTH" replaces a key added two steps before, and "書式" is deleted after
    // it was made, so later writes must see the effect of earlier ones in memory. The last entry
    // deletes from a section that is not there.
    const std::vector<Write> writes = {
        {"メニュー", std::string("帯1"), std::string("表示")},
        {"メニュー", std::string("Width"), std::string("120")},
        {"書式", std::string("色"), std::string("赤")},
        {"メニュー", std::string("WIDTH"), std::string("240")},
        {"S", std::string("new"), std::string("v")},
        {"T", std::string("key"), std::nullopt},
        {"書式", std::nullopt, std::nullopt},
        {"無い", std::string("k"), std::nullopt},
    };
    const std::string start = text::toCp932("; comment\n [ S ] \nkey=x\n[T]\nkey=t\n");
    const std::string one = path("one.ini"), many = path("many.ini");
    // Both files start from the same bytes, with LF ends and a header with blanks, so a difference
    // at the end can come just from the way of writing.
    writeBytes(one, start);
    writeBytes(many, start);
    for (const Write& w : writes)
        ASSERT_TRUE(WritePrivateProfileString(w.section, w.key, w.value, one));
    {
        ProfileWriter writer(many);
        for (const Write& w : writes)
            writer.write(w.section, w.key, w.value);
        EXPECT_EQ(readBytes(many), start) << "nothing written before the save";
        ASSERT_TRUE(writer.save());
    }
    // Compares the two results with each other; the exact bytes of single writes are checked in
    // the tests above.
    EXPECT_EQ(readBytes(many), readBytes(one));
    EXPECT_EQ(GetPrivateProfileString("メニュー", "width", "", many), "240");
}
