// Every test of the engine keeps its settings in a private folder of its
// own, so no run reads or writes the user's real attribute defaults.

#include "settings/Folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class PrivateSettings : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("cadcontrol-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder / "user");
        std::filesystem::create_directories(m_folder / "system");
        settings::setFolders({(m_folder / "user").string(), (m_folder / "system").string()});
    }
    void TearDown() override
    {
        settings::setFolders({});
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PrivateSettings);

} // namespace
