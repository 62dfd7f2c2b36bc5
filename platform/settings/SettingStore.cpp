/*
 * Turns application and section names into one key path under the user's hive and passes each call
 * on to the registry functions, holding no state of its own.
 */
#include "settings/SettingStore.h"

#include "settings/Registry.h"

namespace settings {

namespace {
std::string sectionKey(const std::string& app, const std::string& section)
{
    return "Software\\VB and VBA Program Settings\\" + app + "\\" + section;
}
} // namespace

std::string GetSetting(const std::string& appName, const std::string& section,
                       const std::string& key, const std::string& defaultValue)
{
    const auto v = queryValue(Hive::CurrentUser, sectionKey(appName, section), key);
    if (!v)
        return defaultValue;
    // Values stored with another type come back as text too, a DWORD as eight hex digits.
    return renderValue(*v);
}

long SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value)
{
    return setValue(Hive::CurrentUser, sectionKey(appName, section), key, RegValue::sz(value));
}

long DeleteSetting(const std::string& appName, const std::string& section, const std::string& key)
{
    // An empty key selects the whole section, so the unnamed value cannot be deleted on its own
    // through this function.
    if (key.empty())
        return deleteKey(Hive::CurrentUser, sectionKey(appName, section));
    return deleteValue(Hive::CurrentUser, sectionKey(appName, section), key);
}

std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& appName,
                                                                const std::string& section)
{
    std::vector<std::pair<std::string, std::string>> out;
    const std::string key = sectionKey(appName, section);
    // Keeps the order of valueNames; a section that does not exist gives an empty list.
    for (const auto& name : valueNames(Hive::CurrentUser, key))
        out.emplace_back(name, GetSetting(appName, section, name));
    return out;
}

} // namespace settings
