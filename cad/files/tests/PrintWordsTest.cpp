// Printing words of the File group: the print dialog's flags and what is kept
// of its answer, the printer paper a drawing asks for, one print job of
// several drawings, and cancelling. The printers are a PDF file printer.

#include "QxcFixture.h"
#include "RootFixture.h"

#include "files/clsFile.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "gdi/Printers.h"
#include "output/OutputPages.h"
#include "widget/UCQXCAD.h"

#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

using namespace qxctest;

namespace {

// Gives what the command writes to standard output; its standard error and exit status are not
// part of the result. When popen fails the string is empty, as for a command that prints nothing,
// so a check on expected text then fails rather than passes.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Puts the printer override in place for one test and takes it back in the destructor, so the next
// test does not inherit it. dir has to stay declared before pdf: members are initialized in
// declaration order and pdf is built from dir.
struct FilePrinter
{
    TempDir dir;
    std::string pdf = dir / "printed.pdf";
    FilePrinter()
    {
        gdi::setPrinterOverride(gdi::PrinterOverride{{"事務所", "製図"}, "事務所", QString::fromStdString(pdf)});
        gdi::setProgramPrinter("");
    }
    ~FilePrinter()
    {
        // nullopt removes the override. An empty PrinterOverride{} is a different state, that of
        // having no printer, which the first test below uses.
        gdi::setPrinterOverride(std::nullopt);
        gdi::setProgramPrinter("");
    }
};

struct Group : RootFixture
{
    Group() : RootFixture(cadfiles::makeFileObject) {}
    long send(std::vector<std::string> words)
    {
        // The count is taken before the padding: {"FilePrint_Page", "2", "5"} goes out as n = 3
        // with 17 strings, the last 14 of them empty. Counted after resize, each call would claim
        // 17 words.
        const short n = static_cast<short>(words.size());
        words.resize(17);
        return root->gfSendCommandPlural(n, words);
    }
};

} // namespace

TEST(PrintWords, DialogFlagsAndWhatIsKeptOfTheAnswer)
{
    FilePrinter printer;
    Group g;
    EXPECT_EQ(g.send({"FilePrint_GetPmin"}), 1);
    EXPECT_EQ(g.send({"FilePrint_GetPmax"}), 1);
    EXPECT_EQ(g.send({"FilePrint_Get_Copies"}), 1);
    EXPECT_EQ(g.send({"FilePrint_Get_Collate"}), 0);

    // Words sent without page numbers show 1 and 1, the values the settings gave above. The two
    // FilePrint_Input_Dialog rows differ in their flags by 8 (13893660 - 13893652), and the words
    // after the name are all that sets them apart.
    struct Case
    {
        std::vector<std::string> words;
        long flags;
        short from, to;
    } cases[] = {
        {{"FilePrint_Page", "2", "5"}, 15990804, 2, 5},
        {{"FilePrint_Input_Dialog", "2", "5", "3"}, 13893652, 2, 5},
        {{"FilePrint_Input_Dialog"}, 13893660, 1, 1},
        {{"FilePrintSetup_Input"}, 64, 1, 1},
    };
    for (const Case& c : cases) {
        // Calls pile up over the test, so the list is emptied for each row; a size of 1 then means
        // that this one word opened exactly one dialog.
        g.ui.printCalls.clear();
        EXPECT_EQ(g.send(c.words), -1) << c.words[0] << ": cancelled";
        ASSERT_EQ(g.ui.printCalls.size(), 1u);
        EXPECT_EQ(g.ui.printCalls[0].flags, c.flags) << c.words[0];
        EXPECT_EQ(g.ui.printCalls[0].fromPage, c.from);
        EXPECT_EQ(g.ui.printCalls[0].toPage, c.to);
    }
    EXPECT_EQ(g.send({"FilePrint_GetPmin"}), 1) << "a cancelled dialog keeps the settings";

    // The current page chosen: it becomes the first and the last page.
    g.ui.onPrint = [](cadapi::PrintDialogValues& v) {
        // The handler edits the dialog's values in place, and the 2 it returns comes back as the
        // result of the word. Sent with pages 2 to 5 and a third value of 3, the choice of the
        // current page puts 3 in place of both ends. A collate of true is read back as -1.
        v.currentPage = true;
        v.copies = 2;
        v.collate = true;
        return 2L;
    };
    EXPECT_EQ(g.send({"FilePrint_Page", "2", "5", "3"}), 2);
    EXPECT_EQ(g.send({"FilePrint_GetPmin"}), 3);
    EXPECT_EQ(g.send({"FilePrint_GetPmax"}), 3);
    EXPECT_EQ(g.send({"FilePrint_Get_Copies"}), 2);
    EXPECT_EQ(g.send({"FilePrint_Get_Collate"}), -1);

    // Without a printer nothing is asked.
    gdi::setPrinterOverride(gdi::PrinterOverride{});
    // The answered dialog above is still recorded; without this the final check for an empty list
    // would fail.
    g.ui.printCalls.clear();
    EXPECT_EQ(g.send({"FilePrint_Input"}), 0);
    EXPECT_EQ(g.send({"FilePrint_QxCad"}), 0);
    EXPECT_TRUE(g.ui.printCalls.empty());
}

TEST(PrintWords, TheDrawingsPaperSetsThePrinter)
{
    FilePrinter printer;
    Group g;
    gdi::PrinterSettings a3 = gdi::programPrinterSettings();
    a3.paperSize = 8;
    gdi::setProgramPrinterSettings(a3);
    cadoutput::mod_PrinterSetup::gsSavePrinterSetting();
    struct Case
    {
        short paperType, orientation, paper;
    } cases[] = {{204, 1, 9}, {2, 2, 8}, {104, 2, 12}, {305, 1, 13}};
    // The dialog is cancelled in each row (-1) and the printer still takes the drawing's paper, so
    // that step does not hang on an accepted answer. Row order counts too: 204 leaves paper 9
    // behind, so the 8 expected for type 2 cannot be a leftover of the row before.
    for (const Case& c : cases) {
        g.root->clsConvert()->setPaperType(c.paperType);
        EXPECT_EQ(g.send({"FilePrintSetup_Input"}), -1);
        EXPECT_EQ(gdi::programPrinterSettings().orientation, c.orientation) << c.paperType;
        EXPECT_EQ(gdi::programPrinterSettings().paperSize, c.paper) << c.paperType;
    }
    // A printer chosen by name, letter case aside; an unknown name changes nothing.
    EXPECT_EQ(g.send({"FilePrintSetup_PrinterObject", "製図"}), 0);
    EXPECT_EQ(gdi::programPrinterName(), "製図");
    // A known and an unknown name both return 0; only the program printer's name tells whether the
    // word took effect.
    EXPECT_EQ(g.send({"FilePrintSetup_PrinterObject", "どこにもない"}), 0);
    EXPECT_EQ(gdi::programPrinterName(), "製図");
    // A printer exists here, which is why this is -1 and not the 0 the same word gives when there
    // is none.
    EXPECT_EQ(g.send({"FilePrint_QxCad"}), -1) << "no owner form";
}

TEST(PrintWords, CancelTakesOnlyTheExactWord)
{
    Group g;
    // Each send below returns 0 whether or not the flag changes, so the flag is read from the File
    // object itself.
    auto& file = *dynamic_cast<cadfiles::clsFile*>(g.root->slot(cadapi::SlotFile));
    EXPECT_EQ(g.send({"FilePrint_Set_PrintCancel", "true"}), 0);
    EXPECT_FALSE(file.printCancel());
    EXPECT_EQ(g.send({"FilePrint_Set_PrintCancel", "True"}), 0);
    EXPECT_TRUE(file.printCancel());
    EXPECT_EQ(g.send({"FilePrint_Set_PrintCancel", "False"}), 0);
    EXPECT_FALSE(file.printCancel());
}

// Through the drawing control as a host drives it: the print dialog chooses
// the page, then three drawings go out as the three pages of one job.
TEST(PrintWords, ThreeDrawingsAsOnePrintJob)
{
    FilePrinter printer;
    // Qt needs the application object before the first widget is made, so this stands ahead of
    // form.
    QApplication& app = forms::testApplication();
    (void)app;
    forms::ScriptedPrompter prompter;
    forms::PrompterScope scope{prompter};
    QWidget form;
    form.resize(680, 520);
    // The form is the parent and deletes the control, so there is no delete here.
    auto* cad = new qxcad::UCQXCAD(&form);
    cad->setQXC_CadType(1000);
    cad->QXC_gsSetSize(640 * 15, 480 * 15);
    cad->QXC_gsSetOwnerForm(&form);
    form.show();
    cadcontrol::clsCadMain& root = *cad->engine();

    {
        // The send below does not return until the dialog is closed, so the driver has to be
        // installed first. The U key picks optPageRange_1, and OK then makes page 3, the third
        // value sent, both the first and the last page.
        forms::ModalDriverScope driver([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "frmPrintDlg");
            QTest::keyClick(d.findChild<QWidget*>("cmdOK"), Qt::Key_U);
            EXPECT_TRUE(d.findChild<QRadioButton*>("optPageRange_1")->isChecked());
            QTest::mouseClick(d.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_Page", "2", "5", "3"}), 1);
    }
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_GetPmin"}), 3);
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_GetPmax"}), 3);

    const char* texts[] = {"第一図測点", "第二図法面", "第三図幅員"};
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_StartOneDoc"}), 0);
    for (const char* text : texts) {
        // FileNew starts each round with an empty drawing, so a page carries its own text alone.
        // The comparison of the extracted text relies on that: a drawing left over would repeat
        // the earlier texts.
        root.setSaveCheck(false);
        ASSERT_EQ(cad->QXC_gfSendCommand({"FileNew"}), 0);
        cadstore::clsDataBase& db = *root.clsDataBase();
        long layer = 1, level = 1, place = 1;
        db.gsSetLayerAttribute(layer, level, place);
        db.gsSetFontAttribute("ＭＳ ゴシック", 0, 0, 0, 0, 12, 0);
        db.gfSetText(FidText, text, 3002, P(2000, 10000), P(12000, 10000), P(12000, 11000), P(2000, 11000));
        EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_PrinterObject"}), 0);
        EXPECT_EQ(root.intOutPutMode(), 1);
    }
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_EndOneDoc"}), 0);
    ASSERT_TRUE(std::filesystem::exists(printer.pdf));
    // qpdf, pdfinfo and pdftotext must be installed; if one is absent, run gives no text and its
    // check fails.
    EXPECT_NE(run("qpdf --check '" + printer.pdf + "'").find("No syntax or stream encoding errors"), std::string::npos);
    EXPECT_EQ(run("pdfinfo '" + printer.pdf + "' | grep Pages"), "Pages:           3\n");
    std::string text = run("pdftotext '" + printer.pdf + "' -");
    // The extractor puts blanks, line ends and form feeds between the pieces. Dropping them leaves
    // the three texts in page order.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    EXPECT_EQ(text, "第一図測点第二図法面第三図幅員");

    // A cancel in the middle of one document gives the job up: no file.
    std::filesystem::remove(printer.pdf);
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_StartOneDoc"}), 0);
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_PrinterObject"}), 0);
    // The cancel arrives when a page has already gone into the open job. EndOneDoc returns 0 as it
    // does for a finished job, so the absent file is the only sign.
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_Set_PrintCancel", "True"}), 0);
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_EndOneDoc"}), 0);
    EXPECT_FALSE(std::filesystem::exists(printer.pdf));

    // One drawing alone is a job of its own.
    EXPECT_EQ(cad->QXC_gfSendCommand({"FilePrint_PrinterObject"}), 0);
    // A count of 1 shows two things: the earlier cancel does not stop a later print, and the page
    // of the abandoned job is not carried into this one.
    EXPECT_EQ(run("pdfinfo '" + printer.pdf + "' | grep Pages"), "Pages:           1\n");
}

// As receiver of the store's walks the File group takes layer names into the
// root and widens its extent by every figure's range.
TEST(PrintWords, WalkReportsReachTheFileGroup)
{
    Group g;
    g.draw();
    auto& file = *dynamic_cast<cadfiles::clsFile*>(g.root->slot(cadapi::SlotFile));
    // A different name is put in first, so that the later one can only have come from the walk's
    // report.
    g.root->setStrLayerName(3, "仮");
    long place = 1;
    g.db().gfSetLayer(3, 1, place, "", "道路");
    g.root->gsRequestLayerInfo(cadapi::CbFile, 3);
    EXPECT_EQ(g.root->strLayerName(3), "道路");
    g.root->gsRequestRangeAll(cadapi::CbFile);
    EXPECT_EQ(file.extent(), (std::array<double, 4>{0, 0, 100, 50}));
}
