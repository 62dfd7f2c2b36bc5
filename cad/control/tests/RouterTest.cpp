// Command words through the root: the router's own groups, the owners chosen
// by group word, the one report of a failing word, and the status panels
// refreshed after every word that ran.

#include "EngineFixture.h"
#include "control/clsStatus.h"
#include "control/mod_SelCommand.h"

#include <gtest/gtest.h>

#include <map>

using namespace cadtest;
using cadcontrol::clsCadMain;

namespace {

// A file owner that records what it is sent and fails on "FileOpen" with a
// path, as a broken drawing file would.
class FileOwner : public cadcontrol::PendingCommandGroup
{
public:
    // Records the call before it can fail, so a test can inspect failed words too. Answers 0 for
    // "FileNew" and -1 for words it does not know; "FileOpen" throws only when a path comes with
    // it.
    long gfSendCommand(short intCount, std::vector<std::string>& w) override
    {
        mod_SelCommand::gsSetErrorSource("clsFile", "gfSendCommand");
        counts.push_back(intCount);
        words = w;
        if (w[0] == "FileOpen" && intCount == 2) {
            // Replaces the source named at the top of the method. The report must show the last
            // one set before the throw, here gfFileOpen.
            mod_SelCommand::gsSetErrorSource("clsFile", "gfFileOpen");
            throw vb::Error(errorNumber, "clsFile", "型が一致しません。");
        }
        if (w[0] == "FileThrowPlain")
            throw std::runtime_error("plain failure");
        return w[0] == "FileNew" ? 0 : -1;
    }
    std::string gfGetCommandName(const std::string& w) override { return w == "FileNew" ? "新規作成" : ""; }
    // Tests change this to see how other numbers are framed in the report.
    long errorNumber = vb::ErrTypeMismatch;
    // One entry for each call, whereas words holds only the list of the last call.
    std::vector<short> counts;
    std::vector<std::string> words;
};

// A status bar with its panels by number; optionally failing on write.
class PanelBar : public cadapi::StatusBarHost
{
public:
    bool Visible() const override { return true; }
    std::string panelText(int panel) const override
    {
        // Looks up without inserting, so reading a panel never written gives an empty text and
        // leaves the map as it was.
        auto it = panels.find(panel);
        return it == panels.end() ? std::string() : it->second;
    }
    void setPanelText(int panel, const std::string& text) override
    {
        // Throws before storing, so writes counts only the texts that reached a panel.
        if (failing)
            throw vb::Error(vb::ErrInvalidCall, "sbStatusBar", "bar gone");
        panels[panel] = text;
        ++writes;
    }
    // Finds the panel through clsStatus by its name, so no panel number is repeated in the tests.
    std::string key(const char* k) const { return panelText(cadcontrol::clsStatus::panelOf(k)); }
    std::map<int, std::string> panels;
    bool failing = false;
    int writes = 0;
};

struct RouterEngine
{
    // The factory answers only for the file slot. The root owns the object it makes; file is a
    // borrowed pointer through which tests read what was recorded.
    RouterEngine()
        : root([this](cadapi::CadSlot s) -> std::unique_ptr<cadapi::EngineObject> {
              if (s != cadapi::SlotFile)
                  return nullptr;
              auto p = std::make_unique<FileOwner>();
              file = p.get();
              return p;
          })
    {
        // The hosts go in before gsSystemStart, so the status panels are already filled when the
        // constructor ends.
        root.setUi(&ui);
        root.setPictureBox(&box);
        root.setObjStatusBar(&bar);
        root.gsSystemStart();
        // The name HelpAbout shows when the word brings none of its own.
        root.setAppName("ソルドカ");
    }
    long send(std::vector<std::string> words)
    {
        // The list always has its full length, with empty strings after the given words, so only
        // the count tells a missing word from an empty one. More than kWordCount words would not
        // fit.
        std::vector<std::string> list(mod_SelCommand::kWordCount);
        std::copy(words.begin(), words.end(), list.begin());
        return root.gfSendCommandPlural(static_cast<short>(words.size()), list);
    }
    std::vector<forms::ScriptedPrompter::Question> boxes() const
    {
        return prompter.questions(forms::ScriptedPrompter::Kind::Message);
    }

    // The order of the members matters. The application comes first, the scope follows the
    // prompter it uses, and root comes last: it is built after the hosts it points to and
    // destroyed before them.
    QApplication& app = forms::testApplication();
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    PrompterUi ui;
    FakePictureBox box{800, 500};
    PanelBar bar;
    // Declared before root so that this initial null is in place before the factory can set the
    // pointer; the other way round it would wipe the pointer out.
    FileOwner* file = nullptr;
    clsCadMain root;
};

TEST(CommandRouter, FailingWordIsReportedOnceWithTheWordsAndAnswersMinusOne)
{
    RouterEngine e;
    e.bar.panels.clear();
    // Starting the system already wrote panels, so the counter starts over here; 0 at the end then
    // means that the failed word wrote none.
    e.bar.writes = 0;
    EXPECT_EQ(e.send({"FileOpen", "/data/plan.qxc"}), -1);
    const auto boxes = e.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "QXCADエラー処理");
    EXPECT_EQ(boxes[0].style, 16);
    // The message and number come from the error, the place from the last source set, and the
    // words are joined with " , ". Only the two words sent appear, not the empty rest of the list.
    EXPECT_EQ(boxes[0].text, "型が一致しません。(Error 13) \r\rclsFile : gfFileOpenでエラーが発生しました。\r\r"
                             "送信メッセージ\rFileOpen , /data/plan.qxc");
    // The status check does not run after a failed word.
    EXPECT_EQ(e.bar.writes, 0);
}

TEST(CommandRouter, ReportFramesNegativeNumbersAndErrorsThatAreNotVbErrors)
{
    RouterEngine e;
    e.file->errorNumber = -2147467259;
    EXPECT_EQ(e.send({"FileOpen", "a"}), -1);
    EXPECT_EQ(e.send({"FileThrowPlain"}), -1);
    const auto boxes = e.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    // A minus sign takes the place of the blank before a positive number: "(Error-2147467259)"
    // against "(Error 13)".
    EXPECT_EQ(boxes[0].text.rfind("型が一致しません。(Error-2147467259) \r\r", 0), 0u);
    // An exception that carries no number is reported as 5, with its own text as the message.
    EXPECT_EQ(boxes[1].text.rfind("plain failure(Error 5) ", 0), 0u);
    EXPECT_TRUE(boxes[1].text.ends_with("送信メッセージ\rFileThrowPlain"));
}

TEST(CommandRouter, FailingStatusCheckAnswersMinusOne)
{
    RouterEngine e;
    // Switched on only now, because the start in the constructor writes panels too.
    e.bar.failing = true;
    // The owner answers 0 for this word; the failing panel turns it into -1. It does so without a
    // message box, unlike a word that throws.
    EXPECT_EQ(e.send({"FileNew"}), -1);
    EXPECT_EQ(e.send({"DataBaseGetAllCount"}), -1);
    EXPECT_TRUE(e.boxes().empty());
}

TEST(CommandRouter, SendCommandPassesAtMostSeventeenWords)
{
    RouterEngine e;
    std::vector<std::string> values{"FileNew"};
    // Twenty words in all: "FileNew" and "1" to "19". The last one passed is "16" at index 16;
    // "17" to "19" are dropped.
    for (int i = 1; i < 20; ++i)
        values.push_back(std::to_string(i));
    EXPECT_EQ(e.root.gfSendCommand(values), 0);
    ASSERT_EQ(e.file->counts.size(), 1u);
    EXPECT_EQ(e.file->counts[0], 17);
    ASSERT_EQ(e.file->words.size(), 17u);
    EXPECT_EQ(e.file->words[16], "16");
    EXPECT_EQ(e.root.gfSendCommandSingle("FileNew"), 0);
    EXPECT_EQ(e.file->counts.back(), 1);
}

TEST(CommandRouter, RouterGroupsAndWordsNothingKnows)
{
    struct Case
    {
        std::vector<std::string> words;
        long result;
    };
    // All rows run in order on one engine, and the state is read after the last. Layer 3 must
    // therefore still be the make layer after the refused words that follow it.
    const Case cases[] = {
        {{"LayerSetMake", "3", "1"}, 0},
        {{"LayerSetMake", "17", "1"}, -1},
        {{"LayerSetMake", "0", "1"}, -1},
        {{"LayerSetMake", "3"}, -1},
        {{"LayerSetColour", "3", "1"}, -1},
        {{"LayerSetDISP", "4", "0"}, 0},
        {{"LayerSetSearch", "4", "0"}, 0},
        {{"LayerSetName", "2", "道路"}, 0},
        {{"SystemSetRegistorySubKey"}, -1},
        {{"SystemOther", "x"}, -1},
        {{"NoSystemHere"}, -1},
        {{"PopupMenuLayerName"}, 0},
        {{"PopupMenuUnknown"}, 0},
        {{"DataBaseMarkSW"}, -1},
        {{"DataBaseGetAllCount"}, 0},
        {{"DataBaseNothing"}, -1},
        {{"HelpNothing"}, 0},
        {{"Nonsense"}, -1},
        {{""}, -1},
        {{"FileNotAWord"}, -1},
    };
    RouterEngine e;
    for (const Case& c : cases)
        EXPECT_EQ(e.send(c.words), c.result) << c.words[0];
    // A refused word answers -1 quietly; a box is for errors that are thrown.
    EXPECT_TRUE(e.boxes().empty());
    EXPECT_EQ(e.root.intLayerMake(3), 1);
    EXPECT_EQ(e.root.intLayerMake(1), 0);
    EXPECT_EQ(e.root.intLayerDisp(4), 0);
    EXPECT_EQ(e.root.strLayerName(2), "道路");
    EXPECT_EQ(e.root.PopUpMenuItem(), 204);
}

TEST(CommandRouter, RegistryBaseChangesOnlyWithItsPath)
{
    RouterEngine e;
    // The base belongs to the process and not to an engine, so it is emptied first in case another
    // test left a value.
    mod_SelCommand::gsSetRegistryBase("");
    EXPECT_EQ(e.send({"SystemSetRegistorySubKey", "Software\\Host\\QXCAD"}), 0);
    // Without a path the word is refused and the base stays. An empty path that is given counts as
    // a path and clears it, as the last word here shows.
    EXPECT_EQ(e.send({"SystemSetRegistorySubKey"}), -1);
    EXPECT_EQ(mod_SelCommand::gstrRegistryBase(), "Software\\Host\\QXCAD");
    EXPECT_EQ(e.send({"SystemSetRegistorySubKey", ""}), 0);
    EXPECT_EQ(mod_SelCommand::gstrRegistryBase(), "");
}

TEST(CommandRouter, MarksAndCountsOfTheFigureStore)
{
    RouterEngine e;
    addLine(*e.root.clsDataBase(), 0, 0, 10, 10);
    addLine(*e.root.clsDataBase(), 0, 10, 10, 0);
    EXPECT_EQ(e.send({"DataBaseGetAllCount"}), 2);
    EXPECT_EQ(e.send({"DataBaseMarkSW", "1"}), 2);
    EXPECT_EQ(e.send({"DataBaseGetMarkCount"}), 2);
    // Answers 0 for the marks left, not 2 for the marks taken away.
    EXPECT_EQ(e.send({"DataBaseMarkOff"}), 0);
    EXPECT_EQ(e.send({"DataBaseGetMarkCount"}), 0);
}

TEST(CommandRouter, HelpWords)
{
    RouterEngine e;
    EXPECT_EQ(e.send({"HelpAbout"}), 0);
    EXPECT_EQ(e.send({"HelpAbout", "スケッチ"}), 0);
    // Without a name the application's own is used. These go to the about window, so the one
    // message box below comes from HelpHelp alone.
    EXPECT_EQ(e.ui.abouts, (std::vector<std::string>{"ソルドカ", "スケッチ"}));
    EXPECT_EQ(e.send({"HelpHelp"}), 0);
    const auto boxes = e.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "数値＋矢印キー: 移動\r無変換キー　　: マウスの左クリック\r"
                             "変換キー　　　: マウスの右クリック\rスペースキー　: マウスカーソルの丸め\r");
    EXPECT_EQ(boxes[0].style, 0);
}

TEST(CommandRouter, CaptionsComeFromTheOwner)
{
    RouterEngine e;
    EXPECT_EQ(e.root.gfGetCommandName("FileNew"), "新規作成");
    // No caption from the owner gives an empty text, and so does a word of the router's own groups
    // or one nobody knows.
    EXPECT_EQ(e.root.gfGetCommandName("FileOpen"), "");
    EXPECT_EQ(e.root.gfGetCommandName("LayerSetMake"), "");
    EXPECT_EQ(e.root.gfGetCommandName("Nonsense"), "");
}

TEST(StatusBar, PanelsAfterStartAndAfterZoom)
{
    RouterEngine e;
    EXPECT_EQ(e.bar.key("Mode"), "無し：");
    EXPECT_EQ(e.bar.key("Scale"), "縮尺：1/ 100");
    EXPECT_EQ(e.bar.key("Zoom"), "画面:100%");
    EXPECT_EQ(e.bar.key("Count"), "要素: 0");
    // Only the label is compared for Snap and Grid; the rest of the text is left open.
    EXPECT_EQ(e.bar.key("Snap").rfind("ｽﾅｯﾌﾟ：", 0), 0u);
    EXPECT_EQ(e.bar.key("Grid").rfind("ｸﾞﾘｯﾄﾞ： ", 0), 0u);
    EXPECT_EQ(e.bar.key("Command"), "");
    EXPECT_EQ(e.send({"DispZoomUp"}), 0);
    EXPECT_EQ(e.bar.key("Zoom"), "画面:200%");
    // Adding a figure directly does not touch the panel. The next word that runs refreshes it,
    // whatever that word is.
    addLine(*e.root.clsDataBase(), 0, 0, 10, 10);
    e.send({"DataBaseGetAllCount"});
    EXPECT_EQ(e.bar.key("Count"), "要素: 1");
}

TEST(StatusBar, ModeTextsAndPaperNames)
{
    RouterEngine e;
    cadcontrol::clsStatus status;
    status.setClsRoot(&e.root);
    struct Case
    {
        short mode, sub;
        const char* text;
    };
    for (const Case& c : {Case{2, 111, "作図連続線"}, Case{1, 11, "選択部分矩形"}, Case{4, -1, "画面"},
                          Case{3, 419, "編集拡大縮小(右横基点)"}, Case{5, 11, "部品引用　２"}, Case{6, 3, "ツールSCALE"},
                          Case{9, 1, ""}}) {
        e.root.setIntInputmode(c.mode);
        // Mode 9 has no slot for a sub mode, and writing outside the slots would throw. Its row
        // still has to give an empty text.
        if (c.mode >= 1 && c.mode <= 6)
            e.root.setIntSubMode(c.mode, c.sub);
        EXPECT_EQ(status.strInputMode() + status.strSubMode(), c.text) << c.mode << " " << c.sub;
    }
    // The last digit gives the size and the hundreds the series and direction: 7 is A7 landscape,
    // 106 B6 landscape, 204 A4 portrait and 306 B6 portrait. Codes past the end of a series, such
    // as 8 or 107, have no name.
    for (auto [code, name] : {std::pair<short, const char*>{0, "A0横"}, {7, "A7横"}, {8, ""}, {106, "B6横"},
                              {107, ""}, {204, "A4縦"}, {306, "B6縦"}, {400, ""}, {-1, ""}}) {
        e.root.clsConvert()->setPaperType(code);
        EXPECT_EQ(status.strPaperName(), name) << code;
    }
}

} // namespace
