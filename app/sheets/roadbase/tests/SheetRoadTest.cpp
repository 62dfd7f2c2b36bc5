// A020, A010 and A030 on the main window's road: a job's tree with the sheets,
// whose records the registry created; the user opens A020 from the tree,
// types the example station, sees planned height, difference, chart and the
// red limit, comes back to the sheet and finds the values, then previews,
// prints to a PDF printer and writes the PDF.

#include "forms/testing/ItemClicks.h"
#include "sheets/family/testing/ReportSupport.h"
#include "chart/Chart.h"
#include "core/Mod_Main.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "jobs/JobsHost.h"
#include "jobs/modReportTreeRec.h"
#include "report/ReportPrinter.h"
#include "settings/Folders.h"
#include "settings/SettingStore.h"
#include "sheets/roadbase/RoadbaseSheets.h"
#include "shell/JobServices.h"
#include "shell/JobsBridge.h"
#include "shell/Mod_SelectObject.h"
#include "shell/TreeView.h"
#include "shell/frmMain.h"
#include "shell/mod_ReportTree.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>

#include <functional>

using namespace sheettest;

namespace {

// Sends the press and its release to whichever widget takes keys at that moment: the cell's editor
// while a cell is being edited, otherwise the grid's view. The target is chosen once, so a press
// that opens the editor still has its release delivered to the view; the next call then finds the
// editor. sendEvent delivers synchronously, so the key has been handled when this returns.
void press(grid::Spread& g, int key, const QString& text = {})
{
    QWidget* w = g.EditMode() ? g.editorWidget() : static_cast<QWidget*>(g.view());
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

// Fixture holding one job with three sheets, written to the test database before a test body runs.
// The window is left to the test, so that a test can first adjust limits or records with exec and
// have the forms read them on opening.
class SheetRoad : public ReportData
{
protected:
    void SetUp() override
    {
        ReportData::SetUp();
        // Both folders lie under the test's own directory, so this has to precede the SaveSetting
        // calls below.
        settings::setFolders({(dir / "user").string(), (dir / "system").string()});
        // The program's own joining of job files, main window and registry.
        shell::installJobsBridge();
        // Sends omPrint to printed.pdf in the test directory instead of a real printer. The
        // override is global and is taken back in TearDown.
        report::setPrinterOverride(
            report::PrinterOverride{{QStringLiteral("PDF")},
                                    QStringLiteral("PDF"),
                                    QString::fromStdString((dir / "printed.pdf").string())});
        Mod_Main::gEnterMode = 5;
        // The sheets must be registered before gfNewReportTree runs, because their records are
        // created through the registry.
        roadbase::registerSheets();
        exec("INSERT INTO T事業 (ENT_RECNO, ENT_NAME) VALUES (1, '県道事業')");
        // The new job's tree as the new-job sequence writes it: the nodes of
        // the chosen sheets, their rows and, through the registry, their
        // sheets' records.
        Mod_Main::gEntRecNo = 1;
        // The record numbers are repeated as text in the two SaveSetting calls at the end of
        // SetUp; both places have to name the same job.
        Mod_Main::gConRecNo = 1;
        Mod_Main::gBukyokuCode = 1;
        mod_ReportTree::msClearReportList();
        // Appends one node to the list. The default for eda holds for direct calls only: once the
        // lambda is passed on as an AddNode the default is lost, so addMoreNodes has to give all
        // six arguments.
        auto add = [&](const char* parent, const char* key, const char* text, short image,
                       long formNo, long eda = 0) {
            const int i = nodes.newNode();
            JobsHost::TreeNodeData n;
            n.TREE_PARENT = parent;
            n.TREE_KEY = key;
            n.TREE_TEXT = text;
            n.TREE_IMAGE = image;
            n.TREE_TAG = 1;
            n.様式番号 = formNo;
            n.様式枝番号 = eda;
            n.ページ番号 = 1;
            nodes.set(i, n);
        };
        // A parent is added before the nodes that name it, and the first test expects the stored
        // rows in this order.
        add("", "ROOT", "", -2001, -1);
        add("ROOT", "A010", "総括表", 0, 1);
        add("ROOT", "A020", "路盤工（砂利道）", 0, 2);
        // The lower base course is form 3 with branch number 2, while the two sheets before it
        // take the default branch 0.
        add("ROOT", "A030", "路盤工（下層）", 0, 3, 2);
        // Called before gfNewReportTree, so a derived fixture's nodes are written together with
        // the three standard ones.
        addMoreNodes(add);
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // runs on a half-written job.
        ASSERT_EQ(modReportTreeRec::gfNewReportTree(), 0);
        mod_ReportTree::msClearReportList();
        settings::SaveSetting("velkan", "Settings", "EnterpriseRecNo", "1");
        settings::SaveSetting("velkan", "Settings", "ConstructionRecNo", "1");
    }
    using AddNode = std::function<void(const char*, const char*, const char*, short, long, long)>;
    // Further sheets of the job, after the three every test has.
    virtual void addMoreNodes(const AddNode&) {}

    void TearDown() override
    {
        // The window goes first, while the form, report and services it works with still exist.
        // The hooks and overrides reset after it are process-wide and would otherwise carry over
        // into the next test.
        window.reset();
        Mod_SelectObject::gCurForm.reset();
        Mod_SelectObject::gCurReport.reset();
        shell::setJobServices(nullptr);
        JobsHost::setJobNodeList(nullptr);
        JobsHost::setSheetRecords(nullptr);
        report::setPrinterOverride(std::nullopt);
        settings::setFolders({});
        mod_ReportTree::msClearReportList();
        ReportData::TearDown();
    }
    // A failing ASSERT leaves just this helper, not the test that called it. Callers therefore
    // check shownForm() themselves before they reach into the form.
    void clickNode(const std::string& key)
    {
        shell::TreeNode* node = window->reportTree()->node(key);
        ASSERT_NE(node, nullptr) << key;
        ASSERT_TRUE(formstest::clickItem(*window->reportTree(), node)) << key;
    }
    // Gives null when there is no current form window or when it is hidden, so a form that exists
    // but is not on screen counts as not shown.
    QWidget* shownForm() const
    {
        QMdiSubWindow* w = window->currentFormWindow();
        return w && w->isVisible() ? w->widget() : nullptr;
    }
    // Looks the grid up anew on each call, so it follows a change of sheet. A form must be shown
    // and must have a sprBody with this number, since neither lookup is checked here.
    grid::Spread& grid(int i)
    {
        return *shownForm()->findChild<grid::Spread*>(QStringLiteral("sprBody_%1").arg(i));
    }
    // Types text into a cell the way a user does, so that key handling, digit checks and judging
    // all run. The station argument is the grid column. Digits need no mapping because their
    // character codes equal Qt's key codes; the point and the minus sign are named explicitly.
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
        // Return ends the edit, and processEvents then lets queued work finish before the caller
        // reads computed cells or colours.
        press(g, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Reads a cell's text colour: 255 is red for a value outside its limit, 0 is black. It moves
    // the grid's Col and Row to that cell as a side effect.
    long fore(int i, long col, long row)
    {
        grid(i).setCol(col);
        grid(i).setRow(row);
        return grid(i).ForeColor();
    }

    shell::ReportListNodes nodes;
    std::unique_ptr<frmMain> window;
};

// Follows a single value through its whole life: typed, judged, stored, reloaded, previewed,
// printed, exported and at last deleted. The steps build on one another, so their order matters.
TEST_F(SheetRoad, TypeJudgeReopenPreviewPrintAndPdf)
{
    // The tree's rows and one HEAD row with its page for each sheet.
    EXPECT_EQ(
        rows("SELECT RTRIM(TREE_KEY) || ':' || 様式番号 FROM Tレポートツリー ORDER BY 管理番号"),
        "ROOT:-1,A010:1,A020:2,A030:3");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T総括表_HEAD"), "1");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T路盤工_砂利_BODY"), "20");

    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    clickNode("A020");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA020"));
    // The bare number comes back as "No.5" once the sheet is reopened further down.
    enter(0, 5, 1, QStringLiteral("5"));
    enter(2, 5, 1, QStringLiteral("10.0"));
    enter(1, 5, 3, QStringLiteral("3.0"));
    enter(1, 5, 4, QStringLiteral("-2.0"));
    // The planned height is the centre height plus width times crossfall: 10.0 + 3.0 × −2.0 % =
    // 9.940.
    EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("9.940"));
    enter(1, 5, 2, QStringLiteral("10.0")); // 6 cm over: 1 cm beyond the +5 cm limit
    EXPECT_EQ(fore(1, 5, 2), 255);
    auto* chart1 = shownForm()->findChild<chart::Chart*>(QStringLiteral("chDiff_1"));
    // The chart plots the difference in centimetres: 10.0 − 9.940 = 0.06 m, so 6.0.
    EXPECT_DOUBLE_EQ(chart1->value(5, 1).value(), 6.0);
    enter(1, 5, 2, QStringLiteral("9.95"));
    EXPECT_EQ(fore(1, 5, 2), 0);
    // 9.95 − 9.940 = 0.01 m gives 1.0 cm, within the limit, so the red set before has to turn
    // black again.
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
    // The printer list given to the override in SetUp makes this hold on a machine without a
    // printer.
    EXPECT_TRUE(preview->toolbar().Tools(2).Enabled()) << "a printer answers";

    window->msReportOutput(shell::omPrint);
    const QString printed = QString::fromStdString((dir / "printed.pdf").string());
    ASSERT_TRUE(QFile::exists(printed));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), printed}).exitCode, 0);

    // The path is set without an extension; the file appears with ".PDF" in capitals, which
    // matters on a case-sensitive file system.
    Mod_Reports::gPdfFilePath = (dir / "県道改良工事_路盤工").string();
    window->msReportOutput(shell::omPdf);
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    ASSERT_TRUE(QFile::exists(pdf));
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    {
        // The inner block closes the file before the text is extracted from it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("/Subtype /TrueType")) << "the font fixer rewrote the sheet";
    }
    QString text = pdfText(pdf);
    // Text extraction can put spaces between glyphs, so they are removed before searching. The
    // expected heights have three decimals although fewer were typed, for example 10.0 as 10.000.
    text.remove(QLatin1Char(' '));
    for (const char* s :
         {"路盤工出来形管理表（砂利道）", "No.5", "9.940", "9.950", "10.000", "3.000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;

    // Deleting the job's sheets removes their records through the registry.
    window.reset();
    // The open form and report are released before the deletion, so nothing still bound to the
    // records is alive when they go.
    Mod_SelectObject::gCurForm.reset();
    Mod_SelectObject::gCurReport.reset();
    long ent = 1, con = 1;
    ASSERT_EQ(modReportTreeRec::gfDeleteReport(ent, con), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T路盤工_砂利_HEAD"), "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T路盤工_砂利_BODY"), "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T総括表_BODY"), "0");
}

// The lower base course: the examples typed through the main window, judged,
// back on reopening, and printed with its layer.
TEST_F(SheetRoad, BaseCourseUnderPavementTypedJudgedAndPrinted)
{
    // The examples' limit, newer than the seeded one.
    exec("INSERT INTO MT基準値 (発注先区分, 様式番号, 項目, 下限, 単位番号, 中小規模区分, 開始日付) "
         "VALUES (1, 3, '下層舗装', -1.5, 2, 1, '2020/04/01')");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T路盤工_舗装_BODY1"), "20");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    clickNode("A030");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(shownForm()->objectName(), QStringLiteral("frmA030"));
    auto* plan = shownForm()->findChild<QLineEdit*>(QStringLiteral("txtPlan"));
    ASSERT_NE(plan, nullptr);
    plan->setFocus();
    // Presses alone are enough here, since a QLineEdit inserts text on the key press.
    for (QChar ch : QStringLiteral("15.0")) {
        QKeyEvent k(QEvent::KeyPress, ch == '.' ? Qt::Key_Period : ch.unicode(), Qt::NoModifier,
                    QString(ch));
        QApplication::sendEvent(plan, &k);
    }
    // Takes the focus away from the plan box, so the box is left before the measured values are
    // judged against it.
    grid(0).setFocus();
    QApplication::processEvents();
    enter(0, 1, 4, QStringLiteral("13.5"));
    enter(0, 2, 4, QStringLiteral("13.4"));
    // With 15.0 planned and a lower limit of −1.5, 13.5 lies exactly on the limit and passes,
    // while 13.4 is 1.6 short and turns red.
    EXPECT_EQ(fore(0, 1, 4), 0);
    EXPECT_EQ(fore(0, 2, 4), 255);
    auto* chart = shownForm()->findChild<chart::Chart*>(QStringLiteral("chSekkeiatsu"));
    EXPECT_DOUBLE_EQ(chart->value(2, 3).value(), 13.5);
    enter(1, 1, 5, QStringLiteral("2.150"));
    enter(2, 6, 1, QStringLiteral("2.064"));
    // The degree is the second density as a percentage of the first: 2.064 / 2.150 = 0.96, shown
    // as 96.
    EXPECT_EQ(grid(2).cellText(7, 1), QStringLiteral("96"));

    // Opening another sheet in between makes A030 show what was stored, not what its controls
    // still held.
    clickNode("A020");
    clickNode("A030");
    ASSERT_NE(shownForm(), nullptr);
    EXPECT_EQ(grid(0).cellText(2, 4), QStringLiteral("13.4"));
    EXPECT_EQ(fore(0, 2, 4), 255);
    EXPECT_EQ(shownForm()->findChild<QLineEdit*>(QStringLiteral("txtPlan"))->text(),
              QStringLiteral("15"));

    Mod_Reports::gPdfFilePath = (dir / "県道改良工事_路盤工_下層").string();
    window->msReportOutput(shell::omPdf);
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    QString text = pdfText(pdf);
    text.remove(QLatin1Char(' '));
    // The layer's name is looked for in two pieces, so a line break inside it on the page does not
    // matter. The degree shown as 96 in the grid is printed as 96.0.
    for (const char* s : {"路盤工出来形管理表", "（下", "層）", "13.4", "2.150", "2.064", "96.0"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;
}

// Layered sheets: pavement layers 1-3 and road layers 1, 3 and 5, each
// layer its own node; the layers of a sheet share its 管理番号.
class SheetLayers : public SheetRoad
{
protected:
    // The two folder nodes carry −2001 as image and branch number, while the layers below them
    // carry image 0 and their real branch number. The queries in the test rely on that image value
    // to tell them apart.
    void addMoreNodes(const AddNode& add) override
    {
        add("ROOT", "A040", "出来形管理表", -2001, 4, -2001);
        for (long eda : {1L, 2L, 3L})
            add("A040", ("A040-00" + std::to_string(eda)).c_str(), "層", 0, 4, eda);
        add("ROOT", "A390", "舗装・路盤工", -2001, 39, -2001);
        for (long eda : {1L, 3L, 5L})
            add("A390", ("A390-00" + std::to_string(eda)).c_str(), "層", 0, 39, eda);
    }
    // Reports messages before it checks the form, so when a sheet refuses to open, the reason
    // stands in the log ahead of the missing form.
    void open(const std::string& key, const char* formName)
    {
        clickNode(key);
        for (const auto& q : prompter.questions())
            ADD_FAILURE() << "message: " << q.title << " / " << q.text;
        ASSERT_NE(shownForm(), nullptr) << key;
        EXPECT_EQ(shownForm()->objectName(), QString::fromUtf8(formName));
    }
};

TEST_F(SheetLayers, LayersTypedTransferredAndBackOnReopening)
{
    // "1/3" means one distinct 管理番号 over three rows; TREE_IMAGE = 0 leaves the folder node out of
    // the count.
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT 管理番号) || '/' || COUNT(*) FROM Tレポートツリー WHERE "
                   "様式番号 = 39 AND TREE_IMAGE = 0"),
              "1/3");
    EXPECT_EQ(rows("SELECT COUNT(DISTINCT 管理番号) || '/' || COUNT(*) FROM Tレポートツリー WHERE "
                   "様式番号 = 4 AND TREE_IMAGE = 0"),
              "1/3");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM T路床工_HEAD"), "3");
    exec("UPDATE MT基準値 SET 上限 = 50, 下限 = -30 WHERE 様式番号 = 39 AND 項目 LIKE 'Ｈ%'");
    // Set before the window exists, so the forms read it. This 0.15 is the thickness of A390's
    // layer 3 in the heights expected below.
    exec("UPDATE T路床工_HEAD SET 厚さ = 0.15 WHERE 様式枝番号 = 3");
    window = std::make_unique<frmMain>();
    window->resize(1300, 900);
    window->show();
    QApplication::processEvents();

    open("A040-003", "frmA040");
    enter(3, 1, 1, QStringLiteral("10.000"));
    enter(2, 1, 3, QStringLiteral("-2.0"));
    enter(2, 1, 5, QStringLiteral("3.5"));
    // 10.000 + 3.5 × −2.0 % = 9.930.
    EXPECT_EQ(grid(2).cellText(1, 1), QStringLiteral("9.930"));
    // The layer below takes the centre height less its thickness; the
    // sheet's folder node is no layer of it.
    open("A040-002", "frmA040");
    shownForm()->findChild<input::NumberBox*>(QStringLiteral("numAtu"))->setValue(vb::Variant(0.05));
    shownForm()->findChild<QPushButton*>(QStringLiteral("cmd_Atu"))->click();
    QApplication::processEvents();
    // 10.000, typed in layer 3, less the 0.05 entered here gives 9.950.
    EXPECT_EQ(grid(3).cellText(1, 1), QStringLiteral("9.950"));

    open("A390-001", "frmA390");
    enter(1, 5, 1, QStringLiteral("1"));
    enter(0, 8, 4, QStringLiteral("10.000"));
    open("A390-005", "frmA390");
    auto* atu = shownForm()->findChild<input::NumberBox*>(QStringLiteral("numAtu"));
    atu->setValue(vb::Variant(0.05));
    shownForm()->findChild<QPushButton*>(QStringLiteral("cmd_Atu"))->click();
    QApplication::processEvents();
    EXPECT_EQ(grid(0).cellText(8, 4), QStringLiteral("9.800")) << "10 − 0.15 − 0.05";
    enter(0, 9, 4, QStringLiteral("9.769"));
    // 9.769 − 9.800 = −0.031 m.
    EXPECT_EQ(grid(0).cellText(10, 4), QStringLiteral("-0.031"));
    EXPECT_EQ(fore(0, 10, 4), 255) << "−31 ㎜ against −30 ㎜";

    open("A040-003", "frmA040");
    open("A390-005", "frmA390");
    EXPECT_EQ(grid(0).cellText(9, 4), QStringLiteral("9.769"));
    EXPECT_EQ(grid(0).cellText(10, 4), QStringLiteral("-0.031"));
    EXPECT_EQ(fore(0, 10, 4), 255);
    EXPECT_EQ(grid(1).cellText(5, 1), QStringLiteral("No.1"));
    open("A390-003", "frmA390");
    // This layer is opened for the first time here and already shows 10.000 − 0.15 = 9.850.
    EXPECT_EQ(grid(0).cellText(8, 4), QStringLiteral("9.850"));
    EXPECT_EQ(grid(0).cellText(17, 4), QStringLiteral("0.150"));
    open("A040-003", "frmA040");
    EXPECT_EQ(grid(2).cellText(1, 1), QStringLiteral("9.930"));

    // Printed through the registry: layer 5 (position 3) has data in row 1
    // only and gets the compact layout, one page; layer 1 one page of
    // rptA390; layer 3 with data in row 5 two pages.
    exec("UPDATE T路床工_BODY SET 実測値1 = 3 WHERE 様式枝番号 = 3 AND カウンタ = 5");
    const struct
    {
        const char* key;
        const char* file;
        int pages;
        std::vector<const char*> texts;
    } sheets[] = {
        {"A390-005", "A390_5", 1, {"舗装工出来形管理表", "（基層）", "Ｂ3", "Ｔ9", "9.769", "-0.031"}},
        {"A390-001", "A390_1", 1, {"路盤工出来形管理表", "（路床）", "Ｂ１", "Ｈ３", "10.000"}},
        {"A390-003", "A390_3", 2, {"（下層）", "Ｂ２", "Ｈ４", "Ｔ５", "Ｔ６", "9.850"}},
    };
    for (const auto& s : sheets) {
        // The output is made from the sheet currently open, so the layer is opened before
        // msReportOutput.
        open(s.key, "frmA390");
        Mod_Reports::gPdfFilePath = (dir / s.file).string();
        window->msReportOutput(shell::omPdf);
        const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
        ASSERT_TRUE(QFile::exists(pdf)) << s.key;
        EXPECT_EQ(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
        EXPECT_EQ(pdfPages(pdf), s.pages) << s.key;
        QString text = pdfText(pdf);
        text.remove(QLatin1Char(' '));
        // Besides plain spaces, full-width spaces are dropped, and the non-breaking hyphen becomes
        // "-", so that "-0.031" is found whichever hyphen the page uses.
        text.remove(QChar(0x3000));
        text.replace(QChar(0x2011), QLatin1Char('-'));
        for (const char* t : s.texts)
            EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << s.key << " " << t << "\n"
                                                             << text.toStdString();
    }
    for (const auto& q : prompter.questions())
        ADD_FAILURE() << "unexpected message: " << q.title << " / " << q.text;
}

} // namespace
