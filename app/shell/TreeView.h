#pragma once

// The tree control lives in the forms layer; the shell keeps its names and
// the images of the report trees.

#include "forms/TreeView.h"

#include <map>
#include <string>

namespace shell {

using forms::TreeNode;
using forms::TreeView;

// The node images of the report trees, drawn by the program.
std::map<std::string, QIcon> reportTreeImages();

} // namespace shell
