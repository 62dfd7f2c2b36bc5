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

// The remembered printer is gone: the current one stays, takes the five
// remembered page settings (each one it lets be set) and the answer is
// False. The printer's other settings are its own.
TEST(PrinterSetupTest, AGonePrintersPageSettingsGoToTheCurrentPrinter)
{
    gdi::PrinterOverride printers;
    printers.names = {"Office", "Plotter"};
    printers.current = "Office";
    printers.outputFile = "/tmp/unused.pdf";
    gdi::setPrinterOverride(printers);
    gdi::setProgramPrinter("Plotter");
    gdi::PrinterSettings plotter = gdi::programPrinterSettings();
    plotter.paperSize = 8;
    plotter.orientation = 2;
    plotter.paperBin = 4;
    plotter.colorMode = 2;
    plotter.copies = 3;
    plotter.printQuality = -1;
    gdi::setProgramPrinterSettings(plotter);
    gsSavePrinterSetting();
    EXPECT_EQ(remembered().paperSize, 8);
    EXPECT_EQ(remembered().orientation, 2);
    EXPECT_EQ(remembered().copies, 3);

    struct Row { const char* name; gdi::PrinterCapabilities can; short bin, copies; } rows[] = {
        {"a printer that takes all five", {}, 4, 3},
        {"a printer with one bin and no copies", [] {
             gdi::PrinterCapabilities c;
             c.paperBin = false;
             c.copies = false;
             return c;
         }(), 7, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        printers.names = {"Office"};
        printers.capabilities = {{"Office", r.can}};
        gdi::setPrinterOverride(printers);
        gdi::setProgramPrinter("Office");
        const gdi::PrinterSettings before = gdi::programPrinterSettings();
        EXPECT_FALSE(gfRestorePrinterSetting());
        EXPECT_EQ(gdi::programPrinterName(), "Office");
        const gdi::PrinterSettings after = gdi::programPrinterSettings();
        EXPECT_EQ(after.paperSize, 8);
        EXPECT_EQ(after.orientation, 2);
        EXPECT_EQ(after.colorMode, 2);
        EXPECT_EQ(after.paperBin, r.bin);
        EXPECT_EQ(after.copies, r.copies);
        EXPECT_EQ(after.printQuality, before.printQuality);
    }
    gdi::setPrinterOverride(std::nullopt);
    gdi::setProgramPrinter("");
}

// A printer whose settings cannot be read is remembered with each value's
// default, monochrome among them (its colour mode was once remembered as
// colour); a readable printer's own colour mode is remembered as it is.
TEST(PrinterSetupTest, AnUnreadablePrintersSettingsAreRememberedAsTheirDefaults)
{
    gdi::PrinterOverride printers;
    printers.names = {"Office", "Plotter"};
    printers.current = "Office";
    printers.outputFile = "/tmp/unused.pdf";
    printers.offline = {"Plotter"};
    gdi::setPrinterOverride(printers);
    gdi::setProgramPrinter("Office");
    gdi::PrinterSettings office = gdi::programPrinterSettings();
    office.colorMode = 2;
    office.paperSize = 8;
    gdi::setProgramPrinterSettings(office);
    struct Row
    {
        const char* printer;
        short paperSize, orientation, paperBin, colorMode, copies;
    } rows[] = {
        {"Office", 8, 1, 7, 2, 1},
        {"Plotter", 9, 1, 7, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.printer);
        gdi::setProgramPrinter(r.printer);
        ASSERT_FALSE(gfIsNoPrinter());
        gsSavePrinterSetting();
        EXPECT_EQ(remembered().deviceName, r.printer);
        EXPECT_EQ(remembered().paperSize, r.paperSize);
        EXPECT_EQ(remembered().orientation, r.orientation);
        EXPECT_EQ(remembered().paperBin, r.paperBin);
        EXPECT_EQ(remembered().colorMode, r.colorMode);
        EXPECT_EQ(remembered().copies, r.copies);
    }
    gdi::setPrinterOverride(std::nullopt);
    gdi::setProgramPrinter("");
}

} // namespace
