#include "dbref/DbRefSlots.h"

#include <gtest/gtest.h>

namespace {

// Slots other than the reference object's are the root's own.
TEST(DbRefSlots, OtherSlotsAreTheRoots)
{
    EXPECT_EQ(caddbref::makeDbRefObject(cadapi::SlotDisplay), nullptr);
}

} // namespace
