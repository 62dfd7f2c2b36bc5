#pragma once

// The schedule form given its works start as a user types it, for the
// program tests that type into its rates.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace programtest {

// Gives the schedule form `form` (B090) its works start as a user types it:
// a click into the box, the whole text selected, the date and Enter. The
// schedule keeps its rates by the months of the works period.
inline void typeWorksStart(QWidget& form)
{
    auto* start = form.findChild<QLineEdit*>(QStringLiteral("txtStart"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton, {}, start->rect().center());
    QTest::keyClick(start, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(start, QStringLiteral("2026/04/01"));
    QTest::keyClick(start, Qt::Key_Return);
    QApplication::processEvents();
}

} // namespace programtest
