// The root's command members: every word passes the router with its report.

#include "control/clsCadMain.h"
#include "control/mod_SelCommand.h"

#include <algorithm>

namespace cadcontrol {

long clsCadMain::gfSendCommand(const std::vector<std::string>& values)
{
    std::vector<std::string> words(mod_SelCommand::kWordCount);
    const std::size_t n = std::min<std::size_t>(values.size(), mod_SelCommand::kWordCount);
    std::copy_n(values.begin(), n, words.begin());
    return mod_SelCommand::gfSendCommandWithReport(*this, static_cast<short>(n), words);
}

long clsCadMain::gfSendCommandSingle(const std::string& astrKey) { return gfSendCommand({astrKey}); }

long clsCadMain::gfSendCommandPlural(short intCount, std::vector<std::string>& strKey)
{
    // The count never reaches past the list.
    const short count = static_cast<short>(std::clamp<long>(intCount, 0, static_cast<long>(strKey.size())));
    try {
        return mod_SelCommand::gfSendCommandWithReport(*this, count, strKey);
    } catch (...) {
        // The report or the status refresh failed: the word did not complete.
        return -1;
    }
}

std::string clsCadMain::gfGetCommandName(const std::string& strKey)
{
    return mod_SelCommand::gfGetCommandNameOfWord(*this, strKey);
}

} // namespace cadcontrol
