// The reference windows on the real drawing control, offscreen, on the
// fixture databases: the user sets up figures in the tool window, drags a
// box, picks the records to show and sees the values drawn.

#include "ChartRig.h"
#include "DbRefFixture.h"

#include "dbref/DbRefForms.h"
#include "forms/ModalRunner.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "ado/Connection.h"
#include "forms/dlgDBReference.h"
#include "forms/RefFolder.h"
#include "settings/Folders.h"
#include "settings/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScreen>
#include <QTest>

#include <array>
#include <fstream>
#include <functional>

#include <sqlite3.h>

namespace {

using dbreftest::DbRefFixture;
using qxcad::UCQXCAD;

// Sends mouse events straight to the drawing area. Delivery is synchronous, so the figures a drag
// makes exist when drag returns. The widget is borrowed and must outlive this object.
struct Mouse
{
    QWidget* pic;
    // The button is the one that caused the event, held the buttons still down after it. A move
    // therefore has no causing button, and a release no longer counts its own button as held.
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint p)
    {
        QMouseEvent ev(type, QPointF(p), QPointF(pic->mapToGlobal(p)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(pic, &ev);
    }
    // Both points are in the widget's own pixels. The closing move without a button shows the
    // control a pointer that goes on with the drag over.
    void drag(QPoint from, QPoint to)
    {
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
        send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, to);
    }
};

// The control on a host form, the settings in a private folder naming the
// fixture databases' folder.
struct Host
{
    // The databases and the setting that names their folder are ready before the control is made,
    // so the windows opened later find the folder through the settings.
    Host()
    {
        caddbreftest::buildReferenceDatabases(folder);
        // Points the settings at the temporary folder, so the tests neither read nor change those
        // of the user who runs them. The destructor puts the default back.
        settings::setFolders({(dir.path / "user").string(), (dir.path / "system").string()});
        settings::setValue(settings::Hive::CurrentUser, caddbrefforms::kRefFolderKey, "MDBPath",
                           settings::RegValue::sz(folder.string()));
        form.resize(680, 520);
        cad = new UCQXCAD(&form);
        cad->setQXC_CadType(1000);
        cad->QXC_gsSetSize(640 * 15, 480 * 15);
        cad->QXC_gsSetOwnerForm(&form);
        cad->setQXC_EditEnable(true);
        form.show();
    }
    // The window is a static instance, so it is ended here while its control is still alive.
    // Asking exists() first avoids making a window merely to end it.
    ~Host()
    {
        if (caddbrefforms::dlgDBReference::exists())
            caddbrefforms::dlgDBReference::instance().gsTerminate();
        // The control is also a child of form. Deleting it first takes it out of the form's
        // children, so the form does not delete it again.
        delete cad;
        settings::setFolders({});
    }
    cadcontrol::clsCadMain& root() const { return *cad->engine(); }
    // The object behind the control's reference slot, whose values the windows write. A slot
    // holding another type makes the cast throw std::bad_cast.
    caddbref::clsDBRefrence& ref() const
    {
        return dynamic_cast<caddbref::clsDBRefrence&>(*root().commandOwner(cadapi::SlotDBRefrence));
    }
    // Searches the widget's whole tree by object name. An unknown name is recorded as a failure
    // with that name, and null is still returned.
    template <class T>
    T* child(QWidget* w, const char* name) const
    {
        T* c = w->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Acts as a user picking an entry. Changing the index in code does not emit activated, so the
    // signal is sent by hand; it also goes out when the entry was already the current one.
    static void choose(QComboBox* combo, const char* text)
    {
        const int i = combo->findText(QString::fromUtf8(text));
        ASSERT_GE(i, 0) << text;
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Collects the drawing's database-reference figures through a callback. The list is local, so
    // the callback is taken off again before the function returns.
    std::vector<dbreftest::FigureList::Figure> figures()
    {
        dbreftest::FigureList list;
        root().setSetCallBackClass(&list);
        root().gsRequestFigureAll(cadapi::CbObject);
        root().setSetCallBackClass(nullptr);
        return list.figures;
    }

    // Members are built in the order they are declared. The application must come before form,
    // because a QWidget cannot exist without one.
    QApplication& app = forms::testApplication();
    dbreftest::TempDir dir;
    // Built from dir, so it must stay below it. The name is not ASCII, which takes such a path
    // through the settings, the windows and the databases.
    std::filesystem::path folder = dir.path / "参照DB";
    forms::ScriptedPrompter prompter;
    // Declared after the prompter it refers to, so it is destroyed first and the prompter outlives
    // its use.
    forms::PrompterScope scope{prompter};
    QWidget form;
    UCQXCAD* cad = nullptr;
};

TEST(ReferenceWindow, MakeDBFileOpensTheToolWindowAndADraggedBoxMakesFigures)
{
    Host h;
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"MakeDBFile"}), 0);
    ASSERT_TRUE(caddbrefforms::dlgDBReference::exists());
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dlg.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(dlg.windowTitle().toStdString(), "データベース参照設定");
    // It fits a 1280 × 1024 screen with room for its title bar and a task
    // bar, and opens with its top and left on the screen.
    EXPECT_LE(dlg.minimumSizeHint().width(), 1280);
    // 100 of the 1024 pixels are kept free, which leaves 924 for the window.
    EXPECT_LE(dlg.minimumSizeHint().height(), 1024 - 100);
    EXPECT_LE(dlg.height(), 1024 - 100);
    const QRect room = dlg.screen()->availableGeometry();
    EXPECT_GE(dlg.frameGeometry().top(), room.top());
    EXPECT_GE(dlg.frameGeometry().left(), room.left());
    // Opening hands nothing over.
    EXPECT_EQ(h.ref().FileName(), "");
    EXPECT_EQ(h.child<QLineEdit>(&dlg, "txtPathName")->text().toStdString(), h.folder.string());

    Host::choose(h.child<QComboBox>(&dlg, "cmbFile"), "DhDD.mdb");
    Host::choose(h.child<QComboBox>(&dlg, "cmbTable"), "KAKUSYU_BODY");
    // Nobody clicked this button: choosing the table selects the access that fits it, 5 for
    // KAKUSYU_BODY.
    EXPECT_TRUE(h.child<QRadioButton>(&dlg, "optAcs_5")->isChecked());
    Host::choose(h.child<QComboBox>(&dlg, "cmbField"), "差");
    auto* clmMax = h.child<QLineEdit>(&dlg, "txtClmMax");
    // The old number is selected first, so the typed 3 replaces it instead of being added to it.
    clmMax->selectAll();
    QTest::keyClicks(clmMax, "3");
    // From here on the reference object holds the making settings, with no OK button in between:
    // the drag below reads them from there.
    EXPECT_EQ(h.ref().FileName(), "DhDD.mdb");
    EXPECT_EQ(h.ref().TableName(), "KAKUSYU_BODY");
    EXPECT_EQ(h.ref().FieldName(), "差");
    EXPECT_EQ(h.ref().RefType(), 5);
    EXPECT_EQ(h.ref().ClmEnd(), 3);
    EXPECT_EQ(h.ref().intSetType(), 1);
    EXPECT_EQ(h.ref().lngMakeLayer(4), 4);

    Mouse m{h.child<QWidget>(h.cad, "picBase")};
    // The box is 300 pixels wide and three columns are asked for, so the cells are 100 wide.
    m.drag(QPoint(100, 100), QPoint(400, 160));
    const auto figs = h.figures();
    ASSERT_EQ(figs.size(), 3u);
    for (std::size_t k = 0; k < figs.size(); ++k) {
        // Item and row access: the item key (第１キー, 0) is the column
        // address, the rows are counted from the row key (第２キー, 0).
        const std::vector<std::string> texts{"DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", std::to_string(k)};
        EXPECT_EQ(figs[k].texts, texts) << k;
    }
    // Cells side by side, left to right.
    EXPECT_LT(figs[0].corners[0], figs[1].corners[0]);
    // Corners are stored as x, y pairs, so index 2 is the x of the second corner. Neighbours share
    // that edge without a gap.
    EXPECT_DOUBLE_EQ(figs[0].corners[2], figs[1].corners[0]);

    // Closing clears the making settings: a later drag makes nothing.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(h.ref().FileName(), "");
    EXPECT_EQ(h.ref().ClmEnd(), 0);
}

// Keys typed, two columns by three rows laid across (横): six cells from
// the box's bottom left, the rows counted from the typed row key under the
// typed item key.
TEST(ReferenceWindow, AGridLaidAcrossCountsItsCellsFromTheBottomLeftAndTheTypedKeys)
{
    Host h;
    h.cad->QXC_gfSendCommand({"MakeDBFile"});
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    Host::choose(h.child<QComboBox>(&dlg, "cmbFile"), "DhDD.mdb");
    Host::choose(h.child<QComboBox>(&dlg, "cmbTable"), "KAKUSYU_BODY");
    Host::choose(h.child<QComboBox>(&dlg, "cmbField"), "差");
    // Replaces a box's text by real key strokes, so the checks made while a user types run as
    // well, which setText would partly pass by.
    const auto type = [&](const char* name, const char* text) {
        auto* box = h.child<QLineEdit>(&dlg, name);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    type("txtClm", "7");
    type("txtRow", "2");
    type("txtClmMax", "2");
    type("txtRowMax", "3");
    auto* across = h.child<QRadioButton>(&dlg, "optMakeDir_1");
    // On the button's round mark, where a user clicks it.
    QTest::mouseClick(across, Qt::LeftButton, {}, QPoint(6, across->height() / 2));
    EXPECT_EQ(h.ref().intMakeDir(), 1);
    // The typed keys also appear in the boxes that show what was handed over.
    EXPECT_EQ(h.child<QLineEdit>(&dlg, "txtClmNo")->text().toStdString(), "7");
    EXPECT_EQ(h.child<QLineEdit>(&dlg, "txtRowNo")->text().toStdString(), "2");

    Mouse m{h.child<QWidget>(h.cad, "picBase")};
    m.drag(QPoint(100, 100), QPoint(400, 300));
    const auto figs = h.figures();
    ASSERT_EQ(figs.size(), 6u);
    // The row key runs on over the whole grid and does not start again on the second line: six
    // cells from row key 2 give 2 to 7, with item key 7 throughout.
    for (std::size_t j = 0; j < figs.size(); ++j) {
        const std::vector<std::string> texts{"DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "7",
                                             std::to_string(2 + j)};
        EXPECT_EQ(figs[j].texts, texts) << j;
    }
    // The box is three cells wide (the rows) and two high (the columns).
    const auto left = [&](std::size_t j) { return figs[j].corners[0]; };
    const auto bottom = [&](std::size_t j) { return figs[j].corners[1]; };
    // Corners go round from the bottom left, so index 2 is the right edge and index 7 the top
    // edge. The cell is 100 by 100 pixels, a ratio of 1; the tolerance leaves room for a small
    // difference from whole pixels.
    const double w = figs[0].corners[2] - left(0), hgt = figs[0].corners[7] - bottom(0);
    EXPECT_NEAR(w / hgt, (300.0 / 3) / (200.0 / 2), 0.02);
    // The allowed error grows with the cell, because the figures are in drawing units, not in the
    // pixels of the drag.
    const double e = 1e-6 * (w + hgt);
    EXPECT_NEAR(bottom(1), bottom(0), e);
    EXPECT_NEAR(left(1), left(0) + w, e);
    EXPECT_NEAR(left(2), left(0) + 2 * w, e);
    // Three rows fill the first line, so cell 3 begins the second one: back at the left edge and
    // one cell height up.
    EXPECT_NEAR(left(3), left(0), e);
    EXPECT_NEAR(bottom(3), bottom(0) + hgt, e);
    for (const auto& f : figs)
        EXPECT_GE(f.corners[1], bottom(0));
}

// The handed-over names and keys are shown only: a click on the folder's
// box takes no focus and typing changes neither the box nor the folder.
TEST(ReferenceWindow, TheHandedOverNamesAreShownOnly)
{
    Host h;
    h.cad->QXC_gfSendCommand({"MakeDBFile"});
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    Host::choose(h.child<QComboBox>(&dlg, "cmbTable"), "KAKUSYU_BODY");
    // A disabled line edit takes neither focus nor keys, which is what makes these six boxes
    // display only.
    for (const char* name : {"txtPathName", "txtFileName", "txtTableName", "txtFieldName", "txtClmNo", "txtRowNo"})
        EXPECT_FALSE(h.child<QLineEdit>(&dlg, name)->isEnabled()) << name;
    auto* path = h.child<QLineEdit>(&dlg, "txtPathName");
    const QString shown = path->text();
    // Focus is given out within the active window, so the window is made active before a widget
    // asks for focus.
    QApplication::setActiveWindow(&dlg);
    // Gives the focus to a known widget first. The typing after the click then goes there, and a
    // change of the path box would stand out.
    h.child<QComboBox>(&dlg, "cmbTable")->setFocus();
    QTest::mouseClick(path, Qt::LeftButton);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "zz");
    EXPECT_NE(QApplication::focusWidget(), path);
    EXPECT_EQ(path->text(), shown);
    EXPECT_EQ(shown.toStdString(), h.folder.string());
    EXPECT_EQ(h.ref().PathName(), h.folder.string());
}

// A file of the reference folder that is no reference database, clicked in
// the file list or picked by its name in ファイル名, is refused with its name
// and the file chosen before stays handed over: a shared library, a text, an
// empty file (a database without a table). A shared library was taken as
// the reference file without a word. A reference database clicked is taken.
TEST(ReferenceWindow, AFileThatIsNoReferenceDatabaseIsRefusedByItsName)
{
    Host h;
    // Binary mode keeps the bytes as given. The stream is a temporary, so the file is closed and
    // complete when the statement ends.
    const auto write = [&](const char* name, const std::string& bytes) {
        std::ofstream(h.folder / name, std::ios::binary) << bytes;
    };
    // The literal is split because a hex escape takes in the hex digits after it, and E is one.
    // The length 7 covers the head, and 120 zero bytes follow.
    write("libdxfPeek.so", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(120, '\0'));
    write("notes.txt", "参照ファイルの覚え\n");
    write("empty.mdb", "");
    // A database's head over bytes that are no database.
    write("damaged.mdb", std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
    write("DhUD.mdb", "not a database\n"); // one of the three names
    h.cad->QXC_gfSendCommand({"MakeDBFile"});
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    Host::choose(h.child<QComboBox>(&dlg, "cmbFile"), "DhDD.mdb");
    // The refusals below are judged by this name staying in place, so it has to be there first.
    ASSERT_EQ(h.ref().FileName(), "DhDD.mdb");
    auto* list = h.child<QListView>(&dlg, "File1");
    auto* files = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(files, nullptr);
    // The model reads the folder in the background, so the click waits until the row has a
    // rectangle. The rectangle is asked for again after scrolling, since scrolling moves it.
    const auto click = [&](const char* name) {
        const QModelIndex i = files->index(QString::fromStdString((h.folder / name).string()));
        ASSERT_TRUE(i.isValid()) << name;
        QTRY_VERIFY(list->visualRect(i).isValid());
        list->scrollTo(i);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(i).center());
    };
    // One way of choosing a file, the message expected and the name that is handed over
    // afterwards.
    struct Row
    {
        const char* name;
        std::function<void()> choose;
        std::string told; // "" when the file is taken
        std::string handed;
    } rows[] = {
        {"a shared library clicked", [&] { click("libdxfPeek.so"); },
         "「libdxfPeek.so」は参照データベースではありません。", "DhDD.mdb"},
        {"a text clicked", [&] { click("notes.txt"); }, "「notes.txt」は参照データベースではありません。",
         "DhDD.mdb"},
        {"an empty file clicked", [&] { click("empty.mdb"); }, "「empty.mdb」は参照データベースではありません。",
         "DhDD.mdb"},
        {"a damaged database clicked", [&] { click("damaged.mdb"); },
         "「damaged.mdb」は参照データベースではありません。", "DhDD.mdb"},
        {"DhUD.mdb picked by name", [&] { Host::choose(h.child<QComboBox>(&dlg, "cmbFile"), "DhUD.mdb"); },
         "「DhUD.mdb」は参照データベースではありません。", "DhDD.mdb"},
        {"a reference database clicked", [&] { click("DhMD.mdb"); }, "", "DhMD.mdb"},
    };
    // The rows share one window and build on each other: DhDD.mdb stays handed over through the
    // refusals, so the row that is accepted comes last.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Drops the messages of the row before, so that the count of one below belongs to this
        // choice.
        h.prompter.clear();
        r.choose();
        const auto told = h.prompter.questions(forms::ScriptedPrompter::Kind::Message);
        if (r.told.empty()) {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(told.empty()) << told.front().text;
        } else {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, r.told);
            EXPECT_EQ(told[0].title, "データベース参照設定");
            EXPECT_EQ(told[0].style, 48) << "told with the exclamation mark and OK alone";
        }
        EXPECT_EQ(h.ref().FileName(), r.handed);
        EXPECT_EQ(h.child<QLineEdit>(&dlg, "txtFileName")->text().toStdString(), r.handed);
        // A refused pick must also put the file list back: after DhUD.mdb was picked, it shows
        // DhDD.mdb again.
        if (!r.told.empty())
            EXPECT_EQ(h.child<QComboBox>(&dlg, "cmbFile")->currentText().toStdString(), r.handed);
        EXPECT_TRUE(dlg.isVisible());
    }
}

// The catalogue losing a table between listing and choosing is reported
// once and the window stays usable.
TEST(ReferenceWindow, AnErrorBelowAHandlerIsReportedAndTheWindowGoesOn)
{
    Host h;
    h.cad->QXC_gfSendCommand({"MakeDBFile"});
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    auto* table = h.child<QComboBox>(&dlg, "cmbTable");
    // Puts in by hand a name that no table has, which stands for a table lost since the list was
    // filled.
    table->addItem(QStringLiteral("NO_SUCH_TABLE"));
    Host::choose(table, "NO_SUCH_TABLE");
    ASSERT_FALSE(h.prompter.questions(forms::ScriptedPrompter::Kind::Message).empty());
    EXPECT_TRUE(dlg.isVisible());
    // After the error, a real table is still taken and selects its access, 3 for KAKUSYU_MASTER.
    Host::choose(table, "KAKUSYU_MASTER");
    EXPECT_TRUE(h.child<QRadioButton>(&dlg, "optAcs_3")->isChecked());
}

// Texts the device was given, in order.
std::vector<std::string> drawnTexts(const std::vector<std::string>& calls)
{
    // Takes the word after "gsText ", whose 7 characters are skipped, up to the next blank:
    // "gsText 2.50 ..." gives "2.50". A text with a blank in it would be cut there.
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.rfind("gsText ", 0) == 0)
            out.push_back(c.substr(7, c.find(' ', 7) - 7));
    return out;
}

std::vector<std::string> drawnTexts(const cadoutput::RecordingDevice& d) { return drawnTexts(d.calls); }

// Three item figures of 差 side by side (item 1, rows 1 to 3), made in the
// tool window.
void makeThreeFigures(Host& h)
{
    h.cad->QXC_gfSendCommand({"MakeDBFile"});
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    // No file is picked here; the figures still name DhDD.mdb.
    Host::choose(h.child<QComboBox>(&dlg, "cmbTable"), "KAKUSYU_BODY");
    Host::choose(h.child<QComboBox>(&dlg, "cmbField"), "差");
    h.child<QLineEdit>(&dlg, "txtClmMax")->setText(QStringLiteral("3"));
    // One row is left as it is, so the box splits into three columns with the row keys 0, 1 and 2.
    // The tool window stays open, and callers that need it gone end it themselves.
    Mouse{h.child<QWidget>(h.cad, "picBase")}.drag(QPoint(100, 100), QPoint(400, 160));
}

TEST(ReferenceWindow, TheViewWindowPicksTheRecordsAndTheValuesAppear)
{
    Host h;
    makeThreeFigures(h);
    ASSERT_EQ(h.figures().size(), 3u);
    // Declared after the host and therefore destroyed before it, so it must be taken off the
    // output at the end of the test; otherwise the control would keep a pointer to a dead device.
    cadoutput::RecordingDevice device;
    auto& out = dynamic_cast<cadoutput::clsOutput&>(*h.root().clsOutput());
    out.installDevice(1, &device);
    std::vector<std::string> seen;
    {
        // Installed before the click that opens the view window. That click does not return until
        // the window closes, so the checks run from inside and this function has to close the
        // window itself.
        forms::ModalDriverScope driver([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), "データベース参照制御");
            auto* ent = d.findChild<QComboBox*>("cmbEnt");
            auto* con = d.findChild<QComboBox*>("cmbCon");
            auto* report = d.findChild<QComboBox*>("cmbReport");
            ASSERT_EQ(ent->count(), 2);
            // The second project's job shares its name with the first
            // project's: its own record number is taken.
            Host::choose(ent, "北線's事業");
            // Choosing a project also chooses a job and a report: job number 3 and report number
            // 30 arrive without a further pick.
            EXPECT_EQ(con->currentText().toStdString(), "一号工事");
            EXPECT_EQ(h.ref().lngEnterpriseNo(), 2);
            EXPECT_EQ(h.ref().lngConstructionNo(), 3);
            EXPECT_EQ(h.ref().lngManagementNo(), 30);
            Host::choose(ent, "本町事業");
            Host::choose(con, "一号工事");
            // Same name as before but another record: job 1 belongs to the first project, job 3 to
            // the second.
            EXPECT_EQ(h.ref().lngConstructionNo(), 1);
            // Another report is picked first, so that picking 路盤工 afterwards is a real change.
            Host::choose(report, "舗装工");
            EXPECT_EQ(h.ref().lngManagementNo(), 11);
            // Cleared just before the last pick, so seen holds the redraw which that pick causes
            // and nothing earlier.
            device.calls.clear();
            Host::choose(report, "路盤工");
            EXPECT_EQ(d.findChild<QLineEdit*>("txtManeNo")->text().toStdString(), "10");
            EXPECT_EQ(h.ref().lngStyleID(), 3);
            seen = drawnTexts(device);
            d.findChild<QPushButton*>("CloseButton")->click();
        });
        auto& dlg = caddbrefforms::dlgDBReference::instance();
        h.child<QPushButton>(&dlg, "cmdView")->click();
        EXPECT_TRUE(dlg.isVisible()); // shown again after the view window
    }
    // The drawn values are those of report 10, rows 1 to 3, without the blanks that a read puts in
    // front of numbers.
    EXPECT_EQ(seen, (std::vector<std::string>{"2.50", "-0.20", "0.00"}));
    out.installDevice(1, nullptr);
}
// 様式区分 clicked: the report list holds the reports of that kind of the job
// and the reference takes the kind; ＤＢ項目表示 clicked: the figures show
// their database item settings instead of the values, and back.
TEST(ReferenceWindow, TheViewWindowsKindsAndItemDisplayAreClicked)
{
    Host h;
    makeThreeFigures(h);
    cadoutput::RecordingDevice device;
    auto& out = dynamic_cast<cadoutput::clsOutput&>(*h.root().clsOutput());
    out.installDevice(1, &device);
    std::vector<std::string> values, items, again;
    {
        forms::ModalDriverScope driver([&](QDialog& d) {
            auto* report = d.findChild<QComboBox*>("cmbReport");
            // The report names now in the list, in list order.
            const auto listed = [&] {
                std::vector<std::string> names;
                for (int i = 0; i < report->count(); ++i)
                    names.push_back(report->itemText(i).toStdString());
                return names;
            };
            Host::choose(d.findChild<QComboBox*>("cmbEnt"), "本町事業");
            Host::choose(d.findChild<QComboBox*>("cmbCon"), "一号工事");
            // The kind is the button's index plus 1. Kind 2 has no reports in this job, so its
            // list must become empty and not keep those of kind 1.
            struct Row
            {
                const char* option;
                int kind;
                std::vector<std::string> reports;
            };
            const Row rows[] = {
                {"optStyle_0", 1, {"工事総括"}},
                {"optStyle_1", 2, {}},
                {"optStyle_2", 3, {"路盤工", "舗装工"}},
            };
            for (const Row& row : rows) {
                SCOPED_TRACE(row.option);
                QTest::mouseClick(d.findChild<QRadioButton*>(row.option), Qt::LeftButton);
                EXPECT_TRUE(d.findChild<QRadioButton*>(row.option)->isChecked());
                EXPECT_EQ(h.ref().lngStyleID(), row.kind);
                EXPECT_EQ(listed(), row.reports);
            }
            // From here the device is cleared before each step, which gives values, items and
            // again one redraw each.
            device.calls.clear();
            Host::choose(report, "路盤工");
            EXPECT_EQ(h.ref().lngManagementNo(), 10);
            values = drawnTexts(device);
            auto* disp = d.findChild<QCheckBox*>("chkDispType");
            device.calls.clear();
            // On its box, at the left of the laid-out row.
            const QPoint onBox(8, disp->height() / 2);
            // The click reaches the figures at once: the setting changes to 1 and the redraw is
            // recorded before the next line.
            QTest::mouseClick(disp, Qt::LeftButton, {}, onBox);
            EXPECT_TRUE(disp->isChecked());
            EXPECT_EQ(h.ref().intDispType(), 1);
            items = drawnTexts(device);
            device.calls.clear();
            QTest::mouseClick(disp, Qt::LeftButton, {}, onBox);
            EXPECT_FALSE(disp->isChecked());
            EXPECT_EQ(h.ref().intDispType(), 0);
            again = drawnTexts(device);
            d.findChild<QPushButton*>("CloseButton")->click();
        });
        h.cad->QXC_gfSendCommand({"ToolViewDBFile"});
    }
    EXPECT_EQ(values, (std::vector<std::string>{"2.50", "-0.20", "0.00"}));
    // Each of the three figures shows its settings: the file, the kind of
    // item and the first key.
    std::vector<std::string> settingsShown;
    // Three texts for each of the three figures make nine entries, figure by figure. They are the
    // same for the three, since the row key is not among them.
    for (int i = 0; i < 3; ++i)
        settingsShown.insert(settingsShown.end(), {"DhDD.mdb", "型:項目", "第一:0"});
    EXPECT_EQ(items, settingsShown);
    // Switching back shows the values again without picking the report a second time.
    EXPECT_EQ(again, values);
    out.installDevice(1, nullptr);
}

// Runs a shell command and returns what it prints. Error output is merged in, so a tool's
// complaint, or the shell's when the tool is absent, ends up in the text. The exit code is not
// looked at, and a pipe that cannot be opened gives "".
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        // Appends by count, so zero bytes in the output are kept; the loop ends when a read
        // returns 0.
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// Saved as the control's own file and opened again, the drawing reads the
// same values; its PDF is valid and carries them as text.
TEST(ReferenceWindow, SavedReopenedAndWrittenAsPdfTheFiguresReadAlike)
{
    Host h;
    makeThreeFigures(h);
    // Ends the tool window, so the records below are set without any window, with the same numbers
    // that the view window hands over for 路盤工.
    caddbrefforms::dlgDBReference::instance().gsTerminate();
    h.ref().setPathName(h.folder.string());
    h.ref().setLngStyleID(3), h.ref().setLngEnterpriseNo(1), h.ref().setLngConstructionNo(1);
    h.ref().setLngManagementNo(caddbreftest::kManeRoad);
    cadoutput::RecordingDevice device;
    auto& out = dynamic_cast<cadoutput::clsOutput&>(*h.root().clsOutput());
    out.installDevice(1, &device);
    h.cad->QXC_gfSendCommand({"DispRefresh"});
    // The values are checked here too, since comparing two empty redraws later would prove
    // nothing.
    const std::vector<std::string> before = drawnTexts(device);
    EXPECT_EQ(before, (std::vector<std::string>{"2.50", "-0.20", "0.00"}));
    const std::string file = (h.dir.path / "参照.QXC").string();
    h.cad->QXC_gfQXCSave(QString::fromStdString(file));
    h.cad->QXC_gsQXCOpen(QString::fromStdString(file));
    // Counted before the redraw is compared, so figures lost in saving show as such and not as
    // missing texts.
    ASSERT_EQ(h.figures().size(), 3u);
    device.calls.clear();
    h.cad->QXC_gfSendCommand({"DispRefresh"});
    EXPECT_EQ(drawnTexts(device), before);
    // The recording device is local and has done its part, so it is taken off before the PDF is
    // written.
    out.installDevice(1, nullptr);

    const std::string pdf = (h.dir.path / "参照.pdf").string();
    // The path is laid ready beforehand, because the output command asks for it while it runs.
    h.prompter.answerPath(pdf);
    const long emitted = h.cad->QXC_gfSendCommand({"FilePDF_Output"});
    // Messages shown during the output are reported before the result is asserted, so a failing
    // run also tells the reason.
    for (const auto& q : h.prompter.questions(forms::ScriptedPrompter::Kind::Message))
        ADD_FAILURE() << q.title << "|" << q.text;
    ASSERT_EQ(emitted, 0);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // The path stands in single quotes because the command goes through the shell. The phrase is
    // what qpdf prints for a file without errors.
    EXPECT_NE(run("qpdf --check '" + pdf + "'").find("No syntax or stream encoding errors"), std::string::npos);
    // The closing dash makes pdftotext write to standard output, where run picks it up.
    const std::string text = run("pdftotext '" + pdf + "' -");
    for (const char* value : {"2.50", "-0.20", "0.00"})
        EXPECT_NE(text.find(value), std::string::npos) << value << " in " << text;
}
// The Tool group's words open the edit and the view window on the control;
// the view window so opened reads DD in the set folder.
TEST(ReferenceWindow, ToolWordsOpenTheEditAndViewWindows)
{
    Host h;
    struct Row
    {
        const char* word;
        const char* title;
    } rows[] = {{"ToolEditDBFile", "DB参照-編集"}, {"ToolViewDBFile", "データベース参照制御"}};
    // Both words run on the same control, one after the other, so the edit window must leave it
    // usable for the view window.
    for (const Row& row : rows) {
        std::vector<std::string> shown;
        // Made anew for each word. Escape closes the window; without it the command would not
        // return.
        forms::ModalDriverScope driver([&](QDialog& d) {
            shown.push_back(d.windowTitle().toStdString());
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        EXPECT_EQ(h.cad->QXC_gfSendCommand({QString::fromUtf8(row.word)}), 0) << row.word;
        // Comparing the whole list also checks that exactly one window opened.
        EXPECT_EQ(shown, std::vector<std::string>{row.title}) << row.word;
    }
    EXPECT_EQ(h.ref().FileName(), "DhDD.mdb");
    EXPECT_EQ(h.ref().PathName(), h.folder.string());
}

// Three item figures and a control chart of items 1 and 2 (rows 1 to 5),
// all made in the tool window; the chart shows its upper limit line.
void makeFiguresAndChart(Host& h)
{
    makeThreeFigures(h);
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    // Set button 2 makes a chart instead of item figures. From here the two numbers mean items and
    // rows: 2 items with 5 rows.
    h.child<QRadioButton>(&dlg, "optSetType_2")->click();
    h.child<QRadioButton>(&dlg, "OptGraph_0")->click();
    h.child<QLineEdit>(&dlg, "txtClmMax")->setText(QStringLiteral("2"));
    h.child<QLineEdit>(&dlg, "txtRowMax")->setText(QStringLiteral("5"));
    // Starts at y 200, below the item figures that end at 160, so the two do not overlap.
    Mouse{h.child<QWidget>(h.cad, "picBase")}.drag(QPoint(100, 200), QPoint(500, 460));
    dlg.gsTerminate();
    // Sent after the drag, since the line belongs to a chart that has to exist already.
    h.cad->QXC_gfSendCommand({"GraphSetRangeLineVisible", "1", "True"});
}

// Picked through "ToolViewDBFile", the records of report 路盤工 show in the
// item figures and the chart; saved, reopened and printed they read alike.
TEST(ReferenceWindow, AChartShowsThePickedRecordsAndReadsAlikeReopenedAndInThePdf)
{
    Host h;
    makeFiguresAndChart(h);
    const auto figs = h.figures();
    ASSERT_EQ(figs.size(), 4u);
    // The two last texts are a start and a count: "0,2" covers items 1 and 2, "0,5" rows 1 to 5.
    EXPECT_EQ(figs[3].texts, (std::vector<std::string>{"DhDD.mdb", "KAKUSYU_BODY", "差", "2,5,0", "0,2", "0,5"}));
    // Takes the marks off, so the recorded calls come from unmarked figures.
    h.root().clsDataBase()->gsSetMarkAll(0);

    cadoutput::RecordingDevice device;
    auto& out = dynamic_cast<cadoutput::clsOutput&>(*h.root().clsOutput());
    out.installDevice(1, &device);
    std::vector<std::string> picked;
    {
        forms::ModalDriverScope driver([&](QDialog& d) {
            Host::choose(d.findChild<QComboBox*>("cmbEnt"), "本町事業");
            Host::choose(d.findChild<QComboBox*>("cmbCon"), "一号工事");
            Host::choose(d.findChild<QComboBox*>("cmbReport"), "舗装工");
            // Leaves out the redraws of the earlier picks, so the stored calls are compared with
            // the last one alone.
            device.calls.clear();
            Host::choose(d.findChild<QComboBox*>("cmbReport"), "路盤工");
            // A copy, taken before the window closes, because closing may add calls of its own.
            picked = device.calls;
            d.findChild<QPushButton*>("CloseButton")->click();
        });
        h.cad->QXC_gfSendCommand({"ToolViewDBFile"});
    }
    EXPECT_EQ(h.ref().lngManagementNo(), caddbreftest::kManeRoad);
    chartrig::expectGolden(picked, "view_window_chart");
    // What the user reads: the three values, the series names of DD, the
    // limit line's note.
    const auto expectShown = [](const std::vector<std::string>& calls) {
        // Looks for whole drawn texts, so "2.50" is not satisfied by a longer number that contains
        // it.
        const std::vector<std::string> texts = drawnTexts(calls);
        for (const char* shown : {"2.50", "-0.20", "0.00", "幅DD", "厚さDD", "規格値上限"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    };
    expectShown(picked);
    EXPECT_FALSE(chartrig::starting(picked, "gsLine").empty());

    // The same view of the paper before saving and after opening.
    const auto paperView = [&] {
        // Fits the view to the paper first and clears what that drew. Without a fixed view, the
        // coordinates before saving and after opening could not be compared call by call.
        h.cad->QXC_gfSendCommand({"DispZoomPaper"});
        device.calls.clear();
        h.cad->QXC_gfSendCommand({"DispRefresh"});
        return device.calls;
    };
    const std::vector<std::string> before = paperView();
    // Makes sure the view that serves as the measure really shows the chart and the values.
    expectShown(before);
    const std::string file = (h.dir.path / "参照図.QXC").string();
    h.cad->QXC_gfQXCSave(QString::fromStdString(file));
    h.cad->QXC_gsQXCOpen(QString::fromStdString(file));
    ASSERT_EQ(h.figures().size(), 4u);
    EXPECT_EQ(chartrig::joined(paperView()), chartrig::joined(before));
    out.installDevice(1, nullptr);

    const std::string pdf = (h.dir.path / "参照図.pdf").string();
    h.prompter.answerPath(pdf);
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"FilePDF_Output"}), 0);
    for (const auto& q : h.prompter.questions(forms::ScriptedPrompter::Kind::Message))
        ADD_FAILURE() << q.title << "|" << q.text;
    EXPECT_NE(run("qpdf --check '" + pdf + "'").find("No syntax or stream encoding errors"), std::string::npos);
    const std::string text = run("pdftotext '" + pdf + "' -");
    // Searched as part of the page's text, since pdftotext decides itself how words are split into
    // lines.
    for (const char* shown : {"2.50", "-0.20", "0.00", "規格値上限"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
}

// Drawn primitives of a redraw of the control, without the state settings.
std::vector<std::string> redrawn(Host& h)
{
    // The device lives for this one redraw and is taken off before the calls are read, so the
    // control keeps no pointer to it.
    cadoutput::RecordingDevice device;
    auto& out = dynamic_cast<cadoutput::clsOutput&>(*h.root().clsOutput());
    out.installDevice(1, &device);
    h.cad->QXC_gfSendCommand({"DispRefresh"});
    out.installDevice(1, nullptr);
    std::vector<std::string> drawn;
    // State settings are left out, so a bad figure may set a font or colour and still count as
    // drawing nothing.
    for (const std::string& c : device.calls)
        if (c.rfind("gsSet", 0) != 0)
            drawn.push_back(c);
    return drawn;
}

using FigureTexts = std::array<std::string, 6>;

// A text of UD's rows that needs no digits from DD.
const FigureTexts kGoodFigure{"DhUD.mdb", "KAKUSYU_BODY", "測点", "0,5,100,0", "0", "0"};

// Puts a figure straight into the drawing, past the tool window, so names and keys that the window
// would not offer can be stored. x, y is the bottom left corner, and the corners go round from
// there.
void storeFigure(Host& h, const FigureTexts& t, double x, double y, double w, double ht)
{
    // The order is the one that figures() gives back: file, table, column, access, item key, row
    // key.
    const std::array<cadstore::TextIn, 6> texts{cadstore::TextIn{t[0], 6002}, {t[1], 6003}, {t[2], 6004},
                                                {t[3], 6101},                 {t[4], 6102}, {t[5], 6103}};
    h.root().clsDataBase()->gfSetDataBaseData(cadstore::FidDataBase, texts, cadstore::PointIn{x, y, 0, 1002},
                                              cadstore::PointIn{x + w, y, 0, 1003},
                                              cadstore::PointIn{x + w, y + ht, 0, 1003},
                                              cadstore::PointIn{x, y + ht, 0, 1005});
}

// Sets by hand the records that the view window would pick: style 3, project 1, job 1 and the
// given report.
void setContext(Host& h, long mane)
{
    h.ref().setPathName(h.folder.string());
    h.ref().setLngStyleID(3), h.ref().setLngEnterpriseNo(1), h.ref().setLngConstructionNo(1);
    h.ref().setLngManagementNo(mane);
}

// Changes a database from outside the control. The connection is closed before the result is
// checked, so a failing statement does not leave the file open.
void sql(const std::filesystem::path& file, const std::string& text)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// One bad figure (or bad rows under a chart) beside a good one: a redraw
// shows exactly what the drawing shows without the bad figure (or rows),
// and no reference file changes.
TEST(ReferenceWindow, ABadFigureDrawsNothingAndTheOthersStillDraw)
{
    // A chart of item 1 with the rows 1 to 5 in its range.
    const FigureTexts chart{"DhDD.mdb", "KAKUSYU_BODY", "差", "2,5,0", "0,1", "0,5"};
    const auto remove = [](const char* name) {
        // Returns a step to be run later, because the host whose file it removes does not exist
        // yet.
        return [name](Host& h) { std::filesystem::remove(h.folder / name); };
    };
    // A case names the bad figure, an optional change to the folder, the report to show, the good
    // figure and the text it draws.
    struct Row
    {
        const char* name;
        FigureTexts bad;
        std::function<void(Host&)> prepare;
        long mane = caddbreftest::kManeRoad;
        FigureTexts goodOne = kGoodFigure;
        // Null where the good figure cannot draw either, as when the whole folder is gone.
        const char* shown = "No.1"; // by the good figure
    } cases[] = {
        {"MD missing", {"DhMD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", "0"}, remove("DhMD.mdb")},
        {"DD missing", {"DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", "0"}, remove("DhDD.mdb")},
        {"UD missing", {"DhUD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", "0"}, remove("DhUD.mdb"),
         caddbreftest::kManeRoad, {"DhMD.mdb", "KAKUSYU_BODY", "測点", "0,5,100,0", "0", "0"}},
        {"table not in the catalogue", {"DhDD.mdb", "KAKUSYU_NONE", "差", "0,5,100,0", "0", "0"}, {}},
        {"column not in the catalogue", {"DhDD.mdb", "KAKUSYU_BODY", "差x", "0,5,100,0", "0", "0"}, {}},
        {"table with an apostrophe", {"DhDD.mdb", "KAKUSYU_BODY' OR '1'='1", "差", "0,5,100,0", "0", "0"}, {}},
        {"table with SQL", {"DhDD.mdb", "KAKUSYU_BODY; DROP TABLE KAKUSYU_BODY", "差", "0,5,100,0", "0", "0"}, {}},
        {"column with SQL", {"DhDD.mdb", "KAKUSYU_BODY", "差 FROM ENTERPRISE --", "0,5,100,0", "0", "0"}, {}},
        {"Null column", {"DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "1", "2"}, {}},
        {"key too large", {"DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", "99999999999"}, {}},
        {"damaged picture", {"DhDD.mdb", "KAKUSYU_PICTURE", "略図", "0,2,100,0", "0", "0"}, {}, caddbreftest::kManePave},
        {"unreadable folder", {"DhDD.mdb", "KAKUSYU_BODY", "差", "0,5,100,0", "0", "0"},
         [](Host& h) { std::filesystem::rename(h.folder, h.dir.path / "gone"); }, caddbreftest::kManeRoad, kGoodFigure,
         nullptr},
    };
    for (const Row& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> expected;
        {
            // The good figure alone, with the same change to the folder, gives the measure. This
            // host ends with the block, because the next one sets the same global settings
            // folders.
            Host h;
            storeFigure(h, row.goodOne, 1000, 1000, 3000, 600);
            setContext(h, row.mane);
            if (row.prepare)
                row.prepare(h);
            expected = redrawn(h);
        }
        // Without this check, a good figure that draws nothing would make the comparison below
        // pass for nothing.
        EXPECT_EQ(drawnTexts(expected), row.shown ? std::vector<std::string>{row.shown} : std::vector<std::string>{});
        Host h;
        storeFigure(h, row.goodOne, 1000, 1000, 3000, 600);
        // Stored second and 1000 units higher, so the two figures do not overlap.
        storeFigure(h, row.bad, 1000, 2000, 3000, 600);
        setContext(h, row.mane);
        if (row.prepare)
            row.prepare(h);
        // The case that renames the folder leaves nothing to take a checksum of.
        const bool folderLeft = std::filesystem::exists(h.folder);
        // Taken after prepare, whose own change to the folder must not count.
        const std::string before = folderLeft ? caddbreftest::folderChecksum(h.folder) : "";
        EXPECT_EQ(chartrig::joined(redrawn(h)), chartrig::joined(expected));
        if (folderLeft) {
            EXPECT_EQ(caddbreftest::folderChecksum(h.folder), before);
        }
    }
    // Row numbers that are no rows (huge, negative, Null) leave a chart as it
    // was without them.
    std::vector<std::string> plainChart;
    {
        Host h;
        storeFigure(h, kGoodFigure, 1000, 1000, 3000, 600);
        storeFigure(h, chart, 1000, 2000, 8000, 5000);
        setContext(h, caddbreftest::kManeRoad);
        plainChart = redrawn(h);
        // A chart without a line would make the comparisons below empty.
        ASSERT_FALSE(chartrig::starting(plainChart, "gsLine").empty());
    }
    // The third value is the row number under test; the others put the row under report 10 and
    // item 1, which the chart shows.
    struct Bad
    {
        const char* name;
        const char* values;
    } junk[] = {{"huge", "(10, 1, 2000000000, 'x', 0, 0, 1)"},
                {"negative", "(10, 1, -5, 'y', 0, 0, 1)"},
                {"Null", "(10, 1, NULL, 'z', 0, 0, 1)"}};
    for (const Bad& b : junk) {
        SCOPED_TRACE(b.name);
        Host h;
        storeFigure(h, kGoodFigure, 1000, 1000, 3000, 600);
        storeFigure(h, chart, 1000, 2000, 8000, 5000);
        setContext(h, caddbreftest::kManeRoad);
        // The row goes in before the checksum, so the checksum watches the redraw alone.
        sql(h.folder / "DhDD.mdb", std::string("INSERT INTO KAKUSYU_BODY VALUES ") + b.values);
        const std::string before = caddbreftest::folderChecksum(h.folder);
        EXPECT_EQ(chartrig::joined(redrawn(h)), chartrig::joined(plainChart));
        EXPECT_EQ(caddbreftest::folderChecksum(h.folder), before);
    }
}

TEST(ReferenceWindow, TheEditWindowRewritesTheMarkedFigures)
{
    Host h;
    makeThreeFigures(h);
    caddbrefforms::dlgDBReference::instance().gsTerminate();
    // The edit window works on marked figures, so the three are marked before it opens.
    h.root().clsDataBase()->gsSetMarkAll(1);
    int shown = 0;
    forms::ModalDriverScope driver([&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle().toStdString(), "DB参照-編集");
        // The marked extent is the size offered.
        EXPECT_NE(d.findChild<QLineEdit*>("txtFigWidth")->text().toStdString(), "0");
        // A check box lets its setting be rewritten. The column's box is left alone, so 差 stays
        // although the table changes.
        d.findChild<QCheckBox*>("chkTable")->click();
        Host::choose(d.findChild<QComboBox*>("cmbTable"), "KAKUSYU_MASTER");
        d.findChild<QCheckBox*>("chkType")->click();
        d.findChild<QRadioButton*>("optSetType_3")->click(); // ＤＢ-固定
        d.findChild<QCheckBox*>("chkUpDn")->click();
        auto* clm = d.findChild<QLineEdit*>("txtClm");
        clm->setText(QStringLiteral("2.5"));
        // The box corrects itself as the text changes: 2.5 becomes 2, a half going to the even
        // neighbour.
        EXPECT_EQ(clm->text().toStdString(), "2");
        clm->setText(QStringLiteral("1"));
        // OK rewrites the figures but leaves the window open, so Escape has to end it.
        d.findChild<QPushButton*>("cmdOK")->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    caddbref::dbRefForms().showEditDialog(h.root());
    EXPECT_EQ(shown, 1);
    const auto figs = h.figures();
    ASSERT_EQ(figs.size(), 3u);
    for (std::size_t k = 0; k < figs.size(); ++k) {
        // The type changes the first number of the access from 0 to 8, while access 5 stays,
        // although KAKUSYU_MASTER was picked. The item key becomes 1 for the three, and the row
        // keys 0 to 2 are kept.
        const std::vector<std::string> texts{"DhDD.mdb", "KAKUSYU_MASTER", "差", "8,5,100,0", "1",
                                             std::to_string(k)};
        EXPECT_EQ(figs[k].texts, texts) << k;
    }
}

// 図形サイズを変更する with the first figure's size: every marked figure
// with four corners takes the size of the first one handled, a rectangle as
// a database-reference figure, each from its own first corner.
TEST(ReferenceWindow, TheEditWindowGivesMarkedRectanglesTheFirstFiguresSize)
{
    Host h;
    storeFigure(h, kGoodFigure, 100, 100, 30, 10);
    cadstore::clsDataBase& db = *h.root().clsDataBase();
    ASSERT_GT(db.gfSetRect(cadstore::FidRect, cadstore::PointIn{200, 100, 0, 1002},
                           cadstore::PointIn{220, 100, 0, 1003}, cadstore::PointIn{220, 140, 0, 1003},
                           cadstore::PointIn{200, 140, 0, 1005}),
              0);
    long rect = 0;
    // Looks for the rectangle's own number among the figures. Numbers start at 1, and one without
    // a figure gives null and is passed over.
    for (long a = 1; a <= db.FigureCount() + 1 && !rect; ++a)
        if (const cadstore::clsFigure* f = db.Figure(a); f && f->FID == cadstore::FidRect)
            rect = a;
    ASSERT_GT(rect, 0);
    db.gsSetMarkAll(1);
    forms::ModalDriverScope driver([&](QDialog& d) {
        d.findChild<QCheckBox*>("chkScale")->click();
        d.findChild<QRadioButton*>("optScaleType_0")->click(); // 一番初めの図形サイズにする
        d.findChild<QPushButton*>("cmdOK")->click();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ASSERT_EQ(h.cad->QXC_gfSendCommand({"ToolEditDBFile"}), 0);
    const cadstore::clsFigure* f = db.Figure(rect);
    ASSERT_NE(f, nullptr);
    std::vector<std::pair<double, double>> corners;
    // The corners form a linked list: N_Node is the first, and N_Next leads from one to the next.
    for (long n = f->N_Node, k = 0; k < 4; ++k, n = db.Number(n)->N_Next)
        corners.emplace_back(db.Number(n)->x, db.Number(n)->Y);
    // The rectangle was 20 by 40 and takes the 30 by 10 of the first figure, measured from its own
    // corner 200, 100: right edge 230, top edge 110.
    EXPECT_EQ(corners, (std::vector<std::pair<double, double>>{{200, 100}, {230, 100}, {230, 110}, {200, 110}}));
    const auto figs = h.figures();
    // The list holds database-reference figures, so the rectangle does not appear in it although
    // it was resized.
    ASSERT_EQ(figs.size(), 1u);
    EXPECT_EQ(std::vector<double>(figs[0].corners, figs[0].corners + 8),
              (std::vector<double>{100, 100, 130, 100, 130, 110, 100, 110}));
}
// A connection the host hands in is used and never closed by a read; the
// summary tables reach the reference object.
TEST(ReferenceWindow, ConnectionsAndTablesHandedIn)
{
    Host h;
    auto dd = std::make_shared<ado::Connection>();
    dd->Open((h.folder / "DhDD.mdb").string(), ado::OpenMode::ReadOnly);
    // Hands in the middle one of three connections and leaves the other two null.
    h.cad->QXC_gsDBSetConnection(nullptr, dd, nullptr);
    std::filesystem::remove(h.folder / "DhDD.mdb"); // the open connection still reads it
    h.ref().setPathName(h.folder.string());
    h.ref().setLngStyleID(3), h.ref().setLngEnterpriseNo(1), h.ref().setLngConstructionNo(1);
    h.ref().setLngManagementNo(caddbreftest::kManeRoad);
    std::vector<std::string> items{"", "0", "5"};
    std::string text;
    long code = 0;
    h.ref().gfReadDatabase(false, "DhDD.mdb", "KAKUSYU_BODY", "差", items, "0", "0", text, 0, 0, 10, 5, 0, code);
    // The file's name is gone by now, so a number can come only from the connection that was
    // handed in.
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(dd->isOpen());
    EXPECT_EQ(h.cad->QXC_gfSetManeConvTable(2, {0, 41, 42}), 0);
    // The table's entry 2, counted from 0, arrives in the reference object as 42.
    EXPECT_EQ(h.ref().maneConvAt(2), 42);
    // Empty tables are refused with -1.
    EXPECT_EQ(h.cad->QXC_gfSetTotalTable(0, {}, {}), -1);
}

TEST(ReferenceWindow, HandOverValues)
{
    Host h;
    h.cad->QXC_gfSendCommand({"MakeDBFile"});
    auto& dlg = caddbrefforms::dlgDBReference::instance();
    auto* zoom = h.child<QLineEdit>(&dlg, "txtZoom");
    struct Row
    {
        const char* text;
        std::int32_t zoom;
    } zooms[] = {{"", 1}, {"0", 1}, {"-4", 1}, {"150.5", 150}, {"151.5", 152}, {"abc", 1}};
    // Empty, zero, negative and unreadable texts fall back to 1. A half goes to the even
    // neighbour: 150.5 gives 150, 151.5 gives 152. The value is handed over with the change of
    // text, without Enter.
    for (const Row& row : zooms) {
        zoom->setText(QString::fromUtf8(row.text));
        EXPECT_EQ(h.ref().lngZoom(), row.zoom) << row.text;
    }
    // Here unreadable text counts as 0, not as 1 like the zoom.
    h.child<QLineEdit>(&dlg, "txtClm")->setText(QStringLiteral("x"));
    EXPECT_EQ(h.ref().ClmStart(), 0);
    struct Kind
    {
        const char* style;
        const char* set;
        short type;
    } kinds[] = {{"optStyleType_1", "optSetType_2", 103}, {"optStyleType_0", "optSetType_3", 104},
                 {"optStyleType_2", "optSetType_1", 2}};
    // The set button's index plus 1, with 100 added for the styles 0 and 1: set 2 under style 1
    // gives 103, set 1 under style 2 gives 2.
    for (const Kind& k : kinds) {
        h.child<QRadioButton>(&dlg, k.style)->click();
        h.child<QRadioButton>(&dlg, k.set)->click();
        EXPECT_EQ(h.ref().intSetType(), k.type) << k.style << " " << k.set;
    }
    // The chart's own settings and the laying direction exclude each other, so one frame is
    // enabled while the other is disabled.
    h.child<QRadioButton>(&dlg, "optSetType_2")->click();
    EXPECT_TRUE(h.child<QWidget>(&dlg, "frmGraph")->isEnabled());
    EXPECT_FALSE(h.child<QWidget>(&dlg, "frmMakeDir")->isEnabled());
    h.child<QRadioButton>(&dlg, "OptGraph_4")->click();
    // 10 more than the button's index.
    EXPECT_EQ(h.ref().intGraphType(), 14);
    h.child<QRadioButton>(&dlg, "optSetType_0")->click();
    EXPECT_FALSE(h.child<QWidget>(&dlg, "frmGraph")->isEnabled());
    EXPECT_TRUE(h.child<QWidget>(&dlg, "frmMakeDir")->isEnabled());
    EXPECT_FALSE(h.ref().blnMakeLine());
    EXPECT_FALSE(h.ref().blnMakePaint());
    // The first up step of the 列 spin writes 1.
    auto* bar = h.child<QScrollBar>(&dlg, "vsrClmMax");
    // An up step lowers the value of a scroll bar, while the number in the box goes up.
    bar->setValue(bar->value() - 1);
    EXPECT_EQ(h.child<QLineEdit>(&dlg, "txtClmMax")->text().toStdString(), "1");
    Host::choose(h.child<QComboBox>(&dlg, "cmbTable"), "KAKUSYU_HEAD");
    EXPECT_EQ(h.ref().RefType(), 2);
    // Names the drawing's layers; layer 9 is one that it leaves without a name.
    h.child<QPushButton>(&dlg, "cmdLayerSet")->click();
    EXPECT_EQ(h.root().strLayerName(5), "グラフ");
    EXPECT_EQ(h.root().strLayerName(16), "ユーザー２");
    EXPECT_EQ(h.root().strLayerName(9), "");
}

TEST(ReferenceWindow, FolderFallbacksAndLists)
{
    Host h;
    using caddbrefforms::gfGetVoroDBPath;
    // The folder in the settings is asked first, and for that no drawing is needed.
    EXPECT_EQ(gfGetVoroDBPath(nullptr), h.folder.string());
    settings::setValue(settings::Hive::CurrentUser, caddbrefforms::kRefFolderKey, "MDBPath",
                       settings::RegValue::sz("   "));
    // The setting now holds blanks, which count as no folder, so the path of the reference object
    // is next. When that is empty too, the program's own folder is used.
    h.ref().setPathName((h.dir.path / "user").string());
    EXPECT_EQ(gfGetVoroDBPath(&h.root()), (h.dir.path / "user").string());
    h.ref().setPathName("");
    EXPECT_EQ(gfGetVoroDBPath(&h.root()), QCoreApplication::applicationDirPath().toStdString());
    QComboBox combo;
    // An old entry and an old name, to show that a list that cannot be filled is emptied and does
    // not keep them.
    combo.addItem(QStringLiteral("old"));
    std::string name = "x";
    caddbrefforms::gsGetTableNamesByADO(h.folder.string(), "DhXX.mdb", name, combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(name, "");
    // Hands back the first of the three file names and fills the list with them.
    caddbrefforms::gsGetFileName(name, combo);
    EXPECT_EQ(name, "DhDD.mdb");
    EXPECT_EQ(combo.count(), 3);
    caddbrefforms::gsGetTableNamesByADO(h.folder.string(), "DhMD.mdb", name, combo);
    EXPECT_EQ(name, "ENTERPRISE");
    EXPECT_EQ(combo.count(), 10);
    caddbrefforms::gsGetFieldNamesByADO(h.folder.string(), "DhMD.mdb", "KAKUSYU_BODY", name, combo);
    EXPECT_EQ(name, "管理番号");
    EXPECT_EQ(combo.count(), 7);
    // A table that does not exist throws, unlike the unknown file above, but the list has been
    // emptied by then.
    EXPECT_THROW(caddbrefforms::gsGetFieldNamesByADO(h.folder.string(), "DhMD.mdb", "NONE", name, combo), vb::Error);
    EXPECT_EQ(combo.count(), 0);
}

TEST(ReferenceWindow, ViewWindowNumbersAndLists)
{
    Host h;
    // 300 reports of job 2: every entry keeps its management number.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((h.folder / "DhDD.mdb").c_str(), &db), SQLITE_OK);
        std::string sql = "BEGIN;";
        // The inserts run in one transaction, so the file is committed once and not 300 times.
        for (int k = 1; k <= 300; ++k)
            sql += "INSERT INTO KAKUSYU_TREE VALUES (2, 3, " + std::to_string(1000 + k) + ", '帳票" + std::to_string(k) +
                   "');";
        sql += "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    forms::ModalDriverScope driver([&](QDialog& d) {
        Host::choose(d.findChild<QComboBox*>("cmbCon"), "二号工事");
        auto* report = d.findChild<QComboBox*>("cmbReport");
        // The 300 new reports and the one that the job had already.
        EXPECT_EQ(report->count(), 301);
        Host::choose(report, "帳票300");
        // Entry 300 was stored with the number 1000 + 300, so name and number still belong
        // together at the end of a long list.
        EXPECT_EQ(h.ref().lngManagementNo(), 1300);
        auto* clm = d.findChild<QLineEdit*>("txtClm");
        struct Row
        {
            const char* typed;
            std::int32_t item;
        } rows[] = {{"2.5", 2}, {"3.5", 4}, {"12ab", 12}, {"ab", 0}};
        // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. "12ab" counts as its leading
        // number, "ab" as 0.
        for (const Row& row : rows) {
            clm->setText(QString::fromUtf8(row.typed));
            EXPECT_EQ(h.ref().lngItemNo(), row.item) << row.typed;
            // The box is rewritten with the number that was taken, so it does not go on showing
            // "12ab".
            EXPECT_EQ(clm->text().toStdString(), std::to_string(row.item));
        }
        d.findChild<QPushButton*>("CloseButton")->click();
    });
    // Empty names for folder and file make the window fall back to the folder in the settings and
    // to DhDD.mdb.
    caddbref::dbRefForms().showViewDialog(h.root(), "", "");
    EXPECT_EQ(h.ref().FileName(), "DhDD.mdb");
    EXPECT_EQ(h.ref().PathName(), h.folder.string());

    // Without projects every list is empty and both numbers are -1.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((h.folder / "DhUD.mdb").c_str(), &db), SQLITE_OK);
        // Emptied in DhUD.mdb, which the second window is told to open; DhDD.mdb keeps its
        // projects.
        sqlite3_exec(db, "DELETE FROM ENTERPRISE", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Made while the first driver is still in scope; this newer one answers the window opened
    // next.
    forms::ModalDriverScope empty([&](QDialog& d) {
        EXPECT_EQ(d.findChild<QComboBox*>("cmbEnt")->count(), 0);
        EXPECT_EQ(d.findChild<QComboBox*>("cmbCon")->count(), 0);
        EXPECT_EQ(d.findChild<QComboBox*>("cmbReport")->count(), 0);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    caddbref::dbRefForms().showViewDialog(h.root(), h.folder.string(), "DhUD.mdb");
    EXPECT_EQ(h.ref().lngEnterpriseNo(), -1);
    EXPECT_EQ(h.ref().lngConstructionNo(), -1);
}
} // namespace
