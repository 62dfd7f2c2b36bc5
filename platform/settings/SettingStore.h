#pragma once

// The per-user settings store of VB (GetSetting, SaveSetting): texts by
// application, section and key, kept where Windows keeps them, under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings.

#include <string>
#include <utility>
#include <vector>

namespace settings {

std::string GetSetting(const std::string& appName, const std::string& section,
                       const std::string& key, const std::string& defaultValue = {});
// 0 or the registry status of the failed write.
long SaveSetting(const std::string& appName, const std::string& section, const std::string& key,
                 const std::string& value);
// Deletes one key, or the whole section when `key` is empty.
long DeleteSetting(const std::string& appName, const std::string& section,
                   const std::string& key = {});
std::vector<std::pair<std::string, std::string>> GetAllSettings(const std::string& appName,
                                                                const std::string& section);

} // namespace settings
