// The number boxes in the heads of the entry forms typed as a Japanese user
// types them, with the input method on: on every form of a job that holds
// every sheet, full-width digits, sign and point read as the number they
// stand for, and a text that is still no number is refused with the box's
// message while the box keeps its value.

#include "../ProgramDriver.h"

#include "entry/Entry.h"
#include "forms/NumberRange.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "grid/Spread.h"
#include "input/InputBoxes.h"
#include "settings/Folders.h"
#include "shell/frmMain.h"
#include "vb/Conversions.h"

#include <QInputMethodEvent>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class HeadBoxes : public programtest::ProgramFixture
{
protected:
    HeadBoxes() : ProgramFixture("velkan-headboxes") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
    }

};

// A box the user types into: shown, enabled, taking the keyboard, not
// read-only and not a grid's own.
bool typable(QWidget& form, input::NumberBox& box)
{
    bool inGrid = false;
    for (QWidget* w = box.parentWidget(); w && w != &form; w = w->parentWidget())
        inGrid = inGrid || qobject_cast<grid::Spread*>(w);
    return !inGrid && box.isVisibleTo(&form) && box.isEnabled() && !box.isReadOnly() &&
           box.focusPolicy() != Qt::NoFocus;
}

// `text` committed by the input method into the box, which then loses the
// keyboard as when the user moves on.
void typeComposed(input::NumberBox& box, const QString& text)
{
    box.setFocus();
    QApplication::processEvents();
    box.selectAll();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(&box, &commit);
    box.clearFocus();
    QApplication::processEvents();
}

} // namespace

TEST_F(HeadBoxes, FullWidthNumbersAreTakenAndATextIsToldOfOnEveryForm)
{
    programtest::runNewJobWizard(*window, prompter, QStringLiteral("数値事業"),
                                 QStringLiteral("数値工事"),
                                 [](const std::string&) { return true; }, chosen);
    ASSERT_FALSE(chosen.empty());
    int boxes = 0;
    int selecting = 0;
    std::set<std::string> sheetsWithBoxes;
    for (const std::string& key : chosen) {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QWidget* form = programtest::shownForm(*window);
        ASSERT_NE(form, nullptr) << key;
        if (!form->isEnabled())
            continue;
        for (input::NumberBox* box : form->findChildren<input::NumberBox*>()) {
            if (!typable(*form, *box))
                continue;
            ++boxes;
            sheetsWithBoxes.insert(key.substr(0, 4));
            const std::string where = key + " " + box->objectName().toStdString();
            const struct
            {
                QString typed;
                double value;
            } numbers[] = {{QStringLiteral("１２"), 12}, {QStringLiteral("－１"), -1},
                           {QStringLiteral("０．５"), 0.5}};
            std::optional<double> last;
            for (const auto& n : numbers) {
                if (n.value < box->MinValue() || n.value > box->MaxValue())
                    continue;
                // A box whose input format has no decimal takes no half.
                if (!box->InputFormat().empty() && n.value != std::floor(n.value) &&
                    forms::patternDecimals(box->InputFormat()) == 0)
                    continue;
                prompter.clear();
                typeComposed(*box, n.typed);
                ASSERT_FALSE(box->Value().isNull())
                    << where << " takes \"" << n.typed.toStdString() << "\"";
                // Stored as shown: with the decimals of the display format.
                const int shownDecimals = box->DisplayFormat().empty()
                                              ? -1
                                              : forms::patternDecimals(box->DisplayFormat());
                const double stored =
                    shownDecimals < 0 ? n.value
                                      : entry::numberText(n.value, shownDecimals).toDouble();
                EXPECT_NEAR(vb::CDbl(box->Value()), stored, 1e-9)
                    << where << " reads \"" << n.typed.toStdString() << "\"";
                last = vb::CDbl(box->Value());
                for (const auto& q : prompter.questions())
                    EXPECT_NE(q.text, input::NumberBox::NotANumberMessage)
                        << where << " refuses \"" << n.typed.toStdString() << "\"";
            }
            EXPECT_TRUE(last) << where << " takes none of the numbers";
            prompter.clear();
            typeComposed(*box, QStringLiteral("あいう"));
            int told = 0;
            for (const auto& q : prompter.questions())
                told += q.text == input::NumberBox::NotANumberMessage;
            EXPECT_EQ(told, 1) << where << " tells once of a text that is no number";
            EXPECT_NEAR(vb::CDbl(box->Value()), *last, 1e-9) << where << " keeps its value";
            // Told by a message box, the box keeps the keys for the mended
            // number with the refused text before the eyes, selected.
            EXPECT_EQ(box->text(), QStringLiteral("あいう")) << where << " shows the refused text";
            EXPECT_EQ(box->selectedText(), box->text()) << where << " offers the refused text whole";
            // A click into the box finds it as the keyboard does: where the
            // form selects the whole value on the focus, the click keeps it
            // selected, so a typed number replaces it.
            box->clearFocus();
            QApplication::processEvents();
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const bool selectsOnFocus = !box->text().isEmpty() && box->selectedText() == box->text();
            box->clearFocus();
            QApplication::processEvents();
            box->ensurePolished();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
            QApplication::processEvents();
            EXPECT_TRUE(box->hasFocus()) << where << " takes the focus from a click";
            EXPECT_EQ(box->selectedText() == box->text(), selectsOnFocus)
                << where << " after a click, as after the focus";
            selecting += selectsOnFocus;
            box->clearFocus();
            QApplication::processEvents();
            if (box->MaxValue() < 1e12) {
                prompter.clear();
                typeComposed(*box, QString::number(std::floor(box->MaxValue()) + 1, 'f', 0));
                ASSERT_EQ(int(prompter.questions().size()), 1) << where << " tells of a number beyond its range";
                EXPECT_EQ(prompter.last()->text, box->rangeMessage()) << where;
                EXPECT_NEAR(vb::CDbl(box->Value()), *last, 1e-9) << where << " keeps its value";
            }
            // A box that takes no negative number refuses one with its
            // message, rather than showing it and storing nothing.
            if (box->MinValue() > -1e12) {
                prompter.clear();
                typeComposed(*box, QString::number(std::ceil(box->MinValue()) - 1, 'f', 0));
                ASSERT_EQ(int(prompter.questions().size()), 1) << where << " tells of a number below its range";
                EXPECT_EQ(prompter.last()->text, box->rangeMessage()) << where;
                EXPECT_NEAR(vb::CDbl(box->Value()), *last, 1e-9) << where << " keeps its value";
            }
        }
    }
    std::cout << boxes << " head number boxes typed on " << sheetsWithBoxes.size() << " forms, " << selecting
              << " selecting their value on the focus\n";
    for (const char* sheet : {"A230", "A350", "A240"})
        EXPECT_TRUE(sheetsWithBoxes.count(sheet)) << sheet << " has head number boxes";
}
