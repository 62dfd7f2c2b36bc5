#pragma once

// Where the settings files live: the user's folder ($XDG_CONFIG_HOME/velkan,
// else ~/.config/velkan) stands for HKEY_CURRENT_USER, the system folder
// ($VELKAN_SYSTEM_CONFIG, else /etc/velkan) for HKEY_LOCAL_MACHINE, which
// an installation fills and an ordinary user can only read.

#include <string>

namespace settings {

struct Folders
{
    std::string user;
    std::string system;
};

// The folders in force: those set by setFolders, else from the environment.
Folders folders();
// Points the settings elsewhere (tests use temporary folders); an empty
// member goes back to its environment default.
void setFolders(const Folders& f);

} // namespace settings
