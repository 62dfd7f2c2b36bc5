#pragma once

// The ways a user reaches a grid cell of a shown form and puts text into it
// (clicks, keys, pastes from the keyboard and from each menu), the kinds of
// cell they meet, and what a sheet's printed page reads; shared by the
// tables that drive every form of a job as a user would.

#include "forms/testing/MenuClicks.h"
#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "core/Mod_Scroll.h"
#include "core/Mod_ValCheck.h"
#include "forms/ScriptedPrompter.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "report/ActiveReport.h"
#include "report/testing/PdfTools.h"
#include "sheets/family/testing/FormKeys.h"
#include "shell/Mod_Reports.h"
#include "shell/Mod_SelectObject.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace cellways {

inline void settle()
{
    QApplication::processEvents();
}

// ---- The one way the tables reach a place as a user reaches it ----
// The place is brought into the work area's sight as the program brings a
// control there (its scroll of the work area), the pointer goes to the middle
// of what the window shows of it, and the press and the release reach the
// window, which hands them to whatever lies under the pointer. A place the
// pointer cannot reach there (out of the window's sight, or under another
// control) is a failure naming it: no user could click it.

// The entry form shown in the main window's work area that holds `w`;
// nullptr for a widget of a window of its own.
inline QWidget* formHolding(QWidget& w)
{
    for (QWidget* p = &w; p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(p->parentWidget()))
            return p;
    return nullptr;
}

// A widget as a failure names it: its name, else its class.
inline std::string nameOfWidget(const QWidget* w)
{
    if (!w)
        return "nothing";
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                     : w->objectName().toStdString();
}

// Rect `r` of `w` brought into the work area's sight, as the program scrolls
// the work area to a control; a widget of a window of its own stays.
inline void bringIntoSight(QWidget& w, const QRect& r)
{
    QWidget* form = formHolding(w);
    if (!form)
        return;
    const QPoint at = w.mapTo(form, r.topLeft());
    Mod_Scroll::gsScrollToRect(at.y() * 15L, r.height() * 15L, at.x() * 15L, r.width() * 15L);
    settle();
}

// The part of rect `r` of `w` its window shows (every parent clips it), in
// `w`'s coordinates.
inline QRect shownPart(QWidget& w, const QRect& r)
{
    QRect shown = r & w.rect();
    for (QWidget* p = &w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        QWidget* parent = p->parentWidget();
        shown &= QRect(w.mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    return shown;
}

// The pointer moved to `at` of the window `top` and the button pressed and
// released there (twice for a double-click), as the window system brings
// them: while a list is open the press goes to the list, which closes, and
// the window system gives it again to what is under the pointer before the
// release comes.
inline void pressAndRelease(QWidget& top, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                            Qt::KeyboardModifiers mods = {}, bool twice = false)
{
    QWindow* handle = top.windowHandle();
    ASSERT_NE(handle, nullptr) << nameOfWidget(&top) << " has no window";
    QTest::mouseMove(handle, at);
    if (twice) {
        QTest::mouseDClick(handle, button, mods, at);
        settle();
        return;
    }
    QTest::mousePress(handle, button, mods, at);
    settle();
    settle();
    QTest::mouseRelease(handle, button, mods, at);
    settle();
}

// A click of `button` (two when `twice`) at the middle of what the window
// shows of rect `r` of `w` (all of `w` when `r` is empty), brought into the
// work area's sight first. False, and a failure naming the place, where the
// pointer cannot reach it.
inline bool clickAt(QWidget& w, QRect r = {}, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = {}, bool twice = false, bool scroll = true)
{
    if (r.isEmpty())
        r = w.rect();
    if (scroll)
        bringIntoSight(w, r);
    QWidget* top = w.window();
    const QRect shown = shownPart(w, r);
    if (!w.isVisible() || shown.isEmpty()) {
        ADD_FAILURE() << nameOfWidget(&w) << " at (" << r.x() << "," << r.y()
                      << "): out of the window's sight, where no pointer reaches it";
        return false;
    }
    const QPoint at = w.mapTo(top, shown.center());
    QWidget* hit = top->childAt(at);
    if (hit != &w && !w.isAncestorOf(hit)) {
        ADD_FAILURE() << nameOfWidget(&w) << " at (" << r.x() << "," << r.y()
                      << "): the pointer at its middle is over " << nameOfWidget(hit)
                      << ", not over it";
        return false;
    }
    pressAndRelease(*top, at, button, mods, twice);
    return true;
}

// A click at the middle of cell (c, r): the grid scrolled to it first, as
// its scroll bars bring it, then the work area; Shift held when `shift`. The
// bars move only the view, never the active cell, so a Shift+click on a cell
// just past the grid's edge (the last column beside the active one) is
// reached as the user reaches it: the bar first, then the click.
// False where the pointer cannot reach the cell.
inline bool clickCell(grid::Spread& g, long c, long r, bool shift = false,
                      Qt::MouseButton button = Qt::LeftButton, bool twice = false)
{
    const QModelIndex index = g.model()->index(int(r - 1), int(c - 1));
    g.view()->scrollTo(index);
    settle();
    return clickAt(*g.view()->viewport(), g.view()->visualRect(index), button,
                   shift ? Qt::ShiftModifier : Qt::KeyboardModifiers(), twice);
}

inline void keyAtFocus(Qt::Key key, Qt::KeyboardModifiers mods = {})
{
    if (QWidget* w = QApplication::focusWidget())
        QTest::keyClick(w, key, mods);
    settle();
}

// Keys as the user presses them, each to whatever has the keyboard when it
// comes; what no key gives (Japanese) comes composed by the input method.
// One character to `w`: a key where a key gives it, else composed by the
// input method.
inline void charTo(QWidget& w, QChar ch)
{
    if (ch.unicode() < 0x80) {
        QTest::keyClicks(&w, QString(ch));
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(QString(ch));
        QApplication::sendEvent(&w, &commit);
    }
    settle();
}

inline void typeAtFocus(const QString& text)
{
    for (QChar ch : text) {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            break;
        charTo(*w, ch);
    }
}

// Keys typed while a list is open: the list holds the window system's
// keyboard, so each goes to the open list's own view (Japanese composed by
// the input method), never to the box the list belongs to.
inline void typeIntoOpenList(const QString& text)
{
    for (QChar ch : text) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        charTo(popup->focusWidget() ? *popup->focusWidget() : *popup, ch);
    }
}

// Keys typed one by one, each to whatever has the keyboard when it comes,
// as the form's own key handling takes them (Japanese too).
inline void typeEach(const QString& text)
{
    for (const QString& ch : QStringList(text.split(QString(), Qt::SkipEmptyParts)))
        if (QWidget* w = QApplication::focusWidget())
            sheettest::typeKeys(w, ch);
    settle();
}

inline bool shownCell(grid::Spread& g, long c, long r)
{
    return c >= 1 && r >= 1 && c <= g.MaxCols() && r <= g.MaxRows() && !g.isColHidden(c) &&
           !g.isRowHidden(r);
}

// An open list cell of `g` that also takes typing.
inline bool typedList(grid::Spread& g, long c, long r)
{
    if (!shownCell(g, c, r))
        return false;
    g.setCol(c);
    g.setRow(r);
    return !g.Lock() && g.CellType() == grid::CellTypeComboBox && g.TypeComboBoxEditable();
}

// An open list cell of `g` that takes only its entries.
inline bool fixedList(grid::Spread& g, long c, long r)
{
    if (!shownCell(g, c, r))
        return false;
    g.setCol(c);
    g.setRow(r);
    return !g.Lock() && g.CellType() == grid::CellTypeComboBox && !g.TypeComboBoxEditable() &&
           !g.TypeComboBoxList().isEmpty();
}

// An open list cell of `g`, whether it also takes typing or not.
inline bool listCell(grid::Spread& g, long c, long r)
{
    return fixedList(g, c, r) || typedList(g, c, r);
}

inline QStringList listOf(grid::Spread& g, long c, long r)
{
    g.setCol(c);
    g.setRow(r);
    return g.TypeComboBoxList().split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

inline QString folded(const QString& s)
{
    return s.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

// The entry keys `typed` choose: the first that begins with them.
inline QString chosenBy(const QStringList& entries, const QString& typed)
{
    for (const QString& e : entries)
        if (folded(e).startsWith(folded(typed)))
            return e;
    return {};
}

// The grids of `form` a user types into.
inline std::vector<grid::Spread*> gridsOf(QWidget& form)
{
    std::vector<grid::Spread*> out;
    for (grid::Spread* g : form.findChildren<grid::Spread*>())
        if (g->isVisibleTo(&form) && g->isEnabled() && formwalk::keepsTyped(form, *g))
            out.push_back(g);
    return out;
}

// A cell of a shown form's grid; the grid's name finds it again on the form
// opened again.
struct GridCell
{
    grid::Spread* grid;
    QString name;
    long col, row;
};

// The first cell of each column (of the first 40 rows) that `wanted` takes,
// in every grid of `form` a user types into, found before any is typed.
inline std::vector<GridCell> firstCellOfEachColumn(QWidget& form,
                                                   const std::function<bool(grid::Spread&, long, long)>& wanted)
{
    std::vector<GridCell> out;
    for (grid::Spread* g : gridsOf(form))
        for (long c = 1; c <= g->MaxCols(); ++c)
            for (long r = 1; r <= std::min<long>(g->MaxRows(), 40); ++r)
                if (wanted(*g, c, r)) {
                    out.push_back({g, g->objectName(), c, r});
                    break;
                }
    return out;
}

// What a place the user types into shows of its value: cell (c, r) of `grid`
// where there is one, else `box` (an edit box its value).
inline QString shownValue(QLineEdit* box, grid::Spread* grid, long c, long r)
{
    if (grid)
        return grid->cellText(c, r);
    if (auto* e = qobject_cast<input::EditBox*>(box))
        return QString::fromStdString(Mod_ValCheck::gfNullToStr(e->Value()));
    return box->text();
}

// How a click on a cell the user starts on ends: the cell current and out
// of edit, the cursor kept off it by the form, or the pointer unable to
// reach it (a failure already told).
enum class Start { AtCell, KeptOff, Unreached };

inline Start startAt(grid::Spread& g, long c, long r)
{
    if (!clickCell(g, c, r))
        return Start::Unreached;
    if (!formwalk::focusIn(g) || g.ActiveCol() != c || g.ActiveRow() != r)
        return Start::KeptOff;
    if (g.EditMode())
        keyAtFocus(Qt::Key_Escape);
    return Start::AtCell;
}

// Cell (c, r) clicked and left out of edit, as the user starts on it; false
// where the form keeps the cursor off it or the pointer cannot reach it.
inline bool cursorTo(grid::Spread& g, long c, long r)
{
    return startAt(g, c, r) == Start::AtCell;
}

// A place a table passes over, written with the reason it may.
struct PassedOver
{
    const char* place;
    const char* reason;
};

// The places a table passes over as it runs, each with what made it pass
// over: printed as the table ends, and a failure for each one its written
// list does not hold, so that the list cannot grow unseen.
class PassedOverList
{
public:
    PassedOverList(std::string table, std::vector<PassedOver> written)
        : m_table(std::move(table)), m_written(std::move(written))
    {
    }
    void note(const std::string& place, const std::string& why) { m_noted.push_back({place, why}); }
    void check() const
    {
        std::cout << m_table << ": " << m_noted.size() << " places passed over\n";
        std::set<std::string> seen;
        for (const auto& [place, why] : m_noted) {
            seen.insert(place);
            const PassedOver* row = nullptr;
            for (const PassedOver& w : m_written)
                if (place == w.place)
                    row = &w;
            std::cout << "  " << place << ": " << why
                      << (row ? std::string("; listed: ") + row->reason : std::string("; NOT LISTED"))
                      << "\n";
            if (!row)
                ADD_FAILURE() << m_table << " passed over " << place << " (" << why
                              << "), which its written list does not hold";
        }
        for (const PassedOver& w : m_written)
            if (!seen.count(w.place))
                std::cout << "  listed, no longer passed over: " << w.place << "\n";
    }

private:
    std::string m_table;
    std::vector<PassedOver> m_written;
    std::vector<std::pair<std::string, std::string>> m_noted;
};

// A press and a release of the left button at `global`, as the window system
// brings them to the main window.
inline void clickThroughMainWindow(frmMain& window, QPoint global)
{
    pressAndRelease(window, window.mapFromGlobal(global));
}

inline std::string placeOf(const std::string& key, grid::Spread& g, long c, long r)
{
    return key + " " + g.objectName().toStdString() + " (" + std::to_string(c) + "," +
           std::to_string(r) + ") " + g.cellText(c, 0).simplified().toStdString();
}

// Notches of the wheel turned away from the user over the middle of the
// grid's view.
inline void wheelUp(grid::Spread& g, int notches)
{
    QWidget* port = g.view()->viewport();
    for (int i = 0; i < notches; ++i) {
        const QPointF at(port->width() / 2, port->height() / 2);
        QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(port, &wheel);
        settle();
    }
}

// A menu that was up held the window system's keyboard; once it has gone,
// the window system gives the keyboard back to the window the menu came
// from, a moment after the click (an X server's focus-in as the menu's grab
// ends). The window taking it back closes a tip shown meanwhile, as it does
// before the user's eyes.
inline void keyboardBackFromMenu(QWidget& top)
{
    QWindow* own = top.windowHandle();
    QWindow* holder = QGuiApplication::focusWindow();
    if (own && holder != own && (!holder || !holder->isVisible() || holder->type() == Qt::Popup))
        own->requestActivate();
    settle();
}

// The box's own context menu, opened by a right-click the window system
// brings (the press and the release reach the window, which finds the box
// under the pointer and asks it for its menu), and its paste item clicked.
inline void pasteFromOwnMenu(QLineEdit& box)
{
    QWidget* top = box.window();
    ASSERT_NE(top->windowHandle(), nullptr);
    // The click lands where the window shows the box: a cell by the work
    // area's edge shows only the part its scroll bar leaves, and a click on
    // the bar would open the bar's own menu instead.
    QRect shown;
    for (const QRect& r : box.visibleRegion())
        if (r.width() * r.height() > shown.width() * shown.height())
            shown = r;
    ASSERT_FALSE(shown.isEmpty()) << "the box is out of sight";
    const QPoint at = box.mapTo(top, shown.center());
    QWidget* hit = top->childAt(at);
    ASSERT_TRUE(hit == &box || box.isAncestorOf(hit))
        << "the click would land on " << (hit ? hit->metaObject()->className() : "nothing");
    QTest::mousePress(top->windowHandle(), Qt::RightButton, {}, at);
    QTest::mouseRelease(top->windowHandle(), Qt::RightButton, {}, at);
    settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu";
    QAction* paste = nullptr;
    // The item by its words, Japanese where the program's translations are
    // installed.
    for (QAction* a : menu->actions()) {
        const QString words = a->text().remove(QLatin1Char('&'));
        if (words.startsWith(QStringLiteral("Paste")) || words.startsWith(QStringLiteral("貼り付け")))
            paste = a;
    }
    ASSERT_NE(paste, nullptr) << "no paste item";
    ASSERT_TRUE(paste->isEnabled());
    const QString before = box.text();
    if (QWindow* w = menu->windowHandle())
        QTest::mouseClick(w, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    else
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
    keyboardBackFromMenu(*top);
    // The user reads what is told once the menu has gone and the keyboard
    // is back: a moment, no more.
    for (int waited = 0; waited < 400 && !QToolTip::isVisible() && box.text() == before;
         waited += 20)
        QTest::qWait(20);
}

// The item `name` of the menu that is up, clicked as the user clicks it.
inline void clickShownItem(frmMain& window, const char* name)
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu is up";
    QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(menu->actions().contains(item)) << name << " is not in the menu that is up";
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    keyboardBackFromMenu(window);
    // The user looks at the box once the menu has gone.
    QTest::qWait(100);
}

// The main window's 編集 menu opened from its menu bar, and its 貼り付け
// clicked: the keyboard stays where it was.
inline void pasteFromEditMenu(frmMain& window)
{
    ASSERT_TRUE(formstest::chooseFromMenuBar(
        *window.menuBar(), window.findChild<QAction*>(QStringLiteral("mnuEditPaste"))));
    keyboardBackFromMenu(window);
    // The user looks at the box once the menu has gone.
    QTest::qWait(100);
}

// The main window's pop-up menu, brought up by a right-click on cell (c, r)
// of `g`, and its 貼り付け clicked.
inline void pasteFromPopup(frmMain& window, grid::Spread& g, long c, long r)
{
    ASSERT_TRUE(clickCell(g, c, r, false, Qt::RightButton));
    clickShownItem(window, "mnuPopupPaste");
}

// The user scrolls the work area until `w`, on the shown form, is in sight.
inline void scrollIntoSight(QWidget& /*form*/, QWidget& w)
{
    bringIntoSight(w, w.rect());
}

// What the user is told: the tip shown, and the messages the program asked.
struct Told
{
    QString tip;
    QStringList messages;
    QString all() const { return (QStringList{tip} + messages).join(QLatin1Char('\n')); }
};

inline Told toldSince(const forms::ScriptedPrompter& prompter, size_t before)
{
    Told t;
    if (QToolTip::isVisible())
        t.tip = QToolTip::text();
    for (size_t i = before; i < prompter.questions().size(); ++i)
        t.messages << QString::fromStdString(prompter.questions()[i].text);
    return t;
}

// The text of the sheet `key`'s printed pages as pdftotext reads it, with
// no white space; empty when no page was made.
inline QString printedText(const std::filesystem::path& home, const std::string& key,
                           const std::string& name)
{
    report::ActiveReport* report = programtest::outputSheetPdf(key, (home / name).string());
    if (!report)
        return {};
    const QString pdf = QString::fromStdString(Mod_Reports::gPdfFilePath + ".PDF");
    QString text = QString::fromUtf8(
        reporttest::runTool(QStringLiteral("pdftotext"),
                            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")})
            .out);
    Mod_SelectObject::gCurReport.reset();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

} // namespace cellways
