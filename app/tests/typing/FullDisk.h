#pragma once

// Typing into entry forms while the data folder's disk is full, in the
// running program's folder and main window, offscreen: the fixture and the
// few steps the full-disk tables share (a cell typed and left with Enter, a
// box typed and left with Tab, the failures and leaving questions told).

#include "../FormWalk.h"
#include "../ProgramDriver.h"

#include "ado/FullDisk.h"
#include "core/Mod_Main.h"
#include "forms/MsgBox.h"
#include "forms/UserStep.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "sheets/family/testing/GridKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

namespace fulldisk {

inline QApplication& app = forms::testApplication();

class FullDiskTyping : public programtest::ProgramFixture
{
protected:
    FullDiskTyping() : ProgramFixture("velkan-fulldisk") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        savedEnterMode = Mod_Main::gEnterMode;
        Mod_Main::gEnterMode = 5;
    }
    void TearDown() override
    {
        ado::setFullDisk({});
        Mod_Main::gEnterMode = savedEnterMode;
        ProgramFixture::TearDown();
    }

    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QTest::qWaitForWindowActive(window, 2000);
        return programtest::shownForm(*window);
    }

    int savedEnterMode = 5;
};

// `text` typed into cell (c, r) of `g` and left with Enter.
inline void typeInto(grid::Spread& g, long c, long r, const QString& text)
{
    g.setFocus();
    QApplication::processEvents();
    g.SetActiveCell(c, r);
    sheettest::typeKeys(g, text);
    sheettest::press(g, Qt::Key_Return);
    QApplication::processEvents();
}

// `value` typed over what the box `keys` holds and left with Tab.
inline void typeIntoBox(QWidget& keys, const QString& value)
{
    keys.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (auto* edit = qobject_cast<QLineEdit*>(&keys))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(&keys); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    QTest::keyClicks(&keys, value);
    QTest::keyClick(&keys, Qt::Key_Tab);
    QApplication::processEvents();
}

// The messages shown since `from` that report a failure.
inline std::vector<std::string> failures(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (p.questions()[i].text.find("失敗") != std::string::npos)
            out.push_back(p.questions()[i].text);
    return out;
}

// The messages shown since `from` that say something failed or could not
// be done, in any words the program uses for it.
inline std::vector<std::string> toldFailures(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (forms::reportsFailure(p.questions()[i].text))
            out.push_back(p.questions()[i].text);
    return out;
}

// The questions since `from` that name values the disk refused.
inline std::vector<std::string> keptQuestions(const forms::ScriptedPrompter& p, std::size_t from)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < p.questions().size(); ++i)
        if (p.questions()[i].text.find("失われます") != std::string::npos)
            out.push_back(p.questions()[i].text);
    return out;
}

// The cell a walk types into in `g`, or on a grid of one line any cell the
// user types into.
inline std::optional<formwalk::Cell> firstCell(QWidget& form, grid::Spread& g)
{
    if (const auto start = formwalk::startCell(form, g))
        return start;
    if (!g.isVisibleTo(&form) || !g.isEnabled())
        return std::nullopt;
    for (long r = 1; r <= g.MaxRows(); ++r)
        for (long c = 1; c <= g.MaxCols(); ++c)
            if (formwalk::typable(g, c, r))
                return formwalk::Cell{c, r};
    return std::nullopt;
}

} // namespace fulldisk
