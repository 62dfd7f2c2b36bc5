/*
 * Picks the settings folders afresh at each call, so a changed override or environment variable
 * counts from the next call on. The two members are settled independently: one may be overridden
 * while the other comes from the environment.
 */
#include "settings/Folders.h"

#include <QDir>
#include <QString>
#include <cstdlib>

namespace settings {

namespace {
Folders g_override;

std::string envOr(const char* name, const std::string& fallback)
{
    // A variable set to an empty string counts as unset.
    const char* v = std::getenv(name);
    return (v && *v) ? std::string(v) : fallback;
}
} // namespace

Folders folders()
{
    Folders f;
    f.user = g_override.user;
    if (f.user.empty()) {
        const std::string base =
            envOr("XDG_CONFIG_HOME", QDir::homePath().toStdString() + "/.config");
        f.user = base + "/velkan";
    }
    f.system = g_override.system;
    if (f.system.empty())
        f.system = envOr("VELKAN_SYSTEM_CONFIG", "/etc/velkan");
    return f;
}

void setFolders(const Folders& f)
{
    g_override = f;
}

} // namespace settings
