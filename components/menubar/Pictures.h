#pragma once

// The button pictures of the menu bands, drawn in code and keyed by name as
// the bands look them up ("New", "Open", "Line", "UnderConst" ...).

#include <QIcon>

#include <string>

namespace menubar {

// The picture of a key; a null icon for a key no band uses.
QIcon picture(const std::string& key);
// Whether the group's picture list holds the key (group 1 File ... 8 Help;
// group 0 has no list).
bool groupHasPicture(int group, const std::string& key);

} // namespace menubar
