#pragma once

// The folder tree lives in the forms layer, shared with the drawing control.

#include "forms/cDTree.h"

namespace shell {
using forms::cDTree;
} // namespace shell
