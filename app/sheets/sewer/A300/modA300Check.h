#pragma once

// Chart rows and judgement of the pipe-mouth differences: the same rules as
// the normal-control sheet's (millimetres against centimetre limits).

#include "sheets/sewer/A250/modA250Check.h"

namespace modA300Check = modA250Check;
