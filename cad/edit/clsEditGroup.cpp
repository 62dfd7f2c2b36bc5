#include "edit/clsEditGroup.h"
