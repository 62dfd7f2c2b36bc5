/*
 * Routes a command, given as a list whose first entry is the command word, to the code that runs
 * it. gfSendCommandWithReport is the guarded way in: it calls gfDispatchCommand, which hands words
 * with a kGroups prefix to that slot's owner and the remaining known words to the handlers below.
 * Handlers read arguments through word(), so an index past the list's end reads as empty text. The
 * error source and the registry base are kept per thread; gfErrorReport reads the error source
 * when a command throws.
 */
#include "control/mod_SelCommand.h"

#include "api/CadRoot.h"
#include "api/EngineObject.h"
#include "store/clsDataBase.h"
#include "vb/Conversions.h"
#include "vb/Error.h"
#include "vb/Variant.h"

#include <cmath>
#include <new>
#include <string_view>

namespace mod_SelCommand {

namespace {

constexpr char kCR = '\r';

// Two prefixes may share a slot, as "DbRef" and "Graph" do.
struct Group
{
    std::string_view word;
    cadapi::CadSlot slot;
};

// Compared in this order; the first group word the command word starts with wins.
constexpr Group kGroups[] = {
    {"File", cadapi::SlotFile},          {"Make", cadapi::SlotMakeFigure}, {"Select", cadapi::SlotSelectFigure},
    {"Edit", cadapi::SlotEditFigure},    {"Format", cadapi::SlotAtribute}, {"Disp", cadapi::SlotDisplay},
    {"Part", cadapi::SlotParts},         {"Tool", cadapi::SlotTool},       {"DbRef", cadapi::SlotDBRefrence},
    {"Graph", cadapi::SlotDBRefrence},
};

struct ModuleState
{
    std::string className, procName, registryBase;
};

// One state per thread: a base or error source set on one thread is not seen on another, which
// starts with empty texts.
ModuleState& state()
{
    thread_local ModuleState s;
    return s;
}

// Case matters. compare() clips to the length of s, so a word shorter than the prefix is simply
// unequal.
bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The result refers into the list, or to one shared empty text, so it holds only as long as the
// list's entry is left alone.
const std::string& word(const std::vector<std::string>& w, std::size_t i)
{
    static const std::string empty;
    return i < w.size() ? w[i] : empty;
}

// A word's number: the leading number of the text, halves to even, 16 bits.
short number(const std::string& text) { return vb::CInt(vb::Variant(vb::Val(text))); }

long roundedCount(double count) { return vb::CLng(vb::Variant(count)); }

} // namespace

void gsSetErrorSource(const std::string& className, const std::string& procName)
{
    gsSetErrorClassName(className);
    gsSetErrorProcName(procName);
}
void gsSetErrorClassName(const std::string& className) { state().className = className; }
void gsSetErrorProcName(const std::string& procName) { state().procName = procName; }

// Refers to the thread's live text: a later gsSetRegistryBase on the same thread changes what an
// earlier caller holds.
const std::string& gstrRegistryBase() { return state().registryBase; }
void gsSetRegistryBase(const std::string& base) { state().registryBase = base; }

// The first matching prefix ends the search even when its slot has no owner, so null means either
// an unknown prefix or an empty slot.
cadapi::CommandOwner* gfGetCommandOwner(cadapi::CadRoot& root, const std::string& strWord)
{
    for (const Group& g : kGroups)
        if (startsWith(strWord, g.word))
            return root.commandOwner(g.slot);
    return nullptr;
}

// Words handled in this module have no owner: "LayerSetName" matches no group prefix and gives "".
std::string gfGetCommandNameOfWord(cadapi::CadRoot& root, const std::string& strWord)
{
    cadapi::CommandOwner* owner = gfGetCommandOwner(root, strWord);
    return owner ? owner->gfGetCommandName(strWord) : std::string();
}

// The order of the tests decides. Group prefixes come first, so a word that starts with "File"
// goes to that owner even if it also contains "System". An empty list reads as an empty word and
// answers -1.
long gfDispatchCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey)
{
    const std::string& w = word(strKey, 0);
    for (const Group& g : kGroups) {
        if (!startsWith(w, g.word))
            continue;
        cadapi::CommandOwner* owner = root.commandOwner(g.slot);
        // A slot without an owner knows no word of its group.
        return owner ? owner->gfSendCommand(intCount, strKey) : -1;
    }
    // Found anywhere in the word, not just at its start, so this test also takes a "Layer" or
    // "Help" word that contains "System".
    if (w.find("System") != std::string::npos)
        return gfSystemCommand(root, intCount, strKey);
    if (startsWith(w, "PopupMenu"))
        return gfPopupMenuCommand(root, intCount, strKey);
    if (startsWith(w, "Layer"))
        return gfLayerCommand(root, intCount, strKey);
    if (startsWith(w, "DataBase"))
        return gfDataBaseCommand(root, intCount, strKey);
    if (startsWith(w, "Help"))
        return gfHelpCommand(root, intCount, strKey);
    // No group knows the word: nothing ran, so the caller must not take it
    // as done.
    return -1;
}

std::string gfErrorReport(long number, const std::string& description, short intCount,
                          const std::vector<std::string>& strKey)
{
    // Zero and positive numbers get a blank where the minus sign would stand: 7 gives "(Error 7)
    // ", -5 gives "(Error-5) ".
    std::string text = description + "(Error" + (number >= 0 ? " " : "") + std::to_string(number) + ") ";
    text += std::string(2, kCR);
    text += state().className + " : " + state().procName + "でエラーが発生しました。";
    text += std::string(2, kCR);
    text += "送信メッセージ";
    text += kCR;
    // Runs to intCount, not to the list's length; entries beyond the list print as empty text
    // between the separators.
    for (short i = 0; i < intCount; ++i) {
        if (i > 0)
            text += " , ";
        text += word(strKey, static_cast<std::size_t>(i));
    }
    return text;
}

long gfSendCommandWithReport(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey)
{
    long number = 0;
    std::string description;
    long result = 0;
    // Cleared only once the dispatch has returned. The result cannot serve as the sign, because -1
    // is also an ordinary answer: an unknown word gets the status check and no report.
    bool failed = true;
    try {
        result = gfDispatchCommand(root, intCount, strKey);
        failed = false;
    } catch (const vb::Error& e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler must stand before the general one
        // to keep its own number and text.
        number = vb::ErrOutOfMemory;
        description = "メモリが不足しています。";
    } catch (const std::exception& e) {
        number = vb::ErrInvalidCall;
        description = e.what();
    } catch (...) {
        number = vb::ErrInvalidCall;
        description = "不明なエラー";
    }
    if (!failed) {
        // The status refresh is outside the trap: its failure reaches the caller.
        root.gsSystemCheck();
        return result;
    }
    // 16 = vbCritical: the stop icon with the OK button.
    root.ui().MsgBox(gfErrorReport(number, description, intCount, strKey), 16, "QXCADエラー処理");
    return -1;
}

long gfSystemCommand(cadapi::CadRoot&, short intCount, std::vector<std::string>& strKey)
{
    // The count tells an empty base, which is stored, from a missing one, which answers -1 and
    // leaves the base as it was.
    if (word(strKey, 0) == "SystemSetRegistorySubKey" && intCount >= 2) {
        gsSetRegistryBase(word(strKey, 1));
        return 0;
    }
    return -1;
}

// A word outside the table leaves the menu item unchanged and still answers 0.
long gfPopupMenuCommand(cadapi::CadRoot& root, short, std::vector<std::string>& strKey)
{
    static const std::pair<std::string_view, short> kItems[] = {
        {"PopupMenuOK", 1},          {"PopupMenuReturn", 2},      {"PopupMenuCancel", 3},
        {"PopupMenuLayerDisp", 202}, {"PopupMenuLayerSearch", 203}, {"PopupMenuLayerName", 204},
    };
    for (const auto& [name, item] : kItems)
        if (word(strKey, 0) == name)
            root.setPopUpMenuItem(item);
    return 0;
}

long gfLayerCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey)
{
    const std::string& w = word(strKey, 0);
    if (intCount < 3)
        return -1;
    const short layer = number(word(strKey, 1));
    // Layers run from 1 to 16: {"LayerSetDISP", "3", "1"} sets layer 3 to 1, while layer "17"
    // answers -1 and changes nothing.
    if (layer < 1 || layer > 16)
        return -1;
    // Handled before the third entry is turned into a number, so a name such as "2F" is kept
    // whole.
    if (w == "LayerSetName") {
        root.setStrLayerName(layer, word(strKey, 2));
        return 0;
    }
    // Refusing other words here lets the final else below stand for "LayerSetSearch" alone.
    if (w != "LayerSetMake" && w != "LayerSetDISP" && w != "LayerSetSearch")
        return -1;
    const short value = number(word(strKey, 2));
    if (w == "LayerSetMake")
        root.setIntLayerMake(layer, value);
    else if (w == "LayerSetDISP")
        root.setIntLayerDisp(layer, value);
    else
        root.setIntLayerSearch(layer, value);
    return 0;
}

long gfDataBaseCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey)
{
    const std::string& w = word(strKey, 0);
    cadstore::clsDataBase& db = root.dataBase();
    if (w == "DataBaseMarkSW") {
        if (intCount < 2)
            return -1;
        db.gsSetMarkAll(number(word(strKey, 1)));
        // Answers the count read after the change, so the marking has to come first.
        return roundedCount(db.FigureMarkCount());
    }
    if (w == "DataBaseMarkOff") {
        db.gsSetMarkAll(0);
        return 0;
    }
    if (w == "DataBaseGetMarkCount")
        return roundedCount(db.FigureMarkCount());
    if (w == "DataBaseGetAllCount")
        return db.FigureCount();
    return -1;
}

// The labels are padded with full-width blanks to seven characters so that the colons line up; a
// new line needs the same width. Each line ends with a carriage return, the last one too.
std::string gfKeyHelpText()
{
    std::string text;
    for (const char* line : {"数値＋矢印キー: 移動", "無変換キー　　: マウスの左クリック",
                             "変換キー　　　: マウスの右クリック", "スペースキー　: マウスカーソルの丸め"}) {
        text += line;
        text += kCR;
    }
    return text;
}

long gfHelpCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey)
{
    const std::string& w = word(strKey, 0);
    if (w == "HelpAbout") {
        // The count decides, so a name sent as empty text is shown as it is and does not fall back
        // to AppName().
        const std::string appName = intCount >= 2 ? word(strKey, 1) : root.AppName();
        // The two mouse calls bracket the about window; the second runs once showAbout has
        // returned.
        root.gsSetDefaultMouse();
        root.ui().showAbout(appName);
        root.gsSetSystemMouse();
    } else if (w == "HelpHelp") {
        root.ui().MsgBox(gfKeyHelpText(), 0, "");
    }
    return 0;
}

} // namespace mod_SelCommand
