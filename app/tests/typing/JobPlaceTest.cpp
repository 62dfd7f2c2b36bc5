// The general list's 工事場所 box in the running program's main window,
// offscreen: what the user types or pastes into it is stored as the job's
// place, shown again when the form is opened anew, and a text longer than
// the place holds is cut and told beside the box. The box took nothing,
// keys or paste, and said nothing.

#include "../ProgramDriver.h"

#include "core/Mod_Main.h"
#include "forms/ScriptedPrompter.h"
#include "forms/TestApplication.h"
#include "forms/TypingLimit.h"
#include "shell/frmMain.h"
#include "sheets/family/testing/SheetFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <string>

namespace {

[[maybe_unused]] QApplication& app = forms::testApplication();

class JobPlace : public programtest::ProgramFixture
{
protected:
    JobPlace() : ProgramFixture("velkan-jobplace") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramFixture::SetUp());
        showWindow();
        programtest::runNewJobWizard(
            *window, prompter, QStringLiteral("場所事業"), QStringLiteral("場所工事"),
            [](const std::string& key) { return key.rfind("A010", 0) == 0; }, chosen);
        ASSERT_EQ(chosen.size(), 1u);
    }
    QWidget* open(const std::string& key)
    {
        programtest::clickNode(*window, key);
        window->activateWindow();
        QApplication::processEvents();
        return programtest::shownForm(*window);
    }
    QLineEdit* placeBox()
    {
        QWidget* form = open(*chosen.begin());
        EXPECT_NE(form, nullptr);
        return form ? form->findChild<QLineEdit*>(QStringLiteral("txtKoujiBasyo")) : nullptr;
    }
    static std::string stored()
    {
        return sheettest::queryRows("SELECT 工事箇所 FROM T工事 WHERE CON_RECNO=" +
                                    std::to_string(Mod_Main::gConRecNo));
    }
};

enum class Way { Typed, Composed, Pasted };

} // namespace

// Typed, composed and pasted over the place the box shows, then left with Tab: the
// text is kept, stored as the job's place, and shown by the form opened
// anew. Past the 255 characters the place holds it is cut and told.
TEST_F(JobPlace, WhatIsTypedOrPastedIntoThePlaceIsStoredAndShownAgain)
{
    const QString longText = QString(300, QChar(u'港'));
    const struct
    {
        const char* name;
        Way way;
        QString text;
        QString kept;
        bool told;
    } rows[] = {
        // The box took no key at all.
        {"typed", Way::Typed, QStringLiteral("Kita 1-2"), QStringLiteral("Kita 1-2"), false},
        // Nor what the input method gives.
        {"composed", Way::Composed, QStringLiteral("北区1丁目"), QStringLiteral("北区1丁目"), false},
        // Nor a paste.
        {"pasted", Way::Pasted, QStringLiteral("南町2番地 先"), QStringLiteral("南町2番地 先"),
         false},
        // Keys past what the place holds: cut at its length with a word.
        {"typed too long", Way::Typed, QString(256, QLatin1Char('k')), QString(255, QLatin1Char('k')),
         true},
        {"pasted too long", Way::Pasted, longText, longText.left(255), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLineEdit* box = placeBox();
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        box->selectAll();
        QToolTip::hideText();
        QWidget* keys = QApplication::focusWidget();
        if (row.way == Way::Typed) {
            QTest::keyClicks(keys, row.text);
        } else if (row.way == Way::Composed) {
            QInputMethodEvent commit;
            commit.setCommitString(row.text);
            QApplication::sendEvent(keys, &commit);
        } else {
            QGuiApplication::clipboard()->setText(row.text);
            QTest::keyClick(keys, Qt::Key_V, Qt::ControlModifier);
        }
        QApplication::processEvents();
        EXPECT_EQ(box->text(), row.kept) << "the box does not show what was put in";
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text().startsWith(forms::lengthMessage(255)),
                  row.told)
            << "the cut at the place's length is told only when made";
        QToolTip::hideText();
        QTest::keyClick(keys, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_FALSE(box->hasFocus()) << "Tab leaves the box";
        EXPECT_EQ(stored(), row.kept.toStdString()) << "the job's place was not stored";
        ASSERT_NE(open("A000"), nullptr);
        box = placeBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), row.kept) << "the form opened anew does not show the place";
    }
}
