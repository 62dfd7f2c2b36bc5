#include "InputTestApp.h"

#include "ado/Adodc.h"
#include "ado/Connection.h"
#include "grid/Spread.h"
#include "forms/OpenList.h"
#include "input/DataCombo.h"
#include "input/OpenLists.h"
#include "vb/Conversions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sqlite3.h>

// Every kind of list place of a form (a grid's list cell of entries only and
// one that takes typing, a data combo and a list-only data combo, a plain
// combo) opened by a click on its button and left as a user leaves it: what
// it shows and what it stores afterwards are the same for all.

namespace {

enum class Place { GridList, GridTypedList, DataCombo, DataListOnly, PlainCombo };

const char* nameOf(Place p)
{
    switch (p) {
    case Place::GridList: return "a grid's list cell";
    case Place::GridTypedList: return "a grid's list cell that takes typing";
    case Place::DataCombo: return "a data combo";
    case Place::DataListOnly: return "a list-only data combo";
    case Place::PlainCombo: return "a plain combo";
    }
    return "";
}

constexpr Place allPlaces[] = {Place::GridList, Place::GridTypedList, Place::DataCombo,
                               Place::DataListOnly, Place::PlainCombo};

// The entries of every list, and the one each place holds as the form opens.
const QStringList entries = {"kg", "m", "m2", "m3"};
const QString held = "m";

struct OpenLists : ::testing::Test
{
    QTemporaryDir dir;
    int forms = 0;
    std::shared_ptr<ado::Connection> con;
    std::unique_ptr<ado::Adodc> headControl, listControl;
    std::unique_ptr<QWidget> form;
    grid::Spread* g = nullptr;
    input::DataCombo* data = nullptr;
    input::DataCombo* listOnly = nullptr;
    QComboBox* plain = nullptr;
    QLineEdit* elsewhere = nullptr;

    // A new form over a new data file, every place holding 「m」.
    void makeForm()
    {
        form.reset();
        input::leaveOpenListsWithTheirPick();
        const std::string file = dir.filePath(QString("lists%1.mdb").arg(++forms)).toStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE 単位 (名称 VARCHAR(10), 順 INTEGER);"
                     "INSERT INTO 単位 VALUES ('kg', 1), ('m', 2), ('m2', 3), ('m3', 4);"
                     "CREATE TABLE T_HEAD (管理番号 INTEGER, 単位 VARCHAR(10), 単位2 VARCHAR(10));"
                     "INSERT INTO T_HEAD VALUES (1, 'm', 'm');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        con = std::make_shared<ado::Connection>();
        con->Open(file);
        headControl = std::make_unique<ado::Adodc>();
        listControl = std::make_unique<ado::Adodc>();
        ado::Adodc& head = *headControl;
        ado::Adodc& list = *listControl;
        for (auto* dc : {&head, &list})
            dc->ConnectionString = con->ConnectionString();
        head.RecordSource = "SELECT 管理番号, 単位, 単位2 FROM T_HEAD";
        head.Refresh();
        list.RecordSource = "SELECT 名称 FROM 単位 ORDER BY 順";
        list.Refresh();

        form = std::make_unique<QWidget>();
        auto* lay = new QVBoxLayout(form.get());
        // Above every list, out of the way of every open one.
        elsewhere = new QLineEdit(form.get());
        lay->addWidget(elsewhere);
        g = new grid::Spread(form.get());
        g->setMaxCols(3);
        g->setMaxRows(2);
        for (long c : {1L, 2L}) {
            g->setCol(c);
            g->setRow(-1);
            g->setCellType(grid::CellTypeComboBox);
            g->setTypeComboBoxEditable(c == 2);
            g->setTypeComboBoxList(entries.join('\t') + '\t');
            g->SetText(c, 1, held);
        }
        g->setMinimumHeight(120);
        lay->addWidget(g);
        data = new input::DataCombo(form.get());
        listOnly = new input::DataCombo(form.get());
        for (auto [combo, field] : {std::pair{data, "単位"}, std::pair{listOnly, "単位2"}}) {
            combo->setRowSource(&list);
            combo->setListField("名称");
            combo->setBoundColumn("名称");
            combo->setDataSource(&head);
            combo->setDataField(field);
            lay->addWidget(combo);
        }
        listOnly->setListOnly();
        plain = new QComboBox(form.get());
        plain->addItems(entries);
        plain->setCurrentIndex(int(entries.indexOf(held)));
        lay->addWidget(plain);
        lay->addStretch();
        form->resize(420, 400);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        settle();
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // A press and release where the pointer is (in global coordinates), as
    // the window system brings it: to the open list while one is up.
    void clickAt(QPoint global)
    {
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : form.get();
        QWindow* w = target->window()->windowHandle();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFromGlobal(global));
        settle();
    }
    void clickOn(QWidget& w, QPoint at) { clickAt(w.mapToGlobal(at)); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(form->windowHandle(), k, mods);
        settle();
    }
    void pointTo(QPoint global)
    {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QWindow* w = popup->windowHandle();
        QTest::mouseMove(w, w->mapFromGlobal(global));
        settle();
    }

    QComboBox* comboOf(Place p) const
    {
        switch (p) {
        case Place::GridList:
        case Place::GridTypedList: return qobject_cast<QComboBox*>(g->editorWidget());
        case Place::DataCombo: return data;
        case Place::DataListOnly: return listOnly;
        case Place::PlainCombo: return plain;
        }
        return nullptr;
    }
    static long colOf(Place p) { return p == Place::GridList ? 1 : 2; }
    static bool inGrid(Place p) { return p == Place::GridList || p == Place::GridTypedList; }

    // Opened as a user opens it: a double click on a cell, then a click on
    // the list's button.
    void open(Place p)
    {
        if (inGrid(p)) {
            const QRect cell = g->view()->visualRect(g->model()->index(0, int(colOf(p) - 1)));
            QWindow* w = form->windowHandle();
            QTest::mouseDClick(w, Qt::LeftButton, {},
                               w->mapFromGlobal(g->view()->viewport()->mapToGlobal(cell.center())));
            settle();
            ASSERT_TRUE(g->EditMode()) << "a double click does not open the cell's list editor";
        }
        QComboBox* combo = comboOf(p);
        ASSERT_NE(combo, nullptr);
        clickOn(*combo, QPoint(combo->width() - 6, combo->height() / 2));
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "a click on its button opens no list";
    }

    // The centre of an entry of the open list, on the screen.
    QPoint entryAt(Place p, const QString& entry) const
    {
        QComboBox* combo = comboOf(p);
        QAbstractItemView* view = combo->view();
        const QRect r = view->visualRect(view->model()->index(combo->findText(entry), combo->modelColumn()));
        return view->viewport()->mapToGlobal(r.center());
    }

    // What the place shows, and what it stores, once left.
    QString shown(Place p) const
    {
        if (inGrid(p))
            return g->model()->index(0, int(colOf(p) - 1)).data(Qt::DisplayRole).toString();
        return comboOf(p)->currentText();
    }
    QString stored(Place p) const
    {
        switch (p) {
        case Place::GridList:
        case Place::GridTypedList: return g->cellText(colOf(p), 1);
        case Place::DataCombo:
        case Place::DataListOnly: {
            const auto rs = headControl->Recordset();
            return QString::fromStdString(
                vb::CStr(rs->Fields(p == Place::DataCombo ? "単位" : "単位2").Value()));
        }
        case Place::PlainCombo: return plain->currentIndex() < 0 ? QString() : plain->itemText(plain->currentIndex());
        }
        return {};
    }
};

enum class Step { Down, DownClosed, Escape, Tab, BackTab, CtrlTab, Enter, TypeK, CommitM3, ClickEntryM2,
                  PointAtKg, ClickElsewhere, CommitM };

struct Way
{
    const char* name;
    std::vector<Step> steps;
    const char* kept; // shown and stored once left
    bool tabbed;      // the keyboard moved on from the place
    bool back = false; // by Shift+Tab
    bool boxesOnly = false;
    bool fixedOnly = false; // Down in a closed list that takes typing leaves the cell
    bool gridOnly = false;
};

// Opened on 「m」: the keys' choice is what any close but Escape leaves; the
// pointer passing over an entry chooses nothing; a click on an entry picks it.
const Way ways[] = {
    {"Down twice, Tab", {Step::Down, Step::Down, Step::Tab}, "m3", true},
    {"Down, Enter", {Step::Down, Step::Enter}, "m2", false},
    {"Enter at once", {Step::Enter}, "m", false},
    {"Down, Escape, Tab", {Step::Down, Step::Escape, Step::Tab}, "m", true},
    {"a click on an entry", {Step::ClickEntryM2}, "m2", false},
    {"Down, a click elsewhere", {Step::Down, Step::ClickElsewhere}, "m2", false},
    {"the pointer over an entry, Tab", {Step::PointAtKg, Step::Tab}, "m", true},
    {"the pointer over an entry, a click elsewhere", {Step::PointAtKg, Step::ClickElsewhere}, "m", false},
    {"Down, the pointer over an entry, Tab", {Step::Down, Step::PointAtKg, Step::Tab}, "m2", true},
    {"k typed, Tab", {Step::TypeK, Step::Tab}, "kg", true},
    {"Down, Shift+Tab", {Step::Down, Step::BackTab}, "m2", true, true},
    // A grid's list cell chooses the first entry that begins with what was
    // typed since it opened (a combo's list goes on to the next 「m」 entry).
    {"m from the input method, Tab", {Step::CommitM, Step::Tab}, "m", true, false, false, false, true},
    // Closed again, the list is walked by Down and the place is not left.
    {"Down, Escape, Down in the closed list, Tab", {Step::Down, Step::Escape, Step::DownClosed, Step::Tab}, "m2",
     true, false, false, true},
    // A grid's list cell closes its list on Ctrl+Tab (the grid's own keys).
    {"Down, Ctrl+Tab (nothing), Escape, Tab", {Step::Down, Step::CtrlTab, Step::Escape, Step::Tab}, "m", true,
     false, true},
    {"the pointer over an entry, m3 from the input method, Tab", {Step::PointAtKg, Step::CommitM3, Step::Tab},
     "m3", true},
};

TEST_F(OpenLists, EveryKindOfListIsLeftByOneRule)
{
    for (const Place p : allPlaces)
        for (const Way& way : ways) {
            if ((way.boxesOnly && inGrid(p)) || (way.fixedOnly && p == Place::GridTypedList) ||
                (way.gridOnly && !inGrid(p)))
                continue;
            SCOPED_TRACE(std::string(nameOf(p)) + ", " + way.name);
            makeForm();
            if (HasFatalFailure())
                return;
            ASSERT_EQ(stored(p), held);
            open(p);
            if (HasFatalFailure())
                return;
            EXPECT_EQ(comboOf(p)->view()->currentIndex().row(), int(entries.indexOf(held)))
                << "the open list does not highlight the entry shown";
            for (const Step s : way.steps) {
                switch (s) {
                case Step::Down: key(Qt::Key_Down); break;
                case Step::DownClosed:
                    key(Qt::Key_Down);
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Down opens the closed list";
                    if (inGrid(p))
                        EXPECT_TRUE(g->EditMode()) << "Down in the closed list ends the cell's edit";
                    else
                        EXPECT_TRUE(comboOf(p)->hasFocus()) << "Down in the closed list leaves the combo";
                    EXPECT_EQ(comboOf(p)->currentText().toStdString(), "m2") << "Down does not walk the closed list";
                    break;
                case Step::Escape:
                    key(Qt::Key_Escape);
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "one Escape leaves the list open";
                    EXPECT_TRUE(form->isVisible());
                    if (inGrid(p))
                        EXPECT_TRUE(g->EditMode()) << "one Escape in the open list ends the cell's edit";
                    break;
                case Step::Tab: key(Qt::Key_Tab); break;
                case Step::BackTab: key(Qt::Key_Backtab, Qt::ShiftModifier); break;
                case Step::CtrlTab:
                    key(Qt::Key_Tab, Qt::ControlModifier);
                    EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "Ctrl+Tab closes the open list";
                    break;
                case Step::CommitM3:
                case Step::CommitM: {
                    // As the input method hands a composed text to the list.
                    QWidget* popup = QApplication::activePopupWidget();
                    ASSERT_NE(popup, nullptr);
                    QInputMethodEvent commit;
                    commit.setCommitString(s == Step::CommitM ? QStringLiteral("m") : QStringLiteral("m3"));
                    QApplication::sendEvent(popup->focusWidget() ? popup->focusWidget() : popup, &commit);
                    settle();
                    break;
                }

                case Step::Enter: key(Qt::Key_Return); break;
                case Step::TypeK: key(Qt::Key_K); break;
                case Step::ClickEntryM2: clickAt(entryAt(p, "m2")); break;
                case Step::PointAtKg: pointTo(entryAt(p, "kg")); break;
                case Step::ClickElsewhere: {
                    const QPoint at = elsewhere->mapToGlobal(elsewhere->rect().center());
                    if (QWidget* popup = QApplication::activePopupWidget())
                        ASSERT_FALSE(popup->frameGeometry().contains(at)) << "the open list covers the place clicked";
                    clickAt(at);
                    break;
                }
                }
            }
            settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list stays open";
            // A pick (Enter, a click on an entry) and a click that closes the
            // list end a cell's edit; a combo keeps the keyboard after them
            // (the list took the click). Tab moves on from both.
            if (inGrid(p))
                EXPECT_FALSE(g->EditMode()) << "the cell is still in its edit";
            else
                EXPECT_EQ(comboOf(p)->hasFocus(), !way.tabbed);
            // Tab goes on once, as from a closed list.
            if (way.tabbed && inGrid(p)) {
                if (!way.back)
                    EXPECT_EQ(g->ActiveCol(), colOf(p) + 1);
            } else if (way.tabbed) {
                QWidget* const chain[] = {g, data, listOnly, plain, elsewhere};
                const auto at = std::find(std::begin(chain) + 1, std::end(chain) - 1, comboOf(p)) - std::begin(chain);
                QWidget* next = chain[at + (way.back ? -1 : 1)];
                QWidget* keys = QApplication::focusWidget();
                EXPECT_TRUE(keys && (keys == next || next->isAncestorOf(keys) || next->hasFocus()))
                    << "the keyboard is not on the next place";
            }
            EXPECT_EQ(shown(p).toStdString(), way.kept) << "shown";
            EXPECT_EQ(stored(p).toStdString(), way.kept) << "stored";
        }
    form.reset();
}

// A combo whose list was opened by a click on its button and closed again
// is drawn as before: its button not pressed, whichever way the list
// closed, the user's turning to another program too (the list closes
// itself then). Drawn in a style that shows a pressed button, as desktops
// of the Windows kind draw it.
TEST_F(OpenLists, AClosedListLeavesItsComboAsBeforeItOpened)
{
    const std::unique_ptr<QStyle> pressedShown(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(pressedShown, nullptr);
    enum class Close { Escape, Enter, ClickElsewhere, AnotherProgram };
    for (const Close close : {Close::Escape, Close::Enter, Close::ClickElsewhere, Close::AnotherProgram}) {
        SCOPED_TRACE(int(close));
        makeForm();
        if (HasFatalFailure())
            return;
        plain->setStyle(pressedShown.get());
        QWindow* w = form->windowHandle();
        const QPoint away = w->mapFromGlobal(elsewhere->mapToGlobal(elsewhere->rect().center()));
        plain->setFocus(Qt::MouseFocusReason);
        settle();
        const QImage before = plain->grab().toImage();
        open(Place::PlainCombo);
        if (HasFatalFailure())
            return;
        switch (close) {
        case Close::Escape: key(Qt::Key_Escape); break;
        case Close::Enter: key(Qt::Key_Return); break;
        case Close::ClickElsewhere: clickAt(elsewhere->mapToGlobal(elsewhere->rect().center())); break;
        case Close::AnotherProgram: {
            // As the window system tells the program it lost the keyboard.
            QEvent deactivate(QEvent::ApplicationDeactivate);
            QApplication::sendEvent(qApp, &deactivate);
            settle();
            break;
        }
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        // The pointer gone from the combo, as it was before the click.
        QTest::mouseMove(w, away);
        plain->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_TRUE(plain->grab().toImage() == before) << "the combo is not drawn as before its list opened";
    }
    form.reset();
}

} // namespace

namespace {

// A list of full-width 「ｍ」 (a unit list): a half-width 「m」 (or a capital)
// typed or pasted is the list's 「ｍ」, on a list cell of entries only and on
// one that takes typing alike; a text no entry is stays out of a list of
// entries only and is the cell's own text where the list takes typing.
TEST_F(OpenLists, ATextTypedOrPastedIntoAListCellIsTheEntryItFoldsTo)
{
    enum class How { Typed, PastedOnTheCell, PastedInTheEdit };
    const struct Row
    {
        const char* name;
        long col; // 1 entries only, 2 takes typing
        How how;
        const char* text;
        const char* kept;
    } rows[] = {
        {"entries only, typed", 1, How::Typed, "m", "ｍ"},
        {"entries only, a capital typed", 1, How::Typed, "M", "ｍ"},
        {"entries only, pasted on the cell", 1, How::PastedOnTheCell, "m", "ｍ"},
        {"entries only, pasted into its open editor", 1, How::PastedInTheEdit, "m", "ｍ"},
        {"entries only, no entry typed", 1, How::Typed, "x", ""},
        {"takes typing, typed", 2, How::Typed, "m", "ｍ"},
        {"takes typing, a capital typed", 2, How::Typed, "M", "ｍ"},
        {"takes typing, pasted on the cell", 2, How::PastedOnTheCell, "m", "ｍ"},
        {"takes typing, pasted into its open editor", 2, How::PastedInTheEdit, "m", "ｍ"},
        {"takes typing, its own text typed", 2, How::Typed, "km", "km"},
        {"takes typing, its own text pasted", 2, How::PastedOnTheCell, "km", "km"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        makeForm();
        if (HasFatalFailure())
            return;
        for (long c : {1L, 2L}) {
            g->setCol(c);
            g->setRow(-1);
            g->setTypeComboBoxList(QStringLiteral("ｍ\t本\t"));
            g->SetText(c, 1, QString());
        }
        const QRect cell = g->view()->visualRect(g->model()->index(0, int(r.col - 1)));
        QWindow* w = form->windowHandle();
        const QPoint at = w->mapFromGlobal(g->view()->viewport()->mapToGlobal(cell.center()));
        if (r.how == How::PastedInTheEdit) {
            QTest::mouseDClick(w, Qt::LeftButton, {}, at);
            settle();
            ASSERT_TRUE(g->EditMode());
        } else {
            QTest::mouseClick(w, Qt::LeftButton, {}, at);
            settle();
        }
        if (r.how == How::Typed) {
            // Each key where the window system brings it (the first starts the edit).
            for (const char* ch = r.text; *ch; ++ch) {
                QTest::keyClick(w, *ch);
                settle();
            }
        } else {
            QApplication::clipboard()->setText(QString::fromUtf8(r.text));
            key(Qt::Key_V, Qt::ControlModifier);
        }
        if (g->EditMode())
            key(Qt::Key_Tab);
        EXPECT_FALSE(g->EditMode());
        EXPECT_EQ(g->cellText(r.col, 1).toStdString(), r.kept) << "stored";
        EXPECT_EQ(g->model()->index(0, int(r.col - 1)).data(Qt::DisplayRole).toString().toStdString(), r.kept)
            << "shown";
    }
    form.reset();
}

// Letters typed one after another into an open list choose the first entry
// that begins with all of them (full-width and half-width, capitals and
// small letters alike); a letter no entry goes on with starts again.
TEST(OpenListLetters, LettersTypedChooseTheFirstEntryBegunByThemAll)
{
    struct Row
    {
        const char* name;
        QStringList entries;
        QStringList keys;
        std::vector<int> chosen; // after each key, -1 none
    };
    const QStringList units = {"kg", "m", "m2", "m3"};
    const Row rows[] = {
        {"the first entry goes on with the next letter", {"いえ", "えき"}, {"い", "え"}, {0, 0}},
        {"two letters", units, {"m", "3"}, {1, 3}},
        {"a capital and a full-width letter", units, {"M", "ｍ"}, {1, 1}},
        {"a letter no entry goes on with starts again", units, {"m", "k", "g"}, {1, 0, 0}},
        {"no entry", units, {"x", "k", "g"}, {-1, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QComboBox list;
        list.addItems(r.entries);
        QString typedSoFar;
        for (int i = 0; i < int(r.keys.size()); ++i)
            EXPECT_EQ(forms::entryTypedFor(list, typedSoFar, r.keys[i]), r.chosen[std::size_t(i)])
                << r.keys[i].toStdString();
    }
}

} // namespace
