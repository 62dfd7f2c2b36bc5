#include "RootFixture.h"

#include "edit/clsEditFigure.h"
#include "widget/UCQXCAD.h"

#include <gtest/gtest.h>

namespace {

// The control's root takes the Edit group's owner from this library.
TEST(EditSlots, RootHoldsTheEditOwner)
{
    qxctest::RootFixture f(qxcad::makeControlObject);
    EXPECT_NE(dynamic_cast<cadedit::clsEditFigure*>(f.root->commandOwner(cadapi::SlotEditFigure)), nullptr);
    EXPECT_EQ(f.root->gfGetCommandName("EditKey"), "キー編集");
}

} // namespace
