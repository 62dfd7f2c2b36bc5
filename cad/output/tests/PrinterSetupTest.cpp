// The remembered printer: saved from the program's printer, chosen again by
// its name (letter case aside), and reported when it is gone.

#include "gdi/Printers.h"
#include "output/OutputPages.h"

#include <gtest/gtest.h>

namespace {

using namespace cadoutput::mod_PrinterSetup;

TEST(PrinterSetupTest, RememberedPrinterIsChosenAgainUntilItIsGone)
{
    gdi::setPrinterOverride(gdi::PrinterOverride{{"Office", "Plotter"}, "Office", "/tmp/unused.pdf"});
    gdi::setProgramPrinter("Plotter");
    EXPECT_FALSE(gfIsNoPrinter());
    gsSavePrinterSetting();
    EXPECT_EQ(remembered().deviceName, "Plotter");
    EXPECT_EQ(remembered().paperSize, 9);

    gdi::setProgramPrinter("Office");
    EXPECT_TRUE(gfRestorePrinterSetting());
    EXPECT_EQ(gdi::programPrinterName(), "Plotter");

    gdi::setPrinterOverride(gdi::PrinterOverride{{"Office"}, "Office", "/tmp/unused.pdf"});
    EXPECT_FALSE(gfRestorePrinterSetting());
    EXPECT_EQ(gdi::programPrinterName(), "Office");

    // Without printers nothing is saved or restored.
    gdi::setPrinterOverride(gdi::PrinterOverride{});
    EXPECT_TRUE(gfIsNoPrinter());
    gsSavePrinterSetting();
    EXPECT_EQ(remembered().deviceName, "Plotter");
    EXPECT_FALSE(gfRestorePrinterSetting());
    gdi::setPrinterOverride(std::nullopt);
    gdi::setProgramPrinter("");
}

} // namespace
