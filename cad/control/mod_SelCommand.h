#pragma once

// The command-word router. Every word enters the engine here: the group word
// at its start chooses the owner (one CommandOwner per group); the System,
// PopupMenu, Layer, DataBase and Help words are handled here. An error while
// a word runs is reported once ("QXCADエラー処理") and answers -1.

#include <string>
#include <vector>

namespace cadapi {
class CadRoot;
class CommandOwner;
} // namespace cadapi

namespace mod_SelCommand {

// The list the entry points hand on always has this many entries.
constexpr short kWordCount = 17;

// The command path: dispatch with every error caught; the status check after
// a word that ran, one report and -1 after one that failed.
long gfSendCommandWithReport(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);
// The dispatcher without the error report. A word nothing knows answers -1.
long gfDispatchCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);
cadapi::CommandOwner* gfGetCommandOwner(cadapi::CadRoot& root, const std::string& strWord);
// Caption of a word by its owner; "" when the word has no owner.
std::string gfGetCommandNameOfWord(cadapi::CadRoot& root, const std::string& strWord);

// The report's text of an error while the words ran.
std::string gfErrorReport(long number, const std::string& description, short intCount,
                          const std::vector<std::string>& strKey);

// Error source: the class and operation that ran last among those that
// record themselves.
void gsSetErrorSource(const std::string& className, const std::string& procName);
void gsSetErrorClassName(const std::string& className);
void gsSetErrorProcName(const std::string& procName);

// Registry base of the attribute defaults; "" gives the built-in key.
const std::string& gstrRegistryBase();
void gsSetRegistryBase(const std::string& base);

long gfSystemCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);
long gfPopupMenuCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);
long gfLayerCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);
long gfDataBaseCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);
long gfHelpCommand(cadapi::CadRoot& root, short intCount, std::vector<std::string>& strKey);

// The key-help text of "HelpHelp".
std::string gfKeyHelpText();

} // namespace mod_SelCommand
