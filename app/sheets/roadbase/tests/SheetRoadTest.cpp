// A020 and A010 on the main window's road: a job's tree with both sheets,
// whose records the registry created; the user opens A020 from the tree,
// types the example station, sees planned height, difference, chart and the
// red limit, comes back to the sheet and finds the values, then previews,
// prints to a PDF printer and writes the PDF.

#include "ReportSupport.h"
#include "chart/Chart.h"
#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/roadbase/RoadbaseSheets.h"
#include "shell/JobServices.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableView>

using namespace sheettest;

namespace {

// The job of the fixture: project 3, job 1 of the data file, two sheets.
class OneJob : public shell::IJobServices
{
public:
    std::string gfGetEnterpriseName(long& ent) override { return ent == 3 ? "県道事業" : ""; }
    std::string gfGetConstructionName(long& con) override { return con == 1 ? "県道改良工事" : ""; }
    long gfOpenConstruction(std::string&, long& ent, std::string&, long& con) override
    {
        Mod_Main::gBukyokuCode = 1;
        Mod_Main::gBukyokuName = "土木部";
        return gfLoadReportTree(ent, con);
    }
    long gfLoadReportTree(long&, long&) override
    {
        using namespace mod_ReportTree;
        msClearReportList();
        auto add = [](const std::string& parent, const std::string& key, const std::string& text,
                      short image, long sysId) {
            const short i = gfNewReportNode();
            ReportNode& r = gReportNodes[i];
            r = ReportNode{r.PrevIndex, r.NextIndex};
            r.TREE_PARENT = parent;
            r.TREE_KEY = key;
            r.TREE_TEXT = text;
            r.TREE_IMAGE = image;
            r.TREE_TAG = 1;
            r.管理番号 = sysId;
            r.ページ番号 = 1;
        };
        add("", "ROOT", "", tiFolder, 0);
        add("ROOT", "A010", "総括表", tiSheet, 81);
        add("ROOT", "A020", "路盤工（砂利道）", tiSheet, 82);
        return 0;
    }
    long gfUpdateReportTree() override { return 0; }
};

void press(grid::Spread& g, int key, const QString& text = {})
{
    QWidget* w = g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view());
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

class SheetRoad : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        settings::setFolders({(dir / "user").string(), (dir / "system").string()});
        shell::setJobServices(&jobs);
        report::setPrinterOverride(
            report::PrinterOverride{{QStringLiteral("PDF")},
                                    QStringLiteral("PDF"),
                                    QString::fromStdString((dir / "printed.pdf").string())});
        Mod_Main::gEnterMode = 5;
        roadbase::registerSheets();
        treeRow(81, 1);
        treeRow(82, 2);
        using namespace Mod_SelectObject;
        ASSERT_EQ(gfSelectObject(soCreateSheet, "A010", 81, 1, 0, ""), 0);
        ASSERT_EQ(gfSelectObject(soCreateSheet, "A020", 82, 1, 0, ""), 0);
        settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", "3");
        settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", "1");
    }
    void TearDown() override
    {
        window.reset();
        Mod_SelectObject::gCurForm.reset();
        Mod_SelectObject::gCurReport.reset();
        shell::setJobServices(nullptr);
        report::setPrinterOverride(std::nullopt);
        settings::setFolders({});
        mod_ReportTree::msClearReportList();
        ReportData::TearDown();
    }
    void clickNode(const std::string& key)
    {
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr) << key;
        emit window->reportTree()->itemClicked(node, 0);
        QApplication::processEvents();
    }
    QWidget* shownForm() const
    {
        QMdiSubWindow* w = window->currentFormWindow();
        return w && w->isVisible() ? w->widget() : nullptr;
    }
    grid::Spread& grid(int i)
    {
        return *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    void enter(int i, long station, long row, const QString& text)
    {
        grid::Spread& g = grid(i);
        g.setFocus();
        g.SetActiveCell(station, row);
        for (QChar ch : text)
            press(g,
                  ch == '.'   ? Qt::Key_Period
                  : ch == '-' ? Qt::Key_Minus
                              : ch.unicode(),
                  QString(ch));
        press(g, Qt::Key_Return);
        QApplication::processEvents();
    }
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }

    OneJob jobs;
    std::unique_ptr<frmMain> window;
};

TEST_F(SheetRoad, TypeJudgeReopenPreviewPrintAndPdf)
{
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    clickNode("A020");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA020"));
    enter(0, 5, 1, QStringLiteral("5"));
    enter(2, 5, 1, QStringLiteral("10.0"));
    enter(1, 5, 3, QStringLiteral("3.0"));
    enter(1, 5, 4, QStringLiteral("-2.0"));
    EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("9.94"));
    enter(1, 5, 2, QStringLiteral("10.0")); // 6 cm over: 1 cm beyond the +5 cm limit
    EXPECT_EQ(fore(1, 5, 2), 255);
    auto* chart1 = shownForm()->findChild<chart::Chart*>(QStringLiteral("chDiff_1"));
    EXPECT_DOUBLE_EQ(chart1->value(5, 1).value(), 6.0);
    enter(1, 5, 2, QStringLiteral("9.95"));
    EXPECT_EQ(fore(1, 5, 2), 0);
    EXPECT_DOUBLE_EQ(chart1->value(5, 1).value(), 1.0);

    // Another sheet and back: the values come from the data file.
    clickNode("A010");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA010"));
    clickNode("A020");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(grid(0).cellText(5, 1), QStringLiteral("No.5"));
    EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("9.940"));
    EXPECT_EQ(grid(1).cellText(5, 2), QStringLiteral("9.950"));

    window->msReportOutput(shell::omPreview);
    ASSERT_TRUE(Mod_SelectObject::gCurReport);
    auto* preview = dynamic_cast<report::ActiveReport*>(Mod_SelectObject::gCurReport.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pages().size(), 1u);
    EXPECT_TRUE(preview->toolbar().Tools(2).Enabled()) << "a printer answers";

    window->msReportOutput(shell::omPrint);
    const QString printed = QString::fromStdString((dir / "printed.pdf").string());
    ASSERT_TRUE(QFile::exists(printed));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), printed}).exitCode, 0);

    Mod_Reports::gPdfFilePath = (dir / "県道改良工事_路盤工").string();
    window->msReportOutput(shell::omPdf);
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    ASSERT_TRUE(QFile::exists(pdf));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    QString text = pdfText(pdf);
    text.remove(QLatin1Char(' '));
    for (const char* s :
         {"路盤工出来形管理表（砂利道）", "No.5", "9.940", "9.950", "10.000", "3.000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;
}

} // namespace
