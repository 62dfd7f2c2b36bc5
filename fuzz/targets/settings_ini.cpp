// The settings (INI) files: every section and key read back as the
// program reads them, then one written in place.

#include "FuzzSupport.h"

#include "settings/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeInput(data, size, "input.ini");
    std::size_t values = 0;
    const std::vector<std::string> sections = settings::GetPrivateProfileSectionNames(path);
    for (const std::string& section : sections) {
        for (const std::string& key : settings::GetPrivateProfileKeys(section, path)) {
            values += settings::GetPrivateProfileString(section, key, "", path).size();
            settings::GetPrivateProfileInt(section, key, 0, path);
        }
    }
    const bool written = settings::WritePrivateProfileString(sections.empty() ? "S" : sections.front(),
                                                             std::string("Key"), std::string("Value"), path);
    fuzz::outcome("read " + std::to_string(sections.size()) + " sections" + (written ? "" : ", not written"));
    (void)values;
    return 0;
}
