// The registry's hive files (the settings the program keeps as keys and
// typed values): every key the file names read value by value, then one
// value written back.

#include "FuzzSupport.h"

#include "settings/Folders.h"
#include "settings/Registry.h"

#include <filesystem>

// Both hives are pointed at scratch folders before the first input, since the hive path and every
// key lookup below depend on them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path user = fuzz::scratch() / "user", system = fuzz::scratch() / "system";
    std::filesystem::create_directories(user);
    std::filesystem::create_directories(system);
    settings::setFolders({user.string(), system.string()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using settings::Hive;
    const std::string file = settings::hiveFile(Hive::CurrentUser);
    // An ofstream creates no folders, so the hive's own folder has to exist before the file is
    // opened.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    {
        // The inner scope closes the stream, so the bytes are on file before any key is looked up.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The keys the file names, as the program would ask for them.
    const std::string_view text = fuzz::view(data, size);
    std::size_t keys = 0, values = 0;
    // Headers are counted even when repeated or unknown to the registry, and 64 of them end the
    // loop, which bounds the work for one input.
    for (std::size_t at = 0; at < text.size() && keys < 64;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Advancing before the checks lets each `continue` move on; after a last line without a
        // newline this is size + 1, which ends the loop.
        at = end + 1;
        if (line.size() < 2 || line.front() != '[')
            continue;
        const std::size_t close = line.rfind(']');
        // The last bracket closes the name, so "[a]b]" gives "a]b"; without one, "[abc" gives
        // "abc".
        const std::string key(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        ++keys;
        if (!settings::keyExists(Hive::CurrentUser, key))
            continue;
        for (const std::string& name : settings::valueNames(Hive::CurrentUser, key))
            if (const auto v = settings::queryValue(Hive::CurrentUser, key, name)) {
                settings::renderValue(*v);
                ++values;
            }
    }
    // Writing comes last, so the counts reflect only the input; a failed write is reported as an
    // outcome.
    const long written = settings::setValue(Hive::CurrentUser, "Software\\velkan\\fuzz", "Value",
                                            settings::RegValue::sz("x"));
    fuzz::outcome("read " + std::to_string(values) + " values of " + std::to_string(keys) + " keys"
                  + (written == 0 ? "" : ", not written"));
    return 0;
}
