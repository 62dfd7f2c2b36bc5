// Tool windows of the engine kept above the others while they are open.

#include "forms/TestApplication.h"
#include "widget/mod_WindowControl.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(ToolWindows, OneToolWindowStaysOnTopUntilItIsLetGo)
{
    forms::testApplication();
    namespace wc = qxcad::mod_WindowControl;
    QWidget ownerForm;
    QWidget first(&ownerForm, Qt::Tool), second(&ownerForm, Qt::Tool);
    EXPECT_EQ(wc::gfActivateOwnerWindow(), -1);
    wc::gsSubClassToolWindow(&first, 2, &ownerForm);
    EXPECT_EQ(wc::toolWindow(), &first);
    EXPECT_TRUE(first.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(wc::gfActivateOwnerWindow(), 0);
    // A second one is not taken in; letting it go leaves the first alone.
    wc::gsSubClassToolWindow(&second, 2, &ownerForm);
    EXPECT_FALSE(second.windowFlags() & Qt::WindowStaysOnTopHint);
    wc::gsSubClassToolWindow(&second, 0, nullptr);
    EXPECT_EQ(wc::toolWindow(), &first);
    EXPECT_TRUE(first.windowFlags() & Qt::WindowStaysOnTopHint);
    wc::gsSubClassToolWindow(&first, 0, nullptr);
    EXPECT_EQ(wc::toolWindow(), nullptr);
    EXPECT_FALSE(first.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(wc::gfActivateOwnerWindow(), -1);
}

} // namespace
