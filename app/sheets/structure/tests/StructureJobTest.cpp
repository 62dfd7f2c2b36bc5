// A new job with two structure sheets (a catalogue structure and the free
// sketch Z001) made through the job wizard behind the real main window:
// the examples typed into the item grid, items named on the free sheet, a
// catalogue sketch picked, a DXF file chosen, and the pages printed to PDFs
// that qpdf accepts and pdftotext reads, in both layouts.

#include "forms/testing/MenuClicks.h"
#include "forms/testing/ItemClicks.h"
#include "grid/Spread.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/GridKeys.h"
#include "sheets/family/testing/NewJobFixture.h"
#include "sheets/structure/StructureSheets.h"
#include "shell/SketchServices.h"
#include "shell/frmFileOutput.h"

#include <QLabel>
#include <QMdiSubWindow>

#include <fstream>

using namespace sheettest;

namespace {

// The sketch side as far as these sheets meet it: the catalogue answers
// what the test picks, a DXF file is drawn and stored by name.
class Sketches : public shell::ISketchServices
{
public:
    // Hands over whatever picked holds at the moment of the call, so a test sets picked before it
    // clicks the catalogue button.
    void showCatalog(const std::string&) override { shell::gstrSelMamezuNo = picked; }
    long gfDrawDxfFile(QLabel& box, const std::string& path) override
    {
        // The file must be readable and end in upper-case ".DXF": PLAN.DXF gives "drawn" and 0,
        // plan.dxf clears the label and gives 1.
        const bool ok = std::ifstream(path).good() && path.ends_with(".DXF");
        box.setText(ok ? QStringLiteral("drawn") : QString());
        return ok ? 0 : 1;
    }
    long gfStoreMamezuFile(long, const std::string& folder, const std::string& file,
                           const std::string&, const std::string&, long) override
    {
        // Folder and file are joined again so that the test can compare one whole path with the
        // file it chose.
        stored = folder + "/" + file;
        return 0;
    }
    std::string picked;
    std::string stored;
};

class StructureJob : public NewJobFixture
{
protected:
    void registerGroups() override
    {
        // Only the address of the fixture's own member is handed over, so TearDown has to withdraw
        // it before the fixture is destroyed.
        shell::setSketchServices(&sketches);
        structure::registerSheets();
    }
    void TearDown() override
    {
        // The base class tears down while the sketch services are still installed; the pointer is
        // cleared only after that.
        NewJobFixture::TearDown();
        shell::setSketchServices(nullptr);
    }
    // Finds a node by the start of its text and returns its key; with several matches the first in
    // nodes() order wins. ADD_FAILURE is used because a fatal assertion cannot return from a
    // function with a result, so a miss marks the test failed, lists every node and returns an
    // empty key.
    static std::string keyOf(shell::TreeView& tree, const std::string& text)
    {
        for (const shell::TreeNode* n : tree.nodes())
            if (n->Text().rfind(text, 0) == 0) // the catalogue adds the sketch number
                return n->Key();
        std::string seen;
        for (const shell::TreeNode* n : tree.nodes())
            seen += n->Key() + "=" + n->Text() + " ";
        ADD_FAILURE() << "no node " << text << " among " << seen;
        return {};
    }
    void makeJob()
    {
        makeJobThroughWizard(QStringLiteral("道路事業"), QStringLiteral("構造物工事"),
                             [](shell::TreeView& tree) {
                                 for (const char* text : {"ボックスカルバート（見本）", "自由豆図（見本）"})
                                     tick(tree, keyOf(tree, text));
                             });
    }
    // Opens a sheet by clicking its tree node, as a user would. Both structure sheets come up in
    // the same form, frmA150. A failed ASSERT leaves only this helper; the calling test runs on.
    void open(const std::string& text)
    {
        const std::string key = keyOf(*window->reportTree(), text);
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr) << text;
        ASSERT_TRUE(formstest::clickItem(*window->reportTree(), node)) << text;
        ASSERT_NE(shownForm(), nullptr) << text;
        EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA150"));
    }
    // Looks the grid up anew on each call, because opening or printing a sheet replaces the form
    // and a kept reference would dangle. A form must be shown.
    grid::Spread& items()
    {
        return *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody_1"));
    }
    // ForeColor is read for the current cell, so the cell is made current first and stays so
    // afterwards.
    long fore(long col, long row)
    {
        items().setCol(col);
        items().setRow(row);
        return items().ForeColor();
    }
    // Prints through the fixture's function of the same name, which also fills pages, and keeps a
    // copy of the PDF for looking at.
    QString pdfOf(const std::string& name, int& pages)
    {
        const QString text = NewJobFixture::pdfOf(name, &pages);
        keepForReview(QString::fromStdString((dir / name).string()) + QStringLiteral(".PDF"),
                      QString::fromStdString(name) + QStringLiteral(".PDF"));
        return text;
    }
    Sketches sketches;
};

TEST_F(StructureJob, StructureAndFreeSheetsTypedNamedAndPrinted)
{
    makeJob();
    // One head row per sheet, sorted in the query so that the order of creation does not matter.
    EXPECT_EQ(rows("SELECT 豆図番号 FROM T各種構造物_HEAD ORDER BY 豆図番号"), "K006,Z001");

    open("ボックスカルバート（見本）");
    EXPECT_FALSE(shownForm()->findChild<QFrame*>(QStringLiteral("fraCmdButtun"))->isVisible());
    // Item 1 in ㎝: 12.5 becomes 125 ㎜, then 0.125 ｍ.
    pickItem(items(), 6, 1, 1);
    // Item k owns the columns 3k+1 to 3k+3: item 1 has 4 to 6, item 7 has 22 to 24. Row 1 holds
    // the name in the middle column and the unit list in the last one, where index 0 is ｍ, 1 is ㎝
    // and 2 is ㎜.
    enterCell(items(), 4, 4, QStringLiteral("12.5"));
    pickItem(items(), 6, 1, 2);
    EXPECT_EQ(items().cellText(4, 4), QStringLiteral("125"));
    pickItem(items(), 6, 1, 0);
    EXPECT_EQ(items().cellText(4, 4), QStringLiteral("0.125"));
    // Item 7 (内空高 h, ±30 ㎜) in ｍ: 1.045 against 1.000 is 45 ㎜ over.
    pickItem(items(), 3 * 7 + 3, 1, 0);
    enterCell(items(), 3 * 7 + 1, 5, QStringLiteral("1.000"));
    // Column 22 takes the design value, 23 the measured one, and 24 shows the difference. 1.025 is
    // 25 ㎜ over, inside the 30 ㎜ limit, so the colour stays 0; 1.045 below passes the limit and
    // turns it to 255.
    enterCell(items(), 3 * 7 + 2, 5, QStringLiteral("1.025"));
    EXPECT_EQ(fore(3 * 7 + 3, 5), 0);
    enterCell(items(), 3 * 7 + 2, 5, QStringLiteral("1.045"));
    EXPECT_EQ(fore(3 * 7 + 3, 5), 255);
    // A picture of the form is saved only when the variable names a folder, which must already
    // exist.
    if (const QByteArray shots = qgetenv("VELKAN_SHEET_SHOTS"); !shots.isEmpty())
        shownForm()->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/frmA150.png"));
    int pages = 0;
    const QString culvert = pdfOf("A150", pages);
    EXPECT_EQ(pages, 1) << "eight items in four rows: the twelve-item layout";
    // 0.125 is the converted entry and 0.045 the computed difference 1.045 - 1.000; neither was
    // typed.
    for (const char* s : {"出来形管理表", "カルバート工", "基準高▽", "内空高 h", "0.125", "1.045",
                          "0.045"})
        EXPECT_TRUE(culvert.contains(QString::fromUtf8(s))) << s << "\n" << culvert.toStdString();

    open("自由豆図（見本）");
    EXPECT_TRUE(shownForm()->findChild<QFrame*>(QStringLiteral("fraCmdButtun"))->isVisible());
    // On the free sheet the user names the items, in the middle column of row 1: 寸法1 goes to
    // column 5, 寸法7 to column 23.
    for (int k = 1; k <= 7; ++k)
        enterCell(items(), 3 * k + 2, 1, QStringLiteral("寸法%1").arg(k));
    enterCell(items(), 3 * 7 + 1, 4, QStringLiteral("250"));
    // 247 measured against 250 gives the -3 looked for in the print.
    enterCell(items(), 3 * 7 + 2, 4, QStringLiteral("247"));
    const QString seven = pdfOf("A150-7", pages);
    EXPECT_EQ(pages, 1);
    for (const char* s : {"寸法1", "寸法7", "250", "247", "-3"})
        EXPECT_TRUE(seven.contains(QString::fromUtf8(s))) << s << "\n" << seven.toStdString();
    // Printing stored the form and closed it: the names are back on reopening.
    open("ボックスカルバート（見本）");
    // Going by way of the other sheet means the free sheet's cells are read from a fresh opening,
    // not from the grid they were typed into.
    open("自由豆図（見本）");
    EXPECT_EQ(items().cellText(3 * 7 + 2, 1), QStringLiteral("寸法7"));
    for (int k = 8; k <= 13; ++k)
        enterCell(items(), 3 * k + 2, 1, QStringLiteral("寸法%1").arg(k));
    // Item 13 starts at column 40. At six items a page, 13 items need three pages: 1-6, 7-12 and
    // 13-18.
    enterCell(items(), 3 * 13 + 1, 9, QStringLiteral("40"));
    const QString thirteen = pdfOf("A150-13", pages);
    EXPECT_EQ(pages, 3) << "a ninth row used: the six-item layout, items 1-18";
    for (const char* s : {"寸法8", "寸法13", "40"})
        EXPECT_TRUE(thirteen.contains(QString::fromUtf8(s))) << s;
    open("ボックスカルバート（見本）");
    open("自由豆図（見本）");

    // A DXF file from disk as the sketch, then a catalogue sketch.
    const std::string dxf = (dir / "PLAN.DXF").string();
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // dialog is given its path.
    std::ofstream(dxf) << "0\nEOF\n";
    {
        // The driver has to be in place before the click, which opens a modal dialog and would
        // otherwise wait for a user.
        shell::ModalDriverScope scope([&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("txtFileName"))
                ->setText(QString::fromStdString(dxf));
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        shownForm()->findChild<QPushButton*>(QStringLiteral("cmdDxfSelect"))->click();
    }
    EXPECT_EQ(sketches.stored, dxf);
    sketches.picked = "K003";
    shownForm()->findChild<QPushButton*>(QStringLiteral("cmdMameSelect"))->click();
    // The names of K003 replace the typed ones, in column 5 for item 1 and column 8 for item 2.
    EXPECT_EQ(items().cellText(5, 1), QStringLiteral("基準高▽"));
    EXPECT_EQ(items().cellText(8, 1), QStringLiteral("延長 L"));
    EXPECT_EQ(items().cellText(3 * 7 + 1, 4), QString()) << "values cleared";
    EXPECT_FALSE(items().isColHidden(3 * 20 + 1));
}


// The File menu's PDF output while the sheet is still shown writes what the
// user typed: the form is stored first.
TEST_F(StructureJob, FileOutputOfTheShownSheetHoldsWhatWasJustTyped)
{
    makeJob();
    open("ボックスカルバート（見本）");
    const std::string key = keyOf(*window->reportTree(), "ボックスカルバート（見本）");
    enterCell(items(), 3 * 7 + 1, 5, QStringLiteral("1000"));
    enterCell(items(), 3 * 7 + 2, 5, QStringLiteral("1045"));
    const std::filesystem::path out = dir / "out";
    // A folder of its own, so that whatever is found in it afterwards came from this output.
    std::filesystem::create_directories(out);
    {
        shell::ModalDriverScope driver([&](QDialog& d) {
            auto* dialog = dynamic_cast<frmFileOutput*>(&d);
            ASSERT_NE(dialog, nullptr) << d.objectName().toStdString();
            ASSERT_TRUE(dialog->dirList()->setPath(out.string()));
            shell::TreeView& tree = *dialog->treBase();
            ASSERT_NE(tree.node(key), nullptr);
            tree.node(key)->setCheckState(0, Qt::Checked);
            // Setting the check state in code causes no mouse release, so the signal is emitted by
            // hand to run the dialog's handling of one.
            emit tree.MouseUp(Qt::LeftButton, {});
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        EXPECT_TRUE(formstest::chooseFromMenuBar(
            *window->menuBar(), window->findChild<QAction*>("mnuFileOutput")));
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(out))
        files.push_back(e.path());
    // One sheet was ticked, so one file is expected; the check is fatal because files[0] is read
    // next.
    ASSERT_EQ(files.size(), 1u);
    // The "-" makes pdftotext write to standard output, which is where the text is taken from.
    const QString text = QString::fromUtf8(
        reporttest::runTool("pdftotext", {QString::fromStdString(files[0].string()), QStringLiteral("-")}).out);
    EXPECT_TRUE(text.contains(QStringLiteral("1045"))) << text.toStdString();
}

} // namespace
